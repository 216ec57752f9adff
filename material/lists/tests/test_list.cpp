// The schedule registry: the natural order of names, floors kept in step
// across the per-floor lists, update state, copying and the list section.
#include <gtest/gtest.h>

#include "material/lists/list.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/lists/tests/oldfinish_golden.h"

namespace {

struct Names : SList {
    using SList::CompareListName;
};

TEST(SList, NaturalOrderOfNames) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int want;
    } cases[] = {
        {u"B2", u"B10", -1},  {u"B10", u"B2", 1},   {u"2F", u"10F", -1}, {u"A1", u"A1B", -1},
        {u"A1B", u"A1", 1},   {u"A01", u"A1", -1},  {u"A1", u"A01", -1}, {u"C1", u"C1", 0},
        {u"A", u"B", -1},     {u"b", u"B", 1},      {u"G", u"G1", -1},   {u"", u"A", -1},
        {u"X99999999999999999999", u"X100000000000000000000", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names::CompareListName(c.a, c.b), c.want) << CStringA(c.a).GetString() << " vs "
                                                            << CStringA(c.b).GetString();
}

// Two storeys and an SL floor with some rows in every built list.
struct Registry : ::testing::Test {
    SList list;
    DWORD f1 = 0, f2 = 0, sl = 0;
    void SetUp() override {
        f1 = list.m_Floor.Add(u"1F");
        list.m_Floor.SetHeight(f1, 3500);
        f2 = list.m_Floor.Add(u"2F");
        sl = list.m_Floor.Add(u"SL", kivFloor::kSL, f1);
        list.SetDefaultSettings();
        list.m_Span.AddSpan(u"X1");
        const DWORD c = list.m_Column.Add(u"C1", 0);
        list.m_Column.GetData(f1, c)->SetRect(SRect2d(0, 0, 600, 600));
        const DWORD g = list.m_Girder.Add(u"G1", 1);
        list.m_Girder.GetData(sl, g)->SetWidth(400);
        list.m_GirderPC.Add(u"P1");
        list.m_ConcreteShared.SetConcreteID(f2, 3, list.m_Concrete.AddList(u"FC24", true, false));
        list.m_Parts[40] = u"部位40";
    }
};

TEST_F(Registry, DefaultsFollowTheFloors) {
    EXPECT_EQ(list.m_Span.GetName(0), CStringW());
    EXPECT_EQ(list.m_Concrete.GetName(0), CStringW(u"FC21N 15cm"));
    EXPECT_EQ(list.m_ConcreteShared.GetFloorIDs().GetSize(), 3);
    EXPECT_EQ(list.m_Column.GetFloorSize(), 2);
    EXPECT_EQ(list.m_Girder.GetFloorSize(), 3);
    EXPECT_EQ(list.m_GirderPC.GetFloorSize(), 3);
}

TEST_F(Registry, UpdateStateAcrossTheLists) {
    EXPECT_TRUE(list.IsUpdate());
    list.ReleaseUpdate();
    EXPECT_FALSE(list.IsUpdate());
    list.m_Span.ValidateObject(0, false);
    EXPECT_TRUE(list.IsUpdate());
    list.ReleaseUpdate();
    list.m_GirderPC.GetData(f1, DWORD(0))->SetBreadth(300);
    EXPECT_TRUE(list.IsUpdate());
    list.ReleaseUpdate();
    list.m_Concrete.AddList(u"FC30", false, false);  // the kinds carry no update state
    EXPECT_FALSE(list.IsUpdate());
}

TEST_F(Registry, RemoveListPurgesFloorsAndNamesTogether) {
    list.m_Column.Delete(DWORD(0));
    list.m_Floor.Delete(f2);
    list.RemoveList();
    EXPECT_EQ(list.m_Column.GetSize(), 0);
    EXPECT_EQ(list.m_Girder.GetFloorSize(), 2);
    EXPECT_EQ(list.m_Girder.GetData(f2, DWORD(0)), nullptr);
    EXPECT_EQ(list.m_ConcreteShared.GetConcreteID(f2, 3), kNoListID);
}

TEST_F(Registry, AssignmentCopiesContentButKeepsBackPointers) {
    SList copy;
    copy = list;
    EXPECT_EQ(copy.m_Parts[40], CStringW(u"部位40"));
    EXPECT_EQ(copy.m_Column.GetData(sl, DWORD(0))->Breadth(), 600.0);
    // Floors added to the copy reach the copy's schedules only.
    const DWORD f3 = copy.m_Floor.Add(u"3F");
    EXPECT_NE(copy.m_Column.GetData(f3, DWORD(0)), nullptr);
    EXPECT_EQ(list.m_Column.GetData(f3, DWORD(0)), nullptr);
    EXPECT_EQ(copy.m_Concrete.Find(CStringW(u"FC24")), 1u);
}

TEST_F(Registry, InitializeEmptiesTheLists) {
    list.Initialize();
    EXPECT_EQ(list.m_Floor.GetSize(), 0);
    EXPECT_EQ(list.m_Span.GetSize(), 0);
    EXPECT_EQ(list.m_Concrete.GetSize(), 0);
    EXPECT_EQ(list.m_Column.GetSize(), 0);
    EXPECT_EQ(list.m_ConcreteShared.GetFloorIDs().GetSize(), 0);
    EXPECT_TRUE(list.m_Parts[40].IsEmpty());
    EXPECT_EQ(list.m_Floor.Add(u"1F"), 0u);
}

TEST_F(Registry, SectionRoundTrips) {
    list.m_Entity.InitialUpdate();
    ASSERT_TRUE(list.m_Entity.EstimateColumnPiece(0, true));
    ASSERT_TRUE(list.m_Entity.InsertStepRange(0, u"S1"));
    const liststest::Bytes bytes = liststest::Store([&](CArchive& ar) { list.Serialize(ar); });
    // The section opens with its version and the concrete kinds' record.
    const liststest::Bytes head = liststest::Golden().u32(13).u32(11).count(2).u32(0).text("FC21N 15cm");
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));

    // It closes with the estimate settings: the last of the ten maps (the
    // precast girder entries), then the three range lists.
    const liststest::Bytes tail = liststest::Golden()
                                      .count(1).u32(0).text("P1").u8(0)
                                      .count(1).text("\x8e\xe8\x90\xa0").f64(0).u8(0)
                                      .count(2).text("S1").f64(100).u8(1).text("\x92\x69\x8d\xb7").f64(0).u8(0)
                                      .count(1).text("\x83\x7e\x83\x5d").f64(0).u8(0);
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<long>(tail.size())));

    SList read;
    read.m_Pile.SetSize(2);
    const CStringW work = read.m_Construction[0];
    ASSERT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(read.m_Pile.GetSize(), 2);
    EXPECT_EQ(read.m_Construction[0], work);
    EXPECT_TRUE(read.m_Entity.IsColumnPieceEstimated(0));
    EXPECT_EQ(read.m_Entity.GetStepRangeUpperLimit(0), 100.0);
    EXPECT_EQ(read.m_Floor.GetTop(f1), 3500.0);
    EXPECT_EQ(read.m_Parts[40], CStringW(u"部位40"));
    EXPECT_EQ(read.m_Span.GetName(1), CStringW(u"X1"));
    EXPECT_EQ(read.m_Girder.GetData(sl, DWORD(0))->Width(1), 400.0);
    EXPECT_EQ(read.m_ConcreteShared.GetConcreteID(f2, 3), 1u);
    EXPECT_TRUE(read.m_Concrete.IsBracket(1));
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), bytes);
    // The registry wiring survives a read: new floors reach the schedules.
    const DWORD f3 = read.m_Floor.Add(u"3F");
    EXPECT_NE(read.m_Column.GetData(f3, DWORD(0)), nullptr);
}

// A section in an older form, written member by member; before version 13
// the older formwork lists follow the opening schedule.
liststest::Bytes OldSection(SList& l, DWORD version) {
    liststest::Golden old;
    liststest::OldLeadLists(old, {{0, 7}});
    liststest::OldFinishTypes(old, 4, {{3, "\x8b\x8c", 1, 1, {3000, 2500, 0, 0}, {{32, 0}}}});
    return liststest::Store([&](CArchive& ar) {
        ar << version;
        l.m_Concrete.Serialize(ar);
        l.m_Parts.Serialize(ar, 0);
        l.m_Span.Serialize(ar);
        l.m_Floor.Serialize(ar);
        if (version >= 11) l.m_ConcreteShared.Serialize(ar, 0);
        if (version == 12) l.m_UnderConcrete.Serialize(ar);
        l.m_Foundation.Serialize(ar);
        l.m_Column.Serialize(ar);
        l.m_Girder.Serialize(ar);
        l.m_Slab.Serialize(ar);
        l.m_Wall.Serialize(ar);
        l.m_Staircase.Serialize(ar);
        l.m_Others.Serialize(ar);
        l.m_Opening.Serialize(ar);
        ar.Write(old.get().data(), static_cast<UINT>(old.get().size()));
    });
}

TEST_F(Registry, OlderSectionsGetDefaultsAndConvertTheirFinishLists) {
    SGirderPCList precastDefaults;
    precastDefaults.SetDefaultSettings();
    for (DWORD version : {12u, 11u, 10u}) {
        SCOPED_TRACE(version);
        SList read;
        // Every byte is used: the earthwork record is read exactly when present.
        ASSERT_TRUE(liststest::Load(OldSection(list, version), [&](CArchive& ar) { read.Serialize(ar); }));
        EXPECT_EQ(read.m_Parts[40], CStringW(u"部位40"));
        EXPECT_EQ(read.m_Girder.GetData(sl, DWORD(0))->Width(1), 400.0);
        EXPECT_EQ(read.m_GirderPC.GetSize(), precastDefaults.GetSize());
        EXPECT_EQ(read.m_GirderPC.FindName(u"P1"), kNoListID);
        // The finish layer list is rebuilt from the older lists.
        ASSERT_EQ(read.m_Decoration.GetListSize(), 1);
        EXPECT_EQ(read.m_Decoration.GetNextID(), 4u);
        EXPECT_EQ(read.m_Decoration[0]->GetName(), CStringW(u"旧"));
        EXPECT_EQ(read.m_Decoration[0]->GetLayerSize(), 2);
        EXPECT_EQ(read.m_Decoration[0]->GetLayer(0)->GetConditionCast(1), 11);
        // The estimate settings carry defaults and the schedules' names.
        EXPECT_EQ(read.m_Entity.GetStepRangeSize(), 1);
        EXPECT_EQ(read.m_Entity.GetStepRangeName(0), CStringW(u"段差"));
        EXPECT_EQ(read.m_Entity.GetColumnPieceName(0), CStringW(u"C1"));
        EXPECT_EQ(read.m_Entity.GetColumnLengthName(0), CStringW(u"C1"));
        EXPECT_EQ(read.m_Entity.GetGirderName(0), CStringW(u"G1"));
        EXPECT_FALSE(read.m_Entity.IsColumnPieceEstimated(0));
        // The per-floor concrete kinds exist from version 11 on.
        EXPECT_EQ(read.m_ConcreteShared.GetConcreteID(f2, 3) == 1u, version >= 11);
    }
}

TEST_F(Registry, TruncatedSectionsRaiseTheArchiveError) {
    const liststest::Bytes bytes = liststest::Store([&](CArchive& ar) { list.Serialize(ar); });
    for (size_t cut = 0; cut < bytes.size(); cut += 97) {
        SList read;
        liststest::Bytes part(bytes.begin(), bytes.begin() + cut);
        EXPECT_THROW(liststest::Load(part, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException) << cut;
    }
}

}  // namespace
