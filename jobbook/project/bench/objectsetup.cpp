// Setting up the solids of a generated building after loading: every
// element of 1,000 or 10,000 either copies its stored solid (its record is
// current) or builds it anew (every other element was changed since), on
// one thread and on all threads. Ratios: all threads over one thread at
// 10,000 elements, and 10,000 over 1,000 elements on one thread (10 is
// linear growth).
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "jobbook/project/objectsdata.h"
#include "jobbook/project/objectsetup.h"
#include "material/element/materials.h"
#include "material/others/type0others.h"
#include "platform/bench/ratio.h"

namespace {

struct Building {
    SMaterials materials;
    SObjectsData stored;
    explicit Building(int count) {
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
                if (!e->IsMakeObject(kind) || !solid) continue;
                static constexpr int kGroup[4] = {0, 3, 6, 7};
                kivPreviousUpdate r(e);
                // Every other element changed a second after its solids were made.
                if (i % 2) r.Update.m_dt -= 1.0 / 86400.0;
                stored.GetUpdate(kGroup[kind])->Add(r);
                stored.GetObjects(kGroup[kind])->Add(new SObject(*solid));
            }
        }
    }
};

Building& Shared(int count) {
    static Building small(1000), large(10000);
    return count == 1000 ? small : large;
}

void BM_Setup(benchmark::State& state, int count, bool allThreads) {
    Building& b = Shared(count);
    const int width = allThreads ? int(std::max(1u, std::thread::hardware_concurrency())) : 1;
    for (auto _ : state) SetupObjects(b.materials, &b.stored, width);
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Setup, one_1000, 1000, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Setup, one_10000, 10000, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Setup, all_10000, 10000, true)->Unit(benchmark::kMillisecond)->UseRealTime();

KIV_BENCHMARK_RATIO_MAIN({"BM_Setup/all_10000/real_time", "BM_Setup/one_10000/real_time"},
                         {"BM_Setup/one_10000/real_time", "BM_Setup/one_1000/real_time"})
