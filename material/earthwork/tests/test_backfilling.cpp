// The back-filling element: record written in the older layouts and the
// current layouts read, cut and fill solids about the ground level, the
// differences in handles and editing from the excavation, drawing and hits.
#include <gtest/gtest.h>

#include <cmath>

#include "material/earthwork/backfilling.h"
#include "material/earthwork/tests/earthwork_testenv.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace earthtest;
using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::Volume;

namespace {

struct Loose : SBackFilling {
    Loose() { New(GPoint3d(0, 0, 0)); }
};

TEST(BackFillingRecord, WritesVersion10InTheOlderLayouts) {
    Loose e;
    e.m_dwMaterialID = 5;
    ASSERT_TRUE(e.SetCurve(0x1000001, GPoint3d(6500, 3000, 0)));
    LCircle2d circle = e.GetFrame().Circle(1);
    Bytes arc = liststest::Store([&](CArchive& ar) { circle.SerializeOld(ar); });
    Golden mine;
    mine.i32(10).i32(2).i32(1).i32(4);
    const double xy[4][2] = {{0, 0}, {6000, 0}, {6000, 6000}, {0, 6000}};
    for (int i = 0; i < 4; ++i) {
        mine.i32(i == 1 ? 1 : 0);
        if (i == 1) mine.bytes(arc);
        Pt2(mine, xy[i][0], xy[i][1], 1);
    }
    mine.f64(0.0).i32(1);
    Pt3(mine, 3000, 3000, 0, 1);
    Pt3(mine, 3000, 2000, 0, 1);
    const Bytes got = Store(e);
    EXPECT_EQ(got, Join(CommonPart(e), mine.get()));
    SBackFilling back;
    ASSERT_TRUE(Load(got, back));
    EXPECT_TRUE(back.GetFrame().IsCircle(1));
    EXPECT_TRUE(back.GetFrame().IsLoop());
    EXPECT_EQ(Store(back), got);
}

TEST(BackFillingRecord, ReadsTheCurrentLayouts) {
    SBackFilling common;
    Golden g;
    g.i32(11).i32(1).count(3);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {900.0, 0.0}, {0.0, 900.0}}) Pt2(g, x, y, 1).u8(0);
    g.f64(0.5).u8(1);
    Pt3(g, 10, 20, -500, 1);
    Pt3(g, 10, 0, -400, 1);
    SBackFilling e;
    ASSERT_TRUE(Load(Join(CommonPart(common), g.get()), e));
    EXPECT_EQ(e.GetFrame().GetSize(), 3);
    EXPECT_NEAR(e.GetFrame().GetAngle().GetRadian(), 0.5, 1e-12);
    ExpectNear(e.GetPoint(SExcavation::kSlopePoint), GPoint3d(10, 0, -400));
    EXPECT_EQ(e.GetFlag(), 0u);
}

TEST(BackFillingRecord, ConstructorAndFixedAnswers) {
    SBackFilling e;
    EXPECT_EQ(e.GetFlag(), 0u);
    EXPECT_EQ(e.GetBaseParts(), 26);
    EXPECT_EQ(e.GetListName(0), CStringW(u"埋戻/盛土"));
    EXPECT_EQ(e.GetListSize(0), CStringW(u"-"));
    EXPECT_TRUE(e.ReferToPointIDs().IsEmpty());
    EXPECT_TRUE(e.SetSlopeType(1));
    EXPECT_TRUE(e.SetEditMode(2));
    EXPECT_FALSE(e.IsKindOf(RUNTIME_CLASS(SExcavation)));
}

struct BackFillings : ::testing::Test {
    elementfixture::ElementBuilding b;
    SBackFilling* Make(double level) {
        auto* e = b.Add<SBackFilling>(b.fFnd);
        e->New(GPoint3d(0, 0, level));
        return e;
    }
    const SObject& Cut(SBackFilling* e) {
        e->MakeObject();
        return *e->GetObjectW(1);
    }
};

TEST_F(BackFillings, NewAndFloorGate) {
    EXPECT_EQ(b.ms.MakeMaterial(26, -1, b.f1, kNone), nullptr);
    SMaterial* m = b.ms.MakeMaterial(26, -1, b.fFnd, kNone);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->IsMaking());
    delete m;
    SBackFilling* e = Make(-200.0);
    EXPECT_EQ(e->GetFixPointID(), 0x800003u);
    EXPECT_FALSE(e->IsLid());
    EXPECT_FALSE(e->IsBottom());
    EXPECT_TRUE(e->IsSide());
    EXPECT_TRUE(e->IsConcrete());
    EXPECT_EQ(e->GetFrame().Point(0).id, 1u);
    ExpectNear(e->GetPoint(SExcavation::kReference), GPoint3d(3000, 3000, -200));
    // Back-fillings are not counted among the excavations.
    EXPECT_EQ(b.ms.GetIDs(25, b.fFnd).GetSize(), 0);
    EXPECT_EQ(b.ms.GetIDs(26, b.fFnd).GetSize(), 1);
}

TEST_F(BackFillings, LevelPlaneBelowOrAboveTheGroundLevel) {
    struct Case {
        double level, cut, fill;
    } cases[] = {{-500.0, 1.8e10, 0.0}, {500.0, 0.0, 1.8e10}, {0.0, 0.0, 0.0}};
    for (const Case& c : cases) {
        SBackFilling* e = Make(c.level);
        const SObject& cut = Cut(e);
        EXPECT_NEAR(Volume(cut), c.cut, 1.0) << c.level;
        SObject fill;
        e->MakeBackFillingObject(&fill);
        EXPECT_NEAR(Volume(fill), c.fill, 1.0) << c.level;
        EXPECT_EQ(fill.m_baseParts, 26);
        EXPECT_EQ(cut.m_baseParts, 25);
        if (c.cut > 0) {
            EXPECT_NEAR(Bounds(cut).z1, c.level, 1e-6);
            EXPECT_NEAR(Bounds(cut).z2, 0.0, 1e-6);
            EXPECT_EQ(CountFaces(cut, 2), 4);
        }
        if (c.fill > 0) {
            EXPECT_NEAR(Bounds(fill).z1, 0.0, 1e-6);
            EXPECT_NEAR(Bounds(fill).z2, c.level, 1e-6);
            EXPECT_EQ(CountFaces(fill, 0), 1);
            EXPECT_EQ(CountFaces(fill, 1), 1);
        }
    }
}

TEST_F(BackFillings, CrossingPlaneGivesBothSolids) {
    SBackFilling* e = Make(0.0);
    e->SetSlopeValue(0.1);  // B 1000 towards -y lies 100 below: y 0 at -300, y 6000 at +300
    const SObject& cut = Cut(e);
    SObject fill;
    e->MakeBackFillingObject(&fill);
    // Cut from the plane up to the highest corner, fill from the lowest corner up.
    EXPECT_NEAR(Bounds(cut).z2, 300.0, 1e-6);
    EXPECT_NEAR(Bounds(cut).z1, -300.0, 1e-6);
    EXPECT_NEAR(Volume(cut), 6000.0 * 6000.0 * 300.0, 10.0);
    EXPECT_NEAR(Bounds(fill).z1, -300.0, 1e-6);
    EXPECT_NEAR(Volume(fill), 6000.0 * 6000.0 * 300.0, 10.0);
    EXPECT_EQ(fill.m_elementID, e->GetMaterialID());
}

TEST_F(BackFillings, LShapeTakesTheRectangleCorners) {
    SBackFilling* e = Make(0.0);
    e->SetEditMode(2);
    // Cut the corner at (6000, 6000) out: an L whose rectangle keeps that corner.
    ASSERT_TRUE(e->AddPoint(0x1000001, GPoint3d(6000, 3000, 0)));
    ASSERT_TRUE(e->AddPoint(0x1000002, GPoint3d(3000, 6000, 0)));
    e->MoveTo(2 * 2, GPoint3d(3000, 3000, 0), false);
    ASSERT_EQ(e->GetFrame().GetSize(), 6);
    // Plane rising towards +x and +y: highest at the missing corner.
    e->MoveTo(SExcavation::kSlopePoint, GPoint3d(4000, 4000, 0.0 + 100.0 * std::sqrt(2.0)), false);
    double zmin = 0, zmax = 0;
    e->GetLevelRange(zmin, zmax);
    const double corner = 0.1 * 3000.0 * std::sqrt(2.0);
    EXPECT_NEAR(zmax, corner, 1e-6);  // corner (6000, 6000), outside the outline
    EXPECT_NEAR(zmin, -corner, 1e-6);
    const SObject& cut = Cut(e);
    EXPECT_NEAR(Bounds(cut).z2, corner, 1e-6);
}

TEST_F(BackFillings, HandlesAndEditsThatDiffer) {
    SBackFilling* e = Make(0.0);
    e->SetCurve(0x1000001, GPoint3d(6500, 3000, 0));
    const std::vector<DWORD> tail{32782, 32842, 32843};
    auto with = [&](std::vector<DWORD> head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    EXPECT_EQ(Ids(e->GetMenuIDs(0xC00000)), with({32801}));
    EXPECT_EQ(Ids(e->GetMenuIDs(0xC00001)), with({}));
    EXPECT_EQ(Ids(e->GetMenuIDs(0x800002)), with({32801}));
    EXPECT_EQ(Ids(e->GetMenuIDs(0x1000001)), with({32800, 32802, 32803, 32804}));
    EXPECT_EQ(Ids(e->GetMenuIDs(0x1C00000)), with({}));
    EXPECT_EQ(e->GetParentPointID(0), kNone);
    EXPECT_FALSE(e->AddPoint(0x1C00000, GPoint3d(3000, 2500, 0)));
    EXPECT_FALSE(e->RemovePoint(3, GPoint3d()));
    EXPECT_TRUE(e->GetFrame().IsCircle(1));
    // A flagged vertex pick removes the vertex and still takes the fix point.
    e->SetUpdate(false);
    EXPECT_EQ(e->Select(4, GPoint3d(), true), kNone);
    EXPECT_EQ(e->GetFrame().GetSize(), 3);
    EXPECT_TRUE(e->IsUpdate());
    EXPECT_EQ(e->Select(2, GPoint3d(), true), kNone);  // a triangle keeps its vertices
    EXPECT_EQ(e->GetFrame().GetSize(), 3);
    EXPECT_EQ(e->GetFixPointID(), 2u);
}

TEST_F(BackFillings, HatchAndHits) {
    platform::gfx::EnsureGuiApplication();
    const SView top = viewtest::TopView();
    for (auto [level, hatch] : {std::pair{0.00009, HS_DIAGCROSS}, {0.0001, HS_BDIAGONAL}, {-500.0, HS_DIAGCROSS}}) {
        SBackFilling* e = Make(level);
        CRecordingDC dc;
        dc.StartRecording();
        e->Draw(&dc, top, 1);
        ASSERT_FALSE(dc.Calls().empty());
        EXPECT_EQ(dc.Calls()[0].name, "Polygon");
        EXPECT_EQ(dc.Calls()[0].points.size(), 5u);
        EXPECT_EQ(dc.Calls()[0].brush.lbHatch, static_cast<ULONG_PTR>(hatch)) << level;
    }
    SBackFilling* e = Make(0.0);
    const GPoint2d in = top.GetPoint2d(GPoint3d(3000, 3000, 0));
    const CPoint inside(static_cast<int>(std::lround(in.x)), static_cast<int>(std::lround(in.y)));
    EXPECT_EQ(e->IsHit(top, inside), 0x3000000u);
    SView side = viewtest::TopView();
    side.SetViewType(1);
    EXPECT_EQ(e->IsHit(side, inside), kNone);
}

}  // namespace
