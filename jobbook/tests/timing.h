// Timing for the jobbook tests: a step measured against a reference
// workload in the same run, so that a limit holds on a busy or sanitized
// machine alike.
#pragma once

#include <algorithm>
#include <chrono>

namespace jobbooktest {

// The shortest of `runs` runs of the step, in seconds.
template <class F>
double Seconds(F&& step, int runs = 3) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The step's time over the reference's.
template <class F, class G>
double TimeRatio(F&& step, G&& reference, int runs = 3) {
    const double r = Seconds(reference, runs);
    return Seconds(step, runs) / std::max(r, 1e-9);
}

}  // namespace jobbooktest
