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
//
// A work list in which no segment acts on an earlier one (a settled loop,
// such as what an earlier merge left) merged into a small loop needs no
// lookup either: an unchanged work segment can only act with the loop's own
// segments and with segments the merge has changed, so only those are
// watched; a changed segment is compared with all.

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

enum class Mode {
    Scan,    // every segment, on the loop itself
    Indexed, // through a grid of segment boxes
    Watched, // a settled work list: the loop's and the changed segments
};

// Whether t and s, which do not act under the normal n, do not act either
// under any normal within `drift` of n. Joins and cancellations do not ask
// the normal; an opposite overlap does, by how far the start of t lies from
// the line of s across it in the plane and out of the plane. Where those
// two cannot both come within their tolerances the pair is safe: t's start
// then lies farther from s's line than they allow for s tilted out of the
// plane by no more than it is under n, plus the drift.
bool Safe(const SLine3d& t, const SLine3d& s, const GVector3d& n, double drift)
{
    if (t.start == s.end || t.end == s.start || t.start == s.start || t.end == s.end)
        return true;
    const GPoint3d u = s.end - s.start;
    const GPoint3d as = t.start - s.start;
    const GPoint3d be = t.end - s.end;
    const bool ahead = (u.x * as.x + u.y * as.y + u.z * as.z) > 0 && (u.x * be.x + u.y * be.y + u.z * be.z) < 0;
    if (!ahead || t.IsParallel(s) != -1)
        return true;
    const double lu = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    const double la = std::sqrt(as.x * as.x + as.y * as.y + as.z * as.z);
    if (!(lu > 0) || !std::isfinite(lu) || !std::isfinite(la))
        return false;
    const double tilt = std::fabs(n.x * u.x + n.y * u.y + n.z * u.z) / lu + drift;
    if (!(tilt < 0.5))
        return false;
    // Distance of t's start from the line of s.
    const double cx = as.y * u.z - as.z * u.y, cy = as.z * u.x - as.x * u.z, cz = as.x * u.y - as.y * u.x;
    const double d = std::sqrt(cx * cx + cy * cy + cz * cz) / lu;
    const double reach = 1e-8 + (1e-4 + tilt * la) / std::sqrt(1 - tilt * tilt);
    return d > reach * (1 + 1e-6) + 1e-12 * la;
}

// Whether t, before s in a loop, and s neither act under n nor could under
// a normal within `drift` of it.
bool Quiet(const SLine3d& t, const SLine3d& s, const GVector3d& n, double drift)
{
    SLine3d a = t, b = s;
    uint64_t splits = 1;
    bool split = false;
    std::vector<SLine3d> spare;
    return Visit(a, b, n, false, splits, spare, split) == Step::Next && Safe(t, s, n, drift);
}

// The loop under merge. Scanning merges work on the loop itself, a
// segment's id being its index. The others keep the segments by a stable id
// in loop order (a removal only marks its segment dead, WriteBack compacts)
// with a grid of segment boxes: indexed merges of them all, watched merges
// of the segments an unchanged work segment can meet (the loop's own and
// those that changed), which are also listed.
class MergeLoop {
public:
    // drift: watched merges look as far as Safe needs within it.
    MergeLoop(SLines3d& loop, const std::vector<SLine3d>& work, Mode mode, double drift)
        : m_loop(loop), m_indexed(mode != Mode::Scan), m_watched(mode == Mode::Watched), m_drift(drift)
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
        if (!(std::isfinite(m_cell) && m_cell > 0)) {
            m_cell = 0; // no grid: watched merges go through their list
            m_indexed = m_watched;
            if (!m_indexed)
                return;
        }
        m_segs.reserve(size_t(count) + work.size());
        for (int i = 0; i < count; ++i)
            Append(loop[i], true);
    }

    SLine3d& operator[](int id) { return m_indexed ? m_segs[size_t(id)] : m_loop[id]; }

    // changed: s is not the work segment it was (only watched merges ask).
    // The new segment's id.
    int Append(const SLine3d& s, bool changed)
    {
        if (!m_indexed) {
            m_loop.Add(s);
            return int(m_loop.GetSize()) - 1;
        }
        m_segs.push_back(s);
        m_alive.push_back(1);
        m_watching.push_back(0);
        if (!m_watched || changed)
            Moved(int(m_segs.size()) - 1);
        return int(m_segs.size()) - 1;
    }

    // Whether segment id (live) and every other live segment, in loop
    // order, neither act nor are less than Safe (watched merges).
    bool Settles(int id, const GVector3d& n, double drift)
    {
        m_scanned += m_segs.size();
        for (int other = 0; other < int(m_segs.size()); ++other) {
            if (other == id || !m_alive[size_t(other)])
                continue;
            const SLine3d& t = m_segs[size_t(std::min(id, other))];
            const SLine3d& s = m_segs[size_t(std::max(id, other))];
            if (s.start != s.end && !Quiet(t, s, n, drift))
                return false;
        }
        return true;
    }

    bool Alive(int id) const { return !m_indexed || m_alive[size_t(id)]; }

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
        if (!m_indexed)
            return;
        if (m_watched) {
            if (!m_watching[size_t(id)]) {
                m_watching[size_t(id)] = 1;
                m_watch.push_back(id);
            }
            const Box b = BoxOf(m_segs[size_t(id)]);
            for (int k = 0; k < 3; ++k) {
                m_watchBox.lo[k] = std::min(m_watchBox.lo[k], b.lo[k]);
                m_watchBox.hi[k] = std::max(m_watchBox.hi[k], b.hi[k]);
            }
        }
        Place(id);
    }

    // Starts a pass over the live segments below id `below` that may act on
    // s, last first; Next gives them one by one and then -1. unchanged: s is
    // a work segment as it came (only watched merges ask).
    void Begin(const SLine3d& s, const GVector3d& n, int below, bool unchanged)
    {
        if (!m_indexed) {
            m_next = std::min(below, int(m_loop.GetSize()));
            return;
        }
        m_found.clear();
        m_next = 0;
        double reach = 0;
        // Most unchanged segments lie away from all that are watched; a short
        // watch list is quicker to go through than the grid.
        if (m_watched && !unchanged) {
            m_scanned += uint64_t(std::min(below, int(m_segs.size())));
        } else if (m_watched && Reach(s, n, reach) && !Meet(BoxWide(s, reach), m_watchBox)) {
            return;
        } else if ((!m_watched || m_watch.size() > 32) && Reach(s, n, reach) &&
                   Gather(BoxWide(s, reach), below, m_found)) {
            return;
        } else if (m_watched) {
            m_found.clear();
            for (int id : m_watch)
                if (id < below && m_alive[size_t(id)])
                    m_found.push_back(id);
            std::sort(m_found.begin(), m_found.end(), [](int x, int y) { return x > y; });
            return;
        }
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

    // How many segments the passes of changed segments have gone through.
    uint64_t Scanned() const { return m_scanned; }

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
        const double c =
            std::fabs(n.x * (s.end.x - s.start.x) + n.y * (s.end.y - s.start.y) + n.z * (s.end.z - s.start.z)) / ls +
            m_drift;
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
        if (m_cell == 0)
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
        if (m_cell == 0 || !Range(q, lo, hi))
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
    bool m_watched;
    double m_drift;
    int m_next = -1;
    std::vector<int> m_watch;
    std::vector<char> m_watching;
    Box m_watchBox{{INFINITY, INFINITY, INFINITY}, {-INFINITY, -INFINITY, -INFINITY}}; // of all watched
    uint64_t m_scanned = 0;
    std::vector<int> m_found;
    double m_cell = 0;
    double m_longest = 0;
    std::vector<SLine3d> m_segs;
    std::vector<char> m_alive;
    celltable::CellTable m_grid;
    std::vector<int> m_wide;
};

// Sound loops need far fewer overlap splits than the square of the segment
// count; loops whose ends are equal only within the tolerance can split the
// same two pieces back and forth for ever, so past that bound overlaps are
// no longer split (joins and cancellations still are).
// False (watched merges only): the changed segments have cost more passes
// than `scanLimit` segments, and the merge stopped half way.
// drift: in watched merges, the report keeps the loop settled only where
// every pair the merge compared is Safe within it.
bool Merge(SLines3d& loop, std::vector<SLine3d>& work, const GVector3d& n, bool faceRule, MergeReport* report,
           Mode mode, uint64_t scanLimit, double drift)
{
    if (report) {
        *report = MergeReport();
        // Only a watched merge sees every pair that can have changed.
        report->keepsSettled = mode == Mode::Watched;
    }
    const uint64_t segments = uint64_t(work.size()) + uint64_t(loop.GetSize()) + 1;
    uint64_t splitsLeft = 4 * segments * segments;
    const size_t given = work.size();
    MergeLoop merged(loop, work, mode, mode == Mode::Watched ? drift : 0.0);
    std::vector<int> recheck;
    for (size_t w = 0; w < work.size(); ++w) {
        SLine3d s = work[w];
        if (s.start == s.end)
            continue;
        bool unchanged = w < given;
        bool turned = false; // s took a start from below
        bool dropped = false;
        int below = INT_MAX;
        bool scan = true;
        while (scan && !dropped) {
            scan = false;
            merged.Begin(s, n, below, unchanged);
            if (merged.Scanned() > scanLimit)
                return false;
            for (int id = merged.Next(); id >= 0; id = merged.Next()) {
                bool split = false;
                const Step step = Visit(merged[id], s, n, faceRule, splitsLeft, work, split);
                if (step == Step::Next) {
                    if (report && report->keepsSettled && !Safe(merged[id], s, n, drift))
                        report->keepsSettled = false;
                    continue;
                }
                unchanged = false;
                if (report) {
                    report->acted = true;
                    report->split = report->split || split;
                }
                if (step == Step::Below) {
                    // Both changed after other segments were compared with
                    // them: a watched merge compares them again at the end.
                    merged.Moved(id);
                    below = id;
                    turned = true;
                    recheck.push_back(id);
                } else {
                    merged.Kill(id);
                    dropped = step == Step::Cancel;
                    below = INT_MAX;
                }
                scan = true;
                break;
            }
        }
        if (!dropped) {
            const int id = merged.Append(s, !unchanged);
            if (turned)
                recheck.push_back(id);
        }
    }
    if (report && splitsLeft == 0)
        report->keepsSettled = false;
    std::sort(recheck.begin(), recheck.end());
    recheck.erase(std::unique(recheck.begin(), recheck.end()), recheck.end());
    for (int id : recheck) {
        if (!report || !report->keepsSettled)
            break;
        if (merged.Alive(id) && (merged.Scanned() > scanLimit || !merged.Settles(id, n, drift)))
            report->keepsSettled = false;
    }
    merged.WriteBack();
    return true;
}

} // namespace

int IndexThreshold() { return g_threshold.load(); }

void SetIndexThreshold(int segments) { g_threshold.store(segments); }

void MergeSpace(SLines3d& loop, std::vector<SLine3d> work, const GVector3d& n, bool faceRule, MergeReport* report)
{
    // A lookup pays off once a good number of segments come in at a time.
    const int threshold = IndexThreshold();
    const uint64_t segments = uint64_t(work.size()) + uint64_t(loop.GetSize()) + 1;
    const bool indexed = !faceRule && (threshold <= 0 || (work.size() >= 16 && segments > uint64_t(threshold)));
    Merge(loop, work, n, faceRule, report, indexed ? Mode::Indexed : Mode::Scan, UINT64_MAX, 0);
}

void MergeSettled(SLines3d& loop, std::vector<SLine3d> work, const GVector3d& n, double drift, MergeReport* report)
{
    // Worth it as long as few segments change: past a few dozen passes over
    // everything the merge starts again with the lookup.
    {
        const SLines3d before = loop;
        const size_t given = work.size();
        const uint64_t limit = 32 * (uint64_t(given) + uint64_t(loop.GetSize()));
        if (Merge(loop, work, n, false, report, Mode::Watched, limit, drift))
            return;
        loop = before;
        work.resize(given);
    }
    MergeSpace(loop, std::move(work), n, false, report);
}

bool Settled(const SLines3d& loop, double drift)
{
    // Every pair is compared: larger loops are not asked.
    const int count = int(loop.GetSize());
    if (count > 512)
        return false;
    for (int k = 1; k < count; ++k) {
        if (loop[k].start == loop[k].end)
            continue; // never merged in
        for (int j = 0; j < k; ++j)
            if (!Quiet(loop[j], loop[k], loop.normal, drift))
                return false;
    }
    return true;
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
