#include "drawkit/dxf/dxfspline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfpolyline.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfSpline, SDxfObject, VERSIONABLE_SCHEMA | 10)

namespace {

CString Text(const char16_t* s) { return CString(s ? s : u""); }

using Vec = std::array<double, 3>;

Vec Of(const GPoint3d& p) { return {p.x, p.y, p.z}; }

// Solves a tridiagonal system in place (sub a, diagonal b, super c); d
// receives the solution.
void SolveTridiagonal(std::vector<double> a, std::vector<double> b, std::vector<double> c, std::vector<double>& d) {
    const size_t m = b.size();
    for (size_t i = 1; i < m; ++i) {
        const double w = a[i] / b[i - 1];
        b[i] -= w * c[i - 1];
        d[i] -= w * d[i - 1];
    }
    d[m - 1] /= b[m - 1];
    for (size_t i = m - 1; i-- > 0;) d[i] = (d[i] - c[i] * d[i + 1]) / b[i];
}

// The same with the corners: alpha at (m-1, 0), beta at (0, m-1); m >= 3.
void SolveCyclic(const std::vector<double>& a, const std::vector<double>& b, const std::vector<double>& c,
                 double alpha, double beta, std::vector<double>& d) {
    const size_t m = b.size();
    const double gamma = -b[0];
    std::vector<double> bb(b);
    bb[0] -= gamma;
    bb[m - 1] -= alpha * beta / gamma;
    std::vector<double> z(m, 0.0);
    z[0] = gamma;
    z[m - 1] = alpha;
    SolveTridiagonal(a, bb, c, d);
    SolveTridiagonal(a, bb, c, z);
    const double factor = (d[0] + beta * d[m - 1] / gamma) / (1.0 + z[0] + beta * z[m - 1] / gamma);
    for (size_t i = 0; i < m; ++i) d[i] -= factor * z[i];
}

// The interpolating cubic through points at parameters t (0 to 1).
class Cubic {
public:
    Cubic(const std::vector<Vec>& p, bool periodic, const Vec* startTangent, const Vec* endTangent) : m_p(p) {
        const size_t n = p.size();
        std::vector<double> L(n, 0.0);
        for (size_t i = 1; i < n; ++i)
            L[i] = L[i - 1] + std::sqrt(Sq(p[i][0] - p[i - 1][0]) + Sq(p[i][1] - p[i - 1][1]) + Sq(p[i][2] - p[i - 1][2]));
        const double total = L[n - 1];
        m_t.resize(n);
        for (size_t i = 0; i < n; ++i) m_t[i] = L[i] / total;
        m_t[n - 1] = 1.0;
        std::vector<double> h(n, 0.0);
        for (size_t i = 1; i < n; ++i) h[i] = m_t[i] - m_t[i - 1];
        m_c.assign(n, Vec{0.0, 0.0, 0.0});
        for (int k = 0; k < 3; ++k) {
            std::vector<double> q(n, 0.0);
            for (size_t i = 1; i < n; ++i) q[i] = (p[i][k] - p[i - 1][k]) / h[i];
            if (periodic) {
                const size_t m = n - 1;  // c of the last point is that of the first
                std::vector<double> a(m), b(m), c(m), d(m);
                for (size_t i = 0; i < m; ++i) {
                    const double hi = i == 0 ? h[n - 1] : h[i];
                    const double hn = h[i + 1];
                    const double qi = i == 0 ? q[n - 1] : q[i];
                    a[i] = hi;
                    b[i] = 2.0 * (hi + hn);
                    c[i] = hn;
                    d[i] = q[i + 1] - qi;
                }
                if (m == 2) {
                    // Both neighbours of each point are the other point.
                    const double a00 = b[0], a01 = a[0] + c[0], a10 = a[1] + c[1], a11 = b[1];
                    const double det = a00 * a11 - a01 * a10;
                    const double x0 = (d[0] * a11 - a01 * d[1]) / det, x1 = (a00 * d[1] - a10 * d[0]) / det;
                    d[0] = x0;
                    d[1] = x1;
                } else {
                    SolveCyclic(a, b, c, c[m - 1], a[0], d);
                }
                for (size_t i = 0; i < m; ++i) m_c[i][k] = d[i];
                m_c[n - 1][k] = d[0];
            } else {
                std::vector<double> a(n, 0.0), b(n, 1.0), c(n, 0.0), d(n, 0.0);
                if (startTangent) {
                    b[0] = 2.0 * h[1];
                    c[0] = h[1];
                    d[0] = q[1] - total * (*startTangent)[k];
                }
                for (size_t i = 1; i + 1 < n; ++i) {
                    a[i] = h[i];
                    b[i] = 2.0 * (h[i] + h[i + 1]);
                    c[i] = h[i + 1];
                    d[i] = q[i + 1] - q[i];
                }
                if (endTangent) {
                    a[n - 1] = h[n - 1];
                    b[n - 1] = 2.0 * h[n - 1];
                    d[n - 1] = total * (*endTangent)[k] - q[n - 1];
                }
                SolveTridiagonal(a, b, c, d);
                for (size_t i = 0; i < n; ++i) m_c[i][k] = d[i];
            }
        }
    }

    // The point at t; segments are searched upwards from the last one used.
    Vec At(double t) {
        const size_t last = m_t.size() - 2;
        if (t < m_t[m_segment]) m_segment = 0;
        while (m_segment < last && t > m_t[m_segment + 1]) ++m_segment;
        const size_t s = m_segment;
        const double h = m_t[s + 1] - m_t[s], u = t - m_t[s];
        Vec r;
        for (int k = 0; k < 3; ++k) {
            const double cs = m_c[s][k], cn = m_c[s + 1][k];
            r[k] = m_p[s][k] + u * ((m_p[s + 1][k] - m_p[s][k]) / h - h * (2.0 * cs + cn)) + 3.0 * cs * u * u +
                   (cn - cs) * u * u * u / h;
        }
        return r;
    }

private:
    static double Sq(double v) { return v * v; }
    std::vector<Vec> m_p;
    std::vector<double> m_t;
    std::vector<Vec> m_c;
    size_t m_segment = 0;
};

}  // namespace

SDxfSpline::SDxfSpline() { m_control.SetSize(2); }

SDxfSpline::SDxfSpline(const GPoints3d& fit, bool closed, const char16_t* layer, const char16_t* lineType,
                       SDxfColor color)
    : m_fit(fit), m_color(color), m_lineType(Text(lineType)), m_layer(Text(layer)), m_flags(closed ? kClosed : 0) {
    m_control.SetSize(fit.GetSize() + (closed ? 0 : 2));
}

SDxfSpline::SDxfSpline(const SDxfSpline& o) : SDxfObject(o) { *this = o; }

SDxfSpline& SDxfSpline::operator=(const SDxfSpline& o) {
    if (this == &o) return *this;
    SDxfObject::operator=(o);
    m_fit = o.m_fit;
    m_control = o.m_control;
    m_start = o.m_start;
    m_end = o.m_end;
    m_color = o.m_color;
    m_lineType = o.m_lineType;
    m_layer = o.m_layer;
    m_flags = o.m_flags;
    m_degree = o.m_degree;
    m_knots = o.m_knots;
    m_weights = o.m_weights;
    return *this;
}

SDxfObject& SDxfSpline::operator=(const SDxfObject& o) {
    if (const auto* spline = dynamic_cast<const SDxfSpline*>(&o)) return *this = *spline;
    return SDxfObject::operator=(o);
}

SRect2d SDxfSpline::GetRect() const {
    // A control curve lies within its control points.
    const GPoints3d& points = m_fit.GetSize() == 0 && IsControlCurve() ? m_control : m_fit;
    if (points.GetSize() == 0) return SRect2d();
    SRect2d r(points[0].x, points[0].y, points[0].x, points[0].y);
    for (INT_PTR i = 1; i < points.GetSize(); ++i) {
        r.left = std::min(r.left, points[i].x);
        r.top = std::min(r.top, points[i].y);
        r.right = std::max(r.right, points[i].x);
        r.bottom = std::max(r.bottom, points[i].y);
    }
    return r;
}

bool SDxfSpline::SetLayer(const char16_t* layer) {
    m_layer = Text(layer);
    return true;
}
bool SDxfSpline::SetLineType(const char16_t* lineType) {
    m_lineType = Text(lineType);
    return true;
}
bool SDxfSpline::SetColor(SDxfColor color) {
    m_color = color;
    return true;
}

void SDxfSpline::SetSize(int n) {
    if (n < 2) return;
    m_fit.SetSize(n);
    m_control.SetSize(n + (IsLoop() ? 0 : 2));
}

void SDxfSpline::AddPoint(const GPoint2d& p) {
    const GPoint3d q(p.x, p.y, 0.0);
    if (!IsLoop()) {
        if (m_control.GetSize() > 0) m_control[m_control.GetSize() - 1] = q;
        if (m_fit.GetSize() == 0 && m_control.GetSize() > 0) m_control[0] = q;
    }
    m_fit.Add(q);
    m_control.Add(q);
}

void SDxfSpline::SetLoop(bool closed) {
    if (closed == IsLoop()) return;
    if (closed) {
        if (m_control.GetSize() == 0) AfxThrowInvalidArgException();
        m_control.RemoveAt(0);
        if (m_control.GetSize() > 0) m_control.RemoveAt(m_control.GetSize() - 1);
        m_flags |= kClosed;
    } else {
        if (m_control.GetSize() > 0) {
            const GPoint3d first = m_control[0], last = m_control[m_control.GetSize() - 1];
            m_control.InsertAt(0, first);
            m_control.Add(last);
        }
        m_flags &= ~kClosed;
    }
}

void SDxfSpline::SetStart(const GVector3d& v) {
    m_start = v;
    m_flags |= kValidStart;
}

void SDxfSpline::SetEnd(const GVector3d& v) {
    m_end = v;
    m_flags |= kValidEnd;
}

// ---- reading -------------------------------------------------------------------------------

bool SDxfSpline::ReadDxf(SDxfFile& file) {
    m_fit.RemoveAll();
    m_control.RemoveAll();
    m_flags = 0;
    m_degree = 3;
    m_knots.clear();
    m_weights.clear();
    m_start.x = m_start.y = m_start.z = 0.0;
    m_end.x = m_end.y = m_end.z = 0.0;
    INT_PTR control = -1, fit = -1;
    // Writers may leave out the counts (73, 74): the points read then make them.
    bool controlCounted = false, fitCounted = false;
    // A declared count is believed only as far as the file can still hold
    // that many points.
    auto count = [&file](int n, const char16_t* error) {
        const ULONGLONG left = file.GetLength() - std::min(file.GetPosition(), file.GetLength());
        if (n < 0 || static_cast<ULONGLONG>(n) > left / 4) file.ThrowError(error);
        return static_cast<INT_PTR>(n);
    };
    // A count below the points already read (the last index `last`) contradicts them.
    auto declared = [&file, &count](INT_PTR last, const char16_t* error) {
        const INT_PTR n = count(file.ReadInt(), error);
        if (n <= last) file.ThrowError(error);
        return n;
    };
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 5: SetHandle(file.ReadHex()); break;
        case 6: m_lineType = file.ReadString(); break;
        case 8: m_layer = file.ReadString(); break;
        case 10:
            if (++control >= m_control.GetSize()) {
                if (controlCounted) file.ThrowError(u"コントロールポイントの数が一致しません");
                m_control.SetSize(control + 1);
            }
            m_control[control].x = file.ReadFloat();
            break;
        case 20:
        case 30: {
            const double v = file.ReadFloat();
            if (control >= 0) (code == 20 ? m_control[control].y : m_control[control].z) = v;
            break;
        }
        case 11: {
            const double v = file.ReadFloat();
            if (++fit >= m_fit.GetSize() && !fitCounted) m_fit.SetSize(fit + 1);
            if (fit < m_fit.GetSize()) m_fit[fit].x = v;
            break;
        }
        case 21:
        case 31: {
            const double v = file.ReadFloat();
            if (fit >= 0 && fit < m_fit.GetSize()) (code == 21 ? m_fit[fit].y : m_fit[fit].z) = v;
            break;
        }
        case 12: m_start.x = file.ReadFloat(), m_flags |= kValidStart; break;
        case 22: m_start.y = file.ReadFloat(), m_flags |= kValidStart; break;
        case 32: m_start.z = file.ReadFloat(), m_flags |= kValidStart; break;
        case 13: m_end.x = file.ReadFloat(), m_flags |= kValidEnd; break;
        case 23: m_end.y = file.ReadFloat(), m_flags |= kValidEnd; break;
        case 33: m_end.z = file.ReadFloat(), m_flags |= kValidEnd; break;
        case 62: m_color = file.ReadInt() & 0x1FF; break;
        case 67: m_nPaperSpace = file.ReadInt(); break;
        // The file's flags are the low 16 bits; the bits above say which
        // tangents were read and are never taken from the file.
        case 70: m_flags |= static_cast<DWORD>(file.ReadInt()) & 0xFFFF; break;
        case 71: m_degree = file.ReadInt(); break;
        case 40: m_knots.push_back(file.ReadFloat()); break;
        case 41: m_weights.push_back(file.ReadFloat()); break;
        case 73:
            m_control.SetSize(declared(control, u"コントロールポイントの数が一致しません"));
            controlCounted = true;
            break;
        case 74:
            m_fit.SetSize(declared(fit, u"頂点の数が一致しません"));
            fitCounted = true;
            break;
        default: file.ReadString(); break;
        }
    }
    if (fit != m_fit.GetSize() - 1) file.ThrowError(u"頂点の数が一致しません");
    return true;
}

// ---- writing -------------------------------------------------------------------------------

SArray<double> SDxfSpline::GetKnots() const {
    const int n = GetSize();
    SArray<double> knots;
    if (IsControlCurve()) {
        for (double k : m_knots) knots.Add(k);
        return knots;
    }
    double length = 0.0;
    int summed = 0;  // the fit point the length reaches
    for (int j = -3; j <= n + 2; ++j) {
        if (j > 0) {
            for (const int to = std::min(j, n - 1); summed < to; ++summed)
                length += std::hypot(m_fit[summed + 1].x - m_fit[summed].x, m_fit[summed + 1].y - m_fit[summed].y);
        }
        knots.Add(j <= 0 ? 0.0 : length);
    }
    return knots;
}

void SDxfSpline::Place(const std::function<GPoint2d(const GPoint2d&)>& place) {
    for (GPoints3d* points : {&m_fit, &m_control})
        for (INT_PTR i = 0; i < points->GetSize(); ++i) {
            GPoint3d& p = (*points)[i];
            const GPoint2d q = place(GPoint2d(p.x, p.y));
            p.x = q.x;
            p.y = q.y;
        }
    const GPoint2d origin = place(GPoint2d(0.0, 0.0));
    for (GVector3d* v : {&m_start, &m_end}) {
        const GPoint2d q = place(GPoint2d(v->x, v->y));
        *v = GVector3d(q.x - origin.x, q.y - origin.y, v->z);
    }
}

bool SDxfSpline::Approximate(GFrame2d& frame) const {
    if (m_fit.GetSize() < 2 && IsControlCurve()) return ApproximateControlCurve(frame);
    // Coinciding neighbours would give a segment of no length: one is kept.
    std::vector<Vec> points;
    for (INT_PTR i = 0; i < m_fit.GetSize(); ++i) {
        const Vec p = Of(m_fit[i]);
        if (points.empty() || std::fabs(p[0] - points.back()[0]) > 1e-9 || std::fabs(p[1] - points.back()[1]) > 1e-9 ||
            std::fabs(p[2] - points.back()[2]) > 1e-9)
            points.push_back(p);
    }
    if (points.size() < 2) return false;
    const bool periodic = IsLoop() && !IsValidStart() && !IsValidEnd() && points.size() >= 3;
    const Vec start{m_start.x, m_start.y, m_start.z}, end{m_end.x, m_end.y, m_end.z};
    Cubic curve(points, periodic, IsValidStart() ? &start : nullptr, IsValidEnd() ? &end : nullptr);

    const int m = static_cast<int>(points.size()) - (periodic ? 1 : 0);
    const int N = 20 * (m - 1);
    frame.RemoveAll();
    for (int k = 0; k < (periodic ? N : N + 1); ++k) {
        const Vec p = curve.At(static_cast<double>(k) / N);
        frame.Add(GPoint2d(p[0], p[1]));
    }
    frame.SetLoop(periodic);
    const int count = frame.GetSize();
    for (int j = 0; j < N; ++j) {
        const Vec mid = curve.At((j + 0.5) / N);
        const GPoint2d M(mid[0], mid[1]);
        const GPoint2d& A = frame.GetPoint(j);
        const GPoint2d& B = frame.GetPoint((j + 1) % count);
        const double la = std::hypot(A.x - M.x, A.y - M.y), lb = std::hypot(B.x - M.x, B.y - M.y);
        if (la <= 0.0 || lb <= 0.0) continue;
        const double ax = (A.x - M.x) / la, ay = (A.y - M.y) / la, bx = (B.x - M.x) / lb, by = (B.y - M.y) / lb;
        if (std::fabs(bx * ay - by * ax) > 0.01) frame.InsertCircle(j, M, 1.0);
    }
    return true;
}

SDxfPolyline* SDxfSpline::NewFittedOutline() const {
    if (m_fit.GetSize() < 2 && IsControlCurve()) return nullptr;
    GFrame2d frame;
    if (!Approximate(frame)) return nullptr;
    auto* outline = new SDxfPolyline(frame, m_layer.GetString(), m_lineType.GetString(), m_color);
    outline->SetPaperSpace(m_nPaperSpace);
    return outline;
}

bool SDxfSpline::WriteDxf(SDxfFile& file) {
    if (file.GetVersion() >= DXF_VERSION_R13 && IsControlCurve()) return WriteControlCurve(file);
    if (file.GetVersion() >= DXF_VERSION_R13) {
        const int n = GetSize();
        WriteDxfEntityHead(file, *this, u"SPLINE", m_layer, &m_lineType, m_color, false, u"AcDbSpline");
        file.WriteFloat(210, 0.0);
        file.WriteFloat(220, 0.0);
        file.WriteFloat(230, -1.0);
        file.WriteInt(67, m_nPaperSpace);
        file.WriteInt(70, static_cast<int>(m_flags & 0xFFFF));
        file.WriteInt(71, 3);
        file.WriteInt(72, n + 6);
        file.WriteInt(73, static_cast<int>(m_control.GetSize()));
        file.WriteInt(74, n);
        file.WriteFloat(42, 0.0000001);
        file.WriteFloat(43, 0.0000001);
        file.WriteFloat(44, 0.0);
        if (IsValidStart()) {
            file.WriteFloat(12, m_start.x);
            file.WriteFloat(22, m_start.y);
            file.WriteFloat(32, m_start.z);
        }
        if (IsValidEnd()) {
            file.WriteFloat(13, m_end.x);
            file.WriteFloat(23, m_end.y);
            file.WriteFloat(33, m_end.z);
        }
        const SArray<double> knots = GetKnots();
        for (INT_PTR i = 0; i < knots.GetSize(); ++i) file.WriteFloat(40, knots[i]);
        for (INT_PTR i = 0; i < m_control.GetSize(); ++i) {
            file.WriteFloat(10, m_control[i].x);
            file.WriteFloat(20, m_control[i].y);
            file.WriteFloat(30, m_control[i].z);
        }
        for (INT_PTR i = 0; i < m_fit.GetSize(); ++i) {
            file.WriteFloat(11, m_fit[i].x);
            file.WriteFloat(21, m_fit[i].y);
            file.WriteFloat(31, m_fit[i].z);
        }
        return true;
    }
    if (m_nPaperSpace != 0 || (GetSize() < 2 && !IsControlCurve())) return true;
    GFrame2d frame;
    if (!Approximate(frame)) return true;
    return WriteDxfTemporary(file, GetParent(),
                             new SDxfPolyline(frame, m_layer.GetString(), m_lineType.GetString(), m_color));
}

// ---- curves from control points, knots and weights ------------------------------------------

bool SDxfSpline::IsControlCurve() const {
    if (m_fit.GetSize() != 0 || m_degree < 1 || m_degree > 25) return false;
    const size_t n = static_cast<size_t>(m_control.GetSize()), p = static_cast<size_t>(m_degree);
    if (n < p + 1 || m_knots.size() != n + p + 1) return false;
    for (size_t i = 0; i < m_knots.size(); ++i)
        if (!std::isfinite(m_knots[i]) || (i > 0 && m_knots[i] < m_knots[i - 1])) return false;
    if (!(m_knots[n] > m_knots[p])) return false;
    if (!m_weights.empty()) {
        if (m_weights.size() != n) return false;
        for (double w : m_weights)
            if (!(w > 0.0) || !std::isfinite(w)) return false;
    }
    for (INT_PTR i = 0; i < m_control.GetSize(); ++i)
        if (!std::isfinite(m_control[i].x) || !std::isfinite(m_control[i].y) || !std::isfinite(m_control[i].z))
            return false;
    return true;
}

bool SDxfSpline::SetControlCurve(const GPoints3d& control, int degree, const std::vector<double>& knots,
                                 const std::vector<double>& weights) {
    SDxfSpline probe;
    probe.m_control = control;
    probe.m_degree = degree;
    probe.m_knots = knots;
    probe.m_weights = weights;
    if (!probe.IsControlCurve()) return false;
    m_fit.RemoveAll();
    m_control = control;
    m_degree = degree;
    m_knots = knots;
    m_weights = weights;
    return true;
}

GPoint2d SDxfSpline::EvaluateControlCurve(double t) const {
    // de Boor's algorithm on the weighted points (x·w, y·w, w).
    const int n = static_cast<int>(m_control.GetSize()), p = m_degree;
    t = std::clamp(t, m_knots[static_cast<size_t>(p)], m_knots[static_cast<size_t>(n)]);
    int k = p;
    while (k < n - 1 && !(t < m_knots[static_cast<size_t>(k) + 1])) ++k;
    std::array<double, 3> d[26];
    for (int j = 0; j <= p; ++j) {
        const GPoint3d& c = m_control[k - p + j];
        const double w = m_weights.empty() ? 1.0 : m_weights[static_cast<size_t>(k - p + j)];
        d[j] = {c.x * w, c.y * w, w};
    }
    for (int r = 1; r <= p; ++r) {
        for (int j = p; j >= r; --j) {
            const double lo = m_knots[static_cast<size_t>(j + k - p)], hi = m_knots[static_cast<size_t>(j + 1 + k - r)];
            const double a = hi > lo ? (t - lo) / (hi - lo) : 0.0;
            for (int m = 0; m < 3; ++m) d[j][m] = (1.0 - a) * d[j - 1][m] + a * d[j][m];
        }
    }
    return GPoint2d(d[p][0] / d[p][2], d[p][1] / d[p][2]);
}

namespace {

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

// The distance of q from the segment a-b.
double SegmentDistance(const GPoint2d& q, const GPoint2d& a, const GPoint2d& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dd = dx * dx + dy * dy;
    double u = dd > 0.0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / dd : 0.0;
    u = std::clamp(u, 0.0, 1.0);
    return Length(q.x - a.x - u * dx, q.y - a.y - u * dy);
}

// The circle through a, m and b (false when they are on one line).
bool CircleThrough(const GPoint2d& a, const GPoint2d& m, const GPoint2d& b, GPoint2d& centre, double& radius) {
    const double d1x = m.x - a.x, d1y = m.y - a.y, d2x = m.x - b.x, d2y = m.y - b.y;
    const double det = d2x * d1y - d2y * d1x;
    const double e1 = -(d1x * d1x + d1y * d1y) / 2.0, e2 = -(d2x * d2x + d2y * d2y) / 2.0;
    if (!(std::fabs(det) > 1e-9 * 2.0 * std::sqrt(e1 * e2))) return false;  // 1e-9 · |d1| · |d2|
    centre = GPoint2d(m.x + (d1y * e2 - d2y * e1) / det, m.y + (d2x * e1 - d1x * e2) / det);
    radius = Length(centre.x - m.x, centre.y - m.y);
    return std::isfinite(radius);
}

constexpr size_t kMaxPieces = 1u << 18;

struct Piece {
    GPoint2d end;
    GPoint2d pass;
    bool arc;
};

}  // namespace

bool DxfApproximateCurve(const std::function<GPoint2d(double)>& at, const std::vector<double>& breaks, double tol,
                         bool closed, GFrame2d& frame) {
    std::vector<Piece> pieces;
    // Each piece is kept straight or as the arc through its middle when that
    // stays within the tolerance at its quarter points, else halved.
    // The ends and the middle of a piece are known when it is looked at.
    auto refine = [&](auto&& self, double ta, double tb, const GPoint2d& a, const GPoint2d& m, const GPoint2d& b,
                      int depth) -> void {
        const double h = tb - ta;
        const GPoint2d q1 = at(ta + h / 4.0), q3 = at(ta + 3.0 * h / 4.0);
        if (std::max({SegmentDistance(m, a, b), SegmentDistance(q1, a, b), SegmentDistance(q3, a, b)}) <= tol) {
            pieces.push_back({b, m, false});
            return;
        }
        GPoint2d c;
        double r = 0.0;
        const bool round = CircleThrough(a, m, b, c, r);
        const bool fits = round && std::fabs(Length(q1.x - c.x, q1.y - c.y) - r) <= tol &&
                          std::fabs(Length(q3.x - c.x, q3.y - c.y) - r) <= tol;
        // A curve of very many spans is not refined without end.
        if ((fits && depth >= 2) || depth >= 14 || pieces.size() >= kMaxPieces) {
            pieces.push_back({b, m, round});
            return;
        }
        self(self, ta, ta + h / 2.0, a, q1, m, depth + 1);
        self(self, ta + h / 2.0, tb, m, q3, b, depth + 1);
    };
    frame.RemoveAll();
    if (breaks.empty()) return false;
    for (size_t k = 0; k + 1 < breaks.size(); ++k) {
        const double ta = breaks[k], tb = breaks[k + 1];
        if (!(tb > ta)) continue;
        refine(refine, ta, tb, at(ta), at((ta + tb) / 2.0), at(tb), 0);
    }
    const GPoint2d first = at(breaks.front());
    frame.Add(first);
    closed = closed && !pieces.empty() && pieces.back().end == first;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        const bool last = i + 1 == pieces.size();
        int edge;
        if (last && closed) {
            edge = frame.GetSize() - 1;  // the closing edge
        } else {
            if (piece.end == frame.Last()) continue;
            frame.Add(piece.end);
            edge = frame.GetSize() - 2;
        }
        if (piece.arc && edge >= 0) {
            frame.InsertCircle(edge, piece.pass, 1.0);
            if (!(frame.Circle(edge).radius > 0.0)) frame.RemoveCircle(edge);
        }
    }
    frame.SetLoop(closed && frame.GetSize() >= 2);
    return frame.GetSize() >= 2;
}

double DxfCurveTolerance(const SRect2d& box) {
    return std::max(1e-7 * Length(box.right - box.left, box.bottom - box.top), 1e-9);
}

bool SDxfSpline::ApproximateControlCurve(GFrame2d& frame) const {
    const size_t n = static_cast<size_t>(m_control.GetSize()), p = static_cast<size_t>(m_degree);
    const std::vector<double> breaks(m_knots.begin() + static_cast<std::ptrdiff_t>(p),
                                     m_knots.begin() + static_cast<std::ptrdiff_t>(n) + 1);
    return DxfApproximateCurve([this](double t) { return EvaluateControlCurve(t); }, breaks,
                               DxfCurveTolerance(GetRect()), IsLoop(), frame);
}

bool SDxfSpline::WriteControlCurve(SDxfFile& file) {
    const bool rational = !m_weights.empty() &&
                          std::any_of(m_weights.begin(), m_weights.end(), [](double w) { return w != 1.0; });
    const int decimals = std::max(file.GetDefaultDecimal(), 10);
    WriteDxfEntityHead(file, *this, u"SPLINE", m_layer, &m_lineType, m_color, false, u"AcDbSpline");
    file.WriteFloat(210, 0.0);
    file.WriteFloat(220, 0.0);
    file.WriteFloat(230, -1.0);
    file.WriteInt(67, m_nPaperSpace);
    file.WriteInt(70, static_cast<int>((m_flags & 0xFFFF & ~4u) | (rational ? 4u : 0u)));
    file.WriteInt(71, m_degree);
    file.WriteInt(72, static_cast<int>(m_knots.size()));
    file.WriteInt(73, static_cast<int>(m_control.GetSize()));
    file.WriteInt(74, 0);
    file.WriteFloat(42, 0.0000001);
    file.WriteFloat(43, 0.0000001);
    for (double k : m_knots) file.WriteFloat(40, k, decimals);
    if (rational)
        for (double w : m_weights) file.WriteFloat(41, w, decimals);
    for (INT_PTR i = 0; i < m_control.GetSize(); ++i) {
        file.WriteFloat(10, m_control[i].x, decimals);
        file.WriteFloat(20, m_control[i].y, decimals);
        file.WriteFloat(30, m_control[i].z, decimals);
    }
    return true;
}
