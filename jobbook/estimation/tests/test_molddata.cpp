#include <gtest/gtest.h>

#include "jobbook/estimation/molddata.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "material/opening/opening.h"
#include "object/face.h"
#include "object/partstable.h"
#include "object/solid.h"

using estimationtest::Bytes;
using estimationtest::Element;
using estimationtest::Load;
using estimationtest::Store;

namespace {

constexpr int kAny = 0x7fffffff;

kivMoldData Entry(int cast, int form, int style, int type) {
    kivMoldData d;
    d.SetCast(cast);
    d.SetForm(form);
    d.SetStyle(style);
    d.SetType(type);
    return d;
}

// A flat face of the given signed area on a solid: a 1 mm wide strip from
// the origin (so the area comes out exactly), whose normal is turned for a
// negative area.
struct FaceSpec {
    double area;
    bool calculate, subtract;
    int cast, form, type;
};

void AddFace(SObject& solid, const FaceSpec& f) {
    const double y = 0.0;
    GPoints3d poly;
    poly.Add(GPoint3d(0, y, 0));
    poly.Add(GPoint3d(0, y + 1, 0));
    poly.Add(GPoint3d(std::fabs(f.area), y + 1, 0));
    poly.Add(GPoint3d(std::fabs(f.area), y, 0));
    SFaceData data(f.type, f.calculate, f.form, f.cast, 0);
    data.SetSubtract(f.subtract);
    const int i = solid.AddFace(poly, data);
    ASSERT_NE(i, 0x7fffffff);
    solid.m_faces[i].m_normal = GVector3d(0, 0, f.area < 0 ? -1 : 1);
}

// One record with two entries, kind 5 and kind 14.
SMoldData TwoEntries() {
    SObject solid;
    solid.m_spanID = 3;
    AddFace(solid, {2.5, true, false, 5, 1, 2});
    AddFace(solid, {-0.5, true, true, 14, 0, 6});
    const Element e(0x20, 1, 4, u"柱", 4);
    return SMoldData(&e, &solid);
}

}  // namespace

TEST(MoldData, EntryFromFaceAndAreas) {
    SObject solid;
    const FaceSpec faces[] = {
        {1.0, true, false, 3, 1, 2},    // counted
        {1.0, true, true, 4, 0, 0},     // deducted
        {1.0, false, true, 5, 0, 1},    // not calculated
    };
    for (const FaceSpec& f : faces) AddFace(solid, f);
    const kivMoldData counted(solid.m_faces[0], 0), deducted(solid.m_faces[1], 0), off(solid.m_faces[2], 0);
    EXPECT_EQ(counted.GetCast(), 3);
    EXPECT_EQ(counted.GetForm(), 1);
    EXPECT_EQ(counted.GetType(), 2);
    EXPECT_EQ(counted.GetStyle(), 1);
    EXPECT_DOUBLE_EQ(counted.GetSpace(false), 1.0);
    EXPECT_DOUBLE_EQ(counted.GetSpace(true), 1.0);
    EXPECT_EQ(deducted.GetStyle(), 2);
    EXPECT_DOUBLE_EQ(deducted.GetSpace(false), 0.0);
    EXPECT_DOUBLE_EQ(deducted.GetSpace(true), 1.0);
    EXPECT_EQ(off.GetStyle(), 0);
    EXPECT_EQ(off.GetType(), 1);
    EXPECT_DOUBLE_EQ(off.GetArea(), 0.0);

    kivMoldData both = Entry(1, 0, 3, 0);
    both += counted;
    EXPECT_DOUBLE_EQ(both.GetSpace(false), 1.0);
    EXPECT_EQ(both.GetStyle(), 3);  // adding moves the area only
    kivMoldData setter;
    setter.SetStyle(0x1fe);  // low byte: deducted plus bits no query reads
    EXPECT_EQ(setter.GetStyle(), 0xfe);
    EXPECT_TRUE(Entry(1, 2, 3, 4) == Entry(1, 2, 3, 4));
    EXPECT_TRUE(Entry(1, 2, 3, 4) != Entry(1, 2, 3, 5));
}

TEST(MoldData, RecordKeepsFacesAboveTheThreshold) {
    SObject solid;
    solid.m_spanID = 8;
    const FaceSpec faces[] = {
        {0.0001, true, false, 1, 0, 2},    // too small
        {0.00011, true, false, 2, 0, 2},   // kept
        {-0.00011, true, false, 3, 0, 2},  // kept, negative
        {-0.0001, true, false, 4, 0, 2},   // too small
        {5.0, false, false, 5, 0, 2},      // not calculated
        {7.0, true, false, 6, 0, 2},
        {3.0, true, false, 6, 0, 2},       // equal bytes: its own entry
    };
    for (const FaceSpec& f : faces) AddFace(solid, f);
    const Element e(0x20, 1, 4, u"柱", 4);
    SMoldData r(&e, &solid);
    EXPECT_EQ(r.GetSpanID(), 8u);
    EXPECT_EQ(r.GetParts(), 4);
    ASSERT_EQ(r.GetDataSize(), 4);
    EXPECT_EQ(r[0].GetCast(), 2);
    EXPECT_NEAR(r[0].GetArea(), 0.00011, 1e-12);
    EXPECT_EQ(r[1].GetCast(), 3);
    EXPECT_NEAR(r[1].GetArea(), -0.00011, 1e-12);
    EXPECT_DOUBLE_EQ(r.GetData(2).GetArea(), 7.0);
    EXPECT_DOUBLE_EQ(r.GetData(3).GetArea(), 3.0);

    r += Entry(6, 0, 1, 2);  // zero area: merges into the first equal entry
    kivMoldData more(solid.m_faces[6], 0);
    r += more;
    EXPECT_EQ(r.GetDataSize(), 4);
    EXPECT_DOUBLE_EQ(r[2].GetArea(), 10.0);
    EXPECT_DOUBLE_EQ(r[3].GetArea(), 3.0);
    r += Entry(6, 0, 2, 2);
    EXPECT_EQ(r.GetDataSize(), 5);

    SObject unmarked;
    AddFace(unmarked, {4.0, false, false, 1, 0, 0});
    EXPECT_EQ(SMoldData(&e, &unmarked).GetDataSize(), 0);
}

TEST(MoldData, SpaceQueries) {
    SMoldData r;
    const struct {
        int cast, form, style, type;
        double area;
    } entries[] = {{1, 0, 1, 2, 10}, {1, 0, 2, 2, 20}, {1, 1, 1, 2, 40}, {2, 0, 1, 0, 80}, {2, 0, 0, 0, 160}};
    for (const auto& e : entries) {
        kivMoldData d = Entry(e.cast, e.form, e.style, e.type);
        // The area comes from a measured face, added to an entry of these bytes.
        d += [&] {
            SObject s;
            AddFace(s, {e.area, true, false, 0, 0, 0});
            return kivMoldData(s.m_faces[0], 0);
        }();
        r += d;
    }
    const struct {
        bool deducted;
        int cast, form, type;
        double sum;
    } cases[] = {
        {true, kAny, kAny, kAny, 150}, {false, kAny, kAny, kAny, 130}, {false, 1, kAny, kAny, 50},
        {true, 1, 0, 2, 30},           {false, 1, 0, 2, 10},           {false, kAny, kAny, 0, 80},
        {true, 3, kAny, kAny, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(r.GetSpace(c.deducted, c.cast, c.form, c.type), c.sum) << c.deducted << c.cast << c.form;
}

TEST(MoldData, CurrentLayout) {
    SMoldData r = TwoEntries();
    const Bytes golden = Bytes()
                             .u32(0x20)
                             .u32(1)
                             .u32(3)
                             .u8(4)
                             .str({0x92, 0x8C})
                             .str({'C', '1'})
                             .str({'6', '0', '0', 'x', '6', '0', '0'})
                             .u16(2)
                             .u8(5).u8(1).u8(1).u8(2).f64(2.5)
                             .u8(14).u8(0).u8(2).u8(6).f64(-0.5);
    EXPECT_EQ(Store([&](CArchive& ar) { r.Serialize(ar, 27); }), golden);
    SMoldData back;
    EXPECT_TRUE(Load(golden, [&](CArchive& ar) { back.Serialize(ar, 27); }));
    ASSERT_EQ(back.GetDataSize(), 2);
    EXPECT_EQ(back[1].GetType(), 6);
    EXPECT_DOUBLE_EQ(back[1].GetArea(), -0.5);
    EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar, 27); }), golden);

    const SMoldData copy(back);
    EXPECT_EQ(Store([&](CArchive& ar) { const_cast<SMoldData&>(copy).Serialize(ar, 27); }), golden);
}

TEST(MoldData, OldLayout) {
    SMoldData r = TwoEntries();
    // Kind 5 is old kind 4, kind 14 old kind 10; parts 4 stays 4.
    const Bytes golden = Bytes()
                             .i32(10)
                             .u32(0x20)
                             .u32(1)
                             .u8(3)
                             .u8(4)
                             .str({0x92, 0x8C})
                             .str({'C', '1'})
                             .str({'6', '0', '0', 'x', '6', '0', '0'})
                             .u32(10)
                             .u32(2)
                             .u32(0x02010104).f64(2.5)
                             .u32(0x0602000A).f64(-0.5);
    EXPECT_EQ(Store([&](CArchive& ar) { r.SerializeOld(ar); }), golden);
    SMoldData back;
    EXPECT_TRUE(Load(golden, [&](CArchive& ar) { back.SerializeOld(ar); }));
    ASSERT_EQ(back.GetDataSize(), 2);
    EXPECT_EQ(back[0], r[0]);
    EXPECT_EQ(back[1], r[1]);
    EXPECT_EQ(back.GetSpanID(), 3u);

    // Every kind comes back as the old numbering can tell it.
    for (int k = 0; k <= 21; ++k) {
        SMoldData one;
        one += Entry(k, 1, 1, 2);
        SMoldData read;
        EXPECT_TRUE(Load(Store([&](CArchive& ar) { one.SerializeOld(ar); }), [&](CArchive& ar) { read.SerializeOld(ar); }));
        ASSERT_EQ(read.GetDataSize(), 1);
        EXPECT_EQ(read[0].GetCast(), SCastList::From(SCastList::To(k, 0), 0)) << k;
        EXPECT_EQ(read[0].GetForm(), 1);
        EXPECT_EQ(read[0].GetType(), 2);
    }
}

TEST(MoldData, OpeningAndDrainRecords) {
    const Element e(0x30, 2, 7, u"窓", 4);
    SDrainMoldData drain(&e, 5, 1234.5);
    EXPECT_EQ(drain.GetSpanID(), 0u);
    EXPECT_DOUBLE_EQ(drain.GetLength(), 1234.5);
    const Bytes drainBytes = Bytes().u32(0x30).u32(2).u32(0).u8(7).str({0x91, 0x8B}).str({'C', '1'})
                                 .str({'6', '0', '0', 'x', '6', '0', '0'}).f64(1234.5);
    EXPECT_EQ(Store([&](CArchive& ar) { drain.Serialize(ar, 27); }), drainBytes);
    SDrainMoldData drainBack;
    EXPECT_TRUE(Load(drainBytes, [&](CArchive& ar) { drainBack.Serialize(ar, 27); }));
    EXPECT_DOUBLE_EQ(drainBack.GetLength(), 1234.5);
    const Bytes drainOld = Bytes().i32(10).u32(0x30).u32(2).u8(0).u8(7).str({0x91, 0x8B}).str({'C', '1'})
                               .str({'6', '0', '0', 'x', '6', '0', '0'}).u32(10).f64(1234.5);
    EXPECT_EQ(Store([&](CArchive& ar) { drain.SerializeOld(ar); }), drainOld);
    SDrainMoldData drainOldBack;
    EXPECT_TRUE(Load(drainOld, [&](CArchive& ar) { drainOldBack.SerializeOld(ar); }));
    EXPECT_EQ(drainOldBack.GetName(), CStringW(u"窓"));
    EXPECT_DOUBLE_EQ(drainOldBack.GetLength(), 1234.5);

    SOpening opening;
    SOpeningMoldData o(&opening, 5);
    EXPECT_EQ(o.GetSpanID(), 0u);
    EXPECT_DOUBLE_EQ(o.GetOpeningSpace(), opening.GetOpeningSpace());
    EXPECT_DOUBLE_EQ(o.GetShapeSpace(), opening.GetShapeSpace());

    // The opening area is stored before the shape area.
    const Bytes openingBytes =
        Bytes().u32(0x31).u32(1).u32(0).u8(7).str({}).str({}).str({}).f64(30.0).f64(4.0);
    SOpeningMoldData read;
    EXPECT_TRUE(Load(openingBytes, [&](CArchive& ar) { read.Serialize(ar, 27); }));
    EXPECT_DOUBLE_EQ(read.GetOpeningSpace(), 30.0);
    EXPECT_DOUBLE_EQ(read.GetShapeSpace(), 4.0);
    EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar, 27); }), openingBytes);
    const Bytes openingOld =
        Bytes().i32(10).u32(0x31).u32(1).u8(0).u8(7).str({}).str({}).str({}).u32(10).f64(30.0).f64(4.0);
    EXPECT_EQ(Store([&](CArchive& ar) { read.SerializeOld(ar); }), openingOld);
    SOpeningMoldData oldBack;
    EXPECT_TRUE(Load(openingOld, [&](CArchive& ar) { oldBack.SerializeOld(ar); }));
    EXPECT_DOUBLE_EQ(oldBack.GetShapeSpace(), 4.0);
    SOpeningMoldData assigned;
    assigned = oldBack;
    EXPECT_EQ(assigned.GetMaterialID(), 0x31u);
    EXPECT_DOUBLE_EQ(assigned.GetOpeningSpace(), 30.0);
}

TEST(MoldData, DamagedInputRaises) {
    const Bytes base = Bytes().u32(1).u32(1).u32(1).u8(0).u8(0).u8(0).u8(0);
    const Bytes oldBase = Bytes().i32(10).u32(1).u32(1).u8(0).u8(0).u8(0).u8(0).u8(0);
    struct Case {
        const char* what;
        Bytes bytes;
        bool old;
    } cases[] = {
        {"count beyond the data", Bytes(base).u16(3).u8(1).u8(1).u8(1).u8(1).f64(1), false},
        {"huge count", Bytes(base).u16(0xffff).u32(0xfffffff0u), false},
        {"entry cut short", Bytes(base).u16(1).u8(1).u8(1).u8(1), false},
        {"no count", Bytes(base), false},
        {"negative old count", Bytes(oldBase).u32(10).i32(-1), true},
        {"old count beyond the data", Bytes(oldBase).u32(10).i32(100000).u32(1).f64(1), true},
        {"old version word missing", Bytes(oldBase), true},
    };
    for (const Case& c : cases) {
        SMoldData r;
        EXPECT_THROW(Load(c.bytes, [&](CArchive& ar) { c.old ? r.SerializeOld(ar) : r.Serialize(ar, 27); }),
                     CArchiveException)
            << c.what;
    }
    SDrainMoldData d;
    EXPECT_THROW(Load(Bytes(base).u32(0), [&](CArchive& ar) { d.Serialize(ar, 27); }), CArchiveException);
    SOpeningMoldData o;
    EXPECT_THROW(Load(Bytes(oldBase).u32(10).f64(1), [&](CArchive& ar) { o.SerializeOld(ar); }), CArchiveException);
}
