// The system's SQL is written for SQL Server. This layer rewrites what the
// other engines lack: bracketed names, TOP n, datalength, dbo. prefixes,
// clustered-key and filegroup clauses and the column types of CREATE/ALTER
// TABLE. Values never pass through here: they are bound as parameters.
#pragma once

#include <string>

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

}  // namespace platform::db
