// A main for benchmark programs that set our code beside a peer: after the
// usual table it prints, for each named pair, the time of ours divided by
// the peer's time measured in the same run (median when repeated), by wall
// clock and by processor time (the steadier one on a busy machine, for work
// on one thread).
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
                m_times[Key(run)].push_back(t);
            else if (run.aggregate_name == "median")
                m_medians[Key(run)] = t;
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
    // The function's name and its arguments ("BM_Write/1000"), without the
    // repetition count.
    static std::string Key(const Run& run)
    {
        const benchmark::BenchmarkName& n = run.run_name;
        std::string key = n.function_name;
        for (const std::string* part : {&n.args, &n.time_type, &n.threads})
            if (!part->empty())
                key += "/" + *part;
        return key;
    }

    std::map<std::string, std::vector<Times>> m_times;
    std::map<std::string, Times> m_medians;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Pair>& pairs)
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
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace kivbench

#define KIV_BENCHMARK_RATIO_MAIN(...)                                                                   \
    int main(int argc, char** argv) { return kivbench::RunWithRatios(argc, argv, {__VA_ARGS__}); }
