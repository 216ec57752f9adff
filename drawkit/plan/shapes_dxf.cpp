// Lines, circles and hatchings from DXF entities, and hatchings to HATCH
// entities (lines, arcs and other outlines are written by the polyline).
#include <cmath>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfhatch.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/dxf_convert.h"
#include "drawkit/plan/hatching.h"
#include "drawkit/plan/shapes.h"

namespace {

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

// The RGB bytes (0x00BBGGRR) of a DXF colour, or of the layer's colour when
// the entity's colour is by layer.
DWORD EntityRGB(const SDxfColor& color, const SPlanObject& object) {
    if (static_cast<int>(color) == SDxfColor::ByLayer) {
        const SPlanLayer* layer = object.GetLayer();
        return layer ? layer->GetColor().GetRGB() : SPlanColor(SPlanColor::White).GetRGB();
    }
    return color.ToColorRef() & 0xFFFFFF;
}

// The dash lengths of a line type divided by s; none for a missing type.
SArray<double> Dashes(const SPlanLineType* type, double s) {
    SArray<double> dashes;
    if (!type) return dashes;
    for (int i = 0; i < type->GetSize(); ++i) dashes.Add((*type)[i] / s);
    return dashes;
}

}  // namespace

bool SPlanLine::MakeDrawkit(const SDxfObject* entity) {
    const auto* line = dynamic_cast<const SDxfLine*>(entity);
    if (!line) return false;
    const GPoint2d low = DxfLowerLimit(line);
    const GBase identity;
    m_Frame.RemoveAll();
    m_Frame.Add(Plan(line->GetStart()) - low, identity, kNoBaseID);
    m_Frame.Add(Plan(line->GetEnd()) - low, identity, kNoBaseID);
    m_Color = SPlanColor(line->GetColor());
    m_nMode = 2;
    m_nLineTypeID = PlanLineTypeByDxfName(*this, line->GetLineType(), m_nLineTypeID);
    FocusFromMode();
    return true;
}

bool SPlanCircle::MakeDrawkit(const SDxfObject* entity) {
    const auto* arc = dynamic_cast<const SDxfArc*>(entity);
    if (!arc) return false;
    const GPoint2d c = arc->GetCenter() - DxfLowerLimit(arc);
    const double rx = arc->GetRadiusX(), ry = arc->GetRadiusY();
    if (!(ry != 0.0) || !std::isfinite(rx / ry)) return false;
    const auto at = [rx, ry](const SRadian& a) {
        return GPoint2d(std::cos(a.GetRadian()) * rx, std::sin(a.GetRadian()) * ry);
    };
    const SRadian start = arc->GetStart(), end = arc->GetEnd();
    GFrame2d frame;
    GPoint2d pass;
    if (start == end) {
        frame.SetLoop(true);
        frame.Add(at(start));
        pass = at(start) * -1.0;
    } else {
        frame.SetLoop(false);
        frame.Add(at(start));
        frame.Add(at(end));
        pass = at(SRadian::GetCenter(start, end));
    }
    frame.InsertCircle(0, pass, rx / ry);
    frame += c;
    frame.SetAngle(arc->GetAngle(), c);
    const GBase identity;
    LFrame2d local;
    local.GlobalTo(frame, identity);
    if (!local.IsEnabled(identity)) {
        // Too short for an arc of the plan: the straight segment between its
        // ends, or from its start to its middle when the ends meet.
        const auto world = [&](const GPoint2d& p) {
            const double r = arc->GetAngle().GetRadian();
            return GPoint2d(c.x + p.x * std::cos(r) - p.y * std::sin(r), c.y + p.x * std::sin(r) + p.y * std::cos(r));
        };
        const GPoint2d a = world(at(start));
        GPoint2d b = world(at(end));
        if (a == b) b = world(pass);
        if (a == b) return false;
        GFrame2d straight;
        straight.SetLoop(false);
        straight.Add(a);
        straight.Add(b);
        local.GlobalTo(straight, identity);
        if (!local.IsEnabled(identity)) return false;
    }
    m_Frame = local;
    m_Color = SPlanColor(arc->GetColor());
    m_nMode = 2;
    m_nLineTypeID = PlanLineTypeByDxfName(*this, arc->GetLineType(), m_nLineTypeID);
    FocusFromMode();
    return true;
}

// ---- hatchings ---------------------------------------------------------------------

void SPlanHatching::MakeDxfData(SDxfObjects* objects) {
    if (!objects) return;
    const PlanDxfUnits u = GetPlanDxfUnits(*this, objects);
    GFrame2d boundary = GetGlobalFrame();
    if (boundary.GetSize() == 0) return;
    if (std::fabs(u.f - 1.0) > 0.0001) {
        boundary *= u.f;
        boundary.SetLoop(true);
    }
    const CString layer = u.layer;

    if ((m_nFillColor & kFilled) != 0) {
        const DWORD rgb = m_nFillColor & 0xFFFFFF;
        const int grey = static_cast<int>(((rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF)) / 3);
        auto* fill = new SDxfHatching(u"SOLID", boundary, layer.GetString(), u"", u.color);
        if (grey == 0) {
            fill->SetSolid(true);
            fill->SetColor(SDxfColor(7));
        } else if (grey == 255) {
            fill->SetSolid(true);
            fill->SetColor(SDxfColor(255));
        } else {
            // Dots on a 60 degree grid, denser for darker greys.
            const double d = std::sqrt(0.056681191763125 / ((255 - grey) / 255.0)) / u.s;
            kivDxfHatching dots(GPoint2d(d, 0.0), GPoint2d(0.0, 0.0), SRadian(60.0));
            dots.m_dashes.Add(-d);
            dots.m_dashes.Add(0.0);
            fill->m_hatchings.Add(dots);
        }
        objects->Add(fill);
    }

    const DWORD directions = m_nFlags & 15;
    if (directions == 0 || m_nMainCount <= 0) return;
    CString name;
    name.Format(u"HATCH%d", static_cast<int>(m_nObjectID));
    auto* lines = new SDxfHatching(name.GetString(), boundary, layer.GetString(), u"", u.color);
    const SPlanLineType* mainType = GetDrawnLineType();
    const SPlanLineType* subType =
        m_nSubLineTypeID == kPlanNoID ? mainType : GetDrawnLineType(m_nSubLineTypeID);
    const SArray<double> mainDashes = Dashes(mainType, u.s), subDashes = Dashes(subType, u.s);
    const double spacing = m_dSpacing / u.s, pitch = m_dPitch / u.s;
    double period = (m_nMainCount - 1) * spacing + pitch;
    if (m_nSubCount > 0) period += (m_nSubCount - 1) * spacing + pitch;
    static constexpr double kAngles[4] = {45.0, -45.0, 0.0, 90.0};
    for (int k = 0; k < 4; ++k) {
        if ((directions & (1u << k)) == 0) continue;
        const SRadian a(kAngles[k]);
        const GPoint2d n(std::sin(a.GetRadian()), -std::cos(a.GetRadian()));
        GPoint2d origin;
        if (IsBasicPoint()) {
            SRectangle box;
            boundary.GetRect(box);
            origin = box[8] - n * (spacing * (m_nMainCount - 1) * 0.5);
        }
        for (int i = 0; i < m_nMainCount; ++i) {
            kivDxfHatching line(n * period, origin + n * (spacing * i), a);
            line.m_dashes = mainDashes;
            lines->m_hatchings.Add(line);
        }
        for (int i = 0; i < m_nSubCount; ++i) {
            kivDxfHatching line(n * period, origin + n * ((m_nMainCount - 1 + i) * spacing + pitch), a);
            line.m_dashes = subDashes;
            lines->m_hatchings.Add(line);
        }
    }
    objects->Add(lines);
}

bool SPlanHatching::MakeDrawkit(const SDxfObject* entity) {
    GFrame2d boundary;
    if (const auto* hatch = dynamic_cast<const SDxfHatching*>(entity)) {
        boundary = hatch->m_frame;
        if (!hatch->IsSolid()) {
            m_Color = SPlanColor(hatch->GetColor());
        } else {
            m_nFlags = kShowDisplay;
            m_nFillColor = kFilled | EntityRGB(hatch->GetColor(), *this);
        }
    } else if (const auto* solid = dynamic_cast<const SDxfSolid*>(entity)) {
        m_nFlags = kShowDisplay;
        m_Color = SPlanColor(solid->GetColor());
        m_nFillColor = kFilled | (static_cast<int>(solid->GetColor()) == SDxfColor::ByLayer
                                      ? EntityRGB(solid->GetColor(), *this)
                                      : m_Color.GetRGB());
        for (int i = 0; i < 3; ++i) boundary.Add(Plan(solid->GetPoint(i)));
        if (Plan(solid->GetPoint(3)) != Plan(solid->GetPoint(2))) boundary.Add(Plan(solid->GetPoint(3)));
        boundary.SetLoop(true);
    } else {
        return false;
    }
    boundary -= DxfLowerLimit(entity);
    m_Frame.GlobalTo(boundary, GBase());
    return true;
}
