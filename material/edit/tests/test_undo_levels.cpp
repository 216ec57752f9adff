// Undo and redo give back each element as it stood after the refresh that
// followed its step: a floor's level changed later (which records nothing)
// does not move what they give back. A bearing wall with its window pasted
// onto the foundation floor, whose top is then lowered, is taken back and
// done again, or a later step on it is taken back: the window stands where
// the refresh left it, also once saved and reopened.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "material/edit/active.h"
#include "material/edit/tests/undo_legs.h"
#include "material/edit/tests/undo_pictures.h"
#include "material/opening/tests/opening_fixture.h"
#include "material/wall/bearingwall.h"

namespace undolevels {

using elementfixture::kNone;

struct Levels : openingtest::OpeningBuilding {
    SActive active;
    DWORD wallID = kNone, windowID = kNone;

    Levels() {
        auto* w = Add<SBearingWall>(f1, wall);
        const GBase base = w->GetBase();
        for (double x : {0.0, 4000.0}) {
            w->GetBottomFrame().Add(GPoint3d(x, 0, 0), base, 0);
            w->GetTopFrame().Add(GPoint3d(x, 0, 3000), base, 0);
        }
        w->GetBottomFrame().SetLoop(false);
        w->GetTopFrame().SetLoop(false);
        wallID = w->GetMaterialID();
        windowID = Place(window, 2000, 0)->GetMaterialID();
        Refresh(true);
        active.Setup(&ms, nullptr);
    }
    void Refresh(bool all = false) { modelsnapshot::Refresh(ms, all); }
    modelsnapshot::Snapshot Picture() { return undopictures::Measured(list, ms); }
    modelsnapshot::Snapshot Reopened() { return undopictures::Reopened(list, ms); }
    // The wall and its window copied onto the foundation floor, the model
    // refreshed; the IDs of the pasted elements.
    std::vector<DWORD> PasteBelow() {
        active.RemoveAll();
        active.Add(wallID);
        EXPECT_TRUE(active.Copy());
        const DWORD from = ms.GetNextMaterialID();
        EXPECT_TRUE(active.Paste(fFnd));
        Refresh();
        std::vector<DWORD> made;
        for (DWORD id = from; id < ms.GetNextMaterialID(); ++id)
            if (ms[id]) made.push_back(id);
        return made;
    }
    double WindowHeight(const std::vector<DWORD>& made) {
        for (DWORD id : made)
            if (const auto* o = dynamic_cast<const SOpening*>(ms[id])) return o->GetPoint(o->GetFixPointID()).z;
        return -1.0;
    }
};

// The paste alone, or a later step on what the paste left selected (whose
// undo writes back the paste's record), taken back and done again.
TEST(UndoLevels, UndoAndRedoAfterAFloorLevelChangedKeepTheWindowWhereTheRefreshLeftIt) {
    struct Case {
        const char* what;
        std::function<void(Levels&)> step;  // null: the paste is the step
    };
    const Case cases[] = {
        {"the paste", nullptr},
        {"a later move",
         [](Levels& b) {
             ASSERT_TRUE(b.active.MoveBy(GPoint3d(0, 1000, 0)));
             b.active.Release();
         }},
        {"a later turn", [](Levels& b) { b.active.SetAngle(SRadian(0.5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Levels b;
        const std::vector<DWORD> made = b.PasteBelow();
        ASSERT_EQ(made.size(), 2u);
        const double z = b.WindowHeight(made);
        ASSERT_TRUE(b.list.m_Floor.SetTop(b.fFnd, b.list.m_Floor.GetTop(b.fFnd) - 250.0));
        b.Refresh();
        ASSERT_EQ(b.WindowHeight(made), z);  // the refresh keeps the window
        modelsnapshot::Snapshot before = b.Picture(), after = before;
        if (c.step) {
            const unsigned steps = b.active.GetUndoData().GetStepCount();
            c.step(b);
            b.Refresh();
            ASSERT_GT(b.active.GetUndoData().GetStepCount(), steps);
            after = b.Picture();
        } else {
            for (DWORD id : made) before.elements.erase(id);
        }
        undolegs::UndoRedoUndo(b.active, [&b] { b.Refresh(); }, [&](const char* leg, bool undo) {
            if (undo == static_cast<bool>(c.step)) {
                EXPECT_EQ(b.WindowHeight(made), z) << leg;
            }
            EXPECT_EQ(modelsnapshot::Differences(undo ? before : after, b.Picture()), "") << leg;
            EXPECT_EQ(modelsnapshot::Differences(undo ? before : after, b.Reopened()), "") << leg << ", saved and reopened";
        });
    }
}

}  // namespace undolevels
