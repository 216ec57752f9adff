#include "jobbook/planning/layoutinfo.h"

#include "jobbook/planning/layout.h"
#include "jobbook/planning/storedcount.h"

#include <cmath>

#include "jobbook/planning/module.h"
#include "jobbook/planning/option.h"

namespace {
constexpr int kAny = 0x7fffffff;
using Array = CArray<SModuleLayoutInfo*, SModuleLayoutInfo*>;
bool IsSet(double v) { return v > 0.0001 || v < -0.0001; }
bool Near(double a, double b) { return std::fabs(a - b) <= 0.0001; }
// Rule trees nest; a stored tree deeper than this is taken as damaged.
constexpr int kMaxDepth = 256;
}  // namespace

// ---------------------------------------------------------------- ranges

bool SModuleLayoutInfo::RangeList::operator==(const RangeList& o) const {
    return type == o.type && Near(interval, o.interval) && Near(minimum, o.minimum) && Near(inside, o.inside) &&
           Near(outside, o.outside) && Near(overlap, o.overlap);
}

bool SModuleLayoutInfo::RangeList::SetType(int v) {
    if (!SModule::IsPipe(v) && !SModule::IsBatten(v) && !SModule::IsSeparator(v) && !SModule::IsSupport(v)) return false;
    type = v;
    return true;
}

void SModuleLayoutInfo::RangeList::Serialize(CArchive& ar, int) {
    if (ar.IsStoring())
        ar << type << interval << minimum << inside << outside << overlap;
    else
        ar >> type >> interval >> minimum >> inside >> outside >> overlap;
}

// ---------------------------------------------------------------- nodes

SModuleLayoutInfo::SModuleLayoutInfo(SModuleLayoutInfo* parent) : m_pParent(parent) {
    if (parent) {
        m_nFlags = parent->m_nFlags;
        m_separator = parent->m_separator;
        m_joist = parent->m_joist;
        m_sleeper = parent->m_sleeper;
        m_support = parent->m_support;
        m_listSupport = parent->m_listSupport;
    } else {
        const RangeList none(kAny, 0, 0, 0, 0, 0);
        m_separator = m_joist = m_sleeper = m_support = m_listSupport = none;
    }
}

SModuleLayoutInfo::SModuleLayoutInfo(const SModuleLayoutInfo& o) : SPArray<SModuleLayoutInfo>() {
    CopyData(o);
    CopyChildren(o);
}

void SModuleLayoutInfo::CopyData(const SModuleLayoutInfo& o) {
    m_pParent = o.m_pParent;
    m_nFaceType = o.m_nFaceType;
    m_nParts = o.m_nParts;
    m_dBreadth = o.m_dBreadth;
    m_dLength = o.m_dLength;
    m_dThickness = o.m_dThickness;
    m_dGradient = o.m_dGradient;
    m_nPlywoodSize = o.m_nPlywoodSize;
    m_separator = o.m_separator;
    m_joist = o.m_joist;
    m_sleeper = o.m_sleeper;
    m_support = o.m_support;
    m_listSupport = o.m_listSupport;
    m_nFlags = o.m_nFlags;
}

void SModuleLayoutInfo::CopyChildren(const SModuleLayoutInfo& o) {
    for (INT_PTR i = 0; i < o.GetSize(); ++i) {
        auto* child = new SModuleLayoutInfo(*o[i]);
        child->m_pParent = this;
        Array::Add(child);
    }
}

SModuleLayoutInfo& SModuleLayoutInfo::operator=(const SModuleLayoutInfo& o) {
    if (this == &o) return *this;
    SModuleLayoutInfo copy(o);  // the source may lie inside this tree
    CopyData(copy);
    RemoveAll();
    CopyChildren(copy);
    return *this;
}

bool SModuleLayoutInfo::operator==(const SModuleLayoutInfo& o) const {
    if (GetSize() != o.GetSize()) return false;
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        if (*(*this)[i] != *o[i]) return false;
    return m_nFaceType == o.m_nFaceType && m_nParts == o.m_nParts && Near(m_dBreadth, o.m_dBreadth) &&
           Near(m_dLength, o.m_dLength) && Near(m_dThickness, o.m_dThickness) && Near(m_dGradient, o.m_dGradient) &&
           m_nPlywoodSize == o.m_nPlywoodSize && m_separator == o.m_separator && m_joist == o.m_joist &&
           m_sleeper == o.m_sleeper && m_support == o.m_support && m_listSupport == o.m_listSupport &&
           m_nFlags == o.m_nFlags;
}

const SModuleOption* SModuleLayoutInfo::GetModuleOption() const {
    return m_pParent ? m_pParent->GetModuleOption() : nullptr;
}
SModuleOption* SModuleLayoutInfo::GetModuleOption() { return m_pParent ? m_pParent->GetModuleOption() : nullptr; }

// ---------------------------------------------------------------- tree

SModuleLayoutInfo* SModuleLayoutInfo::Add(int faceType, int parts, double breadth, double length, double thickness,
                                          double gradient) {
    auto* child = new SModuleLayoutInfo(this);
    if (GetFaceType() == kAny) child->m_nFaceType = faceType;
    if (GetParts() == kAny) child->m_nParts = parts;
    child->SetBreadth(breadth);
    child->SetLength(length);
    child->SetThickness(thickness);
    child->SetGradient(gradient);
    Array::Add(child);
    return child;
}

void SModuleLayoutInfo::RemoveAt(int index) {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    delete GetData()[index];
    Array::RemoveAt(index);
}

void SModuleLayoutInfo::RemoveAll() {
    for (INT_PTR i = 0; i < GetSize(); ++i) delete GetData()[i];
    Array::RemoveAll();
}

int SModuleLayoutInfo::FindPtr(const SModuleLayoutInfo* child) const {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        if ((*this)[i] == child) return static_cast<int>(i);
    return kAny;
}

bool SModuleLayoutInfo::RemoveThis() {
    if (!m_pParent) return false;
    const int index = m_pParent->FindPtr(this);
    if (index == kAny) return false;
    m_pParent->RemoveAt(index);  // deletes this node
    return true;
}

bool SModuleLayoutInfo::IsChild(const SModuleLayoutInfo* node) const {
    for (const SModuleLayoutInfo* p = node ? node->m_pParent : nullptr; p; p = p->m_pParent)
        if (p == this) return true;
    return false;
}

bool SModuleLayoutInfo::Move(SModuleLayoutInfo* newParent, int position) {
    if (!m_pParent || position < 0) return false;
    const int index = m_pParent->FindPtr(this);
    if (index == kAny) return false;
    if (newParent && newParent != m_pParent) {
        if (position > newParent->GetSize() || newParent == this || IsChild(newParent)) return false;
        m_pParent->Array::RemoveAt(index);
        m_pParent = newParent;
        newParent->Array::InsertAt(position, this);
        return true;
    }
    if (position > m_pParent->GetSize()) return false;
    if (position == index || position == index + 1) return true;
    return m_pParent->MoveTo(index, position, 1);
}

bool SModuleLayoutInfo::Move(SModuleLayoutInfo* newParent, SModuleLayoutInfo* before) {
    const SModuleLayoutInfo* within = newParent ? newParent : m_pParent;
    if (!within) return false;
    int position = static_cast<int>(within->GetSize());
    if (before) {
        position = within->FindPtr(before);
        if (position == kAny) return false;
    }
    return Move(newParent, position);
}

// ---------------------------------------------------------------- conditions

int SModuleLayoutInfo::GetFaceType() const {
    for (const SModuleLayoutInfo* n = this; n; n = n->m_pParent)
        if (n->m_nFaceType != kAny || !n->m_pParent) return n->m_nFaceType;
    return kAny;
}
int SModuleLayoutInfo::GetParts() const {
    for (const SModuleLayoutInfo* n = this; n; n = n->m_pParent)
        if (n->m_nParts != kAny || !n->m_pParent) return n->m_nParts;
    return kAny;
}
bool SModuleLayoutInfo::SetFaceType(int v) {
    if (m_pParent && m_pParent->GetFaceType() != kAny) return false;
    m_nFaceType = v;
    return true;
}
bool SModuleLayoutInfo::SetParts(int v) {
    if (m_pParent && m_pParent->GetParts() != kAny) return false;
    m_nParts = v;
    return true;
}

double SModuleLayoutInfo::Effective(double SModuleLayoutInfo::* field) const {
    for (const SModuleLayoutInfo* n = this; n; n = n->m_pParent)
        if (IsSet(n->*field) || !n->m_pParent) return n->*field;
    return 0;
}

bool SModuleLayoutInfo::SetLimit(double SModuleLayoutInfo::* field, double v, double most) {
    if (v < -0.0001 || v > most) return false;
    if (m_pParent && IsSet(m_pParent->Effective(field))) return false;
    this->*field = v;
    return true;
}

int SModuleLayoutInfo::GetPlywoodSize() const {
    if (m_nPlywoodSize != kAny) return m_nPlywoodSize;
    const SModuleOption* option = GetModuleOption();
    return option ? option->GetPlywoodSizeIndex() : kAny;
}

bool SModuleLayoutInfo::SetPlywoodSize(int v) {
    if (v != kAny && (v < 0 || v > 3)) return false;
    m_nPlywoodSize = v;
    return true;
}

bool SModuleLayoutInfo::SetData(int plywoodSize, bool plywoodHorizontal, bool joistHorizontal, bool panelWooden,
                                bool panelResinous, bool centerBlank, bool frameCrosspiece, bool separator, bool beam,
                                bool joist, bool sleeper, bool support, bool listSupport,
                                const RangeList* separatorRange, const RangeList* joistRange,
                                const RangeList* sleeperRange, const RangeList* supportRange,
                                const RangeList* listSupportRange) {
    if (plywoodSize != kAny && (plywoodSize < 0 || plywoodSize > 3)) return false;
    if ((separator && !separatorRange) || ((beam || joist) && !joistRange) || (sleeper && !sleeperRange) ||
        (support && !supportRange))
        return false;
    m_nPlywoodSize = plywoodSize;
    const std::pair<UINT, bool> bits[] = {{HorizontalPlywood, plywoodHorizontal},
                                          {HorizontalJoist, joistHorizontal},
                                          {PanelWooden, panelWooden},
                                          {PanelResinous, panelResinous},
                                          {CenterBlank, centerBlank},
                                          {FrameCrosspiece, frameCrosspiece},
                                          {Separator, separator},
                                          {Beam, beam},
                                          {Joist, joist},
                                          {Sleeper, sleeper},
                                          {Support, support},
                                          {ListSupport, listSupport}};
    for (const auto& [bit, on] : bits) SetFlag(bit, on);
    if (separatorRange) m_separator = *separatorRange;
    if (joistRange) m_joist = *joistRange;
    if (sleeperRange) m_sleeper = *sleeperRange;
    if (supportRange) m_support = *supportRange;
    if (listSupportRange) m_listSupport = *listSupportRange;
    return true;
}

// ---------------------------------------------------------------- matching

bool SModuleLayoutInfo::GetLayoutInfo(SModuleLayoutInfo*& rule, const SModuleLayoutFace& face) {
    if (m_nFaceType != kAny && m_nFaceType != face.faceType) return false;
    if (m_nParts != kAny && m_nParts != face.parts) return false;
    if (IsSet(m_dBreadth) && m_dBreadth + 0.0001 < face.breadth) return false;
    if (IsSet(m_dLength) && m_dLength + 0.0001 < face.length) return false;
    if (IsSet(m_dThickness) && m_dThickness + 0.0001 < face.depth) return false;
    if (IsSet(m_dGradient)) {
        const double nz = face.normalZ > 1 ? 1 : face.normalZ < -1 ? -1 : face.normalZ;
        if (m_dGradient + 0.0001 < std::acos(nz) * 180 / M_PI) return false;
    }
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetData()[i]->GetLayoutInfo(rule, face)) return true;
    rule = this;
    return true;
}

bool SModuleLayoutInfo::GetLayoutInfo(SModuleLayoutInfo*& rule, const SModuleLayout* layout) {
    return layout && GetLayoutInfo(rule, layout->GetLayoutFace());
}

// ---------------------------------------------------------------- storage

void SModuleLayoutInfo::Exchange(CArchive& ar, int version, bool old, int depth) {
    if (ar.IsStoring()) {
        ar << m_nFaceType << m_nParts << m_dBreadth << m_dLength << m_dThickness << m_dGradient << m_nPlywoodSize
           << m_nFlags;
        for (RangeList* r : {&m_separator, &m_joist, &m_sleeper, &m_support, &m_listSupport}) r->Serialize(ar, version);
        if (old)
            ar << static_cast<int>(GetSize());
        else
            ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i) GetData()[i]->Exchange(ar, version, old, depth + 1);
        return;
    }
    if (depth > kMaxDepth) AfxThrowArchiveException(CArchiveException::badSchema, ar.GetFileName());
    RemoveAll();
    ar >> m_nFaceType >> m_nParts >> m_dBreadth >> m_dLength >> m_dThickness >> m_dGradient >> m_nPlywoodSize >>
        m_nFlags;
    for (RangeList* r : {&m_separator, &m_joist, &m_sleeper, &m_support, &m_listSupport}) r->Serialize(ar, version);
    constexpr ULONGLONG kNodeBytes = 4 + 4 + 32 + 4 + 4 + 5 * 44 + 2;
    const ULONGLONG n = planning::ReadStoredCount(ar, old, kNodeBytes);
    for (ULONGLONG i = 0; i < n; ++i) {
        auto* child = new SModuleLayoutInfo(this);
        Array::Add(child);  // owned before it is read
        child->Exchange(ar, version, old, depth + 1);
    }
}

void SModuleLayoutInfo::Serialize(CArchive& ar, int version) { Exchange(ar, version, false, 0); }
void SModuleLayoutInfo::SerializeOld(CArchive& ar, int version) { Exchange(ar, version, true, 0); }
