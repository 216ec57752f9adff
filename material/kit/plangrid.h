// PlanGrid: items of plan rectangles (left <= right, top <= bottom) filed in
// square cells of plan, for the elements of a floor that look up their
// neighbours within a refresh pass instead of weighing every element of
// the floor. Items are numbered as the rectangles were given; an empty
// rectangle (left > right or top > bottom) files its item nowhere. A
// rectangle over too many cells, or too far out for a cell number, files
// its item as wide: every question answers it.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "object/cellindex.h"
#include "object/point.h"
#include "object/rect.h"

namespace kit {

class PlanGrid {
public:
    static constexpr double kMaxCells = 256.0;
    static constexpr double kMaxIndex = 1e9;

    // The cell's side is the mean larger side of the rectangles (at least 100).
    void Build(const std::vector<SRect2d>& rects) {
        m_Rects = rects;
        double sizes = 0.0;
        int sized = 0;
        for (const SRect2d& r : rects)
            if (Filed(r)) {
                sizes += std::max(r.right - r.left, r.bottom - r.top);
                ++sized;
            }
        const double cell = sized > 0 && std::isfinite(sizes) ? std::max(sizes / sized, 100.0) : 100.0;
        m_Grid = SCellIndex(cell, kMaxCells, kMaxIndex);
        for (int k = 0; k < static_cast<int>(rects.size()); ++k)
            if (Filed(rects[static_cast<size_t>(k)])) m_Grid.Add(k, Box(rects[static_cast<size_t>(k)]));
    }

    // Appends the items whose rectangle holds p (the wide ones too).
    void Holding(const GPoint2d& p, std::vector<int>& out) const {
        out.insert(out.end(), m_Grid.Wide().begin(), m_Grid.Wide().end());
        SCellIndex::Range cells;
        if (!m_Grid.RangeOf(SCellBox::Point(p.x, p.y, 0.0), cells)) {
            All(out);
            return;
        }
        m_Grid.InCells(cells, [&](int k) {
            const SRect2d& r = m_Rects[static_cast<size_t>(k)];
            if (p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom) out.push_back(k);
        });
    }

    // Appends the items whose rectangle meets r (the wide ones too).
    void Meeting(const SRect2d& r, std::vector<int>& out) const {
        out.insert(out.end(), m_Grid.Wide().begin(), m_Grid.Wide().end());
        if (!Filed(r)) return;
        SCellIndex::Range cells;
        if (!m_Grid.RangeOf(Box(r), cells)) {
            All(out);
            return;
        }
        m_Grid.InCells(cells, [&](int k) {
            const SRect2d& q = m_Rects[static_cast<size_t>(k)];
            if (q.left <= r.right && r.left <= q.right && q.top <= r.bottom && r.top <= q.bottom) out.push_back(k);
        });
    }

    // Sorts and drops repeats (the items in the order they were given).
    static void Settle(std::vector<int>& ks) {
        std::sort(ks.begin(), ks.end());
        ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
    }

private:
    static bool Filed(const SRect2d& r) { return r.left <= r.right && r.top <= r.bottom; }
    static SCellBox Box(const SRect2d& r) { return SCellBox{{r.left, r.top, 0.0}, {r.right, r.bottom, 0.0}}; }
    void All(std::vector<int>& out) const {
        for (int k = 0; k < static_cast<int>(m_Rects.size()); ++k)
            if (Filed(m_Rects[static_cast<size_t>(k)])) out.push_back(k);
    }

    std::vector<SRect2d> m_Rects;
    SCellIndex m_Grid{100.0, kMaxCells, kMaxIndex};
};

}  // namespace kit
