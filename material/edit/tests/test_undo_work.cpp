// What the undo history copies for a step: the elements the step and the
// refresh after it change, whatever the size of the building. A column
// moved as a drag lets it go and a click on another column, each with the
// program's refresh of the changed elements, on buildings of the same
// shape and of growing size: the history copies (and writes out to
// compare) as many elements on the largest as on the smallest.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "material/edit/active.h"
#include "material/edit/tests/changed_refresh.h"
#include "material/edit/undodata.h"
#include "material/element/tests/model_snapshot.h"
#include "material/foundation/tests/foundation_test.h"

namespace undowork {

struct Frame {
    elementfixture::ElementBuilding b;
    SActive active;
    std::vector<DWORD> columns;

    // `pairs` columns, each on a footing of its own, on the foundation floor.
    explicit Frame(int pairs) {
        foundationtest::SetHeights(b, 500, 300);
        for (int i = 0; i < pairs; ++i) {
            const GPoint2d at(6000.0 * (i % 16), -6000.0 * (i / 16));
            foundationtest::PutFooting(b, b.fFnd, at);
            columns.push_back(
                foundationtest::PutColumn(b, b.fFnd, GPoint3d(at.x, at.y, -800), 3000)->GetMaterialID());
        }
        modelsnapshot::Refresh(b.ms, true);
        active.Setup(&b.ms, nullptr);
    }
    // The program's refresh after a command: the changed elements by their IDs.
    void Refresh() { changedrefresh::Refresh(active, b.list, b.ms); }
    void Select(DWORD id) {
        active.RemoveAll();
        active.Add(id);
    }
    // The elements the history copied for the action and the refresh after it.
    template <class Action>
    unsigned long long Copied(const Action& action) {
        const unsigned long long from = kivUndoData::CopiesMade();
        action();
        Refresh();
        return kivUndoData::CopiesMade() - from;
    }
};

TEST(UndoWork, AStepCopiesWhatItAndItsRefreshChangeWhateverTheBuildingsSize) {
    struct Counted {
        unsigned long long move = 0, click = 0;
    };
    std::vector<Counted> counted;
    for (int pairs : {8, 64, 256}) {
        SCOPED_TRACE(std::to_string(pairs) + " columns on footings");
        Frame f(pairs);
        const DWORD moved = f.columns[f.columns.size() / 2], clicked = f.columns[f.columns.size() / 3];
        Counted c;
        f.Select(moved);
        f.Refresh();
        c.move = f.Copied([&f] {
            ASSERT_TRUE(f.active.MoveBy(GPoint3d(100, 0, 0)));
            f.active.Release();
        });
        c.click = f.Copied([&] { f.Select(clicked); });
        // The step holds the column as it moved; its footing's pedestal follows.
        EXPECT_LE(c.move, 8u);
        EXPECT_LE(c.click, 4u);
        counted.push_back(c);
    }
    for (size_t i = 1; i < counted.size(); ++i) {
        EXPECT_EQ(counted[i].move, counted[0].move) << "a move on building " << i;
        EXPECT_EQ(counted[i].click, counted[0].click) << "a click on building " << i;
    }
}

}  // namespace undowork
