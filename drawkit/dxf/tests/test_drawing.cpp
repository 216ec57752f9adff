// The drawing: what a new one holds, whole files written per version (golden
// bytes), the header and section readers with their errors, and the
// defaults a write adds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimstyle.h"
#include "drawkit/dxf/dxfhatch.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfrecords.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "object/angle.h"
#include "platform/os/message.h"
#include "platform/os/uihook.h"

using dxftest::ErrorOf;
using dxftest::Files;

namespace {

std::string Write(SDxfData& data, int version, bool* result = nullptr) {
    Files files;
    return files.Written(version, [&](SDxfFile& f) {
        const bool ok = data.WriteDxf(f);
        if (result) *result = ok;
    });
}

// Reads bytes into a drawing with the interface flag off; the messages land in `messages`.
bool Read(SDxfData& data, const std::string& bytes, CStringArray* messages = nullptr, int* version = nullptr,
          int startVersion = 258) {
    Files files;
    SDxfFile file(startVersion);
    file.SetShowInterface(false);
    files.OpenRead(file, bytes);
    const bool ok = data.ReadDxf(file);
    if (messages) messages->Copy(file.m_messages);
    if (version) *version = file.GetVersion();
    return ok;
}

std::string FirstMessage(const CStringArray& messages) {
    return messages.GetSize() > 0 ? messages[0].ToUtf8() : std::string();
}

TEST(DxfDrawing, ANewDrawingHoldsItsSectionsTablesAndDictionaries) {
    SDxfData data;
    ASSERT_EQ(static_cast<const SDxfObjects&>(data).GetSize(), 5);
    for (int t = 0; t < 5; ++t) EXPECT_EQ(data.GetSection(t)->GetType(), t);
    for (int t = 0; t < 9; ++t) {
        ASSERT_NE(data.GetTable(t), nullptr);
        EXPECT_EQ(data.GetTable(t)->GetType(), t);
        EXPECT_EQ(data.GetTable(t)->GetHandle(), static_cast<DWORD>(t == 0 ? 0 : t + 1));
    }
    EXPECT_EQ(data.GetTable(0)->GetHandle(1), 1u);
    for (int d = 0; d < 3; ++d) EXPECT_EQ(data.GetDictionary(d)->GetHandle(), static_cast<DWORD>(10 + d));
    EXPECT_EQ(data.GetSection(DXF_SECTION_OBJECTS)->GetHandle(), 13u);
    EXPECT_EQ(data.GetNextHandle(), 14u);
    EXPECT_EQ(data.GetFormSize(), CSize(841, 594));
    EXPECT_EQ(data.GetDefaultTextStyle().ToUtf8(), "STANDARD");
    EXPECT_EQ(data.GetSize(), 0);
    EXPECT_EQ(data.GetNewDimIndex(), 0);
    EXPECT_EQ(data.GetNewDimIndex(), 1);
    EXPECT_EQ(data.GetNewHatchIndex(), 0);
}

// ---- whole files ---------------------------------------------------------------------

const char kEmptyR12[] = R"( 0
SECTION
 2
HEADER
 9
$ACADVER
 1
AC1009
 9
$DWGCODEPAGE
 3
ANSI_932
 9
$EXTMIN
 10
0.0
 20
0.0
 9
$EXTMAX
 10
0.0
 20
0.0
 9
$LIMMIN
 10
0.0
 20
0.0
 9
$LIMMAX
 10
0.0
 20
0.0
 9
$LTSCALE
 40
1.0
 0
ENDSEC
 0
SECTION
 2
TABLES
 0
TABLE
 2
APPID
 70
1
 0
ENDTAB
 0
TABLE
 2
LTYPE
 70
3
 0
LTYPE
 2
BYBLOCK
 70
64
 3

 72
65
 73
0
 40
0.0
 0
LTYPE
 2
BYLAYER
 70
64
 3

 72
65
 73
0
 40
0.0
 0
LTYPE
 2
CONTINUOUS
 70
64
 3

 72
65
 73
0
 40
0.0
 0
ENDTAB
 0
TABLE
 2
STYLE
 70
1
 0
STYLE
 2
STANDARD
 70
0
 40
2.0
 41
1.0
 50
0.0
 71
0
 42
2.0
 3
simplex
 4
bigfont
 0
ENDTAB
 0
TABLE
 2
DIMSTYLE
 70
0
 0
ENDTAB
 0
TABLE
 2
LAYER
 70
1
 0
LAYER
 2
0
 70
64
 62
7
 6
CONTINUOUS
 0
ENDTAB
 0
TABLE
 2
UCS
 70
0
 0
ENDTAB
 0
TABLE
 2
VIEW
 70
0
 0
ENDTAB
 0
TABLE
 2
VPORT
 70
0
 0
ENDTAB
 0
ENDSEC
 0
EOF
)";

TEST(DxfDrawing, EmptyDrawingInAc1009) {
    SDxfData data;
    EXPECT_EQ(Write(data, 256), kEmptyR12);
}

TEST(DxfDrawing, EmptyDrawingInTheJwCadFlavourNamesNoVersionNorCodePage) {
    SDxfData data;
    std::string expected = kEmptyR12;
    const std::string version = " 9\n$ACADVER\n 1\nAC1009\n 9\n$DWGCODEPAGE\n 3\nANSI_932\n";
    expected.erase(expected.find(version), version.size());
    EXPECT_EQ(Write(data, 0), expected);
}

// Handles: the constructor draws 0-13; the write renumbers from 14 (tables
// 14-23, OBJECTS 24, dictionaries 25-27), then adds style 28, multiline
// style 29, line types 30-32, layer 33 and the space blocks 34-39. AC1014
// writes each handle plus 23.
const char kEmptyR14[] = R"( 0
SECTION
 2
HEADER
 9
$ACADVER
 1
AC1014
 9
$DWGCODEPAGE
 3
ANSI_932
 9
$EXTMIN
 10
0.0
 20
0.0
 9
$EXTMAX
 10
0.0
 20
0.0
 9
$LIMMIN
 10
0.0
 20
0.0
 9
$LIMMAX
 10
0.0
 20
0.0
 9
$LTSCALE
 40
1.0
 9
$HANDSEED
 5
3F
 0
ENDSEC
 0
SECTION
 2
TABLES
 0
TABLE
 2
APPID
 5
25
 100
AcDbSymbolTable
 70
1
 0
APPID
 5
26
 100
AcDbSymbolTableRecord
 100
AcDbRegAppTableRecord
 2
ACAD
 70
0
 0
ENDTAB
 0
TABLE
 2
BLOCK_RECORD
 5
27
 100
AcDbSymbolTable
 70
0
 0
BLOCK_RECORD
 5
3B
 100
AcDbSymbolTableRecord
 100
AcDbBlockTableRecord
 2
*MODEL_SPACE
 0
BLOCK_RECORD
 5
3E
 100
AcDbSymbolTableRecord
 100
AcDbBlockTableRecord
 2
*PAPER_SPACE
 0
ENDTAB
 0
TABLE
 2
LTYPE
 5
28
 100
AcDbSymbolTable
 70
3
 0
LTYPE
 5
35
 100
AcDbSymbolTableRecord
 100
AcDbLinetypeTableRecord
 2
BYBLOCK
 70
64
 3

 72
65
 73
0
 40
0.0
 0
LTYPE
 5
36
 100
AcDbSymbolTableRecord
 100
AcDbLinetypeTableRecord
 2
BYLAYER
 70
64
 3

 72
65
 73
0
 40
0.0
 0
LTYPE
 5
37
 100
AcDbSymbolTableRecord
 100
AcDbLinetypeTableRecord
 2
CONTINUOUS
 70
64
 3

 72
65
 73
0
 40
0.0
 0
ENDTAB
 0
TABLE
 2
STYLE
 5
29
 100
AcDbSymbolTable
 70
1
 0
STYLE
 5
33
 100
AcDbSymbolTableRecord
 100
AcDbTextStyleTableRecord
 2
STANDARD
 70
0
 40
2.0
 41
1.0
 50
0.0
 71
0
 42
2.0
 3
simplex
 4
bigfont
 0
ENDTAB
 0
TABLE
 2
DIMSTYLE
 5
2A
 100
AcDbSymbolTable
 70
0
 0
ENDTAB
 0
TABLE
 2
LAYER
 5
2B
 100
AcDbSymbolTable
 70
1
 0
LAYER
 5
38
 100
AcDbSymbolTableRecord
 100
AcDbLayerTableRecord
 2
0
 70
64
 62
7
 6
CONTINUOUS
 0
ENDTAB
 0
TABLE
 2
UCS
 5
2C
 100
AcDbSymbolTable
 70
0
 0
ENDTAB
 0
TABLE
 2
VIEW
 5
2D
 100
AcDbSymbolTable
 70
0
 0
ENDTAB
 0
TABLE
 2
VPORT
 5
2E
 100
AcDbSymbolTable
 70
0
 0
ENDTAB
 0
ENDSEC
 0
SECTION
 2
BLOCKS
 0
BLOCK
 5
39
 100
AcDbEntity
 8
0
 100
AcDbBlockBegin
 2
*MODEL_SPACE
 70
0
 10
0.0
 20
0.0
 30
0.0
 3
*MODEL_SPACE
 1

 0
ENDBLK
 5
3A
 100
AcDbEntity
 8
0
 100
AcDbBlockEnd
 0
BLOCK
 5
3C
 100
AcDbEntity
 8
0
 100
AcDbBlockBegin
 2
*PAPER_SPACE
 70
0
 10
0.0
 20
0.0
 30
0.0
 3
*PAPER_SPACE
 1

 0
ENDBLK
 5
3D
 100
AcDbEntity
 8
0
 100
AcDbBlockEnd
 0
ENDSEC
 0
SECTION
 2
OBJECTS
 0
DICTIONARY
 5
2F
 100
AcDbDictionary
 3
ACAD_GROUP
 350
30
 3
ACAD_MLINESTYLE
 350
31
 3
ACDBVARIABLEDICTIONARY
 350
32
 0
DICTIONARY
 5
30
 102
{ACAD_REACTORS
 330
2F
 102
}
 100
AcDbDictionary
 0
DICTIONARY
 5
31
 102
{ACAD_REACTORS
 330
2F
 102
}
 100
AcDbDictionary
 3
STANDARD
 350
34
 0
DICTIONARY
 5
32
 102
{ACAD_REACTORS
 330
2F
 102
}
 100
AcDbDictionary
 0
MLINESTYLE
 5
34
 102
{ACAD_REACTORS
 330
31
 102
}
 100
AcDbMlineStyle
 2
STANDARD
 70
0
 3

 51
90.0
 52
90.0
 71
2
 49
0.5
 6
BYLAYER
 49
-0.5
 6
BYLAYER
 0
ENDSEC
 0
EOF
)";

TEST(DxfDrawing, EmptyDrawingInAc1014) {
    SDxfData data;
    EXPECT_EQ(Write(data, 258), kEmptyR14);
    EXPECT_EQ(data.GetNextHandle(), 40u);
}

TEST(DxfDrawing, WrittenTwiceAddsNoSecondDefault) {
    SDxfData data;
    Write(data, 258);
    const std::string again = Write(data, 258);
    EXPECT_EQ(data.GetStyleSize(), 1);
    EXPECT_EQ(data.GetLineTypeSize(), 3);
    EXPECT_EQ(data.GetLayerSize(), 1);
    EXPECT_EQ(data.GetBlockSize(), 2);
    EXPECT_EQ(data.GetDictionary(DXF_DICTIONARY_MLINESTYLE)->GetSize(), 1);
    // Every object is renumbered once more: the handle seed moves from 40 to 66.
    EXPECT_EQ(data.GetNextHandle(), 66u);
    EXPECT_NE(again.find(" 9\n$HANDSEED\n 5\n59\n"), std::string::npos);
}

TEST(DxfDrawing, ExistingDefaultsAreFoundIgnoringCase) {
    SDxfData data;
    data.GetTable(DXF_TABLE_STYLE)->Add(new SDxfStyle(u"standard", 3.0, u"txt", u"big", 1.0, SRadian()));
    data.GetTable(DXF_TABLE_LTYPE)->Add(new SDxfLineType(u"Continuous", u""));
    data.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"0", u"CONTINUOUS", SDxfColor(1)));
    Write(data, 256);
    EXPECT_EQ(data.GetStyleSize(), 1);
    ASSERT_EQ(data.GetLineTypeSize(), 3);
    EXPECT_EQ(data.GetLineType(0)->GetName().ToUtf8(), "Continuous");
    EXPECT_EQ(data.GetLineType(1)->GetName().ToUtf8(), "BYBLOCK");
    EXPECT_EQ(data.GetLayerSize(), 1);
    EXPECT_EQ(data.GetBlockSize(), 0);  // no space blocks below AC1012
}

// Layers and line types that the Jw_cad flavour would write alike ("Câble"
// and "Cable", "Pünkte" and "Punkte"), and a line on each layer, one naming
// its layer and line type in another case.
void AddNamesWrittenAlike(SDxfData& data) {
    data.GetTable(DXF_TABLE_LTYPE)->Add(new SDxfLineType(u"Pünkte", u""));
    data.GetTable(DXF_TABLE_LTYPE)->Add(new SDxfLineType(u"Punkte", u""));
    data.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"Câble", u"Punkte", SDxfColor(1)));
    data.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"Cable", u"Pünkte", SDxfColor(5)));
    data.Add(new SDxfLine(0, 0, 1, 0, u"Câble", u"Pünkte", 256));
    data.Add(new SDxfLine(0, 1, 1, 1, u"cable", u"PUNKTE", 256));
}

// The Jw_cad flavour holds code page 932 only: of layers and line types it
// would write alike ("Câble" and "Cable"), the later is written with a
// suffix, and so is what names it; the markers keep their names.
TEST(DxfDrawing, TheJwCadFlavourKeepsApartNamesItWouldWriteAlike) {
    SDxfData data;
    AddNamesWrittenAlike(data);
    data.GetTable(DXF_TABLE_LTYPE)->Add(new SDxfLineType(u"ByLayer", u""));
    const std::string written = Write(data, DXF_VERSION_JWCAD);
    SDxfData back;
    ASSERT_TRUE(dxftest::ReadBytes(back, written));
    std::vector<std::string> layers, lineTypes;
    for (int i = 0; i < back.GetLayerSize(); ++i)
        layers.push_back(back.GetLayer(i)->GetName().ToUtf8() + " " + back.GetLayer(i)->GetLineType().ToUtf8());
    for (int i = 0; i < back.GetLineTypeSize(); ++i) lineTypes.push_back(back.GetLineType(i)->GetName().ToUtf8());
    EXPECT_EQ(layers, (std::vector<std::string>{"Cable Punkte_2", "Cable_2 Punkte", "0 CONTINUOUS"}));
    EXPECT_EQ(lineTypes, (std::vector<std::string>{"Punkte", "Punkte_2", "ByLayer", "BYBLOCK", "CONTINUOUS"}));
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[0]->GetLayer().ToUtf8() + " " + back[0]->GetLineType().ToUtf8(), "Cable Punkte");
    EXPECT_EQ(back[1]->GetLayer().ToUtf8() + " " + back[1]->GetLineType().ToUtf8(), "Cable_2 Punkte_2");
    // The escaping versions write the names as they are.
    SDxfData again;
    again.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"Câble", u"CONTINUOUS", SDxfColor(1)));
    again.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"Cable", u"CONTINUOUS", SDxfColor(5)));
    EXPECT_NE(Write(again, DXF_VERSION_R14).find(" 2\nCable\n"), std::string::npos);
    EXPECT_EQ(again.GetLayer(1)->GetName().ToUtf8(), "Cable");
}

// The suffixes the Jw_cad flavour gives are of that file only: the drawing
// keeps its names, also in what the write made for it (the insert of a
// hatch's pattern block), and a version that can hold them writes them
// as they are afterwards.
TEST(DxfDrawing, AWriteOfTheJwCadFlavourLeavesTheDrawingsNamesAsTheyWere) {
    SDxfData data;
    AddNamesWrittenAlike(data);
    GFrame2d square;
    for (const GPoint2d& p : {GPoint2d(0, 0), GPoint2d(10, 0), GPoint2d(10, 10), GPoint2d(0, 10)}) square.Add(p);
    square.SetLoop(true);
    auto* hatch = new SDxfHatching(u"LINES", square, u"cable", u"PUNKTE", SDxfColor(5));
    hatch->m_hatchings.Add(kivDxfHatching(GPoint2d(0, 2), GPoint2d(0, 1), SRadian(0.0)));
    data.Add(hatch);
    const auto names = [&data] {
        std::vector<std::string> out;
        for (int i = 0; i < data.GetLayerSize(); ++i)
            out.push_back("layer " + data.GetLayer(i)->GetName().ToUtf8() + " " + data.GetLayer(i)->GetLineType().ToUtf8());
        for (int i = 0; i < data.GetLineTypeSize(); ++i) out.push_back("line type " + data.GetLineType(i)->GetName().ToUtf8());
        for (int i = 0; i < data.GetSize(); ++i)
            out.push_back(std::string(data[i]->GetRuntimeClass()->m_lpszClassName) + " " + data[i]->GetLayer().ToUtf8() + " " +
                          data[i]->GetLineType().ToUtf8());
        return out;
    };
    Write(data, DXF_VERSION_R14);
    std::vector<std::string> before = names();
    const std::string jw = Write(data, DXF_VERSION_JWCAD);
    EXPECT_NE(jw.find(" 8\nCable_2\n"), std::string::npos) << jw;
    // The write added the pattern's insert, on the hatch's layer.
    before.push_back("SDxfInsert cable PUNKTE");
    EXPECT_EQ(names(), before);
    const std::string r14 = Write(data, DXF_VERSION_R14);
    EXPECT_EQ(r14.find("_2\n"), std::string::npos) << r14;
}

TEST(DxfDrawing, DefaultStyleHeightFollowsTheScale) {
    SDxfData data;
    ASSERT_TRUE(data.SetScale(0.02));
    Write(data, 0);
    ASSERT_NE(data.GetStyle(u""), nullptr);
    EXPECT_DOUBLE_EQ(data.GetStyle(u"")->GetHeight(), 100.0);
}

TEST(DxfDrawing, HeaderVariablesOfTheCurrentDimensionStyleAndPaperLimits) {
    SDxfData data;
    auto* dim = new SDxfDimStyle(u"standard", 2.5, 0.5, 1.0, 0.5);
    dim->SetArrowName1(u"_ORIGIN");
    data.GetTable(DXF_TABLE_DIMSTYLE)->Add(dim);
    data.SetPaperLimits(SRect2d(0, 0, 420, 297));
    const std::string r12 = Write(data, 256);
    const std::string head = r12.substr(0, r12.find("ENDSEC"));
    EXPECT_NE(head.find(" 9\n$LIMMAX\n 10\n0.0\n 20\n0.0\n 9\n$PLIMMIN\n 10\n0.0\n 20\n0.0\n 9\n$PLIMMAX\n 10\n420.0\n"
                        " 20\n297.0\n 9\n$DIMSTYLE\n 2\nSTANDARD\n 9\n$DIMBLK\n 1\n\n 9\n$DIMBLK1\n 1\n_DOT\n"
                        " 9\n$DIMBLK2\n 1\n_ORIGIN\n 9\n$DIMSCALE\n 40\n2.0\n"),
              std::string::npos)
        << head;
    EXPECT_NE(head.find(" 9\n$DIMSAH\n 70\n1\n 9\n$DIMSOXD\n 70\n0\n 9\n$LTSCALE\n"), std::string::npos);
    EXPECT_EQ(head.find("$DIMDEC"), std::string::npos);
    const std::string r14 = Write(data, 258);
    EXPECT_NE(r14.find(" 9\n$DIMDEC\n 70\n2\n 9\n$DIMJUST\n 70\n0\n 9\n$DIMFIT\n 70\n5\n 9\n$LTSCALE\n"),
              std::string::npos);
    SDxfData without;
    EXPECT_EQ(Write(without, 258).find("$DIM"), std::string::npos);
}

TEST(DxfDrawing, OnlyTheFourFlavoursAreWritten) {
    SDxfData data;
    bool ok = true;
    EXPECT_EQ(Write(data, 259, &ok), "");
    EXPECT_FALSE(ok);
}

TEST(DxfDrawing, BlocksPerVersion) {
    for (int version : {0, 256, 257, 258}) {
        SDxfData data;
        data.Add(new SDxfBlock(u"hatch", GPoint3d(), SDxfBlock::kHatch, u"0", u"", SDxfColor(256)));
        data.Add(new SDxfBlock(u"door", GPoint3d(1, 2, 0), u"0", u"", SDxfColor(256)));
        const std::string bytes = Write(data, version);
        EXPECT_EQ(bytes.find("SECTION\n 2\nBLOCKS") != std::string::npos, version != 0) << version;
        EXPECT_EQ(bytes.find("BLOCK_RECORD\n 5") != std::string::npos, version >= 257) << version;
        EXPECT_EQ(bytes.find("AcDbBlockTableRecord\n 2\nHATCH\n") != std::string::npos, version == 257) << version;
        EXPECT_EQ(bytes.find(" 2\nHATCH\n 70\n1\n") != std::string::npos, version == 256 || version == 257) << version;
        EXPECT_EQ(bytes.find(" 2\nDOOR\n 70\n0\n 10\n1.0\n 20\n2.0\n") != std::string::npos, version != 0) << version;
    }
}

TEST(DxfDrawing, ArcStepIsRestoredAfterAWriteAlsoWhenStopped) {
    ASSERT_TRUE(SetInteriorAngle(10.0));
    SDxfData data;
    Write(data, 258);
    EXPECT_DOUBLE_EQ(GetInteriorAngle(), 10.0);

    platform::os::Window window;
    Files files;
    SDxfFile file(258);
    file.SetMessageWnd(window.Handle());
    window.Unregister();
    bool ok = true;
    const std::string bytes = files.Written(file, [&](SDxfFile& f) { ok = data.WriteDxf(f); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(bytes.find("EOF"), bytes.size() - 4);  // the sections stop at once; the end mark is still written
    EXPECT_DOUBLE_EQ(GetInteriorAngle(), 10.0);
    EXPECT_EQ(data.GetState(), SDxfData::kIdle);
}

// ---- lookups and settings --------------------------------------------------------------

TEST(DxfDrawing, LookupsAndSetters) {
    SDxfData data;
    EXPECT_EQ(data.GetLineType(u""), nullptr);
    data.GetTable(DXF_TABLE_LTYPE)->Add(new SDxfLineType(u"DASHED", u"破線"));
    data.GetTable(DXF_TABLE_LTYPE)->Add(new SDxfLineType(u"DOT", u""));
    EXPECT_EQ(data.GetLineType(u"")->GetName().ToUtf8(), "DASHED");
    EXPECT_EQ(data.GetLineType(u"dot")->GetName().ToUtf8(), "DOT");
    data.GetTable(DXF_TABLE_STYLE)->Add(new SDxfStyle(u"MINCHO", 0, u"txt", u"bigfont", 1, SRadian()));
    data.GetTable(DXF_TABLE_STYLE)->Add(new SDxfStyle(u"Standard", 0, u"txt", u"bigfont", 1, SRadian()));
    EXPECT_EQ(data.GetStyle(u"")->GetName().ToUtf8(), "Standard");
    EXPECT_FALSE(data.SetDefaultTextStyle(u"GOTHIC"));
    EXPECT_TRUE(data.SetDefaultTextStyle(u"mincho"));
    EXPECT_EQ(data.GetStyle(nullptr)->GetName().ToUtf8(), "MINCHO");
    EXPECT_FALSE(data.SetDefaultDimStyle(u"X"));
    data.Add(new SDxfBlock(u"door", GPoint3d(), u"0", u"", SDxfColor(256)));
    EXPECT_NE(data.GetBlock(u"DOOR"), nullptr);
    EXPECT_EQ(data.GetBlock(u"door"), nullptr);
    EXPECT_EQ(data.GetMlineStyle(u"STANDARD"), nullptr);

    for (double bad : {0.001, 1.5, -1.0}) EXPECT_FALSE(data.SetScale(bad));
    EXPECT_DOUBLE_EQ(data.GetScale(), 1.0);
    EXPECT_TRUE(data.SetScale(0.002));
    EXPECT_DOUBLE_EQ(data.GetLineScale(), 0.002);
    EXPECT_TRUE(data.SetScale(1.0));
    EXPECT_DOUBLE_EQ(data.GetScale(), 1.0);
}

TEST(DxfDrawing, AddSortsObjectsIntoSections) {
    SDxfData data;
    EXPECT_EQ(data.Add(new SDxfTable(nullptr, DXF_TABLE_LAYER)), 6);  // after the LAYER table, before UCS
    EXPECT_EQ(data.GetSection(DXF_SECTION_TABLES)->GetSize(), 10);
    EXPECT_EQ(data.Add(new SDxfBlock(u"B", GPoint3d(), u"0", u"", SDxfColor(256))), 0);
    EXPECT_EQ(data.Add(new SDxfLayer()), 0);
    EXPECT_EQ(data.GetSize(), 1);
}

// ---- reading ----------------------------------------------------------------------------

std::string Header(const std::string& body) { return " 0\nSECTION\n 2\nHEADER\n" + body + " 0\nENDSEC\n 0\nEOF\n"; }

TEST(DxfDrawingRead, VersionAndHeaderValues) {
    struct Case {
        const char* acadver;
        int version;
    } cases[] = {{"AC1006", 256}, {"AC1009", 256}, {"AC1012", 257}, {"AC1014", 258}, {"AC1015", 259},
                 {"AC1018", 260}, {"AC1021", 261}, {"AC1024", 262}, {"AC1027", 263}, {"AC1032", 264},
                 {"AC1099", 255}, {nullptr, 0}};
    for (const Case& c : cases) {
        SDxfData data;
        int version = -1;
        std::string body = c.acadver ? std::string(" 9\n$ACADVER\n 1\n") + c.acadver + "\n" : std::string();
        EXPECT_TRUE(Read(data, Header(body), nullptr, &version, 0));
        EXPECT_EQ(version, c.version) << (c.acadver ? c.acadver : "none");
        // The drawing names the version its file names, known or not.
        EXPECT_EQ(data.GetVersionName().ToUtf8(), c.acadver ? c.acadver : "");
        if (c.version > 255) EXPECT_EQ(CString(DxfVersionName(c.version)).ToUtf8(), c.version == 256 ? "AC1009" : c.acadver);
    }
    SDxfData data;
    EXPECT_TRUE(Read(data, Header(" 9\n$HANDSEED\n 5\n2A0\n 9\n$LIMMIN\n 10\n-1.5\n 20\n2\n 9\n$EXTMAX\n 10\n7\n"
                                  " 20\n8\n 30\n9\n 9\n$PLIMMAX\n 10\n420\n 20\n297\n 9\n$TEXTSTYLE\n 7\nMINCHO\n"
                                  " 9\n$DIMSTYLE\n 2\nDIM1\n 9\n$LTSCALE\n 40\n50\n 9\n$CLAYER\n 8\n0\n")));
    EXPECT_EQ(data.GetNextHandle(), 0x2A0u);
    EXPECT_DOUBLE_EQ(data.GetLimits().left, -1.5);
    EXPECT_DOUBLE_EQ(data.GetLimits().top, 2.0);
    EXPECT_DOUBLE_EQ(data.GetExtents().x2, 7.0);
    EXPECT_DOUBLE_EQ(data.GetExtents().y2, 8.0);
    EXPECT_DOUBLE_EQ(data.GetPaperLimits().right, 420.0);
    EXPECT_EQ(data.GetDefaultTextStyle().ToUtf8(), "MINCHO");
    EXPECT_EQ(data.GetDefaultDimStyle().ToUtf8(), "DIM1");
    EXPECT_DOUBLE_EQ(data.GetLineScale(), 0.02);
    const std::string out = Write(data, 256);
    EXPECT_NE(out.find(" 9\n$LTSCALE\n 40\n50.0\n"), std::string::npos);
}

TEST(DxfDrawingRead, ALineTypeScaleOfZeroIsNotTaken) {
    SDxfData data;
    EXPECT_TRUE(Read(data, Header(" 9\n$LTSCALE\n 40\n0\n")));
    EXPECT_DOUBLE_EQ(data.GetLineScale(), 1.0);
}

TEST(DxfDrawingRead, Errors) {
    struct Case {
        std::string bytes;
        const char* message;
    } cases[] = {
        {Header(" 9\n$LIMMIN\n 20\n0\n"), "図面範囲にエラー\nHEADERセクション, 7行目"},
        {Header(" 9\n$ACADVER\n 2\nAC1009\n"), "バージョン情報がありません\nHEADERセクション, 7行目"},
        {Header(" 9\n$HANDSEED\n 5\nXYZ\n"), "不正なハンドル番号です\nHEADERセクション, 8行目"},
        {Header(" 9\n$TEXTSTYLE\n 2\nA\n"), "文字スタイルにエラー\nHEADERセクション, 7行目"},
        {Header(" 9\n$DIMSTYLE\n 7\nA\n"), "寸法線スタイルにエラー\nHEADERセクション, 7行目"},
        {Header(" 9\n$LTSCALE\n 41\n1\n"), "線種の倍率にエラー\nHEADERセクション, 7行目"},
        {Header(" 9\n$EXTMIN\n 10\n0\n 30\n0\n"), "オブジェクト範囲にエラー\nHEADERセクション, 9行目"},
        {Header(" 9\n$PLIMMIN\n 11\n0\n"), "ペーパー空間の図面範囲にエラー\nHEADERセクション, 7行目"},
        {" 0\nSECTION\n 2\nHEADER\n 0\nSECTION\n", "ENDSEC がありません\nHEADERセクション, 6行目"},
        {" 0\nSECTION\n 2\nTHUMBNAILIMAGE\n 90\n1\n",
         "セクション名(THUMBNAILIMAGE)が無効です\nTHUMBNAILIMAGEセクション, 4行目"},
        {" 0\nSECTION\n 3\nHEADER\n", "セクション名がありません\n3行目"},
        {" 5\nSECTION\n", "無効または不完全なDXFデータです。\n1行目"},
        {" 998\nnot a comment\n 0\nSECTION\n", "無効または不完全なDXFデータです。\n1行目"},
        {" 999\n", "読込の途中でファイルが終了しました。\n2147483647行目"},
        {" 0\nSECTION\n 2\nHEADER\n 0\nENDSEC\n", "読込の途中でファイルが終了しました。\nHEADERセクション, 2147483647行目"},
        {" 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nLAYER\n 0\nLTYPE\n",
         "レイヤー テーブルに不正なオブジェクト LTYPE が含まれています\nTABLESセクション, 10行目"},
        {" 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 3\nLAYER\n", "テーブル名がありません\nTABLESセクション, 7行目"},
        {" 0\nSECTION\n 2\nTABLES\n 0\nSECTION\n", "ENDSEC がありません\nTABLESセクション, 6行目"},
        {" 0\nSECTION\n 2\nTABLES\n 2\nTABLE\n", "APPID テーブルにエラー\nTABLESセクション, 5行目"},
        {" 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nLAYER\n 0\nLAYER\n 2\nA\n 6\n\n 0\nENDTAB\n",
         "無効な線種名です\nTABLESセクション, 15行目"},
        {" 0\nSECTION\n 2\nOBJECTS\n 0\nGROUP\n 330\n1\n",
         "ハンドル番号がありません\nOBJECTSセクション, GROUPオブジェクト, 7行目"},
    };
    for (const Case& c : cases) {
        SDxfData data;
        CStringArray messages;
        EXPECT_FALSE(Read(data, c.bytes, &messages)) << c.message;
        ASSERT_EQ(messages.GetSize(), 1) << c.message;
        EXPECT_EQ(FirstMessage(messages), c.message);
        EXPECT_EQ(data.GetState(), SDxfData::kIdle);
    }
}

class RecordingHooks : public platform::ui::Hooks {
public:
    int MessageBox(const CStringW& text, const CStringW&, UINT flags) override {
        texts.push_back(text.ToUtf8());
        this->flags = flags;
        return IDOK;
    }
    std::vector<std::string> texts;
    UINT flags = 0xFFFF;
};

TEST(DxfDrawingRead, WithTheInterfaceAFailureIsShownInAMessageBox) {
    RecordingHooks hooks;
    platform::ui::Hooks* old = platform::ui::SetHooks(&hooks);
    SDxfData data;
    Files files;
    SDxfFile file;
    files.OpenRead(file, " 0\nSECTION\n");
    EXPECT_FALSE(data.ReadDxf(file));
    platform::ui::SetHooks(old);
    ASSERT_EQ(hooks.texts.size(), 1u);
    EXPECT_EQ(hooks.texts[0], "読込の途中でファイルが終了しました。\n2147483647行目");
    EXPECT_EQ(hooks.flags & MB_TYPEMASK, MB_OK);
    EXPECT_EQ(file.m_messages.GetSize(), 0);
}

TEST(DxfDrawingRead, SectionsThatAreSkipped) {
    SDxfData data;
    CStringArray messages;
    const std::string bytes =
        " 0\nSECTION\n 2\nCLASSES\n 0\nCLASS\n 1\nX\n 0\nENDSEC\n"
        " 0\nSECTION\n 2\nTABLES\n"
        " 0\nTABLE\n 2\nBLOCK_RECORD\n 70\n1\n 0\nBLOCK_RECORD\n 2\n*MODEL_SPACE\n 0\nENDTAB\n"
        " 0\nTABLE\n 2\nUCS\n 70\n0\n 0\nENDTAB\n"
        " 0\nTABLE\n 2\nACDSSCHEMA\n 70\n0\n 0\nENDTAB\n"
        " 0\nENDSEC\n"
        " 0\nSECTION\n 2\nENTITIES\n 0\nVIEWPORT\n 10\n1\n 0\nENDSEC\n"
        " 999\ncomment outside a section\n 0\nJUNK\n 0\nEOF\n";
    EXPECT_TRUE(Read(data, bytes, &messages));
    ASSERT_EQ(messages.GetSize(), 1);
    EXPECT_EQ(FirstMessage(messages), "不明なテーブル ACDSSCHEMA は無視されます");
    EXPECT_EQ(data.GetSize(), 0);
}

TEST(DxfDrawingRead, TablesFillTheDrawingsTables) {
    SDxfData data;
    const std::string bytes =
        " 0\nSECTION\n 2\nTABLES\n"
        " 0\nTABLE\n 2\nLTYPE\n 5\n5\n 70\n1\n"
        " 0\nLTYPE\n 5\n14\n 2\nDASHED\n 3\n__ __\n 72\n65\n 73\n2\n 40\n0.75\n 49\n0.5\n 74\n0\n 49\n-0.25\n 74\n0\n"
        " 0\nENDTAB\n"
        " 0\nTABLE\n 2\nLAYER\n 70\n2\n"
        " 0\nLAYER\n 2\nWALL\n 70\n4\n 62\n-3\n 6\nDASHED\n"
        " 0\nLAYER\n 2\n0\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n"
        " 0\nENDTAB\n"
        " 0\nTABLE\n 2\nVPORT\n 0\nVPORT\n 2\n*ACTIVE\n 0\nENDTAB\n"
        " 0\nENDSEC\n 0\nEOF\n";
    ASSERT_TRUE(Read(data, bytes));
    ASSERT_EQ(data.GetLineTypeSize(), 1);
    EXPECT_EQ(data.GetTable(DXF_TABLE_LTYPE)->GetHandle(), 5u);
    EXPECT_EQ(data.GetLineType(0)->GetHandle(), 0x14u);
    EXPECT_EQ(data.GetLineType(0)->GetDashSize(), 2);
    ASSERT_EQ(data.GetLayerSize(), 2);
    const SDxfLayer* wall = data.GetLayer(u"wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->IsHide());
    EXPECT_TRUE(wall->IsLock());
    EXPECT_EQ(static_cast<int>(wall->GetColor()), 3);
    EXPECT_EQ(data.GetTable(DXF_TABLE_VPORT)->GetSize(), 1);
    // Reading draws no handles: the entries carry those of the file.
    EXPECT_EQ(data.GetNextHandle(), 14u);
}

TEST(DxfDrawingRead, ObjectsSectionDictionariesGroupsAndMultilineStyles) {
    SDxfData data;
    CStringArray messages;
    const std::string bytes =
        " 0\nSECTION\n 2\nOBJECTS\n"
        " 0\nDICTIONARY\n 5\nC\n 100\nAcDbDictionary\n 3\nACAD_GROUP\n 350\n1A\n 3\nACAD_MLINESTYLE\n 350\n1B\n"
        " 3\nACAD_PLOTSETTINGS\n 350\n1C\n"
        " 0\nDICTIONARY\n 5\n1A\n 102\n{ACAD_REACTORS\n 330\nC\n 102\n}\n 3\n*A1\n 350\n2F\n"
        " 0\nDICTIONARY\n 5\n1B\n 330\nD\n 3\nSTANDARD\n 350\n30\n"
        " 0\nDICTIONARY\n 5\n1C\n 3\nX\n 350\n31\n"
        " 0\nGROUP\n 5\n2F\n 330\n1A\n 100\nAcDbGroup\n 300\nwalls\n 70\n1\n 71\n1\n 340\n40\n 340\n41\n 340\n42\n"
        " 0\nMLINESTYLE\n 5\n30\n 330\n1B\n 2\nSTANDARD\n 70\n0\n 3\n\n 62\n256\n 51\n90\n 52\n90\n"
        " 71\n2\n 49\n0.5\n 62\n1\n 6\nBYLAYER\n 49\n-0.5\n 62\n256\n 6\nBYLAYER\n"
        " 0\nACDBPLACEHOLDER\n 5\n31\n"
        " 0\nENDSEC\n 0\nEOF\n";
    ASSERT_TRUE(Read(data, bytes, &messages));
    EXPECT_EQ(data.GetSection(DXF_SECTION_OBJECTS)->GetHandle(), 0xCu);
    EXPECT_EQ(data.GetDictionary(DXF_DICTIONARY_GROUP)->GetHandle(), 0x1Au);
    EXPECT_EQ(data.GetDictionary(DXF_DICTIONARY_MLINESTYLE)->GetHandle(), 0x1Bu);
    EXPECT_EQ(data.GetDictionary(DXF_DICTIONARY_VARIABLE)->GetHandle(), 12u);  // as built
    // The multiline-style dictionary names D as its owner, not C.
    ASSERT_EQ(messages.GetSize(), 1);
    EXPECT_EQ(FirstMessage(messages), "宣言されたハンドル番号とオブジェクトのハンドル番号が一致しません。"
                                      "OBJECTSセクション DICTIONARYオブジェクト 42行目");
    ASSERT_EQ(data.GetDictionary(DXF_DICTIONARY_GROUP)->GetSize(), 1);
    const auto* group = dynamic_cast<const SDxfGroup*>((*data.GetDictionary(DXF_DICTIONARY_GROUP))[0]);
    ASSERT_NE(group, nullptr);
    // The reader drops the group's own handle: it gets a new one when written.
    EXPECT_EQ(group->GetHandle(), kDxfNoHandle);
    EXPECT_EQ(group->GetComment().ToUtf8(), "walls");
    EXPECT_TRUE(group->IsNameless());
    EXPECT_TRUE(group->IsSelectable());
    ASSERT_EQ(group->GetSize(), 3);
    EXPECT_EQ((*group)[2], 0x42u);
    const SDxfMlineStyle* mline = data.GetMlineStyle(u"STANDARD");
    ASSERT_NE(mline, nullptr);
    EXPECT_EQ(mline->GetSize(), 2);
    EXPECT_EQ(static_cast<int>(mline->GetPaintColor(0)), 1);
    EXPECT_DOUBLE_EQ(mline->GetStartAngle().GetAngle(), 90.0);
}

TEST(DxfDrawingRead, NamedObjectDictionaryAndBlocksRoundTrip) {
    SDxfData data;
    const std::string bytes = Write(data, 257);
    SDxfData back;
    ASSERT_TRUE(Read(back, bytes));
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(back.GetDictionary(d)->GetHandle(), data.GetDictionary(d)->GetHandle() + 1) << d;
    ASSERT_EQ(back.GetBlockSize(), 2);
    EXPECT_EQ(back.GetBlock(u"*MODEL_SPACE")->GetHandle(1), data.GetBlock(u"*MODEL_SPACE")->GetHandle(1) + 1);
    EXPECT_NE(back.GetMlineStyle(u"STANDARD"), nullptr);
    EXPECT_EQ(back.GetLayerSize(), 1);
    EXPECT_EQ(back.GetStyleSize(), 1);
}

TEST(DxfDrawingWrite, GroupMembersFollowTheirRenumberedObjects) {
    SDxfData data;
    auto* block = new SDxfBlock(u"B", GPoint3d(), u"0", u"", SDxfColor(256));
    data.Add(block);
    const DWORD before = block->GetHandle();
    auto* group = new SDxfGroup(u"G");
    group->AddHandle(before);
    group->AddHandle(0x999);  // names nothing: kept as it is
    data.GetDictionary(DXF_DICTIONARY_GROUP)->Add(group);
    Write(data, 258);
    EXPECT_NE(block->GetHandle(), before);
    ASSERT_EQ(group->GetSize(), 2);
    EXPECT_EQ((*group)[0], block->GetHandle());
    EXPECT_EQ((*group)[1], 0x999u);
}

// Layers and line types that every version writes alike, as its readers
// compare names (any case alike): a name holding a line feed, which a name
// holds as _U-000A, and one holding that already, or two that differ in case
// only. The later of two is written with the lowest free suffix, and so is
// what names it; the drawing keeps its names.
TEST(DxfDrawing, EveryVersionKeepsApartNamesItWouldWriteAlike) {
    SDxfData data;
    data.GetTable(DXF_TABLE_LTYPE)->Add(new SDxfLineType(u"Dash\nDot", u""));
    data.GetTable(DXF_TABLE_LTYPE)->Add(new SDxfLineType(u"Dash_U-000ADot", u""));
    data.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"Wall\n2", u"Dash_U-000ADot", SDxfColor(1)));
    data.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"Wall_U-000A2", u"Dash\nDot", SDxfColor(5)));
    data.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"Note", u"CONTINUOUS", SDxfColor(2)));
    data.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"NOTE", u"CONTINUOUS", SDxfColor(3)));
    data.Add(new SDxfLine(0, 0, 1, 0, u"Wall\n2", u"Dash\nDot", 256));
    data.Add(new SDxfLine(0, 1, 1, 1, u"Wall_U-000A2", u"Dash_U-000ADot", 256));
    data.Add(new SDxfLine(0, 2, 1, 2, u"Note", u"", 256));
    for (int version : {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14}) {
        SCOPED_TRACE("written as version " + std::to_string(version));
        SDxfData back;
        ASSERT_TRUE(dxftest::ReadBytes(back, Write(data, version)));
        std::vector<std::string> layers, lineTypes;
        for (int i = 0; i < back.GetLayerSize(); ++i)
            layers.push_back(back.GetLayer(i)->GetName().ToUtf8() + " " + back.GetLayer(i)->GetLineType().ToUtf8());
        for (int i = 0; i < back.GetLineTypeSize(); ++i) lineTypes.push_back(back.GetLineType(i)->GetName().ToUtf8());
        EXPECT_EQ(layers, (std::vector<std::string>{"Wall_U-000A2 Dash_U-000ADot_2", "Wall_U-000A2_2 Dash_U-000ADot",
                                                    "Note CONTINUOUS", "NOTE_2 CONTINUOUS", "0 CONTINUOUS"}));
        EXPECT_EQ(lineTypes,
                  (std::vector<std::string>{"Dash_U-000ADot", "Dash_U-000ADot_2", "BYBLOCK", "BYLAYER", "CONTINUOUS"}));
        ASSERT_EQ(back.GetSize(), 3);
        EXPECT_EQ(back[0]->GetLayer().ToUtf8() + " " + back[0]->GetLineType().ToUtf8(), "Wall_U-000A2 Dash_U-000ADot");
        EXPECT_EQ(back[1]->GetLayer().ToUtf8() + " " + back[1]->GetLineType().ToUtf8(),
                  "Wall_U-000A2_2 Dash_U-000ADot_2");
        EXPECT_EQ(back[2]->GetLayer().ToUtf8(), "Note");
    }
    EXPECT_EQ(data.GetLayer(1)->GetName().ToUtf8(), "Wall_U-000A2");
    EXPECT_EQ(data.GetLayer(3)->GetName().ToUtf8(), "NOTE");
}

}  // namespace
