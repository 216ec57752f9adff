// The sector staircase's solids: the flight's side profile swept along the
// tessellated outline arc (body), and the excavation, leveling-concrete and
// broken-stone sections swept the same way with a cap at each end.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "material/kit/workarea.h"
#include "material/lists/list.h"
#include "material/stair/sectorstaircase.h"
#include "material/stair/sweptband.h"

namespace {
constexpr double kTol = 0.0001;

// A point of a section: distance along the path normal and level.
struct Corner {
    double d = 0.0, z = 0.0;
};
}  // namespace

// The path of the sweep in world coordinates with the flight's dimensions.
struct SSectorStaircase::Sweep {
    std::vector<GPoint2d> v;   // path points from the start of the arc to its end
    std::vector<GVector2d> m;  // unit right-hand normals there
    GVector2d u0, u1;          // unit tangents at the start and the end
    double t = 0.0, b = 0.0, H = 0.0, g = 0.0, L = 0.0, h = 0.0, f = 0.0, s = 0.0;
    int N = 1;
    double w = 0.0;  // normal distance from the soffit's foot to where the sloping underside starts
    double E = 0.0;  // normal distance of the end of the upper landing

    double D(int k) const { return k * g + L; }  // nosing of step k
    double Z(int k) const { return ((N - k) * b + k * t) / N; }
    double A() const { return L + h + w; }       // foot of the sloping underside
    double R() const { return N * g + A(); }     // head of the sloping underside
    GPoint3d At(size_t i, double d, double z) const { return GPoint3d(v[i].x + d * m[i].x, v[i].y + d * m[i].y, z); }
    GPoint3d At(size_t i, const Corner& c) const { return At(i, c.d, c.z); }
};

void SSectorStaircase::MakeObject(SObject* solid, int kind, int flag) {
    SMaterial::MakeObject(solid, kind, flag);
    if (!solid) return;
    Sweep s;
    s.t = GetTopHeight();
    s.b = GetBottomHeight();
    s.H = s.t - s.b;
    s.N = GetSteps();
    s.g = GetStairWidth();
    s.L = GetNoseLength();
    s.h = GetHollow();
    s.f = GetFlatThickness();
    s.s = GetSlopeThickness();
    // Without a rise the slope is undefined (PostUpdate restores one); a step
    // count out of the setters' range comes only from a damaged record.
    const bool sound = m_Outline.GetSize() >= 2 && s.H > kTol && s.N >= 1 && s.N <= 100 && s.g > kTol &&
                       std::isfinite(s.H) && std::isfinite(s.L) && std::isfinite(s.h) && std::isfinite(s.f) &&
                       std::isfinite(s.s);
    if (sound && kind >= kBody && kind <= kBrokenStoneSolid) {
        const GFrame2d outline = GetOutline();
        GPoints2d path;
        outline.Transform(0, path);
        for (int i = 0; i < path.GetSize(); ++i) {
            if (!s.v.empty() && GPoint2d::GetLength(s.v.back(), path[i]) <= 1e-9) continue;
            s.v.push_back(path[i]);
        }
        for (size_t i = 0; i < s.v.size(); ++i) {
            if (i == 0)
                s.m.push_back(outline.StartEdgePerpendicular(0));
            else if (i + 1 == s.v.size())
                s.m.push_back(outline.EndEdgePerpendicular(0));
            else
                s.m.push_back(outline.GetPerpendicular(0, s.v[i]));
        }
        s.u0 = outline.StartEdgeTangent(0);
        s.u1 = outline.EndEdgeTangent(0);
        const double c = s.N * s.g / s.H;
        s.w = std::sqrt(c * c + 1.0) * s.s - c * s.f;
        s.E = (s.N + 1) * s.g + s.L;
        if (!s.v.empty()) {
            // A fine outline makes thousands of faces sharing corners.
            const SObject::PointLookup lookup(solid);
            if (kind == kBody)
                MakeBody(solid, s);
            else
                MakeUnderground(solid, s, kind);
        }
    }
    solid->Setup();
}

void SSectorStaircase::MakeBody(SObject* solid, const Sweep& s) const {
    const double t = s.t, b = s.b, f = s.f, h = s.h, E = s.E;
    const int N = s.N;
    const auto face = [&](const GPoints3d& pts, int type, bool calc, int form) {
        solid->AddFace(pts, SFaceData(type, calc, form));
    };

    // The side profile, closed.
    std::vector<Corner> profile = {{0, b - f}, {0, b}};
    for (int k = 0; k < N; ++k) {
        profile.push_back({s.D(k) + h, s.Z(k)});
        profile.push_back({s.D(k), s.Z(k + 1)});
    }
    profile.push_back({E, t});
    profile.push_back({E, t - f});
    profile.push_back({s.R(), t - f});
    profile.push_back({s.A(), b - f});
    const auto section = [&](size_t i) {
        GPoints3d pts;
        for (const Corner& c : profile) pts.Add(s.At(i, c));
        return pts;
    };

    // The profile edges swept over one segment, in their order.
    struct Strip {
        Corner from, to;
        int type;
        bool calc;
        int form;
    };
    std::vector<Strip> strips;
    const int riserForm = h > kTol ? 2 : 1;
    strips.push_back({{0, b}, {0, b - f}, kFaceSide, IsSide(), 1});
    strips.push_back({{0, b}, {s.L + h, b}, kFaceLid, IsLid(), 0});
    for (int k = 0; k < N; ++k) {
        strips.push_back({{s.D(k), s.Z(k + 1)}, {s.D(k) + h, s.Z(k)}, kFaceRiser, IsSide(), riserForm});
        if (k < N - 1) strips.push_back({{s.D(k), s.Z(k + 1)}, {s.D(k + 1) + h, s.Z(k + 1)}, kFaceTread, IsTread(), 0});
    }
    strips.push_back({{s.D(N - 1), t}, {E, t}, kFaceLid, IsLid(), 0});
    strips.push_back({{E, t}, {E, t - f}, kFaceSide, IsSide(), 1});
    strips.push_back({{E, t - f}, {s.R(), t - f}, kFaceBottom, IsBottom(), 0});
    strips.push_back({{s.R(), t - f}, {s.A(), b - f}, kFaceBottom, IsBottom(), 2});
    strips.push_back({{s.A(), b - f}, {0, b - f}, kFaceBottom, IsBottom(), 0});

    face(section(0), kFaceSide, IsSide(), 0);
    for (size_t i = 1; i < s.v.size(); ++i)
        for (const Strip& st : strips) {
            GPoints3d q;
            q.Add(s.At(i - 1, st.from));
            q.Add(s.At(i - 1, st.to));
            q.Add(s.At(i, st.to));
            q.Add(s.At(i, st.from));
            face(q, st.type, st.calc, st.form);
        }
    face(section(s.v.size() - 1), kFaceSide, IsSide(), 0);
}

void SSectorStaircase::MakeUnderground(SObject* solid, const Sweep& s, int kind) const {
    const SList* list = List();
    if (!list) return;
    const Layers layers = LayerThicknesses();
    const double a = s.A(), R = s.R(), E = s.E;
    // Corners 0 to 3 of the upper line (ground or layer top), 4 to 7 of the
    // lower line (B0 to B3), and how far each moves out at the caps.
    Corner corner[8];
    double out[8];
    bool sideCalc = false;
    if (kind == kExcavationSolid) {
        const double q = layers.leveling + layers.brokenStone;
        double gl = list->m_Floor.GetExcavationGL(m_dwFloorID);
        const double zb = s.b - s.f - q, zt = s.t - s.f - q;
        double Db = gl - zb, Dt = gl - zt;
        if (Db <= kTol) return;
        const kit::WorkArea area =
            kit::GetWorkArea(&list->m_UnderConcrete, Db, IsExtraExcavated(), IsSlopeExcavated());
        if (Dt < -kTol) {
            // The head's bottom lies above the ground: dig from just above it.
            const double raised = zt + 100.0;
            Db += raised - gl;
            gl = raised;
            Dt = 100.0;
        }
        const double p = area.width, Wb = area.slope * Db + p, Wt = area.slope * Dt + p;
        const Corner c[8] = {{-Wb, gl}, {a, gl}, {R, gl}, {E + Wt, gl}, {-p, zb}, {a, zb}, {R, zt}, {E + p, zt}};
        const double o[8] = {Wb, Wb, Wt, Wt, p, p, p, p};
        std::copy(c, c + 8, corner);
        std::copy(o, o + 8, out);
    } else {
        const double o = kind == kLevelingSolid ? 0.0 : layers.leveling;
        const double e = kind == kLevelingSolid ? layers.leveling : layers.brokenStone;
        if (e <= kTol) return;  // a layer without thickness is no solid
        const double x = IsExtraExcavated() ? 100.0 : 0.0;
        const double zb = s.b - s.f - o, zt = s.t - s.f - o;
        const Corner c[8] = {{-x, zb}, {a, zb}, {R, zt}, {E + x, zt}, {-x, zb - e}, {a, zb - e}, {R, zt - e}, {E + x, zt - e}};
        std::copy(c, c + 8, corner);
        std::fill(out, out + 8, x);
        sideCalc = IsSide();
    }

    // Corners 0 to 3 make the upper chain, 4 to 7 the lower one.
    const auto at = [&](size_t i) {
        stairsweep::Section sec;
        for (int k = 0; k < 4; ++k) {
            sec.upper.push_back(s.At(i, corner[k]));
            sec.lower.push_back(s.At(i, corner[k + 4]));
        }
        return sec;
    };
    const auto moved = [&](const stairsweep::Section& sec, const GVector2d& dir, double sign) {
        stairsweep::Section m = sec;
        for (int k = 0; k < 4; ++k) {
            m.upper[k].x += sign * out[k] * dir.x;
            m.upper[k].y += sign * out[k] * dir.y;
            m.lower[k].x += sign * out[k + 4] * dir.x;
            m.lower[k].y += sign * out[k + 4] * dir.y;
        }
        return m;
    };
    stairsweep::Faces faces;
    faces.top = SFaceData(kFaceLid, false, 0);
    faces.bottom = SFaceData(kFaceBottom, false, 0);
    faces.side = SFaceData(kFaceSide, sideCalc, 0);
    const size_t last = s.v.size() - 1;
    stairsweep::Cap(solid, at(0), moved(at(0), s.u0, -1.0), faces);
    for (size_t i = 1; i <= last; ++i) stairsweep::Band(solid, at(i - 1), at(i), faces);
    stairsweep::Cap(solid, at(last), moved(at(last), s.u1, 1.0), faces);
}
