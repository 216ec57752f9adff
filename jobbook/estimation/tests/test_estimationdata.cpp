// The estimation data: a new object's record, the flags and which reports
// they store, copying and clearing with the reports' back pointers, and a
// loader case for every range of older versions (the schedule layouts, the
// older report layouts, the flags they imply and what versions 14 to 19
// hand to the building).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/projectdata.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "material/lists/list.h"
#include "object/solid.h"
#include "object/solids.h"

using estimationtest::Bytes;
using estimationtest::Load;
using estimationtest::Store;

namespace {

template <class F>
Bytes Out(F write) {
    return Bytes(Store(write));
}

Bytes& operator+=(Bytes& a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Flags of an estimation, including the one the building reads.
class Estimation : public SEstimationData {
public:
    using SEstimationData::SEstimationData;
    using SEstimationData::IsStandardMoldReportEnabled;
    DWORD Flags() const {
        DWORD f = 0;
        if (IsMoldReportEnabled()) f |= kMoldReport;
        if (IsStandardMoldReportEnabled()) f |= kStandardMoldReport;
        if (IsConcreteReportEnabled()) f |= kConcreteReport;
        if (IsEarthWorkReportEnabled()) f |= kEarthWorkReport;
        if (IsEntityReportEnabled()) f |= kEntityReport;
        return f;
    }
};

// The schedules in their current layouts: copies of the lists given (those
// of a new estimation by default).
Bytes DefaultSchedules(bool withEntity = true, const SEstimationLists& lists = SEstimationLists()) {
    SEstimationLists l = lists;
    return Out([&](CArchive& ar) {
        l.m_Floor.Serialize(ar);
        l.m_Parts.Serialize(ar, 1);
        l.m_Span.Serialize(ar);
        l.m_Concrete.Serialize(ar);
        l.m_ConcreteShared.Serialize(ar, 1);
        l.m_UnderConcrete.Serialize(ar);
        if (withEntity) l.m_EntityList.Serialize(ar);
    });
}

// The same with the parts list and shared concrete table in their older
// layouts (versions 24 to 26).
Bytes OlderSchedules(const CStringW& part5) {
    SEstimationLists l;
    l.m_Parts[5] = part5;
    return Out([&](CArchive& ar) {
        l.m_Floor.Serialize(ar);
        l.m_Parts.Serialize(ar, 0);
        l.m_Span.Serialize(ar);
        l.m_Concrete.Serialize(ar);
        l.m_ConcreteShared.Serialize(ar, 0);
        l.m_UnderConcrete.Serialize(ar);
    });
}

// An older base record with the record version and a double: one old
// concrete record.
Bytes OldConcreteRecord(DWORD id) {
    return Bytes().i32(10).u32(id).u32(1).u8(2).u8(0).u8(0).u8(0).u8(0).i32(10).f64(3.5);
}

// Older report layouts: the formwork report with `mold` element records,
// the concrete report (version 13) with `concrete` records, an empty
// earthwork report (version 12).
Bytes OldMold(int mold) {
    SMoldReport r;
    for (int i = 0; i < mold; ++i) r.m_MoldData.Add(new SMoldData);
    return Out([&](CArchive& ar) { r.SerializeOld(ar); });
}
Bytes OldConcrete(int concrete) {
    Bytes b = Bytes().i32(13).i32(concrete);
    for (int i = 0; i < concrete; ++i) b += OldConcreteRecord(DWORD(i + 1));
    return b.i32(0).i32(0);
}
Bytes OldEarth() { return Bytes().i32(12).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0); }

// A building for records of versions 14 to 19: three solid groups, update
// tables of one DWORD each and an error-log record of one int.
class Building : public SEstimationOwner {
public:
    ~Building() {
        for (SObjects& g : groups)
            for (INT_PTR i = 0; i < g.GetSize(); ++i) delete g.GetData()[i];
    }
    SObjects* GetActualObjects(int group) override { return hasObjects ? &groups[group] : nullptr; }
    bool SerializeOldUpdate(CArchive& ar, int table) override {
        if (!hasObjects) return false;
        ar >> updates[table];
        return true;
    }
    bool SerializeErrorLogs(CArchive& ar) override {
        ar >> logs;
        return true;
    }
    bool hasObjects = true;
    SObjects groups[3];
    DWORD updates[3] = {};
    int32_t logs = 0;
};

// A solid group of n empty solids in its older layout.
Bytes OldSolids(int n) {
    SObjects list;
    std::vector<SObject> solids(static_cast<size_t>(n));
    for (SObject& s : solids) list.Add(&s);
    return Out([&](CArchive& ar) { list.SerializeOld(ar); });
}

Bytes Dates() {
    Bytes b;
    for (int i = 0; i < 3; ++i) b.i32(0).f64(45000.5);  // status valid, then the date
    return b;
}

template <class E = Estimation>
bool Read(E& e, const Bytes& b) {
    return Load(b, [&](CArchive& ar) { e.Serialize(ar); });
}

}  // namespace

TEST(EstimationData, NewObjectRecord) {
    Estimation e;
    EXPECT_EQ(e.GetOwner(), nullptr);
    EXPECT_EQ(e.m_MoldReport.GetOwner(), static_cast<SEstimationLists*>(&e));
    EXPECT_EQ(e.m_ConcreteReport.GetOwner(), static_cast<SEstimationLists*>(&e));
    EXPECT_EQ(e.m_EarthWorkReport.GetOwner(), static_cast<SEstimationLists*>(&e));
    EXPECT_EQ(e.m_EntityReport.GetOwner(), static_cast<SEstimationLists*>(&e));
    Bytes golden = Bytes().i32(27).u8(0).u8(0).u8(0).u8(0).u8(0);
    golden += DefaultSchedules();
    golden.u32(0);
    EXPECT_EQ(Out([&](CArchive& ar) { e.Serialize(ar); }), golden);
    Estimation back;
    EXPECT_TRUE(Read(back, golden));
    EXPECT_EQ(back.Flags(), 0u);

    // The class as the archive knows it: versionable schema 10, created
    // without an owner.
    const CRuntimeClass* cls = RUNTIME_CLASS(SEstimationData);
    EXPECT_EQ(cls->m_wSchema, 0x8000000Au);
    std::unique_ptr<CObject> made(cls->CreateObject());
    EXPECT_EQ(static_cast<SEstimationData*>(made.get())->GetOwner(), nullptr);
}

TEST(EstimationData, FlagsChooseTheStoredReports) {
    Estimation e;
    e.m_strIssuer = u"株式会社";
    e.m_strTel = u"03";
    e.EnableEntityReport(true);
    SArray<SLine3d> lines;
    lines.Add(SLine3d(GPoint3d(0, 0, 0), GPoint3d(0, 0, 2500)));
    const estimationtest::Element column(5, 1, 1, u"C", 4);
    e.m_EntityReport.m_ColumnLength.Add(new SEntityListLengthData(&column, &lines, 12));
    e.m_EarthWorkReport.m_HeapFill.Add(new SHeapFillVolumeData);  // not stored: flag 8 is off
    EXPECT_EQ(e.Flags(), 16u);

    Bytes golden = Bytes().i32(27).str({0x8A, 0x94, 0x8E, 0xAE, 0x89, 0xEF, 0x8E, 0xD0}).u8(0).u8(0).str({'0', '3'}).u8(0);
    golden += DefaultSchedules();
    golden.u32(16);
    golden += Out([&](CArchive& ar) { e.m_EntityReport.Serialize(ar, 27); });
    EXPECT_EQ(Out([&](CArchive& ar) { e.Serialize(ar); }), golden);

    Estimation back;
    EXPECT_TRUE(Read(back, golden));
    EXPECT_EQ(back.m_strIssuer, CStringW(u"株式会社"));
    EXPECT_EQ(back.m_strTel, CStringW(u"03"));
    EXPECT_EQ(back.Flags(), 16u);
    EXPECT_EQ(back.m_EntityReport.GetColumnLength(0x7fffffff, 1, DWORD(4)), 2500.0);
    EXPECT_EQ(back.m_EarthWorkReport.m_HeapFill.GetSize(), 0);

    for (auto [enable, flag] : {std::pair{&SEstimationData::EnableMoldReport, 1u},
                                {&SEstimationData::EnableConcreteReport, 4u},
                                {&SEstimationData::EnableEarthWorkReport, 8u}}) {
        (e.*enable)(true);
        EXPECT_EQ(e.Flags(), 16u | flag);
        (e.*enable)(false);
    }
    // Every report stored and read back.
    e.EnableMoldReport(true);
    e.EnableConcreteReport(true);
    e.EnableEarthWorkReport(true);
    const Bytes all = Out([&](CArchive& ar) { e.Serialize(ar); });
    Estimation again;
    EXPECT_TRUE(Read(again, all));
    EXPECT_EQ(again.m_EarthWorkReport.m_HeapFill.GetSize(), 1);
    EXPECT_EQ(Out([&](CArchive& ar) { again.Serialize(ar); }), all);
}

TEST(EstimationData, CopiesKeepTheirOwnBackPointers) {
    Building building, other;
    Estimation e(&building);
    e.m_strFax = u"06";
    e.m_Parts[5] = u"部位";
    e.EnableConcreteReport(true);
    e.m_EarthWorkReport.m_Rubble.Add(new SRubbleData);
    e.m_EntityReport.m_Notes.Add(new SSpecialMentionText(u"メモ"));

    Estimation copy(&other, &e);
    EXPECT_EQ(copy.GetOwner(), &other);
    EXPECT_EQ(copy.m_strFax, CStringW(u"06"));
    EXPECT_EQ(copy.m_Parts[5], CStringW(u"部位"));
    EXPECT_EQ(copy.Flags(), 4u);
    EXPECT_EQ(copy.m_EarthWorkReport.m_Rubble.GetSize(), 1);
    EXPECT_NE(copy.m_EarthWorkReport.m_Rubble[0], e.m_EarthWorkReport.m_Rubble[0]);
    EXPECT_EQ(copy.m_EarthWorkReport.GetOwner(), static_cast<SEstimationLists*>(&copy));
    EXPECT_EQ(copy.m_EntityReport.GetOwner(), static_cast<SEstimationLists*>(&copy));
    EXPECT_EQ(copy.m_MoldReport.GetOwner(), static_cast<SEstimationLists*>(&copy));

    Estimation target(&other);
    target.CopyData(&e);
    EXPECT_EQ(target.GetOwner(), &other);
    EXPECT_EQ(target.m_ConcreteReport.GetOwner(), static_cast<SEstimationLists*>(&target));
    EXPECT_EQ(target.m_EntityReport.m_Notes.GetSize(), 1);
    EXPECT_EQ(Out([&](CArchive& ar) { target.Serialize(ar); }), Out([&](CArchive& ar) { e.Serialize(ar); }));

    target.Initialize();
    EXPECT_EQ(target.GetOwner(), &other);
    EXPECT_EQ(target.Flags(), 0u);
    EXPECT_TRUE(target.m_strFax.IsEmpty());
    EXPECT_EQ(target.m_Parts[5], SPartsList()[5]);
    EXPECT_EQ(target.m_EarthWorkReport.m_Rubble.GetSize(), 0);
    EXPECT_EQ(target.m_EntityReport.m_Notes.GetSize(), 0);
    EXPECT_EQ(target.m_EarthWorkReport.GetOwner(), static_cast<SEstimationLists*>(&target));
    Estimation fresh;
    EXPECT_EQ(Out([&](CArchive& ar) { target.Serialize(ar); }), Out([&](CArchive& ar) { fresh.Serialize(ar); }));

    // The building's schedules.
    SList list;
    list.m_Parts[6] = u"入力";
    target.CopyListData(&list);
    EXPECT_EQ(target.m_Parts[6], CStringW(u"入力"));
}

TEST(EstimationData, Version26And25) {
    // 26: older parts and shared-table layouts, 26 handed to the reports (no
    // column pieces in the count/length report).
    Bytes v26 = Bytes().i32(26).u8(0).u8(0).u8(0).u8(0).u8(0);
    v26 += OlderSchedules(u"旧");
    v26 += Out([&](CArchive& ar) { SEntityList().Serialize(ar); });
    v26.u32(16);
    v26 += Bytes().u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0);
    Estimation e26;
    EXPECT_TRUE(Read(e26, v26));
    EXPECT_EQ(e26.m_Parts[5], CStringW(u"旧"));
    EXPECT_EQ(e26.Flags(), 16u);

    // 25: flag 16 stored, yet no count/length report and no estimate settings.
    Bytes v25 = Bytes().i32(25).u8(0).u8(0).u8(0).u8(0).u8(0);
    v25 += OlderSchedules(u"旧");
    v25.u32(16 | 4);
    v25 += OldConcrete(1);
    Estimation e25;
    EXPECT_TRUE(Read(e25, v25));
    EXPECT_EQ(e25.Flags(), 20u);
    EXPECT_EQ(e25.m_ConcreteReport.m_ConcreteData.GetSize(), 1);
}

TEST(EstimationData, Versions20To24) {
    auto reports = [](int mold, int concrete) {
        Bytes b = OldMold(mold);
        b += OldConcrete(concrete);
        b += OldEarth();
        return b;
    };
    // 20: the stored flags give way to what the reports hold.
    Bytes v20 = Bytes().i32(20);
    v20 += reports(0, 1);
    v20.u32(0xff);
    Estimation e20;
    EXPECT_TRUE(Read(e20, v20));
    EXPECT_EQ(e20.Flags(), 4u);
    Bytes v20b = Bytes().i32(20);
    v20b += reports(1, 0);
    v20b.u32(0);
    Estimation e20b;
    EXPECT_TRUE(Read(e20b, v20b));
    EXPECT_EQ(e20b.Flags(), 1u);

    // 21: the older flag assignment.
    for (auto [stored, flags] : {std::pair{7u, 15u}, {1u, 3u}, {2u, 4u}, {4u, 8u}, {0u, 0u}}) {
        Bytes v21 = Bytes().i32(21);
        v21 += reports(1, 1);
        v21.u32(stored);
        Estimation e;
        EXPECT_TRUE(Read(e, v21));
        EXPECT_EQ(e.Flags(), flags) << stored;
    }
    EXPECT_EQ(e20.IsStandardMoldReportEnabled(), false);

    // 22 and 23 take the flags as stored; 23 adds the texts, 24 the schedules.
    Bytes v22 = Bytes().i32(22);
    v22 += reports(1, 1);
    v22.u32(5);
    Estimation e22;
    EXPECT_TRUE(Read(e22, v22));
    EXPECT_EQ(e22.Flags(), 5u);
    Bytes v23 = Bytes().i32(23).str({'a'}).str({'b'}).str({'c'}).str({'d'}).str({'e'});
    v23 += reports(0, 0);
    v23.u32(8);
    Estimation e23;
    EXPECT_TRUE(Read(e23, v23));
    EXPECT_EQ(e23.m_strPostalCode, CStringW(u"b"));
    EXPECT_EQ(e23.m_strFax, CStringW(u"e"));
    EXPECT_EQ(e23.Flags(), 8u);
    Bytes v24 = Bytes().i32(24).u8(0).u8(0).u8(0).u8(0).u8(0);
    v24 += OlderSchedules(u"二四");
    v24 += reports(0, 0);
    v24.u32(1);
    Estimation e24;
    EXPECT_TRUE(Read(e24, v24));
    EXPECT_EQ(e24.m_Parts[5], CStringW(u"二四"));
    EXPECT_EQ(e24.Flags(), 1u);
}

TEST(EstimationData, Versions14To19HandTheirObjectsToTheBuilding) {
    auto tail = [](int mold, int concrete) {
        Bytes b = OldMold(mold);
        b += OldConcrete(concrete);
        return b.i32(77);  // the error logs
    };
    const struct {
        int version;
        Bytes head;
        int group[3];
    } cases[] = {
        {14, [] { Bytes b = Dates(); b += OldSolids(1); b += OldSolids(2); b += OldSolids(3); return b; }(), {1, 2, 3}},
        {15, Dates(), {0, 0, 0}},
        {16, [] { Bytes b = Dates(); b.i32(1); b += OldSolids(2); b += OldSolids(0); b += OldSolids(1); return b; }(),
         {2, 0, 1}},
        {16, [] { Bytes b = Dates(); return b.i32(0); }(), {0, 0, 0}},
        {17, [] { Bytes b = Dates(); b += OldSolids(2); return b; }(), {2, 0, 0}},
        {18, [] { Bytes b = Bytes().u32(1).u32(2).u32(3); b += OldSolids(1); return b; }(), {1, 0, 0}},
        {19, [] { Bytes b = Bytes().u32(1).u32(2).u32(3); b += OldSolids(1); b += OldSolids(2); return b; }(), {1, 2, 0}},
    };
    for (const auto& c : cases) {
        Bytes b = Bytes().i32(c.version);
        b += c.head;
        b += tail(1, 1);
        Building building;
        Estimation e(&building);
        EXPECT_TRUE(Read(e, b)) << c.version;
        for (int g = 0; g < 3; ++g) EXPECT_EQ(building.groups[g].GetSize(), c.group[g]) << c.version << " " << g;
        EXPECT_EQ(building.logs, 77);
        EXPECT_EQ(e.Flags(), 7u);  // concrete, formwork in its standard-basis form
        if (c.version >= 18) EXPECT_EQ(building.updates[2], 3u);
    }
    // Flags from the records alone.
    Bytes concreteOnly = Bytes().i32(15);
    concreteOnly += Dates();
    concreteOnly += tail(0, 1);
    Building building;
    Estimation e(&building);
    EXPECT_TRUE(Read(e, concreteOnly));
    EXPECT_EQ(e.Flags(), 4u);

    // Version 16 with solids but no objects part reads them and drops them.
    Bytes v16 = Bytes().i32(16);
    v16 += Dates();
    v16.i32(1);
    v16 += OldSolids(2);
    v16 += OldSolids(1);
    v16 += OldSolids(0);
    v16 += tail(0, 0);
    Building bare;
    bare.hasObjects = false;
    Estimation e16(&bare);
    EXPECT_TRUE(Read(e16, v16));
    EXPECT_EQ(bare.logs, 77);
    EXPECT_EQ(e16.Flags(), 0u);

    // Without a building the error logs cannot be read: the archive's
    // exception instead of a crash; the same for update tables without an
    // objects part.
    Estimation orphan;
    EXPECT_THROW(Read(orphan, v16), CArchiveException);
    Bytes v18 = Bytes().i32(18).u32(1).u32(2).u32(3);
    v18 += OldSolids(0);
    v18 += tail(0, 0);
    Estimation e18(&bare);
    EXPECT_THROW(Read(e18, v18), CArchiveException);
}

TEST(EstimationData, OldestAndDamagedRecords) {
    Estimation e13;
    EXPECT_TRUE(Read(e13, Bytes().i32(13)));
    EXPECT_EQ(e13.Flags(), 0u);
    Estimation e0;
    EXPECT_TRUE(Read(e0, Bytes().i32(0)));

    Estimation full;
    full.EnableMoldReport(true);
    full.EnableConcreteReport(true);
    full.EnableEarthWorkReport(true);
    full.EnableEntityReport(true);
    full.m_strAddress = u"東京都";
    const Bytes b = Out([&](CArchive& ar) { full.Serialize(ar); });
    for (size_t cut : {size_t(2), size_t(6), b.size() / 3, b.size() / 2, b.size() - 1}) {
        Estimation part;
        const std::vector<BYTE> bytes(b.begin(), b.begin() + static_cast<long>(cut));
        EXPECT_THROW(Load(bytes, [&](CArchive& ar) { part.Serialize(ar); }), CArchiveException) << cut;
    }
}

namespace {
// The committed sample, four folders above this folder's test data.
std::string BundledSample() {
    std::filesystem::path root(KIV_TEST_DATA);
    for (int i = 0; i < 4; ++i) root = root.parent_path();
    return (root / "samples" / "sample.kiv").string();
}

std::vector<BYTE> StoredProject(SProjectData& p) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        kivfile::Store(ar, p);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

std::unique_ptr<SProjectData> OpenedProject(std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return kivfile::Load(ar);
}

int Records(const SEstimationData& e) {
    return static_cast<int>(e.m_MoldReport.m_MoldData.GetSize() + e.m_MoldReport.m_OpeningData.GetSize() +
                            e.m_ConcreteReport.m_ConcreteData.GetSize() + e.m_ConcreteReport.m_OpeningData.GetSize());
}
}  // namespace

// What the list setters accept, copied into an estimation as every
// estimation run copies it, is saved and opens again with every record:
// names with any characters, a name on the span list's row 0, and records
// on a span the lists no longer hold.
TEST(SEstimationDataStore, WhatTheListsAcceptIsSavedAndOpensAgain) {
    struct Case {
        const char* what;
        std::function<void(SList&, const SEstimationData&)> change;
    };
    const Case cases[] = {
        {"span row 0 named", [](SList& l, const SEstimationData&) { ASSERT_TRUE(l.m_Span.SetName(0, u"共通")); }},
        {"floor named with a tab",
         [](SList& l, const SEstimationData&) { ASSERT_TRUE(l.m_Floor.SetName(l.m_Floor.GetID(0), u"1F\t事務所")); }},
        {"span named with a line break",
         [](SList& l, const SEstimationData&) {
             const DWORD id = l.m_Span.AddSpan(u"工区一");
             ASSERT_TRUE(l.m_Span.SetName(id, u"A工区\n(東)"));
         }},
        {"a span its records name removed",
         [](SList& l, const SEstimationData& e) {
             DWORD named = SReportData::kNone;
             for (INT_PTR i = 0; named == SReportData::kNone && i < e.m_MoldReport.m_MoldData.GetSize(); ++i)
                 if (e.m_MoldReport.m_MoldData[i]->GetSpanID() != 0) named = e.m_MoldReport.m_MoldData[i]->GetSpanID();
             ASSERT_NE(named, SReportData::kNone);
             ASSERT_TRUE(l.m_Span.RemoveSpan(named));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<SProjectData> p = kivfile::OpenFile(CStringW::FromUtf8(BundledSample()));
        ASSERT_TRUE(p);
        SBuildingData* b = nullptr;
        for (int i = 0; i < p->GetBuildingSize() && !b; ++i)
            if ((*p)[i]->GetInputData() && (*p)[i]->GetActualEstimationData() &&
                (*p)[i]->GetActualEstimationData()->m_MoldReport.m_MoldData.GetSize() > 0)
                b = (*p)[i];
        ASSERT_TRUE(b);
        SEstimationData& e = *b->GetActualEstimationData();
        SList& list = b->GetInputData()->GetList();
        c.change(list, e);
        e.CopyListData(&list);
        const int before = Records(e);
        std::unique_ptr<SProjectData> back;
        ASSERT_NO_THROW(back = OpenedProject(StoredProject(*p)));
        ASSERT_TRUE(back);
        EXPECT_EQ(e.GetLeftOutRecords(), 0);
        const SEstimationData& read = *back->GetBuilding(b->BuildingID)->GetActualEstimationData();
        EXPECT_EQ(Records(read), before);
        EXPECT_EQ(Records(e), before);
        ASSERT_EQ(read.m_Floor.GetSize(), list.m_Floor.GetSize());
        for (int i = 0; i < list.m_Floor.GetSize(); ++i)
            EXPECT_EQ(read.m_Floor.GetAt(i)->m_strName, list.m_Floor.GetAt(i)->m_strName);
        ASSERT_EQ(read.m_Span.GetSize(), list.m_Span.GetSize());
        for (int i = 0; i < list.m_Span.GetSize(); ++i)
            EXPECT_EQ(read.m_Span.GetAt(i).m_strName, list.m_Span.GetAt(i).m_strName);
    }
}

namespace {
constexpr DWORD kAnyFloor = 0x7fffffffu;

double ExcavationCubicMetres(const SEstimationData& e) {
    return e.m_EarthWorkReport.GetExcavationVolume(kAnyFloor, -1) / 1e9;
}

int AllRecords(const SEstimationData& e) {
    const SEarthWorkReport& w = e.m_EarthWorkReport;
    return Records(e) + static_cast<int>(w.m_Excavation.GetSize() + w.m_BackFill.GetSize() + w.m_HeapFill.GetSize() +
                                         w.m_Rubble.GetSize() + w.m_BrokenStone.GetSize() +
                                         w.m_LevelingConcrete.GetSize());
}

// A folder of its own, removed with what it holds.
struct Folder {
    Folder() {
        char tmpl[] = "/tmp/kivestXXXXXX";
        path = mkdtemp(tmpl) ? tmpl : "";
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};
}  // namespace

// The bundled sample with its span "A工区" removed from the building and the
// lists copied into the estimation, as an estimation run copies them: the
// records of the span stay in memory, in the file and after reopening, and
// the earthwork statement (by floor and kind) still counts the frame's pits.
TEST(SEstimationDataStore, RecordsOfARemovedSpanSurviveASaveAndReopen) {
    const Folder folder;
    ASSERT_FALSE(folder.path.empty());
    std::unique_ptr<SProjectData> p = kivfile::OpenFile(CStringW::FromUtf8(BundledSample()));
    ASSERT_TRUE(p && p->GetBuildingSize() == 1);
    SBuildingData& b = *(*p)[0];
    SEstimationData& e = *b.GetActualEstimationData();
    SList& list = b.GetInputData()->GetList();
    EXPECT_NEAR(ExcavationCubicMetres(e), 43.746, 0.0005);
    const DWORD span = list.m_Span.Find(u"A工区");
    ASSERT_NE(span, SReportData::kNone);
    ASSERT_TRUE(list.m_Span.RemoveSpan(span));
    e.CopyListData(&list);
    const int records = AllRecords(e);
    const double excavation = ExcavationCubicMetres(e);
    const CStringW path = CStringW::FromUtf8((folder.path + "/sample.kiv").c_str());
    std::vector<SProjectData::LeftOut> left;
    ASSERT_NO_THROW(left = kivfile::SaveFile(path, *p));
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(AllRecords(e), records);
    std::unique_ptr<SProjectData> back;
    ASSERT_NO_THROW(back = kivfile::OpenFile(path));
    const SEstimationData& read = *(*back)[0]->GetActualEstimationData();
    EXPECT_EQ(AllRecords(read), records);
    EXPECT_NEAR(ExcavationCubicMetres(read), 43.746, 0.0005);
    EXPECT_EQ(ExcavationCubicMetres(read), excavation);
    EXPECT_EQ(read.m_Span.GetSize(), list.m_Span.GetSize());
}

namespace {
// An estimation record written by hand as the record's layout has it:
// version 27, five empty texts, the seven list copies, the flags (the
// earthwork report alone) and the earthwork report with one excavation
// record on the floor and span given, its other eight lists empty and no
// notes.
Bytes EarthworkEstimation(const SEstimationData& lists, DWORD floor, DWORD span, double volume) {
    Bytes b;
    b.i32(27).u8(0).u8(0).u8(0).u8(0).u8(0);
    b += DefaultSchedules(true, lists);
    b.u32(SEstimationData::kEarthWorkReport);
    b.u16(1);
    b += estimationtest::Base(1, floor, span, 3);  // (its three texts empty)
    b.f64(volume);
    SEarthWorkReport empty;
    const Bytes emptyReport = Out([&](CArchive& ar) { empty.Serialize(ar, 27); });
    for (int i = 0; i < 8; ++i) b.u16(0);
    b.insert(b.end(), emptyReport.begin() + 18, emptyReport.end());  // its notes after nine empty lists
    return b;
}

// Where the bytes occur in the document; every offset.
std::vector<size_t> Occurrences(const std::vector<BYTE>& document, const Bytes& part) {
    std::vector<size_t> at;
    for (auto it = document.begin(); (it = std::search(it, document.end(), part.begin(), part.end())) != document.end();
         ++it)
        at.push_back(static_cast<size_t>(it - document.begin()));
    return at;
}
}  // namespace

// Records naming a floor or span removed since the lists were copied are
// read and written as they are (the earthwork statement counts them); only
// a record naming an ID at or above its list's next ID, which no writer
// makes, is refused: as an estimation record, and inside a document.
TEST(SEstimationDataRead, RecordsOfRemovedRowsOpenThoseAboveTheNextIDAreRefused) {
    SList list;
    list.SetDefaultSettings();
    const DWORD kept = list.m_Floor.Add(u"1F"), removedFloor = list.m_Floor.Add(u"2F");
    const DWORD removedSpan = list.m_Span.AddSpan(u"A工区"), span = list.m_Span.AddSpan(u"B工区");
    ASSERT_TRUE(list.m_Floor.Delete(removedFloor));
    list.RemoveList();
    ASSERT_TRUE(list.m_Span.RemoveSpan(removedSpan));
    SEstimationData lists;
    lists.CopyListData(&list);
    ASSERT_TRUE(lists.m_Floor.IsEmpty(removedFloor));
    ASSERT_TRUE(lists.m_Span.IsListEmpty(removedSpan));
    const DWORD floorNext = lists.m_Floor.GetNextID(), spanNext = lists.m_Span.GetNextID();
    ASSERT_GT(floorNext, removedFloor);
    ASSERT_GT(spanNext, span);

    struct Case {
        const char* what;
        DWORD floor, span;
        bool opens;
    };
    const Case cases[] = {
        {"listed floor and span", kept, span, true},
        {"span removed", kept, removedSpan, true},
        {"floor removed", removedFloor, 0, true},
        {"no floor, no span", SReportData::kNone, SReportData::kNone, true},
        {"span at its list's next ID", kept, spanNext, false},
        {"floor above its list's next ID", floorNext + 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes record = EarthworkEstimation(lists, c.floor, c.span, 2.5e9);
        Estimation e;
        if (!c.opens) {
            EXPECT_THROW(Read(e, record), CArchiveException);
        } else {
            ASSERT_TRUE(Read(e, record));
            ASSERT_EQ(e.m_EarthWorkReport.m_Excavation.GetSize(), 1);
            EXPECT_EQ(e.m_EarthWorkReport.m_Excavation[0]->GetFloorID(), c.floor);
            EXPECT_EQ(e.m_EarthWorkReport.m_Excavation[0]->GetSpanID(), c.span);
            EXPECT_EQ(ExcavationCubicMetres(e), 2.5);
            // Written back byte for byte, nothing left out.
            EXPECT_EQ(Out([&](CArchive& ar) { e.Serialize(ar); }), record);
            EXPECT_EQ(e.GetLeftOutRecords(), 0);
        }

        // The same record as a building's estimation in a document.
        SProjectData p;
        auto* b = new SBuildingData;
        b->BuildingID = 7;
        p.Add(b);
        b->CreateActualEstimationData();
        b->GetActualEstimationData()->CopyListData(&list);
        const std::vector<BYTE> plain = StoredProject(p);
        const Bytes bare = Out([&](CArchive& ar) { b->GetActualEstimationData()->Serialize(ar); });
        const std::vector<size_t> at = Occurrences(plain, bare);
        ASSERT_EQ(at.size(), 1u);
        std::vector<BYTE> document(plain.begin(), plain.begin() + static_cast<long>(at[0]));
        document.insert(document.end(), record.begin(), record.end());
        document.insert(document.end(), plain.begin() + static_cast<long>(at[0] + bare.size()), plain.end());
        if (!c.opens) {
            EXPECT_THROW(OpenedProject(document), CArchiveException);
            continue;
        }
        std::unique_ptr<SProjectData> opened;
        ASSERT_NO_THROW(opened = OpenedProject(document));
        const SEstimationData& read = *opened->GetBuilding(7)->GetActualEstimationData();
        EXPECT_EQ(ExcavationCubicMetres(read), 2.5);
        EXPECT_EQ(StoredProject(*opened), document);
    }
}
