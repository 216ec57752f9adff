#include <gtest/gtest.h>

#include <vector>

#include "jobbook/project/uselist.h"

namespace {

std::vector<unsigned long> Children(const SUseList& list, DWORD parent, bool recursive) {
    SArray<unsigned long> out;
    out.Add(999);  // replaced, not appended to
    const int n = list.GetChildIDs(out, parent, recursive);
    EXPECT_EQ(n, out.GetSize());
    return std::vector<unsigned long>(out.GetData(), out.GetData() + out.GetSize());
}

TEST(UseList, TableShapeAndNames) {
    const SUseList list;
    ASSERT_EQ(list.GetSize(), 115);
    EXPECT_EQ(list.GetName(0), CStringW(u"全体"));
    EXPECT_EQ(list.GetParentID(DWORD(0)), 0xFFFFFFFFu);
    EXPECT_EQ(list.Find(114), 18);
    EXPECT_EQ(list.GetName(DWORD(114)), CStringW(u"大学\uFF65短大"));
    EXPECT_EQ(list[18], CStringW(u"大学･短大"));
    EXPECT_EQ(list.Find(18), 19);
    EXPECT_EQ(list.GetName(DWORD(18)), CStringW(u"専門学校"));
    EXPECT_EQ(list.GetName(DWORD(14)), CStringW(u"幼稚園\uFF65保育園"));
    EXPECT_EQ(list.GetName(DWORD(113)), CStringW(u"その他"));
    EXPECT_EQ(list.GetParentID(DWORD(112)), 108u);
    EXPECT_EQ(list.GetParentID(DWORD(26)), 24u);
    // Every ID from 0 to 114 once; each parent stands above its child.
    std::vector<int> seen(115, 0);
    for (int i = 0; i < list.GetSize(); ++i) {
        ASSERT_LT(list.GetID(i), 115u);
        ++seen[list.GetID(i)];
        if (i > 0) {
            EXPECT_LT(list.Find(list.GetParentID(i)), i) << i;
        }
    }
    for (int n : seen) EXPECT_EQ(n, 1);
    EXPECT_EQ(list.GetIDs().GetSize(), 115);
}

TEST(UseList, UnknownIDs) {
    const SUseList list;
    for (DWORD id : {DWORD(115), DWORD(0x7fffffff)}) {
        EXPECT_TRUE(list.GetName(id).IsEmpty());
        EXPECT_TRUE(list[id].IsEmpty());
        EXPECT_EQ(list.GetParentID(id), 0x7fffffffu);
        EXPECT_EQ(list.Find(id), 0x7fffffff);
    }
}

TEST(UseList, ChildIDs) {
    const SUseList list;
    EXPECT_EQ(Children(list, 13, false), (std::vector<unsigned long>{14, 15, 16, 17, 114, 18}));
    EXPECT_EQ(Children(list, 23, true),
              (std::vector<unsigned long>{24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}));
    EXPECT_EQ(Children(list, 23, false), (std::vector<unsigned long>{24, 27, 28, 29, 30, 31, 32, 33}));
    EXPECT_EQ(Children(list, 0, false),
              (std::vector<unsigned long>{1, 12, 60, 70, 76, 80, 87, 92, 104, 108, 113}));
    const auto all = Children(list, 0, true);
    ASSERT_EQ(all.size(), 114u);
    // Depth first in table order: the whole table but the root.
    for (int i = 1; i < list.GetSize(); ++i) EXPECT_EQ(all[i - 1], list.GetID(i));
    EXPECT_TRUE(Children(list, 15, true).empty());
    EXPECT_TRUE(Children(list, 0x7fffffff, false).empty());
}

TEST(UseList, CopiesCompareByID) {
    const SUseList list;
    SUseList copy = list;
    EXPECT_EQ(copy.GetName(DWORD(66)), CStringW(u"ホテル"));
    EXPECT_TRUE(kivUseList(5, 1, u"a") == kivUseList(5, 2, u"b"));
    EXPECT_TRUE(kivUseList(5, 1, u"a") != kivUseList(6, 1, u"a"));
}

}  // namespace
