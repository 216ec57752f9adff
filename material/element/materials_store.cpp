// The stored record of the element container and the elements it parks
// beside the building for the project store.
#include <algorithm>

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

CStringW SUnhostedOpening::GetMessageText() const {
    CStringW text;
    text.Format(u"開口（ID %u）の取り付く壁がないため、保存できません。", static_cast<unsigned>(m_dwOpeningID));
    if (!m_strFileName.IsEmpty()) text += u"\r\n" + m_strFileName;
    return text;
}

void SMaterials::Store(CArchive& ar) {
    const CRuntimeClass* opening = OpeningClass();
    const CRuntimeClass* bearing = BearingWallClass();
    // An opening without its host could be written nowhere: the store is
    // refused before anything is written or moved, and nothing is dropped.
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i) {
        const SMaterial* m = m_Materials[i];
        if (IsKind(m, opening) && !(*this)[m->m_dwParentID]) throw SUnhostedOpening(m->m_dwMaterialID);
    }
    ar << kRecordVersion;
    m_ExtendMaterials.RemoveAll();
    // Openings parked with a bearing wall as host.
    for (INT_PTR i = m_Materials.GetSize() - 1; i >= 0; --i) {
        SMaterial* m = m_Materials[i];
        if (!IsKind(m, opening)) continue;
        SMaterial* host = (*this)[m->m_dwParentID];
        if (IsKind(host, bearing)) {
            m_ExtendMaterials.Add(m);
            m_Materials.RemoveAt(i);
        }
    }
    for (INT_PTR i = m_Materials.GetSize() - 1; i >= 0; --i) {
        SMaterial* m = m_Materials[i];
        if (IsKind(m, bearing)) {
            m_ExtendMaterials.Add(m);
            m_Materials.RemoveAt(i);
        }
    }
    m_Underlays.RemoveAll();
    const CRuntimeClass* underlay = UnderlayClass();
    for (INT_PTR i = 0; i < m_Materials.GetSize();) {
        if (IsKind(m_Materials[i], underlay)) {
            m_Underlays.Add(m_Materials[i]);
            m_Materials.RemoveAt(i);
        } else {
            ++i;
        }
    }
    // Null slots are not elements and are not written.
    int n = 0;
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i)
        if (m_Materials[i]) ++n;
    ar << m_dwNextID << n;
    try {
        for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i)
            if (m_Materials[i]) ar.WriteObject(m_Materials[i]);
    } catch (...) {
        // The parked elements come back even when writing fails.
        m_Materials.Append(m_Underlays);
        m_Materials.Append(m_ExtendMaterials);
        Reindex();
        throw;
    }
    m_Materials.Append(m_Underlays);
    m_Materials.Append(m_ExtendMaterials);
    Reindex();

    ClearExtendOthers();
    const CRuntimeClass* others = OthersClass();
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i) {
        SMaterial* m = m_Materials[i];
        if (!IsKind(m, others)) continue;
        auto* states = dynamic_cast<SHollowOutStates*>(m);
        if (!states) continue;
        std::vector<int> v = states->GetHollowOutPartsCheckStates();
        if (v.empty()) {
            v.assign(kHollowOutStates, 1);
            states->SetHollowOutPartsCheckStates(v, false);
        }
        m_ExtendOthers.Add(new SExtendOthers(v, m->m_dwMaterialID));
    }
}

bool SMaterials::HoldsStoredLinks() const {
    // The container hands out each ID once, from its next ID up.
    INT_PTR held = 0;
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i) {
        if (!m_Materials[i]) continue;
        if (m_Materials[i]->m_dwMaterialID >= m_dwNextID) return false;
        ++held;
    }
    // The index holds one element per ID: fewer entries than elements is
    // an ID held twice.
    if (static_cast<size_t>(held) != m_IDIndex.size()) return false;
    const CRuntimeClass* opening = OpeningClass();
    const CRuntimeClass* bearing = BearingWallClass();
    for (INT_PTR i = 0; i < m_Materials.GetSize(); ++i) {
        const SMaterial* m = m_Materials[i];
        if (IsKind(m, opening) && !(*this)[m->m_dwParentID]) return false;
    }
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

void SMaterials::Load(CArchive& ar) {
    RemoveAll();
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
