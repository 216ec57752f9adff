// A project kept in the database and read back gives the same document as
// the project that was stored; a project loaded from the database and saved
// as a document opens again, and a document's project stored in the
// database comes back, with all it showed; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "jobbook/project/buildingtable.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/projecttable.h"
#include "jobbook/project/tests/full_project.h"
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

std::vector<char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the full project holds beside its buildings' records: bearing walls
// with their windows, underlays and others records, in both buildings.
void ExpectSideArrays(const projectrecords::Records& shown) {
    for (const char* b : {"b0", "b1"})
        for (const char* array : {".input.extendMaterials", ".input.underlays", ".input.extendOthers"}) {
            const auto it = shown.find(std::string(b) + array);
            EXPECT_TRUE(it != shown.end() && it->second > 0) << b << array;
        }
}

TEST_P(ProjectStore, ALoadedProjectSavedAsADocumentOpensEqual) {
    SProjectData project;
    fullproject::Fill(project);
    // Buildings of the database carry their reference parts.
    for (int i = 0; i < project.GetBuildingSize(); ++i) project[i]->CreateBuildingReferenceData();
    StoreInDatabase(project);
    if (HasFatalFailure()) return;
    const projectrecords::Records shown = Shown(project);
    ExpectSideArrays(shown);
    std::unique_ptr<SProjectData> loaded = LoadFromDatabase(project.ProjectID);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(Shown(*loaded), shown);

    // Saved as a document it is written as a document: the reference parts
    // stay in the database, the body's chunks carry what they hold.
    const std::string file = scratch->dir.path + "/現場.kiv";
    const CStringW path = CStringW::FromUtf8(file);
    kivfile::SaveFile(path, *loaded);
    std::unique_ptr<SProjectData> reopened;
    try {
        reopened = kivfile::OpenFile(path);
    } catch (CException&) {
        FAIL() << "the saved document was refused";
    }
    EXPECT_EQ(Shown(*reopened), shown);
    for (int i = 0; i < loaded->GetBuildingSize(); ++i) (*loaded)[i]->SetDatabase(false);
    const std::vector<BYTE> asFiles = projectrecords::StoreDocument(*loaded);
    const std::vector<char> saved = FileBytes(file);
    EXPECT_EQ(std::vector<char>(asFiles.begin(), asFiles.end()), saved);
    for (int i = 0; i < loaded->GetBuildingSize(); ++i) (*loaded)[i]->SetDatabase(true);
    // The reopened document saves the same bytes again.
    const std::string again = scratch->dir.path + "/再.kiv";
    kivfile::SaveFile(CStringW::FromUtf8(again), *reopened);
    EXPECT_EQ(FileBytes(again), saved);

    // A backup goes back into the database: its buildings carry their
    // reference parts, and it opens with all it showed too.
    kivfile::SaveFile(path, *loaded, kivfile::Kind::Backup);
    kivfile::Kind kind = kivfile::Kind::Document;
    std::unique_ptr<SProjectData> backup = kivfile::OpenFile(path, &kind);
    EXPECT_EQ(kind, kivfile::Kind::Backup);
    EXPECT_EQ(Shown(*backup), shown);
    for (int i = 0; i < backup->GetBuildingSize(); ++i) EXPECT_FALSE((*backup)[i]->IsBuildingReferenceDataEmpty());
}

TEST_P(ProjectStore, ADocumentStoredInTheDatabaseComesBackWhole) {
    SProjectData original;
    fullproject::Fill(original);
    std::unique_ptr<SProjectData> document = projectrecords::OpenDocument(projectrecords::StoreDocument(original));
    const projectrecords::Records shown = Shown(*document);
    ExpectSideArrays(shown);
    // A building read from a document has no reference part: the store
    // makes it from the model.
    ASSERT_TRUE((*document)[0]->IsBuildingReferenceDataEmpty());
    StoreInDatabase(*document);
    if (HasFatalFailure()) return;
    std::unique_ptr<SProjectData> loaded = LoadFromDatabase(document->ProjectID);
    ASSERT_TRUE(loaded);
    ExpectSideArrays(Shown(*loaded));
    EXPECT_EQ(Shown(*loaded), shown);
    // The rows' IDs and stamps are the document project's now: stored as
    // documents, the two are the same bytes.
    EXPECT_EQ(projectrecords::StoreDocument(*loaded), projectrecords::StoreDocument(*document));
}

KIV_DB_ENGINES(ProjectStore);

}  // namespace
