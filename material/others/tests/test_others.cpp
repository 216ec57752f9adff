// The others base: option bits, which solids exist, the base parts code, the
// older-record conversion, and the companion record of the hollow-out states.
#include <gtest/gtest.h>

#include "material/element/extendothers.h"
#include "material/others/tests/others_testenv.h"
#include "material/others/type0others.h"
#include "platform/core/clock.h"

#include <set>

using namespace otherstest;

namespace {

constexpr DWORD kBit16 = 1u << 16;

TEST(OthersOptions, NewElementReportsOptionsOffUntilEarthworkComesOn) {
    SOthers o;
    EXPECT_EQ(o.GetFlag() & 0xFF0000u, (1u << 17) | (1u << 18) | (1u << 21) | (1u << 23));
    EXPECT_EQ(o.GetBaseParts(), 18);
    EXPECT_EQ(o.GetParts(), 9);
    const auto all = [&] {
        return std::vector<bool>{o.IsEarthWork(),   o.IsExtraExcavated(), o.IsLevelingConcrete(), o.IsInsulation(),
                                 o.IsVapourproof(), o.IsBrokenStone(),    o.IsSlopeExcavated()};
    };
    EXPECT_EQ(all(), std::vector<bool>(7, false));
    o.SetEarthWork(true);
    EXPECT_EQ(all(), (std::vector<bool>{true, true, true, false, false, true, true}));
    o.SetInsulation(true);
    o.SetVapourproof(true);
    o.SetLevelingConcrete(false);
    EXPECT_TRUE(o.IsInsulation());
    EXPECT_TRUE(o.IsVapourproof());
    EXPECT_FALSE(o.IsLevelingConcrete());
    // Off again: every option reads off but keeps its bit.
    o.SetEarthWork(false);
    EXPECT_EQ(all(), std::vector<bool>(7, false));
    EXPECT_NE(o.GetFlag() & (1u << 19), 0u);
}

TEST(OthersOptions, SettingTheValueABitHoldsMarksNothing) {
    FixedClock clock;
    clock.SetLocal(2022, 3, 4, 5, 6, 7);
    ScopedClock scoped(clock);
    SOthers o;
    o.SetExcavateExtra(true);  // already set
    o.SetInsulation(false);    // already clear
    EXPECT_FALSE(o.IsUpdate());
    EXPECT_EQ(o.GetUpdate().GetYear(), COleDateTime().GetYear());
    o.SetInsulation(true);
    EXPECT_TRUE(o.IsUpdate());
    EXPECT_EQ(o.GetUpdate().GetYear(), 2022);
}

TEST(OthersSolids, WhichKindsAreBuilt) {
    OthersBuilding b;
    struct Case {
        DWORD floor;
        bool earth, leveling, broken;
        bool want[5];
    } cases[] = {
        {b.fSL, false, true, true, {true, false, false, false, false}},
        {b.fSL, true, true, true, {true, true, true, true, false}},
        {b.fSL, true, false, true, {true, true, false, true, false}},
        {b.fSL, true, true, false, {true, true, true, true, false}},  // broken stone not consulted
        {b.fFnd, true, true, true, {true, true, true, true, false}},
        {b.f1, true, true, true, {true, false, false, false, false}},        // floor type 0
        {0x12345, true, true, true, {true, false, false, false, false}},      // unknown floor
    };
    for (const Case& c : cases) {
        auto* o = b.Add<SType0Others>(c.floor);
        o->SetEarthWork(c.earth);
        o->SetLevelingConcrete(c.leveling);
        o->SetBrokenStone(c.broken);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(o->IsMakeObject(k), c.want[k]) << "floor " << c.floor << " kind " << k;
    }
}

TEST(OthersSolids, FourOwnedSolidsAndNoOther) {
    SOthers o;
    std::set<const SObject*> seen;
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(o.GetObjectW(k), nullptr);
        seen.insert(o.GetObjectW(k));
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(o.GetObjectW(4), nullptr);
    EXPECT_EQ(o.GetObjectW(-1), nullptr);
}

TEST(OthersBase, BasePartsCodeRange) {
    for (auto [code, ok] : {std::pair{1, false}, {2, true}, {18, true}, {19, false}, {-5, false}}) {
        SOthers o;
        o.SetBaseParts(7);
        o.SetUpdate(false);
        EXPECT_EQ(o.SetBaseParts(code), ok) << code;
        EXPECT_EQ(o.GetBaseParts(), ok ? code : 7);
        EXPECT_EQ(o.IsUpdate(), ok);
    }
}

TEST(OthersBase, OlderRecordConversionOnlyWhenLoading) {
    for (auto [flag, want] : {std::pair{0u, 1u << 21}, {1u << 17, (1u << 17) | (1u << 21) | (1u << 23)}}) {
        SOthers o;
        o.m_dwFlag = flag;
        Bytes none;
        liststest::Load(none, [&](CArchive& ar) { o.SerializeOld(ar); });
        EXPECT_EQ(o.m_dwFlag, want);
        o.m_dwFlag = flag;
        const Bytes written = liststest::Store([&](CArchive& ar) { o.SerializeOld(ar); });
        EXPECT_TRUE(written.empty());
        EXPECT_EQ(o.m_dwFlag, flag);
    }
}

TEST(OthersBase, AssignmentCopiesCodeAndStatesNotSolids) {
    SOthers a, b;
    a.SetBaseParts(5);
    a.SetHollowOutPartsCheckStates({1, 0, 1}, false);
    a.m_dwFlag |= kBit16;
    a.GetObjectW(0)->m_elementID = 42;
    const SObject* before = b.GetObjectW(0);
    b = static_cast<const SMaterial&>(a);
    EXPECT_EQ(b.GetBaseParts(), 5);
    EXPECT_EQ(b.GetHollowOutPartsCheckStates(), (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(b.IsEarthWork());
    EXPECT_EQ(b.GetObjectW(0), before);
    EXPECT_NE(b.GetObjectW(0)->m_elementID, 42u);
}

TEST(OthersBase, StatesMarkUpdatedOnlyOnRequest) {
    SOthers o;
    o.SetHollowOutPartsCheckStates(std::vector<int>(28, 1), false);
    EXPECT_FALSE(o.IsUpdate());
    o.SetHollowOutPartsCheckStates({0}, true);
    EXPECT_TRUE(o.IsUpdate());
}

TEST(OthersSchedule, UpdateFollowsEarthworkSettingsWhileEarthworkIsOn) {
    OthersBuilding b;
    auto* o = b.Add<SType0Others>(b.fSL);
    b.list.m_UnderConcrete.SetLevelingConcreteThickness(8, 70.0);
    o->SetUpdate(false);
    EXPECT_FALSE(o->IsUpdate());  // earthwork off
    o->m_dwFlag |= kBit16;
    EXPECT_TRUE(o->IsUpdate());
    // Another part's thickness does not concern others elements.
    OthersBuilding c;
    auto* p = c.Add<SType0Others>(c.fSL);
    c.list.m_UnderConcrete.SetBrokenStoneThickness(3, 70.0);
    p->m_dwFlag |= kBit16;
    p->SetUpdate(false);
    EXPECT_FALSE(p->IsUpdate());
}

TEST(OthersSchedule, CancelDeleteOfTheRow) {
    OthersBuilding b;
    auto* o = b.Add<SOthers>(b.fSL, b.parapet);
    EXPECT_FALSE(o->CancelDeleteList());
    b.list.m_Others.Delete(b.parapet);
    EXPECT_TRUE(o->CancelDeleteList());
    EXPECT_FALSE(b.list.m_Others.IsDelete(b.parapet));
    o->m_dwListID = kNone;
    EXPECT_FALSE(o->CancelDeleteList());
    EXPECT_TRUE(o->IsMaking() == false);
    o->m_dwListID = b.parapet;
    EXPECT_TRUE(o->IsMaking());
}

TEST(OthersSchedule, SetFloorMarksUpdated) {
    OthersBuilding b;
    auto* o = b.Add<SOthers>(b.f1);
    o->SetUpdate(false);
    EXPECT_TRUE(o->SetFloorID(b.fSL));
    EXPECT_EQ(o->GetFloorID(), b.fSL);
    EXPECT_TRUE(o->IsUpdate());
}

// ---- the companion record ----

TEST(ExtendOthersRecord, GoldenBytesAndRoundTrip) {
    for (const std::vector<int>& states : {std::vector<int>{1, 0, -3}, std::vector<int>{}}) {
        SExtendOthers e(states, 0x44);
        Golden want;
        want.u32(15).u32(0x44).i32(static_cast<int>(states.size()));
        for (int s : states) want.i32(s);
        const Bytes got = liststest::Store([&](CArchive& ar) { e.Serialize(ar); });
        EXPECT_EQ(got, want.get());
        SExtendOthers back;
        EXPECT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar); }));
        EXPECT_EQ(back.GetObjectID(), 0x44u);
        EXPECT_EQ(back.GetHollowOutPartsCheckStates(), states);
    }
}

TEST(ExtendOthersRecord, AnyVersionReadsAndDamageRaises) {
    SExtendOthers e;
    EXPECT_EQ(e.GetObjectID(), 0x7fffffffu);
    EXPECT_TRUE(liststest::Load(Golden().u32(3).u32(9).i32(1).i32(5), [&](CArchive& ar) { e.Serialize(ar); }));
    EXPECT_EQ(e.GetObjectID(), 9u);
    EXPECT_EQ(e.GetHollowOutPartsCheckStates(), std::vector<int>{5});
    for (const Bytes& bad : {Bytes(Golden().u32(15).u32(9).i32(-1)), Bytes(Golden().u32(15).u32(9).i32(3).i32(1)),
                             Bytes(Golden().u32(15).u32(9).i32(0x10000000))}) {
        SExtendOthers x;
        EXPECT_THROW(liststest::Load(bad, [&](CArchive& ar) { x.Serialize(ar); }), CArchiveException);
    }
}

TEST(ExtendOthersRecord, CopyAndSetters) {
    SExtendOthers a({2, 3}, 7), b;
    b = a;
    EXPECT_EQ(b.GetObjectID(), 7u);
    b.SetHollowOutPartsCheckStates({9});
    EXPECT_EQ(b.GetHollowOutPartsCheckStates(), std::vector<int>{9});
    EXPECT_EQ(a.GetHollowOutPartsCheckStates(), (std::vector<int>{2, 3}));
    b = b;
    EXPECT_EQ(b.GetObjectID(), 7u);
}

TEST(ExtendOthersRecord, StoringTheModelWritesOnePerOthersElementWithDefaults) {
    OthersBuilding b;
    auto* o1 = b.Add<SType0Others>(b.fSL);
    auto* o2 = b.Add<SType0Others>(b.fSL);
    o2->SetHollowOutPartsCheckStates({0, 1}, false);
    o1->SetUpdate(false);
    liststest::Store([&](CArchive& ar) { b.ms.Serialize(ar); });
    SPArray<CObject>& ext = b.ms.GetExtendOthersArray();
    ASSERT_EQ(ext.GetSize(), 2);
    auto* e1 = static_cast<SExtendOthers*>(ext[0]);
    auto* e2 = static_cast<SExtendOthers*>(ext[1]);
    EXPECT_EQ(e1->GetObjectID(), o1->GetMaterialID());
    EXPECT_EQ(e1->GetHollowOutPartsCheckStates(), std::vector<int>(28, 1));
    // The record carries the defaults, which the element without states of
    // its own already shows; the store changes nothing in memory.
    EXPECT_FALSE(o1->HasHollowOutPartsCheckStates());
    EXPECT_EQ(o1->GetHollowOutPartsCheckStates(), std::vector<int>(28, 1));
    EXPECT_FALSE(o1->IsUpdate());
    EXPECT_EQ(e2->GetHollowOutPartsCheckStates(), (std::vector<int>{0, 1}));
}

TEST(OthersFactory, CodeEighteenMakesEachType) {
    OthersBuilding b;
    SMaterial* m = b.ms.MakeMaterial(18, 0, b.f1, kNone);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->IsKindOf(RUNTIME_CLASS(SType0Others)));
    EXPECT_TRUE(m->IsKindOf(RUNTIME_CLASS(SOthers)));
    EXPECT_EQ(SMaterials::GetMaterialClass(18), RUNTIME_CLASS(SOthers));
    delete m;
}

}  // namespace
