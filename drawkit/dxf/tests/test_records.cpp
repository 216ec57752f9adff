// Table entries and OBJECTS records: golden group sequences per version,
// reading, and the setters' bounds.
#include <gtest/gtest.h>

#include <memory>

#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimstyle.h"
#include "drawkit/dxf/dxfrecords.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "platform/core/cp932.h"

using dxftest::ErrorOf;
using dxftest::Files;

namespace {

// The record as the first entry of a table (or dictionary) of a new drawing,
// so its handle is 14; written alone.
class Record {
public:
    Record(SDxfObject* record, int table, bool dictionary = false) : record_(record) {
        if (dictionary)
            data_.GetDictionary(table)->Add(record);
        else
            data_.GetTable(table)->Add(record);
    }
    std::string Write(int version) {
        Files files;
        return files.Written(version, [&](SDxfFile& f) { EXPECT_TRUE(record_->WriteDxf(f)); });
    }

private:
    SDxfData data_;
    SDxfObject* record_;
};

// Reads `bytes` (the pairs after the entry's group 0 and name) into a record
// inside a drawing; returns the value that follows the closing group 0.
template <class T>
std::string ReadRecord(T& record, const std::string& bytes, CStringArray* messages = nullptr) {
    Files files;
    SDxfFile file;
    files.OpenRead(file, bytes);
    EXPECT_TRUE(record.ReadDxf(file));
    const std::string next = file.ReadString().ToUtf8();
    if (messages) messages->Copy(file.m_messages);
    return next;
}

// The table-record opening of AC1012 and AC1014 for handle 14.
std::string Head(int version, const char* name, const char* recordClass, int handleCode = 5) {
    std::string s = std::string(" 0\n") + name + "\n";
    if (version >= 257) {
        s += " " + std::to_string(handleCode) + "\n" + (version == 257 ? "F" : "25") + "\n";
        s += std::string(" 100\nAcDbSymbolTableRecord\n 100\n") + recordClass + "\n";
    }
    return s;
}

// ---- LAYER --------------------------------------------------------------------------

TEST(DxfLayer, WrittenPerVersion) {
    for (int version : {0, 256, 257, 258}) {
        auto* layer = new SDxfLayer(u"WALL", u"DASHED", SDxfColor(3));
        layer->SetHide(true);
        layer->SetLock(true);
        layer->SetPrintable(false);
        Record r(layer, DXF_TABLE_LAYER);
        EXPECT_EQ(r.Write(version),
                  Head(version, "LAYER", "AcDbLayerTableRecord") + " 2\nWALL\n 70\n68\n 62\n-3\n 6\nDASHED\n")
            << version;
    }
    // The plot flag travels only in files of AC1015 and later.
    auto* layer = new SDxfLayer(u"A", u"CONTINUOUS", SDxfColor(250));
    layer->SetPrintable(false);
    Record r(layer, DXF_TABLE_LAYER);
    EXPECT_EQ(r.Write(259), " 0\nLAYER\n 5\nE\n 100\nAcDbSymbolTableRecord\n 100\nAcDbLayerTableRecord\n 2\nA\n"
                            " 70\n64\n 62\n250\n 6\nCONTINUOUS\n 290\n0\n");
}

TEST(DxfLayer, ReadingKeepsTheLowByteOfTheFlagsAndTheSignOfTheColour) {
    SDxfLayer layer;
    EXPECT_EQ(ReadRecord(layer, " 5\n2B\n 2\nWALL\n 70\n511\n 62\n-3\n 6\nDASHED\n 390\nF\n 0\nLAYER\n"), "LAYER");
    EXPECT_EQ(layer.GetHandle(), kDxfNoHandle);  // a loose record has no slot for it
    EXPECT_EQ(layer.GetName().ToUtf8(), "WALL");
    EXPECT_EQ(static_cast<int>(layer.GetColor()), 3);
    EXPECT_TRUE(layer.IsHide() && layer.IsFreeze() && layer.IsDefault() && layer.IsLock());
    EXPECT_EQ(layer.GetFlags(), 0x1FF);
    EXPECT_TRUE(layer.IsPrintable());
    Record r(new SDxfLayer(layer), DXF_TABLE_LAYER);
    EXPECT_EQ(r.Write(256), " 0\nLAYER\n 2\nWALL\n 70\n255\n 62\n-3\n 6\nDASHED\n");

    SDxfLayer unplotted;
    ReadRecord(unplotted, " 2\nP\n 62\n5\n 6\nCONTINUOUS\n 290\n0\n 0\nENDTAB\n");
    EXPECT_FALSE(unplotted.IsPrintable());
    EXPECT_FALSE(unplotted.IsHide());
}

TEST(DxfLayer, AnEmptyLineTypeIsAReadError) {
    SDxfLayer layer;
    Files files;
    SDxfFile file;
    files.OpenRead(file, " 2\nA\n 6\n\n 0\nENDTAB\n");
    EXPECT_EQ(ErrorOf([&] { layer.ReadDxf(file); }), "無効な線種名です");
}

TEST(DxfLayer, SettersAndComparison) {
    SDxfLayer a(u"A", u"CONTINUOUS", SDxfColor(1));
    SDxfLayer b(u"a", u"DOT", SDxfColor(2));
    EXPECT_NE(a, b);
    EXPECT_TRUE(b.SetName(u"A"));
    EXPECT_EQ(a, b);
    a.SetFreeze(true);
    a.SetFreeze(false);
    EXPECT_EQ(a.GetFlags(), 0);
    EXPECT_TRUE(a.SetColor(SDxfColor(9)));
    EXPECT_EQ(static_cast<int>(a.GetColor()), 9);
}

// ---- LTYPE ----------------------------------------------------------------------------

TEST(DxfLineType, WrittenPerVersion) {
    for (int version : {0, 256, 257, 258}) {
        auto* type = new SDxfLineType(u"DASHED", u"破線 (1)");
        SArray<double> dashes;
        dashes.Add(0.5);
        dashes.Add(-0.25);
        ASSERT_TRUE(type->SetDash(dashes));
        Record r(type, DXF_TABLE_LTYPE);
        const char* tail = version >= 257 ? " 49\n0.5\n 74\n0\n 49\n-0.25\n 74\n0\n" : " 49\n0.5\n 49\n-0.25\n";
        const std::string bytes = r.Write(version);
        EXPECT_EQ(cp932::ToWide(bytes.data(), static_cast<int>(bytes.size())).ToUtf8(),
                  Head(version, "LTYPE", "AcDbLinetypeTableRecord") +
                      " 2\nDASHED\n 70\n64\n 3\n破線__1_\n 72\n65\n 73\n2\n 40\n0.75\n" + tail)
            << version;
    }
}

TEST(DxfLineType, ReadingCountsThePattern) {
    SDxfLineType type;
    CStringArray messages;
    EXPECT_EQ(ReadRecord(type, " 2\nDOT\n 3\n. .\n 73\n3\n 40\n0.5\n 49\n0\n 49\n-0.5\n 67\n1\n 0\nENDTAB\n", &messages),
              "ENDTAB");
    EXPECT_EQ(type.GetName().ToUtf8(), "DOT");
    EXPECT_EQ(type.GetComment().ToUtf8(), ". .");
    ASSERT_EQ(type.GetDashSize(), 2);
    EXPECT_EQ(type.GetDashType(0), 1);  // a dot
    EXPECT_EQ(type.GetDashType(1), 0);
    EXPECT_DOUBLE_EQ(type.GetDashLength(1), 0.5);
    EXPECT_TRUE(type.IsPaperSpace());
    ASSERT_EQ(messages.GetSize(), 1);
    EXPECT_EQ(messages[0].ToUtf8(), "線種のパターン数が一致しません");
}

TEST(DxfLineType, PatternLengthLimits) {
    SDxfLineType type;
    SArray<double> dashes;
    dashes.SetSize(255);
    EXPECT_FALSE(type.SetDash(dashes));
    EXPECT_EQ(type.GetDashSize(), 0);
    dashes.SetSize(254);
    EXPECT_TRUE(type.SetDash(dashes));
    EXPECT_TRUE(type.AddDash(1.0));
    EXPECT_FALSE(type.AddDash(1.0));
    EXPECT_EQ(type.GetDashSize(), 255);
    EXPECT_EQ(SDxfLineType().GetComment().ToUtf8(), "実線");
    EXPECT_TRUE(kivDxfLineType(1.0) == kivDxfLineType(1.0001));
    EXPECT_FALSE(kivDxfLineType(1.0) == kivDxfLineType(1.00011));
}

// ---- STYLE ----------------------------------------------------------------------------

TEST(DxfStyle, WrittenPerVersionWithTheObliqueAngleFolded) {
    struct Case {
        double oblique;
        const char* written;
    } cases[] = {{200.0, "20.0"}, {170.0, "170.0"}, {-10.0, "170.0"}, {12.3456789012, "12.3456789012"}};
    for (int version : {0, 256, 257, 258})
        for (const Case& c : cases) {
            auto* style = new SDxfStyle(u"MS GOTHIC", 2.5, u"msgothic.ttc", u"", 0.8, SRadian(c.oblique));
            style->SetVertical(true);
            style->SetTurnHorizon(true);
            Record r(style, DXF_TABLE_STYLE);
            EXPECT_EQ(r.Write(version), Head(version, "STYLE", "AcDbTextStyleTableRecord") +
                                            " 2\nMS_GOTHIC\n 70\n4\n 40\n2.5\n 41\n0.8\n 50\n" + c.written +
                                            "\n 71\n2\n 42\n2.5\n 3\nmsgothic.ttc\n 4\n\n")
                << version << " " << c.oblique;
        }
}

TEST(DxfStyle, ReadingAndDefaults) {
    SDxfStyle style;
    ReadRecord(style, " 2\nS\n 70\n1\n 71\n4\n 40\n3\n 41\n0.7\n 50\n15\n 0\nSTYLE\n");
    EXPECT_EQ(style.GetSingleByteFont().ToUtf8(), "txt");
    EXPECT_EQ(style.GetDoubleByteFont().ToUtf8(), "bigfont");
    EXPECT_TRUE(style.IsShape());
    EXPECT_TRUE(style.IsTurnVertical());
    EXPECT_FALSE(style.IsTurnHorizon());
    EXPECT_DOUBLE_EQ(style.GetHeight(), 3.0);
    EXPECT_DOUBLE_EQ(style.GetRatio(), 0.7);
    EXPECT_NEAR(style.GetGradient().GetAngle(), 15.0, 1e-9);
    EXPECT_FALSE(style.SetHeight(-0.1));
    EXPECT_TRUE(style.SetHeight(0.0));
    EXPECT_FALSE(style.SetRatio(-1.0));
    EXPECT_DOUBLE_EQ(style.GetRatio(), 0.7);
}

// ---- DIMSTYLE -------------------------------------------------------------------------

const char kDimStyleBody[] = R"( 2
STANDARD
 70
64
 3

 4

 5
_DOT
 6

 7

 40
0.5
 41
2.5
 42
1.0
 43
7.0
 44
2.0
 45
0.0
 46
0.0
 47
0.0
 48
0.0
 140
3.5
 141
0.09
 142
0.0
 143
25.4
 144
1.0
 145
0.0
 146
1.0
 147
1.0
 71
0
 72
0
 73
1
 74
0
 75
0
 76
1
 77
1
 78
12
 170
0
 171
2
 172
0
 173
0
 174
0
 175
0
 176
0
 177
0
 178
0
)";

TEST(DxfDimStyle, WrittenPerVersion) {
    for (int version : {0, 256, 257, 258}) {
        auto* dim = new SDxfDimStyle(u"STANDARD", 3.5, 0.5, 2.5, 1.0);
        EXPECT_TRUE(dim->SetWidth(7.0));
        EXPECT_TRUE(dim->SetOffset(1.0));
        EXPECT_TRUE(dim->SetAssistExtLength(2.0));
        EXPECT_TRUE(dim->SetDecimal(1));
        EXPECT_TRUE(dim->SetFitPos(3));
        dim->SetHorizonInsideText(true);
        dim->SetOnTheLine(true);
        dim->SetOmitLine2(true);
        Record r(dim, DXF_TABLE_DIMSTYLE);
        std::string expected = Head(version, "DIMSTYLE", "AcDbDimStyleTableRecord", 105) + kDimStyleBody;
        if (version >= 257) expected += " 271\n1\n 280\n0\n 287\n3\n";
        EXPECT_EQ(r.Write(version), expected) << version;
    }
}

TEST(DxfDimStyle, DifferentArrows) {
    auto* dim = new SDxfDimStyle(u"D", 1, 1, 1, 1);
    dim->SetArrowName1(u"_ORIGIN");
    EXPECT_TRUE(dim->GetArrowName().IsEmpty());
    Record r(dim, DXF_TABLE_DIMSTYLE);
    const std::string bytes = r.Write(256);
    EXPECT_NE(bytes.find(" 5\n\n 6\n_DOT\n 7\n_ORIGIN\n"), std::string::npos);
    EXPECT_NE(bytes.find(" 172\n0\n 173\n1\n"), std::string::npos);
    dim->SetArrowName(u"_CLOSED");
    EXPECT_EQ(dim->GetArrowName().ToUtf8(), "_CLOSED");
}

TEST(DxfDimStyle, Reading) {
    SDxfDimStyle dim;
    ReadRecord(dim, " 105\n1F\n 2\nD1\n 5\n_DOT\n 7\n_OPEN\n 40\n2\n 41\n3\n 42\n4\n 43\n5\n 44\n6\n 46\n7\n"
                    " 73\n1\n 74\n1\n 75\n1\n 76\n0\n 77\n1\n 175\n1\n 140\n8\n 144\n9\n 147\n10\n 271\n12\n"
                    " 280\n260\n 287\n6\n 340\n11\n 999\nx\n 0\nDIMSTYLE\n");
    EXPECT_EQ(dim.GetName().ToUtf8(), "D1");
    EXPECT_EQ(dim.GetArrowName0().ToUtf8(), "_DOT");
    EXPECT_EQ(dim.GetArrowName1().ToUtf8(), "_OPEN");
    EXPECT_DOUBLE_EQ(dim.GetDimScale(), 2.0);
    EXPECT_DOUBLE_EQ(dim.GetArrowSize(), 3.0);
    EXPECT_DOUBLE_EQ(dim.GetOffset(), 4.0);
    EXPECT_DOUBLE_EQ(dim.GetWidth(), 5.0);
    EXPECT_DOUBLE_EQ(dim.GetAssistExtLength(), 6.0);
    EXPECT_DOUBLE_EQ(dim.GetDimExtLength(), 7.0);
    EXPECT_TRUE(dim.IsHorizonInsideText() && dim.IsHorizonOutsideText() && dim.IsOmitLine1() && dim.IsOnTheLine() &&
                dim.IsDrawUnderLine());
    EXPECT_FALSE(dim.IsOmitLine2());
    EXPECT_DOUBLE_EQ(dim.GetTextHeight(), 8.0);
    EXPECT_DOUBLE_EQ(dim.GetDimRatio(), 9.0);
    EXPECT_DOUBLE_EQ(dim.GetGap(), 10.0);
    EXPECT_EQ(dim.GetDecimal(), 12);  // taken as it comes, without the setter's bound
    EXPECT_EQ(dim.GetJustPos(), 4);   // kept in 8 bits
    EXPECT_EQ(dim.GetFitPos(), 6);
    EXPECT_EQ(dim.GetTextStyle().ToUtf8(), "11");
}

TEST(DxfDimStyle, SetterBounds) {
    SDxfDimStyle dim;
    EXPECT_FALSE(dim.SetDecimal(11));
    EXPECT_FALSE(dim.SetDecimal(-1));
    EXPECT_TRUE(dim.SetDecimal(10));
    EXPECT_TRUE(dim.SetFitPos(5));
    EXPECT_FALSE(dim.SetFitPos(6));
    EXPECT_TRUE(dim.SetJustPos(4));
    EXPECT_FALSE(dim.SetJustPos(5));
    EXPECT_FALSE(dim.SetArrowSize(0.0));
    EXPECT_DOUBLE_EQ(dim.GetArrowSize(), 0.18);
    EXPECT_TRUE(dim.SetOffset(0.0));
    EXPECT_TRUE(dim.SetWidth(0.0));
    EXPECT_FALSE(dim.SetWidth(-0.001));
    EXPECT_FALSE(dim.SetDimScale(0.00009));
    EXPECT_TRUE(dim.SetTextHeight(0.0001));
}

// ---- VPORT ----------------------------------------------------------------------------

TEST(DxfViewPort, WrittenAndReadBack) {
    auto* view = new SDxfViewPort(u"*ACTIVE", SRect2d(0, 0, 1, 1));
    Record r(view, DXF_TABLE_VPORT);
    const std::string bytes = r.Write(256);
    EXPECT_EQ(bytes,
              " 0\nVPORT\n 2\n*ACTIVE\n 70\n0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n 12\n0.0\n 22\n0.0\n"
              " 13\n0.0\n 23\n0.0\n 14\n10.0\n 24\n10.0\n 15\n10.0\n 25\n10.0\n 16\n0.0\n 26\n0.0\n 36\n1.0\n"
              " 17\n0.0\n 27\n0.0\n 37\n0.0\n 40\n1.0\n 41\n1.0\n 42\n50.0\n 43\n0.0\n 44\n0.0\n 50\n0.0\n 51\n0.0\n"
              " 71\n0\n 72\n100\n 73\n1\n 74\n3\n 75\n0\n 76\n0\n 77\n0\n 78\n0\n");

    SDxfViewPort read;
    ReadRecord(read, " 2\nV\n 70\n1\n 10\n5\n 20\n6\n 11\n1\n 21\n2\n 12\n3\n 22\n4\n 16\n0\n 26\n-1\n 36\n0\n"
                     " 40\n297\n 41\n1.4\n 50\n30\n 51\n45\n 72\n1000\n 75\n1\n 0\nVPORT\n");
    EXPECT_DOUBLE_EQ(read.GetExtent().left, 5.0);  // kept as read
    EXPECT_DOUBLE_EQ(read.GetExtent().right, 1.0);
    EXPECT_DOUBLE_EQ(read.GetDirection().y, -1.0);
    EXPECT_DOUBLE_EQ(read.GetViewHeight(), 297.0);
    Record again(new SDxfViewPort(read), DXF_TABLE_VPORT);
    const std::string round = again.Write(258);
    EXPECT_NE(round.find(" 2\nV\n 70\n1\n 10\n5.0\n 20\n6.0\n 11\n1.0\n 21\n2.0\n 12\n3.0\n 22\n4.0\n"), std::string::npos);
    EXPECT_NE(round.find(" 16\n0.0\n 26\n-1.0\n 36\n0.0\n"), std::string::npos);
    EXPECT_NE(round.find(" 40\n297.0\n 41\n1.4\n 42\n50.0\n 43\n0.0\n 44\n0.0\n 50\n30.0\n 51\n45.0\n 71\n0\n 72\n1000\n"
                         " 73\n1\n 74\n3\n 75\n1\n"),
              std::string::npos);
}

TEST(DxfViewPort, SetExtent) {
    SDxfViewPort view;
    EXPECT_FALSE(view.SetExtent(GPoint2d(1, 1), GPoint2d(1.00005, 1.00005)));
    EXPECT_TRUE(view.SetExtent(GPoint2d(1, 1), GPoint2d(0.999, 0.999)));
    EXPECT_DOUBLE_EQ(view.GetExtent().left, 0.999);
    EXPECT_DOUBLE_EQ(view.GetExtent().right, 1.0);
    EXPECT_FALSE(view.SetExtent(SRect2d(0, 0, 5, 0)));
    EXPECT_TRUE(view.SetExtent(SRect2d(5, 5, 0, 0)));
    EXPECT_DOUBLE_EQ(view.GetExtent().left, 0.0);
}

// ---- MLINESTYLE ------------------------------------------------------------------------

TEST(DxfMlineStyle, WrittenFromAc1012On) {
    auto* style = new SDxfMlineStyle(u"WALL");
    style->SetSize(2);
    style->SetOffset(0, 100);
    style->SetColor(0, SDxfColor(1));
    style->SetLineType(0, u"DASHED");
    style->SetOffset(1, -100);
    style->SetPaintColor(SDxfColor(3));
    style->SetComment(u"c");
    style->SetPaint(true);
    style->SetEndArcOuter(true);
    style->SetStartAngle(SRadian(45.0));
    style->SetEndAngle(SRadian(135.0));
    Record r(style, DXF_DICTIONARY_MLINESTYLE, true);
    EXPECT_EQ(r.Write(0), "");
    EXPECT_EQ(r.Write(256), "");
    EXPECT_EQ(r.Write(258), " 0\nMLINESTYLE\n 5\n25\n 102\n{ACAD_REACTORS\n 330\n22\n 102\n}\n 100\nAcDbMlineStyle\n"
                            " 2\nWALL\n 70\n1025\n 3\nc\n 62\n3\n 51\n45.0\n 52\n135.0\n 71\n2\n"
                            " 49\n100.0\n 62\n1\n 6\nDASHED\n 49\n-100.0\n 6\nBYLAYER\n");
}

TEST(DxfMlineStyle, ReadingAndItsErrors) {
    SDxfMlineStyle style;
    ReadRecord(style, " 2\nM\n 70\n2\n 62\n-3\n 51\n90\n 71\n2\n 62\n5\n 6\nX\n 49\n1\n 62\n2\n 6\nA\n 49\n-1\n 0\nGROUP\n");
    EXPECT_EQ(style.GetName().ToUtf8(), "M");
    EXPECT_TRUE(style.IsCoupling());
    EXPECT_EQ(static_cast<int>(style.GetColor()), 509);
    ASSERT_EQ(style.GetSize(), 2);  // the colour and line type before the first 49 go nowhere
    EXPECT_EQ(static_cast<int>(style.GetPaintColor(0)), 2);
    EXPECT_EQ(style.GetLineType(0).ToUtf8(), "A");
    EXPECT_EQ(static_cast<int>(style.GetPaintColor(1)), 256);
    EXPECT_TRUE(style.GetLineType(1).IsEmpty());

    SDxfMlineStyle early;
    ReadRecord(early, " 2\nE\n 0\nGROUP\n");
    EXPECT_EQ(early.GetSize(), 0);

    struct Case {
        const char* bytes;
        const char* error;
    } cases[] = {
        {" 71\n2\n 49\n1\n 49\n2\n 49\n3\n 0\nX\n", "マルチラインのパターン数が一致しません"},
        {" 71\n1\n 49\n1\n 8\n0\n 0\nX\n", "マルチラインのパターン情報が不正です"},
    };
    for (const Case& c : cases) {
        SDxfMlineStyle bad;
        Files files;
        SDxfFile file;
        files.OpenRead(file, c.bytes);
        EXPECT_EQ(ErrorOf([&] { bad.ReadDxf(file); }), c.error);
    }
}

TEST(DxfMlineStyle, SizeAndIndexChecks) {
    SDxfMlineStyle style(u"S");
    EXPECT_FALSE(style.SetSize(-1));
    EXPECT_TRUE(style.SetSize(2));
    EXPECT_FALSE(style.SetOffset(2, 1.0));
    EXPECT_FALSE(style.SetLineType(-1, u"A"));
    EXPECT_TRUE(style.SetColor(1, SDxfColor(4)));
    EXPECT_TRUE(style.SetSize(0));
    EXPECT_EQ(style.GetSize(), 0);
}

// ---- GROUP ----------------------------------------------------------------------------

TEST(DxfGroup, MembersRoundTrip) {
    auto* group = new SDxfGroup(u"G");
    SDxfGroup read;
    ReadRecord(read, " 5\n2F\n 102\n{ACAD_REACTORS\n 330\n1A\n 102\n}\n 100\nAcDbGroup\n 300\nwalls\n 70\n0\n"
                     " 71\n1\n 340\n40\n 340\n3F\n 340\n41\n 0\nGROUP\n");
    EXPECT_TRUE(read.GetName().IsEmpty());
    ASSERT_EQ(read.GetSize(), 3);
    *group = read;
    Record r(group, DXF_DICTIONARY_GROUP, true);
    EXPECT_EQ(r.Write(256), "");
    EXPECT_EQ(r.Write(257), " 0\nGROUP\n 5\nF\n 102\n{ACAD_REACTORS\n 330\nB\n 102\n}\n 100\nAcDbGroup\n"
                            " 300\nwalls\n 70\n0\n 71\n1\n 340\n41\n 340\n40\n 340\n42\n");
}

}  // namespace
