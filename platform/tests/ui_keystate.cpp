// Lock-key states read from the display's keyboard indicators.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <QApplication>

#include "platform/ui/keystate.h"

#include <X11/XKBlib.h>

namespace {

QApplication& App() {
    if (!getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "ui_keystate";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);  // lives to the end of the program
    return *app;
}

Display* X11Display() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// Locks or unlocks the modifiers of mask on the core keyboard.
void Lock(Display* display, unsigned mask, bool on) {
    XkbLockModifiers(display, XkbUseCoreKbd, mask, on ? mask : 0);
    XSync(display, False);
}

}  // namespace

TEST(LockKeys, CapsAndNumLockFollowTheKeyboard) {
    App();
    Display* display = X11Display();
    if (!display) {
        EXPECT_EQ(platform::ui::LockKeyStates(), 0u);  // no keyboard to ask
        GTEST_SKIP() << "no X display";
    }
    Lock(display, LockMask | Mod2Mask, false);
    EXPECT_EQ(platform::ui::LockKeyStates() & (platform::ui::kCapsLock | platform::ui::kNumLock), 0u);
    Lock(display, LockMask, true);
    EXPECT_EQ(platform::ui::LockKeyStates() & (platform::ui::kCapsLock | platform::ui::kNumLock), platform::ui::kCapsLock);
    Lock(display, Mod2Mask, true);  // Num Lock's modifier in the usual keymaps
    EXPECT_EQ(platform::ui::LockKeyStates() & (platform::ui::kCapsLock | platform::ui::kNumLock),
              platform::ui::kCapsLock | platform::ui::kNumLock);
    Lock(display, LockMask | Mod2Mask, false);
    EXPECT_EQ(platform::ui::LockKeyStates() & (platform::ui::kCapsLock | platform::ui::kNumLock), 0u);
}
