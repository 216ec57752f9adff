// Replacing one element by pieces: exploding, trimming at a point, cutting a
// wall out between its two intersections and cutting a joint. Openings
// hosted by a wall follow the pieces they still lie on.
#include <cmath>

#include "material/edit/active.h"
#include "material/lists/list.h"
#include "material/opening/opening.h"
#include "material/wall/wall.h"

bool SActive::CutJoint() {
    SMaterial* m = SingleMaterial();
    return m ? m->CutJoint(m_dwFocusPickID) : false;
}

bool SActive::DoExplodeSelectedMaterial() {
    SMaterial* f = GetSize() > 0 ? GetFocusMaterial() : nullptr;
    if (!f) return false;
    SPArray<SMaterial> pieces = f->ExplodeMaterial(f);
    if (pieces.GetSize() == 0) return false;
    // Provisional IDs until the pieces are pasted, above every ID held, so
    // that no piece takes the ID of an opening or of the wall's group.
    const DWORD first = m_pMaterials ? m_pMaterials->GetNextMaterialID() : kNone;
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i)
        if (pieces[i] && first != kNone) pieces[i]->m_dwMaterialID = first + static_cast<DWORD>(i);
    const INT_PTR pieceCount = pieces.GetSize();
    m_Undo.BeginGroup();
    SPArray<SMaterial> descendants;
    f->GetChilds(descendants, true);
    std::vector<GPoint3d> kept;
    for (INT_PTR i = 0; i < descendants.GetSize(); ++i) {
        kept.push_back(descendants[i]->GetPoint(descendants[i]->GetFixPointID()));
        pieces.Add(Clone(*descendants[i]));
    }
    const DWORD floorID = f->GetFloorID();
    // Only the exploded element goes, whatever else was selected.
    if (GetSize() > 1) {
        const DWORD fid = f->GetMaterialID();
        RemoveAll();
        Add(fid);
    }
    Delete();
    const SList* list = m_pMaterials->List();
    for (size_t k = 0; k < kept.size(); ++k) {
        auto* opening = dynamic_cast<SOpening*>(pieces[pieceCount + static_cast<INT_PTR>(k)]);
        if (!opening) continue;
        for (INT_PTR i = 0; i < pieceCount; ++i) {
            const auto* wall = dynamic_cast<const SWall*>(pieces[i]);
            if (!wall || !list) continue;
            const kivWallList* row = list->m_Wall.GetData(wall->GetListID());
            if (!row) continue;
            const double t = std::trunc(row->GetThickness());
            const GFrame2d frame = wall->GetWallFrame();
            if (frame.IsHitLine(GPoint2d(kept[k].x, kept[k].y), t) == static_cast<int>(kNone)) continue;
            if (opening->ChangeParent(nullptr, wall, kept[k])) break;
        }
    }
    const bool pasted = MakeCopyData(pieces, floorID);
    if (pasted) m_Undo.StoreAdded(*this);
    m_Undo.StoreChanged(*this);
    m_Undo.EndGroup();
    m_Undo.StoreSelection(*this);
    DeleteClones(pieces);
    return pasted;
}

void SActive::PutBackOpenings(const SArray<DWORD>& ids, const std::map<DWORD, SMaterial::ChildInfo>& kept) {
    RemoveAll();
    Add(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        SMaterial* o = Model(ids[i]);
        auto it = kept.find(ids[i]);
        if (o && it != kept.end()) o->MovePoint(it->second.pointID, it->second.point, false);
    }
    m_Undo.StoreChanged(*this);
    RemoveAll();
    EnableSelect(true);
}

bool SActive::TrimMaterial(DWORD id, const GPoint3d& point) {
    SMaterial* e = Model(id);
    if (!e) return false;
    SMaterial* trial = Clone(*e);
    if (!trial) return false;
    trial->m_dwMaterialID = e->GetMaterialID() + 1;
    // A trim the element refuses changes nothing: no opening goes, no step
    // is recorded.
    if (!trial->TrimMaterial(point)) {
        delete trial;
        return false;
    }
    e->CreateChildMaterialInfo();
    SArray<DWORD> falling(e->m_LeftChildIDs);
    SArray<DWORD> staying(e->m_RightChildIDs);
    std::map<DWORD, SMaterial::ChildInfo> kept(e->m_ChildInfo);
    if (falling.GetSize() > 0) {
        for (INT_PTR i = falling.GetSize() - 1; i >= 0; --i) {
            const DWORD o = falling[i];
            auto it = kept.find(o);
            const GPoint3d at = it != kept.end() ? it->second.point : GPoint3d();
            if (!trial->IsHitChildMaterial(at)) {
                const int s = staying.Find(o);
                if (s != static_cast<int>(kNone)) staying.RemoveAt(s);
                kept.erase(o);
            } else {
                falling.RemoveAt(i);
            }
        }
    }
    delete trial;
    m_Undo.BeginGroup();
    // The element trimmed is the one selected: the step keeps it as it was
    // and as it becomes, whatever was selected before.
    RemoveAll();
    Add(id);
    m_Undo.StoreSelection(*this);
    bool r = false;
    if (falling.GetSize() == 0) {
        r = e->TrimMaterial(point);
        if (r) {
            m_dwAnchorID = e->GetFixPointID();
            m_Undo.StoreChanged(*this);
            if (staying.GetSize() > 0) {
                PutBackOpenings(staying, kept);
                Add(id);
                m_Undo.StoreChanged(*this);
            }
        }
    } else {
        RemoveAll();
        Add(falling);
        Delete();
        Add(id);
        if (staying.GetSize() > 0) m_Undo.StoreChanged(*this);
        r = e->TrimMaterial(point);
        if (r) m_dwAnchorID = e->GetFixPointID();
        if (staying.GetSize() > 0) {
            PutBackOpenings(staying, kept);
            Add(id);
        }
        m_Undo.StoreChanged(*this);
    }
    m_Undo.EndGroup();
    m_Undo.StoreSelection(*this);
    return r;
}

bool SActive::TrimMiddleMaterial(DWORD id, DWORD floorID) {
    SMaterial* w = Model(id);
    if (!w) return false;
    if (!dynamic_cast<SWall*>(w)) return true;
    SPArray<SMaterial> paste;
    SMaterial* left = Clone(*w);
    SMaterial* right = Clone(*w);
    if (!left || !right) {
        delete left;
        delete right;
        return false;
    }
    // Provisional IDs above every ID held (see the explode).
    const DWORD provisional = Materials().GetNextMaterialID();
    left->m_dwMaterialID = provisional;
    left->m_nRightIntersections = 0;
    right->m_dwMaterialID = provisional + 1;
    right->m_nLeftIntersections = 0;
    // A cut that either side refuses changes nothing.
    if (!w->IsMiddleSectionTrim() || !left->TrimMaterial(w->m_LeftIntersection.point) ||
        !right->TrimMaterial(w->m_RightIntersection.point)) {
        delete left;
        delete right;
        return false;
    }
    paste.Add(left);
    paste.Add(right);
    SPArray<SMaterial> descendants;
    w->GetChilds(descendants, true);
    const INT_PTR first = paste.GetSize();
    for (INT_PTR i = 0; i < descendants.GetSize(); ++i) paste.Add(Clone(*descendants[i]));
    for (INT_PTR i = paste.GetSize() - 1; i >= first; --i) {
        auto* o = dynamic_cast<SOpening*>(paste[i]);
        if (!o) continue;
        const GPoint3d at = o->GetPoint(o->GetFixPointID());
        bool moved = false;
        if (left->IsHitChildMaterial(at))
            moved = o->ChangeParent(nullptr, left, at);
        else if (right->IsHitChildMaterial(at))
            moved = o->ChangeParent(nullptr, right, at);
        if (!moved) {
            delete paste[i];
            paste.RemoveAt(i);
        }
    }
    m_Undo.BeginGroup();
    // The wall itself goes, whatever else was selected.
    RemoveAll();
    Add(id);
    Delete();
    if (MakeCopyData(paste, floorID)) {
        m_Undo.StoreAdded(*this);
        m_Undo.StoreChanged(*this);
    }
    m_Undo.EndGroup();
    m_Undo.StoreSelection(*this);
    DeleteClones(paste);
    return true;
}
