// Span elements: creation on a floor, level points kept in order, rectangle
// drags, slopes, bands added and removed, band names, the stored record with
// the repair of older levels, and the band solids.
#include <gtest/gtest.h>

#include <cmath>

#include "material/element/materials.h"
#include "material/grid/spanelement.h"
#include "material/grid/tests/grid_testenv.h"
#include "material/lists/list.h"
#include "platform/core/exceptions.h"

using namespace gridtest;

namespace {

struct SpanTest : ::testing::Test {
    SList list;
    SMaterials ms;
    DWORD floor = 0, spanA = 0, spanB = 0;
    SSpan* s = nullptr;
    void SetUp() override {
        floor = list.m_Floor.Add(u"1F");
        list.m_Floor[floor]->m_dBottom = -500.0;
        list.m_Floor[floor]->m_dTop = 3000.0;
        spanA = list.m_Span.AddSpan(u"A工区");
        spanB = list.m_Span.AddSpan(u"B工区");
        ms.Setup(&list);
        s = new SSpan;
        s->m_dwFloorID = floor;
        s->m_dwListID = spanA;
        ms.Add(s);
        EXPECT_EQ(s->New(GPoint3d(0, 0, 0)), 0x400003u);
    }
    bool Updated() const { return (s->m_dwState & SMaterial::kUpdated) != 0; }
    double Z(int level, double x, double y) const {
        double z = NAN;
        s->LevelHeight(level, GPoint2d(x, y), z);
        return z;
    }
};

double Volume(const SObject& o) { return o.GetVolume(); }

}  // namespace

TEST_F(SpanTest, NewOnAFloorAndHandles) {
    ExpectAt(s->GetPoint(0x400000), 0, 0, -500);
    ExpectAt(s->GetPoint(0x400003), 6000, 6000, -500);
    ExpectAt(s->GetPoint(0x800000), 3000, 3000, -500);
    ExpectAt(s->GetPoint(0xA00000), 3000, 1500, -500);
    ExpectAt(s->GetPoint(0x800001), 3000, 3000, 0);
    ExpectAt(s->GetPoint(0xA00001), 3000, 1500, 0);
    EXPECT_EQ(s->GetSpanSize(), 1);
    EXPECT_EQ(s->GetSpanID(0), spanA);
    EXPECT_NEAR(s->GetSlopeAngle().GetAngle(), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(s->GetSlopeValue(), 0.0);
    EXPECT_EQ(s->GetText(0x2000000), CStringW(u"A工区"));
    EXPECT_EQ(s->GetListName(999u), CStringW(u"(未スパン)"));
    EXPECT_TRUE(s->IsMaking());
    EXPECT_EQ(Items(s->GetIDs(1, 5)),
              (std::vector<DWORD>{0x800000, 0x800001, 0xA00000, 0xA00001, 0x1C00000, 0x3000000, 0x2000000}));
    EXPECT_EQ(Items(s->GetMenuIDs(0x1C00000)), (std::vector<DWORD>{32800, 32782, 32842, 32843}));
    EXPECT_EQ(Items(s->GetMenuIDs(0x800001)), (std::vector<DWORD>{32801, 32782, 32842, 32843}));
    EXPECT_FALSE(s->SetSpanID(0x2000000, 12345));
    EXPECT_TRUE(s->SetSpanID(0x2000000, spanB));
    EXPECT_EQ(s->GetListID(), spanB);
    EXPECT_FALSE(s->SetEditMode(2));
    EXPECT_EQ(s->GetEditMode(), 2);
    EXPECT_EQ(s->GetFixPointID(), 0u);

    SMaterials other;
    std::unique_ptr<SMaterial> made(other.MakeMaterial(23, 0, 0x7fffffff, 0x7fffffff));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(SSpan)));
}

TEST_F(SpanTest, LevelOrderAndRectangleRefusals) {
    s->SetUpdate(false);
    // Level 1's first point below level 0: the whole level line would cross.
    EXPECT_EQ(s->MoveTo(0x800001, GPoint3d(3000, 3000, -600), false), 0x800001u);
    EXPECT_FALSE(Updated());
    EXPECT_DOUBLE_EQ(s->GetTopHeight(), 0);
    // Tilted so that one corner dips below level 0.
    s->MoveTo(0xA00001, GPoint3d(3000, 1500, -300), false);
    EXPECT_FALSE(Updated());
    // Onto the first point in plan: no direction.
    s->MoveTo(0xA00001, GPoint3d(3000, 3000, 100), false);
    EXPECT_FALSE(Updated());
    // Zero width.
    s->MoveTo(0x400003, GPoint3d(0, 6000, 0), false);
    EXPECT_FALSE(Updated());
    // A good drag of corner 3 rescales the level points with the outline.
    s->MoveTo(0x400003, GPoint3d(12000, 6000, 0), false);
    EXPECT_TRUE(Updated());
    ExpectAt(s->GetPoint(0x800000), 6000, 3000, -500);
    EXPECT_TRUE(s->SetTopHeight(3000));
    EXPECT_DOUBLE_EQ(s->GetTopHeight(), 3000);
    EXPECT_TRUE(s->SetBottomHeight(4000));  // refused inside, still true
    EXPECT_DOUBLE_EQ(s->GetBottomHeight(), -500);
}

TEST_F(SpanTest, SlopesBandsAndNames) {
    s->Select(0x800001, GPoint3d(), false);
    EXPECT_EQ(s->GetActiveLevel(), 1);
    s->MoveTo(0x800001, GPoint3d(3000, 3000, 3000), false);
    // Second point 2000 from the first.
    s->MoveTo(0xA00001, GPoint3d(3000, 1000, 3000), false);
    EXPECT_TRUE(s->SetSlopeValue(0.5));
    ExpectAt(s->GetPoint(0xA00001), 3000, 1000, 2000);  // level with it: below
    EXPECT_TRUE(s->SetSlopeValue(0.1));
    ExpectAt(s->GetPoint(0xA00001), 3000, 1000, 2800);
    EXPECT_NEAR(s->GetSlopeValue(), 0.1, 1e-12);
    EXPECT_TRUE(s->SetSlopeType(1));
    EXPECT_FALSE(s->SetSlopeValue(1000));  // the radius is shorter than the points' distance
    EXPECT_FALSE(s->SetSlopeValue(-1));
    EXPECT_FALSE(s->SetSlopeType(2));
    EXPECT_TRUE(s->SetSlopeType(0));
    EXPECT_TRUE(s->SetSlopeAngle(SRadian(90.0)));
    ExpectAt(s->GetPoint(0xA00001), 5000, 3000, 2800);

    // Bands: add two, refuse a fifth, names stacked 20 apart.
    EXPECT_TRUE(s->AddPoint(0x1C00000, GPoint3d(0, 0, 1000)));
    EXPECT_EQ(s->GetFixPointID(), 0x800001u);
    ExpectAt(s->GetPoint(0x800001), 3000, 3000, 1000);
    ExpectAt(s->GetPoint(0xA00001), 3000, 1500, 1000);
    EXPECT_TRUE(s->AddPoint(0x1C00001, GPoint3d(0, 0, 2000)));
    EXPECT_EQ(s->GetSpanSize(), 3);
    TestWindow w;
    SView plan = MakeView(w, 0, 0.02);
    const int c0 = s->GetTextRect(0x2000000, plan).CenterPoint().y;
    const int c1 = s->GetTextRect(0x2000001, plan).CenterPoint().y;
    const int c2 = s->GetTextRect(0x2000002, plan).CenterPoint().y;
    EXPECT_EQ(c0 - c1, 20);
    EXPECT_EQ(c1 - c2, 20);
    EXPECT_TRUE(s->AddPoint(0x1C00002, GPoint3d(0, 0, 2500)));
    EXPECT_FALSE(s->AddPoint(0x1C00000, GPoint3d(0, 0, 500)));
    EXPECT_EQ(Items(s->GetMenuIDs(0x1C00000)), (std::vector<DWORD>{32782, 32842, 32843}));
    EXPECT_EQ(s->GetMenuIDs(0x1000000)[0], 32800u);

    // Removing the top level removes the band below it.
    s->SetSpanID(0x2000003, spanB);
    EXPECT_TRUE(s->RemovePoint(0xA00004, GPoint3d()));
    EXPECT_EQ(s->GetSpanSize(), 3);
    EXPECT_EQ(s->GetSpanID(2), spanA);
    EXPECT_TRUE(s->RemovePoint(0x800001, GPoint3d()));
    EXPECT_TRUE(s->RemovePoint(0x800001, GPoint3d()));
    EXPECT_FALSE(s->RemovePoint(0x800000, GPoint3d()));  // one band left
    EXPECT_FALSE(s->RemovePoint(0x400000, GPoint3d()));
}

TEST_F(SpanTest, OutlineEditing) {
    s->SetEditMode(2);
    EXPECT_TRUE(s->AddPoint(0x1000000, GPoint3d(3000, -10, 0)));
    EXPECT_EQ(s->GetFixPointID(), 2u);
    ExpectAt(s->GetPoint(2), 3000, 0, -500);
    EXPECT_TRUE(s->SetCurve(0x1000000, GPoint3d(1500, -500, 0)));
    EXPECT_EQ(s->GetFixPointID(), 1u);
    EXPECT_GT(s->GetRadius(0x1000000), 0.0);
    EXPECT_EQ(Items(s->MovePointIDs()), (std::vector<DWORD>{0, 1, 2, 4, 6, 8}));
    EXPECT_TRUE(s->RemovePoint(2, GPoint3d()));
    EXPECT_FALSE(s->RemovePoint(1, GPoint3d()));
    s->MoveTo(0x3000000, GPoint3d(100, 0, -500), false);
    ExpectAt(s->GetPoint(0), 100, 0, -500);
}

TEST_F(SpanTest, RecordsAndRepairOfOldLevels) {
    const Bytes base = StoreBase(*s);
    const Bytes frame = liststest::Store([&](CArchive& ar) { s->m_Frame.Serialize(ar, 0); });
    const Bytes want = Golden()
                           .bytes(base)
                           .u32(14).u32(1)
                           .bytes(frame)
                           .count(1).u32(spanA)
                           // level 0 on the floor's bottom (-500), level 1 on its top (3000)
                           .f64(3000).f64(3000).f64(0).u32(0).f64(3000).f64(1500).f64(0).u32(0).u32(0)
                           .f64(3000).f64(3000).f64(-3000).u32(1).f64(3000).f64(1500).f64(-3000).u32(1).u32(0);
    const Bytes got = Store(*s);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "byte " << i;
    SSpan back;
    ASSERT_TRUE(Load(got, back));
    EXPECT_EQ(Store(back), got);

    // Version 12: older outline, plain count, heights only.
    const Bytes oldFrame = liststest::Store([&](CArchive& ar) { s->m_Frame.SerializeOld(ar, 1); });
    const Bytes v12 = Golden()
                          .bytes(base)
                          .u32(12).u32(1)
                          .bytes(oldFrame)
                          .u32(1).u32(spanA)
                          .f64(0).u32(0x7fffffff)
                          .f64(3000).u32(0x7fffffff);
    auto* old = new SSpan;
    old->m_dwFloorID = floor;
    ASSERT_TRUE(Load(v12, *old));
    ms.Add(old);
    ExpectAt(old->GetPoint(0xA00001), 0, 0, 3000);
    old->PostUpdate();
    ExpectAt(old->GetPoint(0x800000), 3000, 3000, 0);
    ExpectAt(old->GetPoint(0xA00000), 3000, 1500, 0);
    ExpectAt(old->GetPoint(0xA00001), 3000, 1500, 3000);

    SSpan bad;
    EXPECT_THROW(Load(Bytes(got.begin(), got.end() - 5), bad), CArchiveException);
    const Bytes noBands = Golden().bytes(base).u32(14).u32(1).bytes(frame).count(0);
    EXPECT_THROW(Load(noBands, bad), CArchiveException);
}

TEST_F(SpanTest, BandSolids) {
    // Plane levels at 0 and 3000 over the 6000 square.
    s->MoveTo(0x800000, GPoint3d(3000, 3000, 0), false);
    s->MoveTo(0x800001, GPoint3d(3000, 3000, 3000), false);
    SObject box;
    s->MakeObject(0, &box);
    EXPECT_NEAR(Volume(box), 1.08e11, 1e3);
    EXPECT_EQ(box.m_faces.GetSize(), 6);
    EXPECT_EQ(box.m_baseParts, 23);
    EXPECT_EQ(box.m_floorID, floor);
    EXPECT_EQ(box.m_spanID, spanA);

    // A sloped top: 3000 at the centre rising 150 over 1500 towards -y.
    s->MoveTo(0xA00001, GPoint3d(3000, 1500, 3150), false);
    SObject sloped;
    s->MakeObject(0, &sloped);
    double atY0 = -1, atY6000 = -1;
    for (INT_PTR i = 0; i < sloped.m_points.GetSize(); ++i) {
        const GPoint3d& p = sloped.m_points[i];
        if (p.z < 1000) continue;
        if (std::fabs(p.y) < 1e-6) atY0 = p.z;
        if (std::fabs(p.y - 6000) < 1e-6) atY6000 = p.z;
    }
    EXPECT_NEAR(atY0, 3300, 1e-6);
    EXPECT_NEAR(atY6000, 2700, 1e-6);

    // Three bands: the view solid holds their faces in band order.
    s->MoveTo(0xA00001, GPoint3d(3000, 1500, 3000), false);
    s->AddPoint(0x1C00000, GPoint3d(0, 0, 1000));
    s->AddPoint(0x1C00001, GPoint3d(0, 0, 2000));
    s->MakeOthersObject();
    int faces = 0;
    for (int b = 0; b < 3; ++b) {
        SObject band;
        s->MakeObject(b, &band);
        faces += static_cast<int>(band.m_faces.GetSize());
    }
    EXPECT_EQ(s->GetViewObject().m_faces.GetSize(), faces);
    EXPECT_NEAR(Volume(s->GetViewObject()), 1.08e11, 1e4);
}

TEST_F(SpanTest, ArcTopFollowsTheCylinder) {
    s->MoveTo(0x800000, GPoint3d(3000, 3000, 0), false);
    s->MoveTo(0x800001, GPoint3d(3000, 6000, 2000), false);
    s->MoveTo(0xA00001, GPoint3d(3000, 0, 3000), false);  // rises 1000 over 6000 towards -y
    s->Select(0x800001, GPoint3d(), false);
    EXPECT_TRUE(s->SetSlopeType(1));
    const double R = (1000.0 * 1000.0 + 6000.0 * 6000.0) / 2000.0;
    EXPECT_NEAR(s->GetSlopeValue(), R, 1e-9);
    EXPECT_NEAR(Z(1, 3000, 3000), 2000 + R - std::sqrt(R * R - 3000.0 * 3000.0), 1e-9);
    SObject band;
    s->MakeObject(0, &band);
    ASSERT_GT(band.m_faces.GetSize(), 6);
    // Every top point lies on the cylinder, none above its end.
    double top = -1;
    for (INT_PTR i = 0; i < band.m_points.GetSize(); ++i) {
        const GPoint3d& p = band.m_points[i];
        if (p.z < 1000) continue;
        EXPECT_NEAR(p.z, Z(1, p.x, p.y), 1.0) << p.x << "," << p.y;
        top = std::max(top, p.z);
    }
    EXPECT_NEAR(top, 3000, 1e-6);
    // Between the flat band (2000 everywhere) and the full box to 3000.
    EXPECT_GT(Volume(band), 6000.0 * 6000.0 * 2000.0);
    EXPECT_LT(Volume(band), 6000.0 * 6000.0 * 2500.0);
}

TEST_F(SpanTest, PlanDrawingOutlineNamesAndArrows) {
    platform::gfx::EnsureGuiApplication();
    TestWindow w;
    SView plan = MakeView(w, 0, 0.02);
    CRecordingDC dc(800, 600);
    dc.StartRecording();
    s->Draw(&dc, plan, 0);
    std::vector<platform::gfx::DcCall> polylines, texts;
    for (const auto& c : dc.Calls()) {
        if (c.name == "Polyline") polylines.push_back(c);
        if (c.name == "DrawText") texts.push_back(c);
    }
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].points.size(), 5u);  // the closed outline
    EXPECT_EQ(polylines[0].pen.lopnStyle, static_cast<UINT>(PS_SOLID));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, std::u16string(u"A工区"));

    // With the focus: a dotted outline, one arrow and head per level from the
    // top down, and the band name boxed.
    dc.ClearCalls();
    s->SetFocus(true);
    s->Draw(&dc, plan, 0);
    std::vector<COLORREF> arrowColours;
    int rectangles = 0;
    for (const auto& c : dc.Calls()) {
        if (c.name == "Polyline" && c.pen.lopnStyle == static_cast<UINT>(PS_SOLID)) arrowColours.push_back(c.pen.lopnColor);
        if (c.name == "Rectangle") ++rectangles;
    }
    EXPECT_EQ(arrowColours, (std::vector<COLORREF>{0x0040FF, 0x0040FF, 0xFFFFFF, 0xFFFFFF}));
    EXPECT_EQ(rectangles, 1);
    EXPECT_TRUE(s->IsHit(plan, CRect(0, 0, 800, 600)));
    EXPECT_FALSE(s->IsHit(plan, CRect(0, 0, 450, 600)));
}
