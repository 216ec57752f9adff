// The slab classes kept for older documents: record, fixed answers, the
// empty body and the in-memory top height.
#include <gtest/gtest.h>

#include <memory>

#include "material/lists/tests/lists_testenv.h"
#include "material/slab/tests/slab_fixture.h"
#include "material/slab/type23slab.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace slabtest;
using liststest::Bytes;
using liststest::Golden;

namespace {

template <class T>
struct BareSlab : ::testing::Test {};
using Classes = ::testing::Types<SType2Slab, SType3Slab>;
TYPED_TEST_SUITE(BareSlab, Classes);

TYPED_TEST(BareSlab, RecordOfAnyVersionWritesVersionTen) {
    TypeParam s;
    s.m_dwMaterialID = 5;
    s.m_dwFloorID = 2;
    s.m_dwListID = 7;
    s.m_strName = u"S";
    const Bytes common = liststest::Store([&](CArchive& ar) { s.SMaterial::Serialize(ar); });
    const Bytes current = Golden().bytes(common).u32(10);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { s.Serialize(ar); }), current);
    for (DWORD v : {10u, 3u, 99u}) {
        TypeParam r;
        ASSERT_TRUE(liststest::Load(Golden().bytes(common).u32(v), [&](CArchive& ar) { r.Serialize(ar); }));
        EXPECT_EQ(r.GetListID(), 7u);
        EXPECT_EQ(r.GetName(), CStringW(u"S"));
        EXPECT_EQ(liststest::Store([&](CArchive& ar) { r.Serialize(ar); }), current) << v;
    }
    TypeParam cut;
    EXPECT_ANY_THROW(liststest::Load(Golden().bytes(common).u16(10), [&](CArchive& ar) { cut.Serialize(ar); }));
    // Stored through the container it stays its own class.
    SlabBuilding b;
    auto* m = b.Add<TypeParam>(b.f1, b.s150);
    const Bytes stored = liststest::Store([&](CArchive& ar) { b.ms.Serialize(ar); });
    SMaterials back;
    back.Setup(&b.list);
    ASSERT_TRUE(liststest::Load(stored, [&](CArchive& ar) { back.Serialize(ar); }));
    ASSERT_EQ(back.GetSize(), 1);
    EXPECT_EQ(back.GetDataByIndex(0)->GetRuntimeClass(), m->GetRuntimeClass());
    EXPECT_TRUE(back.GetDataByIndex(0)->IsKindOf(RUNTIME_CLASS(SSlab)));
}

TYPED_TEST(BareSlab, FixedAnswersAndEmptyBody) {
    SlabBuilding b;
    auto* s = b.Add<TypeParam>(b.f1, b.s150);
    EXPECT_EQ(s->New(GPoint3d(1, 2, 3)), SMaterial::kNone);
    EXPECT_EQ(s->GetFixPointID(), SMaterial::kNone);
    EXPECT_TRUE(s->IsBottom() && s->IsSide() && !s->IsLid());
    for (int kind = 0; kind <= 5; ++kind) EXPECT_EQ(s->GetIDs(0, kind).GetSize(), 0) << kind;
    EXPECT_EQ(s->MovePointIDs().GetSize(), 0);
    const SArray<DWORD> menu = s->GetMenuIDs(0);
    const DWORD want[] = {32800, 32801, 32802, 32803, 32804, 32782, 32842, 32843};
    ASSERT_EQ(menu.GetSize(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(menu[i], want[i]);
    EXPECT_EQ(s->GetSlopeType(), 3);
    EXPECT_EQ(s->GetParentPointID(0), SMaterial::kNone);
    EXPECT_EQ(s->GetLine(0).GetSize(), 0);
    EXPECT_FALSE(s->GetLine(0).IsLoop());
    EXPECT_FALSE(s->SetBottomHeight(1));
    EXPECT_FALSE(s->SetEditMode(1));
    s->SetUpdate(false);
    EXPECT_TRUE(s->SetSlopeValue(2));
    EXPECT_TRUE(s->IsUpdate());
    s->SetUpdate(false);
    EXPECT_EQ(s->MoveTo(0, GPoint3d(5, 5, 0), false), 0u);
    EXPECT_TRUE(s->IsUpdate());
    EXPECT_EQ(s->Select(0x1000004, GPoint3d(), false), 0x1000004u);
    EXPECT_EQ(s->Select(4, GPoint3d(), false), 4u);
    EXPECT_EQ(s->GetFixPointID(), 4u);

    ASSERT_TRUE(s->SetAngle(SRadian(30.0), GPoint3d()));
    EXPECT_NEAR(s->GetAngle().GetAngle(), 30.0, 1e-9);
    ASSERT_TRUE(s->SetTopHeight(500));
    EXPECT_NEAR(s->GetTopHeight(), 500.0, 1e-9);
    TypeParam copy;
    copy = *s;
    EXPECT_EQ(copy.GetTopHeight(), 0.0);  // the top height is neither copied nor stored
    EXPECT_NEAR(copy.GetAngle().GetAngle(), 30.0, 1e-9);

    // The body has no faces: the point test never hits it, any rectangle holds it.
    s->MakeObject();
    ASSERT_NE(s->GetObjectW(0), nullptr);
    EXPECT_TRUE(s->GetObjectW(0)->IsEmpty());
    const SView view = viewtest::TopView();
    EXPECT_EQ(s->IsHit(view, CPoint(500, 400)), SMaterial::kNone);
    EXPECT_TRUE(s->IsHit(view, CRect(0, 0, 1, 1)));
    platform::gfx::EnsureGuiApplication();
    CRecordingDC dc;
    dc.StartRecording();
    s->SetFocus(true);
    s->Draw(&dc, view, 1);
    EXPECT_TRUE(dc.Calls().empty());
    // The factory makes neither class.
    EXPECT_EQ(dynamic_cast<SBareSlab*>(b.ms.MakeMaterial(11, 2, b.f1, b.s150)), nullptr);
}

}  // namespace
