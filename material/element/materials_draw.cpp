// Drawing the element container into a view, snapping to bearing walls and
// gathering an element's intersections with its floor.
#include <cmath>

#include "material/element/materials.h"
#include "material/view/view.h"
#include "object/crossing.h"
#include "object/lines.h"

namespace {

constexpr int kUnderlay = 27;
constexpr int kExcavationCode = 25;
constexpr int kPenSolid = 0;
constexpr int kPenDot = 2;
constexpr int kHatchCross = 2;
constexpr double kFacing = 0.0001;

DWORD Halved(DWORD c) { return (c & 0xFF000000u) | ((c & 0x00FEFEFEu) >> 1); }

// The colour of a solid of a kind at a visibility level.
DWORD KindColor(int kind, int code, int level, bool printing) {
    if (printing) return SView::GetTextColor();
    switch (kind) {
    case SMaterial::kBody: return SView::PartsColor(code, level != 1);
    case SMaterial::kExcavationSolid: return SView::PartsColor(kExcavationCode, level != 1);
    case SMaterial::kLevelingSolid: return level == 1 ? 0xC0C0C0u : 0x606060u;
    default: return level == 1 ? 0x808080u : 0x404040u;
    }
}

// Small beams count as girders and mat slabs as slabs when matched against
// the selected code.
int SelectedAs(int code) { return code == 8 ? 6 : code == 12 ? 11 : code; }

bool Facing(const SFace& face, const SView& view) { return face.m_normal * view.GetFront() > kFacing; }

void DrawFaces(HDC dc, const SView& view, const SObject& solid, DWORD colour) {
    for (INT_PTR i = 0; i < solid.m_faces.GetSize(); ++i) {
        const SFace& face = solid.m_faces[i];
        if (!view.IsVisibleAllFaces() && face.IsSubtract()) continue;
        if (!Facing(face, view) || face.GetSize() == 0) continue;
        if (view.IsHatchingBottom() && !face.IsCalculate() && face.m_contact == 0 && face.m_type <= 1)
            view.DrawBufferFace(dc, solid, face, colour, kHatchCross, true);
        else
            view.DrawBufferFace(dc, solid, face, colour, kPenSolid, false);
    }
}

bool Takes(const SObject* s, DWORD floorID) {
    return s && s->m_baseParts != kUnderlay && (floorID == SMaterials::kNone || s->m_floorID == floorID);
}

const CRuntimeClass* BearingWallClass() { return SMaterials::GetMadeClass(14, 3); }
bool IsBearingWall(const SMaterial* m) {
    const CRuntimeClass* cls = BearingWallClass();
    return m && cls && m->IsKindOf(cls);
}

}  // namespace

void SMaterials::Draw(CDC* dc, SView* view, DWORD floorID) const { Draw(dc, view, floorID, m_nDefaultBaseParts); }

void SMaterials::Draw(CDC* dc, SView* view, DWORD floorID, int selected) const {
    if (!dc || !view) return;
    const HDC hdc = dc->GetSafeHdc();
    const bool printing = dc->IsPrinting();

    // A focused underlay in a view showing only it.
    if (view->IsVisibleUnderlay())
        if (const auto* entry = GetFloorData(floorID))
            for (const SMaterial* m : *entry) {
                if (!m || m->GetBaseParts() != kUnderlay) continue;
                const SObject* body = m->GetObjectW(SMaterial::kBody);
                if (body && view->RectIsHitObject(view->GetVisibleWorldRect(), *body) &&
                    view->GetUnderlayMode() == 1 && view->GetFocusUnderlayID() == m->GetMaterialID()) {
                    m->Draw(dc, *view, view->IsVisibleUnderlay() ? 1 : 0);
                    return;
                }
            }

    if (!view->IsBufferValid()) {
        view->InitializeBuffer();
        ++m_nSolidListReads;
        auto level = [&](const SObject* s) { return SView::VisibleParts(selected, s->m_baseParts); };
        if (view->GetViewType() == 1) {
            for (int kind = 3; kind >= 0; --kind)
                for (INT_PTR i = m_Objects[kind].GetSize() - 1; i >= 0; --i) {
                    const SObject* s = m_Objects[kind][static_cast<int>(i)];
                    if (!Takes(s, floorID) || level(s) == 0) continue;
                    SLines3d lines;
                    view->GetSeeThroughLinesDirect(s, &lines);
                    const DWORD c = printing ? SView::GetTextColor()
                                             : Halved(KindColor(kind, s->m_baseParts, level(s), false));
                    view->DrawBufferLines(hdc, lines.GetData(), static_cast<int>(lines.GetSize()), c, kPenSolid);
                }
            for (int kind = 3; kind >= 0; --kind)
                for (INT_PTR i = m_Objects[kind].GetSize() - 1; i >= 0; --i) {
                    const SObject* s = m_Objects[kind][static_cast<int>(i)];
                    if (!Takes(s, floorID) || level(s) == 0) continue;
                    SLines3d unmarked, marked;
                    view->GetSectionLinesDirect(s, &unmarked, &marked);
                    const DWORD c = KindColor(kind, s->m_baseParts, level(s), printing);
                    view->DrawBufferLines(hdc, unmarked.GetData(), static_cast<int>(unmarked.GetSize()), c, kPenSolid);
                    view->DrawBufferLines(hdc, marked.GetData(), static_cast<int>(marked.GetSize()), c, kPenDot);
                }
        } else {
            for (int pass : {2, 1})
                for (int kind = 3; kind >= 0; --kind)
                    for (INT_PTR i = m_Objects[kind].GetSize() - 1; i >= 0; --i) {
                        const SObject* s = m_Objects[kind][static_cast<int>(i)];
                        if (!Takes(s, floorID)) continue;
                        if (kind == SMaterial::kBody && SelectedAs(s->m_baseParts) == selected) continue;
                        if (level(s) != pass) continue;
                        DrawFaces(hdc, *view, *s, KindColor(kind, s->m_baseParts, pass, printing));
                    }
            const SObjects& bodies = m_Objects[SMaterial::kBody];
            for (INT_PTR i = bodies.GetSize() - 1; i >= 0; --i) {
                const SObject* s = bodies[static_cast<int>(i)];
                if (!Takes(s, floorID) || SelectedAs(s->m_baseParts) != selected) continue;
                DrawFaces(hdc, *view, *s, printing ? SView::GetTextColor() : SView::PartsColor(s->m_baseParts, false));
            }
        }
    }
    view->DrawBuffer(hdc, nullptr);

    // Overlays of the visible elements.
    auto overlay = [&](const SMaterial* m, bool underlayRule) {
        if (!m) return;
        if (underlayRule && m->GetBaseParts() == kUnderlay && (!view->IsVisibleUnderlay() || view->GetViewType() != 0))
            return;
        const int v = SView::VisibleParts(selected, m->GetBaseParts());
        if (v != 0) m->Draw(dc, *view, v);
    };
    if (floorID != kNone) {
        if (const auto* entry = GetFloorData(floorID))
            for (const SMaterial* m : *entry) overlay(m, true);
        if (const auto* entry = GetFloorData(kNone))
            for (const SMaterial* m : *entry) overlay(m, false);
    } else {
        for (int i = 0; i < GetSize(); ++i)
            if (!m_Materials.GetAt(i)->IsDelete()) overlay(m_Materials.GetAt(i), true);
    }
}

void SMaterials::DrawMaterialUnderlay(CDC* dc, SView* view, DWORD floorID, std::vector<UnderlayMaterial> records,
                                      DWORD key) const {
    if (!dc || !view) return;
    const HDC hdc = dc->GetSafeHdc();
    const bool printing = dc->IsPrinting();
    if (!view->IsBufferValid()) {
        view->InitializeBuffer();
        ++m_nSolidListReads;
        const SObjects& bodies = m_Objects[SMaterial::kBody];
        for (const auto& r : records) {
            if (r.key != key) continue;
            const int index = bodies.Find(r.materialID);
            if (index == static_cast<int>(kNone)) continue;
            const SObject* s = bodies[index];
            if (!Takes(s, floorID)) continue;
            DrawFaces(hdc, *view, *s, printing ? SView::GetTextColor() : SView::PartsColor(s->m_baseParts, false));
        }
    }
    view->DrawBuffer(hdc, nullptr);
    for (const auto& r : records) {
        if (r.key != key) continue;
        const SMaterial* m = (*this)[r.materialID];
        if (!m) continue;
        const int v = SView::VisibleParts(m_nDefaultBaseParts, m->GetBaseParts());
        if (v != 0) m->Draw(dc, *view, v);
    }
}

bool SMaterials::CheckSnapPointToLine(SView* view, DWORD floorID, GPoint3d& point, SLine3d& line) const {
    if (!view) return false;
    const auto* entry = GetFloorData(floorID);
    if (!entry || entry->empty()) return false;
    const SObjects& bodies = m_Objects[SMaterial::kBody];
    const GPoint2d q = view->GetPoint2d(point);
    for (const SMaterial* m : *entry) {
        if (!IsBearingWall(m)) continue;
        const int index = bodies.Find(m->GetMaterialID());
        if (index == static_cast<int>(kNone)) continue;
        SLines3d unmarked, marked;
        view->GetSectionLinesDirect(bodies[index], &unmarked, &marked);
        for (INT_PTR i = 0; i < unmarked.GetSize(); ++i) {
            const SLine3d& l = unmarked[i];
            const GPoint3d d = l.end - l.start;
            if (std::fabs(d.x) <= 0.0001 && std::fabs(d.y) <= 0.0001 && std::fabs(d.z) <= 0.0001) continue;
            double t = 0.0;
            if (!IsPointOnLine2D(view->GetPoint2d(l.start), view->GetPoint2d(l.end), q, SView::GetHitSize(), t))
                continue;
            const GPoint3d foot(l.start.x + d.x * t, l.start.y + d.y * t, l.start.z + d.z * t);
            // Along the view's right and bottom axes only, so the depth stays.
            GPoint3d p = point;
            for (const GVector3d* axis : {&view->GetRight(), &view->GetBottom()}) {
                const GPoint3d off = foot - p;
                const double k = off.x * axis->x + off.y * axis->y + off.z * axis->z;
                p = GPoint3d(p.x + axis->x * k, p.y + axis->y * k, p.z + axis->z * k);
            }
            point = p;
            line = l;
            return true;
        }
    }
    return false;
}

bool SMaterials::FindIntersectionMaterial(const SView& view, DWORD floorID, DWORD materialID) {
    SMaterial* self = (*this)[materialID];
    if (!self || floorID == kNone || GetSize() == 0) return false;
    const SObject* body = self->GetObjectW(SMaterial::kBody);
    if (!body || !self->CanTrimMaterial()) return false;
    self->m_Intersections.clear();
    const auto* entry = GetFloorData(floorID);
    for (INT_PTR f = 0; f < body->m_faces.GetSize(); ++f) {
        if (!Facing(body->m_faces[f], view) || !entry) continue;
        for (SMaterial* other : *entry) {
            if (!other || other == self || other->GetParentID() == self->GetMaterialID() || !other->IsMaterialValid())
                continue;
            if (IsBearingWall(other)) {
                SFace face;
                if (other->GetMaterialFace(face)) self->GetIntersectionPoints(view, face);
                continue;
            }
            const SObject* ob = other->GetObjectW(SMaterial::kBody);
            if (!ob) continue;
            for (INT_PTR k = 0; k < ob->m_faces.GetSize(); ++k)
                if (Facing(ob->m_faces[k], view)) self->GetIntersectionPoints(view, ob->m_faces[k]);
        }
    }
    return !self->m_Intersections.empty();
}
