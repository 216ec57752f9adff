// The program on a sample project: the project pane lists the building's
// statements; each statement opens in its frame with its title and tabs;
// check marks change the summaries but not the tree; the marked pages print
// to a PDF whose text is the statement's; CSV and clipboard export; the
// reload prompt when the file on disk is newer; the saved window states.
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include <QApplication>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QProcess>
#include <QTabWidget>
#include <QTreeWidget>

#include "kivlist/statement/textexport.h"
#include "morv/cabinet.h"
#include "panebay/state/windowstate.h"
#include "kivlist/statements/concreteview.h"
#include "kivlist/statements/moldview.h"
#include "kivlist/ui/pagewidget.h"
#include "kivlist/ui/planview.h"
#include "kivlist/ui/treeview.h"
#include "kivlist/ui/tests/ui_fixture.h"

using namespace kivlisttest;

namespace {

std::u16string Q(const QString& s) { return s.toStdU16String(); }

std::vector<std::u16string> Tabs(const QTabWidget* tabs)
{
    std::vector<std::u16string> out;
    for (int i = 0; i < tabs->count(); ++i)
        out.push_back(Q(tabs->tabText(i)));
    return out;
}

class ProgramTest : public ProgramFixture {};

}  // namespace

TEST_F(ProgramTest, PaneListsStatementsAndEachOpensInItsFrame)
{
    Start();
    CMainFrame* frame = app->GetMainFrame();
    EXPECT_EQ(Q(frame->windowTitle()), u"sample.kiv - Kiv-List");
    QTreeWidget* tree = frame->GetProjectPane()->GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(Q(root->text(0)), u"工事");
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(Q(root->child(0)->text(0)), u"本館");
    ASSERT_EQ(root->child(0)->childCount(), 1);
    QTreeWidgetItem* kind = root->child(0)->child(0);
    EXPECT_EQ(Q(kind->text(0)), u"実施工数量");
    ASSERT_EQ(kind->childCount(), 4);
    EXPECT_EQ(Q(kind->child(0)->text(0)), u"型枠計算書");
    EXPECT_EQ(Q(kind->child(1)->text(0)), u"コンクリート計算書");
    EXPECT_EQ(Q(kind->child(2)->text(0)), u"土工・地業工事計算書");
    EXPECT_EQ(Q(kind->child(3)->text(0)), u"個数・メーター計算書");

    struct Case {
        StatementKind kind;
        const char16_t* title;
        std::vector<std::u16string> tabs;
        const char16_t* firstRoot;
    };
    const Case cases[] = {
        {StatementKind::Mold, u"本館 - 型枠計算書(実施工数量)", {u"計算書", u"平面図", u"詳細情報"}, u"全体"},
        {StatementKind::Concrete, u"本館 - コンクリート計算書(実施工数量)", {u"計算書", u"平面図", u"詳細情報"},
         u"全体"},
        {StatementKind::EarthWork, u"本館 - 土工・地業工事計算書(実施工数量)", {u"計算書", u"平面図", u"詳細情報"},
         u"全体"},
        // The count and length statement has no detail tab.
        {StatementKind::Entity, u"本館 - 個数・メーター計算書(実施工数量)", {u"計算書", u"平面図"}, u"全体"},
    };
    for (const Case& c : cases) {
        // Opened from the pane's entry.
        QTreeWidgetItem* entry =
            frame->GetProjectPane()->FindStatementItem(kBuildingID, CBuildingDoc::kActual, static_cast<int>(c.kind));
        ASSERT_NE(entry, nullptr);
        emit tree->itemActivated(entry, 0);
        UiDrain();
        auto* statement = dynamic_cast<CEstimationListFrame*>(frame->MDIGetActive());
        ASSERT_NE(statement, nullptr);
        EXPECT_EQ(Q(statement->windowTitle()), c.title);
        EXPECT_EQ(Tabs(statement->GetTabs()), c.tabs);
        ASSERT_GT(statement->GetTreeView()->topLevelItemCount(), 0);
        EXPECT_EQ(Q(statement->GetTreeView()->topLevelItem(0)->text(0)), c.firstRoot);
        EXPECT_NE(statement->GetStatementView()->GetCurrentPage(), nullptr);
        // The plan tab holds one plan per floor of the statement.
        auto* plans = static_cast<QTabWidget*>(statement->GetTabs()->widget(1));
        EXPECT_EQ(plans->count(), static_cast<int>(statement->GetStatementView()->m_aFloors.GetSize()));
        // Opening it again activates the same frame.
        EXPECT_EQ(app->OpenStatement(kBuildingID, CBuildingDoc::kActual, c.kind), statement);
    }
    EXPECT_EQ(frame->GetChildFrames().size(), 4);

    // The formwork tree: three trees, summary pages named by the frame.
    auto* mold = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    QTreeWidget* pages = mold->GetTreeView();
    ASSERT_EQ(pages->topLevelItemCount(), 3);
    EXPECT_EQ(Q(pages->topLevelItem(1)->text(0)), u"スパン/フロア");
    EXPECT_EQ(Q(pages->topLevelItem(2)->text(0)), u"フロア/スパン");
    QTreeWidgetItem* whole = pages->topLevelItem(0);
    EXPECT_EQ(Q(whole->child(0)->text(0)), u"種別集計");
    EXPECT_EQ(Q(whole->child(1)->text(0)), u"部位別集計");
    EXPECT_EQ(Q(whole->child(2)->text(0)), u"目次");
    EXPECT_EQ(Q(whole->child(3)->text(0)), u"2階");
    EXPECT_EQ(Q(whole->child(3)->child(0)->text(0)), u"梁");

    // The assessment export is never offered.
    frame->OnInitMenu(frame->GetFileMenu());
    EXPECT_EQ(CPaneBayMDIFrameWnd::FindCommand(frame->GetFileMenu(), CMainFrame::kAssessmentCsv), nullptr);
    EXPECT_TRUE(hooks.texts.empty());
}

namespace {

// The node of a tree item's path of child indices.
SPageMap* Node(CEstimationListFrame* frame, std::initializer_list<int> path)
{
    QTreeWidgetItem* item = nullptr;
    for (int i : path)
        item = item ? item->child(i) : frame->GetTreeView()->topLevelItem(i);
    return CEstimationListTreeView::NodeOf(item);
}

std::string Utf8(const CStringW& s) { return s.ToUtf8(); }

}  // namespace

TEST_F(ProgramTest, CheckMarksChangeTheSummariesNotTheTree)
{
    Start();
    auto* frame = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    auto* view = static_cast<CMoldView*>(frame->GetStatementView());
    CEstimationListTreeView* tree = frame->GetTreeView();
    SPageMaps* root = view->GetPageMaps(0);
    ASSERT_TRUE(frame->SelectPage(Node(frame, {0, 0})));
    SPageMap* current = view->GetCurrentPage();
    const int items = [&] {
        int n = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            ++n;
        return n;
    }();
    const double whole = view->GetTotal(kAnyPageID, kAnyPageID, kAnyPart, 1, root);
    // Each cell is rounded to two decimals before it is added.
    EXPECT_NEAR(whole, 0.12 + 0.12 + 1.0 + 2.0, 1e-9);
    CStringW before;
    ASSERT_TRUE(view->GetExportText(before, u",", u"\n"));

    // The user unchecks floor 2階 (the first floor group of the whole tree).
    QTreeWidgetItem* floor2 = tree->topLevelItem(0)->child(3);
    ASSERT_EQ(Q(floor2->text(0)), u"2階");
    floor2->setCheckState(0, Qt::Unchecked);
    UiDrain();
    EXPECT_FALSE(Node(frame, {0, 3, 0})->IsChecked());
    EXPECT_EQ(floor2->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_NEAR(view->GetTotal(kAnyPageID, kAnyPageID, kAnyPart, 1, root), 0.24, 1e-9);
    // Other trees keep their marks; the tree itself, its items and the current page stay.
    EXPECT_NEAR(view->GetTotal(kAnyPageID, kAnyPageID, kAnyPart, 1, view->GetPageMaps(1)), whole, 1e-9);
    EXPECT_EQ(tree->topLevelItem(0)->child(3), floor2);
    EXPECT_EQ(view->GetCurrentPage(), current);
    int after = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++after;
    EXPECT_EQ(after, items);
    CStringW changed;
    ASSERT_TRUE(view->GetExportText(changed, u",", u"\n"));
    EXPECT_NE(Utf8(changed), Utf8(before));
    // The whole tree still counts as checked while a floor is.
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Checked);

    // Checking one page of the floor checks its group again.
    floor2->child(0)->setCheckState(0, Qt::Checked);
    UiDrain();
    EXPECT_EQ(floor2->checkState(0), Qt::Checked);
    EXPECT_NEAR(view->GetTotal(kAnyPageID, kAnyPageID, kAnyPart, 1, root), whole, 1e-9);
    CStringW restored;
    ASSERT_TRUE(view->GetExportText(restored, u",", u"\n"));
    EXPECT_EQ(Utf8(restored), Utf8(before));
}

TEST_F(ProgramTest, MarkedPagesPrintToPdf)
{
    Start();
    auto* frame = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    auto* view = static_cast<CMoldView*>(frame->GetStatementView());
    const SPageList all = frame->GetMarkedPages();
    // Whole tree: two summaries, the contents and one page on each floor.
    EXPECT_EQ(all.GetSize(), 5);

    const std::string pdf = folder + "/all.pdf";
    const int sheets = frame->PrintMarkedPagesToPdf(Wide(pdf));
    EXPECT_GE(sheets, 5);
    const std::string text = PdfText(pdf);
    ASSERT_FALSE(text.empty()) << "pdftotext (poppler-utils) is needed";
    EXPECT_NE(text.find("本館"), std::string::npos);
    EXPECT_NE(text.find("型枠計算書"), std::string::npos);
    EXPECT_NE(text.find("普通型枠"), std::string::npos);
    EXPECT_NE(text.find("目次"), std::string::npos);
    const std::string total = Utf8(FormatQuantityText(view->GetTotal(kAnyPageID, kAnyPageID, kAnyPart, 1, view->GetPageMaps(0))));
    EXPECT_NE(text.find(total), std::string::npos) << total;
    // The screen layout is back after printing.
    EXPECT_EQ(view->GetRowsPerPage(), SCellGrid::kUnlimitedRows);

    // Unmarked pages are not printed: with only the summaries left, their
    // figures follow the marks as well.
    frame->GetTreeView()->SetChecked(Node(frame, {0, 2}), false);
    frame->GetTreeView()->SetChecked(Node(frame, {0, 3}), false);
    frame->GetTreeView()->SetChecked(Node(frame, {0, 4}), false);
    EXPECT_EQ(frame->GetMarkedPages().GetSize(), 2);
    const std::string two = folder + "/summaries.pdf";
    EXPECT_EQ(frame->PrintMarkedPagesToPdf(Wide(two)), 2);
    const std::string summary = PdfText(two);
    EXPECT_EQ(summary.find("目次"), std::string::npos);
    EXPECT_NE(summary.find("本館"), std::string::npos);
}

TEST_F(ProgramTest, StatementPageScreenshotShowsTheComputedQuantities)
{
    Start();
    auto* frame = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Concrete);
    ASSERT_NE(frame, nullptr);
    auto* view = static_cast<CConcreteView*>(frame->GetStatementView());
    ASSERT_TRUE(frame->SelectPage(Node(frame, {0, 0})));
    app->GetMainFrame()->resize(1400, 900);
    frame->showMaximized();
    UiDrain();

    const QImage shot = frame->GetPageWidget()->RenderCurrentPage();
    const QString file = QStringLiteral(KIV_BINARY_DIR "/kivlist_concrete_summary.png");
    ASSERT_TRUE(shot.save(file));
    ASSERT_TRUE(frame->grab().save(QStringLiteral(KIV_BINARY_DIR "/kivlist_concrete_frame.png")));
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 96;
    EXPECT_GT(dark, 500);

    // The page the screen shows, drawn once more through a recording
    // context: its cells hold the totals the view computes.
    CRecordingDC dc(shot.width(), shot.height());
    view->DrawPage(&dc, view->GetCurrentPage(), 0);
    view->SetDrawDC(nullptr);
    std::vector<std::u16string> texts;
    for (const auto& call : dc.Calls())
        if (call.name == "DrawText")
            texts.push_back(call.text);
    auto drawn = [&](double value) {
        const std::u16string t(FormatQuantityText(value).GetString());
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    SPageMaps* root = view->GetPageMaps(0);
    const double all = view->GetVolumeTotal(kAnyPageID, kAnyPageID, kAnyPart, kAnyPageID, root);
    // 0.125 m³ rounds to 0.13 in each span.
    EXPECT_NEAR(all, 0.13 + 0.13 + 1.0 + 2.0, 1e-9);
    EXPECT_TRUE(drawn(all));
    EXPECT_TRUE(drawn(view->GetVolumeTotal(kAnyPageID, ids.f1, kAnyPart, kAnyPageID, root)));
    EXPECT_TRUE(drawn(view->GetVolumeTotal(kAnyPageID, ids.f2, kAnyPart, kAnyPageID, root)));
}

TEST_F(ProgramTest, CsvAndClipboardTakeTheCurrentSummaryPage)
{
    Start();
    auto* frame = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    CapturedClipboard clipboard;
    SStatementClipboard* old = SStatementClipboard::SetCurrent(&clipboard);
    const std::string csv = folder + "/summary.csv";

    // A statement page has no table to export.
    ASSERT_TRUE(frame->SelectPage(Node(frame, {0, 3, 0})));
    bool enabled = true;
    ASSERT_TRUE(frame->OnUpdateCommand(CEstimationListFrame::kExportCsvCommand, enabled));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(frame->ExportCsv(Wide(csv)));
    EXPECT_FALSE(frame->ExportClipboard());

    ASSERT_TRUE(frame->SelectPage(Node(frame, {0, 1})));
    ASSERT_TRUE(frame->OnUpdateCommand(CEstimationListFrame::kExportClipboardCommand, enabled));
    EXPECT_TRUE(enabled);
    CStringW expected;
    ASSERT_TRUE(frame->GetStatementView()->GetExportText(expected, u",", u"\r\n"));
    ASSERT_TRUE(frame->ExportCsv(Wide(csv)));
    std::string bytes;
    ASSERT_TRUE(platform::os::ReadWholeFile(csv, bytes));
    // The file holds every line of the table, empty ones too, in code page
    // 932 with CR LF.
    const CStringA narrow = cp932::ToNarrow(expected.GetString(), expected.GetLength());
    EXPECT_EQ(bytes, std::string(narrow.GetString(), static_cast<size_t>(narrow.GetLength())));
    EXPECT_NE(Utf8(expected).find("柱"), std::string::npos);

    EXPECT_TRUE(app->GetMainFrame()->RouteCommand(CEstimationListFrame::kExportClipboardCommand));
    CStringW tabbed;
    ASSERT_TRUE(frame->GetStatementView()->GetExportText(tabbed, u"\t", u"\r\n"));
    EXPECT_EQ(Utf8(clipboard.text), Utf8(tabbed));
    SStatementClipboard::SetCurrent(old);
}

TEST_F(ProgramTest, DetailAndPlanShowThePickedElement)
{
    Start();
    auto* frame = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    // The statement page of 柱 on 1階 lists elements 100 and 101.
    ASSERT_TRUE(frame->SelectPage(Node(frame, {0, 4, 0})));
    CEstimationListView* view = frame->GetStatementView();
    const CRect row = view->GetCellRect(2, 65, 6, 1);
    CStatementPageWidget* page = frame->GetPageWidget();
    page->resize(1600, 900);
    SObject* solid = page->PickObject(QPoint(row.CenterPoint().x, row.CenterPoint().y));
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->m_elementID, 100u);
    EXPECT_EQ(view->m_dwSelectedObject, 100u);
    CObjectDetailView* detail = frame->GetDetailView();
    EXPECT_EQ(Utf8(detail->GetValue(u"部材ID")), "100");
    EXPECT_EQ(Utf8(detail->GetValue(u"階")), "1階");
    EXPECT_EQ(Utf8(detail->GetValue(u"スパン")), "A工区");
    EXPECT_EQ(Utf8(detail->GetValue(u"部位")), "柱");
    EXPECT_EQ(Utf8(detail->GetValue(u"体積(m3)")), Utf8(FormatQuantityText(0.6 * 0.6 * 3.0)));
    // Below the rows nothing is picked.
    EXPECT_EQ(page->PickObject(QPoint(5, 5)), nullptr);

    // The plan of 1階 draws its two columns; a click on one shows it.
    auto* plans = static_cast<QTabWidget*>(frame->GetTabs()->widget(1));
    ASSERT_EQ(plans->count(), 2);
    EXPECT_EQ(Q(plans->tabText(0)), u"1階");
    auto* plan = static_cast<CObjectView*>(plans->widget(0));
    plan->resize(630, 200);
    EXPECT_EQ(plan->GetSolids().size(), 2u);
    // The columns lie at the two ends of a 6.6 m wide floor fitted into the plan.
    SObject* right = plan->PickObject(QPoint(610, 100));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->m_elementID, 101u);
    EXPECT_EQ(plan->PickObject(QPoint(315, 100)), nullptr);
    const QImage image = plan->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 96;
    EXPECT_GT(dark, 20);
}

namespace {

// Moves the file's last-write time by seconds.
void Touch(const std::string& file, int seconds)
{
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec += seconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

bool MakeCabinet(const std::string& cabinet, const std::string& member)
{
    SCabinet cab;
    if (!cab.Open(Wide(cabinet).GetString(), SCabinet::ModeCompress) ||
        !cab.Compression(Wide(member).GetString(), nullptr))
        return false;
    cab.Close();
    return cab.GetLastError() == 0;
}

}  // namespace

TEST_F(ProgramTest, NewerFileOnDiskIsOfferedForReloading)
{
    Start();
    auto* frame = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Concrete);
    ASSERT_NE(frame, nullptr);
    auto* view = static_cast<CConcreteView*>(frame->GetStatementView());
    EXPECT_NEAR(view->GetVolumeTotal(kAnyPageID, kAnyPageID, kAnyPart, kAnyPageID, nullptr), 3.26, 1e-9);
    // Unchanged on disk: nobody is asked.
    EXPECT_FALSE(app->CheckReload());
    EXPECT_TRUE(hooks.texts.empty());

    // Another program adds 4 m³ on 2階 and saves.
    Ids again;
    auto project = MakeProject(again);
    AddConcrete(project->GetBuilding(kBuildingID)->GetActualEstimationData(), 104, again.f2, again.s1, 5, 4.0e9);
    kivfile::SaveFile(Wide(path), *project);
    Touch(path, 10);

    // The user says No: nothing is read, and the same change asks only once.
    hooks.answers = {IDNO};
    EXPECT_FALSE(app->CheckReload());
    ASSERT_EQ(hooks.texts.size(), 1u);
    EXPECT_EQ(hooks.texts[0], std::u16string(CProjectDoc::kAskReload));
    EXPECT_FALSE(app->CheckReload());
    EXPECT_EQ(hooks.texts.size(), 1u);
    EXPECT_NEAR(view->GetVolumeTotal(kAnyPageID, kAnyPageID, kAnyPart, kAnyPageID, nullptr), 3.26, 1e-9);

    // Changed again, Yes: the frame stays and shows the new building.
    Touch(path, 20);
    hooks.answers = {IDYES};
    EXPECT_TRUE(app->CheckReload());
    EXPECT_EQ(hooks.texts.size(), 2u);
    ASSERT_EQ(app->GetMainFrame()->GetChildFrames().size(), 1);
    EXPECT_EQ(app->GetMainFrame()->GetChildFrames()[0], frame);
    EXPECT_EQ(frame->GetDocument().GetBuilding(), app->GetDocument().GetProject()->GetBuilding(kBuildingID));
    EXPECT_NEAR(view->GetVolumeTotal(kAnyPageID, kAnyPageID, kAnyPart, kAnyPageID, nullptr), 7.26, 1e-9);
    EXPECT_GT(frame->GetTreeView()->topLevelItemCount(), 0);

    // The building is gone from the next version: its frames close.
    auto empty = std::make_unique<SProjectData>();
    empty->Name = u"工事";
    kivfile::SaveFile(Wide(path), *empty);
    Touch(path, 30);
    hooks.answers = {IDYES};
    EXPECT_TRUE(app->CheckReload());
    UiDrain();
    EXPECT_TRUE(app->GetMainFrame()->GetChildFrames().isEmpty());
    EXPECT_EQ(app->GetMainFrame()->GetProjectPane()->GetTree()->topLevelItem(0)->childCount(), 0);
}

TEST_F(ProgramTest, OpeningKivcBackupsAndOtherFiles)
{
    app = std::make_unique<CKivListApp>();
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_EQ(app->GetDocument().GetProject(), nullptr);
    EXPECT_EQ(app->GetMainFrame()->windowTitle(), QStringLiteral("Kiv-List"));

    // A cabinet holding the one document opens like the document (the
    // extension in any case).
    const std::string cabinet = folder + "/sample.KIVC";
    ASSERT_TRUE(MakeCabinet(cabinet, path));
    EXPECT_TRUE(app->OpenDocumentFile(Wide(cabinet)));
    ASSERT_NE(app->GetDocument().GetProject(), nullptr);
    EXPECT_EQ(std::u16string(app->GetDocument().GetProject()->Name.GetString()), u"工事");
    EXPECT_NE(app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold), nullptr);
    EXPECT_TRUE(hooks.texts.empty());
    // What fails to open leaves the open project and its statement.
    SProjectData* const opened = app->GetDocument().GetProject();

    struct Case {
        std::string name;
        std::u16string message;
    };
    // A cabinet whose member is no document, another extension, a damaged document.
    const std::string text = folder + "/notes.txt";
    {
        std::ofstream(text) << "not a project";
    }
    ASSERT_TRUE(MakeCabinet(folder + "/wrong.kivc", text));
    {
        std::ofstream(folder + "/broken.kiv") << "broken";
    }
    const Case cases[] = {
        {"/wrong.kivc", CProjectDoc::kOpenFailed},
        {"/missing.kivc", CProjectDoc::kOpenFailed},
        {"/notes.txt", CProjectDoc::kUnknownFormat},
    };
    for (const Case& c : cases) {
        hooks.texts.clear();
        EXPECT_FALSE(app->OpenDocumentFile(Wide(folder + c.name))) << c.name;
        ASSERT_EQ(hooks.texts.size(), 1u) << c.name;
        EXPECT_EQ(hooks.texts[0], c.message) << c.name;
        EXPECT_EQ(app->GetDocument().GetProject(), opened);
        EXPECT_EQ(app->GetMainFrame()->GetChildFrames().size(), 1);
    }
    // A damaged document is reported by the exception and opens nothing, and
    // so is one with bytes after its project (what a damaged length leaves
    // unread).
    {
        std::ifstream in(path, std::ios::binary);
        std::ofstream(folder + "/longer.kiv", std::ios::binary) << in.rdbuf() << '\0';
    }
    for (const char* name : {"/broken.kiv", "/longer.kiv"}) {
        hooks.texts.clear();
        EXPECT_FALSE(app->OpenDocumentFile(Wide(folder + name))) << name;
        EXPECT_EQ(hooks.texts.size(), 1u) << name;
        EXPECT_EQ(app->GetDocument().GetProject(), opened) << name;
    }

    // A backup asks first; No keeps the open project, Yes reads the backup.
    Ids backupIds;
    auto project = MakeProject(backupIds);
    const std::string backup = folder + "/backup.kiv";
    kivfile::SaveFile(Wide(backup), *project, kivfile::Kind::Backup);
    hooks.texts.clear();
    hooks.answers = {IDNO};
    EXPECT_FALSE(app->OpenDocumentFile(Wide(backup)));
    ASSERT_EQ(hooks.texts.size(), 1u);
    EXPECT_EQ(hooks.texts[0], std::u16string(CProjectDoc::kAskBackup));
    EXPECT_EQ(app->GetDocument().GetProject(), opened);
    hooks.answers = {IDYES};
    EXPECT_TRUE(app->OpenDocumentFile(Wide(backup)));
    ASSERT_NE(app->GetDocument().GetProject(), nullptr);
    EXPECT_EQ(app->GetDocument().GetProject()->GetBuildingSize(), 1);
}

TEST_F(ProgramTest, WindowStatesOfTheStatementsAreKeptInTheSettings)
{
    CMoldFrame::SavedState() = PaneBayWindowState();
    Start();
    auto* frame = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    frame->showNormal();
    frame->setGeometry(30, 40, 500, 400);
    UiDrain();
    frame->close();
    UiDrain();
    const PaneBayWindowState saved = CMoldFrame::SavedState();
    EXPECT_EQ(saved.rect.left, 30);
    EXPECT_EQ(saved.rect.bottom, 440);
    EXPECT_TRUE(saved.id == app->GetMainFrame()->GetFrameGuid());
    app->ExitInstance();

    DWORD type = 0;
    std::vector<BYTE> raw;
    ASSERT_TRUE(platform::os::SettingsStore::Instance().QueryValue(
        platform::os::SettingsStore::User, u"Software\\Morv\\Kiv-List\\PaneBayState", u"MoldView", type, raw));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    std::vector<BYTE> expected(36);
    panebay::StateToBytes(saved, expected.data());
    EXPECT_EQ(raw, expected);

    // The next start reads it, and the frame opens where it was.
    app.reset();
    CMoldFrame::SavedState() = PaneBayWindowState();
    Start();
    EXPECT_EQ(CMoldFrame::SavedState().rect.right, 530);
    auto* again = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    ASSERT_NE(again, nullptr);
    UiDrain();
    EXPECT_EQ(again->geometry(), QRect(30, 40, 500, 400));

    // Two formwork windows share the record: the one closed last decides.
    auto* second = new CMoldFrame;
    ASSERT_TRUE(second->Open(app->GetMainFrame(), new CMoldView, app->GetDocument().GetProject(),
                             app->GetDocument().GetProject()->GetBuilding(kBuildingID), CBuildingDoc::kActual));
    UiDrain();
    second->setGeometry(60, 70, 300, 200);
    again->setGeometry(10, 10, 700, 500);
    UiDrain();
    second->close();
    again->close();
    UiDrain();
    EXPECT_EQ(CMoldFrame::SavedState().rect.left, 10);
    EXPECT_EQ(CMoldFrame::SavedState().rect.right, 710);
}

TEST_F(ProgramTest, SpanChooserShowsOneSpanAndDroppedFilesOpen)
{
    app = std::make_unique<CKivListApp>();
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame* main = app->GetMainFrame();
    // A project file dropped on the window opens.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    EXPECT_TRUE(main->acceptDrops());
    EXPECT_TRUE(main->OpenDropped(&mime));
    ASSERT_NE(app->GetDocument().GetProject(), nullptr);
    EXPECT_EQ(Q(main->windowTitle()), u"sample.kiv - Kiv-List");

    auto* frame = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    main->MdiArea()->setActiveSubWindow(frame);
    main->UpdateSpanChooser();
    CPaneBayComboButton* spans = main->GetSpanChooser();
    ASSERT_NE(spans, nullptr);
    // "全スパン", then the building's estimated spans that have a name (the
    // unnamed entry of what belongs to no span is not one).
    ASSERT_EQ(frame->GetDocument().GetSpanCount(), 3);
    ASSERT_EQ(spans->count(), 3);
    EXPECT_EQ(Q(spans->itemText(0)), u"全スパン");
    const int a = spans->findText(QString::fromUtf16(u"A工区"));
    ASSERT_GT(a, 0);
    EXPECT_GT(spans->findText(QString::fromUtf16(u"B工区")), a);
    CEstimationListView* view = frame->GetStatementView();
    EXPECT_EQ(view->GetPageMapsCount(), 3);

    // One span: one tree whose root is the span, and the page of that span.
    main->OnSpanChosen(a);
    EXPECT_EQ(frame->GetSpanSelection(), ids.s1);
    ASSERT_EQ(view->m_aSpans.GetSize(), 1);
    EXPECT_EQ(view->m_aSpans[0], ids.s1);
    EXPECT_EQ(view->GetPageMapsCount(), 1);
    EXPECT_NE(dynamic_cast<SSpanPage*>(view->GetPageMaps(0)), nullptr);
    EXPECT_EQ(frame->GetTreeView()->topLevelItemCount(), 1);
    EXPECT_NE(view->GetCurrentPage(), nullptr);
    EXPECT_NEAR(static_cast<CMoldView*>(view)->GetTotal(kAnyPageID, kAnyPageID, kAnyPart, 1, nullptr), 1.12, 1e-9);

    main->OnSpanChosen(0);
    EXPECT_EQ(frame->GetSpanSelection(), kAnyPageID);
    EXPECT_EQ(view->GetPageMapsCount(), 3);
    EXPECT_EQ(frame->GetTreeView()->topLevelItemCount(), 3);
}
