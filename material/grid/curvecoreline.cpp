#include "material/grid/curvecoreline.h"
#include "material/kit/texteditor.h"

#include <algorithm>
#include <cmath>

#include "material/grid/gridutil.h"
#include "material/view/view.h"
#include "object/circle.h"
#include "object/intersect.h"
#include "object/tolerance.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SCurveCoreLine, SCoreLine, VERSIONABLE_SCHEMA | 10)

using grid::Dot2;

namespace {
constexpr DWORD kRadialEnd = 0x400000u;
constexpr DWORD kCrossing = 0x800000u;
constexpr DWORD kCentre = 0xC00000u;
constexpr DWORD kArcPiece = 0x1000000u;
constexpr DWORD kMarginPiece = 0x1400000u;
constexpr DWORD kCircleLabel = 0x2000000u;
constexpr DWORD kRadialLabel = 0x2400000u;
constexpr DWORD kRing = 0x2800000u;
constexpr DWORD kAngleText = 0x2C00000u;
constexpr DWORD kElementID = 0x3000000u;

GPoint3d At(const GPoint2d& p, double z = 0.0) { return GPoint3d(p.x, p.y, z); }
double Deg(const SRadian& a) { return a.GetAngle(); }
// The angle (normal form) of the direction from c to p.
SRadian AngleFrom(const GPoint2d& c, const GPoint2d& p, const SRadian& fallback) {
    SRadian a = fallback;
    a.Setup(p.x - c.x, p.y - c.y, true);
    return a;
}
}  // namespace

SCurveCoreLine::SCurveCoreLine() = default;

SCurveCoreLine& SCurveCoreLine::operator=(const SCurveCoreLine& o) {
    if (this == &o) return *this;
    SMaterial::operator=(o);
    m_Center = o.m_Center;
    m_Radius = o.m_Radius;
    m_Angles = o.m_Angles;
    m_CircleLabels = o.m_CircleLabels;
    m_RadialLabels = o.m_RadialLabels;
    m_bMirror = o.m_bMirror;
    return *this;
}

SMaterial& SCurveCoreLine::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* other = dynamic_cast<const SCurveCoreLine*>(&o)) {
        m_Center = other->m_Center;
        m_Radius = other->m_Radius;
        m_Angles = other->m_Angles;
        m_CircleLabels = other->m_CircleLabels;
        m_RadialLabels = other->m_RadialLabels;
        m_bMirror = other->m_bMirror;
    }
    return SMaterial::operator=(o);
}

// ---- geometry ----

bool SCurveCoreLine::Valid() const {
    const int nA = GetCurveSize(), nB = GetRadialSize();
    return nA >= 1 && nB >= 1 && m_Radius.GetSize() == nA + 1 && m_Angles.GetSize() == nB + 2;
}

GPoint2d SCurveCoreLine::GetCenterPoint() const { return Centre(GetBase()); }

GPoint2d SCurveCoreLine::Dir(const SRadian& a, const GBase& b) const {
    const double r = (a + b.angle).GetRadian();
    return GPoint2d(std::sin(r), -std::cos(r));
}

double SCurveCoreLine::GetTotalRadius() const { return GetCurveSize() > 0 ? m_Radius[GetCurveSize() - 1] : 0.0; }

SRadian SCurveCoreLine::GetTotalAngle() const {
    const int nB = GetRadialSize();
    return nB > 0 ? m_Angles[nB] - m_Angles[1] : SRadian();
}

double SCurveCoreLine::SpanDegrees() const {
    double sum = 0.0;
    for (INT_PTR i = 1; i < m_Angles.GetSize(); ++i) sum += Deg(m_Angles[i] - m_Angles[i - 1]);
    return sum;
}

void SCurveCoreLine::EqualityRadius() {
    const int nA = GetCurveSize();
    if (nA >= 3) {
        const double r0 = m_Radius[0], step = (m_Radius[nA - 1] - r0) / (nA - 1);
        for (int i = 1; i < nA - 1; ++i) m_Radius[i] = r0 + i * step;
    }
    SetUpdate(true);
}

void SCurveCoreLine::EqualityAngle() {
    const int nB = GetRadialSize();
    if (nB >= 3) {
        const SRadian first = m_Angles[1];
        const double total = Deg(m_Angles[nB] - first);
        for (int i = 2; i < nB; ++i) m_Angles[i] = first + total * (i - 1) / (nB - 1);
    }
    SetUpdate(true);
}

GPoint2d SCurveCoreLine::PointOf(DWORD id, const GBase& b) const {
    const GPoint2d C = Centre(b);
    if (!Valid() || !IsPointID(id)) return C;
    const int nA = GetCurveSize(), nB = GetRadialSize();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    if (i >= kCentre) return C;
    if (i >= kCrossing) {
        const int j = static_cast<int>((i - kCrossing) / 2048), k = static_cast<int>((i - kCrossing) % 2048);
        if (j >= nA || k >= nB) return C;
        return C + Dir(m_Angles[k + 1], b) * m_Radius[j];
    }
    if (i >= kRadialEnd) {
        const int k = static_cast<int>(i - kRadialEnd);
        if (k >= nB) return C;
        return C + Dir(m_Angles[k + 1], b) * m_Radius[nA];
    }
    const int j = static_cast<int>(i / 2);
    if (j >= nA) return C;
    return C + Dir((i & 1) ? m_Angles[nB + 1] : m_Angles[0], b) * m_Radius[j];
}

// ---- handles ----

SArray<DWORD> SCurveCoreLine::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    if ((mode != 0 && mode != 3) || !Valid()) return ids;
    const int nA = GetCurveSize(), nB = GetRadialSize();
    const bool all = kind == kAllKinds;
    if (kind == kPoint || all) {
        for (int j = 0; j < nA; ++j) {
            ids.Add(static_cast<DWORD>(2 * j));
            ids.Add(static_cast<DWORD>(2 * j + 1));
        }
        for (int k = 0; k < nB; ++k) ids.Add(kRadialEnd + static_cast<DWORD>(k));
        for (int j = 0; j < nA; ++j)
            for (int k = 0; k < nB; ++k) ids.Add(kCrossing + static_cast<DWORD>(2048 * j + k));
        ids.Add(kCentre);
    }
    if (kind == kLine || all) {
        for (int i = 0; i <= nB; ++i) ids.Add(kArcPiece + static_cast<DWORD>(i));
        for (int i = 0; i <= nA; ++i) {
            ids.Add(kMarginPiece + static_cast<DWORD>(2 * i));
            ids.Add(kMarginPiece + static_cast<DWORD>(2 * i + 1));
        }
    }
    if (kind == kElement || all) ids.Add(kElementID);
    if (kind == kText || all) {
        for (int j = nA - 1; j >= 0; --j) ids.Add(kCircleLabel + static_cast<DWORD>(j));
        for (int k = nB - 1; k >= 0; --k) ids.Add(kRadialLabel + static_cast<DWORD>(k));
        for (int j = nA - 1; j >= 0; --j) ids.Add(kRing + static_cast<DWORD>(j));
        for (int k = nB - 2; k >= 0; --k) ids.Add(kAngleText + static_cast<DWORD>(k));
    }
    return ids;
}

SArray<DWORD> SCurveCoreLine::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    if (IsLineID(id))
        ids.Add(32800);
    else if (IsPointID(id) && IDtoIndex(id) < static_cast<int>(kCrossing))
        ids.Add(32801);
    ids.Add(32782);
    return ids;
}

GPoint3d SCurveCoreLine::GetPoint(DWORD id) const { return At(PointOf(id, GetBase())); }

GFrame3d SCurveCoreLine::GetLine(DWORD id) const {
    GFrame3d line;
    line.SetLoop(false);
    if (!IsLineID(id) || !Valid()) return line;
    const GBase b = GetBase();
    const GPoint2d C = Centre(b);
    const int nA = GetCurveSize(), nB = GetRadialSize();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    if (i >= 0x400000u) {
        const DWORD m = i - 0x400000u;
        const int piece = static_cast<int>(m / 2);
        if (piece > nA) return line;
        const SRadian a = (m & 1) ? m_Angles[nB + 1] : m_Angles[0];
        const double r0 = piece == 0 ? 0.0 : m_Radius[piece - 1];
        line.Add(At(C + Dir(a, b) * r0));
        line.Add(At(C + Dir(a, b) * m_Radius[piece]));
        return line;
    }
    if (static_cast<int>(i) > nB) return line;
    const SRadian a0 = m_Angles[i], a1 = m_Angles[i + 1];
    if (a0 == a1) return line;
    const double R = m_Radius[nA];
    line.Add(At(C + Dir(a0, b) * R));
    line.Add(At(C + Dir(a1, b) * R));
    line.InsertCircle(0, At(C + Dir(SRadian::GetCenter(a0, a1), b) * R));
    return line;
}

CStringW SCurveCoreLine::GetText(DWORD id) const {
    if (!IsTextID(id) || !Valid()) return CStringW();
    const int nA = GetCurveSize(), nB = GetRadialSize();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id)) + 0x2000000u;
    if (i >= kAngleText) {
        const int k = static_cast<int>(i - kAngleText);
        return k < nB - 1 ? grid::FormatValue(Deg(m_Angles[k + 2] - m_Angles[k + 1])) : CStringW();
    }
    if (i >= kRing) {
        const int j = static_cast<int>(i - kRing);
        if (j >= nA) return CStringW();
        return grid::FormatValue(m_Radius[j] - (j == 0 ? 0.0 : m_Radius[j - 1]));
    }
    if (i >= kRadialLabel) {
        const int k = static_cast<int>(i - kRadialLabel);
        return k < nB ? m_RadialLabels[k] : CStringW();
    }
    const int j = static_cast<int>(i - kCircleLabel);
    return j < nA ? m_CircleLabels[j] : CStringW();
}

int SCurveCoreLine::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const GBase b = GetBase();
    if (static_cast<DWORD>(IDtoIndex(id)) != kCentre) points.Add(Centre(b));
    points.Add(PointOf(id, b));
    return static_cast<int>(points.GetSize());
}

// ---- creation and editing ----

DWORD SCurveCoreLine::New(const GPoint3d& p) {
    m_dwFlag &= ~static_cast<DWORD>(kLid | kBottom | kSide | kConcrete);
    m_Radius.RemoveAll();
    m_Radius.Add(6000.0);
    m_Radius.Add(8000.0);
    m_Angles.RemoveAll();
    for (double a : {-15.0, 0.0, 90.0, 105.0}) m_Angles.Add(SRadian(a));
    m_CircleLabels.RemoveAll();
    m_CircleLabels.Add(CStringW(u"A"));
    m_RadialLabels.RemoveAll();
    m_RadialLabels.Add(CStringW(u"1"));
    m_RadialLabels.Add(CStringW(u"2"));
    m_Center.GlobalTo(GPoint2d(p.x, p.y), GetBase());
    m_dwFixPointID = kCrossing + 1;
    return m_dwFixPointID;
}

bool SCurveCoreLine::SetFloorID(DWORD) {
    m_dwFloorID = kNone;
    return true;
}

bool SCurveCoreLine::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    const GBase from = grid::BaseUnder(*this, oldParent);
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase to = grid::BaseUnder(*this, newParent);
    m_Angle += from.angle - to.angle;
    SetUpdate(true);
    return true;
}

bool SCurveCoreLine::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    SetUpdate(true);
    return true;
}

void SCurveCoreLine::SelectText(DWORD id, const SView& view) { kit::OpenTextEditor(view, this, id); }

bool SCurveCoreLine::SetAngle(const SRadian& a, const GPoint3d& c) {
    if (!Valid()) return false;
    const GBase b = GetBase();
    const SRadian d = a - m_Angle - b.angle;
    const GVector2d turn(d, false);
    m_Center.GlobalTo(turn.Rotate(Centre(b), GPoint2d(c.x, c.y)), b);
    for (INT_PTR i = 0; i < m_Angles.GetSize(); ++i) m_Angles[i] += d;
    m_Angle = m_Angles[1];
    SetUpdate(true);
    return true;
}

bool SCurveCoreLine::AddPoint(DWORD id, const GPoint3d& p) {
    if (!IsLineID(id) || !Valid()) return false;
    const GBase b = GetBase();
    const GPoint2d C = Centre(b), q(p.x, p.y);
    const int nA = GetCurveSize(), nB = GetRadialSize();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    if (i >= 0x400000u) {
        const DWORD m = i - 0x400000u;
        const int j = static_cast<int>(m / 2);
        if (j > nA) return false;
        const double r = q.GetLength(C);
        if (j == nA) m_Radius[nA] += r - m_Radius[nA - 1];
        m_Radius.InsertAt(j, r);
        m_CircleLabels.InsertAt(j, CStringW(u"New"));
        m_dwFixPointID = m;
        SetUpdate(true);
        return true;
    }
    const int piece = static_cast<int>(i);
    if (piece > nB) return false;
    const SRadian a = AngleFrom(C, q, m_Angles[1]);
    if (piece == 0) {
        const SRadian before = m_Angles[1] - a;
        if (Deg(before) + SpanDegrees() > 360.0001) return false;
        m_Angles[0] -= before;
    } else if (piece == nB) {
        const SRadian after = a - m_Angles[nB];
        if (Deg(after) + SpanDegrees() > 360.0001) return false;
        m_Angles[nB + 1] += after;
    }
    m_Angles.InsertAt(piece + 1, a);
    CStringW label;
    label.Format(u"%s'", m_RadialLabels[piece == 0 ? 0 : piece - 1].GetString());
    m_RadialLabels.InsertAt(piece, label);
    m_Angle = m_Angles[1];
    m_dwFixPointID = kRadialEnd + static_cast<DWORD>(piece);
    SetUpdate(true);
    return true;
}

bool SCurveCoreLine::RemovePoint(DWORD id, const GPoint3d&) {
    if (!IsPointID(id) || !Valid()) return false;
    const int nA = GetCurveSize(), nB = GetRadialSize();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    if (i >= kCrossing) {
        SetUpdate(true);
        return true;
    }
    if (i >= kRadialEnd) {
        const int k = static_cast<int>(i - kRadialEnd);
        if (nB < 2 || k >= nB) return false;
        if (k == 0) m_Angles[0] += m_Angles[2] - m_Angles[1];
        if (k == nB - 1) m_Angles[nB + 1] -= m_Angles[nB] - m_Angles[nB - 1];
        m_Angles.RemoveAt(k + 1);
        m_RadialLabels.RemoveAt(k);
        m_dwFixPointID = kRadialEnd + static_cast<DWORD>(std::max(k - 1, 0));
        SetUpdate(true);
        return true;
    }
    const int j = static_cast<int>(i / 2);
    if (nA < 2 || j >= nA) return false;
    if (j == nA - 1) m_Radius[nA] -= m_Radius[j] - (j == 0 ? 0.0 : m_Radius[j - 1]);
    m_Radius.RemoveAt(j);
    m_CircleLabels.RemoveAt(j);
    if (i >= 2) m_dwFixPointID = i - 2;
    else m_dwFixPointID = i;
    SetUpdate(true);
    return true;
}

DWORD SCurveCoreLine::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    if (flag) {
        RemovePoint(id, p);
        return kNone;
    }
    m_dwFixPointID = id;
    return id;
}

DWORD SCurveCoreLine::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag) return id;
    return AddPoint(id, p) ? m_dwFixPointID : id;
}

DWORD SCurveCoreLine::MovePoint(DWORD id, const GPoint3d& p3, bool) {
    if (!Valid()) return id;
    const GBase b = GetBase();
    const GPoint2d C = Centre(b), p(p3.x, p3.y);
    const int nA = GetCurveSize(), nB = GetRadialSize();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    if (i >= kCentre) {
        m_Center.GlobalTo(p, b);
        SetUpdate(true);
        return id;
    }
    const SArray<double> radius = m_Radius;
    const SArray<SRadian> angles = m_Angles;
    const SRadian a = AngleFrom(C, p, m_Angles[1]);
    const double d = p.GetLength(C);
    auto setRadius = [&](int j) {
        if (j == nA - 1) m_Radius[nA] += d - m_Radius[j];
        m_Radius[j] = d;
    };
    auto setRadial = [&](int k, const SRadian& to) {
        const SRadian delta = to - m_Angles[k + 1];
        m_Angles[k + 1] = to;
        if (k == 0) m_Angles[0] += delta;
        if (k == nB - 1) m_Angles[nB + 1] += delta;
    };
    if (i >= kCrossing) {
        const int j = static_cast<int>((i - kCrossing) / 2048), k = static_cast<int>((i - kCrossing) % 2048);
        if (j >= nA || k >= nB) return id;
        setRadius(j);
        setRadial(k, a);
    } else if (i >= kRadialEnd) {
        const int k = static_cast<int>(i - kRadialEnd);
        if (k >= nB) return id;
        setRadial(k, a - b.angle);
        m_Radius[nA] = d;
    } else {
        const int j = static_cast<int>(i / 2);
        if (j >= nA) return id;
        ((i & 1) ? m_Angles[nB + 1] : m_Angles[0]) = a - b.angle;
        setRadius(j);
    }
    bool ok = SpanDegrees() <= 359.9999;
    for (INT_PTR k = 1; ok && k < m_Angles.GetSize(); ++k) ok = Deg(m_Angles[k] - m_Angles[k - 1]) > 0.0001;
    if (ok && nA >= 2) ok = m_Radius[1] - m_Radius[0] >= 0.0;
    for (int k = 2; ok && k < nA; ++k) ok = m_Radius[k] - m_Radius[k - 1] > 0.0;
    if (ok) ok = m_Radius[nA] >= m_Radius[nA - 1];
    if (!ok) {
        m_Radius = radius;
        m_Angles = angles;
        return id;
    }
    m_Angle = m_Angles[1];
    SetUpdate(true);
    return id;
}

DWORD SCurveCoreLine::MoveLine(DWORD id, const GPoint3d& p3, bool) {
    if (!Valid()) return id;
    const GBase b = GetBase();
    const GPoint2d C = Centre(b), p(p3.x, p3.y);
    const int nA = GetCurveSize(), nB = GetRadialSize();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const SRadian a = AngleFrom(C, p, m_Angles[1]);
    if (i >= 0x400000u) {
        if (((i - 0x400000u) & 1) == 0) {
            if (Deg(m_Angles[nB + 1] - m_Angles[1]) + Deg(m_Angles[1] - a) > 359.9999) return id;
            m_Angles[0] = a;
        } else {
            if (Deg(a - m_Angles[nB]) + Deg(m_Angles[nB] - m_Angles[0]) > 359.9999) return id;
            m_Angles[nB + 1] = a;
        }
    } else {
        const double d = p.GetLength(C);
        if (d - m_Radius[nA - 1] < 0.0001) return id;
        m_Radius[nA] = d;
    }
    SetUpdate(true);
    return id;
}

DWORD SCurveCoreLine::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GBase b = GetBase();
    const GPoint3d fix = GetPoint(m_dwFixPointID);
    m_Center.GlobalTo(Centre(b) + GPoint2d(p.x - fix.x, p.y - fix.y), b);
    SetUpdate(true);
    return id;
}

bool SCurveCoreLine::SetText(DWORD id, const CStringW& text) {
    if (!IsTextID(id) || !Valid()) return false;
    const int nA = GetCurveSize(), nB = GetRadialSize();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id)) + 0x2000000u;
    if (i < kRing) {
        if (i >= kRadialLabel) {
            const int k = static_cast<int>(i - kRadialLabel);
            if (k >= nB) return false;
            m_RadialLabels[k] = text;
        } else {
            const int j = static_cast<int>(i - kCircleLabel);
            if (j >= nA) return false;
            m_CircleLabels[j] = text;
        }
        SetUpdate(true);
        return true;
    }
    double v = 0.0;
    if (!grid::Evaluate(text, v) || v < 0.0001) return false;
    const DWORD fix = m_dwFixPointID == kNone ? 0u : static_cast<DWORD>(IDtoIndex(m_dwFixPointID));
    if (i < kAngleText) {
        const int j = static_cast<int>(i - kRing);
        if (j >= nA) return false;
        const double delta = v - (m_Radius[j] - (j == 0 ? 0.0 : m_Radius[j - 1]));
        int fixCircle = 0;
        if (fix < kRadialEnd) fixCircle = static_cast<int>(fix / 2);
        else if (fix >= kCrossing && fix < kCentre) fixCircle = static_cast<int>((fix - kCrossing) / 2048);
        if (j == 0 || j > fixCircle) {
            for (int k = j; k <= nA; ++k) m_Radius[k] += delta;
        } else {
            // The inner circles move in; none may pass through the centre.
            if (m_Radius[0] - delta <= 0.0001) return false;
            for (int k = 0; k < j; ++k) m_Radius[k] -= delta;
        }
        SetUpdate(true);
        return true;
    }
    const int k = static_cast<int>(i - kAngleText);
    if (k >= nB - 1) return false;
    const double old = Deg(m_Angles[k + 2] - m_Angles[k + 1]);
    if (SpanDegrees() - old + v > 359.9999) return false;
    const double delta = v - old;
    int fixRadial = 0;
    if (fix >= kRadialEnd && fix < kCrossing) fixRadial = static_cast<int>(fix - kRadialEnd);
    else if (fix >= kCrossing && fix < kCentre) fixRadial = static_cast<int>((fix - kCrossing) & 0x7FF);
    if (k + 2 > fixRadial + 1) {
        for (int e = k + 2; e <= nB + 1; ++e) m_Angles[e] += delta;
    } else {
        for (int e = 0; e <= k + 1; ++e) m_Angles[e] -= delta;
    }
    m_Angle = m_Angles[1] - GetBase().angle;
    SetUpdate(true);
    return true;
}

void SCurveCoreLine::Mirroring(const SMaterial&, const GPoint3d& a, const GPoint3d& b3, const GVector3d& v) {
    if (!Valid()) return;
    if (IsZERO2(a.x - b3.x) && IsZERO2(a.y - b3.y)) return;
    const GVector3d ab(a, b3);
    const double nx = ab.y * v.z - ab.z * v.y, ny = ab.z * v.x - ab.x * v.z;
    if (IsZERO2(nx) && IsZERO2(ny)) return;
    const double phi = std::atan2(ny, nx);
    const GPoint3d fix3 = GetPoint(m_dwFixPointID);
    const GBase b = GetBase();
    const double base = b.angle.GetRadian();
    // Each direction turns into its mirror image: global angle 2·phi - angle.
    auto mirrored = [&](const SRadian& e) {
        SRadian r;
        r.SetRadian(2.0 * phi - (e.GetRadian() + base) - base);
        return r;
    };
    m_Angle = mirrored(m_Angle);
    for (INT_PTR i = 0; i < m_Angles.GetSize(); ++i) m_Angles[i] = mirrored(m_Angles[i]);
    m_bMirror = !m_bMirror;
    const GPoint2d pa(a.x, a.y), pb(b3.x, b3.y);
    LPoint2d fix(fix3.x, fix3.y, static_cast<int>(kNoBaseID));
    fix.MirrorBy(pa, pb, GBase());
    m_Center.MirrorBy(pa, pb, b);
    std::reverse(m_Angles.GetData(), m_Angles.GetData() + m_Angles.GetSize());
    std::reverse(m_RadialLabels.GetData(), m_RadialLabels.GetData() + m_RadialLabels.GetSize());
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

// ---- bounds and centre lines ----

namespace {
// The arc of radius r about c from direction a0 counter-clockwise to a1.
GCircle2d ArcOf(const GPoint2d& start, const GPoint2d& pass, const GPoint2d& end) {
    GCircle2d arc(pass);
    arc.Setup(start, end);
    return arc;
}
}  // namespace

SRect2d SCurveCoreLine::GetEncloseRect() const {
    if (!Valid()) return SRect2d();
    const GBase b = GetBase();
    const GPoint2d C = Centre(b);
    const int nA = GetCurveSize(), nB = GetRadialSize();
    SRect2d r(C, C);
    for (int i = 1; i <= nB; ++i) r |= C + Dir(m_Angles[i], b) * m_Radius[nA];
    const double R = m_Radius[nA - 1];
    const GPoint2d s = C + Dir(m_Angles[0], b) * R, e = C + Dir(m_Angles[nB + 1], b) * R;
    const GPoint2d mid = C + Dir(SRadian::GetCenter(m_Angles[0], m_Angles[nB + 1]), b) * R;
    r |= s;
    r |= e;
    GPoints2d pts;
    ArcOf(s, mid, e).Transform(s, e, pts);
    for (INT_PTR i = 0; i < pts.GetSize(); ++i) r |= pts[i];
    return r;
}

int SCurveCoreLine::GetCenterline(SArray<GFrame2d>& frames) const {
    if (!Valid()) return 0;
    const GBase b = GetBase();
    const GPoint2d C = Centre(b);
    const int nA = GetCurveSize(), nB = GetRadialSize();
    for (int k = 0; k < nB; ++k) {
        GFrame2d f;
        f.Add(C);
        f.Add(C + Dir(m_Angles[k + 1], b) * m_Radius[nA]);
        f.SetLoop(false);
        frames.Add(f);
    }
    const SRadian mid = SRadian::GetCenter(m_Angles[0], m_Angles[nB + 1]);
    for (int j = 0; j < nA; ++j) {
        GFrame2d f;
        f.Add(C + Dir(m_Angles[0], b) * m_Radius[j]);
        f.Add(C + Dir(m_Angles[nB + 1], b) * m_Radius[j]);
        f.SetLoop(false);
        f.InsertCircle(0, C + Dir(mid, b) * m_Radius[j], 1.0);
        frames.Add(f);
    }
    return nA + nB;
}

// ---- storage ----

void SCurveCoreLine::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        m_dwFlag = m_bMirror ? (m_dwFlag | 1u) : (m_dwFlag & ~1u);
        SMaterial::Serialize(ar);
        ar << kRecordVersion;
        m_Center.Serialize(ar, 0);
        grid::StoreLabels(ar, m_CircleLabels);
        for (INT_PTR i = 0; i < m_Radius.GetSize(); ++i) ar << m_Radius[i];
        grid::StoreLabels(ar, m_RadialLabels);
        for (INT_PTR i = 0; i < m_Angles.GetSize(); ++i) ar << m_Angles[i].GetRadian();
        return;
    }
    SMaterial::Serialize(ar);
    m_bMirror = (m_dwFlag & 1u) != 0;
    DWORD version = 0;
    ar >> version;
    if (version >= 11)
        m_Center.Serialize(ar, 0);
    else
        m_Center.SerializeOld(ar);
    grid::LoadLabels(ar, m_CircleLabels, version < 11);
    grid::LoadDoubles(ar, m_Radius, static_cast<DWORD_PTR>(m_CircleLabels.GetSize()) + 1);
    grid::LoadLabels(ar, m_RadialLabels, version < 11);
    SArray<double> radians;
    grid::LoadDoubles(ar, radians, static_cast<DWORD_PTR>(m_RadialLabels.GetSize()) + 2);
    m_Angles.RemoveAll();
    m_Angles.SetSize(radians.GetSize());
    for (INT_PTR i = 0; i < radians.GetSize(); ++i) m_Angles[i].SetRadian(radians[i]);
}

// ---- hit tests ----

bool SCurveCoreLine::IsHit(const SView& view, const CRect& rect) const {
    if (view.GetViewType() != 0 || !Valid()) return false;
    const GBase b = GetBase();
    const GPoint2d C = Centre(b);
    if (!rect.PtInRect(grid::DevicePoint(view, At(C)))) return false;
    const double R = m_Radius[GetCurveSize()];
    for (INT_PTR i = 0; i < m_Angles.GetSize(); ++i)
        if (!rect.PtInRect(grid::DevicePoint(view, At(C + Dir(m_Angles[i], b) * R)))) return false;
    return true;
}

DWORD SCurveCoreLine::IsHit(const SView& view, const CPoint& point) const {
    if (view.GetViewType() != 0 || !Valid()) return kNone;
    const GBase none;
    const GPoint2d C = Centre(none), q(point.x, point.y);
    const int nA = GetCurveSize(), nB = GetRadialSize();
    for (int k = 0; k < nB; ++k)
        if (view.IsHitLine(q, At(C), At(C + Dir(m_Angles[k + 1], none) * m_Radius[nA]))) return kElementID;
    for (int j = 0; j < nA; ++j) {
        GFrame2d arc;
        arc.Add(C + Dir(m_Angles[0], none) * m_Radius[j]);
        arc.Add(C + Dir(m_Angles[nB + 1], none) * m_Radius[j]);
        arc.SetLoop(false);
        arc.InsertCircle(0, C + Dir(m_Angles[1], none) * m_Radius[j], 1.0);
        if (view.IsHitLine(q, arc) != static_cast<int>(kNone)) return kElementID;
    }
    return kNone;
}

// ---- drawing ----

void SCurveCoreLine::DrawLines(CDC* dc, const SView& view, const GBase& b, const CPen* focusPen,
                               const CPen* linePen) const {
    const GPoint2d C = Centre(b);
    const int nA = GetCurveSize(), nB = GetRadialSize();
    const double R = m_Radius[nA];
    const POINT c = grid::DevicePoint(view, At(C));
    const DWORD fix = m_dwFixPointID == kNone ? kNone : static_cast<DWORD>(IDtoIndex(m_dwFixPointID));
    const bool crossing = fix >= kCrossing && fix < kCentre;
    if (!focusPen) {
        std::vector<POINT> pts;
        std::vector<DWORD> counts;
        for (int k = 0; k < nB; ++k) {
            pts.push_back(c);
            pts.push_back(grid::DevicePoint(view, At(C + Dir(m_Angles[k + 1], b) * R)));
            counts.push_back(2);
        }
        dc->PolyPolyline(pts.data(), counts.data(), nB);
    } else {
        for (int k = 0; k < nB; ++k) {
            const bool on = fix == kRadialEnd + static_cast<DWORD>(k) ||
                            (crossing && static_cast<int>((fix - kCrossing) % 2048) == k);
            dc->SelectObject(const_cast<CPen*>(on ? focusPen : linePen));
            view.DrawLine(dc, At(C), At(C + Dir(m_Angles[k + 1], b) * R));
        }
    }
    const double scale = view.GetSize();
    for (int j = 0; j < nA; ++j) {
        if (focusPen) {
            const bool on = (fix < kRadialEnd && static_cast<int>(fix / 2) == j) ||
                            (crossing && static_cast<int>((fix - kCrossing) / 2048) == j);
            dc->SelectObject(const_cast<CPen*>(on ? focusPen : linePen));
        }
        const int h = grid::RoundHalf(m_Radius[j] * scale);
        const POINT ps = grid::DevicePoint(view, At(C + Dir(m_Angles[0], b) * m_Radius[j]));
        const POINT pe = grid::DevicePoint(view, At(C + Dir(m_Angles[nB + 1], b) * m_Radius[j]));
        grid::ArcAbout(dc, c, h, pe, ps);
    }
}

void SCurveCoreLine::DrawLineOnly(HDC hdc, const SView& view) const {
    CDC* dc = CDC::FromHandle(hdc);
    if (!dc || !Valid()) return;
    DrawLines(dc, view, GetBase(), nullptr, nullptr);
}

namespace {
// The label side of a curved system: u along which circle labels sit, t the
// offset of ticks and texts.
struct LabelSide {
    GPoint2d u, t;
};
}  // namespace

CRect SCurveCoreLine::GetTextRect(DWORD id, const SView& view) const {
    if (!IsTextID(id) || !Valid()) return CRect(0, 0, 0, 0);
    const GBase b = GetBase();
    const GPoint2d C = Centre(b);
    const int nA = GetCurveSize(), nB = GetRadialSize();
    const double s = view.GetSize(), R = m_Radius[nA];
    const GPoint2d u = Dir(m_bMirror ? m_Angles[0] : m_Angles[nB + 1], b);
    GPoint2d t(-u.y, u.x);
    if (m_bMirror) t = GPoint2d(-t.x, -t.y);
    SRectangle area;
    view.GetViewRect(area);
    area.InflateRect(-15.0 / s, -15.0 / s);
    const DWORD i = static_cast<DWORD>(IDtoIndex(id)) + 0x2000000u;
    const CStringW text = GetText(id);
    GPoint2d P;
    if (i >= kAngleText) {
        const int k = static_cast<int>(i - kAngleText);
        if (k >= nB - 1) return CRect(0, 0, 0, 0);
        P = C + Dir(SRadian::GetCenter(m_Angles[k + 1], m_Angles[k + 2]), b) * (R + 20.0 / s);
    } else if (i >= kRing) {
        const int j = static_cast<int>(i - kRing);
        if (j >= nA) return CRect(0, 0, 0, 0);
        P = C + u * ((m_Radius[j] + (j == 0 ? 0.0 : m_Radius[j - 1])) / 2.0) + t * (10.0 / s);
    } else if (i >= kRadialLabel) {
        const int k = static_cast<int>(i - kRadialLabel);
        if (k >= nB) return CRect(0, 0, 0, 0);
        P = C + Dir(m_Angles[k + 1], b) * (R + 35.0 / s);
        if (!area.PtInRect(P)) {
            const GPoint2d L = P;
            P = C;
            double best = -1.0;
            const int edges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
            for (const auto& e : edges) {
                const GPoint2d a0 = area[e[0]], a1 = area[e[1]];
                const GPoint2d r = L - C, w = a1 - a0;
                const double den = r.x * w.y - r.y * w.x;
                if (std::fabs(den) < 1e-12) continue;
                const GPoint2d g = a0 - C;
                const double par = (g.x * w.y - g.y * w.x) / den;
                if (par < 0.0001 || par > 1.0001) continue;
                const GPoint2d x = C + r * par;
                if (!area.PtInRect(x) || par <= best) continue;
                best = par;
                P = x;
            }
        }
    } else {
        const int j = static_cast<int>(i - kCircleLabel);
        if (j >= nA) return CRect(0, 0, 0, 0);
        P = C + u * m_Radius[j] + t * (45.0 / s);
        if (!area.PtInRect(P)) {
            const double span = Deg(m_Angles[nB + 1] - m_Angles[0]);
            double best = 0.0;
            bool found = false;
            const int edges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
            for (const auto& e : edges) {
                GPoints2d xs;
                if (!CrossLineAndCircle(xs, area[e[0]], area[e[1]], C, m_Radius[j])) continue;
                for (INT_PTR n = 0; n < xs.GetSize(); ++n) {
                    if (!area.PtInRect(xs[n])) continue;
                    const double at = Deg(AngleFrom(C, xs[n], m_Angles[0]) - (m_Angles[0] + b.angle));
                    if (at <= 0.0 || at >= span || (found && at <= best)) continue;
                    best = at;
                    found = true;
                    P = xs[n];
                }
            }
        }
    }
    return grid::TextRect(view, At(P), text);
}

void SCurveCoreLine::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc || view.GetViewType() != 0 || !Valid()) return;
    const GBase none;
    const GPoint2d C = Centre(none);
    const int nA = GetCurveSize(), nB = GetRadialSize();
    const double s = view.GetSize(), R = m_Radius[nA];
    const bool focus = IsFocus(), printing = dc->IsPrinting() != 0;
    const COLORREF c = grid::CoreLineColor(dc, mode);
    grid::LabelPens pens(dc, focus ? RGB(255, 255, 255) : c, SView::GetTextColor(), SView::PartsColor(0, false));
    pens.oldPen = dc->SelectObject(&pens.linePen);
    pens.oldBrush = dc->SelectObject(&pens.brush);
    auto line = [&](const GPoint2d& a, const GPoint2d& b) { view.DrawLine(dc, At(a), At(b)); };

    DrawLines(dc, view, none, focus ? &pens.focusPen : nullptr, &pens.linePen);
    if (focus && !printing) {
        dc->SelectObject(&pens.dotPen);
        const POINT cc = grid::DevicePoint(view, At(C));
        const int h = grid::RoundHalf(R * s);
        const POINT ps = grid::DevicePoint(view, At(C + Dir(m_Angles[0], none) * R));
        const POINT pe = grid::DevicePoint(view, At(C + Dir(m_Angles[nB + 1], none) * R));
        grid::ArcAbout(dc, cc, h, pe, ps);
        line(C, C + Dir(m_Angles[0], none) * R);
        line(C, C + Dir(m_Angles[nB + 1], none) * R);
    }

    const GPoint2d u = Dir(m_bMirror ? m_Angles[0] : m_Angles[nB + 1], none);
    GPoint2d t(-u.y, u.x);
    if (m_bMirror) t = GPoint2d(-t.x, -t.y);
    dc->SelectObject(&pens.solidPen);
    auto bubble = [&](DWORD id, const CStringW& label) {
        if (label.IsEmpty() && !focus) return;
        const CRect r = GetTextRect(id, view);
        grid::Bubble(dc, r, label, 0);
    };
    line(C + t * (10.0 / s), C + t * (30.0 / s));
    for (int j = 0; j < nA; ++j) {
        const GPoint2d P = C + u * m_Radius[j];
        bubble(kCircleLabel + static_cast<DWORD>(j), m_CircleLabels[j]);
        line(P + t * (30.0 / s), P + t * (10.0 / s));
    }
    for (int k = 0; k < nB; ++k) {
        const GPoint2d v = Dir(m_Angles[k + 1], none);
        bubble(kRadialLabel + static_cast<DWORD>(k), m_RadialLabels[k]);
        line(C + v * (R + 20.0 / s), C + v * (R + 10.0 / s));
    }
    // Dimension lines.
    line(C + t * (20.0 / s), C + u * m_Radius[nA - 1] + t * (20.0 / s));
    {
        const POINT cc = grid::DevicePoint(view, At(C));
        const int h = grid::RoundHalf(R * s + 15.0);
        const POINT first = grid::DevicePoint(view, At(C + Dir(m_Angles[1], none) * R));
        const POINT last = grid::DevicePoint(view, At(C + Dir(m_Angles[nB], none) * R));
        grid::ArcAbout(dc, cc, h, last, first);
    }
    dc->SelectObject(&pens.thickPen);
    grid::Dot(dc, view, At(C + t * (20.0 / s)));
    for (int j = 0; j < nA; ++j) grid::Dot(dc, view, At(C + u * m_Radius[j] + t * (20.0 / s)));
    for (int k = 0; k < nB; ++k) grid::Dot(dc, view, At(C + Dir(m_Angles[k + 1], none) * (R + 15.0 / s)));
    dc->SelectObject(&pens.solidPen);
    for (int j = 0; j < nA; ++j)
        grid::BoxedText(dc, GetTextRect(kRing + static_cast<DWORD>(j), view), GetText(kRing + j), focus);
    if (nB > 1)
        for (int k = 0; k < nB - 1; ++k)
            grid::BoxedText(dc, GetTextRect(kAngleText + static_cast<DWORD>(k), view), GetText(kAngleText + k),
                            focus);
}
