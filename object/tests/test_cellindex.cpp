// The cell grid under the modeller's and the element kit's spatial lookups.
#include "object/cellindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

std::vector<int> NearIds(const SCellIndex& g, const SCellBox& q, bool clipped = false)
{
    std::vector<int> ids;
    const bool ok = clipped ? g.NearClipped(q, [&](int id) { ids.push_back(id); })
                            : g.Near(q, [&](int id) { ids.push_back(id); });
    if (!ok)
        ids.assign(1, -1);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool Meet(const SCellBox& a, const SCellBox& b)
{
    for (int k = 0; k < 3; ++k)
        if (a.hi[k] < b.lo[k] || b.hi[k] < a.lo[k])
            return false;
    return true;
}

} // namespace

TEST(CellIndex, CellsOfCoordinates)
{
    const SCellIndex g(0.5, 64, 1e6);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double v;
        bool on;
        int64_t cell;
    } cases[] = {
        {0.0, true, 0},       {0.49, true, 0},       {0.5, true, 1}, // a boundary belongs to the cell above
        {-0.0, true, 0},      {-1e-300, true, -1},   {-0.5, true, -1}, {-0.51, true, -2},
        {499999.9, true, 999999}, {500000.0, false, 0}, {-499999.3, true, -999999}, {-499999.9, false, 0},
        {INFINITY, false, 0}, {-INFINITY, false, 0}, {nan, false, 0},
    };
    for (const auto& c : cases) {
        int64_t cell = 0;
        EXPECT_EQ(g.CellOf(c.v, cell), c.on) << c.v;
        if (c.on) {
            EXPECT_EQ(cell, c.cell) << c.v;
        }
    }
    int64_t cell = 0;
    EXPECT_FALSE(SCellIndex().CellOf(0, cell));
    EXPECT_FALSE(SCellIndex(0, 64, 1e6).Usable());
    EXPECT_FALSE(SCellIndex(-1, 64, 1e6).Usable());
    EXPECT_FALSE(SCellIndex(NAN, 64, 1e6).Usable());
}

TEST(CellIndex, BoxesOverCellsAndWideOnes)
{
    SCellIndex g(1, 8, 1e6);
    g.Add(0, SCellBox::Point(0.5, 0.5, 0.5));
    g.Add(1, SCellBox{{-1.5, 0, 0}, {0.5, 0, 0}});  // cells -2..0 on x
    g.Add(2, SCellBox{{0, 0, 0}, {2.5, 2.5, 0}});   // 9 cells: wide
    g.Add(3, SCellBox::Point(2e6, 0, 0));           // off the grid: wide
    g.Add(4, SCellBox::Point(NAN, 0, 0));           // not a number: wide
    g.Add(5, SCellBox::Point(-7.25, 3, 0));
    EXPECT_EQ(g.Wide(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(NearIds(g, SCellBox::Point(0.9, 0.1, 0.9)), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(NearIds(g, SCellBox::Point(-1.2, 0.3, 0)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(NearIds(g, SCellBox::Point(-7.1, 3.5, 0.2)), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(NearIds(g, SCellBox{{-8, 0, 0}, {-6.5, 3, 0}}), (std::vector<int>{2, 3, 4, 5}));
    // Too many cells, a corner off the grid or not a number: no answer.
    EXPECT_EQ(NearIds(g, SCellBox{{0, 0, 0}, {2, 2, 0}}), std::vector<int>{-1});
    EXPECT_EQ(NearIds(g, SCellBox::Point(3e6, 0, 0)), std::vector<int>{-1});
    EXPECT_EQ(NearIds(g, SCellBox::Point(0, NAN, 0)), std::vector<int>{-1});
    EXPECT_EQ(NearIds(SCellIndex(), SCellBox::Point(0, 0, 0)), std::vector<int>{-1});

    // Cut to the grid, a box beyond it still hears the wide ids, and one
    // reaching back onto it the ids there.
    SCellIndex edge(1, 8, 100);
    edge.Add(0, SCellBox::Point(99.5, 0, 0));
    edge.Add(1, SCellBox::Point(100.5, 0, 0)); // off: wide
    EXPECT_EQ(NearIds(edge, SCellBox::Point(1e300, 0, 0), true), std::vector<int>{1});
    EXPECT_EQ(NearIds(edge, SCellBox{{99.9, 0, 0}, {INFINITY, 0, 0}}, true), (std::vector<int>{0, 1}));
    EXPECT_EQ(NearIds(edge, SCellBox::Point(-1e300, 0, 0), true), std::vector<int>{1});
    EXPECT_EQ(NearIds(edge, SCellBox::Point(NAN, 0, 0), true), std::vector<int>{-1});
    EXPECT_EQ(NearIds(edge, SCellBox{{1, 0, 0}, {0, 0, 0}}, true), std::vector<int>{-1}); // inside out
}

TEST(CellIndex, SweepDropsForGood)
{
    SCellIndex g(1, 64, 1e6);
    for (int id = 0; id < 6; ++id)
        g.Add(id, SCellBox::Point(0.5, 0.5, id % 2 ? 0.5 : 1e9));
    std::vector<int> seen;
    EXPECT_TRUE(g.Sweep(SCellBox::Point(0.5, 0.5, 0.5), [&](int id) {
        seen.push_back(id);
        return id != 3 && id != 2;
    }));
    EXPECT_EQ(seen, (std::vector<int>{5, 3, 1, 0, 2, 4})); // newest first in a cell, then the wide ones
    EXPECT_EQ(NearIds(g, SCellBox::Point(0.5, 0.5, 0.5)), (std::vector<int>{0, 1, 4, 5}));
    g.Sweep(SCellBox::Point(0.5, 0.5, 0.5), [](int) { return false; });
    EXPECT_EQ(NearIds(g, SCellBox::Point(0.5, 0.5, 0.5)), std::vector<int>{});
    g.Add(7, SCellBox::Point(0.5, 0.5, 0.5)); // an emptied cell takes ids again
    EXPECT_EQ(NearIds(g, SCellBox::Point(0.2, 0.2, 0.2)), std::vector<int>{7});
}

// Every id whose box meets the box asked about is answered, over negative
// and positive cells, boxes across cells and many cells filed (the table
// grows), compared with a look at every box.
TEST(CellIndex, AnswersEveryMeetingBox)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> at(-20, 20), size(0, 3);
    SCellIndex g(1.5, 27, 1e9);
    std::vector<SCellBox> boxes;
    for (int id = 0; id < 3000; ++id) {
        SCellBox b;
        for (int k = 0; k < 3; ++k) {
            b.lo[k] = std::round(at(random) * 2) / 2; // many on cell boundaries
            b.hi[k] = b.lo[k] + (id % 3 ? size(random) : 0);
        }
        boxes.push_back(b);
        g.Add(id, b);
    }
    int answered = 0;
    for (int round = 0; round < 500; ++round) {
        SCellBox q;
        for (int k = 0; k < 3; ++k) {
            q.lo[k] = at(random);
            q.hi[k] = q.lo[k] + size(random) / 2;
        }
        std::vector<int> ids;
        if (!g.Near(q, [&](int id) { ids.push_back(id); }))
            continue;
        ++answered;
        std::sort(ids.begin(), ids.end());
        for (int id = 0; id < int(boxes.size()); ++id)
            if (Meet(boxes[size_t(id)], q)) {
                ASSERT_TRUE(std::binary_search(ids.begin(), ids.end(), id)) << round << " " << id;
            }
    }
    EXPECT_GT(answered, 400);
}
