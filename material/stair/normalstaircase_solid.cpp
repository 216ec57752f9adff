// The straight staircase's solids: the concrete body by staircase kind
// (ordinary or cast later, stepped soffit, ramp) and the leveling-concrete,
// broken-stone and excavation solids under its foot and head.
#include <cmath>

#include "material/kit/workarea.h"
#include "material/lists/list.h"
#include "material/stair/normalstaircase.h"

namespace {
constexpr double kTol = 0.0001;

void AddFace(SObject* solid, std::initializer_list<GPoint3d> pts, int type, bool calculate) {
    GPoints3d polygon;
    for (const GPoint3d& p : pts) polygon.Add(p);
    solid->AddFace(polygon, SFaceData(type, calculate));
}
}  // namespace

// The flight in world coordinates with the derived quantities of the build.
struct SNormalStaircase::Flight {
    GPoint3d S, E;
    GPoint2d SL, SR, EL, ER;
    Run run;
    double lambda = 0.0, rho = 0.0;  // lateral shift of the left and right edge over the run
    double g = 0.0, h = 0.0, nose = 0.0, tf = 0.0, ts = 0.0;
    int N = 1;
    double H = 0.0, rise = 0.0, tanA = 0.0, secA = 1.0, c = 0.0;

    GPoint2d Left(double t) const { return Edge(SL, lambda, t); }
    GPoint2d Right(double t) const { return Edge(SR, rho, t); }
    GPoint2d Edge(const GPoint2d& from, double shift, double t) const {
        const double k = run.length > kTol ? t * shift / run.length : 0.0;
        return GPoint2d(from.x + t * run.dx + k * run.nx, from.y + t * run.dy + k * run.ny);
    }
    // The plan point moved by a across (along n) and b along the run.
    GPoint2d Offset(const GPoint2d& p, double a, double b) const {
        return GPoint2d(p.x + a * run.nx + b * run.dx, p.y + a * run.ny + b * run.dy);
    }
    double Z(int k) const { return S.z + k * rise; }
};

void SNormalStaircase::MakeObject(SObject* solid, int kind, int flag) {
    SMaterial::MakeObject(solid, kind, flag);
    if (!solid) return;
    const kivStaircaseList* row = GetStaircaseData();
    if (!row) return;  // nothing to build without a staircase type
    const int type = row->GetType();
    if (type < 0 || type > 3) return;

    Flight f;
    f.S = GetStart();
    f.E = GetEnd();
    f.SL = GetStartLeft();
    f.SR = GetStartRight();
    f.EL = GetEndLeft();
    f.ER = GetEndRight();
    f.run = RunOf(f.S, f.E);
    f.lambda = (f.EL.x - f.SL.x) * f.run.nx + (f.EL.y - f.SL.y) * f.run.ny;
    f.rho = (f.ER.x - f.SR.x) * f.run.nx + (f.ER.y - f.SR.y) * f.run.ny;
    f.g = GetStairWidth();
    f.h = GetHollow();
    f.nose = GetNoseLength();
    f.N = GetSteps();
    f.tf = GetFlatThickness();
    f.ts = GetSlopeThickness();
    f.H = f.E.z - f.S.z;
    // A flat or inverted flight has no slope to build (PostUpdate raises it);
    // a step count out of the setters' range comes only from a damaged record.
    if (f.N < 1 || f.N > 100 || f.H <= kTol || f.run.length <= kTol || f.g <= kTol) return;
    f.rise = f.H / f.N;
    f.tanA = f.H / (f.N * f.g);
    f.secA = std::sqrt(1.0 + f.tanA * f.tanA);
    f.c = (f.ts * f.secA - f.tf) / f.tanA;

    switch (kind) {
        case kBody: MakeBody(solid, f, type); break;
        case kExcavationSolid:
            if (type != 1) MakeExcavation(solid, f, type);
            break;
        case kLevelingSolid:
        case kBrokenStoneSolid:
            if (type != 1) MakeLayer(solid, f, kind, type);
            break;
        default: break;
    }
}

void SNormalStaircase::MakeBody(SObject* solid, const Flight& f, int type) const {
    GPoints3d left, right;
    const auto face = [&](const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const GPoint3d& d, int faceType,
                          bool calc) { AddFace(solid, {a, b, c, d}, faceType, calc); };
    const auto keep = [&](const GPoint3d& l, const GPoint3d& r) {
        left.Add(l);
        right.Add(r);
    };
    const double sz = f.S.z, ez = f.E.z, tf = f.tf;
    const double g = f.g, nose = f.nose, h = f.h;
    const int N = f.N;

    // End face and the underside of the top landing back to x_top.
    const auto head = [&](double xTop) {
        face(f.EL + (ez - tf), f.ER + (ez - tf), f.ER + ez, f.EL + ez, kFaceSide, IsSide());
        keep(f.EL + (ez - tf), f.ER + (ez - tf));
        face(f.EL + (ez - tf), f.ER + (ez - tf), f.Right(xTop) + (ez - tf), f.Left(xTop) + (ez - tf), kFaceBottom,
             IsBottom());
        keep(f.Left(xTop) + (ez - tf), f.Right(xTop) + (ez - tf));
    };
    // The soffit down to the foot.
    const auto foot = [&](double xTop) {
        const double xBot = nose + h + f.c;
        if (xBot > kTol) {
            face(f.Left(xBot) + (sz - tf), f.Right(xBot) + (sz - tf), f.Right(xTop) + (ez - tf),
                 f.Left(xTop) + (ez - tf), kFaceBottom, IsBottom());
            face(f.Left(xBot) + (sz - tf), f.Right(xBot) + (sz - tf), f.SR + (sz - tf), f.SL + (sz - tf),
                 kFaceBottom, IsBottom());
            face(f.SL + sz, f.SR + sz, f.SR + (sz - tf), f.SL + (sz - tf), kFaceSide, IsSide());
            keep(f.Left(xBot) + (sz - tf), f.Right(xBot) + (sz - tf));
            keep(f.SL + (sz - tf), f.SR + (sz - tf));
        } else {
            // The soffit reaches the start line above the flat underside.
            const double z = sz - f.ts * f.secA;
            face(f.SL + z, f.SR + z, f.Right(xTop) + (ez - tf), f.Left(xTop) + (ez - tf), kFaceBottom, IsBottom());
            face(f.SL + z, f.SR + z, f.SR + sz, f.SL + sz, kFaceBottom, IsBottom());
            keep(f.SL + z, f.SR + z);
        }
    };

    if (type == 2) {
        // Ramp: one sloping surface from the first nosing to the head.
        const double top = N * g + nose;
        face(f.SL + sz, f.SR + sz, f.Right(nose) + sz, f.Left(nose) + sz, kFaceLid, IsLid());
        keep(f.SL + sz, f.SR + sz);
        keep(f.Left(nose) + sz, f.Right(nose) + sz);
        face(f.Left(top) + ez, f.Right(top) + ez, f.Right(nose) + sz, f.Left(nose) + sz, kFaceLid, IsTread());
        keep(f.Left(top) + ez, f.Right(top) + ez);
        face(f.Left(top) + ez, f.Right(top) + ez, f.ER + ez, f.EL + ez, kFaceLid, IsLid());
        keep(f.EL + ez, f.ER + ez);
        const double xTop = N * g + nose + f.c;
        head(xTop);
        foot(xTop);
    } else {
        if (type == 1) {
            face(f.SL + sz, f.SR + sz, f.SR + (sz - tf), f.SL + (sz - tf), kFaceSide, IsSide());
            keep(f.SL + (sz - tf), f.SR + (sz - tf));
        }
        // Bottom flat, then per step the tread below it and its riser.
        face(f.SL + sz, f.SR + sz, f.Right(nose + h) + sz, f.Left(nose + h) + sz, kFaceLid, IsLid());
        keep(f.SL + sz, f.SR + sz);
        keep(f.Left(nose + h) + sz, f.Right(nose + h) + sz);
        for (int i = 0; i < N; ++i) {
            const double nosing = i * g + nose, heel = i * g + nose + h;
            if (i > 0) {
                const double prev = (i - 1) * g + nose, z = f.Z(i);
                face(f.Left(prev) + z, f.Right(prev) + z, f.Right(heel) + z, f.Left(heel) + z, kFaceTread, IsTread());
                keep(f.Left(heel) + z, f.Right(heel) + z);
            }
            const double zTop = f.Z(i + 1), zFoot = f.Z(i);
            face(f.Left(nosing) + zTop, f.Right(nosing) + zTop, f.Right(heel) + zFoot, f.Left(heel) + zFoot,
                 kFaceRiser, IsSide());
            keep(f.Left(nosing) + zTop, f.Right(nosing) + zTop);
        }
        const double last = (N - 1) * g + nose;
        face(f.Left(last) + ez, f.Right(last) + ez, f.ER + ez, f.EL + ez, kFaceLid, IsLid());
        keep(f.EL + ez, f.ER + ez);
        if (type == 1) {
            // Stepped soffit: each step a plate of the slope thickness.
            face(f.EL + (ez - tf), f.ER + (ez - tf), f.ER + ez, f.EL + ez, kFaceSide, IsSide());
            keep(f.EL + (ez - tf), f.ER + (ez - tf));
            const auto x = [&](int k) { return k * g + nose + h + f.ts; };
            face(f.EL + (ez - tf), f.ER + (ez - tf), f.Right(x(N - 1)) + (ez - tf), f.Left(x(N - 1)) + (ez - tf),
                 kFaceBottom, IsBottom());
            GPoint3d pl = f.Left(x(N - 1)) + (ez - tf), pr = f.Right(x(N - 1)) + (ez - tf);
            keep(pl, pr);
            const auto step = [&](const GPoint3d& nl, const GPoint3d& nr) {
                face(pl, pr, nr, nl, kFaceBottom, IsBottom());
                keep(nl, nr);
                pl = nl;
                pr = nr;
            };
            for (int k = N - 1; k >= 1; --k) {
                const double z = f.Z(k) - f.ts;
                step(f.Left(x(k)) + z, f.Right(x(k)) + z);
                step(f.Left(x(k - 1)) + z, f.Right(x(k - 1)) + z);
            }
            step(f.Left(x(0)) + (sz - tf), f.Right(x(0)) + (sz - tf));
            face(pl, pr, f.SR + (sz - tf), f.SL + (sz - tf), kFaceBottom, IsBottom());
        } else {
            const double xTop = N * g + nose + h + f.c;
            head(xTop);
            foot(xTop);
        }
    }
    solid->AddFace(left, SFaceData(kFaceSide, IsSide()));
    solid->AddFace(right, SFaceData(kFaceSide, IsSide()));
    solid->Setup();
}

void SNormalStaircase::MakeLayer(SObject* solid, const Flight& f, int kind, int type) const {
    const Layers layers = LayerThicknesses();
    const double lc = layers.leveling, bs = layers.brokenStone;
    const double t0 = kind == kLevelingSolid ? 0.0 : lc;
    const double t1 = kind == kLevelingSolid ? lc : lc + bs;
    if (t1 - t0 <= kTol) return;  // a layer without thickness is no solid
    const double e = IsExtraExcavated() ? 100.0 : 0.0;
    const double hh = type == 2 ? 0.0 : f.h;
    const double xb = hh + f.nose + f.c, xt = f.N * f.g + hh + f.nose + f.c;
    const GPoint2d p[8] = {f.Offset(f.SL, -e, -e), f.Offset(f.SR, e, -e),         f.Offset(f.Left(xb), -e, 0),
                           f.Offset(f.Right(xb), e, 0), f.Offset(f.Left(xt), -e, 0), f.Offset(f.Right(xt), e, 0),
                           f.Offset(f.EL, -e, e),   f.Offset(f.ER, e, e)};
    GPoint3d top[8], bottom[8];
    for (int i = 0; i < 8; ++i) {
        const double z = (i < 4 ? f.S.z : f.E.z) - f.tf;
        top[i] = p[i] + (z - t0);
        bottom[i] = p[i] + (z - t1);
    }
    for (int k = 0; k < 6; k += 2) {
        AddFace(solid, {top[k], top[k + 1], top[k + 3], top[k + 2]}, kFaceLid, false);
        AddFace(solid, {bottom[k], bottom[k + 1], bottom[k + 3], bottom[k + 2]}, kFaceBottom, false);
        AddFace(solid, {top[k], top[k + 2], bottom[k + 2], bottom[k]}, kFaceSide, IsSide());
        AddFace(solid, {top[k + 1], top[k + 3], bottom[k + 3], bottom[k + 1]}, kFaceSide, IsSide());
    }
    AddFace(solid, {top[0], top[1], bottom[1], bottom[0]}, kFaceSide, IsSide());
    AddFace(solid, {top[6], top[7], bottom[7], bottom[6]}, kFaceSide, IsSide());
    solid->Setup();
}

void SNormalStaircase::MakeExcavation(SObject* solid, const Flight& f, int type) const {
    const SList* list = List();
    if (!list) return;
    const Layers layers = LayerThicknesses();
    const double lc = layers.leveling, bs = layers.brokenStone;
    const double zb0 = f.S.z - f.tf - lc - bs, zb1 = f.E.z - f.tf - lc - bs;
    double gl = list->m_Floor.GetExcavationGL(m_dwFloorID);
    double depth0 = gl - zb0, depth1 = gl - zb1;
    if (depth0 <= kTol) return;
    const kit::WorkArea area = kit::GetWorkArea(&list->m_UnderConcrete, depth0, IsExtraExcavated(), IsSlopeExcavated());
    if (depth1 < -kTol) {
        // The head lies above the excavation level: dig from just above it.
        gl = zb1 + 100.0;
        depth0 = gl - zb0;
        depth1 = 100.0;
    }
    const double w = area.width, o0 = area.slope * depth0 + w, o1 = area.slope * depth1 + w;
    const double hh = type == 2 ? 0.0 : f.h;
    const double xb = hh + f.nose + f.c, xt = f.N * f.g + hh + f.nose + f.c;
    const GPoint2d base[8] = {f.SL, f.SR, f.Left(xb), f.Right(xb), f.Left(xt), f.Right(xt), f.EL, f.ER};
    // Across (left -, right +) and along (start -, end +) signs of each point.
    const double across[8] = {-1, 1, -1, 1, -1, 1, -1, 1};
    const double along[8] = {-1, -1, 0, 0, 0, 0, 1, 1};
    GPoint3d top[8], bottom[8];
    for (int i = 0; i < 8; ++i) {
        const double o = i < 4 ? o0 : o1;
        bottom[i] = f.Offset(base[i], across[i] * w, along[i] * w) + (i < 4 ? zb0 : zb1);
        top[i] = f.Offset(base[i], across[i] * o, along[i] * o) + gl;
    }
    AddFace(solid, {top[0], top[2], top[4], top[6], top[7], top[5], top[3], top[1]}, kFaceLid, false);
    for (int k = 0; k < 6; k += 2) {
        AddFace(solid, {bottom[k], bottom[k + 1], bottom[k + 3], bottom[k + 2]}, kFaceBottom, false);
        AddFace(solid, {top[k], top[k + 2], bottom[k + 2], bottom[k]}, kFaceSide, false);
        AddFace(solid, {top[k + 1], top[k + 3], bottom[k + 3], bottom[k + 1]}, kFaceSide, false);
    }
    AddFace(solid, {top[0], top[1], bottom[1], bottom[0]}, kFaceSide, false);
    AddFace(solid, {top[6], top[7], bottom[7], bottom[6]}, kFaceSide, false);
    solid->Setup();
}
