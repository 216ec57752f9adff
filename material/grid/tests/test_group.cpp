// Groups: creation on a floor, the grid and its point IDs, heights in
// absolute and proportional mode, drags and boundary edits with members that
// may refuse them, membership and the lock, the stored record and drawing.
#include <gtest/gtest.h>

#include "material/element/materials.h"
#include "material/grid/group.h"
#include "material/grid/tests/grid_testenv.h"
#include "material/lists/list.h"
#include "platform/core/exceptions.h"

using namespace gridtest;

namespace {

// A member that can refuse to follow its group.
class Member : public SMaterial {
public:
    int GetBaseParts() const override { return 4; }
    bool IsEnabledUpdateParent(const GBase&) const override { return accept; }
    bool accept = true;
};

struct GroupTest : ::testing::Test {
    SList list;
    SMaterials ms;
    DWORD floor = 0;
    SGroup* g = nullptr;
    void SetUp() override {
        floor = list.m_Floor.Add(u"1F");
        list.m_Floor[floor]->m_dBottom = 0.0;
        list.m_Floor[floor]->m_dTop = 3000.0;
        ms.Setup(&list);
        g = new SGroup;
        g->m_dwFloorID = floor;
        ms.Add(g);
        EXPECT_EQ(g->New(GPoint3d(0, 0, 3000)), 0x111u);
    }
    Member* AddMember() {
        auto* m = new Member;
        m->m_dwFloorID = floor;
        ms.Add(m);
        EXPECT_TRUE(m->SetParentID(g->GetMaterialID()));
        return m;
    }
    std::vector<double> Z() const { return Items(g->GetZ()); }
    bool Updated() const { return (g->m_dwState & SMaterial::kUpdated) != 0; }
};

}  // namespace

TEST_F(GroupTest, NewGridAndPointIDs) {
    ExpectAt(g->GetPoint(0x000), 0, 0, 0);
    ExpectAt(g->GetPoint(0x111), 6000, 6000, 3000);
    EXPECT_EQ(Items(g->GetX()), (std::vector<double>{0, 6000}));
    EXPECT_EQ(Z(), (std::vector<double>{0, 1.0}));
    EXPECT_EQ(g->GetText(0x2000000), CStringW(u"1"));
    EXPECT_DOUBLE_EQ(g->GetTopHeight(), 3000);
    EXPECT_EQ(SGroup::MakePointID(2, 1, 3), 0x312u);

    EXPECT_EQ(Items(g->GetIDs(0, 5)), (std::vector<DWORD>{0x100, 0x110, 0x101, 0x111, 0x1000000, 0x1000001,
                                                          0x1000002, 0x1000003, 0x3000000}));
    EXPECT_EQ(Items(g->GetIDs(1, 5)), (std::vector<DWORD>{0x800011, 0x800111, 0x1000004, 0x1000005, 0x1000006,
                                                          0x1000007, 0x3000000, 0x2000000}));
    EXPECT_EQ(Items(g->GetMenuIDs(0x1000004)), (std::vector<DWORD>{32800, 32782}));

    EXPECT_TRUE(g->SetGrid(3, 2, 1, nullptr, nullptr, nullptr));
    EXPECT_EQ(Items(g->GetX()), (std::vector<double>{0, 2000, 4000, 6000}));
    EXPECT_EQ(Items(g->GetY()), (std::vector<double>{0, 3000, 6000}));
    EXPECT_EQ(Z(), (std::vector<double>{0, 1}));
    EXPECT_FALSE(g->SetGrid(16, 1, 1, nullptr, nullptr, nullptr));
    EXPECT_FALSE(g->SetGrid(1, 0, 1, nullptr, nullptr, nullptr));
    ExpectAt(g->GetPoint(0x800312 & 0x7FFFFF), g->GetPoint(0x312).x, g->GetPoint(0x312).y, g->GetPoint(0x312).z);
    ExpectAt(g->GetPoint(0x800021), 2000, 6000, 0);
    EXPECT_EQ(g->ReferToPointIDs().GetSize(), 4 * 3 * 2);

    const double sizes[2] = {1000, 2000};
    EXPECT_TRUE(g->SetGrid(1, 2, 1, nullptr, sizes, nullptr));
    EXPECT_EQ(Items(g->GetY()), (std::vector<double>{0, 1000, 3000}));
    ExpectAt(g->GetPoint(SGroup::MakePointID(1, 2, 1)), 6000, 3000, 3000);

    SMaterials other;
    std::unique_ptr<SMaterial> made(other.MakeMaterial(21, 0, 0x7fffffff, 0x7fffffff));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(SGroup)));
}

TEST_F(GroupTest, ModesAndHeights) {
    g->SetGrid(1, 1, 2, nullptr, nullptr, nullptr);
    g->m_Z[1] = 1;
    g->m_Z[2] = 3;
    EXPECT_TRUE(g->SetMode(0));
    EXPECT_EQ(Z(), (std::vector<double>{0, 1000, 3000}));
    EXPECT_TRUE(g->SetBottomHeight(500));
    EXPECT_EQ(Z(), (std::vector<double>{0, 500, 2500}));
    EXPECT_DOUBLE_EQ(g->GetBottomHeight(), 500);
    EXPECT_FALSE(g->SetBottomHeight(1000));  // would reach the interior level
    EXPECT_FALSE(g->SetTopHeight(1000));
    EXPECT_TRUE(g->SetTopHeight(4000));
    EXPECT_EQ(Z(), (std::vector<double>{0, 500, 3500}));
    EXPECT_TRUE(g->SetText(0x2000000, u"200*2"));
    EXPECT_EQ(Z(), (std::vector<double>{0, 400, 3500}));
    EXPECT_FALSE(g->SetText(0x2000000, u"4000"));  // past the level above
    EXPECT_FALSE(g->SetText(0x2000000, u"0"));
    EXPECT_TRUE(g->SetText(0x2000001, u"1000"));
    EXPECT_EQ(Z(), (std::vector<double>{0, 400, 1400}));
    EXPECT_DOUBLE_EQ(g->GetTopHeight(), 1900);
    EXPECT_TRUE(g->SetHeight(2000));
    EXPECT_DOUBLE_EQ(g->GetTopHeight(), 2500);

    EXPECT_TRUE(g->SetMode(1));
    EXPECT_TRUE(g->SetText(0x2000000, u"600"));  // proportional: the rest follows
    EXPECT_EQ(Z(), (std::vector<double>{0, 600, 2200}));
}

TEST_F(GroupTest, DragsAndMembersThatRefuse) {
    g->MoveTo(0x000, GPoint3d(500, 0, 0), false);
    ExpectAt(g->GetPoint(0x000), 500, 0, 0);
    ExpectAt(g->GetPoint(0x111), 6000, 6000, 3000);
    EXPECT_EQ(Items(g->GetX()), (std::vector<double>{0, 5500}));
    g->SetUpdate(false);
    g->MoveTo(0x001, GPoint3d(400, 0, 0), false);  // across the other boundary
    EXPECT_FALSE(Updated());

    Member* m = AddMember();
    EXPECT_EQ(g->GetChildArray().GetSize(), 1);
    EXPECT_FALSE(g->AddPoint(0x1000000, GPoint3d(3000, 0, 0)));
    EXPECT_FALSE(g->RemovePoint(0x000, GPoint3d()));
    m->accept = false;
    g->SetUpdate(false);
    g->MoveTo(0x111, GPoint3d(7000, 7000, 3000), false);
    ExpectAt(g->GetPoint(0x111), 6000, 6000, 3000);
    EXPECT_FALSE(Updated());
    EXPECT_FALSE(g->SetTopHeight(5000));
    EXPECT_DOUBLE_EQ(g->GetTopHeight(), 3000);
    m->accept = true;
    EXPECT_TRUE(g->SetTopHeight(5000));

    g->SetLockGroup(true);
    g->RemoveAllGroup();
    EXPECT_EQ(m->GetParentID(), g->GetMaterialID());
    auto* late = new Member;
    late->m_dwFloorID = floor;
    ms.Add(late);
    g->AddChild(late);
    EXPECT_EQ(g->GetChildArray().GetSize(), 1);
    g->SetLockGroup(false);
    g->RemoveAllGroup();
    EXPECT_EQ(m->GetParentID(), 0x7fffffffu);
    EXPECT_EQ(g->GetChildArray().GetSize(), 0);
}

TEST_F(GroupTest, AddingAndRemovingBoundaries) {
    EXPECT_TRUE(g->AddPoint(0x1000000, GPoint3d(2000, 0, 0)));
    EXPECT_EQ(Items(g->GetX()), (std::vector<double>{0, 2000, 6000}));
    EXPECT_EQ(g->GetFixPointID(), SGroup::MakePointID(2, 0, 1));
    EXPECT_TRUE(g->AddPoint(0x1000007, GPoint3d(6000, 6000, 1500)));
    EXPECT_EQ(Z(), (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(g->GetFixPointID(), SGroup::MakePointID(2, 1, 2));
    EXPECT_FALSE(g->AddPoint(0x1000000, GPoint3d(9000, 0, 0)));  // outside the box
    EXPECT_TRUE(g->RemovePoint(0x800101, GPoint3d()));
    EXPECT_EQ(Z(), (std::vector<double>{0, 1}));
    EXPECT_TRUE(g->RemovePoint(0x001, GPoint3d()));
    EXPECT_EQ(Items(g->GetX()), (std::vector<double>{0, 6000}));
    EXPECT_TRUE(g->RemovePoint(0x000, GPoint3d()));  // the first boundary stays
    EXPECT_EQ(Items(g->GetX()), (std::vector<double>{0, 6000}));
}

TEST_F(GroupTest, RecordAndOldRecord) {
    g->SetGrid(2, 1, 1, nullptr, nullptr, nullptr);
    const Bytes base = StoreBase(*g);
    const Bytes want = Golden()
                           .bytes(base)
                           .u32(11).i32(1)
                           .f64(0).f64(0).f64(0).u32(0)
                           .f64(6000).f64(6000).f64(0).u32(1)
                           .count(3).f64(0).f64(3000).f64(6000)
                           .count(2).f64(0).f64(6000)
                           .count(2).f64(0).f64(1);
    const Bytes got = Store(*g);
    EXPECT_EQ(got, want);
    SGroup back;
    ASSERT_TRUE(Load(got, back));
    EXPECT_EQ(Store(back), got);
    const Bytes old = Golden()
                          .bytes(base)
                          .u32(10).i32(0)
                          .f64(0).f64(0).f64(0).u32(0)
                          .f64(6000).f64(6000).f64(0).u32(1)
                          .i32(2).f64(0).f64(6000)
                          .i32(2).f64(0).f64(6000)
                          .i32(2).f64(0).f64(3000);
    ASSERT_TRUE(Load(old, back));
    EXPECT_EQ(back.GetMode(), 0);
    EXPECT_EQ(Items(back.GetZ()), (std::vector<double>{0, 3000}));
    EXPECT_THROW(Load(Bytes(got.begin(), got.end() - 4), back), CArchiveException);
    const Bytes bad = Golden().bytes(base).u32(10).i32(0).f64(0).f64(0).f64(0).u32(0).f64(0).f64(0).f64(0).u32(1)
                          .i32(-1);
    EXPECT_THROW(Load(bad, back), CArchiveException);
}

TEST_F(GroupTest, PlanDrawingAndHits) {
    platform::gfx::EnsureGuiApplication();
    TestWindow w;
    SView plan = MakeView(w, 0, 0.02);
    g->SetGrid(3, 2, 1, nullptr, nullptr, nullptr);
    CRecordingDC dc(800, 600);
    dc.StartRecording();
    g->Draw(&dc, plan, 0);
    int lines = 0;
    for (const auto& c : dc.Calls())
        if (c.name == "LineTo") ++lines;
    EXPECT_EQ(lines, 4 + 3);
    const GPoint2d inside = plan.GetPoint2d(GPoint3d(3000, 3000, 0));
    EXPECT_EQ(g->IsHit(plan, CPoint(GeomRound(inside.x), GeomRound(inside.y))), 0x3000000u);
    EXPECT_EQ(g->IsHit(plan, CPoint(10, 10)), 0x7fffffffu);
    EXPECT_TRUE(g->IsHit(plan, CRect(0, 0, 800, 600)));
}

TEST_F(GroupTest, ElevationBoxInteriorAndLevelDimensions) {
    platform::gfx::EnsureGuiApplication();
    TestWindow w;
    SView side = MakeView(w, 1, 0.02);
    g->SetGrid(2, 1, 2, nullptr, nullptr, nullptr);
    CRecordingDC dc(800, 600);
    auto count = [&](bool focus, int& solid, int& dotted, int& boxes, int& texts) {
        g->SetFocus(focus);
        dc.ClearCalls();
        dc.StartRecording();
        g->Draw(&dc, side, 0);
        solid = dotted = boxes = texts = 0;
        for (const auto& c : dc.Calls()) {
            if (c.name == "LineTo" && c.pen.lopnStyle == static_cast<UINT>(PS_DOT)) ++dotted;
            if (c.name == "LineTo" && c.pen.lopnStyle == static_cast<UINT>(PS_SOLID)) ++solid;
            if (c.name == "Rectangle") ++boxes;
            if (c.name == "DrawText") ++texts;
        }
    };
    int solid = 0, dotted = 0, boxes = 0, texts = 0;
    count(false, solid, dotted, boxes, texts);
    EXPECT_EQ(solid, 8);   // four vertical edges, two diagonals top and bottom
    EXPECT_EQ(dotted, 4);  // the interior x boundary twice, the interior level's diagonals
    EXPECT_EQ(boxes, 0);
    // With the focus the storeys are dimensioned, one framed text each.
    count(true, solid, dotted, boxes, texts);
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(texts, 2);
    EXPECT_GT(solid, 8);
    // Beyond the visible depth nothing is drawn.
    side.SetPointO(GPoint3d(0, -5000, 0));
    dc.ClearCalls();
    g->Draw(&dc, side, 0);
    EXPECT_TRUE(dc.Calls().empty());
}
