// What the refresh after a step changes belongs to the step, also where it
// reaches an element the user did not select: a footing moved under a
// column seats the column on it when the model is brought up to date, and
// undo of the move gives the column back where it stood (its bottom, its
// concrete and formwork), redo seats it again, also once saved and
// reopened.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "material/edit/active.h"
#include "material/edit/tests/undo_legs.h"
#include "material/edit/tests/undo_pictures.h"
#include "material/foundation/tests/foundation_test.h"

namespace undorefresh {

using elementfixture::kNone;

// A footing on the foundation floor and, 6 m beside it, a column standing
// with its bottom 750 below the floor's top (the footing's 1000); everything brought up to
// date with bodies, the editing state on it.
struct Seat {
    elementfixture::ElementBuilding b;
    SActive active;
    DWORD footingID = kNone, columnID = kNone;

    Seat() {
        foundationtest::SetHeights(b, 500, 300);
        footingID = foundationtest::PutFooting(b, b.fFnd, GPoint2d(0, 0))->GetMaterialID();
        columnID = foundationtest::PutColumn(b, b.fFnd, GPoint3d(6000, 200, -750), 0)->GetMaterialID();
        Refresh();
        active.Setup(&b.ms, nullptr);
    }
    // The program's refresh: derived values anew, the changed bodies built,
    // the update marks taken over.
    void Refresh() { modelsnapshot::Refresh(b.ms, false); }
    modelsnapshot::Snapshot Picture() { return undopictures::Measured(b.list, b.ms); }
    modelsnapshot::Snapshot Reopened() { return undopictures::Reopened(b.list, b.ms); }
    double ColumnBottom() const {
        const SMaterial* c = b.ms[columnID];
        return c ? c->GetPoint(0).z : 1e9;
    }
    // The selection moved by (dx, dy) as a drag lets go.
    void Move(double dx, double dy) {
        ASSERT_TRUE(active.MoveBy(GPoint3d(dx, dy, 0)));
        active.Release();
    }
    void SelectOnly(DWORD id) {
        active.RemoveAll();
        active.Add(id);
    }
};

TEST(UndoRefresh, UndoOfAFootingMovedUnderAColumnGivesTheColumnBackWhereItStood) {
    struct Case {
        const char* what;
        // What comes before the step (refreshed after); the ID of the footing the step moves.
        std::function<DWORD(Seat&)> before;
    };
    const Case cases[] = {
        {"the footing itself",
         [](Seat& s) {
             s.SelectOnly(s.footingID);
             return s.footingID;
         }},
        {"a footing pasted beside it",
         [](Seat& s) {
             s.SelectOnly(s.footingID);
             EXPECT_TRUE(s.active.Copy());
             const DWORD from = s.b.ms.GetNextMaterialID();
             EXPECT_TRUE(s.active.Paste(s.b.fFnd));
             s.Refresh();
             return s.b.ms[from] ? from : kNone;
         }},
        {"the floor's top raised first",
         [](Seat& s) {
             EXPECT_TRUE(s.b.list.m_Floor.SetTop(s.b.fFnd, s.b.list.m_Floor.GetTop(s.b.fFnd) + 500.0));
             s.Refresh();
             s.b.list.ReleaseUpdate();
             s.SelectOnly(s.footingID);
             return s.footingID;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seat s;
        const DWORD moved = c.before(s);
        ASSERT_NE(moved, kNone);
        const double stood = s.ColumnBottom();
        const modelsnapshot::Snapshot before = s.Picture();
        const unsigned steps = s.active.GetUndoData().GetStepCount();
        const GPoint3d at = s.b.ms[moved]->GetPoint(s.b.ms[moved]->GetFixPointID());
        s.Move(6000 - at.x, 200 - at.y);
        s.Refresh();
        ASSERT_GT(s.active.GetUndoData().GetStepCount(), steps);
        ASSERT_NE(s.ColumnBottom(), stood) << "the refresh seats the column on the footing";
        const modelsnapshot::Snapshot after = s.Picture();
        undolegs::UndoRedoUndo(s.active, [&s] { s.Refresh(); }, [&](const char* leg, bool undo) {
            if (undo) {
                EXPECT_EQ(s.ColumnBottom(), stood) << leg;
            }
            EXPECT_EQ(modelsnapshot::Differences(undo ? before : after, s.Picture()), "") << leg;
            EXPECT_EQ(modelsnapshot::Differences(undo ? before : after, s.Reopened()), "") << leg << ", saved and reopened";
        });
    }
}

}  // namespace undorefresh
