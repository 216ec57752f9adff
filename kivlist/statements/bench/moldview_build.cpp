// Building the formwork statement's lists, area table and page trees and
// drawing its first statement page for 10,000 to 320,000 report records,
// beside a peer measured in the same run: one plain pass that adds every
// record's face areas into a table by floor. The counter gives the time per
// record (flat when the work grows linearly); after the table come the
// ratios to the peer and the time per record of the largest run over the
// smallest's.
#include <benchmark/benchmark.h>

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
#include "platform/bench/ratio.h"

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

// The time per record (seconds, shown with its prefix).
benchmark::Counter PerRecord(int records)
{
    return benchmark::Counter(static_cast<double>(records),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One building at a time: the one of the size asked for last.
Building& BuildingOf(int records)
{
    static std::unique_ptr<Building> building;
    static int size = -1;
    if (size != records) {
        building.reset();
        building = std::make_unique<Building>(records);
        size = records;
    }
    return *building;
}

void BM_MoldStatement(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    Building& building = BuildingOf(records);
    for (auto _ : state)
        BuildAndDraw(building);
    state.counters["per_record"] = PerRecord(records);
    state.SetComplexityN(records);
}

void BM_MoldStatementPeer(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    Building& building = BuildingOf(records);
    for (auto _ : state)
        benchmark::DoNotOptimize(Peer(building));
    state.counters["per_record"] = PerRecord(records);
}

constexpr int kSizes[] = {10000, 40000, 160000, 320000};

}  // namespace

int main(int argc, char** argv)
{
    // Ours and the peer of one size next to each other, on the same building.
    for (int size : kSizes) {
        benchmark::RegisterBenchmark("BM_MoldStatement", BM_MoldStatement)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_MoldStatementPeer", BM_MoldStatementPeer)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond);
    }
    return kivbench::RunWithRatios(argc, argv,
                                   {{"BM_MoldStatement/10000", "BM_MoldStatementPeer/10000"},
                                    {"BM_MoldStatement/40000", "BM_MoldStatementPeer/40000"},
                                    {"BM_MoldStatement/160000", "BM_MoldStatementPeer/160000"},
                                    {"BM_MoldStatement/320000", "BM_MoldStatementPeer/320000"}},
                                   {{"BM_MoldStatement/10000", 10000, "BM_MoldStatement/320000", 320000}});
}
