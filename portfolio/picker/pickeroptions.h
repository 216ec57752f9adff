// The settings of the project picker: its filters (name words, orderer
// companies, prefectures, ordered date), the last chosen project, the window
// rectangle and the column widths, kept under
// HKEY_CURRENT_USER\Software\Morv\ProjectManager; the WHERE condition the
// filters give; the sort order a column click gives.
#pragma once

#include <vector>

#include "morv/containers.h"
#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/core/types.h"
#include "platform/db/value.h"

namespace portfolio {

constexpr DWORD kNoProject = 0x7FFFFFFF;
constexpr int kColumnCount = 8;

// The filters that the picker and its options dialog edit.
struct SPickerOptions {
    enum DateTypes { NoDate = 0, PastDays = 1, Period = 2 };

    BOOL EnableProjectName = FALSE;
    CStringW ProjectName;  // words separated by blanks
    BOOL EnableOrdererName = FALSE;
    BOOL EnablePrefecture = FALSE;
    int DateType = NoDate;
    SArray<DWORD> OrdererIDs;     // [CompanyID] values
    SArray<DWORD> PrefectureIDs;  // 0 to 46
    COleDateTimeSpan BeforeDate;  // days of PastDays
    COleDateTime StartDate;       // the period of Period; the end day is outside
    COleDateTime EndDate;
};

// Everything the picker keeps in the registry.
struct SPickerSettings {
    static const int kDefaultWidths[kColumnCount];

    SPickerSettings();

    DWORD ProjectID = kNoProject;
    CRect Window;
    int Widths[kColumnCount];
    SPickerOptions Options;

    // Reads every value; a missing value (or key) keeps the default.
    void Load();
    // Section Setting: ProjectID, Window and the widths.
    void SaveSetting() const;
    // Sections Option, OrdererIDs and PrefectureIDs.
    void SaveOption() const;
};

// The WHERE condition of the listing. `text` is the condition as the
// original wrote it with every value inside the text (quotes doubled and
// LIKE wildcards bracketed, so it is also safe on SQL Server); `where` is
// what runs: the same condition with a '?' for every value, bound from
// `params` in order. `valid` is false when a date of the filter lies outside
// the calendar.
struct SProjectFilter {
    CStringW text;
    CStringW where;
    std::vector<platform::db::DbValue> params;
    bool valid = true;
};

// The condition for the options at local time `now`.
SProjectFilter SetupFilter(const SPickerOptions& options, const COleDateTime& now);

// The name filter's words: split at every ASCII blank, trimmed; two blanks
// in a row give an empty word (which matches every name).
CStringArray NameWords(const CStringW& text);

// A LIKE pattern for a name containing `word` literally, with '!' as the
// escape character.
CStringW ContainsPattern(const CStringW& word);

// The sort order after a click on `column` with `current` in force (columns
// 0 and 7 and unknown ones keep it).
CStringW NextSort(int column, const CStringW& current);

// Whether a saved window rectangle is used: width and height 1 to 1999.
bool IsUsableWindowRect(const CRect& rect);

// Sides of a border being dragged (WMSZ_ values).
enum SizingEdge { EdgeLeft = 1, EdgeRight = 2, EdgeTop = 3, EdgeTopLeft = 4, EdgeTopRight = 5, EdgeBottom = 6,
                  EdgeBottomLeft = 7, EdgeBottomRight = 8 };
constexpr int kMinWindowWidth = 480;
constexpr int kMinWindowHeight = 360;
// Keeps a window rectangle being dragged at least 480 x 360 by moving the
// dragged sides.
void ClampSizing(int edge, CRect& rect);

// Where the picker's controls go when its client area changes size: the
// list keeps its margins to all four edges, the name box its left edge and
// its right edge's offset from the horizontal centre, the company box its
// left edge's offset from the centre and its right edge's offset from the
// right edge, the buttons their offsets from the bottom-right corner.
class SPickerLayout {
public:
    enum Control { List, NameBox, CompanyBox, OptionButton, OpenButton, CancelButton, ControlCount };

    // Records the template's placement in a client area of `client` size.
    void Record(const CSize& client, const CRect (&controls)[ControlCount]);
    // The rectangles for a client area of `client` size.
    void Place(const CSize& client, CRect (&controls)[ControlCount]) const;

private:
    CRect m_margins[ControlCount];  // per-control distances as Record saw them
};

}  // namespace portfolio
