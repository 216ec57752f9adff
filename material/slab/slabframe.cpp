#include "material/slab/slabframe.h"

#include <algorithm>
#include <cmath>

#include "object/face.h"

namespace slabgeom {

double SlabFrame::TaperDrop(const GPoint3d& q) const {
    return E > 0.0 ? Along(GPoint2d(q.x, q.y), R[3]) * (start - end) / E : 0.0;
}

bool Prepare(const GFrame2d& outline, const GPoint3d& p1, const GPoint3d& p2, double start, double end,
             SlabFrame& f) {
    f.frame = outline;
    f.p1 = p1;
    f.p2 = p2;
    f.start = start;
    f.end = end;
    const double ddx = p2.x - p1.x, ddy = p2.y - p1.y, ddz = p2.z - p1.z;
    f.L = std::hypot(ddx, ddy);
    if (f.L > 1e-9) {
        f.dx = ddx / f.L;
        f.dy = ddy / f.L;
        const double len = std::sqrt(f.L * f.L + ddz * ddz);
        f.vx = ddx / len;
        f.vy = ddy / len;
        f.vz = ddz / len;
    } else {
        const GVector2d a(outline.GetAngle(), false);
        f.dx = f.vx = a.x;
        f.dy = f.vy = a.y;
        f.vz = 0.0;
    }
    f.h = std::sqrt(f.vx * f.vx + f.vy * f.vy);
    f.ux = -f.dy;
    f.uy = f.dx;
    f.nx = -f.vx * f.vz / f.h;
    f.ny = -f.vy * f.vz / f.h;
    f.nz = f.h;
    f.edges.clear();
    for (int i = 0; i < outline.GetLineSize(); ++i) {
        Edge e;
        outline.Transform(i, e.pts);
        e.arc = outline.IsCircle(i);
        f.edges.push_back(e);
    }
    if (f.edges.empty()) return false;
    double umin = HUGE_VAL, umax = -HUGE_VAL, dmin = HUGE_VAL, dmax = -HUGE_VAL;
    const auto grow = [&](const GPoint2d& q) {
        const double a = q.x * f.ux + q.y * f.uy, b = q.x * f.dx + q.y * f.dy;
        umin = std::min(umin, a);
        umax = std::max(umax, a);
        dmin = std::min(dmin, b);
        dmax = std::max(dmax, b);
    };
    for (const Edge& e : f.edges)
        for (INT_PTR j = 0; j < e.pts.GetSize(); ++j) grow(e.pts[j]);
    grow(GPoint2d(p1.x, p1.y));
    grow(GPoint2d(p2.x, p2.y));
    const auto corner = [&](double a, double b) { return GPoint2d(a * f.ux + b * f.dx, a * f.uy + b * f.dy); };
    f.R[0] = corner(umin, dmax);
    f.R[1] = corner(umax, dmax);
    f.R[2] = corner(umin, dmin);
    f.R[3] = corner(umax, dmin);
    f.E = dmax - dmin;
    return true;
}

std::vector<double> CircularSampleAngles(double start, double end, double step) {
    constexpr double kPrecision = 1e-8;
    std::vector<double> angles{start};
    if (!(step > 0.0)) step = 10.0 * 3.141592653589793 / 180.0;
    double t = 90.0 * 3.141592653589793 / 180.0;
    while (t < start - kPrecision) t += step;
    if (std::fabs(t - start) <= kPrecision) t += step;  // the start is in already
    for (; t < end - kPrecision; t += step) angles.push_back(t);
    angles.push_back(end);
    return angles;
}

void Face(SObject* s, std::initializer_list<GPoint3d> pts, int type, bool calculate, int form) {
    GPoints3d poly;
    for (const GPoint3d& p : pts) poly.Add(p);
    s->AddFace(poly, SFaceData(type, calculate, form, 0, 0));
}

void Face(SObject* s, const GPoints3d& poly, int type, bool calculate, int form) {
    s->AddFace(poly, SFaceData(type, calculate, form, 0, 0));
}

void ClipPrism(SObject* s, const std::vector<Edge>& edges, double zlo, double zhi, const FaceFlags& flags) {
    GPoints3d low, high;
    for (const Edge& e : edges) {
        for (INT_PTR j = 0; j + 1 < e.pts.GetSize(); ++j) {
            const GPoint2d& a = e.pts[j];
            const GPoint2d& b = e.pts[j + 1];
            Face(s, {At(a, zlo), At(b, zlo), At(b, zhi), At(a, zhi)}, kFaceSide, flags.side, e.arc ? 1 : 0);
            low.Add(At(a, zlo));
            high.Add(At(a, zhi));
        }
    }
    Face(s, low, kFaceLid, flags.lid);
    Face(s, high, kFaceBottom, flags.bottom);
    s->Setup();
}

void ZRange(const SObject& s, double& zlo, double& zhi) {
    zlo = HUGE_VAL;
    zhi = -HUGE_VAL;
    for (INT_PTR i = 0; i < s.m_faces.GetSize(); ++i)
        for (INT_PTR k = 0; k < s.m_faces[i].GetSize(); ++k) {
            const double z = s.m_faces[i].GetPoint(static_cast<int>(k)).z;
            zlo = std::min(zlo, z);
            zhi = std::max(zhi, z);
        }
}

void Box(SObject* s, const GPoint3d (&q)[8], const FaceFlags& flags) {
    Face(s, {q[0], q[1], q[2], q[3]}, kFaceLid, flags.lid);
    Face(s, {q[0], q[1], q[5], q[4]}, kFaceSide, flags.side);
    Face(s, {q[2], q[1], q[5], q[6]}, kFaceSide, flags.side);
    Face(s, {q[2], q[3], q[7], q[6]}, kFaceSide, flags.side);
    Face(s, {q[0], q[3], q[7], q[4]}, kFaceSide, flags.side);
    Face(s, {q[5], q[6], q[7], q[4]}, kFaceBottom, flags.bottom);
    s->Setup();
}

void WideBox(SObject* s, const GPoint3d (&p)[16], bool lid, bool bottom, bool side, bool endSide) {
    Face(s, {p[0], p[1], p[2], p[3]}, kFaceLid, lid);
    Face(s, {p[4], p[5], p[2], p[3]}, kFaceLid, lid);
    Face(s, {p[4], p[5], p[6], p[7]}, kFaceLid, lid);
    Face(s, {p[15], p[14], p[6], p[7]}, kFaceSide, endSide);
    Face(s, {p[15], p[14], p[13], p[12]}, kFaceBottom, bottom);
    Face(s, {p[11], p[10], p[13], p[12]}, kFaceBottom, bottom);
    Face(s, {p[11], p[10], p[9], p[8]}, kFaceBottom, bottom);
    Face(s, {p[0], p[1], p[9], p[8]}, kFaceSide, endSide);
    Face(s, {p[0], p[3], p[4], p[7], p[15], p[12], p[11], p[8]}, kFaceSide, side);
    Face(s, {p[1], p[2], p[5], p[6], p[14], p[13], p[10], p[9]}, kFaceSide, side);
    s->Setup();
}

}  // namespace slabgeom
