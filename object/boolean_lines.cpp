#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "object/boolean.h"
#include "object/boolean_internal.h"
#include "object/crossing.h"
#include "object/lines_merge.h"
#include "object/loopchain.h"
#include "object/loopchain_internal.h"

namespace {

using CutLists = std::vector<std::vector<GPoint3d>>;

// Adds p to a segment's cut list unless it is one of its ends or already
// listed (points equal within 0.0001 per coordinate).
void AddCut(std::vector<GPoint3d>& cuts, const SLine3d& s, const GPoint3d& p)
{
    if (p == s.start || p == s.end) return;
    for (const GPoint3d& c : cuts)
        if (c == p) return;
    cuts.push_back(p);
}

// The crossing of two segments when it lies on both of them.
bool CountedCrossing(GPoint3d& p, const SLine3d& s, const SLine3d& t)
{
    if (GetCrossPoint(p, s, t) != 1) return false;
    return s.IsParallel(SLine3d(s.start, p)) != 0 && t.IsParallel(SLine3d(t.start, p)) != 0;
}

void CrossBetween(CutLists& ca, CutLists& cb, const SLines3d& a, const SLines3d& b)
{
    for (int i = 0; i < a.GetSize(); ++i)
        for (int j = 0; j < b.GetSize(); ++j) {
            GPoint3d p;
            if (!CountedCrossing(p, a[i], b[j])) continue;
            AddCut(ca[i], a[i], p);
            AddCut(cb[j], b[j], p);
        }
}

// A box that holds every point a counted crossing with the segment can lie
// at: on the segment within the point tolerance, or, for the other segment
// of the pair, beside its line within the parallel tolerance (at most about
// twice the segment's length from its start); the whole space when the
// segment is not finite.
struct Reach {
    double lo[3], hi[3];
};

Reach ReachOf(const SLine3d& s)
{
    Reach r;
    const double a[3] = {s.start.x, s.start.y, s.start.z}, e[3] = {s.end.x, s.end.y, s.end.z};
    const double length = s.start.GetLength(s.end);
    double m = 0;
    for (int k = 0; k < 3; ++k) m = std::max({m, std::fabs(a[k]), std::fabs(e[k])});
    const double margin = 1e-3 + 1e-6 * length + 1e-12 * m;
    const bool finite = std::isfinite(margin);
    for (int k = 0; k < 3; ++k) {
        r.lo[k] = finite ? std::min(a[k], e[k]) - margin : -INFINITY;
        r.hi[k] = finite ? std::max(a[k], e[k]) + margin : INFINITY;
    }
    return r;
}

bool Meet(const Reach& a, const Reach& b)
{
    for (int k = 0; k < 3; ++k)
        if (a.hi[k] < b.lo[k] || b.hi[k] < a.lo[k]) return false;
    return true;
}

// The crossings of the loop with itself: every pair, the later segment
// first, is tested in the order of the full double loop (later segments
// from the last down, each against the earlier ones from the first), but
// only pairs whose reaches meet, found by a sweep along x.
void CrossWithin(CutLists& c, const SLines3d& a)
{
    const int n = int(a.GetSize());
    std::vector<Reach> reach(static_cast<size_t>(n));
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        reach[size_t(i)] = ReachOf(a[i]);
        order[size_t(i)] = i;
    }
    std::sort(order.begin(), order.end(),
              [&](int p, int q) { return reach[size_t(p)].lo[0] < reach[size_t(q)].lo[0] || (reach[size_t(p)].lo[0] == reach[size_t(q)].lo[0] && p < q); });
    std::vector<std::vector<int>> earlier(static_cast<size_t>(n));
    std::vector<int> active;
    for (int i : order) {
        const Reach& r = reach[size_t(i)];
        size_t kept = 0;
        for (int j : active) {
            if (reach[size_t(j)].hi[0] < r.lo[0]) continue; // passed: no later box starts before r
            active[kept++] = j;
            if (Meet(reach[size_t(j)], r)) earlier[size_t(std::max(i, j))].push_back(std::min(i, j));
        }
        active.resize(kept);
        active.push_back(i);
    }
    for (int i = n - 1; i >= 1; --i) {
        std::vector<int>& js = earlier[size_t(i)];
        std::sort(js.begin(), js.end());
        for (int j : js) {
            GPoint3d p;
            if (!CountedCrossing(p, a[i], a[j])) continue;
            AddCut(c[i], a[i], p);
            AddCut(c[j], a[j], p);
        }
    }
}

// The loop with every segment replaced by its pieces, in segment order.
SLines3d Split(const SLines3d& a, CutLists& cuts)
{
    SLines3d r(a.normal);
    for (int i = 0; i < a.GetSize(); ++i) {
        const SLine3d& s = a[i];
        std::vector<GPoint3d>& c = cuts[i];
        if (c.empty()) {
            r.Add(s);
            continue;
        }
        const GVector3d dir(s.start, s.end);
        std::sort(c.begin(), c.end(), [&](const GPoint3d& p, const GPoint3d& q) {
            return dir.GetLength(s.start, p) < dir.GetLength(s.start, q);
        });
        GPoint3d from = s.start;
        for (const GPoint3d& p : c) {
            r.Add(SLine3d(from, p));
            from = p;
        }
        r.Add(SLine3d(from, s.end));
    }
    return r;
}

// r's segments become the sum of the parts, r's normal stays.
int Assign(SLines3d& r, std::initializer_list<const SLines3d*> parts)
{
    SLines3d sum(r.normal);
    for (const SLines3d* p : parts) sum += *p;
    static_cast<SArray<SLine3d>&>(r) = sum;
    return int(r.GetSize());
}

// Pieces added one by one to an inside and an outside loop (either may be
// null, or both one loop), merged in one go per loop by Flush.
class Sorted {
public:
    Sorted(SLines3d* in, SLines3d* out)
    {
        if (in) m_in.emplace(*in);
        if (out && out != in) m_out.emplace(*out);
        m_one = out == in;
    }
    void Add(bool inside, const SLine3d& s)
    {
        std::optional<linesmerge::SeriesMerge>& to = inside || m_one ? m_in : m_out;
        if (to) to->Add(s);
    }
    void Flush()
    {
        if (m_in) m_in->Flush();
        if (m_out) m_out->Flush();
    }

private:
    std::optional<linesmerge::SeriesMerge> m_in, m_out;
    bool m_one = false;
};

} // namespace

SBooleanWork& BooleanWork()
{
    thread_local SBooleanWork work;
    return work;
}

void BooleanLinesEx(SLines3d* aIn, SLines3d* aOut, SLines3d* bIn, SLines3d* bOut, const SLines3d& a,
                    const SLines3d& b)
{
    if (a.GetSize() == 0) {
        if (bOut) *bOut = b;
        return;
    }
    if (b.GetSize() == 0) {
        if (aOut) *aOut = a;
        return;
    }
    CutLists ca(a.GetSize()), cb(b.GetSize());
    CrossBetween(ca, cb, a, b);
    CrossWithin(ca, a);
    CrossWithin(cb, b);
    const SLines3d sa = Split(a, ca);
    const SLines3d sb = Split(b, cb);
    BooleanWork().pieces += uint64_t(sa.GetSize()) + uint64_t(sb.GetSize());

    if (aIn || aOut) {
        Sorted sorted(aIn, aOut);
        const loopchain::LoopRuns inB(sb);
        for (int i = 0; i < sa.GetSize(); ++i) {
            const int c = inB.Inside(sa[i]);
            sorted.Add(c == 1 || c == -1, sa[i]);
        }
        sorted.Flush();
    }
    if (bIn || bOut) {
        Sorted sorted(bIn, bOut);
        const loopchain::LoopRuns inA(sa);
        for (int i = 0; i < sb.GetSize(); ++i) sorted.Add(inA.Inside(sb[i]) == 1, sb[i]);
        sorted.Flush();
    }
}

void BooleanLinesWhole(SLines3d* r, const SLines3d& a)
{
    r->RemoveAll();
    r->normal = a.normal;
    if (a.GetSize() == 0) return;
    CutLists ca(a.GetSize());
    CrossWithin(ca, a);
    const SLines3d sa = Split(a, ca);
    Sorted sorted(r, nullptr);
    for (int i = 0; i < sa.GetSize(); ++i) sorted.Add(true, sa[i]);
    sorted.Flush();
}

int BooleanLinesAND(SLines3d& r, const SLines3d& a, const SLines3d& b)
{
    SLines3d aIn(a.normal), bIn(b.normal);
    BooleanLinesEx(&aIn, nullptr, &bIn, nullptr, a, b);
    return Assign(r, {&aIn, &bIn});
}

int BooleanLinesOR(SLines3d& r, const SLines3d& a, const SLines3d& b)
{
    SLines3d aOut(a.normal), bOut(b.normal);
    BooleanLinesEx(nullptr, &aOut, nullptr, &bOut, a, b);
    return Assign(r, {&aOut, &bOut});
}

int BooleanLinesNOT(SLines3d& r, const SLines3d& a, const SLines3d& b)
{
    SLines3d aOut(a.normal), bIn(b.normal);
    BooleanLinesEx(nullptr, &aOut, &bIn, nullptr, a, b);
    bIn.Turn();
    return Assign(r, {&aOut, &bIn});
}

int BooleanLinesXOR(SLines3d& r, const SLines3d& a, const SLines3d& b)
{
    SLines3d aIn(a.normal), aOut(a.normal), bIn(b.normal), bOut(b.normal);
    BooleanLinesEx(&aIn, &aOut, &bIn, &bOut, a, b);
    aIn.Turn();
    bIn.Turn();
    return Assign(r, {&aIn, &aOut, &bIn, &bOut});
}

int BooleanLines1(SLines3d& r, const SLines3d& a, const SLines3d& b, bool difference)
{
    r.RemoveAll();
    r.normal = a.normal;
    SLines3d in(a.normal), out(a.normal), bIn(a.normal);
    if (difference) {
        BooleanLinesEx(nullptr, &out, &bIn, nullptr, a, b);
        bIn.Turn();
        r += out;
    } else {
        BooleanLinesEx(&in, nullptr, &bIn, nullptr, a, b);
        r += in;
    }
    r += bIn;
    return int(r.GetSize());
}

void BooleanLinesSeparate(SLines3d* inside, SLines3d* outside, const SLines3d& a, const SLines3d& b)
{
    SLines3d aIn(a.normal), aOut(a.normal), bIn(a.normal);
    BooleanLinesEx(&aIn, &aOut, &bIn, nullptr, a, b);
    if (inside) {
        *inside += aIn;
        *inside += bIn;
    }
    bIn.Turn();
    if (outside) {
        *outside += aOut;
        *outside += bIn;
    }
}

bool HasAreaIntersection(const SLines3d& a, const SLines3d& b)
{
    SLines3d ca = a, cb = b;
    if (SLines3d::GetSpace(&ca) < 0.0) ca.Turn();
    if (SLines3d::GetSpace(&cb) < 0.0) cb.Turn();
    SLines3d aIn(a.normal), bIn(b.normal);
    BooleanLinesEx(&aIn, nullptr, &bIn, nullptr, ca, cb);
    SLines3d r(a.normal);
    return Assign(r, {&aIn, &bIn}) >= 3;
}
