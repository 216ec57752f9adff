// Building the formwork statement's lists, area table and page trees and
// drawing its first statement page for 10,000 and 100,000 report records,
// beside a peer measured in the same run: one plain pass that adds every
// record's face areas into a table by floor. The counters give the time per
// record (flat when the work grows linearly) and the ratio to the peer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/estimation/moldreport.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/projectdata.h"
#include "kivlist/document/buildingdoc.h"
#include "kivlist/statements/moldview.h"
#include "material/lists/list.h"
#include "object/solid.h"
#include "platform/gfx/dc.h"

namespace {

constexpr int kFloors = 10, kSpans = 4, kParts = 8;

using estimationtest::Element;

struct Building {
    SList list;
    SProjectData project;
    SBuildingData building;
    CBuildingDoc doc;
    SEstimationData* data = nullptr;

    explicit Building(int records)
    {
        building.CreateActualEstimationData();
        data = building.GetActualEstimationData();
        std::vector<DWORD> floors, spans;
        for (int f = 0; f < kFloors; ++f) {
            CStringW name;
            name.Format(u"%d階", kFloors - f);
            floors.push_back(list.m_Floor.Add(name));
        }
        data->m_Floor = list.m_Floor;
        data->m_Span.SetDefaultSettings();
        for (int s = 0; s < kSpans; ++s) {
            CStringW name;
            name.Format(u"工区%d", s + 1);
            spans.push_back(data->m_Span.AddSpan(name));
        }
        data->EnableMoldReport(true);
        SMoldReport& report = data->m_MoldReport;
        report.m_ExtractData.RemoveAll();
        report.m_ExtractData.Add(u"全体", false, false);
        report.m_ExtractData[report.m_ExtractData.Add(u"普通型枠", false, false)].Add(0x7fffffff, 0, 0x7fffffff,
                                                                                     0x7fffffff);
        report.m_ExtractData.Setup();
        // One counted face of 2.5 m² of formwork kind 0.
        estimationtest::Bytes bytes;
        bytes.u8(0).u8(0).u8(kivMoldData::kCounted).u8(0).f64(2.5e6);
        kivMoldData face;
        estimationtest::Load(bytes, [&](CArchive& ar) { face.Serialize(ar, 27); });
        for (int i = 0; i < records; ++i) {
            SObject solid;
            solid.m_spanID = spans[i % kSpans];
            const Element element(1000 + i, floors[(i / kSpans) % kFloors], (i / (kSpans * kFloors)) % kParts, u"柱", 4);
            auto* record = new SMoldData(&element, &solid);
            *record += face;
            report.m_MoldData.Add(record);
        }
        doc.Bind(&project, &building, CBuildingDoc::kActual);
    }
};

// The statement: lists, table and trees, then the first page of the first
// statement page of the whole tree.
void BuildAndDraw(Building& b)
{
    CMoldView view;
    view.SetDocument(&b.doc);
    view.SetColumnWidth(10);
    view.SetRowsPerPage(60);
    view.OnUpdate(nullptr, CEstimationListView::kHintRebuild, nullptr);
    SPageList pages = view.GetPageMaps(0)->GetPages(0x7fffffff, 0x7fffffff, false);
    CRecordingDC dc{2000, 2000};
    for (int i = 0; i < static_cast<int>(pages.GetSize()); ++i) {
        if (auto* page = dynamic_cast<SStatementPage*>(pages[i])) {
            view.DrawStatementPage(&dc, page, 0);
            break;
        }
    }
    benchmark::DoNotOptimize(dc.Calls().size());
}

// The peer: every record's counted area added into a table by floor.
double Peer(const Building& b)
{
    std::vector<double> table(kFloors * 128, 0.0);
    const SMoldReport& report = b.data->m_MoldReport;
    for (int i = 0; i < static_cast<int>(report.m_MoldData.GetSize()); ++i) {
        const SMoldData* record = report.m_MoldData[i];
        double area = 0.0;
        report.GetSpaces(&area, 1, record, false);
        table[(record->GetFloorID() % kFloors) * 128 + record->GetParts() % 128] += area;
    }
    return table[0];
}

void BM_MoldStatement(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    Building building(records);
    double ours = 0.0, peer = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        BuildAndDraw(building);
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Peer(building));
        auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        peer += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["us_per_record"] = ours * 1e6 / (static_cast<double>(state.iterations()) * records);
    state.counters["ratio_to_peer"] = peer > 0 ? ours / peer : 0.0;
    state.SetComplexityN(records);
}

BENCHMARK(BM_MoldStatement)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
