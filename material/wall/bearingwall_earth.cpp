// The bearing wall's earthwork solids along its foot line: the excavation
// from below the sub-base up to the excavation ground level, and the
// leveling concrete and broken stone layers under the foot, all following
// the widest foot of a top-locked wall.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "material/kit/wallearth.h"
#include "material/kit/workarea.h"
#include "material/lists/list.h"
#include "material/wall/bearingwall.h"
#include "material/wall/bearingwall_sweep.h"

namespace {

constexpr double kTol = 0.0001;
constexpr double kLayerMargin = 100.0;

std::vector<kit::WallEnd> OpenEnds(const bearingsweep::Prep& s) {
    std::vector<kit::WallEnd> ends;
    if (s.G.IsLoop() || s.edges == 0) return ends;
    const GVector2d start = s.G.StartEdgeTangent(0);
    ends.push_back({s.G.GetPoint(0), s.G.StartEdgePerpendicular(0), GVector2d(-start.x, -start.y)});
    ends.push_back({s.G.GetPoint(s.n - 1), s.G.EndEdgePerpendicular(s.n - 2), s.G.EndEdgeTangent(s.n - 2)});
    return ends;
}

}  // namespace

void SBearingWall::MakeEarthObject(SObject* solid, int kind, const bearingsweep::Prep& prep) const {
    const SList* list = List();
    if (!list) return;
    bearingsweep::Prep s = prep;
    // The excavation follows the wider of foot and top on each side.
    if (kind == kExcavationSolid) {
        if (s.xUL > s.xL) s.LL = s.UL;
        if (s.xUR > s.xR) s.LR = s.UR;
    }
    // Along a top-locked wall all three follow the widest foot.
    if (s.topLocked) {
        for (int i = 0; i < s.n && i < s.GT.GetSize(); ++i) {
            const auto [L, R] = s.Bottom(s.GT.GetPoint(i).z - s.G.GetPoint(i).z);
            if (std::fabs(s.LL) <= std::fabs(L)) s.LL = L;
            if (std::fabs(s.LR) <= std::fabs(R)) s.LR = R;
        }
    }
    const SUnderConcreteList& uc = list->m_UnderConcrete;
    const double lev = IsLevelingConcrete() ? uc.GetLevelingConcreteThickness(kEarthPart) : 0.0;
    const double bs = IsBrokenStone() ? uc.GetBrokenStoneThickness(kEarthPart) : 0.0;
    std::vector<std::vector<kit::CrossLine>> lines;
    for (int i = 0; i < s.edges; ++i) lines.push_back(s.sweep.CrossLines(s.G, i));
    const std::vector<kit::WallEnd> ends = OpenEnds(s);
    if (kind == kExcavationSolid) {
        const double gl = list->m_Floor.GetExcavationGL(m_dwFloorID);
        double zmin = DBL_MAX;
        for (int i = 0; i < s.n; ++i) zmin = std::min(zmin, s.G.GetPoint(i).z - lev - bs);
        const double depth = gl - zmin;
        if (depth > kTol) {
            const kit::WorkArea wa = kit::GetWorkArea(&uc, depth, IsExtraExcavated(), IsSlopeExcavated());
            kit::AddTrench(solid, lines, ends, s.LL, s.LR, lev + bs, gl, wa.width, wa.slope);
        }
    } else {
        std::vector<SFaceData> sides;
        for (int i = 0; i < s.edges; ++i) sides.emplace_back(kFaceSide, IsSide(), s.G.IsCircle(i) ? 1 : 0, 0, 0);
        const double upper = kind == kLevelingSolid ? 0.0 : lev;
        const double lower = kind == kLevelingSolid ? lev : lev + bs;
        const double margin = IsExtraExcavated() ? kLayerMargin : 0.0;
        kit::AddWallLayer(solid, lines, sides, ends, SFaceData(kFaceSide, IsSide(), 0, 0, 0), s.LL, s.LR, margin,
                          upper, lower);
    }
    solid->Setup();
}
