// The construction schedule of a formwork plan: per floor a floor type and
// five consecutive phases with begin and finish dates, computed from a start
// date, working days and intervals per floor type and phase, and a working
// day calendar (Sundays and the national holidays of Japan not worked by
// default). It answers when the forms of a floor are needed and released, and
// names the transports: a delivery and a carry-out per floor and the final
// carry-out after the whole building.
#pragma once

#include "morv/containers.h"
#include "object/solids.h"
#include "platform/core/afx.h"

class SModuleReport;
class SModuleData;
class SModuleOption;
class SBuildingData;
class SFloor;

class SConstructPlan : public CObject {
    DECLARE_SERIAL(SConstructPlan)
public:
    static constexpr int kPhases = 5;
    static constexpr int kTypes = 3;
    static constexpr int kPlaces = 5;
    static constexpr DWORD kFinalTransport = 0x10000000;
    static constexpr DWORD kNone = 0x7fffffff;

    class Term {
    public:
        Term() = default;
        Term(const COleDateTime& begin, const COleDateTime& finish) : begin(begin), finish(finish) {}
        Term(const COleDateTime& begin, const COleDateTimeSpan& span) : begin(begin), finish(begin + span) {}
        Term(int year, int month, int day, int days) { SetTerm(year, month, day, days); }
        bool operator==(const Term& o) const;
        bool operator!=(const Term& o) const { return !(*this == o); }
        bool SetTerm(const COleDateTime& begin, const COleDateTime& finish);
        bool SetTerm(const COleDateTime& begin, const COleDateTimeSpan& span);
        // The date at midnight and that many days on.
        bool SetTerm(int year, int month, int day, int days);
        void Serialize(CArchive& ar);
        void SerializeOld(CArchive& ar) { Serialize(ar); }

        COleDateTime begin;
        COleDateTime finish;  // the day after the last working day
    };

    class Content {
    public:
        Content() = default;
        Content(DWORD floorID, int type) : floorID(floorID), type(type) {}
        bool operator==(const Content& o) const;
        bool operator!=(const Content& o) const { return !(*this == o); }
        static const char16_t* GetTypeName(int type);  // "" outside 0-2
        void Serialize(CArchive& ar, int version = 0);
        void SerializeOld(CArchive& ar) { Serialize(ar); }

        DWORD floorID = 0;
        int type = 0;
        Term terms[kPhases];
    };

    class Holiday {
    public:
        Holiday() = default;
        Holiday(const CString& name, int month, int day) : name(name), day(BYTE(day)), month(BYTE(month)) {}
        Holiday(const CString& name, int month, int week, int weekday)
            : name(name), day(BYTE(weekday)), week(BYTE(week)), month(BYTE(month)) {}
        // The date of the rule in a year; a fixed date on a Sunday moves to
        // the Monday after. Invalid when the date does not exist.
        COleDateTime GetDate(int year) const;
        // By month, then week, then day; the name takes no part.
        bool operator<(const Holiday& o) const { return Key() < o.Key(); }
        bool operator<=(const Holiday& o) const { return Key() <= o.Key(); }
        bool operator>(const Holiday& o) const { return Key() > o.Key(); }
        bool operator>=(const Holiday& o) const { return Key() >= o.Key(); }
        bool operator==(const Holiday& o) const { return Key() == o.Key(); }
        bool operator!=(const Holiday& o) const { return Key() != o.Key(); }
        // The four rule bytes as one value: day, week, month, 0.
        DWORD GetRule() const { return DWORD(day) | DWORD(week) << 8 | DWORD(month) << 16 | DWORD(zero) << 24; }
        void Serialize(CArchive& ar);
        void SerializeOld(CArchive& ar) { Serialize(ar); }

        CString name;
        BYTE day = 1;  // or the weekday, 1 Sunday to 7 Saturday
        BYTE week = 0;
        BYTE month = 1;
        BYTE zero = 0;

    private:
        DWORD Key() const { return DWORD(month) << 16 | DWORD(week) << 8 | DWORD(day); }
    };

    SConstructPlan();
    explicit SConstructPlan(SModuleReport* owner);
    SConstructPlan(const SConstructPlan& o);
    SConstructPlan& operator=(const SConstructPlan& o);
    bool operator==(const SConstructPlan& o) const;
    bool operator!=(const SConstructPlan& o) const { return !(*this == o); }

    SModuleReport* GetOwner() const { return m_pOwner; }
    void SetOwner(SModuleReport* owner) { m_pOwner = owner; }

    // ---- the schedule ----
    COleDateTime GetConstructDate() const { return m_construct; }
    int GetSize() const { return static_cast<int>(m_contents.GetSize()); }
    int GetFloorIDs(SArray<DWORD>& ids) const;
    int Find(DWORD floorID) const;
    bool IsEmpty(DWORD floorID) const { return Find(floorID) == static_cast<int>(kNone); }
    int GetType(DWORD floorID) const;
    const Content& GetContent(int index) const { return m_contents[index]; }
    COleDateTime GetBeginDate(DWORD floorID, int phase) const;
    COleDateTime GetFinishDate(DWORD floorID, int phase) const;
    COleDateTimeSpan GetDateSpan(DWORD floorID, int phase) const;
    // Whole days from the construction date to the phase that starts the
    // need of the place (0 outside places 0-4).
    UINT GetBeginDays(int index, int place) const;
    UINT GetBeginDays(DWORD floorID, int place) const;
    // Whole days to the finish of phase 4 plus the place's curing days.
    UINT GetFinishDays(int index, int place) const;
    UINT GetFinishDays(DWORD floorID, int place) const;
    UINT GetWorkDays(int type, int phase) const { return ValidTable(type, phase) ? m_work[type][phase] : 0; }
    UINT GetInterval(int type, int phase) const { return ValidTable(type, phase) ? m_interval[type][phase] : 0; }
    UINT GetCureTerm(int place) const { return place >= 0 && place < kPlaces ? m_cure[place] : 0; }
    // The first phase of a place's need: 2 for places 0 and 1, 1 for 2 and 4, 3 for 3.
    static int GetBeginPhase(int place);

    // ---- transports ----
    int GetTransportIDs(SArray<DWORD>& ids) const;
    UINT GetImportDays(DWORD transportID) const;
    UINT GetExportDays(DWORD transportID) const;
    DWORD GetImportID(UINT day) const;
    DWORD GetExportID(UINT day) const;
    bool GetImportIDs(SArray<DWORD>& ids, DWORD floorID) const;
    bool GetExportIDs(SArray<DWORD>& ids, DWORD floorID) const;

    // ---- calendar ----
    // 0 for a national holiday, else 1 (Sunday) to 7 (Saturday);
    // 0xFFFFFFFF for an invalid date.
    UINT GetDayOfWeek(const COleDateTime& date) const;
    bool IsHoliday(const COleDateTime& date) const { return !IsWorkingDay(date); }
    bool IsWorkingDay(const COleDateTime& date) const;
    bool IsWorkingDay(UINT dayClass) const { return dayClass < 32 && (m_workingDays >> dayClass & 1u) != 0; }
    void SetWorkingDay(UINT dayClass, bool work);
    UINT GetWorkingDays() const { return m_workingDays; }
    // Moves the date to the first worked day on or after it, then past n
    // worked days; false when the date runs out of range.
    bool IncrementDate(COleDateTime& date, UINT n) const;
    static const char16_t* GetWeekdayName(UINT dayClass, bool shortForm);
    bool IsValidData() const { return m_workingDays != 0 && m_construct.GetStatus() == COleDateTime::valid; }
    // The plan's list of holiday rules (copied and compared with the plan,
    // never stored). The calendar itself follows the holiday law
    // (SNationalHoliday), which these fixed rules no longer match.
    const SArray<Holiday>& GetHolidays() const { return m_holidays; }

    // Whole days between two dates, rounded to the nearest half second
    // toward zero.
    static long long WholeDays(const COleDateTimeSpan& span);

    // ---- editing (nothing is recomputed) ----
    bool SetConstructDate(const COleDateTime& date);
    bool SetWorkDays(int type, int phase, UINT days);
    bool SetInterval(int type, int phase, UINT days);
    bool SetCureTermDays(int place, UINT days);
    bool SetType(DWORD floorID, int type);
    bool SetBeginDate(DWORD floorID, int phase, const COleDateTime& date);
    bool SetFinishDate(DWORD floorID, int phase, const COleDateTime& date);

    // ---- set-up ----
    // Defaults for everything but the contents, then the dates.
    void Initialize();
    // Contents from the building's floors (kept when they have not changed).
    bool Setup();
    // The same from a floor list given directly.
    bool Setup(const SFloor& floors);
    // Dates of every floor from the bottom floor up.
    bool SetupWizard();

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

protected:
    SModuleData* GetModuleData() const;
    SModuleOption* GetModuleOption() const;
    SBuildingData* GetBuildingData() const;

private:
    static bool ValidTable(int type, int phase) { return type >= 0 && type < kTypes && phase >= 0 && phase < kPhases; }
    UINT DaysTo(const COleDateTime& date) const;
    void InitializeHolidays();

    SModuleReport* m_pOwner = nullptr;
    COleDateTime m_construct;
    UINT m_workingDays = 252;
    UINT m_work[kTypes][kPhases] = {};
    UINT m_interval[kTypes][kPhases] = {};
    UINT m_cure[kPlaces] = {};
    SArray<Content> m_contents;
    SArray<Holiday> m_holidays;
};
