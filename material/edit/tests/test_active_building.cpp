// A small building put up through the editing state (core lines, columns,
// girders, a slab, a wall with an opening): every step is undone and done
// again, and the model stores the same bytes as before and reads them back.
#include <gtest/gtest.h>

#include "material/edit/active.h"
#include "platform/core/clock.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/view/view.h"
#include "material/opening/tests/opening_fixture.h"

namespace {

using liststest::Bytes;

struct Building : ::testing::Test {
    // Every change stamps the element with the time of day to the second; a
    // fixed clock keeps a step that crosses a second from changing the bytes.
    FixedClock clock{1797206400};
    const IClock* previous = SetClock(&clock);
    openingtest::OpeningBuilding b;
    SActive active;
    SView view;

    void SetUp() override {
        const DWORD slab = b.list.m_Slab.Add(u"S15", 0);
        b.list.m_Slab.GetData(slab)->m_dStart = 150.0;
        b.list.m_Slab.GetData(slab)->m_dEnd = 150.0;
        active.Setup(&b.ms, nullptr);
    }
    void TearDown() override { SetClock(previous); }
    // The stored model without the elements marked deleted.
    Bytes Stored() {
        b.ms.PostUpdateAll();
        return liststest::Store([&](CArchive& ar) { b.ms.Serialize(ar); });
    }
    static Bytes WithoutNextID(Bytes bytes) {
        if (bytes.size() >= 8) bytes.erase(bytes.begin() + 4, bytes.begin() + 8);
        return bytes;
    }
    void Use(int code, int type) { ASSERT_TRUE(b.ms.SetDefault(code, type)) << code; }
    SLines3d Lines(std::initializer_list<std::pair<GPoint3d, GPoint3d>> ls) {
        SLines3d out;
        for (const auto& l : ls) out.Add(SLine3d(l.first, l.second));
        return out;
    }
};

TEST_F(Building, EveryStepUndoneAndDoneAgain) {
    std::vector<Bytes> states{Stored()};
    std::vector<size_t> counts{0};
    auto step = [&](size_t made) {
        EXPECT_GT(made, 0u);
        // The editing program takes the changes over and clears their marks.
        for (int i = 0; i < b.ms.GetSize(); ++i) b.ms.GetDataByIndex(i)->SetUpdate(false);
        states.push_back(Stored());
        counts.push_back(made);
    };

    Use(1, 0);  // core lines
    SArray<SRadian> lineAngles;
    lineAngles.Add(SRadian());
    lineAngles.Add(SRadian(90.0));
    GPoints3d lineAt;
    lineAt.Add(GPoint3d(0, 0, 0));
    lineAt.Add(GPoint3d(0, 0, 0));
    step(active.AddNewsMt(lineAngles, lineAt).GetSize());
    Use(4, 0);  // columns
    SArray<SRadian> angles;
    GPoints3d points;
    for (const GPoint3d& p : {GPoint3d(0, 0, 0), GPoint3d(8000, 0, 0), GPoint3d(0, 6000, 0), GPoint3d(8000, 6000, 0)}) {
        angles.Add(SRadian());
        points.Add(p);
    }
    step(active.AddNewsMt(angles, points).GetSize());
    Use(6, 0);  // girders
    step(active.AddNews(Lines({{GPoint3d(0, 0, 3000), GPoint3d(8000, 0, 3000)},
                               {GPoint3d(0, 6000, 3000), GPoint3d(8000, 6000, 3000)}}))
             .GetSize());
    Use(11, 0);  // a slab
    GFrame2d outline;
    for (auto p : {GPoint2d(0, 0), GPoint2d(8000, 0), GPoint2d(8000, 6000), GPoint2d(0, 6000)}) outline.Add(p);
    outline.SetLoop(true);
    step(active.AddNewSlab({outline}, SRadian()).GetSize());
    Use(14, 0);  // a wall
    step(active.AddNews(Lines({{GPoint3d(0, 3000, 0), GPoint3d(8000, 3000, 0)}})).GetSize());
    Use(19, 0);  // an opening in it
    ASSERT_TRUE(b.ms.SetListID(b.window));
    const DWORD opening = active.AddNewOp(SRadian(), GPoint3d(4000, 3050, 0));
    step(opening == SActive::kNone ? 0 : 1);

    const Bytes built = states.back();
    // Back to the empty model, one step at a time.
    for (size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(active.CanUndo() || k == 1) << k;
        active.Undo();
        // The same model; only the next material ID stays where it was.
        EXPECT_EQ(WithoutNextID(Stored()), WithoutNextID(states[k - 1])) << "undo of step " << k;
    }
    // And forward again.
    for (size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(active.CanRedo()) << k;
        active.Redo();
        while (active.CanRedo() && active.GetUndoData().GetRecord(active.GetUndoData().GetIndex())->m_nKind ==
                                       kivUndoData::kChanged)
            active.Redo();
        EXPECT_EQ(WithoutNextID(Stored()), WithoutNextID(states[k])) << "redo of step " << k;
    }
    EXPECT_EQ(Stored(), built);

    // Read back, the model stores the same bytes.
    SMaterials back;
    back.Setup(&b.list);
    EXPECT_TRUE(liststest::Load(built, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { back.Serialize(ar); }), built);
}

}  // namespace
