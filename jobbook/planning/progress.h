// Progress of the formwork planning steps. A step posts its message with the
// items done and the items in total, lets the receiver run, and asks whether
// the receiver is still there; when it is not, the step stops.
//
// SWindowProgress is the form the host programs use: the messages go to a
// window (WM_APP + 0 to WM_APP + 4), its message loop gets a turn after each,
// and closing the window cancels. SCallbackProgress hands the same messages
// to a function, which cancels by answering false.
#pragma once

#include <functional>

#include "platform/core/types.h"

class SPlanProgress {
public:
    // Message numbers of the steps.
    enum : UINT {
        kCreateLayout = 0x8000,
        kSetupLayout = 0x8001,
        kCalcMaterials = 0x8002,
        kFloorDiversion = 0x8003,
        kCalcModule = 0x8004,
    };

    virtual ~SPlanProgress() = default;
    // Posts the message and gives the receiver a turn.
    virtual void Post(UINT message, int done, int total) = 0;
    // False once the receiver is gone or has cancelled.
    virtual bool IsAlive() = 0;
};

class SWindowProgress final : public SPlanProgress {
public:
    explicit SWindowProgress(HWND window) : m_hWnd(window) {}
    void Post(UINT message, int done, int total) override;
    bool IsAlive() override;

private:
    HWND m_hWnd;
};

class SCallbackProgress final : public SPlanProgress {
public:
    // (message, done, total); false cancels.
    using Callback = std::function<bool(UINT, int, int)>;
    explicit SCallbackProgress(Callback callback) : m_callback(std::move(callback)) {}
    void Post(UINT message, int done, int total) override {
        if (m_bAlive && m_callback && !m_callback(message, done, total)) m_bAlive = false;
    }
    bool IsAlive() override { return m_bAlive; }

private:
    Callback m_callback;
    bool m_bAlive = true;
};
