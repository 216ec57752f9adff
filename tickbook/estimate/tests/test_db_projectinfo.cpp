// Estimating orders: initial values, the coded columns and their texts,
// option numbers and free options, list types and categories, equality,
// continuing an order, and orders in the database (SQLite and PostgreSQL)
// read back through the record and listed with the bulk reader's NULLs.
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "staffdesk/records/tests/directory_db.h"
#include "tickbook/estimate/projectinfo.h"

using namespace directorytest;

namespace {

TEST(EstimatingOrder, FreshOrderDefaults) {
    FixedClock clock;
    clock.SetLocal(2024, 6, 10, 9, 0, 0);
    ScopedClock scoped(clock);
    SProjectInfo p;
    EXPECT_EQ(p.m_OrderOption, 0x1001);
    EXPECT_TRUE(p.IsOrderOptionEnabled(0));
    EXPECT_TRUE(p.IsOrderOptionEnabled(12));
    EXPECT_EQ(p.m_HowToPresent, 4);
    EXPECT_EQ(p.GetHowToPresentText(), u"データ(メール)");
    EXPECT_EQ(p.GetHowToReturnText(), u"返却不要");
    EXPECT_EQ(p.GetChargeType(), 0);
    EXPECT_TRUE(p.IsChargeOptionEnabled(0));
    EXPECT_EQ(p.m_ScheduledStartDate, COleDateTime(2024, 6, 10, 9, 0, 0));
    EXPECT_EQ(p.m_ScheduledFinishDate, COleDateTime(2024, 6, 11, 9, 0, 0));
    EXPECT_EQ(p.m_ScheduledChargeDate.GetStatus(), COleDateTime::null);
    EXPECT_EQ(p.m_ParentID, 0x7FFFFFFFu);
    EXPECT_EQ(p.m_ChargeID, 0x7FFFFFFFu);
    EXPECT_EQ(p.GetListType(), FormworkEstimationDesign);
}

TEST(EstimatingOrder, CodedColumnsAndTheirTexts) {
    SProjectInfo p;
    EXPECT_FALSE(p.SetChargeType(3));
    ASSERT_TRUE(p.SetChargeType(2));
    EXPECT_EQ(p.m_ChargeType, 0x10002);
    EXPECT_EQ(p.GetChargeTypeText(), u"一式金額");
    p.EnableChargeOption(0, false);
    EXPECT_EQ(p.m_ChargeType, 2);
    EXPECT_EQ(SProjectInfo::GetChargeOptionText(0), u"基本料金");
    EXPECT_EQ(SProjectInfo::GetChargeOptionText(1), u"");
    EXPECT_FALSE(p.SetBasicChargeForWeb(3));
    ASSERT_TRUE(p.SetBasicChargeForWeb(1));
    EXPECT_EQ(p.GetBasicChargeForWebText(), u"20,000");
    EXPECT_EQ(SProjectInfo::GetClassText(2), u"ハイクラス");
    EXPECT_EQ(SProjectInfo::GetClassText(3), u"");
    p.EnableHowToPresent(0, true);
    p.EnableHowToPresent(3, true);
    p.EnableHowToPresent(9, true);  // ignored
    EXPECT_EQ(p.m_HowToPresent, 0xD);
    EXPECT_EQ(p.GetHowToPresentText(), u"計算書 / データ(メール) / データ(CD)");
}

TEST(EstimatingOrder, OptionNumbersAndFreeOptions) {
    SProjectInfo p;
    p.m_OrderOption = 0;
    EXPECT_FALSE(p.IsOrderOptionEnabled(32));
    p.EnableOrderOption(27, true);
    EXPECT_TRUE(p.IsOrderOptionEnabled(32));  // free option 4 is bit 27
    EXPECT_TRUE(p.IsOrderOptionEnabled(27));
    EXPECT_FALSE(p.IsOrderOptionEnabled(40));
    EXPECT_FALSE(p.SetOrderOptionText(27, CStringW(u'あ', 21)));
    ASSERT_TRUE(p.SetOrderOptionText(27, CStringW(u'あ', 20)));
    EXPECT_EQ(p.m_OptionText[4], CStringW(u'あ', 20));
    EXPECT_EQ(p.GetOrderOptionText(32, false), CStringW(u'あ', 20));
    EXPECT_EQ(p.GetOrderOptionText(27, true), CStringW(u'あ', 20));
    EXPECT_FALSE(p.SetOrderOptionText(1, u"x"));  // a fixed work item
    EXPECT_EQ(p.GetOrderOptionText(1, false), u"コンクリート");
    EXPECT_EQ(p.GetOrderOptionText(1, true), u"Con.");
    EXPECT_EQ(p.GetOrderOptionText(18, true), u"m工区割");
    ASSERT_TRUE(p.SetOrderOptionText(11, u"杭"));
    EXPECT_EQ(p.GetOrderOptionText(34, false), u"杭");  // free option 6
    EXPECT_EQ(p.GetOrderOptionText(-1, false), u"");
}

TEST(EstimatingOrder, ListTypesAndCategoriesByOrderType) {
    SProjectInfo p;
    const int types[7] = {1, 2, 3, 0, 1, 2, 1};
    for (int t = 0; t < 7; ++t) {
        p.m_OrderType = t;
        EXPECT_EQ(p.GetListType(), types[t]) << t;
        EXPECT_TRUE(p.IsCategoryOf(ListCategory::All));
        EXPECT_TRUE(p.IsCategoryOf(ListCategory::Estimation));
        EXPECT_FALSE(p.IsCategoryOf(ListCategory::Drawing));
        EXPECT_EQ(p.IsCategoryOf(ListCategory::EstimationGeneral), t == 3);
        EXPECT_EQ(p.IsCategoryOf(ListCategory::EstimationFormwork), t != 3);
        EXPECT_EQ(p.IsCategoryOf(ListCategory::EstimationFormworkDesign), t == 0 || t == 4 || t == 6);
        EXPECT_EQ(p.IsCategoryOf(ListCategory::EstimationFormworkConstruction), t == 1 || t == 5);
        EXPECT_EQ(p.IsCategoryOf(ListCategory::EstimationFormworkRevision), t == 2);
        EXPECT_FALSE(p.IsCategoryOf(ListCategory::DrawingDesign));
        EXPECT_EQ(p.IsClassEnabled(), t == 1 || t == 5);
    }
    p.m_OrderType = 7;
    EXPECT_EQ(p.GetListType(), 0x7FFFFFFF);
    EXPECT_FALSE(p.IsCategoryOf(ListCategory::EstimationFormwork));
}

TEST(EstimatingOrder, EqualityAndContinuing) {
    SProjectInfo a;
    a.m_ProjectID = 5;
    a.m_OptionAmount[7] = 2.5;
    a.m_CastSpace = 100;
    a.m_Discount = 1000;
    a.m_FinisherID = 3;
    SProjectInfo b(a);
    EXPECT_TRUE(a.Equality(&b));
    b.m_CastSpace = 100.00005;
    EXPECT_TRUE(a.Equality(&b));
    b.m_OptionAmount[7] = 2.50001;  // options compare exactly
    EXPECT_FALSE(a.Equality(&b));
    SCheckInfo header;
    header.Initialize();
    EXPECT_FALSE(a.Equality(&header));
    SProjectInfo next;
    next.m_Discount = 7;
    next.ContinueData(&a);
    EXPECT_EQ(next.m_ProjectID, 5u);
    EXPECT_EQ(next.m_OptionAmount[7], 2.5);
    EXPECT_EQ(next.m_Discount, 7);
    EXPECT_EQ(next.m_CastSpace, 0.0);
    EXPECT_EQ(next.m_FinisherID, 0x7FFFFFFFu);
}

class Orders : public DirectoryDb {
protected:
    void SetUp() override {
        DirectoryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setenv("XDG_CONFIG_HOME", (scratch->dir.path + "/config").c_str(), 1);
        db.ExecuteSQL(staffdesk::CreateTableSql(u"[ProjectInfo]", SProjectInfo::GetOrderColumns(), u"[ListID]").GetString());
    }
};

TEST_P(Orders, StoredOrdersReadBackAndList) {
    SProjectInfo p(&db);
    p.m_strFilter = u"[ListID] = -1";
    ASSERT_TRUE(p.Open());
    p.AddNew();
    p.m_Name = u"山田ビル新築工事";
    p.m_OrderType = 5;
    p.m_Class = 2;
    p.m_OptionText[11] = u"追加  ";
    p.m_OptionAmount[11] = 12.25;
    p.m_OptionUnitCost[6] = 300;
    p.m_Address = u"大阪市";
    ASSERT_TRUE(p.Update());
    const DWORD key = p.m_ListID;
    SProjectInfo back(&db);
    ASSERT_TRUE(back.OpenFromID(key));
    EXPECT_EQ(back.m_OrderType, 5);
    EXPECT_EQ(back.m_OptionText[11], u"追加");
    EXPECT_EQ(back.m_OptionAmount[11], 12.25);
    EXPECT_EQ(back.m_OptionUnitCost[6], 300);
    EXPECT_EQ(back.m_Address, u"大阪市");
    EXPECT_EQ(back.m_OrderOption, 0x1001);
    EXPECT_TRUE(SCheckList::DatesEqual(back.m_ScheduledFinishDate, p.m_ScheduledFinishDate));

    Exec(u"INSERT INTO [ProjectInfo] ([ListID], [OrderType], [CastSpace], [OptionUnitCost3], [ScheduledStartDate]) "
         u"VALUES (100, NULL, NULL, NULL, NULL)");
    SPArray<SProjectInfo> rows;
    ASSERT_EQ(SProjectInfo::ListupData(rows, &db, u"", u"[ListID]"), 2);
    EXPECT_EQ(rows[0]->m_Name, u"山田ビル新築工事");
    EXPECT_EQ(rows[0]->m_OptionText[11], u"追加");
    const SProjectInfo& empty = *rows[1];
    EXPECT_EQ(empty.m_OrderType, 0x7FFFFFFF);
    EXPECT_EQ(empty.m_CastSpace, 2147483647.0);
    EXPECT_EQ(empty.m_OptionUnitCost[3], 0x7FFFFFFF);
    EXPECT_EQ(empty.m_ScheduledStartDate.GetStatus(), COleDateTime::null);
    EXPECT_EQ(empty.m_BuildingSpace, 0.0);
    SProjectInfo::ReleaseData(rows);

    SProjectInfoBulk bulk(&db);
    bulk.SetRowsetSize(10);
    bulk.m_strSort = u"[ListID]";
    ASSERT_TRUE(bulk.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch | CRecordset::readOnly));
    EXPECT_EQ(bulk.GetOrderType(0), 5);
    EXPECT_EQ(bulk.GetOptionText(0, 11), u"追加");
    EXPECT_EQ(bulk.GetOptionAmount(0, 11), 12.25);
    EXPECT_EQ(bulk.GetOptionUnitCost(0, 6), 300);
    EXPECT_EQ(bulk.GetClass(0), 2);
    EXPECT_EQ(bulk.GetCastSpace(1), 2147483647.0);
    EXPECT_EQ(bulk.GetSetChargeItemName(0, 1), u"");
}

KIV_DB_ENGINES(Orders);

}  // namespace
