// The docking frame's windows: the MDI main frame that holds the child
// frames, dockable panes and toolbars, and the child frame base that keeps
// its placement in a saved window state. Commands are numbered as in the
// menus of the programs: an action carries its command ID, and a command
// goes to the active child frame first, then to the main frame.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>

#include "panebay/state/windowstate.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class QMdiArea;
class QMenu;
class CPaneBayMDIChildWnd;

class CPaneBayMDIFrameWnd : public QMainWindow {
public:
    explicit CPaneBayMDIFrameWnd(QWidget* parent = nullptr);
    ~CPaneBayMDIFrameWnd() override;

    // Creates the client area (the MDI area) and binds the theme; -1 when
    // it fails, 0 otherwise. Called once by Create.
    virtual int OnCreate();
    bool Create();
    // Closes every child frame (each saves its state) before the frame goes.
    virtual void OnDestroy();
    virtual void OnSize(UINT type, int cx, int cy) {}
    // A menu is about to be shown: the base drops menu items of commands
    // that nobody handles and updates the others' enable state.
    virtual void OnInitMenu(QMenu* menu);
    // The help file opened by the help commands, in the help folder (the
    // program's own folder unless a frame says otherwise).
    virtual CStringW GetHelpFileName() const { return u"kiv.pdf"; }
    virtual CStringW GetHelpFolder() const;
    // The help file's full path; empty when it does not exist.
    CStringW GetHelpFilePath() const;
    // Opens the help file in the desktop's viewer for it; a missing file, or
    // one that no installed program can show, is told.
    void OnHelp();
    void OnHelpFinder() { OnHelp(); }

    // The command goes to the active child frame, then to this frame; false
    // when nobody handled it.
    bool RouteCommand(UINT id);
    // Handlers: true when handled.
    virtual bool OnCommand(UINT id) { return false; }
    // Whether a command is handled here and enabled; the base knows none.
    virtual bool OnUpdateCommand(UINT id, bool& enabled) { return false; }

    // A menu action of the command that routes it when triggered.
    QAction* AddCommand(QMenu* menu, UINT id, const QString& text);
    static QAction* FindCommand(const QMenu* menu, UINT id);
    // Removes the item of the command (also from sub-menus); false when none.
    static bool RemoveCommand(QMenu* menu, UINT id);

    QMdiArea* MdiArea() const { return m_pArea; }
    CPaneBayMDIChildWnd* MDIGetActive() const;
    QList<CPaneBayMDIChildWnd*> GetChildFrames() const;
    const GUID& GetFrameGuid() const { return m_guid; }
    // The live main frame of a GUID; null when none.
    static CPaneBayMDIFrameWnd* FromGuid(const GUID& guid);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    CStringW ExpectedHelpFilePath() const;

    QMdiArea* m_pArea = nullptr;
    GUID m_guid;
    bool m_bDestroyed = false;
};

class CPaneBayMDIChildWnd : public QMdiSubWindow {
public:
    CPaneBayMDIChildWnd();
    ~CPaneBayMDIChildWnd() override;

    // PreCreateWindow, then the frame becomes a child of the main frame (the
    // one its loaded state names when that one lives) with the loaded
    // placement, and is shown. False when PreCreateWindow refuses.
    bool Create(CPaneBayMDIFrameWnd* frame);
    // The base accepts. Derived frames apply their saved state here.
    virtual bool PreCreateWindow() { return true; }
    // Once, when the frame closes: derived frames save their state first.
    virtual void OnDestroy() {}
    // The client widget fills the frame.
    virtual void RecalcLayout();
    virtual bool CanFloating() const { return true; }
    // Handlers of the child frame: true when handled.
    virtual bool OnCommand(UINT id) { return false; }
    virtual bool OnUpdateCommand(UINT id, bool& enabled) { return false; }

    // Applied by Create: the rectangle when it is not empty, maximised, and
    // the main frame of its GUID.
    void LoadWindowState(const PaneBayWindowState& state);
    // The main frame's GUID, the rectangle in normal position and whether
    // the frame is maximised.
    void SaveWindowState(PaneBayWindowState& state) const;

    CPaneBayMDIFrameWnd* GetMDIFrame() const { return m_pFrame; }
    bool IsDestroyed() const { return m_bDestroyed; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void NoteNormalRect();

    CPaneBayMDIFrameWnd* m_pFrame = nullptr;
    PaneBayWindowState m_stateLoaded;
    QRect m_rcNormal;
    bool m_bDestroyed = false;
};
