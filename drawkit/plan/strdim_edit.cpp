// Editing of straight dimensions: creation, handle drags, adding and removing
// points, rotating, mirroring, moving and aligning the points.
#include <cmath>

#include "drawkit/plan/strdim.h"

namespace {

double Dot(const GPoint2d& a, const GPoint2d& b) { return a.x * b.x + a.y * b.y; }

GPoint2d Rotate(const GPoint2d& p, const GPoint2d& c, double cosA, double sinA) {
    const GPoint2d v = p - c;
    return c + GPoint2d(v.x * cosA - v.y * sinA, v.x * sinA + v.y * cosA);
}

}  // namespace

DWORD SPlanStrDim::New(const GPoint2d& point, const SRadian& angle) {
    const double a = angle.GetRadian();
    const GPoint2d u(std::cos(a), std::sin(a));
    SetSize(2);
    StoreStart(point);
    StoreEnd(point + u * (10.0 / GetLayerScale()));
    m_Points[0] = m_Start;
    m_Points[1] = m_End;
    m_nFocusPointID = kDimLineEnd;
    return kDimLineEnd;
}

DWORD SPlanStrDim::AddPoint(DWORD id, const GPoint2d& point) {
    // Only between two points: the last slot belongs to the total.
    return AddChainPoint(id, point) ? m_nFocusPointID : kPlanNoID;
}

bool SPlanStrDim::IsEnableRemovePoint(DWORD id) const {
    const int n = GetSize();
    return n >= 3 || (id & kDimIndexMask) < static_cast<DWORD>(n);
}

DWORD SPlanStrDim::RemovePoint(DWORD id, const GPoint2d&) {
    const DWORD k = id & kDimIndexMask;
    if (!IsEnableRemovePoint(id) || k >= static_cast<DWORD>(GetSize())) return kPlanNoID;
    const Line line = GetModelLine();
    RemoveAt(static_cast<int>(k));
    const GBase base = GetParentBase();
    const int n = GetSize();
    if (k == 0) {
        const GPoint2d p0 = m_Points[0].ToGlobal(base);
        StoreStart(line.a + line.d * Dot(p0 - line.a, line.d));
    } else if (k == static_cast<DWORD>(n)) {
        const GPoint2d last = m_Points[n - 1].ToGlobal(base);
        StoreEnd(line.b + line.d * Dot(last - line.b, line.d));
    }
    m_nFocusPointID = 0;
    return kPlanNoID;
}

bool SPlanStrDim::SetPoint(DWORD id, const GPoint2d& q) {
    const DWORD k = id & kDimIndexMask;
    const int n = GetSize();
    if (n < 2) return true;
    const Line line = GetModelLine();
    const GPoints2d p = GetGlobalPoints();
    const double s = GetLayerScale();
    const GPoint2d& a = line.a;
    const GPoint2d& b = line.b;
    const GPoint2d& d = line.d;
    const GPoint2d& l = line.l;
    switch (k) {
        case kDimLineStart: {
            const Line moved = MakeLine(q, b);
            if (moved.length - Dot(b - p[1], d) <= 0.0001) return true;
            StorePoint(0, q + moved.l * Dot(p[0] - a, l));
            for (int i = 1; i < n; ++i) StorePoint(i, b + moved.d * Dot(p[i] - b, d) + moved.l * Dot(p[i] - b, l));
            StoreStart(q);
            return true;
        }
        case kDimLineEnd: {
            const Line moved = MakeLine(a, q);
            if (moved.length - Dot(p[n - 2] - a, d) <= 0.0001) return true;
            StorePoint(n - 1, q + moved.l * Dot(p[n - 1] - b, l));
            for (int i = 0; i < n - 1; ++i)
                StorePoint(i, a + moved.d * Dot(p[i] - a, d) + moved.l * Dot(p[i] - a, l));
            StoreEnd(q);
            return true;
        }
        case kDimLine: {
            const double t = Dot(q - a, l);
            StoreStart(a + l * t);
            StoreEnd(b + l * t);
            return true;
        }
        case kDimTotalLine:
            m_dTotalOffset = s * Dot(q - a, l);
            return true;
        default:
            break;
    }
    if (k < static_cast<DWORD>(n)) {
        const int i = static_cast<int>(k);
        if (i > 0 && Dot(q - p[i - 1], d) < 0.0001) return true;
        if (i < n - 1 && Dot(p[i + 1] - q, d) < 0.0001) return true;
        StorePoint(i, q);
        if (i == 0) StoreStart(a + d * Dot(q - a, d));
        if (i == n - 1) StoreEnd(b + d * Dot(q - b, d));
        return true;
    }
    if (k >= kDimTextHandle && k < kDimTextHandle + static_cast<DWORD>(n)) {
        const int j = static_cast<int>(k - kDimTextHandle);
        GPoint2d m;
        if (j < n - 1)
            m = a + d * ((Dot(p[j + 1] - a, d) + Dot(p[j] - a, d)) / 2.0);
        else
            m = (a + b) / 2.0 - line.r * (m_dTotalOffset / s);
        m_TextOffsets[j] = GPoint2d(Dot(q - m, d) * s, Dot(q - m, line.r) * s);
    }
    return true;
}

bool SPlanStrDim::SetAngle(const SRadian& angle, const GPoint2d& centre) {
    const double delta = (angle - GetAngle()).GetRadian();
    const double c = std::cos(delta), s = std::sin(delta);
    const Line line = GetModelLine();
    const GPoints2d p = GetGlobalPoints();
    StoreStart(Rotate(line.a, centre, c, s));
    StoreEnd(Rotate(line.b, centre, c, s));
    for (int i = 0; i < p.GetSize(); ++i) StorePoint(i, Rotate(p[i], centre, c, s));
    return true;
}

bool SPlanStrDim::SetReverse(const SRadian& axis, const GPoint2d& point) {
    const double a = axis.GetRadian();
    const GPoint2d u(std::cos(a), std::sin(a));
    const auto image = [&u, &point](const GPoint2d& x) { return x - u * (2.0 * Dot(x - point, u)); };
    const GBase base = GetParentBase();
    const int n = GetSize();

    const GPoint2d oldA = m_Start.ToGlobal(base), oldB = m_End.ToGlobal(base);
    const LPoint2d startID = m_Start;
    m_Start = m_End;
    m_End = startID;
    StoreStart(image(oldB));
    StoreEnd(image(oldA));

    LPoints2d points = m_Points;
    for (int i = 0; i < n; ++i) {
        LPoint2d moved = m_Points[i];
        moved.GlobalTo(image(m_Points[i].ToGlobal(base)), base);
        points[n - 1 - i] = moved;
    }
    m_Points = points;

    if (n >= 1) {
        SArray<CString> texts;
        texts.Copy(m_Texts);
        GPoints2d offsets = m_TextOffsets;
        for (int i = 0; i + 1 < n; ++i) {
            texts[n - 2 - i] = m_Texts[i];
            offsets[n - 2 - i] = GPoint2d(-m_TextOffsets[i].x, m_TextOffsets[i].y);
        }
        offsets[n - 1].x = -m_TextOffsets[n - 1].x;
        m_Texts.Copy(texts);
        m_TextOffsets = offsets;
    }

    const DWORD f = m_nFocusPointID & kDimIndexMask;
    if (f < kDimTextHandle) {
        if (f < static_cast<DWORD>(n)) m_nFocusPointID = static_cast<DWORD>(n - 1) - f;
    } else if (f < kDimLineStart) {
        const DWORD j = f - kDimTextHandle;
        m_nFocusPointID = j + 1 < static_cast<DWORD>(n) ? kDimTextHandle + (static_cast<DWORD>(n) - 2 - j) : f;
    } else if (f == kDimLineStart) {
        m_nFocusPointID = kDimLineEnd;
    } else if (f == kDimLineEnd) {
        m_nFocusPointID = kDimLineStart;
    } else {
        m_nFocusPointID = f;
    }
    return true;
}

bool SPlanStrDim::MoveBy(const GPoint2d& offset) {
    const GBase none;
    m_Start.MoveBy(offset, none);
    m_End.MoveBy(offset, none);
    for (int i = 0; i < m_Points.GetSize(); ++i) m_Points[i].MoveBy(offset, none);
    return true;
}

bool SPlanStrDim::ChangeBase(const GBase& oldBase, const GBase& newBase) {
    m_Start.ChangeBase(oldBase, newBase);
    m_End.ChangeBase(oldBase, newBase);
    for (int i = 0; i < m_Points.GetSize(); ++i) m_Points[i].ChangeBase(oldBase, newBase);
    return true;
}

void SPlanStrDim::FixLines() {
    const Line line = GetModelLine();
    const GPoints2d p = GetGlobalPoints();
    const DWORD f = m_nFocusPointID;
    const double h = f < static_cast<DWORD>(p.GetSize()) ? Dot(p[static_cast<int>(f)] - line.a, line.l) : 0.0;
    for (int i = 0; i < p.GetSize(); ++i) StorePoint(i, p[i] + line.l * (h - Dot(p[i] - line.a, line.l)));
}
