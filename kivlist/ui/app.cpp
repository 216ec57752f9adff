#include "kivlist/ui/app.h"

#include <unistd.h>

#include <QMdiArea>

#include "jobbook/project/projectdata.h"
#include "kivlist/statement/listview.h"
#include "kivlist/ui/mainframe.h"
#include "morv/registry.h"
#include "panebay/state/windowstate.h"
#include "platform/core/file.h"
#include "platform/os/settings.h"
#include "platform/os/uihook.h"

namespace {

constexpr const char16_t* kApplication = u"Kiv-List";
constexpr const char16_t* kCompany = u"Morv";
// The suite's shared current folder.
constexpr const char16_t* kCurrentFolder = u"Software\\Morv\\Kivsuite\\Settings\\CurrentFolder";

}  // namespace

CKivListApp::CKivListApp() = default;

CKivListApp::~CKivListApp()
{
    CloseFrames();
    m_pMainFrame.reset();
}

void CKivListApp::LoadSettings()
{
    SRegKey key;
    if (key.Open(kApplication, kCompany, HKEY_CURRENT_USER))
        for (int k = 0; k < kStatementKinds; ++k)
            panebay::ReadWindowState(key, GetStatementStateName(static_cast<StatementKind>(k)),
                                     GetStatementWindowState(static_cast<StatementKind>(k)));
    CString folder;
    if (!SRegKey::GetString(HKEY_CURRENT_USER, kCurrentFolder, folder) || folder.IsEmpty())
        folder = CStringW::FromUtf8(platform::os::XdgDocumentsDir().c_str());
    if (!folder.IsEmpty())
        (void)::chdir(CFile::SystemPath(folder.GetString()).c_str());
}

void CKivListApp::SaveSettings()
{
    SRegKey key;
    if (key.Open(kApplication, kCompany, HKEY_CURRENT_USER))
        for (int k = 0; k < kStatementKinds; ++k)
            panebay::WriteWindowState(key, GetStatementStateName(static_cast<StatementKind>(k)),
                                      GetStatementWindowState(static_cast<StatementKind>(k)));
    key.Close();
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer))
        SRegKey::WriteString(HKEY_CURRENT_USER, kCurrentFolder, CStringW::FromUtf8(buffer));
    platform::os::SettingsStore::Instance().Flush();
}

bool CKivListApp::InitInstance(const QStringList& arguments)
{
    platform::os::SetApplicationName(kApplication);
    LoadSettings();
    m_pMainFrame = std::make_unique<CMainFrame>(this);
    if (!m_pMainFrame->Create())
        return false;
    m_pMainFrame->resize(1200, 800);
    m_pMainFrame->show();
    for (const QString& argument : arguments)
        if (!argument.startsWith(QLatin1Char('-'))) {
            OpenDocumentFile(CStringW::FromUtf8(argument.toUtf8().constData()));
            break;
        }
    return true;
}

int CKivListApp::ExitInstance()
{
    CloseFrames();
    SaveSettings();
    return 0;
}

void CKivListApp::CloseFrames()
{
    if (!m_pMainFrame || !m_pMainFrame->MdiArea())
        return;
    for (CPaneBayMDIChildWnd* child : m_pMainFrame->GetChildFrames())
        child->close();
}

bool CKivListApp::OpenDocumentFile(const CStringW& path)
{
    CloseDocument();
    const bool opened = m_document.OnOpenDocument(path);
    if (m_pMainFrame) {
        m_pMainFrame->GetProjectPane()->Rebuild(m_document.GetProject());
        m_pMainFrame->UpdateTitle();
    }
    return opened;
}

void CKivListApp::CloseDocument()
{
    CloseFrames();
    m_document.Close();
    if (m_pMainFrame) {
        m_pMainFrame->GetProjectPane()->Rebuild(nullptr);
        m_pMainFrame->UpdateTitle();
    }
}

CEstimationListFrame* CKivListApp::OpenStatement(DWORD buildingID, int kind, StatementKind statement)
{
    SProjectData* project = m_document.GetProject();
    SBuildingData* building = project ? project->GetBuilding(buildingID) : nullptr;
    if (!building || !m_pMainFrame)
        return nullptr;
    CEstimationListView* view = nullptr;
    std::unique_ptr<CEstimationListFrame> frame(CreateStatementFrame(statement, &view));
    for (CPaneBayMDIChildWnd* child : m_pMainFrame->GetChildFrames()) {
        auto* open = dynamic_cast<CEstimationListFrame*>(child);
        if (open && typeid(*open) == typeid(*frame) && open->GetBuildingID() == buildingID && open->GetKind() == kind) {
            delete view;
            m_pMainFrame->MdiArea()->setActiveSubWindow(open);
            return open;
        }
    }
    if (!frame->Open(m_pMainFrame.get(), view, project, building, kind))
        return nullptr;
    return frame.release();
}

bool CKivListApp::CheckReload()
{
    if (!m_document.IsFileNewer())
        return false;
    if (platform::ui::MessageBox(CProjectDoc::kAskReload, kApplication, MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return false;
    const bool reloaded = m_document.ReloadProject();
    if (m_pMainFrame) {
        for (CPaneBayMDIChildWnd* child : m_pMainFrame->GetChildFrames())
            if (auto* frame = dynamic_cast<CEstimationListFrame*>(child))
                frame->Rebind(m_document.GetProject());
        m_pMainFrame->GetProjectPane()->Rebuild(m_document.GetProject());
        m_pMainFrame->UpdateTitle();
    }
    return reloaded;
}
