#include "object/section.h"

#include <cmath>

#include "object/crossing.h"
#include "object/tolerance.h"

namespace {

// Both normals usable and equal within 1e-8 per component.
bool SameNormal(const GVector3d& a, const GVector3d& b) { return a == b; }

double Along(const GVector3d& d, const GPoint3d& p) { return d * p; }

// q moved along m onto the plane through o with normal n.
GPoint3d ProjectAlong(const GPoint3d& q, const GVector3d& m, const GVector3d& n, const GPoint3d& o)
{
    const double mn = m * n;
    if (mn == 0.0) return q;
    return q - m * ((n * (q - o)) / mn);
}

SLines3d Projected(const SLines3d& loop, const GVector3d& n, const GPoint3d& o)
{
    SLines3d r(loop.normal);
    r.SetSize(loop.GetSize());
    for (int i = 0; i < loop.GetSize(); ++i) {
        r[i].start = ProjectAlong(loop[i].start, loop.normal, n, o);
        r[i].end = ProjectAlong(loop[i].end, loop.normal, n, o);
    }
    return r;
}

} // namespace

int ArrangeLinesObject(SArray<SLines3d>& loops)
{
    if (loops.GetSize() < 2) return loops.GetSize();
    for (int i = loops.GetSize() - 2; i >= 0; --i) {
        for (int j = loops.GetSize() - 1; j > i && i < loops.GetSize() && j < loops.GetSize(); --j) {
            if (!SameNormal(loops[i].normal, loops[j].normal)) continue;
            if (loops[i].GetSize() == 0) {
                loops.RemoveAt(i);
                break;
            }
            if (loops[j].GetSize() == 0) {
                loops.RemoveAt(j);
                continue;
            }
            const GPoint3d& si = loops[i][0].start;
            const GPoint3d& sj = loops[j][0].start;
            if (std::fabs(loops[i].normal * (sj - si)) <= ZERO2) {
                const SLines3d other = loops[j];
                loops[i] += other;
                loops.RemoveAt(j);
            }
        }
    }
    return loops.GetSize();
}

bool BooleanCutLines(SLines3d* out, const GVector3d& n, const GPoint3d& o, const SLines3d& loop)
{
    if (loop.GetSize() == 0) return true;
    const GVector3d& m = loop.normal;
    const GVector3d d(n, m);
    const GPoint3d& first = loop[0].start;

    SArray<GPoint3d> up;
    SArray<GPoint3d> down;
    for (int i = 0; i < loop.GetSize(); ++i) {
        const SLine3d& s = loop[i];
        GPoint3d p;
        if (GetCrossPoint(p, n, o, s) != 1) continue;
        if (std::fabs(n * (p - o)) > kGeomPointTol) continue;
        if (std::fabs(m * (p - first)) > kGeomPointTol) continue;
        if (n * (s.end - s.start) > 0.0) up.Add(p);
        else down.Add(p);
    }

    bool result = up.GetSize() == down.GetSize();
    while (up.GetSize() > 0) {
        int u = 0;
        int u2 = -1;
        for (int k = up.GetSize() - 1; k >= 1; --k) {
            if (Along(d, up[k]) < Along(d, up[u])) {
                u2 = u;
                u = k;
            } else if (u2 < 0 || Along(d, up[k]) < Along(d, up[u2])) {
                u2 = k;
            }
        }
        const GPoint3d pu = up[u];
        int w = -1;
        for (int k = down.GetSize() - 1; k >= 0; --k) {
            if (!(down[k] == pu) && d * (down[k] - pu) <= 0.0) continue;
            if (w < 0 || Along(d, down[k]) < Along(d, down[w])) w = k;
        }
        if (w < 0 || (u2 >= 0 && !(up[u2] == down[w]) && d * (down[w] - up[u2]) >= 0.0)) {
            up.RemoveAt(u);
            result = false;
            continue;
        }
        if (out) out->Add(SLine3d(pu, down[w]));
        up.RemoveAt(u);
        down.RemoveAt(w);
    }
    return result;
}

bool BooleanCutLines(SLines3d* out, const GVector3d& n, const GPoint3d& o, SArray<SLines3d> loops,
                     bool sameFacing, bool skipOpposite)
{
    out->RemoveAll();
    out->normal = n;
    for (int i = 0; i < loops.GetSize(); ++i) {
        const SLines3d& loop = loops[i];
        if (loop.GetSize() == 0) continue;
        const bool inPlane = std::fabs(n * (loop[0].start - o)) <= ZERO;
        if (SameNormal(n, loop.normal)) {
            if (sameFacing && inPlane) *out += Projected(loop, n, o);
        } else if (SameNormal(-n, loop.normal)) {
            if (!skipOpposite && inPlane) *out += Projected(loop, n, o);
        } else {
            SLines3d cut(n);
            BooleanCutLines(&cut, n, o, loop);
            *out += cut;
        }
    }
    return true;
}
