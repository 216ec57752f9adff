// SGuid: a 16-byte GUID value with creation, ordering and the 36-character
// text form (8-4-4-4-12 hexadecimal digits, upper case).
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class SGuid {
public:
    // The nil value (all zero) until Create, CreateNil or FromString.
    SGuid() : m_guid{} {}
    SGuid(const SGuid&) = default;
    SGuid& operator=(const SGuid&) = default;
    // A null pointer gives the nil value.
    SGuid(const GUID* p) { *this = p; }
    SGuid& operator=(const GUID* p) {
        m_guid = p ? *p : GUID{};
        return *this;
    }

    bool operator==(const SGuid& o) const { return Compare(&m_guid, &o.m_guid) == 0; }
    bool operator==(const GUID* p) const { return Compare(&m_guid, p) == 0; }
    bool operator!=(const SGuid& o) const { return !(*this == o); }
    bool operator!=(const GUID* p) const { return !(*this == p); }

    operator GUID*() const { return const_cast<GUID*>(&m_guid); }
    // Data1 as a signed 32-bit number.
    explicit operator LONG() const { return static_cast<LONG>(m_guid.Data1); }

    // -1, 0 or 1: Data1, Data2, Data3 as unsigned numbers, then Data4 byte by
    // byte. A null pointer counts as the nil value.
    static int Compare(const GUID* a, const GUID* b);

    // A new random (version 4) value; true.
    bool Create();
    static SGuid CreateNew();
    bool CreateNil();
    static bool IsNil(const GUID* p);

    // Accepts the text with or without braces, digits in either case. False
    // (value unchanged) for anything else.
    bool FromString(const char16_t* text);
    // The parsed value, or nil when the text is not a GUID.
    static SGuid Create(const char16_t* text);

    CStringW ToString(bool braces) const { return ToString(&m_guid, braces); }
    // Upper case, "{...}" with braces; empty for a null pointer.
    static CStringW ToString(const GUID* p, bool braces);

    const GUID& Get() const { return m_guid; }

private:
    GUID m_guid;
};

static_assert(sizeof(SGuid) == 16);
