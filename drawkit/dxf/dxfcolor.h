// The colour of DXF objects: an AutoCAD Color Index (0 by block, 1-255
// palette colours, 256 by layer) with its names and its conversion to and
// from Windows COLORREF values (0x00BBGGRR).
#pragma once

#include <cstdint>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class SDxfColor {
public:
    enum DefaultColor : int {
        ByBlock = 0,
        Red = 1,
        Yellow = 2,
        Green = 3,
        Cyan = 4,
        Blue = 5,
        Magenta = 6,
        White = 7,
        ByLayer = 256,
    };

    SDxfColor() = default;
    SDxfColor(int index) : m_index(static_cast<uint16_t>(index)) {}
    SDxfColor(DefaultColor index) : m_index(static_cast<uint16_t>(index)) {}
    // The nearest palette index of a COLORREF.
    explicit SDxfColor(DWORD colorRef) : m_index(static_cast<uint16_t>(NearestIndex(colorRef))) {}
    SDxfColor(const SDxfColor&) = default;

    SDxfColor& operator=(const SDxfColor&) = default;
    SDxfColor& operator=(int index) {
        m_index = static_cast<uint16_t>(index);
        return *this;
    }
    SDxfColor& operator=(DefaultColor index) {
        m_index = static_cast<uint16_t>(index);
        return *this;
    }
    SDxfColor& operator=(DWORD colorRef) {
        m_index = static_cast<uint16_t>(NearestIndex(colorRef));
        return *this;
    }

    bool operator==(const SDxfColor& o) const { return m_index == o.m_index; }
    bool operator!=(const SDxfColor& o) const { return m_index != o.m_index; }
    bool operator==(DefaultColor c) const { return m_index == static_cast<uint16_t>(c); }
    bool operator!=(DefaultColor c) const { return m_index != static_cast<uint16_t>(c); }

    operator int() const { return m_index; }
    DWORD ToColorRef() const { return GetColorRef(m_index); }

    bool SetColor(int index) {
        m_index = static_cast<uint16_t>(index);
        return true;
    }
    // The index reduced to 8 colours (bits 3), kept (bits 8) or reduced to 16
    // colours (any other value).
    int GetColor(int bits) const;

    CString GetColorName() const { return GetColorName(*this); }
    static CString GetColorName(SDxfColor color);
    static DWORD GetColorRef(int index);
    // The palette index 1-255 nearest to a COLORREF (sum of channel
    // differences; the highest index wins a tie).
    static int NearestIndex(DWORD colorRef);

private:
    uint16_t m_index = ByLayer;
};
