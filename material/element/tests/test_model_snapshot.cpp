// The tests' picture of a building: what the user sees or saves makes a
// difference, and it is named; what neither sees does not.
#include <gtest/gtest.h>

#include <functional>

#include "material/element/tests/element_kinds.h"
#include "material/element/tests/model_snapshot.h"
#include "platform/core/clock.h"

using namespace elementtest;

namespace {

struct Small : Building {
    TestWall* wall;
    TestOpening* window;
    TestGroup* group;
    Small() {
        list.m_Span.AddSpan(u"A工区");
        wall = Add<TestWall>(f1);
        window = Add<TestOpening>(f1, wall->GetMaterialID());
        group = Add<TestGroup>(f1);
        Add<TestColumn>(f2);
        ms.RelinkChildren();
    }
    modelsnapshot::Snapshot Take(const modelsnapshot::Options& o = {}) const {
        return modelsnapshot::Take(list, ms, o);
    }
};

}  // namespace

TEST(ModelSnapshot, EachChangeTheUserSeesIsADifferenceNamedInItsText) {
    struct Case {
        const char* what;
        std::function<void(Small&)> change;
        const char* named;  // a piece of the text naming the difference
    } cases[] = {
        {"name", [](Small& s) { s.wall->m_strName = u"外壁"; }, "element 0 TestWall differs: record from byte"},
        {"row", [](Small& s) { s.wall->m_dwListID = 3; }, "row 2147483647 / 3"},
        {"angle", [](Small& s) { s.group->m_Angle = SRadian(0.5); }, "element 2 TestGroup differs: record"},
        {"parent", [](Small& s) { s.window->m_dwParentID = s.group->GetMaterialID(); }, "parent 0 / 2"},
        {"floor", [](Small& s) { s.window->m_dwFloorID = s.f2; }, "floor"},
        {"children", [](Small& s) { s.ms.RemoveAt(s.window->GetMaterialID()); }, "element 1 TestOpening missing"},
        {"deleted", [](Small& s) { s.window->Delete(); }, "children [1] / []"},
        {"added", [](Small& s) { s.Add<TestGirder>(s.f2); }, "element 4 TestGirder added"},
        {"floor renamed", [](Small& s) { s.list.m_Floor.SetName(s.f1, u"1階"); }, "floors:"},
        {"floor level", [](Small& s) { s.list.m_Floor.GetData(s.f2)->m_dTop += 1; }, "floors:"},
        {"span", [](Small& s) { s.list.m_Span.AddSpan(u"B"); }, "spans: 0 \"A\\u5DE5\\u533A\" / 0"},
        {"schedule row", [](Small& s) { s.list.m_Wall.Add(u"W15", 0, 150.0); }, "schedules from byte"},
    };
    for (const Case& c : cases) {
        Small s;
        const modelsnapshot::Snapshot before = s.Take();
        c.change(s);
        const modelsnapshot::Snapshot after = s.Take();
        EXPECT_FALSE(before == after) << c.what;
        EXPECT_NE(modelsnapshot::Differences(before, after).find(c.named), std::string::npos)
            << c.what << ": " << modelsnapshot::Differences(before, after);
    }
}

TEST(ModelSnapshot, OrderMarksAndTheTimeOfTheLastChangeAreNoDifference) {
    FixedClock early(1700000000), late(1800000000);
    modelsnapshot::Options timed;
    timed.updateTimes = true;
    Small s;
    modelsnapshot::Snapshot before, withTime;
    {
        ScopedClock at(early);
        s.wall->SetUpdate(true);
        before = s.Take();
        withTime = s.Take(timed);
    }
    ScopedClock at(late);
    // The wall stamped anew and filed last, marked for redrawing and focus.
    auto* again = new TestWall;
    *again = *s.wall;
    again->SetUpdate(true);
    again->SetFocus(true);
    s.ms.RemoveAt(s.wall->GetMaterialID());
    SPArray<SMaterial> one;
    one.Add(again);
    s.ms.Attach(one);
    s.ms.RelinkChildren();
    ASSERT_EQ(s.ms.GetDataByIndex(s.ms.GetSize() - 1), again);
    EXPECT_EQ(modelsnapshot::Differences(before, s.Take()), "");
    EXPECT_TRUE(before == s.Take());
    EXPECT_NE(modelsnapshot::Differences(withTime, s.Take(timed)).find("record"), std::string::npos);
    // Elements left out by the caller's choice, and rows marked deleted.
    const auto noOpenings = [](const SMaterials&, const SMaterial& m) { return m.GetBaseParts() != 19; };
    const modelsnapshot::Snapshot partial = s.Take({.include = noOpenings});
    EXPECT_EQ(partial.elements.size(), 3u);
    s.window->m_strName = u"changed";
    EXPECT_TRUE(partial == s.Take({.include = noOpenings}));
}
