// The default tree of formwork surface categories.
#include <gtest/gtest.h>

#include <vector>

#include "material/lists/tree.h"

namespace {

std::vector<DWORD> Ids(const SArray<DWORD>& a) { return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize()); }

TEST(STreeData, DefaultTreeHoldsFourBranchesOfFifteen) {
    const STreeData& t = STreeData::Default();
    ASSERT_EQ(t.GetSize(), 60);
    EXPECT_EQ(t[0].m_strName, CStringW(u"天井裏"));
    EXPECT_EQ(t[15].m_strName, CStringW(u"レベル１"));
    EXPECT_EQ(t[15].m_dwID, 24u);
    EXPECT_EQ(t[59].m_dwID, 84u);
    EXPECT_EQ(t[59].m_strName, CStringW(u"雑"));
    EXPECT_EQ(t[t.Find(3)].m_strName, CStringW(u"スラブ･梁･柱"));
    EXPECT_EQ(t.GetParentID(t.Find(83)), 81u);
    EXPECT_EQ(t.GetParentID(t.Find(47)), kNoListID);
    for (DWORD id : {DWORD(20), DWORD(46), DWORD(85), kNoListID}) EXPECT_EQ(t.Find(id), 0x7fffffff) << id;
}

TEST(STreeData, DescendantsAndDepth) {
    const STreeData& t = STreeData::Default();
    EXPECT_EQ(Ids(t.GetChildIDs(t.Find(31))), (std::vector<DWORD>{32, 33, 34}));
    std::vector<DWORD> all;
    for (DWORD id = 2; id <= 14; ++id) all.push_back(id);
    EXPECT_EQ(Ids(t.GetChildIDs(t.Find(1))), all);
    EXPECT_TRUE(Ids(t.GetChildIDs(t.Find(84))).empty());
    EXPECT_EQ(t.GetDepth(t.Find(3)), 3);
    EXPECT_EQ(t.GetDepth(t.Find(70)), 0);
    EXPECT_EQ(t.GetDepth(0), 0);
    EXPECT_TRUE(t.HasChildren(t.Find(31)));
    EXPECT_FALSE(t.HasChildren(t.Find(32)));
}

TEST(STreeData, AddInsertsBeforeTheParentsNextSibling) {
    STreeData t;
    const int wall = t.Find(7);
    const int at = t.Add(7, 200, u"追加");
    // After the wall's three children, before the riser group.
    EXPECT_EQ(at, wall + 4);
    EXPECT_EQ(t[at + 1].m_dwID, 11u);
    EXPECT_EQ(t.GetDepth(at), 3);
    // An unknown parent makes a top category at the end.
    const int top = t.Add(999, 300, u"外");
    EXPECT_EQ(top, 61);
    EXPECT_EQ(t.GetParentID(top), kNoListID);
}

TEST(STreeData, SecondSwitchIsClearedByAnyAncestor) {
    STreeData t;
    const int slab = t.Find(3);
    EXPECT_TRUE(t.IsChecked(slab));
    t.SetSwitch1(t.Find(1), false);  // the surface above it
    EXPECT_FALSE(t.IsChecked(slab));
    EXPECT_TRUE(t.IsChecked(t.Find(0)));
    t.SetSwitch1(t.Find(1), true);
    t.SetSwitch2(slab, false);
    EXPECT_FALSE(t.IsChecked(slab));
    EXPECT_TRUE(t.IsChecked(t.Find(4)));
}

}  // namespace
