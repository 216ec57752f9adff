#include "material/lists/earthwork.h"

namespace {
constexpr double kMaxThickness = 1000.0;
}

void SUnderConcreteList::WorkArea::Serialize(CArchive& ar, int /*version*/) {
    if (ar.IsStoring())
        ar << m_dUpperLimit << m_dWidth << m_dSlope;
    else
        ar >> m_dUpperLimit >> m_dWidth >> m_dSlope;
}

void SUnderConcreteList::CopyFields(const SUnderConcreteList& o) {
    std::copy(o.m_dBrokenStone, o.m_dBrokenStone + kParts, m_dBrokenStone);
    std::copy(o.m_dLevelingConcrete, o.m_dLevelingConcrete + kParts, m_dLevelingConcrete);
    m_strLevelingGround = o.m_strLevelingGround;
    m_strBrokenStone = o.m_strBrokenStone;
    m_strLevelingConcrete = o.m_strLevelingConcrete;
    m_strLevelingConcreteSpec = o.m_strLevelingConcreteSpec;
    m_strLevelingMold = o.m_strLevelingMold;
    m_strLevelingMoldSpec = o.m_strLevelingMoldSpec;
    m_strInsulation = o.m_strInsulation;
    m_strInsulationSpec = o.m_strInsulationSpec;
    m_strVapourproof = o.m_strVapourproof;
    m_strVapourproofSpec = o.m_strVapourproofSpec;
    m_WorkAreas = o.m_WorkAreas;
    m_nFillEarth[0] = o.m_nFillEarth[0];
    m_nFillEarth[1] = o.m_nFillEarth[1];
}

void SUnderConcreteList::GetWorkArea(double depth, double& width, double& slope) const {
    const int n = GetWorkAreaSize();
    if (n == 0) return;
    int row = n - 1;
    for (int i = 0; i < n - 1; ++i)
        if (m_WorkAreas[i].m_dUpperLimit >= depth) {
            row = i;
            break;
        }
    width = m_WorkAreas[row].m_dWidth;
    slope = m_WorkAreas[row].m_dSlope;
}

bool SUnderConcreteList::SetThickness(double* values, int part, double t, int bit) {
    if (t < 0.0 || t > kMaxThickness) return false;
    if (values[part] == t) return true;
    values[part] = t;
    m_dwUpdate |= 1u << bit;
    return true;
}

bool SUnderConcreteList::SetBrokenStoneThickness(int part, double t) {
    return SetThickness(m_dBrokenStone, part, t, part);
}

bool SUnderConcreteList::SetLevelingConcreteThickness(int part, double t) {
    return SetThickness(m_dLevelingConcrete, part, t, 10 + part);
}

bool SUnderConcreteList::SetName(CStringW& field, const CStringW& name) {
    const CStringW n = kivlists::KeptName(name);
    if (n.IsEmpty()) return false;
    if (n != field) {
        field = n;
        m_dwUpdate |= kNamesUpdated;
    }
    return true;
}

bool SUnderConcreteList::SetSpec(CStringW& field, const CStringW& spec) {
    const CStringW s = kivlists::KeptName(spec);
    if (s != field) {
        field = s;
        m_dwUpdate |= kNamesUpdated;
    }
    return true;
}

bool SUnderConcreteList::SetFillEarth(int fill, int kind) {
    if (fill < 0 || fill > 1 || kind < 0 || kind > 1) return false;
    if (m_nFillEarth[fill] != kind) {
        m_nFillEarth[fill] = kind;
        m_dwUpdate |= kNamesUpdated;
    }
    return true;
}

bool SUnderConcreteList::SetWorkAreaWidth(int row, double w) {
    if (row < 0 || row >= GetWorkAreaSize() || w < 0.0) return false;
    if (m_WorkAreas[row].m_dWidth != w) {
        m_WorkAreas[row].m_dWidth = w;
        m_dwUpdate |= kWorkAreaUpdated;
    }
    return true;
}

bool SUnderConcreteList::SetWorkAreaSlope(int row, double s) {
    if (row < 0 || row >= GetWorkAreaSize() || s < 0.0) return false;
    if (m_WorkAreas[row].m_dSlope != s) {
        m_WorkAreas[row].m_dSlope = s;
        m_dwUpdate |= kWorkAreaUpdated;
    }
    return true;
}

bool SUnderConcreteList::SetWorkAreaUpperLimit(int row, double limit) {
    const int n = GetWorkAreaSize();
    if (row < 0 || row >= n - 1 || limit <= 0.0) return false;
    if (row > 0 && m_WorkAreas[row - 1].m_dUpperLimit > limit) return false;
    if (row + 1 < n - 1 && limit > m_WorkAreas[row + 1].m_dUpperLimit) return false;
    if (m_WorkAreas[row].m_dUpperLimit != limit) {
        m_WorkAreas[row].m_dUpperLimit = limit;
        m_dwUpdate |= kWorkAreaUpdated;
    }
    return true;
}

// Inserted before row i with row i's width and slope, keeping the limits in
// order: the row before must not lie above the new limit, and row i (unless
// it is the last row, whose limit is not used) must not lie below it.
bool SUnderConcreteList::InsertWorkArea(int row, double limit) {
    const int n = GetWorkAreaSize();
    if (row < 0 || row >= n) return false;
    if (row > 0 && m_WorkAreas[row - 1].m_dUpperLimit > limit) return false;
    if (row < n - 1 && m_WorkAreas[row].m_dUpperLimit < limit) return false;
    WorkArea added(limit, m_WorkAreas[row].m_dWidth, m_WorkAreas[row].m_dSlope);
    m_WorkAreas.InsertAt(row, added);
    m_dwUpdate |= kWorkAreaUpdated;
    return true;
}

bool SUnderConcreteList::RemoveWorkArea(int row) {
    if (row < 0 || row > GetWorkAreaSize() - 2) return false;
    m_WorkAreas.RemoveAt(row);
    m_dwUpdate |= kWorkAreaUpdated;
    return true;
}

void SUnderConcreteList::Initialize() {
    const DWORD keep = m_dwUpdate;
    *this = SUnderConcreteList();
    m_dwUpdate = keep;
}

void SUnderConcreteList::SetDefaultWorkArea() {
    m_WorkAreas.RemoveAll();
    m_WorkAreas.Add(WorkArea(300, 100, 0));
    m_WorkAreas.Add(WorkArea(2000, 400, 0.3));
    m_WorkAreas.Add(WorkArea(5000, 600, 0.3));
    m_WorkAreas.Add(WorkArea(0, 600, 0.6));
}

void SUnderConcreteList::SetDefaultSettings() {
    static const double kBrokenStone[kParts] = {60, 60, 60, 60, 100, 100, 60, 100, 100};
    for (int i = 0; i < kParts; ++i) {
        m_dBrokenStone[i] = kBrokenStone[i];
        m_dLevelingConcrete[i] = 50.0;
    }
    m_strLevelingGround = u"床付け";
    m_strBrokenStone = u"砕石";
    m_strLevelingConcrete = u"捨てコン";
    m_strLevelingConcreteSpec = u"FC18N";
    m_strLevelingMold = u"捨てコン止め枠";
    m_strLevelingMoldSpec.Empty();
    m_strInsulation = u"断熱材";
    m_strInsulationSpec = u"t=30";
    m_strVapourproof = u"防湿シート";
    m_strVapourproofSpec = u"t=0.15";
    SetDefaultWorkArea();
    m_nFillEarth[0] = m_nFillEarth[1] = 1;
}

CStringW SUnderConcreteList::GetPartName(int part) {
    static const char16_t* const kNames[kParts] = {u"独立基礎", u"布基礎", u"柱", u"梁", u"耐圧版",
                                                   u"スラブ", u"壁", u"階段", u"雑"};
    return part >= 0 && part < kParts ? CStringW(kNames[part]) : CStringW();
}

CStringW SUnderConcreteList::GetFillName(int fill) {
    return fill == 0 ? CStringW(u"埋戻土") : fill == 1 ? CStringW(u"盛土") : CStringW();
}

CStringW SUnderConcreteList::GetEarthName(int kind) {
    return kind == 0 ? CStringW(u"搬入良土") : kind == 1 ? CStringW(u"根切土の中の良土") : CStringW();
}

int SUnderConcreteList::fromBaseParts(int baseParts) {
    switch (baseParts) {
        case 2: return 0;
        case 3: case 4: return 2;
        case 5: case 6: case 8: return 3;
        case 12: return 4;
        case 9: case 10: case 11: return 5;
        case 13: case 14: return 6;
        case 15: case 16: return 7;
        default: return 8;
    }
}

int SUnderConcreteList::fromParts(int parts) {
    switch (parts) {
        case 0: return 0;
        case 1: case 10: return 2;
        case 2: case 11: return 3;
        case 4: return 4;
        case 3: case 12: case 16: case 17: return 5;
        case 5: case 13: return 6;
        case 6: case 14: return 7;
        default: return 8;
    }
}

void SUnderConcreteList::Serialize(CArchive& ar) {
    CStringW* const names[] = {&m_strLevelingGround, &m_strBrokenStone, &m_strLevelingConcrete,
                               &m_strLevelingConcreteSpec, &m_strLevelingMold, &m_strLevelingMoldSpec,
                               &m_strInsulation, &m_strInsulationSpec, &m_strVapourproof,
                               &m_strVapourproofSpec};
    if (ar.IsStoring()) {
        ar << DWORD(12);
        for (CStringW* s : names) kivlists::StoreText(ar, *s);
        for (double t : m_dBrokenStone) ar << t;
        for (double t : m_dLevelingConcrete) ar << t;
        ar.WriteCount(static_cast<DWORD_PTR>(GetWorkAreaSize()));
        for (int i = 0; i < GetWorkAreaSize(); ++i) m_WorkAreas[i].Serialize(ar, 12);
        ar << m_nFillEarth[0] << m_nFillEarth[1];
        return;
    }
    Initialize();
    DWORD version = 0;
    ar >> version;
    if (version >= 11) {
        for (CStringW* s : names) {
            if (version == 11 && (s == &m_strLevelingMold || s == &m_strLevelingMoldSpec)) continue;
            kivlists::LoadText(ar, *s);
        }
        if (version == 11) {
            m_strLevelingMold = m_strLevelingConcrete;
            m_strLevelingMoldSpec = m_strLevelingConcreteSpec;
        }
        for (double& t : m_dBrokenStone) ar >> t;
        for (double& t : m_dLevelingConcrete) ar >> t;
        const int n = kivlists::LoadCount(ar, 24);
        m_WorkAreas.SetSize(n);
        for (int i = 0; i < n; ++i) m_WorkAreas[i].Serialize(ar, static_cast<int>(version));
        ar >> m_nFillEarth[0] >> m_nFillEarth[1];
        return;
    }
    // The older record: one leveling-concrete thickness for every part, the
    // broken stone by groups of parts.
    m_strLevelingGround = u"床付け";
    m_nFillEarth[0] = m_nFillEarth[1] = 1;
    double t = 0.0;
    kivlists::LoadText(ar, m_strLevelingConcrete);
    ar >> t;
    for (double& v : m_dLevelingConcrete) v = t;
    kivlists::LoadText(ar, m_strBrokenStone);
    ar >> t;
    m_dBrokenStone[0] = m_dBrokenStone[1] = m_dBrokenStone[2] = t;
    static const std::initializer_list<int> kGroups[] = {{3, 6}, {5}, {4}, {7}, {8}};
    for (const auto& group : kGroups) {
        CStringW ignored;
        kivlists::LoadText(ar, ignored);
        ar >> t;
        for (int part : group) m_dBrokenStone[part] = t;
    }
    kivlists::LoadText(ar, m_strInsulation);
    kivlists::LoadText(ar, m_strVapourproof);
    m_strLevelingMold = m_strLevelingConcrete;
    m_WorkAreas.RemoveAll();
    m_WorkAreas.Add(WorkArea(2000, 400, 0.3));
    m_WorkAreas.Add(WorkArea(5000, 600, 0.3));
    m_WorkAreas.Add(WorkArea(0, 600, 0.6));
}
