#include <gtest/gtest.h>

#include <cmath>

#include "drawkit/plan/document.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/tests/plan_bytes.h"
#include "drawkit/plan/text.h"
#include "drawkit/plan/view.h"

using plantest::Bytes;
using plantest::Rec;

namespace {

void ExpectNear(const GPoint2d& a, const GPoint2d& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << a.x << "," << a.y;
    EXPECT_NEAR(a.y, b.y, 1e-9) << a.x << "," << a.y;
}

GFrame2d Frame(std::initializer_list<GPoint2d> points, bool closed) {
    GFrame2d f;
    for (const GPoint2d& p : points) f.Add(p);
    f.SetLoop(closed);
    return f;
}

// A layer holding an outline from (0, 0) to (10, 4) and a line from
// (0.5, 0.5) to (9.5, 3.5), grouped.
struct Grouped {
    Grouped() : doc(SFormType(), 0.02) {
        layer = new SPlanLayer(CString(u"壁"), 0x7fffffff, SPlanColor::Red);
        doc.Add(layer);
        outline = new SPlanPolyline(Frame({{0, 0}, {10, 0}, {10, 4}, {0, 4}}, true), 0x7fffffff, SPlanColor());
        line = new SPlanLine(GPoint2d(0.5, 0.5), GPoint2d(9.5, 3.5), 0x7fffffff, SPlanColor());
        layer->Add(outline);
        layer->Add(line);
        group = new SPlanGroup(CString(u"BOX"), 0.0);
        layer->Add(group);
        SPArray<SPlanObject> members;
        members.Add(outline);
        members.Add(line);
        group->Group(members);
    }
    GPoint2d LinePoint(int i) const { return line->GetFrame().GetPoint(i, line->GetParent()->GetThisBase()); }

    SDrawkit doc;
    SPlanLayer* layer;
    SPlanPolyline* outline;
    SPlanLine* line;
    SPlanGroup* group;
};

TEST(PlanGroup, GroupingPutsTheBaseOnTheCentreAndKeepsMembersInPlace) {
    Grouped g;
    EXPECT_EQ(g.layer->GetSize(), 1);
    EXPECT_EQ(g.group->GetSize(), 2);
    EXPECT_EQ(g.group->GetFocusPointID(), 8u);
    ExpectNear(g.group->GetBasePoint().ToGlobal(GBase()), GPoint2d(5, 2));
    const SRectangle rect = g.group->GetRect();
    ExpectNear(rect[0], GPoint2d(0, 0));
    ExpectNear(rect[3], GPoint2d(10, 4));
    ExpectNear(g.LinePoint(0), GPoint2d(0.5, 0.5));
    ExpectNear(g.LinePoint(1), GPoint2d(9.5, 3.5));
    // Points hang on the nearest handle.
    EXPECT_EQ(g.line->GetFrame().Point(0).id, 0u);
    EXPECT_EQ(g.line->GetFrame().Point(1).id, 3u);
    ExpectNear(g.group->GetPoint(6), GPoint2d(10, 2));
}

TEST(PlanGroup, PickIDs) {
    Grouped g;
    const SArray<DWORD> handles = g.group->GetIDs(0);
    const DWORD expected[] = {8, 2, 7, 3, 6, 1, 4, 0, 5};
    ASSERT_EQ(handles.GetSize(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(handles[i], expected[i]);
    EXPECT_EQ(g.group->GetIDs(0x200000).GetSize(), 0);
    EXPECT_EQ(g.group->GetIDs(0x100000).GetSize(), 0);
    auto* text = new SPlanText(CString(u"A"), GPoint2d(1, 1), 2.0, 0, SRadian(), 0x7fffffff, SPlanColor());
    g.group->Add(text);
    const SArray<DWORD> texts = g.group->GetIDs(0x200000);
    ASSERT_EQ(texts.GetSize(), 1);
    EXPECT_EQ(texts[0], 0x200002u);
    EXPECT_EQ(g.group->GetIDs(0x7fffffff).GetSize(), 10);
    EXPECT_EQ(g.group->GetText(0x200002), CString(u"A"));
    EXPECT_TRUE(g.group->SetText(0x200002, CString(u"B")));
    EXPECT_EQ(text->GetText(0x200000), CString(u"B"));
    EXPECT_EQ(g.group->GetText(0x200009), CString());  // no such member
}

TEST(PlanGroup, FocusPointMovesTheBaseNotTheRectangle) {
    Grouped g;
    ASSERT_TRUE(g.group->SetFocusPointID(0));
    ExpectNear(g.group->GetBasePoint().ToGlobal(GBase()), GPoint2d(0, 0));
    ExpectNear(g.group->GetRect()[0], GPoint2d(0, 0));
    ExpectNear(g.group->GetRect()[3], GPoint2d(10, 4));
    ExpectNear(g.LinePoint(1), GPoint2d(9.5, 3.5));
    EXPECT_FALSE(g.group->SetFocusPointID(9));
    EXPECT_EQ(g.group->GetFocusPointID(), 0u);
}

TEST(PlanGroup, DraggingAHandleStretchesTheMembersAnchoredToIt) {
    Grouped g;
    ASSERT_TRUE(g.group->SetFocusPointID(3));
    ASSERT_TRUE(g.group->SetPoint(3, GPoint2d(20, 8)));
    ExpectNear(g.group->GetRect()[0], GPoint2d(0, 0));
    ExpectNear(g.group->GetRect()[3], GPoint2d(20, 8));
    ExpectNear(g.LinePoint(0), GPoint2d(0.5, 0.5));
    ExpectNear(g.LinePoint(1), GPoint2d(19.5, 7.5));

    // Moving the centre handle moves everything.
    ASSERT_TRUE(g.group->SetPoint(8, GPoint2d(100, 100)));
    ExpectNear(g.group->GetRect()[3], GPoint2d(100, 100));
    ExpectNear(g.LinePoint(1), GPoint2d(99.5, 99.5));
}

TEST(PlanGroup, ResizingThatBreaksAPolylineIsRefused) {
    Grouped g;
    ASSERT_TRUE(g.group->SetFocusPointID(3));
    // Collapsing the rectangle onto its corner makes the outline's edges vanish.
    EXPECT_FALSE(g.group->SetPoint(3, GPoint2d(0, 0)));
    ExpectNear(g.group->GetRect()[3], GPoint2d(10, 4));
    ExpectNear(g.group->GetBasePoint().ToGlobal(GBase()), GPoint2d(10, 4));
}

TEST(PlanGroup, MoveTurnAndMirror) {
    Grouped g;
    ASSERT_TRUE(g.group->MoveBy(GPoint2d(10, 0)));
    ExpectNear(g.LinePoint(0), GPoint2d(10.5, 0.5));
    ASSERT_TRUE(g.group->SetAngle(SRadian(90.0), GPoint2d(15, 2)));
    EXPECT_NEAR(g.group->GetAngle().GetRadian(), kGeomPi / 2, 1e-9);
    // The centre stays, the rectangle turns about it.
    ExpectNear(g.group->GetPoint(8), GPoint2d(15, 2));
    ExpectNear(g.group->GetRect()[0], GPoint2d(17, -3));
    ExpectNear(g.LinePoint(0), GPoint2d(16.5, -2.5));

    Grouped m;
    ASSERT_TRUE(m.group->SetFocusPointID(0));
    ASSERT_TRUE(m.group->SetReverse(SRadian(0.0), GPoint2d(20, 0)));  // mirror in x = 20
    EXPECT_EQ(m.group->GetFocusPointID(), 1u);
    ExpectNear(m.group->GetBasePoint().ToGlobal(GBase()), GPoint2d(40, 0));
    EXPECT_NEAR(m.group->GetAngle().GetRadian(), 0.0, 1e-9);
    ExpectNear(m.group->GetRect()[0], GPoint2d(30, 0));
    ExpectNear(m.group->GetRect()[3], GPoint2d(40, 4));
}

TEST(PlanGroup, UngroupHandsMembersBackInPlace) {
    Grouped g;
    g.group->MoveBy(GPoint2d(1, 1));
    g.group->Ungroup();
    EXPECT_EQ(g.group->GetSize(), 0);
    EXPECT_EQ(g.layer->GetSize(), 3);
    EXPECT_EQ(g.line->GetParent(), g.layer);
    ExpectNear(g.LinePoint(1), GPoint2d(10.5, 4.5));
}

TEST(PlanGroup, CalcRectFitsTheRectangleKeepingMembers) {
    Grouped g;
    g.group->Add(new SPlanLine(GPoint2d(-10, -10), GPoint2d(0, 0), 0x7fffffff, SPlanColor()));
    g.group->CalcRect();
    ExpectNear(g.group->GetRect()[0], GPoint2d(-10, -10));
    ExpectNear(g.group->GetRect()[3], GPoint2d(10, 4));
    ExpectNear(g.group->GetBasePoint().ToGlobal(GBase()), GPoint2d(0, -3));
    ExpectNear(g.LinePoint(1), GPoint2d(9.5, 3.5));
}

TEST(PlanGroup, TextsAreFoundAndReplacedInNestedGroups) {
    SDrawkit doc(SFormType(), 0.02);
    auto* layer = new SPlanLayer(CString(u"L"), 0x7fffffff, SPlanColor::Red);
    doc.Add(layer);
    auto* outer = new SPlanGroup(CString(u"O"), 0.0);
    auto* inner = new SPlanGroup(CString(u"I"), 0.0);
    layer->Add(outer);
    outer->Add(new SPlanText(CString(u"ab-ab"), GPoint2d(0, 0), 2.0, 0, SRadian(), 0x7fffffff, SPlanColor()));
    outer->Add(inner);
    inner->Add(new SPlanText(CString(u"xab"), GPoint2d(0, 0), 2.0, 0, SRadian(), 0x7fffffff, SPlanColor()));
    EXPECT_NE(outer->GetTextObject(CString(u"xab")), nullptr);
    EXPECT_EQ(outer->GetTextObject(CString(u"ab")), nullptr);
    EXPECT_EQ(outer->ReplaceTextW(CString(u"ab"), CString(u"Z")), 3);
    EXPECT_NE(outer->GetTextObject(CString(u"Z-Z")), nullptr);
    EXPECT_NE(outer->GetTextObject(CString(u"xZ")), nullptr);
}

TEST(PlanGroup, ScaleAndEmptyGroupHits) {
    SDrawkit doc(SFormType(), 0.02);
    auto* layer = new SPlanLayer(CString(u"L"), 0x7fffffff, SPlanColor::Red);
    doc.Add(layer);
    auto* own = new SPlanGroup(CString(u"A"), 0.5);
    auto* inherited = new SPlanGroup(CString(u"B"), 0.0);
    layer->Add(own);
    layer->Add(inherited);
    EXPECT_DOUBLE_EQ(own->GetScale(), 0.5);
    EXPECT_DOUBLE_EQ(inherited->GetScale(), 0.02);

    SPlanView view;
    EXPECT_TRUE(inherited->IsHit(CRect(0, 0, 10, 10), view));
    EXPECT_FALSE(inherited->IsHit(GPoint2d(1, 1), view));
    EXPECT_EQ(inherited->GetHitPoints().GetSize(), 0);
    EXPECT_TRUE(inherited->GetLine(0).IsLoop());
    EXPECT_FALSE(inherited->IsEnableAddPoint(0));
    EXPECT_EQ(inherited->AddPoint(0, GPoint2d()), 0x7fffffffu);
    EXPECT_EQ(inherited->TakeObjectApart().GetSize(), 0);
}

TEST(PlanGroup, ClippingCopiesTheGroupWhenTheBaseIsInside) {
    Grouped g;
    SPArray<SPlanObject> out;
    // Sheet coordinates: the base point (5, 2) is at (0.1, 0.04) on the sheet.
    EXPECT_FALSE(g.group->Clipping(SRectangle(SRect2d(0.2, 0.0, 1.0, 1.0)), out));
    EXPECT_EQ(out.GetSize(), 0);
    ASSERT_TRUE(g.group->Clipping(SRectangle(SRect2d(0.0, 0.0, 0.2, 0.1)), out));
    ASSERT_EQ(out.GetSize(), 1);
    auto* copy = dynamic_cast<SPlanGroup*>(out[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParent(), g.layer);
    EXPECT_EQ(copy->GetSize(), 2);
    EXPECT_EQ(copy->GetName(), CString(u"BOX"));
    ExpectNear(copy->GetRect()[3], GPoint2d(10, 4));
    delete copy;
}

TEST(PlanGroup, CopyKeepsMemberIDsAssignmentRenumbers) {
    Grouped g;
    SPlanGroup copy;
    copy.Copy(g.group);
    EXPECT_EQ(copy.GetObjectID(), g.group->GetObjectID());
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy[0]->GetObjectID(), g.outline->GetObjectID());
    EXPECT_EQ(copy.GetName(), CString(u"BOX"));

    auto* assigned = new SPlanGroup();
    g.layer->Add(assigned);
    *assigned = *g.group;
    EXPECT_NE(assigned->GetObjectID(), g.group->GetObjectID());
    ASSERT_EQ(assigned->GetSize(), 2);
    EXPECT_NE((*assigned)[0]->GetObjectID(), g.outline->GetObjectID());
    ExpectNear(assigned->GetRect()[3], GPoint2d(10, 4));
}

// ---- stored record -------------------------------------------------------------------

// An empty group record: the container part, then the group's own fields.
Bytes GroupRecord(int version) {
    Rec r;
    r.base(7, 0x7fffffff, 0).i32(11).u16(0);
    r.i32(version).str("BOX").f64(0.5);
    r.f64(-5).f64(-2).u32(0);  // corner
    r.f64(5).f64(2).u32(0);    // opposite corner
    if (version >= 11) r.f64(30).f64(40).u32(0x7fffffff).u32(8);  // base point, focus
    r.f64(0.25);
    return r.bytes;
}

TEST(PlanGroup, StoredRecordRoundTrip) {
    SPlanGroup g;
    plantest::Load(GroupRecord(11), [&](CArchive& ar) { g.Serialize(ar); });
    EXPECT_EQ(g.GetObjectID(), 7u);
    EXPECT_EQ(g.GetName(), CString(u"BOX"));
    EXPECT_DOUBLE_EQ(g.GetOwnAngle().GetRadian(), 0.5);
    EXPECT_EQ(g.GetFocusPointID(), 8u);
    EXPECT_DOUBLE_EQ(g.GetOwnScale(), 0.25);
    ExpectNear(g.GetBasePoint().ToGlobal(GBase()), GPoint2d(30, 40));
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { g.Serialize(ar); }), GroupRecord(11));

    // Version 12 reads the same fields in the current point layout.
    SPlanGroup v12;
    plantest::Load(GroupRecord(12), [&](CArchive& ar) { v12.Serialize(ar); });
    EXPECT_DOUBLE_EQ(v12.GetOwnScale(), 0.25);
    EXPECT_EQ(v12.GetBasePoint(), g.GetBasePoint());
}

TEST(PlanGroup, Version10PlacesTheBaseOnTheCorner) {
    SPlanGroup g;
    plantest::Load(GroupRecord(10), [&](CArchive& ar) { g.Serialize(ar); });
    EXPECT_EQ(g.GetFocusPointID(), 0u);
    EXPECT_EQ(g.GetBasePoint(), LPoint2d(-5, -2, 0));
    EXPECT_EQ(g.GetCorner().id, 0u);
    EXPECT_EQ(g.GetOppositeCorner().id, 0u);
    EXPECT_DOUBLE_EQ(g.GetOwnScale(), 0.25);
}

TEST(PlanGroup, GroupWithMembersReadsBackThroughTheDocument) {
    Grouped g;
    g.group->SetFocusPointID(0);
    const Bytes bytes = plantest::Store([&](CArchive& ar) { g.doc.Serialize(ar); });
    SDrawkit back;
    plantest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetSize(), 1);
    auto* group = dynamic_cast<SPlanGroup*>((*back[0])[0]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetSize(), 2);
    EXPECT_EQ(group->GetFocusPointID(), 0u);
    ExpectNear(group->GetRect()[3], GPoint2d(10, 4));
    auto* line = dynamic_cast<SPlanPolyline*>((*group)[1]);
    ASSERT_NE(line, nullptr);
    ExpectNear(line->GetFrame().GetPoint(1, group->GetThisBase()), GPoint2d(9.5, 3.5));
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { back.Serialize(ar); }), bytes);
}

TEST(PlanGroup, DamagedRecordRaises) {
    Bytes bytes = GroupRecord(11);
    bytes.resize(bytes.size() - 5);
    SPlanGroup g;
    EXPECT_THROW(plantest::Load(bytes, [&](CArchive& ar) { g.Serialize(ar); }), CArchiveException);
}

TEST(PlanGroup, DocumentFindsGroupsByName) {
    SDrawkit doc(SFormType(), 0.02);
    auto* a = new SPlanGroup(CString(u"A"), 0.0);
    auto* b = new SPlanGroup(CString(u"B"), 0.0);
    doc.AddGroup(a);
    doc.AddGroup(b);
    SPlanObject* found = nullptr;
    ASSERT_TRUE(doc.GetGroup(found, CString(u"B")));
    EXPECT_EQ(found, b);
    EXPECT_FALSE(doc.GetGroup(found, CString(u"C")));
    EXPECT_EQ(doc.GetGroupList(CString(u"A")), a);
    EXPECT_EQ(doc.GetGroupList(b->GetObjectID()), b);
    EXPECT_EQ(doc.GetGroupList(CString(u"C")), nullptr);
}

}  // namespace

#include <cstdlib>
#include <fstream>
#include <memory>

#include "drawkit/plan/archive.h"

namespace {

// Setting KIV_GROUP_SEED to a path writes the transfer file there (a seed of
// the document fuzz target).
TEST(PlanGroup, NestedGroupsTravelInTheTransferFile) {
    Grouped g;
    auto* outer = new SPlanGroup(CString(u"外"), 0.5);
    g.layer->Add(outer);
    SPArray<SPlanObject> members;
    members.Add(g.group);
    outer->Group(members);
    const std::string path = std::string(::testing::TempDir()) + "plan-groups.kvp";
    {
        CFile file(CString::FromUtf8(path), CFile::modeCreate | CFile::modeWrite);
        SPlanArchive ar(&file, CArchive::store, SPlanArchive::kObjectFormat);
        ASSERT_TRUE(ar.WriteData(&g.doc));
        ar.Close();
    }
    if (const char* seed = std::getenv("KIV_GROUP_SEED")) {
        std::ifstream in(path, std::ios::binary);
        std::ofstream(seed, std::ios::binary) << in.rdbuf();
    }
    CFile file(CString::FromUtf8(path), CFile::modeRead);
    SPlanArchive ar(&file, CArchive::load);
    SDrawkit* back = nullptr;
    ASSERT_TRUE(ar.ReadData(back));
    std::unique_ptr<SDrawkit> owned(back);
    std::remove(path.c_str());
    ASSERT_EQ(back->GetSize(), 1);
    const auto* o = dynamic_cast<const SPlanGroup*>((*(*back)[0])[0]);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetName(), CString(u"外"));
    EXPECT_DOUBLE_EQ(o->GetScale(), 0.5);
    ASSERT_EQ(o->GetSize(), 1);
    const auto* inner = dynamic_cast<const SPlanGroup*>((*o)[0]);
    ASSERT_NE(inner, nullptr);
    ExpectNear(inner->GetRect()[3], g.group->GetRect()[3]);
    EXPECT_EQ(inner->GetSize(), 2);
}

}  // namespace
