// The toggle state of the lock keys (the low bit of GetKeyState for
// VK_CAPITAL, VK_NUMLOCK, VK_SCROLL and VK_KANA), read from the display's
// keyboard indicators.
#pragma once

namespace platform::ui {

enum LockKey : unsigned { kCapsLock = 1, kNumLock = 2, kScrollLock = 4, kKanaLock = 8 };

// The lock keys that are on (LockKey bits); 0 when the display cannot tell
// (no X display, or a keyboard without the indicator).
unsigned LockKeyStates();

}  // namespace platform::ui
