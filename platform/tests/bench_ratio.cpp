// The ratio reporter finds every run by the name the table shows for it,
// whatever the run's settings add to that name, and says so when a pair did
// not run.
#include <gtest/gtest.h>

#include "platform/bench/ratio.h"

namespace {

void Spin(benchmark::State& state)
{
    int sum = 0;
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(sum += i);
}

}  // namespace

TEST(BenchRatio, RunsAreFoundByTheirShownNames)
{
    benchmark::RegisterBenchmark("RatioPlain", Spin)->Iterations(2);
    benchmark::RegisterBenchmark("RatioSettings", Spin)->Arg(7)->Iterations(3)->UseRealTime();
    benchmark::RegisterBenchmark("RatioProcess", Spin)->Arg(1)->MeasureProcessCPUTime()->MinTime(0.001);
    int argc = 1;
    char name[] = "bench_ratio";
    char* argv[] = {name, nullptr};
    benchmark::Initialize(&argc, argv);
    kivbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* shown : {"RatioPlain/iterations:2", "RatioSettings/7/iterations:3/real_time",
                              "RatioProcess/1/min_time:0.001/process_time"})
        EXPECT_GT(reporter.Seconds(shown).real, 0.0) << shown;
    EXPECT_LT(reporter.Seconds("RatioSettings/7/real_time").real, 0.0);
    benchmark::ClearRegisteredBenchmarks();
}

TEST(BenchRatio, OursPerPeerCounter)
{
    benchmark::RegisterBenchmark("RatioCounter", [](benchmark::State& state) {
        for (auto _ : state) {
        }
        kivbench::SetOursPerPeer(state, 3.0, 2.0);
    })->Iterations(1);
    int argc = 1;
    char name[] = "bench_ratio";
    char* argv[] = {name, nullptr};
    benchmark::Initialize(&argc, argv);
    struct Capture : benchmark::ConsoleReporter {
        double value = -1;
        void ReportRuns(const std::vector<Run>& runs) override
        {
            for (const Run& run : runs)
                if (auto it = run.counters.find("ours_per_peer"); it != run.counters.end())
                    value = it->second.value;
        }
    } capture;
    benchmark::RunSpecifiedBenchmarks(&capture);
    EXPECT_DOUBLE_EQ(capture.value, 1.5);
    benchmark::ClearRegisteredBenchmarks();
}
