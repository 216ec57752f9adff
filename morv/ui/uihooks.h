// The message boxes, beeps and wait cursor of a program on Qt widgets,
// installed at start-up (library code asks through the UI hook).
#pragma once

#include <vector>

#include <QMessageBox>

#include "platform/os/uihook.h"

class CQtUiHooks : public platform::ui::Hooks {
public:
    int MessageBox(const CStringW& text, const CStringW& caption, UINT flags) override;
    void Beep(UINT type) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    // The buttons of a message box type (MB_OK ... MB_RETRYCANCEL) with the
    // answer each gives, in the order the box shows them.
    struct Button {
        QMessageBox::StandardButton button;
        int id;
    };
    static std::vector<Button> ButtonsOf(UINT flags);
    static QMessageBox::Icon IconOf(UINT flags);
    // Sets up the box for the flags (title, text, icon, buttons, default).
    static void Prepare(QMessageBox& box, const CStringW& text, const CStringW& caption, UINT flags);
    // The answer of the button the box was closed with: the box's own
    // close counts as Cancel where there is one, else as the default.
    static int Answer(const QMessageBox& box, UINT flags, int chosen);

    // Installs the hooks and the report handler of exceptions.
    static void Install();
};
