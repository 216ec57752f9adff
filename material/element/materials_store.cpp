// The stored record of the element container and the elements it parks
// beside the building for the project store.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "material/element/extendothers.h"
#include "material/element/materials.h"
#include "material/lists/list.h"
#include "platform/core/archive.h"

namespace {
bool IsKind(const SMaterial* m, const CRuntimeClass* cls) { return m && cls && m->IsKindOf(cls); }
const CRuntimeClass* OpeningClass() { return SMaterials::GetMaterialClass(19); }
const CRuntimeClass* BearingWallClass() { return SMaterials::GetMadeClass(14, 3); }
const CRuntimeClass* UnderlayClass() { return SMaterials::GetMaterialClass(27); }
const CRuntimeClass* OthersClass() { return SMaterials::GetMaterialClass(18); }
}  // namespace

void SMaterials::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void SMaterials::Store(CArchive& ar) {
    const CRuntimeClass* opening = OpeningClass();
    const CRuntimeClass* bearing = BearingWallClass();
    m_LeftOut = SMaterialsLeftOut();
    // Only live elements are written: one the user deleted never comes back
    // on reopen (it stays in memory for the editing state until the next
    // refresh). Of two live elements of one ID the later is the one every
    // lookup finds; the earlier is left out of the bytes.
    std::unordered_map<DWORD, const SMaterial*> live;
    live.reserve(static_cast<size_t>(m_Materials.GetSize()));
    std::unordered_set<const SMaterial*> unwritten;
    for (INT_PTR i = m_Materials.GetSize() - 1; i >= 0; --i) {
        const SMaterial* m = m_Materials[i];
        if (!m) continue;
        if (m->IsDelete()) {
            unwritten.insert(m);
        } else if (!live.emplace(m->m_dwMaterialID, m).second) {
            m_LeftOut.twins.push_back(m->m_dwMaterialID);
            unwritten.insert(m);
        }
    }
    // An opening without its host (by the one rule) could be written
    // nowhere: it is left out of the bytes, never the reason to refuse the
    // whole store.
    for (INT_PTR i = m_Materials.GetSize() - 1; i >= 0; --i) {
        const SMaterial* m = m_Materials[i];
        if (!IsKind(m, opening) || unwritten.count(m)) continue;
        const auto host = live.find(m->m_dwParentID);
        if (HostsOpening(host == live.end() ? nullptr : host->second)) continue;
        unwritten.insert(m);
        live.erase(m->m_dwMaterialID);
        m_LeftOut.openings.push_back(m->m_dwMaterialID);
    }
    std::sort(m_LeftOut.twins.begin(), m_LeftOut.twins.end());
    std::sort(m_LeftOut.openings.begin(), m_LeftOut.openings.end());
    // The bytes carry a next ID above every written ID (the next element
    // drawn after reopening must not take a written ID); the highest ID has
    // no next one and stays at it.
    DWORD next = m_dwNextID;
    for (const auto& [id, m] : live)
        if (id >= next) next = id == 0xffffffffu ? id : id + 1;
    m_LeftOut.nextID = m_dwNextID;
    m_LeftOut.writtenNextID = next;

    // Parked for the project store, not written here: openings hosted by a
    // bearing wall and the bearing walls (each group collected from the end
    // of the element array), and the underlays (from its start). The
    // elements keep their places in memory.
    m_ExtendMaterials.RemoveAll();
    m_Underlays.RemoveAll();
    std::unordered_set<const SMaterial*> parked;
    for (INT_PTR i = m_Materials.GetSize() - 1; i >= 0; --i) {
        SMaterial* m = m_Materials[i];
        if (!IsKind(m, opening) || unwritten.count(m)) continue;
        const auto host = live.find(m->m_dwParentID);
        if (host != live.end() && IsKind(host->second, bearing)) {
            m_ExtendMaterials.Add(m);
            parked.insert(m);
        }
    }
    for (INT_PTR i = m_Materials.GetSize() - 1; i >= 0; --i) {
        SMaterial* m = m_Materials[i];
        if (IsKind(m, bearing) && !unwritten.count(m)) {
            m_ExtendMaterials.Add(m);
            parked.insert(m);
        }
    }
    const CRuntimeClass* underlay = UnderlayClass();
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i) {
        SMaterial* m = m_Materials[i];
        if (IsKind(m, underlay) && !unwritten.count(m)) {
            m_Underlays.Add(m);
            parked.insert(m);
        }
    }
    // Null slots are not elements and are not written.
    const auto written = [&](const SMaterial* m) { return m && !unwritten.count(m) && !parked.count(m); };
    int n = 0;
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i)
        if (written(m_Materials[i])) ++n;
    ar << kRecordVersion << next << n;
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i)
        if (written(m_Materials[i])) ar.WriteObject(m_Materials[i]);

    // One record of check states per others element written; an element
    // that has none yet gets all of them in its record (its own stay empty).
    ClearExtendOthers();
    const CRuntimeClass* others = OthersClass();
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i) {
        SMaterial* m = m_Materials[i];
        if (!IsKind(m, others) || unwritten.count(m)) continue;
        auto* states = dynamic_cast<SHollowOutStates*>(m);
        if (!states) continue;
        std::vector<int> v = states->GetHollowOutPartsCheckStates();
        if (v.empty()) v.assign(kHollowOutStates, 1);
        m_ExtendOthers.Add(new SExtendOthers(v, m->m_dwMaterialID));
    }
}

bool SMaterials::HoldsStoredLinks() const {
    for (const SMaterialsBreach& b : FindBreaches(false))
        if (b.kind != SMaterialsBreach::kIDHeldTwice) return false;
    const CRuntimeClass* opening = OpeningClass();
    const CRuntimeClass* bearing = BearingWallClass();
    for (INT_PTR i = 0; i < m_ExtendMaterials.GetSize(); ++i) {
        const SMaterial* m = m_ExtendMaterials[i];
        if (IsKind(m, bearing)) continue;
        if (!IsKind(m, opening) || !IsKind((*this)[m->m_dwParentID], bearing)) return false;
    }
    const CRuntimeClass* underlay = UnderlayClass();
    for (INT_PTR i = 0; i < m_Underlays.GetSize(); ++i)
        if (!IsKind(m_Underlays[i], underlay)) return false;
    return true;
}

bool SMaterials::SharesIDs() const {
    // The index holds one element per ID: as many entries as elements, and
    // no ID is shared.
    INT_PTR held = 0;
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i) held += m_Materials[i] != nullptr;
    return static_cast<size_t>(held) != m_IDIndex.size();
}

int SMaterials::KeepLastOfEachID() {
    if (!SharesIDs()) return 0;
    int removed = 0;
    for (INT_PTR i = m_Materials.GetSize() - 1; i >= 0; --i) {
        SMaterial* m = m_Materials[i];
        if (!m || Lookup(m->m_dwMaterialID) == m) continue;
        SMaterial* last = Lookup(m->m_dwMaterialID);
        RemoveIndex(static_cast<int>(i));
        // The removal took every solid of the ID off the lists.
        UpdateObjectList(last);
        ++removed;
    }
    return removed;
}

int SMaterials::MergeTwins() {
    m_nMergedTwins = 0;
    if (!SharesIDs()) return 0;
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i) {
        const SMaterial* m = m_Materials[i];
        const SMaterial* last = m ? Lookup(m->m_dwMaterialID) : nullptr;
        if (last && last != m && last->GetRuntimeClass() != m->GetRuntimeClass()) return -1;
    }
    m_nMergedTwins = KeepLastOfEachID();
    return m_nMergedTwins;
}

void SMaterials::Load(CArchive& ar) {
    RemoveAll();
    m_nMergedTwins = 0;
    DWORD version = 0;
    int n = 0;
    ar >> version >> m_dwNextID >> n;
    if (n < 0) ar.ThrowArchive(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(n), 2);  // every object takes at least a tag
    // Room for the stored count at once (within reason; a stream that cannot
    // tell its length grows the list as the elements arrive).
    constexpr int kMaxRoom = 1 << 16;
    if (n > 0 && ar.IsMeasured()) m_Materials.SetSize(0, std::min(n, kMaxRoom));
    for (int i = 0; i < n; ++i) {
        CObject* ob = ar.ReadClassAndCreate(RUNTIME_CLASS(SMaterial));
        if (!ob) ar.ThrowArchive(CArchiveException::badIndex);
        auto* m = static_cast<SMaterial*>(ob);
        m->m_pMaterials = this;
        try {
            // Entered in the archive's table before its body, as the writer
            // numbered it, so that references inside its record resolve.
            ar.MapObject(m);
            m->Serialize(ar);
        } catch (...) {
            delete m;
            throw;
        }
        m_Materials.Add(m);
    }
    m_Materials.SetSize(m_Materials.GetSize(), 0);  // the usual growth again
    Reindex();
    std::vector<SObject*> solids[4];
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i) {
        SMaterial* m = m_Materials[i];
        for (int kind = 3; kind >= 0; --kind) {
            if (!m->IsMakeObject(kind)) continue;
            if (SObject* solid = m->GetObjectW(kind)) {
                solid->m_elementID = m->m_dwMaterialID;
                solids[kind].push_back(solid);
            }
        }
    }
    FileLoaded(solids);
    m_dwFloorID = FirstFloorOf(m_pList);
    if (version < 11 && m_pList) {
        for (INT_PTR i = m_Materials.GetSize() - 1; i >= 0; --i) {
            SMaterial* m = m_Materials[i];
            if (m->m_dwFloorID != kNone && m_pList->m_Floor.IsEmpty(m->m_dwFloorID)) RemoveAt(m->m_dwMaterialID);
        }
        // An opening goes with the wall it was in: left behind, it would
        // have no host, and the project could neither be checked as read
        // nor saved again.
        const CRuntimeClass* opening = OpeningClass();
        for (INT_PTR i = m_Materials.GetSize() - 1; i >= 0; --i) {
            SMaterial* m = m_Materials[i];
            if (IsKind(m, opening) && !(*this)[m->m_dwParentID]) RemoveAt(m->m_dwMaterialID);
        }
    }
    if (version < 12) {
        const CRuntimeClass* opening = OpeningClass();
        for (INT_PTR i = m_Materials.GetSize() - 1; i >= 0; --i) {
            SMaterial* m = m_Materials[i];
            if (!IsKind(m, opening)) continue;
            const SMaterial* host = (*this)[m->m_dwParentID];
            auto* height = dynamic_cast<SHostedHeight*>(m);
            // An opening without host has nothing to be re-based on.
            if (host && height) height->ChangeHeightBase(host->GetThisBase(), host->GetBase());
        }
    }
    SetDefault(kAnyKind, 0);
}
