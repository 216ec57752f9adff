// The table [Project]: creating, loading, saving, removing and restoring a
// project row, and listing many rows in bulk, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include "jobbook/project/projecttable.h"
#include "jobbook/project/tests/store_db.h"

namespace {

using namespace storetest;

class ProjectTable : public StoreDb {
protected:
    static void Fill(SProjectData& p) {
        p.Name = u"東京第一ビル新築工事";
        p.OrdererCompanyID = 7;
        p.OrdererID = 8;
        p.PostalCode = u"100-0001";
        p.PrefectureID = 13;
        p.Address = u"千代田区千代田1-1";
        p.OrderedDate.SetDateTime(2023, 4, 1, 10, 20, 30);
        p.ArchitectureType = 2;
        p.PlanType = 1;
        p.BuildingSpace = 1234.5;
        p.TotalSpace = 9876.25;
    }
};

TEST_P(ProjectTable, CreateStampsTheRowAndLoadsItBack) {
    SProjectData p;
    Fill(p);
    ASSERT_TRUE(SProjectTable::CreateData(&p, &db, 42));
    EXPECT_EQ(p.ProjectID, 0u);  // the first ID of the counters
    EXPECT_TRUE(p.IsDatabase());
    EXPECT_EQ(p.CreatorID, 42u);
    EXPECT_EQ(p.UpdaterID, 42u);
    EXPECT_EQ(p.CreatedDate, COleDateTime(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(p.UpdatedDate, p.CreatedDate);

    SProjectData second;
    Fill(second);
    ASSERT_TRUE(SProjectTable::CreateData(&second, &db, 42));
    EXPECT_EQ(second.ProjectID, 1u);

    std::unique_ptr<SProjectData> loaded(SProjectTable::LoadData(&db, 0));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsDatabase());
    EXPECT_EQ(loaded->GetBuildingSize(), 0);
    EXPECT_EQ(loaded->Name, CStringW(u"東京第一ビル新築工事"));
    EXPECT_EQ(loaded->OrdererCompanyID, 7u);
    EXPECT_EQ(loaded->OrdererID, 8u);
    EXPECT_EQ(loaded->PostalCode, CStringW(u"100-0001"));
    EXPECT_EQ(loaded->PrefectureID, 13u);
    EXPECT_EQ(loaded->Address, CStringW(u"千代田区千代田1-1"));
    EXPECT_EQ(loaded->OrderedDate, COleDateTime(2023, 4, 1, 10, 20, 30));
    EXPECT_EQ(loaded->ArchitectureType, 2);
    EXPECT_EQ(loaded->PlanType, 1);
    EXPECT_DOUBLE_EQ(loaded->BuildingSpace, 1234.5);
    EXPECT_DOUBLE_EQ(loaded->TotalSpace, 9876.25);
    EXPECT_EQ(loaded->CreatedDate, p.CreatedDate);
    EXPECT_EQ(SProjectTable::LoadData(&db, 99), nullptr);
}

TEST_P(ProjectTable, NullDatesStayNullAndOutsideTextIsAValue) {
    SProjectData p;
    // Text that would end the statement if it were pasted into SQL.
    p.Name = u"x'); DROP TABLE [Project]; --";
    ASSERT_TRUE(SProjectTable::CreateData(&p, &db, 1));
    SProjectData back;
    ASSERT_TRUE(SProjectTable::LoadData(&back, &db, p.ProjectID));
    EXPECT_EQ(back.Name, p.Name);
    EXPECT_EQ(back.OrderedDate.GetStatus(), COleDateTime::null);
    EXPECT_EQ(Count(u"SELECT 1 FROM [Project] WHERE [OrderedDate] IS NULL"), 1);
}

TEST_P(ProjectTable, SaveStampsOnlyAChangedRow) {
    SProjectData p;
    Fill(p);
    ASSERT_TRUE(SProjectTable::CreateData(&p, &db, 1));
    clock.SetLocal(2024, 6, 1, 12, 0, 0);
    // Nothing changed: the stamp stays.
    ASSERT_TRUE(SProjectTable::SaveData(&p, &db, 2));
    EXPECT_EQ(p.UpdaterID, 1u);
    EXPECT_EQ(p.UpdatedDate, COleDateTime(2024, 5, 6, 7, 8, 9));
    p.Name = u"改名";
    ASSERT_TRUE(SProjectTable::SaveData(&p, &db, 2));
    EXPECT_EQ(p.UpdaterID, 2u);
    EXPECT_EQ(p.UpdatedDate, COleDateTime(2024, 6, 1, 12, 0, 0));
    SProjectData back;
    ASSERT_TRUE(SProjectTable::LoadData(&back, &db, p.ProjectID));
    EXPECT_EQ(back.Name, CStringW(u"改名"));
    EXPECT_EQ(back.UpdaterID, 2u);
    EXPECT_EQ(back.CreatorID, 1u);
}

TEST_P(ProjectTable, RemoveSetsTheTopBitAndRestoreClearsIt) {
    Exec(u"INSERT INTO [Project] ([ProjectID], [Name]) VALUES (?, ?)", {I(12), T(u"p12")});
    SProjectData p;
    ASSERT_TRUE(SProjectTable::LoadData(&p, &db, 12));
    ASSERT_TRUE(SProjectTable::RemoveData(&db, 12));
    EXPECT_EQ(Count(u"SELECT 1 FROM [Project] WHERE [ProjectID] = ?", {I(static_cast<int32_t>(12u | 0x80000000u))}), 1);
    EXPECT_FALSE(SProjectTable::LoadData(&p, &db, 12));
    EXPECT_FALSE(SProjectTable::RemoveData(&db, 12));
    EXPECT_FALSE(SProjectTable::SaveData(&p, &db, 3));  // the row is gone for its ID
    EXPECT_FALSE(SProjectTable::RestoreData(&db, 12));  // only the stored value finds it
    ASSERT_TRUE(SProjectTable::RestoreData(&db, 12u | 0x80000000u));
    EXPECT_TRUE(SProjectTable::LoadData(&p, &db, 12));
    EXPECT_EQ(p.ProjectID, 12u);
}

TEST_P(ProjectTable, ListingFetchesInRowsetsWithTheNullValues) {
    InsertRows(2500, u"INSERT INTO [Project] ([ProjectID], [Name], [PlanType], [PostalCode]) VALUES (?, ?, ?, ?)",
               [](int i) {
                   CStringW name;
                   name.Format(u"P%04d", i);
                   return std::vector<DbValue>{I(i), T(name.GetString()), i == 7 ? Null() : I(1), Null()};
               });
    SPArray<SProjectData> all;
    EXPECT_EQ(SProjectTable::ListupData(all, &db, u"", u"[ProjectID]"), 2500);
    ASSERT_EQ(all.GetSize(), 2500);
    EXPECT_EQ(all[2499]->ProjectID, 2499u);
    EXPECT_EQ(all[2499]->Name, CStringW(u"P2499"));
    EXPECT_TRUE(all[0]->IsDatabase());
    EXPECT_EQ(all[7]->PlanType, 0x7fffffff);  // NULL in a listing
    EXPECT_EQ(all[8]->PlanType, 1);
    EXPECT_EQ(all[8]->ArchitectureType, 0x7fffffff);
    EXPECT_EQ(all[8]->OrdererID, 0x7fffffffu);
    EXPECT_DOUBLE_EQ(all[8]->TotalSpace, 0.0);
    EXPECT_TRUE(all[8]->PostalCode.IsEmpty());
    EXPECT_EQ(all[8]->CreatedDate.GetStatus(), COleDateTime::null);
    SProjectTable::ReleaseData(all);

    // The listing's recordset takes the rows in sets of 1000.
    SProjectDataBulk bulk(&db);
    bulk.SetRowsetSize(SProjectDataBulk::kRowsetSize);
    ASSERT_TRUE(bulk.Open(CRecordset::forwardOnly, nullptr, CRecordset::readOnly | CRecordset::useMultiRowFetch));
    std::vector<DWORD> sets;
    for (; !bulk.IsEOF(); bulk.MoveNext()) sets.push_back(bulk.GetRowsFetched());
    EXPECT_EQ(sets, (std::vector<DWORD>{1000, 1000, 500}));
    bulk.Close();

    SProjectData fresh;
    fresh.Initialize();
    EXPECT_EQ(fresh.PlanType, 0);
}

TEST_P(ProjectTable, ListingKeepsLongTextsWhole) {
    CStringW name, address;
    for (int i = 0; i < 200; ++i) name += u"名";
    for (int i = 0; i < 400; ++i) address += u"住";
    Exec(u"INSERT INTO [Project] ([ProjectID], [Name], [Address], [CreatedDate]) VALUES (?, ?, ?, ?)",
         {I(1), T(name.GetString()), T(address.GetString()), Stamp(2020, 2, 29, 23, 59, 58)});
    SPArray<SProjectData> all;
    ASSERT_EQ(SProjectTable::ListupData(all, &db, u"[ProjectID] > 0", u""), 1);
    EXPECT_EQ(all[0]->Name, name);
    EXPECT_EQ(all[0]->Address, address);
    EXPECT_EQ(all[0]->CreatedDate, COleDateTime(2020, 2, 29, 23, 59, 58));
    SProjectTable::ReleaseData(all);
}

TEST_P(ProjectTable, ListingNothing) {
    SPArray<SProjectData> all;
    EXPECT_EQ(SProjectTable::ListupData(all, &db, u"", u""), 0);
    Exec(u"INSERT INTO [Project] ([ProjectID]) VALUES (?)", {I(1)});
    EXPECT_EQ(SProjectTable::ListupData(all, &db, u"[ProjectID] = 5", u""), 0);
    // A filter that would run a second statement lists nothing and runs nothing.
    EXPECT_EQ(SProjectTable::ListupData(all, &db, u"1 = 1; DELETE FROM [Project]", u""), 0);
    EXPECT_EQ(all.GetSize(), 0);
    EXPECT_EQ(Count(u"SELECT 1 FROM [Project]"), 1);
}

TEST_P(ProjectTable, NoRowWithoutANewID) {
    Exec(u"DROP TABLE [IDManager]");
    SProjectData p;
    p.Name = u"x";
    EXPECT_FALSE(SProjectTable::CreateData(&p, &db, 1));
    EXPECT_FALSE(p.IsDatabase());
    EXPECT_EQ(Count(u"SELECT 1 FROM [Project]"), 0);
}

// n characters of c.
CStringW Repeat(const char16_t* c, int n) {
    CStringW s;
    for (int i = 0; i < n; ++i) s += c;
    return s;
}

TEST_P(ProjectTable, ATextLongerThanItsColumnIsRefusedWithTheReasonAndNothingIsWritten) {
    struct Case {
        CStringW SProjectData::*field;
        int length;
        const char16_t* reason;
    };
    const Case cases[] = {
        {&SProjectData::Name, 200, u"プロジェクト名が長すぎます。データベースには200文字まで保存できます。"},
        {&SProjectData::PostalCode, 20, u"郵便番号が長すぎます。データベースには20文字まで保存できます。"},
        {&SProjectData::Address, 400, u"住所が長すぎます。データベースには400文字まで保存できます。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringW(c.reason).ToUtf8());
        // As long as the column: kept whole, also when listed.
        SProjectData p;
        Fill(p);
        p.*c.field = Repeat(u"長", c.length);
        ASSERT_TRUE(SProjectTable::CreateData(&p, &db, 1));
        SPArray<SProjectData> all;
        ASSERT_EQ(SProjectTable::ListupData(all, &db, nullptr, nullptr), 1);
        EXPECT_EQ(all[0]->*c.field, p.*c.field);
        SProjectTable::ReleaseData(all);

        // One character more, or one outside the basic plane in place of
        // the last (two UTF-16 units): refused, with the reason.
        for (const CStringW& text : {Repeat(u"長", c.length + 1), Repeat(u"長", c.length - 1) + u"𠮷"}) {
            SProjectData q;
            Fill(q);
            q.*c.field = text;
            CStringW reason;
            EXPECT_FALSE(SProjectTable::CreateData(&q, &db, 1, &reason));
            EXPECT_EQ(reason, CStringW(c.reason));
            EXPECT_FALSE(q.IsDatabase());
            EXPECT_EQ(Count(u"SELECT 1 FROM [Project]"), 1);
            // Nor does a save write it over the stored row.
            SProjectData stored;
            ASSERT_TRUE(SProjectTable::LoadData(&stored, &db, p.ProjectID));
            stored.*c.field = text;
            reason.Empty();
            EXPECT_FALSE(SProjectTable::SaveData(&stored, &db, 2, &reason));
            EXPECT_EQ(reason, CStringW(c.reason));
            std::unique_ptr<SProjectData> again(SProjectTable::LoadData(&db, p.ProjectID));
            ASSERT_TRUE(again);
            EXPECT_EQ((*again).*c.field, p.*c.field);
            EXPECT_EQ(again->UpdaterID, 1u);
        }
        Exec(u"DELETE FROM [Project]");
    }
}

KIV_DB_ENGINES(ProjectTable);

}  // namespace
