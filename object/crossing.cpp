#include "object/crossing.h"

#include "object/solid.h"
#include "object/tolerance.h"

#include <algorithm>
#include <cmath>

namespace {

// Solves a.start + t·da = b.start + u·db for t in the coordinate plane where
// da x db is largest; false when that component is below the threshold.
bool SolveLines(double& t, const SLine3d& a, const SLine3d& b, double threshold)
{
    const GPoint3d da = a.end - a.start, db = b.end - b.start, ab = a.start - b.start;
    const double cx = da.y * db.z - da.z * db.y;
    const double cy = da.z * db.x - da.x * db.z;
    const double cz = da.x * db.y - da.y * db.x;
    const double ax = std::fabs(cx), ay = std::fabs(cy), az = std::fabs(cz);
    if (az > ax && az > ay) {
        if (az < threshold)
            return false;
        t = (db.x * ab.y - db.y * ab.x) / cz;
    } else if (ax >= az && ax > ay) {
        if (ax < threshold)
            return false;
        t = (db.y * ab.z - db.z * ab.y) / cx;
    } else {
        if (ay < threshold)
            return false;
        t = (db.z * ab.x - db.x * ab.z) / cy;
    }
    return true;
}

// The plan edges of a face, from each vertex (last to first) to the vertex
// before it, as space segments at height 0.
SArray<SLine3d> PlanEdges(const SFace& face)
{
    SArray<SLine3d> edges;
    const int n = face.GetSize();
    if (!face.GetParent())
        return edges;
    for (int k = n - 1; k >= 0; --k) {
        const GPoint3d& p = face.GetPoint(k);
        const GPoint3d& q = face.GetPoint((k + n - 1) % n);
        edges.Add(SLine3d(GPoint3d(p.x, p.y, 0), GPoint3d(q.x, q.y, 0)));
    }
    return edges;
}

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

} // namespace

int GetCrossPoint(GPoint2d& p, const GVector2d& n, const GPoint2d& o, const SLine2d& s)
{
    const double ds = (s.start.x - o.x) * n.x + (s.start.y - o.y) * n.y;
    const double de = (s.end.x - o.x) * n.x + (s.end.y - o.y) * n.y;
    const double dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
    const double k = n.x * dx + n.y * dy;
    if (IsZERO(k))
        return 0;
    const double t = -ds / k;
    p = GPoint2d(s.start.x + t * dx, s.start.y + t * dy);
    // An end on the line counts as lying on the positive side.
    if (IsZERO(ds))
        return de < -ZERO ? 1 : -1;
    if (IsZERO(de))
        return ds < -ZERO ? 1 : -1;
    return (ds < 0) != (de < 0) ? 1 : -1;
}

int GetCrossPoint(GPoint2d& p, const SLine2d& a, const SLine2d& b)
{
    const double ax = a.end.x - a.start.x, ay = a.end.y - a.start.y;
    const double bx = b.end.x - b.start.x, by = b.end.y - b.start.y;
    const double c = ax * by - ay * bx;
    if (IsZERO(c))
        return 0;
    const double t = ((a.start.y - b.start.y) * bx - (a.start.x - b.start.x) * by) / c;
    p = GPoint2d(a.start.x + t * ax, a.start.y + t * ay);
    // The parameter on b along a component that is not within ZERO; for a b
    // shorter than that in both axes, along its larger component (c is not 0,
    // so that one is not 0 either).
    const bool alongX = std::fabs(bx) > ZERO || (std::fabs(by) <= ZERO && std::fabs(bx) >= std::fabs(by));
    const double u = alongX ? (p.x - b.start.x) / bx : (p.y - b.start.y) / by;
    if (u < -ZERO2 || u > 1 + ZERO2 || t < -ZERO)
        return 0;
    return t <= 1 + ZERO ? 1 : -1;
}

namespace {

// The level lies 0.0001 below the plane: an end on the plane, or just below
// it, counts as above.
bool EndsStraddle(double ds, double de)
{
    const double level = -0.0001;
    return (ds > level && de < level) || (de > level && ds < level);
}

} // namespace

bool StraddlesPlane(const GVector3d& n, const GPoint3d& o, const SLine3d& s)
{
    return EndsStraddle(n * (s.start - o), n * (s.end - o));
}

int GetCrossPoint(GPoint3d& p, const GVector3d& n, const GPoint3d& o, const SLine3d& s)
{
    const double ds = n * (s.start - o);
    const double de = n * (s.end - o);
    if (IsZERO2(ds - de))
        return 0;
    p = (s.start * de - s.end * ds) / (de - ds);
    const GPoint3d u = p - s.start, v = s.end - p;
    if (NotZERO(u.y * v.z - u.z * v.y) || NotZERO(u.z * v.x - u.x * v.z) || NotZERO(u.x * v.y - u.y * v.x))
        return 0;
    return EndsStraddle(ds, de) ? 1 : -1;
}

int GetCrossPoint(GPoint3d& p, const SFace& f, const SLine3d& s)
{
    if (f.GetSize() == 0 || !f.GetParent())
        return 0;
    return GetCrossPoint(p, f.m_normal, f.GetPoint(0), s);
}

int GetCrossPoint(GPoint3d& p, const SLine3d& a, const SLine3d& b)
{
    double t = 0;
    if (!SolveLines(t, a, b, ZERO))
        return 0;
    const GPoint3d da = a.end - a.start, db = b.end - b.start;
    p = a.start + da * t;
    const double ax = std::fabs(db.x), ay = std::fabs(db.y), az = std::fabs(db.z);
    double u;
    if (ax > ay && ax > az)
        u = (p.x - b.start.x) / db.x;
    else if (ay >= ax && ay > az)
        u = (p.y - b.start.y) / db.y;
    else
        u = (p.z - b.start.z) / db.z;
    if ((u < 0 || u > 1) && p != b.start && p != b.end)
        return 0;
    if (t < 0 && p != a.start)
        return 0;
    if (t < 1)
        return 1;
    return p == a.end ? 1 : -1;
}

int GetCrossPoint(GPoints2d& pts, const SFace& a, SFace& b)
{
    pts.RemoveAll();
    const SArray<SLine3d> ea = PlanEdges(a), eb = PlanEdges(b);
    for (int i = 0; i < ea.GetSize(); ++i) {
        for (int j = 0; j < eb.GetSize(); ++j) {
            GPoint3d p;
            if (!CrossTwoLines(p, ea[i], eb[j]))
                continue;
            const GPoint2d q = Plan(p);
            if (IsPointOnSegment1(Plan(ea[i].start), Plan(ea[i].end), q, 0.0001) &&
                IsPointOnSegment1(Plan(eb[j].start), Plan(eb[j].end), q, 0.0001))
                pts.Add(q);
        }
    }
    return pts.GetSize();
}

bool CrossTwoLines(GPoint3d& p, const SLine3d& a, const SLine3d& b)
{
    double t = 0;
    if (!SolveLines(t, a, b, 0.0001))
        return false;
    p = a.start + (a.end - a.start) * t;
    return true;
}

double GetDistancePointToLine(GPoint2d& foot, const GPoint2d& q, const SLine2d& s)
{
    const double dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
    const double dd = dx * dx + dy * dy;
    if (dd < 1e-8) {
        foot = s.start;
        return std::sqrt(DistSq(q, s.start));
    }
    const double t = ((q.x - s.start.x) * dx + (q.y - s.start.y) * dy) / dd;
    foot = GPoint2d(s.start.x + t * dx, s.start.y + t * dy);
    return std::sqrt(DistSq(q, foot));
}

GPoint2d ProjectPointToSegment2D(const GPoint2d& q, const SLine2d& s, double& distance)
{
    const double dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
    const double dd = dx * dx + dy * dy;
    double t = 0;
    if (dd > 1e-10)
        t = std::clamp(((q.x - s.start.x) * dx + (q.y - s.start.y) * dy) / dd, 0.0, 1.0);
    const GPoint2d r(s.start.x + t * dx, s.start.y + t * dy);
    distance = std::sqrt(DistSq(q, r));
    return r;
}

bool IsPointOnLine2D(const GPoint2d& a, const GPoint2d& b, GPoint2d q, double tolerance, double& t)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double dd = dx * dx + dy * dy;
    if (dd < 1e-10)
        return false;
    t = std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / dd, 0.0, 1.0);
    return DistSq(q, GPoint2d(a.x + t * dx, a.y + t * dy)) <= tolerance * tolerance;
}

bool IsPointOnLine2dHorizontal(const GPoint2d& a, const GPoint2d& b, const GPoint2d& q, double& t)
{
    const double dy = b.y - a.y;
    if (std::fabs(dy) < 1e-9)
        return false;
    t = (q.y - a.y) / dy;
    return t >= 0 && t <= 1;
}

bool IsPointOnSegment1(const GPoint2d& a, const GPoint2d& b, const GPoint2d& q, double tolerance)
{
    const GVector2d u(a, b), v(a, q), w(b, q);
    if (std::fabs(v.y * u.x - v.x * u.y) > tolerance)
        return false;
    return !(w * v > tolerance);
}

GPoint3d SnapPointOnLine(const GPoint3d& q, const SLine3d& s)
{
    const double dy = s.end.y - s.start.y;
    double t = std::fabs(dy) > 1e-12 ? (q.y - s.start.y) / dy : 0;
    if (t > 1)
        t = 1;
    else if (!(t > 0))
        t = 0;
    return s.start + (s.end - s.start) * t;
}

double DistSq(const GPoint2d& a, const GPoint2d& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

XFORM CalRotateMatrix(double angle, GPoint3d c)
{
    const double cs = std::cos(angle), sn = std::sin(angle);
    XFORM x;
    x.eM11 = float(cs);
    x.eM12 = float(-sn);
    x.eM21 = float(sn);
    x.eM22 = float(cs);
    x.eDx = float(c.x - c.x * cs - c.y * sn);
    x.eDy = float(c.y - c.y * cs + c.x * sn);
    return x;
}

int Orientation(const CPoint& p, const CPoint& q, const CPoint& r)
{
    const int64_t v = (int64_t(q.y) - p.y) * (int64_t(r.x) - q.x) - (int64_t(q.x) - p.x) * (int64_t(r.y) - q.y);
    if (v == 0)
        return 0;
    return v > 0 ? 1 : 2;
}

bool OnSegment(const CPoint& a, const CPoint& b, const CPoint& q)
{
    return std::min(a.x, b.x) <= q.x && q.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= q.y &&
           q.y <= std::max(a.y, b.y);
}

bool SegmentIntersect(const CPoint& p1, const CPoint& q1, const CPoint& p2, const CPoint& q2)
{
    const int o1 = Orientation(p1, q1, p2), o2 = Orientation(p1, q1, q2);
    const int o3 = Orientation(p2, q2, p1), o4 = Orientation(p2, q2, q1);
    if (o1 != o2 && o3 != o4)
        return true;
    return (o1 == 0 && OnSegment(p1, q1, p2)) || (o2 == 0 && OnSegment(p1, q1, q2)) ||
           (o3 == 0 && OnSegment(p2, q2, p1)) || (o4 == 0 && OnSegment(p2, q2, q1));
}

bool LineIntersectsRect(const CRect& r, const CPoint& a, const CPoint& b)
{
    if (r.PtInRect(a) || r.PtInRect(b))
        return true;
    const CPoint lt(r.left, r.top), rt(r.right, r.top), rb(r.right, r.bottom), lb(r.left, r.bottom);
    return SegmentIntersect(a, b, lt, rt) || SegmentIntersect(a, b, rt, rb) || SegmentIntersect(a, b, rb, lb) ||
           SegmentIntersect(a, b, lb, lt);
}
