// Solid subtraction: the parallel face tasks on one and on all hardware
// threads, beside CGAL's corefinement on the same inputs. Processor time is
// that of the whole process (every thread) for ours and the peer alike.
#include <benchmark/benchmark.h>

#include "object/boolean.h"
#include "platform/bench/ratio.h"
#include "object/tests/boolean_cgal_util.h"
#include "object/tests/boolean_fixtures.h"

namespace {

using namespace booleantest;

// A wall and a cutter of 1,000 faces (a 998-sided prism through it).
struct Round {
    SObject wall, cutter;
    Round()
    {
        Box(wall, -3000, -200, 0, 3000, 200, 3000);
        Cylinder(cutter, 0, 0, 1500, 998, -100, 3100);
    }
};

// A wall of columns x 20 small openings, the openings merged into one solid.
// Their front and back faces are coplanar, so the cutter loops merge into two
// large loops.
template <int Columns>
struct Openings {
    SObject wall, cutter;
    Openings()
    {
        Box(wall, 0, 0, 0, Columns * 400, 200, 20 * 400);
        for (int i = 0; i < Columns; ++i)
            for (int j = 0; j < 20; ++j) {
                SObject o;
                Box(o, i * 400 + 100, -50, j * 400 + 100, i * 400 + 300, 250, j * 400 + 300);
                cutter += o; // apart boxes: nothing to merge
            }
    }
};

template <class Input>
void Subtract(benchmark::State& state)
{
    static const Input in;
    SetBooleanThreadCount(state.range(0) == 0 ? -1 : int(state.range(0)));
    for (auto _ : state) {
        SObject second;
        benchmark::DoNotOptimize(BooleanObjectNot(nullptr, &second, &in.cutter, &in.wall, nullptr));
        benchmark::DoNotOptimize(second.m_faces.GetSize());
    }
    SetBooleanThreadCount(-1);
}

template <class Input>
void Corefine(benchmark::State& state)
{
    static const Input in;
    const cgaltest::Mesh wall = cgaltest::ToMesh(in.wall), cutter = cgaltest::ToMesh(in.cutter);
    for (auto _ : state) {
        cgaltest::Mesh a = wall, b = cutter, out;
        benchmark::DoNotOptimize(cgaltest::PMP::corefine_and_compute_difference(a, b, out));
    }
}

} // namespace

// Argument: hardware threads, 0 for all the runtime reports.
BENCHMARK(Subtract<Round>)->Name("Subtract/Round1000Faces")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Corefine<Round>)->Name("Corefine/Round1000Faces")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Subtract<Openings<5>>)->Name("Subtract/Openings100")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Corefine<Openings<5>>)->Name("Corefine/Openings100")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Subtract<Openings<50>>)->Name("Subtract/Openings1000")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Corefine<Openings<50>>)->Name("Corefine/Openings1000")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

KIV_BENCHMARK_RATIO_MAIN({"Subtract/Round1000Faces/0/process_time", "Corefine/Round1000Faces/process_time"},
                         {"Subtract/Openings100/0/process_time", "Corefine/Openings100/process_time"},
                         {"Subtract/Openings1000/0/process_time", "Corefine/Openings1000/process_time"},
                         {"Subtract/Round1000Faces/0/process_time", "Subtract/Round1000Faces/1/process_time"},
                         {"Subtract/Openings100/0/process_time", "Subtract/Openings100/1/process_time"},
                         {"Subtract/Openings1000/0/process_time", "Subtract/Openings1000/1/process_time"})
