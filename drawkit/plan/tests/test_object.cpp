#include <gtest/gtest.h>

#include "drawkit/plan/document.h"
#include "drawkit/plan/tests/plan_bytes.h"
#include "drawkit/plan/view.h"
#include "platform/core/exceptions.h"

using plantest::Bytes;
using plantest::Rec;

// A plan object that notes what it can reach while it reads.
class SPlanProbe : public SPlanObject {
    DECLARE_SERIAL(SPlanProbe)
public:
    SPlanProbe() = default;
    void Serialize(CArchive& ar) override {
        sawDocument = GetDrawkit() != nullptr;
        sawLayer = GetLayer() != nullptr;
        SPlanObject::Serialize(ar);
    }
    bool sawDocument = false;
    bool sawLayer = false;
};
IMPLEMENT_SERIAL(SPlanProbe, SPlanObject, kPlanSchema)

namespace {

SPlanObject* Obj(DWORD lineType = kPlanNoID, int color = 0) { return new SPlanObject(lineType, SPlanColor(color)); }

TEST(PlanObject, BaseRecordBytesAndRoundTrip) {
    SDrawkit doc;
    auto* layer = new SPlanLayer(CString(u"L"), kPlanNoID, SPlanColor::Red);
    doc.Add(layer);
    SPlanObject* o = Obj(3, 9);
    layer->Add(o);
    ASSERT_EQ(o->GetObjectID(), 1u);
    const Bytes bytes = plantest::Store([&](CArchive& ar) { o->Serialize(ar); });
    EXPECT_EQ(bytes, Rec().i32(10).u32(1).u32(3).u8(9).bytes);

    SPlanObject back;
    plantest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetObjectID(), 1u);
    EXPECT_EQ(back.GetLineTypeID(), 3u);
    EXPECT_EQ(back.GetColor(), SPlanColor(9));
    // The version number is not examined.
    SPlanObject other;
    plantest::Load(Rec().i32(99).u32(4).u32(5).u8(6).bytes, [&](CArchive& ar) { other.Serialize(ar); });
    EXPECT_EQ(other.GetObjectID(), 4u);
}

Bytes TwoChildContainer(bool oldCount) {
    Rec r;
    r.base(7, kPlanNoID, 0);
    if (oldCount)
        r.i32(10).i32(2);
    else
        r.i32(11).u16(2);
    r.newClass("SPlanObject").base(8, 1, 2);
    r.u16(0x8001).base(9, kPlanNoID, 16);  // second object of class 1
    return r.bytes;
}

TEST(PlanObject, ContainerRecordWithClassTags) {
    SPlanObjects c;
    c.Copy(&c);  // self copy is harmless
    SPlanObjects source;
    plantest::Load(TwoChildContainer(false), [&](CArchive& ar) { source.Serialize(ar); });
    ASSERT_EQ(source.GetSize(), 2);
    EXPECT_EQ(source.GetObjectID(), 7u);
    EXPECT_EQ(source[0]->GetObjectID(), 8u);
    EXPECT_EQ(source[1]->GetColor(), SPlanColor(SPlanColor::ByLayer));
    EXPECT_EQ(source[0]->GetParent(), &source);
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { source.Serialize(ar); }), TwoChildContainer(false));

    // Version 10 holds a plain 32-bit count.
    SPlanObjects old;
    plantest::Load(TwoChildContainer(true), [&](CArchive& ar) { old.Serialize(ar); });
    ASSERT_EQ(old.GetSize(), 2);
    EXPECT_EQ(old[1]->GetObjectID(), 9u);
}

TEST(PlanObject, DamagedContainerRecordsRaiseArchiveErrors) {
    const Bytes good = TwoChildContainer(false);
    for (size_t cut = 0; cut < good.size(); ++cut) {
        Bytes b(good.begin(), good.begin() + static_cast<long>(cut));
        SPlanObjects c;
        EXPECT_THROW(plantest::Load(b, [&](CArchive& ar) { c.Serialize(ar); }), CArchiveException) << cut;
    }
    // A count far beyond what the stream holds is refused before anything is made.
    Bytes huge = Rec().base(1, 1, 1).i32(11).u16(0xFFFF).u32(0x7FFFFFF0).bytes;
    SPlanObjects c;
    EXPECT_THROW(plantest::Load(huge, [&](CArchive& ar) { c.Serialize(ar); }), CArchiveException);
    Bytes negative = Rec().base(1, 1, 1).i32(10).i32(-1).bytes;
    EXPECT_THROW(plantest::Load(negative, [&](CArchive& ar) { c.Serialize(ar); }), CArchiveException);
    // A class that is no plan object.
    Bytes alien = Rec().base(1, 1, 1).i32(11).u16(1).newClass("CMemFile", 0xFFFF).bytes;
    EXPECT_THROW(plantest::Load(alien, [&](CArchive& ar) { c.Serialize(ar); }), CArchiveException);
}

TEST(PlanObject, ChildrenReachTheirLayerAndDocumentWhileTheyRead) {
    SDrawkit doc;
    auto* layer = new SPlanLayer(CString(u"L"), kPlanNoID, SPlanColor::Red);
    doc.Add(layer);
    layer->Add(new SPlanProbe);
    const Bytes bytes = plantest::Store([&](CArchive& ar) { ar.WriteObject(&doc); });
    plantest::Load(bytes, [&](CArchive& ar) {
        CObject* o = ar.ReadObject(RUNTIME_CLASS(SDrawkit));
        std::unique_ptr<SDrawkit> back(static_cast<SDrawkit*>(o));
        auto* probe = dynamic_cast<SPlanProbe*>((*(*back)[0])[0]);
        ASSERT_NE(probe, nullptr);
        EXPECT_TRUE(probe->sawDocument);
        EXPECT_TRUE(probe->sawLayer);
    });
}

TEST(PlanObject, AddNumbersMovesAndKeepsIDs) {
    SDrawkit doc;
    auto* a = new SPlanLayer(CString(u"A"), kPlanNoID, SPlanColor::Red);
    auto* b = new SPlanLayer(CString(u"B"), kPlanNoID, SPlanColor::Red);
    EXPECT_EQ(doc.Add(a), 0u);
    EXPECT_EQ(doc.Add(b), 1u);
    SPlanObject* o = Obj();
    EXPECT_EQ(a->Add(o), 2u);
    EXPECT_EQ(doc.GetNextObjectID(), 3);
    EXPECT_EQ(b->Add(o), 2u);  // moved, not renumbered
    EXPECT_EQ(a->GetSize(), 0);
    EXPECT_EQ(b->GetSize(), 1);
    EXPECT_EQ(o->GetParent(), b);
    EXPECT_EQ(doc.GetNextObjectID(), 3);

    SPlanObjects loose;
    EXPECT_EQ(loose.Add(Obj()), kPlanNoID);  // no document, no ID
    EXPECT_EQ(loose.Add(nullptr), kPlanNoID);
    EXPECT_EQ(loose.GetSize(), 1);
}

TEST(PlanObject, MoveToRefusesStandingStill) {
    SDrawkit doc;
    auto* layer = new SPlanLayer;
    doc.Add(layer);
    for (int i = 0; i < 4; ++i) layer->Add(Obj());  // IDs 1..4
    const auto order = [&] { return layer->GetChildIDs(false); };
    SArray<DWORD> before = order();
    EXPECT_FALSE(layer->MoveTo(2, 2));  // before itself
    EXPECT_FALSE(layer->MoveTo(2, 3));  // before its successor
    EXPECT_FALSE(layer->MoveTo(99, 1));
    EXPECT_FALSE(layer->MoveTo(1, 99));
    EXPECT_EQ(order(), before);
    EXPECT_TRUE(layer->MoveTo(1, kPlanNoID));
    EXPECT_TRUE(layer->MoveTo(4, 2));
    SArray<DWORD> expect;
    for (DWORD id : {4u, 2u, 3u, 1u}) expect.Add(id);
    EXPECT_EQ(order(), expect);
    EXPECT_FALSE(layer->MoveTo(1, kPlanNoID));  // already last
}

TEST(PlanObject, CopyKeepsIDsAssignmentRenumbers) {
    SDrawkit doc;
    auto* layer = new SPlanLayer(CString(u"A"), 5, SPlanColor::Blue);
    doc.Add(layer);
    auto* inner = new SPlanObjects;
    layer->Add(Obj(2, 3));  // 1
    layer->Add(inner);      // 2
    inner->Add(Obj(4, 5));  // 3

    auto* copied = new SPlanLayer;
    copied->Copy(layer);
    auto* assigned = new SPlanLayer;
    doc.Add(copied);    // keeps the copied ID 0
    doc.Add(assigned);  // 4
    *assigned = *layer;
    EXPECT_EQ(copied->GetChildIDs(true), layer->GetChildIDs(true));
    EXPECT_EQ(copied->GetObjectID(), layer->GetObjectID());
    SArray<DWORD> renumbered = assigned->GetChildIDs(true);
    ASSERT_EQ(renumbered.GetSize(), 3);
    EXPECT_EQ(renumbered[0], 5u);
    EXPECT_EQ(renumbered[1], 6u);
    EXPECT_EQ(renumbered[2], 7u);
    EXPECT_EQ(assigned->GetObjectID(), 4u);
    EXPECT_EQ(assigned->GetName(), CString(u"A"));
    EXPECT_EQ(assigned->GetLineTypeID(), 5u);
    EXPECT_EQ((*assigned)[0]->GetLineTypeID(), 2u);
    EXPECT_EQ((*assigned)[1]->GetParent(), assigned);

    // A copy-constructed container copies too, keeping IDs.
    SPlanLayer constructed(*layer);
    EXPECT_EQ(constructed.GetChildIDs(true), layer->GetChildIDs(true));
}

TEST(PlanObject, LookupWalksLevelsInOrder) {
    SDrawkit doc;
    auto* layer = new SPlanLayer;
    doc.Add(layer);         // 0
    auto* g1 = new SPlanObjects;
    auto* g2 = new SPlanObjects;
    layer->Add(g1);         // 1
    layer->Add(Obj());      // 2
    layer->Add(g2);         // 3
    g1->Add(Obj());         // 4
    g2->Add(Obj());         // 5
    g1->Add(Obj());         // 6
    SArray<DWORD> ids = layer->GetChildIDs(true);
    SArray<DWORD> expect;
    for (DWORD id : {1u, 2u, 3u, 4u, 6u, 5u}) expect.Add(id);
    EXPECT_EQ(ids, expect);
    SPArray<SPlanObject> all;
    all.Add(layer);
    EXPECT_EQ(layer->GetChild(all, false), 4);

    EXPECT_EQ((*layer)[5u]->GetParent(), g2);
    EXPECT_EQ((*layer)[77u], nullptr);
    SPlanObject* found = nullptr;
    EXPECT_FALSE(layer->GetObjectW(found, 6, false));
    EXPECT_TRUE(layer->GetObjectW(found, 6, true));
    int index = -1;
    EXPECT_TRUE(layer->Find(index, 3));
    EXPECT_EQ(index, 2);
    EXPECT_THROW((*layer)[3], CInvalidArgException);
    EXPECT_THROW(layer->RemoveAt(-1), CInvalidArgException);

    EXPECT_TRUE(layer->RemoveAt(DWORD(5)));  // found inside g2
    EXPECT_EQ(g2->GetSize(), 0);
    EXPECT_FALSE(layer->RemoveAt(DWORD(5)));
}

TEST(PlanObject, ShownLineTypeAndColourComeFromTheParents) {
    SDrawkit doc;
    auto* layer = new SPlanLayer(CString(u"A"), 12, SPlanColor::Cyan);
    doc.Add(layer);
    auto* group = new SPlanObjects(kPlanNoID, SPlanColor(SPlanColor::Magenta));
    layer->Add(group);
    SPlanObject* byParent = Obj(kPlanNoID, SPlanColor::ByParent);
    SPlanObject* byLayer = Obj(7, SPlanColor::ByLayer);
    SPlanObject* own = Obj(kPlanNoID, SPlanColor::Green);
    group->Add(byParent);
    group->Add(byLayer);
    layer->Add(own);
    EXPECT_EQ(byParent->GetShowLineTypeID(), 12u);
    EXPECT_EQ(byLayer->GetShowLineTypeID(), 7u);
    EXPECT_EQ(byParent->GetShowColor(), SPlanColor(SPlanColor::Magenta));
    EXPECT_EQ(byLayer->GetShowColor(), SPlanColor(SPlanColor::Cyan));
    EXPECT_EQ(own->GetShowColor(), SPlanColor(SPlanColor::Green));
    EXPECT_EQ(byLayer->GetLayerID(), layer->GetObjectID());

    // Without parents the chain ends in White rather than in ByParent.
    SPlanObject loose(kPlanNoID, SPlanColor::ByParent);
    EXPECT_EQ(loose.GetShowColor(), SPlanColor(SPlanColor::White));
    EXPECT_EQ(loose.GetShowLineTypeID(), kPlanNoID);
    EXPECT_EQ(loose.GetLayerID(), kPlanNoID);

    loose.Update();
    ASSERT_NE(loose.GetDrawData(), nullptr);
    EXPECT_EQ(loose.GetDrawData()->lineColor, SPlanColor(SPlanColor::White));
    layer->UsedLineType(7);
    EXPECT_TRUE(doc.SPlanObjects::UsedLineType(7));
    EXPECT_FALSE(doc.SPlanObjects::UsedLineType(8));
}

TEST(PlanObject, DefaultAnswersOfTheBase) {
    SPlanObject o(kPlanNoID, SPlanColor());
    SArray<SRadian> angles = o.GetFixAngles(0);
    ASSERT_EQ(angles.GetSize(), 2);
    EXPECT_TRUE(angles[1] == SRadian(90.0));
    EXPECT_EQ(o.New(GPoint2d(), SRadian()), kPlanNoID);
    EXPECT_EQ(o.GetIDs(0x7fffffff).GetSize(), 0);
    EXPECT_FALSE(o.IsHit(CRect(0, 0, 10, 10), SPlanView()));  // no drawing cache yet
    o.Update();
    EXPECT_TRUE(o.IsHit(CRect(0, 0, 10, 10), SPlanView()));  // nothing to test: every rectangle hits
}

}  // namespace

namespace {

TEST(PlanObject, IdCounterSkipsNoneAndWraps) {
    // A stored counter at "none": the next object gets the one after it.
    Bytes doc = Rec().newClass("SDrawkit").base(0x7fffffff, 0x7fffffff, 0).i32(11).u16(0).i32(10).i32(1)
                    .i32(0x7fffffff).f64(0.02).base(0x7fffffff, 0x7fffffff, 0).i32(11).u16(0)
                    .base(0x7fffffff, 0x7fffffff, 7).i32(11).u16(0).bytes;
    std::unique_ptr<SDrawkit> read;
    plantest::Load(doc, [&](CArchive& ar) { read.reset(static_cast<SDrawkit*>(ar.ReadObject(RUNTIME_CLASS(SDrawkit)))); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Add(new SPlanLayer), 0x80000000u);
    EXPECT_EQ(read->GetNextObjectID(), static_cast<int>(0x80000001u));
}

}  // namespace
