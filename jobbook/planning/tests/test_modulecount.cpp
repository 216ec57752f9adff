#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "jobbook/planning/report.h"
#include "material/lists/floor.h"
#include "platform/fuzz/replaytime.h"
#include "platform/core/clock.h"
#include "platform/fuzz/archivebytes.h"

namespace {
constexpr int kAny = 0x7fffffff;
constexpr DWORD kFinal = 0x10000000;

kivFloor* Row(DWORD id, int type, double bottom, double top) {
    auto* f = new kivFloor;
    f->m_dwID = id;
    f->m_nType = type;
    f->m_dBottom = bottom;
    f->m_dTop = top;
    return f;
}

// A report over three storeys (3 at the bottom, 1 at the top), scheduled
// from a fixed Monday.
struct Fixture {
    FixedClock clock;
    const IClock* previous;
    SFloor floors;
    SModuleReport report;
    SModuleList& list = report.GetModuleList();
    Fixture() {
        clock.SetLocal(2026, 6, 1, 9);
        previous = SetClock(&clock);
        SPArray<kivFloor>& rows = floors;
        rows.Add(Row(1, kivFloor::kOrdinary, 6000, 9000));
        rows.Add(Row(2, kivFloor::kOrdinary, 3000, 6000));
        rows.Add(Row(3, kivFloor::kOrdinary, 0, 3000));
        report.SetFloorList(&floors);
        report.GetConstructPlan().Initialize();
        report.GetConstructPlan().Setup();
    }
    ~Fixture() { SetClock(previous); }
    const SModule* Module(int type, int size) const { return list.GetModuleParmanent(type, size, 2); }
    int Pieces(int type, int size) const { return list.GetCount(kAny, type, size, kAny, 0); }
};

SModule::History Use(DWORD floor, int classify, UINT begin, UINT end) {
    SModule::History h;
    h.floorID = floor;
    h.classify = classify;
    h.beginDay = begin;
    h.endDay = end;
    return h;
}

SModule::Count Batch(int quantity, std::initializer_list<SModule::History> uses) {
    SModule::Count c;
    c.quantity = quantity;
    for (const auto& h : uses) c.Add(h);
    return c;
}
}  // namespace

TEST(ModuleAdditions, PanelsMergeByPath) {
    Fixture f;
    ASSERT_TRUE(f.list.AddPanel(3, 0, 3, 4, 0, 1));
    ASSERT_TRUE(f.list.AddPanel(3, 0, 3, 4, 0, 1));
    ASSERT_TRUE(f.list.AddPanel(3, 0, 3, 4, 1, 1));
    const SModule* m = f.Module(0, 3);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetCounts().GetSize(), 2);
    EXPECT_EQ(m->GetCounts()[0].quantity, 2);
    const SModule::History& h = m->GetCounts()[0][0];
    const SConstructPlan& plan = f.report.GetConstructPlan();
    EXPECT_EQ(h.beginDay, plan.GetBeginDays(DWORD(3), 4));
    EXPECT_EQ(h.endDay, plan.GetFinishDays(DWORD(3), 4));
    EXPECT_EQ(m->GetCounts()[0].importID, 0x7fffffffu);
    EXPECT_FALSE(f.list.AddPanel(3, 2, 3, 4, 0, 1));   // not a panel type
    EXPECT_FALSE(f.list.AddPanel(3, 0, 20, 4, 0, 1));  // no such size
    EXPECT_TRUE(f.list.AddPlywood(2, 0, 0, 0, 4));
    EXPECT_EQ(f.Pieces(2, 0), 4);
    SModuleList orphan;
    EXPECT_FALSE(orphan.AddPlywood(2, 0, 0, 0, 4));
}

TEST(ModuleAdditions, CrosspiecesAreCutIntoFullLengths) {
    Fixture f;
    SArray<DWORD> floors;
    floors.Add(3);
    floors.Add(2);
    ASSERT_TRUE(f.list.AddCrosspiece(floors, 9000, 2, 0, 1));
    EXPECT_EQ(f.list.GetCount(3, 4, 9, kAny, 1), 2);
    EXPECT_EQ(f.list.GetCount(2, 4, 9, kAny, 2), 2);
    EXPECT_EQ(f.list.GetCount(3, 4, 3, kAny, 0), 1);  // 1000
    // 8000 leaves nothing: the full lengths stay and the call fails.
    EXPECT_FALSE(f.list.AddCrosspiece(floors, 8000, 2, 0, 1));
    EXPECT_EQ(f.list.GetCount(3, 4, 9, kAny, 1), 4);
    // The uses of a several-floor batch follow each other.
    const SModule::Count& c = f.Module(4, 3)->GetCounts()[0];
    ASSERT_EQ(c.GetSize(), 2);
    EXPECT_EQ(c[0].endDay, c[1].beginDay);
    EXPECT_EQ(c[1].endDay, f.report.GetConstructPlan().GetFinishDays(DWORD(2), 2));
    EXPECT_FALSE(f.list.AddCrosspiece(SArray<DWORD>(), 1000, 2, 0, 1));
}

TEST(ModuleAdditions, LappedRunsAndSizes) {
    Fixture f;
    SModuleOption& option = f.report.GetModuleOption();
    for (int s = 10; s < 14; ++s) option.UseBattenSize(s, false);  // the longest is 4000
    ASSERT_TRUE(f.list.AddBatten(3, 10000, 100, false, 4, 0, 1));
    EXPECT_EQ(f.Pieces(5, 9), 2);
    EXPECT_EQ(f.Pieces(5, 6), 1);  // the rest of 2200 rounded up to 2500
    ASSERT_TRUE(f.list.AddBatten(3, 2200, 100, false, 4, 0, 1));
    EXPECT_EQ(f.Pieces(5, 5), 1);  // without rounding up 2000
    EXPECT_FALSE(f.list.AddBatten(3, 100, 0, false, 4, 0, 1));
    // Separators: lengths up to a multiple of 5; 0 is the throwaway one.
    ASSERT_TRUE(f.list.AddSeparator(3, 1201, 4, 0, 2));
    EXPECT_EQ(f.Pieces(13, 1205), 2);
    ASSERT_TRUE(f.list.AddSeparator(3, 0, 4, 0, 1));
    EXPECT_EQ(f.Pieces(13, 0), 1);
    EXPECT_FALSE(f.list.AddSeparator(3, -10, 4, 0, 1));
    // Processed plywood needs a class of the option.
    SArray<DWORD> floors;
    floors.Add(3);
    EXPECT_FALSE(f.list.AddProcessed(floors, 300, 600, 4, option.GetClassifyList().GetSize(), 1));
    EXPECT_TRUE(f.list.AddProcessed(floors, 299.2, 599.5, 4, 0, 1));
    EXPECT_EQ(f.list.GetCount(3, 3, kAny, kAny, 0), 1);
}

TEST(ModuleCounts, QueriesByFloorClassAndUses) {
    Fixture f;
    SModule* m = f.list.GetModule(0, 3, 2);
    m->Increment(Batch(5, {Use(3, 0, 0, 10), Use(2, 1, 10, 20)}));
    m->Increment(Batch(2, {Use(2, 0, 12, 30)}));
    m->Increment(Batch(1, {Use(1, 1, 0, 5), Use(3, 0, 5, 8), Use(2, 1, 8, 9)}));
    EXPECT_EQ(m->GetCount(2, kAny, 0), 8);
    EXPECT_EQ(m->GetCount(2, kAny, 2), 5);  // second use on floor 2 only
    EXPECT_EQ(m->GetCount(2, 0, 0), 2);
    EXPECT_EQ(m->GetCount(kAny, 1, 0), 5 + 2);
    EXPECT_EQ(m->GetCount(kAny, 1, 2), 5 + 0);
    EXPECT_EQ(m->GetCount(kAny, kAny, 0), 10 + 2 + 3);
    EXPECT_EQ(m->GetCount(kAny, kAny, 3), 1);
    EXPECT_EQ(m->GetImport(3, kAny, 2), 5);
    EXPECT_EQ(m->GetImport(3, kAny, 1), 0);
    EXPECT_EQ(m->GetExport(2, 0, 0), 7);
    EXPECT_EQ(m->GetExport(2, 1, 3), 1);
    EXPECT_EQ(m->GetUseTimesSize(), 3);
    const SModule::Count& c = m->GetCounts()[2];
    EXPECT_EQ(c.FindFloor(3), 1);
    EXPECT_EQ(c.FindFloor(7), kAny);
    EXPECT_EQ(c.GetTermDays(DWORD(3)), 3u);
    EXPECT_EQ(c.GetTermDays(), 9u);
    EXPECT_EQ(f.list.GetUseTimesSize(0, 3), 3);
    EXPECT_EQ(f.list.GetUseTimesSize(0, 3, 0, 1), 0);
    EXPECT_EQ(f.list.GetUseTimesSize(0, 4), 0);
    SModule* s = f.list.GetModule(13, 600, 2);
    s->Increment(Batch(4, {Use(3, 0, 0, 10), Use(2, 0, 10, 20)}));
    EXPECT_EQ(s->GetExport(kAny, kAny, 0), 0);
    EXPECT_EQ(s->GetUseTimesSize(), 1);
}

namespace {
// Diverts two wooden-panel batches of the given sizes, the second starting
// idle days after the first ends, with a durability of 2 for class 0.
SArray<SModule::Count> Divert(int first, int second, int idle, int type = 0, int durability = 2) {
    Fixture f;
    auto& c = f.report.GetModuleOption().GetClassifyList();
    for (int rank = 3; rank >= 1; --rank) EXPECT_TRUE(c[0]->SetDurability(2, 0, rank, 0));
    EXPECT_TRUE(c[0]->SetDurability(2, 0, 0, durability));
    SModule* m = f.list.GetModule(type, 3, 2);
    m->Increment(Batch(first, {Use(3, 0, 0, 20)}));
    m->Increment(Batch(second, {Use(2, 0, 20 + idle, 40)}));
    EXPECT_TRUE(f.list.CalcConstructPlan(14));
    return m->GetCounts();
}
}  // namespace

TEST(ModuleDiversion, EqualBatchesBecomeOne) {
    const auto counts = Divert(10, 10, 5);
    ASSERT_EQ(counts.GetSize(), 1);
    EXPECT_EQ(counts[0].quantity, 10);
    ASSERT_EQ(counts[0].GetSize(), 2);
    EXPECT_EQ(counts[0][0].endDay, 25u);
    EXPECT_EQ(counts[0][1].floorID, 2u);
}

TEST(ModuleDiversion, UnequalBatchesSplit) {
    auto counts = Divert(10, 6, 5);
    ASSERT_EQ(counts.GetSize(), 2);
    EXPECT_EQ(counts[0].quantity, 6);
    EXPECT_EQ(counts[0].GetSize(), 2);
    EXPECT_EQ(counts[1].quantity, 4);
    ASSERT_EQ(counts[1].GetSize(), 1);
    EXPECT_EQ(counts[1][0].floorID, 3u);  // the first path only
    EXPECT_EQ(counts[1][0].endDay, 20u);
    counts = Divert(6, 10, 5);
    ASSERT_EQ(counts.GetSize(), 2);
    EXPECT_EQ(counts[0].quantity, 6);
    EXPECT_EQ(counts[0].GetSize(), 2);
    EXPECT_EQ(counts[1].quantity, 4);
    ASSERT_EQ(counts[1].GetSize(), 1);
    EXPECT_EQ(counts[1][0].floorID, 2u);  // the second path only
}

TEST(ModuleDiversion, LimitsOfChaining) {
    EXPECT_EQ(Divert(10, 10, 14).GetSize(), 1);
    EXPECT_EQ(Divert(10, 10, 15).GetSize(), 2);   // idle too long
    EXPECT_EQ(Divert(10, 10, -1).GetSize(), 2);   // starts before the release
    EXPECT_EQ(Divert(10, 10, 5, 0, 1).GetSize(), 2);  // used up
    EXPECT_EQ(Divert(10, 10, 5, 3).GetSize(), 2);     // processed plywood is cut per use
    EXPECT_EQ(Divert(10, 10, 5, 13).GetSize(), 2);    // separators stay in the concrete
    EXPECT_EQ(Divert(10, 10, 5, 5, 1).GetSize(), 1);  // battens know no durability
}

TEST(ModuleDiversion, PiecelessCountsEndTheWalk) {
    Fixture f;
    SModule* m = f.list.GetModule(5, 3, 2);
    m->Increment(Batch(0, {Use(3, 0, 0, 20)}));
    m->Increment(Batch(3, {Use(2, 0, 22, 40)}));
    m->Increment(Batch(-2, {Use(1, 0, 41, 60)}));
    m->Increment(Batch(3, {Use(1, 1, 45, 60)}));
    EXPECT_TRUE(f.list.CalcConstructPlan(14));
    ASSERT_EQ(m->GetCounts().GetSize(), 3);
    EXPECT_EQ(m->GetCount(kAny, kAny, 2), 3);
}

TEST(ModuleDiversion, TransportsOfTheCounts) {
    Fixture f;
    ASSERT_TRUE(f.list.AddPanel(3, 0, 3, 4, 0, 2));
    ASSERT_TRUE(f.list.AddPanel(1, 0, 4, 4, 0, 2));
    ASSERT_TRUE(f.list.AddSeparator(3, 600, 4, 0, 8));
    EXPECT_FALSE(SModuleList().CalcConstructPlan(14));
    ASSERT_TRUE(f.list.CalcConstructPlan(14));
    const SModule::Count& bottom = f.Module(0, 3)->GetCounts()[0];
    EXPECT_EQ(bottom.importID, 3u);
    const SModule::Count& top = f.Module(0, 4)->GetCounts()[0];
    EXPECT_EQ(top.importID, 1u);
    EXPECT_EQ(top.exportID, kFinal);
    const SModule::Count& sep = f.Module(13, 600)->GetCounts()[0];
    EXPECT_EQ(sep.importID, 3u);
    EXPECT_EQ(sep.exportID, 0x7fffffffu);
    EXPECT_EQ(f.list.GetImport(3, 0, 3, 0, 1), 2);
    EXPECT_EQ(f.list.GetExport(1, 0, 4, kAny, 0), 2);
}

// ---- damaged records ----

namespace {
// The module stored in the current layout or in the older one (version 11).
std::vector<BYTE> StoreModule(SModule& m, bool old) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        if (old)
            m.SerializeOld(ar, 11);
        else
            m.Serialize(ar);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

int LoadModuleCause(std::vector<BYTE> bytes, bool old) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<SModule> m(SModule::Create(0, 0, 0));
    try {
        if (old)
            m->SerializeOld(ar, 11);
        else
            m->Serialize(ar);
    } catch (CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

// Runs `body` in a child process that must end within `seconds`.
template <class F>
void EndsWithin(int seconds, F body) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(static_cast<unsigned>(seconds));
        body();
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : std::string("failed"));
}
}  // namespace

TEST(ModuleRecords, QuantitiesBeyondAnyPlanAreRefused) {
    for (bool old : {false, true}) {
        for (int quantity : {10'000'000, -10'000'000, 10'000'001, -10'000'001, 0x7fffffff, int(0x80000000)}) {
            std::unique_ptr<SModule> m(SModule::Create(1, 3, 2));
            m->Increment(Batch(quantity, {Use(3, 0, 0, 20)}));
            const bool fits = quantity >= -10'000'000 && quantity <= 10'000'000;
            EXPECT_EQ(LoadModuleCause(StoreModule(*m, old), old), fits ? CArchiveException::none : CArchiveException::badIndex)
                << quantity << (old ? " older layout" : "");
        }
    }
}

TEST(ModuleRecords, CountsAreHeldToTheIntRange) {
    Fixture f;
    SModule* m = f.list.GetModule(1, 3, 2);
    // 300 batches of the largest stored quantity, each on its own day.
    for (UINT day = 0; day < 300; ++day) m->Increment(Batch(10'000'000, {Use(3, 0, day, day)}));
    EXPECT_EQ(m->GetCount(kAny, kAny, 0), 0x7fffffff);
    EXPECT_EQ(m->GetImport(kAny, kAny, 0), 0x7fffffff);
    EXPECT_EQ(f.list.GetCount(kAny, 1, 3, kAny, 0), 0x7fffffff);
    // A quantity times its uses.
    SModule* four = f.list.GetModule(1, 4, 2);
    four->Increment(Batch(1'000'000'000, {Use(3, 0, 0, 1), Use(2, 0, 1, 2), Use(1, 0, 2, 3), Use(3, 0, 3, 4)}));
    EXPECT_EQ(four->GetCount(kAny, kAny, 0), 0x7fffffff);
    EXPECT_EQ(four->GetCount(kAny, kAny, 2), 1'000'000'000);
    // Adding to a batch of the same path.
    four->Increment(Batch(2'000'000'000, {Use(3, 0, 0, 1), Use(2, 0, 1, 2), Use(1, 0, 2, 3), Use(3, 0, 3, 4)}));
    EXPECT_EQ(four->GetCounts()[0].quantity, 0x7fffffff);
}

// Batches on days that chain back on themselves with a huge quantity: every
// merge moves one piece, so the diversion would take about forever.
TEST(ModuleRecords, DiversionEndsOnDamagedCounts) {
    EndsWithin(30, [] {
        Fixture f;
        SModule* m = f.list.GetModule(1, 3, 2);
        m->Increment(Batch(10'000'000, {Use(3, 0, 5, 5)}));
        m->Increment(Batch(1, {Use(2, 0, 5, 5)}));
        f.list.CalcConstructPlan(14);
    });
}

// Batches whose uses end on the day they begin (floors the schedule does not
// hold) chain onto themselves: one of millions of pieces and one of a few
// hundred would be merged about once for every few hundred pieces, each
// time copying a path one use longer. The walk never builds a path of more
// uses than the module held, so such a module diverts in about the time of
// a plan's module of many batches (a record from a fuzz run, read as it is,
// and the same counts on a resin-panel module).
TEST(ModuleRecords, SelfChainingBatchesDivertInThePlansTime) {
    const std::vector<BYTE> found = FileBytes(std::string(KIV_TEST_DATA) + "/modulelist-slow.bin");
    ASSERT_FALSE(found.empty());
    Fixture f;
    // The reference: 100 batches of one to a hundred pieces, one floor
    // after another, every batch chaining on to a later one.
    auto plan = [&] {
        SModuleReport report;
        report.SetFloorList(&f.floors);
        SModule* m = report.GetModuleList().GetModule(1, 3, 2);
        for (UINT k = 0; k < 100; ++k) m->Increment(Batch(1 + int(k), {Use(1 + k % 3, 0, 10 * k, 10 * k + 8)}));
        report.GetModuleList().CalcConstructPlan(14);
        return m->GetCounts().GetSize();
    };
    auto fromFile = [&] {
        SModuleReport report;
        CMemFile file(const_cast<BYTE*>(found.data()), static_cast<UINT>(found.size()));
        CArchive ar(&file, CArchive::load);
        report.GetModuleList().Serialize(ar, 12);
        report.GetModuleList().CalcConstructPlan(14);
        return report.GetModuleList().GetSize();
    };
    auto made = [&] {
        SModuleReport report;
        SModule* m = report.GetModuleList().GetModule(1, 3, 2);
        m->Increment(Batch(2'883'809, {Use(3, 0, 0, 0)}));
        m->Increment(Batch(260, {Use(2, 0, 0, 16'777'216)}));
        report.GetModuleList().CalcConstructPlan(14);
        // No path longer than the two uses the module held.
        for (INT_PTR i = 0; i < m->GetCounts().GetSize(); ++i) EXPECT_LE(m->GetCounts()[i].GetSize(), 2);
        return m->GetCounts().GetSize();
    };
    ASSERT_EQ(fromFile(), 1);
    // Measured over the reference: 0.03 to 0.04 with the bound on paths,
    // 1,400 to 4,800 without it; the limit is about their geometric mean.
    constexpr double kLimit = 7.0;
    const double file = replaytime::Measure(fromFile, plan).ratio, counts = replaytime::Measure(made, plan).ratio;
    EXPECT_LT(file, kLimit);
    EXPECT_LT(counts, kLimit);
    std::printf("time over the reference: record %.3g, counts %.3g\n", file, counts);
}
