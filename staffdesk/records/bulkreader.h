// The bulk reader of a table: multi-row fetch buffers of every column of the
// table's bulk column list, getters by column and row, and the copy of a
// fetched row into a detached row object. Texts longer than their width
// arrive cut to it; long columns (width kMeasured) are sized to the longest
// stored value over the reader's filter before the reader opens.
#pragma once

#include <vector>

#include "staffdesk/records/columns.h"

namespace staffdesk {

class SBulkReader : public CRecordset {
public:
    SBulkReader(CDatabase* database, const char16_t* table, ColumnList columns);
    ~SBulkReader() override;

    // Measures the long columns first (when the reader has any), then opens.
    BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char16_t* sql = nullptr, DWORD options = none) override;
    CStringW GetDefaultConnect() override;
    CStringW GetDefaultSQL() override;
    void DoBulkFieldExchange(CFieldExchange* fx) override;

    // Values of column `column` (index in the bulk list) in row `row` of the
    // rowset last fetched. A NULL number gives the column's NULL value
    // (0x7FFFFFFF or 0; reals 2147483647.0 or 0), a NULL text the empty string, a NULL date a date
    // with status null.
    DWORD GetNumber(int column, int row) const;
    double GetReal(int column, int row) const;
    CStringW GetText(int column, int row, bool trimRight = false) const;
    COleDateTime GetDate(int column, int row) const;
    bool IsNull(int column, int row) const;
    // The stored bytes of a binary column (at most the row's buffer); false
    // for NULL or empty data.
    bool GetBinary(int column, int row, const BYTE*& data, UINT& length) const;

    // The width of a text column in characters, terminator included.
    int GetWidth(int column) const { return m_widths[static_cast<size_t>(column)]; }
    // Copies every column of a fetched row into the record's members.
    void CopyRow(int row, void* record, bool trimTexts = false) const;

    const ColumnList& GetColumns() const { return m_columns; }

protected:
    // Sizes the long columns: max(datalength) over the table and filter,
    // + 1, or the column's unmeasured width (1024 characters unless the
    // column says otherwise) when nothing is stored.
    void MeasureLongColumns();

private:
    const void* Cell(int column, int row) const;

    CStringW m_strTable;
    ColumnList m_columns;
    std::vector<void*> m_values;   // one buffer per column, allocated by the recordset
    std::vector<LONG*> m_lengths;  // one length/indicator array per column
    std::vector<int> m_widths;     // text columns: characters per row, terminator included
};

}  // namespace staffdesk
