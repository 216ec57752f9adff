#include "drawkit/dxf/dxfhatch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfpolyline.h"
#include "drawkit/dxf/dxfspline.h"
#include "object/lines.h"
#include "object/rect.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfHatching, SDxfObject, VERSIONABLE_SCHEMA | 10)

namespace {

CString Text(const char16_t* s) { return CString(s ? s : u""); }

bool Same(const GPoint2d& a, const GPoint2d& b) {
    return std::fabs(a.x - b.x) <= 0.0001 && std::fabs(a.y - b.y) <= 0.0001;
}

// A pattern that would draw more lines than this across its boundary, or
// more dashes along one piece, is taken as damaged and left out.
constexpr double kMaxLines = 100000.0;
constexpr double kMaxDashes = 1000000.0;

// A boundary path: its vertices, each with the bulge of the edge that leaves
// it, or the pass point of that edge when it is an arc read from an edge
// path (then `arcs` is true for it).
struct Path {
    std::vector<GPoint2d> points;
    std::vector<double> bulges;
    std::vector<GPoint2d> passes;
    std::vector<bool> arcs;

    void Add(const GPoint2d& p, double bulge = 0.0) {
        points.push_back(p);
        bulges.push_back(bulge);
        passes.emplace_back();
        arcs.push_back(false);
    }
    // The edges of `run` (an open outline from its start to its end)
    // joined to the path: a run whose end meets the path's last vertex is
    // taken backwards, one that meets it neither way is joined straight.
    void Join(const GFrame2d& run) {
        const int n = run.GetSize();
        if (n == 0) return;
        const bool backwards = !points.empty() && !Same(points.back(), run.GetPoint(0)) &&
                               Same(points.back(), run.GetPoint(n - 1));
        for (int k = 0; k < n; ++k) {
            const int i = backwards ? n - 1 - k : k;
            const GPoint2d& p = run.GetPoint(i);
            if (k > 0 || points.empty() || !Same(points.back(), p)) Add(p);
            if (k == n - 1) break;
            // The edge from this vertex to the next one along the run.
            const int edge = backwards ? i - 1 : i;
            if (run.IsCircle(edge)) {
                passes.back() = run.GetPassPoint(edge);
                arcs.back() = true;
            }
        }
    }
    // A path that came back to its start closes without its last vertex.
    void Close() {
        if (points.size() > 1 && Same(points.back(), points.front())) {
            points.pop_back();
            bulges.pop_back();
            passes.pop_back();
            arcs.pop_back();
        }
    }
};

// Group codes read with one code of look-ahead.
class Codes {
public:
    explicit Codes(SDxfFile& file) : m_file(file) {}
    unsigned Next() {
        if (!m_back) return m_file.ReadCode();
        m_back = false;
        return m_code;
    }
    // The code read last is read again by the next Next (its value is still unread).
    void Back(unsigned code) {
        m_code = code;
        m_back = true;
    }
    // Past the rest of the record, up to the next group 0.
    void Skip() {
        for (unsigned code = Next(); code != 0; code = Next()) m_file.ReadString();
    }

private:
    SDxfFile& m_file;
    unsigned m_code = 0;
    bool m_back = false;
};

// The values of the groups in `wanted` that come next, up to the first
// other code (left to be read again).
std::map<unsigned, double> ReadGroups(Codes& codes, SDxfFile& file, std::initializer_list<unsigned> wanted) {
    std::map<unsigned, double> values;
    for (;;) {
        const unsigned code = codes.Next();
        if (std::find(wanted.begin(), wanted.end(), code) == wanted.end()) {
            codes.Back(code);
            return values;
        }
        values[code] = file.ReadFloat();
    }
}

double Value(const std::map<unsigned, double>& values, unsigned code, double fallback = 0.0) {
    const auto found = values.find(code);
    return found != values.end() ? found->second : fallback;
}

bool Finite(const GPoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The sweep from angle a to angle b (radians) counter-clockwise, in (0, 2π];
// the same angles give a full turn.
double Sweep(double a, double b) {
    double d = std::fmod(b - a, 2.0 * kGeomPi);
    if (d <= 1e-12) d += 2.0 * kGeomPi;
    return d;
}

// An arc or elliptic arc edge: centre c, major axis a (the radius along x
// for an arc), minor to major ratio k, start and end angles in degrees
// (counter-clockwise angles; a clockwise edge gives those of the mirrored
// curve). The ellipse's angles are those from its centre, turned into its
// parameters.
bool CurveEdge(const GPoint2d& c, const GPoint2d& a, double k, double start, double end, bool ccw, GFrame2d& run) {
    const double length = std::hypot(a.x, a.y);
    if (!Finite(c) || !(length > 1e-12) || !std::isfinite(length) || !(k > 1e-12) || !std::isfinite(k) ||
        !std::isfinite(start) || !std::isfinite(end))
        return false;
    const GPoint2d b(-a.y * k, a.x * k);
    auto parameter = [k](double degrees) {
        const double r = degrees * kGeomPi / 180.0;
        return std::atan2(std::sin(r) / k, std::cos(r));
    };
    const double t0 = parameter(start), sweep = Sweep(t0, parameter(end));
    const double from = ccw ? t0 : -t0, turn = ccw ? 1.0 : -1.0;
    auto at = [&](double u) {
        const double t = from + turn * u;
        return GPoint2d(c.x + a.x * std::cos(t) + b.x * std::sin(t), c.y + a.y * std::cos(t) + b.y * std::sin(t));
    };
    // A circular arc as itself (in two halves beyond a half turn), an
    // elliptic one from quarter turns at most.
    const bool circle = std::fabs(k - 1.0) <= 1e-12;
    const double most = circle ? kGeomPi : kGeomPi / 2.0;
    const int spans = std::max(1, static_cast<int>(std::ceil(sweep / most - 1e-9)));
    std::vector<double> breaks;
    for (int i = 0; i <= spans; ++i) breaks.push_back(sweep * i / spans);
    if (circle) {
        run.RemoveAll();
        for (int i = 0; i <= spans; ++i) run.Add(at(breaks[i]));
        for (int i = 0; i < spans; ++i) run.InsertCircle(i, at((breaks[i] + breaks[i + 1]) / 2.0), 1.0);
        return true;
    }
    const double ex = std::hypot(a.x, b.x), ey = std::hypot(a.y, b.y);
    return DxfApproximateCurve(at, breaks, DxfCurveTolerance(SRect2d(c.x - ex, c.y - ey, c.x + ex, c.y + ey)),
                               false, run);
}

// A spline edge after its type: the groups up to the knots and control
// points they count, the optional fit points and end tangents. The count of
// fit points and the count of source objects that ends the path share a
// code: when the edge is the path's last and a source reference follows,
// the count is taken as the path's (`sources`).
bool SplineEdge(Codes& codes, SDxfFile& file, bool last, int& sources, GFrame2d& run) {
    const std::map<unsigned, double> head = ReadGroups(codes, file, {94, 73, 74, 95, 96});
    const double knotCount = Value(head, 95), controlCount = Value(head, 96);
    const bool rational = Value(head, 73) != 0.0;
    std::vector<double> knots, weights;
    GPoints3d control, fit;
    for (double i = 0; i < knotCount; ++i) {
        if (codes.Next() != 40) file.ThrowError(u"境界情報が不正です");
        knots.push_back(file.ReadFloat());
    }
    for (double i = 0; i < controlCount; ++i) {
        GPoint3d p;
        if (codes.Next() != 10) file.ThrowError(u"境界情報が不正です");
        p.x = file.ReadFloat();
        if (codes.Next() != 20) file.ThrowError(u"境界情報が不正です");
        p.y = file.ReadFloat();
        control.Add(p);
        if (const unsigned code = codes.Next(); code == 42)
            weights.push_back(file.ReadFloat());
        else
            codes.Back(code);
    }
    GVector3d tangents[2];
    bool hasTangent[2] = {false, false};
    for (unsigned code = codes.Next();; code = codes.Next()) {
        if (code == 97) {
            const int count = file.ReadInt();
            const unsigned after = codes.Next();
            codes.Back(after);
            if (last && after == 330) {
                sources = count;
                break;
            }
        } else if (code == 11) {
            GPoint3d p;
            p.x = file.ReadFloat();
            if (codes.Next() != 21) file.ThrowError(u"境界情報が不正です");
            p.y = file.ReadFloat();
            fit.Add(p);
        } else if (code == 12 || code == 13) {
            const double x = file.ReadFloat();
            if (codes.Next() != code + 10) file.ThrowError(u"境界情報が不正です");
            const double y = file.ReadFloat();
            tangents[code - 12] = GVector3d(x, y, 0.0);
            hasTangent[code - 12] = std::hypot(x, y) > 1e-12;
        } else {
            codes.Back(code);
            break;
        }
    }
    SDxfSpline spline;
    if (!rational || weights.size() != static_cast<size_t>(control.GetSize())) weights.clear();
    const double degree = Value(head, 94, 3.0);
    const bool usable = degree >= 1.0 && degree <= 25.0;
    if (!usable || !spline.SetControlCurve(control, static_cast<int>(degree), knots, weights)) {
        if (fit.GetSize() < 2) return false;
        spline = SDxfSpline(fit, false, u"", u"", SDxfColor(256));
        if (hasTangent[0]) spline.SetStart(tangents[0]);
        if (hasTangent[1]) spline.SetEnd(tangents[1]);
    }
    return spline.Approximate(run);
}

// An edge path after its flags: the edges, each the outline it describes
// (lines, arcs, and elliptic arcs and splines within the tolerance of
// curve outlines), joined into one path, and the source references.
void ReadEdgePath(Codes& codes, SDxfFile& file, Path& path) {
    if (codes.Next() != 93) file.ThrowError(u"境界情報が不正です");
    const int edges = file.ReadInt();
    int sources = -1;
    for (int e = 0; e < edges; ++e) {
        if (codes.Next() != 72) file.ThrowError(u"境界情報が不正です");
        const int type = file.ReadInt();
        GFrame2d run;
        bool made = false;
        if (type == 1) {
            const auto v = ReadGroups(codes, file, {10, 20, 11, 21});
            const GPoint2d from(Value(v, 10), Value(v, 20)), to(Value(v, 11), Value(v, 21));
            run.Add(from);
            if (!Same(from, to)) run.Add(to);
            made = true;
        } else if (type == 2 || type == 3) {
            const auto v = ReadGroups(codes, file, {10, 20, 11, 21, 40, 50, 51, 73});
            const GPoint2d c(Value(v, 10), Value(v, 20));
            const bool circle = type == 2;
            const GPoint2d a = circle ? GPoint2d(Value(v, 40), 0.0) : GPoint2d(Value(v, 11), Value(v, 21));
            made = CurveEdge(c, a, circle ? 1.0 : Value(v, 40), Value(v, 50), Value(v, 51, 360.0),
                             Value(v, 73, 1.0) != 0.0, run);
        } else if (type == 4) {
            made = SplineEdge(codes, file, e == edges - 1, sources, run);
        } else {
            file.ThrowError(u"境界情報が不正です");
        }
        if (made) path.Join(run);
    }
    path.Close();
    if (sources < 0) {
        const unsigned code = codes.Next();
        if (code != 97) {
            codes.Back(code);
            return;
        }
        sources = file.ReadInt();
    }
    for (int s = 0; s < sources; ++s) {
        if (codes.Next() != 330) file.ThrowError(u"境界情報が不正です");
        file.ReadString();
    }
}

}  // namespace

double kivDxfHatching::GetLength() const {
    double sum = 0.0;
    for (INT_PTR i = 0; i < m_dashes.GetSize(); ++i) sum += std::fabs(m_dashes[i]);
    return sum;
}

void DxfHatchDashes(const kivDxfHatching& line, double a, double b, SArray<GPoint2d>& out) {
    const INT_PTR count = line.m_dashes.GetSize();
    const double T = line.GetLength();
    if (count == 0 || T <= 1e-9 || (b - a) / T * static_cast<double>(count) > kMaxDashes) {
        // Continuous (a pattern of dots only has no length to step by).
        if (count == 0 || T <= 1e-9) out.Add(GPoint2d(a, b));
        return;
    }
    double p = std::floor(a / T) * T;
    while (p > a) p -= T;
    INT_PTR k = 0;
    while (p < b) {
        const double dash = line.m_dashes[k];
        const double e = p + dash;
        if (e > a) {
            if (dash > 0.0001)
                out.Add(GPoint2d(std::max(p, a), std::min(e, b)));
            else if (std::fabs(dash) <= 0.0001)
                out.Add(GPoint2d(p, p + 0.01));
        }
        p += std::fabs(dash);
        k = (k + 1) % count;
    }
}

SDxfHatching::SDxfHatching() { m_frame.SetLoop(true); }

SDxfHatching::SDxfHatching(const char16_t* name, const GFrame2d& boundary, const char16_t* layer,
                           const char16_t* lineType, SDxfColor color)
    : m_frame(boundary), m_name(Text(name)), m_layer(Text(layer)), m_lineType(Text(lineType)), m_color(color) {}

SDxfHatching::SDxfHatching(const SDxfHatching& o) : SDxfObject(o) { *this = o; }

SDxfHatching& SDxfHatching::operator=(const SDxfHatching& o) {
    if (this == &o) return *this;
    SDxfObject::operator=(o);
    m_frame = o.m_frame;
    m_hatchings.Copy(o.m_hatchings);
    m_name = o.m_name;
    m_scale = o.m_scale;
    m_flags = o.m_flags;
    m_layer = o.m_layer;
    m_lineType = o.m_lineType;
    m_color = o.m_color;
    return *this;
}

SDxfObject& SDxfHatching::operator=(const SDxfObject& o) {
    if (const auto* hatch = dynamic_cast<const SDxfHatching*>(&o)) return *this = *hatch;
    return SDxfObject::operator=(o);
}

SRect2d SDxfHatching::GetRect() const {
    SRect2d r;
    m_frame.GetRect(r);
    return r;
}

bool SDxfHatching::SetLayer(const char16_t* layer) {
    m_layer = Text(layer);
    return true;
}
bool SDxfHatching::SetLineType(const char16_t* lineType) {
    m_lineType = Text(lineType);
    return true;
}
bool SDxfHatching::SetColor(SDxfColor color) {
    m_color = color;
    return true;
}
bool SDxfHatching::SetName(const char16_t* name) {
    m_name = Text(name);
    return true;
}
bool SDxfHatching::SetScale(double scale) {
    if (scale < 0.0001) return false;
    m_scale = scale;
    return true;
}

// ---- reading -------------------------------------------------------------------------------

bool SDxfHatching::ReadDxf(SDxfFile& file) {
    // 1. Up to the number of paths.
    for (unsigned code; (code = file.ReadCode()) != 91;) {
        switch (code) {
        case 0: file.ThrowError(u"境界の情報がありません");
        case 2: m_name = file.ReadString(); break;
        case 5: SetHandle(file.ReadHex()); break;
        case 6: m_lineType = file.ReadString(); break;
        case 8: m_layer = file.ReadString(); break;
        case 62: m_color = file.ReadInt() & 0x1FF; break;
        case 67: m_nPaperSpace = file.ReadInt(); break;
        case 70: SetSolid(file.ReadInt() == 1); break;
        case 71: SetAutoAdjustment(file.ReadInt() == 1); break;
        default: file.ReadString(); break;
        }
    }
    // 2. The paths, each a polyline or a chain of edges.
    Codes codes(file);
    std::vector<Path> paths;
    for (int p = 0, count = file.ReadInt(); p < count; ++p) {
        if (codes.Next() != 92) file.ThrowError(u"境界情報がありません");
        Path path;
        if ((file.ReadInt() & 2) == 0) {
            ReadEdgePath(codes, file, path);
            paths.push_back(std::move(path));
            continue;
        }
        bool bulged = false;
        for (unsigned code; (code = codes.Next()) != 93;) {
            if (code == 72)
                bulged = file.ReadInt() != 0;
            else if (code == 73)
                file.ReadInt();
            else
                file.ThrowError(u"境界情報が不正です");
        }
        const int vertices = file.ReadInt();
        for (int v = 0; v < vertices; ++v) {
            GPoint2d point;
            double bulge = 0.0;
            for (int g = 0; g < (bulged ? 3 : 2); ++g) {
                switch (codes.Next()) {
                case 10: point.x = file.ReadFloat(); break;
                case 20: point.y = file.ReadFloat(); break;
                case 42: bulge = file.ReadFloat(); break;
                default: file.ThrowError(u"境界情報が不正です");
                }
            }
            path.Add(point, bulge);
        }
        // A path written with its first vertex again at the end is closed
        // by that vertex, as every path is.
        path.Close();
        if (codes.Next() != 97) file.ThrowError(u"境界情報が不正です");
        for (int s = 0, sources = file.ReadInt(); s < sources; ++s) {
            if (codes.Next() != 330) file.ThrowError(u"境界情報が不正です");
            file.ReadString();
        }
        paths.push_back(std::move(path));
    }
    // 3. The pattern.
    if (!IsSolid()) {
        for (unsigned code; (code = codes.Next()) != 78;) {
            switch (code) {
            case 41:
                // A pattern scale of 0 or less cannot be inverted: the density stays.
                if (const double k = file.ReadFloat(); k > 0.0) SetScale(1.0 / k);
                break;
            case 52: m_frame.SetAngle(SRadian(file.ReadFloat()), GPoint2d(0.0, 0.0)); break;
            case 75:
            case 76: file.ReadString(); break;
            case 77: file.ReadInt(); break;
            default: file.ThrowError(u"パターン情報がありません");
            }
        }
        for (int l = 0, count = file.ReadInt(); l < count; ++l) {
            kivDxfHatching line;
            for (unsigned code; (code = codes.Next()) != 79;) {
                switch (code) {
                case 43: line.m_base.x = file.ReadFloat(); break;
                case 44: line.m_base.y = file.ReadFloat(); break;
                case 45: line.m_offset.x = file.ReadFloat(); break;
                case 46: line.m_offset.y = file.ReadFloat(); break;
                case 49:
                case 53: line.m_angle = SRadian(file.ReadFloat()); break;
                default: file.ThrowError(u"ダッシュ(線種)の情報がありません");
                }
            }
            for (int d = 0, dashes = file.ReadInt(); d < dashes; ++d) {
                if (codes.Next() != 49) file.ThrowError(u"ダッシュ(線種)の情報にエラー");
                line.m_dashes.Add(file.ReadFloat());
            }
            m_hatchings.Add(line);
        }
    }
    // 4. The outline: the first path, then every other one bridged to its start.
    m_frame.RemoveAll();
    m_frame.SetLoop(true);
    std::vector<int> bases;
    for (size_t p = 0; p < paths.size(); ++p) {
        const std::vector<GPoint2d>& points = paths[p].points;
        if (p >= 2 && !paths[0].points.empty()) m_frame.Add(paths[0].points[0]);
        bases.push_back(m_frame.GetSize());
        for (const GPoint2d& point : points) m_frame.Add(point);
        if (paths.size() > 1 && !points.empty()) m_frame.Add(points[0]);
    }
    // 5. Bulged edges become arcs.
    for (size_t p = 0; p < paths.size(); ++p) {
        const Path& path = paths[p];
        const size_t n = path.points.size();
        for (size_t i = 0; i < n; ++i) {
            const double b = path.bulges[i];
            const GPoint2d& from = path.points[i];
            const GPoint2d& to = path.points[(i + 1) % n];
            if (Same(from, to)) continue;
            if (path.arcs[i])
                m_frame.InsertCircle(bases[p] + static_cast<int>(i), path.passes[i], 1.0);
            else if (std::fabs(b) > 0.0001)
                m_frame.InsertCircle(bases[p] + static_cast<int>(i), DxfBulgePass(from, to, b), 1.0);
        }
    }
    // 6. Seed points and the rest.
    codes.Skip();
    CheckDxfEntityLayer(file, m_layer);
    return true;
}

// ---- writing -------------------------------------------------------------------------------

bool SDxfHatching::WriteDxf(SDxfFile& file) {
    if (IsSolid() && m_color == SDxfColor(255) && !file.IsWriteWhiteHatching()) return true;
    const int version = file.GetVersion();
    if (version < DXF_VERSION_R14) {
        const int n = m_frame.GetSize();
        if (m_nPaperSpace != 0 || !IsSolid()) return true;
        // The corners: a vertex at the place of the next one (the first
        // vertex repeated at the end, among others) adds none.
        std::vector<GPoint3d> corners;
        for (int i = 0; i < n; ++i) {
            if (m_frame.IsCircle(i)) return true;
            const GPoint2d& p = m_frame.GetPoint(i);
            if (Same(p, m_frame.GetPoint((i + 1) % n))) continue;
            if (corners.size() == 4) return true;
            corners.emplace_back(p.x, p.y, 0.0);
        }
        if (corners.size() < 3) return true;
        SDxfSolid* solid = corners.size() == 4 ? new SDxfSolid(corners[0], corners[1], corners[2], corners[3],
                                                               m_layer.GetString(), m_color)
                                               : new SDxfSolid(corners[0], corners[1], corners[2], m_layer.GetString(),
                                                               m_color);
        return WriteDxfTemporary(file, GetParent(), solid);
    }
    file.WriteString(0, u"HATCH");
    file.WriteHandle(this, 0);
    file.WriteString(100, u"AcDbEntity");
    file.WriteString(100, u"AcDbHatch");
    if (!m_layer.IsEmpty()) file.WriteString(8, m_layer);
    if (!m_lineType.IsEmpty()) file.WriteString(6, m_lineType);
    file << m_color;
    file.WriteFloat(10, 0.0);
    file.WriteFloat(20, 0.0);
    file.WriteFloat(30, 0.0);
    file.WriteFloat(210, 0.0);
    file.WriteFloat(220, 0.0);
    file.WriteFloat(230, 1.0);
    file.WriteString(2, m_name);
    file.WriteInt(67, m_nPaperSpace);
    file.WriteInt(70, IsSolid() ? 1 : 0);
    file.WriteInt(71, 0);
    file.WriteInt(91, 1);
    WritePath(file);
    file.WriteInt(97, 0);
    file.WriteInt(75, 0);
    file.WriteInt(76, 0);
    if (!IsSolid()) WritePattern(file);
    file.WriteInt(98, 1);
    file.WriteFloat(10, 0.0);
    file.WriteFloat(20, 0.0);
    return true;
}

void SDxfHatching::WritePath(SDxfFile& file) const {
    const int n = m_frame.GetSize();
    if (n == 1 && m_frame.IsCircle(0)) {
        const GCircle2d& arc = m_frame.Circle(0);
        file.WriteInt(92, 0);
        file.WriteInt(93, 1);
        const bool circular = std::fabs(arc.ratio - 1.0) <= 0.0001;
        file.WriteInt(72, circular ? 2 : 3);
        file.WriteFloat(10, arc.center.x);
        file.WriteFloat(20, arc.center.y);
        if (circular) {
            file.WriteFloat(40, arc.radius);
        } else {
            file.WriteFloat(11, arc.axis.x * arc.radius);
            file.WriteFloat(21, arc.axis.y * arc.radius);
            file.WriteFloat(40, arc.ratio);
        }
        file.WriteFloat(50, 0.0);
        file.WriteFloat(51, 360.0);
        file.WriteInt(73, 1);
        return;
    }
    struct Vertex {
        GPoint2d point;
        double bulge;
    };
    std::vector<Vertex> points;
    bool bulged = false;
    for (int i = 0; i < n; ++i) {
        const GPoint2d& p = m_frame.GetPoint(i);
        const GPoint2d& q = m_frame.GetPoint((i + 1) % n);
        if ((i > 0 || m_frame.IsLoop()) && Same(p, q)) continue;
        if (!m_frame.IsCircle(i)) {
            points.push_back({p, 0.0});
        } else if (std::fabs(m_frame.GetRatio(i) - 1.0) <= 0.0001) {
            points.push_back({p, DxfFrameBulge(m_frame, i)});
            bulged = true;
        } else {
            points.push_back({p, 0.0});
            GPoints2d between;
            m_frame.Circle(i).Transform(p, q, between);
            for (INT_PTR k = 0; k < between.GetSize(); ++k)
                if (!Same(between[k], p) && !Same(between[k], q)) points.push_back({between[k], 0.0});
        }
    }
    file.WriteInt(92, 2);
    file.WriteInt(72, bulged ? 1 : 0);
    file.WriteInt(73, 1);
    file.WriteInt(93, static_cast<int>(points.size()));
    for (const Vertex& v : points) {
        file.WriteFloat(10, v.point.x);
        file.WriteFloat(20, v.point.y);
        if (bulged) file.WriteFloat(42, v.bulge, 10);
    }
}

void SDxfHatching::WritePattern(SDxfFile& file) const {
    file.WriteFloat(52, m_frame.GetAngle().GetAngle());
    file.WriteFloat(41, 1.0 / m_scale);
    file.WriteInt(77, 0);
    file.WriteInt(78, static_cast<int>(m_hatchings.GetSize()));
    for (INT_PTR i = 0; i < m_hatchings.GetSize(); ++i) {
        const kivDxfHatching& line = m_hatchings[i];
        file.WriteFloat(53, line.m_angle.GetAngle());
        file.WriteFloat(43, line.m_base.x);
        file.WriteFloat(44, line.m_base.y);
        file.WriteFloat(45, line.m_offset.x);
        file.WriteFloat(46, line.m_offset.y);
        file.WriteInt(79, static_cast<int>(line.m_dashes.GetSize()));
        for (INT_PTR d = 0; d < line.m_dashes.GetSize(); ++d) file.WriteFloat(49, line.m_dashes[d]);
    }
}

// ---- the pattern as lines --------------------------------------------------------------------

void SDxfHatching::SetupBlock() {
    if (IsSolid() || m_blockMade) return;
    SDxfData* data = GetDxfData();
    auto* owner = dynamic_cast<SDxfObjects*>(GetParent());
    if (!data || !owner) return;
    m_blockMade = true;

    CString name;
    name.Format(u"*H%d", data->GetNewHatchIndex());
    SRectangle rect;
    m_frame.GetRect(rect);
    const GPoint2d C = rect[8];
    auto* block = new SDxfBlock(name.GetString(), GPoint3d(C.x, C.y, 0.0), 2, u"0", u"", SDxfColor(256));
    data->Add(block);
    owner->Add(new SDxfInsert(name.GetString(), GPoint3d(C.x, C.y, 0.0), m_layer.GetString(),
                              m_lineType.GetString(), m_color));

    const SLines2d boundary(m_frame);
    const double theta = m_frame.GetAngle().GetRadian();
    for (INT_PTR h = 0; h < m_hatchings.GetSize(); ++h) {
        const kivDxfHatching& def = m_hatchings[h];
        const double A = def.m_angle.GetRadian() + theta;
        const GPoint2d L(std::cos(A), std::sin(A)), W(std::sin(A), -std::cos(A));
        GPoint2d O(def.m_offset.x * std::cos(theta) - def.m_offset.y * std::sin(theta),
                   def.m_offset.x * std::sin(theta) + def.m_offset.y * std::cos(theta));
        auto dot = [](const GPoint2d& a, const GPoint2d& b) { return a.x * b.x + a.y * b.y; };
        auto diff = [](const GPoint2d& a, const GPoint2d& b) { return GPoint2d(a.x - b.x, a.y - b.y); };
        if (dot(O, W) < 0.0) O = GPoint2d(-O.x, -O.y);
        const double ow = dot(O, W);
        const double Hw = std::max(std::fabs(dot(diff(rect[0], C), W)), std::fabs(dot(diff(rect[1], C), W)));
        const double Hl = std::max(std::fabs(dot(diff(rect[0], C), L)), std::fabs(dot(diff(rect[1], C), L)));
        // Lines that do not step across, or too many of them, draw nothing.
        if (!(ow > 1e-9) || 2.0 * Hw / ow > kMaxLines) continue;

        GPoint2d S = def.m_base;
        auto across = [&] { return dot(diff(S, C), W); };
        auto step = [&](double k) { S = GPoint2d(S.x + O.x * k, S.y + O.y * k); };
        if (across() < -Hw) step(std::ceil((-Hw - across()) / ow));
        while (across() < -Hw) step(1.0);
        if (across() > -Hw) step(-std::ceil((across() + Hw) / ow));
        while (across() > -Hw) step(-1.0);
        for (; across() < Hw; step(1.0)) {
            if (across() <= -Hw) continue;
            const double along = dot(diff(S, C), L);
            const GPoint2d from(S.x + L.x * (-Hl - along), S.y + L.y * (-Hl - along));
            const GPoint2d to(S.x + L.x * (Hl - along), S.y + L.y * (Hl - along));
            SLines2d segment;
            segment.Add(SLine2d(from, to));
            SLines2d edges(boundary);
            SLines2d inside;
            inside.Overlap0(segment, edges, false);
            for (INT_PTR i = 0; i < inside.GetSize(); ++i) {
                double a = dot(diff(inside[i].start, S), L), b = dot(diff(inside[i].end, S), L);
                if (a > b) std::swap(a, b);
                SArray<GPoint2d> spans;
                DxfHatchDashes(def, a, b, spans);
                for (INT_PTR k = 0; k < spans.GetSize(); ++k) {
                    const GPoint2d p(S.x + L.x * spans[k].x, S.y + L.y * spans[k].x);
                    const GPoint2d q(S.x + L.x * spans[k].y, S.y + L.y * spans[k].y);
                    block->Add(new SDxfLine(GPoint3d(p.x, p.y, 0.0), GPoint3d(q.x, q.y, 0.0), u"0", u"CONTINUOUS",
                                            SDxfColor(0)));
                }
            }
        }
    }
}
