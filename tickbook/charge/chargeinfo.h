// [ChargeInfo]: invoices (the paying company, date, amount, discount and
// balance carried, who added, checked and last wrote it, a comment) and
// [TermInfo]: the numbered accounting terms by which buildings are priced.
#pragma once

#include "staffdesk/records/tablerecord.h"

class SChargeInfoBulk;
class STermInfoBulk;

class SChargeInfo : public staffdesk::STableRecord<SChargeInfo> {
public:
    using Bulk = SChargeInfoBulk;
    static constexpr bool kTrimTexts = false;
    explicit SChargeInfo(CDatabase* database = nullptr);
    // A detached copy that re-reads the source's invoice when opened.
    SChargeInfo(const SChargeInfo& other);
    SChargeInfo& operator=(const SChargeInfo& other);
    static const char16_t* Table() { return u"[ChargeInfo]"; }
    static staffdesk::ColumnList GetColumns();

    void Initialize();
    // Copies the columns; the filter then names the copied invoice, no sort.
    void CopyData(const SChargeInfo* other);
    BOOL OpenFromChargeID(DWORD chargeID);
    // Every invoice of the paying company.
    BOOL OpenFromPayerID(DWORD companyID);
    // Add mode with the initial values, no filter and no sort.
    void AddNew() override;
    // Stamps creator and updater (added rows) or the updater when a column
    // changed, then writes. An added invoice keeps the caller's key and is
    // afterwards the record's filter; 0 when the write fails.
    BOOL Update() override;
    bool IsAddition() const { return m_nEditMode == addnew; }

    DWORD m_ChargeID;
    DWORD m_PayCompanyID;
    COleDateTime m_ChargeDate;
    int m_ChargeAmount;
    int m_Discount;
    int m_BalanceCarried;
    COleDateTime m_CreatedDate;
    DWORD m_CreatorID;
    COleDateTime m_CheckedDate;
    DWORD m_CheckerID;
    COleDateTime m_UpdatedDate;
    DWORD m_UpdaterID;
    CStringW m_Comment;

private:
    BOOL OpenFiltered(const char16_t* column, DWORD key);
};

class STermInfo : public staffdesk::STableRecord<STermInfo> {
public:
    using Bulk = STermInfoBulk;
    static constexpr bool kTrimTexts = false;
    explicit STermInfo(CDatabase* database = nullptr);
    STermInfo(const STermInfo& other);
    STermInfo& operator=(const STermInfo& other);
    static const char16_t* Table() { return u"[TermInfo]"; }
    static staffdesk::ColumnList GetColumns();

    void Initialize();
    // Copies the columns; the filter then names the copied term, no sort.
    void CopyData(const STermInfo* other);

    DWORD m_TermInfoID;
    COleDateTime m_TermStart;
    COleDateTime m_TermEnd;  // null while the term is in force
    CStringW m_Memo;
};

class SChargeInfoBulk : public staffdesk::STableBulk<SChargeInfo> {
public:
    using STableBulk::STableBulk;
    DWORD GetChargeID(int row) const { return GetNumber(0, row); }
    DWORD GetPayCompanyID(int row) const { return GetNumber(1, row); }
    COleDateTime GetChargeDate(int row) const { return GetDate(2, row); }
    int GetChargeAmount(int row) const { return static_cast<int>(GetNumber(3, row)); }
    int GetDiscount(int row) const { return static_cast<int>(GetNumber(4, row)); }
    int GetBalanceCarried(int row) const { return static_cast<int>(GetNumber(5, row)); }
    COleDateTime GetCreatedDate(int row) const { return GetDate(6, row); }
    DWORD GetCreatorID(int row) const { return GetNumber(7, row); }
    COleDateTime GetCheckedDate(int row) const { return GetDate(8, row); }
    DWORD GetCheckerID(int row) const { return GetNumber(9, row); }
    COleDateTime GetUpdatedDate(int row) const { return GetDate(10, row); }
    DWORD GetUpdaterID(int row) const { return GetNumber(11, row); }
    CStringW GetComment(int row) const { return GetText(12, row); }
};

class STermInfoBulk : public staffdesk::STableBulk<STermInfo> {
public:
    using STableBulk::STableBulk;
    DWORD GetTermInfoID(int row) const { return GetNumber(0, row); }
    COleDateTime GetTermStart(int row) const { return GetDate(1, row); }
    COleDateTime GetTermEnd(int row) const { return GetDate(2, row); }
    CStringW GetMemo(int row) const { return GetText(3, row); }
};
