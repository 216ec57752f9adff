// A project for the program's tests, made through the project store's own
// classes and saved as a .kiv document: one building "本館" of project "工事"
// with two floors and two spans, formwork, concrete and earthwork reports
// and a box solid per counted element; the program around it (application,
// main frame) with a recorder of its message boxes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>

#include "jobbook/estimation/concretereport.h"
#include "jobbook/estimation/earthworkreport.h"
#include "jobbook/estimation/estimationdata.h"
#include "jobbook/estimation/moldreport.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/projectdata.h"
#include "kivlist/statement/quantitytext.h"
#include "kivlist/statement/textexport.h"
#include "kivlist/ui/app.h"
#include "kivlist/ui/listframe.h"
#include "kivlist/ui/mainframe.h"
#include "kivlist/ui/statementframes.h"
#include "kivlist/ui/treeview.h"
#include "material/lists/list.h"
#include "morv/tests/ui_testenv.h"
#include "object/solid.h"
#include "platform/gfx/dc.h"
#include "platform/os/settings.h"
#include "platform/os/uihook.h"

namespace kivlisttest {

// The text of a PDF file through pdftotext; empty when it cannot be read.
inline std::string PdfText(const std::string& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return std::string();
    return process.readAllStandardOutput().toStdString();
}

// A key typed into a widget (press and release).
inline void KeyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

// A left click at a point of the widget (its centre when none is given).
inline void Click(QWidget* widget, QPoint at = QPoint(-1, -1))
{
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &e);
    }
}

// The next modal dialog of the class is answered as soon as it shows; the
// answer must close it. The flag tells whether one showed. The watch ends
// with the object given back.
template <class Dialog>
[[nodiscard]] inline std::unique_ptr<UiShownWatch> AnswerNextDialog(bool& shown, std::function<void(Dialog*)> answer)
{
    return std::make_unique<UiShownWatch>([&shown, answer](QWidget* w) {
        if (auto* dialog = qobject_cast<Dialog*>(w); dialog && !shown) {
            shown = true;
            answer(dialog);
        }
    });
}

using estimationtest::Bytes;
using estimationtest::Element;
using estimationtest::Load;
using estimationtest::Loaded;
using estimationtest::Narrow;

constexpr DWORD kBuildingID = 1001;
constexpr int kAnyPart = 0x7fffffff;

// The clipboard of the statement exports, kept for the test to read.
class CapturedClipboard : public SStatementClipboard {
public:
    bool SetText(const CStringW& t) override
    {
        text = t;
        return true;
    }
    CStringW text;
};

// Message boxes answered from a script; every text is kept.
class RecordingHooks : public platform::ui::Hooks {
public:
    int MessageBox(const CStringW& text, const CStringW&, UINT flags) override
    {
        texts.push_back(std::u16string(text.GetString()));
        if (!answers.empty()) {
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        }
        return platform::ui::DefaultButton(flags);
    }
    std::vector<std::u16string> texts;
    std::vector<int> answers;
};

// A closed box solid of an element.
inline SObject* Box(DWORD id, DWORD floor, DWORD span, int parts, double x, double y, double w, double d, double h)
{
    auto* s = new SObject;
    s->m_elementID = id;
    s->m_floorID = floor;
    s->m_spanID = span;
    s->m_parts = static_cast<BYTE>(parts);
    const GPoint3d p[8] = {{x, y, 0},     {x + w, y, 0},     {x + w, y + d, 0},     {x, y + d, 0},
                           {x, y, h},     {x + w, y, h},     {x + w, y + d, h},     {x, y + d, h}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (int f = 0; f < 6; ++f) {
        GPoints3d polygon;
        for (int k = 0; k < 4; ++k)
            polygon.Add(p[faces[f][k]]);
        s->AddFace(polygon, SFaceData(f == 0 ? kFaceBottom : f == 1 ? kFaceLid : kFaceSide));
    }
    s->Setup();
    return s;
}

// Ids of the schedule entries, set by MakeProject.
struct Ids {
    DWORD f1 = 0, f2 = 0, s1 = 0, s2 = 0;
};

inline void AddMold(SEstimationData* data, DWORD id, DWORD floor, DWORD span, int parts,
                    std::vector<std::array<double, 3>> faces)
{
    SObject solid;
    solid.m_spanID = span;
    const Element element(id, floor, parts, u"柱", 4);
    auto* record = new SMoldData(&element, &solid);
    for (const auto& face : faces) {
        Bytes b;
        b.u8(static_cast<uint8_t>(face[0])).u8(0).u8(static_cast<uint8_t>(face[1])).u8(0).f64(face[2]);
        kivMoldData entry;
        Load(b, [&](CArchive& ar) { entry.Serialize(ar, 27); });
        *record += entry;
    }
    data->m_MoldReport.m_MoldData.Add(record);
}

inline void AddConcrete(SEstimationData* data, DWORD id, DWORD floor, DWORD span, BYTE parts, double volume)
{
    Bytes b;
    b.u32(id).u32(floor).u32(span).u8(parts);
    b.str(Narrow(u"基礎")).str(Narrow(u"F1")).str(Narrow(u"1000x1000"));
    data->m_ConcreteReport.m_ConcreteData.Add(Loaded<SConcreteData>(b.f64(volume)));
}

// The project: formwork areas 0.124 m² in each span of 1階 (part 柱) and
// 1 and 1.7 m² on 2階 (part 梁); concrete 0.125 m³ twice, 1 and 2 m³; one
// excavation of 3 m³.
inline std::unique_ptr<SProjectData> MakeProject(Ids& ids)
{
    auto project = std::make_unique<SProjectData>();
    project->Name = u"工事";
    auto* building = new SBuildingData;
    building->Name = u"本館";
    building->BuildingID = kBuildingID;
    building->CreateActualEstimationData();
    SEstimationData* data = building->GetActualEstimationData();
    SList list;
    ids.f2 = list.m_Floor.Add(u"2階");
    ids.f1 = list.m_Floor.Add(u"1階");
    const DWORD k1 = list.m_Concrete.AddList(u"Fc21", false, false);
    const DWORD k2 = list.m_Concrete.AddList(u"Fc24", false, false);
    list.m_ConcreteShared.SetConcreteID(ids.f1, 3, k1);
    list.m_ConcreteShared.SetConcreteID(ids.f2, 5, k2);
    data->m_Floor = list.m_Floor;
    data->m_Concrete = list.m_Concrete;
    data->m_ConcreteShared = list.m_ConcreteShared;
    data->m_Span.SetDefaultSettings();
    ids.s1 = data->m_Span.AddSpan(u"A工区");
    ids.s2 = data->m_Span.AddSpan(u"B工区");
    data->m_Parts[3] = u"柱";
    data->m_Parts[5] = u"梁";

    constexpr int kCounted = 1, kDeducted = 2;
    data->EnableMoldReport(true);
    SMoldReport::ExtractData& items = data->m_MoldReport.m_ExtractData;
    items.RemoveAll();
    items.Add(u"全体", false, false);
    items[items.Add(u"普通型枠", false, false)].Add(kAnyPart, 0, kAnyPart, kAnyPart);
    items[items.Add(u"打放し", true, false)].Add(kAnyPart, 1, kAnyPart, kAnyPart);
    items[items.Add(u"柱の化粧型枠", false, true)].Add(3, 2, kAnyPart, kFaceSide);
    items.Setup();
    AddMold(data, 100, ids.f1, ids.s1, 3, {{0, kCounted, 124000}, {1, kCounted, 500000}});
    AddMold(data, 101, ids.f1, ids.s2, 3, {{0, kCounted, 124000}});
    AddMold(data, 102, ids.f2, ids.s1, 5, {{0, kCounted, 1000000}});
    AddMold(data, 103, ids.f2, ids.s2, 5, {{0, kCounted, 2000000}, {0, kDeducted, 300000}});

    data->EnableConcreteReport(true);
    AddConcrete(data, 100, ids.f1, ids.s1, 3, 0.125e9);
    AddConcrete(data, 101, ids.f1, ids.s2, 3, 0.125e9);
    AddConcrete(data, 102, ids.f2, ids.s1, 5, 1.0e9);
    AddConcrete(data, 103, ids.f2, ids.s2, 5, 2.0e9);

    data->EnableEarthWorkReport(true);
    {
        Bytes b = Bytes().u32(200).u32(ids.f1).u32(1).u8(0).str({'e'}).u8(0).u8(0).f64(3e9);
        auto* r = new SExcavationVolumeData;
        Load(b, [&](CArchive& ar) { r->Serialize(ar, 27); });
        data->m_EarthWorkReport.m_Excavation.Add(r);
    }

    // The count and length report is on, with nothing counted yet.
    data->EnableEntityReport(true);

    building->CreateActualObjectsData();
    SObjects& bodies = *building->GetActualObjectsData()->GetObjects(0);
    bodies.Add(Box(100, ids.f1, ids.s1, 3, 0, 0, 600, 600, 3000));
    bodies.Add(Box(101, ids.f1, ids.s2, 3, 6000, 0, 600, 600, 3000));
    bodies.Add(Box(102, ids.f2, ids.s1, 5, 0, 0, 6000, 300, 700));
    bodies.Add(Box(103, ids.f2, ids.s2, 5, 6000, 0, 6000, 300, 700));
    project->Add(building);
    return project;
}

// The bundled sample: one building whose count statement has one span.
inline const std::string kSample =
    (std::filesystem::path(KIV_TEST_DATA).parent_path().parent_path().parent_path().parent_path() / "samples" /
     "sample.kiv")
        .string();

// A folder of its own for each test's files.
inline std::string TestFolder(const std::string& name)
{
    const std::string dir = UiTestHome() + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline CStringW Wide(const std::string& s) { return CStringW::FromUtf8(s.c_str()); }

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiApp();
        platform::gfx::SetFixedTextMetrics(false);
        COptionSettings::SetSignificantDigits(2);
        platform::os::SettingsStore::Instance().SetFiles(UiTestHome() + "/config/morv/registry/user.reg",
                                                         UiTestHome() + "/machine.reg");
        previous = platform::ui::SetHooks(&hooks);
        folder = TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        path = folder + "/sample.kiv";
        auto project = MakeProject(ids);
        kivfile::SaveFile(Wide(path), *project);
    }
    void TearDown() override
    {
        app.reset();
        platform::ui::SetHooks(previous);
    }
    // Starts the program on the sample.
    void Start()
    {
        app = std::make_unique<CKivListApp>();
        ASSERT_TRUE(app->InitInstance({QString::fromStdString(path)}));
        UiDrain();
        ASSERT_NE(app->GetDocument().GetProject(), nullptr);
    }

    RecordingHooks hooks;
    platform::ui::Hooks* previous = nullptr;
    std::string folder, path;
    Ids ids;
    std::unique_ptr<CKivListApp> app;
};

// The program with settings of its own test (so that what one test keeps
// does not reach the next) and its sibling programs looked for in the
// test's bin/ and products/ folders.
class OwnSettingsFixture : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        platform::os::SettingsStore::Instance().SetFiles(folder + "/user.reg", folder + "/machine.reg");
    }
    void Launch(const QStringList& arguments)
    {
        app = std::make_unique<CKivListApp>();
        app->m_strProgramFolder = Wide(folder + "/bin");
        app->m_strInstallFolder = Wide(folder + "/products");
        ASSERT_TRUE(app->InitInstance(arguments));
        UiDrain();
    }
};

// The program as above with a statement window shown maximised in a main
// window of a given size, and the nodes of its page trees.
class StatementWindowFixture : public OwnSettingsFixture {
protected:
    // The main window shown and made the active one (the display has given
    // it the focus); whether it is.
    bool Activate()
    {
        CMainFrame* main = app->GetMainFrame();
        UiActivate(main);
        return QApplication::activeWindow() == main;
    }
    CEstimationListFrame* OpenShown(StatementKind kind, QSize size = QSize(1200, 800))
    {
        auto* frame = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, kind);
        if (!frame)
            return nullptr;
        app->GetMainFrame()->resize(size);
        frame->showMaximized();
        UiDrain();
        return frame;
    }
    // The menu item chosen with the mouse: the menu's title in the menu bar,
    // then the item whose text begins so.
    bool ChooseMenuItem(QMenu* menu, const QString& item)
    {
        QMenuBar* bar = app->GetMainFrame()->menuBar();
        // A busy display may drop a click (one just after a popup closed):
        // the title is clicked again, once what the click brought about has
        // run, until its menu opens.
        while (!menu->isVisible()) {
            Click(bar, bar->actionGeometry(menu->menuAction()).center());
            UiDrain();
        }
        for (QAction* action : menu->actions())
            if (action->text().startsWith(item)) {
                if (!action->isEnabled()) {
                    menu->hide();
                    return false;
                }
                Click(menu, menu->actionGeometry(action).center());
                UiDrain();
                return true;
            }
        menu->hide();
        return false;
    }
    QMenu* FileMenu() { return app->GetMainFrame()->GetFileMenu(); }
    // The first node of the class in the frame's trees.
    template <class Page>
    static SPageMap* FindNode(CEstimationListFrame* frame)
    {
        for (QTreeWidgetItemIterator it(frame->GetTreeView()); *it; ++it)
            if (SPageMap* node = CEstimationListTreeView::NodeOf(*it); dynamic_cast<Page*>(node))
                return node;
        return nullptr;
    }
};

}  // namespace kivlisttest
