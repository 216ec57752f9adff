#include <gtest/gtest.h>

#include "jobbook/project/request.h"
#include "jobbook/project/tests/project_test.h"
#include "platform/core/clock.h"
#include "platform/os/eventlog.h"

using namespace projecttest;

namespace {

constexpr DWORD A = 101, B = 102, C = 103;

struct RequestTest : ::testing::Test {
    FixedClock clock;
    std::unique_ptr<ScopedClock> scoped;
    SProjectData project;

    void SetUp() override {
        clock.SetLocal(2025, 6, 2, 10, 0, 0);
        scoped = std::make_unique<ScopedClock>(clock);
        project.ProjectID = 55;
        project.Name = u"本社ビル";
        for (DWORD id : {A, B, C}) {
            SBuildingData* b = NewBuilding(id);
            b->Name.Format(u"棟%d", static_cast<int>(id - 100));
            project.Add(b);
        }
    }
    SRequest Make() { return SRequest(&project, 9, u"依頼", 3); }
};

TEST_F(RequestTest, BuiltFromTheProject) {
    project.SetDatabase(true);
    const SRequest r = Make();
    EXPECT_EQ(r.GetRequestID(), 0x7fffffffu);
    EXPECT_EQ(r.GetRequestDate(), COleDateTime(2025, 6, 2, 10, 0, 0));
    EXPECT_EQ(r.GetProjectID(), 55u);
    EXPECT_EQ(r.GetProjectName(), CStringW(u"本社ビル"));
    EXPECT_EQ(r.GetGivenID(), 9u);
    EXPECT_EQ(r.GetGivenNumber(), 3);
    EXPECT_EQ(r.GetComputerName(), CStringW(platform::os::ComputerName().c_str()));
    EXPECT_TRUE(r.IsDatabase());
    EXPECT_EQ(r.GetBuildingSize(), 3);
    EXPECT_EQ(r.GetBuildingName(B), CStringW(u"棟2"));
    EXPECT_EQ(r.GetStartDate(A).GetStatus(), COleDateTime::invalid);
    EXPECT_TRUE(r.IsNeeded());
    EXPECT_TRUE(r.IsEmpty(999));
    EXPECT_FALSE(r.IsEmpty(C));
    EXPECT_EQ(SRequest(7).GetProjectID(), 0x7fffffffu);
    EXPECT_EQ(SRequest().GetRequestID(), 0u);
}

TEST_F(RequestTest, DataValidity) {
    struct Case {
        DWORD needs;
        bool valid;
    };
    const Case cases[] = {
        {0, true},
        {SRequest::kRecalc, true},
        {SRequest::kMoldReport, false},
        {SRequest::kActualReport, false},
        {SRequest::kStandardReport, false},
        {SRequest::kMoldReport | SRequest::kActualReport, true},
        {SRequest::kEntityReport | SRequest::kStandardReport, true},
        {SRequest::kModuleData | SRequest::kActualReport | SRequest::kMoldReport, true},
        {SRequest::kModuleData | SRequest::kStandardReport | SRequest::kMoldReport, false},
        {SRequest::kModuleData, false},
    };
    for (const Case& c : cases) {
        SRequest r = Make();
        r.NeedMoldReport(c.needs & SRequest::kMoldReport);
        r.NeedEntityReport(c.needs & SRequest::kEntityReport);
        r.NeedModuleData(c.needs & SRequest::kModuleData);
        r.NeedActualReport(c.needs & SRequest::kActualReport);
        r.NeedStandardReport(c.needs & SRequest::kStandardReport);
        r.RequireRecalc(c.needs & SRequest::kRecalc);
        EXPECT_EQ(r.GetNeeds(), c.needs);
        EXPECT_EQ(r.IsDataValid(), c.valid) << std::hex << c.needs;
        EXPECT_EQ(r.IsNeeded(), (c.needs & ~DWORD(SRequest::kRecalc)) == 0) << std::hex << c.needs;
    }
}

TEST_F(RequestTest, StagesOfOneBuilding) {
    SRequest r = Make();
    EXPECT_TRUE(r.SetProgressMax(A, 7));
    EXPECT_TRUE(r.SetProgressCur(A, 10));
    EXPECT_EQ(r.GetProgressCur(A), 7);
    EXPECT_FALSE(r.SetProgressCur(999, 1));

    EXPECT_TRUE(r.SetRequesting(A, true));
    EXPECT_EQ(r.GetStartDate(A), COleDateTime(2025, 6, 2, 10, 0, 0));
    EXPECT_TRUE(r.SetStarting(A, true));
    EXPECT_TRUE(r.SetReading(A, true));
    EXPECT_TRUE(r.SetEstimating(A, true));
    EXPECT_TRUE(r.SetWriting(A, true));
    EXPECT_TRUE(r.IsRunning());
    EXPECT_TRUE(r.SetReading(A, false));  // the later stages go too
    EXPECT_FALSE(r.IsEstimating(A));
    EXPECT_FALSE(r.IsWriting(A));
    EXPECT_TRUE(r.IsStarting(A));

    clock.SetLocal(2025, 6, 2, 11, 0, 0);
    r.SetProgressCur(A, 3);
    EXPECT_TRUE(r.SetFinish(A, true));
    EXPECT_EQ(r.GetProgressCur(A), 7);
    EXPECT_TRUE(r.IsFinish(A) && r.IsReading(A) && r.IsEstimating(A) && r.IsWriting(A));
    EXPECT_TRUE(r.IsRequesting(A) && r.IsStarting(A));
    EXPECT_FALSE(r.IsRunning());
    EXPECT_FALSE(r.SetReading(A, false));
    EXPECT_TRUE(r.IsReading(A));
    EXPECT_FALSE(r.SetRequesting(A, false));
    EXPECT_FALSE(r.SetStarting(A, true));
    EXPECT_EQ(r.GetEndDate(A), COleDateTime(2025, 6, 2, 11, 0, 0));
    EXPECT_TRUE(r.SetFinish(A, false));
    EXPECT_EQ(r.GetEndDate(A), COleDateTime());
    EXPECT_TRUE(r.SetRequesting(A, false));
    EXPECT_EQ(r.GetProgressMax(A), 0);
    EXPECT_EQ(r.GetStartDate(A).GetStatus(), COleDateTime::null);
    EXPECT_FALSE(r.IsStarting(A));

    EXPECT_TRUE(r.SetNonEstimate(B, true));
    EXPECT_FALSE(r.SetRequesting(B, true));
    EXPECT_FALSE(r.SetStarting(B, true));
    EXPECT_TRUE(r.SetReading(B, true));
    EXPECT_TRUE(r.SetResume(B, true));
    EXPECT_TRUE(r.IsResume(B));
}

TEST_F(RequestTest, NextBuildingAndCompletion) {
    SRequest r = Make();
    EXPECT_EQ(r.GetNextBuildingID(), C);
    r.SetRequesting(C, true);
    EXPECT_EQ(r.GetNextBuildingID(), B);
    r.SetResume(B, true);
    EXPECT_EQ(r.GetNextBuildingID(), A);
    EXPECT_FALSE(r.IsFinishAll());
    r.SetResume(B, false);
    for (DWORD id : {A, B, C}) r.SetFinish(id, true);
    EXPECT_EQ(r.GetNextBuildingID(), 0x7fffffffu);
    EXPECT_TRUE(r.IsFinishAll());
    r.SetFinish(B, false);
    r.SetNonEstimate(B, true);
    EXPECT_TRUE(r.IsFinishAll());

    SRequest empty(1);
    EXPECT_TRUE(empty.IsFinishAll());
    EXPECT_FALSE(empty.IsRunning());
    EXPECT_EQ(empty.GetNextBuildingID(), 0x7fffffffu);
    EXPECT_EQ(empty.GetProgressMax(), 0);
    EXPECT_EQ(empty.GetStartDate(), COleDateTime());
    EXPECT_EQ(empty.GetTotalTime().GetTotalDays(), 0.0);
}

TEST_F(RequestTest, SumsAndTotalTime) {
    SRequest r = Make();
    r.SetProgressMax(A, 4);
    r.SetProgressMax(B, 6);
    r.SetProgressCur(B, 5);
    r.SetNumOfError(C, 2);
    EXPECT_EQ(r.GetProgressMax(), 10);
    EXPECT_EQ(r.GetProgressCur(), 5);
    EXPECT_EQ(r.GetNumOfError(), 2);

    for (DWORD id : {A, B, C}) {
        r.SetStartDate(id, COleDateTime(2025, 6, 2, 10, 0, 0));
        r.SetEndDate(id, COleDateTime(2025, 6, 2, 12, 0, 0));
    }
    r.SetStartDate(B, COleDateTime(2025, 6, 2, 9, 0, 0));
    EXPECT_NEAR(r.GetTotalTime().GetTotalHours(), 3.0, 1e-6);
    EXPECT_EQ(r.GetStartDate(), COleDateTime(2025, 6, 2, 10, 0, 0));  // the first entry's
    r.SetEndDate(A, COleDateTime(2025, 6, 2, 8, 0, 0));  // before the start: no negative span
    EXPECT_EQ(r.GetTotalTime().GetTotalDays(), 0.0);
    r.SetEndDate(A, COleDateTime(2025, 6, 2, 9, 0, 0));
    EXPECT_EQ(r.GetTotalTime().GetTotalDays(), 0.0);
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    r.SetEndDate(A, invalid);
    EXPECT_EQ(r.GetTotalTime().GetTotalDays(), 0.0);
}

TEST_F(RequestTest, RefreshKeepsErrorsAndNonEstimateMarks) {
    project.SetDatabase(true);
    SRequest r = Make();
    r.SetRequestID(44);
    r.SetCancel(true);
    r.SetInformFinish(true);
    r.SetProgressMax(A, 5);
    r.SetNumOfError(A, 3);
    r.SetRequesting(A, true);
    r.SetFinish(A, true);
    r.SetNonEstimate(B, true);
    r.SetResume(B, true);
    clock.SetLocal(2025, 6, 3, 8, 0, 0);
    r.Refresh();
    EXPECT_EQ(r.GetRequestID(), 0x7fffffffu);
    EXPECT_EQ(r.GetRequestDate(), COleDateTime(2025, 6, 3, 8, 0, 0));
    EXPECT_EQ(r.GetRequestState(), DWORD(SRequest::kDatabase));
    EXPECT_EQ(r.GetNumOfError(A), 3);
    EXPECT_EQ(r.GetProgressMax(A), 0);
    EXPECT_FALSE(r.IsFinish(A) || r.IsRequesting(A));
    EXPECT_TRUE(r.IsNonEstimate(B));
    EXPECT_FALSE(r.IsResume(B));
    EXPECT_EQ(r.GetStartDate(A), COleDateTime());
    EXPECT_EQ(r.GetInformFinishDate(), COleDateTime(2025, 6, 2, 10, 0, 0));
}

TEST_F(RequestTest, CopyProgressFromAnotherCopy) {
    SRequest r = Make();
    r.SetRequestID(8);
    SRequest other = r;
    other.SetProgressMax(B, 9);
    other.SetFinish(B, true);
    EXPECT_TRUE(r.CopyProgress(B, other));
    EXPECT_EQ(r.GetProgressCur(B), 9);
    EXPECT_TRUE(r.IsFinish(B));
    EXPECT_FALSE(r.CopyProgress(999, other));
    other.SetRequestID(9);
    EXPECT_FALSE(r.CopyProgress(B, other));
    SRequest shorter(8);
    EXPECT_FALSE(r.CopyProgress(B, shorter));  // another project
}

TEST_F(RequestTest, StoredRecordGoldenBytesAndTheInformFinishDate) {
    SRequest r = Make();
    r.SetRequestID(5);
    r.NeedMoldReport(true);
    r.NeedActualReport(true);
    r.SetInformFinish(true);
    r.SetProgressMax(B, 4);
    r.SetProgressCur(B, 2);
    r.SetNumOfError(B, 1);
    r.SetRequesting(B, true);
    const double now = COleDateTime(2025, 6, 2, 10, 0, 0).m_dt;
    Bytes expected;
    expected.i32(10).u32(5).i32(3).str(CStringW(platform::os::ComputerName().c_str()).GetString());
    expected.u32(9).str(u"依頼").u32(55).str(u"本社ビル").date(0, now).u32(0x100001).u32(2).i32(3);
    expected.u32(A).str(u"棟1").date(1, 0).date(1, 0).i32(0).i32(0).i32(0).u32(0);
    expected.u32(B).str(u"棟2").date(0, now).date(1, 0).i32(2).i32(4).i32(1).u32(1);
    expected.u32(C).str(u"棟3").date(1, 0).date(1, 0).i32(0).i32(0).i32(0).u32(0);
    const Bytes stored = Stored([&](CArchive& ar) { r.Serialize(ar); });
    EXPECT_EQ(stored, expected);

    SRequest read;
    ASSERT_TRUE(Load(stored, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_TRUE(read.IsInformFinish());
    EXPECT_EQ(read.GetInformFinishDate(), COleDateTime());
    EXPECT_EQ(read.GetBuildingName(C), CStringW(u"棟3"));
    EXPECT_EQ(Stored([&](CArchive& ar) { read.Serialize(ar); }), stored);
    EXPECT_EQ(SRequest(r).GetInformFinishDate(), COleDateTime());
    SRequest assigned;
    assigned = r;
    EXPECT_EQ(assigned.GetInformFinishDate(), COleDateTime());
    EXPECT_EQ(r.GetInformFinishDate(), COleDateTime(2025, 6, 2, 10, 0, 0));

    clock.SetLocal(2025, 6, 2, 10, 0, 1);
    SRequest later = Make();
    EXPECT_TRUE(r < later);
    EXPECT_TRUE(later > r);
    EXPECT_FALSE(r < SRequest());  // a zero date is valid, but not later
    SRequest undated;
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    Bytes undatedBytes = Bytes().i32(10).u32(1).i32(0).str(u"").u32(0).str(u"").u32(0).str(u"").date(1, 9e9);
    undatedBytes.u32(0).u32(0).i32(0);
    ASSERT_TRUE(Load(undatedBytes, [&](CArchive& ar) { undated.Serialize(ar); }));
    EXPECT_FALSE(undated < later);
    EXPECT_FALSE(later > undated);

    for (size_t n = 0; n < stored.size(); ++n) {
        SRequest cut;
        Bytes part(std::vector<BYTE>(stored.begin(), stored.begin() + static_cast<long>(n)));
        EXPECT_THROW(Load(part, [&](CArchive& ar) { cut.Serialize(ar); }), CArchiveException) << n;
    }
    Bytes huge = Bytes().i32(10).u32(1).i32(0).str(u"").u32(0).str(u"").u32(0).str(u"").date(0, 0);
    huge.u32(0).u32(0).i32(0x7fffffff);
    SRequest fromHuge;
    EXPECT_THROW(Load(huge, [&](CArchive& ar) { fromHuge.Serialize(ar); }), CArchiveException);
}

}  // namespace
