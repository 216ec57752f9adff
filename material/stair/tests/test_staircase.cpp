// The staircase base: defaults, dimension limits, earthwork options, the
// schedule binding, the solids offered and the stored record part.
#include <gtest/gtest.h>

#include "material/kit/tests/element_fixture.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/stair/staircase.h"

using elementfixture::ElementBuilding;
using liststest::Bytes;
using liststest::Golden;

namespace {

constexpr DWORD kEarth = SStaircase::kEarthWork;
constexpr DWORD kExtra = SStaircase::kExtraExcavation;
constexpr DWORD kLev = SStaircase::kLevelingConcrete;
constexpr DWORD kStone = SStaircase::kBrokenStone;
constexpr DWORD kSlope = SStaircase::kSlopeExcavation;

struct StaircaseBase : ::testing::Test {
    ElementBuilding b;
    DWORD k1 = b.list.m_Staircase.Add(u"K1", 0);
    DWORD k2 = b.list.m_Staircase.Add(u"K2", 2);
    SStaircase* st = b.Add<SStaircase>(b.f1, k1);
};

TEST_F(StaircaseBase, Defaults) {
    SStaircase s;
    EXPECT_EQ(s.GetStairWidth(), 250.0);
    EXPECT_EQ(s.GetHollow(), 25.0);
    EXPECT_EQ(s.GetNoseLength(), 0.0);
    EXPECT_EQ(s.GetSteps(), 7);
    EXPECT_EQ(s.GetFlatThickness(), 150.0);
    EXPECT_EQ(s.GetSlopeThickness(), 150.0);
    EXPECT_EQ(s.GetBaseParts(), 16);
    EXPECT_EQ(s.GetParts(), 6);
    EXPECT_EQ(s.GetFlag(), kExtra | kLev | kStone | kSlope);
    // The options are set but not in force until earthwork is switched on.
    EXPECT_FALSE(s.IsLevelingConcrete());
    EXPECT_FALSE(s.IsExtraExcavated());
    for (int kind = 0; kind < 4; ++kind) EXPECT_NE(s.GetObjectW(kind), nullptr) << kind;
    EXPECT_EQ(s.GetObjectW(4), nullptr);
    EXPECT_EQ(s.GetObjectW(-1), nullptr);
    s.SetEarthWork(true);
    EXPECT_TRUE(s.IsLevelingConcrete());
    EXPECT_TRUE(s.IsBrokenStone());
    EXPECT_TRUE(s.IsSlopeExcavated());
    EXPECT_FALSE(s.IsInsulation());
}

TEST_F(StaircaseBase, DimensionLimits) {
    struct Case {
        const char* what;
        bool (*set)(SStaircase&, double);
        double value;
        bool ok;
    } cases[] = {
        {"width", [](SStaircase& s, double v) { return s.SetStairWidth(v); }, 99.99995, true},
        {"width", [](SStaircase& s, double v) { return s.SetStairWidth(v); }, 99.9, false},
        {"hollow", [](SStaircase& s, double v) { return s.SetHollow(v); }, 80.0, true},
        {"hollow", [](SStaircase& s, double v) { return s.SetHollow(v); }, 80.01, false},
        {"hollow", [](SStaircase& s, double v) { return s.SetHollow(v); }, 0.0, true},
        {"hollow", [](SStaircase& s, double v) { return s.SetHollow(v); }, -0.01, false},
        {"nose", [](SStaircase& s, double v) { return s.SetNoseLength(v); }, 0.0, true},
        {"nose", [](SStaircase& s, double v) { return s.SetNoseLength(v); }, -0.001, false},
        {"steps", [](SStaircase& s, double v) { return s.SetSteps(static_cast<int>(v)); }, 0, false},
        {"steps", [](SStaircase& s, double v) { return s.SetSteps(static_cast<int>(v)); }, 101, false},
        {"steps", [](SStaircase& s, double v) { return s.SetSteps(static_cast<int>(v)); }, 100, true},
        {"steps", [](SStaircase& s, double v) { return s.SetSteps(static_cast<int>(v)); }, 1, true},
        {"flat", [](SStaircase& s, double v) { return s.SetFlatThickness(v); }, 50.0, true},
        {"flat", [](SStaircase& s, double v) { return s.SetFlatThickness(v); }, 1000.0002, false},
        {"slope", [](SStaircase& s, double v) { return s.SetSlopeThickness(v); }, 49.99, false},
        {"slope", [](SStaircase& s, double v) { return s.SetSlopeThickness(v); }, 1000.0, true},
        {"width", [](SStaircase& s, double v) { return s.SetStairWidth(v); }, std::nan(""), false},
    };
    for (const Case& c : cases) {
        SStaircase s;
        const Bytes before = liststest::Store([&](CArchive& ar) { s.Serialize(ar); });
        s.SetUpdate(false);
        EXPECT_EQ(c.set(s, c.value), c.ok) << c.what << " " << c.value;
        EXPECT_EQ(s.SMaterial::IsUpdate(), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(liststest::Store([&](CArchive& ar) { s.Serialize(ar); }), before) << c.what;
        }
    }
    SStaircase s;
    ASSERT_TRUE(s.SetHollow(40.0));
    EXPECT_EQ(s.GetHollow(), 40.0);
    EXPECT_TRUE(s.SetBaseParts(15));
    EXPECT_EQ(s.GetBaseParts(), 15);
    EXPECT_FALSE(s.SetBaseParts(14));
    EXPECT_EQ(s.GetBaseParts(), 15);
}

TEST_F(StaircaseBase, OptionSetters) {
    // With earthwork off the query-compared options set their bit every time
    // and never clear it.
    st->SetUpdate(false);
    st->SetLevelingConcrete(false);
    EXPECT_TRUE(st->GetFlag() & kLev);
    EXPECT_FALSE(st->SMaterial::IsUpdate());
    st->SetLevelingConcrete(true);
    EXPECT_TRUE(st->SMaterial::IsUpdate());
    st->SetUpdate(false);
    st->SetInsulation(true);
    EXPECT_TRUE(st->GetFlag() & SStaircase::kInsulation);
    EXPECT_TRUE(st->SMaterial::IsUpdate());

    // Own-bit options compare with their own bit.
    st->SetUpdate(false);
    st->SetBrokenStone(true);
    st->SetExcavateExtra(true);
    st->SetExcavateSlope(true);
    EXPECT_FALSE(st->SMaterial::IsUpdate());
    st->SetExcavateExtra(false);
    EXPECT_FALSE(st->GetFlag() & kExtra);
    EXPECT_TRUE(st->SMaterial::IsUpdate());

    st->SetEarthWork(true);
    EXPECT_TRUE(st->IsEarthWork());
    st->SetVapourproof(true);
    EXPECT_TRUE(st->IsVapourproof());
    st->SetLevelingConcrete(false);
    EXPECT_FALSE(st->GetFlag() & kLev);
    st->SetEarthWork(false);
    EXPECT_FALSE(st->IsVapourproof());
}

TEST_F(StaircaseBase, SolidsOfferedByFloorAndOptions) {
    EXPECT_TRUE(st->IsMakeObject(0));
    st->SetEarthWork(true);
    EXPECT_FALSE(st->IsMakeObject(1));  // ordinary floor
    EXPECT_FALSE(st->IsMakeObject(4));
    st->m_dwFloorID = b.fFnd;
    EXPECT_TRUE(st->IsMakeObject(0));
    EXPECT_TRUE(st->IsMakeObject(1));
    EXPECT_TRUE(st->IsMakeObject(2));
    EXPECT_TRUE(st->IsMakeObject(3));
    EXPECT_FALSE(st->IsMakeObject(4));
    st->SetBrokenStone(false);
    EXPECT_FALSE(st->IsMakeObject(3));
    st->SetEarthWork(false);
    EXPECT_FALSE(st->IsMakeObject(1));
    EXPECT_FALSE(st->IsMakeObject(2));
}

TEST_F(StaircaseBase, ScheduleBinding) {
    EXPECT_TRUE(st->IsMaking());
    EXPECT_EQ(st->GetListSize(0), CStringW(u"一  般"));
    EXPECT_EQ(st->GetListName(k2), CStringW(u"K2"));
    const SArray<DWORD> ids = st->GetListIDs();
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids[0], k1);
    EXPECT_EQ(ids[1], k2);

    st->SetUpdate(false);
    EXPECT_FALSE(st->SetListID(0x1234));
    EXPECT_TRUE(st->SetListID(k1));
    EXPECT_FALSE(st->IsUpdate());
    EXPECT_TRUE(st->SetListID(k2));
    EXPECT_TRUE(st->IsUpdate());
    EXPECT_EQ(st->GetListSize(k1), CStringW(u"スロープ"));  // the own row, whatever is asked

    // The earthwork settings of the staircase part count only with earthwork on.
    st->SetUpdate(false);
    b.list.ReleaseUpdate();
    b.list.m_UnderConcrete.SetLevelingConcreteThickness(SStaircase::kPartIndex, 70.0);
    EXPECT_FALSE(st->IsUpdate());
    st->m_dwFlag |= kEarth;
    EXPECT_TRUE(st->IsUpdate());
    b.list.ReleaseUpdate();
    b.list.m_UnderConcrete.SetLevelingConcreteThickness(3, 70.0);
    EXPECT_FALSE(st->IsUpdate());

    b.list.m_Staircase.GetData(k2)->Update();
    EXPECT_TRUE(st->IsUpdate());

    st->m_dwListID = 0x1234;
    EXPECT_FALSE(st->IsMaking());
    EXPECT_FALSE(st->IsUpdate());
    EXPECT_EQ(st->GetListSize(0), CStringW());
    EXPECT_FALSE(st->CancelDeleteList());
}

TEST_F(StaircaseBase, CopyTakesDimensionsNotSolids) {
    st->SetStairWidth(300);
    st->SetSteps(12);
    st->SetBaseParts(15);
    SStaircase other;
    other = *st;
    EXPECT_EQ(other.GetStairWidth(), 300.0);
    EXPECT_EQ(other.GetSteps(), 12);
    EXPECT_EQ(other.GetBaseParts(), 15);
    EXPECT_NE(other.GetObjectW(0), st->GetObjectW(0));
}

// ---- record ----

struct Record : ::testing::Test {
    SStaircase st;
    void SetUp() override {
        st.m_dwMaterialID = 4;
        st.m_dwFloorID = 2;
        st.m_dwFlag = kEarth | kExtra | SMaterial::kSide;
        st.m_nBaseParts = 15;
        st.m_dStairWidth = 260;
        st.m_dHollow = 30;
        st.m_dNoseLength = 40;
        st.m_nSteps = 9;
        st.m_dFlatThickness = 160;
        st.m_dSlopeThickness = 170;
    }
    Bytes Common() { return liststest::Store([&](CArchive& ar) { st.SMaterial::Serialize(ar); }); }
    static void Dimensions(Golden& g) { g.f64(260).f64(30).f64(40).i32(9).f64(160).f64(170); }
    std::unique_ptr<SStaircase> Read(const Bytes& bytes) {
        auto s = std::make_unique<SStaircase>();
        EXPECT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { s->Serialize(ar); }));
        return s;
    }
};

TEST_F(Record, CurrentGoldenAndRoundTrip) {
    Golden g;
    g.bytes(Common()).u32(12).i32(15);
    Dimensions(g);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { st.Serialize(ar); }), g.get());
    auto read = Read(g);
    EXPECT_EQ(read->GetBaseParts(), 15);
    EXPECT_EQ(read->GetSteps(), 9);
    EXPECT_EQ(read->GetSlopeThickness(), 170.0);
    EXPECT_EQ(read->GetFlag(), st.GetFlag());
    EXPECT_FALSE(read->SMaterial::IsUpdate());
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read->Serialize(ar); }), g.get());
}

TEST_F(Record, OlderVersions) {
    Golden v11;
    v11.bytes(Common()).u32(11);
    Dimensions(v11);
    auto r11 = Read(v11);
    EXPECT_EQ(r11->GetBaseParts(), 16);
    EXPECT_EQ(r11->GetFlag(), kEarth | kExtra | SMaterial::kSide);
    EXPECT_EQ(r11->GetNoseLength(), 40.0);

    Golden v10;
    v10.bytes(Common()).u32(10);
    Dimensions(v10);
    auto r10 = Read(v10);
    EXPECT_EQ(r10->GetFlag(), kEarth | kExtra | SMaterial::kSide | kStone | kSlope);
    EXPECT_TRUE(r10->IsBrokenStone());
    EXPECT_TRUE(r10->IsSlopeExcavated());

    st.m_dwFlag = kExtra;  // extra excavation without earthwork: no slope excavation
    Golden v9;
    v9.bytes(Common()).u32(9);
    Dimensions(v9);
    EXPECT_EQ(Read(v9)->GetFlag(), kExtra | kStone);
}

// A newer writer's part is read with the version 12 layout.
TEST_F(Record, NewerVersionsReadWithTheCurrentLayout) {
    liststest::ExpectNewerVersionsReadAsCurrent<SStaircase>(
        liststest::Store([&](CArchive& ar) { st.Serialize(ar); }), Common().size(), {13u, 0xffffffffu});
}

TEST_F(Record, DamagedRecords) {
    const Bytes whole = liststest::Store([&](CArchive& ar) { st.Serialize(ar); });
    for (size_t cut : {whole.size() - 1, whole.size() - 30, Common().size() + 2}) {
        Bytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
        SStaircase c;
        EXPECT_ANY_THROW(liststest::Load(part, [&](CArchive& ar) { c.Serialize(ar); })) << cut;
    }
}

}  // namespace
