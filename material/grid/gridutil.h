// Helpers shared by the core lines, auxiliary lines and groups: typed-in
// numbers, label lists in records, and the pens of the label drawing.
#pragma once

#include "morv/containers.h"
#include "object/point.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "platform/gfx/dc.h"

class CArchive;
class GBase;
class SMaterial;
class SView;

namespace grid {

// The value of an arithmetic expression typed by the user; false when it
// does not evaluate.
bool Evaluate(const CStringW& text, double& value);

// A number as the texts show it: two decimals, trailing zeros trimmed.
CStringW FormatValue(double value);

// A label list: the count (the archive's count encoding, or a plain u32 in
// older records) and each label as multibyte text. Loading checks the count
// against what the stream still holds.
void StoreLabels(CArchive& ar, const SArray<CStringW>& labels);
void LoadLabels(CArchive& ar, SArray<CStringW>& labels, bool plainCount);
// n numbers, after a check that the stream still holds them.
void LoadDoubles(CArchive& ar, SArray<double>& values, DWORD_PTR n);

// The pens and brush of the core-line drawing, created per call; the
// context's pen and brush come back when it goes.
struct LabelPens {
    LabelPens(CDC* dc, COLORREF line, COLORREF text, COLORREF brush);
    ~LabelPens();
    LabelPens(const LabelPens&) = delete;
    LabelPens& operator=(const LabelPens&) = delete;
    CDC* dc;
    CPen linePen, focusPen, dotPen, solidPen, thickPen;
    CBrush brush;
    CPen* oldPen = nullptr;
    CBrush* oldBrush = nullptr;
};

// The colour of a core line: the text colour when printing, else the plan
// colour of code 1, halved for any mode but 1.
COLORREF CoreLineColor(CDC* dc, int mode);

// A zero-length segment (drawn as a dot by a wide pen).
void Dot(CDC* dc, const SView& view, const GPoint3d& p);
// A label bubble: a circle of radius 12 about the rectangle's centre, then
// the text centred in the rectangle widened by `widen` on each side.
void Bubble(CDC* dc, const CRect& rect, const CStringW& text, int widen);
// A text centred in its rectangle on one line, boxed first when asked.
void BoxedText(CDC* dc, const CRect& rect, const CStringW& text, bool box);
// The device point of a world point, rounded as GDI points are.
POINT DevicePoint(const SView& view, const GPoint3d& p);
// A value in device units rounded half away from zero.
int RoundHalf(double v);
// The view's rectangle of a text centred at p; empty when p lies so far off
// the device that its rectangle could not be expressed.
CRect TextRect(const SView& view, const GPoint3d& p, const CStringW& text);
// A GDI arc counter-clockwise from `from` to `to` in the square of the given
// half side about c; coordinates are kept within the device range.
void ArcAbout(CDC* dc, POINT c, int halfSide, POINT from, POINT to);

// The base an element takes from a parent, or from its floor without one.
GBase BaseUnder(const SMaterial& m, const SMaterial* parent);

inline double Dot2(const GPoint2d& a, const GPoint2d& b) { return a.x * b.x + a.y * b.y; }

}  // namespace grid
