#include "object/pointgrid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCell = 1.0; // millimetres
constexpr double kFar = 1e12;

bool Finite(const GPoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool Far(const GPoint3d& p) { return std::fabs(p.x) > kFar || std::fabs(p.y) > kFar || std::fabs(p.z) > kFar; }

int64_t CellOf(double v) { return int64_t(std::floor(v / kCell)); }

} // namespace

void SPointGrid::Add(const GPoint3d& p, int id)
{
    if (!Finite(p))
        return; // equal to nothing
    if (Far(p)) {
        m_far.push_back(id);
        return;
    }
    m_cells.Add(celltable::KeyOf(CellOf(p.x), CellOf(p.y), CellOf(p.z)), id);
}

bool SPointGrid::Range(const GPoint3d& p, int64_t lo[3], int64_t hi[3]) const
{
    if (!Finite(p))
        return false;
    const double v[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
        // Past the tolerance by more than the rounding of v - margin, so
        // that every point whose difference to v is within the tolerance
        // lies in the range (division and floor keep the order).
        const double margin = 2 * m_tolerance + std::fabs(v[k]) * 1e-15;
        // Clamped just past the grid: far points are kept apart.
        lo[k] = CellOf(std::clamp(v[k] - margin, -kFar - 1, kFar + 1));
        hi[k] = CellOf(std::clamp(v[k] + margin, -kFar - 1, kFar + 1));
    }
    return true;
}
