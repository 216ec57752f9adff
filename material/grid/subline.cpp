#include "material/grid/subline.h"

#include <cmath>
#include <vector>

#include "material/grid/gridutil.h"
#include "material/view/view.h"
#include "object/circle.h"
#include "object/rect.h"
#include "object/tolerance.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SSubline, SCoreLine, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr DWORD kPass = 0x400000u;
constexpr DWORD kArcCentre = 0x800000u;
constexpr DWORD kRectHandle = 0xC00000u;
constexpr DWORD kLineBase = 0x1000000u;
constexpr DWORD kElementID = 0x3000000u;

template <class T>
CObject* CreateKind() {
    return new T;
}
}  // namespace

const CRuntimeClass SLineSubline::kMadeClass = {"SLineSubline", static_cast<int>(sizeof(SLineSubline)), 0xFFFFu,
                                                &CreateKind<SLineSubline>, RUNTIME_CLASS(SSubline)};
const CRuntimeClass SRectSubline::kMadeClass = {"SRectSubline", static_cast<int>(sizeof(SRectSubline)), 0xFFFFu,
                                                &CreateKind<SRectSubline>, RUNTIME_CLASS(SSubline)};
const CRuntimeClass SCircleSubline::kMadeClass = {"SCircleSubline", static_cast<int>(sizeof(SCircleSubline)),
                                                  0xFFFFu, &CreateKind<SCircleSubline>, RUNTIME_CLASS(SSubline)};

SLineSubline::~SLineSubline() = default;
SRectSubline::~SRectSubline() = default;
SCircleSubline::~SCircleSubline() = default;

SSubline::SSubline() = default;

SSubline& SSubline::operator=(const SSubline& o) {
    if (this == &o) return *this;
    SMaterial::operator=(o);
    m_Frame = o.m_Frame;
    m_nEditMode = o.m_nEditMode;
    return *this;
}

SMaterial& SSubline::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* other = dynamic_cast<const SSubline*>(&o)) {
        m_nEditMode = other->m_nEditMode;
        m_Frame = other->m_Frame;
    }
    return SMaterial::operator=(o);
}

void SSubline::SetLoop(bool loop) {
    if (loop == m_Frame.IsLoop()) return;
    m_Frame.SetLoop(loop);
    SetUpdate(true);
}

int SSubline::Segment(DWORD id) const {
    const int i = IDtoIndex(id) & 0x3FFFFF;
    return i < m_Frame.GetLineSize() ? i : -1;
}

// ---- creation ----

void SSubline::Create(const GPoint3d& p3, int kind) {
    const GBase b = GetBase();
    const GPoint2d p(p3.x, p3.y);
    const GVector2d d(m_Angle + b.angle, false);
    const GPoint2d e(-d.y, d.x);
    m_Frame.SetSize(0);
    m_Frame.SetAngle(m_Angle, p, b);
    const GPoint2d along(d.x * 1000.0, d.y * 1000.0);
    switch (kind) {
        case 0:
            m_nEditMode = 2;
            m_Frame.SetLoop(false);
            m_Frame.Add(p, b, 1);
            m_Frame.Add(p + along, b, 1);
            m_dwFixPointID = 1;
            break;
        case 1:
            m_nEditMode = 1;
            m_Frame.SetLoop(true);
            m_Frame.Add(p, b, 1);
            m_Frame.Add(p + along, b, 1);
            m_Frame.Add(p + along + e * 1000.0, b, 1);
            m_Frame.Add(p + e * 1000.0, b, 1);
            m_dwFixPointID = kRectHandle + 3;
            break;
        default:
            m_nEditMode = 2;
            m_Frame.SetLoop(true);
            m_Frame.Add(p - along, b, 1);
            m_Frame.InsertCircle(0, p + along, b, 1);
            m_dwFixPointID = kPass;
            break;
    }
    m_dwFlag &= ~static_cast<DWORD>(kLid | kBottom | kSide | kConcrete);
}

DWORD SLineSubline::New(const GPoint3d& p) {
    Create(p, 0);
    return m_dwFixPointID;
}

DWORD SRectSubline::New(const GPoint3d& p) {
    Create(p, 1);
    return m_dwFixPointID;
}

DWORD SCircleSubline::New(const GPoint3d& p) {
    Create(p, 2);
    return m_dwFixPointID;
}

// ---- handles ----

SArray<DWORD> SSubline::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    const bool all = kind == kAllKinds, plan = mode == 0 || mode == 3;
    const int n = m_Frame.GetSize(), s = m_Frame.GetLineSize();
    if ((kind == kPoint || all) && plan) {
        if (m_nEditMode == 1) {
            for (DWORD k = 0; k < 8; ++k) ids.Add(kRectHandle + k);
        } else if (m_nEditMode == 2) {
            for (int i = 0; i < n; ++i) ids.Add(static_cast<DWORD>(i));
            for (int i = 0; i < s; ++i)
                if (m_Frame.IsCircle(i)) {
                    ids.Add(kPass + static_cast<DWORD>(i));
                    ids.Add(kArcCentre + static_cast<DWORD>(i));
                }
        }
    }
    if ((kind == kLine || all) && plan)
        for (int i = 0; i < s; ++i) ids.Add(kLineBase + static_cast<DWORD>(i));
    if (kind == kElement || all) ids.Add(kElementID);
    return ids;
}

SArray<DWORD> SSubline::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    if (IsPointID(id) && static_cast<DWORD>(IDtoIndex(id)) < kPass) {
        ids.Add(32801);
    } else if (IsLineID(id)) {
        ids.Add(32800);
        ids.Add(32802);
        const int i = Segment(id);
        if (i >= 0 && m_Frame.IsCircle(i)) {
            ids.Add(32803);
            ids.Add(32804);
        }
    }
    ids.Add(32782);
    return ids;
}

GPoint3d SSubline::GetPoint(DWORD id) const {
    if (!IsPointID(id) || m_Frame.GetSize() == 0) return GPoint3d();
    const GBase b = GetBase();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    GPoint2d p;
    if (i >= kRectHandle) {
        SRectangle r;
        m_Frame.GetRect(r, b);
        p = r[static_cast<int>(i - kRectHandle)];
    } else if (i >= kPass) {
        const int j = Segment(id);
        if (j < 0 || !m_Frame.IsCircle(j)) return GPoint3d();
        p = i >= kArcCentre ? m_Frame.GetCenter(j, b) : m_Frame.GetPassPoint(j, b);
    } else {
        if (static_cast<int>(i) >= m_Frame.GetSize()) return GPoint3d();
        p = m_Frame.GetPoint(static_cast<int>(i), b);
    }
    return GPoint3d(p.x, p.y, 0.0);
}

GFrame3d SSubline::GetLine(DWORD id) const {
    const int i = Segment(id);
    if (!IsLineID(id) || i < 0) return GFrame3d();
    return m_Frame.GetLine(i, GetBase());
}

CRect SSubline::GetTextRect(DWORD, const SView& view) const {
    return grid::TextRect(view, GPoint3d(), CString());
}

double SSubline::GetRadius(DWORD id) const {
    const int i = Segment(id);
    return i >= 0 && m_Frame.IsCircle(i) ? m_Frame.GetRadius(i) : 0.0;
}

double SSubline::GetRatio(DWORD id) const {
    const int i = Segment(id);
    return i >= 0 && m_Frame.IsCircle(i) ? m_Frame.GetRatio(i) : 0.0;
}

int SSubline::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const GBase b = GetBase();
    const int n = m_Frame.GetSize(), s = m_Frame.GetLineSize();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    if (n > 0 && i < kPass) {
        const int v = static_cast<int>(i);
        if (v < n) {
            if (m_Frame.IsLoop() || v > 0) points.Add(m_Frame.GetPoint((n - 1 + v) % n, b));
            if (v < s) points.Add(m_Frame.GetPoint((v + 1) % n, b));
        }
    } else if (n > 0 && i < kArcCentre) {
        const int j = static_cast<int>(i - kPass);
        if (j < s && m_Frame.IsCircle(j)) {
            points.Add(m_Frame.GetCenter(j, b));
            points.Add(m_Frame.GetPoint(j, b));
            points.Add(m_Frame.GetPoint((j + 1) % n, b));
        }
    } else if (n > 0 && i >= kRectHandle && i < kRectHandle + 4) {
        SRectangle r;
        m_Frame.GetRect(r, b);
        points.Add(r[3 - static_cast<int>(i - kRectHandle)]);
    }
    return static_cast<int>(points.GetSize());
}

// ---- state ----

bool SSubline::SetFloorID(DWORD id) {
    if (!SMaterial::SetFloorID(id)) return false;
    SetUpdate(true);
    return true;
}

bool SSubline::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    const GBase from = grid::BaseUnder(*this, oldParent);
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase to = grid::BaseUnder(*this, newParent);
    m_Frame.ChangeBase(from, to);
    m_Angle += from.angle - to.angle;
    SetUpdate(true);
    return true;
}

bool SSubline::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    SetUpdate(true);
    return true;
}

// ---- editing ----

bool SSubline::SetAngle(const SRadian& angle, const GPoint3d& c) {
    const GBase b = GetBase();
    m_Angle = angle - b.angle;
    m_Frame.SetAngle(angle, GPoint2d(c.x, c.y), b);
    SetUpdate(true);
    return true;
}

bool SSubline::AddPoint(DWORD id, const GPoint3d& p) {
    const int i = Segment(id);
    if (!IsLineID(id) || i < 0) return false;
    const int n = m_Frame.GetSize();
    m_dwFixPointID = static_cast<DWORD>((i + 1) % n);
    m_Frame.InsertAt(i, GPoint2d(p.x, p.y), GetBase(), true);
    m_nEditMode = 2;
    SetUpdate(true);
    return true;
}

bool SSubline::RemovePoint(DWORD id, const GPoint3d&) {
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    if (i >= kPass) return true;
    const int n = m_Frame.GetSize();
    // The line keeps at least one vertex.
    if (!IsPointID(id) || static_cast<int>(i) >= n || n <= 1) return false;
    m_Frame.RemoveAt(static_cast<int>(i), GetBase());
    const int left = m_Frame.GetSize();
    m_dwFixPointID = static_cast<DWORD>((left - 1 + static_cast<int>(i)) % left);
    SetUpdate(true);
    return true;
}

bool SSubline::SetCurve(DWORD id, const GPoint3d& p) {
    const int i = Segment(id);
    if (i < 0) return false;
    if (m_Frame.IsCircle(i)) {
        m_Frame.RemoveCircle(i);
        m_dwFixPointID = static_cast<DWORD>(i);
    } else {
        m_Frame.InsertCircle(i, GPoint2d(p.x, p.y), GetBase());
        m_dwFixPointID = kPass + static_cast<DWORD>(i);
    }
    m_nEditMode = 2;
    SetUpdate(true);
    return true;
}

bool SSubline::SetRadius(DWORD id, double r) {
    const int i = Segment(id);
    if (i < 0 || !m_Frame.IsCircle(i)) return false;
    const GBase b = GetBase();
    if (m_Frame.GetSize() == 1 && m_Frame.IsLoop()) {
        const GPoint2d c = m_Frame.GetCenter(0, b);
        auto onRay = [&](const GPoint2d& q) {
            const GVector2d u(c, q);
            return GPoint2d(c.x + u.x * r, c.y + u.y * r);
        };
        const GPoint2d v = onRay(m_Frame.GetPoint(0, b)), pass = onRay(m_Frame.GetPassPoint(0, b));
        m_Frame.SetPoint(0, v, b);
        m_Frame.SetPassPoint(0, pass, b);
    } else {
        m_Frame.SetRadius(i, r, b);
    }
    SetUpdate(true);
    return true;
}

bool SSubline::SetRatio(DWORD id, double ratio) {
    const int i = Segment(id);
    if (i < 0 || !m_Frame.IsCircle(i)) return false;
    m_Frame.SetRatio(i, ratio, GetBase());
    SetUpdate(true);
    return true;
}

bool SSubline::SetEditMode(int mode) {
    if (mode == m_nEditMode) return true;
    if (mode == 1) m_dwFixPointID = kRectHandle;
    if (mode == 2) m_dwFixPointID = 0;
    m_nEditMode = mode;
    SetRedraw(true);
    return true;
}

DWORD SSubline::SelectPoint(DWORD id, const GPoint3d& p, bool remove) {
    if (remove && static_cast<DWORD>(IDtoIndex(id)) < kPass) {
        RemovePoint(id, p);
        return kNone;
    }
    m_dwFixPointID = id;
    return id;
}

DWORD SSubline::SelectLine(DWORD id, const GPoint3d& p, bool insert) {
    if (insert && AddPoint(id, p)) return m_dwFixPointID;
    return kElementID;
}

DWORD SSubline::MovePoint(DWORD id, const GPoint3d& p3, bool) {
    if (m_Frame.GetSize() == 0) return id;
    const GBase b = GetBase();
    const GPoint2d p(p3.x, p3.y);
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const bool full = IsFullCircle();
    GPoint2d c;
    if (m_Frame.IsCircle(0)) c = m_Frame.GetCenter(0, b);
    const GPoint2d opposite(2.0 * c.x - p.x, 2.0 * c.y - p.y);
    const bool onCentre = GPoint3d(c.x, c.y, 0.0) == p3;
    if (i < kPass) {
        if (static_cast<int>(i) >= m_Frame.GetSize()) return id;
        if (full) {
            if (onCentre) return id;
            m_Frame.SetPassPoint(0, opposite, b);
        }
        m_Frame.SetPoint(static_cast<int>(i), p, b);
    } else if (i < kArcCentre) {
        const int j = static_cast<int>(i - kPass);
        if (j >= m_Frame.GetLineSize() || !m_Frame.IsCircle(j)) return id;
        if (full) {
            if (onCentre) return id;
            m_Frame.SetPoint(j, opposite, b);
        }
        m_Frame.SetPassPoint(j, p, b);
    } else if (i >= kRectHandle) {
        SRectangle r;
        m_Frame.GetRect(r, b);
        r.Setup(static_cast<int>(i - kRectHandle), p);
        if (r.Width() <= 0.0001 || r.Height() <= 0.0001) return id;
        m_Frame.SetRect(r, b);
    } else {
        const int j = static_cast<int>(i - kArcCentre);
        if (j >= m_Frame.GetLineSize() || !m_Frame.IsCircle(j)) return id;
        m_Frame.SetCenter(j, p, b);
    }
    SetUpdate(true);
    return id;
}

DWORD SSubline::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GPoint3d fix = GetPoint(m_dwFixPointID);
    m_Frame.MoveBy(GPoint2d(p.x - fix.x, p.y - fix.y), GetBase());
    SetUpdate(true);
    return id;
}

void SSubline::Mirroring(const SMaterial&, const GPoint3d& a, const GPoint3d& b3, const GVector3d& normal) {
    const GVector3d ab(a, b3);
    const double nx = ab.y * normal.z - ab.z * normal.y, ny = ab.z * normal.x - ab.x * normal.z;
    if (IsZERO2(nx) && IsZERO2(ny)) return;
    SRadian phi;
    phi.SetRadian(std::atan2(ny, nx));
    const GBase b = GetBase();
    const SRadian angle = phi + phi - m_Angle;
    const GPoint2d pa(a.x, a.y), pb(b3.x, b3.y);
    const GPoint3d fix3 = GetPoint(m_dwFixPointID);
    LPoint2d fix(fix3.x, fix3.y, static_cast<int>(kNoBaseID));
    fix.MirrorBy(pa, pb, GBase());
    m_Angle = angle - b.angle;
    m_Frame.ChangeAngle(m_Angle);
    m_Frame.MirrorBy(pa, pb, b);
    const SArray<DWORD> ids = GetIDs(0, kPoint);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const GPoint3d q = GetPoint(ids[i]);
        if (IsZERO2(q.x - fix.x) && IsZERO2(q.y - fix.y)) {
            m_dwFixPointID = ids[i];
            break;
        }
    }
    SetUpdate(true);
}

int SSubline::GetCenterline(SArray<GFrame2d>& frames) const {
    frames.Add(m_Frame.ToGlobal(GetBase()));
    return 1;
}

// ---- storage ----

void SSubline::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<int32_t>(m_nEditMode);
        m_Frame.Serialize(ar, 0);
        return;
    }
    DWORD version = 0;
    int32_t mode = 0;
    ar >> version >> mode;
    m_nEditMode = mode;
    if (version < 11)
        m_Frame.SerializeOld(ar, 1);
    else
        m_Frame.Serialize(ar, 0);
}

// ---- hit tests and drawing ----

bool SSubline::IsHit(const SView& view, const CRect& rect) const {
    const GPoints2d pts = m_Frame.ToGlobal(GetBase()).Transform();
    for (INT_PTR i = 0; i < pts.GetSize(); ++i)
        if (!rect.PtInRect(grid::DevicePoint(view, GPoint3d(pts[i].x, pts[i].y, 0.0)))) return false;
    return true;
}

DWORD SSubline::IsHit(const SView& view, const CPoint& point) const {
    const GFrame2d f = m_Frame.ToGlobal(GetBase());
    return view.IsHitLine(GPoint2d(point.x, point.y), f) != static_cast<int>(kNone) ? kElementID : kNone;
}

namespace {

// The Bezier triples of one arc segment drawn from `from` back to `to`.
void ArcBeziers(const SView& view, const GCircle2d& arc, const GPoint2d& to, const GPoint2d& from,
                std::vector<POINT>& out) {
    GPoints2d inner;
    arc.Transform(to, from, inner);
    std::vector<GPoint2d> list;
    list.push_back(to);
    for (INT_PTR i = 0; i < inner.GetSize(); ++i) list.push_back(inner[i]);
    list.push_back(from);
    const GPoint2d c = arc.center;
    const double r = arc.radius;
    auto device = [&](const GPoint2d& q) { return grid::DevicePoint(view, GPoint3d(q.x, q.y, 0.0)); };
    for (size_t k = list.size() - 1; k >= 1; --k) {
        const GPoint2d A = arc.RatioTo(list[k - 1] - c), B = arc.RatioTo(list[k] - c);
        const double la = std::hypot(A.x, A.y), lb = std::hypot(B.x, B.y);
        if (la <= 0.0 || lb <= 0.0) continue;
        const GPoint2d ea = A / la, eb = B / lb;
        const double cc = (1.0 + ea.x * eb.x + ea.y * eb.y) / 2.0;
        const double h = std::sqrt(std::max(cc, 0.0));
        const double t = std::sqrt(std::max(1.0 - h * h, 0.0));
        const double len = 2.0 * t / (2.0 * h + 1.0) * r;
        // Tangents at b towards a and at a towards b.
        GPoint2d tb(-eb.y, eb.x), ta(-ea.y, ea.x);
        if (grid::Dot2(tb, ea - eb) < 0.0) tb = GPoint2d(-tb.x, -tb.y);
        if (grid::Dot2(ta, eb - ea) < 0.0) ta = GPoint2d(-ta.x, -ta.y);
        const GPoint2d p1 = eb * r + tb * len, p2 = ea * r + ta * len, p3 = ea * r;
        out.push_back(device(c + arc.ToRatio(p1)));
        out.push_back(device(c + arc.ToRatio(p2)));
        out.push_back(device(c + arc.ToRatio(p3)));
    }
}

}  // namespace

void SSubline::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc || view.GetViewType() != 0 || m_Frame.GetSize() == 0) return;
    const COLORREF colour = IsFocus() || dc->IsPrinting() ? SView::GetTextColor()
                                                          : SView::PartsColor(GetBaseParts(), mode != 1);
    CPen pen(PS_DASHDOTDOT, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    const GFrame2d f = m_Frame.ToGlobal(GetBase());
    const int n = f.GetSize(), s = f.GetLineSize();
    auto device = [&](const GPoint2d& q) { return grid::DevicePoint(view, GPoint3d(q.x, q.y, 0.0)); };
    const POINT start = device(f.GetPoint(s % n));
    dc->MoveTo(start.x, start.y);
    for (int i = s - 1; i >= 0; --i) {
        const GPoint2d vi = f.GetPoint(i), vnext = f.GetPoint((i + 1) % n);
        if (!f.IsCircle(i)) {
            const POINT q = device(vi);
            dc->LineTo(q.x, q.y);
            continue;
        }
        std::vector<POINT> pts;
        ArcBeziers(view, f.Circle(i), vi, vnext, pts);
        if (!pts.empty()) dc->PolyBezierTo(pts.data(), static_cast<int>(pts.size()));
    }
    dc->SelectObject(old);
}
