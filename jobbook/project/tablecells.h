// Small helpers of the database tables of the project store: the values of
// one row of a bulk rowset with the tables' NULL values, opening a fresh
// recordset on one row chosen by its ID, and the time stamp of a change.
#pragma once

#include "morv/containers.h"
#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/db/recordset.h"

namespace kivtable {

constexpr DWORD kNone = 0x7fffffff;
constexpr DWORD kRemovedBit = 0x80000000;

inline bool IsNullCell(const LONG* lengths, int row) { return lengths == nullptr || lengths[row] == SQL_NULL_DATA; }

// A 32-bit number; `none` when NULL.
DWORD NumberAt(const LONG* values, const LONG* lengths, int row, DWORD none = kNone);
int IntAt(const int* values, const LONG* lengths, int row, int none);
BYTE ByteAt(const BYTE* values, const LONG* lengths, int row);
double DoubleAt(const double* values, const LONG* lengths, int row);
// The row's text from a column buffer of `width` characters per row
// (terminator included), as long as the column gives it (a NUL inside is
// kept); empty when NULL.
CStringW TextAt(const char16_t* values, const LONG* lengths, int row, int width);
// A null date when NULL; otherwise the stamp to the second (invalid when it
// is no date).
COleDateTime DateAt(const TIMESTAMP_STRUCT* values, const LONG* lengths, int row);

// The local time of now, to the second.
COleDateTime Now();
// A null date.
COleDateTime NullDate();

// Opens `rs` on the row whose `column` equals `id` (bound, not pasted);
// true when it opened and has the row. Database errors pass on.
bool OpenRow(CRecordset& rs, const char16_t* column, DWORD id, UINT openType, DWORD options);

// Whether a text fits a column of `length` characters, counted as UTF-16
// units (no engine counts more), and holds no surrogate without its partner
// and no NUL; otherwise false, with the reason naming the field (`label`) in
// *reason. A longer text would be cut or refused by the database, half a
// pair stored joined to the character after it, and a NUL kept by one
// engine and cut off by another, so the store refuses such a text before it
// writes anything.
bool FitsColumn(const CStringW& text, const char16_t* label, int length, CStringW* reason);

// What names the database a connection is open on, so that a row read
// through one connection is known again through another, and a row of
// another database under the same ID is not taken for it: the embedded
// database's file (its device and node: a copy is another database, a
// second name of the file the same); on PostgreSQL the server's address
// and port, the database and the [Building] table the connection's search
// path finds (by their object IDs: another database or schema of the same
// server is another); elsewhere the names of the server and the database
// as the driver gives them. Empty when the connection is not open.
// Database errors pass on.
CStringW DatabaseOf(CDatabase* database);

// Whether a caller's filter or sort text is one clause (nothing after it
// could start a second statement).
bool IsOneClause(const char16_t* text);

// A recordset on a table of "Kiv Document" that knows whether it is open
// on the database (the flag the rows it fills take over).
class SStoreRecordset : public CRecordset {
public:
    explicit SStoreRecordset(CDatabase* database) : CRecordset(database) {}
    BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char16_t* sql = nullptr, DWORD options = none) override;
    void Close() override;
    bool IsDatabase() const { return m_bDatabase; }
    CStringW GetDefaultConnect() override;

private:
    bool m_bDatabase = false;
};

// Sets (removed) or clears bit 31 of `field` in the row whose `keyColumn`
// equals `id`; false when there is no such row, or when `field` does not
// hold `only` (unless that is kNone).
template <class Rs>
bool SetRemovedBit(CDatabase* database, const char16_t* keyColumn, DWORD id, LONG Rs::*field, bool removed,
                   DWORD only = kNone) {
    Rs rs(database);
    if (!OpenRow(rs, keyColumn, id, CRecordset::dynaset, CRecordset::none)) return false;
    if (only != kNone && static_cast<DWORD>(rs.*field) != only) {
        rs.Close();
        return false;
    }
    rs.Edit();
    const DWORD value = static_cast<DWORD>(rs.*field);
    rs.*field = static_cast<LONG>(removed ? value | kRemovedBit : value & ~kRemovedBit);
    rs.CRecordset::Update();
    rs.Close();
    return true;
}

// Lists the rows of an opened bulk recordset into new objects appended to
// `out`, each filled by the bulk's CopyRow and flagged as from the
// database; the number added. Closes the recordset.
template <class Bulk, class T>
int ListRows(Bulk& rs, SPArray<T>& out) {
    int added = 0;
    while (!rs.IsEOF()) {
        const INT_PTR first = out.GetSize();
        const int fetched = static_cast<int>(rs.GetRowsFetched());
        out.SetSize(first + fetched);
        for (int row = 0; row < fetched; ++row) {
            auto* item = new T();
            rs.CopyRow(row, item);
            item->SetDatabase(true);
            out.SetAt(first + row, item);
            ++added;
        }
        rs.MoveNext();
    }
    rs.Close();
    return added;
}

// The same, each item added then given the row it came from in the
// database of the connection (`setOrigin(item, here)`, `here` as
// DatabaseOf names it, asked once).
template <class Bulk, class T, class SetOrigin>
int ListRows(Bulk& rs, SPArray<T>& out, CDatabase* database, SetOrigin setOrigin) {
    const INT_PTR first = out.GetSize();
    const int added = ListRows(rs, out);
    if (added > 0) {
        const CStringW here = DatabaseOf(database);
        for (INT_PTR i = first; i < out.GetSize(); ++i) setOrigin(out[i], here);
    }
    return added;
}

// Deletes what the array holds, last first; the array keeps its entries.
template <class T>
void DeleteAll(SPArray<T>& items) {
    for (INT_PTR i = items.GetSize() - 1; i >= 0; --i) delete items.GetAt(i);
}

// CREATE TABLE statements (in the system's SQL dialect) of the project
// store's tables; the embedded database gets them on first use.
const char16_t* ProjectTableSql();
const char16_t* BuildingTableSql();
// The upload history in its current form, and in the older one without
// [RequestGuid].
const char16_t* SyncLogTableSql();
const char16_t* OldSyncLogTableSql();

}  // namespace kivtable
