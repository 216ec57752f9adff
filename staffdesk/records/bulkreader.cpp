#include "staffdesk/records/bulkreader.h"

#include <algorithm>
#include <cstring>

#include "morv/database.h"

namespace staffdesk {

SBulkReader::SBulkReader(CDatabase* database, const char16_t* table, ColumnList columns)
    : CRecordset(database),
      m_strTable(table),
      m_columns(columns),
      m_values(columns.size(), nullptr),
      m_lengths(columns.size(), nullptr),
      m_widths(columns.size(), 0) {
    m_nFields = static_cast<UINT>(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].bulk == Kind::Binary) m_widths[i] = kUnmeasuredWidth;
        if (columns[i].bulk != Kind::Text) continue;
        m_widths[i] = columns[i].width == kMeasured ? columns[i].unmeasured : columns[i].width + 1;
    }
}

SBulkReader::~SBulkReader() { Close(); }

CStringW SBulkReader::GetDefaultConnect() { return u"ODBC;DSN=Kiv Document"; }
CStringW SBulkReader::GetDefaultSQL() { return m_strTable; }

void SBulkReader::MeasureLongColumns() {
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const bool binary = m_columns[i].bulk == Kind::Binary;
        if (!binary && (m_columns[i].bulk != Kind::Text || m_columns[i].width != kMeasured)) continue;
        SRecordLength length(m_pDatabase);
        const int longest = length.GetMaxLength(m_columns[i].name, this);
        m_widths[i] = longest > 0 ? longest + 1 : binary ? kUnmeasuredWidth : m_columns[i].unmeasured;
    }
}

BOOL SBulkReader::Open(UINT openType, const char16_t* sql, DWORD options) {
    if (std::any_of(m_columns.begin(), m_columns.end(),
                    [](const Column& c) { return (c.bulk == Kind::Text && c.width == kMeasured) || c.bulk == Kind::Binary; }))
        MeasureLongColumns();
    return CRecordset::Open(openType, sql, options);
}

void SBulkReader::DoBulkFieldExchange(CFieldExchange* fx) {
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        void** buffer = &m_values[i];
        LONG** lengths = &m_lengths[i];
        switch (c.bulk) {
        case Kind::Long: RFX_Long_Bulk(fx, c.name, reinterpret_cast<LONG**>(buffer), lengths); break;
        case Kind::Int: RFX_Int_Bulk(fx, c.name, reinterpret_cast<int**>(buffer), lengths); break;
        case Kind::Byte: RFX_Byte_Bulk(fx, c.name, reinterpret_cast<BYTE**>(buffer), lengths); break;
        case Kind::Double: RFX_Double_Bulk(fx, c.name, reinterpret_cast<double**>(buffer), lengths); break;
        case Kind::Text:
            RFX_Text_Bulk(fx, c.name, reinterpret_cast<char16_t**>(buffer), lengths, m_widths[i]);
            break;
        case Kind::Date: RFX_Date_Bulk(fx, c.name, reinterpret_cast<TIMESTAMP_STRUCT**>(buffer), lengths); break;
        case Kind::Binary: RFX_Binary_Bulk(fx, c.name, reinterpret_cast<BYTE**>(buffer), lengths, m_widths[i]); break;
        }
    }
}

bool SBulkReader::IsNull(int column, int row) const {
    const LONG* lengths = m_lengths[static_cast<size_t>(column)];
    return lengths == nullptr || m_values[static_cast<size_t>(column)] == nullptr || row < 0 ||
           static_cast<DWORD>(row) >= GetRowsFetched() || lengths[row] == SQL_NULL_DATA;
}

const void* SBulkReader::Cell(int column, int row) const {
    const auto* base = static_cast<const BYTE*>(m_values[static_cast<size_t>(column)]);
    size_t size = 0;
    switch (m_columns[static_cast<size_t>(column)].bulk) {
    case Kind::Long:
    case Kind::Int: size = 4; break;
    case Kind::Byte: size = 1; break;
    case Kind::Double: size = sizeof(double); break;
    case Kind::Text: size = static_cast<size_t>(m_widths[static_cast<size_t>(column)]) * sizeof(char16_t); break;
    case Kind::Date: size = sizeof(TIMESTAMP_STRUCT); break;
    case Kind::Binary: size = static_cast<size_t>(m_widths[static_cast<size_t>(column)]); break;
    }
    return base + size * static_cast<size_t>(row);
}

DWORD SBulkReader::GetNumber(int column, int row) const {
    const Column& c = m_columns[static_cast<size_t>(column)];
    if (IsNull(column, row)) return c.null == NullAs::Zero ? 0 : kNone;
    if (c.bulk == Kind::Byte) return *static_cast<const BYTE*>(Cell(column, row));
    DWORD v;
    std::memcpy(&v, Cell(column, row), sizeof v);
    return v;
}

double SBulkReader::GetReal(int column, int row) const {
    if (IsNull(column, row)) return m_columns[static_cast<size_t>(column)].null == NullAs::Zero ? 0.0 : kNoneReal;
    double v;
    std::memcpy(&v, Cell(column, row), sizeof v);
    return v;
}

CStringW SBulkReader::GetText(int column, int row, bool trimRight) const {
    if (IsNull(column, row)) return CStringW();
    const LONG bytes = m_lengths[static_cast<size_t>(column)][row];
    const int room = m_widths[static_cast<size_t>(column)] - 1;
    const int chars = std::clamp(static_cast<int>(bytes / 2), 0, std::max(room, 0));
    const auto* text = static_cast<const char16_t*>(Cell(column, row));
    int n = 0;
    while (n < chars && text[n] != 0) ++n;
    CStringW s(text, n);
    if (trimRight) s.TrimRight();
    return s;
}

bool SBulkReader::GetBinary(int column, int row, const BYTE*& data, UINT& length) const {
    if (IsNull(column, row)) return false;
    const LONG stored = m_lengths[static_cast<size_t>(column)][row];
    // Never more than the row's buffer holds.
    const LONG room = m_widths[static_cast<size_t>(column)];
    if (stored <= 0) return false;
    data = static_cast<const BYTE*>(Cell(column, row));
    length = static_cast<UINT>(std::min(stored, room));
    return true;
}

COleDateTime SBulkReader::GetDate(int column, int row) const {
    COleDateTime d;
    if (IsNull(column, row)) {
        d.SetStatus(COleDateTime::null);
        return d;
    }
    TIMESTAMP_STRUCT ts;
    std::memcpy(&ts, Cell(column, row), sizeof ts);
    d.SetDateTime(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second);
    return d;
}

void SBulkReader::CopyRow(int row, void* record, bool trimTexts) const {
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        const int col = static_cast<int>(i);
        void* p = c.at(record);
        switch (c.kind) {
        case Kind::Long: *static_cast<DWORD*>(p) = GetNumber(col, row); break;
        case Kind::Int: *static_cast<int*>(p) = static_cast<int>(GetNumber(col, row)); break;
        case Kind::Byte: *static_cast<BYTE*>(p) = static_cast<BYTE>(GetNumber(col, row)); break;
        case Kind::Double: *static_cast<double*>(p) = GetReal(col, row); break;
        case Kind::Text: *static_cast<CStringW*>(p) = GetText(col, row, trimTexts); break;
        case Kind::Date: *static_cast<COleDateTime*>(p) = GetDate(col, row); break;
        case Kind::Binary: break;
        }
    }
}

}  // namespace staffdesk
