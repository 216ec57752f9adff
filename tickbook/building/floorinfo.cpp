#include "tickbook/building/floorinfo.h"

#include <cmath>

#include "staffdesk/records/archivetext.h"

IMPLEMENT_SERIAL(SFloorInfo, CObject, 10 | VERSIONABLE_SCHEMA)

namespace {

constexpr double kQuantityTolerance = 0.0001;
constexpr DWORD kAllKinds = 0x7FFFFFFF;
// The smallest stored entry: ID, empty name, kind, two doubles.
constexpr ULONGLONG kMinEntryBytes = 4 + 1 + 4 + 8 + 8;

bool Near(double a, double b) { return std::fabs(a - b) <= kQuantityTolerance; }

}  // namespace

bool kivFloorInfo::operator==(const kivFloorInfo& o) const {
    return m_dwFloorID == o.m_dwFloorID && m_strName == o.m_strName && m_nKind == o.m_nKind && Near(m_dArea, o.m_dArea) &&
           Near(m_dCastSpace, o.m_dCastSpace) && Near(m_dConcreteVolume, o.m_dConcreteVolume) &&
           Near(m_dReinforcedWeight, o.m_dReinforcedWeight);
}

CStringW kivFloorInfo::GetTypeText(bool brief) const { return SFloorInfo::GetTypeText(m_nKind, brief); }

void kivFloorInfo::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar << m_dwFloorID;
        staffdesk::StoreText(ar, m_strName);
        ar << m_nKind << m_dArea << m_dCastSpace;
        if (version >= 11) ar << m_dConcreteVolume << m_dReinforcedWeight;
        return;
    }
    ar >> m_dwFloorID;
    staffdesk::LoadText(ar, m_strName);
    ar >> m_nKind >> m_dArea >> m_dCastSpace;
    if (version >= 11) ar >> m_dConcreteVolume >> m_dReinforcedWeight;
}

bool SFloorInfo::operator==(const SFloorInfo& o) const {
    return m_nPH == o.m_nPH && m_nFL == o.m_nFL && m_nBF == o.m_nBF && m_nFF == o.m_nFF &&
           SArray<kivFloorInfo>::operator==(o);
}

void SFloorInfo::Initialize() {
    RemoveAll();
    m_nPH = m_nFL = m_nBF = m_nFF = 0;
}

bool SFloorInfo::Create(int penthouses, int floors, int basements, int foundations, bool kinds) {
    if (penthouses < 0 || floors < 0 || basements < 0 || foundations < 0) return false;
    const int total = floors + basements;
    if (total <= 0 || total < foundations) return false;
    m_nPH = penthouses;
    m_nFL = floors;
    m_nBF = basements;
    m_nFF = foundations;
    CStringW name;
    for (int d = penthouses; d >= 1; --d) {
        name.Format(u"PH%dFL", d);
        Add(name, kivFloorInfo::General, 0x7FFFFFFF);
    }
    for (int g = total - 1; g >= 0; --g) {
        if (g < basements) name.Format(u"B%dFL", basements - g);
        else name.Format(u"%dFL", g - basements + 1);
        int kind = kivFloorInfo::General;
        if (kinds) {
            if (g == total - 1) kind = kivFloorInfo::SemiGeneral;
            else if (g <= basements) kind = kivFloorInfo::General;
            else if (g == basements + 1) kind = kivFloorInfo::SemiGeneral;
            else kind = kivFloorInfo::Copy;
        }
        Add(name, kind, 0x7FFFFFFF);
        if (g < foundations)
            for (const char16_t* suffix : {u"SL", u"土間・ピット", u"キソ"}) Add(name + suffix, kivFloorInfo::General, 0x7FFFFFFF);
    }
    return true;
}

void SFloorInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(kVersion) << m_nPH << m_nFL << m_nBF << m_nFF << static_cast<int>(GetSize());
        for (INT_PTR i = 0; i < GetSize(); ++i) (*this)[i].Serialize(ar, kVersion);
        return;
    }
    DWORD version = 0;
    int count = 0;
    ar >> version >> m_nPH >> m_nFL >> m_nBF >> m_nFF >> count;
    // The count must fit in what the stream still holds.
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(count), kMinEntryBytes);
    SetSize(count);
    for (int i = 0; i < count; ++i) (*this)[i].Serialize(ar, static_cast<int>(version > 0x7FFFFFFF ? 0x7FFFFFFF : version));
}

int SFloorInfo::Add(CStringW name, int kind, DWORD linkedFloorID) {
    return static_cast<int>(SArray<kivFloorInfo>::Add(kivFloorInfo(std::move(name), kind, linkedFloorID)));
}

bool SFloorInfo::Move(int from, int to) {
    const int count = static_cast<int>(GetSize());
    if (from < 0 || from >= count || to < 0 || to > count || to == from || to == from + 1) return false;
    const kivFloorInfo entry = (*this)[from];
    RemoveAt(from);
    InsertAt(to > from ? to - 1 : to, entry);
    return true;
}

bool SFloorInfo::FindFloor(DWORD linkedFloorID, int& index) const {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if ((*this)[i].m_dwFloorID == linkedFloorID) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

bool SFloorInfo::FindFloor(const char16_t* name, int& index) const {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if ((*this)[i].m_strName == name) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

double SFloorInfo::Sum(int kind, double kivFloorInfo::*quantity) const {
    double sum = 0;
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        if (static_cast<DWORD>(kind) == kAllKinds || (*this)[i].m_nKind == kind) sum += (*this)[i].*quantity;
    return sum;
}

double SFloorInfo::GetCastSpace(int kind) const { return Sum(kind, &kivFloorInfo::m_dCastSpace); }
double SFloorInfo::GetConcreteVolume(int kind) const { return Sum(kind, &kivFloorInfo::m_dConcreteVolume); }
double SFloorInfo::GetReinforcedWeight(int kind) const { return Sum(kind, &kivFloorInfo::m_dReinforcedWeight); }

bool SFloorInfo::ReleaseRelation() {
    bool linked = false;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if ((*this)[i].m_dwFloorID != 0x7FFFFFFF) linked = true;
        (*this)[i].m_dwFloorID = 0x7FFFFFFF;
    }
    return linked;
}

CStringW SFloorInfo::GetTypeText(int kind, bool brief) {
    static const char16_t* const kLong[] = {u"一般階", u"準一般階", u"積上階", u"準積上階"};
    static const char16_t* const kShort[] = {u"一般", u"準般", u"積上", u"準積"};
    if (kind < 0 || kind > 3) return CStringW();
    return brief ? kShort[kind] : kLong[kind];
}
