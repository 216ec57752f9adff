// The span list: the no-span row, trimmed unique names, copies and moves,
// the two switches, immediate removal and the stored records.
#include <gtest/gtest.h>

#include "material/lists/span.h"
#include "material/lists/tests/lists_testenv.h"

namespace {

using liststest::Golden;

std::vector<CStringW> Names(const SSpanList& s) {
    std::vector<CStringW> v;
    for (int i = 0; i < s.GetSize(); ++i) v.push_back(s.GetAt(i).m_strName);
    return v;
}

struct Spans : ::testing::Test {
    SSpanList spans;
    DWORD a = 0, b = 0;
    void SetUp() override {
        spans.SetDefaultSettings();
        a = spans.AddSpan(u"A");
        b = spans.AddSpan(u"B");
        spans.ReleaseUpdate();
    }
};

TEST_F(Spans, DefaultsGiveTheNoSpanRow) {
    SSpanList fresh;
    fresh.SetDefaultSettings();
    ASSERT_EQ(fresh.GetSize(), 1);
    EXPECT_EQ(fresh.GetAt(0).m_dwID, 0u);
    EXPECT_TRUE(fresh.GetAt(0).m_strName.IsEmpty());
    EXPECT_TRUE(fresh.IsEstimationValid(0));
    EXPECT_EQ(fresh.GetNextID(), 1u);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
}

TEST_F(Spans, NamesAreTrimmedAndUnique) {
    EXPECT_EQ(spans.AddSpan(u"   "), kNoListID);
    EXPECT_EQ(spans.AddSpan(u" A "), kNoListID);
    const DWORD c = spans.AddSpan(u"  C  ");
    EXPECT_EQ(spans.GetName(c), CStringW(u"C"));
    EXPECT_TRUE(spans.IsUpdated(c));
    EXPECT_TRUE(spans.SetName(0, u""));
    EXPECT_FALSE(spans.SetName(a, u" "));
    EXPECT_TRUE(spans.SetName(a, u"A"));   // its own name
    EXPECT_FALSE(spans.SetName(a, u"B"));
    EXPECT_FALSE(spans.SetName(99, u"Q"));
    EXPECT_TRUE(spans.SetName(a, u" A2"));
    EXPECT_EQ(spans.Find(CStringW(u"A2")), a);
    EXPECT_EQ(spans[a], CStringW(u"A2"));
}

TEST_F(Spans, CopiesAreNumberedAndNeverGoBeforeTheFirstRow) {
    ASSERT_TRUE(spans.CopyTo(a, kNoListID));
    ASSERT_TRUE(spans.CopyTo(a, b));
    EXPECT_EQ(Names(spans), (std::vector<CStringW>{u"", u"A", u"A(2)", u"B", u"A(1)"}));
    EXPECT_TRUE(spans.IsUpdated(spans.Find(CStringW(u"A(2)"))));
    EXPECT_FALSE(spans.IsUpdated(a));
    EXPECT_FALSE(spans.CopyTo(a, 0));
    EXPECT_FALSE(spans.CopyTo(99, kNoListID));
    EXPECT_FALSE(spans.CopyTo(a, 99));
    EXPECT_TRUE(spans.CopyTo(0, kNoListID));  // the no-span row can be copied
    EXPECT_EQ(Names(spans).back(), CStringW(u"(1)"));
}

TEST_F(Spans, MovesKeepTheFirstRowInPlace) {
    EXPECT_FALSE(spans.MoveTo(0, kNoListID));
    EXPECT_FALSE(spans.MoveTo(b, 0));
    ASSERT_TRUE(spans.MoveTo(b, a));
    EXPECT_EQ(Names(spans), (std::vector<CStringW>{u"", u"B", u"A"}));
    EXPECT_TRUE(spans.IsUpdated(b));
    ASSERT_TRUE(spans.MoveTo(b, kNoListID));
    EXPECT_EQ(Names(spans), (std::vector<CStringW>{u"", u"A", u"B"}));
}

TEST_F(Spans, RemovalIsImmediateAndShowsThroughTheFirstRow) {
    EXPECT_FALSE(spans.RemoveSpan(0));
    EXPECT_FALSE(spans.IsUpdated());
    ASSERT_TRUE(spans.RemoveSpan(a));
    EXPECT_TRUE(spans.IsListEmpty(a));
    EXPECT_TRUE(spans.IsUpdated());
    EXPECT_TRUE(spans.IsUpdated(0));
    EXPECT_EQ(spans.AddSpan(u"A"), 3u);  // IDs are not reused
}

TEST_F(Spans, EstimationNeedsBothSwitches) {
    ASSERT_TRUE(spans.ValidateObject(a, false));
    EXPECT_FALSE(spans.IsEstimationValid(a));
    EXPECT_FALSE(spans.IsObjectValid(a));
    ASSERT_TRUE(spans.ValidateEstimation(a, true));
    EXPECT_FALSE(spans.IsEstimationValid(a));
    spans.ValidateObject(a, true);
    EXPECT_TRUE(spans.IsEstimationValid(a));
    spans.ValidateEstimation(b, false);
    EXPECT_TRUE(spans.IsObjectValid(b));
    EXPECT_FALSE(spans.IsEstimationValid(b));
    EXPECT_FALSE(spans.ValidateEstimation(99, true));
    EXPECT_FALSE(spans.IsObjectValid(99));
}

TEST(SSpanList, RecordRoundTripsByteForByte) {
    const Golden record = Golden()
        .u32(11).u32(4).count(3)
        .u32(0).text("").u32(0x101)
        .u32(1).text("X1").u32(0x100)
        .u32(3).text("\x8a\xee\x91\x62").u32(0x001);
    SSpanList read;
    ASSERT_TRUE(liststest::Load(record, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(read.GetNextID(), 4u);
    EXPECT_EQ(read.GetName(3), CStringW(u"基礎"));
    EXPECT_TRUE(read.IsObjectValid(1));
    EXPECT_FALSE(read.IsUpdated());
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), record.get());
}

TEST(SSpanList, OlderRecordNumbersTheNames) {
    const Golden old = Golden().u32(10).u32(3).text("").text("X1").text("X2");
    SSpanList read;
    read.SetDefaultSettings();
    read.AddSpan(u"gone");
    ASSERT_TRUE(liststest::Load(old, [&](CArchive& ar) { read.Serialize(ar); }));
    ASSERT_EQ(read.GetSize(), 3);
    EXPECT_EQ(read.GetName(2), CStringW(u"X2"));
    EXPECT_TRUE(read.IsEstimationValid(0));
    EXPECT_TRUE(read.IsEstimationValid(2));
    EXPECT_EQ(read.GetNextID(), 3u);
}

}  // namespace
