// Editing commands keep the model whole: after grouping and its undo, a
// mirror paste onto another floor, a refused trim, a paste onto another
// floor and its deletion, an explode of a grouped wall, a model just read
// and a window added to a wall still marked by an earlier step, every
// opening has its wall, no ID is held twice, the floor map and the children
// arrays agree with the elements (SMaterials::FindBreaches).
#include <cmath>

#include <gtest/gtest.h>

#include "material/edit/active.h"
#include "material/element/tests/model_snapshot.h"
#include "material/grid/group.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/opening/tests/opening_fixture.h"
#include "material/view/view.h"

namespace {

using elementfixture::kNone;

std::string Describe(const std::vector<SMaterialsBreach>& bs) {
    std::string out;
    for (const SMaterialsBreach& b : bs) out += std::to_string(b.kind) + ":" + std::to_string(b.materialID) + " ";
    return out;
}

#define EXPECT_WHOLE(ms) EXPECT_EQ(Describe((ms).FindBreaches(true)), "")

struct Whole : ::testing::Test {
    openingtest::OpeningBuilding b;
    SActive active;
    SView view;
    DWORD f2 = kNone;
    SNormalWall* wall = nullptr;
    SOpening* window = nullptr;

    void SetUp() override {
        f2 = b.list.m_Floor.Add(u"2F");
        b.SetLevels(f2, 3000.0, 6000.0, 0.0);
        b.list.ReleaseUpdate();
        wall = b.Straight(b.wall);
        window = b.Place(b.window, 1000, 50);
        Refresh();
        active.Setup(&b.ms, nullptr);
    }
    void Refresh() {
        b.ms.PostUpdateAll();
        for (int i = 0; i < b.ms.GetSize(); ++i) {
            b.ms.GetDataByIndex(i)->MakeObject();
            b.ms.GetDataByIndex(i)->SetUpdate(false);
        }
    }
    // The model as the user sees it.
    modelsnapshot::Snapshot Picture() const {
        modelsnapshot::Options o;
        o.refreshed = true;
        return modelsnapshot::Take(b.list, b.ms, o);
    }
    bool Live(DWORD id) const {
        const SMaterial* m = b.ms[id];
        return m && !m->IsDelete();
    }
    // A group on the first floor holding the wall, made as the program
    // makes one: the group inserted, then the selection appended.
    DWORD GroupTheWall() {
        auto* g = new SGroup;
        g->m_dwFloorID = b.f1;
        const DWORD gid = active.InsertGroup(g, nullptr, 0);
        SArray<DWORD> ids;
        ids.Add(wall->GetMaterialID());
        active.AppendGroup(ids, false);
        return gid;
    }
    void MirrorTheGroup(bool upstairs);
    // A wall drawn from a to b and a window put at p, as the program does
    // (the model refreshed after each).
    DWORD DrawWall(const GPoint3d& a, const GPoint3d& c) {
        EXPECT_TRUE(b.ms.SetDefault(SWall::kCastInPlace, 0));
        EXPECT_TRUE(b.ms.SetListID(b.wall));
        EXPECT_TRUE(b.ms.SetFloorID(b.f1));
        SLines3d lines;
        lines.Add(SLine3d(a, c));
        const SArray<DWORD> made = active.AddNews(lines);
        active.Release();
        Refresh();
        return made.GetSize() == 1 ? made[0] : kNone;
    }
    DWORD PutWindow(const GPoint3d& p) {
        EXPECT_TRUE(b.ms.SetDefault(SOpening::kBaseParts, 0));
        EXPECT_TRUE(b.ms.SetListID(b.window));
        EXPECT_TRUE(b.ms.SetFloorID(b.f1));
        const DWORD id = active.AddNewOp(SRadian(), p);
        Refresh();
        return id;
    }
    void Select(std::initializer_list<DWORD> ids) {
        active.RemoveAll();
        SArray<DWORD> some;
        for (DWORD id : ids) some.Add(id);
        active.Add(some);
    }
};

TEST_F(Whole, UndoingAGroupingKeepsTheWallAndRedoGivesTheMemberBack) {
    const DWORD wid = wall->GetMaterialID(), oid = window->GetMaterialID();
    const DWORD gid = GroupTheWall();
    ASSERT_EQ(wall->GetParentID(), gid);
    active.Undo();
    ASSERT_TRUE(Live(wid));
    ASSERT_TRUE(Live(oid));
    EXPECT_EQ(b.ms[oid]->GetParentID(), wid);
    EXPECT_EQ(b.ms[wid]->GetParentID(), kNone);
    EXPECT_WHOLE(b.ms);
    active.Redo();
    ASSERT_TRUE(Live(gid));
    ASSERT_TRUE(Live(wid));
    EXPECT_EQ(b.ms[wid]->GetParentID(), gid);
    EXPECT_EQ(b.ms[oid]->GetParentID(), wid);
    EXPECT_WHOLE(b.ms);
    // Back to the start and forward again: every state whole.
    while (active.CanUndo()) {
        active.Undo();
        EXPECT_WHOLE(b.ms);
    }
    EXPECT_TRUE(Live(wid));
    EXPECT_TRUE(Live(oid));
    while (active.CanRedo()) {
        active.Redo();
        EXPECT_WHOLE(b.ms);
    }
    EXPECT_EQ(b.ms[wid]->GetParentID(), gid);
}

TEST_F(Whole, UndoingAGroupEditGivesEachMemberItsGroupBack) {
    const DWORD wid = wall->GetMaterialID(), oid = window->GetMaterialID();
    const DWORD first = GroupTheWall();
    auto* g = new SGroup;
    g->m_dwFloorID = b.f1;
    const DWORD second = active.InsertGroup(g, nullptr, 0);
    SArray<DWORD> ids;
    ids.Add(wid);
    active.AppendGroup(ids, false);  // the wall moves to the second group
    ASSERT_EQ(wall->GetParentID(), second);
    active.Undo();
    ASSERT_TRUE(Live(wid));
    EXPECT_EQ(b.ms[wid]->GetParentID(), first);
    EXPECT_EQ(b.ms[oid]->GetParentID(), wid);
    EXPECT_WHOLE(b.ms);
    active.Redo();
    EXPECT_EQ(b.ms[wid]->GetParentID(), second);
    EXPECT_WHOLE(b.ms);
    // Taken out with the toggle, and the undo puts it back.
    active.AppendGroup(ids, true);
    ASSERT_EQ(b.ms[wid]->GetParentID(), kNone);
    active.Undo();
    EXPECT_EQ(b.ms[wid]->GetParentID(), second);
    EXPECT_EQ(b.ms[oid]->GetParentID(), wid);
    EXPECT_WHOLE(b.ms);
}

// A group holding the wall with its window, mirrored about the line y = 5000
// and pasted on its own floor or the second: the user gets the mirror image
// of the wall with its window on it (nothing on the original wall), as one
// step that undo takes back and redo brings again.
void Whole::MirrorTheGroup(bool upstairs) {
    const DWORD wid = wall->GetMaterialID(), oid = window->GetMaterialID();
    const GPoint3d at = window->GetPoint(window->GetFixPointID());
    const DWORD gid = GroupTheWall();
    Refresh();
    active.RemoveAll();
    active.Add(gid);
    ASSERT_TRUE(active.Copy());
    ASSERT_TRUE(active.PreMirror(0, GPoint3d(0, 5000, 0), GPoint3d(1000, 5000, 0), GVector3d(0, 0, 1)));
    const modelsnapshot::Snapshot before = Picture();
    const DWORD firstNew = b.ms.GetNextMaterialID();
    ASSERT_TRUE(active.PasteMirror(upstairs ? f2 : kNone));
    Refresh();
    const DWORD floor = upstairs ? f2 : b.f1;
    std::vector<const SMaterial*> made;
    for (int i = 0; i < b.ms.GetSize(); ++i)
        if (const SMaterial* m = b.ms.GetDataByIndex(i); !m->IsDelete() && m->GetMaterialID() >= firstNew)
            made.push_back(m);
    ASSERT_EQ(made.size(), 2u);
    const auto* image = dynamic_cast<const SNormalWall*>(made[0]);
    const auto* imageWindow = dynamic_cast<const SOpening*>(made[1]);
    ASSERT_TRUE(image && imageWindow);
    EXPECT_EQ(image->GetParentID(), kNone);
    EXPECT_EQ(image->GetFloorID(), floor);
    EXPECT_EQ(imageWindow->GetParentID(), image->GetMaterialID());
    EXPECT_EQ(imageWindow->GetFloorID(), floor);
    openingtest::ExpectFrame(image->GetWallFrame(), {GPoint2d(0, 10000), GPoint2d(4000, 10000)});
    const GPoint3d there = imageWindow->GetPoint(imageWindow->GetFixPointID());
    EXPECT_NEAR(there.x, at.x, 1e-6);
    EXPECT_NEAR(there.y, 10000 - at.y, 1e-6);
    EXPECT_NEAR(there.z, at.z + (upstairs ? 3000 : 0), 1e-6);
    // The original stays as it was: its wall keeps its one window.
    EXPECT_EQ(b.ms[wid]->GetChildArray().GetSize(), 1);
    EXPECT_EQ(b.ms[oid]->GetParentID(), wid);
    EXPECT_EQ(b.ms[wid]->GetParentID(), gid);
    EXPECT_WHOLE(b.ms);
    const modelsnapshot::Snapshot after = Picture();
    active.Undo();
    EXPECT_EQ(modelsnapshot::Differences(before, Picture()), "");
    active.Redo();
    EXPECT_EQ(modelsnapshot::Differences(after, Picture()), "");
    EXPECT_WHOLE(b.ms);
}

TEST_F(Whole, MirrorPasteOfAGroupOnItsOwnFloorGivesItsMirrorImageAsOneStep) { MirrorTheGroup(false); }

TEST_F(Whole, MirrorPasteOfAGroupOntoAnotherFloorGivesItsMirrorImageThereAsOneStep) { MirrorTheGroup(true); }

TEST_F(Whole, AMirrorPasteThatBringsNothingSaysSoAndChangesNothing) {
    // A group without members has no image (a group builds no body).
    auto* g = new SGroup;
    g->m_dwFloorID = b.f1;
    const DWORD gid = active.InsertGroup(g, nullptr, 0);
    active.RemoveAll();
    active.Add(gid);
    ASSERT_TRUE(active.Copy());
    ASSERT_TRUE(active.PreMirror(0, GPoint3d(0, 5000, 0), GPoint3d(1000, 5000, 0), GVector3d(0, 0, 1)));
    EXPECT_EQ(active.GetMirrorBuffer().GetSize(), 0);
    const modelsnapshot::Snapshot before = Picture();
    const unsigned steps = active.GetUndoData().GetStepCount();
    EXPECT_FALSE(active.PasteMirror(kNone));
    EXPECT_EQ(modelsnapshot::Differences(before, Picture()), "");
    EXPECT_EQ(active.GetUndoData().GetStepCount(), steps);
}

// Walls at x = 3000, 5000 and 7000, windows in the first two; both windows
// deleted; the first two walls selected and exploded; two undos, a click on
// the third wall and two redos: the model is the one after the explode.
TEST_F(Whole, AClickBetweenUndoAndRedoKeepsWhatRedoBringsBack) {
    const DWORD w1 = DrawWall(GPoint3d(3000, 0, 0), GPoint3d(3000, 4000, 0));
    const DWORD w2 = DrawWall(GPoint3d(5000, 0, 0), GPoint3d(5000, 4000, 0));
    const DWORD w3 = DrawWall(GPoint3d(7000, 0, 0), GPoint3d(7000, 4000, 0));
    const DWORD o1 = PutWindow(GPoint3d(3000, 1000, 0));
    const DWORD o2 = PutWindow(GPoint3d(5000, 1000, 0));
    ASSERT_EQ(b.ms[o1]->GetParentID(), w1);
    ASSERT_EQ(b.ms[o2]->GetParentID(), w2);
    Select({o1, o2});
    active.Delete();
    Refresh();
    active.Redo();  // nothing to redo
    Select({w1, w2});
    ASSERT_TRUE(active.DoExplodeSelectedMaterial());
    Refresh();
    const modelsnapshot::Snapshot exploded = Picture();
    active.Undo();
    active.Undo();
    Refresh();
    Select({w3});
    active.Redo();
    active.Redo();
    Refresh();
    EXPECT_WHOLE(b.ms);
    EXPECT_EQ(modelsnapshot::Differences(exploded, Picture()), "");
}

// A trim of a wall nobody selected, the cut of a wall between two crossing
// walls undone and then the wall dragged: each undo gives back the model
// before its step.
TEST_F(Whole, UndoGivesBackATrimAndADragAfterAnUndoneCut) {
    const DWORD cross1 = DrawWall(GPoint3d(1000, -1000, 0), GPoint3d(1000, 1000, 0));
    const DWORD cross2 = DrawWall(GPoint3d(3000, -1000, 0), GPoint3d(3000, 1000, 0));
    ASSERT_NE(cross1, kNone);
    ASSERT_NE(cross2, kNone);
    active.RemoveAll();
    Refresh();
    const DWORD wid = wall->GetMaterialID();
    const auto findCuts = [&](const GPoint3d& p) {
        SMaterial* w = b.ms[wid];
        w->m_Intersections.clear();
        b.ms.FindIntersectionMaterial(view, b.f1, wid);
        w->UpdateIntersectPoints(p);
    };
    // The window (x = 1000) stands on a crossing: the trim at the far end.
    const modelsnapshot::Snapshot start = Picture();
    findCuts(GPoint3d(3500, 0, 0));
    ASSERT_TRUE(active.TrimMaterial(wid, GPoint3d(3500, 0, 0)));
    Refresh();
    ASSERT_FALSE(Picture() == start);
    active.Undo();
    Refresh();
    EXPECT_EQ(modelsnapshot::Differences(start, Picture()), "");

    findCuts(GPoint3d(2000, 0, 0));
    ASSERT_TRUE(b.ms[wid]->IsMiddleSectionTrim());
    ASSERT_TRUE(active.TrimMiddleMaterial(wid, b.f1));
    Refresh();
    active.Undo();
    Refresh();
    ASSERT_EQ(modelsnapshot::Differences(start, Picture()), "");
    // The undo left the wall selected; it is dragged away at once.
    ASSERT_EQ(active.GetFocusID(), wid);
    SMaterial* f = active.GetFocusMaterial();
    const GPoint3d at = f->GetPoint(f->GetFixPointID());
    active.SetFocusID(SActive::kElementPick);
    active.Select(SActive::kElementPick, view, CPoint(static_cast<LONG>(at.x), static_cast<LONG>(at.y)), 0);
    active.MoveTo(at + GPoint3d(0, 500, 0), 0);
    active.ReleaseMove(at + GPoint3d(0, 500, 0), 0);
    Refresh();
    ASSERT_FALSE(Picture() == start);
    active.Undo();
    Refresh();
    EXPECT_EQ(modelsnapshot::Differences(start, Picture()), "");
    EXPECT_WHOLE(b.ms);
}

// A copy pasted where it would stand on no floor (its own was removed, or
// the floor asked for is gone) is refused: nothing is made, nothing recorded.
TEST_F(Whole, APasteOntoAFloorThatIsGoneIsRefused) {
    active.Add(wall->GetMaterialID());
    ASSERT_TRUE(active.Copy());
    // The floor asked for removed, then the copy's own.
    for (const DWORD gone : {f2, b.f1}) {
        SCOPED_TRACE(gone == f2 ? "the floor asked for removed" : "its own floor removed");
        ASSERT_TRUE(b.list.m_Floor.Delete(gone));
        b.list.RemoveList();
        const int held = b.ms.GetSize();
        const unsigned steps = active.GetUndoData().GetStepCount();
        EXPECT_FALSE(active.Paste(gone == f2 ? f2 : kNone));
        EXPECT_EQ(b.ms.GetSize(), held);
        EXPECT_EQ(active.GetUndoData().GetStepCount(), steps);
        EXPECT_WHOLE(b.ms);
    }
}

TEST_F(Whole, ARefusedTrimChangesNothing) {
    // Cuts on both sides of the picked place: a wall is trimmed at one end
    // only, so the trim is refused. The wall's thickness is not known yet
    // (no intersection search ran), so the window seems off the trimmed wall.
    SMaterial::SIntersectInfo a, c;
    a.index = c.index = 0;
    a.distance = 500.0;
    c.distance = 2000.0;
    wall->m_Intersections = {a, c};
    wall->m_dWallThickness = 0;
    wall->UpdateIntersectPoints(GPoint3d(1500, 0, 0));
    const DWORD oid = window->GetMaterialID();
    const int records = active.GetUndoData().GetSize();
    const int held = b.ms.GetSize();
    EXPECT_FALSE(active.TrimMaterial(wall->GetMaterialID(), GPoint3d(1500, 0, 0)));
    EXPECT_TRUE(Live(oid));
    EXPECT_EQ(b.ms[oid]->GetParentID(), wall->GetMaterialID());
    EXPECT_EQ(active.GetUndoData().GetSize(), records);
    EXPECT_EQ(b.ms.GetSize(), held);
    EXPECT_WHOLE(b.ms);
}

TEST_F(Whole, APasteOntoAnotherFloorIsFiledThereAndItsDeletionLeavesNoStalePointer) {
    active.Add(wall->GetMaterialID());
    ASSERT_TRUE(active.Copy());
    ASSERT_TRUE(active.Paste(f2));
    EXPECT_WHOLE(b.ms);
    const std::vector<SMaterial*>* upstairs = b.ms.GetFloorData(f2);
    ASSERT_NE(upstairs, nullptr);
    EXPECT_EQ(upstairs->size(), 2u);  // the wall and its window
    active.Delete();
    EXPECT_WHOLE(b.ms);
    b.ms.PostUpdateAll();  // the deleted copies leave the container
    EXPECT_WHOLE(b.ms);
    for (int i = 0; i < b.ms.GetSize(); ++i) b.ms.GetDataByIndex(i)->MakeObject();
    // The cut between intersections reads the first floor's elements.
    b.ms.FindIntersectionMaterial(view, b.f1, wall->GetMaterialID());
    EXPECT_WHOLE(b.ms);
}

TEST_F(Whole, ExplodingAGroupedWallMakesNoElementItsOwnParent) {
    // A bent wall of two pieces; the group made after it takes the ID that
    // the explode's second piece would take.
    SNormalWall* bent = b.Put(b.f1, b.wall, {{0, 5000, 3000, 0}, {4000, 5000, 3000, 0}, {4000, 9000, 3000, 0}});
    Refresh();
    auto* g = new SGroup;
    g->m_dwFloorID = b.f1;
    const DWORD gid = active.InsertGroup(g, nullptr, 0);
    ASSERT_EQ(gid, bent->GetMaterialID() + 1);
    SArray<DWORD> ids;
    ids.Add(bent->GetMaterialID());
    active.AppendGroup(ids, false);
    ASSERT_EQ(bent->GetParentID(), gid);
    active.RemoveAll();
    active.Add(bent->GetMaterialID());
    ASSERT_TRUE(active.DoExplodeSelectedMaterial());
    for (int i = 0; i < b.ms.GetSize(); ++i) {
        const SMaterial* m = b.ms.GetDataByIndex(i);
        EXPECT_NE(m->GetParentID(), m->GetMaterialID()) << m->GetMaterialID();
    }
    EXPECT_WHOLE(b.ms);
    // The program refreshes the model; the group then takes the pieces out
    // and back in.
    b.ms.PostUpdateAll();
    SArray<DWORD> pieces;
    for (int i = 0; i < b.ms.GetSize(); ++i) {
        const SMaterial* m = b.ms.GetDataByIndex(i);
        if (!m->IsDelete() && dynamic_cast<const SNormalWall*>(m) && m->GetMaterialID() > gid)
            pieces.Add(m->GetMaterialID());
    }
    ASSERT_EQ(pieces.GetSize(), 2);
    active.RemoveAll();
    active.Add(gid);
    EXPECT_NO_THROW(active.AppendGroup(pieces, true));
    EXPECT_NO_THROW(active.AppendGroup(pieces, true));
    EXPECT_WHOLE(b.ms);
}

TEST_F(Whole, AModelJustReadIsReadyForEditing) {
    // What a reader leaves: parents known, children arrays not built.
    b.ms.PostUpdateAll();
    const liststest::Bytes stored = liststest::Store([&](CArchive& ar) { b.ms.Serialize(ar); });
    SMaterials read;
    read.Setup(&b.list);
    ASSERT_TRUE(liststest::Load(stored, [&](CArchive& ar) { read.Serialize(ar); }));
    for (int i = 0; i < read.GetSize(); ++i) read.GetDataByIndex(i)->m_Children.RemoveAll();
    SActive edit;
    edit.Setup(&read, nullptr);
    EXPECT_WHOLE(read);
    const DWORD wid = wall->GetMaterialID(), oid = window->GetMaterialID();
    edit.Add(wid);
    edit.Delete();
    EXPECT_FALSE(read[oid] && !read[oid]->IsDelete());  // the window went with its wall
    EXPECT_WHOLE(read);
    edit.Undo();
    ASSERT_TRUE(read[wid] && !read[wid]->IsDelete());
    ASSERT_TRUE(read[oid] && !read[oid]->IsDelete());
    EXPECT_EQ(read[oid]->GetParentID(), wid);
    EXPECT_WHOLE(read);
}

TEST_F(Whole, UndoingAWindowAddedToAMarkedWallKeepsTheWall) {
    // An earlier command left the wall marked (the program did not take the
    // marks over); then a window is put on it.
    wall->SetUpdate(true);
    active.RemoveAll();
    ASSERT_TRUE(b.ms.SetDefault(19, 0));
    ASSERT_TRUE(b.ms.SetListID(b.window));
    ASSERT_TRUE(b.ms.SetFloorID(b.f1));
    const DWORD added = active.AddNewOp(SRadian(), GPoint3d(3000, 50, 0));
    ASSERT_TRUE(Live(added));
    ASSERT_EQ(b.ms[added]->GetParentID(), wall->GetMaterialID());
    active.Undo();
    EXPECT_FALSE(Live(added));
    EXPECT_TRUE(Live(wall->GetMaterialID()));
    EXPECT_TRUE(Live(window->GetMaterialID()));
    EXPECT_WHOLE(b.ms);
    active.Redo();
    EXPECT_TRUE(Live(added));
    EXPECT_WHOLE(b.ms);
}

}  // namespace
