// The undo history: its records per step, stepping back and forth over
// single steps and groups, the depth limit, records stepped over while
// underlays are edited in real time, the underlay link records and the
// order of elements made again by a redo.
#include <cmath>
#include <functional>
#include <memory>

#include "material/edit/tests/edit_fixture.h"
#include "material/edit/tests/undo_legs.h"
#include "material/element/tests/model_snapshot.h"

using namespace edittest;

namespace undosettle {

// A post that the first refresh after it moved puts on the grid of that
// time and ties there; later refreshes leave it where it is (as a window
// is tied to the level nearest to it, and stays when the level moves).
class TiedPost : public Post {
    DECLARE_SERIAL(TiedPost)

public:
    static inline double s_grid = 100.0;
    bool tied = true;

    void PostUpdate() override {
        Post::PostUpdate();
        if (tied) return;
        at.x = std::round(at.x / s_grid) * s_grid;
        tied = true;
    }
    SMaterial& operator=(const SMaterial& o) override {
        Post::operator=(o);
        if (const auto* t = dynamic_cast<const TiedPost*>(&o)) tied = t->tied;
        return *this;
    }
    void Serialize(CArchive& ar) override {
        Post::Serialize(ar);
        if (ar.IsStoring())
            ar << tied;
        else
            ar >> tied;
    }
};
IMPLEMENT_SERIAL(TiedPost, Post, VERSIONABLE_SCHEMA | 1)

struct Settle : ::testing::Test, EditBuilding {
    TiedPost* post = nullptr;
    void SetUp() override {
        TiedPost::s_grid = 100.0;
        post = Add<TiedPost>(f1);
        post->at = GPoint3d(100, 0, 0);
        post->m_dwFixPointID = 0;
        Refresh();
    }
    void TearDown() override { TiedPost::s_grid = 100.0; }
    void Refresh() { modelsnapshot::Refresh(ms); }
    // Selected alone and dragged to x, untied until the next refresh.
    void MoveTo(double x) {
        active.RemoveAll();
        active.Add(post->GetMaterialID());
        post->at.x = x;
        post->tied = false;
        post->SetUpdate(true);
        active.Release();
    }
    double X() {
        const auto* p = dynamic_cast<const TiedPost*>(ms[post->GetMaterialID()]);
        return p ? p->at.x : -1.0;
    }
};

// Redo gives back the post as the refresh after its step tied it, though
// the grid changed since (which records nothing).
TEST_F(Settle, RedoGivesBackWhatTheRefreshAfterTheStepLeft) {
    MoveTo(730);
    Refresh();
    ASSERT_EQ(X(), 700.0);
    TiedPost::s_grid = 300.0;
    Refresh();
    ASSERT_EQ(X(), 700.0);
    active.Undo();
    Refresh();
    EXPECT_EQ(X(), 100.0);
    active.Redo();
    Refresh();
    EXPECT_EQ(X(), 700.0);
}

// Two steps without a refresh between: the refresh after the second
// leaves the first step's record as it was taken, so that redoing the
// first step gives what undoing the second gave.
TEST_F(Settle, AnElementALaterStepHoldsIsLeftToTheLaterRecord) {
    MoveTo(730);
    MoveTo(1260);
    Refresh();
    ASSERT_EQ(X(), 1300.0);
    TiedPost::s_grid = 1000.0;
    active.Undo();
    Refresh();
    const double afterFirst = X();
    active.Undo();
    Refresh();
    ASSERT_EQ(X(), 100.0);
    active.Redo();
    Refresh();
    EXPECT_EQ(X(), afterFirst);
    EXPECT_NE(X(), 1300.0);
}

// A post standing on its floor's top: a refresh after the level changed
// puts it there (as a column follows its floor); a refresh at other times
// leaves it where it is.
class LevelPost : public Post {
    DECLARE_SERIAL(LevelPost)

public:
    void PostUpdate() override {
        Post::PostUpdate();
        const SList* list = List();
        const kivFloor* floor = list ? list->m_Floor[m_dwFloorID] : nullptr;
        if (floor && floor->IsUpdate()) at.z = list->m_Floor.GetTop(m_dwFloorID);
    }
};
IMPLEMENT_SERIAL(LevelPost, Post, VERSIONABLE_SCHEMA | 1)

// A program that keeps the update marks of the elements across refreshes
// (and takes over the floors'): the selection the next step starts from
// holds the marked post beside the dragged one. The level changed and put
// back (which records nothing) leaves that selection as the model stands,
// also where the record was left by an undo or a redo and first brought up
// to date while the level was changed: undoing the next step gives the post
// back on the floor's top as it is.
TEST(UndoSelection, ALevelChangedAndPutBackLeavesTheSelectionBeforeTheNextStepAsTheModelStands) {
    struct Case {
        const char* what;
        int left;  // the selection is the one an undo (1) or a redo (2) left
        bool putBack;
    };
    const Case cases[] = {
        {"selected, level changed", 0, false},
        {"selected, level changed and put back", 0, true},
        {"left by an undo, level changed and put back", 1, true},
        {"left by a redo, level changed and put back", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditBuilding b;
        auto* level = b.Add<LevelPost>(b.f1);
        level->at = GPoint3d(0, 0, 3000);
        level->m_dwFixPointID = 0;
        const DWORD levelID = level->GetMaterialID(), postID = b.Put(1000, 0)->GetMaterialID();
        auto refresh = [&b] {
            b.ms.PostUpdateAll();
            b.list.ReleaseUpdate();
        };
        auto move = [&b](double dx) {
            ASSERT_TRUE(b.active.MoveBy(GPoint3d(dx, 0, 0)));
            b.active.Release();
        };
        auto z = [&b, levelID] { return dynamic_cast<const Post*>(b.ms[levelID])->at.z; };
        refresh();
        b.ms[levelID]->SetUpdate(true);
        b.active.RemoveAll();
        b.active.Add(postID);
        if (c.left > 0) {
            move(500);
            refresh();
            b.active.Undo();
        }
        if (c.left > 1) {
            refresh();
            b.active.Redo();
        }
        SFloor& floors = b.list.m_Floor;
        ASSERT_TRUE(floors.SetTop(b.f1, 2250.0));
        refresh();
        ASSERT_EQ(z(), 2250.0);
        if (c.putBack) {
            ASSERT_TRUE(floors.SetTop(b.f1, 3000.0));
            refresh();
            ASSERT_EQ(z(), 3000.0);
        }
        const double stood = z();
        const modelsnapshot::Snapshot before = modelsnapshot::Take(b.list, b.ms);
        move(1000);
        refresh();
        const modelsnapshot::Snapshot after = modelsnapshot::Take(b.list, b.ms);
        undolegs::UndoRedoUndo(b.active, refresh, [&](const char* leg, bool undo) {
            if (undo) {
                EXPECT_EQ(z(), stood) << leg;
            }
            EXPECT_EQ(modelsnapshot::Differences(undo ? before : after, modelsnapshot::Take(b.list, b.ms)), "") << leg;
        });
    }
}

}  // namespace undosettle

namespace {

using K = kivUndoData::Kind;

struct UndoTest : ::testing::Test, EditBuilding {
    // Selects the post alone and moves it to x through the editing state.
    void MoveTo(Post* p, double x) {
        active.RemoveAll();
        active.Add(p->GetMaterialID());
        p->at.x = x;
        p->SetUpdate(true);
        active.Release();
        p->SetUpdate(false);
    }
    Post* Live(DWORD id) { return At(id); }
};

TEST_F(UndoTest, FreshHistory) {
    SUndoData u;
    EXPECT_EQ(u.GetSize(), 1);
    EXPECT_EQ(u.GetIndex(), 0);
    EXPECT_EQ(u.GetDepth(), 100);
    EXPECT_TRUE(u.IsComplete());
    EXPECT_FALSE(u.CanUndo());
    EXPECT_FALSE(u.CanRedo());
    EXPECT_EQ(u.GetRecord(0)->m_nKind, K::kOpen);
    EXPECT_EQ(u.GetRecord(0)->m_dwFocusID, kNone);
    EXPECT_EQ(u.GetRecord(0)->m_nFocusPointID, 0);
}

TEST(UndoClasses, RegisteredAndStoringNothing) {
    for (const CRuntimeClass* cls : {RUNTIME_CLASS(SUndoData), RUNTIME_CLASS(kivUndoData)}) {
        EXPECT_EQ(cls->m_wSchema, 0x8000000Au);
        std::unique_ptr<CObject> made(cls->CreateObject());
        ASSERT_NE(made, nullptr);
        CMemFile f;
        {
            CArchive ar(&f, CArchive::store);
            made->Serialize(ar);
            ar.Close();
        }
        EXPECT_EQ(f.GetLength(), 0u);
    }
}

TEST_F(UndoTest, SelectAndChangeThenUndo) {
    Post* p = Put(100, 0);
    p->SetUpdate(false);
    active.Add(p->GetMaterialID());
    p->at.x = 700;
    p->SetUpdate(true);
    active.Release();
    EXPECT_EQ(Kinds(), (std::vector<int>{K::kSelection, K::kChanged, K::kOpen}));
    EXPECT_EQ(active.GetUndoData().GetIndex(), 2);
    const kivUndoData* sel = active.GetUndoData().GetRecord(0);
    EXPECT_EQ(Ids(sel->m_ActiveIDs), std::vector<DWORD>{p->GetMaterialID()});
    EXPECT_EQ(sel->m_dwFocusID, p->GetMaterialID());
    EXPECT_EQ(sel->m_nFocusPointID, static_cast<int>(SActive::kElementPick));
    ASSERT_EQ(sel->m_Copies.GetSize(), 1);

    EXPECT_FALSE(active.Undo());  // index 1, not 0
    EXPECT_EQ(active.GetUndoData().GetIndex(), 1);
    EXPECT_FALSE(active.CanUndo());
    EXPECT_TRUE(active.CanRedo());
    EXPECT_EQ(Live(p->GetMaterialID())->at.x, 100.0);
    EXPECT_EQ(Ids(active.GetActiveIDs()), std::vector<DWORD>{p->GetMaterialID()});
    active.Redo();
    EXPECT_EQ(Live(p->GetMaterialID())->at.x, 700.0);
}

TEST_F(UndoTest, AddThenUndoAndRedo) {
    const DWORD id = active.AddNewOp(SRadian(), GPoint3d(300, 0, 0));
    ASSERT_NE(id, kNone);
    EXPECT_TRUE(active.Undo());
    EXPECT_TRUE(ms[id]->IsDelete());
    EXPECT_EQ(active.GetSize(), 0);
    EXPECT_EQ(active.GetUndoData().GetIndex(), 0);
    active.Redo();
    ASSERT_NE(ms[id], nullptr);
    EXPECT_FALSE(ms[id]->IsDelete());
    EXPECT_EQ(Live(id)->at.x, 300.0);
    // The change recorded with the addition was undone with it and is done
    // again with it.
    EXPECT_FALSE(active.CanRedo());
    EXPECT_EQ(Ids(active.GetActiveIDs()), std::vector<DWORD>{id});
    EXPECT_EQ(active.GetFocusID(), id);
}

// Two additions recorded without change records: each undo takes back its
// own step.
TEST_F(UndoTest, ConsecutiveAdditionsAreTakenBackInTurn) {
    SArray<SRadian> angles;
    GPoints3d points;
    angles.Add(SRadian());
    points.Add(GPoint3d(1, 0, 0));
    // The editing program clears the change marks after each step.
    auto add = [&] {
        const DWORD id = active.AddNews(angles, points)[0];
        for (int i = 0; i < ms.GetSize(); ++i) ms.GetDataByIndex(i)->SetUpdate(false);
        return id;
    };
    const DWORD first = add();
    const DWORD second = add();
    const DWORD third = add();
    EXPECT_EQ(Kinds(), (std::vector<int>{K::kAdded, K::kAdded, K::kAdded, K::kOpen}));
    active.Undo();
    EXPECT_TRUE(ms[third]->IsDelete());
    EXPECT_FALSE(ms[second]->IsDelete());
    active.Undo();
    EXPECT_TRUE(ms[second]->IsDelete());
    EXPECT_FALSE(ms[first]->IsDelete());
    active.Redo();
    EXPECT_FALSE(ms[second]->IsDelete());
    EXPECT_TRUE(ms[third]->IsDelete());
}

TEST_F(UndoTest, DeleteIsTakenBack) {
    const DWORD id = Put(50, 0)->GetMaterialID();  // the element itself goes with the undo
    active.Add(id);
    active.Delete();
    ASSERT_TRUE(ms[id]->IsDelete());
    active.Undo();
    SMaterial* back = ms[id];
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->IsDelete());
    EXPECT_EQ(dynamic_cast<Post*>(back)->at.x, 50.0);
    EXPECT_EQ(Ids(active.GetActiveIDs()), std::vector<DWORD>{id});
    // The deleted remains went: tidying the model keeps the element.
    ms.PostUpdateAll();
    ASSERT_NE(ms[back->GetMaterialID()], nullptr);
    EXPECT_EQ(ms[back->GetMaterialID()], back);
    active.Redo();
    EXPECT_TRUE(ms[id]->IsDelete());
    EXPECT_EQ(active.GetSize(), 0);
}

// A deletion record also copies elements that were only changed: taking
// it back restores those in place instead of making them a second time.
TEST_F(UndoTest, UndoOfADeleteMakesNoSecondElement) {
    Post* gone = Put(0, 0);
    const DWORD goneID = gone->GetMaterialID();
    Post* changed = Put(10, 0);
    changed->SetUpdate(true);  // still marked changed
    gone->SetUpdate(false);
    active.Add(gone->GetMaterialID());
    active.Delete();
    changed->at.x = 99;
    active.Undo();
    int withID = 0;
    for (int i = 0; i < ms.GetSize(); ++i)
        if (ms.GetDataByIndex(i)->GetMaterialID() == changed->GetMaterialID()) ++withID;
    EXPECT_EQ(withID, 1);
    EXPECT_EQ(ms[changed->GetMaterialID()], changed);
    EXPECT_EQ(changed->at.x, 10.0);  // as the record took it
    EXPECT_FALSE(ms[goneID]->IsDelete());
}

TEST_F(UndoTest, AGroupIsOneStepEachWay) {
    Post* a = Put(0, 0);
    Post* b = Put(10, 0);
    for (Post* p : {a, b}) p->SetUpdate(false);
    active.Add(a->GetMaterialID());
    active.Add(b->GetMaterialID());
    SArray<DWORD> ids;
    ids.Add(b->GetMaterialID());
    active.Add(ids);  // a alone
    ASSERT_TRUE(active.TrimMiddleMaterial(a->GetMaterialID(), kNone));  // not a wall: nothing
    // A compound step of two changes.
    SMaterial* news[] = {new Post};
    active.ReplaceMaterials(news, 1, SArray<DWORD>());
    const DWORD made = active.GetActiveIDs()[0];
    EXPECT_FALSE(ms[made]->IsDelete());
    const int index = active.GetUndoData().GetIndex();
    active.Undo();
    EXPECT_TRUE(ms[made]->IsDelete());
    EXPECT_LT(active.GetUndoData().GetIndex(), index);
    active.Redo();
    EXPECT_EQ(active.GetUndoData().GetIndex(), index);
    EXPECT_FALSE(ms[made]->IsDelete());
}

TEST_F(UndoTest, TheOldestRecordGoesWhenTheHistoryIsFull) {
    Post* p = Put(0, 0);
    active.EnableSelect(false);
    active.Add(p->GetMaterialID());
    for (int i = 1; i <= 100; ++i) active.UndoDataUnderlay();
    const SUndoData& u = active.GetUndoData();
    EXPECT_EQ(u.GetIndex(), 100);
    EXPECT_TRUE(u.IsComplete());
    active.UndoDataUnderlay();
    EXPECT_FALSE(u.IsComplete());
    EXPECT_LE(u.GetSize(), 101);
    bool everTrue = false;
    while (active.CanUndo()) everTrue |= active.Undo();
    EXPECT_FALSE(everTrue);
}

TEST_F(UndoTest, AFullHistoryDropsTheOldestGroupWhole) {
    SUndoData u;
    Post* p = Put(0, 0);
    active.Add(p->GetMaterialID());
    u.BeginGroup();
    u.StoreChanged(active);
    u.StoreChanged(active);
    u.EndGroup();
    while (u.GetIndex() < u.GetDepth()) u.StoreChanged(active);
    ASSERT_EQ(u.GetRecord(0)->m_nKind, K::kGroupBegin);
    u.StoreChanged(active);
    // Begin, two changes and the end went; the history starts with a change.
    EXPECT_EQ(u.GetRecord(0)->m_nKind, K::kChanged);
    EXPECT_EQ(u.GetIndex(), 97);
    EXPECT_FALSE(u.IsComplete());
}

TEST_F(UndoTest, SetDepthKeepsTheCurrentRecord) {
    Post* p = Put(0, 0);
    for (int i = 1; i <= 6; ++i) MoveTo(p, i);
    SUndoData& u = const_cast<SUndoData&>(active.GetUndoData());
    const kivUndoData* current = u.GetRecord(u.GetIndex());
    const int size = u.GetSize();
    u.SetDepth(4);
    EXPECT_EQ(u.GetSize(), 4);
    EXPECT_EQ(u.GetRecord(u.GetIndex()), current);
    EXPECT_EQ(u.GetIndex(), 3);
    EXPECT_EQ(u.GetDepth(), 4);
    EXPECT_FALSE(u.IsComplete());
    EXPECT_EQ(size, 13);
}

TEST_F(UndoTest, UnderlayRecordsAreSteppedOverInRealTime) {
    Post* sheet = Put(0, 0);
    sheet->code = 27;
    Post* p = Put(10, 0);
    MoveTo(p, 20);
    MoveTo(sheet, 5);
    active.SetFlagRealTimeUnderlay(true);
    active.Undo();
    // The sheet's step was passed over: the post's move is the one undone.
    EXPECT_EQ(Live(sheet->GetMaterialID())->at.x, 5.0);
    EXPECT_EQ(Live(p->GetMaterialID())->at.x, 10.0);
    active.SetFlagRealTimeUnderlay(false);
}

// Sessions of a few steps, each undo compared with the model before the
// step it takes back and each redo with the model after it. The program's
// refresh between steps is left out: what a step marked as changed stays
// marked.
TEST(UndoSessions, UndoAndRedoGiveBackWhatTheUserHad) {
    struct Case {
        const char* what;
        std::function<void(EditBuilding&, std::vector<modelsnapshot::Snapshot>&)> run;
    };
    // Each session notes the model where it will compare it later.
    const auto picture = [](EditBuilding& t) { return modelsnapshot::Take(t.list, t.ms); };
    const auto same = [&](EditBuilding& t, const modelsnapshot::Snapshot& s) {
        EXPECT_EQ(modelsnapshot::Differences(s, picture(t)), "");
    };
    // A post made at (1, 0) and recorded as made, without a change record.
    const auto make = [](EditBuilding& t) {
        SArray<SRadian> angles;
        GPoints3d points;
        angles.Add(SRadian());
        points.Add(GPoint3d(1, 0, 0));
        t.active.AddNews(angles, points);
    };
    const Case cases[] = {
        {"a click between undo and redo keeps the step to redo",
         [&](EditBuilding& t, std::vector<modelsnapshot::Snapshot>& seen) {
             Post* a = t.Put(0, 0);
             Post* b = t.Put(10, 0);
             t.active.Add(a->GetMaterialID());
             seen.push_back(picture(t));
             t.active.Delete();
             seen.push_back(picture(t));
             t.active.Undo();
             same(t, seen[0]);
             t.active.RemoveAll();
             t.active.Add(b->GetMaterialID());  // the click
             t.active.Redo();
             same(t, seen[1]);
             t.active.Undo();
             same(t, seen[0]);
         }},
        {"redo steps over the selections as undo does",
         [&](EditBuilding& t, std::vector<modelsnapshot::Snapshot>& seen) {
             Post* a = t.Put(0, 0);
             Post* b = t.Put(10, 0);
             for (Post* p : {a, b}) {
                 t.active.Add(p->GetMaterialID());
                 t.active.Delete();
             }
             seen.push_back(picture(t));
             t.active.Undo();
             t.active.Undo();
             t.active.Redo();
             t.active.Redo();
             same(t, seen[0]);
             EXPECT_FALSE(t.active.CanRedo());
         }},
        {"redoing a deletion deletes only what it deleted",
         [&](EditBuilding& t, std::vector<modelsnapshot::Snapshot>& seen) {
             Post* a = t.Put(0, 0);
             Post* b = t.Put(10, 0);
             t.active.Add(a->GetMaterialID());
             a->at.x = 5;
             a->SetUpdate(true);
             t.active.Release();  // a moved, still marked
             t.active.RemoveAll();
             t.active.Add(b->GetMaterialID());
             t.active.Delete();
             seen.push_back(picture(t));
             t.active.Undo();
             t.active.Redo();
             same(t, seen[0]);
         }},
        {"the first step of the history is undone",
         [&](EditBuilding& t, std::vector<modelsnapshot::Snapshot>& seen) {
             seen.push_back(picture(t));
             make(t);
             seen.push_back(picture(t));
             EXPECT_TRUE(t.active.CanUndo());
             EXPECT_TRUE(t.active.Undo());
             same(t, seen[0]);
             t.active.Redo();
             same(t, seen[1]);
         }},
        {"a change after a redo to the end is undone to the model the redo gave",
         [&](EditBuilding& t, std::vector<modelsnapshot::Snapshot>& seen) {
             Post* a = t.Put(0, 0);
             Post* b = t.Put(10, 0);
             const auto move = [&](double x) {
                 a->at.x = x;
                 a->SetUpdate(true);
                 t.active.Release();
                 a->SetUpdate(false);  // the program's refresh takes the mark over
             };
             t.active.Add(a->GetMaterialID());
             move(5);
             t.active.RemoveAll();
             t.active.Add(b->GetMaterialID());  // a click before the undo
             t.active.Undo();
             t.active.Redo();  // a moved and selected again
             seen.push_back(picture(t));
             move(9);
             t.active.Undo();
             same(t, seen[0]);
         }},
        {"undoing an addition leaves the deletion before it",
         [&](EditBuilding& t, std::vector<modelsnapshot::Snapshot>& seen) {
             Post* a = t.Put(0, 0);
             t.active.Add(a->GetMaterialID());
             t.active.Delete();
             seen.push_back(picture(t));
             make(t);
             t.active.Undo();
             same(t, seen[0]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditBuilding t;
        std::vector<modelsnapshot::Snapshot> seen;
        c.run(t, seen);
    }
}

TEST_F(UndoTest, TaskCount) {
    EXPECT_EQ(SUndoData::TaskCount(0), 4u);
    EXPECT_EQ(SUndoData::TaskCount(6), 6u);
}

TEST_F(UndoTest, UnderlayLinkRecordsOfUndoAndRedo) {
    active.SetUnderlayLinking(true);
    active.SetUnderlayID(42);
    const DWORD id = active.AddUnderlaySlab({GPoint3d(7, 8, 0)}, 9);
    ASSERT_NE(id, kNone);
    SArray<DWORD> ids;
    ids.Add(id);
    active.ULNew(ids);
    active.ULEdit(ids);
    ASSERT_EQ(active.UnderlayLinks().size(), 1u);
    EXPECT_TRUE(active.Undo());
    ASSERT_EQ(active.RemovedUnderlayLinks().size(), 1u);
    const UnderlayMaterial& r = active.RemovedUnderlayLinks()[0];
    EXPECT_EQ(r.materialID, id);
    EXPECT_EQ(r.key, 9u);
    EXPECT_EQ(r.point.x, 7.0);
    EXPECT_EQ(r.point.y, 8.0);
    EXPECT_EQ(r.point2.x, 0.0);
    EXPECT_FALSE(r.flag2);
    EXPECT_FALSE(r.flag3);
    EXPECT_TRUE(active.UnderlayLinks().empty());
    EXPECT_TRUE(active.LiveUnderlayLinks().empty());

    active.Redo();
    EXPECT_TRUE(active.RemovedUnderlayLinks().empty());
    ASSERT_EQ(active.UnderlayLinks().size(), 1u);
    ASSERT_EQ(active.LiveUnderlayLinks().size(), 1u);
    for (const UnderlayMaterial& l : {active.UnderlayLinks()[0], active.LiveUnderlayLinks()[0]}) {
        EXPECT_EQ(l.materialID, id);
        EXPECT_EQ(l.key, 42u);  // the current underlay tag
        EXPECT_EQ(l.point.x, 7.0);
        EXPECT_EQ(l.point.y, 8.0);
        EXPECT_FALSE(l.flag2);
    }
}

// A redo makes the deleted elements again in the record's order, however
// the tasks are scheduled.
TEST_F(UndoTest, RedoOfALargeDeleteKeepsTheOrder) {
    SUndoData::s_nThreads = 8;
    std::vector<DWORD> ids;
    for (int i = 0; i < 1000; ++i) {
        Post* p = Put(i, 0);
        p->SetUpdate(false);
        ids.push_back(p->GetMaterialID());
    }
    SArray<DWORD> all;
    for (DWORD id : ids) all.Add(id);
    active.Add(all);
    active.Delete();
    std::vector<DWORD> first;
    for (int run = 0; run < 50; ++run) {
        active.Undo();
        std::vector<DWORD> order;
        for (int i = 0; i < ms.GetSize(); ++i)
            if (!ms.GetDataByIndex(i)->IsDelete()) order.push_back(ms.GetDataByIndex(i)->GetMaterialID());
        ASSERT_EQ(order.size(), 1000u);
        if (run == 0)
            first = order;
        else
            ASSERT_EQ(order, first);
        active.Redo();
        ms.PostUpdateAll();  // the deleted elements leave the model
    }
    EXPECT_EQ(first, ids);
    SUndoData::s_nThreads = 0;
}

}  // namespace
