// A project kept in the database and read back gives the same document as
// the project that was stored, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include "jobbook/project/buildingtable.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/projecttable.h"
#include "jobbook/project/tests/project_test.h"
#include "jobbook/project/tests/store_db.h"

namespace {

using namespace storetest;
using projecttest::Stored;

class ProjectStore : public StoreDb {};

TEST_P(ProjectStore, DatabaseAndDocumentAgree) {
    SProjectData project;
    project.Name = u"大阪支店ビル";
    project.Address = u"大阪市北区";
    project.BuildingSpace = 321.5;
    ASSERT_TRUE(SProjectTable::CreateData(&project, &db, 5));
    for (const char16_t* name : {u"A棟", u"B棟"}) {
        auto* b = new SBuildingData;
        b->ProjectID = project.ProjectID;
        b->Name = name;
        b->FL = 4;
        ASSERT_TRUE(SBuildingTable::CreateData(b, &db, 5));
        SMaterial* others = projecttest::AddOthers(*b);
        dynamic_cast<SHollowOutStates*>(others)->SetHollowOutPartsCheckStates({0, 1}, false);
        ASSERT_TRUE(b->CreateActualEstimationData());
        ASSERT_TRUE(b->CreateErrorLogs());
        ASSERT_TRUE(b->CreatePlanningData());
        // The others elements' check states travel in the reference part.
        ASSERT_TRUE(b->CreateBuildingReferenceData());
        ASSERT_TRUE(SBuildingTable::WriteData(b, &db));
        project.Add(b);
        clock.Advance(1000);
    }
    const std::vector<BYTE> document = Stored([&](CArchive& ar) { kivfile::Store(ar, project); });

    std::unique_ptr<SProjectData> loaded(SProjectTable::LoadData(&db, project.ProjectID));
    ASSERT_TRUE(loaded);
    SPArray<SBuildingData> buildings;
    ASSERT_EQ(SBuildingTable::LoadData(buildings, &db, project.ProjectID), 2);
    for (INT_PTR i = 0; i < buildings.GetSize(); ++i) {
        EXPECT_TRUE(SBuildingTable::ReadData(buildings[i], &db));
        loaded->Add(buildings[i]);
    }
    const std::vector<BYTE> again = Stored([&](CArchive& ar) { kivfile::Store(ar, *loaded); });
    EXPECT_EQ(again, document);
}

KIV_DB_ENGINES(ProjectStore);

}  // namespace
