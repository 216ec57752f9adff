// Reading an ID column in bulk (4096 rows per fetch) and a large object
// round trip, on an embedded SQLite database in a temp folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "morv/database.h"
#include "platform/core/archive.h"
#include "platform/db/datasource.h"
#include "platform/db/value.h"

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

}  // namespace
