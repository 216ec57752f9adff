#include "platform/ui/keystate.h"

#include <QGuiApplication>

#if __has_include(<X11/XKBlib.h>) && defined(QT_FEATURE_xcb) && QT_CONFIG(xcb)
#define KIV_KEYSTATE_X11 1
#include <X11/XKBlib.h>
#endif

namespace platform::ui {

unsigned LockKeyStates() {
#ifdef KIV_KEYSTATE_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return 0;
    // The indicators by their names: their numbers differ between keymaps.
    static const struct {
        const char* name;
        LockKey key;
    } kIndicators[] = {{"Caps Lock", kCapsLock}, {"Num Lock", kNumLock}, {"Scroll Lock", kScrollLock}, {"Kana", kKanaLock}};
    unsigned states = 0;
    for (const auto& indicator : kIndicators) {
        const Atom atom = XInternAtom(display, indicator.name, True);
        Bool on = False;
        if (atom != None && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on) states |= indicator.key;
    }
    return states;
#else
    return 0;
#endif
}

}  // namespace platform::ui
