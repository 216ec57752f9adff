// The viewer's project document: opening .kiv files and .kivc cabinets (and
// what it says when it cannot), backups, showing and hiding buildings, the
// automatic switch of the estimation kind, span entries and their colours,
// part names over the shown buildings, reloading and the paths without a
// project.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/projectdata.h"
#include "kivview/buffer/tests/solids_test.h"
#include "kivview/document/projectdoc.h"
#include "morv/cabinet.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/os/uihook.h"

using kivviewtest::Box;

namespace {

constexpr char16_t kOpenFailed[] = u"ファイルのオープンに失敗しました。";
constexpr char16_t kUnknownFormat[] = u"認識できないファイルの形式です。";
constexpr char16_t kAskBackup[] = u"バックアップファイルですが開きますか?";

struct Box_ {
    CStringW text;
    UINT flags;
};

struct Recorder : platform::ui::Hooks {
    std::vector<Box_> boxes;
    std::deque<int> answers;
    int MessageBox(const CStringW& text, const CStringW&, UINT flags) override
    {
        boxes.push_back({text, flags});
        if (answers.empty())
            return platform::ui::DefaultButton(flags);
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
};

struct Host : CProjectDoc::Host {
    std::vector<LPARAM> hints;
    int endUpdates = 0, refreshes = 0, stops = 0, setups = 0;
    void UpdateAllViews(LPARAM hint) override { hints.push_back(hint); }
    void EndUpdate() override { ++endUpdates; }
    void RefreshPerspectiveFrames() override { ++refreshes; }
    void StopWalkThrough() override { ++stops; }
    std::unique_ptr<ISetupProgress> BeginSetup() override
    {
        ++setups;
        return nullptr;
    }
};

// A building with an input part whose part names are all empty.
SBuildingData* Building(DWORD id, const char16_t* name)
{
    auto* b = new SBuildingData;
    b->BuildingID = id;
    b->Name = name;
    b->CreateInputData();
    SPartsList& parts = b->GetInputData()->GetList().m_Parts;
    for (int i = 0; i < parts.GetSize(); ++i)
        parts[i] = u"";
    return b;
}

SObjectsData* Objects(SBuildingData* b, int kind)
{
    if (kind == 0) {
        if (!b->GetActualObjectsData())
            b->CreateActualObjectsData();
        return b->GetActualObjectsData();
    }
    if (!b->GetStandardObjectsData())
        b->CreateStandardObjectsData();
    return b->GetStandardObjectsData();
}

// A unit box in solid group `group` of the building's objects of `kind`.
void AddBox(SBuildingData* b, int kind, int group, DWORD span = 0x7fffffff, double x = 0)
{
    SObject* s = Box(x, 0, 0, x + 1000, 1000, 1000);
    s->m_spanID = span;
    Objects(b, kind)->GetObjects(group)->Add(s);
}

class ProjectDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/kivview-doc-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_dir = name;
        platform::ui::SetHooks(&m_ui);
        m_doc.SetHost(&m_host);
        m_doc.SetRandom({[](unsigned) {}, [] { return 3; }});
    }
    void TearDown() override
    {
        platform::ui::SetHooks(nullptr);
        std::system(("rm -rf " + m_dir).c_str());
    }
    std::string Path(const char* file) const { return m_dir + "/" + file; }
    static CStringW W(const std::string& s) { return CStringW::FromUtf8(s.c_str()); }

    // Writes the project as a .kiv document (or backup).
    CStringW Save(SProjectData& project, const char* file, kivfile::Kind kind = kivfile::Kind::Document)
    {
        const CStringW path = W(Path(file));
        kivfile::SaveFile(path, project, kind);
        return path;
    }
    // A cabinet of the given files, stored under their names.
    CStringW Cabinet(const char* file, std::initializer_list<CStringW> members)
    {
        const CStringW path = W(Path(file));
        SCabinet cab;
        EXPECT_TRUE(cab.Open(path.GetString(), SCabinet::ModeCompress));
        SArray<CStringW> sources;
        for (const CStringW& m : members)
            sources.Add(m);
        EXPECT_TRUE(cab.Compression(sources, nullptr));
        cab.Close();
        return path;
    }
    void WriteBytes(const char* file, const std::string& bytes)
    {
        std::ofstream(Path(file), std::ios::binary) << bytes;
    }
    bool Open(const CStringW& path)
    {
        const bool ok = m_doc.OnOpenDocument(path);
        if (ok)
            m_doc.SetPathName(path);
        return ok;
    }
    // Two buildings with actual bodies.
    std::unique_ptr<SProjectData> TwoBuildings()
    {
        auto p = std::make_unique<SProjectData>();
        p->Name = u"駅前ビル";
        for (DWORD id : {101u, 102u}) {
            SBuildingData* b = Building(id, id == 101 ? u"A棟" : u"B棟");
            AddBox(b, 0, 0);
            p->Add(b);
        }
        return p;
    }

    std::string m_dir;
    Recorder m_ui;
    Host m_host;
    CProjectDoc m_doc;
};

}  // namespace

TEST_F(ProjectDocTest, OpensADocumentWithNothingShown)
{
    auto project = TwoBuildings();
    ASSERT_TRUE(Open(Save(*project, "a.kiv")));
    EXPECT_TRUE(m_ui.boxes.empty());
    ASSERT_TRUE(m_doc.HasProject());
    EXPECT_EQ(m_doc.GetProject()->GetBuildingSize(), 2);
    EXPECT_EQ(m_doc.GetBufferCount(), 2);
    EXPECT_FALSE(m_doc.IsShownAt(0));
    EXPECT_FALSE(m_doc.IsShownAt(1));
    EXPECT_EQ(m_doc.GetEstimationKind(), CProjectDoc::kActual);
    EXPECT_TRUE(m_doc.m_timeFile.IsValid());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.IsObjectsDataEmpty(0));
    m_doc.SetTitle(u"ignored");
    EXPECT_EQ(m_doc.GetTitle(), CStringW(u"駅前ビル"));
    EXPECT_FALSE(m_doc.OnNewDocument());
}

TEST_F(ProjectDocTest, CabinetsOpenWhateverTheCaseOfTheirExtension)
{
    auto project = TwoBuildings();
    const CStringW kiv = Save(*project, "inner.kiv");
    for (const char* name : {"p.kivc", "P.KIVC", "q.KivC"}) {
        ASSERT_TRUE(Open(Cabinet(name, {kiv}))) << name;
        EXPECT_EQ(m_doc.GetBufferCount(), 2) << name;
    }
    // The .kiv document itself in capitals.
    ASSERT_TRUE(Open(Save(*project, "UPPER.KIV")));
    EXPECT_TRUE(m_ui.boxes.empty());
}

TEST_F(ProjectDocTest, FailuresSayWhy)
{
    auto project = TwoBuildings();
    const CStringW kiv = Save(*project, "one.kiv");
    const CStringW other = Save(*project, "two.kiv");
    WriteBytes("note.txt", "text");
    WriteBytes("junk.kivc", "no cabinet at all");
    struct Case {
        CStringW path;
        const char16_t* message;
    };
    const std::vector<Case> cases = {
        {Cabinet("two.kivc", {kiv, other}), kOpenFailed},
        {Cabinet("text.kivc", {W(Path("note.txt"))}), kOpenFailed},
        {W(Path("junk.kivc")), kOpenFailed},
        {W(Path("missing.kivc")), kOpenFailed},
        {W(Path("project.dat")), kUnknownFormat},
        {W(Path("noextension")), kUnknownFormat},
    };
    for (const Case& c : cases) {
        m_ui.boxes.clear();
        EXPECT_FALSE(m_doc.OnOpenDocument(c.path)) << c.path.ToUtf8();
        ASSERT_EQ(m_ui.boxes.size(), 1u) << c.path.ToUtf8();
        EXPECT_EQ(m_ui.boxes[0].text, CStringW(c.message));
        EXPECT_EQ(m_ui.boxes[0].flags & MB_ICONMASK, MB_ICONERROR);
        EXPECT_FALSE(m_doc.HasProject());
        EXPECT_EQ(m_doc.GetBufferCount(), 0);
    }
}

TEST_F(ProjectDocTest, BackupsAskFirst)
{
    auto project = TwoBuildings();
    const CStringW path = Save(*project, "b.kiv", kivfile::Kind::Backup);
    m_ui.answers = {IDNO};
    EXPECT_FALSE(Open(path));
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, CStringW(kAskBackup));
    EXPECT_EQ(m_ui.boxes[0].flags, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_FALSE(m_doc.HasProject());

    m_ui.boxes.clear();
    m_ui.answers = {IDYES};
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_doc.GetProject()->GetBuildingSize(), 2);
    EXPECT_FALSE(SBuildingData::s_bIsBackingUp);
}

TEST_F(ProjectDocTest, DamagedDocumentsLeaveNoProject)
{
    auto project = TwoBuildings();
    const CStringW good = Save(*project, "good.kiv");
    std::ifstream in(good.ToUtf8().c_str(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // A foreign header and an empty file are refused with the archive's message.
    {
        CFile file(W(Path("other.kiv")).GetString(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << CStringW(u"Other");
        ar.Close();
    }
    WriteBytes("empty.kiv", "");
    for (const char* name : {"other.kiv", "empty.kiv"}) {
        m_ui.boxes.clear();
        EXPECT_FALSE(m_doc.OnOpenDocument(W(Path(name)))) << name;
        EXPECT_EQ(m_ui.boxes.size(), 1u) << name;
        EXPECT_FALSE(m_doc.HasProject());
    }
    // A cut document reports the archive's error, and so does one with bytes
    // after its project (what a damaged length leaves unread).
    WriteBytes("cut.kiv", bytes.substr(0, bytes.size() / 2));
    WriteBytes("longer.kiv", bytes + std::string(1, '\0'));
    for (const char* name : {"cut.kiv", "longer.kiv"}) {
        m_ui.boxes.clear();
        EXPECT_FALSE(m_doc.OnOpenDocument(W(Path(name)))) << name;
        EXPECT_EQ(m_ui.boxes.size(), 1u) << name;
        EXPECT_FALSE(m_doc.HasProject()) << name;
    }
    // So does one that cannot be opened.
    m_ui.boxes.clear();
    EXPECT_FALSE(m_doc.OnOpenDocument(W(Path("absent.kiv"))));
    EXPECT_EQ(m_ui.boxes.size(), 1u);
}

TEST_F(ProjectDocTest, ShowingAndHidingBuildings)
{
    auto project = TwoBuildings();
    ASSERT_TRUE(Open(Save(*project, "a.kiv")));
    EXPECT_TRUE(m_doc.ShowBuildingAt(1));
    EXPECT_FALSE(m_doc.ShowBuildingAt(1));
    EXPECT_FALSE(m_doc.ShowBuildingAt(2));
    EXPECT_FALSE(m_doc.ShowBuildingAt(-1));
    EXPECT_TRUE(m_doc.IsBuildingShown(102));
    EXPECT_FALSE(m_doc.IsBuildingShown(101));
    EXPECT_EQ(m_host.setups, 1);
    EXPECT_EQ(m_host.refreshes, 1);

    SBuildingBuffer* buffer = m_doc.FindBuffer(102);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer, m_doc.GetBufferAt(1));
    EXPECT_EQ(buffer->m_dwBuildingID, 102u);
    EXPECT_EQ(buffer->m_aPolygons[SBuildingBuffer::kBodies].CountPolygons(), 6);
    for (int g = 1; g < SBuildingBuffer::kGroups; ++g)
        EXPECT_EQ(buffer->m_apGroups[g], nullptr);
    EXPECT_FALSE(m_doc.IsObjectsDataEmpty(0));
    EXPECT_TRUE(m_doc.IsObjectsDataEmpty(1));
    EXPECT_TRUE(m_doc.IsObjectsDataEmpty(2));

    EXPECT_TRUE(m_doc.ShowBuilding(101));
    EXPECT_FALSE(m_doc.ShowBuilding(999));
    EXPECT_TRUE(m_doc.HideBuilding(102));
    EXPECT_FALSE(m_doc.HideBuilding(102));
    EXPECT_FALSE(m_doc.HideBuildingAt(1));
    EXPECT_GE(m_host.stops, 1);
    EXPECT_EQ(m_doc.GetBuilding(101)->Name, CStringW(u"A棟"));
    EXPECT_EQ(m_doc.GetBuilding(5), nullptr);

    // Clearing keeps the buffer, a new set-up fills it again.
    m_doc.ClearBuffersByID(101);
    ASSERT_NE(m_doc.FindBuffer(101), nullptr);
    EXPECT_EQ(m_doc.FindBuffer(101)->m_aPolygons[0].CountPolygons(), 0);
    m_doc.SetupBuildingBufferByID(101);
    EXPECT_EQ(m_doc.FindBuffer(101)->m_aPolygons[0].CountPolygons(), 6);

    g_pDocument = &m_doc;
    m_doc.OnCloseDocument();
    EXPECT_EQ(g_pDocument, nullptr);
    EXPECT_FALSE(m_doc.HasProject());
    EXPECT_EQ(m_doc.GetBufferCount(), 0);
}

TEST_F(ProjectDocTest, BodiesComeFromTheFirstFilledGroup)
{
    SProjectData project;
    SBuildingData* b = Building(7, u"棟");
    AddBox(b, 0, 0);
    AddBox(b, 0, 1, 0x7fffffff, 2000);
    AddBox(b, 0, 3);  // excavation
    AddBox(b, 0, 6);  // levelling concrete
    project.Add(b);
    SBuildingBuffer buffer;
    ASSERT_TRUE(buffer.Bind(b, 0));
    EXPECT_EQ(buffer.m_apGroups[SBuildingBuffer::kBodies], b->GetActualObjectsData()->GetObjects(1));
    EXPECT_EQ(buffer.m_apGroups[SBuildingBuffer::kExcavation], b->GetActualObjectsData()->GetObjects(3));
    EXPECT_EQ(buffer.m_apGroups[SBuildingBuffer::kLevelingConcrete], b->GetActualObjectsData()->GetObjects(6));
    EXPECT_EQ(buffer.m_apGroups[SBuildingBuffer::kBackFill], nullptr);
    AddBox(b, 0, 2);
    ASSERT_TRUE(buffer.Bind(b, 0));
    EXPECT_EQ(buffer.m_apGroups[SBuildingBuffer::kBodies], b->GetActualObjectsData()->GetObjects(2));
    // No standard objects, or an unknown kind: every group null.
    EXPECT_FALSE(buffer.Bind(b, 1));
    EXPECT_FALSE(buffer.Bind(b, 2));
    for (SObjects* g : buffer.m_apGroups)
        EXPECT_EQ(g, nullptr);
    EXPECT_EQ(buffer.m_dwBuildingID, 7u);
}

TEST_F(ProjectDocTest, KindSwitchesToTheOneThatExists)
{
    SProjectData project;
    SBuildingData* standard = Building(1, u"基準のみ");
    AddBox(standard, 1, 0);
    project.Add(standard);
    SBuildingData* actual = Building(2, u"実施のみ");
    AddBox(actual, 0, 0);
    project.Add(actual);
    project.Add(Building(3, u"なし"));
    ASSERT_TRUE(Open(Save(project, "k.kiv")));

    EXPECT_TRUE(m_doc.ShowBuildingAt(0));
    EXPECT_EQ(m_doc.GetEstimationKind(), CProjectDoc::kStandard);
    EXPECT_EQ(m_doc.GetBufferAt(0)->m_aPolygons[0].CountPolygons(), 6);
    EXPECT_FALSE(m_doc.SetEstimationKind(1));
    EXPECT_FALSE(m_doc.SetEstimationKind(0));  // no shown building has actual objects

    // The actual-only building stays shown without geometry: another shown
    // building has the current kind.
    EXPECT_TRUE(m_doc.ShowBuildingAt(1));
    EXPECT_EQ(m_doc.GetEstimationKind(), CProjectDoc::kStandard);
    EXPECT_TRUE(m_doc.IsShownAt(1));
    EXPECT_EQ(m_doc.GetBufferAt(1)->m_aPolygons[0].CountPolygons(), 0);

    // Switching rebuilds every shown buffer for the other kind.
    EXPECT_TRUE(m_doc.SetEstimationKind(0));
    EXPECT_EQ(m_doc.GetEstimationKind(), CProjectDoc::kActual);
    EXPECT_EQ(m_doc.GetBufferAt(0)->m_aPolygons[0].CountPolygons(), 0);
    EXPECT_EQ(m_doc.GetBufferAt(1)->m_aPolygons[0].CountPolygons(), 6);
    EXPECT_FALSE(m_doc.SetEstimationKind(5));

    // A building without any objects, shown alone: the switch fails and the
    // empty buffer stays in its slot.
    CProjectDoc other;
    ASSERT_TRUE(other.OnOpenDocument(W(Path("k.kiv"))));
    EXPECT_FALSE(other.ShowBuildingAt(2));
    EXPECT_TRUE(other.IsShownAt(2));
    EXPECT_EQ(other.GetEstimationKind(), CProjectDoc::kActual);
}

TEST_F(ProjectDocTest, SpanEntriesGroupSpansByName)
{
    SProjectData project;
    // Three buildings with bodies in one span each.
    for (DWORD id : {1u, 2u, 3u}) {
        SBuildingData* b = Building(id, u"棟");
        AddBox(b, 0, 2, id * 10);
        project.Add(b);
    }
    // Bodies in two named spans; a third span has no bodies, a fourth has
    // its objects switched off.
    SBuildingData* two = Building(4, u"工区");
    SSpanList& spans = two->GetInputData()->GetList().m_Span;
    const DWORD s1 = spans.AddSpan(u"1工区");
    const DWORD s2 = spans.AddSpan(u"2工区");
    spans.AddSpan(u"3工区");
    const DWORD off = spans.AddSpan(u"4工区");
    spans.ValidateObject(off, false);
    AddBox(two, 0, 2, s2);
    AddBox(two, 0, 2, s1, 2000);
    AddBox(two, 0, 2, off, 4000);
    project.Add(two);
    // Span 0 without a name is listed as 未スパン.
    SBuildingData* unnamed = Building(5, u"未");
    SSpanList& spans5 = unnamed->GetInputData()->GetList().m_Span;
    const DWORD zero = spans5.AddSpan(u"仮");
    ASSERT_EQ(zero, 0u);
    ASSERT_TRUE(spans5.SetName(zero, u""));
    const DWORD named = spans5.AddSpan(u"1工区");
    AddBox(unnamed, 0, 2, zero);
    AddBox(unnamed, 0, 2, named, 2000);
    project.Add(unnamed);
    // No bodies at all: the empty entry maps the building to span 0.
    SBuildingData* empty = Building(6, u"空");
    Objects(empty, 0);
    project.Add(empty);
    ASSERT_TRUE(Open(Save(project, "s.kiv")));

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_doc.ShowBuildingAt(i));
    ASSERT_EQ(m_doc.m_aSpans.GetSize(), 1);
    const CProjectDoc::Span& only = m_doc.m_aSpans[0];
    EXPECT_TRUE(only.m_strName.IsEmpty());
    EXPECT_TRUE(only.m_bVisible);
    EXPECT_EQ(only.GetCount(), 3);
    for (DWORD id : {1u, 2u, 3u})
        EXPECT_EQ(m_doc.GetSpanColor(id, id * 10), 0x0000FFu);
    EXPECT_EQ(m_doc.GetSpanColor(1, 20), 0xF0F0F0u);
    EXPECT_FALSE(m_doc.IsSpanVisible(1, 20));
    EXPECT_TRUE(m_doc.IsSpanVisible(2, 20));

    for (int i = 0; i < 3; ++i)
        m_doc.HideBuildingAt(i);
    ASSERT_TRUE(m_doc.ShowBuildingAt(3));
    ASSERT_TRUE(m_doc.ShowBuildingAt(4));
    ASSERT_TRUE(m_doc.ShowBuildingAt(5));
    // In span-list order per building, equal names shared.
    const std::vector<std::u16string> names = {u"1工区", u"2工区", u"未スパン", u""};
    ASSERT_EQ(m_doc.m_aSpans.GetSize(), int(names.size()));
    for (size_t k = 0; k < names.size(); ++k)
        EXPECT_EQ(m_doc.m_aSpans[int(k)].m_strName, CStringW(names[k].c_str())) << k;
    int index = -1;
    EXPECT_TRUE(m_doc.FindSpan(index, 5, named));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(m_doc.FindSpan(index, 4, s1));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(m_doc.FindSpan(index, 6, 0));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(m_doc.FindSpan(index, 4, off));
    EXPECT_EQ(m_doc.GetSpanColor(4, s2), 0x00FFFFu);
    EXPECT_EQ(m_doc.GetSpanColor(5, zero), 0x00FF00u);
    ASSERT_EQ(m_doc.m_aSpanColors.GetSize(), 4);
    EXPECT_EQ(m_doc.m_abSpansLegend.GetSize(), 4);
}

TEST(ProjectDocPalette, SpanColours)
{
    const COLORREF first[] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF,
                              0x0080FF, 0x00FF80, 0x80FF00, 0xFF8000, 0xFF0080, 0x8000FF};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(CProjectDoc::GetSpanPaletteColor(k), first[k]) << k;
    EXPECT_EQ(CProjectDoc::GetSpanPaletteColor(12), 0x4848FFu);
    EXPECT_EQ(CProjectDoc::GetSpanPaletteColor(18), 0x48A4FFu);
    EXPECT_EQ(CProjectDoc::GetSpanPaletteColor(24), 0x0000C0u);
    // Far entries stay colours (24 bits).
    for (int k = 0; k < 200; ++k)
        EXPECT_EQ(CProjectDoc::GetSpanPaletteColor(k) & 0xFF000000u, 0u);
}

TEST_F(ProjectDocTest, PartNamesJoinOverShownBuildings)
{
    struct Case {
        const char16_t* first;
        const char16_t* second;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"梁", u"梁B", u"梁, 梁B"},
        {u"梁B", u"梁", u"梁B"},
        {u"梁", u"", u"梁"},
        {u"", u"柱", u"柱"},
    };
    for (const Case& c : cases) {
        SProjectData project;
        SBuildingData* a = Building(1, u"一");
        a->GetInputData()->GetList().m_Parts[5] = c.first;
        a->GetInputData()->GetList().m_Parts[2] = u"柱";
        AddBox(a, 0, 0);
        project.Add(a);
        SBuildingData* b = Building(2, u"二");
        b->GetInputData()->GetList().m_Parts[5] = c.second;
        AddBox(b, 0, 0);
        project.Add(b);
        ASSERT_TRUE(Open(Save(project, "n.kiv")));
        EXPECT_EQ(m_doc.m_aPartNames.GetSize(), 0);
        m_doc.ShowBuildingAt(0);
        m_doc.ShowBuildingAt(1);
        ASSERT_EQ(m_doc.m_aPartNames.GetSize(), 6);
        EXPECT_EQ(m_doc.m_aPartNames[5], CStringW(c.expected));
        EXPECT_EQ(m_doc.m_aPartNames[2], CStringW(u"柱"));
        EXPECT_TRUE(m_doc.m_aPartNames[0].IsEmpty());
        m_doc.HideBuildingAt(0);
        m_doc.HideBuildingAt(1);
        EXPECT_EQ(m_doc.m_aPartNames.GetSize(), 0);
    }
}

TEST_F(ProjectDocTest, ReloadShowsTheSameBuildingsAgain)
{
    auto project = TwoBuildings();
    const CStringW path = Save(*project, "r.kiv");
    ASSERT_TRUE(Open(path));
    ASSERT_TRUE(m_doc.ShowBuilding(101));
    ASSERT_TRUE(m_doc.ShowBuilding(102));

    // The file changes on disk: building 102 is gone, a new one came.
    project->RemoveAt(DWORD(102));
    SBuildingData* added = Building(103, u"C棟");
    AddBox(added, 0, 0);
    project->Add(added);
    Save(*project, "r.kiv");
    m_host.hints.clear();
    ASSERT_TRUE(m_doc.ReloadProject());
    EXPECT_TRUE(m_doc.IsBuildingShown(101));
    EXPECT_FALSE(m_doc.IsBuildingShown(102));
    EXPECT_FALSE(m_doc.IsBuildingShown(103));
    EXPECT_EQ(m_doc.GetBufferCount(), 2);
    EXPECT_EQ(m_host.hints, (std::vector<LPARAM>{CProjectDoc::kHintAttributes}));
    EXPECT_EQ(m_host.endUpdates, 1);

    // A reload that fails is told and keeps the project read before with its
    // shown building; the views are not told.
    SProjectData* const read = m_doc.GetProject();
    for (const bool gone : {false, true}) {
        if (gone)
            std::remove(path.ToUtf8().c_str());
        else
            std::ofstream(path.ToUtf8(), std::ios::binary | std::ios::trunc) << "damaged";
        m_ui.boxes.clear();
        m_host.hints.clear();
        EXPECT_FALSE(m_doc.ReloadProject()) << gone;
        EXPECT_EQ(m_ui.boxes.size(), 1u) << gone;
        EXPECT_EQ(m_doc.GetProject(), read) << gone;
        EXPECT_TRUE(m_doc.IsBuildingShown(101)) << gone;
        EXPECT_NE(m_doc.FindBuffer(101), nullptr) << gone;
        EXPECT_EQ(m_doc.GetBufferCount(), 2) << gone;
        EXPECT_TRUE(m_host.hints.empty()) << gone;
    }

    // Once closed, every operation keeps away from the missing project.
    m_doc.OnCloseDocument();
    EXPECT_FALSE(m_doc.HasProject());
    EXPECT_EQ(m_doc.GetBufferCount(), 0);
    EXPECT_FALSE(m_doc.ReloadProject());
    EXPECT_FALSE(m_doc.ShowBuildingAt(0));
    EXPECT_FALSE(m_doc.ShowBuilding(101));
    EXPECT_FALSE(m_doc.HideBuilding(101));
    EXPECT_FALSE(m_doc.IsBuildingShown(101));
    EXPECT_EQ(m_doc.FindBuffer(101), nullptr);
    EXPECT_EQ(m_doc.GetBuilding(101), nullptr);
    EXPECT_TRUE(m_doc.IsObjectsDataEmpty(0));
    EXPECT_FALSE(m_doc.SetEstimationKind(1));
    m_doc.SetupBuildingBuffer(0);
    m_doc.SetupBuildingBufferByID(101);
    m_doc.ClearBufferAt(0);
    m_doc.ClearBuffersByID(101);
    m_doc.ResetBuffers();
    m_doc.UpdatePartNames();
    m_doc.UpdateSpans();
    EXPECT_EQ(m_doc.m_aSpans.GetSize(), 0);
    m_doc.SetTitle(u"新しいプロジェクト");
    EXPECT_EQ(m_doc.GetTitle(), CStringW(u"新しいプロジェクト"));
    m_doc.OnCloseDocument();
}
