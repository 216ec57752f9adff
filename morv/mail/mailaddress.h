// One mailbox of a mail message: a display name (Shift-JIS, decoded) and an
// address without angle brackets.
#pragma once

#include "platform/core/archive.h"
#include "platform/core/cstring.h"

class SMailAddress {
public:
    SMailAddress() = default;
    SMailAddress(const CStringA& address, const CStringA& name) : m_strName(name), m_strAddress(address) {}

    bool IsEmpty() const { return m_strAddress.IsEmpty(); }
    // Parses "name <address>" or a bare address; false (nothing changed)
    // for a "<" after ">" or a "<" without ">".
    bool Read(const CStringA& text);
    // "=?iso-2022-jp?B?...?= <address>"; false with the text untouched when
    // there is no address.
    bool Write(CStringA& text) const;
    CStringA Write() const;

    void WriteData(CArchive& ar) const;
    void ReadData(CArchive& ar);

    CStringA m_strName;
    CStringA m_strAddress;
};
