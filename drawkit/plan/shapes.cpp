#include "drawkit/plan/shapes.h"

#include <cmath>

#include "object/circle.h"

namespace {

GPoint2d Polar(double radius, const SRadian& a) {
    const double r = a.GetRadian();
    return GPoint2d(std::cos(r), std::sin(r)) * radius;
}

// The closed one-vertex circle of radius about centre.
void FullCircle(LFrame2d& frame, const GPoint2d& centre, double radius) {
    const GBase identity;
    frame.RemoveAll();
    frame.SetLoop(true);
    frame.Add(centre - GPoint2d(radius, 0.0), identity);
    frame.InsertCircle(0, centre + GPoint2d(radius, 0.0), identity, kNoBaseID);
    frame.Update(identity);
}

}  // namespace

// ---- SPlanLine ----------------------------------------------------------------

SPlanLine::SPlanLine(DWORD lineTypeID, SPlanColor color) : SPlanPolyline(lineTypeID, color) {
    SetEnds(GPoint2d(), GPoint2d());
}

SPlanLine::SPlanLine(const GPoint2d& start, const GPoint2d& end, DWORD lineTypeID, SPlanColor color)
    : SPlanPolyline(lineTypeID, color) {
    SetEnds(start, end);
}

SPlanLine::SPlanLine(const SLine2d& line, DWORD lineTypeID, SPlanColor color) : SPlanPolyline(lineTypeID, color) {
    SetEnds(line.start, line.end);
}

SPlanLine::SPlanLine(double x1, double y1, double x2, double y2, DWORD lineTypeID, SPlanColor color)
    : SPlanPolyline(lineTypeID, color) {
    SetEnds(GPoint2d(x1, y1), GPoint2d(x2, y2));
}

void SPlanLine::SetEnds(const GPoint2d& start, const GPoint2d& end) {
    const GBase identity;
    m_Frame.RemoveAll();
    m_Frame.SetLoop(false);
    m_Frame.Add(start, identity, kNoBaseID);
    m_Frame.Add(end, identity, kNoBaseID);
    m_nMode = 2;
}

// ---- SPlanArc -------------------------------------------------------------------

SPlanArc::SPlanArc(const GPoint2d& centre, double radius, const SRadian& start, const SRadian& end,
                   DWORD lineTypeID, SPlanColor color)
    : SPlanPolyline(lineTypeID, color) {
    Build(centre, radius, start, end, 0.0);
}

SPlanArc::SPlanArc(const GPoint2d& centre, double radius, const SRadian& start, const SRadian& end,
                   const SRadian& rotation, double ratio, DWORD lineTypeID, SPlanColor color)
    : SPlanPolyline(lineTypeID, color) {
    Build(centre, radius, start, end, ratio);
    const GBase identity;
    if (m_Frame.GetSize() > 0) m_Frame.SetRatio(0, ratio, identity);
    m_Frame.SetAngle(rotation, centre, identity);
}

void SPlanArc::Build(const GPoint2d& centre, double radius, const SRadian& start, const SRadian& end,
                     double ratio) {
    GPoint2d ps = Polar(radius, start);
    GPoint2d pe = Polar(radius, end);
    GPoint2d pm = Polar(radius, SRadian::GetCenter(start, end));
    if (ratio != 0.0) {  // elliptic form
        ps.y /= ratio;
        pe.y /= ratio;
        pm.y /= ratio;
    }
    GCircle2d circle(pm);
    // Three coinciding points (equal angles) make a zero arc, not a circle.
    const bool coincide = ps == pe && pe == pm;
    if (coincide || circle.Setup(ps, pe)) {
        const GBase identity;
        m_Frame.RemoveAll();
        m_Frame.SetLoop(false);
        m_Frame.Add(centre + ps, identity, kNoBaseID);
        m_Frame.Add(centre + pe, identity, kNoBaseID);
        m_Frame.InsertCircle(0, centre + pm, identity, kNoBaseID);
        m_Frame.Update(identity);
    } else {
        FullCircle(m_Frame, centre, radius);
    }
    m_nMode = 2;
}

DWORD SPlanArc::New(const GPoint2d& point, const SRadian& angle) {
    const GBase base = GetParentBase();
    const double d = 10.0 / GetLayerScale();
    const double a = angle.GetRadian();
    const GPoint2d dir(std::cos(a), std::sin(a));
    const GPoint2d perp(-std::sin(a), std::cos(a));
    m_Frame.SetLoop(false);
    const int first = m_Frame.Add(point, base);
    m_Frame.Add(point + dir * d - perp * d, base);
    m_Frame.InsertCircle(first, point + dir * d, base);
    m_Frame.Update(base);
    m_nFocusPointID = 1;
    return 1;
}

// ---- SPlanCircle ----------------------------------------------------------------

SPlanCircle::SPlanCircle(const GPoint2d& centre, double radius, DWORD lineTypeID, SPlanColor color)
    : SPlanPolyline(lineTypeID, color) {
    FullCircle(m_Frame, centre, radius);
    m_nMode = 2;
}

SPlanCircle::SPlanCircle(const GPoint2d& centre, double radius, const SRadian& rotation, double ratio,
                         DWORD lineTypeID, SPlanColor color)
    : SPlanPolyline(lineTypeID, color) {
    FullCircle(m_Frame, centre, radius);
    const GBase identity;
    m_Frame.SetRatio(0, ratio, identity);
    m_Frame.SetAngle(rotation, centre, identity);
    m_nMode = 2;
}

DWORD SPlanCircle::New(const GPoint2d& point, const SRadian& angle) {
    const GBase base = GetParentBase();
    const double d = 50.0 / GetLayerScale();
    const double a = angle.GetRadian();
    const GPoint2d dir(std::cos(a), std::sin(a));
    m_Frame.ChangeAngle(angle - base.angle);
    m_Frame.SetLoop(true);
    const int first = m_Frame.Add(point + dir * d, base);
    m_Frame.InsertCircle(first, point - dir * d, base);
    m_Frame.Update(base);
    m_nMode = 2;
    return 0;
}
