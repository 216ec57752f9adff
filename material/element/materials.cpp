#include "material/element/materials.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "material/lists/list.h"
#include "material/view/view.h"
#include "platform/core/exceptions.h"

IMPLEMENT_SERIAL(SMaterials, CObject, VERSIONABLE_SCHEMA | 10)

bool SMaterials::s_bScanLookups = false;

namespace {
constexpr int kCodes = 30;   // base parts codes 0..29
constexpr int kTypes = 8;    // factory types 0..7; slot kTypes is "any type"

struct FactoryTable {
    const CRuntimeClass* made[kCodes][kTypes + 1] = {};
    const CRuntimeClass* family[kCodes] = {};
    FactoryTable() { family[SMaterials::kAnyKind] = RUNTIME_CLASS(SMaterial); }
};

FactoryTable& Table() {
    static FactoryTable table;
    return table;
}
}  // namespace

void SMaterials::RegisterMadeClass(int baseParts, int type, const CRuntimeClass* made) {
    // Code 29 selects every element but makes none.
    if (baseParts < 1 || baseParts >= kAnyKind || type < -1 || type >= kTypes) return;
    Table().made[baseParts][type < 0 ? kTypes : type] = made;
}

void SMaterials::RegisterFamily(int baseParts, const CRuntimeClass* family) {
    if (baseParts < 1 || baseParts >= kAnyKind) return;
    Table().family[baseParts] = family;
}

const CRuntimeClass* SMaterials::GetMadeClass(int baseParts, int type) {
    if (baseParts < 1 || baseParts >= kAnyKind) return nullptr;
    const auto& row = Table().made[baseParts];
    if (row[kTypes]) return row[kTypes];
    if (type < 0 || type >= kTypes) return nullptr;
    return row[type];
}

const CRuntimeClass* SMaterials::GetMaterialClass(int baseParts) {
    if (baseParts < 1 || baseParts >= kCodes) return nullptr;
    return Table().family[baseParts];
}

// ---- life cycle ----

SMaterials::SMaterials() {
    std::fill(std::begin(m_dwDefaultListIDs), std::end(m_dwDefaultListIDs), kNone);
}

// ---- holders ----

SMaterialsHolder::~SMaterialsHolder() { HoldFor(nullptr); }

void SMaterialsHolder::HoldFor(SMaterials* ms) {
    if (ms == m_pHeldFor) return;
    if (m_pHeldFor) {
        std::vector<SMaterialsHolder*>& hs = m_pHeldFor->m_Holders;
        hs.erase(std::remove(hs.begin(), hs.end(), this), hs.end());
    }
    m_pHeldFor = ms;
    if (ms) ms->m_Holders.push_back(this);
}

bool SMaterialsHolder::CancelDeleteList(SMaterials&) { return false; }

void SMaterialsHolder::Refreshing(SMaterials&) {}

void SMaterialsHolder::Refreshed(SMaterials&) {}

void SMaterialsHolder::Changing(SMaterials&, const SMaterial&, const SMaterial&) {}

void SMaterials::TellChanging(const SMaterial& m, const SMaterial& by) {
    const unsigned long long key = (static_cast<unsigned long long>(m.GetMaterialID()) << 32) | by.GetMaterialID();
    if (!m_Told.insert(key).second) return;
    const std::vector<SMaterialsHolder*> holders(m_Holders);
    for (SMaterialsHolder* h : holders)
        if (std::find(m_Holders.begin(), m_Holders.end(), h) != m_Holders.end()) h->Changing(*this, m, by);
}

void SMaterials::EndWatch() {
    m_bWatched = false;
    m_Told.clear();
}

bool SMaterialsHolder::CancelDeleteList(const SPArray<SMaterial>& copies, const SMaterials& ms) {
    bool any = false;
    for (INT_PTR i = 0; i < copies.GetSize(); ++i)
        if (SMaterial* c = copies.GetAt(i); c && c->Materials() == &ms && c->CancelDeleteList()) any = true;
    return any;
}

void SMaterials::TellHolders(void (SMaterialsHolder::*tell)(SMaterials&)) {
    // A holder may leave while it is told.
    const std::vector<SMaterialsHolder*> holders(m_Holders);
    for (SMaterialsHolder* h : holders)
        if (std::find(m_Holders.begin(), m_Holders.end(), h) != m_Holders.end()) (h->*tell)(*this);
}

SMaterials::~SMaterials() {
    for (SMaterialsHolder* h : m_Holders) h->m_pHeldFor = nullptr;
    for (INT_PTR i = m_Materials.GetSize() - 1; i >= 0; --i) delete m_Materials[i];
    delete m_pPrototype;
    ClearExtendOthers();
}

void SMaterials::ClearExtendOthers() {
    for (INT_PTR i = 0; i < m_ExtendOthers.GetSize(); ++i) delete m_ExtendOthers[i];
    m_ExtendOthers.RemoveAll();
}

DWORD FirstFloorOf(const SList* list) {
    if (!list) return SMaterials::kNone;
    SArray<DWORD> ids;
    list->m_Floor.GetIDs(ids, 4);
    return ids.GetSize() > 0 ? ids[0] : SMaterials::kNone;
}

void SMaterials::Setup(SList* list) {
    m_pList = list;
    const UpdatePass pass(*this);
    for (int i = 0; i < GetSize(); ++i)
        if (m_Materials[i]) m_Materials[i]->PostUpdate();
    m_dwFloorID = FirstFloorOf(list);
}

// ---- factory ----

SMaterial* SMaterials::MakeMaterial(int baseParts, int type, DWORD floorID, DWORD listID) {
    const CRuntimeClass* cls = GetMadeClass(baseParts, type);
    if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(SMaterial))) return nullptr;
    auto* m = static_cast<SMaterial*>(cls->CreateObject());
    if (!m) return nullptr;
    m->m_pMaterials = this;
    if (floorID != kNone) {
        if (!m->SetFloorID(floorID) || (listID != kNone && !m->SetListID(listID))) {
            delete m;
            return nullptr;
        }
    }
    return m;
}

SMaterial* SMaterials::MakeDefaultMaterial() {
    return MakeMaterial(m_nDefaultBaseParts, m_nDefaultType, m_dwFloorID, GetListID());
}

namespace {
DWORD AddNew(SMaterials& ms, SMaterial* m, DWORD floorID, DWORD listID, const SRadian& angle) {
    if (!m) return SMaterials::kNone;
    if (!m->SetFloorID(floorID) || !m->SetListID(listID)) {
        delete m;
        return SMaterials::kNone;
    }
    m->m_Angle = angle;
    try {
        return ms.Add(m);
    } catch (CMemoryException& e) {
        e.ReportError();
        delete m;
        return SMaterials::kNone;
    }
}
}  // namespace

DWORD SMaterials::New(const SRadian& angle) {
    SMaterial* m = MakeMaterial(m_nDefaultBaseParts, m_nDefaultType, kNone, kNone);
    return AddNew(*this, m, m_dwFloorID, GetListID(), angle);
}

DWORD SMaterials::NewDrain(const SRadian& angle) {
    SMaterial* m = MakeMaterial(20, static_cast<int>(kNone), kNone, kNone);
    return AddNew(*this, m, m_dwFloorID, m_dwDefaultListIDs[20], angle);
}

// ---- lookups ----

namespace {
// Appends to a growing element array, which from 1,024 elements on grows by
// half its size at a time (the array's own step is an eighth of its size),
// so that adding one by one copies each element a bounded number of times.
void AppendGrowing(SPArray<SMaterial>& ms, SMaterial* m) {
    const INT_PTR n = ms.GetSize();
    if (n >= 1024) ms.SetSize(n, n / 2);
    ms.Add(m);
}

// The last element of the ID in the array, found by looking at every one.
int ScanFromBack(const SPArray<SMaterial>& ms, DWORD id) {
    for (INT_PTR i = ms.GetSize() - 1; i >= 0; --i)
        if (ms[i] && ms[i]->m_dwMaterialID == id) return static_cast<int>(i);
    return static_cast<int>(SMaterials::kNone);
}
}  // namespace

SMaterial* SMaterials::Lookup(DWORD id) const {
    if (!s_bScanLookups) {
        const auto it = m_IDIndex.find(id);
        if (it != m_IDIndex.end() && it->second->m_dwMaterialID == id) return it->second;
    }
    // Not indexed (or its ID changed since): look at every element.
    const int i = ScanFromBack(m_Materials, id);
    return i == static_cast<int>(kNone) ? nullptr : m_Materials.GetAt(i);
}

int SMaterials::Find(DWORD id) const {
    const SMaterial* m = Lookup(id);
    if (!m) return static_cast<int>(kNone);
    for (INT_PTR i = m_Materials.GetSize() - 1; i >= 0; --i)
        if (m_Materials.GetAt(i) == m) return static_cast<int>(i);
    return static_cast<int>(kNone);
}

SMaterial* SMaterials::operator[](DWORD id) { return Lookup(id); }

const SMaterial* SMaterials::operator[](DWORD id) const { return Lookup(id); }

void SMaterials::Reindex() {
    m_IDIndex.clear();
    m_IDIndex.reserve(static_cast<size_t>(m_Materials.GetSize()));
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i)
        if (SMaterial* m = m_Materials[i]) m_IDIndex[m->m_dwMaterialID] = m;
    ForgetPassIndexes();
}

void SMaterials::Indexed(SMaterial* m) {
    m_IDIndex[m->m_dwMaterialID] = m;
    ForgetPassIndexes();
}

void SMaterials::Unindexed(SMaterial* m) {
    ForgetPassIndexes();
    const auto it = m_IDIndex.find(m->m_dwMaterialID);
    if (it == m_IDIndex.end() || it->second != m) {
        // Its ID changed while it was held: the index may still name it.
        Reindex();
        return;
    }
    const int i = ScanFromBack(m_Materials, m->m_dwMaterialID);
    if (i == static_cast<int>(kNone))
        m_IDIndex.erase(it);
    else
        it->second = m_Materials[i];
}

bool SMaterials::GetPassChildren(DWORD parentID, const std::vector<SMaterial*>*& children) {
    if (m_nPassDepth == 0 || s_bScanLookups || parentID == kNone) return false;
    if (!m_bPassChildren) {
        m_PassChildren.clear();
        for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i) {
            SMaterial* m = m_Materials[i];
            if (m && m->m_dwParentID != kNone) m_PassChildren[m->m_dwParentID].push_back(m);
        }
        m_bPassChildren = true;
    }
    static const std::vector<SMaterial*> none;
    const auto it = m_PassChildren.find(parentID);
    children = it == m_PassChildren.end() ? &none : &it->second;
    return true;
}

SMaterials::UpdatePass::UpdatePass(SMaterials& ms) : m_Materials(ms) {
    if (m_Materials.m_nPassDepth++ == 0) m_Materials.ForgetPassIndexes();
}

SMaterials::UpdatePass::~UpdatePass() {
    if (--m_Materials.m_nPassDepth > 0) return;
    m_Materials.m_PassChildren.clear();
    m_Materials.m_PassKinds.clear();
    m_Materials.ForgetPassIndexes();
}

SPArray<SMaterial> SMaterials::operator[](const SArray<DWORD>& ids) {
    SPArray<SMaterial> out;
    GetMaterials(out, ids);
    return out;
}

void SMaterials::GetMaterials(SPArray<SMaterial>& out, const SArray<DWORD>& ids) {
    out.SetSize(ids.GetSize());
    const std::set<DWORD> wanted(ids.GetData(), ids.GetData() + ids.GetSize());
    INT_PTR n = 0;
    for (INT_PTR i = 0; i < m_Materials.GetSize() && n < out.GetSize(); ++i)
        if (m_Materials[i] && wanted.count(m_Materials[i]->m_dwMaterialID)) out[n++] = m_Materials[i];
}

const SMaterials::PassKind& SMaterials::GetPassKind(int baseParts, const CRuntimeClass* cls) const {
    if (!m_bPassKinds) {
        m_PassKinds.clear();
        m_bPassKinds = true;
    }
    const auto found = m_PassKinds.find(baseParts);
    if (found != m_PassKinds.end()) return found->second;
    PassKind& kind = m_PassKinds[baseParts];
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i) {
        SMaterial* m = m_Materials.GetAt(i);
        if (!m || !m->IsKindOf(cls)) continue;
        kind.all.push_back(m);
        if (m->m_dwFloorID != kNone) kind.byFloor[m->m_dwFloorID];
    }
    // Those on no floor belong to every floor's list, in container order.
    for (SMaterial* m : kind.all) {
        if (m->m_dwFloorID != kNone) {
            kind.byFloor[m->m_dwFloorID].push_back(m);
            continue;
        }
        kind.noFloor.push_back(m);
        for (auto& [floorID, list] : kind.byFloor) list.push_back(m);
    }
    return kind;
}

int SMaterials::GetMaterials(SPArray<SMaterial>& out, int baseParts, DWORD floorID) const {
    out.RemoveAll();
    const CRuntimeClass* cls = GetMaterialClass(baseParts);
    if (!cls) return 0;
    if (m_nPassDepth > 0 && !s_bScanLookups) {
        const PassKind& kind = GetPassKind(baseParts, cls);
        const std::vector<SMaterial*>* list = &kind.all;
        if (floorID != kNone) {
            const auto it = kind.byFloor.find(floorID);
            list = it == kind.byFloor.end() ? &kind.noFloor : &it->second;
        }
        out.SetSize(0, static_cast<INT_PTR>(list->size()));
        for (SMaterial* m : *list) out.Add(m);
        return static_cast<int>(out.GetSize());
    }
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i) {
        SMaterial* m = m_Materials.GetAt(i);
        if (!m || !m->IsKindOf(cls)) continue;
        if (floorID != kNone && m->m_dwFloorID != kNone && m->m_dwFloorID != floorID) continue;
        out.Add(m);
    }
    return static_cast<int>(out.GetSize());
}

int SMaterials::GetIDs(SArray<DWORD>& ids, int baseParts, DWORD floorID) const {
    SPArray<SMaterial> ms;
    GetMaterials(ms, baseParts, floorID);
    ids.SetSize(ms.GetSize());
    for (INT_PTR i = 0; i < ms.GetSize(); ++i) ids[i] = ms[i]->m_dwMaterialID;
    return static_cast<int>(ids.GetSize());
}

SArray<DWORD> SMaterials::GetIDs(int baseParts, DWORD floorID) const {
    SArray<DWORD> ids;
    GetIDs(ids, baseParts, floorID);
    return ids;
}

int SMaterials::GetChilds(SPArray<SMaterial>& out, DWORD parentID) const {
    out.RemoveAll();
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i) {
        SMaterial* m = m_Materials.GetAt(i);
        if (m && m->m_dwParentID == parentID) out.Add(m);
    }
    return static_cast<int>(out.GetSize());
}

int SMaterials::GetChildIDs(SArray<DWORD>& ids, DWORD parentID) const {
    SPArray<SMaterial> ms;
    GetChilds(ms, parentID);
    ids.SetSize(ms.GetSize());
    for (INT_PTR i = 0; i < ms.GetSize(); ++i) ids[i] = ms[i]->m_dwMaterialID;
    return static_cast<int>(ids.GetSize());
}

SArray<DWORD> SMaterials::GetChildIDs(DWORD parentID) const {
    SArray<DWORD> ids;
    GetChildIDs(ids, parentID);
    return ids;
}

DWORD SMaterials::GetFirstMaterialID(const SView& view, const CPoint& point, const CRuntimeClass* cls,
                                     DWORD floorID) const {
    if (floorID == kNone) return kNone;
    const auto* floor = GetFloorData(floorID);
    if (!floor) return kNone;
    for (SMaterial* m : *floor)
        if (m && (!cls || m->IsKindOf(cls)) && m->IsHit(view, point) != kNone) return m->m_dwMaterialID;
    return kNone;
}

const std::vector<SMaterial*>* SMaterials::GetFloorData(DWORD floorID) const {
    auto it = m_FloorMap.find(floorID);
    return it == m_FloorMap.end() ? nullptr : &it->second;
}

// ---- defaults ----

bool SMaterials::SetDefault(int baseParts, int type) {
    if (baseParts == m_nDefaultBaseParts && type == m_nDefaultType) return true;
    SMaterial* proto = nullptr;
    if (baseParts != kAnyKind) {
        proto = MakeMaterial(baseParts, type, m_dwFloorID, kNone);
        if (!proto) return false;
        // Codes outside the remembered range keep no list ID.
        if (baseParts >= 0 && baseParts < kKinds) {
            DWORD& remembered = m_dwDefaultListIDs[baseParts];
            const SArray<DWORD> ids = proto->GetListIDs();
            if (ids.Find(remembered) == static_cast<int>(kNone)) remembered = ids.GetSize() > 0 ? ids[0] : kNone;
            if (!proto->SetListID(remembered)) remembered = kNone;
        }
    }
    delete m_pPrototype;
    m_pPrototype = proto;
    m_nDefaultBaseParts = baseParts;
    m_nDefaultType = type;
    return true;
}

bool SMaterials::SetFloorID(DWORD id) {
    if (!m_pList || m_pList->m_Floor.IsEmpty(id)) return false;
    if (m_pPrototype) m_pPrototype->SetFloorID(id);
    m_dwFloorID = id;
    return true;
}

DWORD SMaterials::GetListID() const {
    if (m_nDefaultBaseParts < 0 || m_nDefaultBaseParts >= kKinds) return kNone;
    return m_dwDefaultListIDs[m_nDefaultBaseParts];
}

bool SMaterials::SetListID(DWORD id) {
    if (!m_pPrototype || !m_pPrototype->SetListID(id)) return false;
    if (m_nDefaultBaseParts >= 0 && m_nDefaultBaseParts < kKinds) m_dwDefaultListIDs[m_nDefaultBaseParts] = id;
    return true;
}

SArray<DWORD> SMaterials::GetListIDs() const { return m_pPrototype ? m_pPrototype->GetListIDs() : SArray<DWORD>(); }

CStringW SMaterials::GetListName(DWORD listID) const {
    return m_pPrototype ? m_pPrototype->GetListName(listID) : CStringW();
}

CStringW SMaterials::GetListSize(DWORD listID) const {
    return m_pPrototype ? m_pPrototype->GetListSize(listID) : CStringW();
}

// ---- adding and removing ----

void SMaterials::FileNewObjects(SMaterial* m) {
    for (int kind = 3; kind >= 0; --kind)
        if (m->IsMakeObject(kind))
            if (SObject* solid = m->GetObjectW(kind)) solid->m_elementID = m->m_dwMaterialID;
}

void SMaterials::AddToFloorMap(SMaterial* m) {
    auto& entry = m_FloorMap[m->m_dwFloorID];
    // The member set mirrors the floor lists; the scanning path asks the list.
    const bool fresh = InsertFloorMember(m->m_dwFloorID, m);
    if (s_bScanLookups ? std::find(entry.begin(), entry.end(), m) == entry.end() : fresh) entry.push_back(m);
}

namespace {
size_t FloorMemberSlot(DWORD floorID, const SMaterial* m, size_t mask) {
    uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(m)) ^ (static_cast<uint64_t>(floorID) << 40);
    h *= 0x9e3779b97f4a7c15ull;
    return static_cast<size_t>(h >> 32) & mask;
}
}  // namespace

bool SMaterials::InsertFloorMember(DWORD floorID, const SMaterial* m) {
    if ((m_nFloorMembers + 1) * 2 > m_FloorMembers.size()) {
        std::vector<FloorMember> old(std::max<size_t>(64, m_FloorMembers.size() * 2));
        old.swap(m_FloorMembers);
        m_nFloorMembers = 0;
        for (const FloorMember& k : old)
            if (k.m) InsertFloorMember(k.floorID, k.m);
    }
    const size_t mask = m_FloorMembers.size() - 1;
    size_t i = FloorMemberSlot(floorID, m, mask);
    for (; m_FloorMembers[i].m; i = (i + 1) & mask)
        if (m_FloorMembers[i].m == m && m_FloorMembers[i].floorID == floorID) return false;
    m_FloorMembers[i] = {floorID, m};
    ++m_nFloorMembers;
    return true;
}

void SMaterials::EraseFloorMember(DWORD floorID, const SMaterial* m) {
    if (m_FloorMembers.empty()) return;
    const size_t mask = m_FloorMembers.size() - 1;
    size_t i = FloorMemberSlot(floorID, m, mask);
    for (;; i = (i + 1) & mask) {
        if (!m_FloorMembers[i].m) return;
        if (m_FloorMembers[i].m == m && m_FloorMembers[i].floorID == floorID) break;
    }
    // Moves back the pairs after the gap that could not sit where they belong.
    for (size_t j = (i + 1) & mask; m_FloorMembers[j].m; j = (j + 1) & mask) {
        const size_t home = FloorMemberSlot(m_FloorMembers[j].floorID, m_FloorMembers[j].m, mask);
        // Whether home lies cyclically in (i, j]: then the pair stays.
        const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (stays) continue;
        m_FloorMembers[i] = m_FloorMembers[j];
        i = j;
    }
    m_FloorMembers[i] = FloorMember{};
    --m_nFloorMembers;
}

void SMaterials::ClearFloorMembers() {
    m_FloorMembers.clear();
    m_nFloorMembers = 0;
}

bool SMaterials::Unfile(SMaterial* m, DWORD floorID) {
    auto it = m_FloorMap.find(floorID);
    if (it == m_FloorMap.end()) return false;
    auto& v = it->second;
    const size_t before = v.size();
    v.erase(std::remove(v.begin(), v.end(), m), v.end());
    EraseFloorMember(floorID, m);
    const bool filed = v.size() != before;
    if (v.empty()) m_FloorMap.erase(it);
    return filed;
}

void SMaterials::RemoveFromFloorMap(SMaterial* m) { Unfile(m, m->m_dwFloorID); }

void SMaterials::RefileFloor(SMaterial* m, DWORD from) {
    // Not filed there (deleted): it stays out.
    if (m && from != m->m_dwFloorID && Unfile(m, from)) AddToFloorMap(m);
}

void SMaterials::RelinkChildren(bool arraysEmpty) {
    if (!arraysEmpty)
        for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i)
            if (m_Materials[i]) m_Materials[i]->m_Children.RemoveAll();
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i) {
        SMaterial* m = m_Materials[i];
        if (!m || m->m_dwParentID == kNone || m->m_dwParentID == m->m_dwMaterialID) continue;
        SMaterial* parent = Lookup(m->m_dwParentID);
        if (parent && parent != m) parent->m_Children.Add(m);
    }
}

DWORD SMaterials::Add(SMaterial* m) {
    m->m_pMaterials = this;
    m->m_dwMaterialID = m_dwNextID;
    FileNewObjects(m);
    AppendGrowing(m_Materials, m);
    Indexed(m);
    UpdateObjectList(m);
    AddToFloorMap(m);
    return m_dwNextID++;
}

void SMaterials::FileSolids(const SPArray<SMaterial>& ms) {
    // What UpdateObjectList does element by element: each solid an element
    // builds joins its list unless a solid of the element is listed there
    // already, and the solid of a kind it does not build leaves. When no
    // element of the group is listed yet (and none shares an ID), the solids
    // join each list at once.
    std::vector<SObject*> added[4];
    std::set<DWORD> ids;
    bool together = !s_bScanLookups;
    for (INT_PTR i = 0; together && i < ms.GetSize(); ++i) {
        SMaterial* m = ms.GetAt(i);
        if (!m) continue;
        const DWORD id = m->m_dwMaterialID;
        together = id != kNone && ids.insert(id).second;
        for (int kind = 3; together && kind >= 0; --kind) {
            if (m_Objects[kind].Find(id) != static_cast<int>(kNone)) together = false;
            SObject* solid = m->GetObjectW(kind);
            if (m->IsMakeObject(kind) && solid) {
                solid->m_elementID = id;
                added[kind].push_back(solid);
            }
        }
    }
    if (!together) {
        for (INT_PTR i = 0; i < ms.GetSize(); ++i)
            if (ms.GetAt(i)) UpdateObjectList(ms.GetAt(i));
        return;
    }
    for (int kind = 3; kind >= 0; --kind)
        m_Objects[kind].AddAll(added[kind].data(), static_cast<int>(added[kind].size()));
}

void SMaterials::FileLoaded(std::vector<SObject*> (&solids)[4]) {
    for (int kind = 0; kind < 4; ++kind) {
        const std::vector<SObject*>& v = solids[kind];
        if (s_bScanLookups) {
            for (SObject* solid : v) m_Objects[kind].Add(solid);
        } else {
            m_Objects[kind].AddAll(v.data(), static_cast<int>(v.size()));
        }
    }
}

void SMaterials::Add(SPArray<SMaterial>& ms) {
    for (INT_PTR i = 0; i < ms.GetSize(); ++i) {
        SMaterial* m = ms[i];
        if (!m) continue;
        m->m_pMaterials = this;
        m->m_dwMaterialID = m_dwNextID++;
        FileNewObjects(m);
    }
    Attach(ms);
}

void SMaterials::Attach(SPArray<SMaterial>& ms) {
    for (INT_PTR i = 0; i < ms.GetSize(); ++i) {
        SMaterial* m = ms[i];
        if (!m) continue;
        m->m_pMaterials = this;
        FileNewObjects(m);
    }
    FileSolids(ms);
    for (INT_PTR i = 0; i < ms.GetSize(); ++i)
        if (ms[i]) AddToFloorMap(ms[i]);
    for (INT_PTR i = 0; i < ms.GetSize(); ++i) {
        if (!ms[i]) continue;
        AppendGrowing(m_Materials, ms[i]);
        Indexed(ms[i]);
    }
}

void SMaterials::RemoveAt(DWORD id) {
    const int i = Find(id);
    if (i == static_cast<int>(kNone)) return;  // nothing of that ID: nothing to remove
    RemoveIndex(i);
}

void SMaterials::RemoveIndex(int i) {
    SMaterial* m = m_Materials[i];
    const DWORD id = m->m_dwMaterialID;
    for (auto& list : m_Objects) {
        int k;
        while (list.Find(k, id)) list.RemoveAt(k);
    }
    RemoveFromFloorMap(m);
    // The parked arrays and other elements' child arrays must not keep the pointer.
    for (SPArray<SMaterial>* parked : {&m_Underlays, &m_ExtendMaterials}) {
        int k;
        while (parked->FindPointer(k, m)) parked->RemoveAt(k);
    }
    for (INT_PTR j = 0; j < m_Materials.GetSize(); ++j) {
        SMaterial* other = m_Materials[j];
        if (!other || other == m) continue;
        for (INT_PTR c = other->m_Children.GetSize() - 1; c >= 0; --c)
            if (other->m_Children[c] == m) other->m_Children.RemoveAt(c);
    }
    m_Materials.RemoveAt(i);
    Unindexed(m);
    delete m;
}

SMaterial* SMaterials::Replace(SMaterial* m) {
    if (!m) return nullptr;
    const int i = Find(m->m_dwMaterialID);
    if (i == static_cast<int>(kNone)) return nullptr;
    SMaterial* old = m_Materials[i];
    if (old == m) return old;
    for (auto& list : m_Objects) {
        int k;
        while (list.Find(k, m->m_dwMaterialID)) list.RemoveAt(k);
    }
    RemoveFromFloorMap(old);
    for (INT_PTR j = 0; j < m_Materials.GetSize(); ++j) {
        SMaterial* other = m_Materials[j];
        if (!other || other == old) continue;
        for (INT_PTR c = 0; c < other->m_Children.GetSize(); ++c)
            if (other->m_Children[c] == old) other->m_Children[c] = m;
    }
    m->m_pMaterials = this;
    m_Materials[i] = m;
    Reindex();
    FileNewObjects(m);
    UpdateObjectList(m);
    AddToFloorMap(m);
    return old;
}

void SMaterials::RemoveAt(const SArray<DWORD>& ids) {
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) RemoveAt(ids[i]);
}

void SMaterials::RemoveAll() {
    for (INT_PTR i = m_Materials.GetSize() - 1; i >= 0; --i) delete m_Materials[i];
    m_Materials.RemoveAll();
    Reindex();
    for (auto& list : m_Objects) list.RemoveAll();
    m_FloorMap.clear();
    ClearFloorMembers();
    // Parked pointers were elements of this container.
    m_Underlays.RemoveAll();
    m_ExtendMaterials.RemoveAll();
}

// ---- keeping things current ----

void SMaterials::UpdateObjectList(SMaterial* m) {
    if (!m || m->m_dwMaterialID == kNone) return;
    for (int kind = 3; kind >= 0; --kind) {
        SObjects& list = m_Objects[kind];
        int index;
        const bool listed = list.Find(index, m->m_dwMaterialID);
        SObject* solid = m->GetObjectW(kind);
        if (m->IsMakeObject(kind) && solid) {
            if (!listed) {
                // A solid that was not built yet still carries no element ID.
                solid->m_elementID = m->m_dwMaterialID;
                list.Add(solid);
            }
        } else if (listed) {
            list.RemoveAt(index);
        }
    }
}

void SMaterials::BuildFloorDataMap() {
    m_FloorMap.clear();
    ClearFloorMembers();
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i)
        if (m_Materials[i] && !m_Materials[i]->IsDelete()) AddToFloorMap(m_Materials[i]);
}

void SMaterials::PostUpdateOne(int index) {
    SMaterial* m = m_Materials[index];
    if (!m) return;
    Changing(*m, *m);
    m->PostUpdate();
    if (m->IsDelete()) {
        RemoveAt(m->m_dwMaterialID);
        return;
    }
    const SArray<DWORD> points = m->GetIDs(3, SMaterial::kPoint);
    // An element that offers no point keeps its fix point ID.
    if (points.GetSize() > 0 && points.Find(m->m_dwFixPointID) == static_cast<int>(kNone))
        m->m_dwFixPointID = points[0];
}

void SMaterials::PostUpdateAll() {
    EndWatch();
    TellHolders(&SMaterialsHolder::Refreshing);
    {
        const UpdatePass pass(*this);
        for (int i = GetSize() - 1; i >= 0; --i)
            if (i < GetSize()) PostUpdateOne(i);
    }
    EndWatch();
    TellHolders(&SMaterialsHolder::Refreshed);
}

void SMaterials::PostUpdateByChangeIds(std::vector<DWORD> ids) {
    const std::set<DWORD> changed(ids.begin(), ids.end());
    EndWatch();
    TellHolders(&SMaterialsHolder::Refreshing);
    {
        const UpdatePass pass(*this);
        for (int i = GetSize() - 1; i >= 0; --i) {
            if (i >= GetSize()) continue;
            SMaterial* m = m_Materials[i];
            if (!m) continue;
            if (!changed.count(m->m_dwMaterialID)) {
                const int code = m->GetBaseParts();
                if (m->IsMakeObject(0) || code == 22 || code == 23) continue;
            }
            PostUpdateOne(i);
        }
    }
    EndWatch();
    TellHolders(&SMaterialsHolder::Refreshed);
}

bool SMaterials::CancelDeleteList() {
    bool any = false;
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i)
        if (m_Materials[i] && m_Materials[i]->CancelDeleteList()) any = true;
    for (SMaterialsHolder* h : m_Holders)
        if (h->CancelDeleteList(*this)) any = true;
    return any;
}

// ---- copy ----

SMaterials& SMaterials::operator=(const SMaterials& o) {
    if (this == &o) return *this;
    // Also empties the floor map and the parked arrays, which pointed at the
    // elements deleted here.
    RemoveAll();
    std::vector<SObject*> solids[4];
    for (INT_PTR i = 0; i < o.m_Materials.GetSize(); ++i) {
        const SMaterial* src = o.m_Materials.GetAt(i);
        if (!src) continue;
        auto* copy = static_cast<SMaterial*>(src->GetRuntimeClass()->CreateObject());
        if (!copy) continue;
        *copy = *src;
        copy->m_pMaterials = this;
        m_Materials.Add(copy);
        for (int kind = 0; kind < 4; ++kind) {
            if (!copy->IsMakeObject(kind)) continue;
            SObject* solid = copy->GetObjectW(kind);
            if (!solid) continue;
            solid->m_elementID = copy->m_dwMaterialID;
            if (const SObject* from = src->GetObjectW(kind)) solid->m_bounds = from->m_bounds;
            solids[kind].push_back(solid);
        }
    }
    FileLoaded(solids);
    m_dwFloorID = o.m_dwFloorID;
    m_dwNextID = o.m_dwNextID;
    Reindex();
    BuildFloorDataMap();
    return *this;
}
