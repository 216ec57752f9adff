// MTEXT: coding and decoding of the text, wrapping and the frame with a
// measure of fixed-width characters, reading, the MTEXT groups of AC1012
// and later, and the TEXT lines of older versions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfmtext.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/dxf/tests/dxftest.h"

using dxftest::ErrorOf;
using dxftest::Files;

namespace {

// Every character is 1000 units wide (the font height), and the face
// measured last is kept for the test.
CString g_face;
class FixedMeasure : public SDxfTextMeasure {
public:
    double GetExtent(const char16_t*, int length) const override { return 1000.0 * length; }
};
std::unique_ptr<SDxfTextMeasure> MakeFixed(const CString& face) {
    g_face = face;
    return std::make_unique<FixedMeasure>();
}

class DxfMultiText : public ::testing::Test {
protected:
    void SetUp() override { old_ = SetDxfTextMeasureMaker(&MakeFixed); }
    void TearDown() override { SetDxfTextMeasureMaker(old_); }
    SDxfTextMeasureMaker old_ = nullptr;
};

std::string U8(const CString& s) { return s.ToUtf8(); }

TEST_F(DxfMultiText, CodingPlainText) {
    SDxfMultiText t;
    t.SetConvertText(u"A{1}\n50%");
    EXPECT_EQ(U8(t.GetText()), "A\\{1\\}\\P50%%%");
    t.SetConvertText(u"a\r\nb\\");
    EXPECT_EQ(U8(t.GetText()), "a\\Pb\\\\");
    // A backslash before what reads as an escape: the second backslash of
    // its code as the escape of a backslash, which readers that decode the
    // escapes of a value first, and the text decoders after the codes, read
    // as the text.
    t.SetConvertText(u"\\U+00FC \\U+12");
    EXPECT_EQ(U8(t.GetText()), "\\\\U+005CU+00FC \\\\U+12");
    EXPECT_EQ(U8(SDxfText::ConvertText(t.ConvertText())), "\\U+00FC \\U+12");
}

TEST_F(DxfMultiText, DecodingWithoutWrapping) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"\\A1;abc\\Pdef", "abc\r\ndef"},
        {u"{\\H2.5x;big}", "big"},
        {u"\\U+00B0", "%%d"},
        {u"\\U+00B1x", "%%px"},
        {u"\\U+2205", "%%c"},
        {u"\\U+65E5", "日"},
        {u"\\U+12", "\\U+12"},
        {u"\\U+00b0", "\\U+00b0"},
        {u"x\\U+000Ay\\U+0000", "x\\U+000Ay\\U+0000"},
        {u"\\Ux", "x"},
        {u"\\S1/2;", ""},
        {u"\\fArial|b0", ""},
        {u"\\LA\\l", " A "},
        {u"\\\\", "\\"},
        {u"a\\", "a"},
        {u"\\N\\X9", "9"},
        {u"a\r\nb\rc\nd e", "a\r\nb\r\nc\r\nd e"},
        {u"50%%%", "50%%%"},
    };
    for (const auto& c : cases) {
        SDxfMultiText t(c.first, GPoint3d(), 1, u"0", u"", 256);
        EXPECT_EQ(U8(t.ConvertText()), c.second) << CString(c.first).ToUtf8();
    }
}

TEST_F(DxfMultiText, WrapsAtTheWidthBetweenAnyCharacters) {
    SDxfMultiText t(u"abcdefghij\\Pxy", GPoint3d(), 1, u"0", u"", 256);
    t.SetHeight(2);
    t.SetWidth(7);  // three characters of 2 units fit
    EXPECT_EQ(U8(t.ConvertText()), "abc\r\ndef\r\nghi\r\nj\r\nxy");
    // A character wider than the width stays alone on its line.
    t.SetWidth(1);
    t.SetText(u"abc");
    EXPECT_EQ(U8(t.ConvertText()), "a\r\nb\r\nc");
    t.SetWidth(0);
    t.SetText(u"abcdefghijklmnop");
    EXPECT_EQ(U8(t.ConvertText()), "abcdefghijklmnop");
}

TEST_F(DxfMultiText, FrameFollowsAttachmentAndDirection) {
    struct Case {
        int base;
        double vx, vy;
        double left, top, right, bottom;
    };
    const Case cases[] = {
        {1, 1, 0, 100, 98, 110, 100},
        {5, 1, 0, 95, 99, 105, 101},
        {9, 1, 0, 90, 100, 100, 102},
        {1, 0, 1, 100, 100, 102, 110},
    };
    for (const Case& c : cases) {
        SDxfMultiText t(u"x", GPoint3d(100, 100, 0), c.base, u"0", u"", 256);
        t.SetWidth(10);
        t.SetHeight(2);
        t.SetVector(GVector3d(c.vx, c.vy, 0));
        const SRect2d r = t.GetRect();
        EXPECT_NEAR(r.left, c.left, 1e-9) << c.base;
        EXPECT_NEAR(r.top, c.top, 1e-9) << c.base;
        EXPECT_NEAR(r.right, c.right, 1e-9) << c.base;
        EXPECT_NEAR(r.bottom, c.bottom, 1e-9) << c.base;
    }
    // Without a width the measured text gives it: 4 characters of height 2.
    SDxfMultiText m(u"abcd", GPoint3d(0, 0, 0), 1, u"0", u"", 256);
    m.SetHeight(2);
    EXPECT_DOUBLE_EQ(m.GetRect().right, 8.0);
    SDxfMultiText odd(u"x", GPoint3d(3, 4, 0), 0, u"0", u"", 256);
    EXPECT_DOUBLE_EQ(odd.GetRect().left, 3.0);
    EXPECT_DOUBLE_EQ(odd.GetRect().bottom, 4.0);
}

TEST_F(DxfMultiText, MeasuresInTheFontOfItsStyle) {
    SDxfData data;
    data.GetTable(DXF_TABLE_STYLE)->Add(new SDxfStyle(u"Mincho", 0, u"mincho.ttf", u"", 1, SRadian(0.0)));
    auto* t = new SDxfMultiText(u"a", GPoint3d(), 1, u"0", u"mincho", 256);
    data.Add(t);
    t->ConvertText();
    EXPECT_EQ(U8(g_face), "Mincho");
    t->SetStyle(u"none");
    t->ConvertText();
    EXPECT_EQ(U8(g_face), "");
}

TEST_F(DxfMultiText, Reading) {
    SDxfMultiText t;
    Files files;
    SDxfFile file;
    files.OpenRead(file, " 5\n2B\n 8\nNOTE\n 7\nST\n 10\n1\n 20\n2\n 40\n2.5\n 41\n30\n 71\n5\n 72\n3\n 62\n1000\n"
                         " 3\nabc\n 3\ndef\n 1\nghi\n 50\n45\n 0\nEOF\n");
    ASSERT_TRUE(t.ReadDxf(file));
    EXPECT_EQ(U8(t.GetText()), "abcdefghi");
    EXPECT_EQ(t.GetBase(), 5);
    EXPECT_EQ(t.GetTextDirection(), 3);
    EXPECT_EQ(static_cast<int>(t.GetColor()), 488);
    EXPECT_DOUBLE_EQ(t.GetWidth(), 30.0);
    EXPECT_NEAR(t.GetVector().x, std::sqrt(0.5), 1e-12);  // group 50 alone turns it
    EXPECT_NEAR(t.GetVector().y, std::sqrt(0.5), 1e-12);
    EXPECT_EQ(U8(t.GetStyle()), "ST");

    SDxfMultiText turned;
    Files more;
    SDxfFile other;
    more.OpenRead(other, " 8\nL\n 11\n0\n 21\n3\n 71\n300\n 0\nEOF\n");
    ASSERT_TRUE(turned.ReadDxf(other));
    EXPECT_DOUBLE_EQ(turned.GetVector().y, 1.0);
    EXPECT_DOUBLE_EQ(turned.GetVector().length, 3.0);
    EXPECT_EQ(turned.GetBase(), 44);

    SDxfMultiText bad;
    Files third;
    SDxfFile file3;
    third.OpenRead(file3, " 1\nx\n 0\nEOF\n");
    EXPECT_EQ(ErrorOf([&] { bad.ReadDxf(file3); }), "無効なレイヤー名です");
}

SDxfMultiText ReadMText(const std::string& bytes) {
    SDxfMultiText t;
    dxftest::ReadEntity(t, bytes);
    return t;
}

// The chunks of a long text join as written: a chunk that begins or ends
// with a blank keeps it, with LF or CR LF line ends.
TEST_F(DxfMultiText, ChunksKeepTheirBlanks) {
    const std::string lf = " 8\nL\n 3\nAt\n 3\n vero eos \n 1\n et accusam \n 0\nEOF\n";
    EXPECT_EQ(U8(ReadMText(lf).GetText()), "At vero eos  et accusam ");
    EXPECT_EQ(U8(ReadMText(dxftest::WithCrLf(lf)).GetText()), "At vero eos  et accusam ");
}

// The groups after an embedded object (101) describe the object's columns,
// not the text: the text keeps its own insertion point, height and width.
TEST_F(DxfMultiText, AnEmbeddedObjectKeepsToItself) {
    SDxfData data;
    ASSERT_TRUE(dxftest::ReadDrawing(data, std::string(KIV_TEST_DATA) + "/mtext-embedded-object.dxf"));
    ASSERT_EQ(data.GetSize(), 1);
    const auto* t = dynamic_cast<const SDxfMultiText*>(data[0]);
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->GetPosition().x, 10.0);
    EXPECT_DOUBLE_EQ(t->GetPosition().y, 50.0);
    EXPECT_DOUBLE_EQ(t->GetPosition().z, 0.0);
    EXPECT_DOUBLE_EQ(t->GetHeight(), 2.0);
    EXPECT_DOUBLE_EQ(t->GetWidth(), 30.0);
    EXPECT_EQ(t->GetBase(), 1);
    EXPECT_EQ(t->GetTextDirection(), 1);
    EXPECT_DOUBLE_EQ(t->GetVector().x, 1.0);
    EXPECT_DOUBLE_EQ(t->GetVector().y, 0.0);
    EXPECT_EQ(U8(t->GetText()), "A\\PB");
}

TEST_F(DxfMultiText, SettersRefuseOutOfRangeValues) {
    SDxfMultiText t;
    EXPECT_FALSE(t.SetBase(0));
    EXPECT_FALSE(t.SetBase(10));
    EXPECT_TRUE(t.SetBase(9));
    EXPECT_FALSE(t.SetTextDirection(5));
    EXPECT_FALSE(t.SetHeight(0.00009));
    EXPECT_TRUE(t.SetWidth(-0.00009));
    EXPECT_FALSE(t.SetWidth(-0.001));
    t.SetVector(SRadian(90.0));
    EXPECT_NEAR(t.GetVector().x, 1.0, 1e-12);
    EXPECT_NEAR(t.GetVector().y, 0.0, 1e-12);
    SDxfMultiText a(u"same", GPoint3d(), 1, u"A", u"", 1), b(u"same", GPoint3d(5, 5, 5), 2, u"B", u"", 2);
    EXPECT_EQ(a, b);
    b.SetText(u"Same");
    EXPECT_NE(a, b);
}

std::string Write(SDxfData& data, SDxfObject* entity, int version) {
    Files files;
    return files.Written(version, [&](SDxfFile& f) { EXPECT_TRUE(entity->WriteDxf(f)); });
}

// Written in chunks of 250 and read again, a text whose chunks begin and
// end with blanks is the same text.
TEST_F(DxfMultiText, BlanksAtChunkEndsComeBack) {
    SDxfData data;
    const CString text = CString(std::u16string(250, u'a').c_str()) + u" vero" + CString(std::u16string(245, u' ').c_str()) +
                         u"  et accusam  ";
    auto* t = new SDxfMultiText(text.GetString(), GPoint3d(1, 2, 0), 1, u"L", u"", 256);
    data.Add(t);
    const std::string written = Write(data, t, 258);
    ASSERT_NE(written.find("\n 3\n vero "), std::string::npos);
    ASSERT_NE(written.find("\n 1\n  et accusam  \n"), std::string::npos);
    EXPECT_EQ(U8(ReadMText(dxftest::GroupsAfterName(written)).GetText()), U8(text));
}

TEST_F(DxfMultiText, WrittenAsMText) {
    SDxfData data;
    auto* t = new SDxfMultiText(u"", GPoint3d(1, 2, 0), 7, u"NOTE", u"ST", 3);
    data.Add(t);
    EXPECT_EQ(Write(data, t, 258), "");  // empty text, null texts not asked for
    t->SetText(CString(std::u16string(600, u'a').c_str()));
    t->SetHeight(2.5);
    t->SetWidth(40);
    const std::string s = Write(data, t, 258);
    const std::string head = " 0\nMTEXT\n 5\n25\n 100\nAcDbEntity\n 8\nNOTE\n 7\nST\n 62\n3\n 100\nAcDbMText\n"
                             " 10\n1.0\n 20\n2.0\n 30\n0.0\n 40\n2.5\n 41\n40.0\n 67\n0\n 71\n7\n 72\n1\n";
    EXPECT_EQ(s, head + " 3\n" + std::string(250, 'a') + "\n 3\n" + std::string(250, 'a') + "\n 1\n" +
                     std::string(100, 'a') + "\n");
    t->SetText(u"x");
    t->SetVector(GVector3d(0, 2, 0));
    EXPECT_NE(Write(data, t, 257).find(" 72\n1\n 11\n0.0\n 21\n1.0\n 31\n0.0\n 1\nx\n"), std::string::npos);
}

TEST_F(DxfMultiText, OlderVersionsGetOneTextALine) {
    SDxfData data;
    auto* t = new SDxfMultiText(u"a\\Pb\\Pc", GPoint3d(10, 0, 0), 5, u"NOTE", u"", 256);
    t->SetHeight(3);
    t->SetVector(GVector3d(0, 1, 0));  // up is -x
    data.Add(t);
    SDxfObjects* owner = dynamic_cast<SDxfObjects*>(t->GetParent());
    ASSERT_NE(owner, nullptr);
    const int before = owner->GetSize();
    const std::string s = Write(data, t, 256);
    EXPECT_EQ(owner->GetSize(), before);
    const char* expected[] = {"a", "b", "c"};
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        at = s.find(" 0\nTEXT\n", at);
        ASSERT_NE(at, std::string::npos) << i;
        const std::string x = std::to_string(static_cast<int>(10 - 5 + 5 * i)) + ".0";
        const std::string text = " 0\nTEXT\n 8\nNOTE\n 67\n0\n";
        EXPECT_EQ(s.compare(at, text.size(), text), 0);
        EXPECT_NE(s.find(std::string(" 1\n") + expected[i] + "\n", at), std::string::npos);
        EXPECT_NE(s.find(" 72\n1\n 11\n" + x + "\n 21\n0.0\n", at), std::string::npos) << s;
        EXPECT_NE(s.find(" 50\n90.0\n", at), std::string::npos);
        ++at;
    }
    EXPECT_EQ(s.find(" 0\nTEXT\n", at), std::string::npos);
    // A paper-space text or one without attachment writes nothing.
    t->SetPaperSpace(1);
    EXPECT_EQ(Write(data, t, 0), "");
}

// A text written seen from below (extrusion -Z) keeps its plane where MTEXT
// is written; older versions get its lines as they read from above: running
// the other way from the same point, left and right of the attachment swapped.
TEST_F(DxfMultiText, SeenFromBelow) {
    const struct {
        const char* name;
        const char* groups;
        double x, y;  // the direction read
    } cases[] = {
        {"with a direction", " 11\n-1\n 21\n0\n 31\n0\n 210\n0\n 220\n0\n 230\n-1\n", -1.0, 0.0},
        {"along its plane's x axis", " 210\n0\n 220\n0\n 230\n-2\n", -1.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDxfData data;
        auto* t = new SDxfMultiText;
        Files files;
        SDxfFile file;
        files.OpenRead(file, std::string(" 8\nM\n 10\n10\n 20\n20\n 40\n2\n 71\n7\n 1\nab\n") + c.groups + " 0\nEOF\n");
        ASSERT_TRUE(t->ReadDxf(file));
        data.Add(t);
        EXPECT_NEAR(t->GetVector().x, c.x, 1e-12);
        EXPECT_NEAR(t->GetVector().y, c.y, 1e-12);
        GVector3d readable;
        int base = 0;
        t->GetReadable(readable, base);
        EXPECT_NEAR(readable.x, 1.0, 1e-12);
        EXPECT_EQ(base, 9);
        // The frame: two characters of height 2 to the left of the point, below it.
        const SRect2d r = t->GetRect();
        EXPECT_NEAR(r.left, 6.0, 1e-9);
        EXPECT_NEAR(r.right, 10.0, 1e-9);
        EXPECT_NEAR(r.top, 20.0, 1e-9);
        EXPECT_NEAR(r.bottom, 22.0, 1e-9);
        for (int version : {257, 258})
            EXPECT_NE(Write(data, t, version).find(" 72\n1\n 210\n0.0\n 220\n0.0\n 230\n-1.0\n 11\n-1.0\n 21\n0.0\n"),
                      std::string::npos)
                << Write(data, t, version);
        // As TEXT: right-aligned at the point, turned 0 degrees.
        const std::string old = Write(data, t, 256);
        EXPECT_NE(old.find(" 72\n2\n 11\n10.0\n 21\n20.0\n"), std::string::npos) << old;
        EXPECT_EQ(old.find(" 50\n"), std::string::npos) << old;
    }
    // A text seen from above writes no plane.
    SDxfData data;
    auto* up = new SDxfMultiText(u"x", GPoint3d(), 7, u"M", u"", 256);
    up->SetHeight(1);
    data.Add(up);
    EXPECT_EQ(Write(data, up, 258).find(" 210\n"), std::string::npos);
}

// The rotation (group 50, degrees) turns a text that has no direction
// (group 11) within its plane; a direction wins. AC1012 and later write the
// turn as the direction, older versions as the angle of each TEXT line; a
// text without either writes what it always did.
TEST_F(DxfMultiText, TurnedByItsRotationWithoutADirection) {
    const std::string turned = dxftest::GetBytes(std::string(KIV_TEST_DATA) + "/mtext-rotation-group50.dxf");
    const std::string rotation = " 50\n30.0\n";
    ASSERT_NE(turned.find(rotation), std::string::npos);
    const auto with = [&turned, &rotation](const std::string& groups) {
        std::string bytes = turned;
        bytes.replace(bytes.find(rotation), rotation.size(), groups);
        return bytes;
    };
    const double c = std::sqrt(3.0) / 2.0;
    const struct {
        const char* name;
        std::string bytes;
        double x, y;
        const char* direction;  // groups 11 and 21 as AC1014 writes them; "" for none
        const char* angle;      // the TEXT's group 50 as AC1009 writes it; "" for none
    } cases[] = {
        {"rotation alone", turned, c, 0.5, " 11\n0.8660254038\n 21\n0.5\n", " 50\n30.0\n"},
        {"rotation and direction", with(" 11\n0\n 21\n2\n 50\n30\n"), 0.0, 1.0, " 11\n0.0\n 21\n1.0\n",
         " 50\n90.0\n"},
        {"rotation -90", with(" 50\n-90\n"), 0.0, -1.0, " 11\n0.0\n 21\n-1.0\n", " 50\n270.0\n"},
        {"rotation 0", with(" 50\n0\n"), 1.0, 0.0, "", ""},
        {"no rotation", with(""), 1.0, 0.0, "", ""},
        {"rotation seen from below", with(" 50\n30\n 210\n0\n 220\n0\n 230\n-1\n"), -c, 0.5,
         " 11\n-0.8660254038\n 21\n0.5\n", " 50\n330.0\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SDxfData data;
        Files files;
        SDxfFile file;
        file.SetShowInterface(false);
        files.OpenRead(file, k.bytes);
        ASSERT_TRUE(data.ReadDxf(file));
        ASSERT_EQ(data.GetSize(), 1);
        auto* t = dynamic_cast<SDxfMultiText*>(data[0]);
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->GetVector().x, k.x, 1e-12);
        EXPECT_NEAR(t->GetVector().y, k.y, 1e-12);
        EXPECT_NEAR(t->GetVector().z, 0.0, 1e-12);
        for (int version : {257, 258}) {
            const std::string written = Write(data, t, version);
            if (*k.direction)
                EXPECT_NE(written.find(k.direction), std::string::npos) << written;
            else
                EXPECT_EQ(written.find(" 11\n"), std::string::npos) << written;
            EXPECT_EQ(written.find(" 50\n"), std::string::npos) << written;
        }
        for (int version : {0, 256}) {
            const std::string written = Write(data, t, version);
            ASSERT_NE(written.find(" 0\nTEXT\n"), std::string::npos) << written;
            if (*k.angle)
                EXPECT_NE(written.find(k.angle), std::string::npos) << version << "\n" << written;
            else
                EXPECT_EQ(written.find(" 50\n"), std::string::npos) << version << "\n" << written;
        }
    }
}

TEST_F(DxfMultiText, PlacedByAnInsert) {
    SDxfData data;
    auto* block = new SDxfBlock(u"B", GPoint3d(), u"0", u"", SDxfColor(256));
    data.Add(block);
    auto* t = new SDxfMultiText(u"x", GPoint3d(1, 0, 0), 1, u"0", u"", 256);
    t->SetHeight(2);
    t->SetWidth(10);
    block->Add(t);
    auto* insert = new SDxfInsert(u"B", GPoint3d(100, 50, 0), SRadian(90.0), 1.0, u"I", u"", 256);
    insert->SetRatio(GPoint3d(2, 3, 1));
    data.Add(insert);
    SPArray<SDxfObject> pieces;
    ASSERT_TRUE(insert->TakeApartBlock(pieces));
    ASSERT_EQ(pieces.GetSize(), 1);
    auto* placed = dynamic_cast<SDxfMultiText*>(pieces[0]);
    ASSERT_NE(placed, nullptr);
    EXPECT_NEAR(placed->GetPosition().x, 100, 1e-9);
    EXPECT_NEAR(placed->GetPosition().y, 52, 1e-9);
    EXPECT_NEAR(placed->GetVector().y, 1, 1e-9);
    EXPECT_DOUBLE_EQ(placed->GetWidth(), 20);
    EXPECT_DOUBLE_EQ(placed->GetHeight(), 6);
    delete placed;
}

}  // namespace
