// Reads arbitrary bytes as the part columns of a stored building: the first
// byte chooses which columns get data, the rest is split between the input
// part and the reference part (the reference's elements go to the input
// part's container, its hollow-out states to the others elements there).
// A damaged column must give false and leave no part; a crash, a leak or a
// hang is a fault. What reads is written back and must read again.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "jobbook/project/buildingtable.h"
#include "platform/db/database.h"
#include "platform/db/datasource.h"
#include "platform/db/value.h"

namespace {

using platform::db::DbValue;

CDatabase& Database() {
    static CDatabase* db = [] {
        const std::string file = "/tmp/kiv-partcolumns-" + std::to_string(getpid()) + ".db";
        unlink(file.c_str());
        auto* d = new CDatabase;
        const std::u16string connect = u"ODBC;" + platform::db::SqliteConnectString(file) + u"SyncPragma=OFF;";
        if (!d->OpenEx(connect.c_str(), CDatabase::noOdbcDialog)) std::abort();
        platform::db::CreateSystemTables(*d);
        d->ExecuteSQL(u"INSERT INTO [Building] ([BuildingID], [ProjectID]) VALUES (?, ?)",
                      {DbValue::FromInt(1), DbValue::FromInt(1)});
        return d;
    }();
    return *db;
}

DbValue Blob(const uint8_t* data, size_t size, bool present) {
    if (!present) return DbValue::Null(DbValue::Binary);
    return DbValue::FromBinary(std::vector<uint8_t>(data, data + size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    CDatabase& db = Database();
    const uint8_t mode = data[0];
    const size_t split = 1 + (size - 1) * data[1] / 256;
    db.ExecuteSQL(u"UPDATE [Building] SET [InputData] = ?, [BuildingReference] = ? WHERE [BuildingID] = ?",
                  {Blob(data + 2, split > 2 ? split - 2 : 0, mode & 1), Blob(data + split, size - split, mode & 2),
                   DbValue::FromInt(1)});
    SBuildingData b;
    if (!SBuildingTable::LoadData(&b, &db, 1)) std::abort();
    b.SetFileSaveAs((mode & 4) != 0);
    const bool input = SBuildingTable::ReadInputData(&b, &db);
    const bool reference = SBuildingTable::ReadBuildingReferenceData(&b, &db);
    if (!input && !b.IsInputDataEmpty()) std::abort();
    if (!reference && !b.IsBuildingReferenceDataEmpty()) std::abort();
    if (!input || !reference) return 0;
    if (!SBuildingTable::WriteData(&b, &db)) std::abort();
    SBuildingData again;
    if (!SBuildingTable::LoadData(&again, &db, 1)) std::abort();
    if (!SBuildingTable::ReadInputData(&again, &db)) std::abort();
    return 0;
}
