// [CompanyList]: the customer companies (and suppliers) of the directory,
// with their names, address, telephone numbers, trade flags, billing
// settings and departments; SCompanyListBulk is its bulk reader.
#pragma once

#include "morv/containers.h"
#include "platform/core/archive.h"
#include "platform/core/object.h"
#include "staffdesk/company/accountinginfo.h"
#include "staffdesk/company/stationlist.h"
#include "staffdesk/records/bulkreader.h"
#include "staffdesk/records/fetchfixups.h"

class SCompanyList : public staffdesk::SFetchFixups, public CObject {
    DECLARE_SERIAL(SCompanyList)

public:
    enum : DWORD {
        // [TradingFlags]
        GeneralEstimationWork = 0x1,
        MoldEstimationWork = 0x2,
        DraftingWork = 0x4,
        GeneralWork = 0x10000,
        ConstructionWork = 0x20000,
        OutsideSupplier = 0x40000,
        // [OptionFlags]
        Hide = 0x2,
    };
    static constexpr int kVersion = 16;

    explicit SCompanyList(CDatabase* database = nullptr);
    // A detached copy.
    SCompanyList(const SCompanyList& other);
    // A copy on the source's database (not opened).
    explicit SCompanyList(const SCompanyList* other);
    SCompanyList& operator=(const SCompanyList& other);
    ~SCompanyList() override;

    void Initialize();
    // Copies every column and the billing block, rebuilds the departments
    // and points the filter at the source row.
    void CopyData(const SCompanyList* other);

    CStringW GetDefaultConnect() override;
    CStringW GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    // Opens the row of the company as a dynaset; false (and closed) when
    // there is none.
    bool Open(DWORD companyID);
    using SFetchFixups::Open;
    using CRecordset::AddNew;
    using CRecordset::Update;
    // Begins a new row stamped with its creator.
    void AddNew(DWORD creatorID);
    // Writes the departments into [StationList] (0 without writing when a
    // department text cannot be stored), stamps the updater when anything
    // changed or `force`, and writes the row.
    int Update(DWORD updaterID, bool force = false);

    void SetupFilterVisibleOnly();
    void SetupFilterRemovedOnly();

    // Names.
    CStringW GetSymbolName(bool abbreviate) const;
    // 0: as stored; 1: legal forms shortened; 2: legal forms removed.
    CStringW GetCompanyName(int form) const;
    const char16_t* GetPrefix(bool brief) const;
    const char16_t* GetSuffix(bool brief) const;
    static bool CorrectName(CString& name);
    CStringW GetChargeCompanyName() const { return m_ChargeCompanyName; }

    // Billing terms.
    COleDateTime GetCutoffDate(const COleDateTime& date) const;
    COleDateTime GetPaymentDate(const COleDateTime& date) const;
    CStringW GetCutoffDayText() const { return GetCutoffDayText(m_CutoffDay); }
    CStringW GetPaymentDayText() const { return GetPaymentDayText(m_PaymentDay); }
    static CStringW GetCutoffDayText(int day);
    static CStringW GetPaymentDayText(int day);
    bool SetCutoffDay(int day);
    bool SetPaymentDay(int day, int months);

    // Trade and option flags.
    bool IsGeneralEstimationWorkEnabled() const { return Has(m_TradingFlags, GeneralEstimationWork); }
    bool IsMoldEstimationWorkEnabled() const { return Has(m_TradingFlags, MoldEstimationWork); }
    bool IsDraftingWorkEnabled() const { return Has(m_TradingFlags, DraftingWork); }
    bool IsGeneralWorkEnabled() const { return Has(m_TradingFlags, GeneralWork); }
    bool IsConstructionWorkEnabled() const { return Has(m_TradingFlags, ConstructionWork); }
    bool IsOutsideSpplierEnabled() const { return Has(m_TradingFlags, OutsideSupplier); }
    bool IsHide() const { return Has(m_OptionFlags, Hide); }
    void EnableGeneralEstimationWork(bool on) { Set(m_TradingFlags, GeneralEstimationWork, on); }
    void EnableMoldEstimationWork(bool on) { Set(m_TradingFlags, MoldEstimationWork, on); }
    void EnableDraftingWork(bool on) { Set(m_TradingFlags, DraftingWork, on); }
    void EnableGeneralWork(bool on) { Set(m_TradingFlags, GeneralWork, on); }
    void EnableConstructionWork(bool on) { Set(m_TradingFlags, ConstructionWork, on); }
    void EnableOutsideSupplier(bool on) { Set(m_TradingFlags, OutsideSupplier, on); }
    void SetHide(bool on) { Set(m_OptionFlags, Hide, on); }

    // Departments.
    SStationList* GetStationList(const CStringW& name);
    int GetStationCount() const { return static_cast<int>(m_stations.GetSize()); }
    SStationList* GetStationAt(int index) { return m_stations[index]; }
    bool AddStation(SStationList* station);
    bool RemoveStation(const CStringW& name);
    // The text form of the departments into [StationList]; false, leaving it,
    // when a text holds a separator.
    bool WriteStationList();
    // The departments rebuilt from [StationList].
    void ReadStationList();

    // The persons of this open company (removed ones included), appended.
    bool GetUserIDs(SArray<DWORD>& ids);
    // The number shown on the directory pages: year of creation and a
    // scrambled ID, 16 characters.
    CStringW GetCompanyNumber() const;

    void Serialize(CArchive& ar) override;

    bool operator==(const SCompanyList& other) const { return m_CompanyID == other.m_CompanyID; }
    bool operator!=(const SCompanyList& other) const { return !(*this == other); }

    static int ListupData(SPArray<SCompanyList>& rows, CDatabase* database, const char16_t* filter,
                          const char16_t* sort);
    static void ReleaseData(SPArray<SCompanyList>& rows);
    static int Compare(const void* a, const void* b);

    // The bound columns in bind order.
    static staffdesk::ColumnList GetColumns();
    static staffdesk::ColumnList GetBulkColumns();

    DWORD m_CompanyID;
    CStringW m_CompanyName;
    CStringW m_CompanyNameRuby;
    CStringW m_Branch;
    DWORD m_BusinessID;
    CStringW m_PostNo;
    DWORD m_PrefectureID;
    CStringW m_Address;
    CStringW m_Tel;
    CStringW m_Fax;
    int m_SpeedDial;
    int m_CutoffDay;
    int m_PaymentDay;
    SAccountingInfo m_AccountingInfo;
    DWORD m_TradingFlags;
    DWORD m_OptionFlags;
    DWORD m_CreatorID;
    COleDateTime m_CreatedDate;
    DWORD m_UpdaterID;
    COleDateTime m_UpdatedDate;
    CStringW m_StationList;
    CStringW m_Comment;
    CStringW m_ChargeCompanyName;

private:
    static bool Has(DWORD flags, DWORD bit) { return (flags & bit) != 0; }
    static void Set(DWORD& flags, DWORD bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
    // Rebuilds the departments; NULL days become none.
    void AfterFetch() override;
    void DeleteStations();

    SPArray<SStationList> m_stations;
};

class SCompanyListBulk : public staffdesk::SBulkReader {
public:
    explicit SCompanyListBulk(CDatabase* database);

    DWORD GetCompanyID(int row) const { return GetNumber(0, row); }
    CStringW GetCompanyName(int row) const { return GetText(1, row); }
    CStringW GetCompanyNameRuby(int row) const { return GetText(2, row); }
    CStringW GetBranch(int row) const { return GetText(3, row); }
    DWORD GetBusinessID(int row) const { return GetNumber(4, row); }
    CStringW GetPostalCode(int row) const { return GetText(5, row); }
    DWORD GetPrefectureID(int row) const { return GetNumber(6, row); }
    CStringW GetAddress(int row) const { return GetText(7, row); }
    CStringW GetTel(int row) const { return GetText(8, row); }
    CStringW GetFax(int row) const { return GetText(9, row); }
    int GetSpeedDial(int row) const { return static_cast<int>(GetNumber(10, row)); }
    int GetCutoffDay(int row) const { return static_cast<int>(GetNumber(11, row)); }
    int GetPaymentDay(int row) const { return static_cast<int>(GetNumber(12, row)); }
    CStringW GetStationList(int row) const { return GetText(13, row); }
    CStringW GetComment(int row) const { return GetText(14, row); }
    DWORD GetCreatorID(int row) const { return GetNumber(15, row); }
    COleDateTime GetCreatedDate(int row) const { return GetDate(16, row); }
    DWORD GetUpdaterID(int row) const { return GetNumber(17, row); }
    COleDateTime GetUpdatedDate(int row) const { return GetDate(18, row); }
    DWORD GetTradingFlags(int row) const { return GetNumber(19, row); }
    DWORD GetOptionFlags(int row) const { return GetNumber(20, row); }
    CStringW GetChargeCompanyName(int row) const { return GetText(21, row); }
    CStringW GetAccountingCharge(int row) const { return GetText(22, row); }
    CStringW GetAccountingStation(int row) const { return GetText(23, row); }
    CStringW GetAccountingPostalCode(int row) const { return GetText(24, row); }
    DWORD GetAccountingPrefectureID(int row) const { return GetNumber(25, row); }
    CStringW GetAccountingAddress(int row) const { return GetText(26, row); }
    CStringW GetAccountingTel(int row) const { return GetText(27, row); }
    CStringW GetAccountingFax(int row) const { return GetText(28, row); }
    DWORD GetAccountingFlags(int row) const { return GetNumber(29, row); }
    CStringW GetAccountingMemo(int row) const { return GetText(30, row); }
};
