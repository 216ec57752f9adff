// The column element: stored record (current and older versions), reference
// points, handles, commands, schedule lookups and options.
#include <gtest/gtest.h>

#include <vector>

#include "material/column/tests/column_test.h"
#include "material/foundation/foundation.h"
#include "material/lists/tests/lists_testenv.h"
#include "platform/core/exceptions.h"

using columntest::ExpectPoint;
using columntest::Put;
using elementfixture::ElementBuilding;
using liststest::Bytes;
using liststest::Golden;

namespace {

std::vector<DWORD> V(const SArray<DWORD>& a) {
    std::vector<DWORD> v;
    for (int i = 0; i < static_cast<int>(a.GetSize()); ++i) v.push_back(a[i]);
    return v;
}

Bytes Store(SColumn& c) {
    return liststest::Store([&](CArchive& ar) { c.Serialize(ar); });
}

const COleDateTime kStamp(40000.5);

// The common element part as the column at (100, 200) made by New on 1F
// stores it (material ID 0, list ID of C1, floor 1F, fix point 0x800008).
Golden ElementPart(const ElementBuilding& b, DWORD flag) {
    Golden g;
    g.u32(15).u32(0).u32(0x7fffffff).u32(b.column).u32(b.f1).u32(0x800008);
    g.f64(0.0).u32(1).u32(flag).u16(0).text("");
    g.i32(0).f64(static_cast<DATE>(kStamp));
    return g;
}

// An old-layout vertex: int has-arc 0, then x, y, z and the base point ID.
Golden& OldVertex(Golden& g, double x, double y, double z, DWORD id) {
    return g.i32(0).f64(x).f64(y).f64(z).u32(id);
}

// The 700 x 700 extra outline in the older plan frame layout (marker 1).
Golden& OldOutline(Golden& g) {
    g.i32(1).i32(4);
    const double pts[4][2] = {{-350, -350}, {350, -350}, {350, 350}, {-350, 350}};
    for (const auto& p : pts) g.i32(0).f64(p[0]).f64(p[1]);
    return g.f64(0.0).i32(1);
}

struct ColumnRecord : ::testing::Test {
    ElementBuilding b;
    SColumn* c = nullptr;
    static constexpr DWORD kFlag = 0x1E0020;  // side on, options preset
    void SetUp() override {
        c = Put(b, b.f1, GPoint3d(100, 200, 3000));
        c->m_dtUpdate = kStamp;
    }
};

}  // namespace

TEST_F(ColumnRecord, CurrentRecordIsByteExactAndReadsBack) {
    EXPECT_EQ(c->GetFlag(), kFlag | 0x100);  // New turns concrete on
    Golden want = ElementPart(b, kFlag | 0x100);
    want.i32(14).i32(8);
    // Axis: two vertices referred to base points 0 and 1, straight, angle 0, open, type 1.
    want.count(2).f64(100).f64(200).f64(0).u32(0).u8(0).f64(100).f64(200).f64(0).u32(1).u8(0);
    want.f64(0.0).u8(0).u32(1);
    // No extra shape: type 0, empty rectangle, empty closed outline.
    want.u32(0).f64(0).f64(0).f64(0).f64(0).count(0).f64(0.0).u8(1);
    want.u8(4);
    const Bytes got = Store(*c);
    EXPECT_EQ(got, want.get());

    SColumn back;
    EXPECT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetBasePosition(), 8);
    EXPECT_EQ(back.GetBaseParts(), 4);
    EXPECT_FALSE(back.IsMirrored());
    EXPECT_EQ(back.GetLocalFrame().GetSize(), 2);
    EXPECT_EQ(Store(back), got);
}

TEST_F(ColumnRecord, MirroredFlagTravelsInBit21) {
    Bytes bytes = Store(*c);
    const size_t flagAt = 4 * 6 + 8 + 4;
    EXPECT_EQ(bytes[flagAt + 2] & 0x20, 0);
    bytes[flagAt + 2] |= 0x20;
    SColumn back;
    ASSERT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_TRUE(back.IsMirrored());
    EXPECT_EQ(Store(back), bytes);
    // A column holding the flag writes the bit whatever its flag word says.
    back.m_dwFlag &= ~SColumn::kMirrored;
    EXPECT_EQ(Store(back), bytes);
}

TEST_F(ColumnRecord, OlderVersionsLoad) {
    struct Case {
        int version;
        bool extra;
        int extraType;
        bool open;
    };
    const Case cases[] = {{13, true, 0, true}, {12, true, 0, true}, {11, true, 27, true}, {10, false, 0, true}};
    for (const Case& k : cases) {
        Golden g = ElementPart(b, 0x20);  // options clear in the element part
        g.i32(k.version).i32(3);
        if (k.version == 13) g.i32(10).i32(2);
        else g.i32(2);
        OldVertex(g, 100, 200, 0, 0);
        OldVertex(g, 100, 200, 0, 1);
        if (k.version == 13) g.f64(0.0).u32(1).i32(0);
        else g.u32(1);
        if (k.version == 12 || k.version == 13) {
            // An older schedule cell: version 11, type 0, rectangle, outline with marker.
            g.u32(11).u32(0).f64(-350).f64(-350).f64(350).f64(350);
            OldOutline(g);
        } else if (k.version == 11) {
            OldOutline(g);
        }
        SColumn back;
        EXPECT_TRUE(liststest::Load(g.get(), [&](CArchive& ar) { back.Serialize(ar); })) << k.version;
        EXPECT_EQ(back.GetBasePosition(), 3);
        EXPECT_EQ(back.GetBaseParts(), 4);
        EXPECT_EQ(back.GetFlag() & 0x1E0000u, 0x1E0000u) << k.version;
        EXPECT_FALSE(back.GetLocalFrame().IsLoop());
        ASSERT_EQ(back.GetLocalFrame().GetSize(), 2);
        EXPECT_EQ(back.GetLocalFrame().GetPoint(1).id, 1u);
        EXPECT_EQ(back.GetLocalFrame().GetType(), 1);
        const SColumnShape& x = back.GetExtraShape();
        if (k.extra) {
            EXPECT_EQ(x.GetShape().GetSize(), 4) << k.version;
            EXPECT_DOUBLE_EQ(x.Breadth(), 700) << k.version;
            EXPECT_EQ(x.GetType(), k.extraType == 27 ? 5 : 0) << k.version;
        } else {
            EXPECT_TRUE(x.GetRect().IsRectEmpty());
        }
        // Written back at the current version.
        const Bytes again = Store(back);
        EXPECT_EQ(again[ElementPart(b, 0).get().size()], 14) << k.version;
    }
}

TEST_F(ColumnRecord, TruncatedRecordRaisesTheArchiveException) {
    c->SetExtraShape(*b.list.m_Column.GetData(b.f1, b.column2));
    const Bytes full = Store(*c);
    const size_t head = ElementPart(b, 0).get().size();
    for (size_t cut = head + 1; cut < full.size(); cut += 7) {
        const Bytes part(full.begin(), full.begin() + static_cast<long>(cut));
        SColumn back;
        EXPECT_THROW(liststest::Load(part, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException) << cut;
    }
}

TEST(ColumnPoints, ReferencePointsFollowTheBasePosition) {
    ElementBuilding b;
    SColumn* c = columntest::PutAxis(b, b.f1, {{1000, 2000, 0}, {1000, 2000, 3000}});
    ExpectPoint(c->GetCenterPoint(), 1000, 2000, 0);
    ExpectPoint(c->GetPoint(0x800000), 700, 1700, 0);
    ExpectPoint(c->GetPoint(0x800007), 1000, 2300, 0);
    ExpectPoint(c->GetPoint(2), 1000, 2000, 3000);
    // Base position 0: the (x1, y1) corner lies on the first vertex.
    SColumn* d = columntest::PutAxis(b, b.f1, {{1000, 2000, 0}, {1000, 2000, 3000}}, 0);
    ExpectPoint(d->GetPoint(0x800000), 1000, 2000, 0);
    ExpectPoint(d->GetPoint(0x800008), 1300, 2300, 0);
    // Turned by 90 degrees the section turns about the axis.
    d->SetAngle(SRadian(90.0), d->GetPoint(0));
    ExpectPoint(d->GetPoint(0x800000), 1000, 2000, 0);
    ExpectPoint(d->GetPoint(0x800008), 700, 2300, 0);
}

TEST(ColumnPoints, MirroredFreeOutlineTakesTheMirroredRectangle) {
    ElementBuilding b;
    GFrame2d outline;
    outline.Add(GPoint2d(0, 0));
    outline.Add(GPoint2d(300, 0));
    outline.Add(GPoint2d(300, 600));
    outline.Add(GPoint2d(0, 600));
    for (DWORD f : b.list.m_Column.GetFloorIDs()) b.list.m_Column.GetData(f, b.column)->SetShape(outline);
    SColumn* c = columntest::PutAxis(b, b.f1, {{0, 0, 0}, {0, 0, 3000}});
    EXPECT_NEAR(c->GetPoint(0x800000).x, 0, 1e-9);
    Bytes bytes = Store(*c);
    bytes[4 * 6 + 8 + 4 + 2] |= 0x20;
    SColumn* m = b.Add<SColumn>(b.f1, b.column);
    ASSERT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { m->Serialize(ar); }));
    ASSERT_TRUE(m->IsMirrored());
    EXPECT_NEAR(m->GetSectionRect().left, -300, 1e-6);
    EXPECT_NEAR(m->GetPoint(0x800000).x, -300, 1e-6);
    EXPECT_NEAR(m->GetPoint(0x800003).x, 0, 1e-6);
}

TEST(ColumnHandles, IDsByViewAndKind) {
    ElementBuilding b;
    SColumn* c = Put(b, b.f1, GPoint3d(0, 0, 3000));
    const std::vector<DWORD> refs = {0x800000, 0x800001, 0x800002, 0x800003, 0x800004,
                                     0x800005, 0x800006, 0x800007, 0x800008};
    EXPECT_EQ(V(c->GetIDs(1, 0)), (std::vector<DWORD>{0, 2}));
    EXPECT_EQ(V(c->GetIDs(0, 0)), refs);
    EXPECT_EQ(V(c->GetIDs(2, 5)), (std::vector<DWORD>{0x3000000}));
    EXPECT_EQ(V(c->GetIDs(1, 1)), (std::vector<DWORD>{0x1000000}));
    EXPECT_TRUE(V(c->GetIDs(0, 1)).empty());
    EXPECT_TRUE(V(c->GetIDs(2, 3)).empty());
    std::vector<DWORD> all = {0, 2};
    all.insert(all.end(), refs.begin(), refs.end());
    all.push_back(0x1000000);
    all.push_back(0x3000000);
    EXPECT_EQ(V(c->GetIDs(3, 5)), all);
    EXPECT_EQ(V(c->MovePointIDs()), (std::vector<DWORD>{0, 2}));
    EXPECT_EQ(V(c->ReferToPointIDs()), refs);
    // An arc edge adds its pass point and the arc commands.
    ASSERT_TRUE(c->SetCurve(0x1000000, GPoint3d(300, 0, 1500)));
    EXPECT_EQ(V(c->GetIDs(1, 0)), (std::vector<DWORD>{0, 1, 2}));
    EXPECT_EQ(V(c->GetMenuIDs(0)), (std::vector<DWORD>{32801, 32782}));
    EXPECT_EQ(V(c->GetMenuIDs(0x1000000)), (std::vector<DWORD>{32800, 32802, 32803, 32782}));
    EXPECT_EQ(V(c->GetMenuIDs(0x800000)), (std::vector<DWORD>{32782}));
    EXPECT_GT(c->GetRadius(0x1000000), 1500.0);
    EXPECT_EQ(c->GetParentPointID(0), 0u);
    EXPECT_EQ(c->GetParentPointID(2), 1u);
    EXPECT_EQ(c->GetParentPointID(0x800000), 0x7fffffffu);
    EXPECT_DOUBLE_EQ(c->GetTopHeight(), 3000);
    EXPECT_DOUBLE_EQ(c->GetBottomHeight(), 0);
    EXPECT_EQ(c->GetLine(0x1000000).GetSize(), 2);
}

TEST(ColumnSchedule, NamesSizesAndListState) {
    ElementBuilding b;
    SColumn* c = Put(b, b.f1, GPoint3d(0, 0, 3000), b.column2);
    EXPECT_EQ(c->GetListName(), CStringW(u"C2"));
    EXPECT_EQ(c->GetListSize(), CStringW(u"600\u00D7800"));
    b.list.m_Column.GetData(b.f1, b.column2)->SetRect(SRect2d(-25, -400, 25, 400));
    EXPECT_EQ(c->GetListSize(), CStringW(u" 50\u00D7800"));
    EXPECT_TRUE(c->GetListSize(0x777).IsEmpty());
    EXPECT_TRUE(c->GetListName(0x777).IsEmpty());
    EXPECT_EQ(V(c->GetListIDs()), (std::vector<DWORD>{b.column, b.column2}));
    EXPECT_TRUE(c->IsMaking());
    EXPECT_TRUE(c->IsUpdate());  // the cell was just changed
    EXPECT_FALSE(c->CancelDeleteList());
    b.list.m_Column.Delete(b.column2);
    EXPECT_TRUE(c->CancelDeleteList());
    EXPECT_FALSE(b.list.m_Column.IsDelete(b.column2));
    EXPECT_FALSE(c->SetListID(0x777));
    EXPECT_TRUE(c->SetListID(b.column));
    EXPECT_EQ(c->GetListID(), b.column);
    // An SL floor uses its storey's cell.
    SColumn* s = Put(b, b.fSL, GPoint3d(0, 0, 0));
    EXPECT_EQ(s->GetListSize(), CStringW(u"600\u00D7600"));
}

TEST(ColumnOptions, BitsTestsAndWhichSolidsExist) {
    ElementBuilding b;
    SColumn* c = Put(b, b.f1, GPoint3d(0, 0, 3000));
    SColumn* f = Put(b, b.fFnd, GPoint3d(0, 0, 0));
    // Bits 17 to 20 are preset, but every option needs the earthwork bit.
    EXPECT_EQ(f->GetFlag() & 0x1F0000u, 0x1E0000u);
    EXPECT_FALSE(f->IsBrokenStone());
    EXPECT_FALSE(f->IsLevelingConcrete());
    EXPECT_FALSE(f->IsMakeObject(1));
    EXPECT_TRUE(f->IsMakeObject(0));
    f->SetEarthWork(true);
    EXPECT_TRUE(f->IsExtraExcavated());
    EXPECT_TRUE(f->IsSlopeExcavated());
    for (int kind = 0; kind < 4; ++kind) EXPECT_TRUE(f->IsMakeObject(kind)) << kind;
    EXPECT_FALSE(f->IsMakeObject(4));
    f->SetBrokenStone(false);
    f->SetExcavateSlope(false);
    EXPECT_FALSE(f->IsMakeObject(3));
    EXPECT_FALSE(f->IsSlopeExcavated());
    EXPECT_EQ(f->GetFlag() & 0x1F0000u, 0x130000u);
    // On an ordinary storey only the body exists, whatever the options.
    c->SetEarthWork(true);
    EXPECT_FALSE(c->IsMakeObject(1));
    EXPECT_FALSE(c->IsMakeObject(2));
    // Turning leveling concrete off while earthwork is off changes nothing.
    SColumn* g = Put(b, b.fFnd, GPoint3d(0, 0, 0));
    g->SetUpdate(false);
    g->SetLevelingConcrete(false);
    EXPECT_TRUE(g->GetFlag() & SColumn::kLevelingConcrete);
    EXPECT_FALSE(g->SMaterial::IsUpdate());
}

TEST(ColumnCopy, AssignmentCopiesTheColumnsState) {
    ElementBuilding b;
    SColumn* c = Put(b, b.f1, GPoint3d(100, 0, 3000), b.column2);
    c->SetBasePosition(0);
    c->SetBaseParts(3);
    c->SetExtraShape(*b.list.m_Column.GetData(b.f1, b.column));
    SColumn* d = b.Add<SColumn>(b.f1);
    *d = *c;
    EXPECT_EQ(d->GetBasePosition(), 0);
    EXPECT_EQ(d->GetBaseParts(), 3);
    EXPECT_EQ(d->GetListID(), b.column2);
    EXPECT_DOUBLE_EQ(d->GetExtraShape().Breadth(), 600);
    ExpectPoint(d->GetPoint(0x800000), c->GetPoint(0x800000).x, c->GetPoint(0x800000).y, 0);
}

TEST(ColumnFactory, TheContainerMakesColumnsForCode4) {
    ElementBuilding b;
    SMaterial* m = b.ms.MakeMaterial(4, 0, b.f1, b.column);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(dynamic_cast<SColumn*>(m), nullptr);
    EXPECT_EQ(m->GetParts(), 1);
    EXPECT_EQ(b.ms.MakeMaterial(4, 0, b.f1, 0x777), nullptr);
    delete m;
}

namespace {

// A foundation stand-in that records the columns offered to it.
class Footing : public SMaterial, public SColumnConnector {
    DECLARE_SERIAL(Footing)
public:
    int GetBaseParts() const override { return 2; }
    void ConnectColumn(SColumn* c) override { offered.push_back(c->GetMaterialID()); }
    std::vector<DWORD> offered;
};
IMPLEMENT_SERIAL(Footing, SMaterial, VERSIONABLE_SCHEMA | 1)

// The container finds foundations by the class family of code 2: the
// stand-in is that family while the guard lives, the class of before again
// after it (the other tests of the program see the production class).
class FootingFamily {
public:
    FootingFamily() : m_before(SMaterials::GetMaterialClass(2)) { SMaterials::RegisterFamily(2, RUNTIME_CLASS(Footing)); }
    ~FootingFamily() { SMaterials::RegisterFamily(2, m_before); }
    FootingFamily(const FootingFamily&) = delete;
    FootingFamily& operator=(const FootingFamily&) = delete;

private:
    const CRuntimeClass* m_before;
};

}  // namespace

TEST(ColumnUpdate, TheFoundationStandInIsTheFamilyOnlyWhileItsGuardLives) {
    EXPECT_EQ(SMaterials::GetMaterialClass(2), RUNTIME_CLASS(SFoundation));
    {
        FootingFamily footings;
        EXPECT_EQ(SMaterials::GetMaterialClass(2), RUNTIME_CLASS(Footing));
    }
    EXPECT_EQ(SMaterials::GetMaterialClass(2), RUNTIME_CLASS(SFoundation));
}

TEST(ColumnUpdate, FoundationsOfTheFloorAdjustAfterAChange) {
    FootingFamily footings;
    ElementBuilding b;
    Footing* same = b.Add<Footing>(b.fFnd);
    Footing* other = b.Add<Footing>(b.f1);
    SColumn* c = Put(b, b.fFnd, GPoint3d(0, 0, 0));
    c->PostUpdate();
    EXPECT_EQ(same->offered, (std::vector<DWORD>{c->GetMaterialID()}));
    EXPECT_TRUE(other->offered.empty());
    // Neither changed: nothing to adjust.
    c->SetUpdate(false);
    same->SetUpdate(false);
    c->ConnectFoundation();
    EXPECT_EQ(same->offered.size(), 1u);
    same->SetUpdate(true);
    c->ConnectFoundation();
    EXPECT_EQ(same->offered.size(), 2u);
}

TEST(ColumnUpdate, EarthworkOptionsRefileTheSolids) {
    ElementBuilding b;
    SColumn* c = Put(b, b.fFnd, GPoint3d(0, 0, 0));
    auto filed = [&](int kind) {
        const SObjects& list = b.ms.GetObjects(kind);
        for (int i = 0; i < static_cast<int>(list.GetSize()); ++i)
            if (list[i] == c->GetObjectW(kind)) return true;
        return false;
    };
    EXPECT_TRUE(filed(0));
    EXPECT_FALSE(filed(1));
    c->SetEarthWork(true);
    EXPECT_TRUE(filed(1));
    EXPECT_TRUE(filed(2));
    c->SetBrokenStone(false);
    EXPECT_FALSE(filed(3));
    c->SetEarthWork(false);
    EXPECT_FALSE(filed(1));
    EXPECT_FALSE(filed(2));
}
