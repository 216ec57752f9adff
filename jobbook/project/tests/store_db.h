// Test support of the project store's database tests: a fresh database per
// test on SQLite and PostgreSQL with the store's tables and the ID counters,
// a fixed clock, and statements with bound values.
#pragma once

#include <initializer_list>
#include <vector>

#include "jobbook/project/tablecells.h"
#include "platform/core/clock.h"
#include "platform/db/datasource.h"
#include "platform/db/value.h"
#include "platform/tests/db_testenv.h"

namespace storetest {

using platform::db::DbValue;

inline DbValue I(int64_t v) { return DbValue::FromInt(v); }
inline DbValue T(const char16_t* s) { return DbValue::FromText(s); }
inline DbValue Null() { return DbValue::Null(DbValue::Int); }
inline DbValue Stamp(int y, int mo, int d, int h, int mi, int s) {
    TIMESTAMP_STRUCT ts{};
    ts.year = static_cast<SQLSMALLINT>(y);
    ts.month = static_cast<SQLUSMALLINT>(mo);
    ts.day = static_cast<SQLUSMALLINT>(d);
    ts.hour = static_cast<SQLUSMALLINT>(h);
    ts.minute = static_cast<SQLUSMALLINT>(mi);
    ts.second = static_cast<SQLUSMALLINT>(s);
    return DbValue::FromTimestamp(ts);
}

class StoreDb : public dbtest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        platform::db::CreateSystemTables(db);
        clock.SetLocal(2024, 5, 6, 7, 8, 9);
    }
    void Exec(const char16_t* sql, std::initializer_list<DbValue> values = {}) {
        db.ExecuteSQL(sql, std::vector<DbValue>(values));
    }
    int Count(const char16_t* sql, std::initializer_list<DbValue> values = {}) {
        return static_cast<int>(db.CountRows(sql, std::vector<DbValue>(values)));
    }
    template <class F>
    void InsertRows(int count, const char16_t* sql, F values) {
        db.BeginTrans();
        for (int i = 0; i < count; ++i) db.ExecuteSQL(sql, values(i));
        db.CommitTrans();
    }

    FixedClock clock;
    ScopedClock scoped{clock};
};

}  // namespace storetest
