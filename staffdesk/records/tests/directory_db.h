// Test support of the directory's database tests: a fresh database per test
// on SQLite and PostgreSQL with the directory's tables, and short forms for
// statements with bound values.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "morv/containers.h"
#include "platform/db/value.h"
#include "platform/tests/db_testenv.h"
#include "staffdesk/records/schema.h"

namespace directorytest {

using platform::db::DbValue;

inline DbValue I(int64_t v) { return DbValue::FromInt(v); }
inline DbValue T(const char16_t* s) { return DbValue::FromText(s); }
inline DbValue Null() { return DbValue::Null(DbValue::Int); }

// All rows of a table listed (and freed at the end), optionally sorted by
// the class's comparator.
template <class Row>
struct Listed {
    SPArray<Row> rows;
    int count = 0;
    Listed(CDatabase* db, const char16_t* sort = u"") { count = Row::ListupData(rows, db, u"", sort); }
    ~Listed() { Row::ReleaseData(rows); }
    void Sort() { std::qsort(rows.GetData(), static_cast<size_t>(rows.GetSize()), sizeof(Row*), Row::Compare); }
};

class DirectoryDb : public dbtest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        staffdesk::CreateTables(db, staffdesk::DirectoryTables());
    }
    void Exec(const char16_t* sql, std::initializer_list<DbValue> values = {}) {
        db.ExecuteSQL(sql, std::vector<DbValue>(values));
    }
    // Runs `insert` once per row inside one transaction.
    template <class F>
    void InsertRows(int count, const char16_t* sql, F values) {
        db.BeginTrans();
        for (int i = 0; i < count; ++i) db.ExecuteSQL(sql, values(i));
        db.CommitTrans();
    }
};

}  // namespace directorytest
