// The viewer's main window: the perspective frames as MDI children, the
// project and filter panes, the standard and filter toolbars, the menus. The
// title is "Kiv-Viewer", or "<project> - Kiv-Viewer" with a project open; the
// database-open item never shows; tool items of sibling programs that are not
// installed are removed; activating the program again after the project file
// changed asks whether to read it again.
#pragma once

#include "panebay/ui/mdiframe.h"
#include "panebay/ui/panes.h"

class CKivViewerApp;
class CProjectDoc;
class CPerspectiveView;
class CProjectPane;
class CFilterPane;

class CMainFrame : public CPaneBayMDIFrameWnd {
public:
    enum : UINT {
        kFileOpen = 57601,
        kFileClose = 57602,
        kDatabaseOpen = 32771,
        kAppExit = 57665,
        kAbout = 57664,
        kHelp = 57670,
        kOptions = 32865,
        kStartKiv = 32862,
        kStartKivList = 32860,
        kStartKivMate = 32864,
        kProjectPane = 32940,
        kFilterPane = 32891,
        kSplit = 57653,
        kStandardToolBar = 59392,
        kFilterToolBar = 32825,
        kSpanCombo = 1037,
        kAllParts = 33128,
        kPartSlot0 = 33000,   // slots 0 to 9: 33000 to 33009
        kOtherPart10 = 33010, // slots 10 to 127: 33010 to 33127
        kOtherParts = 33129,
    };

    explicit CMainFrame(CKivViewerApp* app);
    int OnCreate() override;
    void OnInitMenu(QMenu* menu) override;
    bool OnCommand(UINT id) override;
    bool OnUpdateCommand(UINT id, bool& enabled) override;
    CStringW GetHelpFileName() const override { return u"kivtools.pdf"; }

    // The project was opened or closed: title and project pane.
    void OnDocumentChanged(bool opened);
    void UpdateTitle();
    // A view rebuilt its display lists: the filter pane follows it when it
    // is the active one.
    void OnListsBuilt(CPerspectiveView& view);
    // The perspective view of the active child, or null.
    CPerspectiveView* GetActiveView() const;
    // The texts of part slots 10 to 127 over the shown buildings (the last
    // building's name first, names already in the text skipped); empty
    // slots are left out. Index i of the result is slot 10 + i.
    static QStringList OtherPartsTexts(const CProjectDoc& document);

    // The drop-down of the other parts: one item per named slot from 10 on
    // (command 33010 + slot - 10), only while a child is active.
    void FillOtherPartsMenu(QMenu* menu) const;
    CPaneBayToolBar* GetFilterToolBar() const { return m_pFilterToolBar; }

    CProjectPane* GetProjectPane() const { return m_pProjectPane; }
    CFilterPane* GetFilterPane() const { return m_pFilterPane; }
    QMenu* GetFileMenu() const { return m_pFileMenu; }
    QMenu* GetToolsMenu() const { return m_pToolsMenu; }

    // Notes the window's normal rectangle and show command in the
    // application (while the window is visible).
    void NotePlacement();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    CKivViewerApp* m_pApp;
    CProjectPane* m_pProjectPane = nullptr;
    CFilterPane* m_pFilterPane = nullptr;
    CPaneBayToolBar* m_pToolBar = nullptr;
    CPaneBayToolBar* m_pFilterToolBar = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QMenu* m_pToolsMenu = nullptr;
    bool m_bChecking = false;
};
