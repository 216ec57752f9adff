// Laying panels and plywood over a face and placing the members under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "jobbook/planning/tests/layout_test.h"
#include "object/boolean.h"
#include "object/solid.h"

using layouttest::CastRect;
using layouttest::Fixture;
using layouttest::Rect;

namespace {

std::vector<double> Xs(const SLines3d& lines) {
    std::vector<double> xs;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) xs.push_back(lines[i].start.x);
    std::sort(xs.begin(), xs.end());
    return xs;
}

TEST(LayoutMembers, JoistPipeLinesKeepTheOutsideDistanceAndStretchTheInterval) {
    Fixture f;
    SModuleLayout* layout = f.Make(Rect(0, 0, 3000, 1000));
    const SModuleLayoutInfo::RangeList range(6, 1200, 600, 300, 300, 0);
    struct Case {
        double width;
        std::vector<double> xs;
    } cases[] = {{1800, {300, 1500}}, {2400, {300, 1200, 2100}}, {599.9, {}}};
    for (const Case& c : cases) {
        SLines3d out(GVector3d(0, 0, 1));
        out.Add(SLine3d(GPoint3d(-5, -5, 0), GPoint3d(-5, 5, 0)));  // left as it was when nothing fits
        const SRect2d r(0, 0, c.width, 1000);
        layout->CreateJoistPipeLines(out, Rect(0, 0, c.width, 1000), r, GVector3d(1, 0, 0), GVector3d(0, 1, 0),
                                     range, true, true);
        if (c.xs.empty()) {
            ASSERT_EQ(out.GetSize(), 1) << c.width;
            continue;
        }
        const std::vector<double> xs = Xs(out);
        ASSERT_EQ(xs.size(), c.xs.size()) << c.width;
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-6) << c.width;
        for (INT_PTR i = 0; i < out.GetSize(); ++i)
            EXPECT_NEAR(std::fabs(out[i].end.y - out[i].start.y), 1000, 1e-6);
    }
}

TEST(LayoutMembers, InnerSidesUseTheInsideDistance) {
    Fixture f;
    SModuleLayout* layout = f.Make(Rect(0, 0, 2400, 1000));
    const SModuleLayoutInfo::RangeList range(6, 1200, 600, 150, 300, 0);
    SLines3d out(GVector3d(0, 0, 1));
    // Both inner: k = (2400 - 300 - 600) / 1200 -> 3 members at (i * 1200 + 150) * 2400 / 2700.
    layout->CreateJoistPipeLines(out, Rect(0, 0, 2400, 1000), SRect2d(0, 0, 2400, 1000), GVector3d(1, 0, 0),
                                 GVector3d(0, 1, 0), range, false, false);
    const std::vector<double> xs = Xs(out);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], 150.0 * 2400 / 2700, 1e-6);
    EXPECT_NEAR(xs[2], 2550.0 * 2400 / 2700, 1e-6);
}

TEST(LayoutCasts, PlywoodGridPutsTheRemainderStripAtTheBestColumn) {
    Fixture f;
    SModuleLayout* layout = f.Make(Rect(0, 0, 3000, 1800));
    const int added = layout->AddModuleCast(SRect2d(0, 0, 3000, 1800), false, false);
    const SArray<SModuleLayout::Cast>& casts = layout->GetCasts();
    ASSERT_EQ(added, 4);
    ASSERT_EQ(casts.GetSize(), 4);
    // The strip comes first (column 1 scores 200: inner and the face fills it), then the sheets shifted by 300.
    const SRect2d strip = CastRect(casts[0]);
    EXPECT_NEAR(strip.left, 900, 1e-6);
    EXPECT_NEAR(strip.right, 1200, 1e-6);
    EXPECT_EQ(casts[0].kind, 3);
    EXPECT_EQ(casts[0].size, 0x7fffffff);
    const double lefts[] = {0, 1200, 2100};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(CastRect(casts[i + 1]).left, lefts[i], 1e-6);
        EXPECT_EQ(casts[i + 1].kind, 2);
        EXPECT_EQ(casts[i + 1].size, 3);
    }
    // Cast numbers come from the report's counter.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(casts[i].number, DWORD(i));
    EXPECT_EQ(f.report.GetNextCastNumber(), 4u);
}

TEST(LayoutCasts, PlywoodPiecesOutsideTheFaceAddNothing) {
    Fixture f;
    // An L-shaped face: the upper right sheet lies outside it.
    SLines3d outline = Rect(0, 0, 1800, 1800);
    SLines3d l(outline.normal);
    BooleanLinesNOT(l, outline, Rect(900, 1800 - 900, 1800, 1800));
    SModuleLayout* layout = f.Make(Rect(0, 0, 1800, 1800));
    static_cast<SLines3d&>(*layout) = l;
    f.rule.SetHorizontalPlywood(true);
    layout->AddModuleCast(SRect2d(0, 0, 1800, 1800), true, false);
    double area = 0;
    for (INT_PTR i = 0; i < layout->GetCasts().GetSize(); ++i) area += SLines3d::GetSpace(&layout->GetCasts()[i]);
    EXPECT_NEAR(area, 1800.0 * 1800 - 900.0 * 900, 1e-3);
}

TEST(LayoutCasts, NarrowAndLowRectanglesOverrideThePlywoodDirection) {
    struct Case {
        double w, h;
        bool ruleHorizontal, expected;
    } cases[] = {
        {600, 1000, true, false},       // narrower than 600.0001 and at least 900.0001 high
        {600.0002, 1000, true, true},   // wide enough: stays horizontal
        {600, 900.0001, true, false},
        {600, 900, true, true},         // not high enough
        {1000, 600, false, true},       // lower than 600.0001 and wider than 900.0001
        {900.0001, 600, false, false},  // not wider than 900.0001
    };
    for (const Case& c : cases) {
        Fixture f;
        f.rule.SetHorizontalPlywood(c.ruleHorizontal);
        // With the frame crosspiece every piece of these faces carries the direction it was laid in.
        f.rule.UseFrameCrosspiece(true);
        SModuleLayout* layout = f.Make(Rect(0, 0, c.w, c.h));
        ASSERT_TRUE(layout->CalcConstruction());
        ASSERT_GT(layout->GetCasts().GetSize(), 0) << c.w << "x" << c.h;
        for (INT_PTR i = 0; i < layout->GetCasts().GetSize(); ++i)
            EXPECT_EQ(layout->GetCasts()[i].IsPlywoodHorizontal(), c.expected) << c.w << "x" << c.h;
    }
}

TEST(LayoutCasts, FrameCrosspieceSpansTheCellAndCutsSheetLongBands) {
    Fixture f;
    f.rule.UseFrameCrosspiece(true);
    SModuleLayout* layout = f.Make(Rect(0, 0, 900, 2350));
    layout->AddModuleCast(SRect2d(0, 0, 900, 2350), false, false);
    ASSERT_EQ(layout->GetCasts().GetSize(), 1);
    const SModuleLayout::Cast& c = layout->GetCasts()[0];
    EXPECT_EQ(c.kind, 3);
    EXPECT_NEAR(c.width, 900, 1e-6);
    EXPECT_NEAR(c.height, 2350, 1e-6);
    ASSERT_EQ(c.pieceRects.GetSize(), 2);
    ASSERT_EQ(c.pieceLines.GetSize(), 2);
    EXPECT_NEAR(c.pieceRects[0].Height(), 1800, 1e-6);
    EXPECT_NEAR(c.pieceRects[1].Height(), 550, 1e-6);
    EXPECT_NEAR(c.pieceRects[1].Width(), 900, 1e-6);
}

TEST(LayoutCasts, NoRuleLaysNothing) {
    Fixture f;
    SModuleLayout* layout = f.Make(Rect(0, 0, 1800, 1800));
    layout->SetLayoutInfo(nullptr, nullptr);
    EXPECT_TRUE(layout->CalcConstruction());
    EXPECT_EQ(layout->GetCasts().GetSize(), 0);
    EXPECT_EQ(layout->GetJoistLines().GetSize(), 0);
}

TEST(LayoutCasts, AdjustBlankPlacesTheBlank) {
    struct Case {
        SRect2d area, rect;
        double lo, hi;
    } cases[] = {
        // Area at the low end: blank at the high end.
        {SRect2d(0, 0, 2000, 10), SRect2d(0, 0, 2000, 10), 0, 1800},
        // Area at the high end only: blank at the low end.
        {SRect2d(100, 0, 2000, 10), SRect2d(0, 0, 2000, 10), 200, 2000},
        // Area in the middle: blank split evenly.
        {SRect2d(50, 0, 1950, 10), SRect2d(0, 0, 2000, 10), 100, 1900},
    };
    for (const Case& c : cases) {
        SRect2d a = c.area;
        EXPECT_TRUE(SModuleLayout::AdjustBlank(a, c.rect, CSize(600, 1800), true));
        EXPECT_NEAR(a.left, c.lo, 1e-6);
        EXPECT_NEAR(a.right, c.hi, 1e-6);
    }
}

TEST(LayoutCasts, KindTwoStaysForWholeSheetsOnly) {
    Fixture f;
    SModuleLayout* layout = f.Make(Rect(0, 0, 3000, 3000));
    struct Case {
        SLines3d outline;
        int kind, size;
    } cases[] = {
        {Rect(0, 0, 600, 1800), 2, 2},
        {Rect(0, 0, 1800, 600), 2, 2},    // lying the other way
        {Rect(0, 0, 599.5, 1800), 2, 2},  // sides rounded up to the sheet's
        {Rect(0, 0, 590, 1800), 3, 0x7fffffff},
        {Rect(0, 0, 600, 1900), 3, 0x7fffffff},
    };
    for (const Case& c : cases) {
        const SModuleLayout::Cast cast(layout, 7, 2, 2, c.outline, false, false);
        EXPECT_EQ(cast.kind, c.kind);
        EXPECT_EQ(cast.size, c.size);
    }
    // Panels keep their kind and type whatever their outline.
    const SModuleLayout::Cast panel(layout, 8, 1, 5, Rect(0, 0, 123, 456), false, false);
    EXPECT_EQ(panel.kind, 1);
    EXPECT_EQ(panel.size, 5);
    EXPECT_EQ(panel.pieceRects.GetSize(), 0);
}

TEST(LayoutCasts, ProcessedPiecesGetABandPerSheetLength) {
    Fixture f;
    SModuleLayout* layout = f.Make(Rect(0, 0, 3000, 4000));
    const SModuleLayout::Cast exact(layout, 0, 3, 3, Rect(0, 0, 500, 3600), false, false);
    EXPECT_EQ(exact.pieceRects.GetSize(), 2);
    const SModuleLayout::Cast longer(layout, 1, 3, 3, Rect(0, 0, 500, 3600.001), false, false);
    ASSERT_EQ(longer.pieceRects.GetSize(), 3);
    EXPECT_NEAR(longer.pieceRects[2].Height(), 0.001, 1e-6);
}

// Three casts on three layouts linked as one piece used three times.
struct Chain : Fixture {
    SModuleLayout::Cast* c[3] = {};
    Chain() {
        for (int i = 0; i < 3; ++i) {
            SModuleLayout* l = Make(Rect(0, 0, 900, 1800));
            l->GetCasts().Add(SModuleLayout::Cast(l, 10 + i, 3, 3, Rect(0, 0, 500, 1800), false, false));
        }
        for (int i = 0; i < 3; ++i) c[i] = report.GetModuleCast(10 + i);
        c[0]->upperNumber = 11;
        c[1]->lowerNumber = 10;
        c[1]->upperNumber = 12;
        c[2]->lowerNumber = 11;
    }
};

TEST(LayoutCasts, OriginalCastFollowsTheChain) {
    Chain chain;
    int uses = 0;
    EXPECT_EQ(chain.c[2]->GetOriginalCast(uses), chain.c[0]);
    EXPECT_EQ(uses, 3);
    // The walk filled the reverse caches.
    EXPECT_EQ(chain.c[0]->upperCache, chain.c[1]);
    EXPECT_EQ(chain.c[0]->GetOriginalCast(uses), chain.c[0]);
    EXPECT_EQ(uses, 1);

    SArray<DWORD> floors;
    floors.Add(99);
    EXPECT_FALSE(chain.c[1]->IsOriginalCast(floors));
    ASSERT_EQ(floors.GetSize(), 1);
    EXPECT_EQ(floors[0], 99u);
    EXPECT_TRUE(chain.c[0]->IsOriginalCast(floors));
    EXPECT_EQ(floors.GetSize(), 3);

    // A copy keeps the numbers and resolves them again.
    SModuleLayout::Cast copy(*chain.c[1]);
    EXPECT_EQ(copy.upperCache, nullptr);
    EXPECT_EQ(copy.GetUpperCast(), chain.c[2]);
}

TEST(LayoutCasts, BrokenAndLoopingChainsEnd) {
    Chain chain;
    chain.c[2]->lowerNumber = 77;  // names no cast
    int uses = 0;
    EXPECT_EQ(chain.c[2]->GetOriginalCast(uses), chain.c[2]);
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(chain.c[2]->GetLowerCast(), nullptr);
    // A loop of lower links (as a damaged document may hold) stops.
    chain.c[0]->lowerNumber = 11;
    chain.c[1]->lowerNumber = 10;
    EXPECT_NE(chain.c[0]->GetOriginalCast(uses), nullptr);
    EXPECT_LE(uses, 4);
    chain.c[1]->upperNumber = 10;
    chain.c[0]->upperNumber = 11;
    chain.c[0]->lowerNumber = 0x7fffffff;
    chain.c[0]->upperCache = chain.c[1]->upperCache = nullptr;
    SArray<DWORD> floors;
    EXPECT_TRUE(chain.c[0]->IsOriginalCast(floors));
    EXPECT_LE(floors.GetSize(), 4);
}

TEST(LayoutMembers, SupportWithoutHitRunsDownToTheFloorBottom) {
    Fixture f;
    SModuleLayout* layout = f.Make(Rect(0, 0, 1800, 1800, 3000));
    SLines3d structure(GVector3d(0, 0, 1)), floor(GVector3d(0, 0, 1));
    const double h = layout->CreateSupportLines(&structure, nullptr, &floor, GPoint3d(100, 200, 2900),
                                                GVector3d(0, 0, -1));
    EXPECT_NEAR(h, 2900, 1e-9);
    EXPECT_EQ(structure.GetSize(), 0);
    ASSERT_EQ(floor.GetSize(), 1);
    EXPECT_NEAR(floor[0].end.z, 0, 1e-9);
    EXPECT_NEAR(floor[0].end.x, 100, 1e-9);
}

TEST(LayoutMembers, SupportStopsAtTheSolidItHits) {
    Fixture f;
    SModuleData data;
    f.report.SetModuleData(&data);
    SModuleLayout* layout = f.Make(Rect(0, 0, 1800, 1800, 3000));
    // A slab below from z 0 to 200.
    SObjects solids;
    SObject* slab = new SObject;
    slab->m_floorID = 1;
    GPoints3d top;
    for (const GPoint3d& p : {GPoint3d(-1000, -1000, 200), GPoint3d(3000, -1000, 200), GPoint3d(3000, 3000, 200),
                              GPoint3d(-1000, 3000, 200)})
        top.Add(p);
    slab->AddFace(top, SFaceData(kFaceLid));
    slab->m_faces[0].m_normal = GVector3d(0, 0, -1);  // into the slab
    slab->InitPoint(GPoint3d(0, 0, 0));
    solids.Add(slab);
    data.SetObjects(&solids);
    f.report.GetModuleOption().GetSupportInfo().Initialize();
    SLines3d structure(GVector3d(0, 0, 1)), floor(GVector3d(0, 0, 1));
    const double h = layout->CreateSupportLines(&structure, nullptr, &floor, GPoint3d(100, 200, 2900),
                                                GVector3d(0, 0, -1));
    EXPECT_NEAR(h, 2700, 1e-6);
    ASSERT_EQ(structure.GetSize(), 1);
    EXPECT_NEAR(structure[0].end.z, 200, 1e-6);
    EXPECT_EQ(floor.GetSize(), 0);
    data.SetObjects(nullptr);
    for (INT_PTR i = 0; i < solids.GetSize(); ++i) delete solids[static_cast<int>(i)];
}

TEST(LayoutMembers, UsableBeamsReplaceJoistsAndSupports) {
    struct Case {
        double depth;
        bool beams;
    } cases[] = {{150, true}, {600, false}};
    for (const Case& c : cases) {
        Fixture f;
        SModuleData data;
        f.report.SetModuleData(&data);
        auto* shape = new SModuleShape(&data);
        shape->SetDepth(c.depth);
        data.AddModuleShape(shape);
        f.rule.UseJoist(true);
        f.rule.UseSleeper(true);
        f.rule.UseSupport(true);
        f.rule.UseBeam(true);
        f.rule.SetJoistType(6);
        f.rule.SetSleeperType(6);
        for (auto set : {&SModuleLayoutInfo::SetJoistInterval, &SModuleLayoutInfo::SetSleeperInterval,
                         &SModuleLayoutInfo::SetSupportInterval})
            (f.rule.*set)(900);
        for (auto set : {&SModuleLayoutInfo::SetJoistMinimum, &SModuleLayoutInfo::SetSleeperMinimum,
                         &SModuleLayoutInfo::SetSupportMinimum, &SModuleLayoutInfo::SetJoistInside,
                         &SModuleLayoutInfo::SetSleeperInside, &SModuleLayoutInfo::SetSupportInside,
                         &SModuleLayoutInfo::SetJoistOutside, &SModuleLayoutInfo::SetSleeperOutside,
                         &SModuleLayoutInfo::SetSupportOutside})
            (f.rule.*set)(150);
        SModuleOption& option = f.report.GetModuleOption();
        option.GetBeamInfo().Initialize();
        option.GetSupportInfo().Initialize();
        SModuleLayout* layout = f.Make(Rect(0, 0, 2400, 2400, 4000), shape);
        ASSERT_TRUE(layout->CalcConstruction());
        if (c.beams) {
            EXPECT_GT(layout->GetBeamLines().GetSize(), 0);
            EXPECT_EQ(layout->GetJoistLines().GetSize(), 0);
            EXPECT_EQ(layout->GetSleeperLines().GetSize(), 0);
            EXPECT_EQ(layout->GetSupportLines().GetSize(), 0);
        } else {
            EXPECT_EQ(layout->GetBeamLines().GetSize(), 0);
            EXPECT_GT(layout->GetJoistLines().GetSize(), 0);
            EXPECT_GT(layout->GetSupportLines().GetSize(), 0);
        }
    }
}

}  // namespace

namespace {

TEST(LayoutCounts, CastsAndMembersAreCountedOnTheShapesFloor) {
    Fixture f;
    SModuleData data;
    f.report.SetModuleData(&data);
    auto* shape = new SModuleShape(&data);
    data.AddModuleShape(shape);
    f.rule.UseJoist(true);
    f.rule.SetJoistType(6);
    f.rule.SetJoistInterval(900);
    f.rule.SetJoistMinimum(150);
    f.rule.SetJoistInside(150);
    f.rule.SetJoistOutside(150);
    SModuleLayout* layout = f.Make(Rect(0, 0, 3000, 1800), shape);
    ASSERT_GT(f.report.GetModuleOption().GetClassifyList().GetSize(), 0);
    layout->SetClassifyIndex(0);
    ASSERT_TRUE(layout->CalcConstruction());
    ASSERT_GT(layout->GetJoistLines().GetSize(), 0);
    layout->GetUpperSleeperLines().Add(SLine3d(GPoint3d(0, 0, 0), GPoint3d(0, 1800, 0)));
    ASSERT_TRUE(layout->CalcModule());
    const SModuleList& list = layout->GetModuleList();
    const DWORD floor = shape->GetFloorID();
    EXPECT_EQ(list.GetCount(floor, SModule::Plywood, 3, 0x7fffffff, 0), 3);
    EXPECT_EQ(list.GetCount(floor, SModule::Processed, 0x7fffffff, 0x7fffffff, 0), 1);
    EXPECT_GT(list.GetCount(floor, SModule::SteelPipe, 0x7fffffff, 0x7fffffff, 0), 0);
    // Upper sleepers are drawn, not counted; sleepers are not used here.
    EXPECT_EQ(list.GetCount(floor, SModule::SquarePipe50, 0x7fffffff, 0x7fffffff, 0), 0);
    // Without a rule nothing is counted.
    layout->SetLayoutInfo(nullptr, nullptr);
    ASSERT_TRUE(layout->CalcModule());
    EXPECT_EQ(layout->GetModuleList().GetSize(), 0);
}

}  // namespace

namespace {

TEST(LayoutRules, RuleTreesMatchALayoutByItsHeightAcrossTheCastDirection) {
    Fixture f;
    SModuleLayoutInfo root;
    SModuleLayoutInfo* narrow = root.Add(0x7fffffff, 0x7fffffff, 1000, 0, 0, 0);
    ASSERT_NE(narrow, nullptr);
    // The cast direction follows the outline; the breadth is the extent across it.
    int narrowCount = 0;
    for (const SRect2d& r : {SRect2d(0, 0, 3000, 900), SRect2d(0, 0, 900, 800), SRect2d(0, 0, 1800, 3000),
                             SRect2d(0, 0, 800, 1000)}) {
        SModuleLayout layout(&f.report, nullptr, Rect(r.left, r.top, r.right, r.bottom));
        const SModuleLayoutFace face = layout.GetLayoutFace();
        EXPECT_NEAR(face.breadth * face.length, r.Width() * r.Height(), 1e-6);
        EXPECT_NEAR(face.breadth, layout.GetHeight(), 1e-9);
        SModuleLayoutInfo* rule = nullptr;
        EXPECT_TRUE(root.GetLayoutInfo(rule, &layout));
        const bool expected = face.breadth <= 1000.0001;
        EXPECT_EQ(rule == narrow, expected) << r.Width() << "x" << r.Height();
        narrowCount += expected;
    }
    EXPECT_EQ(narrowCount, 2);
}

}  // namespace

namespace {

double CastArea(const SModuleLayout& layout, int kind) {
    double area = 0;
    for (INT_PTR i = 0; i < layout.GetCasts().GetSize(); ++i)
        if (layout.GetCasts()[i].kind == kind) area += SLines3d::GetSpace(&layout.GetCasts()[i]);
    return area;
}

TEST(LayoutCasts, WoodenPanelColumnsWithTheBlankInPlywood) {
    struct Case {
        double width;
        int columns;
        double margin;  // processed plywood beside the panels
    } cases[] = {{3000, 5, 0}, {3100, 5, 100 * 1800}};
    for (const Case& c : cases) {
        Fixture f;
        f.rule.UsePanelWooden(true);
        f.classify.UsePanelWooden(2, true);
        SModuleLayout* layout = f.Make(Rect(0, 0, c.width, 1800));
        layout->SetFloorType(2);
        layout->AddModuleCast(SRect2d(0, 0, c.width, 1800), false, false);
        EXPECT_NEAR(CastArea(*layout, 0), c.columns * 600.0 * 1800, 1e-3) << c.width;
        EXPECT_NEAR(CastArea(*layout, 3), c.margin, 1e-3) << c.width;
        for (INT_PTR i = 0; i < layout->GetCasts().GetSize(); ++i) {
            const SModuleLayout::Cast& cast = layout->GetCasts()[i];
            if (cast.kind != 0) continue;
            EXPECT_NEAR(CastRect(cast).Width(), 600, 1e-6);
            EXPECT_EQ(SModule::GetPanelSize(cast.size).cy, static_cast<int>(CastRect(cast).Height() + 0.5));
        }
        // Without the class allowing panels on the floor type, the face is plywood.
        f.classify.UsePanelWooden(2, false);
        layout->CalcConstruction();
        EXPECT_EQ(CastArea(*layout, 0), 0);
    }
}

}  // namespace

namespace {

// A slab 700 thick: its bottom face (0) and its top face (1), each a shape
// with a layout, the bottom one bound to the fixture's rule.
struct Slab : Fixture {
    SModuleData data;
    SObjects solids;
    SModuleLayoutInfo otherRule;
    SModuleLayout* bottom = nullptr;
    SModuleLayout* top = nullptr;

    Slab() {
        report.SetModuleData(&data);
        auto* s = new SObject;
        s->m_elementID = 10;
        s->m_floorID = 1;
        GPoints3d lower, upper;
        for (const GPoint3d& p : {GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0), GPoint3d(1000, 1000, 0),
                                  GPoint3d(1000, 0, 0)}) {
            lower.Add(p);
            upper.InsertAt(0, GPoint3d(p.x, p.y, 700));
        }
        s->AddFace(lower, SFaceData(kFaceBottom));
        s->m_faces[0].m_normal = GVector3d(0, 0, 1);  // into the slab
        s->AddFace(upper, SFaceData(kFaceLid));
        s->m_faces[1].m_normal = GVector3d(0, 0, -1);
        solids.Add(s);
        data.SetObjects(&solids);
        SModuleShape* shapes[2];
        for (int f = 0; f < 2; ++f) {
            shapes[f] = new SModuleShape(&data, s, f);
            data.AddModuleShape(shapes[f]);
        }
        bottom = Make(*shapes[0], shapes[0]);
        top = Make(*shapes[1], shapes[1]);
        top->SetLayoutInfo(&classify, &otherRule);
        SSeparatorInfo& table = report.GetModuleOption().GetSeparatorInfo();
        table.SetUsableLengthMin(100);
        table.SetUsableLengthMax(1000);
        table.SetUsableFoundationLengthMax(1000);
    }
    ~Slab() {
        data.SetObjects(nullptr);
        delete solids[0];
    }
};

TEST(LayoutMembers, SeparatorsReachTheOppositeLayout) {
    struct Case {
        bool otherUsesSeparators;
        int minimum, maximum;
        bool dummyOnLonger;
        int lines;
        bool half, temporary;
    } cases[] = {
        {true, 100, 1000, false, 1, true, false},   // both faces plan ties: each counts half
        {false, 100, 1000, false, 1, false, false},  // only this face: a full tie
        {true, 800, 1000, false, 0, false, false},   // thinner than the shortest tie
        {true, 100, 500, false, 0, false, false},    // longer than the longest tie
        {true, 100, 500, true, 1, false, true},      // ... marked as a dummy when the table asks
    };
    for (const Case& c : cases) {
        Slab slab;
        slab.otherRule.UseSeparator(c.otherUsesSeparators);
        SSeparatorInfo& table = slab.report.GetModuleOption().GetSeparatorInfo();
        ASSERT_TRUE(table.SetUsableLengthMax(c.maximum));
        ASSERT_TRUE(table.SetUsableFoundationLengthMax(c.maximum));
        ASSERT_TRUE(table.SetUsableLengthMin(c.minimum));
        table.UseDummyOnLonger(c.dummyOnLonger);
        ASSERT_NEAR(slab.bottom->normal.z, 1, 1e-9);
        SSeparatorLines out;
        slab.bottom->CreateSeparator(out, GPoint3d(500, 500, 0));
        ASSERT_EQ(out.GetSize(), c.lines) << c.minimum << "/" << c.maximum;
        if (!c.lines) continue;
        EXPECT_EQ(out[0].IsHalfCount(), c.half);
        EXPECT_EQ(out[0].IsTemporary(), c.temporary);
        EXPECT_NEAR(out[0].end.z, c.temporary ? 0 : 700, 1e-9);
    }
}

}  // namespace

namespace {

TEST(LayoutMembers, PipeEndsStopShortOfSectionsAndReachBeyondTheFace) {
    Fixture f;
    SModuleData data;
    f.report.SetModuleData(&data);
    auto* shape = new SModuleShape(&data);
    data.AddModuleShape(shape);
    shape->AddSection(Rect(0, 0, 300, 1000), shape->GetFloorID());
    SModuleLayout* layout = f.Make(Rect(0, 0, 3000, 1000), shape);
    const int minimum = f.report.GetModuleOption().GetPipeInfo().GetMinimumSize(6);
    ASSERT_NE(minimum, 0x7fffffff);
    ASSERT_GT(SModule::GetPipeSize(minimum), 100);
    SLines3d lines(GVector3d(0, 0, 1)), removed(GVector3d(0, 0, 1));
    lines.Add(SLine3d(GPoint3d(0, 500, 0), GPoint3d(300, 500, 0)));    // both ends on the section
    lines.Add(SLine3d(GPoint3d(0, 700, 0), GPoint3d(2000, 700, 0)));   // one end on it
    lines.Add(SLine3d(GPoint3d(1000, 0, 0), GPoint3d(1000, 50, 0)));   // short, free ends
    layout->AdjustmentSteelPipeLines(lines, &removed, 6, 100, 50);
    ASSERT_EQ(removed.GetSize(), 1);
    EXPECT_NEAR(removed[0].start.x, 100, 1e-9);
    EXPECT_NEAR(removed[0].end.x, 200, 1e-9);
    ASSERT_EQ(lines.GetSize(), 2);
    EXPECT_NEAR(lines[0].start.x, 100, 1e-9);
    EXPECT_NEAR(lines[0].end.x, 2050, 1e-9);
    EXPECT_NEAR(lines[1].start.y, -50, 1e-9);  // kept: its ends are not both on the section
    // A negative outer draws free ends in and drops what becomes too short.
    layout->AdjustmentSteelPipeLines(lines, &removed, 6, 30, -30);
    EXPECT_EQ(lines.GetSize(), 1);
    EXPECT_EQ(removed.GetSize(), 2);
}

}  // namespace

namespace {

TEST(LayoutMembers, SupportHeightIsTheOneMostSupportsShare) {
    struct Case {
        double lowerLength;
        double height;
    } cases[] = {{3000, 1988}, {1800, 2988}};  // three low supports outnumber two; a tie takes the larger
    for (const Case& c : cases) {
        Fixture f;
        SModuleLayout* layout = f.Make(Rect(0, 0, 3000, 3000, 3000));
        const SModuleLayoutInfo::RangeList range(11, 1200, 600, 300, 300, 0);
        SLines3d lines(GVector3d(0, 0, 1)), supports(GVector3d(0, 0, 1));
        lines.Add(SLine3d(GPoint3d(0, 0, 3000), GPoint3d(1800, 0, 3000)));
        lines.Add(SLine3d(GPoint3d(0, 500, 2000), GPoint3d(c.lowerLength, 500, 2000)));
        const double h = layout->CreateSupportLines(&supports, nullptr, &supports, lines, range, GVector3d(0, 0, -1));
        EXPECT_EQ(h, c.height) << c.lowerLength;
        EXPECT_EQ(supports.GetSize(), c.lowerLength > 2000 ? 5 : 4);
        for (INT_PTR i = 0; i < supports.GetSize(); ++i) EXPECT_NEAR(supports[i].end.z, 0, 1e-9);
    }
}

}  // namespace
