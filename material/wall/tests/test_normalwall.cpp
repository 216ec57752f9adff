// The normal wall element: defaults, its record and every older version
// (golden bytes written field by field), the earthwork options and which
// solids are built, and its fixed queries.
#include <gtest/gtest.h>

#include "material/kit/tests/element_fixture.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/view/view.h"
#include "material/wall/normalwall.h"

using elementfixture::ElementBuilding;
using liststest::Bytes;
using liststest::Golden;

namespace {

constexpr DWORD kNone = 0x7fffffffu;

bool Updated(const SMaterial& m) { return (m.m_dwState & SMaterial::kUpdated) != 0; }

// The common element record of the wall as it stands.
Bytes CommonRecord(SNormalWall& w) {
    return liststest::Store([&](CArchive& ar) { w.SMaterial::Serialize(ar); });
}

// Two points of the older outline layout, with or without the marker and angle.
Golden& OldOutline(Golden& g, bool marked) {
    if (marked) g.u32(10);
    g.u32(2);
    g.f64(0).f64(0).u32(0).f64(0).u32(1).f64(0).u32(0).u32(0).u32(0).u32(0);
    g.f64(4000).f64(0).u32(0).f64(-200).u32(1).f64(100).u32(0).u32(0).u32(0).u32(0);
    if (marked) g.f64(0.5);
    return g.u32(0).u32(0);
}

struct NormalWallTest : ::testing::Test {
    ElementBuilding b;
    SNormalWall* Wall(DWORD floor) {
        auto* w = b.Add<SNormalWall>(floor, b.wall);
        const GBase base = w->GetBase();
        w->GetFrame().Add(GPoint2d(0, 0), 3000, 0, base);
        w->GetFrame().Add(GPoint2d(4000, 0), 2800, 100, base);
        w->GetFrame().Add(GPoint2d(4000, 3000), 3100, -50, base);
        return w;
    }
};

}  // namespace

TEST(SNormalWallBase, DefaultsAndFactory) {
    SNormalWall w;
    EXPECT_EQ(w.GetBasePosition(), 1);
    EXPECT_EQ(w.GetExtraLeft(), 0.0);
    EXPECT_EQ(w.GetExtraRight(), 0.0);
    EXPECT_EQ(w.GetBaseParts(), 14);
    EXPECT_EQ(w.GetParts(), 5);
    EXPECT_EQ(w.GetFlag() & 0x1F0000u, 0x1E0000u);
    EXPECT_EQ(w.GetFrame().GetType(), 0);
    EXPECT_FALSE(w.GetFrame().IsLoop());
    EXPECT_EQ(w.GetFrame().GetSize(), 0);
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(w.GetObjectW(k), nullptr) << k;
        EXPECT_TRUE(w.GetObjectW(k)->IsEmpty());
    }
    EXPECT_EQ(w.GetObjectW(4), nullptr);
    EXPECT_NE(w.GetObjectW(1), w.GetObjectW(2));
    EXPECT_EQ(static_cast<const SNormalWall&>(w).GetObjectW(3), w.GetObjectW(3));
    EXPECT_STREQ(w.GetRuntimeClass()->m_lpszClassName, "SNormalWall");
    EXPECT_EQ(w.GetRuntimeClass()->m_wSchema, VERSIONABLE_SCHEMA | 10);
    EXPECT_TRUE(w.IsKindOf(RUNTIME_CLASS(SWall)));
    EXPECT_EQ(SMaterials::GetMadeClass(14, 0), RUNTIME_CLASS(SNormalWall));
    EXPECT_EQ(w.GetSlopeType(), 3);
    EXPECT_EQ(w.GetSlopeValue(), 0.0);
    EXPECT_EQ(w.GetSlopeAngle().GetRadian(), 0.0);
    EXPECT_TRUE(w.IsTopHeightEnabled());
    EXPECT_TRUE(w.IsBottomHeightEnabled());
    EXPECT_EQ(w.GetTopHeight(), 0.0);
}

TEST_F(NormalWallTest, RecordIsByteExactAndRoundTrips) {
    SNormalWall* w = Wall(b.f1);
    w->m_nBasePosition = 2;
    w->SetExtraLeft(25);
    w->SetExtraRight(12.5);
    w->SetBaseParts(13);
    w->GetFrame().SetLoop(true);
    const Bytes outline = liststest::Store([&](CArchive& ar) { w->GetFrame().Serialize(ar, 0); });
    Golden want;
    want.bytes(CommonRecord(*w)).u32(14).i32(2).bytes(outline).f64(25).f64(12.5).u8(13);
    const Bytes got = liststest::Store([&](CArchive& ar) { w->Serialize(ar); });
    EXPECT_EQ(got, want.get());

    SNormalWall back;
    EXPECT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetBasePosition(), 2);
    EXPECT_DOUBLE_EQ(back.GetExtraRight(), 12.5);
    EXPECT_EQ(back.GetBaseParts(), 13);
    EXPECT_EQ(back.GetFrame().GetSize(), 3);
    EXPECT_TRUE(back.IsLoop());
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { back.Serialize(ar); }), got);
}

TEST_F(NormalWallTest, OlderVersionsGetTheirDefaults) {
    SNormalWall* w = Wall(b.f1);
    w->m_dwFlag = 0x10024;  // earthwork on, sub-options off
    const Bytes common = CommonRecord(*w);
    const Bytes outline = liststest::Store([&](CArchive& ar) { w->GetFrame().Serialize(ar, 0); });
    struct Case {
        DWORD version;
        Bytes body;
        int basePosition;
        double extra;
        int baseParts;
        DWORD flag;
        double angle;
    };
    auto old = [&](bool marked, bool position, bool extras) {
        Golden g;
        if (position) g.i32(0);
        OldOutline(g, marked);
        if (extras) g.f64(30).f64(40);
        return g.get();
    };
    const Case cases[] = {
        {9, old(false, false, false), 1, 0, 14, 0x1F0024, 0},
        {10, old(false, false, false), 1, 0, 14, 0x1F0024, 0},
        {11, old(true, false, false), 1, 0, 14, 0x1F0024, 0.5},
        {12, old(true, true, false), 0, 0, 14, 0x1F0024, 0.5},
        {13, old(true, true, true), 0, 30, 14, 0x1F0024, 0.5},
        {14, Golden().i32(2).bytes(outline).f64(30).f64(40).u8(13).get(), 2, 30, 13, 0x10024, 0},
    };
    for (const auto& c : cases) {
        Golden g;
        g.bytes(common).u32(c.version).bytes(c.body);
        SNormalWall read;
        read.m_nBasePosition = 7;
        read.m_dExtraLeft = 99;
        read.m_nBaseParts = 13;
        EXPECT_TRUE(liststest::Load(g.get(), [&](CArchive& ar) { read.Serialize(ar); })) << c.version;
        EXPECT_EQ(read.GetBasePosition(), c.basePosition) << c.version;
        EXPECT_DOUBLE_EQ(read.GetExtraLeft(), c.extra) << c.version;
        EXPECT_EQ(read.GetBaseParts(), c.baseParts) << c.version;
        EXPECT_EQ(read.GetFlag(), c.flag) << c.version;
        EXPECT_NEAR(read.GetFrame().GetAngle().GetRadian(), c.angle, 1e-15) << c.version;
        if (c.version < 14) {
            ASSERT_EQ(read.GetFrame().GetSize(), 2) << c.version;
            EXPECT_EQ(read.GetFrame()[1].bottom, LHeight(100, 0));
            EXPECT_FALSE(read.IsLoop());
        }
    }
}

TEST_F(NormalWallTest, DamagedRecordsRaiseTheArchiveException) {
    SNormalWall* w = Wall(b.f1);
    const Bytes full = liststest::Store([&](CArchive& ar) { w->Serialize(ar); });
    const size_t common = CommonRecord(*w).size();
    for (size_t cut : {common + 2, common + 10, full.size() - 9, full.size() - 1}) {
        Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        SNormalWall read;
        EXPECT_THROW(liststest::Load(part, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException) << cut;
    }
}

TEST_F(NormalWallTest, EarthworkOptionsNeedEarthworkOn) {
    SNormalWall* w = Wall(b.fSL);
    EXPECT_FALSE(w->IsEarthWork());
    EXPECT_FALSE(w->IsExtraExcavated());
    EXPECT_FALSE(w->IsSlopeExcavated());
    EXPECT_FALSE(w->IsBrokenStone());
    EXPECT_FALSE(w->IsLevelingConcrete());
    w->SetUpdate(false);
    w->SetEarthWork(true);
    EXPECT_TRUE(Updated(*w));
    EXPECT_TRUE(w->IsExtraExcavated());
    EXPECT_TRUE(w->IsSlopeExcavated());
    EXPECT_TRUE(w->IsBrokenStone());
    EXPECT_TRUE(w->IsLevelingConcrete());

    struct Setter {
        void (SNormalWall::*set)(bool);
        bool (SNormalWall::*is)() const;
        DWORD bit;
    } setters[] = {{&SNormalWall::SetExcavateExtra, &SNormalWall::IsExtraExcavated, 0x20000},
                   {&SNormalWall::SetExcavateSlope, &SNormalWall::IsSlopeExcavated, 0x40000},
                   {&SNormalWall::SetBrokenStone, &SNormalWall::IsBrokenStone, 0x80000},
                   {&SNormalWall::SetLevelingConcrete, &SNormalWall::IsLevelingConcrete, 0x100000}};
    for (const auto& s : setters) {
        w->SetUpdate(false);
        (w->*s.set)(true);  // already set: nothing
        EXPECT_FALSE(Updated(*w));
        (w->*s.set)(false);
        EXPECT_TRUE(Updated(*w));
        EXPECT_EQ(w->GetFlag() & s.bit, 0u);
        EXPECT_FALSE((w->*s.is)());
        (w->*s.set)(true);
        EXPECT_TRUE((w->*s.is)());
    }
    // Switching earthwork off keeps the sub-options for later.
    w->SetEarthWork(false);
    EXPECT_FALSE(w->IsBrokenStone());
    EXPECT_EQ(w->GetFlag() & 0x1F0000u, 0x1E0000u);
}

TEST_F(NormalWallTest, WhichSolidsAreBuiltAndFiled) {
    SNormalWall* ordinary = Wall(b.f1);
    ordinary->SetEarthWork(true);
    EXPECT_TRUE(ordinary->IsMakeObject(0));
    for (int k : {1, 2, 3}) EXPECT_FALSE(ordinary->IsMakeObject(k)) << k;
    EXPECT_FALSE(ordinary->IsMakeObject(4));
    EXPECT_FALSE(ordinary->IsMakeObject(-1));

    for (DWORD floor : {b.fSL, b.fFnd}) {
        SNormalWall* w = Wall(floor);
        for (int k : {1, 2, 3}) EXPECT_FALSE(w->IsMakeObject(k)) << k;
        w->SetEarthWork(true);
        for (int k : {1, 2, 3}) EXPECT_TRUE(w->IsMakeObject(k)) << k;
        w->SetBrokenStone(false);
        EXPECT_FALSE(w->IsMakeObject(3));
        EXPECT_TRUE(w->IsMakeObject(2));
        w->SetLevelingConcrete(false);
        EXPECT_FALSE(w->IsMakeObject(2));
        w->SetExcavateExtra(false);
        EXPECT_TRUE(w->IsMakeObject(1));
    }

    // The options that decide the solids re-file them in the container.
    SNormalWall* w = Wall(b.fSL);
    auto filed = [&](int kind) {
        int index;
        return b.ms.GetObjects(kind).Find(index, w->GetMaterialID());
    };
    b.ms.UpdateObjectList(w);
    EXPECT_TRUE(filed(0));
    EXPECT_FALSE(filed(1));
    w->SetEarthWork(true);
    EXPECT_TRUE(filed(1));
    EXPECT_TRUE(filed(2));
    EXPECT_TRUE(filed(3));
    w->SetLevelingConcrete(false);
    EXPECT_FALSE(filed(2));
    w->SetBrokenStone(false);
    EXPECT_FALSE(filed(3));
    w->SetEarthWork(false);
    EXPECT_FALSE(filed(1));
}

TEST_F(NormalWallTest, UpdatedByTypeRowAndEarthworkSettings) {
    SNormalWall* w = Wall(b.fSL);
    b.list.ReleaseUpdate();
    w->SetUpdate(false);
    EXPECT_FALSE(w->IsUpdate());
    SUnderConcreteList& uc = b.list.m_UnderConcrete;
    uc.SetLevelingConcreteThickness(SNormalWall::kEarthPart, 80);
    EXPECT_FALSE(w->IsUpdate());  // earthwork off
    w->SetEarthWork(true);
    w->SetUpdate(false);
    EXPECT_TRUE(w->IsUpdate());
    b.list.ReleaseUpdate();
    uc.SetBrokenStoneThickness(SNormalWall::kEarthPart + 1, 80);  // another part
    EXPECT_FALSE(w->IsUpdate());
    uc.SetBrokenStoneThickness(SNormalWall::kEarthPart, 80);
    EXPECT_TRUE(w->IsUpdate());
    b.list.ReleaseUpdate();
    uc.SetWorkAreaWidth(0, 123);
    EXPECT_TRUE(w->IsUpdate());
    b.list.ReleaseUpdate();
    b.list.m_Wall.GetData(b.wall)->SetThickness(250);
    EXPECT_TRUE(w->IsUpdate());
    // Without its type row only the element's own mark counts.
    b.list.m_UnderConcrete.SetLevelingConcreteThickness(SNormalWall::kEarthPart, 90);
    w->m_dwListID = kNone;
    EXPECT_FALSE(w->IsUpdate());
}

TEST_F(NormalWallTest, FixedQueries) {
    SNormalWall* w = Wall(b.f1);
    const GBase base = w->GetBase();
    EXPECT_DOUBLE_EQ(w->GetTopHeight(), 2800);
    EXPECT_DOUBLE_EQ(w->GetBottomHeight(), -50);

    ASSERT_TRUE(w->GetFrame().InsertCircle(1, GPoint2d(4500, 1500), base));
    ASSERT_TRUE(w->GetFrame().InsertTopCircle(0, GPoint3d(2000, 0, 3500), base));
    ASSERT_TRUE(w->GetFrame().InsertBottomCircle(0, GPoint3d(2000, 0, -300), base));
    ASSERT_TRUE(w->GetFrame().SetRatio(1, 0.8, base));
    EXPECT_DOUBLE_EQ(w->GetRadius(SMaterial::MakeLineID(1)), w->GetFrame().GetRadius(1));
    EXPECT_GT(w->GetRadius(SMaterial::MakeLineID(1)), 0.0);
    EXPECT_DOUBLE_EQ(w->GetRatio(SMaterial::MakeLineID(1)), 0.8);
    EXPECT_EQ(w->GetRadius(SMaterial::MakeLineID(0)), 0.0);
    EXPECT_EQ(w->GetRatio(SMaterial::MakeLineID(0)), 0.0);
    EXPECT_DOUBLE_EQ(w->GetRadius(0x1400000), w->GetFrame().GetTopRadius(0));
    EXPECT_GT(w->GetRadius(0x1400000), 0.0);
    EXPECT_DOUBLE_EQ(w->GetRadius(0x1800000), w->GetFrame().GetBottomRadius(0));
    EXPECT_EQ(w->GetRadius(0x1400001), 0.0);
    EXPECT_EQ(w->GetRadius(0x1400063), 0.0);
    EXPECT_EQ(w->GetRadius(SMaterial::MakeLineID(2)), 0.0);  // beyond the open outline's segments
    EXPECT_EQ(w->GetRatio(0x1400000), 0.0);

    GFrame2d plan;
    w->GetShape(plan);
    EXPECT_EQ(plan.GetSize(), 3);
    EXPECT_TRUE(plan.IsCircle(1));
    GFrame3d bottom;
    w->GetShape(bottom);
    EXPECT_EQ(bottom.GetPoint(2), GPoint3d(4000, 3000, -50));
    const GFrame2d line = w->GetWallFrame();
    EXPECT_EQ(line.GetPoint(1), GPoint2d(4000, 0));
    EXPECT_FALSE(line.IsLoop());

    EXPECT_EQ(w->GetText(0x2000000), CStringW());
    const SView view;
    EXPECT_EQ(w->GetTextRect(0x2000000, view), view.GetTextRect(GPoint3d(), CString()));
    w->SetUpdate(false);
    EXPECT_TRUE(w->SetText(0x2000000, u"x"));
    EXPECT_TRUE(Updated(*w));
    for (auto set : {+[](SNormalWall& m) { return m.SetSlopeType(1); },
                     +[](SNormalWall& m) { return m.SetSlopeAngle(SRadian(5.0)); },
                     +[](SNormalWall& m) { return m.SetSlopeValue(0.5); }}) {
        w->SetUpdate(false);
        EXPECT_TRUE(set(*w));
        EXPECT_TRUE(Updated(*w));
        EXPECT_EQ(w->GetSlopeType(), 3);
    }

    const DWORD other = b.list.m_Wall.Add(u"W30", 0, 300.0);
    const SArray<DWORD> ids = w->GetListIDs();
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids[0], b.wall);
    EXPECT_EQ(ids[1], other);
}

TEST_F(NormalWallTest, MadeByTheFactoryAndStoredByTheContainer) {
    SMaterial* made = b.ms.MakeMaterial(14, 0, b.fSL, kNone);
    ASSERT_NE(made, nullptr);
    auto* w = dynamic_cast<SNormalWall*>(made);
    ASSERT_NE(w, nullptr);
    w->m_dwListID = b.wall;
    const GBase base = w->GetBase();
    w->GetFrame().Add(GPoint2d(0, 0), 0, -500, base);
    w->GetFrame().Add(GPoint2d(3000, 0), 0, -500, base);
    ASSERT_TRUE(w->GetFrame().InsertCircle(0, GPoint2d(1500, 400), base));
    w->SetExtraLeft(15);
    w->SetEarthWork(true);
    const DWORD id = b.ms.Add(w);
    const Bytes stored = liststest::Store([&](CArchive& ar) { b.ms.Serialize(ar); });

    SMaterials back;
    back.Setup(&b.list);
    EXPECT_TRUE(liststest::Load(stored, [&](CArchive& ar) { back.Serialize(ar); }));
    auto* r = dynamic_cast<SNormalWall*>(back[id]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetFrame().GetSize(), 2);
    EXPECT_TRUE(r->GetFrame()[0].IsCircle());
    EXPECT_EQ(r->GetFrame().GetBottomPoint(1, r->GetBase()), GPoint3d(3000, 0, -500));
    EXPECT_DOUBLE_EQ(r->GetExtraLeft(), 15);
    EXPECT_TRUE(r->IsEarthWork());
    EXPECT_TRUE(r->IsMakeObject(1));
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { back.Serialize(ar); }), stored);
}

TEST_F(NormalWallTest, ExplodeAndTrimByShape) {
    struct Case {
        int points;
        bool loop;
        bool explode;
        bool trim;
    } cases[] = {{2, false, false, true}, {2, true, true, false}, {3, false, true, true}, {3, true, true, false}};
    for (const auto& c : cases) {
        SNormalWall w;
        for (int i = 0; i < c.points; ++i) w.GetFrame().Add(GPoint2d(1000.0 * i, 500.0 * (i % 2)), 3000, 0, GBase());
        w.GetFrame().SetLoop(c.loop);
        EXPECT_EQ(w.CanExplodeMaterial(), c.explode) << c.points << c.loop;
        EXPECT_EQ(w.CanTrimMaterial(), c.trim) << c.points << c.loop;
        EXPECT_EQ(w.IsLoop(), c.loop);
    }
}

TEST_F(NormalWallTest, AssignmentCopiesOutlineAndWallMembersNotSolids) {
    SNormalWall* w = Wall(b.fSL);
    ASSERT_TRUE(w->GetFrame().InsertCircle(0, GPoint2d(2000, -500), w->GetBase()));
    w->SetExtraRight(20);
    w->m_nBasePosition = 0;
    w->SetEarthWork(true);
    w->MakeObject();
    SNormalWall copy;
    copy = *w;
    EXPECT_EQ(copy.GetFrame().GetSize(), 3);
    EXPECT_TRUE(copy.GetFrame()[0].IsCircle());
    EXPECT_NE(copy.GetFrame()[0].GetCircle(), w->GetFrame()[0].GetCircle());
    EXPECT_DOUBLE_EQ(copy.GetExtraRight(), 20);
    EXPECT_EQ(copy.GetBasePosition(), 0);
    EXPECT_TRUE(copy.IsEarthWork());
    EXPECT_EQ(copy.GetMaterialID(), w->GetMaterialID());
    for (int k = 0; k < 4; ++k) EXPECT_NE(copy.GetObjectW(k), w->GetObjectW(k)) << k;
    // A wall of another kind copies only the wall members.
    SWall plain;
    plain.SetExtraLeft(5);
    copy = static_cast<const SMaterial&>(plain);
    EXPECT_EQ(copy.GetFrame().GetSize(), 3);
    EXPECT_DOUBLE_EQ(copy.GetExtraLeft(), 5);
}
