// What makes a building's elements whole: the one statement that the reader
// (refusing damage), the store (before writing) and the editing tests share.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "material/element/materials.h"

namespace {
bool Live(const SMaterial* m) { return m && !m->IsDelete(); }
}  // namespace

std::vector<SMaterialsBreach> SMaterials::FindBreaches(bool edited) const {
    std::vector<SMaterialsBreach> out;
    const INT_PTR n = m_Materials.GetSize();

    // IDs: handed out once each from the next ID up. Of two live elements of
    // one ID the earlier is the breach (lookups find the later).
    std::unordered_map<DWORD, INT_PTR> lastOfID;
    lastOfID.reserve(static_cast<size_t>(n));
    for (INT_PTR i = 0; i < n; ++i) {
        const SMaterial* m = m_Materials.GetAt(i);
        if (Live(m)) lastOfID[m->m_dwMaterialID] = i;
    }
    for (INT_PTR i = 0; i < n; ++i) {
        const SMaterial* m = m_Materials.GetAt(i);
        if (!Live(m)) continue;
        if (m->m_dwMaterialID >= m_dwNextID) out.push_back({SMaterialsBreach::kIDNotBelowNext, m->m_dwMaterialID});
        if (lastOfID[m->m_dwMaterialID] != i) out.push_back({SMaterialsBreach::kIDHeldTwice, m->m_dwMaterialID});
    }

    // Openings: each on a host held (in the editing state a live wall).
    const CRuntimeClass* opening = GetMaterialClass(19);
    const CRuntimeClass* wall = GetMaterialClass(14);
    if (opening) {
        for (INT_PTR i = 0; i < n; ++i) {
            const SMaterial* m = m_Materials.GetAt(i);
            if (!Live(m) || !m->IsKindOf(opening)) continue;
            bool hosted;
            if (edited) {
                const auto host = lastOfID.find(m->m_dwParentID);
                hosted = host != lastOfID.end() && (!wall || m_Materials.GetAt(host->second)->IsKindOf(wall));
            } else {
                // As read, a host on a floor since removed still counts (an
                // older store wrote it); the store leaves such a window out.
                hosted = Lookup(m->m_dwParentID) != nullptr;
            }
            if (!hosted) out.push_back({SMaterialsBreach::kOpeningWithoutHost, m->m_dwMaterialID});
        }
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
        const auto parent = lastOfID.find(m->m_dwParentID);
        if (parent == lastOfID.end()) continue;
        const SPArray<SMaterial>& siblings = m_Materials.GetAt(parent->second)->m_Children;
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
