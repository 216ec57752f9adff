// A window handle for a Qt widget. The message layer's Window keeps text,
// enable state and combo-box contents in memory; WidgetWindow answers the
// same questions from the widget itself, so that the text and state
// functions over window handles work on real controls. Siblings follow the
// widget tree: the next sibling is the parent widget's next child that has a
// WidgetWindow of its own (Qt keeps children in creation order, which is the
// controls' z-order and tab order in our hand-built dialogs).
#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "platform/os/message.h"

namespace platform::ui {

class WidgetWindow : public platform::os::Window {
public:
    // The widget must outlive this object or delete it (owners hold both).
    explicit WidgetWindow(QWidget* widget, int controlId = 0);
    ~WidgetWindow() override;

    QWidget* Widget() const { return widget_; }
    // The WidgetWindow attached to a widget, or null.
    static WidgetWindow* Of(const QWidget* widget);
    // The handle of a widget's WidgetWindow, or null.
    static HWND HandleOf(const QWidget* widget);

    // Messages reach the owner's handler when one is set (the message map).
    using Handler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::u16string GetText() const override;
    bool SetText(std::u16string_view text) override;
    bool IsEnabled() const override;
    void Enable(bool enable) override;

    Window* FirstChild() const override;
    Window* NextSibling() const override;

    int ComboCount() const override;
    int ComboCurSel() const override;
    std::u16string ComboItemText(int index) const override;
    int ComboFindExact(std::u16string_view text) const override;
    void ComboSetCurSel(int index) override;

    // List-view cells of a QTableWidget (row, column) or a QTreeWidget
    // (top-level item, column); false outside the rows that exist.
    bool ListCellText(int item, int subItem, std::u16string& text) const override;
    bool SetListCellText(int item, int subItem, std::u16string_view text) override;

private:
    QPointer<QWidget> widget_;
    Handler handler_;
};

// First child widget (in creation order) of parent that has a WidgetWindow.
WidgetWindow* FirstWindowChild(const QWidget* parent);

}  // namespace platform::ui

namespace platform::ui {

// For control classes: the widget's window handle and control ID. List it
// after the QWidget base so that the widget exists when it is built.
class WindowedWidget {
public:
    explicit WindowedWidget(QWidget* self) : window_(self) {}
    HWND GetSafeHwnd() const { return window_.Handle(); }
    int GetDlgCtrlID() const { return window_.ControlId(); }
    void SetDlgCtrlID(int id) { window_.SetControlId(id); }
    WidgetWindow& Window() { return window_; }

private:
    WidgetWindow window_;
};

}  // namespace platform::ui
