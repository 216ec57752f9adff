// Reading an ID column in bulk (4096 rows per fetch), 100,000 inserts in one
// transaction and a large object round trip, on an embedded SQLite database
// in a temp folder (reached without the ODBC driver; KIV_SQLITE_ODBC=1 in the
// environment measures the driver instead); the inserts and the round trip
// also straight through SQLite's own interface, as the peer.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "morv/database.h"
#include "platform/core/archive.h"
#include "platform/db/datasource.h"
#include "platform/db/value.h"
#include "platform/bench/ratio.h"

namespace {

class Bytes : public CObject {
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << static_cast<DWORD>(data.size());
            ar.Write(data.data(), static_cast<UINT>(data.size()));
        } else {
            DWORD n = 0;
            ar >> n;
            data.resize(n);
            ar.EnsureRead(data.data(), n);
        }
    }
    std::vector<BYTE> data;
};

struct Db {
    Db() {
        char tmpl[] = "/tmp/kivdbbench.XXXXXX";
        dir = mkdtemp(tmpl);
        std::u16string cs = u"ODBC;" + platform::db::SqliteConnectString(dir + "/bench.db") + u"SyncPragma=OFF;";
        db.OpenEx(cs.c_str(), CDatabase::noOdbcDialog);
        db.ExecuteSQL(u"CREATE TABLE [Building] ([BuildingID] int NOT NULL PRIMARY KEY, [Input] varbinary(max) NULL)");
        db.BeginTrans();
        for (int i = 0; i < 100000; ++i)
            db.ExecuteSQL(u"INSERT INTO [Building] ([BuildingID]) VALUES (?)", {platform::db::DbValue::FromInt(i)});
        db.CommitTrans();
    }
    ~Db() {
        db.Close();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    CDatabase db;
};

Db& Shared() {
    static Db d;
    return d;
}

void BM_GetIndex100k(benchmark::State& state) {
    Db& d = Shared();
    std::vector<DWORD> ids(100000);
    for (auto _ : state) {
        SRecordIndex index(&d.db);
        benchmark::DoNotOptimize(index.GetIndex(u"[Building]", u"[BuildingID]", u"", ids.data(), 100000));
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_GetIndex100k)->Unit(benchmark::kMillisecond);

void BM_ObjectRoundTrip(benchmark::State& state) {
    Db& d = Shared();
    Bytes obj, back;
    obj.data.assign(static_cast<size_t>(state.range(0)), 0x5a);
    SRecordLongBinary rs(&d.db, u"[Building]", u"[Input]", u"[BuildingID]");
    for (auto _ : state) {
        rs.Write(1, &obj);
        int status = 0;
        rs.Read(1, &back, &status);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_ObjectRoundTrip)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// 100,000 rows inserted in one transaction into a fresh table.
void BM_Insert100k(benchmark::State& state) {
    Db& d = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        d.db.ExecuteSQL(u"DROP TABLE IF EXISTS [Rows]");
        d.db.ExecuteSQL(u"CREATE TABLE [Rows] ([ID] int NOT NULL PRIMARY KEY, [Value] int NULL)");
        state.ResumeTiming();
        d.db.BeginTrans();
        for (int i = 0; i < 100000; ++i)
            d.db.ExecuteSQL(u"INSERT INTO [Rows] ([ID], [Value]) VALUES (?, ?)",
                            {platform::db::DbValue::FromInt(i), platform::db::DbValue::FromInt(i * 7)});
        d.db.CommitTrans();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Insert100k)->Unit(benchmark::kMillisecond);

// The peer: SQLite itself on its own file, same pragmas (no sync), one
// prepared statement, and the schema our tables get once their types are
// put in SQLite's words: "int" becomes INTEGER, so that a primary key of one
// integer column is the row ID, with no index of its own beside the table.
struct RawDb {
    RawDb() {
        char tmpl[] = "/tmp/kivdbraw.XXXXXX";
        dir = mkdtemp(tmpl);
        sqlite3_open((dir + "/raw.db").c_str(), &db);
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE TABLE Building (BuildingID INTEGER NOT NULL PRIMARY KEY, Input blob NULL)", nullptr,
                     nullptr, nullptr);
        sqlite3_exec(db, "INSERT INTO Building (BuildingID) VALUES (1)", nullptr, nullptr, nullptr);
    }
    ~RawDb() {
        sqlite3_close(db);
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    sqlite3* db = nullptr;
};

RawDb& SharedRaw() {
    static RawDb d;
    return d;
}

void BM_Insert100kSqlite(benchmark::State& state) {
    sqlite3* db = SharedRaw().db;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "DROP TABLE IF EXISTS Rows", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE TABLE Rows (ID INTEGER NOT NULL PRIMARY KEY, Value INTEGER NULL)", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Rows (ID, Value) VALUES (?, ?)", -1, &st, nullptr);
        for (int i = 0; i < 100000; ++i) {
            sqlite3_bind_int(st, 1, i);
            sqlite3_bind_int(st, 2, i * 7);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Insert100kSqlite)->Unit(benchmark::kMillisecond);

// The same bytes written to the row's blob and read back.
void BM_ObjectRoundTripSqlite(benchmark::State& state) {
    sqlite3* db = SharedRaw().db;
    std::vector<BYTE> data(static_cast<size_t>(state.range(0)) + 4, 0x5a), back;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "UPDATE Building SET Input = ? WHERE BuildingID = 1", -1, &st, nullptr);
        sqlite3_bind_blob(st, 1, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "SELECT Input FROM Building WHERE BuildingID = 1", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* p = static_cast<const BYTE*>(sqlite3_column_blob(st, 0));
            back.assign(p, p + sqlite3_column_bytes(st, 0));
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_ObjectRoundTripSqlite)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

KIV_BENCHMARK_RATIO_MAIN({"BM_Insert100k", "BM_Insert100kSqlite"},
                         {"BM_ObjectRoundTrip/65536", "BM_ObjectRoundTripSqlite/65536"},
                         {"BM_ObjectRoundTrip/4194304", "BM_ObjectRoundTripSqlite/4194304"})
