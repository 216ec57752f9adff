#include <gtest/gtest.h>

#include "jobbook/project/buildingreference.h"
#include "jobbook/project/tests/project_test.h"
#include "material/element/extendothers.h"

using namespace projecttest;

namespace {

// The elements a loaded part holds belong to no container in these tests.
struct Loaded {
    SBuildingReference part;
    ~Loaded() { part.DeleteElements(); }
};

Bytes Head(int version, BYTE a = 1, BYTE b = 2, BYTE c = 3, BYTE d = 4, BYTE e = 5) {
    return Bytes().i32(version).u8(a).u8(b).u8(c).u8(d).u8(e);
}

Bytes OthersObject(DWORD id, int state) { return Bytes().cls("SExtendOthers", 10).u32(15).u32(id).i32(1).i32(state); }

TEST(BuildingReference, FreshPartStoresTheCurrentRecord) {
    SBuildingReference part;
    Bytes expected = Head(104, 255, 255, 255, 255, 255);
    expected.str(u"StartUnderlayBlock").i32(0).str(u"ExtendedMaterials").i32(0).str(u"ExtendedOthers").i32(0);
    EXPECT_EQ(Stored([&](CArchive& ar) { part.Serialize(ar); }), expected);
    part.SetSetting(2, 7);
    part.Initialize();
    EXPECT_EQ(Stored([&](CArchive& ar) { part.Serialize(ar); }), expected);
}

TEST(BuildingReference, ReadsEveryVersion) {
    Bytes blocks = Bytes().str(u"StartUnderlayBlock").i32(0).str(u"ExtendedMaterials").i32(0);
    Bytes v104 = Head(104).add(blocks).str(u"ExtendedOthers").i32(2).add(OthersObject(31, 1));
    v104.u16(0x8001).u32(15).u32(32).i32(0);
    struct Case {
        const char* what;
        Bytes bytes;
        bool usesAll;
        int others;
    };
    const Case cases[] = {
        {"v99 settings only", Head(99), true, 0},
        {"v99 leaves what follows", Head(99).str(u"StartUnderlayBlock").i32(0), false, 0},
        {"v101 ends after the settings", Head(101), true, 0},
        {"v101 underlay block", Head(101).str(u"StartUnderlayBlock").i32(0), true, 0},
        {"v101 other marker takes the string only", Head(101).str(u"Other").i32(9), false, 0},
        {"v102 two blocks", Head(102).add(blocks), true, 0},
        {"v103 two blocks, no others", Head(103).add(blocks).str(u"ExtendedOthers").i32(0), false, 0},
        {"v102 marker mismatch ends the block", Head(102).str(u"x").str(u"ExtendedMaterials").i32(0), true, 0},
        {"v104 three blocks", v104, true, 2},
    };
    for (const Case& c : cases) {
        Loaded loaded;
        const bool all = Load(c.bytes, [&](CArchive& ar) { loaded.part.Serialize(ar); });
        EXPECT_EQ(all, c.usesAll) << c.what;
        EXPECT_EQ(loaded.part.GetSetting(0), 1) << c.what;
        EXPECT_EQ(loaded.part.GetSetting(4), 5) << c.what;
        EXPECT_EQ(loaded.part.GetExtendedOthersData().GetSize(), c.others) << c.what;
    }
    // How much of a mismatched marker record is consumed: the string alone.
    Bytes mismatch = Head(101).str(u"Other").i32(9);
    Loaded loaded;
    int rest = 0;
    Load(mismatch, [&](CArchive& ar) {
        loaded.part.Serialize(ar);
        ar >> rest;
    });
    EXPECT_EQ(rest, 9);
}

TEST(BuildingReference, ElementsRoundTripAndStayUnowned) {
    SType0Others underlay, material;
    SPArray<SMaterial> underlays, materials;
    underlays.Add(&underlay);
    materials.Add(&material);
    SPArray<CObject> others;
    SExtendOthers record({1, 0, 1}, 77);
    others.Add(&record);
    {
        SBuildingReference part;
        part.SetUnderlayData(underlays);
        part.SetExtendedMaterialsData(materials);
        part.SetExtendedOthersData(others);
        EXPECT_NE(part.GetExtendedOthersData()[0], &record);  // a copy
        part.SetSetting(0, 9);
        const Bytes stored = Stored([&](CArchive& ar) { part.Serialize(ar); });
        Loaded loaded;
        ASSERT_TRUE(Load(stored, [&](CArchive& ar) { loaded.part.Serialize(ar); }));
        ASSERT_EQ(loaded.part.GetUnderlayData().GetSize(), 1);
        ASSERT_EQ(loaded.part.GetExtendedMaterialsData().GetSize(), 1);
        const auto* read = dynamic_cast<const SExtendOthers*>(loaded.part.GetExtendedOthersData()[0]);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetObjectID(), 77u);
        EXPECT_EQ(read->GetHollowOutPartsCheckStates(), (std::vector<int>{1, 0, 1}));
        EXPECT_EQ(loaded.part.GetSetting(0), 9);
        EXPECT_EQ(Stored([&](CArchive& ar) { loaded.part.Serialize(ar); }), stored);
        loaded.part.DeleteElements();
        EXPECT_EQ(loaded.part.GetUnderlayData().GetSize(), 0);
        EXPECT_EQ(loaded.part.GetExtendedMaterialsData().GetSize(), 0);
        EXPECT_EQ(loaded.part.GetExtendedOthersData().GetSize(), 1);
    }
    // The part is gone; the elements behind its pointers are not.
    EXPECT_EQ(underlay.GetRuntimeClass(), RUNTIME_CLASS(SType0Others));
}

TEST(BuildingReference, SettersAndCopies) {
    SType0Others a, b;
    SPArray<SMaterial> one;
    one.Add(&a);
    SBuildingReference part;
    part.SetUnderlayData(one);
    part.SetUnderlayData(SPArray<SMaterial>());
    EXPECT_EQ(part.GetUnderlayData().GetSize(), 1);
    part.ClearUnderlayData();
    EXPECT_EQ(part.GetUnderlayData().GetSize(), 0);
    part.SetExtendedMaterialsData(one);
    part.SetExtendedMaterialsData(SPArray<SMaterial>());
    EXPECT_EQ(part.GetExtendedMaterialsData().GetSize(), 0);

    part.SetUnderlayData(one);
    SPArray<CObject> others;
    SExtendOthers record({2}, 5);
    others.Add(&record);
    part.SetExtendedOthersData(others);
    part.SetSetting(3, 4);
    const Bytes before = Stored([&](CArchive& ar) { part.Serialize(ar); });
    part.CopyData(&part);
    part = part;
    part.SetExtendedOthersData(part.GetExtendedOthersData());
    EXPECT_EQ(Stored([&](CArchive& ar) { part.Serialize(ar); }), before);

    SBuildingReference copy(part);
    EXPECT_EQ(copy.GetUnderlayData()[0], &a);  // the same element
    EXPECT_NE(copy.GetExtendedOthersData()[0], part.GetExtendedOthersData()[0]);
    EXPECT_EQ(copy.GetSetting(3), 4);
    EXPECT_EQ(Stored([&](CArchive& ar) { copy.Serialize(ar); }), before);
}

TEST(BuildingReference, DamagedRecordsRaiseTheArchiveError) {
    Bytes good = Head(104).str(u"StartUnderlayBlock").i32(0).str(u"ExtendedMaterials").i32(0);
    good.str(u"ExtendedOthers").i32(1).add(OthersObject(1, 1));
    for (size_t n = 0; n + 1 < good.size(); ++n) {
        Loaded loaded;
        Bytes cut(std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(n)));
        EXPECT_THROW(Load(cut, [&](CArchive& ar) { loaded.part.Serialize(ar); }), CArchiveException) << n;
        EXPECT_EQ(loaded.part.GetExtendedOthersData().GetSize(), 0);
    }
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"reference to an object read before",
         Head(104).str(u"StartUnderlayBlock").i32(0).str(u"ExtendedMaterials").i32(0).str(u"ExtendedOthers").i32(2)
             .add(OthersObject(1, 1)).u16(2)},
        {"null element", Head(102).str(u"StartUnderlayBlock").i32(1).u16(0)},
        {"others record among the materials", Head(102).str(u"StartUnderlayBlock").i32(1).add(OthersObject(1, 1))},
        {"negative count", Head(102).str(u"StartUnderlayBlock").i32(-1)},
        {"huge count", Head(102).str(u"StartUnderlayBlock").i32(0x40000000)},
    };
    for (const Case& c : cases) {
        Loaded loaded;
        EXPECT_THROW(Load(c.bytes, [&](CArchive& ar) { loaded.part.Serialize(ar); }), CArchiveException) << c.what;
        EXPECT_EQ(loaded.part.GetExtendedOthersData().GetSize(), 0) << c.what;
    }
}

}  // namespace
