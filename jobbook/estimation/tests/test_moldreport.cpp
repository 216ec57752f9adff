#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "jobbook/estimation/estimationlists.h"
#include "jobbook/estimation/moldreport.h"
#include "jobbook/estimation/reportlist.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "morv/text.h"
#include "object/partstable.h"
#include "object/solid.h"
#include "platform/core/asan.h"

using estimationtest::Bytes;
using estimationtest::Element;
using estimationtest::Load;
using estimationtest::Base;
using estimationtest::Loaded;
using estimationtest::Narrow;
using estimationtest::Spans;
using estimationtest::Store;
using estimationtest::Stored;
using estimationtest::Vec;

namespace {

constexpr DWORD kAnyID = 0x7fffffff;
constexpr int kAny = 0x7fffffff;

// An element record of the element, floor, span and parts with the entries.
SMoldData* Mold(DWORD id, DWORD floor, DWORD span, int parts, std::vector<std::array<double, 5>> entries = {}) {
    SObject solid;
    solid.m_spanID = span;
    const Element e(id, floor, parts, u"柱", 4);
    auto* r = new SMoldData(&e, &solid);
    for (const auto& x : entries) {
        // cast, form, style, type, area: stored through the record's layout
        Bytes b;
        b.u8(static_cast<uint8_t>(x[0])).u8(static_cast<uint8_t>(x[1])).u8(static_cast<uint8_t>(x[2]));
        b.u8(static_cast<uint8_t>(x[3])).f64(x[4]);
        kivMoldData d;
        Load(b, [&](CArchive& ar) { d.Serialize(ar, 27); });
        *r += d;
    }
    return r;
}

SOpeningMoldData* Opening(DWORD id, DWORD floor, DWORD span) {
    return Loaded<SOpeningMoldData>(Base(id, floor, span, 9).f64(4.0).f64(1.5));
}

SDrainMoldData* Drain(DWORD id, DWORD floor, DWORD span, double length) {
    return Loaded<SDrainMoldData>(Base(id, floor, span, 17).f64(length));
}

SArray<int> Labels(std::initializer_list<int> labels) {  // 1: span 11, 9: no such label
    SArray<int> a;
    for (int l : labels) a.Add(l);
    return a;
}

}  // namespace

TEST(MoldReport, NewReportAndBothNamesOfTheSettings) {
    SMoldReport report;
    EXPECT_EQ(report.GetOwner(), nullptr);
    EXPECT_EQ(report.m_ExtractData.GetSize(), 43);
    EXPECT_EQ(report.m_ExtractData[30].GetName(), CStringW(u"山留面"));
    SMoldReport::ExtractData copy(report.m_ExtractData);
    SMoldReport::ExtractItem item(u" 名前 ", true, false);
    SMoldReport::Condition any(kAny, 1, 2, 3);
    EXPECT_EQ(copy.GetSize(), 43);
    EXPECT_EQ(item.GetName(), CStringW(u"名前"));
    EXPECT_EQ(any.parts, 255);
    static_assert(std::is_same_v<SMoldReport::ExtractData, SMoldReportExtractData>);
}

TEST(MoldReport, SelectsRecordsBySpanFloorAndParts) {
    SMoldReport report;
    report.m_MoldData.Add(Mold(7, 1, 10, 5));
    report.m_MoldData.Add(Mold(4, 1, 11, 255));
    report.m_MoldData.Add(Mold(7, 2, 11, 5));
    report.m_OpeningData.Add(Opening(7, 1, 12));
    report.m_DrainData.Add(Drain(7, 2, 0, 2.5));
    report.m_DrainData.Add(Drain(8, 2, 0, 1.25));

    EXPECT_EQ(Vec(report.GetLabels(Spans({}), kAnyID, kAny)), std::vector<int>{});
    EXPECT_EQ(Vec(report.Find(Spans({}), 7)), std::vector<int>{});
    EXPECT_EQ(Vec(report.GetObjectIDs(Spans({}), kAnyID, kAny)), std::vector<DWORD>{});
    EXPECT_EQ(Vec(report.GetLabels(kAnyID, kAnyID, kAny)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Vec(report.GetLabels(kAnyID, kAnyID, 255)), std::vector<int>{});
    EXPECT_EQ(Vec(report.GetLabels(kAnyID, kAnyID, 5)), (std::vector<int>{0, 2}));
    EXPECT_EQ(Vec(report.GetLabels(11, kAnyID, kAny)), (std::vector<int>{1, 2}));
    EXPECT_EQ(Vec(report.GetLabels(Spans({10, 11}), 1, kAny)), (std::vector<int>{0, 1}));
    EXPECT_EQ(Vec(report.GetObjectIDs(kAnyID, kAnyID, kAny)), (std::vector<DWORD>{7, 4}));
    EXPECT_EQ(Vec(report.GetObjectIDs(Spans({11}), kAnyID, kAny)), (std::vector<DWORD>{4, 7}));
    EXPECT_EQ(Vec(report.Find(7)), (std::vector<int>{0, 2}));
    EXPECT_EQ(Vec(report.Find(Spans({11}), 7)), std::vector<int>{2});
    EXPECT_EQ(Vec(report.FindOpening(Spans({12}), 7)), std::vector<int>{0});
    EXPECT_EQ(Vec(report.FindOpening(Spans({10}), 7)), std::vector<int>{});
    EXPECT_EQ(Vec(report.FindDrain(7)), std::vector<int>{0});
    EXPECT_EQ(Vec(report.GetOpeningLabels(kAnyID, 1)), std::vector<int>{0});
    EXPECT_EQ(Vec(report.GetOpeningIDs(Spans({12}), kAnyID)), std::vector<DWORD>{7});
    EXPECT_EQ(Vec(report.GetDrainLabels(0, 2)), (std::vector<int>{0, 1}));
    EXPECT_EQ(Vec(report.GetDrainIDs(Spans({0}), 2)), (std::vector<DWORD>{7, 8}));
    EXPECT_EQ(Vec(report.GetDrainIDs(kAnyID, 3)), std::vector<DWORD>{});
    EXPECT_DOUBLE_EQ(report.GetDrainLength(), 3.75);

    const SPArray<SReportData> records = report[7];
    ASSERT_EQ(records.GetSize(), 4);
    EXPECT_EQ(records[0], report.m_MoldData[0]);
    EXPECT_EQ(records[1], report.m_MoldData[2]);
    EXPECT_EQ(records[2], report.m_OpeningData[0]);
    EXPECT_EQ(records[3], report.m_DrainData[0]);
    EXPECT_EQ(report[8].GetSize(), 1);
    EXPECT_EQ(report[99].GetSize(), 0);
}

TEST(MoldReport, AreasByExtractionItem) {
    SMoldReport report;
    // cast, form, style, type, area
    report.m_MoldData.Add(Mold(1, 1, 10, 5, {{11, 0, 1, 2, 3.0}, {11, 1, 1, 2, 5.0}, {0, 0, 1, 2, 7.0}}));
    report.m_MoldData.Add(Mold(1, 1, 11, 5, {{0, 0, 2, 2, 11.0}, {1, 0, 3, 2, 13.0}}));
    report.m_MoldData.Add(Mold(2, 1, 10, 255, {{0, 0, 1, 2, 17.0}}));

    std::vector<double> out(43, 0.0);
    EXPECT_TRUE(report.GetSpaces(out.data(), 43, report.m_MoldData[0], false));
    std::vector<double> expected(43, 0.0);
    expected[30] = 3.0 + 5.0;  // the sheathing faces go to their bracket items only
    expected[31] = 5.0;
    expected[1] = 7.0;
    expected[0] = 7.0;
    EXPECT_EQ(out, expected);

    std::vector<double> total(1, 0.0);
    EXPECT_TRUE(report.GetSpaces(total.data(), 1, report.m_MoldData[0], false));
    EXPECT_EQ(total, std::vector<double>{7.0});

    std::vector<double> deducted(43, 0.0);
    EXPECT_TRUE(report.GetSpaces(deducted.data(), 43, report.m_MoldData[0], true));
    EXPECT_EQ(deducted, std::vector<double>(43, 0.0));
    EXPECT_TRUE(report.GetSpaces(deducted.data(), 43, report.m_MoldData[1], true));
    EXPECT_DOUBLE_EQ(deducted[1], 11.0);  // deducted and not counted; style 3 is counted
    EXPECT_DOUBLE_EQ(deducted[0], 11.0);
    EXPECT_DOUBLE_EQ(deducted[2], 0.0);

    // A record without parts has no column in the table.
    std::vector<double> none(43, 0.0);
    EXPECT_TRUE(report.GetSpaces(none.data(), 43, report.m_MoldData[2], false));
    EXPECT_EQ(none, std::vector<double>(43, 0.0));

    struct Case {
        const char* name;
        std::function<bool(double*)> call;
        bool selected;
        double total;
    } cases[] = {
        {"material", [&](double* o) { return report.GetSpaces(o, 43, DWORD(1), false); }, true, 7.0 + 13.0},
        {"material and span", [&](double* o) { return report.GetSpaces(o, 43, 1, DWORD(11), false); }, true, 13.0},
        {"no wildcard span", [&](double* o) { return report.GetSpaces(o, 43, 1, kAnyID, false); }, false, 0.0},
        {"labels", [&](double* o) { return report.GetSpaces(o, 43, 1, 10, Labels({0, 1, 9}), false); }, true, 7.0},
        {"span list", [&](double* o) { return report.GetSpaces(o, 43, 1, Spans({10, 11}), false); }, true, 20.0},
        {"empty span list", [&](double* o) { return report.GetSpaces(o, 43, 1, Spans({}), false); }, false, 0.0},
        {"unknown material", [&](double* o) { return report.GetSpaces(o, 43, DWORD(5), false); }, false, 0.0},
    };
    for (const Case& c : cases) {
        std::vector<double> o(43, 0.0);
        EXPECT_EQ(c.call(o.data()), c.selected) << c.name;
        EXPECT_DOUBLE_EQ(o[0], c.total) << c.name;
    }

    EXPECT_DOUBLE_EQ(report.GetSpace(false, kAnyID, kAnyID, kAny), 3 + 5 + 7 + 13 + 17);
    EXPECT_DOUBLE_EQ(report.GetSpace(true, kAnyID, 1, 5), 3 + 5 + 7 + 11 + 13);
    EXPECT_DOUBLE_EQ(report.GetSpace(true, 11, kAnyID, kAny), 11 + 13);
}

TEST(MoldReport, FacesOutsideTheTableAddNothing) {
    SMoldReport report;
    report.m_MoldData.Add(Mold(1, 1, 10, 5, {{22, 0, 1, 2, 1.0}, {0, 5, 1, 2, 1.0}, {0, 0, 1, 7, 1.0}, {0, 0, 1, 2, 2.0}}));
    report.m_MoldData.Add(Mold(1, 1, 10, 200, {{0, 0, 1, 2, 4.0}}));
    std::vector<double> out(43, 0.0);
    EXPECT_TRUE(report.GetSpaces(out.data(), 43, DWORD(1), false));
    EXPECT_DOUBLE_EQ(out[0], 2.0);
    // Settings edited after their table was built: item numbers beyond the list are skipped.
    report.m_ExtractData.SetSize(2);
    std::fill(out.begin(), out.end(), 0.0);
    report.m_MoldData.Add(Mold(3, 1, 10, 5, {{11, 0, 1, 2, 8.0}}));
    EXPECT_TRUE(report.GetSpaces(out.data(), 43, DWORD(3), false));
    EXPECT_EQ(out, std::vector<double>(43, 0.0));
}

TEST(MoldReport, CurrentLayoutBytes) {
    SMoldReport report;
    report.m_ExtractData.SetSize(1);
    report.m_ExtractData.Setup();
    report.m_MoldData.Add(Mold(0x20, 3, 9, 4, {{1, 0, 1, 2, 2.5}}));
    report.m_DrainData.Add(Drain(0x21, 3, 0, 1.5));
    report.m_SpecialMention2.Add(new SSpecialMentionText(CRect(1, 2, 3, 4), u"注"));

    Bytes golden;
    golden.u16(1).u32(0x20).u32(3).u32(9).u8(4).str(Narrow(u"柱")).str(Narrow(u"C1")).str(Narrow(u"600x600"));
    golden.u16(1).u8(1).u8(0).u8(1).u8(2).f64(2.5);
    golden.u16(0);  // no opening records
    golden.u16(1).u32(0x21).u32(3).u32(0).u8(17).u8(0).u8(0).u8(0).f64(1.5);
    golden.u16(1).str(Narrow(u"全体")).u32(0).u16(0);  // the settings: the total alone
    golden.u16(0);                                     // note list 1
    golden.u16(1).u16(0xFFFF).u16(10).u16(19).raw("SSpecialMentionText", 19);
    golden.i32(1).i32(2).i32(3).i32(4).str(Narrow(u"注"));
    EXPECT_EQ(Store([&](CArchive& ar) { report.Serialize(ar, 27); }), golden);

    SMoldReport back;
    ASSERT_TRUE(Load(golden, [&](CArchive& ar) { back.Serialize(ar, 27); }));
    ASSERT_EQ(back.m_MoldData.GetSize(), 1);
    EXPECT_EQ(back.m_MoldData[0]->GetSpanID(), 9u);
    EXPECT_EQ(back.m_MoldData[0]->GetDataSize(), 1);
    EXPECT_EQ(back.m_DrainData.GetSize(), 1);
    EXPECT_EQ(back.m_ExtractData.GetSize(), 1);
    EXPECT_EQ(back.m_SpecialMention1.GetSize(), 0);
    EXPECT_EQ(back.m_SpecialMention2.GetSize(), 1);
    EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar, 27); }), golden);

    for (size_t n = 0; n < golden.size(); ++n) {
        SMoldReport cut;
        EXPECT_THROW(Load(std::vector<BYTE>(golden.begin(), golden.begin() + n),
                          [&](CArchive& ar) { cut.Serialize(ar, 27); }),
                     CArchiveException)
            << n;
    }
}

TEST(MoldReport, OldLayoutWritten) {
    SMoldReport report;
    report.m_ExtractData.SetSize(1);
    report.m_MoldData.Add(Mold(0x20, 3, 9, 4, {{1, 0, 1, 2, 2.5}}));
    report.m_SpecialMention1.Add(new SSpecialMentionText(u"dropped"));
    Bytes golden;
    golden.u32(13);
    golden.u32(10).u32(1).u32(10).str(Narrow(u"全体")).u32(0).u32(0);  // the settings' older layout
    golden.u32(1).i32(10).u32(0x20).u32(3).u8(9).u8(4).str(Narrow(u"柱")).str(Narrow(u"C1")).str(Narrow(u"600x600"));
    // The packed entry: kind 1 in the old numbering, form 0, style 1, type 2.
    golden.u32(10).u32(1).u32(DWORD(SCastList::To(1, 0)) | 0u << 8 | 1u << 16 | 2u << 24).f64(2.5);
    golden.u32(0).u32(0);  // opening and drain records
    golden.u32(0);         // no note texts
    EXPECT_EQ(Store([&](CArchive& ar) { report.SerializeOld(ar); }), golden);
}

TEST(MoldReport, OldLayoutsRead) {
    SFloor floors;
    SSpanList spans;
    spans.AddSpan(u"A工区");
    SPartsList parts;
    parts[5] = u"別名";
    const Bytes lists = Stored([&](CArchive& ar) {
        floors.Serialize(ar);
        spans.Serialize(ar);
        parts.Serialize(ar, 0);
    });
    auto oldRecord = [](Bytes& b) {
        b.u32(1).i32(10).u32(0x20).u32(3).u8(9).u8(4).u8(0).u8(0).u8(0).u32(10).u32(0);
    };
    auto noRecords = [](Bytes& b) { b.u32(0); };
    auto texts = [](Bytes& b) { b.u32(3).str(Narrow(u"一")).u8(0).str(Narrow(u"三")); };
    const Bytes oldSettings = Bytes().u32(10).u32(1).u32(10).str(Narrow(u"旧")).u32(0).u32(0);

    struct Case {
        int version;
        bool withRecord;
        bool ownerReplaced;
        int items;  // 0: the settings the report had
        int notes1;
    } cases[] = {
        {10, true, true, 0, 0},  {10, false, false, 0, 0}, {11, true, true, 43, 1},
        {12, true, true, 7, 1},  {12, false, false, 7, 1}, {13, true, false, 7, 1},
    };
    for (const Case& c : cases) {
        Bytes b;
        b.u32(c.version);
        if (c.version < 11) {
            c.withRecord ? oldRecord(b) : noRecords(b);
            b.u32(0).u32(0);
            b.insert(b.end(), lists.begin(), lists.end());
        } else {
            if (c.version < 13) b.insert(b.end(), lists.begin(), lists.end());
            if (c.version != 11) b.insert(b.end(), oldSettings.begin(), oldSettings.end());
            c.withRecord ? oldRecord(b) : noRecords(b);
            b.u32(0).u32(0);
            texts(b);
        }
        SEstimationLists owner;
        SMoldReport report(&owner);
        report.m_ExtractData.SetSize(2);  // settings the report had before reading
        ASSERT_TRUE(Load(b, [&](CArchive& ar) { report.SerializeOld(ar); })) << c.version;
        EXPECT_EQ(report.m_MoldData.GetSize(), c.withRecord ? 1 : 0);
        if (c.withRecord) {
            EXPECT_EQ(report.m_MoldData[0]->GetSpanID(), 9u);
            EXPECT_EQ(report.m_MoldData[0]->GetMaterialID(), 0x20u);
        }
        EXPECT_EQ(report.m_ExtractData.GetSize(), c.items ? c.items : 2) << c.version;
        EXPECT_EQ(report.m_SpecialMention1.GetSize(), c.notes1) << c.version;
        EXPECT_EQ(report.m_SpecialMention2.GetSize(), 0) << c.version;
        if (c.notes1) {
            EXPECT_EQ(static_cast<SSpecialMentionText*>(report.m_SpecialMention1[0])->GetText(), CStringW(u"一"));
        }
        EXPECT_EQ(owner.m_Span.GetSize(), c.ownerReplaced ? 1 : 0) << c.version;
        EXPECT_EQ(owner.m_Parts[5] == CStringW(u"別名"), c.ownerReplaced) << c.version;

        SMoldReport orphan;  // without an owner the schedules are dropped
        EXPECT_TRUE(Load(b, [&](CArchive& ar) { orphan.SerializeOld(ar); }));
    }
}

TEST(MoldReport, CopiesAreDeep) {
    SEstimationLists owner;
    SMoldReport report(&owner);
    report.m_MoldData.Add(Mold(1, 1, 10, 5, {{0, 0, 1, 2, 7.0}}));
    report.m_OpeningData.Add(Opening(2, 1, 0));
    report.m_DrainData.Add(Drain(3, 1, 0, 2.0));
    report.m_SpecialMention1.Add(new SSpecialMentionText(u"a"));
    report.m_ExtractData.Add(u"追加", true, false);
    report.m_ExtractData.Setup();

    SMoldReport copy(report);
    EXPECT_EQ(copy.GetOwner(), nullptr);
    ASSERT_EQ(copy.m_MoldData.GetSize(), 1);
    EXPECT_NE(copy.m_MoldData[0], report.m_MoldData[0]);
    EXPECT_EQ(copy.m_MoldData[0]->GetDataSize(), 1);
    EXPECT_EQ(copy.m_OpeningData.GetSize(), 1);
    EXPECT_EQ(copy.m_DrainData.GetSize(), 1);
    EXPECT_EQ(copy.m_SpecialMention1.GetSize(), 1);
    EXPECT_EQ(copy.m_ExtractData.GetSize(), 44);
    EXPECT_EQ(Vec(copy.m_ExtractData.GetIndex(0, 0, 0, 2)), std::vector<int>{1});

    SMoldReport assigned(nullptr);
    assigned.m_MoldData.Add(Mold(9, 9, 9, 9));
    SEstimationLists other;
    assigned.SetOwner(&other);
    assigned = report;
    EXPECT_EQ(assigned.GetOwner(), &other);
    EXPECT_EQ(Vec(assigned.Find(9)), std::vector<int>{});
    EXPECT_EQ(Vec(assigned.Find(1)), std::vector<int>{0});
    assigned = assigned;
    EXPECT_EQ(assigned.m_MoldData.GetSize(), 1);

    assigned.Initialize();
    EXPECT_EQ(assigned.m_MoldData.GetSize() + assigned.m_OpeningData.GetSize() + assigned.m_DrainData.GetSize(), 0);
    EXPECT_EQ(assigned.m_SpecialMention1.GetSize(), 0);
    EXPECT_EQ(assigned.m_ExtractData.GetSize(), 43);
    EXPECT_EQ(report.m_MoldData.GetSize(), 1);
}

// Records read together keep their faces side by side; editing, growing,
// copying or deleting one of them leaves the others as they were read.
TEST(MoldReport, LoadedRecordsStayApart) {
    SMoldReport report;
    report.m_ExtractData.SetSize(1);
    report.m_ExtractData.Setup();
    report.m_MoldData.Add(Mold(1, 1, 10, 5, {{0, 0, 1, 2, 1.0}, {1, 0, 1, 2, 2.0}}));
    report.m_MoldData.Add(Mold(2, 1, 10, 5));
    report.m_MoldData.Add(Mold(3, 1, 10, 5, {{2, 0, 1, 2, 3.0}, {3, 0, 2, 2, 4.0}, {4, 0, 1, 2, 5.0}}));
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { report.Serialize(ar, 27); });

    SMoldReport back;
    ASSERT_TRUE(Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 27); }));
    ASSERT_EQ(back.m_MoldData.GetSize(), 3);
    EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar, 27); }), bytes);

    auto areas = [](const SMoldData& r) {
        std::vector<double> a;
        for (int i = 0; i < r.GetDataSize(); ++i) a.push_back(r[i].GetArea());
        return a;
    };
    kivMoldData face;  // kind 7, counted, 6 m²
    Bytes b;
    b.u8(7).u8(0).u8(1).u8(0).f64(6.0);
    ASSERT_TRUE(Load(b, [&](CArchive& ar) { face.Serialize(ar, 27); }));

    SMoldData& first = *back.m_MoldData[0];
    first[1].SetStyle(kivMoldData::kDeducted);  // in place
    first += face;                                // grows past its neighbour
    first += first[0];                            // one of its own faces
    *back.m_MoldData[1] += face;                  // an empty record grows
    SMoldData copy(*back.m_MoldData[2]);
    copy[0] += face;
    copy += face;

    EXPECT_EQ(areas(first), (std::vector<double>{2.0, 2.0, 6.0}));
    EXPECT_EQ(first[1].GetStyle(), kivMoldData::kDeducted);
    EXPECT_EQ(areas(*back.m_MoldData[1]), (std::vector<double>{6.0}));
    EXPECT_EQ(areas(*back.m_MoldData[2]), (std::vector<double>{3.0, 4.0, 5.0}));
    EXPECT_EQ(areas(copy), (std::vector<double>{9.0, 4.0, 5.0, 6.0}));

    // The last record outlives the records read with it and the report.
    delete back.m_MoldData[0];
    delete back.m_MoldData[1];
    SMoldData* last = back.m_MoldData[2];
    back.m_MoldData.RemoveAll();
    EXPECT_EQ(areas(*last), (std::vector<double>{3.0, 4.0, 5.0}));
    EXPECT_DOUBLE_EQ(last->GetSpace(true, kAny, kAny, kAny), 12.0);
    *last = copy;
    EXPECT_EQ(areas(*last), areas(copy));
    delete last;
}

// Records read together are made side by side too; each is deleted on its
// own, in any order, and the others keep what they read until their turn.
TEST(MoldReport, LoadedRecordsAreDeletedOneByOne) {
    SMoldReport report;
    constexpr DWORD kRecords = 100;  // more than the first blocks hold
    for (DWORD id = 1; id <= kRecords; ++id) report.m_MoldData.Add(Mold(id, 1, 10, 5, {{0, 0, 1, 2, double(id)}}));
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { report.Serialize(ar, 27); });
    SMoldReport back;
    ASSERT_TRUE(Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 27); }));
    ASSERT_EQ(back.m_MoldData.GetSize(), INT_PTR(kRecords));
    std::vector<SMoldData*> left(back.m_MoldData.GetData(), back.m_MoldData.GetData() + kRecords);
    back.m_MoldData.RemoveAll();
    // Every seventh from the middle, wrapping round: blocks empty in no order.
    for (size_t at = left.size() / 2; !left.empty(); at = (at + 7) % left.size()) {
        delete left[at];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
        for (const SMoldData* r : left) {
            ASSERT_EQ(r->GetDataSize(), 1);
            ASSERT_EQ(r->GetData(0).GetArea(), double(r->GetMaterialID()));
        }
        if (left.empty()) break;
    }
    // A copy of a loaded record is a record of its own.
    ASSERT_TRUE(Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 27); }));
    auto* copy = new SMoldData(*back.m_MoldData[3]);
    back.Initialize();
    EXPECT_EQ(copy->GetMaterialID(), 4u);
    EXPECT_EQ(copy->GetData(0).GetArea(), 4.0);
    delete copy;
}

// A record cut short by damage is deleted at once: the list keeps only the
// records read whole before it, in the current and the older layout.
TEST(MoldReport, RecordCutShortIsNotKept) {
    SPArray<SMoldData> one, two;
    one.Add(Mold(1, 1, 10, 5, {{0, 0, 1, 2, 1.0}}));
    two.Add(Mold(1, 1, 10, 5, {{0, 0, 1, 2, 1.0}}));
    two.Add(Mold(2, 1, 10, 5, {{0, 0, 1, 2, 2.0}, {1, 0, 1, 2, 3.0}}));
    for (bool old : {false, true}) {
        SCOPED_TRACE(old ? "older layout" : "current layout");
        const auto store = [&](SPArray<SMoldData>& list) {
            return Store([&](CArchive& ar) {
                old ? estimation::SerializeOldRecords(ar, list) : estimation::SerializeRecords(ar, list, 27);
            });
        };
        std::vector<BYTE> cut = store(two);
        cut.resize(store(one).size() + 6);  // into the second record
        SPArray<SMoldData> back;
        EXPECT_THROW(Load(cut, [&](CArchive& ar) {
                         old ? estimation::SerializeOldRecords(ar, back) : estimation::SerializeRecords(ar, back, 27);
                     }),
                     CArchiveException);
        ASSERT_EQ(back.GetSize(), 1);
        EXPECT_EQ(back[0]->GetMaterialID(), 1u);
        EXPECT_EQ(back[0]->GetData(0).GetArea(), 1.0);
        estimation::DeleteRecords(back);
    }
    estimation::DeleteRecords(one);
    estimation::DeleteRecords(two);
}

// A record read with others shares their block; once deleted, its room is
// poisoned in a build with AddressSanitizer, so that reading it is reported
// even though the block lives on with the others (elsewhere: skipped).
TEST(MoldReportDeathTest, ReadingADeletedLoadedRecordIsReported) {
#if KIV_ASAN
    SMoldReport report;
    for (DWORD id = 1; id <= 3; ++id) report.m_MoldData.Add(Mold(id, 1, 10, 5, {{0, 0, 1, 2, double(id)}}));
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { report.Serialize(ar, 27); });
    SMoldReport back;
    ASSERT_TRUE(Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 27); }));
    ASSERT_EQ(back.m_MoldData.GetSize(), 3);
    SMoldData* volatile gone = back.m_MoldData[1];
    back.m_MoldData.RemoveAt(1);
    delete gone;
    EXPECT_EQ(back.m_MoldData[0]->GetData(0).GetArea(), 1.0);  // its neighbours live
    EXPECT_EQ(back.m_MoldData[1]->GetData(0).GetArea(), 3.0);
    EXPECT_DEATH((void)static_cast<volatile DWORD>(gone->GetMaterialID()), "use-after-poison");
    EXPECT_DEATH(delete gone, "use-after-poison");  // deleted twice
#else
    GTEST_SKIP() << "AddressSanitizer marks deleted records only in a build with it";
#endif
}
