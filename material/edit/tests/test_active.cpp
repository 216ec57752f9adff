// The editing state: the active set, the focus, counts, stack and update
// lists, adding elements and groups, hit tests, handle colours and property
// edits, with the undo records each operation leaves.
#include "material/edit/tests/edit_fixture.h"
#include <memory>

#include "material/grid/group.h"
#include "material/slab/normalslab.h"

using namespace edittest;

namespace {

using K = kivUndoData::Kind;

struct ActiveTest : ::testing::Test, EditBuilding {};

TEST_F(ActiveTest, InitialState) {
    SActive fresh;
    EXPECT_EQ(fresh.GetSize(), 0);
    EXPECT_EQ(fresh.GetFocusID(), kNone);
    EXPECT_EQ(fresh.GetFocusPickID(), kNone);
    EXPECT_EQ(fresh.GetAnchorID(), kNone);
    EXPECT_EQ(fresh.GetFocusMaterial(), nullptr);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(fresh.GetMaterialCount(c), 0);
    EXPECT_TRUE(fresh.IsSelectEnabled());
    EXPECT_FALSE(fresh.CanUndo());
    EXPECT_FALSE(fresh.CanRedo());
    EXPECT_EQ(fresh.GetUndoData().GetSize(), 1);
    EXPECT_EQ(fresh.GetUndoData().GetIndex(), 0);
}

TEST_F(ActiveTest, AddListsDuplicatesAndTheArrayFormToggles) {
    Post* a = Put(0, 0);
    a->index = 2;
    Post* b = Put(100, 0);
    active.Add(a->GetMaterialID());
    active.Add(a->GetMaterialID());
    EXPECT_EQ(active.GetSize(), 2);
    EXPECT_EQ(active.GetMaterialCount(2), 2);
    EXPECT_TRUE(a->IsFocus());

    active.RemoveAll();
    EXPECT_FALSE(a->IsFocus());
    EXPECT_EQ(active.GetMaterialCount(2), 0);
    active.Add(a->GetMaterialID());
    SArray<DWORD> both;
    both.Add(a->GetMaterialID());
    both.Add(b->GetMaterialID());
    active.Add(both);  // a leaves, b joins
    EXPECT_EQ(Ids(active.GetActiveIDs()), std::vector<DWORD>{b->GetMaterialID()});
    EXPECT_FALSE(a->IsFocus());
    EXPECT_TRUE(b->IsFocus());
    EXPECT_EQ(active.GetFocusID(), b->GetMaterialID());
    EXPECT_EQ(active.GetMaterialCount(2), 0);
}

TEST_F(ActiveTest, FocusRules) {
    Post* a = Put(0, 0);
    Post* b = Put(100, 0);
    active.Add(a->GetMaterialID());
    active.SetFocusID(0);  // the point handle
    EXPECT_EQ(active.GetFocusPickID(), 0u);
    active.Add(b->GetMaterialID());
    EXPECT_EQ(active.GetFocusPickID(), SActive::kElementPick);
    EXPECT_EQ(active.GetFocusID(), b->GetMaterialID());
    EXPECT_EQ(active.GetAnchorID(), 0u);
    active.SetFocusID(0);  // two active: the whole element
    EXPECT_EQ(active.GetFocusPickID(), SActive::kElementPick);

    active.SetFocus(kNone);
    EXPECT_EQ(active.GetFocusPickID(), SActive::kElementPick);
    EXPECT_EQ(active.GetAnchorID(), 0u);
    active.SetFocusID(0);
    EXPECT_EQ(active.GetFocusPickID(), kNone);
    EXPECT_EQ(active.GetAnchorID(), kNone);

    // Removing the focus element moves the focus to the first active one.
    active.SetFocus(b->GetMaterialID());
    active.RemoveFocus();
    EXPECT_EQ(active.GetFocusID(), a->GetMaterialID());
    EXPECT_FALSE(b->IsFocus());
}

TEST_F(ActiveTest, MaterialCounts) {
    for (int c : {-1, 5}) {
        active.IncreaseMaterial(c);
        EXPECT_EQ(active.GetMaterialCount(c), 0);
    }
    active.DecreaseMaterial(1);
    EXPECT_EQ(active.GetMaterialCount(1), 0);
    active.IncreaseMaterial(1);
    active.IncreaseMaterial(1);
    active.DecreaseMaterial(1);
    EXPECT_EQ(active.GetMaterialCount(1), 1);
    active.ResetMaterialCounts();
    EXPECT_EQ(active.GetMaterialCount(1), 0);
}

TEST_F(ActiveTest, StackAndUpdateLists) {
    Post* top = Put(0, 0);
    Post* mid = Put(1, 0);
    Post* leaf = Put(2, 0);
    Post* other = Put(3, 0);
    ASSERT_TRUE(mid->SetParentID(top->GetMaterialID()));
    ASSERT_TRUE(leaf->SetParentID(mid->GetMaterialID()));
    for (SMaterial* m : {static_cast<SMaterial*>(top), static_cast<SMaterial*>(mid), static_cast<SMaterial*>(leaf),
                         static_cast<SMaterial*>(other)})
        m->SetUpdate(false);
    active.Add(other->GetMaterialID());
    active.Add(mid->GetMaterialID());
    // Active IDs, then per active element its descendants and ancestors.
    EXPECT_EQ(Ids(active.GetStackIDs()), (std::vector<DWORD>{other->GetMaterialID(), mid->GetMaterialID(),
                                                             leaf->GetMaterialID(), top->GetMaterialID()}));
    // Model order; a focused descendant is listed once.
    active.Add(leaf->GetMaterialID());
    EXPECT_EQ(Ids(active.GetUpdateIDs()),
              (std::vector<DWORD>{mid->GetMaterialID(), leaf->GetMaterialID(), other->GetMaterialID()}));
    EXPECT_EQ(Ids(active.GetIDs(Post::kCode)).size(), 3u);
    EXPECT_TRUE(active.GetIDs(4).GetSize() == 0);
    EXPECT_EQ(Ids(active.GetIDs(SMaterials::kAnyKind)).size(), 3u);
    // An element added twice is stacked once.
    active.Add(other->GetMaterialID());
    EXPECT_EQ(Ids(active.GetStackIDs()), (std::vector<DWORD>{other->GetMaterialID(), mid->GetMaterialID(),
                                                             leaf->GetMaterialID(), top->GetMaterialID()}));
}

TEST_F(ActiveTest, DeleteOfAnEmptySetRecordsNothing) {
    Put(0, 0);
    const std::vector<int> before = Kinds();
    active.Delete();
    EXPECT_EQ(Kinds(), before);
    EXPECT_FALSE(ms.GetDataByIndex(0)->IsDelete());
}

TEST_F(ActiveTest, DeleteRecordsAndMarksTheActiveElements) {
    Post* a = Put(0, 0);
    active.Add(a->GetMaterialID());
    active.Delete();
    EXPECT_TRUE(a->IsDelete());
    EXPECT_EQ(active.GetSize(), 0);
    EXPECT_EQ(active.GetFocusID(), kNone);
    EXPECT_EQ(Kinds(), (std::vector<int>{K::kSelection, K::kDeleted, K::kOpen}));
}

// ---- adding ----

TEST_F(ActiveTest, AddNewKeepsTheActiveSetAndAddNewOpReplacesIt) {
    Post* a = Put(0, 0);
    active.Add(a->GetMaterialID());
    const DWORD id = active.AddNew(SRadian(), GPoint3d(500, 0, 0));
    ASSERT_NE(id, kNone);
    EXPECT_EQ(active.GetSize(), 2);
    EXPECT_TRUE(active.IsNewPending());
    EXPECT_EQ(active.GetFocusID(), id);
    EXPECT_EQ(Kinds(), (std::vector<int>{K::kSelection}));  // the release records it
    ASSERT_TRUE(active.ReleaseMove(GPoint3d(), 0));
    EXPECT_FALSE(active.IsNewPending());
    EXPECT_EQ(Kinds(), (std::vector<int>{K::kAdded, K::kChanged, K::kOpen}));

    const DWORD op = active.AddNewOp(SRadian(), GPoint3d(900, 0, 0));
    ASSERT_NE(op, kNone);
    EXPECT_EQ(Ids(active.GetActiveIDs()), std::vector<DWORD>{op});
    EXPECT_EQ(Kinds(), (std::vector<int>{K::kAdded, K::kChanged, K::kAdded, K::kChanged, K::kOpen}));
    EXPECT_EQ(At(op)->at.x, 900.0);
}

TEST_F(ActiveTest, ShortPointListsAreSkipped) {
    const int before = ms.GetSize();
    std::vector<std::vector<GPoint3d>> lists = {{GPoint3d(0, 0, 0), GPoint3d(1, 0, 0), GPoint3d(1, 1, 0)}};
    EXPECT_EQ(active.AddNews(lists).GetSize(), 0);  // three points: skipped
    EXPECT_EQ(ms.GetSize(), before);
    EXPECT_EQ(Kinds(), (std::vector<int>{K::kOpen}));
}

TEST_F(ActiveTest, BatchesEnterEveryElementAndRecordOnce) {
    SArray<SRadian> angles;
    GPoints3d points;
    for (int i = 0; i < 3; ++i) {
        angles.Add(SRadian());
        points.Add(GPoint3d(100.0 * i, 0, 0));
    }
    const SArray<DWORD> ids = active.AddNewsMt(angles, points);
    ASSERT_EQ(ids.GetSize(), 3);
    EXPECT_EQ(active.GetFocusID(), ids[0]);
    EXPECT_EQ(active.GetFocusPickID(), SActive::kElementPick);
    EXPECT_EQ(Kinds(), (std::vector<int>{K::kAdded, K::kChanged, K::kOpen}));

    SLines3d lines;
    lines.Add(SLine3d(GPoint3d(0, 0, 0), GPoint3d(10, 0, 0)));
    lines.Add(SLine3d(GPoint3d(0, 5, 0), GPoint3d(10, 5, 0)));
    EXPECT_EQ(active.AddNews(lines).GetSize(), 2);

    std::vector<std::vector<GPoint3d>> lists = {
        {GPoint3d(0, 0, 0), GPoint3d(0, 10, 0), GPoint3d(5, 10, 0), GPoint3d(5, 0, 0)},
        {GPoint3d(0, 0, 0), GPoint3d(0, 10, 0), GPoint3d(5, 10, 0)}};
    EXPECT_EQ(active.AddNews(lists).GetSize(), 1);

    SMaterial* made[2] = {new Post, new Post};
    const SArray<DWORD> ready = active.AddNews(made, 2);
    ASSERT_EQ(ready.GetSize(), 2);
    EXPECT_EQ(ms[ready[1]], made[1]);
}

TEST_F(ActiveTest, AddNewSlabPlacesTheSlopePointsAtTheCentroid) {
    list.m_Slab.Add(u"S15", 0);
    ASSERT_TRUE(ms.SetDefault(11, 0));
    GFrame2d square;
    for (auto p : {GPoint2d(0, 0), GPoint2d(4000, 0), GPoint2d(4000, 2000), GPoint2d(0, 2000)}) square.Add(p);
    square.SetLoop(true);
    const SArray<DWORD> ids = active.AddNewSlab({square}, SRadian(90.0));
    ASSERT_EQ(ids.GetSize(), 1);
    const auto* slab = dynamic_cast<const SNormalSlab*>(ms[ids[0]]);
    ASSERT_NE(slab, nullptr);
    EXPECT_EQ(slab->GetFrame().GetSize(), 4);
    EXPECT_EQ(active.GetMaterialCount(1), 1);
    EXPECT_EQ(Kinds(), (std::vector<int>{K::kAdded, K::kOpen}));
}

TEST_F(ActiveTest, CanFillMaterialTable) {
    struct Case {
        int code, type;
        int slabs, others;
        bool expected;
    } cases[] = {
        {9, 0, 0, 0, true},   {11, 0, 0, 0, false}, {11, 0, 1, 0, true},  {11, 1, 1, 0, false},
        {18, 0, 0, 0, false}, {18, 0, 0, 1, true},  {23, 0, 0, 0, true},  {Post::kCode, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ms.SetDefault(c.code, c.type)) << c.code;
        active.ResetMaterialCounts();
        for (int i = 0; i < c.slabs; ++i) active.IncreaseMaterial(1);
        for (int i = 0; i < c.others; ++i) active.IncreaseMaterial(2);
        EXPECT_EQ(active.CanFillMaterial(), c.expected) << c.code << "/" << c.type;
    }
}

TEST_F(ActiveTest, GroupsTakeAndReleaseMembers) {
    auto* group = new SGroup;
    group->m_dwFloorID = f1;
    Post* a = Put(0, 0);
    Post* b = Put(10, 0);
    auto* member = new Post;
    member->m_dwFloorID = f1;
    SMaterial* members[] = {member};
    const DWORD gid = active.InsertGroup(group, members, 1);
    ASSERT_NE(gid, kNone);
    EXPECT_EQ(member->GetParentID(), gid);
    EXPECT_EQ(active.GetFocusID(), gid);

    SArray<DWORD> ids;
    ids.Add(a->GetMaterialID());
    ids.Add(member->GetMaterialID());
    active.AppendGroup(ids, true);  // a joins, the member leaves
    EXPECT_EQ(a->GetParentID(), gid);
    EXPECT_EQ(member->GetParentID(), kNone);
    active.AddGroup(b->GetMaterialID());
    EXPECT_EQ(b->GetParentID(), gid);
    active.RemoveGroup(b->GetMaterialID());
    EXPECT_EQ(b->GetParentID(), kNone);
    // A locked group takes nothing.
    group->m_dwFlag |= SGroup::kLockBit;
    active.AddGroup(b->GetMaterialID());
    EXPECT_EQ(b->GetParentID(), kNone);
}

TEST_F(ActiveTest, ReplaceMaterialsIsOneGroup) {
    Post* a = Put(0, 0);
    Post* rail = Put(10, 0);
    rail->index = 3;  // a handrail wall stays active until the deletion
    active.Add(a->GetMaterialID());
    active.Add(rail->GetMaterialID());
    SArray<DWORD> gone;
    gone.Add(rail->GetMaterialID());
    gone.Add(a->GetMaterialID());
    SMaterial* news[] = {new Post};
    const SArray<DWORD> ids = active.ReplaceMaterials(news, 1, gone);
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_TRUE(rail->IsDelete());
    EXPECT_FALSE(a->IsDelete());
    const std::vector<int> kinds = Kinds();
    ASSERT_GE(kinds.size(), 5u);
    EXPECT_EQ(std::vector<int>(kinds.end() - 5, kinds.end()),
              (std::vector<int>{K::kGroupBegin, K::kDeleted, K::kAdded, K::kGroupEnd, K::kSelection}));
    const DWORD railID = rail->GetMaterialID();  // the undo makes the element again
    active.Undo();
    EXPECT_FALSE(ms[railID]->IsDelete());
}

TEST_F(ActiveTest, CopyMaterialClonesButNotUnderlays) {
    Post* a = Put(5, 6);
    Post* sheet = Put(0, 0);
    sheet->code = 27;
    active.Add(a->GetMaterialID());
    active.Add(sheet->GetMaterialID());
    std::unique_ptr<SMaterial> copy(active.CopyMaterial(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), a);
    EXPECT_EQ(dynamic_cast<Post*>(copy.get())->at.x, 5.0);
    EXPECT_EQ(active.CopyMaterial(1), nullptr);
    EXPECT_EQ(active.CopyMaterial(2), nullptr);
}

// ---- hit tests and handle colours ----

TEST_F(ActiveTest, APointBeatsATextWhateverTheOrder) {
    Post* texted = Put(0, 0);
    // The second post's point lies under the first one's text box.
    const GPoint2d textAt = Device(texted->at) + GPoint2d(40, 0);
    Post* pointed = Put(0, 0);
    pointed->at = view.GetPoint3d(textAt);
    active.Add(texted->GetMaterialID());
    active.Add(pointed->GetMaterialID());
    active.SetFocus(texted->GetMaterialID());
    DWORD hitID = 0;
    EXPECT_EQ(active.IsHit(view, textAt, kNone, true, &hitID), 0u);
    EXPECT_EQ(hitID, pointed->GetMaterialID());
    EXPECT_EQ(active.GetFocusID(), pointed->GetMaterialID());

    // Nothing under the cursor: none, and the focus stays.
    EXPECT_EQ(active.IsHit(view, textAt + GPoint2d(500, 500), kNone, true, &hitID), kNone);
    EXPECT_EQ(hitID, kNone);
    EXPECT_EQ(active.GetFocusID(), pointed->GetMaterialID());
}

TEST_F(ActiveTest, HandleColoursShowNearMisses) {
    Post* solid = Put(0, 0);
    solid->hasBody = true;
    solid->body.m_points.Add(GPoint3d(1000, 1000, 0));
    const COLORREF text = SView::GetTextColor();
    EXPECT_EQ(active.HandleColor(GPoint3d(1000.05, 1000, 0), f1), 0x020000FFu);
    EXPECT_EQ(active.HandleColor(GPoint3d(1000.5, 1000, 0), f1), 0x0280FFFFu);
    EXPECT_EQ(active.HandleColor(GPoint3d(1000, 1000, 0), f1), text);
    EXPECT_EQ(active.HandleColor(GPoint3d(1002, 1000, 0), f1), text);
    EXPECT_EQ(active.HandleColor(GPoint3d(1000.05, 1000, 0), fSL), text);  // other floor
}

// ---- property edits ----

TEST_F(ActiveTest, SingleElementEdits) {
    Post* a = Put(0, 0);
    active.Add(a->GetMaterialID());
    const size_t before = Kinds().size();
    EXPECT_FALSE(active.SetRadius(0, 0.00005));
    EXPECT_EQ(a->radiusCalls, 0);
    EXPECT_TRUE(active.SetRadius(0, 50));
    EXPECT_EQ(a->radiusCalls, 1);
    EXPECT_EQ(Kinds().size(), before + 2);  // the selection closed, the change recorded
    EXPECT_EQ(Kinds()[before], K::kChanged);
    EXPECT_EQ(active.GetSlopeType(), 3);
    Post* b = Put(10, 0);
    active.Add(b->GetMaterialID());
    EXPECT_FALSE(active.SetRadius(0, 50));  // two active
    EXPECT_EQ(active.GetRadius(0), 0.0);
}

TEST_F(ActiveTest, HeightsAndAnglesRecordOneChange) {
    Post* a = Put(0, 0);
    Post* child = Put(10, 0);
    ASSERT_TRUE(child->SetParentID(a->GetMaterialID()));
    active.Add(a->GetMaterialID());
    active.Add(child->GetMaterialID());
    EXPECT_TRUE(active.SetTopHeight(250.0));
    EXPECT_EQ(a->at.z, 250.0);
    EXPECT_EQ(child->at.z, 250.0);
    EXPECT_EQ(Kinds().back(), K::kOpen);
    EXPECT_EQ(Kinds()[Kinds().size() - 2], K::kChanged);

    const size_t before = Kinds().size();
    active.SetAngle(active.GetAngle());  // unchanged: nothing
    EXPECT_EQ(Kinds().size(), before);
    active.SetFocus(a->GetMaterialID());
    active.SetAngle(SRadian(30.0), GPoint2d(0, 0));
    EXPECT_NEAR(a->GetAngle().GetAngle(), 30.0, 1e-9);
    EXPECT_NEAR(child->m_Angle.GetAngle(), 0.0, 1e-9);  // turned only through its parent
    EXPECT_EQ(Kinds().size(), before + 1);
}

TEST_F(ActiveTest, CursorPointsTakeTheHandlesDepth) {
    Post* a = Put(100, 200);
    a->at.z = 500;
    active.Add(a->GetMaterialID());
    active.SetFocusID(0);
    ASSERT_TRUE(active.AddPoint(0, view, Cursor(a->at)));
    EXPECT_NEAR(a->added.x, 100.0, 1e-6);
    EXPECT_NEAR(a->added.y, 200.0, 1e-6);
    EXPECT_NEAR(a->added.z, 500.0, 1e-6);
    // A line handle: the depth of its middle.
    a->at.z = 300;
    ASSERT_TRUE(active.AddPoint(0x1000000u, view, Cursor(GPoint3d(700, 200, 300))));
    EXPECT_NEAR(a->added.z, 300.0, 1e-6);
    EXPECT_EQ(active.GetFocusPickID(), 0u);  // back on the fix point
}

TEST_F(ActiveTest, PointsAreAdjustedOntoALineAsSeen) {
    Post* a = Put(300, 400);
    active.Add(a->GetMaterialID());
    active.SetFocusID(0);
    GPoint3d p(300, 400, 0);
    active.AdjustPointOnLine(view, p, SLine3d(GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0)));
    EXPECT_NEAR(p.x, 0.0, 1e-6);
    EXPECT_NEAR(p.y, 400.0, 1e-6);
    EXPECT_NEAR(a->at.x, 0.0, 1e-6);
    // A line level on the screen gives nothing.
    GPoint3d q(300, 400, 0);
    active.AdjustPointOnLine(view, q, SLine3d(GPoint3d(0, 0, 0), GPoint3d(1000, 0, 0)));
    EXPECT_EQ(q.x, 300.0);
}

TEST_F(ActiveTest, EditModeAndJoints) {
    Post* a = Put(0, 0);
    Post* b = Put(10, 0);
    a->mode = 1;
    b->mode = 4;
    active.Add(a->GetMaterialID());
    EXPECT_TRUE(active.CutJoint());
    EXPECT_EQ(a->cutPick, SActive::kElementPick);
    active.Add(b->GetMaterialID());
    EXPECT_FALSE(active.CutJoint());  // two active
    EXPECT_EQ(active.GetEditMode(), 5);
    const size_t records = Kinds().size();
    EXPECT_TRUE(active.SetEditMode(2));
    EXPECT_EQ(a->mode, 2);
    EXPECT_EQ(b->mode, 2);
    EXPECT_EQ(active.GetAnchorID(), 0u);
    EXPECT_EQ(Kinds().size(), records);  // no undo step
}

TEST_F(ActiveTest, FocusDrawMarksEveryPointHandle) {
    Post* a = Put(0, 0);
    a->hasBody = true;
    a->body.m_points.Add(GPoint3d(0.05, 0, 0));
    Post* b = Put(500, 0);
    active.Add(a->GetMaterialID());
    active.Add(b->GetMaterialID());  // the focus, its fix point the anchor
    CRecordingDC dc;
    dc.StartRecording();
    active.FocusDraw(&dc, view, f1);
    ASSERT_EQ(dc.Calls().size(), 2u);
    // Several active: square markers; the anchor of the focus filled; the
    // handle beside a solid point in red.
    EXPECT_EQ(dc.Calls()[0].name, "FrameRect");
    EXPECT_EQ(dc.Calls()[0].brush.lbColor, 0x020000FFu);
    EXPECT_EQ(dc.Calls()[1].name, "FillRect");
    EXPECT_EQ(dc.Calls()[1].brush.lbColor, SView::GetTextColor());
    // Other floors' elements and the third view type draw nothing.
    CRecordingDC other;
    other.StartRecording();
    active.FocusDraw(&other, view, fSL);
    EXPECT_EQ(other.Calls().size(), 0u);
    SView side(GPoint2d(), GPoint3d(), 1.0, 0.0, -90.0);
    side.SetViewType(2);
    active.FocusDraw(&other, side, f1);
    EXPECT_EQ(other.Calls().size(), 0u);
}

TEST_F(ActiveTest, FillTargetsAndReplacedPointers) {
    auto* slab = Add<SNormalSlab>(f1);
    Post* p = Put(0, 0);
    SArray<DWORD> targets;
    targets.Add(p->GetMaterialID());
    targets.Add(0x7ffffff0u);
    targets.Add(slab->GetMaterialID());
    active.SetFillTargets(targets);
    const std::vector<const SMaterial*> fill = active.GetFillTargetMaterials();
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0], slab);

    active.Add(p->GetMaterialID());
    auto* replacement = new Post;
    *replacement = *p;
    replacement->index = 2;
    active.ReplaceMaterials(replacement);
    EXPECT_EQ(ms[p->GetMaterialID()], replacement);
    EXPECT_EQ(active[p->GetMaterialID()], replacement);
    EXPECT_EQ(active.GetMaterialCount(2), 1);
    EXPECT_TRUE(replacement->IsFocus());
    delete p;  // the caller frees the replaced element
}

TEST_F(ActiveTest, MirrorAnglesTurnTheBufferAboutTheFocus) {
    Post* a = Put(0, 0);
    Post* b = Put(100, 0);
    for (Post* p : {a, b}) p->hasBody = true;
    active.Add(a->GetMaterialID());
    active.Add(b->GetMaterialID());
    active.Copy();
    ASSERT_TRUE(active.PreMirror(0, GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0), GVector3d(1, 0, 0)));
    EXPECT_NEAR(active.GetAngleMirror().GetAngle(), 0.0, 1e-9);
    active.SetAngleMirror(SRadian(45.0));
    EXPECT_NEAR(active.GetAngleMirror().GetAngle(), 45.0, 1e-9);
    for (INT_PTR i = 0; i < active.GetMirrorBuffer().GetSize(); ++i)
        EXPECT_NEAR(active.GetMirrorBuffer()[i]->GetAngle().GetAngle(), 45.0, 1e-9);
    EXPECT_NEAR(a->GetAngle().GetAngle(), 0.0, 1e-9);  // the model is untouched
    EXPECT_TRUE(active.CanMirror());
}

}  // namespace
