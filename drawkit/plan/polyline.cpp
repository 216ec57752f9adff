#include "drawkit/plan/polyline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawkit/plan/document.h"
#include "drawkit/plan/view.h"
#include "object/intersect.h"
#include "object/vector.h"

IMPLEMENT_SERIAL(SPlanPolyline, SPlanObject, kPlanSchema)

namespace {

constexpr DWORD kKindMask = 0xC0000;
constexpr INT_PTR kMaxDashPieces = 100000;

DWORD KindOf(DWORD id) { return id & kKindMask; }
int IndexOf(DWORD id) { return static_cast<int>((id & 0xFFFFF) - KindOf(id)); }

// Sets the library's arc step for one scope and restores it, also when an
// exception passes.
class ArcStepScope {
public:
    explicit ArcStepScope(double degrees) : m_old(GetInteriorAngle()) { SetInteriorAngle(degrees); }
    ~ArcStepScope() { SetInteriorAngle(m_old); }
    ArcStepScope(const ArcStepScope&) = delete;
    ArcStepScope& operator=(const ArcStepScope&) = delete;

private:
    double m_old;
};

SRadian DirectionAngle(const GPoint2d& from, const GPoint2d& to) {
    SRadian a;
    a.SetRadian(std::atan2(to.y - from.y, to.x - from.x));
    return a;
}

// The angle a for which (sin a, -cos a) is the unit direction from p to q.
bool NormalAngle(const GPoint2d& p, const GPoint2d& q, SRadian& out) {
    if (p == q) return false;
    const double len = p.GetLength(q);
    const double ux = (q.x - p.x) / len;
    const double uy = (q.y - p.y) / len;
    out.SetRadian(std::atan2(ux, -uy));
    return true;
}

}  // namespace

SPlanPolyline::SPlanPolyline() = default;

SPlanPolyline::SPlanPolyline(DWORD lineTypeID, SPlanColor color) : SPlanObject(lineTypeID, color) {}

SPlanPolyline::SPlanPolyline(const GFrame2d& frame, DWORD lineTypeID, SPlanColor color)
    : SPlanObject(lineTypeID, color) {
    m_Frame.GlobalTo(frame, GBase());
    m_Frame.SetLoop(frame.IsLoop());
    m_nMode = frame.IsLoop() ? 1 : 2;
    m_nFocusPointID = frame.IsLoop() ? kPolyHandle : 0;
}

SPlanPolyline::SPlanPolyline(const SPlanPolyline& other)
    : SPlanObject(other), m_nMode(other.m_nMode), m_nFocusPointID(other.m_nFocusPointID), m_Frame(other.m_Frame) {}

void SPlanPolyline::Copy(const SPlanObject* other) {
    const SPlanPolyline* p = dynamic_cast<const SPlanPolyline*>(other);
    if (!p || p == this) return;
    m_Frame = p->m_Frame;
    m_nMode = p->m_nMode;
    m_nFocusPointID = p->m_nFocusPointID;
    SPlanObject::Copy(other);
}

SPlanObject& SPlanPolyline::operator=(const SPlanObject& other) {
    const SPlanPolyline* p = dynamic_cast<const SPlanPolyline*>(&other);
    if (p == this) return *this;
    if (p) {
        m_Frame = p->m_Frame;
        m_nMode = p->m_nMode;
        m_nFocusPointID = p->m_nFocusPointID;
    }
    return SPlanObject::operator=(other);
}

bool SPlanPolyline::IsFullCircle() const { return m_Frame.IsLoop() && m_Frame.GetSize() == 1 && m_Frame.IsCircle(0); }

void SPlanPolyline::FocusFromMode() {
    if (m_nMode == 1)
        m_nFocusPointID = kPolyHandle;
    else if (m_nMode == 2)
        m_nFocusPointID = IsFullCircle() ? kPolyCenter : 0;
}

void SPlanPolyline::Serialize(CArchive& ar) {
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar << int32_t(11) << int32_t(m_nMode);
        m_Frame.Serialize(ar, 0);
        return;
    }
    int32_t version = 0;
    ar >> version >> m_nMode;
    if (version < 11)
        m_Frame.SerializeOld(ar, 1);
    else
        m_Frame.Serialize(ar, 0);
    FocusFromMode();
}

GFrame2d SPlanPolyline::GetSheetFrame() const {
    GFrame2d g = GetGlobalFrame();
    g *= GetLayerScale();
    return g;
}

SArray<DWORD> SPlanPolyline::GetIDs(int kind) const {
    SArray<DWORD> ids;
    const DWORD k = static_cast<DWORD>(kind);
    if (k != 0 && k != kPlanSegmentKind && k != kPlanNoID) return ids;
    const int edges = m_Frame.GetLineSize();
    if (k == 0 || k == kPlanNoID) {
        if (m_nMode == 1) {
            for (DWORD h : {2u, 7u, 3u, 6u, 1u, 4u, 0u, 5u}) ids.Add(kPolyHandle + h);
        } else {
            for (int i = 0; i < m_Frame.GetSize(); ++i) ids.Add(static_cast<DWORD>(i));
            for (int i = 0; i < edges; ++i) {
                if (!m_Frame.IsCircle(i)) continue;
                ids.Add(kPolyPassPoint + i);
                ids.Add(kPolyCenter + i);
            }
        }
    }
    if (k == kPlanSegmentKind || k == kPlanNoID)
        for (int i = 0; i < edges; ++i) ids.Add(kPlanSegmentKind + i);
    return ids;
}

SRadian SPlanPolyline::GetAngle() const {
    const GBase base = GetParentBase();
    if (!m_Frame.IsLoop() && m_Frame.GetSize() == 2) {
        const GPoint2d v0 = m_Frame.GetPoint(0, base);
        const GPoint2d v1 = m_Frame.GetPoint(1, base);
        if (m_Frame.IsCircle(0)) return DirectionAngle(m_Frame.GetCenter(0, base), v0);
        return m_nFocusPointID == 0 ? DirectionAngle(v0, v1) : DirectionAngle(v1, v0);
    }
    return m_Frame.GetAngle(base);
}

GPoint2d SPlanPolyline::GetPoint(DWORD id) const {
    const GBase base = GetParentBase();
    const int i = IndexOf(id);
    const int n = m_Frame.GetSize();
    switch (KindOf(id)) {
        case 0:
            return i >= 0 && i < n ? m_Frame.GetPoint(i, base) : GPoint2d();
        case kPolyPassPoint:
            return i >= 0 && i < n && m_Frame.IsCircle(i) ? m_Frame.GetPassPoint(i, base) : GPoint2d();
        case kPolyCenter:
            return i >= 0 && i < n && m_Frame.IsCircle(i) ? m_Frame.GetCenter(i, base) : GPoint2d();
        default: {
            SRectangle r;
            m_Frame.GetRect(r, base);
            return r[i];
        }
    }
}

GFrame2d SPlanPolyline::GetLine(DWORD id) const {
    const int i = static_cast<int>(id & 0xFFFFF);
    if (i >= m_Frame.GetLineSize()) return GFrame2d();
    return GFrame2d(m_Frame.GetLine(i, GetParentBase()));
}

bool SPlanPolyline::IsCircle(DWORD id) const {
    const int i = static_cast<int>(id & 0xFFFFF);
    return i < m_Frame.GetSize() && m_Frame.IsCircle(i);
}

double SPlanPolyline::GetRadius(DWORD id) const {
    const int i = static_cast<int>(id & 0xFFFFF);
    return IsCircle(id) ? m_Frame.GetRadius(i) : 0.0;
}

GPoints2d SPlanPolyline::GetFixBasePoints(DWORD id) const {
    GPoints2d out;
    const GBase base = GetParentBase();
    const int n = m_Frame.GetSize();
    const int i = IndexOf(id);
    const bool closed = m_Frame.IsLoop();
    switch (KindOf(id)) {
        case 0:
            if (i < 0 || i >= n) break;
            if (closed || i != 0) out.Add(m_Frame.GetPoint(m_Frame.Previous(i), base));
            if (closed || i < n - 1) out.Add(m_Frame.GetPoint(m_Frame.Next(i), base));
            break;
        case kPolyPassPoint:
            if (i < 0 || i >= n) break;
            out.Add(m_Frame.GetPoint(i, base));
            out.Add(m_Frame.GetPoint(m_Frame.Next(i), base));
            break;
        case kPolyCenter:
            if (i >= 0 && i < n && m_Frame.IsCircle(i)) out.Add(m_Frame.GetCenter(i, base));
            break;
        default: {
            static constexpr int kOpposite[4] = {3, 2, 1, 0};
            if (i < 0 || i > 3) break;
            SRectangle r;
            m_Frame.GetRect(r, base);
            out.Add(r[kOpposite[i]]);
            break;
        }
    }
    return out;
}

GPoints2d SPlanPolyline::GetFixCenterPoints(DWORD id) const {
    GPoints2d out;
    const GBase base = GetParentBase();
    const int n = m_Frame.GetSize();
    const int i = IndexOf(id);
    if (i < 0 || i >= n) return out;
    const bool closed = m_Frame.IsLoop();
    if (KindOf(id) == 0) {
        const int prev = m_Frame.Previous(i);
        if ((closed || i != 0) && m_Frame.IsCircle(prev)) out.Add(m_Frame.GetCenter(prev, base));
        if ((closed || i < n - 1) && m_Frame.IsCircle(i)) out.Add(m_Frame.GetCenter(i, base));
    } else if (KindOf(id) == kPolyPassPoint && m_Frame.IsCircle(i)) {
        out.Add(m_Frame.GetCenter(i, base));
    }
    return out;
}

SArray<SRadian> SPlanPolyline::GetFixAngles(DWORD id) const {
    SArray<SRadian> out;
    const GBase base = GetParentBase();
    const int n = m_Frame.GetSize();
    const int i = IndexOf(id);
    const bool closed = m_Frame.IsLoop();
    if (KindOf(id) == 0) {
        if (i < 0 || i >= n) return out;
        const GPoint2d v = m_Frame.GetPoint(i, base);
        SRadian a;  // kept from the previous neighbour when one coincides
        const int prev = m_Frame.Previous(i);
        if ((closed || i != 0) && !m_Frame.IsCircle(prev)) {
            NormalAngle(v, m_Frame.GetPoint(prev, base), a);
            out.Add(a);
        }
        if ((closed || i < n - 1) && !m_Frame.IsCircle(i)) {
            NormalAngle(v, m_Frame.GetPoint(m_Frame.Next(i), base), a);
            out.Add(a);
        }
    } else if (KindOf(id) == kPolyHandle && i >= 0 && i <= 3) {
        SRectangle r;
        m_Frame.GetRect(r, base);
        SRadian a;
        if (i == 0 || i == 3)
            NormalAngle(r[3], r[0], a);
        else
            NormalAngle(r[2], r[1], a);
        out.Add(a);
    }
    return out;
}

GPoints2d SPlanPolyline::GetHitPoints() const {
    GPoints2d out;
    const GBase base = GetParentBase();
    const double scale = GetLayerScale();
    for (int i = 0; i < m_Frame.GetSize(); ++i) out.Add(m_Frame.GetPoint(i, base) * scale);
    for (int i = 0; i < m_Frame.GetLineSize(); ++i) {
        if (!m_Frame.IsCircle(i)) continue;
        out.Add(m_Frame.GetPassPoint(i, base) * scale);
        out.Add(m_Frame.GetCenter(i, base) * scale);
    }
    return out;
}

void SPlanPolyline::GetObjectRect(SRectangle& rect, bool sheet) const {
    const double scale = GetLayerScale();
    if (m_pDrawData) {
        const GPoints2d& outline = m_pDrawData->outline;
        for (int i = static_cast<int>(outline.GetSize()) - 1; i >= 0; --i)
            rect |= sheet ? outline[i] : outline[i] / scale;
        return;
    }
    const GPoints2d points = GetGlobalFrame().Transform();
    for (int i = static_cast<int>(points.GetSize()) - 1; i >= 0; --i) rect |= sheet ? points[i] * scale : points[i];
}

bool SPlanPolyline::ChangeBase(const GBase& oldBase, const GBase& newBase) {
    m_Frame.ChangeBase(oldBase, newBase);
    return true;
}

bool SPlanPolyline::MoveBy(const GPoint2d& offset) {
    m_Frame.MoveBy(offset, GetParentBase());
    return true;
}

bool SPlanPolyline::SetAngle(const SRadian& angle, const GPoint2d& centre) {
    const GBase base = GetParentBase();
    SRadian target = angle;
    if (!m_Frame.IsLoop() && m_Frame.GetSize() == 2) target = (angle - GetAngle()) + m_Frame.GetAngle(base);
    m_Frame.SetAngle(target, centre, base);
    return true;
}

bool SPlanPolyline::SetReverse(const SRadian& axis, const GPoint2d& point) {
    m_Frame.SetReverse(axis, point, GetParentBase());
    if (KindOf(m_nFocusPointID) == kPolyHandle) {
        static constexpr int kMirror[9] = {1, 0, 3, 2, 4, 6, 5, 7, 8};
        const int h = IndexOf(m_nFocusPointID);
        if (h >= 0 && h <= 8) m_nFocusPointID = kPolyHandle + kMirror[h];
    }
    return true;
}

bool SPlanPolyline::SetPoint(DWORD id, const GPoint2d& point) {
    const GBase base = GetParentBase();
    const int i = IndexOf(id);
    const int n = m_Frame.GetSize();
    switch (KindOf(id)) {
        case 0:
            if (i < 0 || i >= n) return true;
            if (IsFullCircle()) {
                const GPoint2d c = m_Frame.GetCenter(0, base);
                if (point == c) return true;
                m_Frame.SetPassPoint(0, c * 2.0 - point, base);
            }
            m_Frame.SetPoint(i, point, base);
            return true;
        case kPolyPassPoint:
            if (i < 0 || i >= n || !m_Frame.IsCircle(i)) return true;
            if (IsFullCircle()) {
                const GPoint2d c = m_Frame.GetCenter(0, base);
                if (point == c) return true;
                m_Frame.SetPoint(0, c * 2.0 - point, base);
            }
            m_Frame.SetPassPoint(i, point, base);
            return true;
        case kPolyCenter:
            if (i >= 0 && i < n && m_Frame.IsCircle(i)) m_Frame.SetCenter(i, point, base);
            return true;
        default: {
            if (i < 0 || i > 8) return true;
            SRectangle r;
            m_Frame.GetRect(r, base);
            r.Setup(i, point);
            if (r.Width() > 0.0001 && r.Height() > 0.0001) m_Frame.SetRect(r, base);
            return true;
        }
    }
}

DWORD SPlanPolyline::AddPoint(DWORD id, const GPoint2d& point) {
    const GBase base = GetParentBase();
    const int n = m_Frame.GetSize();
    int k;
    if (n == 0) {
        k = m_Frame.Add(point, base);
    } else {
        const int i = std::min(static_cast<int>(id & 0xFFFFF), n - 1);
        k = m_Frame.InsertAt(i, point, base, true);
    }
    m_nFocusPointID = static_cast<DWORD>(k);
    m_nMode = 2;
    return static_cast<DWORD>(k);
}

DWORD SPlanPolyline::RemovePoint(DWORD id, const GPoint2d&) {
    if (id >= kPolyPassPoint) return id;
    const int n = m_Frame.GetSize();
    const int i = static_cast<int>(id);
    if (i >= n) return kPlanNoID;
    m_Frame.RemoveAt(i, GetParentBase());
    if (m_Frame.GetSize() < n) {
        const DWORD kind = KindOf(m_nFocusPointID);
        if (m_nFocusPointID < kPlanSegmentKind && kind != kPolyHandle) {
            const int index = IndexOf(m_nFocusPointID);
            if (index >= i) m_nFocusPointID = kind + static_cast<DWORD>(std::max(index - 1, 0));
        }
    }
    return kPlanNoID;
}

bool SPlanPolyline::SetMode(int mode) {
    if (mode == m_nMode) return true;
    m_nMode = mode;
    if (mode == 1 || mode == 2) FocusFromMode();
    return true;
}

void SPlanPolyline::SetLoop(bool closed) {
    const int n = m_Frame.GetSize();
    if (m_Frame.IsLoop() && !closed) {
        const DWORD kind = KindOf(m_nFocusPointID);
        if ((kind == kPolyPassPoint || kind == kPolyCenter) && m_nFocusPointID < kPlanSegmentKind &&
            IndexOf(m_nFocusPointID) == n - 1)
            m_nFocusPointID = 0;
    }
    m_Frame.SetLoop(closed);
}

DWORD SPlanPolyline::SetCircle(DWORD id, const GPoint2d* pass) {
    if (m_nMode == 1) return m_nFocusPointID;
    const int i = static_cast<int>(id & 0xFFFFF);
    if (i >= m_Frame.GetSize()) return m_nFocusPointID;
    if (pass) {
        if (!m_Frame.IsCircle(i)) {
            const GBase base = GetParentBase();
            m_Frame.InsertCircle(i, *pass, base, base.GetNearestID(*pass));
        }
        m_nFocusPointID = kPolyPassPoint + static_cast<DWORD>(i);
    } else {
        if (m_Frame.IsCircle(i)) m_Frame.RemoveCircle(i);
        m_nFocusPointID = static_cast<DWORD>(i);
    }
    return m_nFocusPointID;
}

void SPlanPolyline::SetRadius(DWORD id, double radius) {
    if (radius < 0.0001) return;
    const int i = static_cast<int>(id & 0xFFFFF);
    const int n = m_Frame.GetSize();
    if (i >= n || !m_Frame.IsCircle(i)) return;
    const GBase base = GetParentBase();
    if ((m_nFocusPointID & 0xFFFFF) == kPolyCenter + static_cast<DWORD>(i)) {
        const GPoint2d c = m_Frame.GetCenter(i, base);
        const auto onCircle = [&c, radius](const GPoint2d& p) {
            const double d = c.GetLength(p);
            return d > 0.0 ? c + (p - c) * (radius / d) : p;
        };
        const GPoint2d pass = onCircle(m_Frame.GetPassPoint(i, base));
        const int j = m_Frame.Next(i);
        const GPoint2d a = onCircle(m_Frame.GetPoint(i, base));
        const GPoint2d b = onCircle(m_Frame.GetPoint(j, base));
        LPoint2d la = m_Frame.Point(i);
        la.GlobalTo(a, base);
        m_Frame.SetPointDirect(i, la);
        if (j != i) {
            LPoint2d lb = m_Frame.Point(j);
            lb.GlobalTo(b, base);
            m_Frame.SetPointDirect(j, lb);
        }
        LPoint2d lp = m_Frame.GetPassPoint(i);
        lp.GlobalTo(pass, base);
        m_Frame.TFrame::SetPassPoint(i, lp);
        m_Frame.Update(base);
        return;
    }
    m_Frame.SetRadius(i, radius, base);
}

DWORD SPlanPolyline::New(const GPoint2d& point, const SRadian& angle) {
    const GBase base = GetParentBase();
    const double length = 100.0 / GetLayerScale();
    m_Frame.RemoveAll();
    m_Frame.SetLoop(false);
    m_Frame.ChangeAngle(angle - base.angle);
    const double a = angle.GetRadian();
    m_Frame.Add(point, base);
    m_Frame.Add(point + GPoint2d(std::cos(a), std::sin(a)) * length, base);
    m_nMode = 2;
    m_nFocusPointID = 1;
    return 1;
}

bool SPlanPolyline::IsHit(const CRect& rect, const SPlanView& view) const {
    GPoints2d points;
    {
        ArcStepScope step(10.0);
        points = GetSheetFrame().Transform();
    }
    for (int i = 0; i < points.GetSize(); ++i) {
        const GPoint2d s = view.GPtoSP(points[i]);
        const LONG x = SPlanView::Round(s.x);
        const LONG y = SPlanView::Round(s.y);
        if (!(x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom)) return false;
    }
    return true;
}

bool SPlanPolyline::IsHit(const GPoint2d& point, const SPlanView& view) const {
    const double scale = GetLayerScale();
    const double tolerance = SPlanView::GetHitSize() / scale / view.GetScale();
    const GPoint2d p = view.SPtoGP(point) / scale;
    return GetGlobalFrame().IsHitLine(p, tolerance) != static_cast<int>(kPlanNoID);
}

void SPlanPolyline::Update() {
    const GBase base = GetParentBase();
    const double scale = GetLayerScale();
    const SPlanLineType* lineType = GetDrawnLineType();
    SPlanObject::Update();
    m_Frame.Update(base);
    GFrame2d g = m_Frame.ToGlobal(base);
    g *= scale;
    SPlanDrawData& data = *m_pDrawData;
    if (!g.IsLoop() && g.GetSize() == 2 && !g.IsCircle(0) && g.GetPoint(0) == g.GetPoint(1)) {
        const GPoint2d p = g.GetPoint(0);
        data.outline.Add(p);
        GPoints2d dot;
        dot.Add(p);
        data.lines.Add(dot);
        data.rect = SRectangle(p, p, GVector2d(1.0, 0.0));
        return;
    }
    SRectangle r;
    g.GetRect(r);
    data.rect = r;
    data.outline = g.Transform();
    for (int i = 0; i < g.GetLineSize(); ++i) {
        const GPoints2d points = g.Transform(i);
        // Past the budget the remaining edges are drawn solid, so that one
        // outline of many long edges keeps a bounded cache.
        if (lineType && data.lines.GetSize() < kMaxDashPieces)
            lineType->GetDrawLines(data.lines, points);
        else
            data.lines.Add(points);
    }
}

SPArray<SPlanObject> SPlanPolyline::TakeObjectApart() {
    SPArray<SPlanObject> out;
    const int edges = m_Frame.GetLineSize();
    if (edges < 2) return out;
    const GBase base = GetParentBase();
    for (int i = 0; i < edges; ++i) {
        auto* piece = new SPlanPolyline(m_nLineTypeID, m_Color);
        piece->m_Frame.GlobalTo(GFrame2d(m_Frame.GetLine(i, base)), base);
        piece->m_Frame.SetLoop(false);
        if (m_pParent) m_pParent->Add(piece);
        out.Add(piece);
    }
    return out;
}

bool SPlanPolyline::Clipping(SRectangle rect, SPArray<SPlanObject>& out) {
    const GFrame2d g = GetGlobalFrame();
    if (g.GetSize() == 0) return false;
    rect /= GetLayerScale();
    const GPoint2d corners[4] = {rect[0], rect[1], rect[3], rect[2]};
    const int edges = g.GetLineSize();
    std::vector<double> starts(edges + 1, 0.0);
    for (int i = 0; i < edges; ++i) starts[i + 1] = starts[i] + g.GetLineLength(i);
    const double total = starts[edges];
    std::vector<double> cuts;
    for (int i = edges - 1; i >= 0; --i) {
        const GPoint2d a = g.GetPoint(i);
        const GPoint2d b = g.GetPoint(g.Next(i));
        const double edgeLength = g.GetLineLength(i);
        for (int s = 3; s >= 0; --s) {
            const GPoint2d& s0 = corners[s];
            const GPoint2d& s1 = corners[(s + 1) % 4];
            const double side = s0.GetLength(s1);
            if (side <= 0.0) continue;
            GPoints2d hits;
            if (g.IsCircle(i))
                CrossLineAndCircle(hits, s0, s1, g.GetCenter(i), g.GetRadius(i));
            else
                CrossTwoLines(hits, s0, s1, a, b);
            for (int h = 0; h < hits.GetSize(); ++h) {
                const GPoint2d& q = hits[h];
                const double t = ((q.x - s0.x) * (s1.x - s0.x) + (q.y - s0.y) * (s1.y - s0.y)) / side;
                if (!(t >= 0.0 && t < side)) continue;
                const double d = g.GetLengthToPt(i, q);
                if (!(d >= 0.0 && d <= edgeLength)) continue;
                cuts.push_back(d + starts[i]);
            }
        }
    }
    const auto inside = [&rect](const GPoint2d& p) {
        SRectangle grown = rect;
        grown.InflateRect(0.0001, 0.0001);
        return grown.PtInRect(p);
    };
    const int before = static_cast<int>(out.GetSize());
    if (cuts.empty()) {
        if (inside(g.GetPoint(0))) {
            auto* copy = new SPlanPolyline(m_nLineTypeID, m_Color);
            *copy = *this;
            copy->SetParent(m_pParent);
            out.Add(copy);
        }
        return static_cast<int>(out.GetSize()) > before;
    }
    std::sort(cuts.begin(), cuts.end());
    const auto emit = [&](double from, double to, double middle) {
        if (!inside(g.GetPosition(middle))) return;
        auto* piece = new SPlanPolyline(g.GetPartOfFrame(from, to), m_nLineTypeID, m_Color);
        piece->SetParent(m_pParent);
        out.Add(piece);
    };
    if (g.IsLoop()) {
        double middle = (cuts.front() + cuts.back()) / 2.0;
        const double half = total / 2.0;
        middle = half <= middle ? middle - half : middle + half;
        emit(cuts.back(), cuts.front(), middle);
        for (size_t k = 0; k + 1 < cuts.size(); ++k) emit(cuts[k], cuts[k + 1], (cuts[k] + cuts[k + 1]) / 2.0);
    } else {
        double from = 0.0;
        for (double cut : cuts) {
            emit(from, cut, (from + cut) / 2.0);
            from = cut;
        }
        emit(from, total, (from + total) / 2.0);
    }
    return static_cast<int>(out.GetSize()) > before;
}

// ---- SPlanRectangle ------------------------------------------------------------

SPlanRectangle::SPlanRectangle() = default;

SPlanRectangle::SPlanRectangle(DWORD lineTypeID, SPlanColor color) : SPlanPolyline(lineTypeID, color) {}

SPlanRectangle::SPlanRectangle(const SRectangle& rect, DWORD lineTypeID, SPlanColor color)
    : SPlanPolyline(lineTypeID, color) {
    m_Frame.Setup(rect, GBase());
    m_nMode = 1;
}

DWORD SPlanRectangle::New(const GPoint2d& point, const SRadian& angle) {
    const GBase base = GetParentBase();
    const double l = 100.0 / GetLayerScale();
    m_Frame.RemoveAll();
    m_Frame.SetLoop(true);
    m_Frame.ChangeAngle(SRadian() - base.angle);
    for (const GPoint2d& d : {GPoint2d(0, 0), GPoint2d(l, 0), GPoint2d(l, -l), GPoint2d(0, -l)})
        m_Frame.Add(point + d, base);
    m_Frame.SetAngle(angle, point, base);
    m_nMode = 1;
    m_nFocusPointID = kPolyHandle + 1;
    return m_nFocusPointID;
}
