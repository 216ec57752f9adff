// The billing settings of a customer company, kept in nine columns of its
// [CompanyList] row: person in charge, department, billing address,
// telephone, fax, flags and remarks.
#pragma once

#include "platform/core/archive.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class SAccountingInfo {
public:
    enum : DWORD {
        WithCharge = 0x1,       // with the person in charge
        WithStation = 0x2,      // with the department
        ReplaceAddress = 0x4,   // the billing address replaces the address
        OriginalInvoice = 0x8,  // an original invoice
    };

    SAccountingInfo() = default;
    SAccountingInfo(const SAccountingInfo&) = default;
    SAccountingInfo& operator=(const SAccountingInfo&) = default;
    ~SAccountingInfo() = default;

    // Texts empty, prefecture none, flags 0.
    void Initialize();
    void CopyData(const SAccountingInfo* other) { *this = *other; }
    // The block inside a company archive of `version` (it writes no version
    // of its own). Loading clears what older versions lack.
    void Serialize(CArchive& ar, int version);

    bool IsWithChargeEnabled() const { return (m_dwFlags & WithCharge) != 0; }
    bool IsWithStationEnabled() const { return (m_dwFlags & WithStation) != 0; }
    bool IsReplaceAddressEnabled() const { return (m_dwFlags & ReplaceAddress) != 0; }
    bool IsOriginalInvoiceEnabled() const { return (m_dwFlags & OriginalInvoice) != 0; }
    void EnableWithCharge(bool on) { SetFlag(WithCharge, on); }
    void EnableWithStation(bool on) { SetFlag(WithStation, on); }
    void EnableReplaceAddress(bool on) { SetFlag(ReplaceAddress, on); }
    void EnableOriginalInvoice(bool on) { SetFlag(OriginalInvoice, on); }

    bool operator==(const SAccountingInfo&) const = default;

    CStringW m_strCharge;      // [AccountingCharge]
    CStringW m_strStation;     // [AccountingStation]
    CStringW m_strPostalCode;  // [AccountingPostalCode]
    DWORD m_dwPrefectureID = 0;  // [AccountingPrefectureID]
    CStringW m_strAddress;     // [AccountingAddress]
    CStringW m_strTel;         // [AccountingTel]
    CStringW m_strFax;         // [AccountingFax]
    DWORD m_dwFlags = 0;       // [AccountingFlags]
    CStringW m_strMemo;        // [AccountingMemo]

private:
    void SetFlag(DWORD bit, bool on) { m_dwFlags = on ? (m_dwFlags | bit) : (m_dwFlags & ~bit); }
};
