// The curve drawing of the second Windows drawing library, on a device
// context: pens with a real width and an alpha, polylines, cardinal curves
// and chains of cubic Béziers. Figures go through the context's origins and
// world transform like its own primitives, and are recorded by a recording
// context (names "DrawLines", "DrawCurve", "DrawBeziers").
#pragma once

#include <vector>

#include "platform/core/types.h"

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;

enum Status { Ok = 0, GenericError = 1, InvalidParameter = 2 };

enum SmoothingMode {
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};

struct PointF {
    REAL X = 0;
    REAL Y = 0;
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
};

struct Point {
    INT X = 0;
    INT Y = 0;
    Point() = default;
    Point(INT x, INT y) : X(x), Y(y) {}
};

class Color {
public:
    Color() = default;  // opaque black
    Color(BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(a, r, g, b)) {}
    explicit Color(ARGB argb) : argb_(argb) {}
    ARGB GetValue() const { return argb_; }
    BYTE GetA() const { return static_cast<BYTE>(argb_ >> 24); }
    BYTE GetR() const { return static_cast<BYTE>(argb_ >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(argb_ >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(argb_); }
    // Opaque, from the low 24 bits.
    void SetFromCOLORREF(COLORREF c) { argb_ = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }
    COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }
    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
        return (DWORD(a) << 24) | (DWORD(r) << 16) | (DWORD(g) << 8) | DWORD(b);
    }

private:
    ARGB argb_ = 0xFF000000u;
};

class Pen {
public:
    explicit Pen(const Color& color, REAL width = 1.0f) : color_(color), width_(width) {}
    Status SetColor(const Color& color) {
        color_ = color;
        return Ok;
    }
    Status GetColor(Color* color) const {
        if (!color) return InvalidParameter;
        *color = color_;
        return Ok;
    }
    Status SetWidth(REAL width) {
        if (!(width >= 0)) return InvalidParameter;
        width_ = width;
        return Ok;
    }
    REAL GetWidth() const { return width_; }
    const Color& ColorValue() const { return color_; }

private:
    Color color_;
    REAL width_;
};

class Graphics {
public:
    explicit Graphics(HDC dc) : dc_(dc) {}
    static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }
    Status SetSmoothingMode(SmoothingMode mode) {
        mode_ = mode;
        return Ok;
    }
    SmoothingMode GetSmoothingMode() const { return mode_; }
    Status GetLastStatus() const { return last_; }

    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status DrawLines(const Pen* pen, const Point* points, INT count);
    // The cardinal spline through the points (tension 0 gives straight lines).
    Status DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension = 0.5f);
    Status DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension = 0.5f);
    // Cubic Béziers: the first point, then three more per segment.
    Status DrawBeziers(const Pen* pen, const PointF* points, INT count);
    Status DrawBeziers(const Pen* pen, const Point* points, INT count);

private:
    Status Draw(const char* name, const Pen* pen, const std::vector<PointF>& bezier, bool curved);
    HDC dc_;
    SmoothingMode mode_ = SmoothingModeDefault;
    Status last_ = Ok;
};

// The Bézier points of the cardinal spline through count points: each
// segment Pi -> Pi+1 has the control points Pi + t (Pi+1 - Pi-1) / 3 and
// Pi+1 - t (Pi+2 - Pi) / 3, the end points standing in for their missing
// neighbours. 3 (count - 1) + 1 points; empty for fewer than two points.
std::vector<PointF> CardinalBeziers(const PointF* points, INT count, REAL tension);

}  // namespace Gdiplus
