#include "drawkit/plan/arcdim.h"

#include <cmath>

#include "drawkit/plan/document.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/style.h"
#include "morv/numbers.h"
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
    const SDrawkit* doc = GetDrawkit();
    const SPlanLineType* lineType = doc ? doc->GetLineType(GetShowLineTypeID()) : nullptr;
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
