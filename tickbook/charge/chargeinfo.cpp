#include "tickbook/charge/chargeinfo.h"

#include "staffdesk/person/userlist.h"

using namespace staffdesk;

namespace {

#define KIV_AMOUNT(R, name, m) KIV_COLUMN(R, name, Int, Int, 0, 0, Zero, m)

const Column kCharge[] = {
    KIV_NUMBER(SChargeInfo, u"[ChargeID]", m_ChargeID),
    KIV_NUMBER(SChargeInfo, u"[PayCompanyID]", m_PayCompanyID),
    KIV_DATE(SChargeInfo, u"[ChargeDate]", m_ChargeDate),
    KIV_AMOUNT(SChargeInfo, u"[ChargeAmount]", m_ChargeAmount),
    KIV_AMOUNT(SChargeInfo, u"[Discount]", m_Discount),
    KIV_AMOUNT(SChargeInfo, u"[BalanceCarried]", m_BalanceCarried),
    KIV_DATE(SChargeInfo, u"[CreatedDate]", m_CreatedDate),
    KIV_NUMBER(SChargeInfo, u"[CreatorID]", m_CreatorID),
    KIV_DATE(SChargeInfo, u"[CheckedDate]", m_CheckedDate),
    KIV_NUMBER(SChargeInfo, u"[CheckerID]", m_CheckerID),
    KIV_DATE(SChargeInfo, u"[UpdatedDate]", m_UpdatedDate),
    KIV_NUMBER(SChargeInfo, u"[UpdaterID]", m_UpdaterID),
    KIV_TEXT(SChargeInfo, u"[Comment]", kLongText, kMeasured, m_Comment),
};

const Column kTerm[] = {
    KIV_NUMBER(STermInfo, u"[TermInfoID]", m_TermInfoID),
    KIV_DATE(STermInfo, u"[TermStart]", m_TermStart),
    KIV_DATE(STermInfo, u"[TermEnd]", m_TermEnd),
    // Memos are short: 100 characters until measured or when none is stored.
    WithUnmeasuredWidth(KIV_TEXT(STermInfo, u"[Memo]", 200, kMeasured, m_Memo), 100),
};

COleDateTime NullDate() {
    COleDateTime d;
    d.SetStatus(COleDateTime::null);
    return d;
}

}  // namespace

ColumnList SChargeInfo::GetColumns() { return kCharge; }
ColumnList STermInfo::GetColumns() { return kTerm; }

// ---- invoices --------------------------------------------------------------------

SChargeInfo::SChargeInfo(CDatabase* database) : STableRecord(database) { Initialize(); }

SChargeInfo::SChargeInfo(const SChargeInfo& other) : STableRecord(other) { CopyData(&other); }

SChargeInfo& SChargeInfo::operator=(const SChargeInfo& other) {
    CopyData(&other);
    return *this;
}

void SChargeInfo::Initialize() {
    m_ChargeID = m_PayCompanyID = m_CreatorID = m_CheckerID = m_UpdaterID = kNone;
    m_ChargeAmount = m_Discount = m_BalanceCarried = 0;
    m_ChargeDate = m_CreatedDate = m_CheckedDate = m_UpdatedDate = NullDate();
    m_Comment.Empty();
}

void SChargeInfo::CopyData(const SChargeInfo* other) {
    if (other != this) CopyColumns(this, other, kCharge);
    m_strFilter.Format(u"[ChargeID] = %d", static_cast<int>(m_ChargeID));
    m_filterParams.clear();
    m_strSort.Empty();
}

BOOL SChargeInfo::OpenFiltered(const char16_t* column, DWORD key) {
    m_strFilter.Format(u"%s = %d", column, static_cast<int>(key));
    m_filterParams.clear();
    return Open(CRecordset::dynaset, nullptr, CRecordset::none);
}

BOOL SChargeInfo::OpenFromChargeID(DWORD chargeID) { return OpenFiltered(u"[ChargeID]", chargeID); }
BOOL SChargeInfo::OpenFromPayerID(DWORD companyID) { return OpenFiltered(u"[PayCompanyID]", companyID); }

void SChargeInfo::AddNew() {
    CRecordset::AddNew();
    Initialize();
    m_strFilter.Empty();
    m_filterParams.clear();
    m_strSort.Empty();
}

BOOL SChargeInfo::Update() {
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const DWORD user = SUserList::GetLogonUserID(m_pDatabase);
    if (IsAddition()) {
        m_CreatorID = m_UpdaterID = user;
        m_CreatedDate = m_UpdatedDate = now;
        if (!CRecordset::Update()) return FALSE;
        m_strFilter.Format(u"[ChargeID] = %d", static_cast<int>(m_ChargeID));
        m_filterParams.clear();
        return TRUE;
    }
    if (AnyColumnDirty(*this, this, kCharge)) {
        m_UpdaterID = user;
        m_UpdatedDate = now;
    }
    return CRecordset::Update();
}

// ---- terms -----------------------------------------------------------------------

STermInfo::STermInfo(CDatabase* database) : STableRecord(database) { Initialize(); }

STermInfo::STermInfo(const STermInfo& other) : STableRecord(other) { CopyData(&other); }

STermInfo& STermInfo::operator=(const STermInfo& other) {
    CopyData(&other);
    return *this;
}

void STermInfo::Initialize() {
    m_TermInfoID = kNone;
    m_TermStart = m_TermEnd = NullDate();
    m_Memo.Empty();
}

void STermInfo::CopyData(const STermInfo* other) {
    if (other != this) CopyColumns(this, other, kTerm);
    m_strFilter.Format(u"[TermInfoID] = %d", static_cast<int>(m_TermInfoID));
    m_filterParams.clear();
    m_strSort.Empty();
}
