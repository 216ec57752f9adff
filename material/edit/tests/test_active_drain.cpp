// Drains divided by the slabs they run over.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "material/edit/active.h"
#include "material/slab/drain.h"
#include "material/view/view.h"
#include "material/slab/tests/slab_fixture.h"

namespace {

using K = kivUndoData::Kind;

GFrame2d Path(std::initializer_list<GPoint2d> pts) {
    GFrame2d f;
    for (const GPoint2d& p : pts) f.Add(p);
    f.SetLoop(false);
    return f;
}

struct DrainDivide : ::testing::Test {
    slabtest::SlabBuilding b;
    SActive active;
    SNormalSlab* a = nullptr;  // the parent, 0..4000
    SNormalSlab* next = nullptr;  // 4000..8000
    SDrain* d = nullptr;

    void SetUp() override {
        a = b.Rect(b.f1, b.s150, 0, 0, 4000, 3000, 500);
        next = b.Rect(b.f1, b.s150, 4000, 0, 8000, 3000, 500);
        a->MakeObject();
        next->MakeObject();
        d = b.Add<SDrain>(b.f1);
        ASSERT_EQ(d->New(GPoint3d(1000, 1500, 500)), 2u);
        active.Setup(&b.ms, nullptr);
    }
    void Lay(std::initializer_list<GPoint2d> pts) {
        d->SetFrame(Path(pts));
        d->MakeObject();
        active.Add(d->GetMaterialID());
    }
    std::vector<SDrain*> NewDrains() {
        std::vector<SDrain*> out;
        for (int i = 0; i < b.ms.GetSize(); ++i) {
            auto* m = dynamic_cast<SDrain*>(b.ms.GetDataByIndex(i));
            if (m && m != d && !m->IsDelete()) out.push_back(m);
        }
        return out;
    }
};

TEST_F(DrainDivide, NeedsAFocusedDrain) {
    EXPECT_FALSE(active.DivideDrainBySlabs());
    active.Add(a->GetMaterialID());
    EXPECT_FALSE(active.DivideDrainBySlabs());
}

TEST_F(DrainDivide, ADrainOnOneSlabStaysAlone) {
    Lay({GPoint2d(1000, 1500), GPoint2d(3000, 1500)});
    ASSERT_TRUE(active.DivideDrainBySlabs());
    EXPECT_TRUE(NewDrains().empty());
    EXPECT_EQ(std::vector<DWORD>(active.GetActiveIDs().begin(), active.GetActiveIDs().end()),
              std::vector<DWORD>{d->GetMaterialID()});
    const GFrame2d f = d->GetFrame();
    ASSERT_EQ(f.GetSize(), 2);
    EXPECT_NEAR(f.GetPoint(0).x, 1000.0, 1e-6);
    EXPECT_NEAR(f.GetPoint(1).x, 3000.0, 1e-6);
    // One compound step.
    const SUndoData& u = active.GetUndoData();
    EXPECT_EQ(u.GetRecord(u.GetIndex() - 1)->m_nKind, K::kGroupEnd);
}

TEST_F(DrainDivide, TheRunOnTheNeighbourBecomesItsDrain) {
    Lay({GPoint2d(1000, 1500), GPoint2d(6000, 1500)});
    ASSERT_TRUE(active.DivideDrainBySlabs());
    const std::vector<SDrain*> made = NewDrains();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetParentID(), next->GetMaterialID());
    EXPECT_EQ(d->GetParentID(), a->GetMaterialID());
    const GFrame2d mine = d->GetFrame();
    const GFrame2d theirs = made[0]->GetFrame();
    ASSERT_GE(mine.GetSize(), 2);
    ASSERT_GE(theirs.GetSize(), 2);
    EXPECT_NEAR(mine.GetPoint(0).x, 1000.0, 1e-6);
    EXPECT_NEAR(mine.Last().x, 4000.0, 1e-3);
    EXPECT_NEAR(theirs.GetPoint(0).x, 4000.0, 1e-3);
    EXPECT_NEAR(theirs.Last().x, 6000.0, 1e-6);
    EXPECT_EQ(active.GetSize(), 2);
    // Undone as one step: the new drain goes, the path comes back.
    active.Undo();
    EXPECT_TRUE(made[0]->IsDelete());
    EXPECT_NEAR(dynamic_cast<SDrain*>(b.ms[d->GetMaterialID()])->GetFrame().Last().x, 6000.0, 1e-6);
}

TEST_F(DrainDivide, LeavingAndComingBackGivesTwoRunsOnTheParent) {
    Lay({GPoint2d(1000, 1000), GPoint2d(6000, 1000), GPoint2d(6000, 2000), GPoint2d(1000, 2000)});
    ASSERT_TRUE(active.DivideDrainBySlabs());
    const std::vector<SDrain*> made = NewDrains();
    ASSERT_EQ(made.size(), 2u);
    int onParent = 0, onNext = 0;
    for (SDrain* m : made) {
        if (m->GetParentID() == a->GetMaterialID()) ++onParent;
        if (m->GetParentID() == next->GetMaterialID()) ++onNext;
    }
    EXPECT_EQ(onParent, 1);  // the first run on the parent
    EXPECT_EQ(onNext, 1);
    // The drain keeps the last run, which comes back onto its slab.
    const GFrame2d mine = d->GetFrame();
    EXPECT_NEAR(mine.Last().x, 1000.0, 1e-6);
    EXPECT_NEAR(mine.Last().y, 2000.0, 1e-6);
}

TEST_F(DrainDivide, UnrefinedRunsReachTheEdgeWithTheWholeGroove) {
    // Crossing the slab edge at an angle: the run on the parent is lengthened
    // so that the groove's far side still reaches the edge.
    Lay({GPoint2d(1000, 500), GPoint2d(6000, 2500)});
    const std::vector<GFrame2d> runs = active.TrimFrameDrainBySlab(d->GetFrame(), a, d, false);
    ASSERT_FALSE(runs.empty());
    const GFrame2d& run = runs.front();
    // Where the path itself meets the edge x = 4000.
    const double t = (4000.0 - 1000.0) / 5000.0;
    const double yEdge = 500.0 + t * 2000.0;
    std::string pts;
    for (int i = 0; i < run.GetSize(); ++i) pts += std::to_string(run.GetPoint(i).x) + "," + std::to_string(run.GetPoint(i).y) + " ";
    EXPECT_GT(run.Last().x, 4000.0 + 1.0) << pts;
    EXPECT_GT(run.Last().y, yEdge) << pts;
    EXPECT_TRUE(active.TrimFrameDrainBySlab(d->GetFrame(), nullptr, d, false).empty());
    EXPECT_TRUE(active.TrimFrameDrainBySlab(d->GetFrame(), a, nullptr, true).empty());
}

TEST_F(DrainDivide, ChildPasteMovesADrainOntoAnotherSlab) {
    SNormalSlab* far = b.Rect(b.f1, b.s150, 20000, 0, 24000, 3000, 500);
    far->MakeObject();
    Lay({GPoint2d(1000, 1500), GPoint2d(2000, 1500)});
    SView view;
    const GPoint2d at = view.GetPoint2d(GPoint3d(22000, 1500, 500));
    const CPoint cursor(static_cast<LONG>(std::lround(at.x)), static_cast<LONG>(std::lround(at.y)));
    EXPECT_FALSE(active.CanPasteChildMaterial(view, cursor, b.f1));  // nothing copied yet
    ASSERT_TRUE(active.CopyChildMaterial());
    ASSERT_EQ(active.GetChildCopyBuffer().GetSize(), 2);  // the drain and its slab
    const GPoint2d off = view.GetPoint2d(GPoint3d(50000, 50000, 0));
    EXPECT_FALSE(active.CanPasteChildMaterial(view, CPoint(static_cast<LONG>(off.x), static_cast<LONG>(off.y)), b.f1));
    ASSERT_TRUE(active.CanPasteChildMaterial(view, cursor, b.f1));
    const int before = b.ms.GetSize();
    ASSERT_TRUE(active.PasteChildMaterial(view, cursor, b.f1));
    EXPECT_EQ(b.ms.GetSize(), before + 1);  // the slab that came along is not pasted
    const std::vector<SDrain*> made = NewDrains();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetParentID(), far->GetMaterialID());
    const GFrame2d f = made[0]->GetFrame();
    for (int i = 0; i < f.GetSize(); ++i) {
        EXPECT_GT(f.GetPoint(i).x, 20000.0);
        EXPECT_LT(f.GetPoint(i).x, 24000.0);
    }
    EXPECT_EQ(std::vector<DWORD>(active.GetActiveIDs().begin(), active.GetActiveIDs().end()),
              std::vector<DWORD>{made[0]->GetMaterialID()});
    EXPECT_EQ(d->GetParentID(), a->GetMaterialID());
}

}  // namespace
