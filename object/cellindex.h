// SCellIndex: ids filed by the cells of a regular grid of cubes, for the
// spatial lookups of the solid modeller and the element kit (segment boxes
// of the loop merge, points of a solid, normals of an arrangement, plan
// rectangles of a floor). A plan grid files its boxes with z from 0 to 0.
//
// Cell (i, j, k) holds x in [i * cell, (i + 1) * cell) and so on: the cell
// index of a coordinate v is floor(v / cell). The grid reaches cell indices
// below maxIndex in size; a box is filed under every cell it covers when
// its corners lie on the grid and it covers no more than maxCells cells,
// and as wide otherwise (a corner not finite or off the grid, or too many
// cells): every lookup answers the wide ids. Lookups answer a superset of
// the ids whose boxes meet the box asked about; callers weigh each id.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct SCellBox {
    double lo[3], hi[3];

    // The box of one point.
    static SCellBox Point(double x, double y, double z) { return SCellBox{{x, y, z}, {x, y, z}}; }
    // The box of a point widened by r on every axis.
    static SCellBox Around(double x, double y, double z, double r)
    {
        return SCellBox{{x - r, y - r, z - r}, {x + r, y + r, z + r}};
    }
};

class SCellIndex {
public:
    // The cells a box covers: lo[k] to hi[k] on axis k.
    struct Range {
        int64_t lo[3], hi[3];
    };

    // No grid: nothing is filed and every lookup fails.
    SCellIndex() = default;
    // A cell that is not finite or not above 0 gives no grid either.
    SCellIndex(double cell, double maxCells, double maxIndex)
        : m_cell(std::isfinite(cell) && cell > 0 ? cell : 0), m_maxCells(maxCells), m_maxIndex(maxIndex)
    {
    }

    bool Usable() const { return m_cell > 0; }
    double Cell() const { return m_cell; }

    // The cell index of v; false when v is not finite or off the grid.
    bool CellOf(double v, int64_t& c) const
    {
        const double q = std::floor(v / m_cell);
        if (!Usable() || !(std::fabs(q) < m_maxIndex))
            return false;
        c = int64_t(q);
        return true;
    }

    // The cells b covers; false when a corner is off the grid (or not
    // finite) or the cells number more than maxCells.
    bool RangeOf(const SCellBox& b, Range& r) const
    {
        for (int k = 0; k < 3; ++k) {
            if (!CellOf(b.lo[k], r.lo[k]))
                return false;
            if (b.hi[k] == b.lo[k])
                r.hi[k] = r.lo[k]; // a point's cell, the most common case
            else if (!CellOf(b.hi[k], r.hi[k]))
                return false;
        }
        return Few(r);
    }

    // As RangeOf, with b first cut to the grid: the cells past its edge
    // hold nothing but the wide ids. False only for a corner that is not a
    // number, a box turned inside out, or too many cells.
    bool ClippedRangeOf(const SCellBox& b, Range& r) const
    {
        if (!Usable())
            return false;
        for (int k = 0; k < 3; ++k) {
            const double lo = std::floor(b.lo[k] / m_cell), hi = std::floor(b.hi[k] / m_cell);
            if (!(lo <= hi))
                return false;
            r.lo[k] = int64_t(std::clamp(lo, -m_maxIndex, m_maxIndex));
            r.hi[k] = int64_t(std::clamp(hi, -m_maxIndex, m_maxIndex));
        }
        return Few(r);
    }

    // Makes room for about `cells` cells and `entries` filings at once (a
    // grid filled in one go grows its table only once).
    void Reserve(size_t cells, size_t entries) { m_table.Reserve(cells, entries); }

    // Files id under the cells b covers, or as wide. Nothing without a grid.
    void Add(int id, const SCellBox& b)
    {
        if (!Usable())
            return;
        Range r;
        if (!RangeOf(b, r)) {
            m_wide.push_back(id);
            return;
        }
        ForEachCell(r, [&](const int64_t c[3]) { m_table.Add(c, id); });
    }

    // Calls f(id) for every id filed under a cell q covers, newest first
    // within a cell (an id over several cells comes once for each, and so
    // may one of a cell that shares a key with one of them), then for every
    // wide id, oldest first; false, nothing called, where RangeOf(q) fails.
    template <class F>
    bool Near(const SCellBox& q, F&& f) const
    {
        Range r;
        return RangeOf(q, r) && InRangeAndWide(r, f);
    }

    // As Near with q cut to the grid (ClippedRangeOf).
    template <class F>
    bool NearClipped(const SCellBox& q, F&& f) const
    {
        Range r;
        return ClippedRangeOf(q, r) && InRangeAndWide(r, f);
    }

    // Calls f(id) for the ids filed under the cells of r only.
    template <class F>
    void InCells(const Range& r, F&& f) const
    {
        ForEachCell(r, [&](const int64_t c[3]) { m_table.ForEach(c, f); });
    }

    // As Near, keep(id) telling whether to keep each id: those it refuses
    // leave the cells looked in (and the wide list) for good.
    template <class F>
    bool Sweep(const SCellBox& q, F&& keep)
    {
        Range r;
        if (!RangeOf(q, r))
            return false;
        ForEachCell(r, [&](const int64_t c[3]) { m_table.Sweep(c, keep); });
        m_wide.erase(std::remove_if(m_wide.begin(), m_wide.end(), [&](int id) { return !keep(id); }), m_wide.end());
        return true;
    }

    // The ids filed as wide, oldest first.
    const std::vector<int>& Wide() const { return m_wide; }

private:
    // The ids of r's cells, then every wide id; true.
    template <class F>
    bool InRangeAndWide(const Range& r, F& f) const
    {
        InCells(r, f);
        for (int id : m_wide)
            f(id);
        return true;
    }

    bool Few(const Range& r) const
    {
        double cells = 1;
        for (int k = 0; k < 3; ++k)
            cells *= double(r.hi[k]) - double(r.lo[k]) + 1;
        return cells >= 1 && cells <= m_maxCells;
    }

    template <class F>
    static void ForEachCell(const Range& r, F&& f)
    {
        int64_t c[3];
        for (c[0] = r.lo[0]; c[0] <= r.hi[0]; ++c[0])
            for (c[1] = r.lo[1]; c[1] <= r.hi[1]; ++c[1])
                for (c[2] = r.lo[2]; c[2] <= r.hi[2]; ++c[2])
                    f(c);
    }

    // Ids by cell: an open-addressing table of cell keys, each with a chain
    // of entries in one array (no allocation per cell), newest first. A key
    // is mixed from the cell's indices (64 bits): two cells may share one,
    // rarely, and then answer each other's ids.
    class Table {
    public:
        void Add(const int64_t c[3], int id)
        {
            if ((m_used + 1) * 2 > m_slots.size())
                Grow();
            const uint64_t key = KeyOf(c);
            Slot& slot = Find(key);
            if (!slot.filed) {
                slot.key = key;
                slot.filed = true;
                ++m_used;
            }
            m_entries.push_back({id, slot.head});
            slot.head = int(m_entries.size()) - 1;
        }

        void Reserve(size_t cells, size_t entries)
        {
            m_entries.reserve(entries);
            if (!m_slots.empty())
                return;
            size_t slots = 64;
            while (slots < 2 * (cells + 1))
                slots *= 2;
            m_slots.resize(slots);
        }

        template <class F>
        void ForEach(const int64_t c[3], F&& f) const
        {
            if (m_slots.empty())
                return;
            const Slot& slot = Find(KeyOf(c));
            if (slot.filed)
                for (int e = slot.head; e >= 0; e = m_entries[size_t(e)].next)
                    f(m_entries[size_t(e)].id);
        }

        // Unlinks the entries of cell c that keep refuses (the cell stays
        // filed, maybe empty).
        template <class F>
        void Sweep(const int64_t c[3], F&& keep)
        {
            if (m_slots.empty())
                return;
            Slot& slot = Find(KeyOf(c));
            if (!slot.filed)
                return;
            for (int* link = &slot.head; *link >= 0;) {
                Entry& e = m_entries[size_t(*link)];
                if (keep(e.id))
                    link = &e.next;
                else
                    *link = e.next;
            }
        }

    private:
        struct Slot {
            uint64_t key = 0;
            int head = -1;
            bool filed = false;
        };
        struct Entry {
            int id, next;
        };

        static uint64_t KeyOf(const int64_t c[3])
        {
            return uint64_t(c[0]) * 0x9E3779B97F4A7C15ull ^ uint64_t(c[1]) * 0xC2B2AE3D27D4EB4Full ^
                   uint64_t(c[2]) * 0x165667B19E3779F9ull;
        }
        static size_t Hash(uint64_t key) { return size_t((key ^ (key >> 29)) * 0xBF58476D1CE4E5B9ull >> 7); }

        // The slot of a key, or the free slot where it would go.
        Slot& Find(uint64_t key) { return const_cast<Slot&>(std::as_const(*this).Find(key)); }
        const Slot& Find(uint64_t key) const
        {
            for (size_t i = Hash(key) & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
                const Slot& s = m_slots[i];
                if (!s.filed || s.key == key)
                    return s;
            }
        }

        void Grow()
        {
            std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
            old.swap(m_slots);
            for (const Slot& s : old)
                if (s.filed)
                    Find(s.key) = s;
        }

        std::vector<Slot> m_slots;
        std::vector<Entry> m_entries;
        size_t m_used = 0;
    };

    double m_cell = 0, m_maxCells = 0, m_maxIndex = 0;
    Table m_table;
    std::vector<int> m_wide;
};
