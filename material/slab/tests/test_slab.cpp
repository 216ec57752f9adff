// The slab base: eaves and taper rules, extra thicknesses, the binding to
// the slab schedule, the shared creation step, the extra solid and copying.
#include <gtest/gtest.h>

#include "material/slab/tests/slab_fixture.h"
#include "material/view/tests/solid_fixture.h"
#include "object/partstable.h"

using namespace slabtest;

namespace {

struct SlabBase : ::testing::Test {
    SlabBuilding b;
    SNormalSlab* slab = b.Add<SNormalSlab>(b.f1, b.s150);
};

TEST_F(SlabBase, ConstructionDefaults) {
    SSlab bare;
    EXPECT_EQ(bare.GetTaperedType(), 0);
    EXPECT_EQ(bare.GetEavesTop(), 1);
    EXPECT_EQ(bare.GetEavesBottom(), 0);
    EXPECT_EQ(bare.GetExtraTop(), 0.0);
    EXPECT_EQ(bare.GetExtraBottom(), 0.0);
    EXPECT_EQ(bare.GetParts(), 3);
    EXPECT_NE(bare.GetObjectW(SMaterial::kBody), nullptr);
    EXPECT_EQ(bare.GetExtraObject(), nullptr);
    EXPECT_TRUE(bare.IsMakeObject(0));
    EXPECT_FALSE(bare.IsMakeObject(1));
}

TEST_F(SlabBase, EavesPairRules) {
    struct Case {
        int fromTop, fromBottom, top, bottom;
        bool ok;
        int expectTop, expectBottom;
    } cases[] = {
        {1, 0, 0, 1, false, 1, 0}, {1, 0, 0, 0, true, 0, 0}, {1, 0, 1, 1, true, 1, 1},
        {1, 0, 2, 0, false, 1, 0}, {1, 0, 1, -1, false, 1, 0}, {0, 0, 1, 0, true, 1, 0},
    };
    for (const Case& c : cases) {
        slab->m_nEavesTop = c.fromTop;
        slab->m_nEavesBottom = c.fromBottom;
        EXPECT_EQ(slab->SetEavesType(c.top, c.bottom), c.ok) << c.top << "," << c.bottom;
        EXPECT_EQ(slab->GetEavesTop(), c.expectTop);
        EXPECT_EQ(slab->GetEavesBottom(), c.expectBottom);
    }
    // From (1, 1) the top cannot be cleared until the bottom is.
    ASSERT_TRUE(slab->SetEavesType(1, 1));
    EXPECT_FALSE(slab->SetEavesTop(0));
    EXPECT_TRUE(slab->SetEavesBottom(0));
    EXPECT_TRUE(slab->SetEavesTop(0));
    EXPECT_FALSE(slab->SetEavesBottom(1));  // bottom cannot be set while top is 0
}

TEST_F(SlabBase, SettersMarkUpdatedOnlyOnChange) {
    slab->SetUpdate(false);
    EXPECT_TRUE(slab->SetTaperedType(0));
    EXPECT_TRUE(slab->SetEavesType(1, 0));
    EXPECT_TRUE(slab->SetExtraTop(0.00005));
    EXPECT_FALSE(slab->IsUpdate());
    EXPECT_EQ(slab->GetExtraTop(), 0.0);

    EXPECT_FALSE(slab->SetTaperedType(2));
    EXPECT_FALSE(slab->SetTaperedType(-1));
    EXPECT_FALSE(slab->SetExtraTop(-0.001));
    EXPECT_FALSE(slab->SetExtraBottom(-1.0));
    EXPECT_FALSE(slab->IsUpdate());

    EXPECT_TRUE(slab->SetExtraBottom(-0.00005));  // within the tolerance of zero: no change
    EXPECT_TRUE(slab->SetTaperedType(1));
    EXPECT_TRUE(slab->IsUpdate());
    slab->SetUpdate(false);
    EXPECT_TRUE(slab->SetExtraTop(20.0));
    EXPECT_EQ(slab->GetExtraTop(), 20.0);
    EXPECT_TRUE(slab->IsUpdate());
}

TEST_F(SlabBase, ListSizeTexts) {
    b.list.m_Slab.GetData(b.s150)->m_dEnd = 150.00005;
    EXPECT_EQ(slab->GetListSize(b.s150), CStringW(u"150"));
    EXPECT_EQ(slab->GetListSize(b.s200), CStringW(u"200～100"));
    EXPECT_EQ(slab->GetListSize(b.s90), CStringW(u" 90"));
    b.list.m_Slab.GetData(b.s150)->m_dEnd = 200.0;
    EXPECT_EQ(slab->GetListSize(b.s150), CStringW(u"150～200"));
    EXPECT_EQ(slab->GetListSize(0x1234), CStringW());
    EXPECT_EQ(slab->GetListName(b.mat), CStringW(u"M15"));
}

TEST_F(SlabBase, ScheduleBinding) {
    EXPECT_EQ(slab->GetBaseParts(), 11);
    EXPECT_TRUE(slab->IsMaking());
    EXPECT_FALSE(slab->SetListID(0x1234));
    EXPECT_EQ(slab->GetListID(), b.s150);
    slab->SetUpdate(false);
    EXPECT_TRUE(slab->SetListID(b.s150));
    EXPECT_FALSE(slab->IsUpdate());
    EXPECT_TRUE(slab->SetListID(b.mat));
    EXPECT_EQ(slab->GetBaseParts(), 12);
    EXPECT_TRUE(slab->IsUpdate());

    // No row: slab code 11, empty size, not buildable.
    slab->m_dwListID = 0x1234;
    EXPECT_EQ(slab->GetBaseParts(), 11);
    EXPECT_FALSE(slab->IsMaking());

    const SArray<DWORD> ids = slab->GetListIDs();
    ASSERT_EQ(ids.GetSize(), 4);
    EXPECT_EQ(ids[0], b.s150);
    EXPECT_EQ(ids[3], b.s90);

    // The schedule row's updated mark makes the element updated.
    slab->m_dwListID = b.s150;
    slab->SetUpdate(false);
    EXPECT_FALSE(slab->IsUpdate());
    b.list.m_Slab.GetData(b.s150)->Update();
    EXPECT_TRUE(slab->IsUpdate());
}

TEST_F(SlabBase, CancelDeleteList) {
    EXPECT_FALSE(slab->CancelDeleteList());
    b.list.m_Slab.GetData(b.s150)->m_dwFlag |= 1;  // deferred delete
    ASSERT_TRUE(b.list.m_Slab.IsDelete(b.s150));
    EXPECT_TRUE(slab->CancelDeleteList());
    EXPECT_FALSE(b.list.m_Slab.IsDelete(b.s150));
}

TEST_F(SlabBase, SharedCreationStep) {
    struct Case {
        DWORD floor, listID;
        bool bottom;
        int baseParts;
    } cases[] = {{b.f1, b.s150, true, 11}, {b.fSL, b.s150, true, 11}, {b.fFnd, b.s150, false, 11}, {b.f1, b.mat, true, 12}};
    for (const Case& c : cases) {
        auto* s = b.Add<SNormalSlab>(c.floor, c.listID);
        s->m_dwFlag = SMaterial::kLid;
        EXPECT_EQ(s->SSlab::New(GPoint3d()), SMaterial::kNone);
        EXPECT_FALSE(s->IsLid());
        EXPECT_EQ(s->IsBottom(), c.bottom);
        EXPECT_TRUE(s->IsSide());
        EXPECT_TRUE(s->IsConcrete());
        EXPECT_EQ(s->GetParts(), SPartsList::BasePartsToParts(c.baseParts));
    }
}

TEST_F(SlabBase, FactoryAndClassLookup) {
    EXPECT_EQ(SMaterials::GetMaterialClass(11), RUNTIME_CLASS(SSlab));
    EXPECT_EQ(SMaterials::GetMaterialClass(12), RUNTIME_CLASS(SSlab));
    EXPECT_EQ(SMaterials::GetMadeClass(11, 0), RUNTIME_CLASS(SNormalSlab));
    SMaterial* m = b.ms.MakeMaterial(11, 0, b.f1, b.s150);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->IsKindOf(RUNTIME_CLASS(SNormalSlab)));
    EXPECT_TRUE(m->IsKindOf(RUNTIME_CLASS(SSlab)));
    delete m;
}

TEST_F(SlabBase, ExtraSolidOnlyWithExtraThickness) {
    SNormalSlab* s = b.Rect(b.f1, b.s150, 0, 0, 4000, 3000);
    s->m_dExtraTop = 0.00005;
    s->m_dExtraBottom = -0.00005;
    s->MakeObject();
    EXPECT_EQ(s->GetExtraObject(), nullptr);
    ASSERT_TRUE(s->SetExtraTop(20.0));
    ASSERT_TRUE(s->SetExtraBottom(30.0));
    s->MakeObject();
    ASSERT_NE(s->GetExtraObject(), nullptr);
    // The body takes the extras; the extra solid is the plain slab inside it.
    EXPECT_NEAR(Volume(*s->GetObjectW(0)), 4000.0 * 3000.0 * 200.0, 1.0);
    EXPECT_NEAR(Volume(*s->GetExtraObject()), 4000.0 * 3000.0 * 150.0, 1.0);
    EXPECT_EQ(s->GetExtraObject()->m_elementID, s->GetMaterialID());
    ASSERT_TRUE(s->SetExtraTop(0.0));
    ASSERT_TRUE(s->SetExtraBottom(0.0));
    s->MakeObject();
    EXPECT_EQ(s->GetExtraObject(), nullptr);
}

TEST_F(SlabBase, AssignmentCopiesTheExtraSolid) {
    SNormalSlab* s = b.Rect(b.f1, b.s150, 0, 0, 4000, 3000);
    s->SetExtraTop(20.0);
    s->SetTaperedType(1);
    s->SetEavesType(1, 1);
    s->MakeObject();
    ASSERT_NE(s->GetExtraObject(), nullptr);
    auto* copy = new SNormalSlab;
    *copy = *s;
    EXPECT_EQ(copy->GetTaperedType(), 1);
    EXPECT_EQ(copy->GetEavesBottom(), 1);
    EXPECT_EQ(copy->GetExtraTop(), 20.0);
    ASSERT_NE(copy->GetExtraObject(), nullptr);
    EXPECT_NE(copy->GetExtraObject(), s->GetExtraObject());
    const double v = Volume(*s->GetExtraObject());
    // The copy's solid outlives the source's.
    b.ms.RemoveAt(s->GetMaterialID());
    EXPECT_NEAR(Volume(*copy->GetExtraObject()), v, 1e-6);
    // Assigning an element without extras drops the copy's extra solid.
    SNormalSlab plain;
    *copy = plain;
    EXPECT_EQ(copy->GetExtraObject(), nullptr);
    delete copy;
}

TEST(SlabCenter, MeanOfPoints) {
    EXPECT_EQ(SSlab::ComputeCenter({}), GPoint3d(0, 0, 0));
    ExpectNear(SSlab::ComputeCenter({GPoint3d(0, 0, 0), GPoint3d(10, 20, 30), GPoint3d(2, 1, 0)}), GPoint3d(4, 7, 10));
}

}  // namespace

// In an elevation the extra solid shows only where the view plane cuts it:
// a solid wholly behind or in front of the plane leaves the picture blank.
TEST_F(SlabBase, ElevationDrawsTheExtraSolidOnlyWhereThePlaneCutsIt) {
    platform::gfx::EnsureGuiApplication();
    const auto inked = viewtest::ElevationOfBoxes(
        [&](SObject* box) {
            delete slab->m_pExtraObject;
            slab->m_pExtraObject = box;
        },
        [&](CImageDC& dc, const SView& view) { slab->SSlab::Draw(&dc, view, 1); });
    EXPECT_EQ(inked[0], 0) << "behind the plane";
    EXPECT_EQ(inked[1], 0) << "in front of the plane";
    EXPECT_GT(inked[2], 0) << "across the plane";
}
