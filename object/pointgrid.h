// Points of a list by grid cell, to find those equal to a point within a
// tolerance in every coordinate (1e-8 as GPoint3d::ComparePrecision, or the
// point tolerance of GPoint3d::operator==) without scanning the list.
// Internal to the object library.
#pragma once

#include "object/celltable.h"
#include "object/point.h"

class SPointGrid {
public:
    explicit SPointGrid(double tolerance = kGeomPrecision) : m_tolerance(tolerance) {}
    // Point id of the list; ids are added in rising order.
    void Add(const GPoint3d& p, int id);
    // Calls f(id) for every added point that may equal p within the
    // tolerance (all that do, and some that do not), newest of a cell first.
    template <class F>
    void ForEachNear(const GPoint3d& p, F&& f) const
    {
        int64_t lo[3], hi[3];
        if (!Range(p, lo, hi))
            return;
        celltable::ForEachCell(lo, hi, [&](uint64_t key) { m_cells.ForEach(key, f); });
        for (int id : m_far)
            f(id);
    }

private:
    // The cells a point within the tolerance of p can lie in; false when p
    // cannot equal any point (not finite).
    bool Range(const GPoint3d& p, int64_t lo[3], int64_t hi[3]) const;

    double m_tolerance;
    celltable::CellTable m_cells;
    std::vector<int> m_far; // points too far out for the grid
};
