// A project kept in the database and read back gives the same document as
// the project that was stored; a project loaded from the database and saved
// as a document opens again, and a document's project stored in the
// database comes back, with all it showed; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "jobbook/project/buildingtable.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/projecttable.h"
#include "jobbook/project/tests/full_project.h"
#include "jobbook/project/tests/lost_answer.h"
#include "jobbook/project/tests/project_test.h"
#include "jobbook/project/tests/store_db.h"
#include "morv/database.h"

namespace {

using namespace storetest;
using projecttest::Stored;

// The texts the store checks, each with the name its reason gives it.
struct TextCase {
    const char16_t* label;
    CStringW SProjectData::*projectText;  // null: the building's name
};
const TextCase kTextCases[] = {{u"プロジェクト名", &SProjectData::Name},
                               {u"郵便番号", &SProjectData::PostalCode},
                               {u"住所", &SProjectData::Address},
                               {u"建物名", nullptr}};

class ProjectStore : public StoreDb {
protected:
    // The case's text set to `text` in a new row and in the stored project
    // or building saved back by user 2, each refused: the reasons given.
    struct Reasons {
        CStringW created, saved;
    };
    Reasons CreateAndSaveRefused(const TextCase& c, const CStringW& text, SProjectData& project, DWORD buildingID) {
        Reasons r;
        if (c.projectText) {
            SProjectData fresh;
            fresh.Name = u"新規";
            fresh.*c.projectText = text;
            EXPECT_FALSE(SProjectTable::CreateData(&fresh, &db, 2, &r.created));
            EXPECT_FALSE(fresh.IsDatabase());
            SProjectData edited(&project);
            edited.*c.projectText = text;
            EXPECT_FALSE(SProjectTable::SaveData(&edited, &db, 2, &r.saved));
        } else {
            SBuildingData fresh;
            fresh.ProjectID = project.ProjectID;
            fresh.Name = text;
            EXPECT_FALSE(SBuildingTable::CreateData(&fresh, &db, 2, &r.created));
            EXPECT_FALSE(fresh.IsDatabase());
            SBuildingData edited;
            EXPECT_TRUE(SBuildingTable::LoadData(&edited, &db, buildingID));
            edited.Name = text;
            EXPECT_FALSE(SBuildingTable::SaveData(&edited, &db, 2, true, &r.saved));
        }
        return r;
    }
    // Nothing written: the rows are the ones there were.
    void ExpectNothingWritten() {
        EXPECT_EQ(Count(u"SELECT 1 FROM [Project]"), 1);
        EXPECT_EQ(Count(u"SELECT 1 FROM [Building]"), 1);
        EXPECT_EQ(Count(u"SELECT 1 FROM [Project] WHERE [UpdaterID] = 2"), 0);
        EXPECT_EQ(Count(u"SELECT 1 FROM [Building] WHERE [UpdaterID] = 2"), 0);
    }
};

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

TEST_P(ProjectStore, AHalfSurrogatePairIsRefusedWithTheReasonAndNothingIsWritten) {
    SProjectData project;
    project.Name = u"現場";
    ASSERT_TRUE(SProjectTable::CreateData(&project, &db, 1));
    SBuildingData building;
    building.ProjectID = project.ProjectID;
    building.Name = u"本館";
    ASSERT_TRUE(SBuildingTable::CreateData(&building, &db, 1));
    // A pair whole is a character like any other.
    project.Address = u"棟😀";
    building.Name = u"棟😀";
    ASSERT_TRUE(SProjectTable::SaveData(&project, &db, 1));
    ASSERT_TRUE(SBuildingTable::SaveData(&building, &db, 1, true));
    ASSERT_EQ(std::unique_ptr<SProjectData>(SProjectTable::LoadData(&db, project.ProjectID))->Address,
              CStringW(u"棟😀"));
    ASSERT_EQ(std::unique_ptr<SBuildingData>(SBuildingTable::LoadData(&db, building.BuildingID))->Name,
              CStringW(u"棟😀"));

    // Each text with half a pair: before a character (which the engines
    // would join it to), at the end, or the second half alone.
    const CStringW halves[] = {CStringW(u"棟\xD83D" u"A"), CStringW(u"棟\xD83D"), CStringW(u"\xDE00棟")};
    for (const TextCase& c : kTextCases)
        for (const CStringW& half : halves) {
            SCOPED_TRACE(CStringW(c.label).ToUtf8());
            const CStringW expected = CStringW(c.label) + u"に文字として読めない符号（対のないサロゲート）が含まれています。";
            const Reasons r = CreateAndSaveRefused(c, half, project, building.BuildingID);
            EXPECT_EQ(r.created, expected);
            EXPECT_EQ(r.saved, expected);
            ExpectNothingWritten();
        }
    std::unique_ptr<SProjectData> stored(SProjectTable::LoadData(&db, project.ProjectID));
    EXPECT_EQ(stored->Name, CStringW(u"現場"));
    EXPECT_EQ(stored->PostalCode, CStringW());
    EXPECT_EQ(stored->Address, CStringW(u"棟😀"));
    std::unique_ptr<SBuildingData> row(SBuildingTable::LoadData(&db, building.BuildingID));
    EXPECT_EQ(row->Name, CStringW(u"棟😀"));
}

TEST_P(ProjectStore, ANulInATextIsRefusedWithTheReasonAndTheListsReadAColumnWhole) {
    const CStringW withNul(u"A\0B", 3);
    SProjectData project;
    project.Name = u"現場";
    ASSERT_TRUE(SProjectTable::CreateData(&project, &db, 1));
    SBuildingData building;
    building.ProjectID = project.ProjectID;
    building.Name = u"本館";
    ASSERT_TRUE(SBuildingTable::CreateData(&building, &db, 1));
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(CStringW(c.label).ToUtf8());
        const CStringW expected = CStringW(c.label) + u"に文字として保存できない符号（NUL）が含まれています。";
        const Reasons r = CreateAndSaveRefused(c, withNul, project, building.BuildingID);
        CStringW stored;
        SProjectData fresh;
        fresh.Name = u"新規";
        if (c.projectText) {
            fresh.*c.projectText = withNul;
        } else {
            auto* b = new SBuildingData;
            b->Name = withNul;
            fresh.Add(b);
        }
        // Nor does the whole project's store take it.
        EXPECT_FALSE(SProjectTable::StoreProject(&fresh, &db, 2, &stored));
        EXPECT_FALSE(fresh.IsDatabase());
        EXPECT_EQ(r.created, expected);
        EXPECT_EQ(r.saved, expected);
        EXPECT_EQ(stored, expected);
        ExpectNothingWritten();
    }

    // A NUL that reached a column of SQLite (which keeps it) is read as part
    // of the text by the lists and the row readers alike, so that a project
    // listed and saved back is refused rather than written cut.
    if (Pg()) return;
    const std::u16string nul(u"A\0B", 3);
    Exec(u"UPDATE [Project] SET [Name] = ?, [PostalCode] = ?, [Address] = ? WHERE [ProjectID] = ?",
         {DbValue::FromText(nul), DbValue::FromText(nul), DbValue::FromText(nul), I(project.ProjectID)});
    Exec(u"UPDATE [Building] SET [Name] = ? WHERE [BuildingID] = ?", {DbValue::FromText(nul), I(building.BuildingID)});
    CStringW filter;
    filter.Format(u"[ProjectID] = %d", static_cast<int>(project.ProjectID));
    SPArray<SProjectData> projects;
    ASSERT_EQ(SProjectTable::ListupData(projects, &db, filter, nullptr), 1);
    EXPECT_EQ(projects[0]->Name, withNul);
    EXPECT_EQ(projects[0]->PostalCode, withNul);
    EXPECT_EQ(projects[0]->Address, withNul);
    SProjectTable::ReleaseData(projects);
    std::unique_ptr<SProjectData> row(SProjectTable::LoadData(&db, project.ProjectID));
    EXPECT_EQ(row->Name, withNul);
    filter.Format(u"[BuildingID] = %d", static_cast<int>(building.BuildingID));
    SPArray<SBuildingData> buildings;
    ASSERT_EQ(SBuildingTable::ListupData(buildings, &db, filter, nullptr), 1);
    EXPECT_EQ(buildings[0]->Name, withNul);
    CStringW reason;
    EXPECT_FALSE(SBuildingTable::SaveData(buildings[0], &db, 3, true, &reason));
    EXPECT_EQ(reason, CStringW(u"建物名に文字として保存できない符号（NUL）が含まれています。"));
    SBuildingTable::ReleaseData(buildings);
    std::unique_ptr<SBuildingData> stored(SBuildingTable::LoadData(&db, building.BuildingID));
    EXPECT_EQ(stored->Name, withNul);
}

TEST_P(ProjectStore, ASaveTellsEveryTextTheDocumentKeepsOtherwiseThanMemory) {
    // Texts as the columns give them, which code page 932 keeps otherwise:
    // a best fit, a character outside it, a mark it holds as its own twin.
    SProjectData project;
    project.Name = u"Über";
    project.PostalCode = u"1−2−3";
    project.Address = u"千代田区千代田1-1";
    ASSERT_TRUE(SProjectTable::CreateData(&project, &db, 5));
    for (const char16_t* name : {u"棟😀", u"本館", u"別館〜東"}) {
        SBuildingData b;
        b.ProjectID = project.ProjectID;
        b.Name = name;
        b.FL = 2;
        ASSERT_TRUE(SBuildingTable::CreateData(&b, &db, 5));
        ASSERT_TRUE(b.CreateInputData());
        ASSERT_TRUE(SBuildingTable::WriteData(&b, &db));
    }
    std::unique_ptr<SProjectData> loaded = LoadFromDatabase(project.ProjectID);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetBuildingSize(), 3);
    ASSERT_EQ(loaded->Name, CStringW(u"Über"));
    const DWORD first = (*loaded)[0]->BuildingID, third = (*loaded)[2]->BuildingID;
    using Text = SProjectData::ChangedText;
    using Field = Text::Field;
    const std::vector<Text> changed = {
        {SProjectData::kNone, Field::Name, u"Über", u"Uber"},
        {SProjectData::kNone, Field::PostalCode, u"1−2−3", u"1－2－3"},
        {first, Field::Name, u"棟😀", u"棟?"},
        {third, Field::Name, u"別館〜東", u"別館～東"},
    };

    const std::string file = scratch->dir.path + "/現場.kiv";
    const CStringW path = CStringW::FromUtf8(file);
    kivfile::Saved saved;
    ASSERT_NO_THROW(saved = kivfile::SaveFile(path, *loaded));
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(saved.texts, changed);
    // Memory is as it was; the document holds what the save told.
    EXPECT_EQ(loaded->Name, CStringW(u"Über"));
    EXPECT_EQ((*loaded)[0]->Name, CStringW(u"棟😀"));
    std::unique_ptr<SProjectData> reopened = kivfile::OpenFile(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->Name, CStringW(u"Uber"));
    EXPECT_EQ(reopened->PostalCode, CStringW(u"1－2－3"));
    EXPECT_EQ(reopened->Address, project.Address);
    EXPECT_EQ((*reopened)[0]->Name, CStringW(u"棟?"));
    EXPECT_EQ((*reopened)[1]->Name, CStringW(u"本館"));
    EXPECT_EQ((*reopened)[2]->Name, CStringW(u"別館～東"));
    // What the document holds saves again without a word.
    EXPECT_TRUE(kivfile::SaveFile(path, *reopened).texts.empty());

    // A backup of chosen buildings tells the project's texts and theirs.
    ASSERT_NO_THROW(saved = kivfile::SaveFile(path, *loaded, kivfile::Kind::Backup, &third, 1));
    EXPECT_EQ(saved.texts, (std::vector<Text>{changed[0], changed[1], changed[3]}));
    // Existing callers keep taking what was left out alone.
    std::vector<SProjectData::LeftOut> left = kivfile::SaveFile(path, *loaded);
    EXPECT_TRUE(left.empty());
}

// ---- stores of a project as memory holds it --------------------------------------

constexpr DWORD kUser = 5;

// A project of two buildings with their models, statements and reference
// parts, not yet in the database.
std::unique_ptr<SProjectData> TwoBuildings(const char16_t* name) {
    auto p = std::make_unique<SProjectData>();
    p->Name = name;
    p->Add(fullproject::Building(kivtable::kNone, u"本館", 2));
    p->Add(fullproject::Building(kivtable::kNone, u"別館", 1));
    for (int i = 0; i < p->GetBuildingSize(); ++i) (*p)[i]->CreateBuildingReferenceData();
    return p;
}

// The names of the project's buildings in order, as a list shows them.
std::string Names(SProjectData& project) {
    std::string names;
    for (int i = 0; i < project.GetBuildingSize(); ++i)
        names += (i ? ", " : "") + project[i]->Name.ToUtf8();
    return names;
}

class HeldStore : public ProjectStore {
protected:
    // The project stored new, and as a program that edits it loads it.
    std::unique_ptr<SProjectData> StoredAndLoaded(const char16_t* name) {
        std::unique_ptr<SProjectData> p = TwoBuildings(name);
        CStringW reason;
        EXPECT_TRUE(SProjectTable::StoreProject(p.get(), &db, kUser, &reason)) << reason.ToUtf8();
        return LoadFromDatabase(p->ProjectID);
    }
    // What the database gives back is what memory holds: record by record
    // and as a document, byte for byte (IDs, stamps, models, statements).
    void ExpectLoadsAsHeld(SProjectData& held) {
        std::unique_ptr<SProjectData> loaded = LoadFromDatabase(held.ProjectID);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(Shown(*loaded), Shown(held));
        EXPECT_EQ(projectrecords::StoreDocument(*loaded), projectrecords::StoreDocument(held));
    }
    // The building rows of a project, and those removed from it.
    int BuildingRows(DWORD projectID) {
        return Count(u"SELECT 1 FROM [Building] WHERE [ProjectID] = ?", {I(static_cast<int32_t>(projectID))});
    }
    int RemovedRows(DWORD projectID) {
        return Count(u"SELECT 1 FROM [Building] WHERE [ProjectID] = ?",
                     {I(static_cast<int32_t>(projectID | kivtable::kRemovedBit))});
    }
    // What the database holds but the rows of the project and its buildings
    // as memory holds them.
    Cells Without(Cells cells, const SProjectData& project) {
        std::vector<std::string> rows{"project " + std::to_string(project.ProjectID)};
        for (int i = 0; i < project.GetBuildingSize(); ++i)
            rows.push_back("building " + std::to_string(const_cast<SProjectData&>(project)[i]->BuildingID));
        for (auto it = cells.begin(); it != cells.end();) {
            bool own = false;
            for (const std::string& row : rows) own = own || it->first.compare(0, row.size() + 1, row + " ") == 0;
            it = own ? cells.erase(it) : std::next(it);
        }
        return cells;
    }
    // Only the cells of those rows ("project 3", "building 7").
    static Cells Only(Cells cells, const std::vector<std::string>& rows) {
        for (auto it = cells.begin(); it != cells.end();) {
            bool kept = false;
            for (const std::string& row : rows) kept = kept || it->first.compare(0, row.size() + 1, row + " ") == 0;
            it = kept ? std::next(it) : cells.erase(it);
        }
        return cells;
    }
    // The rows whose cells differ ("building 7", ...), to tell what changed.
    static std::string ChangedRows(const Cells& got, const Cells& want) {
        std::string rows;
        for (const Cells* c : {&got, &want})
            for (const auto& [key, value] : *c) {
                const Cells* other = c == &got ? &want : &got;
                const auto it = other->find(key);
                if (it != other->end() && it->second == value) continue;
                const std::string row = key.substr(0, key.find(' ', key.find(' ') + 1));
                if (rows.find(row + ";") == std::string::npos) rows += row + ";";
            }
        return rows;
    }
    // On PostgreSQL the proxy that cuts a commit (none on SQLite).
    std::unique_ptr<lostanswer::PgProxy> Proxy() {
        if (!Pg()) return nullptr;
        auto proxy = std::make_unique<lostanswer::PgProxy>(scratch->connect);
        EXPECT_TRUE(proxy->Running());
        return proxy;
    }
    // Stores the project on a connection of its own whose commit of the
    // store is cut so; the store raises the driver's error for a lost
    // connection. The commit cut is the store's own (the ID counter commits
    // on its own before): the one of the transaction that writes the
    // buildings' parts, after which the project named `name` stands. On
    // SQLite the database layer loses the answer of that commit.
    void StoreCut(SProjectData& held, const CStringW& name, lostanswer::Cut how, lostanswer::PgProxy* proxy) {
        CDatabase cut;
        ASSERT_TRUE(cut.OpenEx(proxy ? proxy->Connect().c_str() : scratch->connect.c_str(), CDatabase::noOdbcDialog));
        std::unique_ptr<lostanswer::LoseNextAnswer> hook;
        if (proxy) {
            proxy->Arm(how, "InputData");
        } else {
            hook = std::make_unique<lostanswer::LoseNextAnswer>(cut, [&](CDatabase& d) {
                return d.CountRows(u"SELECT 1 FROM [Project] WHERE [Name] = ?", {T(name)}) > 0;
            });
        }
        // Told as the driver tells a lost connection.
        try {
            SProjectTable::StoreProject(&held, &cut, kUser);
            ADD_FAILURE() << "the store did not raise";
        } catch (CDBException& e) {
            EXPECT_NE(e.m_strStateNativeOrigin.Find(u"State:08S01"), -1) << e.m_strStateNativeOrigin.ToUtf8();
        }
        if (proxy) {
            EXPECT_EQ(proxy->Done(), how);
            if (how == lostanswer::Cut::AnswerLost) {
                EXPECT_EQ(proxy->LostAnswer(), "COMMIT ");
            }
        } else {
            EXPECT_TRUE(hook->Done());
        }
        try {
            cut.Close();
        } catch (CException&) {
        }
    }
    // Opens `there` on the second database, whose counters are set to stand
    // where this one's stood for `own`, and stores there a project of two
    // buildings of that name: it holds rows under own's IDs.
    void SameIDsElsewhere(const SProjectData& own, const CStringW& name, dbtest::Scratch& second, CDatabase& there,
                          std::unique_ptr<SProjectData>& stored) {
        ASSERT_TRUE(second.error.empty()) << second.error;
        ASSERT_TRUE(there.OpenEx(second.connect.c_str(), CDatabase::noOdbcDialog));
        platform::db::CreateSystemTables(there);
        ASSERT_EQ(SIDManager::IncUserID(&there), 0u);
        there.ExecuteSQL(u"UPDATE [IDManager] SET [ProjectID] = ?, [BuildingID] = ?",
                         {I(own.ProjectID), I(own[0]->BuildingID)});
        stored = TwoBuildings(name);
        ASSERT_TRUE(SProjectTable::StoreProject(stored.get(), &there, kUser));
        ASSERT_EQ(stored->ProjectID, own.ProjectID);
        ASSERT_EQ((*stored)[1]->BuildingID, own[1]->BuildingID);
    }
    // The database refuses a building named 拒否.
    void RefuseName(bool on) {
        if (Pg())
            Exec(on ? u"ALTER TABLE [Building] ADD CONSTRAINT kiv_refused CHECK ([Name] <> '拒否')"
                    : u"ALTER TABLE [Building] DROP CONSTRAINT kiv_refused");
        else
            Exec(on ? u"CREATE TRIGGER kiv_refused BEFORE UPDATE OF [Name] ON [Building] "
                      u"WHEN NEW.[Name] = '拒否' BEGIN SELECT RAISE(ABORT, 'refused'); END"
                    : u"DROP TRIGGER kiv_refused");
    }
};

TEST_P(HeldStore, ABuildingMemoryHoldsNoMoreIsRemovedByTheStore) {
    struct Case {
        const char* name;
        bool loaded;  // held since loaded; otherwise since stored
        bool byID;    // removed by its ID; otherwise by its index
    };
    const Case cases[] = {{"loaded, by index", true, false},
                          {"loaded, by ID", true, true},
                          {"stored, by index", false, false},
                          {"stored, by ID", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SProjectData> held;
        if (c.loaded) {
            held = StoredAndLoaded(CStringW::FromUtf8(c.name));
        } else {
            held = TwoBuildings(CStringW::FromUtf8(c.name));
            ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser));
        }
        ASSERT_TRUE(held);
        ASSERT_EQ(held->GetBuildingSize(), 2);
        const DWORD project = held->ProjectID, gone = (*held)[0]->BuildingID;
        ASSERT_TRUE(c.byID ? held->RemoveAt(gone) : held->RemoveAt(0));
        CStringW reason;
        ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason)) << reason.ToUtf8();
        EXPECT_EQ(reason, CStringW());
        ExpectLoadsAsHeld(*held);
        // Marked as the building table removes a building: the row stays.
        EXPECT_EQ(BuildingRows(project), 1);
        EXPECT_EQ(RemovedRows(project), 1);
        EXPECT_EQ(Count(u"SELECT 1 FROM [Building] WHERE [BuildingID] = ?", {I(gone)}), 1);
        // Stored again it stays removed, once.
        ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser));
        EXPECT_EQ(BuildingRows(project), 1);
        EXPECT_EQ(RemovedRows(project), 1);
        ExpectLoadsAsHeld(*held);
    }
}

TEST_P(HeldStore, ARemovalGoesWithTheRestOfTheStoreOrNotAtAll) {
    for (const bool callers : {false, true}) {
        SCOPED_TRACE(callers ? "in the caller's transaction" : "on its own");
        std::unique_ptr<SProjectData> held = StoredAndLoaded(callers ? u"呼び出し側" : u"単独");
        ASSERT_TRUE(held);
        const DWORD project = held->ProjectID;
        ASSERT_TRUE(held->RemoveAt(0));
        // The building left is written after the removal, and refused.
        (*held)[0]->Name = u"拒否";
        RefuseName(true);
        if (callers) {
            ASSERT_TRUE(db.BeginTrans());
        }
        EXPECT_THROW(SProjectTable::StoreProject(held.get(), &db, kUser), CDBException);
        if (callers) {
            EXPECT_TRUE(db.InTransaction());
            db.CommitTrans();
        }
        RefuseName(false);
        EXPECT_EQ(BuildingRows(project), 2);
        EXPECT_EQ(RemovedRows(project), 0);
        // The next store removes it.
        (*held)[0]->Name = u"別館（改）";
        ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser));
        EXPECT_EQ(BuildingRows(project), 1);
        EXPECT_EQ(RemovedRows(project), 1);
        ExpectLoadsAsHeld(*held);
    }
}

TEST_P(HeldStore, ASaveBackOfAProjectRemovedElsewhereIsRefusedWithTheReason) {
    const CStringW tail(u"はデータベースから削除されています。新しいプロジェクトとして保存すれば、作業内容は失われません。");
    struct Case {
        const char* name;
        const char16_t* sql;  // what the other program does
        bool building;        // to the second building's row; otherwise to the project's
        CStringW reason;
    };
    const Case cases[] = {
        {"the project removed", nullptr, false, u"このプロジェクト" + tail},
        {"the project's row gone", u"DELETE FROM [Project] WHERE [ProjectID] = ?", false, u"このプロジェクト" + tail},
        {"a building's row gone", u"DELETE FROM [Building] WHERE [BuildingID] = ?", true, u"建物「別館」" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SProjectData> held = StoredAndLoaded(CStringW::FromUtf8(c.name));
        ASSERT_TRUE(held);
        const DWORD project = held->ProjectID;
        held->Name += u"（改）";
        if (!c.sql) ASSERT_TRUE(SProjectTable::RemoveData(&db, project));
        else Exec(c.sql, {I(c.building ? (*held)[1]->BuildingID : project)});
        const int projects = Count(u"SELECT 1 FROM [Project]"), buildings = Count(u"SELECT 1 FROM [Building]");
        const std::vector<BYTE> before = projectrecords::StoreDocument(*held);
        // Every try, with the reason; nothing written, nothing of memory changed.
        for (int attempt = 0; attempt < 2; ++attempt) {
            CStringW reason;
            EXPECT_FALSE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason));
            EXPECT_EQ(reason, c.reason);
            EXPECT_EQ(projectrecords::StoreDocument(*held), before);
            EXPECT_TRUE(held->IsDatabase());
            EXPECT_EQ(Count(u"SELECT 1 FROM [Project]"), projects);
            EXPECT_EQ(Count(u"SELECT 1 FROM [Building]"), buildings);
            EXPECT_EQ(Count(u"SELECT 1 FROM [Project] WHERE [Name] = ?", {T(held->Name)}), 0);
        }
        if (!c.building) {
            CStringW reason;
            EXPECT_FALSE(SProjectTable::SaveData(held.get(), &db, kUser, &reason));
            EXPECT_EQ(reason, c.reason);
        }
        // Stored as a new project, the work is kept.
        held->SetDatabase(false);
        for (int i = 0; i < held->GetBuildingSize(); ++i) (*held)[i]->SetDatabase(false);
        CStringW reason;
        ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason)) << reason.ToUtf8();
        EXPECT_NE(held->ProjectID, project);
        ExpectLoadsAsHeld(*held);
        // The rows of the old project are as the other program left them.
        EXPECT_EQ(BuildingRows(project), c.building ? 1 : 2);
    }
}

TEST_P(HeldStore, ARetryAfterACommitWhoseAnswerWasLostStoresTheProjectOnce) {
    std::unique_ptr<lostanswer::PgProxy> proxy = Proxy();
    if (HasFatalFailure()) return;
    using lostanswer::Cut;
    struct Case {
        const char* name;
        bool newProject;
        Cut cut;
        // The row standing under the project's ID is not the one the store
        // made (as in another database): it is left alone.
        bool another = false;
    };
    const Case cases[] = {{"new project, answer lost", true, Cut::AnswerLost},
                          {"saved back, answer lost", false, Cut::AnswerLost},
                          {"new project, commit lost", true, Cut::CommitLost},
                          {"saved back, commit lost", false, Cut::CommitLost},
                          {"new project, answer lost, another row", true, Cut::AnswerLost, true}};
    for (const Case& c : cases) {
        // (on SQLite the database layer loses the answer of a commit that went through)
        if (!Pg() && c.cut != Cut::AnswerLost) continue;
        SCOPED_TRACE(c.name);
        const CStringW name = CStringW::FromUtf8(c.name);
        std::unique_ptr<SProjectData> held;
        int removed = 0;
        if (c.newProject) {
            held = TwoBuildings(name);
        } else {
            // Saved back with another name, a building fewer and a new one.
            held = StoredAndLoaded(name + u"（旧）");
            ASSERT_TRUE(held);
            held->Name = name;
            ASSERT_TRUE(held->RemoveAt(0));
            held->Add(fullproject::Building(kivtable::kNone, u"新館", 1));
            (*held)[1]->CreateBuildingReferenceData();
            removed = 1;
        }
        clock.Advance(1000);
        StoreCut(*held, name, c.cut, proxy.get());
        if (HasFatalFailure()) return;
        // Memory is as it was: a new project is new again. The store's rows
        // stand when the answer was lost, and not when the commit was.
        EXPECT_EQ(held->IsDatabase(), !c.newProject);
        EXPECT_EQ(Count(u"SELECT 1 FROM [Project] WHERE [Name] = ?", {T(name)}), c.cut == Cut::AnswerLost ? 1 : 0);
        if (c.another) Exec(u"UPDATE [Project] SET [CreatorID] = 9 WHERE [Name] = ?", {T(name)});
        clock.Advance(1000);
        for (int retry = 0; retry < 2; ++retry) {
            CStringW reason;
            ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason)) << reason.ToUtf8();
            EXPECT_EQ(Count(u"SELECT 1 FROM [Project] WHERE [Name] = ?", {T(name)}), c.another ? 2 : 1);
            EXPECT_EQ(Count(u"SELECT 1 FROM [Project] WHERE [CreatorID] = 9"), c.another ? 1 : 0);
            EXPECT_EQ(BuildingRows(held->ProjectID), 2);
            EXPECT_EQ(RemovedRows(held->ProjectID), removed);
            ExpectLoadsAsHeld(*held);
        }
    }
}

// ---- stored as a new project, rows of other projects, outcomes memory cannot know ----

const CStringW kKeptTail(u"新しいプロジェクトとして保存すれば、作業内容は失われません。");

TEST_P(HeldStore, AProjectStoredAsANewOneTakesEveryBuildingItHoldsAndLeavesTheOldRowsAlone) {
    struct Case {
        const char* name;
        bool removed;    // removed by another program first: the store is refused with the advice to do so
        bool partsRead;  // the buildings' parts read as it was loaded; otherwise none of them
    };
    const Case cases[] = {{"removed elsewhere, stored as a new one", true, true},
                          {"saved as a new one", false, true},
                          {"saved as a new one, no part read", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the user sees (every part read), and what the program holds.
        std::unique_ptr<SProjectData> shown = StoredAndLoaded(CStringW::FromUtf8(c.name));
        ASSERT_TRUE(shown);
        const DWORD old = shown->ProjectID;
        std::unique_ptr<SProjectData> held = LoadFromDatabase(old, c.partsRead);
        ASSERT_TRUE(held);
        const std::vector<DWORD> oldIDs{(*held)[0]->BuildingID, (*held)[1]->BuildingID};
        // The user's work: a loaded building renamed, one added.
        (*shown)[0]->Name = (*held)[0]->Name = u"本館（改）";
        held->Add(fullproject::Building(kivtable::kNone, u"新館", 1));
        (*held)[2]->CreateBuildingReferenceData();
        CStringW reason;
        if (c.removed) {
            ASSERT_TRUE(SProjectTable::RemoveData(&db, old));
            EXPECT_FALSE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason));
            EXPECT_EQ(reason, u"このプロジェクトはデータベースから削除されています。" + kKeptTail);
        }
        const Cells before = ReadCells(db);
        // Only the project's flag cleared, as a save as does.
        held->SetDatabase(false);
        reason.Empty();
        ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason)) << reason.ToUtf8();
        EXPECT_EQ(reason, CStringW());
        EXPECT_NE(held->ProjectID, old);
        for (int i = 0; i < held->GetBuildingSize(); ++i) {
            const SBuildingData* b = (*held)[i];
            EXPECT_TRUE(b->IsDatabase()) << i;
            EXPECT_EQ(b->ProjectID, held->ProjectID) << i;
            EXPECT_EQ(std::count(oldIDs.begin(), oldIDs.end(), b->BuildingID), 0) << i;
        }
        // The new project loads with every building, with all its parts.
        std::unique_ptr<SProjectData> loaded = LoadFromDatabase(held->ProjectID);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(Names(*loaded), "本館（改）, 別館, 新館") << "it loads with: " << Names(*loaded);
        projectrecords::Records expected = Shown(*shown);
        expected["buildings"] = 3;
        for (const auto& [record, n] : Shown(*held))
            if (record.compare(0, 3, "b2.") == 0) expected[record] = n;
        EXPECT_EQ(Shown(*loaded), expected);
        if (c.partsRead) ExpectLoadsAsHeld(*held);
        const Cells after = Without(ReadCells(db), *held);
        EXPECT_TRUE(after == before) << "rows changed: " << ChangedRows(after, before);
        // Stored again, it is saved back into its own rows.
        (*held)[1]->Name = u"別館（改）";
        ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason)) << reason.ToUtf8();
        EXPECT_EQ(BuildingRows(held->ProjectID), 3);
        loaded = LoadFromDatabase(held->ProjectID);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(Names(*loaded), "本館（改）, 別館（改）, 新館") << "it loads with: " << Names(*loaded);
        EXPECT_TRUE(Without(ReadCells(db), *held) == before);
    }
}

TEST_P(HeldStore, AStoreLeavesABuildingMovedToAnotherProjectThere) {
    struct Case {
        const char* name;
        bool kept;        // program A still holds the moved building; otherwise it drops it first
        bool otherFirst;  // program B stores the project it moves the building to first
    };
    const Case cases[] = {{"dropped", false, false},
                          {"kept", true, false},
                          {"dropped, the move stored the other way round", false, true},
                          {"kept, the move stored the other way round", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The project the building goes to, older (its buildings load first).
        std::unique_ptr<SProjectData> other = TwoBuildings(u"移動先");
        ASSERT_TRUE(SProjectTable::StoreProject(other.get(), &db, kUser));
        // Program A holds the project.
        std::unique_ptr<SProjectData> held = StoredAndLoaded(CStringW::FromUtf8(c.name));
        ASSERT_TRUE(held);
        const DWORD project = held->ProjectID, moved = (*held)[1]->BuildingID;
        // Program B moves its second building to the other project.
        std::unique_ptr<SProjectData> to = LoadFromDatabase(other->ProjectID);
        std::unique_ptr<SProjectData> from = LoadFromDatabase(project);
        ASSERT_TRUE(to && from);
        SBuildingData* building = SBuildingTable::LoadData(&db, moved);
        ASSERT_TRUE(building);
        EXPECT_TRUE(SBuildingTable::ReadData(building, &db));
        ASSERT_TRUE(from->RemoveAt(1));
        to->Add(building);
        const std::vector<SProjectData*> order =
            c.otherFirst ? std::vector<SProjectData*>{to.get(), from.get()} : std::vector<SProjectData*>{from.get(), to.get()};
        for (SProjectData* p : order) {
            CStringW reason;
            ASSERT_TRUE(SProjectTable::StoreProject(p, &db, kUser, &reason)) << reason.ToUtf8();
        }
        ExpectLoadsAsHeld(*to);
        ExpectLoadsAsHeld(*from);
        const Cells before = ReadCells(db);

        // Program A stores what it holds.
        CStringW reason;
        if (c.kept) {
            (*held)[1]->Name = u"別館（A）";
            const std::vector<BYTE> was = projectrecords::StoreDocument(*held);
            EXPECT_FALSE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason));
            EXPECT_EQ(reason, u"建物「別館（A）」は別のプロジェクトに移されています。" + kKeptTail);
            const Cells after = ReadCells(db);
            EXPECT_TRUE(after == before) << "a refused store wrote: " << ChangedRows(after, before);
            EXPECT_EQ(projectrecords::StoreDocument(*held), was);
            // As the reason advises.
            held->SetDatabase(false);
            reason.Empty();
            ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason)) << reason.ToUtf8();
            EXPECT_NE(held->ProjectID, project);
        } else {
            ASSERT_TRUE(held->RemoveAt(1));
            ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason)) << reason.ToUtf8();
            EXPECT_EQ(BuildingRows(project), 1);
            EXPECT_EQ(RemovedRows(project), 0);
        }
        ExpectLoadsAsHeld(*held);
        // The other project keeps the building as program B left it.
        ExpectLoadsAsHeld(*to);
        const Cells after = Without(ReadCells(db), *held), others = Without(before, *held);
        EXPECT_TRUE(after == others) << "rows changed: " << ChangedRows(after, others);
    }
}

TEST_P(HeldStore, ABuildingRemovedBeforeTheRetryOfAStoreWhoseAnswerWasLostIsRemoved) {
    std::unique_ptr<lostanswer::PgProxy> proxy = Proxy();
    if (HasFatalFailure()) return;
    struct Case {
        const char* name;
        bool newProject;  // otherwise the lost store added the building to a project saved back
    };
    const Case cases[] = {{"a building of a new project", true}, {"a building the lost store added", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CStringW name = CStringW::FromUtf8(c.name);
        std::unique_ptr<SProjectData> held;
        if (c.newProject) {
            held = TwoBuildings(name);
        } else {
            held = StoredAndLoaded(name + u"（旧）");
            ASSERT_TRUE(held);
            held->Name = name;
            held->Add(fullproject::Building(kivtable::kNone, u"新館", 1));
            (*held)[2]->CreateBuildingReferenceData();
        }
        clock.Advance(1000);
        StoreCut(*held, name, lostanswer::Cut::AnswerLost, proxy.get());
        if (HasFatalFailure()) return;
        // The user removes the last building before the store is tried again.
        ASSERT_TRUE(held->RemoveAt(held->GetBuildingSize() - 1));
        clock.Advance(1000);
        for (int retry = 0; retry < 2; ++retry) {
            CStringW reason;
            ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason)) << reason.ToUtf8();
            EXPECT_EQ(Count(u"SELECT 1 FROM [Project] WHERE [Name] = ?", {T(name)}), 1);
            EXPECT_EQ(BuildingRows(held->ProjectID), held->GetBuildingSize());
            EXPECT_EQ(RemovedRows(held->ProjectID), 1);
            ExpectLoadsAsHeld(*held);
        }
    }
}

TEST_P(HeldStore, AfterAStoreInATransactionTheCallerRollsBackTheNextStoreWritesWhatMemoryHolds) {
    using Edit = std::function<void(SProjectData&)>;
    const Edit none = [](SProjectData&) {};
    const Edit dropFirst = [](SProjectData& p) { ASSERT_TRUE(p.RemoveAt(0)); };
    const Edit dropSecond = [](SProjectData& p) { ASSERT_TRUE(p.RemoveAt(1)); };
    const Edit addOne = [](SProjectData& p) {
        p.Add(fullproject::Building(kivtable::kNone, u"新館", 1));
        p[p.GetBuildingSize() - 1]->CreateBuildingReferenceData();
    };
    enum class Start { New, Loaded, SavedAsNewNoPartRead };
    struct Case {
        const char* name;
        Start start;
        Edit before;  // the user's edit before the store in the caller's transaction
        bool commit;  // the caller commits; otherwise it rolls back
        Edit after;   // the user's edit before the next store
        int removed;  // rows of the project marked removed in the end
    };
    const Case cases[] = {
        {"new project, rolled back", Start::New, none, false, none, 0},
        {"new project, rolled back, a building removed after", Start::New, none, false, dropSecond, 0},
        {"new project, committed, a building removed after", Start::New, none, true, dropSecond, 1},
        {"saved back without a building, rolled back", Start::Loaded, dropFirst, false, none, 1},
        {"saved back with a building added, rolled back", Start::Loaded, addOne, false, none, 0},
        {"saved as a new project, no part read, rolled back", Start::SavedAsNewNoPartRead, none, false, none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CStringW name = CStringW::FromUtf8(c.name);
        std::unique_ptr<SProjectData> held;
        projectrecords::Records shown;
        if (c.start == Start::New) {
            held = TwoBuildings(name);
        } else {
            std::unique_ptr<SProjectData> loaded = StoredAndLoaded(name);
            ASSERT_TRUE(loaded);
            shown = Shown(*loaded);
            held = c.start == Start::Loaded ? std::move(loaded) : LoadFromDatabase(loaded->ProjectID, false);
            ASSERT_TRUE(held);
            if (c.start == Start::SavedAsNewNoPartRead) held->SetDatabase(false);
        }
        c.before(*held);
        if (HasFatalFailure()) return;
        const Cells before = ReadCells(db);
        const int projects = Count(u"SELECT 1 FROM [Project]");
        ASSERT_TRUE(db.BeginTrans());
        CStringW reason;
        EXPECT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason)) << reason.ToUtf8();
        EXPECT_TRUE(db.InTransaction());
        if (c.commit) db.CommitTrans();
        else db.Rollback();
        c.after(*held);
        if (HasFatalFailure()) return;
        clock.Advance(1000);
        for (int again = 0; again < 2; ++again) {
            const bool stored = SProjectTable::StoreProject(held.get(), &db, kUser, &reason);
            EXPECT_TRUE(stored) << reason.ToUtf8();
            if (!stored) break;
            EXPECT_EQ(Count(u"SELECT 1 FROM [Project]"), projects + (c.start == Start::Loaded ? 0 : 1));
            EXPECT_EQ(BuildingRows(held->ProjectID), held->GetBuildingSize());
            EXPECT_EQ(RemovedRows(held->ProjectID), c.removed);
            if (c.start != Start::SavedAsNewNoPartRead) {
                ExpectLoadsAsHeld(*held);
                continue;
            }
            std::unique_ptr<SProjectData> loaded = LoadFromDatabase(held->ProjectID);
            ASSERT_TRUE(loaded);
            EXPECT_EQ(Names(*loaded), Names(*held));
            EXPECT_EQ(Shown(*loaded), shown);
            const Cells after = Without(ReadCells(db), *held);
            EXPECT_TRUE(after == before) << "rows changed: " << ChangedRows(after, before);
        }
    }

    // Committed and then removed by another program, it is not stored anew:
    // the next store says it was removed.
    std::unique_ptr<SProjectData> held = TwoBuildings(u"削除される");
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser));
    db.CommitTrans();
    ASSERT_TRUE(SProjectTable::RemoveData(&db, held->ProjectID));
    const int projects = Count(u"SELECT 1 FROM [Project]");
    CStringW reason;
    EXPECT_FALSE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason));
    EXPECT_EQ(reason, u"このプロジェクトはデータベースから削除されています。" + kKeptTail);
    EXPECT_EQ(Count(u"SELECT 1 FROM [Project]"), projects);
}

// ---- the row a building came from, IDs of a transaction taken back, rows moved away ----

// The ID of the project of that name, as a list shows it; kNone when none.
DWORD ProjectNamed(CDatabase& database, const CStringW& name) {
    SPArray<SProjectData> projects;
    SProjectTable::ListupData(projects, &database, nullptr, nullptr);
    DWORD id = kivtable::kNone;
    for (INT_PTR i = 0; i < projects.GetSize(); ++i)
        if (projects[i]->Name == name) id = projects[i]->ProjectID;
    SProjectTable::ReleaseData(projects);
    return id;
}

TEST_P(HeldStore, ABuildingStoredAsANewProjectTakesItsUnreadPartsOnlyFromTheRowItCameFrom) {
    const CStringW cannot(u"まだ読み込まれていないデータを写せないため、保存できません。");
    enum class Source { AnotherDatabase, RowDeleted, RowReused };
    struct Case {
        const char* name;
        Source source;
        bool partsRead;  // every part read as it was loaded: nothing is taken from the row
        CStringW reason;  // empty: stored
    };
    const Case cases[] = {
        {"from another database, no part read", Source::AnotherDatabase, false,
         u"建物「本館」は別のデータベースから読み込まれています。" + cannot},
        {"from another database, every part read", Source::AnotherDatabase, true, CStringW()},
        {"its row deleted since", Source::RowDeleted, false, u"建物「本館」はデータベースから削除されています。" + cannot},
        {"its row deleted and its ID given to another row", Source::RowReused, false,
         u"建物「本館」はデータベースから削除されています。" + cannot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CStringW name = CStringW::FromUtf8(c.name);
        // The database stored into holds a project of its own, under the IDs
        // a second data source hands out alike.
        std::unique_ptr<SProjectData> own = StoredAndLoaded(name + u"（こちら）");
        ASSERT_TRUE(own);
        std::unique_ptr<SProjectData> held;
        dbtest::Scratch second(GetParam());
        CDatabase there;
        if (c.source == Source::AnotherDatabase) {
            std::unique_ptr<SProjectData> stored;
            SameIDsElsewhere(*own, name, second, there, stored);
            if (HasFatalFailure()) return;
            held = LoadFromDatabase(there, stored->ProjectID, c.partsRead);
        } else {
            held = LoadFromDatabase(own->ProjectID, c.partsRead);
            ASSERT_TRUE(held);
            const DWORD row = (*held)[0]->BuildingID;
            Exec(u"DELETE FROM [Building] WHERE [BuildingID] = ?", {I(row)});
            if (c.source == Source::RowReused)
                Exec(u"INSERT INTO [Building] ([BuildingID], [ProjectID], [Name], [CreatedDate], [CreatorID]) "
                     u"VALUES (?, ?, ?, ?, ?)",
                     {I(row), I(77), T(u"他の建物"), Stamp(2023, 1, 2, 3, 4, 5), I(9)});
        }
        ASSERT_TRUE(held);
        ASSERT_EQ(held->GetBuildingSize(), 2);
        held->Name = name + u"（新）";
        held->SetDatabase(false);
        const Cells before = ReadCells(db);
        const std::vector<BYTE> was = projectrecords::StoreDocument(*held);
        CStringW reason;
        const bool stored = SProjectTable::StoreProject(held.get(), &db, kUser, &reason);
        EXPECT_EQ(reason, c.reason);
        if (!c.reason.IsEmpty()) {
            // Refused before anything is written; memory as it was.
            EXPECT_FALSE(stored);
            const Cells after = ReadCells(db);
            EXPECT_TRUE(after == before) << "a refused store wrote: " << ChangedRows(after, before);
            EXPECT_EQ(projectrecords::StoreDocument(*held), was);
            EXPECT_FALSE(held->IsDatabase());
            continue;
        }
        EXPECT_TRUE(stored);
        ExpectLoadsAsHeld(*held);
        const Cells after = Without(ReadCells(db), *held);
        EXPECT_TRUE(after == before) << "rows changed: " << ChangedRows(after, before);
    }
}

TEST_P(HeldStore, AnIDAStoreTookInATransactionTakenBackIsNotHandedToAnotherProgram) {
    struct Case {
        const char* name;
        bool newProject;  // program A stores a new project; otherwise it adds a building
        DWORD userB;      // program B's user (the same second)
    };
    const Case cases[] = {{"a building added, B the same user", false, kUser},
                          {"a building added, B another user", false, 6},
                          {"a new project, B the same user", true, kUser}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CStringW name = CStringW::FromUtf8(c.name);
        // Program A stores inside its own transaction and takes it back.
        std::unique_ptr<SProjectData> held;
        if (c.newProject) {
            held = TwoBuildings(name);
        } else {
            held = StoredAndLoaded(name);
            ASSERT_TRUE(held);
            held->Add(fullproject::Building(kivtable::kNone, u"新館", 1));
            (*held)[2]->CreateBuildingReferenceData();
        }
        ASSERT_TRUE(db.BeginTrans());
        CStringW reason;
        ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason)) << reason.ToUtf8();
        db.Rollback();
        // Program B, on a connection of its own, stores a new row of the same
        // kind: a building added to the project, or a project of its own.
        CDatabase other;
        ASSERT_TRUE(other.OpenEx(scratch->connect.c_str(), CDatabase::noOdbcDialog));
        std::unique_ptr<SProjectData> b;
        if (c.newProject) {
            b = TwoBuildings(u"B のプロジェクト");
        } else {
            b = LoadFromDatabase(held->ProjectID);
            ASSERT_TRUE(b);
            b->Add(fullproject::Building(kivtable::kNone, u"B 館", 1));
            (*b)[2]->CreateBuildingReferenceData();
        }
        ASSERT_TRUE(SProjectTable::StoreProject(b.get(), &other, c.userB, &reason)) << reason.ToUtf8();
        other.Close();
        const Cells fromB = ReadCells(db);
        // Program A stores again: its rows are made anew, B's left as B stored them.
        ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason)) << reason.ToUtf8();
        if (c.newProject) {
            EXPECT_NE(held->ProjectID, b->ProjectID);
            ExpectLoadsAsHeld(*held);
            ExpectLoadsAsHeld(*b);
        } else {
            // The project holds A's buildings and B's.
            EXPECT_EQ(BuildingRows(held->ProjectID), 4);
            EXPECT_EQ(RemovedRows(held->ProjectID), 0);
        }
        // B's own rows (its new project, or the building it added) as B stored them.
        std::vector<std::string> rowsOfB;
        if (c.newProject) rowsOfB.push_back("project " + std::to_string(b->ProjectID));
        for (int i = c.newProject ? 0 : 2; i < b->GetBuildingSize(); ++i)
            rowsOfB.push_back("building " + std::to_string((*b)[i]->BuildingID));
        const Cells after = Only(ReadCells(db), rowsOfB), was = Only(fromB, rowsOfB);
        EXPECT_EQ(after.size(), was.size());
        EXPECT_TRUE(after == was) << "B's rows changed: " << ChangedRows(after, was);
    }
}

TEST_P(HeldStore, ABuildingMovedAwayFromARowTheStoreMadeIsRefusedOnTheNextStore) {
    std::unique_ptr<lostanswer::PgProxy> proxy = Proxy();
    if (HasFatalFailure()) return;
    struct Case {
        const char* name;
        bool lost;  // the commit's answer lost; otherwise stored in the caller's transaction, committed
    };
    const Case cases[] = {{"in the caller's transaction, committed", false}, {"the commit's answer lost", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CStringW name = CStringW::FromUtf8(c.name);
        std::unique_ptr<SProjectData> to = TwoBuildings(name + u"（移動先）");
        ASSERT_TRUE(SProjectTable::StoreProject(to.get(), &db, kUser));
        std::unique_ptr<SProjectData> held = TwoBuildings(name);
        if (c.lost) {
            StoreCut(*held, name, lostanswer::Cut::AnswerLost, proxy.get());
            if (HasFatalFailure()) return;
        } else {
            ASSERT_TRUE(db.BeginTrans());
            ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser));
            db.CommitTrans();
        }
        // Another program moves the second building to the other project.
        const DWORD project = ProjectNamed(db, name);
        ASSERT_NE(project, kivtable::kNone);
        ASSERT_EQ(BuildingRows(project), 2);
        Exec(u"UPDATE [Building] SET [ProjectID] = ? WHERE [ProjectID] = ? AND [Name] = ?",
             {I(to->ProjectID), I(project), T(u"別館")});
        ASSERT_EQ(BuildingRows(project), 1);
        const Cells before = ReadCells(db);
        const std::vector<BYTE> was = projectrecords::StoreDocument(*held);
        clock.Advance(1000);
        for (int attempt = 0; attempt < 2; ++attempt) {
            CStringW reason;
            EXPECT_FALSE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason));
            EXPECT_EQ(reason, u"建物「別館」は別のプロジェクトに移されています。" + kKeptTail);
            const Cells after = ReadCells(db);
            EXPECT_TRUE(after == before) << "a refused store wrote: " << ChangedRows(after, before);
            EXPECT_EQ(projectrecords::StoreDocument(*held), was);
        }
        EXPECT_EQ(BuildingRows(project), 1);
        EXPECT_EQ(BuildingRows(to->ProjectID), 3);
    }
}

// A project saved back (not as a new one) goes only into the database it
// was read from: saved into a second database that holds rows under the
// same IDs (its counters handing out the same), the project, or a building
// put in the place of one of the project's, read from that other database,
// is refused with the reason before anything is written, memory as it was;
// stored as a new project it is stored there whole, the other rows left
// alone.
TEST_P(HeldStore, AProjectSavedBackIntoADatabaseItWasNotReadFromIsRefusedWithTheReason) {
    struct Case {
        const char* name;
        bool projectThere;  // the project read from the other database; otherwise one building of it
        CStringW reason;
    };
    const Case cases[] = {
        {"the project read from another database", true,
         u"このプロジェクトは別のデータベースから読み込まれています。" + kKeptTail},
        {"a building read from another database", false,
         u"建物「別館（改）」は別のデータベースから読み込まれています。" + kKeptTail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CStringW name = CStringW::FromUtf8(c.name);
        std::unique_ptr<SProjectData> own = StoredAndLoaded(name + u"（こちら）");
        ASSERT_TRUE(own);
        // The other database, its counters where those of this one stood,
        // holds a project of its own under the same IDs.
        dbtest::Scratch second(GetParam());
        CDatabase there;
        std::unique_ptr<SProjectData> theirs;
        SameIDsElsewhere(*own, name + u"（あちら）", second, there, theirs);
        if (HasFatalFailure()) return;
        std::unique_ptr<SProjectData> held;
        if (c.projectThere) {
            held = LoadFromDatabase(there, theirs->ProjectID, true);
        } else {
            // This database's project, its second building put in the place
            // of the other database's building of the same ID.
            held = LoadFromDatabase(own->ProjectID);
            ASSERT_TRUE(held);
            std::unique_ptr<SBuildingData> other(SBuildingTable::LoadData(&there, (*theirs)[1]->BuildingID));
            ASSERT_TRUE(other);
            ASSERT_TRUE(SBuildingTable::ReadData(other.get(), &there));
            ASSERT_TRUE(held->RemoveAt(1));
            held->Add(other.release());
        }
        there.Close();
        ASSERT_TRUE(held);
        ASSERT_EQ(held->GetBuildingSize(), 2);
        held->Name = name + u"（改）";
        (*held)[1]->Name = u"別館（改）";
        const Cells before = ReadCells(db);
        const std::vector<BYTE> was = projectrecords::StoreDocument(*held);
        for (int attempt = 0; attempt < 2; ++attempt) {
            CStringW reason;
            EXPECT_FALSE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason));
            EXPECT_EQ(reason, c.reason);
            const Cells after = ReadCells(db);
            EXPECT_TRUE(after == before) << "a refused store wrote: " << ChangedRows(after, before);
            EXPECT_EQ(projectrecords::StoreDocument(*held), was);
            EXPECT_TRUE(held->IsDatabase());
        }
        {
            // The project's and the building's own saves refuse it alike.
            CStringW reason;
            if (c.projectThere) {
                EXPECT_FALSE(SProjectTable::SaveData(held.get(), &db, kUser, &reason));
            } else {
                EXPECT_FALSE(SBuildingTable::SaveData((*held)[1], &db, kUser, true, &reason));
            }
            EXPECT_EQ(reason, c.reason);
            const Cells after = ReadCells(db);
            EXPECT_TRUE(after == before) << "a refused save wrote: " << ChangedRows(after, before);
            EXPECT_EQ(projectrecords::StoreDocument(*held), was);
        }
        // Stored as a new project it goes in whole; the rows there were stay.
        held->SetDatabase(false);
        CStringW reason;
        EXPECT_TRUE(SProjectTable::StoreProject(held.get(), &db, kUser, &reason)) << reason.ToUtf8();
        EXPECT_NE(held->ProjectID, own->ProjectID);
        ExpectLoadsAsHeld(*held);
        const Cells after = Without(ReadCells(db), *held);
        EXPECT_TRUE(after == before) << "rows changed: " << ChangedRows(after, before);
    }
}

// The rows a store made whose commit's answer was lost are looked for again
// only in the database they were made in: the project stored next into
// another database, whose counters hand out the same IDs and which holds a
// project made in the same second by the same user under them, is stored
// there as the new project it is, and that project's rows are left alone.
TEST_P(HeldStore, RowsAStoreMadeWhoseAnswerWasLostAreNotTakenForTheRowsOfAnotherDatabase) {
    std::unique_ptr<lostanswer::PgProxy> proxy = Proxy();
    if (HasFatalFailure()) return;
    const CStringW name(u"二つ目のデータベースへ");
    // The other database's counters stand where this one's do.
    dbtest::Scratch second(GetParam());
    ASSERT_TRUE(second.error.empty()) << second.error;
    CDatabase there;
    ASSERT_TRUE(there.OpenEx(second.connect.c_str(), CDatabase::noOdbcDialog));
    platform::db::CreateSystemTables(there);
    ASSERT_EQ(SIDManager::IncUserID(&there), 0u);
    const DWORD nextProject = SIDManager::IncProjectID(&db), nextBuilding = SIDManager::IncBuildingID(&db);
    there.ExecuteSQL(u"UPDATE [IDManager] SET [ProjectID] = ?, [BuildingID] = ?",
                     {I(nextProject + 1), I(nextBuilding + 1)});
    std::unique_ptr<SProjectData> held = TwoBuildings(name);
    StoreCut(*held, name, lostanswer::Cut::AnswerLost, proxy.get());
    if (HasFatalFailure()) return;
    ASSERT_FALSE(held->IsDatabase());
    // In the same second the same user stores a project of its own there.
    std::unique_ptr<SProjectData> theirs = TwoBuildings(u"あちらのプロジェクト");
    ASSERT_TRUE(SProjectTable::StoreProject(theirs.get(), &there, kUser));
    ASSERT_EQ(theirs->ProjectID, held->GetUnsureRow().id);
    ASSERT_EQ((*theirs)[0]->BuildingID, (*held)[0]->GetUnsureRow().id);
    const Cells before = ReadCells(there);
    clock.Advance(1000);
    CStringW reason;
    ASSERT_TRUE(SProjectTable::StoreProject(held.get(), &there, kUser, &reason)) << reason.ToUtf8();
    EXPECT_NE(held->ProjectID, theirs->ProjectID);
    const Cells after = Without(ReadCells(there), *held);
    EXPECT_TRUE(after == before) << "rows changed: " << ChangedRows(after, before);
    std::unique_ptr<SProjectData> loaded = LoadFromDatabase(there, held->ProjectID, true);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Shown(*loaded), Shown(*held));
    EXPECT_EQ(projectrecords::StoreDocument(*loaded), projectrecords::StoreDocument(*held));
}

KIV_DB_ENGINES(ProjectStore);
KIV_DB_ENGINES(HeldStore);

}  // namespace
