#include "drawkit/dxf/dxfpolyline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxfocs.h"
#include "drawkit/dxf/dxfplain.h"
#include "object/circle.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfPolyline, SDxfObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SDxfLWPolyline, SDxfPolyline, VERSIONABLE_SCHEMA | 10)

// One face record of a polyface mesh: up to four mesh vertices by number
// from 1 (0 ends the list; a negative number marks the edge that leaves
// that vertex as invisible) and the face's own colour, if it names one.
struct DxfMeshFace {
    int corners[4] = {0, 0, 0, 0};
    int color = -1;
};

namespace {

CString Text(const char16_t* s) { return CString(s ? s : u""); }

bool Same(const GPoint2d& a, const GPoint2d& b) { return std::fabs(a.x - b.x) <= 0.0001 && std::fabs(a.y - b.y) <= 0.0001; }

const char16_t kMsgNoVertex[] = u"頂点情報がありません";
const char16_t kMsgVertexCount[] = u"頂点の数が一致しません";

constexpr double kPi = 3.14159265358979323846;

// Vertices and bulges given in an object coordinate system, in the world.
// Seen from below, x changes sign and every arc turns the other way; in a
// tilted plane the arcs, which become elliptic, are followed by short
// straight edges.
void VerticesToWorld(const DxfOcs& ocs, double elevation, bool closed, std::vector<GPoint2d>& points,
                     std::vector<double>& bulges) {
    if (ocs.IsWorld()) return;
    if (ocs.IsMirror()) {
        for (GPoint2d& p : points) p.x = -p.x;
        for (double& b : bulges) b = -b;
        return;
    }
    std::vector<GPoint2d> out;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const GPoint2d p = points[i];
        out.push_back(ocs.ToWorld(p.x, p.y, elevation));
        const double b = i < bulges.size() ? bulges[i] : 0.0;
        if (b == 0.0 || !std::isfinite(b) || (i + 1 == n && !closed)) continue;
        const GPoint2d q = points[(i + 1) % n];
        const double c = std::hypot(q.x - p.x, q.y - p.y);
        if (!(c > 0.0)) continue;
        // The arc about its centre, in steps of at most 5.625 degrees.
        const double sweep = 4.0 * std::atan(b), r = c * (1.0 + b * b) / (4.0 * std::fabs(b));
        const double h = r - std::fabs(b) * c / 2.0;  // centre to chord
        const double mx = (p.x + q.x) / 2.0, my = (p.y + q.y) / 2.0, side = b > 0.0 ? 1.0 : -1.0;
        const double cx = mx - side * h * (q.y - p.y) / c, cy = my + side * h * (q.x - p.x) / c;
        const double a0 = std::atan2(p.y - cy, p.x - cx);
        const int steps = static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 32.0)));
        for (int k = 1; k < steps; ++k) {
            const double a = a0 + sweep * k / steps;
            out.push_back(ocs.ToWorld(cx + r * std::cos(a), cy + r * std::sin(a), elevation));
        }
    }
    points = std::move(out);
    bulges.assign(points.size(), 0.0);
}

// The outlines of a face seen from above: one closed outline when every
// edge is visible, else each run of visible edges as an open one. Numbers
// beyond the mesh are left out, and so is a corner at the place of the
// next one.
void FaceOutlines(const std::vector<GPoint2d>& vertices, const DxfMeshFace& face, std::vector<GFrame2d>& out) {
    struct Corner {
        GPoint2d point;
        bool visible;  // the edge to the next corner
    };
    std::vector<Corner> ring;
    for (int k : face.corners) {
        if (k == 0) break;
        const long long index = std::llabs(static_cast<long long>(k)) - 1;
        if (index < static_cast<long long>(vertices.size())) ring.push_back({vertices[static_cast<size_t>(index)], k > 0});
    }
    std::vector<Corner> corners;
    for (size_t i = 0; i < ring.size(); ++i)
        if (!Same(ring[i].point, ring[(i + 1) % ring.size()].point)) corners.push_back(ring[i]);
    const size_t m = corners.size();
    if (m < 2) return;
    auto frame = [](bool loop) {
        GFrame2d f;
        f.SetLoop(loop);
        return f;
    };
    size_t hidden = m;
    for (size_t i = 0; i < m && hidden == m; ++i)
        if (!corners[i].visible) hidden = i;
    if (m == 2) {
        // Both edges are the one segment.
        if (!corners[0].visible && !corners[1].visible) return;
        out.push_back(frame(false));
        out.back().Add(corners[0].point);
        out.back().Add(corners[1].point);
    } else if (hidden == m) {
        out.push_back(frame(true));
        for (const Corner& c : corners) out.back().Add(c.point);
    } else {
        // Runs of visible edges, from the first edge after a hidden one.
        GFrame2d run = frame(false);
        for (size_t e = 1; e <= m; ++e) {
            const size_t i = (hidden + e) % m;
            if (corners[i].visible) {
                if (run.GetSize() == 0) run.Add(corners[i].point);
                run.Add(corners[(i + 1) % m].point);
            } else if (run.GetSize() > 0) {
                out.push_back(run);
                run = frame(false);
            }
        }
        if (run.GetSize() > 0) out.push_back(run);
    }
}


}  // namespace

SDxfPolyline::SDxfPolyline() { m_frame.SetLoop(true); }

SDxfPolyline::SDxfPolyline(const GFrame2d& frame, const char16_t* layer, const char16_t* lineType, SDxfColor color)
    : m_frame(frame), m_color(color), m_lineType(Text(lineType)), m_layer(Text(layer)) {}

SDxfPolyline::SDxfPolyline(const SDxfPolyline& o)
    : SDxfObject(o), m_frame(o.m_frame), m_color(o.m_color), m_lineType(o.m_lineType), m_layer(o.m_layer),
      m_width(o.m_width), m_bulges(o.m_bulges) {}

SDxfPolyline& SDxfPolyline::operator=(const SDxfPolyline& o) {
    if (this == &o) return *this;
    SDxfObject::operator=(o);
    m_frame = o.m_frame;
    m_color = o.m_color;
    m_lineType = o.m_lineType;
    m_layer = o.m_layer;
    m_width = o.m_width;
    m_bulges = o.m_bulges;
    return *this;
}

SDxfPolyline& SDxfPolyline::operator=(const GFrame2d& frame) {
    m_frame = frame;
    m_bulges.clear();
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
    m_bulges.assign(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n && i < static_cast<int>(bulges.size()); ++i) {
        const double b = bulges[static_cast<size_t>(i)];
        if (b == 0.0 || !std::isfinite(b)) continue;
        const GPoint2d p = m_frame.GetPoint(i), q = m_frame.GetPoint((i + 1) % n);
        if (Same(p, q)) continue;
        m_frame.InsertCircle(i, DxfBulgePass(p, q, b), 1.0);
        // A bulge too small to bend the edge measurably leaves it straight.
        if (!(m_frame.Circle(i).radius > 0.0) || !std::isfinite(m_frame.Circle(i).radius)) {
            m_frame.RemoveCircle(i);
            continue;
        }
        m_bulges[static_cast<size_t>(i)] = b;
    }
}

double SDxfPolyline::GetBulge(int i) const {
    const double b = DxfFrameBulge(m_frame, i);
    // The bulge read for this edge, as long as the arc is still the one it
    // made (the value from the centre loses digits on flat arcs).
    if (i >= 0 && static_cast<size_t>(i) < m_bulges.size()) {
        const double read = m_bulges[static_cast<size_t>(i)];
        if (read != 0.0 && std::fabs(b - read) <= 1e-6 * std::max(1.0, std::fabs(read))) return read;
    }
    return b;
}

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
    int flags = 0;
    double elevation = 0.0;
    DxfOcs ocs;
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 30: elevation = file.ReadFloat(); break;
        case 210:
        case 220:
        case 230: ocs.Read(code, file.ReadFloat()); break;
        case 5: SetHandle(file.ReadHex()); break;
        case 6: m_lineType = file.ReadString(); break;
        case 8: m_layer = file.ReadString(); break;
        case 40: m_width = file.ReadFloat(); break;
        case 62: m_color = file.ReadInt() & 0x1FF; break;
        case 67: m_nPaperSpace = file.ReadInt(); break;
        // Bit 1 is the closed flag; the other bits (linetype generation among
        // them) do not open a closed polyline.
        case 70:
            flags = file.ReadInt();
            closed = (flags & 1) != 0;
            break;
        default: file.ReadString(); break;
        }
    }
    // 3-D polylines and meshes (flags 8, 16, 64) hold world vertices.
    if ((flags & (8 | 16 | 64)) != 0) ocs = DxfOcs();
    const bool polyface = (flags & 64) != 0;
    std::vector<GPoint2d> points, meshVertices;
    std::vector<double> bulges;
    std::vector<DxfMeshFace> faces;
    CString name = file.ReadString();
    while (name == u"VERTEX") {
        GPoint2d p;
        double bulge = 0.0;
        int vertexFlags = 0;
        DxfMeshFace face;
        for (unsigned code; (code = file.ReadCode()) != 0;) {
            switch (code) {
            case 10: p.x = file.ReadFloat(); break;
            case 20: p.y = file.ReadFloat(); break;
            case 42: bulge = file.ReadFloat(); break;
            case 70: vertexFlags = file.ReadInt(); break;
            case 71:
            case 72:
            case 73:
            case 74:
                if (polyface)
                    face.corners[code - 71] = file.ReadInt();
                else
                    file.ReadString();
                break;
            case 62:
                if (polyface)
                    face.color = file.ReadInt() & 0x1FF;
                else
                    file.ReadString();
                break;
            default: file.ReadString(); break;
            }
        }
        // A face record of a polyface mesh (128 without 64) names vertices
        // by number and has no place of its own: it is no point of the line.
        const bool faceRecord = (vertexFlags & (128 | 64)) == 128;
        if (polyface) {
            if (faceRecord)
                faces.push_back(face);
            else
                meshVertices.push_back(p);
        } else if (!faceRecord && (points.empty() || !Same(points.back(), p))) {
            points.push_back(p);
            bulges.push_back(bulge);
        } else if (!faceRecord) {
            // The place once: the bulge of a vertex is that of the edge
            // leaving it, which leaves this place from its last vertex (the
            // one on the way here bends no edge).
            bulges.back() = bulge;
        }
        name = file.ReadString();
    }
    if (name != u"SEQEND") file.ThrowError(kMsgNoVertex);
    if (polyface) {
        // A polyface mesh is read as its faces' outlines, beside this record.
        SkipToNextObject(file);
        ReadFaces(file, meshVertices, faces);
        return false;
    }
    VerticesToWorld(ocs, elevation, closed, points, bulges);
    for (const GPoint2d& p : points) m_frame.Add(p);
    ApplyBulges(bulges);
    m_frame.SetLoop(closed);
    SkipToNextObject(file);
    if (m_frame.GetSize() < 2) return false;
    CheckDxfEntityLayer(file, m_layer);
    return true;
}

void SDxfPolyline::ReadFaces(SDxfFile& file, const std::vector<GPoint2d>& vertices,
                             const std::vector<DxfMeshFace>& faces) {
    bool first = true;
    std::vector<GFrame2d> outlines;
    for (const DxfMeshFace& face : faces) {
        outlines.clear();
        FaceOutlines(vertices, face, outlines);
        for (const GFrame2d& outline : outlines) {
            if (first) CheckDxfEntityLayer(file, m_layer);
            auto* piece = new SDxfPolyline(outline, m_layer.GetString(), m_lineType.GetString(),
                                           face.color >= 0 ? SDxfColor(face.color) : m_color);
            piece->m_width = m_width;
            if (!AddBeside(piece)) return;
            if (first) piece->SetHandle(GetHandle());
            first = false;
        }
    }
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
            else  // measured from the ellipse's axis, the outline's angle
                edge = std::make_unique<SDxfArc>(centre, arc.radius * arc.ratio, arc.radius, m_frame.GetAngle(),
                                                 a1 - 90.0 - m_frame.GetAngle(), a2 - 90.0 - m_frame.GetAngle(),
                                                 m_layer, m_lineType, m_color);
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
    double elevation = 0.0;
    DxfOcs ocs;
    std::vector<GPoint2d> points;
    std::vector<double> bulges;
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 38: elevation = file.ReadFloat(); break;
        case 210:
        case 220:
        case 230: ocs.Read(code, file.ReadFloat()); break;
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
    VerticesToWorld(ocs, elevation, closed, points, bulges);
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
