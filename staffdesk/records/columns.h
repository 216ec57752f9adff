// The common frame of the directory and work-order tables: every table is
// described once as a list of columns in bind order, and the single-row
// exchange, the bulk reader's buffers and getters, the copy of a fetched
// row into a detached row object, the dirty test of the stamps and the
// table's CREATE TABLE statement all follow from that list.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "morv/containers.h"
#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/core/types.h"
#include "platform/db/recordset.h"

namespace staffdesk {

// The system's value for "no ID" and "no number".
inline constexpr DWORD kNone = 0x7FFFFFFF;
// What a NULL real column reads as in the work-order tables.
inline constexpr double kNoneReal = 2147483647.0;
// Widths of the texts, in characters.
inline constexpr int kLongText = 16000;  // [Comment], [StationList]
inline constexpr int kMeasured = 0;      // bulk width of a long column: measured before opening
inline constexpr int kUnmeasuredWidth = 1024;

// Binary: a long-binary column read only in bulk (never bound per row).
enum class Kind : unsigned char { Long, Int, Byte, Double, Text, Date, Binary };
// The value a NULL number takes when it is copied out of a bulk buffer.
enum class NullAs : unsigned char { None, Zero };

struct Column {
    const char16_t* name;  // bracketed, e.g. "[CompanyID]"
    Kind kind;             // single-row exchange
    Kind bulk;             // bulk exchange (RFX_Long_Bulk or RFX_Int_Bulk for numbers)
    int length;            // text: single-row maximum length in characters
    int width;             // text: bulk width in characters without the terminator; kMeasured
                           // (binary: always measured, in bytes)
    NullAs null;           // numbers: the listing's value for NULL
    void* (*at)(void* record);  // the member of a record object
    // Measured texts: the bulk width in characters (terminator included)
    // before measuring and when nothing is stored.
    int unmeasured = kUnmeasuredWidth;
};

using ColumnList = std::span<const Column>;

// Column list entries. `R` is the record class, `m` the member expression.
#define KIV_COLUMN(R, name, kind, bulk, length, width, null, m)                                                  \
    ::staffdesk::Column {                                                                                        \
        name, ::staffdesk::Kind::kind, ::staffdesk::Kind::bulk, length, width, ::staffdesk::NullAs::null,          \
            [](void* r) -> void* { return &static_cast<R*>(r)->m; }                                              \
    }
#define KIV_NUMBER(R, name, m) KIV_COLUMN(R, name, Long, Long, 0, 0, None, m)
#define KIV_FLAGS(R, name, m) KIV_COLUMN(R, name, Long, Long, 0, 0, Zero, m)
#define KIV_TEXT(R, name, length, width, m) KIV_COLUMN(R, name, Text, Text, length, width, None, m)
#define KIV_DATE(R, name, m) KIV_COLUMN(R, name, Date, Date, 0, 0, None, m)

// A measured text column whose width is `unmeasured` characters (terminator
// included) until measured and when nothing is stored.
constexpr Column WithUnmeasuredWidth(Column c, int unmeasured) {
    c.unmeasured = unmeasured;
    return c;
}

// Date exchange of a table: the directory's plain date exchange, or the
// work-order form that also writes a null date as NULL.
enum class DateExchange { Plain, NullFromStatus };

// Binds the columns for single-row exchange.
void ExchangeColumns(CFieldExchange* fx, void* record, ColumnList columns, DateExchange dates = DateExchange::Plain);

// Whether any column of the open record has been changed since Edit/AddNew.
bool AnyColumnDirty(CRecordset& rs, void* record, ColumnList columns);

// After a fetch: numbers of the listed columns that came back NULL become
// the "none" value (MFC leaves its own pseudo-null there).
void NoneForNullNumbers(CRecordset& rs, void* record, ColumnList columns);

// Two column lists one after the other.
template <size_t N, size_t M>
std::array<Column, N + M> JoinColumns(const Column (&first)[N], const Column (&second)[M]) {
    std::array<Column, N + M> all{};
    for (size_t i = 0; i < N; ++i) all[i] = first[i];
    for (size_t i = 0; i < M; ++i) all[N + i] = second[i];
    return all;
}

// Copies the listed members from one record object to another of its class.
void CopyColumns(void* to, const void* from, ColumnList columns);

// Trims trailing white space of every text column of the record.
void TrimTexts(void* record, ColumnList columns);

// The CREATE TABLE statement of a table, in the SQL Server dialect
// (the dialect layer rewrites it for the other engines). `keys` are the
// primary key's columns, bracketed, separated by commas.
CStringW CreateTableSql(const char16_t* table, ColumnList columns, const char16_t* keys);

// A filter "<column> = <value>" with the key in decimal (negative keys of
// removed rows print with their sign).
CStringW KeyFilter(const char16_t* column, DWORD key);

}  // namespace staffdesk
