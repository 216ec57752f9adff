// The DXF text file: line reading, typed reads and their errors, pair
// writing byte for byte, symbol names, colours and progress.
#include <gtest/gtest.h>

#include "drawkit/dxf/dxfcolor.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "platform/core/cp932.h"
#include "platform/os/message.h"

using dxftest::ErrorOf;
using dxftest::Files;

namespace {

const char kEndOfFile[] = "読込の途中でファイルが終了しました。";
const char kEvenCode[] = "偶数行でグループコードが読み込まれました。";
const char kBadCode[] = "無効なグループ･コードです。";
const char kBadData[] = "無効または不完全なDXFデータです。";
const char kBadHandle[] = "不正なハンドル番号です";

std::string U8(const CString& s) { return s.ToUtf8(); }

// ---- reading lines ---------------------------------------------------------------

TEST(DxfFileRead, LineEndsOfEveryKindAndALastLineWithoutEnd) {
    struct Case {
        const char* bytes;
        bool mac;
    } cases[] = {
        {"0\nSECTION\n2\nHEADER", false},
        {"0\r\nSECTION\r\n2\r\nHEADER\r\n", false},
        {"0\rSECTION\r2\rHEADER\r", true},
    };
    for (const Case& c : cases) {
        Files files;
        SDxfFile file;
        files.OpenRead(file, c.bytes);
        EXPECT_EQ(file.ReadCode(), 0u) << c.bytes;
        EXPECT_EQ(U8(file.ReadString()), "SECTION");
        EXPECT_EQ(file.ReadCode(), 2u);
        EXPECT_EQ(U8(file.ReadString()), "HEADER");
        EXPECT_EQ(file.GetLine(), 4);
        EXPECT_EQ(file.IsMacFormat(), c.mac) << c.bytes;
        EXPECT_EQ(ErrorOf([&] { file.ReadCode(); }), kEndOfFile);
        EXPECT_EQ(file.GetLine(), 2147483647);
    }
}

TEST(DxfFileRead, EmptyFileEndsAtTheFirstCode) {
    Files files;
    SDxfFile file;
    files.OpenRead(file, "");
    int line = 0;
    EXPECT_EQ(ErrorOf([&] { file.ReadCode(); }, &line), kEndOfFile);
    EXPECT_EQ(line, 2147483647);
}

TEST(DxfFileRead, LinesSpanningRefillsAndACrLfSplitByTheBuffer) {
    // Buffer of 128 bytes: a CR as byte 127 has its LF in the next fill, and a
    // line of 1000 characters needs several fills.
    std::string first(125, 'a');
    std::string bytes = "1\r\n" + std::string(122, 'b') + "\r\n1\r\n" + std::string(1000, 'c') + "\r\n";
    ASSERT_EQ(bytes[3 + 122], '\r');
    Files files;
    SDxfFile file(258, 1);  // clamped to 128
    files.OpenRead(file, bytes);
    EXPECT_EQ(file.ReadCode(), 1u);
    EXPECT_EQ(U8(file.ReadString()), std::string(122, 'b'));
    EXPECT_EQ(file.ReadCode(), 1u);
    EXPECT_EQ(U8(file.ReadString()), std::string(1000, 'c'));
    EXPECT_FALSE(file.IsMacFormat());
}

TEST(DxfFileRead, ShiftJisTextAndTextMode) {
    Files files;
    SDxfFile file;
    // "壁" in code page 932 is 95 C7; the file is read in text mode (CR LF -> LF).
    files.OpenRead(file, " 8\r\n\x95\xC7\r\n", true);
    EXPECT_EQ(file.ReadCode(), 8u);
    EXPECT_EQ(U8(file.ReadString()), "壁");
    EXPECT_FALSE(file.IsMacFormat());
}

TEST(DxfFileRead, GroupCodes) {
    struct Case {
        const char* line;
        int code;  // -1: refused
    } cases[] = {{"0", 0}, {" 0", 0}, {"  10  ", 10}, {"abc", 0}, {"1,000", 1000}, {"-1", -1}, {"", -1}, {"   ", -1}};
    for (const Case& c : cases) {
        Files files;
        SDxfFile file;
        files.OpenRead(file, std::string(c.line) + "\nX\n");
        if (c.code >= 0)
            EXPECT_EQ(file.ReadCode(), static_cast<unsigned>(c.code)) << c.line;
        else
            EXPECT_EQ(ErrorOf([&] { file.ReadCode(); }), kBadCode) << c.line;
    }
}

TEST(DxfFileRead, ACodeOnAnEvenLineIsRefused) {
    Files files;
    SDxfFile file;
    files.OpenRead(file, " 0\n 2\nHEADER\n");
    EXPECT_EQ(file.ReadCode(), 0u);
    int line = 0;
    EXPECT_EQ(ErrorOf([&] { file.ReadCode(); }, &line), kEvenCode);
    EXPECT_EQ(line, 2);
}

TEST(DxfFileRead, TypedValues) {
    Files files;
    SDxfFile file;
    files.OpenRead(file, "1,000\n2.5e1\n  text with spaces  \n1A\n1a\n123456789\nFFFFFFFF\n");
    EXPECT_EQ(file.ReadInt(), 1000);
    EXPECT_DOUBLE_EQ(file.ReadFloat(), 25.0);
    EXPECT_EQ(U8(file.ReadString()), "text with spaces");
    EXPECT_EQ(file.ReadHex(), 0x1Au);
    EXPECT_EQ(file.ReadHex(), 0x1Au);
    EXPECT_EQ(file.ReadHex(), 0x23456789u);
    EXPECT_EQ(file.ReadHex(), 0xFFFFFFFFu);
}

TEST(DxfFileRead, RefusedValues) {
    struct Case {
        const char* line;
        int read;  // 0 int, 1 float, 2 hex
        const char* error;
    } cases[] = {
        {"  ", 0, kBadData}, {"", 1, kBadData}, {"", 2, kBadData}, {"0x1A", 2, kBadHandle}, {"1 A", 2, kBadHandle},
        {"G", 2, kBadHandle},
    };
    for (const Case& c : cases) {
        Files files;
        SDxfFile file;
        files.OpenRead(file, std::string(c.line) + "\n");
        file.m_section = u"ENTITIES";
        file.m_object = u"LINE";
        SDxfException caught(u"", u"", u"", 0);
        try {
            if (c.read == 0) file.ReadInt();
            if (c.read == 1) file.ReadFloat();
            if (c.read == 2) file.ReadHex();
            ADD_FAILURE() << c.line;
        } catch (SDxfException& e) {
            caught = e;
        }
        EXPECT_EQ(caught.GetError().ToUtf8(), c.error) << c.line;
        EXPECT_EQ(U8(caught.GetSection()), "ENTITIES");
        EXPECT_EQ(U8(caught.GetObjectW()), "LINE");
        EXPECT_EQ(caught.GetLine(), 1);
    }
}

TEST(DxfFileRead, ColourKeepsTheLowNineBits) {
    Files files;
    SDxfFile file;
    files.OpenRead(file, "-7\n1000\n");
    SDxfColor a, b;
    file >> a >> b;
    EXPECT_EQ(static_cast<int>(a), 505);
    EXPECT_EQ(static_cast<int>(b), 488);
}

// ---- writing pairs --------------------------------------------------------------

TEST(DxfFileWrite, PairsAndLineCount) {
    Files files;
    SDxfFile file(258);
    const std::string bytes = files.Written(file, [](SDxfFile& f) {
        f.WriteInt(70, 1);
        f.WriteInt(0, -5);
        f.WriteChar(280, 'A');
        f.WriteHex(100, 0x1a2b);
        f.WriteString(1, u"x y", false);
        f.WriteComment(u"note");
        EXPECT_EQ(f.GetLine(), 12);
    });
    EXPECT_EQ(bytes, " 70\n1\n 0\n-5\n 280\n65\n 100\n1A2B\n 1\nx y\n 999\nnote\n");
}

TEST(DxfFileWrite, TextModeEndsLinesWithCrLfAndMacFormatWithCr) {
    Files files;
    EXPECT_EQ(files.Written(258, [](SDxfFile& f) { f.WriteInt(70, 1); }, true), " 70\r\n1\r\n");
    SDxfFile mac(258);
    mac.SetMacFormat(true);
    EXPECT_EQ(files.Written(mac, [](SDxfFile& f) { f.WriteString(1, u"a b", false); }, true), " 1\ra b\r");
    // A line feed inside a value, which would end the line, is written as its escape.
    EXPECT_EQ(files.Written(mac, [](SDxfFile& f) { f.WriteString(1, u"a\nb", false); }, true), " 1\ra\\U+000Ab\r");
}

TEST(DxfFileWrite, Floats) {
    struct Case {
        double value;
        int decimals;  // -1: the default (5)
        const char* text;
    } cases[] = {
        {2.5, -1, "2.5"},       {3.0, 1, "3.0"},         {3.14159, 0, "3"},  {100.0, 5, "100.0"},
        {0.1234567, -1, "0.12346"}, {-0.5, -1, "-0.5"}, {1e6, 2, "1000000.0"}, {0.125, 2, "0.12"},
        {2.675, 2, "2.67"},     {0.0, 10, "0.0"},        {12.5, 1, "12.5"},  {1.05, 1, "1.1"},
    };
    for (const Case& c : cases) {
        Files files;
        const std::string bytes = files.Written(258, [&](SDxfFile& f) {
            if (c.decimals < 0)
                f.WriteFloat(40, c.value);
            else
                f.WriteFloat(40, c.value, c.decimals);
        });
        EXPECT_EQ(bytes, std::string(" 40\n") + c.text + "\n") << c.value << " " << c.decimals;
    }
}

TEST(DxfFileWrite, DefaultDecimalsRange) {
    SDxfFile file;
    EXPECT_EQ(file.GetDefaultDecimal(), 5);
    file.SetDefaultDecimal(17);
    file.SetDefaultDecimal(-1);
    EXPECT_EQ(file.GetDefaultDecimal(), 5);
    file.SetDefaultDecimal(0);
    EXPECT_EQ(file.GetDefaultDecimal(), 0);
    file.SetDefaultDecimal(16);
    EXPECT_EQ(file.GetDefaultDecimal(), 16);
}

TEST(DxfFileWrite, HandlesPerVersion) {
    struct Case {
        int version;
        const char* bytes;
    } cases[] = {{0, ""}, {256, ""}, {257, " 5\n11\n"}, {258, " 5\n27\n"}, {259, " 5\n10\n"}};
    for (const Case& c : cases) {
        Files files;
        EXPECT_EQ(files.Written(c.version, [](SDxfFile& f) { f.WriteHandle(5, 0x10); }), c.bytes) << c.version;
    }
}

TEST(DxfFileWrite, SymbolNames) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"壁 (RC)", "壁__RC_"},
        {"ｶﾍﾞ", "カベ"},
        {"Ａ／Ｂ", "Ａ-Ｂ"},
        {"a:b;c=d+e/f･g", "a-b-c-d-e-f-g"},
        {"@()[]{}｢｣#!&%|~^\"'\\", "___________________"},
        {"ok_1-2.3", "ok_1-2.3"},
    };
    for (const Case& c : cases) {
        Files files;
        const CString in = dxftest::Wide(c.in);
        const std::string named = files.Written(258, [&](SDxfFile& f) { f.WriteString(2, in); });
        EXPECT_EQ(cp932::ToWide(named.data(), static_cast<int>(named.size())).ToUtf8(),
                  std::string(" 2\n") + c.out + "\n")
            << c.in;
        const std::string plain = files.Written(258, [&](SDxfFile& f) { f.WriteString(1, in, false); });
        EXPECT_EQ(cp932::ToWide(plain.data(), static_cast<int>(plain.size())).ToUtf8(),
                  std::string(" 1\n") + c.in + "\n");
    }
}

// A character that code page 932 does not hold, or holds only as a
// look-alike, is written as \U+XXXX by the versions that name their code
// page, as a text and inside a name alike; the Jw_cad flavour, whose readers
// decode no such codes, keeps the nearest character or '?'.
TEST(DxfFileWrite, CharactersOutsideTheCodePageAreWrittenAsTheirCodes) {
    struct Case {
        int version;
        const char* in;
        const char* out;   // as UTF-8 after decoding the bytes from code page 932
        const char* name;  // the same as a name, where that differs
    } cases[] = {
        {258, "Türöffnung", "T\\U+00FCr\\U+00F6ffnung", nullptr},
        {258, "∅80", "\\U+220580", nullptr},
        {258, "门", "\\U+95E8", nullptr},
        {258, "¥100", "\\U+00A5100", nullptr},
        {258, "a\U0001F600b", "a\\U+D83D\\U+DE00b", nullptr},
        {258, "壁ｶﾍﾞ①", "壁ｶﾍﾞ①", "壁カベ①"},
        {256, "Türöffnung 门", "T\\U+00FCr\\U+00F6ffnung \\U+95E8", "T\\U+00FCr\\U+00F6ffnung_\\U+95E8"},
        {257, "∅80", "\\U+220580", nullptr},
        {0, "Türöffnung", "Turoffnung", nullptr},
        {0, "门", "?", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " " + c.in);
        Files files;
        const CString in = dxftest::Wide(c.in);
        const std::string text = files.Written(c.version, [&](SDxfFile& f) { f.WriteString(1, in, false); });
        EXPECT_EQ(cp932::ToWide(text.data(), static_cast<int>(text.size())).ToUtf8(),
                  std::string(" 1\n") + c.out + "\n");
        const std::string name = files.Written(c.version, [&](SDxfFile& f) { f.WriteString(2, in); });
        EXPECT_EQ(cp932::ToWide(name.data(), static_cast<int>(name.size())).ToUtf8(),
                  std::string(" 2\n") + (c.name ? c.name : c.out) + "\n");
    }
}

TEST(DxfFileWrite, Colours) {
    struct Case {
        int version;
        int color;
        const char* bytes;
    } cases[] = {{258, 256, ""}, {258, 12, " 62\n12\n"}, {0, 12, " 62\n1\n"}, {0, 256, ""}, {256, 0, " 62\n0\n"},
                 {0, 255, " 62\n7\n"}};
    for (const Case& c : cases) {
        Files files;
        EXPECT_EQ(files.Written(c.version, [&](SDxfFile& f) { f << SDxfColor(c.color); }), c.bytes)
            << c.version << " " << c.color;
    }
}

// ---- errors and progress ----------------------------------------------------------

TEST(DxfException, ReportTextForEachContext) {
    struct Case {
        const char16_t* section;
        const char16_t* object;
        const char* text;
    } cases[] = {
        {u"ENTITIES", u"LINE", "msg\nENTITIESセクション, LINEオブジェクト, 12行目"},
        {u"HEADER", nullptr, "msg\nHEADERセクション, 12行目"},
        {nullptr, u"LAYER", "msg\nLAYERオブジェクト, 12行目"},
        {u"", u"", "msg\n12行目"},
    };
    for (const Case& c : cases) {
        SDxfException e(u"msg", c.section, c.object, 12);
        CString text;
        e.GetErrorMessage(text);
        EXPECT_EQ(text.ToUtf8(), c.text);
        char16_t buffer[6];
        EXPECT_TRUE(e.GetErrorMessage(buffer, 6));
        EXPECT_EQ(CString(buffer).ToUtf8(), std::string(c.text).substr(0, 5));
    }
}

class CountingWindow : public platform::os::Window {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= 0x8000 && message <= 0x8002) {
            ++sent;
            last = {message, static_cast<int>(wParam), static_cast<int>(lParam)};
        }
        return 0;
    }
    int sent = 0;
    struct {
        UINT message;
        int w, l;
    } last{};
};

TEST(DxfFileProgress, OneSendInFiveHundredAndOneCalls) {
    SDxfFile file;
    EXPECT_TRUE(file.SendProgMsg(0x8000, 1, 2));  // no window
    CountingWindow window;
    file.SetMessageWnd(window.Handle());
    // Bring the shared counter to a send first, so the count below starts at 0.
    for (int i = 0; i < 501 && window.sent == 0; ++i) file.SendProgMsg(0x8001, 0, 0);
    ASSERT_EQ(window.sent, 1);
    for (int i = 0; i < 500; ++i) EXPECT_TRUE(file.SendProgMsg(0x8000, i, 1000));
    EXPECT_EQ(window.sent, 1);
    EXPECT_TRUE(file.SendProgMsg(0x8002, 7, 9));
    EXPECT_EQ(window.sent, 2);
    EXPECT_EQ(window.last.message, 0x8002u);
    EXPECT_EQ(window.last.w, 7);
    EXPECT_EQ(window.last.l, 9);
    EXPECT_TRUE(file.SendProgMsg(0x0400, 0, 0));  // not a progress message
    window.Unregister();
    EXPECT_FALSE(file.SendProgMsg(0x8000, 0, 0));
    EXPECT_TRUE(file.SendProgMsg(0x0400, 0, 0));
}

TEST(DxfFileProgress, AStaleHandleIsNotTaken) {
    SDxfFile file;
    HWND stale;
    {
        CountingWindow gone;
        stale = gone.Handle();
        gone.Unregister();
    }
    CountingWindow window;
    file.SetMessageWnd(window.Handle());
    file.SetMessageWnd(stale);
    EXPECT_EQ(file.GetMessageWnd(), window.Handle());
    file.SetMessageWnd(nullptr);
    EXPECT_EQ(file.GetMessageWnd(), nullptr);
}

TEST(DxfFileOptions, FlagsAndVersions) {
    SDxfFile file(0);
    EXPECT_TRUE(file.IsShowInterface());
    EXPECT_FALSE(file.IsWritePoint() || file.IsWriteWhiteHatching() || file.IsWriteNullText() || file.IsMacFormat());
    EXPECT_TRUE(file.IsJwCad());
    EXPECT_FALSE(file.IsAutoCad());
    file.SetWriteNullText(true);
    file.SetShowInterface(false);
    EXPECT_TRUE(file.IsWriteNullText());
    EXPECT_FALSE(file.IsShowInterface());
    file.SetVersion(256);
    EXPECT_TRUE(file.IsAutoCad());
}

}  // namespace
