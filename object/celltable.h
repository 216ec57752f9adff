// Ids kept by grid cell, for the spatial lookups of the loop merge and the
// solids' point lists. Internal to the object library.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace celltable {

// Ids by grid cell: an open-addressing table of cell keys, each with a chain
// of entries in one array (no allocation per cell). A cell's ids come
// newest first.
class CellTable {
public:
    void Add(uint64_t key, int id)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            Grow();
        Slot& slot = Find(key);
        if (slot.head < 0) {
            slot.key = key;
            ++m_used;
        }
        m_entries.push_back({id, slot.head});
        slot.head = int(m_entries.size()) - 1;
    }

    template <class F>
    void ForEach(uint64_t key, F&& f) const
    {
        if (m_slots.empty())
            return;
        for (size_t i = Hash(key) & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[i];
            if (slot.head < 0)
                return;
            if (slot.key == key) {
                for (int e = slot.head; e >= 0; e = m_entries[size_t(e)].next)
                    f(m_entries[size_t(e)].id);
                return;
            }
        }
    }

private:
    struct Slot {
        uint64_t key = 0;
        int head = -1;
    };
    struct Entry {
        int id, next;
    };

    static size_t Hash(uint64_t key) { return size_t((key ^ (key >> 29)) * 0xBF58476D1CE4E5B9ull >> 7); }

    Slot& Find(uint64_t key)
    {
        for (size_t i = Hash(key) & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1))
            if (m_slots[i].head < 0 || m_slots[i].key == key)
                return m_slots[i];
    }

    void Grow()
    {
        std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.head >= 0)
                Find(slot.key) = slot;
    }

    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries;
    size_t m_used = 0;
};

// The key of grid cell (x, y, z).
inline uint64_t KeyOf(int64_t x, int64_t y, int64_t z)
{
    return uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y) * 0xC2B2AE3D27D4EB4Full ^ uint64_t(z) * 0x165667B19E3779F9ull;
}

// Calls f(key) with the key of every cell from lo to hi in each coordinate.
template <class F>
void ForEachCell(const int64_t lo[3], const int64_t hi[3], F&& f)
{
    for (int64_t x = lo[0]; x <= hi[0]; ++x)
        for (int64_t y = lo[1]; y <= hi[1]; ++y)
            for (int64_t z = lo[2]; z <= hi[2]; ++z)
                f(KeyOf(x, y, z));
}

} // namespace celltable
