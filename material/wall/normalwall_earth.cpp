// The normal wall's earthwork solids along its bottom line: the trench
// (excavation) from the sub-base bottom up to the excavation ground level,
// widened by the working space and the slope, and the leveling concrete and
// broken stone layers under the wall, widened by 100 with extra excavation.
#include <algorithm>
#include <cfloat>
#include <vector>

#include "material/kit/workarea.h"
#include "material/lists/list.h"
#include "material/wall/normalwall.h"
#include "material/wall/normalwall_sweep.h"

namespace {

using wallsweep::Along;
using wallsweep::Offset;

constexpr double kTol = 0.0001;
constexpr double kLayerMargin = 100.0;

void Face(SObject* solid, std::initializer_list<GPoint3d> pts, const SFaceData& data) {
    GPoints3d g;
    for (const GPoint3d& p : pts) g.Add(p);
    solid->AddFace(g, data);
}

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

GPoint3d At(const GPoint3d& p, double z) { return GPoint3d(p.x, p.y, z); }

// A point of the bottom line with the horizontal direction across the wall
// there and its length factor.
struct Cross {
    GPoint3d p;
    GVector2d d;
    double f = 1.0;
    GPoint3d Off(double x) const { return Offset(p, d, f, x); }
};

// The cross-lines of every edge of the bottom line: its tessellation points,
// the ends with the vertex mitres, the points between with the edge's normal.
std::vector<std::vector<Cross>> CrossLines(const SNormalWall& w, const wallsweep::Sweep& sw, const GBase& base) {
    std::vector<std::vector<Cross>> out;
    const LWallFrame& frame = w.GetFrame();
    const int n = frame.GetSize();
    for (int i = 0; i < sw.edges; ++i) {
        const int j = (i + 1) % n;
        GPoints3d P;
        frame.GetBottomLine(i, base).Transform(P);
        const int np = static_cast<int>(P.GetSize());
        const GVector2d chord(Plan(frame.GetBottomPoint(i, base)), Plan(frame.GetBottomPoint(j, base)));
        std::vector<Cross> line;
        for (int k = 0; k < np; ++k) {
            Cross c;
            c.p = P[k];
            if (k == 0) {
                c.d = sw.mitre[static_cast<size_t>(i)].dir;
                c.f = sw.mitre[static_cast<size_t>(i)].fac;
            } else if (k == np - 1) {
                c.d = sw.mitre[static_cast<size_t>(j)].dir;
                c.f = sw.mitre[static_cast<size_t>(j)].fac;
            } else if (frame[i].IsCircle()) {
                c.d = sw.plan.GetPerpendicular(i, Plan(P[k]));
            } else {
                c.d = GVector2d(chord.y, -chord.x);  // an arc in elevation stays over the chord
            }
            line.push_back(c);
        }
        out.push_back(line);
    }
    return out;
}

// An open end of the wall: its vertex, the direction across and the
// direction out of the wall.
struct End {
    GPoint3d p;
    GVector2d u;
    GVector2d t;
};

std::vector<End> OpenEnds(const SNormalWall& w, const wallsweep::Sweep& sw, const GBase& base) {
    std::vector<End> ends;
    const LWallFrame& frame = w.GetFrame();
    if (frame.IsLoop() || sw.edges == 0) return ends;
    const int last = sw.edges - 1;
    GVector2d back = sw.plan.StartEdgeTangent(0);
    back.Turn();
    ends.push_back({frame.GetBottomPoint(0, base), sw.plan.StartEdgePerpendicular(0), back});
    ends.push_back(
        {frame.GetBottomPoint(frame.GetSize() - 1, base), sw.plan.EndEdgePerpendicular(last), sw.plan.EndEdgeTangent(last)});
    return ends;
}

}  // namespace

void SNormalWall::MakeExcavation(SObject* solid, bool extras) const {
    const SList* list = List();
    if (!list || GetSegmentCount() == 0 || !GetWallData()) return;
    const GBase base = GetBase();
    const SUnderConcreteList& uc = list->m_UnderConcrete;
    const double lc = IsLevelingConcrete() ? uc.GetLevelingConcreteThickness(kEarthPart) : 0.0;
    const double bs = IsBrokenStone() ? uc.GetBrokenStoneThickness(kEarthPart) : 0.0;
    const double under = lc + bs;
    const double gl = list->m_Floor.GetExcavationGL(m_dwFloorID);
    double zmin = DBL_MAX;
    for (int v = 0; v < m_Frame.GetSize(); ++v) zmin = std::min(zmin, m_Frame.GetBottomPoint(v, base).z - under);
    const double depth = gl - zmin;
    if (depth <= kTol) {
        solid->Setup();
        return;
    }
    const kit::WorkArea wa = kit::GetWorkArea(&uc, depth, IsExtraExcavated(), IsSlopeExcavated());
    const double w = wa.width, r = wa.slope;
    const wallsweep::Sweep sw(m_Frame.GetLine(base));
    const auto [a, b] = GetOffsets(extras);
    const SFaceData top(kFaceLid, false, 0), bottom(kFaceBottom, false, 0), side(kFaceSide, false, 0);
    const auto h = [&](const GPoint3d& p) { return gl - (p.z - under); };
    for (const std::vector<Cross>& line : CrossLines(*this, sw, base)) {
        for (size_t k = 1; k < line.size(); ++k) {
            const Cross& c0 = line[k - 1];
            const Cross& c1 = line[k];
            const GPoint3d tl0 = At(c0.Off(a - w - h(c0.p) * r), gl), tr0 = At(c0.Off(b + w + h(c0.p) * r), gl);
            const GPoint3d tl1 = At(c1.Off(a - w - h(c1.p) * r), gl), tr1 = At(c1.Off(b + w + h(c1.p) * r), gl);
            const GPoint3d bl0 = At(c0.Off(a - w), c0.p.z - under), br0 = At(c0.Off(b + w), c0.p.z - under);
            const GPoint3d bl1 = At(c1.Off(a - w), c1.p.z - under), br1 = At(c1.Off(b + w), c1.p.z - under);
            Face(solid, {tl0, tl1, tr1, tr0}, top);
            Face(solid, {tl0, tl1, bl1, bl0}, side);
            Face(solid, {bl0, bl1, br1, br0}, bottom);
            Face(solid, {tr0, tr1, br1, br0}, side);
        }
    }
    for (const End& e : OpenEnds(*this, sw, base)) {
        const double run = h(e.p) * r;
        const GPoint3d itl = At(Along(e.p, e.u, a - w - run), gl), itr = At(Along(e.p, e.u, b + w + run), gl);
        const GPoint3d otl = Along(itl, e.t, w + run), otr = Along(itr, e.t, w + run);
        const double zb = e.p.z - under;
        const GPoint3d ibl = At(Along(e.p, e.u, a - w), zb), ibr = At(Along(e.p, e.u, b + w), zb);
        const GPoint3d obl = Along(ibl, e.t, w), obr = Along(ibr, e.t, w);
        Face(solid, {itl, itr, otr, otl}, top);
        Face(solid, {itl, otl, obl, ibl}, side);
        Face(solid, {ibl, ibr, obr, obl}, bottom);
        Face(solid, {itr, otr, obr, ibr}, side);
        Face(solid, {otl, otr, obr, obl}, side);
    }
    solid->Setup();
}

void SNormalWall::MakeLayer(SObject* solid, int kind, bool extras) const {
    const SList* list = List();
    if (!list || GetSegmentCount() == 0 || !GetWallData()) return;
    const GBase base = GetBase();
    const SUnderConcreteList& uc = list->m_UnderConcrete;
    const double lc = IsLevelingConcrete() ? uc.GetLevelingConcreteThickness(kEarthPart) : 0.0;
    const double bs = IsBrokenStone() ? uc.GetBrokenStoneThickness(kEarthPart) : 0.0;
    const double upper = kind == kLevelingSolid ? 0.0 : lc;
    const double lower = kind == kLevelingSolid ? lc : lc + bs;
    const double e = IsExtraExcavated() ? kLayerMargin : 0.0;
    const wallsweep::Sweep sw(m_Frame.GetLine(base));
    const auto [a, b] = GetOffsets(extras);
    const double x[4] = {a - e, a, b, b + e};
    const SFaceData top(kFaceLid, false, 0), bottom(kFaceBottom, false, 0), endSide(kFaceSide, IsSide(), 0);
    // The eight faces between two sections s and t, each given as its four
    // positions at the top (0..3) and at the bottom (4..7).
    const auto band = [&](const GPoint3d (&s)[8], const GPoint3d (&t)[8], const SFaceData& sides) {
        Face(solid, {s[1], t[1], t[2], s[2]}, top);
        Face(solid, {s[0], t[0], t[1], s[1]}, top);
        Face(solid, {s[0], t[0], t[4], s[4]}, sides);
        Face(solid, {s[4], t[4], t[5], s[5]}, bottom);
        Face(solid, {s[5], t[5], t[6], s[6]}, bottom);
        Face(solid, {s[6], t[6], t[7], s[7]}, bottom);
        Face(solid, {s[3], t[3], t[7], s[7]}, sides);
        Face(solid, {s[2], t[2], t[3], s[3]}, top);
    };
    const auto section = [&](const auto& at, double zTop, double zBottom, GPoint3d (&out)[8]) {
        for (int q = 0; q < 4; ++q) {
            out[q] = At(at(x[q]), zTop);
            out[q + 4] = At(at(x[q]), zBottom);
        }
    };
    const std::vector<std::vector<Cross>> lines = CrossLines(*this, sw, base);
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const bool arc = m_Frame[i].IsCircle() || m_Frame[i].IsBottomCircle();
        const SFaceData longSide(kFaceSide, IsSide(), arc ? 1 : 0);
        const std::vector<Cross>& line = lines[static_cast<size_t>(i)];
        for (size_t k = 1; k < line.size(); ++k) {
            GPoint3d s[8], t[8];
            const Cross& c0 = line[k - 1];
            const Cross& c1 = line[k];
            section([&](double v) { return c0.Off(v); }, c0.p.z - upper, c0.p.z - lower, s);
            section([&](double v) { return c1.Off(v); }, c1.p.z - upper, c1.p.z - lower, t);
            band(s, t, longSide);
        }
    }
    for (const End& end : OpenEnds(*this, sw, base)) {
        GPoint3d s[8], t[8];
        section([&](double v) { return Along(end.p, end.u, v); }, end.p.z - upper, end.p.z - lower, s);
        section([&](double v) { return Along(Along(end.p, end.u, v), end.t, e); }, end.p.z - upper, end.p.z - lower, t);
        band(s, t, endSide);
        GPoints3d far;
        for (int q : {0, 1, 2, 3, 7, 6, 5, 4}) far.Add(t[q]);
        solid->AddFace(far, endSide);
    }
    solid->Setup();
}
