#include "material/kit/wallearth.h"

#include <initializer_list>

namespace kit {

namespace {

void Face(SObject* solid, std::initializer_list<GPoint3d> pts, const SFaceData& data) {
    GPoints3d g;
    for (const GPoint3d& p : pts) g.Add(p);
    solid->AddFace(g, data);
}

GPoint3d At(const GPoint3d& p, double z) { return GPoint3d(p.x, p.y, z); }

GPoint3d Along(const GPoint3d& p, const GVector2d& d, double x) { return GPoint3d(p.x + d.x * x, p.y + d.y * x, p.z); }

}  // namespace

void AddTrench(SObject* solid, const std::vector<std::vector<CrossLine>>& lines, const std::vector<WallEnd>& ends,
               double a, double b, double under, double gl, double w, double r) {
    const SFaceData top(kFaceLid, false, 0), bottom(kFaceBottom, false, 0), side(kFaceSide, false, 0);
    const auto h = [&](const GPoint3d& p) { return gl - (p.z - under); };
    for (const std::vector<CrossLine>& line : lines) {
        for (size_t k = 1; k < line.size(); ++k) {
            const CrossLine& c0 = line[k - 1];
            const CrossLine& c1 = line[k];
            const GPoint3d tl0 = At(c0.Offset(a - w - h(c0.point) * r), gl);
            const GPoint3d tr0 = At(c0.Offset(b + w + h(c0.point) * r), gl);
            const GPoint3d tl1 = At(c1.Offset(a - w - h(c1.point) * r), gl);
            const GPoint3d tr1 = At(c1.Offset(b + w + h(c1.point) * r), gl);
            const GPoint3d bl0 = At(c0.Offset(a - w), c0.point.z - under), br0 = At(c0.Offset(b + w), c0.point.z - under);
            const GPoint3d bl1 = At(c1.Offset(a - w), c1.point.z - under), br1 = At(c1.Offset(b + w), c1.point.z - under);
            Face(solid, {tl0, tr0, tr1, tl1}, top);
            Face(solid, {tl0, bl0, bl1, tl1}, side);
            Face(solid, {br0, bl0, bl1, br1}, bottom);
            Face(solid, {br0, tr0, tr1, br1}, side);
        }
    }
    for (const WallEnd& e : ends) {
        const double run = h(e.point) * r;
        const GPoint3d itl = At(Along(e.point, e.across, a - w - run), gl);
        const GPoint3d itr = At(Along(e.point, e.across, b + w + run), gl);
        const GPoint3d otl = Along(itl, e.out, w + run), otr = Along(itr, e.out, w + run);
        const double zb = e.point.z - under;
        const GPoint3d ibl = At(Along(e.point, e.across, a - w), zb), ibr = At(Along(e.point, e.across, b + w), zb);
        const GPoint3d obl = Along(ibl, e.out, w), obr = Along(ibr, e.out, w);
        Face(solid, {itl, itr, otr, otl}, top);
        Face(solid, {itl, ibl, obl, otl}, side);
        Face(solid, {ibr, ibl, obl, obr}, bottom);
        Face(solid, {ibr, itr, otr, obr}, side);
        Face(solid, {obl, otl, otr, obr}, side);
    }
}

void AddWallLayer(SObject* solid, const std::vector<std::vector<CrossLine>>& lines, const std::vector<SFaceData>& longSide,
                  const std::vector<WallEnd>& ends, const SFaceData& endSide, double left, double right, double margin,
                  double upper, double lower) {
    const double x[4] = {left - margin, left, right, right + margin};
    const SFaceData top(kFaceLid, false, 0), bottom(kFaceBottom, false, 0);
    // The eight faces between two sections s and t, each given as its four
    // positions on the upper ring (0..3) and on the lower ring (4..7).
    const auto band = [&](const GPoint3d (&s)[8], const GPoint3d (&t)[8], const SFaceData& sides) {
        Face(solid, {s[1], s[2], t[2], t[1]}, top);
        Face(solid, {s[1], s[0], t[0], t[1]}, top);
        Face(solid, {s[4], s[0], t[0], t[4]}, sides);
        Face(solid, {s[4], s[5], t[5], t[4]}, bottom);
        Face(solid, {s[6], s[5], t[5], t[6]}, bottom);
        Face(solid, {s[6], s[7], t[7], t[6]}, bottom);
        Face(solid, {s[3], s[7], t[7], t[3]}, sides);
        Face(solid, {s[3], s[2], t[2], t[3]}, top);
    };
    const auto section = [&](const auto& at, double z, GPoint3d (&out)[8]) {
        for (int q = 0; q < 4; ++q) {
            out[q] = At(at(x[q]), z - upper);
            out[q + 4] = At(at(x[q]), z - lower);
        }
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<CrossLine>& line = lines[i];
        for (size_t k = 1; k < line.size(); ++k) {
            GPoint3d s[8], t[8];
            const CrossLine& c0 = line[k - 1];
            const CrossLine& c1 = line[k];
            section([&](double v) { return c0.Offset(v); }, c0.point.z, s);
            section([&](double v) { return c1.Offset(v); }, c1.point.z, t);
            band(s, t, longSide[i]);
        }
    }
    for (const WallEnd& e : ends) {
        GPoint3d s[8], t[8];
        section([&](double v) { return Along(e.point, e.across, v); }, e.point.z, s);
        section([&](double v) { return Along(Along(e.point, e.across, v), e.out, margin); }, e.point.z, t);
        band(s, t, endSide);
        GPoints3d cap;
        for (int q : {0, 1, 2, 3, 7, 6, 5, 4}) cap.Add(t[q]);
        solid->AddFace(cap, endSide);
    }
}

}  // namespace kit
