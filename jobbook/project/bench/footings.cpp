// Columns asking the footings of their floor in a refresh pass: per column,
// a floor of 213 columns on 213 footings against one of 21 on 21.
//
// Each run refreshes 1,491 columns: 71 buildings of 21 pairs or 7 of 213
// (see kivgen::AddFrame in jobbook/project/tests/generated_building.h), so
// the ratio of the two sizes is the growth of the time per column (1.0:
// flat). "Columns": every column marked changed and refreshed by its ID, as
// after moving them all. "All": every element refreshed, the columns marked
// changed. The peer "Scanning" does the same with every lookup scanning the
// container, each column asking every footing of its floor.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "jobbook/project/objectsetup.h"
#include "jobbook/project/tests/generated_building.h"
#include "material/element/materials.h"
#include "platform/bench/ratio.h"

namespace {

constexpr int kTotal = 213 * 7;

struct Floor {
    std::unique_ptr<SInputData> input = std::make_unique<SInputData>();
    std::vector<SMaterial*> columns;
    std::vector<DWORD> ids;
};

std::vector<Floor> Floors(int pairs)
{
    std::vector<Floor> all(static_cast<size_t>(kTotal / pairs));
    for (Floor& f : all) {
        f.input->Create(0, 8, 0, 1);
        kivgen::AddFrame(*f.input, pairs);
        SMaterials& ms = f.input->GetMaterials();
        SetupObjects(ms, nullptr, 1);
        SPArray<SMaterial> columns;
        ms.GetMaterials(columns, 4, SMaterials::kNone);
        for (INT_PTR i = 0; i < columns.GetSize(); ++i) {
            f.columns.push_back(columns[i]);
            f.ids.push_back(columns[i]->GetMaterialID());
        }
    }
    return all;
}

void Refresh(benchmark::State& state, bool scan, bool all)
{
    const kivgen::Scanning mode(scan);
    std::vector<Floor> floors = Floors(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        for (Floor& f : floors)
            for (SMaterial* c : f.columns)
                c->SetUpdate(true);
        state.ResumeTiming();
        for (Floor& f : floors) {
            if (all)
                f.input->GetMaterials().PostUpdateAll();
            else
                f.input->GetMaterials().PostUpdateByChangeIds(f.ids);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTotal);
}

void BM_Columns(benchmark::State& state) { Refresh(state, false, false); }
void BM_ColumnsScanning(benchmark::State& state) { Refresh(state, true, false); }
void BM_All(benchmark::State& state) { Refresh(state, false, true); }
void BM_AllScanning(benchmark::State& state) { Refresh(state, true, true); }

} // namespace

BENCHMARK(BM_Columns)->Arg(21)->Arg(213)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnsScanning)->Arg(21)->Arg(213)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_All)->Arg(21)->Arg(213)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllScanning)->Arg(21)->Arg(213)->Unit(benchmark::kMillisecond);

KIV_BENCHMARK_RATIO_MAIN({"BM_Columns/213", "BM_Columns/21"}, {"BM_ColumnsScanning/213", "BM_ColumnsScanning/21"},
                         {"BM_All/213", "BM_All/21"}, {"BM_AllScanning/213", "BM_AllScanning/21"},
                         {"BM_Columns/213", "BM_ColumnsScanning/213"}, {"BM_All/213", "BM_AllScanning/213"})
