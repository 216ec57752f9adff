// Elements traced from the underlay and their links.
#include "material/edit/tests/edit_fixture.h"
#include "material/underlay/underlay.h"
#include "material/underlay/underlayinfo.h"
#include "material/wall/tests/normalwall_test.h"

using namespace edittest;

namespace {

using K = kivUndoData::Kind;

struct UnderlayEdit : ::testing::Test, EditBuilding {};

TEST_F(UnderlayEdit, ArcsLinkTheirThirdPoint) {
    SActive::ArcUnderlayMt degenerate{GPoint3d(1, 1, 0), GPoint3d(1, 1, 0), GPoint3d(2, 2, 0)};
    const int before = ms.GetSize();
    EXPECT_EQ(active.AddNewMtArc(view, 7, false, degenerate), kNone);
    EXPECT_EQ(active.GetSize(), 0);
    EXPECT_EQ(ms.GetSize(), before);
    EXPECT_TRUE(active.UnderlayLinks().empty());

    SActive::ArcUnderlayMt arc{GPoint3d(0, 0, 0), GPoint3d(10, 10, 0), GPoint3d(20, 0, 0)};
    const DWORD id = active.AddNewMtArc(view, 7, false, arc);
    ASSERT_NE(id, kNone);
    EXPECT_EQ(active.GetFocusID(), id);
    ASSERT_EQ(active.UnderlayLinks().size(), 1u);
    ASSERT_EQ(active.LiveUnderlayLinks().size(), 1u);
    EXPECT_EQ(active.UnderlayLinks()[0].point.x, 20.0);
    EXPECT_EQ(active.UnderlayLinks()[0].key, 7u);
    EXPECT_EQ(Kinds(), (std::vector<int>{K::kOpen}));  // no undo step
}

TEST_F(UnderlayEdit, SlabsAreLinkedButNotActive) {
    const DWORD id = active.AddUnderlaySlab({GPoint3d(3, 4, 0), GPoint3d(5, 4, 0)}, 11);
    ASSERT_NE(id, kNone);
    EXPECT_EQ(active.GetSize(), 0);
    ASSERT_EQ(active.UnderlayLinks().size(), 1u);
    EXPECT_EQ(active.UnderlayLinks()[0].materialID, id);
    EXPECT_EQ(active.UnderlayLinks()[0].point.x, 3.0);
    EXPECT_EQ(active.UnderlayLinks()[0].key, 11u);
    EXPECT_EQ(Kinds(), (std::vector<int>{K::kOpen}));
}

TEST_F(UnderlayEdit, WallsLinkTheirEnds) {
    std::vector<SActive::LineUnderlayMt> lines = {{GPoint3d(0, 0, 0), GPoint3d(100, 0, 0), {}},
                                                  {GPoint3d(0, 50, 0), GPoint3d(100, 50, 0), {}}};
    const DWORD first = active.AddUnderlayWalls(lines, view, 5, true);
    ASSERT_NE(first, kNone);
    EXPECT_EQ(active.GetSize(), 2);
    ASSERT_EQ(active.UnderlayLinks().size(), 2u);
    EXPECT_EQ(active.UnderlayLinks()[1].point.y, 50.0);
    EXPECT_EQ(active.UnderlayLinks()[1].point.x, 100.0);
    EXPECT_EQ(Kinds(), (std::vector<int>{K::kAdded, K::kChanged, K::kOpen}));
}

TEST_F(UnderlayEdit, CopyLinksAreMadeOnce) {
    active.SetUnderlayLinking(true);
    Post* p = Put(0, 0);
    Post* sheet = Put(0, 0);
    sheet->code = 27;
    active.Add(p->GetMaterialID());
    active.SetFocusID(SActive::kElementPick);
    ASSERT_TRUE(active.Select(SActive::kElementPick, view, Cursor(p->at), SActive::kCopyModifier));
    active.MoveTo(GPoint3d(0, 100, 0), SActive::kCopyModifier);
    active.ReleaseMove(GPoint3d(0, 100, 0), SActive::kCopyModifier);
    ASSERT_EQ(active.GetMoveCopies().GetSize(), 1);
    const DWORD copy = active.GetMoveCopies()[0]->GetMaterialID();
    EXPECT_TRUE(active.ULUpdateMTCopy(GPoint3d(), sheet));
    EXPECT_TRUE(active.ULUpdateMTCopy(GPoint3d(), sheet));
    ASSERT_EQ(active.UnderlayLinks().size(), 1u);
    EXPECT_EQ(active.UnderlayLinks()[0].materialID, copy);
    EXPECT_EQ(active.UnderlayLinks()[0].key, sheet->GetMaterialID());
    EXPECT_EQ(active.UnderlayLinks()[0].point.y, 100.0);
    active.Release();
    EXPECT_FALSE(active.ULUpdateMTCopy(GPoint3d(), sheet));  // no drag copies left
}

TEST_F(UnderlayEdit, DeleteMaterialULKeepsThePoint) {
    const DWORD linked = active.AddUnderlaySlab({GPoint3d(3, 4, 0)}, 11);
    Post* plain = Put(8, 9);
    active.Add(linked);
    active.Add(plain->GetMaterialID());
    active.DeleteMaterialUL(12);
    EXPECT_TRUE(ms[linked]->IsDelete());
    EXPECT_TRUE(plain->IsDelete());
    EXPECT_TRUE(active.UnderlayLinks().empty());
    EXPECT_TRUE(active.LiveUnderlayLinks().empty());
    ASSERT_EQ(active.RemovedUnderlayLinks().size(), 2u);
    EXPECT_EQ(active.RemovedUnderlayLinks()[0].point.x, 3.0);
    EXPECT_EQ(active.RemovedUnderlayLinks()[0].key, 12u);
    EXPECT_EQ(active.RemovedUnderlayLinks()[1].materialID, plain->GetMaterialID());
    EXPECT_EQ(active.RemovedUnderlayLinks()[1].point.x, 0.0);  // no link: the zero point
    const std::vector<int> kinds = Kinds();
    EXPECT_EQ(kinds[kinds.size() - 2], K::kDeleted);
}

}  // namespace

namespace {

// Walls traced with intermediate points run through them; the link holds
// the wall's fix point.
TEST(UnderlayWalls, IntermediatePointsBendTheWall) {
    normalwalltest::WallBuilding b;
    ASSERT_TRUE(b.ms.SetDefault(SWall::kCastInPlace, 0));
    SActive active;
    active.Setup(&b.ms, nullptr);
    SView view;
    std::vector<SActive::LineUnderlayMt> lines = {
        {GPoint3d(0, 0, 0), GPoint3d(3000, 0, 0), {GPoint3d(1000, 500, 0), GPoint3d(2000, 500, 0)}}};
    const DWORD id = active.AddUnderlayWalls(lines, view, 5, true);
    ASSERT_NE(id, kNone);
    auto* w = dynamic_cast<SNormalWall*>(b.ms[id]);
    ASSERT_NE(w, nullptr);
    const GFrame2d f = w->GetWallFrame();
    ASSERT_EQ(f.GetSize(), 4);
    EXPECT_NEAR(f.GetPoint(0).x, 0.0, 1e-6);
    EXPECT_NEAR(f.GetPoint(1).x, 1000.0, 1e-6);
    EXPECT_NEAR(f.GetPoint(1).y, 500.0, 1e-6);
    EXPECT_NEAR(f.GetPoint(2).x, 2000.0, 1e-6);
    EXPECT_NEAR(f.GetPoint(3).x, 3000.0, 1e-6);
    ASSERT_EQ(active.UnderlayLinks().size(), 1u);
    const GPoint3d fix = w->GetPoint(w->GetFixPointID());
    EXPECT_EQ(active.UnderlayLinks()[0].point.x, fix.x);
    EXPECT_EQ(active.UnderlayLinks()[0].point.y, fix.y);
}

}  // namespace

namespace {

TEST(UnderlayPlacing, AnUnderlayTakesItsSizeAndName) {
    elementfixture::ElementBuilding b;
    ASSERT_TRUE(b.ms.SetDefault(27, 0));
    SActive active;
    active.Setup(&b.ms, nullptr);
    UnderlayInfo info;
    const DWORD id = active.AddNew(SRadian(), GPoint3d(100, 200, 0), 4200.0, 2970.0, CStringW(u"基準図"), info);
    ASSERT_NE(id, kNone);
    const auto* u = dynamic_cast<const SUnderlay*>(b.ms[id]);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->GetBaseWidth(), 4200.0);
    EXPECT_EQ(u->GetBaseHeight(), 2970.0);
    EXPECT_EQ(u->GetName(), CStringW(u"基準図"));
    EXPECT_EQ(active.GetMaterialCount(4), 1);
    EXPECT_TRUE(active.IsNewPending());
}

}  // namespace
