// The inside of a device context (private to platform/gfx).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <QTransform>

#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj_internal.h"

namespace platform::gfx {

// The on/off runs of a dashed thin pen as a bit mask over one period (bit k
// set when the k-th pixel of the period takes the pen colour); period 0 is solid.
struct DashPattern {
    uint32_t mask;
    int period;
};

// Thin lines on memory DCs are written straight into the bitmap's scanlines
// where that gives the painter's pixels; off sends them all through the
// painter (tests compare the two).
void SetDirectThinLines(bool on);

HDC RegisterDc(CDC* dc);
void UnregisterDc(HDC hdc);
CDC* LookupDc(HDC hdc);

// Everything SaveDC keeps.
struct DcState {
    HGDIOBJ pen = GetStockObject(BLACK_PEN);
    HGDIOBJ brush = GetStockObject(WHITE_BRUSH);
    HGDIOBJ font = GetStockObject(SYSTEM_FONT);
    HGDIOBJ palette = GetStockObject(DEFAULT_PALETTE);
    HGDIOBJ bitmap = nullptr;
    std::shared_ptr<GdiObject> penObj = LookupObject(pen);
    std::shared_ptr<GdiObject> brushObj = LookupObject(brush);
    std::shared_ptr<GdiObject> fontObj = LookupObject(font);
    std::shared_ptr<GdiObject> paletteObj = LookupObject(palette);
    std::shared_ptr<GdiObject> bitmapObj;
    std::optional<QFont> qfont;  // the selected font made for Qt, on first use
    COLORREF dcPenColor = 0;
    COLORREF dcBrushColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = 0;
    UINT textAlign = TA_LEFT | TA_TOP;
    int fillMode = ALTERNATE;
    int rop2 = R2_COPYPEN;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int graphicsMode = GM_COMPATIBLE;
    int stretchMode = 1;
    int charExtra = 0;
    QTransform world;
    CPoint viewportOrg;
    CPoint windowOrg;
    CPoint current;
    bool hasClip = false;
    QRegion clip;  // device pixels
};

}  // namespace platform::gfx

struct CDC::Impl final : platform::gfx::DcPainterOwner {
    using DcState = platform::gfx::DcState;
    using GdiObject = platform::gfx::GdiObject;

    enum class Kind { None, Info, Memory, Painter };

    explicit Impl(CDC* owner) : self(owner) {}
    ~Impl() { ReleaseBitmap(); }

    CDC* self;
    Kind kind = Kind::None;
    int width = 0;
    int height = 0;
    int bits = 32;
    int dpi = 96;
    bool recording = false;
    DcState s;
    std::vector<DcState> saved;
    QPainter* external = nullptr;
    std::unique_ptr<QPainter> own;
    HBITMAP defaultBitmap = nullptr;

    void Reset() {
        s = DcState();
        saved.clear();
    }

    void FinishPainting() override {
        if (own) {
            own->end();
            own.reset();
        }
    }

    // The painter of the surface, or null for contexts that paint nothing.
    QPainter* Painter();
    HGDIOBJ SelectBitmap(HGDIOBJ bitmap);
    void ReleaseBitmap();

    QTransform Transform() const;
    POINT Device(const QTransform& t, double x, double y) const;
    QRegion SurfaceRegion() const { return QRegion(0, 0, width, height); }
    QRegion VisibleRegion() const { return s.hasClip ? s.clip.intersected(SurfaceRegion()) : SurfaceRegion(); }

    // Colours, pens and brushes as Qt draws them here.
    QColor Color(COLORREF c) const;
    LOGPEN CurrentPen() const;
    LOGBRUSH CurrentBrush() const;
    const QFont& Font();

    // Drawing helpers over logical-coordinate paths.
    void Stroke(const QPainterPath& path);
    // Polylines of counts[i] points each (no path built for thin pens).
    void StrokeLines(const POINT* pts, const DWORD* counts, int figures);
    static bool IsThin(const LOGPEN& lp);
    QColor PenColor(const LOGPEN& lp) const;  // as the raster op shows it
    // Thin lines through thinPoints, figures of thinCounts points each, in device pixels.
    void StrokeThin(const QColor& color, int style);
    bool StrokeThinDirect(const QColor& color, const platform::gfx::DashPattern& dash);
    std::vector<QPoint> thinPoints;
    std::vector<int> thinCounts;
    void Fill(const QPainterPath& path, Qt::FillRule rule);
    void FillWithBrush(const QPainterPath& path, const LOGBRUSH& brush, Qt::FillRule rule);
    void Dot(double x, double y);

    // Recording.
    platform::gfx::DcCall& Record(const char* name);
    void AddPoints(platform::gfx::DcCall& call, const POINT* pts, int n) const;
};
