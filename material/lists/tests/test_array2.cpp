// The two-dimensional array: exact growth, rows that come back after a
// shrink, the removal rules and copies trimmed to their counts.
#include <gtest/gtest.h>

#include "material/lists/array2.h"

namespace {

using Grid = SArray2<DWORD>;

// Column c, row r holds 100 * c + r.
Grid Numbered(int columns, int rows) {
    Grid g;
    g.SetSize(columns, rows);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) g.GetData(c, r) = static_cast<DWORD>(100 * c + r);
    return g;
}

std::vector<DWORD> Column(const Grid& g, int c) {
    std::vector<DWORD> v;
    for (int r = 0; r < g.GetRowSize(); ++r) v.push_back(g.GetData(c, r));
    return v;
}

TEST(SArray2, NewArrayIsEmptyAndSizingWithoutColumnsAllocatesNothing) {
    Grid g;
    EXPECT_EQ(g.GetSize(), CSize(0, 0));
    EXPECT_EQ(g.GetColumnCapacity(), 0);
    EXPECT_EQ(g.GetRowCapacity(), 0);
    g.SetSize(0, 128);
    EXPECT_EQ(g.GetData(), nullptr);
    EXPECT_EQ(g.AddColumn(0), 0);
    ASSERT_NE(g[0], nullptr);
    EXPECT_EQ(Column(g, 0), std::vector<DWORD>(128, 0));
}

TEST(SArray2, ColumnsMadeWithoutRowCapacityGetBlocksWhenRowsGrow) {
    Grid g = Numbered(2, 3);
    g.RemoveAll();
    EXPECT_EQ(g.GetSize(), CSize(0, 0));
    EXPECT_EQ(g.AddColumn(7), 0);
    EXPECT_EQ(g.AddColumn(8), 1);
    EXPECT_EQ(g[0], nullptr);
    EXPECT_EQ(g.AddRow(5), 0);
    EXPECT_EQ(Column(g, 0), std::vector<DWORD>{5});
    EXPECT_EQ(Column(g, 1), std::vector<DWORD>{5});
    EXPECT_EQ(g.GetRowCapacity(), 1);
}

TEST(SArray2, CapacityGrowsExactly) {
    Grid g;
    for (int i = 0; i < 5; ++i) g.AddColumn(1);
    for (int i = 0; i < 7; ++i) g.AddRow(2);
    EXPECT_EQ(g.GetColumnCapacity(), 5);
    EXPECT_EQ(g.GetRowCapacity(), 7);
    g.GrowRow(-3);
    g.GrowColumn(-2);
    EXPECT_EQ(g.GetSize(), CSize(3, 4));
    EXPECT_EQ(g.GetColumnCapacity(), 5);  // shrinking keeps the capacities
    EXPECT_EQ(g.GetRowCapacity(), 7);
    EXPECT_EQ(g.GetData()[3], nullptr);   // dropped columns are freed
}

TEST(SArray2, DroppedRowsComeBackButRemovedRowsAreZero) {
    Grid g = Numbered(2, 3);
    g.GrowRow(-1);
    g.GrowRow(1);
    EXPECT_EQ(Column(g, 1), (std::vector<DWORD>{100, 101, 102}));
    g.RemoveRow(2);
    g.GrowRow(1);
    EXPECT_EQ(Column(g, 1), (std::vector<DWORD>{100, 101, 0}));
}

TEST(SArray2, RemoveRowShiftsAndOutOfRangeRemovesTheLast) {
    struct Case {
        int row;
        std::vector<DWORD> left;
    } cases[] = {
        {0, {101, 102, 103}},
        {1, {100, 102, 103}},
        {3, {100, 101, 102}},
        {9, {100, 101, 102}},
    };
    for (const Case& c : cases) {
        Grid g = Numbered(2, 4);
        g.RemoveRow(c.row);
        EXPECT_EQ(Column(g, 1), c.left) << "row " << c.row;
        EXPECT_EQ(Column(g, 0)[0], c.row == 0 ? 1u : 0u);
    }
}

TEST(SArray2, InsertRowAndColumnKeepTheOthersInOrder) {
    Grid g = Numbered(2, 3);
    g.InsertRow(1, 9);
    EXPECT_EQ(Column(g, 1), (std::vector<DWORD>{100, 9, 101, 102}));
    g.InsertRow(4, 8);  // at the row count: appends
    EXPECT_EQ(Column(g, 0), (std::vector<DWORD>{0, 9, 1, 2, 8}));

    g.InsertColumn(0, 7);
    ASSERT_EQ(g.GetColumnSize(), 3);
    EXPECT_EQ(Column(g, 0), std::vector<DWORD>(5, 7));
    EXPECT_EQ(Column(g, 1)[0], 0u);
    EXPECT_EQ(Column(g, 2)[0], 100u);
    g.InsertColumn(3, 6);
    EXPECT_EQ(Column(g, 3), std::vector<DWORD>(5, 6));
}

TEST(SArray2, RemoveColumn) {
    Grid g = Numbered(3, 2);
    g.RemoveColumn(1);
    ASSERT_EQ(g.GetColumnSize(), 2);
    EXPECT_EQ(Column(g, 1), (std::vector<DWORD>{200, 201}));
    EXPECT_EQ(g.GetData()[2], nullptr);

    Grid bare;
    bare.SetSize(3, 0);
    bare.RemoveColumn(0);  // without rows only the count drops
    EXPECT_EQ(bare.GetColumnSize(), 2);
    EXPECT_EQ(bare.GetColumnCapacity(), 3);
}

TEST(SArray2, CopiesHoldExactlyTheUsedPart) {
    Grid g = Numbered(4, 6);
    g.GrowColumn(-1);
    g.GrowRow(-2);
    Grid copy(g);
    EXPECT_EQ(copy.GetColumnCapacity(), 3);
    EXPECT_EQ(copy.GetRowCapacity(), 4);
    EXPECT_EQ(Column(copy, 2), (std::vector<DWORD>{200, 201, 202, 203}));
    Grid assigned;
    assigned.SetSize(1, 1);
    assigned = g;
    EXPECT_EQ(assigned.GetSize(), CSize(3, 4));
    EXPECT_EQ(Column(assigned, 1), Column(g, 1));
    assigned.GetData(0, 0) = 55;
    EXPECT_EQ(g.GetData(0, 0), 0u);  // independent blocks
    Grid empty;
    Grid fromEmpty(empty);
    EXPECT_EQ(fromEmpty.GetData(), nullptr);
}

}  // namespace
