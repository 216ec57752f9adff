// The national holidays of Japan as the holiday law has fixed them since
// July 1948: the dated and the Monday holidays with the years each rule held,
// the spring and autumn equinox days by the usual approximation of the
// equinox (1900 to 2150), the one-off holidays of the imperial ceremonies
// and the moved days of 2020 and 2021, the substitute holiday after a
// holiday on a Sunday (from April 1973; the next day up to 2006, the next day
// that is no holiday from 2007) and the citizens' holiday between two
// holidays (from December 1985).
#pragma once

class SNationalHoliday {
public:
    // The holiday's name, or null when the date is no holiday (or does not
    // exist). Substitute days answer "振替休日", days between two holidays
    // "国民の休日".
    static const char16_t* GetName(int year, int month, int day);
    static bool IsHoliday(int year, int month, int day) { return GetName(year, month, day) != nullptr; }

    // The day of March (September) of the spring (autumn) equinox holiday;
    // 0 outside 1900 to 2150.
    static int GetVernalEquinoxDay(int year);
    static int GetAutumnalEquinoxDay(int year);

    // The holiday proper of that date (no substitute or citizens' holiday).
    static const char16_t* GetFestivalName(int year, int month, int day);
};
