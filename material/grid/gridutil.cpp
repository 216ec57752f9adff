#include "material/grid/gridutil.h"

#include <cmath>

#include "material/element/material.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "morv/calc.h"
#include "morv/numbers.h"
#include "morv/text.h"
#include "platform/core/archive.h"

namespace grid {

bool Evaluate(const CStringW& text, double& value) {
    SCalculater calc(text);
    double v = 0.0;
    if (!calc.Answer(v) || !std::isfinite(v)) return false;
    value = v;
    return true;
}

CStringW FormatValue(double value) { return FormatFloatW(value, 2, true, false); }

void StoreLabels(CArchive& ar, const SArray<CStringW>& labels) {
    ar.WriteCount(static_cast<DWORD_PTR>(labels.GetSize()));
    for (INT_PTR i = 0; i < labels.GetSize(); ++i) {
        CStringA text;
        UnicodeToMBSC(text, labels[i].GetString());
        ar << text;
    }
}

void LoadLabels(CArchive& ar, SArray<CStringW>& labels, bool plainCount) {
    DWORD_PTR n = 0;
    if (plainCount) {
        DWORD count = 0;
        ar >> count;
        n = count;
    } else {
        n = ar.ReadCount();
    }
    ar.CheckCount(n, 1);  // a string takes at least its length byte
    labels.RemoveAll();
    labels.SetSize(static_cast<INT_PTR>(n));
    for (DWORD_PTR i = 0; i < n; ++i) {
        CStringA text;
        ar >> text;
        CStringW wide;
        MBSCToUnicode(wide, text.GetString());
        labels[static_cast<INT_PTR>(i)] = wide;
    }
}

void LoadDoubles(CArchive& ar, SArray<double>& values, DWORD_PTR n) {
    ar.CheckCount(n, sizeof(double));
    values.RemoveAll();
    values.SetSize(static_cast<INT_PTR>(n));
    for (DWORD_PTR i = 0; i < n; ++i) ar >> values[static_cast<INT_PTR>(i)];
}

LabelPens::LabelPens(CDC* d, COLORREF line, COLORREF text, COLORREF fill)
    : dc(d),
      linePen(PS_DASHDOT, 1, line),
      focusPen(PS_DASHDOT, 1, RGB(255, 0, 0)),
      dotPen(PS_DOT, 1, text),
      solidPen(PS_SOLID, 1, text),
      thickPen(PS_SOLID, 5, text),
      brush(fill) {}

LabelPens::~LabelPens() {
    if (oldPen) dc->SelectObject(oldPen);
    if (oldBrush) dc->SelectObject(oldBrush);
}

COLORREF CoreLineColor(CDC* dc, int mode) {
    if (dc->IsPrinting()) return SView::GetTextColor();
    return SView::PartsColor(1, mode != 1);
}

POINT DevicePoint(const SView& view, const GPoint3d& p) {
    const GPoint2d d = view.GetPoint2d(p);
    return POINT{GeomRound(d.x), GeomRound(d.y)};
}

int RoundHalf(double v) { return GeomRound(v); }

namespace {
// Device coordinates kept where their sums and differences cannot overflow.
int Clamp(long long v) {
    constexpr long long kLimit = 0x3FFFFFFF;
    return static_cast<int>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}
}  // namespace

CRect TextRect(const SView& view, const GPoint3d& p, const CStringW& text) {
    const GPoint2d d = view.GetPoint2d(p);
    constexpr double kFar = 1e8;
    if (!(std::fabs(d.x) < kFar && std::fabs(d.y) < kFar)) return CRect(0, 0, 0, 0);
    return view.GetTextRect(p, text);
}

void ArcAbout(CDC* dc, POINT c, int halfSide, POINT from, POINT to) {
    const long long x = c.x, y = c.y, h = halfSide;
    dc->Arc(Clamp(x - h), Clamp(y - h), Clamp(x + h), Clamp(y + h), Clamp(from.x), Clamp(from.y), Clamp(to.x),
            Clamp(to.y));
}

void Dot(CDC* dc, const SView& view, const GPoint3d& p) { view.DrawLine(dc, p, p); }

void Bubble(CDC* dc, const CRect& rect, const CStringW& text, int widen) {
    const long long cx = (static_cast<long long>(rect.left) + rect.right) / 2;
    const long long cy = (static_cast<long long>(rect.top) + rect.bottom) / 2;
    dc->Ellipse(Clamp(cx - 12), Clamp(cy - 12), Clamp(cx + 12), Clamp(cy + 12));
    CRect r = rect;
    r.InflateRect(widen, 0);
    dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void BoxedText(CDC* dc, const CRect& rect, const CStringW& text, bool box) {
    if (box) dc->Rectangle(&rect);
    CRect r = rect;
    dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

GBase BaseUnder(const SMaterial& m, const SMaterial* parent) {
    if (parent) return parent->GetThisBase();
    const SList* list = m.List();
    return list ? list->m_Floor.GetBase(m.GetFloorID()) : GBase();
}

}  // namespace grid
