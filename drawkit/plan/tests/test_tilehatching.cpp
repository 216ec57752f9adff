#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "drawkit/plan/document.h"
#include "drawkit/plan/fuzz/tilehatching_fuzz.h"
#include "drawkit/plan/layer.h"
#include "drawkit/plan/tests/plan_bytes.h"
#include "drawkit/plan/tilehatching.h"
#include "drawkit/plan/tilesettings.h"
#include "drawkit/plan/view.h"
#include "platform/core/exceptions.h"
#include "platform/fuzz/replaytime.h"
#include "platform/fuzz/archivebytes.h"

using plantest::Bytes;
using plantest::Rec;

namespace {

constexpr uint32_t kNone = 0x7fffffff;

GFrame2d Polygon(std::initializer_list<GPoint2d> points) {
    GFrame2d f;
    for (const GPoint2d& p : points) f.Add(p);
    f.SetLoop(true);
    return f;
}

GFrame2d Box(double x0, double y0, double x1, double y1) {
    return Polygon({GPoint2d(x0, y0), GPoint2d(x1, y0), GPoint2d(x1, y1), GPoint2d(x0, y1)});
}

using Seg = std::tuple<long long, long long, long long, long long>;

// Segments rounded to 1e-6 with their ends in a fixed order.
std::multiset<Seg> Segments(const SArray<GPoints2d>& lines) {
    std::multiset<Seg> out;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const GPoints2d& l = lines[i];
        EXPECT_EQ(l.GetSize(), 2);
        auto a = std::make_pair(std::llround(l[0].x * 1e6), std::llround(l[0].y * 1e6));
        auto b = std::make_pair(std::llround(l[1].x * 1e6), std::llround(l[1].y * 1e6));
        if (b < a) std::swap(a, b);
        out.insert(Seg(a.first, a.second, b.first, b.second));
    }
    return out;
}

// The four sides of the box x0..x1, y0..y1 as segments.
void AddSides(std::multiset<Seg>& out, double x0, double y0, double x1, double y1) {
    SArray<GPoints2d> lines;
    const GPoint2d c[4] = {GPoint2d(x0, y0), GPoint2d(x1, y0), GPoint2d(x1, y1), GPoint2d(x0, y1)};
    for (int i = 0; i < 4; ++i) {
        GPoints2d l;
        l.Add(c[i]);
        l.Add(c[(i + 1) % 4]);
        lines.Add(l);
    }
    for (const Seg& s : Segments(lines)) out.insert(s);
}

struct Fixture {
    SDrawkit doc{SFormType(), 1.0};
    SPlanLayer* layer = nullptr;
    Fixture() {
        layer = new SPlanLayer(CString(u"L"), kNone, SPlanColor::Red);
        doc.Add(layer);
    }
    SPlanTileHatching* Add(const GFrame2d& outline) {
        auto* t = new SPlanTileHatching(outline, kNone, SPlanColor::Blue);
        layer->Add(t);
        return t;
    }
};

}  // namespace

TEST(PlanTileHatching, FactoryNewAndClosedOutline) {
    std::unique_ptr<CObject> made(RUNTIME_CLASS(SPlanTileHatching)->CreateObject());
    auto* t = dynamic_cast<SPlanTileHatching*>(made.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetLineTypeID(), kNone);
    EXPECT_EQ(t->GetColor(), SPlanColor::ByParent);
    EXPECT_TRUE(t->IsLoop());
    EXPECT_EQ(t->GetFrame().GetSize(), 0);
    EXPECT_DOUBLE_EQ(t->GetTileData().GetTileWidth(), 95.0);
    t->SetLoop(false);
    EXPECT_TRUE(t->IsLoop());
    EXPECT_TRUE(t->GetFrame().IsLoop());

    EXPECT_EQ(t->New(GPoint2d(0, 0), SRadian()), 0xC0001u);
    const GPoint2d want[4] = {GPoint2d(0, 0), GPoint2d(1000, 0), GPoint2d(1000, -1000), GPoint2d(0, -1000)};
    ASSERT_EQ(t->GetFrame().GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(t->GetPoint(i).x, want[i].x, 1e-9);
        EXPECT_NEAR(t->GetPoint(i).y, want[i].y, 1e-9);
    }
    EXPECT_EQ(t->GetMode(), 1);
    EXPECT_EQ(t->GetFocusPointID(), 0xC0001u);
    // Never clipped, not exported.
    SPArray<SPlanObject> out;
    EXPECT_FALSE(t->Clipping(SRectangle(GPoint2d(-10, -10), GPoint2d(10, 10), SRadian()), out));
    EXPECT_EQ(out.GetSize(), 0);
    EXPECT_FALSE(t->MakeDrawkit(nullptr));
}

TEST(PlanTileHatching, StoredRecordAndRoundTrip) {
    SPlanTileHatching empty;
    Rec want;
    want.base(kNone, kNone, 0).i32(11).i32(2).u16(0).f64(0.0).u8(1).i32(10);
    want.i32(10).u32(0).f64(95).f64(45).f64(45).f64(45).f64(45).f64(45).f64(5).f64(5).f64(15).i32(0);
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { empty.Serialize(ar); }), want.bytes);

    Fixture fx;
    SPlanTileHatching* t = fx.Add(Box(0, 0, 1220, 500));
    SPlanTileData d;
    d.SetSealingSize(2);
    d.SetEnableTileLeft(true);
    t->SetTileData(d);
    const Bytes bytes = plantest::Store([&](CArchive& ar) { ar.WriteObject(t); });
    plantest::Load(bytes, [&](CArchive& ar) {
        std::unique_ptr<CObject> back(ar.ReadObject(RUNTIME_CLASS(SPlanObject)));
        auto* read = dynamic_cast<SPlanTileHatching*>(back.get());
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->IsLoop());
        EXPECT_EQ(read->GetFrame().GetSize(), 4);
        ASSERT_EQ(read->GetTileData().GetSealingSize(), 2);
        EXPECT_EQ(read->GetTileData().GetSealingPos(1), t->GetTileData().GetSealingPos(1));
        EXPECT_TRUE(read->GetTileData().IsEnableTileLeft());
        EXPECT_EQ(plantest::Store([&](CArchive& a2) { a2.WriteObject(read); }), bytes);
    });
    // Damaged positions at the ends of the int range: sizes and drags stay
    // defined.
    Rec damaged;
    damaged.base(kNone, kNone, 0).i32(11).i32(2).u16(0).f64(0.0).u8(1).i32(10);
    damaged.i32(10).u32(0).f64(95).f64(45).f64(45).f64(45).f64(45).f64(45).f64(5).f64(5).f64(15);
    damaged.i32(2).i32(INT32_MIN).i32(INT32_MAX);
    SPlanTileHatching bad;
    plantest::Load(damaged.bytes, [&](CArchive& ar) { bad.Serialize(ar); });
    EXPECT_EQ(bad.GetTileHSize(1), INT32_MAX);
    EXPECT_TRUE(bad.SetPoint(0xD0001, GPoint2d(1e9, 0)));
    EXPECT_TRUE(bad.SetPoint(0xD0000, GPoint2d(-1e9, 0)));
    EXPECT_EQ(bad.GetTileData().GetSealingPos(0), 0);

    Bytes cut(want.bytes.begin(), want.bytes.end() - 5);
    EXPECT_THROW(plantest::Load(cut, [&](CArchive& ar) { empty.Serialize(ar); }), CArchiveException);

    // Copies take the tile data.
    SPlanTileHatching copy(*t);
    EXPECT_EQ(copy.GetTileData().GetSealingSize(), 2);
    SPlanTileHatching assigned;
    assigned = *t;
    EXPECT_EQ(assigned.GetTileData().GetSealingPos(0), t->GetTileData().GetSealingPos(0));
    EXPECT_EQ(assigned.GetFrame().GetSize(), 4);
}

TEST(PlanTileHatching, LayoutSizesAndTotals) {
    SPlanTileHatching t(Box(0, 0, 1000, 1000), kNone, SPlanColor::ByParent);
    EXPECT_DOUBLE_EQ(t.GetHatchingWidth(), 1000.0);
    EXPECT_EQ(t.GetTileHSize(), 8);
    EXPECT_EQ(t.GetTileHSize(0), 8);
    EXPECT_EQ(t.GetTileHSize(1), -1);  // no such stretch
    EXPECT_DOUBLE_EQ(t.GetTileTotalWidth(), 995.0);
    EXPECT_EQ(t.GetTileVSize(), 18);  // (1000 + 5 - 50 - 50) / 50
    EXPECT_DOUBLE_EQ(t.GetTileTotalHeight(), 999.0 - 4.0);  // 20 rows of 50, less one joint
    SArray<SPlanTileHatching::Span> columns, rows;
    ASSERT_TRUE(t.GetLayout(1000.0, 1000.0, columns, rows));
    ASSERT_EQ(columns.GetSize(), 10);
    for (int c = 0; c < 10; ++c) {
        EXPECT_DOUBLE_EQ(columns[c].start, 100.0 * c);
        EXPECT_DOUBLE_EQ(columns[c].size, 95.0);
    }
    EXPECT_EQ(rows.GetSize(), 20);

    // Edge columns and rows take their own sizes; a sealing gap follows its column.
    SPlanTileHatching e(Box(0, 0, 1000, 200), kNone, SPlanColor::ByParent);
    SPlanTileData d;
    d.SetEnableTileLeft(true);
    d.SetTileLeft(30);
    d.SetEnableTileTop(true);
    d.SetTileTop(20);
    d.SetSealingSize(1);
    e.SetTileData(d);
    ASSERT_TRUE(e.GetLayout(1000.0, 200.0, columns, rows));
    EXPECT_DOUBLE_EQ(columns[0].size, 30.0);
    const int s = e.GetTileData().GetSealingPos(0);
    EXPECT_DOUBLE_EQ(columns[s + 1].start - (columns[s].start + columns[s].size), 15.0);
    EXPECT_DOUBLE_EQ(columns[1].start, 35.0);
    EXPECT_DOUBLE_EQ(rows[rows.GetSize() - 1].size, 20.0);

    // Damaged numbers that would ask for billions of tiles are not walked.
    SPlanTileData tiny;
    Rec r;
    r.i32(10).u32(0).f64(1e-9).f64(1e-9).f64(45).f64(45).f64(45).f64(45).f64(0).f64(0).f64(15).i32(0);
    plantest::Load(r.bytes, [&](CArchive& ar) { tiny.Serialize(ar); });
    SPlanTileHatching big(Box(0, 0, 1000, 1000), kNone, SPlanColor::ByParent);
    big.SetTileData(tiny);
    EXPECT_FALSE(big.GetLayout(1000.0, 1000.0, columns, rows));
    big.Update();
    EXPECT_EQ(big.GetDrawData()->lines.GetSize(), 0);
    EXPECT_EQ(big.TakeObjectApart().GetSize(), 0);
}

TEST(PlanTileHatching, SealingSpreadHandlesAndIDs) {
    SPlanTileHatching t(Box(0, 0, 1220, 300), kNone, SPlanColor::ByParent);
    SPlanTileData d;
    d.SetSealingSize(2);
    d.SetSealingPos(0, 7);
    d.SetSealingPos(1, 8);
    EXPECT_TRUE(t.SetTileData(d));
    ASSERT_EQ(t.GetTileData().GetSealingSize(), 2);
    EXPECT_EQ(t.GetTileData().GetSealingPos(0), 2);
    EXPECT_EQ(t.GetTileData().GetSealingPos(1), 6);
    EXPECT_EQ(t.GetTileHSize(), 10);
    EXPECT_EQ(t.GetTileHSize(0), 2);
    EXPECT_EQ(t.GetTileHSize(1), 4);
    EXPECT_EQ(t.GetTileHSize(2), 4);

    // Fewer joints fit than asked for: as many as fit (n0 + 1), none when
    // not even the edges fit.
    SPlanTileHatching narrow(Box(0, 0, 300, 300), kNone, SPlanColor::ByParent);
    d.SetSealingSize(5);
    narrow.SetTileData(d);
    EXPECT_EQ(narrow.GetTileData().GetSealingSize(), 2);
    SPlanTileHatching tight(Box(0, 0, 150, 300), kNone, SPlanColor::ByParent);
    tight.SetTileData(d);
    EXPECT_EQ(tight.GetTileData().GetSealingSize(), 0);

    const SArray<DWORD> ids = t.GetIDs(0);
    ASSERT_GE(ids.GetSize(), 2);
    EXPECT_EQ(ids[0], 0xD0000u);
    EXPECT_EQ(ids[1], 0xD0001u);
    EXPECT_EQ(ids.GetSize(), 2 + SPlanPolyline(Box(0, 0, 1, 1), kNone, SPlanColor::ByParent).GetIDs(0).GetSize());
    const SArray<DWORD> lines = t.GetIDs(0x100000);
    for (int i = 0; i < lines.GetSize(); ++i) EXPECT_LT(lines[i] & 0xFFFFF, 0xD0000u);
    EXPECT_EQ(t.GetIDs(0x7fffffff)[0], 0xD0000u);

    // Handle 0 stands in the middle of its joint on the horizontal centre line.
    const GPoint2d h0 = t.GetPoint(0xD0000);
    EXPECT_NEAR(h0.x, 2 * 100.0 + 95.0 + 7.5, 1e-9);
    EXPECT_NEAR(h0.y, 150.0, 1e-9);
    EXPECT_EQ(t.GetPoint(0xD0005), GPoint2d());

    // Dragging snaps to column boundaries between the neighbours.
    EXPECT_TRUE(t.SetPoint(0xD0000, GPoint2d(-500, 150)));
    EXPECT_EQ(t.GetTileData().GetSealingPos(0), 0);
    EXPECT_TRUE(t.SetPoint(0xD0000, GPoint2d(5000, 150)));
    EXPECT_EQ(t.GetTileData().GetSealingPos(0), 5);
    EXPECT_TRUE(t.SetPoint(0xD0000, GPoint2d(4 * 100.0 + 95.0 + 30.0, 150)));
    EXPECT_EQ(t.GetTileData().GetSealingPos(0), 4);
    EXPECT_TRUE(t.SetPoint(0xD0001, GPoint2d(50000, 0)));
    EXPECT_EQ(t.GetTileData().GetSealingPos(1), 10);
    EXPECT_FALSE(t.SetPoint(0xD0002, GPoint2d(0, 0)));
    // Outline IDs still edit the outline.
    EXPECT_TRUE(t.SetPoint(0, GPoint2d(-10, 0)));
    EXPECT_DOUBLE_EQ(t.GetPoint(0).x, -10.0);
}

TEST(PlanTileHatching, HitInsideAndFittingThroughTheHatching) {
    SPlanView view;
    view.SetCenter(0, 0);
    view.SetScale(1.0);
    SPlanTileHatching t(Box(0, 0, 1000, 500), kNone, SPlanColor::ByParent);
    const GPoint2d inside = view.GPtoSP(GPoint2d(400, 250));
    const GPoint2d outside = view.GPtoSP(GPoint2d(1400, 250));
    EXPECT_TRUE(t.IsHit(inside, view));
    EXPECT_FALSE(t.IsHit(outside, view));

    SPlanTileSettings settings;
    settings.SetEnableJointHRange(true);
    SPlanTileData viaHatching, viaSize;
    EXPECT_EQ(settings.SetupTileSettings(viaHatching, &t), settings.SetupTileSettings(viaSize, 1000.0, 500.0));
    EXPECT_DOUBLE_EQ(viaHatching.GetJointH(), viaSize.GetJointH());
    EXPECT_EQ(viaHatching.GetSealingSize(), viaSize.GetSealingSize());
    SPlanTileData untouched;
    EXPECT_EQ(settings.SetupTileSettings(untouched, nullptr), 3);
    EXPECT_DOUBLE_EQ(untouched.GetJointH(), 5.0);
}

TEST(PlanTileHatching, UpdateDrawsTilesClippedToTheOutline) {
    // 2 by 2 tiles filling the outline exactly: every tile's four sides,
    // sides on the outline once.
    {
        SPlanTileHatching t(Box(0, 0, 195, 95), kNone, SPlanColor::ByParent);
        t.Update();
        std::multiset<Seg> want;
        for (double x : {0.0, 100.0})
            for (double y : {0.0, 50.0}) AddSides(want, x, y, x + 95, y + 45);
        EXPECT_EQ(Segments(t.GetDrawData()->lines), want);
        // Clockwise gives the same picture.
        SPlanTileHatching cw(Polygon({GPoint2d(0, 0), GPoint2d(0, 95), GPoint2d(195, 95), GPoint2d(195, 0)}), kNone,
                             SPlanColor::ByParent);
        cw.Update();
        EXPECT_EQ(Segments(cw.GetDrawData()->lines), want);
    }
    // L-shape: the cut-away corner stays empty, the tile across the inner
    // corner keeps its part inside.
    {
        SPlanTileHatching t(Polygon({GPoint2d(0, 0), GPoint2d(195, 0), GPoint2d(195, 70), GPoint2d(120, 70),
                                     GPoint2d(120, 95), GPoint2d(0, 95)}),
                            kNone, SPlanColor::ByParent);
        t.Update();
        // Three whole tiles, and the top-right one, (100,50)-(195,95), cut
        // by the notch to an L of six sides; nothing inside the notch.
        std::multiset<Seg> want;
        AddSides(want, 0, 0, 95, 45);
        AddSides(want, 0, 50, 95, 95);
        AddSides(want, 100, 0, 195, 45);
        const GPoint2d l[] = {GPoint2d(100, 50), GPoint2d(195, 50), GPoint2d(195, 70), GPoint2d(120, 70),
                              GPoint2d(120, 95), GPoint2d(100, 95), GPoint2d(100, 50)};
        SArray<GPoints2d> lShape;
        for (int i = 0; i + 1 < 7; ++i) {
            GPoints2d s;
            s.Add(l[i]);
            s.Add(l[i + 1]);
            lShape.Add(s);
        }
        for (const Seg& s : Segments(lShape)) want.insert(s);
        EXPECT_EQ(Segments(t.GetDrawData()->lines), want);
    }
}

TEST(PlanTileHatching, TakingApartGivesOnePolylinePerTile) {
    Fixture fx;
    SPlanTileHatching* t = fx.Add(Box(0, 0, 195, 95));
    const int before = fx.layer->GetSize();
    SPArray<SPlanObject> parts = t->TakeObjectApart();
    ASSERT_EQ(parts.GetSize(), 4);
    EXPECT_EQ(fx.layer->GetSize(), before + 4);
    const GPoint2d corner[4] = {GPoint2d(0, 0), GPoint2d(0, 50), GPoint2d(100, 0), GPoint2d(100, 50)};
    for (int i = 0; i < 4; ++i) {
        auto* p = dynamic_cast<SPlanPolyline*>(parts[i]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetParent(), fx.layer);
        EXPECT_EQ(p->GetColor(), SPlanColor::Blue);
        EXPECT_EQ(p->GetLineTypeID(), kNone);
        EXPECT_TRUE(p->IsLoop());
        const GFrame2d g = p->GetGlobalFrame();
        ASSERT_EQ(g.GetSize(), 4);
        SRect2d box;
        g.GetRect(box);
        box.NormalizeRect();
        EXPECT_NEAR(box.left, corner[i].x, 1e-9) << i;
        EXPECT_NEAR(std::min(box.top, box.bottom), corner[i].y, 1e-9) << i;
        EXPECT_NEAR(box.Width(), 95.0, 1e-9);
    }
    // The hatching itself stays.
    int index = -1;
    EXPECT_TRUE(fx.layer->Find(index, t->GetObjectID()));

    // An outline whose notch cuts the bottom tile into two pieces: a closed
    // polyline for each piece, and one for the top tile around the notch's end.
    SPlanTileHatching* u = fx.Add(Polygon({GPoint2d(0, 0), GPoint2d(30, 0), GPoint2d(30, 60), GPoint2d(60, 60),
                                           GPoint2d(60, 0), GPoint2d(95, 0), GPoint2d(95, 95), GPoint2d(0, 95)}));
    SPArray<SPlanObject> pieces = u->TakeObjectApart();
    std::multiset<std::array<long, 4>> boxes;
    for (int i = 0; i < pieces.GetSize(); ++i) {
        auto* p = dynamic_cast<SPlanPolyline*>(pieces[i]);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->IsLoop()) << i;
        const GFrame2d g = p->GetGlobalFrame();
        EXPECT_GE(g.GetSize(), 4) << i;
        SRect2d box;
        g.GetRect(box);
        box.NormalizeRect();
        boxes.insert({std::lround(box.left), std::lround(std::min(box.top, box.bottom)), std::lround(box.right),
                      std::lround(std::max(box.top, box.bottom))});
    }
    EXPECT_EQ(boxes, (std::multiset<std::array<long, 4>>{{0, 0, 30, 45}, {60, 0, 95, 45}, {0, 50, 95, 95}}));
}

TEST(PlanTileHatching, HitPointsAndLayerScale) {
    SPlanTileHatching free(Box(0, 0, 195, 95), kNone, SPlanColor::ByParent);
    const GPoints2d hits = free.GetHitPoints();
    ASSERT_GE(hits.GetSize(), 4);
    EXPECT_EQ(hits[0], GPoint2d(0, 0));
    EXPECT_EQ(hits[1], GPoint2d(195, 0));
    EXPECT_EQ(hits[2], GPoint2d(195, 95));
    EXPECT_EQ(hits[3], GPoint2d(0, 95));
    // Vertical snap lines at 95, 100, 195 and horizontal ones at 45, 50, 95:
    // each meets the two edges across it.
    const auto has = [&hits](double x, double y) {
        for (int i = 0; i < hits.GetSize(); ++i)
            if (std::fabs(hits[i].x - x) < 1e-9 && std::fabs(hits[i].y - y) < 1e-9) return true;
        return false;
    };
    for (double x : {95.0, 100.0}) {
        EXPECT_TRUE(has(x, 0.0)) << x;
        EXPECT_TRUE(has(x, 95.0)) << x;
    }
    for (double y : {45.0, 50.0}) {
        EXPECT_TRUE(has(0.0, y)) << y;
        EXPECT_TRUE(has(195.0, y)) << y;
    }
    EXPECT_FALSE(has(0.0, 20.0));

    // An arc edge: snap lines meet its circle where it runs, not on the far side.
    GFrame2d arched = Box(0, 0, 195, 95);
    arched.InsertCircle(2, GPoint2d(97.5, 120), 1.0);
    SPlanTileHatching dome(arched, kNone, SPlanColor::ByParent);
    const GPoints2d domeHits = dome.GetHitPoints();
    EXPECT_EQ(domeHits[4], GPoint2d(97.5, 120));  // the pass point after the vertices
    const double cy = -82.625, radius = 202.625;
    const double top = cy + std::sqrt(radius * radius - 2.5 * 2.5);
    bool onArc = false;
    for (int i = 0; i < domeHits.GetSize(); ++i) {
        EXPECT_GT(domeHits[i].y, -1.0);
        onArc |= std::fabs(domeHits[i].x - 95.0) < 1e-6 && std::fabs(domeHits[i].y - top) < 1e-6;
    }
    EXPECT_TRUE(onArc);
    dome.Update();
    for (int i = 0; i < dome.GetDrawData()->lines.GetSize(); ++i)
        for (int k = 0; k < 2; ++k) EXPECT_LE(dome.GetDrawData()->lines[i][k].y, 120.0 + 1e-6);

    // A layer scale of 2 doubles the cache and the hit points, not the rectangle.
    Fixture fx;
    ASSERT_TRUE(fx.layer->SetScale(2.0));
    SPlanTileHatching* t = fx.Add(Box(0, 0, 195, 95));
    t->Update();
    free.Update();
    const SPlanDrawData& scaled = *t->GetDrawData();
    const SPlanDrawData& plain = *free.GetDrawData();
    ASSERT_EQ(scaled.lines.GetSize(), plain.lines.GetSize());
    for (int i = 0; i < plain.lines.GetSize(); ++i)
        for (int j = 0; j < 2; ++j) EXPECT_EQ(scaled.lines[i][j], plain.lines[i][j] * 2.0);
    ASSERT_EQ(scaled.outline.GetSize(), plain.outline.GetSize());
    EXPECT_EQ(scaled.outline[2], plain.outline[2] * 2.0);
    EXPECT_EQ(scaled.rect.p2, plain.rect.p2);
    const GPoints2d scaledHits = t->GetHitPoints();
    ASSERT_EQ(scaledHits.GetSize(), hits.GetSize());
    for (int i = 0; i < hits.GetSize(); ++i) EXPECT_EQ(scaledHits[i], hits[i] * 2.0);
    // The width comes from the cached rectangle (unscaled).
    EXPECT_DOUBLE_EQ(t->GetHatchingWidth(), 195.0);
}

// A stored tile hatching of 81,681 rows and no columns (found by fuzzing)
// goes through the fuzz target's work in time proportional to its rows, as
// the same hatching with rows 16 times as tall shows in the same run: 16
// times as long, and a few times that for the memory a large run touches
// first (about 50 times in all; snap points gathered in arrays copied whole
// every 1,024 points took over 900 times as long).
TEST(PlanTileHatching, ManyRowsTakeTimeInProportion) {
    const std::vector<BYTE> bytes = FileBytes(std::string(KIV_TEST_DATA) + "/tilehatching-slow.bin");
    ASSERT_FALSE(bytes.empty());
    SPlanTileHatching tiles;
    ASSERT_TRUE(ArchiveLoad(bytes.data(), bytes.size(), [&](CArchive& ar) { tiles.Serialize(ar); }));
    const auto layout = [](const SPlanTileHatching& t) {
        SArray<SPlanTileHatching::Span> columns, rows;
        EXPECT_TRUE(t.GetLayout(t.GetHatchingWidth(), t.GetHatchingHeight(), columns, rows));
        return std::pair<INT_PTR, INT_PTR>(columns.GetSize(), rows.GetSize());
    };
    EXPECT_EQ(layout(tiles), std::make_pair(INT_PTR(0), INT_PTR(81681)));
    SPlanTileData d = tiles.GetTileData();
    ASSERT_TRUE(d.SetTileHeight(16.0 * (d.GetTileHeight() + d.GetJointV()) - d.GetJointV()));
    tiles.SetTileData(d);
    const INT_PTR fewer = layout(tiles).second;
    EXPECT_NEAR(static_cast<double>(fewer), 81681.0 / 16.0, 2.0);
    const std::vector<BYTE> reference = ArchiveStore([&](CArchive& ar) { tiles.Serialize(ar); });

    const replaytime::Ratio r = replaytime::Measure([&] { tilefuzz::Run(bytes.data(), bytes.size()); },
                                                    [&] { tilefuzz::Run(reference.data(), reference.size()); });
    if (replaytime::kPlainBuild) EXPECT_LT(r.ratio, 250.0) << r;
}
