// Drags, the copy-move, cancel and release; copy, paste and mirroring;
// trims and explode of walls with their openings.
#include <cmath>

#include "material/edit/tests/edit_fixture.h"
#include "material/grid/group.h"
#include "material/opening/tests/opening_fixture.h"
#include "material/others/type1others.h"
#include "material/slab/slabpc.h"

using namespace edittest;

namespace {

using K = kivUndoData::Kind;

// ---- drags of posts ----

struct DragTest : ::testing::Test, EditBuilding {
    // Select the post's whole element at its point and drag it by (dx, dy).
    void Drag(Post* p, double dx, double dy, int flags) {
        ASSERT_TRUE(active.Select(SActive::kElementPick, view, Cursor(p->at), flags));
        ASSERT_TRUE(active.MoveTo(p->at + GPoint3d(dx, dy, 0), flags));
    }
};

TEST_F(DragTest, ReleaseRecordsOneChange) {
    Post* p = Put(0, 0);
    p->SetUpdate(false);
    active.Add(p->GetMaterialID());
    Drag(p, 100, 50, 0);
    EXPECT_EQ(p->at.x, 100.0);
    EXPECT_EQ(active.GetPreMoveData().GetSize(), 1);
    ASSERT_TRUE(active.ReleaseMove(p->at, 0));
    EXPECT_EQ(Kinds(), (std::vector<int>{K::kSelection, K::kChanged, K::kOpen}));
    EXPECT_EQ(p->at.x, 100.0);
    active.Undo();
    EXPECT_EQ(At(p->GetMaterialID())->at.x, 0.0);
}

TEST_F(DragTest, CancelPutsBackOrDeletes) {
    EXPECT_FALSE(active.Cancel());  // nothing to cancel
    Post* p = Put(0, 0);
    active.Add(p->GetMaterialID());
    Drag(p, 300, 0, 0);
    EXPECT_TRUE(active.Cancel());
    EXPECT_EQ(p->at.x, 0.0);
    EXPECT_EQ(active.GetPreMoveData().GetSize(), 0);
    EXPECT_EQ(active.GetFocusID(), p->GetMaterialID());

    const DWORD id = active.AddNew(SRadian(), GPoint3d(5, 5, 0));
    ASSERT_NE(id, kNone);
    EXPECT_TRUE(active.Cancel());
    EXPECT_TRUE(ms[id]->IsDelete());
    EXPECT_EQ(active.GetSize(), 0);
    EXPECT_FALSE(active.IsNewPending());
}

TEST_F(DragTest, MoveByMovesOnlyFreeElements) {
    Post* parent = Put(0, 0);
    Post* child = Put(10, 0);
    ASSERT_TRUE(child->SetParentID(parent->GetMaterialID()));
    active.Add(parent->GetMaterialID());
    active.Add(child->GetMaterialID());
    EXPECT_TRUE(active.MoveBy(GPoint3d(5, 0, 0)));
    EXPECT_EQ(parent->at.x, 5.0);
    EXPECT_EQ(child->at.x, 10.0);  // a post does not carry its children
}

TEST_F(DragTest, CopyMoveOfPostsWithAParent) {
    Post* parent = Put(0, 0);
    Post* child = Put(10, 0);
    ASSERT_TRUE(child->SetParentID(parent->GetMaterialID()));
    active.Add(parent->GetMaterialID());
    active.SetFocusID(SActive::kElementPick);
    Drag(parent, 0, 500, SActive::kCopyModifier);
    ASSERT_TRUE(active.ReleaseMove(parent->at, SActive::kCopyModifier));
    ASSERT_EQ(ms.GetSize(), 4);
    auto* parentCopy = dynamic_cast<Post*>(ms.GetDataByIndex(2));
    auto* childCopy = dynamic_cast<Post*>(ms.GetDataByIndex(3));
    ASSERT_TRUE(parentCopy && childCopy);
    EXPECT_EQ(parentCopy->at.y, 500.0);
    EXPECT_EQ(parent->at.y, 0.0);
    EXPECT_FALSE(parent->IsFocus());
    EXPECT_EQ(childCopy->GetParentID(), parentCopy->GetMaterialID());
    EXPECT_EQ(Ids(active.GetActiveIDs()), std::vector<DWORD>{parentCopy->GetMaterialID()});
    EXPECT_EQ(active.GetFocusID(), parentCopy->GetMaterialID());
    const std::vector<int> kinds = Kinds();
    EXPECT_EQ(std::vector<int>(kinds.end() - 3, kinds.end()), (std::vector<int>{K::kAdded, K::kChanged, K::kOpen}));
}

// ---- copy, paste and mirror ----

TEST_F(DragTest, PasteTwiceGivesNewElements) {
    Post* a = Put(0, 0);
    Post* b = Put(10, 0);
    ASSERT_TRUE(b->SetParentID(a->GetMaterialID()));
    active.Add(b->GetMaterialID());
    EXPECT_FALSE(active.CanPaste());
    active.Copy();
    ASSERT_TRUE(active.CanPaste());
    ASSERT_EQ(active.GetCopyBuffer().GetSize(), 2);  // the parent comes along
    ASSERT_TRUE(active.Paste(kNone));
    ASSERT_EQ(active.GetSize(), 1);  // only the focused one is active
    const DWORD first = active.GetActiveIDs()[0];
    ASSERT_TRUE(active.Paste(kNone));
    const DWORD second = active.GetActiveIDs()[0];
    EXPECT_NE(first, second);
    EXPECT_EQ(ms.GetSize(), 6);
    EXPECT_NE(ms[first]->GetParentID(), a->GetMaterialID());
    EXPECT_NE(ms[first]->GetParentID(), ms[second]->GetParentID());
    EXPECT_EQ(active.GetCopyBuffer().GetSize(), 2);
    EXPECT_EQ(active.GetCopyBuffer()[0]->GetMaterialID(), b->GetMaterialID());
}

TEST_F(DragTest, ARefusedFloorRollsThePasteBack) {
    Post* a = Put(0, 0);
    Post* b = Put(10, 0);
    b->refuseFloor = fSL;
    active.Add(a->GetMaterialID());
    active.Add(b->GetMaterialID());
    active.Copy();
    const int before = ms.GetSize();
    const size_t records = Kinds().size();
    EXPECT_FALSE(active.Paste(fSL));
    EXPECT_EQ(ms.GetSize(), before);
    EXPECT_EQ(active.GetSize(), 0);
    EXPECT_EQ(Kinds().size(), records);
}

TEST_F(DragTest, MirrorBufferSkipsUnderlaysAndGroupMembers) {
    auto* group = Add<SGroup>(f1);
    Post* member = Put(0, 0);
    ASSERT_TRUE(member->SetParentID(group->GetMaterialID()));
    Post* sheet = Put(5, 0);
    sheet->code = 27;
    Post* solid = Put(100, 0);
    solid->hasBody = true;
    Post* plain = Put(200, 0);  // builds no body
    SPArray<SMaterial> source, target;
    for (SMaterial* m : {static_cast<SMaterial*>(member), static_cast<SMaterial*>(sheet),
                         static_cast<SMaterial*>(solid), static_cast<SMaterial*>(plain)})
        source.Add(m);
    EXPECT_TRUE(active.SetMirrorData(target, GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0), GVector3d(1, 0, 0), source));
    ASSERT_EQ(target.GetSize(), 1);
    EXPECT_EQ(target[0]->GetMaterialID(), solid->GetMaterialID());
    delete target[0];
}

TEST_F(DragTest, PasteMirrorPutsTheFocusFirst) {
    Post* a = Put(0, 0);
    Post* b = Put(100, 0);
    for (Post* p : {a, b}) p->hasBody = true;
    active.Add(a->GetMaterialID());
    active.Add(b->GetMaterialID());
    active.Copy();
    ASSERT_TRUE(active.PreMirror(0, GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0), GVector3d(1, 0, 0)));
    ASSERT_EQ(active.GetMirrorBuffer().GetSize(), 2);
    EXPECT_EQ(active.PreMirror(GPoint3d(), GPoint3d(), GVector3d()).size(), 2u);
    GPoint3d focus;
    ASSERT_TRUE(active.MirrorGetFocusPoint(focus));
    EXPECT_EQ(focus.x, 100.0);
    ASSERT_TRUE(active.MoveMirror(GPoint3d(0, 10, 0)));
    ASSERT_TRUE(active.PasteMirror(kNone));
    EXPECT_EQ(active.GetFocusID(), active.GetActiveIDs()[0]);
    EXPECT_EQ(At(active.GetFocusID())->at.x, 100.0);
    EXPECT_EQ(At(active.GetFocusID())->at.y, 10.0);
    active.ClearMirror();
    EXPECT_EQ(active.GetMirrorBuffer().GetSize(), 0);
    EXPECT_FALSE(active.CanPaste());
}

// ---- walls and openings ----

struct WallEdit : ::testing::Test {
    openingtest::OpeningBuilding b;
    SActive active;
    SView view;
    SNormalWall* wall = nullptr;
    SOpening* o1 = nullptr;
    SOpening* o2 = nullptr;

    void SetUp() override {
        wall = b.Straight(b.wall);
        o1 = b.Place(b.window, 1000, 50);
        o2 = b.Place(b.window, 3000, 50);
        b.ms.PostUpdateAll();
        for (int i = 0; i < b.ms.GetSize(); ++i) {
            b.ms.GetDataByIndex(i)->MakeObject();
            b.ms.GetDataByIndex(i)->SetUpdate(false);
        }
        active.Setup(&b.ms, nullptr);
    }
    GPoint3d Fix(const SMaterial* m) const { return m->GetPoint(m->GetFixPointID()); }
    CPoint Cursor(const GPoint3d& p) const {
        const GPoint2d d = view.GetPoint2d(p);
        return CPoint(static_cast<LONG>(std::lround(d.x)), static_cast<LONG>(std::lround(d.y)));
    }
    // Copy-moves the active elements by dy; the new elements in model order.
    std::vector<SMaterial*> CopyMove(SMaterial* focus, double dy) {
        active.SetFocus(focus->GetMaterialID());
        const GPoint3d at = Fix(focus);
        EXPECT_TRUE(active.Select(SActive::kElementPick, view, Cursor(at), SActive::kCopyModifier));
        active.MoveTo(at + GPoint3d(0, dy, 0), SActive::kCopyModifier);
        EXPECT_TRUE(active.ReleaseMove(at + GPoint3d(0, dy, 0), SActive::kCopyModifier));
        std::vector<SMaterial*> made;
        for (int i = 3; i < b.ms.GetSize(); ++i) made.push_back(b.ms.GetDataByIndex(i));
        return made;
    }
};

TEST_F(WallEdit, CopyMoveOfAWallWithItsOpenings) {
    // The same result however the tasks run.
    std::vector<std::vector<double>> runs;
    for (int run = 0; run < 50; ++run) {
        openingtest::OpeningBuilding fresh;
        SNormalWall* w = fresh.Straight(fresh.wall);
        SOpening* a = fresh.Place(fresh.window, 1000, 50);
        SOpening* c = fresh.Place(fresh.window, 3000, 50);
        fresh.ms.PostUpdateAll();
        SActive edit;
        edit.Setup(&fresh.ms, nullptr);
        edit.Add(w->GetMaterialID());
        const GPoint3d at = w->GetPoint(w->GetFixPointID());
        ASSERT_TRUE(edit.Select(SActive::kElementPick, view, Cursor(at), SActive::kCopyModifier));
        edit.MoveTo(at + GPoint3d(0, 2000, 0), SActive::kCopyModifier);
        ASSERT_TRUE(edit.ReleaseMove(at, SActive::kCopyModifier));
        ASSERT_EQ(fresh.ms.GetSize(), 6);
        const SMaterial* wallCopy = fresh.ms.GetDataByIndex(3);
        EXPECT_TRUE(dynamic_cast<const SNormalWall*>(wallCopy));
        std::vector<double> result;
        for (int i = 3; i < 6; ++i) {
            const SMaterial* m = fresh.ms.GetDataByIndex(i);
            result.push_back(m->GetMaterialID());
            result.push_back(m->GetParentID());
            result.push_back(m->GetPoint(m->GetFixPointID()).y);
        }
        EXPECT_EQ(fresh.ms.GetDataByIndex(4)->GetParentID(), wallCopy->GetMaterialID());
        EXPECT_EQ(fresh.ms.GetDataByIndex(5)->GetParentID(), wallCopy->GetMaterialID());
        EXPECT_EQ(wallCopy->GetChildArray().GetSize(), 2);
        // The dragged wall and its openings are back and no longer focused.
        EXPECT_NEAR(w->GetPoint(w->GetFixPointID()).y, at.y, 1e-9);
        EXPECT_FALSE(w->IsFocus());
        EXPECT_EQ(a->GetParentID(), w->GetMaterialID());
        EXPECT_EQ(c->GetParentID(), w->GetMaterialID());
        EXPECT_EQ(Ids(edit.GetActiveIDs()), std::vector<DWORD>{wallCopy->GetMaterialID()});
        runs.push_back(result);
        if (run > 0) ASSERT_EQ(runs[static_cast<size_t>(run)], runs[0]);
    }
}

TEST_F(WallEdit, CopyMoveOfAnOpeningAloneKeepsTheHost) {
    active.Add(o1->GetMaterialID());
    const std::vector<SMaterial*> made = CopyMove(o1, 0.0);
    // The host was taken before the drag to be put back, not copied.
    ASSERT_EQ(made.size(), 1u);
    const SMaterial* copy = made[0];
    ASSERT_TRUE(dynamic_cast<const SOpening*>(copy));
    EXPECT_EQ(copy->GetParentID(), wall->GetMaterialID());
    // The wall lists its new opening (the children arrays follow the parents).
    int listed = 0;
    for (INT_PTR i = 0; i < wall->GetChildArray().GetSize(); ++i) listed += wall->GetChildArray()[i] == copy;
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(o1->GetParentID(), wall->GetMaterialID());
    EXPECT_FALSE(o1->IsFocus());
    EXPECT_EQ(active.GetFocusID(), copy->GetMaterialID());
}

TEST_F(WallEdit, TrimDeletesTheFallingOpeningAndKeepsTheOther) {
    // A cut at 2000 before the picked place: the wall ends there.
    SMaterial::SIntersectInfo cut;
    cut.index = 0;
    cut.distance = 2000.0;
    wall->m_Intersections = {cut};
    wall->m_dWallThickness = 200;  // as the intersection search leaves it
    wall->UpdateIntersectPoints(GPoint3d(2500, 0, 0));
    const GPoint3d p1 = Fix(o1);
    ASSERT_TRUE(active.TrimMaterial(wall->GetMaterialID(), GPoint3d(2000, 0, 0)));
    EXPECT_TRUE(o2->IsDelete());
    EXPECT_FALSE(o1->IsDelete());
    EXPECT_NEAR(Fix(o1).x, p1.x, 1e-6);
    EXPECT_NEAR(Fix(o1).y, p1.y, 1e-6);
    const SUndoData& u = active.GetUndoData();
    EXPECT_EQ(u.GetRecord(u.GetIndex() - 1)->m_nKind, K::kGroupEnd);
    // One undo takes the whole trim back.
    const DWORD o2ID = o2->GetMaterialID();  // the undo makes the element again
    active.Undo();
    EXPECT_FALSE(b.ms[o2ID]->IsDelete());
}

TEST_F(WallEdit, TrimMiddleOfAnElementThatIsNoWall) {
    const int before = b.ms.GetSize();
    const std::vector<int> kinds = {active.GetUndoData().GetSize()};
    EXPECT_TRUE(active.TrimMiddleMaterial(o1->GetMaterialID(), kNone));
    EXPECT_EQ(b.ms.GetSize(), before);
    EXPECT_EQ(active.GetUndoData().GetSize(), kinds[0]);
    EXPECT_FALSE(active.TrimMiddleMaterial(0x7ffffff0u, kNone));
}

TEST_F(WallEdit, ExplodeWithoutPiecesRecordsNothing) {
    active.Add(o1->GetMaterialID());
    const int records = active.GetUndoData().GetSize();
    EXPECT_FALSE(active.DoExplodeSelectedMaterial());
    EXPECT_EQ(active.GetUndoData().GetSize(), records);
}

TEST_F(WallEdit, ExplodeRehostsTheOpenings) {
    SNormalWall* bent = b.Put(b.f1, b.wall, {{0, 5000, 3000, 0}, {4000, 5000, 3000, 0}, {4000, 9000, 3000, 0}});
    SOpening* onFirst = b.Place(b.window, 2000, 5050);
    SOpening* onSecond = b.Place(b.window, 4050, 7000);
    b.ms.PostUpdateAll();
    for (SMaterial* m : {static_cast<SMaterial*>(bent), static_cast<SMaterial*>(onFirst),
                         static_cast<SMaterial*>(onSecond)})
        m->MakeObject();
    ASSERT_EQ(onFirst->GetParentID(), bent->GetMaterialID());
    ASSERT_EQ(onSecond->GetParentID(), bent->GetMaterialID());
    active.Add(bent->GetMaterialID());
    ASSERT_TRUE(active.DoExplodeSelectedMaterial());
    EXPECT_TRUE(bent->IsDelete());
    std::vector<const SMaterial*> walls, openings;
    for (int i = 0; i < b.ms.GetSize(); ++i) {
        const SMaterial* m = b.ms.GetDataByIndex(i);
        if (m->IsDelete() || m->GetMaterialID() <= onSecond->GetMaterialID()) continue;
        if (dynamic_cast<const SNormalWall*>(m)) walls.push_back(m);
        if (dynamic_cast<const SOpening*>(m)) openings.push_back(m);
    }
    ASSERT_EQ(walls.size(), 2u);
    ASSERT_EQ(openings.size(), 2u);
    EXPECT_EQ(openings[0]->GetParentID(), walls[0]->GetMaterialID());
    EXPECT_EQ(openings[1]->GetParentID(), walls[1]->GetMaterialID());
}

TEST_F(WallEdit, TrimMiddleCutsTheWallOutBetweenItsIntersections) {
    SOpening* middle = b.Place(b.window, 2000, 50);
    middle->MakeObject();
    SMaterial::SIntersectInfo a, c;
    a.index = c.index = 0;
    a.distance = 1500.0;
    c.distance = 2500.0;
    a.point = GPoint3d(1500, 0, 0);
    c.point = GPoint3d(2500, 0, 0);
    wall->m_Intersections = {a, c};
    wall->m_dWallThickness = 200;
    wall->UpdateIntersectPoints(GPoint3d(2000, 0, 0));
    ASSERT_TRUE(wall->IsMiddleSectionTrim());
    active.Add(wall->GetMaterialID());
    const int before = b.ms.GetSize();
    ASSERT_TRUE(active.TrimMiddleMaterial(wall->GetMaterialID(), kNone));
    EXPECT_TRUE(wall->IsDelete());
    std::vector<const SMaterial*> walls, openings;
    for (int i = before; i < b.ms.GetSize(); ++i) {
        const SMaterial* m = b.ms.GetDataByIndex(i);
        if (dynamic_cast<const SNormalWall*>(m)) walls.push_back(m);
        if (dynamic_cast<const SOpening*>(m)) openings.push_back(m);
    }
    ASSERT_EQ(walls.size(), 2u);
    ASSERT_EQ(openings.size(), 2u);  // the one in the middle is gone
    EXPECT_EQ(openings[0]->GetParentID(), walls[0]->GetMaterialID());
    EXPECT_EQ(openings[1]->GetParentID(), walls[1]->GetMaterialID());
    EXPECT_NEAR(walls[0]->GetPoint(2).x, 1500.0, 1e-6);
    const DWORD wallID = wall->GetMaterialID();  // the undo makes the element again
    active.Undo();
    EXPECT_FALSE(b.ms[wallID]->IsDelete());
}

// ---- another schedule row for the selection ----

// The row of the focus element's family given to the selection: true, and
// one step that undo takes back, only when an element's row changed; an
// element that accepts a row and keeps its own (a precast slab, whose row
// is fixed, or one given the row it has) changes nothing.
TEST(ActiveRows, ARowIsGivenOnlyWhereItChangesSomething) {
    struct Case {
        const char* what;
        int kind;  // 0 precast slab, 1 others plate, 2 wall
        bool sameRow;
        bool changes;
    } cases[] = {
        {"a precast slab, another slab row", 0, false, false},
        {"an others plate, its own row", 1, true, false},
        {"an others plate, another plate row", 1, false, true},
        {"a wall, its own row", 2, true, false},
        {"a wall, another wall row", 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openingtest::OpeningBuilding b;
        const DWORD s150 = b.list.m_Slab.Add(u"S15", 0), s200 = b.list.m_Slab.Add(u"S20", 0);
        b.list.m_Others.SetDefaultSettings();
        const DWORD p200 = b.list.m_Others.Add(u"P200", 0), p150 = b.list.m_Others.Add(u"P150", 0);
        b.list.ReleaseUpdate();
        SMaterial* m = nullptr;
        DWORD other = kNone;
        switch (c.kind) {
            case 0:
                m = b.Add<SSlabPC>(b.f1, s150);
                other = s200;
                break;
            case 1:
                m = b.Add<SType1Others>(b.f1, p200);
                other = c.sameRow ? p200 : p150;
                break;
            default:
                m = b.Straight(b.wall);
                other = c.sameRow ? b.wall : b.wall150;
                break;
        }
        ASSERT_TRUE(m->GetListIDs().Find(other) != static_cast<int>(kNone));
        const DWORD was = m->GetListID();
        SActive active;
        active.Setup(&b.ms, nullptr);
        active.Add(m->GetMaterialID());
        const unsigned steps = active.GetUndoData().GetStepCount();
        EXPECT_EQ(active.SetListID(other), c.changes);
        EXPECT_EQ(m->GetListID(), c.changes ? other : was);
        EXPECT_EQ(active.GetUndoData().GetStepCount() != steps, c.changes);
        if (!c.changes) continue;
        active.Undo();
        EXPECT_EQ(b.ms[m->GetMaterialID()]->GetListID(), was);
    }
}

}  // namespace
