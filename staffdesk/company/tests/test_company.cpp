// Customer companies without a database: name forms, legal forms and name
// correction, the reading-first order, billing cut-off and payment dates and
// their texts, the company number, filters, and the department list with
// its text form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/numbers.h"
#include "staffdesk/company/companylist.h"

namespace {

SCompanyList Company(const char16_t* name, const char16_t* ruby = u"", const char16_t* branch = u"") {
    SCompanyList c;
    c.m_CompanyName = name;
    c.m_CompanyNameRuby = ruby;
    c.m_Branch = branch;
    return c;
}

COleDateTime Date(int y, int m, int d, int h = 0) { return COleDateTime(y, m, d, h, 0, 0); }

::testing::AssertionResult IsDate(const COleDateTime& d, int y, int m, int day) {
    if (d.GetStatus() != COleDateTime::valid) return ::testing::AssertionFailure() << "status " << d.GetStatus();
    if (d.GetYear() != y || d.GetMonth() != m || d.GetDay() != day || d.GetHour() != 0 || d.GetMinute() != 0)
        return ::testing::AssertionFailure() << CStringA(d.Format(u"%Y-%m-%d %H:%M")).GetString();
    return ::testing::AssertionSuccess();
}

TEST(CompanyNames, FormsShortenOrDropLegalFormsWithTheirBlank) {
    struct Case {
        const char16_t* name;
        const char16_t* form1;
        const char16_t* form2;
    } cases[] = {
        {u"株式会社 山田建設", u"(株)山田建設", u"山田建設"},
        {u"山田建設 株式会社", u"山田建設(株)", u"山田建設"},
        {u"山田建設株式会社", u"山田建設(株)", u"山田建設"},
        {u"医療法人 山田会", u"(医)山田会", u"山田会"},
        {u"山田・鈴木共同企業体", u"山田・鈴木(JV)", u"山田・鈴木"},
        {u"山田工務店", u"山田工務店", u"山田工務店"},
    };
    for (const Case& c : cases) {
        SCompanyList company = Company(c.name);
        EXPECT_EQ(company.GetCompanyName(0), c.name);
        EXPECT_EQ(company.GetCompanyName(1), c.form1);
        EXPECT_EQ(company.GetCompanyName(2), c.form2);
        EXPECT_EQ(company.GetCompanyName(7), c.name);
    }
}

TEST(CompanyNames, SymbolNameAddsTheBranchAfterOneBlank) {
    EXPECT_EQ(Company(u"株式会社 山田建設", u"", u"大阪支店").GetSymbolName(true), u"(株)山田建設 大阪支店");
    EXPECT_EQ(Company(u"株式会社 山田建設", u"", u"大阪支店").GetSymbolName(false), u"株式会社 山田建設 大阪支店");
    EXPECT_EQ(Company(u"株式会社 山田建設").GetSymbolName(true), u"(株)山田建設");
}

TEST(CompanyNames, PrefixAndSuffixTryFullThenShortForm) {
    EXPECT_EQ(CStringW(Company(u"医療法人 山田会").GetPrefix(false)), u"医療法人");
    EXPECT_EQ(CStringW(Company(u"医療法人 山田会").GetPrefix(true)), u"(医)");
    EXPECT_EQ(CStringW(Company(u"(株)山田建設").GetPrefix(true)), u"(株)");
    EXPECT_EQ(CStringW(Company(u"(株)山田建設").GetPrefix(false)), u"株式会社");
    EXPECT_EQ(CStringW(Company(u"山田建設共同企業体").GetSuffix(false)), u"共同企業体");
    EXPECT_EQ(CStringW(Company(u"山田建設(有)").GetSuffix(false)), u"有限会社");
    EXPECT_EQ(Company(u"山田建設").GetPrefix(false), nullptr);
    EXPECT_EQ(Company(u"山田建設").GetSuffix(true), nullptr);
    EXPECT_EQ(Company(u"").GetPrefix(true), nullptr);
}

TEST(CompanyNames, CorrectNameWritesLegalFormsOutAndReportsOneWord) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
        bool oneWord;
    } cases[] = {
        {u"山田建設（株）", u"山田建設 株式会社", true},
        {u"山田 建設 株式会社", u"山田 建設 株式会社", false},
        {u"㈱山田建設", u"株式会社 山田建設", true},
        {u"(ｶ)山田建設", u"株式会社 山田建設", true},
        {u"山田建設　　（有）", u"山田建設 有限会社", true},
        {u"ＡＢＣ建設株式会社", u"ABC建設 株式会社", true},
        {u"山田建設", u"山田建設", true},
    };
    for (const Case& c : cases) {
        CString name = c.in;
        EXPECT_EQ(SCompanyList::CorrectName(name), c.oneWord) << CStringA(c.in).GetString();
        EXPECT_EQ(name, c.out) << CStringA(c.in).GetString();
    }
}

TEST(CompanyOrder, ReadingFirstThenNamesWithoutLegalForms) {
    std::vector<SCompanyList> rows;
    rows.push_back(Company(u"株式会社 和田工業"));              // no reading
    rows.push_back(Company(u"山田建設", u"やまだ"));
    rows.push_back(Company(u"有限会社 青木組"));                // no reading: 青木組 before 和田工業? by code order
    rows.push_back(Company(u"石井工務店", u"いしい"));
    SPArray<SCompanyList> array;
    for (auto& r : rows) array.Add(&r);
    std::qsort(array.GetData(), static_cast<size_t>(array.GetSize()), sizeof(SCompanyList*), SCompanyList::Compare);
    EXPECT_EQ(array[0]->m_CompanyNameRuby, u"いしい");
    EXPECT_EQ(array[1]->m_CompanyNameRuby, u"やまだ");
    // Without readings the names compare without their legal forms.
    const bool aokiFirst = CStringW(u"青木組").CollateNoCase(u"和田工業") < 0;
    EXPECT_EQ(array[2]->m_CompanyName, aokiFirst ? u"有限会社 青木組" : u"株式会社 和田工業");
    SCompanyList a = Company(u"株式会社 山田"), b = Company(u"山田 有限会社");
    SCompanyList* pa = &a;
    SCompanyList* pb = &b;
    EXPECT_EQ(SCompanyList::Compare(&pa, &pb), 0);
}

TEST(CompanyBilling, CutoffDateIsTheNextCutoffDayFromTheDate) {
    SCompanyList c;
    ASSERT_TRUE(c.SetCutoffDay(20));
    EXPECT_TRUE(IsDate(c.GetCutoffDate(Date(2024, 3, 25)), 2024, 4, 20));
    EXPECT_TRUE(IsDate(c.GetCutoffDate(Date(2024, 3, 20, 15)), 2024, 3, 20));
    EXPECT_TRUE(IsDate(c.GetCutoffDate(Date(2024, 3, 19, 23)), 2024, 3, 20));
    ASSERT_TRUE(c.SetCutoffDay(0));
    EXPECT_TRUE(IsDate(c.GetCutoffDate(Date(2024, 2, 10)), 2024, 2, 29));
    EXPECT_TRUE(IsDate(c.GetCutoffDate(Date(2023, 2, 10)), 2023, 2, 28));
    ASSERT_TRUE(c.SetCutoffDay(10));
    EXPECT_TRUE(IsDate(c.GetCutoffDate(Date(2024, 12, 15)), 2025, 1, 10));
    // A cut-off on the 29th falls on the last day of a shorter February.
    ASSERT_TRUE(c.SetCutoffDay(29));
    EXPECT_TRUE(IsDate(c.GetCutoffDate(Date(2023, 2, 10)), 2023, 2, 28));
    EXPECT_TRUE(IsDate(c.GetCutoffDate(Date(2023, 1, 30)), 2023, 2, 28));
}

TEST(CompanyBilling, CutoffDateWithoutDayOrDateIsNull) {
    SCompanyList c;
    EXPECT_EQ(c.GetCutoffDate(Date(2024, 3, 25)).GetStatus(), COleDateTime::null);
    ASSERT_TRUE(c.SetCutoffDay(20));
    COleDateTime none;
    none.SetStatus(COleDateTime::null);
    EXPECT_EQ(c.GetCutoffDate(none).GetStatus(), COleDateTime::null);
}

TEST(CompanyBilling, PaymentDateCountsMonthsFromTheCutoffMonth) {
    SCompanyList c;
    ASSERT_TRUE(c.SetCutoffDay(20));
    ASSERT_TRUE(c.SetPaymentDay(10, 1));
    EXPECT_EQ(c.m_PaymentDay, 65536 + 10);
    EXPECT_TRUE(IsDate(c.GetPaymentDate(Date(2024, 3, 25)), 2024, 5, 10));
    ASSERT_TRUE(c.SetCutoffDay(0));
    ASSERT_TRUE(c.SetPaymentDay(0, 2));
    EXPECT_TRUE(IsDate(c.GetPaymentDate(Date(2024, 11, 25)), 2025, 1, 31));
    ASSERT_TRUE(c.SetPaymentDay(29, 0));
    EXPECT_TRUE(IsDate(c.GetPaymentDate(Date(2023, 2, 3)), 2023, 2, 28));
    // No payment term: the zero date; no cut-off: an invalid date.
    ASSERT_TRUE(c.SetPaymentDay(0x7FFFFFFF, 0));
    const COleDateTime zero = c.GetPaymentDate(Date(2024, 3, 25));
    EXPECT_EQ(zero.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(zero.m_dt, 0.0);
    ASSERT_TRUE(c.SetPaymentDay(10, 1));
    ASSERT_TRUE(c.SetCutoffDay(0x7FFFFFFF));
    EXPECT_EQ(c.GetPaymentDate(Date(2024, 3, 25)).GetStatus(), COleDateTime::invalid);
}

TEST(CompanyBilling, DayTexts) {
    EXPECT_EQ(SCompanyList::GetCutoffDayText(0), u"末日");
    EXPECT_EQ(SCompanyList::GetCutoffDayText(15), u"15日");
    EXPECT_EQ(SCompanyList::GetCutoffDayText(0x7FFFFFFF), u"");
    EXPECT_EQ(SCompanyList::GetPaymentDayText(65536), u"翌月 末日");
    EXPECT_EQ(SCompanyList::GetPaymentDayText(2 * 65536 + 10), u"翌々月 10日");
    EXPECT_EQ(SCompanyList::GetPaymentDayText(5), u"当月 5日");
    EXPECT_EQ(SCompanyList::GetPaymentDayText(3 * 65536 + 5), u" 5日");
    EXPECT_EQ(SCompanyList::GetPaymentDayText(0x7FFFFFFF), u"");
    SCompanyList c;
    c.SetCutoffDay(25);
    c.SetPaymentDay(0, 1);
    EXPECT_EQ(c.GetCutoffDayText(), u"25日");
    EXPECT_EQ(c.GetPaymentDayText(), u"翌月 末日");
}

TEST(CompanyBilling, SettersRefuseValuesOutOfRangeAndKeepTheOldOne) {
    SCompanyList c;
    ASSERT_TRUE(c.SetCutoffDay(29));
    EXPECT_FALSE(c.SetCutoffDay(30));
    EXPECT_FALSE(c.SetCutoffDay(-1));
    EXPECT_EQ(c.m_CutoffDay, 29);
    EXPECT_TRUE(c.SetCutoffDay(0x7FFFFFFF));
    ASSERT_TRUE(c.SetPaymentDay(5, 2));
    EXPECT_FALSE(c.SetPaymentDay(5, 3));
    EXPECT_FALSE(c.SetPaymentDay(5, -1));
    EXPECT_FALSE(c.SetPaymentDay(30, 1));
    EXPECT_FALSE(c.SetPaymentDay(-1, 1));
    EXPECT_EQ(c.m_PaymentDay, 2 * 65536 + 5);
    EXPECT_TRUE(c.SetPaymentDay(0x7FFFFFFF, 2));
    EXPECT_EQ(c.m_PaymentDay, 0x7FFFFFFF);
}

TEST(CompanyFlags, EachSetterTouchesOnlyItsBit) {
    SCompanyList c;
    c.EnableMoldEstimationWork(true);
    c.EnableOutsideSupplier(true);
    c.SetHide(true);
    EXPECT_EQ(c.m_TradingFlags, 0x40002u);
    EXPECT_EQ(c.m_OptionFlags, 2u);
    EXPECT_TRUE(c.IsMoldEstimationWorkEnabled() && c.IsOutsideSpplierEnabled() && c.IsHide());
    EXPECT_FALSE(c.IsGeneralEstimationWorkEnabled() || c.IsDraftingWorkEnabled() || c.IsGeneralWorkEnabled() ||
                 c.IsConstructionWorkEnabled());
    c.EnableMoldEstimationWork(false);
    c.EnableConstructionWork(true);
    EXPECT_EQ(c.m_TradingFlags, 0x60000u);
    c.m_AccountingInfo.EnableOriginalInvoice(true);
    c.m_AccountingInfo.EnableWithStation(true);
    c.m_AccountingInfo.EnableWithStation(false);
    EXPECT_EQ(c.m_AccountingInfo.m_dwFlags, 8u);
}

TEST(CompanyFilters, VisibleAndRemovedRows) {
    SCompanyList c;
    EXPECT_EQ(c.m_strFilter, u"[CompanyID] >= 0");
    c.SetupFilterVisibleOnly();
    EXPECT_EQ(c.m_strFilter, u"[CompanyID] >= 0 and [OptionFlags] & 2 = 0");
    c.SetupFilterRemovedOnly();
    EXPECT_EQ(c.m_strFilter, u"[CompanyID] < 0");
}

TEST(CompanyNumber, YearAndScrambledIdIn16Characters) {
    SCompanyList c;
    c.m_CompanyID = 42;
    c.m_CreatedDate = COleDateTime(2019, 6, 1, 10, 0, 0);
    const CStringW number = c.GetCompanyNumber();
    EXPECT_EQ(number.GetLength(), 16);
    EXPECT_EQ(number.Left(4), u"2019");
    SCompanyList other;
    other.m_CompanyID = 43;
    other.m_CreatedDate = c.m_CreatedDate;
    EXPECT_NE(other.GetCompanyNumber(), number);
    c.m_CreatedDate.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(c.GetCompanyNumber().Left(4), u"-001");
    EXPECT_EQ(c.GetCompanyNumber().GetLength(), 16);
}

TEST(CompanyCopy, CopiesPointTheFilterAtTheRowAndCarryDepartments) {
    SCompanyList c;
    c.m_CompanyID = 7;
    c.m_CompanyName = u"山田建設";
    c.m_AccountingInfo.m_strCharge = u"経理部 佐藤";
    c.m_StationList = u"本社:03-1234-5678";
    c.ReadStationList();
    SCompanyList copy(c);
    EXPECT_EQ(copy.m_strFilter, u"[CompanyID] = 7");
    EXPECT_EQ(copy.m_CompanyName, u"山田建設");
    EXPECT_EQ(copy.m_AccountingInfo.m_strCharge, u"経理部 佐藤");
    ASSERT_EQ(copy.GetStationCount(), 1);
    EXPECT_EQ(copy.GetStationAt(0)->m_pCompany, &copy);
    EXPECT_TRUE(copy == c);
    copy.m_CompanyID = 8;
    EXPECT_TRUE(copy != c);
    SCompanyList fresh;
    EXPECT_EQ(fresh.m_CompanyID, 0x7FFFFFFFu);
    EXPECT_EQ(fresh.m_CutoffDay, 0x7FFFFFFF);
    EXPECT_EQ(fresh.m_AccountingInfo.m_dwPrefectureID, 0x7FFFFFFFu);
    EXPECT_EQ(fresh.m_CreatedDate.GetStatus(), COleDateTime::valid);
}

// ---- departments -------------------------------------------------------------------------

TEST(Departments, TextFormLeavesOutTrailingEmptyFields) {
    SCompanyList c;
    ASSERT_TRUE(c.AddStation(new SStationList(nullptr, u"本社", u"03-1234-5678", u"03-1234-5679", 12)));
    ASSERT_TRUE(c.AddStation(new SStationList(nullptr, u"大阪支店", u"06-1111-2222", u"", 0x7FFFFFFF)));
    EXPECT_EQ(c.m_StationList, u"本社:03-1234-5678:03-1234-5679:12, 大阪支店:06-1111-2222");
    ASSERT_TRUE(c.AddStation(new SStationList(nullptr, u"福岡営業所", u"", u"092-000-0000", 0x7FFFFFFF)));
    ASSERT_TRUE(c.AddStation(new SStationList(nullptr, u"倉庫", u"", u"", 0x7FFFFFFF)));
    EXPECT_EQ(c.m_StationList,
              u"本社:03-1234-5678:03-1234-5679:12, 大阪支店:06-1111-2222, 福岡営業所::092-000-0000, 倉庫");
    ASSERT_TRUE(c.RemoveStation(u"大阪支店"));
    EXPECT_FALSE(c.RemoveStation(u"大阪支店"));
    EXPECT_EQ(c.m_StationList, u"本社:03-1234-5678:03-1234-5679:12, 福岡営業所::092-000-0000, 倉庫");
}

TEST(Departments, ReadingDropsEmptyPiecesAndTrimsFields) {
    struct Case {
        const char16_t* text;
        std::vector<std::vector<CStringW>> departments;  // name, tel, fax, speed dial as text
    } cases[] = {
        {u" 本社 : 03-1234-5678 ,, 大阪支店", {{u"本社", u"03-1234-5678", u"", u"none"}, {u"大阪支店", u"", u"", u"none"}}},
        {u"本社:1:2:12, 支店::3", {{u"本社", u"1", u"2", u"12"}, {u"支店", u"", u"3", u"none"}}},
        {u"", {}},
        {u",,", {}},
        {u"本社:1:2:3:4, 支店", {{u"支店", u"", u"", u"none"}}},
        {u"本社,", {{u"本社", u"", u"", u"none"}}},
    };
    for (const Case& k : cases) {
        SCompanyList c;
        c.m_StationList = k.text;
        c.ReadStationList();
        ASSERT_EQ(c.GetStationCount(), static_cast<int>(k.departments.size())) << CStringA(k.text).GetString();
        for (int i = 0; i < c.GetStationCount(); ++i) {
            const SStationList* s = c.GetStationAt(i);
            const auto& want = k.departments[static_cast<size_t>(i)];
            EXPECT_EQ(s->m_strName, want[0]);
            EXPECT_EQ(s->m_strTel, want[1]);
            EXPECT_EQ(s->m_strFax, want[2]);
            if (want[3] == u"none") EXPECT_EQ(s->m_nSpeedDial, 0x7FFFFFFF);
            else EXPECT_EQ(s->m_nSpeedDial, _wtoi(want[3].GetString()));
            EXPECT_EQ(s->m_pCompany, &c);
        }
    }
}

TEST(Departments, RefusalsLeaveListAndTextUnchanged) {
    SCompanyList c;
    ASSERT_TRUE(c.AddStation(new SStationList(nullptr, u"本社", u"03", u"", 0x7FFFFFFF)));
    const CStringW before = c.m_StationList;
    for (SStationList bad : {SStationList(nullptr, u"本社", u"", u"", 0x7FFFFFFF),
                             SStationList(nullptr, u"本:社", u"", u"", 0x7FFFFFFF),
                             SStationList(nullptr, u"支店", u"06,1", u"", 0x7FFFFFFF),
                             SStationList(nullptr, u"支店", u"", u"06:1", 0x7FFFFFFF)}) {
        EXPECT_FALSE(c.AddStation(&bad));
        EXPECT_EQ(bad.m_pCompany, &c);
    }
    EXPECT_EQ(c.GetStationCount(), 1);
    EXPECT_EQ(c.m_StationList, before);

    auto* branch = new SStationList(nullptr, u"支店", u"06", u"", 0x7FFFFFFF);
    ASSERT_TRUE(c.AddStation(branch));
    EXPECT_FALSE(branch->SetName(u"  "));
    EXPECT_FALSE(branch->SetName(u"支:店"));
    EXPECT_FALSE(branch->SetName(u"本社"));
    EXPECT_TRUE(branch->SetName(u" 支店 "));
    EXPECT_TRUE(branch->SetName(u"\t大阪支店\n"));
    EXPECT_EQ(c.m_StationList, u"本社:03, 大阪支店:06");
    EXPECT_FALSE(branch->SetData(u"大阪支店", u"06", u"", -1));
    EXPECT_FALSE(branch->SetData(u"大阪支店", u"06", u"1,2", 0));
    EXPECT_FALSE(branch->SetData(u"本社", u"06", u"", 0));
    EXPECT_EQ(c.m_StationList, u"本社:03, 大阪支店:06");
    EXPECT_TRUE(branch->SetData(u"大阪支店", u"06", u"", 0));
    EXPECT_EQ(c.m_StationList, u"本社:03, 大阪支店:06::0");
    EXPECT_EQ(c.GetStationList(u"大阪支店"), branch);
    EXPECT_EQ(c.GetStationList(u"大阪"), nullptr);
}

TEST(Departments, UpdateRefusesATextThatCannotBeStored) {
    SCompanyList c;
    ASSERT_TRUE(c.AddStation(new SStationList(nullptr, u"本社", u"03", u"", 0x7FFFFFFF)));
    c.GetStationAt(0)->m_strTel = u"03,04";  // changed behind the company's back
    EXPECT_FALSE(c.WriteStationList());
    EXPECT_EQ(c.m_StationList, u"本社:03");
    EXPECT_EQ(c.Update(1, true), 0);
}

}  // namespace
