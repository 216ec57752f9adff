// Small solids for the drawing tests and benchmarks: faces with the normals set by hand so
// that which faces face the viewer is plain from the test.
#pragma once

#include <array>
#include <initializer_list>

#include "material/view/view.h"
#include "platform/gfx/dc.h"

namespace viewtest {

inline int AddFace(SObject& solid, std::initializer_list<GPoint3d> outline, GVector3d normal,
                   SFaceData data = SFaceData()) {
    GPoints3d pts;
    for (const GPoint3d& p : outline) pts.Add(p);
    const int i = solid.AddFace(pts, data);
    if (i != static_cast<int>(SObject::kNone)) solid.m_faces[i].m_normal = normal;
    return i;
}

inline void SetBounds(SObject& solid, const GPoint3d& lo, const GPoint3d& hi) {
    solid.m_bounds.x1 = lo.x;
    solid.m_bounds.y1 = lo.y;
    solid.m_bounds.z1 = lo.z;
    solid.m_bounds.x2 = hi.x;
    solid.m_bounds.y2 = hi.y;
    solid.m_bounds.z2 = hi.z;
}

// An axis-parallel box with outward normals.
inline void MakeBox(SObject& solid, const GPoint3d& a, const GPoint3d& b, int code = 1) {
    const double x1 = a.x, y1 = a.y, z1 = a.z, x2 = b.x, y2 = b.y, z2 = b.z;
    AddFace(solid, {{x1, y1, z2}, {x2, y1, z2}, {x2, y2, z2}, {x1, y2, z2}}, GVector3d(0, 0, 1), SFaceData(kFaceLid));
    AddFace(solid, {{x1, y1, z1}, {x1, y2, z1}, {x2, y2, z1}, {x2, y1, z1}}, GVector3d(0, 0, -1),
            SFaceData(kFaceBottom));
    AddFace(solid, {{x1, y1, z1}, {x2, y1, z1}, {x2, y1, z2}, {x1, y1, z2}}, GVector3d(0, -1, 0));
    AddFace(solid, {{x2, y1, z1}, {x2, y2, z1}, {x2, y2, z2}, {x2, y1, z2}}, GVector3d(1, 0, 0));
    AddFace(solid, {{x2, y2, z1}, {x1, y2, z1}, {x1, y2, z2}, {x2, y2, z2}}, GVector3d(0, 1, 0));
    AddFace(solid, {{x1, y2, z1}, {x1, y1, z1}, {x1, y1, z2}, {x1, y2, z2}}, GVector3d(-1, 0, 0));
    SetBounds(solid, a, b);
    solid.m_baseParts = static_cast<BYTE>(code);
}

// A plan view looking down the z axis: front (0, 0, 1), the view plane at
// z = 0, scale 1, device origin at (500, 400).
inline SView TopView() {
    SView view(GPoint2d(500, 400));
    view.SetTurnOverView(true);
    return view;
}

// The pixels of an image context of width w and height h that are not white.
inline int InkedPixels(CImageDC& dc, int w, int h) {
    int inked = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) inked += dc.GetPixel(x, y) != RGB(255, 255, 255);
    return inked;
}

// An element's extra solid in an elevation (the top view turned to view
// type 1): the inked pixels that draw(dc, view) leaves after give(box)
// handed the element a new cube of 80 wholly behind the view plane, wholly
// in front of it and across it, in that order.
template <class Give, class Draw>
std::array<int, 3> ElevationOfBoxes(Give give, Draw draw) {
    SView view = TopView();
    view.SetViewType(1);
    const GVector3d front = view.GetFront();
    const GPoint3d half(40, 40, 40);
    std::array<int, 3> inked{};
    const double along[3] = {-60, 60, 0};
    for (int k = 0; k < 3; ++k) {
        const GPoint3d centre(front.x * along[k], front.y * along[k], front.z * along[k]);
        auto* box = new SObject;
        MakeBox(*box, centre - half, centre + half);
        give(box);
        CImageDC dc(1000, 800);
        draw(dc, view);
        inked[static_cast<size_t>(k)] = InkedPixels(dc, 1000, 800);
    }
    return inked;
}

}  // namespace viewtest
