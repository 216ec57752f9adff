#include "material/lists/entity.h"

#include "material/lists/list.h"

IMPLEMENT_DYNAMIC(SEntityList, CObject)

namespace {
constexpr double kFirstLimit = 100.0;  // a first range inserted before a single one
constexpr double kLimitStep = 100.0;   // a range inserted before the last one
}  // namespace

// ---- Estimate and Range -------------------------------------------------------------

void SEntityList::Estimate::Serialize(CArchive& ar, int /*version*/) {
    if (ar.IsStoring()) {
        kivlists::StoreText(ar, m_strName);
        ar << m_bEstimate;
    } else {
        kivlists::LoadText(ar, m_strName);
        ar >> m_bEstimate;
    }
}

void SEntityList::Range::Serialize(CArchive& ar, int /*version*/) {
    if (ar.IsStoring()) {
        kivlists::StoreText(ar, m_strName);
        ar << m_dUpperLimit << m_bEstimate;
    } else {
        kivlists::LoadText(ar, m_strName);
        ar >> m_dUpperLimit >> m_bEstimate;
    }
}

// ---- EstimateList -------------------------------------------------------------------

void SEntityList::EstimateList::SetName(DWORD id, const CStringW& name) {
    if (CPair* p = PLookup(id))
        p->value.m_strName = name;
    else
        SetAt(id, Estimate(name, false));
}

bool SEntityList::EstimateList::IsEstimated(DWORD id) const {
    const CPair* p = PLookup(id);
    return p && p->value.m_bEstimate;
}

CStringW SEntityList::EstimateList::GetName(DWORD id) const {
    const CPair* p = PLookup(id);
    return p ? p->value.m_strName : CStringW();
}

int SEntityList::EstimateList::GetListIDs(SArray<DWORD>& ids, bool onlyCounted) const {
    ids.SetSize(GetCount());
    int n = 0;
    for (const CPair* p = PGetFirstAssoc(); p; p = PGetNextAssoc(p))
        if (!onlyCounted || p->value.m_bEstimate) ids[n++] = p->key;
    ids.SetSize(n);
    return n;
}

void SEntityList::EstimateList::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (CPair* p = PGetFirstAssoc(); p; p = PGetNextAssoc(p)) {
            ar << p->key;
            p->value.Serialize(ar, version);
        }
        return;
    }
    // An entry holds at least its ID, a name length and the flag.
    const int n = kivlists::LoadCount(ar, 4 + 1 + 1);
    for (int i = 0; i < n; ++i) {
        DWORD id = 0;
        Estimate e;
        ar >> id;
        e.Serialize(ar, version);
        SetAt(id, e);
    }
}

// ---- RangeList ----------------------------------------------------------------------

bool SEntityList::RangeList::EstimateRange(int index, bool counted) {
    if (index < 0 || index >= Count()) return false;
    ElementAt(index).m_bEstimate = counted;
    return true;
}

int SEntityList::RangeList::GetRange(double size) const {
    const int c = Count();
    for (int i = 0; i < c - 1; ++i)
        if (GetAt(i).m_dUpperLimit >= size) return i;
    return c - 1;
}

bool SEntityList::RangeList::InsertRange(int index, const CStringW& name) {
    const CStringW trimmed = kivlists::KeptName(name);
    const int c = Count();
    if (trimmed.IsEmpty() || index < 0 || index >= c) return false;
    double limit = 0.0;
    if (index == 0)
        limit = c >= 2 ? GetAt(0).m_dUpperLimit / 2.0 : kFirstLimit;
    else if (index < c - 1)
        limit = (GetAt(index - 1).m_dUpperLimit + GetAt(index).m_dUpperLimit) / 2.0;
    else
        limit = GetAt(c - 2).m_dUpperLimit + kLimitStep;
    InsertAt(index, Range(trimmed, limit, true));
    return true;
}

bool SEntityList::RangeList::RemoveRange(int index) {
    if (index < 0 || index >= Count() - 1) return false;
    RemoveAt(index);
    return true;
}

bool SEntityList::RangeList::SetRangeName(int index, const CStringW& name) {
    const CStringW trimmed = kivlists::KeptName(name);
    if (trimmed.IsEmpty() || index < 0 || index >= Count()) return false;
    ElementAt(index).m_strName = trimmed;
    return true;
}

bool SEntityList::RangeList::SetRangeUpperLimit(int index, double limit) {
    const int c = Count();
    if (limit < 0.0 || index < 0 || index >= c - 1) return false;
    if (index > 0 && GetAt(index - 1).m_dUpperLimit >= limit) return false;
    if (index < c - 2 && limit >= GetAt(index + 1).m_dUpperLimit) return false;
    ElementAt(index).m_dUpperLimit = limit;
    return true;
}

int SEntityList::RangeList::GetListIDs(SArray<DWORD>& ids, bool onlyCounted) const {
    ids.RemoveAll();
    for (int i = 0; i < Count(); ++i)
        if (!onlyCounted || GetAt(i).m_bEstimate) ids.Add(static_cast<DWORD>(i));
    return static_cast<int>(ids.GetSize());
}

void SEntityList::RangeList::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(Count()));
        for (int i = 0; i < Count(); ++i) ElementAt(i).Serialize(ar, version);
        return;
    }
    // A range holds at least a name length, the limit and the flag.
    const int n = kivlists::LoadCount(ar, 1 + 8 + 1);
    SetSize(n);
    for (int i = 0; i < n; ++i) ElementAt(i).Serialize(ar, version);
}

// ---- SEntityList --------------------------------------------------------------------

SEntityList::SEntityList(const SEntityList& o) : CObject() { *this = o; }

SEntityList& SEntityList::operator=(const SEntityList& o) {
    if (this == &o) return *this;
    for (int k = 0; k < kKinds; ++k) m_Maps[k] = o.m_Maps[k];
    for (int k = 0; k < kRangeKinds; ++k) m_Ranges[k] = o.m_Ranges[k];
    return *this;
}

void SEntityList::Initialize() {
    for (EstimateList& m : m_Maps) m.RemoveAll();
    for (RangeList& r : m_Ranges) r.RemoveAll();
}

void SEntityList::SetDefaultSettings() {
    Initialize();
    m_Ranges[kHandrail].Add(Range(u"手摺", 0.0, false));
    m_Ranges[kStep].Add(Range(u"段差", 0.0, false));
    m_Ranges[kDrain].Add(Range(u"ミゾ", 0.0, false));
}

int SEntityList::BitOf(Kind kind) {
    // The two column maps share one bit.
    static const int kBits[kKinds] = {0, 1, 2, 2, 3, 4, 5, 6, 7, 8};
    return kBits[kind];
}

bool SEntityList::Accepts(Kind kind, DWORD id) const {
    const SList& l = *m_pList;
    switch (kind) {
        case kDetachedFoundation:
        case kClothedFoundation: {
            const kivFoundationList* row = l.m_Foundation.GetData(id);
            return row && row->GetCategory() == (kind == kDetachedFoundation ? 0 : 1);
        }
        case kColumnPiece:
        case kColumnLength:
            return !l.m_Column.IsListEmpty(id);
        case kGirder:
            return !l.m_Girder.IsListEmpty(id);
        case kWall:
            return !l.m_Wall.IsListEmpty(id);
        case kType2Others:
        case kType3Others: {
            const kivOthersList* row = l.m_Others.GetData(id);
            return row && row->IsKindOf(kind == kType2Others ? RUNTIME_CLASS(kivOthersList2)
                                                             : RUNTIME_CLASS(kivOthersList3));
        }
        case kOpening:
            return !l.m_Opening.IsListEmpty(id);
        case kGirderPC:
            return !l.m_GirderPC.IsListEmpty(id);
        default:
            return false;
    }
}

bool SEntityList::EstimateEntry(Kind kind, DWORD id, bool counted) {
    if (kind < 0 || kind >= kKinds || !m_pList || !Accepts(kind, id)) return false;
    if (auto* p = m_Maps[kind].PLookup(id))
        p->value.m_bEstimate = counted;
    else
        m_Maps[kind].SetAt(id, Estimate(CStringW(), counted));
    m_dwUpdate |= 1u << BitOf(kind);
    return true;
}

namespace {
// Rows marked deleted are skipped when skipDeleted is set: while the
// schedules are being purged they would otherwise come back as stale entries.
template <class L>
void NameRows(const L& list, const SArray<DWORD>& ids, SEntityList::EstimateList& map, bool skipDeleted) {
    for (int i = 0; i < static_cast<int>(ids.GetSize()); ++i)
        if (!skipDeleted || !list.IsDelete(ids[i])) map.SetName(ids[i], list.GetName(ids[i]));
}
template <class L>
void NameAll(const L& list, SEntityList::EstimateList& map, bool skipDeleted) {
    SArray<DWORD> ids;
    list.GetListIDs(ids);
    NameRows(list, ids, map, skipDeleted);
}
template <class L>
void DropRows(const L& list, SEntityList::EstimateList& a, SEntityList::EstimateList* b = nullptr) {
    SArray<DWORD> ids;
    list.GetListIDs(ids);
    for (int i = 0; i < static_cast<int>(ids.GetSize()); ++i)
        if (list.IsDelete(ids[i])) {
            a.RemoveKey(ids[i]);
            if (b) b->RemoveKey(ids[i]);
        }
}
}  // namespace

void SEntityList::FillNames(Group group, bool skipDeleted) {
    const SList& l = *m_pList;
    SArray<DWORD> ids;
    switch (group) {
        case kFoundations:
            l.m_Foundation.GetListIDs(ids, 0);
            NameRows(l.m_Foundation, ids, m_Maps[kDetachedFoundation], skipDeleted);
            l.m_Foundation.GetListIDs(ids, 1);
            NameRows(l.m_Foundation, ids, m_Maps[kClothedFoundation], skipDeleted);
            break;
        case kColumns:
            NameAll(l.m_Column, m_Maps[kColumnPiece], skipDeleted);
            NameAll(l.m_Column, m_Maps[kColumnLength], skipDeleted);
            break;
        case kGirders: NameAll(l.m_Girder, m_Maps[kGirder], skipDeleted); break;
        case kWalls: NameAll(l.m_Wall, m_Maps[kWall], skipDeleted); break;
        case kOthers:
            l.m_Others.GetListIDs(ids, 0x100);
            NameRows(l.m_Others, ids, m_Maps[kType2Others], skipDeleted);
            l.m_Others.GetListIDs(ids, 0x200);
            NameRows(l.m_Others, ids, m_Maps[kType3Others], skipDeleted);
            break;
        case kOpenings: NameAll(l.m_Opening, m_Maps[kOpening], skipDeleted); break;
        case kGirdersPC: NameAll(l.m_GirderPC, m_Maps[kGirderPC], skipDeleted); break;
        default: break;
    }
}

bool SEntityList::GroupUpdated(Group group) const {
    const SList& l = *m_pList;
    switch (group) {
        case kFoundations: return l.m_Foundation.IsUpdate();
        case kColumns: return l.m_Column.IsUpdate();
        case kGirders: return l.m_Girder.IsUpdate();
        case kWalls: return l.m_Wall.IsUpdate();
        case kOthers: return l.m_Others.IsUpdate();
        case kOpenings: return l.m_Opening.IsUpdate();
        case kGirdersPC: return l.m_GirderPC.IsUpdate();
        default: return false;
    }
}

void SEntityList::DropDeleted(Group group) {
    const SList& l = *m_pList;
    switch (group) {
        case kFoundations: DropRows(l.m_Foundation, m_Maps[kDetachedFoundation], &m_Maps[kClothedFoundation]); break;
        case kColumns: DropRows(l.m_Column, m_Maps[kColumnPiece], &m_Maps[kColumnLength]); break;
        case kGirders: DropRows(l.m_Girder, m_Maps[kGirder]); break;
        case kWalls: DropRows(l.m_Wall, m_Maps[kWall]); break;
        case kOthers: DropRows(l.m_Others, m_Maps[kType2Others], &m_Maps[kType3Others]); break;
        case kOpenings: DropRows(l.m_Opening, m_Maps[kOpening]); break;
        case kGirdersPC: DropRows(l.m_GirderPC, m_Maps[kGirderPC]); break;
        default: break;
    }
}

void SEntityList::InitialUpdate() {
    if (!m_pList) return;
    for (int g = 0; g < kGroups; ++g) FillNames(static_cast<Group>(g), false);
}

void SEntityList::Remove() {
    if (!m_pList) return;
    for (int g = 0; g < kGroups; ++g) DropDeleted(static_cast<Group>(g));
    for (int g = 0; g < kGroups; ++g)
        if (GroupUpdated(static_cast<Group>(g))) FillNames(static_cast<Group>(g), true);
}

void SEntityList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << DWORD(kVersion);
        for (EstimateList& m : m_Maps) m.Serialize(ar, kVersion);
        for (RangeList& r : m_Ranges) r.Serialize(ar, kVersion);
        return;
    }
    DWORD version = 0;
    ar >> version;
    const int v = static_cast<int>(version > kVersion ? kVersion : version);
    for (int k = 0; k < kKinds; ++k)
        if (k != kColumnPiece || v >= 11) m_Maps[k].Serialize(ar, v);
    for (RangeList& r : m_Ranges) r.Serialize(ar, v);
    if (v < 11) InitialUpdate();
}
