// The statement program as a user meets it: the page view scrolls both ways
// (scroll bars, wheel, keys) and zooms, keeping the zoom; a contents page
// chosen in the tree is shown; exports into a folder that cannot be written
// say why and leave nothing; the menus' accelerators answer; a missing help
// file is told; Qt's dialogs speak Japanese; the property sheet shows its
// labels and headings whole; a second statement window opens inside the main window;
// the span box lists only spans. The main window's screenshot goes into the
// build folder.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QTreeWidget>

#include "kivlist/statement/listview.h"
#include "kivlist/ui/listframe.h"
#include "kivlist/ui/pagewidget.h"
#include "kivlist/ui/properties.h"
#include "kivlist/ui/statementframes.h"
#include "kivlist/ui/tests/ui_fixture.h"
#include "kivlist/ui/treeview.h"
#include "morv/registry.h"
#include "morv/tests/readonlyfolder.h"
#include "morv/ui/qttranslations.h"

using namespace kivlisttest;

namespace {

using PageViewTest = StatementWindowFixture;

// How many pixels of the viewport differ from the same place of the page
// drawn apart (at 100 %).
int DifferingPixels(CStatementPageWidget* page)
{
    const QImage shown = page->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = page->RenderCurrentPage();
    const int x0 = page->horizontalScrollBar()->value(), y0 = page->verticalScrollBar()->value();
    int differ = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb expected = x0 + x < whole.width() && y0 + y < whole.height() ? whole.pixel(x0 + x, y0 + y)
                                                                                     : qRgb(255, 255, 255);
            differ += qGray(shown.pixel(x, y)) / 64 != qGray(expected) / 64;
        }
    return differ;
}

// The right-most column of dark pixels of an image.
int RightMostInk(const QImage& image)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

// The next modal dialog of the class is closed as soon as it shows; the
// flag tells whether one showed. The watch ends with the object given back.
template <class Dialog>
[[nodiscard]] std::unique_ptr<UiShownWatch> CloseNextDialog(bool& shown)
{
    return AnswerNextDialog<Dialog>(shown, [](Dialog* dialog) { dialog->reject(); });
}

}  // namespace

// Qt's own entry of typed keys into the shortcut map (what its test
// library uses).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace {

// A key typed while the window is active, as the keyboard types it: the
// shortcuts see it first, else the widget with the focus gets it.
void ShortcutClick(QWidget* window, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    if (qt_sendShortcutOverrideEvent(target, 0, key, modifiers))
        return;
    KeyClick(target, key, modifiers);
}

}  // namespace

TEST_F(PageViewTest, DetailPageScrollsToItsRightEdgeByBarsWheelAndKeys)
{
    Launch({QString::fromStdString(path)});
    CEstimationListFrame* frame = OpenShown(StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->SelectPage(FindNode<SStatementPage>(frame)));
    CStatementPageWidget* page = frame->GetPageWidget();
    UiDrain();
    QScrollBar* h = page->horizontalScrollBar();
    QScrollBar* v = page->verticalScrollBar();
    ASSERT_GT(h->maximum(), 0) << "the page is wider than the window";
    EXPECT_LT(DifferingPixels(page), 50);

    // Scrolled to the right edge, the window shows the page's right-most column.
    h->setValue(h->maximum());
    UiDrain();
    const QImage whole = page->RenderCurrentPage();
    const int rightInk = RightMostInk(whole);
    ASSERT_GT(rightInk, page->viewport()->width());
    const QImage shown = page->viewport()->grab().toImage();
    EXPECT_EQ(RightMostInk(shown) + h->value(), rightInk);
    EXPECT_LT(DifferingPixels(page), 50);

    // The wheel scrolls down, Shift+wheel sideways.
    h->setValue(0);
    const QPointF at(100, 100);
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent e(at, page->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(page->viewport(), &e);
    };
    if (v->maximum() > 0) {
        wheel(-120, Qt::NoModifier);
        EXPECT_GT(v->value(), 0);
        v->setValue(0);
    }
    wheel(-120, Qt::ShiftModifier);
    EXPECT_GT(h->value(), 0);
    EXPECT_EQ(v->value(), 0);
    wheel(120, Qt::ShiftModifier);
    EXPECT_EQ(h->value(), 0);

    // The keys: arrows, End and Home.
    KeyClick(page, Qt::Key_Right);
    EXPECT_GT(h->value(), 0);
    KeyClick(page, Qt::Key_Home);
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(v->value(), 0);
    if (v->maximum() > 0) {
        KeyClick(page, Qt::Key_End);
        EXPECT_EQ(v->value(), v->maximum());
        KeyClick(page, Qt::Key_PageUp);
        EXPECT_LT(v->value(), v->maximum());
    }
}

TEST_F(PageViewTest, ZoomFollowsCtrlWheelAndTheViewMenuAndIsKept)
{
    Launch({QString::fromStdString(path)});
    CEstimationListFrame* frame = OpenShown(StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->SelectPage(FindNode<SStatementPage>(frame)));
    CStatementPageWidget* page = frame->GetPageWidget();
    ASSERT_EQ(page->GetZoom(), 100);
    const int wideAt100 = page->horizontalScrollBar()->maximum() + page->viewport()->width();

    const QPointF at(50, 50);
    QWheelEvent in(at, page->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(page->viewport(), &in);
    EXPECT_EQ(page->GetZoom(), 110);
    EXPECT_GT(page->horizontalScrollBar()->maximum() + page->viewport()->width(), wideAt100);

    CMainFrame* main = app->GetMainFrame();
    ASSERT_TRUE(main->RouteCommand(CEstimationListFrame::kZoomFitWidthCommand));
    EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0) << page->GetZoom();
    EXPECT_LT(page->GetZoom(), 100);
    // Zoomed out, the page still matches its drawing, scaled.
    UiDrain();
    const QImage shown = page->viewport()->grab().toImage();
    EXPECT_NEAR(RightMostInk(shown), RightMostInk(page->RenderCurrentPage()) * page->GetZoom() / 100.0, 3.0);

    ASSERT_TRUE(main->RouteCommand(CEstimationListFrame::kZoomActualCommand));
    EXPECT_EQ(page->GetZoom(), 100);
    ASSERT_TRUE(main->RouteCommand(CEstimationListFrame::kZoomOutCommand));
    EXPECT_EQ(page->GetZoom(), 90);
    ASSERT_TRUE(main->RouteCommand(CEstimationListFrame::kZoomFitPageCommand));
    const int fitted = page->GetZoom();
    EXPECT_GE(fitted, CStatementPageWidget::kMinZoom);

    // The zoom is kept in the settings and a new program starts with it.
    app->ExitInstance();
    app.reset();
    SRegKey key;
    ASSERT_TRUE(key.Open(u"Kiv-List", u"Morv", HKEY_CURRENT_USER));
    EXPECT_EQ(key.GetInt(u"Option", u"PageZoom", 0), static_cast<UINT>(fitted));
    CStatementPageWidget::SetSavedZoom(100);
    Launch({QString::fromStdString(path)});
    frame = OpenShown(StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPageWidget()->GetZoom(), fitted);
    CStatementPageWidget::SetSavedZoom(100);
}

TEST_F(PageViewTest, ContentsPageChosenInTheTreeIsShown)
{
    Launch({QString::fromStdString(path)});
    CEstimationListFrame* frame = OpenShown(StatementKind::EarthWork);
    ASSERT_NE(frame, nullptr);
    SPageMap* contents = FindNode<SIndexPage>(frame);
    ASSERT_NE(contents, nullptr);
    CStatementPageWidget* page = frame->GetPageWidget();
    SPageMap* before = frame->GetStatementView()->GetCurrentPage();
    ASSERT_NE(before, nullptr);
    const QImage previous = page->viewport()->grab().toImage();

    // Chosen in the tree as the user does.
    frame->GetTreeView()->setCurrentItem(frame->GetTreeView()->ItemOf(contents));
    UiDrain();
    EXPECT_EQ(page->GetShownPage(), contents);
    // The statement's current page (printing, export) is not the contents page.
    EXPECT_EQ(frame->GetStatementView()->GetCurrentPage(), before);
    bool enabled = true;
    ASSERT_TRUE(frame->OnUpdateCommand(CEstimationListFrame::kExportCsvCommand, enabled));
    EXPECT_FALSE(enabled);
    const QImage shown = page->viewport()->grab().toImage();
    EXPECT_NE(shown, previous);
    EXPECT_LT(DifferingPixels(page), 50);
    // The contents page as its drawing makes it: its title and the page list.
    CRecordingDC dc(2000, 2000);
    frame->GetStatementView()->DrawPage(&dc, contents, 0);
    frame->GetStatementView()->SetDrawDC(nullptr);
    bool title = false;
    for (const auto& call : dc.Calls())
        title = title || (call.name == "DrawText" && call.text == u"目次");
    EXPECT_TRUE(title);

    // Another page takes its place again.
    frame->GetTreeView()->setCurrentItem(frame->GetTreeView()->ItemOf(before));
    UiDrain();
    EXPECT_EQ(page->GetShownPage(), before);
}

TEST_F(PageViewTest, ExportsIntoAReadOnlyFolderAreToldAndLeaveNoFile)
{
    Launch({QString::fromStdString(path)});
    CEstimationListFrame* frame = OpenShown(StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->SelectPage(FindNode<STitlePage>(frame)));
    {
        ReadOnlyFolder locked(folder + "/locked");
        ASSERT_TRUE(locked.IsReadOnly());
        const struct {
            const char* name;
            std::function<bool(const CStringW&)> save;
        } exports[] = {
            {"statement.pdf", [&](const CStringW& p) { return frame->SavePdf(p); }},
            {"summary.csv", [&](const CStringW& p) { return frame->SaveCsv(p); }},
        };
        for (const auto& e : exports) {
            hooks.texts.clear();
            EXPECT_FALSE(e.save(Wide(locked.File(e.name)))) << e.name;
            ASSERT_EQ(hooks.texts.size(), 1u) << e.name;
            const std::u16string text = hooks.texts[0];
            EXPECT_NE(text.find(u"アクセスが拒否されました"), std::u16string::npos) << e.name;
            EXPECT_NE(text.find(Wide(locked.File(e.name)).GetString()), std::u16string::npos) << e.name;
            EXPECT_EQ(locked.CountFiles(), 0) << e.name;
        }
    }
    // Into a folder that can be written both arrive whole, with no message.
    hooks.texts.clear();
    ASSERT_TRUE(frame->SavePdf(Wide(folder + "/statement.pdf")));
    ASSERT_TRUE(frame->SaveCsv(Wide(folder + "/summary.csv")));
    EXPECT_TRUE(hooks.texts.empty());
    EXPECT_NE(PdfText(folder + "/statement.pdf").find("型枠"), std::string::npos);
    EXPECT_GT(std::filesystem::file_size(folder + "/summary.csv"), 0u);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind(".kivexport", 0), std::string::npos) << entry.path();
}

TEST_F(PageViewTest, AcceleratorsOfTheMenusAnswer)
{
    Launch({QString::fromStdString(path)});
    ASSERT_TRUE(Activate()) << "the main window cannot be made active";
    CMainFrame* main = app->GetMainFrame();
    bool opened = false;
    const auto watch = CloseNextDialog<QFileDialog>(opened);
    ShortcutClick(main, Qt::Key_O, Qt::ControlModifier);
    UiDrain();
    EXPECT_TRUE(opened);

    // Ctrl+P prints the marked pages of the open statement.
    CEstimationListFrame* frame = OpenShown(StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Activate());
    bool printing = false;
    const auto printWatch = CloseNextDialog<QPrintDialog>(printing);
    ShortcutClick(main, Qt::Key_P, Qt::ControlModifier);
    UiDrain();
    EXPECT_TRUE(printing);
    // Ctrl+minus zooms out.
    ASSERT_TRUE(Activate());
    ShortcutClick(main, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(frame->GetPageWidget()->GetZoom(), 90);
    ShortcutClick(main, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(frame->GetPageWidget()->GetZoom(), 100);
}

TEST_F(PageViewTest, MissingHelpFileIsTold)
{
    Launch({QString::fromStdString(path)});
    ASSERT_TRUE(app->GetMainFrame()->GetHelpFilePath().IsEmpty());
    hooks.texts.clear();
    ASSERT_TRUE(app->GetMainFrame()->RouteCommand(CMainFrame::kHelp));
    ASSERT_EQ(hooks.texts.size(), 1u);
    EXPECT_NE(hooks.texts[0].find(u"ファイルが見つかりません"), std::u16string::npos);
    EXPECT_NE(hooks.texts[0].find(u"kivtools.pdf"), std::u16string::npos);
}

TEST_F(PageViewTest, QtDialogsSpeakJapanese)
{
    ASSERT_TRUE(InstallQtTranslations());
    QDialogButtonBox box(QDialogButtonBox::Open | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    EXPECT_NE(box.button(QDialogButtonBox::Open)->text(), QStringLiteral("&Open"));
    // The program's own file dialog (Qt's widgets, not the desktop's).
    QFileDialog dialog(nullptr, QString(), QString());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
}

TEST_F(PageViewTest, PropertySheetShowsItsLabelsAndHeadingsUnclipped)
{
    Launch({QString::fromStdString(path)});
    CEstimationListFrame* frame = OpenShown(StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    std::unique_ptr<CPropertySheet> sheet(CreatePropertySheet(frame));
    auto* mold = dynamic_cast<CMoldProperty*>(sheet.get());
    ASSERT_NE(mold, nullptr);
    mold->show();
    UiDrain();
    // Buttons show their whole labels, lists their whole headings.
    mold->SetActivePage(1);
    UiDrain();
    for (QAbstractButton* button : mold->findChildren<QAbstractButton*>()) {
        if (button->isVisible())
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
    for (QTreeWidget* list : mold->findChildren<QTreeWidget*>()) {
        QHeaderView* header = list->header();
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i))
            {
                QStyleOptionHeader option;
                option.initFrom(header);
                option.text = list->headerItem()->text(i);
                const int needed = list->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
                EXPECT_GE(header->sectionSize(i), needed) << option.text.toStdString();
            }
    }
    if (QWidget* shot = mold)
        shot->grab().save(QStringLiteral(KIV_BINARY_DIR "/kivlist_property_sheet.png"));
}

TEST_F(PageViewTest, SecondStatementWindowOpensInsideTheMainWindowAndSpansHaveNames)
{
    Launch({QString::fromStdString(path)});
    CMainFrame* main = app->GetMainFrame();
    main->resize(1200, 800);
    main->show();
    auto* first = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    auto* second = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Concrete);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    UiDrain();
    const QRect area = main->MdiArea()->viewport()->rect();
    for (QMdiSubWindow* window : {static_cast<QMdiSubWindow*>(first), static_cast<QMdiSubWindow*>(second)}) {
        const QRect shown = window->geometry().intersected(area);
        EXPECT_GE(shown.width() * shown.height() * 10, window->width() * window->height() * 9)
            << window->geometry().x() << "," << window->geometry().y() << " " << window->width() << "x"
            << window->height();
    }
    // The span box: all spans, then the named spans only.
    main->UpdateSpanChooser();
    CPaneBayComboButton* spans = main->GetSpanChooser();
    ASSERT_NE(spans, nullptr);
    ASSERT_EQ(spans->count(), 3);
    for (int i = 0; i < spans->count(); ++i)
        EXPECT_FALSE(spans->itemText(i).isEmpty()) << i;

    // The main window as the user sees it, into the build folder.
    second->SelectPage(FindNode<STitlePage>(second));
    second->showMaximized();
    UiDrain();
    EXPECT_TRUE(main->grab().save(QStringLiteral(KIV_BINARY_DIR "/kivlist_main_window.png")));
}
