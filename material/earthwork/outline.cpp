#include "material/earthwork/outline.h"

#include <cmath>

#include "material/kit/pickids.h"
#include "material/view/view.h"

namespace earthwork {

SRectangle OutlineRect(const LFrame2d& frame, const GBase& base) {
    SRectangle r;
    frame.GetRect(r, base);
    return r;
}

void AddOutlineHandleIDs(SArray<DWORD>& ids, const LFrame2d& frame, int editMode) {
    if (editMode == 1)
        kit::AddRangeIDs(ids, kRectHandle, 8);
    else if (editMode == 2)
        kit::AddVertexIDs(ids, frame);
}

bool OutlinePoint(const LFrame2d& frame, const GBase& base, int index, GPoint2d& p) {
    if (index >= kRectHandle) {
        if (index > kRectHandle + 7) return false;
        p = OutlineRect(frame, base)[index - kRectHandle];
        return true;
    }
    const int k = index / 2;
    if (index < 0 || k >= frame.GetSize()) return false;
    if (index % 2 == 0) {
        p = frame.GetPoint(k, base);
        return true;
    }
    if (!frame.IsCircle(k)) return false;
    p = frame.GetPassPoint(k, base);
    return true;
}

void AddOutlineFixPoints(GPoints2d& points, const LFrame2d& frame, const GBase& base, int index) {
    const int n = frame.GetSize();
    if (index >= kRectHandle && index <= kRectHandle + 3) {
        points.Add(OutlineRect(frame, base)[3 - (index - kRectHandle)]);
        return;
    }
    if (index < 0 || index >= kRectHandle || index / 2 >= n) return;
    const int k = index / 2;
    if (index % 2 == 0) {
        points.Add(frame.GetPoint((k - 1 + n) % n, base));
        points.Add(frame.GetPoint((k + 1) % n, base));
    } else if (frame.IsCircle(k)) {
        points.Add(frame.GetPoint(k, base));
        points.Add(frame.GetPoint((k + 1) % n, base));
        points.Add(frame.GetCenter(k, base));
    }
}

bool DragOutlineRect(LFrame2d& frame, const GBase& base, int j, const GPoint2d& p, SRectangle* before,
                     SRectangle* after) {
    const SRectangle r0 = OutlineRect(frame, base);
    SRectangle r1 = r0;
    r1.Setup(j, p);
    if (!(r1.Width() > 0.0001 && r1.Height() > 0.0001)) return false;
    frame.SetRect(r1, base);
    if (before) *before = r0;
    if (after) *after = r1;
    return true;
}

bool MoveOutlinePoint(LFrame2d& frame, const GBase& base, int index, const GPoint2d& p) {
    const int k = index / 2;
    if (index < 0 || k >= frame.GetSize()) return false;
    if (index % 2 == 0) {
        frame.SetPoint(k, p, base);
        return true;
    }
    if (!frame.IsCircle(k)) return false;
    frame.SetPassPoint(k, p, base);
    return true;
}

bool ToggleOutlineArc(LFrame2d& frame, const GBase& base, int k, const GPoint2d& p, DWORD& fixPoint) {
    if (k < 0 || k >= frame.GetLineSize()) return false;
    if (frame.IsCircle(k)) {
        frame.RemoveCircle(k);
        fixPoint = 0;
    } else {
        frame.InsertCircle(k, p, base);
        fixPoint = static_cast<DWORD>(2 * k + 1);
    }
    return true;
}

void MakeDefaultSquare(LFrame2d& frame, const GBase& base, const SRadian& a, const GPoint2d& p, DWORD baseID,
                       GVector2d& dx, GVector2d& dy) {
    dx = GVector2d(a, false);
    dy = GVector2d(dx, false);
    frame.RemoveAll();
    frame.SetLoop(true);
    frame.SetAngle(a, p, base);
    for (const GPoint2d& q : {p, p + dx * 6000.0, p + dx * 6000.0 + dy * 6000.0, p + dy * 6000.0})
        frame.Add(q, base, baseID);
}

bool IsOutlineInRect(const LFrame2d& frame, const GBase& base, const SView& view, const CRect& rect) {
    const GPoints2d pts = frame.ToGlobal(base).Transform();
    for (INT_PTR i = 0; i < pts.GetSize(); ++i) {
        const GPoint2d d = view.GetPoint2d(GPoint3d(pts[i].x, pts[i].y, 0.0));
        if (!rect.PtInRect(POINT{static_cast<LONG>(std::lround(d.x)), static_cast<LONG>(std::lround(d.y))}))
            return false;
    }
    return true;
}

}  // namespace earthwork
