// The picker's listing against SQLite and PostgreSQL: the filters select the
// rows the shown condition describes (a quote or wildcard in a name word
// matches only itself), the period is half-open, removed projects never
// show, the check-list mark follows [ProjectInfo], the sort orders and the
// caches of companies and persons.
#include <gtest/gtest.h>

#include "morv/numbers.h"
#include "morv/prefecture.h"
#include "platform/core/exceptions.h"
#include "portfolio/picker/projectpicker.h"
#include "portfolio/picker/tests/picker_db.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/person/userlist.h"

using namespace portfolio;
using namespace pickertest;

namespace {

class PickerDb : public dbtest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        clock.SetLocal(2024, 5, 6, 7, 8, 9);
        CreatePickerTables(db);
        CreateOrderTable(db);
        Rows r{db};
        r.Company(1, u"株式会社青山建設", u"アオヤマケンセツ", 12);
        r.Company(2, u"川井工務店", u"カワイコウムテン", 26, 3, 0, u"大阪支店");
        r.Company(0x80000003LL - 0x100000000LL, u"消えた会社", u"キエタ", 1);  // removed
        r.Person(10, 1, u"青山太郎");
        r.Person(11, 2, u"川井花子");
        r.Person(12, 1, u"青山次郎");
        r.Project(1, u"駅前ビル新築工事", 1, 12, Day(2024, 4, 10, 9), 0);
        r.Project(2, u"O'Neil邸", 2, 26, Day(2024, 5, 1), 1);
        r.Project(3, u"50%増築", 1, 13, Day(2024, 2, 1), 2);
        r.Project(4, u"A_B倉庫", 99, 12, Day(2024, 2, 1, 23, 59));
        r.Project(5, u"[仮]駅前", 2, 0, Day(2023, 12, 31));
        r.Project(6 - 0x100000000LL + 0x80000000LL, u"削除済み駅前", 1, 12, Day(2024, 4, 1));  // removed
        r.Order(100, 1);
        r.Order(101, 1);
        r.Order(102, 3);
        picker = std::make_unique<SProjectPicker>(&db);
        picker->m_settings.Options.DateType = SPickerOptions::NoDate;
        picker->LoadCaches();
    }
    void TearDown() override {
        picker.reset();
        DbTest::TearDown();
    }

    // The project IDs listed for the options now set.
    std::vector<DWORD> Listed() {
        std::vector<DWORD> ids;
        for (const SProjectRow& r : picker->ReadRows()) ids.push_back(r.projectID);
        return ids;
    }
    std::vector<DWORD> ByName(const char16_t* words) {
        picker->m_settings.Options.EnableProjectName = TRUE;
        picker->m_settings.Options.ProjectName = words;
        picker->m_sort = u"[ProjectID]";
        return Listed();
    }
    static SArray<DWORD> Ids(std::initializer_list<DWORD> ids) {
        SArray<DWORD> a;
        for (DWORD id : ids) a.Add(id);
        return a;
    }

    FixedClock clock;
    ScopedClock scoped{clock};
    std::unique_ptr<SProjectPicker> picker;
};

using V = std::vector<DWORD>;

TEST_P(PickerDb, NameWordsMatchLiterallyAndAllMustOccur) {
    EXPECT_EQ(ByName(u"駅前"), (V{1, 5}));
    EXPECT_EQ(ByName(u"駅前 新築"), (V{1}));
    EXPECT_EQ(ByName(u"駅前  新築"), (V{1}));  // the empty middle word matches every name
    EXPECT_EQ(ByName(u"O'Neil"), (V{2}));
    EXPECT_EQ(ByName(u"'"), (V{2}));
    EXPECT_EQ(ByName(u"%"), (V{3}));     // not every name
    EXPECT_EQ(ByName(u"_"), (V{4}));     // not every name of one or more characters
    EXPECT_EQ(ByName(u"A_B"), (V{4}));
    EXPECT_EQ(ByName(u"[仮]"), (V{5}));  // brackets are no character class
    EXPECT_EQ(ByName(u"!"), (V{}));
    EXPECT_EQ(ByName(u"' or 1=1 --"), (V{}));
    EXPECT_EQ(ByName(u"') or ([Name] like '"), (V{}));
}

TEST_P(PickerDb, OrdererAndPrefectureFiltersAreAlternatives) {
    SPickerOptions& o = picker->m_settings.Options;
    picker->m_sort = u"[ProjectID]";
    o.EnableOrdererName = TRUE;
    o.OrdererIDs = Ids({2, 99});
    EXPECT_EQ(Listed(), (V{2, 4, 5}));
    o.EnablePrefecture = TRUE;
    o.PrefectureIDs = Ids({12, 0});
    EXPECT_EQ(Listed(), (V{4, 5}));
    o.EnableOrdererName = FALSE;
    EXPECT_EQ(Listed(), (V{1, 4, 5}));
    o.PrefectureIDs.RemoveAll();  // on, but without prefectures: no filter
    EXPECT_EQ(Listed(), (V{1, 2, 3, 4, 5}));
}

TEST_P(PickerDb, DatesArePastDaysOrAHalfOpenPeriodOfWholeDays) {
    SPickerOptions& o = picker->m_settings.Options;
    picker->m_sort = u"[ProjectID]";
    o.DateType = SPickerOptions::PastDays;
    o.BeforeDate = COleDateTimeSpan(26.0);  // 2024/04/10 07:08 -> from the start of 2024/04/10
    EXPECT_EQ(Listed(), (V{1, 2}));
    o.BeforeDate = COleDateTimeSpan(25.0);
    EXPECT_EQ(Listed(), (V{2}));

    o.DateType = SPickerOptions::Period;
    o.StartDate = COleDateTime(2024, 2, 1, 12, 0, 0);  // the day counts from its start
    o.EndDate = COleDateTime(2024, 4, 10, 0, 0, 0);    // the end day is outside
    EXPECT_EQ(Listed(), (V{3, 4}));
    o.EndDate = COleDateTime(2024, 2, 1, 0, 0, 0);  // the same day: nothing
    EXPECT_EQ(Listed(), (V{}));
    o.StartDate = COleDateTime(2024, 5, 1, 0, 0, 0);  // start after end: nothing
    EXPECT_EQ(Listed(), (V{}));
}

TEST_P(PickerDb, RowsCarryTheColumnTextsAndTheCheckListMark) {
    picker->m_sort = u"[ProjectID]";
    const std::vector<SProjectRow> rows = picker->ReadRows();
    ASSERT_EQ(rows.size(), 5u);  // the removed project never shows
    const SProjectRow& first = rows[0];
    EXPECT_EQ(first.projectID, 1u);
    EXPECT_EQ(first.planType, 0);
    ASSERT_NE(first.orderer, nullptr);
    EXPECT_EQ(first.orderer->m_CompanyID, 1u);
    EXPECT_FALSE(first.withoutCheckList);
    EXPECT_EQ(first.texts[0], CStringW(u"設計図書"));
    EXPECT_EQ(first.texts[1], CStringW(u"駅前ビル新築工事"));
    EXPECT_EQ(first.texts[2], picker->GetCompanyList(1)->GetSymbolName(true));
    EXPECT_EQ(first.texts[3], CStringW(SPrefectureList::GetName(12)));
    EXPECT_EQ(first.texts[4], FormatDateTimeW(COleDateTime(2024, 4, 10, 9, 0, 0), 7));
    EXPECT_EQ(first.texts[5], FormatDateTimeW(COleDateTime(2024, 1, 1, 0, 0, 0), 7));
    EXPECT_TRUE(first.texts[7].IsEmpty());
    EXPECT_EQ(rows[1].texts[0], CStringW(u"施工図"));
    EXPECT_EQ(rows[1].texts[2], CStringW(u"川井工務店 大阪支店"));
    EXPECT_TRUE(rows[1].withoutCheckList);
    EXPECT_EQ(rows[1].texts[7], CStringW(u"リストなし"));
    EXPECT_TRUE(rows[2].texts[0].IsEmpty());  // plan type 2
    EXPECT_FALSE(rows[2].withoutCheckList);
    EXPECT_EQ(rows[3].orderer, nullptr);  // orderer 99 is not among the companies
    EXPECT_TRUE(rows[3].texts[2].IsEmpty());
    EXPECT_EQ(rows[4].texts[3], CStringW(SPrefectureList::GetName(0)));
    EXPECT_FALSE(rows[4].texts[3].IsEmpty());
}

TEST_P(PickerDb, WithoutAnOrderTableEveryProjectLacksACheckList) {
    db.ExecuteSQL(u"DROP TABLE [ProjectInfo]");
    for (const SProjectRow& r : picker->ReadRows()) EXPECT_TRUE(r.withoutCheckList) << r.projectID;
}

TEST_P(PickerDb, SortOrdersByTheClickedColumn) {
    picker->m_sort = SProjectPicker::kInitialSort;
    EXPECT_EQ(Listed(), (V{2, 1, 4, 3, 5}));
    picker->SortByColumn(1);
    picker->m_settings.Options.EnableProjectName = TRUE;
    picker->m_settings.Options.ProjectName = u"駅前";
    EXPECT_EQ(Listed(), (V{5, 1}));  // "[" sorts before the kanji
    picker->SortByColumn(1);
    EXPECT_EQ(Listed(), (V{1, 5}));
    picker->m_settings.Options.EnableProjectName = FALSE;
    picker->m_sort = u"[PrefectureID], [ProjectID]";
    EXPECT_EQ(Listed(), (V{5, 1, 4, 3, 2}));  // by the stored numbers
}

TEST_P(PickerDb, AFilterDateOutsideTheCalendarFailsAsTheDatabaseDoes) {
    picker->m_settings.Options.DateType = SPickerOptions::PastDays;
    picker->m_settings.Options.BeforeDate = COleDateTimeSpan(3000000.0);
    EXPECT_THROW(picker->ReadRows(), CDBException);
}

TEST_P(PickerDb, AMissingTableRaisesTheDatabaseError) {
    db.ExecuteSQL(u"DROP TABLE [Project]");
    EXPECT_THROW(picker->ReadRows(), CDBException);
}

TEST_P(PickerDb, CachesHoldLiveCompaniesAndPersons) {
    EXPECT_EQ(picker->GetCompanies().GetSize(), 2);
    EXPECT_NE(picker->GetCompanyList(2), nullptr);
    EXPECT_EQ(picker->GetCompanyList(0x80000003u), nullptr);
    ASSERT_NE(picker->GetUserList(11), nullptr);
    EXPECT_EQ(picker->GetUserList(11)->m_CompanyID, 2u);
    SArray<DWORD> ids;
    ids.Add(7);
    EXPECT_EQ(picker->GetUserIDs(ids, 1), 3);
    EXPECT_EQ(ids[0], 7u);
    EXPECT_TRUE((ids[1] == 10 && ids[2] == 12) || (ids[1] == 12 && ids[2] == 10));
}

KIV_DB_ENGINES(PickerDb);

}  // namespace
