// Values read back from the embedded database on its direct path: the bytes
// stored as text (also as text that is no UTF-8), as a blob and as a number
// of them, then read in every type; and the bytes taken as a connect string
// to be split and judged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/db/database.h"
#include "platform/db/datasource.h"
#include "platform/db/sqlitedirect.h"
#include "platform/db/statement.h"
#include "platform/db/value.h"

using platform::db::DbValue;

namespace {

CDatabase& Db() {
    static CDatabase* db = [] {
        auto* d = new CDatabase;
        d->OpenEx(u"Driver=/usr/lib/odbc/libsqlite3odbc.so;Database=:memory:", CDatabase::noOdbcDialog);
        d->ExecuteSQL(u"CREATE TABLE [V] ([k] int, [v])");
        return d;
    }();
    return *db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    CStringW wide = CStringW::FromUtf8(bytes);
    std::u16string text(wide.GetString(), static_cast<size_t>(wide.GetLength()));
    if (data[0] & 1) {
        std::vector<std::pair<std::u16string, std::u16string>> attrs;
        platform::db::SplitConnectString(text, attrs);
        platform::db::SqliteTarget target;
        platform::db::ServesDirectly(text, target);
        return 0;
    }
    CDatabase& db = Db();
    if (!db.IsOpen() || db.Direct() == nullptr) return 0;
    try {
        db.ExecuteSQL(u"DELETE FROM [V]");
        std::vector<uint8_t> raw(bytes.begin(), bytes.end());
        db.ExecuteSQL(u"INSERT INTO [V] VALUES (1, ?)", {DbValue::FromText(text)});
        db.ExecuteSQL(u"INSERT INTO [V] VALUES (2, ?)", {DbValue::FromBinary(raw)});
        db.ExecuteSQL(u"INSERT INTO [V] VALUES (3, CAST(? AS TEXT))", {DbValue::FromBinary(raw)});
        db.ExecuteSQL(u"INSERT INTO [V] VALUES (4, ? + 0)", {DbValue::FromText(text)});
        platform::db::Statement st(db);
        st.Execute(u"SELECT [v], [v], [v], [v], [v] FROM [V] ORDER BY [k]");
        while (st.Fetch())
            for (int c = 1; c <= 5; ++c) st.Get(c, static_cast<DbValue::Type>(c - 1));
    } catch (CException&) {
    }
    return 0;
}
