#include "drawkit/dxf/dxfpolyline.h"

#include <cmath>
#include <memory>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxfplain.h"
#include "object/circle.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfPolyline, SDxfObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SDxfLWPolyline, SDxfPolyline, VERSIONABLE_SCHEMA | 10)

namespace {

CString Text(const char16_t* s) { return CString(s ? s : u""); }

bool Same(const GPoint2d& a, const GPoint2d& b) { return std::fabs(a.x - b.x) <= 0.0001 && std::fabs(a.y - b.y) <= 0.0001; }

const char16_t kMsgNoVertex[] = u"頂点情報がありません";
const char16_t kMsgVertexCount[] = u"頂点の数が一致しません";

}  // namespace

SDxfPolyline::SDxfPolyline() { m_frame.SetLoop(true); }

SDxfPolyline::SDxfPolyline(const GFrame2d& frame, const char16_t* layer, const char16_t* lineType, SDxfColor color)
    : m_frame(frame), m_color(color), m_lineType(Text(lineType)), m_layer(Text(layer)) {}

SDxfPolyline::SDxfPolyline(const SDxfPolyline& o)
    : SDxfObject(o), m_frame(o.m_frame), m_color(o.m_color), m_lineType(o.m_lineType), m_layer(o.m_layer),
      m_width(o.m_width) {}

SDxfPolyline& SDxfPolyline::operator=(const SDxfPolyline& o) {
    if (this == &o) return *this;
    SDxfObject::operator=(o);
    m_frame = o.m_frame;
    m_color = o.m_color;
    m_lineType = o.m_lineType;
    m_layer = o.m_layer;
    m_width = o.m_width;
    return *this;
}

SDxfPolyline& SDxfPolyline::operator=(const GFrame2d& frame) {
    m_frame = frame;
    return *this;
}

SDxfObject& SDxfPolyline::operator=(const SDxfObject& o) {
    if (const auto* p = dynamic_cast<const SDxfPolyline*>(&o)) return SDxfPolyline::operator=(*p);
    return SDxfObject::operator=(o);
}

SRect2d SDxfPolyline::GetRect() const {
    SRect2d r;
    if (m_frame.GetSize() > 0) m_frame.GetRect(r);
    return r;
}

bool SDxfPolyline::SetLayer(const char16_t* layer) {
    m_layer = Text(layer);
    return true;
}
bool SDxfPolyline::SetLineType(const char16_t* lineType) {
    m_lineType = Text(lineType);
    return true;
}
bool SDxfPolyline::SetColor(SDxfColor color) {
    m_color = color;
    return true;
}

bool SDxfPolyline::HasEllipticEdge() const {
    for (int i = 0; i < m_frame.GetSize(); ++i)
        if (m_frame.IsCircle(i) && std::fabs(m_frame.GetRatio(i) - 1.0) > 0.0001) return true;
    return false;
}

void SDxfPolyline::ApplyBulges(const std::vector<double>& bulges) {
    const int n = m_frame.GetSize();
    for (int i = 0; i < n && i < static_cast<int>(bulges.size()); ++i) {
        const double b = bulges[static_cast<size_t>(i)];
        if (std::fabs(b) <= 0.0001) continue;
        const GPoint2d p = m_frame.GetPoint(i), q = m_frame.GetPoint((i + 1) % n);
        if (Same(p, q)) continue;
        m_frame.InsertCircle(i, DxfBulgePass(p, q, b), 1.0);
    }
}

double SDxfPolyline::GetBulge(int i) const { return DxfFrameBulge(m_frame, i); }

GPoint2d DxfBulgePass(const GPoint2d& p, const GPoint2d& q, double bulge) {
    const double c = std::hypot(q.x - p.x, q.y - p.y);
    const double dx = (q.x - p.x) / c, dy = (q.y - p.y) / c;
    const double mx = dy, my = -dx;
    return GPoint2d((p.x + q.x) / 2.0 + mx * (bulge * c / 2.0), (p.y + q.y) / 2.0 + my * (bulge * c / 2.0));
}

double DxfFrameBulge(const GFrame2d& frame, int i) {
    const int n = frame.GetSize();
    const GPoint2d p = frame.GetPoint(i), q = frame.GetPoint((i + 1) % n);
    const double c = std::hypot(q.x - p.x, q.y - p.y);
    if (c <= 0.0) return 0.0;
    const double mx = (q.y - p.y) / c, my = -(q.x - p.x) / c;
    const GCircle2d& arc = frame.Circle(i);
    const double s = arc.ccw ? 1.0 : -1.0;
    return 2.0 * ((arc.center.x - p.x) * mx + (arc.center.y - p.y) * my + s * arc.radius) / c;
}

bool SDxfPolyline::ReadDxf(SDxfFile& file) {
    m_frame.SetLoop(false);
    bool closed = false;
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 5: SetHandle(file.ReadHex()); break;
        case 6: m_lineType = file.ReadString(); break;
        case 8: m_layer = file.ReadString(); break;
        case 40: m_width = file.ReadFloat(); break;
        case 62: m_color = file.ReadInt() & 0x1FF; break;
        case 67: m_nPaperSpace = file.ReadInt(); break;
        // Bit 1 is the closed flag; the other bits (linetype generation among
        // them) do not open a closed polyline.
        case 70: closed = (file.ReadInt() & 1) != 0; break;
        default: file.ReadString(); break;
        }
    }
    std::vector<double> bulges;
    CString name = file.ReadString();
    while (name == u"VERTEX") {
        GPoint2d p;
        double bulge = 0.0;
        for (unsigned code; (code = file.ReadCode()) != 0;) {
            switch (code) {
            case 10: p.x = file.ReadFloat(); break;
            case 20: p.y = file.ReadFloat(); break;
            case 42: bulge = file.ReadFloat(); break;
            default: file.ReadString(); break;
            }
        }
        if (m_frame.GetSize() == 0 || !Same(m_frame.Last(), p)) {
            m_frame.Add(p);
            bulges.push_back(bulge);
        }
        name = file.ReadString();
    }
    if (name != u"SEQEND") file.ThrowError(kMsgNoVertex);
    ApplyBulges(bulges);
    m_frame.SetLoop(closed);
    SkipToNextObject(file);
    if (m_frame.GetSize() < 2) return false;
    CheckDxfEntityLayer(file, m_layer);
    return true;
}

bool SDxfPolyline::WriteDxf(SDxfFile& file) {
    if (HasEllipticEdge() || !file.IsAutoCad()) return WriteEdges(file);
    return WritePolylineForm(file);
}

bool SDxfPolyline::WritePolylineForm(SDxfFile& file) {
    const bool r13 = file.GetVersion() >= DXF_VERSION_R13;
    const bool wide = std::fabs(m_width) > 0.0001;
    const int n = m_frame.GetSize();
    file.WriteString(0, u"POLYLINE");
    file.WriteHandle(5, GetHandle(0));
    if (r13) file.WriteString(100, u"AcDbEntity");
    if (!m_layer.IsEmpty()) file.WriteString(8, m_layer);
    file << m_color;
    if (!m_lineType.IsEmpty()) file.WriteString(6, m_lineType);
    if (r13) file.WriteString(100, u"AcDbPolyline");
    file.WriteInt(66, 1);
    file.WriteInt(67, m_nPaperSpace);
    file.WriteFloat(10, 0.0);
    file.WriteFloat(20, 0.0);
    file.WriteFloat(30, 0.0);
    if (wide) {
        file.WriteFloat(40, m_width);
        file.WriteFloat(41, m_width);
    }
    if (m_frame.IsLoop()) file.WriteInt(70, 1);
    for (int k = 0; k < n; ++k) {
        file.WriteString(0, u"VERTEX");
        file.WriteHandle(5, GetHandle(k + 1));
        if (r13) file.WriteString(100, u"AcDbEntity");
        if (!m_layer.IsEmpty()) file.WriteString(8, m_layer);
        if (r13) {
            file.WriteString(100, u"AcDbVertex");
            file.WriteString(100, u"AcDb2Vertex");
        }
        file.WriteFloat(10, m_frame.GetPoint(k).x);
        file.WriteFloat(20, m_frame.GetPoint(k).y);
        file.WriteFloat(30, 0.0);
        if (wide) {
            file.WriteFloat(40, m_width);
            file.WriteFloat(41, m_width);
        }
        if (m_frame.IsCircle(k)) file.WriteFloat(42, GetBulge(k), 10);
    }
    file.WriteString(0, u"SEQEND");
    file.WriteHandle(5, GetHandle(n + 1));
    if (r13) file.WriteString(100, u"AcDbEntity");
    if (!m_layer.IsEmpty()) file.WriteString(8, m_layer);
    return true;
}

bool SDxfPolyline::WriteEdges(SDxfFile& file) {
    if (m_nPaperSpace != 0) return true;
    auto* owner = dynamic_cast<SDxfObjects*>(GetParent());
    const int n = m_frame.GetSize();
    for (int i = 0; i < m_frame.GetLineSize(); ++i) {
        std::unique_ptr<SDxfObject> edge;
        if (!m_frame.IsCircle(i)) {
            edge = std::make_unique<SDxfLine>(m_frame.GetPoint(i), m_frame.GetPoint((i + 1) % n), m_layer, m_lineType,
                                              m_color);
        } else {
            const GCircle2d& arc = m_frame.Circle(i);
            SRadian a1 = m_frame.GetStartAngle(i), a2 = m_frame.GetEndAngle(i);
            if (!arc.ccw) std::swap(a1, a2);
            const GPoint3d centre(arc.center.x, arc.center.y, 0.0);
            if (std::fabs(arc.ratio - 1.0) <= 0.0001)
                edge = std::make_unique<SDxfArc>(centre, arc.radius, a1 - 90.0, a2 - 90.0, m_layer, m_lineType, m_color);
            else
                edge = std::make_unique<SDxfArc>(centre, arc.radius * arc.ratio, arc.radius, m_frame.GetAngle(),
                                                 a1 - 90.0, a2 - 90.0, m_layer, m_lineType, m_color);
        }
        const DWORD handle = GetHandle(i);
        const bool ok = owner ? WriteDxfTemporary(file, owner, edge.release(), &handle) : edge->WriteDxf(file);
        if (!ok) return false;
    }
    return true;
}

// ---- SDxfLWPolyline -----------------------------------------------------------------

SDxfLWPolyline::SDxfLWPolyline(const GFrame2d& frame, const char16_t* layer, const char16_t* lineType,
                               SDxfColor color)
    : SDxfPolyline(frame, layer, lineType, color) {}

bool SDxfLWPolyline::ReadDxf(SDxfFile& file) {
    m_frame.SetLoop(false);
    bool closed = false;
    int k = -1, declared = -1;
    std::vector<GPoint2d> points;
    std::vector<double> bulges;
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 5: SetHandle(file.ReadHex()); break;
        case 6: m_lineType = file.ReadString(); break;
        case 8: m_layer = file.ReadString(); break;
        case 10: {
            ++k;
            if (k >= declared) file.ThrowError(kMsgVertexCount);
            // The lists grow with the vertices met, not with the count
            // declared, so a huge group 90 allocates nothing.
            points.resize(static_cast<size_t>(k) + 1);
            bulges.resize(static_cast<size_t>(k) + 1, 0.0);
            points.back().x = file.ReadFloat();
            break;
        }
        case 20: {
            const double y = file.ReadFloat();
            if (k >= 0) points[static_cast<size_t>(k)].y = y;  // a value before the first vertex has no place
            break;
        }
        case 42: {
            const double b = file.ReadFloat();
            if (k >= 0) bulges[static_cast<size_t>(k)] = b;
            break;
        }
        case 43: m_width = file.ReadFloat(); break;
        case 62: m_color = file.ReadInt() & 0x1FF; break;
        case 67: m_nPaperSpace = file.ReadInt(); break;
        case 70: closed = (file.ReadInt() & 1) != 0; break;
        case 90: declared = file.ReadInt(); break;
        default: file.ReadString(); break;
        }
    }
    if (k != declared - 1) file.ThrowError(kMsgVertexCount);
    for (const GPoint2d& p : points) m_frame.Add(p);
    ApplyBulges(bulges);
    m_frame.SetLoop(closed);
    CheckDxfEntityLayer(file, m_layer);
    return true;
}

bool SDxfLWPolyline::WriteDxf(SDxfFile& file) {
    if (file.GetVersion() != DXF_VERSION_R14 || HasEllipticEdge()) return SDxfPolyline::WriteDxf(file);
    WriteDxfEntityHead(file, *this, u"LWPOLYLINE", m_layer, &m_lineType, m_color, true, u"AcDbPolyline");
    file.WriteInt(90, m_frame.GetSize());
    file.WriteInt(70, m_frame.IsLoop() ? 1 : 0);
    file.WriteFloat(43, m_width);
    file.WriteFloat(38, 0.0);
    for (int k = 0; k < m_frame.GetSize(); ++k) {
        file.WriteFloat(10, m_frame.GetPoint(k).x);
        file.WriteFloat(20, m_frame.GetPoint(k).y);
        if (m_frame.IsCircle(k)) file.WriteFloat(42, GetBulge(k), 10);
    }
    return true;
}
