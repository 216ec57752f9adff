// The finish element's layer solids: for each layer the body between the
// level surface below and the level surface above, over the outline. A
// straight slope gives exact planes; an arc slope is built as a flat prism
// at the arc's extreme over the outline, from which the space between the
// arc and that flat face is cut away.
#include <algorithm>
#include <cmath>
#include <vector>

#include "material/finish/decoration.h"
#include "material/lists/decoration.h"
#include "object/boolean.h"

namespace {

constexpr double kArcStepDegrees = 10.0;

struct Arc {
    GPoint3d a;      // level point
    GPoint2d u, w;   // along and across the slope
    double R = 0.0;  // radius
    double s = 1.0;  // +1 rising, -1 falling
    // The rise at d along the slope; beyond the radius the arc has run out
    // and its rise is taken at the radius.
    double Rise(double d) const {
        const double c = std::min(std::fabs(d), R);
        return s * (R - std::sqrt(std::max(0.0, R * R - c * c)));
    }
    GPoint3d At(double d, double e, double z) const {
        return GPoint3d(a.x + d * u.x + e * w.x, a.y + d * u.y + e * w.y, z);
    }
};

// The arc of a level and the extent of the outline along and across it.
struct ArcSection {
    Arc arc;
    double dMin = 0.0, dMax = 0.0, eMin = 0.0, eMax = 0.0;
    double flat = 0.0;  // the flat face at the arc's extreme over the outline
};

bool MakeArc(const GPoint3d& A, const GPoint3d& B, Arc& arc) {
    const double L = std::hypot(B.x - A.x, B.y - A.y), dz = B.z - A.z;
    if (L <= 1e-9 || std::fabs(dz) <= 1e-9) return false;
    arc.a = A;
    arc.u = GPoint2d((B.x - A.x) / L, (B.y - A.y) / L);
    arc.w = GPoint2d(arc.u.y, -arc.u.x);
    arc.R = (L * L + dz * dz) / (2.0 * std::fabs(dz));
    arc.s = dz >= 0.0 ? 1.0 : -1.0;
    return true;
}

ArcSection Section(const Arc& arc, const GPoints2d& pts, bool top) {
    ArcSection sec;
    sec.arc = arc;
    double extreme = 0.0;
    bool first = true;
    for (INT_PTR j = 0; j < pts.GetSize(); ++j) {
        const double d = (pts[j].x - arc.a.x) * arc.u.x + (pts[j].y - arc.a.y) * arc.u.y;
        const double e = (pts[j].x - arc.a.x) * arc.w.x + (pts[j].y - arc.a.y) * arc.w.y;
        const double h = arc.Rise(d);
        extreme = top ? std::max(extreme, h) : std::min(extreme, h);
        if (first || d < sec.dMin) sec.dMin = d;
        if (first || d > sec.dMax) sec.dMax = d;
        if (first || e < sec.eMin) sec.eMin = e;
        if (first || e > sec.eMax) sec.eMax = e;
        first = false;
    }
    sec.flat = arc.a.z + extreme;
    return sec;
}

void AddFace(SObject& solid, const std::vector<GPoint3d>& pts, int type) {
    GPoints3d poly;
    for (const GPoint3d& p : pts) poly.Add(p);
    solid.AddFace(poly, SFaceData(type, false, 0, 0, 0));
}

// The space between the arc and the flat face (above the arc for the
// upper level, below it for the lower one), swept across the outline.
void MakeCutter(const ArcSection& sec, bool top, SObject& cutter) {
    const Arc& arc = sec.arc;
    // The arc from the smaller to the larger distance, at the arc step.
    std::vector<double> ds;
    const double phi0 = std::asin(std::clamp(sec.dMin / arc.R, -1.0, 1.0));
    const double phi1 = std::asin(std::clamp(sec.dMax / arc.R, -1.0, 1.0));
    const double step = kArcStepDegrees * M_PI / 180.0;
    const int n = std::max(1, static_cast<int>(std::ceil((phi1 - phi0) / step - 1e-9)));
    for (int i = 0; i <= n; ++i) ds.push_back(arc.R * std::sin(phi0 + (phi1 - phi0) * i / n));
    ds.front() = sec.dMin;
    ds.back() = sec.dMax;
    // A little wider than the outline, so that no face of the cutter lies
    // on a side of the layer.
    const double e0 = sec.eMin - 1.0, e1 = sec.eMax + 1.0;
    const double flat = sec.flat + (top ? 1.0 : -1.0);
    const int sideType = 2, capType = top ? 0 : 1;
    std::vector<GPoint3d> end0, end1;
    for (double d : ds) end0.push_back(arc.At(d, e0, arc.a.z + arc.Rise(d)));
    end0.push_back(arc.At(ds.back(), e0, flat));
    end0.push_back(arc.At(ds.front(), e0, flat));
    for (auto it = end0.rbegin(); it != end0.rend(); ++it)
        end1.push_back(GPoint3d(it->x + (e1 - e0) * arc.w.x, it->y + (e1 - e0) * arc.w.y, it->z));
    AddFace(cutter, end0, sideType);
    AddFace(cutter, end1, sideType);
    const double zFirst = arc.a.z + arc.Rise(ds.front()), zLast = arc.a.z + arc.Rise(ds.back());
    AddFace(cutter, {arc.At(ds.front(), e0, zFirst), arc.At(ds.front(), e0, flat), arc.At(ds.front(), e1, flat),
                     arc.At(ds.front(), e1, zFirst)},
            sideType);
    AddFace(cutter, {arc.At(ds.back(), e0, zLast), arc.At(ds.back(), e1, zLast), arc.At(ds.back(), e1, flat),
                     arc.At(ds.back(), e0, flat)},
            sideType);
    AddFace(cutter, {arc.At(ds.front(), e0, flat), arc.At(ds.back(), e0, flat), arc.At(ds.back(), e1, flat),
                     arc.At(ds.front(), e1, flat)},
            capType);
    for (size_t i = 0; i + 1 < ds.size(); ++i) {
        const double za = arc.a.z + arc.Rise(ds[i]), zb = arc.a.z + arc.Rise(ds[i + 1]);
        AddFace(cutter, {arc.At(ds[i], e0, za), arc.At(ds[i], e1, za), arc.At(ds[i + 1], e1, zb),
                         arc.At(ds[i + 1], e0, zb)},
                capType);
    }
    cutter.Setup();
}

}  // namespace

void SDecoration::MakeObject(int layer, SObject* solid) const {
    if (!solid) return;
    const kivDecorationList* row = GetDecorationData();
    if (!row || layer < 0 || layer >= row->GetLayerSize() || layer + 1 >= GetLevelCount()) return;
    const GFrame2d outline = GetFrame();
    const GPoints2d pts = outline.Transform();
    const int m = static_cast<int>(pts.GetSize());
    if (m < 3) return;

    // Heights of one level over the outline; an arc gives its flat extreme.
    struct Side {
        std::vector<double> z;
        bool arc = false;
        ArcSection section;
    };
    auto heights = [&](int k, bool top) {
        Side side;
        const Surface s = LevelSurface(k);
        Arc arc;
        if (s.type == kArcSlope && MakeArc(s.a, s.b, arc)) {
            side.arc = true;
            side.section = Section(arc, pts, top);
            side.z.assign(m, side.section.flat);
            return side;
        }
        Surface plane = s;
        plane.type = kStraightSlope;
        for (int j = 0; j < m; ++j) {
            double z = s.a.z;
            plane.Height(pts[j], z);
            side.z.push_back(z);
        }
        return side;
    };
    const Side upper = heights(layer + 1, true);
    const Side lower = heights(layer, false);

    SObject prism;
    std::vector<GPoint3d> topFace, bottomFace;
    for (int j = 0; j < m; ++j) {
        topFace.push_back(GPoint3d(pts[j].x, pts[j].y, upper.z[j]));
        bottomFace.push_back(GPoint3d(pts[j].x, pts[j].y, lower.z[j]));
    }
    AddFace(prism, topFace, 0);
    AddFace(prism, bottomFace, 0);
    for (int j = 0; j < m; ++j) {
        const int a = (j + m - 1) % m, b = j;  // the closing edge first
        AddFace(prism, {topFace[a], bottomFace[a], bottomFace[b], topFace[b]}, 0);
    }
    prism.m_baseParts = static_cast<BYTE>(GetBaseParts());
    prism.Setup();

    for (const Side* side : {&upper, &lower}) {
        if (!side->arc) continue;
        SObject cutter;
        MakeCutter(side->section, side == &upper, cutter);
        SObject rest;
        if (BooleanObjectNot(nullptr, &rest, &cutter, &prism, nullptr)) prism.CopyShape(&rest);
    }
    solid->CopyShape(&prism);
    solid->m_baseParts = static_cast<BYTE>(GetBaseParts());
    solid->AdvancedSetup();
}

void SDecoration::MakeOthersObject() {
    m_ViewObject.RemoveAll();
    m_ViewObject.m_baseParts = kBaseParts;
    const kivDecorationList* row = GetDecorationData();
    if (!row) return;
    for (int i = 0; i < row->GetLayerSize(); ++i) {
        SObject layer;
        MakeObject(i, &layer);
        m_ViewObject += layer;
    }
}
