// The static family of every record class: listing a filtered table into
// detached row objects, freeing them, and the comparators' building blocks.
#pragma once

#include "morv/containers.h"
#include "staffdesk/records/bulkreader.h"

namespace staffdesk {

inline constexpr DWORD kRowsetSize = 1000;

// Reads every row of the filter in the sort order through the bulk reader
// `Bulk` into new detached `Row` objects (constructed on a null database)
// stored from index 0; each row gets `fixup` after its columns are copied.
// Returns the number of rows; 0, with the array untouched, when the reader
// cannot be opened or nothing matches. Database errors pass to the caller,
// with the rows stored so far left in the array.
template <class Row, class Bulk, class Fixup>
int ListRows(SPArray<Row>& rows, CDatabase* database, const char16_t* filter, const char16_t* sort, DWORD options,
             bool trimTexts, Fixup fixup) {
    Bulk reader(database);
    reader.SetRowsetSize(kRowsetSize);
    reader.m_strFilter = filter != nullptr ? filter : u"";
    reader.m_strSort = sort != nullptr ? sort : u"";
    if (!reader.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch | options)) return 0;
    int count = 0;
    while (!reader.IsEOF()) {
        const int fetched = static_cast<int>(reader.GetRowsFetched());
        rows.SetSize(count + fetched);
        for (int r = 0; r < fetched; ++r) {
            Row* row = new Row(static_cast<CDatabase*>(nullptr));
            rows[count] = row;
            reader.CopyRow(r, row, trimTexts);
            fixup(*row);
            ++count;
        }
        reader.MoveNext();
    }
    reader.Close();
    return count;
}

template <class Row, class Bulk>
int ListRows(SPArray<Row>& rows, CDatabase* database, const char16_t* filter, const char16_t* sort, DWORD options,
             bool trimTexts = false) {
    return ListRows<Row, Bulk>(rows, database, filter, sort, options, trimTexts, [](Row&) {});
}

// Deletes the rows from the last to the first (null slots skipped); the
// array keeps its size.
template <class Row>
void ReleaseRows(SPArray<Row>& rows) {
    for (INT_PTR i = rows.GetSize() - 1; i >= 0; --i) delete rows[i];
}

// The row behind a qsort argument (a slot of a row array).
template <class Row>
const Row& SlotRow(const void* slot) {
    return **static_cast<Row* const*>(slot);
}

// The 32-bit wrap-around difference a - b.
inline int WrapDifference(DWORD a, DWORD b) { return static_cast<int>(a - b); }

// Text keys: rows with an empty key after those with one; otherwise the
// locale order without regard to case. `decided` is false when both are empty.
int CompareReading(const CStringW& a, const CStringW& b, bool& decided);

}  // namespace staffdesk
