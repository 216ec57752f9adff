// Line loops: where a point or a segment lies, and how the segments chain.

#include "object/lines.h"

#include "object/loopchain.h"

#include <cmath>
#include <vector>

namespace {
double Cross(const GPoint2d& a, const GPoint2d& b) { return a.x * b.y - a.y * b.x; }
} // namespace

bool SLines2d::FanFlat(const GPoint2d& o, const SLine2d& t)
{
    return std::fabs(Cross(t.start - o, t.end - o)) <= 0.0001;
}

bool SLines2d::FanHolds(const GPoint2d& o, const SLine2d& t, const GPoint2d& p)
{
    const GPoint2d& S = t.start;
    const GPoint2d& E = t.end;
    const double e1 = Cross(p - o, S - o), e2 = Cross(p - o, E - o), e3 = Cross(p - S, E - S);
    return (e3 >= 0 && e1 >= 0 && e2 < 0) || (e3 < 0 && e1 < 0 && e2 >= 0);
}

bool SLines2d::Inside(const GPoint2d& p) const
{
    const int n = int(GetSize());
    if (n < 3)
        return false;
    // Every segment makes a triangle with the first start point; the point is
    // inside when it lies in an odd number of them.
    const GPoint2d O = (*this)[0].start;
    bool inside = false;
    for (int k = 1; k < n; ++k)
        if (!FanFlat(O, (*this)[k]) && FanHolds(O, (*this)[k], p))
            inside = !inside;
    return inside;
}

int SLines2d::Inside(const SLine2d& s) const
{
    if (GetSize() < 3)
        return 0;
    for (int i = 0; i < int(GetSize()); ++i) {
        const SLine2d& t = (*this)[i];
        if (s.start == t.start && s.end == t.end)
            return -1;
        if (s.start == t.end && s.end == t.start)
            return -2;
    }
    return Inside((s.start + s.end) / 2) ? 1 : 0;
}

int SLines3d::Inside(const GPoint3d& p) const { return PtInLines(*this, p); }

int SLines3d::Inside(const SLine3d& s) const { return LineInLines(*this, s); }

bool SLines3d::Online(const GPoint3d& p) const
{
    for (int i = 0; i < int(GetSize()); ++i) {
        const SLine3d& t = (*this)[i];
        if (p == t.start || p == t.end)
            return true;
        const GVector3d d(t.start, t.end);
        if (d.IsZero())
            continue;
        const double along = d.GetLength(t.start, p);
        if (!(along > 0 && along < d.length))
            continue;
        const GVector3d w(d, normal);
        if (std::fabs(w.GetLength(t.start, p)) <= 0.0001)
            return true;
    }
    return false;
}

bool SLines3d::GetLinkIndexs(SArray<int>& next) const
{
    const int n = int(GetSize());
    const int had = int(next.GetSize());
    next.SetSize(n);
    for (int i = had; i < n; ++i)
        next[i] = 0;
    std::vector<char> taken(size_t(n), 0);
    int count = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (j != i && !taken[size_t(j)] && (*this)[j].start == (*this)[i].end) {
                taken[size_t(j)] = 1;
                next[i] = j;
                ++count;
                break;
            }
    return count == n;
}
