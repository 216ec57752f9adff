// Earthwork records: part indexes from the element's class, the face rules
// of the area records, the under-slab layer flags, the current and older
// stored layouts with the part conversions of the older one.
#include <gtest/gtest.h>

#include "jobbook/estimation/earthworkdata.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "material/column/column.h"
#include "material/earthwork/site.h"
#include "material/foundation/clothfoundation.h"
#include "material/foundation/detachedfoundation.h"
#include "material/girder/girder.h"
#include "material/slab/levelstep.h"
#include "material/slab/normalslab.h"
#include "material/slab/slabpc.h"
#include "material/stair/normalstaircase.h"
#include "material/wall/normalwall.h"
#include "object/solid.h"

using estimationtest::Bytes;
using estimationtest::Element;
using estimationtest::Load;
using estimationtest::Store;

namespace {

constexpr DWORD kNone = 0x7fffffff;

// A 1 mm wide strip face of the given area.
struct FaceSpec {
    double area;
    int type;
    bool calculate, subtract;
    int contact;
};

void AddFace(SObject& solid, const FaceSpec& f) {
    GPoints3d poly;
    poly.Add(GPoint3d(0, 0, 0));
    poly.Add(GPoint3d(0, 1, 0));
    poly.Add(GPoint3d(f.area, 1, 0));
    poly.Add(GPoint3d(f.area, 0, 0));
    SFaceData data(f.type, f.calculate, 0, 0, f.contact);
    data.SetSubtract(f.subtract);
    ASSERT_NE(solid.AddFace(poly, data), 0x7fffffff);
    solid.m_faces[solid.m_faces.GetSize() - 1].m_normal = GVector3d(0, 0, 1);
}

// Faces of distinct powers of two, so that each sum names its faces.
SObject FaceSet() {
    SObject solid;
    solid.m_spanID = 6;
    const FaceSpec faces[] = {
        {1, kFaceBottom, true, false, 0},   // 0
        {2, kFaceBottom, false, false, 0},  // 1
        {4, kFaceSide, true, false, 0},     // 2
        {8, kFaceSide, false, false, 0},    // 3
        {16, kFaceLid, true, false, 0},     // 4
        {32, kFaceSide, true, true, 0},     // 5 deducted
        {64, kFaceSide, true, false, 3},    // 6 touches a part
        {128, kFaceBottom, true, false, 3}, // 7 touches a part
    };
    for (const FaceSpec& f : faces) AddFace(solid, f);
    return solid;
}

class Step : public SStep {
public:
    Step(bool leveling, bool sheet, bool insulation) {
        m_dwMaterialID = 40;
        SetEarthWork(true);
        SetLevelingConcrete(leveling);
        SetVapourproof(sheet);
        SetInsulation(insulation);
    }
};

class Slab : public SNormalSlab {
public:
    // New slabs come with leveling concrete and broken stone.
    explicit Slab(DWORD options) { m_dwFlag = options; }
};

class Site : public SSite {
public:
    Site() {
        m_dwMaterialID = 9;
        m_dwFloorID = 2;
        New(GPoint3d(0, 0, 0));  // a 6000 square
    }
};

// The current base record of element 0x21 on floor 3 in span 5 with the
// parts byte given and the texts "A", "B", "C".
Bytes Base(BYTE parts) { return Bytes().u32(0x21).u32(3).u32(5).u8(parts).str({'A'}).str({'B'}).str({'C'}); }
// The same in the older layout (span a byte, parts in the older numbering).
Bytes OldBase(BYTE parts) {
    return Bytes().i32(10).u32(0x21).u32(3).u8(5).u8(parts).str({'A'}).str({'B'}).str({'C'});
}

template <class R>
R Read(const Bytes& b, bool old) {
    R r;
    EXPECT_TRUE(Load(b, [&](CArchive& ar) { old ? r.SerializeOld(ar) : r.Serialize(ar, 27); }));
    return r;
}

template <class R>
Bytes Write(R& r, bool old) {
    return Bytes(Store([&](CArchive& ar) { old ? r.SerializeOld(ar) : r.Serialize(ar, 27); }));
}

}  // namespace

TEST(EarthWorkData, PartIndexFromTheElementsClass) {
    SObject solid;
    solid.m_spanID = 4;
    SColumn column;
    SGirder girder;
    SClothFoundation strip;
    SDetachedFoundation detached;
    SNormalWall wall;
    SNormalStaircase stair;
    SNormalSlab slab;  // no schedule row: base parts 11
    SSlabPC precast;   // base parts 9
    Step step(false, false, false);
    const Element plain(1, 1, 0, u"x", 0);  // base parts 0
    const struct {
        const SMaterial* element;
        int part;
    } cases[] = {{&column, 2}, {&girder, 3}, {&strip, 1}, {&detached, 0}, {&wall, 6}, {&stair, 7}, {&slab, 5}, {&precast, 5}, {&step, 5}, {&plain, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(SExcavationVolumeData(c.element, &solid).GetParts(), c.part) << c.part;
        EXPECT_EQ(SBackFillVolumeData(c.element, &solid).GetParts(), c.part);
        EXPECT_EQ(SLevelingConcreteData(c.element, &solid).GetParts(), c.part);
        EXPECT_EQ(SExcavationVolumeData(c.element, &solid).GetSpanID(), 4u);
    }
    // The under-slab record goes by the base parts code alone.
    EXPECT_EQ(SUnderSlabData(&step, &solid).GetParts(), 5);      // 10
    EXPECT_EQ(SUnderSlabData(&column, &solid).GetParts(), 2);    // 3
    EXPECT_EQ(SUnderSlabData(&plain, &solid).GetParts(), 8);     // 0
    EXPECT_EQ(SUnderSlabData(&precast, &solid).GetParts(), 5);   // 9
}

TEST(EarthWorkData, SheathingOfASite) {
    Site site;
    ASSERT_TRUE(site.SetText(0x2000001, CStringW(u"250.5")));
    const SSheathingSpaceData r(&site);
    EXPECT_DOUBLE_EQ(r.GetSpace(), 6000 * 250.5);
    EXPECT_EQ(r.GetParts(), 8);  // base parts 24
    EXPECT_EQ(r.GetSpanID(), kNone);
    EXPECT_EQ(r.GetMaterialID(), 9u);
    EXPECT_EQ(r.GetFloorID(), 2u);

    const Element plain(1, 1, 0, u"x", 0);
    const SSheathingSpaceData none(&plain);
    EXPECT_EQ(none.GetSpace(), 0.0);
    EXPECT_EQ(none.GetSpanID(), kNone);
}

TEST(EarthWorkData, FaceRules) {
    const SObject solid = FaceSet();
    const Element e(1, 1, 0, u"x", 0);
    const SRubbleData rubble(&e, &solid);
    EXPECT_EQ(rubble.GetSpace(), 1 + 4 + 16 + 32);  // calculated, any type, touching nothing
    EXPECT_EQ(rubble.GetBottomSpace(), 1 + 2);
    EXPECT_EQ(rubble.GetVolume(), solid.GetVolume());
    const SBrokenStoneData stone(&e, &solid);
    EXPECT_EQ(stone.GetSpace(), 4 + 32);  // calculated side faces
    EXPECT_EQ(stone.GetBottomSpace(), 1 + 2);
    const SLevelingConcreteData leveling(&e, &solid);
    EXPECT_EQ(leveling.GetSpace(), 4 + 64);  // contact not looked at, deductions left out
    EXPECT_EQ(SGirderBottomSpaceData(&e, &solid).GetSpace(), 1 + 2);
    Step step(false, true, false);
    EXPECT_EQ(SUnderSlabData(&step, &solid).GetSpace(1), 1 + 2);

    // No faces: no areas.
    SObject empty;
    const SRubbleData none(&e, &empty);
    EXPECT_EQ(none.GetSpace(), 0.0);
    EXPECT_EQ(none.GetBottomSpace(), 0.0);
    EXPECT_EQ(none.GetVolume(), 0.0);
    EXPECT_EQ(SExcavationVolumeData(&e, &empty).GetVolume(), 0.0);
}

TEST(EarthWorkData, UnderSlabFlags) {
    SObject solid;
    AddFace(solid, {10, kFaceBottom, true, false, 0});
    const struct {
        bool leveling, sheet, insulation;
        DWORD flags;
    } cases[] = {
        {false, true, true, 7}, {true, true, true, 6}, {false, true, false, 3}, {false, false, true, 5},
        {true, false, false, 0}, {false, false, false, 0},
    };
    for (const auto& c : cases) {
        Step step(c.leveling, c.sheet, c.insulation);
        const SUnderSlabData r(&step, &solid);
        EXPECT_EQ(r.GetFlags(), c.flags) << c.flags;
        for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(r.GetSpace(kind), (c.flags >> kind & 1) ? 10.0 : 0.0);
        EXPECT_EQ(r.GetSpace(3), 0.0);
        EXPECT_EQ(r.GetSpace(-1), 0.0);
    }
    // A slab keeps its options in other bits; they count only with earthwork on.
    const Slab insulated(SNormalSlab::kEarthWork | SNormalSlab::kInsulation);
    EXPECT_EQ(SUnderSlabData(&insulated, &solid).GetFlags(), 5u);
    const Slab off(SNormalSlab::kInsulation | SNormalSlab::kVapourproof);
    EXPECT_EQ(SUnderSlabData(&off, &solid).GetFlags(), 0u);
    const Element plain(1, 1, 0, u"x", 0);
    EXPECT_EQ(SUnderSlabData(&plain, &solid).GetFlags(), 0u);
}

// Each class's current record: the base, then its values; read, then
// stored again byte for byte.
TEST(EarthWorkData, CurrentLayouts) {
    const Bytes base = Base(2);
    auto with = [&](Bytes own) {
        Bytes b = base;
        b.insert(b.end(), own.begin(), own.end());
        return b;
    };
    {
        const Bytes b = with(Bytes().f64(1.5));
        auto r = Read<SExcavationVolumeData>(b, false);
        EXPECT_EQ(r.GetVolume(), 1.5);
        EXPECT_EQ(r.GetParts(), 2);
        EXPECT_EQ(r.GetSpanID(), 5u);
        EXPECT_EQ(r.GetListSize(), CStringW(u"C"));
        EXPECT_EQ(Write(r, false), b);
        auto f = Read<SBackFillVolumeData>(b, false);
        EXPECT_EQ(f.GetVolume(), 1.5);
        EXPECT_EQ(Write(f, false), b);
        auto h = Read<SHeapFillVolumeData>(b, false);
        EXPECT_EQ(h.GetVolume(), 1.5);
        EXPECT_EQ(Write(h, false), b);
        auto s = Read<SSheathingSpaceData>(b, false);
        EXPECT_EQ(s.GetSpace(), 1.5);
        EXPECT_EQ(Write(s, false), b);
        auto g = Read<SGirderBottomSpaceData>(b, false);
        EXPECT_EQ(g.GetSpace(), 1.5);
        EXPECT_EQ(Write(g, false), b);
    }
    {
        const Bytes b = with(Bytes().f64(1).f64(2).f64(3));
        auto r = Read<SRubbleData>(b, false);
        EXPECT_EQ(r.GetSpace(), 1);
        EXPECT_EQ(r.GetVolume(), 2);
        EXPECT_EQ(r.GetBottomSpace(), 3);
        EXPECT_EQ(Write(r, false), b);
        auto s = Read<SBrokenStoneData>(b, false);
        EXPECT_EQ(s.GetSpace(), 1);
        EXPECT_EQ(s.GetVolume(), 2);
        EXPECT_EQ(s.GetBottomSpace(), 3);
        EXPECT_EQ(Write(s, false), b);
    }
    {
        const Bytes b = with(Bytes().f64(1).f64(2));
        auto r = Read<SLevelingConcreteData>(b, false);
        EXPECT_EQ(r.GetSpace(), 1);
        EXPECT_EQ(r.GetVolume(), 2);
        EXPECT_EQ(Write(r, false), b);
    }
    {
        const Bytes b = with(Bytes().f64(8).u32(6));
        auto r = Read<SUnderSlabData>(b, false);
        EXPECT_EQ(r.GetFlags(), 6u);
        EXPECT_EQ(r.GetSpace(1), 8);
        EXPECT_EQ(r.GetSpace(0), 0);
        EXPECT_EQ(Write(r, false), b);
    }
    // A default record: the base defaults and zero values.
    SSheathingSpaceData empty;
    EXPECT_EQ(Write(empty, false),
              Bytes().u32(kNone).u32(kNone).u32(kNone).u8(0).u8(0).u8(0).u8(0).f64(0.0));
    // A copy carries every field.
    auto r = Read<SUnderSlabData>(with(Bytes().f64(8).u32(6)), false);
    SUnderSlabData copy(r), assigned;
    assigned = r;
    EXPECT_EQ(Write(copy, false), Write(r, false));
    EXPECT_EQ(Write(assigned, false), Write(r, false));
}

// The older records: the base in its older form, a record version, the
// values; the parts byte (3 in both numberings) is converted by class.
TEST(EarthWorkData, OlderLayoutsAndPartConversions) {
    auto old = [](int32_t version, Bytes own) {
        Bytes b = OldBase(3).i32(version);
        b.insert(b.end(), own.begin(), own.end());
        return b;
    };
    const Bytes one = Bytes().f64(1.5);
    // Excavation: from record version 11 a parts code (3 slab -> 5), before
    // it an older base parts code (3 -> 4 column -> 2).
    auto e11 = Read<SExcavationVolumeData>(old(11, one), true);
    EXPECT_EQ(e11.GetParts(), 5);
    EXPECT_EQ(e11.GetVolume(), 1.5);
    EXPECT_EQ(e11.GetSpanID(), 5u);
    EXPECT_EQ(Read<SExcavationVolumeData>(old(10, one), true).GetParts(), 2);
    EXPECT_EQ(Read<SBackFillVolumeData>(old(10, one), true).GetParts(), 5);
    EXPECT_EQ(Read<SSheathingSpaceData>(old(10, one), true).GetParts(), 2);
    const Bytes three = Bytes().f64(1).f64(2).f64(3);
    EXPECT_EQ(Read<SBrokenStoneData>(old(10, three), true).GetParts(), 2);
    EXPECT_EQ(Read<SLevelingConcreteData>(old(10, Bytes().f64(1).f64(2)), true).GetParts(), 2);
    // These keep the byte as the base delivers it.
    auto rubble = Read<SRubbleData>(old(10, three), true);
    EXPECT_EQ(rubble.GetParts(), 3);
    EXPECT_EQ(rubble.GetBottomSpace(), 3);
    auto under = Read<SUnderSlabData>(old(10, Bytes().f64(8).u32(7)), true);
    EXPECT_EQ(under.GetParts(), 3);
    EXPECT_EQ(under.GetFlags(), 7u);
    EXPECT_EQ(Read<SGirderBottomSpaceData>(old(10, one), true).GetParts(), 3);
    // A parts byte of the older numbering moves up (10 -> 23) before the
    // class's conversion.
    Bytes moved = Bytes().i32(10).u32(1).u32(1).u8(0).u8(10).u8(0).u8(0).u8(0).i32(10).f64(0);
    EXPECT_EQ(Read<SGirderBottomSpaceData>(moved, true).GetParts(), 23);

    // Storing the older layout writes record version 11 for excavation and
    // 10 for the others.
    SExcavationVolumeData e;
    SUnderSlabData u;
    const Bytes oldDefault = Bytes().i32(10).u32(kNone).u32(kNone).u8(0xff).u8(0).u8(0).u8(0).u8(0);
    EXPECT_EQ(Write(e, true), Bytes(oldDefault).i32(11).f64(0));
    EXPECT_EQ(Write(u, true), Bytes(oldDefault).i32(10).f64(0).u32(0));
}

TEST(EarthWorkData, DamagedRecordsRaise) {
    const Bytes b = Bytes(Base(2)).f64(1).f64(2).f64(3);
    for (size_t cut : {size_t(0), size_t(5), size_t(15), b.size() - 1}) {
        const std::vector<BYTE> part(b.begin(), b.begin() + static_cast<long>(cut));
        SRubbleData r;
        EXPECT_THROW(Load(part, [&](CArchive& ar) { r.Serialize(ar, 27); }), CArchiveException) << cut;
        SRubbleData o;
        EXPECT_THROW(Load(part, [&](CArchive& ar) { o.SerializeOld(ar); }), CArchiveException) << cut;
    }
}
