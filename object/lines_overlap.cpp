// Line loops: cutting one set of segments by another region.

#include "object/lines.h"

#include "object/crossing.h"

#include <algorithm>
#include <vector>

namespace {

// Splits segment i of a plan loop at the listed points, nearest the start
// first (the first of equal points wins); every piece but the last goes to
// the end of the loop, the last stays at i.
void SplitPlan(SLines2d& loop, int i, std::vector<GPoint2d> list)
{
    const GVector2d d(loop[i].start, loop[i].end);
    GPoint2d cur = loop[i].start;
    while (!list.empty()) {
        size_t k = 0;
        for (size_t j = 1; j < list.size(); ++j)
            if (d.GetLength(list[k], list[j]) < 0)
                k = j;
        const GPoint2d X = list[k];
        if (X != cur) {
            loop.Add(SLine2d(loop[i].start, X));
            loop[i].start = X;
            cur = X;
        }
        list.erase(list.begin() + long(k));
    }
}

void SplitAllPlan(SLines2d& loop, const std::vector<std::vector<GPoint2d>>& lists)
{
    for (size_t i = 0; i < lists.size(); ++i)
        if (!lists[i].empty())
            SplitPlan(loop, int(i), lists[i]);
}

// The same in space, the points sorted along the segment beforehand.
void SplitAllSpace(SLines3d& loop, std::vector<std::vector<GPoint3d>>& lists)
{
    for (size_t i = 0; i < lists.size(); ++i) {
        std::vector<GPoint3d>& list = lists[i];
        if (list.empty())
            continue;
        const GPoint3d s = loop[int(i)].start;
        const GVector3d d(s, loop[int(i)].end);
        std::stable_sort(list.begin(), list.end(),
                         [&](const GPoint3d& p, const GPoint3d& q) { return d.GetLength(s, p) < d.GetLength(s, q); });
        for (const GPoint3d& X : list) {
            loop.Add(SLine3d(loop[int(i)].start, X));
            loop[int(i)].start = X;
        }
    }
}

bool AtEnd(const SLine2d& s, const GPoint2d& X) { return X == s.start || X == s.end; }

} // namespace

void SLines2d::Overlap2(SLines2d& a, SLines2d& b, bool outside)
{
    for (int i = 0; i < int(a.GetSize()); ++i) {
        const SLine2d s = a[i];
        bool held = false;
        for (int k = 0; k < int(GetSize()) && !held; ++k)
            held = (*this)[k] == s;
        if (held)
            continue;
        const int c = b.Inside(s);
        if (c == -1 || (c == 0 && outside) || (c == 1 && !outside))
            Add(s);
    }
}

void SLines2d::Overlap0(SLines2d& a, SLines2d& b, bool outside)
{
    RemoveAll();
    std::vector<std::vector<GPoint2d>> lists(size_t(a.GetSize()));
    for (int i = 0; i < int(a.GetSize()); ++i)
        for (int j = 0; j < int(b.GetSize()); ++j) {
            GPoint2d X;
            if (GetCrossPoint(X, a[i], b[j]) == 1 && !AtEnd(a[i], X))
                lists[size_t(i)].push_back(X);
        }
    SplitAllPlan(a, lists);
    Overlap2(a, b, outside);
}

void SLines2d::Overlap1(SLines2d& a, SLines2d& b, bool outside)
{
    RemoveAll();
    std::vector<std::vector<GPoint2d>> la(size_t(a.GetSize())), lb(size_t(b.GetSize()));
    for (int i = 0; i < int(a.GetSize()); ++i)
        for (int j = 0; j < int(b.GetSize()); ++j) {
            GPoint2d X;
            if (GetCrossPoint(X, a[i], b[j]) != 1)
                continue;
            if (!AtEnd(a[i], X))
                la[size_t(i)].push_back(X);
            if (!AtEnd(b[j], X))
                lb[size_t(j)].push_back(X);
        }
    SplitAllPlan(a, la);
    SplitAllPlan(b, lb);
    Overlap2(a, b, outside);
    Overlap2(b, a, false);
}

void SLines3d::Overlap2(SLines3d& a, SLines3d& b, bool outside, bool same)
{
    normal = a.normal;
    for (int i = 0; i < int(a.GetSize()); ++i) {
        const int c = b.Inside(a[i]);
        if (c == -2)
            continue;
        if ((c == -1 && same) || (c == 0 && outside) || (c != -1 && c != 0 && !outside))
            Add(a[i]);
    }
}

void SLines3d::Overlap1(SLines3d& a, SLines3d& b, bool outside)
{
    RemoveAll();
    if (a.GetSize() == 0)
        return;
    if (b.GetSize() == 0) {
        if (outside)
            *this = a;
        return;
    }
    normal = a.normal;
    std::vector<std::vector<GPoint3d>> la(size_t(a.GetSize())), lb(size_t(b.GetSize()));
    auto list = [](std::vector<GPoint3d>& l, const SLine3d& s, const GPoint3d& X) {
        if (X == s.start || X == s.end)
            return;
        for (const GPoint3d& p : l)
            if (p == X)
                return;
        l.push_back(X);
    };
    // Lists the crossing of s and t for both when it lies on both lines.
    auto cross = [&](const SLine3d& s, std::vector<GPoint3d>& ls, const SLine3d& t, std::vector<GPoint3d>& lt) {
        GPoint3d X;
        if (GetCrossPoint(X, s, t) != 1 || s.IsParallel(SLine3d(s.start, X)) == 0 ||
            t.IsParallel(SLine3d(t.start, X)) == 0)
            return;
        list(ls, s, X);
        list(lt, t, X);
    };
    for (int i = 0; i < int(a.GetSize()); ++i)
        for (int j = 0; j < int(b.GetSize()); ++j)
            cross(a[i], la[size_t(i)], b[j], lb[size_t(j)]);
    for (int i = int(a.GetSize()) - 1; i > 0; --i)
        for (int j = 0; j < i; ++j)
            cross(a[i], la[size_t(i)], a[j], la[size_t(j)]);
    for (int i = int(b.GetSize()) - 1; i > 0; --i)
        for (int j = 0; j < i; ++j)
            cross(b[i], lb[size_t(i)], b[j], lb[size_t(j)]);
    SplitAllSpace(a, la);
    SplitAllSpace(b, lb);
    Overlap2(a, b, outside, true);
    Overlap2(b, a, false, false);
}
