#include "kivview/ui/app.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPrinter>

#include "kivview/export/imageexport.h"
#include "kivview/scene/facecolor.h"
#include "kivview/section/sectioncut.h"
#include "kivview/ui/panes.h"
#include "kivview/ui/dialogs.h"
#include "kivview/ui/mainframe.h"
#include "kivview/ui/perspectiveframe.h"
#include "kivview/ui/perspectiveview.h"
#include "kivview/ui/progresswindow.h"
#include "kivview/ui/sectionview.h"
#include "morv/process.h"
#include "morv/registry.h"
#include "morv/suitefolder.h"
#include "morv/ui/urltext.h"
#include "morv/ui/siblingprogram.h"
#include "platform/core/file.h"
#include "platform/core/qstring_conv.h"
#include "platform/os/settings.h"
#include "platform/os/uihook.h"

int g_nFrameParSec = 15;

CKivViewerApp* CKivViewerApp::s_pInstance = nullptr;
CKivViewerApp::OnlineInformationHandler CKivViewerApp::s_onlineInformation;

namespace {

// The suite's shared current folder.
// The maker's addresses until the settings name others.
constexpr const char16_t* kDefaultHomePage = u"https://www.morv.invalid/";
constexpr const char16_t* kDefaultUpdatePage = u"https://www.morv.invalid/kiv/update.html";
constexpr const char16_t* kDefaultUpdateFile = u"https://www.morv.invalid/kiv/update.txt";

}  // namespace

CKivViewerApp::CKivViewerApp() : m_crBack(SFaceColoring::PartsColor(0)), m_strHomePage(kDefaultHomePage),
      m_strUpdatePage(kDefaultUpdatePage),
      m_strUpdateFile(kDefaultUpdateFile),
      m_strInstallFolder(kSuiteInstallFolder)
{
    ResetKindColors();
    s_pInstance = this;
    m_pDocument = std::make_unique<CProjectDoc>();
    m_pDocument->SetHost(this);
    // The split panes other than the perspective are section views.
    CPerspectiveFrame::s_sectionFactory = [this](CProjectDoc* document, int row, int col) -> QWidget* {
        auto* section = new CSectionView(document, CSectionView::PaneOf(row, col), GetSceneOptions());
        section->m_beginCutProgress = [this] {
            return OpenSetupProgress(m_pMainFrame.get(), kCutProgressTitle, kCutProgressText);
        };
        return section;
    };
}

CKivViewerApp::~CKivViewerApp()
{
    CPerspectiveFrame::s_sectionFactory = nullptr;
    if (m_pMainFrame)
        for (CPaneBayMDIChildWnd* child : m_pMainFrame->GetChildFrames())
            child->close();
    if (g_pDocument == m_pDocument.get())
        g_pDocument = nullptr;
    m_pMainFrame.reset();
    m_pDocument.reset();
    if (m_pPrinter)
        SetSharedPrinter(nullptr);
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void CKivViewerApp::ResetKindColors()
{
    std::copy(DefaultKindColors(), DefaultKindColors() + kivcolor::kKindsLegend, m_aKindColors);
}

bool CKivViewerApp::LoadSettings()
{
    SRegKey key;
    if (!key.Open(kTitle, kCompany, HKEY_CURRENT_USER))
        return false;
    m_bShowInfo = static_cast<int>(key.GetInt(u"Settings", u"ShowInfo", 1));
    m_dwFlags = key.GetInt(u"Option", u"Flags", 3);
    m_crBack = key.GetInt(u"Option", u"BackColor", SFaceColoring::PartsColor(0));
    m_crLine = key.GetInt(u"Option", u"LineColor", 0);
    m_nFogDepth = static_cast<int>(key.GetInt(u"Option", u"FogDepth", 5));
    g_nFrameParSec = static_cast<int>(key.GetInt(u"Option", u"FrameParSec", 15));
    g_nBufferSize = static_cast<int>(key.GetInt(u"Option", u"BufferSize", 1));
    m_bUseLastSettings = static_cast<int>(key.GetInt(u"Setting", u"UseLastSettings", 0));
    m_nViewType = static_cast<int>(key.GetInt(u"Setting", u"ViewType", 3));
    m_nColorType = static_cast<int>(key.GetInt(u"Setting", u"ColorType", 1));
    m_bCenterLine = static_cast<int>(key.GetInt(u"Setting", u"CenterLine", 0));
    m_bGroundLine = static_cast<int>(key.GetInt(u"Setting", u"GroundLine", 0));
    m_bPerspective = static_cast<int>(key.GetInt(u"Setting", u"Perspective", 0));
    m_placement.Read(key);
    panebay::ReadWindowState(key, u"Perspective", m_statePerspective);
    m_recentFiles.ReadList(key);
    m_strHomePage = key.GetString(u"Online", u"HomePage", kDefaultHomePage);
    m_strUpdatePage = key.GetString(u"Online", u"UpdatePage", kDefaultUpdatePage);
    m_strUpdateFile = key.GetString(u"Online", u"UpdateFile", kDefaultUpdateFile);
    // Stored values outside their ranges would upset the views and dialogs.
    if (g_nBufferSize < 0 || g_nBufferSize > 2)
        g_nBufferSize = 1;
    if (g_nFrameParSec < 5 || g_nFrameParSec > 30)
        g_nFrameParSec = 15;
    key.Close();

    EnterSuiteFolder();
    return true;
}

bool CKivViewerApp::SaveSettings()
{
    SRegKey key;
    if (!key.Open(kTitle, kCompany, HKEY_CURRENT_USER))
        return false;
    key.WriteInt(u"Option", u"Flags", m_dwFlags);
    key.WriteInt(u"Option", u"BackColor", m_crBack);
    key.WriteInt(u"Option", u"LineColor", m_crLine);
    key.WriteInt(u"Option", u"FogDepth", static_cast<UINT>(m_nFogDepth));
    key.WriteInt(u"Option", u"FrameParSec", static_cast<UINT>(g_nFrameParSec));
    key.WriteInt(u"Option", u"BufferSize", static_cast<UINT>(g_nBufferSize));
    key.WriteInt(u"Setting", u"UseLastSettings", static_cast<UINT>(m_bUseLastSettings));
    key.WriteInt(u"Setting", u"ViewType", static_cast<UINT>(m_nViewType));
    key.WriteInt(u"Setting", u"ColorType", static_cast<UINT>(m_nColorType));
    key.WriteInt(u"Setting", u"CenterLine", static_cast<UINT>(m_bCenterLine));
    key.WriteInt(u"Setting", u"GroundLine", static_cast<UINT>(m_bGroundLine));
    key.WriteInt(u"Setting", u"Perspective", static_cast<UINT>(m_bPerspective));
    m_placement.Write(key);
    panebay::WriteWindowState(key, u"Perspective", m_statePerspective);
    m_recentFiles.WriteList(key);
    key.Close();
    KeepSuiteFolder();
    platform::os::SettingsStore::Instance().Flush();
    return true;
}

SSceneOptions CKivViewerApp::GetSceneOptions() const
{
    SSceneOptions options;
    options.crBack = m_crBack;
    options.crLine = m_crLine;
    options.nFogDepth = m_nFogDepth;
    options.bAntiAlias = IsAntiAlias();
    options.bSmoothFace = IsSmoothFace();
    std::copy(m_aKindColors, m_aKindColors + kivcolor::kKindsLegend, options.aKindColors);
    options.nViewType = m_nViewType;
    options.nColorType = m_nColorType;
    options.bCenterLine = m_bCenterLine != 0;
    options.bGroundLine = m_bGroundLine != 0;
    options.bPerspective = m_bPerspective != 0;
    options.bUseLastSettings = m_bUseLastSettings != 0;
    return options;
}

void CKivViewerApp::TakeLastSettings(const SSceneOptions& options)
{
    if (!m_bUseLastSettings)
        return;
    m_nViewType = options.nViewType;
    m_nColorType = options.nColorType;
    m_bCenterLine = options.bCenterLine;
    m_bGroundLine = options.bGroundLine;
    m_bPerspective = options.bPerspective;
}

bool CKivViewerApp::InitInstance(const QStringList& arguments)
{
    platform::os::SetApplicationName(kTitle);
    ResetKindColors();
    LoadSettings();
    if (m_strProgramFolder.IsEmpty())
        m_strProgramFolder = FromQString(QCoreApplication::applicationDirPath());
    // One printer for the program's print jobs and its printer set-up.
    m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    SetSharedPrinter(m_pPrinter.get());
    m_pMainFrame = std::make_unique<CMainFrame>(this);
    if (!m_pMainFrame->Create())
        return false;
    m_placement.Show(m_pMainFrame.get(), QSize(1200, 800));
    for (const QString& argument : arguments)
        if (!argument.startsWith(QLatin1Char('-'))) {
            // A project named at start-up is shown at once: its first
            // building in the perspective frame.
            if (OpenDocumentFile(FromQString(argument)) && m_pDocument->ShowBuildingAt(0)) {
                m_pDocument->UpdateAllViews(CProjectDoc::kHintShown);
                ShowPerspectiveFrame();
            }
            break;
        }
    if (m_bShowInfo && s_onlineInformation)
        s_onlineInformation(m_strUpdateFile, kOnlineText, 0);
    return true;
}

int CKivViewerApp::ExitInstance()
{
    if (m_pMainFrame)
        m_pMainFrame->NotePlacement();
    CloseDocument();
    SaveSettings();
    return 0;
}

bool CKivViewerApp::OpenDocumentFile(const CStringW& path) { return OpenDocument(path) == OpenResult::kOpened; }

bool CKivViewerApp::OpenRecentFile(int index)
{
    if (index < 0 || index >= m_recentFiles.GetSize())
        return false;
    const CStringW path = m_recentFiles[index];
    switch (OpenDocument(path)) {
    case OpenResult::kOpened:
        return true;
    case OpenResult::kFailed:
        // The document has said why; the entry leads nowhere any more.
        m_recentFiles.Remove(index);
        return false;
    case OpenResult::kKept:
        return false;
    }
    return false;
}

CKivViewerApp::OpenResult CKivViewerApp::OpenDocument(const CStringW& path)
{
    if (g_pDocument) {
        if (m_pMainFrame)
            m_pMainFrame->activateWindow();
        CStringW text;
        text.Format(kAskClose, g_pDocument->GetTitle().GetString());
        if (platform::ui::MessageBox(text, kTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            platform::ui::MessageBox(u"ドキュメントを作成できません。", kTitle, MB_OK | MB_ICONEXCLAMATION);
            return OpenResult::kKept;
        }
    }
    // The open project with its frames and panes stays until the new file
    // has been read: a file that does not open changes nothing.
    CProjectDoc next;
    if (!next.OnOpenDocument(path))
        return OpenResult::kFailed;
    CloseDocument();
    m_pDocument->TakeProject(next);
    g_pDocument = m_pDocument.get();
    m_pDocument->SetPathName(path);
    m_pDocument->SetTitle();
    m_recentFiles.Add(path);
    if (m_pMainFrame)
        m_pMainFrame->OnDocumentChanged(true);
    return OpenResult::kOpened;
}

bool CKivViewerApp::OnHomePage() { return CUrlText::OpenAddress(ToQString(m_strHomePage)); }

bool CKivViewerApp::OnUpdatePage() { return CUrlText::OpenAddress(ToQString(m_strUpdatePage)); }

void CKivViewerApp::CloseDocument()
{
    if (m_pMainFrame)
        for (CPaneBayMDIChildWnd* child : m_pMainFrame->GetChildFrames())
            child->close();
    if (g_pDocument)
        m_pDocument->OnCloseDocument();
    g_pDocument = nullptr;
    if (m_pMainFrame) {
        m_pMainFrame->OnDocumentChanged(false);
        m_pMainFrame->GetFilterPane()->Refresh(nullptr);
    }
}

CPerspectiveFrame* CKivViewerApp::FindPerspectiveFrame() const
{
    if (!m_pMainFrame)
        return nullptr;
    for (CPaneBayMDIChildWnd* child : m_pMainFrame->GetChildFrames())
        if (auto* frame = dynamic_cast<CPerspectiveFrame*>(child); frame && !frame->IsDestroyed())
            return frame;
    return nullptr;
}

CPerspectiveFrame* CKivViewerApp::ShowPerspectiveFrame()
{
    if (!g_pDocument || !m_pMainFrame)
        return nullptr;
    if (CPerspectiveFrame* open = FindPerspectiveFrame()) {
        m_pMainFrame->MdiArea()->setActiveSubWindow(open);
        return open;
    }
    auto* frame = new CPerspectiveFrame(this, g_pDocument);
    if (!frame->Create(m_pMainFrame.get())) {
        delete frame;
        return nullptr;
    }
    frame->show();
    return frame;
}

bool CKivViewerApp::CheckReload()
{
    if (!g_pDocument || !g_pDocument->HasProject())
        return false;
    const COleDateTime before = g_pDocument->m_timeFile;
    CFileStatus status;
    if (!CFile::GetStatus(g_pDocument->GetPathName().GetString(), status))
        return false;
    const CTime& t = status.m_mtime;
    const COleDateTime now(t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(), t.GetSecond());
    if (now.GetStatus() != COleDateTime::valid || before.GetStatus() != COleDateTime::valid || !(now > before))
        return false;
    g_pDocument->m_timeFile = now;
    if (platform::ui::MessageBox(kAskReload, kTitle, MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return false;
    return g_pDocument->ReloadProject();
}

bool CKivViewerApp::OnOptions()
{
    COptionDlg dialog(this, m_pMainFrame.get());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ApplyOptions();
    return true;
}

void CKivViewerApp::ForEachPerspectiveView(const std::function<void(CPerspectiveView&)>& action) const
{
    if (m_pMainFrame)
        for (CPaneBayMDIChildWnd* child : m_pMainFrame->GetChildFrames())
            if (auto* frame = dynamic_cast<CPerspectiveFrame*>(child))
                for (int r = 0; r < frame->GetSplitter()->GetRowCount(); ++r)
                    for (int c = 0; c < frame->GetSplitter()->GetColumnCount(); ++c)
                        if (auto* view = dynamic_cast<CPerspectiveView*>(frame->GetSplitter()->GetPane(r, c)))
                            action(*view);
}

void CKivViewerApp::StopWalkThrough()
{
    ForEachPerspectiveView([](CPerspectiveView& view) { view.StopWalkThrough(); });
}

void CKivViewerApp::ApplyOptions()
{
    ForEachPerspectiveView([this](CPerspectiveView& view) {
        SPerspectiveScene& scene = view.GetScene();
        const int mode = scene.m_nDisplayMode, colour = scene.m_nColorMode;
        const DWORD flags = scene.m_dwFlags;
        scene.SetOptions(GetSceneOptions());
        scene.m_nDisplayMode = mode;
        scene.m_nColorMode = colour;
        scene.m_dwFlags = flags;
    });
    if (g_pDocument)
        g_pDocument->UpdateAllViews(CProjectDoc::kHintAttributes);
}

CStringW CKivViewerApp::FindProgram(const CStringW& file) const
{
    return FindSiblingProgram(file, m_strProgramFolder, m_strInstallFolder);
}

bool CKivViewerApp::StartProgram(const CStringW& file)
{
    const CStringW program = FindProgram(file);
    if (program.IsEmpty())
        return false;
    // The project's path goes over as one argument: blanks in it survive.
    const CStringW parameter = g_pDocument && g_pDocument->HasProject() ? g_pDocument->GetPathName() : CStringW();
    return ShellExecuteW(nullptr, u"open", program.GetString(), parameter.IsEmpty() ? nullptr : parameter.GetString(),
                         nullptr);
}

CStringW CKivViewerApp::FormatAboutText(const CStringW& title, DWORD versionMS, DWORD versionLS)
{
    CStringW text;
    text.Format(u"%s Version %d.%02d.%d.%04d", title.GetString(), static_cast<int>(versionMS >> 16),
                static_cast<int>(versionMS & 0xFFFF), static_cast<int>(versionLS >> 16),
                static_cast<int>(versionLS & 0xFFFF));
    return text;
}

void CKivViewerApp::UpdateAllViews(LPARAM hint)
{
    if (!m_pMainFrame)
        return;
    for (CPaneBayMDIChildWnd* child : m_pMainFrame->GetChildFrames())
        if (auto* frame = dynamic_cast<CPerspectiveFrame*>(child))
            frame->OnUpdate(hint);
}

void CKivViewerApp::EndUpdate()
{
    if (m_pMainFrame)
        m_pMainFrame->GetProjectPane()->UpdateTree(false);
}

void CKivViewerApp::RefreshPerspectiveFrames()
{
    if (CPerspectiveFrame* frame = FindPerspectiveFrame())
        frame->UpdateTabs(g_pDocument);
}
