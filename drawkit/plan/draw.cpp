// Drawing of the plan objects' drawing caches through the view's device
// context, and the view's pens and brushes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "drawkit/plan/document.h"
#include "drawkit/plan/text.h"
#include "drawkit/plan/view.h"
#include "platform/gfx/gdi.h"

namespace {

HGDIOBJ Obj(HPEN p) { return reinterpret_cast<HGDIOBJ>(p); }
HGDIOBJ Obj(HBRUSH b) { return reinterpret_cast<HGDIOBJ>(b); }
HGDIOBJ Obj(HFONT f) { return reinterpret_cast<HGDIOBJ>(f); }

// Restores the pen and brush of the device context on leaving.
class PenBrushScope {
public:
    PenBrushScope(HDC dc, HPEN pen, HBRUSH brush)
        : m_dc(dc), m_pen(SelectObject(dc, Obj(pen))), m_brush(SelectObject(dc, Obj(brush))) {}
    ~PenBrushScope() {
        if (m_pen) SelectObject(m_dc, m_pen);
        if (m_brush) SelectObject(m_dc, m_brush);
    }
    PenBrushScope(const PenBrushScope&) = delete;
    PenBrushScope& operator=(const PenBrushScope&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_pen;
    HGDIOBJ m_brush;
};

void DrawClosedRect(HDC dc, const SPlanView& view, const SRectangle& r) {
    CPoint points[5];
    view.GPtoSP(r, points);
    Polyline(dc, points, 5);
}

}  // namespace

void SPlanObject::Draw(HDC dc, SPlanView& view, bool selected) {
    if (!m_pDrawData) return;
    const SPlanDrawData& data = *m_pDrawData;
    const SDrawkit* doc = GetDrawkit();
    const bool noWidth = doc && doc->GetLineWidth(data.lineColor) == 0.0;
    const bool suppressed = view.IsPrinting() && noWidth;
    const bool printing = view.IsPrinting();
    PenBrushScope scope(dc, view.GetFocusPen(), view.GetBackBrush());

    if (selected && data.outline.GetSize() > 0) {
        std::vector<CPoint> points(data.outline.GetSize());
        view.GPtoSP(data.outline, points.data());
        Polyline(dc, points.data(), static_cast<int>(points.size()));
    }
    if (data.lines.GetSize() > 0 && !suppressed) {
        SelectObject(dc, Obj(view.GetColorPen(data.lineColor, selected)));
        CPoint* points = nullptr;
        int* counts = nullptr;
        view.GPtoSP(data.lines, points, counts);
        std::vector<DWORD> sizes(counts, counts + data.lines.GetSize());
        PolyPolyline(dc, points, sizes.data(), static_cast<DWORD>(sizes.size()));
        delete[] points;
        delete[] counts;
    }
    if (data.textPositions.GetSize() > 0 && !suppressed) {
        const double pixels = view.GetScale() * data.textHeight;
        if (!printing && pixels <= 4.5) {
            SelectObject(dc, Obj(view.GetColorEdge(data.textColor, false)));
            for (int i = 0; i < data.textRects.GetSize(); ++i) DrawClosedRect(dc, view, data.textRects[i]);
        } else {
            if (!printing && pixels >= 12.0) {
                SelectObject(dc, Obj(view.GetColorBrush(data.textColor, false)));
                SelectObject(dc, (selected || noWidth) ? Obj(view.GetColorEdge(data.textColor, true))
                                                       : GetStockObject(NULL_PEN));
                if (data.textOutlines.GetSize() > 0) {
                    CPoint* points = nullptr;
                    int* counts = nullptr;
                    view.GPtoSP(data.textOutlines, points, counts);
                    PolyPolygon(dc, points, counts, static_cast<int>(data.textOutlines.GetSize()));
                    delete[] points;
                    delete[] counts;
                }
            } else if (data.textStyle) {
                SetTextColor(dc, view.GetColor(data.textColor, false));
                const int oldMode = SetBkMode(dc, TRANSPARENT);
                for (int i = 0; i < data.texts.GetSize() && i < data.textPositions.GetSize(); ++i) {
                    const CString& text = data.texts[i];
                    if (text.IsEmpty()) continue;
                    SRadian angle = (i < data.textRects.GetSize() ? data.textRects[i].GetAngle() : SRadian()) -
                                    view.GetAngle();
                    if (!view.IsTurnTopAndBottom()) angle = SRadian() - angle;
                    HFONT font = data.textStyle->GetFont(pixels, data.textWidth, angle);
                    if (!font) continue;
                    HGDIOBJ old = SelectObject(dc, Obj(font));
                    const GPoint2d p = view.GPtoSP(data.textPositions[i]);
                    ExtTextOutW(dc, SPlanView::Round(p.x), SPlanView::Round(p.y), 0, nullptr, text.GetString(),
                                static_cast<UINT>(text.GetLength()), nullptr);
                    if (old) SelectObject(dc, old);
                }
                SetBkMode(dc, oldMode);
            }
            if (!printing) {
                SelectObject(dc, Obj(view.GetFocusPen()));
                for (int i = 0; i < data.texts.GetSize() && i < data.textRects.GetSize(); ++i)
                    if (data.texts[i].IsEmpty()) DrawClosedRect(dc, view, data.textRects[i]);
            }
        }
    }
    if (data.points.GetSize() > 0 && !suppressed) {
        const LONG r = SPlanView::Round(view.GetScale() * data.pointRadius);
        SelectObject(dc, Obj(view.GetColorEdge(data.pointColor, selected)));
        SelectObject(dc, Obj(view.GetColorBrush(data.pointColor, selected)));
        for (int i = 0; i < data.points.GetSize(); ++i) {
            const GPoint2d p = view.GPtoSP(data.points[i]);
            const LONG x = SPlanView::Round(p.x);
            const LONG y = SPlanView::Round(p.y);
            Ellipse(dc, x - r, y - r, x + r, y + r);
        }
    }
}

void SPlanObjects::Draw(HDC dc, SPlanView& view, bool selected) {
    RECT clip{};
    const bool test = !view.IsPrinting();
    if (test) GetClipBox(dc, &clip);
    for (int i = GetSize() - 1; i >= 0; --i) {
        SPlanObject* child = m_Children[i];
        if (test) {
            SRectangle r(view.GetAngle());
            child->GetObjectRect(r, true);
            const SRectangle s = view.GPtoSP(r);
            double left = s[0].x, right = s[0].x, top = s[0].y, bottom = s[0].y;
            for (int k = 1; k < 4; ++k) {
                left = std::min(left, s[k].x);
                right = std::max(right, s[k].x);
                top = std::min(top, s[k].y);
                bottom = std::max(bottom, s[k].y);
            }
            if (!(left < clip.right && right > clip.left && top < clip.bottom && bottom > clip.top)) continue;
        }
        child->Draw(dc, view, selected);
    }
}

namespace {
bool IsLayerDrawn(const SPlanObject* child, const SPlanView& view) {
    const SPlanLayer* layer = dynamic_cast<const SPlanLayer*>(child);
    if (!layer) return false;
    return view.IsPrinting() ? layer->IsPrint() : layer->IsShow();
}
}  // namespace

void SDrawkit::Draw(HDC dc, SPlanView& view, bool selected) {
    for (int i = GetSize() - 1; i >= 0; --i)
        if (IsLayerDrawn(m_Children[i], view)) m_Children[i]->Draw(dc, view, selected);
}

void SDrawkit::DrawWithOpenGL(SPlanView& view, bool selected) {
    for (int i = GetSize() - 1; i >= 0; --i)
        if (IsLayerDrawn(m_Children[i], view)) m_Children[i]->DrawWithOpenGL(view, selected);
}

void SPlanText::Draw(HDC dc, SPlanView& view, bool selected) {
    SPlanObject::Draw(dc, view, selected);
    if (!selected) return;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, Obj(pen));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const GPoint2d p = view.GPtoSP(m_Position.ToGlobal(GetParentBase()) * GetLayerScale());
    const LONG x = SPlanView::Round(p.x);
    const LONG y = SPlanView::Round(p.y);
    Ellipse(dc, x - 3, y - 3, x + 4, y + 4);
    if (oldBrush) SelectObject(dc, oldBrush);
    if (old) SelectObject(dc, old);
    DeleteObject(Obj(pen));
}

// ---- the view's pens and brushes ----------------------------------------------------

void SPlanView::ReleaseObjects() {
    DeleteObject(Obj(m_hFocusPen));
    DeleteObject(Obj(m_hBackBrush));
    m_hFocusPen = nullptr;
    m_hBackBrush = nullptr;
    for (int i = 0; i < 32; ++i) {
        DeleteObject(Obj(m_ColorPens[i]));
        DeleteObject(Obj(m_ColorEdges[i]));
        DeleteObject(Obj(m_ColorBrushes[i]));
        m_ColorPens[i] = nullptr;
        m_ColorEdges[i] = nullptr;
        m_ColorBrushes[i] = nullptr;
    }
}

void SPlanView::Initialize(const SDrawkit* document) {
    const COLORREF back = GetBackColor();
    DeleteObject(Obj(m_hFocusPen));
    DeleteObject(Obj(m_hBackBrush));
    m_hFocusPen = CreatePen(PS_DOT, 1, back == 0xFFFFFF ? 0x02000000 : 0x02FFFFFF);
    m_hBackBrush = CreateSolidBrush(back);
    const bool bright = GetBrightness(back) > 0.5;
    for (int i = 1; i <= 15; ++i) {
        const SPlanColor color(i);
        COLORREF normal;
        if (IsColor()) {
            normal = color.GetRGB();
            if (normal == back) normal ^= 0xFFFFFF;
        } else {
            normal = bright ? 0x000000 : 0xFFFFFF;
        }
        normal |= 0x20000000;
        const COLORREF inverted = GetColor(color, true);
        const double width = document ? document->GetLineWidth(color) : 0.13;
        const bool hasWidth = std::fabs(width) > 0.0001;
        const int penWidth = IsDetail() ? std::max<LONG>(1, Round(width * m_dScale)) : 1;
        const int n = i * 2;
        for (int v = 0; v < 2; ++v) {
            DeleteObject(Obj(m_ColorPens[n + v]));
            DeleteObject(Obj(m_ColorEdges[n + v]));
            DeleteObject(Obj(m_ColorBrushes[n + v]));
        }
        if (hasWidth) {
            m_ColorPens[n] = CreatePen(PS_GEOMETRIC, penWidth, normal);
            m_ColorBrushes[n] = CreateSolidBrush(normal);
        } else if (!IsPrinting()) {
            m_ColorPens[n] = CreatePen(PS_DOT, 1, normal);
            m_ColorBrushes[n] = CreateHatchBrush(HS_FDIAGONAL, normal);
        } else {
            m_ColorPens[n] = nullptr;
            m_ColorBrushes[n] = nullptr;
        }
        m_ColorEdges[n] = CreatePen(PS_SOLID, 0, normal);
        m_ColorPens[n + 1] = CreatePen(PS_DOT, 1, inverted);
        m_ColorEdges[n + 1] = CreatePen(PS_SOLID, 0, inverted);
        m_ColorBrushes[n + 1] = CreateHatchBrush(HS_FDIAGONAL, inverted);
    }
}
