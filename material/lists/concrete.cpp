#include "material/lists/concrete.h"

#include "material/lists/list.h"
#include "object/partstable.h"

IMPLEMENT_DYNAMIC(SConcreteList, CObject)
IMPLEMENT_DYNAMIC(SConcreteSharedList, CObject)

// ---- SConcreteList ------------------------------------------------------------------

void SConcreteList::Item::Serialize(CArchive& ar, int /*version*/) {
    kivlists::SerializeRow(ar, m_dwID, m_strName, m_dwFlag);
}

bool SConcreteList::Find(int& index, DWORD id) const { return m_Items.FindID(index, id); }
bool SConcreteList::FindName(int& index, const CStringW& name) const { return m_Items.FindName(index, name); }
DWORD SConcreteList::Find(const CStringW& name) const { return m_Items.LookUp(name, true); }
CStringW SConcreteList::GetName(DWORD id) const { return m_Items.NameOf(id); }
int SConcreteList::GetListIDs(SArray<DWORD>& ids) const { return m_Items.GetIDs(ids); }
bool SConcreteList::IsListEmpty(DWORD id) const { return !m_Items.Has(id); }

DWORD SConcreteList::AddList(const CStringW& name, bool bracket, bool exclude) {
    const CStringW n = kivlists::KeptName(name);
    int i = 0;
    if (n.IsEmpty() || FindName(i, n)) return kNoListID;
    Item row;
    row.m_dwID = m_dwNextID;
    row.m_strName = n;
    row.ValidateBracket(bracket);
    row.ValidateExclude(exclude);
    m_Items.Add(row);
    return m_dwNextID++;
}

bool SConcreteList::RemoveList(DWORD id) {
    if (m_pList && m_pList->m_ConcreteShared.IsUsedID(id)) return false;
    int i = 0;
    if (!Find(i, id)) return false;
    m_Items.RemoveAt(i);
    return true;
}

bool SConcreteList::SetName(DWORD id, const CStringW& name) {
    const CStringW n = kivlists::KeptName(name);
    if (n.IsEmpty()) return false;
    int k = 0, other = 0;
    if (FindName(other, n)) return m_Items[other].m_dwID == id;
    if (!Find(k, id)) return false;
    m_Items[k].m_strName = n;
    return true;
}

bool SConcreteList::ValidateBracket(DWORD id, bool on) {
    int k = 0;
    if (!Find(k, id)) return false;
    m_Items[k].ValidateBracket(on);
    return true;
}

bool SConcreteList::ValidateExclude(DWORD id, bool on) {
    int k = 0;
    if (!Find(k, id)) return false;
    m_Items[k].ValidateExclude(on);
    return true;
}

bool SConcreteList::IsBracket(DWORD id) const {
    int k = 0;
    return Find(k, id) && m_Items[k].IsBracket();
}

bool SConcreteList::IsExclude(DWORD id) const {
    int k = 0;
    return Find(k, id) && m_Items[k].IsExclude();
}

void SConcreteList::Initialize() {
    m_Items.RemoveAll();
    m_dwNextID = 0;
}

void SConcreteList::SetDefaultSettings() {
    Initialize();
    AddList(u"FC21N 15cm", false, false);
}

void SConcreteList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << DWORD(11);
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (int i = 0; i < GetSize(); ++i) m_Items[i].Serialize(ar, 11);
        ar << m_dwNextID;
        return;
    }
    m_Items.RemoveAll();
    DWORD version = 0;
    ar >> version;
    if (version >= 11) {
        const int n = kivlists::LoadCount(ar, 9);
        m_Items.SetSize(n);
        for (int i = 0; i < n; ++i) m_Items[i].Serialize(ar, static_cast<int>(version));
        ar >> m_dwNextID;
        return;
    }
    // Older kinds: a name and a thickness byte, the row ID being the position.
    const int n = kivlists::LoadPlainCount(ar, 2);
    for (int i = 0; i < n; ++i) {
        CStringW name;
        BYTE thickness = 0;
        kivlists::LoadText(ar, name);
        ar >> thickness;
        if (name.IsEmpty()) continue;
        if (thickness != 0) name.AppendFormat(u"[%dcm]", int(thickness));
        Item row;
        row.m_dwID = static_cast<DWORD>(i);
        row.m_strName = name;
        m_Items.Add(row);
    }
    m_dwNextID = static_cast<DWORD>(n);
}

// ---- SConcreteSharedList ------------------------------------------------------------

SConcreteSharedList::SConcreteSharedList() { SetSize(0, kCodes); }

SConcreteSharedList::SConcreteSharedList(const SConcreteSharedList& o)
    : SArray2<DWORD>(o), m_FloorIDs(o.m_FloorIDs), m_dwFlag(o.m_dwFlag), m_pList(o.m_pList) {}

SConcreteSharedList& SConcreteSharedList::operator=(const SConcreteSharedList& o) {
    if (this == &o) return *this;
    SArray2<DWORD>::operator=(o);
    m_FloorIDs = o.m_FloorIDs;
    return *this;
}

DWORD SConcreteSharedList::GetConcreteID(DWORD floorID, int code) const {
    const int c = Column(floorID);
    if (c == morv::kNotFound || code < 0 || code >= kCodes) return kNoListID;
    return GetData(c, code);
}

bool SConcreteSharedList::SetConcreteID(DWORD floorID, int code, DWORD concreteID) {
    if (code < 0 || code >= kCodes || !m_pList) return false;
    if (m_pList->m_Concrete.IsListEmpty(concreteID)) return false;
    const int c = Column(floorID);
    if (c == morv::kNotFound) return false;
    DWORD& cell = GetData(c, code);
    if (cell != concreteID) {
        cell = concreteID;
        m_dwFlag |= kUpdated;
    }
    return true;
}

bool SConcreteSharedList::IsUsedID(DWORD concreteID) const {
    for (int c = 0; c < GetColumnSize(); ++c)
        for (int r = 0; r < GetRowSize(); ++r)
            if (GetData(c, r) == concreteID) return true;
    return false;
}

bool SConcreteSharedList::AddFloor(DWORD floorID) {
    if (Column(floorID) != morv::kNotFound) return false;
    m_FloorIDs.Add(floorID);
    AddColumn(0);
    return true;
}

bool SConcreteSharedList::RemoveFloor(DWORD floorID) {
    const int c = Column(floorID);
    if (c == morv::kNotFound) return false;
    m_FloorIDs.RemoveAt(c);
    RemoveColumn(c);
    return true;
}

bool SConcreteSharedList::CopyTo(DWORD sourceID, DWORD targetID) {
    const int s = Column(sourceID), d = Column(targetID);
    if (s == morv::kNotFound || d == morv::kNotFound) return false;
    for (int r = 0; r < GetRowSize(); ++r) GetData(d, r) = GetData(s, r);
    return true;
}

void SConcreteSharedList::Initialize() {
    RemoveAll();
    SetSize(0, kCodes);
    m_FloorIDs.RemoveAll();
    m_dwFlag = 0;
}

void SConcreteSharedList::SetDefaultSettings() {
    if (!m_pList) return;
    m_pList->m_Floor.GetIDs(m_FloorIDs, 4);
    SArray<DWORD> kinds;
    const DWORD first = m_pList->m_Concrete.GetListIDs(kinds) > 0 ? kinds[0] : kNoListID;
    RemoveAll();
    SetSize(static_cast<int>(m_FloorIDs.GetSize()), kCodes);
    for (int c = 0; c < GetColumnSize(); ++c)
        for (int r = 0; r < kCodes; ++r) GetData(c, r) = first;
}

void SConcreteSharedList::Serialize(CArchive& ar, int form) {
    const int floors = static_cast<int>(m_FloorIDs.GetSize());
    if (form == 1) {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(floors));
            for (int c = 0; c < floors; ++c) ar << m_FloorIDs[c];
            for (int c = 0; c < floors; ++c)
                for (int r = 0; r < kCodes; ++r) ar << GetData(c, r);
            return;
        }
        const int n = kivlists::LoadCount(ar, 4 + 4 * kCodes);
        m_FloorIDs.SetSize(n);
        for (int c = 0; c < n; ++c) ar >> m_FloorIDs[c];
        RemoveAll();
        SetSize(n, kCodes);
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < kCodes; ++r) ar >> GetData(c, r);
        return;
    }
    if (form != 0) return;
    constexpr int kOldCodes = 100;
    if (ar.IsStoring()) {
        ar << DWORD(10) << DWORD(floors) << DWORD(kOldCodes);
        for (int c = 0; c < floors; ++c) ar << m_FloorIDs[c];
        for (int c = 0; c < floors; ++c)
            for (int j = 0; j < kOldCodes; ++j) ar << static_cast<BYTE>(GetData(c, SPartsList::From(j, 0)) & 0xFF);
        return;
    }
    DWORD version = 0, n = 0, codes = 0;
    ar >> version >> n >> codes;
    kivlists::CheckCount(ar, n, 4);
    kivlists::CheckCount(ar, static_cast<ULONGLONG>(n) * codes, 1);
    m_FloorIDs.SetSize(n);
    for (DWORD c = 0; c < n; ++c) ar >> m_FloorIDs[c];
    RemoveAll();
    SetSize(static_cast<int>(n), kCodes);
    for (int c = 0; c < static_cast<int>(n); ++c) {
        for (int r = 0; r < kCodes; ++r) GetData(c, r) = 0;
        for (DWORD j = 0; j < codes; ++j) {
            BYTE b = 0;
            ar >> b;
            // Codes past the table (more than 115 old codes) are read and dropped.
            const int code = SPartsList::From(static_cast<int>(j), 0);
            if (code < kCodes) GetData(c, code) = b;
        }
    }
}

// ---- SConstructionList -------------------------------------------------------------------

SConstructionList::SConstructionList() {
    static const char16_t* const kNames[kCount] = {
        u"既製コンクリート工事", u"防水工事", u"石工事", u"組積工事", u"木工事", u"金属工事",
        u"屋根工事", u"左官工事", u"木製建具工事", u"金属建具工事", u"ガラス工事", u"塗装工事",
        u"内･外装工事", u"仕上げユニット工事", u"サイン工事", u"植栽工事", u"舗装工事", u"雑工事"};
    for (int i = 0; i < kCount; ++i) m_Names[i] = kNames[i];
}
