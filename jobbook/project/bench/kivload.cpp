// Loading and storing a generated .kiv document of about 50 MB (many
// buildings, each with elements and a formwork report of many records)
// through a file, beside reading the same file into memory as one block and
// writing the same bytes to a file as one block.
//
// The bundled sample opened from its file.
//
// A series of documents of one generated building of 1k, 4k, 16k and 64k
// elements (see jobbook/project/tests/generated_building.h) loaded from
// their files, each run loading 65,536 elements' worth (64 documents of 1k,
// ..., one of 64k) beside reading the same files into a block in use: the
// ratio of the largest to the smallest is the growth of the time per
// element (1.0: linear).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/tests/generated_building.h"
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

// A folder of its own for the document and the files written, removed at exit.
class Folder {
public:
    Folder() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/kivload.XXXXXX";
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        m_path = tmpl;
    }
    ~Folder() {
        for (const char* name : {"/document.kiv", "/stored.kiv", "/block.kiv"}) ::unlink((m_path + name).c_str());
        for (int size = 1024; size <= 65536; size *= 4)
            ::unlink((m_path + "/building" + std::to_string(size) + ".kiv").c_str());
        ::rmdir(m_path.c_str());
    }
    CStringW Path(const char* name) const { return CStringW::FromUtf8(m_path + name); }

private:
    std::string m_path;
};

const Folder& Files() {
    static const Folder folder;
    return folder;
}

// The generated document as a file (in the page cache once written).
const CStringW& DocumentPath() {
    static const CStringW path = [] {
        CStringW p = Files().Path("/document.kiv");
        const std::vector<BYTE>& bytes = Document();
        CFile file(p.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
        return p;
    }();
    return path;
}

// Opens the document once an iteration from its file, as the program does.
void OpenEach(benchmark::State& state, const CStringW& path) {
    for (auto _ : state) {
        std::unique_ptr<SProjectData> project = kivfile::OpenFile(path);
        benchmark::DoNotOptimize(project.get());
        // Closing the document is not part of opening it.
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
}

void BM_Load(benchmark::State& state) {
    OpenEach(state, DocumentPath());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}

// The peer: the same file read into memory as one block, into a block
// allocated for it (as a program that reads a whole file does) ...
void BM_ReadBlock(benchmark::State& state) {
    const CStringW& path = DocumentPath();
    for (auto _ : state) {
        CFile file(path.GetString(), CFile::modeRead | CFile::typeBinary);
        const size_t size = static_cast<size_t>(file.GetLength());
        std::unique_ptr<BYTE[]> out(new BYTE[size]);
        if (file.Read(out.get(), static_cast<UINT>(size)) != size) state.SkipWithError("short read");
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}

// ... and into a block that is already in use (no page of it touched for
// the first time), the stricter peer.
void BM_ReadBlockWarm(benchmark::State& state) {
    const CStringW& path = DocumentPath();
    std::vector<BYTE> out(Document().size());
    for (auto _ : state) {
        CFile file(path.GetString(), CFile::modeRead | CFile::typeBinary);
        if (file.Read(out.data(), static_cast<UINT>(out.size())) != out.size()) state.SkipWithError("short read");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}

// Storing the project into a file through the archive (without the flush
// to disk and the rename of a save, which the peer leaves out as well).
void BM_Store(benchmark::State& state) {
    std::unique_ptr<SProjectData> project = MakeProject();
    const CStringW path = Files().Path("/stored.kiv");
    for (auto _ : state) {
        CFile file(path.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        CArchive ar(&file, CArchive::store, 4096);
        kivfile::Store(ar, *project);
        ar.Close();
        file.Close();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}

// The peer: the same bytes written to a file as one block.
void BM_WriteBlock(benchmark::State& state) {
    const std::vector<BYTE>& bytes = Document();
    const CStringW path = Files().Path("/block.kiv");
    for (auto _ : state) {
        CFile file(path.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// ---- the series of one-building documents ----

constexpr int kSeriesTotal = 65536;

// The document of one generated building of size elements, as a file.
const CStringW& BuildingPath(int size) {
    static std::map<int, CStringW> paths;
    auto it = paths.find(size);
    if (it != paths.end()) return it->second;
    SProjectData project;
    project.ProjectID = 1;
    project.Name = u"ベンチマーク";
    auto* b = new SBuildingData;
    b->BuildingID = 1;
    b->Name = u"棟";
    project.Add(b);
    b->CreateInputData();
    kivgen::Generate(*b->GetInputData(), size);
    const std::string name = "/building" + std::to_string(size) + ".kiv";
    const CStringW path = Files().Path(name.c_str());
    CFile file(path.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    CArchive ar(&file, CArchive::store, 4096);
    kivfile::Store(ar, project);
    ar.Close();
    file.Close();
    return paths.emplace(size, path).first->second;
}

void BM_LoadBuilding(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const CStringW& path = BuildingPath(size);
    // What the first document opened sets up once (tables, class registry)
    // is not part of the series.
    benchmark::DoNotOptimize(kivfile::OpenFile(path).get());
    for (auto _ : state) {
        std::vector<std::unique_ptr<SProjectData>> loaded;
        for (int done = 0; done < kSeriesTotal; done += size) loaded.push_back(kivfile::OpenFile(path));
        benchmark::DoNotOptimize(loaded.data());
        state.PauseTiming();
        loaded.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSeriesTotal);
}

void BM_ReadBuildingWarm(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const CStringW& path = BuildingPath(size);
    std::vector<BYTE> out;
    for (auto _ : state) {
        for (int done = 0; done < kSeriesTotal; done += size) {
            CFile file(path.GetString(), CFile::modeRead | CFile::typeBinary);
            out.resize(static_cast<size_t>(file.GetLength()));
            if (file.Read(out.data(), static_cast<UINT>(out.size())) != out.size()) state.SkipWithError("short read");
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSeriesTotal);
}

// The bundled sample, opened from its file as the program does (beside the
// source tree this program was built from).
void BM_LoadSample(benchmark::State& state) {
    // The compiler names this file from the build folder, the program's
    // parent folder, when not by its whole path.
    std::string source = __FILE__;
    if (source.front() != '/') {
        char self[4096] = {};
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        std::string build(self, n > 0 ? static_cast<size_t>(n) : 0);
        for (int up = 0; up < 2 && build.rfind('/') != std::string::npos; ++up) build.erase(build.rfind('/'));
        source = build + "/" + source;
    }
    for (int up = 0; up < 4; ++up) source.erase(source.rfind('/'));
    OpenEach(state, CStringW::FromUtf8(source + "/samples/sample.kiv"));
}

}  // namespace

BENCHMARK(BM_LoadSample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadBuilding)->Arg(1024)->Arg(4096)->Arg(16384)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBuildingWarm)->Arg(1024)->Arg(4096)->Arg(16384)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBlockWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBlock)->Unit(benchmark::kMillisecond);

KIV_BENCHMARK_RATIO_MAIN({"BM_Load", "BM_ReadBlock"}, {"BM_Load", "BM_ReadBlockWarm"}, {"BM_Store", "BM_WriteBlock"},
                         {"BM_LoadBuilding/65536", "BM_LoadBuilding/1024"},
                         {"BM_LoadBuilding/1024", "BM_ReadBuildingWarm/1024"},
                         {"BM_LoadBuilding/4096", "BM_ReadBuildingWarm/4096"},
                         {"BM_LoadBuilding/16384", "BM_ReadBuildingWarm/16384"},
                         {"BM_LoadBuilding/65536", "BM_ReadBuildingWarm/65536"})
