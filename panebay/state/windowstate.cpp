#include "panebay/state/windowstate.h"

#include <cstring>

#include "morv/registry.h"

namespace {

void Put32(BYTE*& p, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        *p++ = static_cast<BYTE>(v >> (8 * i));
}

void Put16(BYTE*& p, WORD v)
{
    *p++ = static_cast<BYTE>(v);
    *p++ = static_cast<BYTE>(v >> 8);
}

DWORD Get32(const BYTE*& p)
{
    DWORD v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<DWORD>(*p++) << (8 * i);
    return v;
}

WORD Get16(const BYTE*& p)
{
    const WORD v = static_cast<WORD>(p[0] | (p[1] << 8));
    p += 2;
    return v;
}

}  // namespace

namespace panebay {

bool IsEmptyState(const PaneBayWindowState& state)
{
    return state.rect.right <= state.rect.left || state.rect.bottom <= state.rect.top;
}

void StateToBytes(const PaneBayWindowState& state, BYTE* out)
{
    BYTE* p = out;
    Put32(p, static_cast<DWORD>(state.rect.left));
    Put32(p, static_cast<DWORD>(state.rect.top));
    Put32(p, static_cast<DWORD>(state.rect.right));
    Put32(p, static_cast<DWORD>(state.rect.bottom));
    Put32(p, static_cast<DWORD>(state.maximized));
    Put32(p, state.id.Data1);
    Put16(p, state.id.Data2);
    Put16(p, state.id.Data3);
    std::memcpy(p, state.id.Data4, 8);
}

bool StateFromBytes(PaneBayWindowState& state, const BYTE* in, size_t size)
{
    if (!in || size != kWindowStateSize)
        return false;
    const BYTE* p = in;
    state.rect.left = static_cast<LONG>(Get32(p));
    state.rect.top = static_cast<LONG>(Get32(p));
    state.rect.right = static_cast<LONG>(Get32(p));
    state.rect.bottom = static_cast<LONG>(Get32(p));
    state.maximized = static_cast<BOOL>(Get32(p));
    state.id.Data1 = Get32(p);
    state.id.Data2 = Get16(p);
    state.id.Data3 = Get16(p);
    std::memcpy(state.id.Data4, p, 8);
    return true;
}

bool ReadWindowState(SRegKey& key, const char16_t* name, PaneBayWindowState& state)
{
    // One byte more than a state holds, so that a longer value is told apart.
    BYTE bytes[kWindowStateSize + 1] = {};
    const DWORD got = key.GetBinary(kWindowStateSection, name, bytes, sizeof bytes);
    return StateFromBytes(state, bytes, got);
}

bool WriteWindowState(SRegKey& key, const char16_t* name, const PaneBayWindowState& state)
{
    BYTE bytes[kWindowStateSize];
    StateToBytes(state, bytes);
    return key.WriteBinary(kWindowStateSection, name, bytes, kWindowStateSize);
}

}  // namespace panebay
