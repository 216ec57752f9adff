// Auxiliary lines: the three creation kinds, handles by edit mode, adding,
// removing and curving points, dragging full circles and rectangles, the
// stored record that turns every kind into a plain auxiliary line, and the
// dash-dot-dot drawing with Bezier arcs.
#include <gtest/gtest.h>

#include "material/element/materials.h"
#include "material/grid/subline.h"
#include "material/grid/tests/grid_testenv.h"
#include "platform/core/exceptions.h"

using namespace gridtest;

namespace {

std::unique_ptr<SSubline> Made(int type) {
    SMaterials ms;
    std::unique_ptr<SSubline> m(static_cast<SSubline*>(ms.MakeMaterial(1, type, 0x7fffffff, 0x7fffffff)));
    if (m) m->m_pMaterials = nullptr;  // the container goes; the line stands alone
    return m;
}

bool Updated(const SMaterial& m) { return (m.m_dwState & SMaterial::kUpdated) != 0; }

}  // namespace

TEST(Subline, KindsMadeByTheFactory) {
    auto line = Made(2), rect = Made(3), circle = Made(4);
    ASSERT_TRUE(line && rect && circle);
    EXPECT_EQ(line->GetRuntimeClass(), RUNTIME_CLASS(SSubline));
    EXPECT_EQ(circle->GetRuntimeClass(), RUNTIME_CLASS(SSubline));

    EXPECT_EQ(line->New(GPoint3d(0, 0, 0)), 1u);
    EXPECT_FALSE(line->IsLoop());
    EXPECT_EQ(line->GetEditMode(), 2);
    ExpectAt(line->GetPoint(1), 1000, 0);
    EXPECT_EQ(Items(line->GetIDs(0, 5)), (std::vector<DWORD>{0, 1, 0x1000000, 0x3000000}));
    EXPECT_EQ(Items(line->GetIDs(1, 5)), (std::vector<DWORD>{0x3000000}));
    EXPECT_EQ(Items(line->GetMenuIDs(0)), (std::vector<DWORD>{32801, 32782}));

    EXPECT_EQ(rect->New(GPoint3d(0, 0, 0)), 0xC00003u);
    EXPECT_EQ(rect->GetEditMode(), 1);
    EXPECT_EQ(rect->GetFrame().GetSize(), 4);
    ExpectAt(rect->GetPoint(2), 1000, 1000);
    ExpectAt(rect->GetPoint(0xC00003), 1000, 1000);
    EXPECT_EQ(Items(rect->GetIDs(0, 0)),
              (std::vector<DWORD>{0xC00000, 0xC00001, 0xC00002, 0xC00003, 0xC00004, 0xC00005, 0xC00006, 0xC00007}));
    GPoints2d fixed;
    EXPECT_EQ(rect->GetFixPoints(fixed, 0xC00003), 1);
    EXPECT_NEAR(fixed[0].x, 0, 1e-9);

    EXPECT_EQ(circle->New(GPoint3d(0, 0, 0)), 0x400000u);
    EXPECT_TRUE(circle->IsLoop());
    ASSERT_EQ(circle->GetFrame().GetSize(), 1);
    ExpectAt(circle->GetPoint(0), -1000, 0);
    ExpectAt(circle->GetPoint(0x400000), 1000, 0);
    ExpectAt(circle->GetPoint(0x800000), 0, 0);
    EXPECT_NEAR(circle->GetRadius(0x1000000), 1000, 1e-9);
    EXPECT_EQ(Items(circle->GetMenuIDs(0x1000000)), (std::vector<DWORD>{32800, 32802, 32803, 32804, 32782}));
    EXPECT_EQ(Items(circle->GetIDs(3, 0)), (std::vector<DWORD>{0, 0x400000, 0x800000}));
}

TEST(Subline, StoredKindsComeBackPlain) {
    auto rect = Made(3);
    rect->New(GPoint3d(100, 200, 0));
    const Bytes stored = Store(*rect);
    const Bytes base = StoreBase(*rect);
    // The record after the common one: version 11, edit mode, then the frame.
    const Bytes frame = liststest::Store([&](CArchive& ar) { const_cast<LFrame2d&>(rect->GetFrame()).Serialize(ar, 0); });
    EXPECT_EQ(stored, Golden().bytes(base).u32(11).i32(1).bytes(frame).get());

    // Through the archive's object reading the class comes back as SSubline.
    const Bytes asObject = liststest::Store([&](CArchive& ar) { ar.WriteObject(rect.get()); });
    CObject* back = nullptr;
    liststest::Load(asObject, [&](CArchive& ar) { back = ar.ReadObject(RUNTIME_CLASS(SSubline)); });
    std::unique_ptr<CObject> owned(back);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetRuntimeClass(), RUNTIME_CLASS(SSubline));
    auto* line = static_cast<SSubline*>(back);
    EXPECT_EQ(line->GetEditMode(), 1);
    EXPECT_EQ(line->GetFrame().GetSize(), 4);
    EXPECT_EQ(line->New(GPoint3d()), 0x7fffffffu);
    EXPECT_EQ(Store(*line), stored);

    // The older frame layout, and a truncated record.
    const Bytes oldFrame =
        liststest::Store([&](CArchive& ar) { const_cast<LFrame2d&>(rect->GetFrame()).SerializeOld(ar, 1); });
    SSubline old;
    ASSERT_TRUE(Load(Golden().bytes(base).u32(10).i32(2).bytes(oldFrame).get(), old));
    EXPECT_EQ(old.GetEditMode(), 2);
    EXPECT_EQ(old.GetFrame().GetSize(), 4);
    EXPECT_THROW(Load(Bytes(stored.begin(), stored.end() - 2), old), CArchiveException);
}

TEST(Subline, AddingRemovingAndCurving) {
    auto rect = Made(3);
    rect->New(GPoint3d(0, 0, 0));
    EXPECT_TRUE(rect->AddPoint(0x1000003, GPoint3d(-5, 500, 0)));  // the closing segment
    EXPECT_EQ(rect->GetFrame().GetSize(), 5);
    EXPECT_EQ(rect->GetFixPointID(), 0u);
    ExpectAt(rect->GetPoint(0), 0, 500);
    EXPECT_EQ(rect->GetEditMode(), 2);
    EXPECT_FALSE(rect->AddPoint(0x1000009, GPoint3d()));

    EXPECT_EQ(rect->Select(2, GPoint3d(), true), 0x7fffffffu);
    EXPECT_EQ(rect->GetFrame().GetSize(), 4);
    EXPECT_EQ(rect->GetFixPointID(), 1u);
    EXPECT_TRUE(rect->RemovePoint(0x400000, GPoint3d()));  // not a vertex: nothing
    EXPECT_EQ(rect->GetFrame().GetSize(), 4);

    EXPECT_TRUE(rect->SetCurve(0x1000000, GPoint3d(500, -200, 0)));
    EXPECT_EQ(rect->GetFixPointID(), 0x400000u);
    EXPECT_TRUE(rect->GetFrame().IsCircle(0));
    EXPECT_EQ(rect->Select(0x400000, GPoint3d(), true), 0x400000u);  // a pass point is only selected
    EXPECT_TRUE(rect->SetRatio(0x1000000, 0.5));
    EXPECT_FALSE(rect->SetRatio(0x1000001, 0.5));
    EXPECT_FALSE(rect->SetRadius(0x1000001, 10));
    EXPECT_TRUE(rect->SetCurve(0x1000000, GPoint3d()));
    EXPECT_FALSE(rect->GetFrame().IsCircle(0));
    EXPECT_EQ(rect->GetFixPointID(), 0u);
    EXPECT_FALSE(rect->SetCurve(0x1000007, GPoint3d()));

    EXPECT_TRUE(rect->SetEditMode(1));
    EXPECT_EQ(rect->GetFixPointID(), 0xC00000u);
    EXPECT_TRUE(rect->IsRedraw());

    // The last vertex stays.
    auto circle = Made(4);
    circle->New(GPoint3d());
    EXPECT_FALSE(circle->RemovePoint(0, GPoint3d()));
    EXPECT_EQ(circle->GetFrame().GetSize(), 1);
}

TEST(Subline, DraggingFullCirclesAndRectangles) {
    auto circle = Made(4);
    circle->New(GPoint3d());
    circle->MoveTo(0, GPoint3d(0, 2000, 0), false);
    ExpectAt(circle->GetPoint(0), 0, 2000, 0, 1e-6);
    ExpectAt(circle->GetPoint(0x400000), 0, -2000, 0, 1e-6);
    circle->SetUpdate(false);
    circle->MoveTo(0x400000, GPoint3d(0, 0, 0), false);  // onto the centre: ignored
    EXPECT_FALSE(Updated(*circle));
    EXPECT_TRUE(circle->SetRadius(0x1000000, 500));
    ExpectAt(circle->GetPoint(0), 0, 500, 0, 1e-6);
    ExpectAt(circle->GetPoint(0x400000), 0, -500, 0, 1e-6);

    auto rect = Made(3);
    rect->New(GPoint3d());
    rect->MoveTo(0xC00003, GPoint3d(2000, 3000, 0), false);
    ExpectAt(rect->GetPoint(2), 2000, 3000, 0, 1e-6);
    rect->SetUpdate(false);
    rect->MoveTo(0xC00003, GPoint3d(0, 3000, 0), false);  // no width left
    EXPECT_FALSE(Updated(*rect));
    rect->Select(0, GPoint3d(), false);
    rect->MoveTo(0x3000000, GPoint3d(10, 20, 0), false);
    ExpectAt(rect->GetPoint(0), 10, 20, 0, 1e-6);

    // Mirroring across x = 0 keeps the fix point on the mirrored vertex.
    rect->Mirroring(*rect, GPoint3d(0, 0, 0), GPoint3d(0, 1, 0), GVector3d(0, 0, 1));
    ExpectAt(rect->GetPoint(rect->GetFixPointID()), -10, 20, 0, 1e-6);
}

TEST(Subline, DrawsDashDotDotWithBeziersInPlanOnly) {
    platform::gfx::EnsureGuiApplication();
    TestWindow w;
    SView plan = MakeView(w, 0, 0.1);
    auto circle = Made(4);
    circle->New(GPoint3d());
    CRecordingDC dc(800, 600);
    dc.StartRecording();
    circle->Draw(&dc, plan, 0);
    ASSERT_FALSE(dc.Calls().empty());
    const auto& bez = dc.Calls().back();
    EXPECT_EQ(bez.name, "PolyBezierTo");
    EXPECT_EQ(bez.pen.lopnStyle, static_cast<UINT>(PS_DASHDOTDOT));
    // The current point, then one triple per 10-degree step round the circle.
    EXPECT_EQ(bez.points.size() % 3, 1u);
    EXPECT_GE(bez.points.size(), 3u * 36);
    // Every end point lies on the circle of 100 device units.
    for (size_t i = 3; i < bez.points.size(); i += 3) {
        const double dx = bez.points[i].x - 400.0, dy = bez.points[i].y - 300.0;
        EXPECT_NEAR(std::hypot(dx, dy), 100.0, 1.0);
    }
    EXPECT_TRUE(circle->IsHit(plan, CRect(0, 0, 800, 600)));
    EXPECT_EQ(circle->IsHit(plan, CPoint(500, 300)), 0x3000000u);
    EXPECT_EQ(circle->IsHit(plan, CPoint(450, 300)), 0x7fffffffu);
    dc.ClearCalls();
    SView side = MakeView(w, 1);
    circle->Draw(&dc, side, 0);
    EXPECT_TRUE(dc.Calls().empty());
}
