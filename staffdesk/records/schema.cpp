#include "staffdesk/records/schema.h"

#include "platform/db/database.h"
#include "platform/db/datasource.h"
#include "platform/db/value.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/masters/masters.h"
#include "staffdesk/person/userlist.h"

namespace staffdesk {

namespace {

std::u16string Text(const CStringW& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }

const TableSchema kDirectoryTables[] = {
    {u"[CompanyList]", &SCompanyList::GetColumns, u"[CompanyID]"},
    {u"[UserList]", &SUserList::GetColumns, u"[UserID]"},
    {u"[Business]", &SBusinessList::GetColumns, u"[BusinessID]"},
    {u"[DistrictMaster]", &SDistrictList::GetColumns, u"[DistrictID]"},
    {u"[Prefecture]", &SNewPrefectureList::GetColumns, u"[PrefectureID]"},
    {u"[MORVStationMaster]", &SStationMaster::GetColumns, u"[MORVStationID]"},
    {u"[MORVTeamMaster]", &STeamMaster::GetColumns, u"[MORVStationID], [MORVTeamID]"},
    {u"[MORVAssignmentMaster]", &SAssignmentMaster::GetColumns, u"[MORVAssignmentID]"},
};

// The embedded database learns the tables when the library is loaded.
[[maybe_unused]] const bool kRegistered = [] {
    RegisterTables(kDirectoryTables);
    return true;
}();

}  // namespace

std::u16string SchemaScript(platform::db::DbEngine engine, std::span<const TableSchema> tables) {
    std::u16string script;
    for (const TableSchema& t : tables) {
        script += platform::db::TranslateSql(engine, Text(CreateTableSql(t.table, t.columns(), t.keys)));
        script += u";\n\n";
    }
    return script;
}

void CreateTables(CDatabase& db, std::span<const TableSchema> tables) {
    for (const TableSchema& t : tables) {
        std::vector<platform::db::DbValue> name{
            platform::db::DbValue::FromText(platform::db::CatalogName(db.GetEngine(), t.table))};
        if (db.CountRows(platform::db::TableExistsSql(db.GetEngine()).c_str(), name) == 0)
            db.ExecuteSQL(CreateTableSql(t.table, t.columns(), t.keys).GetString());
    }
}

void RegisterTables(std::span<const TableSchema> tables) {
    for (const TableSchema& t : tables) {
        const std::u16string name = platform::db::CatalogName(platform::db::DbEngine::SqlServer, t.table);
        platform::db::RegisterSystemTable(name.c_str(), CreateTableSql(t.table, t.columns(), t.keys).GetString());
    }
}

std::span<const TableSchema> DirectoryTables() { return kDirectoryTables; }

}  // namespace staffdesk
