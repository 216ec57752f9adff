// Undo gives back the model as it would stand had the step never been
// made: the building saved right before the step, opened again, given the
// same unrecorded changes since (a floor's level changed, each followed by
// the program's refresh) and refreshed, compared element by element (the
// stored record, the place of its fix point, its body's concrete and
// formwork). Undo never writes back an element older than the model it is
// undone onto, and never leaves what its step changed: a wall with its
// window copy-dragged, the floor's top lowered and put back (the window,
// nearer the floor's bottom meanwhile, keeps to it), a group inserted and
// undone; a footing dragged past a column, which the program's refresh
// while the handle is held seats on it, and undone; a footing moved away
// from the columns it carried, or under columns and a floor's level changed
// after it (refreshed apart, or with the move in one refresh), undone, also
// with the columns kept to the floor's top and the footing to its bottom;
// a column moved and a level changed before one refresh, undone; a wall
// moved with its window, a level changed and put back, undone; columns just
// placed on a footing (and the footing just placed) go through a level
// change, and the footing's move away undone, as the same building opened
// again does.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "material/edit/active.h"
#include "material/edit/tests/undo_legs.h"
#include "material/edit/tests/undo_pictures.h"
#include "material/foundation/tests/foundation_test.h"
#include "material/grid/group.h"
#include "material/opening/tests/opening_fixture.h"
#include "material/view/view.h"

namespace undooracle {

using elementfixture::kNone;

// The building saved at one moment and opened again, given the changes the
// live model was given since and brought up to date as an opened building
// is: what the model must be after an undo back to that moment.
class Saved {
public:
    Saved(SList& list, SMaterials& ms) {
        m_Ok = editsession::Reread(list, ms, m_List, m_Ms);
        m_Ms.Setup(&m_List);
        Refresh();
    }
    bool Ok() const { return m_Ok; }
    SList& List() { return m_List; }
    void Refresh() {
        modelsnapshot::Refresh(m_Ms, true);
        m_List.ReleaseUpdate();
    }
    modelsnapshot::Snapshot Picture() { return undopictures::Measured(m_List, m_Ms); }

private:
    bool m_Ok = false;
    SList m_List;
    SMaterials m_Ms;
};

// A change that records nothing (a floor's level set as the floor dialog
// sets it), given to a building's lists.
using Change = std::function<void(SList&)>;

Change Top(DWORD floor, double by) {
    return [floor, by](SList& list) { ASSERT_TRUE(list.m_Floor.SetTop(floor, list.m_Floor.GetTop(floor) + by)); };
}

struct Session : openingtest::OpeningBuilding {
    SActive active;
    SView view;
    // Whether the program keeps the elements' update marks across its
    // refreshes (and takes over the floors').
    bool keepMarks = false;
    std::unique_ptr<Saved> saved;

    // The program's refresh after a command.
    void Refresh() {
        if (keepMarks) {
            ms.PostUpdateAll();
            for (int i = 0; i < ms.GetSize(); ++i)
                if (SMaterial* m = ms.GetDataByIndex(i); m->IsUpdate()) m->MakeObject();
        } else {
            modelsnapshot::Refresh(ms, false);
        }
        list.ReleaseUpdate();
    }
    void Start() {
        modelsnapshot::Refresh(ms, true);
        active.Setup(&ms, nullptr);
    }
    // The building saved now: the state an undo of the next step goes back to.
    void Save() {
        saved = std::make_unique<Saved>(list, ms);
        ASSERT_TRUE(saved->Ok());
    }
    // A change that records nothing, given to the model and to the saved
    // building (if any), each refreshed after it.
    void Unrecorded(const Change& change) {
        const unsigned steps = active.GetUndoData().GetStepCount();
        change(list);
        Refresh();
        if (saved) {
            change(saved->List());
            saved->Refresh();
        }
        EXPECT_EQ(active.GetUndoData().GetStepCount(), steps) << "a level change recorded a step";
    }
    void SelectOnly(DWORD id) {
        active.RemoveAll();
        active.Add(id);
    }
    // The focus element taken by its element handle (with the keys of
    // `flags`); where it stood.
    GPoint3d Take(int flags) {
        const SMaterial* f = active.GetFocusMaterial();
        if (!f) return GPoint3d();
        const GPoint3d at = f->GetPoint(f->GetFixPointID());
        const GPoint2d d = view.GetPoint2d(at);
        const CPoint cursor(static_cast<LONG>(std::lround(d.x)), static_cast<LONG>(std::lround(d.y)));
        active.SetFocusID(SActive::kElementPick);
        EXPECT_TRUE(active.Select(SActive::kElementPick, view, cursor, flags));
        return at;
    }
    // The focus element dragged by (dx, dy) with the copy key held.
    void CopyDrag(double dx, double dy) {
        const GPoint3d to = Take(SActive::kCopyModifier) + GPoint3d(dx, dy, 0);
        active.MoveTo(to, SActive::kCopyModifier);
        active.ReleaseMove(to, SActive::kCopyModifier);
    }
    // The focus element dragged by its element handle to `to` by way of
    // `by`, where the program's refresh runs while the handle is held.
    void Drag(const GPoint3d& by, const GPoint3d& to) {
        Take(0);
        active.MoveTo(by, 0);
        Refresh();
        active.MoveTo(to, 0);
        active.ReleaseMove(to, 0);
    }
    // A step that records an addition: an empty group inserted.
    void InsertGroup() {
        auto* g = new SGroup;
        g->m_dwFloorID = f1;
        const unsigned steps = active.GetUndoData().GetStepCount();
        ASSERT_NE(active.InsertGroup(g, nullptr, 0), kNone);
        Refresh();
        ASSERT_GT(active.GetUndoData().GetStepCount(), steps);
    }
    // The differences of the model from the saved building.
    std::string FromSaved() {
        return saved ? modelsnapshot::Differences(saved->Picture(), undopictures::Measured(list, ms)) : "not saved";
    }
    // What a second refresh changes of the model (nothing, where the model
    // stands as the refresh leaves it).
    std::string FromARefreshMore() {
        const modelsnapshot::Snapshot once = undopictures::Measured(list, ms);
        Refresh();
        return modelsnapshot::Differences(once, undopictures::Measured(list, ms));
    }
    // A wall and a window on it 1950 above the floor's bottom, nearer its
    // top: the window's ID (and the wall's).
    DWORD WallWithHighWindow(DWORD* wallID = nullptr) {
        const DWORD high = Row(u"AWH", 0, SRect2d(-450, -2850, 450, -1950));
        list.ReleaseUpdate();
        const DWORD w = Straight(wall)->GetMaterialID();
        if (wallID) *wallID = w;
        return Place(high, 2000, 0)->GetMaterialID();
    }
    double Height(DWORD id) const {
        const SMaterial* m = ms[id];
        return m ? m->GetPoint(m->GetFixPointID()).z : 1e9;
    }
};

TEST(UndoOracle, AnAdditionUndoneAfterALevelChangedAndPutBackGivesBackTheModelAsItStands) {
    for (bool keepMarks : {false, true}) {
        SCOPED_TRACE(keepMarks ? "update marks kept" : "update marks taken over");
        Session s;
        s.keepMarks = keepMarks;
        DWORD wall = kNone;
        const DWORD window = s.WallWithHighWindow(&wall);
        s.Start();
        ASSERT_EQ(s.Height(window), 1950.0);
        // The wall copy-dragged with its window.
        s.SelectOnly(wall);
        const DWORD from = s.ms.GetNextMaterialID();
        s.CopyDrag(0, 3000);
        s.Refresh();
        DWORD copied = kNone;
        for (DWORD id = from; id < s.ms.GetNextMaterialID(); ++id)
            if (dynamic_cast<const SOpening*>(s.ms[id])) copied = id;
        ASSERT_NE(copied, kNone) << "the copy-drag made no window";
        // The floor's top 3000 -> 1500 -> 3000: the windows keep to the
        // floor's bottom, which they stood nearer meanwhile.
        s.Unrecorded(Top(s.f1, -1500));
        s.Unrecorded(Top(s.f1, 1500));
        ASSERT_EQ(s.Height(copied), 450.0);
        s.Save();
        s.InsertGroup();
        s.active.Undo();
        s.Refresh();
        EXPECT_EQ(s.Height(copied), 450.0);
        EXPECT_EQ(s.FromSaved(), "");
    }
}

// A step and a level change brought up to date by one refresh: what the
// refresh wrote for the level change (a window tied to the floor's other
// level) is no part of the step, and an undo of the step after the level was
// put back leaves the window where the level change left it, and so do a
// redo and an undo again.
TEST(UndoOracle, AStepUndoneLeavesWhatTheLevelChangeInItsRefreshWrote) {
    for (bool keepMarks : {false, true}) {
        SCOPED_TRACE(keepMarks ? "update marks kept" : "update marks taken over");
        Session s;
        s.keepMarks = keepMarks;
        const DWORD window = s.WallWithHighWindow();
        const DWORD column = foundationtest::PutColumn(s, s.f1, GPoint3d(0, 6000, 0), 3000)->GetMaterialID();
        s.Start();
        ASSERT_EQ(s.Height(window), 1950.0);
        s.Save();
        // The column moved, and the floor's top lowered before the refresh.
        s.SelectOnly(column);
        ASSERT_TRUE(s.active.MoveBy(GPoint3d(1000, 0, 0)));
        s.active.Release();
        s.Unrecorded(Top(s.f1, -1500));
        ASSERT_EQ(s.Height(window), 450.0);
        s.Unrecorded(Top(s.f1, 1500));
        ASSERT_EQ(s.Height(window), 450.0);
        const modelsnapshot::Snapshot after = undopictures::Measured(s.list, s.ms);
        undolegs::UndoRedoUndo(s.active, [&s] { s.Refresh(); }, [&](const char* leg, bool undo) {
            EXPECT_EQ(s.Height(window), 450.0) << leg;
            if (undo)
                EXPECT_EQ(s.FromSaved(), "") << leg;
            else
                EXPECT_EQ(modelsnapshot::Differences(after, undopictures::Measured(s.list, s.ms)), "") << leg;
        });
    }
}

TEST(UndoOracle, AFootingDraggedPastAColumnTheRefreshWhileHeldSeatedIsUndoneWithIt) {
    Session s;
    foundationtest::SetHeights(s, 500, 300);
    s.list.ReleaseUpdate();
    const DWORD footing = foundationtest::PutFooting(s, s.f1, GPoint2d(0, 0))->GetMaterialID();
    // Columns 500 above the floor's bottom, where the footing goes by and
    // where it stops.
    const DWORD passed = foundationtest::PutColumn(s, s.f1, GPoint3d(3000, 0, 500), 3000)->GetMaterialID();
    foundationtest::PutColumn(s, s.f1, GPoint3d(6000, 0, 500), 3000);
    s.Start();
    s.Save();
    s.SelectOnly(footing);
    s.Drag(GPoint3d(3000, 0, 0), GPoint3d(6000, 0, 0));
    s.Refresh();
    ASSERT_NE(s.ms[passed]->GetPoint(0).z, 500.0) << "the refresh while the handle was held seats the column passed";
    const modelsnapshot::Snapshot after = undopictures::Measured(s.list, s.ms);
    undolegs::UndoRedoUndo(s.active, [&s] { s.Refresh(); }, [&](const char* leg, bool undo) {
        if (undo) {
            EXPECT_EQ(s.ms[passed]->GetPoint(0).z, 500.0) << leg;
            EXPECT_EQ(s.FromSaved(), "") << leg;
        } else {
            EXPECT_EQ(modelsnapshot::Differences(after, undopictures::Measured(s.list, s.ms)), "") << leg;
        }
    });
}

TEST(UndoOracle, AFootingsMoveUndoneGivesBackTheColumnsAsTheLevelsSinceLeaveThem) {
    struct Case {
        const char* what;
        std::vector<GPoint2d> columns;  // on the foundation floor, 250 above the footing's bottom
        GPoint2d to;                    // where the footing goes from the origin
        bool levelChanged;              // the floor's top raised 250 after the move
        bool oneRefresh;                // the move and the level change refreshed together
        // The columns' bottoms 250 below the floor's top, so kept to it while
        // the footing keeps to the bottom: the level change moves one and
        // not the other.
        bool keptToTop = false;
    };
    const Case cases[] = {
        {"moved away from the columns it carried", {{-500, -500}, {500, -500}, {0, 500}}, {9000, 0}, false, false},
        {"moved under columns, a level changed later", {{6000, 200}, {6500, -300}}, {6000, 0}, true, false},
        {"moved under columns, a level changed in the same refresh", {{6000, 200}, {6500, -300}}, {6000, 0}, true,
         true},
        {"moved away, kept to the top, a level changed later", {{-500, -500}, {500, -500}}, {9000, 0}, true, false,
         true},
        {"moved away, kept to the top, a level changed in the same refresh", {{-500, -500}, {500, -500}}, {9000, 0},
         true, true, true},
        {"moved under columns kept to the top, a level changed later", {{6000, 200}, {6500, -300}}, {6000, 0}, true,
         false, true},
        {"moved under columns kept to the top, a level changed in the same refresh", {{6000, 200}, {6500, -300}},
         {6000, 0}, true, true, true},
    };
    for (const bool keepMarks : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (keepMarks ? ", marks kept" : ""));
            Session s;
            s.keepMarks = keepMarks;
            foundationtest::SetHeights(s, 500, 300);
            s.list.ReleaseUpdate();
            const DWORD footing = foundationtest::PutFooting(s, s.fFnd, GPoint2d(0, 0))->GetMaterialID();
            for (const GPoint2d& at : c.columns) {
                if (c.keptToTop)
                    foundationtest::PutColumn(s, s.fFnd, GPoint3d(at.x, at.y, -250), 1000);
                else
                    foundationtest::PutColumn(s, s.fFnd, GPoint3d(at.x, at.y, -750), 0);
            }
            s.Start();
            s.Save();
            s.SelectOnly(footing);
            ASSERT_TRUE(s.active.MoveBy(GPoint3d(c.to.x, c.to.y, 0)));
            s.active.Release();
            if (!c.oneRefresh) s.Refresh();
            if (c.levelChanged) s.Unrecorded(Top(s.fFnd, 250));
            s.active.Undo();
            s.Refresh();
            EXPECT_EQ(s.FromSaved(), "");
            // The model undone is as the refresh leaves it: a second one changes nothing.
            EXPECT_EQ(s.FromARefreshMore(), "");
        }
}

// Columns placed on a footing, 250 below the foundation floor's top and so
// kept to it, as the program leaves them once placed (no later edit): the
// live model and the same building saved and opened again go alike through
// a level change, and through the footing moved away and the move undone.
TEST(UndoOracle, ColumnsPlacedOnAFootingGoAsTheSameBuildingOpenedAgain) {
    struct Case {
        const char* what;
        GPoint2d to;        // where the footing goes from the origin (the origin: no move)
        bool levelChanged;  // the floor's top raised 250 (after the move, if any)
    };
    const Case cases[] = {
        {"the floor's top raised, no step", {0, 0}, true},
        {"moved away, undone", {9000, 0}, false},
        {"moved away, the floor's top raised, undone", {9000, 0}, true},
    };
    for (const bool outlineTaken : {false, true})
        for (const bool keepMarks : {false, true})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.what) + (keepMarks ? ", marks kept" : "") +
                             (outlineTaken ? ", the footing's outline taken" : ""));
                Session s;
                s.keepMarks = keepMarks;
                foundationtest::SetHeights(s, 500, 300);
                s.list.ReleaseUpdate();
                // The footing as placing it leaves it, or with its plan outline
                // taken as an edit takes it.
                auto* f = s.Add<SDetachedFoundation>(s.fFnd, s.foundation);
                ASSERT_NE(f->New(GPoint3d(0, 0, 0)), 0u);
                if (outlineTaken) f->BorderChanged();
                const DWORD footing = f->GetMaterialID();
                for (const GPoint2d& at : {GPoint2d(-500, -500), GPoint2d(500, -500), GPoint2d(0, 500)})
                    foundationtest::PutColumn(s, s.fFnd, GPoint3d(at.x, at.y, -250), 1000);
                s.Start();
                s.Save();
                const bool moved = c.to.x != 0 || c.to.y != 0;
                if (moved) {
                    s.SelectOnly(footing);
                    ASSERT_TRUE(s.active.MoveBy(GPoint3d(c.to.x, c.to.y, 0)));
                    s.active.Release();
                    s.Refresh();
                }
                if (c.levelChanged) s.Unrecorded(Top(s.fFnd, 250));
                if (moved) {
                    s.active.Undo();
                    s.Refresh();
                }
                EXPECT_EQ(s.FromSaved(), "");
                // A second refresh changes nothing.
                EXPECT_EQ(s.FromARefreshMore(), "");
            }
}

// A step's copies are brought up to date by the refreshes after it: a wall
// moved with its window, the floor's top lowered and put back (the window,
// nearer the floor's bottom meanwhile, keeps to it), the move undone.
TEST(UndoOracle, AWallMovedWithItsWindowUndoneAfterALevelChangedAndPutBackLeavesTheWindowWhereTheLevelsLeftIt) {
    for (bool keepMarks : {false, true}) {
        SCOPED_TRACE(keepMarks ? "update marks kept" : "update marks taken over");
        Session s;
        s.keepMarks = keepMarks;
        DWORD wall = kNone;
        const DWORD window = s.WallWithHighWindow(&wall);
        s.Start();
        ASSERT_EQ(s.Height(window), 1950.0);
        s.Save();
        s.SelectOnly(wall);
        ASSERT_TRUE(s.active.MoveBy(GPoint3d(0, 1000, 0)));
        s.active.Release();
        s.Refresh();
        s.Unrecorded(Top(s.f1, -1500));
        EXPECT_EQ(s.Height(window), 450.0);
        s.Unrecorded(Top(s.f1, 1500));
        EXPECT_EQ(s.Height(window), 450.0);
        s.active.Undo();
        s.Refresh();
        EXPECT_EQ(s.Height(window), 450.0);
        EXPECT_EQ(s.FromSaved(), "");
    }
}

}  // namespace undooracle
