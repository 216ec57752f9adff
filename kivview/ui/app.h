// The viewer's application: its display options and their settings under
// HKCU\Software\Morv\Kiv-Viewer, the colours of the formwork kinds, the one
// open project document (g_pDocument), the main frame, the sibling programs
// of the tools menu and the about text. It is the document's host: update
// hints reach the perspective frames and every update ends with the project
// pane's tree rebuilt.
#pragma once

#include <functional>
#include <memory>

#include <QStringList>

#include "kivview/document/projectdoc.h"
#include "kivview/scene/facecolor.h"
#include "kivview/scene/perspectivescene.h"
#include "morv/ui/recentfiles.h"
#include "morv/ui/windowplacement.h"
#include "panebay/state/windowstate.h"
#include "platform/core/types.h"

class CMainFrame;
class QPrinter;
class CPerspectiveFrame;

// Walk-through frames per second: 5 to 30 in steps of 5.
extern int g_nFrameParSec;

class CPerspectiveView;

class CKivViewerApp : public CProjectDoc::Host {
public:
    static constexpr const char16_t* kTitle = u"Kiv-Viewer";
    static constexpr const char16_t* kCompany = u"Morv";
    static constexpr const char16_t* kAskClose = u"編集中のプロジェクト「%s」を閉じますか？";
    static constexpr const char16_t* kAskReload = u"プロジェクトの情報が更新されました。読込みなおしますか？";
    static constexpr const char16_t* kDefaultTitle = u"新しいプロジェクト";

    CKivViewerApp();
    ~CKivViewerApp() override;
    CKivViewerApp(const CKivViewerApp&) = delete;
    CKivViewerApp& operator=(const CKivViewerApp&) = delete;

    // The printer of the program's print jobs, previews and printer set-up
    // (made by InitInstance).
    QPrinter* GetPrinter() const { return m_pPrinter.get(); }

    // The application of the program (null before one is made).
    static CKivViewerApp* Instance() { return s_pInstance; }

    // Reads the settings, creates and shows the main frame and opens the
    // project named by the first argument that is not an option (no empty
    // project is ever made). False when the frame cannot be created.
    bool InitInstance(const QStringList& arguments);
    // Closes the project and the frames and writes the settings.
    int ExitInstance();

    // Every value of the settings key; a key that cannot be opened leaves
    // the members as they are (false).
    bool LoadSettings();
    bool SaveSettings();
    // The first colours of the 22 formwork kinds.
    void ResetKindColors();

    bool IsAntiAlias() const { return (m_dwFlags & 1) != 0; }
    bool IsSmoothFace() const { return (m_dwFlags & 2) != 0; }
    void SetAntiAlias(bool on) { m_dwFlags = on ? (m_dwFlags | 1) : (m_dwFlags & ~1u); }
    void SetSmoothFace(bool on) { m_dwFlags = on ? (m_dwFlags | 2) : (m_dwFlags & ~2u); }
    // The options as a new view starts with them.
    SSceneOptions GetSceneOptions() const;
    // A closing view hands back its display state (when the last settings
    // are used).
    void TakeLastSettings(const SSceneOptions& options);

    // Opens the project: when one is open, asks to close it first (No keeps
    // it); it is closed only once the new file has been read, so a file that
    // does not open leaves it with its frames and panes. False when nothing
    // was opened. An opened file goes to the top of the recent files.
    bool OpenDocumentFile(const CStringW& path);
    // Opens entry `index` of the recent files; an entry whose file does not
    // open (gone, unreadable) leaves the list, one kept back by declining to
    // close the open project stays.
    bool OpenRecentFile(int index);
    CRecentFileList& GetRecentFiles() { return m_recentFiles; }
    void CloseDocument();
    CProjectDoc* GetDocument() const { return m_pDocument.get(); }
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    // The perspective frame of the document: the open one activated, else a
    // new one; null without a project or main frame.
    CPerspectiveFrame* ShowPerspectiveFrame();
    CPerspectiveFrame* FindPerspectiveFrame() const;
    // When the project file was written after it was read: remembers the
    // new time, asks, and reads it again on Yes. True when it was read again;
    // a file that does not read keeps the project read before.
    bool CheckReload();

    // The options dialog; on OK the options reach every view (ApplyOptions).
    bool OnOptions();
    // The colours, fog and OpenGL options into every open view (the views
    // keep their display mode, colouring and flags), then hint 1.
    void ApplyOptions();
    // The sibling program's path: beside this program, else in the install
    // folder; empty when neither holds it.
    CStringW FindProgram(const CStringW& file) const;
    // Starts the sibling program with the open project's path (quoted) as
    // its argument; false when it is not found or does not start.
    bool StartProgram(const CStringW& file);
    // The maker's home page and update-information page in the desktop's
    // browser (web addresses only; through CUrlText's opener).
    bool OnHomePage();
    bool OnUpdatePage();
    // The maker's online-update notice, outside this program: called once
    // after start-up while the setting ShowInfo is not 0, with the
    // update-information file's address, the text "Morv, Kiv-Viewer" and 0.
    // Nothing is fetched without a handler.
    using OnlineInformationHandler = std::function<void(const CStringW& address, const CStringW& text, int flags)>;
    static OnlineInformationHandler s_onlineInformation;
    static constexpr const char16_t* kOnlineText = u"Morv, Kiv-Viewer";
    // "Kiv-Viewer Version 1.02.3.0004" from the program's version parts.
    static CStringW FormatAboutText(const CStringW& title, DWORD versionMS, DWORD versionLS);

    // ---- CProjectDoc::Host ----
    void UpdateAllViews(LPARAM hint) override;
    void EndUpdate() override;
    void RefreshPerspectiveFrames() override;
    void StopWalkThrough() override;

    // ---- options (the settings) ----
    SWindowPlacement m_placement;
    PaneBayWindowState m_statePerspective;
    DWORD m_dwFlags = 3;
    COLORREF m_crBack;
    COLORREF m_crLine = 0;
    int m_nFogDepth = 5;
    int m_bUseLastSettings = 0;
    int m_nViewType = 3;
    int m_nColorType = 1;
    int m_bCenterLine = 0;
    int m_bGroundLine = 0;
    int m_bPerspective = 0;
    int m_bShowInfo = 1;
    COLORREF m_aKindColors[kivcolor::kKindsLegend];
    // The maker's addresses (section "Online" of the settings: HomePage,
    // UpdatePage, UpdateFile); read, never written.
    CStringW m_strHomePage;
    CStringW m_strUpdatePage;
    CStringW m_strUpdateFile;
    // The folder of the sibling programs when not beside this one.
    CStringW m_strInstallFolder;
    // The folder of this program (tests set it).
    CStringW m_strProgramFolder;

private:
    enum class OpenResult { kOpened, kKept, kFailed };
    OpenResult OpenDocument(const CStringW& path);
    // Every perspective view of every perspective frame.
    void ForEachPerspectiveView(const std::function<void(CPerspectiveView&)>& action) const;

    static CKivViewerApp* s_pInstance;
    std::unique_ptr<QPrinter> m_pPrinter;
    std::unique_ptr<CProjectDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    CRecentFileList m_recentFiles{10};
};
