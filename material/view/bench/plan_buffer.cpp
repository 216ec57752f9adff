// Drawing a plan of 10,000 boxes into a 1920 x 1080 image: every frame
// rebuilt from the solids (section and see-through lines clipped anew)
// against a replay of the drawing buffer recorded once. The counter
// "ours_per_peer" is the replay's frame time over rebuilding's.
#include <benchmark/benchmark.h>

#include <chrono>

#include "material/view/tests/solid_fixture.h"
#include "material/view/viewbuffer.h"
#include "object/lines.h"
#include "object/solids.h"
#include "platform/bench/ratio.h"

namespace {

struct Plan {
    SObjects solids;
    SView view = viewtest::TopView();
    Plan() {
        view.SetSize(0.1);
        view.SetCenter(960, 540);
        for (int i = 0; i < 10000; ++i) {
            auto* s = new SObject;
            const double x = (i % 100) * 180.0 - 9000, y = (i / 100) * 100.0 - 5000;
            viewtest::MakeBox(*s, GPoint3d(x, y, -500), GPoint3d(x + 120, y + 60, 500), 1 + i % 5);
            solids.Add(s);
        }
    }
    ~Plan() {
        for (INT_PTR i = 0; i < solids.GetSize(); ++i) delete solids.GetAt(i);
    }
    // What the model container does: section and see-through lines through
    // the recording members.
    void Build(HDC dc) const {
        for (INT_PTR i = 0; i < solids.GetSize(); ++i) {
            const SObject& s = *solids.GetAt(i);
            SLines3d cut, marked, seen;
            view.GetSectionLinesDirect(&s, &cut, &marked);
            view.GetSeeThroughLinesDirect(&s, &seen);
            const COLORREF c = SView::PartsColor(s.m_baseParts, false);
            if (cut.GetSize()) view.DrawBufferLines(dc, cut.GetData(), int(cut.GetSize()), c, PS_SOLID);
            if (seen.GetSize()) view.DrawBufferLines(dc, seen.GetData(), int(seen.GetSize()), c, PS_SOLID);
        }
    }
};

Plan& Shared() {
    static Plan plan;
    return plan;
}

// Both ways in each iteration, so the ratio compares runs under the same load.
void BM_RebuildAgainstReplay(benchmark::State& state) {
    platform::gfx::EnsureGuiApplication();
    Plan& plan = Shared();
    CImageDC dc(1920, 1080);
    SView::SetBufferType(1);
    plan.view.InitializeBuffer();
    plan.Build(dc);
    double rebuild = 0, replay = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        SView::SetBufferType(0);
        plan.Build(dc);
        dc.Flush();
        auto t1 = std::chrono::steady_clock::now();
        SView::SetBufferType(1);
        if (!plan.view.GetBuffer()) {
            plan.view.InitializeBuffer();
            plan.Build(dc);  // recording, not timed
        }
        auto t2 = std::chrono::steady_clock::now();
        plan.view.DrawBuffer(dc, nullptr);
        dc.Flush();
        auto t3 = std::chrono::steady_clock::now();
        rebuild += std::chrono::duration<double>(t1 - t0).count();
        replay += std::chrono::duration<double>(t3 - t2).count();
    }
    const double n = double(state.iterations());
    state.counters["rebuild_fps"] = n / rebuild;
    state.counters["replay_fps"] = n / replay;
    kivbench::SetOursPerPeer(state, replay, rebuild);
}

}  // namespace

BENCHMARK(BM_RebuildAgainstReplay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
