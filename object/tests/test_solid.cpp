#include "object/partstable.h"
#include "object/solid.h"

#include "solid_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace solidtest;

namespace {

Bytes Bounds(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return Golden().d(x1).d(y1).d(z1).d(x2).d(y2).d(z2);
}

void ExpectSameShape(const SObject& a, const SObject& b)
{
    ASSERT_EQ(a.m_points.GetSize(), b.m_points.GetSize());
    for (int i = 0; i < int(a.m_points.GetSize()); ++i)
        EXPECT_TRUE(GPoint3d::ComparePrecision(a.m_points[i], b.m_points[i])) << i;
    ASSERT_EQ(a.m_faces.GetSize(), b.m_faces.GetSize());
    for (int i = 0; i < int(a.m_faces.GetSize()); ++i) {
        EXPECT_EQ(a.m_faces[i], b.m_faces[i]) << i;
        EXPECT_EQ(static_cast<const SArray<int>&>(a.m_faces[i]), static_cast<const SArray<int>&>(b.m_faces[i])) << i;
        EXPECT_EQ(b.m_faces[i].GetParent(), &b);
    }
    EXPECT_EQ(a.m_bounds, b.m_bounds);
}

void Stamp(SObject& s)
{
    s.m_elementID = 12;
    s.m_floorID = 3;
    s.m_term = 5;
    s.m_floorRank = -1;
    s.m_baseParts = 4;
    s.m_parts = 12;
    s.m_extraID = 65;
    s.m_spanID = 70;
    s.m_setup = 1;
}

TEST(SObject, DefaultStoresIn80Bytes)
{
    const SObject s;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.m_faces.GetParent(), &s);
    const Bytes bytes = Store([&](CArchive& ar) { const_cast<SObject&>(s).Serialize(ar, 0); });
    const Bytes expected = Cat({Golden().u32(0x7fffffff).u16(0).u16(0), Bounds(0, 0, 0, 0, 0, 0),
                                Golden().u32(0x7fffffff).u16(0).i32(0), U8({0, 0}),
                                Golden().u32(0x7fffffff).u32(0x7fffffff).i32(0)});
    ASSERT_EQ(bytes.size(), 80u);
    EXPECT_EQ(bytes, expected);

    SObject back;
    Stamp(back);
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 0); });
    EXPECT_EQ(back.m_elementID, 0x7fffffffu);
    EXPECT_EQ(back.m_floorID, 0x7fffffffu);
    EXPECT_EQ(back.m_spanID, 0x7fffffffu);
    EXPECT_EQ(back.m_extraID, 0x7fffffffu);
    EXPECT_EQ(back.m_term, 0);
    EXPECT_EQ(back.m_floorRank, 0);
    EXPECT_EQ(back.m_baseParts, 0);
    EXPECT_EQ(back.m_parts, 0);
    EXPECT_EQ(back.m_setup, 0);
}

TEST(SObject, CurrentLayoutFieldOrderAndRoundTrip)
{
    SObject s;
    BuildUnitCube(s);
    Stamp(s);
    const Bytes bytes = Store([&](CArchive& ar) { s.Serialize(ar, 0); });
    const size_t faces = 2 + 6 * (2 + 16 + 10 + 32);
    ASSERT_EQ(bytes.size(), 4 + 2 + 8 * 24 + faces + 48 + 24u);
    // The attribute tail: floor, term, rank, base, parts, span, extra, set-up.
    const Bytes tail = Cat({Golden().u32(3).u16(5).i32(-1), U8({4, 12}), Golden().u32(70).u32(65).i32(1)});
    EXPECT_EQ(Bytes(bytes.end() - 24, bytes.end()), tail);
    EXPECT_EQ(Bytes(bytes.end() - 72, bytes.end() - 24), Bounds(0, 0, 0, 1, 1, 1));

    SObject back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 0); });
    ExpectSameShape(s, back);
    EXPECT_EQ(back.m_elementID, 12u);
    EXPECT_EQ(back.m_floorID, 3u);
    EXPECT_EQ(back.m_term, 5);
    EXPECT_EQ(back.m_floorRank, -1);
    EXPECT_EQ(back.m_baseParts, 4);
    EXPECT_EQ(back.m_parts, 12);
    EXPECT_EQ(back.m_extraID, 65u);
    EXPECT_EQ(back.m_spanID, 70u);
    EXPECT_EQ(back.m_setup, 1);
}

// A damaged document whose faces refer past the points must not lead to
// reads out of range: such indices are dropped as the solid loads.
TEST(SObject, LoadingDropsIndicesBeyondThePoints)
{
    SObject s;
    for (const GPoint3d& p : {GPoint3d(0, 0, 0), GPoint3d(1, 0, 0), GPoint3d(0, 1, 0)})
        s.m_points.Add(p);
    SFace face(&s);
    for (int i : {0, 7, 1, -4, 2, 3})
        face.Add(i);
    s.m_faces.Add(face);
    const Bytes bytes = Store([&](CArchive& ar) { s.Serialize(ar, 0); });

    // Read whole, and cut short after the faces: the caller may keep a
    // partly read solid, so it must be safe to measure either way.
    for (size_t cut : {size_t(0), size_t(20)}) {
        SObject back;
        const Bytes part(bytes.begin(), bytes.end() - cut);
        if (cut)
            EXPECT_THROW(Load(part, [&](CArchive& ar) { back.Serialize(ar, 0); }), CArchiveException);
        else
            Load(part, [&](CArchive& ar) { back.Serialize(ar, 0); });
        ASSERT_EQ(back.m_faces.GetSize(), 1);
        const SFace& f = back.m_faces[0];
        ASSERT_EQ(f.GetSize(), 3);
        EXPECT_EQ(f[0], 0);
        EXPECT_EQ(f[1], 1);
        EXPECT_EQ(f[2], 2);
        EXPECT_GT(std::abs(f.GetSpace()), 0);
    }
    // The older layout cut short before its final compile.
    const Bytes old = Store([&](CArchive& ar) { s.SerializeOld(ar); });
    SObject back;
    EXPECT_THROW(Load(Bytes(old.begin(), old.end() - 30), [&](CArchive& ar) { back.SerializeOld(ar); }),
                 CArchiveException);
    ASSERT_EQ(back.m_faces.GetSize(), 1);
    EXPECT_EQ(back.m_faces[0].GetSize(), 3);
}

TEST(SObject, OlderLayoutStoresVersion14)
{
    SObject s;
    Stamp(s);
    s.m_bounds = SRect3d(1, 2, 3, 4, 5, 6);
    s.m_setup = 0x101;
    const Bytes bytes = Store([&](CArchive& ar) { s.SerializeOld(ar); });
    // Base parts 4 (柱) is 3 in the version 1 numbering; parts 12 is 9 in the
    // version 0 numbering; span 70 and extra 65 keep 6 bits; term 5 is a flag.
    const DWORD packed = 3 | (9 << 8) | (6 << 16) | (1 << 22) | (1u << 28);
    const Bytes expected = Cat({Golden().i32(14).u32(12).i32(0).i32(10).i32(0), Golden().i32(11).u32(packed).u32(3).i32(-1),
                                Bounds(1, 2, 3, 4, 5, 6), U8({1})});
    EXPECT_EQ(bytes, expected);

    SObject back;
    Load(bytes, [&](CArchive& ar) { back.SerializeOld(ar); });
    EXPECT_EQ(back.m_elementID, 12u);
    EXPECT_EQ(back.m_floorID, 3u);
    EXPECT_EQ(back.m_floorRank, -1);
    EXPECT_EQ(back.m_baseParts, 4);
    EXPECT_EQ(back.m_parts, 9);
    EXPECT_EQ(back.m_spanID, 6u);
    EXPECT_EQ(back.m_extraID, 1u);
    EXPECT_EQ(back.m_term, 1);
    EXPECT_EQ(back.m_setup, 1);
}

TEST(SObject, OlderLayoutRoundTripsAShape)
{
    SObject s;
    BuildUnitCube(s);
    Stamp(s);
    s.m_faces[1].m_cast = 4;
    s.m_faces[1].m_contact = 14;
    const Bytes bytes = Store([&](CArchive& ar) { s.SerializeOld(ar); });
    SObject back;
    Load(bytes, [&](CArchive& ar) { back.SerializeOld(ar); });
    ExpectSameShape(s, back);
    EXPECT_EQ(back.m_faces[1].m_cast, 4);
    EXPECT_EQ(back.m_faces[1].m_contact, 14);
}

// Version 13: faces in their older form, then the header as 12 raw bytes
// (floor ID, rank, packed word) without any mapping of codes.
TEST(SObject, OlderVersion13RawHeader)
{
    const struct {
        int parts, expected;
    } cases[] = {{12, 25}, {255, 255}, {3, 3}};
    for (const auto& c : cases) {
        const DWORD packed = 4 | (DWORD(c.parts) << 8) | (63u << 16) | (2u << 22) | (0xFu << 28);
        const Bytes bytes = Cat({Golden().i32(13).u32(9).i32(0).i32(10).i32(0), Golden().u32(8).i32(7).u32(packed),
                                 Bounds(0, 0, 0, 0, 0, 0), U8({1})});
        SObject s;
        Load(bytes, [&](CArchive& ar) { s.SerializeOld(ar); });
        EXPECT_EQ(s.m_parts, c.expected) << c.parts;
        EXPECT_EQ(s.m_baseParts, 4);
        EXPECT_EQ(s.m_floorID, 8u);
        EXPECT_EQ(s.m_floorRank, 7);
        EXPECT_EQ(s.m_spanID, 63u);
        EXPECT_EQ(s.m_extraID, 2u);
        EXPECT_EQ(s.m_term, 1); // only bit 28
        EXPECT_EQ(s.m_setup, 1);
    }
}

// Versions 12 and below keep faces inline with one packed word each; the
// solid is compiled after loading.
Bytes InlineSquare(int32_t version, DWORD faceWord, const Bytes& header, bool setupByte)
{
    Bytes points = Golden().i32(5);
    for (const GPoint3d& p : {GPoint3d(0, 0, 0), GPoint3d(1, 0, 0), GPoint3d(1, 1, 0), GPoint3d(0, 1, 0),
                              GPoint3d(0, 0, 1e-9)}) // the last one is the first again
        points = Cat({points, Golden().d(p.x).d(p.y).d(p.z)});
    const Bytes face = Cat({Golden().i32(6).i32(0).i32(1).i32(2).i32(3).i32(4).i32(10), Golden().d(0).d(0).d(1).d(1),
                            Golden().u32(faceWord)});
    return Cat({Golden().i32(version).u32(42), points, Golden().i32(1), face, header, Bounds(0, 0, 0, 1, 1, 0),
                setupByte ? U8({1}) : Bytes()});
}

TEST(SObject, OlderInlineFaces)
{
    // Type 3, form 1, kind 13 and contact 20 as stored, all four flag bits.
    const DWORD word = 0x3F140113;
    const DWORD packed = 18 | (5 << 8);
    const struct {
        int32_t version;
        Bytes header;
        bool setupByte;
        int32_t rank;
        int32_t setup;
    } cases[] = {
        {12, Golden().u32(6).i32(-1).u32(packed), true, -1, 1},
        {11, Golden().u32(6).u32(packed), true, 0, 1},
        {10, Golden().u32(6).u32(packed), false, 0, 0},
    };
    for (const auto& c : cases) {
        SObject s;
        Load(InlineSquare(c.version, word, c.header, c.setupByte), [&](CArchive& ar) { s.SerializeOld(ar); });
        EXPECT_EQ(s.m_elementID, 42u);
        EXPECT_EQ(s.m_floorID, 6u);
        EXPECT_EQ(s.m_floorRank, c.rank);
        EXPECT_EQ(s.m_baseParts, 18);
        EXPECT_EQ(s.m_parts, 5);
        EXPECT_EQ(s.m_setup, c.setup) << c.version;
        ASSERT_EQ(s.m_faces.GetSize(), 1);
        const SFace& f = s.m_faces[0];
        EXPECT_EQ(f.m_type, 3);
        EXPECT_EQ(f.m_form, 1);
        EXPECT_EQ(f.m_cast, 0x13);
        EXPECT_EQ(f.m_contact, 0x14);
        EXPECT_EQ(f.m_flags, 0xF);
        EXPECT_EQ(f.m_linkID, 0x7fffffffu);
        EXPECT_EQ(f.GetParent(), &s);
        // Compiled: index 10 dropped, point 4 merged into point 0 and the
        // repeated vertex removed.
        ASSERT_EQ(s.m_points.GetSize(), 4);
        ASSERT_EQ(f.GetSize(), 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(f[k], k);
    }
}

TEST(SObject, OlderLayoutRefusesDamagedCounts)
{
    SObject s;
    EXPECT_THROW(Load(Golden().i32(14).u32(1).i32(-2), [&](CArchive& ar) { s.SerializeOld(ar); }), CException);
    EXPECT_THROW(Load(Golden().i32(14).u32(1).i32(0x10000000), [&](CArchive& ar) { s.SerializeOld(ar); }),
                 CArchiveException);
    EXPECT_THROW(Load(Golden().i32(12).u32(1).i32(0).i32(0x7fffffff), [&](CArchive& ar) { s.SerializeOld(ar); }),
                 CArchiveException);
    EXPECT_THROW(Load(Cat({Golden().i32(12).u32(1).i32(0).i32(1).i32(-1), Bytes(64, 0)}),
                      [&](CArchive& ar) { s.SerializeOld(ar); }),
                 CInvalidArgException);
}

TEST(SObject, InitPointFindsTheSameVertexWithin1e8)
{
    SObject s;
    EXPECT_EQ(s.InitPoint(GPoint3d(0, 2, 3)), 0);
    EXPECT_EQ(s.m_bounds, SRect3d(0, 2, 3, 0, 2, 3));
    EXPECT_EQ(s.InitPoint(GPoint3d(5e-9, 2 - 5e-9, 3 + 5e-9)), 0);
    EXPECT_EQ(s.InitPoint(GPoint3d(2e-8, 2, 3)), 1);
    // Both are within 1e-8 of this one: the later point is found first.
    EXPECT_EQ(s.InitPoint(GPoint3d(1e-8, 2, 3)), 1);
    EXPECT_EQ(s.InitPoint(GPoint3d(-1, 5, 0)), 2);
    EXPECT_DOUBLE_EQ(s.m_bounds.x1, -1);
    EXPECT_DOUBLE_EQ(s.m_bounds.y2, 5);
    EXPECT_DOUBLE_EQ(s.m_bounds.z1, 0);
    EXPECT_DOUBLE_EQ(s.m_bounds.z2, 3);
}

// With a point lookup InitPoint must find the same indices as the scan:
// across grid cell boundaries, far out, for points that equal nothing, and
// after points were added or removed beside it.
TEST(SObject, PointLookupFindsWhatTheScanFinds)
{
    const double e = 1e-8;
    const std::vector<GPoint3d> probes = {
        GPoint3d(1, 1, 1),          GPoint3d(1 - e / 2, 1, 1),       GPoint3d(1 + e / 2, 1, 1 - e),
        GPoint3d(-e / 2, 0, 0),     GPoint3d(e / 2, 0, 0),           GPoint3d(0, 0, 0),
        GPoint3d(-1, -1 + e, -1),   GPoint3d(-1 + 1.5 * e, -1, -1),  GPoint3d(2e12, 5, 5),
        GPoint3d(2e12, 5, 5 + e),   GPoint3d(1e12 - e / 2, 0, 0),    GPoint3d(1e12 + e / 2, 0, 0),
        GPoint3d(NAN, 0, 0),        GPoint3d(INFINITY, 0, 0),        GPoint3d(INFINITY, 0, 0),
        GPoint3d(12345.678, 0.5, 3), GPoint3d(12345.678 + e, 0.5, 3), GPoint3d(1, 1, 1 + 2 * e),
        GPoint3d(4e199, -4e199, 0),  GPoint3d(4e199, -4e199, 0),     GPoint3d(-1e300, 1, 1),
    };
    SObject scan, grid;
    {
        SObject::PointLookup lookup(&grid);
        for (size_t i = 0; i < probes.size(); ++i) {
            EXPECT_EQ(grid.InitPoint(probes[i]), scan.InitPoint(probes[i])) << i;
            if (i == 5) { // added beside InitPoint: taken in all the same
                scan.m_points.Add(GPoint3d(7, 7, 7));
                grid.m_points.Add(GPoint3d(7, 7, 7));
            }
        }
        EXPECT_EQ(grid.InitPoint(GPoint3d(7, 7, 7 + e / 2)), scan.InitPoint(GPoint3d(7, 7, 7 + e / 2)));
        // Emptied meanwhile: starts over.
        scan.RemoveAll();
        grid.RemoveAll();
        EXPECT_EQ(grid.InitPoint(GPoint3d(7, 7, 7)), 0);
        EXPECT_EQ(grid.InitPoint(GPoint3d(1, 1, 1)), 1);
    }
    EXPECT_EQ(grid.InitPoint(GPoint3d(1, 1, 1 + e)), 1); // scanning again
}

// The same for Compile, which looks points up in a grid of the kept ones.
TEST(SObject, CompileMergesAcrossGridCells)
{
    const double e = 1e-8;
    SObject s;
    for (const GPoint3d& p : {GPoint3d(1 - e / 4, 0, 0), GPoint3d(5, 5, 5), GPoint3d(1 + e / 2, 0, 0),
                              GPoint3d(-e / 4, 2, 0), GPoint3d(e / 4, 2, 0), GPoint3d(3e12, 0, 0),
                              GPoint3d(3e12, 0, e / 2)})
        s.m_points.Add(p);
    SFace f(&s);
    for (int i = 0; i < 7; ++i)
        f.Add(i);
    s.m_faces.Add(f);
    s.Compile();
    ASSERT_EQ(s.m_points.GetSize(), 4);
    ASSERT_EQ(s.m_faces[0].GetSize(), 5); // repeated neighbours dropped
    const std::vector<int> got = {s.m_faces[0][0], s.m_faces[0][1], s.m_faces[0][2], s.m_faces[0][3],
                                  s.m_faces[0][4]};
    EXPECT_EQ(got, (std::vector<int>{0, 1, 0, 2, 3}));
}

TEST(SObject, CompileDropsMergesAndShortens)
{
    SObject s;
    for (int i = 0; i < 8; ++i)
        s.m_points.Add(GPoint3d(i, 0, 0));
    s.m_points[3] = GPoint3d(2 + 1e-9, 0, 0); // merges into point 2
    SFace a(&s), b(&s);
    for (int i : {0, 10, 2, 3, 4}) // 10 refers to no point
        a.Add(i);
    for (int i : {7, 7, 7}) // one point only: the face ends with no index
        b.Add(i);
    s.m_faces.Add(a);
    s.m_faces.Add(b);
    s.Compile();
    ASSERT_EQ(s.m_points.GetSize(), 4); // 1, 5 and 6 were unused, 3 merged
    EXPECT_EQ(s.m_points[1], GPoint3d(2, 0, 0));
    EXPECT_EQ(s.m_points[3], GPoint3d(7, 0, 0));
    ASSERT_EQ(s.m_faces[0].GetSize(), 3);
    EXPECT_EQ(s.m_faces[0][0], 0);
    EXPECT_EQ(s.m_faces[0][1], 1);
    EXPECT_EQ(s.m_faces[0][2], 2);
    EXPECT_EQ(s.m_faces[1].GetSize(), 0);
    EXPECT_EQ(s.m_bounds, SRect3d(0, 0, 0, 7, 0, 0));

    // No face left to use a point: no points and null bounds.
    SObject bare;
    bare.InitPoint(GPoint3d(3, 3, 3));
    bare.Compile();
    EXPECT_EQ(bare.m_points.GetSize(), 0);
    EXPECT_TRUE(bare.m_bounds.IsRectNull());
}

TEST(SObject, CompileMapsToTheNearestKeptPoint)
{
    const struct {
        double second, third;
        int expected;
    } cases[] = {
        {1.5e-8, 1e-8, 1}, // within 1e-8 of both kept points: the nearer
        {2e-8, 1e-8, 1},   // equally near: the later kept point
        {3e-8, 1e-8, 0},
    };
    for (const auto& c : cases) {
        SObject s;
        for (double x : {0.0, c.second, c.third, 5.0})
            s.m_points.Add(GPoint3d(x, 0, 0));
        SFace keep(&s), probe(&s);
        for (int i : {0, 1, 3})
            keep.Add(i);
        for (int i : {2, 3, 0})
            probe.Add(i);
        s.m_faces.Add(keep);
        s.m_faces.Add(probe);
        s.Compile();
        ASSERT_EQ(s.m_points.GetSize(), 3) << c.second;
        EXPECT_EQ(s.m_faces[1][0], c.expected) << c.second;
    }
}

TEST(SObject, CopiesReparentFacesAndComparesByIdentity)
{
    SObject cube;
    BuildUnitCube(cube);
    Stamp(cube);
    const SObject copy(cube);
    ExpectSameShape(cube, copy);
    EXPECT_EQ(copy.m_setup, 1);
    EXPECT_EQ(copy.m_faces.GetParent(), &copy);
    EXPECT_TRUE(copy != cube);
    EXPECT_TRUE(cube == cube);

    SObject assigned;
    assigned = cube;
    ExpectSameShape(cube, assigned);
    EXPECT_EQ(assigned.m_spanID, 70u);

    SObject shape;
    shape.CopyShape(&cube);
    ExpectSameShape(cube, shape);
    EXPECT_EQ(shape.m_spanID, 0x7fffffffu);
    SObject data;
    data.CopyData(&cube);
    EXPECT_TRUE(data.IsEmpty());
    EXPECT_EQ(data.m_extraID, 65u);
    EXPECT_EQ(data.m_setup, 1);

    assigned.RemoveAll();
    EXPECT_TRUE(assigned.IsEmpty());
    EXPECT_EQ(assigned.m_points.GetSize(), 0);
    EXPECT_EQ(assigned.m_bounds, cube.m_bounds); // bounds and attributes stay
    EXPECT_EQ(assigned.m_elementID, 12u);

    SObject pointsOnly;
    pointsOnly.InitPoint(GPoint3d(1, 1, 1));
    EXPECT_TRUE(pointsOnly.IsEmpty());
}

TEST(SObject, SolidOrder)
{
    struct Keys {
        WORD term;
        BYTE base;
        int32_t rank;
        DWORD id;
    };
    const struct {
        Keys a, b;
        int order; // sign of a compared with b
    } cases[] = {
        {{1, 9, 9, 9}, {2, 0, 0, 0}, -1},
        {{2, 3, 9, 9}, {2, 4, 0, 0}, -1},
        {{2, 4, -1, 9}, {2, 4, 0, 0}, -1}, // the rank of a floor not found comes first
        {{2, 4, 0x3000000, 0}, {2, 4, 5, 9}, 1},
        {{2, 4, 5, 7}, {2, 4, 5, 8}, -1},
        {{2, 4, 5, 8}, {2, 4, 5, 8}, 0},
        {{0, 0, 0, 0x7ffffffe}, {0, 0, 0, 1}, 1},
    };
    for (const auto& c : cases) {
        SObject a, b;
        a.m_term = c.a.term, a.m_baseParts = c.a.base, a.m_floorRank = c.a.rank, a.m_elementID = c.a.id;
        b.m_term = c.b.term, b.m_baseParts = c.b.base, b.m_floorRank = c.b.rank, b.m_elementID = c.b.id;
        EXPECT_EQ(a < b, c.order < 0);
        EXPECT_EQ(a > b, c.order > 0);
        EXPECT_EQ(b < a, c.order > 0);
        const SObject* pa = &a;
        const SObject* pb = &b;
        const int cmp = SObject::Compare(&pa, &pb);
        EXPECT_EQ((cmp > 0) - (cmp < 0), c.order);
    }
}

TEST(SObject, RunTimeClass)
{
    const CRuntimeClass* rc = SObject::GetThisClass();
    EXPECT_STREQ(rc->m_lpszClassName, "SObject");
    EXPECT_EQ(rc->m_wSchema, VERSIONABLE_SCHEMA | 10);
    CObject* created = rc->CreateObject();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(SObject)));
    EXPECT_EQ(static_cast<SObject*>(created)->m_elementID, 0x7fffffffu);
    delete created;
    EXPECT_EQ(CRuntimeClass::FromName("SObject"), rc);
}

} // namespace
