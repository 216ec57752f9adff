// One QApplication per widget test program, with HOME and the XDG folders
// in a fresh temporary folder (Qt's dialogs keep settings there). Without a
// display the offscreen platform is used.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include "platform/os/message.h"
#include "platform/tests/waitfor.h"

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

// Dispatches the thread's queued window messages; how many there were.
inline int UiDispatchMessages() {
    int count = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
        ++count;
    }
    return count;
}

// Runs what is pending until the program is idle: the events posted, the
// thread's queued window messages and what the display has sent (asked for
// a round trip first, so that its answers to the requests made so far are
// in), and what those bring about in turn, until a pass delivers nothing
// but timer events (a program may run a timer while it is idle).
inline void UiDrain() {
    struct Deliveries : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::Timer)
                ++count;
            return false;
        }
    } deliveries;
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(&deliveries);
    const bool gui = qobject_cast<QGuiApplication*>(app) != nullptr;
    for (;;) {
        deliveries.count = 0;
        if (gui)
            QGuiApplication::sync();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (UiDispatchMessages() == 0 && deliveries.count == 0)
            break;
    }
    app->removeEventFilter(&deliveries);
}

// Runs the program's events until done() holds, however long that takes:
// the test's own time limit bounds the wait. What is awaited (what, when
// given) is told on the error stream every ten seconds, for the log of a
// test that runs out of time.
template <class Done>
void UiWaitFor(Done&& done, const char* what = nullptr) {
    WaitUntil(done, what, [&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        UiDispatchMessages();
        if (!done())
            QThread::msleep(1);  // what is awaited may come from another thread or program
    });
}

// Makes the window the active one as the display sees it: asked again,
// once what is pending has run, until the display has given it the focus.
// (A display passes over a request timed before another window's focus left
// it, a dialog's that just closed; the window shown active would then be
// deactivated shortly afterwards.)
inline void UiActivate(QWidget* window) {
    window->show();
    while (QGuiApplication::focusWindow() != window->windowHandle()) {
        window->activateWindow();
        UiDrain();
    }
    QApplication::setActiveWindow(window);
    UiDrain();
}

// Acts on each modal window (or each pop-up) as soon as it is shown, from
// within the event loop that runs it, once each time it is shown; counts
// them and keeps their class names. Acting ends with the watch.
class UiShownWatch : public QObject {
public:
    enum Kind { kModal, kPopup };
    explicit UiShownWatch(std::function<void(QWidget*)> act, Kind kind = kModal)
        : m_act(std::move(act)), m_kind(kind) {
        QCoreApplication::instance()->installEventFilter(this);
        Look(Current());  // one shown already
    }
    ~UiShownWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    UiShownWatch(const UiShownWatch&) = delete;
    UiShownWatch& operator=(const UiShownWatch&) = delete;

    int seen = 0;
    QStringList names;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            Look(static_cast<QWidget*>(o));
        return false;
    }

private:
    QWidget* Current() const {
        return m_kind == kModal ? QApplication::activeModalWidget() : QApplication::activePopupWidget();
    }
    // The shown window is looked at once its showing is over and the loop
    // that runs it has started: a dialog answered before its exec() loop
    // runs would leave that loop running.
    void Look(QWidget* shown) {
        if (!shown)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, w = QPointer<QWidget>(shown)] {
                if (!w || !w->isVisible() || w != Current())
                    return;
                ++seen;
                names << QString::fromLatin1(w->metaObject()->className());
                m_act(w);
            },
            Qt::QueuedConnection);
    }

    std::function<void(QWidget*)> m_act;
    Kind m_kind;
};
