// Arc dimensions to and from DXF angular DIMENSION entities.
#include <cmath>
#include <utility>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxfdimstyle.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfsection.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/plan/arcdim.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/dxf_convert.h"
#include "object/intersect.h"

namespace {

// The angle a of the direction from c to p with (sin a, -cos a) pointing there.
SRadian AngleTo(const GPoint2d& c, const GPoint2d& p) {
    SRadian a;
    a.Setup(p.x - c.x, p.y - c.y, true);
    return a;
}

GPoint2d UnitTo(const GPoint2d& from, const GPoint2d& to) {
    const GPoint2d d = to - from;
    const double len = std::hypot(d.x, d.y);
    return len > 0.0 ? d / len : GPoint2d(0.0, 0.0);
}

GPoint3d At(const GPoint2d& p) { return GPoint3d(p.x, p.y, 0.0); }

// Whether the direction from c to q lies within the turn from a to b about
// c, counter-clockwise or clockwise.
bool OnArc(const GPoint2d& c, const GPoint2d& a, const GPoint2d& b, const GPoint2d& q, bool ccw) {
    const auto turn = [&c, ccw](const GPoint2d& from, const GPoint2d& to) {
        double t = std::atan2(to.y - c.y, to.x - c.x) - std::atan2(from.y - c.y, from.x - c.x);
        if (!ccw) t = -t;
        while (t < 0.0) t += 2.0 * kGeomPi;
        while (t >= 2.0 * kGeomPi) t -= 2.0 * kGeomPi;
        return t;
    };
    return turn(a, q) <= turn(a, b) + 1e-9;
}

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

// (sin a, -cos a) and (cos a, sin a).
GPoint2d Radial(const SRadian& a) { return GPoint2d(std::sin(a.GetRadian()), -std::cos(a.GetRadian())); }
GPoint2d Tangent(const SRadian& a) { return GPoint2d(std::cos(a.GetRadian()), std::sin(a.GetRadian())); }

}  // namespace

void SPlanArcDim::MakeDxfData(SDxfObjects* objects) {
    const int n = GetSize();
    if (!objects || n < 2) return;
    SDxfData* data = objects->GetDxfData();
    SDxfSection* blocks = data ? data->GetSection(DXF_SECTION_BLOCKS) : nullptr;
    if (!blocks) return;
    const PlanDxfUnits u = GetPlanDxfUnits(*this, objects);
    const double f = u.f, textScale = u.s;
    const SPlanLayer* layer = GetLayer();
    const double s = layer ? layer->GetScale() : GetLayerScale();
    if (!(s != 0.0)) return;

    const GBase base = GetParentBase();
    const GCircle2d arc = m_Arc.ToGlobal(base);
    const GPoint2d c = arc.center;
    const bool ccw = arc.ccw;
    const double r = m_Start.ToGlobal(base).GetLength(c);
    const double h = m_dTextHeight;
    const double arrow = 0.6 / textScale;
    for (int i = 0; i < n; ++i) {
        const bool total = i == n - 1;
        if (total && !IsShowTotal()) break;
        const GPoint2d p1 = m_Points[total ? 0 : i].ToGlobal(base);
        const GPoint2d p2 = m_Points[total ? n - 1 : i + 1].ToGlobal(base);
        const double rr = total ? r + m_dTotalOffset / s : r;
        const GPoint2d e1 = UnitTo(c, p1), e2 = UnitTo(c, p2);
        const SRadian a1 = AngleTo(c, p1), a2 = AngleTo(c, p2);
        const SRadian mid = SRadian::GetCenter(a2, a1);
        const GPoint2d f1 = c + e1 * rr, f2 = c + e2 * rr;
        const auto gap = [](const GPoint2d& p, const GPoint2d& foot, const GPoint2d& e) {
            if (std::fabs(p.x - foot.x) <= 0.0001 && std::fabs(p.y - foot.y) <= 0.0001) return GPoint2d();
            const GPoint2d d = foot - p;
            return d.x * e.x + d.y * e.y >= 0.0 ? e : e * -1.0;
        };
        const GPoint2d g1 = gap(p1, f1, e1), g2 = gap(p2, f2, e2);
        const GPoint2d offset = i < m_TextOffsets.GetSize() ? m_TextOffsets[i] : DefaultTextOffset();
        const double across = (ccw ? -rr : rr) - (offset.y - h / 2.0) / s;
        const GPoint2d t = c + Tangent(mid) * (offset.x / s) + Radial(mid) * across;

        CString name;
        name.Format(u"*D%d", data->GetNewDimIndex());
        auto* block = new SDxfBlock(name.GetString(), GPoint3d(0, 0, 0), SDxfBlock::kAnonymous, u"0", u"BYBLOCK",
                                    SDxfColor(0));
        blocks->Add(block);
        block->Add(new SDxfInsert(u"_ORIGIN", At(f1 * f), ccw ? a1 + 180.0 : a1, arrow, u"0", u"BYBLOCK",
                                  SDxfColor(0)));
        block->Add(new SDxfInsert(u"_ORIGIN", At(f2 * f), ccw ? a2 : a2 + 180.0, arrow, u"0", u"BYBLOCK",
                                  SDxfColor(0)));
        block->Add(new SDxfLine((p1 + g1 / s) * f, f1 * f, u"0", u"BYBLOCK", SDxfColor(0)));
        block->Add(new SDxfLine((p2 + g2 / s) * f, f2 * f, u"0", u"BYBLOCK", SDxfColor(0)));
        const SRadian from = (ccw ? a1 : a2) - 90.0, to = (ccw ? a2 : a1) - 90.0;
        block->Add(new SDxfArc(At(c * f), rr * f, from, to, u"0", u"BYBLOCK", SDxfColor(0)));
        auto* text = new SDxfText(u"", At(t * f), 0x201, u"0", u"", SDxfColor(0));
        text->SetText(GetConvertText(i));
        text->SetAngle(mid + 180.0);
        text->SetHeight(h / textScale);
        text->SetRatio(m_dWidthFactor);
        block->Add(text);

        const GPoint2d first = ccw ? p1 : p2, second = ccw ? p2 : p1;
        auto* dim = new SDxfDimension(At(first * f), At(second * f), At(c * f), rr * f, At(t * f),
                                      u.layer.GetString(), u.lineType.GetString(), u.color);
        dim->SetBlock(name.GetString());
        SetDxfTexts(*dim, i, u"[A]", textScale, s);
        objects->Add(dim);
    }
}

bool SPlanArcDim::MakeDrawkit(const SDxfObject* object) {
    const auto* dim = dynamic_cast<const SDxfDimension*>(object);
    if (!dim) return false;
    const int type = dim->GetType();
    if (type != SDxfDimension::kAngular2Line && type != SDxfDimension::kAngular3Point) return false;
    const SDxfData* data = dim->GetDxfData();
    const SDxfDimStyle* style = data ? data->GetDimStyle(dim->GetDimStyle().GetString()) : nullptr;
    if (!style) return false;

    // Points first, so that a refused entity leaves the dimension unchanged.
    const GPoint2d low = DxfLowerLimit(dim);
    GPoint2d p1 = Plan(dim->GetStart()) - low, p2 = Plan(dim->GetEnd()) - low;
    GPoint2d c, q;
    if (type == SDxfDimension::kAngular3Point) {
        c = Plan(dim->GetCenter()) - low;
        q = Plan(dim->GetPass()) - low;
    } else {
        q = Plan(dim->GetPass()) - low;
        const GPoint2d e1 = Plan(dim->GetStartEdge()) - low, e2 = Plan(dim->GetEndEdge()) - low;
        if (!CrossTwoLines(c, p1, e1, p2, e2)) return false;
        // A line drawn from the crossing outwards gives its direction by its
        // other end.
        if (p1.GetLength(c) <= 0.0001) p1 = e1;
        if (p2.GetLength(c) <= 0.0001) p2 = e2;
        // The two lines part the plane into four sectors: the dimension
        // measures the one that holds its arc point, between the two rays
        // that bound it. A ray away from a line's point is taken through
        // that point's mirror image in the crossing.
        const GPoint2d u1 = UnitTo(c, p1), u2 = UnitTo(c, p2), w = q - c;
        const double det = u1.x * u2.y - u1.y * u2.x;
        if (std::fabs(det) > 1e-12) {
            if ((w.x * u2.y - w.y * u2.x) / det < 0.0) p1 = c + (c - p1);
            if ((u1.x * w.y - u1.y * w.x) / det < 0.0) p2 = c + (c - p2);
        }
    }
    const double radius = q.GetLength(c);
    GPoint2d a = c + UnitTo(c, p1) * radius, b = c + UnitTo(c, p2) * radius;
    bool ccw = true;
    SRadian chord;
    chord.Setup(b.x - a.x, b.y - a.y, true);
    if (chord.GetRadian() >= kGeomPi - 1e-8) {
        std::swap(a, b);
        std::swap(p1, p2);
        ccw = false;
    }
    // Two lines make two arcs between their directions: the dimension is
    // the one its arc point lies on.
    if (type == SDxfDimension::kAngular2Line && !OnArc(c, a, b, q, ccw)) ccw = !ccw;

    const SPlanLayer* layer = GetLayer();
    const double s = layer ? layer->GetScale() : GetLayerScale();
    SetSize(2);
    TakeDxfSettings(*dim, *style, u"[A]", s);

    const GBase identity;
    const int none = static_cast<int>(kNoBaseID);
    GCircle2d arc;
    arc.center = c;
    arc.pass = q;
    arc.radius = radius;
    arc.ccw = ccw;
    m_Arc.center = LPoint2d(0.0, 0.0, none);
    m_Arc.pass = LPoint2d(0.0, 0.0, none);
    m_Arc.GlobalTo(arc, identity);
    m_Start = LPoint2d(a.x, a.y, none);
    m_End = LPoint2d(b.x, b.y, none);
    m_Points[0] = LPoint2d(p1.x, p1.y, none);
    m_Points[1] = LPoint2d(p2.x, p2.y, none);

    SetPoint(kDimTextHandle, Plan(dim->GetTextPos()) - low);
    FitDxfTextOffset(*style, s);
    return true;
}
