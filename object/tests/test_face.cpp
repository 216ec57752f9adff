#include "object/face.h"
#include "object/partstable.h"
#include "object/solid.h"

#include "solid_fixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace solidtest;

namespace {

// A solid holding the given points and one face over the given indices.
struct OneFace {
    SObject solid;
    OneFace(std::initializer_list<GPoint3d> points, std::initializer_list<int> indices)
    {
        for (const GPoint3d& p : points)
            solid.m_points.Add(p);
        SFace face(&solid);
        for (int i : indices)
            face.Add(i);
        solid.m_faces.Add(face);
    }
    SFace& face() { return solid.m_faces[0]; }
};

Bytes NormalBytes(double x, double y, double z, double length) { return Golden().d(x).d(y).d(z).d(length); }

TEST(SFaceData, DefaultsAndFlags)
{
    SFaceData d;
    EXPECT_EQ(d.m_type, 2);
    EXPECT_EQ(d.m_form, 0);
    EXPECT_EQ(d.m_cast, 0);
    EXPECT_EQ(d.m_contact, 0);
    EXPECT_EQ(d.m_flags, 1);
    EXPECT_EQ(d.m_linkID, 0x7fffffffu);
    d.SetSubtract(true);
    EXPECT_EQ(d.m_flags, 9);
    d.SetCalculate(false);
    EXPECT_EQ(d.m_flags, 8);
    d.SetDecorate(true);
    EXPECT_TRUE(d.IsDecorated() && d.IsSubtract() && !d.IsCalculate());

    const SFaceData e(4, false, 1, 18, 6);
    EXPECT_EQ(e.m_flags, 0);
    EXPECT_EQ(e.m_cast, 18);
    SFaceData f;
    EXPECT_NE(f, e);
    f.CopyData(&e);
    EXPECT_EQ(f, e);
    f.m_linkID = 5; // the link ID takes part in equality
    EXPECT_NE(f, e);

    EXPECT_EQ(std::u16string(SFaceData::GetTypeName(5)), u"開口小口");
    EXPECT_EQ(std::u16string(SFaceData::GetTypeName(0)), u"蓋");
    EXPECT_EQ(std::u16string(SFaceData::GetTypeName(7)), u"");
    EXPECT_EQ(std::u16string(SFaceData::GetFormName(4)), u"螺旋(ねじれ)面");
}

TEST(SFace, EqualityLooksAtAttributesAndNormalsOnly)
{
    SFace a, b;
    a.Add(0);
    a.Add(1);
    b.Add(7);
    EXPECT_EQ(a, b);
    b.m_cast = 3;
    EXPECT_NE(a, b);
    b.m_cast = 0;
    a.m_normal = GVector3d(0, 0, 0);
    b.m_normal = GVector3d(0, 0, 0);
    EXPECT_NE(a, b); // zero normals never compare equal
}

TEST(SFace, AssignmentKeepsOwnParent)
{
    SObject s1, s2;
    SFace withParent(&s1), source(&s2), orphan;
    source.Add(4);
    source.m_type = 0;
    withParent = source;
    EXPECT_EQ(withParent.GetParent(), &s1);
    EXPECT_EQ(withParent.GetSize(), 1);
    EXPECT_EQ(withParent.m_type, 0);
    orphan = source;
    EXPECT_EQ(orphan.GetParent(), &s2);

    SFaces list(&s1);
    list.Add(source);
    SFaces other;
    other = list;
    EXPECT_EQ(other.GetParent(), &s1);
    EXPECT_EQ(other[0].GetParent(), &s1);
    other.SetParent(&s2);
    EXPECT_EQ(other[0].GetParent(), &s2);
    const SFaces copy(list);
    EXPECT_EQ(copy.GetParent(), nullptr);
}

TEST(SFace, SetupChoosesNormalForPositiveArea)
{
    OneFace ccw({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3});
    ccw.solid.m_faces.Setup();
    EXPECT_EQ(ccw.face().m_normal, GVector3d(0, 0, -1));
    EXPECT_DOUBLE_EQ(ccw.face().GetSpace(), 1);

    OneFace cw({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {3, 2, 1, 0});
    cw.solid.m_faces.Setup();
    EXPECT_EQ(cw.face().m_normal, GVector3d(0, 0, 1));
    EXPECT_DOUBLE_EQ(cw.face().GetSpace(), 1);

    // Distance along the normal from the face's plane, and the extremes.
    EXPECT_DOUBLE_EQ(cw.face().GetLength(GPoint3d(5, 5, 2)), 2);
    EXPECT_EQ(cw.face().MaxPoint(), GPoint3d(1, 1, 0));
    EXPECT_EQ(cw.face().MinPoint(), GPoint3d(0, 0, 0));
    SFace empty;
    EXPECT_EQ(empty.GetLength(GPoint3d(1, 1, 1)), 0);
    EXPECT_EQ(empty.MaxPoint(), GPoint3d());
    EXPECT_EQ(empty.GetSpace(), 0);
}

TEST(SFaces, SetupSplitsNonPlanarAndDropsDegenerate)
{
    OneFace lifted({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}}, {0, 1, 2, 3});
    SFace line(&lifted.solid);
    lifted.solid.m_points.Add(GPoint3d(2, 0, 0));
    line.Add(0);
    line.Add(1);
    line.Add(4); // (0,0,0) (1,0,0) (2,0,0): collinear
    lifted.solid.m_faces.Add(line);
    SFace two(&lifted.solid);
    two.Add(0);
    two.Add(1); // fewer than 3 vertices: kept as it is
    lifted.solid.m_faces.Add(two);
    lifted.face().m_cast = 7;

    lifted.solid.m_faces.Setup();
    SObject& s = lifted.solid;
    ASSERT_EQ(s.m_faces.GetSize(), 5); // the short face and four triangles
    EXPECT_EQ(s.m_faces[0].GetSize(), 2);
    ASSERT_EQ(s.m_points.GetSize(), 6);
    EXPECT_EQ(s.m_points[5], GPoint3d(0.5, 0.5, 0.25)); // the centroid
    for (int i = 1; i < 5; ++i) {
        const SFace& t = s.m_faces[i];
        ASSERT_EQ(t.GetSize(), 3);
        EXPECT_EQ(t[0], i - 1);
        EXPECT_EQ(t[1], i % 4);
        EXPECT_EQ(t[2], 5);
        EXPECT_EQ(t.m_cast, 7);
        EXPECT_EQ(t.GetParent(), &s);
        EXPECT_GT(t.GetSpace(), 0);
    }
}

TEST(SFace, StoredTriangleIs56Bytes)
{
    OneFace t({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    t.face().m_type = 4;
    t.face().m_contact = 6;
    t.face().m_linkID = 0x01020304;
    const Bytes bytes = Store([&](CArchive& ar) { t.face().Serialize(ar, 0); });
    const Bytes expected = Cat({Golden().u16(3).i32(0).i32(1).i32(2), U8({4, 0, 0, 6}), Golden().u32(0x01020304).u16(1),
                                NormalBytes(0, 0, 1, 1)});
    ASSERT_EQ(bytes.size(), 56u);
    EXPECT_EQ(bytes, expected);

    SFace back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 0); });
    EXPECT_EQ(back, t.face());
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_EQ(back[2], 2);
}

TEST(SFace, OlderLayoutMapsCodes)
{
    OneFace t({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    SFace& f = t.face();
    f.m_type = 4;
    f.m_form = 1;
    f.m_cast = 18;   // 鋼製型枠: version 0 has no such kind (普通)
    f.m_contact = 6; // 梁: 4 in the version 1 numbering
    f.m_flags = 0x0D;
    f.m_linkID = 77;
    const Bytes bytes = Store([&](CArchive& ar) { f.SerializeOld(ar); });
    const Bytes expected = Cat({Golden().i32(10).i32(3).i32(0).i32(1).i32(2), NormalBytes(0, 0, 1, 1),
                                Golden().i32(12).u32(0x4D040100).u32(0)});
    EXPECT_EQ(bytes, expected);

    SFace back;
    Load(bytes, [&](CArchive& ar) { back.SerializeOld(ar); });
    EXPECT_EQ(back.m_type, 4);
    EXPECT_EQ(back.m_form, 1);
    EXPECT_EQ(back.m_cast, 0);
    EXPECT_EQ(back.m_contact, 6);
    EXPECT_EQ(back.m_flags, 0x0D);
    EXPECT_EQ(back.m_linkID, 0x7fffffffu);
    EXPECT_EQ(back.GetSize(), 3);
}

TEST(SFace, OlderAttributeVersions)
{
    const struct {
        int32_t version;
        DWORD packed;
        int cast, contact, flags, type;
    } cases[] = {
        // All four stored flag bits set: the unused second bit is dropped.
        {12, 0x0F000000, 0, 0, 0x0D, 0},
        // Version 12: contact in the version 1 numbering; kind 13 (version 0) is 19.
        {12, 0x2004000D, 19, 6, 0, 2},
        // Before 12: contact in the version 0 numbering (5 is スラブ).
        {11, 0x11050003, 4, 11, 1, 1},
        // From 13 on the contact is current.
        {13, 0x11050000, 0, 5, 1, 1},
    };
    for (const auto& c : cases) {
        const Bytes bytes = Cat({Golden().i32(10).i32(0), NormalBytes(0, 0, 1, 1), Golden().i32(c.version).u32(c.packed).u32(0)});
        SFace f;
        Load(bytes, [&](CArchive& ar) { f.SerializeOld(ar); });
        EXPECT_EQ(f.m_cast, c.cast) << c.version << " " << std::hex << c.packed;
        EXPECT_EQ(f.m_contact, c.contact) << c.version << " " << std::hex << c.packed;
        EXPECT_EQ(f.m_flags, c.flags) << c.version << " " << std::hex << c.packed;
        EXPECT_EQ(f.m_type, c.type) << c.version << " " << std::hex << c.packed;
    }
}

TEST(SFaces, StorageRoundTripsAndSetsParents)
{
    SObject cube;
    BuildUnitCube(cube);
    cube.m_faces[2].SetSubtract(true);
    for (bool old : {false, true}) {
        const Bytes bytes = Store([&](CArchive& ar) {
            if (old)
                cube.m_faces.SerializeOld(ar);
            else
                cube.m_faces.Serialize(ar, 0);
        });
        EXPECT_EQ(bytes.size(), old ? 8u + 6u * (8u + 16u + 32u + 12u) : 2u + 6u * (2u + 16u + 10u + 32u));
        SObject other;
        Load(bytes, [&](CArchive& ar) {
            if (old)
                other.m_faces.SerializeOld(ar);
            else
                other.m_faces.Serialize(ar, 0);
        });
        ASSERT_EQ(other.m_faces.GetSize(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(other.m_faces[i], cube.m_faces[i]) << i;
            EXPECT_TRUE(other.m_faces[i] == cube.m_faces[i]);
            EXPECT_EQ(other.m_faces[i].GetParent(), &other);
            EXPECT_EQ(static_cast<const SArray<int>&>(other.m_faces[i]), static_cast<const SArray<int>&>(cube.m_faces[i]));
        }
    }
}

TEST(SFaces, DamagedCountsRaise)
{
    SFaces faces;
    // A count of faces the stream cannot hold, and a negative older count.
    EXPECT_THROW(Load(Golden().u16(0xFFFE), [&](CArchive& ar) { faces.Serialize(ar, 0); }), CArchiveException);
    EXPECT_THROW(Load(Golden().i32(10).i32(-1), [&](CArchive& ar) { faces.SerializeOld(ar); }), CInvalidArgException);
    EXPECT_THROW(Load(Golden().i32(10).i32(1).i32(10).i32(0x7fffffff), [&](CArchive& ar) { faces.SerializeOld(ar); }),
                 CArchiveException);
}

TEST(SLine3d, ParallelAndSide)
{
    const SLine3d x(GPoint3d(0, 0, 0), GPoint3d(1, 0, 0));
    EXPECT_EQ(x.IsParallel(SLine3d(GPoint3d(5, 5, 5), GPoint3d(3, 5, 5))), -1);
    EXPECT_EQ(x.IsParallel(SLine3d(GPoint3d(5, 5, 5), GPoint3d(9, 5, 5))), 1);
    EXPECT_EQ(x.IsParallel(SLine3d(GPoint3d(0, 0, 0), GPoint3d(0, 1, 0))), 0);

    const GVector3d up(0, 0, 1);
    const struct {
        GPoint3d start;
        int side;
    } sides[] = {{{0, -1, 0}, -1}, {{0, 1, 0}, 0}, {{5, 0, 0}, 1}, {{7, 0.00009, 3}, 1}};
    for (const auto& c : sides)
        EXPECT_EQ(x.IsRight(up, SLine3d(c.start, GPoint3d(9, 9, 9))), c.side) << c.start.y;
}

TEST(SLine2d, ParallelUsesCrossOfRawDirections)
{
    const SLine2d a(GPoint2d(0, 0), GPoint2d(10, 0));
    EXPECT_EQ(a.IsParallel(SLine2d(GPoint2d(0, 1), GPoint2d(-3, 1))), -1);
    EXPECT_EQ(a.IsParallel(SLine2d(GPoint2d(0, 1), GPoint2d(3, 1.000009))), 1); // cross 0.00009: within ZERO
    EXPECT_EQ(a.IsParallel(SLine2d(GPoint2d(0, 1), GPoint2d(3, 1.0001))), 0);
    EXPECT_EQ(a.IsParallel(SLine2d(GPoint2d(4, 4), GPoint2d(4, 4))), 1); // zero length
}

TEST(SLine, ConversionsEqualityAndStorage)
{
    const SLine2d flat(GPoint2d(1, 2), GPoint2d(3, 4));
    const SLine3d lifted(flat);
    EXPECT_EQ(lifted.end, GPoint3d(3, 4, 0));
    SLine2d back;
    back = SLine3d(GPoint3d(1, 2, 9), GPoint3d(3, 4, 9));
    EXPECT_EQ(back, flat);
    EXPECT_EQ(flat, SLine2d(GPoint2d(1.00009, 2), GPoint2d(3, 3.99991)));
    EXPECT_NE(flat, SLine2d(GPoint2d(1.00011, 2), GPoint2d(3, 4)));
    const GVector2d dir = SLine2d(GPoint2d(0, 0), GPoint2d(0, 5));
    EXPECT_DOUBLE_EQ(dir.y, 1);

    EXPECT_EQ(Store([&](CArchive& ar) { SLine2d(flat).Serialize(ar, 0); }), Golden().d(1).d(2).d(3).d(4).bytes());
    const Bytes six = Golden().d(1).d(2).d(3).d(4).d(5).d(6);
    SLine3d read;
    Load(six, [&](CArchive& ar) { read.SerializeOld(ar); });
    EXPECT_EQ(read, SLine3d(GPoint3d(1, 2, 3), GPoint3d(4, 5, 6)));
    EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar, 0); }), six);
}

} // namespace
