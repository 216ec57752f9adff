// The earthwork report: labels and sums by floor and part index (with the
// 255 part), the ground under broken stone and rubble, the layered under-slab
// areas, the span set, copying, the current layout and the older layouts of
// versions 10 to 12 with their schedule copies and note texts.
#include <gtest/gtest.h>

#include "jobbook/estimation/earthworkreport.h"
#include "jobbook/estimation/estimationlists.h"
#include "jobbook/estimation/tests/estimation_test.h"

using estimationtest::Bytes;
using estimationtest::Load;
using estimationtest::Store;

namespace {

constexpr DWORD kAny = 0x7fffffff;

// A record read from its current layout: element `id` on the floor with
// the part byte, span and values given.
template <class R>
R* Rec(DWORD id, DWORD floor, BYTE part, DWORD span, Bytes values) {
    Bytes b = Bytes().u32(id).u32(floor).u32(span).u8(part).str({'e'}).u8(0).u8(0);
    b.insert(b.end(), values.begin(), values.end());
    R* r = new R;
    EXPECT_TRUE(Load(b, [&](CArchive& ar) { r->Serialize(ar, 27); }));
    return r;
}

Bytes D(std::initializer_list<double> values) {
    Bytes b;
    for (double v : values) b.f64(v);
    return b;
}

std::vector<int> Vec(const SArray<int>& a) { return std::vector<int>(a.GetData(), a.GetData() + a.GetSize()); }

using Ints = std::vector<int>;

// Floors 1 and 2, parts 0, 2 and none.
void Fill(SEarthWorkReport& r) {
    r.m_Excavation.Add(Rec<SExcavationVolumeData>(1, 1, 0, 3, D({1})));
    r.m_Excavation.Add(Rec<SExcavationVolumeData>(2, 1, 255, 3, D({2})));
    r.m_Excavation.Add(Rec<SExcavationVolumeData>(3, 2, 2, 4, D({4})));
    r.m_Excavation.Add(Rec<SExcavationVolumeData>(4, 1, 2, 4, D({8})));
    r.m_BackFill.Add(Rec<SBackFillVolumeData>(1, 1, 3, 3, D({16})));
    r.m_HeapFill.Add(Rec<SHeapFillVolumeData>(1, 2, 3, 3, D({32})));
    r.m_Sheathing.Add(Rec<SSheathingSpaceData>(5, 1, 8, kAny, D({64})));
    // Rubble: space, volume, bottom; its part byte is never looked at.
    r.m_Rubble.Add(Rec<SRubbleData>(1, 1, 0, 3, D({1, 2, 100})));
    r.m_Rubble.Add(Rec<SRubbleData>(2, 2, 2, 3, D({4, 8, 200})));
    r.m_BrokenStone.Add(Rec<SBrokenStoneData>(1, 1, 0, 3, D({1, 2, 10})));
    r.m_BrokenStone.Add(Rec<SBrokenStoneData>(3, 1, 2, 3, D({4, 8, 20})));
    r.m_LevelingConcrete.Add(Rec<SLevelingConcreteData>(1, 1, 2, 3, D({3, 5})));
    r.m_UnderSlab.Add(Rec<SUnderSlabData>(6, 1, 5, 3, Bytes().f64(1000).u32(7)));
    r.m_UnderSlab.Add(Rec<SUnderSlabData>(7, 1, 5, 3, Bytes().f64(2000).u32(6)));
    r.m_UnderSlab.Add(Rec<SUnderSlabData>(8, 2, 5, 3, Bytes().f64(4000).u32(2)));
    r.m_GirderBottom.Add(Rec<SGirderBottomSpaceData>(9, 2, 3, 3, D({7})));
}

Bytes Current(SEarthWorkReport& r) { return Bytes(Store([&](CArchive& ar) { r.Serialize(ar, 27); })); }

}  // namespace

TEST(EarthWorkReport, EmptyReport) {
    const SEarthWorkReport r;
    EXPECT_EQ(r.GetExcavationLabels(kAny, -1).GetSize(), 0);
    EXPECT_EQ(r.GetExcavationVolume(kAny, -1), 0.0);
    EXPECT_EQ(r.GetLevelingGroundSpace(kAny, -1), 0.0);
    EXPECT_EQ(r.GetCramSpace(kAny), 0.0);
    EXPECT_TRUE(r.GetSpanIDsByReport().empty());
}

TEST(EarthWorkReport, LabelsAndSumsByFloorAndPart) {
    SEarthWorkReport r;
    Fill(r);
    const struct {
        DWORD floor;
        int kind;
        Ints labels;
        double volume;
    } cases[] = {
        {kAny, -1, {0, 1, 2, 3}, 15},  // everything
        {1, -1, {0, 1, 3}, 11},
        {kAny, 2, {2, 3}, 12},
        {1, 2, {3}, 8},
        {kAny, int(kAny), {1}, 2},  // exactly the record without a part
        {kAny, 255, {}, 0},         // 255 is not a kind of its own
        {9, -1, {}, 0},             // a floor no record has
        {kAny, 7, {}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vec(r.GetExcavationLabels(c.floor, c.kind)), c.labels) << c.floor << " " << c.kind;
        EXPECT_EQ(r.GetExcavationVolume(c.floor, c.kind), c.volume) << c.floor << " " << c.kind;
    }
    EXPECT_EQ(Vec(r.GetBackFillLabels(1)), Ints{0});
    EXPECT_EQ(r.GetBackFillVolume(2), 0.0);
    EXPECT_EQ(Vec(r.GetHeapFillLabels(2)), Ints{0});
    EXPECT_EQ(r.GetHeapFillVolume(kAny), 32.0);
    EXPECT_EQ(Vec(r.GetSheathingLabels(1, 8)), Ints{0});
    EXPECT_EQ(r.GetSheathingSpace(kAny, 0), 0.0);
    EXPECT_EQ(Vec(r.GetRubbleLabels(kAny)), (Ints{0, 1}));
    EXPECT_EQ(r.GetRubbleSpace(2), 4.0);
    EXPECT_EQ(r.GetRubbleVolume(kAny), 10.0);
    EXPECT_EQ(Vec(r.GetBrokenStoneLabels(1, 2)), Ints{1});
    EXPECT_EQ(r.GetBrokenStoneSpace(kAny, -1), 5.0);
    EXPECT_EQ(r.GetBrokenStoneVolume(1, 0), 2.0);
    EXPECT_EQ(Vec(r.GetLevelingConcreteLabels(1, 2)), Ints{0});
    EXPECT_EQ(r.GetLevelingConcreteSpace(1, 0), 0.0);
    EXPECT_EQ(r.GetLevelingConcreteVolume(kAny, -1), 5.0);
    EXPECT_EQ(Vec(r.GetUnderSlabLabels(kAny, 5)), (Ints{0, 1, 2}));
    EXPECT_EQ(Vec(r.GetGirderBottomLabels(1)), Ints{});
    EXPECT_EQ(r.GetGirderBottomSpace(2), 7.0);
}

TEST(EarthWorkReport, GroundAndLayers) {
    SEarthWorkReport r;
    Fill(r);
    // Broken stone by floor and kind; rubble of the floor under kind 2 or any.
    EXPECT_EQ(r.GetLevelingGroundSpace(1, 2), 20.0 + 100.0);
    EXPECT_EQ(r.GetLevelingGroundSpace(1, 0), 10.0);
    EXPECT_EQ(r.GetLevelingGroundSpace(1, -1), 30.0 + 100.0);
    EXPECT_EQ(r.GetLevelingGroundSpace(kAny, -1), 30.0 + 300.0);
    EXPECT_EQ(r.GetLevelingGroundSpace(2, 2), 200.0);
    EXPECT_EQ(r.GetLevelingGroundSpace(1, 5), 0.0);
    // A record with every layer counts in each sum.
    EXPECT_EQ(r.GetCramSpace(kAny), 1000.0);
    EXPECT_EQ(r.GetVapourproofSpace(kAny), 7000.0);
    EXPECT_EQ(r.GetInsulationSpace(1), 3000.0);
    EXPECT_EQ(r.GetVapourproofSpace(2), 4000.0);
    // The sheathing record has no span.
    EXPECT_EQ(r.GetSpanIDsByReport(), (std::set<DWORD>{3, 4, kAny}));
}

TEST(EarthWorkReport, CopiesAndClearing) {
    SEarthWorkReport r;
    Fill(r);
    r.m_Notes.Add(new SSpecialMentionText(u"メモ"));
    SEstimationLists lists;
    r.SetOwner(&lists);
    SEarthWorkReport copy(r);
    EXPECT_EQ(copy.GetOwner(), nullptr);
    EXPECT_EQ(Current(copy), Current(r));
    EXPECT_NE(copy.m_Rubble[0], r.m_Rubble[0]);

    SEarthWorkReport assigned(&lists);
    assigned.m_Excavation.Add(Rec<SExcavationVolumeData>(1, 1, 0, 3, D({1})));
    assigned = r;
    EXPECT_EQ(assigned.GetOwner(), &lists);
    EXPECT_EQ(Current(assigned), Current(r));
    assigned = assigned;
    EXPECT_EQ(Current(assigned), Current(r));

    copy.InitializeReport();
    EXPECT_TRUE(copy.GetSpanIDsByReport().empty());
    EXPECT_EQ(copy.m_Notes.GetSize(), 1);
    copy.Initialize();
    EXPECT_EQ(copy.m_Notes.GetSize(), 0);
}

TEST(EarthWorkReport, CurrentLayout) {
    SEarthWorkReport r;
    r.m_HeapFill.Add(Rec<SHeapFillVolumeData>(1, 2, 3, 4, D({2.5})));
    r.m_UnderSlab.Add(Rec<SUnderSlabData>(6, 1, 5, 3, Bytes().f64(10).u32(2)));
    const Bytes golden = Bytes()
                             .u16(0)
                             .u16(0)
                             .u16(1)
                             .u32(1).u32(2).u32(4).u8(3).str({'e'}).u8(0).u8(0).f64(2.5)
                             .u16(0).u16(0).u16(0).u16(0)
                             .u16(1)
                             .u32(6).u32(1).u32(3).u8(5).str({'e'}).u8(0).u8(0).f64(10).u32(2)
                             .u16(0)   // girder bottoms
                             .u16(0);  // notes
    EXPECT_EQ(Current(r), golden);
    for (int version : {26, 27}) {
        SEarthWorkReport back;
        EXPECT_TRUE(Load(golden, [&](CArchive& ar) { back.Serialize(ar, version); }));
        EXPECT_EQ(back.GetHeapFillVolume(2), 2.5);
        EXPECT_EQ(back.GetVapourproofSpace(1), 10.0);
        EXPECT_EQ(Current(back), golden);
    }
    // A full report with a note comes back the same.
    SEarthWorkReport full;
    Fill(full);
    full.m_Notes.Add(new SSpecialMentionText(CRect(0, 0, 100, 100), u"メモ"));
    const Bytes stored = Current(full);
    SEarthWorkReport back;
    EXPECT_TRUE(Load(stored, [&](CArchive& ar) { back.Serialize(ar, 27); }));
    ASSERT_EQ(back.m_Notes.GetSize(), 1);
    EXPECT_EQ(static_cast<SSpecialMentionText*>(back.m_Notes[0])->GetText(), CStringW(u"メモ"));
    EXPECT_EQ(Current(back), stored);
    // Damaged: cut short, or more records than bytes.
    for (size_t cut : {size_t(1), size_t(10), stored.size() / 2, stored.size() - 1}) {
        SEarthWorkReport part;
        const std::vector<BYTE> b(stored.begin(), stored.begin() + static_cast<long>(cut));
        EXPECT_THROW(Load(b, [&](CArchive& ar) { part.Serialize(ar, 27); }), CArchiveException) << cut;
    }
}

namespace {

// An older record of the class: older base (span byte 3, parts byte 0),
// record version, values.
Bytes OldRecord(DWORD id, int32_t version, Bytes values) {
    Bytes b = Bytes().i32(10).u32(id).u32(1).u8(3).u8(0).str({'o'}).u8(0).u8(0).i32(version);
    b.insert(b.end(), values.begin(), values.end());
    return b;
}

Bytes& Append(Bytes& to, const Bytes& b) {
    to.insert(to.end(), b.begin(), b.end());
    return to;
}

// Floors, parts and earthwork settings as an older report carried them.
Bytes Schedules(const CStringW& partName, double stone) {
    SFloor floors;
    floors.SetMode(1);
    SPartsList parts;
    parts[5] = partName;
    SUnderConcreteList settings;
    settings.SetBrokenStoneThickness(0, stone);
    return Bytes(Store([&](CArchive& ar) {
        floors.Serialize(ar);
        parts.Serialize(ar, 0);
        settings.Serialize(ar);
    }));
}

// Note texts: "一", "", "三".
Bytes Texts() { return Bytes().i32(3).str({0x88, 0xEA}).str({}).str({0x8E, 0x4F}); }

}  // namespace

TEST(EarthWorkReport, OlderLayouts) {
    const Bytes one = D({1.5}), three = D({1, 2, 3});
    // Version 10: only excavation, backfill and sheathing, after the schedules.
    Bytes v10 = Bytes().i32(10);
    Append(v10, Schedules(u"特殊", 55));
    v10.i32(1);
    Append(v10, OldRecord(1, 11, one));
    v10.i32(1);
    Append(v10, OldRecord(2, 10, one));
    v10.i32(0);
    Append(v10, Texts());
    SEstimationLists lists;
    SEarthWorkReport r10(&lists);
    EXPECT_TRUE(Load(v10, [&](CArchive& ar) { r10.SerializeOld(ar); }));
    EXPECT_EQ(r10.m_Excavation.GetSize(), 1);
    EXPECT_EQ(r10.m_BackFill.GetSize(), 1);
    EXPECT_EQ(r10.m_Rubble.GetSize(), 0);
    EXPECT_EQ(r10.m_HeapFill.GetSize(), 0);
    EXPECT_EQ(r10.m_Excavation[0]->GetSpanID(), 3u);
    EXPECT_EQ(r10.m_Excavation[0]->GetVolume(), 1.5);
    ASSERT_EQ(r10.m_Notes.GetSize(), 2);  // the empty text makes no note
    EXPECT_EQ(static_cast<SSpecialMentionText*>(r10.m_Notes[0])->GetText(), CStringW(u"一"));
    EXPECT_EQ(static_cast<SSpecialMentionText*>(r10.m_Notes[1])->GetText(), CStringW(u"三"));
    // With an excavation record the owner takes the schedules over.
    EXPECT_EQ(lists.m_Parts[5], CStringW(u"特殊"));
    EXPECT_EQ(lists.m_UnderConcrete.GetBrokenStoneThickness(0), 55.0);
    EXPECT_EQ(lists.m_Floor.GetMode(), 1);

    // Version 11: all eight lists; no excavation record, so the owner keeps
    // its schedules.
    Bytes v11 = Bytes().i32(11);
    Append(v11, Schedules(u"別", 77));
    v11.i32(0).i32(0).i32(0);
    v11.i32(1);
    Append(v11, OldRecord(3, 10, three));
    v11.i32(1);
    Append(v11, OldRecord(4, 10, three));
    v11.i32(1);
    Append(v11, OldRecord(5, 10, D({1, 2})));
    v11.i32(1);
    Append(v11, OldRecord(6, 10, Bytes().f64(9).u32(7)));
    v11.i32(1);
    Append(v11, OldRecord(7, 10, one));
    v11.i32(0);
    SEarthWorkReport r11(&lists);
    EXPECT_TRUE(Load(v11, [&](CArchive& ar) { r11.SerializeOld(ar); }));
    EXPECT_EQ(r11.m_Rubble.GetSize(), 1);
    EXPECT_EQ(r11.m_BrokenStone.GetSize(), 1);
    EXPECT_EQ(r11.m_LevelingConcrete.GetSize(), 1);
    EXPECT_EQ(r11.GetCramSpace(kAny), 9.0);
    EXPECT_EQ(r11.GetGirderBottomSpace(kAny), 1.5);
    EXPECT_EQ(r11.m_HeapFill.GetSize(), 0);
    EXPECT_EQ(lists.m_Parts[5], CStringW(u"特殊"));
    EXPECT_EQ(lists.m_UnderConcrete.GetBrokenStoneThickness(0), 55.0);

    // Storing writes version 12: no schedules, eight lists, no note texts.
    // (Part bytes go through the older numbering and back, so they need not
    // come back as they were.)
    SEarthWorkReport full;
    Fill(full);
    const Bytes stored = Bytes(Store([&](CArchive& ar) { full.SerializeOld(ar); }));
    Bytes head = Bytes().i32(12).i32(4);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), stored.begin()));
    SEarthWorkReport back;
    EXPECT_TRUE(Load(stored, [&](CArchive& ar) { back.SerializeOld(ar); }));
    EXPECT_EQ(back.m_Excavation.GetSize(), 4);
    EXPECT_EQ(back.m_HeapFill.GetSize(), 0);
    EXPECT_EQ(back.m_GirderBottom.GetSize(), 1);
    EXPECT_EQ(back.GetInsulationSpace(kAny), 3000.0);
    EXPECT_EQ(back.m_Sheathing[0]->GetSpanID(), 0xffu);  // the span's low byte
    EXPECT_EQ(stored.size(), Bytes(Store([&](CArchive& ar) { back.SerializeOld(ar); })).size());

    // Damaged: a negative or too large count, or a cut anywhere.
    SEarthWorkReport bad;
    EXPECT_THROW(Load(Bytes().i32(12).i32(-1), [&](CArchive& ar) { bad.SerializeOld(ar); }), CArchiveException);
    SEarthWorkReport big;
    EXPECT_THROW(Load(Bytes().i32(12).i32(100000), [&](CArchive& ar) { big.SerializeOld(ar); }), CArchiveException);
    for (size_t cut : {size_t(2), size_t(30), v10.size() - 3}) {
        SEarthWorkReport part;
        const std::vector<BYTE> b(v10.begin(), v10.begin() + static_cast<long>(cut));
        EXPECT_THROW(Load(b, [&](CArchive& ar) { part.SerializeOld(ar); }), CArchiveException) << cut;
    }
}
