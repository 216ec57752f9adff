// The viewer's main window: the perspective frames as MDI children, the
// project and filter panes, the standard and filter toolbars, the menus. The
// title is "Kiv-Viewer", or "<project> - Kiv-Viewer" with a project open; the
// database-open item never shows; tool items of sibling programs that are not
// installed are removed; activating the program again after the project file
// changed asks whether to read it again. The buttons of both toolbars and the
// view menu show the check marks of the active perspective view's commands;
// the span box of the filter toolbar chooses the shown span entries.
#pragma once

#include <functional>

#include "kivview/scene/navigation.h"
#include "panebay/ui/mdiframe.h"
#include "panebay/ui/panes.h"

class QComboBox;
class QLabel;
class QTimer;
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
        kFilePrint = 57607,
        kFilePrintPreview = 57609,
        kFilePrintSetup = 57606,
        kExportImage = 32941,
        kStatusBar = 59393,
        kHomePage = 32811,
        kUpdateInfo = 32822,
        kRecentFile1 = 57616,  // the recent files' entries (no command of their own)
    };
    // How soon after input or a change of the document the buttons follow
    // the commands' states (the idle update); no update runs without either.
    static constexpr int kIdleUpdate = 200;  // ms

    explicit CMainFrame(CKivViewerApp* app);
    ~CMainFrame() override;
    int OnCreate() override;
    void OnInitMenu(QMenu* menu) override;
    bool OnCommand(UINT id) override;
    bool OnUpdateCommand(UINT id, bool& enabled) override;
    CStringW GetHelpFileName() const override { return u"kivtools.pdf"; }
    // The guide lies beside the program (in the program folder the application names).
    CStringW GetHelpFolder() const override;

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
    CPaneBayToolBar* GetStandardToolBar() const { return m_pToolBar; }

    // The state of a command as buttons and menu items show it: the active
    // perspective view's for its commands, the frame's pane and toolbar
    // toggles checked while shown. False when nobody handles it.
    bool GetCommandState(UINT id, SCommandState& state) const;
    // Brings the buttons of both toolbars, the view menu's check marks, the
    // span box and the lock-key panes in line with the commands' states.
    void UpdateCommandUI();
    // Asks for UpdateCommandUI once things have settled (kIdleUpdate);
    // requests in between are one.
    void ScheduleCommandUI();
    bool IsCommandUIScheduled() const;
    // Whether a command's button or item carries a check mark.
    static bool IsCheckCommand(UINT id);

    // The span box: disabled and empty without an active view whose
    // document has two spans or more; its text the shown spans
    // (SpanFilterText), left alone while it has the focus.
    QComboBox* GetSpanCombo() const;
    // On drop-down: the span entries' names, then "全スパン" and
    // "複数のスパン"; the shown text stays.
    void FillSpanCombo();
    // An item chosen: entry i alone, all, or the span selection dialog;
    // when a visible flag changed, the views with hint 1.
    void OnSpanSelected(int item);
    CProjectPane* GetProjectPane() const { return m_pProjectPane; }
    CFilterPane* GetFilterPane() const { return m_pFilterPane; }
    QMenu* GetFileMenu() const { return m_pFileMenu; }
    QMenu* GetToolsMenu() const { return m_pToolsMenu; }
    QMenu* GetViewMenu() const { return m_pViewMenu; }
    QMenu* GetHelpMenu() const { return m_pHelpMenu; }
    // The file menu's recent files follow the application's list.
    void UpdateRecentFileMenu();

    // Notes the window's normal rectangle and show command in the
    // application (while the window is visible).
    void NotePlacement();

    // The status bar's lock-key indicators カナ, CAP, NUM and SCRL: each
    // shows its text while its key is on (kept up to date with the
    // commands' states). The states come from the keyboard unless a source
    // is set (tests).
    void UpdateLockIndicators();
    std::function<unsigned()> m_lockKeyStates;
    QLabel* GetIndicator(int i) const { return i >= 0 && i < kIndicators ? m_pIndicators[i] : nullptr; }
    static constexpr int kIndicators = 4;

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
    QMenu* m_pViewMenu = nullptr;
    QMenu* m_pHelpMenu = nullptr;
    QMenu* m_pExportMenu = nullptr;
    QAction* m_pRecentAnchor = nullptr;  // the separator after the recent files
    QTimer* m_pIdleTimer = nullptr;
    QObject* m_pInputWatcher = nullptr;  // watches the whole application's input
    QLabel* m_pIndicators[kIndicators] = {};
    bool m_bChecking = false;
};
