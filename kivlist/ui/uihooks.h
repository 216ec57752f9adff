// The message boxes, beeps and wait cursor of the program on Qt widgets,
// installed at start-up (library code asks through the UI hook).
#pragma once

#include "platform/os/uihook.h"

class CQtUiHooks : public platform::ui::Hooks {
public:
    int MessageBox(const CStringW& text, const CStringW& caption, UINT flags) override;
    void Beep(UINT type) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    // Installs the hooks and the report handler of exceptions.
    static void Install();
};
