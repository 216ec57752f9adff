// A twisted slab divided as finely as the editor allows (16 by 16 cells),
// with extra thickness on top and below, and the same slab with extra
// thickness below only (the body without extras then shares its top with
// the body): setting it up builds its body and intersects the body without
// extras with it (the extras' solid). Beside it, CGAL's corefinement
// computes the same intersection of the same two bodies.
#include <benchmark/benchmark.h>

#include "material/slab/fuzz/slab_fuzz.h"
#include "object/boolean.h"
#include "object/tests/boolean_cgal_util.h"
#include "platform/bench/ratio.h"

namespace {

struct Twisted {
    slabfuzz::Building building{200.0, 100.0};
    SMaterials ms;
    SType4Slab* slab = new SType4Slab;
    SObject plain;
    explicit Twisted(double extraTop) {
        const GPoint3d corners[4] = {{0, 0, 0}, {6000, 0, 600}, {0, 4000, -300}, {6000, 4000, 900}};
        for (int i = 0; i < 4; ++i) slab->m_Corners[i] = LPoint3d(corners[i].x, corners[i].y, corners[i].z, 0);
        slab->SetDivideX(SType4Slab::kMaxDivide);
        slab->SetDivideY(SType4Slab::kMaxDivide);
        slab->SetExtraTop(extraTop);
        slab->SetExtraBottom(50.0);
        slabfuzz::Place(slab, building, ms);
        slab->MakeObject();
        slab->MakeObject(&plain, SMaterial::kBody, 0, false);
    }
    const SObject& Body() const { return *slab->GetObjectW(SMaterial::kBody); }
};

// Extra thickness on top and below (0), below only (1).
Twisted& Slab(int which) {
    static Twisted both(30.0), below(0.0);
    return which == 0 ? both : below;
}

void SetUp(benchmark::State& state) {
    Twisted& t = Slab(int(state.range(0)));
    for (auto _ : state) {
        t.slab->MakeObject();
        benchmark::DoNotOptimize(t.slab->GetExtraObject());
    }
    state.counters["body_faces"] = double(t.Body().m_faces.GetSize());
    state.counters["extra_faces"] = t.slab->GetExtraObject() ? double(t.slab->GetExtraObject()->m_faces.GetSize()) : 0;
}

void Intersect(benchmark::State& state) {
    Twisted& t = Slab(int(state.range(0)));
    for (auto _ : state) {
        SObject extra;
        benchmark::DoNotOptimize(BooleanObjectAnd(&extra, &t.plain, &t.Body()));
    }
}

void Corefine(benchmark::State& state) {
    Twisted& t = Slab(int(state.range(0)));
    const cgaltest::Mesh body = cgaltest::ToMesh(t.Body()), plain = cgaltest::ToMesh(t.plain);
    for (auto _ : state) {
        cgaltest::Mesh a = plain, b = body, out;
        benchmark::DoNotOptimize(cgaltest::PMP::corefine_and_compute_intersection(a, b, out));
    }
    state.counters["faces"] = double(body.number_of_faces() + plain.number_of_faces());
}

}  // namespace

BENCHMARK(SetUp)->Name("SetUp/Twisted16x16Extras")->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Intersect)->Name("Intersect/Twisted16x16Extras")->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Corefine)->Name("Corefine/Twisted16x16Extras")->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(SetUp)->Name("SetUp/Twisted16x16ExtraBelow")->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Intersect)->Name("Intersect/Twisted16x16ExtraBelow")->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Corefine)->Name("Corefine/Twisted16x16ExtraBelow")->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

KIV_BENCHMARK_RATIO_MAIN({"SetUp/Twisted16x16Extras/0/process_time", "Corefine/Twisted16x16Extras/0/process_time"},
                         {"Intersect/Twisted16x16Extras/0/process_time", "Corefine/Twisted16x16Extras/0/process_time"},
                         {"SetUp/Twisted16x16ExtraBelow/1/process_time", "Corefine/Twisted16x16ExtraBelow/1/process_time"},
                         {"Intersect/Twisted16x16ExtraBelow/1/process_time",
                          "Corefine/Twisted16x16ExtraBelow/1/process_time"})
