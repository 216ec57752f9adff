// The tree index table: lookups both ways, flags kept across a refill.
#include <gtest/gtest.h>

#include "morv/treeindex.h"

namespace {

HTREEITEM Item(uintptr_t n) { return reinterpret_cast<HTREEITEM>(n); }

TEST(TreeIndexTest, LookupsBothWaysAndMisses) {
    STreeIndexs t;
    t.Add(10, Item(100));
    t.Add(20, Item(200));
    t.Add(10, Item(300));  // a second entry for an existing ID
    EXPECT_EQ(t.GetSize(), 3);
    EXPECT_EQ(t[DWORD(10)], Item(100));  // the first match wins
    EXPECT_EQ(t[Item(300)], 10u);
    EXPECT_EQ(t[Item(999)], 0x7fffffffu);
    EXPECT_EQ(t[DWORD(99)], nullptr);
    EXPECT_EQ(t[2].m_hItem, Item(300));
    EXPECT_THROW(t[3], CInvalidArgException);
    int index = -5;
    EXPECT_FALSE(t.Find(index, DWORD(99)));
    EXPECT_EQ(index, -5);
    EXPECT_TRUE(t.Find(index, Item(200)));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(t.IsEmpty(DWORD(99)));
    EXPECT_FALSE(t.IsEmpty(Item(200)));
    DWORD id = 0;
    EXPECT_FALSE(t.GetID(Item(5), id));
    EXPECT_EQ(id, 0u);
}

TEST(TreeIndexTest, FlagsSurviveRefreshAndMissesChangeNothing) {
    STreeIndexs t;
    t.Add(1, Item(11));
    t.Add(2, Item(22));
    EXPECT_TRUE(t.SetExpand(DWORD(1), true));
    EXPECT_TRUE(t.SetLock(Item(22), true));
    EXPECT_FALSE(t.SetExpand(DWORD(3), true));
    EXPECT_FALSE(t.SetLock(Item(33), true));
    EXPECT_EQ(t[0].m_nFlags, 1u);
    EXPECT_EQ(t[1].m_nFlags, 2u);

    t.RefreshAll();
    EXPECT_EQ(t[DWORD(1)], nullptr);
    EXPECT_TRUE(t.SetTreeItem(1, Item(111)));
    EXPECT_TRUE(t.SetTreeItem(5, Item(555)));  // not listed: appended
    EXPECT_EQ(t.GetSize(), 3);
    EXPECT_TRUE(t.IsExpanded(Item(111)));
    EXPECT_FALSE(t.IsLock(DWORD(1)));
    EXPECT_TRUE(t.IsLock(DWORD(2)));
    EXPECT_FALSE(t.IsExpanded(DWORD(77)));
    t.SetExpand(0, false);
    EXPECT_FALSE(t.IsExpanded(0));
}

TEST(TreeIndexTest, RemovalKeepsOrder) {
    STreeIndexs t;
    for (DWORD i = 1; i <= 4; ++i) t.Add(i, Item(i * 10));
    EXPECT_TRUE(t.RemoveAt(DWORD(2)));
    EXPECT_TRUE(t.RemoveAt(Item(40)));
    EXPECT_FALSE(t.RemoveAt(DWORD(2)));
    EXPECT_THROW(t.RemoveAt(5), CInvalidArgException);
    ASSERT_EQ(t.GetSize(), 2);
    EXPECT_EQ(t[0].m_nID, 1u);
    EXPECT_EQ(t[1].m_nID, 3u);
    EXPECT_EQ(STreeIndex(3, Item(30)), t[1]);
    t.RemoveAll();
    EXPECT_EQ(t.GetSize(), 0);
}

}  // namespace
