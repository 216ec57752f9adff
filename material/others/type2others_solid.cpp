// The solids of the others element of constant section: the section swept
// along the frame (the body), and under the section's bottom run the
// excavation, leveling concrete and broken stone swept the same way.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "material/kit/mitre.h"
#include "material/lists/list.h"
#include "material/others/type2others.h"

// The frame and section prepared for one build.
struct Type2Sweep {
    GFrame3d frame;
    kit::SweepFrame joints;
    GFrame2d section;  // shifted by the placement
    int edges = 0;
};

namespace {

using Point = std::function<GPoint3d(const kit::CrossLine&)>;

// A section point (x, y) laid across the frame: y grows downward.
Point At(double x, double y) {
    return [x, y](const kit::CrossLine& c) {
        GPoint3d p = c.Offset(x);
        p.z -= y;
        return p;
    };
}

struct ProfileSegment {
    Point a, b;
    SFaceData data;
};

GPoints3d Polygon(std::initializer_list<GPoint3d> pts) {
    GPoints3d q;
    for (const GPoint3d& p : pts) q.Add(p);
    return q;
}

SFaceData Face(int type, bool calculate = false, int form = 0) { return SFaceData(type, calculate, form, 0, 0); }

// Sweeps the profile along every edge of the frame: one four-sided face per
// frame sub-segment and profile segment.
void Sweep(SObject* solid, const Type2Sweep& s, const std::function<std::vector<ProfileSegment>(int edge)>& profile) {
    for (int i = 0; i < s.edges; ++i) {
        const std::vector<kit::CrossLine> lines = s.joints.CrossLines(s.frame, i);
        const std::vector<ProfileSegment> segs = profile(i);
        for (size_t j = 1; j < lines.size(); ++j)
            for (const ProfileSegment& seg : segs)
                solid->AddFace(Polygon({seg.a(lines[j - 1]), seg.a(lines[j]), seg.b(lines[j]), seg.b(lines[j - 1])}),
                               seg.data);
    }
}

// The outward normal of a section chord (section coordinates, y down).
GVector2d OutwardNormal(const GPoint2d& from, const GPoint2d& to, double area) {
    const GVector2d chord(from, to);
    GVector2d n(chord, false);
    if (area > 0.0) n = -n;
    return n;
}

int FaceTypeOf(const GVector2d& n) {
    if (n.y <= SType2Others::kLidLimit) return kFaceLid;
    if (n.y < SType2Others::kBottomLimit) return kFaceSide;
    return kFaceBottom;
}

}  // namespace

void SType2Others::MakeObject(SObject* solid, int kind, int flag) {
    SMaterial::MakeObject(solid, kind, flag);
    if (!solid) return;
    Type2Sweep s;
    m_Frame.ToGlobal(s.frame, GetBase());
    s.edges = s.frame.GetLineSize();
    const kivOthersList2* row = Row();
    if (s.edges < 1 || !row) return;
    const SRect2d rect = SectionRect();
    s.section = row->GetShape();
    s.section += GPoint2d(Shift(rect), 0.0);
    s.joints = kit::SweepFrame(s.frame);
    if (kind == kBody)
        MakeBody(solid, s);
    else if (kind >= kExcavationSolid && kind <= kBrokenStoneSolid)
        MakeEarthwork(solid, kind, s);
}

void SType2Others::MakeBody(SObject* solid, const Type2Sweep& s) const {
    const GFrame2d& sec = s.section;
    const double area = sec.GetSpace();
    const int sectionEdges = sec.GetLineSize();
    std::vector<GPoints2d> points(static_cast<size_t>(sectionEdges));
    for (int k = 0; k < sectionEdges; ++k) sec.Transform(k, points[k]);

    // The section outline laid across the frame at one end.
    auto cap = [&](const kit::CrossLine& c) {
        GPoints3d q;
        for (const GPoints2d& pts : points)
            for (INT_PTR l = 0; l + 1 < pts.GetSize(); ++l) q.Add(At(pts[l].x, pts[l].y)(c));
        solid->AddFace(q, Face(kFaceSide, IsSide()));
    };
    const int n = s.frame.GetSize();
    if (!s.frame.IsLoop()) {
        kit::CrossLine c;
        c.point = s.frame.GetPoint(0);
        c.dir = s.joints.dir[0];
        cap(c);
    }
    Sweep(solid, s, [&](int i) {
        std::vector<ProfileSegment> segs;
        const bool frameArc = s.frame.IsCircle(i);
        const bool rising = std::fabs(s.frame.GetPoint(i).z - s.frame.GetPoint(s.frame.Next(i)).z) > 0.0001;
        for (int k = 0; k < sectionEdges; ++k) {
            const GPoints2d& pts = points[k];
            if (pts.GetSize() < 2) continue;
            const GVector2d nk = OutwardNormal(pts[0], pts[pts.GetSize() - 1], area);
            const int type = FaceTypeOf(nk);
            const bool calc = type == kFaceLid ? IsLid() : type == kFaceBottom ? IsBottom() : IsSide();
            int form = 0;
            if (sec.IsCircle(k))
                form = frameArc ? 3 : 1;
            else if (frameArc)
                form = std::fabs(nk.y) <= 0.0001 ? 1 : rising ? 4 : std::fabs(nk.x) <= 0.0001 ? 0 : 2;
            for (INT_PTR l = 1; l < pts.GetSize(); ++l)
                segs.push_back({At(pts[l - 1].x, pts[l - 1].y), At(pts[l].x, pts[l].y), Face(type, calc, form)});
        }
        return segs;
    });
    if (!s.frame.IsLoop()) {
        kit::CrossLine c;
        c.point = s.frame.GetPoint(n - 1);
        c.dir = s.joints.dir[n - 1];
        cap(c);
    }
    solid->Setup();
}

void SType2Others::MakeEarthwork(SObject* solid, int kind, const Type2Sweep& s) const {
    const GFrame2d& sec = s.section;
    const double area = sec.GetSpace();
    const int sectionEdges = sec.GetLineSize();
    if (sectionEdges < 1) return;
    // The bottom run: consecutive straight edges facing down, through the
    // last one that reaches the deepest level.
    SRect2d bounds;
    sec.GetRect(bounds);
    const double y1 = bounds.top, y2 = bounds.bottom;
    auto isBottom = [&](int k) {
        if (sec.IsCircle(k)) return false;
        const GPoint2d a = sec.GetPoint(k), b = sec.GetPoint(sec.Next(k));
        return OutwardNormal(a, b, area).y >= kBottomLimit;
    };
    int chosen = -1;
    for (int k = 0; k < sectionEdges; ++k) {
        const double deep = std::max(sec.GetPoint(k).y, sec.GetPoint(sec.Next(k)).y);
        if (isBottom(k) && std::fabs(deep - y2) <= 0.0001) chosen = k;
    }
    if (chosen < 0) return;
    int first = chosen, steps = 0;
    while (steps < sectionEdges - 1 && isBottom((first - 1 + sectionEdges) % sectionEdges)) {
        first = (first - 1 + sectionEdges) % sectionEdges;
        ++steps;
    }
    std::vector<GPoint2d> chain{sec.GetPoint(first)};
    for (int k = first, count = 0; count < sectionEdges && isBottom(k); k = (k + 1) % sectionEdges, ++count) {
        GPoints2d pts;
        sec.Transform(k, pts);
        for (INT_PTR l = 1; l < pts.GetSize(); ++l) chain.push_back(pts[l]);
    }
    const bool lastIsL = area >= 0.0;
    const GPoint2d L = lastIsL ? chain.back() : chain.front(), R = lastIsL ? chain.front() : chain.back();
    const int m = static_cast<int>(chain.size());

    double tL = 0.0, tB = 0.0;
    GetUnderThickness(tL, tB);
    const double sub = tL + tB;
    const int n = s.frame.GetSize();
    const bool open = !s.frame.IsLoop();
    // The two ends of an open frame: vertex, plan normal and outward tangent.
    struct End {
        GPoint3d v;
        GVector2d p, t;
    };
    std::vector<End> ends;
    if (open) {
        const GVector2d t0 = s.frame.StartEdgeTangent(0);
        ends.push_back({s.frame.GetPoint(0), s.joints.dir[0], GVector2d(-t0.x, -t0.y)});
        ends.push_back({s.frame.GetPoint(n - 1), s.joints.dir[n - 1], s.frame.EndEdgeTangent(s.edges - 1)});
    }
    // p + along·P + out·T in plan at height z.
    auto place = [](const End& e, double along, double out, double z) {
        return GPoint3d(e.v.x + along * e.p.x + out * e.t.x, e.v.y + along * e.p.y + out * e.t.y, z);
    };

    if (kind == kExcavationSolid) {
        const SList* list = List();
        const double gl = list ? list->m_Floor.GetExcavationGL(m_dwFloorID) : 0.0;
        double zb = 0.0, zt = gl;
        for (int v = 0; v < n; ++v) {
            const double z = s.frame.GetPoint(v).z;
            zb = v == 0 ? z - y2 - sub : std::min(zb, z - y2 - sub);
            zt = std::max(zt, z - y1 - sub);
        }
        const double depth = gl - zb;
        if (depth <= 0.0001) return;
        double xe = 0.0, slope = 0.0;
        GetWorkArea(depth, xe, slope);
        const double dL = L.y + sub, dR = R.y + sub;
        auto upper = [zt](double x, double d, double sign, double slope) {
            return Point([=](const kit::CrossLine& c) {
                GPoint3d p = c.Offset(x + sign * slope * (zt - (c.point.z - d)));
                p.z = zt;
                return p;
            });
        };
        Sweep(solid, s, [&](int) {
            std::vector<ProfileSegment> segs;
            for (int k = 1; k < m; ++k)
                segs.push_back({At(chain[k - 1].x, chain[k - 1].y + sub), At(chain[k].x, chain[k].y + sub),
                                Face(kFaceBottom)});
            const Point lob = At(L.x - xe, dL), rob = At(R.x + xe, dR);
            const Point lup = upper(L.x - xe, dL, -1.0, slope), rup = upper(R.x + xe, dR, 1.0, slope);
            segs.push_back({At(L.x, dL), lob, Face(kFaceBottom)});
            segs.push_back({lob, lup, Face(kFaceSide)});
            segs.push_back({lup, rup, Face(kFaceLid)});
            segs.push_back({rup, rob, Face(kFaceSide)});
            segs.push_back({rob, At(R.x, dR), Face(kFaceBottom)});
            return segs;
        });
        for (const End& e : ends) {
            std::vector<GPoint3d> b(m), bo(m), t(m);
            for (int k = 0; k < m; ++k) {
                b[k] = place(e, chain[k].x, 0.0, e.v.z - (chain[k].y + sub));
                const double dk = zt - b[k].z;
                bo[k] = place(e, chain[k].x, xe, b[k].z);
                t[k] = place(e, chain[k].x, slope * dk + xe, zt);
            }
            for (int k = 0; k + 1 < m; ++k) {
                solid->AddFace(Polygon({b[k], bo[k], bo[k + 1], b[k + 1]}), Face(kFaceBottom));
                solid->AddFace(Polygon({t[k], bo[k], bo[k + 1], t[k + 1]}), Face(kFaceSide));
            }
            // The corner at one side (sign −1 at L, +1 at R): its upper side
            // point H and upper corner K.
            auto corner = [&](const GPoint2d& c, double d, double sign, GPoint3d& h, GPoint3d& kk) {
                const GPoint3d c0 = place(e, c.x, 0.0, e.v.z - d);
                const double dc = zt - c0.z;
                const GPoint3d c1 = place(e, c.x + sign * xe, 0.0, c0.z), c2 = place(e, c.x + sign * xe, xe, c0.z);
                const GPoint3d c3 = place(e, c.x, xe, c0.z);
                kk = place(e, c.x + sign * (xe + slope * dc), slope * dc + xe, zt);
                h = place(e, c.x + sign * (xe + slope * dc), 0.0, zt);
                solid->AddFace(Polygon({c0, c1, c2, c3}), Face(kFaceBottom));
                solid->AddFace(Polygon({place(e, c.x, slope * dc + xe, zt), kk, c2, c3}), Face(kFaceSide));
                solid->AddFace(Polygon({h, kk, c2, c1}), Face(kFaceSide));
            };
            GPoint3d hL, kL, hR, kR;
            corner(L, dL, -1.0, hL, kL);
            corner(R, dR, 1.0, hR, kR);
            const bool firstIsL = !lastIsL;
            GPoints3d top;
            top.Add(firstIsL ? hL : hR);
            top.Add(firstIsL ? kL : kR);
            for (int k = 0; k < m; ++k) top.Add(t[k]);
            top.Add(firstIsL ? kR : kL);
            top.Add(firstIsL ? hR : hL);
            solid->AddFace(top, Face(kFaceLid));
        }
        solid->Setup();
        return;
    }

    // Leveling concrete (kind 2) and broken stone (kind 3) bands.
    const double u = kind == kLevelingSolid ? 0.0 : tL, w = kind == kLevelingSolid ? tL : tL + tB;
    const double e = IsExtraExcavated() ? 100.0 : 0.0;
    Sweep(solid, s, [&](int) {
        std::vector<ProfileSegment> segs;
        for (int k = 1; k < m; ++k) {
            segs.push_back({At(chain[k - 1].x, chain[k - 1].y + u), At(chain[k].x, chain[k].y + u), Face(kFaceLid)});
            segs.push_back(
                {At(chain[k - 1].x, chain[k - 1].y + w), At(chain[k].x, chain[k].y + w), Face(kFaceBottom)});
        }
        for (auto [c, sign] : {std::pair{L, -1.0}, {R, 1.0}}) {
            const Point a = At(c.x, c.y + u), b = At(c.x, c.y + w);
            const Point ao = At(c.x + sign * e, c.y + u), bo = At(c.x + sign * e, c.y + w);
            segs.push_back({a, ao, Face(kFaceBottom)});
            segs.push_back({bo, ao, Face(kFaceSide, IsSide())});
            segs.push_back({bo, b, Face(kFaceLid)});
        }
        return segs;
    });
    for (const End& end : ends) {
        auto pv = [&](double x, double y, double out) { return place(end, x, out, end.v.z - y); };
        for (int k = 0; k + 1 < m; ++k) {
            const GPoint2d p = chain[k], q = chain[k + 1];
            solid->AddFace(Polygon({pv(p.x, p.y + u, 0), pv(q.x, q.y + u, 0), pv(q.x, q.y + u, e), pv(p.x, p.y + u, e)}),
                           Face(kFaceLid));
            solid->AddFace(Polygon({pv(p.x, p.y + w, e), pv(q.x, q.y + w, e), pv(q.x, q.y + u, e), pv(p.x, p.y + u, e)}),
                           Face(kFaceSide, IsSide()));
            solid->AddFace(Polygon({pv(p.x, p.y + w, e), pv(q.x, q.y + w, e), pv(q.x, q.y + w, 0), pv(p.x, p.y + w, 0)}),
                           Face(kFaceBottom));
        }
        for (auto [c, sign] : {std::pair{L, -1.0}, {R, 1.0}}) {
            const double xo = c.x + sign * e;
            const GPoint3d a = pv(c.x, c.y + u, 0), ao = pv(xo, c.y + u, 0), b = pv(c.x, c.y + w, 0),
                           bo = pv(xo, c.y + w, 0);
            const GPoint3d a1 = pv(c.x, c.y + u, e), ao1 = pv(xo, c.y + u, e), b1 = pv(c.x, c.y + w, e),
                           bo1 = pv(xo, c.y + w, e);
            solid->AddFace(Polygon({a, ao, ao1, a1}), Face(kFaceBottom));
            solid->AddFace(Polygon({bo, ao, ao1, bo1}), Face(kFaceSide, IsSide()));
            solid->AddFace(Polygon({bo, b, b1, bo1}), Face(kFaceLid));
            solid->AddFace(Polygon({ao1, a1, b1, bo1}), Face(kFaceSide, IsSide()));
        }
    }
    solid->Setup();
}
