// The building record: golden bytes of both written versions, every
// version read, the reference tail, the conversion of old estimations and
// the bookkeeping of the nine parts.
#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/buildingreference.h"
#include "jobbook/project/errorlogs.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/tests/full_project.h"
#include "jobbook/project/tests/records.h"
#include "object/solids.h"
#include "project_test.h"

using namespace projecttest;

namespace {

Bytes BuildingClass() { return Bytes().cls("SBuildingData", 11); }

TEST(BuildingRecord, StandaloneStoreWritesVersion103ThenVersion102) {
    SBuildingData b;
    b.BuildingID = 0x01020304;
    b.ProjectID = 9;
    b.Name = u"本館";
    b.UseID = 12;
    b.SetStructure(0, true);
    b.SetStructure(3, true);
    b.SetFoundationType(1, true);
    b.TotalSpace = 1.5;
    b.FL = 3;
    b.FF = 1;
    b.CreatedDate = COleDateTime(44000.25);
    b.CreatorID = 77;
    Bytes head;
    head.u32(0x01020304).u32(9).date(0, 44000.25).u32(77).nulldate().u32(0x7fffffff).nulldate().u32(0x7fffffff);
    head.i32(11).str(u"本館").u32(12).u8(0x09).u8(0x02).f64(0).f64(1.5).f64(0).f64(0);
    head.i32(0).i32(3).i32(0).i32(0).i32(1);
    for (int i = 0; i < 8; ++i) head.i32(0);
    Bytes count;
    count.i32(0);
    Bytes first = BuildingClass().i32(103).add(head).i32(2).writer().chunk(1001, count).chunk(1002, count);
    EXPECT_TRUE(b.IsFromSocket());
    EXPECT_EQ(StoreObject(&b), first);
    EXPECT_FALSE(b.IsFromSocket());
    EXPECT_EQ(StoreObject(&b), BuildingClass().i32(102).add(head));

    // Reading the standalone record sets the flag again and reproduces it.
    bool all = false;
    auto read = LoadObject<SBuildingData>(first, &all);
    ASSERT_TRUE(read);
    EXPECT_TRUE(all);
    EXPECT_TRUE(read->IsFromSocket());
    EXPECT_EQ(read->Name, CStringW(u"本館"));
    EXPECT_TRUE(read->IsStructureEnabled(3));
    EXPECT_EQ(read->GetFilter(), CStringW(u"[BuildingID] = 16909060"));
    EXPECT_EQ(StoreObject(read.get()), first);
}

TEST(BuildingRecord, StandaloneStoreCarriesTheExtendedOthersRecords) {
    SBuildingData b;
    b.BuildingID = 1;
    SMaterial* others = AddOthers(b);
    dynamic_cast<SHollowOutStates*>(others)->SetHollowOutPartsCheckStates({0, 1}, false);
    const Bytes first = StoreObject(&b);
    auto read = LoadObject<SBuildingData>(first);
    ASSERT_TRUE(read);
    SMaterials& m = read->GetInputData()->GetMaterials();
    ASSERT_EQ(m.GetSize(), 1);
    EXPECT_EQ(StatesOf(m.GetDataByIndex(0)), (std::vector<int>{0, 1}));
    EXPECT_EQ(StoreObject(read.get()), first);

    // A record naming an element that is no others element (a damaged ID:
    // the writers make records for others elements only) refuses the record.
    const size_t tail = TailOffset(first, 2);
    ASSERT_NE(tail, std::string::npos);
    Bytes changed(std::vector<BYTE>(first.begin(), first.begin() + static_cast<long>(tail)));
    Bytes record;
    record.i32(1).cls("SExtendOthers", 10).u32(15).u32(999).i32(1).i32(7);
    changed.i32(2).writer().chunk(1001, Bytes().i32(0)).chunk(1002, record);
    try {
        LoadObject<SBuildingData>(changed);
        ADD_FAILURE() << "opened";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

// The full project's buildings, of the database: bearing walls with their
// windows, underlays and others records in each.
std::unique_ptr<SProjectData> DatabaseProject() {
    auto p = std::make_unique<SProjectData>();
    fullproject::Fill(*p);
    p->SetDatabase(true);
    for (int i = 0; i < p->GetBuildingSize(); ++i) (*p)[i]->SetDatabase(true);
    return p;
}

TEST(BuildingRecord, ADatabaseBuildingStoredAloneCarriesItsReferenceAndReadsBackWhole) {
    auto p = DatabaseProject();
    SBuildingData& b = *(*p)[0];
    ASSERT_GT(b.GetInputData()->GetMaterials().GetSize(), 0);
    // The record of its own (version 103, the extended materials and the
    // others records in its chunks) and the next one (version 102, with
    // none): the reference part carries the underlays, and in the second
    // all the side arrays. Either reads back into a fresh building as the
    // same record.
    const Bytes first = StoreObject(&b);
    const Bytes second = StoreObject(&b);
    ASSERT_NE(first, second);
    for (const Bytes* record : {&first, &second}) {
        const bool socket = record == &first;
        SCOPED_TRACE(socket ? "version 103" : "version 102");
        bool all = false;
        std::unique_ptr<SBuildingData> read;
        try {
            read = LoadObject<SBuildingData>(*record, &all);
        } catch (CException&) {
            ADD_FAILURE() << "refused";
            continue;
        }
        ASSERT_TRUE(read);
        EXPECT_TRUE(all);
        SMaterials& m = read->GetInputData()->GetMaterials();
        SMaterials& original = b.GetInputData()->GetMaterials();
        EXPECT_EQ(m.GetSize(), original.GetSize());
        EXPECT_EQ(m.GetUnderlayArray().GetSize(), original.GetUnderlayArray().GetSize());
        EXPECT_EQ(m.GetExtendMaterialArray().GetSize(), original.GetExtendMaterialArray().GetSize());
        EXPECT_EQ(m.GetExtendOthersArray().GetSize(), original.GetExtendOthersArray().GetSize());
        read->SetDatabase(true);
        read->SetFromSocket(socket);
        EXPECT_EQ(StoreObject(read.get()), *record);
    }
}

TEST(BuildingRecord, ADocumentWhoseBuildingsCarryReferencePartsOpensWhole) {
    // A document is written without reference parts; one of a writer that
    // put them in for its database buildings (as a backup has them) opens
    // with all it shows, as the same document.
    auto p = DatabaseProject();
    std::vector<BYTE> withReferences;
    {
        const SBuildingData::InBody backup(true);
        withReferences = projectrecords::StoreDocument(*p);
    }
    const std::vector<BYTE> document = projectrecords::StoreDocument(*p);
    projectrecords::Records shown = projectrecords::Of(*p);
    ASSERT_EQ(shown.erase("b0.reference") + shown.erase("b1.reference"), 2u);
    ASSERT_GT(withReferences.size(), document.size());
    std::unique_ptr<SProjectData> q;
    try {
        q = projectrecords::OpenDocument(withReferences);
    } catch (CException&) {
        FAIL() << "refused";
    }
    projectrecords::Records got = projectrecords::Of(*q);
    got.erase("b0.reference");
    got.erase("b1.reference");
    EXPECT_EQ(got, shown);
    EXPECT_EQ(projectrecords::StoreDocument(*q), document);
}

Bytes Stamp(int version) {
    Bytes b;
    b.i32(version);
    if (version >= 12) b.u32(41).u32(42);
    if (version >= 18) b.date(0, 1.0).u32(1).date(0, 2.0).u32(2).date(0, 3.0).u32(3);
    return b;
}

Bytes OldBody(int version) {
    SList list;
    SMaterials materials;
    materials.Setup(&list);
    SInputData input;
    SEstimationData estimation;
    SObjects solids;
    Bytes b = Stamp(version);
    if (version <= 12) b.date(0, 40000.0);
    if (version == 11) b.date(0, 1.0);
    b.add(BuildingProperty(u"旧"));
    if (version == 13) {
        b.add(Stored([&](CArchive& ar) { input.Serialize(ar); }));
    } else {
        b.add(Stored([&](CArchive& ar) { list.Serialize(ar); }));
        b.add(Stored([&](CArchive& ar) { materials.Serialize(ar); }));
    }
    if (version >= 12)
        b.add(Stored([&](CArchive& ar) { estimation.Serialize(ar); }));
    else
        b.add(Stored([&](CArchive& ar) { solids.SerializeOld(ar); }));
    return b;
}

// How many presence flags a record of the version holds.
int Flags(int version) {
    if (version == 14) return 3;
    if (version == 15) return 5;
    if (version == 16) return 6;
    return 8;
}

TEST(BuildingRecord, ReadsEveryVersion) {
    for (int version : {11, 12, 13, 14, 15, 16, 17, 18, 100, 102, 103}) {
        SCOPED_TRACE(version);
        Bytes bytes = BuildingClass();
        if (version < 14) {
            bytes.add(OldBody(version));
        } else {
            bytes.add(Stamp(version));
            if (version == 16) bytes.i32(1);
            bytes.add(BuildingProperty(u"新"));
            for (int i = 0; i < Flags(version); ++i) bytes.i32(0);
            if (version == 103) bytes.i32(0).writer();
        }
        bool all = false;
        auto b = LoadObject<SBuildingData>(bytes, &all);
        ASSERT_TRUE(b);
        EXPECT_TRUE(all);
        EXPECT_EQ(b->GetOpenedFlags(), DWORD(SBuildingData::kAllParts));
        EXPECT_EQ(b->BuildingID, version >= 12 ? 41u : 0x7fffffffu);
        EXPECT_EQ(b->EstimatorID, version >= 18 ? 3u : 0x7fffffffu);
        EXPECT_EQ(b->Name, CStringW(version < 14 ? u"旧" : u"新"));
        EXPECT_EQ(b->IsInputDataEmpty(), version >= 14);
        EXPECT_EQ(b->IsActualEstimationDataEmpty(), version >= 14);
        EXPECT_EQ(b->IsActualObjectsDataEmpty(), version >= 14);
        EXPECT_TRUE(b->IsStandardEstimationDataEmpty());
        if (version <= 12) {
            EXPECT_EQ(double(b->GetInputData()->GetUpdate()), 40000.0);
        }
    }
}

TEST(BuildingRecord, Version16WithoutPropertyBlockKeepsTheFields) {
    Bytes bytes = Stamp(16);
    bytes.i32(0);
    for (int i = 0; i < 6; ++i) bytes.i32(0);
    SBuildingData b;
    b.Name = u"残す";
    b.FL = 4;
    EXPECT_TRUE(Load(bytes, [&](CArchive& ar) { b.Serialize(ar); }));
    EXPECT_EQ(b.Name, CStringW(u"残す"));
    EXPECT_EQ(b.FL, 4);
    EXPECT_EQ(b.BuildingID, 41u);
}

TEST(BuildingRecord, Version100ReadsTheUnderlayBlockOnlyBehindItsMarker) {
    SInputData input;
    Bytes record = BuildingClass().add(Stamp(100)).add(BuildingProperty());
    record.i32(1).add(Stored([&](CArchive& ar) { input.Serialize(ar); }));
    for (int i = 0; i < 7; ++i) record.i32(0);
    SType0Others element;
    const Bytes object = StoreObject(&element);

    Bytes marked = record;
    marked.u8(18).raw("StartUnderlayBlock", 18).i32(1).add(object);
    bool all = false;
    auto b = LoadObject<SBuildingData>(marked, &all);
    ASSERT_TRUE(b);
    EXPECT_TRUE(all);
    SMaterials& m = b->GetInputData()->GetMaterials();
    EXPECT_EQ(m.GetSize(), 1);
    EXPECT_EQ(m.GetUnderlayArray().GetSize(), 1);

    for (const char* other : {"StartUnderlayBlocX", "StartUnderlay"}) {
        Bytes unmarked = record;
        unmarked.u8(18).raw(other, std::strlen(other));
        ULONGLONG left = 0;
        Load(unmarked, [&](CArchive& ar) {
            std::unique_ptr<CObject> ob(ar.ReadObject(nullptr));
            left = ar.GetBytesLeft();
        });
        EXPECT_EQ(left, 1 + std::strlen(other)) << other;
    }
}

// The formwork report of an older estimation with one record whose entries
// have the styles 0 to 7.
Bytes OldEstimation() {
    SEstimationData plain;
    const size_t flags = Stored([&](CArchive& ar) { plain.Serialize(ar); }).size() - 4;
    SEstimationData e;
    auto* record = new SMoldData;
    for (int s = 0; s < 8; ++s) {
        kivMoldData entry;
        entry.SetStyle(s);
        *record += entry;
    }
    e.m_MoldReport.m_MoldData.Add(record);
    e.EnableMoldReport(true);
    Bytes bytes = Stored([&](CArchive& ar) { e.Serialize(ar); });
    const DWORD legacy = SEstimationData::kMoldReport | SEstimationData::kStandardMoldReport;
    std::memcpy(bytes.data() + flags, &legacy, 4);
    return bytes;
}

std::vector<int> Styles(const SEstimationData* e) {
    std::vector<int> styles;
    const SMoldData* record = e->m_MoldReport.m_MoldData.GetAt(0);
    for (int k = 0; k < record->GetDataSize(); ++k) styles.push_back(record->GetData(k).GetStyle());
    return styles;
}

TEST(BuildingRecord, OldEstimationsGetAStandardCopyAndNewStyles) {
    Bytes bytes = BuildingClass().add(Stamp(17)).add(BuildingProperty());
    bytes.i32(0).i32(1).add(OldEstimation());
    for (int i = 0; i < 6; ++i) bytes.i32(0);
    bool all = false;
    auto b = LoadObject<SBuildingData>(bytes, &all);
    ASSERT_TRUE(b);
    EXPECT_TRUE(all);
    ASSERT_TRUE(b->GetStandardEstimationData());
    std::vector<int> standard, actual;
    for (int s = 0; s < 8; ++s) {
        standard.push_back(((s & 4) ? 2 : 1) | (s & ~6));
        actual.push_back(((s & 6) ? 2 : 0) | (s & ~6));
    }
    EXPECT_EQ(Styles(b->GetStandardEstimationData()), standard);
    EXPECT_EQ(Styles(b->GetActualEstimationData()), actual);
    EXPECT_FALSE(b->GetStandardEstimationData()->IsConcreteReportEnabled());
    EXPECT_FALSE(b->GetStandardEstimationData()->IsEarthWorkReportEnabled());
    EXPECT_TRUE(b->GetStandardEstimationData()->IsMoldReportEnabled());
    // A building without the legacy flag is left alone.
    SBuildingData plain;
    EXPECT_FALSE(plain.SetupOldEstimationData());
    plain.CreateActualEstimationData();
    EXPECT_FALSE(plain.SetupOldEstimationData());
    EXPECT_TRUE(plain.IsStandardEstimationDataEmpty());
}

TEST(BuildingRecord, DamagedAndNewerRecordsRaiseTheArchiveException) {
    SBuildingData b;
    b.BuildingID = 3;
    AddOthers(b);
    const Bytes good = StoreObject(&b);
    for (size_t n = 0; n < good.size(); ++n) {
        const Bytes cut(std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(n)));
        EXPECT_THROW(LoadObject<SBuildingData>(cut), CArchiveException) << n;
    }
    Bytes newer = BuildingClass().add(Stamp(104));
    EXPECT_THROW(LoadObject<SBuildingData>(newer), CArchiveException);
    // A part whose own reader is not in place refuses its record.
    Bytes planning = BuildingClass().add(Stamp(102)).add(BuildingProperty()).i32(0).i32(0).i32(0).i32(1);
    EXPECT_THROW(LoadObject<SBuildingData>(planning), CArchiveException);
}

// The writers put 1 before each part the building holds and 0 where it
// holds none. Any other flag is damage: read as "held", the actual objects
// flag of a building that holds only standard objects took the standard
// part's record for its own, and the building opened without the part it
// had.
TEST(BuildingRecord, APresenceFlagOtherThanZeroOrOneIsRefused) {
    const Bytes standard = Stored([](CArchive& ar) { SObjectsData(nullptr).Serialize(ar); });
    const auto record = [&](int actualObjects) {
        Bytes b = BuildingClass().add(Stamp(102)).add(BuildingProperty());
        for (int i = 0; i < 5; ++i) b.i32(0);
        return b.i32(actualObjects).i32(1).add(standard).i32(0);
    };
    const auto refused = [](const Bytes& bytes) {
        try {
            LoadObject<SBuildingData>(bytes);
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
            EXPECT_EQ(e.GetMessageText(), CStringW(u"ファイルの形式が正しくありません。"));
            return true;
        }
        return false;
    };

    bool all = false;
    auto b = LoadObject<SBuildingData>(record(0), &all);
    ASSERT_TRUE(b);
    EXPECT_TRUE(all);
    EXPECT_TRUE(b->IsActualObjectsDataEmpty());
    EXPECT_FALSE(b->IsStandardObjectsDataEmpty());
    for (int flag : {2, 0xE5, -1}) EXPECT_TRUE(refused(record(flag))) << flag;

    // Each of the eight flags.
    for (int k = 0; k < 8; ++k) {
        Bytes bytes = BuildingClass().add(Stamp(102)).add(BuildingProperty());
        for (int i = 0; i < 8; ++i) bytes.i32(i == k ? 2 : 0);
        EXPECT_TRUE(refused(bytes)) << k;
    }
}

TEST(BuildingParts, CreateCloseAndEmpty) {
    SBuildingData b;
    EXPECT_FALSE(b.CloseInputData());
    EXPECT_FALSE(b.EmptyInputData());
    EXPECT_TRUE(b.CreateInputData());
    EXPECT_TRUE(b.IsInputDataOpened());
    EXPECT_FALSE(b.IsInputDataEmpty());
    EXPECT_TRUE(b.EmptyInputData());
    EXPECT_TRUE(b.IsInputDataOpened());
    EXPECT_TRUE(b.IsInputDataEmpty());
    EXPECT_TRUE(b.CloseInputData());
    EXPECT_FALSE(b.IsInputDataOpened());
    EXPECT_TRUE(b.CreateErrorLogs());
    EXPECT_TRUE(b.IsDataOpened());
    EXPECT_TRUE(b.CloseData());
    EXPECT_EQ(b.GetOpenedFlags(), 0u);

    // Only the reference part open: nothing to close.
    b.CreateBuildingReferenceData();
    EXPECT_FALSE(b.IsDataOpened());
    EXPECT_FALSE(b.CloseData());
    EXPECT_FALSE(b.IsBuildingReferenceDataEmpty());

    SBuildingData none;
    EXPECT_TRUE(none.EmptyData());
    // A held part that is not opened stays and makes the result false.
    SBuildingData copy;
    copy.CopyProperty(&b);
    EXPECT_FALSE(copy.IsBuildingReferenceDataEmpty());
    copy.CloseBuildingReferenceData();
    EXPECT_TRUE(copy.IsBuildingReferenceDataEmpty());
    copy.CreatePlanningData();
    EXPECT_TRUE(copy.EmptyData());
    EXPECT_TRUE(copy.IsPlanningDataOpened());
}

TEST(BuildingParts, CreateMakesTheInputPartFromTheFloorCounts) {
    SBuildingData b;
    b.FL = 2;
    b.FF = 1;
    ASSERT_TRUE(b.Create());
    ASSERT_NE(b.GetInputData(), nullptr);
    EXPECT_TRUE(b.IsInputDataOpened());
    EXPECT_GT(b.GetInputData()->GetList().m_Floor.GetSize(), 0);
    // A second call works on the opened part it holds.
    SInputData* held = b.GetInputData();
    ASSERT_TRUE(b.Create());
    EXPECT_EQ(b.GetInputData(), held);
}

// The estimation data of older buildings hands the error logs and update
// tables it finds to the building's own parts.
TEST(BuildingParts, OlderEstimationRecordsReachTheBuildingsParts) {
    SErrorLogs logs;
    logs.Add(new SErrorLog(1, 2, CStringW(u"log")));
    const Bytes stored = Stored([&](CArchive& ar) { logs.Serialize(ar); });
    SBuildingData b;
    SEstimationOwner& owner = b;
    EXPECT_TRUE(Load(stored, [&](CArchive& ar) { EXPECT_TRUE(owner.SerializeErrorLogs(ar)); }));
    ASSERT_NE(b.GetErrorLogs(), nullptr);
    SErrorLog* log = nullptr;
    EXPECT_TRUE(b.GetErrorLogs()->GetLog(log, 0));

    Bytes table;
    table.i32(11).i32(0);
    EXPECT_TRUE(Load(table, [&](CArchive& ar) { EXPECT_TRUE(owner.SerializeOldUpdate(ar, 1)); }));
    EXPECT_NE(b.GetActualObjectsData(), nullptr);
    EXPECT_TRUE(Load(Bytes(), [&](CArchive& ar) { EXPECT_FALSE(owner.SerializeOldUpdate(ar, 99)); }));
}

TEST(BuildingParts, CopiesTakeWhatTheyShould) {
    SBuildingData source;
    source.BuildingID = 1;
    source.ProjectID = 2;
    source.Name = u"元";
    source.EstimatorID = 5;
    source.SetFromSocket(false);
    AddOthers(source);
    source.CreateActualEstimationData();
    source.GetActualEstimationData()->m_strIssuer = u"発行";

    SBuildingData target;
    target.BuildingID = 10;
    target.ProjectID = 20;
    target.CreateBuildingReferenceData();
    target.CopyData(&source);
    EXPECT_EQ(target.BuildingID, 10u);
    EXPECT_EQ(target.ProjectID, 20u);
    EXPECT_EQ(target.Name, CStringW(u"元"));
    EXPECT_FALSE(target.IsFromSocket());
    EXPECT_EQ(target.GetOpenedFlags(), source.GetOpenedFlags());
    EXPECT_TRUE(target.IsBuildingReferenceDataEmpty());
    ASSERT_TRUE(target.GetInputData());
    EXPECT_NE(target.GetInputData(), source.GetInputData());
    EXPECT_EQ(target.GetInputData()->GetMaterials().GetSize(), 1);
    EXPECT_EQ(target.GetActualEstimationData()->m_strIssuer, CStringW(u"発行"));
    EXPECT_EQ(target.GetActualEstimationData()->GetOwner(), &target);

    SBuildingData record(&source);
    EXPECT_EQ(record.BuildingID, 1u);
    EXPECT_EQ(record.EstimatorID, 5u);
    EXPECT_EQ(record.GetOpenedFlags(), 0u);

    SBuildingData estimate;
    estimate.CopyEstimateData(&source);
    EXPECT_EQ(estimate.EstimatorID, 5u);
    EXPECT_TRUE(estimate.GetActualEstimationData());
    EXPECT_TRUE(estimate.IsInputDataEmpty());
    SBuildingData database;
    database.SetDatabase(true);
    database.CopyEstimateData(&source);
    EXPECT_TRUE(database.IsActualEstimationDataEmpty());

    source.Initialize();
    EXPECT_EQ(source.BuildingID, 1u);
    EXPECT_TRUE(source.Name.IsEmpty());
    EXPECT_EQ(source.GetOpenedFlags(), 0u);
    EXPECT_TRUE(source.IsInputDataEmpty());
}

TEST(BuildingFields, KindsAndNames) {
    SBuildingData b;
    EXPECT_FALSE(b.SetStructure(4, true));
    EXPECT_FALSE(b.SetFoundationType(3, true));
    EXPECT_EQ(b.Structure, 0);
    EXPECT_EQ(b.FoundationType, 0);
    EXPECT_TRUE(b.SetFoundationType(2, true));
    EXPECT_TRUE(b.IsFoundationTypeEnabled(2));
    EXPECT_TRUE(b.SetFoundationType(2, false));
    EXPECT_EQ(b.FoundationType, 0);
    EXPECT_EQ(SBuildingData::GetStructureName(1), CStringW(u"ＳＲＣラーメン造"));
    EXPECT_EQ(SBuildingData::GetStructureName(4), CStringW());
    EXPECT_EQ(SBuildingData::GetFoudationTypeName(2), CStringW(u"ベタ基礎"));
    EXPECT_EQ(CStringW(SBuildingData::GetMethodName(1)), CStringW(u"建築数量積算基準"));
    EXPECT_EQ(SBuildingData::GetMethodName(2), nullptr);
    EXPECT_EQ(b.CreatedDate.GetStatus(), COleDateTime::null);

    SMaterial* others = AddOthers(b);
    b.ResetOthersHollowOutStates();
    EXPECT_EQ(StatesOf(others), std::vector<int>(28, 1));
}

}  // namespace
