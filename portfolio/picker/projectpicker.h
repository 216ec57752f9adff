// The data side of the project picker: the caches of companies and persons,
// the filters and sort order, and the rows of the project list as they are
// read from [Project] of "Kiv Document". The dialog shows the rows; the
// connection is always the caller's.
#pragma once

#include <vector>

#include "morv/containers.h"
#include "platform/core/cstring.h"
#include "portfolio/picker/pickeroptions.h"

class CDatabase;
class SCompanyList;
class SUserList;

namespace portfolio {

// One row of the project list.
struct SProjectRow {
    DWORD projectID = kNoProject;
    int planType = 0;
    SCompanyList* orderer = nullptr;  // from the company cache; null when not there
    bool withoutCheckList = false;    // no [ProjectInfo] row names the project
    CStringW texts[kColumnCount];
};

// The list's column headings, alignments (0 left, 1 centre) and the text of
// a project without a check list.
const char16_t* ColumnHeading(int column);
int ColumnAlignment(int column);
extern const char16_t* const kNoCheckListText;

class SProjectPicker {
public:
    static constexpr const char16_t* kInitialSort = u"[OrderedDate] DESC";

    explicit SProjectPicker(CDatabase* database = nullptr);
    ~SProjectPicker();
    SProjectPicker(const SProjectPicker&) = delete;
    SProjectPicker& operator=(const SProjectPicker&) = delete;

    CDatabase* GetDatabase() const { return m_pDatabase; }

    // Reads every live company and person into the caches and sorts them;
    // database errors pass to the caller.
    void LoadCaches();
    const SPArray<SCompanyList>& GetCompanies() const { return m_companies; }
    const SPArray<SUserList>& GetUsers() const { return m_users; }
    // Searched from the last cached entry; null when absent.
    SCompanyList* GetCompanyList(DWORD companyID) const;
    SUserList* GetUserList(DWORD userID) const;
    // Appends the cached persons of the company in cache order; the new size.
    int GetUserIDs(SArray<DWORD>& ids, DWORD companyID) const;

    // Rebuilds the condition from the options (the past days count back
    // from the clock's local time).
    void SetupFilter();
    // SetupFilter, then the projects that match, in the sort order.
    // Database errors pass to the caller as CDBException, as does a filter
    // date outside the calendar; nothing of the picker changes then.
    std::vector<SProjectRow> ReadRows();
    // Takes the rows the list now shows.
    void SetRows(std::vector<SProjectRow> rows) { m_rows = std::move(rows); }
    const std::vector<SProjectRow>& GetRows() const { return m_rows; }
    bool FindProject(int& index, DWORD projectID) const;

    // The sort order after a click on a column heading.
    void SortByColumn(int column) { m_sort = NextSort(column, m_sort); }

    SPickerSettings m_settings;
    SProjectFilter m_filter;
    CStringW m_sort = kInitialSort;

private:
    CDatabase* m_pDatabase;
    SPArray<SCompanyList> m_companies;
    SPArray<SUserList> m_users;
    std::vector<SProjectRow> m_rows;
};

}  // namespace portfolio
