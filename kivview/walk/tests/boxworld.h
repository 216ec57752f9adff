// A world of axis-parallel boxes for the walker: a ray hits the first box
// it enters ahead of its start (from inside a box nothing of that box is
// hit, as the faces of a solid face inwards).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "kivview/walk/walkstep.h"

namespace walktest {

struct Box {
    GPoint3d lo, hi;
    bool foundation = false;
};

struct BoxWorld {
    std::vector<Box> boxes;
    mutable int casts = 0;

    bool Cast(const GVector3d& dir, const GPoint3d& p, bool skipFoundations, GPoint3d& hit) const {
        ++casts;
        double best = std::numeric_limits<double>::infinity();
        const double o[3] = {p.x, p.y, p.z}, d[3] = {dir.x, dir.y, dir.z};
        for (const Box& b : boxes) {
            if (skipFoundations && b.foundation) continue;
            const double lo[3] = {b.lo.x, b.lo.y, b.lo.z}, hi[3] = {b.hi.x, b.hi.y, b.hi.z};
            double t0 = -std::numeric_limits<double>::infinity(), t1 = std::numeric_limits<double>::infinity();
            bool miss = false;
            for (int k = 0; k < 3 && !miss; ++k) {
                if (std::fabs(d[k]) < 1e-12) {
                    miss = o[k] < lo[k] || o[k] > hi[k];
                    continue;
                }
                double a = (lo[k] - o[k]) / d[k], c = (hi[k] - o[k]) / d[k];
                if (a > c) std::swap(a, c);
                t0 = std::max(t0, a);
                t1 = std::min(t1, c);
            }
            if (!miss && t0 > 0.0 && t0 <= t1 && t0 < best) best = t0;
        }
        if (!std::isfinite(best)) return false;
        hit = GPoint3d(p.x + d[0] * best, p.y + d[1] * best, p.z + d[2] * best);
        return true;
    }
    WalkRayCast World() const {
        return [this](const GVector3d& dir, const GPoint3d& p, bool skip, GPoint3d& hit) {
            return Cast(dir, p, skip, hit);
        };
    }
};

// Ten steps of 150 x 300 from x = 2000 up to a landing 1500 high.
inline BoxWorld Flight() {
    BoxWorld w;
    for (int k = 0; k < 10; ++k)
        w.boxes.push_back({GPoint3d(2000 + 300 * k, -1500, 0), GPoint3d(9000, 1500, 150.0 * (k + 1))});
    return w;
}

}  // namespace walktest
