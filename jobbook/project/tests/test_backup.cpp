// Backups of a project and their merge into a database project; the .kiv
// document with its header and its saving through a temporary file: what a
// save that never ended leaves behind goes with the next save in the folder
// (and nothing else does; an open removes nothing), and a failed save names
// the document.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>

#include "jobbook/planning/moduledata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/tests/full_project.h"
#include "material/element/tests/model_snapshot.h"
#include "material/opening/opening.h"
#include "material/wall/bearingwall.h"
#include "platform/os/paths.h"
#include "platform/tests/as_nobody.h"
#include "platform/tests/private_mount.h"
#include "platform/tests/waitfor.h"
#include "project_test.h"

using namespace projecttest;

namespace {

// A file project: building 1 with an others element, 2 and 3 without input.
std::unique_ptr<SProjectData> Source() {
    auto p = std::make_unique<SProjectData>();
    p->ProjectID = 50;
    p->Name = u"控え";
    for (DWORD id : {1u, 2u, 3u}) {
        SBuildingData* b = NewBuilding(id);
        b->Name = u"新";
        p->Add(b);
    }
    SMaterial* others = AddOthers(*(*p)[0]);
    dynamic_cast<SHollowOutStates*>(others)->SetHollowOutPartsCheckStates({4, 4}, false);
    (*p)[1]->CreateActualEstimationData();
    return p;
}

TEST(Backup, WholeProjectEqualsTheDocumentBody) {
    auto p = Source();
    const Bytes body = StoreObject(p.get());
    EXPECT_EQ(Stored([&](CArchive& ar) { p->MakeBackupFile(ar, nullptr, 0); }), body);
}

TEST(Backup, SelectionWritesItsBuildingsAndKeepsTheirFlags) {
    auto p = Source();
    (*p)[2]->SetFromSocket(false);
    (*p)[2]->CreateActualEstimationData();
    const DWORD ids[] = {3, 1, 77};
    const Bytes bytes = Stored([&](CArchive& ar) { p->MakeBackupFile(ar, ids, 3); });
    EXPECT_FALSE((*p)[2]->IsFromSocket());
    EXPECT_TRUE((*p)[0]->IsFromSocket());
    bool all = false;
    auto q = LoadObject<SProjectData>(bytes, &all);
    ASSERT_TRUE(q);
    EXPECT_TRUE(all);
    ASSERT_EQ(q->GetBuildingSize(), 2);
    EXPECT_EQ((*q)[0]->BuildingID, 3u);
    EXPECT_EQ((*q)[1]->BuildingID, 1u);
    EXPECT_EQ(StatesOf((*q)[1]->GetInputData()->GetMaterials().GetDataByIndex(0)), (std::vector<int>{4, 4}));
    // Three chunks, each with an entry per selected building.
    const size_t tail = TailOffset(bytes, 3);
    ASSERT_NE(tail, std::string::npos);
    Bytes underlay;
    underlay.u64(1000).u64(8).i32(0).i32(0);
    EXPECT_EQ(0, std::memcmp(bytes.data() + tail + 20, underlay.data(), underlay.size()));
    // A building with nothing opened, or an ID of no building, is left out.
    SProjectData only;
    only.ProjectID = 50;
    only.Name = u"控え";
    auto fresh = Source();
    const DWORD none[] = {3, 77};
    const Bytes skipped = Stored([&](CArchive& ar) { fresh->MakeBackupFile(ar, none, 2); });
    EXPECT_EQ(skipped, StoreObject(&only));
}

TEST(Backup, RestoreMergesIntoADatabaseProject) {
    auto source = Source();
    const Bytes bytes = Stored([&](CArchive& ar) { source->MakeBackupFile(ar, nullptr, 0); });

    SProjectData target;
    target.SetDatabase(true);
    target.ProjectID = 50;
    SBuildingData* one = NewBuilding(1);
    one->Name = u"旧";
    one->CreateInputData();
    one->CreateModuleData();
    SModuleData* module = one->GetModuleData();
    target.Add(one);
    target.Add(NewBuilding(9));

    bool result = false;
    EXPECT_TRUE(Load(bytes, [&](CArchive& ar) { result = target.RestoreBackupFile(ar); }));
    EXPECT_TRUE(result);
    EXPECT_EQ(target.Name, CStringW(u"控え"));
    ASSERT_EQ(target.GetBuildingSize(), 2);
    EXPECT_EQ(one->Name, CStringW(u"新"));
    EXPECT_EQ(one->GetModuleData(), module);
    ASSERT_EQ(one->GetInputData()->GetMaterials().GetSize(), 1);
    EXPECT_EQ(StatesOf(one->GetInputData()->GetMaterials().GetDataByIndex(0)), (std::vector<int>{4, 4}));
    EXPECT_EQ(target[1]->BuildingID, 9u);
}

TEST(Backup, RestoreRefusesOtherProjectsAndChangesNothing) {
    auto source = Source();
    const Bytes bytes = Stored([&](CArchive& ar) { source->MakeBackupFile(ar, nullptr, 0); });
    SProjectData target;
    target.SetDatabase(true);
    target.ProjectID = 51;
    target.Name = u"別";
    target.Add(NewBuilding(1));
    bool result = true;
    Load(bytes, [&](CArchive& ar) { result = target.RestoreBackupFile(ar); });
    EXPECT_FALSE(result);
    EXPECT_EQ(target.Name, CStringW(u"別"));
    EXPECT_TRUE(target[0]->IsInputDataEmpty());

    // Older than version 15.
    Bytes old;
    old.cls("SProjectData", 20).i32(14).u32(51);
    Load(old, [&](CArchive& ar) { result = target.RestoreBackupFile(ar); });
    EXPECT_FALSE(result);

    // A damaged backup raises the exception and leaves the project as it was.
    target.ProjectID = 50;
    const Bytes cut(std::vector<BYTE>(bytes.begin(), bytes.end() - 3));
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { target.RestoreBackupFile(ar); }), CArchiveException);
    EXPECT_EQ(target.Name, CStringW(u"別"));
    EXPECT_TRUE(target[0]->IsInputDataEmpty());

    // A file project reads the class record and nothing else.
    SProjectData file;
    ULONGLONG left = 0;
    Load(bytes, [&](CArchive& ar) {
        result = file.RestoreBackupFile(ar);
        left = ar.GetBytesLeft();
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(left, bytes.size() - 18);
}

// A backup that reads but breaks the links its own file checks (an element
// ID at or above the container's next ID, which no store writes) is refused
// before anything is changed: the project, its buildings and their parts
// stay as they were.
TEST(Backup, RestoreChecksTheLinksBeforeItChangesAnything) {
    auto source = Source();
    Bytes bytes = Stored([&](CArchive& ar) { source->MakeBackupFile(ar, nullptr, 0); });
    // The element record of building 1: version 102, next ID 1, one element.
    const uint32_t record[3] = {102, 1, 1};
    size_t at = std::string::npos;
    for (size_t i = 0; i + sizeof record <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, record, sizeof record) == 0) at = i;
    ASSERT_NE(at, std::string::npos);
    bytes.data()[at + 4] = 0;  // next ID 0: the element's ID 0 at it

    SProjectData target;
    target.SetDatabase(true);
    target.ProjectID = 50;
    target.Name = u"元";
    SBuildingData* one = NewBuilding(1);
    one->Name = u"旧";
    target.Add(one);
    EXPECT_THROW(Load(bytes, [&](CArchive& ar) { target.RestoreBackupFile(ar); }), CArchiveException);
    EXPECT_EQ(target.Name, CStringW(u"元"));
    EXPECT_EQ(one->Name, CStringW(u"旧"));
    EXPECT_TRUE(one->IsInputDataEmpty());
}

// Restored, a building's elements know their children once each: the walls
// their windows, the others element its parts.
TEST(Backup, RestoredElementsHoldEachChildOnce) {
    auto source = Source();
    SMaterials& ms = (*source)[0]->GetInputData()->GetMaterials();
    auto* wall = new SBearingWall;
    ms.Add(wall);
    auto* window = new SOpening;
    window->m_dwParentID = wall->GetMaterialID();
    ms.Add(window);
    auto* part = new SType0Others;
    part->m_dwParentID = ms.GetDataByIndex(0)->GetMaterialID();
    ms.Add(part);
    const Bytes bytes = Stored([&](CArchive& ar) { source->MakeBackupFile(ar, nullptr, 0); });

    SProjectData target;
    target.SetDatabase(true);
    target.ProjectID = 50;
    SBuildingData* one = NewBuilding(1);
    target.Add(one);
    bool result = false;
    EXPECT_TRUE(Load(bytes, [&](CArchive& ar) { result = target.RestoreBackupFile(ar); }));
    ASSERT_TRUE(result);
    SMaterials& restored = one->GetInputData()->GetMaterials();
    for (const DWORD parent : {wall->GetMaterialID(), ms.GetDataByIndex(0)->GetMaterialID()}) {
        ASSERT_TRUE(restored[parent]);
        EXPECT_EQ(restored[parent]->GetChildArray().GetSize(), 1) << parent;
    }
    EXPECT_TRUE(restored.FindBreaches(true).empty());
}

class FailingElement : public SType0Others {
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) AfxThrowFileException(CFileException::diskFull);
        SType0Others::Serialize(ar);
    }
};

// An element whose writing never ends (the save stops there until killed),
// which says when it is reached by a byte to the pipe it is given.
int gReachedPipe = -1;
class ReachedStuckElement : public SType0Others {
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            [[maybe_unused]] const ssize_t told = ::write(gReachedPipe, "r", 1);
            for (;;) ::pause();
        }
        SType0Others::Serialize(ar);
    }
};

// Saves `document` in a child tied to the test, after `become` (which may
// change who the child is; false ends the child), with an element whose
// writing never ends, and kills the child once its save has reached that
// element. Tells whether the save got there.
template <class Become>
bool KillASavePartWay(const CStringW& path, SProjectData& document, Become become) {
    int reached[2];
    if (::pipe(reached) != 0) return false;
    const pid_t child = ForkTiedToTest();
    if (child < 0) return false;
    if (child == 0) {
        ::close(reached[0]);
        if (!become()) std::_Exit(2);
        gReachedPipe = reached[1];
        document[2]->CreateInputData();
        document[2]->GetInputData()->GetMaterials().Add(new ReachedStuckElement);
        try {
            kivfile::SaveFile(path, document);
        } catch (CException&) {
        }
        std::_Exit(1);
    }
    ::close(reached[1]);
    char byte = 0;
    const bool wasReached = ::read(reached[0], &byte, 1) == 1;
    ::close(reached[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return wasReached;
}

class KivFile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kivfileXXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        m_dir = tmpl;
    }
    void TearDown() override {
        for (const std::string& f : Files())
            if (::unlink((m_dir + "/" + f).c_str()) != 0) ::rmdir((m_dir + "/" + f).c_str());
        ::rmdir(m_dir.c_str());
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        if (DIR* d = ::opendir(m_dir.c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.push_back(e->d_name);
            ::closedir(d);
        }
        return out;
    }
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> out;
        for (const std::string& f : Files())
            if (platform::os::IsReplacementName(f.c_str())) out.push_back(f);
        return out;
    }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(m_dir + "/" + name) << text; }
    Bytes Read(const std::string& name) const {
        std::ifstream in(m_dir + "/" + name, std::ios::binary);
        return Bytes(std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    std::string m_dir;
};

TEST_F(KivFile, SavesWithItsHeaderAndOpensAgain) {
    auto p = Source();
    const CStringW path = CStringW::FromUtf8(m_dir + "/現場.kiv");
    kivfile::SaveFile(path, *p);
    Bytes expected;
    expected.u8(0xFF).u16(0xFFFE).u8(8);
    for (char16_t c : std::u16string(u"Kivsuite")) expected.u16(c);
    expected.add(StoreObject(p.get()));
    EXPECT_EQ(Read("現場.kiv"), expected);
    EXPECT_EQ(Files().size(), 1u);
    kivfile::Kind kind = kivfile::Kind::Backup;
    auto q = kivfile::OpenFile(path, &kind);
    EXPECT_EQ(kind, kivfile::Kind::Document);
    ASSERT_EQ(q->GetBuildingSize(), 3);

    const DWORD ids[] = {2};
    kivfile::SaveFile(path, *p, kivfile::Kind::Backup, ids, 1);
    Bytes backup;
    backup.u8(0xFF).u16(0xFFFE).u8(6);
    for (char16_t c : std::u16string(u"Backup")) backup.u16(c);
    backup.add(Stored([&](CArchive& ar) { p->MakeBackupFile(ar, ids, 1); }));
    EXPECT_EQ(Read("現場.kiv"), backup);
    // A backup of file buildings holds no reference parts; reading it as a
    // backup does not take the next building's bytes for one.
    q = kivfile::OpenFile(path, &kind);
    EXPECT_EQ(kind, kivfile::Kind::Backup);
    ASSERT_EQ(q->GetBuildingSize(), 1);
    EXPECT_EQ((*q)[0]->BuildingID, 2u);
    EXPECT_TRUE((*q)[0]->IsBuildingReferenceDataEmpty());
    EXPECT_FALSE(SBuildingData::s_bIsBackingUp);
    kivfile::SaveFile(path, *p, kivfile::Kind::Backup);
    q = kivfile::OpenFile(path, &kind);
    ASSERT_EQ(q->GetBuildingSize(), 3);
    EXPECT_EQ(StatesOf((*q)[0]->GetInputData()->GetMaterials().GetDataByIndex(0)), (std::vector<int>{4, 4}));
}

TEST_F(KivFile, FailedSaveLeavesTheOldDocument) {
    auto p = Source();
    const CStringW path = CStringW::FromUtf8(m_dir + "/a.kiv");
    kivfile::SaveFile(path, *p);
    const Bytes before = Read("a.kiv");
    // An element whose writing fails (as on a full disk) stops the save part-way.
    (*p)[2]->CreateInputData();
    (*p)[2]->GetInputData()->GetMaterials().Add(new FailingElement);
    EXPECT_THROW(kivfile::SaveFile(path, *p), CFileException);
    EXPECT_EQ(Read("a.kiv"), before);
    EXPECT_EQ(Files(), std::vector<std::string>{"a.kiv"});
}

namespace {
// Every statement record of an estimation, in list order, with where it
// lies: the records the user has, as pointers and values.
struct HeldRecord {
    const void* record;
    DWORD floor, span, element;
    bool operator==(const HeldRecord&) const = default;
};

std::vector<HeldRecord> RecordsOf(const SEstimationData& e) {
    std::vector<HeldRecord> out;
    const auto add = [&](const auto& list) {
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            out.push_back({list[i], list[i]->GetFloorID(), list[i]->GetSpanID(), list[i]->GetMaterialID()});
    };
    const SMoldReport& m = e.m_MoldReport;
    add(m.m_MoldData), add(m.m_OpeningData), add(m.m_DrainData);
    add(e.m_ConcreteReport.m_ConcreteData), add(e.m_ConcreteReport.m_OpeningData);
    const SEarthWorkReport& w = e.m_EarthWorkReport;
    add(w.m_Excavation), add(w.m_BackFill), add(w.m_HeapFill), add(w.m_Sheathing), add(w.m_Rubble);
    add(w.m_BrokenStone), add(w.m_LevelingConcrete), add(w.m_UnderSlab), add(w.m_GirderBottom);
    const SEntityReport& n = e.m_EntityReport;
    add(n.m_FoundationPiece), add(n.m_FoundationLength), add(n.m_ColumnPiece), add(n.m_ColumnLength);
    add(n.m_GirderLength), add(n.m_WallLength), add(n.m_OthersPiece), add(n.m_OthersLength), add(n.m_OpeningPiece);
    add(n.m_Handrail), add(n.m_Step), add(n.m_Drain), add(n.m_GirderPCLength);
    return out;
}

// What the user has of one building: the model as seen, the container's
// order and next ID, the statement records.
struct Had {
    modelsnapshot::Snapshot model;
    std::vector<const SMaterial*> order;
    DWORD next = 0;
    std::vector<HeldRecord> records;
    bool operator==(const Had&) const = default;
};

Had HadOf(SBuildingData& b) {
    Had h;
    SInputData& input = *b.GetInputData();
    SMaterials& ms = input.GetMaterials();
    h.model = modelsnapshot::Take(input.GetList(), ms);
    for (int i = 0; i < ms.GetSize(); ++i) h.order.push_back(ms.GetDataByIndex(i));
    h.next = ms.GetNextMaterialID();
    h.records = RecordsOf(*b.GetActualEstimationData());
    return h;
}
}  // namespace

// A save changes nothing the user has, whether it writes or fails: what it
// cannot write (a window whose wall the user deleted, the earlier of two
// live elements of one ID, a next ID below a live ID, a statement record
// naming a span its list never handed out) it leaves out of the bytes only
// and hands to its caller; records of a span removed since the estimation
// are written. What it writes reopens equal to the model but for what it
// named. A failed write leaves the model and the old document as they were.
TEST_F(KivFile, ASaveChangesNothingAndHandsItsCallerWhatItLeftOut) {
    SProjectData p;
    fullproject::Fill(p);
    SBuildingData& b = *p[0];
    SMaterials& ms = b.GetInputData()->GetMaterials();
    SList& list = b.GetInputData()->GetList();
    SEstimationData& e = *b.GetActualEstimationData();
    // The bearing wall deleted, its window left (as undo may leave them).
    SMaterial* window = nullptr;
    for (int i = 0; i < ms.GetSize() && !window; ++i)
        if (dynamic_cast<SOpening*>(ms.GetDataByIndex(i))) window = ms.GetDataByIndex(i);
    ASSERT_TRUE(window && ms[window->GetParentID()]);
    ms[window->GetParentID()]->m_dwState |= SMaterial::kDeleted;
    // A second live element of the ID of an others element, and one above the next ID.
    SMaterial* others = ms[ms.GetIDs(18, SMaterials::kNone)[0]];
    SPArray<SMaterial> attached;
    auto* twin = new SType0Others;
    twin->m_dwMaterialID = others->GetMaterialID();
    twin->m_dwFloorID = others->GetFloorID();
    dynamic_cast<SHollowOutStates*>(twin)->SetHollowOutPartsCheckStates({1, 1}, false);
    attached.Add(twin);
    auto* above = new SType0Others;
    above->m_dwMaterialID = ms.GetNextMaterialID() + 10;
    dynamic_cast<SHollowOutStates*>(above)->SetHollowOutPartsCheckStates({0}, false);
    attached.Add(above);
    ms.Attach(attached);
    // The span "A工区" removed and the lists copied; a record naming a span
    // the list never handed out.
    ASSERT_TRUE(list.m_Span.RemoveSpan(list.m_Span.Find(u"A工区")));
    e.CopyListData(&list);
    auto* stray = new SExcavationVolumeData;
    *stray = *e.m_EarthWorkReport.m_Excavation[0];
    e.m_EarthWorkReport.m_Excavation.Add(stray);
    struct Stray : SReportData {
        static void Move(SReportData& r, DWORD span) { static_cast<Stray&>(r).m_dwSpanID = span; }
    };
    Stray::Move(*stray, e.m_Span.GetNextID() + 3);
    ms.RelinkChildren();  // the children arrays as an opened or edited model has them
    const Had before = HadOf(b);

    const CStringW path = CStringW::FromUtf8(m_dir + "/a.kiv");
    std::vector<SProjectData::LeftOut> left;
    ASSERT_NO_THROW(left = kivfile::SaveFile(path, p));
    EXPECT_TRUE(HadOf(b) == before) << modelsnapshot::Differences(before.model, HadOf(b).model);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].buildingID, b.BuildingID);
    EXPECT_EQ(left[0].materials.openings, std::vector<DWORD>{window->GetMaterialID()});
    EXPECT_EQ(left[0].materials.twins, std::vector<DWORD>{others->GetMaterialID()});
    EXPECT_EQ(left[0].materials.nextID, before.next);
    EXPECT_EQ(left[0].materials.writtenNextID, above->GetMaterialID() + 1);
    EXPECT_EQ(left[0].records, 1);

    // Reopened: the model as it was but for what the save named.
    std::unique_ptr<SProjectData> back;
    ASSERT_NO_THROW(back = kivfile::OpenFile(path));
    SBuildingData& read = *back->GetBuilding(b.BuildingID);
    modelsnapshot::Options written;
    written.include = [&](const SMaterials& in, const SMaterial& m) {
        return &in != &ms || (&m != window && &m != others);
    };
    const modelsnapshot::Snapshot was = modelsnapshot::Take(list, ms, written);
    const modelsnapshot::Snapshot now = modelsnapshot::Take(read.GetInputData()->GetList(), read.GetInputData()->GetMaterials());
    EXPECT_TRUE(was == now) << modelsnapshot::Differences(was, now);
    std::vector<HeldRecord> kept = before.records, got = RecordsOf(*read.GetActualEstimationData());
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const HeldRecord& r) { return r.record == stray; }),
               kept.end());
    ASSERT_EQ(got.size(), kept.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(got[i].floor == kept[i].floor && got[i].span == kept[i].span && got[i].element == kept[i].element)
            << i;
    EXPECT_EQ(read.GetInputData()->GetMaterials().GetNextMaterialID(), above->GetMaterialID() + 1);

    // A write that fails part-way (the second building's element): the
    // model and the old document as they were.
    const Bytes file = Read("a.kiv");
    p[1]->GetInputData()->GetMaterials().Add(new FailingElement);
    EXPECT_THROW(kivfile::SaveFile(path, p), CFileException);
    EXPECT_TRUE(HadOf(b) == before) << modelsnapshot::Differences(before.model, HadOf(b).model);
    EXPECT_EQ(Read("a.kiv"), file);
}

// A save never refuses the project for one window: a window whose wall is
// gone is dropped and named to the caller, an element the user deleted is
// not written; the saved document opens whole and saves again after the
// refresh that editing runs.
TEST_F(KivFile, ASaveDropsAWindowWithoutWallAndNamesItWhatItSavesOpens) {
    struct Case {
        const char* what;
        // wall and window on floor 1F (window hosted), a second floor 2F
        std::function<void(SList&, SBearingWall* wall, SOpening* window, DWORD f1, DWORD f2)> make;
        bool windowNamed;  // the save names the window
    };
    const Case cases[] = {
        // the wall's ID changed: the window's parent names nothing
        {"the window's wall not held",
         [](SList&, SBearingWall* wall, SOpening*, DWORD, DWORD) { wall->m_dwMaterialID += 100; }, true},
        // deleted as the editing state deletes, saved before the refresh
        {"the wall deleted, its window with it", [](SList&, SBearingWall* wall, SOpening*, DWORD, DWORD) { wall->Delete(); },
         false},
        // undo brought the window back, its wall's deletion stands
        {"the window back, its wall deleted",
         [](SList&, SBearingWall* wall, SOpening*, DWORD, DWORD) { wall->m_dwState |= SMaterial::kDeleted; }, true},
        // a pasted window on 2F kept its parent on 1F; 1F removed
        {"the wall's floor removed under a pasted window",
         [](SList& list, SBearingWall*, SOpening* window, DWORD f1, DWORD f2) {
             window->m_dwFloorID = f2;
             list.m_Floor.Delete(f1);
             list.RemoveList();
         },
         true},
    };
    const CStringW path = CStringW::FromUtf8(m_dir + "/a.kiv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = Source();
        SInputData* input = (*p)[0]->GetInputData();
        SList& list = input->GetList();
        const DWORD f2 = list.m_Floor.Add(u"2F"), f1 = list.m_Floor.Add(u"1F");
        SMaterials& ms = input->GetMaterials();
        auto* wall = new SBearingWall;
        wall->m_dwFloorID = f1;
        ms.Add(wall);
        auto* window = new SOpening;
        window->m_dwFloorID = f1;
        ms.Add(window);
        ASSERT_TRUE(window->SetParentID(wall->GetMaterialID()));
        const DWORD windowID = window->GetMaterialID();
        c.make(list, wall, window, f1, f2);
        ASSERT_NO_THROW(kivfile::SaveFile(path, *p));
        const std::vector<SProjectData::LeftOut> left = p->GetLeftOutOnStore();
        if (c.windowNamed) {
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(left[0].buildingID, (*p)[0]->BuildingID);
            EXPECT_EQ(left[0].elements, std::vector<DWORD>{windowID});
        } else {
            EXPECT_TRUE(left.empty());
        }
        std::unique_ptr<SProjectData> back;
        ASSERT_NO_THROW(back = kivfile::OpenFile(path));
        ASSERT_TRUE(back);
        SMaterials& read = (*back)[0]->GetInputData()->GetMaterials();
        for (int i = 0; i < read.GetSize(); ++i)
            EXPECT_FALSE(dynamic_cast<SOpening*>(read.GetDataByIndex(i))) << "a window came back";
        // Children as opening left them; the floor map as editing files it.
        read.BuildFloorDataMap();
        EXPECT_TRUE(read.FindBreaches(true).empty());
        // Editing refreshes the elements; the project saves again as it is.
        ms.PostUpdateAll();
        read.PostUpdateAll();
        EXPECT_NO_THROW(kivfile::SaveFile(path, *p));
        EXPECT_NO_THROW(kivfile::SaveFile(path, *back));
        EXPECT_TRUE(back->GetLeftOutOnStore().empty());
    }
}

TEST_F(KivFile, KilledSavesTemporaryGoesWithTheNextSaveNotWithAnOpen) {
    auto p = Source();
    const CStringW path = CStringW::FromUtf8(m_dir + "/書類.kiv");
    kivfile::SaveFile(path, *p);
    for (int round = 0; round < 2; ++round) {
        // A save killed part-way leaves its temporary.
        auto stuck = Source();
        ASSERT_TRUE(KillASavePartWay(path, *stuck, [] { return true; }))
            << "the save did not reach its stuck element";
        ASSERT_EQ(Temporaries().size(), 1u);
        // Reading removes nothing; the next save in the folder takes it.
        EXPECT_NE(kivfile::OpenFile(path), nullptr);
        EXPECT_EQ(Temporaries().size(), 1u) << "an open removed a file";
        if (round == 0) {
            kivfile::SaveFile(path, *p);
        } else {
            const DWORD ids[] = {2};
            kivfile::SaveFile(CStringW::FromUtf8(m_dir + "/控え.kiv"), *p, kivfile::Kind::Backup, ids, 1);
        }
        EXPECT_TRUE(Temporaries().empty()) << (round == 0 ? "save" : "backup");
        EXPECT_NE(kivfile::OpenFile(path), nullptr);
    }
}

TEST_F(KivFile, OnlyStaleTemporariesOfItsOwnKindAreRemoved) {
    auto p = Source();
    const CStringW path = CStringW::FromUtf8(m_dir + "/書類.kiv");
    kivfile::SaveFile(path, *p);
    const std::vector<std::string> stale = {".kivtmp-4242-Stale1", ".kivtmp-17-a1B2c3.pdf"};
    for (const std::string& name : stale) Write(name, "left by a killed save");
    // Held by a save in progress (its lock).
    Write(".kivtmp-4242-Held01", "being written");
    const int held = ::open((m_dir + "/.kivtmp-4242-Held01").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);
    // The user's files, named as other programs name their temporaries (or as
    // the temporaries' names nearly are), a folder and a link keep their
    // place; the link's target stays.
    for (const char* name : {"cab1.TMP", "cabBEEF.TMP", "notes.kivtmp-1-ABCDEF", ".kivtmp-1-ABCDE",
                             ".kivtmp--ABCDEF", ".kivtmp-x-ABCDEF", ".kivtmp-1-ABCDEFG", ".kivtmp-1-ABCDEF.",
                             ".kivtmp-1-ABCDEF.a.b", ".kivtmp-1-ABC_EF"})
        Write(name, "x");
    ASSERT_EQ(::mkdir((m_dir + "/.kivtmp-1-Folder").c_str(), 0700), 0);
    Write("outside.txt", "keep");
    ASSERT_EQ(::symlink((m_dir + "/outside.txt").c_str(), (m_dir + "/.kivtmp-1-Link01").c_str()), 0);
    const auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    std::vector<std::string> kept = sorted(Files());

    // An open removes nothing.
    EXPECT_NE(kivfile::OpenFile(path), nullptr);
    EXPECT_EQ(sorted(Files()), kept);

    // A save takes the stale ones only.
    for (const std::string& name : stale) kept.erase(std::find(kept.begin(), kept.end(), name));
    kivfile::SaveFile(path, *p);
    EXPECT_EQ(sorted(Files()), kept);
    std::ifstream outside(m_dir + "/outside.txt");
    std::string text;
    outside >> text;
    EXPECT_EQ(text, "keep");

    // Once its save has ended, the next save takes it too.
    ::close(held);
    kivfile::SaveFile(path, *p);
    const std::vector<std::string> after = Files();
    EXPECT_EQ(std::count(after.begin(), after.end(), ".kivtmp-4242-Held01"), 0);
}

TEST_F(KivFile, FailedSaveNamesTheDocument) {
    // A failure inside the project's writing.
    auto p = Source();
    const CStringW path = CStringW::FromUtf8(m_dir + "/書類.kiv");
    (*p)[2]->CreateInputData();
    (*p)[2]->GetInputData()->GetMaterials().Add(new FailingElement);
    try {
        kivfile::SaveFile(path, *p);
        ADD_FAILURE() << "saved";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.m_strFileName, path);
    }
    EXPECT_TRUE(Temporaries().empty());

    // The file system refusing the temporary's bytes (here a file size
    // limit, as a full disk would): in a child, where the limit stays.
    const pid_t child = ForkTiedToTest();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto q = Source();
        int code = 1;
        try {
            kivfile::SaveFile(path, *q);
            code = 2;
        } catch (CFileException& e) {
            code = e.m_strFileName == path ? 0 : 3;
        }
        std::_Exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: saved, 3: another file named";
    EXPECT_TRUE(Temporaries().empty());
}

// A save that cannot be made is told with its own cause, naming the
// document: a folder that does not exist, a link loop, a folder where the
// document would be (or a link to one), a file where a folder would be,
// another user's file that the user may not write (a child running as
// nobody, in a folder anyone may write). What was there stays and nothing
// is left behind.
TEST_F(KivFile, AFailedSaveIsToldWithItsOwnCause) {
    auto p = Source();
    ASSERT_EQ(::mkdir((m_dir + "/folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((m_dir + "/inway.kiv").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("b.kiv", (m_dir + "/a.kiv").c_str()), 0);
    ASSERT_EQ(::symlink("a.kiv", (m_dir + "/b.kiv").c_str()), 0);
    ASSERT_EQ(::symlink("folder", (m_dir + "/tofolder.kiv").c_str()), 0);
    Write("plain.txt", "keep");
    struct Case {
        const char* name;
        const char* file;
        int cause;
        const char16_t* text;
    } cases[] = {
        {"a folder that does not exist", "missing/x.kiv", CFileException::badPath, u"フォルダーが見つかりません。"},
        {"a link loop", "a.kiv", CFileException::badPath, u"シンボリック リンクが循環しています。"},
        {"a folder in the way", "inway.kiv", CFileException::accessDenied, u"同じ名前のフォルダーがあります。"},
        {"a link to a folder", "tofolder.kiv", CFileException::accessDenied, u"同じ名前のフォルダーがあります。"},
        {"a file where a folder would be", "plain.txt/x.kiv", CFileException::badPath, u"パスが正しくありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CStringW path = CStringW::FromUtf8(m_dir + "/" + c.file);
        try {
            kivfile::SaveFile(path, *p);
            ADD_FAILURE() << "saved";
        } catch (CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_GE(e.GetMessageText().Find(c.text), 0) << e.GetMessageText().ToUtf8();
            EXPECT_EQ(e.m_strFileName, path);
        }
    }
    EXPECT_TRUE(::access((m_dir + "/folder").c_str(), F_OK) == 0 && ::access((m_dir + "/inway.kiv").c_str(), F_OK) == 0);
    EXPECT_EQ(Read("plain.txt"), Bytes(std::vector<BYTE>{'k', 'e', 'e', 'p'}));

    if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to be made";
    Write("root.kiv", "old");
    ASSERT_EQ(::chmod((m_dir + "/root.kiv").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(m_dir.c_str(), 0777), 0);
    const CStringW path = CStringW::FromUtf8(m_dir + "/root.kiv");
    const int told = nobodytest::AsNobody([&] {
        try {
            kivfile::SaveFile(path, *p);
            return 100;
        } catch (CFileException& e) {
            return e.GetMessageText().Find(u"ファイルへのアクセスが拒否されました。") >= 0 && e.m_strFileName == path
                       ? e.m_cause
                       : 101;
        }
    });
    EXPECT_EQ(told, CFileException::accessDenied) << "100: saved, 101: told otherwise";
    struct stat st {};
    ASSERT_EQ(::stat((m_dir + "/root.kiv").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(Read("root.kiv"), Bytes(std::vector<BYTE>{'o', 'l', 'd'}));
    EXPECT_TRUE(Temporaries().empty());
}

// A document on a file system mounted read-only is told so, not as access
// denied; what was there stays (a small file system of the test's own).
TEST_F(KivFile, ASaveOnAReadOnlyFileSystemIsToldSo) {
    auto p = Source();
    const std::string disk = m_dir + "/disk";
    ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
    const CStringW path = CStringW::FromUtf8(disk + "/x.kiv");
    const int result = mounttest::Run(disk, 1024, [&] {
        kivfile::SaveFile(path, *p);
        const Bytes before = Read("disk/x.kiv");
        if (!mounttest::MakeReadOnly(disk)) return 100;
        try {
            kivfile::SaveFile(path, *p);
            return 1;
        } catch (CFileException& e) {
            if (e.m_cause != CFileException::accessDenied || e.m_strFileName != path) return 2;
            if (e.GetMessageText().Find(u"ファイル システムは読み取り専用です。") < 0) return 3;
        }
        return Read("disk/x.kiv") == before ? 0 : 4;
    });
    if (result == mounttest::kNoMount) GTEST_SKIP() << "no file system of its own could be mounted here";
    EXPECT_EQ(result, 0) << "1: saved, 2: another cause or file, 3: told otherwise, 4: the document changed";
}

// A member of the document's group who saves another user's document keeps
// it the owner's and in its group. Killed part way through such a save, the
// user has the whole old document: the document itself, or a copy beside
// it that the next open names when the document cannot be read.
TEST_F(KivFile, AGroupMembersSaveKeepsTheOwnerAndOneKilledPartWayLeavesTheWholeOldDocument) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to be made";
    constexpr uid_t kDaemon = 1;
    constexpr gid_t kUsers = 100;
    auto p = Source();
    const std::string file = m_dir + "/共有.kiv";
    const CStringW path = CStringW::FromUtf8(file);
    kivfile::SaveFile(path, *p);
    ASSERT_EQ(::chown(file.c_str(), kDaemon, kUsers), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    ASSERT_EQ(::chmod(m_dir.c_str(), 0777), 0);
    const auto owned = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 && st.st_uid == kDaemon && st.st_gid == kUsers &&
               (st.st_mode & 07777) == 0660;
    };
    const int saved = nobodytest::AsNobody([&] {
        auto q = Source();
        q->Name = u"改";
        try {
            kivfile::SaveFile(path, *q);
        } catch (CException&) {
            return 1;
        }
        return 0;
    }, {kUsers});
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(owned()) << "the document changed hands";
    ASSERT_EQ(kivfile::OpenFile(path)->Name, CStringW(u"改"));
    const Bytes before = Read("共有.kiv");

    auto stuck = Source();
    ASSERT_TRUE(KillASavePartWay(path, *stuck, [] {
        const gid_t groups[] = {kUsers};
        return ::setgroups(1, groups) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
    })) << "the save did not reach its stuck element";
    EXPECT_TRUE(owned()) << "the document changed hands";
    std::string copy;
    try {
        kivfile::OpenFile(path);
    } catch (CException& e) {
        // Cut short: the message names the copy, which holds the whole old document.
        const CStringW text = e.GetMessageText(), note = u"保存前の内容は次のファイルに残っています。\r\n";
        const int told = text.Find(note);
        ASSERT_GE(told, 0) << text.ToUtf8();
        copy = text.Mid(told + note.GetLength()).ToUtf8();
        EXPECT_EQ(copy.substr(0, copy.rfind('/')), m_dir);
        copy = copy.substr(copy.rfind('/') + 1);
    }
    std::cout << (copy.empty() ? std::string("the document opened whole") : "the open named the copy " + copy) << "\n";
    if (copy.empty()) {
        EXPECT_EQ(Read("共有.kiv"), before) << "the document opens, but not as it was";
    } else {
        EXPECT_EQ(Read(copy), before) << "the copy does not hold the whole old document";
        ASSERT_EQ(kivfile::OpenFile(CStringW::FromUtf8(m_dir + "/" + copy))->Name, CStringW(u"改"));
    }
    // The next save makes the document whole again; the copy stays for the user.
    kivfile::SaveFile(path, *p);
    EXPECT_NE(kivfile::OpenFile(path), nullptr);
    EXPECT_TRUE(owned());
    if (!copy.empty()) {
        EXPECT_EQ(Read(copy), before);
    }
    EXPECT_TRUE(Temporaries().empty());
}

TEST(KivHeader, OtherHeadersAreRefused) {
    Bytes bytes;
    bytes.u8(3).raw("Kiv", 3);
    EXPECT_THROW(Load(bytes, [](CArchive& ar) { kivfile::Load(ar); }), CArchiveException);
}

}  // namespace

namespace {

TEST(BackupOfDatabaseBuildings, ReferencePartsReadBackBehindEachBuilding) {
    SProjectData p;
    p.SetDatabase(true);
    p.ProjectID = 8;
    for (DWORD id : {1u, 2u}) {
        SBuildingData* b = NewBuilding(id);
        b->SetDatabase(true);
        p.Add(b);
        AddOthers(*b);
    }
    const Bytes bytes = Stored([&](CArchive& ar) { kivfile::Store(ar, p, kivfile::Kind::Backup); });
    EXPECT_FALSE(p[0]->IsBuildingReferenceDataEmpty());
    std::unique_ptr<SProjectData> q;
    kivfile::Kind kind = kivfile::Kind::Document;
    EXPECT_TRUE(Load(bytes, [&](CArchive& ar) { q = kivfile::Load(ar, &kind); }));
    EXPECT_EQ(kind, kivfile::Kind::Backup);
    ASSERT_EQ(q->GetBuildingSize(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE((*q)[i]->IsBuildingReferenceDataEmpty());
        EXPECT_EQ((*q)[i]->GetInputData()->GetMaterials().GetSize(), 1);
    }
}

}  // namespace
