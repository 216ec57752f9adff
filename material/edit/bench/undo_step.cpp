// What a step costs the undo history: a column moved as a drag lets it go,
// then the program's refresh of the changed elements, against a click that
// selects another column and the same refresh, on one building of 1,000 to
// 64,000 elements (others elements in groups of four over two storeys, and
// eight columns each on a footing of its own on the foundation floor). Both are timed within each iteration; the counter
// "ours_per_peer" is the move's time over the click's (1: a step costs the
// history nothing beyond what the click costs).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "material/column/column.h"
#include "material/edit/active.h"
#include "material/edit/tests/changed_refresh.h"
#include "material/foundation/detachedfoundation.h"
#include "material/kit/tests/element_fixture.h"
#include "material/others/type0others.h"
#include "platform/bench/ratio.h"

namespace {

struct Model {
    elementfixture::ElementBuilding b;
    SActive active;
    std::vector<DWORD> columns;

    explicit Model(int count) {
        const int pairs = 8;
        const int others = count - 2 * pairs;
        for (int i = 0; i < others; ++i) {
            const int group = i / 4;
            auto* e = new SType0Others;
            e->m_dwFloorID = group % 2 ? b.f1 : b.fSL;
            e->m_wTerm = static_cast<WORD>(group % 3);
            if (i % 4 != 0) e->m_dwParentID = b.ms.GetNextMaterialID() - static_cast<DWORD>(i % 4);
            b.ms.Add(e);
            e->New(GPoint3d(1000.0 * (i % 256), 1000.0 * (i / 256), 0.0));
        }
        for (int i = 0; i < pairs; ++i) {
            const double x = 6000.0 * (i % 64), y = -6000.0 * (1 + i / 64);
            auto* f = b.Add<SDetachedFoundation>(b.fFnd, b.foundation);
            f->New(GPoint3d(x, y, 0.0));
            f->BorderChanged();
            auto* c = b.Add<SColumn>(b.fFnd, b.column);
            GFrame3d axis;
            axis.SetLoop(false);
            axis.SetType(1);
            axis.Add(GPoint3d(x, y, -800.0));
            axis.Add(GPoint3d(x, y, 3000.0));
            c->NewDirect(axis, 8, SColumnShape());
            columns.push_back(c->GetMaterialID());
        }
        b.ms.PostUpdateAll();
        for (int i = 0; i < b.ms.GetSize(); ++i) {
            b.ms.GetDataByIndex(i)->MakeObject();
            b.ms.GetDataByIndex(i)->SetUpdate(false);
        }
        active.Setup(&b.ms, nullptr);
    }
    // The program's refresh after a command: the changed elements brought
    // up to date by their IDs, their bodies built, the marks taken over.
    void Refresh() { changedrefresh::Refresh(active, b.list, b.ms); }
    void Select(DWORD id) {
        active.RemoveAll();
        active.Add(id);
    }
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void UndoStep(benchmark::State& state) {
    Model m(static_cast<int>(state.range(0)));
    const DWORD moved = m.columns[m.columns.size() / 2], clicked = m.columns[m.columns.size() / 3];
    double move = 0, click = 0;
    double dx = 100;
    for (auto _ : state) {
        m.Select(moved);
        m.Refresh();
        Clock::time_point t = Clock::now();
        m.active.MoveBy(GPoint3d(dx, 0, 0));
        m.active.Release();
        m.Refresh();
        move += Seconds(t);
        dx = -dx;
        t = Clock::now();
        m.Select(clicked);
        m.Refresh();
        click += Seconds(t);
    }
    kivbench::SetOursPerPeer(state, move, click);
    state.counters["elements"] = m.b.ms.GetSize();
    state.counters["move_ms"] = 1e3 * move / static_cast<double>(state.iterations());
    state.counters["click_ms"] = 1e3 * click / static_cast<double>(state.iterations());
}
BENCHMARK(UndoStep)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

}  // namespace

KIV_BENCHMARK_RATIO_MAIN()
