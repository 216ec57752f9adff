// The planning steps of a report: their progress messages, stopping when the
// receiver goes, the whole calculation with its shortcut for a changed
// schedule, and the floor diversion's day gap and durability.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "jobbook/planning/moduledata.h"
#include "jobbook/planning/report.h"
#include "jobbook/planning/tests/moduledata_test.h"
#include "morv/window.h"
#include "platform/core/clock.h"
#include "platform/os/message.h"

using moduletest::Site;

namespace {
constexpr DWORD kNone = 0x7fffffff;
using Post = std::tuple<UINT, int, int>;

// Records every post; cancels at the post given (message and done count).
struct Recorder {
    std::vector<Post> posts;
    Post cancelAt{0, -1, -1};
    SCallbackProgress progress{[this](UINT m, int done, int total) {
        posts.emplace_back(m, done, total);
        return !(m == std::get<0>(cancelAt) && done == std::get<1>(cancelAt));
    }};
    int Count(UINT message) const {
        int n = 0;
        for (const Post& p : posts) n += std::get<0>(p) == message;
        return n;
    }
};

// Two floors with three linked slab bottoms each and a report over them.
struct Planned : Site {
    SModuleReport* report = nullptr;
    explicit Planned(int slabs = 3) {
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < slabs; ++i) AddSlab(k, 10 + static_cast<DWORD>(i), 1800, 3000.0 * i);
        part->SetShapesTime(COleDateTime(2026, 1, 5, 9, 0, 0));
        report = part->GetModuleReport(part->CreateModuleReport(u"案", nullptr, nullptr));
    }
};

// A clock at 2026-02-01 10:00 local time, after the shapes were taken.
struct Later {
    FixedClock clock;
    ScopedClock scope{clock};
    Later() { clock.SetLocal(2026, 2, 1, 10, 0, 0); }
    static COleDateTime Now() { return COleDateTime(2026, 2, 1, 10, 0, 0); }
};
}  // namespace

TEST(PlanningSteps, APartWithoutShapesPostsOnlyTheFirstMessage) {
    SModuleData part;
    SModuleReport report(&part, u"空");
    report.Create(nullptr, nullptr, nullptr);
    Recorder rec;
    EXPECT_TRUE(report.CreateModuleLayout(rec.progress));
    EXPECT_EQ(rec.posts, (std::vector<Post>{{0x8000, 0, 0}}));
    EXPECT_TRUE(report.CreateModuleLayout(HWND{}));  // no window: no messages
}

TEST(PlanningSteps, TheWholeCalculationPostsEveryStepInOrder) {
    Later later;
    Planned site;
    Recorder rec;
    ASSERT_TRUE(site.report->CalcOption(nullptr, rec.progress));
    const int shapes = 6;
    const int layouts = static_cast<int>(site.report->GetModuleLayouts().GetSize());
    ASSERT_GE(layouts, shapes);
    EXPECT_GT(site.report->GetCastCount(), 0);
    EXPECT_GT(site.report->GetModuleList().GetSize(), 0);
    // Each step: 0 first, then one post per item, the total fixed.
    std::vector<Post> expected;
    const std::pair<UINT, int> steps[] = {{0x8000, shapes}, {0x8001, layouts}, {0x8002, layouts},
                                          {0x8003, layouts}, {0x8004, layouts}};
    for (const auto& [message, total] : steps)
        for (int done = 0; done <= total; ++done) expected.emplace_back(message, done, total);
    EXPECT_EQ(rec.posts, expected);
    EXPECT_TRUE(site.report->GetCalcTime() == Later::Now());
    // The layouts come sorted: floors by their begin day.
    for (INT_PTR i = 1; i < site.report->GetModuleLayouts().GetSize(); ++i) {
        const SModuleLayout* pair[2] = {site.report->GetModuleLayouts()[i - 1], site.report->GetModuleLayouts()[i]};
        EXPECT_LE(SModuleLayout::Compare(&pair[0], &pair[1]), 0);
    }
    // Linked processed plywood of the lower floor went up.
    int linked = 0;
    for (INT_PTR i = 0; i < site.report->GetModuleLayouts().GetSize(); ++i)
        for (const SModuleLayout::Cast& c : site.report->GetModuleLayouts()[i]->GetCasts())
            linked += c.upperNumber != kNone;
    const UINT gap = site.report->GetConstructPlan().GetBeginDays(site.floors[1], 0) -
                     site.report->GetConstructPlan().GetFinishDays(site.floors[0], 0);
    if (gap < 15) {
        EXPECT_GT(linked, 0);
    }
}

TEST(PlanningSteps, AChangedScheduleKeepsTheLayoutsOfACurrentCalculation) {
    Later later;
    Planned site;
    ASSERT_TRUE(site.report->CalcOption(nullptr, HWND{}));
    const SModuleLayout* first = site.report->GetModuleLayouts()[0];
    SConstructPlan schedule;
    SModuleOption option;
    {
        Recorder rec;
        ASSERT_TRUE(site.report->CalcOption(&schedule, rec.progress));
        EXPECT_EQ(rec.Count(0x8000) + rec.Count(0x8001) + rec.Count(0x8002), 0);
        EXPECT_GT(rec.Count(0x8003), 0);
        EXPECT_GT(rec.Count(0x8004), 0);
        EXPECT_EQ(site.report->GetModuleLayouts()[0], first);
    }
    // Any other change, or none, or a calculation older than the shapes, runs everything.
    struct Case {
        CObject* changed;
        COleDateTime shapesTime;
    } cases[] = {{&option, COleDateTime(2026, 1, 5, 9, 0, 0)},
                 {nullptr, COleDateTime(2026, 1, 5, 9, 0, 0)},
                 {&schedule, COleDateTime(2026, 3, 1, 9, 0, 0)}};
    for (const Case& c : cases) {
        site.part->SetShapesTime(c.shapesTime);
        Recorder rec;
        ASSERT_TRUE(site.report->CalcOption(c.changed, rec.progress));
        EXPECT_EQ(rec.Count(0x8000), 7);
    }
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    site.part->SetShapesTime(invalid);
    Recorder rec;
    ASSERT_TRUE(site.report->CalcOption(&schedule, rec.progress));
    EXPECT_EQ(rec.Count(0x8000), 7);
}

TEST(PlanningSteps, CancellingStopsTheStepAndTheNextCalculationRunsInFull) {
    Later later;
    Planned site;
    ASSERT_TRUE(site.report->CalcOption(nullptr, HWND{}));
    const INT_PTR layouts = site.report->GetModuleLayouts().GetSize();

    // Counting stops before the second layout's post once the first has cancelled.
    Recorder rec;
    rec.cancelAt = Post(0x8004, 1, 0);
    EXPECT_FALSE(site.report->CalcAllModule(rec.progress));
    EXPECT_EQ(rec.Count(0x8004), 2);
    // A step that checks after its post stops right there.
    Recorder setup;
    setup.cancelAt = Post(0x8001, 0, 0);
    EXPECT_FALSE(site.report->SetupModuleLayout(setup.progress));
    EXPECT_EQ(setup.posts.size(), 1u);

    // A whole calculation stopped while counting: false, no budget, and the
    // report no longer counts as calculated, so that a schedule change does
    // not keep the half-made results.
    Recorder whole;
    whole.cancelAt = Post(0x8004, 2, 0);
    EXPECT_FALSE(site.report->CalcOption(nullptr, whole.progress));
    EXPECT_EQ(site.report->GetModuleLayouts().GetSize(), layouts);
    EXPECT_LT(site.report->GetCalcTime(), site.part->GetShapesTime());
    SConstructPlan schedule;
    Recorder again;
    ASSERT_TRUE(site.report->CalcOption(&schedule, again.progress));
    EXPECT_EQ(again.Count(0x8000), 7);

    // Stopped while laying out: the report keeps the layouts made so far.
    Recorder early;
    early.cancelAt = Post(0x8000, 2, 0);
    EXPECT_FALSE(site.report->CalcOption(nullptr, early.progress));
    EXPECT_EQ(early.Count(0x8001), 0);
    EXPECT_GT(site.report->GetModuleLayouts().GetSize(), 0);
    EXPECT_LT(site.report->GetModuleLayouts().GetSize(), layouts);
}

namespace {
// A progress window that closes itself at a given post.
class ProgressWindow : public platform::os::Window {
public:
    UINT closeMessage = 0;
    WPARAM closeAt = 0;
    std::vector<Post> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= 0x8000 && message <= 0x8004) {
            seen.emplace_back(message, static_cast<int>(wParam), static_cast<int>(lParam));
            if (message == closeMessage && wParam == closeAt) DestroyWindow(Handle());
        }
        return 0;
    }
};
}  // namespace

TEST(PlanningSteps, ClosingTheProgressWindowWhileCountingStopsTheCalculation) {
    Later later;
    Planned site;
    {
        ProgressWindow window;
        ASSERT_TRUE(site.report->CalcOption(nullptr, window.Handle()));
        EXPECT_EQ(window.seen.front(), Post(0x8000, 0, 6));
        EXPECT_EQ(std::get<0>(window.seen.back()), 0x8004u);
    }
    ProgressWindow window;
    window.closeMessage = 0x8004;
    window.closeAt = 1;
    EXPECT_FALSE(site.report->CalcAllModule(window.Handle()));
    EXPECT_EQ(window.seen.back(), Post(0x8004, 1, static_cast<int>(site.report->GetModuleLayouts().GetSize())));
    EXPECT_FALSE(IsWindow(window.Handle()));
}

// ---------------------------------------------------------------- diversion

namespace {
// Two linked slab layouts on the two floors, each with one processed
// plywood cast; the upper floor begins gap days after the lower is
// released.
struct Diversion : Site {
    SModuleReport* report = nullptr;
    SModuleLayout* lower = nullptr;
    SModuleLayout* upper = nullptr;

    SModuleLayout* Layout(SModuleShape* shape) {
        auto* layout = new SModuleLayout(report, shape, *shape);
        report->AddModuleLayout(layout);
        layout->SetFloorType(2);
        layout->SetClassifyIndex(0);
        SModuleLayout::Cast cast;
        static_cast<SLines3d&>(cast) = *shape;
        cast.layout = layout;
        cast.kind = 3;
        cast.number = report->NextCastNumber();
        cast.upperNumber = cast.lowerNumber = kNone;
        layout->GetCasts().Add(cast);
        return layout;
    }

    explicit Diversion(UINT gap, int durability = 5) {
        const int low = Floors().GetBottom(floors[0]) < Floors().GetBottom(floors[1]) ? 0 : 1;
        SModuleShape* a = AddSlab(low, 1, 900);
        SModuleShape* b = AddSlab(1 - low, 1, 900);
        report = part->GetModuleReport(part->CreateModuleReport(u"転用", nullptr, nullptr));
        SModuleClassify& classify = *report->GetModuleOption().GetClassifyList()[0];
        for (int rank = 3; rank > 0; --rank) EXPECT_TRUE(classify.SetDurability(2, 3, rank, 0));
        EXPECT_TRUE(classify.SetDurability(2, 3, 0, durability));
        lower = Layout(a);
        upper = Layout(b);
        SConstructPlan& plan = report->GetConstructPlan();
        const UINT finish = plan.GetFinishDays(a->GetFloorID(), lower->GetPlace());
        const int phase = SConstructPlan::GetBeginPhase(upper->GetPlace());
        const COleDateTime begin = plan.GetConstructDate() + COleDateTimeSpan(static_cast<double>(finish + gap));
        EXPECT_TRUE(plan.SetFinishDate(b->GetFloorID(), phase, begin + COleDateTimeSpan(30.0)));
        EXPECT_TRUE(plan.SetBeginDate(b->GetFloorID(), phase, begin));
        EXPECT_EQ(plan.GetBeginDays(b->GetFloorID(), upper->GetPlace()), finish + gap);
    }
    SModuleLayout::Cast& Low() { return lower->GetCasts()[0]; }
    SModuleLayout::Cast& High() { return upper->GetCasts()[0]; }
};
}  // namespace

TEST(PlanningSteps, DiversionReachesFloorsBeginningWithinFourteenDays) {
    for (const UINT gap : {0u, 14u, 15u}) {
        Diversion d(gap);
        ASSERT_TRUE(d.report->CalcFloorDiversion());
        const bool linked = gap < 15;
        EXPECT_EQ(d.Low().upperNumber, linked ? d.High().number : kNone) << gap;
        EXPECT_EQ(d.High().lowerNumber, linked ? d.Low().number : kNone) << gap;
        EXPECT_EQ(d.Low().lowerNumber, kNone) << gap;
    }
}

TEST(PlanningSteps, DiversionStopsAtTheDurability) {
    {
        Diversion d(3, 1);  // a piece used once may not go on
        ASSERT_TRUE(d.report->CalcFloorDiversion());
        EXPECT_EQ(d.Low().upperNumber, kNone);
    }
    Diversion d(3, 2);
    ASSERT_TRUE(d.report->CalcFloorDiversion());
    EXPECT_EQ(d.Low().upperNumber, d.High().number);
    // Other link IDs, floor types or classes are no candidates.
    d.part->ReplaceLinkID(1, 1);
    d.upper->SetClassifyIndex(1);
    ASSERT_TRUE(d.report->CalcFloorDiversion());
    EXPECT_EQ(d.Low().upperNumber, kNone);
}

TEST(PlanningSteps, TheLayoutOrderIsTotal) {
    Site site(1);
    SModuleReport report(site.part, u"順");
    auto layoutOn = [&](DWORD floor, int number) {
        SObject* solid = moduletest::SlabBottom(floor, floor, 900, 0);
        site.Solids().Add(solid);
        auto* shape = new SModuleShape(site.part, solid, 0);
        site.part->AddModuleShape(shape);
        auto* layout = new SModuleLayout(&report, shape, *shape);
        report.AddModuleLayout(layout);
        layout->SetNumber(number);
        return layout;
    };
    // Floors unknown to the schedule go by their IDs, however far apart.
    const SModuleLayout* low = layoutOn(2, 0);
    const SModuleLayout* high = layoutOn(0x80000002u, 1);
    EXPECT_LT(SModuleLayout::Compare(&low, &high), 0);
    EXPECT_GT(SModuleLayout::Compare(&high, &low), 0);
    // On one shape, by layout number, however far apart.
    const SModuleLayout* a = layoutOn(3, 0x7fffffff);
    SModuleLayout* b = new SModuleLayout(&report, a->GetModuleShape(), *a->GetModuleShape());
    report.AddModuleLayout(b);
    b->SetNumber(-5);
    const SModuleLayout* cb = b;
    EXPECT_GT(SModuleLayout::Compare(&a, &cb), 0);
    EXPECT_LT(SModuleLayout::Compare(&cb, &a), 0);
    EXPECT_EQ(SModuleLayout::Compare(&a, &a), 0);
}
