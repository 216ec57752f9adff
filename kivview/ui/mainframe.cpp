#include "kivview/ui/mainframe.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QComboBox>
#include <QAbstractItemView>

#include <algorithm>
#include <functional>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/projectdata.h"
#include "kivview/document/projectdoc.h"
#include "morv/ui/filedialog.h"
#include "kivview/ui/app.h"
#include "kivview/ui/dialogs.h"
#include "kivview/ui/panes.h"
#include "kivview/ui/perspectiveframe.h"
#include "kivview/ui/perspectiveview.h"
#include "material/lists/list.h"
#include "morv/ui/siblingprogram.h"
#include "morv/ui/urltext.h"
#include "platform/core/qstring_conv.h"
#include "platform/os/uihook.h"
#include "platform/ui/keystate.h"

namespace {

constexpr SSiblingTool kTools[] = {{CMainFrame::kStartKiv, u"kiv"},
                           {CMainFrame::kStartKivList, u"kivlist"},
                           {CMainFrame::kStartKivMate, u"kivmate"}};

}  // namespace

CMainFrame::CMainFrame(CKivViewerApp* app) : m_pApp(app) {}

namespace {

// A caption per command: menu texts and the buttons' texts and tips.
struct Command {
    UINT id;
    const char16_t* text;
};

// The standard toolbar (0: separator).
constexpr Command kStandardButtons[] = {
    {CMainFrame::kFileOpen, u"開く"},
    {CMainFrame::kDatabaseOpen, u"データベース"},
    {0, nullptr},
    {CMainFrame::kFilePrint, u"印刷"},
    {CMainFrame::kFilePrintPreview, u"印刷プレビュー"},
    {0, nullptr},
    {ID_NAV_SELECT, u"選択"},
    {ID_NAV_ROTATE, u"回転"},
    {ID_NAV_MOVE, u"移動"},
    {ID_NAV_WALK_THROUGH, u"ウォークスルー"},
    {0, nullptr},
    {CMainFrame::kSplit, u"分割"},
    {ID_SECTION_VIEW, u"断面表示"},
    {0, nullptr},
    {ID_VIEW_WIREFRAME, u"ワイヤーフレーム"},
    {ID_VIEW_POLYGON, u"ポリゴン"},
    {ID_VIEW_WIRE_POLYGON, u"ワイヤーフレーム/ポリゴン"},
    {0, nullptr},
    {ID_COLOR_PARTS, u"部材別"},
    {ID_COLOR_FINISH, u"仕上別"},
    {ID_COLOR_FORMWORK, u"型枠有無別"},
    {ID_COLOR_SPAN, u"スパン別"},
    {0, nullptr},
    {ID_COLOR_NO_FORMWORK, u"型枠なし面を色分け"},
    {0, nullptr},
    {ID_VIEW_GRID_LINES, u"通り芯"},
    {ID_VIEW_GROUND_LINE, u"GLライン"},
    {ID_VIEW_PERSPECTIVE, u"パース表示"},
    {ID_VIEW_FOG, u"霧を出す"},
    {ID_VIEW_ALL_FACES, u"すべて表示"},
};

// The part slots 0 to 9 of the filter toolbar.
constexpr const char16_t* kSlots[] = {u"ベース", u"柱",   u"梁",         u"スラブ", u"耐圧版",
                                      u"壁",     u"階段", u"バルコニー", u"廊下",   u"雑"};

// The earthwork filters at the end of the filter toolbar.
constexpr Command kEarthworkButtons[] = {{ID_FILTER_SUB_BASE, u"地業"},
                                         {ID_FILTER_EXCAVATION, u"掘削"},
                                         {ID_FILTER_BACK_FILL, u"埋戻し"},
                                         {ID_FILTER_HEAP_FILL, u"盛土"}};

// The view menu's items that only a project brings (0: separator), with
// the texts of their buttons.
constexpr UINT kViewMenuItems[] = {0,
                                   ID_VIEW_WIREFRAME, ID_VIEW_POLYGON, ID_VIEW_WIRE_POLYGON,
                                   0,
                                   ID_COLOR_PARTS, ID_COLOR_FINISH, ID_COLOR_FORMWORK, ID_COLOR_SPAN,
                                   0,
                                   ID_VIEW_PERSPECTIVE, ID_VIEW_FOG};

const char16_t* ButtonText(UINT id)
{
    for (const Command& button : kStandardButtons)
        if (button.id == id)
            return button.text;
    return u"";
}

// The property of a tool button whose command is neither checked nor
// unchecked (a part filter with translucent parts).
constexpr const char* kIndeterminate = "indeterminate";

QString Q(const char16_t* text) { return QString::fromUtf16(text); }

// The status bar's lock-key panes in their order.
const struct {
    const char* name;
    const char16_t* text;
    unsigned key;
} kLockIndicators[CMainFrame::kIndicators] = {
    {"IndicatorKana", u"カナ", platform::ui::kKanaLock},
    {"IndicatorCaps", u"CAP", platform::ui::kCapsLock},
    {"IndicatorNum", u"NUM", platform::ui::kNumLock},
    {"IndicatorScroll", u"SCRL", platform::ui::kScrollLock},
};

// The span box: filled when it drops down.
class CSpanCombo : public CPaneBayComboButton {
public:
    CSpanCombo(CMainFrame* frame)
        : CPaneBayComboButton(CMainFrame::kSpanCombo, CPaneBayComboButton::kDropDownList, 320, true), m_pFrame(frame)
    {
    }
    void showPopup() override
    {
        m_pFrame->FillSpanCombo();
        // The list is laid out with the entries just filled in before the
        // pop-up takes its size and place from the items' rectangles.
        view()->doItemsLayout();
        CPaneBayComboButton::showPopup();
    }

private:
    CMainFrame* m_pFrame;
};

// Watches the program's input: after a key, a button, the wheel, a change
// of focus or of the active window, what the commands can do may have
// changed.
class InputWatcher : public QObject {
public:
    InputWatcher(QObject* parent, std::function<void()> changed) : QObject(parent), m_changed(std::move(changed)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            m_changed();
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> m_changed;
};

// A page of the maker's that did not open: without a browser (or
// xdg-utils) to show it, or an address that is no web page, the user is
// told why, with the address.
void TellPageNotShown(const CStringW& address)
{
    CStringW text(CUrlText::IsWebAddress(ToQString(address))
                      ? u"Web ページを表示するプログラムが見つかりません。\n"
                        u"Web ブラウザ (firefox-esr など) と xdg-utils をインストールしてください。\n\n"
                      : u"Web ページのアドレスではないため表示できません。\n\n");
    text += address;
    platform::ui::MessageBox(text, platform::os::ApplicationName(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

int CMainFrame::OnCreate()
{
    if (CPaneBayMDIFrameWnd::OnCreate() == -1)
        return -1;
    m_pFileMenu = menuBar()->addMenu(Q(u"ファイル(&F)"));
    AddCommand(m_pFileMenu, kFileOpen, Q(u"プロジェクトを開く(&O)...\tCtrl+O"));
    AddCommand(m_pFileMenu, kDatabaseOpen, Q(u"開く(&O)"));
    AddCommand(m_pFileMenu, kFileClose, Q(u"プロジェクトを閉じる(&C)"));
    m_pFileMenu->addSeparator();
    m_pExportMenu = m_pFileMenu->addMenu(Q(u"エクスポート"));
    AddCommand(m_pExportMenu, kExportImage, Q(u"イメージ(&I)"));
    AddCommand(m_pFileMenu, kFilePrint, Q(u"印刷(&P)...\tCtrl+P"));
    AddCommand(m_pFileMenu, kFilePrintPreview, Q(u"印刷プレビュー(&V)"));
    AddCommand(m_pFileMenu, kFilePrintSetup, Q(u"プリンタの設定(&R)..."));
    m_pFileMenu->addSeparator();
    m_pRecentAnchor = m_pFileMenu->addSeparator();
    AddCommand(m_pFileMenu, kAppExit, Q(u"アプリケーションの終了(&X)"));
    m_pViewMenu = menuBar()->addMenu(Q(u"表示(&V)"));
    QMenu* bars = m_pViewMenu->addMenu(Q(u"ツールバー"));
    AddCommand(bars, kStandardToolBar, Q(u"標準ツールバー"));
    AddCommand(bars, kFilterToolBar, Q(u"フィルタツールバー"));
    QMenu* panes = m_pViewMenu->addMenu(Q(u"ペイン"));
    AddCommand(panes, kProjectPane, Q(u"プロジェクト"));
    AddCommand(panes, kFilterPane, Q(u"フィルタ"));
    AddCommand(m_pViewMenu, kStatusBar, Q(u"ステータスバー"));
    for (UINT id : kViewMenuItems)
        if (id)
            AddCommand(m_pViewMenu, id, Q(ButtonText(id)))->setProperty("project", true);
        else
            m_pViewMenu->addSeparator()->setProperty("project", true);
    m_pToolsMenu = menuBar()->addMenu(Q(u"ツール(&T)"));
    AddCommand(m_pToolsMenu, kStartKiv, Q(u"Kiv(&S)"));
    AddCommand(m_pToolsMenu, kStartKivList, Q(u"Kiv-List(&L)"));
    AddCommand(m_pToolsMenu, kStartKivMate, Q(u"Kiv-Material(&M)"));
    AddCommand(m_pToolsMenu, kOptions, Q(u"オプション設定(&O)"));
    QMenu* window = menuBar()->addMenu(Q(u"ウィンドウ(&W)"));
    AddCommand(window, kSplit, Q(u"分割(&P)"));
    m_pHelpMenu = menuBar()->addMenu(Q(u"ヘルプ(&H)"));
    AddCommand(m_pHelpMenu, kHelp, Q(u"目次(&C)"));
    AddCommand(m_pHelpMenu, kAbout, Q(u"バージョン情報(&A)..."));
    AddCommand(m_pHelpMenu, kHomePage, Q(u"もるぶのホームページ(&S)"));
    AddCommand(m_pHelpMenu, kUpdateInfo, Q(u"最新情報(&N)"));
    // The database is not offered here.
    RemoveCommand(m_pFileMenu, kDatabaseOpen);
    for (QMenu* menu : {m_pFileMenu, m_pViewMenu, m_pToolsMenu, window, m_pHelpMenu})
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { OnInitMenu(menu); });
    // The accelerators.
    for (auto [key, id] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_O), UINT(kFileOpen)},
                           std::pair{QKeySequence(Qt::CTRL | Qt::Key_P), UINT(kFilePrint)},
                           std::pair{QKeySequence(Qt::Key_Home), UINT(ID_ZOOM_ALL)},
                           std::pair{QKeySequence(Qt::Key_F6), UINT(CPerspectiveFrame::kNextPane)},
                           std::pair{QKeySequence(Qt::SHIFT | Qt::Key_F6), UINT(CPerspectiveFrame::kPreviousPane)}}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this, id = id] { RouteCommand(id); });
    }

    m_pToolBar = new CPaneBayToolBar(Q(u"標準ツールバー"), this);
    addToolBar(m_pToolBar);
    m_pToolBar->SetRoute([this](UINT id) {
        RouteCommand(id);
        UpdateCommandUI();
    });
    for (const Command& button : kStandardButtons)
        if (button.id)
            m_pToolBar->AddButton(button.id, Q(button.text));
        else
            m_pToolBar->AddSeparator();

    m_pFilterToolBar = new CPaneBayToolBar(Q(u"フィルタツールバー"), this);
    // Buttons with texts make the two bars too wide for one row.
    addToolBarBreak();
    addToolBar(m_pFilterToolBar);
    m_pFilterToolBar->SetRoute([this](UINT id) {
        RouteCommand(id);
        UpdateCommandUI();
    });
    m_pFilterToolBar->AddButton(kSpanCombo, Q(u"スパン"));
    auto* spans = new CSpanCombo(this);
    spans->setMaxVisibleItems(500 / std::max(1, spans->fontMetrics().height()));
    m_pFilterToolBar->ReplaceButton(kSpanCombo, spans);
    spans->setEnabled(false);  // the active view enables it
    connect(spans, &QComboBox::activated, this, [this](int item) { OnSpanSelected(item); });
    m_pFilterToolBar->AddSeparator();
    m_pFilterToolBar->AddButton(kAllParts, Q(u"全部位"));
    for (int i = 0; i < 10; ++i)
        m_pFilterToolBar->AddButton(kPartSlot0 + i, Q(kSlots[i]));
    QAction* others = m_pFilterToolBar->AddButton(kOtherParts, Q(u"その他"));
    auto* othersMenu = new QMenu(this);
    others->setMenu(othersMenu);
    // The arrow opens the list, the button beside it changes the parts.
    if (auto* button = qobject_cast<QToolButton*>(m_pFilterToolBar->widgetForAction(others)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    connect(othersMenu, &QMenu::aboutToShow, this, [this, othersMenu] { FillOtherPartsMenu(othersMenu); });
    m_pFilterToolBar->AddSeparator();
    for (const Command& button : kEarthworkButtons)
        m_pFilterToolBar->AddButton(button.id, Q(button.text));
    m_pToolBar->setObjectName(QStringLiteral("StandardToolBar"));
    m_pFilterToolBar->setObjectName(QStringLiteral("FilterToolBar"));
    for (CPaneBayToolBar* bar : {m_pToolBar, m_pFilterToolBar})
        bar->setStyleSheet(QStringLiteral("QToolButton[indeterminate=\"true\"] { background: palette(midlight); "
                                          "border: 1px dotted palette(dark); }"));
    statusBar()->showMessage(Q(u"レディ"));
    for (int i = 0; i < kIndicators; ++i) {
        // Each pane keeps the width of its text, shown or not.
        auto* label = new QLabel(statusBar());
        label->setObjectName(QString::fromLatin1(kLockIndicators[i].name));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(Q(kLockIndicators[i].text)) + 8);
        statusBar()->addPermanentWidget(label);
        m_pIndicators[i] = label;
    }

    m_pProjectPane = new CProjectPane(this);
    m_pFilterPane = new CFilterPane(this);
    if (!m_pProjectPane->Create(this, Qt::LeftDockWidgetArea) || !m_pFilterPane->Create(this, Qt::LeftDockWidgetArea))
        return -1;
    m_pProjectPane->SetShowHandler([this] { m_pApp->ShowPerspectiveFrame(); });
    m_pFilterPane->SetViewSource([this] { return GetActiveView(); });
    connect(MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        m_pFilterPane->Refresh(GetActiveView());
        UpdateCommandUI();
    });
    // The buttons follow the commands' states shortly after the user did
    // something; nothing runs while nothing happens.
    m_pIdleTimer = new QTimer(this);
    m_pIdleTimer->setSingleShot(true);
    m_pIdleTimer->setInterval(kIdleUpdate);
    connect(m_pIdleTimer, &QTimer::timeout, this, [this] { UpdateCommandUI(); });
    m_pInputWatcher = new InputWatcher(this, [this] { ScheduleCommandUI(); });
    qApp->installEventFilter(m_pInputWatcher);
    setAcceptDrops(true);
    UpdateTitle();
    UpdateRecentFileMenu();
    UpdateCommandUI();
    return 0;
}

// The application's input watcher goes first: the widgets' own teardown
// still delivers focus and window events, which must not reach this frame
// once it is no longer one.
CMainFrame::~CMainFrame()
{
    delete m_pInputWatcher;
}

void CMainFrame::OnInitMenu(QMenu* menu)
{
    CPaneBayMDIFrameWnd::OnInitMenu(menu);
    RemoveCommand(menu, kDatabaseOpen);
    for (const SSiblingTool& tool : kTools)
        if (FindCommand(menu, tool.id) && m_pApp->FindProgram(tool.program).IsEmpty())
            RemoveCommand(menu, tool.id);
    if (menu == m_pFileMenu) {
        // Export and printing come with a project.
        for (QAction* action : {m_pExportMenu->menuAction(), FindCommand(menu, kFilePrint),
                                FindCommand(menu, kFilePrintPreview)})
            if (action)
                action->setVisible(g_pDocument != nullptr);
        UpdateRecentFileMenu();
    }
    // Check marks of the commands that carry one.
    for (QAction* action : menu->actions()) {
        if (action->property("project").isValid())
            action->setVisible(g_pDocument != nullptr);
        if (action->menu()) {
            OnInitMenu(action->menu());
            continue;
        }
        const UINT id = action->data().isValid() ? action->data().toUInt() : 0;
        SCommandState state;
        if (id && IsCheckCommand(id) && GetCommandState(id, state)) {
            action->setCheckable(true);
            action->setChecked(state.check != 0);
        }
    }
}

void CMainFrame::UpdateRecentFileMenu()
{
    m_pApp->GetRecentFiles().UpdateMenu(m_pFileMenu, m_pRecentAnchor, [this](int index) {
        if (m_pApp->OpenRecentFile(index))
            m_pApp->ShowPerspectiveFrame();
    });
}

bool CMainFrame::IsCheckCommand(UINT id)
{
    switch (id) {
    case ID_VIEW_WIREFRAME:
    case ID_VIEW_WIRE_POLYGON:
    case ID_VIEW_POLYGON:
    case ID_COLOR_PARTS:
    case ID_COLOR_FINISH:
    case ID_COLOR_FORMWORK:
    case ID_COLOR_SPAN:
    case ID_COLOR_NO_FORMWORK:
    case ID_VIEW_ALL_FACES:
    case ID_VIEW_GRID_LINES:
    case ID_VIEW_GROUND_LINE:
    case ID_VIEW_PERSPECTIVE:
    case ID_VIEW_FOG:
    case ID_FILTER_SUB_BASE:
    case ID_FILTER_EXCAVATION:
    case ID_FILTER_BACK_FILL:
    case ID_FILTER_HEAP_FILL:
    case ID_PARTS_ALL:
    case ID_PARTS_OTHERS:
    case ID_NAV_ROTATE:
    case ID_NAV_MOVE:
    case ID_NAV_WALK_THROUGH:
    case ID_SECTION_VIEW:
    case kProjectPane:
    case kFilterPane:
    case kStandardToolBar:
    case kFilterToolBar:
    case kStatusBar:
        return true;
    default:
        return id >= ID_PARTS_FIRST && id <= ID_PARTS_FIRST + 9;
    }
}

CStringW CMainFrame::GetHelpFolder() const
{
    return m_pApp && !m_pApp->m_strProgramFolder.IsEmpty() ? m_pApp->m_strProgramFolder
                                                           : CPaneBayMDIFrameWnd::GetHelpFolder();
}

bool CMainFrame::GetCommandState(UINT id, SCommandState& state) const
{
    state = SCommandState();
    if (auto* frame = dynamic_cast<CPerspectiveFrame*>(MDIGetActive()); frame && !frame->IsDestroyed())
        if (frame->GetCommandState(id, state))
            return true;
    bool enabled = true;
    if (!const_cast<CMainFrame*>(this)->OnUpdateCommand(id, enabled))
        return false;
    state.enabled = enabled;
    switch (id) {
    case kProjectPane:
        state.check = m_pProjectPane->isVisible();
        break;
    case kFilterPane:
        state.check = m_pFilterPane->isVisible();
        break;
    case kStandardToolBar:
        state.check = m_pToolBar->isVisible();
        break;
    case kFilterToolBar:
        state.check = m_pFilterToolBar->isVisible();
        break;
    case kStatusBar:
        state.check = statusBar()->isVisible();
        break;
    default:
        break;
    }
    return true;
}

void CMainFrame::UpdateLockIndicators()
{
    const unsigned states = m_lockKeyStates ? m_lockKeyStates() : platform::ui::LockKeyStates();
    for (int i = 0; i < kIndicators; ++i)
        if (m_pIndicators[i])
            m_pIndicators[i]->setText((states & kLockIndicators[i].key) ? Q(kLockIndicators[i].text) : QString());
}

void CMainFrame::ScheduleCommandUI()
{
    if (m_pIdleTimer && !m_pIdleTimer->isActive())
        m_pIdleTimer->start();
}

bool CMainFrame::IsCommandUIScheduled() const
{
    return m_pIdleTimer && m_pIdleTimer->isActive();
}

void CMainFrame::UpdateCommandUI()
{
    UpdateLockIndicators();
    for (CPaneBayToolBar* bar : {m_pToolBar, m_pFilterToolBar}) {
        if (!bar)
            continue;
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || !action->data().isValid())
                continue;
            const UINT id = action->data().toUInt();
            if (id == kSpanCombo)
                continue;
            SCommandState state;
            const bool handled = GetCommandState(id, state);
            action->setEnabled(handled && state.enabled);
            const bool check = IsCheckCommand(id);
            action->setCheckable(check);
            if (!check)
                continue;
            action->setChecked(handled && state.check == 1);
            // A part filter half-way: neither pressed nor up.
            if (QWidget* button = bar->widgetForAction(action)) {
                const bool indeterminate = handled && state.check == 2;
                if (button->property(kIndeterminate).toBool() != indeterminate) {
                    button->setProperty(kIndeterminate, indeterminate);
                    button->style()->unpolish(button);
                    button->style()->polish(button);
                }
            }
        }
    }
    // The span box.
    QComboBox* combo = GetSpanCombo();
    if (!combo)
        return;
    CPerspectiveView* view = GetActiveView();
    CProjectDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc || doc->m_aSpans.GetSize() < 2) {
        combo->setEnabled(false);
        if (combo->count())
            combo->clear();
        return;
    }
    combo->setEnabled(true);
    if (combo->hasFocus() || combo->view()->isVisible())
        return;
    const QString text = ToQString(SpanFilterText(*doc));
    if (text.isEmpty()) {
        combo->setCurrentIndex(-1);
        return;
    }
    int index = combo->findText(text);
    if (index < 0) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

QComboBox* CMainFrame::GetSpanCombo() const
{
    for (QObject* child : m_pFilterToolBar ? m_pFilterToolBar->findChildren<CPaneBayComboButton*>() : QList<CPaneBayComboButton*>())
        if (auto* combo = static_cast<CPaneBayComboButton*>(child); combo->GetCommandId() == kSpanCombo)
            return combo;
    return nullptr;
}

void CMainFrame::FillSpanCombo()
{
    QComboBox* combo = GetSpanCombo();
    CPerspectiveView* view = GetActiveView();
    CProjectDoc* doc = view ? view->GetDocument() : nullptr;
    if (!combo || !doc)
        return;
    QStringList items;
    for (int i = 0; i < doc->m_aSpans.GetSize(); ++i)
        items.append(ToQString(doc->m_aSpans[i].m_strName));
    items << Q(kAllSpans) << Q(kSeveralSpans);
    const QString shown = combo->currentText();
    for (int i = 0; i < items.size(); ++i)
        if (i >= combo->count())
            combo->addItem(items[i]);
        else if (combo->itemText(i) != items[i])
            combo->insertItem(i, items[i]);
    while (combo->count() > items.size())
        combo->removeItem(combo->count() - 1);
    combo->setCurrentIndex(shown.isEmpty() ? -1 : static_cast<int>(items.indexOf(shown)));
}

void CMainFrame::OnSpanSelected(int item)
{
    CPerspectiveView* view = GetActiveView();
    CProjectDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return;
    const int n = static_cast<int>(doc->m_aSpans.GetSize());
    bool changed = false;
    if (item >= 0 && item <= n) {
        changed = SelectSpanFilter(*doc, item);
    } else if (item == n + 1) {
        CSelectSpanDlg dialog(doc, this);
        if (dialog.exec() == QDialog::Accepted) {
            for (int i = 0; i < n && i < dialog.m_abSelected.GetSize(); ++i)
                changed |= doc->m_aSpans[i].m_bVisible != dialog.m_abSelected[i];
            dialog.Apply();
        }
    }
    if (changed)
        doc->UpdateAllViews(CProjectDoc::kHintAttributes);
    UpdateCommandUI();
}

bool CMainFrame::OnUpdateCommand(UINT id, bool& enabled)
{
    switch (id) {
    case kFileOpen:
    case kFilePrintSetup:
    case kAppExit:
    case kAbout:
    case kHelp:
    case kOptions:
    case kProjectPane:
    case kFilterPane:
    case kStandardToolBar:
    case kFilterToolBar:
    case kStatusBar:
    case kHomePage:
    case kUpdateInfo:
        enabled = true;
        return true;
    case kDatabaseOpen:
        enabled = false;
        return true;
    case kFileClose:
        enabled = g_pDocument != nullptr;
        return true;
    case kStartKiv:
    case kStartKivList:
    case kStartKivMate:
        enabled = !m_pApp->FindProgram(SiblingToolProgram(kTools, id)).IsEmpty();
        return true;
    default:
        return false;
    }
}

bool CMainFrame::OnCommand(UINT id)
{
    switch (id) {
    case kFileOpen: {
        QFileDialog dialog(this, QString(), QString(), QString::fromUtf16(u"Kivファイル (*.kiv *.kivc)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        FitFileDialogColumns(&dialog);
        const QString path = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                                 ? dialog.selectedFiles().first()
                                 : QString();
        if (!path.isEmpty() && m_pApp->OpenDocumentFile(FromQString(path)))
            m_pApp->ShowPerspectiveFrame();
        return true;
    }
    case kFileClose:
        m_pApp->CloseDocument();
        return true;
    case kFilePrintSetup:
        RunPrintSetup(this);
        return true;
    case kAppExit:
        close();
        return true;
    case kOptions:
        m_pApp->OnOptions();
        return true;
    case kHelp:
        OnHelp();
        return true;
    case kAbout: {
        CAboutDlg about(this, m_pApp->m_strHomePage);
        about.exec();
        return true;
    }
    case kProjectPane:
        m_pProjectPane->setVisible(!m_pProjectPane->isVisible());
        return true;
    case kFilterPane:
        m_pFilterPane->setVisible(!m_pFilterPane->isVisible());
        return true;
    case kStandardToolBar:
        m_pToolBar->setVisible(!m_pToolBar->isVisible());
        return true;
    case kFilterToolBar:
        m_pFilterToolBar->setVisible(!m_pFilterToolBar->isVisible());
        return true;
    case kStatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        return true;
    case kHomePage:
        if (!m_pApp->OnHomePage())
            TellPageNotShown(m_pApp->m_strHomePage);
        return true;
    case kUpdateInfo:
        if (!m_pApp->OnUpdatePage())
            TellPageNotShown(m_pApp->m_strUpdatePage);
        return true;
    default:
        if (const char16_t* program = SiblingToolProgram(kTools, id)) {
            m_pApp->StartProgram(program);
            return true;
        }
        return false;
    }
}

void CMainFrame::OnDocumentChanged(bool opened)
{
    UpdateTitle();
    m_pProjectPane->UpdateTree(true);
    if (opened)
        m_pProjectPane->ShowPane(true);
    m_pFilterPane->Refresh(GetActiveView());
    ScheduleCommandUI();
}

void CMainFrame::UpdateTitle()
{
    const QString app = QString::fromUtf16(CKivViewerApp::kTitle);
    const QString title = g_pDocument && g_pDocument->HasProject()
                              ? ToQString(g_pDocument->GetTitle()) + QStringLiteral(" - ") + app
                              : app;
    if (windowTitle() != title)
        setWindowTitle(title);
}

CPerspectiveView* CMainFrame::GetActiveView() const
{
    auto* frame = dynamic_cast<CPerspectiveFrame*>(MDIGetActive());
    return frame && !frame->IsDestroyed() ? frame->GetPerspectiveView() : nullptr;
}

void CMainFrame::OnListsBuilt(CPerspectiveView& view)
{
    if (&view == GetActiveView() || !GetActiveView())
        m_pFilterPane->Refresh(&view);
    ScheduleCommandUI();
}

QStringList CMainFrame::OtherPartsTexts(const CProjectDoc& document)
{
    QStringList texts;
    SProjectData* project = document.GetProject();
    for (int slot = 10; slot < 128; ++slot) {
        QString text;
        for (int b = document.GetBufferCount() - 1; b >= 0; --b) {
            if (!document.IsShownAt(b) || !project)
                continue;
            SBuildingData* building = (*project)[b];
            if (!building || !building->GetInputData())
                continue;
            const SPartsList& parts = building->GetInputData()->GetList().m_Parts;
            if (slot >= parts.GetSize() || parts[slot].IsEmpty())
                continue;
            const QString name = ToQString(parts[slot]);
            if (text.contains(name))
                continue;
            text += text.isEmpty() ? name : QStringLiteral(", ") + name;
        }
        texts.append(text);
    }
    return texts;
}

void CMainFrame::FillOtherPartsMenu(QMenu* menu) const
{
    menu->clear();
    auto* frame = dynamic_cast<CPerspectiveFrame*>(MDIGetActive());
    if (!frame || !frame->GetDocument())
        return;
    const QStringList texts = OtherPartsTexts(*frame->GetDocument());
    for (int i = 0; i < texts.size(); ++i) {
        if (texts[i].isEmpty())
            continue;
        const UINT id = kOtherPart10 + i;
        QAction* action = menu->addAction(texts[i]);
        auto* self = const_cast<CMainFrame*>(this);
        connect(action, &QAction::triggered, self, [self, id] { self->RouteCommand(id); });
    }
}

void CMainFrame::NotePlacement()
{
    m_pApp->m_placement.Note(this);
}

void CMainFrame::moveEvent(QMoveEvent* e)
{
    CPaneBayMDIFrameWnd::moveEvent(e);
    NotePlacement();
}

void CMainFrame::resizeEvent(QResizeEvent* e)
{
    CPaneBayMDIFrameWnd::resizeEvent(e);
    NotePlacement();
}

void CMainFrame::showEvent(QShowEvent* e)
{
    CPaneBayMDIFrameWnd::showEvent(e);
    NotePlacement();
}

void CMainFrame::changeEvent(QEvent* e)
{
    CPaneBayMDIFrameWnd::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        NotePlacement();
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !m_bChecking) {
        m_bChecking = true;
        m_pApp->CheckReload();
        m_bChecking = false;
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e)
{
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) {
            if (m_pApp->OpenDocumentFile(FromQString(url.toLocalFile())))
                m_pApp->ShowPerspectiveFrame();
            e->acceptProposedAction();
            return;
        }
}
