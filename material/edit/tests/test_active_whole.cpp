// Editing commands keep the model whole: after grouping and its undo, a
// mirror paste onto another floor, a refused trim, a paste onto another
// floor and its deletion, an explode of a grouped wall, a model just read
// and a window added to a wall still marked by an earlier step, every
// opening has its wall, no ID is held twice, the floor map and the children
// arrays agree with the elements (SMaterials::FindBreaches).
#include <cmath>

#include <gtest/gtest.h>

#include "material/edit/active.h"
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

TEST_F(Whole, MirrorPasteOfAGroupOntoAnotherFloorLeavesNoWindowWithoutItsWall) {
    const DWORD gid = GroupTheWall();
    active.RemoveAll();
    active.Add(gid);
    ASSERT_TRUE(active.Copy());
    ASSERT_TRUE(active.PreMirror(0, GPoint3d(0, -1000, 0), GPoint3d(4000, -1000, 0), GVector3d(0, 1, 0)));
    const int records = active.GetUndoData().GetSize();
    const bool pasted = active.PasteMirror(f2);
    EXPECT_WHOLE(b.ms);
    // Whatever came over stands on the new floor with its host there, and
    // the step can be undone.
    for (int i = 0; i < b.ms.GetSize(); ++i) {
        const SMaterial* m = b.ms.GetDataByIndex(i);
        if (m->IsDelete() || m->GetFloorID() != f2 || m->GetParentID() == kNone) continue;
        ASSERT_TRUE(b.ms[m->GetParentID()]);
        EXPECT_EQ(b.ms[m->GetParentID()]->GetFloorID(), f2) << m->GetMaterialID();
    }
    if (pasted) EXPECT_GT(active.GetUndoData().GetSize(), records);
    // The first floor removed: nothing left behind without its wall.
    ASSERT_TRUE(b.list.m_Floor.Delete(b.f1));
    b.list.RemoveList();
    EXPECT_WHOLE(b.ms);
}

TEST_F(Whole, MirrorPasteOfAGroupOnItsOwnFloorIsOneStepThatUndoTakesBack) {
    // The mirror leaves the group and its members out; the windows of the
    // member wall come over without having been selected themselves.
    const DWORD gid = GroupTheWall();
    active.RemoveAll();
    active.Add(gid);
    ASSERT_TRUE(active.Copy());
    ASSERT_TRUE(active.PreMirror(0, GPoint3d(2000, -1000, 0), GPoint3d(2000, 1000, 0), GVector3d(1, 0, 0)));
    const int before = b.ms.GetSize();
    ASSERT_TRUE(active.PasteMirror(kNone));
    ASSERT_GT(b.ms.GetSize(), before);
    EXPECT_WHOLE(b.ms);
    EXPECT_GT(active.GetSize(), 0);
    active.Undo();
    for (int i = before; i < b.ms.GetSize(); ++i) EXPECT_TRUE(b.ms.GetDataByIndex(i)->IsDelete()) << i;
    EXPECT_TRUE(Live(gid));
    EXPECT_WHOLE(b.ms);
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
