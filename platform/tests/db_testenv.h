// Test support for the database tests: a fresh, empty database per test on
// each engine. SQLite gets a file in a temp folder; PostgreSQL a schema of
// its own on the private server that the test fixture starts
// (scripts/pg-test-server.sh), found through KIV_PG_CONNECT or the connect
// file the script leaves in the build folder. Without a server the
// PostgreSQL cases fail, unless KIV_NO_POSTGRES=1 says to leave them out.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/db/database.h"
#include "platform/db/datasource.h"

namespace dbtest {

enum class Engine { SQLite, PostgreSQL };

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

inline std::u16string Widen(const std::string& s) {
    CStringW w = CStringW::FromUtf8(s);
    return std::u16string(w.GetString(), static_cast<size_t>(w.GetLength()));
}

inline bool PostgresDisabled() {
    const char* e = std::getenv("KIV_NO_POSTGRES");
    return e != nullptr && std::string(e) == "1";
}

// The psqlODBC connect string of the test server; empty when there is none.
inline std::string PostgresConnect() {
    if (const char* e = std::getenv("KIV_PG_CONNECT"); e != nullptr && e[0] != 0) return e;
    std::ifstream in(std::string(KIV_BINARY_DIR) + "/pgtest/connect");
    std::string line;
    std::getline(in, line);
    return line;
}

// A temp folder that goes away with the object; the user's data folder
// points into it, so nothing touches the real home folder.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/kivdbtest.XXXXXX";
        path = mkdtemp(tmpl);
        setenv("XDG_DATA_HOME", (path + "/data").c_str(), 1);
        setenv("HOME", path.c_str(), 1);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// One fresh database. `connect` opens it; `skip`/`error` say why not.
class Scratch {
public:
    explicit Scratch(Engine e) : engine(e) {
        if (e == Engine::SQLite) {
            // No waiting for the disk on every commit: the tests are about locking, not durability.
            connect = u"ODBC;" + platform::db::SqliteConnectString(dir.path + "/test.db") + u"SyncPragma=OFF;";
            return;
        }
        if (PostgresDisabled()) {
            skip = true;
            return;
        }
        std::string base = PostgresConnect();
        if (base.empty()) {
            error = "the PostgreSQL test server is not running (scripts/pg-test-server.sh start; KIV_NO_POSTGRES=1 leaves these cases out)";
            return;
        }
        static std::atomic<int> counter{0};
        schema = "kt_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        admin = std::make_unique<CDatabase>();
        std::u16string wbase = Widen(base);
        admin->OpenEx(wbase.c_str(), CDatabase::noOdbcDialog);
        admin->ExecuteSQL(Widen("CREATE SCHEMA " + schema).c_str());
        connect = wbase + u"ConnSettings={SET search_path TO " + Widen(schema) + u"};";
    }
    ~Scratch() {
        if (admin) {
            try {
                admin->ExecuteSQL(Widen("DROP SCHEMA " + schema + " CASCADE").c_str());
            } catch (CException&) {
            }
        }
    }
    Engine engine;
    TempDir dir;
    std::u16string connect;
    bool skip = false;
    std::string error;
    std::string schema;
    std::unique_ptr<CDatabase> admin;
};

// A test over one open database on each engine.
class DbTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        scratch = std::make_unique<Scratch>(GetParam());
        if (scratch->skip) GTEST_SKIP() << "KIV_NO_POSTGRES=1";
        ASSERT_TRUE(scratch->error.empty()) << scratch->error;
        ASSERT_TRUE(db.OpenEx(scratch->connect.c_str(), CDatabase::noOdbcDialog));
    }
    void TearDown() override { db.Close(); }
    bool Pg() const { return GetParam() == Engine::PostgreSQL; }

    std::unique_ptr<Scratch> scratch;
    CDatabase db;
};

#define KIV_DB_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(dbtest::Engine::SQLite, dbtest::Engine::PostgreSQL), dbtest::EngineName)

}  // namespace dbtest
