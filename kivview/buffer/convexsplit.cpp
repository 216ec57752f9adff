#include "kivview/buffer/convexsplit.h"

#include <memory>
#include <vector>

#include "kivview/buffer/setupprogress.h"
#include "object/crossing.h"

namespace kivview {

namespace {

constexpr double kTol = kSplitTolerance;

double Dot(const GPoint3d& a, const GPoint3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Dot(const GVector3d& a, const GPoint3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

GPoint3d Cross(const GPoint3d& a, const GPoint3d& b)
{
    return GPoint3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

bool Valid(int k, int n) { return k >= 0 && k < n; }

// One outline of the work list: its segments, their next indices and area.
struct Outline {
    SLines3d segments;
    SArray<int> next;
    double area = 0.0;
};

// The points of the cycle through segment 0, in next order.
void AppendPolygon(const SLines3d& s, const SArray<int>& next, SArray<GPoints3d>& polygons)
{
    const int n = static_cast<int>(s.GetSize());
    if (n <= 2)
        return;
    GPoints3d ring;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        ring.Add(s[k].start);
        k = next[k];
        // A broken chain, or the cycle closed before n points (the outline
        // held more than one cycle): the ring ends here.
        if (!Valid(k, n) || k == 0)
            break;
    }
    if (ring.GetSize() > 2)
        polygons.Add(ring);
}

// The cycles of the segments, sorted by area from the largest, with every
// hole handed to the first loop of positive area that it lies in.
std::vector<std::unique_ptr<Outline>> CollectCycles(const SLines3d& s, const SArray<int>& next)
{
    const int n = static_cast<int>(s.GetSize());
    std::vector<char> taken(size_t(n), 0);
    std::vector<std::unique_ptr<Outline>> list;
    for (int start = 0; start < n; ++start) {
        if (taken[size_t(start)])
            continue;
        auto outline = std::make_unique<Outline>();
        outline->segments.normal = s.normal;
        for (int k = start; Valid(k, n) && !taken[size_t(k)]; k = next[k]) {
            taken[size_t(k)] = 1;
            outline->segments.Add(s[k]);
        }
        const int m = static_cast<int>(outline->segments.GetSize());
        outline->next.SetSize(m);
        for (int i = 0; i < m; ++i)
            outline->next[i] = (i + 1) % m;
        outline->area = SLines3d::GetSpace(&outline->segments);
        size_t at = 0;
        while (at < list.size() && !(list[at]->area < outline->area))
            ++at;
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(outline));
    }
    for (size_t g = 0; g < list.size() && list[g]->area > 0.0; ++g) {
        Outline& loop = *list[g];
        for (size_t h = list.size(); h-- > g + 1 && list[h]->area < 0.0;) {
            const Outline& hole = *list[h];
            if (hole.segments.GetSize() == 0 || loop.segments.Inside(hole.segments[0]) <= 0)
                continue;
            const int offset = static_cast<int>(loop.segments.GetSize());
            for (int i = 0; i < static_cast<int>(hole.segments.GetSize()); ++i) {
                loop.segments.Add(hole.segments[i]);
                loop.next.Add(hole.next[i] + offset);
            }
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(h));
        }
    }
    return list;
}

// One diagonal from a reflex vertex; false when the outline has no reflex
// vertex with a usable diagonal (it is then one polygon).
bool SplitOnce(SLines3d& s, SArray<int>& next, std::vector<std::unique_ptr<Outline>>& parts,
               const RandomSource& random)
{
    const int n = static_cast<int>(s.GetSize());
    if (n <= 3)
        return false;
    const GVector3d& N = s.normal;
    const int r = random ? random() : 0;
    const int first = ((r % n) + n) % n;
    for (int i = 0; i < n; ++i) {
        const int b = (first + i) % n;
        const int o = next[b];
        if (!Valid(o, n))
            continue;
        const int t = next[o];
        if (!Valid(t, n))
            continue;
        const GPoint3d P0 = s[b].start, P1 = s[b].end, P2 = s[o].end;
        const GPoint3d d1 = P1 - P0, d2 = P2 - P1;
        const double turn = Dot(N, Cross(d1, d2));
        const bool reflex = turn > kTol || (turn >= -kTol && Dot(d1, d2) < 0.0);
        if (!reflex)
            continue;
        // Both point into the face.
        const GVector3d e1 = GVector3d(static_cast<GVector3d>(s[b]), N);
        const GVector3d e2 = GVector3d(static_cast<GVector3d>(s[o]), N);
        int kept = -1, keptRank = 0;
        double keptDistance = 0.0;
        for (int j = 0; j < n; ++j) {
            if (j == b || j == o || j == t)
                continue;
            const GPoint3d Q = s[j].start;
            const GPoint3d v = Q - P1;
            const double g = Dot(e1, v), h = Dot(e2, v);
            if (!(g > kTol || h > kTol))
                continue;
            const int rank = g >= -kTol && h >= -kTol ? 2 : 1;
            const double distance = P1.GetLength(Q);
            if (kept >= 0 && !(rank > keptRank || (rank == keptRank && distance < keptDistance)))
                continue;
            const SLine3d diagonal(P1, Q);
            const SLine3d reversed(Q, P1);
            bool blocked = false;
            for (int k = 0; k < n && !blocked; ++k) {
                if (k == b || k == o || k == j || next[k] == j)
                    continue;
                GPoint3d x;
                blocked = GetCrossPoint(x, diagonal, s[k]) == 1 || s[k] == diagonal || s[k] == reversed;
            }
            if (blocked)
                continue;
            kept = j;
            keptRank = rank;
            keptDistance = distance;
        }
        if (kept < 0)
            continue;
        int k = -1;
        for (int m = 0; m < n; ++m)
            if (next[m] == kept) {
                k = m;
                break;
            }
        if (k < 0)
            return false;
        const GPoint3d Q = s[kept].start;
        s.Add(SLine3d(P1, Q));
        next.Add(kept);
        s.Add(SLine3d(Q, P1));
        next.Add(o);
        next[b] = n;
        next[k] = n + 1;
        parts = CollectCycles(s, next);
        return true;
    }
    return false;
}

}  // namespace

void LinkSegments(const SLines3d& segments, SArray<int>& next)
{
    const int n = static_cast<int>(segments.GetSize());
    next.SetSize(n);
    for (int j = 0; j < n; ++j)
        next[j] = -1;
    std::vector<char> hasPredecessor(size_t(n), 0);
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k)
            if (k != j && !hasPredecessor[size_t(k)] && segments[k].start == segments[j].end) {
                next[j] = k;
                hasPredecessor[size_t(k)] = 1;
                break;
            }
}

int SplitIntoConvex(SLines3d& segments, SArray<int>& next, SArray<GPoints3d>& polygons,
                    ISetupProgress* progress, int position, const RandomSource& random)
{
    const int n = static_cast<int>(segments.GetSize());
    if (next.GetSize() != n)
        LinkSegments(segments, next);
    // Every split resolves a reflex vertex or joins a hole; degenerate
    // outlines that would go on splitting without end are cut short and the
    // outlines still waiting become polygons as they are.
    int budget = 8 * n + 64;
    // Depth first, in list order, as a recursion would go; a marker entry
    // advances the position once the outline before it is done.
    struct Work {
        std::unique_ptr<Outline> outline;
        int done = 0;  // marker: the segment count of a finished outline
    };
    std::vector<Work> stack;
    auto split = [&](SLines3d& s, SArray<int>& nx) {
        std::vector<std::unique_ptr<Outline>> parts;
        if (budget > 0 && SplitOnce(s, nx, parts, random)) {
            --budget;
            for (size_t i = parts.size(); i-- > 0;) {
                stack.push_back(Work{nullptr, static_cast<int>(parts[i]->segments.GetSize())});
                stack.push_back(Work{std::move(parts[i]), 0});
            }
        } else {
            AppendPolygon(s, nx, polygons);
        }
    };
    split(segments, next);
    while (!stack.empty()) {
        Work w = std::move(stack.back());
        stack.pop_back();
        if (!w.outline) {
            position += w.done - 1;
            if (progress)
                progress->SetPos(position);
            continue;
        }
        split(w.outline->segments, w.outline->next);
    }
    return position;
}

}  // namespace kivview
