// Plan edit undo history: recording steps, the bounded history, putting
// objects back in place, undo/redo stepping and cancelling.
#include <gtest/gtest.h>

#include <vector>

#include "drawkit/plan/document.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/layer.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/undo.h"

namespace {

// A layer holding four lines A..D (A from (0,0) to (1,0), B from (0,1), ...).
struct Doc {
    Doc() : doc(SFormType(), 0.02) {
        layer = new SPlanLayer(CString(u"L"), kPlanNoID, SPlanColor::White);
        doc.Add(layer);
        for (int i = 0; i < 4; ++i) {
            lines[i] = new SPlanLine(GPoint2d(0, i), GPoint2d(1, i), kPlanNoID, SPlanColor());
            layer->Add(lines[i]);
            ids[i] = lines[i]->GetObjectID();
        }
    }
    std::vector<DWORD> Order() const {
        std::vector<DWORD> out;
        for (int i = 0; i < layer->GetSize(); ++i) out.push_back((*layer)[i]->GetObjectID());
        return out;
    }
    SPArray<SPlanObject> List(std::initializer_list<int> which) {
        SPArray<SPlanObject> out;
        for (int i : which) out.Add(lines[i]);
        return out;
    }
    SDrawkit doc;
    SPlanLayer* layer;
    SPlanLine* lines[4];
    DWORD ids[4];
};

std::vector<DWORD> V(const SArray<DWORD>& a) {
    std::vector<DWORD> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
    return out;
}

}  // namespace

TEST(PlanUndo, RecordingSteps) {
    Doc d;
    SPlanUndoData h;
    EXPECT_EQ(h.SetupData(kivPlanUndoData::Edit, SPArray<SPlanObject>()), 0x7FFFFFFF);
    EXPECT_EQ(h.GetSize(), 0);
    EXPECT_EQ(h.GetPosition(), -1);
    h.Edit(d.lines[0]);
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
    h.Edit(d.lines[1]);
    EXPECT_TRUE(h.CanUndo());

    SPlanUndoData s;
    s.Select(d.lines[0]);
    s.Select(d.lines[1]);
    ASSERT_EQ(s.GetSize(), 1);
    EXPECT_EQ(s[0]->GetAt(0)->GetObjectID(), d.ids[1]);
    s.New(d.lines[2]);
    ASSERT_EQ(s.GetSize(), 1);
    EXPECT_EQ(s[0]->GetKind(), kivPlanUndoData::New);
    s.Edit(d.lines[2]);
    s.Select(d.lines[2]);
    EXPECT_EQ(s.GetSize(), 3);  // a Select after an Edit is kept

    SPlanUndoData many;
    for (int i = 0; i < 120; ++i) many.Edit(d.lines[i % 4]);
    EXPECT_EQ(many.GetSize(), 101);
    EXPECT_EQ(many.GetPosition(), 100);
    // Recording after stepping back drops what could have been redone.
    many.Undo(&d.doc);
    many.Undo(&d.doc);
    EXPECT_EQ(many.GetPosition(), 98);
    EXPECT_TRUE(many.CanRedo());
    many.Edit(d.lines[0]);
    EXPECT_EQ(many.GetSize(), 100);
    EXPECT_FALSE(many.CanRedo());
}

TEST(PlanUndo, DeletedObjectsGoBackBeforeTheirSibling) {
    Doc d;
    kivPlanUndoData rec(kivPlanUndoData::Delete, d.List({1, 2}));
    // B's next sibling C was recorded too: both go back before D.
    EXPECT_EQ(V(rec.GetNextIDs()), (std::vector<DWORD>{d.ids[3], d.ids[3]}));
    EXPECT_EQ(V(rec.GetParentIDs()), (std::vector<DWORD>{d.layer->GetObjectID(), d.layer->GetObjectID()}));
    rec.Redo(&d.doc);  // removes them
    EXPECT_EQ(d.Order(), (std::vector<DWORD>{d.ids[0], d.ids[3]}));
    EXPECT_EQ(V(rec.Undo(&d.doc)), (std::vector<DWORD>{d.ids[1], d.ids[2]}));
    EXPECT_EQ(d.Order(), (std::vector<DWORD>{d.ids[0], d.ids[1], d.ids[2], d.ids[3]}));
    // A line is stored as the polyline it is drawn as, and comes back as one.
    auto* back = dynamic_cast<SPlanPolyline*>((*d.layer)[1]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPoint(0), GPoint2d(0, 1));
    EXPECT_EQ(back->GetParent(), d.layer);

    // With the sibling gone they go to the end.
    rec.Redo(&d.doc);
    d.layer->RemoveAt(d.ids[3]);
    rec.Undo(&d.doc);
    EXPECT_EQ(d.Order(), (std::vector<DWORD>{d.ids[0], d.ids[1], d.ids[2]}));
}

TEST(PlanUndo, EditsAreRestored) {
    Doc d;
    SPlanUndoData h;
    h.Edit(d.lines[0]);                          // state before
    d.lines[0]->SetPoint(0, GPoint2d(5, 5));
    h.Edit(d.lines[0]);                          // state after
    EXPECT_EQ(V(h.Undo(&d.doc)), (std::vector<DWORD>{d.ids[0]}));
    EXPECT_EQ(d.lines[0]->GetPoint(0), GPoint2d(0, 0));
    EXPECT_EQ(d.Order(), (std::vector<DWORD>{d.ids[0], d.ids[1], d.ids[2], d.ids[3]}));
    EXPECT_TRUE(V(h.Undo(&d.doc)).empty());      // at position 0
    EXPECT_EQ(V(h.Redo(&d.doc)), (std::vector<DWORD>{d.ids[0]}));
    EXPECT_EQ(d.lines[0]->GetPoint(0), GPoint2d(5, 5));
    EXPECT_TRUE(V(h.Redo(&d.doc)).empty());      // at the last record
}

TEST(PlanUndo, CancellingASteps) {
    Doc d;
    SPlanUndoData h;
    h.Edit(d.lines[0]);
    auto* e = new SPlanLine(GPoint2d(0, 9), GPoint2d(1, 9), kPlanNoID, SPlanColor());
    d.layer->Add(e);
    const DWORD eid = e->GetObjectID();
    h.New(e);
    EXPECT_TRUE(V(h.UndoCancel(&d.doc)).empty());
    EXPECT_EQ(d.layer->GetSize(), 4);
    EXPECT_EQ(d.doc[eid], nullptr);
    EXPECT_EQ(h.GetSize(), 1);
    EXPECT_EQ(h.GetPosition(), 0);

    // An Edit record restores and stays.
    d.lines[0]->SetPoint(0, GPoint2d(7, 7));
    EXPECT_EQ(V(h.UndoCancel(&d.doc)), (std::vector<DWORD>{d.ids[0]}));
    EXPECT_EQ(d.lines[0]->GetPoint(0), GPoint2d(0, 0));
    EXPECT_EQ(h.GetSize(), 1);

    SPlanUndoData empty;
    EXPECT_TRUE(V(empty.UndoCancel(&d.doc)).empty());
    EXPECT_TRUE(V(empty.Undo(&d.doc)).empty());
    EXPECT_TRUE(V(empty.Redo(&d.doc)).empty());
}

TEST(PlanUndo, NewAndDeleteStepping) {
    Doc d;
    SPlanUndoData h;
    h.Select(d.lines[0]);
    auto* e = new SPlanLine(GPoint2d(0, 9), GPoint2d(1, 9), kPlanNoID, SPlanColor());
    d.layer->Add(e);
    const DWORD eid = e->GetObjectID();
    h.New(e);       // replaces the Select
    h.Edit(e);
    ASSERT_EQ(h.GetSize(), 2);
    // Undo at 1: the New record before is undone, the line goes.
    h.Undo(&d.doc);
    EXPECT_EQ(d.doc[eid], nullptr);
    // Redo: re-created with its ID.
    EXPECT_EQ(V(h.Redo(&d.doc)), (std::vector<DWORD>{eid}));
    ASSERT_NE(d.doc[eid], nullptr);
    EXPECT_EQ(d.doc[eid]->GetPoint(0), GPoint2d(0, 9));

    // Edit, Delete, Edit: undoing from the last undoes the Delete and the
    // step before it.
    SPlanUndoData del;
    del.Edit(d.lines[1]);
    del.Delete(d.lines[1]);
    d.layer->RemoveAt(d.ids[1]);
    del.Edit(d.lines[0]);
    EXPECT_EQ(V(del.Undo(&d.doc)), (std::vector<DWORD>{d.ids[1]}));
    EXPECT_EQ(del.GetPosition(), 0);
    EXPECT_NE(d.doc[d.ids[1]], nullptr);
}

TEST(PlanUndo, GroupRecords) {
    Doc d;
    auto* g = new SPlanGroup(CString(u"G"), 0.0);
    d.layer->Add(g);
    g->Group(d.List({0, 1}));
    const DWORD gid = g->GetObjectID();
    kivPlanUndoData rec(kivPlanUndoData::Group, [&] {
        SPArray<SPlanObject> a;
        a.Add(g);
        return a;
    }());
    // Undo ungroups: the members go back to the layer, the group goes.
    EXPECT_EQ(V(rec.Undo(&d.doc)), (std::vector<DWORD>{d.ids[0], d.ids[1]}));
    EXPECT_EQ(d.doc[gid], nullptr);
    EXPECT_EQ(d.layer->GetSize(), 4);
    ASSERT_NE(d.doc[d.ids[0]], nullptr);
    EXPECT_EQ(d.doc[d.ids[0]]->GetParent(), d.layer);
    // Redo groups again with the recorded IDs.
    EXPECT_EQ(V(rec.Redo(&d.doc)), (std::vector<DWORD>{gid}));
    auto* again = dynamic_cast<SPlanGroup*>(d.doc[gid]);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetParent(), d.layer);
    EXPECT_EQ(V(again->GetChildIDs(false)), (std::vector<DWORD>{d.ids[0], d.ids[1]}));
    EXPECT_EQ(d.layer->GetSize(), 3);
    // Members come back as the polylines their lines are stored as.
    auto* member = dynamic_cast<SPlanPolyline*>((*again)[0]);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetPoint(0), GPoint2d(0, 0));
}

TEST(PlanUndo, ConvertRunsStepTogether) {
    Doc d;
    SPlanUndoData h;
    h.Edit(d.lines[3]);
    h.PreConvert(d.lines[0]);  // the line is replaced by another
    d.layer->RemoveAt(d.ids[0]);
    auto* made = new SPlanLine(GPoint2d(0, 5), GPoint2d(2, 5), kPlanNoID, SPlanColor());
    d.layer->Add(made);
    const DWORD madeID = made->GetObjectID();
    h.Convert(made);
    h.Edit(made);
    ASSERT_EQ(h.GetSize(), 4);
    // Back over the whole run: the made line goes, the original returns in its place.
    EXPECT_EQ(V(h.Undo(&d.doc)), (std::vector<DWORD>{d.ids[3]}));
    EXPECT_EQ(h.GetPosition(), 0);
    EXPECT_EQ(d.doc[madeID], nullptr);
    EXPECT_EQ(d.Order(), (std::vector<DWORD>{d.ids[0], d.ids[1], d.ids[2], d.ids[3]}));
    // Forward over it again.
    EXPECT_EQ(V(h.Redo(&d.doc)), (std::vector<DWORD>{madeID}));
    EXPECT_EQ(h.GetPosition(), 3);
    EXPECT_EQ(d.doc[d.ids[0]], nullptr);
    EXPECT_NE(d.doc[madeID], nullptr);
}
