// The twisted slab over four corners: creation, grips, heights, divides,
// record, mirroring, the gridded body and the plan drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "material/lists/tests/lists_testenv.h"
#include "material/slab/fuzz/slab_fuzz.h"
#include "material/slab/tests/slab_fixture.h"
#include "material/slab/type4slab.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace slabtest;
using liststest::Bytes;
using liststest::Golden;

namespace {

GPoint3d P(double x, double y, double z = 0.0) { return GPoint3d(x, y, z); }

SType4Slab* NewSquare(SlabBuilding& b, DWORD listID) {
    auto* s = b.Add<SType4Slab>(b.f1, listID);
    EXPECT_EQ(s->New(P(0, 0, 0)), 0x800003u);
    s->SetUpdate(false);
    return s;
}

std::vector<DWORD> Ids(const SType4Slab& s, int mode, int kind) {
    std::vector<DWORD> v;
    const SArray<DWORD> a = s.GetIDs(mode, kind);
    for (int i = 0; i < static_cast<int>(a.GetSize()); ++i) v.push_back(a[i]);
    return v;
}

TEST(Type4SlabData, NewSquareAndGripScaling) {
    SlabBuilding b;
    SType4Slab* s = NewSquare(b, b.s150);
    ExpectNear(s->GetPoint(0), P(0, 0));
    ExpectNear(s->GetPoint(1), P(6000, 0));
    ExpectNear(s->GetPoint(2), P(0, 6000));
    ExpectNear(s->GetPoint(3), P(6000, 6000));
    EXPECT_EQ(s->GetEditMode(), 1);
    EXPECT_EQ(s->GetDivideX(), 4);
    EXPECT_EQ(s->GetDivideY(), 4);
    EXPECT_EQ(s->GetFixPointID(), 0x800003u);
    EXPECT_TRUE(s->IsBottom() && s->IsSide() && !s->IsLid());

    // Heights are kept while the grip scales the corners in plan.
    ASSERT_EQ(s->MoveTo(3, P(6000, 6000, 500), false), 3u);
    EXPECT_EQ(s->MoveTo(0x800003, P(3000, 9000, 77), false), 0x800003u);
    ExpectNear(s->GetPoint(0), P(0, 0, 0));
    ExpectNear(s->GetPoint(1), P(3000, 0, 0));
    ExpectNear(s->GetPoint(2), P(0, 9000, 0));
    ExpectNear(s->GetPoint(3), P(3000, 9000, 500));
    // The midpoint of the rectangle's bottom edge lies at z 0.
    ExpectNear(s->GetPoint(0x800004), P(1500, 0, 0));
    ExpectNear(s->GetPoint(0x800007), P(1500, 9000, 0));
    ExpectNear(s->GetPoint(0x800008), P(0, 0, 0));
    // A grip that would make the rectangle empty is ignored.
    s->SetUpdate(false);
    EXPECT_EQ(s->MoveTo(0x800006, P(0, 4000), false), 0x800006u);
    ExpectNear(s->GetPoint(1), P(3000, 0, 0));
    EXPECT_FALSE(s->IsUpdate());
    // Handles past the grips change nothing; below them only mark.
    EXPECT_EQ(s->MoveTo(0x800009, P(1, 1), false), 0x800009u);
    EXPECT_FALSE(s->IsUpdate());
    EXPECT_EQ(s->MoveTo(7, P(1, 1), false), 7u);
    EXPECT_TRUE(s->IsUpdate());
    ExpectNear(s->GetPoint(1), P(3000, 0, 0));
}

TEST(Type4SlabData, NewAndGripsFollowTheElementAngle) {
    SlabBuilding b;
    auto* s = b.Add<SType4Slab>(b.f1, b.s150);
    s->m_Angle = SRadian(90.0);
    ASSERT_EQ(s->New(P(0, 0, 100)), 0x800003u);
    ExpectNear(s->GetPoint(1), P(0, 6000, 100), 1e-6);
    ExpectNear(s->GetPoint(2), P(-6000, 0, 100), 1e-6);
    ExpectNear(s->GetPoint(0x800003), P(-6000, 6000, 0), 1e-6);
    ExpectNear(s->GetPoint(0x800004), P(0, 3000, 0), 1e-6);
    // Dragging the far grip to half the width along the element's direction.
    s->MoveTo(0x800003, P(-6000, 3000, 0), false);
    ExpectNear(s->GetPoint(1), P(0, 3000, 100), 1e-6);
    ExpectNear(s->GetPoint(3), P(-6000, 3000, 100), 1e-6);
}

TEST(Type4SlabData, HeightsDividesModesAndFixPoints) {
    SlabBuilding b;
    SType4Slab* s = NewSquare(b, b.s150);
    const double z[4] = {0, 0, 300, 600};
    for (DWORD i = 0; i < 4; ++i) s->MoveTo(i, P(s->GetPoint(i).x, s->GetPoint(i).y, z[i]), false);
    EXPECT_EQ(s->GetTopHeight(), 600.0);
    ASSERT_TRUE(s->SetTopHeight(1000));
    const double want[4] = {400, 400, 700, 1000};
    for (DWORD i = 0; i < 4; ++i) EXPECT_NEAR(s->GetPoint(i).z, want[i], 1e-9) << i;

    EXPECT_FALSE(s->SetDivideX(17));
    EXPECT_FALSE(s->SetDivideX(1));
    EXPECT_FALSE(s->SetDivideY(0));
    s->SetUpdate(false);
    EXPECT_TRUE(s->SetDivideX(4));
    EXPECT_FALSE(s->IsUpdate());
    EXPECT_TRUE(s->SetDivideX(16));
    EXPECT_TRUE(s->SetDivideY(2));
    EXPECT_EQ(s->GetDivideX(), 16);
    EXPECT_EQ(s->GetDivideY(), 2);
    EXPECT_TRUE(s->IsUpdate());

    GPoints2d pts;
    EXPECT_EQ(s->GetFixPoints(pts, 0), 2);
    EXPECT_EQ(pts[0], GPoint2d(6000, 0));
    EXPECT_EQ(pts[1], GPoint2d(0, 6000));
    pts.RemoveAll();
    EXPECT_EQ(s->GetFixPoints(pts, 2), 2);
    EXPECT_EQ(pts[0], GPoint2d(0, 0));
    EXPECT_EQ(pts[1], GPoint2d(6000, 6000));
    pts.RemoveAll();
    EXPECT_EQ(s->GetFixPoints(pts, 0x800001), 1);
    EXPECT_EQ(pts[0], GPoint2d(0, 6000));  // rectangle point 2
    pts.RemoveAll();
    EXPECT_EQ(s->GetFixPoints(pts, 0x800005), 0);

    // Grips in edit mode 1 by asking view, corners always in mode 2.
    const std::vector<DWORD> grips = {0x800000, 0x800001, 0x800002, 0x800003,
                                      0x800004, 0x800005, 0x800006, 0x800007};
    EXPECT_EQ(Ids(*s, 0, 0), grips);
    EXPECT_EQ(Ids(*s, 1, 0), (std::vector<DWORD>{0, 1, 2, 3}));
    EXPECT_EQ(Ids(*s, 3, 0).size(), 12u);
    EXPECT_TRUE(Ids(*s, 2, 0).empty());
    EXPECT_EQ(Ids(*s, 2, 5), (std::vector<DWORD>{0x3000000}));
    EXPECT_TRUE(Ids(*s, 0, 1).empty());
    EXPECT_TRUE(Ids(*s, 0, 3).empty());
    ASSERT_TRUE(s->SetEditMode(2));
    EXPECT_EQ(s->GetFixPointID(), 0u);
    EXPECT_TRUE(s->IsRedraw());
    for (int mode : {0, 1, 2, 3}) EXPECT_EQ(Ids(*s, mode, 0), (std::vector<DWORD>{0, 1, 2, 3})) << mode;
    EXPECT_EQ(Ids(*s, 0, 5), (std::vector<DWORD>{0, 1, 2, 3, 0x3000000}));
    ASSERT_TRUE(s->SetEditMode(1));
    EXPECT_EQ(s->GetFixPointID(), 0x800000u);
    ASSERT_TRUE(s->SetEditMode(9));
    EXPECT_EQ(s->GetEditMode(), 9);
    EXPECT_TRUE(Ids(*s, 3, 0).empty());

    const SArray<DWORD> menu = s->GetMenuIDs(0);
    ASSERT_EQ(menu.GetSize(), 1);
    EXPECT_EQ(menu[0], 32782u);
    EXPECT_EQ(s->GetParentPointID(0x800000), SMaterial::kNone);
    EXPECT_EQ(s->GetSlopeType(), 3);
    for (bool refused : {s->SetSlopeType(0), s->SetSlopeValue(1), s->SetRadius(0, 5), s->AddPoint(0, P(0, 0)),
                         s->SetCurve(0, P(0, 0)), s->SetBottomHeight(1)})
        EXPECT_FALSE(refused);
}

TEST(Type4SlabEdit, MovesTurnsMirrorsAndParentPoints) {
    SlabBuilding b;
    SType4Slab* s = NewSquare(b, b.s150);
    s->Select(0x800003, P(6000, 6000), false);
    EXPECT_EQ(s->MoveTo(0x3000000, P(6100, 6050, 25), false), 0x3000000u);
    ExpectNear(s->GetPoint(0), P(100, 50, 25));
    ExpectNear(s->GetPoint(3), P(6100, 6050, 25));

    SType4Slab* t = NewSquare(b, b.s150);
    ASSERT_TRUE(t->SetAngle(SRadian(90.0), P(0, 0)));
    ExpectNear(t->GetPoint(1), P(0, 6000), 1e-6);
    ExpectNear(t->GetPoint(2), P(-6000, 0), 1e-6);
    ExpectNear(t->GetPoint(0x800003), P(-6000, 6000), 1e-6);

    // Mirrored across the plane x = 0: the corners swap so that the start
    // edge stays 0 - 1, and the fix point follows the source's grip.
    SType4Slab* m = NewSquare(b, b.s150);
    m->Mirroring(*m, P(0, 0), P(0, 1), GVector3d(0, 0, 1));
    ExpectNear(m->GetPoint(0), P(-6000, 0), 1e-6);
    ExpectNear(m->GetPoint(1), P(0, 0), 1e-6);
    ExpectNear(m->GetPoint(2), P(-6000, 6000), 1e-6);
    ExpectNear(m->GetPoint(3), P(0, 6000), 1e-6);
    ExpectNear(m->GetPoint(m->GetFixPointID()), P(-6000, 6000), 1e-6);
    EXPECT_TRUE(m->IsUpdate());

    SType4Slab* r = NewSquare(b, b.s150);
    const GPoint3d before = r->GetPoint(2);
    ASSERT_TRUE(r->SetParentPointID(2, 0));
    EXPECT_EQ(r->GetParentPointID(2), 0u);
    ExpectNear(r->GetPoint(2), before, 1e-9);
    EXPECT_FALSE(r->SetParentPointID(0x800000, 0));
}

// ---- record ----

struct Type4Record : ::testing::Test {
    SType4Slab s;
    void SetUp() override {
        s.m_dwMaterialID = 3;
        s.m_dwFloorID = 1;
        s.m_nEditMode = 2;
        for (int i = 0; i < 4; ++i) s.m_Corners[i] = LPoint3d(1000.0 * i, -5.0 * i, 10.0 * i, 1);
        s.m_nDivideX = 6;
        s.m_nDivideY = 3;
        s.m_nTaperedType = 1;
        s.m_dExtraTop = 12.5;
        s.m_dExtraBottom = 7;
        s.m_nEavesTop = 0;
        s.m_nEavesBottom = 0;
    }
    Bytes Common() { return liststest::Store([&](CArchive& ar) { s.SMaterial::Serialize(ar); }); }
    Bytes Record(DWORD version) {
        Golden g;
        g.bytes(Common()).u32(version).i32(2);
        for (int i = 0; i < 4; ++i) g.f64(1000.0 * i).f64(-5.0 * i).f64(10.0 * i).u32(1);
        g.u8(6).u8(3);
        if (version >= 11) g.i32(1).f64(12.5).f64(7).i32(0).i32(0);
        return g.get();
    }
};

TEST_F(Type4Record, GoldenBytesCurrentAndVersionTen) {
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { s.Serialize(ar); }), Record(11));
    for (DWORD v : {11u, 12u, 10u, 1u}) {
        SType4Slab r;
        ASSERT_TRUE(liststest::Load(Record(v), [&](CArchive& ar) { r.Serialize(ar); })) << v;
        EXPECT_EQ(r.GetEditMode(), 2);
        EXPECT_EQ(r.m_Corners[3], LPoint3d(3000, -15, 30, 1));
        EXPECT_EQ(r.GetDivideX(), 6);
        EXPECT_EQ(r.GetDivideY(), 3);
        const bool full = v >= 11;
        EXPECT_EQ(r.GetTaperedType(), full ? 1 : 0) << v;
        EXPECT_EQ(r.GetExtraTop(), full ? 12.5 : 0.0) << v;
        EXPECT_EQ(r.GetExtraBottom(), full ? 7.0 : 0.0) << v;
        EXPECT_EQ(r.GetEavesTop(), full ? 0 : 1) << v;
        EXPECT_EQ(r.GetEavesBottom(), 0) << v;
        if (full) {
            EXPECT_EQ(liststest::Store([&](CArchive& ar) { r.Serialize(ar); }), Record(11));
        }
    }
    for (const Bytes& whole : {Record(11), Record(10)}) {
        for (size_t cut : {whole.size() - 1, whole.size() - 3, Common().size() + 2}) {
            Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            SType4Slab r;
            EXPECT_ANY_THROW(liststest::Load(part, [&](CArchive& ar) { r.Serialize(ar); })) << cut;
        }
    }
}

TEST(Type4SlabInContainer, MadeStoredAndCopied) {
    SlabBuilding b;
    auto* s = dynamic_cast<SType4Slab*>(b.ms.MakeMaterial(11, 4, b.f1, b.s200));
    ASSERT_NE(s, nullptr);
    s->New(P(0, 0, 3000));
    s->SetDivideY(7);
    b.ms.Add(s);
    const Bytes stored = liststest::Store([&](CArchive& ar) { b.ms.Serialize(ar); });
    SMaterials back;
    back.Setup(&b.list);
    ASSERT_TRUE(liststest::Load(stored, [&](CArchive& ar) { back.Serialize(ar); }));
    auto* read = dynamic_cast<SType4Slab*>(back.GetDataByIndex(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetDivideY(), 7);
    ExpectNear(read->GetPoint(3), P(6000, 6000, 3000));
    SType4Slab copy;
    copy = *s;
    EXPECT_EQ(copy.GetDivideY(), 7);
    ExpectNear(copy.GetPoint(3), P(6000, 6000, 3000));
}

// ---- body ----

TEST(Type4SlabSolid, FlatSquareAndFaceCounts) {
    SlabBuilding b;
    const DWORD t200 = b.AddSlab(u"S20F", 0, 200, 200);
    SType4Slab* s = NewSquare(b, t200);
    ASSERT_TRUE(s->SetTaperedType(1));
    SObject body;
    s->MakeObject(&body, 0, 0, false);
    EXPECT_NEAR(Volume(body), 7.2e9, 1.0);
    EXPECT_EQ(CountFaces(body, kFaceLid, 0, 4), 16);
    EXPECT_EQ(CountFaces(body, kFaceBottom, 1, 4), 16);
    EXPECT_EQ(CountFaces(body, kFaceSide, 1, 4), 16);
    const SRect3d box = Bounds(body);
    EXPECT_NEAR(box.z2, 0.0, 1e-9);
    EXPECT_NEAR(box.z1, -200.0, 1e-9);
    EXPECT_TRUE(body.Validate());
    struct Grid {
        int nx, ny;
    } grids[] = {{2, 3}, {16, 2}, {5, 16}};
    for (const Grid& g : grids) {
        ASSERT_TRUE(s->SetDivideX(g.nx));
        ASSERT_TRUE(s->SetDivideY(g.ny));
        SObject cells;
        s->MakeObject(&cells, 0, 0);
        EXPECT_EQ(static_cast<int>(cells.m_faces.GetSize()), 2 * g.nx * g.ny + 2 * g.nx + 2 * g.ny) << g.nx;
        EXPECT_NEAR(Volume(cells), 7.2e9, 1.0);
    }
    // A divide of 0 from a damaged record still builds one cell that way.
    s->m_nDivideX = 0;
    SObject one;
    s->MakeObject(&one, 0, 0);
    EXPECT_EQ(static_cast<int>(one.m_faces.GetSize()), 2 * 16 + 2 + 2 * 16);
    EXPECT_NEAR(Volume(one), 7.2e9, 1.0);
    // Corners running clockwise in plan still hang the slab below the top.
    s->m_nDivideX = 4;
    std::swap(s->m_Corners[1], s->m_Corners[2]);
    SObject reversed;
    s->MakeObject(&reversed, 0, 0);
    EXPECT_NEAR(Bounds(reversed).z1, -200.0, 1e-9);
    EXPECT_NEAR(Volume(reversed), 7.2e9, 1.0);
    // Only the body is built; kinds 1 to 3 and a missing slab type stay empty.
    for (int kind : {1, 2, 3}) {
        SObject other;
        s->MakeObject(&other, kind, 0);
        EXPECT_TRUE(other.IsEmpty()) << kind;
    }
    s->m_dwListID = 4444;
    SObject none;
    s->MakeObject(&none, 0, 0);
    EXPECT_TRUE(none.IsEmpty());
}

// The fuzz target's steps build the slab, move its grips, raise it and build
// it again at the grid it was read with, from the coarsest to the finest and
// beyond the editor's range (built as the finest): the body after the edits
// has as many faces as before them.
TEST(Type4SlabSolid, FuzzStepsEditAtTheRecordsGrid) {
    for (int divide : {2, 7, 16, 40}) {
        SCOPED_TRACE(divide);
        SType4Slab record;
        const GPoint3d corners[4] = {P(0, 0, 0), P(6000, 0, 600), P(0, 4000, -300), P(6000, 4000, 900)};
        for (int i = 0; i < 4; ++i) record.m_Corners[i] = LPoint3d(corners[i].x, corners[i].y, corners[i].z, 0);
        record.m_nDivideX = record.m_nDivideY = static_cast<BYTE>(divide);
        const Bytes bytes = liststest::Store([&](CArchive& ar) { record.Serialize(ar); });
        std::vector<INT_PTR> faces;
        slabfuzz::RunType4(bytes.data(), bytes.size(), [&](const SType4Slab& s) {
            faces.push_back(s.GetObjectW(SMaterial::kBody)->m_faces.GetSize());
        });
        ASSERT_EQ(faces.size(), 2u);
        const int cells = std::min(divide, SType4Slab::kMaxDivide);
        EXPECT_GE(faces[0], 2 * cells * cells);
        EXPECT_EQ(faces[1], faces[0]);
    }
}

// The lowest point of the body's faces near a plan point.
double LowestNear(const SObject& body, double x, double y) {
    double z = 1e300;
    for (int i = 0; i < static_cast<int>(body.m_points.GetSize()); ++i) {
        const GPoint3d& p = body.m_points[i];
        if (std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6) z = std::fmin(z, p.z);
    }
    return z;
}

TEST(Type4SlabSolid, TaperExtrasAndEavesOnATwistedTop) {
    SlabBuilding b;
    SType4Slab* s = NewSquare(b, b.s200);  // 200 at the start edge, 100 at the end edge
    ASSERT_TRUE(s->SetTaperedType(1));
    SObject taper;
    s->MakeObject(&taper, 0, 0, false);
    // Along y the bottom rises linearly from -200 to -100; the top stays at 0.
    for (int j = 0; j <= 4; ++j) EXPECT_NEAR(LowestNear(taper, 0, 1500.0 * j), -200 + 25.0 * j, 1e-9) << j;
    EXPECT_NEAR(Bounds(taper).z2, 0.0, 1e-9);
    // Tapered type 0 lowers the top at the end edge by the difference.
    ASSERT_TRUE(s->SetTaperedType(0));
    ASSERT_TRUE(s->SetExtraTop(30));
    ASSERT_TRUE(s->SetExtraBottom(20));
    SObject typeZero;
    s->MakeObject(&typeZero, 0, 0, false);
    EXPECT_NEAR(LowestNear(typeZero, 6000, 6000), -200.0, 1e-9);
    EXPECT_NEAR(Bounds(typeZero).z2, 0.0, 1e-9);
    SObject extras;
    s->MakeObject(&extras, 0, 0, true);
    EXPECT_NEAR(Bounds(extras).z2, 30.0, 1e-9);
    EXPECT_NEAR(LowestNear(extras, 0, 0), -220.0, 1e-9);

    // Twist: corner 3 raised. Eaves top 1 (the start edge) offsets
    // vertically, eaves bottom 0 (the end edge) along the normal.
    s->SetExtraTop(0);
    s->SetExtraBottom(0);
    ASSERT_TRUE(s->SetTaperedType(1));
    s->MoveTo(3, P(6000, 6000, 1200), false);
    ASSERT_TRUE(s->SetEavesType(1, 0));
    SObject twisted;
    s->MakeObject(&twisted, 0, 0, false);
    ASSERT_FALSE(twisted.IsEmpty());
    EXPECT_EQ(CountFaces(twisted, -1, -1, 4), static_cast<int>(twisted.m_faces.GetSize()));
    // At corner 1 (start edge) the surface rises along y by 1200 over 6000:
    // the normal there is (0, 0.2, -1)/|.|, and the vertical offset gives
    // the same distance along it.
    const double nz = -1.0 / std::sqrt(1.0 + 0.04);
    EXPECT_NEAR(LowestNear(twisted, 6000, 0), 200.0 / nz, 1e-6);
    // At corner 3 (end edge) the offset runs along the normal (0.2, 0.2, -1)/|.|.
    const double l3 = std::sqrt(1.0 + 0.04 + 0.04);
    bool found = false;
    for (int i = 0; i < static_cast<int>(twisted.m_points.GetSize()); ++i) {
        const GPoint3d& p = twisted.m_points[i];
        const GPoint3d want(6000 + 100 * 0.2 / l3, 6000 + 100 * 0.2 / l3, 1200 - 100 / l3);
        if (std::fabs(p.x - want.x) < 1e-6 && std::fabs(p.y - want.y) < 1e-6 && std::fabs(p.z - want.z) < 1e-6)
            found = true;
    }
    EXPECT_TRUE(found);
}

// ---- drawing ----

struct Drawn {
    int dottedLines = 0, solidLines = 0;
    std::vector<std::u16string> texts;
    std::vector<platform::gfx::DcCall> calls;
};

Drawn Draw(const SType4Slab& s, const SView& view, int mode) {
    CRecordingDC dc;
    dc.StartRecording();
    s.Draw(&dc, view, mode);
    Drawn d;
    d.calls = dc.Calls();
    for (const auto& c : d.calls) {
        if (c.name == "LineTo") (c.pen.lopnStyle == PS_DOT ? d.dottedLines : d.solidLines) += 1;
        if (c.name == "DrawText") d.texts.push_back(c.text);
    }
    return d;
}

TEST(Type4SlabDrawing, OutlineArrowAndLabel) {
    platform::gfx::EnsureGuiApplication();
    SlabBuilding b;
    SType4Slab* s = NewSquare(b, b.s150);
    s->MoveTo(3, P(6000, 6000, 300), false);
    SView view = viewtest::TopView();
    EXPECT_EQ(Draw(*s, view, 1).calls.size(), 0u);
    s->SetFocus(true);
    // Plan view, edit mode 1: the bounding rectangle at height 0 and the arrow.
    Drawn plan = Draw(*s, view, 1);
    EXPECT_EQ(plan.dottedLines, 4);
    EXPECT_EQ(plan.solidLines, 4);
    // The arrow runs from a quarter to three quarters across, start edge to end edge.
    std::vector<platform::gfx::DcCall> arrow;
    for (const auto& c : plan.calls)
        if (c.name == "LineTo" && c.pen.lopnStyle == PS_SOLID) arrow.push_back(c);
    ASSERT_EQ(arrow.size(), 4u);
    const GPoint2d a = view.GetPoint2d(P(3000, 1500)), h = view.GetPoint2d(P(3000, 4500, 150));
    EXPECT_EQ(arrow[0].points[0].x, std::lround(a.x));
    EXPECT_EQ(arrow[0].points[0].y, std::lround(a.y));
    EXPECT_EQ(arrow[0].points[1].y, std::lround(h.y));
    EXPECT_EQ(std::abs(arrow[1].points[1].y - arrow[0].points[1].y), 10);
    EXPECT_EQ(std::abs(arrow[1].points[1].x - arrow[2].points[1].x), 10);
    // View type 2 draws the quadrilateral in space and no arrow.
    view.SetViewType(2);
    Drawn side = Draw(*s, view, 1);
    EXPECT_EQ(side.dottedLines, 4);
    EXPECT_EQ(side.solidLines, 0);
    view.SetViewType(1);
    EXPECT_EQ(Draw(*s, view, 1).solidLines, 4);
    view.SetViewType(0);
    s->SetFocus(false);

    // The label: name, then the corner heights above the floor's top (3000).
    view.SetVisibleSymbol(2);
    EXPECT_EQ(Draw(*s, view, 1).texts, (std::vector<std::u16string>{u"S15"}));
    view.ShowSpecification(true);
    EXPECT_EQ(Draw(*s, view, 1).texts, (std::vector<std::u16string>{u"S15", u"-2,700～-3,000"}));
    EXPECT_TRUE(Draw(*s, view, 2).texts.empty());
    for (DWORD i = 0; i < 4; ++i) s->MoveTo(i, P(s->GetPoint(i).x, s->GetPoint(i).y, 3000), false);
    EXPECT_EQ(Draw(*s, view, 1).texts, (std::vector<std::u16string>{u"S15", u"±0"}));
    view.SetVisibleSymbol(1);
    EXPECT_EQ(Draw(*s, view, 1).texts.size(), 2u);  // the container's default code is none
    view.SetVisibleSymbol(0);
    EXPECT_TRUE(Draw(*s, view, 1).texts.empty());
}

}  // namespace
