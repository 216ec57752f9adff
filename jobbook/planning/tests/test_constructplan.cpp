#include <gtest/gtest.h>

#include "jobbook/planning/constructplan.h"
#include "jobbook/planning/holiday.h"
#include "jobbook/planning/report.h"
#include "jobbook/planning/tests/planning_test.h"
#include "material/lists/floor.h"
#include "platform/core/clock.h"

using planningtest::Bytes;
using planningtest::Load;
using planningtest::Store;

namespace {
constexpr DWORD kFinal = 0x10000000;

COleDateTime Date(int y, int m, int d) { return COleDateTime(y, m, d, 0, 0, 0); }

// A fixed "today" for the plans made in a test.
class Today {
public:
    Today(int y, int m, int d) {
        clock_.SetLocal(y, m, d, 15, 30, 0);
        previous_ = SetClock(&clock_);
    }
    ~Today() { SetClock(previous_); }

private:
    FixedClock clock_;
    const IClock* previous_ = nullptr;
};

kivFloor* Row(DWORD id, int type, double bottom, double top, DWORD parent = 0x7fffffff) {
    auto* f = new kivFloor;
    f->m_dwID = id;
    f->m_nType = type;
    f->m_dBottom = bottom;
    f->m_dTop = top;
    f->m_dwParentID = parent;
    return f;
}

SPArray<kivFloor>& Rows(SFloor& f) { return f; }

void ExpectDate(const COleDateTime& d, int y, int m, int day) {
    EXPECT_EQ(d.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(d.GetYear(), y);
    EXPECT_EQ(d.GetMonth(), m);
    EXPECT_EQ(d.GetDay(), day) << y << "/" << m;
}
}  // namespace

// Dates from the published table of national holidays, and working days
// next to them that are none.
TEST(NationalHoliday, KnownDatesAcrossYears) {
    struct Case {
        int y, m, d;
        const char16_t* name;
    } cases[] = {
        {1949, 1, 15, u"成人の日"},   {1959, 4, 10, u"皇太子明仁親王の結婚の儀"},
        {1966, 9, 15, u"敬老の日"},   {1973, 4, 30, u"振替休日"},
        {1973, 1, 2, nullptr},        {1979, 3, 21, u"春分の日"},
        {1988, 4, 29, u"天皇誕生日"}, {1988, 5, 4, u"国民の休日"},
        {1989, 2, 24, u"昭和天皇の大喪の礼"}, {1989, 4, 29, u"みどりの日"},
        {1990, 11, 12, u"即位礼正殿の儀"}, {1992, 5, 4, u"振替休日"},
        {1993, 6, 9, u"皇太子徳仁親王の結婚の儀"}, {1996, 7, 20, u"海の日"},
        {1999, 10, 10, u"体育の日"},  {2000, 1, 10, u"成人の日"},
        {2003, 7, 21, u"海の日"},     {2003, 9, 15, u"敬老の日"},
        {2006, 1, 2, u"振替休日"},    {2007, 4, 29, u"昭和の日"},
        {2007, 4, 30, u"振替休日"},   {2008, 5, 6, u"振替休日"},
        {2009, 5, 6, u"振替休日"},    {2009, 9, 22, u"国民の休日"},
        {2012, 3, 20, u"春分の日"},   {2012, 9, 22, u"秋分の日"},
        {2015, 1, 12, u"成人の日"},   {2015, 9, 22, u"国民の休日"},
        {2016, 8, 11, u"山の日"},     {2018, 12, 24, u"振替休日"},
        {2019, 4, 30, u"国民の休日"}, {2019, 5, 1, u"天皇の即位の日"},
        {2019, 5, 2, u"国民の休日"},  {2019, 10, 22, u"即位礼正殿の儀"},
        {2019, 12, 23, nullptr},      {2020, 2, 24, u"振替休日"},
        {2020, 7, 23, u"海の日"},     {2020, 7, 24, u"スポーツの日"},
        {2020, 8, 10, u"山の日"},     {2020, 10, 12, nullptr},
        {2021, 8, 9, u"振替休日"},    {2021, 8, 11, nullptr},
        {2023, 3, 21, u"春分の日"},   {2024, 9, 22, u"秋分の日"},
        {2024, 9, 23, u"振替休日"},   {2025, 3, 20, u"春分の日"},
        {2026, 2, 23, u"天皇誕生日"}, {2026, 3, 21, nullptr},
        {2026, 5, 6, u"振替休日"},    {2026, 9, 22, u"国民の休日"},
        {2026, 10, 12, u"スポーツの日"}, {2026, 12, 23, nullptr},
        {2026, 2, 30, nullptr},       {1948, 5, 5, nullptr},
    };
    for (const Case& c : cases) {
        const char16_t* name = SNationalHoliday::GetName(c.y, c.m, c.d);
        if (!c.name)
            EXPECT_EQ(name, nullptr) << c.y << "-" << c.m << "-" << c.d;
        else
            EXPECT_EQ(CString(name ? name : u"(none)"), CString(c.name)) << c.y << "-" << c.m << "-" << c.d;
    }
}

// Every national holiday of two years as published, and no other day.
TEST(NationalHoliday, WholeYearsMatchThePublishedLists) {
    struct Year {
        int year;
        std::vector<std::pair<int, int>> days;
    } years[] = {
        {2015, {{1, 1}, {1, 12}, {2, 11}, {3, 21}, {4, 29}, {5, 3}, {5, 4}, {5, 5}, {5, 6},
                {7, 20}, {9, 21}, {9, 22}, {9, 23}, {10, 12}, {11, 3}, {11, 23}, {12, 23}}},
        {2019, {{1, 1}, {1, 14}, {2, 11}, {3, 21}, {4, 29}, {4, 30}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5},
                {5, 6}, {7, 15}, {8, 11}, {8, 12}, {9, 16}, {9, 23}, {10, 14}, {10, 22}, {11, 3}, {11, 4}, {11, 23}}},
        {2026, {{1, 1}, {1, 12}, {2, 11}, {2, 23}, {3, 20}, {4, 29}, {5, 3}, {5, 4}, {5, 5}, {5, 6},
                {7, 20}, {8, 11}, {9, 21}, {9, 22}, {9, 23}, {10, 12}, {11, 3}, {11, 23}}},
    };
    for (const Year& y : years) {
        std::vector<std::pair<int, int>> found;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d)
                if (SNationalHoliday::IsHoliday(y.year, m, d)) found.emplace_back(m, d);
        EXPECT_EQ(found, y.days) << y.year;
    }
}

TEST(NationalHoliday, EquinoxDays) {
    EXPECT_EQ(SNationalHoliday::GetVernalEquinoxDay(1976), 20);
    EXPECT_EQ(SNationalHoliday::GetVernalEquinoxDay(1978), 21);
    EXPECT_EQ(SNationalHoliday::GetVernalEquinoxDay(2024), 20);
    EXPECT_EQ(SNationalHoliday::GetAutumnalEquinoxDay(2012), 22);
    EXPECT_EQ(SNationalHoliday::GetAutumnalEquinoxDay(2025), 23);
    EXPECT_EQ(SNationalHoliday::GetVernalEquinoxDay(1899), 0);
    EXPECT_EQ(SNationalHoliday::GetAutumnalEquinoxDay(2151), 0);
}

TEST(ConstructPlanHoliday, RulesGiveTheirDates) {
    SConstructPlan plan;
    const auto& h = plan.GetHolidays();
    ASSERT_EQ(h.GetSize(), 15);
    EXPECT_EQ(h[0].name, CString(u"元日"));
    EXPECT_EQ(h[2].name, CString(u"建国記念日"));
    EXPECT_EQ(h[14].name, CString(u"天皇誕生日"));
    ExpectDate(h[1].GetDate(2015), 2015, 1, 12);  // 1 January a Thursday
    ExpectDate(h[0].GetDate(2017), 2017, 1, 2);   // a Sunday moves on
    ExpectDate(h[9].GetDate(2009), 2009, 9, 21);
    EXPECT_EQ(SConstructPlan::Holiday(u"x", 2, 5, 2).GetDate(2026).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(SConstructPlan::Holiday(u"x", 2, 30).GetDate(2026).GetStatus(), COleDateTime::invalid);
    // Rules compare by month, week and day only.
    EXPECT_EQ(SConstructPlan::Holiday(u"a", 5, 3), SConstructPlan::Holiday(u"b", 5, 3));
    EXPECT_LT(SConstructPlan::Holiday(u"a", 1, 2, 2), SConstructPlan::Holiday(u"b", 2, 11));
    EXPECT_LT(SConstructPlan::Holiday(u"a", 1, 1), SConstructPlan::Holiday(u"b", 1, 2, 2));
    EXPECT_EQ(h[1].GetRule(), 0x00010202u);
    Bytes golden;
    golden.u8(4).raw("\x8c\xb3\x93\xfa", 4).u32(0x00010001);  // "元日" in code page 932, then the rule
    SConstructPlan::Holiday first = h[0];
    EXPECT_EQ(Store([&](CArchive& ar) { first.Serialize(ar); }), golden);
}

TEST(ConstructPlanCalendar, DayClassesAndWorkingDays) {
    SConstructPlan plan;
    EXPECT_EQ(plan.GetDayOfWeek(Date(2026, 6, 6)), 7u);  // Saturday
    EXPECT_EQ(plan.GetDayOfWeek(Date(2026, 6, 7)), 1u);
    EXPECT_EQ(plan.GetDayOfWeek(Date(2023, 1, 2)), 0u);  // after a Sunday New Year
    EXPECT_EQ(plan.GetDayOfWeek(Date(2015, 9, 22)), 0u);
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(plan.GetDayOfWeek(bad), 0xFFFFFFFFu);
    EXPECT_TRUE(plan.IsHoliday(Date(2026, 6, 7)));
    EXPECT_TRUE(plan.IsWorkingDay(Date(2026, 6, 6)));
    EXPECT_TRUE(plan.IsHoliday(Date(2026, 5, 5)));
    plan.SetWorkingDay(0, true);
    EXPECT_TRUE(plan.IsWorkingDay(Date(2026, 5, 5)));
    plan.SetWorkingDay(7, false);
    EXPECT_EQ(plan.GetWorkingDays(), 253u - 128u);
    EXPECT_EQ(CString(SConstructPlan::GetWeekdayName(0, true)), CString(u"祝"));
    EXPECT_EQ(CString(SConstructPlan::GetWeekdayName(7, false)), CString(u"土曜日"));
    EXPECT_EQ(SConstructPlan::GetWeekdayName(8, true), nullptr);
    EXPECT_EQ(CString(SConstructPlan::Content::GetTypeName(1)), CString(u"地下階"));
    EXPECT_EQ(CString(SConstructPlan::Content::GetTypeName(3)), CString());
}

TEST(ConstructPlanCalendar, IncrementDate) {
    SConstructPlan plan;
    struct Case {
        COleDateTime from;
        UINT n;
        int y, m, d;
    } cases[] = {
        {Date(2026, 5, 4), 0, 2026, 5, 7},   // a holiday run moves to the first worked day
        {Date(2026, 6, 5), 0, 2026, 6, 5},   // a worked day stays
        {Date(2026, 6, 6), 1, 2026, 6, 7},   // the day after the one worked day
        {Date(2026, 6, 6), 2, 2026, 6, 9},   // Sunday skipped
        {Date(2026, 4, 28), 3, 2026, 5, 2},  // 29 April skipped
    };
    for (const Case& c : cases) {
        COleDateTime d = c.from;
        EXPECT_TRUE(plan.IncrementDate(d, c.n));
        ExpectDate(d, c.y, c.m, c.d);
    }
    COleDateTime end = Date(9999, 12, 30);
    EXPECT_FALSE(plan.IncrementDate(end, 5));
    SConstructPlan idle;
    for (UINT k = 0; k < 8; ++k) idle.SetWorkingDay(k, false);
    COleDateTime d = Date(2026, 6, 6);
    EXPECT_FALSE(idle.IncrementDate(d, 1));
    EXPECT_FALSE(idle.IsValidData());
}

TEST(ConstructPlan, DefaultsAndSetters) {
    Today today(2026, 6, 6);
    SConstructPlan plan;
    ExpectDate(plan.GetConstructDate(), 2026, 6, 6);
    EXPECT_EQ(plan.GetConstructDate().GetHour(), 0);
    EXPECT_EQ(plan.GetWorkingDays(), 252u);
    EXPECT_EQ(plan.GetWorkDays(2, 3), 2u);
    EXPECT_EQ(plan.GetInterval(0, 4), 10u);
    EXPECT_EQ(plan.GetCureTerm(1), 28u);
    EXPECT_EQ(plan.GetSize(), 0);
    EXPECT_TRUE(plan.IsValidData());
    EXPECT_FALSE(plan.SetWorkDays(0, 0, 101));
    EXPECT_TRUE(plan.SetWorkDays(0, 0, 100));
    EXPECT_FALSE(plan.SetInterval(3, 0, 1));
    EXPECT_FALSE(plan.SetCureTermDays(5, 1));
    EXPECT_FALSE(plan.SetType(7, 1));
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    EXPECT_FALSE(plan.SetConstructDate(bad));
    EXPECT_TRUE(plan.SetConstructDate(COleDateTime(2026, 7, 1, 13, 5, 0)));
    ExpectDate(plan.GetConstructDate(), 2026, 7, 1);
    EXPECT_EQ(plan.GetConstructDate().GetHour(), 0);
    // The final carry-out of an empty plan waits for the longest curing.
    EXPECT_EQ(plan.GetExportDays(kFinal), 28u);
    EXPECT_EQ(plan.GetImportDays(kFinal), 0xFFFFFFFFu);
}

TEST(ConstructPlan, TermSetters) {
    SConstructPlan::Term t;
    EXPECT_TRUE(t.SetTerm(2026, 6, 6, 3));
    ExpectDate(t.finish, 2026, 6, 9);
    EXPECT_FALSE(t.SetTerm(2026, 2, 29, 1));
    EXPECT_FALSE(t.SetTerm(2026, 6, 6, 3615898));
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    EXPECT_FALSE(t.SetTerm(bad, Date(2026, 1, 1)));
    ExpectDate(t.begin, 2026, 6, 6);
}

namespace {
// Floors from the top down: 2F, 1F, B1, an SL floor of B1 and the foundation.
struct Building {
    SFloor floors;
    Building() {
        Rows(floors).Add(Row(1, kivFloor::kOrdinary, 3000, 6000));
        Rows(floors).Add(Row(2, kivFloor::kOrdinary, -100, 3000));
        Rows(floors).Add(Row(3, kivFloor::kOrdinary, -3000, -100));
        Rows(floors).Add(Row(4, kivFloor::kSL, -3000, -2000, 3));
        Rows(floors).Add(Row(5, kivFloor::kFoundation, -4000, -3000, 3));
    }
};
}  // namespace

TEST(ConstructPlan, SetupTypesAndDates) {
    Today today(2026, 6, 6);  // a Saturday
    Building b;
    SModuleReport report;
    report.SetFloorList(&b.floors);
    SConstructPlan& plan = report.GetConstructPlan();
    ASSERT_TRUE(plan.Setup());
    ASSERT_EQ(plan.GetSize(), 5);
    EXPECT_EQ(plan.GetType(1), 2);
    EXPECT_EQ(plan.GetType(2), 2);
    EXPECT_EQ(plan.GetType(3), 1);
    EXPECT_EQ(plan.GetType(4), 1);  // its storey's type
    EXPECT_EQ(plan.GetType(5), 0);
    EXPECT_EQ(plan.GetType(9), 0x7fffffff);
    // The foundation, at the bottom, starts on the Saturday; phase 1 after
    // two worked days (Monday and Tuesday) on the Wednesday.
    ExpectDate(plan.GetBeginDate(5, 0), 2026, 6, 6);
    ExpectDate(plan.GetFinishDate(5, 0), 2026, 6, 7);
    ExpectDate(plan.GetBeginDate(5, 1), 2026, 6, 10);
    EXPECT_EQ(plan.GetDateSpan(5, 0).GetTotalDays(), 1.0);
    EXPECT_EQ(plan.GetBeginDate(9, 0).m_dt, 0.0);
    EXPECT_EQ(plan.GetImportDays(5), 0u);
    EXPECT_EQ(plan.GetExportDays(5), 1u);
    EXPECT_EQ(plan.GetBeginDays(DWORD(5), 2), 4u);
    EXPECT_EQ(plan.GetBeginDays(DWORD(5), 7), 0u);
    EXPECT_EQ(plan.GetBeginDays(DWORD(9), 2), 0u);
    // Each floor starts where the floor under it left off.
    COleDateTime next = plan.GetFinishDate(5, 4);
    ASSERT_TRUE(plan.IncrementDate(next, plan.GetInterval(0, 4)));
    EXPECT_EQ(plan.GetBeginDate(4, 0), next);
    EXPECT_GT(plan.GetBeginDays(DWORD(1), 0), plan.GetBeginDays(DWORD(2), 0));
    // An edited schedule survives a set-up of unchanged floors.
    ASSERT_TRUE(plan.SetType(1, 1));
    ASSERT_TRUE(plan.Setup());
    EXPECT_EQ(plan.GetType(1), 1);
    // A new floor rebuilds the list, keeping the types of known floors.
    Rows(b.floors).InsertAt(0, Row(6, kivFloor::kOrdinary, 6000, 9000));
    ASSERT_TRUE(plan.Setup());
    EXPECT_EQ(plan.GetSize(), 6);
    EXPECT_EQ(plan.GetType(1), 1);
    EXPECT_EQ(plan.GetType(6), 2);
}

TEST(ConstructPlan, FloorTypeFromLevels) {
    struct Case {
        double bottom, height;
        int type;
    } cases[] = {{-900, 900, 1}, {-100, 600, 2}, {-200, 600, 1}, {0, 3000, 2}};
    for (const Case& c : cases) {
        SFloor floors;
        Rows(floors).Add(Row(1, kivFloor::kOrdinary, c.bottom, c.bottom + c.height));
        SConstructPlan plan;
        ASSERT_TRUE(plan.Setup(floors));
        EXPECT_EQ(plan.GetType(1), c.type) << c.bottom << "/" << c.height;
    }
}

TEST(ConstructPlan, DateSettersKeepOrder) {
    Today today(2026, 6, 6);
    SFloor floors;
    Rows(floors).Add(Row(1, kivFloor::kOrdinary, 0, 3000));
    SConstructPlan plan;
    ASSERT_TRUE(plan.Setup(floors));
    const COleDateTime finish = plan.GetFinishDate(1, 0);
    EXPECT_FALSE(plan.SetBeginDate(1, 0, finish));
    EXPECT_FALSE(plan.SetBeginDate(1, 5, Date(2026, 6, 1)));
    EXPECT_FALSE(plan.SetBeginDate(2, 0, Date(2026, 6, 1)));
    EXPECT_TRUE(plan.SetBeginDate(1, 0, finish - COleDateTimeSpan(0, 0, 0, 1)));
    EXPECT_FALSE(plan.SetFinishDate(1, 0, plan.GetBeginDate(1, 0)));
    EXPECT_TRUE(plan.SetFinishDate(1, 0, Date(2026, 6, 20)));
}

TEST(ConstructPlan, Transports) {
    Today today(2026, 6, 6);
    Building b;
    SConstructPlan plan;
    ASSERT_TRUE(plan.Setup(b.floors));
    SArray<DWORD> ids;
    ASSERT_EQ(plan.GetTransportIDs(ids), 6);
    EXPECT_EQ(ids[0], kFinal);
    EXPECT_EQ(ids[1], 1u);
    EXPECT_EQ(ids[5], 5u);
    // Delivery: the latest delivery not after the day.
    EXPECT_EQ(plan.GetImportID(0), 5u);
    EXPECT_EQ(plan.GetImportID(plan.GetImportDays(4)), 4u);
    EXPECT_EQ(plan.GetImportID(plan.GetImportDays(4) - 1), 5u);
    EXPECT_EQ(plan.GetImportID(100000), 1u);
    // Carry-out: the earliest carry-out not before the day; at the end the final one.
    EXPECT_EQ(plan.GetExportID(0), 5u);
    EXPECT_EQ(plan.GetExportID(plan.GetExportDays(1)), 1u);
    EXPECT_EQ(plan.GetExportID(plan.GetExportDays(1) + 1), kFinal);
    EXPECT_EQ(plan.GetExportID(plan.GetExportDays(kFinal) + 1), 0x7fffffffu);
    EXPECT_EQ(plan.GetExportDays(kFinal), plan.GetFinishDays(DWORD(1), 4) - plan.GetCureTerm(4) + 28);
    SArray<DWORD> in;
    EXPECT_FALSE(plan.GetImportIDs(in, 9));
    ASSERT_TRUE(plan.GetImportIDs(in, 5));
    EXPECT_EQ(in.GetSize(), 1);
    EXPECT_EQ(in[0], 5u);
    SArray<DWORD> out;
    ASSERT_TRUE(plan.GetExportIDs(out, 1));
    EXPECT_EQ(out.GetSize(), 1);
    EXPECT_EQ(out[0], kFinal);
}

namespace {
void PutDate(Bytes& b, const COleDateTime& d) { b.i32(0).f64(d.m_dt); }
}  // namespace

TEST(ConstructPlanStorage, CurrentLayoutGoldenAndRoundTrip) {
    Today today(2026, 6, 6);
    SFloor floors;
    Rows(floors).Add(Row(7, kivFloor::kOrdinary, 0, 3000));
    SConstructPlan plan;
    ASSERT_TRUE(plan.Setup(floors));
    Bytes golden;
    PutDate(golden, Date(2026, 6, 6));
    golden.u32(252);
    for (UINT v : {1, 2, 1, 0, 1, 1, 3, 1, 0, 1, 1, 3, 1, 2, 1}) golden.u32(v);
    for (UINT v : {2, 0, 1, 0, 10, 1, 0, 4, 0, 10, 1, 0, 4, 0, 0}) golden.u32(v);
    for (UINT v : {14, 28, 28, 1, 1}) golden.u32(v);
    golden.u16(1).u32(7).i32(2);
    for (int p = 0; p < 5; ++p) {
        PutDate(golden, plan.GetBeginDate(7, p));
        PutDate(golden, plan.GetFinishDate(7, p));
    }
    EXPECT_EQ(Store([&](CArchive& ar) { plan.Serialize(ar, 11); }), golden);
    SConstructPlan back;
    EXPECT_TRUE(Load(golden, [&](CArchive& ar) { back.Serialize(ar, 11); }));
    EXPECT_EQ(back, plan);
    // A damaged record: the count runs past the bytes that are left.
    Bytes damaged(golden);
    damaged.resize(damaged.size() - 30);
    SConstructPlan broken;
    EXPECT_THROW(Load(damaged, [&](CArchive& ar) { broken.Serialize(ar, 11); }), CArchiveException);
}

TEST(ConstructPlanStorage, OlderLayouts) {
    Today today(2026, 6, 6);
    SFloor floors;
    Rows(floors).Add(Row(7, kivFloor::kOrdinary, 0, 3000));
    SConstructPlan plan;
    ASSERT_TRUE(plan.Setup(floors));
    ASSERT_TRUE(plan.SetWorkDays(2, 0, 4));
    ASSERT_TRUE(plan.SetConstructDate(Date(2026, 8, 3)));
    ASSERT_TRUE(plan.SetupWizard());
    Bytes contents;
    contents.i32(1).u32(7).i32(2);
    for (int p = 0; p < 5; ++p) {
        PutDate(contents, plan.GetBeginDate(7, p));
        PutDate(contents, plan.GetFinishDate(7, p));
    }
    Bytes v12;
    v12.i32(12);
    PutDate(v12, Date(2026, 8, 3));
    v12.u32(252);
    for (UINT v : {1, 2, 1, 0, 1, 1, 3, 1, 0, 1, 4, 3, 1, 2, 1}) v12.u32(v);
    for (UINT v : {2, 0, 1, 0, 10, 1, 0, 4, 0, 10, 1, 0, 4, 0, 0}) v12.u32(v);
    for (UINT v : {14, 28, 28, 1, 1}) v12.u32(v);
    v12.insert(v12.end(), contents.begin(), contents.end());
    EXPECT_EQ(Store([&](CArchive& ar) { plan.SerializeOld(ar); }), v12);
    {
        SConstructPlan back;
        EXPECT_TRUE(Load(v12, [&](CArchive& ar) { back.SerializeOld(ar); }));
        EXPECT_EQ(back, plan);
    }
    // Version 11: no work-day or interval tables.
    Bytes v11;
    v11.i32(11);
    PutDate(v11, Date(2026, 8, 3));
    v11.u32(254);
    for (UINT v : {14, 28, 28, 1, 7}) v11.u32(v);
    v11.insert(v11.end(), contents.begin(), contents.end());
    {
        SConstructPlan back;
        EXPECT_TRUE(Load(v11, [&](CArchive& ar) { back.SerializeOld(ar); }));
        EXPECT_EQ(back.GetWorkingDays(), 254u);
        EXPECT_EQ(back.GetCureTerm(4), 7u);
        EXPECT_EQ(back.GetWorkDays(2, 0), 1u);
        ExpectDate(back.GetConstructDate(), 2026, 8, 3);
        EXPECT_EQ(back.GetType(7), 2);
    }
    // Version 10: the contents only.
    Bytes v10;
    v10.i32(10);
    v10.insert(v10.end(), contents.begin(), contents.end());
    {
        SConstructPlan back;
        EXPECT_TRUE(Load(v10, [&](CArchive& ar) { back.SerializeOld(ar); }));
        ExpectDate(back.GetConstructDate(), 2026, 6, 6);
        EXPECT_EQ(back.GetCureTerm(4), 1u);
        EXPECT_EQ(back.GetSize(), 1);
        EXPECT_EQ(back.GetBeginDate(7, 0), plan.GetBeginDate(7, 0));
    }
    Bytes negative;
    negative.i32(10).i32(-1);
    SConstructPlan broken;
    EXPECT_THROW(Load(negative, [&](CArchive& ar) { broken.SerializeOld(ar); }), CArchiveException);
}

TEST(ConstructPlan, CopyAndCompare) {
    Today today(2026, 6, 6);
    SModuleReport report;
    Building b;
    SConstructPlan plan(&report);
    ASSERT_TRUE(plan.Setup(b.floors));
    SConstructPlan copy(plan);
    EXPECT_EQ(copy.GetOwner(), &report);
    EXPECT_EQ(copy, plan);
    SConstructPlan other;
    other = plan;
    EXPECT_EQ(other.GetOwner(), nullptr);
    EXPECT_EQ(other, plan);
    ASSERT_TRUE(other.SetFinishDate(5, 0, Date(2026, 6, 8)));
    EXPECT_NE(other, plan);
}

// Day counts beyond the setters' limit come only from a damaged record; the
// schedule takes them as 100 days rather than walking to the calendar's end.
TEST(ConstructPlanStorage, DamagedDayCountsAreBounded) {
    Today today(2026, 6, 1);
    SFloor floors;
    Rows(floors).Add(Row(7, kivFloor::kOrdinary, 0, 3000));
    SConstructPlan plan;
    ASSERT_TRUE(plan.Setup(floors));
    Bytes stored;
    stored.i32(12);
    PutDate(stored, Date(2026, 6, 1));
    stored.u32(252);
    for (int i = 0; i < 15; ++i) stored.u32(i == 10 ? 0xFFFFFFFFu : 1u);
    for (int i = 0; i < 15; ++i) stored.u32(0);
    for (int i = 0; i < 5; ++i) stored.u32(1);
    stored.i32(1).u32(7).i32(2);
    for (int i = 0; i < 10; ++i) PutDate(stored, Date(2026, 6, 1));
    SConstructPlan back;
    ASSERT_TRUE(Load(stored, [&](CArchive& ar) { back.SerializeOld(ar); }));
    EXPECT_EQ(back.GetWorkDays(2, 0), 0xFFFFFFFFu);
    ASSERT_TRUE(back.SetupWizard());
    COleDateTime expected = Date(2026, 6, 1);
    ASSERT_TRUE(back.IncrementDate(expected, 100));
    EXPECT_EQ(back.GetFinishDate(7, 0), expected);
}
