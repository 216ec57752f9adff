// A flight whose head is not above its foot, as a paste onto a lower floor
// or a head put below the foot leaves it: the refresh the program runs
// settles it at once, so that a second refresh, a save and reopen, and undo
// and redo of the paste show the same staircase with the same body.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "material/edit/active.h"
#include "material/edit/fuzz/edit_session.h"
#include "material/element/tests/model_snapshot.h"
#include "material/kit/tests/element_fixture.h"
#include "material/stair/normalstaircase.h"
#include "material/stair/sectorstaircase.h"
#include "material/stair/spiralstaircase.h"

using namespace elementfixture;

namespace {

// The building as its user sees it: the stored model and the body of every
// staircase (volume and area).
struct Shown {
    modelsnapshot::Snapshot model;
    std::map<DWORD, std::pair<double, double>> bodies;
};

Shown Picture(const SList& list, const SMaterials& ms) {
    Shown s;
    s.model = modelsnapshot::Take(list, ms);
    for (int i = 0; i < ms.GetSize(); ++i) {
        const auto* st = dynamic_cast<const SStaircase*>(ms.GetDataByIndex(i));
        if (!st || st->IsDelete()) continue;
        const SObject& body = *st->GetObjectW(SMaterial::kBody);
        s.bodies[st->GetMaterialID()] = {Volume(body), body.GetSpace()};
    }
    return s;
}

void ExpectSame(const Shown& expected, const Shown& got, const std::string& what) {
    EXPECT_TRUE(expected.model == got.model) << what << ": " << modelsnapshot::Differences(expected.model, got.model);
    ASSERT_EQ(expected.bodies.size(), got.bodies.size()) << what;
    for (const auto& [id, q] : expected.bodies) {
        const auto it = got.bodies.find(id);
        ASSERT_NE(it, got.bodies.end()) << what << ": staircase " << id;
        EXPECT_NEAR(it->second.first, q.first, 1e-6 * q.first + 1e-9) << what << ": volume of " << id;
        EXPECT_NEAR(it->second.second, q.second, 1e-6 * q.second + 1e-9) << what << ": area of " << id;
    }
}

// The refresh the program runs after a command: the model brought up to
// date, the solids of what changed built anew, the update marks taken over.
void Refresh(SMaterials& ms) {
    ms.PostUpdateAll();
    for (int i = 0; i < ms.GetSize(); ++i) {
        SMaterial* m = ms.GetDataByIndex(i);
        if (m->IsUpdate()) m->MakeObject();
        m->SetUpdate(false);
    }
}

// The building stored and opened again (as the editing sessions store and
// read it), set up as a document is opened: brought up to date, every
// solid built.
struct Reopened {
    SList list;
    SMaterials ms;
    Reopened(SList& from, SMaterials& fromMs) {
        EXPECT_TRUE(editsession::Reread(from, fromMs, list, ms));
        ms.PostUpdateAll();
        for (int i = 0; i < ms.GetSize(); ++i) ms.GetDataByIndex(i)->MakeObject();
    }
    Shown Picture() { return ::Picture(list, ms); }
};

struct Case {
    const char* name;
    // Places a flight from 0 to 1000 on the first floor.
    std::function<SStaircase*(ElementBuilding&, DWORD row)> place;
    // Puts the flight's head 2500 below its foot, as a record may hold it.
    std::function<void(SStaircase*)> upsideDown;
};

const Case kCases[] = {
    {"straight",
     [](ElementBuilding& b, DWORD row) -> SStaircase* {
         auto* st = b.Add<SNormalStaircase>(b.f1, row);
         EXPECT_TRUE(st->NewDirect(GPoint3d(0, 0, 0), GPoint3d(0, 3000, 1000), 500, 500, 250, 7, 0));
         return st;
     },
     [](SStaircase* st) { ASSERT_TRUE(st->SetTopHeight(st->GetBottomHeight() - 2500)); }},
    {"sector",
     [](ElementBuilding& b, DWORD row) -> SStaircase* {
         auto* st = b.Add<SSectorStaircase>(b.f1, row);
         EXPECT_NE(st->New(GPoint3d(0, 0, 1000)), 0x7fffffffu);
         return st;
     },
     [](SStaircase* st) { ASSERT_TRUE(st->SetTopHeight(st->GetBottomHeight() - 2500)); }},
    {"spiral",
     [](ElementBuilding& b, DWORD row) -> SStaircase* {
         auto* st = b.Add<SSpiralStaircase>(b.f1, row);
         EXPECT_NE(st->New(GPoint3d(0, 0, 1000)), 0x7fffffffu);
         return st;
     },
     [](SStaircase* st) {
         // The setter refuses it; a record from elsewhere may hold it.
         auto* spiral = static_cast<SSpiralStaircase*>(st);
         GPoint3d e = spiral->m_End.ToGlobal(spiral->GetBase());
         e.z = spiral->GetBottomHeight() - 2500;
         spiral->m_End.GlobalTo(e, spiral->GetBase());
         spiral->SetUpdate(true);
     }},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct StairRefresh : ::testing::TestWithParam<Case> {
    ElementBuilding b;
    DWORD row = b.list.m_Staircase.Add(u"K1", 0);
    SStaircase* st = nullptr;
    void SetUp() override {
        st = GetParam().place(b, row);
        ASSERT_NE(st, nullptr);
        Refresh(b.ms);
        ASSERT_GT(Volume(*st->GetObjectW(SMaterial::kBody)), 0.0);
    }
    // One refresh settles the flight: its head above its foot, a body built,
    // and a second refresh and a save and reopen show the same.
    Shown Settled(const SStaircase* flight) {
        Refresh(b.ms);
        const Shown once = Picture(b.list, b.ms);
        EXPECT_LT(flight->GetBottomHeight(), flight->GetTopHeight());
        EXPECT_GT(once.bodies.at(flight->GetMaterialID()).first, 0.0);
        Refresh(b.ms);
        ExpectSame(once, Picture(b.list, b.ms), "a second refresh");
        ExpectSame(once, Reopened(b.list, b.ms).Picture(), "saved after the refresh and reopened");
        return once;
    }
};

TEST_P(StairRefresh, PastedOntoTheFloorBelow) {
    SActive active;
    active.Setup(&b.ms, nullptr);
    active.Add(st->GetMaterialID());
    ASSERT_TRUE(active.Copy());
    // The floor below stands from -1000 to 0: the head lands 1000 below the foot.
    ASSERT_TRUE(active.Paste(b.fFnd));
    const auto* pasted = dynamic_cast<const SStaircase*>(b.ms.GetDataByIndex(b.ms.GetSize() - 1));
    ASSERT_NE(pasted, nullptr);
    ASSERT_EQ(pasted->GetFloorID(), b.fFnd);

    Reopened early(b.list, b.ms);  // saved before any refresh
    const Shown settled = Settled(pasted);
    ExpectSame(settled, early.Picture(), "saved before the refresh and reopened");

    const DWORD id = pasted->GetMaterialID();
    ASSERT_TRUE(active.CanUndo());
    active.Undo();
    Refresh(b.ms);
    ASSERT_TRUE(active.CanRedo());
    active.Redo();
    Refresh(b.ms);
    ASSERT_NE(b.ms[id], nullptr);
    ExpectSame(settled, Picture(b.list, b.ms), "undo and redo of the paste");
}

TEST_P(StairRefresh, HeadBelowTheFoot) {
    GetParam().upsideDown(st);
    // A document holding it opens settled and reopens where it opened.
    Reopened opened(b.list, b.ms);
    const Shown first = opened.Picture();
    ExpectSame(first, Reopened(opened.list, opened.ms).Picture(), "opened twice");

    ExpectSame(first, Settled(st), "refreshed in memory");
}

INSTANTIATE_TEST_SUITE_P(Families, StairRefresh, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
