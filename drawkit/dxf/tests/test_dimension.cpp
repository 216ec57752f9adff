// DIMENSION: reading of every type and its style overrides, golden group
// sequences per version, the angular constructor and the breaking up into
// the entities of the dimension's block.
#include <gtest/gtest.h>

#include <cmath>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/tests/dxftest.h"

using dxftest::ErrorOf;
using dxftest::Files;

namespace {

std::string ReadInto(SDxfDimension& dimension, const std::string& bytes, std::vector<std::string>* messages = nullptr) {
    Files files;
    SDxfFile file;
    files.OpenRead(file, bytes);
    std::string error = ErrorOf([&] { EXPECT_TRUE(dimension.ReadDxf(file)); });
    if (messages)
        for (INT_PTR i = 0; i < file.m_messages.GetSize(); ++i) messages->push_back(file.m_messages[i].ToUtf8());
    return error;
}

std::string WriteEntity(SDxfData& data, SDxfObject* entity, int version) {
    Files files;
    return files.Written(version, [&](SDxfFile& f) { EXPECT_TRUE(entity->WriteDxf(f)); });
}

void ExpectPoint(const GPoint3d& p, double x, double y, double z = 0.0) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

const char kPoints[] =
    " 10\n1\n 20\n2\n 30\n3\n 11\n11\n 21\n12\n 12\n21\n 22\n22\n 13\n31\n 23\n32\n 14\n41\n 24\n42\n"
    " 15\n51\n 25\n52\n 16\n61\n 26\n62\n";

TEST(DxfDimension, TypeWordDistributesThePoints) {
    struct Case {
        int flags;
        int type;
        double start, end, pass;  // the x of the points: 1 is point 10, 31 point 13 ...
    };
    const Case cases[] = {
        {32, SDxfDimension::kRotated, 31, 41, 1},       {33, SDxfDimension::kAligned, 31, 41, 1},
        {2, SDxfDimension::kAngular2Line, 51, 41, 61},  {3, SDxfDimension::kDiameter, 1, 51, 1},
        {4, SDxfDimension::kRadius, 1, 51, 1},          {5, SDxfDimension::kAngular3Point, 31, 41, 1},
        {6, SDxfDimension::kOrdinate, 1, 31, 41},
    };
    for (const Case& c : cases) {
        SDxfDimension d;
        const std::string bytes = std::string(" 8\nDIM\n 2\n*D3\n 3\nISO\n 1\n<> mm\n 50\n30\n 70\n") +
                                  std::to_string(c.flags) + "\n" + kPoints + " 0\nDIMENSION\n";
        EXPECT_EQ(ReadInto(d, bytes), "");
        EXPECT_EQ(d.GetType(), c.type) << c.flags;
        EXPECT_DOUBLE_EQ(d.GetStart().x, c.start) << c.flags;
        EXPECT_DOUBLE_EQ(d.GetEnd().x, c.end) << c.flags;
        EXPECT_DOUBLE_EQ(d.GetPass().x, c.pass) << c.flags;
        ExpectPoint(d.GetTextPos(), 11, 12);
        ExpectPoint(d.GetBlockPosition(), 21, 22);
        EXPECT_EQ(d.GetBlock().ToUtf8(), "*D3");
        EXPECT_EQ(d.GetDimStyle().ToUtf8(), "ISO");
        EXPECT_EQ(d.GetText().ToUtf8(), "<> mm");
    }
    SDxfDimension angle;
    ReadInto(angle, std::string(" 8\nL\n 70\n2\n") + kPoints + " 0\nX\n");
    ExpectPoint(angle.GetStartEdge(), 1, 2, 3);
    ExpectPoint(angle.GetEndEdge(), 31, 32);
    ExpectPoint(angle.GetCenter(), 0, 0);

    // The aligned angle comes from the points, not from group 50.
    SDxfDimension aligned;
    ReadInto(aligned, " 8\nL\n 50\n10\n 70\n33\n 13\n0\n 23\n0\n 14\n0\n 24\n5\n 0\nX\n");
    EXPECT_NEAR(aligned.GetAngle().GetAngle(), 90.0, 1e-9);
    // An unknown type word leaves type and points alone.
    SDxfDimension unknown;
    ReadInto(unknown, " 8\nL\n 70\n7\n 13\n5\n 0\nX\n");
    EXPECT_EQ(unknown.GetType(), SDxfDimension::kRotated);
    EXPECT_DOUBLE_EQ(unknown.GetStart().x, 0.0);

    SDxfDimension noLayer;
    EXPECT_EQ(ReadInto(noLayer, " 70\n0\n 0\nX\n"), "無効なレイヤー名です");
}

TEST(DxfDimension, ExtendedDataOfTheStyle) {
    SDxfDimension d;
    EXPECT_EQ(ReadInto(d, " 8\nL\n 70\n33\n 1001\nOTHER\n 1000\nx\n 1040\n9\n 1001\nACAD\n 1000\nDSTYLE\n 1002\n{\n"
                          " 1070\n140\n 1040\n2.5\n 1070\n144\n 1040\n0.5\n 1070\n40\n 1040\n100\n 1070\n3\n 1000\nmm\n"
                          " 1070\n77\n 1070\n1\n 1070\n5\n 1005\n1F\n 1002\n}\n 0\nLINE\n"),
              "");
    EXPECT_DOUBLE_EQ(d.GetTextHeight(), 2.5);
    EXPECT_DOUBLE_EQ(d.GetDimRatio(), 0.5);
    EXPECT_DOUBLE_EQ(d.GetDimScale(), 100.0);
    EXPECT_EQ(d.GetText().ToUtf8(), "mm");

    std::vector<std::string> messages;
    SDxfDimension other;
    EXPECT_EQ(ReadInto(other, " 8\nL\n 1001\nACAD\n 1000\nOTHER\n 1002\n{\n 1070\n1\n 1000\nv\n 1002\n}\n 0\nX\n", &messages),
              "");
    EXPECT_EQ(messages, std::vector<std::string>{"ACAD に認識できない形式 OTHER グループコード 1000 値 "});

    struct Bad {
        const char* bytes;
        const char* error;
    };
    const Bad bad[] = {
        {" 8\nL\n 1001\nACAD\n 1040\n1\n 0\nX\n", "グループコード 1000 がありません"},
        {" 8\nL\n 1001\nACAD\n 1000\nDSTYLE\n 1040\n1\n 0\nX\n", "グループコード 1070 がありません"},
        {" 8\nL\n 1001\nACAD\n 1000\nOTHER\n 1040\n1\n 0\nX\n", "グループコード 1070 がありません"},
    };
    for (const Bad& b : bad) {
        SDxfDimension broken;
        EXPECT_EQ(ReadInto(broken, b.bytes), b.error) << b.bytes;
    }
    // A truncated extended data block raises rather than loops.
    SDxfDimension truncated;
    EXPECT_NE(ReadInto(truncated, " 8\nL\n 1001\nACAD\n 1000\nDSTYLE\n 1002\n{\n"), "");
}

TEST(DxfDimension, WrittenPerVersion) {
    SDxfData data;
    auto* d = new SDxfDimension(GPoint3d(0, 0, 0), GPoint3d(100, 0, 0), GPoint3d(50, 20, 0), SRadian(0.0),
                                GPoint3d(50, 25, 0), u"DIM", u"", SDxfColor(3));
    d->SetBlock(u"*D1");
    data.Add(d);
    const std::string body =
        " 2\n*D1\n 10\n50.0\n 20\n20.0\n 30\n0.0\n 11\n50.0\n 21\n25.0\n 31\n0.0\n 70\n32\n 3\nSTANDARD\n";
    const std::string points = " 13\n0.0\n 23\n0.0\n 33\n0.0\n 14\n100.0\n 24\n0.0\n 34\n0.0\n 50\n0.0\n";
    const std::string xdata = " 1001\nACAD\n 1000\nDSTYLE\n 1002\n{\n 1002\n}\n";
    EXPECT_EQ(WriteEntity(data, d, 256), " 0\nDIMENSION\n 8\nDIM\n 62\n3\n" + body + points + xdata);
    const std::string written258 = WriteEntity(data, d, 258);
    EXPECT_NE(written258.find(" 100\nAcDbDimension\n 2\n*D1\n"), std::string::npos);
    EXPECT_NE(written258.find(" 3\nSTANDARD\n 100\nAcDbAlignedDimension\n 13\n"), std::string::npos);
    EXPECT_NE(written258.find(" 50\n0.0\n 100\nAcDbRotatedDimension\n 1001\nACAD\n"), std::string::npos);

    // Overrides, text and a block position; read back they give the same groups.
    d->SetTextHeight(2.5);
    d->SetDimRatio(0.5);
    d->SetText(u"L");
    auto* aligned = new SDxfDimension;
    Files files;
    SDxfFile in;
    files.OpenRead(in, " 8\nDIM\n 2\n*D2\n 70\n33\n 12\n1\n 22\n2\n 32\n0\n 13\n0\n 23\n0\n 14\n3\n 24\n4\n"
                       " 1001\nACAD\n 1000\nDSTYLE\n 1002\n{\n 1070\n140\n 1040\n2.5\n 1070\n144\n 1040\n0.5\n 1002\n}\n"
                       " 0\nEOF\n");
    ASSERT_TRUE(aligned->ReadDxf(in));
    data.Add(aligned);
    EXPECT_EQ(WriteEntity(data, aligned, 256),
              " 0\nDIMENSION\n 8\nDIM\n 2\n*D2\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n0.0\n 21\n0.0\n 31\n0.0\n"
              " 70\n33\n 3\n\n 12\n1.0\n 22\n2.0\n 32\n0.0\n 13\n0.0\n 23\n0.0\n 33\n0.0\n 14\n3.0\n 24\n4.0\n 34\n0.0\n"
              " 1001\nACAD\n 1000\nDSTYLE\n 1002\n{\n 1070\n140\n 1040\n2.5\n 1070\n144\n 1040\n0.5\n 1002\n}\n");

}

// Radius, diameter and ordinate dimensions are written with their own
// definition points (10 and 15; 10, 13 and 14), type word and block, in
// AC1009 as in AC1014, and read back the same.
TEST(DxfDimension, RadiusDiameterAndOrdinateWritten) {
    const std::string head = " 8\nL\n 2\n*D3\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n";
    const std::string common = " 0\nDIMENSION\n 8\nL\n 2\n*D3\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 11\n3.0\n 21\n4.0\n 31\n0.0\n";
    const std::string xdata = " 1001\nACAD\n 1000\nDSTYLE\n 1002\n{\n 1002\n}\n";
    const struct {
        const char* name;
        std::string groups;  // after the head
        int type;
        const char* marker;
        std::string points;  // written after the style
    } cases[] = {
        {"radius", " 15\n5\n 25\n6\n 40\n7\n 70\n36\n", SDxfDimension::kRadius, "AcDbRadialDimension",
         " 15\n5.0\n 25\n6.0\n 35\n0.0\n 40\n7.0\n"},
        {"diameter", " 15\n5\n 25\n6\n 70\n3\n", SDxfDimension::kDiameter, "AcDbDiametricDimension",
         " 15\n5.0\n 25\n6.0\n 35\n0.0\n 40\n0.0\n"},
        {"ordinate of x", " 13\n5\n 23\n6\n 14\n7\n 24\n8\n 70\n102\n", SDxfDimension::kOrdinate,
         "AcDbOrdinateDimension", " 13\n5.0\n 23\n6.0\n 33\n0.0\n 14\n7.0\n 24\n8.0\n 34\n0.0\n"},
        {"ordinate of y", " 13\n5\n 23\n6\n 14\n7\n 24\n8\n 70\n6\n", SDxfDimension::kOrdinate,
         "AcDbOrdinateDimension", " 13\n5.0\n 23\n6.0\n 33\n0.0\n 14\n7.0\n 24\n8.0\n 34\n0.0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDxfData data;
        auto* d = new SDxfDimension;
        ASSERT_EQ(ReadInto(*d, head + c.groups + " 0\nX\n"), "");
        data.Add(d);
        ASSERT_EQ(d->GetType(), c.type);
        const int number = c.type == SDxfDimension::kRadius ? 36 : c.type == SDxfDimension::kDiameter ? 35
                           : d->IsXOrdinate()                ? 102
                                                             : 38;
        EXPECT_EQ(WriteEntity(data, d, 256),
                  common + " 70\n" + std::to_string(number) + "\n 3\n\n" + c.points + xdata);
        const std::string written258 = WriteEntity(data, d, 258);
        EXPECT_NE(written258.find(" 3\n\n 100\n" + std::string(c.marker) + "\n" + c.points), std::string::npos)
            << written258;
        for (int version : {256, 257, 258}) {
            SCOPED_TRACE(version);
            const std::string written = WriteEntity(data, d, version);
            SDxfDimension back;
            ASSERT_EQ(ReadInto(back, written.substr(written.find("DIMENSION\n") + 10) + " 0\nEOF\n"), "");
            EXPECT_EQ(back.GetType(), d->GetType());
            EXPECT_EQ(back.IsXOrdinate(), d->IsXOrdinate());
            EXPECT_EQ(back.GetBlock().ToUtf8(), "*D3");
            ExpectPoint(back.GetStart(), d->GetStart().x, d->GetStart().y);
            ExpectPoint(back.GetEnd(), d->GetEnd().x, d->GetEnd().y);
            ExpectPoint(back.GetPass(), d->GetPass().x, d->GetPass().y);
            ExpectPoint(back.GetTextPos(), 3, 4);
            EXPECT_DOUBLE_EQ(back.GetLeaderLength(), d->GetLeaderLength());
        }
    }
}

TEST(DxfDimension, AngularConstructorAndCurveWriting) {
    SDxfDimension a(GPoint3d(10, 0, 0), GPoint3d(0, 10, 0), GPoint3d(0, 0, 0), 5.0, GPoint3d(4, 4, 0), u"D", u"",
                    SDxfColor(256));
    EXPECT_EQ(a.GetType(), SDxfDimension::kAngular3Point);
    EXPECT_EQ(a.GetDimStyle().ToUtf8(), "STANDARD");
    ExpectPoint(a.GetPass(), 5 * std::sqrt(0.5), 5 * std::sqrt(0.5));
    SDxfDimension b(GPoint3d(0, 10, 0), GPoint3d(10, 0, 0), GPoint3d(0, 0, 2), 5.0, GPoint3d(), u"D", u"", 256);
    ExpectPoint(b.GetPass(), -5 * std::sqrt(0.5), -5 * std::sqrt(0.5), 2);
    // A first point on the centre counts as straight down: 270 to 0 sweeps 90, bisector 315.
    SDxfDimension c(GPoint3d(1, 1, 0), GPoint3d(2, 1, 0), GPoint3d(1, 1, 0), 2.0, GPoint3d(), u"D", u"", 256);
    ExpectPoint(c.GetPass(), 1 + 2 * std::sqrt(0.5), 1 - 2 * std::sqrt(0.5));

    SDxfData data;
    auto* d = new SDxfDimension(GPoint3d(10, 0, 0), GPoint3d(0, 10, 0), GPoint3d(0, 0, 0), 5.0, GPoint3d(4, 4, 0),
                                u"D", u"", SDxfColor(256));
    d->SetBlock(u"*D7");
    data.Add(d);
    const std::string text = WriteEntity(data, d, 256);
    EXPECT_EQ(text.substr(0, text.find(" 13\n")),
              " 0\nDIMENSION\n 8\nD\n 2\n*D7\n 10\n3.53553\n 20\n3.53553\n 30\n0.0\n"
              " 11\n4.0\n 21\n4.0\n 31\n0.0\n 67\n0\n 70\n37\n 3\nSTANDARD\n");
    EXPECT_NE(text.find(" 13\n10.0\n 23\n0.0\n 33\n0.0\n 14\n0.0\n 24\n10.0\n 34\n0.0\n 15\n0.0\n 25\n0.0\n 35\n0.0\n"
                        " 1001\nACAD\n"),
              std::string::npos);

    // A two-line angle read back writes its edge points and the arc point.
    auto* two = new SDxfDimension;
    ReadInto(*two, std::string(" 8\nL\n 70\n34\n") + kPoints + " 0\nX\n");
    data.Add(two);
    const std::string t = WriteEntity(data, two, 257);
    EXPECT_NE(t.find(" 10\n1.0\n 20\n2.0\n 30\n3.0\n"), std::string::npos);
    EXPECT_NE(t.find(" 100\nAcDb2LineAngularDimension\n 12\n21.0\n"), std::string::npos);
    EXPECT_NE(t.find(" 13\n31.0\n 23\n32.0\n 33\n0.0\n 14\n41.0\n 24\n42.0\n 34\n0.0\n 15\n51.0\n 25\n52.0\n 35\n0.0\n"
                     " 16\n61.0\n 26\n62.0\n 36\n0.0\n 1001\n"),
              std::string::npos);
    SRect2d r = two->GetRect();
    EXPECT_DOUBLE_EQ(r.left, 1.0);
    EXPECT_DOUBLE_EQ(r.right, 61.0);
    EXPECT_DOUBLE_EQ(r.bottom, 62.0);
}

TEST(DxfDimension, SettersAndCopies) {
    SDxfDimension d;
    EXPECT_TRUE(d.SetTextHeight(-0.00005));
    EXPECT_FALSE(d.SetTextHeight(-0.001));
    EXPECT_DOUBLE_EQ(d.GetTextHeight(), -0.00005);
    EXPECT_FALSE(d.SetDimScale(-1));
    EXPECT_FALSE(d.SetDimRatio(-1));
    EXPECT_TRUE(d.SetDimRatio(0.5));

    SDxfDimension two;
    ReadInto(two, std::string(" 8\nL\n 70\n2\n") + kPoints + " 0\nX\n");
    SDxfDimension copy(two);
    ExpectPoint(copy.GetStartEdge(), 1, 2, 3);
    EXPECT_NE(copy, two);
    // The virtual assignment keeps the edge points of the target.
    SDxfDimension target;
    static_cast<SDxfObject&>(target) = static_cast<const SDxfObject&>(two);
    EXPECT_EQ(target.GetType(), SDxfDimension::kAngular2Line);
    ExpectPoint(target.GetStart(), 51, 52);
    ExpectPoint(target.GetStartEdge(), 0, 0);
}

TEST(DxfDimension, BrokenIntoItsBlockEntities) {
    SDxfData data;
    auto* block = new SDxfBlock(u"*D1", GPoint3d(), u"0", u"", SDxfColor(256));
    data.Add(block);
    block->Add(new SDxfLine(0, 0, 10, 0, u"0", u"", SDxfColor(256)));
    block->Add(new SDxfLine(0, 0, 0, 5, u"0", u"", SDxfColor(1)));
    auto* d = new SDxfDimension(GPoint3d(0, 0, 0), GPoint3d(10, 0, 0), GPoint3d(5, 5, 0), SRadian(0.0),
                                GPoint3d(5, 6, 0), u"DIM", u"", SDxfColor(4));
    d->SetBlock(u"*D1");
    data.Add(d);
    SDxfObjects* owner = dynamic_cast<SDxfObjects*>(d->GetParent());
    ASSERT_NE(owner, nullptr);
    const int before = owner->GetSize();

    SPArray<SDxfObject> pieces;
    ASSERT_TRUE(d->TakeApartBlock(pieces));
    EXPECT_EQ(owner->GetSize(), before);  // the temporary insert left again
    ASSERT_EQ(pieces.GetSize(), 2);
    const auto* first = dynamic_cast<const SDxfLine*>(pieces[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLayer().ToUtf8(), "DIM");
    EXPECT_EQ(static_cast<int>(first->GetColor()), 256);
    ExpectPoint(first->GetEnd(), 10, 0);
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) delete pieces[i];

    // The Jw_cad flavour writes the block's lines in its place.
    const std::string text = WriteEntity(data, d, 0);
    EXPECT_EQ(text.find("DIMENSION"), std::string::npos);
    EXPECT_NE(text.find(" 0\nLINE\n 8\nDIM\n"), std::string::npos);
    EXPECT_EQ(owner->GetSize(), before);

    SDxfDimension orphan;
    SPArray<SDxfObject> none;
    EXPECT_FALSE(orphan.TakeApartBlock(none));
    EXPECT_EQ(none.GetSize(), 0);
}

}  // namespace
