// The statement viewer's main window and its project pane. The main frame
// holds the statement frames, the project pane and the menus; it removes
// the menu item of the assessment export (command 32840) whenever a menu is
// initialised, and asks the application to check the project file whenever
// the program is activated. Its tools menu starts the sibling programs on
// the open project (the items of programs that are not installed are
// removed) and opens the options; the file menu lists the recent files. The project pane lists the project's buildings,
// under each the estimation kinds it holds and their statements; opening an
// entry opens (or activates) the statement's frame.
#pragma once

#include <functional>

#include "panebay/ui/mdiframe.h"
#include "panebay/ui/panes.h"

class QTreeWidget;
class QTreeWidgetItem;
class QMimeData;
class SProjectData;
class CKivListApp;

// The names are kivlist's own: the perspective viewer has a main frame and a
// project pane of its own, and one program may load both libraries.
namespace kivlist {

class CProjectPane : public CPaneBayDialog {
public:
    enum : UINT { kDialogId = 130 };
    // Item data: building ID, estimation kind and statement kind.
    enum : int { kBuildingRole = Qt::UserRole + 1, kKindRole, kStatementRole };

    explicit CProjectPane(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;

    // Refills the tree from the project (empty for none) and expands it.
    void Rebuild(SProjectData* project);
    QTreeWidget* GetTree() const { return m_pTree; }
    // The item of a building's statement; null when the pane has none.
    QTreeWidgetItem* FindStatementItem(DWORD buildingID, int kind, int statement) const;
    // Called with (building ID, kind, statement) when an entry is opened.
    void SetOpenHandler(std::function<void(DWORD, int, int)> handler) { m_onOpen = std::move(handler); }

private:
    void OnActivated(QTreeWidgetItem* item);

    QTreeWidget* m_pTree = nullptr;
    std::function<void(DWORD, int, int)> m_onOpen;
};

class CMainFrame : public CPaneBayMDIFrameWnd {
public:
    // Commands of the main frame.
    enum : UINT {
        kFileOpen = 57601,
        kFileClose = 57602,
        kAppExit = 57665,
        kHelp = 57670,
        kAssessmentCsv = 32840,
        kShowProjectPane = 32870,
        kSpanChooser = 32880,
        kStartKiv = 32862,
        kStartKivView = 32861,
        kStartKivMate = 32864,
        kOptions = 32865,
    };

    explicit CMainFrame(CKivListApp* app);
    int OnCreate() override;
    CStringW GetHelpFileName() const override { return u"kivtools.pdf"; }
    // The guide lies beside the program (in the program folder the application names).
    CStringW GetHelpFolder() const override;
    void OnInitMenu(QMenu* menu) override;
    bool OnCommand(UINT id) override;
    bool OnUpdateCommand(UINT id, bool& enabled) override;

    CProjectPane* GetProjectPane() const { return m_pPane; }
    CPaneBayToolBar* GetToolBar() const { return m_pToolBar; }
    // The span chooser of the toolbar: "全スパン" and the spans of the
    // active statement's building; choosing one shows only that span.
    CPaneBayComboButton* GetSpanChooser() const { return CPaneBayComboButton::GetByCmd(kSpanChooser); }
    void UpdateSpanChooser();
    void OnSpanChosen(int index);
    // Opens the first local file of dropped data; false when it holds none
    // or it cannot be opened.
    bool OpenDropped(const QMimeData* data);
    QMenu* GetFileMenu() const { return m_pFileMenu; }
    QMenu* GetToolsMenu() const { return m_pToolsMenu; }
    // The recent files go into the file menu before this separator.
    QAction* GetRecentFilesAnchor() const { return m_pRecentAnchor; }
    // The program file of a tool command; null for other commands.
    static const char16_t* GetToolProgram(UINT id);
    // "Kiv-List", or "<file> - Kiv-List" with a project open.
    void UpdateTitle();
    // A command of the keyboard: routed like the menu's when it is enabled.
    bool RouteEnabledCommand(UINT id);

protected:
    void changeEvent(QEvent* e) override;
    // Notes the window's placement in the application.
    void closeEvent(QCloseEvent* e) override;
    // Project files dropped on the window open as from the file dialog.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    CKivListApp* m_pApp;
    CProjectPane* m_pPane = nullptr;
    CPaneBayToolBar* m_pToolBar = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QMenu* m_pToolsMenu = nullptr;
    QAction* m_pRecentAnchor = nullptr;
    bool m_bChecking = false;
};

} // namespace kivlist

using kivlist::CMainFrame;
using kivlist::CProjectPane;
