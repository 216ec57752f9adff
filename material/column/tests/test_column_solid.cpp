// The column's solids: the swept body (ends, leaning, mitres, curved
// faces), the earthwork layers and excavation, and the section-only solid.
#include <gtest/gtest.h>

#include <cmath>

#include "material/column/tests/column_test.h"

using columntest::PutAxis;
using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::ElementBuilding;
using elementfixture::FaceBounds;
using elementfixture::Volume;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Builds the solid of one kind as the container does.
const SObject& Build(SColumn* c, int kind) {
    SObject* s = c->GetObjectW(kind);
    c->MakeObject(s, kind, 0);
    return *s;
}

const SFace* FaceOfType(const SObject& s, int type) {
    for (int i = 0; i < static_cast<int>(s.m_faces.GetSize()); ++i)
        if (s.m_faces[i].m_type == type) return &s.m_faces[i];
    return nullptr;
}

}  // namespace

TEST(ColumnBody, VerticalBoxFacesFlagsAndVolume) {
    ElementBuilding b;
    SColumn* c = PutAxis(b, b.f1, {{0, 0, 0}, {0, 0, 3000}});
    c->SetBottom(true);
    const SObject& s = Build(c, 0);
    EXPECT_EQ(s.m_faces.GetSize(), 6);
    EXPECT_EQ(CountFaces(s, 1, 1, 0), 1);  // bottom counts: IsBottom on
    EXPECT_EQ(CountFaces(s, 0, 0, 0), 1);  // top: lid off
    EXPECT_EQ(CountFaces(s, 2, 1, 0), 4);
    EXPECT_NEAR(Volume(s), 1.08e9, 1.0);
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.x1, -300, 1e-6);
    EXPECT_NEAR(r.z2, 3000, 1e-6);
    EXPECT_TRUE(s.Validate());
    EXPECT_EQ(s.m_elementID, c->GetMaterialID());
    EXPECT_EQ(s.m_baseParts, 4);
    EXPECT_EQ(s.m_parts, 1);
    // Without a schedule cell the body is only stamped.
    SColumn* none = b.Add<SColumn>(b.f1, 0x777);
    none->New(GPoint3d(0, 0, 3000));
    const SObject& e = Build(none, 0);
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(e.m_elementID, none->GetMaterialID());
}

TEST(ColumnBody, LeaningAxisHasHorizontalEndsAndTheSameVolume) {
    ElementBuilding b;
    const double a = 30.0 * kPi / 180.0;
    SColumn* c = PutAxis(b, b.f1, {{0, 0, 0}, {3000 * std::sin(a), 0, 3000 * std::cos(a)}});
    const SObject& s = Build(c, 0);
    const SFace* bottom = FaceOfType(s, 1);
    const SFace* top = FaceOfType(s, 0);
    ASSERT_TRUE(bottom && top);
    const SRect3d rb = FaceBounds(*bottom);
    EXPECT_NEAR(rb.z2 - rb.z1, 0.0, 1e-6);
    EXPECT_NEAR(rb.x2 - rb.x1, 600.0 / std::cos(a), 1e-6);
    EXPECT_NEAR(rb.y2 - rb.y1, 600.0, 1e-6);
    const SRect3d rt = FaceBounds(*top);
    EXPECT_NEAR(rt.z1, 3000 * std::cos(a), 1e-6);
    EXPECT_NEAR(rt.z2 - rt.z1, 0.0, 1e-6);
    EXPECT_NEAR(Volume(s), 1.08e9, 10.0);
}

TEST(ColumnBody, BentAxisIsMitredWithoutGap) {
    ElementBuilding b;
    SColumn* c = PutAxis(b, b.f1, {{0, 0, 0}, {0, 0, 2000}, {1000, 0, 3000}});
    const SObject& s = Build(c, 0);
    EXPECT_TRUE(s.Validate());
    // The mitre plane halves the joint: each part holds the section times
    // its axis length (the horizontal top cut of a centred section keeps it).
    EXPECT_NEAR(Volume(s), 360000.0 * (2000.0 + std::sqrt(2.0) * 1000.0), 100.0);
    EXPECT_EQ(CountFaces(s, 2), 8);
}

TEST(ColumnBody, CircularSectionFormsOnStraightAndArcAxes) {
    ElementBuilding b;
    for (DWORD f : b.list.m_Column.GetFloorIDs()) b.list.m_Column.GetData(f, b.column)->SetType(1);
    SColumn* straight = PutAxis(b, b.f1, {{0, 0, 0}, {0, 0, 3000}});
    const SObject& s = Build(straight, 0);
    EXPECT_GT(CountFaces(s, 2, -1, 1), 8);
    EXPECT_EQ(CountFaces(s, 2, -1, 0), 0);
    EXPECT_NEAR(Volume(s), kPi * 300 * 300 * 3000, 0.02 * Volume(s));

    SColumn* arc = PutAxis(b, b.f1, {{0, 0, 0}, {0, 0, 3000}});
    ASSERT_TRUE(arc->SetCurve(0x1000000, GPoint3d(500, 0, 1500)));
    const SObject& t = Build(arc, 0);
    EXPECT_GT(CountFaces(t, 2, -1, 3), 8);
    EXPECT_EQ(CountFaces(t, 2, -1, 1) + CountFaces(t, 2, -1, 0), 0);
    // A square section on that arc: faces square to the arc's plane are curved.
    SColumn* sq = PutAxis(b, b.f1, {{0, 0, 0}, {0, 0, 3000}});
    sq->SetListID(b.column2);
    ASSERT_TRUE(sq->SetCurve(0x1000000, GPoint3d(500, 0, 1500)));
    const SObject& q = Build(sq, 0);
    EXPECT_GT(CountFaces(q, 2, -1, 1), 0);
    EXPECT_GT(CountFaces(q, 2, -1, 0), 0);
    EXPECT_EQ(CountFaces(q, 2, -1, 3), 0);
}

TEST(ColumnEarthwork, ExcavationGrowsByWorkingSpaceAndSlope) {
    ElementBuilding b;
    SColumn* c = PutAxis(b, b.fFnd, {{0, 0, -1000}, {0, 0, 0}});
    c->SetEarthWork(true);
    c->SetLevelingConcrete(false);
    c->SetBrokenStone(false);
    ASSERT_TRUE(c->IsMakeObject(1));
    const SObject& x = Build(c, 1);
    ASSERT_EQ(x.m_faces.GetSize(), 6);
    EXPECT_EQ(x.m_baseParts, 25);
    EXPECT_EQ(CountFaces(x, -1, 1), 0);
    const SRect3d rb = FaceBounds(*FaceOfType(x, 1));
    EXPECT_NEAR(rb.x2 - rb.x1, 1200, 1e-6);
    EXPECT_NEAR(rb.z1, -1000, 1e-6);
    const SRect3d rt = FaceBounds(*FaceOfType(x, 0));
    EXPECT_NEAR(rt.y2 - rt.y1, 1800, 1e-6);
    EXPECT_NEAR(rt.z1, 0, 1e-6);
    EXPECT_NEAR(Volume(x), 2.28e9, 10.0);
    // Without extra and slope excavation: the section's own footprint.
    c->SetExcavateExtra(false);
    c->SetExcavateSlope(false);
    EXPECT_NEAR(Volume(Build(c, 1)), 600.0 * 600.0 * 1000.0, 1.0);
    // The layers lower the excavation's bottom.
    c->SetLevelingConcrete(true);
    c->SetBrokenStone(true);
    EXPECT_NEAR(Bounds(Build(c, 1)).z1, -1110, 1e-6);
    // At or above the excavation ground level nothing is dug.
    SColumn* high = PutAxis(b, b.fFnd, {{0, 0, 0}, {0, 0, 500}});
    high->SetEarthWork(true);
    high->SetLevelingConcrete(false);
    high->SetBrokenStone(false);
    EXPECT_TRUE(Build(high, 1).IsEmpty());
}

TEST(ColumnEarthwork, LayersUnderTheColumn) {
    ElementBuilding b;
    SColumn* c = PutAxis(b, b.fFnd, {{0, 0, -1000}, {0, 0, 0}});
    c->SetEarthWork(true);
    c->SetExcavateExtra(false);
    const SObject& lc = Build(c, 2);
    EXPECT_EQ(lc.m_faces.GetSize(), 6);
    EXPECT_EQ(CountFaces(lc, 2, 1), 4);  // sides count as the column's sides do
    EXPECT_EQ(CountFaces(lc, 0, 0) + CountFaces(lc, 1, 0), 2);
    EXPECT_NEAR(Bounds(lc).x2 - Bounds(lc).x1, 600, 1e-6);
    EXPECT_NEAR(Volume(lc), 600.0 * 600.0 * 50.0, 1e-3);
    const SObject& bs = Build(c, 3);
    EXPECT_NEAR(Bounds(bs).z2, -1050, 1e-6);
    EXPECT_NEAR(Bounds(bs).z1, -1110, 1e-6);
    c->SetExcavateExtra(true);
    const SRect3d wide = Bounds(Build(c, 2));
    EXPECT_NEAR(wide.x2 - wide.x1, 800, 1e-6);
    EXPECT_NEAR(wide.y1, -400, 1e-6);
}

TEST(ColumnEarthwork, TurnedFootprintSurroundsTheBody) {
    ElementBuilding b;
    SColumn* c = PutAxis(b, b.fFnd, {{1000, 500, -1000}, {1000, 500, 0}}, 0);
    c->SetAngle(SRadian(30.0), c->GetPoint(0));
    c->SetEarthWork(true);
    c->SetLevelingConcrete(false);
    c->SetBrokenStone(false);
    const SRect3d body = Bounds(Build(c, 0));
    const SRect3d dig = Bounds(Build(c, 1));
    EXPECT_NEAR((body.x1 + body.x2) / 2, (dig.x1 + dig.x2) / 2, 1e-6);
    EXPECT_NEAR((body.y1 + body.y2) / 2, (dig.y1 + dig.y2) / 2, 1e-6);
}

TEST(ColumnExtra, ExtraSolidOnlyWithAnExtraShape) {
    ElementBuilding b;
    SColumn* c = PutAxis(b, b.f1, {{0, 0, 0}, {0, 0, 3000}});
    c->MakeObject();
    EXPECT_EQ(c->GetExtraObject(), nullptr);
    SColumnShape extra;
    extra.SetRect(SRect2d(-350, -350, 350, 350));
    c->SetExtraShape(extra);
    c->MakeObject();
    ASSERT_NE(c->GetExtraObject(), nullptr);
    EXPECT_NEAR(Volume(*c->GetObjectW(0)), 700.0 * 700.0 * 3000.0, 10.0);
    EXPECT_NEAR(Volume(*c->GetExtraObject()), 600.0 * 600.0 * 3000.0, 10.0);
    c->SetExtraShape(SColumnShape());
    c->MakeObject();
    EXPECT_EQ(c->GetExtraObject(), nullptr);
}
