// A Jw_cad drawing as its file gives it: header settings, layer groups,
// pens, line styles, text styles, objects, block definitions and embedded
// images. Serialize reads a whole file from a loading archive and writes the
// same layout to a storing one, the drawing's version deciding which
// optional parts are present.
#pragma once

#include <vector>

#include "drawkit/jww/object.h"

struct SJwwLayer {
    DWORD m_nState = 2;
    DWORD m_nValue = 0;  // kept
    CStringW m_strName;
    SJwwLayer() = default;
    SJwwLayer(UINT state, UINT value) : m_nState(state), m_nValue(value) {}
    void Serialize(CArchive& ar, int version);
};

struct SJwwGroup {
    DWORD m_nState = 0;
    DWORD m_nValue = 0;  // kept
    double m_dScale = 0.0;
    DWORD m_nValue2 = 0; // kept
    CStringW m_strName;
    SJwwLayer m_layers[16];
    SJwwGroup() = default;
    SJwwGroup(UINT state, UINT value, double scale, UINT value2)
        : m_nState(state), m_nValue(value), m_dScale(scale), m_nValue2(value2) {}
    // The group's values and its layers' values; the names are stored apart.
    void Serialize(CArchive& ar, int version);
};

struct SJwwPenInfo {
    DWORD m_nColor = 0xFFFFFF;  // display colour, RGB
    DWORD m_nDispValue = 1;
    DWORD m_nPrintValue = 1;
    DWORD m_nPrintWidth = 1;    // 1/600 inch
    double m_dPrintValue = 0.2;
    SJwwPenInfo() = default;
    SJwwPenInfo(UINT color, UINT disp, UINT print, UINT width)
        : m_nColor(color), m_nDispValue(disp), m_nPrintValue(print), m_nPrintWidth(width) {}
    void SerializeDisp(CArchive& ar, int version);
    void SerializePrint(CArchive& ar, int version);
};

struct SJwwSxfPenInfo : SJwwPenInfo {
    CStringW m_strName;
    SJwwSxfPenInfo() = default;
    SJwwSxfPenInfo(UINT color, UINT disp, UINT print, UINT width) : SJwwPenInfo(color, disp, print, width) {}
    // The name, then the pen's print part.
    void SerializePrint(CArchive& ar, int version);
};

struct SJwwLineStyle {
    DWORD m_nPattern = 0xFFFFFFFF;
    DWORD m_nBits = 32;
    DWORD m_nValue = 1;
    DWORD m_nPitch = 1;
    SJwwLineStyle() = default;
    SJwwLineStyle(UINT pattern, UINT bits, UINT value, UINT pitch)
        : m_nPattern(pattern), m_nBits(bits), m_nValue(value), m_nPitch(pitch) {}
    void Serialize(CArchive& ar, int version);
};

struct SJwwRandomLine {
    DWORD m_values[5] = {0, 0, 0, 0, 0};
    SJwwRandomLine() = default;
    SJwwRandomLine(UINT a, UINT b, UINT c, UINT d, UINT e) : m_values{a, b, c, d, e} {}
    void Serialize(CArchive& ar, int version);
};

struct SJwwSxfLineStyle : SJwwLineStyle {
    CStringW m_strName;
    DWORD m_nSegments = 0;
    double m_dSegments[10] = {};
    SJwwSxfLineStyle() = default;
    SJwwSxfLineStyle(UINT pattern, UINT bits, UINT value, UINT pitch) : SJwwLineStyle(pattern, bits, value, pitch) {}
    // The user-defined part: name, segment count and ten values.
    void SerializeUDLType(CArchive& ar, int version);
};

struct SJwwTextStyle {
    double m_dValues[3] = {0, 0, 0};
    DWORD m_nValue = 0;
    SJwwTextStyle() = default;
    SJwwTextStyle(double a, double b, double c, UINT d) : m_dValues{a, b, c}, m_nValue(d) {}
    void Serialize(CArchive& ar, int version);
};

struct SJwwMark {
    double m_dValue = 0.0;
    GPoint2d m_pt;
    DWORD m_nValue = 0;  // stored from version 300
    SJwwMark() = default;
    SJwwMark(double v, const GPoint2d& pt, UINT n) : m_dValue(v), m_pt(pt), m_nValue(n) {}
    void Serialize(CArchive& ar, int version);
};

// An embedded image: its file name and the bytes of its image file (BMP,
// JPEG, PNG or GIF), kept as stored so that writing gives them back.
struct SJwwBitmap {
    CStringW m_strName;
    std::vector<BYTE> m_image;
    SJwwBitmap() = default;
    explicit SJwwBitmap(const CStringW& name) : m_strName(name) {}
    void Serialize(CArchive& ar, int version);
    // The image format its name selects when it is encoded: "bmp", "jpeg",
    // "png" or "gif" (by the extension after the last dot, case-sensitive;
    // anything else is "bmp").
    static const char* FormatOfName(const CStringW& name);
};

class SJwwData {
public:
    SJwwData();
    ~SJwwData();
    SJwwData(const SJwwData&) = delete;
    SJwwData& operator=(const SJwwData&) = delete;

    void Serialize(CArchive& ar);

    // The first block definition with that number; null when none has it.
    SJwwBlock* GetBlock(UINT number) const;
    // Appends the rectangles of the areas where at least 100 objects
    // overlap, most crowded first; returns the array's size.
    int GetLayoutRect(SArray<SRect2d>& rects) const;

    DWORD m_nVersion = 0;
    CStringA m_strMemo;  // Shift-JIS, kept as stored
    DWORD m_nPaper = 0;
    DWORD m_nValue = 0;  // kept
    SJwwGroup m_groups[16];

    // Kept header values, in file order.
    DWORD m_nHead8[5] = {};
    DWORD m_nHead10a = 0;
    GPoint2d m_ptHead10a;
    double m_dHead10a = 0.0;
    DWORD m_nHead10b[2] = {};
    double m_dHead10b = 0.0;
    GPoint2d m_ptHead10b[2];
    double m_dHead13[2] = {};
    DWORD m_nHead13 = 0;
    double m_dHead13b = 0.0;
    double m_dHead14[2] = {};
    DWORD m_nHead15 = 0;
    double m_dHead15a = 0.0;
    GPoint2d m_ptHead15a;
    double m_dHead15b = 0.0;
    GPoint2d m_ptHead15b;
    SJwwMark m_marks[8];
    double m_dHead17 = 0.0;
    DWORD m_nHead17 = 0;
    double m_dHead18[11] = {};
    SJwwPenInfo m_pens[10];
    SJwwLineStyle m_lineStyles[14];
    SJwwRandomLine m_randomLines[5];
    DWORD m_nHead23[11] = {};
    DWORD m_nHead24[5] = {};
    double m_dHead24[5] = {};
    double m_dHead25a = 0.0;
    GPoint2d m_ptHead25;
    double m_dHead25b = 0.0;
    DWORD m_nHead26[2] = {};
    SJwwSxfPenInfo m_sxfPens[257];
    SJwwSxfLineStyle m_sxfLineStyles[33];
    SJwwTextStyle m_textStyles[10];
    double m_dHead29a[3] = {};
    DWORD m_nHead29a[2] = {};
    double m_dHead29b[2] = {};
    DWORD m_nHead29b = 0;
    double m_dHead29c[6] = {};

    SPArray<SJwwObject> m_objects;  // owned
    SPArray<SJwwObject> m_blocks;   // owned, each an SJwwBlock
    SPArray<SJwwBitmap> m_bitmaps;  // owned

    // Nesting of block definitions being read (bounded against hostile files).
    int m_nReadDepth = 0;
    static constexpr int kMaxBlockDepth = 256;

private:
    static void DeleteAll(SPArray<SJwwObject>& list);
};
