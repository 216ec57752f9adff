#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "jobbook/planning/constructplan.h"
#include "jobbook/planning/layout.h"
#include "jobbook/planning/moduledata.h"
#include "jobbook/planning/option.h"
#include "jobbook/planning/report.h"
#include "jobbook/planning/shape.h"
#include "jobbook/planning/tests/planning_test.h"
#include "material/girder/girder.h"
#include "material/kit/tests/element_fixture.h"
#include "material/lists/floor.h"
#include "material/slab/slab.h"
#include "material/wall/wall.h"
#include "object/partstable.h"
#include "object/solid.h"
#include "platform/core/clock.h"

using planningtest::Bytes;
using planningtest::Load;
using planningtest::Store;

namespace {
constexpr DWORD kNone = 0x7fffffff;
const GVector3d kUp(0, 0, 1);

// A solid with one face: the polygon with the normal given, plus extra
// points (the rest of the body behind the face).
struct Solid {
    SObject s;
    Solid(DWORD element, DWORD floor, int baseParts, int parts, const std::vector<GPoint3d>& polygon,
          const GVector3d& normal, SFaceData data, const std::vector<GPoint3d>& extra = {}) {
        s.m_elementID = element;
        s.m_floorID = floor;
        s.m_baseParts = BYTE(baseParts);
        s.m_parts = BYTE(parts);
        s.m_term = 1;
        GPoints3d poly;
        for (const GPoint3d& p : polygon) poly.Add(p);
        const int f = s.AddFace(poly, data);
        EXPECT_EQ(f, 0);
        s.m_faces[0].m_normal = normal;
        for (const GPoint3d& p : extra) s.InitPoint(p);
    }
};

// Clockwise seen from +z: the orientation of a face whose normal is +z.
std::vector<GPoint3d> Square(double size, double z = 0) {
    return {{0, 0, z}, {0, size, z}, {size, size, z}, {size, 0, z}};
}

SFaceData Face(int type, int cast = 0, int form = 0, int contact = 0, bool calculate = true) {
    return SFaceData(type, calculate, form, cast, contact);
}

// A shape of a slab bottom face (base parts 11, parts 3) on floor 1.
std::unique_ptr<SModuleShape> SlabBottom(double size = 1000, DWORD floor = 1, int baseParts = 11, int parts = 3) {
    Solid solid(10, floor, baseParts, parts, Square(size), kUp, Face(kFaceBottom));
    return std::unique_ptr<SModuleShape>(SModuleShape::Create(nullptr, &solid.s, 0));
}

// The outline of a rectangle on the plane z = 0, oriented as an outline
// (or as a hole).
SLines3d Rect(double x1, double y1, double x2, double y2, bool hole = false, const GVector3d& n = kUp) {
    SLines3d l(n);
    SModuleLayout::CreateRectLines(l, SRect2d(x1, y1, x2, y2), GVector3d(1, 0, 0), GVector3d(0, 1, 0),
                                   GPoint3d(0, 0, 0));
    if (hole) l.Turn();
    return l;
}

void SetOutline(SModuleShape& shape, const SLines3d& outline) { static_cast<SLines3d&>(shape) = outline; }
}  // namespace

TEST(ModuleShapeCreate, FacesThatTakeNoShape) {
    struct Case {
        SFaceData data;
        bool made;
    } cases[] = {
        {Face(kFaceBottom), true},
        {Face(kFaceBottom, 13), false},              // formwork kind 13
        {Face(kFaceGroove), false},                  // groove
        {Face(kFaceBottom, 0, 1), false},            // curved
        {Face(kFaceBottom, 0, 0, 6), false},         // touching another part
        {Face(kFaceBottom, 0, 0, 0, false), false},  // not calculated
    };
    for (const Case& c : cases) {
        Solid solid(10, 1, 11, 3, Square(1000), kUp, c.data);
        std::unique_ptr<SModuleShape> shape(SModuleShape::Create(nullptr, &solid.s, 0));
        EXPECT_EQ(shape != nullptr, c.made) << int(c.data.m_cast) << "/" << int(c.data.m_type);
    }
    Solid solid(10, 1, 11, 3, Square(1000), kUp, Face(kFaceBottom));
    EXPECT_EQ(SModuleShape::Create(nullptr, &solid.s, 1), nullptr);
    EXPECT_EQ(SModuleShape::Create(nullptr, &solid.s, -1), nullptr);
    EXPECT_EQ(SModuleShape::Create(nullptr, nullptr, 0), nullptr);
}

TEST(ModuleShapeCreate, CodesFromSolidAndFace) {
    Solid solid(10, 4, 11, 12, Square(1000), kUp, Face(kFaceBottom, 5), {{0, 0, 180}, {0, 0, -50}});
    std::unique_ptr<SModuleShape> shape(SModuleShape::Create(nullptr, &solid.s, 0));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetID(), kNone);
    EXPECT_EQ(shape->GetLinkID(), kNone);
    EXPECT_EQ(shape->GetFloorID(), 4u);
    EXPECT_EQ(shape->GetBaseParts(), 11);
    EXPECT_EQ(shape->GetParts(), SPartsList::BasePartsToParts(11));  // 12 is not a standard code
    EXPECT_EQ(shape->GetParts(), 3);
    EXPECT_EQ(shape->GetCast(), 5);
    EXPECT_EQ(shape->GetFaceType(), kFaceBottom);
    EXPECT_EQ(shape->GetTerm(), 1);
    EXPECT_NEAR(shape->GetDepth(), 180, 1e-9);  // the farthest point behind the face
    EXPECT_NEAR(SLines3d::GetSpace(shape.get()), 1e6, 1e-3);
    ASSERT_EQ(shape->GetCastIDs().GetSize(), 1);
    EXPECT_EQ(shape->GetCastIDs()[0].elementID, 10u);
    EXPECT_EQ(shape->GetFaceCodes().parts, 3);
    SModuleOption option;
    EXPECT_EQ(option.GetClassify(*shape), option.GetClassify(shape->GetFaceCodes()));
    SModuleClassify* taken = nullptr;
    ASSERT_TRUE(option.GetClassifyList().GetClassify(taken, *shape));
    EXPECT_EQ(taken, option.GetClassifyList()[option.GetClassify(*shape)]);
    EXPECT_TRUE(taken->Agreement(*shape));
}

TEST(ModuleShapeCreate, DepthFromTheSchedules) {
    elementfixture::ElementBuilding b;
    const DWORD slabType = b.list.m_Slab.Add(u"S15", 0);
    ASSERT_NE(slabType, kNone);
    ASSERT_TRUE(b.list.m_Slab.GetData(slabType)->SetStartThickness(150));
    SGirder* girder = b.Add<SGirder>(b.f1, b.girderFull);
    b.list.m_Girder.GetData(b.f1, b.girderFull)->SetWidth(350);
    SWall* wall = b.Add<SWall>(b.f1, b.wall);
    SSlab* slab = b.Add<SSlab>(b.f1, slabType);
    struct Case {
        DWORD element;
        int type;
        double depth;
    } cases[] = {
        {girder->GetMaterialID(), kFaceSide, 350},  {girder->GetMaterialID(), kFaceBottom, 600},
        {girder->GetMaterialID(), kFaceLid, 600},   {girder->GetMaterialID(), kFaceRiser, 0},
        {wall->GetMaterialID(), kFaceSide, 200},    {wall->GetMaterialID(), kFaceBottom, 0},
        {slab->GetMaterialID(), kFaceBottom, 150},  {slab->GetMaterialID(), kFaceSide, 0},
        {0x5555, kFaceBottom, 75},  // no such element: the extent of the solid
    };
    for (const Case& c : cases) {
        Solid solid(c.element, b.f1, 6, 2, Square(500), kUp, Face(c.type), {{0, 0, 75}});
        std::unique_ptr<SModuleShape> shape(SModuleShape::Create(nullptr, &solid.s, 0, &b.ms));
        ASSERT_NE(shape, nullptr);
        EXPECT_NEAR(shape->GetDepth(), c.depth, 1e-9) << c.element << "/" << c.type;
    }
}

TEST(ModuleShape, Places) {
    struct Case {
        int faceType, baseParts, parts;
        bool cantilever;
        int place;
    } cases[] = {
        {kFaceSide, 11, 3, false, 4}, {kFaceBottom, 6, 2, false, 2}, {kFaceBottom, 8, 2, false, 2},
        {kFaceBottom, 14, 5, false, 2}, {kFaceBottom, 11, 3, false, 0}, {kFaceBottom, 16, 6, true, 1},
        {kFaceBottom, 18, 2, false, 2}, {kFaceBottom, 18, 7, true, 1}, {kFaceBottom, 18, 8, false, 0},
        {kFaceBottom, 18, 5, false, 2}, {kFaceBottom, 18, 9, false, 4}, {kFaceBottom, 2, 0, false, 4},
    };
    for (const Case& c : cases) {
        Solid solid(10, 1, c.baseParts, c.parts, Square(100), kUp, Face(c.faceType));
        std::unique_ptr<SModuleShape> shape(SModuleShape::Create(nullptr, &solid.s, 0));
        ASSERT_NE(shape, nullptr);
        shape->SetCantilever(c.cantilever);
        EXPECT_EQ(shape->GetPlace(), c.place) << c.baseParts << "/" << c.parts;
    }
}

TEST(ModuleShape, CastIDs) {
    SModuleShape::CastIDs ids;
    EXPECT_EQ(ids.Add(7, 1), 0);
    EXPECT_EQ(ids.Add(8, 0), 1);
    EXPECT_EQ(ids.Add(7, 1), 0);
    EXPECT_EQ(ids.Add(7, 4), 0);
    EXPECT_EQ(ids[0].GetSize(), 2);
    EXPECT_EQ(ids.Find(7, 4), 0);
    EXPECT_EQ(ids.Find(7, 2), 0x7fffffff);
    SModuleShape::CastIDs other;
    other.Add(9, 0);
    other.Add(7, 5);
    other.Add(7, 1);
    ids.Append(other);
    ASSERT_EQ(ids.GetSize(), 3);
    EXPECT_EQ(ids[0].GetSize(), 3);
    EXPECT_EQ(ids[2].elementID, 9u);
    EXPECT_TRUE(ids.RemoveAt(DWORD(8)));
    EXPECT_FALSE(ids.RemoveAt(DWORD(8)));
    EXPECT_EQ(ids.Find(DWORD(9)), 1);
}

TEST(ModuleShape, MergeDepthRules) {
    struct Case {
        double a, b;
        bool sameParts;
        double depth;
    } cases[] = {{300, 200, true, 300}, {300, 200, false, 200}, {0, 200, false, 200}, {300, 0, false, 300}};
    for (const Case& c : cases) {
        auto a = SlabBottom(1000, 1);
        auto b = SlabBottom(1000, 2, 11, c.sameParts ? 3 : 7);
        SetOutline(*b, Rect(1000, 0, 3000, 1000));
        a->SetDepth(c.a);
        b->SetDepth(c.b);
        ASSERT_TRUE(a->MergeObject(b.get()));
        EXPECT_EQ(a->GetDepth(), c.depth) << c.a << "/" << c.b << "/" << c.sameParts;
        EXPECT_EQ(a->GetFloorID(), 2u);  // the larger part's floor
        EXPECT_NEAR(SLines3d::GetSpace(a.get()), 3e6, 1e-3);
        EXPECT_EQ(a->GetSize(), 4);  // the common edge cancelled
    }
    auto a = SlabBottom();
    Solid other(11, 1, 11, 3, Square(1000, 10), kUp, Face(kFaceBottom));  // another plane
    std::unique_ptr<SModuleShape> b(SModuleShape::Create(nullptr, &other.s, 0));
    EXPECT_FALSE(a->MergeObject(b.get()));
    Solid side(11, 1, 11, 3, Square(1000), kUp, Face(kFaceLid));
    std::unique_ptr<SModuleShape> lid(SModuleShape::Create(nullptr, &side.s, 0));
    EXPECT_FALSE(a->MergeObject(lid.get()));
    EXPECT_EQ(a->GetCastIDs().GetSize(), 1);
}

namespace {
// A wall face in the plane y = 0 facing -y, from x 0 to 3000 between two heights.
std::unique_ptr<SModuleShape> WallFace(DWORD floor, double z1, double z2) {
    const std::vector<GPoint3d> poly = {{0, 0, z1}, {3000, 0, z1}, {3000, 0, z2}, {0, 0, z2}};
    Solid solid(20 + floor, floor, 14, 5, poly, GVector3d(0, -1, 0), Face(kFaceSide));
    std::unique_ptr<SModuleShape> s(SModuleShape::Create(nullptr, &solid.s, 0));
    SLines3d loop(GVector3d(0, -1, 0));
    SModuleLayout::CreateRectLines(loop, SRect2d(0, z1, 3000, z2), GVector3d(1, 0, 0), GVector3d(0, 0, 1),
                                   GPoint3d(0, 0, 0));
    SetOutline(*s, loop);
    return s;
}
}  // namespace

TEST(ModuleShape, LinkAcrossFloors) {
    auto storey = WallFace(1, 0, 2500);
    auto band = WallFace(2, 2500, 2590);
    EXPECT_TRUE(SModuleShape::IsLink(storey.get(), band.get()));
    EXPECT_TRUE(SModuleShape::IsLink(band.get(), storey.get()));
    auto upper = WallFace(2, 2500, 5000);
    EXPECT_FALSE(SModuleShape::IsLink(storey.get(), upper.get()));
    auto same = WallFace(1, 2500, 5000);
    EXPECT_TRUE(SModuleShape::IsLink(storey.get(), same.get()));
    auto apart = WallFace(1, 2600, 5000);
    EXPECT_FALSE(SModuleShape::IsLink(storey.get(), apart.get()));
    // Slab bottoms never link across floors.
    auto s1 = SlabBottom(1000, 1);
    auto s2 = SlabBottom(1000, 2);
    SetOutline(*s2, Rect(1000, 0, 2000, 1000));
    EXPECT_FALSE(SModuleShape::IsLink(s1.get(), s2.get()));
    auto s3 = SlabBottom(1000, 1);
    SetOutline(*s3, Rect(1000, 200, 2000, 800));
    EXPECT_TRUE(SModuleShape::IsLink(s1.get(), s3.get()));  // b's edge inside a's
}

TEST(ModuleShape, ShapeNearly) {
    const SLines3d a = Rect(0, 0, 2000, 1000);
    SLines3d b = Rect(30, 0, 2030, 1000);
    EXPECT_TRUE(SModuleShape::IsShapeNearly(&a, &b, 50));
    b = Rect(120, 0, 2120, 1000);
    EXPECT_FALSE(SModuleShape::IsShapeNearly(&a, &b, 50));
    b = Rect(0, 0, 2200, 1000);
    EXPECT_FALSE(SModuleShape::IsShapeNearly(&a, &b, 50));
    const SLines3d flipped = Rect(0, 0, 2000, 1000, false, GVector3d(0, 0, -1));
    EXPECT_FALSE(SModuleShape::IsShapeNearly(&a, &flipped, 50));
}

TEST(ModuleShape, OpeningsByTheirBand) {
    // A 400 x 400 hole needs more than 300 x 1600 + 360000 of outline area.
    auto large = SlabBottom();
    SLines3d outline = Rect(0, 0, 3000, 3000);
    outline += Rect(1000, 1000, 1400, 1400, true);
    SetOutline(*large, outline);
    EXPECT_EQ(large->ExtractOpening(), 1);
    EXPECT_EQ(large->GetSize(), 4);
    ASSERT_EQ(large->GetOpenings().GetSize(), 1);
    EXPECT_NEAR(SLines3d::GetSpace(&large->GetOpenings()[0]), -160000, 1e-6);
    auto small = SlabBottom();
    outline = Rect(0, 0, 1000, 960);  // 960000 - 160000 = 800000
    outline += Rect(300, 300, 700, 700, true);
    SetOutline(*small, outline);
    EXPECT_EQ(small->ExtractOpening(), 0);
    EXPECT_EQ(small->GetSize(), 8);
    // A hole a section reaches into stays.
    auto held = SlabBottom();
    outline = Rect(0, 0, 3000, 3000);
    outline += Rect(1000, 1000, 1400, 1400, true);
    SetOutline(*held, outline);
    held->AddSection(Rect(900, 900, 1300, 1300), 1);
    EXPECT_EQ(held->ExtractOpening(), 0);
    // A segment that continues nowhere stays in the outline.
    auto open = SlabBottom();
    outline = Rect(0, 0, 3000, 3000);
    outline.RemoveAt(2);
    SetOutline(*open, outline);
    EXPECT_EQ(open->ExtractOpening(), 0);
    EXPECT_EQ(open->GetSize(), 3);
}

TEST(ModuleShape, OpeningsFormedOverOrLeftOpen) {
    auto slab = SlabBottom();
    SLines3d outline = Rect(0, 0, 5000, 5000);
    outline += Rect(1000, 1000, 2500, 2000, true);  // 1.5 square metres
    SetOutline(*slab, outline);
    ASSERT_EQ(slab->ExtractOpening(), 1);
    SModuleOption option;
    SLines3d formed;
    slab->GetShape(formed, &option);
    EXPECT_NEAR(SLines3d::GetSpace(&formed), 25e6, 1e-3);  // formed over (limit 2.0)
    auto wall = SlabBottom(1000, 1, 14, 5);
    SetOutline(*wall, outline);
    ASSERT_EQ(wall->ExtractOpening(), 1);
    EXPECT_EQ(wall->GetPlace(), 2);
    wall->GetShape(formed, &option);
    EXPECT_NEAR(SLines3d::GetSpace(&formed), 25e6 - 1.5e6, 1e-3);  // left open (limit 1.0)
}

TEST(ModuleShape, SectionsAndCantilevers) {
    auto shape = SlabBottom();
    SetOutline(*shape, Rect(0, 0, 3000, 1000));
    EXPECT_TRUE(shape->HaveCantileverLines());
    EXPECT_TRUE(shape->IsOutsideLine(SLine3d(GPoint3d(0, 0, 0), GPoint3d(3000, 0, 0))));
    shape->AddSection(Rect(0, 0, 2000, 1000), 1);
    shape->AddSection(Rect(2000, 0, 3000, 1000), 1);  // joins the first
    shape->AddSection(Rect(5000, 0, 6000, 1000), 9);
    ASSERT_EQ(shape->GetSections().GetSize(), 2);
    EXPECT_EQ(shape->GetSections()[0].GetSize(), 4);
    EXPECT_FALSE(shape->HaveCantileverLines());
    EXPECT_FALSE(shape->IsOutsideLine(SLine3d(GPoint3d(0, 0, 0), GPoint3d(3000, 0, 0))));
    EXPECT_FALSE(shape->IsOutsideLine(SLine3d(GPoint3d(500, 500, 0), GPoint3d(600, 500, 0))));
    // Sections of floors that begin after this one's forms are released are left out.
    FixedClock clock;
    clock.SetLocal(2026, 6, 1);
    const IClock* previous = SetClock(&clock);
    SFloor floors;
    SPArray<kivFloor>& rows = floors;
    for (DWORD id : {9u, 1u}) {
        auto* f = new kivFloor;
        f->m_dwID = id;
        f->m_dTop = 3000;
        rows.Add(f);
    }
    SConstructPlan plan;
    ASSERT_TRUE(plan.Setup(floors));
    SetClock(previous);
    ASSERT_TRUE(plan.SetCureTermDays(0, 0));
    SLines3d sections;
    shape->GetSection(sections, &plan);
    EXPECT_NEAR(SLines3d::GetSpace(&sections), 3e6, 1e-3);
    ASSERT_TRUE(plan.SetCureTermDays(0, 100));
    shape->GetSection(sections, &plan);
    EXPECT_NEAR(SLines3d::GetSpace(&sections), 4e6, 1e-3);
    EXPECT_EQ(sections.normal.z, 1);
}

TEST(ModuleShape, CastVectorAndOrder) {
    GVector3d u, v;
    SModuleShape::GetCastVector(Rect(0, 0, 3000, 1000), GPoint3d(0, 0, 0), u, v);
    EXPECT_NEAR(std::fabs(u.y), 1, 1e-9);  // runs across the long side
    const SLines3d wall = Rect(0, 0, 3000, 1000, false, GVector3d(0, -1, 0));
    SModuleShape::GetCastVector(wall, GPoint3d(0, 0, 0), u, v);
    EXPECT_NEAR(u.z, 0, 1e-12);
    EXPECT_NEAR(std::fabs(u.x), 1, 1e-9);
    EXPECT_NEAR(std::fabs(v.z), 1, 1e-9);
    auto a = SlabBottom();
    auto b = SlabBottom();
    a->SetID(5);
    b->SetID(3);
    const SModuleShape* pair[2] = {a.get(), b.get()};
    EXPECT_GT(SModuleShape::Compare(&pair[0], &pair[1]), 0);
    EXPECT_TRUE(*a > *b);
    auto lid = WallFace(1, 0, 100);
    const SModuleShape* mixed[2] = {lid.get(), a.get()};
    EXPECT_GT(SModuleShape::Compare(&mixed[0], &mixed[1]), 0);  // side after bottom
}

namespace {
void PutLoop(Bytes& b, const SLines3d& l, bool old) {
    b.f64(l.normal.x).f64(l.normal.y).f64(l.normal.z).f64(l.normal.length);
    if (old)
        b.i32(static_cast<int>(l.GetSize()));
    else
        b.u16(static_cast<uint16_t>(l.GetSize()));
    for (INT_PTR i = 0; i < l.GetSize(); ++i)
        b.f64(l[i].start.x).f64(l[i].start.y).f64(l[i].start.z).f64(l[i].end.x).f64(l[i].end.y).f64(l[i].end.z);
}

std::unique_ptr<SModuleShape> Stored() {
    auto s = SlabBottom(3000, 4);
    SLines3d outline = Rect(0, 0, 3000, 3000);
    outline += Rect(1000, 1000, 1400, 1400, true);
    SetOutline(*s, outline);
    s->ExtractOpening();
    s->AddSection(Rect(0, 0, 300, 3000), 4);
    s->AddSection(Rect(2700, 0, 3000, 3000), 3);
    s->SetID(17);
    s->SetLinkID(2);
    s->SetCantilever(true);
    s->SetDepth(180);
    return s;
}
}  // namespace

TEST(ModuleShapeStorage, CurrentLayout) {
    auto s = Stored();
    Bytes golden;
    golden.i32(11).u32(17).u16(1).u32(10).u16(1).i32(0);
    PutLoop(golden, *s, false);
    golden.u32(4).i32(11).i32(3).i32(0).i32(1).i32(0).u16(1).f64(180).u32(2).u32(1);
    golden.u16(1);
    PutLoop(golden, s->GetOpenings()[0], false);
    golden.u16(2).u32(4);
    PutLoop(golden, s->GetSections()[0], false);
    golden.u32(3);
    PutLoop(golden, s->GetSections()[1], false);
    EXPECT_EQ(Store([&](CArchive& ar) { s->Serialize(ar, 11); }), golden);
    SModuleShape back;
    ASSERT_TRUE(Load(golden, [&](CArchive& ar) { back.Serialize(ar, 11); }));
    EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar, 11); }), golden);
    EXPECT_EQ(back.GetTerm(), 1);
    EXPECT_EQ(back.GetSections()[1].floorID, 3u);
    EXPECT_TRUE(back.IsCantilever());
    Bytes cut(golden);
    cut.resize(cut.size() - 40);
    SModuleShape broken;
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { broken.Serialize(ar, 11); }), CArchiveException);
    Bytes huge;
    huge.raw(golden.data(), 8);
    huge.u16(0xFFFF).u32(0x7FFFFFFF);
    EXPECT_THROW(Load(huge, [&](CArchive& ar) { broken.Serialize(ar, 11); }), CArchiveException);
}

TEST(ModuleShapeStorage, OlderLayouts) {
    auto s = Stored();
    // Version 13 as written: old counts, codes in the old numbering, the
    // term's low bit in flag bit 1.
    Bytes v13;
    v13.i32(13).u32(17).i32(1).u32(10).i32(1).i32(0);
    PutLoop(v13, *s, true);
    v13.u32(4).i32(SBaseParts::To(11, 1)).i32(3).i32(0).i32(1).i32(0).f64(180).u32(2).u32(3);
    v13.i32(1);
    PutLoop(v13, s->GetOpenings()[0], true);
    v13.i32(2);
    PutLoop(v13, s->GetSections()[0], true);
    v13.u32(4);
    PutLoop(v13, s->GetSections()[1], true);
    v13.u32(3);
    EXPECT_EQ(Store([&](CArchive& ar) { s->SerializeOld(ar); }), v13);
    {
        SModuleShape back;
        ASSERT_TRUE(Load(v13, [&](CArchive& ar) { back.SerializeOld(ar); }));
        EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar, 11); }),
                  Store([&](CArchive& ar) { s->Serialize(ar, 11); }));
    }
    // Version 10: no form, link or flags; 20 bytes before each opening; one
    // section on the shape's floor. Old formwork kind 7 is kind 11 now.
    Bytes v10;
    v10.i32(10).u32(17).i32(1).u32(10).i32(1).i32(0);
    PutLoop(v10, *s, true);
    v10.u32(4).i32(SBaseParts::To(11, 1)).i32(3).i32(7).i32(1).f64(180);
    v10.i32(1).i32(0).f64(0).f64(0);
    PutLoop(v10, s->GetOpenings()[0], true);
    PutLoop(v10, s->GetSections()[0], true);
    SModuleShape back;
    ASSERT_TRUE(Load(v10, [&](CArchive& ar) { back.SerializeOld(ar); }));
    EXPECT_EQ(back.GetCast(), 11);
    EXPECT_EQ(back.GetLinkID(), kNone);
    EXPECT_EQ(back.GetFlags(), 0u);
    EXPECT_EQ(back.GetTerm(), 0);
    ASSERT_EQ(back.GetSections().GetSize(), 1);
    EXPECT_EQ(back.GetSections()[0].floorID, 4u);
    EXPECT_EQ(back.GetOpenings().GetSize(), 1);
    EXPECT_EQ(back.GetBaseParts(), 11);
    // Versions 11 and 12: link and flags (the term in bit 1) but no form;
    // from 12 the openings lose their 20 leading bytes and the sections
    // are listed with their floors.
    for (int version : {11, 12}) {
        Bytes old;
        old.i32(version).u32(17).i32(1).u32(10).i32(1).i32(0);
        PutLoop(old, *s, true);
        old.u32(4).i32(SBaseParts::To(11, 1)).i32(3).i32(0).i32(1).f64(180).u32(2).u32(3);
        old.i32(1);
        if (version == 11) old.i32(0).f64(0).f64(0);
        PutLoop(old, s->GetOpenings()[0], true);
        if (version == 12) {
            old.i32(2);
            PutLoop(old, s->GetSections()[0], true);
            old.u32(4);
            PutLoop(old, s->GetSections()[1], true);
            old.u32(3);
        } else {
            PutLoop(old, s->GetSections()[0], true);
        }
        SModuleShape read;
        ASSERT_TRUE(Load(old, [&](CArchive& ar) { read.SerializeOld(ar); })) << version;
        EXPECT_EQ(read.GetTerm(), 1);
        EXPECT_EQ(read.GetFlags(), 1u);
        EXPECT_EQ(read.GetLinkID(), 2u);
        EXPECT_EQ(read.GetSections().GetSize(), version == 12 ? 2 : 1);
        EXPECT_EQ(read.GetSections().Last().floorID, version == 12 ? 3u : 4u);
    }
    Bytes negative;
    negative.i32(13).u32(1).i32(-2);
    EXPECT_THROW(Load(negative, [&](CArchive& ar) { back.SerializeOld(ar); }), CArchiveException);
}

namespace {

// Layouts sort by floor (no schedule: by floor ID), then on one floor by the
// shape's parts, base parts, face type and place, then by layout number.
TEST(ModuleLayoutOrder, FloorThenCodesThenNumber) {
    SModuleData data;
    SModuleReport report;
    report.SetModuleData(&data);
    auto shape = [&](DWORD floor, int baseParts, int parts) {
        Solid solid(10, floor, baseParts, parts, Square(1000), kUp, Face(kFaceBottom));
        SModuleShape* s = SModuleShape::Create(&data, &solid.s, 0);
        EXPECT_NE(s, nullptr);
        data.AddModuleShape(s);
        return s;
    };
    SModuleShape* upper = shape(2, 11, 3);
    SModuleShape* slab = shape(1, 11, 3);
    SModuleShape* beam = shape(1, 11, 5);
    SLines3d outline;
    SModuleLayout::CreateRectLines(outline, SRect2d(0, 0, 1000, 1000), GVector3d(1, 0, 0), GVector3d(0, 1, 0),
                                   GPoint3d(0, 0, 0));
    std::vector<SModuleLayout*> layouts;
    auto make = [&](SModuleShape* s, int number) {
        auto* l = new SModuleLayout(&report, s, outline);
        report.AddModuleLayout(l);
        l->SetNumber(number);
        layouts.push_back(l);
        return l;
    };
    SModuleLayout* a = make(upper, 1);
    SModuleLayout* b = make(beam, 2);
    SModuleLayout* c = make(slab, 4);
    SModuleLayout* d = make(slab, 3);
    std::qsort(layouts.data(), layouts.size(), sizeof(SModuleLayout*), &SModuleLayout::Compare);
    EXPECT_EQ(layouts, (std::vector<SModuleLayout*>{d, c, b, a}));
}

}  // namespace
