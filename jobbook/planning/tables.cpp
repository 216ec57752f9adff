#include "jobbook/planning/tables.h"

#include <cstring>

#include "jobbook/planning/module.h"

namespace {
constexpr int kNone = 0x7fffffff;
bool Within(double v, double lo, double hi) { return v >= lo - 0.0001 && v <= hi + 0.0001; }
}  // namespace

// ---------------------------------------------------------------- beams

void SBeamInfo::Initialize() {
    m_nSizes = 252;
    m_dSlopeLimit = 0.2;
    m_dThicknessLimit = 500;
    m_dHeight = 3500;
}

void SBeamInfo::UseSize(int size, bool use) {
    if (size < 0 || size >= 9) return;
    m_nSizes = use ? m_nSizes | 1u << size : m_nSizes & ~(1u << size);
}

int SBeamInfo::FindSize(double span) const {
    for (int i = 0; i < 9; ++i) {
        int lo = 0, hi = 0;
        if (IsSizeUsed(i) && SModule::GetBeamSizeRange(i, lo, hi) && Within(span, lo, hi)) return i;
    }
    return kNone;
}

bool SBeamInfo::SetUsableSlopeLimit(double v) {
    if (!Within(v, 0, 1)) return false;
    m_dSlopeLimit = v;
    return true;
}
bool SBeamInfo::SetUsableThicknessLimit(double v) {
    if (!Within(v, 100, 1000)) return false;
    m_dThicknessLimit = v;
    return true;
}
bool SBeamInfo::SetUsableHeight(double v) {
    if (!Within(v, 2000, 10000)) return false;
    m_dHeight = v;
    return true;
}

void SBeamInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << 10 << m_nSizes << m_dSlopeLimit << m_dThicknessLimit << m_dHeight;
    } else {
        int version = 0;
        ar >> version >> m_nSizes >> m_dSlopeLimit >> m_dThicknessLimit >> m_dHeight;
    }
}

// ---------------------------------------------------------------- pipes

void SPipeInfo::Initialize() {
    *this = SPipeInfo();
    m_nTypes = 1u << (8 - 6);
    m_nSizes[8 - 6] = 0x3FA;
}

bool SPipeInfo::UseType(int type, bool use) {
    const int family = GetCrosspieceType();
    if (family != kNone && family != SModule::GetCrosspieceType(type)) return false;
    m_nTypes = use ? m_nTypes | 1u << (type - 6) : m_nTypes & ~(1u << (type - 6));
    return true;
}

bool SPipeInfo::UsePipe(int type, int size, bool use) {
    UINT& mask = m_nSizes[type - 6];
    mask = use ? mask | 1u << size : mask & ~(1u << size);
    return true;
}

int SPipeInfo::GetMinimumSize(int type) const {
    for (int i = 0; i < 14; ++i)
        if (IsPipeUsed(type, i)) return i;
    return 0;
}
int SPipeInfo::GetMaximumSize(int type) const {
    for (int i = 13; i >= 0; --i)
        if (IsPipeUsed(type, i)) return i;
    return 0;
}

bool SPipeInfo::SetPipeMatter(int type, int size, int matter) {
    if (matter != 0 && matter != 1) return false;
    m_nMatter[type - 6][size] = matter;
    return true;
}

int SPipeInfo::GetCrosspieceType() const {
    for (int t = 10; t >= 6; --t)
        if (IsTypeUsed(t)) return SModule::GetCrosspieceType(t);
    return kNone;
}

int SPipeInfo::FindPipeSize(int type, double length, bool longer) const {
    if (length <= 0.0001) return kNone;
    if (!longer) {
        for (int i = 13; i >= 0; --i)
            if (IsPipeUsed(type, i) && SModule::GetPipeSize(i) <= length + 0.0001) return i;
    } else {
        for (int i = 0; i < 14; ++i)
            if (IsPipeUsed(type, i) && SModule::GetPipeSize(i) >= length - 0.0001) return i;
    }
    return kNone;
}

bool SPipeInfo::operator==(const SPipeInfo& o) const {
    return m_nTypes == o.m_nTypes && std::memcmp(m_nSizes, o.m_nSizes, sizeof m_nSizes) == 0 &&
           std::memcmp(m_nMatter, o.m_nMatter, sizeof m_nMatter) == 0;
}

void SPipeInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << 10 << m_nTypes;
        for (int t = 0; t < 5; ++t) {
            ar << m_nSizes[t];
            for (int m : m_nMatter[t]) ar << m;
        }
        return;
    }
    int version = 0;
    ar >> version >> m_nTypes;
    for (int t = 0; t < 5; ++t) {
        ar >> m_nSizes[t];
        for (int& m : m_nMatter[t]) ar >> m;
    }
}

// ---------------------------------------------------------------- separators

void SSeparatorInfo::Initialize() {
    m_nLengthMin = 100;
    m_nLengthMax = 3000;
    m_nFoundationMax = 6000;
    m_nFlags = 3;
}

bool SSeparatorInfo::SetUsableLengthMin(int v) {
    if (v < 50 || v > 1000 || v > m_nLengthMax || v > m_nFoundationMax) return false;
    m_nLengthMin = v;
    return true;
}
bool SSeparatorInfo::SetUsableLengthMax(int v) {
    if (v < 500 || v > 10000 || v < m_nLengthMin) return false;
    m_nLengthMax = v;
    return true;
}
bool SSeparatorInfo::SetUsableFoundationLengthMax(int v) {
    if (v < 500 || v > 10000 || v < m_nLengthMin) return false;
    m_nFoundationMax = v;
    return true;
}

void SSeparatorInfo::Serialize(CArchive& ar, int) {
    if (ar.IsStoring())
        ar << m_nLengthMin << m_nLengthMax << m_nFoundationMax << m_nFlags;
    else
        ar >> m_nLengthMin >> m_nLengthMax >> m_nFoundationMax >> m_nFlags;
}

void SSeparatorInfo::SerializeOld(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar << m_nLengthMin << m_nLengthMax;
        if (version >= 13) ar << m_nFoundationMax << m_nFlags;
    } else {
        ar >> m_nLengthMin >> m_nLengthMax;
        if (version >= 13) ar >> m_nFoundationMax >> m_nFlags;
    }
}

// ---------------------------------------------------------------- resin panels

void SResinousPanelInfo::Initialize() {
    RemoveContents();
    m_nUsable = 0;
    m_nBlankMin = 50;
    m_nBlankMax = 600;
    m_nNextID = 0;
    UsePanel(3, true);
    AddPanelSize(3, 2);
    m_nFlags = ConditionContinuity;
    m_nContinuous = 5;
}

bool SResinousPanelInfo::SetContinuousCount(int n) {
    if (n < 2) return false;
    m_nContinuous = n;
    return true;
}

void SResinousPanelInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << 10 << m_nUsable << m_nBlankMin << m_nBlankMax << m_nFlags << m_nContinuous << m_nNextID;
        WriteContents(ar);
        return;
    }
    int version = 0, n = 0;
    RemoveContents();
    ar >> version >> m_nUsable >> m_nBlankMin >> m_nBlankMax >> m_nFlags >> m_nContinuous >> m_nNextID >> n;
    ReadContents(ar, version, n);
}
