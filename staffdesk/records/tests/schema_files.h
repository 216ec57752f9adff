// Test support: the schema scripts shipped in a library's schema/ folder must
// be what its column lists give, on every engine. KIV_UPDATE_SCHEMA=1
// writes them anew.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "staffdesk/records/schema.h"

namespace schematest {

// <library>/schema/ from a test data folder <library>/<folder>/tests/data.
inline std::string SchemaFolder(const char* testData) {
    return std::filesystem::path(testData).parent_path().parent_path().parent_path().string() + "/schema/";
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void ExpectShippedScripts(const std::string& folder, const std::string& heading,
                                 std::span<const staffdesk::TableSchema> tables) {
    using platform::db::DbEngine;
    const struct {
        DbEngine engine;
        const char* file;
    } scripts[] = {{DbEngine::SqlServer, "sqlserver.sql"}, {DbEngine::SQLite, "sqlite.sql"},
                   {DbEngine::PostgreSQL, "postgresql.sql"}};
    for (const auto& s : scripts) {
        const std::u16string text = staffdesk::SchemaScript(s.engine, tables);
        const std::string expected = "-- " + heading + "\n\n" + CStringW(text.c_str()).ToUtf8();
        if (const char* u = std::getenv("KIV_UPDATE_SCHEMA"); u != nullptr && std::string(u) == "1")
            std::ofstream(folder + s.file, std::ios::binary) << expected;
        EXPECT_EQ(ReadFile(folder + s.file), expected) << folder << s.file;
    }
}

}  // namespace schematest
