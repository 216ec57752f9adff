// The plan colour: one byte, a palette index shared by every plan object.
#pragma once

#include "drawkit/dxf/dxfcolor.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class SPlanArchive;

class SPlanColor {
public:
    enum DefaultColor {
        ByParent = 0,
        Red = 1,
        Yellow = 2,
        Green = 3,
        Cyan = 4,
        Blue = 5,
        Magenta = 6,
        White = 7,
        Gray = 8,
        DarkRed = 9,
        DarkYellow = 10,
        DarkGreen = 11,
        DarkCyan = 12,
        DarkBlue = 13,
        DarkMagenta = 14,
        LightGray = 15,
        ByLayer = 16,
    };

    SPlanColor() = default;
    SPlanColor(const SPlanColor&) = default;
    SPlanColor(int index) : m_index(static_cast<BYTE>(index)) {}
    SPlanColor(DefaultColor c) : m_index(static_cast<BYTE>(c)) {}
    // The nearest of the palette colours 1..15 to an RGB value.
    explicit SPlanColor(DWORD rgb) : m_index(Nearest(rgb)) {}
    // DXF colour 256 gives ByLayer, any other its reduction to 16 colours.
    explicit SPlanColor(const SDxfColor& dxf) : m_index(FromDxf(dxf)) {}

    SPlanColor& operator=(const SPlanColor&) = default;
    SPlanColor& operator=(int index) {
        m_index = static_cast<BYTE>(index);
        return *this;
    }
    SPlanColor& operator=(DefaultColor c) {
        m_index = static_cast<BYTE>(c);
        return *this;
    }
    SPlanColor& operator=(DWORD rgb) {
        m_index = Nearest(rgb);
        return *this;
    }

    bool operator==(const SPlanColor& c) const { return m_index == c.m_index; }
    bool operator!=(const SPlanColor& c) const { return m_index != c.m_index; }
    bool operator==(DefaultColor c) const { return m_index == static_cast<BYTE>(c); }
    bool operator!=(DefaultColor c) const { return m_index != static_cast<BYTE>(c); }

    operator char() const { return static_cast<char>(m_index); }
    // The palette RGB (0x00BBGGRR); white for bytes outside the table.
    operator DWORD() const { return GetRGB(); }
    DWORD GetRGB() const;

    char GetColor() const { return static_cast<char>(m_index); }
    BYTE GetIndex() const { return m_index; }
    bool SetColor(char c) {
        m_index = static_cast<BYTE>(c);
        return true;
    }

    // The DXF colour number: 256 (by layer) for ByLayer and bytes outside the table.
    int GetDxfColor() const;
    // From a DXF colour number: 256 gives ByLayer; the palette colours of the
    // table map back to their index; other numbers take the nearest palette
    // colour of their 16-colour reduction, given by the caller.
    static SPlanColor FromDxfColor(int dxf, int reducedIndex);
    SDxfColor ToDxfColor() const { return SDxfColor(GetDxfColor()); }

    CString GetColorName() const { return GetColorName(*this); }
    static CString GetColorName(const SPlanColor& c);

    bool Read(SPlanArchive& ar);
    bool Write(SPlanArchive& ar) const;

private:
    static BYTE Nearest(DWORD rgb);
    static BYTE FromDxf(const SDxfColor& dxf) {
        return static_cast<int>(dxf) == 256 ? BYTE(ByLayer) : static_cast<BYTE>(dxf.GetColor(4));
    }
    BYTE m_index = 0;
};

static_assert(sizeof(SPlanColor) == 1);
