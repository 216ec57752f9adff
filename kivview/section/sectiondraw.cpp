#include "kivview/section/sectiondraw.h"

#include "kivview/buffer/buildingbuffer.h"
#include "kivview/document/projectdoc.h"
#include "kivview/scene/perspectivescene.h"
#include "material/view/view.h"
#include "object/solids.h"
#include "platform/gfx/dc.h"

COLORREF SectionBackground() { return SView::PartsColor(0, false); }

void DrawSectionPane(CDC* dc, SPerspectiveScene& scene, const CRect& client) {
    SView& camera = scene.m_view;
    if (const CProjectDoc* doc = scene.GetDocument()) camera.SetPointO(doc->m_ptOrigin);
    dc->SetBkMode(TRANSPARENT);
    // Faces lying against another member are drawn too: a wall under a slab
    // shows in the plan pane.
    camera.SetVisibleAllFaces(true);
    const bool edges = (scene.m_dwFlags & SPerspectiveScene::kSection) != 0;
    for (int b = scene.GetBufferCount() - 1; b >= 0; --b) {
        const SBuildingBuffer* buffer = scene.GetBufferAt(b);
        const SObjects* bodies = buffer ? buffer->m_apGroups[SBuildingBuffer::kBodies] : nullptr;
        if (!bodies) continue;
        if (edges)
            camera.DrawFrame(dc, *bodies);
        else
            camera.Draw(dc, *bodies);
    }
    // The crosshair, edge to edge through the middle.
    CPen pen(PS_DASHDOT, 1, RGB(255, 255, 255));
    CPen* old = dc->SelectObject(&pen);
    const int cx = (client.left + client.right) / 2, cy = (client.top + client.bottom) / 2;
    dc->MoveTo(cx, client.top);
    dc->LineTo(cx, client.bottom);
    dc->MoveTo(client.left, cy);
    dc->LineTo(client.right, cy);
    dc->SelectObject(old);
}
