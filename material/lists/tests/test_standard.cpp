// The operations the foundation, slab, wall, staircase and opening
// schedules share, run over every one of them.
#include <gtest/gtest.h>

#include "material/lists/list.h"

namespace {

// How each list adds a row of a given kind.
DWORD AddTo(SFoundationList& l, const CStringW& n, int kind) { return l.Add(n, kind); }
DWORD AddTo(SSlabList& l, const CStringW& n, int kind) { return l.Add(n, kind); }
DWORD AddTo(SWallList& l, const CStringW& n, int kind) { return l.Add(n, kind, 150.0); }
DWORD AddTo(SStaircaseList& l, const CStringW& n, int kind) { return l.Add(n, kind); }
DWORD AddTo(SOpeningList& l, const CStringW& n, int kind) { return l.Add(n, kind); }

template <class L>
struct StandardList : ::testing::Test {
    L list;
};
using Lists = ::testing::Types<SFoundationList, SSlabList, SWallList, SStaircaseList, SOpeningList>;
TYPED_TEST_SUITE(StandardList, Lists);

TYPED_TEST(StandardList, NamesAreUniqueAndIDsNeverReused) {
    auto& l = this->list;
    EXPECT_EQ(AddTo(l, u"T1", 0), 0u);
    EXPECT_EQ(AddTo(l, u"", 0), kNoListID);
    EXPECT_EQ(AddTo(l, u"T1", 1), kNoListID);
    EXPECT_EQ(l.GetNextID(), 1u);
    EXPECT_EQ(AddTo(l, u"T2", 1), 1u);
    EXPECT_EQ(l.FindName(u"T2"), 1u);
    EXPECT_EQ(l.FindName(u"T9"), kNoListID);
    EXPECT_EQ(l.GetName(DWORD(1)), CStringW(u"T2"));
    EXPECT_EQ(l.GetName(DWORD(7)), CStringW());
    EXPECT_EQ(l.GetData(DWORD(7)), nullptr);
    EXPECT_FALSE(l.SetName(0, u"T2"));
    EXPECT_FALSE(l.SetName(0, u""));
    EXPECT_TRUE(l.SetName(0, u"T1"));
    EXPECT_TRUE(l.SetName(0, u"T0"));
    SArray<DWORD> ids;
    EXPECT_EQ(l.GetListIDs(ids), 2);
    EXPECT_FALSE(l.MoveTo(1, 0));
}

TYPED_TEST(StandardList, CopiesPastTheEndTakeAnApostrophe) {
    auto& l = this->list;
    AddTo(l, u"T1", 1);
    const auto source = *l.GetData(0);
    ASSERT_TRUE(l.CopyData(l.GetSize(), source));
    EXPECT_EQ(l.GetName(1), CStringW(u"T1'"));
    EXPECT_EQ(l.GetData(1)->TypeCode(), source.TypeCode());
    EXPECT_TRUE(l.GetData(1)->IsUpdate());
    EXPECT_FALSE(l.CopyData(l.GetSize(), source));
    EXPECT_EQ(l.GetSize(), 2);
    ASSERT_TRUE(l.CopyData(1, source));  // into an existing row: name and ID stay
    EXPECT_EQ(l.GetName(1), CStringW(u"T1'"));
}

TYPED_TEST(StandardList, DeletionIsDeferredAndCancellable) {
    auto& l = this->list;
    AddTo(l, u"T1", 0);
    AddTo(l, u"T2", 0);
    l.ReleaseUpdate();
    EXPECT_FALSE(l.IsUpdate());
    ASSERT_TRUE(l.Delete(DWORD(0)));
    EXPECT_TRUE(l.IsDelete(0));
    EXPECT_TRUE(l.CancelDelete(DWORD(0)));
    EXPECT_FALSE(l.IsDelete(0));
    EXPECT_TRUE(l.IsUpdate());  // the row keeps its update mark
    EXPECT_FALSE(l.Delete(DWORD(9)));
    EXPECT_FALSE(l.CancelDelete(DWORD(9)));
    EXPECT_FALSE(l.IsDelete(9));
}

TYPED_TEST(StandardList, SortingByNaturalOrder) {
    auto& l = this->list;
    for (const char16_t* n : {u"T10", u"T2", u"A1"}) AddTo(l, n, 0);
    l.Sort();
    EXPECT_EQ(l.GetName(0), CStringW(u"A1"));
    EXPECT_EQ(l.GetName(1), CStringW(u"T2"));
    EXPECT_EQ(l.GetName(2), CStringW(u"T10"));
    EXPECT_EQ(l.GetID(2), 0u);
}

TYPED_TEST(StandardList, AssignmentCopiesRowsUnmarked) {
    auto& l = this->list;
    AddTo(l, u"T1", 0);
    TypeParam copy;
    copy = l;
    EXPECT_EQ(copy.GetSize(), 1);
    EXPECT_NE(copy.GetData(0), l.GetData(0));
    EXPECT_FALSE(copy.GetData(0)->IsUpdate());
    EXPECT_EQ(copy.GetNextID(), 1u);
}

TEST(SList, RegistryPurgesTheStandardLists) {
    SList list;
    list.m_Floor.Add(u"1F");
    list.SetDefaultSettings();
    const DWORD s = list.m_Slab.Add(u"S1", 0);
    list.m_Opening.Add(u"O1", 0);
    list.m_Slab.Delete(s);
    list.m_Opening.Delete(DWORD(0));
    list.m_Wall.Delete(list.m_Wall.FindName(u"EW18"));
    list.RemoveList();
    EXPECT_EQ(list.m_Slab.GetSize(), 0);
    EXPECT_EQ(list.m_Opening.GetSize(), 0);
    EXPECT_EQ(list.m_Wall.GetSize(), 7);
    EXPECT_EQ(list.m_Staircase.GetName(0), CStringW(u"K1"));
    EXPECT_FALSE(list.m_Pile.IsUpdate());
}

}  // namespace
