// What the formwork and the concrete statement share: a table of quantities
// by span, floor, parts code (always 128) and column (extraction item or
// concrete kind), its rounded totals over a page tree's checked pages, the
// three page trees by floor and span, and the text of the summary tables.
#pragma once

#include <functional>
#include <vector>

#include "kivlist/grid/cellgrid.h"
#include "kivlist/statement/pagemap.h"
#include "morv/containers.h"
#include "platform/core/cstring.h"

class SQuantityTable {
public:
    static constexpr int kParts = 128;

    // Every cell 0.
    void Reset(int spans, int floors, int columns);
    void Free() { Reset(0, 0, 0); }
    int GetSpanCount() const { return m_nSpans; }
    int GetFloorCount() const { return m_nFloors; }
    int GetColumnCount() const { return m_nColumns; }
    bool IsEmpty() const { return m_aCells.empty(); }

    // The columns of one cell [span][floor][part].
    double* Cells(int span, int floor, int part) { return &m_aCells[Index(span, floor, part)]; }
    const double* Cells(int span, int floor, int part) const { return &m_aCells[Index(span, floor, part)]; }
    void Scale(double factor);

    // The sum over spans × floors × parts (span and floor index -1: all;
    // part kAnyPageID: all 128) of cell(values of one cell). With a tree,
    // only parts of its checked statement pages under the span and floor
    // count: once for every such page, or once at most when onceOnly.
    double Sum(int span, int floor, int part, const SPageMaps* tree, const SArray<DWORD>& spanIDs,
               const SArray<DWORD>& floorIDs, bool onceOnly,
               const std::function<double(const double*)>& cell) const;

private:
    size_t Index(int span, int floor, int part) const
    {
        return ((static_cast<size_t>(span) * m_nFloors + floor) * kParts + part) * m_nColumns;
    }

    int m_nSpans = 0;
    int m_nFloors = 0;
    int m_nColumns = 0;
    std::vector<double> m_aCells;
};

// The position of the ID in the list: -1 for kAnyPageID, -2 when absent.
int FindListIndex(const SArray<DWORD>& list, DWORD id);

// Keeps, in order, the IDs of the list for which keep(id) holds: how both
// statements drop the floors, spans and kinds their report has nothing for.
void KeepListIDs(SArray<DWORD>& list, const std::function<bool(DWORD)>& keep);

// A statement's parts list: kAnyPageID (every part) first, then each parts
// code (0 to 127) for which has(code) holds.
void BuildPartList(SArray<int>& parts, const std::function<bool(int)>& has);

// The labels a statement's page trees are built from.
struct SStatementTreeSource {
    // Whether the report has records for the span (kAnyPageID: every span of
    // the span list), the floor and the parts code (kAnyPageID: any part).
    std::function<bool(DWORD span, DWORD floor, int part)> hasRecords;
    // Whether it has opening records for the span (as above) and the floor.
    std::function<bool(DWORD span, DWORD floor)> hasOpenings;
};

// The three trees: "全体" (its root the span's group when there is only
// one span), and with several spans "スパン/フロア" and "フロア/スパン".
// Floors are taken from the last to the first, spans in list order. The
// roots are returned in that order; the caller takes them.
std::vector<SPageMaps*> BuildStatementTrees(const SArray<DWORD>& spans, const SArray<DWORD>& floors,
                                            const SArray<int>& parts, const SStatementTreeSource& source);

// One column of a summary table: its name, whether its values are
// bracketed and its value for a span and a floor (kAnyPageID: all).
struct SSummaryColumn {
    CStringW name;
    bool bracket = false;
    std::function<double(DWORD span, DWORD floor)> value;
};

// Where the labels of a summary table stand; the two statements place
// them apart.
struct SSummaryLayout {
    // A data column j (1 .. 12) of a block stands at 10·j + valueOffset.
    int valueOffset = 3;
    // Floor rows of the floor table, and its span row's width.
    int floorColumn = 3;
    int floorWidth = 10;
    int spanWidth = 10;
    // Inner rows (spans under a floor, floors under a span).
    int innerWidth = 11;
    // Inner names of 10 cells or more are cut and followed by "...".
    bool cutNames = false;
};

// A summary table of title type 0 to 5 for the columns, as text and drawn
// on the cell grid. Text: texts in double quotes (inner quotes doubled), values
// "%0.2f" after the separator; a bracketed value is written quoted in
// parentheses when bracketValues is set; the heading line ends with two
// line ends, or one when singleHeadingEnd.
struct SSummaryTable {
    const SPageMaps* tree = nullptr;
    const SArray<DWORD>* spans = nullptr;
    const SArray<DWORD>* floors = nullptr;
    DWORD pageSpan = kAnyPageID;
    std::function<CStringW(DWORD)> spanName;
    std::function<CStringW(DWORD)> floorName;
    bool bracketValues = false;
    bool singleHeadingEnd = false;
    // An empty line after every floor or span subtotal (and none more before
    // the grand total) instead of one empty line before the grand total.
    bool blankAfterSubtotal = false;

    void Write(CStringW& out, int titleType, const std::vector<SSummaryColumn>& columns, const char16_t* separator,
               const char16_t* lineEnd) const;

    // Draws (or, without a device context, measures) the table from the
    // row in blocks of 12 columns, the labels repeated in every block; rows
    // count the checked pages only. Returns the row after the last block.
    int Draw(SCellGrid& grid, CDC* dc, int row, int titleType, const std::vector<SSummaryColumn>& columns,
             const SSummaryLayout& layout) const;
};

// The name as a summary table shows it: cut to what fits in 10 cells and
// followed by "..." when it takes 10 cells or more.
CStringW CutSummaryName(const CStringW& name);
