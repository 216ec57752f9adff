// Clipping hatch lines to an outline: a square hatched densely in four
// directions, 1,000 and 16,000 lines clipped in the same run. The counters
// ns_per_line_1k and ns_per_line_16k are the time per line of each, and
// x_16k_per_1k how many times the cost per line of the larger is that of the
// smaller (1 when the time grows with the lines alone). The allocator keeps
// freed memory for the next run, as a long-running program's heap does:
// otherwise only the larger size would pay for mapping fresh pages on every
// run, a cost of the machine rather than of the clipping.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <cmath>

#include "drawkit/plan/hatching.h"
#include "object/angle.h"
#include "object/lines.h"

namespace {

// count lines in four directions (45, -45, 0 and 90 degrees) across the
// square 0..100, spaced so that they all cross it.
SLines2d Pattern(int count) {
    SLines2d lines;
    const int each = count / 4;
    const double spacing = 60.0 / each;
    for (double degrees : {45.0, -45.0, 0.0, 90.0}) {
        const double a = degrees * kGeomPi / 180.0;
        const GPoint2d d(std::cos(a), std::sin(a)), n(d.y, -d.x), c(50.0, 50.0);
        for (int i = 0; i < each; ++i) {
            const GPoint2d o = c + n * ((i - each / 2) * spacing);
            lines.Add(SLine2d(o - d * 75.0, o + d * 75.0));
        }
    }
    return lines;
}

SLines2d Square() {
    SLines2d edges;
    const GPoint2d p[4] = {GPoint2d(0, 0), GPoint2d(100, 0), GPoint2d(100, 100), GPoint2d(0, 100)};
    for (int i = 0; i < 4; ++i) edges.Add(SLine2d(p[i], p[(i + 1) % 4]));
    return edges;
}

// Processor seconds of this thread: a busy machine slows both sizes alike.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Seconds to clip the lines.
double Clip(const SLines2d& pattern, const SLines2d& edges) {
    SLines2d lines = pattern, pieces;
    const double start = ThreadSeconds();
    SPlanHatching::ClipLines(lines, edges, pieces);
    const double took = ThreadSeconds() - start;
    benchmark::DoNotOptimize(pieces.GetSize());
    return took;
}

void BM_ClipHatchLines(benchmark::State& state) {
    const SLines2d edges = Square(), small = Pattern(1000), large = Pattern(16000);
    double smallSeconds = 0.0, largeSeconds = 0.0;
    for (auto _ : state) {
        smallSeconds += Clip(small, edges);
        largeSeconds += Clip(large, edges);
    }
    const double runs = static_cast<double>(state.iterations());
    const double perSmall = smallSeconds / runs / small.GetSize(), perLarge = largeSeconds / runs / large.GetSize();
    state.counters["ns_per_line_1k"] = perSmall * 1e9;
    state.counters["ns_per_line_16k"] = perLarge * 1e9;
    state.counters["x_16k_per_1k"] = perLarge / perSmall;
}
BENCHMARK(BM_ClipHatchLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
