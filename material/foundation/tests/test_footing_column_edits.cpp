// A footing under columns the user edits through the editing state (a
// column's handle dragged off or onto the footing, a column deleted, either
// undone), the model brought up to date as the program does after the
// command: one refresh gives the footing the body a reopened copy of the
// building builds, a second refresh changes nothing, and a footing whose
// column stayed where it stood is not built anew. The same with the
// container's refresh by the IDs of the elements a command changed.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "material/edit/active.h"
#include "material/edit/fuzz/edit_session.h"
#include "material/element/tests/model_snapshot.h"
#include "material/foundation/tests/foundation_test.h"
#include "material/view/view.h"

using elementfixture::ElementBuilding;
using elementfixture::kNone;
using foundationtest::PutColumn;
using foundationtest::PutFooting;
using foundationtest::SetHeights;

namespace {

enum class Edit { Drag, Delete, DragUndone, DeleteUndone };

struct ColumnCase {
    const char* name;
    GPoint2d from;  // where the column stands (the footing: 2000 x 2000 about the origin)
    Edit edit;
    GPoint2d to;  // where a drag lets go
    double volume;  // of the footing's body after the edit: kOn or kOff
    const GPoint2d* stop = nullptr;  // where the handle is held while the program refreshes
    bool columnFirst = false;        // the column made before the footing (refreshed after it)
};

const GPoint2d kOnIt(-200, 300), kBeside(-4000, 0);

// The 500 mm block with its 300 mm sloped top rising to the pedestal of a
// 600 x 600 column, or to a point without a column.
constexpr double kOn = 2.0e9 + 300.0 / 3.0 * (4.0e6 + 0.36e6 + 1.2e6);
constexpr double kOff = 2.0e9 + 300.0 / 3.0 * 4.0e6;

const std::vector<ColumnCase>& Cases() {
    static const std::vector<ColumnCase> cases = {
        {"dragged away", {400, 200}, Edit::Drag, {4400, 200}, kOff},
        {"dragged onto", {4400, 200}, Edit::Drag, {400, 200}, kOn},
        {"dragged along on it", {400, 200}, Edit::Drag, {-300, -100}, kOn},
        {"deleted", {400, 200}, Edit::Delete, {}, kOff},
        {"dragged away, undone", {400, 200}, Edit::DragUndone, {4400, 200}, kOn},
        {"dragged onto, undone", {4400, 200}, Edit::DragUndone, {400, 200}, kOff},
        {"deleted, undone", {400, 200}, Edit::DeleteUndone, {}, kOn},
        {"dragged away, held beside", {400, 200}, Edit::Drag, {4400, 200}, kOff, &kBeside},
        {"dragged away, held on it", {400, 200}, Edit::Drag, {4400, 200}, kOff, &kOnIt},
        {"dragged onto, held on it", {4400, 200}, Edit::Drag, {400, 200}, kOn, &kOnIt},
        {"dragged beside, held on it", {4400, 200}, Edit::Drag, {4400, 1200}, kOff, &kOnIt},
        {"deleted, made first", {400, 200}, Edit::Delete, {}, kOff, nullptr, true},
        {"dragged away, made first", {400, 200}, Edit::Drag, {4400, 200}, kOff, nullptr, true},
    };
    return cases;
}

// The footing with the case's column and, apart, a second footing with a
// column that stays on it; refreshed with every body built, the editing
// state on it.
struct Scene {
    ElementBuilding b;
    SActive active;
    SView view;  // plan view, scale 1
    SDetachedFoundation* footing = nullptr;
    SDetachedFoundation* still = nullptr;
    SColumn* column = nullptr;
    DWORD columnID = 0;  // also once a refresh has taken a deleted column out

    explicit Scene(const ColumnCase& c) {
        SetHeights(b, 500, 300);
        if (c.columnFirst) column = PutColumn(b, b.fFnd, GPoint3d(c.from.x, c.from.y, -1000), 0);
        footing = PutFooting(b, b.fFnd, GPoint2d(0, 0));
        still = PutFooting(b, b.fFnd, GPoint2d(0, 8000));
        if (!c.columnFirst) column = PutColumn(b, b.fFnd, GPoint3d(c.from.x, c.from.y, -1000), 0);
        columnID = column->GetMaterialID();
        PutColumn(b, b.fFnd, GPoint3d(300, 8000, -1000), 0);
        modelsnapshot::Refresh(b.ms, true);
        active.Setup(&b.ms, nullptr);
    }
    // The program's refresh (the model brought up to date, the changed
    // elements' bodies built, the update marks taken over), or the same by
    // the edited column's ID alone (the container's refresh of the elements
    // a command changed). `rebuilt` takes the elements whose bodies it built.
    bool byIds = false;
    std::set<DWORD> rebuilt;
    void Refresh() {
        if (byIds)
            b.ms.PostUpdateByChangeIds({columnID});
        else
            b.ms.PostUpdateAll();
        for (int i = 0; i < b.ms.GetSize(); ++i) {
            SMaterial* m = b.ms.GetDataByIndex(i);
            if (m->IsUpdate()) {
                m->MakeObject();
                rebuilt.insert(m->GetMaterialID());
            }
            m->SetUpdate(false);
        }
    }
    modelsnapshot::Snapshot Shown() const { return editsession::Measured(b.list, b.ms, false, true); }
    void Select() {
        active.RemoveAll();
        active.Add(column->GetMaterialID());
        active.SetFocus(column->GetMaterialID());
    }
    // The user presses on the column's centre handle, drags it and lets go;
    // with a stop, the handle is held there while the program refreshes the
    // model (a host redraws during a drag).
    void Drag(const GPoint2d& to, const GPoint2d* stop) {
        Select();
        const GPoint3d from = column->GetCenterPoint();
        DWORD hit = kNone;
        const DWORD pick = active.IsHit(view, view.GetPoint2d(from), b.fFnd, true, &hit);
        ASSERT_NE(pick, kNone);
        ASSERT_EQ(hit, column->GetMaterialID());
        active.SetFocusID(pick);
        const GPoint2d d = view.GetPoint2d(from);
        ASSERT_TRUE(active.Select(pick, view, CPoint(static_cast<LONG>(d.x), static_cast<LONG>(d.y)), 0));
        if (stop) {
            ASSERT_TRUE(active.MoveTo(GPoint3d(stop->x, stop->y, from.z), 0));
            Refresh();
        }
        const GPoint3d target(to.x, to.y, from.z);
        ASSERT_TRUE(active.MoveTo(target, 0));
        ASSERT_TRUE(active.ReleaseMove(target, 0));
    }
    void Apply(const ColumnCase& c) {
        if (c.edit == Edit::Drag || c.edit == Edit::DragUndone) {
            Drag(c.to, c.stop);
        } else {
            Select();
            active.Delete();
        }
        if (c.edit == Edit::DragUndone || c.edit == Edit::DeleteUndone) {
            Refresh();
            ASSERT_TRUE(active.CanUndo());
            active.Undo();
        }
    }
    // The building saved and read again, brought up to date and every body
    // built as after opening.
    modelsnapshot::Snapshot Reopened() {
        SList again;
        SMaterials back;
        EXPECT_TRUE(editsession::Reread(b.list, b.ms, again, back));
        modelsnapshot::Refresh(back, true);
        return editsession::Measured(again, back, false, true);
    }
};

TEST(FootingUnderEditedColumns, OneRefreshBuildsTheBodyAReopenedCopyBuilds) {
    for (const bool byIds : {false, true})
        for (const ColumnCase& c : Cases()) {
            SCOPED_TRACE(std::string(c.name) + (byIds ? ", refreshed by the column's ID" : ""));
            Scene s(c);
            s.byIds = byIds;
            s.Apply(c);
            s.Refresh();
            const modelsnapshot::Snapshot once = s.Shown();
            EXPECT_NEAR(s.footing->GetObjectW(SMaterial::kBody)->GetVolume(), c.volume, 10.0);
            EXPECT_EQ(modelsnapshot::Differences(s.Reopened(), once), "");
            s.rebuilt.clear();
            s.Refresh();
            EXPECT_EQ(modelsnapshot::Differences(once, s.Shown()), "") << "a second refresh";
            EXPECT_TRUE(s.rebuilt.empty()) << "a second refresh rebuilt " << *s.rebuilt.begin();
            // The footing whose column stayed was left alone.
            EXPECT_FALSE(s.rebuilt.count(s.still->GetMaterialID()));
        }
}

}  // namespace
