#include <gtest/gtest.h>

#include <cstdlib>

#include "jobbook/estimation/reportdata.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "object/solid.h"

using estimationtest::Bytes;
using estimationtest::Element;
using estimationtest::Load;
using estimationtest::Store;

namespace {

// The base record on its own, as the record classes see it.
class Record : public SReportData {
public:
    Record() = default;
    Record(const SMaterial* e, DWORD span) : SReportData(e, span) {}
    Record(const SMaterial* e, const SObject* solid) : SReportData(e, solid) {}
    Record(DWORD id, DWORD floor, BYTE parts, const char16_t* name) {
        m_dwMaterialID = id;
        m_dwFloorID = floor;
        m_nParts = parts;
        m_strName = name;
    }
    void SetParts(BYTE p) { m_nParts = p; }
    void SetSpan(DWORD s) { m_dwSpanID = s; }
};

const std::vector<BYTE> kHashira = {0x92, 0x8C};  // 柱 in code page 932

}  // namespace

TEST(ReportData, DefaultRecordBytesAndNoParts) {
    Record r;
    EXPECT_EQ(r.GetMaterialID(), 0x7fffffffu);
    EXPECT_EQ(r.GetFloorID(), 0x7fffffffu);
    EXPECT_EQ(r.GetSpanID(), 0x7fffffffu);
    EXPECT_EQ(r.GetParts(), 0);
    const Bytes golden = Bytes().u32(0x7fffffff).u32(0x7fffffff).u32(0x7fffffff).u8(0).u8(0).u8(0).u8(0);
    EXPECT_EQ(golden.size(), 16u);
    EXPECT_EQ(Store([&](CArchive& ar) { r.Serialize(ar, 27); }), golden);
    r.SetParts(255);
    EXPECT_EQ(r.GetParts(), 0x7fffffff);
    r.SetParts(200);  // kept as it is, not taken for "none"
    EXPECT_EQ(r.GetParts(), 200);
}

TEST(ReportData, BuiltFromElementAndSolid) {
    const Element e(7, 2, 0x105, u"柱", 4);
    const Record bySpan(&e, DWORD(9));
    EXPECT_EQ(bySpan.GetMaterialID(), 7u);
    EXPECT_EQ(bySpan.GetFloorID(), 2u);
    EXPECT_EQ(bySpan.GetSpanID(), 9u);
    EXPECT_EQ(bySpan.GetParts(), 5);  // low byte of the element's parts code
    EXPECT_EQ(bySpan.GetName(), CStringW(u"柱"));
    EXPECT_EQ(bySpan.GetListName(), CStringW(u"C1"));
    EXPECT_EQ(bySpan.GetListSize(), CStringW(u"600x600"));

    SObject solid;
    solid.m_spanID = 12;
    EXPECT_EQ(Record(&e, &solid).GetSpanID(), 12u);
    EXPECT_EQ(Record(&e, static_cast<const SObject*>(nullptr)).GetSpanID(), 0x7fffffffu);

    Record copy;
    copy = bySpan;
    EXPECT_EQ(copy.GetListSize(), CStringW(u"600x600"));
    EXPECT_TRUE(copy == bySpan);
    EXPECT_FALSE(Record(8, 2, 5, u"柱") == bySpan);
    EXPECT_TRUE(Record(7, 9, 1, u"other") == bySpan);  // only the element counts
}

TEST(ReportData, CompareOrder) {
    struct Case {
        Record a, b;
        int sign;
    } cases[] = {
        {Record(1, 1, 9, u"Z"), Record(0, 2, 0, u"A"), -1},       // floor first
        {Record(1, 0xffffffff, 0, u"A"), Record(1, 1, 0, u"A"), 1},  // unsigned floors
        {Record(1, 1, 3, u"Z"), Record(0, 1, 4, u"A"), -1},       // then parts byte
        {Record(1, 1, 255, u"A"), Record(0, 1, 4, u"A"), 1},
        {Record(9, 1, 3, u"G2"), Record(1, 1, 3, u"G10"), -1},    // natural name order
        {Record(1, 1, 3, u"G10"), Record(9, 1, 3, u"G2"), 1},
        {Record(3, 1, 3, u"G2"), Record(4, 1, 3, u"G2"), -1},     // then material ID
        {Record(0x80000000, 1, 3, u"G2"), Record(4, 1, 3, u"G2"), 1},
        {Record(4, 1, 3, u"G2"), Record(4, 1, 3, u"G2"), 0},
    };
    for (const Case& c : cases) {
        const SReportData* pa = &c.a;
        const SReportData* pb = &c.b;
        const int r = SReportData::Compare(&pa, &pb);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << CStringA(c.a.GetName()).GetString() << " " << c.a.GetMaterialID();
    }

    Record g10(1, 1, 3, u"G10"), g2(2, 1, 3, u"G2"), g1(3, 1, 2, u"G9");
    const SReportData* list[] = {&g10, &g2, &g1};
    std::qsort(list, 3, sizeof(list[0]), SReportData::Compare);
    EXPECT_EQ(list[0], &g1);
    EXPECT_EQ(list[1], &g2);
    EXPECT_EQ(list[2], &g10);
}

TEST(ReportData, CurrentLayoutRoundTrip) {
    const Element e(0x01020304, 5, 23, u"柱", 4);
    Record r(&e, DWORD(0x11223344));
    const Bytes golden = Bytes()
                             .u32(0x01020304)
                             .u32(5)
                             .u32(0x11223344)
                             .u8(23)
                             .str(kHashira)
                             .str({'C', '1'})
                             .str({'6', '0', '0', 'x', '6', '0', '0'});
    EXPECT_EQ(Store([&](CArchive& ar) { r.Serialize(ar, 27); }), golden);
    Record back;
    EXPECT_TRUE(Load(golden, [&](CArchive& ar) { back.Serialize(ar, 27); }));
    EXPECT_EQ(back.GetMaterialID(), 0x01020304u);
    EXPECT_EQ(back.GetSpanID(), 0x11223344u);
    EXPECT_EQ(back.GetParts(), 23);
    EXPECT_EQ(back.GetName(), CStringW(u"柱"));
    EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar, 26); }), golden);
}

TEST(ReportData, OldLayout) {
    // Span byte 3; parts code 10 of the old numbering is code 23 today.
    const Bytes old =
        Bytes().i32(10).u32(0x55).u32(6).u8(3).u8(10).str(kHashira).str({'C', '1'}).str({});
    Record r;
    EXPECT_TRUE(Load(old, [&](CArchive& ar) { r.SerializeOld(ar); }));
    EXPECT_EQ(r.GetMaterialID(), 0x55u);
    EXPECT_EQ(r.GetFloorID(), 6u);
    EXPECT_EQ(r.GetSpanID(), 3u);
    EXPECT_EQ(r.GetParts(), 23);
    EXPECT_EQ(r.GetName(), CStringW(u"柱"));
    EXPECT_EQ(r.GetListName(), CStringW(u"C1"));
    EXPECT_EQ(Store([&](CArchive& ar) { r.SerializeOld(ar); }), old);

    struct Case {
        BYTE stored;
        int parts;
    } parts[] = {{255, 0x7fffffff}, {0, 0}, {9, 9}, {99, 112}, {250, 250}};
    for (const Case& c : parts) {
        Bytes b = Bytes().i32(7).u32(1).u32(1).u8(0x40).u8(c.stored).str({}).str({}).str({});
        Record x;
        EXPECT_TRUE(Load(b, [&](CArchive& ar) { x.SerializeOld(ar); }));
        EXPECT_EQ(x.GetParts(), c.parts) << int(c.stored);
        EXPECT_EQ(x.GetSpanID(), 0x40u);
    }

    // Storing keeps only the low byte of the span and maps 10..22 to 9.
    Record wide(1, 1, 15, u"");
    wide.SetSpan(0x1234);
    EXPECT_EQ(Store([&](CArchive& ar) { wide.SerializeOld(ar); }),
              Bytes().i32(10).u32(1).u32(1).u8(0x34).u8(9).str({}).str({}).str({}));
}

TEST(ReportData, DamagedInputRaises) {
    const Element e(1, 2, 3, u"柱", 4);
    const std::vector<BYTE> cur = Store([&](CArchive& ar) { Record(&e, DWORD(1)).Serialize(ar, 27); });
    const std::vector<BYTE> old = Store([&](CArchive& ar) { Record(&e, DWORD(1)).SerializeOld(ar); });
    for (size_t n : {size_t(0), size_t(3), size_t(12), size_t(13), cur.size() - 1}) {
        Record r;
        EXPECT_THROW(Load(std::vector<BYTE>(cur.begin(), cur.begin() + n), [&](CArchive& ar) { r.Serialize(ar, 27); }),
                     CArchiveException)
            << n;
    }
    for (size_t n : {size_t(2), size_t(13), old.size() - 1}) {
        Record r;
        EXPECT_THROW(Load(std::vector<BYTE>(old.begin(), old.begin() + n), [&](CArchive& ar) { r.SerializeOld(ar); }),
                     CArchiveException)
            << n;
    }
    // A string longer than what is left.
    Record r;
    EXPECT_THROW(Load(Bytes().u32(1).u32(1).u32(1).u8(1).u8(200).u8('a'), [&](CArchive& ar) { r.Serialize(ar, 27); }),
                 CArchiveException);
}
