#include <gtest/gtest.h>

#include "jobbook/estimation/concretereport.h"
#include "jobbook/estimation/estimationlists.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "material/opening/opening.h"
#include "morv/text.h"
#include "object/solid.h"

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

SConcreteData* Concrete(DWORD id, DWORD floor, DWORD span, BYTE parts, double volume) {
    return Loaded<SConcreteData>(Base(id, floor, span, parts).f64(volume));
}

SOpeningConcreteData* Opening(DWORD id, DWORD floor, DWORD span, BYTE parts, double volume) {
    return Loaded<SOpeningConcreteData>(Base(id, floor, span, parts).f64(volume));
}

// Floor 1: concrete kind 3 for parts 5, kind 1 for the others; floor 2: kind 2.
void SetKinds(SConcreteSharedList& shared) {
    Bytes b;
    b.u16(2).u32(1).u32(2);
    for (int p = 0; p < 128; ++p) b.u32(p == 5 ? 3 : 1);
    for (int p = 0; p < 128; ++p) b.u32(2);
    ASSERT_TRUE(Load(b, [&](CArchive& ar) { shared.Serialize(ar, 1); }));
}

}  // namespace

TEST(ConcreteReport, RecordsFromElements) {
    SObject solid;
    solid.m_spanID = 6;
    const Element e(7, 2, 0x103, u"基礎", 4);
    const SConcreteData r(&e, &solid);
    EXPECT_EQ(r.GetMaterialID(), 7u);
    EXPECT_EQ(r.GetSpanID(), 6u);
    EXPECT_EQ(r.GetParts(), 3);
    EXPECT_DOUBLE_EQ(r.GetVolume(), solid.GetVolume());
    const SConcreteData copy(r);
    EXPECT_EQ(copy.GetName(), CStringW(u"基礎"));
    EXPECT_EQ(copy.GetListSize(), CStringW(u"600x600"));

    const SOpening opening;
    const SOpeningConcreteData o(&opening, 5);
    EXPECT_EQ(o.GetSpanID(), 5u);  // unlike the formwork opening record, the span is kept
    EXPECT_DOUBLE_EQ(o.GetOpeningVolume(), opening.GetOpeningVolume());
}

TEST(ConcreteReport, QueriesBySpanFloorPartsAndKind) {
    SEstimationLists lists;
    SetKinds(lists.m_ConcreteShared);
    SConcreteReport report(&lists);
    report.m_ConcreteData.Add(Concrete(7, 1, 10, 5, 1.0));    // kind 3
    report.m_ConcreteData.Add(Concrete(4, 1, 11, 6, 2.0));    // kind 1
    report.m_ConcreteData.Add(Concrete(7, 2, 11, 5, 4.0));    // kind 2
    report.m_ConcreteData.Add(Concrete(9, 1, 10, 255, 8.0));  // no parts, no kind
    report.m_OpeningData.Add(Opening(7, 1, 12, 5, 0.5));
    report.m_OpeningData.Add(Opening(8, 2, 10, 5, 0.25));

    EXPECT_DOUBLE_EQ(report.GetVolume(kAnyID, kAnyID, kAny, kAnyID), 15.0);
    EXPECT_DOUBLE_EQ(SConcreteReport().GetVolume(kAnyID, kAnyID, kAny, kAnyID), 0.0);
    struct Case {
        DWORD span, floor;
        int parts;
        DWORD kind;
        double volume;
        std::vector<int> labels;
        std::vector<DWORD> ids;
    } cases[] = {
        {kAnyID, kAnyID, 5, kAnyID, 5.0, {0, 2}, {7}},
        {kAnyID, kAnyID, 255, kAnyID, 0.0, {}, {}},
        {kAnyID, kAnyID, kAny, 3, 1.0, {0}, {7}},
        {kAnyID, kAnyID, kAny, 1, 2.0, {1}, {4}},
        {kAnyID, kAnyID, kAny, 2, 4.0, {2}, {7}},
        {11, kAnyID, kAny, kAnyID, 6.0, {1, 2}, {4, 7}},
        {10, 1, kAny, kAnyID, 9.0, {0, 3}, {7, 9}},
        {kAnyID, 3, kAny, kAnyID, 0.0, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(report.GetVolume(c.span, c.floor, c.parts, c.kind), c.volume) << c.parts << " " << c.kind;
        EXPECT_EQ(Vec(report.GetLabels(c.span, c.floor, c.parts, c.kind)), c.labels) << c.parts << " " << c.kind;
        EXPECT_EQ(Vec(report.GetObjectIDs(c.span, c.floor, c.parts, c.kind)), c.ids) << c.parts << " " << c.kind;
    }
    EXPECT_EQ(Vec(report.GetLabels(Spans({}), kAnyID, kAny, kAnyID)), std::vector<int>{});
    EXPECT_EQ(Vec(report.GetLabels(Spans({10, 12}), kAnyID, kAny, kAnyID)), (std::vector<int>{0, 3}));
    EXPECT_EQ(Vec(report.GetObjectIDs(Spans({10, 11}), 1, kAny, kAnyID)), (std::vector<DWORD>{7, 4, 9}));
    EXPECT_EQ(Vec(report.Find(7)), (std::vector<int>{0, 2}));
    EXPECT_EQ(Vec(report.Find(Spans({11}), 7)), std::vector<int>{2});
    EXPECT_EQ(Vec(report.FindOpening(Spans({12}), 7)), std::vector<int>{0});
    EXPECT_EQ(Vec(report.FindOpening(Spans({10}), 7)), std::vector<int>{});
    EXPECT_EQ(Vec(report.FindOpening(8)), std::vector<int>{1});
    EXPECT_EQ(Vec(report.GetOpeningLabels(kAnyID, kAnyID, 3)), std::vector<int>{0});
    EXPECT_EQ(Vec(report.GetOpeningLabels(Spans({10, 12}), 2, kAnyID)), std::vector<int>{1});
    EXPECT_EQ(Vec(report.GetOpeningIDs(kAnyID, kAnyID, 2)), std::vector<DWORD>{8});
    EXPECT_EQ(Vec(report.GetOpeningIDs(Spans({}), kAnyID, kAnyID)), std::vector<DWORD>{});

    const SPArray<SReportData> records = report[7];
    ASSERT_EQ(records.GetSize(), 3);
    EXPECT_EQ(records[0], report.m_ConcreteData[0]);
    EXPECT_EQ(records[1], report.m_ConcreteData[2]);
    EXPECT_EQ(records[2], report.m_OpeningData[0]);

    // Without the estimation's table no record has a kind.
    report.SetOwner(nullptr);
    EXPECT_DOUBLE_EQ(report.GetVolume(kAnyID, kAnyID, kAny, 3), 0.0);
    EXPECT_DOUBLE_EQ(report.GetVolume(kAnyID, kAnyID, kAny, kAnyID), 15.0);
}

TEST(ConcreteReport, CurrentLayoutBytes) {
    SConcreteReport report;
    report.m_ConcreteData.Add(Concrete(0x20, 3, 9, 4, 2.5));
    report.m_OpeningData.Add(Opening(0x21, 3, 9, 5, 0.5));
    report.m_SpecialMention1.Add(new SSpecialMentionText(CRect(1, 2, 3, 4), u"注"));
    Bytes golden;
    golden.u16(1).u32(0x20).u32(3).u32(9).u8(4).u8(0).u8(0).u8(0).f64(2.5);
    golden.u16(1).u32(0x21).u32(3).u32(9).u8(5).u8(0).u8(0).u8(0).f64(0.5);
    golden.u16(1).u16(0xFFFF).u16(10).u16(19).raw("SSpecialMentionText", 19);
    golden.i32(1).i32(2).i32(3).i32(4).str(Narrow(u"注"));
    golden.u16(0);
    EXPECT_EQ(Store([&](CArchive& ar) { report.Serialize(ar, 27); }), golden);

    SConcreteReport back;
    ASSERT_TRUE(Load(golden, [&](CArchive& ar) { back.Serialize(ar, 26); }));
    ASSERT_EQ(back.m_ConcreteData.GetSize(), 1);
    EXPECT_DOUBLE_EQ(back.m_ConcreteData[0]->GetVolume(), 2.5);
    EXPECT_DOUBLE_EQ(back.m_OpeningData[0]->GetOpeningVolume(), 0.5);
    EXPECT_EQ(back.m_SpecialMention1.GetSize(), 1);
    EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar, 27); }), golden);

    for (size_t n = 0; n < golden.size(); ++n) {
        SConcreteReport cut;
        EXPECT_THROW(Load(std::vector<BYTE>(golden.begin(), golden.begin() + n),
                          [&](CArchive& ar) { cut.Serialize(ar, 27); }),
                     CArchiveException)
            << n;
    }
}

TEST(ConcreteReport, OldLayoutWritten) {
    SConcreteReport report;
    report.m_ConcreteData.Add(Concrete(0x20, 3, 9, 4, 2.5));
    report.m_SpecialMention1.Add(new SSpecialMentionText(u"not kept"));
    Bytes golden;
    golden.i32(13).i32(1);
    golden.i32(10).u32(0x20).u32(3).u8(9).u8(4).u8(0).u8(0).u8(0).i32(10).f64(2.5);
    golden.i32(0).i32(0);
    EXPECT_EQ(Store([&](CArchive& ar) { report.SerializeOld(ar); }), golden);
    SConcreteReport back;
    ASSERT_TRUE(Load(golden, [&](CArchive& ar) { back.SerializeOld(ar); }));
    EXPECT_EQ(Store([&](CArchive& ar) { back.SerializeOld(ar); }), golden);
}

TEST(ConcreteReport, OldLayoutsRead) {
    SSpanList spans;
    spans.AddSpan(u"A工区");
    SPartsList parts;
    parts[5] = u"別名";
    SConcreteList concretes;
    SConcreteSharedList shared;
    SetKinds(shared);
    const Bytes lists = Stored([&](CArchive& ar) {
        SFloor().Serialize(ar);
        spans.Serialize(ar);
        parts.Serialize(ar, 0);
        concretes.Serialize(ar);
    });
    const Bytes sharedOld = Stored([&](CArchive& ar) { shared.Serialize(ar, 0); });

    struct Case {
        int version;
        int records;
        bool replaced;
        bool sharedReplaced;
        int notes;  // texts: "一", "", "三" from version 11 on
    } cases[] = {
        {10, 1, true, false, 0}, {11, 1, true, false, 1}, {12, 1, true, true, 1},
        {12, 0, false, false, 1}, {13, 1, false, false, 1},
    };
    for (const Case& c : cases) {
        Bytes b;
        b.i32(c.version);
        if (c.version < 13) b.insert(b.end(), lists.begin(), lists.end());
        if (c.version == 12) b.insert(b.end(), sharedOld.begin(), sharedOld.end());
        b.i32(c.records);
        for (int i = 0; i < c.records; ++i) b.i32(10).u32(0x20).u32(3).u8(9).u8(4).u8(0).u8(0).u8(0).i32(10).f64(2.5);
        b.i32(1).i32(10).u32(0x21).u32(3).u8(2).u8(255).u8(0).u8(0).u8(0).i32(10).f64(0.5);
        if (c.version >= 11) b.i32(3).str(Narrow(u"")).str(Narrow(u"二")).str(Narrow(u"三"));

        SEstimationLists owner;
        SConcreteReport report(&owner);
        ASSERT_TRUE(Load(b, [&](CArchive& ar) { report.SerializeOld(ar); })) << c.version;
        ASSERT_EQ(report.m_ConcreteData.GetSize(), c.records);
        ASSERT_EQ(report.m_OpeningData.GetSize(), 1);
        EXPECT_EQ(report.m_OpeningData[0]->GetSpanID(), 2u);
        EXPECT_EQ(report.m_OpeningData[0]->GetParts(), kAny);
        EXPECT_EQ(report.m_SpecialMention1.GetSize(), 0) << c.version;
        EXPECT_EQ(report.m_SpecialMention2.GetSize(), c.notes) << c.version;
        EXPECT_EQ(owner.m_Span.GetSize(), c.replaced ? 1 : 0) << c.version;
        EXPECT_EQ(owner.m_Parts[5] == CStringW(u"別名"), c.replaced) << c.version;
        EXPECT_EQ(owner.m_ConcreteShared.GetConcreteID(2, 0), c.sharedReplaced ? 2u : kAnyID) << c.version;

        SConcreteReport orphan;
        EXPECT_TRUE(Load(b, [&](CArchive& ar) { orphan.SerializeOld(ar); })) << c.version;
    }
    SConcreteReport damaged;
    EXPECT_THROW(Load(Bytes().i32(13).i32(-1), [&](CArchive& ar) { damaged.SerializeOld(ar); }), CArchiveException);
    EXPECT_THROW(Load(Bytes().i32(13).i32(0).i32(0).i32(1000), [&](CArchive& ar) { damaged.SerializeOld(ar); }),
                 CArchiveException);
}

TEST(ConcreteReport, CopiesAreDeep) {
    SEstimationLists lists;
    SConcreteReport report(&lists);
    report.m_ConcreteData.Add(Concrete(1, 1, 10, 5, 1.0));
    report.m_OpeningData.Add(Opening(2, 1, 10, 5, 0.5));
    report.m_SpecialMention2.Add(new SSpecialMentionText(u"b"));

    SConcreteReport copy(report);
    EXPECT_EQ(copy.GetOwner(), nullptr);
    ASSERT_EQ(copy.m_ConcreteData.GetSize(), 1);
    EXPECT_NE(copy.m_ConcreteData[0], report.m_ConcreteData[0]);
    EXPECT_DOUBLE_EQ(copy.m_ConcreteData[0]->GetVolume(), 1.0);
    EXPECT_EQ(copy.m_OpeningData.GetSize(), 1);
    EXPECT_EQ(copy.m_SpecialMention2.GetSize(), 1);

    SEstimationLists other;
    SConcreteReport assigned(&other);
    assigned.m_ConcreteData.Add(Concrete(9, 9, 9, 9, 9.0));
    assigned = report;
    EXPECT_EQ(assigned.GetOwner(), &other);
    EXPECT_EQ(Vec(assigned.Find(9)), std::vector<int>{});
    assigned = assigned;
    EXPECT_EQ(assigned.m_ConcreteData.GetSize(), 1);
    assigned.InitializeReport();
    EXPECT_EQ(assigned.m_ConcreteData.GetSize() + assigned.m_OpeningData.GetSize(), 0);
    EXPECT_EQ(assigned.m_SpecialMention2.GetSize(), 1);
    assigned.Initialize();
    EXPECT_EQ(assigned.m_SpecialMention2.GetSize(), 0);
    EXPECT_EQ(report.m_ConcreteData.GetSize(), 1);
}
