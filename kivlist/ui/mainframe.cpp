#include "kivlist/ui/mainframe.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QMenuBar>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/projectdata.h"
#include "jobbook/estimation/estimationdata.h"
#include "kivlist/document/buildingdoc.h"
#include "kivlist/ui/app.h"
#include "kivlist/ui/listframe.h"
#include "kivlist/ui/statementframes.h"
#include "morv/ui/filedialog.h"
#include "morv/ui/siblingprogram.h"
#include "platform/core/qstring_conv.h"
#include "platform/os/uihook.h"

namespace {

// Whether the estimation shows the statement.
bool HasStatement(const SEstimationData* data, StatementKind kind)
{
    switch (kind) {
    case StatementKind::Mold:
        return data->IsMoldReportEnabled();
    case StatementKind::Concrete:
        return data->IsConcreteReportEnabled();
    case StatementKind::EarthWork:
        return data->IsEarthWorkReportEnabled();
    case StatementKind::Entity:
        return data->IsEntityReportEnabled();
    }
    return false;
}

constexpr SSiblingTool kTools[] = {{CMainFrame::kStartKiv, u"kiv"},
                           {CMainFrame::kStartKivView, u"kivview"},
                           {CMainFrame::kStartKivMate, u"kivmate"}};

}  // namespace

// ---- project pane ----

CProjectPane::CProjectPane(QWidget* parent) : CPaneBayDialog(kDialogId, QString::fromUtf16(u"プロジェクト"), parent) {}

BOOL CProjectPane::OnInitDialog()
{
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    m_pTree = new QTreeWidget(Body());
    m_pTree->setHeaderHidden(true);
    layout->addWidget(m_pTree);
    connect(m_pTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) { OnActivated(item); });
    return TRUE;
}

void CProjectPane::Rebuild(SProjectData* project)
{
    m_pTree->clear();
    if (!project)
        return;
    auto* root = new QTreeWidgetItem(m_pTree, {ToQString(project->Name)});
    for (int b = 0; b < project->GetBuildingSize(); ++b) {
        SBuildingData* building = (*project)[b];
        auto* bItem = new QTreeWidgetItem(root, {ToQString(building->Name)});
        bItem->setData(0, kBuildingRole, static_cast<uint>(building->BuildingID));
        for (int kind : {CBuildingDoc::kActual, CBuildingDoc::kStandard}) {
            const SEstimationData* data = kind == CBuildingDoc::kActual ? building->GetActualEstimationData()
                                                                        : building->GetStandardEstimationData();
            if (!data)
                continue;
            auto* kItem = new QTreeWidgetItem(bItem, {ToQString(CBuildingDoc::GetKindName(kind))});
            for (int s = 0; s < kStatementKinds; ++s) {
                if (!HasStatement(data, static_cast<StatementKind>(s)))
                    continue;
                auto* sItem =
                    new QTreeWidgetItem(kItem, {ToQString(GetStatementKindName(static_cast<StatementKind>(s)))});
                sItem->setData(0, kBuildingRole, static_cast<uint>(building->BuildingID));
                sItem->setData(0, kKindRole, kind);
                sItem->setData(0, kStatementRole, s);
            }
        }
    }
    m_pTree->expandAll();
}

QTreeWidgetItem* CProjectPane::FindStatementItem(DWORD buildingID, int kind, int statement) const
{
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) {
        const QTreeWidgetItem* item = *it;
        if (item->data(0, kStatementRole).isValid() && item->data(0, kBuildingRole).toUInt() == buildingID &&
            item->data(0, kKindRole).toInt() == kind && item->data(0, kStatementRole).toInt() == statement)
            return const_cast<QTreeWidgetItem*>(item);
    }
    return nullptr;
}

void CProjectPane::OnActivated(QTreeWidgetItem* item)
{
    if (!item || !item->data(0, kStatementRole).isValid() || !m_onOpen)
        return;
    m_onOpen(item->data(0, kBuildingRole).toUInt(), item->data(0, kKindRole).toInt(),
             item->data(0, kStatementRole).toInt());
}

// ---- main frame ----

CMainFrame::CMainFrame(CKivListApp* app) : m_pApp(app) {}

int CMainFrame::OnCreate()
{
    if (CPaneBayMDIFrameWnd::OnCreate() == -1)
        return -1;
    m_pFileMenu = menuBar()->addMenu(QString::fromUtf16(u"ファイル(&F)"));
    AddCommand(m_pFileMenu, kFileOpen, QString::fromUtf16(u"プロジェクトを開く(&O)...\tCtrl+O"));
    AddCommand(m_pFileMenu, kFileClose, QString::fromUtf16(u"プロジェクトを閉じる(&C)"));
    m_pFileMenu->addSeparator();
    AddCommand(m_pFileMenu, CEstimationListFrame::kPrintCommand, QString::fromUtf16(u"印刷(&P)...\tCtrl+P"));
    AddCommand(m_pFileMenu, CEstimationListFrame::kPrintPdfCommand, QString::fromUtf16(u"PDF出力(&D)..."));
    m_pFileMenu->addSeparator();
    AddCommand(m_pFileMenu, CEstimationListFrame::kExportCsvCommand, QString::fromUtf16(u"CSV出力(&V)..."));
    AddCommand(m_pFileMenu, kAssessmentCsv, QString::fromUtf16(u"査定書用CSV..."));
    AddCommand(m_pFileMenu, CEstimationListFrame::kExportClipboardCommand,
               QString::fromUtf16(u"クリップボードへコピー(&C)"));
    AddCommand(m_pFileMenu, CEstimationListFrame::kPropertyCommand, QString::fromUtf16(u"プロパティ(&R)..."));
    m_pFileMenu->addSeparator();
    // The recent files come here.
    m_pRecentAnchor = m_pFileMenu->addSeparator();
    AddCommand(m_pFileMenu, kAppExit, QString::fromUtf16(u"終了(&X)"));
    QMenu* view = menuBar()->addMenu(QString::fromUtf16(u"表示(&V)"));
    AddCommand(view, kShowProjectPane, QString::fromUtf16(u"プロジェクト(&P)"));
    view->addSeparator();
    AddCommand(view, CEstimationListFrame::kZoomInCommand, QString::fromUtf16(u"拡大(&I)\tCtrl++"));
    AddCommand(view, CEstimationListFrame::kZoomOutCommand, QString::fromUtf16(u"縮小(&O)\tCtrl+-"));
    AddCommand(view, CEstimationListFrame::kZoomActualCommand, QString::fromUtf16(u"等倍(&A)\tCtrl+0"));
    AddCommand(view, CEstimationListFrame::kZoomFitWidthCommand, QString::fromUtf16(u"ページ幅に合わせる(&W)"));
    AddCommand(view, CEstimationListFrame::kZoomFitPageCommand, QString::fromUtf16(u"ページ全体を表示(&E)"));
    m_pToolsMenu = menuBar()->addMenu(QString::fromUtf16(u"ツール(&T)"));
    AddCommand(m_pToolsMenu, kStartKiv, QString::fromUtf16(u"Kiv(&S)"));
    AddCommand(m_pToolsMenu, kStartKivView, QString::fromUtf16(u"Kiv-Viewer(&V)"));
    AddCommand(m_pToolsMenu, kStartKivMate, QString::fromUtf16(u"Kiv-Material(&M)"));
    AddCommand(m_pToolsMenu, kOptions, QString::fromUtf16(u"オプション設定(&O)"));
    QMenu* help = menuBar()->addMenu(QString::fromUtf16(u"ヘルプ(&H)"));
    AddCommand(help, kHelp, QString::fromUtf16(u"目次(&C)"));
    for (QMenu* menu : {m_pFileMenu, view, m_pToolsMenu, help})
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { OnInitMenu(menu); });
    // The accelerators the menus show.
    const std::pair<QKeySequence, UINT> accelerators[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_O), kFileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_P), CEstimationListFrame::kPrintCommand},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), CEstimationListFrame::kZoomInCommand},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), CEstimationListFrame::kZoomInCommand},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), CEstimationListFrame::kZoomOutCommand},
        {QKeySequence(Qt::CTRL | Qt::Key_0), CEstimationListFrame::kZoomActualCommand}};
    for (const auto& [key, id] : accelerators) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this, id = id] { RouteEnabledCommand(id); });
    }

    m_pToolBar = new CPaneBayToolBar(QString::fromUtf16(u"標準"), this);
    addToolBar(m_pToolBar);
    m_pToolBar->SetRoute([this](UINT id) { RouteCommand(id); });
    m_pToolBar->AddButton(kFileOpen, QString::fromUtf16(u"開く"));
    m_pToolBar->AddButton(CEstimationListFrame::kPrintCommand, QString::fromUtf16(u"印刷"));
    m_pToolBar->AddSeparator();
    m_pToolBar->AddButton(kSpanChooser, QString::fromUtf16(u"スパン"));
    auto* spans = new CPaneBayComboButton(kSpanChooser, CPaneBayComboButton::kDropDownList, 160);
    m_pToolBar->ReplaceButton(kSpanChooser, spans);
    connect(spans, &QComboBox::activated, this, [this](int index) { OnSpanChosen(index); });
    connect(MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { UpdateSpanChooser(); });
    setAcceptDrops(true);

    m_pPane = new CProjectPane(this);
    if (!m_pPane->Create(this, Qt::LeftDockWidgetArea))
        return -1;
    m_pPane->SetOpenHandler([this](DWORD building, int kind, int statement) {
        m_pApp->OpenStatement(building, kind, static_cast<StatementKind>(statement));
    });
    UpdateTitle();
    return 0;
}

void CMainFrame::OnInitMenu(QMenu* menu)
{
    CPaneBayMDIFrameWnd::OnInitMenu(menu);
    RemoveCommand(menu, kAssessmentCsv);
    for (const SSiblingTool& tool : kTools)
        if (FindCommand(menu, tool.id) && m_pApp->FindProgram(tool.program).IsEmpty())
            RemoveCommand(menu, tool.id);
}

CStringW CMainFrame::GetHelpFolder() const
{
    return m_pApp && !m_pApp->m_strProgramFolder.IsEmpty() ? m_pApp->m_strProgramFolder
                                                           : CPaneBayMDIFrameWnd::GetHelpFolder();
}

const char16_t* CMainFrame::GetToolProgram(UINT id) { return SiblingToolProgram(kTools, id); }

bool CMainFrame::OnUpdateCommand(UINT id, bool& enabled)
{
    switch (id) {
    case kFileOpen:
    case kAppExit:
    case kHelp:
    case kShowProjectPane:
    case kOptions:
        enabled = true;
        return true;
    case kStartKiv:
    case kStartKivView:
    case kStartKivMate:
        enabled = !m_pApp->FindProgram(GetToolProgram(id)).IsEmpty();
        return true;
    case kFileClose:
        enabled = m_pApp->GetDocument().GetProject() != nullptr;
        return true;
    default:
        return false;
    }
}

bool CMainFrame::OnCommand(UINT id)
{
    switch (id) {
    case kFileOpen: {
        CMorvFileDialog dialog(TRUE, u"kiv", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                               u"Kivファイル|*.kiv;*.kivc||", this);
        if (dialog.DoModal() == IDOK)
            m_pApp->OpenDocumentFile(dialog.GetPathName());
        return true;
    }
    case kFileClose:
        m_pApp->CloseDocument();
        return true;
    case kAppExit:
        close();
        return true;
    case kHelp:
        OnHelp();
        return true;
    case kShowProjectPane:
        m_pPane->ShowPane(true);
        return true;
    case kStartKiv:
    case kStartKivView:
    case kStartKivMate:
        m_pApp->StartProgram(GetToolProgram(id));
        return true;
    case kOptions:
        m_pApp->OnOptions();
        return true;
    default:
        return false;
    }
}

bool CMainFrame::RouteEnabledCommand(UINT id)
{
    bool enabled = true;
    CPaneBayMDIChildWnd* child = MDIGetActive();
    if (!((child && child->OnUpdateCommand(id, enabled)) || OnUpdateCommand(id, enabled)) || !enabled)
        return false;
    return RouteCommand(id);
}

void CMainFrame::UpdateSpanChooser()
{
    CPaneBayComboButton* spans = GetSpanChooser();
    if (!spans)
        return;
    const QSignalBlocker block(spans);
    spans->clear();
    auto* frame = dynamic_cast<CEstimationListFrame*>(MDIGetActive());
    spans->setEnabled(frame != nullptr);
    if (!frame)
        return;
    spans->InsertItem(-1, u"全スパン", kAnyPageID);
    const CBuildingDoc& doc = frame->GetDocument();
    for (int i = 0; i < doc.GetSpanCount(); ++i) {
        // The unnamed entry holds what belongs to no span: not a span to choose.
        if (doc.GetSpanName(i).IsEmpty())
            continue;
        const int index = spans->InsertItem(-1, doc.GetSpanName(i), doc.GetSpanID(i));
        if (doc.GetSpanID(i) == frame->GetSpanSelection())
            spans->setCurrentIndex(index);
    }
}

void CMainFrame::OnSpanChosen(int index)
{
    auto* frame = dynamic_cast<CEstimationListFrame*>(MDIGetActive());
    CPaneBayComboButton* spans = GetSpanChooser();
    if (!frame || !spans || index < 0 || index >= spans->count())
        return;
    frame->SetSpanSelection(static_cast<DWORD>(spans->GetItemData(index)));
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e)
{
    if (OpenDropped(e->mimeData()))
        e->acceptProposedAction();
}

bool CMainFrame::OpenDropped(const QMimeData* data)
{
    if (!data)
        return false;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return m_pApp->OpenDocumentFile(FromQString(url.toLocalFile()));
    return false;
}

void CMainFrame::UpdateTitle()
{
    const CStringW file = m_pApp->GetDocument().GetProject() ? m_pApp->GetDocument().GetTitle() : CStringW();
    setWindowTitle(file.IsEmpty() ? QStringLiteral("Kiv-List") : ToQString(file) + QStringLiteral(" - Kiv-List"));
}

void CMainFrame::changeEvent(QEvent* e)
{
    CPaneBayMDIFrameWnd::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !m_bChecking) {
        m_bChecking = true;
        m_pApp->CheckReload();
        m_bChecking = false;
    }
}

void CMainFrame::closeEvent(QCloseEvent* e)
{
    m_pApp->m_placement.Note(this);
    CPaneBayMDIFrameWnd::closeEvent(e);
}
