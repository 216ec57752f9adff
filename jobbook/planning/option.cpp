#include "jobbook/planning/option.h"

#include "jobbook/planning/layout.h"

#include <cmath>

#include "jobbook/planning/module.h"
#include "jobbook/planning/weight.h"

IMPLEMENT_SERIAL(SModuleOption, CObject, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr int kNone = 0x7fffffff;
}

SModuleOption::SModuleOption() {
    m_classify.SetModuleOption(this);
    Initialize();
}

SModuleOption::SModuleOption(const SModuleOption& o) : CObject() {
    m_classify.SetModuleOption(this);
    Copy(&o);
}

SModuleOption::SModuleOption(const SModuleOption* o) {
    m_classify.SetModuleOption(this);
    Copy(o);
}

void SModuleOption::Initialize() {
    m_strText.Empty();
    m_nPlywoodSize = 2;
    const int ranks[4] = {7, 5, 5, 3};
    for (int i = 0; i < 4; ++i) m_nRankSize[i] = ranks[i];
    m_nBattenSizes = 0xffffffffu;
    m_dOpeningOther = 1.0;
    m_dOpeningSlab = 2.0;
    m_nFurther = 0;
    m_wooden.Initialize();
    m_resin.Initialize();
    m_pipes.Initialize();
    m_supports.Initialize();
    m_beams.Initialize();
    m_separators.Initialize();
    m_classify.Initialize(&m_pipes, m_nRankSize[3]);
}

void SModuleOption::Copy(const SModuleOption* o) {
    if (!o || o == this) return;
    m_strText = o->m_strText;
    m_nPlywoodSize = o->m_nPlywoodSize;
    for (int i = 0; i < 4; ++i) m_nRankSize[i] = o->m_nRankSize[i];
    m_nBattenSizes = o->m_nBattenSizes;
    m_dOpeningOther = o->m_dOpeningOther;
    m_dOpeningSlab = o->m_dOpeningSlab;
    m_classify = o->m_classify;  // keeps pointing at this option
    m_wooden = o->m_wooden;
    m_resin = o->m_resin;
    m_pipes = o->m_pipes;
    m_supports = o->m_supports;
    m_beams = o->m_beams;
    m_separators = o->m_separators;
    m_nFurther = o->m_nFurther;
}

bool SModuleOption::operator==(const SModuleOption& o) const {
    for (int i = 0; i < 4; ++i)
        if (m_nRankSize[i] != o.m_nRankSize[i]) return false;
    return m_nFurther == o.m_nFurther && m_nPlywoodSize == o.m_nPlywoodSize && m_nBattenSizes == o.m_nBattenSizes &&
           m_separators == o.m_separators && std::fabs(m_dOpeningOther - o.m_dOpeningOther) <= 0.0001 &&
           std::fabs(m_dOpeningSlab - o.m_dOpeningSlab) <= 0.0001 && m_classify == o.m_classify &&
           m_wooden == o.m_wooden && m_resin == o.m_resin && m_pipes == o.m_pipes && m_supports == o.m_supports &&
           m_beams == o.m_beams;
}

int SModuleOption::GetModuleThickness(int type) const {
    const int family = GetCrosspieceType();
    switch (type) {
    case 0:
    case 1: return family == 0 ? 62 : family == 1 ? 72 : 0;
    case 2:
    case 3: return 12;
    case 4: return family == 0 ? 50 : family == 1 ? 60 : 0;
    case 5: return 90;
    case 6:
    case 7: return 50;
    case 8:
    case 9:
    case 10: return 60;
    default: return 0;
    }
}

bool SModuleOption::IsTypeUsable(int type) const {
    switch (type) {
    case 0: return m_wooden.IsTypeUsable();
    case 1: return m_resin.IsTypeUsable();
    case 2:
    case 3:
    case 4:
    case 13: return true;
    case 5: return IsBattenUsable();
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: return m_pipes.IsTypeUsable(type);
    case 11: return m_supports.IsTypeUsable();
    case 12: return m_beams.IsTypeUsable();
    default: return false;
    }
}

void SModuleOption::UseBattenSize(int size, bool use) {
    if (size < 0 || size >= 14) return;
    m_nBattenSizes = use ? m_nBattenSizes | 1u << size : m_nBattenSizes & ~(1u << size);
}

int SModuleOption::GetMinimumBattenSize() const {
    for (int i = 0; i < 14; ++i)
        if (IsBattenSizeUsed(i)) return i;
    return kNone;
}
int SModuleOption::GetMaximumBattenSize() const {
    for (int i = 13; i >= 0; --i)
        if (IsBattenSizeUsed(i)) return i;
    return kNone;
}

int SModuleOption::FindBattenSize(double length, bool longer) const {
    if (length <= 0.0001) return kNone;
    if (!longer) {
        for (int i = 13; i >= 0; --i)
            if (IsBattenSizeUsed(i) && SModule::GetBattenSize(i) <= length + 0.0001) return i;
    } else {
        for (int i = 0; i < 14; ++i)
            if (IsBattenSizeUsed(i) && SModule::GetBattenSize(i) >= length - 0.0001) return i;
    }
    return kNone;
}

void SModuleOption::GetSeparatorLength(int& minimum, int& maximum, int kind) const {
    minimum = m_separators.GetUsableLengthMin();
    maximum = kind == 0 ? m_separators.GetUsableFoundationLengthMax() : m_separators.GetUsableLengthMax();
}

DWORD SModuleOption::GetPanelID(int kind, const CSize& size) const {
    return kind == 0 ? m_wooden.GetPanelID(size) : kind == 1 ? m_resin.GetPanelID(size) : kNone;
}

bool SModuleOption::GetPanelSize(int kind, DWORD id, int& sizeA, int& countA, int& sizeB, int& countB) const {
    if (kind == 0) return m_wooden.GetPanelSize(id, sizeA, countA, sizeB, countB);
    if (kind == 1) return m_resin.GetPanelSize(id, sizeA, countA, sizeB, countB);
    return false;
}

bool SModuleOption::GetPanelSize(int kind, DWORD id, CSize& size) const {
    if (kind != 0 && kind != 1) return false;
    const int height = kind == 0 ? m_wooden.GetPanelHeight(id) : m_resin.GetPanelHeight(id);
    if (height == 0) return false;
    size = CSize(600, height);
    return true;
}

bool SModuleOption::GetNearlyPanel(int& kind, int sizes[2], int counts[2], const SRect2d& rect, bool firstPass,
                                   bool horizontal, bool wooden, bool resin) const {
    sizes[0] = sizes[1] = counts[0] = counts[1] = kNone;
    const double width = rect.Width(), height = rect.Height();
    if (horizontal) {
        if (!firstPass && height < 599.9999) return false;
        if (!wooden) return false;
        double remaining = width;
        int taken = 0;
        // The horizontal permission is that of the size's own fixed row.
        for (int i = 19; i >= 0 && taken < 2; --i) {
            const double length = SModule::GetPanelSize(i).cy;
            if (!m_wooden.IsPanelUsed(i) || !m_wooden.IsHorizontalSizeUsed(i) || remaining + 0.0001 < length) continue;
            const int count = static_cast<int>(remaining / length + 1e-8);
            sizes[taken] = i;
            counts[taken] = count;
            remaining -= length * count;
            ++taken;
        }
        if (taken == 0) return false;
        kind = 0;
        return true;
    }
    if (width < 599.9999) return false;
    DWORD resinID = kNone, woodenID = kNone;
    if (resin && !(m_resin.IsConditionContinuity() && width < m_resin.GetContinuousCount() * 600.0 - 0.0001))
        resinID = m_resin.GetNearlyPanelType(height, firstPass);
    if (wooden) woodenID = m_wooden.GetNearlyPanelType(height, firstPass);
    int chosen = kNone;
    if (resinID != kNone && woodenID != kNone) {
        const double hw = m_wooden.GetPanelHeight(woodenID), hr = m_resin.GetPanelHeight(resinID);
        chosen = std::fabs(height - hr) - 200 - 0.0001 > std::fabs(height - hw) ? 0 : 1;
    } else if (resinID != kNone) {
        chosen = 1;
    } else if (woodenID != kNone) {
        chosen = 0;
    } else {
        return false;
    }
    int sizeB = kNone, countB = kNone;
    if (chosen == 0)
        m_wooden.GetPanelSize(woodenID, sizes[0], counts[0], sizeB, countB);
    else
        m_resin.GetPanelSize(resinID, sizes[0], counts[0], sizeB, countB);
    sizes[1] = sizeB;
    counts[1] = sizeB == kNone ? kNone : countB;
    kind = chosen;
    return true;
}

int SModuleOption::GetDurability(int floorType, int moduleType, int classIndex) const {
    if (classIndex < 0 || classIndex >= m_classify.GetSize()) return 0;  // stored indexes may be stale
    const SModuleClassify& c = *m_classify[classIndex];
    if (moduleType >= 0 && moduleType <= 3) return c.GetDurability(floorType, moduleType, 0);
    if (moduleType == 4) return c.GetDurability(floorType, 2, 0);
    if (moduleType == 5) return 100;
    if (moduleType >= 6 && moduleType <= 12) return 1000;
    if (moduleType == 13) return 1;
    return 0;
}

void SModuleOption::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const int version = 14;
        ar << version << m_nPlywoodSize;
        for (int r : m_nRankSize) ar << r;
        ar << m_nBattenSizes << m_dOpeningOther << m_dOpeningSlab;
        m_separators.Serialize(ar, version);
        m_classify.Serialize(ar, version);
        ar << m_nFurther;
        m_wooden.Serialize(ar);
        m_resin.Serialize(ar);
        m_pipes.Serialize(ar);
        m_supports.Serialize(ar);
        m_beams.Serialize(ar);
        return;
    }
    int version = 0;
    ar >> version >> m_nPlywoodSize;
    for (int& r : m_nRankSize) ar >> r;
    ar >> m_nBattenSizes >> m_dOpeningOther >> m_dOpeningSlab;
    if (version >= 14) {
        m_separators.Serialize(ar, version);
        m_classify.Serialize(ar, version);
    } else {
        m_separators.SerializeOld(ar, version);
        m_classify.SerializeOld(ar, version);
    }
    ar >> m_nFurther;
    if (version < 12) SModuleWeight().Serialize(ar);  // read and dropped
    m_wooden.Serialize(ar);
    if (version >= 11) m_resin.Serialize(ar);
    m_pipes.Serialize(ar);
    m_supports.Serialize(ar);
    m_beams.Serialize(ar);
    if (version < 12) SModuleWeight().Serialize(ar);
}

bool SModuleOption::GetClassify(SModuleClassify*& classify, SModuleLayoutInfo*& rule, const SModuleLayout* layout) {
    return m_classify.GetClassify(classify, rule, layout);
}
