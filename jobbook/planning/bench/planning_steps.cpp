// The whole planning calculation (layouts, their set-up, casts and members,
// floor diversion, counts and budget) of generated buildings of 200 form
// faces: five floors of forty linked slab bottoms each. As many buildings as
// the machine has threads are calculated one after the other on one thread,
// and each on a thread of its own. Ratio: all threads over one thread (the
// reciprocal of the speed-up; 1 / threads is the ideal).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "jobbook/planning/tests/moduledata_test.h"
#include "platform/bench/ratio.h"

namespace {
constexpr int kFloors = 5;
constexpr int kSlabsPerFloor = 40;

struct Building : moduletest::Site {
    SModuleReport* report = nullptr;
    Building() : Site(kFloors) {
        for (int k = 0; k < kFloors; ++k)
            for (int i = 0; i < kSlabsPerFloor; ++i)
                AddSlab(k, static_cast<DWORD>(i), 1800 + 150 * (i % 4), 2500.0 * i);
        part->SetShapesTime(COleDateTime(2026, 1, 5, 9, 0, 0));
        report = part->GetModuleReport(part->CreateModuleReport(u"ベンチマーク", nullptr, nullptr));
    }
    void Plan() {
        if (!report->CalcOption(nullptr, HWND{})) std::abort();
    }
};

int Width() { return static_cast<int>(std::max(2u, std::thread::hardware_concurrency())); }

void BM_Plan(benchmark::State& state, bool allThreads) {
    const int n = Width();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Building>> buildings;
        for (int i = 0; i < n; ++i) buildings.push_back(std::make_unique<Building>());
        state.ResumeTiming();
        if (allThreads) {
            std::vector<std::thread> threads;
            for (auto& b : buildings) threads.emplace_back([&b] { b->Plan(); });
            for (std::thread& t : threads) t.join();
        } else {
            for (auto& b : buildings) b->Plan();
        }
        state.PauseTiming();
        buildings.clear();
        state.ResumeTiming();
    }
    state.counters["buildings"] = n;
    state.counters["faces"] = kFloors * kSlabsPerFloor;
}
}  // namespace

// Processor time is that of the whole process, every thread's included.
BENCHMARK_CAPTURE(BM_Plan, one_thread, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_Plan, all_threads, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);

KIV_BENCHMARK_RATIO_MAIN({"BM_Plan/all_threads/iterations:3/process_time/real_time",
                          "BM_Plan/one_thread/iterations:3/process_time/real_time"})
