// Listing 100,000 companies through the bulk reader (rowsets of 1000,
// detached row objects) beside a plain SELECT of the same 31 columns read
// row by row through the same driver, on an embedded SQLite database. The
// "ours_per_peer" counter is the listing's time over the plain SELECT's,
// both measured in the same iteration.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/db/datasource.h"
#include "platform/db/statement.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/records/schema.h"
#include "platform/bench/ratio.h"

namespace {

using platform::db::DbValue;
constexpr int kRows = 100000;

struct Db {
    Db() {
        char tmpl[] = "/tmp/kivcompanybench.XXXXXX";
        dir = mkdtemp(tmpl);
        std::u16string cs = u"ODBC;" + platform::db::SqliteConnectString(dir + "/bench.db") + u"SyncPragma=OFF;";
        db.OpenEx(cs.c_str(), CDatabase::noOdbcDialog);
        staffdesk::CreateTables(db, staffdesk::DirectoryTables());
        db.BeginTrans();
        for (int i = 0; i < kRows; ++i)
            db.ExecuteSQL(u"INSERT INTO [CompanyList] ([CompanyID], [CompanyName], [CompanyNameRuby], [Address], [Tel], "
                          u"[StationList], [Comment], [CreatedDate], [OptionFlags]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)",
                          {DbValue::FromInt(i), DbValue::FromText(u"株式会社 山田建設"), DbValue::FromText(u"やまだけんせつ"),
                           DbValue::FromText(u"千代田区丸の内1-1-1"), DbValue::FromText(u"03-1234-5678"),
                           DbValue::FromText(u"本社:03-1234-5678:03-1234-5679:12, 大阪支店:06-1111-2222"),
                           DbValue::FromText(i % 10 == 0 ? u"取引開始 2019年" : u""),
                           DbValue::FromTimestamp(TIMESTAMP_STRUCT{2019, 6, 1, 10, 0, 0, 0})});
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

// The same columns, read row by row into locals.
int PlainSelect(CDatabase& db) {
    std::u16string sql = u"SELECT ";
    const staffdesk::ColumnList columns = SCompanyList::GetBulkColumns();
    for (size_t i = 0; i < columns.size(); ++i) sql += (i ? u"," : u"") + std::u16string(columns[i].name);
    sql += u" FROM [CompanyList] WHERE [CompanyID] >= 0";
    platform::db::Statement st(db);
    st.Execute(std::u16string(db.TranslateSQL(sql.c_str()).GetString()));
    int rows = 0;
    while (st.Fetch()) {
        for (size_t i = 0; i < columns.size(); ++i) {
            const auto kind = columns[i].bulk;
            benchmark::DoNotOptimize(st.Get(static_cast<int>(i) + 1, kind == staffdesk::Kind::Text   ? DbValue::Text
                                                                      : kind == staffdesk::Kind::Date ? DbValue::Timestamp
                                                                                                      : DbValue::Int));
        }
        ++rows;
    }
    return rows;
}

void BM_ListCompanies100k(benchmark::State& state) {
    Db& d = Shared();
    double listing = 0, plain = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        SPArray<SCompanyList> rows;
        const int n = SCompanyList::ListupData(rows, &d.db, u"[CompanyID] >= 0", u"");
        SCompanyList::ReleaseData(rows);
        auto t1 = std::chrono::steady_clock::now();
        const int m = PlainSelect(d.db);
        auto t2 = std::chrono::steady_clock::now();
        if (n != kRows || m != kRows) state.SkipWithError("row count");
        listing += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["listing_s"] = listing / static_cast<double>(state.iterations());
    state.counters["plain_select_s"] = plain / static_cast<double>(state.iterations());
    kivbench::SetOursPerPeer(state, listing, plain);
}
BENCHMARK(BM_ListCompanies100k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
