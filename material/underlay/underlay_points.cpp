// Placement of the underlay rectangle: its nine points and the intersect
// snap point handles as point IDs, placing, picking and moving, and the flat
// body used for picking.
#include "material/underlay/underlay.h"

namespace {
constexpr DWORD kElementID = 0x03000000u;
}  // namespace

GPoint3d SUnderlay::RectanglePoint(int index) const {
    const Placement pl = GetPlacement();
    const GPoint3d& p = pl.centre;
    const double w = m_dWidth / 2.0, h = m_dHeight / 2.0;
    GPoint3d q;
    switch (index) {
        case 0: q = GPoint3d(p.x - w, p.y - h, 0.0); break;
        case 1: q = GPoint3d(p.x + w, p.y - h, 0.0); break;
        case 2: q = GPoint3d(p.x - w, p.y + h, 0.0); break;
        case 3: q = GPoint3d(p.x + w, p.y + h, 0.0); break;
        case 4: q = GPoint3d(p.x, p.y - h, 0.0); break;
        case 5: q = GPoint3d(p.x - w, p.y, 0.0); break;
        case 6: q = GPoint3d(p.x + w, p.y, 0.0); break;
        case 7: q = GPoint3d(p.x, p.y + h, 0.0); break;
        default: return GPoint3d(p.x, p.y, 0.0);
    }
    return Turn(pl, q, false);
}

void SUnderlay::RebuildIDs() const {
    m_IDs.RemoveAll();
    for (DWORD i = 0; i < 9; ++i) m_IDs.Add(MakePointID(static_cast<int>(i)));
    for (INT_PTR i = 0; i < m_BaseSnaps.GetSize(); ++i) m_IDs.Add(MakePointID(static_cast<int>(9 + i)));
}

SArray<DWORD> SUnderlay::GetIDs(int mode, int kind) const {
    m_IDs.RemoveAll();
    if ((kind == kPoint || kind == kAllKinds) && (mode == 0 || mode == 3)) RebuildIDs();
    return m_IDs;
}

SArray<DWORD> SUnderlay::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    ids.Add(32800);
    if (id > 8 && id <= 8 + static_cast<DWORD>(m_BaseSnaps.GetSize())) ids.Add(32801);
    ids.Add(32782);
    return ids;
}

// The point follows from the ID alone; the ID list is left to GetIDs, so
// that reading points never writes the element.
GPoint3d SUnderlay::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const int index = IDtoIndex(id);
    if (index <= 8) return RectanglePoint(index);
    const INT_PTR i = index - 9;
    if (i >= m_BaseSnaps.GetSize()) return GPoint3d();
    return ConvertMaterial(m_BaseSnaps[i]);
}

DWORD SUnderlay::New(const GPoint3d& p) {
    m_dwFixPointID = static_cast<DWORD>(m_nBasePosition);
    m_ptPosition.GlobalTo(p, GetBase(), 0);
    return kElementID;
}

DWORD SUnderlay::SelectPoint(DWORD id, const GPoint3d&, bool) {
    m_dwFixPointID = id;
    return IDtoIndex(id) == 8 ? kElementID : id;
}

DWORD SUnderlay::SelectMaterial(DWORD id, const GPoint3d&, bool) { return id; }

DWORD SUnderlay::MovePoint(DWORD id, const GPoint3d&, bool) {
    // Dragging one point does not reshape the underlay; it only asks for a
    // new conversion.
    m_bConvertPending = true;
    m_bSnapPending = true;
    SetUpdate(true);
    return id;
}

DWORD SUnderlay::MoveMaterial(DWORD id, const GPoint3d& target, bool) {
    const GPoint3d from = GetPoint(m_dwFixPointID);
    const GPoint3d d(target.x - from.x, target.y - from.y, target.z - from.z);
    m_ptPosition.MoveBy(d, GetBase());
    m_bConvertPending = true;
    m_bSnapPending = true;
    SetUpdate(true);
    return id;
}

bool SUnderlay::SetBasePosition(int k) {
    if (k > 8 || k < 0) return false;
    if (static_cast<DWORD>(k) == m_dwFixPointID) return true;
    m_dwFixPointID = static_cast<DWORD>(m_nBasePosition);
    const GPoint3d q = GetPoint(MakePointID(k));
    MoveMaterial(kElementID, q, false);
    m_nBasePosition = k;
    m_dwFixPointID = static_cast<DWORD>(k);
    SetUpdate(true);
    return true;
}

void SUnderlay::MakeObject(SObject* solid, int kind, int flag) {
    if (!solid || kind != kBody) return;
    SMaterial::MakeObject(solid, kind, flag);
    GPoints3d quad;
    for (int i : {0, 1, 3, 2}) quad.Add(GetPoint(MakePointID(i)));
    solid->AddFace(quad, SFaceData(0, false, 0, 0, 0));
    solid->Setup();
}
