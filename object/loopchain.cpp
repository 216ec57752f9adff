// Chains of line loops: validity, repair, containment and grouping.

#include "object/loopchain.h"

#include "object/crossing.h"
#include "object/loopchain_internal.h"
#include "object/pointgrid.h"
#include "object/tolerance.h"

#include <algorithm>
#include <optional>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <vector>

namespace {

GPoint3d Space(const GPoint2d& p) { return GPoint3d(p.x, p.y, 0); }
const GPoint3d& Space(const GPoint3d& p) { return p; }

// The segments of a loop not yet taken into a chain: the lowest-index one,
// or the lowest-index one whose start equals a point (within the point
// tolerance); short loops are scanned, longer ones keep their starts in a
// grid.
template <class Lines>
class Unused {
public:
    explicit Unused(const Lines& lines)
        : m_lines(lines), m_used(size_t(lines.GetSize()), 0), m_indexed(lines.GetSize() > 32),
          m_starts(kGeomPointTol)
    {
        if (m_indexed)
            for (int i = 0; i < int(lines.GetSize()); ++i)
                m_starts.Add(Space(lines[i].start), i);
    }
    void Use(int i) { m_used[size_t(i)] = 1; }
    bool Used(int i) const { return m_used[size_t(i)] != 0; }
    int Lowest()
    {
        while (m_lowest < int(m_used.size()) && m_used[size_t(m_lowest)])
            ++m_lowest;
        return m_lowest < int(m_used.size()) ? m_lowest : -1;
    }
    template <class Pt>
    int LowestFrom(const Pt& e) const
    {
        int k = -1;
        if (!m_indexed) {
            for (int i = 0; i < int(m_used.size()) && k < 0; ++i)
                if (!m_used[size_t(i)] && m_lines[i].start == e)
                    k = i;
            return k;
        }
        m_starts.ForEachNear(Space(e), [&](int i) {
            if ((k < 0 || i < k) && !m_used[size_t(i)] && m_lines[i].start == e)
                k = i;
        });
        return k;
    }

private:
    const Lines& m_lines;
    std::vector<char> m_used;
    bool m_indexed;
    SPointGrid m_starts;
    int m_lowest = 0;
};

// Walks the chains from segment 0, always taking the lowest-index unused
// segment that continues the open end; false when a chain cannot go on.
template <class Lines>
bool ChainsClose(const Lines& lines)
{
    const int n = int(lines.GetSize());
    if (n == 0)
        return true;
    if (n < 3)
        return false;
    Unused<Lines> unused(lines);
    unused.Use(0);
    auto P = lines[0].start;
    auto E = lines[0].end;
    for (int step = 1; step < n; ++step) {
        const bool closed = E == P;
        const int k = closed ? unused.Lowest() : unused.LowestFrom(E);
        if (k < 0)
            return false;
        unused.Use(k);
        if (closed)
            P = lines[k].start;
        E = lines[k].end;
    }
    return E == P;
}

template <class Lines>
void Reduce(Lines& lines)
{
    // Pruning: drop dangling segments (no segment starts where one ends, or
    // none ends where it starts) until none is left. What stays does not
    // depend on the order of dropping, so each segment counts its followers
    // and predecessors once, and dropping one lowers the counts of its
    // neighbours: a long dangling chain costs its length times the segments,
    // not that again for every segment dropped.
    // Segments meeting at a point are found through grids of the starts and
    // the ends (every point within the tolerance of another lies in a
    // neighbouring cell), each pair checked with the point comparison.
    const int all = int(lines.GetSize());
    SPointGrid starts(kGeomPointTol), ends(kGeomPointTol);
    for (int i = 0; i < all; ++i) {
        starts.Add(Space(lines[i].start), i);
        ends.Add(Space(lines[i].end), i);
    }
    std::vector<int> nexts(size_t(all), 0), prevs(size_t(all), 0);
    for (int i = 0; i < all; ++i) {
        starts.ForEachNear(Space(lines[i].end), [&](int k) { nexts[size_t(i)] += lines[k].start == lines[i].end; });
        ends.ForEachNear(Space(lines[i].start), [&](int k) { prevs[size_t(i)] += lines[k].end == lines[i].start; });
    }
    std::vector<char> dropped(size_t(all), 0);
    std::vector<int> pending;
    for (int i = 0; i < all; ++i)
        if (nexts[size_t(i)] == 0 || prevs[size_t(i)] == 0) {
            dropped[size_t(i)] = 1;
            pending.push_back(i);
        }
    auto settle = [&](int i) {
        if (!dropped[size_t(i)] && (nexts[size_t(i)] == 0 || prevs[size_t(i)] == 0)) {
            dropped[size_t(i)] = 1;
            pending.push_back(i);
        }
    };
    while (!pending.empty()) {
        const int r = pending.back();
        pending.pop_back();
        // The segments that ended where r starts lose a follower, those that
        // started where r ends a predecessor.
        ends.ForEachNear(Space(lines[r].start), [&](int i) {
            if (!dropped[size_t(i)] && lines[r].start == lines[i].end) {
                --nexts[size_t(i)];
                settle(i);
            }
        });
        starts.ForEachNear(Space(lines[r].end), [&](int i) {
            if (!dropped[size_t(i)] && lines[r].end == lines[i].start) {
                --prevs[size_t(i)];
                settle(i);
            }
        });
    }
    int kept = 0;
    for (int i = 0; i < all; ++i) {
        if (dropped[size_t(i)])
            continue;
        if (kept != i)
            lines[kept] = lines[i];
        ++kept;
    }
    if (kept < all)
        lines.RemoveAt(kept, all - kept);
    // Linking: depth-first chains from the highest index, retreating from
    // dead ends, within a budget of one step per segment; each step takes the
    // highest-index free segment that starts where the chain ends.
    const int n = int(lines.GetSize());
    SPointGrid linkStarts(kGeomPointTol);
    for (int k = 0; k < n; ++k)
        linkStarts.Add(Space(lines[k].start), k);
    std::vector<int> link(size_t(n), -1);
    int current = -1;
    auto P = n > 0 ? lines[0].start : decltype(lines[0].start)();
    auto E = P;
    for (int budget = n; budget > 0;) {
        if (current < 0) {
            --budget;
            for (int k = n - 1; k >= 0; --k)
                if (link[size_t(k)] < 0) {
                    link[size_t(k)] = k;
                    P = lines[k].start;
                    E = lines[k].end;
                    current = k;
                    break;
                }
            continue;
        }
        int k = -1;
        linkStarts.ForEachNear(Space(E), [&](int i) {
            if (i > k && link[size_t(i)] < 0 && lines[i].start == E)
                k = i;
        });
        if (k >= 0) {
            --budget;
            link[size_t(k)] = current;
            if (lines[k].end == P) {
                current = -1;
            } else {
                E = lines[k].end;
                current = k;
            }
            continue;
        }
        const int prev = link[size_t(current)];
        link[size_t(current)] = -1;
        if (prev == current) {
            current = -1;
        } else {
            E = lines[prev].end;
            current = prev;
        }
    }
    // An open chain at the end is released.
    while (current >= 0) {
        const int prev = link[size_t(current)];
        link[size_t(current)] = -1;
        current = prev == current ? -1 : prev;
    }
    for (int k = n - 1; k >= 0; --k)
        if (link[size_t(k)] < 0)
            lines.RemoveAt(k);
}

// The closed chains of a loop as point lists, found by the walk of
// ChainsClose; a chain that cannot go on ends the collection.
template <class Lines, class Pt>
std::vector<std::vector<Pt>> ClosedChains(const Lines& lines)
{
    std::vector<std::vector<Pt>> chains;
    const int n = int(lines.GetSize());
    if (n == 0)
        return chains;
    std::vector<char> used(size_t(n), 0);
    used[0] = 1;
    std::vector<Pt> points{lines[0].start};
    Pt P = lines[0].start, E = lines[0].end;
    for (int step = 1; step < n; ++step) {
        if (E == P) {
            chains.push_back(points);
            int k = 0;
            while (used[size_t(k)])
                ++k;
            used[size_t(k)] = 1;
            points.assign(1, lines[k].start);
            P = lines[k].start;
            E = lines[k].end;
            continue;
        }
        int k = -1;
        for (int i = 0; i < n && k < 0; ++i)
            if (!used[size_t(i)] && lines[i].start == E)
                k = i;
        if (k < 0) {
            points.clear();
            continue;
        }
        used[size_t(k)] = 1;
        points.push_back(E);
        E = lines[k].end;
    }
    if (E == P)
        chains.push_back(points);
    return chains;
}

// Parity over the fan triangles of every chain; side(X, Y) tells whether the
// test point lies strictly on one side of X -> Y.
template <class Pt, class Side>
int FanParity(const std::vector<std::vector<Pt>>& chains, Side side)
{
    bool flag = false;
    for (const std::vector<Pt>& c : chains) {
        if (c.size() < 3)
            continue;
        bool a = side(c[0], c[1]);
        for (size_t i = 2; i < c.size(); ++i) {
            const bool b = side(c[0], c[i]);
            const bool edge = side(c[i - 1], c[i]);
            if ((edge && a && !b) || (!edge && !a && b))
                flag = !flag;
            a = b;
        }
    }
    return flag ? 1 : 0;
}

// The segment test shared by the plan and space forms: -1 / -2 for a loop
// segment, otherwise two rays from the midpoint counted over all segments;
// when they disagree, or no ray can be set up, the point test decides.
template <class Lines, class Line, class Pt, class Vec, class Turn, class PointTest>
int SegmentInLoop(const Lines& lines, const Line& s, Turn turn, PointTest pointTest)
{
    const int n = int(lines.GetSize());
    if (n < 3)
        return 0;
    for (int i = 0; i < n; ++i) {
        if (s.start == lines[i].start && s.end == lines[i].end)
            return -1;
        if (s.start == lines[i].end && s.end == lines[i].start)
            return -2;
    }
    const Pt M = (s.start + s.end) / 2;
    const Pt C = (lines[0].start + lines[0].end) / 2;
    const Vec v(M, C);
    const Vec w = turn(v);
    if (v.IsZero() || w.IsZero())
        return pointTest(M);
    bool c1 = false, c2 = false;
    for (int i = 0; i < n; ++i) {
        Pt X;
        if (GetCrossPoint(X, w, M, lines[i]) == 1 && v.GetLength(M, X) > 0)
            c1 = !c1;
        if (GetCrossPoint(X, v, M, lines[i]) == 1 && w.GetLength(M, X) > 0)
            c2 = !c2;
    }
    if (c1 != c2)
        return pointTest(M);
    return c1 ? 1 : 0;
}

struct Record {
    double area;
    int index;
};

double AreaOf(const SLines2d& l) { return SLines2d::GetSpace(&l); }
double AreaOf(const SLines3d& l) { return SLines3d::GetSpace(&l); }
SLines2d EmptyLike(const SLines2d&) { return SLines2d(); }
SLines3d EmptyLike(const SLines3d& l) { return SLines3d(l.normal); }

int Inside(const SLines2d& loop, const std::optional<loopchain::LoopRuns>&, const SLine2d& s)
{
    return LineInLines(loop, s);
}

int Inside(const SLines3d&, const std::optional<loopchain::LoopRuns>& runs, const SLine3d& s)
{
    return runs->Inside(s);
}

template <class Lines>
loopchain::Groups<Lines> Group(const Lines& lines)
{
    loopchain::Groups<Lines> g;
    const int n = int(lines.GetSize());
    // Chaining in input order.
    Unused<Lines> unused(lines);
    int current = -1;
    for (int remaining = n; remaining > 0;) {
        const int k = current < 0 ? unused.Lowest() : unused.LowestFrom(g.loops[size_t(current)].Last().end);
        if (k < 0) {
            current = -1;
            continue;
        }
        if (current < 0) {
            g.loops.push_back(EmptyLike(lines));
            g.indices.emplace_back();
            current = int(g.loops.size()) - 1;
        }
        g.loops[size_t(current)].Add(lines[k]);
        g.indices[size_t(current)].Add(k);
        unused.Use(k);
        --remaining;
    }
    // Checking and repair, from the last chain.
    for (int c = int(g.loops.size()) - 1; c >= 0; --c) {
        if (ChainsClose(g.loops[size_t(c)]))
            continue;
        Reduce(g.loops[size_t(c)]);
        g.repaired = true;
        if (g.loops[size_t(c)].GetSize() == 0) {
            g.loops.erase(g.loops.begin() + c);
            g.indices.erase(g.indices.begin() + c);
        }
    }
    // Ordering by signed area.
    std::vector<Record> records;
    for (int c = 0; c < int(g.loops.size()); ++c)
        records.push_back({AreaOf(g.loops[size_t(c)]), c});
    if (!records.empty())
        std::qsort(records.data(), records.size(), sizeof(Record), CompareDouble);
    // Placing: every positive chain takes the negative ones inside it.
    std::vector<char> placed(records.size(), 0);
    for (int r = int(records.size()) - 1; r >= 0 && records[size_t(r)].area > 0; --r) {
        placed[size_t(r)] = 1;
        typename loopchain::Groups<Lines>::Outline outline;
        outline.loop = records[size_t(r)].index;
        Lines& outer = g.loops[size_t(outline.loop)];
        outline.ownCount = int(outer.GetSize());
        // Space outlines keep the boxes of their runs: an outline with many
        // holes tests each further hole against the holes taken so far.
        std::optional<loopchain::LoopRuns> runs;
        if constexpr (std::is_same_v<Lines, SLines3d>)
            runs.emplace(outer);
        for (int h = 0; h < int(records.size()) && records[size_t(h)].area < 0; ++h) {
            if (placed[size_t(h)])
                continue;
            const Lines& hole = g.loops[size_t(records[size_t(h)].index)];
            if (Inside(outer, runs, hole[0]) == 0)
                continue;
            placed[size_t(h)] = 1;
            outline.holes.push_back(records[size_t(h)].index);
            outer.Append(hole);
            if (runs)
                runs->Append();
        }
        g.outlines.push_back(outline);
    }
    for (char p : placed)
        g.allPlaced = g.allPlaced && p;
    return g;
}

template <class Lines>
bool LinkGroups(SArray<SArray<int>>& groups, const Lines& lines)
{
    if (lines.GetSize() < 1)
        return true;
    const loopchain::Groups<Lines> g = Group(lines);
    for (const auto& outline : g.outlines) {
        SArray<int> list(g.indices[size_t(outline.loop)]);
        for (int h : outline.holes)
            list.Append(g.indices[size_t(h)]);
        groups.Add(list);
    }
    return !g.repaired && g.allPlaced;
}

} // namespace

namespace loopchain {

Groups<SLines2d> GroupLoops(const SLines2d& lines) { return Group(lines); }
Groups<SLines3d> GroupLoops(const SLines3d& lines) { return Group(lines); }

namespace {

constexpr int kRun = 32;

// Whether n · (p - o), as the crossing test computes it for any point p of
// the box, lies strictly above level, or strictly below it, for all of them
// (with room for the rounding of both computations).
template <class Run>
bool OffPlane(const Run& r, const GVector3d& n, const GPoint3d& o, double level)
{
    const double nv[3] = {n.x, n.y, n.z}, ov[3] = {o.x, o.y, o.z};
    double lo = 0, hi = 0, scale = 0;
    for (int k = 0; k < 3; ++k) {
        const double a = nv[k] * (r.lo[k] - ov[k]), b = nv[k] * (r.hi[k] - ov[k]);
        lo += std::min(a, b);
        hi += std::max(a, b);
        scale += std::fabs(nv[k]) * (std::max(std::fabs(r.lo[k]), std::fabs(r.hi[k])) + std::fabs(ov[k]));
    }
    const double err = 1e-13 * scale;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(err))
        return false;
    return lo - err > level || hi + err < level;
}

// Whether p may equal (within the point tolerance) an end of a segment of
// the run.
template <class Run>
bool NearBox(const Run& r, const GPoint3d& p)
{
    const double pv[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
        const double e = 2 * kGeomPointTol + 1e-13 * (std::fabs(pv[k]) + std::max(std::fabs(r.lo[k]), std::fabs(r.hi[k])));
        if (!(pv[k] >= r.lo[k] - e && pv[k] <= r.hi[k] + e))
            return !std::isfinite(pv[k]) || !std::isfinite(r.lo[k]) || !std::isfinite(r.hi[k]) || !std::isfinite(e);
    }
    return true;
}

} // namespace

LoopRuns::LoopRuns(const SLines3d& loop) : m_loop(loop) { Append(); }

void LoopRuns::Append()
{
    const int n = int(m_loop.GetSize());
    for (; m_count < n;) {
        Run r;
        r.begin = m_count;
        r.end = std::min(n, m_count + kRun);
        for (int k = 0; k < 3; ++k) {
            r.lo[k] = INFINITY;
            r.hi[k] = -INFINITY;
        }
        bool finite = true;
        for (int i = r.begin; i < r.end; ++i)
            for (const GPoint3d& p : {m_loop[i].start, m_loop[i].end}) {
                const double v[3] = {p.x, p.y, p.z};
                for (int k = 0; k < 3; ++k) {
                    finite = finite && std::isfinite(v[k]);
                    r.lo[k] = std::min(r.lo[k], v[k]);
                    r.hi[k] = std::max(r.hi[k], v[k]);
                }
            }
        if (!finite) // never passed over
            for (int k = 0; k < 3; ++k) {
                r.lo[k] = -INFINITY;
                r.hi[k] = INFINITY;
            }
        m_runs.push_back(r);
        m_count = r.end;
    }
}

// SegmentInLoop over the runs.
int LoopRuns::Inside(const SLine3d& s) const
{
    const SLines3d& lines = m_loop;
    const int n = int(lines.GetSize());
    if (n < 3)
        return 0;
    for (const Run& r : m_runs) {
        if (!NearBox(r, s.start))
            continue;
        for (int i = r.begin; i < r.end; ++i) {
            if (s.start == lines[i].start && s.end == lines[i].end)
                return -1;
            if (s.start == lines[i].end && s.end == lines[i].start)
                return -2;
        }
    }
    const GPoint3d M = (s.start + s.end) / 2;
    const GPoint3d C = (lines[0].start + lines[0].end) / 2;
    const GVector3d v(M, C);
    const GVector3d w(v, lines.normal);
    if (v.IsZero() || w.IsZero())
        return PtInLines(lines, M);
    // Only a segment from one side of the level to the other crosses.
    const double level = -0.0001;
    bool c1 = false, c2 = false;
    for (const Run& r : m_runs) {
        const bool byW = !OffPlane(r, w, M, level), byV = !OffPlane(r, v, M, level);
        for (int i = r.begin; i < r.end && (byW || byV); ++i) {
            GPoint3d X;
            if (byW && GetCrossPoint(X, w, M, lines[i]) == 1 && v.GetLength(M, X) > 0)
                c1 = !c1;
            if (byV && GetCrossPoint(X, v, M, lines[i]) == 1 && w.GetLength(M, X) > 0)
                c2 = !c2;
        }
    }
    if (c1 != c2)
        return PtInLines(lines, M);
    return c1 ? 1 : 0;
}

} // namespace loopchain

bool IsLooplineValidated(const SLines3d& lines) { return ChainsClose(lines); }

bool HaveParallelLine(const SLines3d& lines)
{
    for (int i = int(lines.GetSize()) - 1; i > 0; --i)
        for (int j = 0; j < i; ++j)
            if (lines[i].IsParallel(lines[j]) == 1 &&
                (lines[i].end == lines[j].start || lines[i].start == lines[j].end))
                return true;
    return false;
}

void ReduceInvalidatedLoopline(SLines2d& lines) { Reduce(lines); }
void ReduceInvalidatedLoopline(SLines3d& lines) { Reduce(lines); }

int PtInLines(const SLines2d& lines, const GPoint2d& q)
{
    if (lines.GetSize() < 3)
        return 0;
    return FanParity(ClosedChains<SLines2d, GPoint2d>(lines), [&](const GPoint2d& X, const GPoint2d& Y) {
        return (X.x - q.x) * (Y.y - X.y) - (X.y - q.y) * (Y.x - X.x) > 0;
    });
}

int PtInLines(const SLines3d& lines, const GPoint3d& q)
{
    if (lines.GetSize() < 3)
        return 0;
    const GVector3d& n = lines.normal;
    return FanParity(ClosedChains<SLines3d, GPoint3d>(lines), [&](const GPoint3d& X, const GPoint3d& Y) {
        // ((Y - X) x n) . (Q - X)
        const GPoint3d d = Y - X, r = q - X;
        const double cx = d.y * n.z - d.z * n.y, cy = d.z * n.x - d.x * n.z, cz = d.x * n.y - d.y * n.x;
        return cx * r.x + cy * r.y + cz * r.z > 0;
    });
}

int LineInLines(const SLines2d& lines, const SLine2d& s)
{
    return SegmentInLoop<SLines2d, SLine2d, GPoint2d, GVector2d>(
        lines, s, [](const GVector2d& v) { return GVector2d(v, false); },
        [&](const GPoint2d& m) { return PtInLines(lines, m); });
}

int LineInLines(const SLines3d& lines, const SLine3d& s)
{
    return SegmentInLoop<SLines3d, SLine3d, GPoint3d, GVector3d>(
        lines, s, [&](const GVector3d& v) { return GVector3d(v, lines.normal); },
        [&](const GPoint3d& m) { return PtInLines(lines, m); });
}

bool LinkLinesGroup(SArray<SArray<int>>& groups, const SLines2d& lines) { return LinkGroups(groups, lines); }
bool LinkLinesGroup(SArray<SArray<int>>& groups, const SLines3d& lines) { return LinkGroups(groups, lines); }
