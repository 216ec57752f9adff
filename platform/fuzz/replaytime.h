// The time a replayed input takes, as a multiple of a reference workload
// timed in the same run: a quotient that stays put on a busy machine or in a
// sanitized build, where seconds do not. Times are the processor time of the
// whole process (every thread), so waiting for a core does not count.
//
//   const replaytime::Ratio r = replaytime::Measure([&] { Build(finding); }, [&] { Build(seed); });
//   EXPECT_LT(r.ratio, kBound) << r;
#pragma once

#include <algorithm>
#include <ctime>
#include <ostream>

namespace replaytime {

// Whether a bound measured in a plain build applies. A sanitized build slows
// some steps (allocation, checked memory) far more than others, so its
// quotients are not the plain build's; there the replay is only run.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPlainBuild = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPlainBuild = false;
#else
inline constexpr bool kPlainBuild = true;
#endif
#else
inline constexpr bool kPlainBuild = true;
#endif

// Processor seconds of the whole process that work() takes.
template <class Work>
double ProcessSeconds(Work&& work) {
    const std::clock_t start = std::clock();
    work();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

struct Ratio {
    double work = 0, reference = 0;  // seconds
    double ratio = 0;                // work / reference
};

inline std::ostream& operator<<(std::ostream& os, const Ratio& r) {
    return os << "work " << r.work << " s, reference " << r.reference << " s, ratio " << r.ratio;
}

// work between runs of reference: the least of `works` runs of work and of
// `references` runs of reference (at least one before and one after work),
// so that a slow spell of the machine neither shrinks nor swells the
// quotient.
template <class Work, class Reference>
Ratio Measure(Work&& work, Reference&& reference, int references = 4, int works = 1) {
    Ratio r;
    const int before = std::max(1, references / 2), after = std::max(1, references - before);
    double least = ProcessSeconds(reference);
    for (int i = 1; i < before; ++i) least = std::min(least, ProcessSeconds(reference));
    r.work = ProcessSeconds(work);
    for (int i = 1; i < works; ++i) {
        least = std::min(least, ProcessSeconds(reference));
        r.work = std::min(r.work, ProcessSeconds(work));
    }
    for (int i = 0; i < after; ++i) least = std::min(least, ProcessSeconds(reference));
    r.reference = least;
    r.ratio = r.work / std::max(least, 1e-6);
    return r;
}

}  // namespace replaytime
