#include "drawkit/dxf/dxfarc.h"

#include <algorithm>
#include <cmath>

#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxfocs.h"
#include "drawkit/dxf/dxfplain.h"
#include "object/circle.h"
#include "object/points.h"
#include "object/vector.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfArc, SDxfObject, VERSIONABLE_SCHEMA | 10)

namespace {
CString Text(const char16_t* s) { return CString(s ? s : u""); }
constexpr double kPi = 3.14159265358979323846;

// The segment that the curve centre + a·cos t + b·sin t for t from `start`
// to `end` counter-clockwise (radians; the whole turn when `closed`) covers
// when a and b lie along one line, as a curve in a plane seen edge on does.
// It runs along that line from the curve's least to its greatest extent,
// the line's direction taken pointing to +x (or +y when upright). False
// when it is shorter than the length tolerance or not finite.
bool EdgeOnSegment(const GPoint2d& centre, const GPoint2d& a, const GPoint2d& b, double start, double end,
                   bool closed, GPoint2d& from, GPoint2d& to) {
    const double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
    const GPoint2d longer = la >= lb ? a : b;
    const double length = std::max(la, lb);
    if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return false;
    GPoint2d e(longer.x / length, longer.y / length);
    if (e.x < 0.0 || (e.x == 0.0 && e.y < 0.0)) e = GPoint2d(-e.x, -e.y);
    // Along e the curve is alpha·cos t + beta·sin t = R cos(t − phi).
    const double alpha = a.x * e.x + a.y * e.y, beta = b.x * e.x + b.y * e.y;
    const double R = std::hypot(alpha, beta), phi = std::atan2(beta, alpha);
    double sweep = std::fmod(end - start, 2.0 * kPi);
    if (sweep < 0.0) sweep += 2.0 * kPi;
    if (closed || !std::isfinite(sweep)) sweep = 2.0 * kPi;
    auto along = [&](double t) { return alpha * std::cos(t) + beta * std::sin(t); };
    double low = std::min(along(start), along(start + sweep)), high = std::max(along(start), along(start + sweep));
    // The extremes at phi and phi + pi, where the sweep passes them.
    for (double extreme : {phi, phi + kPi}) {
        double offset = std::fmod(extreme - start, 2.0 * kPi);
        if (offset < 0.0) offset += 2.0 * kPi;
        if (offset <= sweep) {
            low = std::min(low, R * std::cos(extreme - phi));
            high = std::max(high, R * std::cos(extreme - phi));
        }
    }
    if (!(high - low > 0.0001)) return false;
    from = GPoint2d(centre.x + e.x * low, centre.y + e.y * low);
    to = GPoint2d(centre.x + e.x * high, centre.y + e.y * high);
    return true;
}
}  // namespace

SDxfArc::SDxfArc(const GPoint3d& center, double radius, const SRadian& start, const SRadian& end,
                 const char16_t* layer, const char16_t* lineType, SDxfColor color)
    : m_center(center), m_center2d(center.x, center.y), m_start(start), m_end(end), m_rx(radius), m_ry(radius),
      m_color(color), m_lineType(Text(lineType)), m_layer(Text(layer)) {}

SDxfArc::SDxfArc(const GPoint3d& center, double radiusX, double radiusY, const SRadian& rotation,
                 const SRadian& start, const SRadian& end, const char16_t* layer, const char16_t* lineType,
                 SDxfColor color)
    : m_center(center), m_center2d(center.x, center.y), m_rotation(rotation), m_start(start), m_end(end),
      m_rx(radiusX), m_ry(radiusY), m_color(color), m_lineType(Text(lineType)), m_layer(Text(layer)) {}

SDxfArc::SDxfArc(const SDxfArc& o) : SDxfObject(o) { *this = o; }

SDxfArc& SDxfArc::operator=(const SDxfArc& o) {
    if (this == &o) return *this;
    SDxfObject::operator=(o);
    m_center = o.m_center;
    m_center2d = o.m_center2d;
    m_rotation = o.m_rotation;
    m_start = o.m_start;
    m_end = o.m_end;
    m_rx = o.m_rx;
    m_ry = o.m_ry;
    m_color = o.m_color;
    m_lineType = o.m_lineType;
    m_layer = o.m_layer;
    return *this;
}

SDxfObject& SDxfArc::operator=(const SDxfObject& o) {
    if (const auto* arc = dynamic_cast<const SDxfArc*>(&o)) return *this = *arc;
    return SDxfObject::operator=(o);
}

bool SDxfArc::IsCircular() const { return std::fabs(m_rx - m_ry) <= 0.0001; }

GPoint2d SDxfArc::GetPoint(const SRadian& t) const {
    const double r = m_rotation.GetRadian(), a = t.GetRadian();
    const double cx = m_rx * std::cos(a), cy = m_ry * std::sin(a);
    return GPoint2d(m_center.x + cx * std::cos(r) - cy * std::sin(r), m_center.y + cx * std::sin(r) + cy * std::cos(r));
}

bool SDxfArc::SetLayer(const char16_t* layer) {
    m_layer = Text(layer);
    return true;
}
bool SDxfArc::SetLineType(const char16_t* lineType) {
    m_lineType = Text(lineType);
    return true;
}
bool SDxfArc::SetColor(SDxfColor color) {
    m_color = color;
    return true;
}
bool SDxfArc::SetCenter(const GPoint2d& p) {
    m_center = GPoint3d(p.x, p.y, 0.0);
    m_center2d = p;
    return true;
}
bool SDxfArc::SetAngle(const SRadian& a) {
    m_rotation = a;
    return true;
}
bool SDxfArc::SetStart(const SRadian& a) {
    m_start = a;
    return true;
}
bool SDxfArc::SetEnd(const SRadian& a) {
    m_end = a;
    return true;
}
bool SDxfArc::SetRadius(double r) {
    if (r < 0.0001) return false;
    m_rx = m_ry = r;
    return true;
}
bool SDxfArc::SetRadiusX(double r) {
    if (r < 0.0001) return false;
    m_rx = r;
    return true;
}
bool SDxfArc::SetRadiusY(double r) {
    if (r < 0.0001) return false;
    m_ry = r;
    return true;
}

bool SDxfArc::SetConjugate(const GPoint2d& centre, const GPoint2d& a, const GPoint2d& b, double start, double end,
                           bool closed) {
    // The principal axes lie at the parameter t0 where a·cos t + b·sin t is longest.
    const double t0 = 0.5 * std::atan2(2.0 * (a.x * b.x + a.y * b.y), a.x * a.x + a.y * a.y - b.x * b.x - b.y * b.y);
    const double c = std::cos(t0), s = std::sin(t0);
    const GPoint2d u(a.x * c + b.x * s, a.y * c + b.y * s), w(b.x * c - a.x * s, b.y * c - a.y * s);
    const double rx = std::hypot(u.x, u.y), ry = std::hypot(w.x, w.y);
    if (!(rx > 0.0001) || !(ry > 0.0001) || !std::isfinite(rx) || !std::isfinite(ry)) return false;
    double rotation = std::atan2(u.y, u.x), from = start - t0, to = end - t0;
    if (u.x * w.y - u.y * w.x < 0.0) {
        // Seen from below: the parameter runs clockwise in the world.
        from = t0 - end;
        to = t0 - start;
    }
    if (closed) from = to = 0.0;
    m_center = GPoint3d(centre.x, centre.y, 0.0);
    m_center2d = centre;
    m_rx = rx;
    m_ry = ry;
    if (IsCircular() && !closed) {
        from += rotation;
        to += rotation;
        rotation = 0.0;
    } else if (IsCircular()) {
        rotation = 0.0;
    }
    m_rotation.SetRadian(rotation);
    m_start.SetRadian(from);
    m_end.SetRadian(to);
    if (closed) m_end = m_start;
    return true;
}

bool SDxfArc::ReadDxf(SDxfFile& file) {
    double r40 = 0.0, ax = 0.0, ay = 0.0, az = 0.0;
    bool ellipse = false;
    DxfOcs ocs;
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 5: SetHandle(file.ReadHex()); break;
        case 6: m_lineType = file.ReadString(); break;
        case 8: m_layer = file.ReadString(); break;
        case 10: m_center.x = file.ReadFloat(); break;
        case 20: m_center.y = file.ReadFloat(); break;
        case 30: m_center.z = file.ReadFloat(); break;
        case 11:
            ax = file.ReadFloat();
            ellipse = true;
            break;
        case 21: ay = file.ReadFloat(); break;
        case 31: az = file.ReadFloat(); break;
        case 40: r40 = file.ReadFloat(); break;
        case 41: m_start.SetRadian(file.ReadFloat()); break;
        case 42: m_end.SetRadian(file.ReadFloat()); break;
        case 50: m_start = SRadian(file.ReadFloat()); break;
        case 51: m_end = SRadian(file.ReadFloat()); break;
        case 62: m_color = file.ReadInt() & 0x1FF; break;
        case 67: m_nPaperSpace = file.ReadInt(); break;
        case 210:
        case 220:
        case 230: ocs.Read(code, file.ReadFloat()); break;
        default: file.ReadString(); break;
        }
    }
    m_center2d = GPoint2d(m_center.x, m_center.y);
    if (std::fabs(r40) <= 0.0001) return false;
    if (!ocs.IsWorld()) {
        // Drawn in a plane of its own: the world curve from its two axes.
        GPoint2d centre, a, b;
        if (ellipse) {
            // The centre and the major axis are world values; the minor axis
            // is the normal cross the major axis.
            double nx, ny, nz;
            ocs.Normal(nx, ny, nz);
            centre = m_center2d;
            a = GPoint2d(ax, ay);
            b = GPoint2d(r40 * (ny * az - nz * ay), r40 * (nz * ax - nx * az));
        } else {
            centre = ocs.ToWorld(m_center.x, m_center.y, m_center.z);
            const GPoint2d ux = ocs.AxisX(), uy = ocs.AxisY();
            a = GPoint2d(ux.x * r40, ux.y * r40);
            b = GPoint2d(uy.x * r40, uy.y * r40);
        }
        const bool closed = m_start == m_end;
        if (SetConjugate(centre, a, b, m_start.GetRadian(), m_end.GetRadian(), closed)) {
            CheckDxfEntityLayer(file, m_layer);
            return true;
        }
        // Seen edge on, the curve is the segment it covers: a line stands
        // for it beside this record, which is dropped.
        GPoint2d from, to;
        if (!EdgeOnSegment(centre, a, b, m_start.GetRadian(), m_end.GetRadian(), closed, from, to)) return false;
        CheckDxfEntityLayer(file, m_layer);
        auto* line = new SDxfLine(GPoint3d(from.x, from.y, 0.0), GPoint3d(to.x, to.y, 0.0), m_layer.GetString(),
                                  m_lineType.GetString(), m_color);
        if (AddBeside(line)) line->SetHandle(GetHandle());
        return false;
    }
    if (ellipse) {
        // A full turn written short of 2 pi (as this writer does) ends
        // where it starts, as one written at 2 pi or past it does.
        if (m_start == m_end) m_end = m_start;
        const double length = std::hypot(ax, ay);
        if (length > 0.0001) m_rotation.SetRadian(std::atan2(ay, ax));
        m_rx = length;
        m_ry = length * r40;
    } else {
        m_rx = m_ry = r40;
    }
    CheckDxfEntityLayer(file, m_layer);
    return true;
}

bool SDxfArc::WriteDxf(SDxfFile& file) {
    if (IsCircular())
        WriteCircle(file);
    else if (file.GetVersion() >= DXF_VERSION_R13)
        WriteEllipse(file);
    else
        WritePolyline(file);
    return true;
}

void SDxfArc::WriteCircle(SDxfFile& file) {
    const bool r13 = file.GetVersion() >= DXF_VERSION_R13;
    double sweep = std::fmod(m_start.GetAngle() - m_end.GetAngle(), 360.0);
    if (sweep < 0.0) sweep += 360.0;
    const bool circle = sweep <= 0.0001 || 360.0 - sweep <= 0.0001;
    WriteDxfEntityHead(file, *this, circle ? u"CIRCLE" : u"ARC", m_layer, &m_lineType, m_color, false, u"AcDbCircle");
    file.WriteInt(67, m_nPaperSpace);
    file.WriteFloat(10, m_center.x);
    file.WriteFloat(20, m_center.y);
    file.WriteFloat(30, m_center.z);
    file.WriteFloat(40, m_rx);
    if (!circle) {
        // An ellipse of equal axes keeps the angle of its major axis apart:
        // the arc's angles are measured from there.
        const bool turned = m_rotation.GetRadian() != 0.0;
        if (r13) file.WriteString(100, u"AcDbArc");
        file.WriteFloat(50, (turned ? m_start + m_rotation : m_start).GetAngle(), 10);
        file.WriteFloat(51, (turned ? m_end + m_rotation : m_end).GetAngle(), 10);
    }
}

void SDxfArc::WriteEllipse(SDxfFile& file) {
    file.WriteString(0, u"ELLIPSE");
    file.WriteHandle(this, 0);
    file.WriteString(100, u"AcDbEntity");
    if (!m_layer.IsEmpty()) file.WriteString(8, m_layer);
    if (!m_lineType.IsEmpty()) file.WriteString(6, m_lineType);
    file.WriteInt(67, m_nPaperSpace);
    file << m_color;
    file.WriteString(100, u"AcDbEllipse");
    file.WriteFloat(10, m_center.x);
    file.WriteFloat(20, m_center.y);
    file.WriteFloat(30, m_center.z);
    const double r = m_rotation.GetRadian();
    const bool xMajor = m_rx > m_ry;
    if (xMajor) {
        file.WriteFloat(11, m_rx * std::cos(r));
        file.WriteFloat(21, m_rx * std::sin(r));
    } else {
        file.WriteFloat(11, m_ry * std::sin(r));
        file.WriteFloat(21, -m_ry * std::cos(r));
    }
    file.WriteFloat(31, 0.0);
    file.WriteFloat(210, 0.0);
    file.WriteFloat(220, 0.0);
    file.WriteFloat(230, 1.0);
    file.WriteFloat(40, xMajor ? m_ry / m_rx : m_rx / m_ry, 10);
    if (IsClosed()) {
        file.WriteFloat(41, 0.0, 10);
        // A full turn with ten decimals rounds up past 2 pi, which readers
        // that reduce the parameter take for an arc of no length: it is
        // written rounded down.
        file.WriteFloat(42, std::floor(2.0 * kPi * 1e10) / 1e10, 10);
    } else if (xMajor) {
        file.WriteFloat(41, m_start.GetRadian(), 10);
        file.WriteFloat(42, m_end.GetRadian(), 10);
    } else {
        file.WriteFloat(41, (m_start + 90.0).GetRadian(), 10);
        file.WriteFloat(42, (m_end + 90.0).GetRadian(), 10);
    }
}

void SDxfArc::WritePolyline(SDxfFile& file) {
    const double r = m_rotation.GetRadian();
    const GPoint2d centre(m_center.x, m_center.y);
    GCircle2d arc(centre, centre, m_rx, m_ry / m_rx, GVector2d(std::sin(r), -std::cos(r)), true);
    auto at = [&](const SRadian& t) {
        const double a = r + t.GetRadian();
        const GPoint2d v = arc.ToRatio(GPoint2d(m_rx * std::cos(a), m_rx * std::sin(a)));
        return GPoint2d(centre.x + v.x, centre.y + v.y);
    };
    const GPoint2d s = at(m_start), e = at(m_end);
    GPoints2d inner;
    arc.Transform(s, e, inner);
    SArray<GPoint2d> points;
    if (IsClosed()) {
        if (inner.GetSize() == 0) return;
        for (INT_PTR i = 0; i < inner.GetSize(); ++i) points.Add(inner[i]);
        points.Add(inner[0]);
    } else {
        points.Add(s);
        for (INT_PTR i = 0; i < inner.GetSize(); ++i) points.Add(inner[i]);
        points.Add(e);
    }
    file.WriteString(0, u"POLYLINE");
    if (!m_layer.IsEmpty()) file.WriteString(8, m_layer);
    if (!m_lineType.IsEmpty()) file.WriteString(6, m_lineType);
    file << m_color;
    file.WriteInt(67, m_nPaperSpace);
    file.WriteInt(66, 1);
    file.WriteFloat(10, 0.0);
    file.WriteFloat(20, 0.0);
    file.WriteFloat(30, m_center.z);
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        file.WriteString(0, u"VERTEX");
        file.WriteString(8, m_layer);
        file.WriteFloat(10, points[i].x);
        file.WriteFloat(20, points[i].y);
        file.WriteFloat(30, 0.0);
    }
    file.WriteString(0, u"SEQEND");
}
