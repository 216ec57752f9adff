// Reading a floor plan of about 1 MB as recent CAD programs export it: an
// AC1021 file (UTF-8 texts) with Japanese layer names, a block of a door
// (leaf, swing arc and a hatch) inserted plain and mirrored, walls as lines
// and lightweight polylines, grid texts and linear dimensions. Timed beside
// a peer in the same run on the same bytes: splitting the file into its
// group-code/value lines (the code parsed, the value kept as a string). The
// counter x_split is how many times slower than the split the reader is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "drawkit/dxf/bench/dxf_bench.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxffile.h"

namespace {

constexpr size_t kTargetBytes = 1024u * 1024u;

std::string TempPath(const char* name) { return dxfbench::TempPath("kivdxf-floorplan-", name); }

// Pairs as bytes: the texts are UTF-8 as the file's version asks.
class PairWriter {
public:
    void Text(int code, const char* value) {
        m_bytes += std::to_string(code);
        m_bytes += '\n';
        m_bytes += value;
        m_bytes += '\n';
    }
    void Number(int code, double value) { Text(code, SDxfFile::FormatFloat(value, 6).c_str()); }
    void Int(int code, int value) { Text(code, std::to_string(value).c_str()); }
    void Point(int code, double x, double y) {
        Number(code, x);
        Number(code + 10, y);
    }
    size_t Size() const { return m_bytes.size(); }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

const char* const kLayers[] = {"壁", "柱", "建具", "通り芯", "寸法", "文字"};

void WriteFloorPlan(PairWriter& w, size_t targetBytes) {
    w.Text(0, "SECTION");
    w.Text(2, "HEADER");
    w.Text(9, "$ACADVER");
    w.Text(1, "AC1021");
    w.Text(9, "$DWGCODEPAGE");
    w.Text(3, "ANSI_932");
    w.Text(9, "$TEXTSTYLE");
    w.Text(7, "標準");
    w.Text(0, "ENDSEC");

    w.Text(0, "SECTION");
    w.Text(2, "TABLES");
    w.Text(0, "TABLE");
    w.Text(2, "LTYPE");
    w.Text(0, "LTYPE");
    w.Text(2, "CONTINUOUS");
    w.Int(70, 0);
    w.Text(0, "ENDTAB");
    w.Text(0, "TABLE");
    w.Text(2, "LAYER");
    for (const char* name : kLayers) {
        w.Text(0, "LAYER");
        w.Text(2, name);
        w.Int(70, 0);
        w.Int(62, 7);
        w.Text(6, "CONTINUOUS");
    }
    w.Text(0, "ENDTAB");
    w.Text(0, "TABLE");
    w.Text(2, "STYLE");
    w.Text(0, "STYLE");
    w.Text(2, "標準");
    w.Int(70, 0);
    w.Number(40, 0.0);
    w.Text(3, "msgothic.ttc");
    w.Text(0, "ENDTAB");
    w.Text(0, "ENDSEC");

    w.Text(0, "SECTION");
    w.Text(2, "BLOCKS");
    w.Text(0, "BLOCK");
    w.Text(8, "0");
    w.Text(2, "片開き戸");
    w.Int(70, 0);
    w.Point(10, 0.0, 0.0);
    w.Text(0, "LINE");
    w.Text(8, "建具");
    w.Point(10, 0.0, 0.0);
    w.Point(11, 0.0, 800.0);
    w.Text(0, "ARC");
    w.Text(8, "建具");
    w.Point(10, 0.0, 0.0);
    w.Number(40, 800.0);
    w.Number(50, 0.0);
    w.Number(51, 90.0);
    w.Text(0, "HATCH");
    w.Text(8, "建具");
    w.Point(10, 0.0, 0.0);
    w.Text(2, "SOLID");
    w.Int(70, 1);
    w.Int(71, 0);
    w.Int(91, 1);
    w.Int(92, 2);
    w.Int(72, 0);
    w.Int(73, 1);
    w.Int(93, 4);
    w.Point(10, 0.0, 0.0);
    w.Point(10, 40.0, 0.0);
    w.Point(10, 40.0, 800.0);
    w.Point(10, 0.0, 800.0);
    w.Int(97, 0);
    w.Int(75, 0);
    w.Int(76, 1);
    w.Int(98, 0);
    w.Text(0, "ENDBLK");
    w.Text(0, "ENDSEC");

    w.Text(0, "SECTION");
    w.Text(2, "ENTITIES");
    for (int i = 0; i % 16 != 0 || w.Size() < targetBytes; ++i) {
        const double x = (i % 40) * 3600.0, y = (i / 40) * 3600.0;
        w.Text(0, "LINE");
        w.Text(8, "壁");
        w.Point(10, x, y);
        w.Point(11, x + 3600.0, y);
        w.Text(0, "LWPOLYLINE");
        w.Text(8, "柱");
        w.Int(90, 4);
        w.Int(70, 1);
        w.Point(10, x - 300.0, y - 300.0);
        w.Point(10, x + 300.0, y - 300.0);
        w.Point(10, x + 300.0, y + 300.0);
        w.Point(10, x - 300.0, y + 300.0);
        w.Text(0, "INSERT");
        w.Text(8, "建具");
        w.Text(2, "片開き戸");
        w.Point(10, x + 1200.0, y);
        if (i % 2 == 1) {
            w.Number(41, -1.0);
            w.Number(42, 1.0);
        }
        w.Text(0, "TEXT");
        w.Text(8, "通り芯");
        w.Point(10, x, y - 1200.0);
        w.Number(40, 350.0);
        w.Text(1, ("通り芯 X" + std::to_string(i % 40 + 1)).c_str());
        w.Text(7, "標準");
        if (i % 4 == 0) {
            w.Text(0, "DIMENSION");
            w.Text(8, "寸法");
            w.Text(2, "*D1");
            w.Point(10, x, y + 900.0);
            w.Point(11, x + 1800.0, y + 1000.0);
            w.Int(70, 32);
            w.Text(3, "STANDARD");
            w.Point(13, x, y);
            w.Point(14, x + 3600.0, y);
            w.Number(50, 0.0);
        }
    }
    w.Text(0, "ENDSEC");
    w.Text(0, "EOF");
}

const std::string& SampleFile() {
    static const std::string path = [] {
        PairWriter w;
        WriteFloorPlan(w, kTargetBytes);
        const std::string p = TempPath(".dxf");
        std::ofstream(p, std::ios::binary) << w.Bytes();
        return p;
    }();
    return path;
}

using dxfbench::Seconds;
using dxfbench::SplitPairs;

void BM_ReadFloorPlan(benchmark::State& state) {
    const std::string& path = SampleFile();
    const double mb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    double dxfSeconds = 0.0, splitSeconds = 0.0;
    int entities = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        SDxfData data;
        benchmark::DoNotOptimize(dxfbench::ReadDrawing(path, data));
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SplitPairs(path));
        const auto t2 = std::chrono::steady_clock::now();
        dxfSeconds += Seconds(t0, t1);
        splitSeconds += Seconds(t1, t2);
        entities = data.GetSize();
        state.SetIterationTime(Seconds(t0, t1));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["MB"] = mb;
    state.counters["entities"] = entities;
    state.counters["dxf_MBps"] = mb * n / dxfSeconds;
    state.counters["x_split"] = dxfSeconds / splitSeconds;
}
BENCHMARK(BM_ReadFloorPlan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(5);

struct Cleanup {
    ~Cleanup() { std::remove(TempPath(".dxf").c_str()); }
} cleanup;

}  // namespace
