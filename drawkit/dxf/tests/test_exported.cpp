// Files as other CAD programs export them: comment lines wherever a group
// code may stand, texts in UTF-8 from AC1021 on and with \U+XXXX escapes in
// AC1015 to AC1018, and ellipses of equal axes; each read, written back and
// turned into a plan drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxfrecords.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/layer.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/text.h"

using dxftest::Files;

namespace {

// Reads bytes; every message of the reader lands in `messages`.
bool Read(SDxfData& data, const std::string& bytes, CStringArray* messages = nullptr) {
    Files files;
    SDxfFile file;
    file.SetShowInterface(false);
    files.OpenRead(file, bytes);
    const bool ok = data.ReadDxf(file);
    if (messages) messages->Copy(file.m_messages);
    return ok;
}

std::string Write(SDxfData& data, int version) {
    Files files;
    return files.Written(version, [&](SDxfFile& f) { EXPECT_TRUE(data.WriteDxf(f)); });
}

// ---- comments ----------------------------------------------------------------------------

// A drawing with every kind of place where a group code is read marked by
// "@": the start, between sections, tables, table entries, blocks,
// entities, the groups of an entity and of its extended data, objects and
// the groups of a GROUP.
const char kMarked[] =
    "@ 0\nSECTION\n 2\nHEADER\n@ 9\n$ACADVER\n 1\nAC1015\n@ 0\nENDSEC\n"
    "@ 0\nSECTION\n 2\nTABLES\n@ 0\nTABLE\n 2\nLTYPE\n 70\n1\n@ 0\nLTYPE\n 2\nCONTINUOUS\n 70\n0\n 0\nENDTAB\n"
    " 0\nTABLE\n 2\nLAYER\n@ 70\n1\n 0\nLAYER\n 2\nWALL\n@ 70\n0\n 62\n1\n 6\nCONTINUOUS\n@ 0\nENDTAB\n@ 0\nENDSEC\n"
    "@ 0\nSECTION\n 2\nBLOCKS\n@ 0\nBLOCK\n 8\n0\n 2\nB\n@ 70\n0\n 10\n0\n 20\n0\n"
    "@ 0\nLINE\n 8\n0\n 10\n0\n 20\n0\n@ 11\n1\n 21\n0\n@ 0\nENDBLK\n 8\n0\n@ 0\nENDSEC\n"
    " 0\nSECTION\n 2\nENTITIES\n@ 0\nLINE\n 5\n40\n 8\nWALL\n@ 10\n1\n 20\n2\n 11\n3\n@ 21\n4\n"
    "@ 0\nINSERT\n 5\n41\n 8\nWALL\n 2\nB\n 10\n5\n 20\n5\n@ 0\nTEXT\n 5\n42\n 8\nWALL\n 10\n0\n 20\n0\n 40\n2.5\n"
    " 1\nA-1\n@ 0\nDIMENSION\n 5\n43\n 8\nWALL\n 2\n*D1\n 10\n0\n 20\n1\n 11\n1\n 21\n1\n 70\n32\n 3\nSTANDARD\n"
    " 13\n0\n 23\n0\n 14\n2\n 24\n0\n 50\n0\n 1001\nACAD\n@ 1000\nDSTYLE\n@ 1002\n{\n@ 1070\n140\n@ 1040\n3.5\n"
    "@ 1002\n}\n@ 0\nENDSEC\n"
    " 0\nSECTION\n 2\nOBJECTS\n@ 0\nDICTIONARY\n 5\nC\n@ 3\nACAD_GROUP\n 350\n1A\n"
    "@ 0\nDICTIONARY\n 5\n1A\n 330\nC\n@ 3\n*A1\n 350\n2F\n"
    "@ 0\nGROUP\n@ 5\n2F\n 330\n1A\n@ 300\nwalls\n 70\n1\n 71\n1\n@ 340\n40\n 340\n41\n@ 340\n42\n@ 0\nENDSEC\n"
    "@ 0\nEOF\n";

std::string Marked(const std::string& comment) {
    std::string s;
    for (char c : std::string(kMarked)) {
        if (c == '@')
            s += comment;
        else
            s += c;
    }
    return s;
}

TEST(DxfExported, CommentsArePassedOverWhereverAGroupCodeIsRead) {
    CStringArray messages;
    for (const char* comment : {"999\nwritten by exporter 4.2\n", " 999\n\n", "999\n 0\n"}) {
        // Each drawing written once per version, in the same order: writing
        // gives out new handles.
        SDxfData plain;
        ASSERT_TRUE(Read(plain, Marked(""), &messages));
        EXPECT_EQ(messages.GetSize(), 0);
        SDxfData data;
        ASSERT_TRUE(Read(data, Marked(comment), &messages)) << comment;
        EXPECT_EQ(messages.GetSize(), 0) << comment;
        ASSERT_EQ(data.GetSize(), 4) << comment;
        const auto* dimension = dynamic_cast<const SDxfDimension*>(data[3]);
        ASSERT_NE(dimension, nullptr) << comment;
        EXPECT_DOUBLE_EQ(dimension->GetTextHeight(), 3.5) << comment;
        ASSERT_NE(data.GetLayer(u"WALL"), nullptr);
        EXPECT_EQ(data.GetBlockSize(), 1);
        ASSERT_EQ(data.GetDictionary(DXF_DICTIONARY_GROUP)->GetSize(), 1);
        const auto* group = dynamic_cast<const SDxfGroup*>((*data.GetDictionary(DXF_DICTIONARY_GROUP))[0]);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetSize(), 3);
        // The drawing is the one without comments, byte for byte when written.
        EXPECT_EQ(Write(data, DXF_VERSION_R14), Write(plain, DXF_VERSION_R14)) << comment;
        EXPECT_EQ(Write(data, DXF_VERSION_R12), Write(plain, DXF_VERSION_R12)) << comment;
    }
}

// ---- texts -------------------------------------------------------------------------------

// A header of the pairs given, and a TEXT on `layer` saying `text`.
std::string TextFile(const std::string& header, const std::string& layer, const std::string& text) {
    std::string s;
    if (!header.empty()) s += " 0\nSECTION\n 2\nHEADER\n" + header + " 0\nENDSEC\n";
    s += " 0\nSECTION\n 2\nENTITIES\n 0\nTEXT\n 8\n" + layer + "\n 10\n0\n 20\n0\n 40\n2.5\n 1\n" + text +
         "\n 0\nENDSEC\n 0\nEOF\n";
    return s;
}

std::string Version(const char* name, const char* codePage = "ANSI_932") {
    return std::string(" 9\n$ACADVER\n 1\n") + name + "\n 9\n$DWGCODEPAGE\n 3\n" + codePage + "\n";
}

const char kWallUtf8[] = "\xE5\xA3\x81";            // 壁
const char kWallCp932[] = "\x95\xC7";               // 壁
const char kGridUtf8[] = "\xE9\x80\x9A\xE3\x82\x8A\xE8\x8A\xAF X1";  // 通り芯 X1
const char kGridCp932[] = "\x92\xCA\x82\xE8\x90\x63 X1";

struct TextCase {
    const char* name;
    std::string bytes;
    const char16_t* layer;
    const char16_t* text;
};

TEST(DxfExported, TextsAreDecodedAsTheVersionOfTheFileAsks) {
    const TextCase cases[] = {
        {"AC1021 is UTF-8 whatever its code page", TextFile(Version("AC1021"), kWallUtf8, kGridUtf8), u"壁",
         u"通り芯 X1"},
        {"AC1032 with a western code page", TextFile(Version("AC1032", "ANSI_1252"), kWallUtf8, kGridUtf8), u"壁",
         u"通り芯 X1"},
        {"a later version than known", TextFile(Version("AC1040"), kWallUtf8, "A"), u"壁", u"A"},
        {"AC1018 escapes", TextFile(Version("AC1018", "ANSI_1252"), "\\U+58C1", "\\U+901A\\U+308A\\U+82AF X1"),
         u"壁", u"通り芯 X1"},
        {"AC1015 escapes beside code page 932",
         TextFile(Version("AC1015"), std::string(kWallCp932) + "\\U+00b0", "1\\U+00B02 \\U+12 \\U+"), u"壁°",
         u"1°2 \\U+12 \\U+"},
        {"AC1015 escapes of controls and of characters code page 932 lacks stay",
         TextFile(Version("AC1015"), "A\\U+00E9\\U+000A", "\\U+22055 \\U+65E5\\U+0000"), u"A\\U+00E9\\U+000A",
         u"\\U+22055 日\\U+0000"},
        {"AC1015 the escape of a backslash stays, as a text's own backslash before an escape is written",
         TextFile(Version("AC1015"), "A\\U+005CB", "\\\\U+005CU+00FC"), u"A\\U+005CB", u"\\\\U+005CU+00FC"},
        {"AC1015 in code page 932", TextFile(Version("AC1015"), kWallCp932, kGridCp932), u"壁", u"通り芯 X1"},
        {"AC1014 keeps escapes as written", TextFile(Version("AC1014"), kWallCp932, "\\U+58C1"), u"壁",
         u"\\U+58C1"},
        {"no header: code page 932", TextFile("", kWallCp932, kGridCp932), u"壁", u"通り芯 X1"},
        {"a byte order mark: UTF-8", "\xEF\xBB\xBF" + TextFile("", kWallUtf8, kGridUtf8), u"壁", u"通り芯 X1"},
        {"a byte order mark before AC1015", "\xEF\xBB\xBF" + TextFile(Version("AC1015"), kWallUtf8, "A"), u"壁",
         u"A"},
        {"bad UTF-8", TextFile(Version("AC1021"), std::string("\xFF") + kWallUtf8 + "\xE5\xA3", "\xC0\xAF\xED\xA0\x80"),
         u"\uFFFD壁\uFFFD", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const TextCase& c : cases) {
        SDxfData data;
        CStringArray messages;
        ASSERT_TRUE(Read(data, c.bytes, &messages)) << c.name;
        ASSERT_EQ(data.GetSize(), 1) << c.name;
        const auto* text = dynamic_cast<const SDxfText*>(data[0]);
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(text->GetLayer(), CString(c.layer)) << c.name << ": " << text->GetLayer().ToUtf8();
        EXPECT_EQ(text->GetText(), CString(c.text)) << c.name << ": " << text->GetText().ToUtf8();
    }
}

TEST(DxfExported, HeaderNamesBeforeTheVersionAreDecodedAsItAsks) {
    SDxfData data;
    const std::string header = std::string(" 9\n$TEXTSTYLE\n 7\n") + "\xE6\xA8\x99\xE6\xBA\x96" +  // 標準
                               "\n 9\n$DIMSTYLE\n 2\n " + kWallUtf8 + " \n" + Version("AC1027");
    ASSERT_TRUE(Read(data, TextFile(header, "0", "A")));
    EXPECT_EQ(data.GetDefaultTextStyle(), CString(u"標準"));
    EXPECT_EQ(data.GetDefaultDimStyle(), CString(u"壁"));
}

TEST(DxfExported, AUtf8DrawingIsWrittenInCodePage932AndMadeIntoAPlan) {
    SDxfData data;
    ASSERT_TRUE(Read(data, TextFile(Version("AC1021"), kWallUtf8, kGridUtf8)));
    for (int version : {DXF_VERSION_R12, DXF_VERSION_R14}) {
        const std::string out = Write(data, version);
        EXPECT_NE(out.find(std::string("\n 8\n") + kWallCp932 + "\n"), std::string::npos) << version;
        EXPECT_NE(out.find(std::string("\n 1\n") + kGridCp932 + "\n"), std::string::npos) << version;
        SDxfData back;
        ASSERT_TRUE(Read(back, out));
        ASSERT_EQ(back.GetSize(), 1);
        EXPECT_EQ(back[0]->GetLayer(), CString(u"壁"));
        EXPECT_EQ(static_cast<const SDxfText*>(back[0])->GetText(), CString(u"通り芯 X1"));
    }

    SDrawkit doc(SFormType(), 0.01);
    ASSERT_TRUE(doc.MakeDrawkit(data));
    const SPlanLayer* layer = doc.GetLayer(CString(u"壁"));
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->GetSize(), 1);
    const auto* text = dynamic_cast<const SPlanText*>((*layer)[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(0), CString(u"通り芯 X1"));
}

// ---- ellipses of equal axes --------------------------------------------------------------

void ExpectNear(const GPoint2d& a, const GPoint2d& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-6) << what;
    EXPECT_NEAR(a.y, b.y, 1e-6) << what;
}

// The start, end and pass point of the one curve of a drawing's plan.
void ExpectPlanArc(SDxfData& data, const char* what) {
    SDrawkit doc(SFormType(), 0.01);
    ASSERT_TRUE(doc.MakeDrawkit(data)) << what;
    const SPlanLayer* layer = doc.GetLayer(CString(u"0"));
    ASSERT_NE(layer, nullptr) << what;
    ASSERT_EQ(layer->GetSize(), 1) << what;
    const auto* arc = dynamic_cast<const SPlanCircle*>((*layer)[0]);
    ASSERT_NE(arc, nullptr) << what;
    const GFrame2d f = arc->GetGlobalFrame();
    ASSERT_EQ(f.GetSize(), 2) << what;
    // The left half: from the top through the left to the bottom.
    ExpectNear(f.GetPoint(0), GPoint2d(0, 10), what);
    ExpectNear(f.GetPoint(1), GPoint2d(0, -10), what);
    ExpectNear(f.GetPassPoint(0), GPoint2d(-10, 0), what);
}

TEST(DxfExported, AnEllipseOfEqualAxesIsWrittenAsTheArcItIs) {
    SDxfData data;
    ASSERT_TRUE(dxftest::ReadDrawing(data, std::string(KIV_TEST_DATA) + "/ellipse-ratio-one-half.dxf"));
    ExpectPlanArc(data, "read");
    for (int version : {DXF_VERSION_R12, DXF_VERSION_R14}) {
        const std::string out = Write(data, version);
        EXPECT_NE(out.find("\n 50\n90.0\n 51\n270.0\n"), std::string::npos) << version << "\n" << out;
        SDxfData back;
        ASSERT_TRUE(Read(back, out));
        ASSERT_EQ(back.GetSize(), 1);
        const auto* arc = dynamic_cast<const SDxfArc*>(back[0]);
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->GetStart().GetAngle(), 90.0, 1e-9);
        EXPECT_NEAR(arc->GetEnd().GetAngle(), 270.0, 1e-9);
        ExpectPlanArc(back, version == DXF_VERSION_R12 ? "AC1009" : "AC1014");
    }
}

}  // namespace
