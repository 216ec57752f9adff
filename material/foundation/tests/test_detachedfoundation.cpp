// The detached foundation element: options of the foundation base, schedule
// lookups, placement, reference points and handles, editing, mirroring and
// the stored record.
#include <gtest/gtest.h>

#include "material/foundation/tests/foundation_test.h"
#include "material/lists/tests/lists_testenv.h"
#include "platform/core/exceptions.h"

using elementfixture::ElementBuilding;
using foundationtest::ExpectPoint;
using foundationtest::PutFooting;
using foundationtest::V;
using liststest::Bytes;
using liststest::Golden;

namespace {

Bytes Store(SDetachedFoundation& f) {
    return liststest::Store([&](CArchive& ar) { f.Serialize(ar); });
}

const COleDateTime kStamp(40000.5);

Golden ElementPart(const ElementBuilding& b, DWORD flag) {
    Golden g;
    g.u32(15).u32(0).u32(0x7fffffff).u32(b.foundation).u32(b.f1).u32(8);
    g.f64(0.0).u32(0).u32(flag).u16(0).text("");
    g.i32(0).f64(static_cast<DATE>(kStamp));
    return g;
}

}  // namespace

TEST(FoundationFactory, TheContainerMakesDetachedFoundationsForCode2Type0) {
    ElementBuilding b;
    SMaterial* m = b.ms.MakeMaterial(2, 0, b.fFnd, b.foundation);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(dynamic_cast<SDetachedFoundation*>(m), nullptr);
    EXPECT_EQ(m->GetParts(), 0);
    EXPECT_EQ(m->GetBaseParts(), 2);
    EXPECT_EQ(m->GetType(), 0);
    delete m;
    EXPECT_EQ(SMaterials::GetMaterialClass(2), RUNTIME_CLASS(SFoundation));
}

TEST(FoundationOptions, EarthworkBringsItsSubOptionsAndRubbleReplacesTheLayers) {
    ElementBuilding b;
    SDetachedFoundation* f = PutFooting(b, b.fFnd, GPoint2d(0, 0));
    EXPECT_FALSE(f->IsEarthWork());
    EXPECT_FALSE(f->IsExtraExcavated());
    EXPECT_FALSE(f->IsMakeObject(1));
    f->SetEarthWork(true);
    EXPECT_TRUE(f->IsExtraExcavated());
    EXPECT_TRUE(f->IsSlopeExcavated());
    EXPECT_TRUE(f->IsBrokenStone());
    EXPECT_TRUE(f->IsLevelingConcrete());
    EXPECT_FALSE(f->IsRubble());
    EXPECT_TRUE(f->IsMakeObject(1) && f->IsMakeObject(2) && f->IsMakeObject(3));
    EXPECT_FALSE(f->IsMakeObject(4));

    f->SetRubble(true);
    EXPECT_TRUE(f->IsRubble());
    EXPECT_NE(f->GetFlag() & (SFoundation::kBrokenStone | SFoundation::kLevelingConcrete), 0u);
    EXPECT_FALSE(f->IsBrokenStone());
    EXPECT_FALSE(f->IsLevelingConcrete());
    EXPECT_TRUE(f->IsMakeObject(1));
    EXPECT_FALSE(f->IsMakeObject(2));
    EXPECT_FALSE(f->IsMakeObject(3));
    // Switching rubble on again still marks the element updated.
    f->SetUpdate(false);
    f->SetRubble(true);
    EXPECT_TRUE(f->IsUpdate());

    // No earthwork solids on an ordinary storey.
    SDetachedFoundation* g = PutFooting(b, b.f1, GPoint2d(0, 0));
    g->SetEarthWork(true);
    EXPECT_TRUE(g->IsMakeObject(0));
    EXPECT_FALSE(g->IsMakeObject(1));
}

TEST(FoundationSchedule, NameSizeAndUpdateFollowTheRow) {
    ElementBuilding b;
    foundationtest::SetHeights(b, 500, 300);
    SDetachedFoundation* f = PutFooting(b, b.fFnd, GPoint2d(0, 0));
    EXPECT_EQ(f->GetListName(), CStringW(u"F1"));
    EXPECT_EQ(f->GetListSize(), CStringW(u"2000×2000×800"));
    kivFoundationList* strip = foundationtest::Row(b, b.foundationStrip);
    strip->SetRect(SRect2d(-500, 0, 500, 0));
    strip->SetValue(4, 200);
    strip->SetValue(5, 300);
    EXPECT_EQ(f->GetListSize(b.foundationStrip), CStringW(u"1000×500"));
    EXPECT_TRUE(f->GetListName(0x7777).IsEmpty());
    EXPECT_TRUE(f->GetListSize(0x7777).IsEmpty());
    EXPECT_EQ(V(f->GetListIDs()), (std::vector<DWORD>{b.foundation}));

    f->SetUpdate(false);
    b.list.ReleaseUpdate();
    EXPECT_FALSE(f->IsUpdate());
    foundationtest::Row(b, b.foundation)->SetValue(4, 600);
    EXPECT_TRUE(f->IsUpdate());
    b.list.ReleaseUpdate();
    // Earthwork settings count only with earthwork on.
    b.list.m_UnderConcrete.SetLevelingConcreteThickness(0, 80.0);
    EXPECT_FALSE(f->IsUpdate());
    f->SetEarthWork(true);
    f->SetUpdate(false);
    EXPECT_TRUE(f->IsUpdate());
    b.list.ReleaseUpdate();
    EXPECT_FALSE(f->IsUpdate());

    // The strip foundation's rows are refused.
    EXPECT_FALSE(f->SetListID(b.foundationStrip));
    EXPECT_FALSE(f->SetListID(0x7777));
    EXPECT_TRUE(f->SetListID(b.foundation));
    EXPECT_FALSE(f->IsUpdate());
    EXPECT_TRUE(f->IsMaking());
}

TEST(FoundationPlacement, NewPutsTheBottomByValue6AndTheRubbleAMetreBelow) {
    ElementBuilding b;
    foundationtest::SetHeights(b, 500, 0, 1500);
    SDetachedFoundation* f = PutFooting(b, b.f1, GPoint2d(100, 200));
    EXPECT_DOUBLE_EQ(f->GetBottomHeight(), 1500.0);
    EXPECT_DOUBLE_EQ(f->GetRubbleBottom(), 500.0);
    EXPECT_EQ(f->GetFixPointID(), 8u);
    EXPECT_TRUE(f->IsSide());
    EXPECT_TRUE(f->IsConcrete());
    EXPECT_FALSE(f->IsLid());
    EXPECT_FALSE(f->IsBottom());
    foundationtest::SetHeights(b, 500, 0, 0);
    SDetachedFoundation* g = PutFooting(b, b.fFnd, GPoint2d(0, 0));
    EXPECT_DOUBLE_EQ(g->GetBottomHeight(), -1000.0);
    // Without a row nothing is placed.
    auto* h = b.Add<SDetachedFoundation>(b.f1, 0x7777);
    EXPECT_EQ(h->New(GPoint3d(1, 2, 3)), 0u);
    EXPECT_FALSE(h->SetListID(0x7777));
}

TEST(FoundationPoints, ReferencePointsAndTheBasePosition) {
    ElementBuilding b;
    SDetachedFoundation* f = PutFooting(b, b.fFnd, GPoint2d(100, 200));
    ExpectPoint(f->GetPoint(8), 100, 200, -1000);
    ExpectPoint(f->GetPoint(0), -900, -800, -1000);
    ExpectPoint(f->GetPoint(3), 1100, 1200, -1000);
    ExpectPoint(f->GetPoint(0x800000), 100, 200, -2000);
    EXPECT_TRUE(f->SetBasePosition(0));
    EXPECT_EQ(f->GetBasePosition(), 0);
    ExpectPoint(f->GetPoint(0), -900, -800, -1000);
    ExpectPoint(f->GetGlobalBasePoint(), -900, -800, -1000);
    ExpectPoint(f->GetPoint(8), 100, 200, -1000);
    EXPECT_FALSE(f->SetBasePosition(9));
    // Turned a quarter about the base point.
    SRadian quarter;
    quarter.SetRadian(std::acos(-1.0) / 2.0);
    EXPECT_TRUE(f->SetAngle(quarter, f->GetGlobalBasePoint()));
    ExpectPoint(f->GetPoint(0), -900, -800, -1000);
    ExpectPoint(f->GetPoint(3), -2900, 1200, -1000, 1e-6);
}

TEST(FoundationHandles, IdsByViewAndRubble) {
    ElementBuilding b;
    SDetachedFoundation* f = PutFooting(b, b.fFnd, GPoint2d(0, 0));
    EXPECT_EQ(V(f->GetIDs(1, 0)), (std::vector<DWORD>{8}));
    EXPECT_EQ(V(f->GetIDs(0, 0)), (std::vector<DWORD>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(V(f->GetIDs(1, 5)), (std::vector<DWORD>{8, 0x3000000}));
    EXPECT_TRUE(f->GetIDs(1, 1).IsEmpty());
    f->SetEarthWork(true);
    f->SetRubble(true);
    EXPECT_EQ(V(f->GetIDs(1, 0)), (std::vector<DWORD>{8, 0x800000}));
    EXPECT_EQ(V(f->GetIDs(0, 0)).size(), 9u);
    EXPECT_EQ(V(f->GetIDs(3, 0)).back(), 0x800000u);
    EXPECT_EQ(V(f->GetMenuIDs(8)), (std::vector<DWORD>{32782}));
    EXPECT_EQ(V(f->MovePointIDs()), (std::vector<DWORD>{8}));
    EXPECT_EQ(f->GetLine(0x1000000).GetSize(), 0);
    EXPECT_FALSE(f->GetLine(0x1000000).IsLoop());
}

TEST(FoundationEditing, RubbleBottomAndMoves) {
    ElementBuilding b;
    SDetachedFoundation* f = PutFooting(b, b.fFnd, GPoint2d(0, 0));
    EXPECT_FALSE(f->SetRubbleBottom(-1000.0));
    EXPECT_FALSE(f->SetRubbleBottom(-999.0));
    EXPECT_TRUE(f->SetRubbleBottom(-1500.0));
    EXPECT_DOUBLE_EQ(f->GetRubbleBottom(), -1500.0);
    // A rubble bottom not below the footing is reset when rubble comes on.
    f->SetBottomHeight(-1400.0);
    EXPECT_TRUE(f->SetRubbleBottom(-1450.0));
    f->SetBottomHeight(-1200.0);
    f->SetRubble(true);
    EXPECT_DOUBLE_EQ(f->GetRubbleBottom(), -1450.0);
    f->SetRubble(false);
    f->SetBottomHeight(-1000.0);
    EXPECT_TRUE(f->SetRubbleBottom(-1010.0));
    f->SetBottomHeight(-1100.0);
    f->SetRubble(true);
    EXPECT_DOUBLE_EQ(f->GetRubbleBottom(), -2100.0);

    // Dragging a handle below the bottom moves the rubble bottom only.
    f->SetUpdate(false);
    EXPECT_EQ(f->MoveTo(0x800000, GPoint3d(0, 0, -2500), false), 0x800000u);
    EXPECT_DOUBLE_EQ(f->GetRubbleBottom(), -2500.0);
    EXPECT_TRUE(f->IsUpdate());
    f->SetUpdate(false);
    f->MoveTo(0x800000, GPoint3d(0, 0, -100), false);
    EXPECT_DOUBLE_EQ(f->GetRubbleBottom(), -2500.0);
    EXPECT_FALSE(f->IsUpdate());

    // Selecting a reference point makes it the base position.
    EXPECT_EQ(f->Select(3, f->GetPoint(3), false), 0x3000000u);
    EXPECT_EQ(f->GetBasePosition(), 3);
    ExpectPoint(f->GetGlobalBasePoint(), 1000, 1000, -1100);
    f->MoveTo(GPoint3d(10, 20, 0));
    ExpectPoint(f->GetGlobalBasePoint(), 1010, 1020, -1100);
}

TEST(FoundationEditing, MirroringKeepsThePlaceOfTheHeldHandle) {
    ElementBuilding b;
    SDetachedFoundation* src = PutFooting(b, b.fFnd, GPoint2d(3000, 0));
    src->SetBasePosition(0);
    auto* m = b.Add<SDetachedFoundation>(b.fFnd, b.foundation);
    *m = *static_cast<SMaterial*>(src);
    // Mirror in the plane x = 0.
    m->Mirroring(*src, GPoint3d(0, 0, 0), GPoint3d(0, 1, 0), GVector3d(0, 0, 1));
    EXPECT_TRUE(m->IsMirrored());
    // The footing covers -4000..-2000 and the held corner is now its (x2, y1) corner.
    ExpectPoint(m->GetPoint(m->GetFixPointID()), -2000, -1000, -1000, 1e-6);
    SRect2d box;
    box |= GPoint2d(m->GetPoint(0).x, m->GetPoint(0).y);
    for (int k = 0; k < 4; ++k) box |= GPoint2d(m->GetPoint(k).x, m->GetPoint(k).y);
    EXPECT_NEAR(std::fmin(m->GetPoint(0).x, m->GetPoint(3).x), -4000, 1e-6);
    EXPECT_NEAR(std::fmax(m->GetPoint(0).x, m->GetPoint(3).x), -2000, 1e-6);
}

TEST(FoundationRecord, CurrentRecordIsByteExactAndReadsBack) {
    ElementBuilding b;
    SDetachedFoundation* f = PutFooting(b, b.f1, GPoint2d(100, 200));
    f->m_dtUpdate = kStamp;
    const DWORD flag = 0x3A0120;  // side, concrete, options preset
    Golden want = ElementPart(b, flag);
    want.i32(13).i32(8);
    want.f64(100).f64(200).f64(0).u32(0);  // base point on base point 0
    want.f64(-1000).u32(0);                // rubble bottom
    want.u32(0).f64(0).f64(0).f64(0).f64(0).count(0).f64(0.0).u8(1);  // no extra shape
    want.count(7);
    for (int i = 0; i < 7; ++i) want.f64(0.0);
    const Bytes got = Store(*f);
    EXPECT_EQ(got, want.get());

    SDetachedFoundation back;
    ASSERT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetBasePosition(), 8);
    EXPECT_FALSE(back.IsMirrored());
    EXPECT_DOUBLE_EQ(back.GetBasePoint().x, 100.0);
    EXPECT_DOUBLE_EQ(back.GetRubbleHeight().value, -1000.0);
    EXPECT_EQ(Store(back), got);

    // The mirrored flag travels in bit 22 of the flag word.
    Bytes mirrored = got;
    const size_t flagAt = 4 * 6 + 8 + 4;
    mirrored[flagAt + 2] |= 0x40;
    SDetachedFoundation m;
    ASSERT_TRUE(liststest::Load(mirrored, [&](CArchive& ar) { m.Serialize(ar); }));
    EXPECT_TRUE(m.IsMirrored());
    m.m_dwFlag &= ~SFoundation::kMirrored;
    EXPECT_EQ(Store(m), mirrored);
}

TEST(FoundationRecord, OlderVersionsLoad) {
    ElementBuilding b;
    struct Case {
        int version;
        bool extraExcavation;
    };
    for (const Case k : {Case{12, true}, Case{11, true}, Case{11, false}, Case{10, true}}) {
        const DWORD flag = 0x20 | 0x10000 | (k.extraExcavation ? 0x20000 : 0);
        Golden g = ElementPart(b, flag);
        g.i32(k.version).i32(4);
        g.f64(10).f64(20).f64(30).u32(0);
        if (k.version >= 11) g.f64(-700).u32(0);
        SDetachedFoundation back;
        ASSERT_TRUE(liststest::Load(g.get(), [&](CArchive& ar) { back.Serialize(ar); })) << k.version;
        EXPECT_EQ(back.GetBasePosition(), 4);
        EXPECT_DOUBLE_EQ(back.GetBasePoint().z, 30.0);
        EXPECT_DOUBLE_EQ(back.GetRubbleHeight().value, k.version >= 11 ? -700.0 : 0.0);
        EXPECT_TRUE(back.GetExtraShape().GetRect().IsRectNull());
        const DWORD bits = back.GetFlag() & 0x380000u;
        if (k.version == 12)
            EXPECT_EQ(bits, 0u);
        else
            EXPECT_EQ(bits, k.extraExcavation ? 0x380000u : 0x300000u) << k.version;
        const Bytes again = Store(back);
        EXPECT_EQ(again[ElementPart(b, 0).get().size()], 13) << k.version;
    }
}

TEST(FoundationRecord, TruncatedRecordRaisesTheArchiveException) {
    ElementBuilding b;
    SDetachedFoundation* f = PutFooting(b, b.f1, GPoint2d(100, 200));
    f->SetExtraShape(*foundationtest::Row(b, b.foundation));
    const Bytes full = Store(*f);
    const size_t head = ElementPart(b, 0).get().size();
    for (size_t cut = head + 1; cut < full.size(); cut += 5) {
        const Bytes part(full.begin(), full.begin() + static_cast<long>(cut));
        SDetachedFoundation back;
        EXPECT_THROW(liststest::Load(part, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException) << cut;
    }
}
