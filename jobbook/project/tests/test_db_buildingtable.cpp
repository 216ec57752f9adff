// The table [Building]: the row operations and the part columns, on SQLite
// and PostgreSQL.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "jobbook/project/buildingreference.h"
#include "jobbook/project/buildingtable.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/tests/project_test.h"
#include "jobbook/project/tests/store_db.h"
#include "material/element/extendothers.h"
#include "material/underlay/underlay.h"
#include "morv/database.h"

namespace {

using namespace storetest;
using projecttest::Stored;

class BuildingTable : public StoreDb {
protected:
    // A stored building of project 3 with a name and spaces; its ID.
    DWORD Create(const char16_t* name = u"A棟", DWORD project = 3) {
        SBuildingData b;
        b.ProjectID = project;
        b.Name = name;
        b.UseID = 4;
        b.Structure = 5;
        b.FoundationType = 2;
        b.BuildingSpace = 100.5;
        b.FloorSpace = 77.25;
        b.PH = 1;
        b.FL = 6;
        b.BF = 2;
        b.MF = 1;
        b.FF = 7;
        b.EstimatedDate = COleDateTime(2020, 1, 1, 0, 0, 0);  // not taken by a new row
        EXPECT_TRUE(SBuildingTable::CreateData(&b, &db, 11));
        return b.BuildingID;
    }
    // The stored bytes of a part column; empty for NULL.
    std::vector<BYTE> Column(const char16_t* column, DWORD id) {
        SRecordLongBinary rs(&db, u"[Building]", column, u"[BuildingID]");
        EXPECT_TRUE(rs.Read(id));
        std::vector<BYTE> bytes;
        if (rs.m_data.m_hData && rs.m_data.m_dwDataLength) {
            auto* p = static_cast<BYTE*>(GlobalLock(rs.m_data.m_hData));
            bytes.assign(p, p + rs.m_data.m_dwDataLength);
            GlobalUnlock(rs.m_data.m_hData);
        }
        rs.Close();
        return bytes;
    }
    bool IsNull(const char16_t* column, DWORD id) {
        CStringW sql;
        sql.Format(u"SELECT 1 FROM [Building] WHERE [BuildingID] = ? AND %s IS NULL", column);
        return Count(sql.GetString(), {I(id)}) == 1;
    }
};

TEST_P(BuildingTable, CreateLoadAndSave) {
    const DWORD id = Create();
    EXPECT_EQ(id, 0u);
    std::unique_ptr<SBuildingData> b(SBuildingTable::LoadData(&db, id));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->IsDatabase());
    EXPECT_EQ(b->ProjectID, 3u);
    EXPECT_EQ(b->Name, CStringW(u"A棟"));
    EXPECT_EQ(b->UseID, 4u);
    EXPECT_EQ(b->Structure, 5);
    EXPECT_EQ(b->FoundationType, 2);
    EXPECT_DOUBLE_EQ(b->BuildingSpace, 100.5);
    EXPECT_DOUBLE_EQ(b->FloorSpace, 77.25);
    EXPECT_EQ(b->FL, 6);
    EXPECT_EQ(b->FF, 7);
    EXPECT_EQ(b->CreatorID, 11u);
    EXPECT_EQ(b->UpdaterID, 11u);
    EXPECT_EQ(b->CreatedDate, COleDateTime(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(b->UpdatedDate, b->CreatedDate);
    EXPECT_EQ(b->EstimatedDate.GetStatus(), COleDateTime::null);
    EXPECT_EQ(b->EstimatorID, 0x7fffffffu);
    EXPECT_TRUE(IsNull(u"[EstimatedDate]", id));
    EXPECT_EQ(SBuildingTable::LoadData(&db, 99), nullptr);

    clock.SetLocal(2024, 8, 1, 0, 0, 0);
    // An unchanged row keeps its stamp and still reports true; forcing stamps it.
    EXPECT_TRUE(SBuildingTable::SaveData(b.get(), &db, 12, false));
    EXPECT_EQ(b->UpdaterID, 11u);
    EXPECT_TRUE(SBuildingTable::SaveData(b.get(), &db, 12, true));
    EXPECT_EQ(b->UpdaterID, 12u);
    EXPECT_EQ(b->UpdatedDate, COleDateTime(2024, 8, 1, 0, 0, 0));
    b->EstimatedDate = COleDateTime(2024, 7, 7, 7, 7, 7);
    b->Name = u"B棟";
    clock.SetLocal(2024, 8, 2, 0, 0, 0);
    EXPECT_TRUE(SBuildingTable::SaveData(b.get(), &db, 13, false));
    SBuildingData back;
    ASSERT_TRUE(SBuildingTable::LoadData(&back, &db, id));
    EXPECT_EQ(back.Name, CStringW(u"B棟"));
    EXPECT_EQ(back.UpdaterID, 13u);
    EXPECT_EQ(back.EstimatedDate, COleDateTime(2024, 7, 7, 7, 7, 7));
    SBuildingData missing;
    missing.BuildingID = 50;
    EXPECT_FALSE(SBuildingTable::SaveData(&missing, &db, 1, true));
}

TEST_P(BuildingTable, NoRowWithoutANewID) {
    Exec(u"DROP TABLE [IDManager]");
    SBuildingData b;
    EXPECT_FALSE(SBuildingTable::CreateData(&b, &db, 1));
    EXPECT_EQ(Count(u"SELECT 1 FROM [Building]"), 0);
}

TEST_P(BuildingTable, RemovedBuildingsAreNotListed) {
    const DWORD a = Create(u"A"), b = Create(u"B");
    clock.SetLocal(2024, 5, 7, 0, 0, 0);
    Create(u"C");
    Create(u"other", 4);
    SPArray<SBuildingData> list;
    ASSERT_EQ(SBuildingTable::LoadData(list, &db, 3), 3);
    EXPECT_EQ(list[0]->Name, CStringW(u"A"));
    EXPECT_EQ(list[2]->Name, CStringW(u"C"));
    EXPECT_TRUE(list[1]->IsDatabase());
    EXPECT_EQ(list[1]->GetOpenedFlags(), 0u);
    SBuildingTable::ReleaseData(list);
    list.RemoveAll();

    EXPECT_TRUE(SBuildingTable::RemoveData(&db, a));
    EXPECT_TRUE(SBuildingTable::RemoveData(&db, b));
    EXPECT_EQ(Count(u"SELECT 1 FROM [Building] WHERE [ProjectID] = ?", {I(static_cast<int32_t>(3u | 0x80000000u))}), 2);
    EXPECT_EQ(SBuildingTable::LoadData(list, &db, 3), 1);
    SBuildingTable::ReleaseData(list);
    list.RemoveAll();
    EXPECT_TRUE(SBuildingTable::RestoreData(&db, a));
    EXPECT_TRUE(SBuildingTable::RestoreData(&db, a));  // never removed now: unchanged
    EXPECT_EQ(SBuildingTable::LoadData(list, &db, 3), 2);
    SBuildingTable::ReleaseData(list);
    EXPECT_FALSE(SBuildingTable::RemoveData(&db, 77));
    EXPECT_FALSE(SBuildingTable::RestoreData(&db, 77));
}

TEST_P(BuildingTable, BuildingsMadeInOneSecondListInTheOrderOfMakingAfterTheyAreSavedBack) {
    // Made in one second (stamps are kept to the second), then each opened
    // whole, saved and written back as a program saves an edited building,
    // the last made first.
    std::vector<DWORD> made;
    for (const char16_t* name : {u"本館", u"別館", u"本館のコピー"}) made.push_back(Create(name));
    const std::vector<CStringW> order = {u"本館", u"別館", u"本館のコピー"};
    clock.SetLocal(2024, 5, 6, 9, 0, 0);
    for (DWORD id : {made[2], made[0], made[1]}) {
        SBuildingData b;
        ASSERT_TRUE(SBuildingTable::LoadData(&b, &db, id));
        ASSERT_TRUE(SBuildingTable::ReadData(&b, &db));
        b.FloorSpace += 1.0;
        ASSERT_TRUE(SBuildingTable::SaveData(&b, &db, 12, true));
        ASSERT_TRUE(SBuildingTable::WriteData(&b, &db));
    }
    auto names = [&](const std::function<int(SPArray<SBuildingData>&)>& list) {
        SPArray<SBuildingData> buildings;
        list(buildings);
        std::vector<CStringW> out;
        for (INT_PTR i = 0; i < buildings.GetSize(); ++i) out.push_back(buildings[i]->Name);
        SBuildingTable::ReleaseData(buildings);
        return out;
    };
    auto loaded = [&](SPArray<SBuildingData>& b) { return SBuildingTable::LoadData(b, &db, 3); };
    EXPECT_EQ(names(loaded), order);
    // A caller's sort that ties them lists them alike.
    EXPECT_EQ(names([&](SPArray<SBuildingData>& b) { return SBuildingTable::ListupData(b, &db, u"", u"[FF]"); }),
              order);
    // So do the building IDs of the project.
    SFindBuildingID find(&db);
    ASSERT_TRUE(find.OpenProject(3));
    std::vector<DWORD> ids;
    for (; !find.IsEOF(); find.MoveNext()) ids.push_back(static_cast<DWORD>(find.m_BuildingID));
    find.Close();
    EXPECT_EQ(ids, made);
    // A row another writer left without a stamp comes first on every engine.
    Exec(u"INSERT INTO [Building] ([BuildingID], [ProjectID], [Name]) VALUES (?, ?, ?)", {I(40), I(3), T(u"無印")});
    std::vector<CStringW> withUnstamped = order;
    withUnstamped.insert(withUnstamped.begin(), CStringW(u"無印"));
    EXPECT_EQ(names(loaded), withUnstamped);
}

TEST_P(BuildingTable, ListingKeepsLongNamesAndNullValues) {
    CStringW name;
    for (int i = 0; i < 255; ++i) name += u"長";
    Exec(u"INSERT INTO [Building] ([BuildingID], [ProjectID], [Name]) VALUES (?, ?, ?)", {I(1), I(3), T(name)});
    SPArray<SBuildingData> list;
    ASSERT_EQ(SBuildingTable::ListupData(list, &db, u"", u""), 1);
    EXPECT_EQ(list[0]->Name, name);
    EXPECT_EQ(list[0]->UseID, 0x7fffffffu);
    EXPECT_EQ(list[0]->FL, 0);
    EXPECT_EQ(list[0]->CreatorID, 0x7fffffffu);
    EXPECT_EQ(list[0]->CreatedDate.GetStatus(), COleDateTime::null);
    SBuildingTable::ReleaseData(list);
    list.RemoveAll();
    EXPECT_EQ(SBuildingTable::ListupData(list, &db, u"1 = 1; DELETE FROM [Building]", u""), 0);
    EXPECT_EQ(Count(u"SELECT 1 FROM [Building]"), 1);
}

TEST_P(BuildingTable, NullColumnsOpenEmptyParts) {
    const DWORD id = Create();
    SBuildingData b;
    ASSERT_TRUE(SBuildingTable::LoadData(&b, &db, id));
    EXPECT_FALSE(SBuildingTable::WriteInputData(&b, &db));  // not opened
    ASSERT_TRUE(SBuildingTable::ReadData(&b, &db));
    EXPECT_EQ(b.GetOpenedFlags(), static_cast<DWORD>(SBuildingData::kAllParts));
    EXPECT_TRUE(b.IsInputDataEmpty());
    EXPECT_TRUE(b.IsBuildingReferenceDataEmpty());
    // Open and empty parts keep their columns NULL.
    EXPECT_TRUE(SBuildingTable::WriteData(&b, &db));
    EXPECT_TRUE(IsNull(u"[InputData]", id));
    EXPECT_TRUE(IsNull(u"[BuildingReference]", id));
    // An opened part is not read again unless forced.
    Exec(u"UPDATE [Building] SET [InputData] = ? WHERE [BuildingID] = ?", {DbValue::FromBinary({1, 2, 3}), I(id)});
    EXPECT_TRUE(SBuildingTable::ReadData(&b, &db));
    EXPECT_TRUE(b.IsInputDataEmpty());
}

TEST_P(BuildingTable, InputPartRoundTripsByteExact) {
    const DWORD id = Create();
    SBuildingData b;
    ASSERT_TRUE(SBuildingTable::LoadData(&b, &db, id));
    SMaterial* others = projecttest::AddOthers(b);
    dynamic_cast<SHollowOutStates*>(others)->SetHollowOutPartsCheckStates({1, 0, 1}, false);
    const std::vector<BYTE> image = Stored([&](CArchive& ar) { b.GetInputData()->Serialize(ar); });
    ASSERT_TRUE(SBuildingTable::WriteInputData(&b, &db));
    EXPECT_EQ(Column(u"[InputData]", id), image);

    SBuildingData back;
    ASSERT_TRUE(SBuildingTable::LoadData(&back, &db, id));
    ASSERT_TRUE(SBuildingTable::ReadInputData(&back, &db));
    ASSERT_FALSE(back.IsInputDataEmpty());
    EXPECT_EQ(back.GetOpenedFlags(), static_cast<DWORD>(SBuildingData::kInputData));
    EXPECT_EQ(Stored([&](CArchive& ar) { back.GetInputData()->Serialize(ar); }), image);

    // Writing an open, emptied part makes the column NULL again.
    ASSERT_TRUE(back.EmptyInputData());
    ASSERT_TRUE(SBuildingTable::WriteInputData(&back, &db));
    EXPECT_TRUE(IsNull(u"[InputData]", id));
}

TEST_P(BuildingTable, DamagedImageLeavesNoPart) {
    const DWORD id = Create();
    Exec(u"UPDATE [Building] SET [InputData] = ? WHERE [BuildingID] = ?", {DbValue::FromBinary({1, 2, 3}), I(id)});
    SBuildingData b;
    ASSERT_TRUE(SBuildingTable::LoadData(&b, &db, id));
    EXPECT_FALSE(SBuildingTable::ReadInputData(&b, &db));
    EXPECT_TRUE(b.IsInputDataEmpty());
    EXPECT_EQ(b.GetOpenedFlags(), 0u);
    // An opened part stays opened (and empty) when a forced read fails.
    b.CreateInputData();
    EXPECT_FALSE(SBuildingTable::ReadInputData(&b, &db, true));
    EXPECT_TRUE(b.IsInputDataEmpty());
    EXPECT_EQ(b.GetOpenedFlags(), static_cast<DWORD>(SBuildingData::kInputData));
    // ReadData goes on with the other parts and reports the failure.
    SBuildingData c;
    ASSERT_TRUE(SBuildingTable::LoadData(&c, &db, id));
    EXPECT_FALSE(SBuildingTable::ReadData(&c, &db));
    EXPECT_EQ(c.GetOpenedFlags(), static_cast<DWORD>(SBuildingData::kAllParts & ~SBuildingData::kInputData));
}

TEST_P(BuildingTable, ReferencePartUnderSaveAs) {
    const DWORD id = Create();
    SBuildingData b;
    ASSERT_TRUE(SBuildingTable::LoadData(&b, &db, id));
    SMaterial* others = projecttest::AddOthers(b);
    dynamic_cast<SHollowOutStates*>(others)->SetHollowOutPartsCheckStates({1, 1}, false);
    ASSERT_TRUE(b.CreateBuildingReferenceData());
    ASSERT_TRUE(SBuildingTable::WriteData(&b, &db));
    EXPECT_FALSE(IsNull(u"[BuildingReference]", id));
    const std::vector<BYTE> stored = Column(u"[BuildingReference]", id);

    SBuildingData saveAs;
    ASSERT_TRUE(SBuildingTable::LoadData(&saveAs, &db, id));
    saveAs.SetFileSaveAs(true);
    ASSERT_TRUE(SBuildingTable::ReadData(&saveAs, &db));
    EXPECT_EQ(saveAs.GetOpenedFlags() & SBuildingData::kBuildingReference, 0u);
    EXPECT_FALSE(saveAs.IsBuildingReferenceDataEmpty());
    // The reference column is not written back.
    Exec(u"UPDATE [Building] SET [BuildingReference] = NULL WHERE [BuildingID] = ?", {I(id)});
    EXPECT_TRUE(SBuildingTable::WriteData(&saveAs, &db));
    EXPECT_TRUE(IsNull(u"[BuildingReference]", id));
    EXPECT_FALSE(stored.empty());
}

TEST_P(BuildingTable, ReferenceElementsGoToTheInputPartAndBackUnchanged) {
    const DWORD id = Create();
    SBuildingData b;
    ASSERT_TRUE(SBuildingTable::LoadData(&b, &db, id));
    SMaterial* others = projecttest::AddOthers(b);
    dynamic_cast<SHollowOutStates*>(others)->SetHollowOutPartsCheckStates({1, 0, 1}, false);
    SMaterials& materials = b.GetInputData()->GetMaterials();
    materials.Add(new SUnderlay);
    materials.GetExtendOthersArray().Add(new SExtendOthers({1, 0, 1}, others->m_dwMaterialID));
    ASSERT_TRUE(b.CreateBuildingReferenceData());
    ASSERT_TRUE(SBuildingTable::WriteData(&b, &db));
    const std::vector<BYTE> reference = Column(u"[BuildingReference]", id);
    ASSERT_FALSE(reference.empty());

    SBuildingData back;
    ASSERT_TRUE(SBuildingTable::LoadData(&back, &db, id));
    ASSERT_TRUE(SBuildingTable::ReadData(&back, &db));
    SMaterials& read = back.GetInputData()->GetMaterials();
    EXPECT_EQ(read.GetUnderlayArray().GetSize(), materials.GetUnderlayArray().GetSize());
    EXPECT_EQ(read.GetExtendOthersArray().GetSize(), 1);
    EXPECT_EQ(projecttest::StatesOf(read[others->m_dwMaterialID]), (std::vector<int>{1, 0, 1}));
    // Written back, the reference keeps what it held.
    ASSERT_TRUE(SBuildingTable::WriteData(&back, &db));
    EXPECT_EQ(Column(u"[BuildingReference]", id), reference);
    // Read again on the same building: the elements are not taken twice.
    const int size = read.GetSize();
    ASSERT_TRUE(SBuildingTable::ReadData(&back, &db));
    EXPECT_EQ(back.GetInputData()->GetMaterials().GetSize(), size);
}

TEST_P(BuildingTable, ANameLongerThanItsColumnIsRefusedWithTheReasonAndNothingIsWritten) {
    CStringW fits;
    for (int i = 0; i < SBuildingTable::kNameLength; ++i) fits += u"長";
    // As long as the column: kept whole, also when listed.
    const DWORD id = Create(fits.GetString());
    SPArray<SBuildingData> list;
    ASSERT_EQ(SBuildingTable::LoadData(list, &db, 3), 1);
    EXPECT_EQ(list[0]->Name, fits);
    SBuildingTable::ReleaseData(list);

    // One character more, or one outside the basic plane in place of the
    // last (two UTF-16 units): refused, with the reason.
    const CStringW expected = u"建物名が長すぎます。データベースには255文字まで保存できます。";
    for (const CStringW& name : {fits + u"x", fits.Left(SBuildingTable::kNameLength - 1) + u"𠮷"}) {
        SBuildingData b;
        b.ProjectID = 3;
        b.Name = name;
        CStringW reason;
        EXPECT_FALSE(SBuildingTable::CreateData(&b, &db, 1, &reason));
        EXPECT_EQ(reason, expected);
        EXPECT_FALSE(b.IsDatabase());
        EXPECT_EQ(Count(u"SELECT 1 FROM [Building]"), 1);
        // Nor does a save write it over the stored row.
        SBuildingData stored;
        ASSERT_TRUE(SBuildingTable::LoadData(&stored, &db, id));
        stored.Name = name;
        reason.Empty();
        EXPECT_FALSE(SBuildingTable::SaveData(&stored, &db, 2, true, &reason));
        EXPECT_EQ(reason, expected);
        SBuildingData again;
        ASSERT_TRUE(SBuildingTable::LoadData(&again, &db, id));
        EXPECT_EQ(again.Name, fits);
        EXPECT_EQ(again.UpdaterID, 11u);
    }
}

TEST_P(BuildingTable, APartTheDatabaseRefusesTakesBackTheOtherPartsAndNothingOfTheCallers) {
    const DWORD id = Create();
    // The database refuses a stored error log.
    if (Pg())
        Exec(u"ALTER TABLE [Building] ADD CONSTRAINT kiv_no_logs CHECK ([ErrorLogs] IS NULL)");
    else
        Exec(u"CREATE TRIGGER kiv_no_logs BEFORE UPDATE OF [ErrorLogs] ON [Building] "
             u"WHEN NEW.[ErrorLogs] IS NOT NULL BEGIN SELECT RAISE(ABORT, 'refused'); END");
    SBuildingData b;
    ASSERT_TRUE(SBuildingTable::LoadData(&b, &db, id));
    ASSERT_TRUE(b.CreateInputData());
    ASSERT_TRUE(b.CreateErrorLogs());
    for (const bool callers : {false, true}) {
        SCOPED_TRACE(callers ? "in the caller's transaction" : "on its own");
        if (callers) {
            ASSERT_TRUE(db.BeginTrans());
            Exec(u"UPDATE [Building] SET [FL] = 9 WHERE [BuildingID] = ?", {I(id)});
        }
        // The input part goes before the error logs: it is taken back too.
        EXPECT_THROW(SBuildingTable::WriteData(&b, &db), CDBException);
        if (callers) {
            // The caller's own write is the caller's to keep.
            EXPECT_TRUE(db.InTransaction());
            db.CommitTrans();
            EXPECT_EQ(Count(u"SELECT 1 FROM [Building] WHERE [FL] = 9"), 1);
        }
        EXPECT_TRUE(IsNull(u"[InputData]", id));
        EXPECT_TRUE(IsNull(u"[ErrorLogs]", id));
        EXPECT_TRUE(IsNull(u"[BuildingReference]", id));
    }
    Exec(Pg() ? u"ALTER TABLE [Building] DROP CONSTRAINT kiv_no_logs" : u"DROP TRIGGER kiv_no_logs");

    // Inside the caller's transaction the parts commit nothing: the caller
    // rolls back, and they are gone with its own writes.
    ASSERT_TRUE(db.BeginTrans());
    Exec(u"UPDATE [Building] SET [FL] = 10 WHERE [BuildingID] = ?", {I(id)});
    EXPECT_TRUE(SBuildingTable::WriteData(&b, &db));
    EXPECT_TRUE(db.InTransaction());
    db.Rollback();
    EXPECT_EQ(Count(u"SELECT 1 FROM [Building] WHERE [FL] = 9"), 1);
    EXPECT_TRUE(IsNull(u"[InputData]", id));
    EXPECT_TRUE(IsNull(u"[ErrorLogs]", id));
    // On their own they are written.
    EXPECT_TRUE(SBuildingTable::WriteData(&b, &db));
    EXPECT_FALSE(IsNull(u"[InputData]", id));
    EXPECT_FALSE(IsNull(u"[ErrorLogs]", id));
    EXPECT_FALSE(IsNull(u"[BuildingReference]", id));
}

TEST_P(BuildingTable, WrittenPartsTakeTheReferencePartMadeFromTheModel) {
    // A building that never had a reference part: writing it makes one from
    // the model, so that what the input part parks beside its record (here
    // an underlay and the others element's states) reaches the database.
    const DWORD id = Create();
    SBuildingData b;
    ASSERT_TRUE(SBuildingTable::LoadData(&b, &db, id));
    SMaterial* others = projecttest::AddOthers(b);
    dynamic_cast<SHollowOutStates*>(others)->SetHollowOutPartsCheckStates({1, 0, 1}, false);
    b.GetInputData()->GetMaterials().Add(new SUnderlay);
    ASSERT_TRUE(b.IsBuildingReferenceDataEmpty());
    ASSERT_TRUE(SBuildingTable::WriteData(&b, &db));
    EXPECT_FALSE(IsNull(u"[BuildingReference]", id));

    SBuildingData back;
    ASSERT_TRUE(SBuildingTable::LoadData(&back, &db, id));
    ASSERT_TRUE(SBuildingTable::ReadData(&back, &db));
    SMaterials& read = back.GetInputData()->GetMaterials();
    EXPECT_EQ(read.GetSize(), 2);
    EXPECT_EQ(read.GetUnderlayArray().GetSize(), 1);
    EXPECT_EQ(projecttest::StatesOf(read[others->m_dwMaterialID]), (std::vector<int>{1, 0, 1}));

    // Under the save-as flag the reference part is kept out, as it is when
    // read.
    SBuildingData saveAs;
    ASSERT_TRUE(SBuildingTable::LoadData(&saveAs, &db, id));
    saveAs.SetFileSaveAs(true);
    saveAs.CreateInputData();
    Exec(u"UPDATE [Building] SET [BuildingReference] = NULL WHERE [BuildingID] = ?", {I(id)});
    ASSERT_TRUE(SBuildingTable::WriteData(&saveAs, &db));
    EXPECT_TRUE(IsNull(u"[BuildingReference]", id));
}

KIV_DB_ENGINES(BuildingTable);

}  // namespace
