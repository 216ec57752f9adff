// What makes a building's elements whole: the one statement that the reader
// (refusing damage), the store (leaving out of its bytes what breaks it) and
// the editing tests share, with the one rule for an opening's host.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "material/element/materials.h"

#include "material/lists/list.h"

bool SMaterials::HostsOpening(const SMaterial* host) const {
    // The host is live (not deleted, on a floor the list holds) on whatever
    // floor it stands: a wall moved to another floor with its own setter
    // keeps its openings, whose places and bodies are taken from the wall.
    // Without the wall family (a container of test elements) any element
    // hosts.
    if (!host || host->IsDelete()) return false;
    const CRuntimeClass* wall = GetMaterialClass(14);
    return !wall || host->IsKindOf(wall);
}

std::vector<SMaterialsBreach> SMaterials::FindBreaches(bool edited) const {
    std::vector<SMaterialsBreach> out;
    const INT_PTR n = m_Materials.GetSize();

    // Live: not deleted and not on a floor the list no longer holds (as
    // SMaterial::IsDelete tells, with the floors looked up once).
    std::vector<DWORD> floors;
    if (m_pList) {
        floors.reserve(static_cast<size_t>(m_pList->m_Floor.GetSize()));
        for (int i = 0; i < m_pList->m_Floor.GetSize(); ++i) floors.push_back(m_pList->m_Floor.GetID(i));
        std::sort(floors.begin(), floors.end());
    }
    const auto Live = [&](const SMaterial* m) {
        if (!m || (m->m_dwState & SMaterial::kDeleted)) return false;
        if (m->m_dwFloorID == kNone || !m_pList) return true;
        return std::binary_search(floors.begin(), floors.end(), m->m_dwFloorID);
    };
    // The live element every lookup of the ID finds: the last one.
    const auto LastLive = [&](DWORD id) -> const SMaterial* {
        const SMaterial* last = Lookup(id);
        if (!last || Live(last)) return last;
        for (INT_PTR i = n - 1; i >= 0; --i) {
            const SMaterial* m = m_Materials.GetAt(i);
            if (m && m->m_dwMaterialID == id && Live(m)) return m;
        }
        return nullptr;
    };

    // Whether an element is an opening, asked once per class (few classes,
    // many elements).
    const CRuntimeClass* opening = GetMaterialClass(19);
    std::vector<std::pair<const CRuntimeClass*, bool>> openingClasses;
    const auto IsOpening = [&](const SMaterial* m) {
        const CRuntimeClass* cls = m->GetRuntimeClass();
        for (const auto& [known, is] : openingClasses)
            if (known == cls) return is;
        const bool is = opening && cls->IsDerivedFrom(opening);
        openingClasses.emplace_back(cls, is);
        return is;
    };

    // IDs: handed out once each from the next ID up. Of two live elements of
    // one ID the earlier is the breach (lookups find the later). As many
    // index entries as elements: no ID is shared at all.
    // Openings: each in the host the one rule finds, as read and as edited.
    const bool shared = SharesIDs();
    for (INT_PTR i = 0; i < n; ++i) {
        const SMaterial* m = m_Materials.GetAt(i);
        if (!Live(m)) continue;
        if (m->m_dwMaterialID >= m_dwNextID) out.push_back({SMaterialsBreach::kIDNotBelowNext, m->m_dwMaterialID});
        if (shared && LastLive(m->m_dwMaterialID) != m)
            out.push_back({SMaterialsBreach::kIDHeldTwice, m->m_dwMaterialID});
        if (IsOpening(m) && !HostsOpening(LastLive(m->m_dwParentID)))
            out.push_back({SMaterialsBreach::kOpeningWithoutHost, m->m_dwMaterialID});
    }
    if (!edited) return out;

    std::unordered_set<const SMaterial*> held;
    held.reserve(static_cast<size_t>(n));
    for (INT_PTR i = 0; i < n; ++i)
        if (m_Materials.GetAt(i)) held.insert(m_Materials.GetAt(i));

    // Children arrays mirror the parent IDs: a live element with a live
    // parent is in that parent's array once; a live parent's array holds
    // only elements of the container that name it.
    for (INT_PTR i = 0; i < n; ++i) {
        const SMaterial* m = m_Materials.GetAt(i);
        if (!Live(m)) continue;
        bool mismatch = false;
        for (INT_PTR c = 0; c < m->m_Children.GetSize(); ++c) {
            const SMaterial* child = m->m_Children.GetAt(c);
            if (!child || !held.count(child) || child->m_dwParentID != m->m_dwMaterialID) {
                out.push_back({SMaterialsBreach::kChildrenMismatch,
                               child && held.count(child) ? child->m_dwMaterialID : m->m_dwMaterialID});
                mismatch = true;
            }
        }
        if (mismatch || m->m_dwParentID == kNone) continue;
        const SMaterial* parent = LastLive(m->m_dwParentID);
        if (!parent) continue;
        const SPArray<SMaterial>& siblings = parent->m_Children;
        INT_PTR times = 0;
        for (INT_PTR c = 0; c < siblings.GetSize(); ++c)
            if (siblings.GetAt(c) == m) ++times;
        if (times != 1) out.push_back({SMaterialsBreach::kChildrenMismatch, m->m_dwMaterialID});
    }

    // Floor map: every live element once, under its own floor; nothing else
    // but deleted elements of the container under their own floor.
    std::unordered_map<const SMaterial*, int> filed;
    for (const auto& [floorID, list] : m_FloorMap) {
        for (const SMaterial* m : list) {
            if (!m || !held.count(m)) {
                out.push_back({SMaterialsBreach::kFloorMapMisfiled, kNone});
                continue;
            }
            if (m->m_dwFloorID != floorID) {
                out.push_back({SMaterialsBreach::kFloorMapMisfiled, m->m_dwMaterialID});
                continue;
            }
            ++filed[m];
        }
    }
    for (INT_PTR i = 0; i < n; ++i) {
        const SMaterial* m = m_Materials.GetAt(i);
        if (!m) continue;
        const auto it = filed.find(m);
        const int times = it == filed.end() ? 0 : it->second;
        if (Live(m) ? times != 1 : times > 1) out.push_back({SMaterialsBreach::kFloorMapMisfiled, m->m_dwMaterialID});
    }
    return out;
}
