// Clipping hatch lines to an outline, two ways of growing the work measured
// against a peer in the same run:
// - BM_ClipHatchLines: a square hatched densely in four directions, 1,000
//   and 16,000 lines. ns_per_line_1k and ns_per_line_16k are the time per
//   line of each, x_16k_per_1k how many times the cost per line of the
//   larger is that of the smaller (1 when the time grows with the lines
//   alone).
// - BM_ClipHatchLinesByEdges: 4,000 lines in four directions across regular
//   polygons of 4 and 256 edges inscribed in the same circle.
//   ns_per_line_4e and ns_per_line_256e are the time per line of each,
//   x_256e_per_4e their quotient (1 when the edges that a line does not
//   cross cost it nothing).
// The allocator keeps freed memory for the next run, as a long-running
// program's heap does: otherwise only the larger size would pay for mapping
// fresh pages on every run, a cost of the machine rather than of the
// clipping.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <cmath>

#include "drawkit/plan/hatching.h"
#include "object/angle.h"
#include "object/lines.h"

namespace {

// count lines in four directions (45, -45, 0 and 90 degrees) about the
// point (50, 50), 150 long and spaced so that all of them cross the outlines
// below.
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

// A regular polygon of count edges in the circle of radius 50 about
// (50, 50); 4 edges make an upright square of side 70.7.
SLines2d Polygon(int count) {
    SLines2d edges;
    const auto corner = [count](int i) {
        const double a = (i + 0.5) * 2.0 * kGeomPi / count;
        return GPoint2d(50.0 + 50.0 * std::cos(a), 50.0 + 50.0 * std::sin(a));
    };
    for (int i = 0; i < count; ++i) edges.Add(SLine2d(corner(i), corner((i + 1) % count)));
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

// Clips (lines a, edges a) and (lines b, edges b) in turn every iteration
// and reports the time per line of each under the names given and the
// quotient of b's by a's.
void Compare(benchmark::State& state, const SLines2d& linesA, const SLines2d& edgesA, const SLines2d& linesB,
             const SLines2d& edgesB, const char* nameA, const char* nameB, const char* quotient) {
    double secondsA = 0.0, secondsB = 0.0;
    for (auto _ : state) {
        secondsA += Clip(linesA, edgesA);
        secondsB += Clip(linesB, edgesB);
    }
    const double runs = static_cast<double>(state.iterations());
    const double perA = secondsA / runs / linesA.GetSize(), perB = secondsB / runs / linesB.GetSize();
    state.counters[nameA] = perA * 1e9;
    state.counters[nameB] = perB * 1e9;
    state.counters[quotient] = perB / perA;
}

void BM_ClipHatchLines(benchmark::State& state) {
    const SLines2d edges = Square();
    Compare(state, Pattern(1000), edges, Pattern(16000), edges, "ns_per_line_1k", "ns_per_line_16k", "x_16k_per_1k");
}
BENCHMARK(BM_ClipHatchLines)->Unit(benchmark::kMillisecond);

void BM_ClipHatchLinesByEdges(benchmark::State& state) {
    const SLines2d lines = Pattern(4000);
    Compare(state, lines, Polygon(4), lines, Polygon(256), "ns_per_line_4e", "ns_per_line_256e", "x_256e_per_4e");
}
BENCHMARK(BM_ClipHatchLinesByEdges)->Unit(benchmark::kMillisecond);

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
