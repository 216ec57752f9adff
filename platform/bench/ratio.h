// A main for benchmark programs that set our code beside a peer: after the
// usual table it prints, for each named pair, the time of ours divided by
// the peer's time measured in the same run (median when repeated), by wall
// clock and by processor time (the steadier one on a busy machine, for work
// on one thread). A pair is named as the table names its runs (arguments,
// "iterations:N", "process_time", "real_time" and so on included); a pair
// that did not run is listed as such.
//
// Benchmarks that time ours and the peer within one iteration report the
// same quotient through SetOursPerPeer, as the counter "ours_per_peer": below
// 1 ours is the faster, whichever way the benchmark measures.
//
//   KIV_BENCHMARK_RATIO_MAIN({"BM_ParseOwn", "BM_ParsePugixml"}, ...)
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kivbench {

struct Pair {
    const char* ours;
    const char* peer;
};

// The name of a run as the console table shows it, less the repetition count.
inline std::string RunKey(const benchmark::BenchmarkName& n)
{
    std::string key = n.function_name;
    for (const std::string* part : {&n.args, &n.min_time, &n.min_warmup_time, &n.iterations, &n.time_type, &n.threads})
        if (!part->empty())
            key += "/" + *part;
    return key;
}

// A series of runs over growing input: the time per item of its largest run
// over that of its smallest (1 when the work grows linearly).
struct Growth {
    const char* smallest;
    double smallestItems;
    const char* largest;
    double largestItems;
};

// ours / peer, from the seconds (or any one unit) each took in the same run.
inline void SetOursPerPeer(benchmark::State& state, double ours, double peer)
{
    state.counters["ours_per_peer"] = peer > 0 ? ours / peer : 0.0;
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            const Times t{run.GetAdjustedRealTime() / unit, run.GetAdjustedCPUTime() / unit};
            if (run.run_type == Run::RT_Iteration)
                m_times[RunKey(run.run_name)].push_back(t);
            else if (run.aggregate_name == "median")
                m_medians[RunKey(run.run_name)] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    struct Times {
        double real, cpu;
    };

    // Median times in seconds, negative when not run.
    Times Seconds(const std::string& name) const
    {
        if (auto m = m_medians.find(name); m != m_medians.end())
            return m->second;
        auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty())
            return {-1, -1};
        std::vector<Times> t = it->second;
        std::sort(t.begin(), t.end(), [](const Times& a, const Times& b) { return a.real < b.real; });
        return t[t.size() / 2];
    }

private:
    std::map<std::string, std::vector<Times>> m_times;
    std::map<std::string, Times> m_medians;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Pair>& pairs, const std::vector<Growth>& growths = {})
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratio to peer (ours / peer, same run)          %-32s     wall      cpu\n", "");
    for (const Pair& p : pairs) {
        const RatioReporter::Times ours = reporter.Seconds(p.ours), peer = reporter.Seconds(p.peer);
        if (ours.real > 0 && peer.real > 0 && peer.cpu > 0)
            std::printf("  %-40s / %-40s %8.2fx %8.2fx\n", p.ours, p.peer, ours.real / peer.real, ours.cpu / peer.cpu);
        else
            std::printf("  %-40s / %-40s   (not both run)\n", p.ours, p.peer);
    }
    if (!growths.empty())
        std::printf("\ntime per item, largest run / smallest run        %-32s     wall      cpu\n", "");
    for (const Growth& g : growths) {
        const RatioReporter::Times small = reporter.Seconds(g.smallest), large = reporter.Seconds(g.largest);
        if (small.real > 0 && large.real > 0 && small.cpu > 0 && g.smallestItems > 0 && g.largestItems > 0) {
            const double items = g.smallestItems / g.largestItems;
            std::printf("  %-40s / %-40s %8.2fx %8.2fx\n", g.largest, g.smallest, large.real / small.real * items,
                        large.cpu / small.cpu * items);
        } else {
            std::printf("  %-40s / %-40s   (not both run)\n", g.largest, g.smallest);
        }
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace kivbench

#define KIV_BENCHMARK_RATIO_MAIN(...)                                                                   \
    int main(int argc, char** argv) { return kivbench::RunWithRatios(argc, argv, {__VA_ARGS__}); }
