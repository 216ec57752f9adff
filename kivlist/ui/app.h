// The statement viewer's application: its settings under
// HKCU\Software\Morv\Kiv-List (the saved window state of each statement
// kind in section "PaneBayState", the significant digits and the page zoom
// of the statements, the main window's placement, the ten recent files) and
// the suite's shared current folder; the main frame, the one project document, opening
// statements, reloading the project when its file on disk is newer, and
// starting the sibling programs of the tools menu on the open project.
#pragma once

#include <memory>

#include <QStringList>

#include "kivlist/ui/projectdoc.h"
#include "morv/ui/recentfiles.h"
#include "morv/ui/siblingprogram.h"
#include "morv/ui/windowplacement.h"
#include "kivlist/ui/statementframes.h"

namespace kivlist {
class CMainFrame;
}
using kivlist::CMainFrame;

class CKivListApp {
public:
    CKivListApp();
    ~CKivListApp();
    CKivListApp(const CKivListApp&) = delete;
    CKivListApp& operator=(const CKivListApp&) = delete;

    // Reads the settings, creates and shows the main frame and opens the
    // project the arguments name (the first argument that is not an
    // option); never creates an empty project. False when the frame cannot
    // be created.
    bool InitInstance(const QStringList& arguments);
    // Closes the frames (each keeps its window state) and writes the
    // settings back.
    int ExitInstance();

    void LoadSettings();
    void SaveSettings();

    // Opens the project (closing the open one and its frames); false when
    // it cannot be read.
    bool OpenDocumentFile(const CStringW& path);
    void CloseDocument();
    CProjectDoc& GetDocument() { return m_document; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }

    // The statement's frame of the building and kind: the open one
    // activated, else a new one; null when the statement has nothing to
    // show or the building is unknown.
    CEstimationListFrame* OpenStatement(DWORD buildingID, int kind, StatementKind statement);
    // When the project file was written after it was read: asks, and on
    // Yes reads it again and binds the frames to the new buildings (frames
    // of buildings that are gone close). True when it was read again.
    bool CheckReload();

    // ---- options ----
    // The options dialog; on OK the new options apply (ApplyOptions).
    bool OnOptions();
    // Sets the significant digits (0 to 6) and redraws every open statement
    // when they change.
    void ApplyOptions(int significantDigits);

    // ---- recent files ----
    CRecentFileList& GetRecentFiles() { return m_recentFiles; }
    // Opens the entry of the list. A file that is gone is told, leaves the
    // list and leaves the open project as it is.
    bool OpenRecentFile(int index);

    // ---- sibling programs ----
    // The sibling program's path: beside this program, else in the install
    // folder; empty when neither holds it.
    CStringW FindProgram(const CStringW& file) const;
    // Starts the sibling program with the open project's path as its only
    // argument (none without a project); false when it is not found or does
    // not start.
    bool StartProgram(const CStringW& file);

    // The folder of the sibling programs when not beside this one.
    CStringW m_strInstallFolder = kSuiteInstallFolder;
    // The folder of this program (tests set it; else the executable's).
    CStringW m_strProgramFolder;
    // The main window's placement, noted when it closes.
    SWindowPlacement m_placement;

private:
    void CloseFrames();
    void UpdateRecentFileMenu();

    CProjectDoc m_document;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    CRecentFileList m_recentFiles{10};
};
