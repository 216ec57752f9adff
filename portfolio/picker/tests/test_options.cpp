// The picker's settings without a database: registry values and their
// defaults, the filter condition (shown text, bound form and values), sort
// toggles, the window rectangle rules, the layout of the controls and which
// companies the options dialog offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "morv/registry.h"
#include "platform/db/dialect.h"
#include "platform/os/settings.h"
#include "platform/tests/os_testenv.h"
#include "portfolio/picker/companyfilter.h"
#include "portfolio/picker/pickeroptions.h"
#include "staffdesk/company/companylist.h"

using namespace portfolio;
using platform::db::DbValue;
using platform::os::SettingsStore;

namespace {

constexpr const char16_t* kKey = u"Software\\Morv\\ProjectManager\\";

bool Raw(const std::u16string& section, const char16_t* name, DWORD& type, std::vector<BYTE>& data) {
    return SettingsStore::Instance().QueryValue(SettingsStore::User, kKey + section, name, type, data);
}

void PutDword(const std::u16string& section, const char16_t* name, uint32_t v) {
    const BYTE b[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
    SettingsStore::Instance().SetValue(SettingsStore::User, kKey + section, name, REG_DWORD, b, 4);
}

SArray<DWORD> Ids(std::initializer_list<DWORD> ids) {
    SArray<DWORD> a;
    for (DWORD id : ids) a.Add(id);
    return a;
}

COleDateTime Local(int y, int mo, int d, int h = 0, int mi = 0) { return COleDateTime(y, mo, d, h, mi, 0); }

std::u16string S(const CStringW& s) { return std::u16string(s.GetString()); }

class Settings : public ::testing::Test {
protected:
    TempHome home;
};

TEST_F(Settings, MissingKeyGivesTheDefaults) {
    SPickerSettings s;
    s.Load();
    EXPECT_EQ(s.ProjectID, 0x7FFFFFFFu);
    EXPECT_TRUE(s.Window == CRect(0, 0, 0, 0));
    const int widths[kColumnCount] = {80, 275, 170, 75, 120, 120, 120, 60};
    for (int c = 0; c < kColumnCount; ++c) EXPECT_EQ(s.Widths[c], widths[c]) << c;
    const SPickerOptions& o = s.Options;
    EXPECT_FALSE(o.EnableProjectName);
    EXPECT_TRUE(o.ProjectName.IsEmpty());
    EXPECT_FALSE(o.EnableOrdererName);
    EXPECT_FALSE(o.EnablePrefecture);
    EXPECT_EQ(o.DateType, 1);
    EXPECT_DOUBLE_EQ(o.BeforeDate.GetTotalDays(), 30.0);
    EXPECT_EQ(o.BeforeDate.GetStatus(), COleDateTimeSpan::valid);
    EXPECT_DOUBLE_EQ(o.StartDate.m_dt, 0.0);
    EXPECT_EQ(o.StartDate.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(o.EndDate.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(o.OrdererIDs.GetSize(), 0);
    EXPECT_EQ(o.PrefectureIDs.GetSize(), 0);
}

TEST_F(Settings, EveryValueRoundTripsWithItsStoredType) {
    SPickerSettings s;
    s.ProjectID = 1234;
    s.Window = CRect(10, 20, 650, 500);
    for (int c = 0; c < kColumnCount; ++c) s.Widths[c] = 31 + c;
    SPickerOptions& o = s.Options;
    o.EnableProjectName = TRUE;
    o.ProjectName = u"駅前 ビル";
    o.EnableOrdererName = TRUE;
    o.EnablePrefecture = TRUE;
    o.DateType = 2;
    o.OrdererIDs = Ids({7, 0x80000001u, 9});
    o.PrefectureIDs = Ids({0, 12, 46});
    o.BeforeDate = COleDateTimeSpan(12.5);
    o.StartDate = Local(2024, 1, 10, 12);
    o.EndDate = Local(2024, 2, 1);
    s.SaveSetting();
    s.SaveOption();

    SPickerSettings r;
    r.Load();
    EXPECT_EQ(r.ProjectID, 1234u);
    EXPECT_TRUE(r.Window == s.Window);
    for (int c = 0; c < kColumnCount; ++c) EXPECT_EQ(r.Widths[c], 31 + c);
    EXPECT_TRUE(r.Options.EnableProjectName);
    EXPECT_EQ(S(r.Options.ProjectName), u"駅前 ビル");
    EXPECT_TRUE(r.Options.EnableOrdererName);
    EXPECT_TRUE(r.Options.EnablePrefecture);
    EXPECT_EQ(r.Options.DateType, 2);
    EXPECT_TRUE(r.Options.OrdererIDs == o.OrdererIDs);
    EXPECT_TRUE(r.Options.PrefectureIDs == o.PrefectureIDs);
    EXPECT_DOUBLE_EQ(r.Options.BeforeDate.GetTotalDays(), 12.5);
    EXPECT_DOUBLE_EQ(r.Options.StartDate.m_dt, o.StartDate.m_dt);
    EXPECT_DOUBLE_EQ(r.Options.EndDate.m_dt, o.EndDate.m_dt);

    // The stored kinds: DWORDs, 8-byte doubles, a binary rectangle, a string.
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(Raw(u"Setting", u"ProjectID", type, data));
    EXPECT_EQ(type, REG_DWORD);
    ASSERT_TRUE(Raw(u"Setting", u"Window", type, data));
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(data.size(), 16u);
    ASSERT_TRUE(Raw(u"Setting", u"CheckWidth", type, data));
    EXPECT_EQ(type, REG_DWORD);
    ASSERT_TRUE(Raw(u"Option", u"BeforeDate", type, data));
    EXPECT_EQ(type, REG_BINARY);
    ASSERT_EQ(data.size(), 8u);
    double d = 0;
    std::memcpy(&d, data.data(), 8);
    EXPECT_DOUBLE_EQ(d, 12.5);
    ASSERT_TRUE(Raw(u"Option", u"ProjectName", type, data));
    EXPECT_EQ(type, REG_SZ);
    ASSERT_TRUE(Raw(u"OrdererIDs", u"OrdererID[1]", type, data));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data, (std::vector<BYTE>{1, 0, 0, 0x80}));
    ASSERT_TRUE(Raw(u"PrefectureIDs", u"Size", type, data));
    EXPECT_EQ(data, (std::vector<BYTE>{3, 0, 0, 0}));
}

TEST_F(Settings, ListsReadOnlyUpToSizeAndMissingEntriesTakeTheNoneValue) {
    SPickerSettings s;
    s.Options.OrdererIDs = Ids({1, 2, 3});
    s.SaveOption();
    s.Options.OrdererIDs = Ids({5});
    s.SaveOption();
    DWORD type = 0;
    std::vector<BYTE> data;
    EXPECT_TRUE(Raw(u"OrdererIDs", u"OrdererID[2]", type, data));  // an earlier save's entry stays

    SPickerSettings r;
    r.Load();
    EXPECT_TRUE(r.Options.OrdererIDs == Ids({5}));

    PutDword(u"PrefectureIDs", u"Size", 2);
    PutDword(u"PrefectureIDs", u"PrefectureID[0]", 4);
    r.Load();
    EXPECT_TRUE(r.Options.PrefectureIDs == Ids({4, 0x7FFFFFFF}));
}

TEST_F(Settings, DamagedValuesFallBackAndASizeIsBounded) {
    // A rectangle or a double of the wrong kind, and a size of four billion.
    SettingsStore::Instance().SetValue(SettingsStore::User, std::u16string(kKey) + u"Setting", u"Window", REG_DWORD,
                                       reinterpret_cast<const BYTE*>("\1\0\0\0"), 4);
    PutDword(u"Option", u"BeforeDate", 5);
    PutDword(u"OrdererIDs", u"Size", 0xFFFFFFFFu);
    SPickerSettings s;
    s.Load();
    EXPECT_TRUE(s.Window == CRect(0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(s.Options.BeforeDate.GetTotalDays(), 30.0);
    EXPECT_LE(s.Options.OrdererIDs.GetSize(), 4096);
}

// ---- the condition ----------------------------------------------------------------------

struct FilterCase {
    const char* what;
    void (*setup)(SPickerOptions&);
    const char16_t* text;
    const char16_t* where;
};

const FilterCase kFilterCases[] = {
    {"nothing", [](SPickerOptions&) {}, u"[ProjectID] >= 0", u"[ProjectID] >= 0"},
    {"name words",
     [](SPickerOptions& o) {
         o.EnableProjectName = TRUE;
         o.ProjectName = u"駅前 ビル";
     },
     u"[ProjectID] >= 0 and ( [Name] like '%駅前%' and [Name] like '%ビル%' )",
     u"[ProjectID] >= 0 and ( [Name] like ? escape '!' and [Name] like ? escape '!' )"},
    {"name off",
     [](SPickerOptions& o) { o.ProjectName = u"駅前"; },
     u"[ProjectID] >= 0", u"[ProjectID] >= 0"},
    {"two blanks give an empty middle word",
     [](SPickerOptions& o) {
         o.EnableProjectName = TRUE;
         o.ProjectName = u"a  b";
     },
     u"[ProjectID] >= 0 and ( [Name] like '%a%' and [Name] like '%%' and [Name] like '%b%' )",
     u"[ProjectID] >= 0 and ( [Name] like ? escape '!' and [Name] like ? escape '!' and [Name] like ? escape '!' )"},
    {"orderers",
     [](SPickerOptions& o) {
         o.EnableOrdererName = TRUE;
         o.OrdererIDs = Ids({5, 7});
     },
     u"[ProjectID] >= 0 and ( [OrdererCompanyID] = 5 or [OrdererCompanyID] = 7 )",
     u"[ProjectID] >= 0 and ( [OrdererCompanyID] = ? or [OrdererCompanyID] = ? )"},
    {"orderer filter without companies",
     [](SPickerOptions& o) { o.EnableOrdererName = TRUE; },
     u"[ProjectID] >= 0", u"[ProjectID] >= 0"},
    {"prefectures",
     [](SPickerOptions& o) {
         o.EnablePrefecture = TRUE;
         o.PrefectureIDs = Ids({12});
     },
     u"[ProjectID] >= 0 and ( [PrefectureID] = 12 )", u"[ProjectID] >= 0 and ( [PrefectureID] = ? )"},
    {"past days",
     [](SPickerOptions& o) {
         o.DateType = 1;
         o.BeforeDate = COleDateTimeSpan(30.0);
     },
     u"[ProjectID] >= 0 and [OrderedDate] >= '2024/04/06'", u"[ProjectID] >= 0 and [OrderedDate] >= ?"},
    {"half a day back crosses midnight",
     [](SPickerOptions& o) {
         o.DateType = 1;
         o.BeforeDate = COleDateTimeSpan(0.5);
     },
     u"[ProjectID] >= 0 and [OrderedDate] >= '2024/05/05'", u"[ProjectID] >= 0 and [OrderedDate] >= ?"},
    {"period",
     [](SPickerOptions& o) {
         o.DateType = 2;
         o.StartDate = Local(2024, 1, 10, 12);
         o.EndDate = Local(2024, 2, 1);
     },
     u"[ProjectID] >= 0 and ( [OrderedDate] >= '2024/01/10' and [OrderedDate] < '2024/02/01' )",
     u"[ProjectID] >= 0 and ( [OrderedDate] >= ? and [OrderedDate] < ? )"},
    {"everything in order",
     [](SPickerOptions& o) {
         o.EnableProjectName = TRUE;
         o.ProjectName = u"X";
         o.EnableOrdererName = TRUE;
         o.OrdererIDs = Ids({3});
         o.EnablePrefecture = TRUE;
         o.PrefectureIDs = Ids({1, 2});
         o.DateType = 1;
         o.BeforeDate = COleDateTimeSpan(1.0);
     },
     u"[ProjectID] >= 0 and ( [Name] like '%X%' ) and ( [OrdererCompanyID] = 3 ) and ( [PrefectureID] = 1 or "
     u"[PrefectureID] = 2 ) and [OrderedDate] >= '2024/05/05'",
     u"[ProjectID] >= 0 and ( [Name] like ? escape '!' ) and ( [OrdererCompanyID] = ? ) and ( [PrefectureID] = ? or "
     u"[PrefectureID] = ? ) and [OrderedDate] >= ?"},
};

TEST(Filter, TextsAndBoundFormsForATableOfSettings) {
    const COleDateTime now = Local(2024, 5, 6, 7, 8);
    for (const FilterCase& c : kFilterCases) {
        SPickerOptions o;
        c.setup(o);
        const SProjectFilter f = SetupFilter(o, now);
        EXPECT_EQ(S(f.text), c.text) << c.what;
        EXPECT_EQ(S(f.where), c.where) << c.what;
        EXPECT_TRUE(f.valid) << c.what;
        EXPECT_EQ(static_cast<size_t>(std::count(f.where.View().begin(), f.where.View().end(), u'?')), f.params.size())
            << c.what;
    }
}

TEST(Filter, ValuesAreBoundInOrder) {
    SPickerOptions o;
    o.EnableProjectName = TRUE;
    o.ProjectName = u"駅前";
    o.EnableOrdererName = TRUE;
    o.OrdererIDs = Ids({0x80000002u});
    o.DateType = 2;
    o.StartDate = Local(2024, 1, 10, 12);
    o.EndDate = Local(2024, 2, 1, 23, 59);
    const SProjectFilter f = SetupFilter(o, Local(2024, 5, 6));
    ASSERT_EQ(f.params.size(), 4u);
    EXPECT_EQ(f.params[0], DbValue::FromText(u"%駅前%"));
    EXPECT_EQ(f.params[1], DbValue::FromInt(-2147483646));  // as the shown text's %d
    EXPECT_NE(f.text.Find(u"[OrdererCompanyID] = -2147483646"), -1);
    TIMESTAMP_STRUCT from{2024, 1, 10, 0, 0, 0, 0}, to{2024, 2, 1, 0, 0, 0, 0};
    EXPECT_EQ(f.params[2], DbValue::FromTimestamp(from));  // whole days, as the shown text
    EXPECT_EQ(f.params[3], DbValue::FromTimestamp(to));
}

TEST(Filter, AQuoteOrWildcardInAWordCannotEndTheLiteralOrWidenTheMatch) {
    SPickerOptions o;
    o.EnableProjectName = TRUE;
    o.ProjectName = u"O'Neil 50%_[x]! ';DROP--";
    const SProjectFilter f = SetupFilter(o, Local(2024, 5, 6));
    EXPECT_EQ(S(f.text), u"[ProjectID] >= 0 and ( [Name] like '%O''Neil%' and [Name] like '%50[%][_][[]x]!%' and "
                         u"[Name] like '%'';DROP--%' )");
    EXPECT_FALSE(platform::db::HasStatementSeparator(f.text.View()));
    EXPECT_FALSE(platform::db::HasStatementSeparator(f.where.View()));
    EXPECT_EQ(f.where.Find(u'\''), f.where.Find(u"'!'"));  // the only literal is the escape character
    ASSERT_EQ(f.params.size(), 3u);
    EXPECT_EQ(f.params[0].s, u"%O'Neil%");
    EXPECT_EQ(f.params[1].s, u"%50!%!_![x]!!%");
    EXPECT_EQ(f.params[2].s, u"%';DROP--%");
}

TEST(Filter, ADateOutsideTheCalendarMakesTheFilterInvalid) {
    SPickerOptions o;
    o.DateType = 1;
    o.BeforeDate = COleDateTimeSpan(3000000.0);
    EXPECT_FALSE(SetupFilter(o, Local(2024, 5, 6)).valid);
    o.BeforeDate.SetStatus(COleDateTimeSpan::invalid);
    o.BeforeDate.m_span = 1;
    EXPECT_FALSE(SetupFilter(o, Local(2024, 5, 6)).valid);
    o.DateType = 2;
    o.StartDate = Local(2024, 1, 1);
    o.EndDate.SetStatus(COleDateTime::invalid);
    EXPECT_FALSE(SetupFilter(o, Local(2024, 5, 6)).valid);
    o.DateType = 0;
    EXPECT_TRUE(SetupFilter(o, Local(2024, 5, 6)).valid);
}

TEST(Sort, EachColumnTogglesAsItsTableSays) {
    struct Case {
        int column;
        const char16_t* before;
        const char16_t* after;
    };
    const Case cases[] = {
        {1, u"[OrderedDate] DESC", u"[Name]"},
        {1, u"[Name]", u"[Name] DESC"},
        {1, u"[Name] DESC", u"[Name]"},
        {1, u"[name]", u"[Name]"},  // exact, case-sensitive comparison
        {2, u"[OrdererCompanyID]", u"[OrdererCompanyID] DESC"},
        {3, u"[Name]", u"[PrefectureID]"},
        {3, u"[PrefectureID]", u"[PrefectureID] DESC"},
        {4, u"[OrderedDate] DESC", u"[OrderedDate]"},
        {4, u"[OrderedDate]", u"[OrderedDate] DESC"},
        {5, u"[CreatedDate]", u"[CreatedDate] DESC"},
        {6, u"[OrderedDate] DESC", u"[UpdatedDate] DESC"},
        {6, u"[UpdatedDate] DESC", u"[UpdatedDate]"},
        {6, u"[UpdatedDate]", u"[UpdatedDate] DESC"},
        {0, u"[Name] DESC", u"[Name] DESC"},
        {7, u"[CreatedDate]", u"[CreatedDate]"},
    };
    for (const Case& c : cases) EXPECT_EQ(S(NextSort(c.column, c.before)), c.after) << c.column << " " << S(c.before).size();
    // Column 4 clicked twice from the opening order.
    CStringW sort = u"[OrderedDate] DESC";
    sort = NextSort(4, sort);
    EXPECT_EQ(S(sort), u"[OrderedDate]");
    EXPECT_EQ(S(NextSort(4, sort)), u"[OrderedDate] DESC");
}

TEST(Window, SavedRectanglesOf2000PixelsOrEmptyOnesAreIgnored) {
    EXPECT_TRUE(IsUsableWindowRect(CRect(100, 100, 2099, 2099)));
    EXPECT_TRUE(IsUsableWindowRect(CRect(-50, -50, -49, -49)));
    EXPECT_FALSE(IsUsableWindowRect(CRect(0, 0, 2000, 500)));
    EXPECT_FALSE(IsUsableWindowRect(CRect(0, 0, 500, 2000)));
    EXPECT_FALSE(IsUsableWindowRect(CRect(0, 10, 500, 10)));
    EXPECT_FALSE(IsUsableWindowRect(CRect(0, 0, 0, 0)));
    EXPECT_FALSE(IsUsableWindowRect(CRect(500, 0, 0, 300)));
}

TEST(Window, DraggingKeepsAtLeast480By360) {
    struct Case {
        int edge;
        CRect in, out;
    };
    const Case cases[] = {
        {EdgeLeft, CRect(300, 0, 700, 400), CRect(220, 0, 700, 400)},
        {EdgeRight, CRect(300, 0, 700, 400), CRect(300, 0, 780, 400)},
        {EdgeTop, CRect(0, 100, 500, 300), CRect(0, -60, 500, 300)},
        {EdgeBottom, CRect(0, 100, 500, 300), CRect(0, 100, 500, 460)},
        {EdgeTopLeft, CRect(100, 100, 200, 200), CRect(-280, -160, 200, 200)},
        {EdgeBottomRight, CRect(100, 100, 200, 200), CRect(100, 100, 580, 460)},
        {EdgeTopRight, CRect(0, 0, 600, 400), CRect(0, 0, 600, 400)},  // large enough: unchanged
    };
    for (const Case& c : cases) {
        CRect r = c.in;
        ClampSizing(c.edge, r);
        EXPECT_TRUE(r == c.out) << c.edge << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(Window, ControlsFollowTheEdgesAndTheCentre) {
    SPickerLayout layout;
    CRect at[SPickerLayout::ControlCount] = {
        CRect(6, 30, 594, 330),    // list
        CRect(6, 6, 290, 24),      // name box: right edge 10 left of the centre
        CRect(310, 6, 594, 300),   // company box: left edge 10 right of the centre
        CRect(350, 340, 420, 362), CRect(426, 340, 496, 362), CRect(502, 340, 572, 362),
    };
    layout.Record(CSize(600, 370), at);
    CRect placed[SPickerLayout::ControlCount];
    layout.Place(CSize(600, 370), placed);
    for (int i = 0; i < SPickerLayout::ControlCount; ++i) EXPECT_TRUE(placed[i] == at[i]) << i;
    layout.Place(CSize(800, 500), placed);
    EXPECT_TRUE(placed[SPickerLayout::List] == CRect(6, 30, 794, 460));
    EXPECT_TRUE(placed[SPickerLayout::NameBox] == CRect(6, 6, 390, 24));
    EXPECT_TRUE(placed[SPickerLayout::CompanyBox] == CRect(410, 6, 794, 300));
    EXPECT_TRUE(placed[SPickerLayout::OptionButton] == CRect(550, 470, 620, 492));
    EXPECT_TRUE(placed[SPickerLayout::CancelButton] == CRect(702, 470, 772, 492));
}

// ---- the options dialog's company list ----------------------------------------------------

TEST(Companies, KanaRowsByTheReadingsFirstCharacter) {
    struct Case {
        const char16_t* reading;
        int row;  // the one row besides 全, or -1 for none, 99 for all
    };
    const Case cases[] = {
        {u"アオヤマ", 1}, {u"ヴィラ", 1},  {u"ガクエン", 2}, {u"ゾウ", 3},   {u"ヂ", 4},
        {u"ノ", 5},       {u"ポート", 6},  {u"モリ", 7},     {u"ワタリ", 8}, {u"ンジャ", 8},
        {u"ャ", 8},       {u"ョ", 8},      {u"ァ", -1},      {u"ッ", -1},    {u"ヮ", -1},
        {u"あおやま", -1}, {u"ABC", -1},   {u"ー", -1},      {u"", 99},
    };
    for (const Case& c : cases)
        for (int row = 0; row < kKanaRowCount; ++row) {
            const bool expected = row == 0 || c.row == 99 || row == c.row;
            EXPECT_EQ(IsInKanaRow(row, c.reading), expected) << S(c.reading).size() << " row " << row;
        }
    EXPECT_EQ(std::u16string(KanaRowLabel(8)), u"ヤ-ワ");
    EXPECT_EQ(std::u16string(CategoryLabel(2)), u"型枠");
}

TEST(Companies, OfferedAreLiveShownOnesOfTheCategoryAndRow) {
    std::vector<std::unique_ptr<SCompanyList>> owned;
    SPArray<SCompanyList> cache;
    auto add = [&](DWORD id, const char16_t* ruby, DWORD trading, bool hide) {
        auto c = std::make_unique<SCompanyList>();
        c->m_CompanyID = id;
        c->m_CompanyNameRuby = ruby;
        c->m_TradingFlags = trading;
        c->SetHide(hide);
        cache.Add(c.get());
        owned.push_back(std::move(c));
    };
    add(1, u"アオヤマ", SCompanyList::GeneralEstimationWork, false);
    add(2, u"カワイ", SCompanyList::MoldEstimationWork, false);
    add(3, u"アサヒ", SCompanyList::DraftingWork | SCompanyList::MoldEstimationWork, false);
    add(4, u"イシイ", SCompanyList::MoldEstimationWork, true);           // hidden
    add(0x80000005u, u"ウエダ", SCompanyList::MoldEstimationWork, false);  // removed
    auto ids = [](const std::vector<const SCompanyList*>& v) {
        std::vector<DWORD> r;
        for (auto* c : v) r.push_back(c->m_CompanyID);
        return r;
    };
    EXPECT_EQ(ids(OfferedCompanies(cache, 0, 0)), (std::vector<DWORD>{1, 2, 3}));
    EXPECT_EQ(ids(OfferedCompanies(cache, 0, 1)), (std::vector<DWORD>{1, 3}));
    EXPECT_EQ(ids(OfferedCompanies(cache, 1, 0)), (std::vector<DWORD>{1}));
    EXPECT_EQ(ids(OfferedCompanies(cache, 2, 0)), (std::vector<DWORD>{2, 3}));
    EXPECT_EQ(ids(OfferedCompanies(cache, 2, 1)), (std::vector<DWORD>{3}));
    EXPECT_EQ(ids(OfferedCompanies(cache, 3, 2)), (std::vector<DWORD>{}));
}

}  // namespace
