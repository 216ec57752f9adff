#include "material/grid/coreline.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "material/grid/gridutil.h"
#include "material/kit/texteditor.h"
#include "material/view/view.h"
#include "morv/listname.h"
#include "object/tolerance.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SCoreLine, SMaterial, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SStraightCoreLine, SCoreLine, VERSIONABLE_SCHEMA | 10)

using grid::Dot2;

// ---- SCoreLine ----

SCoreLine::SCoreLine() { m_pObject = nullptr; }

void SCoreLine::DrawLineOnly(CDC* dc, const SView& view) const {
    if (dc) DrawLineOnly(dc->GetSafeHdc(), view);
}

void SCoreLine::DrawLineOnly(HDC, const SView&) const {}

int SCoreLine::GetCenterline(SArray<GFrame2d>&) const { return 0; }

// ---- SStraightCoreLine: geometry ----

namespace {
constexpr DWORD kLineBase = 0x1000000u;
constexpr DWORD kTextBase = 0x2000000u;
constexpr DWORD kElementID = 0x3000000u;

GPoint3d At(const GPoint2d& p, double z = 0.0) { return GPoint3d(p.x, p.y, z); }
}  // namespace

SStraightCoreLine::SStraightCoreLine() = default;

SStraightCoreLine& SStraightCoreLine::operator=(const SStraightCoreLine& o) {
    if (this == &o) return *this;
    SMaterial::operator=(o);
    m_Spacing = o.m_Spacing;
    m_Labels = o.m_Labels;
    m_Start = o.m_Start;
    m_End = o.m_End;
    return *this;
}

SMaterial& SStraightCoreLine::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* other = dynamic_cast<const SStraightCoreLine*>(&o)) {
        m_Spacing = other->m_Spacing;
        m_Labels = other->m_Labels;
        m_Start = other->m_Start;
        m_End = other->m_End;
    }
    return SMaterial::operator=(o);
}

SStraightCoreLine::Frame SStraightCoreLine::Geometry() const {
    const GBase b = GetBase();
    Frame f;
    f.g = b.angle + m_Angle;
    f.S = m_Start.ToGlobal(b);
    f.E = m_End.ToGlobal(b);
    const double r = f.g.GetRadian();
    f.d = GPoint2d(std::cos(r), std::sin(r));
    f.L = GPoint2d(-std::sin(r), std::cos(r));
    return f;
}

double SStraightCoreLine::Offset(int i) const {
    double o = 0.0;
    for (int j = 1; j <= i && j < m_Spacing.GetSize(); ++j) o += m_Spacing[j];
    return o;
}

double SStraightCoreLine::GetTotalWidth() const {
    const int n = GetLineSize();
    return n < 2 ? 0.0 : Offset(n - 1);
}

void SStraightCoreLine::StoreEnds(const GPoint2d& S, const GPoint2d& E) {
    const GBase b = GetBase();
    m_Start.GlobalTo(S, b);
    m_End.GlobalTo(E, b);
}

void SStraightCoreLine::SetGlobalAngleNormal(const GPoint2d& normal) {
    const GBase b = GetBase();
    SRadian g = b.angle + m_Angle;
    g.Setup(normal.x, normal.y, true);
    m_Angle = g - b.angle;
}

void SStraightCoreLine::EqualityWidth() {
    const int n = GetLineSize();
    if (n >= 2) {
        const double each = GetTotalWidth() / (n - 1);
        for (int i = 1; i <= n - 1; ++i) m_Spacing[i] = each;
    }
    SetUpdate(true);
}

bool SStraightCoreLine::HowLong(int& index, double& distance, const GPoint3d& p3) const {
    const Frame f = Geometry();
    const int n = GetLineSize();
    const GPoint2d p(p3.x, p3.y);
    double t = Dot2(p - f.S, f.d) + (m_Spacing.GetSize() > 0 ? m_Spacing[0] : 0.0);
    index = 0;
    distance = t;
    for (int j = 0; j < n + 1 && j < m_Spacing.GetSize() && t > m_Spacing[j]; ++j) {
        t -= m_Spacing[j];
        index = j + 1;
        distance = t;
    }
    const GPoint2d nrm(-f.L.x, -f.L.y);
    return t >= 0.0 && index < n + 1 && Dot2(p - f.S, nrm) < 0.0 && Dot2(p - f.E, nrm) > 0.0;
}

// ---- pick IDs and handles ----

SArray<DWORD> SStraightCoreLine::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    if (mode != 0 && mode != 3) return ids;
    const int n = GetLineSize();
    const bool all = kind == kAllKinds;
    if (kind == kPoint || all)
        for (int i = 0; i < 2 * n; ++i) ids.Add(static_cast<DWORD>(i));
    if (kind == kLine || all)
        for (DWORD i = 0; i < 4; ++i) ids.Add(kLineBase + i);
    if (kind == kText || all)
        for (int i = 0; i < 2 * n - 1; ++i) ids.Add(kTextBase + static_cast<DWORD>(i));
    if (kind == kElement || all) ids.Add(kElementID);
    return ids;
}

SArray<DWORD> SStraightCoreLine::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    if (IsPointID(id))
        ids.Add(32801);
    else if (id == kLineBase || id == kLineBase + 1)
        ids.Add(32800);
    for (DWORD c = 32778; c <= 32782; ++c) ids.Add(c);
    return ids;
}

GPoint3d SStraightCoreLine::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const Frame f = Geometry();
    const int k = IDtoIndex(id);
    const GPoint2d base = (k & 1) ? f.E : f.S;
    return At(base + f.d * Offset(k / 2));
}

GFrame3d SStraightCoreLine::GetLine(DWORD id) const {
    GFrame3d line;
    if (!IsLineID(id) || IDtoIndex(id) > 3 || m_Spacing.GetSize() < 1) return line;
    const Frame f = Geometry();
    const double before = -m_Spacing[0];
    const double beyond = GetTotalWidth() + m_Spacing[m_Spacing.GetSize() - 1];
    GPoint2d a, b;
    switch (IDtoIndex(id)) {
        case 0: a = f.S + f.d * before; b = f.S + f.d * beyond; break;
        case 1: a = f.E + f.d * before; b = f.E + f.d * beyond; break;
        case 2: a = f.S + f.d * before; b = f.E + f.d * before; break;
        default: a = f.S + f.d * beyond; b = f.E + f.d * beyond; break;
    }
    line.Add(At(a));
    line.Add(At(b));
    line.SetLoop(false);
    return line;
}

CStringW SStraightCoreLine::GetText(DWORD id) const {
    if (!IsTextID(id)) return CStringW();
    const int n = GetLineSize();
    const int i = IDtoIndex(id);
    if (i < n) return m_Labels[i];
    if (i < 2 * n - 1) return grid::FormatValue(m_Spacing[i - n + 1]);
    return CStringW();
}

int SStraightCoreLine::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const GPoint3d p = GetPoint(id ^ 1u);
    points.Add(GPoint2d(p.x, p.y));
    return static_cast<int>(points.GetSize());
}

// ---- creation and editing ----

DWORD SStraightCoreLine::New(const GPoint3d& p3) {
    m_Spacing.RemoveAll();
    m_Spacing.Add(5000.0);
    m_Spacing.Add(6000.0);
    m_Spacing.Add(5000.0);
    m_Labels.RemoveAll();
    m_Labels.Add(CStringW(u"1"));
    m_Labels.Add(CStringW(u"2"));
    const Frame f = Geometry();
    const GPoint2d p(p3.x, p3.y);
    StoreEnds(p, p + f.L * 10000.0);
    m_dwFixPointID = 1;
    return 1;
}

bool SStraightCoreLine::SetFloorID(DWORD) {
    m_dwFloorID = kNone;
    return true;
}

void SStraightCoreLine::SelectText(DWORD id, const SView& view) { kit::OpenTextEditor(view, this, id); }

bool SStraightCoreLine::SetText(DWORD id, const CStringW& text) {
    const int n = GetLineSize();
    const int i = IDtoIndex(id);
    if (IsTextID(id) && i < n) {
        m_Labels[i] = text;
    } else if (IsTextID(id) && i < 2 * n - 1) {
        const int gap = i - n;  // between lines gap and gap+1
        double v = 0.0;
        if (grid::Evaluate(text, v) && v > 0.0001) {
            const double old = m_Spacing[gap + 1];
            if (m_dwFixPointID != kNone && gap < static_cast<int>(IDtoIndex(m_dwFixPointID)) / 2) {
                const Frame f = Geometry();
                StoreEnds(f.S + f.d * (old - v), f.E + f.d * (old - v));
            }
            m_Spacing[gap + 1] = v;
        }
    }
    SetUpdate(true);
    return true;
}

bool SStraightCoreLine::SetAngle(const SRadian& a, const GPoint3d& c) {
    const Frame f = Geometry();
    const SRadian turn = a - f.g;
    const GVector2d r(turn, false);
    const GPoint2d centre(c.x, c.y);
    StoreEnds(r.Rotate(f.S, centre), r.Rotate(f.E, centre));
    m_Angle = a - GetBase().angle;
    SetUpdate(true);
    return true;
}

bool SStraightCoreLine::AddPoint(DWORD id, const GPoint3d& p) {
    if (id != kLineBase && id != kLineBase + 1) return false;
    const int n = GetLineSize();
    if (n < 1 || m_Spacing.GetSize() != n + 1) return false;
    int k = 0;
    double t = 0.0;
    HowLong(k, t, p);
    if (k < 0 || k > n) return false;
    CStringW label;
    if (k == 0) {
        const double shift = m_Spacing[0] - t;
        const Frame f = Geometry();
        StoreEnds(f.S - f.d * shift, f.E - f.d * shift);
        m_Spacing.InsertAt(1, shift);
        label.Format(u"%s'", m_Labels[0].GetString());
    } else if (k < n) {
        m_Spacing[k] = m_Spacing[k] - t;
        m_Spacing.InsertAt(k, t);
        label.Format(u"%s'", m_Labels[k - 1].GetString());
    } else {
        m_Spacing.InsertAt(n, t);
        label = GetNextNameW(m_Labels[n - 1].GetString());
    }
    m_Labels.InsertAt(k, label);
    m_dwFixPointID = static_cast<DWORD>(2 * k) + (id - kLineBase);
    SetUpdate(true);
    return true;
}

bool SStraightCoreLine::RemovePoint(DWORD id, const GPoint3d&) {
    const int n = GetLineSize();
    const int k = IDtoIndex(id) / 2;
    if (n < 2 || !IsPointID(id) || k >= n) return false;
    if (k == 0) {
        const Frame f = Geometry();
        StoreEnds(f.S + f.d * m_Spacing[1], f.E + f.d * m_Spacing[1]);
    } else if (k < n - 1) {
        m_Spacing[k] = m_Spacing[k] + m_Spacing[k + 1];
    } else {
        m_Spacing[k] = m_Spacing[k + 1];
    }
    m_Labels.RemoveAt(k);
    m_Spacing.RemoveAt(k + 1);
    m_dwFixPointID = static_cast<DWORD>(2 * std::max(k - 1, 0)) + (id & 1u);
    SetUpdate(true);
    return true;
}

DWORD SStraightCoreLine::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    if (flag) {
        RemovePoint(id, p);
        return kNone;
    }
    m_dwFixPointID = id;
    return id;
}

DWORD SStraightCoreLine::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    const int i = IDtoIndex(id);
    if (i >= 2) return id;
    if (!flag) {
        if (m_dwFixPointID != kNone && static_cast<int>(m_dwFixPointID & 1u) != i) m_dwFixPointID ^= 1u;
        return id;
    }
    return AddPoint(id, p) ? m_dwFixPointID : id;
}

DWORD SStraightCoreLine::MovePoint(DWORD id, const GPoint3d& p3, bool) {
    const int n = GetLineSize();
    const int k = IDtoIndex(id) / 2;
    if (k >= n) return id;
    const GPoint3d now = GetPoint(id);
    const GPoint2d p(p3.x, p3.y);
    const GPoint3d other3 = GetPoint(id ^ 1u);
    const GPoint2d other(other3.x, other3.y);
    const GPoint2d A = (id & 1u) ? other : p;
    const GPoint2d B = (id & 1u) ? p : other;
    const GPoint2d D = A - B;
    // Dropping a line end onto its other end would leave no direction to
    // turn to (and lines of no length): nothing moves.
    if (p3 == now || std::hypot(D.x, D.y) <= 0.0001) {
        SetUpdate(true);
        return id;
    }
    SetGlobalAngleNormal(D);
    const Frame f = Geometry();
    const double o = Offset(k);
    StoreEnds(A - f.d * o, B - f.d * o);
    SetUpdate(true);
    return id;
}

DWORD SStraightCoreLine::MoveLine(DWORD id, const GPoint3d& p3, bool) {
    const int n = GetLineSize();
    if (n < 1 || m_Spacing.GetSize() != n + 1) return id;
    const int line = IDtoIndex(id);
    int k = 0;
    double t = 0.0;
    if (line == 2) {
        HowLong(k, t, p3);
        if (k == 0) {
            m_Spacing[0] = m_Spacing[0] - t;
            SetUpdate(true);
        }
        return id;
    }
    if (line >= 3) {
        HowLong(k, t, p3);
        if (k == n) {
            m_Spacing[n] = t;
            SetUpdate(true);
        } else if (k == n + 1) {
            m_Spacing[n] = t + m_Spacing[n];
            SetUpdate(true);
        }
        return id;
    }
    const Frame f = Geometry();
    const GPoint2d p(p3.x, p3.y);
    const double s = Dot2(p - f.S, f.L);
    const GPoint2d q = f.S + f.L * s;
    const bool endSide = line == 1;
    const GPoint2d& other = endSide ? f.S : f.E;
    if (std::fabs(q.x - other.x) <= 0.0001 && std::fabs(q.y - other.y) <= 0.0001) return id;
    GPoint2d S = f.S, E = f.E;
    (endSide ? E : S) = q;
    const bool passed = endSide ? s < 0.0 : Dot2(f.E - q, f.L) < 0.0;
    if (passed) {
        const double W = GetTotalWidth();
        std::reverse(m_Spacing.GetData(), m_Spacing.GetData() + m_Spacing.GetSize());
        std::reverse(m_Labels.GetData(), m_Labels.GetData() + m_Labels.GetSize());
        SetGlobalAngleNormal(f.L);
        S = S + f.d * W;
        E = E + f.d * W;
    }
    StoreEnds(S, E);
    SetUpdate(true);
    return id;
}

DWORD SStraightCoreLine::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GPoint3d fix = GetPoint(m_dwFixPointID);
    const GPoint2d delta(p.x - fix.x, p.y - fix.y);
    const Frame f = Geometry();
    StoreEnds(f.S + delta, f.E + delta);
    SetUpdate(true);
    return id;
}

void SStraightCoreLine::Mirroring(const SMaterial&, const GPoint3d& a3, const GPoint3d& b3, const GVector3d&) {
    const GPoint2d a(a3.x, a3.y), b(b3.x, b3.y);
    if (std::fabs(a.x - b.x) <= 0.0001 && std::fabs(a.y - b.y) <= 0.0001) return;
    const GBase base = GetBase();
    auto mirror = [&](const GPoint2d& p) {
        LPoint2d l(p.x, p.y, static_cast<int>(kNoBaseID));
        l.MirrorBy(a, b, GBase());
        return l.ToGlobal(GBase());
    };
    const SRect2d before = GetEncloseRect();
    const GPoint2d c = mirror(before.CenterPoint());
    const GPoint3d fix3 = GetPoint(m_dwFixPointID);
    const GPoint2d fix = mirror(GPoint2d(fix3.x, fix3.y));
    const Frame f = Geometry();
    const GPoint2d S = mirror(f.S), E = mirror(f.E);
    SetGlobalAngleNormal(S - E);
    std::reverse(m_Labels.GetData(), m_Labels.GetData() + m_Labels.GetSize());
    std::reverse(m_Spacing.GetData(), m_Spacing.GetData() + m_Spacing.GetSize());
    StoreEnds(S, E);
    const GPoint2d shift = c - GetEncloseRect().CenterPoint();
    StoreEnds(S + shift, E + shift);
    const SArray<DWORD> ids = GetIDs(0, kPoint);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const GPoint3d q = GetPoint(ids[i]);
        if (IsZERO2(q.x - fix.x) && IsZERO2(q.y - fix.y)) {
            m_dwFixPointID = ids[i];
            break;
        }
    }
    (void)base;
    SetUpdate(true);
}

// ---- bounds and centre lines ----

SRect2d SStraightCoreLine::GetEncloseRect() const {
    const Frame f = Geometry();
    const double W = GetTotalWidth();
    SRect2d r(f.S, f.E);
    r.NormalizeRect();
    r |= f.S + f.d * W;
    r |= f.E + f.d * W;
    return r;
}

int SStraightCoreLine::GetCenterline(SArray<GFrame2d>& frames) const {
    const Frame f = Geometry();
    const int n = GetLineSize();
    for (int i = 0; i < n; ++i) {
        GFrame2d line;
        line.Add(f.S + f.d * Offset(i));
        line.Add(f.E + f.d * Offset(i));
        line.SetLoop(false);
        frames.Add(line);
    }
    return n;
}

// ---- storage ----

void SStraightCoreLine::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        m_Start.Serialize(ar, 0);
        m_End.Serialize(ar, 0);
        grid::StoreLabels(ar, m_Labels);
        for (INT_PTR i = 0; i < m_Spacing.GetSize(); ++i) ar << m_Spacing[i];
        return;
    }
    DWORD version = 0;
    ar >> version;
    if (version >= 11) {
        if (version >= 12) {
            m_Start.Serialize(ar, 0);
            m_End.Serialize(ar, 0);
        } else {
            m_Start.SerializeOld(ar);
            m_End.SerializeOld(ar);
        }
    } else {
        GPoint2d s, e;
        s.SerializeOld(ar);
        e.SerializeOld(ar);
        m_Start = LPoint2d(s.x, s.y, 0);
        m_End = LPoint2d(e.x, e.y, 0);
    }
    grid::LoadLabels(ar, m_Labels, version < 12);
    grid::LoadDoubles(ar, m_Spacing, static_cast<DWORD_PTR>(m_Labels.GetSize()) + 1);
}

// ---- hit tests ----

bool SStraightCoreLine::IsHit(const SView& view, const CRect& rect) const {
    if (view.GetViewType() != 0) return false;
    const int n = GetLineSize();
    for (int i = 0; i < 2 * n; ++i)
        if (!rect.PtInRect(grid::DevicePoint(view, GetPoint(static_cast<DWORD>(i))))) return false;
    return true;
}

DWORD SStraightCoreLine::IsHit(const SView& view, const CPoint& point) const {
    const GPoint2d q(point.x, point.y);
    const int n = GetLineSize();
    for (int i = 0; i < n; ++i)
        if (view.IsHitLine(q, GetPoint(static_cast<DWORD>(2 * i)), GetPoint(static_cast<DWORD>(2 * i + 1))))
            return kElementID;
    return kNone;
}

// ---- drawing ----

namespace {

// How a view shows a straight set: seen from above (plan and steep oblique
// views) or from the side (elevations and level oblique views).
enum class Aspect { kNone, kFromAbove, kFromSide };

Aspect AspectOf(const SView& view) {
    switch (view.GetViewType()) {
        case 0: return Aspect::kFromAbove;
        case 1: return Aspect::kFromSide;
        case 2: return std::fabs(view.GetFront().z) > 0.0001 ? Aspect::kFromAbove : Aspect::kFromSide;
        default: return Aspect::kNone;
    }
}

// A rectangle moved up or down so that its centre lies `below` device units
// under the top of the client area.
CRect BelowTop(CRect r, const SView& view, int below) {
    const long long centre = (static_cast<long long>(r.top) + r.bottom) / 2;
    const long long dy = static_cast<long long>(view.GetViewRect().top) + below - centre;
    const long long height = static_cast<long long>(r.bottom) - r.top;
    if (height < 0 || height > 0x3FFFFFFF) return CRect(0, 0, 0, 0);
    r.top = static_cast<LONG>(static_cast<long long>(r.top) + dy);
    r.bottom = static_cast<LONG>(r.top + height);
    return r;
}

bool SameSide(double a, double b) { return (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0); }

}  // namespace

CRect SStraightCoreLine::LabelRect(int i, const SView& view, const Frame& f) const {
    const double s = view.GetSize();
    const double z = view.GetPointO().z;
    const GPoint2d Si = f.S + f.d * Offset(i), Ei = f.E + f.d * Offset(i);
    const CStringW text = m_Labels[i];
    const GPoint2d se = f.E - f.S;
    const double len = std::hypot(se.x, se.y);
    const GPoint2d L = len > 0.0 ? se / len : f.L;
    const Aspect aspect = AspectOf(view);
    if (aspect == Aspect::kFromSide) {
        const GPoint2d o(view.GetPointO().x, view.GetPointO().y);
        if (SameSide(Dot2(Si - o, L), Dot2(Ei - o, L))) return CRect(0, 0, 0, 0);
        return BelowTop(grid::TextRect(view, At(Ei), text), view, 15);
    }
    if (aspect == Aspect::kNone) return CRect(0, 0, 0, 0);
    const CRect client = view.GetViewRect();
    CRect inner = client;
    inner.DeflateRect(15, 15);
    const GPoint3d P = At(Ei + L * (45.0 / s), z);
    const GPoint2d dp = view.GetPoint2d(P);
    if (inner.PtInRect(POINT{GeomRound(dp.x), GeomRound(dp.y)})) return grid::TextRect(view, P, text);
    // The label sticks to the border: cut the way back to the line's start
    // with the edges of the shrunk client area (left, bottom, right, top).
    const GPoint2d ds = view.GetPoint2d(At(Si, z));
    const GPoint2d corners[4][2] = {
        {GPoint2d(inner.left, inner.top), GPoint2d(inner.left, inner.bottom)},
        {GPoint2d(inner.left, inner.bottom), GPoint2d(inner.right, inner.bottom)},
        {GPoint2d(inner.right, inner.bottom), GPoint2d(inner.right, inner.top)},
        {GPoint2d(inner.right, inner.top), GPoint2d(inner.left, inner.top)},
    };
    bool found = false;
    GPoint2d hit;
    for (const auto& edge : corners) {
        const GPoint2d r = ds - dp, e = edge[1] - edge[0];
        const double den = r.x * e.y - r.y * e.x;
        if (std::fabs(den) < 1e-12) continue;
        const GPoint2d w = edge[0] - dp;
        const double u = (w.x * e.y - w.y * e.x) / den;  // along dp -> ds
        if (u < 0.0001 || u > 1.0001 || u >= 1.0) continue;
        const GPoint2d x = dp + r * u;
        if (x.x < client.left || x.x > client.right || x.y < client.top || x.y > client.bottom) continue;
        hit = x;
        found = true;
    }
    if (!found) return CRect(0, 0, 0, 0);
    return grid::TextRect(view, view.GetPoint3d(hit), text);
}

CRect SStraightCoreLine::SpacingRect(int i, const SView& view, const Frame& f) const {
    const double s = view.GetSize();
    const GPoint2d M = (f.E + f.d * Offset(i) + f.E + f.d * Offset(i + 1)) / 2.0;
    const CStringW text = grid::FormatValue(m_Spacing[i + 1]);
    const GPoint2d se = f.E - f.S;
    const double len = std::hypot(se.x, se.y);
    const GPoint2d L = len > 0.0 ? se / len : f.L;
    switch (AspectOf(view)) {
        case Aspect::kFromAbove: return grid::TextRect(view, At(M + L * (10.0 / s), view.GetPointO().z), text);
        case Aspect::kFromSide: return BelowTop(grid::TextRect(view, At(M), text), view, 20);
        default: return CRect(0, 0, 0, 0);
    }
}

CRect SStraightCoreLine::GetTextRect(DWORD id, const SView& view) const {
    if (!IsTextID(id)) return CRect(0, 0, 0, 0);
    const int n = GetLineSize();
    const int i = IDtoIndex(id);
    const Frame f = Geometry();
    if (i < n) return LabelRect(i, view, f);
    if (i < 2 * n - 1) return SpacingRect(i - n, view, f);
    return CRect(0, 0, 0, 0);
}

void SStraightCoreLine::Draw(CDC* dc, const SView& view, int mode) const {
    const Aspect aspect = AspectOf(view);
    const int n = GetLineSize();
    if (!dc || aspect == Aspect::kNone || n < 1 || m_Spacing.GetSize() != n + 1) return;
    const Frame f = Geometry();
    const double s = view.GetSize();
    const bool side = aspect == Aspect::kFromSide;
    if (side) {
        if (!(view.GetX() == f.g || view.GetX() == f.g + 180.0)) return;
        const GPoint2d o(view.GetPointO().x, view.GetPointO().y);
        if (SameSide(Dot2(f.S - o, f.L), Dot2(f.E - o, f.L))) return;
    }
    const GPoint3d u = side ? GPoint3d(0, 0, 1) : GPoint3d(f.L.x, f.L.y, 0.0);
    const GPoint3d t10 = u * (10.0 / s), t20 = u * (20.0 / s), t30 = u * (30.0 / s);
    grid::LabelPens pens(dc, grid::CoreLineColor(dc, mode), SView::GetTextColor(), SView::PartsColor(0, false));
    pens.oldPen = dc->SelectObject(&pens.solidPen);
    pens.oldBrush = dc->SelectObject(&pens.brush);
    const bool focus = IsFocus();
    const bool printing = dc->IsPrinting() != 0;

    // The ends of line i as drawn.
    const CRect client = view.GetViewRect();
    const double zBottom = view.GetPoint3d(GPoint2d(client.left, client.bottom)).z;
    const double zTop = view.GetPoint3d(GPoint2d(client.left, client.top)).z - 50.0 / s;
    const double zPlan = view.GetViewType() == 0 ? 0.0 : view.GetPointO().z;
    auto ends = [&](int i, GPoint3d& A, GPoint3d& B) {
        const double o = Offset(i);
        if (side) {
            A = At(f.S + f.d * o, zBottom);
            B = At(f.S + f.d * o, zTop);
        } else {
            A = At(f.S + f.d * o, zPlan);
            B = At(f.E + f.d * o, zPlan);
        }
    };

    GPoint3d A0, B0, A1, B1;
    ends(0, A0, B0);
    ends(n - 1, A1, B1);
    view.DrawLine(dc, B0 + t20, B1 + t20);

    const int fixLine = m_dwFixPointID == kNone ? -1 : static_cast<int>(IDtoIndex(m_dwFixPointID)) / 2;
    for (int i = n - 1; i >= 0; --i) {
        GPoint3d A, B;
        ends(i, A, B);
        dc->SelectObject(focus && !printing && i == fixLine ? &pens.focusPen : &pens.linePen);
        view.DrawLine(dc, A, B);
        dc->SelectObject(&pens.thickPen);
        grid::Dot(dc, view, B + t20);
        dc->SelectObject(&pens.solidPen);
        view.DrawLine(dc, B + t10, B + t30);
        if (i < n - 1) grid::BoxedText(dc, SpacingRect(i, view, f), GetText(kTextBase + n + i), focus);
        if (!m_Labels[i].IsEmpty() || (focus && !printing)) {
            const CRect r = LabelRect(i, view, f);
            if (!r.IsRectEmpty()) grid::Bubble(dc, r, m_Labels[i], 25);
        }
    }
    if (view.GetViewType() == 0 && focus) {
        dc->SelectObject(&pens.dotPen);
        for (DWORD k = 0; k < 4; ++k) {
            const GFrame3d line = GetLine(kLineBase + k);
            if (line.GetSize() == 2) view.DrawLine(dc, line.GetPoint(0), line.GetPoint(1));
        }
    }
}

void SStraightCoreLine::DrawLineOnly(HDC hdc, const SView& view) const {
    CDC* dc = CDC::FromHandle(hdc);
    const int n = GetLineSize();
    if (!dc || n < 1) return;
    std::vector<POINT> pts;
    std::vector<DWORD> counts;
    for (int i = 0; i < n; ++i) {
        pts.push_back(grid::DevicePoint(view, GetPoint(static_cast<DWORD>(2 * i))));
        pts.push_back(grid::DevicePoint(view, GetPoint(static_cast<DWORD>(2 * i + 1))));
        counts.push_back(2);
    }
    dc->PolyPolyline(pts.data(), counts.data(), n);
}
