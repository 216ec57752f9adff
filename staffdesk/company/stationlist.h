// One department or branch office of a customer company. The company owns
// its departments and keeps them in its [StationList] column as text:
// "name:tel:fax:speed dial" entries joined by ", " (trailing empty fields
// left out). No text of a department may hold ":" or ",".
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/object.h"

class SCompanyList;

class SStationList : public CObject {
    DECLARE_DYNAMIC(SStationList)

public:
    SStationList() = default;
    // Takes the values unchecked (used when the text form is read).
    SStationList(SCompanyList* company, CStringW name, CStringW tel, CStringW fax, int speedDial);
    SStationList(const SStationList& other) = default;
    SStationList& operator=(const SStationList& other) = default;

    // Trims the name; refuses an empty name, one holding ":" or ",", or the
    // name of another department of the same company. Rewrites the
    // company's text form.
    bool SetName(CStringW name);
    // Refuses a telephone or fax holding ":" or ",", a negative speed dial,
    // or a name that SetName refuses.
    bool SetData(CStringW name, CStringW tel, CStringW fax, int speedDial);

    // Equal when the names are equal (case counts).
    bool operator==(const SStationList& other) const { return m_strName == other.m_strName; }
    bool operator!=(const SStationList& other) const { return !(*this == other); }

    // The entry of the text form.
    CStringW Format() const;
    // Whether a text may be stored in the text form.
    static bool IsValidText(const CStringW& text);

    SCompanyList* m_pCompany = nullptr;
    CStringW m_strName;
    CStringW m_strTel;
    CStringW m_strFax;
    int m_nSpeedDial = 0x7FFFFFFF;
};
