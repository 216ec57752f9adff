#include "staffdesk/company/companylist.h"

#include <array>

#include "morv/numbers.h"
#include "morv/text.h"
#include "staffdesk/company/legalform.h"
#include "staffdesk/person/userlist.h"
#include "staffdesk/records/archivetext.h"
#include "staffdesk/records/listing.h"

using namespace staffdesk;

IMPLEMENT_SERIAL(SCompanyList, CObject, 10 | VERSIONABLE_SCHEMA)

namespace {

using R = SCompanyList;

const Column kColumns[] = {
    KIV_NUMBER(R, u"[CompanyID]", m_CompanyID),
    KIV_TEXT(R, u"[CompanyName]", 255, 100, m_CompanyName),
    KIV_TEXT(R, u"[CompanyNameRuby]", 255, 100, m_CompanyNameRuby),
    KIV_TEXT(R, u"[Branch]", 255, 50, m_Branch),
    KIV_NUMBER(R, u"[BusinessID]", m_BusinessID),
    KIV_TEXT(R, u"[PostNo]", 255, 10, m_PostNo),
    KIV_NUMBER(R, u"[PrefectureID]", m_PrefectureID),
    KIV_TEXT(R, u"[Address]", 255, 200, m_Address),
    KIV_TEXT(R, u"[Tel]", 255, 20, m_Tel),
    KIV_TEXT(R, u"[Fax]", 255, 20, m_Fax),
    KIV_COLUMN(R, u"[SpeedDial]", Int, Int, 0, 0, None, m_SpeedDial),
    KIV_COLUMN(R, u"[CutoffDay]", Int, Int, 0, 0, None, m_CutoffDay),
    KIV_COLUMN(R, u"[PaymentDay]", Int, Int, 0, 0, None, m_PaymentDay),
    KIV_TEXT(R, u"[AccountingCharge]", 100, 30, m_AccountingInfo.m_strCharge),
    KIV_TEXT(R, u"[AccountingStation]", 100, 50, m_AccountingInfo.m_strStation),
    KIV_TEXT(R, u"[AccountingPostalCode]", 20, 10, m_AccountingInfo.m_strPostalCode),
    KIV_NUMBER(R, u"[AccountingPrefectureID]", m_AccountingInfo.m_dwPrefectureID),
    KIV_TEXT(R, u"[AccountingAddress]", 400, 200, m_AccountingInfo.m_strAddress),
    KIV_TEXT(R, u"[AccountingTel]", 40, 20, m_AccountingInfo.m_strTel),
    KIV_TEXT(R, u"[AccountingFax]", 40, 20, m_AccountingInfo.m_strFax),
    KIV_COLUMN(R, u"[AccountingFlags]", Int, Long, 0, 0, Zero, m_AccountingInfo.m_dwFlags),
    KIV_FLAGS(R, u"[TradingFlags]", m_TradingFlags),
    KIV_FLAGS(R, u"[OptionFlags]", m_OptionFlags),
    KIV_NUMBER(R, u"[CreatorID]", m_CreatorID),
    KIV_DATE(R, u"[CreatedDate]", m_CreatedDate),
    KIV_NUMBER(R, u"[UpdaterID]", m_UpdaterID),
    KIV_DATE(R, u"[UpdatedDate]", m_UpdatedDate),
    KIV_TEXT(R, u"[StationList]", kLongText, kMeasured, m_StationList),
    KIV_TEXT(R, u"[Comment]", kLongText, kMeasured, m_Comment),
    KIV_TEXT(R, u"[ChargeCompanyName]", 400, 100, m_ChargeCompanyName),
    KIV_TEXT(R, u"[AccountingMemo]", 400, 100, m_AccountingInfo.m_strMemo),
};
static_assert(std::size(kColumns) == 31);

// The bulk reader's bind order, as positions in the record's.
constexpr int kBulkOrder[31] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 27, 28, 23,
                                24, 25, 26, 21, 22, 29, 13, 14, 15, 16, 17, 18, 19, 20, 30};

const std::array<Column, 31> kBulkColumns = [] {
    std::array<Column, 31> a{};
    for (size_t i = 0; i < a.size(); ++i) a[i] = kColumns[kBulkOrder[i]];
    return a;
}();

// Any fixed odd number serves; the directory pages print the same number.
constexpr DWORD kCompanyNumberFactor = 2654435761u;

COleDateTime NullDate() {
    COleDateTime d;
    d.SetStatus(COleDateTime::null);
    return d;
}

// The date at midnight; a day beyond the month's end falls on its last day.
COleDateTime DayOfMonth(int year, int month, int day) {
    const int last = GetDaysInMonth(year, month);
    COleDateTime d;
    d.SetDate(year, month, day == 0 || day > last ? last : day);
    return d;
}

}  // namespace

ColumnList SCompanyList::GetColumns() { return kColumns; }
ColumnList SCompanyList::GetBulkColumns() { return kBulkColumns; }

SCompanyList::SCompanyList(CDatabase* database) : SFetchFixups(database) {
    m_nFields = 31;
    m_nDefaultType = dynaset;
    Initialize();
    m_strFilter = u"[CompanyID] >= 0";
}

SCompanyList::SCompanyList(const SCompanyList& other) : SCompanyList(static_cast<CDatabase*>(nullptr)) {
    CopyData(&other);
}

SCompanyList::SCompanyList(const SCompanyList* other) : SCompanyList(other->m_pDatabase) { CopyData(other); }

SCompanyList& SCompanyList::operator=(const SCompanyList& other) {
    if (this != &other) CopyData(&other);
    return *this;
}

SCompanyList::~SCompanyList() {
    Close();
    DeleteStations();
}

void SCompanyList::DeleteStations() {
    for (INT_PTR i = m_stations.GetSize() - 1; i >= 0; --i) delete m_stations[i];
    m_stations.RemoveAll();
}

void SCompanyList::Initialize() {
    m_CompanyID = m_BusinessID = m_PrefectureID = kNone;
    m_SpeedDial = m_CutoffDay = m_PaymentDay = static_cast<int>(kNone);
    m_CreatorID = m_UpdaterID = kNone;
    m_TradingFlags = m_OptionFlags = 0;
    m_CompanyName.Empty();
    m_CompanyNameRuby.Empty();
    m_Branch.Empty();
    m_PostNo.Empty();
    m_Address.Empty();
    m_Tel.Empty();
    m_Fax.Empty();
    m_StationList.Empty();
    m_Comment.Empty();
    m_ChargeCompanyName.Empty();
    m_AccountingInfo.Initialize();
    m_CreatedDate = m_UpdatedDate = COleDateTime::GetCurrentTime();
    DeleteStations();
}

void SCompanyList::CopyData(const SCompanyList* other) {
    if (other == this) return;
    m_CompanyID = other->m_CompanyID;
    m_CompanyName = other->m_CompanyName;
    m_CompanyNameRuby = other->m_CompanyNameRuby;
    m_Branch = other->m_Branch;
    m_BusinessID = other->m_BusinessID;
    m_PostNo = other->m_PostNo;
    m_PrefectureID = other->m_PrefectureID;
    m_Address = other->m_Address;
    m_Tel = other->m_Tel;
    m_Fax = other->m_Fax;
    m_SpeedDial = other->m_SpeedDial;
    m_CutoffDay = other->m_CutoffDay;
    m_PaymentDay = other->m_PaymentDay;
    m_AccountingInfo = other->m_AccountingInfo;
    m_TradingFlags = other->m_TradingFlags;
    m_OptionFlags = other->m_OptionFlags;
    m_CreatorID = other->m_CreatorID;
    m_CreatedDate = other->m_CreatedDate;
    m_UpdaterID = other->m_UpdaterID;
    m_UpdatedDate = other->m_UpdatedDate;
    m_StationList = other->m_StationList;
    m_Comment = other->m_Comment;
    m_ChargeCompanyName = other->m_ChargeCompanyName;
    ReadStationList();
    m_strFilter = KeyFilter(u"[CompanyID]", m_CompanyID);
    m_filterParams.clear();
    m_strSort.Empty();
}

CStringW SCompanyList::GetDefaultConnect() { return u"ODBC;DSN=Kiv Document"; }
CStringW SCompanyList::GetDefaultSQL() { return u"[CompanyList]"; }
void SCompanyList::DoFieldExchange(CFieldExchange* fx) { ExchangeColumns(fx, this, kColumns); }

void SCompanyList::AfterFetch() {
    ReadStationList();
    for (int* day : {&m_SpeedDial, &m_CutoffDay, &m_PaymentDay})
        if (IsFieldNull(day)) *day = static_cast<int>(kNone);
}

bool SCompanyList::Open(DWORD companyID) {
    m_strFilter = KeyFilter(u"[CompanyID]", companyID);
    m_filterParams.clear();
    if (!Open(dynaset, nullptr, none)) return false;
    if (IsBOF()) {
        Close();
        return false;
    }
    return true;
}

void SCompanyList::AddNew(DWORD creatorID) {
    CRecordset::AddNew();
    m_CreatorID = creatorID;
    m_CreatedDate = COleDateTime::GetCurrentTime();
}

int SCompanyList::Update(DWORD updaterID, bool force) {
    if (!WriteStationList()) return 0;
    if (force || AnyColumnDirty(*this, this, kColumns)) {
        m_UpdaterID = updaterID;
        m_UpdatedDate = COleDateTime::GetCurrentTime();
    }
    return CRecordset::Update();
}

void SCompanyList::SetupFilterVisibleOnly() {
    m_strFilter.Format(u"[CompanyID] >= 0 and [OptionFlags] & %d = 0", static_cast<int>(Hide));
    m_filterParams.clear();
}

void SCompanyList::SetupFilterRemovedOnly() {
    m_strFilter = u"[CompanyID] < 0";
    m_filterParams.clear();
}

// ---- names ---------------------------------------------------------------------

CStringW SCompanyList::GetCompanyName(int form) const {
    if (form == 1 || form == 2) return ReplaceLegalForms(m_CompanyName, form == 1);
    return m_CompanyName;
}

CStringW SCompanyList::GetSymbolName(bool abbreviate) const {
    CStringW name = GetCompanyName(abbreviate ? 1 : 0);
    if (m_Branch.IsEmpty()) return name;
    CStringW s;
    s.Format(u"%s %s", name.GetString(), m_Branch.GetString());
    return s;
}

const char16_t* SCompanyList::GetPrefix(bool brief) const { return FindLegalPrefix(m_CompanyName, brief); }
const char16_t* SCompanyList::GetSuffix(bool brief) const { return FindLegalSuffix(m_CompanyName, brief); }
bool SCompanyList::CorrectName(CString& name) { return CorrectCompanyName(name); }

// ---- billing terms ----------------------------------------------------------------

COleDateTime SCompanyList::GetCutoffDate(const COleDateTime& date) const {
    if (static_cast<DWORD>(m_CutoffDay) == kNone || date.GetStatus() == COleDateTime::null) return NullDate();
    if (date.GetStatus() != COleDateTime::valid) return COleDateTime();
    COleDateTime day;
    day.SetDate(date.GetYear(), date.GetMonth(), date.GetDay());
    int year = date.GetYear(), month = date.GetMonth();
    for (;;) {
        COleDateTime candidate = DayOfMonth(year, month, m_CutoffDay);
        if (candidate.GetStatus() != COleDateTime::valid) return COleDateTime();
        if (!(candidate < day)) return candidate;
        if (++month > 12) month = 1, ++year;
    }
}

COleDateTime SCompanyList::GetPaymentDate(const COleDateTime& date) const {
    if (static_cast<DWORD>(m_PaymentDay) == kNone) return COleDateTime();
    const COleDateTime cutoff = GetCutoffDate(date);
    COleDateTime result;
    if (cutoff.GetStatus() != COleDateTime::valid) {
        result.SetStatus(COleDateTime::invalid);
        return result;
    }
    const int months = static_cast<int>(static_cast<DWORD>(m_PaymentDay) >> 16);
    const int day = m_PaymentDay & 0xFFFF;
    const int index = cutoff.GetMonth() - 1 + months;
    return DayOfMonth(cutoff.GetYear() + index / 12, index % 12 + 1, day);
}

CStringW SCompanyList::GetCutoffDayText(int day) {
    CStringW s;
    if (static_cast<DWORD>(day) == kNone) return s;
    if (day == 0) return u"末日";
    s.Format(u"%d日", day);
    return s;
}

CStringW SCompanyList::GetPaymentDayText(int value) {
    CStringW s;
    if (static_cast<DWORD>(value) == kNone) return s;
    const DWORD months = static_cast<DWORD>(value) >> 16;
    const int day = value & 0xFFFF;
    const char16_t* word = months == 0 ? u"当月" : months == 1 ? u"翌月" : months == 2 ? u"翌々月" : u"";
    if (day != 0) s.Format(u"%s %d日", word, day);
    else s.Format(u"%s 末日", word);
    return s;
}

bool SCompanyList::SetCutoffDay(int day) {
    if (static_cast<DWORD>(day) != kNone && static_cast<unsigned>(day) > 29) return false;
    m_CutoffDay = day;
    return true;
}

bool SCompanyList::SetPaymentDay(int day, int months) {
    if (static_cast<unsigned>(months) > 2) return false;
    if (static_cast<DWORD>(day) == kNone) {
        m_PaymentDay = day;
        return true;
    }
    if (static_cast<unsigned>(day) > 29) return false;
    m_PaymentDay = months * 65536 + day;
    return true;
}

// ---- departments ----------------------------------------------------------------

SStationList* SCompanyList::GetStationList(const CStringW& name) {
    for (INT_PTR i = m_stations.GetSize() - 1; i >= 0; --i)
        if (m_stations[i]->m_strName == name) return m_stations[i];
    return nullptr;
}

bool SCompanyList::AddStation(SStationList* station) {
    station->m_pCompany = this;
    if (!SStationList::IsValidText(station->m_strName) || GetStationList(station->m_strName) != nullptr ||
        !SStationList::IsValidText(station->m_strTel) || !SStationList::IsValidText(station->m_strFax))
        return false;
    m_stations.Add(station);
    WriteStationList();
    return true;
}

bool SCompanyList::RemoveStation(const CStringW& name) {
    SStationList* station = GetStationList(name);
    if (station == nullptr) return false;
    int index = 0;
    m_stations.FindPointer(index, station);
    m_stations.RemoveAt(index);
    delete station;
    WriteStationList();
    return true;
}

bool SCompanyList::WriteStationList() {
    CStringW text;
    for (INT_PTR i = 0; i < m_stations.GetSize(); ++i) {
        const SStationList* s = m_stations[i];
        if (!SStationList::IsValidText(s->m_strName) || !SStationList::IsValidText(s->m_strTel) ||
            !SStationList::IsValidText(s->m_strFax))
            return false;
        if (i > 0) text += u", ";
        text += s->Format();
    }
    if (text != m_StationList) m_StationList = text;
    return true;
}

void SCompanyList::ReadStationList() {
    DeleteStations();
    CArray<CStringW, const CStringW&> pieces;
    const int count = DivideString(pieces, m_StationList, u",", true);
    for (int i = 0; i < count; ++i) {
        CArray<CStringW, const CStringW&> fields;
        const int n = DivideString(fields, pieces[i], u":", true);
        // An empty piece, one of empty fields only, or one with more fields
        // than a department has, leaves no department.
        if (n == 0 || n > 4) continue;
        if (n < 4 && fields[0].IsEmpty() && (n < 2 || fields[1].IsEmpty()) && (n < 3 || fields[2].IsEmpty())) continue;
        m_stations.Add(new SStationList(this, fields[0], n > 1 ? fields[1] : CStringW(), n > 2 ? fields[2] : CStringW(),
                                        n > 3 ? AtoI(fields[3].GetString()) : static_cast<int>(kNone)));
    }
}

// ---- persons and number ---------------------------------------------------------------

bool SCompanyList::GetUserIDs(SArray<DWORD>& ids) {
    if (!IsOpen()) return false;
    SUserList users(m_pDatabase);
    if (!users.OpenFromCompanyID(m_CompanyID)) return false;
    while (!users.IsEOF()) {
        ids.Add(users.m_UserID);
        users.MoveNext();
    }
    return true;
}

CStringW SCompanyList::GetCompanyNumber() const {
    const int year = m_CreatedDate.GetStatus() == COleDateTime::valid ? m_CreatedDate.GetYear() : -1;
    CStringW s;
    s.Format(u"%04d%012u", year, static_cast<unsigned>(m_CompanyID * kCompanyNumberFactor));
    return s;
}

// ---- archive -----------------------------------------------------------------------

void SCompanyList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(kVersion) << m_CompanyID;
        StoreText(ar, m_CompanyName);
        StoreText(ar, m_CompanyNameRuby);
        StoreText(ar, m_Branch);
        ar << m_BusinessID;
        StoreText(ar, m_PostNo);
        ar << m_PrefectureID;
        StoreText(ar, m_Address);
        StoreText(ar, m_Tel);
        StoreText(ar, m_Fax);
        ar << m_SpeedDial << m_CutoffDay;
        StoreText(ar, m_StationList);
        StoreText(ar, m_Comment);
        ar << m_CreatedDate << m_UpdatedDate << m_OptionFlags;
        m_AccountingInfo.Serialize(ar, kVersion);
        StoreText(ar, m_ChargeCompanyName);
        return;
    }
    DWORD stored = 0;
    ar >> stored;
    const int version = stored > static_cast<DWORD>(kVersion) ? kVersion : static_cast<int>(stored);
    ar >> m_CompanyID;
    LoadText(ar, m_CompanyName);
    if (version >= 12) LoadText(ar, m_CompanyNameRuby);
    if (version >= 13) LoadText(ar, m_Branch);
    if (version >= 16) ar >> m_BusinessID;
    LoadText(ar, m_PostNo);
    ar >> m_PrefectureID;
    LoadText(ar, m_Address);
    LoadText(ar, m_Tel);
    LoadText(ar, m_Fax);
    if (version >= 13) ar >> m_SpeedDial >> m_CutoffDay;
    if (version >= 14) LoadText(ar, m_StationList);
    if (version >= 13) LoadText(ar, m_Comment);
    ar >> m_CreatedDate >> m_UpdatedDate >> m_OptionFlags;
    if (version >= 11) m_AccountingInfo.Serialize(ar, version);
    else m_AccountingInfo.Initialize();
    if (version >= 16) LoadText(ar, m_ChargeCompanyName);
}

// ---- static family -------------------------------------------------------------------

SCompanyListBulk::SCompanyListBulk(CDatabase* database)
    : SBulkReader(database, u"[CompanyList]", SCompanyList::GetBulkColumns()) {}

int SCompanyList::ListupData(SPArray<SCompanyList>& rows, CDatabase* database, const char16_t* filter,
                             const char16_t* sort) {
    return ListRows<SCompanyList, SCompanyListBulk>(rows, database, filter, sort, CRecordset::none, false,
                                                    [](SCompanyList& row) { row.ReadStationList(); });
}

void SCompanyList::ReleaseData(SPArray<SCompanyList>& rows) { ReleaseRows(rows); }

int SCompanyList::Compare(const void* a, const void* b) {
    const SCompanyList& x = SlotRow<SCompanyList>(a);
    const SCompanyList& y = SlotRow<SCompanyList>(b);
    bool decided = false;
    const int byReading = CompareReading(x.m_CompanyNameRuby, y.m_CompanyNameRuby, decided);
    if (decided) return byReading;
    return x.GetCompanyName(2).CollateNoCase(y.GetCompanyName(2));
}
