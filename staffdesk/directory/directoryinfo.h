// What the directory's information page shows for a company and/or a
// person: blocks of a heading row and value rows (company, accounting,
// departments, the person's department, the person, the company's persons).
#pragma once

#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/person/userlist.h"

namespace staffdesk {

// Images of the directory's rows.
enum DirectoryImage { kImageNone = -1, kImageCompany = 0, kImagePerson = 1, kImageDepartment = 2 };

struct SInfoRow {
    CStringW label;
    CStringW value;
    int indent = 0;   // 0 for a heading row
    int image = kImageNone;
    DWORD data = 0x7FFFFFFF;  // a person's ID in the persons block

    bool IsHeading() const { return indent == 0; }
};

// The number alone, or "%s 短縮: %04d" with the speed-dial number unless it
// is 0x7FFFFFFF.
CStringW TelephoneText(const CStringW& number, int speedDial);

class SDirectoryInfo {
public:
    // Both records work on the caller's connection.
    explicit SDirectoryInfo(CDatabase* database);

    // The rows for company c and/or person u (0x7FFFFFFF: not given); when
    // only the person is given, the person's company is shown too. An ID
    // that names no row shows no block.
    std::vector<SInfoRow> Fill(DWORD companyID, DWORD personID);

    // Adds a value row; nothing (false) when indent is not 0 and the value
    // is empty.
    static bool AddInfoRow(std::vector<SInfoRow>& rows, const CStringW& label, const CStringW& value, int indent,
                           int image = kImageNone, DWORD data = 0x7FFFFFFF);
    // The lines of a comment, the first labelled.
    static void AddCommentLines(std::vector<SInfoRow>& rows, const CStringW& text, const char16_t* label);

    CDatabase* GetDatabase() const { return m_person.m_pDatabase; }

private:
    bool Query(CRecordset& record, const CStringW& filter);
    void AddHeading(std::vector<SInfoRow>& rows, const char16_t* text, int image);
    void AddDepartment(std::vector<SInfoRow>& rows, SStationList& department);

    SUserList m_person;
    SCompanyList m_company;
};

}  // namespace staffdesk
