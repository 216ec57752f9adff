#include "object/pointgrid.h"

#include <cmath>

namespace {

// Cells of 1 mm, as far out as 1e12 mm.
constexpr double kCell = 1.0;
constexpr double kFar = 1e12;

// The most cells a lookup box covers (Around).
double MostCells(double tolerance)
{
    const double side = std::ceil(4 * tolerance / kCell) + 2;
    return side * side * side;
}

bool Finite(const GPoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

SPointGrid::SPointGrid(double tolerance) : m_tolerance(tolerance), m_grid(kCell, MostCells(tolerance), kFar) {}

void SPointGrid::Add(const GPoint3d& p, int id)
{
    if (Finite(p)) // one that is not equals nothing
        m_grid.Add(id, SCellBox::Point(p.x, p.y, p.z));
}

bool SPointGrid::Around(const GPoint3d& p, SCellBox& q) const
{
    if (!Finite(p))
        return false;
    const double v[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
        // Past the tolerance by more than the rounding of v - margin, so
        // that every point whose difference to v is within the tolerance
        // lies in the box (division and floor keep the order).
        const double margin = 2 * m_tolerance + std::fabs(v[k]) * 1e-15;
        q.lo[k] = v[k] - margin;
        q.hi[k] = v[k] + margin;
    }
    return true;
}
