// The solid of one band of a span element: a prism over the tessellated
// outline between two level surfaces. A plane level shapes the prism
// directly; a cylindrical level first cuts the prism flat at the surface's
// extreme height over the outline, and a cutter filling the space between
// that flat face and the curved surface is then subtracted.
#include <algorithm>
#include <cmath>
#include <vector>

#include "material/grid/spanelement.h"
#include "object/boolean.h"
#include "object/face.h"
#include "object/gframe2d.h"

namespace {

struct Level {
    int kind = 0;
    GPoint3d A, B;
    GPoint2d u, w;  // slope direction and u turned clockwise
    double L = 0, dz = 0, R = 0;
    bool Arc() const { return kind == 1 && std::fabs(dz) > 1e-9 && L > 1e-12; }
};

Level MakeLevel(int kind, const GPoint3d& A, const GPoint3d& B) {
    Level l;
    l.kind = kind;
    l.A = A;
    l.B = B;
    const double dx = B.x - A.x, dy = B.y - A.y;
    l.L = std::hypot(dx, dy);
    l.u = l.L > 1e-12 ? GPoint2d(dx / l.L, dy / l.L) : GPoint2d(1, 0);
    l.w = GPoint2d(l.u.y, -l.u.x);
    l.dz = B.z - A.z;
    if (l.Arc()) l.R = (l.dz * l.dz + l.L * l.L) / (2.0 * std::fabs(l.dz));
    return l;
}

double Along(const Level& l, const GPoint2d& q) { return (q.x - l.A.x) * l.u.x + (q.y - l.A.y) * l.u.y; }
double Across(const Level& l, const GPoint2d& q) { return (q.x - l.A.x) * l.w.x + (q.y - l.A.y) * l.w.y; }

// The rise of an arc level at s along its slope (beyond the radius: its end).
double Rise(const Level& l, double s) {
    const double c = std::min(std::fabs(s), l.R);
    const double h = l.R - std::sqrt(std::max(l.R * l.R - c * c, 0.0));
    return l.dz > 0.0 ? h : -h;
}

double PlaneHeight(const Level& l, const GPoint2d& q) {
    if (l.L <= 1e-12) return l.A.z;
    return l.A.z + l.dz * Along(l, q) / l.L;
}

GPoint3d Frame(const Level& l, double s, double t, double h) {
    return GPoint3d(l.A.x + l.u.x * s + l.w.x * t, l.A.y + l.u.y * s + l.w.y * t, l.A.z + h);
}

void AddFace(SObject& solid, const std::vector<GPoint3d>& pts, int type) {
    GPoints3d polygon;
    for (const GPoint3d& p : pts) polygon.Add(p);
    solid.AddFace(polygon, SFaceData(type, false, 0, 0, 0));
}

// The cutter of an arc level over the outline's extent in its (s, t) frame:
// the space between the curved surface and the flat face at height H.
void BuildCutter(SObject& cutter, const Level& l, const GPoint2d& lo, const GPoint2d& hi, double tmin, double tmax,
                 double H, bool upper) {
    // lo, hi: (s, h) of the outline's extremes along the slope.
    const double c = std::hypot(hi.x - lo.x, hi.y - lo.y);
    GFrame2d profile;
    profile.Add(lo);
    profile.Add(hi);
    profile.SetLoop(false);
    if (c > 1e-9 && c < 2.0 * l.R) {
        const double sag = l.R - std::sqrt(l.R * l.R - c * c / 4.0);
        const GPoint2d mid = (lo + hi) / 2.0;
        GPoint2d n(-(hi.y - lo.y) / c, (hi.x - lo.x) / c);
        // The circle's centre lies above the surface for a rising level
        // (h = R - sqrt(R² - s²)), so the arc bulges away from it.
        const GPoint2d centre(0.0, l.dz > 0.0 ? l.R : -l.R);
        if ((mid.x - centre.x) * n.x + (mid.y - centre.y) * n.y < 0.0) n = GPoint2d(-n.x, -n.y);
        profile.InsertCircle(0, mid + n * sag, 1.0);
    }
    GPoints2d inner;
    profile.Transform(inner);
    std::vector<GPoint2d> pts;
    for (INT_PTR i = 0; i < inner.GetSize(); ++i) pts.push_back(inner[i]);
    if (pts.empty() || std::hypot(pts.front().x - lo.x, pts.front().y - lo.y) > 1e-9) pts.insert(pts.begin(), lo);
    if (std::hypot(pts.back().x - hi.x, pts.back().y - hi.y) > 1e-9) pts.push_back(hi);
    const int flatType = upper ? kFaceLid : kFaceBottom;
    for (double t : {tmin, tmax}) {
        std::vector<GPoint3d> side;
        for (const GPoint2d& p : pts) side.push_back(Frame(l, p.x, t, p.y));
        side.push_back(Frame(l, hi.x, t, H));
        side.push_back(Frame(l, lo.x, t, H));
        AddFace(cutter, side, kFaceSide);
    }
    for (const GPoint2d& e : {lo, hi})
        AddFace(cutter, {Frame(l, e.x, tmin, e.y), Frame(l, e.x, tmax, e.y), Frame(l, e.x, tmax, H), Frame(l, e.x, tmin, H)},
                kFaceSide);
    AddFace(cutter, {Frame(l, lo.x, tmin, H), Frame(l, hi.x, tmin, H), Frame(l, hi.x, tmax, H), Frame(l, lo.x, tmax, H)},
            flatType);
    for (size_t j = 1; j < pts.size(); ++j)
        AddFace(cutter,
                {Frame(l, pts[j - 1].x, tmin, pts[j - 1].y), Frame(l, pts[j].x, tmin, pts[j].y),
                 Frame(l, pts[j].x, tmax, pts[j].y), Frame(l, pts[j - 1].x, tmax, pts[j - 1].y)},
                flatType);
    cutter.Setup();
}

// The ring of one level over the outline: heights, and for an arc level its
// flat height and cutter.
struct Ring {
    std::vector<GPoint3d> points;
    bool cut = false;
    SObject cutter;
};

void BuildRing(Ring& ring, const Level& l, const GPoints2d& q, bool upper) {
    const int n = static_cast<int>(q.GetSize());
    ring.points.clear();
    if (!l.Arc()) {
        for (int k = 0; k < n; ++k) ring.points.push_back(GPoint3d(q[k].x, q[k].y, PlaneHeight(l, q[k])));
        return;
    }
    double H = 0.0;
    GPoint2d lo, hi;
    double tmin = 0, tmax = 0;
    for (int k = 0; k < n; ++k) {
        const double s = Along(l, q[k]), t = Across(l, q[k]), h = Rise(l, s);
        H = upper ? std::max(H, h) : std::min(H, h);
        if (k == 0) {
            lo = hi = GPoint2d(s, h);
            tmin = tmax = t;
            continue;
        }
        if (s < lo.x) lo = GPoint2d(s, h);
        else if (s > hi.x) hi = GPoint2d(s, h);
        tmin = std::min(tmin, t);
        tmax = std::max(tmax, t);
    }
    for (int k = 0; k < n; ++k) ring.points.push_back(GPoint3d(q[k].x, q[k].y, l.A.z + H));
    if (hi.x - lo.x > 1e-9 && tmax - tmin > 1e-9) {
        BuildCutter(ring.cutter, l, lo, hi, tmin, tmax, H, upper);
        ring.cut = true;
    }
}

void Subtract(SObject& solid, const SObject& cutter) {
    SObject result;
    result = solid;
    result.RemoveAll();
    if (BooleanObjectNot(nullptr, &result, &cutter, &solid, nullptr)) solid.CopyShape(&result);
}

}  // namespace

void SSpan::MakeObject(int band, SObject* out) const {
    if (!out || band < 0 || band >= GetSpanSize() || m_Frame.GetSize() == 0) return;
    const GBase base = GetBase();
    const Level lower = MakeLevel(m_Kinds[band], m_First[band].ToGlobal(base), m_Second[band].ToGlobal(base));
    const Level upper =
        MakeLevel(m_Kinds[band + 1], m_First[band + 1].ToGlobal(base), m_Second[band + 1].ToGlobal(base));
    GPoints2d q;
    m_Frame.ToGlobal(base).Transform(q);
    const int n = static_cast<int>(q.GetSize());
    if (n < 3) return;
    Ring top, bottom;
    BuildRing(top, upper, q, true);
    BuildRing(bottom, lower, q, false);
    AddFace(*out, top.points, kFaceLid);
    AddFace(*out, bottom.points, kFaceLid);
    for (int k = 0; k < n; ++k) {
        const int p = k == 0 ? n - 1 : k - 1;
        AddFace(*out, {top.points[p], bottom.points[p], bottom.points[k], top.points[k]}, kFaceLid);
    }
    out->m_baseParts = static_cast<BYTE>(GetBaseParts());
    out->m_floorID = m_dwFloorID;
    out->m_spanID = m_Spans[band];
    out->Setup();
    if (top.cut) Subtract(*out, top.cutter);
    if (bottom.cut) Subtract(*out, bottom.cutter);
    out->AdvancedSetup();
}
