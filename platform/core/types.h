// Windows-width integer types and the small value structs shared by every
// library. Everything here has the size and layout the stored files expect
// (little-endian, MSVC x64 field order); the static_asserts pin it down.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- integer widths -------------------------------------------------------
using BYTE = uint8_t;
using WORD = uint16_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using ULONG = uint32_t;
using LONG = int32_t;
using INT = int32_t;
using BOOL = int32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using DWORD64 = uint64_t;
using QWORD = uint64_t;
using __int64 = int64_t;
using CHAR = char;
using UCHAR = unsigned char;
using WCHAR = char16_t;
using TCHAR = char16_t;
using COLORREF = uint32_t;
using HRESULT = int32_t;
using DATE = double;
using FLOAT = float;
using WPARAM = uintptr_t;
using UINT_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using ULONG_PTR = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
using INT_PTR = intptr_t;

using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = char16_t*;
using LPCWSTR = const char16_t*;
using LPTSTR = char16_t*;
using LPCTSTR = const char16_t*;
using LPBYTE = BYTE*;
using LPVOID = void*;
using LPCVOID = const void*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Wide literals are UTF-16.
#ifndef _T
#define _T(x) u##x
#endif
#ifndef TEXT
#define TEXT(x) u##x
#endif

static_assert(sizeof(BYTE) == 1 && sizeof(WORD) == 2 && sizeof(DWORD) == 4 && sizeof(LONG) == 4);
static_assert(sizeof(LONGLONG) == 8 && sizeof(WCHAR) == 2 && sizeof(BOOL) == 4 && sizeof(DATE) == 8);
static_assert(sizeof(void*) == 8, "the layer assumes a 64-bit target like the original's x64 build");

// ---- handles --------------------------------------------------------------
// Handles are opaque 64-bit values issued by the layer's handle tables (never
// addresses of objects), so a stale handle is detectable. They are distinct
// pointer-sized types so that NULL comparisons keep working.
#define KIV_DECLARE_HANDLE(name) struct name##__; using name = name##__*
KIV_DECLARE_HANDLE(HWND);
KIV_DECLARE_HANDLE(HDC);
KIV_DECLARE_HANDLE(HKEY);
KIV_DECLARE_HANDLE(HGLOBAL);
KIV_DECLARE_HANDLE(HTREEITEM);
KIV_DECLARE_HANDLE(HINSTANCE);
KIV_DECLARE_HANDLE(HMENU);
KIV_DECLARE_HANDLE(HICON);
KIV_DECLARE_HANDLE(HCURSOR);
KIV_DECLARE_HANDLE(HBITMAP);
KIV_DECLARE_HANDLE(HPEN);
KIV_DECLARE_HANDLE(HBRUSH);
KIV_DECLARE_HANDLE(HFONT);
KIV_DECLARE_HANDLE(HRGN);
// Any drawing-object handle converts to HGDIOBJ (the drawing functions take all kinds).
using HGDIOBJ = void*;
KIV_DECLARE_HANDLE(HPALETTE);
KIV_DECLARE_HANDLE(HGLRC);
using HANDLE = void*;
using HMODULE = HINSTANCE;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

// ---- word helpers -----------------------------------------------------------
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define MAKEWORD(a, b) (static_cast<WORD>((static_cast<DWORD>(a) & 0xff) | ((static_cast<DWORD>(b) & 0xff) << 8)))
#define MAKELONG(a, b) (static_cast<LONG>((static_cast<DWORD>(a) & 0xffff) | ((static_cast<DWORD>(b) & 0xffff) << 16)))

// ---- HRESULT ------------------------------------------------------------------
#define S_OK (static_cast<HRESULT>(0))
#define S_FALSE (static_cast<HRESULT>(1))
#define E_FAIL (static_cast<HRESULT>(0x80004005u))
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057u))
#define E_OUTOFMEMORY (static_cast<HRESULT>(0x8007000Eu))
#define E_NOTIMPL (static_cast<HRESULT>(0x80004001u))
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

// ---- colours --------------------------------------------------------------------
// COLORREF is 0x00BBGGRR; the high byte carries flags (0x01 palette index,
// 0x02 palette-relative). Drawing uses the low 24 bits only.
constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xff); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xff); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xff); }
constexpr COLORREF PALETTERGB(int r, int g, int b) { return 0x02000000u | RGB(r, g, b); }
constexpr COLORREF PALETTEINDEX(WORD i) { return 0x01000000u | i; }

// MulDiv: a*b/c with a 64-bit intermediate, rounded half away from zero;
// -1 for a zero divisor or a result outside 32 bits.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

// ---- plain structs ----------------------------------------------------------------
struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
struct POINTS {
    SHORT x;
    SHORT y;
};
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
struct TIMESTAMP_STRUCT {
    SHORT year;
    USHORT month;
    USHORT day;
    USHORT hour;
    USHORT minute;
    USHORT second;
    ULONG fraction;  // nanoseconds
};
struct XFORM {
    FLOAT eM11;
    FLOAT eM12;
    FLOAT eM21;
    FLOAT eM22;
    FLOAT eDx;
    FLOAT eDy;
};
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

// The window placement kept in the settings store: 36 raw bytes.
// Constructed empty: a zero rectangle, not maximised, the nil GUID.
struct PaneBayWindowState {
    RECT rect{};
    BOOL maximized = 0;
    GUID id{};
};

static_assert(sizeof(POINT) == 8 && sizeof(SIZE) == 8 && sizeof(RECT) == 16);
static_assert(sizeof(GUID) == 16 && alignof(GUID) == 4);
static_assert(sizeof(SYSTEMTIME) == 16 && sizeof(FILETIME) == 8 && sizeof(TIMESTAMP_STRUCT) == 16);
static_assert(sizeof(XFORM) == 24 && sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(PaneBayWindowState) == 36);

// ---- CPoint / CSize / CRect -----------------------------------------------------------
class CSize;
class CRect;

class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(LONG ix, LONG iy) : POINT{ix, iy} {}
    constexpr CPoint(const POINT& p) : POINT(p) {}
    constexpr explicit CPoint(const SIZE& s) : POINT{s.cx, s.cy} {}
    void Offset(LONG dx, LONG dy) { x += dx; y += dy; }
    void Offset(const POINT& p) { x += p.x; y += p.y; }
    void SetPoint(LONG ix, LONG iy) { x = ix; y = iy; }
    bool operator==(const POINT& p) const { return x == p.x && y == p.y; }
    bool operator!=(const POINT& p) const { return !(*this == p); }
    CPoint& operator+=(const POINT& p) { x += p.x; y += p.y; return *this; }
    CPoint& operator-=(const POINT& p) { x -= p.x; y -= p.y; return *this; }
    CPoint operator+(const POINT& p) const { return CPoint(x + p.x, y + p.y); }
    CPoint operator-(const POINT& p) const { return CPoint(x - p.x, y - p.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
};

class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(LONG x, LONG y) : SIZE{x, y} {}
    constexpr CSize(const SIZE& s) : SIZE(s) {}
    constexpr explicit CSize(const POINT& p) : SIZE{p.x, p.y} {}
    void SetSize(LONG x, LONG y) { cx = x; cy = y; }
    bool operator==(const SIZE& s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(const SIZE& s) const { return !(*this == s); }
    CSize& operator+=(const SIZE& s) { cx += s.cx; cy += s.cy; return *this; }
    CSize& operator-=(const SIZE& s) { cx -= s.cx; cy -= s.cy; return *this; }
    CSize operator+(const SIZE& s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(const SIZE& s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

inline CPoint operator+(const CPoint& p, const CSize& s) { return CPoint(p.x + s.cx, p.y + s.cy); }
inline CPoint operator-(const CPoint& p, const CSize& s) { return CPoint(p.x - s.cx, p.y - s.cy); }

class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    constexpr CRect(const POINT& p, const SIZE& s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
    constexpr CRect(const POINT& tl, const POINT& br) : RECT{tl.x, tl.y, br.x, br.y} {}

    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool PtInRect(const POINT& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(LONG l, LONG t, LONG r, LONG b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT r) { *static_cast<RECT*>(this) = *r; }
    bool EqualRect(LPCRECT r) const { return left == r->left && top == r->top && right == r->right && bottom == r->bottom; }
    void NormalizeRect();
    void InflateRect(LONG x, LONG y) { left -= x; top -= y; right += x; bottom += y; }
    void InflateRect(const SIZE& s) { InflateRect(s.cx, s.cy); }
    void InflateRect(LONG l, LONG t, LONG r, LONG b) { left -= l; top -= t; right += r; bottom += b; }
    void InflateRect(LPCRECT r) { InflateRect(r->left, r->top, r->right, r->bottom); }
    void DeflateRect(LONG x, LONG y) { InflateRect(-x, -y); }
    void DeflateRect(const SIZE& s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(LONG l, LONG t, LONG r, LONG b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(LPCRECT r) { DeflateRect(r->left, r->top, r->right, r->bottom); }
    void OffsetRect(LONG x, LONG y) { left += x; right += x; top += y; bottom += y; }
    void OffsetRect(const POINT& p) { OffsetRect(p.x, p.y); }
    void OffsetRect(const SIZE& s) { OffsetRect(s.cx, s.cy); }
    void MoveToXY(LONG x, LONG y) { OffsetRect(x - left, y - top); }
    void MoveToXY(const POINT& p) { MoveToXY(p.x, p.y); }
    // An empty intersection leaves the rectangle all zero (and returns false).
    bool IntersectRect(LPCRECT a, LPCRECT b);
    // Empty operands are ignored; an empty result is all zero.
    bool UnionRect(LPCRECT a, LPCRECT b);

    bool operator==(const RECT& r) const { return EqualRect(&r); }
    bool operator!=(const RECT& r) const { return !EqualRect(&r); }
    CRect& operator=(const RECT& r) { CopyRect(&r); return *this; }
    CRect& operator&=(const RECT& r) { IntersectRect(this, &r); return *this; }
    CRect& operator|=(const RECT& r) { UnionRect(this, &r); return *this; }
    CRect operator&(const RECT& r) const { CRect t; t.IntersectRect(this, &r); return t; }
    CRect operator|(const RECT& r) const { CRect t; t.UnionRect(this, &r); return t; }
    CRect operator+(const POINT& p) const { CRect t(*this); t.OffsetRect(p); return t; }
    CRect operator-(const POINT& p) const { CRect t(*this); t.OffsetRect(-p.x, -p.y); return t; }
    CRect& operator+=(const POINT& p) { OffsetRect(p); return *this; }
    CRect& operator-=(const POINT& p) { OffsetRect(-p.x, -p.y); return *this; }
};

static_assert(sizeof(CPoint) == 8 && sizeof(CSize) == 8 && sizeof(CRect) == 16);
