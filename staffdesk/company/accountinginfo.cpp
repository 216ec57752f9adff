#include "staffdesk/company/accountinginfo.h"

#include "staffdesk/records/archivetext.h"
#include "staffdesk/records/columns.h"

using staffdesk::LoadText;
using staffdesk::StoreText;

void SAccountingInfo::Initialize() {
    *this = SAccountingInfo();
    m_dwPrefectureID = staffdesk::kNone;
}

void SAccountingInfo::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        StoreText(ar, m_strCharge);
        StoreText(ar, m_strStation);
        StoreText(ar, m_strPostalCode);
        ar << m_dwPrefectureID;
        StoreText(ar, m_strAddress);
        StoreText(ar, m_strTel);
        StoreText(ar, m_strFax);
        ar << m_dwFlags;
        StoreText(ar, m_strMemo);
        return;
    }
    LoadText(ar, m_strCharge);
    if (version >= 15) {
        LoadText(ar, m_strStation);
        LoadText(ar, m_strPostalCode);
        ar >> m_dwPrefectureID;
        LoadText(ar, m_strAddress);
    } else {
        m_strStation.Empty();
        m_strPostalCode.Empty();
        m_dwPrefectureID = staffdesk::kNone;
        m_strAddress.Empty();
    }
    LoadText(ar, m_strTel);
    LoadText(ar, m_strFax);
    if (version >= 14) ar >> m_dwFlags;
    else m_dwFlags = 0;
    if (version >= 15) LoadText(ar, m_strMemo);
    else m_strMemo.Empty();
}
