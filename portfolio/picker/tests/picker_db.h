// Test support of the picker's database tests: a database with the project
// store's and the directory's tables, a small order table, a fixed clock,
// and short forms that add companies, persons, projects and orders.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/core/clock.h"
#include "platform/db/database.h"
#include "platform/db/datasource.h"
#include "platform/db/value.h"
#include "platform/tests/db_testenv.h"
#include "staffdesk/records/schema.h"

namespace pickertest {

using platform::db::DbValue;

inline DbValue I(int64_t v) { return DbValue::FromInt(v); }
inline DbValue T(const char16_t* s) { return DbValue::FromText(s); }
inline DbValue Day(int y, int mo, int d, int h = 0, int mi = 0) {
    TIMESTAMP_STRUCT ts{};
    ts.year = static_cast<SQLSMALLINT>(y);
    ts.month = static_cast<SQLUSMALLINT>(mo);
    ts.day = static_cast<SQLUSMALLINT>(d);
    ts.hour = static_cast<SQLUSMALLINT>(h);
    ts.minute = static_cast<SQLUSMALLINT>(mi);
    return DbValue::FromTimestamp(ts);
}

// The tables on an open database.
inline void CreatePickerTables(CDatabase& db) {
    staffdesk::CreateTables(db, staffdesk::DirectoryTables());
    platform::db::CreateSystemTables(db);
}

inline void CreateOrderTable(CDatabase& db) {
    db.ExecuteSQL(u"CREATE TABLE [ProjectInfo] ([ListID] int NOT NULL PRIMARY KEY, [ProjectID] int NULL)");
}

struct Rows {
    CDatabase& db;
    void Exec(const char16_t* sql, std::initializer_list<DbValue> values) {
        db.ExecuteSQL(sql, std::vector<DbValue>(values));
    }
    void Company(int64_t id, const char16_t* name, const char16_t* ruby, int64_t prefecture = 12,
                 int64_t trading = 3, int64_t options = 0, const char16_t* branch = u"") {
        Exec(u"INSERT INTO [CompanyList] ([CompanyID], [CompanyName], [CompanyNameRuby], [Branch], [PrefectureID], "
             u"[TradingFlags], [OptionFlags]) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {I(id), T(name), T(ruby), T(branch), I(prefecture), I(trading), I(options)});
    }
    void Person(int64_t id, int64_t company, const char16_t* name) {
        Exec(u"INSERT INTO [UserList] ([UserID], [CompanyID], [Name]) VALUES (?, ?, ?)", {I(id), I(company), T(name)});
    }
    void Project(int64_t id, const char16_t* name, int64_t orderer, int64_t prefecture, DbValue ordered,
                 int64_t planType = 0, DbValue created = Day(2024, 1, 1), DbValue updated = Day(2024, 1, 2)) {
        Exec(u"INSERT INTO [Project] ([ProjectID], [Name], [OrdererCompanyID], [PrefectureID], [OrderedDate], "
             u"[PlanType], [CreatedDate], [UpdatedDate]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {I(id), T(name), I(orderer), I(prefecture), ordered, I(planType), created, updated});
    }
    void Order(int64_t listID, int64_t projectID) {
        Exec(u"INSERT INTO [ProjectInfo] ([ListID], [ProjectID]) VALUES (?, ?)", {I(listID), I(projectID)});
    }
};

}  // namespace pickertest
