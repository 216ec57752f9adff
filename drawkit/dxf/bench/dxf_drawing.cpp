// Reading and writing a drawing of about 2 MB as CAD programs write them
// (lines, arcs and circles partly in a mirrored object coordinate system,
// lightweight polylines with bulges, control-point splines, texts), each
// timed beside a peer in the same run on the same bytes: splitting the file
// into its group-code/value lines (the code parsed, the value kept as a
// string). The counter x_split is how many times slower than the split the
// reader or the writer is.
#include <benchmark/benchmark.h>
#include <unistd.h>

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

constexpr size_t kTargetBytes = 2u * 1024u * 1024u;

std::string TempPath(const char* name) { return dxfbench::TempPath("kivdxf-drawing-", name); }

void Extrusion(SDxfFile& f, bool mirrored) {
    if (!mirrored) return;
    f.WriteFloat(210, 0.0);
    f.WriteFloat(220, 0.0);
    f.WriteFloat(230, -1.0);
}

void WriteDrawing(SDxfFile& f, size_t targetBytes) {
    f.WriteString(0, u"SECTION");
    f.WriteString(2, u"HEADER");
    f.WriteString(9, u"$ACADVER");
    f.WriteString(1, u"AC1014");
    f.WriteString(0, u"ENDSEC");
    f.WriteString(0, u"SECTION");
    f.WriteString(2, u"ENTITIES");
    for (int i = 0; i % 64 != 0 || f.GetPosition() < targetBytes; ++i) {
        const double x = i * 0.75, y = i * 0.5;
        const bool mirrored = i % 3 == 0;
        f.WriteString(0, u"LINE");
        f.WriteString(8, u"CUT");
        f.WriteFloat(10, x);
        f.WriteFloat(20, y);
        f.WriteFloat(11, x + 100.125);
        f.WriteFloat(21, y - 20.5);
        f.WriteString(0, u"ARC");
        f.WriteString(8, u"CUT");
        f.WriteFloat(10, mirrored ? -x : x);
        f.WriteFloat(20, y);
        f.WriteFloat(40, 12.5);
        Extrusion(f, mirrored);
        f.WriteFloat(50, 15.0, 10);
        f.WriteFloat(51, 275.123456789, 10);
        f.WriteString(0, u"CIRCLE");
        f.WriteString(8, u"HOLE");
        f.WriteFloat(10, x + 3.0);
        f.WriteFloat(20, y + 4.0);
        f.WriteFloat(40, 2.25);
        Extrusion(f, mirrored);
        f.WriteString(0, u"LWPOLYLINE");
        f.WriteString(8, u"CUT");
        f.WriteInt(90, 6);
        f.WriteInt(70, 1);
        Extrusion(f, mirrored);
        for (int v = 0; v < 6; ++v) {
            f.WriteFloat(10, x + v * 10.0);
            f.WriteFloat(20, y + (v % 2) * 7.25);
            if (v % 2 == 0) f.WriteFloat(42, v == 2 ? -0.00103 : 0.4142135624, 10);
        }
        if (i % 4 == 0) {
            // A cubic from control points, knots and weights.
            f.WriteString(0, u"SPLINE");
            f.WriteString(8, u"CURVE");
            f.WriteInt(70, 8);
            f.WriteInt(71, 3);
            f.WriteInt(72, 10);
            f.WriteInt(73, 6);
            f.WriteInt(74, 0);
            const double knots[] = {0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4};
            for (double k : knots) f.WriteFloat(40, k);
            for (int v = 0; v < 6; ++v) {
                f.WriteFloat(10, x + v * 5.0);
                f.WriteFloat(20, y + (v % 2) * 6.0);
                f.WriteFloat(30, 0.0);
            }
            for (int v = 0; v < 6; ++v) f.WriteFloat(41, v == 2 ? 2.0 : 1.0);
        }
        f.WriteString(0, u"TEXT");
        f.WriteString(8, u"TEXT");
        f.WriteFloat(10, x);
        f.WriteFloat(20, y);
        f.WriteFloat(40, 2.5);
        f.WriteString(1, u"部品 P-12 t=9", false);
    }
    f.WriteString(0, u"ENDSEC");
    f.WriteString(0, u"EOF");
}

const std::string& SampleFile() {
    static const std::string path =
        dxfbench::WriteSample(TempPath(".dxf"), [](SDxfFile& f) { WriteDrawing(f, kTargetBytes); });
    return path;
}

using dxfbench::Seconds;
using dxfbench::SplitPairs;

double SplitSeconds(const std::string& path) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(SplitPairs(path));
    return Seconds(t0, std::chrono::steady_clock::now());
}

void Report(benchmark::State& state, double mb, double dxfSeconds, double splitSeconds) {
    const double n = static_cast<double>(state.iterations());
    state.counters["dxf_MBps"] = mb * n / dxfSeconds;
    state.counters["split_MBps"] = mb * n / splitSeconds;
    state.counters["x_split"] = dxfSeconds / splitSeconds;
}

void BM_ReadDrawing(benchmark::State& state) {
    const std::string& path = SampleFile();
    const double mb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    double dxfSeconds = 0.0, splitSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        SDxfData data;
        benchmark::DoNotOptimize(dxfbench::ReadDrawing(path, data));
        const auto t1 = std::chrono::steady_clock::now();
        dxfSeconds += Seconds(t0, t1);
        splitSeconds += SplitSeconds(path);
        state.SetIterationTime(Seconds(t0, t1));
    }
    Report(state, mb, dxfSeconds, splitSeconds);
}
BENCHMARK(BM_ReadDrawing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The drawing read from the sample, written again in AC1014 and AC1009; the
// peer splits the bytes written.
void WriteDrawingAs(benchmark::State& state, int version) {
    SDxfData data;
    dxfbench::ReadDrawing(SampleFile(), data);
    const std::string path = TempPath(("-out" + std::to_string(version) + ".dxf").c_str());
    double dxfSeconds = 0.0, splitSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            SDxfFile f(version);
            f.Open(CString::FromUtf8(path), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
            benchmark::DoNotOptimize(data.WriteDxf(f));
            f.Close();
        }
        const auto t1 = std::chrono::steady_clock::now();
        dxfSeconds += Seconds(t0, t1);
        splitSeconds += SplitSeconds(path);
        state.SetIterationTime(Seconds(t0, t1));
    }
    const double mb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    std::remove(path.c_str());
    Report(state, mb, dxfSeconds, splitSeconds);
}

void BM_WriteDrawingAC1014(benchmark::State& state) { WriteDrawingAs(state, 258); }
void BM_WriteDrawingAC1009(benchmark::State& state) { WriteDrawingAs(state, 256); }
BENCHMARK(BM_WriteDrawingAC1014)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_WriteDrawingAC1009)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

struct Cleanup {
    ~Cleanup() { std::remove(TempPath(".dxf").c_str()); }
} cleanup;

}  // namespace
