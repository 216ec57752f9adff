// Points of a list by grid cell, to find those equal to a point within a
// tolerance in every coordinate (1e-8 as GPoint3d::ComparePrecision, or the
// point tolerance of GPoint3d::operator==) without scanning the list.
// Internal to the object library.
#pragma once

#include "object/cellindex.h"
#include "object/point.h"

class SPointGrid {
public:
    explicit SPointGrid(double tolerance = kGeomPrecision);
    // Point id of the list; ids are added in rising order.
    void Add(const GPoint3d& p, int id);
    // Calls f(id) for every added point that may equal p within the
    // tolerance (all that do, and some that do not), newest of a cell first.
    template <class F>
    void ForEachNear(const GPoint3d& p, F&& f) const
    {
        SCellBox q;
        if (Around(p, q))
            m_grid.NearClipped(q, f);
    }

private:
    // The box a point within the tolerance of p lies in; false when p
    // cannot equal any point (not finite).
    bool Around(const GPoint3d& p, SCellBox& q) const;

    double m_tolerance;
    SCellIndex m_grid; // points too far out for it are wide
};
