// The saved state of a child frame (PaneBayWindowState: its rectangle in
// normal position, whether it was maximised and the GUID of the main frame
// it was docked in). The programs keep one state per frame class in their
// settings, as 36 raw bytes under the section "PaneBayState".
#pragma once

#include <cstddef>

#include "platform/core/types.h"

class SRegKey;

namespace panebay {

inline constexpr DWORD kWindowStateSize = 36;
inline constexpr const char16_t* kWindowStateSection = u"PaneBayState";

// Nothing was saved into it yet (the rectangle has no area).
bool IsEmptyState(const PaneBayWindowState& state);

// The 36 bytes: left, top, right, bottom, maximised (little-endian 32-bit),
// then the GUID (Data1, Data2, Data3 little-endian, Data4).
void StateToBytes(const PaneBayWindowState& state, BYTE* out);
// False, and nothing changed, unless exactly 36 bytes are given.
bool StateFromBytes(PaneBayWindowState& state, const BYTE* in, size_t size);

// The value `name` of the section; a missing value or one of another size
// or type leaves the state as it is (false).
bool ReadWindowState(SRegKey& key, const char16_t* name, PaneBayWindowState& state);
bool WriteWindowState(SRegKey& key, const char16_t* name, const PaneBayWindowState& state);

}  // namespace panebay
