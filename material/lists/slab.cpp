#include "material/lists/slab.h"

IMPLEMENT_DYNAMIC(kivSlabList, CObject)
IMPLEMENT_DYNAMIC(kivWallList, CObject)
IMPLEMENT_DYNAMIC(kivStaircaseList, CObject)
IMPLEMENT_DYNAMIC(SSlabList, CObject)
IMPLEMENT_DYNAMIC(SWallList, CObject)
IMPLEMENT_DYNAMIC(SStaircaseList, CObject)

namespace {
CStringW Pick(std::initializer_list<const char16_t*> names, int kind) {
    return kind >= 0 && kind < static_cast<int>(names.size()) ? CStringW(names.begin()[kind]) : CStringW();
}

bool SetPositive(double& field, double t, kivKindRow& row) {
    if (!(t > 0.0)) return false;
    field = t;
    row.Update();
    return true;
}
}  // namespace

void kivKindRow::SerializeHead(CArchive& ar) { kivlists::SerializeIDNameType(ar, m_dwID, m_strName, m_nType); }

void kivKindRow::SerializeVersionedHead(CArchive& ar) {
    DWORD version = 10;  // written as 10; any stored value is skipped
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version;
    SerializeHead(ar);
}

// ---- slabs -------------------------------------------------------------------------

CStringW kivSlabList::GetTypeName(int kind) { return Pick({u"一  般", u"片  持", u"耐圧版"}, kind); }
bool kivSlabList::SetStartThickness(double t) { return SetPositive(m_dStart, t, *this); }
bool kivSlabList::SetEndThickness(double t) { return SetPositive(m_dEnd, t, *this); }

bool kivSlabList::CopyData(const kivSlabList& src) {
    m_nType = src.m_nType;
    m_dStart = src.m_dStart;
    m_dEnd = src.m_dEnd;
    Update();
    return true;
}

void kivSlabList::Serialize(CArchive& ar) {
    SerializeVersionedHead(ar);
    if (ar.IsStoring())
        ar << m_dStart << m_dEnd;
    else
        ar >> m_dStart >> m_dEnd;
}

DWORD SSlabList::Add(const CStringW& name, int kind) {
    return AddRow(name, [kind](DWORD id, const CStringW& n) { return new kivSlabList(id, n, kind); });
}

// ---- walls -------------------------------------------------------------------------

CStringW kivWallList::GetTypeName(int kind) { return Pick({u"一般壁", u"耐震壁", u"耐圧壁"}, kind); }
bool kivWallList::SetThickness(double t) { return SetPositive(m_dThickness, t, *this); }

bool kivWallList::CopyData(const kivWallList& src) {
    m_nType = src.m_nType;
    m_dThickness = src.m_dThickness;
    Update();
    return true;
}

void kivWallList::Serialize(CArchive& ar) {
    SerializeVersionedHead(ar);
    if (ar.IsStoring())
        ar << m_dThickness;
    else
        ar >> m_dThickness;
}

DWORD SWallList::Add(const CStringW& name, int kind, double thickness) {
    return AddRow(name, [=](DWORD id, const CStringW& n) { return new kivWallList(id, n, kind, thickness); });
}

void SWallList::SetDefaultSettings() {
    DeleteRows();
    static const struct {
        const char16_t* name;
        int kind;
        double thickness;
    } kRows[] = {{u"W12", 0, 120.0},  {u"W15", 0, 150.0},  {u"W18", 0, 180.0},  {u"W20", 0, 200.0},
                 {u"EW15", 1, 150.0}, {u"EW18", 1, 180.0}, {u"EW20", 1, 200.0}, {u"EW25", 1, 250.0}};
    for (const auto& r : kRows) Add(r.name, r.kind, r.thickness);
}

// ---- staircases --------------------------------------------------------------------------

CStringW kivStaircaseList::GetTypeName(int kind) {
    return Pick({u"一  般", u"雁行状", u"スロープ", u"後  打"}, kind);
}

bool kivStaircaseList::CopyData(const kivStaircaseList& src) {
    m_nType = src.m_nType;
    Update();
    return true;
}

void kivStaircaseList::Serialize(CArchive& ar, int /*version*/) { SerializeHead(ar); }

void kivStaircaseList::SerializeOld(CArchive& ar) {
    DWORD version = 0;
    ar >> version;
    SerializeHead(ar);
}

DWORD SStaircaseList::Add(const CStringW& name, int kind) {
    return AddRow(name, [kind](DWORD id, const CStringW& n) { return new kivStaircaseList(id, n, kind); });
}

void SStaircaseList::SetDefaultSettings() {
    DeleteRows();
    Add(u"K1", 0);
}
