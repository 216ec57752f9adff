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
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "object/point.h"
#include "object/rect.h"

namespace kit {

class PlanGrid {
public:
    static constexpr double kMaxCells = 256.0;

    // The cell's side is the mean larger side of the rectangles (at least 100).
    void Build(const std::vector<SRect2d>& rects) {
        m_Rects = rects;
        m_Cells.clear();
        m_Wide.clear();
        double sizes = 0.0;
        int sized = 0;
        for (const SRect2d& r : rects)
            if (Filed(r)) {
                sizes += std::max(r.right - r.left, r.bottom - r.top);
                ++sized;
            }
        m_dCell = sized > 0 && std::isfinite(sizes) ? std::max(sizes / sized, 100.0) : 100.0;
        for (int k = 0; k < static_cast<int>(rects.size()); ++k) {
            const SRect2d& r = rects[static_cast<size_t>(k)];
            if (!Filed(r)) continue;
            long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (!Span(r, x1, y1, x2, y2)) {
                m_Wide.push_back(k);
                continue;
            }
            for (long long x = x1; x <= x2; ++x)
                for (long long y = y1; y <= y2; ++y) m_Cells[Key(x, y)].push_back(k);
        }
    }

    // Appends the items whose rectangle holds p (the wide ones too).
    void Holding(const GPoint2d& p, std::vector<int>& out) const {
        out.insert(out.end(), m_Wide.begin(), m_Wide.end());
        long long x = 0, y = 0;
        if (!CellOf(p.x, x) || !CellOf(p.y, y)) {
            All(out);
            return;
        }
        const auto cell = m_Cells.find(Key(x, y));
        if (cell == m_Cells.end()) return;
        for (int k : cell->second) {
            const SRect2d& r = m_Rects[static_cast<size_t>(k)];
            if (p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom) out.push_back(k);
        }
    }

    // Appends the items whose rectangle meets r (the wide ones too).
    void Meeting(const SRect2d& r, std::vector<int>& out) const {
        out.insert(out.end(), m_Wide.begin(), m_Wide.end());
        if (!Filed(r)) return;
        long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!Span(r, x1, y1, x2, y2)) {
            All(out);
            return;
        }
        for (long long x = x1; x <= x2; ++x)
            for (long long y = y1; y <= y2; ++y) {
                const auto cell = m_Cells.find(Key(x, y));
                if (cell == m_Cells.end()) continue;
                for (int k : cell->second) {
                    const SRect2d& q = m_Rects[static_cast<size_t>(k)];
                    if (q.left <= r.right && r.left <= q.right && q.top <= r.bottom && r.top <= q.bottom)
                        out.push_back(k);
                }
            }
    }

    // Sorts and drops repeats (the items in the order they were given).
    static void Settle(std::vector<int>& ks) {
        std::sort(ks.begin(), ks.end());
        ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
    }

private:
    static bool Filed(const SRect2d& r) { return r.left <= r.right && r.top <= r.bottom; }
    static uint64_t Key(long long x, long long y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }
    bool CellOf(double v, long long& n) const {
        const double c = std::floor(v / m_dCell);
        if (!(std::fabs(c) < 1e9)) return false;
        n = static_cast<long long>(c);
        return true;
    }
    bool Span(const SRect2d& r, long long& x1, long long& y1, long long& x2, long long& y2) const {
        return CellOf(r.left, x1) && CellOf(r.top, y1) && CellOf(r.right, x2) && CellOf(r.bottom, y2) &&
               static_cast<double>(x2 - x1 + 1) * static_cast<double>(y2 - y1 + 1) <= kMaxCells;
    }
    void All(std::vector<int>& out) const {
        for (int k = 0; k < static_cast<int>(m_Rects.size()); ++k)
            if (Filed(m_Rects[static_cast<size_t>(k)])) out.push_back(k);
    }

    std::vector<SRect2d> m_Rects;
    std::unordered_map<uint64_t, std::vector<int>> m_Cells;
    std::vector<int> m_Wide;
    double m_dCell = 100.0;
};

}  // namespace kit
