// Dockable panes and toolbars of the docking frame: a dialog pane that docks
// at an edge of the main frame, the toolbar base of the programs' toolbars
// and the combo box that a toolbar shows in place of a button.
#pragma once

#include <functional>
#include <vector>

#include <QDockWidget>

#include "morv/ui/controls.h"
#include "morv/ui/toolbar.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CPaneBayMDIFrameWnd;

class CPaneBayDialog : public QDockWidget {
public:
    // A pane built on a dialog template of the program (its controls are
    // made by OnInitDialog).
    CPaneBayDialog(UINT templateId, const QString& title, QWidget* parent = nullptr);

    // Docks the pane at the frame's edge and initialises it once; false
    // when OnInitDialog refuses.
    bool Create(CPaneBayMDIFrameWnd* frame, Qt::DockWidgetArea area = Qt::LeftDockWidgetArea);
    // Makes the pane's controls inside Body().
    virtual BOOL OnInitDialog() { return TRUE; }
    QWidget* Body() const { return m_pBody; }
    UINT GetTemplateId() const { return m_nTemplateId; }
    void ShowPane(bool show) { setVisible(show); }

private:
    UINT m_nTemplateId;
    QWidget* m_pBody;
    bool m_bInitialised = false;
};

class CPaneBayComboButton;

class CPaneBayToolBar : public CToolBarEx {
public:
    explicit CPaneBayToolBar(const QString& title, QWidget* parent = nullptr);

    // A button of the command; its handler is the frame's command route.
    QAction* AddButton(UINT id, const QString& text, const QIcon& icon = QIcon());
    void AddSeparator() { addSeparator(); }
    // The button of the command gives its place to the combo button (which
    // the toolbar takes); false when the toolbar has no such button.
    bool ReplaceButton(UINT id, CPaneBayComboButton* combo);
    // Where commands go: the frame's route when created by the frame.
    void SetRoute(std::function<void(UINT)> route) { m_route = std::move(route); }

private:
    std::function<void(UINT)> m_route;
};

class CPaneBayComboButton : public CMorvComboBox {
public:
    // Combo styles as the dialogs have them.
    enum : DWORD { kDropDown = 0x0002, kDropDownList = 0x0003 };

    // imeOff: the input method is off while the box has the focus.
    CPaneBayComboButton(UINT id, DWORD style, int width, bool imeOff = false);
    ~CPaneBayComboButton() override;

    UINT GetCommandId() const { return m_nID; }
    // The live combo button of a command (the most recently made one); null
    // when none.
    static CPaneBayComboButton* GetByCmd(UINT id);
    // Inserts before index, or appends when the index is outside the list;
    // returns the index of the new item.
    int InsertItem(int index, const CStringW& text, DWORD_PTR data = 0);
    DWORD_PTR GetItemData(int index) const;

private:
    UINT m_nID;
};
