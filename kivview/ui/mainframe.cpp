#include "kivview/ui/mainframe.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>

#include <algorithm>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/projectdata.h"
#include "kivview/document/projectdoc.h"
#include "kivview/ui/app.h"
#include "kivview/ui/dialogs.h"
#include "kivview/ui/panes.h"
#include "kivview/ui/perspectiveframe.h"
#include "kivview/ui/perspectiveview.h"
#include "material/lists/list.h"
#include "platform/core/qstring_conv.h"

namespace {

struct Tool {
    UINT id;
    const char16_t* program;
};
constexpr Tool kTools[] = {{CMainFrame::kStartKiv, u"kiv"},
                           {CMainFrame::kStartKivList, u"kivlist"},
                           {CMainFrame::kStartKivMate, u"kivmate"}};

}  // namespace

CMainFrame::CMainFrame(CKivViewerApp* app) : m_pApp(app) {}

int CMainFrame::OnCreate()
{
    if (CPaneBayMDIFrameWnd::OnCreate() == -1)
        return -1;
    m_pFileMenu = menuBar()->addMenu(QString::fromUtf16(u"ファイル(&F)"));
    AddCommand(m_pFileMenu, kFileOpen, QString::fromUtf16(u"プロジェクトを開く(&O)...\tCtrl+O"));
    AddCommand(m_pFileMenu, kDatabaseOpen, QString::fromUtf16(u"開く(&O)"));
    AddCommand(m_pFileMenu, kFileClose, QString::fromUtf16(u"プロジェクトを閉じる(&C)"));
    m_pFileMenu->addSeparator();
    AddCommand(m_pFileMenu, kAppExit, QString::fromUtf16(u"アプリケーションの終了(&X)"));
    QMenu* view = menuBar()->addMenu(QString::fromUtf16(u"表示(&V)"));
    AddCommand(view, kStandardToolBar, QString::fromUtf16(u"標準ツールバー"));
    AddCommand(view, kFilterToolBar, QString::fromUtf16(u"フィルタツールバー"));
    AddCommand(view, kProjectPane, QString::fromUtf16(u"プロジェクト"));
    AddCommand(view, kFilterPane, QString::fromUtf16(u"フィルタ"));
    m_pToolsMenu = menuBar()->addMenu(QString::fromUtf16(u"ツール(&T)"));
    AddCommand(m_pToolsMenu, kStartKiv, QString::fromUtf16(u"Kiv(&S)"));
    AddCommand(m_pToolsMenu, kStartKivList, QString::fromUtf16(u"Kiv-List(&L)"));
    AddCommand(m_pToolsMenu, kStartKivMate, QString::fromUtf16(u"Kiv-Material(&M)"));
    AddCommand(m_pToolsMenu, kOptions, QString::fromUtf16(u"オプション設定(&O)"));
    QMenu* window = menuBar()->addMenu(QString::fromUtf16(u"ウィンドウ(&W)"));
    AddCommand(window, kSplit, QString::fromUtf16(u"分割(&P)"));
    QMenu* help = menuBar()->addMenu(QString::fromUtf16(u"ヘルプ(&H)"));
    AddCommand(help, kHelp, QString::fromUtf16(u"目次(&C)"));
    AddCommand(help, kAbout, QString::fromUtf16(u"バージョン情報(&A)..."));
    // The database is not offered here.
    RemoveCommand(m_pFileMenu, kDatabaseOpen);
    for (QMenu* menu : {m_pFileMenu, view, m_pToolsMenu, window, help})
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { OnInitMenu(menu); });

    m_pToolBar = new CPaneBayToolBar(QString::fromUtf16(u"標準ツールバー"), this);
    addToolBar(m_pToolBar);
    m_pToolBar->SetRoute([this](UINT id) { RouteCommand(id); });
    m_pToolBar->AddButton(kFileOpen, QString::fromUtf16(u"開く"));
    m_pToolBar->AddSeparator();
    m_pToolBar->AddButton(kSplit, QString::fromUtf16(u"分割"));

    m_pFilterToolBar = new CPaneBayToolBar(QString::fromUtf16(u"フィルタツールバー"), this);
    addToolBar(m_pFilterToolBar);
    m_pFilterToolBar->SetRoute([this](UINT id) { RouteCommand(id); });
    m_pFilterToolBar->AddButton(kSpanCombo, QString::fromUtf16(u"スパン"));
    auto* spans = new CPaneBayComboButton(kSpanCombo, CPaneBayComboButton::kDropDownList, 320, true);
    spans->setMaxVisibleItems(500 / std::max(1, spans->fontMetrics().height()));
    m_pFilterToolBar->ReplaceButton(kSpanCombo, spans);
    spans->setEnabled(false);  // the active view enables it
    m_pFilterToolBar->AddSeparator();
    m_pFilterToolBar->AddButton(kAllParts, QString::fromUtf16(u"全部位"));
    static const char16_t* const kSlots[] = {u"ベース", u"柱",   u"梁",     u"スラブ", u"耐圧版",
                                             u"壁",     u"階段", u"バルコニー", u"廊下", u"雑"};
    for (int i = 0; i < 10; ++i)
        m_pFilterToolBar->AddButton(kPartSlot0 + i, QString::fromUtf16(kSlots[i]));
    QAction* others = m_pFilterToolBar->AddButton(kOtherParts, QString::fromUtf16(u"その他"));
    auto* othersMenu = new QMenu(this);
    others->setMenu(othersMenu);
    connect(othersMenu, &QMenu::aboutToShow, this, [this, othersMenu] { FillOtherPartsMenu(othersMenu); });
    m_pToolBar->setObjectName(QStringLiteral("StandardToolBar"));
    m_pFilterToolBar->setObjectName(QStringLiteral("FilterToolBar"));

    m_pProjectPane = new CProjectPane(this);
    m_pFilterPane = new CFilterPane(this);
    if (!m_pProjectPane->Create(this, Qt::LeftDockWidgetArea) || !m_pFilterPane->Create(this, Qt::LeftDockWidgetArea))
        return -1;
    m_pProjectPane->SetShowHandler([this] { m_pApp->ShowPerspectiveFrame(); });
    m_pFilterPane->SetViewSource([this] { return GetActiveView(); });
    connect(MdiArea(), &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow*) { m_pFilterPane->Refresh(GetActiveView()); });
    setAcceptDrops(true);
    UpdateTitle();
    return 0;
}

void CMainFrame::OnInitMenu(QMenu* menu)
{
    CPaneBayMDIFrameWnd::OnInitMenu(menu);
    RemoveCommand(menu, kDatabaseOpen);
    for (const Tool& tool : kTools)
        if (FindCommand(menu, tool.id) && m_pApp->FindProgram(tool.program).IsEmpty())
            RemoveCommand(menu, tool.id);
}

bool CMainFrame::OnUpdateCommand(UINT id, bool& enabled)
{
    switch (id) {
    case kFileOpen:
    case kAppExit:
    case kAbout:
    case kHelp:
    case kOptions:
    case kProjectPane:
    case kFilterPane:
    case kStandardToolBar:
    case kFilterToolBar:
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
        for (const Tool& tool : kTools)
            if (tool.id == id)
                enabled = !m_pApp->FindProgram(tool.program).IsEmpty();
        return true;
    default:
        return false;
    }
}

bool CMainFrame::OnCommand(UINT id)
{
    switch (id) {
    case kFileOpen: {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          QString::fromUtf16(u"Kivファイル (*.kiv *.kivc)"));
        if (!path.isEmpty() && m_pApp->OpenDocumentFile(FromQString(path)))
            m_pApp->ShowPerspectiveFrame();
        return true;
    }
    case kFileClose:
        m_pApp->CloseDocument();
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
        CAboutDlg about(this);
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
    default:
        for (const Tool& tool : kTools)
            if (tool.id == id) {
                m_pApp->StartProgram(tool.program);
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
    if (!isVisible())
        return;
    m_pApp->m_nCmdShow = isMaximized() ? 3 : 1;
    if (!isMaximized() && !isMinimized()) {
        const QRect r = normalGeometry();
        m_pApp->m_rcMainWindow = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }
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
