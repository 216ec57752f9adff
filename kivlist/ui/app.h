// The statement viewer's application: its settings (the saved window state
// of each statement kind under HKCU\Software\Morv\Kiv-List, section
// "PaneBayState", and the suite's shared current folder), the main frame,
// the one project document, opening statements and reloading the project
// when its file on disk is newer.
#pragma once

#include <memory>

#include <QStringList>

#include "kivlist/ui/projectdoc.h"
#include "kivlist/ui/statementframes.h"

class CMainFrame;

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

private:
    void CloseFrames();

    CProjectDoc m_document;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};
