// The strip foundation element: factory, placement, handles and points,
// commands, editing, mirroring, text and the stored record.
#include <gtest/gtest.h>

#include "material/foundation/tests/foundation_test.h"
#include "material/kit/texteditor.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/view/view.h"
#include "platform/core/exceptions.h"

using elementfixture::ElementBuilding;
using foundationtest::ExpectPoint;
using foundationtest::PutStrip;
using foundationtest::SetStrip;
using foundationtest::V;
using liststest::Bytes;
using liststest::Golden;

namespace {

Bytes Store(SClothFoundation& f) {
    return liststest::Store([&](CArchive& ar) { f.Serialize(ar); });
}

const COleDateTime kStamp(40000.5);

Golden ElementPart(const ElementBuilding& b, DWORD flag, DWORD fix = 2) {
    Golden g;
    g.u32(15).u32(0).u32(0x7fffffff).u32(b.foundationStrip).u32(b.f1).u32(fix);
    g.f64(0.0).u32(0).u32(flag).u16(0).text("");
    g.i32(0).f64(static_cast<DATE>(kStamp));
    return g;
}

}  // namespace

TEST(StripFactory, TheContainerMakesStripFoundationsForCode2Type1) {
    ElementBuilding b;
    SetStrip(b);
    SMaterial* m = b.ms.MakeMaterial(2, 1, b.fFnd, b.foundationStrip);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(dynamic_cast<SClothFoundation*>(m), nullptr);
    EXPECT_EQ(m->GetType(), 1);
    EXPECT_EQ(m->GetBaseParts(), 2);
    delete m;
    // Only strip section rows.
    EXPECT_EQ(b.ms.MakeMaterial(2, 1, b.fFnd, b.foundation), nullptr);
}

TEST(StripPlacement, NewLaysSixMetresAlongTheAngle) {
    ElementBuilding b;
    SetStrip(b);
    auto* f = b.Add<SClothFoundation>(b.fFnd, b.foundationStrip);
    SRadian quarter;
    quarter.SetRadian(std::acos(-1.0) / 2.0);
    f->m_Angle = quarter;
    EXPECT_EQ(f->New(GPoint3d(100, 200, 0)), 2u);
    EXPECT_EQ(f->GetFixPointID(), 2u);
    ExpectPoint(f->GetPoint(0), 100, 200, -1000);
    ExpectPoint(f->GetPoint(2), 100, 6200, -1000, 1e-6);
    EXPECT_DOUBLE_EQ(f->GetTopWidth(), 400.0);
    EXPECT_TRUE(f->IsSide() && f->IsConcrete());
    EXPECT_FALSE(f->IsLid() || f->IsBottom());
    EXPECT_EQ(f->GetText(0x2000000), CStringW(u"400"));
    // Value 6 puts the bottom below the floor's top.
    foundationtest::Row(b, b.foundationStrip)->SetValue(6, 800);
    auto* g = b.Add<SClothFoundation>(b.fFnd, b.foundationStrip);
    g->New(GPoint3d(0, 0, 0));
    EXPECT_DOUBLE_EQ(g->GetBottomHeight(), -800.0);
}

TEST(StripHandles, IdsMenusAndPoints) {
    ElementBuilding b;
    SetStrip(b);
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, -1000}, {6000, 0, -1000}, {6000, 4000, -1000}});
    f->SetCurve(0x1000001, GPoint3d(7000, 2000, -1000));
    EXPECT_EQ(V(f->GetIDs(1, 0)), (std::vector<DWORD>{0, 2, 3, 4}));
    EXPECT_EQ(V(f->GetIDs(0, 0)), (std::vector<DWORD>{0, 2, 3, 4, 0x800000, 0x800001, 0x800002, 0x800003, 0x800004,
                                                      0x800005}));
    EXPECT_EQ(V(f->GetIDs(1, 1)), (std::vector<DWORD>{0x1000000, 0x1000001}));
    EXPECT_EQ(V(f->GetIDs(0, 3)), (std::vector<DWORD>{0x2000000}));
    EXPECT_TRUE(f->GetIDs(1, 3).IsEmpty());
    EXPECT_EQ(V(f->GetIDs(1, 2)), (std::vector<DWORD>{0x3000000}));
    f->SetEarthWork(true);
    f->SetRubble(true);
    EXPECT_EQ(V(f->GetIDs(3, 0)).size(), 4u + 6u + 3u);
    EXPECT_EQ(V(f->GetIDs(1, 0)).back(), 0xC00002u);
    EXPECT_TRUE(V(f->GetIDs(0, 0)).back() == 0x800005u);

    EXPECT_EQ(V(f->GetMenuIDs(0x1000000)), (std::vector<DWORD>{32800, 32802, 32782}));
    EXPECT_EQ(V(f->GetMenuIDs(0x1000001)), (std::vector<DWORD>{32800, 32802, 32803, 32804, 32782}));
    EXPECT_EQ(V(f->GetMenuIDs(2)), (std::vector<DWORD>{32801, 32782}));
    EXPECT_EQ(V(f->GetMenuIDs(3)), (std::vector<DWORD>{32782}));
    EXPECT_EQ(V(f->GetMenuIDs(0x800001)), (std::vector<DWORD>{32782}));

    // Section handles at the start and at the end of the last segment.
    ExpectPoint(f->GetPoint(0x800000), 0, 500, -1000);  // right-hand normal of +x is -y: uL = -500
    ExpectPoint(f->GetPoint(0x800002), 0, -500, -1000);
    ExpectPoint(f->GetPoint(0x800001), 0, 0, -1000);
    ExpectPoint(f->GetPoint(0xC00001), 6000, 0, f->GetRubbleBottom());
    EXPECT_NEAR(f->GetRubbleBottom(), -2000, 1e-9);

    // Fix points: neighbours of a vertex, and the arc's centre and ends.
    GPoints2d pts;
    EXPECT_EQ(f->GetFixPoints(pts, 2), 2);
    pts.RemoveAll();
    EXPECT_EQ(f->GetFixPoints(pts, 0), 1);
    pts.RemoveAll();
    EXPECT_EQ(f->GetFixPoints(pts, 3), 3);
    pts.RemoveAll();
    EXPECT_EQ(f->GetFixPoints(pts, 0x800000), 0);
}

TEST(StripHandles, SectionHandleOnTheOriginLineAtTheEnd) {
    ElementBuilding b;
    SetStrip(b, -200, 800);
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, 0}, {5000, 0, 0}}, 0);
    // With base position 0 the origin line lies -x1 = 200 across the axis.
    ExpectPoint(f->GetPoint(0x800004), 5000, -200, 0);
    ExpectPoint(f->GetPoint(0x800005), 5000, -1000, 0);
    ExpectPoint(f->GetPoint(0x800003), 5000, 0, 0);
}

TEST(StripEditing, SectionHandleMovesTheAxisOntoThatLine) {
    ElementBuilding b;
    SetStrip(b);
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, 0}, {5000, 0, 0}});
    const GPoint3d high = f->GetPoint(0x800002);
    EXPECT_EQ(f->Select(0x800002, high, false), 0u);
    EXPECT_EQ(f->GetBasePosition(), 2);
    ExpectPoint(f->GetPoint(0), 0, -500, 0);
    // The band stays where it was.
    ExpectPoint(f->GetPoint(0x800000), 0, 500, 0);
    EXPECT_EQ(f->Select(0x800003, f->GetPoint(0x800003), false), 2u);
    EXPECT_EQ(f->GetBasePosition(), 0);
}

TEST(StripEditing, PointsArcsLoopAndRemembered) {
    ElementBuilding b;
    SetStrip(b);
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, 0}, {4000, 0, 0}, {4000, 4000, 0}, {0, 4000, 0}});
    EXPECT_EQ(f->GetRememberedFrame().GetSize(), 0);
    EXPECT_FALSE(f->AddPoint(2, GPoint3d(2000, 0, 0)));
    EXPECT_TRUE(f->AddPoint(0x1000000, GPoint3d(2000, 100, 0)));
    EXPECT_EQ(f->GetFixPointID(), 2u);
    EXPECT_EQ(f->GetLocalFrame().GetSize(), 5);
    EXPECT_EQ(f->GetRememberedFrame().GetSize(), 5);
    // A vertex move does not refresh the remembered axis.
    f->MoveTo(2, GPoint3d(2000, 300, 0), false);
    EXPECT_NEAR(f->GetLocalFrame().GetPoint(1).y, 300, 1e-9);
    EXPECT_NEAR(f->GetRememberedFrame().GetPoint(1).y, 0, 1e-9);  // inserted on the segment
    EXPECT_EQ(f->Select(2, GPoint3d(), true), 0x7fffffffu);
    EXPECT_EQ(f->GetLocalFrame().GetSize(), 4);

    // Closing and opening: the closing arc goes with the opening.
    f->SetLoop(true);
    EXPECT_EQ(V(f->GetIDs(1, 1)).size(), 4u);
    EXPECT_TRUE(f->SetCurve(0x1000003, GPoint3d(-500, 2000, 0)));
    EXPECT_EQ(f->GetFixPointID(), 7u);
    f->SetLoop(false);
    EXPECT_FALSE(f->GetLocalFrame().IsCircle(3));
    EXPECT_EQ(f->GetFixPointID(), 0u);
    EXPECT_FALSE(f->SetCurve(0x1000003, GPoint3d()));

    // Arc radius of a curved segment.
    EXPECT_TRUE(f->SetCurve(0x1000000, GPoint3d(2000, -500, 0)));
    EXPECT_GT(f->GetRadius(0x1000000), 2000.0);
    EXPECT_TRUE(f->SetRadius(0x1000000, 3000.0));
    EXPECT_NEAR(f->GetRadius(0x1000000), 3000.0, 1e-6);
    EXPECT_FALSE(f->SetRadius(0x1000001, 3000.0));

    // No fewer than two vertices.
    EXPECT_TRUE(f->RemovePoint(2, GPoint3d()));
    EXPECT_TRUE(f->RemovePoint(2, GPoint3d()));
    EXPECT_FALSE(f->RemovePoint(2, GPoint3d()));
}

TEST(StripEditing, TopWidthTextRubbleAndHeights) {
    ElementBuilding b;
    SetStrip(b, -300, 300);
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, -1000}, {5000, 0, -1200}});
    EXPECT_TRUE(f->SetTopWidth(599.9));
    EXPECT_FALSE(f->SetTopWidth(600.1));
    EXPECT_DOUBLE_EQ(f->GetTopWidth(), 599.9);
    EXPECT_TRUE(f->SetText(0x2000000, u"200*2"));
    EXPECT_DOUBLE_EQ(f->GetTopWidth(), 400.0);
    EXPECT_EQ(f->GetText(0x2000000), CStringW(u"400"));
    EXPECT_FALSE(f->SetText(0x2000000, u"1000"));
    EXPECT_FALSE(f->SetText(0x2000000, u"4/"));
    f->SetTopWidth(123.456);
    EXPECT_EQ(f->GetText(0x2000000), CStringW(u"123.46"));

    EXPECT_DOUBLE_EQ(f->GetBottomHeight(), -1200.0);
    EXPECT_FALSE(f->SetRubbleBottom(-1200.0));
    EXPECT_TRUE(f->SetRubbleBottom(-1300.0));
    f->SetBottomHeight(-1250.0);
    EXPECT_DOUBLE_EQ(f->GetBottomHeight(), -1250.0);
    EXPECT_NEAR(f->GetPoint(0).z, -1050.0, 1e-9);
    f->SetRubble(true);
    EXPECT_DOUBLE_EQ(f->GetRubbleBottom(), -1300.0);
    f->SetRubble(false);
    f->SetBottomHeight(-1400.0);
    f->SetRubble(true);
    EXPECT_DOUBLE_EQ(f->GetRubbleBottom(), -2400.0);
    // A rubble handle moved above a vertex is refused.
    f->MoveTo(0xC00000, GPoint3d(0, 0, -1300), false);
    EXPECT_DOUBLE_EQ(f->GetRubbleBottom(), -2400.0);
    f->MoveTo(0xC00000, GPoint3d(0, 0, -1500), false);
    EXPECT_DOUBLE_EQ(f->GetRubbleBottom(), -1500.0);

    // Earthwork settings of the strip foundation's own part count with earthwork on.
    f->SetUpdate(false);
    b.list.ReleaseUpdate();
    b.list.m_UnderConcrete.SetBrokenStoneThickness(1, 90.0);
    EXPECT_FALSE(f->IsUpdate());
    f->SetEarthWork(true);
    f->SetUpdate(false);
    EXPECT_TRUE(f->IsUpdate());
    b.list.ReleaseUpdate();
    EXPECT_FALSE(f->IsUpdate());

    // The schedule.
    EXPECT_FALSE(f->SetListID(b.foundation));
    EXPECT_EQ(V(f->GetListIDs()), (std::vector<DWORD>{b.foundationStrip}));
    EXPECT_EQ(f->GetListSize(), CStringW(u"600×500"));
}

TEST(StripEditing, MirroringSwapsTheSidesOfTheBand) {
    ElementBuilding b;
    SetStrip(b);
    for (int base : {0, 1, 2}) {
        SClothFoundation* f = PutStrip(b, b.fFnd, {{1000, 0, 0}, {5000, 0, 0}}, base);
        f->Mirroring(*f, GPoint3d(0, 0, 0), GPoint3d(0, 1, 0), GVector3d(0, 0, 1));
        EXPECT_EQ(f->GetBasePosition(), base == 1 ? 1 : 2 - base);
        ExpectPoint(f->GetPoint(0), -1000, 0, 0, 1e-6);
        ExpectPoint(f->GetPoint(2), -5000, 0, 0, 1e-6);
        EXPECT_EQ(f->GetRememberedFrame().GetSize(), 2);
    }
}

TEST(StripEditing, SelectTextOpensTheEditorThroughTheHook) {
    ElementBuilding b;
    SetStrip(b);
    SClothFoundation* f = PutStrip(b, b.fFnd, {{0, 0, 0}, {5000, 0, 0}});
    DWORD opened = 0;
    kit::SetTextEditorHook([&](const SView&, SMaterial* m, DWORD id) {
        if (m == f) opened = id;
    });
    SView view;
    f->SelectText(0x2000000, view);
    EXPECT_EQ(opened, 0x2000000u);
    kit::SetTextEditorHook(nullptr);
}

TEST(StripRecord, CurrentRecordIsByteExactAndReadsBack) {
    ElementBuilding b;
    SetStrip(b);
    auto* f = b.Add<SClothFoundation>(b.f1, b.foundationStrip);
    f->New(GPoint3d(100, 200, 0));
    f->m_dtUpdate = kStamp;
    Golden want = ElementPart(b, 0x3A0120);
    want.u32(13).i32(1);
    want.count(2).f64(100).f64(200).f64(0).u32(0).u8(0).f64(6100).f64(200).f64(0).u32(0).u8(0);
    want.f64(0.0).u8(0).u32(2);
    want.f64(400.0);
    want.f64(0.0).u32(0x7fffffff);
    const Bytes got = Store(*f);
    EXPECT_EQ(got, want.get());
    SClothFoundation back;
    ASSERT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetLocalFrame().GetSize(), 2);
    EXPECT_FALSE(back.IsLoop());
    EXPECT_DOUBLE_EQ(back.GetTopWidth(), 400.0);
    EXPECT_EQ(back.GetRememberedFrame().GetSize(), 0);
    EXPECT_EQ(Store(back), got);
}

TEST(StripRecord, OlderVersionsLoad) {
    ElementBuilding b;
    for (int version : {12, 11, 10}) {
        Golden g = ElementPart(b, 0x20 | 0x30000);  // earthwork and extra excavation only
        g.u32(static_cast<DWORD>(version)).i32(2);
        if (version >= 11) g.i32(10);
        g.i32(2);
        g.i32(0).f64(0).f64(0).f64(-1000).u32(0);
        g.i32(0).f64(3000).f64(0).f64(-1000).u32(0);
        if (version >= 11) g.f64(0.0);
        g.i32(2);
        if (version >= 11) g.i32(1);  // closed
        g.f64(350.0);
        if (version == 12) g.f64(-2500).u32(0);
        SClothFoundation back;
        ASSERT_TRUE(liststest::Load(g.get(), [&](CArchive& ar) { back.Serialize(ar); })) << version;
        EXPECT_EQ(back.GetBasePosition(), 2);
        EXPECT_EQ(back.GetLocalFrame().GetSize(), 2);
        EXPECT_EQ(back.IsLoop(), version >= 11) << version;
        EXPECT_DOUBLE_EQ(back.GetTopWidth(), 350.0);
        EXPECT_DOUBLE_EQ(back.GetRubbleHeight().value, version == 12 ? -2500.0 : 0.0);
        EXPECT_EQ(back.GetFlag() & 0x3B0000u, 0x3B0000u) << version;
        EXPECT_EQ(Store(back)[ElementPart(b, 0).get().size()], 13) << version;
    }
}

TEST(StripRecord, TruncatedRecordRaisesTheArchiveException) {
    ElementBuilding b;
    SetStrip(b);
    SClothFoundation* f = PutStrip(b, b.f1, {{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}});
    f->SetCurve(0x1000000, GPoint3d(2000, -500, 0));
    const Bytes full = Store(*f);
    const size_t head = ElementPart(b, 0).get().size();
    for (size_t cut = head + 1; cut < full.size(); cut += 5) {
        const Bytes part(full.begin(), full.begin() + static_cast<long>(cut));
        SClothFoundation back;
        EXPECT_THROW(liststest::Load(part, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException) << cut;
    }
}
