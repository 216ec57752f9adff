// Dialog controls that remember whether the user changed them since the
// program last set their value (the modify flag), with a view mode in which
// combo and edit boxes show their value but refuse every change.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "platform/ui/viewmode.h"
#include "platform/ui/widgetwindow.h"

class QToolButton;

#ifndef WM_COMMAND
#define WM_COMMAND 0x0111u
#endif
#ifndef EM_SETMODIFY
#define EM_SETMODIFY 0x00B9u
#endif
#ifndef EN_UPDATE
#define EN_UPDATE 0x0400u
#endif
#ifndef BST_UNCHECKED
#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define BST_INDETERMINATE 2
#endif
// Spin control styles: child, visible, border, align right, set-buddy-integer.
#define MORV_SPIN_STYLE 0x50800006u
#define MORV_SPIN_ID 0xFFFF

class CMorvCheckBox : public QCheckBox, public platform::ui::WindowedWidget {
public:
    explicit CMorvCheckBox(QWidget* parent = nullptr);
    CMorvCheckBox(const QString& text, QWidget* parent);

    // Sets the state (BST_*) and clears the modify flag.
    void SetCheck(int state);
    int GetCheck() const;
    int GetModify() const { return m_nModify; }

private:
    int m_nModify = 0;
};

class CMorvComboBox : public QComboBox, public platform::ui::WindowedWidget {
public:
    // imeFlag: switch the input method off while the box is shown.
    explicit CMorvComboBox(int imeFlag = 0, QWidget* parent = nullptr);

    // Selects index when it is not selected yet; remembers text and
    // selection and clears the modify flag. The index, or CB_ERR when out of range.
    int SetCurSel(int index);
    int GetCurSel() const { return currentIndex(); }
    // True when the text changed; always remembers it and clears the flag.
    bool SetText(const char16_t* text);
    CStringW GetText() const;
    void SetModify(int flag);
    int GetModify() const { return m_nModify; }
    // 0xFFFFFFFF: the default colour. Returns the previous colour.
    COLORREF SetTextColor(COLORREF color);
    void SetViewMode(int mode);
    int GetViewMode() const { return m_nViewMode; }
    // 1 simple, 2 drop-down (editable), 3 drop-down list.
    int GetComboType() const {
        const_cast<CMorvComboBox*>(this)->AttachInnerEdit();
        return m_nComboType;
    }
    int ShowBalloonTip(const char16_t* title, const char16_t* text, int icon = 0);
    // Width the drop-down list gets: the widest item plus the average
    // character width, two frame edges and a scroll bar; 0 for an empty list.
    int DroppedWidthForItems() const;

    // The edit field of a drop-down box with its own view flag.
    class CInnerEdit : public platform::ui::ViewModeGuard {
    public:
        explicit CInnerEdit(QLineEdit* edit) : ViewModeGuard(edit, false) {}
        QLineEdit* Edit() const { return static_cast<QLineEdit*>(Watched()); }
    };
    CInnerEdit* InnerEdit() const {
        const_cast<CMorvComboBox*>(this)->AttachInnerEdit();
        return m_pInnerEdit;
    }

    void showPopup() override;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void Remember();
    void AttachInnerEdit();
    void OnSelectionDone();

    int m_nModify = 0;
    int m_nSelection = -1;
    CStringW m_strText;
    int m_nImeFlag = 0;
    platform::ui::InputMethodSwitch m_ime;
    COLORREF m_crText = 0xFFFFFFFFu;
    QPointer<CInnerEdit> m_pInnerEdit;  // goes with the edit field
    int m_nViewMode = 0;
    int m_nComboType = 3;
    platform::ui::ViewModeGuard m_guard;
};

class CMorvEditBox : public QLineEdit, public platform::ui::WindowedWidget {
public:
    explicit CMorvEditBox(int imeFlag = 0, QWidget* parent = nullptr);
    ~CMorvEditBox() override;

    // True when the text changed; always empties the undo buffer and clears
    // the modify flag.
    bool SetText(const char16_t* text);
    CStringW GetText() const;
    void SetViewMode(int mode);
    int GetViewMode() const { return m_nViewMode; }
    BOOL GetModify() const { return isModified(); }
    void SetModify(BOOL modified) { setModified(modified != FALSE); }

    // The up-down control at the right edge, created on first use.
    class CSpin : public QWidget, public platform::ui::WindowedWidget {
    public:
        CSpin(CMorvEditBox* buddy, QWidget* parent);
        void SetRange32(int lower, int upper);
        void GetRange32(int& lower, int& upper) const;
        void SetAccelStep(int step) { step_ = step; }
        int GetPos32() const;
        // One step up (+1) or down (-1), as a click on the arrows does.
        void Step(int delta);
        CMorvEditBox* GetBuddy() const { return buddy_; }
        DWORD GetStyle() const { return MORV_SPIN_STYLE; }
        // Keeps the control at the right edge of its buddy.
        void Align();

    private:
        CMorvEditBox* buddy_;
        QToolButton* up_;
        QToolButton* down_;
        int lower_ = 0;
        int upper_ = 100;
        int step_ = 1;
        bool shrunk_ = false;
    };

    BOOL SetSpinRange(int lower, int upper);
    BOOL SetSpinRange(int lower, int upper, int step);
    CSpin* GetSpinCtrl() const { return m_pSpin; }
    int ShowBalloonTip(const char16_t* title, const char16_t* text, int icon = 0);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    friend class CSpin;
    // The spin control's position change: the edit becomes modified and its
    // dialog hears an edit update.
    void OnSpinDelta();
    bool CreateSpin();

    int m_nViewMode = 0;
    int m_nImeFlag = 0;
    platform::ui::InputMethodSwitch m_ime;
    QPointer<CSpin> m_pSpin;  // a child of the parent; deleted with the edit
    platform::ui::ViewModeGuard m_guard;
};
