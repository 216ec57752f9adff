// The record index answers every selection as the one-pass queries do, on
// generated record sets and on the sample's reports, and it notices a list
// that grew or shrank.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "jobbook/estimation/concretereport.h"
#include "jobbook/estimation/estimationdata.h"
#include "jobbook/estimation/moldreport.h"
#include "jobbook/estimation/reportquery.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/projectdata.h"

using estimationtest::Base;
using estimationtest::Loaded;
using estimationtest::Spans;
using estimationtest::Vec;

namespace {

constexpr DWORD kAnyID = estimation::kAnyID;
constexpr int kAny = estimation::kAnyParts;

// The committed sample, four folders above this folder's test data.
std::string SamplePath()
{
    std::filesystem::path root(KIV_TEST_DATA);
    for (int i = 0; i < 4; ++i)
        root = root.parent_path();
    return (root / "samples" / "sample.kiv").string();
}

// Every selection the statements make (and some they never make) over the
// spans, floors and parts codes of the list and IDs of none of its records.
template <class R>
void ExpectSameAnswers(const SPArray<R>& list, const std::string& what) {
    estimation::SRecordIndex index;
    index.Build(list);
    ASSERT_TRUE(index.IsOf(list));
    std::vector<DWORD> spans{kAnyID, 999999}, floors{kAnyID, 999998}, materials{999997};
    std::vector<int> parts{kAny, 254};
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const R& r = *list[i];
        for (auto [ids, id] : {std::pair{&spans, r.GetSpanID()}, {&floors, r.GetFloorID()}, {&materials, r.GetMaterialID()}})
            if (std::find(ids->begin(), ids->end(), id) == ids->end()) ids->push_back(id);
        if (std::find(parts.begin(), parts.end(), r.GetParts()) == parts.end()) parts.push_back(r.GetParts());
    }
    std::vector<SArray<DWORD>> lists{Spans({}), Spans({999999})};
    SArray<DWORD> all, some;
    for (size_t i = 1; i < spans.size(); ++i) {
        all.Add(spans[i]);
        if (i % 2) some.Add(spans[i]);
    }
    some.Add(some.GetSize() > 0 ? some[0] : 5);  // a span twice
    lists.push_back(all);
    lists.push_back(some);
    if (spans.size() > 2) lists.push_back(Spans({spans[2]}));

    for (DWORD floor : floors) {
        for (int p : parts) {
            for (DWORD span : spans) {
                const auto match = estimation::Selected(span, floor, p);
                const SArray<int> labels = estimation::Labels(list, match);
                SCOPED_TRACE(what + " span " + std::to_string(span) + " floor " + std::to_string(floor) + " parts " +
                             std::to_string(p));
                ASSERT_EQ(Vec(index.GetLabels(span, floor, p)), Vec(labels));
                ASSERT_EQ(Vec(index.GetObjectIDs(span, floor, p)), Vec(estimation::ObjectIDs(list, match)));
                ASSERT_EQ(index.Any(span, floor, p), labels.GetSize() > 0);
            }
            for (const SArray<DWORD>& inList : lists) {
                const auto match = estimation::Selected(inList, floor, p);
                const SArray<int> labels = estimation::Labels(list, match);
                SCOPED_TRACE(what + " " + std::to_string(inList.GetSize()) + " spans, floor " + std::to_string(floor) +
                             " parts " + std::to_string(p));
                ASSERT_EQ(Vec(index.GetLabels(inList, floor, p)), Vec(labels));
                ASSERT_EQ(Vec(index.GetObjectIDs(inList, floor, p)), Vec(estimation::ObjectIDs(list, match)));
                ASSERT_EQ(index.Any(inList, floor, p), labels.GetSize() > 0);
            }
        }
    }
    for (DWORD material : materials) {
        ASSERT_EQ(Vec(index.Find(material)), Vec(estimation::Labels(list, estimation::OfElement(material)))) << what;
        for (const SArray<DWORD>& inList : lists)
            ASSERT_EQ(Vec(index.Find(inList, material)),
                      Vec(estimation::Labels(list, estimation::OfElementIn(inList, material))))
                << what;
    }
}

// Records of few spans, floors and parts (255: none), elements repeated
// across them, and records of no span or floor (0x7fffffff).
void Generate(SPArray<SOpeningMoldData>& list, int count, unsigned seed) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int i = 0; i < count; ++i) {
        const DWORD span = pick(9) == 0 ? kAnyID : 10 + pick(4);
        const DWORD floor = pick(11) == 0 ? kAnyID : 100 + pick(6);
        const BYTE parts = pick(7) == 0 ? 255 : static_cast<BYTE>(pick(10));
        list.Add(Loaded<SOpeningMoldData>(Base(1000 + pick(count / 3 + 1), floor, span, parts).f64(4.0).f64(1.5)));
    }
}

}  // namespace

TEST(RecordIndex, AnswersAsOnePassOnGeneratedRecords) {
    for (auto [count, seed] : {std::pair{0, 1u}, {1, 2u}, {40, 3u}, {700, 4u}, {3000, 5u}}) {
        SPArray<SOpeningMoldData> list;
        Generate(list, count, seed);
        ExpectSameAnswers(list, std::to_string(count) + " records");
        for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
    }
}

TEST(RecordIndex, AnswersAsOnePassOnTheSample) {
    auto project = kivfile::OpenFile(CStringW::FromUtf8(SamplePath().c_str()));
    ASSERT_NE(project, nullptr);
    int reports = 0;
    for (int b = 0; b < project->GetBuildingSize(); ++b) {
        const SBuildingData* building = (*project)[b];
        for (const SEstimationData* data :
             {building->GetActualEstimationData(), building->GetStandardEstimationData()}) {
            if (!data) continue;
            ExpectSameAnswers(data->m_MoldReport.m_MoldData, "formwork");
            ExpectSameAnswers(data->m_MoldReport.m_OpeningData, "formwork openings");
            ExpectSameAnswers(data->m_ConcreteReport.m_ConcreteData, "concrete");
            reports += data->m_MoldReport.m_MoldData.GetSize() > 0;
        }
    }
    EXPECT_GT(reports, 0);
}

// A list that grew or shrank is no longer the index's; Refresh builds it
// again, and an index of no list answers nothing.
TEST(RecordIndex, RefreshFollowsTheListsSize) {
    SPArray<SOpeningMoldData> list, other;
    Generate(list, 20, 7);
    estimation::SRecordIndex index;
    index.Refresh(&list);
    EXPECT_TRUE(index.IsOf(list));
    EXPECT_FALSE(index.IsOf(other));
    list.Add(Loaded<SOpeningMoldData>(Base(5000, 100, 10, 3).f64(1.0).f64(1.0)));
    EXPECT_FALSE(index.IsOf(list));
    EXPECT_TRUE(index.Find(5000).GetSize() == 0);
    index.Refresh(&list);
    EXPECT_EQ(Vec(index.Find(5000)), std::vector<int>{20});
    index.Refresh(static_cast<const SPArray<SOpeningMoldData>*>(nullptr));
    EXPECT_EQ(index.GetCount(), 0);
    EXPECT_FALSE(index.Any(kAnyID, kAnyID, kAny));
    for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
}
