// Setting up and adding the elements of generated buildings of 1k, 4k, 16k
// and 64k elements (box-shaped others elements in parent-and-children groups
// over eight storeys, see jobbook/project/tests/generated_building.h).
//
// Each run handles 65,536 elements: 64 buildings of 1k, ..., one of 64k, so
// the time of a run is the time per element times 65,536 and the ratio of
// the largest size to the smallest is the growth of the time per element
// (1.0: linear). The peer "Scanning" is the same work with every lookup
// scanning the container and the solids filed one by one, as before the
// indexes; it runs at 4k only (it grows with the square of the size).
//
// Set-up: PostUpdateAll and SetupObjects without stored solids (every solid
// made anew), on one thread; the stored-solid and all-thread variants are
// kept for 10,000 elements. Adding: SMaterials::Add of every element into
// a fresh building, one by one, and as one group.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include "jobbook/project/objectsdata.h"
#include "jobbook/project/objectsetup.h"
#include "jobbook/project/tests/generated_building.h"
#include "material/element/materials.h"
#include "material/others/type0others.h"
#include "object/solids.h"
#include "platform/bench/ratio.h"

namespace {

constexpr int kTotal = 65536;

std::vector<std::unique_ptr<SInputData>> Buildings(int size)
{
    std::vector<std::unique_ptr<SInputData>> all;
    for (int made = 0; made < kTotal; made += size) {
        all.push_back(std::make_unique<SInputData>());
        kivgen::Generate(*all.back(), size);
    }
    return all;
}

void SetUp(benchmark::State& state, bool scan)
{
    const kivgen::Scanning mode(scan);
    const std::vector<std::unique_ptr<SInputData>> buildings = Buildings(int(state.range(0)));
    for (auto _ : state)
        for (const auto& b : buildings)
            SetupObjects(b->GetMaterials(), nullptr, 1);
    state.SetItemsProcessed(int64_t(state.iterations()) * kTotal);
}

void BM_SetUp(benchmark::State& state) { SetUp(state, false); }
void BM_SetUpScanning(benchmark::State& state) { SetUp(state, true); }

void Add(benchmark::State& state, bool scan, bool group)
{
    const kivgen::Scanning mode(scan);
    const int size = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<SInputData>> buildings;
        std::vector<std::vector<SMaterial*>> elements;
        for (int made = 0; made < kTotal; made += size) {
            buildings.push_back(std::make_unique<SInputData>());
            buildings.back()->Create(0, 8, 0, 1);
            elements.push_back(kivgen::MakeElements(*buildings.back(), size));
        }
        state.ResumeTiming();
        for (size_t b = 0; b < buildings.size(); ++b) {
            SMaterials& ms = buildings[b]->GetMaterials();
            if (group) {
                SPArray<SMaterial> all;
                all.SetSize(0, INT_PTR(elements[b].size()));
                for (SMaterial* m : elements[b])
                    all.Add(m);
                ms.Add(all);
            } else {
                for (SMaterial* m : elements[b])
                    ms.Add(m);
            }
        }
        state.PauseTiming();
        buildings.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTotal);
}

void BM_Add(benchmark::State& state) { Add(state, false, false); }
void BM_AddGroup(benchmark::State& state) { Add(state, false, true); }
void BM_AddScanning(benchmark::State& state) { Add(state, true, false); }

// ---- stored solids and threads, 1,000 and 10,000 elements ----

struct Building {
    SMaterials materials;
    SObjectsData stored;
    explicit Building(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* e = new SType0Others;
            materials.Add(e);
        }
        SetupObjects(materials, nullptr, 1);
        SPArray<SMaterial> all;
        materials.GetMaterials(all, 29, 0x7fffffff);
        for (INT_PTR i = 0; i < all.GetSize(); ++i) {
            SMaterial* e = all[i];
            for (int kind = 0; kind < 4; ++kind) {
                const SObject* solid = e->GetObjectW(kind);
                if (!e->IsMakeObject(kind) || !solid)
                    continue;
                static constexpr int kGroup[4] = {0, 3, 6, 7};
                kivPreviousUpdate r(e);
                // Every other element changed a second after its solids were made.
                if (i % 2)
                    r.Update.m_dt -= 1.0 / 86400.0;
                stored.GetUpdate(kGroup[kind])->Add(r);
                stored.GetObjects(kGroup[kind])->Add(new SObject(*solid));
            }
        }
    }
};

Building& Shared(int count)
{
    static Building small(1000), large(10000);
    return count == 1000 ? small : large;
}

void BM_Setup(benchmark::State& state, int count, bool allThreads)
{
    Building& b = Shared(count);
    const int width = allThreads ? int(std::max(1u, std::thread::hardware_concurrency())) : 1;
    for (auto _ : state)
        SetupObjects(b.materials, &b.stored, width);
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

} // namespace

BENCHMARK(BM_SetUp)->Arg(1024)->Arg(4096)->Arg(16384)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetUpScanning)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Add)->Arg(1024)->Arg(4096)->Arg(16384)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddGroup)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddScanning)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Setup, one_1000, 1000, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Setup, one_10000, 10000, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Setup, all_10000, 10000, true)->Unit(benchmark::kMillisecond)->UseRealTime();

KIV_BENCHMARK_RATIO_MAIN({"BM_SetUp/65536", "BM_SetUp/1024"}, {"BM_SetUp/4096", "BM_SetUpScanning/4096"},
                         {"BM_Add/65536", "BM_Add/1024"}, {"BM_Add/4096", "BM_AddScanning/4096"},
                         {"BM_AddGroup/65536", "BM_AddGroup/1024"},
                         {"BM_Setup/all_10000/real_time", "BM_Setup/one_10000/real_time"},
                         {"BM_Setup/one_10000/real_time", "BM_Setup/one_1000/real_time"})
