#include "drawkit/plan/arcdim.h"

#include <cmath>
#include <utility>

#include "drawkit/plan/document.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/style.h"
#include "drawkit/plan/text.h"
#include "morv/numbers.h"
#include "object/intersect.h"
#include "object/points.h"

IMPLEMENT_SERIAL(SPlanArcDim, SPlanDimension, kPlanSchema)

namespace {

constexpr double kPi = 3.14159265358979323846;

// The angle of the direction from c to p, with (sin a, -cos a) pointing there.
SRadian AngleOf(const GPoint2d& c, const GPoint2d& p) {
    SRadian a;
    a.Setup(p.x - c.x, p.y - c.y, true);
    return a;
}

// The angle measured from p1 to p2 around c in the arc's direction, [0, 2pi).
double Measured(const GPoint2d& c, const GPoint2d& p1, const GPoint2d& p2, bool ccw) {
    const SRadian a1 = AngleOf(c, p1);
    const SRadian a2 = AngleOf(c, p2);
    return (ccw ? a2 - a1 : a1 - a2).GetRadian();
}

GPoint2d Unit(const GPoint2d& from, const GPoint2d& to) {
    const GPoint2d d = to - from;
    const double len = std::hypot(d.x, d.y);
    return len > 0.0 ? d / len : GPoint2d(0.0, 0.0);
}

CString FormatValue(double v) { return CString(FormatFloatW(v, 2, true, false)); }

// The line through the line type, or solid without one.
void AddLine(SPlanDrawData& data, const SPlanLineType* type, const GPoints2d& points) {
    if (type)
        type->GetDrawLines(data.lines, points);
    else
        data.lines.Add(points);
}

}  // namespace

SPlanArcDim::SPlanArcDim() : SPlanDimension(kPlanNoID, SPlanColor(0)) {}

SPlanArcDim::SPlanArcDim(DWORD lineTypeID, SPlanColor color) : SPlanDimension(lineTypeID, color) {}

SPlanArcDim::SPlanArcDim(const SPlanArcDim& other) : SPlanDimension(other) { CopyArcFields(other); }

SPlanArcDim::~SPlanArcDim() = default;

void SPlanArcDim::CopyArcFields(const SPlanArcDim& o) {
    m_Start = o.m_Start;
    m_End = o.m_End;
    m_Arc = o.m_Arc;
}

SPlanObject& SPlanArcDim::operator=(const SPlanObject& other) {
    if (const auto* a = dynamic_cast<const SPlanArcDim*>(&other)) CopyArcFields(*a);
    return SPlanDimension::operator=(other);
}

void SPlanArcDim::Copy(const SPlanObject* other) {
    if (!other || other == this) return;
    if (const auto* a = dynamic_cast<const SPlanArcDim*>(other)) CopyArcFields(*a);
    SPlanDimension::Copy(other);
}

void SPlanArcDim::Serialize(CArchive& ar) {
    SPlanDimension::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(11);
        m_Start.Serialize(ar, 0);
        m_End.Serialize(ar, 0);
        m_Arc.Serialize(ar, 0);
        return;
    }
    int32_t version = 0;
    ar >> version;
    LPoint2d start;
    LPoint2d end;
    LCircle2d arc;
    if (version >= 11) {
        start.Serialize(ar, 0);
        end.Serialize(ar, 0);
        arc.Serialize(ar, 0);
    } else {
        start.SerializeOld(ar);
        end.SerializeOld(ar);
        arc.SerializeOld(ar);
    }
    m_Start = start;
    m_End = end;
    m_Arc = arc;
}

bool SPlanArcDim::ChangeBase(const GBase& oldBase, const GBase& newBase) {
    m_Start.ChangeBase(oldBase, newBase);
    m_End.ChangeBase(oldBase, newBase);
    m_Arc.ChangeBase(oldBase, newBase);
    // The stored radius is in the base's units.
    if (newBase.scale != 0.0) m_Arc.radius *= oldBase.scale / newBase.scale;
    for (int i = 0; i < m_Points.GetSize(); ++i) m_Points[i].ChangeBase(oldBase, newBase);
    return true;
}

double SPlanArcDim::GetTotal() const {
    const GPoint2d c(m_Arc.center.x, m_Arc.center.y);
    return Measured(c, GPoint2d(m_Start.x, m_Start.y), GPoint2d(m_End.x, m_End.y), m_Arc.ccw) * 180.0 / kPi;
}

CString SPlanArcDim::GetConvertText(int index) const {
    const int n = GetSize();
    if (index < 0 || index >= m_Texts.GetSize() || n < 2) return CString();
    const GBase base = GetParentBase();
    const GCircle2d arc = m_Arc.ToGlobal(base);
    const bool whole = index >= m_Texts.GetSize() - 1 || index + 1 >= n;
    const GPoint2d p1 = m_Points[whole ? 0 : index].ToGlobal(base);
    const GPoint2d p2 = m_Points[whole ? n - 1 : index + 1].ToGlobal(base);
    const double delta = Measured(arc.center, p1, p2, arc.ccw);
    CString text = m_Texts[index];
    text.Replace(u"[A]", (FormatValue(delta * 180.0 / kPi) + CString(u"\u309C")).GetString());
    const GPoint2d r = p1 - arc.center;
    const double length = std::hypot(r.x, r.y) * delta / base.scale * m_dRatio;
    text.Replace(u"[D]", FormatValue(length).GetString());
    return text;
}

SPlanArcDim::SheetArc SPlanArcDim::GetSheetArc() const {
    const GBase base = GetParentBase();
    const double s = GetLayerScale();
    const GCircle2d arc = m_Arc.ToGlobal(base);
    SheetArc out;
    out.centre = arc.center * s;
    out.radius = arc.radius * s;
    out.ccw = arc.ccw;
    for (int i = 0; i < m_Points.GetSize(); ++i) {
        const GPoint2d p = m_Points[i].ToGlobal(base) * s;
        out.feet.Add(out.centre + Unit(out.centre, p) * out.radius);
    }
    return out;
}

void SPlanArcDim::GetTextAnchor(const SheetArc& arc, int j, GPoint2d& anchor, GVector2d& direction) const {
    const int n = static_cast<int>(arc.feet.GetSize());
    const double signedR = arc.ccw ? arc.radius : -arc.radius;
    const GPoint2d offset = j < m_TextOffsets.GetSize() ? m_TextOffsets[j] : DefaultTextOffset();
    const bool total = j >= n - 1;
    const GPoint2d& q1 = arc.feet[total ? 0 : j];
    const GPoint2d& q2 = arc.feet[total ? n - 1 : j + 1];
    const SRadian m = SRadian::GetCenter(AngleOf(arc.centre, q1), AngleOf(arc.centre, q2));
    const GVector2d t(m, false);
    const GVector2d v(m);
    const double across = total ? signedR - m_dTotalOffset + offset.y : signedR + offset.y;
    anchor = arc.centre + t * offset.x + v * across;
    direction = t;
}

void SPlanArcDim::Update() {
    const SPlanLineType* lineType = GetDrawnLineType();
    const int n = GetSize();
    SPlanDimension::Update();
    if (n < 2) return;
    SPlanDrawData& data = *m_pDrawData;
    const SheetArc arc = GetSheetArc();
    const GBase base = GetParentBase();
    const double s = GetLayerScale();
    data.points = arc.feet;

    // Extension lines from each foot to its point, one sheet millimetre short.
    for (int i = 0; i < n; ++i) {
        const GPoint2d p = m_Points[i].ToGlobal(base) * s;
        const GPoint2d& q = arc.feet[i];
        const GPoint2d e = Unit(arc.centre, p);
        const double along = (p.x - q.x) * e.x + (p.y - q.y) * e.y;
        GPoints2d line;
        line.Add(q);
        line.Add(along > 0.0001 ? p - e : along < -0.0001 ? p + e : p);
        AddLine(data, lineType, line);
    }

    // The dimension arc from the first foot to the last.
    const GCircle2d sheetArc(arc.feet[0], arc.centre, arc.radius, 1.0, GVector2d(1.0, 0.0), arc.ccw);
    const auto arcLine = [&](const GCircle2d& circle, const GPoint2d& a, const GPoint2d& b) {
        GPoints2d line;
        line.Add(a);
        GPoints2d inner;
        circle.Transform(a, b, inner);
        for (int k = 0; k < inner.GetSize(); ++k) line.Add(inner[k]);
        line.Add(b);
        return line;
    };
    AddLine(data, lineType, arcLine(sheetArc, arc.feet[0], arc.feet[n - 1]));

    const int texts = IsShowTotal() ? n : n - 1;
    const SPlanStyle* style = data.textStyle;
    for (int j = 0; j < texts && j < m_Texts.GetSize(); ++j) {
        GPoint2d anchor;
        GVector2d dir;
        GetTextAnchor(arc, j, anchor, dir);
        const CString text = GetConvertText(j);
        GPoint2d position = anchor;
        SRectangle rect(dir);
        if (style) {
            style->GetTextPosition(text.GetString(), m_dTextHeight, m_dWidthFactor, anchor, dir, 4, position, rect);
            style->GetTextOutline(text.GetString(), position, dir, m_dTextHeight, m_dWidthFactor, data.textOutlines);
        } else {
            rect = SRectangle(anchor, anchor, dir);
        }
        data.texts.Add(text);
        data.textPositions.Add(position);
        data.textRects.Add(rect);
    }

    if (IsShowTotal()) {
        const GPoint2d& p0 = arc.feet[0];
        const GPoint2d& pn = arc.feet[n - 1];
        const double r2 = arc.ccw ? arc.radius - m_dTotalOffset : arc.radius + m_dTotalOffset;
        const GPoint2d p0t = arc.centre + GVector2d(AngleOf(arc.centre, p0)) * r2;
        const GPoint2d pnt = arc.centre + GVector2d(AngleOf(arc.centre, pn)) * r2;
        const GCircle2d totalArc(p0t, arc.centre, r2, 1.0, GVector2d(1.0, 0.0), arc.ccw);
        AddLine(data, lineType, arcLine(totalArc, p0t, pnt));
        for (const auto& [from, to] : {std::pair{p0t, p0}, std::pair{pnt, pn}}) {
            GPoints2d line;
            line.Add(from);
            line.Add(to);
            data.lines.Add(line);
        }
    }
}

SRectangle SPlanArcDim::GetTextRect(DWORD id) const {
    const int j = static_cast<int>(id & kDimIndexMask);
    if (m_pDrawData) return j < m_pDrawData->textRects.GetSize() ? m_pDrawData->textRects[j] : SRectangle();
    if (GetSize() < 2 || j >= m_Texts.GetSize()) return SRectangle();
    const SheetArc arc = GetSheetArc();
    GPoint2d anchor;
    GVector2d dir;
    GetTextAnchor(arc, j, anchor, dir);
    const SDrawkit* doc = GetDrawkit();
    const SPlanStyle* style = doc ? doc->GetStyle(m_nStyleID) : nullptr;
    SRectangle rect(anchor, anchor, dir);
    if (style) {
        GPoint2d position;
        style->GetTextPosition(GetConvertText(j).GetString(), m_dTextHeight, m_dWidthFactor, anchor, dir, 4, position,
                               rect);
    }
    return rect;
}

GPoints2d SPlanArcDim::GetHitPoints() const {
    GPoints2d out;
    if (GetSize() < 1) return out;
    const GBase base = GetParentBase();
    const double s = GetLayerScale();
    const SheetArc arc = GetSheetArc();
    for (int i = 0; i < m_Points.GetSize(); ++i) out.Add(m_Points[i].ToGlobal(base) * s);
    for (int i = 0; i < arc.feet.GetSize(); ++i) out.Add(arc.feet[i]);
    out.Add(arc.centre);
    if (IsShowTotal()) {
        const double d = arc.ccw ? -m_dTotalOffset : m_dTotalOffset;
        const GPoint2d start = m_Start.ToGlobal(base) * s;
        const GPoint2d end = m_End.ToGlobal(base) * s;
        out.Add(start + Unit(arc.centre, start) * d);
        out.Add(end + Unit(arc.centre, end) * d);
    }
    return out;
}

void SPlanArcDim::GetObjectRect(SRectangle& rect, bool sheet) const {
    const double s = GetLayerScale();
    const double f = sheet ? s : 1.0;
    const GBase base = GetParentBase();
    const GPoint2d start = m_Start.ToGlobal(base);
    const GPoint2d end = m_End.ToGlobal(base);
    GCircle2d arc = m_Arc.ToGlobal(base);
    const bool fitted = arc.Setup(start, end);
    rect |= start * f;
    rect |= end * f;
    if (fitted) {
        const GPoints2d inner = arc.Transform(start, end);
        for (int i = 0; i < inner.GetSize(); ++i) rect |= inner[i] * f;
    }
    for (int i = 0; i < m_Points.GetSize(); ++i) rect |= m_Points[i].ToGlobal(base) * f;
    if (IsShowTotal()) {
        double d = arc.ccw ? m_dTextHeight : -m_dTextHeight;
        if (!sheet && s != 0.0) d /= s;
        rect |= start * f + Unit(arc.center, start) * d;
        rect |= end * f + Unit(arc.center, end) * d;
    }
}

// ---- handles and editing -------------------------------------------------------

namespace {

constexpr double kTol = 0.0001;

bool Same(const GPoint2d& a, const GPoint2d& b) { return std::fabs(a.x - b.x) < kTol && std::fabs(a.y - b.y) < kTol; }

double Length(const GPoint2d& v) { return std::hypot(v.x, v.y); }

double Dot(const GPoint2d& a, const GPoint2d& b) { return a.x * b.x + a.y * b.y; }

// The global state that editing works on.
struct GlobalArc {
    GPoint2d start, end;
    GCircle2d arc;
    GPoints2d points;
};

}  // namespace

void SPlanArcDim::GetTextHandle(int k, GPoint2d& anchor, GVector2d& t, GVector2d& v) const {
    const GBase base = GetParentBase();
    const double s = GetLayerScale();
    const GPoint2d c = m_Arc.center.ToGlobal(base);
    const double rs = m_Arc.ccw ? m_Arc.radius : -m_Arc.radius;
    const bool segment = k < m_TextOffsets.GetSize() - 1;
    const GPoint2d p1 = segment ? m_Points[k].ToGlobal(base) : m_Start.ToGlobal(base);
    const GPoint2d p2 = segment ? m_Points[k + 1].ToGlobal(base) : m_End.ToGlobal(base);
    const double k0 = segment ? rs : rs - m_dTotalOffset / s;
    const SRadian m = SRadian::GetCenter(AngleOf(c, p1), AngleOf(c, p2));
    t = GVector2d(m, false);
    v = GVector2d(m);
    anchor = c + v * k0;
}

bool SPlanArcDim::IsEnableRemovePoint(DWORD id) const {
    return GetSize() >= 3 || static_cast<int>(id & kDimIndexMask) < GetSize();
}

SArray<DWORD> SPlanArcDim::GetIDs(int kind) const {
    SArray<DWORD> ids;
    const DWORD n = static_cast<DWORD>(GetSize());
    const DWORD texts = IsShowTotal() ? n : (n > 0 ? n - 1 : 0);
    const bool all = kind == 0x7FFFFFFF;
    if (kind == 0 || all) {
        ids.Add(kDimLine);
        if (IsShowTotal()) ids.Add(kDimTotalLine);
        for (DWORD i = 0; i < n; ++i) ids.Add(i);
        for (DWORD j = 0; j < texts; ++j) ids.Add(kDimTextHandle + j);
        for (DWORD h = kDimLineStart; h <= kDimLineStart + 3; ++h) ids.Add(h);
    }
    if (kind == static_cast<int>(kPlanSegmentKind) || all)
        for (DWORD i = 0; i + 1 < n; ++i) ids.Add(kPlanSegmentKind + i);
    if (kind == static_cast<int>(kPlanTextKind) || all)
        for (DWORD j = 0; j < texts; ++j) ids.Add(kPlanTextKind + j);
    return ids;
}

SRadian SPlanArcDim::GetAngle() const {
    const GBase base = GetParentBase();
    const GPoint2d c = m_Arc.center.ToGlobal(base);
    const GPoint2d e = m_End.ToGlobal(base);
    SRadian a;
    a.Setup(e.y - c.y, c.x - e.x, true);
    return a;
}

GPoint2d SPlanArcDim::GetPoint(DWORD id) const {
    const DWORD j = id & kDimIndexMask;
    const GBase base = GetParentBase();
    const double s = GetLayerScale();
    const GPoint2d c = m_Arc.center.ToGlobal(base);
    if (j < static_cast<DWORD>(GetSize())) return m_Points[j].ToGlobal(base);
    if (j >= kDimTextHandle && j < kDimLineStart) {
        const int k = static_cast<int>(j - kDimTextHandle);
        if (k >= m_TextOffsets.GetSize()) return c;
        GPoint2d anchor;
        GVector2d t, v;
        GetTextHandle(k, anchor, t, v);
        return anchor + t * (m_TextOffsets[k].x / s) + v * (m_TextOffsets[k].y / s);
    }
    switch (j) {
        case kDimLineStart: return m_Start.ToGlobal(base);
        case kDimLineEnd: return m_End.ToGlobal(base);
        case kDimLineStart + 2: return m_Arc.pass.ToGlobal(base);
        case kDimLineStart + 3: return c;
        case kDimLine:
        case kDimTotalLine: {
            const double rs = m_Arc.ccw ? m_Arc.radius : -m_Arc.radius;
            const double k = j == kDimLine ? rs : rs - m_dTotalOffset / s;
            const SRadian m =
                SRadian::GetCenter(AngleOf(c, m_Start.ToGlobal(base)), AngleOf(c, m_End.ToGlobal(base)));
            return c + GVector2d(m) * k;
        }
        default: return c;
    }
}

GFrame2d SPlanArcDim::GetLine(DWORD id) const {
    GFrame2d frame;
    const int i = static_cast<int>(id & kDimIndexMask);
    if (i + 1 >= GetSize()) return frame;
    const GBase base = GetParentBase();
    const GPoint2d c = m_Arc.center.ToGlobal(base);
    const SRadian a1 = AngleOf(c, m_Points[i].ToGlobal(base));
    const SRadian a2 = AngleOf(c, m_Points[i + 1].ToGlobal(base));
    const double rs = m_Arc.radius;
    frame.Add(c + GVector2d(a1) * rs);
    frame.Add(c + GVector2d(a2) * rs);
    frame.SetLoop(false);
    frame.InsertCircle(0, c + GVector2d(SRadian::GetCenter(a1, a2)) * (m_Arc.ccw ? rs : -rs), 1.0);
    return frame;
}

GPoints2d SPlanArcDim::GetFixBasePoints(DWORD id) const {
    GPoints2d out;
    const DWORD j = id & kDimIndexMask;
    const GBase base = GetParentBase();
    const GPoint2d c = m_Arc.center.ToGlobal(base);
    if (j == kDimLineStart || j == kDimLineEnd) {
        out.Add(m_End.ToGlobal(base));
        out.Add(m_Start.ToGlobal(base));
    } else if (j == kDimLineStart + 2) {
        out.Add(m_Arc.pass.ToGlobal(base));
    } else if (j == kDimLineStart + 3 || j == kDimLine) {
    } else if (j == kDimTotalLine) {
        const double rs = m_Arc.ccw ? m_Arc.radius : -m_Arc.radius;
        const SRadian m = SRadian::GetCenter(AngleOf(c, m_Start.ToGlobal(base)), AngleOf(c, m_End.ToGlobal(base)));
        out.Add(c + GVector2d(m) * (rs + m_dTotalOffset / GetLayerScale()));
    } else if (j < static_cast<DWORD>(GetSize())) {
        out.Add(c + GVector2d(AngleOf(c, m_Points[j].ToGlobal(base))) * m_Arc.radius);
    } else {
        out.Add(GetPoint(id));
    }
    return out;
}

GPoints2d SPlanArcDim::GetFixCenterPoints(DWORD) const {
    GPoints2d out;
    out.Add(m_Arc.center.ToGlobal(GetParentBase()));
    return out;
}

SArray<SRadian> SPlanArcDim::GetFixAngles(DWORD id) const {
    SArray<SRadian> out;
    const DWORD j = id & kDimIndexMask;
    if (j == kDimLineStart + 3 || j == kDimLine || j == kDimTotalLine) return out;
    const GPoint2d c = m_Arc.center.ToGlobal(GetParentBase());
    const GPoint2d p = GetPoint(id);
    SRadian a;
    a.Setup(p.x - c.x, p.y - c.y, false);
    out.Add(a);
    return out;
}

DWORD SPlanArcDim::New(const GPoint2d& p, const SRadian& angle) {
    const GBase base = GetParentBase();
    const double d = 10.0 / GetLayerScale();
    const GPoint2d t(std::cos(angle.GetRadian()), std::sin(angle.GetRadian()));
    const GPoint2d nrm(-t.y, t.x);
    const GPoint2d q = p + t * d - nrm * d;
    SetSize(2);
    m_Start.GlobalTo(p, base);
    m_End.GlobalTo(q, base);
    m_Points[0].GlobalTo(p, base);
    m_Points[1].GlobalTo(q, base);
    GCircle2d arc(p + t * d);
    arc.Setup(p, q);
    m_Arc.GlobalTo(arc, base);
    m_nFocusPointID = kDimLineEnd;
    return kDimLineEnd;
}

DWORD SPlanArcDim::AddPoint(DWORD id, const GPoint2d& point) {
    // Only a segment (or a point before the last) can take a new point.
    return AddChainPoint(id, point) ? m_nFocusPointID : id;
}

DWORD SPlanArcDim::RemovePoint(DWORD id, const GPoint2d&) {
    if (!IsEnableRemovePoint(id)) return id;
    const int h = static_cast<int>(id & kDimIndexMask);
    const int n = GetSize();
    // A handle that is no point is refused rather than raised.
    if (h >= n) return id;
    m_nFocusPointID = 0;
    if (!RemoveAt(h)) return kPlanNoID;
    const GBase base = GetParentBase();
    GCircle2d arc = m_Arc.ToGlobal(base);
    const GPoint2d c = arc.center;
    const auto foot = [&](const LPoint2d& p) { return c + GVector2d(AngleOf(c, p.ToGlobal(base))) * arc.radius; };
    if (h == 0) m_Start.GlobalTo(foot(m_Points[0]), base);
    if (h == n - 1) m_End.GlobalTo(foot(m_Points[n - 2]), base);
    if (h == 0 || h == n - 1) {
        const SRadian as = AngleOf(c, m_Start.ToGlobal(base));
        const SRadian ae = AngleOf(c, m_End.ToGlobal(base));
        const SRadian ap = AngleOf(c, m_Arc.pass.ToGlobal(base));
        const double sum = ((ae - ap).GetRadian() + (ap - as).GetRadian()) * 180.0 / kPi;
        if (arc.ccw ? sum >= 360.0 : sum < 360.0) {
            const GPoint2d u = GVector2d(SRadian::GetCenter(as, ae)) * arc.radius;
            m_Arc.pass.GlobalTo(arc.ccw ? c + u : c - u, base);
        }
    }
    return kPlanNoID;
}

bool SPlanArcDim::SetPoint(DWORD id, const GPoint2d& point) {
    const DWORD j = id & kDimIndexMask;
    const GBase base = GetParentBase();
    const double s = GetLayerScale();
    const GPoint2d c = m_Arc.center.ToGlobal(base);
    if (j == kDimLineStart + 3) return MoveBy(point - c);
    if (j >= kDimTextHandle && j < kDimLineStart) {
        const int k = static_cast<int>(j - kDimTextHandle);
        if (k >= m_TextOffsets.GetSize()) return false;
        GPoint2d anchor;
        GVector2d t, v;
        GetTextHandle(k, anchor, t, v);
        const GPoint2d d = point - anchor;
        m_TextOffsets[k] = GPoint2d((d.x * t.x + d.y * t.y) * s, (d.x * v.x + d.y * v.y) * s);
        return true;
    }
    if (j == kDimTotalLine) {
        if (Same(point, c)) return false;
        const double offset = (Length(point - c) - m_Arc.radius) * s;
        m_dTotalOffset = m_Arc.ccw ? -offset : offset;
        return true;
    }
    return SetGeometryPoint(j, point);
}

bool SPlanArcDim::SetGeometryPoint(DWORD j, const GPoint2d& point) {
    const GBase base = GetParentBase();
    const int n = GetSize();
    if (n < 2) return false;
    GlobalArc g;
    g.start = m_Start.ToGlobal(base);
    g.end = m_End.ToGlobal(base);
    g.arc = m_Arc.ToGlobal(base);
    for (int i = 0; i < n; ++i) g.points.Add(m_Points[i].ToGlobal(base));
    const GPoint2d c = g.arc.center;
    const double r = g.arc.radius;
    if (j < static_cast<DWORD>(n)) {
        if (Same(point, c)) return false;
        const GPoint2d foot = c + Unit(c, point) * r;
        if (j == 0) g.start = foot;
        if (static_cast<int>(j) == n - 1) g.end = foot;
        g.points[j] = point;
        g.arc.Setup(g.start, g.end);
    } else if (j == kDimLine) {
        const double r2 = Length(point - c);
        g.start = c + Unit(c, g.start) * r2;
        g.end = c + Unit(c, g.end) * r2;
        g.arc.pass = c + Unit(c, g.arc.pass) * r2;
        g.arc.Setup(g.start, g.end);
    } else {
        const double span = Measured(c, g.start, g.end, g.arc.ccw);
        SArray<double> rel, dist;
        for (int i = 0; i < n; ++i) {
            rel.Add(Measured(c, g.start, g.points[i], g.arc.ccw));
            dist.Add(Length(g.points[i] - c) - r);
        }
        if (j == kDimLineStart)
            g.start = point;
        else if (j == kDimLineEnd)
            g.end = point;
        else
            g.arc.pass = point;
        if (!g.arc.Setup(g.start, g.end)) return false;
        const GPoint2d c2 = g.arc.center;
        const double r2 = g.arc.radius;
        for (int i = 0; i < n; ++i)
            if (r2 + dist[i] < kTol) return false;
        const double span2 = Measured(c2, g.start, g.end, g.arc.ccw);
        const SRadian as = AngleOf(c2, g.start);
        const double factor = span != 0.0 ? span2 / span : 0.0;
        for (int i = 1; i < n - 1; ++i) {
            SRadian b = as;
            b.SetRadian(as.GetRadian() + (g.arc.ccw ? 1.0 : -1.0) * rel[i] * factor);
            g.points[i] = c2 + GVector2d(b) * (r2 + dist[i]);
        }
        g.points[0] = c2 + GVector2d(as) * (r2 + dist[0]);
        g.points[n - 1] = c2 + GVector2d(AngleOf(c2, g.end)) * (r2 + dist[n - 1]);
    }
    // The result must still be a dimension that winds at most once.
    if (!(g.arc.radius >= kTol) || Same(g.start, g.end)) return false;
    double wound = 0.0;
    for (int i = 0; i < n; ++i) {
        if (Same(g.points[i], g.arc.center)) return false;
        if (i + 1 < n) {
            const double step = Measured(g.arc.center, g.points[i], g.points[i + 1], g.arc.ccw);
            if (std::fabs(step) <= 1e-8) return false;
            wound += step;
        }
    }
    if (wound > 2.0 * kPi - 1e-8) return false;
    m_Start.GlobalTo(g.start, base);
    m_End.GlobalTo(g.end, base);
    m_Arc.GlobalTo(g.arc, base);
    for (int i = 0; i < n; ++i) m_Points[i].GlobalTo(g.points[i], base);
    return true;
}

bool SPlanArcDim::SetAngle(const SRadian& angle, const GPoint2d& pivot) {
    const GBase base = GetParentBase();
    const GVector2d turn(angle - GetAngle(), false);
    const auto rotate = [&](LPoint2d& p) { p.GlobalTo(turn.Rotate(p.ToGlobal(base), pivot), base); };
    rotate(m_Start);
    rotate(m_End);
    rotate(m_Arc.center);
    rotate(m_Arc.pass);
    for (int i = 0; i < m_Points.GetSize(); ++i) rotate(m_Points[i]);
    return true;
}

bool SPlanArcDim::SetReverse(const SRadian& axis, const GPoint2d& point) {
    const GBase base = GetParentBase();
    const GPoint2d d(std::cos(axis.GetRadian()), std::sin(axis.GetRadian()));
    const auto mirror = [&](const GPoint2d& x) {
        const double k = (x.x - point.x) * d.x + (x.y - point.y) * d.y;
        return x - d * (2.0 * k);
    };
    const GPoint2d start = m_Start.ToGlobal(base);
    const GPoint2d end = m_End.ToGlobal(base);
    m_Start.GlobalTo(mirror(end), base);
    m_End.GlobalTo(mirror(start), base);
    m_Arc.center.GlobalTo(mirror(m_Arc.center.ToGlobal(base)), base);
    m_Arc.pass.GlobalTo(mirror(m_Arc.pass.ToGlobal(base)), base);
    const int n = GetSize();
    LPoints2d points = m_Points;
    for (int i = 0; i < n; ++i) {
        LPoint2d p = points[i];
        p.GlobalTo(mirror(points[i].ToGlobal(base)), base);
        m_Points[n - 1 - i] = p;
    }
    if (n >= 1) {
        const SArray<CString> texts(m_Texts);
        const GPoints2d offsets(m_TextOffsets);
        for (int i = 0; i <= n - 2; ++i) {
            m_Texts[n - 2 - i] = texts[i];
            m_TextOffsets[n - 2 - i] = GPoint2d(-offsets[i].x, offsets[i].y);
        }
        m_TextOffsets[n - 1].x = -offsets[n - 1].x;
    }
    const DWORD f = m_nFocusPointID;
    if (f < static_cast<DWORD>(n))
        m_nFocusPointID = static_cast<DWORD>(n - 1) - f;
    else if (f >= kDimTextHandle && f < kDimTextHandle + static_cast<DWORD>(n - 1))
        m_nFocusPointID = kDimTextHandle + static_cast<DWORD>(n - 2) - (f - kDimTextHandle);
    else if (f == kDimLineStart)
        m_nFocusPointID = kDimLineEnd;
    else if (f == kDimLineEnd)
        m_nFocusPointID = kDimLineStart;
    return true;
}

bool SPlanArcDim::MoveBy(const GPoint2d& offset) {
    const GBase base = GetParentBase();
    m_Start.MoveBy(offset, base);
    m_End.MoveBy(offset, base);
    m_Arc.pass.MoveBy(offset, base);
    m_Arc.center.MoveBy(offset, base);
    for (int i = 0; i < m_Points.GetSize(); ++i) m_Points[i].MoveBy(offset, base);
    return true;
}

void SPlanArcDim::FixLines() {
    const GBase base = GetParentBase();
    const GCircle2d arc = m_Arc.ToGlobal(base);
    const GPoint2d c = arc.center;
    const double r = m_nFocusPointID < static_cast<DWORD>(GetSize())
                         ? Length(m_Points[m_nFocusPointID].ToGlobal(base) - c)
                         : arc.radius;
    for (int i = 0; i < m_Points.GetSize(); ++i)
        m_Points[i].GlobalTo(c + Unit(c, m_Points[i].ToGlobal(base)) * r, base);
}

// ---- clipping and taking apart ---------------------------------------------------

SPlanArcDim* SPlanArcDim::NewPiece() const {
    auto* piece = new SPlanArcDim(m_nLineTypeID, m_Color);
    piece->m_pParent = m_pParent;
    return piece;
}

bool SPlanArcDim::Clipping(SRectangle rect, SPArray<SPlanObject>& out) {
    const int n = GetSize();
    if (n < 2) return false;
    rect /= GetLayerScale();
    SRectangle grown = rect;
    grown.InflateRect(kTol, kTol);
    const GPoint2d corners[4] = {rect[0], rect[1], rect[3], rect[2]};
    const GBase base = GetParentBase();
    const GCircle2d arc = m_Arc.ToGlobal(base);
    const GPoint2d& c = arc.center;
    GPoints2d feet, clipped;
    SArray<SRadian> angles;
    SArray<BYTE> inside;
    for (int i = 0; i < n; ++i) {
        const GPoint2d p = m_Points[i].ToGlobal(base);
        const GPoint2d e = Unit(c, p);
        const GPoint2d f = c + e * arc.radius;
        const bool in = grown.PtInRect(f);
        feet.Add(f);
        angles.Add(AngleOf(c, p));
        inside.Add(in ? 1 : 0);
        if (!in) {
            clipped.Add(f);
        } else if (grown.PtInRect(p)) {
            clipped.Add(p);
        } else {  // the extension line ends at the border
            double d = Dot(p - f, e);
            for (int k = 0; k < 4; ++k) {
                GPoint2d x;
                if (!CrossTwoLines(x, corners[k], corners[(k + 1) % 4], f, p)) continue;
                const double d2 = Dot(x - f, e);
                if (d > 0.0 ? (d2 > 0.0 && d2 <= d) : (d2 < 0.0 && d <= d2)) d = d2;
            }
            clipped.Add(f + e * d);
        }
    }
    return AppendClipped(inside, clipped, out, [&](int first, int last) {
        SPlanArcDim* piece = NewPiece();
        piece->SetSize(last - first + 1);
        piece->m_Start.GlobalTo(feet[first], base);
        piece->m_End.GlobalTo(feet[last], base);
        GCircle2d pieceArc = arc;
        const SRadian m = arc.ccw ? SRadian::GetCenter(angles[first], angles[last])
                                  : SRadian::GetCenter(angles[last], angles[first]);
        pieceArc.pass = c + GVector2d(m) * arc.radius;
        piece->m_Arc.GlobalTo(pieceArc, base);
        return piece;
    });
}

SPArray<SPlanObject> SPlanArcDim::TakeObjectApart() {
    SPArray<SPlanObject> out;
    const int n = GetSize();
    if (n < 2) return out;
    const double s = GetLayerScale();
    const GBase base = GetParentBase();
    const GCircle2d arc = m_Arc.ToGlobal(base);
    const GPoint2d& c = arc.center;
    const double r = arc.radius;
    const auto add = [this, &out](SPlanObject* object) {
        if (m_pParent) m_pParent->Add(object);
        out.Add(object);
    };
    const GPoint2d start = m_Start.ToGlobal(base);
    const GPoint2d end = m_End.ToGlobal(base);

    if (IsShowTotal()) {
        SPlanDimension* copy = CopyInParent();  // a fresh ID from the parent: no two objects share one
        copy->SetShowTotal(false);
        copy->SetFocusPointID(kDimLineEnd);
        add(copy);

        const double rr = r + (arc.ccw ? -m_dTotalOffset : m_dTotalOffset) / s;
        const auto onTotal = [&c, rr](const GPoint2d& p) { return c + Unit(c, p) * rr; };
        SPlanArcDim* total = NewPiece();
        total->SetSize(2);
        CopyPieceSettings(*total);
        total->m_Start.GlobalTo(onTotal(start), base);
        total->m_End.GlobalTo(onTotal(end), base);
        GCircle2d totalArc = arc;
        totalArc.radius = rr;
        totalArc.pass = onTotal(arc.pass);
        total->m_Arc.GlobalTo(totalArc, base);
        total->m_Points[0] = m_Points[0];
        total->m_Points[1] = m_Points[n - 1];
        total->m_Texts[0] = m_Texts[n - 1];
        total->m_TextOffsets[0] = m_TextOffsets[n - 1];
        total->m_nFocusPointID = kDimLineEnd;
        add(total);
        return out;
    }

    if (n > 2) {
        for (int i = 1; i < n; ++i) {
            const SRadian a0 = AngleOf(c, m_Points[i - 1].ToGlobal(base));
            const SRadian a1 = AngleOf(c, m_Points[i].ToGlobal(base));
            SPlanArcDim* piece = NewPiece();
            piece->SetSize(2);
            CopyPieceSettings(*piece);
            GCircle2d pieceArc = arc;
            pieceArc.pass = c + GVector2d(arc.ccw ? SRadian::GetCenter(a0, a1) : SRadian::GetCenter(a1, a0)) * r;
            piece->m_Arc.GlobalTo(pieceArc, base);
            piece->m_Start.GlobalTo(c + GVector2d(a0) * r, base);
            piece->m_End.GlobalTo(c + GVector2d(a1) * r, base);
            piece->m_Points[0] = m_Points[i - 1];
            piece->m_Points[1] = m_Points[i];
            piece->m_Texts[0] = m_Texts[i - 1];
            piece->m_TextOffsets[0] = m_TextOffsets[i - 1];
            piece->m_nFocusPointID = 0;
            add(piece);
        }
        return out;
    }

    // Two points: the arc, the extension lines, the angle and the end dots.
    GFrame2d frame;
    frame.Add(start);
    frame.Add(end);
    frame.SetLoop(false);
    frame.InsertCircle(0, arc.pass, 1.0);
    add(new SPlanPolyline(frame, m_nLineTypeID, m_Color));
    for (const auto& [point, foot] :
         {std::pair{m_Points[0].ToGlobal(base), start}, std::pair{m_Points[1].ToGlobal(base), end}}) {
        if (Same(point, foot)) continue;
        add(new SPlanLine(foot, point + Unit(point, foot) * (1.0 / s), m_nLineTypeID, m_Color));
    }
    const SRadian as = AngleOf(c, start), ae = AngleOf(c, end);
    const SRadian m = arc.ccw ? SRadian::GetCenter(as, ae) : SRadian::GetCenter(ae, as);
    const GPoint2d offset = m_TextOffsets[0];
    const GPoint2d at = c + GVector2d(m, false) * (offset.x / s) + GVector2d(m) * (r - offset.y / s);
    const double degrees = Measured(c, start, end, arc.ccw) * 180.0 / kPi;
    add(new SPlanText(FormatValue(degrees) + CString(u"\u00B0"), at, m_dTextHeight, 4, m + 180.0, m_nLineTypeID,
                      m_Color));
    add(new SPlanCircle(start, 0.3 / s, m_nLineTypeID, m_Color));
    add(new SPlanCircle(end, 0.3 / s, m_nLineTypeID, m_Color));
    return out;
}
