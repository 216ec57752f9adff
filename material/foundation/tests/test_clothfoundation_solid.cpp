// The strip foundation's solids (body, rubble, excavation, layers) and its
// column connection (band test, axis height, columns standing before).
#include <gtest/gtest.h>

#include <cmath>

#include "material/foundation/tests/foundation_test.h"
#include "platform/core/afx.h"

using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::ElementBuilding;
using elementfixture::Volume;
using foundationtest::PutColumn;
using foundationtest::PutStrip;
using foundationtest::SetStrip;

namespace {

const SObject& Build(SClothFoundation* f, int kind) {
    f->MakeObject();
    return *f->GetObjectW(kind);
}

// The solid of one kind as the builder leaves it, before coplanar faces merge.
SObject Raw(SClothFoundation* f, int kind) {
    SObject s;
    f->MakeObject(&s, kind, 0);
    return s;
}

int EndFaces(const SObject& s, int corners) {
    int n = 0;
    for (int i = 0; i < static_cast<int>(s.m_faces.GetSize()); ++i)
        if (static_cast<int>(s.m_faces[i].GetSize()) == corners) ++n;
    return n;
}

}  // namespace

TEST(StripBody, StraightAxisIsSixQuadsAndTwoHexagons) {
    ElementBuilding b;
    SetStrip(b);
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, -1000}, {6000, 0, -1000}});
    f->SetLid(true);
    f->SetBottom(true);
    SObject s;
    f->MakeObject(&s, 0, 0);
    EXPECT_EQ(s.m_faces.GetSize(), 8);
    EXPECT_EQ(EndFaces(s, 6), 2);
    EXPECT_EQ(CountFaces(s, 0, 1, 0), 3);  // two slopes and the top
    EXPECT_EQ(CountFaces(s, 1, 1, 0), 1);
    EXPECT_EQ(CountFaces(s, 2, 1, 0), 4);
    EXPECT_NEAR(Volume(s), 410000.0 * 6000.0, 10.0);
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.z2, -500, 1e-6);
    EXPECT_NEAR(r.y1, -500, 1e-6);
    EXPECT_NEAR(r.y2, 500, 1e-6);
    EXPECT_EQ(s.m_baseParts, 2);
}

TEST(StripBody, BasePositionZeroMakesTheLowSlopeASideFace) {
    ElementBuilding b;
    SetStrip(b);
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, -1000}, {6000, 0, -1000}}, 0);
    f->SetLid(true);
    const SObject s = Raw(f, 0);
    EXPECT_EQ(CountFaces(s, 0), 2);  // the high slope and the top
    EXPECT_EQ(CountFaces(s, 2), 5);
    // Merged, the low side and the vertical low slope are one face.
    EXPECT_EQ(CountFaces(Build(f, 0), 2), 4);
    // The band lies right of the axis (towards -y).
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.y2, 0, 1e-6);
    EXPECT_NEAR(r.y1, -1000, 1e-6);
    // Without a haunch the low slope has no extent and is dropped.
    SetStrip(b, -500, 500, 200, 0);
    const SObject& flat = Build(f, 0);
    EXPECT_NEAR(Volume(flat), 1000.0 * 200.0 * 6000.0, 10.0);
}

TEST(StripBody, ClosedSquareIsMitredWithoutEndFaces) {
    ElementBuilding b;
    SetStrip(b);
    SClothFoundation* f =
        PutStrip(b, b.fFnd, {{0, 0, -1000}, {4000, 0, -1000}, {4000, 4000, -1000}, {0, 4000, -1000}}, 1, true);
    const SObject& s = Build(f, 0);
    EXPECT_EQ(EndFaces(s, 6), 0);
    EXPECT_NEAR(Volume(s), 410000.0 * 16000.0, 100.0);
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.x1, -500, 1e-6);
    EXPECT_NEAR(r.x2, 4500, 1e-6);
}

TEST(StripBody, ArcFacesAreCurvedAndConical) {
    ElementBuilding b;
    SetStrip(b);
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, -1000}, {6000, 0, -1000}, {6000, 3000, -1000}});
    ASSERT_TRUE(f->SetCurve(0x1000000, GPoint3d(3000, -1500, -1000)));
    const SObject& s = Build(f, 0);
    EXPECT_GT(CountFaces(s, 2, -1, 1), 4);
    EXPECT_GT(CountFaces(s, 0, -1, 2), 4);
    EXPECT_EQ(CountFaces(s, 2, -1, 0), 2 + 2);  // the straight segment's sides and the two ends
    EXPECT_EQ(CountFaces(s, 0, -1, 2) % 2, 0);
    SetStrip(b, -500, 500, 200, 0);
    const SObject flat = Raw(f, 0);
    EXPECT_EQ(CountFaces(flat, 0, -1, 2), 0);
    EXPECT_GT(CountFaces(flat, 0, -1, 1), 4);
}

TEST(StripRubble, WiderDeeperAndBeyondTheEnds) {
    ElementBuilding b;
    SetStrip(b);
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, -1000}, {6000, 0, -1000}});
    f->SetEarthWork(true);
    f->SetRubble(true);
    EXPECT_DOUBLE_EQ(f->GetRubbleBottom(), -2000.0);
    f->MakeObject();
    const SObject& r = *f->GetRubbleObject();
    EXPECT_NEAR(Volume(r), 1200.0 * 1000.0 * 6200.0, 100.0);
    const SRect3d box = Bounds(r);
    EXPECT_NEAR(box.x1, -100, 1e-6);
    EXPECT_NEAR(box.x2, 6100, 1e-6);
    EXPECT_NEAR(box.y2, 600, 1e-6);
    EXPECT_EQ(CountFaces(r, 0, 1), 0);
    EXPECT_EQ(r.m_term, 0);
    f->SetBehind(true);
    f->MakeObject();
    EXPECT_EQ(f->GetRubbleObject()->m_term, 1);
    // A rubble bottom at the axis gives no rubble.
    SObject none;
    f->SetBottomHeight(-2000.0 + 0.00005);
    f->MakeRubbleObject(&none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(StripEarthwork, ExcavationWithWorkingSpaceAndSlope) {
    ElementBuilding b;
    SetStrip(b);
    b.list.m_UnderConcrete.SetWorkAreaSlope(1, 0.5);
    // The layers' bottom 1200 below the excavation ground.
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, -1090}, {6000, 0, -1090}});
    f->SetEarthWork(true);
    const SObject& ex = Build(f, 1);
    EXPECT_EQ(ex.m_baseParts, 25);
    EXPECT_EQ(CountFaces(ex, -1, 1), 0);
    const SRect3d r = Bounds(ex);
    EXPECT_NEAR(r.y2, 500 + 900, 1e-6);
    EXPECT_NEAR(r.x2, 6000 + 900, 1e-6);
    EXPECT_NEAR(r.z1, -1200, 1e-6);
    EXPECT_NEAR(r.z2, 0, 1e-6);
    double bottomY = 0.0;
    for (int i = 0; i < static_cast<int>(ex.m_faces.GetSize()); ++i)
        if (ex.m_faces[i].m_type == 1) bottomY = std::fmax(bottomY, elementfixture::FaceBounds(ex.m_faces[i]).y2);
    EXPECT_NEAR(bottomY, 500 + 300, 1e-6);
    // The pit's volume: a trapezoid of 1600 to 2800 across over 1200, with the slope ends.
    EXPECT_GT(Volume(ex), (1600.0 + 2800.0) / 2.0 * 1200.0 * 6000.0);

    // Rubble: flat bottom at the rubble bottom and 100 more working space.
    f->SetRubble(true);
    f->SetRubbleBottom(-1500.0);
    f->MakeObject();
    const SRect3d rr = Bounds(*f->GetObjectW(1));
    EXPECT_NEAR(rr.z1, -1500, 1e-6);
    EXPECT_NEAR(rr.y2, 500 + 400 + 0.5 * 1500, 1e-6);
    EXPECT_TRUE(f->GetObjectW(2)->IsEmpty());
    EXPECT_TRUE(f->GetObjectW(3)->IsEmpty());

    // An axis at or above the excavation ground: no pit.
    f->SetRubble(false);
    f->SetBottomHeight(110.0);
    EXPECT_TRUE(Build(f, 1).IsEmpty());
}

TEST(StripEarthwork, LayersUnderTheBand) {
    ElementBuilding b;
    SetStrip(b);
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, -1000}, {6000, 0, -1000}});
    f->SetEarthWork(true);
    f->SetExcavateExtra(false);
    const SObject& lc = Build(f, 2);
    EXPECT_NEAR(Volume(lc), 1000.0 * 50.0 * 6000.0, 10.0);
    EXPECT_EQ(CountFaces(lc, 2, 1), 4);  // the two sides and the two ends
    // Without a margin the margin faces collapse: top, bottom, two sides, two ends.
    EXPECT_EQ(Raw(f, 2).m_faces.GetSize(), 6);
    const SRect3d bs = Bounds(*f->GetObjectW(3));
    EXPECT_NEAR(bs.z2, -1050, 1e-6);
    EXPECT_NEAR(bs.z1, -1110, 1e-6);
    // Extra excavation: 100 mm beyond the band and the open ends.
    f->SetExcavateExtra(true);
    const SObject& wide = Build(f, 2);
    EXPECT_NEAR(Volume(wide), 1200.0 * 50.0 * 6200.0, 10.0);
    EXPECT_EQ(Raw(f, 2).m_faces.GetSize(), 8 + 2 * (8 + 1));
    // Without leveling concrete the broken stone starts at the axis.
    f->SetLevelingConcrete(false);
    EXPECT_NEAR(Bounds(Build(f, 3)).z2, -1000, 1e-6);

    // A closed axis has no end faces.
    SClothFoundation* g =
        PutStrip(b, b.fFnd, {{0, 0, -1000}, {4000, 0, -1000}, {4000, 4000, -1000}, {0, 4000, -1000}}, 1, true);
    g->SetEarthWork(true);
    g->SetExcavateExtra(false);
    EXPECT_EQ(Raw(g, 2).m_faces.GetSize(), 4 * 4);
    EXPECT_NEAR(Volume(Build(g, 2)), 1000.0 * 50.0 * 16000.0, 10.0);
}

TEST(StripBand, EndsJointsAndOffsets) {
    GFrame3d axis;
    axis.SetLoop(false);
    axis.Add(GPoint3d(0, 0, 0));
    axis.Add(GPoint3d(4000, 0, 0));
    axis.Add(GPoint3d(4000, 4000, 0));
    // The first vertex is out, the last one in.
    EXPECT_FALSE(IsInBand(GPoint2d(0, 0), axis, -500, 500));
    EXPECT_TRUE(IsInBand(GPoint2d(4000, 4000), axis, -500, 500));
    EXPECT_TRUE(IsInBand(GPoint2d(2000, 499), axis, -500, 500));
    EXPECT_FALSE(IsInBand(GPoint2d(2000, 501), axis, -500, 500));
    // A point on the bisector plane at the turn belongs to the first segment.
    BandPiece piece;
    ASSERT_TRUE(IsInBand(GPoint2d(4000 - 300, 300), axis, -500, 500, &piece));
    EXPECT_EQ(piece.segment, 0);
    ASSERT_TRUE(IsInBand(GPoint2d(4000 - 300, 301), axis, -500, 500, &piece));
    EXPECT_EQ(piece.segment, 1);
}

TEST(StripConnection, ColumnsInTheBandGoOntoTheAxis) {
    ElementBuilding b;
    SetStrip(b);
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, -1000}, {6000, 0, -1000}});
    // 10 mm inside the low edge, 500 mm above the axis, never in the band before.
    SColumn* c = PutColumn(b, b.fFnd, GPoint3d(3000, 490, -500), 3000);
    c->SetUpdate(false);
    EXPECT_TRUE(f->ConnectTo(c));
    EXPECT_NEAR(c->GetBottomHeight(), -1000, 1e-9);
    EXPECT_TRUE(c->IsUpdate());
    // Already at the axis height: neither moved nor marked.
    c->SetUpdate(false);
    EXPECT_TRUE(f->ConnectTo(c));
    EXPECT_FALSE(c->IsUpdate());
    // Outside the band: nothing.
    SColumn* d = PutColumn(b, b.fFnd, GPoint3d(3000, 600, -500), 3000);
    EXPECT_FALSE(f->ConnectTo(d));
    EXPECT_NEAR(d->GetBottomHeight(), -500, 1e-9);

    // A column that stood in the band of the remembered axis keeps its bottom.
    f->BorderChanged();
    SColumn* e = PutColumn(b, b.fFnd, GPoint3d(2000, 0, -700), 3000);
    e->BottomEndChanged();
    e->SetUpdate(false);
    EXPECT_TRUE(f->ConnectTo(e));
    EXPECT_NEAR(e->GetBottomHeight(), -700, 1e-9);
    EXPECT_TRUE(e->IsUpdate());

    // The footing's post-update handles every column of its floor.
    SColumn* g = PutColumn(b, b.fFnd, GPoint3d(5000, -300, 0), 3000);
    f->PostUpdate();
    EXPECT_NEAR(g->GetBottomHeight(), -1000, 1e-9);
    EXPECT_NEAR(e->GetBottomHeight(), -700, 1e-9);
}

TEST(StripConnection, HeightOnASlopedAxis) {
    ElementBuilding b;
    SetStrip(b);
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, 0}, {10000, 0, -1000}});
    SColumn* c = PutColumn(b, b.fFnd, GPoint3d(2500, 0, 500), 3000);
    EXPECT_TRUE(f->ConnectTo(c));
    EXPECT_NEAR(c->GetBottomHeight(), -250, 1e-9);
    // The column's own post-update reaches the strip foundation as well.
    SColumn* d = PutColumn(b, b.fFnd, GPoint3d(7500, 100, 500), 3000);
    d->SetUpdate(true);
    d->PostUpdate();
    EXPECT_NEAR(d->GetBottomHeight(), -750, 1e-9);
}

TEST(StripConnection, LoadingMovesNoColumn) {
    ElementBuilding b;
    SetStrip(b);
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, -1000}, {6000, 0, -1000}});
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        f->Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(out.GetData(), out.GetData() + out.GetLength());
    // A column in the band 300 mm above the axis, as the user set it.
    SColumn* c = PutColumn(b, b.fFnd, GPoint3d(3000, 0, -700), 3000);
    auto* loaded = new SClothFoundation;
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    loaded->Serialize(ar);
    loaded->m_dwMaterialID = SMaterial::kNone;
    b.ms.Add(loaded);
    c->SetUpdate(false);
    loaded->PostUpdate();
    EXPECT_NEAR(c->GetBottomHeight(), -700, 1e-9);
    EXPECT_TRUE(c->IsUpdate());  // marked, as a column that stood there
    EXPECT_EQ(loaded->GetRememberedFrame().GetSize(), 2);
    // A column placed afterwards is lowered onto the axis.
    SColumn* d = PutColumn(b, b.fFnd, GPoint3d(4000, 0, -700), 3000);
    loaded->PostUpdate();
    EXPECT_NEAR(d->GetBottomHeight(), -1000, 1e-9);
    EXPECT_NEAR(c->GetBottomHeight(), -700, 1e-9);
}
