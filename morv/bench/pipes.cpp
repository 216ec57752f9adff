// Strings taken one by one off what a named pipe received, as a peer sending
// very many tiny strings at once leaves them: a series from a thousand to a
// million strings whose time per string must stay level, set beside a plain
// pass that decodes the same strings from the same bytes in the same run.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

#include "morv/pipes.h"
#include "platform/bench/ratio.h"

namespace {

// `count` strings of two UTF-16 units, each with its terminator.
const std::vector<BYTE>& Received(int64_t count) {
    static std::vector<BYTE> bytes;
    const std::vector<BYTE> one = {'o', 0, 'k', 0, 0, 0};
    if (static_cast<int64_t>(bytes.size()) != count * 6) {
        bytes.clear();
        for (int64_t i = 0; i < count; ++i) bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

void PerString(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["s_per_string"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void BM_TakeStrings(benchmark::State& state) {
    const std::vector<BYTE>& bytes = Received(state.range(0));
    for (auto _ : state) {
        morv::pipes::Inbox inbox;
        inbox.Append(bytes.data(), bytes.size());
        std::deque<size_t> sizes;
        size_t units = 0;
        for (int64_t i = 0; i < state.range(0); ++i) {
            bool more = false;
            units += morv::pipes::TakeString(inbox, sizes, false, more).size();
        }
        if (!inbox.Empty() || units != static_cast<size_t>(state.range(0)) * 2) state.SkipWithError("strings lost");
        benchmark::DoNotOptimize(units);
    }
    PerString(state);
}

// The peer: the same bytes copied in, then each string decoded in one pass.
void BM_DecodeStrings(benchmark::State& state) {
    const std::vector<BYTE>& bytes = Received(state.range(0));
    for (auto _ : state) {
        const std::vector<BYTE> copy(bytes);
        size_t units = 0;
        for (size_t at = 0; at + 1 < copy.size();) {
            size_t end = at;
            while (end + 1 < copy.size() && (copy[end] | copy[end + 1]) != 0) end += 2;
            std::u16string s((end - at) / 2, u'\0');
            for (size_t i = 0; i < s.size(); ++i)
                s[i] = static_cast<char16_t>(copy[at + 2 * i] | (copy[at + 2 * i + 1] << 8));
            units += s.size();
            at = end + 2;
        }
        benchmark::DoNotOptimize(units);
    }
    PerString(state);
}

constexpr int64_t kFew = 1 << 10, kSome = 1 << 15, kMany = 1 << 20;

}  // namespace

BENCHMARK(BM_TakeStrings)->Arg(kFew)->Arg(kSome)->Arg(kMany)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeStrings)->Arg(kFew)->Arg(kSome)->Arg(kMany)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    const double few = static_cast<double>(kFew), many = static_cast<double>(kMany);
    return kivbench::RunWithRatios(argc, argv,
                                   {{"BM_TakeStrings/1048576", "BM_DecodeStrings/1048576"},
                                    {"BM_TakeStrings/1024", "BM_DecodeStrings/1024"}},
                                   {{"BM_TakeStrings/1024", few, "BM_TakeStrings/1048576", many},
                                    {"BM_DecodeStrings/1024", few, "BM_DecodeStrings/1048576", many}});
}
