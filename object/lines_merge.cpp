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
// The arrangement of coplanar loops merges each loop into the one before it
// that shares its plane, so one loop can grow through thousands of merges,
// each into a small loop. Its loops are kept as chains (segments by key in
// loop order, with their grid) that live on from merge to merge: a settled
// loop (no segment of it acts on an earlier one) taken into a smaller one
// keeps its chain, and only its segments that can meet the smaller loop's,
// or those the merge changed, are compared at all.

#include "object/lines_merge.h"

#include "object/cellindex.h"
#include "object/tolerance.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <queue>
#include <unordered_set>
#include <utility>

namespace linesmerge {

// A segment's box.
using Box = SCellBox;

namespace {

// Segment ids by the grid cells their boxes cover; a segment covering more
// than 64 cells, or lying off the grid, is filed as wide. Entries are not
// removed: a moved segment is filed again, and lookups check the boxes.
// cell: the cells' size; 0 or less for no grid (every lookup fails).
SCellIndex SegmentGrid(double cell) { return SCellIndex(cell, 64, 1e15); }

std::atomic<int> g_threshold{64};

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

// Ids last first, each once.
void LastFirst(std::vector<int>& ids)
{
    std::sort(ids.begin(), ids.end(), [](int a, int b) { return a > b; });
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

double Length(const SLine3d& s) { return s.start.GetLength(s.end); }

double Magnitude(const SLine3d& s)
{
    return std::max({std::fabs(s.start.x), std::fabs(s.start.y), std::fabs(s.start.z), std::fabs(s.end.x),
                     std::fabs(s.end.y), std::fabs(s.end.z)});
}

// GPoint3d's equality, always inline: the scans compare ends in their
// innermost loops.
[[gnu::always_inline]] inline bool Same(const GPoint3d& a, const GPoint3d& b)
{
    return GeomWithin(a.x - b.x, kGeomPointTol) && GeomWithin(a.y - b.y, kGeomPointTol) &&
           GeomWithin(a.z - b.z, kGeomPointTol);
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
    if (Same(t.start, s.end)) {
        if (Same(t.end, s.start))
            return Step::Cancel;
        if (t.IsParallel(s) != 0) {
            s.end = t.end;
            return Step::Restart;
        }
    } else if (Same(t.end, s.start)) {
        if (t.IsParallel(s) != 0) {
            s.start = t.start;
            return Step::Restart;
        }
    } else if (!Same(t.start, s.start) && !Same(t.end, s.end)) {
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

// The scan of one work segment s against the loop it is merged into: the
// loop's segments below id `below` that may act on s, last first, are those
// gather(below) lists in its vector, or where it returns a count instead
// (not below 0) the ids from that count less one down to 0; at(id) gives a
// segment. The first that acts ends the pass: where it exchanged its start
// with s the scan goes on below it, where it went (and s too, where they
// cancelled) it starts again from `top`. stepped(id, step, split) hears
// every step before the loop is scanned on, Next ones too. True when s was
// dropped.
template <class Gather, class At, class Stepped>
[[gnu::always_inline]] inline bool ScanSegment(SLine3d& s, int top, const GVector3d& normal, bool faceRule, uint64_t& splitsLeft,
                 std::vector<SLine3d>& work, Gather&& gather, At&& at, Stepped&& stepped)
{
    bool dropped = false;
    int below = top;
    for (bool scan = true; scan && !dropped;) {
        scan = false;
        std::vector<int>* listed = nullptr;
        const int count = gather(below, listed);
        const int* ids = count >= 0 ? nullptr : listed->data();
        const int n = count >= 0 ? count : int(listed->size());
        for (int k = 0; k < n; ++k) {
            const int id = ids ? ids[k] : count - 1 - k;
            bool split = false;
            const Step step = Visit(at(id), s, normal, faceRule, splitsLeft, work, split);
            stepped(id, step, split);
            if (step == Step::Next)
                continue;
            if (step == Step::Below) {
                below = id;
            } else {
                dropped = step == Step::Cancel;
                below = top;
            }
            scan = true;
            break;
        }
    }
    return dropped;
}

// The grid cell for a set of segments: their mean length, at least 1e-3; 0
// (no grid) without a usable length.
template <class Each>
double CellFor(Each&& each)
{
    double sum = 0;
    size_t used = 0;
    each([&](const SLine3d& s) {
        const double l = Length(s);
        if (std::isfinite(l) && l > 0) {
            sum += l;
            ++used;
        }
    });
    const double cell = used ? std::max(sum / double(used), 1e-3) : 0.0;
    return std::isfinite(cell) ? cell : 0.0;
}

Box BoxWide(const SLine3d& s, double e)
{
    Box b = BoxOf(s);
    for (int k = 0; k < 3; ++k) {
        b.lo[k] -= e;
        b.hi[k] += e;
    }
    return b;
}

// How far from a segment of length ls, magnitude mag and tilt c out of the
// plane of normal n (of length nn) a segment that can act on it may lie at
// most, the longest segment about being `longest`: a shared end lies within
// 0.0001 on each axis; an opposite overlap needs a piece of the other
// segment beside it, within 1e-8 of its line in the plane and 0.0001 across
// it (both measured at the other segment's start, whose distance along it
// is below the two lengths), turned from it by no more than the parallel
// tolerance. False: no bound (a full scan decides).
bool ReachFor(double ls, double mag, double c, double nn, double longest, double& reach)
{
    if (!(ls > 0) || !std::isfinite(ls) || !(nn >= 0.999 && nn <= 1.001) || !std::isfinite(longest))
        return false;
    if (!(c <= 0.01))
        return false;
    const double across = std::sqrt(std::max(0.0, nn * nn - c * c));
    const double turn = std::min(1.0, 2.0 * std::fabs(ZERO2));
    const double overlap = 1e-8 + (1e-4 + (ls + longest) * c) / across + longest * turn;
    reach = (1e-4 + overlap) * 1.01 + 1e-12 * (mag + ls + longest) + 1e-9;
    return std::isfinite(reach);
}

double Tilt(const SLine3d& s, const GVector3d& n)
{
    return std::fabs(n.x * (s.end.x - s.start.x) + n.y * (s.end.y - s.start.y) + n.z * (s.end.z - s.start.z)) /
           Length(s);
}

double NormLength(const GVector3d& n) { return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z); }

// The reach of s under n, the tilt raised by `drift` where pairs are also to
// be Safe.
bool ReachOf(const SLine3d& s, const GVector3d& n, double longest, double drift, double& reach)
{
    return ReachFor(Length(s), Magnitude(s), Tilt(s, n) + drift, NormLength(n), longest, reach);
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
        m_grid = SegmentGrid(CellFor([&](auto&& take) {
            for (int i = 0; i < count; ++i)
                take(loop[i]);
            for (const SLine3d& s : work)
                take(s);
        }));
        m_indexed = m_grid.Usable();
        if (!m_indexed)
            return;
        m_segs.reserve(size_t(count) + work.size());
        m_alive.reserve(size_t(count) + work.size());
        m_grid.Reserve(size_t(count) + work.size(), 2 * (size_t(count) + work.size()));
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

    // The live segments below id `below` that may act on s, last first, as
    // ScanSegment's gather lists them: a small merge takes every segment
    // below (their count), an indexed one those it lists.
    int Candidates(const SLine3d& s, const GVector3d& n, int below, std::vector<int>*& listed)
    {
        if (!m_indexed)
            return std::min(below, int(m_loop.GetSize()));
        m_found.clear();
        double reach = 0;
        if (!Reach(s, n, reach) || !Gather(BoxWide(s, reach), below, m_found)) {
            m_found.clear();
            for (int id = std::min(below, int(m_segs.size())) - 1; id >= 0; --id)
                if (m_alive[size_t(id)])
                    m_found.push_back(id);
        }
        listed = &m_found;
        return -1;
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
    bool Reach(const SLine3d& s, const GVector3d& n, double& reach) const
    {
        return ReachOf(s, n, m_longest, 0, reach);
    }

    void Place(int id)
    {
        const SLine3d& s = m_segs[size_t(id)];
        const double length = Length(s);
        m_longest = std::isfinite(length) ? std::max(m_longest, length) : INFINITY;
        m_grid.Add(id, BoxOf(s));
    }

    bool Gather(const Box& q, int below, std::vector<int>& out) const
    {
        const bool near = m_grid.Near(q, [&](int id) {
            if (id < below && m_alive[size_t(id)] && Meet(BoxOf(m_segs[size_t(id)]), q))
                out.push_back(id);
        });
        if (!near)
            return false;
        LastFirst(out);
        return true;
    }

    SLines3d& m_loop;
    bool m_indexed;
    std::vector<int> m_found;
    double m_longest = 0;
    std::vector<SLine3d> m_segs;
    std::vector<char> m_alive;
    SCellIndex m_grid;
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

// Whether t and s, in either order, can neither act nor be other than Safe
// under any normal: only opposite parallels overlap, parallels of one
// direction join only end to start, and others only cancel where both ends
// meet. Most segments near one another in a crowded plane are inert.
bool Inert(const SLine3d& t, const SLine3d& s)
{
    const bool startOnEnd = Same(t.start, s.end), endOnStart = Same(t.end, s.start);
    if (!startOnEnd && !endOnStart) {
        // Only opposite parallels act, and segments that do not run against
        // each other (their directions' product not below 0) are not such.
        const GPoint3d a = t.end - t.start, b = s.end - s.start;
        return a.x * b.x + a.y * b.y + a.z * b.z >= 0 || t.IsParallel(s) != -1;
    }
    return !(startOnEnd && endOnStart) && t.IsParallel(s) == 0;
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

// A settled loop: no segment of it acts on an earlier one, under its normal
// or any normal within `drift` of it, so that merging it into an empty loop
// under such a normal leaves it as it is. Every pair is compared: loops of
// many segments are not asked (false).
bool Settled(const SLines3d& loop, double drift)
{
    const int count = int(loop.GetSize());
    if (count > 512)
        return false;
    for (int k = 0; k < count; ++k) {
        if (loop[k].start == loop[k].end)
            return false; // merging it in would drop it
        for (int j = 0; j < k; ++j)
            if (!Quiet(loop[j], loop[k], loop.normal, drift))
                return false;
    }
    return true;
}

} // namespace

// A loop of the arrangement that has taken others in (ArrangedLoops keeps
// them): its segments by key in loop order (keys below zero were put in
// front, those from zero on behind), a removal only marking its segment
// dead, with a grid of their boxes and the bounds a reach needs.
class Chain {
public:
    struct Seg {
        SLine3d line;
        int changed = -1; // the merge that changed it last
        bool alive = true;
    };

    explicit Chain(const SLines3d& loop)
        : m_normal(loop.normal),
          m_grid(SegmentGrid(CellFor([&](auto&& take) {
              for (int i = 0; i < loop.GetSize(); ++i)
                  take(loop[i]);
          })))
    {
        for (int i = 0; i < loop.GetSize(); ++i)
            Append(loop[i], loop.normal);
    }

    int Lo() const { return -int(m_front.size()); }
    int Hi() const { return int(m_back.size()); } // one past the last
    Seg& At(int key) { return key < 0 ? m_front[size_t(-key - 1)] : m_back[size_t(key)]; }
    const Seg& At(int key) const { return key < 0 ? m_front[size_t(-key - 1)] : m_back[size_t(key)]; }
    int Live() const { return m_live; }
    void SetNormal(const GVector3d& n) { m_normal = n; }

    int First() const
    {
        int key = Lo();
        while (key < Hi() && !At(key).alive)
            ++key;
        return key;
    }

    // n: the normal the segment's tilt is taken under.
    int Append(const SLine3d& s, const GVector3d& n)
    {
        m_back.push_back(Seg{s});
        ++m_live;
        Place(Hi() - 1, n);
        return Hi() - 1;
    }

    // Puts segments in front, in their order.
    void Prepend(const std::vector<SLine3d>& segs, const GVector3d& n)
    {
        for (size_t k = segs.size(); k-- > 0;) {
            m_front.push_back(Seg{segs[k]});
            ++m_live;
            Place(Lo(), n);
        }
    }

    void Kill(int key)
    {
        if (At(key).alive) {
            At(key).alive = false;
            --m_live;
        }
    }

    // After segment key changed its ends.
    void Moved(int key, int changed, const GVector3d& n)
    {
        At(key).changed = changed;
        Place(key, n);
    }

    // The live keys below `below` that may lie within reach of s's box (all
    // where the grid cannot tell), last first.
    void Gather(const Box& q, int below, std::vector<int>& out)
    {
        Gather(q, below, out, [](const SLine3d&) { return true; });
    }

    // As Gather, keeping only the segments `wanted` takes.
    // Segments found dead leave the cells looked in for good: a chain that
    // takes in thousands of loops about one place would otherwise look at
    // every segment it ever held there.
    template <class Wanted>
    void Gather(const Box& q, int below, std::vector<int>& out, Wanted&& wanted)
    {
        out.clear();
        auto offer = [&](int key) {
            if (!At(key).alive)
                return false;
            if (key < below && Meet(BoxOf(At(key).line), q) && wanted(At(key).line))
                out.push_back(key);
            return true;
        };
        if (!m_grid.Sweep(q, offer)) {
            out.clear();
            for (int key = std::min(below, Hi()) - 1; key >= Lo(); --key)
                if (At(key).alive && wanted(At(key).line))
                    out.push_back(key);
            return;
        }
        LastFirst(out);
    }

    double Longest() const { return m_longest; }

    // The reach of every segment of the chain under normals within `drift`
    // of those it was placed under, tilted by a further `drift` for Safe.
    bool ReachAll(double drift, double& reach) const
    {
        return ReachFor(m_longest, m_magnitude, m_tilt + 2 * drift, 1.0, m_longest, reach);
    }

    // The live segments in order.
    SLines3d Loop() const
    {
        SLines3d r(m_normal);
        r.SetSize(m_live);
        int at = 0;
        for (int key = Lo(); key < Hi(); ++key)
            if (At(key).alive)
                r[at++] = At(key).line;
        return r;
    }

private:
    void Place(int key, const GVector3d& n)
    {
        const SLine3d& s = At(key).line;
        const double length = Length(s);
        m_longest = std::isfinite(length) ? std::max(m_longest, length) : INFINITY;
        const double magnitude = Magnitude(s);
        m_magnitude = std::isfinite(magnitude) ? std::max(m_magnitude, magnitude) : INFINITY;
        if (length > 0 && std::isfinite(length))
            m_tilt = std::max(m_tilt, Tilt(s, n));
        m_grid.Add(key, BoxOf(s));
    }

    GVector3d m_normal;
    std::vector<Seg> m_front, m_back;
    int m_live = 0;
    SCellIndex m_grid;
    double m_longest = 0, m_magnitude = 0, m_tilt = 0;
};

// One merge of a loop (work) into a chain, as MergeSpace does it: the work
// segments are compared one after another, in order, with the chain's live
// segments before them. A work segment as it came from a settled loop can
// only act with segments that were not in that loop or that changed, the
// watched ones; the merge also notes whether every pair it did not compare
// is Safe and every pair it compared Quiet, so that a merge of settled loops
// can say its loop is settled.
class ChainMerge {
public:
    ChainMerge(Chain& chain, const GVector3d& n, double drift, int epoch, int baseLo, int baseHi, uint64_t segments)
        : m_chain(chain), m_n(n), m_drift(drift), m_epoch(epoch), m_baseLo(baseLo), m_baseHi(baseHi),
          m_splitsLeft(4 * segments * segments)
    {
        if (size_t(baseHi - baseLo) <= 64)
            for (int key = baseLo; key < baseHi; ++key)
                Watch(key);
    }

    // Work segment s at key `key` (in place already, or Hi() to be
    // appended), unchanged when it came from a settled loop as it is.
    void Process(SLine3d s, int key, bool unchanged, bool inPlace)
    {
        if (s.start == s.end) {
            if (inPlace)
                m_chain.Kill(key);
            return;
        }
        bool turned = false;
        const bool dropped = ScanSegment(
            s, key, m_n, false, m_splitsLeft, m_pieces,
            [&](int below, std::vector<int>*& listed) {
                Candidates(s, below, unchanged);
                listed = &m_found;
                return -1;
            },
            [&](int id) -> SLine3d& { return m_chain.At(id).line; },
            [&](int id, Step step, bool) {
                const SLine3d& t = m_chain.At(id).line;
                if (step == Step::Next) {
                    if (m_settles && !Safe(t, s, m_n, m_drift))
                        m_settles = false;
                    return;
                }
                unchanged = false;
                if (step == Step::Below) {
                    m_settles = m_settles && t.start != t.end;
                    Changed(id);
                    m_recheck.push_back(id);
                    turned = true;
                } else {
                    m_chain.Kill(id);
                }
            });
        m_settles = m_settles && (dropped || s.start != s.end);
        if (dropped) {
            if (inPlace)
                m_chain.Kill(key);
            return;
        }
        if (inPlace)
            m_chain.At(key).line = s;
        else
            key = m_chain.Append(s, m_n);
        if (!unchanged)
            Changed(key);
        if (turned)
            m_recheck.push_back(key);
    }

    // The pieces split off, each merged in at the end as a changed segment.
    void Pieces()
    {
        for (size_t k = 0; k < m_pieces.size(); ++k)
            Process(SLine3d(m_pieces[k]), m_chain.Hi(), false, false);
    }

    // Segments changed since the last call (event lookups).
    std::vector<int> TakeChanged() { return std::exchange(m_changedNow, {}); }

    // Every segment changed in this merge so far.
    const std::vector<int>& ChangedAll() const { return m_changed; }

    // Whether the chain is settled now, given that it was before and that
    // the work's unchanged segments were too.
    bool Settles()
    {
        if (!m_settles || m_splitsLeft == 0)
            return false;
        double reach = 0;
        if (!m_recheck.empty() && !m_chain.ReachAll(m_drift, reach))
            return false;
        std::sort(m_recheck.begin(), m_recheck.end());
        m_recheck.erase(std::unique(m_recheck.begin(), m_recheck.end()), m_recheck.end());
        std::vector<int> near;
        for (int x : m_recheck) {
            if (!m_chain.At(x).alive)
                continue;
            m_chain.Gather(BoxWide(m_chain.At(x).line, reach), INT_MAX, near);
            for (int y : near) {
                if (y == x)
                    continue;
                const SLine3d& t = m_chain.At(std::min(x, y)).line;
                const SLine3d& s = m_chain.At(std::max(x, y)).line;
                if (s.start != s.end && !Quiet(t, s, m_n, m_drift))
                    return false;
            }
        }
        return true;
    }

private:
    bool Watched(int key) const
    {
        return (key >= m_baseLo && key < m_baseHi) || m_chain.At(key).changed == m_epoch;
    }

    // The live segments below `below` that may act on s, last first; for an
    // unchanged s the watched ones, from their list while it is short.
    void Candidates(const SLine3d& s, int below, bool unchanged)
    {
        double reach = 0;
        const bool bounded = ReachOf(s, m_n, m_chain.Longest(), m_drift, reach);
        const Box q = bounded ? BoxWide(s, reach) : Box{{-INFINITY, -INFINITY, -INFINITY}, {INFINITY, INFINITY, INFINITY}};
        if (unchanged && size_t(m_baseHi - m_baseLo) + m_changed.size() <= 64) {
            m_found.clear();
            // Most lie away from all that are watched.
            if (bounded && !Meet(m_watchBox, q))
                return;
            auto offer = [&](int key) {
                if (key < below && m_chain.At(key).alive && (!bounded || Meet(BoxOf(m_chain.At(key).line), q)))
                    m_found.push_back(key);
            };
            for (int key = m_baseLo; key < m_baseHi; ++key)
                offer(key);
            for (int key : m_changed)
                offer(key);
            LastFirst(m_found);
            return;
        }
        m_chain.Gather(q, below, m_found);
        if (unchanged)
            m_found.erase(std::remove_if(m_found.begin(), m_found.end(), [&](int id) { return !Watched(id); }),
                          m_found.end());
    }

    void Changed(int key)
    {
        if (m_chain.At(key).changed != m_epoch)
            m_changed.push_back(key);
        m_chain.Moved(key, m_epoch, m_n);
        m_changedNow.push_back(key);
        Watch(key);
    }

    // Takes a watched segment into the box about them all; one with a
    // coordinate that is not finite makes it everything.
    void Watch(int key)
    {
        const Box b = BoxOf(m_chain.At(key).line);
        for (int k = 0; k < 3; ++k) {
            const bool finite = std::isfinite(b.lo[k]) && std::isfinite(b.hi[k]);
            m_watchBox.lo[k] = finite ? std::min(m_watchBox.lo[k], b.lo[k]) : -INFINITY;
            m_watchBox.hi[k] = finite ? std::max(m_watchBox.hi[k], b.hi[k]) : INFINITY;
        }
    }

    Chain& m_chain;
    const GVector3d m_n;
    double m_drift;
    int m_epoch, m_baseLo, m_baseHi;
    uint64_t m_splitsLeft;
    bool m_settles = true;
    std::vector<SLine3d> m_pieces;
    std::vector<int> m_found, m_recheck, m_changedNow;
    std::vector<int> m_changed; // every segment changed in this merge
    // About the short base and the changed segments.
    Box m_watchBox{{INFINITY, INFINITY, INFINITY}, {-INFINITY, -INFINITY, -INFINITY}};
};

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
        const bool dropped = ScanSegment(
            s, INT_MAX, n, faceRule, splitsLeft, work,
            [&](int below, std::vector<int>*& listed) { return merged.Candidates(s, n, below, listed); },
            [&](int id) -> SLine3d& { return merged[id]; },
            [&](int id, Step step, bool split) {
                if (step == Step::Next)
                    return;
                if (report) {
                    report->acted = true;
                    report->split = report->split || split;
                }
                if (step == Step::Below)
                    merged.Moved(id);
                else
                    merged.Kill(id);
            });
        if (!dropped)
            merged.Append(s);
    }
    merged.WriteBack();
}

struct ArrangedLoops::Impl {
    SArray<SLines3d>& loops;
    double drift;
    std::vector<std::unique_ptr<Chain>> chains;
    std::vector<signed char> settled; // -1: not asked yet
    int epoch = 0;

    bool IsSettled(int k)
    {
        if (settled[size_t(k)] < 0)
            settled[size_t(k)] = Settled(loops[k], drift) ? 1 : 0;
        return settled[size_t(k)] == 1;
    }

    Chain& ChainOf(int k)
    {
        if (!chains[size_t(k)])
            chains[size_t(k)] = std::make_unique<Chain>(loops[k]);
        return *chains[size_t(k)];
    }

    std::vector<SLine3d> Segments(int k) const
    {
        if (chains[size_t(k)]) {
            const SLines3d l = chains[size_t(k)]->Loop();
            return std::vector<SLine3d>(l.GetData(), l.GetData() + l.GetSize());
        }
        return std::vector<SLine3d>(loops[k].GetData(), loops[k].GetData() + loops[k].GetSize());
    }

    // The settled work's chain stays; the base goes in front of it, and only
    // the work segments near a watched segment are merged (all of them, in
    // order, where the reach has no bound).
    void MergeInFront(int i, int j, const GVector3d& n, uint64_t segments)
    {
        const bool baseSettled = IsSettled(i);
        Chain& c = ChainOf(j);
        const std::vector<SLine3d> base = Segments(i);
        const int workLo = c.Lo(), workHi = c.Hi();
        c.Prepend(base, n);
        ChainMerge merge(c, n, drift, epoch, c.Lo(), workLo, segments);
        std::priority_queue<int, std::vector<int>, std::greater<int>> events;
        std::vector<int> near;
        int done = workLo - 1;
        bool all = false;
        double pushed = -1; // the reach the events were looked up with
        std::unordered_set<int> queued;
        // Where a watched segment has much of the work about it (a crowded
        // plane), going through all of it in order costs less.
        auto lookAround = [&](int key) {
            if (all || !c.At(key).alive)
                return;
            // Segments that merely cross the watched one (a crowded plane
            // has many) are no event.
            const SLine3d& t = c.At(key).line;
            c.Gather(BoxWide(t, pushed), INT_MAX, near, [&](const SLine3d& s) { return !Inert(t, s); });
            if (near.size() > 64 && near.size() * 4 > size_t(workHi - workLo)) {
                all = true;
                return;
            }
            for (int k : near)
                if (k > done && k >= workLo && k < workHi && queued.insert(k).second)
                    events.push(k);
        };
        for (;;) {
            double reach = 0;
            if (!all && !c.ReachAll(drift, reach)) {
                all = true;
            } else if (!all && reach > pushed) {
                // Segments grew: look around every watched one again.
                pushed = reach;
                for (int key = c.Lo(); key < workLo; ++key)
                    lookAround(key);
                for (int key : merge.ChangedAll())
                    lookAround(key);
            }
            int k;
            if (all) {
                k = done + 1;
                if (k >= workHi)
                    break;
            } else {
                if (events.empty())
                    break;
                k = events.top();
                events.pop();
                if (k <= done)
                    continue;
            }
            done = k;
            if (!c.At(k).alive)
                continue;
            merge.Process(c.At(k).line, k, true, true);
            for (int key : merge.TakeChanged())
                lookAround(key);
        }
        merge.Pieces();
        settled[size_t(i)] = baseSettled && merge.Settles() ? 1 : 0;
        c.SetNormal(loops[i].normal);
        chains[size_t(i)] = std::move(chains[size_t(j)]);
    }

    // The work's segments merged in behind the base, one after another.
    void MergeBehind(int i, int j, const GVector3d& n, uint64_t segments)
    {
        const bool workSettled = IsSettled(j);
        const bool baseSettled = IsSettled(i);
        const std::vector<SLine3d> work = Segments(j);
        Chain& c = ChainOf(i);
        ChainMerge merge(c, n, drift, epoch, c.Lo(), c.Hi(), segments);
        for (const SLine3d& s : work)
            merge.Process(s, c.Hi(), workSettled, false);
        merge.Pieces();
        settled[size_t(i)] = baseSettled && merge.Settles() ? 1 : 0;
        chains[size_t(j)].reset();
    }
};

ArrangedLoops::ArrangedLoops(SArray<SLines3d>& loops)
    : m(new Impl{loops, double(loops.GetSize()) * std::sqrt(3.0) * kGeomPrecision * 1.01,
                 std::vector<std::unique_ptr<Chain>>(size_t(loops.GetSize())),
                 std::vector<signed char>(size_t(loops.GetSize()), -1)})
{
}

ArrangedLoops::~ArrangedLoops() = default;

int ArrangedLoops::Size(int k) const
{
    return m->chains[size_t(k)] ? m->chains[size_t(k)]->Live() : int(m->loops[k].GetSize());
}

const GPoint3d& ArrangedLoops::FirstStart(int k) const
{
    const Chain* c = m->chains[size_t(k)].get();
    return c ? c->At(c->First()).line.start : m->loops[k][0].start;
}

void ArrangedLoops::Merge(int i, int j)
{
    ++m->epoch;
    const GVector3d n = m->loops[j].normal;
    const int base = Size(i), work = Size(j);
    const uint64_t segments = uint64_t(base) + uint64_t(work) + 1;
    if (base < work && m->IsSettled(j))
        m->MergeInFront(i, j, n, segments);
    else
        m->MergeBehind(i, j, n, segments);
}

void ArrangedLoops::Finish()
{
    for (int k = 0; k < m->loops.GetSize(); ++k)
        if (m->chains[size_t(k)])
            m->loops[k] = m->chains[size_t(k)]->Loop();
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
