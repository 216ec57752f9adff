// The element base: pick IDs, the common record and its older versions,
// state, parent and children, solids and the base answers of the interface.
#include <gtest/gtest.h>

#include "material/element/tests/element_kinds.h"
#include "material/lists/list.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/view/view.h"
#include "platform/core/clock.h"

#include <algorithm>
#include <cmath>

using namespace elementtest;
using liststest::Bytes;
using liststest::Golden;

namespace {

Bytes StoreElement(SMaterial& m) {
    return liststest::Store([&](CArchive& ar) { m.Serialize(ar); });
}

}  // namespace

TEST(SMaterialPickIDs, KindsAndTopBytes) {
    struct Case {
        DWORD id;
        int type;
    } cases[] = {{0x0000005, 0}, {0x1000002, 1}, {0x3000000, 2}, {0x2000000, 3},
                 {0x4000001, 4}, {0x5000000, 0x7fffffff}, {0xFF000000, 0x7fffffff}};
    for (const auto& c : cases) EXPECT_EQ(SMaterial::IDtoType(c.id), c.type) << std::hex << c.id;
    EXPECT_EQ(SMaterial::MakeID(2, 7), 0x3000007u);
    EXPECT_EQ(SMaterial::MakeID(3, 7), 0x2000007u);
    EXPECT_EQ(SMaterial::MakeID(9, 7), 7u);
    EXPECT_EQ(SMaterial::IDtoIndex(0x1800003), 0x800003);
    EXPECT_TRUE(SMaterial::IsMaterialID(0x3000000));
    EXPECT_FALSE(SMaterial::IsTextID(0x3000000));
}

TEST(SMaterialRecord, CurrentRecordIsByteExactAndReadsBack) {
    TestColumn c;
    c.m_dwMaterialID = 7;
    c.m_dwParentID = 3;
    c.m_dwListID = 11;
    c.m_dwFloorID = 2;
    c.m_dwFixPointID = 0x800001;
    c.m_Angle.SetRadian(0.5);
    c.m_nParts = 1;
    c.m_dwFlag = 0x1E0120;
    c.m_wTerm = 2;
    c.m_strName = u"柱A";
    FixedClock clock;
    clock.SetLocal(2020, 1, 2, 3, 4, 5);
    {
        ScopedClock scoped(clock);
        c.m_dtUpdate = COleDateTime::GetCurrentTime();
    }
    const Bytes want = Golden()
                           .u32(15).u32(7).u32(3).u32(11).u32(2).u32(0x800001)
                           .f64(0.5).u32(1).u32(0x1E0120).u16(2)
                           .text("\x92\x8C" "A")  // the name in code page 932
                           .i32(0).f64(static_cast<DATE>(c.m_dtUpdate));
    const Bytes got = StoreElement(c);
    EXPECT_EQ(got, want);
    TestColumn back;
    EXPECT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetName(), c.GetName());
    EXPECT_EQ(back.GetTerm(), 2);
    EXPECT_EQ(StoreElement(back), got);
}

TEST(SMaterialRecord, OlderVersionsConvertPartsFlagsTermNameAndTime) {
    FixedClock clock;
    clock.SetLocal(2021, 6, 7, 8, 9, 10);
    ScopedClock scoped(clock);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const COleDateTime stored(40000.5);
    struct Case {
        DWORD version;
        DWORD parts;  // written only from version 12
        DWORD flag;
        int wantParts, wantFlag, wantTerm;
        bool name, time;
    } cases[] = {
        // parts code from the element's kind (column 4 -> 1), side and concrete set
        {10, 0, 0x1, 1, 0x120, 1, false, false},
        {11, 0, 0x0, 1, 0x120, 0, true, false},
        // old code 12 becomes 25; none stays none
        {12, 12, 0x4, 25, 0x124, 0, true, false},
        {12, kNone, 0x0, 0x7fffffff, 0x120, 0, true, false},
        // a code past the table is kept rather than raised past the int range
        {12, 0x7ffffff5, 0x0, 0x7ffffff5, 0x120, 0, true, false},
        {13, 5, 0x1, 5, 0x120, 1, true, true},
        {14, 5, 0x1, 5, 0x100, 1, true, true},
    };
    for (const auto& c : cases) {
        Golden g;
        g.u32(c.version).u32(1).u32(kNone).u32(4).u32(2).u32(0).f64(0.0);
        if (c.version >= 12) g.u32(c.parts);
        g.u32(c.flag);
        if (c.name) g.text("B1");
        if (c.time) g.i32(0).f64(static_cast<DATE>(stored));
        TestColumn m;
        EXPECT_TRUE(liststest::Load(g, [&](CArchive& ar) { m.Serialize(ar); })) << c.version;
        EXPECT_EQ(m.GetParts(), c.wantParts) << c.version;
        EXPECT_EQ(m.GetFlag(), static_cast<DWORD>(c.wantFlag)) << c.version;
        EXPECT_EQ(m.GetTerm(), c.wantTerm) << c.version;
        EXPECT_EQ(m.GetName(), c.name ? CStringW(u"B1") : CStringW()) << c.version;
        EXPECT_EQ(static_cast<DATE>(m.GetUpdate()), static_cast<DATE>(c.time ? stored : now)) << c.version;
    }
}

TEST(SMaterialRecord, TruncatedRecordRaises) {
    TestColumn c;
    Bytes b = StoreElement(c);
    b.resize(b.size() - 3);
    TestColumn back;
    EXPECT_THROW(liststest::Load(b, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);
}

TEST(SMaterialState, UpdateStampsChildrenAndFloorsDecideDeletion) {
    Building b;
    FixedClock clock;
    clock.SetLocal(2022, 3, 4);
    ScopedClock scoped(clock);
    auto* parent = b.Add<TestGroup>(b.f1);
    auto* child = b.Add<TestColumn>(b.f1, parent->GetMaterialID());
    auto* grandchild = b.Add<TestColumn>(b.f1, child->GetMaterialID());
    b.ms.PostUpdateAll();
    b.list.ReleaseUpdate();
    parent->SetUpdate(true);
    EXPECT_TRUE(child->IsUpdate());
    EXPECT_TRUE(grandchild->IsUpdate());
    EXPECT_EQ(static_cast<DATE>(grandchild->GetUpdate()), static_cast<DATE>(COleDateTime::GetCurrentTime()));
    grandchild->SetUpdate(false);
    EXPECT_FALSE(grandchild->IsUpdate());
    // A changed floor row makes its elements count as changed.
    b.list.m_Floor.SetHeight(b.f1, 4000);
    EXPECT_TRUE(grandchild->IsUpdate());
    // An element on a removed floor counts as deleted, its bit still clear.
    auto* lone = b.Add<TestColumn>(b.f2);
    b.list.m_Floor.Delete(b.f2);
    b.list.RemoveList();
    EXPECT_TRUE(lone->IsDelete());
    EXPECT_FALSE(child->IsDelete());
}

TEST(SMaterialState, FlagSettersMarkUpdatedAndSetPartsNeedsABody) {
    Building b;
    auto* g = b.Add<TestGroup>(b.f1);
    g->SetConcrete(true);
    g->SetSide(true);
    EXPECT_EQ(g->GetFlag(), 0x120u);
    EXPECT_TRUE(g->IsUpdate());
    g->SetSide(false);
    EXPECT_EQ(g->GetFlag(), 0x100u);
    // No body solid: the parts code stays, the answer is still true.
    EXPECT_TRUE(g->SetParts(5));
    EXPECT_EQ(g->GetParts(), 0x7fffffff);
    auto* c = b.Add<TestColumn>(b.f1);
    EXPECT_TRUE(c->SetParts(5));
    EXPECT_EQ(c->GetParts(), 5);
    EXPECT_EQ(c->solids[0]->m_parts, 5);
    EXPECT_TRUE(c->SetTerm(3));
    EXPECT_EQ(c->GetTerm(), 3);
}

TEST(SMaterialFamily, SetParentIDRefusalsAndChildOrder) {
    Building b;
    auto* a = b.Add<TestGroup>(b.f1);       // 0
    auto* c1 = b.Add<TestGroup>(b.f1);      // 1
    auto* c2 = b.Add<TestGroup>(b.f1);      // 2
    auto* g1 = b.Add<TestColumn>(b.f1);     // 3
    auto* g2 = b.Add<TestColumn>(b.f1);     // 4
    auto* other = b.Add<TestColumn>(b.f2);  // 5
    EXPECT_TRUE(c1->SetParentID(a->GetMaterialID()));
    EXPECT_TRUE(c2->SetParentID(a->GetMaterialID()));
    EXPECT_TRUE(g2->SetParentID(c2->GetMaterialID()));
    EXPECT_TRUE(g1->SetParentID(c1->GetMaterialID()));
    // the current parent, a parent on another floor, and a loop are refused
    EXPECT_FALSE(c1->SetParentID(a->GetMaterialID()));
    EXPECT_FALSE(other->SetParentID(a->GetMaterialID()));
    EXPECT_EQ(other->GetParentID(), kNone);
    EXPECT_FALSE(a->SetParentID(g1->GetMaterialID()));
    EXPECT_FALSE(a->SetParentID(999));
    SArray<DWORD> ids;
    EXPECT_EQ(a->GetChildIDs(ids, false), 2);
    EXPECT_EQ(a->GetChildIDs(ids, true), 4);
    EXPECT_EQ(std::vector<DWORD>(ids.GetData(), ids.GetData() + ids.GetSize()), (std::vector<DWORD>{1, 2, 3, 4}));
    EXPECT_TRUE(a->IsParentOf(4));
    EXPECT_FALSE(c1->IsParentOf(4));
    // Moving to no parent leaves the old parent's children.
    EXPECT_TRUE(g1->SetParentID(kNone));
    EXPECT_EQ(c1->GetChildIDs(ids, false), 0);
    // Removing an element that is not a child is an invalid argument.
    EXPECT_THROW(c1->RemoveChild(g2), CInvalidArgException);
}

TEST(SMaterialFamily, DeleteDetachesFromParentAndDeletesChildren) {
    Building b;
    auto* a = b.Add<TestGroup>(b.f1);
    auto* c = b.Add<TestGroup>(b.f1, a->GetMaterialID());
    auto* g = b.Add<TestColumn>(b.f1, c->GetMaterialID());
    g->makeMask = 1;
    b.ms.PostUpdateAll();
    c->Delete();
    EXPECT_TRUE(c->IsDelete());
    EXPECT_TRUE(g->IsDelete());
    EXPECT_EQ(g->GetParentID(), kNone);
    EXPECT_EQ(c->GetParentID(), kNone);
    EXPECT_EQ(a->GetChildArray().GetSize(), 0);
    EXPECT_TRUE(c->IsRedraw());
    const auto* floor = b.ms.GetFloorData(b.f1);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->size(), 1u);  // only a remains on the floor's entry
    b.ms.PostUpdateAll();
    EXPECT_EQ(b.ms.GetSize(), 1);
}

TEST(SMaterialCopy, CopiesFieldsButNotChildrenOrSolidsAndComparesByID) {
    Building b;
    auto* a = b.Add<TestColumn>(b.f1);
    auto* child = b.Add<TestColumn>(b.f1, a->GetMaterialID());
    b.ms.PostUpdateAll();
    TestColumn copy;
    SObject* ownBody = copy.solids[0];
    static_cast<SMaterial&>(copy) = *a;
    EXPECT_EQ(copy.GetMaterialID(), a->GetMaterialID());
    EXPECT_EQ(copy.GetChildArray().GetSize(), 0);
    EXPECT_EQ(copy.GetObjectW(0), ownBody);
    EXPECT_TRUE(copy == *a);
    copy.m_strName = u"other";
    copy.m_dwListID = 3;
    EXPECT_TRUE(copy == *a);
    EXPECT_TRUE(copy != *child);
}

TEST(SMaterialInterface, BaseAnswersNothing) {
    SMaterial* m = NewPlain();
    const GPoint3d p(1, 2, 3);
    EXPECT_EQ(m->Select(0x5000000, p, false), kNone);
    EXPECT_EQ(m->MoveTo(0x5000000, p, false), kNone);
    EXPECT_EQ(m->Select(0x3000000, p, false), kNone);
    EXPECT_EQ(m->AddPointUL(0, p), 0u);
    EXPECT_EQ(m->MoveAddPointUL(0, p, false), kNone);
    EXPECT_EQ(m->GetParentPointID(0), kNone);
    EXPECT_EQ(m->GetSlopeType(), 3);
    EXPECT_EQ(m->GetType(), 0x7fffffff);
    EXPECT_EQ(m->GetPointFrame(0).y, 32767.0);
    EXPECT_FALSE(m->IsMaterialValid());
    EXPECT_FALSE(m->IsMiddleSectionTrim());
    EXPECT_EQ(m->GetObjectW(0), nullptr);
    m->SetLeftIntersectionCount(1);
    m->SetRightIntersectionCount(2);
    EXPECT_TRUE(m->IsMiddleSectionTrim());
    EXPECT_TRUE(m->CanHollowOut({}));
    delete m;
}

TEST(SMaterialInterface, FixPointsOnlyForTheElementHandle) {
    TestColumn c;
    GPoints2d pts;
    EXPECT_EQ(c.GetFixPoints(pts, 0x3000000), 0);  // no fix point yet
    c.m_dwFixPointID = 1;
    EXPECT_EQ(c.GetFixPoints(pts, 0x1000000), 0);
    EXPECT_EQ(c.GetFixPoints(pts, 0x3000000), 1);
    EXPECT_EQ(pts[0].x, 200.0);
    EXPECT_EQ(pts[0].y, 50.0);
}

TEST(SMaterialSolids, MakeObjectStampsEachKindAndEmptiesTheOthers) {
    Building b;
    auto* c = b.Add<TestColumn>(b.f1);
    c->m_nParts = 7;
    c->m_wTerm = 2;
    c->makeMask = 0b0011;  // body and excavation
    for (auto* s : c->solids) {
        GPoints3d tri;
        tri.Add(GPoint3d(0, 0, 0));
        tri.Add(GPoint3d(1, 0, 0));
        tri.Add(GPoint3d(0, 1, 0));
        s->AddFace(tri, SFaceData());
        s->m_spanID = 9;
    }
    c->MakeObject();
    EXPECT_EQ(c->solids[0]->m_baseParts, 4);
    EXPECT_EQ(c->solids[0]->m_term, 2);
    EXPECT_EQ(c->solids[0]->m_floorRank, b.list.m_Floor.Ranking(b.f1));
    EXPECT_EQ(c->solids[1]->m_baseParts, 25);
    EXPECT_EQ(c->solids[1]->m_parts, 7);
    EXPECT_EQ(c->solids[1]->m_spanID, 0u);
    EXPECT_EQ(c->solids[1]->m_elementID, c->GetMaterialID());
    EXPECT_TRUE(c->solids[2]->IsEmpty());
    EXPECT_TRUE(c->solids[3]->IsEmpty());
    EXPECT_EQ(c->solids[3]->m_spanID, 9u);  // not built: not stamped
}

TEST(SMaterialBase, ChildrenTakeTheParentsBase) {
    Building b;
    auto* a = b.Add<TestColumn>(b.f1);
    a->m_Angle.SetRadian(0.25);
    auto* c = b.Add<TestColumn>(b.f1, a->GetMaterialID());
    b.ms.PostUpdateAll();
    const GBase base = c->GetBase();
    EXPECT_NEAR(base.angle.GetRadian(), 0.25 + b.list.m_Floor.GetAngle().GetRadian(), 1e-12);
    EXPECT_EQ(base[0].x, 100.0);
    EXPECT_TRUE(c->SetParentPointID(0, 0));
    EXPECT_FALSE(c->SetParentPointID(0, 5));  // the parent offers no point 5
    EXPECT_FALSE(c->SetParentPointID(1, 0));  // point 1 may not move
}

namespace {
// A body of one triangle in the plane z = 0, its normal set toward or away from the viewer.
void MakeTriangle(SObject& s, const GVector3d& normal) {
    GPoints3d tri;
    tri.Add(GPoint3d(0, 0, 0));
    tri.Add(GPoint3d(1000, 0, 0));
    tri.Add(GPoint3d(0, 1000, 0));
    s.RemoveAll();
    s.AddFace(tri, SFaceData());
    s.m_faces[0].m_normal = normal;
}
CRect AroundDevice(const SView& v, std::initializer_list<GPoint3d> pts, int margin) {
    LONG l = 1 << 30, t = 1 << 30, r = -(1 << 30), btm = -(1 << 30);
    for (const auto& p : pts) {
        const GPoint2d d = v.GetPoint2d(p);
        l = std::min<LONG>(l, std::lround(d.x));
        r = std::max<LONG>(r, std::lround(d.x));
        t = std::min<LONG>(t, std::lround(d.y));
        btm = std::max<LONG>(btm, std::lround(d.y));
    }
    return CRect(l - margin, t - margin, r + margin + 1, btm + margin + 1);
}
}  // namespace

TEST(SMaterialHit, RectangleTouchingAndPointTestsOfTheBody) {
    SView view(GPoint2d(500, 400), GPoint3d(), 0.2);
    TestColumn c;
    const GPoint3d a(0, 0, 0), b(1000, 0, 0), d(0, 1000, 0);
    const CRect all = AroundDevice(view, {a, b, d}, 2);
    const CRect part = AroundDevice(view, {a}, 2);
    const CRect none(-100, -100, -90, -90);
    MakeTriangle(*c.solids[0], view.GetFront());
    EXPECT_TRUE(c.IsHit(view, all));
    EXPECT_FALSE(c.IsHit(view, part));
    EXPECT_TRUE(c.IsHit2(view, part));
    EXPECT_FALSE(c.IsHit2(view, none));
    const GPoint2d inside = view.GetPoint2d(GPoint3d(200, 200, 0));
    EXPECT_EQ(c.IsHit(view, CPoint(std::lround(inside.x), std::lround(inside.y))), 0x3000000u);
    EXPECT_EQ(c.IsHit(view, CPoint(-100, -100)), kNone);
    // Faces turned away: every rectangle holds the body, none touches it.
    MakeTriangle(*c.solids[0], -view.GetFront());
    EXPECT_TRUE(c.IsHit(view, none));
    EXPECT_FALSE(c.IsHit2(view, all));
    // No faces at all: hit by both.
    c.solids[0]->RemoveAll();
    EXPECT_TRUE(c.IsHit(view, none));
    EXPECT_TRUE(c.IsHit2(view, none));
    // No body: never hit.
    SMaterial* plain = NewPlain();
    EXPECT_FALSE(plain->IsHit(view, all));
    EXPECT_FALSE(plain->IsHit2(view, all));
    EXPECT_EQ(plain->IsHit(view, CPoint(1, 1)), kNone);
    delete plain;
}

TEST(SMaterialBase, ParentLoopsFromDamagedRecordsEndAtTheFloor) {
    Building b;
    auto* x = b.Add<TestColumn>(b.f1);
    auto* y = b.Add<TestColumn>(b.f1, x->GetMaterialID());
    x->m_dwParentID = y->GetMaterialID();  // as a damaged record can have it
    auto* self = b.Add<TestColumn>(b.f1);
    self->m_dwParentID = self->GetMaterialID();
    b.ms.PostUpdateAll();
    const double floorAngle = b.list.m_Floor.GetAngle().GetRadian();
    EXPECT_NEAR(x->GetBase().angle.GetRadian(), floorAngle, 1e-12);
    EXPECT_NEAR(self->GetBase().angle.GetRadian(), floorAngle, 1e-12);
    SArray<DWORD> ids;
    EXPECT_EQ(x->GetChildIDs(ids, true), 1);
    x->SetUpdate(true);
    x->Delete();
    EXPECT_TRUE(y->IsDelete());
}

TEST(SMaterialBase, OrderByKindThenFloorAndLocalPointsRoundTrip) {
    Building b;
    auto* upper = b.Add<TestColumn>(b.f2);
    auto* lower = b.Add<TestColumn>(b.f1);
    auto* girder = b.Add<TestGirder>(b.f2);
    const bool upperFirst = b.list.m_Floor.Ranking(b.f2) < b.list.m_Floor.Ranking(b.f1);
    EXPECT_EQ(*upper < *lower, upperFirst);
    EXPECT_EQ(*upper > *lower, !upperFirst);
    EXPECT_TRUE(*lower < *girder);  // base parts code 4 before 6
    auto* same = b.Add<TestColumn>(b.f2);
    EXPECT_FALSE(*upper < *same);
    EXPECT_FALSE(*upper > *same);
    b.list.m_Floor.SetBottom(b.f1, 1000);
    const GPoint3d g(1500, -250, 1300);
    LPoint3d l(0, 0, 0, 0);
    lower->GlobalTo(l, g);
    EXPECT_NEAR(l.z, 300.0, 1e-9);  // above the floor's bottom level (base point 0)
    GPoint3d back;
    lower->ToGlobal(l, back);
    EXPECT_NEAR(back.x, g.x, 1e-9);
    EXPECT_NEAR(back.y, g.y, 1e-9);
    EXPECT_NEAR(back.z, g.z, 1e-9);
}
