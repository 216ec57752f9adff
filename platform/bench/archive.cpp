// Archive throughput: 10 million doubles and 1 million short strings written
// to and read from a memory file, each beside a plain memcpy of the same
// bytes. Goal: the doubles at least half as fast as the copy. The doubles
// go both one by one (operator<<, >>) and as one array (Serialize).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/bench/ratio.h"
#include "platform/core/afx.h"

namespace {

constexpr int kDoubles = 10'000'000;
constexpr int kStrings = 1'000'000;

const std::vector<double>& Doubles() {
    static std::vector<double> v = [] {
        std::vector<double> r(kDoubles);
        for (int i = 0; i < kDoubles; ++i) r[static_cast<size_t>(i)] = i * 0.25;
        return r;
    }();
    return v;
}

const std::vector<CStringA>& Strings() {
    static std::vector<CStringA> v = [] {
        std::vector<CStringA> r;
        r.reserve(kStrings);
        for (int i = 0; i < kStrings; ++i) {
            CStringA s;
            s.Format("item%d", i);
            r.push_back(s);
        }
        return r;
    }();
    return v;
}

template <class F>
std::vector<BYTE> Image(F write) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        write(ar);
    }
    return std::vector<BYTE>(f.GetData(), f.GetData() + f.GetLength());
}

void WriteDoubles(CArchive& ar) {
    for (double d : Doubles()) ar << d;
}

void WriteStrings(CArchive& ar) {
    for (const CStringA& s : Strings()) ar << s;
}

void BM_MemcpyDoubles(benchmark::State& state) {
    const std::vector<double>& src = Doubles();
    std::vector<double> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(double));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(src.size() * sizeof(double)));
}

// The memory file is kept between iterations, as the copy's target is, so
// that both measure copying rather than the first touch of fresh pages.
// A memory file that has already held the image once.
void Warm(CMemFile& f, void (*write)(CArchive&)) {
    CArchive ar(&f, CArchive::store);
    write(ar);
}

void BM_WriteDoubles(benchmark::State& state) {
    CMemFile f;
    Warm(f, WriteDoubles);
    for (auto _ : state) {
        f.SeekToBegin();
        CArchive ar(&f, CArchive::store);
        WriteDoubles(ar);
        ar.Close();
        benchmark::DoNotOptimize(f.GetData());
    }
    state.SetBytesProcessed(state.iterations() * kDoubles * 8LL);
}

void BM_ReadDoubles(benchmark::State& state) {
    std::vector<BYTE> image = Image(WriteDoubles);
    std::vector<double> out(kDoubles);
    for (auto _ : state) {
        CMemFile f(image.data(), static_cast<UINT>(image.size()));
        CArchive ar(&f, CArchive::load);
        for (double& d : out) ar >> d;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kDoubles * 8LL);
}

// The same doubles stored through an array's Serialize (one raw block).
void BM_WriteDoubleArray(benchmark::State& state) {
    CArray<double, double> a;
    a.SetSize(kDoubles);
    std::memcpy(a.GetData(), Doubles().data(), kDoubles * sizeof(double));
    CMemFile f;
    Warm(f, WriteDoubles);
    for (auto _ : state) {
        f.SeekToBegin();
        CArchive ar(&f, CArchive::store);
        a.Serialize(ar);
        ar.Close();
        benchmark::DoNotOptimize(f.GetData());
    }
    state.SetBytesProcessed(state.iterations() * kDoubles * 8LL);
}

void BM_ReadDoubleArray(benchmark::State& state) {
    std::vector<BYTE> image = Image([](CArchive& ar) {
        ar.WriteCount(kDoubles);
        WriteDoubles(ar);
    });
    CArray<double, double> a;
    a.SetSize(kDoubles);
    for (auto _ : state) {
        CMemFile f(image.data(), static_cast<UINT>(image.size()));
        CArchive ar(&f, CArchive::load);
        a.Serialize(ar);
        benchmark::DoNotOptimize(a.GetData());
    }
    state.SetBytesProcessed(state.iterations() * kDoubles * 8LL);
}

void BM_MemcpyStrings(benchmark::State& state) {
    std::vector<BYTE> image = Image(WriteStrings);
    std::vector<BYTE> dst(image.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), image.data(), image.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}

void BM_WriteStrings(benchmark::State& state) {
    int64_t bytes = static_cast<int64_t>(Image(WriteStrings).size());
    CMemFile f;
    Warm(f, WriteStrings);
    for (auto _ : state) {
        f.SeekToBegin();
        CArchive ar(&f, CArchive::store);
        WriteStrings(ar);
        ar.Close();
        benchmark::DoNotOptimize(f.GetData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ReadStrings(benchmark::State& state) {
    std::vector<BYTE> image = Image(WriteStrings);
    for (auto _ : state) {
        CMemFile f(image.data(), static_cast<UINT>(image.size()));
        CArchive ar(&f, CArchive::load);
        CStringA s;
        int64_t total = 0;
        for (int i = 0; i < kStrings; ++i) {
            ar >> s;
            total += s.GetLength();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}

}  // namespace

BENCHMARK(BM_MemcpyDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDoubleArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDoubleArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStrings)->Unit(benchmark::kMillisecond);

KIV_BENCHMARK_RATIO_MAIN({"BM_WriteDoubles", "BM_MemcpyDoubles"}, {"BM_ReadDoubles", "BM_MemcpyDoubles"},
                         {"BM_WriteDoubleArray", "BM_MemcpyDoubles"}, {"BM_ReadDoubleArray", "BM_MemcpyDoubles"},
                         {"BM_WriteStrings", "BM_MemcpyStrings"}, {"BM_ReadStrings", "BM_MemcpyStrings"})
