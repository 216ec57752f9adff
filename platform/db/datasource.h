// Where "Kiv Document" lives. A data source configured in the user's or the
// system's odbc.ini is used as configured (PostgreSQL through psqlODBC, SQL
// Server through its driver); without one the embedded default is a SQLite
// file in the user's data folder, reached without any driver registration
// and given the system's tables on first use.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDatabase;

namespace platform::db {

// The system's data source name.
inline constexpr char16_t kSystemDataSource[] = u"Kiv Document";

// The connect string for the driver manager: a leading "ODBC;" dropped; a
// DSN that is not configured and names the system's data source replaced by
// the embedded database (and *embedded set). Anything else stays as given.
std::u16string ResolveConnectString(const std::u16string& connect, bool* embedded);

// The attributes of a connect string ("k=v;k={v;w}", "}}" inside braces
// standing for "}"), keys without surrounding blanks, in order. False when
// the string is malformed (no '=' in a part, an unclosed brace, text after
// a closing brace); the attributes read up to there are given even then.
bool SplitConnectString(std::u16string_view cs, std::vector<std::pair<std::u16string, std::u16string>>& out);

// ${XDG_DATA_HOME:-$HOME/.local/share}/morv/kivdocument.db
std::string DefaultDatabasePath();
// The SQLite ODBC driver library ($KIV_SQLITE_ODBC_DRIVER, else the first
// of the usual places that exists).
std::string SqliteDriverPath();
// A DSN-less connect string for a SQLite file.
std::u16string SqliteConnectString(const std::string& file);

// Whether a DSN of that name is configured.
bool IsDataSourceConfigured(const std::u16string& dsn);

// Tables of the system, as CREATE TABLE statements in the system's SQL
// dialect; the embedded database gets every registered table that it lacks.
void RegisterSystemTable(const char16_t* name, const char16_t* createSql);
void CreateSystemTables(CDatabase& db);

}  // namespace platform::db
