// The common frame: freeing listed rows, the reading order helper, and the
// schema scripts that ship with the library (they must be what the column
// lists give, on every engine).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/cstring.h"
#include "staffdesk/records/listing.h"
#include "staffdesk/records/schema.h"
#include "staffdesk/records/tests/schema_files.h"

namespace {

struct Tracked {
    explicit Tracked(int i, std::vector<int>& log) : id(i), deleted(log) {}
    virtual ~Tracked() { deleted.push_back(id); }
    int id;
    std::vector<int>& deleted;
};

TEST(Frame, ReleaseDeletesLastToFirstSkipsNullsAndKeepsTheSize) {
    std::vector<int> log;
    SPArray<Tracked> rows;
    rows.Add(new Tracked(1, log));
    rows.Add(nullptr);
    rows.Add(new Tracked(2, log));
    rows.Add(new Tracked(3, log));
    staffdesk::ReleaseRows(rows);
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(rows.GetSize(), 4);
}

TEST(Frame, ReadingsBeforeEmptyOnesThenLocaleOrder) {
    bool decided = false;
    EXPECT_LT(staffdesk::CompareReading(u"いしい", u"やまだ", decided), 0);
    EXPECT_TRUE(decided);
    EXPECT_LT(staffdesk::CompareReading(u"やまだ", u"", decided), 0);
    EXPECT_GT(staffdesk::CompareReading(u"", u"いしい", decided), 0);
    EXPECT_EQ(staffdesk::CompareReading(u"abc", u"ABC", decided), 0);
    EXPECT_TRUE(decided);
    staffdesk::CompareReading(u"", u"", decided);
    EXPECT_FALSE(decided);
}

TEST(Schema, TableTextFollowsTheColumnList) {
    const auto tables = staffdesk::DirectoryTables();
    const auto district = std::find_if(tables.begin(), tables.end(), [](const staffdesk::TableSchema& t) {
        return CStringW(t.table) == u"[DistrictMaster]";
    });
    ASSERT_NE(district, tables.end());
    EXPECT_EQ(staffdesk::CreateTableSql(district->table, district->columns(), district->keys),
              u"CREATE TABLE [DistrictMaster] (\n    [DistrictID] int NOT NULL,\n    [District] nvarchar(100) NULL,\n"
              u"    PRIMARY KEY ([DistrictID])\n)");
}

TEST(Schema, ShippedScriptsMatchTheColumnLists) {
    schematest::ExpectShippedScripts(schematest::SchemaFolder(KIV_TEST_DATA),
                                     "The tables of the customer and staff directory.", staffdesk::DirectoryTables());
}

}  // namespace
