// Building long solid lists through the sorted insertion one by one and in
// bulk (the same order), looking up element IDs that are not listed (as
// adding an element does), loading lists, and ray tests that a solid's
// projected box rejects. Ratios: bulk over one by one, and per solid the
// largest list over the smallest (each run handles 64k solids in lists of
// the size named, so 1.0 is linear growth).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "object/solids.h"
#include "platform/bench/ratio.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"

namespace {

std::vector<std::unique_ptr<SObject>> MakeSolids(int n)
{
    std::vector<std::unique_ptr<SObject>> solids;
    uint32_t seed = 12345;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        auto s = std::make_unique<SObject>();
        s->m_term = WORD(seed >> 28);
        s->m_baseParts = BYTE((seed >> 20) % 27 + 1);
        s->m_floorRank = int32_t((seed >> 8) % 40);
        s->m_elementID = DWORD(i);
        solids.push_back(std::move(s));
    }
    return solids;
}

void Box(SObject& s, double x)
{
    const GPoint3d c[8] = {{x, 0, 0}, {x + 1000, 0, 0}, {x + 1000, 800, 0}, {x, 800, 0},
                           {x, 0, 300}, {x + 1000, 0, 300}, {x + 1000, 800, 300}, {x, 800, 300}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {3, 0, 4, 7}, {1, 2, 6, 5}};
    for (const auto& f : faces) {
        GPoints3d poly;
        for (int k : f)
            poly.Add(c[k]);
        s.AddFace(poly, SFaceData());
    }
    s.Setup();
}

constexpr int kTotal = 65536;

// Fills kTotal / n lists of n solids each per iteration.
template <class Fill>
void FillLists(benchmark::State& state, Fill fill)
{
    const int n = int(state.range(0));
    const auto solids = MakeSolids(kTotal);
    std::vector<SObject*> pointers;
    for (const auto& s : solids)
        pointers.push_back(s.get());
    for (auto _ : state) {
        for (int first = 0; first < kTotal; first += n) {
            SObjects list;
            fill(list, pointers.data() + first, n);
            benchmark::DoNotOptimize(list.GetData());
        }
    }
    state.SetItemsProcessed(state.iterations() * kTotal);
}

void BM_AddSorted(benchmark::State& state)
{
    FillLists(state, [](SObjects& list, SObject* const* solids, int n) {
        for (int i = 0; i < n; ++i)
            list.Add(solids[i]);
    });
}
BENCHMARK(BM_AddSorted)->Arg(1024)->Arg(4096)->Arg(16384)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_AddAll(benchmark::State& state)
{
    FillLists(state, [](SObjects& list, SObject* const* solids, int n) { list.AddAll(solids, n); });
}
BENCHMARK(BM_AddAll)->Arg(1024)->Arg(4096)->Arg(16384)->Arg(65536)->Unit(benchmark::kMillisecond);

// Asking a list of n solids for kTotal element IDs it does not hold.
void BM_FindMissing(benchmark::State& state)
{
    const int n = int(state.range(0));
    const auto solids = MakeSolids(n);
    SObjects list;
    for (const auto& s : solids)
        list.Add(s.get());
    for (auto _ : state)
        for (int i = 0; i < kTotal; ++i)
            benchmark::DoNotOptimize(list.Find(DWORD(n + i)));
    state.SetItemsProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_FindMissing)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_LoadList(benchmark::State& state)
{
    std::vector<std::unique_ptr<SObject>> solids = MakeSolids(int(state.range(0)));
    SObjects list;
    for (auto& s : solids) {
        Box(*s, double(s->m_elementID) * 1500);
        list.Add(s.get());
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        list.Serialize(ar, 0);
        ar.Close();
    }
    std::vector<BYTE> bytes(out.GetData(), out.GetData() + out.GetLength());
    for (auto _ : state) {
        CMemFile in(bytes.data(), UINT(bytes.size()));
        CArchive ar(&in, CArchive::load);
        SObjects back;
        back.Serialize(ar, 0);
        for (int i = 0; i < int(back.GetSize()); ++i)
            delete back[i];
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
BENCHMARK(BM_LoadList)->Arg(2000);

void BM_HitTest(benchmark::State& state)
{
    SObject s;
    Box(s, 0);
    const GVector3d down(0, 0, -1);
    const GPoint3d origin(state.range(0) ? 500 : 5000, 400, 1000);
    int face = 0;
    GPoint3d hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(SObject::HitTest(&s, down, origin, &face, &hit));
}
BENCHMARK(BM_HitTest)->Arg(0)->Arg(1);

} // namespace

KIV_BENCHMARK_RATIO_MAIN({"BM_AddAll/65536", "BM_AddSorted/65536"}, {"BM_AddSorted/65536", "BM_AddSorted/1024"},
                         {"BM_AddAll/65536", "BM_AddAll/1024"}, {"BM_FindMissing/65536", "BM_FindMissing/1024"})
