// Colours, the owning container and its clustered bounding rectangle.
#include <gtest/gtest.h>

#include "drawkit/dxf/dxfcolor.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/tests/dxftest.h"

namespace {

DWORD Rgb(int r, int g, int b) { return static_cast<DWORD>(r | (g << 8) | (b << 16)); }

TEST(DxfColor, PaletteValues) {
    struct Case {
        int index;
        DWORD ref;
    } cases[] = {
        {0, 0},
        {1, Rgb(255, 0, 0)},
        {5, Rgb(0, 0, 255)},
        {7, Rgb(255, 255, 255)},
        {8, Rgb(128, 128, 128)},
        {10, Rgb(255, 0, 0)},
        {11, Rgb(255, 127, 127)},
        {12, Rgb(165, 0, 0)},
        {19, Rgb(38, 19, 19)},
        {30, Rgb(255, 127, 0)},
        {130, Rgb(0, 255, 255)},
        {250, Rgb(0, 0, 0)},
        {251, Rgb(51, 51, 51)},
        {255, Rgb(255, 255, 255)},
        {256, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SDxfColor::GetColorRef(c.index), c.ref) << c.index;
    EXPECT_EQ(static_cast<DWORD>(SDxfColor(7).ToColorRef()), Rgb(255, 255, 255));
}

TEST(DxfColor, NearestIndexPrefersTheHighestOfEqualDistances) {
    EXPECT_EQ(static_cast<int>(SDxfColor(Rgb(255, 0, 0))), 10);
    EXPECT_EQ(static_cast<int>(SDxfColor(Rgb(255, 255, 255))), 255);
    EXPECT_EQ(static_cast<int>(SDxfColor(Rgb(0, 0, 0))), 250);
    EXPECT_EQ(static_cast<int>(SDxfColor(DWORD{0x808080})), 9);
    SDxfColor c;
    c = DWORD{Rgb(0, 255, 255)};
    EXPECT_EQ(static_cast<int>(c), 130);
}

TEST(DxfColor, PaletteReduction) {
    struct Case {
        int index, bits, result;
    } cases[] = {
        {12, 3, 1},  {9, 3, 15},  {8, 3, 8},    {255, 3, 7},  {15, 4, 9},  {252, 4, 8},  {254, 4, 15},
        {256, 3, 256}, {0, 3, 0}, {29, 3, 1},   {30, 3, 2},   {69, 3, 2},  {70, 3, 3},   {149, 3, 4},
        {150, 3, 5}, {229, 3, 6}, {230, 3, 1},  {249, 4, 9},  {251, 4, 8}, {255, 4, 7},  {100, 8, 100},
        {35, 16, 10}, {34, 16, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(SDxfColor(c.index).GetColor(c.bits), c.result) << c.index << "/" << c.bits;
}

TEST(DxfColor, Names) {
    EXPECT_EQ(SDxfColor(0).GetColorName().ToUtf8(), "ByBlock");
    EXPECT_EQ(SDxfColor(6).GetColorName().ToUtf8(), "Magenta");
    EXPECT_EQ(SDxfColor::GetColorName(SDxfColor(256)).ToUtf8(), "ByLayer");
    EXPECT_TRUE(SDxfColor(8).GetColorName().IsEmpty());
    EXPECT_EQ(SDxfColor(), SDxfColor::ByLayer);
}

// An entity stand-in with a rectangle of its own.
class Box : public SDxfObject {
public:
    explicit Box(double l, double t, double r, double b, int paper = 0) : rect(l, t, r, b) { m_nPaperSpace = paper; }
    SRect2d GetRect() const override { return rect; }
    SRect2d rect;
};

struct Boxes : SDxfObjects {
    void Put(double l, double t, double r, double b, int paper = 0) { Add(new Box(l, t, r, b, paper)); }
};

void ExpectRect(const SRect2d& r, double l, double t, double rr, double b) {
    EXPECT_DOUBLE_EQ(r.left, l);
    EXPECT_DOUBLE_EQ(r.top, t);
    EXPECT_DOUBLE_EQ(r.right, rr);
    EXPECT_DOUBLE_EQ(r.bottom, b);
}

TEST(DxfObjectsRect, TheLargestClusterWins) {
    Boxes boxes;
    boxes.Put(1000, 1000, 1001, 1001);  // a stray object first
    for (int i = 0; i < 20; ++i) boxes.Put(i, 0, i + 1, 1);
    boxes.Put(5000, 0, 5001, 1);
    boxes.Put(5001, 0, 5002, 1);
    ExpectRect(boxes.GetRect(), 0, 0, 20, 1);
}

TEST(DxfObjectsRect, TouchingTolerance) {
    Boxes near;
    near.Put(0, 0, 1, 1);
    near.Put(1.0001, 0, 2, 1);
    near.Put(10, 10, 11, 11);
    ExpectRect(near.GetRect(), 0, 0, 2, 1);
    Boxes apart;
    apart.Put(0, 0, 1, 1);
    apart.Put(1.001, 0, 2, 1);
    ExpectRect(apart.GetRect(), 0, 0, 1, 1);  // a tie: the first cluster
}

TEST(DxfObjectsRect, ABridgeMergesClustersAndMergedClustersMoveToTheEnd) {
    Boxes boxes;
    boxes.Put(0, 0, 1, 1);    // A
    boxes.Put(2, 0, 3, 1);    // C
    boxes.Put(1, 0, 2, 1);    // B bridges A and C
    boxes.Put(10, 0, 11, 1);  // D
    boxes.Put(11, 0, 12, 1);  // E: D and E merge into a cluster of 2 at the end
    boxes.Put(12, 0, 13, 1);  // F: 3 again, behind the A-B-C cluster
    ExpectRect(boxes.GetRect(), 0, 0, 3, 1);

    Boxes tie;
    tie.Put(0, 0, 1, 1);
    tie.Put(5, 5, 6, 6);
    tie.Put(1, 0, 2, 1);  // the first cluster merges and moves behind the second
    tie.Put(6, 5, 7, 6);
    ExpectRect(tie.GetRect(), 0, 0, 2, 1);
}

TEST(DxfObjectsRect, PaperSpaceAndNullRectanglesDoNotCount) {
    Boxes boxes;
    boxes.Put(0, 0, 0, 0);
    boxes.Put(5, 5, 6, 6, 1);
    ExpectRect(boxes.GetRect(), 0, 0, 0, 0);
    boxes.Put(-1, -1, 0, 0);
    ExpectRect(boxes.GetRect(), -1, -1, 0, 0);
}

TEST(DxfObjects, InsertingGivesOwnerAndHandlesFromTheDrawing) {
    SDxfData data;
    EXPECT_EQ(data.GetNextHandle(), 14u);
    auto* layer = new SDxfLayer(u"A", u"CONTINUOUS", SDxfColor(1));
    data.GetTable(DXF_TABLE_LAYER)->Add(layer);
    EXPECT_EQ(layer->GetHandle(), 14u);
    EXPECT_EQ(layer->GetParent(), data.GetTable(DXF_TABLE_LAYER));
    EXPECT_EQ(layer->GetDxfData(), &data);
    EXPECT_TRUE(layer->SetHandle(0x40));
    EXPECT_EQ(layer->GetHandle(0), 0x40u);
    SDxfLayer loose;
    EXPECT_FALSE(loose.SetHandle(1));
    EXPECT_EQ(loose.GetDxfData(), nullptr);
}

TEST(DxfObjects, InsertBeyondTheEndLeavesNullPlacesThatEveryWalkSkips) {
    SDxfData data;
    SDxfSection* entities = data.GetSection(DXF_SECTION_ENTITIES);
    entities->Add(new Box(0, 0, 1, 1));
    entities->Add(new Box(1, 0, 2, 1));
    entities->InsertAt(5, new Box(2, 0, 3, 1));
    ASSERT_EQ(entities->GetSize(), 6);
    for (int i = 2; i < 5; ++i) EXPECT_EQ((*entities)[i], nullptr);
    ExpectRect(entities->GetRect(), 0, 0, 3, 1);
    // A write walks over the null places.
    dxftest::Files files;
    EXPECT_NO_THROW(files.Written(258, [&](SDxfFile& f) { EXPECT_TRUE(data.WriteDxf(f)); }));
    SDxfData copy;
    EXPECT_NO_THROW(*copy.GetSection(DXF_SECTION_ENTITIES) = *entities);
}

TEST(DxfObjects, IndexErrorsChangeNothing) {
    SDxfData data;
    SDxfSection* entities = data.GetSection(DXF_SECTION_ENTITIES);
    entities->Add(new Box(0, 0, 1, 1));
    auto* box = new Box(0, 0, 1, 1);
    EXPECT_THROW(entities->InsertAt(-1, box), CInvalidArgException);
    delete box;
    EXPECT_THROW(entities->RemoveAt(1), CInvalidArgException);
    EXPECT_THROW(entities->RemoveAt(-1), CInvalidArgException);
    EXPECT_EQ(entities->GetSize(), 1);
    entities->RemoveAt(0);
    EXPECT_EQ(entities->GetSize(), 0);
}

TEST(DxfObjects, CopyingAContainerCopiesItsChildrenByClass) {
    SDxfData data;
    SDxfTable* layers = data.GetTable(DXF_TABLE_LAYER);
    auto* hidden = new SDxfLayer(u"WALL", u"DASHED", SDxfColor(3));
    hidden->SetHide(true);
    hidden->SetPrintable(false);
    layers->Add(hidden);
    layers->Add(new SDxfLayer(u"0", u"CONTINUOUS", SDxfColor(7)));

    SDxfData other;
    SDxfTable* target = other.GetTable(DXF_TABLE_LAYER);
    target->Add(new SDxfLayer(u"OLD", u"CONTINUOUS", SDxfColor(1)));
    *target = *layers;
    ASSERT_EQ(target->GetSize(), 2);
    auto* copy = dynamic_cast<SDxfLayer*>((*target)[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, hidden);
    EXPECT_EQ(copy->GetName().ToUtf8(), "WALL");
    EXPECT_EQ(copy->GetLineType().ToUtf8(), "DASHED");
    EXPECT_EQ(static_cast<int>(copy->GetColor()), 3);
    EXPECT_TRUE(copy->IsHide());
    EXPECT_FALSE(copy->IsPrintable());
    EXPECT_EQ(copy->GetParent(), target);
    EXPECT_EQ(copy->GetHandle(), hidden->GetHandle());
    EXPECT_EQ(target->GetType(), DXF_TABLE_LAYER);
}

}  // namespace
