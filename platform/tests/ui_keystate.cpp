// Lock-key states read from the display's keyboard indicators.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <QApplication>

#include "platform/tests/ui_testenv.h"

#include "platform/ui/keystate.h"

#include <X11/XKBlib.h>

namespace {

QApplication& App() { return UiTestApp(); }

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
