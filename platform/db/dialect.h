// The system's SQL is written for SQL Server. This layer rewrites what the
// other engines lack: bracketed names, TOP n, datalength, dbo. prefixes,
// clustered-key and filegroup clauses and the column types of CREATE/ALTER
// TABLE. Values never pass through here: they are bound as parameters.
#pragma once

#include <string>
#include <string_view>

namespace platform::db {

enum class DbEngine { SqlServer, SQLite, PostgreSQL, Other };

// The engine for a driver's SQL_DBMS_NAME.
DbEngine EngineFromDbmsName(const std::u16string& dbmsName);

// Rewrites one statement for the engine. SQL Server (and unknown engines)
// get the text unchanged.
std::u16string TranslateSql(DbEngine engine, const std::u16string& sql);

// A query with one parameter (the table name) that returns a row exactly
// when a base table of that name exists in the connection's schema.
std::u16string TableExistsSql(DbEngine engine);
// A query with two parameters (table name, column name) that returns a row
// exactly when that column exists.
std::u16string ColumnExistsSql(DbEngine engine);

// The name without brackets or quotes, as catalog functions want it
// (lower case on PostgreSQL, where unquoted names fold).
std::u16string CatalogName(DbEngine engine, const std::u16string& name);

// A LIKE pattern matching `text` literally (escape character '\').
std::u16string EscapeLike(const std::u16string& text);

// Whether `name` is one identifier: a plain name, or one in brackets, made
// only of ASCII letters, digits, '_' and Japanese characters (kana,
// ideographs, full-width letters and digits). Table and column names given
// to helpers that build SQL must pass this.
bool IsSqlIdentifier(std::u16string_view name);

// Whether SQL text meant to be one clause (a filter, a sort order, a table
// list) could end the statement and start another: a ';' followed by more
// text, or a comment, outside string literals and quoted names, under the
// quoting rules of every engine (doubled quotes, backslash escapes, dollar
// quotes); an unterminated literal or name counts as well.
bool HasStatementSeparator(std::u16string_view sql);

}  // namespace platform::db
