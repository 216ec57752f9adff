// The tables of the directory as a schema script per database engine: the
// columns, types and widths of the record classes. The embedded database
// gets them on first use; an administrator can run the shipped scripts
// (staffdesk/schema/*.sql) on a server.
#pragma once

#include <string>

#include "platform/db/dialect.h"
#include "staffdesk/records/columns.h"

class CDatabase;

namespace staffdesk {

struct TableSchema {
    const char16_t* table;  // bracketed
    ColumnList (*columns)();
    const char16_t* keys;   // the primary key's columns, bracketed, comma-separated
};

// The CREATE TABLE statements of the tables for the engine, each ended by
// ";" and a blank line.
std::u16string SchemaScript(platform::db::DbEngine engine, std::span<const TableSchema> tables);
// Creates those of the tables that the database lacks.
void CreateTables(CDatabase& db, std::span<const TableSchema> tables);
// Makes the tables known to the embedded database's first-use set-up.
void RegisterTables(std::span<const TableSchema> tables);

// The directory's tables: companies, persons and the six masters.
std::span<const TableSchema> DirectoryTables();

}  // namespace staffdesk
