// Openings under a real normal wall: the wall's edits that split, join,
// turn or re-base its line keep its openings where they stood; the
// container's loading re-bases them, and its store leaves out those without
// a host.
#include <gtest/gtest.h>

#include "material/lists/tests/lists_testenv.h"
#include "material/opening/tests/opening_fixture.h"

using namespace openingtest;

namespace {

struct Hosted : ::testing::Test {
    OpeningBuilding b;
    SNormalWall* Corner() { return b.Put(b.f1, b.wall, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}, {4000, 3000, 3000, 0}}); }
    static void Settle(SNormalWall* w, SOpening* o) {
        w->PostUpdate();
        o->PostUpdate();
    }
};

TEST_F(Hosted, InsertedVertexKeepsTheOpeningInPlace) {
    for (int code : {13, 14}) {
        SNormalWall* w = Corner();
        ASSERT_TRUE(w->SetBaseParts(code));
        SOpening* split = b.Place(b.round, 3000, 0);
        SOpening* after = b.Place(b.round, 4000, 1500);
        ASSERT_TRUE(w->AddPoint(0x1000000, GPoint3d(2000, 0, 0)));
        EXPECT_EQ(split->GetSectionIndex(), 1) << code;
        EXPECT_EQ(after->GetSectionIndex(), 2) << code;
        Settle(w, split);
        after->PostUpdate();
        EXPECT_NEAR(split->GetCenterPoint().x, 3000, 1e-6) << code;
        EXPECT_NEAR(split->GetCenterPoint().y, 0, 1e-6) << code;
        EXPECT_NEAR(after->GetCenterPoint().x, 4000, 1e-6) << code;
        EXPECT_NEAR(after->GetCenterPoint().y, 1500, 1e-6) << code;
    }
}

TEST_F(Hosted, RemovedVertexKeepsTheOpeningInPlace) {
    SNormalWall* w = b.Put(b.f1, b.wall, {{0, 0, 3000, 0}, {2000, 0, 3000, 0}, {4000, 0, 3000, 0}});
    SOpening* o = b.Place(b.window, 3000, 0);
    EXPECT_EQ(o->GetSectionIndex(), 1);
    ASSERT_TRUE(w->RemovePoint(2, GPoint3d()));
    EXPECT_EQ(o->GetSectionIndex(), 0);
    Settle(w, o);
    EXPECT_NEAR(o->GetCenterPoint().x, 3000, 1e-6);
}

TEST_F(Hosted, TurningTheWallTurnsTheOpeningWithIt) {
    SNormalWall* w = Corner();
    SOpening* o = b.Place(b.window, 4000, 1500);
    ASSERT_TRUE(w->SetAngle(SRadian(90.0), GPoint3d(0, 0, 0)));
    EXPECT_TRUE(o->m_bRotate);
    Settle(w, o);
    EXPECT_FALSE(o->m_bRotate);  // consumed by the placement
    EXPECT_NEAR(o->GetCenterPoint().x, -1500, 1e-6);
    EXPECT_NEAR(o->GetCenterPoint().y, 4000, 1e-6);
}

TEST_F(Hosted, DraggingTheWallsStartKeepsTheDistanceToTheCorner) {
    SNormalWall* w = Corner();
    SOpening* o = b.Place(b.window, 3000, 0);
    w->Select(0, GPoint3d(0, 0, 0), false);
    w->MoveTo(0, GPoint3d(-1000, 0, 0), false);
    Settle(w, o);
    EXPECT_NEAR(o->GetCenterPoint().x, 3000, 1e-6);
    // The corner dragged out: the distance from the start stays.
    w->Select(2, GPoint3d(4000, 0, 0), false);
    w->MoveTo(2, GPoint3d(6000, 0, 0), false);
    Settle(w, o);
    EXPECT_NEAR(o->GetCenterPoint().x, 3000, 1e-6);
}

TEST_F(Hosted, SelectingASideArmsTheThicknessCheck) {
    SNormalWall* w = Corner();
    SOpening* o = b.Place(b.window, 3000, 0);
    w->Select(0xC00002, GPoint3d(), false);
    EXPECT_TRUE(o->m_bCheckWallThickness);
}

TEST_F(Hosted, RebasedWithItsWall) {
    SNormalWall* host = b.Straight(b.wall);
    SNormalWall* w = Corner();
    SOpening* o = b.Place(b.window, 4000, 1500);
    ASSERT_EQ(o->GetParentID(), w->GetMaterialID());
    const double before = o->GetBottomHeight();
    ASSERT_TRUE(w->SetParent(nullptr, host));
    EXPECT_NEAR(o->GetBottomHeight(), before, 1e-6);
}

// The store never refuses for one opening: one without host is left out of
// the bytes (memory keeps it as it was) and named; the hosted window is
// written.
TEST_F(Hosted, ContainerDropsAnOpeningWithoutHostAndNamesIt) {
    Corner();
    b.Place(b.window, 3000, 0);
    auto* orphan = b.Add<SOpening>(b.f1, b.window);
    orphan->m_dwParentID = 999;
    const int before = b.ms.GetSize();
    const liststest::Bytes stored = liststest::Store([&](CArchive& ar) { b.ms.Serialize(ar); });
    EXPECT_EQ(b.ms.GetDroppedIDs(), std::vector<DWORD>{orphan->GetMaterialID()});
    EXPECT_EQ(b.ms.GetSize(), before);
    ASSERT_EQ(b.ms[orphan->GetMaterialID()], orphan);
    EXPECT_FALSE(orphan->IsDelete());
    SMaterials back;
    back.Setup(&b.list);
    ASSERT_TRUE(liststest::Load(stored, [&](CArchive& ar) { back.Serialize(ar); }));
    int openings = 0;
    for (int i = 0; i < back.GetSize(); ++i)
        if (dynamic_cast<SOpening*>(back.GetDataByIndex(i))) ++openings;
    EXPECT_EQ(openings, 1);
    EXPECT_TRUE(back.HoldsStoredLinks());
}

}  // namespace
