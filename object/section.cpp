#include "object/section.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <vector>

#include "object/crossing.h"
#include "object/lines_merge.h"
#include "object/cellindex.h"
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

namespace {

// Coplanar with equal normals: the pairs the arrangement merges (a's
// normal, the first points of a and b).
bool MergesWith(const GVector3d& n, const GPoint3d& a, const GPoint3d& b)
{
    return std::fabs(n * (b - a)) <= ZERO2;
}

bool MergesWith(const SLines3d& a, const SLines3d& b) { return MergesWith(a.normal, a[0].start, b[0].start); }

} // namespace

// The arrangement itself: each loop, from the last but one down, takes in
// the later loops it merges with, the last first.
int linesmerge::ArrangeByMerging(SArray<SLines3d>& loops)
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
            if (MergesWith(loops[i], loops[j])) {
                const SLines3d other = loops[j];
                loops[i] += other;
                loops.RemoveAt(j);
            }
        }
    }
    return loops.GetSize();
}

namespace {

// Loops by the grid cells of their normals (normals equal within 1e-8 per
// component lie in neighbouring cells of 1e-6); loops found removed are
// dropped. A normal off the grid equals none.
class NormalCells {
public:
    NormalCells(const SArray<SLines3d>& loops, const std::vector<char>& alive)
        : m_loops(loops), m_alive(alive), m_grid(1e-6, 64, 1e15)
    {
    }

    void Take(int k)
    {
        const GVector3d& n = m_loops[k].normal;
        const SCellBox b = SCellBox::Point(n.x, n.y, n.z);
        SCellIndex::Range r;
        if (n.length == 0.0 || !m_grid.RangeOf(b, r)) return; // equal to none
        m_grid.Add(k, b);
    }

    // The loops taken and still there whose normal equals n, the last first.
    void Same(const GVector3d& n, int below, std::vector<int>& out)
    {
        out.clear();
        if (n.length == 0.0) return;
        SCellBox q;
        const double v[3] = {n.x, n.y, n.z};
        for (int k = 0; k < 3; ++k) {
            const double margin = 2 * kGeomPrecision + std::fabs(v[k]) * 1e-15;
            q.lo[k] = v[k] - margin;
            q.hi[k] = v[k] + margin;
        }
        m_grid.Sweep(q, [&](int j) {
            if (!m_alive[size_t(j)]) return false;
            if (j > below && SameNormal(n, m_loops[j].normal)) out.push_back(j);
            return true;
        });
        std::sort(out.begin(), out.end(), std::greater<int>());
    }

private:
    const SArray<SLines3d>& m_loops;
    const std::vector<char>& m_alive;
    SCellIndex m_grid;
};

bool SameBits(const GVector3d& a, const GVector3d& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The arrangement's walk from the last but one loop down, each against the
// later loops still there from the last down; merge(i, j) takes loop j into
// loop i. size(k) and first(k) tell a loop's segment count and first point
// as merged so far. Only loops of the same normal do anything, and those
// are looked up by the grid cells of their normals, which hold the later
// loops still there. No loop below the one walked has been removed yet.
// Removed loops are marked in `alive`.
template <class Size, class First, class Merge>
void WalkArrangement(const SArray<SLines3d>& loops, std::vector<char>& alive, Size size, First first, Merge merge)
{
    const int count = loops.GetSize();
    alive.assign(static_cast<size_t>(count), 1);
    NormalCells later(loops, alive);
    std::vector<int> same;
    for (int i = count - 2; i >= 0; --i) {
        later.Take(i + 1);
        later.Same(loops[i].normal, i, same);
        for (int j : same) {
            if (size(i) == 0) {
                alive[size_t(i)] = 0;
                break;
            }
            if (size(j) == 0) {
                alive[size_t(j)] = 0;
                continue;
            }
            if (MergesWith(loops[i].normal, first(i), first(j))) {
                merge(i, j);
                alive[size_t(j)] = 0;
            }
        }
    }
}

void KeepAlive(SArray<SLines3d>& loops, const std::vector<char>& alive)
{
    int at = 0;
    for (int k = 0; k < loops.GetSize(); ++k)
        if (alive[size_t(k)]) {
            if (at != k) loops[at] = std::move(loops[k]);
            ++at;
        }
    loops.SetSize(at);
}

// The same walk with the merges only noted, then each merged loop built in
// one merge of its members in the order the walk nests them. Merging the
// members one into another only concatenates them when no segment of one
// acts on another, and then the walk sees the same first points and sizes
// as with real merges. False (loops untouched) when some segment would
// act, a member carries a degenerate segment, or the members' normals
// differ: the caller then merges as it goes.
bool ArrangeConcatenating(SArray<SLines3d>& loops)
{
    const int count = loops.GetSize();
    std::vector<char> alive;
    std::vector<std::vector<int>> taken(static_cast<size_t>(count));
    WalkArrangement(
        loops, alive, [&](int k) { return loops[k].GetSize(); }, [&](int k) { return loops[k][0].start; },
        [&](int i, int j) { taken[size_t(i)].push_back(j); });
    std::vector<int> at;
    for (int k = 0; k < count; ++k)
        if (alive[size_t(k)]) at.push_back(k);

    SArray<SLines3d> out;
    out.SetSize(int(at.size()));
    std::vector<int> members;
    std::vector<SLine3d> work;
    for (size_t p = 0; p < at.size(); ++p) {
        const int head = at[p];
        out[int(p)] = loops[head];
        if (taken[size_t(head)].empty()) continue;
        members.clear();
        // Depth first: a loop, then what it took in, in the order taken.
        std::vector<int> stack(taken[size_t(head)].rbegin(), taken[size_t(head)].rend());
        while (!stack.empty()) {
            const int m = stack.back();
            stack.pop_back();
            members.push_back(m);
            stack.insert(stack.end(), taken[size_t(m)].rbegin(), taken[size_t(m)].rend());
        }
        const GVector3d& n = loops[members[0]].normal;
        work.clear();
        for (int m : members) {
            if (!SameBits(loops[m].normal, n)) return false;
            work.insert(work.end(), loops[m].GetData(), loops[m].GetData() + loops[m].GetSize());
        }
        const size_t want = size_t(out[int(p)].GetSize()) + work.size();
        linesmerge::MergeReport report;
        linesmerge::MergeSpace(out[int(p)], std::move(work), n, false, &report);
        work = {};
        if (report.acted || size_t(out[int(p)].GetSize()) != want) return false;
    }
    loops = out;
    return true;
}

} // namespace

// Merging as the walk goes, each loop growing in a chain of its own (see
// ArrangedLoops).
int linesmerge::ArrangeMerging(SArray<SLines3d>& loops)
{
    if (loops.GetSize() < 2) return loops.GetSize();
    std::vector<char> alive;
    {
        ArrangedLoops arranged(loops);
        WalkArrangement(
            loops, alive, [&](int k) { return arranged.Size(k); }, [&](int k) { return arranged.FirstStart(k); },
            [&](int i, int j) { arranged.Merge(i, j); });
        arranged.Finish();
    }
    KeepAlive(loops, alive);
    return loops.GetSize();
}

// Merging loop by loop re-merges the growing loop into every further
// coplanar loop, which is quadratic in the segments of a plane; most
// arrangements merge loops that do not touch, and those are concatenated
// at once.
int ArrangeLinesObject(SArray<SLines3d>& loops)
{
    if (loops.GetSize() < 2) return loops.GetSize();
    if (ArrangeConcatenating(loops)) return loops.GetSize();
    return linesmerge::ArrangeMerging(loops);
}

namespace {

// The cut of one loop, looking only at the segments listed (ascending; all
// of them where `which` is null): every segment left out must give no
// crossing.
bool CutLoop(SLines3d* out, const GVector3d& n, const GPoint3d& o, const SLines3d& loop, const int* which,
             size_t count)
{
    if (loop.GetSize() == 0) return true;
    if (!which) count = size_t(loop.GetSize());
    if (count == 0) return true;
    auto at = [&](size_t k) -> const SLine3d& { return loop[which ? which[k] : int(k)]; };
    // Most loops a plane is asked about lie on one side of it.
    bool crosses = false;
    for (size_t k = 0; k < count && !crosses; ++k) crosses = StraddlesPlane(n, o, at(k));
    if (!crosses) return true;
    const GVector3d& m = loop.normal;
    const GVector3d d(n, m);
    const GPoint3d& first = loop[0].start;

    SArray<GPoint3d> up;
    SArray<GPoint3d> down;
    for (size_t k = 0; k < count; ++k) {
        const SLine3d& s = at(k);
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

} // namespace

bool BooleanCutLines(SLines3d* out, const GVector3d& n, const GPoint3d& o, const SLines3d& loop)
{
    return CutLoop(out, n, o, loop, nullptr, 0);
}

namespace {

// The section of the loops in `which` (ascending). Every loop left out must
// give no crossing: it would only add an empty piece, and the merge of the
// pieces gives the loop that merging them one by one gives, so that where an
// empty piece ends a series of pieces does not matter. crossing (null: all
// segments) lists the segments of each loop that may cross as
// SCutterIndex::Crossing does.
struct CrossingSegments {
    std::vector<int> segments;
    std::vector<size_t> ends;
};

void CutLoops(SLines3d* out, const GVector3d& n, const GPoint3d& o, const SArray<SLines3d>& loops,
              const int* which, size_t count, bool sameFacing, bool skipOpposite,
              const CrossingSegments* crossing = nullptr)
{
    out->RemoveAll();
    out->normal = n;
    linesmerge::SeriesMerge merge(*out);
    for (size_t w = 0; w < count; ++w) {
        const SLines3d& loop = loops[which[w]];
        if (loop.GetSize() == 0) continue;
        const bool inPlane = std::fabs(n * (loop[0].start - o)) <= ZERO;
        const bool same = SameNormal(n, loop.normal);
        if (same || SameNormal(-n, loop.normal)) {
            if (inPlane && (same ? sameFacing : !skipOpposite)) merge.Add(Projected(loop, n, o));
        } else {
            SLines3d cut(n);
            if (crossing) {
                const size_t from = w > 0 ? crossing->ends[w - 1] : 0;
                CutLoop(&cut, n, o, loop, crossing->segments.data() + from, crossing->ends[w] - from);
            } else {
                CutLoop(&cut, n, o, loop, nullptr, 0);
            }
            merge.Add(cut);
        }
    }
    merge.Flush();
}

} // namespace

bool BooleanCutLines(SLines3d* out, const GVector3d& n, const GPoint3d& o, const SArray<SLines3d>& loops,
                     bool sameFacing, bool skipOpposite)
{
    std::vector<int> all(size_t(loops.GetSize()));
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
    CutLoops(out, n, o, loops, all.data(), all.size(), sameFacing, skipOpposite);
    return true;
}

bool BooleanCutLines(SLines3d* out, const GVector3d& n, const GPoint3d& o, const SArray<SLines3d>& loops,
                     const SCutterIndex& index, bool sameFacing, bool skipOpposite)
{
    std::vector<int> meeting;
    index.Meeting(n, o, meeting);
    CrossingSegments crossing;
    const bool listed = index.Crossing(n, o, loops, meeting, crossing.segments, crossing.ends);
    CutLoops(out, n, o, loops, meeting.data(), meeting.size(), sameFacing, skipOpposite, listed ? &crossing : nullptr);
    return true;
}

// ---- SCutterIndex ----

namespace {

constexpr double kFiledReach = 1e9;
constexpr int kLeafLoops = 4;
// Loops of at least this many segments have their segments filed too.
constexpr int kFiledSegments = 16;

} // namespace

SCutterIndex::SCutterIndex(const SArray<SLines3d>& loops)
{
    const int count = loops.GetSize();
    std::vector<double> boxes(size_t(count) * 6);
    std::vector<int> filed;
    m_size.resize(size_t(count));
    m_segFiled.assign(size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        const SLines3d& loop = loops[i];
        m_size[size_t(i)] = loop.GetSize();
        double* b = &boxes[size_t(i) * 6];
        bool ordinary = true;
        for (int k = 0; k < 3; ++k) {
            b[k] = HUGE_VAL;
            b[3 + k] = -HUGE_VAL;
        }
        for (int s = 0; s < loop.GetSize() && ordinary; ++s)
            for (const GPoint3d* p : {&loop[s].start, &loop[s].end})
                for (int k = 0; k < 3; ++k) {
                    const double v = k == 0 ? p->x : k == 1 ? p->y : p->z;
                    if (!(std::fabs(v) <= kFiledReach)) ordinary = false;
                    b[k] = std::min(b[k], v);
                    b[3 + k] = std::max(b[3 + k], v);
                }
        if (loop.GetSize() == 0) continue; // never cut: nothing to list
        if (!ordinary) {
            m_always.push_back(i);
            continue;
        }
        for (int k = 0; k < 6; ++k) m_reach = std::max(m_reach, std::fabs(b[k]));
        filed.push_back(i);
        if (loop.GetSize() >= kFiledSegments) {
            m_segFiled[size_t(i)] = 1;
            m_segTotal += uint64_t(loop.GetSize());
        }
    }
    m_loops.File(filed, boxes);
}

// The segments of long loops, each box from its two ends.
void SCutterIndex::FileSegments(const SArray<SLines3d>& loops) const
{
    std::vector<double> segBoxes;
    std::vector<int> ids;
    for (int i = 0; i < loops.GetSize() && size_t(i) < m_segFiled.size(); ++i) {
        if (!m_segFiled[size_t(i)]) continue;
        const SLines3d& loop = loops[i];
        for (int s = 0; s < loop.GetSize(); ++s) {
            const SLine3d& l = loop[s];
            const double a[3] = {l.start.x, l.start.y, l.start.z}, e[3] = {l.end.x, l.end.y, l.end.z};
            for (int k = 0; k < 3; ++k) segBoxes.push_back(std::min(a[k], e[k]));
            for (int k = 0; k < 3; ++k) segBoxes.push_back(std::max(a[k], e[k]));
            ids.push_back(int(m_segOf.size()));
            m_segOf.emplace_back(i, s);
        }
    }
    m_segments.File(std::move(ids), segBoxes);
}

void SCutterIndex::Tree::File(std::vector<int> ids, const std::vector<double>& byId)
{
    order = std::move(ids);
    if (!order.empty()) Build(0, int(order.size()), byId);
    boxes.clear();
    boxes.reserve(order.size() * 6);
    for (int id : order) boxes.insert(boxes.end(), &byId[size_t(id) * 6], &byId[size_t(id) * 6] + 6);
}

int SCutterIndex::Tree::Build(int first, int count, const std::vector<double>& byId)
{
    const int at = int(nodes.size());
    nodes.push_back(Node());
    Node node;
    for (int k = 0; k < 3; ++k) {
        node.lo[k] = HUGE_VAL;
        node.hi[k] = -HUGE_VAL;
    }
    for (int i = first; i < first + count; ++i) {
        const double* b = &byId[size_t(order[size_t(i)]) * 6];
        for (int k = 0; k < 3; ++k) {
            node.lo[k] = std::min(node.lo[k], b[k]);
            node.hi[k] = std::max(node.hi[k], b[3 + k]);
        }
    }
    node.first = first;
    node.count = count;
    node.right = -1;
    if (count > kLeafLoops) {
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (node.hi[k] - node.lo[k] > node.hi[axis] - node.lo[axis]) axis = k;
        auto centre = [&](int i) { return byId[size_t(i) * 6 + size_t(axis)] + byId[size_t(i) * 6 + 3 + size_t(axis)]; };
        const auto begin = order.begin() + first, middle = begin + count / 2, end = begin + count;
        std::nth_element(begin, middle, end, [&](int a, int b) {
            const double ca = centre(a), cb = centre(b);
            return ca < cb || (ca == cb && a < b);
        });
        node.count = 0;
        nodes[size_t(at)] = node;
        Build(first, count / 2, byId);
        const int right = Build(first + count / 2, count - count / 2, byId);
        nodes[size_t(at)].right = right;
        return at;
    }
    nodes[size_t(at)] = node;
    return at;
}

template <class Apart>
void SCutterIndex::Tree::Collect(Apart apart, std::vector<int>& out) const
{
    if (nodes.empty()) return;
    std::vector<int> stack{0};
    while (!stack.empty()) {
        const int at = stack.back();
        const Node& node = nodes[size_t(at)];
        stack.pop_back();
        if (apart(node.lo, node.hi)) continue;
        if (node.count > 0) {
            for (int i = node.first; i < node.first + node.count; ++i) {
                const double* b = &boxes[size_t(i) * 6];
                if (!apart(b, b + 3)) out.push_back(order[size_t(i)]);
            }
        } else {
            stack.push_back(node.right);
            stack.push_back(at + 1);
        }
    }
}

bool SCutterIndex::PlaneTest(const GVector3d& n, const GPoint3d& o, double& margin) const
{
    // A crossing needs an end below the crossing level (0.0001 below the
    // plane) and one above it, and a loop in the plane lies within ZERO of
    // it; beyond the margin a box is clear of both. The slack covers the
    // rounding of a distance taken from a box corner instead of a vertex.
    const double weight = std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z);
    const double reach = m_reach + std::max({std::fabs(o.x), std::fabs(o.y), std::fabs(o.z)});
    margin = std::max(0.001, 2 * ZERO) + 1e-12 * weight * reach;
    return std::isfinite(margin);
}

namespace {

// Whether the box lo..hi lies beyond the margin on one side of the plane.
bool ClearOfPlane(const GVector3d& n, const GPoint3d& o, double margin, const double* lo, const double* hi)
{
    const double c[3] = {0.5 * (lo[0] + hi[0]), 0.5 * (lo[1] + hi[1]), 0.5 * (lo[2] + hi[2])};
    const double centre = n.x * (c[0] - o.x) + n.y * (c[1] - o.y) + n.z * (c[2] - o.z);
    const double half =
        std::fabs(n.x) * (hi[0] - c[0]) + std::fabs(n.y) * (hi[1] - c[1]) + std::fabs(n.z) * (hi[2] - c[2]);
    return centre - half > margin || centre + half < -margin;
}

} // namespace

void SCutterIndex::Meeting(const GVector3d& n, const GPoint3d& o, std::vector<int>& out) const
{
    out.assign(m_always.begin(), m_always.end());
    if (m_loops.nodes.empty()) return;
    double margin = 0;
    if (!PlaneTest(n, o, margin)) {
        out.insert(out.end(), m_loops.order.begin(), m_loops.order.end());
        std::sort(out.begin(), out.end());
        return;
    }
    m_loops.Collect([&](const double* lo, const double* hi) { return ClearOfPlane(n, o, margin, lo, hi); }, out);
    std::sort(out.begin(), out.end());
}

bool SCutterIndex::Crossing(const GVector3d& n, const GPoint3d& o, const SArray<SLines3d>& all,
                            const std::vector<int>& loops, std::vector<int>& segments,
                            std::vector<size_t>& ends) const
{
    segments.clear();
    ends.clear();
    double margin = 0;
    uint64_t met = 0;
    for (int i : loops)
        if (m_segFiled[size_t(i)]) met += uint64_t(m_size[size_t(i)]);
    if (met == 0 || !PlaneTest(n, o, margin)) return false;
    // A few planes scan the long loops at less cost than filing them.
    if (!m_segBuilt.load(std::memory_order_acquire)) {
        if (m_segScanned.fetch_add(met) + met < 2 * m_segTotal) return false;
        std::call_once(m_segOnce, [&] {
            FileSegments(all);
            m_segBuilt.store(true, std::memory_order_release);
        });
    }
    ends.reserve(loops.size());
    // The filed segments near the plane, by loop and segment.
    std::vector<int> near;
    m_segments.Collect([&](const double* lo, const double* hi) { return ClearOfPlane(n, o, margin, lo, hi); }, near);
    std::sort(near.begin(), near.end()); // ids run by loop, then segment
    size_t at = 0;
    for (int i : loops) {
        if (m_segFiled[size_t(i)]) {
            while (at < near.size() && m_segOf[size_t(near[at])].first < i) ++at;
            for (; at < near.size() && m_segOf[size_t(near[at])].first == i; ++at)
                segments.push_back(m_segOf[size_t(near[at])].second);
        } else {
            for (int s = 0; s < m_size[size_t(i)]; ++s) segments.push_back(s);
        }
        ends.push_back(segments.size());
    }
    return true;
}

void SCutterIndex::AlongRay(const GPoint3d& p, const GVector3d& d, std::vector<int>& out) const
{
    out.assign(m_always.begin(), m_always.end());
    const double o[3] = {p.x, p.y, p.z}, v[3] = {d.x, d.y, d.z};
    auto apart = [&](const double* lo, const double* hi) {
        double from = 0.0, to = HUGE_VAL;
        for (int k = 0; k < 3; ++k) {
            const double t1 = (lo[k] - kGeomPointTol - o[k]) / v[k], t2 = (hi[k] + kGeomPointTol - o[k]) / v[k];
            from = std::max(from, std::min(t1, t2));
            to = std::min(to, std::max(t1, t2));
        }
        return !(from <= to);
    };
    m_loops.Collect(apart, out);
}

void SCutterIndex::Near(const double lo[3], const double hi[3], std::vector<int>& out) const
{
    out.assign(m_always.begin(), m_always.end());
    auto apart = [&](const double* l, const double* h) {
        for (int k = 0; k < 3; ++k)
            if (h[k] < lo[k] || hi[k] < l[k]) return true;
        return false;
    };
    m_loops.Collect(apart, out);
}
