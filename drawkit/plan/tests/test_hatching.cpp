#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "drawkit/plan/document.h"
#include "drawkit/plan/hatching.h"
#include "drawkit/plan/tests/plan_bytes.h"
#include "drawkit/plan/view.h"
#include "object/lines.h"
#include "platform/core/exceptions.h"
#include "platform/gfx/dc.h"

using plantest::Bytes;
using plantest::Rec;

namespace {

constexpr uint32_t kNone = 0x7fffffff;

GFrame2d Square(double x0, double y0, double x1, double y1) {
    GFrame2d f;
    f.Add(GPoint2d(x0, y0));
    f.Add(GPoint2d(x1, y0));
    f.Add(GPoint2d(x1, y1));
    f.Add(GPoint2d(x0, y1));
    f.SetLoop(true);
    return f;
}

// The distinct offsets (rounded to 1e-6) of horizontal hatch lines from y0.
std::vector<double> Offsets(const SLines2d& lines, double y0) {
    std::set<long long> keys;
    for (int i = 0; i < lines.GetSize(); ++i) keys.insert(std::llround((lines[i].start.y - y0) * 1e6));
    std::vector<double> out;
    for (long long k : keys) out.push_back(k / 1e6);
    return out;
}

std::vector<double> Symmetric(std::initializer_list<double> positive, bool withZero) {
    std::vector<double> out;
    for (double v : positive) {
        out.push_back(v);
        out.push_back(-v);
    }
    if (withZero) out.push_back(0.0);
    std::sort(out.begin(), out.end());
    return out;
}

Rec& HatchingBody(Rec& r, bool version, uint32_t flags) {
    r.base(kNone, kNone, 0).i32(11).i32(2).u16(0).f64(0.0).u8(1);
    if (version) r.i32(10);
    return r.u32(flags).i32(1).i32(0).u32(kNone).f64(5.0).f64(1.0).u32(0);
}

}  // namespace

TEST(PlanHatching, DefaultsFlagsAndLoop) {
    SPlanHatching h(kNone, SPlanColor::ByParent);
    EXPECT_EQ(h.GetFlags(), 0x21u);
    EXPECT_EQ(h.GetHatchingType(), 1);
    EXPECT_TRUE(h.IsShowDisplay());
    EXPECT_FALSE(h.IsBasicPoint());
    h.SetLoop(false);
    EXPECT_TRUE(h.IsLoop());
    // Bits of the type outside the mask are set as well.
    h.SetHatchingType(12, 1);
    EXPECT_EQ(h.GetHatchingType(), 12);
    h.SetHatchingType(2, 15);
    EXPECT_EQ(h.GetHatchingType(), 2);
    h.SetBasicPoint(true);
    h.SetShowDisplay(false);
    EXPECT_EQ(h.GetFlags(), 0x12u);
}

TEST(PlanHatching, StoredRecordBySchema) {
    SPlanHatching h(kNone, SPlanColor::ByParent);
    const Bytes bytes = plantest::Store([&](CArchive& ar) { h.Serialize(ar); });
    Rec want;
    HatchingBody(want, true, 0x21);
    EXPECT_EQ(bytes, want.bytes);

    // Through the object stream: schema 11 reads the version, schema 10 has
    // none and turns show display on.
    for (uint16_t schema : {uint16_t(11), uint16_t(10)}) {
        Rec r;
        r.newClass("SPlanHatching", schema);
        HatchingBody(r, schema == 11, 0x03);
        plantest::Load(r.bytes, [&](CArchive& ar) {
            std::unique_ptr<CObject> back(ar.ReadObject(RUNTIME_CLASS(SPlanObject)));
            auto* read = dynamic_cast<SPlanHatching*>(back.get());
            ASSERT_NE(read, nullptr) << schema;
            EXPECT_EQ(read->GetFlags(), schema == 10 ? 0x23u : 0x03u);
            EXPECT_DOUBLE_EQ(read->GetPitch(), 5.0);
        });
    }
    // A truncated record raises.
    Bytes cut(want.bytes.begin(), want.bytes.end() - 3);
    EXPECT_THROW(plantest::Load(cut, [&](CArchive& ar) { h.Serialize(ar); }), CArchiveException);
    // Written through the object stream it carries schema 11.
    const Bytes stream = plantest::Store([&](CArchive& ar) { ar.WriteObject(&h); });
    Rec head;
    head.newClass("SPlanHatching", 11);
    ASSERT_GE(stream.size(), head.bytes.size());
    EXPECT_TRUE(std::equal(head.bytes.begin(), head.bytes.end(), stream.begin()));
}

TEST(PlanHatching, GroupOffsetsAroundTheCentre) {
    struct Case {
        int main, sub;
        std::vector<double> mainOffsets, subOffsets;
    };
    const Case cases[] = {
        {2, 0, Symmetric({0.5, 5.5, 6.5, 11.5, 12.5, 17.5, 18.5}, false), {}},
        {1, 2, Symmetric({11.0}, true), Symmetric({5.0, 6.0, 16.0, 17.0}, false)},
        {1, 0, Symmetric({5.0, 10.0, 15.0}, true), {}},
    };
    const GFrame2d square = Square(0, 0, 40, 40);
    for (const Case& c : cases) {
        SPlanHatching h(square, kNone, SPlanColor::ByParent);
        h.SetHatchingType(4, 15);  // horizontal lines
        h.SetBasicPoint(true);
        h.SetMainCount(c.main);
        h.SetSubCount(c.sub);
        SLines2d main, sub;
        h.MakeHatchLines(square, 1.0, main, sub);
        SCOPED_TRACE(c.main * 10 + c.sub);
        EXPECT_EQ(Offsets(main, 20.0), c.mainOffsets);
        EXPECT_EQ(Offsets(sub, 20.0), c.subOffsets);
        for (int i = 0; i < main.GetSize(); ++i) {  // clipped to the square
            EXPECT_NEAR(std::min(main[i].start.x, main[i].end.x), 0.0, 1e-9);
            EXPECT_NEAR(std::max(main[i].start.x, main[i].end.x), 40.0, 1e-9);
        }
    }
}

TEST(PlanHatching, NeighboursContinueTheirLines) {
    // Without the basic point the vertical lines lie on a grid through the
    // origin, so both squares put them on multiples of the pitch.
    for (const GFrame2d& frame : {Square(0, 0, 7, 7), Square(7, 0, 14, 7)}) {
        SPlanHatching h(frame, kNone, SPlanColor::ByParent);
        h.SetHatchingType(8, 15);
        SLines2d main, sub;
        h.MakeHatchLines(frame, 1.0, main, sub);
        ASSERT_GT(main.GetSize(), 0);
        for (int i = 0; i < main.GetSize(); ++i) {
            const double x = main[i].start.x;
            EXPECT_NEAR(x / 5.0, std::round(x / 5.0), 1e-9) << x;
        }
    }
    // Zero spacing and pitch end.
    SPlanHatching zero(Square(0, 0, 10, 10), kNone, SPlanColor::ByParent);
    zero.SetPitch(0.0);
    zero.SetSpacing(0.0);
    zero.Update();
    SUCCEED();
}

namespace {

// A regular polygon of count corners on the circle of radius 50 about
// (50, 50), the first at (100, 50).
GFrame2d Round(int count) {
    GFrame2d f;
    for (int i = 0; i < count; ++i) {
        const double a = i * 2.0 * kGeomPi / count;
        f.Add(GPoint2d(50 + 50 * std::cos(a), 50 + 50 * std::sin(a)));
    }
    f.SetLoop(true);
    return f;
}

// The direction (0 +45, 1 -45, 2 horizontal, 3 vertical) of a hatch line.
int DirectionOf(const SLine2d& s) {
    const double dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
    return std::fabs(dy) < 1e-9 ? 2 : std::fabs(dx) < 1e-9 ? 3 : dx * dy > 0 ? 0 : 1;
}

}  // namespace

// A dense hatching in four directions keeps every line of every direction:
// 1000 steps of two lines in each.
TEST(PlanHatching, DenseFourDirectionsKeepEveryLine) {
    SPlanHatching h(Square(0, 0, 100, 100), kNone, SPlanColor::ByParent);
    h.SetHatchingType(15, 15);
    h.SetMainCount(2);
    h.SetSubCount(1282);
    h.SetSpacing(0.01);
    h.SetPitch(0.0);
    SLines2d main, sub;
    h.MakeHatchLines(Square(0, 0, 100, 100), 1.0, main, sub);
    int byDirection[4] = {};
    for (const SLines2d* lines : {&main, &sub})
        for (int i = 0; i < lines->GetSize(); ++i) ++byDirection[DirectionOf((*lines)[i])];
    for (int k = 0; k < 4; ++k) EXPECT_EQ(byDirection[k], 2000) << "direction " << k;
    EXPECT_EQ(main.GetSize() + sub.GetSize(), 8000);
}

// A dense hatching in four directions on outlines of many edges keeps every
// line of every direction: one piece for each line whose offset from the
// middle (steps of the spacing, at most 1000 of them, within the bounds)
// lies within the convex outline.
TEST(PlanHatching, DenseHatchingOnManyEdgesKeepsEveryLine) {
    struct Case {
        int edges;
        double spacing;
    };
    for (const Case& c : {Case{200, 0.01}, Case{128, 0.13}, Case{64, 0.07}}) {
        SCOPED_TRACE(c.edges);
        const GFrame2d round = Round(c.edges);
        SPlanHatching h(round, kNone, SPlanColor::ByParent);
        h.SetHatchingType(15, 15);
        h.SetBasicPoint(true);
        h.SetMainCount(1);
        h.SetSpacing(c.spacing);
        h.SetPitch(c.spacing);
        SLines2d main, sub;
        h.MakeHatchLines(round, 1.0, main, sub);
        int byDirection[4] = {};
        for (int i = 0; i < main.GetSize(); ++i) ++byDirection[DirectionOf(main[i])];
        const double turns[4] = {kGeomPi / 4, -kGeomPi / 4, 0.0, kGeomPi / 2};
        for (int k = 0; k < 4; ++k) {
            // The outline's reach from the middle across the lines, and the
            // bounds' (a square of side 100).
            const GPoint2d n(-std::sin(turns[k]), std::cos(turns[k]));
            double reach = 0.0;
            for (int i = 0; i < round.GetSize(); ++i)
                reach = std::max(reach, std::fabs((round.GetPoint(i).x - 50) * n.x + (round.GetPoint(i).y - 50) * n.y));
            const double extent = 50.0 * (std::fabs(n.x) + std::fabs(n.y));
            int want = 0;
            for (int step = 0; step < 1000 && step * c.spacing < extent; ++step)
                if (step * c.spacing < reach) want += step == 0 ? 1 : 2;
            EXPECT_EQ(byDirection[k], want) << "direction " << k;
        }
        EXPECT_EQ(sub.GetSize(), 0);
    }
}

namespace {

// Parallel lines of the given direction (degrees) and spacing about the
// point c, each 2 * half long, count of them, the middle one through c.
void AddLines(SLines2d& lines, GPoint2d c, double degrees, double spacing, int count, double half) {
    const double a = degrees * kGeomPi / 180.0;
    const GPoint2d d(std::cos(a), std::sin(a)), n(d.y, -d.x);
    for (int i = 0; i < count; ++i) {
        const GPoint2d o = c + n * ((i - count / 2) * spacing);
        lines.Add(SLine2d(o - d * half, o + d * half));
    }
}

bool SameBits(const SLines2d& a, const SLines2d& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (int i = 0; i < a.GetSize(); ++i)
        for (const auto& [p, q] : {std::pair(a[i].start, b[i].start), std::pair(a[i].end, b[i].end)})
            if (std::memcmp(&p.x, &q.x, sizeof(double)) != 0 || std::memcmp(&p.y, &q.y, sizeof(double)) != 0)
                return false;
    return true;
}

}  // namespace

namespace {

// The edges from each point to the next, the last to the first, repeated
// points giving edges of no length.
SLines2d Edges(const std::vector<GPoint2d>& points) {
    SLines2d edges;
    for (size_t i = 0; i < points.size(); ++i) edges.Add(SLine2d(points[i], points[(i + 1) % points.size()]));
    return edges;
}

// Clips lines by ClipLines and by the general loop overlap: the same pieces
// to the bit, and the lines split alike.
void ExpectSameAsLoopOverlap(const SLines2d& lines, const SLines2d& edges, const std::string& what) {
    SLines2d oldLines = lines, oldEdges = edges, oldPieces, newLines = lines, pieces;
    oldPieces.Overlap0(oldLines, oldEdges, false);
    SPlanHatching::ClipLines(newLines, edges, pieces);
    EXPECT_TRUE(SameBits(pieces, oldPieces)) << what << ": " << pieces.GetSize() << " pieces, " << oldPieces.GetSize()
                                             << " by the loop overlap";
    EXPECT_TRUE(SameBits(newLines, oldLines)) << what;
}

}  // namespace

// Clipping hatch lines gives the pieces the general loop overlap gives, in
// the same order and to the bit: lines closer than the point tolerance,
// repeated and reversed lines, lines along an edge or through a corner,
// lines of many directions, short lines, lines through every corner of a
// grid; on an outline with a notch, a slanted triangle, tessellated arcs, a
// comb (many crossings on a line), an outline touching itself at a corner,
// edges in line and an edge of no length, a star about a corner inside it,
// thin triangles with the first corner (one not flat, one flat) and a slit
// whose tip, the first corner, almost touches a long edge.
TEST(PlanHatching, ClippingKeepsThePiecesOfTheLoopOverlap) {
    std::vector<GPoint2d> circle, comb, star;
    for (int i = 0; i < 48; ++i)
        circle.push_back(GPoint2d(50 + 40 * std::cos(i * kGeomPi / 24), 50 + 40 * std::sin(i * kGeomPi / 24)));
    comb = {GPoint2d(0, 0), GPoint2d(64, 0), GPoint2d(64, 20)};
    for (int k = 0; k < 16; ++k)
        for (const GPoint2d& p : {GPoint2d(63 - 4 * k, 20), GPoint2d(63 - 4 * k, 5), GPoint2d(61 - 4 * k, 5),
                                  GPoint2d(61 - 4 * k, 20)})
            comb.push_back(p);
    comb.push_back(GPoint2d(0, 20));
    for (int i = 0; i < 24; ++i) {
        const double r = i % 2 == 0 ? 10.0 : 40.0, a = i * kGeomPi / 12;
        star.push_back(GPoint2d(std::round(50 + r * std::cos(a)), std::round(50 + r * std::sin(a))));
    }
    const GFrame2d round = Round(200);
    const std::vector<SLines2d> outlines = {
        SLines2d(Square(0, 0, 100, 100)),
        Edges({GPoint2d(0, 0), GPoint2d(30, 0), GPoint2d(30, 30), GPoint2d(20, 30), GPoint2d(20, 10), GPoint2d(10, 10),
               GPoint2d(10, 30), GPoint2d(0, 30)}),
        Edges({GPoint2d(3, 1), GPoint2d(97, 13), GPoint2d(41, 88)}),
        Edges(circle),
        SLines2d(round),
        Edges(comb),
        Edges({GPoint2d(0, 0), GPoint2d(10, 0), GPoint2d(10, 10), GPoint2d(20, 10), GPoint2d(20, 20), GPoint2d(10, 20),
               GPoint2d(10, 10), GPoint2d(0, 10)}),
        Edges({GPoint2d(0, 0), GPoint2d(25, 0), GPoint2d(50, 0), GPoint2d(50, 0), GPoint2d(100, 0), GPoint2d(100, 50),
               GPoint2d(100, 100), GPoint2d(0, 100)}),
        Edges(star),
        Edges({GPoint2d(0, 0), GPoint2d(100, 1e-6), GPoint2d(200, 0), GPoint2d(100, 50)}),
        Edges({GPoint2d(0, 0), GPoint2d(100, 1e-7), GPoint2d(200, 0), GPoint2d(100, 50)}),
        Edges({GPoint2d(5000, 1e-6), GPoint2d(5001, 100), GPoint2d(10000, 100), GPoint2d(10000, 0), GPoint2d(0, 0),
               GPoint2d(0, 100), GPoint2d(4999, 100)}),
    };
    struct Pattern {
        double degrees, spacing;
        int count;
        double half = 200.0;
    };
    std::vector<Pattern> directions;
    for (int k = 0; k < 40; ++k) directions.push_back(Pattern{k * 4.5 + 0.3, 2.5, 10});
    const std::vector<std::vector<Pattern>> patterns = {
        {{45, 1.0, 150}, {-45, 1.0, 150}, {0, 1.0, 150}, {90, 1.0, 150}},
        {{0, 3e-5, 200}, {90, 7e-5, 200}},              // neighbours equal within the tolerance
        {{30, 0.0, 20}, {210, 0.0, 5}, {0, 0.37, 300}},  // repeated and reversed lines
        {{0, 10.0, 11}, {90, 10.0, 11}, {45, 10.0 * std::sqrt(2.0), 15}},  // along edges, through corners
        directions,
        {{17, 0.5, 3}, {107, 0.5, 5}, {60, 0.5, 7}},                   // a few lines in each direction
        {{0, 1.3, 60, 12.0}, {90, 1.3, 60, 7.0}, {-45, 1.1, 60, 30.0}},  // short lines
        {{0, 1.0, 201}, {90, 1.0, 201}, {45, std::sqrt(0.5), 283}},    // through every corner of the grid
    };
    int compared = 0;
    for (const SLines2d& edges : outlines) {
        GPoint2d low = edges[0].start, high = edges[0].start;
        for (int i = 0; i < edges.GetSize(); ++i) {
            low = GPoint2d(std::min(low.x, edges[i].start.x), std::min(low.y, edges[i].start.y));
            high = GPoint2d(std::max(high.x, edges[i].start.x), std::max(high.y, edges[i].start.y));
        }
        // About a corner of the grid near the middle.
        const GPoint2d middle(std::round((low.x + high.x) / 2), std::round((low.y + high.y) / 2));
        for (const std::vector<Pattern>& pattern : patterns) {
            SLines2d lines;
            for (const Pattern& p : pattern) AddLines(lines, middle, p.degrees, p.spacing, p.count, p.half);
            ExpectSameAsLoopOverlap(lines, edges,
                                    "outline " + std::to_string(&edges - outlines.data()) + ", pattern " +
                                        std::to_string(&pattern - patterns.data()));
            ++compared;
        }
    }
    EXPECT_EQ(compared, 96);
}

// The same on random outlines (star shaped, some crossing themselves,
// corners on a coarse grid or anywhere) and random hatchings (one to four
// directions, some on the grid's diagonals, spacings on the grid or not).
TEST(PlanHatching, ClippingKeepsThePiecesOfTheLoopOverlapOnRandomOutlines) {
    std::mt19937 random(20261215);
    const auto uniform = [&random](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    for (int trial = 0; trial < 300; ++trial) {
        const int corners = 3 + static_cast<int>(random() % 70);
        const bool onGrid = random() % 2 == 0, tangled = random() % 5 == 0;
        std::vector<double> angles;
        for (int i = 0; i < corners; ++i) angles.push_back(uniform(0.0, 2.0 * kGeomPi));
        if (!tangled) std::sort(angles.begin(), angles.end());
        std::vector<GPoint2d> points;
        for (double a : angles) {
            const double r = uniform(5.0, 50.0);
            GPoint2d p(50 + r * std::cos(a), 50 + r * std::sin(a));
            if (onGrid) p = GPoint2d(std::round(p.x / 2.5) * 2.5, std::round(p.y / 2.5) * 2.5);
            points.push_back(p);
        }
        std::rotate(points.begin(), points.begin() + static_cast<long>(random() % points.size()), points.end());
        SLines2d lines;
        const int directions = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < directions; ++k) {
            const double degrees = random() % 2 == 0 ? 45.0 * static_cast<double>(random() % 8) : uniform(0.0, 360.0);
            const double spacing = random() % 2 == 0 ? 2.5 / static_cast<double>(1 + random() % 4) : uniform(0.05, 3.0);
            const int count = 1 + static_cast<int>(random() % 120);
            AddLines(lines, GPoint2d(50, 50), degrees, spacing, count, uniform(20.0, 90.0));
        }
        ExpectSameAsLoopOverlap(lines, Edges(points), "trial " + std::to_string(trial));
    }
}

// Lines or edges not finite or beyond the size the bounds of the crossing
// search hold are clipped as the loop overlap clips them too.
TEST(PlanHatching, ClippingLinesNotFiniteOrHugeAsTheLoopOverlap) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    SLines2d lines;
    AddLines(lines, GPoint2d(50, 50), 0, 3.0, 31, 200.0);
    AddLines(lines, GPoint2d(50, 50), 90, 3.0, 31, 200.0);
    const SLines2d plain = lines;
    int compared = 0;
    const SLine2d odds[] = {SLine2d(GPoint2d(nan, 50), GPoint2d(200, 50)), SLine2d(GPoint2d(0, 50), GPoint2d(1, nan)),
                            SLine2d(GPoint2d(-inf, 40), GPoint2d(inf, 40)),
                            SLine2d(GPoint2d(-1e200, 30), GPoint2d(1e200, 30.5)), SLine2d()};
    const SLines2d outlines[] = {SLines2d(Square(0, 0, 100, 100)),
                                 Edges({GPoint2d(0, 0), GPoint2d(1e200, 0), GPoint2d(1e200, 100), GPoint2d(0, 100)}),
                                 Edges({GPoint2d(0, nan), GPoint2d(100, 0), GPoint2d(100, 100), GPoint2d(0, 100)})};
    for (const SLine2d& odd : odds) {
        lines = plain;
        lines.Add(odd);
        for (const SLines2d& edges : outlines) {
            ExpectSameAsLoopOverlap(lines, edges, "case " + std::to_string(compared));
            ++compared;
        }
    }
    EXPECT_EQ(compared, 15);
}

TEST(PlanHatching, TakingApart) {
    SDrawkit doc(SFormType(), 1.0);
    auto* layer = new SPlanLayer(CString(u"L"), kNone, SPlanColor::Red);
    doc.Add(layer);
    auto* h = new SPlanHatching(Square(0, 0, 12, 12), kNone, SPlanColor::Blue);
    layer->Add(h);
    h->SetHatchingType(4, 15);
    h->SetBasicPoint(true);
    h->SetFillColor(SPlanHatching::kFilled | 0xFF);
    SPArray<SPlanObject> parts = h->TakeObjectApart();
    // Lines through the centre and 5 to either side, and a fill-only copy.
    ASSERT_EQ(parts.GetSize(), 4);
    auto* fill = dynamic_cast<SPlanHatching*>(parts[3]);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetHatchingType(), 0);
    EXPECT_EQ(fill->TakeObjectApart().GetSize(), 0);  // fill only: nothing
}

TEST(PlanHatching, FillIsPaintedWhenTheTopByteIsSet) {
    platform::gfx::EnsureGuiApplication();
    SPlanView view;
    view.SetCenter(0, 0);
    view.SetScale(1.0);
    for (DWORD fill : {DWORD(0x0000FF), DWORD(0x10000FF)}) {
        SPlanHatching h(Square(0, 0, 10, 10), kNone, SPlanColor::ByParent);
        h.SetFillColor(fill);
        h.Update();
        CRecordingDC dc;
        dc.StartRecording();
        h.Draw(dc, view, false);
        int polygons = 0;
        for (const auto& call : dc.Calls())
            if (call.name == "Polygon") {
                ++polygons;
                EXPECT_EQ(call.brush.lbColor, COLORREF(0xFF));
            }
        EXPECT_EQ(polygons, fill >= SPlanHatching::kFilled ? 1 : 0);
    }
    // A hit inside the area, not only on its lines.
    SPlanHatching h(Square(0, 0, 10, 10), kNone, SPlanColor::ByParent);
    EXPECT_TRUE(h.IsHit(view.GPtoSP(GPoint2d(3, 3)), view));
    EXPECT_FALSE(h.IsHit(view.GPtoSP(GPoint2d(13, 3)), view));
}

namespace {

std::set<std::pair<long long, long long>> Corners(const SPlanObject* object) {
    std::set<std::pair<long long, long long>> out;
    const auto* h = dynamic_cast<const SPlanHatching*>(object);
    if (!h) return out;
    const GFrame2d g = h->GetGlobalFrame();
    for (int i = 0; i < g.GetSize(); ++i)
        out.insert({std::llround(g.GetPoint(i).x * 1000), std::llround(g.GetPoint(i).y * 1000)});
    return out;
}

SRectangle Window(double x0, double y0, double x1, double y1) {
    return SRectangle(GPoint2d(x0, y0), GPoint2d(x1, y1), GVector2d(1.0, 0.0));
}

}  // namespace

TEST(PlanHatchingClipping, WindowCutsTheArea) {
    SPlanHatching h(Square(0, 0, 10, 10), kNone, SPlanColor::Green);
    h.SetPitch(3.0);
    SPArray<SPlanObject> out;
    ASSERT_TRUE(h.Clipping(Window(5, -5, 15, 5), out));
    ASSERT_EQ(out.GetSize(), 1);
    const std::set<std::pair<long long, long long>> want = {{5000, 0}, {10000, 0}, {10000, 5000}, {5000, 5000}};
    EXPECT_EQ(Corners(out[0]), want);
    EXPECT_DOUBLE_EQ(static_cast<SPlanHatching*>(out[0])->GetPitch(), 3.0);
    for (int i = 0; i < out.GetSize(); ++i) delete out[i];
    out.RemoveAll();

    // Wholly inside: a copy; wholly outside: nothing.
    ASSERT_TRUE(h.Clipping(Window(-1, -1, 11, 11), out));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_EQ(Corners(out[0]).size(), 4u);
    delete out[0];
    out.RemoveAll();
    EXPECT_FALSE(h.Clipping(Window(20, 20, 30, 30), out));
    EXPECT_FALSE(h.Clipping(Window(2, 2, 8, 8), out));  // window inside the area
    EXPECT_EQ(out.GetSize(), 0);
}

TEST(PlanHatchingClipping, UShapeGivesTwoPieces) {
    GFrame2d u;
    for (const GPoint2d& p : {GPoint2d(0, 0), GPoint2d(30, 0), GPoint2d(30, 30), GPoint2d(20, 30), GPoint2d(20, 10),
                              GPoint2d(10, 10), GPoint2d(10, 30), GPoint2d(0, 30)})
        u.Add(p);
    u.SetLoop(true);
    SPlanHatching h(u, kNone, SPlanColor::ByParent);
    SPArray<SPlanObject> out;
    ASSERT_TRUE(h.Clipping(Window(-5, 20, 35, 40), out));
    EXPECT_EQ(out.GetSize(), 2);
    for (int i = 0; i < out.GetSize(); ++i) {
        EXPECT_EQ(Corners(out[i]).size(), 4u);
        delete out[i];
    }
}

namespace {

SPlanPolyline* OpenLine(SPlanLayer* layer, std::initializer_list<GPoint2d> points) {
    GFrame2d f;
    for (const GPoint2d& p : points) f.Add(p);
    f.SetLoop(false);
    auto* line = new SPlanPolyline(f, kNone, SPlanColor::Red);
    layer->Add(line);
    return line;
}

}  // namespace

TEST(PlanHatchingFromOutlines, JoiningClosedChainsAndMakingHatchings) {
    SDrawkit doc(SFormType(), 1.0);
    auto* layer = new SPlanLayer(CString(u"L"), kNone, SPlanColor::Red);
    doc.Add(layer);
    SPlanPolyline* a = OpenLine(layer, {GPoint2d(0, 0), GPoint2d(10, 0)});
    SPlanPolyline* b = OpenLine(layer, {GPoint2d(10, 0), GPoint2d(10, 10)});
    SPlanPolyline* c = OpenLine(layer, {GPoint2d(10, 10), GPoint2d(0, 0)});
    SPArray<SPlanObject> objects;
    objects.Add(a);
    objects.Add(b);
    objects.Add(c);
    SPArray<SPlanObject> made = SPlanPolyline::UnionPolyline(objects, a, SRadian(), true);
    ASSERT_EQ(made.GetSize(), 1);
    std::unique_ptr<SPlanObject> owner(made[0]);
    auto* h = dynamic_cast<SPlanHatching*>(made[0]);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetFrame().GetSize(), 3);
    EXPECT_EQ(objects.GetSize(), 3);

    // An open chain makes no hatching, yet the list is emptied.
    SPArray<SPlanObject> open;
    open.Add(a);
    open.Add(b);
    EXPECT_EQ(SPlanPolyline::UnionPolyline(open, a, SRadian(), true).GetSize(), 0);
    EXPECT_EQ(open.GetSize(), 0);

    // A closed outline turns into a hatching; open ones and hatchings do not.
    SPlanPolyline closed(Square(0, 0, 5, 5), kNone, SPlanColor::Red);
    std::unique_ptr<SPlanObject> fromClosed(closed.MakeHatching());
    ASSERT_NE(dynamic_cast<SPlanHatching*>(fromClosed.get()), nullptr);
    EXPECT_EQ(static_cast<SPlanHatching*>(fromClosed.get())->GetFrame().GetSize(), 4);
    EXPECT_EQ(a->MakeHatching(), nullptr);
    EXPECT_EQ(h->MakeHatching(), nullptr);
}
