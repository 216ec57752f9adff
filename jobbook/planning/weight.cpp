#include "jobbook/planning/weight.h"

#include <cmath>
#include <cstring>

#include "jobbook/planning/module.h"

IMPLEMENT_SERIAL(SModuleWeight, CObject, VERSIONABLE_SCHEMA | 10)

namespace {
bool Near(double a, double b) { return std::fabs(a - b) <= 0.0001; }
template <size_t N>
bool NearAll(const double (&a)[N], const double (&b)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (!Near(a[i], b[i])) return false;
    return true;
}
template <class T, size_t N>
void Exchange(CArchive& ar, T (&v)[N]) {
    for (T& x : v) {
        if (ar.IsStoring())
            ar << x;
        else
            ar >> x;
    }
}
}  // namespace

void SModuleWeight::Initialize() {
    for (int i = 0; i < 20; ++i) {
        const double length = SModule::GetPanelSize(i).cy;
        const double frame = (600 + 2 * length) * 2;
        const double plywood = length * 8 / 1800;
        m_dWoodenPanel[0][i] = frame * 0.7 / 1000 + plywood;
        m_dWoodenPanel[1][i] = frame * 1.08 / 1000 + plywood;
        m_dResinPanel[0][i] = 5.3 + 1.8 * i;
        m_dResinPanel[1][i] = 6.1 + 2 * i;
    }
    m_dPlywood = 12.0;
    m_dCrosspiece[0] = 0.75;
    m_dCrosspiece[1] = 1.08;
    const double pipes[5] = {2.68, 3.36, 4.08, 3.0, 2.29};
    for (int i = 0; i < 5; ++i) m_dPipe[i] = pipes[i];
    m_dBatten = 4.86;
    const double supports[15] = {4.5, 5.8, 7.0, 8.0, 9.0, 10.5, 11.8, 13.0, 14.0, 14.5, 15.5, 16.0, 4.5, 5.0, 5.5};
    for (int i = 0; i < 15; ++i) m_dSupport[i] = supports[i];
    const double beams[9] = {11.3, 11.3, 11.3, 12.5, 19.0, 23.0, 28.0, 35.0, 42.0};
    for (int i = 0; i < 9; ++i) m_dBeam[i] = beams[i];
    m_dSeparator = 0.0;
    const int trucks[4] = {2000, 2750, 8500, 20000};
    for (int i = 0; i < 4; ++i) m_nTrackCapacity[i] = trucks[i];
    for (int& a : m_nTrackAllocation) a = 1;
}

void SModuleWeight::Copy(const SModuleWeight* o) {
    if (!o || o == this) return;
    m_strText = o->m_strText;
    std::memcpy(m_dWoodenPanel, o->m_dWoodenPanel, sizeof m_dWoodenPanel);
    std::memcpy(m_dResinPanel, o->m_dResinPanel, sizeof m_dResinPanel);
    m_dPlywood = o->m_dPlywood;
    std::memcpy(m_dCrosspiece, o->m_dCrosspiece, sizeof m_dCrosspiece);
    std::memcpy(m_dPipe, o->m_dPipe, sizeof m_dPipe);
    m_dBatten = o->m_dBatten;
    std::memcpy(m_dSupport, o->m_dSupport, sizeof m_dSupport);
    std::memcpy(m_dBeam, o->m_dBeam, sizeof m_dBeam);
    m_dSeparator = o->m_dSeparator;
    std::memcpy(m_nTrackCapacity, o->m_nTrackCapacity, sizeof m_nTrackCapacity);
    std::memcpy(m_nTrackAllocation, o->m_nTrackAllocation, sizeof m_nTrackAllocation);
}

bool SModuleWeight::operator==(const SModuleWeight& o) const {
    return std::memcmp(m_nTrackCapacity, o.m_nTrackCapacity, sizeof m_nTrackCapacity) == 0 &&
           std::memcmp(m_nTrackAllocation, o.m_nTrackAllocation, sizeof m_nTrackAllocation) == 0 &&
           NearAll(m_dWoodenPanel[0], o.m_dWoodenPanel[0]) && NearAll(m_dWoodenPanel[1], o.m_dWoodenPanel[1]) &&
           NearAll(m_dResinPanel[0], o.m_dResinPanel[0]) && NearAll(m_dResinPanel[1], o.m_dResinPanel[1]) &&
           Near(m_dPlywood, o.m_dPlywood) && NearAll(m_dCrosspiece, o.m_dCrosspiece) && NearAll(m_dPipe, o.m_dPipe) &&
           Near(m_dBatten, o.m_dBatten) && NearAll(m_dSupport, o.m_dSupport) && NearAll(m_dBeam, o.m_dBeam) &&
           Near(m_dSeparator, o.m_dSeparator);
}

const char16_t* SModuleWeight::GetTrackName(int track) {
    static const char16_t* const names[4] = {u"小型", u"中型", u"大型", u"超大型"};
    return track >= 0 && track < 4 ? names[track] : u"";
}
int SModuleWeight::GetTrackCapacityMax(int track) {
    static const int most[4] = {3000, 6000, 15000, 30000};
    return track >= 0 && track < 4 ? most[track] : 0;
}

static bool IsPanelIndex(int size, int crosspieceType) {
    return size >= 0 && size < 20 && crosspieceType >= 0 && crosspieceType < 2;
}
double SModuleWeight::GetWoodenPanelWeight(int size, int ct) const {
    return IsPanelIndex(size, ct) ? m_dWoodenPanel[ct][size] : 0;
}
double SModuleWeight::GetResinousPanelWeight(int size, int ct) const {
    return IsPanelIndex(size, ct) ? m_dResinPanel[ct][size] : 0;
}
double SModuleWeight::GetPlywoodWeight(int size) const {
    return size == 2 ? m_dPlywood * 2 / 3 : size == 3 ? m_dPlywood : 0;
}
double SModuleWeight::GetProcessedWeight(int size) const {
    static const int twelfths[12] = {1, 2, 2, 4, 3, 6, 4, 8, 5, 10, 6, 12};
    return size >= 0 && size < 12 ? m_dPlywood * twelfths[size] / 12 : 0;
}
double SModuleWeight::GetCrosspieceWeight(int ct) const { return ct >= 0 && ct < 2 ? m_dCrosspiece[ct] : 0; }
double SModuleWeight::GetCrosspieceWeight(int size, int ct) const {
    return SModule::GetCrosspieceSize(size) * GetCrosspieceWeight(ct) / 1000;
}
double SModuleWeight::GetPipeWeight(int pipeType) const { return SModule::IsPipe(pipeType) ? m_dPipe[pipeType - 6] : 0; }
double SModuleWeight::GetPipeWeight(int pipeType, int size) const {
    return SModule::GetPipeSize(size) * GetPipeWeight(pipeType) / 1000;
}
double SModuleWeight::GetBattenWeight(int size) const { return SModule::GetBattenSize(size) * m_dBatten / 1000; }
double SModuleWeight::GetSupportWeight(int size) const { return size >= 0 && size < 15 ? m_dSupport[size] : 0; }
double SModuleWeight::GetBeamWeight(int size) const { return size >= 0 && size < 9 ? m_dBeam[size] : 0; }
double SModuleWeight::GetSeparatorWeight(int length) const { return (length + 50) * m_dSeparator / 1000; }

double SModuleWeight::GetWeight(int ct, int type, int size) const {
    switch (type) {
    case 0: return GetWoodenPanelWeight(size, ct);
    case 1: return GetResinousPanelWeight(size, ct);
    case 2: return GetPlywoodWeight(size);
    case 3: return GetProcessedWeight(size);
    case 4: return GetCrosspieceWeight(size, ct);
    case 5: return GetBattenWeight(size);
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: return GetPipeWeight(type, size);
    case 11: return GetSupportWeight(size);
    case 12: return GetBeamWeight(size);
    case 13: return GetSeparatorWeight(size);
    default: return 0;
    }
}

bool SModuleWeight::SetWoodenPanelWeight(int size, int ct, double w) {
    if (w < 0 || !IsPanelIndex(size, ct)) return false;
    m_dWoodenPanel[ct][size] = w;
    return true;
}
bool SModuleWeight::SetResinousPanelWeight(int size, int ct, double w) {
    if (w < 0 || !IsPanelIndex(size, ct)) return false;
    m_dResinPanel[ct][size] = w;
    return true;
}
bool SModuleWeight::SetPlywoodWeight(int size, double w) {
    if (w < 0 || (size != 2 && size != 3)) return false;
    m_dPlywood = size == 3 ? w : w * 3 / 2;
    return true;
}
bool SModuleWeight::SetCrosspieceWeight(int ct, double w) {
    if (w < 0 || ct < 0 || ct >= 2) return false;
    m_dCrosspiece[ct] = w;
    return true;
}
bool SModuleWeight::SetSteelPipeWeight(int pipeType, double w) {
    if (w < 0) return false;
    if (SModule::IsPipe(pipeType)) m_dPipe[pipeType - 6] = w;
    return true;
}
bool SModuleWeight::SetBattenWeight(double w) {
    if (w < 0) return false;
    m_dBatten = w;
    return true;
}
bool SModuleWeight::SetSupportWeight(int size, double w) {
    if (w < 0 || size < 0 || size >= 15) return false;
    m_dSupport[size] = w;
    return true;
}
bool SModuleWeight::SetBeamWeight(int size, double w) {
    if (w < 0 || size < 0 || size >= 9) return false;
    m_dBeam[size] = w;
    return true;
}
bool SModuleWeight::SetSeparatorWeight(double w) {
    if (w < 0) return false;
    m_dSeparator = w;
    return true;
}
bool SModuleWeight::SetTrackCapacity(int track, int capacity) {
    if (capacity < 1 || track < 0 || track >= 4 || capacity > GetTrackCapacityMax(track)) return false;
    m_nTrackCapacity[track] = capacity;
    return true;
}
bool SModuleWeight::SetTrackAllocation(int type, int track) {
    if (type < 0 || type >= 14) return false;
    m_nTrackAllocation[type] = track;
    return true;
}

void SModuleWeight::Serialize(CArchive& ar) {
    int version = 12;
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version;
    if (ar.IsStoring() || version >= 11) {
        Exchange(ar, m_dWoodenPanel[0]);
        Exchange(ar, m_dWoodenPanel[1]);
        Exchange(ar, m_dResinPanel[0]);
        Exchange(ar, m_dResinPanel[1]);
    } else {
        double dropped[88];
        Exchange(ar, dropped);
    }
    Exchange(ar, reinterpret_cast<double(&)[1]>(m_dPlywood));
    Exchange(ar, m_dCrosspiece);
    Exchange(ar, m_dPipe);
    Exchange(ar, reinterpret_cast<double(&)[1]>(m_dBatten));
    Exchange(ar, m_dSupport);
    if (ar.IsStoring() || version >= 12) {
        Exchange(ar, m_dBeam);
    } else {
        double older[7];
        Exchange(ar, older);
        for (int i = 0; i < 7; ++i) m_dBeam[i + 2] = older[i];
    }
    Exchange(ar, reinterpret_cast<double(&)[1]>(m_dSeparator));
    Exchange(ar, m_nTrackCapacity);
    Exchange(ar, m_nTrackAllocation);
}
