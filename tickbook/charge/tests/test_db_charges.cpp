// Invoices and accounting terms in the database (SQLite and PostgreSQL):
// stamps of added and edited invoices, the filter naming the stored
// invoice, opening by key and by payer, listed NULLs, long memos; and the
// term an order's buildings are priced by, chosen by their creation date.
#include <gtest/gtest.h>

#include "morv/registry.h"
#include "platform/core/clock.h"
#include "staffdesk/records/tests/directory_db.h"
#include "tickbook/building/buildinginfo.h"
#include "tickbook/charge/chargeinfo.h"
#include "tickbook/estimate/projectinfo.h"
#include "tickbook/references/referenceschema.h"

using namespace directorytest;

namespace {

class Charges : public DirectoryDb {
protected:
    void SetUp() override {
        DirectoryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setenv("XDG_CONFIG_HOME", (scratch->dir.path + "/config").c_str(), 1);
        staffdesk::CreateTables(db, tickbook::ReferenceTables());
        Exec(u"INSERT INTO [UserList] ([UserID], [Account]) VALUES (7, 'taro@morv.co.jp'), (8, 'jiro@morv.co.jp')");
        SetLogon(u"taro@morv");
    }
    static void SetLogon(const char16_t* account) {
        ASSERT_TRUE(SRegKey::WriteString(HKEY_CURRENT_USER, u"Software\\Morv\\Kivsuite\\Directory\\LogonAccount", account));
    }
};

TEST_P(Charges, AddedInvoiceIsStampedAndBecomesTheFilter) {
    FixedClock clock;
    clock.SetLocal(2024, 4, 1, 10, 30, 15);
    ScopedClock scoped(clock);
    SChargeInfo c(&db);
    ASSERT_TRUE(c.OpenFromChargeID(0x7FFFFFFF));
    c.AddNew();
    EXPECT_TRUE(c.IsAddition());
    EXPECT_EQ(c.m_strFilter, u"");
    c.m_ChargeID = 120;
    c.m_PayCompanyID = 33;
    c.m_ChargeAmount = 150000;
    c.m_Discount = 5000;
    c.m_Comment = u"四月分";
    ASSERT_TRUE(c.Update());
    EXPECT_FALSE(c.IsAddition());
    EXPECT_EQ(c.m_strFilter, u"[ChargeID] = 120");
    EXPECT_EQ(c.m_CreatorID, 7u);
    EXPECT_EQ(c.m_UpdaterID, 7u);
    c.Close();

    SChargeInfo back(&db);
    ASSERT_TRUE(back.OpenFromChargeID(120));
    ASSERT_FALSE(back.IsEOF());
    EXPECT_EQ(back.m_ChargeAmount, 150000);
    EXPECT_EQ(back.m_Comment, u"四月分");
    EXPECT_EQ(back.m_CreatorID, 7u);
    EXPECT_EQ(back.m_CreatedDate, COleDateTime(2024, 4, 1, 10, 30, 15));
    EXPECT_EQ(back.m_UpdatedDate, back.m_CreatedDate);
    EXPECT_EQ(back.m_CheckerID, 0x7FFFFFFFu);

    // Unchanged edits leave the stamps; a changed discount stamps the writer.
    SetLogon(u"jiro@morv");
    clock.SetLocal(2024, 4, 2, 8, 0, 0);
    back.Edit();
    back.Update();  // nothing changed: nothing to write
    back.Requery();
    EXPECT_EQ(back.m_UpdaterID, 7u);
    EXPECT_EQ(back.m_UpdatedDate, COleDateTime(2024, 4, 1, 10, 30, 15));
    back.Edit();
    back.m_Discount = 6000;
    back.m_CheckerID = 3;
    ASSERT_TRUE(back.Update());
    back.Requery();
    EXPECT_EQ(back.m_UpdaterID, 8u);
    EXPECT_EQ(back.m_UpdatedDate, COleDateTime(2024, 4, 2, 8, 0, 0));
    EXPECT_EQ(back.m_CreatorID, 7u);
    EXPECT_EQ(back.m_CheckerID, 3u);
    EXPECT_EQ(back.m_CheckedDate.GetStatus(), COleDateTime::null);

    // A copy is detached and names the invoice.
    SChargeInfo copy(back);
    EXPECT_EQ(copy.m_pDatabase, nullptr);
    EXPECT_EQ(copy.m_strFilter, u"[ChargeID] = 120");
    EXPECT_EQ(copy.m_Discount, 6000);
}

TEST_P(Charges, FailedInsertKeepsTheFilter) {
    Exec(u"INSERT INTO [ChargeInfo] ([ChargeID]) VALUES (5)");
    SChargeInfo c(&db);
    ASSERT_TRUE(c.OpenFromChargeID(5));
    c.AddNew();
    c.m_ChargeID = 5;  // taken
    c.m_strFilter = u"[ChargeID] = 5";
    bool failed = false;
    try {
        failed = !c.Update();
    } catch (const CDBException&) {
        failed = true;
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(c.m_strFilter, u"[ChargeID] = 5");
}

TEST_P(Charges, PayerInvoicesAndListedNulls) {
    Exec(u"INSERT INTO [ChargeInfo] ([ChargeID], [PayCompanyID], [ChargeAmount], [CheckerID]) VALUES "
         u"(1, 9, NULL, NULL), (2, 9, 300, 4), (3, 10, 50, 4)");
    SChargeInfo c(&db);
    ASSERT_TRUE(c.OpenFromPayerID(9));
    int n = 0;
    for (; !c.IsEOF(); c.MoveNext()) ++n;
    EXPECT_EQ(n, 2);
    c.Close();

    Listed<SChargeInfo> l(&db, u"[ChargeID]");
    ASSERT_EQ(l.count, 3);
    EXPECT_EQ(l.rows[0]->m_ChargeAmount, 0);
    EXPECT_EQ(l.rows[0]->m_CheckerID, 0x7FFFFFFFu);
    EXPECT_EQ(l.rows[0]->m_ChargeDate.GetStatus(), COleDateTime::null);
    EXPECT_EQ(l.rows[1]->m_ChargeAmount, 300);
    EXPECT_EQ(l.rows[2]->m_PayCompanyID, 10u);
}

TEST_P(Charges, TermMemosAreHundredCharactersWideUntilOneIsStored) {
    Exec(u"INSERT INTO [TermInfo] ([TermInfoID], [TermStart], [Memo]) VALUES (1, '2024-04-01 00:00:00', NULL), "
         u"(2, '2025-04-01 00:00:00', '')");
    STermInfoBulk reader(&db);
    EXPECT_EQ(reader.GetWidth(3), 100);
    reader.SetRowsetSize(10);
    ASSERT_TRUE(reader.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch));
    EXPECT_EQ(reader.GetWidth(3), 100);
    EXPECT_EQ(reader.GetMemo(1), CStringW());
}

TEST_P(Charges, TermsListWithOpenEndsAndLongMemos) {
    const CStringW memo(u'期', 150);
    Exec(u"INSERT INTO [TermInfo] ([TermInfoID], [TermStart], [TermEnd], [Memo]) VALUES (1, ?, NULL, ?)", {T(u"2024-04-01 00:00:00"), T(memo.GetString())});
    Listed<STermInfo> l(&db);
    ASSERT_EQ(l.count, 1);
    EXPECT_EQ(l.rows[0]->m_TermEnd.GetStatus(), COleDateTime::null);
    EXPECT_EQ(l.rows[0]->m_TermStart, COleDateTime(2024, 4, 1, 0, 0, 0));
    EXPECT_EQ(l.rows[0]->m_Memo, memo);
    STermInfo copy(*l.rows[0]);
    EXPECT_EQ(copy.m_strFilter, u"[TermInfoID] = 1");
}

TEST_P(Charges, BuildingsArePricedByTheTermOfTheirCreation) {
    FixedClock clock;
    clock.SetLocal(2025, 1, 10, 9, 0, 0);
    ScopedClock scoped(clock);
    // Term 0 until March 2023, term 1 to March 2024, term 2 open; a gap in May 2024 is
    // covered by no term.
    Exec(u"INSERT INTO [TermInfo] ([TermInfoID], [TermStart], [TermEnd]) VALUES "
         u"(0, '2020-01-01 00:00:00', '2023-03-31 00:00:00'), (1, '2023-04-01 00:00:00', '2024-03-31 00:00:00'), "
         u"(2, '2024-06-01 00:00:00', NULL)");
    SProjectInfo order;
    order.m_OrderType = 0;
    order.m_OrderOption = 0;
    order.EnableOrderOption(0, true);
    order.EnableOrderOption(8, true);
    order.m_ChargeType = 0;  // no basic charge option
    order.m_BasicCharge = 2;
    order.m_HowToPresent = 0;
    order.m_pDatabase = &db;
    auto building = [](int y, int m, int d) {
        auto* b = new SBuildingInfo;
        b->m_OrderOption = 0;
        b->m_SpanSize = 3;
        b->m_GeneralFloor = 100;  // 11 a square metre in terms 0 and 1, 10 in term 2 (+1 for plan division)
        if (y == 0) b->m_CreatedDate.SetStatus(COleDateTime::null);
        else b->m_CreatedDate = COleDateTime(y, m, d, 12, 0, 0);
        return std::unique_ptr<SBuildingInfo>(b);
    };
    // The plan-division counts tell the terms apart.
    auto b2022 = building(2022, 5, 1);
    b2022->m_SpanSize = 5;  // term 0: 10 + 2 -> 1200; term 1 would give 1200 too; term 2: 1000 + 200
    auto b2023 = building(2023, 6, 1);
    b2023->m_SpanSize = 5;  // term 1: 10 + 2 -> 1200
    auto bGap = building(2024, 5, 10);   // no term: the previous building's (1)
    bGap->m_SpanSize = 12;               // term 1: 10 + 3 -> 1300; term 2 would be 1000 + 300
    auto bNull = building(0, 0, 0);      // open term 2: 1000 + 100
    auto bLast = building(2024, 3, 31);  // last day of term 1, at noon: after its end
    SBuildingInfo* list[] = {b2022.get(), b2023.get(), bGap.get(), bNull.get()};
    EXPECT_EQ(order.CalcPrice(list, 4, 0), 1200 + 1200 + 1300 + 1100);

    SBuildingInfo* one[] = {bGap.get()};
    EXPECT_EQ(order.CalcPrice(one, 1, 0), 1200);  // term 0 before any match: 10 + 2 (more than 4)
    SBuildingInfo* last[] = {bLast.get()};
    EXPECT_EQ(order.CalcPrice(last, 1, 0), 1100);  // term 0, S 3: 10 + 1

    order.m_ChargeType = 2;
    order.m_Amount = 777;
    EXPECT_EQ(order.CalcPrice(list, 4, 0), 777);
}

KIV_DB_ENGINES(Charges);

}  // namespace
