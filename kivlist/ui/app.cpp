#include "kivlist/ui/app.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>

#include "jobbook/project/projectdata.h"
#include "kivlist/statement/listview.h"
#include "kivlist/statement/quantitytext.h"
#include "kivlist/ui/mainframe.h"
#include "kivlist/ui/optiondialog.h"
#include "kivlist/ui/pagewidget.h"
#include "morv/registry.h"
#include "morv/suitefolder.h"
#include "panebay/state/windowstate.h"
#include "platform/core/file.h"
#include "platform/core/qstring_conv.h"
#include "platform/os/settings.h"
#include "platform/os/uihook.h"

namespace {

constexpr const char16_t* kApplication = u"Kiv-List";
constexpr const char16_t* kCompany = u"Morv";
// The suite's shared current folder.
// The significant digits of the statements.
constexpr const char16_t* kOptionSection = u"Option";
constexpr const char16_t* kDigitsValue = u"SignificantDigits";
constexpr int kDefaultDigits = 2;
// The zoom of the statement pages, in percent.
constexpr const char16_t* kZoomValue = u"PageZoom";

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
    if (key.Open(kApplication, kCompany, HKEY_CURRENT_USER)) {
        for (int k = 0; k < kStatementKinds; ++k)
            panebay::ReadWindowState(key, GetStatementStateName(static_cast<StatementKind>(k)),
                                     GetStatementWindowState(static_cast<StatementKind>(k)));
        // Clamped to the range the dialog offers.
        COptionSettings::SetSignificantDigits(static_cast<int>(key.GetInt(kOptionSection, kDigitsValue, kDefaultDigits)));
        CStatementPageWidget::SetSavedZoom(static_cast<int>(key.GetInt(kOptionSection, kZoomValue, 100)));
        m_placement.Read(key);
        m_recentFiles.ReadList(key);
    }
    EnterSuiteFolder();
}

void CKivListApp::SaveSettings()
{
    SRegKey key;
    if (key.Open(kApplication, kCompany, HKEY_CURRENT_USER)) {
        for (int k = 0; k < kStatementKinds; ++k)
            panebay::WriteWindowState(key, GetStatementStateName(static_cast<StatementKind>(k)),
                                      GetStatementWindowState(static_cast<StatementKind>(k)));
        key.WriteInt(kOptionSection, kDigitsValue, static_cast<UINT>(COptionSettings::GetSignificantDigits()));
        key.WriteInt(kOptionSection, kZoomValue, static_cast<UINT>(CStatementPageWidget::GetSavedZoom()));
        m_placement.Write(key);
        m_recentFiles.WriteList(key);
    }
    key.Close();
    KeepSuiteFolder();
    platform::os::SettingsStore::Instance().Flush();
}

bool CKivListApp::InitInstance(const QStringList& arguments)
{
    platform::os::SetApplicationName(kApplication);
    LoadSettings();
    if (m_strProgramFolder.IsEmpty())
        m_strProgramFolder = FromQString(QCoreApplication::applicationDirPath());
    m_pMainFrame = std::make_unique<CMainFrame>(this);
    if (!m_pMainFrame->Create())
        return false;
    UpdateRecentFileMenu();
    m_placement.Show(m_pMainFrame.get(), QSize(1200, 800));
    for (const QString& argument : arguments)
        if (!argument.startsWith(QLatin1Char('-'))) {
            OpenDocumentFile(CStringW::FromUtf8(argument.toUtf8().constData()));
            break;
        }
    return true;
}

int CKivListApp::ExitInstance()
{
    if (m_pMainFrame)
        m_placement.Note(m_pMainFrame.get());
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
    // The open project and its statements stay until the new file has been
    // read.
    CProjectDoc next;
    if (!next.OnOpenDocument(path))
        return false;
    CloseDocument();
    m_document.Swap(next);
    m_recentFiles.Add(path);
    UpdateRecentFileMenu();
    if (m_pMainFrame) {
        m_pMainFrame->GetProjectPane()->Rebuild(m_document.GetProject());
        m_pMainFrame->UpdateTitle();
    }
    return true;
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

bool CKivListApp::OnOptions()
{
    COptionSettingsDialog dialog(m_pMainFrame.get());
    dialog.SetSignificantDigits(COptionSettings::GetSignificantDigits());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ApplyOptions(dialog.GetSignificantDigits());
    return true;
}

void CKivListApp::ApplyOptions(int significantDigits)
{
    const int before = COptionSettings::GetSignificantDigits();
    COptionSettings::SetSignificantDigits(significantDigits);
    if (COptionSettings::GetSignificantDigits() == before || !m_pMainFrame)
        return;
    // The totals are summed from rounded cells when the pages are drawn.
    for (CPaneBayMDIChildWnd* child : m_pMainFrame->GetChildFrames())
        if (auto* frame = dynamic_cast<CEstimationListFrame*>(child))
            frame->UpdateViews(CEstimationListView::kHintRepaint);
}

bool CKivListApp::OpenRecentFile(int index)
{
    if (index < 0 || index >= m_recentFiles.GetSize())
        return false;
    const CStringW path = m_recentFiles[index];
    if (!QFileInfo::exists(ToQString(path))) {
        m_recentFiles.Remove(index);
        UpdateRecentFileMenu();
        platform::ui::MessageBox(CProjectDoc::kOpenFailed, kApplication, MB_OK | MB_ICONERROR);
        return false;
    }
    return OpenDocumentFile(path);
}

void CKivListApp::UpdateRecentFileMenu()
{
    if (m_pMainFrame)
        m_recentFiles.UpdateMenu(m_pMainFrame->GetFileMenu(), m_pMainFrame->GetRecentFilesAnchor(),
                                 [this](int index) { OpenRecentFile(index); });
}

CStringW CKivListApp::FindProgram(const CStringW& file) const
{
    return FindSiblingProgram(file, m_strProgramFolder, m_strInstallFolder);
}

bool CKivListApp::StartProgram(const CStringW& file)
{
    QStringList arguments;
    if (m_document.GetProject() && !m_document.GetPathName().IsEmpty())
        arguments << ToQString(m_document.GetPathName());
    return StartSiblingProgram(FindProgram(file), arguments);
}
