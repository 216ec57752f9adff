#include <gtest/gtest.h>

#include <cmath>

#include "jobbook/planning/layoutinfo.h"
#include "jobbook/planning/tests/planning_test.h"

using planningtest::Bytes;
using planningtest::Load;
using planningtest::Store;

namespace {
constexpr int kAny = 0x7fffffff;
using Range = SModuleLayoutInfo::RangeList;

SModuleLayoutFace Face(int faceType, int parts, double breadth = 100, double degrees = 0) {
    SModuleLayoutFace f;
    f.faceType = faceType;
    f.parts = parts;
    f.breadth = breadth;
    f.length = 1000;
    f.depth = 150;
    f.normalZ = std::cos(degrees * M_PI / 180);
    return f;
}

struct GeneralTree : ::testing::Test {
    SModuleLayoutInfo root;
    void SetUp() override { root.SetupDefault(1, 8, 8, 2); }
    SModuleLayoutInfo* Match(const SModuleLayoutFace& f) {
        SModuleLayoutInfo* rule = nullptr;
        EXPECT_TRUE(root.GetLayoutInfo(rule, f));
        return rule;
    }
};
}  // namespace

TEST_F(GeneralTree, ShapeOfTheDefaultTree) {
    ASSERT_EQ(root.GetSize(), 5);
    EXPECT_EQ(root[0]->GetSize(), 3);
    EXPECT_EQ(root[1]->GetSize(), 5);
    EXPECT_EQ(root[1]->GetFaceType(), 1);
    EXPECT_EQ(root[1]->GetParts(), kAny);
    EXPECT_EQ(root[1]->GetFlags(), SModuleLayoutInfo::FrameCrosspiece | SModuleLayoutInfo::Beam |
                                       SModuleLayoutInfo::Joist | SModuleLayoutInfo::Sleeper |
                                       SModuleLayoutInfo::Support);
    EXPECT_EQ(root[1]->GetSupportRange(), Range(11, 800, 200, 250, 0, 0));
    EXPECT_EQ(root[1]->GetSleeperRange(), Range(5, 1000, 300, 250, 50, 1200));
    EXPECT_EQ(root[1]->GetJoistRange(), Range(8, 200, 150, 100, 100, 1200));
    // The face type 3 node was given no ranges: it holds the root's.
    EXPECT_EQ(root[2]->GetSeparatorRange(), Range(13, 600, 300, 250, 50, 0));
    EXPECT_EQ(root[2]->GetJoistRange(), Range(8, 600, 300, 250, 50, 900));
    EXPECT_EQ(root[3]->GetParts(), kAny);
    EXPECT_EQ(root[4]->GetSize(), 2);
    EXPECT_EQ(root[4]->GetPlywoodSize(), kAny);
    EXPECT_DOUBLE_EQ((*root[4])[1]->GetGradient(), 135);
    EXPECT_TRUE(root[0]->IsFrameCrosspieceUsed());

    SModuleLayoutInfo foundation;
    foundation.SetupDefault(0, 6, 5, 2);
    EXPECT_EQ((*foundation[1])[0]->GetPlywoodSize(), 2);  // the cut size on the slab bottom
    EXPECT_EQ((*foundation[1])[0]->GetSleeperRange().type, 5);
    EXPECT_EQ((*foundation[1])[0]->GetJoistRange().type, 6);
    SModuleLayoutInfo decorative;
    decorative.SetupDefault(2, 8, 8, 2);
    EXPECT_EQ(decorative.GetSize(), 5);
    EXPECT_TRUE((*decorative[1])[1]->IsCenterBlank());
}

TEST_F(GeneralTree, DeepestMatchingNode) {
    SModuleLayoutInfo* bottom = root[1];
    EXPECT_EQ(Match(Face(1, 3)), (*bottom)[0]);
    EXPECT_EQ(Match(Face(1, 2, 150)), (*bottom)[4]);  // breadth up to 200
    EXPECT_EQ(Match(Face(1, 2, 300)), bottom);
    SModuleLayoutInfo* stairs = (*bottom)[3];
    EXPECT_EQ(Match(Face(1, 6, 1000, 15)), (*stairs)[0]);  // gradient up to 20
    EXPECT_EQ(Match(Face(1, 6, 1000, 30)), stairs);
    EXPECT_EQ(Match(Face(5, 1, 100, 90)), (*root[4])[1]);  // reveal at 90 degrees
    EXPECT_EQ(Match(Face(6, 1)), &root);
    SModuleLayoutInfo* rule = nullptr;
    EXPECT_FALSE(root[0]->GetLayoutInfo(rule, Face(1, 3)));
    EXPECT_EQ(rule, nullptr);
}

TEST(LayoutInfo, ConditionsAndLimitsAreFixedOnce) {
    SModuleLayoutInfo root;
    SModuleLayoutInfo* side = root.Add(2, kAny, 0, 0, 0, 0);
    SModuleLayoutInfo* narrow = side->Add(1, 3, 200, 0, 0, 0);
    EXPECT_EQ(narrow->GetFaceType(), 2);  // stays the parent's
    EXPECT_FALSE(narrow->SetFaceType(1));
    EXPECT_EQ(narrow->GetParts(), 3);
    SModuleLayoutInfo* deeper = narrow->Add(kAny, kAny, 0, 0, 0, 0);
    SModuleLayoutInfo* deepest = deeper->Add(kAny, kAny, 0, 0, 0, 0);
    EXPECT_FALSE(deeper->SetBreadth(300));
    EXPECT_FALSE(deepest->SetBreadth(300));  // the grandparent has 200
    EXPECT_DOUBLE_EQ(deepest->GetBreadth(), 200);
    EXPECT_FALSE(side->SetBreadth(-5));
    EXPECT_FALSE(side->SetThickness(20000));
    EXPECT_TRUE(side->SetGradient(180));
    EXPECT_TRUE(side->SetLength(100000));
    EXPECT_FALSE(side->SetPlywoodSize(4));
    EXPECT_TRUE(side->SetPlywoodSize(kAny));

    Range r;
    EXPECT_FALSE(r.SetType(4));
    EXPECT_TRUE(r.SetType(11));  // the separator test answers for supports
    EXPECT_TRUE(r.SetType(5));
    EXPECT_FALSE(r.SetType(13));
    EXPECT_FALSE(r.SetInterval(49.99));
    EXPECT_TRUE(r.SetInterval(49.99995));
    EXPECT_FALSE(r.SetOutside(-0.001));
    EXPECT_TRUE(r.SetOverlap(0));

    const Range sep(13, 600, 200, 250, 50, 0);
    EXPECT_FALSE(side->SetData(kAny, false, false, false, false, false, false, true, false, false, false, false,
                               false, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(side->SetData(4, false, false, false, false, false, false, false, false, false, false, false, false,
                               nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(side->SetData(1, false, false, false, false, false, false, true, false, false, false, false, false,
                              &sep, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(side->GetSeparatorRange(), sep);
    EXPECT_EQ(side->GetFlags(), SModuleLayoutInfo::Separator);
    // Inheritance happens at creation only.
    SModuleLayoutInfo* child = side->Add(kAny, kAny, 0, 0, 0, 0);
    side->UseBeam(true);
    EXPECT_FALSE(child->IsBeamUsed());
    EXPECT_TRUE(child->IsSeparatorUsed());
}

TEST(LayoutInfo, MovingAndRemovingNodes) {
    SModuleLayoutInfo root;
    SModuleLayoutInfo* a = root.Add(1, kAny, 0, 0, 0, 0);
    SModuleLayoutInfo* b = root.Add(2, kAny, 0, 0, 0, 0);
    SModuleLayoutInfo* c = root.Add(3, kAny, 0, 0, 0, 0);
    SModuleLayoutInfo* a1 = a->Add(kAny, 3, 0, 0, 0, 0);
    EXPECT_FALSE(root.Move(nullptr, 0));        // the root has no parent
    EXPECT_FALSE(a->Move(a1, 0));               // under its own descendant
    EXPECT_FALSE(a->Move(a, 0));
    EXPECT_TRUE(a->Move(nullptr, 1));           // index + 1: nothing moves
    EXPECT_EQ(root[0], a);
    EXPECT_TRUE(a->Move(nullptr, 3));           // to the end
    EXPECT_EQ(root[2], a);
    EXPECT_FALSE(a->Move(nullptr, 4));
    EXPECT_TRUE(c->Move(b, 0));
    EXPECT_EQ(c->GetParent(), b);
    EXPECT_TRUE(root.IsChild(c));
    EXPECT_TRUE(a1->Move(root.GetData()[0], static_cast<SModuleLayoutInfo*>(nullptr)));
    EXPECT_EQ(b->GetSize(), 2);
    EXPECT_FALSE(a1->Move(nullptr, a));         // not among the parent's children
    EXPECT_TRUE(c->RemoveThis());
    EXPECT_EQ(b->GetSize(), 1);
    EXPECT_FALSE(root.RemoveThis());
    EXPECT_THROW(root.RemoveAt(5), CInvalidArgException);
}

TEST(LayoutInfo, CopyCompareAndStoredLayout) {
    SModuleLayoutInfo root;
    root.SetupDefault(1, 8, 8, 2);
    SModuleLayoutInfo other;
    other = root;
    EXPECT_TRUE(other == root);
    EXPECT_EQ(other[0]->GetParent(), &other);
    (*other[1])[0]->SetJoistOverlap(10);
    EXPECT_TRUE(other != root);
    const SModuleLayoutInfo copy(root);
    EXPECT_TRUE(copy == root);

    // One node with one child, by hand.
    SModuleLayoutInfo small;
    small.SetupDefault(0, 8, 8, 2);
    while (small.GetSize() > 1) small.RemoveAt(small.GetSize() - 1);
    SModuleLayoutInfo* side = small[0];
    Bytes want;
    auto node = [&](Bytes& b, const SModuleLayoutInfo& n, int face, UINT flags) {
        b.i32(face).i32(kAny).f64(0).f64(0).f64(0).f64(0).i32(kAny).u32(flags);
        for (const Range* r : {&n.GetSeparatorRange(), &n.GetJoistRange(), &n.GetSleeperRange(),
                               &n.GetSupportRange(), &n.GetListSupportRange()})
            b.i32(r->type).f64(r->interval).f64(r->minimum).f64(r->inside).f64(r->outside).f64(r->overlap);
    };
    node(want, small, kAny, 32 | 64 | 256);
    Bytes oldForm = want;
    want.u16(1);
    oldForm.i32(1);
    node(want, *side, 2, 1 | 32 | 64 | 256 | 512);
    node(oldForm, *side, 2, 1 | 32 | 64 | 256 | 512);
    want.u16(0);
    oldForm.i32(0);
    EXPECT_EQ(want.size(), 2u * (4 + 4 + 32 + 4 + 4 + 220) + 4);
    EXPECT_EQ(want[8 + 32 + 8], 13);  // the root's separator type
    EXPECT_EQ(Store([&](CArchive& ar) { small.Serialize(ar, 14); }), want);
    EXPECT_EQ(Store([&](CArchive& ar) { small.SerializeOld(ar, 13); }), oldForm);
    SModuleLayoutInfo back;
    back.SetupDefault(2, 8, 8, 2);
    EXPECT_TRUE(Load(want, [&](CArchive& ar) { back.Serialize(ar, 14); }));
    EXPECT_TRUE(back == small);
    EXPECT_EQ(back[0]->GetParent(), &back);
    EXPECT_TRUE(Load(oldForm, [&](CArchive& ar) { back.SerializeOld(ar, 13); }));
    EXPECT_TRUE(back == small);
    const auto all = Store([&](CArchive& ar) { root.Serialize(ar, 14); });
    EXPECT_TRUE(Load(all, [&](CArchive& ar) { back.Serialize(ar, 14); }));
    EXPECT_TRUE(back == root);
    std::vector<BYTE> cut(all.begin(), all.end() - 3);
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { back.Serialize(ar, 14); }), CArchiveException);
}
