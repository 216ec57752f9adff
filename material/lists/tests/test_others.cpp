// The others schedule: row families by type code, the default slab steps and
// ledge, section values of Type2 rows, the solids of Type3 rows, and the
// list record that stores every row with its class.
#include <gtest/gtest.h>

#include <cmath>

#include "material/lists/list.h"
#include "material/lists/tests/lists_testenv.h"
#include "object/face.h"

namespace {

using liststest::ExpectPoints;
using liststest::Golden;

TEST(SOthersList, TypeCodesChooseTheRowClass) {
    SOthersList list;
    EXPECT_EQ(list.Add(u"X", 0x300), kNoListID);
    EXPECT_EQ(list.GetNextID(), 0u);
    const DWORD a = list.Add(u"A", 0);
    const DWORD b = list.Add(u"B", 0x101);
    const DWORD c = list.Add(u"C", 0x201);
    EXPECT_NE(dynamic_cast<kivOthersList1*>(list.GetData(a)), nullptr);
    EXPECT_NE(dynamic_cast<kivOthersList2*>(list.GetData(b)), nullptr);
    auto* three = dynamic_cast<kivOthersList3*>(list.GetData(c));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->m_Object.m_baseParts, 18);
    ExpectPoints(list.GetData(b)->GetShape(), {{-100, -100}, {-100, 100}, {100, 100}, {100, -100}});
    EXPECT_FALSE(list.CopyData(1, *list.GetData(c)));  // across families
    EXPECT_TRUE(list.CopyData(list.GetSize(), *list.GetData(c)));
    EXPECT_NE(dynamic_cast<kivOthersList3*>(list.GetData(3)), nullptr);
    SOthersList copy;
    copy = list;
    EXPECT_NE(dynamic_cast<kivOthersList3*>(copy.GetData(2)), nullptr);
    EXPECT_EQ(kivOthersList::GetTypeName(0x102), CStringW(u"防水アゴ"));
    EXPECT_EQ(kivOthersList::GetTypeName(7), CStringW(u"Type1"));
    EXPECT_EQ(kivOthersList::GetTypeName(0x103), CStringW());
}

TEST(SOthersList, DefaultStepsAndLedge) {
    SOthersList list;
    list.SetDefaultSettings();
    ASSERT_EQ(list.GetSize(), 7);
    EXPECT_EQ(list.GetName(0), CStringW(u"スラブ段差50"));
    EXPECT_EQ(list.GetID(6), 6u);
    ExpectPoints(list.GetData(0)->GetShape(), {{-75, 0}, {125, 0}, {125, 150}, {75, 200}, {-75, 200}});
    EXPECT_EQ(list.GetName(6), CStringW(u"防水アゴ"));
    ExpectPoints(list.GetData(6)->GetShape(), {{-50, 0}, {50, 30}, {50, 150}, {-50, 150}});
    SArray<DWORD> ids;
    EXPECT_EQ(list.GetListIDs(ids, 0x100), 7);
    EXPECT_EQ(list.GetListIDs(ids, 0x200), 0);
}

TEST(kivOthersList2, ParapetValuesKeepTheirOrder) {
    kivOthersList2 p(0, u"P", 0x100);
    ASSERT_TRUE(p.SetValue(2, 600));
    ASSERT_TRUE(p.SetValue(6, 150));
    ASSERT_TRUE(p.SetValue(4, 200));
    EXPECT_FALSE(p.SetValue(2, 300));  // below 150 + 200
    EXPECT_TRUE(p.SetValue(2, 350));
    EXPECT_FALSE(p.SetValue(5, 201));
    EXPECT_FALSE(p.SetValue(1, 10));
    EXPECT_FALSE(p.SetValue(0, -1));
    EXPECT_EQ(p.GetValue(2), 350.0);
    EXPECT_FALSE(p.SetRect(SRect2d(0, -100, 100, 0)));
    EXPECT_FALSE(p.SetType(0x103));
}

TEST(kivOthersList3, MachineFoundationFacesAndTheirFormwork) {
    kivOthersList3 m(0, u"M", 0x200);
    ASSERT_TRUE(m.SetRect(SRect3d(-500, -500, 0, 500, 500, 800)));
    ASSERT_TRUE(m.SetValue(3, 100));
    ASSERT_TRUE(m.SetValue(6, 100));
    ASSERT_TRUE(m.SetValue(4, 200));
    ASSERT_TRUE(m.SetValue(5, 50));
    EXPECT_GT(std::fabs(m.m_Object.GetVolume()), 800.0 * 800 * 800);
    EXPECT_LT(std::fabs(m.m_Object.GetVolume()), 1000.0 * 1000 * 800);
    auto slopedTopCalculated = [&] {
        for (INT_PTR i = 0; i < m.m_Object.m_faces.GetSize(); ++i) {
            const SFace& f = m.m_Object.m_faces[i];
            if (f.m_type == kFaceLid && f.IsCalculate()) return true;
        }
        return false;
    };
    EXPECT_TRUE(slopedTopCalculated());
    ASSERT_TRUE(m.SetValue(6, 99));
    EXPECT_FALSE(slopedTopCalculated());
    EXPECT_FALSE(m.SetValue(3, 600));  // more than half the width
    EXPECT_EQ(m.GetValue(0), 1000.0);
    EXPECT_EQ(m.GetValue(2), 800.0);
}

TEST(kivOthersList3, StepStairCountsWholeSteps) {
    kivOthersList3 s(0, u"S", 0x201);
    ASSERT_TRUE(s.SetType(0x201));  // a new step stair gets one step
    ASSERT_TRUE(s.SetRect(SRect3d(-500, -500, 0, 500, 500, 400)));
    ASSERT_TRUE(s.SetValue(4, 2.4));
    EXPECT_GT(s.m_Object.m_faces.GetSize(), 0);
    EXPECT_FALSE(s.SetValue(4, 0.4));
    ASSERT_TRUE(s.SetValue(4, 3));
    ASSERT_TRUE(s.SetValue(3, 10));
    EXPECT_FALSE(s.SetValue(1, 29));
    EXPECT_TRUE(s.SetValue(1, 30));
    EXPECT_FALSE(s.SetValue(5, 1));
    EXPECT_EQ(s.GetValue(5), 0.0);
}

TEST(SOthersList, RecordKeepsTheRowClasses) {
    SOthersList list;
    list.Add(u"W", 0);
    list.GetData(0)->SetValue(0, 250);
    const DWORD p = list.Add(u"P", 0x100);
    list.GetData(p)->SetValue(3, 40);
    list.Add(u"M", 0x200);
    const liststest::Bytes bytes = liststest::Store([&](CArchive& ar) { list.Serialize(ar); });
    // Version, next ID, count, then the first row's new class tag and body.
    const liststest::Bytes head = Golden()
        .u32(11).u32(3).count(3)
        .u16(0xFFFF).u16(10).u16(14).bytes(liststest::Bytes{'k', 'i', 'v', 'O', 't', 'h', 'e', 'r', 's', 'L', 'i', 's', 't', '1'})
        .u32(0).text("W").i32(0).f64(250);
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    SOthersList read;
    ASSERT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { read.Serialize(ar); }));
    ASSERT_EQ(read.GetSize(), 3);
    auto* two = dynamic_cast<kivOthersList2*>(read.GetData(p));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetValue(3), 40.0);
    EXPECT_NE(dynamic_cast<kivOthersList3*>(read.GetData(2)), nullptr);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), bytes);
}

TEST(SOthersList, OlderType2RowsBecomeFreeOutlines) {
    const Golden old = Golden()
        .u32(10).u32(1).u32(1)
        .u16(0xFFFF).u16(10).u16(14).bytes(liststest::Bytes{'k', 'i', 'v', 'O', 't', 'h', 'e', 'r', 's', 'L', 'i', 's', 't', '2'})
        .u32(0).text("P").i32(0x100)
        .u32(11).i32(1).i32(1).i32(0).f64(-5).f64(-5).f64(0.0).i32(1)
        .f64(-5).f64(-10).f64(5).f64(0);
    SOthersList read;
    ASSERT_TRUE(liststest::Load(old, [&](CArchive& ar) { read.Serialize(ar); }));
    ASSERT_EQ(read.GetSize(), 1);
    EXPECT_EQ(read.GetData(0)->GetType(), 0x119);
    EXPECT_EQ(read.GetData(0)->GetValue(3), 0.0);
}

TEST(SOthersList, ClassesOutsideTheFamilyAreRefused) {
    const Golden bad = Golden().u32(11).u32(1).count(1).u16(0xFFFF).u16(0xFFFF).u16(5).bytes(liststest::Bytes{'S', 'L', 'i', 's', 't'});
    SOthersList read;
    EXPECT_THROW(liststest::Load(bad, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException);
}

}  // namespace
