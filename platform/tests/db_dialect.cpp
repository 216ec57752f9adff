// The SQL Server statements of the system as the other engines need them.
#include <gtest/gtest.h>

#include "platform/core/cstring.h"
#include "platform/db/dialect.h"

using platform::db::DbEngine;
using platform::db::TranslateSql;

namespace {

struct Case {
    const char16_t* in;
    const char16_t* sqlite;
    const char16_t* pg;
};

const Case kCases[] = {
    // names: SQLite keeps brackets, PostgreSQL quotes the folded name
    {u"SELECT [UserID],[CompanyID] FROM [IDManager]", u"SELECT [UserID],[CompanyID] FROM [IDManager]",
     u"SELECT \"userid\",\"companyid\" FROM \"idmanager\""},
    {u"SELECT * FROM [dbo].[Building] WHERE [BuildingID] = 5", u"SELECT * FROM [Building] WHERE [BuildingID] = 5",
     u"SELECT * FROM \"building\" WHERE \"buildingid\" = 5"},
    {u"SELECT * FROM dbo.Project", u"SELECT * FROM Project", u"SELECT * FROM Project"},
    // literals and parameters are never touched
    {u"SELECT [a] FROM [t] WHERE [b] = '[x] TOP 3 datalength(' AND [c] = ?",
     u"SELECT [a] FROM [t] WHERE [b] = '[x] TOP 3 datalength(' AND [c] = ?",
     u"SELECT \"a\" FROM \"t\" WHERE \"b\" = '[x] TOP 3 datalength(' AND \"c\" = ?"},
    {u"SELECT [it's] FROM [a]]b]", u"SELECT [it's] FROM [a]]b]", u"SELECT \"it's\" FROM \"a]b\""},
    {u"SELECT N'日本' AS x", u"SELECT '日本' AS x", u"SELECT '日本' AS x"},
    // TOP n becomes LIMIT n
    {u"SELECT TOP 1 [ID] FROM [T] ORDER BY [ID] DESC", u"SELECT [ID] FROM [T] ORDER BY [ID] DESC LIMIT 1",
     u"SELECT \"id\" FROM \"t\" ORDER BY \"id\" DESC LIMIT 1"},
    {u"select distinct top (10) a from t;", u"select distinct a from t LIMIT 10", u"select distinct a from t LIMIT 10"},
    // functions
    {u"SELECT max(datalength([Data])) FROM [Building]", u"SELECT max(length([Data])) FROM [Building]",
     u"SELECT max(octet_length(\"data\")) FROM \"building\""},
    {u"SELECT ISNULL([a], 0), GETDATE() FROM t", u"SELECT COALESCE([a], 0), CURRENT_TIMESTAMP FROM t",
     u"SELECT COALESCE(\"a\", 0), CURRENT_TIMESTAMP FROM t"},
    // table definitions: types, clustered keys, options and file groups
    {u"CREATE TABLE [dbo].[T]([ID] [int] NOT NULL, [Name] [nvarchar](50) NULL, [Data] [varbinary](max) NULL, "
     u"[When] [datetime] NULL, [F] float, [B] bit, "
     u"CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([ID] ASC) WITH (PAD_INDEX = OFF, IGNORE_DUP_KEY = OFF) ON [PRIMARY]"
     u") ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]",
     u"CREATE TABLE [T]([ID] INTEGER NOT NULL, [Name] TEXT NULL, [Data] BLOB NULL, "
     u"[When] TEXT NULL, [F] REAL, [B] INTEGER, "
     u"CONSTRAINT [PK_T] PRIMARY KEY ([ID] ASC))",
     u"CREATE TABLE \"t\"(\"id\" integer NOT NULL, \"name\" varchar(50) NULL, \"data\" bytea NULL, "
     u"\"when\" timestamp NULL, \"f\" double precision, \"b\" smallint, "
     u"CONSTRAINT \"pk_t\" PRIMARY KEY (\"id\"))"},
    {u"CREATE TABLE T (ID int NOT NULL PRIMARY KEY, Name nvarchar(50), Data varbinary(max), Memo ntext, At datetime)",
     u"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, Name TEXT, Data BLOB, Memo TEXT, At TEXT)",
     u"CREATE TABLE T (ID integer NOT NULL PRIMARY KEY, Name varchar(50), Data bytea, Memo text, At timestamp)"},
    {u"ALTER TABLE [T] ADD [Extra] int NULL", u"ALTER TABLE [T] ADD [Extra] INTEGER NULL",
     u"ALTER TABLE \"t\" ADD \"extra\" integer NULL"},
    // broken input passes through without running past its end
    {u"", u"", u""},
    {u"SELECT 'open", u"SELECT 'open", u"SELECT 'open"},
    {u"SELECT [open", u"SELECT [open", u"SELECT \"open\""},
    {u"SELECT TOP", u"SELECT TOP", u"SELECT TOP"},
    {u"SELECT TOP (x) a", u"SELECT TOP (x) a", u"SELECT TOP (x) a"},
    {u"CREATE TABLE t (a varbinary(", u"CREATE TABLE t (a BLOB", u"CREATE TABLE t (a bytea"},
    {u"SELECT a -- [b] TOP 1\nFROM t", u"SELECT a -- [b] TOP 1\nFROM t", u"SELECT a -- [b] TOP 1\nFROM t"},
    // type words outside table definitions are names
    {u"SELECT int, text FROM t", u"SELECT int, text FROM t", u"SELECT int, text FROM t"},
};

TEST(DbDialect, TranslatesTheSystemsStatements) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(CStringW(c.in).ToUtf8());
        EXPECT_EQ(TranslateSql(DbEngine::SQLite, c.in), c.sqlite);
        EXPECT_EQ(TranslateSql(DbEngine::PostgreSQL, c.in), c.pg);
        EXPECT_EQ(TranslateSql(DbEngine::SqlServer, c.in), c.in);
    }
}

TEST(DbDialect, EngineAndCatalogNames) {
    EXPECT_EQ(platform::db::EngineFromDbmsName(u"SQLite"), DbEngine::SQLite);
    EXPECT_EQ(platform::db::EngineFromDbmsName(u"PostgreSQL"), DbEngine::PostgreSQL);
    EXPECT_EQ(platform::db::EngineFromDbmsName(u"Microsoft SQL Server"), DbEngine::SqlServer);
    EXPECT_EQ(platform::db::CatalogName(DbEngine::PostgreSQL, u"[dbo].[Building]"), u"building");
    EXPECT_EQ(platform::db::CatalogName(DbEngine::SQLite, u"[Building]"), u"Building");
    EXPECT_EQ(platform::db::EscapeLike(u"50%_[a]\\"), u"50\\%\\_\\[a]\\\\");
}

TEST(DbDialect, IdentifiersOnly) {
    for (const char16_t* ok : {u"Building", u"[Building]", u"[BuildingID]", u"_x9", u"[棟一覧]", u"番号", u"ｶﾅ",
                               u"ＡＢ１"}) {
        SCOPED_TRACE(CStringW(ok).ToUtf8());
        EXPECT_TRUE(platform::db::IsSqlIdentifier(ok));
    }
    for (const char16_t* bad : {u"", u"[]", u"[Building]; DROP TABLE [Victim]", u"Building--", u"[a b]", u"a.b",
                                u"[a]]", u"count(x)", u"[O'Neil]", u"a\"b", u"[x", u"x]", u"名前\u3000"}) {
        SCOPED_TRACE(CStringW(bad).ToUtf8());
        EXPECT_FALSE(platform::db::IsSqlIdentifier(bad));
    }
}

TEST(DbDialect, ClausesThatCouldEndTheStatement) {
    struct Clause {
        const char16_t* text;
        bool separator;
    } clauses[] = {
        {u"", false},
        {u"[BuildingID] = 3 AND [Name] = ?", false},
        {u"[Name] = 'a;b' OR [Name] = 'it''s; fine'", false},
        {u"[Name] = \"x;y\"", false},
        {u"[a;b] = 1", false},
        {u"[BuildingID] DESC;  ", false},  // a trailing separator ends nothing
        {u"$1 = 2", false},
        {u"1 = 1; DROP TABLE [Victim]", true},
        {u"1 = 1 -- the rest", true},
        {u"1 = 1 /* x */", true},
        {u"[Name] = 'open", true},
        {u"[open = 1", true},
        // Quoting that one engine reads otherwise than another.
        {u"[Name] = E'\\''; DROP TABLE [Victim]; --'", true},      // backslash escapes
        {u"[Name] = '\\'; DROP TABLE [Victim]; --'", true},        // backslash taken literally
        {u"[Name] = $$'$$; DROP TABLE [Victim]; --'", true},       // dollar quotes
        {u"[Name] = $q$;$q$", true},  // a literal only where dollar quotes exist
    };
    for (const Clause& c : clauses) {
        SCOPED_TRACE(CStringW(c.text).ToUtf8());
        EXPECT_EQ(platform::db::HasStatementSeparator(c.text), c.separator);
    }
}

}  // namespace
