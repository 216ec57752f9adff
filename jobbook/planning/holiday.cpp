#include "jobbook/planning/holiday.h"

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153u * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2u) / 5u + static_cast<unsigned>(d) - 1u;
    const unsigned doe = yoe * 365u + yoe / 4u - yoe / 100u + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460u + doe / 36524u - doe / 146096u) / 365u;
    const unsigned doy = doe - (365u * yoe + yoe / 4u - yoe / 100u);
    const unsigned mp = (5u * doy + 2u) / 153u;
    d = static_cast<int>(doy - (153u * mp + 2u) / 5u + 1u);
    m = static_cast<int>(mp < 10u ? mp + 3u : mp - 9u);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// 0 Sunday to 6 Saturday.
int Weekday(long long days) {
    const long long w = (days + 4) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

bool Exists(int y, int m, int d) {
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    int yy = 0, mm = 0, dd = 0;
    CivilFromDays(DaysFromCivil(y, m, d), yy, mm, dd);
    return yy == y && mm == m && dd == d;
}

// The day of the month of the n-th Monday.
int NthMonday(int y, int m, int n) {
    const int first = Weekday(DaysFromCivil(y, m, 1));
    return 1 + (8 - first) % 7 + (n - 1) * 7;
}

// Dates as year * 10000 + month * 100 + day.
constexpr long kLawStart = 19480720;        // the holiday law
constexpr long kSubstituteStart = 19730412;  // holidays on a Sunday move on
constexpr long kCitizensStart = 19851227;    // a day between two holidays rests
constexpr int kNewRules = 2007;              // both rules as revised in 2005

const char16_t* Festival(int y, int m, int d) {
    const long ymd = static_cast<long>(y) * 10000 + m * 100 + d;
    if (ymd < kLawStart) return nullptr;
    switch (m) {
    case 1:
        if (d == 1) return u"元日";
        if (y < 2000 ? d == 15 : d == NthMonday(y, 1, 2)) return u"成人の日";
        break;
    case 2:
        if (d == 11 && y >= 1967) return u"建国記念の日";
        if (d == 23 && y >= 2020) return u"天皇誕生日";
        if (y == 1989 && d == 24) return u"昭和天皇の大喪の礼";
        break;
    case 3:
        if (d == SNationalHoliday::GetVernalEquinoxDay(y)) return u"春分の日";
        break;
    case 4:
        if (d == 29) return y <= 1988 ? u"天皇誕生日" : (y <= 2006 ? u"みどりの日" : u"昭和の日");
        if (y == 1959 && d == 10) return u"皇太子明仁親王の結婚の儀";
        break;
    case 5:
        if (d == 3) return u"憲法記念日";
        if (d == 4 && y >= 2007) return u"みどりの日";
        if (d == 5) return u"こどもの日";
        if (y == 2019 && d == 1) return u"天皇の即位の日";
        break;
    case 6:
        if (y == 1993 && d == 9) return u"皇太子徳仁親王の結婚の儀";
        break;
    case 7:
        if (y == 2020) {
            if (d == 23) return u"海の日";
            if (d == 24) return u"スポーツの日";
        } else if (y == 2021) {
            if (d == 22) return u"海の日";
            if (d == 23) return u"スポーツの日";
        } else if (y >= 1996 && (y <= 2002 ? d == 20 : d == NthMonday(y, 7, 3))) {
            return u"海の日";
        }
        break;
    case 8:
        if (y == 2020 ? d == 10 : y == 2021 ? d == 8 : (y >= 2016 && d == 11)) return u"山の日";
        break;
    case 9:
        if (y >= 1966 && (y <= 2002 ? d == 15 : d == NthMonday(y, 9, 3))) return u"敬老の日";
        if (d == SNationalHoliday::GetAutumnalEquinoxDay(y)) return u"秋分の日";
        break;
    case 10:
        if (y >= 1966 && y <= 1999 && d == 10) return u"体育の日";
        if (y >= 2000 && y <= 2019 && d == NthMonday(y, 10, 2)) return u"体育の日";
        if (y >= 2022 && d == NthMonday(y, 10, 2)) return u"スポーツの日";
        if (y == 2019 && d == 22) return u"即位礼正殿の儀";
        break;
    case 11:
        if (d == 3) return u"文化の日";
        if (d == 23) return u"勤労感謝の日";
        if (y == 1990 && d == 12) return u"即位礼正殿の儀";
        break;
    case 12:
        if (d == 23 && y >= 1989 && y <= 2018) return u"天皇誕生日";
        break;
    default:
        break;
    }
    return nullptr;
}

const char16_t* FestivalOf(long long days) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    return Festival(y, m, d);
}

long YmdOf(long long days) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    return static_cast<long>(y) * 10000 + m * 100 + d;
}

bool IsSubstitute(long long days, int year) {
    if (year < kNewRules) {
        const long long prev = days - 1;
        return YmdOf(prev) >= kSubstituteStart && Weekday(prev) == 0 && FestivalOf(prev);
    }
    // The first day after a run of holidays that holds a Sunday.
    for (long long prev = days - 1; FestivalOf(prev); --prev)
        if (Weekday(prev) == 0) return YmdOf(prev) >= kSubstituteStart;
    return false;
}

}  // namespace

int SNationalHoliday::GetVernalEquinoxDay(int year) {
    const double k = 0.242194 * (year - 1980);
    if (year >= 1900 && year <= 1979) return static_cast<int>(20.8357 + k - (year - 1983) / 4);
    if (year >= 1980 && year <= 2099) return static_cast<int>(20.8431 + k - (year - 1980) / 4);
    if (year >= 2100 && year <= 2150) return static_cast<int>(21.8510 + k - (year - 1980) / 4);
    return 0;
}

int SNationalHoliday::GetAutumnalEquinoxDay(int year) {
    const double k = 0.242194 * (year - 1980);
    if (year >= 1900 && year <= 1979) return static_cast<int>(23.2588 + k - (year - 1983) / 4);
    if (year >= 1980 && year <= 2099) return static_cast<int>(23.2488 + k - (year - 1980) / 4);
    if (year >= 2100 && year <= 2150) return static_cast<int>(24.2488 + k - (year - 1980) / 4);
    return 0;
}

const char16_t* SNationalHoliday::GetFestivalName(int year, int month, int day) {
    if (!Exists(year, month, day)) return nullptr;
    return Festival(year, month, day);
}

const char16_t* SNationalHoliday::GetName(int year, int month, int day) {
    if (!Exists(year, month, day)) return nullptr;
    if (const char16_t* name = Festival(year, month, day)) return name;
    const long long days = DaysFromCivil(year, month, day);
    if (IsSubstitute(days, year)) return u"振替休日";
    const long ymd = static_cast<long>(year) * 10000 + month * 100 + day;
    if (ymd >= kCitizensStart && FestivalOf(days - 1) && FestivalOf(days + 1)) {
        // Up to 2006 a Sunday stayed a Sunday (a substitute day was caught above).
        if (year >= kNewRules || Weekday(days) != 0) return u"国民の休日";
    }
    return nullptr;
}
