// A schedule row stays while the undo history can bring back an element
// that uses it: an element deleted, the model refreshed (which takes the
// deleted element out), its row deleted as a program deletes a row, then
// undone and done again, gives back every element with its row and body,
// also after a save and reopen. Once no history holds the element, the row
// goes.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "material/edit/active.h"
#include "material/edit/tests/undo_pictures.h"
#include "material/finish/decoration.h"
#include "material/foundation/detachedfoundation.h"
#include "material/girder/girder.h"
#include "material/lists/decoration.h"
#include "material/opening/tests/opening_fixture.h"
#include "material/slab/slabpc.h"

namespace undorows {

using elementfixture::kNone;

// A wall with a window, a second wall, a footing, a girder and a finish,
// each of a row no other element uses, brought up to date with bodies.
struct Rows : openingtest::OpeningBuilding {
    DWORD finish = kNone, panel = kNone;
    DWORD wallID = kNone, windowID = kNone, plainWallID = kNone, footingID = kNone, girderID = kNone,
          finishID = kNone, panelID = kNone;
    std::unique_ptr<SActive> active = std::make_unique<SActive>();

    Rows() {
        EXPECT_TRUE(list.m_Decoration.InsertList(finish, u"F1", kNone));
        panel = list.m_Slab.Add(u"PC", 0);
        kivFoundationList* footingRow = list.m_Foundation.GetData(foundation);
        footingRow->SetValue(4, 500.0);  // block height
        footingRow->SetValue(5, 300.0);  // haunch height
        list.ReleaseUpdate();
        // The estimate settings name every row, as in a building opened.
        list.m_Entity.InitialUpdate();
        auto* w = Put(f1, wall, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}});
        wallID = w->GetMaterialID();
        windowID = Place(window, 1000, 0)->GetMaterialID();
        plainWallID = Put(f1, wall150, {{0, 6000, 3000, 0}, {4000, 6000, 3000, 0}})->GetMaterialID();
        auto* footing = Add<SDetachedFoundation>(fFnd, foundation);
        footing->New(GPoint3d(9000, 0, 0));
        footing->BorderChanged();
        footingID = footing->GetMaterialID();
        auto* girder = Add<SGirder>(f1, girderFull);
        GFrame3d axis;
        axis.SetLoop(false);
        axis.SetType(2);
        axis.Add(GPoint3d(0, 3000, 3000));
        axis.Add(GPoint3d(6000, 3000, 3000));
        girder->NewDirect(axis, 1);
        girderID = girder->GetMaterialID();
        auto* d = Add<SDecoration>(f1, finish);
        EXPECT_EQ(d->New(GPoint3d(2000, 3000, 100)), 0x400003u);
        finishID = d->GetMaterialID();
        auto* pc = Add<SSlabPC>(f1, panel);
        GFrame2d outline;
        for (const GPoint2d& p : {GPoint2d(12000, 0), GPoint2d(15000, 0), GPoint2d(15000, 2000), GPoint2d(12000, 2000)})
            outline.Add(p);
        outline.SetLoop(true);
        EXPECT_TRUE(pc->NewDirect(outline, GPoint3d(12000, 0, 3000), GPoint3d(15000, 0, 3000),
                                  SSlabPC::kRectangleMode, 0));
        EXPECT_TRUE(pc->SetThickness(60));
        panelID = pc->GetMaterialID();
        Refresh(true);
        active->Setup(&ms, nullptr);
    }
    void Refresh(bool all = false) { modelsnapshot::Refresh(ms, all); }
    modelsnapshot::Snapshot Picture() { return undopictures::Measured(list, ms); }
    modelsnapshot::Snapshot Reopened() { return undopictures::Reopened(list, ms); }
    void Delete(DWORD id) {
        active->RemoveAll();
        active->Add(id);
        active->Delete();
        Refresh();
    }
    // A row deleted as a program deletes one: marked, kept when the
    // elements answer that one still uses it, purged otherwise; the
    // schedules then hold no update marks. Whether it was kept.
    bool DeleteRow(const std::function<void(SList&)>& mark) {
        mark(list);
        const bool kept = ms.CancelDeleteList();
        list.RemoveList();
        list.ReleaseUpdate();
        Refresh();
        return kept;
    }
};

struct Family {
    const char* what;
    DWORD Rows::*element;
    std::function<void(Rows&)> deleteRow;
    std::function<bool(const Rows&)> rowHeld;
    bool body = true;  // a finish builds none
};

const Family kFamilies[] = {
    {"wall with its window, wall row", &Rows::wallID, [](Rows& b) { b.list.m_Wall.Delete(b.wall); },
     [](const Rows& b) { return !b.list.m_Wall.IsListEmpty(b.wall); }},
    {"wall with its window, window row", &Rows::wallID, [](Rows& b) { b.list.m_Opening.Delete(b.window); },
     [](const Rows& b) { return !b.list.m_Opening.IsListEmpty(b.window); }},
    {"window", &Rows::windowID, [](Rows& b) { b.list.m_Opening.Delete(b.window); },
     [](const Rows& b) { return !b.list.m_Opening.IsListEmpty(b.window); }},
    {"footing", &Rows::footingID, [](Rows& b) { b.list.m_Foundation.Delete(b.foundation); },
     [](const Rows& b) { return !b.list.m_Foundation.IsListEmpty(b.foundation); }},
    {"girder", &Rows::girderID, [](Rows& b) { b.list.m_Girder.Delete(b.girderFull); },
     [](const Rows& b) { return !b.list.m_Girder.IsListEmpty(b.girderFull); }},
    {"wall", &Rows::plainWallID, [](Rows& b) { b.list.m_Wall.Delete(b.wall150); },
     [](const Rows& b) { return !b.list.m_Wall.IsListEmpty(b.wall150); }},
    {"finish", &Rows::finishID, [](Rows& b) { b.list.m_Decoration.RemoveList(b.finish); },
     [](const Rows& b) { return b.list.m_Decoration.GetList(b.finish) != nullptr; }, false},
};

TEST(UndoRows, AnElementTheHistoryCanBringBackKeepsItsRowThroughUndoRedoAndReopening) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.what);
        Rows b;
        const modelsnapshot::Snapshot before = b.Picture();
        if (f.body) ASSERT_GT(before.elements.at(b.*f.element).volume, 0.0);
        b.Delete(b.*f.element);
        ASSERT_EQ(b.ms[b.*f.element], nullptr);  // the refresh took it out
        const modelsnapshot::Snapshot deleted = b.Picture();
        EXPECT_TRUE(b.DeleteRow([&](SList&) { f.deleteRow(b); }));
        EXPECT_TRUE(f.rowHeld(b));
        EXPECT_EQ(modelsnapshot::Differences(deleted, b.Picture()), "");
        b.active->Undo();
        b.Refresh();
        EXPECT_EQ(modelsnapshot::Differences(before, b.Picture()), "") << "undo";
        EXPECT_EQ(modelsnapshot::Differences(before, b.Reopened()), "") << "undo, saved and reopened";
        b.active->Redo();
        b.Refresh();
        EXPECT_EQ(modelsnapshot::Differences(deleted, b.Picture()), "") << "redo";
        EXPECT_EQ(modelsnapshot::Differences(deleted, b.Reopened()), "") << "redo, saved and reopened";
        b.active->Undo();
        b.Refresh();
        EXPECT_EQ(modelsnapshot::Differences(before, b.Picture()), "") << "undo again";
    }
}

// Once the editing state and its history are gone, nothing can bring the
// element back: the row goes.
TEST(UndoRows, TheRowGoesOnceNoHistoryHoldsAnElementUsingIt) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.what);
        Rows b;
        b.Delete(b.*f.element);
        b.active.reset();
        EXPECT_FALSE(b.DeleteRow([&](SList&) { f.deleteRow(b); }));
        EXPECT_FALSE(f.rowHeld(b));
    }
}

// Whether a record of the undo history holds a copy of the element.
bool HistoryHolds(const SActive& a, DWORD id) {
    const SUndoData& u = a.GetUndoData();
    for (int r = 0; r < u.GetSize(); ++r) {
        const SPArray<SMaterial>& copies = u.GetRecord(r)->m_Copies;
        for (INT_PTR i = 0; i < copies.GetSize(); ++i)
            if (copies.GetAt(i) && copies.GetAt(i)->GetMaterialID() == id) return true;
    }
    return false;
}

const Family kCopied[] = {
    kFamilies[0],
    kFamilies[1],
    kFamilies[3],
    kFamilies[4],
    kFamilies[6],
    {"precast slab", &Rows::panelID, [](Rows& b) { b.list.m_Slab.Delete(b.panel); },
     [](const Rows& b) { return b.list.m_Slab.GetData(b.panel) != nullptr; }},
};

// The element copied, deleted, and steps enough made after for the undo
// history to drop the deletion (another element moved to and fro).
void CopyDeleteAndForget(Rows& b, DWORD id) {
    b.active->RemoveAll();
    b.active->Add(id);
    ASSERT_TRUE(b.active->Copy());
    b.Delete(id);
    const DWORD mover = id == b.girderID ? b.plainWallID : b.girderID;
    for (int step = 0; step < 400 && HistoryHolds(*b.active, id); ++step) {
        b.active->RemoveAll();
        b.active->Add(mover);
        ASSERT_TRUE(b.active->MoveBy(GPoint3d(step % 2 ? -100 : 100, 0, 0)));
        ASSERT_TRUE(b.active->ReleaseMove(GPoint3d(), 0));
        b.Refresh();
    }
    ASSERT_FALSE(HistoryHolds(*b.active, id));
}

// An element copied and then deleted can still be pasted: the row it uses
// stays while the copy buffer holds it, also once the undo history no
// longer holds the deleted element. The paste stands on its row with the
// body the original had, as it does when no row was deleted, and opens so.
TEST(UndoRows, AnElementTheCopyBufferCanPasteKeepsItsRow) {
    for (const Family& f : kCopied) {
        SCOPED_TRACE(f.what);
        modelsnapshot::Snapshot pasted[2];
        for (const bool deleteRow : {false, true}) {
            Rows b;
            const DWORD id = b.*f.element;
            const modelsnapshot::Element original = b.Picture().elements.at(id);
            if (f.body) {
                ASSERT_GT(original.volume, 0.0);
            }
            CopyDeleteAndForget(b, id);
            if (HasFatalFailure()) return;
            if (deleteRow) {
                EXPECT_TRUE(b.DeleteRow([&](SList&) { f.deleteRow(b); }));
                EXPECT_TRUE(f.rowHeld(b));
            }
            b.active->RemoveAll();
            ASSERT_TRUE(b.active->Paste(kNone));
            b.Refresh();
            pasted[deleteRow] = b.Picture();
            // The paste is the newest element of the original's class.
            const modelsnapshot::Element* copy = nullptr;
            for (const auto& [at, e] : pasted[deleteRow].elements)
                if (e.cls == original.cls) copy = &e;
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->list, original.list);
            EXPECT_TRUE(copy->SameBody(original)) << "volume " << copy->volume << ", was " << original.volume;
            EXPECT_EQ(modelsnapshot::Differences(pasted[deleteRow], b.Reopened()), "") << "saved and reopened";
        }
        EXPECT_EQ(modelsnapshot::Differences(pasted[false], pasted[true]), "") << "pasted after the row's deletion";
    }
}

// Once the copy buffer holds other copies, nothing can paste the element
// any more: its row goes.
TEST(UndoRows, TheRowGoesOnceNoCopyBufferHoldsAnElementUsingIt) {
    for (const Family& f : kCopied) {
        SCOPED_TRACE(f.what);
        Rows b;
        const DWORD id = b.*f.element;
        CopyDeleteAndForget(b, id);
        if (HasFatalFailure()) return;
        b.active->RemoveAll();
        b.active->Add(id == b.girderID ? b.plainWallID : b.girderID);
        ASSERT_TRUE(b.active->Copy());
        EXPECT_FALSE(b.DeleteRow([&](SList&) { f.deleteRow(b); }));
        EXPECT_FALSE(f.rowHeld(b));
    }
}

}  // namespace undorows
