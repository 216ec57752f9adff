#include "kivview/section/sectioncut.h"

#include <algorithm>

#include "kivview/buffer/buildingbuffer.h"
#include "kivview/buffer/setupprogress.h"
#include "kivview/document/projectdoc.h"
#include "kivview/scene/navigation.h"
#include "kivview/scene/perspectivescene.h"
#include "material/view/view.h"
#include "object/boolean.h"
#include "object/face.h"
#include "object/solid.h"
#include "object/solids.h"

namespace {

// The bodies of the buffer of slot index, or null.
SObjects* BodiesAt(const SPerspectiveScene& scene, int index) {
    const SBuildingBuffer* buffer = scene.GetBufferAt(index);
    return buffer ? buffer->m_apGroups[SBuildingBuffer::kBodies] : nullptr;
}

}  // namespace

void SectionDepthRange(const SPerspectiveScene& scene, const SView& camera, double& nearest, double& farthest) {
    bool any = false;
    nearest = farthest = 0.0;
    const GVector3d& front = camera.GetFront();
    const GPoint3d& origin = camera.GetPointO();
    for (int b = 0; b < scene.GetBufferCount(); ++b) {
        const SObjects* bodies = BodiesAt(scene, b);
        if (!bodies) continue;
        for (int k = 0; k < int(bodies->GetSize()); ++k) {
            const SObject* solid = (*bodies)[k];
            if (!solid) continue;
            for (int i = 0; i < int(solid->m_points.GetSize()); ++i) {
                const double w = front * (solid->m_points[i] - origin);
                nearest = any ? std::min(nearest, w) : w;
                farthest = any ? std::max(farthest, w) : w;
                any = true;
            }
        }
    }
}

std::unique_ptr<SObject> MakeSectionBox(const SView& camera, const CRect& rect, double nearest, double farthest) {
    if (rect.Width() <= 0 || rect.Height() <= 0 || farthest - nearest <= 0.0) return nullptr;
    const GPoint2d corners[4] = {GPoint2d(rect.left, rect.top), GPoint2d(rect.right, rect.top),
                                 GPoint2d(rect.right, rect.bottom), GPoint2d(rect.left, rect.bottom)};
    const GVector3d& front = camera.GetFront();
    GPoint3d p[8];
    for (int k = 0; k < 4; ++k) {
        const GPoint3d q = camera.GetPoint3d(corners[k]);
        p[k] = q + front * nearest;
        p[k + 4] = q + front * farthest;
    }
    auto box = std::make_unique<SObject>();
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {3, 0, 4, 7}, {1, 2, 6, 5}};
    const SFaceData data(kFaceSide, false, 0, 0, 0);
    for (const auto& f : faces) {
        GPoints3d polygon;
        for (int k : f) polygon.Add(p[k]);
        box->AddFace(polygon, data);
    }
    box->Setup();
    // The device y axis may mirror the corners: the normals must point into the box.
    GPoint3d centre;
    for (const GPoint3d& q : p) centre += q / 8.0;
    if (box->m_faces.GetSize() > 0) {
        const SFace& face = box->m_faces[0];
        if (face.m_normal * (centre - box->m_points[face[0]]) < 0.0) {
            box->Turn();
            box->Setup();
        }
    }
    box->AdvancedSetup();
    return box;
}

int CutSection(SPerspectiveScene& scene, const CRect& drag, ISetupProgress* progress) {
    CRect rect(std::min(drag.left, drag.right), std::min(drag.top, drag.bottom), std::max(drag.left, drag.right),
               std::max(drag.top, drag.bottom));
    double nearest = 0.0, farthest = 0.0;
    SectionDepthRange(scene, scene.m_view, nearest, farthest);
    const std::unique_ptr<SObject> box = MakeSectionBox(scene.m_view, rect, nearest, farthest);
    if (!box) return 0;

    CProjectDoc* doc = scene.GetDocument();
    // The walker casts rays against these solids.
    if (doc && doc->GetHost()) doc->GetHost()->StopWalkThrough();

    int total = 0;
    for (int b = 0; b < scene.GetBufferCount(); ++b)
        if (const SObjects* bodies = BodiesAt(scene, b))
            for (int k = 0; k < int(bodies->GetSize()); ++k)
                if ((*bodies)[k]) total += int((*bodies)[k]->m_faces.GetSize());
    if (progress) progress->SetRange(0, total);

    int changed = 0, done = 0;
    for (int b = 0; b < scene.GetBufferCount(); ++b) {
        SObjects* bodies = BodiesAt(scene, b);
        if (!bodies) continue;
        for (int k = int(bodies->GetSize()) - 1; k >= 0; --k) {
            SObject* solid = (*bodies)[k];
            if (!solid) continue;
            if (HollowOutObject(solid, box.get(), false)) ++changed;
            done += int(solid->m_faces.GetSize());
            if (progress) progress->SetPos(std::min(done, total));
        }
        if (doc) doc->SetupBuildingBuffer(b);
    }
    if (doc) doc->UpdateAllViews(CProjectDoc::kHintAttributes);
    return changed;
}

void SetSectionPaneAngles(SView& camera, int pane) {
    switch (pane) {
    case 0: camera.SetXYZ(SRadian(0.0), SRadian(0.0), SRadian(0.0)); break;
    case 1: camera.SetXYZ(SRadian(-90.0), SRadian(0.0), SRadian(0.0)); break;
    default: camera.SetXYZ(SRadian(0.0), SRadian(-90.0), SRadian(0.0)); break;
    }
}

SSectionCommand GetSectionCommandState(const SPerspectiveScene& scene, UINT id) {
    SSectionCommand st;
    st.handled = true;
    switch (id) {
    case ID_SECTION_VIEW: st.check = (scene.m_dwFlags & SPerspectiveScene::kSection) != 0; break;
    case ID_CUT: break;
    case ID_NAV_MOVE: st.check = 1; break;
    case ID_NAV_ROTATE:
    case ID_NAV_WALK_THROUGH:
    case ID_VIEW_PERSPECTIVE:
    case ID_VIEW_FOG:
    case ID_VIEW_ALL_FACES:
    case ID_VIEW_GRID_LINES:
    case ID_VIEW_GROUND_LINE: st.enabled = false; break;
    default: st.handled = false; break;
    }
    return st;
}

bool ExecuteSectionCommand(SPerspectiveScene& scene, UINT id) {
    if (id != ID_SECTION_VIEW) return false;
    scene.m_dwFlags ^= SPerspectiveScene::kSection;
    return true;
}
