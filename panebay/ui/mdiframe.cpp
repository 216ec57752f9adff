#include "panebay/ui/mdiframe.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMimeDatabase>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "morv/guid.h"
#include "morv/ui/desktopopen.h"
#include "platform/core/exceptions.h"
#include "platform/core/qstring_conv.h"
#include "platform/os/uihook.h"

namespace {

std::vector<CPaneBayMDIFrameWnd*>& LiveFrames()
{
    static std::vector<CPaneBayMDIFrameWnd*> frames;
    return frames;
}

}  // namespace

// ---- main frame ----

CPaneBayMDIFrameWnd::CPaneBayMDIFrameWnd(QWidget* parent) : QMainWindow(parent), m_guid(SGuid::CreateNew().Get())
{
    LiveFrames().push_back(this);
}

CPaneBayMDIFrameWnd::~CPaneBayMDIFrameWnd()
{
    auto& frames = LiveFrames();
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}

CPaneBayMDIFrameWnd* CPaneBayMDIFrameWnd::FromGuid(const GUID& guid)
{
    for (CPaneBayMDIFrameWnd* frame : LiveFrames())
        if (frame->m_guid == guid)
            return frame;
    return nullptr;
}

bool CPaneBayMDIFrameWnd::Create() { return OnCreate() != -1; }

int CPaneBayMDIFrameWnd::OnCreate()
{
    if (m_pArea)
        return 0;
    m_pArea = new QMdiArea(this);
    m_pArea->setViewMode(QMdiArea::SubWindowView);
    m_pArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_pArea);
    return 0;
}

void CPaneBayMDIFrameWnd::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    if (m_pArea)
        for (CPaneBayMDIChildWnd* child : GetChildFrames())
            child->close();
}

void CPaneBayMDIFrameWnd::closeEvent(QCloseEvent* e)
{
    OnDestroy();
    QMainWindow::closeEvent(e);
}

void CPaneBayMDIFrameWnd::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    OnSize(isMaximized() ? 2 : 0, width(), height());
}

void CPaneBayMDIFrameWnd::OnInitMenu(QMenu* menu)
{
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            OnInitMenu(action->menu());
            continue;
        }
        if (action->isSeparator() || !action->data().isValid())
            continue;
        const UINT id = action->data().toUInt();
        bool enabled = true;
        CPaneBayMDIChildWnd* child = MDIGetActive();
        if ((child && child->OnUpdateCommand(id, enabled)) || OnUpdateCommand(id, enabled))
            action->setEnabled(enabled);
        else
            action->setEnabled(false);
    }
}

CStringW CPaneBayMDIFrameWnd::GetHelpFolder() const { return FromQString(QCoreApplication::applicationDirPath()); }

CStringW CPaneBayMDIFrameWnd::ExpectedHelpFilePath() const
{
    return FromQString(ToQString(GetHelpFolder()) + QLatin1Char('/') + ToQString(GetHelpFileName()));
}

CStringW CPaneBayMDIFrameWnd::GetHelpFilePath() const
{
    const CStringW path = ExpectedHelpFilePath();
    return QFileInfo::exists(ToQString(path)) ? path : CStringW();
}

void CPaneBayMDIFrameWnd::OnHelp()
{
    // A help file that is missing, or that no program here can show, is
    // told with its path.
    const CStringW path = GetHelpFilePath();
    if (path.IsEmpty()) {
        CFileException(CFileException::fileNotFound, ENOENT, ExpectedHelpFilePath().GetString())
            .ReportError(MB_OK | MB_ICONERROR);
        return;
    }
    const QString type = QMimeDatabase().mimeTypeForFile(ToQString(path), QMimeDatabase::MatchExtension).name();
    if (!OpenInDesktopApplication(path, type)) {
        CStringW text(u"ヘルプ ファイルを表示するプログラムが見つかりません。\n"
                      u"PDF ビューア (evince など) と xdg-utils をインストールしてください。\n\n");
        text += path;
        platform::ui::MessageBox(text, platform::os::ApplicationName(), MB_OK | MB_ICONEXCLAMATION);
    }
}

bool CPaneBayMDIFrameWnd::RouteCommand(UINT id)
{
    if (CPaneBayMDIChildWnd* child = MDIGetActive())
        if (child->OnCommand(id))
            return true;
    return OnCommand(id);
}

QAction* CPaneBayMDIFrameWnd::AddCommand(QMenu* menu, UINT id, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    return action;
}

QAction* CPaneBayMDIFrameWnd::FindCommand(const QMenu* menu, UINT id)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            if (QAction* found = FindCommand(action->menu(), id))
                return found;
        } else if (!action->isSeparator() && action->data().isValid() && action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

bool CPaneBayMDIFrameWnd::RemoveCommand(QMenu* menu, UINT id)
{
    if (!menu)
        return false;
    bool removed = false;
    for (QAction* action : menu->actions()) {
        if (action->menu())
            removed = RemoveCommand(action->menu(), id) || removed;
        else if (!action->isSeparator() && action->data().isValid() && action->data().toUInt() == id) {
            menu->removeAction(action);
            removed = true;
        }
    }
    return removed;
}

CPaneBayMDIChildWnd* CPaneBayMDIFrameWnd::MDIGetActive() const
{
    if (!m_pArea)
        return nullptr;
    auto* child = dynamic_cast<CPaneBayMDIChildWnd*>(m_pArea->activeSubWindow());
    if (!child) {
        // Without window activation (an unfocused program) the last one made current counts.
        const QList<QMdiSubWindow*> list = m_pArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        if (!list.isEmpty())
            child = dynamic_cast<CPaneBayMDIChildWnd*>(list.last());
    }
    return child && !child->IsDestroyed() ? child : nullptr;
}

QList<CPaneBayMDIChildWnd*> CPaneBayMDIFrameWnd::GetChildFrames() const
{
    QList<CPaneBayMDIChildWnd*> out;
    if (m_pArea)
        for (QMdiSubWindow* w : m_pArea->subWindowList(QMdiArea::CreationOrder))
            if (auto* child = dynamic_cast<CPaneBayMDIChildWnd*>(w); child && !child->IsDestroyed())
                out.append(child);
    return out;
}

// ---- child frame ----

CPaneBayMDIChildWnd::CPaneBayMDIChildWnd() { setAttribute(Qt::WA_DeleteOnClose); }

CPaneBayMDIChildWnd::~CPaneBayMDIChildWnd() = default;

void CPaneBayMDIChildWnd::LoadWindowState(const PaneBayWindowState& state) { m_stateLoaded = state; }

void CPaneBayMDIChildWnd::SaveWindowState(PaneBayWindowState& state) const
{
    state.id = m_pFrame ? m_pFrame->GetFrameGuid() : GUID{};
    state.rect = RECT{m_rcNormal.left(), m_rcNormal.top(), m_rcNormal.left() + m_rcNormal.width(),
                            m_rcNormal.top() + m_rcNormal.height()};
    state.maximized = isMaximized() ? 1 : 0;
}

bool CPaneBayMDIChildWnd::Create(CPaneBayMDIFrameWnd* frame)
{
    if (!PreCreateWindow())
        return false;
    if (CPaneBayMDIFrameWnd* docked = CPaneBayMDIFrameWnd::FromGuid(m_stateLoaded.id))
        frame = docked;
    if (!frame || !frame->MdiArea())
        return false;
    m_pFrame = frame;
    frame->MdiArea()->addSubWindow(this);
    RecalcLayout();
    if (!panebay::IsEmptyState(m_stateLoaded)) {
        const RECT& r = m_stateLoaded.rect;
        setGeometry(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    } else {
        resize(std::max(frame->MdiArea()->width() * 3 / 4, 400), std::max(frame->MdiArea()->height() * 3 / 4, 300));
    }
    NoteNormalRect();
    if (m_stateLoaded.maximized)
        showMaximized();
    else
        show();
    frame->MdiArea()->setActiveSubWindow(this);
    return true;
}

void CPaneBayMDIChildWnd::RecalcLayout()
{
    if (QWidget* client = widget())
        client->updateGeometry();
}

void CPaneBayMDIChildWnd::NoteNormalRect()
{
    if (!isMaximized() && !isMinimized())
        m_rcNormal = geometry();
}

void CPaneBayMDIChildWnd::moveEvent(QMoveEvent* e)
{
    QMdiSubWindow::moveEvent(e);
    NoteNormalRect();
}

void CPaneBayMDIChildWnd::resizeEvent(QResizeEvent* e)
{
    QMdiSubWindow::resizeEvent(e);
    NoteNormalRect();
}

void CPaneBayMDIChildWnd::closeEvent(QCloseEvent* e)
{
    if (!m_bDestroyed) {
        OnDestroy();
        m_bDestroyed = true;
    }
    QMdiSubWindow::closeEvent(e);
}
