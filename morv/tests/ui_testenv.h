// One QApplication per widget test program, with HOME and the XDG folders
// in a fresh temporary folder (Qt's dialogs keep settings there). Without a
// display the offscreen platform is used.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include "platform/os/message.h"

inline std::string UiTestHome() {
    static const std::string root = [] {
        char tmpl[] = "/tmp/kiv-ui-test-XXXXXX";
        const char* made = mkdtemp(tmpl);
        std::string r = made ? made : "/tmp";
        setenv("HOME", r.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (r + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (r + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (r + "/cache").c_str(), 1);
        setenv("XDG_STATE_HOME", (r + "/state").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (r + "/run").c_str(), 1);
        std::filesystem::create_directories(r + "/run");
        std::filesystem::permissions(r + "/run", std::filesystem::perms::owner_all);
        return r;
    }();
    return root;
}

inline QApplication*& UiAppPointer() {
    static QApplication* app = nullptr;
    return app;
}

inline QApplication& UiApp() {
    UiTestHome();
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "ui_test";
    static char* argv[] = {name, nullptr};
    if (!UiAppPointer()) UiAppPointer() = new QApplication(argc, argv);
    return *UiAppPointer();
}

// The application ends after the last test, before the program's exit
// handlers (Qt's own statics are gone by then).
class UiAppEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete UiAppPointer();
        UiAppPointer() = nullptr;
    }
};
inline ::testing::Environment* const kUiAppEnvironment = ::testing::AddGlobalTestEnvironment(new UiAppEnvironment);

// Runs pending Qt events and dispatches the thread's queued window messages.
inline void UiDrain() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
}

// Runs events until done() holds or ms milliseconds have passed; whether it holds.
template <class Done>
bool UiWaitFor(Done&& done, int ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        UiDrain();
    }
    return true;
}
