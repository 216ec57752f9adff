#include "material/lists/span.h"

IMPLEMENT_DYNAMIC(SSpanList, CObject)

void SSpanList::List::Serialize(CArchive& ar, int /*version*/) {
    kivlists::SerializeRow(ar, m_dwID, m_strName, m_dwFlag);
    if (ar.IsLoading()) m_dwUpdate = 0;
}

void SSpanList::Initialize() {
    m_Lists.RemoveAll();
    m_dwNextID = 0;
}

void SSpanList::SetDefaultSettings() {
    Initialize();
    List none;
    none.m_dwFlag = List::kEstimation | List::kObject;
    m_Lists.Add(none);
    m_dwNextID = 1;
}

bool SSpanList::Find(int& index, DWORD id) const { return m_Lists.FindID(index, id); }
bool SSpanList::FindName(int& index, const CStringW& name) const { return m_Lists.FindName(index, name); }
DWORD SSpanList::Find(const CStringW& name) const { return m_Lists.LookUp(name, true); }
CStringW SSpanList::GetName(DWORD id) const { return m_Lists.NameOf(id); }
int SSpanList::GetListIDs(SArray<DWORD>& ids) const { return m_Lists.GetIDs(ids); }
bool SSpanList::IsListEmpty(DWORD id) const { return !m_Lists.Has(id); }

DWORD SSpanList::AddSpan(const CStringW& name) {
    const CStringW n = kivlists::KeptName(name);
    int i = 0;
    if (n.IsEmpty() || FindName(i, n)) return kNoListID;
    List row;
    row.m_dwID = m_dwNextID;
    row.m_strName = n;
    row.m_dwFlag = List::kEstimation | List::kObject;
    m_Lists.Add(row);
    m_Lists.Last().Update();  // a copied row starts unmarked
    return m_dwNextID++;
}

bool SSpanList::CopyTo(DWORD sourceID, DWORD beforeID) {
    int s = 0, at = GetSize();
    if (!Find(s, sourceID)) return false;
    if (beforeID != kNoListID && (!Find(at, beforeID) || at == 0)) return false;
    List row;
    row.m_dwID = m_dwNextID++;
    row.m_dwFlag = m_Lists[s].m_dwFlag;
    int i = 0;
    for (int n = 1;; ++n) {
        row.m_strName.Format(u"%s(%d)", m_Lists[s].m_strName.GetString(), n);
        if (!FindName(i, row.m_strName)) break;
    }
    m_Lists.InsertAt(at, row);
    m_Lists[at].Update();
    return true;
}

bool SSpanList::MoveTo(DWORD id, DWORD beforeID) {
    int k = 0, at = GetSize();
    if (!Find(k, id) || k == 0) return false;
    if (beforeID != kNoListID && (!Find(at, beforeID) || at == 0)) return false;
    if (at != k && at != k + 1) m_Lists.MoveTo(k, at, 1);
    int moved = 0;
    Find(moved, id);
    m_Lists[moved].Update();
    return true;
}

bool SSpanList::RemoveSpan(DWORD id) {
    int k = 0;
    if (!Find(k, id) || k == 0) return false;
    m_Lists.RemoveAt(k);
    m_Lists[0].Update();
    return true;
}

bool SSpanList::SetName(DWORD id, const CStringW& name) {
    const CStringW n = kivlists::KeptName(name);
    if (n.IsEmpty() && id != 0) return false;
    int k = 0, other = 0;
    if (!Find(k, id)) return false;
    if (FindName(other, n)) return other == k;
    m_Lists[k].m_strName = n;
    m_Lists[k].Update();
    return true;
}

bool SSpanList::ValidateEstimation(DWORD id, bool on) {
    int k = 0;
    if (!Find(k, id)) return false;
    m_Lists[k].ValidateEstimation(on);
    m_Lists[k].Update();
    return true;
}

bool SSpanList::ValidateObject(DWORD id, bool on) {
    int k = 0;
    if (!Find(k, id)) return false;
    m_Lists[k].ValidateObject(on);
    m_Lists[k].Update();
    return true;
}

bool SSpanList::IsEstimationValid(DWORD id) const {
    int k = 0;
    return Find(k, id) && m_Lists[k].IsEstimationValid();
}

bool SSpanList::IsObjectValid(DWORD id) const {
    int k = 0;
    return Find(k, id) && m_Lists[k].IsObjectValid();
}

bool SSpanList::IsUpdated(DWORD id) const {
    int k = 0;
    return Find(k, id) && m_Lists[k].IsUpdated();
}

bool SSpanList::IsUpdated() const {
    for (int i = 0; i < GetSize(); ++i)
        if (m_Lists[i].IsUpdated()) return true;
    return false;
}

void SSpanList::ReleaseUpdate() {
    for (int i = 0; i < GetSize(); ++i) m_Lists[i].ReleaseUpdate();
}

void SSpanList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << DWORD(11) << m_dwNextID;
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (int i = 0; i < GetSize(); ++i) m_Lists[i].Serialize(ar, 11);
        return;
    }
    m_Lists.RemoveAll();
    DWORD version = 0;
    ar >> version;
    if (version >= 11) {
        ar >> m_dwNextID;
        const int n = kivlists::LoadCount(ar, 9);
        m_Lists.SetSize(n);
        for (int i = 0; i < n; ++i) m_Lists[i].Serialize(ar, static_cast<int>(version));
    } else {
        const int n = kivlists::LoadPlainCount(ar, 1);
        m_Lists.SetSize(n);
        for (int i = 0; i < n; ++i) {
            List& row = m_Lists[i];
            row.m_dwID = static_cast<DWORD>(i);
            kivlists::LoadText(ar, row.m_strName);
            row.m_dwFlag = List::kEstimation | List::kObject;
            row.m_dwUpdate = 0;
        }
        m_dwNextID = static_cast<DWORD>(n);
    }
}
