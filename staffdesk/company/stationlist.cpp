#include "staffdesk/company/stationlist.h"

#include "staffdesk/company/companylist.h"
#include "staffdesk/records/columns.h"

IMPLEMENT_DYNAMIC(SStationList, CObject)

SStationList::SStationList(SCompanyList* company, CStringW name, CStringW tel, CStringW fax, int speedDial)
    : m_pCompany(company), m_strName(name), m_strTel(tel), m_strFax(fax), m_nSpeedDial(speedDial) {}

bool SStationList::IsValidText(const CStringW& text) { return text.FindOneOf(u":,") < 0; }

CStringW SStationList::Format() const {
    CStringW s;
    if (static_cast<DWORD>(m_nSpeedDial) != staffdesk::kNone)
        s.Format(u"%s:%s:%s:%d", m_strName.GetString(), m_strTel.GetString(), m_strFax.GetString(), m_nSpeedDial);
    else if (!m_strFax.IsEmpty())
        s.Format(u"%s:%s:%s", m_strName.GetString(), m_strTel.GetString(), m_strFax.GetString());
    else if (!m_strTel.IsEmpty())
        s.Format(u"%s:%s", m_strName.GetString(), m_strTel.GetString());
    else
        s = m_strName;
    return s;
}

bool SStationList::SetName(CStringW name) {
    name.Trim();
    if (name.IsEmpty() || !IsValidText(name)) return false;
    if (m_pCompany != nullptr) {
        SStationList* other = m_pCompany->GetStationList(name);
        if (other != nullptr && other != this) return false;
    }
    m_strName = name;
    if (m_pCompany != nullptr) m_pCompany->WriteStationList();
    return true;
}

bool SStationList::SetData(CStringW name, CStringW tel, CStringW fax, int speedDial) {
    if (!IsValidText(tel) || !IsValidText(fax) || speedDial < 0) return false;
    if (!SetName(name)) return false;
    m_strTel = tel;
    m_strFax = fax;
    m_nSpeedDial = speedDial;
    if (m_pCompany != nullptr) m_pCompany->WriteStationList();
    return true;
}
