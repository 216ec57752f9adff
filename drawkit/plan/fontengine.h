// The text engine behind plan text styles: font creation, metrics at cell
// height 1000, extents and native glyph outlines. The process uses one engine;
// tests install a deterministic one.
#pragma once

#include <vector>

#include "object/point.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

struct SPlanFontSpec {
    CString face;
    int height = 0;
    int width = 0;
    int escapement = 0;  // tenths of a degree
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

struct SPlanFontMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int aveCharWidth = 0;
};

// One record of a native outline: 1 straight line(s), 2 quadratic spline,
// 3 cubic spline; the points continue from the current point.
struct SPlanGlyphCurve {
    int type = 1;
    std::vector<GPoint2d> points;
};

// A closed contour: its start point and its curve records, in font units
// with y upwards from the glyph origin on the baseline.
struct SPlanGlyphContour {
    GPoint2d start;
    std::vector<SPlanGlyphCurve> curves;
};

struct SPlanGlyph {
    std::vector<SPlanGlyphContour> contours;
    double advance = 0.0;  // the cell's x increment
};

class SPlanFontEngine {
public:
    virtual ~SPlanFontEngine() = default;
    // Null when the font cannot be made.
    virtual HFONT CreateFont(const SPlanFontSpec& spec) = 0;
    virtual void DeleteFont(HFONT font) = 0;
    virtual bool GetMetrics(HFONT font, SPlanFontMetrics& out) = 0;
    // The advance width of the text in the font's units.
    virtual bool GetTextExtent(HFONT font, const char16_t* text, int length, double& cx) = 0;
    // False when the character has no outline to give.
    virtual bool GetGlyph(HFONT font, char16_t ch, SPlanGlyph& out) = 0;
};

// The engine in use (never null). Until another is installed it is the
// device-context layer's fonts, measured on an information context of the
// display, with glyph outlines from Qt (none without a GUI application).
SPlanFontEngine& GetPlanFontEngine();
// Installs an engine (not owned); null restores the built-in one.
void SetPlanFontEngine(SPlanFontEngine* engine);
