// The viewer program on a saved sample project: settings with their first
// values and their round trip through the registry, the main frame (title,
// tools that are not installed, the reload question), the project pane's
// tree and its show and hide commands, the perspective frame's tabs and
// splitter panes, the options and span dialogs, the filter pane's legend and
// its coalesced updates, the about text; section panes that follow the
// document's updates and split bars dragged to and from the edge; foreign
// files, image exports that cannot be written and a missing help file told
// to the user; files that do not open leaving the open project and its
// views; the main window's screenshot in the build folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QComboBox>
#include <QCheckBox>
#include <QSlider>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFile>
#include <QMenuBar>
#include <QLabel>
#include <QProgressBar>
#include <QHeaderView>
#include <QStatusBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSplitter>
#include <QSplitterHandle>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/projectdata.h"
#include "kivview/buffer/tests/solids_test.h"
#include "kivview/export/imageexport.h"
#include "kivview/scene/facecolor.h"
#include "kivview/ui/app.h"
#include "kivview/ui/dialogs.h"
#include "kivview/ui/mainframe.h"
#include "morv/tests/fakedesktop.h"
#include "kivview/ui/panes.h"
#include "kivview/ui/perspectiveframe.h"
#include "kivview/ui/perspectiveview.h"
#include "kivview/ui/sectionview.h"
#include "kivview/scene/navigation.h"
#include "material/lists/list.h"
#include "morv/registry.h"
#include "morv/ui/urltext.h"
#include "morv/tests/readonlyfolder.h"
#include "morv/tests/ui_testenv.h"
#include "platform/core/qstring_conv.h"
#include "platform/os/settings.h"
#include "platform/os/uihook.h"
#include "platform/ui/keystate.h"

namespace {

constexpr DWORD kBuilding = 101;
// The floors of the sample: ordinary, SL, foundation.
DWORD g_floors[3];

struct Recorder : platform::ui::Hooks {
    std::vector<std::u16string> texts;
    std::vector<int> answers;
    int MessageBox(const CStringW& text, const CStringW&, UINT flags) override
    {
        texts.emplace_back(text.GetString());
        if (answers.empty())
            return platform::ui::DefaultButton(flags);
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

// Counts the views' updates.
class CountingApp : public CKivViewerApp {
public:
    void UpdateAllViews(LPARAM hint) override
    {
        hints.push_back(hint);
        CKivViewerApp::UpdateAllViews(hint);
    }
    std::vector<LPARAM> hints;
};

struct FakeTimer : CFilterPane::Timer {
    std::vector<int> restarts;
    void Restart(int ms) override { restarts.push_back(ms); }
};

CStringW Wide(const std::string& s) { return CStringW::FromUtf8(s.c_str()); }

// Project "駅前ビル" with building "A棟": three floors (ordinary, SL,
// foundation), boxes of the given kinds with two spans (two boxes in a row,
// or more in rows of twenty).
std::unique_ptr<SProjectData> Project(bool actual, bool standard, int boxes = 2)
{
    auto p = std::make_unique<SProjectData>();
    p->Name = u"駅前ビル";
    auto* b = new SBuildingData;
    b->BuildingID = kBuilding;
    b->Name = u"A棟";
    b->CreateInputData();
    SFloor& floors = b->GetInputData()->GetList().m_Floor;
    floors.RemoveAll();
    const char16_t* names[] = {u"1F", u"RSL", u"基礎"};
    // The SL and the foundation hang below the storey.
    for (int i = 0; i < 3; ++i)
        g_floors[i] = floors.Add(names[i], i, i == 0 ? kNoListID : g_floors[0]);
    for (int kind : {0, 1}) {
        if ((kind == 0 && !actual) || (kind == 1 && !standard))
            continue;
        SObjectsData* objects = kind == 0 ? (b->CreateActualObjectsData(), b->GetActualObjectsData())
                                          : (b->CreateStandardObjectsData(), b->GetStandardObjectsData());
        for (int i = 0; i < boxes; ++i) {
            const double x = (i % 20) * 2000.0, y = (i / 20) * 2000.0;
            SObject* s = kivviewtest::Box(x, y, 0, x + 1000, y + 1000, 1000);
            s->m_spanID = 0x7fffffff;
            s->m_floorID = g_floors[0];
            objects->GetObjects(0)->Add(s);
        }
    }
    p->Add(b);
    return p;
}

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiApp();
        folder = UiTestHome() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
        platform::os::SettingsStore::Instance().SetFiles(folder + "/user.reg", folder + "/machine.reg");
        previous = platform::ui::SetHooks(&hooks);
        path = folder + "/sample.kiv";
        kivfile::SaveFile(Wide(path), *Project(true, true));
        g_nFrameParSec = 15;
        g_nBufferSize = 1;
    }
    void TearDown() override
    {
        app.reset();
        platform::ui::SetHooks(previous);
        (void)::chdir("/");
    }
    void Start(const QStringList& arguments)
    {
        app = std::make_unique<CountingApp>();
        app->m_strProgramFolder = Wide(folder + "/bin");
        app->m_strInstallFolder = Wide(folder + "/products");
        ASSERT_TRUE(app->InitInstance(arguments));
        UiDrain();
    }
    CMainFrame* Frame() const { return app->GetMainFrame(); }
    // The program on the sample with its perspective frame filling a shown main window.
    CPerspectiveFrame* StartShown()
    {
        Start({QString::fromStdString(path)});
        CPerspectiveFrame* frame = app->FindPerspectiveFrame();
        if (!frame)
            return nullptr;
        Frame()->resize(1000, 800);
        Frame()->show();
        frame->showMaximized();
        UiDrain();
        return frame;
    }
    QTreeWidgetItem* BuildingItem() const { return Frame()->GetProjectPane()->FindBuildingItem(kBuilding); }
    static int Image(QTreeWidgetItem* item) { return item->data(0, CProjectPane::kImageRole).toInt(); }
    // A section pane that came with a split shows the buildings fitted into
    // its own size (a rectangle dragged in it cuts what it shows): fitting
    // once more changes nothing.
    static void ExpectFittedToItsSize(CSectionView* section)
    {
        ASSERT_NE(section, nullptr);
        const double shown = section->GetScene().m_view.GetSize();
        section->FitAll(false);
        EXPECT_DOUBLE_EQ(shown, section->GetScene().m_view.GetSize()) << section->width() << "x" << section->height();
    }

    Recorder hooks;
    platform::ui::Hooks* previous = nullptr;
    std::string folder, path;
    std::unique_ptr<CountingApp> app;
};

TEST_F(ViewerTest, FirstStartTakesTheDefaultsAndEverySettingRoundTrips)
{
    Start({});
    EXPECT_EQ(g_pDocument, nullptr);
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Kiv-Viewer"));
    EXPECT_EQ(app->m_crBack, SFaceColoring::PartsColor(0));
    EXPECT_EQ(app->m_nViewType, 3);
    EXPECT_EQ(app->m_nColorType, 1);
    EXPECT_EQ(g_nFrameParSec, 15);
    EXPECT_EQ(g_nBufferSize, 1);
    EXPECT_EQ(app->m_dwFlags, 3u);
    EXPECT_EQ(app->m_crLine, 0u);
    EXPECT_EQ(app->m_nFogDepth, 5);
    EXPECT_EQ(app->m_aKindColors[6], 0xFF8000u);
    EXPECT_EQ(app->m_aKindColors[21], 0x00B4FFu);

    app->m_dwFlags = 1;
    app->m_crBack = 0x123456;
    app->m_crLine = 0x654321;
    app->m_nFogDepth = 8;
    g_nFrameParSec = 25;
    g_nBufferSize = 2;
    app->m_bUseLastSettings = 1;
    app->m_nViewType = 2;
    app->m_nColorType = 4;
    app->m_bCenterLine = app->m_bGroundLine = app->m_bPerspective = 1;
    app->m_statePerspective.rect = {10, 20, 410, 320};
    app->ExitInstance();
    const QRect placed = Frame()->normalGeometry();
    app.reset();
    g_nFrameParSec = 15;
    g_nBufferSize = 1;

    platform::os::SettingsStore::Instance().Reload();
    CKivViewerApp again;
    ASSERT_TRUE(again.LoadSettings());
    EXPECT_EQ(again.m_dwFlags, 1u);
    EXPECT_EQ(again.m_crBack, 0x123456u);
    EXPECT_EQ(again.m_crLine, 0x654321u);
    EXPECT_EQ(again.m_nFogDepth, 8);
    EXPECT_EQ(g_nFrameParSec, 25);
    EXPECT_EQ(g_nBufferSize, 2);
    EXPECT_EQ(again.m_bUseLastSettings, 1);
    EXPECT_EQ(again.m_nViewType, 2);
    EXPECT_EQ(again.m_nColorType, 4);
    EXPECT_EQ(again.m_bCenterLine + again.m_bGroundLine + again.m_bPerspective, 3);
    EXPECT_EQ(again.m_statePerspective.rect.right, 410);
    EXPECT_EQ(again.m_placement.rcNormal.Width(), placed.width());
    SRegKey key;
    ASSERT_TRUE(key.Open(u"Kiv-Viewer", u"Morv", HKEY_CURRENT_USER));
    EXPECT_EQ(key.GetInt(u"Option", u"FrameParSec", 0), 25u);
    EXPECT_EQ(key.GetInt(u"MainWindow", u"CmdShow", 0), again.m_placement.nCmdShow == 3 ? 3u : 1u);
}

TEST_F(ViewerTest, ProjectOnTheCommandLineOpensInThePerspectiveFrame)
{
    Start({QString::fromStdString(path)});
    ASSERT_NE(g_pDocument, nullptr);
    EXPECT_EQ(Frame()->windowTitle(), QString::fromUtf16(u"駅前ビル - Kiv-Viewer"));
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), QString::fromUtf16(u"パース図"));
    ASSERT_EQ(frame->GetTabBar()->count(), 2);
    EXPECT_EQ(frame->GetTabBar()->tabText(0), QString::fromUtf16(u"実施工数量"));
    EXPECT_EQ(frame->GetTabBar()->tabText(1), QString::fromUtf16(u"建築数量積算基準"));

    // The project pane: project 0, the building shown at start 2, not
    // shown 3; shown again 2 with floors 4, 6, 8 (one more when hidden).
    QTreeWidget* tree = Frame()->GetProjectPane()->GetTree();
    EXPECT_EQ(Image(tree->topLevelItem(0)), 0);
    EXPECT_EQ(Image(BuildingItem()), 2);
    tree->setCurrentItem(BuildingItem());
    ASSERT_TRUE(Frame()->GetProjectPane()->OnHide());
    EXPECT_EQ(Image(BuildingItem()), 3);
    ASSERT_TRUE(Frame()->GetProjectPane()->OnShow());
    EXPECT_EQ(app->FindPerspectiveFrame(), frame);
    EXPECT_TRUE(g_pDocument->IsBuildingShown(kBuilding));
    EXPECT_EQ(Image(BuildingItem()), 2);
    QTreeWidgetItem* sl = Frame()->GetProjectPane()->FindFloorItem(kBuilding, g_floors[1]);
    ASSERT_NE(sl, nullptr);
    EXPECT_EQ(Image(Frame()->GetProjectPane()->FindFloorItem(kBuilding, g_floors[0])), 4);
    EXPECT_EQ(Image(sl), 6);
    EXPECT_EQ(Image(Frame()->GetProjectPane()->FindFloorItem(kBuilding, g_floors[2])), 8);
    tree->setCurrentItem(sl);
    ASSERT_TRUE(Frame()->GetProjectPane()->OnHideOthers());
    EXPECT_EQ(Image(Frame()->GetProjectPane()->FindFloorItem(kBuilding, g_floors[0])), 5);
    EXPECT_EQ(Image(sl), 6);
    EXPECT_EQ(Image(Frame()->GetProjectPane()->FindFloorItem(kBuilding, g_floors[2])), 9);
    tree->setCurrentItem(BuildingItem());
    ASSERT_TRUE(Frame()->GetProjectPane()->OnHide());
    EXPECT_EQ(Image(BuildingItem()), 3);
    EXPECT_NE(Frame()->GetProjectPane()->FindFloorItem(kBuilding, g_floors[0]), nullptr);  // floors stay

    // A second project: No keeps the first.
    hooks.answers = {IDNO};
    EXPECT_FALSE(app->OpenDocumentFile(Wide(path)));
    ASSERT_GE(hooks.texts.size(), 1u);
    EXPECT_EQ(hooks.texts[0], u"編集中のプロジェクト「駅前ビル」を閉じますか？");
    EXPECT_NE(g_pDocument, nullptr);
}

TEST_F(ViewerTest, OnlyStandardObjectsShowOneTab)
{
    kivfile::SaveFile(Wide(path), *Project(false, true));
    Start({QString::fromStdString(path)});
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetTabBar()->count(), 1);
    EXPECT_EQ(frame->GetTabBar()->tabText(0), QString::fromUtf16(u"建築数量積算基準"));
}

TEST_F(ViewerTest, SplitterPanesTurnTheirCamerasAndThePerspectivePaneStays)
{
    struct Case {
        int row, col;
        double x, y, z;
        bool keepZ;
    } cases[] = {{0, 0, 45, -45, 0, true}, {0, 1, 0, 0, 0, true}, {1, 0, -90, 0, 0, false}, {1, 1, 0, -90, 0, true}};
    for (const Case& c : cases) {
        const auto r = CPerspectiveSplitter::PaneRotation(c.row, c.col);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(std::isnan(r.z), c.keepZ);
        if (!c.keepZ)
            EXPECT_EQ(r.z, c.z);
    }
    Start({QString::fromStdString(path)});
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_NE(frame, nullptr);
    CPerspectiveView* perspective = frame->GetPerspectiveView();
    // The program's split panes are section views; the perspective stays.
    ASSERT_TRUE(frame->OnCommand(CPerspectiveFrame::kSplit));
    CPerspectiveSplitter* splitter = frame->GetSplitter();
    EXPECT_EQ(splitter->GetPerspectiveView(), perspective);
    for (auto [row, col] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}})
        EXPECT_NE(dynamic_cast<CSectionView*>(splitter->GetPane(row, col)), nullptr) << row << col;
    ASSERT_TRUE(frame->OnCommand(CPerspectiveFrame::kSplit));
    // Without section views the panes are perspectives turned by their place.
    const auto sections = CPerspectiveFrame::s_sectionFactory;
    CPerspectiveFrame::s_sectionFactory = nullptr;
    ASSERT_TRUE(frame->OnCommand(CPerspectiveFrame::kSplit));
    CPerspectiveFrame::s_sectionFactory = sections;
    EXPECT_EQ(splitter->GetRowCount(), 2);
    EXPECT_EQ(splitter->GetColumnCount(), 2);
    auto* side = dynamic_cast<CPerspectiveView*>(splitter->GetPane(1, 0));
    ASSERT_NE(side, nullptr);
    EXPECT_NEAR(std::sin(side->GetScene().m_view.GetX().GetRadian()), -1.0, 1e-9);
    EXPECT_NEAR(side->GetScene().m_view.GetBottom().z, -1.0, 1e-9);  // height upward
    EXPECT_NEAR(std::sin(perspective->GetScene().m_view.GetX().GetRadian()), std::sqrt(0.5), 1e-9);
    // F6 and Shift+F6 walk the panes row by row, round the end.
    Frame()->MdiArea()->setActiveSubWindow(frame);
    UiActivate(Frame());
    if (QApplication::activeWindow() == Frame()) {
        std::vector<QWidget*> order;
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(Frame()->RouteCommand(CPerspectiveFrame::kNextPane));
            order.push_back(QApplication::focusWidget());
        }
        EXPECT_EQ(order, (std::vector<QWidget*>{perspective, splitter->GetPane(0, 1), splitter->GetPane(1, 0),
                                                splitter->GetPane(1, 1), perspective}));
        ASSERT_TRUE(Frame()->RouteCommand(CPerspectiveFrame::kPreviousPane));
        EXPECT_EQ(QApplication::focusWidget(), splitter->GetPane(1, 1));
    }
    splitter->DeleteRow(0);
    splitter->DeleteColumn(0);
    EXPECT_EQ(splitter->GetRowCount(), 1);
    EXPECT_EQ(splitter->GetColumnCount(), 1);
    EXPECT_EQ(splitter->GetPerspectiveView(), perspective);
}

TEST_F(ViewerTest, ViewCommandsOfTheFrameReachThePerspectiveView)
{
    Start({QString::fromStdString(path)});
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_NE(frame, nullptr);
    CPerspectiveView* view = frame->GetPerspectiveView();
    ASSERT_NE(view, nullptr);
    bool enabled = false;
    EXPECT_TRUE(frame->OnUpdateCommand(ID_VIEW_WIREFRAME, enabled));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(frame->OnCommand(ID_VIEW_WIREFRAME));
    EXPECT_EQ(view->GetScene().m_nDisplayMode, SPerspectiveScene::kWireFrame);
    ASSERT_TRUE(frame->OnCommand(ID_NAV_MOVE));
    EXPECT_EQ(view->GetNavigationMode(), 1);
    // The walk-through runs at the program's frame rate.
    g_nFrameParSec = 25;
    EXPECT_EQ(view->m_framesPerSecond(), 25);
    g_nFrameParSec = 15;
    EXPECT_FALSE(frame->OnCommand(1));  // not a view command
}

TEST_F(ViewerTest, OptionsDialogStoresFrameRateInStepsAndResetsToWhiteLines)
{
    Start({});
    g_nFrameParSec = 12;
    {
        COptionDlg dialog(app.get());
        EXPECT_EQ(dialog.m_pFrameRate->value(), 2);
        EXPECT_EQ(dialog.m_pViewType->currentIndex(), 2);
        dialog.m_pUseLastSettings->setChecked(true);
        dialog.EnableInitialControls();
        EXPECT_FALSE(dialog.m_pColorType->isEnabled());
        dialog.accept();
    }
    EXPECT_EQ(g_nFrameParSec, 10);
    EXPECT_EQ(app->m_nViewType, 3);
    EXPECT_EQ(app->m_bUseLastSettings, 1);

    app->m_aKindColors[0] = 0x010101;
    app->m_dwFlags = 0;
    {
        COptionDlg dialog(app.get());
        dialog.OnReset();
        EXPECT_EQ(app->m_aKindColors[0], 0x808080u);  // reset at once
        EXPECT_EQ(dialog.m_crLine, 0xFFFFFFu);
        EXPECT_TRUE(dialog.m_pAntiAlias->isChecked());
        dialog.reject();
    }
    EXPECT_EQ(app->m_crLine, 0u);  // cancelled
    EXPECT_EQ(app->m_dwFlags, 0u);
}

TEST_F(ViewerTest, SpanDialogWantsOneSpanChecked)
{
    CProjectDoc doc;
    for (const char16_t* name : {u"X1-X2", u"X2-X3"})
        doc.m_aSpans.Add(CProjectDoc::Span(name));
    doc.m_aSpans[1].m_bVisible = false;
    CSelectSpanDlg dialog(&doc);
    ASSERT_EQ(dialog.GetList()->count(), 2);
    EXPECT_EQ(dialog.GetList()->item(1)->checkState(), Qt::Unchecked);
    dialog.CheckAll(false);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(hooks.texts.size(), 1u);
    EXPECT_EQ(hooks.texts[0], u"一つ以上のスパンを選択してください。");
    dialog.CheckAll(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.Apply();
    EXPECT_TRUE(doc.m_aSpans[1].m_bVisible);
}

TEST_F(ViewerTest, FilterPaneCoalescesClicksIntoOneUpdate)
{
    Start({QString::fromStdString(path)});
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_NE(frame, nullptr);
    Frame()->MdiArea()->setActiveSubWindow(frame);
    CFilterPane* pane = Frame()->GetFilterPane();
    FakeTimer timer;
    pane->SetTimer(&timer);
    CPerspectiveView* view = Frame()->GetActiveView();
    ASSERT_NE(view, nullptr);
    pane->Refresh(view);
    // Legend rows of the colouring by part: 17, the first "ベース".
    ASSERT_EQ(pane->GetLegendList()->rowCount(), 17);
    EXPECT_EQ(pane->GetLegendList()->item(0, 0)->text(), QString::fromUtf16(u"ベース"));
    ASSERT_GT(pane->GetFilterList()->topLevelItemCount(), 1);

    app->hints.clear();
    for (int i = 0; i < 3; ++i)
        pane->OnFilterClick(1);
    EXPECT_EQ(view->GetScene().m_aPartState[1], 2);  // 2 -> 0 -> 1 -> 2
    EXPECT_EQ(timer.restarts, (std::vector<int>{500, 500, 500}));
    EXPECT_TRUE(app->hints.empty());
    pane->OnTimer();
    pane->OnTimer();
    EXPECT_EQ(app->hints, (std::vector<LPARAM>{CProjectDoc::kHintAttributes}));

    pane->OnLegendSelection(0, true);
    EXPECT_EQ(g_pDocument->m_abPartsLegend[2], 1);
    pane->SetTimer(nullptr);
}

TEST_F(ViewerTest, ToolsThatAreNotInstalledLeaveTheMenuAndReloadIsAskedOnce)
{
    std::filesystem::create_directories(folder + "/bin");
    const std::string kivlist = folder + "/bin/kivlist";
    std::ofstream(kivlist) << "#!/bin/sh\n";
    std::filesystem::permissions(kivlist, std::filesystem::perms::owner_all);
    Start({QString::fromStdString(path)});
    QMenu* tools = Frame()->GetToolsMenu();
    Frame()->OnInitMenu(tools);
    EXPECT_EQ(CMainFrame::FindCommand(tools, CMainFrame::kStartKiv), nullptr);
    EXPECT_NE(CMainFrame::FindCommand(tools, CMainFrame::kStartKivList), nullptr);
    EXPECT_EQ(CMainFrame::FindCommand(tools, CMainFrame::kStartKivMate), nullptr);
    EXPECT_EQ(CMainFrame::FindCommand(Frame()->GetFileMenu(), CMainFrame::kDatabaseOpen), nullptr);

    hooks.texts.clear();
    EXPECT_FALSE(app->CheckReload());
    EXPECT_TRUE(hooks.texts.empty());
    const auto later = std::filesystem::last_write_time(path) + std::chrono::seconds(5);
    std::filesystem::last_write_time(path, later);
    hooks.answers = {IDNO};
    EXPECT_FALSE(app->CheckReload());
    ASSERT_EQ(hooks.texts.size(), 1u);
    EXPECT_EQ(hooks.texts[0], u"プロジェクトの情報が更新されました。読込みなおしますか？");
    EXPECT_FALSE(app->CheckReload());  // asked once for that change
    EXPECT_EQ(hooks.texts.size(), 1u);
}

TEST_F(ViewerTest, NewOptionsReachTheOpenViewsWhichKeepTheirDisplayState)
{
    Start({QString::fromStdString(path)});
    CPerspectiveView* view = app->FindPerspectiveFrame()->GetPerspectiveView();
    view->GetScene().m_nColorMode = 4;
    app->m_crLine = 0xFFFFFF;
    app->m_nColorType = 2;
    app->hints.clear();
    app->ApplyOptions();
    EXPECT_EQ(view->GetScene().GetOptions().crLine, 0xFFFFFFu);
    EXPECT_EQ(view->GetScene().m_nColorMode, 4);
    EXPECT_EQ(app->hints, (std::vector<LPARAM>{CProjectDoc::kHintAttributes}));
}

TEST_F(ViewerTest, OtherPartsListNamedSlotsFromTen)
{
    Start({QString::fromStdString(path)});
    SPartsList& parts = (*g_pDocument->GetProject())[0]->GetInputData()->GetList().m_Parts;
    for (int i = 10; i < parts.GetSize(); ++i)
        parts[i] = u"";
    parts[10] = u"手摺";
    parts[12] = u"庇";
    const QStringList texts = CMainFrame::OtherPartsTexts(*g_pDocument);
    ASSERT_EQ(texts.size(), 118);
    EXPECT_EQ(texts[0], QString::fromUtf16(u"手摺"));
    EXPECT_TRUE(texts[1].isEmpty());
    EXPECT_EQ(texts[2], QString::fromUtf16(u"庇"));
    QMenu menu;
    Frame()->MdiArea()->setActiveSubWindow(app->FindPerspectiveFrame());
    Frame()->FillOtherPartsMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[1]->text(), QString::fromUtf16(u"庇"));
    g_pDocument->HideBuilding(kBuilding);
    EXPECT_TRUE(CMainFrame::OtherPartsTexts(*g_pDocument)[0].isEmpty());
}

TEST_F(ViewerTest, PrinterSetUpHoldsForTheNextPrintJob)
{
    Start({QString::fromStdString(path)});
    QPrinter* printer = app->GetPrinter();
    ASSERT_NE(printer, nullptr);
    bool enabled = false;
    EXPECT_TRUE(Frame()->OnUpdateCommand(CMainFrame::kFilePrintSetup, enabled));
    EXPECT_TRUE(enabled);
    QAction* item = nullptr;
    for (QAction* action : Frame()->menuBar()->actions()[0]->menu()->actions())
        if (action->text() == QString::fromUtf16(u"プリンタの設定(&R)..."))
            item = action;
    EXPECT_NE(item, nullptr);

    // The set-up works on the program's printer; landscape is chosen there.
    bool sawSetup = false;
    auto watch = std::make_unique<UiShownWatch>([&](QWidget* shown) {
        auto* dialog = dynamic_cast<QPageSetupDialog*>(shown);
        if (!dialog)
            return;
        sawSetup = dialog->printer() == printer && dialog->windowTitle() == QString::fromUtf16(u"プリンタの設定");
        if (auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape")))
            landscape->click();
        dialog->accept();
    });
    ASSERT_TRUE(Frame()->OnCommand(CMainFrame::kFilePrintSetup));
    EXPECT_TRUE(sawSetup);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);

    // The next print job starts from it and prints a landscape page.
    const QString pdf = QString::fromStdString(folder + "/printed.pdf");
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    bool sawPrint = false;
    watch = std::make_unique<UiShownWatch>([&](QWidget* shown) {
        auto* dialog = dynamic_cast<QPrintDialog*>(shown);
        if (!dialog)
            return;
        sawPrint = dialog->printer() == printer;
        dialog->accept();
    });
    app->FindPerspectiveFrame()->GetPerspectiveView()->OnFilePrint();
    EXPECT_TRUE(sawPrint);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble());

    // A set-up left with cancel changes nothing.
    watch = std::make_unique<UiShownWatch>([](QWidget* shown) {
        if (auto* dialog = dynamic_cast<QPageSetupDialog*>(shown)) {
            if (auto* portrait = dialog->findChild<QRadioButton*>(QStringLiteral("portrait")))
                portrait->click();
            dialog->reject();
        }
    });
    Frame()->OnCommand(CMainFrame::kFilePrintSetup);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(ViewerTest, StatusBarShowsTheLockKeysThatAreOn)
{
    Start({});
    unsigned states = platform::ui::kCapsLock | platform::ui::kScrollLock;
    Frame()->m_lockKeyStates = [&states] { return states; };
    Frame()->UpdateCommandUI();
    const auto texts = [this] {
        QStringList list;
        for (int i = 0; i < CMainFrame::kIndicators; ++i)
            list << Frame()->GetIndicator(i)->text();
        return list;
    };
    EXPECT_EQ(texts(), (QStringList{QString(), QStringLiteral("CAP"), QString(), QStringLiteral("SCRL")}));
    states = platform::ui::kKanaLock | platform::ui::kNumLock;
    Frame()->UpdateCommandUI();
    EXPECT_EQ(texts(), (QStringList{QString::fromUtf16(u"カナ"), QString(), QStringLiteral("NUM"), QString()}));
    // The panes sit in the status bar in that order and keep their width when blank.
    for (int i = 0; i < CMainFrame::kIndicators; ++i) {
        EXPECT_EQ(Frame()->GetIndicator(i)->parentWidget(), Frame()->statusBar());
        EXPECT_GT(Frame()->GetIndicator(i)->minimumWidth(), 0);
        if (i > 0)
            EXPECT_LT(Frame()->GetIndicator(i - 1)->x(), Frame()->GetIndicator(i)->x());
    }
}

TEST_F(ViewerTest, AboutTextShowsTheFourVersionParts)
{
    EXPECT_EQ(std::u16string(CKivViewerApp::FormatAboutText(u"Kiv-Viewer", 0x00010002, 0x00030004).GetString()),
              u"Kiv-Viewer Version 1.02.3.0004");
}

}  // namespace

namespace {

QAction* Button(CPaneBayToolBar* bar, UINT id) { return bar->ActionForCommand(id); }

// The tool button of a command shows a half-way state.
bool Indeterminate(CPaneBayToolBar* bar, UINT id)
{
    return bar->widgetForAction(Button(bar, id))->property("indeterminate").toBool();
}

TEST_F(ViewerTest, ToolbarButtonsCarryTheActiveViewsCommandsAndTheirChecks)
{
    Start({QString::fromStdString(path)});
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_NE(frame, nullptr);
    Frame()->MdiArea()->setActiveSubWindow(frame);
    SPerspectiveScene& scene = frame->GetPerspectiveView()->GetScene();
    CPaneBayToolBar* standard = Frame()->GetStandardToolBar();
    CPaneBayToolBar* filter = Frame()->GetFilterToolBar();
    Frame()->UpdateCommandUI();
    // Display mode 3 at first: only its button pressed.
    EXPECT_TRUE(Button(standard, ID_VIEW_WIRE_POLYGON)->isChecked());
    EXPECT_FALSE(Button(standard, ID_VIEW_POLYGON)->isChecked());
    EXPECT_TRUE(Button(standard, ID_NAV_ROTATE)->isChecked());
    EXPECT_FALSE(Button(standard, ID_NAV_SELECT)->isEnabled());
    EXPECT_FALSE(Button(standard, CMainFrame::kDatabaseOpen)->isEnabled());

    // A pressed button reaches the view, and the buttons follow at once.
    Button(standard, ID_VIEW_POLYGON)->trigger();
    EXPECT_EQ(scene.m_nDisplayMode, SPerspectiveScene::kPolygons);
    EXPECT_TRUE(Button(standard, ID_VIEW_POLYGON)->isChecked());
    EXPECT_FALSE(Button(standard, ID_VIEW_WIRE_POLYGON)->isChecked());

    // Part slot 1 ("柱"): shown -> translucent (half-way) -> hidden.
    app->hints.clear();
    Button(filter, CMainFrame::kPartSlot0 + 1)->trigger();
    EXPECT_EQ(scene.m_aPartState[1], 1);
    EXPECT_EQ(app->hints, (std::vector<LPARAM>{CProjectDoc::kHintAttributes}));
    EXPECT_FALSE(Button(filter, CMainFrame::kPartSlot0 + 1)->isChecked());
    EXPECT_TRUE(Indeterminate(filter, CMainFrame::kPartSlot0 + 1));
    EXPECT_TRUE(Indeterminate(filter, CMainFrame::kAllParts));  // the parts differ now
    Button(filter, CMainFrame::kPartSlot0 + 1)->trigger();
    EXPECT_EQ(scene.m_aPartState[1], 0);
    EXPECT_FALSE(Indeterminate(filter, CMainFrame::kPartSlot0 + 1));
    EXPECT_FALSE(Button(filter, CMainFrame::kPartSlot0 + 1)->isChecked());

    // The earthwork filters toggle their flags.
    const DWORD before = scene.m_dwFlags;
    Button(filter, ID_FILTER_EXCAVATION)->trigger();
    EXPECT_EQ(scene.m_dwFlags ^ before, 0x010u);
    EXPECT_EQ(Button(filter, ID_FILTER_EXCAVATION)->isChecked(), (scene.m_dwFlags & 0x010) != 0);

    // The view menu shows the view's checks while a project is open.
    Frame()->OnInitMenu(Frame()->GetViewMenu());
    QAction* polygons = CMainFrame::FindCommand(Frame()->GetViewMenu(), ID_VIEW_POLYGON);
    ASSERT_NE(polygons, nullptr);
    EXPECT_TRUE(polygons->isVisible());
    EXPECT_TRUE(polygons->isChecked());

    // A section pane with the focus is the active view: its own commands.
    ASSERT_TRUE(Frame()->RouteCommand(CMainFrame::kSplit));
    auto* front = dynamic_cast<CSectionView*>(frame->GetSplitter()->GetPane(0, 1));
    ASSERT_NE(front, nullptr);
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(Button(standard, ID_SECTION_VIEW)->isEnabled());  // the perspective has none
    UiActivate(Frame());
    front->setFocus();
    UiDrain();
    if (QApplication::focusWidget() == front) {
        EXPECT_EQ(frame->GetActivePane(), front);
        Frame()->UpdateCommandUI();
        ASSERT_TRUE(Button(standard, ID_SECTION_VIEW)->isEnabled());
        const bool was = Button(standard, ID_SECTION_VIEW)->isChecked();
        Button(standard, ID_SECTION_VIEW)->trigger();
        EXPECT_NE(Button(standard, ID_SECTION_VIEW)->isChecked(), was);
    }

    // Without a perspective window the view's buttons are off.
    app->CloseDocument();
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(Button(standard, ID_VIEW_POLYGON)->isEnabled());
    EXPECT_FALSE(Button(filter, CMainFrame::kAllParts)->isEnabled());
    EXPECT_TRUE(Button(standard, CMainFrame::kFileOpen)->isEnabled());
    Frame()->OnInitMenu(Frame()->GetViewMenu());
    EXPECT_FALSE(polygons->isVisible());
}

TEST_F(ViewerTest, SpanBoxShowsAndChoosesTheShownSpans)
{
    Start({QString::fromStdString(path)});
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    Frame()->MdiArea()->setActiveSubWindow(frame);
    QComboBox* combo = Frame()->GetSpanCombo();
    ASSERT_NE(combo, nullptr);
    g_pDocument->m_aSpans.RemoveAll();
    g_pDocument->m_aSpans.Add(CProjectDoc::Span(u"X1-X2"));
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(combo->isEnabled());  // one span: nothing to choose
    EXPECT_EQ(combo->count(), 0);

    for (const char16_t* name : {u"X2-X3", u"X3-X4"})
        g_pDocument->m_aSpans.Add(CProjectDoc::Span(name));
    Frame()->UpdateCommandUI();
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(combo->currentText(), QString::fromUtf16(u"全スパン"));
    Frame()->FillSpanCombo();
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("X2-X3"));
    EXPECT_EQ(combo->itemText(4), QString::fromUtf16(u"複数のスパン"));
    EXPECT_EQ(combo->currentText(), QString::fromUtf16(u"全スパン"));  // the shown text stays

    app->hints.clear();
    Frame()->OnSpanSelected(1);
    EXPECT_FALSE(g_pDocument->m_aSpans[0].m_bVisible);
    EXPECT_TRUE(g_pDocument->m_aSpans[1].m_bVisible);
    EXPECT_EQ(app->hints, (std::vector<LPARAM>{CProjectDoc::kHintAttributes}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("X2-X3"));
    app->hints.clear();
    Frame()->OnSpanSelected(1);  // no change, no update
    EXPECT_TRUE(app->hints.empty());

    // "複数のスパン": the dialog chooses; here the first two.
    const UiShownWatch watch([](QWidget* shown) {
        if (auto* dialog = dynamic_cast<CSelectSpanDlg*>(shown)) {
            dialog->GetList()->item(0)->setCheckState(Qt::Checked);
            dialog->accept();
        }
    });
    Frame()->OnSpanSelected(4);
    EXPECT_TRUE(g_pDocument->m_aSpans[0].m_bVisible);
    EXPECT_FALSE(g_pDocument->m_aSpans[2].m_bVisible);
    EXPECT_EQ(combo->currentText(), QString::fromUtf16(u"複数のスパン"));
    EXPECT_EQ(app->hints, (std::vector<LPARAM>{CProjectDoc::kHintAttributes}));
}

TEST_F(ViewerTest, ShowingBuildingsFitsThemIn)
{
    Start({QString::fromStdString(path)});
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_NE(frame, nullptr);
    Frame()->resize(900, 700);
    UiDrain();
    // The boxes span x 0..3000, y 0..1000, z 0..1000.
    const GPoint3d centre(1500, 500, 500);
    EXPECT_NEAR(g_pDocument->m_ptOrigin.x, centre.x, 1e-6);
    g_pDocument->m_ptOrigin = GPoint3d(-7000, 0, 0);
    app->hints.clear();
    g_pDocument->UpdateAllViews(CProjectDoc::kHintShown);
    EXPECT_NEAR(g_pDocument->m_ptOrigin.x, centre.x, 1e-6);
    EXPECT_NEAR(g_pDocument->m_ptOrigin.z, centre.z, 1e-6);
    CPerspectiveView* view = frame->GetPerspectiveView();
    EXPECT_NEAR(g_pDocument->m_dBaseScale, std::min(view->width(), view->height()) / 3000.0, 1e-9);
    // The other views follow the fit (hint 2).
    EXPECT_EQ(app->hints, (std::vector<LPARAM>{CProjectDoc::kHintShown, CProjectDoc::kHintRepaint}));
}

TEST_F(ViewerTest, RecentFilesAreKeptAndAGoneOneLeavesTheList)
{
    Start({QString::fromStdString(path)});
    ASSERT_EQ(app->GetRecentFiles().GetSize(), 1);
    EXPECT_EQ(app->GetRecentFiles()[0], Wide(path));
    const std::string other = folder + "/other.kiv";
    std::filesystem::copy_file(path, other);
    hooks.answers = {IDYES};
    ASSERT_TRUE(app->OpenDocumentFile(Wide(other)));
    EXPECT_EQ(app->GetRecentFiles()[0], Wide(other));
    EXPECT_EQ(app->GetRecentFiles()[1], Wide(path));
    // The file menu lists them newest first.
    Frame()->OnInitMenu(Frame()->GetFileMenu());
    QStringList texts;
    for (QAction* action : Frame()->GetFileMenu()->actions())
        texts << action->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("&1 ") + QString::fromStdString(other)));
    EXPECT_TRUE(texts.contains(QStringLiteral("&2 ") + QString::fromStdString(path)));

    // Declining to close the open project keeps the entry.
    hooks.answers = {IDNO};
    EXPECT_FALSE(app->OpenRecentFile(1));
    EXPECT_EQ(app->GetRecentFiles().GetSize(), 2);

    // Written at exit, read at the next start.
    app->ExitInstance();
    app.reset();
    platform::os::SettingsStore::Instance().Reload();
    Start({});
    ASSERT_EQ(app->GetRecentFiles().GetSize(), 2);
    EXPECT_EQ(app->GetRecentFiles()[1], Wide(path));

    // A file that is gone: the document says so and the entry goes.
    std::filesystem::remove(other);
    hooks.texts.clear();
    EXPECT_FALSE(app->OpenRecentFile(0));
    EXPECT_FALSE(hooks.texts.empty());
    ASSERT_EQ(app->GetRecentFiles().GetSize(), 1);
    EXPECT_EQ(app->GetRecentFiles()[0], Wide(path));
    ASSERT_TRUE(app->OpenRecentFile(0));
    EXPECT_NE(g_pDocument, nullptr);
}

TEST_F(ViewerTest, MakersPagesOpenThroughTheOpenerAndTheUpdateNoticeIsAskedOnce)
{
    std::vector<QString> opened;
    CUrlText::SetOpener([&](const QString& url) {
        opened.push_back(url);
        return true;
    });
    std::vector<std::u16string> notices;
    CKivViewerApp::s_onlineInformation = [&](const CStringW& address, const CStringW& text, int flags) {
        notices.push_back(std::u16string(address.GetString()) + u"|" + text.GetString() + u"|" +
                          (flags == 0 ? u"0" : u"?"));
    };
    Start({});
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], u"https://www.morv.invalid/kiv/update.txt|Morv, Kiv-Viewer|0");
    EXPECT_TRUE(Frame()->RouteCommand(CMainFrame::kHomePage));
    EXPECT_TRUE(Frame()->RouteCommand(CMainFrame::kUpdateInfo));
    EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("https://www.morv.invalid/"),
                                            QStringLiteral("https://www.morv.invalid/kiv/update.html")}));
    {
        CAboutDlg about(Frame(), app->m_strHomePage);
        EXPECT_EQ(about.GetHomePageLink()->text(), QStringLiteral("https://www.morv.invalid/"));
    }
    app->ExitInstance();
    app.reset();

    // The addresses come from the settings; only web addresses are opened,
    // and ShowInfo 0 asks for no notice.
    {
        SRegKey key;
        ASSERT_TRUE(key.Open(u"Kiv-Viewer", u"Morv", HKEY_CURRENT_USER));
        key.WriteString(u"Online", u"HomePage", u"https://kiv.example.invalid/home");
        key.WriteString(u"Online", u"UpdatePage", u"/usr/bin/xterm -e sh");
        key.WriteInt(u"Settings", u"ShowInfo", 0);
    }
    opened.clear();
    notices.clear();
    Start({});
    EXPECT_TRUE(notices.empty());
    Frame()->RouteCommand(CMainFrame::kHomePage);
    EXPECT_FALSE(app->OnUpdatePage());
    EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("https://kiv.example.invalid/home")}));
    CUrlText::SetOpener(nullptr);
    CKivViewerApp::s_onlineInformation = nullptr;
}

TEST_F(ViewerTest, FilterListBoxesCtrlAAndTheContextMenu)
{
    Start({QString::fromStdString(path)});
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    Frame()->MdiArea()->setActiveSubWindow(frame);
    CFilterPane* pane = Frame()->GetFilterPane();
    FakeTimer timer;
    pane->SetTimer(&timer);
    CPerspectiveView* view = frame->GetPerspectiveView();
    pane->Refresh(view);
    pane->GetTabs()->setCurrentIndex(1);
    pane->resize(300, 500);
    UiDrain();
    QTreeWidget* list = pane->GetFilterList();
    ASSERT_GT(list->topLevelItemCount(), 3);
    const QRect row = list->visualItemRect(list->topLevelItem(2));
    auto click = [&](const QPoint& at) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &event);
        }
    };
    // On the text: selected, state kept. On the box: the next state.
    click(QPoint(row.right() - 5, row.center().y()));
    EXPECT_EQ(view->GetScene().m_aPartState[2], 2);
    EXPECT_TRUE(list->topLevelItem(2)->isSelected());
    EXPECT_TRUE(timer.restarts.empty());
    click(QPoint(row.left() + 6, row.center().y()));
    EXPECT_EQ(view->GetScene().m_aPartState[2], 0);
    EXPECT_EQ(timer.restarts.size(), 1u);

    // Opened from the keyboard the menu sits at the first selected row.
    EXPECT_EQ(pane->FilterMenuPoint(true, QPoint(1, 1)),
              list->viewport()->mapToGlobal(list->visualItemRect(list->topLevelItem(2)).topLeft()));
    EXPECT_EQ(pane->FilterMenuPoint(false, QPoint(7, 9)), QPoint(7, 9));

    // Ctrl+A selects every part; "非表示" hides them all with one update.
    list->setFocus();
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    QApplication::sendEvent(list, &ctrlA);
    EXPECT_EQ(list->selectedItems().size(), list->topLevelItemCount());
    std::unique_ptr<QMenu> menu(pane->CreateFilterMenu());
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[1]->text(), QString::fromUtf16(u"非表示"));
    EXPECT_TRUE(menu->actions()[0]->isChecked());  // some selected part is shown
    EXPECT_TRUE(menu->actions()[1]->isChecked());  // and part 2 is hidden
    EXPECT_FALSE(menu->actions()[2]->isChecked());
    app->hints.clear();
    menu->actions()[1]->trigger();
    for (int p = 0; p < list->topLevelItemCount() && p < SPerspectiveScene::kParts; ++p)
        EXPECT_EQ(view->GetScene().m_aPartState[p], 0) << p;
    EXPECT_EQ(app->hints, (std::vector<LPARAM>{CProjectDoc::kHintAttributes}));

    // Nothing selected: the menu's items are off.
    list->clearSelection();
    menu.reset(pane->CreateFilterMenu());
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    pane->SetTimer(nullptr);
}

// The part filter tab is a list with one column headed "部位名称", 180
// pixels wide, each part's box and name in it; the tab's picture is
// written to the build folder.
TEST_F(ViewerTest, PartFilterListHasItsNamedColumn)
{
    CPerspectiveFrame* frame = StartShown();
    ASSERT_NE(frame, nullptr);
    Frame()->MdiArea()->setActiveSubWindow(frame);
    CFilterPane* pane = Frame()->GetFilterPane();
    pane->Refresh(frame->GetPerspectiveView());
    pane->GetTabs()->setCurrentIndex(1);
    UiDrain();
    auto* list = qobject_cast<QAbstractItemView*>(pane->GetTabs()->currentWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), g_pDocument->m_aPartNames.GetSize());
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), ToQString(g_pDocument->m_aPartNames[1]));
    const QHeaderView* header = list->findChild<QHeaderView*>();
    ASSERT_NE(header, nullptr) << "the part list has no heading";
    EXPECT_FALSE(header->isHidden());
    EXPECT_EQ(header->count(), 1);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf16(u"部位名称"));
    EXPECT_EQ(header->sectionSize(0), 180);
    if (pane->isVisible()) {
        // The heading sits above the first row.
        EXPECT_GT(header->height(), 0);
        const QRect first = list->visualRect(list->model()->index(0, 0));
        EXPECT_GE(list->viewport()->mapTo(list, first.topLeft()).y(), header->geometry().bottom());
    }
    EXPECT_TRUE(pane->grab().save(QStringLiteral(KIV_BINARY_DIR "/kivview_part_filter.png")));
}

// Cutting a section out of a large model shows the window "計算中" with the
// text "切り取り計算中" while it runs: its bar runs over the bodies' faces
// and is drawn as it goes; the window is gone afterwards.
TEST_F(ViewerTest, CutShowsItsProgressWindowOnALargeModel)
{
    constexpr int kBoxes = 400;
    kivfile::SaveFile(Wide(path), *Project(true, false, kBoxes));
    CPerspectiveFrame* frame = StartShown();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Frame()->RouteCommand(CMainFrame::kSplit));
    UiDrain();
    auto* plan = dynamic_cast<CSectionView*>(frame->GetSplitter()->GetPane(1, 1));
    ASSERT_NE(plan, nullptr);
    plan->FitAll(false);

    // What the windows titled "計算中" show while they are open.
    struct Watcher : QObject {
        int shown = 0, paints = 0, maximum = -1, last = -1, open = 0;
        QString text;
        static bool IsProgress(QObject* o)
        {
            auto* w = qobject_cast<QWidget*>(o);
            return w && w->window()->windowTitle() == QString::fromUtf16(u"計算中");
        }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (!IsProgress(o))
                return false;
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && e->type() == QEvent::Show) {
                ++shown;
                ++open;
                if (auto* label = w->findChild<QLabel*>())
                    text = label->text();
            } else if (w->isWindow() && e->type() == QEvent::Hide) {
                --open;
            } else if (auto* bar = qobject_cast<QProgressBar*>(w); bar && e->type() == QEvent::Paint) {
                ++paints;
                maximum = bar->maximum();
                last = bar->value();
            }
            return false;
        }
    } watcher;
    qApp->installEventFilter(&watcher);
    const auto BodiesVolume = [] {
        double v = 0.0;
        if (const SObjects* bodies = g_pDocument->GetBufferAt(0)->m_apGroups[SBuildingBuffer::kBodies])
            for (int i = 0; i < bodies->GetSize(); ++i)
                v += (*bodies)[i] ? (*bodies)[i]->GetVolume() : 0.0;
        return v;
    };
    const double volume = BodiesVolume();
    ASSERT_NEAR(volume, kBoxes * 1e9, 1e6);

    // A rectangle over the first row of boxes, then "切り取り".
    const SView& camera = plan->GetScene().m_view;
    plan->GetScene().m_view.SetPointO(g_pDocument->m_ptOrigin);
    const GPoint2d a = camera.GetPoint2d(GPoint3d(-500, -500, 0)), b = camera.GetPoint2d(GPoint3d(40000, 500, 0));
    const QPoint from(int(a.x), int(a.y)), to(int(b.x), int(b.y));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, type == QEvent::MouseButtonPress ? from : to, plan->mapToGlobal(to),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(plan, &e);
    }
    if (QMenu* menu = plan->GetContextMenu())
        menu->close();
    plan->OnViewCommand(ID_CUT);
    qApp->removeEventFilter(&watcher);

    EXPECT_EQ(watcher.shown, 1);
    EXPECT_EQ(watcher.text, QString::fromUtf16(u"切り取り計算中"));
    EXPECT_GE(watcher.maximum, kBoxes * 6);  // every face of every body
    EXPECT_GE(watcher.paints, 2);
    EXPECT_EQ(watcher.last, watcher.maximum);
    EXPECT_EQ(watcher.open, 0);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && Watcher::IsProgress(w));
    // The row was cut away.
    EXPECT_LT(BodiesVolume(), volume - 1e9);
}

TEST_F(ViewerTest, ProjectTreeDoubleClickEnterAndItsMenu)
{
    Start({QString::fromStdString(path)});
    CProjectPane* pane = Frame()->GetProjectPane();
    QTreeWidget* tree = pane->GetTree();
    auto floor = [&] { return pane->FindFloorItem(kBuilding, g_floors[0]); };
    ASSERT_NE(floor(), nullptr);
    // A double click hides what is shown (even image) and shows the rest.
    EXPECT_TRUE(pane->OnItemDoubleClicked(floor()));
    EXPECT_EQ(Image(floor()), 5);
    EXPECT_TRUE(pane->OnItemDoubleClicked(floor()));
    EXPECT_EQ(Image(floor()), 4);
    EXPECT_TRUE(pane->OnItemDoubleClicked(BuildingItem()));
    EXPECT_EQ(Image(BuildingItem()), 3);
    EXPECT_FALSE(pane->OnItemDoubleClicked(tree->topLevelItem(0)));  // the project: nothing

    // Enter shows the selected building (never hides it).
    tree->setCurrentItem(BuildingItem());
    for (int round = 0; round < 2; ++round) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(tree, &enter);
        EXPECT_EQ(Image(BuildingItem()), 2);
    }

    // The menu: none on the project, "表示" first and default on the rest.
    EXPECT_EQ(pane->CreateItemMenu(tree->topLevelItem(0)), nullptr);
    EXPECT_EQ(pane->CreateItemMenu(nullptr), nullptr);
    std::unique_ptr<QMenu> menu(pane->CreateItemMenu(BuildingItem()));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->defaultAction(), menu->actions()[0]);
    EXPECT_EQ(menu->actions()[0]->text(), QString::fromUtf16(u"表示"));
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    EXPECT_FALSE(menu->actions()[1]->isChecked());
    EXPECT_FALSE(menu->actions()[2]->isEnabled());  // only on floors
    pane->OnItemDoubleClicked(floor());
    menu.reset(pane->CreateItemMenu(floor()));
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    EXPECT_TRUE(menu->actions()[2]->isEnabled());
    menu->actions()[0]->trigger();
    EXPECT_EQ(Image(floor()), 4);
    app->CloseDocument();
    EXPECT_EQ(pane->CreateItemMenu(nullptr), nullptr);
}

}  // namespace

TEST_F(ViewerTest, SectionPanesFollowEveryUpdateOfTheDocument)
{
    CPerspectiveFrame* frame = StartShown();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->OnCommand(CPerspectiveFrame::kSplit));
    UiDrain();
    std::vector<CSectionView*> sections;
    for (auto [row, col] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}}) {
        auto* section = dynamic_cast<CSectionView*>(frame->GetSplitter()->GetPane(row, col));
        ASSERT_NE(section, nullptr) << row << col;
        sections.push_back(section);
        ExpectFittedToItsSize(section);
    }
    // A tab change, the shown buildings and a move in the perspective each
    // repaint every section pane.
    const std::function<void()> updates[] = {
        [&] { frame->GetTabBar()->setCurrentIndex(1 - frame->GetTabBar()->currentIndex()); },
        [&] { g_pDocument->UpdateAllViews(CProjectDoc::kHintShown); },
        [&] { g_pDocument->UpdateAllViews(CProjectDoc::kHintRepaint); },
    };
    for (const auto& update : updates) {
        for (CSectionView* s : sections)
            s->repaint();
        std::vector<int> before;
        for (CSectionView* s : sections)
            before.push_back(s->GetSceneFrameCount());
        update();
        UiDrain();
        for (size_t i = 0; i < sections.size(); ++i) {
            sections[i]->repaint();
            EXPECT_GT(sections[i]->GetSceneFrameCount(), before[i]) << i;
        }
    }
}

TEST_F(ViewerTest, SplitBarsDraggedToTheEdgeRemoveAndRestoreRowsAndColumns)
{
    CPerspectiveFrame* frame = StartShown();
    ASSERT_NE(frame, nullptr);
    CPerspectiveSplitter* splitter = frame->GetSplitter();
    CPerspectiveView* perspective = splitter->GetPerspectiveView();
    ASSERT_EQ(splitter->GetRowCount(), 1);

    // Drags a bar of a splitter by the mouse to a point of the splitter.
    auto drag = [](QSplitter* s, int index, QPoint to) {
        QSplitterHandle* handle = s->handle(index);
        const QPoint from = handle->rect().center();
        const QPoint fromGlobal = handle->mapToGlobal(from), toGlobal = s->mapToGlobal(to);
        QMouseEvent press(QEvent::MouseButtonPress, from, fromGlobal, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &press);
        QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(toGlobal), toGlobal, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, handle->mapFromGlobal(toGlobal), toGlobal, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &release);
        UiDrain();
    };
    QSplitter* rows = splitter->GetRowSplitter();
    QSplitter* columns = splitter->GetColumnSplitter(0);
    // The bars wait at the bottom and right edges; pulled in, they add a row and a column.
    ASSERT_TRUE(rows->handle(1)->isVisible());
    drag(rows, 1, QPoint(rows->width() / 2, rows->height() / 2));
    EXPECT_EQ(splitter->GetRowCount(), 2);
    EXPECT_EQ(splitter->GetColumnCount(), 1);
    ExpectFittedToItsSize(dynamic_cast<CSectionView*>(splitter->GetPane(1, 0)));
    drag(columns, 1, QPoint(columns->width() / 2, columns->height() / 2));
    EXPECT_EQ(splitter->GetColumnCount(), 2);
    EXPECT_NE(splitter->GetPane(1, 1), nullptr);
    // Both rows keep their columns in line.
    EXPECT_EQ(splitter->GetColumnSplitter(1)->sizes(), columns->sizes());
    // Pushed back to the edge, the row and then the column go; the perspective stays.
    drag(rows, 1, QPoint(rows->width() / 2, rows->height() + 50));
    EXPECT_EQ(splitter->GetRowCount(), 1);
    EXPECT_EQ(splitter->GetPane(1, 0), nullptr);
    drag(columns, 1, QPoint(columns->width() + 50, columns->height() / 2));
    EXPECT_EQ(splitter->GetColumnCount(), 1);
    EXPECT_EQ(splitter->GetPerspectiveView(), perspective);
    // The split command still toggles 1 x 1 and 2 x 2.
    ASSERT_TRUE(frame->OnCommand(CPerspectiveFrame::kSplit));
    EXPECT_EQ(splitter->GetRowCount(), 2);
    EXPECT_EQ(splitter->GetColumnCount(), 2);
}

TEST_F(ViewerTest, ForeignFilesAreRefusedWithAMessage)
{
    Start({});
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"text.kiv", "This is only a text file.\r\nNothing else.\r\n"},
        {"random.kiv", std::string("\x13\x37\xfe\x01\x00\x42\x99\x10\x7f\x80\x81\xff\x00\x00\x01", 15)},
    };
    for (const auto& f : files) {
        const std::string file = folder + "/" + f.name;
        std::ofstream(file, std::ios::binary) << f.bytes;
        hooks.texts.clear();
        EXPECT_FALSE(app->OpenDocumentFile(Wide(file))) << f.name;
        EXPECT_EQ(g_pDocument, nullptr) << f.name;
        EXPECT_EQ(app->FindPerspectiveFrame(), nullptr) << f.name;
        ASSERT_EQ(hooks.texts.size(), 1u) << f.name;
        EXPECT_FALSE(hooks.texts[0].empty());
    }
}

// A file that does not open, or a newer file on disk that does not read,
// leaves the open project with its shown building, its frame and split
// panes, its tree and its title; only a file that opened takes its place.
TEST_F(ViewerTest, FailedOpenKeepsTheOpenProjectAndItsViews)
{
    CPerspectiveFrame* frame = StartShown();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->OnCommand(CPerspectiveFrame::kSplit));
    UiDrain();
    CPerspectiveSplitter* splitter = frame->GetSplitter();
    QWidget* const panes[] = {splitter->GetPane(0, 0), splitter->GetPane(0, 1), splitter->GetPane(1, 0),
                              splitter->GetPane(1, 1)};
    SProjectData* const project = g_pDocument->GetProject();
    ASSERT_NE(project, nullptr);
    const QString title = Frame()->windowTitle();
    auto expectKept = [&](const std::string& what) {
        EXPECT_EQ(g_pDocument, app->GetDocument()) << what;
        EXPECT_EQ(app->GetDocument()->GetProject(), project) << what;
        EXPECT_EQ(app->GetDocument()->GetPathName(), Wide(path)) << what;
        EXPECT_TRUE(app->GetDocument()->IsBuildingShown(kBuilding)) << what;
        EXPECT_EQ(Frame()->windowTitle(), title) << what;
        ASSERT_NE(BuildingItem(), nullptr) << what;
        EXPECT_EQ(Image(BuildingItem()), 2) << what;
        ASSERT_EQ(app->FindPerspectiveFrame(), frame) << what;
        EXPECT_EQ(frame->GetDocument(), app->GetDocument()) << what;
        ASSERT_EQ(splitter->GetRowCount(), 2) << what;
        ASSERT_EQ(splitter->GetColumnCount(), 2) << what;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(splitter->GetPane(i / 2, i % 2), panes[i]) << what << i;
    };

    std::string sample;
    {
        std::ifstream in(path, std::ios::binary);
        sample.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string damaged = sample.substr(0, sample.size() / 2), text = "not a project", cabinet = "not a cabinet";
    const struct {
        const char* name;
        const std::string* bytes;  // null: no such file
        const char16_t* told;      // null: the reader's own message
    } cases[] = {
        {"damaged.kiv", &damaged, nullptr},
        {"notes.txt", &text, u"認識できないファイルの形式です。"},
        {"archive.kivc", &cabinet, u"ファイルのオープンに失敗しました。"},
        {"absent.kiv", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const std::string file = folder + "/" + c.name;
        if (c.bytes)
            std::ofstream(file, std::ios::binary) << *c.bytes;
        hooks.texts.clear();
        hooks.answers = {IDYES};
        EXPECT_FALSE(app->OpenDocumentFile(Wide(file))) << c.name;
        UiDrain();
        ASSERT_EQ(hooks.texts.size(), 2u) << c.name;
        EXPECT_EQ(hooks.texts[0], u"編集中のプロジェクト「駅前ビル」を閉じますか？");
        if (c.told)
            EXPECT_EQ(hooks.texts[1], c.told);
        else
            EXPECT_FALSE(hooks.texts[1].empty());
        expectKept(c.name);
        ASSERT_EQ(app->GetRecentFiles().GetSize(), 1) << c.name;
    }
    EXPECT_TRUE(Frame()->grab().save(QStringLiteral(KIV_BINARY_DIR "/kivview_failed_open_keeps_project.png")));

    // The project's file is damaged on disk after it was read: reading it
    // again is asked, fails with a message and keeps what was read before.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << sample.substr(0, sample.size() / 3);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    hooks.texts.clear();
    hooks.answers = {IDYES};
    EXPECT_FALSE(app->CheckReload());
    UiDrain();
    ASSERT_EQ(hooks.texts.size(), 2u);
    EXPECT_EQ(hooks.texts[0], std::u16string(CKivViewerApp::kAskReload));
    expectKept("reload");

    // A project that opens takes the place of the open one.
    const std::string other = folder + "/other.kiv";
    auto next = Project(true, false);
    next->Name = u"新館";
    kivfile::SaveFile(Wide(other), *next);
    hooks.texts.clear();
    hooks.answers = {IDYES};
    ASSERT_TRUE(app->OpenDocumentFile(Wide(other)));
    UiDrain();
    EXPECT_EQ(hooks.texts.size(), 1u);
    ASSERT_EQ(g_pDocument, app->GetDocument());
    EXPECT_NE(g_pDocument->GetProject(), project);
    EXPECT_EQ(g_pDocument->GetPathName(), Wide(other));
    EXPECT_FALSE(g_pDocument->IsBuildingShown(kBuilding));
    EXPECT_EQ(Frame()->windowTitle(), QString::fromUtf16(u"新館 - Kiv-Viewer"));
    EXPECT_EQ(app->FindPerspectiveFrame(), nullptr);
    EXPECT_EQ(app->GetRecentFiles()[0], Wide(other));
}

TEST_F(ViewerTest, ImageExportsTellWhatCannotBeWrittenAndLeaveNoFile)
{
    Start({QString::fromStdString(path)});
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_NE(frame, nullptr);
    CPerspectiveView* view = frame->GetPerspectiveView();
    view->resize(400, 300);
    g_nBufferSize = 0;
    auto exportTo = [view](const CStringW& p) { return view->ExportImage(p); };
    {
        ReadOnlyFolder locked(folder + "/locked");
        ASSERT_TRUE(locked.IsReadOnly());
        for (const char* name : {"view.png", "view.jpg", "view.bmp", "view.gif", "view.tif"}) {
            hooks.texts.clear();
            EXPECT_FALSE(SaveExportedImage(Wide(locked.File(name)), exportTo)) << name;
            ASSERT_EQ(hooks.texts.size(), 1u) << name;
            EXPECT_NE(hooks.texts[0].find(u"アクセスが拒否されました"), std::u16string::npos) << name;
            EXPECT_EQ(locked.CountFiles(), 0) << name;
        }
    }
    // An unknown extension is refused with a message and writes nothing.
    hooks.texts.clear();
    EXPECT_FALSE(SaveExportedImage(Wide(folder + "/view.xyz"), exportTo));
    ASSERT_EQ(hooks.texts.size(), 1u);
    EXPECT_EQ(hooks.texts[0], std::u16string(kUnknownImageFormat));
    EXPECT_FALSE(std::filesystem::exists(folder + "/view.xyz"));
    // GIF and TIFF arrive and read back with the pixels of the PNG (a GIF
    // of a picture of more than 256 colours with its rare ones near).
    hooks.texts.clear();
    for (const char* name : {"view.png", "view.gif", "view.tif"})
        ASSERT_TRUE(SaveExportedImage(Wide(folder + "/" + name), exportTo)) << name;
    EXPECT_TRUE(hooks.texts.empty());
    const QImage png = QImage(QString::fromStdString(folder + "/view.png")).convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            colours.insert(png.pixel(x, y));
    for (const char* name : {"view.gif", "view.tif"}) {
        const QImage back = QImage(QString::fromStdString(folder + "/" + name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), png.size()) << name;
        if (std::string(name) == "view.tif" || colours.size() <= 256) {
            EXPECT_EQ(back, png) << name;
            continue;
        }
        int far = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                const QRgb a = back.pixel(x, y), b = png.pixel(x, y);
                far += std::abs(qRed(a) - qRed(b)) > 48 || std::abs(qGreen(a) - qGreen(b)) > 48 ||
                       std::abs(qBlue(a) - qBlue(b)) > 48;
            }
        EXPECT_LT(far, png.width() * png.height() / 1000) << name << " " << colours.size();
    }
    g_nBufferSize = 1;
}

TEST_F(ViewerTest, OptionLabelsMoveTheFocusByTheirOwnLetters)
{
    Start({});
    COptionDlg dialog(app.get());
    QLabel* view = nullptr;
    QLabel* colour = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->buddy() == dialog.m_pViewType)
            view = label;
        if (label->buddy() == dialog.m_pColorType)
            colour = label;
    }
    ASSERT_NE(view, nullptr);
    ASSERT_NE(colour, nullptr);
    const auto letter = [](const QLabel* label) {
        const int at = label->text().indexOf(QLatin1Char('&'));
        return at < 0 ? QChar() : label->text().at(at + 1).toUpper();
    };
    EXPECT_NE(letter(view), QChar());
    EXPECT_NE(letter(view), letter(colour));
    // Drawn without the ampersand.
    dialog.show();
    UiDrain();
    const QImage shot = dialog.grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(folder + "/options.png")));
    dialog.reject();
}

TEST_F(ViewerTest, HelpOpensTheGuideInThePdfViewerOrTellsThatNoneIsInstalled)
{
    // The guide as the build places it beside the program.
    const std::string guide = folder + "/bin/kivtools.pdf";
    std::filesystem::create_directories(folder + "/bin");
    std::filesystem::copy_file(KIV_BINARY_DIR "/kivview/kivtools.pdf", guide,
                               std::filesystem::copy_options::overwrite_existing);
    Start({});
    EXPECT_EQ(Frame()->GetHelpFilePath(), Wide(guide));
    {
        FakeDesktop desktop(folder + "/desktop", true, "evince.desktop");
        hooks.texts.clear();
        ASSERT_TRUE(Frame()->RouteCommand(CMainFrame::kHelp));
        EXPECT_EQ(desktop.Opened(), guide);
        EXPECT_TRUE(hooks.texts.empty());
    }
    {
        FakeDesktop desktop(folder + "/nodesktop", false, nullptr);
        hooks.texts.clear();
        ASSERT_TRUE(Frame()->RouteCommand(CMainFrame::kHelp));
        ASSERT_EQ(hooks.texts.size(), 1u);
        EXPECT_NE(hooks.texts[0].find(u"表示するプログラムが見つかりません"), std::u16string::npos);
        EXPECT_NE(hooks.texts[0].find(Wide(guide).GetString()), std::u16string::npos);
    }
}

TEST_F(ViewerTest, MissingHelpFileIsToldAndTheMainWindowIsPhotographed)
{
    CPerspectiveFrame* frame = StartShown();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Frame()->GetHelpFilePath().IsEmpty());
    hooks.texts.clear();
    ASSERT_TRUE(Frame()->RouteCommand(CMainFrame::kHelp));
    ASSERT_EQ(hooks.texts.size(), 1u);
    EXPECT_NE(hooks.texts[0].find(u"kivtools.pdf"), std::u16string::npos);
    EXPECT_NE(hooks.texts[0].find(u"ファイルが見つかりません"), std::u16string::npos);

    // The main window as the user sees it, split, into the build folder.
    Frame()->resize(1200, 850);
    ASSERT_TRUE(frame->OnCommand(CPerspectiveFrame::kSplit));
    UiDrain();
    EXPECT_TRUE(Frame()->grab().save(QStringLiteral(KIV_BINARY_DIR "/kivview_main_window_split.png")));
    // The shown buildings told once more: every pane fits them in.
    g_pDocument->UpdateAllViews(CProjectDoc::kHintShown);
    UiDrain();
    EXPECT_TRUE(Frame()->grab().save(QStringLiteral(KIV_BINARY_DIR "/kivview_main_window.png")));
}
