// Test support for what a connection sends (platform::db::StatementTap):
// a tap that records the statements, and one that makes a connection to
// the embedded SQLite database speak as SQL Server, which is not at hand.
#pragma once

#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/dialect.h"

namespace dbtest {

// Records each text the connection sends, as it sends it, in order.
class RecordingTap : public platform::db::StatementTap {
public:
    void Sending(std::u16string& sql) override { sent.push_back(Utf8(sql)); }

    // The transaction's begin and end and the savepoint statements among
    // what was sent.
    std::vector<std::string> Transactions() const {
        std::vector<std::string> out;
        for (const std::string& s : sent)
            for (const char* start : {"BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE", "SAVE TRANSACTION"})
                if (s.rfind(start, 0) == 0) {
                    out.push_back(s);
                    break;
                }
        return out;
    }

    static std::string Utf8(const std::u16string& s) {
        return CStringW(std::u16string_view(s)).ToUtf8();
    }

    std::vector<std::string> sent;
};

// A connection to the embedded SQLite database that reports SQL Server:
// the program speaks SQL Server's dialect to it, which this tap records
// and sends on in SQLite's. SQL Server's savepoints become SQLite's of the
// same name, which like SQL Server's stay until the transaction ends
// unless released (SQL Server has no release) and are rolled back to by
// the newest mark of a name; the table lock of the ID counters becomes a
// read of the table (the connection's transaction holds SQLite's lock).
class SqlServerOverSqlite : public RecordingTap {
public:
    void Sending(std::u16string& sql) override {
        RecordingTap::Sending(sql);
        using platform::db::DbEngine;
        const std::u16string save = u"SAVE TRANSACTION ", back = u"ROLLBACK TRANSACTION ",
                             lock = u" WITH (TABLOCKX, HOLDLOCK)";
        if (sql.rfind(save, 0) == 0) sql = u"SAVEPOINT " + sql.substr(save.size());
        else if (sql.rfind(back, 0) == 0) sql = u"ROLLBACK TO SAVEPOINT " + sql.substr(back.size());
        else if (const size_t at = sql.find(lock); at != std::u16string::npos) sql.erase(at, lock.size());
        sql = platform::db::TranslateSql(DbEngine::SQLite, sql);
    }
    platform::db::DbEngine Reports(platform::db::DbEngine) const override { return platform::db::DbEngine::SqlServer; }
};

}  // namespace dbtest
