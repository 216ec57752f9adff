#include "platform/db/datasource.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/dialect.h"
#include "platform/db/protect.h"
#include "platform/db/value.h"

namespace platform::db {
namespace {

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::u16string Widen(const std::string& s) {
    CStringW w = CStringW::FromUtf8(s);
    return std::u16string(w.GetString(), static_cast<size_t>(w.GetLength()));
}

// Attribute value, braced when it holds a separator.
std::u16string Attr(const std::u16string& v) {
    if (v.find_first_of(u";{}=") == std::u16string::npos && (v.empty() || v.front() != u' ')) return v;
    std::u16string r = u"{";
    for (char16_t c : v) {
        r += c;
        if (c == u'}') r += u'}';
    }
    return r + u"}";
}

// The value of `key` in a connect string; false when absent.
bool FindAttr(const std::u16string& cs, const std::u16string& key, std::u16string& value) {
    std::vector<std::pair<std::u16string, std::u16string>> attrs;
    SplitConnectString(cs, attrs);
    for (auto& [k, v] : attrs)
        if (EqualNoCase(k, key)) {
            value = std::move(v);
            return true;
        }
    return false;
}

struct SystemTables {
    std::mutex lock;
    std::vector<std::pair<std::u16string, std::u16string>> tables;
};

SystemTables& Tables() {
    static SystemTables* t = [] {
        auto* s = new SystemTables;
        // The ID counters: one row, the next ID of each kind.
        s->tables.emplace_back(u"IDManager",
                               u"CREATE TABLE [IDManager] ([UserID] int NOT NULL, [CompanyID] int NOT NULL, "
                               u"[ProjectID] int NOT NULL, [BuildingID] int NOT NULL, [ChargeID] int NOT NULL)");
        return s;
    }();
    return *t;
}

void MakeDirs(const std::string& dir) {
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') mkdir(dir.substr(0, i).c_str(), 0700);
    }
}

}  // namespace

bool SplitConnectString(std::u16string_view cs, std::vector<std::pair<std::u16string, std::u16string>>& out) {
    auto trim = [](std::u16string_view v) {
        while (!v.empty() && v.front() == u' ') v.remove_prefix(1);
        while (!v.empty() && v.back() == u' ') v.remove_suffix(1);
        return v;
    };
    bool wellFormed = true;
    size_t i = 0;
    while (i < cs.size()) {
        if (cs[i] == u';') {
            ++i;
            continue;
        }
        size_t eq = cs.find(u'=', i);
        if (eq == std::u16string_view::npos) return wellFormed && trim(cs.substr(i)).empty();
        std::u16string key(trim(cs.substr(i, eq - i)));
        std::u16string value;
        size_t j = eq + 1;
        if (j < cs.size() && cs[j] == u'{') {
            bool closed = false;
            for (++j; j < cs.size(); ++j) {
                if (cs[j] == u'}') {
                    if (j + 1 < cs.size() && cs[j + 1] == u'}') {
                        value += u'}';
                        ++j;
                        continue;
                    }
                    ++j;
                    closed = true;
                    break;
                }
                value += cs[j];
            }
            // Whatever follows the closing brace up to the next ';' is dropped.
            size_t semi = cs.find(u';', j);
            size_t end = semi == std::u16string_view::npos ? cs.size() : semi;
            if (!closed || !trim(cs.substr(j, end - j)).empty()) wellFormed = false;
            j = end;
        } else {
            size_t semi = cs.find(u';', j);
            j = semi == std::u16string_view::npos ? cs.size() : semi;
            value = cs.substr(eq + 1, j - eq - 1);
        }
        out.emplace_back(std::move(key), std::move(value));
        i = j;
    }
    return wellFormed;
}

std::string DefaultDatabasePath() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x != nullptr && x[0] == '/') base = x;
    else if (const char* h = std::getenv("HOME"); h != nullptr && h[0] != 0) base = std::string(h) + "/.local/share";
    else base = "/tmp";
    return base + "/morv/kivdocument.db";
}

std::string SqliteDriverPath() {
    if (const char* e = std::getenv("KIV_SQLITE_ODBC_DRIVER"); e != nullptr && e[0] != 0) return e;
    static const char* const kPlaces[] = {
        "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
        "/usr/lib/odbc/libsqlite3odbc.so", "/usr/lib64/libsqlite3odbc.so", "/usr/local/lib/libsqlite3odbc.so",
    };
    for (const char* p : kPlaces)
        if (access(p, R_OK) == 0) return p;
    return "libsqlite3odbc.so";
}

std::u16string SqliteConnectString(const std::string& file) {
    // A generous busy wait: concurrent writers queue instead of failing.
    return u"Driver=" + Attr(Widen(SqliteDriverPath())) + u";Database=" + Attr(Widen(file)) + u";Timeout=60000;";
}

bool IsDataSourceConfigured(const std::u16string& dsn) {
    SQLWCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLWCHAR desc[256];
    SQLSMALLINT nameLen = 0, descLen = 0;
    SQLUSMALLINT dir = SQL_FETCH_FIRST;
    bool found = false;
    // The list is read to its end: the driver manager frees its copy of the
    // ini file only then.
    while (SQL_SUCCEEDED(SQLDataSourcesW(Environment(), dir, name, SQL_MAX_DSN_LENGTH + 1, &nameLen, desc, 256, &descLen))) {
        dir = SQL_FETCH_NEXT;
        if (EqualNoCase(std::u16string(reinterpret_cast<const char16_t*>(name)), dsn)) found = true;
    }
    return found;
}

std::u16string ResolveConnectString(const std::u16string& connect, bool* embedded) {
    if (embedded) *embedded = false;
    std::u16string cs = connect;
    if (cs.size() >= 5 && EqualNoCase(cs.substr(0, 5), u"ODBC;")) cs.erase(0, 5);
    std::u16string dsn;
    if (!FindAttr(cs, u"DSN", dsn) || !EqualNoCase(dsn, kSystemDataSource) || IsDataSourceConfigured(dsn)) return cs;
    SecureWipe(cs.data(), cs.size() * sizeof(char16_t));  // it may hold a password
    std::string file = DefaultDatabasePath();
    MakeDirs(file.substr(0, file.rfind('/')));
    if (embedded) *embedded = true;
    return SqliteConnectString(file);
}

void RegisterSystemTable(const char16_t* name, const char16_t* createSql) {
    SystemTables& t = Tables();
    std::lock_guard<std::mutex> g(t.lock);
    for (auto& e : t.tables)
        if (EqualNoCase(e.first, name)) {
            e.second = createSql;
            return;
        }
    t.tables.emplace_back(name, createSql);
}

void CreateSystemTables(CDatabase& db) {
    std::vector<std::pair<std::u16string, std::u16string>> tables;
    {
        SystemTables& t = Tables();
        std::lock_guard<std::mutex> g(t.lock);
        tables = t.tables;
    }
    for (const auto& [name, ddl] : tables) {
        std::vector<DbValue> p{DbValue::FromText(name)};
        if (db.CountRows(TableExistsSql(db.GetEngine()).c_str(), p) == 0) db.ExecuteSQL(ddl.c_str());
    }
}

}  // namespace platform::db
