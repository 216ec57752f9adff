// The loop-joining merge of space loops.
//
// Every segment of the work list is compared with the loop's segments from
// the last to the first; the first that joins, cancels or overlaps it acts,
// and after a join or a split the scan starts again from the (new) last
// segment. Merging whole loops this way is quadratic in the segment count,
// and merging many coplanar loops one after another is cubic, so larger
// merges look the partners of a segment up in a grid of segment boxes
// instead. Only segments whose boxes come near enough can act at all, so the
// lookup visits the same acting segments in the same order as the full scan
// and gives the same loop.

#include "object/lines_merge.h"

#include "object/celltable.h"
#include "object/tolerance.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace linesmerge {
namespace {

std::atomic<int> g_threshold{64};

struct Box {
    double lo[3], hi[3];
};

Box BoxOf(const SLine3d& s)
{
    Box b;
    const double a[3] = {s.start.x, s.start.y, s.start.z}, e[3] = {s.end.x, s.end.y, s.end.z};
    for (int k = 0; k < 3; ++k) {
        b.lo[k] = std::min(a[k], e[k]);
        b.hi[k] = std::max(a[k], e[k]);
    }
    return b;
}

bool Meet(const Box& a, const Box& b)
{
    for (int k = 0; k < 3; ++k)
        if (a.hi[k] < b.lo[k] || b.hi[k] < a.lo[k])
            return false;
    return true;
}

double Length(const SLine3d& s) { return s.start.GetLength(s.end); }

double Magnitude(const SLine3d& s)
{
    return std::max({std::fabs(s.start.x), std::fabs(s.start.y), std::fabs(s.start.z), std::fabs(s.end.x),
                     std::fabs(s.end.y), std::fabs(s.end.z)});
}

// One step of the scan: what segment t of the loop does to s.
enum class Step {
    Next,    // nothing: go on with the previous segment
    Cancel,  // s runs t back: both go
    Restart, // t was taken into s (or split off): t goes, scan again from the last
    Below,   // t and s exchanged their starts: go on below t
};

Step Visit(SLine3d& t, SLine3d& s, const GVector3d& n, bool faceRule, uint64_t& splitsLeft,
           std::vector<SLine3d>& work, bool& split)
{
    // The parallel test is the costly one: it is asked only where a join or
    // an overlap is still possible.
    if (t.start == s.end) {
        if (t.end == s.start)
            return Step::Cancel;
        if (t.IsParallel(s) != 0) {
            s.end = t.end;
            return Step::Restart;
        }
    } else if (t.end == s.start) {
        if (t.IsParallel(s) != 0) {
            s.start = t.start;
            return Step::Restart;
        }
    } else if (t.start != s.start && t.end != s.end) {
        const GPoint3d u = s.end - s.start;
        const GPoint3d as = t.start - s.start;
        const GPoint3d be = t.end - s.end;
        const bool ahead = (u.x * as.x + u.y * as.y + u.z * as.z) > 0 && (u.x * be.x + u.y * be.y + u.z * be.z) < 0;
        if (ahead && t.IsParallel(s) == -1) {
            const GVector3d un(s.start, s.end);
            const GVector3d v(un, n);
            const bool inPlane = faceRule || std::fabs(n * as) <= 0.0001;
            const bool onLine = faceRule ? std::fabs(v * as) <= 0.0001 : (!v.IsZero() && std::fabs(v * as) <= 1e-8);
            if (inPlane && onLine && splitsLeft > 0) {
                const GPoint3d ba = t.end - t.start;
                const double uu = u.x * u.x + u.y * u.y + u.z * u.z;
                const double bb = ba.x * ba.x + ba.y * ba.y + ba.z * ba.z;
                if (!faceRule && uu <= bb) {
                    const GPoint3d a = t.start;
                    t.start = s.start;
                    s.start = a;
                    return Step::Below;
                }
                --splitsLeft;
                split = true;
                work.push_back(SLine3d(s.start, t.end));
                s.start = t.start;
                return Step::Restart;
            }
        }
    }
    return Step::Next;
}

// The loop under merge. Small merges work on the loop itself, a segment's id
// being its index. Indexed merges keep the segments by a stable id in loop
// order (a removal only marks its segment dead, WriteBack compacts) with a
// grid of their boxes.
class MergeLoop {
public:
    MergeLoop(SLines3d& loop, const std::vector<SLine3d>& work, bool indexed) : m_loop(loop), m_indexed(indexed)
    {
        if (!m_indexed)
            return;
        const int count = int(loop.GetSize());
        double sum = 0;
        size_t used = 0;
        auto take = [&](const SLine3d& s) {
            const double l = Length(s);
            if (std::isfinite(l) && l > 0) {
                sum += l;
                ++used;
            }
        };
        for (int i = 0; i < count; ++i)
            take(loop[i]);
        for (const SLine3d& s : work)
            take(s);
        m_cell = used ? std::max(sum / double(used), 1e-3) : 0.0;
        m_indexed = std::isfinite(m_cell) && m_cell > 0;
        if (!m_indexed)
            return;
        m_segs.reserve(size_t(count) + work.size());
        for (int i = 0; i < count; ++i)
            Append(loop[i]);
    }

    SLine3d& operator[](int id) { return m_indexed ? m_segs[size_t(id)] : m_loop[id]; }

    void Append(const SLine3d& s)
    {
        if (!m_indexed) {
            m_loop.Add(s);
            return;
        }
        m_segs.push_back(s);
        m_alive.push_back(1);
        Place(int(m_segs.size()) - 1);
    }

    void Kill(int id)
    {
        if (m_indexed)
            m_alive[size_t(id)] = 0;
        else
            m_loop.RemoveAt(id);
    }

    // After segment id changed its ends.
    void Moved(int id)
    {
        if (m_indexed)
            Place(id);
    }

    // Starts a pass over the live segments below id `below` that may act on
    // s, last first; Next gives them one by one and then -1.
    void Begin(const SLine3d& s, const GVector3d& n, int below)
    {
        if (!m_indexed) {
            m_next = std::min(below, int(m_loop.GetSize()));
            return;
        }
        m_found.clear();
        m_next = 0;
        double reach = 0;
        if (Reach(s, n, reach) && Gather(BoxWide(s, reach), below, m_found))
            return;
        m_found.clear();
        for (int id = std::min(below, int(m_segs.size())) - 1; id >= 0; --id)
            if (m_alive[size_t(id)])
                m_found.push_back(id);
    }

    int Next()
    {
        if (!m_indexed)
            return --m_next; // -1 after index 0
        return m_next < int(m_found.size()) ? m_found[size_t(m_next++)] : -1;
    }

    // Puts an indexed merge's live segments back into the loop, in order.
    void WriteBack()
    {
        if (!m_indexed)
            return;
        int live = 0;
        for (char a : m_alive)
            live += a;
        m_loop.SetSize(live);
        int at = 0;
        for (size_t id = 0; id < m_segs.size(); ++id)
            if (m_alive[id])
                m_loop[at++] = m_segs[id];
    }

private:
    static Box BoxWide(const SLine3d& s, double e)
    {
        Box b = BoxOf(s);
        for (int k = 0; k < 3; ++k) {
            b.lo[k] -= e;
            b.hi[k] += e;
        }
        return b;
    }

    // How far from s a segment that can act on s may lie at most: a shared
    // end lies within 0.0001 on each axis; an opposite overlap needs a piece
    // of the other segment beside s, within 1e-8 of s's line in the plane
    // and 0.0001 across it (both measured at the other segment's start, whose
    // distance along s is below the two lengths), turned from s by no more
    // than the parallel tolerance. False: no bound (the full scan decides).
    bool Reach(const SLine3d& s, const GVector3d& n, double& reach) const
    {
        const double ls = Length(s);
        const double nn = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (!(ls > 0) || !std::isfinite(ls) || !(nn >= 0.999 && nn <= 1.001) || !std::isfinite(m_longest))
            return false;
        const double c = std::fabs(n.x * (s.end.x - s.start.x) + n.y * (s.end.y - s.start.y) + n.z * (s.end.z - s.start.z)) / ls;
        if (!(c <= 0.01))
            return false;
        const double across = std::sqrt(std::max(0.0, nn * nn - c * c));
        const double turn = std::min(1.0, 2.0 * std::fabs(ZERO2));
        const double overlap = 1e-8 + (1e-4 + (ls + m_longest) * c) / across + m_longest * turn;
        reach = (1e-4 + overlap) * 1.01 + 1e-12 * (Magnitude(s) + ls + m_longest) + 1e-9;
        return std::isfinite(reach);
    }

    bool CellOf(double v, int64_t& c) const
    {
        const double q = std::floor(v / m_cell);
        if (!(std::fabs(q) < 1e15))
            return false;
        c = int64_t(q);
        return true;
    }

    // The cell ranges of a box; false when it lies off the grid or covers too
    // many cells to be worth it.
    bool Range(const Box& b, int64_t lo[3], int64_t hi[3]) const
    {
        double cells = 1;
        for (int k = 0; k < 3; ++k) {
            if (!CellOf(b.lo[k], lo[k]) || !CellOf(b.hi[k], hi[k]))
                return false;
            cells *= double(hi[k] - lo[k] + 1);
        }
        return cells <= 64;
    }

    void Place(int id)
    {
        const SLine3d& s = m_segs[size_t(id)];
        const double length = Length(s);
        m_longest = std::isfinite(length) ? std::max(m_longest, length) : INFINITY;
        if (!m_indexed)
            return;
        int64_t lo[3], hi[3];
        if (!Range(BoxOf(s), lo, hi)) {
            m_wide.push_back(id);
            return;
        }
        celltable::ForEachCell(lo, hi, [&](uint64_t key) { m_grid.Add(key, id); });
    }

    bool Gather(const Box& q, int below, std::vector<int>& out) const
    {
        int64_t lo[3], hi[3];
        if (!Range(q, lo, hi))
            return false;
        auto offer = [&](int id) {
            if (id < below && m_alive[size_t(id)] && Meet(BoxOf(m_segs[size_t(id)]), q))
                out.push_back(id);
        };
        celltable::ForEachCell(lo, hi, [&](uint64_t key) { m_grid.ForEach(key, offer); });
        for (int id : m_wide)
            offer(id);
        std::sort(out.begin(), out.end(), [](int a, int b) { return a > b; });
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return true;
    }

    SLines3d& m_loop;
    bool m_indexed;
    int m_next = -1;
    std::vector<int> m_found;
    double m_cell = 0;
    double m_longest = 0;
    std::vector<SLine3d> m_segs;
    std::vector<char> m_alive;
    celltable::CellTable m_grid;
    std::vector<int> m_wide;
};

} // namespace

int IndexThreshold() { return g_threshold.load(); }

void SetIndexThreshold(int segments) { g_threshold.store(segments); }

// Sound loops need far fewer overlap splits than the square of the segment
// count; loops whose ends are equal only within the tolerance can split the
// same two pieces back and forth for ever, so past that bound overlaps are
// no longer split (joins and cancellations still are).
void MergeSpace(SLines3d& loop, std::vector<SLine3d> work, const GVector3d& n, bool faceRule, MergeReport* report)
{
    if (report)
        *report = MergeReport();
    const uint64_t segments = uint64_t(work.size()) + uint64_t(loop.GetSize()) + 1;
    uint64_t splitsLeft = 4 * segments * segments;
    // A lookup pays off once a good number of segments come in at a time.
    const int threshold = IndexThreshold();
    const bool indexed = !faceRule && (threshold <= 0 || (work.size() >= 16 && segments > uint64_t(threshold)));
    MergeLoop merged(loop, work, indexed);
    for (size_t w = 0; w < work.size(); ++w) {
        SLine3d s = work[w];
        if (s.start == s.end)
            continue;
        bool dropped = false;
        int below = INT_MAX;
        bool scan = true;
        while (scan && !dropped) {
            scan = false;
            merged.Begin(s, n, below);
            for (int id = merged.Next(); id >= 0; id = merged.Next()) {
                bool split = false;
                const Step step = Visit(merged[id], s, n, faceRule, splitsLeft, work, split);
                if (step == Step::Next)
                    continue;
                if (report) {
                    report->acted = true;
                    report->split = report->split || split;
                }
                if (step == Step::Below) {
                    merged.Moved(id);
                    below = id;
                } else {
                    merged.Kill(id);
                    dropped = step == Step::Cancel;
                    below = INT_MAX;
                }
                scan = true;
                break;
            }
        }
        if (!dropped)
            merged.Append(s);
    }
    merged.WriteBack();
}

void SeriesMerge::Add(const SLine3d* segments, int count, const GVector3d& n)
{
    if (!m_ends.empty() && std::memcmp(&n, &m_normal, sizeof n) != 0)
        Flush();
    m_normal = n;
    m_work.insert(m_work.end(), segments, segments + count);
    m_ends.push_back(m_work.size());
}

void SeriesMerge::Flush()
{
    if (m_ends.size() > 1) {
        const SLines3d before = m_loop;
        MergeReport report;
        MergeSpace(m_loop, m_work, m_normal, false, &report);
        if (report.split) {
            m_loop = before;
            size_t from = 0;
            for (size_t end : m_ends) {
                MergeSpace(m_loop, std::vector<SLine3d>(m_work.begin() + from, m_work.begin() + end), m_normal,
                           false);
                from = end;
            }
        }
    } else if (m_ends.size() == 1) {
        MergeSpace(m_loop, std::move(m_work), m_normal, false);
    }
    m_work.clear();
    m_ends.clear();
}

} // namespace linesmerge
