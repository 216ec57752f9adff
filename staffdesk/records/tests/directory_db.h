// Test support of the directory's database tests: a fresh database per test
// on SQLite and PostgreSQL with the directory's tables, and short forms for
// statements with bound values.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/db/value.h"
#include "platform/tests/db_testenv.h"
#include "staffdesk/records/schema.h"

namespace directorytest {

using platform::db::DbValue;

inline DbValue I(int64_t v) { return DbValue::FromInt(v); }
inline DbValue T(const char16_t* s) { return DbValue::FromText(s); }
inline DbValue Null() { return DbValue::Null(DbValue::Int); }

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
