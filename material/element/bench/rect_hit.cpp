// Rectangle hit test over 100,000 box elements, on one thread and split over
// all hardware threads. "RectHitSpeedup" times both in the same run and
// reports the split's time over one thread's as "ours_per_peer" (the
// reciprocal of the speed-up).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "material/element/tests/element_kinds.h"
#include "material/view/tests/solid_fixture.h"
#include "platform/bench/ratio.h"

using namespace elementtest;

namespace {

struct Model {
    Building b;
    SView view = viewtest::TopView();
    CRect rect;
    Model() {
        view.SetSize(0.1);
        view.SetCenter(960, 540);
        for (int i = 0; i < 100000; ++i) {
            auto* c = b.Add<TestColumn>(i % 2 ? b.f1 : b.f2);
            const double x = (i % 400) * 50.0 - 10000, y = (i / 400) * 40.0 - 5000;
            viewtest::MakeBox(*c->solids[0], GPoint3d(x, y, 0), GPoint3d(x + 30, y + 20, 3000), 4);
        }
        rect = CRect(200, 100, 1700, 1000);
    }
    size_t Run(int threads) {
        SMaterials::s_nHitThreads = threads;
        return b.ms.IsHit(view, rect, 29, b.f1).GetSize();
    }
};

Model& TheModel() {
    static Model m;
    return m;
}

void RectHit(benchmark::State& state) {
    Model& m = TheModel();
    const int threads = static_cast<int>(state.range(0));
    size_t hits = 0;
    for (auto _ : state) benchmark::DoNotOptimize(hits = m.Run(threads));
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["threads"] = threads < 0 ? std::thread::hardware_concurrency() : threads;
}
BENCHMARK(RectHit)->Arg(1)->Arg(-1)->Unit(benchmark::kMillisecond);

void RectHitSpeedup(benchmark::State& state) {
    Model& m = TheModel();
    using Clock = std::chrono::steady_clock;
    double one = 0, all = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(m.Run(1));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(m.Run(-1));
        auto t2 = Clock::now();
        one += std::chrono::duration<double>(t1 - t0).count();
        all += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["one_thread_ms"] = one * 1000 / state.iterations();
    state.counters["all_threads_ms"] = all * 1000 / state.iterations();
    kivbench::SetOursPerPeer(state, all, one);
}
BENCHMARK(RectHitSpeedup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
