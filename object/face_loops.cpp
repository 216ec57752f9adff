// The rings that bound a face: its outline and its holes, without the
// bridges that join them into one vertex list.

#include "object/face.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

uint64_t EdgeKey(int from, int to) { return (uint64_t(uint32_t(from)) << 32) | uint32_t(to); }

// Whether some vertex index occurs twice: an edge the face runs both ways,
// or one of no length, always repeats a vertex.
bool RepeatsVertex(const SArray<int>& v)
{
    const int n = v.GetSize();
    if (n <= 16) {
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (v[i] == v[j])
                    return true;
        return false;
    }
    std::vector<int> sorted(v.GetData(), v.GetData() + n);
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

} // namespace

int SFace::GetLoops(SArray<SArray<int>>& loops) const
{
    loops.RemoveAll();
    const int n = GetSize();
    if (n == 0)
        return 0;
    if (!RepeatsVertex(*this)) {
        loops.Add(*this);
        return 1;
    }
    const auto from = [&](int k) { return (*this)[k]; };
    const auto to = [&](int k) { return (*this)[(k + 1) % n]; };

    // Pair every edge with an earlier unpaired edge that runs the other way;
    // both are dropped, as are edges of no length.
    std::vector<char> kept(size_t(n), 1);
    std::unordered_map<uint64_t, std::vector<int>> open;
    bool dropped = false;
    for (int k = 0; k < n; ++k) {
        if (from(k) == to(k)) {
            kept[size_t(k)] = 0;
            dropped = true;
            continue;
        }
        const auto back = open.find(EdgeKey(to(k), from(k)));
        if (back != open.end() && !back->second.empty()) {
            kept[size_t(back->second.back())] = 0;
            kept[size_t(k)] = 0;
            back->second.pop_back();
            dropped = true;
        } else {
            open[EdgeKey(from(k), to(k))].push_back(k);
        }
    }
    if (!dropped) {
        loops.Add(*this);
        return 1;
    }

    // Chain the kept edges: each ring goes on with the first unused edge
    // after the current one (in the face's order, round the end) that starts
    // where the current one ends, until it is back at its first vertex.
    std::vector<char> used(size_t(n), 0);
    for (int s = 0; s < n; ++s) {
        if (!kept[size_t(s)] || used[size_t(s)])
            continue;
        SArray<int> ring;
        int k = s;
        while (true) {
            used[size_t(k)] = 1;
            ring.Add(from(k));
            const int end = to(k);
            if (end == from(s))
                break;
            int next = -1;
            for (int step = 1; step < n && next < 0; ++step) {
                const int j = (k + step) % n;
                if (kept[size_t(j)] && !used[size_t(j)] && from(j) == end)
                    next = j;
            }
            if (next < 0)
                break;
            k = next;
        }
        if (ring.GetSize() >= 3)
            loops.Add(ring);
    }
    return int(loops.GetSize());
}
