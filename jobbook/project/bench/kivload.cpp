// Loading and storing a generated .kiv document of about 50 MB (many
// buildings, each with elements and a formwork report of many records)
// beside reading and writing the same number of bytes as one block.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/kivfile.h"
#include "material/others/type0others.h"
#include "platform/bench/ratio.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"

namespace {

std::unique_ptr<SProjectData> MakeProject() {
    auto project = std::make_unique<SProjectData>();
    project->ProjectID = 1;
    project->Name = u"ベンチマーク";
    for (DWORD id = 1; id <= 40; ++id) {
        auto* b = new SBuildingData;
        b->BuildingID = id;
        b->Name = u"棟";
        project->Add(b);
        b->CreateInputData();
        for (int i = 0; i < 300; ++i) b->GetInputData()->GetMaterials().Add(new SType0Others);
        b->CreateActualEstimationData();
        SEstimationData* e = b->GetActualEstimationData();
        e->EnableMoldReport(true);
        for (int r = 0; r < 2000; ++r) {
            auto* record = new SMoldData;
            for (int k = 0; k < 40; ++k) {
                kivMoldData entry;
                entry.SetCast(k);
                entry.SetStyle(1);
                *record += entry;
            }
            e->m_MoldReport.m_MoldData.Add(record);
        }
    }
    return project;
}

const std::vector<BYTE>& Document() {
    static const std::vector<BYTE> bytes = [] {
        std::unique_ptr<SProjectData> project = MakeProject();
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            kivfile::Store(ar, *project);
            ar.Close();
        }
        return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
    }();
    return bytes;
}

void BM_Load(benchmark::State& state) {
    std::vector<BYTE> bytes = Document();
    for (auto _ : state) {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<SProjectData> project = kivfile::Load(ar);
        benchmark::DoNotOptimize(project.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_ReadBlock(benchmark::State& state) {
    std::vector<BYTE> bytes = Document();
    std::vector<BYTE> out(bytes.size());
    for (auto _ : state) {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        ar.EnsureRead(out.data(), static_cast<UINT>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Store(benchmark::State& state) {
    std::unique_ptr<SProjectData> project = MakeProject();
    for (auto _ : state) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        kivfile::Store(ar, *project);
        ar.Close();
        benchmark::DoNotOptimize(file.GetData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}

void BM_WriteBlock(benchmark::State& state) {
    const std::vector<BYTE>& bytes = Document();
    for (auto _ : state) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        ar.Close();
        benchmark::DoNotOptimize(file.GetData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBlock)->Unit(benchmark::kMillisecond);

KIV_BENCHMARK_RATIO_MAIN({"BM_Load", "BM_ReadBlock"}, {"BM_Store", "BM_WriteBlock"})
