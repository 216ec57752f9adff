// The common part of the small editors the plan view opens over one text of
// an element: a frameless window standing over the text, which lives while
// its control has the focus. When it has finished it posts
// kEditorClosedMessage (wParam 0, lParam its window handle) to the owner
// window of the thread, which destroys it with DestroyInPlaceEditor.
#pragma once

#include <QWidget>

#include "platform/core/types.h"
#include "platform/os/message.h"
#include "platform/ui/widgetwindow.h"

class SView;

inline constexpr UINT kEditorClosedMessage = WM_APP + 0x100;

// The window that hears kEditorClosedMessage on the calling thread (the
// program's main window); null for none. An editor without an owner to
// destroy it destroys itself when it closes.
void SetInPlaceEditorOwner(HWND owner);
HWND GetInPlaceEditorOwner();
// Destroys the editor window named by the message's lParam; false when the
// handle names no editor.
bool DestroyInPlaceEditor(HWND editor);

// Installs the text editor and the span picker as the elements' in-place editors.
void InstallInPlaceEditors();

class CInPlaceEditor : public QWidget {
public:
    CInPlaceEditor(SView* view, int width, int height);
    ~CInPlaceEditor() override;

    HWND GetSafeHwnd() const { return window_.Handle(); }
    SView* View() const { return view_; }
    bool IsClosed() const { return closed_; }

    // The view's window as a widget (null when it is not one).
    static QWidget* ViewWidget(const SView* view);
    // A point of the view window's client area on the screen.
    static QPoint ClientToScreen(const SView* view, QPoint p);

    // Enter and Escape end the dialog; losing the focus closes it.
    virtual void OnOK() = 0;
    virtual void OnCancel() = 0;
    void OnKillFocus() { Finish(); }

protected:
    // Watches the control for Enter, Escape and the loss of the focus; true
    // when the event was used.
    void WatchControl(QWidget* control);
    virtual bool ControlEvent(QEvent* event);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Ends the dialog: hides it, which takes the focus from its control.
    void EndDialog();
    // Runs once: Close(), then the message to the owner.
    void Finish();
    // The editor's own closing steps.
    virtual void Close() = 0;
    // Redraws the view's window.
    void InvalidateView() const;
    // Updates the views of the document when the view's window is a document view.
    void UpdateDocument() const;
    void ShowAndFocus(QWidget* control);

private:
    platform::ui::WidgetWindow window_;
    SView* view_;
    QWidget* control_ = nullptr;
    bool closed_ = false;
};
