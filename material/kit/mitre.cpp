#include "material/kit/mitre.h"

#include <cmath>

namespace kit {

namespace {
constexpr double kReversed = 1e-8;
}

double MitreFactor(double dot) {
    const double d = dot + 1.0;
    return d > kReversed ? std::sqrt(2.0 / d) : 1.0;
}

Mitre2d MitreOf(const GVector2d& a, const GVector2d& b) {
    Mitre2d m;
    const double dot = a * b;
    if (dot + 1.0 <= kReversed) {
        m.dir = a;
        return m;
    }
    m.dir = GVector2d(a.x + b.x, a.y + b.y);
    m.fac = MitreFactor(dot);
    return m;
}

Mitre3d MitreOf(const GVector3d& a, const GVector3d& b) {
    Mitre3d m;
    const double dot = a * b;
    if (dot + 1.0 <= kReversed) {
        m.dir = a;
        return m;
    }
    m.dir = GVector3d(a.x + b.x, a.y + b.y, a.z + b.z);
    m.fac = MitreFactor(dot);
    return m;
}

SweepFrame::SweepFrame(const GFrame3d& g) {
    const int n = g.GetSize();
    const int edges = g.GetLineSize();
    dir.assign(n, GVector2d(0.0, 0.0));
    fac.assign(n, 1.0);
    if (edges <= 0) return;
    for (int i = 0; i < n; ++i) {
        if (!g.IsLoop() && i == 0) {
            dir[i] = g.StartEdgePerpendicular(0);
        } else if (!g.IsLoop() && i >= edges) {
            dir[i] = g.EndEdgePerpendicular(edges - 1);
        } else {
            const Mitre2d m = MitreOf(g.EndEdgePerpendicular((i - 1 + n) % n), g.StartEdgePerpendicular(i));
            dir[i] = m.dir;
            fac[i] = m.fac;
        }
    }
}

std::vector<CrossLine> SweepFrame::CrossLines(const GFrame3d& g, int i) const {
    std::vector<CrossLine> out;
    GPoints3d q;
    g.Transform(i, q);
    const int m = static_cast<int>(q.GetSize());
    const int next = g.Next(i);
    for (int j = 0; j < m; ++j) {
        CrossLine c;
        c.point = q[j];
        if (j == 0) {
            c.dir = dir[i];
            c.fac = fac[i];
        } else if (j == m - 1) {
            c.dir = dir[next];
            c.fac = fac[next];
        } else {
            c.dir = g.GetPerpendicular(i, q[j]);
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace kit
