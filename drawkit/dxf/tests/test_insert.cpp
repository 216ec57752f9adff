// INSERT with its attributes, attribute definitions, and breaking an insert
// up into placed copies of its block's entities.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfattribute.h"
#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfhatch.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfpolyline.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/dxf/tests/dxftest.h"

using dxftest::ErrorOf;
using dxftest::Files;

namespace {

struct Pieces : SPArray<SDxfObject> {
    ~Pieces() {
        for (INT_PTR i = 0; i < GetSize(); ++i) delete (*this)[i];
    }
};

SDxfBlock* AddBlock(SDxfData& data, const char16_t* name, GPoint3d base = GPoint3d(), const char16_t* layer = u"0") {
    auto* block = new SDxfBlock(name, base, layer, u"", SDxfColor(256));
    data.Add(block);
    return block;
}

TEST(DxfInsert, ReadingAttributes) {
    SDxfInsert insert;
    Files files;
    SDxfFile file;
    files.OpenRead(file, " 8\nI\n 2\nDoor\n 66\n1\n 10\n1\n 20\n2\n 41\n2\n 50\n30\n 70\n3\n 71\n2\n"
                         " 0\nATTRIB\n 8\nI\n 1\n12\n 2\nNO\n 10\n1\n 20\n2\n 0\nATTRIB\n 8\nI\n 1\nA\n 2\nNAME\n 72\n1\n 73\n3\n"
                         " 11\n5\n 21\n6\n 0\nSEQEND\n 5\n99\n 0\nEOF\n");
    ASSERT_TRUE(insert.ReadDxf(file));
    EXPECT_EQ(insert.GetBlock().ToUtf8(), "Door");
    EXPECT_DOUBLE_EQ(insert.GetRatio().x, 2.0);
    EXPECT_EQ(insert.GetColumns(), 3);
    ASSERT_EQ(insert.GetSize(), 2);
    const auto* second = dynamic_cast<const kivDxfInsert*>(insert[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetKeyText().ToUtf8(), "NAME");
    EXPECT_EQ(second->GetBase(), 769);
    EXPECT_DOUBLE_EQ(second->GetPosition().y, 6.0);

    SDxfInsert bad;
    Files more;
    SDxfFile other;
    more.OpenRead(other, " 8\nI\n 2\nB\n 66\n1\n 0\nATTDEF\n 8\n0\n 0\nSEQEND\n 0\nEOF\n");
    EXPECT_EQ(ErrorOf([&] { bad.ReadDxf(other); }), "属性情報がありません");
}

std::string Write(SDxfData& data, SDxfObject* entity, int version) {
    Files files;
    return files.Written(version, [&](SDxfFile& f) { EXPECT_TRUE(entity->WriteDxf(f)); });
}

TEST(DxfInsert, WrittenPerVersion) {
    SDxfData data;
    AddBlock(data, u"DOOR");
    auto* insert = new SDxfInsert(u"door", GPoint3d(1, 2, 0), u"I", u"", 256);
    data.Add(insert);
    EXPECT_EQ(Write(data, insert, 256), " 0\nINSERT\n 8\nI\n 67\n0\n 2\nDOOR\n 10\n1.0\n 20\n2.0\n 30\n0.0\n");
    insert->SetRatio(GPoint3d(2, 2, 2));
    insert->SetAngle(SRadian(45.0));
    insert->SetColumns(2);
    insert->SetColumnWidth(100);
    insert->Add(new kivDxfInsert(u"1 / 2", u"NO", GPoint3d(3, 4, 0), 0, u"I", u""));
    EXPECT_EQ(Write(data, insert, 258),
              // The block took handles 14-16, the insert 17 and 18, the attribute 19 (each written plus 23).
              " 0\nINSERT\n 5\n28\n 100\nAcDbEntity\n 8\nI\n 100\nAcDbBlockReference\n 66\n1\n 67\n0\n"
              " 2\nDOOR\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 41\n2.0\n 42\n2.0\n 43\n2.0\n 50\n45.0\n"
              " 70\n2\n 71\n1\n 44\n100.0\n 45\n0.0\n"
              " 0\nATTRIB\n 5\n2A\n 100\nAcDbEntity\n 8\nI\n 100\nAcDbText\n 10\n3.0\n 20\n4.0\n 30\n0.0\n 40\n0.0\n"
              " 1\n1 / 2\n 100\nAcDbAttribute\n 2\nNO\n 70\n0\n"
              " 0\nSEQEND\n 5\n29\n 100\nAcDbEntity\n 8\nI\n");
    auto* orphan = new SDxfInsert(u"NONE", GPoint3d(), u"I", u"", 256);
    data.Add(orphan);
    Files files;
    SDxfFile file(256);
    std::string error;
    files.Written(file, [&](SDxfFile& f) { error = ErrorOf([&] { orphan->WriteDxf(f); }); });
    EXPECT_EQ(error, "ブロック名 NONE が不正です");
}

TEST(DxfInsert, AttributeDefinitionsReadAndWritten) {
    kivDxfBlock definition;
    Files files;
    SDxfFile file;
    files.OpenRead(file, " 8\n0\n 1\n\n 2\nTAG\n 3\nPrompt?\n 10\n0\n 20\n0\n 11\n4\n 21\n0\n 72\n1\n 73\n3\n 70\n0\n 0\nEOF\n");
    ASSERT_TRUE(definition.ReadDxf(file));
    EXPECT_EQ(definition.GetBase(), 769);
    EXPECT_EQ(definition.GetComment().ToUtf8(), "Prompt?");
    SDxfData data;
    SDxfBlock* block = AddBlock(data, u"B");
    auto* copy = new kivDxfBlock(definition);
    block->Add(copy);
    EXPECT_EQ(Write(data, copy, 256), " 0\nATTDEF\n 8\n0\n 10\n4.0\n 20\n0.0\n 30\n0.0\n 40\n0.0\n 1\n\n"
                                      " 72\n1\n 11\n4.0\n 21\n0.0\n 31\n0.0\n 73\n3\n 74\n3\n 3\nPrompt?\n 2\nTAG\n 70\n0\n");
}

// The vertical alignment of an attribute is group 74 (73 is its field
// length); files of this suite carry it in 73 alone, which stands for it
// when no 74 came. A TEXT keeps 73.
TEST(DxfInsert, AttributesTakeTheirVerticalAlignmentFrom74) {
    const struct {
        const char* groups;
        int base;  // of the attribute and of its definition
        int text;  // of a TEXT with the same groups
    } cases[] = {
        {" 72\n1\n 73\n2\n", 0x201, 0x201},           // this suite's files
        {" 72\n1\n 74\n2\n", 0x201, 0x001},           // other programs' files
        {" 72\n1\n 74\n2\n 73\n0\n", 0x201, 0x001},  // a field length after it
        {" 72\n2\n 73\n5\n 74\n3\n", 0x302, 0x502},  // and before it
        {" 72\n1\n 73\n2\n 74\n0\n", 0x001, 0x201},  // on the baseline
        {" 74\n1\n", 0x100, 0x000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groups);
        const std::string bytes = std::string(" 8\n0\n 1\nA\n 2\nTAG\n 10\n1\n 20\n2\n 11\n4\n 21\n5\n") + c.groups +
                                  " 0\nEOF\n";
        kivDxfInsert attribute;
        kivDxfBlock definition;
        SDxfText text;
        for (SDxfText* t : {static_cast<SDxfText*>(&attribute), static_cast<SDxfText*>(&definition), &text}) {
            Files files;
            SDxfFile file;
            files.OpenRead(file, bytes);
            ASSERT_TRUE(t->ReadDxf(file));
        }
        EXPECT_EQ(attribute.GetBase(), c.base);
        EXPECT_EQ(definition.GetBase(), c.base);
        EXPECT_EQ(text.GetBase(), c.text);
    }

    // Written: 74 beside 73, in the attribute's own subclass where markers are written.
    SDxfData data;
    AddBlock(data, u"B");
    auto* insert = new SDxfInsert(u"B", GPoint3d(), u"I", u"", 256);
    data.Add(insert);
    auto* attribute = new kivDxfInsert(u"A", u"NO", GPoint3d(4, 5, 0), 0x201, u"I", u"");
    insert->Add(attribute);
    EXPECT_NE(Write(data, attribute, 256).find(" 31\n0.0\n 73\n2\n 74\n2\n 2\nNO\n 70\n0\n"), std::string::npos);
    EXPECT_NE(Write(data, attribute, 258).find(" 73\n2\n 100\nAcDbAttribute\n 2\nNO\n 70\n0\n 74\n2\n"),
              std::string::npos);
    // Read back in every version it keeps its alignment.
    for (int version : {0, 256, 257, 258}) {
        SCOPED_TRACE(version);
        Files files;
        SDxfFile file;
        const std::string written = Write(data, attribute, version);
        files.OpenRead(file, written.substr(written.find('\n', written.find("ATTRIB")) + 1) + " 0\nEOF\n");
        kivDxfInsert back;
        ASSERT_TRUE(back.ReadDxf(file));
        EXPECT_EQ(back.GetBase(), 0x201);
    }
}

// Insert at (100, 50), 90 degrees, ratio (2, 3, 1) of a block with base (10, 0).
struct Scene {
    SDxfData data;
    SDxfBlock* block;
    SDxfInsert* insert;
    Scene() {
        data.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"WALL", u"DASHED", SDxfColor(3)));
        block = AddBlock(data, u"B", GPoint3d(10, 0, 0));
        insert = new SDxfInsert(u"B", GPoint3d(100, 50, 0), SRadian(90.0), 1.0, u"INS", u"HIDDEN", SDxfColor(5));
        insert->SetRatio(GPoint3d(2, 3, 1));
        data.Add(insert);
    }
};

TEST(DxfInsertTakeApart, PlacesLinesTextsAndArcs) {
    Scene s;
    s.block->Add(new SDxfLine(10, 0, 20, 0, u"0", u"", 256));
    auto* text = new SDxfText(u"T", GPoint3d(10, 0, 0), 0, u"0", u"", 256);
    text->SetHeight(2.5);
    s.block->Add(text);
    s.block->Add(new SDxfArc(GPoint3d(10, 0, 0), 5.0, SRadian(0.0), SRadian(0.0), u"0", u"", 256));
    Pieces pieces;
    ASSERT_TRUE(s.insert->TakeApartBlock(pieces));
    ASSERT_EQ(pieces.GetSize(), 3);
    const auto* line = dynamic_cast<const SDxfLine*>(pieces[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->GetStart().x, 100.0, 1e-9);
    EXPECT_NEAR(line->GetStart().y, 50.0, 1e-9);
    EXPECT_NEAR(line->GetEnd().x, 100.0, 1e-9);
    EXPECT_NEAR(line->GetEnd().y, 70.0, 1e-9);
    EXPECT_EQ(line->GetLayer().ToUtf8(), "INS");
    const auto* placed = dynamic_cast<const SDxfText*>(pieces[1]);
    ASSERT_NE(placed, nullptr);
    EXPECT_DOUBLE_EQ(placed->GetHeight(), 7.5);
    EXPECT_NEAR(placed->GetAngle().GetAngle(), 90.0, 1e-9);
    const auto* arc = dynamic_cast<const SDxfArc*>(pieces[2]);
    ASSERT_NE(arc, nullptr);
    EXPECT_DOUBLE_EQ(arc->GetRadiusX(), 10.0);
    EXPECT_DOUBLE_EQ(arc->GetRadiusY(), 15.0);
}

// A text of a block inserted mirrored is mirrored where the insert puts it
// (its backward flag for a mirror in x, upside down for one in y); two
// negative scales turn it half round. Placed, it runs along the place that
// the insert puts the block's baseline on and lies between the places of
// its baseline and its top line, its alignment point where the insert puts
// that: the place of the block's text itself, wherever the insert keeps the
// text's corners square (even scales, or a baseline along one of the
// insert's axes); under unequal scales a turned text would slant, which a
// text does not hold, and its ends stay square to its baseline.
TEST(DxfInsertTakeApart, TextsOfAMirroredInsertAreMirrored) {
    struct Case {
        double sx, sy, angle;
        int generation;
        double textAngle = 30.0;
    } cases[] = {
        {-1, 1, 0, SDxfText::kBackward}, {1, -1, 0, SDxfText::kUpsideDown}, {-1, -1, 0, 0},
        {-2, 2, 20, SDxfText::kBackward}, {1, -1, 135, SDxfText::kUpsideDown}, {-1, -1, 70, 0}, {1, 1, 20, 0},
        // Unequal scales.
        {2, 1, 0, 0, 0.0}, {-2, 1, 20, SDxfText::kBackward, 0.0}, {1, -3, 0, SDxfText::kUpsideDown, 90.0},
        {-3, -2, 45, 0, 180.0}, {0.5, 2, 10, 0, 270.0}, {2, 1, 0, 0}, {-1, 3, 20, SDxfText::kBackward},
        {2, -0.5, 135, SDxfText::kUpsideDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sx) + " " + std::to_string(c.sy) + " " + std::to_string(c.angle) + " " +
                     std::to_string(c.textAngle));
        for (int base : {0x000, 0x002, 0x201, 0x300}) {
            SCOPED_TRACE(base);
            SDxfData data;
            SDxfBlock* block = AddBlock(data, u"B", GPoint3d(1, 2, 0));
            auto* text = new SDxfText(u"ABC", GPoint3d(4, 3, 0), base, u"0", u"", 256);
            text->SetHeight(2.5);
            text->SetAngle(SRadian(c.textAngle));
            block->Add(text);
            auto* insert = new SDxfInsert(u"B", GPoint3d(100, 50, 0), SRadian(c.angle), 1.0, u"I", u"", SDxfColor(5));
            insert->SetScales(GPoint3d(c.sx, c.sy, 1));  // as read from a file
            data.Add(insert);
            const double a = c.angle * 3.14159265358979323846 / 180.0;
            const auto place = [&](const GPoint2d& p) {
                const double x = c.sx * (p.x - 1), y = c.sy * (p.y - 2);
                return GPoint2d(100 + x * std::cos(a) - y * std::sin(a), 50 + x * std::sin(a) + y * std::cos(a));
            };
            // The block text's corners placed by the insert: the baseline
            // from its start, the side from the start to the top line, and
            // the alignment point in their terms.
            const std::vector<GPoint2d> corners = dxftest::TextRegion(*text);
            const GPoint2d start = place(corners[0]), at = place(GPoint2d(4, 3));
            const GPoint2d along = place(corners[2]) - start, side = place(corners[1]) - start;
            const double cross = along.x * side.y - along.y * side.x;
            const GPoint2d d = at - start;
            const double u = (d.x * side.y - d.y * side.x) / cross, v = (along.x * d.y - along.y * d.x) / cross;
            // The side square to the baseline, as far as the top line.
            const double k = (side.x * along.x + side.y * along.y) / (along.x * along.x + along.y * along.y);
            const GPoint2d up(side.x - k * along.x, side.y - k * along.y);
            const GPoint2d corner(at.x - u * along.x - v * up.x, at.y - u * along.y - v * up.y);
            const std::vector<GPoint2d> expected = {corner, corner + up, corner + along, corner + along + up};
            Pieces pieces;
            ASSERT_TRUE(insert->TakeApartBlock(pieces));
            ASSERT_EQ(pieces.GetSize(), 1);
            const auto* placed = dynamic_cast<const SDxfText*>(pieces[0]);
            ASSERT_NE(placed, nullptr);
            EXPECT_EQ(placed->GetGeneration(), c.generation);
            EXPECT_NEAR(placed->GetHeight(), std::hypot(up.x, up.y), 1e-9);
            EXPECT_TRUE(dxftest::SameCorners(dxftest::TextRegion(*placed), expected));
        }
    }
}

TEST(DxfInsertTakeApart, ByLayerAndByBlockValues) {
    Scene s;
    s.block->Add(new SDxfLine(0, 0, 1, 0, u"0", u"", 256));
    s.block->Add(new SDxfLine(0, 0, 1, 0, u"WALL", u"", 256));
    s.block->Add(new SDxfLine(0, 0, 1, 0, u"0", u"BYBLOCK", 0));
    // The markers in any case, as table names compare.
    s.block->Add(new SDxfLine(0, 0, 1, 0, u"WALL", u"ByLayer", 256));
    s.block->Add(new SDxfLine(0, 0, 1, 0, u"0", u"byblock", 256));
    Pieces pieces;
    ASSERT_TRUE(s.insert->TakeApartBlock(pieces));
    ASSERT_EQ(pieces.GetSize(), 5);
    EXPECT_EQ(pieces[3]->GetLineType().ToUtf8(), "DASHED");
    EXPECT_EQ(pieces[4]->GetLineType().ToUtf8(), "HIDDEN");
    EXPECT_EQ(static_cast<int>(pieces[0]->GetColor()), 256);
    EXPECT_EQ(static_cast<int>(pieces[1]->GetColor()), 3);
    EXPECT_EQ(pieces[1]->GetLineType().ToUtf8(), "DASHED");
    EXPECT_EQ(static_cast<int>(pieces[2]->GetColor()), 5);
    EXPECT_EQ(pieces[2]->GetLineType().ToUtf8(), "HIDDEN");
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) EXPECT_EQ(pieces[i]->GetLayer().ToUtf8(), "INS");
}

TEST(DxfInsertTakeApart, NestedInsertsComeFirstAndAttributesFillDefinitions) {
    Scene s;
    SDxfBlock* inner = AddBlock(s.data, u"INNER");
    inner->Add(new SDxfPoint(GPoint3d(1, 0, 0), u"0", 256));
    s.block->Add(new SDxfLine(10, 0, 20, 0, u"0", u"", 256));
    s.block->Add(new SDxfInsert(u"INNER", GPoint3d(10, 0, 0), u"0", u"", 256));
    s.block->Add(new kivDxfBlock(u"default", u"NO", u"", GPoint3d(10, 0, 0), 0, u"0", u"", 256));
    s.block->Add(new kivDxfBlock(u"keep", u"OTHER", u"", GPoint3d(10, 0, 0), 0, u"0", u"", 256));
    s.insert->Add(new kivDxfInsert(u"12", u"NO", GPoint3d(), 0, u"INS", u""));
    Pieces pieces;
    ASSERT_TRUE(s.insert->TakeApartBlock(pieces));
    ASSERT_EQ(pieces.GetSize(), 4);
    const auto* point = dynamic_cast<const SDxfPoint*>(pieces[0]);
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->GetPosition().x, 100.0, 1e-9);  // (11, 0) in the block: 1 along x, scaled by 2, turned 90
    EXPECT_NEAR(point->GetPosition().y, 52.0, 1e-9);
    EXPECT_NE(dynamic_cast<const SDxfLine*>(pieces[1]), nullptr);
    const auto* filled = dynamic_cast<const SDxfText*>(pieces[2]);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(dynamic_cast<const kivDxfBlock*>(pieces[2]), nullptr);
    EXPECT_EQ(filled->GetText().ToUtf8(), "12");
    const auto* kept = dynamic_cast<const kivDxfBlock*>(pieces[3]);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetText().ToUtf8(), "keep");
}

TEST(DxfInsertTakeApart, ABlockInsertingItselfEnds) {
    Scene s;
    s.block->Add(new SDxfLine(0, 0, 1, 0, u"0", u"", 256));
    s.block->Add(new SDxfInsert(u"B", GPoint3d(), u"0", u"", 256));
    Pieces pieces;
    EXPECT_TRUE(s.insert->TakeApartBlock(pieces));
    EXPECT_GT(pieces.GetSize(), 1);
    SDxfInsert missing(u"NONE", GPoint3d(), u"0", u"", 256);
    Pieces none;
    EXPECT_FALSE(missing.TakeApartBlock(none));
}

TEST(DxfInsertTakeApart, BlocksFanningOutStopAtABudgetOfCopies) {
    // Each of nine levels inserts the next ten times: 10^9 lines if taken
    // apart in full.
    Scene s;
    SDxfBlock* level = s.block;
    for (int d = 0; d < 9; ++d) {
        CStringW name;
        name.Format(u"L%d", d);
        SDxfBlock* next = AddBlock(s.data, name.GetString());
        for (int k = 0; k < 10; ++k) level->Add(new SDxfInsert(name.GetString(), GPoint3d(k, 0, 0), u"0", u"", 256));
        level = next;
    }
    level->Add(new SDxfLine(0, 0, 1, 0, u"0", u"", 256));
    Pieces pieces;
    s.insert->TakeApartBlock(pieces);
    EXPECT_GT(pieces.GetSize(), 1000);
    EXPECT_LE(pieces.GetSize(), 200000);
    // A later taking apart starts with a whole budget again.
    Scene small;
    small.block->Add(new SDxfLine(0, 0, 1, 0, u"0", u"", 256));
    Pieces one;
    EXPECT_TRUE(small.insert->TakeApartBlock(one));
    EXPECT_EQ(one.GetSize(), 1);
}

TEST(DxfInsertTakeApart, PolylinesUnderUnequalScalesKeepTheirClosedFlag) {
    Scene s;
    GFrame2d frame;
    frame.Add(GPoint2d(10, 0));
    frame.Add(GPoint2d(20, 0));
    frame.Add(GPoint2d(20, 10));
    frame.SetLoop(true);
    s.block->Add(new SDxfPolyline(frame, u"0", u"", 256));
    Pieces pieces;
    ASSERT_TRUE(s.insert->TakeApartBlock(pieces));
    const auto* poly = dynamic_cast<const SDxfPolyline*>(pieces[0]);
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE(poly->GetFrame().IsLoop());
    EXPECT_NEAR(poly->GetFrame().GetPoint(0).x, 100.0, 1e-9);
    EXPECT_NEAR(poly->GetFrame().GetPoint(0).y, 50.0, 1e-9);
}

// An arc of a block inserted turned (by 30 degrees) runs between the places
// of its ends, at equal scales and at unequal ones, where it becomes an
// elliptic arc.
TEST(DxfInsertTakeApart, AnArcOfATurnedInsertEndsWhereItsEndsArePlaced) {
    for (const auto& [sx, sy] : {std::pair{1.0, 1.0}, std::pair{2.0, 0.5}}) {
        SCOPED_TRACE(sx);
        SDxfData data;
        SDxfBlock* block = AddBlock(data, u"A");
        block->Add(new SDxfArc(GPoint3d(3, 0, 0), 1.0, SRadian(0.0), SRadian(90.0), u"0", u"", 256));
        auto* insert = new SDxfInsert(u"A", GPoint3d(100, 50, 0), SRadian(30.0), 1.0, u"0", u"", 256);
        insert->SetRatio(GPoint3d(sx, sy, 1));
        data.Add(insert);
        Pieces pieces;
        ASSERT_TRUE(insert->TakeApartBlock(pieces));
        ASSERT_EQ(pieces.GetSize(), 1);
        const auto* arc = dynamic_cast<const SDxfArc*>(pieces[0]);
        ASSERT_NE(arc, nullptr);
        const double c = std::cos(kGeomPi / 6), s = std::sin(kGeomPi / 6);
        const auto place = [&](double x, double y) { return GPoint2d(100 + sx * x * c - sy * y * s, 50 + sx * x * s + sy * y * c); };
        const GPoint2d start = arc->GetPoint(arc->GetStart()), end = arc->GetPoint(arc->GetEnd());
        EXPECT_NEAR(start.x, place(4, 0).x, 1e-9);
        EXPECT_NEAR(start.y, place(4, 0).y, 1e-9);
        EXPECT_NEAR(end.x, place(3, 1).x, 1e-9);
        EXPECT_NEAR(end.y, place(3, 1).y, 1e-9);
    }
}

TEST(DxfInsert, TheJwCadFlavourWritesThePieces) {
    Scene s;
    s.block->Add(new SDxfLine(10, 0, 20, 0, u"0", u"", 256));
    const std::string bytes = Write(s.data, s.insert, 0);
    // On layer "0" and by layer, the line stays by layer on the insert's layer.
    EXPECT_EQ(bytes, " 0\nLINE\n 8\nINS\n 67\n0\n 10\n100.0\n 20\n50.0\n 30\n0.0\n"
                     " 11\n100.0\n 21\n70.0\n 31\n0.0\n");
    EXPECT_EQ(s.data.GetSize(), 1);
}

// A patterned hatch of a block placed mirrored (x scale -2, y scale 2, as
// the plan conversion places the members of a mirrored insert): each
// pattern line, seen in the world, is the mirror image of the block's, its
// dashes and spacing doubled. The block's line runs at 30 degrees through
// (12, 1) with the next line (0.5, 3) away; mirrored in x about the base
// point (10, 0) and moved to (100, 50) it runs at 150 degrees through
// (96, 52) with the next (-1, 6) away.
TEST(DxfPlacePiece, APatternedHatchPlacedMirroredIsMirrored) {
    GFrame2d square;
    for (const GPoint2d& p : {GPoint2d(10, 0), GPoint2d(14, 0), GPoint2d(14, 2), GPoint2d(10, 2)}) square.Add(p);
    square.SetLoop(true);
    auto* hatch = new SDxfHatching(u"P", square, u"0", u"", 256);
    kivDxfHatching line(GPoint2d(0.5, 3), GPoint2d(12, 1), SRadian(30.0));
    line.m_dashes.Add(4.0);
    line.m_dashes.Add(-1.0);
    hatch->m_hatchings.Add(line);

    const std::unique_ptr<SDxfObject> piece(
        DxfPlacePiece(hatch, GPoint3d(10, 0, 0), GPoint3d(100, 50, 0), -2.0, 2.0, 0.0));
    const auto* placed = dynamic_cast<const SDxfHatching*>(piece.get());
    ASSERT_NE(placed, nullptr);
    SRect2d box;
    placed->m_frame.GetRect(box);
    EXPECT_NEAR(box.left, 92.0, 1e-9);
    EXPECT_NEAR(box.right, 100.0, 1e-9);
    ASSERT_EQ(placed->m_hatchings.GetSize(), 1);
    const kivDxfHatching& mirrored = placed->m_hatchings[0];
    // The lines' angles and offsets are measured from the pattern's angle.
    const double frame = placed->m_frame.GetAngle().GetRadian();
    const double world = std::remainder(frame + mirrored.m_angle.GetRadian(), 2.0 * kGeomPi);
    EXPECT_NEAR(world, 150.0 * kGeomPi / 180.0, 1e-9);
    const double c = std::cos(frame), sn = std::sin(frame);
    EXPECT_NEAR(c * mirrored.m_offset.x - sn * mirrored.m_offset.y, -1.0, 1e-9);
    EXPECT_NEAR(sn * mirrored.m_offset.x + c * mirrored.m_offset.y, 6.0, 1e-9);
    EXPECT_NEAR(mirrored.m_base.x, 96.0, 1e-9);
    EXPECT_NEAR(mirrored.m_base.y, 52.0, 1e-9);
    ASSERT_EQ(mirrored.m_dashes.GetSize(), 2);
    EXPECT_DOUBLE_EQ(mirrored.m_dashes[0], 8.0);
    EXPECT_DOUBLE_EQ(mirrored.m_dashes[1], -2.0);
}

}  // namespace
