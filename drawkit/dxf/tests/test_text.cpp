// TEXT: decoding of control codes, alignment on reading and the estimated
// first alignment point on writing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "drawkit/dxf/dxfattribute.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "platform/core/cp932.h"

using dxftest::ErrorOf;
using dxftest::Files;
using dxftest::Wide;

namespace {

TEST(DxfText, Decoding) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"50%%d", "50°"},     {"%%p0.5", "±0.5"},     {"%%c20", "φ20"},       {"100%%%", "100%"},
        {"%%uA%%u", "A"},     {"%%oA%%O", "A"},       {"%%065", "A"},         {"%%123", "{"},
        {"%%1234", "%%1234"}, {"%%x", "%%x"},         {"ab%%", "ab%%"},       {"5%", "5%"},
        {"%%321", "A"},       {"%%0", ""},            {"\\U+00B0C", "°C"},    {"\\U+00b0", "\\U+00b0"},
        {"\\U+0B0", "\\U+0B0"}, {"\\P", "\\P"},       {"a\\U+5B9F", "a実"},   {"%%D%%%%%c", "°%φ"},
        // An escape of a control character stays as written.
        {"x\\U+000Ay", "x\\U+000Ay"}, {"\\U+000D", "\\U+000D"}, {"E\\U+0000F", "E\\U+0000F"},
        {"\\U+001F\\U+007F", "\\U+001F\\U+007F"}, {"\\U+0020", " "},
    };
    for (const Case& c : cases) EXPECT_EQ(SDxfText::ConvertText(Wide(c.in)).ToUtf8(), c.out) << c.in;
}

// A text (0), an attribute (1) or an attribute definition (2) read from
// the groups that follow its group 0.
std::unique_ptr<SDxfText> ReadAs(int kind, const std::string& bytes) {
    std::unique_ptr<SDxfText> text;
    if (kind == 1)
        text = std::make_unique<kivDxfInsert>();
    else if (kind == 2)
        text = std::make_unique<kivDxfBlock>();
    else
        text = std::make_unique<SDxfText>();
    dxftest::ReadEntity(*text, bytes);
    return text;
}

SDxfText Read(const std::string& bytes) {
    SDxfText text;
    dxftest::ReadEntity(text, bytes);
    return text;
}

TEST(DxfText, ReadingAlignment) {
    SDxfText aligned = Read(" 8\n0\n 1\nX\n 10\n0\n 20\n0\n 11\n10\n 21\n10\n 72\n3\n 50\n7\n 0\nEOF\n");
    EXPECT_EQ(aligned.GetBase(), 1);
    EXPECT_DOUBLE_EQ(aligned.GetPosition().x, 5.0);
    EXPECT_DOUBLE_EQ(aligned.GetPosition().y, 5.0);
    EXPECT_NEAR(aligned.GetAngle().GetAngle(), 45.0, 1e-9);

    SDxfText same = Read(" 8\n0\n 10\n2\n 20\n2\n 11\n2\n 21\n2\n 72\n5\n 50\n7\n 0\nEOF\n");
    EXPECT_EQ(same.GetBase(), 1);
    EXPECT_NEAR(same.GetAngle().GetAngle(), 7.0, 1e-9);

    SDxfText middle = Read(" 8\n0\n 10\n1\n 20\n1\n 11\n4\n 21\n5\n 31\n6\n 72\n1\n 73\n2\n 51\n15\n 0\nEOF\n");
    EXPECT_EQ(middle.GetBase(), 513);
    EXPECT_DOUBLE_EQ(middle.GetPosition().z, 6.0);
    EXPECT_DOUBLE_EQ(middle.GetGradient().GetAngle(), 0.0);

    SDxfText left = Read(" 8\n0\n 10\n1\n 20\n2\n 40\n2.5\n 41\n0.8\n 62\n-1\n 0\nEOF\n");
    EXPECT_DOUBLE_EQ(left.GetPosition().y, 2.0);
    EXPECT_EQ(static_cast<int>(left.GetColor()), 511);

    SDxfText none;
    Files files;
    SDxfFile file;
    files.OpenRead(file, " 1\nX\n 0\nEOF\n");
    EXPECT_EQ(ErrorOf([&] { none.ReadDxf(file); }), "無効なレイヤー名です");
}

std::string WriteText(SDxfText* text, int version, bool nullText = false) {
    SDxfData data;
    data.Add(text);
    Files files;
    SDxfFile file(version);
    file.SetWriteNullText(nullText);
    return files.Written(file, [&](SDxfFile& f) { EXPECT_TRUE(text->WriteDxf(f)); });
}

TEST(DxfText, WrittenWithTheEstimatedFirstPoint) {
    auto* centred = new SDxfText(u"AB", GPoint3d(100, 0, 0), 1, u"T", u"", 256);
    centred->SetHeight(10);
    EXPECT_EQ(WriteText(centred, 256), " 0\nTEXT\n 8\nT\n 67\n0\n 10\n95.0\n 20\n0.0\n 30\n0.0\n 40\n10.0\n 1\nAB\n"
                                       " 72\n1\n 11\n100.0\n 21\n0.0\n 31\n0.0\n 73\n0\n");
    auto* middle = new SDxfText(u"AB", GPoint3d(100, 0, 0), 513, u"T", u"MINCHO", 3);
    middle->SetHeight(10);
    middle->SetRatio(0.5);
    middle->SetAngle(SRadian(90.0));
    middle->SetGradient(SRadian(350.0));
    EXPECT_EQ(WriteText(middle, 258),
              " 0\nTEXT\n 5\n25\n 100\nAcDbEntity\n 8\nT\n 62\n3\n 67\n0\n 100\nAcDbText\n 10\n105.0\n 20\n-2.5\n 30\n0.0\n"
              " 40\n10.0\n 1\nAB\n 7\nMINCHO\n 41\n0.5\n 50\n90.0\n 51\n-10.0\n 72\n1\n 11\n100.0\n 21\n0.0\n 31\n0.0\n"
              " 100\nAcDbText\n 73\n2\n");
    EXPECT_EQ(WriteText(new SDxfText(u"", GPoint3d(1, 2, 0), 0, u"", u"", 256), 256), "");
    EXPECT_EQ(WriteText(new SDxfText(u"", GPoint3d(1, 2, 0), 0, u"", u"", 256), 256, true),
              " 0\nTEXT\n 67\n0\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 40\n0.0\n 1\n\n");
}

TEST(DxfText, TheJwCadFlavourWritesDecodedText) {
    const std::string jw = WriteText(new SDxfText(u"30%%d (W)", GPoint3d(), 0, u"T", u"", 256), 0);
    EXPECT_NE(cp932::ToWide(jw.data(), static_cast<int>(jw.size())).ToUtf8().find(" 1\n30° (W)\n"), std::string::npos);
    EXPECT_NE(WriteText(new SDxfText(u"30%%d (W)", GPoint3d(), 0, u"T", u"", 256), 256).find(" 1\n30%%d (W)\n"), std::string::npos);
    // An escape of a line feed is written as it stands, on the value's line.
    EXPECT_NE(WriteText(new SDxfText(u"x\\U+000Ay", GPoint3d(), 0, u"T", u"", 256), 0).find(" 1\nx\\U+000Ay\n"),
              std::string::npos);
}

}  // namespace

// Attributes aligned between two points keep the angle they name, where
// plain text takes the direction of its points.
TEST(DxfText, AttributesKeepTheirAngle) {
    const std::string groups = " 8\n0\n 1\nX\n 2\nTAG\n 10\n0\n 20\n0\n 11\n10\n 21\n10\n 50\n30\n 72\n";
    for (const char* align : {"3", "5"}) {
        SCOPED_TRACE(align);
        for (int kind = 1; kind < 3; ++kind) {
            const std::unique_ptr<SDxfText> text = ReadAs(kind, groups + align + "\n 0\nEOF\n");
            EXPECT_EQ(text->GetBase(), 1);
            EXPECT_DOUBLE_EQ(text->GetPosition().x, 5.0);
            EXPECT_DOUBLE_EQ(text->GetPosition().y, 5.0);
            EXPECT_NEAR(text->GetAngle().GetAngle(), 30.0, 1e-9);
        }
    }
}

// Group 72 fills the low byte of the alignment and 73 (74 for attributes)
// the next: a value beyond a byte keeps its low eight bits and never spills
// into the other byte, nor overflows on the way.
TEST(DxfText, AlignmentGroupsStayInTheirBytes) {
    struct Case {
        const char* groups;
        int base;
    } cases[] = {
        {" 72\n513\n", 0x001},
        {" 72\n-1\n", 0x0FF},
        {" 72\n259\n", 0x001},  // aligned (3): centred between the points
        {" 73\n2147483647\n", 0xFF00},
        {" 73\n-2147483648\n 72\n2\n", 0x002},
        {" 72\n1\n 73\n258\n", 0x201},
        {" 72\n1\n 73\n-1\n", 0xFF01},
        {" 73\n2\n 72\n769\n", 0x201},
        {" 72\n2147483647\n 73\n3\n", 0x3FF},
    };
    const std::string head = " 8\n0\n 1\nX\n 2\nTAG\n 10\n0\n 20\n0\n 11\n10\n 21\n10\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups);
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(kind);
            EXPECT_EQ(ReadAs(kind, head + c.groups + " 0\nEOF\n")->GetBase(), c.base);
        }
    }
    // An attribute's vertical alignment (74) is bounded the same way.
    const std::pair<const char*, int> attributes[] = {
        {" 72\n2\n 74\n-1\n", 0xFF02},
        {" 72\n2\n 74\n2147483647\n", 0xFF02},
        {" 73\n1\n 74\n259\n", 0x300},
    };
    for (const auto& [groups, base] : attributes) {
        SCOPED_TRACE(groups);
        for (int kind = 1; kind < 3; ++kind) EXPECT_EQ(ReadAs(kind, head + groups + " 0\nEOF\n")->GetBase(), base);
    }
}

namespace {

// The value of a text, an attribute or an attribute definition is the
// user's: blanks at either end come through reading and writing as written,
// with LF or CR LF line ends. Names are still trimmed.
TEST(DxfText, ValuesKeepTheirBlanks) {
    struct Case {
        const char* bytes;
        const char* text;
    } cases[] = {
        {" : abc", " : abc"}, {"abc  ", "abc  "}, {"  both  ", "  both  "}, {"\tTab", "\tTab"}, {" ", " "},
        {"\x81\x40\x8e\x9a ", "\u3000字 "},  // a full-width blank in the file's code page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(kind);
            for (bool crlf : {false, true}) {
                const std::string lf = std::string(" 8\n 0 \n 1\n") + c.bytes + "\n 2\n TAG \n 7\nST \n 0\nEOF\n";
                std::unique_ptr<SDxfText> text = ReadAs(kind, crlf ? dxftest::WithCrLf(lf) : lf);
                EXPECT_EQ(text->GetText().ToUtf8(), c.text);
                EXPECT_EQ(text->GetLayer().ToUtf8(), "0");
                EXPECT_EQ(text->GetStyle().ToUtf8(), "ST");
                if (const auto* a = dynamic_cast<const kivDxfInsert*>(text.get())) EXPECT_EQ(a->GetKeyText().ToUtf8(), "TAG");
                if (const auto* d = dynamic_cast<const kivDxfBlock*>(text.get())) EXPECT_EQ(d->GetKeyText().ToUtf8(), "TAG");
                if (crlf) continue;
                for (int version : {0, 256, 258}) {
                    SCOPED_TRACE(version);
                    SDxfText* written = text.release();
                    const std::string bytes = WriteText(written, version);
                    text = ReadAs(kind, dxftest::GroupsAfterName(bytes));
                    EXPECT_EQ(text->GetText().ToUtf8(), c.text);
                }
            }
        }
    }
}

}  // namespace

// Text, attributes and their definitions drawn in a plane of their own are
// placed where the plane puts them in the world: seen from below (extrusion
// 0, 0, -1) x changes sign and the text is mirrored (backward, its angle
// turned the other way); in an upright plane facing x the plane's x axis is
// the world's y.
TEST(DxfText, TextInAPlaneOfItsOwnIsPlacedInTheWorld) {
    const std::string below = " 210\n0\n 220\n0\n 230\n-1\n";
    struct Case {
        int kind;  // text, attribute, definition
        std::string groups;
        double x, y, angle;
        int generation;
    } cases[] = {
        {0, " 10\n10\n 20\n5\n" + below, -10, 5, 0, SDxfText::kBackward},
        {0, " 10\n10\n 20\n5\n 50\n30\n" + below, -10, 5, 330, SDxfText::kBackward},
        {0, " 10\n0\n 20\n0\n 11\n10\n 21\n5\n 72\n1\n" + below, -10, 5, 0, SDxfText::kBackward},
        {0, " 10\n10\n 20\n5\n 71\n2\n" + below, -10, 5, 0, 0},
        {0, " 10\n10\n 20\n5\n 71\n4\n" + below, -10, 5, 0, SDxfText::kBackward | SDxfText::kUpsideDown},
        {1, " 2\nTAG\n 10\n10\n 20\n5\n 50\n30\n" + below, -10, 5, 330, SDxfText::kBackward},
        {2, " 2\nTAG\n 3\nP\n 10\n10\n 20\n5\n" + below, -10, 5, 0, SDxfText::kBackward},
        {0, " 10\n10\n 20\n5\n 210\n1\n 220\n0\n 230\n0\n", 0, 10, 90, 0},
        {0, " 10\n10\n 20\n5\n 50\n30\n 71\n6\n", 10, 5, 30, SDxfText::kBackward | SDxfText::kUpsideDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups);
        const std::unique_ptr<SDxfText> text = ReadAs(c.kind, " 8\n0\n 1\nAB\n" + c.groups + " 0\nEOF\n");
        EXPECT_NEAR(text->GetPosition().x, c.x, 1e-9);
        EXPECT_NEAR(text->GetPosition().y, c.y, 1e-9);
        EXPECT_NEAR(text->GetAngle().GetAngle(), c.angle, 1e-9);
        EXPECT_EQ(text->GetGeneration(), c.generation);
    }
}

namespace {

using dxftest::SameCorners;
using dxftest::TextRegion;

// Text seen from below covers, seen from above, the mirror image of what it
// covers in its plane: mirrored text (the backward flag) that the versions
// from AC1009 write as such, and the Jw_cad flavour as readable text over
// the same place (left and right alignment exchanged; top and bottom for
// text upside down).
TEST(DxfText, TextSeenFromBelowCoversTheSamePlace) {
    const std::string below = " 210\n0\n 220\n0\n 230\n-1\n";
    const std::string cases[] = {
        " 10\n10\n 20\n5\n",
        " 10\n10\n 20\n5\n 50\n30\n",
        " 10\n0\n 20\n0\n 11\n10\n 21\n5\n 72\n2\n 50\n-60\n",
        " 10\n0\n 20\n0\n 11\n10\n 21\n5\n 72\n1\n 73\n3\n",
        " 10\n0\n 20\n0\n 11\n10\n 21\n5\n 72\n4\n 50\n15\n",
        " 10\n10\n 20\n5\n 71\n2\n",
        " 10\n10\n 20\n5\n 71\n4\n 50\n120\n",
        " 10\n0\n 20\n0\n 11\n10\n 21\n5\n 72\n2\n 73\n2\n 71\n6\n",
    };
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        for (const std::string& groups : cases) {
            SCOPED_TRACE(groups);
            const std::string head = " 8\n0\n 1\nABC\n 2\nTAG\n 40\n2.5\n 41\n0.8\n";
            // In its own plane, where x is the world's -x.
            std::vector<GPoint2d> expected = TextRegion(*ReadAs(kind, head + groups + " 0\nEOF\n"));
            for (GPoint2d& p : expected) p.x = -p.x;
            std::unique_ptr<SDxfText> text = ReadAs(kind, head + groups + below + " 0\nEOF\n");
            EXPECT_TRUE(SameCorners(TextRegion(*text), expected));
            for (int version : {0, 256, 257, 258}) {
                SCOPED_TRACE(version);
                auto* copy = static_cast<SDxfText*>(text->GetRuntimeClass()->CreateObject());
                *copy = static_cast<const SDxfObject&>(*text);
                const std::string written = WriteText(copy, version);
                EXPECT_EQ(written.find(" 71\n") != std::string::npos, version != 0 && text->GetGeneration() != 0);
                EXPECT_TRUE(SameCorners(TextRegion(*ReadAs(kind, dxftest::GroupsAfterName(written))), expected));
            }
        }
    }

    // The drawing's "AB" at (10, 5) in its plane lies left of x = -10,
    // above the baseline y = 5.
    SDxfData data;
    ASSERT_TRUE(dxftest::ReadDrawing(data, std::string(KIV_TEST_DATA) + "/text-negative-extrusion.dxf"));
    ASSERT_EQ(data.GetSize(), 1);
    const auto* text = dynamic_cast<const SDxfText*>(data[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(SameCorners(TextRegion(*text), {{-12.5, 5}, {-10, 5}, {-12.5, 7.5}, {-10, 7.5}}));
}

}  // namespace
