// The four solids of the free-form others element: the concrete body between
// its two planes, the leveling concrete and broken stone layers under it and
// the excavation around them.
#include <algorithm>
#include <vector>

#include "material/kit/mitre.h"
#include "material/lists/list.h"
#include "material/others/type0others.h"

namespace {

void AddFace(SObject* solid, const GPoints3d& pts, int type, bool calculate, int form = 0) {
    solid->AddFace(pts, SFaceData(type, calculate, form, 0, 0));
}

GPoints3d Quad(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const GPoint3d& d) {
    GPoints3d q;
    q.Add(a);
    q.Add(b);
    q.Add(c);
    q.Add(d);
    return q;
}

// A point of the outline with its offset direction and factor.
struct OutlinePoint {
    GPoint3d bottom;  // on the lower plane
    GVector2d dir;
    double fac = 1.0;
    GPoint3d Out(double x, double z) const { return GPoint3d(bottom.x + x * fac * dir.x, bottom.y + x * fac * dir.y, z); }
};

}  // namespace

void SType0Others::MakeObject(SObject* solid, int kind, int flag) {
    SMaterial::MakeObject(solid, kind, flag);
    if (!solid) return;
    const GFrame2d g = m_Frame.ToGlobal(GetBase());
    const int edges = g.GetLineSize();
    if (kind == kBody) {
        GPoints3d upper, lower;
        for (int i = 0; i < edges; ++i) {
            const GPoints2d q = g.Transform(i);
            const int m = static_cast<int>(q.GetSize());
            const int form = g.IsCircle(i) ? 1 : 0;
            for (int j = 0; j < m; ++j) {
                const GPoint3d t(q[j].x, q[j].y, GetTopHeightAt(q[j])), b(q[j].x, q[j].y, GetBottomHeightAt(q[j]));
                if (j + 1 < m) {
                    const GPoint3d t1(q[j + 1].x, q[j + 1].y, GetTopHeightAt(q[j + 1]));
                    const GPoint3d b1(q[j + 1].x, q[j + 1].y, GetBottomHeightAt(q[j + 1]));
                    AddFace(solid, Quad(t, t1, b1, b), kFaceSide, IsSide(), form);
                    upper.Add(t);
                    lower.Add(b);
                }
            }
        }
        AddFace(solid, upper, kFaceLid, IsLid());
        AddFace(solid, lower, kFaceBottom, IsBottom());
    } else if (kind >= kExcavationSolid && kind <= kBrokenStoneSolid && edges > 0) {
        // Offsets point away from the outline whichever way it runs.
        GFrame3d g3;
        g3 = g;
        const kit::SweepFrame sweep(g3);
        const double turn = g.GetSpace() < 0.0 ? -1.0 : 1.0;
        std::vector<std::vector<OutlinePoint>> runs;
        for (int i = 0; i < edges; ++i) {
            std::vector<OutlinePoint> run;
            for (const kit::CrossLine& c : sweep.CrossLines(g3, i)) {
                OutlinePoint p;
                p.bottom = GPoint3d(c.point.x, c.point.y, GetBottomHeightAt(GPoint2d(c.point.x, c.point.y)));
                p.dir = GVector2d(c.dir.x * turn, c.dir.y * turn);
                p.fac = c.fac;
                run.push_back(p);
            }
            runs.push_back(run);
        }
        double t1 = 0.0, t2 = 0.0;
        GetUnderThickness(t1, t2);
        GPoints3d upper, lower;
        if (kind == kExcavationSolid) {
            double low = 0.0, high = List() ? List()->m_Floor.GetExcavationGL(m_dwFloorID) : 0.0;
            for (int i = 0; i < edges; ++i) {
                const double z = runs[i].front().bottom.z;
                low = i == 0 ? z - t1 - t2 : std::min(low, z - t1 - t2);
                high = std::max(high, z);
            }
            if (high - low > 0.0001) {
                double w = 0.0, s = 0.0;
                GetWorkArea(high - low, w, s);
                for (const auto& run : runs) {
                    for (size_t j = 1; j < run.size(); ++j) {
                        const OutlinePoint &a = run[j - 1], &b = run[j];
                        const double za = a.bottom.z - t1 - t2, zb = b.bottom.z - t1 - t2;
                        const GPoint3d ta = a.Out((high - za) * s + w, high), tb = b.Out((high - zb) * s + w, high);
                        const GPoint3d oa = a.Out(w, za), ob = b.Out(w, zb);
                        const GPoint3d ia = a.Out(0.0, za), ib = b.Out(0.0, zb);
                        AddFace(solid, Quad(ta, oa, ob, tb), kFaceSide, false);
                        AddFace(solid, Quad(ia, oa, ob, ib), kFaceBottom, false);
                        upper.Add(ta);
                        lower.Add(ia);
                    }
                }
                AddFace(solid, upper, kFaceLid, false);
                AddFace(solid, lower, kFaceBottom, false);
            }
        } else {
            const double x = IsExtraExcavated() ? 100.0 : 0.0;
            const double a = kind == kLevelingSolid ? 0.0 : t1, b = kind == kLevelingSolid ? t1 : t1 + t2;
            for (const auto& run : runs) {
                for (size_t j = 1; j < run.size(); ++j) {
                    const OutlinePoint &p = run[j - 1], &c = run[j];
                    const GPoint3d itp = p.Out(0.0, p.bottom.z - a), itc = c.Out(0.0, c.bottom.z - a);
                    const GPoint3d otp = p.Out(x, p.bottom.z - a), otc = c.Out(x, c.bottom.z - a);
                    const GPoint3d ibp = p.Out(0.0, p.bottom.z - b), ibc = c.Out(0.0, c.bottom.z - b);
                    const GPoint3d obp = p.Out(x, p.bottom.z - b), obc = c.Out(x, c.bottom.z - b);
                    AddFace(solid, Quad(itp, otp, otc, itc), kFaceSide, false);
                    AddFace(solid, Quad(obp, otp, otc, obc), kFaceSide, IsSide());
                    AddFace(solid, Quad(obp, ibp, ibc, obc), kFaceBottom, false);
                    upper.Add(itp);
                    lower.Add(ibp);
                }
            }
            AddFace(solid, upper, kFaceLid, false);
            AddFace(solid, lower, kFaceBottom, false);
        }
    }
    solid->Setup();
}
