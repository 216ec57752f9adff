// What the formwork statement shows of a damaged document: a record whose
// floor ID was changed into one that no list holds would drop out of every
// page and total of the statement; the document is refused instead, or
// (for a floor the lists do hold) the statement's grand total stays.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/tests/full_project.h"
#include "jobbook/project/tests/records.h"
#include "kivlist/document/buildingdoc.h"
#include "kivlist/statements/moldview.h"
#include "kivlist/statement/listview.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/gfx/dc.h"

namespace {

constexpr DWORD kAny = 0x7fffffff;
constexpr int kAnyPart = 0x7fffffff;

// The item columns the formwork statement of the first building shows (or
// those given) and the statement's grand total of each.
std::pair<SArray<int>, std::vector<double>> Totals(SProjectData& project, const SArray<int>* given = nullptr) {
    CBuildingDoc doc;
    doc.Bind(&project, project[0], CBuildingDoc::kActual);
    CMoldView view;
    view.SetDocument(&doc);
    view.OnUpdate(nullptr, CEstimationListView::kHintRebuild, nullptr);
    const SArray<int> items = given ? *given : view.GetShownItems();
    std::vector<double> totals;
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        totals.push_back(view.GetTotal(kAny, kAny, kAnyPart, items[i], nullptr));
    return {items, totals};
}

// Text measured with fixed metrics, as in the other statement tests.
struct FixedMetrics {
    FixedMetrics() { platform::gfx::SetFixedTextMetrics(true); }
    ~FixedMetrics() { platform::gfx::SetFixedTextMetrics(false); }
};

TEST(DamagedStatements, ARecordMovedOffTheListedFloorsIsRefused) {
    const FixedMetrics metrics;
    SProjectData p;
    fullproject::Fill(p);
    const std::vector<BYTE> document = projectrecords::StoreDocument(p);
    std::unique_ptr<SProjectData> original = projectrecords::OpenDocument(document);
    const auto [items, whole] = Totals(*original);
    ASSERT_GT(items.GetSize(), 0);
    double sum = 0.0;
    for (double t : whole) sum += t;
    ASSERT_GT(sum, 0.0);

    // The formwork record of the first building with the largest area:
    // where its common part (material ID, floor, span, parts code and
    // texts) stands.
    const SPArray<SMoldData>& records = original->GetBuilding(1)->GetActualEstimationData()->m_MoldReport.m_MoldData;
    INT_PTR largest = 0;
    double most = -1.0;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        double area = 0.0;
        for (int k = 0; k < records[i]->GetDataSize(); ++k) area += (*records[i])[k].GetArea();
        if (area > most) {
            most = area;
            largest = i;
        }
    }
    SMoldData record(*records[largest]);
    std::vector<BYTE> head;
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        static_cast<SReportData&>(record).Serialize(ar, SEstimationData::kVersion);
        ar.Close();
        head.assign(file.GetData(), file.GetData() + file.GetLength());
    }
    const DWORD floor = record.GetFloorID();
    SArray<DWORD> floors;
    original->GetBuilding(1)->GetActualEstimationData()->m_Floor.GetIDs(floors, 4);
    ASSERT_GT(floors.GetSize(), 1);
    size_t at = std::string::npos;
    for (size_t i = 0; i + head.size() <= document.size(); ++i)
        if (std::memcmp(document.data() + i, head.data(), head.size()) == 0) {
            at = i;
            break;
        }
    ASSERT_NE(at, std::string::npos);

    const struct Case {
        const char* what;
        DWORD floor;
        bool listed;
    } cases[] = {
        {"a floor no list holds", 0x100 | floor, false},
        {"another listed floor", floors[0] == floor ? floors[1] : floors[0], true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> damaged = document;
        std::memcpy(damaged.data() + at + 4, &c.floor, 4);
        std::unique_ptr<SProjectData> opened;
        try {
            opened = projectrecords::OpenDocument(damaged);
        } catch (CArchiveException& e) {
            EXPECT_FALSE(c.listed);
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
            continue;
        }
        // Opened: the statement still shows every record, its grand totals
        // as before (the record only moved to another floor).
        EXPECT_TRUE(c.listed) << "opened";
        EXPECT_EQ(Totals(*opened, &items).second, whole) << "the statement lost the record";
    }
}

}  // namespace
