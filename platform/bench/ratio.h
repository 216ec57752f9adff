// A main for benchmark programs that set our code beside a peer: after the
// usual table it prints, for each named pair, the time of ours divided by
// the peer's time measured in the same run (median when repeated).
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
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration)
                m_times[Key(run)].push_back(seconds);
            else if (run.aggregate_name == "median")
                m_medians[Key(run)] = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Median real time in seconds, or a negative value when not run.
    double Seconds(const std::string& name) const
    {
        if (auto m = m_medians.find(name); m != m_medians.end())
            return m->second;
        auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty())
            return -1;
        std::vector<double> t = it->second;
        std::sort(t.begin(), t.end());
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

    std::map<std::string, std::vector<double>> m_times;
    std::map<std::string, double> m_medians;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Pair>& pairs)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratio to peer (ours / peer, same run):\n");
    for (const Pair& p : pairs) {
        const double ours = reporter.Seconds(p.ours), peer = reporter.Seconds(p.peer);
        if (ours > 0 && peer > 0)
            std::printf("  %-40s / %-40s %8.2fx\n", p.ours, p.peer, ours / peer);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace kivbench

#define KIV_BENCHMARK_RATIO_MAIN(...)                                                                   \
    int main(int argc, char** argv) { return kivbench::RunWithRatios(argc, argv, {__VA_ARGS__}); }
