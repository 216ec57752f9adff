#include "platform/db/sqlitedirect.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/clock.h"
#include "platform/core/cstring.h"
#include "platform/core/exceptions.h"
#include "platform/db/datasource.h"
#include "platform/db/globalmem.h"
#include "platform/db/odbc.h"

namespace platform::db {
namespace {

constexpr size_t kCacheSize = 32;        // prepared statements kept per connection
constexpr size_t kBigValue = 64 * 1024;  // text and blobs this long are held apart

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string Narrow(std::u16string_view s) { return Utf16ToUtf8(s.data(), static_cast<int>(s.size())); }

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && s.front() == u' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == u' ') s.remove_suffix(1);
    return s;
}

bool IsSqliteDriver(const std::u16string& driver) {
    std::string d = Narrow(driver);
    if (d == SqliteDriverPath()) return true;
    const size_t slash = d.rfind('/');
    return d.substr(slash == std::string::npos ? 0 : slash + 1) == "libsqlite3odbc.so";
}

bool ParseInt(std::u16string_view s, int& out) {
    std::string n = Narrow(Trim(s));
    auto r = std::from_chars(n.data(), n.data() + n.size(), out);
    return r.ec == std::errc() && r.ptr == n.data() + n.size() && out >= 0;
}

// ---- conversions -----------------------------------------------------------------

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The leading integer of a text (as strtoll reads it); false without digits.
bool LeadingInt(const std::string& s, int64_t& out) {
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    uint64_t v = 0;
    bool over = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        const uint64_t d = static_cast<uint64_t>(s[i] - '0');
        if (v > (UINT64_MAX - d) / 10) over = true;
        else v = v * 10 + d;
    }
    const uint64_t limit = neg ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (over || v > limit) v = limit;
    out = neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
    return true;
}

// The leading number of a text (as strtod reads it, whatever the locale).
bool LeadingDouble(const std::string& s, double& out) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    out = strtod_l(s.c_str(), &end, c);
    return end != s.c_str();
}

int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return kDays[m - 1];
}

// Digits at s[i], at most `most`; false without any.
bool Digits(const std::string& s, size_t& i, int most, int& out) {
    size_t start = i;
    out = 0;
    while (i < s.size() && i - start < static_cast<size_t>(most) && s[i] >= '0' && s[i] <= '9') out = out * 10 + (s[i++] - '0');
    return i > start;
}

// "H:M[:S[.f]]" at s[i]; *outOfRange tells a time of that form that does not exist.
bool ParseTime(const std::string& s, size_t& i, TIMESTAMP_STRUCT& ts, bool* outOfRange = nullptr) {
    int h = 0, m = 0, sec = 0;
    if (!Digits(s, i, 2, h) || i >= s.size() || s[i] != ':') return false;
    ++i;
    if (!Digits(s, i, 2, m)) return false;
    uint32_t fraction = 0;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!Digits(s, i, 2, sec)) return false;
        if (i < s.size() && s[i] == '.') {
            ++i;
            uint32_t scale = 100000000;
            for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10)
                fraction += static_cast<uint32_t>(s[i] - '0') * scale;
        }
    }
    if (h > 23 || m > 59 || sec > 59) {
        if (outOfRange != nullptr) *outOfRange = true;
        return false;
    }
    ts.hour = static_cast<SQLUSMALLINT>(h);
    ts.minute = static_cast<SQLUSMALLINT>(m);
    ts.second = static_cast<SQLUSMALLINT>(sec);
    ts.fraction = fraction;
    return true;
}

// Today's local date.
void Today(TIMESTAMP_STRUCT& ts) {
    const IClock& clock = Clock();
    int64_t secs = clock.NowUnixMicroseconds() / 1000000;
    secs += clock.UtcOffsetSeconds(secs);
    int64_t z = (secs >= 0 ? secs : secs - 86399) / 86400 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    ts.year = static_cast<SQLSMALLINT>(yoe + era * 400 + (m <= 2));
    ts.month = static_cast<SQLUSMALLINT>(m);
    ts.day = static_cast<SQLUSMALLINT>(d);
}

// A date ("Y-M-D" or "Y/M/D", then " " or "T" and a time) or a time of
// today; false for anything else or a date or time that does not exist.
bool ParseTimestamp(const std::string& s, TIMESTAMP_STRUCT& ts) {
    ts = TIMESTAMP_STRUCT{};
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    const size_t start = i;
    int y = 0, m = 0, d = 0;
    if (Digits(s, i, 4, y) && i < s.size() && (s[i] == '-' || s[i] == '/')) {
        const char sep = s[i++];
        if (!Digits(s, i, 2, m) || i >= s.size() || s[i] != sep) return false;
        ++i;
        if (!Digits(s, i, 2, d)) return false;
        if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
        ts.year = static_cast<SQLSMALLINT>(y);
        ts.month = static_cast<SQLUSMALLINT>(m);
        ts.day = static_cast<SQLUSMALLINT>(d);
        if (i < s.size() && (s[i] == ' ' || s[i] == 'T')) {
            size_t t = i + 1;
            while (t < s.size() && s[t] == ' ') ++t;
            TIMESTAMP_STRUCT time{};
            bool outOfRange = false;
            if (ParseTime(s, t, time, &outOfRange))
                ts.hour = time.hour, ts.minute = time.minute, ts.second = time.second, ts.fraction = time.fraction;
            else if (outOfRange)
                return false;  // a time that does not exist; text that is no time is passed over
        }
        return true;
    }
    i = start;
    if (!ParseTime(s, i, ts)) return false;
    Today(ts);
    return true;
}

std::string TimestampText(const TIMESTAMP_STRUCT& ts) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02u:%02u:%02u.%03u", static_cast<int>(ts.year), ts.month, ts.day,
                  ts.hour, ts.minute, ts.second, static_cast<unsigned>(ts.fraction / 1000000));
    return buf;
}

// The end of the first statement of a text: what follows is blanks and
// semicolons only.
bool OnlySeparators(const void* tail, const void* end) {
    for (auto* p = static_cast<const char16_t*>(tail); p < static_cast<const char16_t*>(end); ++p)
        if (*p != u';' && *p != u' ' && *p != u'\t' && *p != u'\r' && *p != u'\n') return false;
    return true;
}

[[noreturn]] void ThrowState(const char* state, const char16_t* message) {
    CStringW error = CStringW(u"[SQLite]") + message + u"\n";
    CStringW states;
    states.Format(u"State:%s,Native:0,Origin:\n", CStringW::FromUtf8(state).GetString());
    throw CDBException(SQL_ERROR, error, states);
}

}  // namespace

// ---- connection --------------------------------------------------------------------

bool ServesDirectly(const std::u16string& connect, SqliteTarget& target) {
    if (const char* e = std::getenv("KIV_SQLITE_ODBC"); e != nullptr && std::strcmp(e, "1") == 0) return false;
    std::vector<std::pair<std::u16string, std::u16string>> attrs;
    if (!SplitConnectString(connect, attrs)) return false;
    bool driver = false, database = false;
    SqliteTarget t;
    for (const auto& [key, value] : attrs) {
        if (EqualNoCase(key, u"Driver")) {
            if (driver || !IsSqliteDriver(value)) return false;
            driver = true;
        } else if (EqualNoCase(key, u"Database")) {
            if (database || value.empty()) return false;
            t.file = Narrow(value);
            database = true;
        } else if (EqualNoCase(key, u"Timeout")) {
            if (!ParseInt(value, t.timeoutMs)) return false;
        } else if (EqualNoCase(key, u"SyncPragma")) {
            std::u16string v(Trim(value));
            static const char16_t* const kModes[] = {u"OFF", u"NORMAL", u"FULL", u"EXTRA"};
            auto it = std::find_if(std::begin(kModes), std::end(kModes), [&](const char16_t* m) { return EqualNoCase(v, m); });
            if (it == std::end(kModes)) return false;
            t.sync = Narrow(*it);
        } else {
            return false;  // anything else is the driver's to serve
        }
    }
    if (!driver || !database) return false;
    target = std::move(t);
    return true;
}

SqliteConnection::SqliteConnection(const SqliteTarget& target) : m_file(target.file) {
    const int rc = sqlite3_open_v2(target.file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        CStringW error = CStringW(u"[SQLite]") + CStringW::FromUtf8(m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)) +
                         u"\n";
        CStringW states;
        states.Format(u"State:HY000,Native:%d,Origin:\n", rc);
        if (m_db != nullptr) sqlite3_close(m_db);
        m_db = nullptr;
        throw CDBException(SQL_ERROR, error, states);
    }
    sqlite3_busy_timeout(m_db, target.timeoutMs);
    try {
        if (!target.sync.empty()) Run(("PRAGMA synchronous = " + target.sync).c_str());
    } catch (...) {
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    for (auto& e : m_cache) sqlite3_finalize(e.stmt);
    if (m_db != nullptr) sqlite3_close_v2(m_db);
}

void SqliteConnection::Throw(int rc) const {
    const int code = m_db != nullptr ? sqlite3_errcode(m_db) : rc;
    CStringW error;
    error.Format(u"[SQLite]%s (%d)\n",
                 CStringW::FromUtf8(m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)).GetString(), code);
    CStringW states;
    states.Format(u"State:HY000,Native:%d,Origin:\n", code);
    throw CDBException(SQL_ERROR, error, states);
}

void SqliteConnection::Run(const char* sql) {
    auto held = Lock();
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Throw(rc);
}

void SqliteConnection::EndTransaction(bool commit) {
    auto held = Lock();
    if (sqlite3_get_autocommit(m_db) != 0) return;
    const int rc = sqlite3_exec(m_db, commit ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    try {
        Throw(rc);
    } catch (CDBException&) {
        if (sqlite3_get_autocommit(m_db) == 0) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

sqlite3_stmt* SqliteConnection::Cached(const std::u16string& sql) {
    for (size_t k = m_cache.size(); k-- > 0;) {
        if (m_cache[k].sql != sql) continue;
        sqlite3_stmt* st = m_cache[k].stmt;
        m_cache.erase(m_cache.begin() + static_cast<std::ptrdiff_t>(k));
        return st;
    }
    return nullptr;
}

void SqliteConnection::Release(const std::u16string& sql, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (m_cache.size() >= kCacheSize) {
        sqlite3_finalize(m_cache.front().stmt);
        m_cache.erase(m_cache.begin());
    }
    m_cache.push_back(Entry{sql, stmt});
}

// ---- cursor ------------------------------------------------------------------------

void SqliteCursor::Close() {
    m_cells.clear();
    m_arena.clear();
    for (auto& b : m_big) GiveBuffer(std::move(b));
    m_big.clear();
    m_cols = 0;
    m_rows = 0;
    m_row = 0;
    m_result = false;
    m_fetched = false;
}

void SqliteCursor::Execute(const std::u16string& sql, const std::vector<DbValue>& params) {
    Close();
    m_changes = 0;
    auto held = m_db.Lock();
    sqlite3* db = m_db.Handle();
    if (sqlite3_stmt* st = m_db.Cached(sql)) {
        try {
            Step(st, &params);
        } catch (...) {
            m_db.Release(sql, st);
            throw;
        }
        m_db.Release(sql, st);
        return;
    }
    // Prepared here: one statement is kept for the next run of the text;
    // a text of several (without parameters) runs them in turn.
    const auto* p = sql.data();
    const auto* end = sql.data() + sql.size();
    bool first = true;
    while (p < end) {
        sqlite3_stmt* st = nullptr;
        const void* tail = nullptr;
        const int bytes = static_cast<int>((end - p) * sizeof(char16_t));
        int rc = sqlite3_prepare16_v3(db, p, bytes, first ? SQLITE_PREPARE_PERSISTENT : 0, &st, &tail);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            m_db.Throw(rc);
        }
        const bool single = first && OnlySeparators(tail, end);
        if (first && !single && !params.empty()) {
            // Parameters belong to one statement: nothing of the text runs.
            sqlite3_finalize(st);
            ThrowState("HY000", u"only one SQL statement allowed");
        }
        if (st != nullptr) {
            try {
                Step(st, first ? &params : nullptr);
            } catch (...) {
                if (single) m_db.Release(sql, st);
                else sqlite3_finalize(st);
                throw;
            }
            if (single) m_db.Release(sql, st);
            else sqlite3_finalize(st);
        }
        if (single) break;
        first = false;
        p = static_cast<const char16_t*>(tail);
        if (OnlySeparators(p, end)) break;
    }
}

void SqliteCursor::Bind(sqlite3_stmt* st, const std::vector<DbValue>& params) {
    const int wanted = sqlite3_bind_parameter_count(st);
    if (static_cast<size_t>(wanted) > params.size()) ThrowState("07002", u"unbound parameters in query");
    for (int k = 0; k < wanted; ++k) {
        const DbValue& v = params[static_cast<size_t>(k)];
        const int n = k + 1;
        int rc = SQLITE_OK;
        if (v.null) {
            rc = sqlite3_bind_null(st, n);
        } else {
            switch (v.type) {
            case DbValue::Int: rc = sqlite3_bind_int64(st, n, v.i); break;
            case DbValue::Double: rc = sqlite3_bind_double(st, n, v.d); break;
            case DbValue::Text:
                rc = sqlite3_bind_text16(st, n, v.s.empty() ? u"" : v.s.data(),
                                         static_cast<int>(v.s.size() * sizeof(char16_t)), SQLITE_STATIC);
                break;
            case DbValue::Binary:
                // An empty value is an empty blob, not NULL.
                rc = sqlite3_bind_blob64(st, n, v.b.empty() ? static_cast<const void*>("") : v.b.data(), v.b.size(),
                                         SQLITE_STATIC);
                break;
            case DbValue::Timestamp: {
                const std::string text = TimestampText(v.ts);
                rc = sqlite3_bind_text(st, n, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) m_db.Throw(rc);
    }
}

void SqliteCursor::Step(sqlite3_stmt* st, const std::vector<DbValue>* params) {
    sqlite3* db = m_db.Handle();
    if (params != nullptr) Bind(st, *params);
    else if (sqlite3_bind_parameter_count(st) > 0) ThrowState("07002", u"unbound parameters in query");
    const int64_t before = sqlite3_total_changes64(db);
    const int cols = sqlite3_column_count(st);
    if (cols > 0) {
        // This statement's rows replace an earlier one's of the same text.
        Close();
        m_cols = cols;
        m_result = true;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (cols > 0) Keep(st);
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_errcode(db);
        CStringW message = CStringW::FromUtf8(sqlite3_errmsg(db));
        sqlite3_reset(st);
        Close();
        CStringW error;
        error.Format(u"[SQLite]%s (%d)\n", message.GetString(), code);
        CStringW states;
        states.Format(u"State:HY000,Native:%d,Origin:\n", code);
        throw CDBException(SQL_ERROR, error, states);
    }
    m_changes = cols == 0 && sqlite3_total_changes64(db) != before ? sqlite3_changes64(db) : 0;
    sqlite3_reset(st);
}

void SqliteCursor::Keep(sqlite3_stmt* st) {
    for (int c = 0; c < m_cols; ++c) {
        Cell cell;
        cell.type = static_cast<uint8_t>(sqlite3_column_type(st, c));
        switch (cell.type) {
        case SQLITE_INTEGER: cell.i = sqlite3_column_int64(st, c); break;
        case SQLITE_FLOAT: cell.d = sqlite3_column_double(st, c); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto* p = static_cast<const uint8_t*>(cell.type == SQLITE_TEXT
                                                            ? static_cast<const void*>(sqlite3_column_text(st, c))
                                                            : sqlite3_column_blob(st, c));
            const size_t n = static_cast<size_t>(sqlite3_column_bytes(st, c));
            if (p == nullptr && n != 0) AfxThrowMemoryException();
            cell.len = static_cast<uint32_t>(n);
            if (n >= kBigValue) {
                cell.big = true;
                cell.off = m_big.size();
                std::vector<uint8_t> buffer = TakeBuffer(n);
                buffer.assign(p, p + n);
                m_big.push_back(std::move(buffer));
            } else {
                cell.off = m_arena.size();
                if (n != 0) m_arena.insert(m_arena.end(), p, p + n);
            }
            break;
        }
        default: cell.type = SQLITE_NULL, cell.i = 0; break;
        }
        m_cells.push_back(cell);
    }
    ++m_rows;
}

bool SqliteCursor::Fetch() {
    if (!m_result) ThrowState("24000", u"Invalid cursor state");
    if (m_row >= m_rows) {
        m_fetched = false;
        m_row = m_rows + 1;
        return false;
    }
    ++m_row;
    m_fetched = true;
    return true;
}

const uint8_t* SqliteCursor::Bytes(const Cell& c) const {
    return c.big ? m_big[c.off].data() : m_arena.data() + c.off;
}

std::string SqliteCursor::TextForm(const Cell& c) const {
    switch (c.type) {
    case SQLITE_INTEGER: return std::to_string(c.i);
    case SQLITE_FLOAT: {
        char buf[64];
        sqlite3_snprintf(sizeof buf, buf, "%!.15g", c.d);
        return buf;
    }
    case SQLITE_TEXT: return std::string(reinterpret_cast<const char*>(Bytes(c)), c.len);
    case SQLITE_BLOB: {
        static const char kHex[] = "0123456789ABCDEF";
        std::string s = "X'";
        const uint8_t* p = Bytes(c);
        s.reserve(c.len * 2 + 3);
        for (uint32_t k = 0; k < c.len; ++k) s += kHex[p[k] >> 4], s += kHex[p[k] & 15];
        return s + "'";
    }
    default: return std::string();
    }
}

DbValue SqliteCursor::Get(int col, DbValue::Type type) {
    if (!m_fetched) ThrowState("24000", u"Invalid cursor state");
    if (col < 1 || col > m_cols) ThrowState("07009", u"invalid column");
    Cell& c = m_cells[(m_row - 1) * static_cast<size_t>(m_cols) + static_cast<size_t>(col - 1)];
    DbValue v = DbValue::Null(type);
    if (c.type == SQLITE_NULL) return v;
    switch (type) {
    case DbValue::Int:
        if (c.type == SQLITE_INTEGER) v.i = c.i, v.null = false;
        else v.null = !LeadingInt(TextForm(c), v.i);
        break;
    case DbValue::Double:
        if (c.type == SQLITE_INTEGER) v.d = static_cast<double>(c.i), v.null = false;
        else if (c.type == SQLITE_FLOAT) v.d = c.d, v.null = false;
        else v.null = !LeadingDouble(TextForm(c), v.d);
        break;
    case DbValue::Text: {
        v.null = false;
        if (c.type == SQLITE_TEXT) {
            CStringW w = Utf8ToUtf16(reinterpret_cast<const char*>(Bytes(c)), static_cast<int>(c.len));
            v.s.assign(w.GetString(), static_cast<size_t>(w.GetLength()));
        } else {
            std::string t = TextForm(c);
            v.s.assign(t.begin(), t.end());  // digits, signs and hex: ASCII
        }
        break;
    }
    case DbValue::Binary:
        v.null = false;
        if (c.type == SQLITE_BLOB || c.type == SQLITE_TEXT) {
            if (c.big) {
                // Read once, as the driver does: the bytes move out.
                v.b = std::move(m_big[c.off]);
                m_big[c.off].clear();
                c.big = false, c.len = 0, c.off = 0;
            } else {
                const uint8_t* p = Bytes(c);
                v.b.assign(p, p + c.len);
            }
        } else {
            std::string t = TextForm(c);
            v.b.assign(t.begin(), t.end());
        }
        break;
    case DbValue::Timestamp:
        if (c.type == SQLITE_TEXT) v.null = !ParseTimestamp(TextForm(c), v.ts);
        break;
    }
    return v;
}

std::vector<std::u16string> SqliteCursor::PrimaryKeys(const std::u16string& table) {
    // The primary key's columns in table order; without one, the columns of
    // the UNIQUE constraints, the latest constraint first.
    std::vector<std::u16string> keys;
    const std::vector<DbValue> p{DbValue::FromText(table)};
    for (const char16_t* sql :
         {u"SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY cid",
          u"SELECT i.name FROM pragma_index_list(?) l, pragma_index_info(l.name) i "
          u"WHERE l.origin = 'u' AND substr(l.name, 1, 17) = 'sqlite_autoindex_' ORDER BY l.seq, i.seqno"}) {
        Execute(sql, p);
        while (Fetch()) {
            DbValue name = Get(1, DbValue::Text);
            if (!name.null) keys.push_back(std::move(name.s));
        }
        Close();
        if (!keys.empty()) break;
    }
    return keys;
}

}  // namespace platform::db
