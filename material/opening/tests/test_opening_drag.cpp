// Handles of a wall that hosts windows dragged through the editing state as
// the user drags them, the model brought up to date as the program does
// after the drag: each window's stored ratio along its wall is the one of
// the place shown, so that one refresh settles it, a second changes
// nothing, a save and reopen shows every window where it stood, and undo
// and redo give back what the user had.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "material/edit/active.h"
#include "material/element/tests/model_snapshot.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/opening/tests/opening_fixture.h"
#include "material/view/view.h"
#include "material/wall/bearingwall.h"

using namespace openingtest;

namespace {

struct DragCase {
    const char* name;
    std::vector<normalwalltest::Vertex> wall;
    bool arc;       // the first edge an arc through `pass`
    GPoint2d pass;
    std::vector<GPoint2d> windows;  // clicked on the wall's line
    DWORD handle;   // the plan handle dragged: vertex k is 2k, an arc's middle 2k + 1
    GPoint2d to;
    bool bearing = false;  // a bearing wall on the same line in place of a normal wall
};

// Straight walls 4000 long, a wall bent at (4000, 0) and a wall whose first
// edge is an arc, each with a window near either end (one put just before
// the wall's start, which a drag of the start towards the end leaves drawn
// to the wall's thickness).
const std::vector<DragCase>& Cases() {
    static const std::vector<DragCase> cases = {
        {"straight, start out", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}}, false, {}, {{700, 0}, {3300, 0}}, 0,
         {-1000, 0}},
        {"straight, start in", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}}, false, {}, {{700, 0}, {3300, 0}}, 0,
         {253, 0}},
        {"straight, end out", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}}, false, {}, {{700, 0}, {3300, 0}}, 2,
         {5000, 0}},
        {"straight, end in", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}}, false, {}, {{700, 0}, {3300, 0}}, 2,
         {3641, 0}},
        {"straight, end turned", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}}, false, {}, {{700, 0}, {3300, 0}}, 2,
         {3700, 1900}},
        {"bent, start", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}, {4000, 3000, 3000, 0}}, false, {},
         {{700, 0}, {3300, 0}, {4000, 600}, {4000, 2400}}, 0, {-777, 0}},
        {"bent, corner", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}, {4000, 3000, 3000, 0}}, false, {},
         {{700, 0}, {3300, 0}, {4000, 600}, {4000, 2400}}, 2, {4613, -388}},
        {"bent, end", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}, {4000, 3000, 3000, 0}}, false, {},
         {{700, 0}, {3300, 0}, {4000, 600}, {4000, 2400}}, 4, {4000, 3777}},
        {"arc, middle", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}}, true, {2000, 1000}, {}, 1, {2000, 1600}},
        {"arc, start", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}}, true, {2000, 1000}, {}, 0, {-611, 0}},
        {"arc, end", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}}, true, {2000, 1000}, {}, 2, {4523, 0}},
        {"straight, window past the start, start in", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}}, false, {},
         {{-60, 0}, {3300, 0}}, 0, {253, 0}},
        {"bearing, end turned", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}}, false, {}, {{700, 0}, {3300, 0}}, 2,
         {3700, 1900}, true},
        {"bearing, window past the start, start in", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}}, false, {},
         {{-60, 0}, {3300, 0}}, 0, {253, 0}, true},
        {"bearing arc, middle", {{0, 0, 3000, 0}, {4000, 0, 3000, 0}}, true, {2000, 1000}, {}, 1, {2000, 1600},
         true},
    };
    return cases;
}

// One case's building: the wall with its windows, refreshed, and the
// editing state on it.
struct Scene {
    OpeningBuilding b;
    SActive active;
    SView view;  // plan view, scale 1
    SWall* wall = nullptr;
    std::vector<SOpening*> windows;

    explicit Scene(const DragCase& c) {
        if (c.bearing) {
            auto* w = b.Add<SBearingWall>(b.f1, b.wall);
            const GBase base = w->GetBase();
            for (const normalwalltest::Vertex& v : c.wall) {
                w->GetBottomFrame().Add(GPoint3d(v.x, v.y, v.bottom), base, 0);
                w->GetTopFrame().Add(GPoint3d(v.x, v.y, v.top), base, 0);
            }
            w->GetBottomFrame().SetLoop(false);
            w->GetTopFrame().SetLoop(false);
            if (c.arc) {
                w->GetBottomFrame().InsertCircle(0, GPoint3d(c.pass.x, c.pass.y, c.wall[0].bottom), base);
                w->GetTopFrame().InsertCircle(0, GPoint3d(c.pass.x, c.pass.y, c.wall[0].top), base);
            }
            wall = w;
        } else {
            auto* w = b.Put(b.f1, b.wall, {c.wall[0], c.wall[1]});
            for (size_t k = 2; k < c.wall.size(); ++k)
                w->GetFrame().Add(GPoint2d(c.wall[k].x, c.wall[k].y), c.wall[k].top, c.wall[k].bottom, w->GetBase());
            if (c.arc) EXPECT_TRUE(w->SetCurve(0x1000000, GPoint3d(c.pass.x, c.pass.y, 0)));
            wall = w;
        }
        std::vector<GPoint2d> at = c.windows;
        if (c.arc) {
            // Near either end of the arc, on its line.
            const GFrame2d f = wall->GetWallFrame();
            const double L = f.GetLineLength(0);
            for (double d : {0.17 * L, 0.83 * L}) at.push_back(f.GetPosition(0, d));
        }
        for (const GPoint2d& p : at) windows.push_back(b.Place(b.window, p.x, p.y));
        Refresh();
        active.Setup(&b.ms, nullptr);
    }
    // The model brought up to date as the program does after a command.
    void Refresh() { modelsnapshot::Refresh(b.ms); }
    // The model as it stands, without a refresh of its own.
    modelsnapshot::Snapshot Stored() const { return modelsnapshot::Take(b.list, b.ms); }
    CPoint Cursor(const GPoint3d& p) const {
        const GPoint2d d = view.GetPoint2d(p);
        return CPoint(static_cast<LONG>(std::lround(d.x)), static_cast<LONG>(std::lround(d.y)));
    }
    // The user selects the wall.
    void SelectWall() {
        active.RemoveAll();
        active.Add(wall->GetMaterialID());
        active.SetFocus(wall->GetMaterialID());
    }
    // The user selects the wall, presses on the handle, drags it and lets
    // go; with a stop, the handle is held there while the program refreshes
    // the model (a host redraws during a drag).
    void Drag(DWORD handle, const GPoint2d& to, const GPoint2d* stop = nullptr) {
        SelectWall();
        const GPoint3d from = wall->GetPoint(handle);
        DWORD hit = kNone;
        ASSERT_EQ(active.IsHit(view, view.GetPoint2d(from), b.f1, true, &hit), handle);
        ASSERT_EQ(hit, wall->GetMaterialID());
        active.SetFocusID(handle);
        ASSERT_TRUE(active.Select(handle, view, Cursor(from), 0));
        if (stop) {
            ASSERT_TRUE(active.MoveTo(GPoint3d(stop->x, stop->y, from.z), 0));
            Refresh();
        }
        const GPoint3d target(to.x, to.y, from.z);
        ASSERT_TRUE(active.MoveTo(target, 0));
        ASSERT_TRUE(active.ReleaseMove(target, 0));
    }
    // The last step undone and done again, each followed by the program's
    // refresh, gives back the model before and after it.
    void UndoAndRedo(const modelsnapshot::Snapshot& before, const modelsnapshot::Snapshot& after) {
        ASSERT_TRUE(active.CanUndo());
        active.Undo();
        Refresh();
        EXPECT_EQ(modelsnapshot::Differences(before, Stored()), "") << "undo";
        ASSERT_TRUE(active.CanRedo());
        active.Redo();
        Refresh();
        EXPECT_EQ(modelsnapshot::Differences(after, Stored()), "") << "redo";
    }
    // How far each window's stored place (its ratio times its edge's
    // length) lies from the place it is shown at, in millimetres: the
    // largest.
    double Behind() const {
        double most = 0.0;
        for (const SOpening* o : windows) {
            const GFrame2d f = o->GetHost()->GetWallFrame();
            const double L = f.GetLineLength(o->GetSectionIndex());
            most = std::max(most, std::abs(o->GetSectionRatio() * L - o->GetEdgeDistance()));
        }
        return most;
    }
    // Bearing walls and the openings on them are left to the project
    // store, which keeps each one's record apart.
    bool Parked(const SMaterial& m) const {
        if (dynamic_cast<const SBearingWall*>(&m)) return true;
        const SMaterial* host = m.GetParentID() == kNone ? nullptr : b.ms[m.GetParentID()];
        return dynamic_cast<const SBearingWall*>(host) != nullptr;
    }
    // The building saved and read again, brought up to date as after opening.
    modelsnapshot::Snapshot Reopened() {
        const std::vector<BYTE> bytes = liststest::Store([&](CArchive& ar) {
            b.list.Serialize(ar);
            b.ms.Serialize(ar);
        });
        SList again;
        SMaterials back;
        EXPECT_TRUE(liststest::Load(bytes, [&](CArchive& ar) {
            again.Serialize(ar);
            back.Setup(&again);
            back.Serialize(ar);
        }));
        SPArray<SMaterial> parked;
        for (int i = 0; i < b.ms.GetSize(); ++i) {
            SMaterial* m = b.ms.GetDataByIndex(i);
            if (!Parked(*m)) continue;
            const std::vector<BYTE> record = liststest::Store([&](CArchive& ar) { m->Serialize(ar); });
            auto* read = static_cast<SMaterial*>(m->GetRuntimeClass()->CreateObject());
            EXPECT_TRUE(liststest::Load(record, [&](CArchive& ar) { read->Serialize(ar); }));
            parked.Add(read);
        }
        back.Attach(parked);
        back.PostUpdateAll();
        return modelsnapshot::Take(again, back);
    }
};

TEST(HandleDrags, OneRefreshSettlesEveryWindowWhereItIsShown) {
    for (const DragCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Scene s(c);
        ASSERT_EQ(s.windows.size(), c.arc ? 2u : c.windows.size());
        s.Drag(c.handle, c.to);
        s.Refresh();
        EXPECT_LT(s.Behind(), 1e-6);
        const modelsnapshot::Snapshot once = s.Stored();
        s.Refresh();
        EXPECT_EQ(modelsnapshot::Differences(once, s.Stored()), "");
    }
}

TEST(HandleDrags, SaveAndReopenShowEveryWindowWhereItStood) {
    for (const DragCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Scene s(c);
        s.Drag(c.handle, c.to);
        s.Refresh();
        const modelsnapshot::Snapshot shown = s.Stored();
        EXPECT_EQ(modelsnapshot::Differences(shown, s.Reopened()), "");
    }
}

TEST(HandleDrags, UndoAndRedoGiveBackTheWindows) {
    for (const DragCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Scene s(c);
        const modelsnapshot::Snapshot before = s.Stored();
        s.Drag(c.handle, c.to);
        s.Refresh();
        const modelsnapshot::Snapshot after = s.Stored();
        s.UndoAndRedo(before, after);
        EXPECT_EQ(modelsnapshot::Differences(after, s.Reopened()), "") << "redo, saved and reopened";
    }
}

// Windows on an edge the drag leaves as it was keep their place and their
// stored bytes to the last bit (an oblique edge, where ratio and lengths
// are not whole numbers).
TEST(HandleDrags, WindowsOffTheDraggedEdgesKeepTheirBytes) {
    const DragCase c{"oblique, end",
                     {{0, 0, 3000, 0}, {3917, 1289, 3000, 0}, {4400, 3911, 3000, 0}},
                     false,
                     {},
                     {{613.7, 201.9}, {1999.3, 657.9}, {3301.1, 1086.3}},
                     4,
                     {5123, 4321}};
    Scene s(c);
    const modelsnapshot::Snapshot before = s.Stored();
    s.Drag(c.handle, c.to);
    s.Refresh();
    const modelsnapshot::Snapshot after = s.Stored();
    for (const SOpening* o : s.windows) {
        ASSERT_EQ(o->GetSectionIndex(), 0);
        EXPECT_TRUE(after.elements.at(o->GetMaterialID()) == before.elements.at(o->GetMaterialID()))
            << modelsnapshot::Differences(before, after);
    }
}

}  // namespace

// ---- wall edits after a drag ----

namespace edits {

enum class Edit {
    kCut,         // cut out between two crossing walls, around `at`
    kTrim,        // trimmed at `at` beyond one crossing wall
    kExplode,     // exploded into its edges
    kPaste,       // copied with its windows and pasted where it stands
    kPasteBelow,  // copied with its windows and pasted onto the foundation floor
    kCopyMove,    // dragged by itself with the copy key 1 m aside
    kHeld,        // the program refreshes while the handle is held at `held`
    kThinner,     // given the 150 thick wall type
};

struct EditCase {
    const char* name;
    DragCase drag;
    Edit edit;
    std::vector<double> crossings;   // x of walls crossing the wall's first edge
    GPoint2d at;                     // where the cut or trim is picked
    GPoint2d held;                   // the kHeld drag's first stop
    std::vector<GPoint2d> expected;  // every window's centre after the edit
};

// The bundled sample's wall across the middle (8000 long at y = 3000, the
// window at 4000), its end dragged 2 m outwards or its start 2 m back, and
// a wall bent at its end.
const std::vector<normalwalltest::Vertex> kMiddle = {{0, 3000, 3000, 0}, {8000, 3000, 3000, 0}};
const std::vector<normalwalltest::Vertex> kBent = {{0, 3000, 3000, 0}, {8000, 3000, 3000, 0}, {8000, 8000, 3000, 0}};

DragCase Dragged(const std::vector<normalwalltest::Vertex>& wall, std::vector<GPoint2d> windows, DWORD handle,
                 GPoint2d to, bool bearing = false) {
    return DragCase{"", wall, false, {}, std::move(windows), handle, to, bearing};
}

const std::vector<EditCase>& EditCases() {
    const GPoint2d w(4000, 3000);
    static const std::vector<EditCase> cases = {
        {"end out, cut before the window", Dragged(kMiddle, {w}, 2, {10000, 3000}), Edit::kCut, {1500, 2500},
         {2000, 3000}, {}, {w}},
        {"end out, cut after the window", Dragged(kMiddle, {w}, 2, {10000, 3000}), Edit::kCut, {5500, 6500},
         {6000, 3000}, {}, {w}},
        {"start back, cut before the window", Dragged(kMiddle, {w}, 0, {-2000, 3000}), Edit::kCut, {1500, 2500},
         {2000, 3000}, {}, {w}},
        {"start back, cut after the window", Dragged(kMiddle, {w}, 0, {-2000, 3000}), Edit::kCut, {5500, 6500},
         {6000, 3000}, {}, {w}},
        {"end out, start trimmed", Dragged(kMiddle, {w}, 2, {10000, 3000}), Edit::kTrim, {1500}, {700, 3000}, {},
         {w}},
        {"end out, end trimmed", Dragged(kMiddle, {w}, 2, {10000, 3000}), Edit::kTrim, {6500}, {9000, 3000}, {},
         {w}},
        {"start back, start trimmed", Dragged(kMiddle, {w}, 0, {-2000, 3000}), Edit::kTrim, {1500}, {700, 3000},
         {}, {w}},
        {"start back, end trimmed", Dragged(kMiddle, {w}, 0, {-2000, 3000}), Edit::kTrim, {6500}, {7500, 3000},
         {}, {w}},
        {"bent, start back, exploded", Dragged(kBent, {w, {8000, 5500}}, 0, {-2000, 3000}), Edit::kExplode, {}, {},
         {}, {w, {8000, 5500}}},
        {"bent, end out, exploded", Dragged(kBent, {w, {8000, 5500}}, 4, {8000, 10000}), Edit::kExplode, {}, {},
         {}, {w, {8000, 5500}}},
        {"bent, corner out, exploded", Dragged(kBent, {w, {8000, 5500}}, 2, {9000, 3000}), Edit::kExplode, {}, {},
         {}, {w, {8000 + 1000 * 2500 / std::sqrt(26e6), 8000 - 5000 * 2500 / std::sqrt(26e6)}}},
        {"end out, copied and pasted", Dragged(kMiddle, {w}, 2, {10000, 3000}), Edit::kPaste, {}, {}, {}, {w, w}},
        {"start back, copied and pasted", Dragged(kMiddle, {w}, 0, {-2000, 3000}), Edit::kPaste, {}, {}, {},
         {w, w}},
        {"end out, pasted onto the floor below", Dragged(kMiddle, {w}, 2, {10000, 3000}), Edit::kPasteBelow, {}, {},
         {}, {w, w}},
        {"start back, copied by a drag", Dragged(kMiddle, {w}, 0, {-2000, 3000}), Edit::kCopyMove, {}, {}, {},
         {w, {4000, 4000}}},
        {"start past the window and back", Dragged(kMiddle, {w}, 0, {-500, 3000}), Edit::kHeld, {}, {},
         {4500, 3000}, {w}},
        {"end past the window and back", Dragged(kMiddle, {w}, 2, {8500, 3000}), Edit::kHeld, {}, {}, {3500, 3000},
         {w}},
        {"start past the window, thinner", Dragged(kMiddle, {w}, 0, {4500, 3000}), Edit::kThinner, {}, {}, {},
         {{4300, 3000}}},
        {"bearing, end out, cut before the window", Dragged(kMiddle, {w}, 2, {10000, 3000}, true), Edit::kCut,
         {1500, 2500}, {2000, 3000}, {}, {w}},
        {"bearing, start back, start trimmed", Dragged(kMiddle, {w}, 0, {-2000, 3000}, true), Edit::kTrim, {1500},
         {700, 3000}, {}, {w}},
        {"bearing, end out, copied and pasted", Dragged(kMiddle, {w}, 2, {10000, 3000}, true), Edit::kPaste, {},
         {}, {}, {w, w}},
        {"bearing, start past the window and back", Dragged(kMiddle, {w}, 0, {-500, 3000}, true), Edit::kHeld, {},
         {}, {4500, 3000}, {w}},
    };
    return cases;
}

// Every live window's centre on the plan, in order.
std::vector<GPoint2d> Windows(const SMaterials& ms) {
    std::vector<GPoint2d> at;
    for (int i = 0; i < ms.GetSize(); ++i) {
        const auto* o = dynamic_cast<const SOpening*>(ms.GetDataByIndex(i));
        if (!o || o->IsDelete()) continue;
        const GPoint3d p = o->GetCenterPoint();
        at.emplace_back(p.x, p.y);
    }
    std::sort(at.begin(), at.end(), [](const GPoint2d& a, const GPoint2d& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    return at;
}

std::string Text(const std::vector<GPoint2d>& at) {
    std::string s;
    for (const GPoint2d& p : at) s += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    return s;
}

bool Near(const std::vector<GPoint2d>& a, const std::vector<GPoint2d>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].x - b[i].x) > 1e-6 || std::abs(a[i].y - b[i].y) > 1e-6) return false;
    return true;
}

// The case's building after its drag (for kHeld, before it), with the
// walls that cross the dragged wall.
struct EditScene : Scene {
    explicit EditScene(const EditCase& c) : Scene(c.drag) {
        for (double x : c.crossings) b.Put(b.f1, b.wall, {{x, 1000, 3000, 0}, {x, 5000, 3000, 0}});
        modelsnapshot::Refresh(b.ms, true);
    }
    void Apply(const EditCase& c) {
        const DWORD id = wall->GetMaterialID();
        switch (c.edit) {
            case Edit::kCut:
            case Edit::kTrim: {
                const GPoint3d p(c.at.x, c.at.y, 0);
                wall->m_Intersections.clear();
                b.ms.FindIntersectionMaterial(view, b.f1, id);
                wall->UpdateIntersectPoints(p);
                if (c.edit == Edit::kCut) {
                    ASSERT_TRUE(wall->IsMiddleSectionTrim());
                    ASSERT_TRUE(active.TrimMiddleMaterial(id, b.f1));
                } else {
                    ASSERT_TRUE(active.TrimMaterial(id, p));
                }
                break;
            }
            case Edit::kExplode:
                SelectWall();
                ASSERT_TRUE(active.DoExplodeSelectedMaterial());
                break;
            case Edit::kPaste:
            case Edit::kPasteBelow:
                SelectWall();
                ASSERT_TRUE(active.Copy());
                ASSERT_TRUE(active.Paste(c.edit == Edit::kPaste ? kNone : b.fFnd));
                break;
            case Edit::kCopyMove: {
                SelectWall();
                active.SetFocusID(SActive::kElementPick);
                const GPoint3d from = wall->GetPoint(wall->GetFixPointID());
                const GPoint3d to = from + GPoint3d(0, 1000, 0);
                ASSERT_TRUE(active.Select(SActive::kElementPick, view, Cursor(from), SActive::kCopyModifier));
                ASSERT_TRUE(active.MoveTo(to, SActive::kCopyModifier));
                ASSERT_TRUE(active.ReleaseMove(to, SActive::kCopyModifier));
                break;
            }
            case Edit::kHeld: Drag(c.drag.handle, c.drag.to, &c.held); break;
            case Edit::kThinner:
                SelectWall();
                ASSERT_TRUE(active.SetListID(b.wall150));
                break;
        }
    }
};

}  // namespace edits

// A wall edit after a drag of one of the wall's handles (or a drag the
// program refreshed while the handle was held) leaves each window where
// the user put it: one refresh shows it there, a second changes nothing,
// a save and reopen give it back, and so do undo and redo.
TEST(HandleDrags, WallEditsAfterADragKeepEveryWindowWhereItStood) {
    using namespace edits;
    for (const EditCase& c : EditCases()) {
        SCOPED_TRACE(c.name);
        EditScene s(c);
        if (c.edit != Edit::kHeld) {
            s.Drag(c.drag.handle, c.drag.to);
            s.Refresh();
        }
        const modelsnapshot::Snapshot before = s.Stored();
        s.Apply(c);
        s.Refresh();
        const std::vector<GPoint2d> shown = Windows(s.b.ms);
        EXPECT_TRUE(Near(shown, c.expected)) << "shown at " << Text(shown) << "expected " << Text(c.expected);
        const modelsnapshot::Snapshot once = s.Stored();
        s.Refresh();
        EXPECT_EQ(modelsnapshot::Differences(once, s.Stored()), "") << "a second refresh";
        EXPECT_EQ(modelsnapshot::Differences(once, s.Reopened()), "") << "saved and reopened";
        s.UndoAndRedo(before, once);
    }
}
