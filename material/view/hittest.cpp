// Picking in the plan view: device points against world points, edges,
// outlines and solids. Everything here is const and safe to run on several
// threads at once.
#include <algorithm>
#include <climits>
#include <cmath>

#include "material/view/view.h"
#include "object/crossing.h"
#include "object/lines.h"
#include "object/points.h"

namespace {

// The eight corners of a box.
void BoxCorners(const SRect3d& b, GPoint3d out[8]) {
    int k = 0;
    for (double x : {b.x1, b.x2})
        for (double y : {b.y1, b.y2})
            for (double z : {b.z1, b.z2}) out[k++] = GPoint3d(x, y, z);
}

// Side of x to the line from a to b in the plane with the normal n: true
// ("left") when ((b - a) x n) . (x - a) >= 0.
bool LeftOf(const GPoint3d& a, const GPoint3d& b, const GVector3d& n, const GPoint3d& x) {
    const double ex = b.x - a.x, ey = b.y - a.y, ez = b.z - a.z;
    const double cx = ey * n.z - ez * n.y, cy = ez * n.x - ex * n.z, cz = ex * n.y - ey * n.x;
    return cx * (x.x - a.x) + cy * (x.y - a.y) + cz * (x.z - a.z) >= 0.0;
}

}  // namespace

// ---- points ----------------------------------------------------------------------------------------------------

bool SView::IsHitPoint(const GPoint2d& q, const GPoint3d& p) const {
    const int h = m_nHitSize;
    const CPoint d = GetPoint2d(p);
    const CRect square(d.x - h, d.y - h, d.x + 1 + h, d.y + 1 + h);
    return square.PtInRect(CPoint(q));
}

namespace {

template <class Frame, class ToWorld>
int HitFramePoints(const SView& view, int& index, const GPoint2d& q, const Frame& frame, ToWorld toWorld) {
    for (int i = 0; i < frame.GetSize(); ++i) {
        if (view.IsHitPoint(q, toWorld(frame[i]))) {
            index = i;
            return 1;
        }
        if (frame.IsCircle(i)) {
            if (view.IsHitPoint(q, toWorld(frame.GetPassPoint(i)))) {
                index = i;
                return 2;
            }
            if (view.IsHitPoint(q, toWorld(frame.GetCenter(i)))) {
                index = i;
                return 3;
            }
        }
    }
    return 0;
}

GPoint3d PlanToWorld(const GPoint2d& p) { return GPoint3d(p.x, p.y, 0.0); }
GPoint3d SpaceToWorld(const GPoint3d& p) { return p; }

}  // namespace

int SView::IsHitPoint(int& index, const GPoint2d& q, const GFrame2d& frame) const {
    return HitFramePoints(*this, index, q, frame, PlanToWorld);
}

int SView::IsHitPoint(int& index, const GPoint2d& q, const GFrame3d& frame) const {
    return HitFramePoints(*this, index, q, frame, SpaceToWorld);
}

int SView::IsHitPoint(const GPoint2d& q, const GFrame2d& frame) const {
    int index = 0;
    switch (IsHitPoint(index, q, frame)) {
    case 1: return 2 * index;
    case 2: return 2 * index + 1;
    default: return static_cast<int>(kNone);
    }
}

int SView::IsHitPoint(const GPoint2d& q, const GFrame3d& frame) const {
    int index = 0;
    return IsHitPoint(index, q, frame) != 0 ? index : static_cast<int>(kNone);
}

// ---- lines -------------------------------------------------------------------------------------------------------

bool SView::IsHitLine(const GPoint2d& q, const GPoint3d& a, const GPoint3d& b) const {
    const double h = m_nHitSize;
    const GPoint2d A = GetPoint2d(a), B = GetPoint2d(b);
    const double L = A.GetLength(B);
    if (L <= 0.0001) return false;
    const double ux = (B.x - A.x) / L, uy = (B.y - A.y) / L;
    const double wx = q.x - A.x, wy = q.y - A.y;
    const double along = wx * ux + wy * uy;
    return std::fabs(wx * uy - wy * ux) < h && along > -h && along < L + h;
}

bool SView::IsHitLine(int& index, const GPoint2d& q, const GFrame2d& frame) const {
    for (int i = 0; i < frame.GetLineSize(); ++i) {
        GPoints2d pts;
        frame.Transform(i, pts);
        for (INT_PTR k = 0; k + 1 < pts.GetSize(); ++k)
            if (IsHitLine(q, GPoint3d(pts[k].x, pts[k].y, 0.0), GPoint3d(pts[k + 1].x, pts[k + 1].y, 0.0))) {
                index = i;
                return true;
            }
    }
    return false;
}

bool SView::IsHitLine(int& index, const GPoint2d& q, const GFrame3d& frame) const {
    for (int i = 0; i < frame.GetLineSize(); ++i) {
        GPoints3d pts;
        frame.Transform(i, pts);
        for (INT_PTR k = 0; k + 1 < pts.GetSize(); ++k)
            if (IsHitLine(q, pts[k], pts[k + 1])) {
                index = i;
                return true;
            }
    }
    return false;
}

int SView::IsHitLine(const GPoint2d& q, const GFrame2d& frame) const {
    int index = 0;
    return IsHitLine(index, q, frame) ? index : static_cast<int>(kNone);
}

int SView::IsHitLine(const GPoint2d& q, const GFrame3d& frame) const {
    int index = 0;
    return IsHitLine(index, q, frame) ? index : static_cast<int>(kNone);
}

// ---- areas ---------------------------------------------------------------------------------------------------------

bool SView::IsHit(const GPoint2d& q, const GFrame2d& frame) const {
    const GPoint3d w = GetPoint3d(q);
    return frame.IsHit(GPoint2d(w.x, w.y));
}

bool SView::IsHit(const GPoint2d& q, const GFrame3d& frame) const {
    const GPoint3d w = GetPoint3d(q);
    SRectangle r;
    frame.GetRect(r);
    return r.PtInRect(GPoint2d(w.x, w.y));
}

namespace {

// Odd number of fan triangles (P0, P(k-1), P(k)) holding x, a point in the
// face's plane.
bool FaceContains(const SFace& face, const GPoint3d& x) {
    const int n = static_cast<int>(face.GetSize());
    const GVector3d& normal = face.m_normal;
    const GPoint3d& p0 = face.GetPoint(0);
    int count = 0;
    for (int k = 2; k < n; ++k) {
        const GPoint3d& b = face.GetPoint(k - 1);
        const GPoint3d& c = face.GetPoint(k);
        const bool sAB = LeftOf(p0, b, normal, x);
        const bool sAC = LeftOf(p0, c, normal, x);
        const bool sBC = LeftOf(b, c, normal, x);
        if ((sBC && sAB && !sAC) || (!sBC && !sAB && sAC)) ++count;
    }
    return count % 2 == 1;
}

// The faces facing the viewer that the pick line through q crosses inside,
// in order; visit returns false to stop.
template <class Visit>
void PickFaces(const SView& view, const GPoint2d& q, const SObject& solid, Visit visit) {
    GPoint3d corners[8];
    BoxCorners(solid.m_bounds, corners);
    SRect2d box(view.GetPoint2d(corners[0]), view.GetPoint2d(corners[0]));
    for (const GPoint3d& c : corners) box |= view.GetPoint2d(c);
    if (!box.PtInRect(q)) return;
    const GVector3d& front = view.GetFront();
    const GPoint3d start = view.GetPoint3d(q);
    const SLine3d pick(start, start + GPoint3d(front.x, front.y, front.z));
    for (INT_PTR i = 0; i < solid.m_faces.GetSize(); ++i) {
        const SFace& face = solid.m_faces[i];
        if (face.GetSize() <= 2 || face.m_normal * front <= 0.0001) continue;
        GPoint3d x;
        if (GetCrossPoint(x, face.m_normal, face.GetPoint(static_cast<int>(face.GetSize()) - 1), pick) == 0) continue;
        if (FaceContains(face, x) && !visit(static_cast<int>(i), x)) return;
    }
}

}  // namespace

int SView::IsHitObject(const GPoint2d& q, const SObject& solid, GPoint3d& hit) const {
    int best = static_cast<int>(kNone);
    double bestDistance = 0.0;
    PickFaces(*this, q, solid, [&](int i, const GPoint3d& x) {
        const double distance = GetFrontDistance(x);
        if (best == static_cast<int>(kNone) || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            hit = x;
        }
        return true;
    });
    return best;
}

bool SView::IsHitObject(const GPoint2d& q, const SObject& solid) const {
    bool found = false;
    PickFaces(*this, q, solid, [&](int, const GPoint3d&) {
        found = true;
        return false;
    });
    return found;
}

bool SView::RectIsHitObject(CRect r, const SObject& solid) const {
    GPoint3d corners[8];
    BoxCorners(solid.m_bounds, corners);
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (const GPoint3d& c : corners) {
        const GPoint2d d = GetPoint2d(c);
        const int x = static_cast<int>(std::clamp(d.x, -2147483648.0, 2147483647.0));
        const int y = static_cast<int>(std::clamp(d.y, -2147483648.0, 2147483647.0));
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    r.NormalizeRect();
    return minX <= r.right && maxX >= r.left && minY <= r.bottom && maxY >= r.top;
}
