// Test support of the project store's database tests: a fresh database per
// test on SQLite and PostgreSQL with the store's tables and the ID counters,
// a fixed clock, statements with bound values, and a whole project stored
// in the tables and loaded from them as a program does it.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "jobbook/project/buildingtable.h"
#include "jobbook/project/projecttable.h"
#include "jobbook/project/tablecells.h"
#include "jobbook/project/tests/records.h"
#include "morv/database.h"
#include "platform/core/clock.h"
#include "platform/db/datasource.h"
#include "platform/db/value.h"
#include "platform/tests/db_testenv.h"

namespace storetest {

using platform::db::DbValue;

inline DbValue I(int64_t v) { return DbValue::FromInt(v); }
inline DbValue T(const char16_t* s) { return DbValue::FromText(s); }
inline DbValue Null() { return DbValue::Null(DbValue::Int); }
inline DbValue Stamp(int y, int mo, int d, int h, int mi, int s) {
    TIMESTAMP_STRUCT ts{};
    ts.year = static_cast<SQLSMALLINT>(y);
    ts.month = static_cast<SQLUSMALLINT>(mo);
    ts.day = static_cast<SQLUSMALLINT>(d);
    ts.hour = static_cast<SQLUSMALLINT>(h);
    ts.minute = static_cast<SQLUSMALLINT>(mi);
    ts.second = static_cast<SQLUSMALLINT>(s);
    return DbValue::FromTimestamp(ts);
}

class StoreDb : public dbtest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        platform::db::CreateSystemTables(db);
        clock.SetLocal(2024, 5, 6, 7, 8, 9);
    }
    void Exec(const char16_t* sql, std::initializer_list<DbValue> values = {}) {
        db.ExecuteSQL(sql, std::vector<DbValue>(values));
    }
    int Count(const char16_t* sql, std::initializer_list<DbValue> values = {}) {
        return static_cast<int>(db.CountRows(sql, std::vector<DbValue>(values)));
    }
    template <class F>
    void InsertRows(int count, const char16_t* sql, F values) {
        db.BeginTrans();
        for (int i = 0; i < count; ++i) db.ExecuteSQL(sql, values(i));
        db.CommitTrans();
    }

    // A row for the project and one for each of its buildings, with every
    // part the building has opened; the project and its buildings then hold
    // their rows' IDs and stamps. Each step must succeed.
    void StoreInDatabase(SProjectData& project) {
        ASSERT_TRUE(SProjectTable::CreateData(&project, &db, 5));
        for (int i = 0; i < project.GetBuildingSize(); ++i) {
            SBuildingData* b = project[i];
            b->ProjectID = project.ProjectID;
            ASSERT_TRUE(SBuildingTable::CreateData(b, &db, 5)) << "building " << i;
            ASSERT_TRUE(SBuildingTable::WriteData(b, &db)) << "building " << i;
            clock.Advance(1000);
        }
    }
    // The project of that ID with its buildings and all their parts, as a
    // program that edits it opens it (without the parts: as a program that
    // reads a part when it needs it).
    std::unique_ptr<SProjectData> LoadFromDatabase(DWORD projectID, bool parts = true) {
        return LoadFromDatabase(db, projectID, parts);
    }
    // The same from the database of another connection.
    static std::unique_ptr<SProjectData> LoadFromDatabase(CDatabase& database, DWORD projectID, bool parts) {
        std::unique_ptr<SProjectData> project(SProjectTable::LoadData(&database, projectID));
        EXPECT_TRUE(project);
        if (!project) return project;
        SPArray<SBuildingData> buildings;
        SBuildingTable::LoadData(buildings, &database, projectID);
        for (INT_PTR i = 0; i < buildings.GetSize(); ++i) {
            if (parts) {
                EXPECT_TRUE(SBuildingTable::ReadData(buildings[i], &database)) << "building " << i;
            }
            project->Add(buildings[i]);
        }
        return project;
    }

    FixedClock clock;
    ScopedClock scoped{clock};
};

// What the database holds, cell by cell: each project's name and update
// stamp, each building's project, name and update stamp and each of its
// part columns as stored.
using Cells = std::map<std::string, std::vector<BYTE>>;

inline std::vector<BYTE> Bytes(const CStringW& s) {
    const std::string u = s.ToUtf8();
    return std::vector<BYTE>(u.begin(), u.end());
}

inline std::vector<BYTE> Bytes(const COleDateTime& d) {
    if (d.GetStatus() == COleDateTime::null) return Bytes(CStringW(u"null"));
    CStringW text;
    text.Format(u"%04d-%02d-%02d %02d:%02d:%02d", d.GetYear(), d.GetMonth(), d.GetDay(), d.GetHour(), d.GetMinute(),
                d.GetSecond());
    return Bytes(text);
}

inline const char16_t* const kPartColumns[] = {
    u"[InputData]",  u"[ActualEstimationData]", u"[StandardEstimationData]", u"[PlanningData]",
    u"[ModuleData]", u"[ActualObjectsData]",    u"[StandardObjectsData]",    u"[ErrorLogs]",
    u"[BuildingReference]"};

inline Cells ReadCells(CDatabase& db) {
    Cells cells;
    SPArray<SProjectData> projects;
    SProjectTable::ListupData(projects, &db, nullptr, nullptr);
    for (INT_PTR i = 0; i < projects.GetSize(); ++i) {
        const std::string at = "project " + std::to_string(projects[i]->ProjectID);
        cells[at + " name"] = Bytes(projects[i]->Name);
        cells[at + " updated"] = Bytes(projects[i]->UpdatedDate);
    }
    SProjectTable::ReleaseData(projects);
    SPArray<SBuildingData> buildings;
    SBuildingTable::ListupData(buildings, &db, nullptr, nullptr);
    for (INT_PTR i = 0; i < buildings.GetSize(); ++i) {
        const SBuildingData& b = *buildings[i];
        const std::string at = "building " + std::to_string(b.BuildingID);
        cells[at + " project"] = Bytes(CStringW::FromUtf8(std::to_string(b.ProjectID)));
        cells[at + " name"] = Bytes(b.Name);
        cells[at + " updated"] = Bytes(b.UpdatedDate);
        for (const char16_t* column : kPartColumns) {
            SRecordLongBinary rs(&db, u"[Building]", column, u"[BuildingID]");
            std::vector<BYTE> bytes;
            if (rs.Read(b.BuildingID) && !rs.IsEOF() && rs.m_data.m_hData != nullptr) {
                const auto* p = static_cast<const BYTE*>(GlobalLock(rs.m_data.m_hData));
                bytes.assign(p, p + rs.m_data.m_dwDataLength);
                GlobalUnlock(rs.m_data.m_hData);
            }
            cells[at + " " + CStringW(column).ToUtf8()] = bytes;
        }
    }
    SBuildingTable::ReleaseData(buildings);
    return cells;
}

// What a project shows its user, record by record (projectrecords::Of),
// without the reference parts: a database building's vehicle for what its
// input part parks beside its record, which a document carries in its
// body's chunks instead.
inline projectrecords::Records Shown(const SProjectData& project) {
    projectrecords::Records r = projectrecords::Of(project);
    for (auto it = r.begin(); it != r.end();) {
        const std::string& name = it->first;
        const std::string tail = ".reference";
        if (name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
            it = r.erase(it);
        else
            ++it;
    }
    return r;
}

}  // namespace storetest
