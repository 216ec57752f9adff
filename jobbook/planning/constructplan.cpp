#include "jobbook/planning/constructplan.h"

#include <algorithm>
#include <cmath>

#include "jobbook/estimation/archivetext.h"
#include "jobbook/planning/holiday.h"
#include "jobbook/planning/report.h"
#include "material/lists/floor.h"
#include "morv/numbers.h"

IMPLEMENT_SERIAL(SConstructPlan, CObject, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr double kHalfSecond = 5.787037037037037e-6;  // of a day
constexpr UINT kMaxDays = 100;

const UINT kDefaultWork[3][5] = {{1, 2, 1, 0, 1}, {1, 3, 1, 0, 1}, {1, 3, 1, 2, 1}};
const UINT kDefaultInterval[3][5] = {{2, 0, 1, 0, 10}, {1, 0, 4, 0, 10}, {1, 0, 4, 0, 0}};
const UINT kDefaultCure[5] = {14, 28, 28, 1, 1};

bool SameDate(const COleDateTime& a, const COleDateTime& b) { return CompareDateTime(&a, &b) == 0; }

COleDateTime Midnight(const COleDateTime& d) {
    COleDateTime r;
    r.SetDate(d.GetYear(), d.GetMonth(), d.GetDay());
    return r;
}

COleDateTime NextDay(const COleDateTime& d) { return d + COleDateTimeSpan(1.0); }

void ReadTable(CArchive& ar, UINT (&table)[3][5]) {
    for (auto& row : table)
        for (UINT& v : row) ar >> v;
}
void WriteTable(CArchive& ar, const UINT (&table)[3][5]) {
    for (const auto& row : table)
        for (UINT v : row) ar << v;
}

// Bytes of one stored content: floor ID, type and ten dates of 12 bytes.
constexpr ULONGLONG kContentBytes = 4 + 4 + 10 * 12;
}  // namespace

// ---- Term ----

bool SConstructPlan::Term::operator==(const Term& o) const {
    return SameDate(begin, o.begin) && SameDate(finish, o.finish);
}

bool SConstructPlan::Term::SetTerm(const COleDateTime& b, const COleDateTime& f) {
    if (b.GetStatus() != COleDateTime::valid || f.GetStatus() != COleDateTime::valid) return false;
    begin = b;
    finish = f;
    return true;
}

bool SConstructPlan::Term::SetTerm(const COleDateTime& b, const COleDateTimeSpan& span) {
    if (b.GetStatus() != COleDateTime::valid || span.GetStatus() != COleDateTimeSpan::valid) return false;
    const COleDateTime f = b + span;
    if (f.GetStatus() != COleDateTime::valid) return false;
    begin = b;
    finish = f;
    return true;
}

bool SConstructPlan::Term::SetTerm(int year, int month, int day, int days) {
    if (days > 3615897 || days < -3615897) return false;
    COleDateTime b;
    if (b.SetDate(year, month, day) != 0 || b.GetStatus() != COleDateTime::valid) return false;
    return SetTerm(b, COleDateTimeSpan(static_cast<double>(days)));
}

void SConstructPlan::Term::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << begin << finish;
    else
        ar >> begin >> finish;
}

// ---- Content ----

bool SConstructPlan::Content::operator==(const Content& o) const {
    if (floorID != o.floorID || type != o.type) return false;
    for (int p = 0; p < kPhases; ++p)
        if (terms[p] != o.terms[p]) return false;
    return true;
}

const char16_t* SConstructPlan::Content::GetTypeName(int type) {
    switch (type) {
    case 0: return u"基礎階";
    case 1: return u"地下階";
    case 2: return u"地上階";
    default: return u"";
    }
}

void SConstructPlan::Content::Serialize(CArchive& ar, int) {
    if (ar.IsStoring())
        ar << floorID << type;
    else
        ar >> floorID >> type;
    for (Term& t : terms) t.Serialize(ar);
}

// ---- Holiday ----

COleDateTime SConstructPlan::Holiday::GetDate(int year) const {
    COleDateTime date;
    if (week == 0) {
        if (date.SetDate(year, month, day) != 0) return date;
        if (date.GetDayOfWeek() == 1) date += COleDateTimeSpan(1.0);
        return date;
    }
    if (date.SetDate(year, month, 1) != 0) return date;
    const int offset = (week - 1) * 7 + ((day - date.GetDayOfWeek() + 7) % 7);
    const COleDateTime result = date + COleDateTimeSpan(static_cast<double>(offset));
    if (result.GetMonth() != month) {  // no such weekday in the month
        COleDateTime invalid;
        invalid.SetStatus(COleDateTime::invalid);
        return invalid;
    }
    return result;
}

void SConstructPlan::Holiday::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        estimation::StoreText(ar, name);
        ar << GetRule();
        return;
    }
    estimation::LoadText(ar, name);
    DWORD rule = 0;
    ar >> rule;
    day = BYTE(rule);
    week = BYTE(rule >> 8);
    month = BYTE(rule >> 16);
    zero = BYTE(rule >> 24);
}

// ---- the plan ----

SConstructPlan::SConstructPlan() { Initialize(); }

SConstructPlan::SConstructPlan(SModuleReport* owner) : m_pOwner(owner) { Initialize(); }

SConstructPlan::SConstructPlan(const SConstructPlan& o) : CObject(), m_pOwner(o.m_pOwner) { *this = o; }

SConstructPlan& SConstructPlan::operator=(const SConstructPlan& o) {
    if (this == &o) return *this;
    m_construct = o.m_construct;
    m_workingDays = o.m_workingDays;
    std::copy(&o.m_work[0][0], &o.m_work[0][0] + kTypes * kPhases, &m_work[0][0]);
    std::copy(&o.m_interval[0][0], &o.m_interval[0][0] + kTypes * kPhases, &m_interval[0][0]);
    std::copy(o.m_cure, o.m_cure + kPlaces, m_cure);
    m_contents = o.m_contents;
    m_holidays = o.m_holidays;
    return *this;
}

bool SConstructPlan::operator==(const SConstructPlan& o) const {
    if (!std::equal(&m_work[0][0], &m_work[0][0] + kTypes * kPhases, &o.m_work[0][0])) return false;
    if (!std::equal(&m_interval[0][0], &m_interval[0][0] + kTypes * kPhases, &o.m_interval[0][0])) return false;
    if (!std::equal(m_cure, m_cure + kPlaces, o.m_cure)) return false;
    return SameDate(m_construct, o.m_construct) && m_workingDays == o.m_workingDays && m_contents == o.m_contents &&
           m_holidays == o.m_holidays;
}

SModuleData* SConstructPlan::GetModuleData() const { return m_pOwner ? m_pOwner->GetModuleData() : nullptr; }
SModuleOption* SConstructPlan::GetModuleOption() const { return m_pOwner ? &m_pOwner->GetModuleOption() : nullptr; }
SBuildingData* SConstructPlan::GetBuildingData() const { return m_pOwner ? m_pOwner->GetBuildingData() : nullptr; }

// ---- queries ----

int SConstructPlan::GetFloorIDs(SArray<DWORD>& ids) const {
    ids.SetSize(m_contents.GetSize());
    for (INT_PTR i = 0; i < m_contents.GetSize(); ++i) ids[i] = m_contents[i].floorID;
    return GetSize();
}

int SConstructPlan::Find(DWORD floorID) const {
    for (int i = 0; i < GetSize(); ++i)
        if (m_contents[i].floorID == floorID) return i;
    return static_cast<int>(kNone);
}

int SConstructPlan::GetType(DWORD floorID) const {
    const int i = Find(floorID);
    return i == static_cast<int>(kNone) ? static_cast<int>(kNone) : m_contents[i].type;
}

COleDateTime SConstructPlan::GetBeginDate(DWORD floorID, int phase) const {
    const int i = Find(floorID);
    if (i == static_cast<int>(kNone) || phase < 0 || phase >= kPhases) return COleDateTime();
    return m_contents[i].terms[phase].begin;
}

COleDateTime SConstructPlan::GetFinishDate(DWORD floorID, int phase) const {
    const int i = Find(floorID);
    if (i == static_cast<int>(kNone) || phase < 0 || phase >= kPhases) return COleDateTime();
    return m_contents[i].terms[phase].finish;
}

COleDateTimeSpan SConstructPlan::GetDateSpan(DWORD floorID, int phase) const {
    const int i = Find(floorID);
    if (i == static_cast<int>(kNone) || phase < 0 || phase >= kPhases) return COleDateTimeSpan();
    return m_contents[i].terms[phase].finish - m_contents[i].terms[phase].begin;
}

long long SConstructPlan::WholeDays(const COleDateTimeSpan& span) {
    const double d = span.GetTotalDays();
    // Dates of a damaged record may be far outside the calendar.
    if (!(std::fabs(d) < 1e9)) return 0;
    return static_cast<long long>(d < 0 ? d - kHalfSecond : d + kHalfSecond);
}

UINT SConstructPlan::DaysTo(const COleDateTime& date) const {
    return static_cast<UINT>(WholeDays(date - m_construct));
}

int SConstructPlan::GetBeginPhase(int place) {
    switch (place) {
    case 0:
    case 1: return 2;
    case 2:
    case 4: return 1;
    case 3: return 3;
    default: return -1;
    }
}

UINT SConstructPlan::GetBeginDays(int index, int place) const {
    const int phase = GetBeginPhase(place);
    if (phase < 0 || index < 0 || index >= GetSize()) return 0;
    return DaysTo(m_contents[index].terms[phase].begin);
}

UINT SConstructPlan::GetBeginDays(DWORD floorID, int place) const {
    const int i = Find(floorID);
    return i == static_cast<int>(kNone) ? 0 : GetBeginDays(i, place);
}

UINT SConstructPlan::GetFinishDays(int index, int place) const {
    if (index < 0 || index >= GetSize()) return 0;
    return DaysTo(m_contents[index].terms[kPhases - 1].finish) + GetCureTerm(place);
}

UINT SConstructPlan::GetFinishDays(DWORD floorID, int place) const {
    const int i = Find(floorID);
    return i == static_cast<int>(kNone) ? 0 : GetFinishDays(i, place);
}

// ---- transports ----

int SConstructPlan::GetTransportIDs(SArray<DWORD>& ids) const {
    ids.RemoveAll();
    ids.Add(kFinalTransport);
    for (INT_PTR i = 0; i < m_contents.GetSize(); ++i) ids.Add(m_contents[i].floorID);
    return static_cast<int>(ids.GetSize());
}

UINT SConstructPlan::GetImportDays(DWORD transportID) const {
    if (transportID == kFinalTransport) return 0xFFFFFFFFu;
    const int i = Find(transportID);
    if (i == static_cast<int>(kNone)) return 0xFFFFFFFFu;
    return DaysTo(m_contents[i].terms[0].begin);
}

UINT SConstructPlan::GetExportDays(DWORD transportID) const {
    if (transportID == kFinalTransport) {
        UINT latest = 0;
        for (int i = 0; i < GetSize(); ++i) {
            const long long d = WholeDays(m_contents[i].terms[kPhases - 1].finish - m_construct);
            if (d > 0 && static_cast<UINT>(d) > latest) latest = static_cast<UINT>(d);
        }
        UINT cure = 0;
        for (UINT c : m_cure) cure = std::max(cure, c);
        return latest + cure;
    }
    const int i = Find(transportID);
    if (i == static_cast<int>(kNone)) return 0xFFFFFFFFu;
    return DaysTo(m_contents[i].terms[0].finish);
}

DWORD SConstructPlan::GetImportID(UINT day) const {
    SArray<DWORD> ids;
    GetTransportIDs(ids);
    DWORD found = kNone;
    UINT best = 0;
    for (INT_PTR i = ids.GetSize() - 1; i >= 0; --i) {
        const UINT d = GetImportDays(ids[i]);
        if (d > day) continue;
        if (found == kNone || d > best) {
            found = ids[i];
            best = d;
        }
    }
    return found;
}

DWORD SConstructPlan::GetExportID(UINT day) const {
    SArray<DWORD> ids;
    GetTransportIDs(ids);
    DWORD found = kNone;
    UINT best = 0;
    for (INT_PTR i = ids.GetSize() - 1; i >= 0; --i) {
        const UINT d = GetExportDays(ids[i]);
        if (d < day) continue;
        if (found == kNone || d < best) {
            found = ids[i];
            best = d;
        }
    }
    return found;
}

bool SConstructPlan::GetImportIDs(SArray<DWORD>& ids, DWORD floorID) const {
    if (IsEmpty(floorID)) return false;
    ids.RemoveAll();
    for (int place = kPlaces - 1; place >= 0; --place) {
        const DWORD id = GetImportID(GetBeginDays(floorID, place));
        if (ids.Find(id) == static_cast<int>(kNone)) ids.Add(id);
    }
    return true;
}

bool SConstructPlan::GetExportIDs(SArray<DWORD>& ids, DWORD floorID) const {
    if (IsEmpty(floorID)) return false;
    ids.RemoveAll();
    for (int place = kPlaces - 1; place >= 0; --place) {
        const DWORD id = GetExportID(GetFinishDays(floorID, place));
        if (ids.Find(id) == static_cast<int>(kNone)) ids.Add(id);
    }
    return true;
}

// ---- calendar ----

UINT SConstructPlan::GetDayOfWeek(const COleDateTime& date) const {
    if (date.GetStatus() != COleDateTime::valid) return 0xFFFFFFFFu;
    if (SNationalHoliday::IsHoliday(date.GetYear(), date.GetMonth(), date.GetDay())) return 0;
    return static_cast<UINT>(date.GetDayOfWeek());
}

bool SConstructPlan::IsWorkingDay(const COleDateTime& date) const { return IsWorkingDay(GetDayOfWeek(date)); }

void SConstructPlan::SetWorkingDay(UINT dayClass, bool work) {
    if (dayClass >= 32) return;
    if (work)
        m_workingDays |= 1u << dayClass;
    else
        m_workingDays &= ~(1u << dayClass);
}

bool SConstructPlan::IncrementDate(COleDateTime& date, UINT n) const {
    // Without a worked day class the walk would only end at the calendar's end.
    if ((m_workingDays & 0xFFu) == 0) return false;
    while (!IsWorkingDay(date)) {
        date = NextDay(date);
        if (date.GetStatus() != COleDateTime::valid) return false;
    }
    UINT counted = 0;
    while (counted < n) {
        if (IsWorkingDay(date)) ++counted;
        date = NextDay(date);
        if (date.GetStatus() != COleDateTime::valid) return false;
    }
    return true;
}

const char16_t* SConstructPlan::GetWeekdayName(UINT dayClass, bool shortForm) {
    static const char16_t* const kShort[] = {u"祝", u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    static const char16_t* const kLong[] = {u"祝日", u"日曜日", u"月曜日", u"火曜日",
                                            u"水曜日", u"木曜日", u"金曜日", u"土曜日"};
    if (dayClass > 7) return nullptr;
    return shortForm ? kShort[dayClass] : kLong[dayClass];
}

// ---- editing ----

bool SConstructPlan::SetConstructDate(const COleDateTime& date) {
    if (date.GetStatus() != COleDateTime::valid) return false;
    m_construct = Midnight(date);
    return true;
}

bool SConstructPlan::SetWorkDays(int type, int phase, UINT days) {
    if (!ValidTable(type, phase) || days > kMaxDays) return false;
    m_work[type][phase] = days;
    return true;
}

bool SConstructPlan::SetInterval(int type, int phase, UINT days) {
    if (!ValidTable(type, phase) || days > kMaxDays) return false;
    m_interval[type][phase] = days;
    return true;
}

bool SConstructPlan::SetCureTermDays(int place, UINT days) {
    if (place < 0 || place >= kPlaces || days > kMaxDays) return false;
    m_cure[place] = days;
    return true;
}

bool SConstructPlan::SetType(DWORD floorID, int type) {
    const int i = Find(floorID);
    if (type < 0 || type > 2 || i == static_cast<int>(kNone)) return false;
    m_contents[i].type = type;
    return true;
}

bool SConstructPlan::SetBeginDate(DWORD floorID, int phase, const COleDateTime& date) {
    const int i = Find(floorID);
    if (phase < 0 || phase >= kPhases || date.GetStatus() != COleDateTime::valid || i == static_cast<int>(kNone))
        return false;
    Term& t = m_contents[i].terms[phase];
    if (t.finish.GetStatus() == COleDateTime::valid && !((t.finish - date).GetTotalDays() >= kHalfSecond)) return false;
    t.begin = date;
    return true;
}

bool SConstructPlan::SetFinishDate(DWORD floorID, int phase, const COleDateTime& date) {
    const int i = Find(floorID);
    if (phase < 0 || phase >= kPhases || date.GetStatus() != COleDateTime::valid || i == static_cast<int>(kNone))
        return false;
    Term& t = m_contents[i].terms[phase];
    if (t.begin.GetStatus() == COleDateTime::valid && !((date - t.begin).GetTotalDays() >= kHalfSecond)) return false;
    t.finish = date;
    return true;
}

// ---- set-up ----

void SConstructPlan::InitializeHolidays() {
    m_holidays.SetSize(15);
    m_holidays[0] = Holiday(u"元日", 1, 1);
    m_holidays[1] = Holiday(u"成人の日", 1, 2, 2);
    m_holidays[2] = Holiday(u"建国記念日", 2, 11);
    m_holidays[3] = Holiday(u"春分の日", 3, 21);
    m_holidays[4] = Holiday(u"昭和の日", 4, 29);
    m_holidays[5] = Holiday(u"憲法記念日", 5, 3);
    m_holidays[6] = Holiday(u"みどりの日", 5, 4);
    m_holidays[7] = Holiday(u"こどもの日", 5, 5);
    m_holidays[8] = Holiday(u"海の日", 7, 3, 2);
    m_holidays[9] = Holiday(u"敬老の日", 9, 3, 2);
    m_holidays[10] = Holiday(u"秋分の日", 9, 23);
    m_holidays[11] = Holiday(u"体育の日", 10, 2, 2);
    m_holidays[12] = Holiday(u"文化の日", 11, 3);
    m_holidays[13] = Holiday(u"勤労感謝の日", 11, 23);
    m_holidays[14] = Holiday(u"天皇誕生日", 12, 23);
}

void SConstructPlan::Initialize() {
    m_construct = Midnight(COleDateTime::GetCurrentTime());
    m_workingDays = 252;
    std::copy(&kDefaultWork[0][0], &kDefaultWork[0][0] + kTypes * kPhases, &m_work[0][0]);
    std::copy(&kDefaultInterval[0][0], &kDefaultInterval[0][0] + kTypes * kPhases, &m_interval[0][0]);
    std::copy(kDefaultCure, kDefaultCure + kPlaces, m_cure);
    InitializeHolidays();
    SetupWizard();
}

bool SConstructPlan::SetupWizard() {
    COleDateTime date = m_construct;
    for (INT_PTR i = m_contents.GetSize() - 1; i >= 0; --i) {
        Content& c = m_contents[i];
        // A damaged record may hold any type or day count; the setters allow
        // types 0-2 and up to 100 days.
        const int t = c.type >= 0 && c.type < kTypes ? c.type : 2;
        for (int p = 0; p < kPhases; ++p) {
            c.terms[p].begin = date;
            if (!IncrementDate(date, std::min(m_work[t][p], kMaxDays))) return false;
            c.terms[p].finish = date;
            if (!IncrementDate(date, std::min(m_interval[t][p], kMaxDays))) return false;
        }
    }
    return true;
}

bool SConstructPlan::Setup() {
    const SFloor* floors = m_pOwner ? m_pOwner->GetFloorList() : nullptr;
    return floors ? Setup(*floors) : false;
}

namespace {
// Above ground when the floor's bottom plus a third of its height is above 0.
int FloorTypeOf(const SFloor& floors, DWORD id) {
    switch (floors.GetType(id)) {
    case kivFloor::kFoundation: return 0;
    case kivFloor::kSL: id = floors.Parent(id); break;
    default: break;
    }
    return floors.GetBottom(id) + floors.GetHeight(id) / 3.0 >= 0.0001 ? 2 : 1;
}
}  // namespace

bool SConstructPlan::Setup(const SFloor& floors) {
    SArray<DWORD> ids;
    floors.GetIDs(ids, 4);
    SArray<DWORD> current;
    GetFloorIDs(current);
    if (ids == current) return true;
    SArray<Content> contents;
    contents.SetSize(ids.GetSize());
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int old = Find(ids[i]);
        contents[i] = Content(ids[i], old != static_cast<int>(kNone) ? m_contents[old].type : FloorTypeOf(floors, ids[i]));
    }
    m_contents = contents;
    return SetupWizard();
}

// ---- storage ----

void SConstructPlan::Serialize(CArchive& ar, int) {
    if (ar.IsStoring()) {
        ar << m_construct << m_workingDays;
        WriteTable(ar, m_work);
        WriteTable(ar, m_interval);
        for (UINT c : m_cure) ar << c;
        ar.WriteCount(static_cast<DWORD_PTR>(m_contents.GetSize()));
        for (INT_PTR i = 0; i < m_contents.GetSize(); ++i) m_contents[i].Serialize(ar);
        return;
    }
    ar >> m_construct >> m_workingDays;
    ReadTable(ar, m_work);
    ReadTable(ar, m_interval);
    for (UINT& c : m_cure) ar >> c;
    const DWORD_PTR n = ar.ReadCount();
    ar.CheckCount(n, kContentBytes);
    m_contents.SetSize(static_cast<INT_PTR>(n));
    for (INT_PTR i = 0; i < m_contents.GetSize(); ++i) m_contents[i].Serialize(ar);
}

void SConstructPlan::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        const int version = 12;
        ar << version << m_construct << m_workingDays;
        WriteTable(ar, m_work);
        WriteTable(ar, m_interval);
        for (UINT c : m_cure) ar << c;
        ar << static_cast<int>(m_contents.GetSize());
        for (INT_PTR i = 0; i < m_contents.GetSize(); ++i) m_contents[i].SerializeOld(ar);
        return;
    }
    int version = 0;
    ar >> version;
    if (version >= 11) ar >> m_construct >> m_workingDays;
    if (version >= 12) {
        ReadTable(ar, m_work);
        ReadTable(ar, m_interval);
    }
    if (version >= 11)
        for (UINT& c : m_cure) ar >> c;
    int n = 0;
    ar >> n;
    if (n < 0) AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
    ar.CheckCount(static_cast<ULONGLONG>(n), kContentBytes);
    m_contents.SetSize(n);
    for (INT_PTR i = 0; i < m_contents.GetSize(); ++i) m_contents[i].SerializeOld(ar);
}
