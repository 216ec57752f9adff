// Conversion of an underlay of 40,000 polylines, 20,000 arcs and 10,000
// texts into model coordinates with its snap points, on one thread and split
// over all hardware threads. "ConvertSpeedup" times both in the same run and
// reports the split's time over one thread's as "ours_per_peer" (the
// reciprocal of the speed-up).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "material/underlay/underlay.h"
#include "platform/bench/ratio.h"

namespace {

struct Model {
    SUnderlay u;
    Model() {
        UnderlayInfo info;
        info.layers[u"L"] = true;
        info.groups[u"G"] = true;
        auto tag = [](UnderlayEntity& e) {
            e.layer = u"L";
            e.group = u"G";
        };
        for (int i = 0; i < 40000; ++i) {
            UnderlayPolyline p;
            tag(p);
            for (int k = 0; k < 4; ++k) p.points.Add(GPoint3d(i % 500 + k, i / 500 + k * 0.5, 0));
            p.snapPoints.Add(p.points[0]);
            info.polylines.Add(p);
        }
        for (int i = 0; i < 20000; ++i) {
            UnderlayArc a;
            tag(a);
            for (int k = 0; k < 4; ++k) a.points.Add(GPoint3d(i % 300 + k, i / 300, 0));
            a.bounds.Add(a.points[0]);
            a.bounds.Add(a.points[1]);
            a.snapPoints.Add(a.points[2]);
            info.arcs.Add(a);
        }
        for (int i = 0; i < 10000; ++i) {
            UnderlayText t;
            tag(t);
            t.text = u"X";
            t.position = GPoint3d(i % 100, i / 100, 0);
            info.texts.Add(t);
        }
        u.New(GPoint3d(0, 0, 0));
        u.SetBaseSize(500, 300);
        u.SetAngle(SRadian(15.0));
        u.GetUnderlayInfo() = info;
    }
    size_t Run(unsigned threads) {
        SUnderlay::s_nThreads = threads;
        u.MoveTo(0x03000000u, GPoint3d(10, 10, 0), false);  // both conversions pending
        return u.GetSnapPoints().GetSize();
    }
};

Model& TheModel() {
    static Model m;
    return m;
}

void Convert(benchmark::State& state) {
    Model& m = TheModel();
    const auto threads = static_cast<unsigned>(state.range(0));
    size_t snaps = 0;
    for (auto _ : state) benchmark::DoNotOptimize(snaps = m.Run(threads));
    state.counters["snaps"] = static_cast<double>(snaps);
}
BENCHMARK(Convert)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void ConvertSpeedup(benchmark::State& state) {
    Model& m = TheModel();
    using Clock = std::chrono::steady_clock;
    double one = 0, all = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(m.Run(1));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(m.Run(0));
        auto t2 = Clock::now();
        one += std::chrono::duration<double>(t1 - t0).count();
        all += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["one_thread_ms"] = one * 1000 / state.iterations();
    state.counters["all_threads_ms"] = all * 1000 / state.iterations();
    kivbench::SetOursPerPeer(state, all, one);
}
BENCHMARK(ConvertSpeedup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
