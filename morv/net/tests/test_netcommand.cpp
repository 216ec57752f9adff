// Command records: the text form (writing, reading, escapes, the bool token
// rules and refused texts), the binary form with hand-written bytes, keys
// without regard to case, names and their words, and copies.
#include <gtest/gtest.h>

#include <vector>

#include "morv/net/netcommand.h"
#include "platform/core/file.h"

namespace {

using Bytes = std::vector<BYTE>;

CStringW Write(const SNetCommand& c) {
    CStringW text;
    EXPECT_TRUE(c.WriteCommand(text));
    return text;
}

SNetCommand UnitRow() {
    SNetCommand c("UNIT");
    auto* g = new SNetCommandInfo;
    g->SetCommandInfo("FormType", 1);
    g->SetCommandInfo("UnitCost", 2.5);
    c.AddCommandInfo(g);
    return c;
}

TEST(NetCommandTextTest, WritesOneLinePerGroup) {
    EXPECT_EQ(Write(UnitRow()), CStringW(u"UNIT;\n{FormType = 1, UnitCost = 2.500000}\n"));

    SNetCommand c("LIST");
    auto* g = new SNetCommandInfo;
    g->SetCommandInfo("Name", u"型枠 \"A\"\\\t\r\n");
    g->SetCommandInfo("On", true);
    g->SetCommandInfo("Off", false);
    g->SetCommandInfo("Count", -42);
    g->SetCommandInfo("Big", DWORD(0xFFFFFFFF));
    c.AddCommandInfo(g);
    c.AddCommandInfo(new SNetCommandInfo);
    EXPECT_EQ(Write(c), CStringW(u"LIST;\n"
                                 u"{Name = \"型枠 \\\"A\\\"\\\\\\t\\n\", On = TRUE, Off = FALSE, Count = -42, Big = -1}\n"
                                 u"{}\n"));
    CStringW line;
    EXPECT_TRUE(g->WriteCommand(line));
    EXPECT_EQ(line.Left(8), CStringW(u"{Name = "));
    EXPECT_EQ(line.Right(2), CStringW(u"}\n"));
}

// Writing and reading give the same record; carriage returns are lost.
TEST(NetCommandTextTest, RoundTripsThroughTheTextForm) {
    SNetCommand c("ROUND TRIP");
    auto* g = new SNetCommandInfo;
    g->SetCommandInfo("Text", u"tab\there\nline \"quoted\" back\\slash\r");
    g->SetCommandInfo("Flag", true);
    g->SetCommandInfo("Value", 1234567);
    g->SetCommandInfo("Cost", -0.125);
    c.AddCommandInfo(g);
    c.AddCommandInfo(new SNetCommandInfo);  // an empty group reads back as one

    SNetCommand back;
    ASSERT_TRUE(back.ReadCommand(Write(c)));
    EXPECT_EQ(back.GetCommand(), CStringA("ROUND TRIP"));
    ASSERT_EQ(back.GetCommandInfoSize(), 2);
    CStringW text;
    ASSERT_TRUE(back.GetCommandInfo(0)->GetCommandInfo("Text", text));
    EXPECT_EQ(text, CStringW(u"tab\there\nline \"quoted\" back\\slash"));
    bool flag = false;
    EXPECT_TRUE(back.GetCommandInfo(0)->GetCommandInfo("Flag", flag));
    EXPECT_TRUE(flag);
    int value = 0;
    EXPECT_TRUE(back.GetCommandInfo(0)->GetCommandInfo("Value", value));
    EXPECT_EQ(value, 1234567);
    double cost = 0;
    EXPECT_TRUE(back.GetCommandInfo(0)->GetCommandInfo("Cost", cost));
    EXPECT_EQ(cost, -0.125);
    EXPECT_EQ(back.GetCommandInfo(1)->GetSize(), 0);
    EXPECT_EQ(Write(back), Write(c));
}

TEST(NetCommandTextTest, ReadsAndRefusesTexts) {
    struct Case {
        const char16_t* text;
        bool ok;
        int groups;
    } cases[] = {
        {u"UNIT;", true, 0},
        {u";", true, 0},
        {u"UNIT;\r\n{FormType = 1, UnitCost = 2.5}\r\n{FormType=2,UnitCost=3.}\r\n", true, 2},
        {u"UNIT;{a = \"x\"}{b = 2}", true, 2},
        {u"UNIT;\n{}\n", true, 1},     // an empty group, as the writer writes it
        {u"UNIT;\n{ \t }\n", true, 1},
        {u"UNIT;\n{ = 5}", true, 1},   // the key may be empty
        {u"UNIT", false, 0},           // no semicolon
        {u"UN-IT;", false, 0},         // the name stops at no stop character but '-' is refused
        {u"UNIT,;", false, 0},         // the name must end with the semicolon
        {u"UNIT;\n[a = 1]", false, 0},
        {u"UNIT;\n{a = 1", false, 0},
        {u"UNIT;\n{a = 1,}", false, 0},
        {u"UNIT;\n{a 1}", false, 0},
        {u"UNIT;\n{a = \"open}", false, 0},
        {u"UNIT;\n{a = TRUE }", false, 0},  // the blank belongs to the token
        {u"UNIT;\n{a = 1.0, a = 2}", false, 0},
        {u"UNIT;\n{a = 1, A = \"text\"}", false, 0},
        {u"UNIT;\n{a = yes}", false, 0},
        {u"UNIT;\n{a = 1} x", false, 1},  // the groups before the failure stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringW(c.text).ToUtf8());
        SNetCommand cmd;
        EXPECT_EQ(cmd.ReadCommand(c.text), c.ok);
        EXPECT_EQ(cmd.GetCommandInfoSize(), c.groups);
    }

    // Reading appends to the groups already there.
    SNetCommand twice;
    ASSERT_TRUE(twice.ReadCommand(u"A;{x = 1}"));
    ASSERT_TRUE(twice.ReadCommand(u"B;{y = 2}"));
    EXPECT_EQ(twice.GetCommand(), CStringA("B"));
    EXPECT_EQ(twice.GetCommandInfoSize(), 2);
}

TEST(NetCommandTextTest, BoolTokensArePrefixesOfTrueAndFalse) {
    struct Case {
        const char16_t* token;
        int value;  // 1 true, 0 false, -1 refused
    } cases[] = {
        {u"TRUE", 1}, {u"T", 1}, {u"TR", 1}, {u"", 1},
        {u"FALSE", 0}, {u"F", 0}, {u"FAL", 0},
        {u"true", -1}, {u"TRUEX", -1}, {u"FALSEY", -1}, {u"X", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringW(c.token).ToUtf8());
        SNetCommand cmd;
        const CStringW text = CStringW(u"B;{flag = ") + c.token + u"}";
        ASSERT_EQ(cmd.ReadCommand(text), c.value >= 0);
        if (c.value < 0) continue;
        bool b = c.value == 0;
        EXPECT_TRUE(cmd.GetCommandInfo(0)->GetCommandInfo("flag", b));
        EXPECT_EQ(b, c.value == 1);
    }
}

TEST(NetCommandTextTest, OtherEscapesKeepTheirBackslash) {
    SNetCommand cmd;
    ASSERT_TRUE(cmd.ReadCommand(u"E;{s = \"a\\xb\\\\c\"}"));
    CStringW s;
    cmd.GetCommandInfo(0)->GetCommandInfo("s", s);
    EXPECT_EQ(s, CStringW(u"a\\xb\\c"));
}

TEST(NetCommandInfoTest, KeysTypesAndValues) {
    SNetCommandInfo g;
    EXPECT_TRUE(g.SetCommandInfo("FormType", 1));
    EXPECT_TRUE(g.SetCommandInfo("formtype", 7));  // the same key
    EXPECT_EQ(g.GetSize(), 1);
    int v = 0;
    EXPECT_TRUE(g.GetCommandInfo("FORMTYPE", v));
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(g.SetCommandInfo("FormType", 1.5));  // the type never changes
    double d = 99;
    EXPECT_FALSE(g.GetCommandInfo("FormType", d));
    EXPECT_EQ(d, 99);
    EXPECT_FALSE(g.GetCommandInfo("Missing", v));

    EXPECT_TRUE(g.SetCommandInfo("Unsigned", DWORD(0x80000001)));
    DWORD u = 0;
    EXPECT_TRUE(g.GetCommandInfo("Unsigned", u));
    EXPECT_EQ(u, 0x80000001u);
    EXPECT_TRUE(g.GetCommandInfo("Unsigned", v));  // an unsigned value is an integer

    EXPECT_TRUE(g.SetCommandInfo("Text", u"short"));
    EXPECT_TRUE(g.SetCommandInfo("Text", u"a much longer text than before"));
    CStringW t;
    EXPECT_TRUE(g.GetCommandInfo("Text", t));
    EXPECT_EQ(t, CStringW(u"a much longer text than before"));
}

TEST(NetCommandInfoTest, DatesAreTextInIsoFormAndOlderFormsRead) {
    SNetCommandInfo g;
    const COleDateTime when(2026, 12, 14, 9, 5, 30);
    EXPECT_TRUE(g.SetCommandInfo("Date", when));
    CStringW text;
    EXPECT_TRUE(g.GetCommandInfo("Date", text));
    EXPECT_EQ(text, CStringW(u"2026-12-14 09:05:30"));
    COleDateTime back;
    EXPECT_TRUE(g.GetCommandInfo("Date", back));
    EXPECT_EQ(back, when);

    g.SetCommandInfo("Old", u"2026/12/14");
    EXPECT_TRUE(g.GetCommandInfo("Old", back));
    EXPECT_EQ(back, COleDateTime(2026, 12, 14, 0, 0, 0));

    g.SetCommandInfo("Bad", u"not a date");
    EXPECT_FALSE(g.GetCommandInfo("Bad", back));
    EXPECT_EQ(back.GetStatus(), COleDateTime::invalid);

    COleDateTime untouched(2000, 1, 1, 0, 0, 0);
    g.SetCommandInfo("Number", 5);
    EXPECT_FALSE(g.GetCommandInfo("Number", untouched));
    EXPECT_EQ(untouched, COleDateTime(2000, 1, 1, 0, 0, 0));
}

TEST(NetCommandTest, NamesAndTheirWords) {
    SNetCommand c;
    EXPECT_TRUE(c.SetCommand("GET  LIST_1 now"));
    EXPECT_FALSE(c.SetCommand("GET-LIST"));
    EXPECT_EQ(c.GetCommand(), CStringA("GET  LIST_1 now"));
    EXPECT_EQ(c.GetCommand(0), CStringA("GET"));
    EXPECT_EQ(c.GetCommand(1), CStringA("LIST_1"));
    EXPECT_EQ(c.GetCommand(2), CStringA("now"));
    EXPECT_EQ(c.GetCommand(3), CStringA());
    EXPECT_THROW(c.GetCommand(-1), CInvalidArgException);
    EXPECT_TRUE(c.SetCommand(""));
    EXPECT_EQ(c.GetCommand(0), CStringA());
    EXPECT_EQ(SNetCommand("BAD;NAME").GetCommand(), CStringA());

    // Tabs and line feeds separate words like blanks (a name loaded from a stream).
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << CStringA(" A\tB\r\nC ") << 0;
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    c.Serialize(ar);
    EXPECT_EQ(c.GetCommand(1), CStringA("B"));
    EXPECT_EQ(c.GetCommand(2), CStringA("C"));
}

TEST(NetCommandTest, GroupsRemovalAndCopies) {
    SNetCommand c = UnitRow();
    c.AddCommandInfo(new SNetCommandInfo);
    EXPECT_THROW(c.RemoveAt(2), CInvalidArgException);
    EXPECT_THROW(c.RemoveAt(-1), CInvalidArgException);
    EXPECT_EQ(c.GetCommandInfoSize(), 2);

    SNetCommand copy(c);
    copy.GetCommandInfo(0)->SetCommandInfo("FormType", 9);
    int v = 0;
    c.GetCommandInfo(0)->GetCommandInfo("FormType", v);
    EXPECT_EQ(v, 1) << "a copy owns its own groups";
    SNetCommand assigned;
    assigned = copy;
    assigned = assigned;
    EXPECT_EQ(Write(assigned), Write(copy));

    c.RemoveAt(0);
    EXPECT_EQ(c.GetCommandInfoSize(), 1);
    EXPECT_EQ(c.GetCommandInfo(0)->GetSize(), 0);
    c.RemoveAll();
    EXPECT_EQ(c.GetCommandInfoSize(), 0);
}

Bytes Store(const SNetCommand& c) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        const_cast<SNetCommand&>(c).Serialize(ar);
    }
    return Bytes(file.GetData(), file.GetData() + file.GetLength());
}

void Load(SNetCommand& c, const Bytes& bytes) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    c.Serialize(ar);
}

TEST(NetCommandArchiveTest, StoredBytes) {
    SNetCommand c = UnitRow();
    c.GetCommandInfo(0)->SetCommandInfo("Name", u"日本");
    c.GetCommandInfo(0)->SetCommandInfo("On", true);
    const Bytes golden = {
        0x04, 'U', 'N', 'I', 'T',                                       // name
        0x01, 0x00, 0x00, 0x00,                                         // one group
        0x04, 0x00, 0x00, 0x00,                                         // four entries
        0x08, 0x00, 0x00, 0x00, 'F', 'o', 'r', 'm', 'T', 'y', 'p', 'e', 0x02, 0x01, 0x00, 0x00, 0x00,
        0x08, 0x00, 0x00, 0x00, 'U', 'n', 'i', 't', 'C', 'o', 's', 't', 0x03,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40,                 // 2.5
        0x04, 0x00, 0x00, 0x00, 'N', 'a', 'm', 'e', 0x00, 0x04, 0x00, 0x00, 0x00, 0x93, 0xFA, 0x96, 0x7B,
        0x02, 0x00, 0x00, 0x00, 'O', 'n', 0x01, 0x01,
    };
    EXPECT_EQ(Store(c), golden);

    SNetCommand back;
    back.AddCommandInfo(new SNetCommandInfo);  // loading first removes the groups
    Load(back, golden);
    EXPECT_EQ(Store(back), golden);
    EXPECT_EQ(Write(back), CStringW(u"UNIT;\n{FormType = 1, UnitCost = 2.500000, Name = \"日本\", On = TRUE}\n"));

    // Any non-zero byte is true; an unknown type byte keeps its type, no value.
    Bytes other = {0x01, 'X', 0x01, 0, 0, 0, 0x02, 0, 0, 0,
                   0x01, 0, 0, 0, 'b', 0x01, 0x07,
                   0x01, 0, 0, 0, 'z', 0x09};
    Load(back, other);
    bool b = false;
    EXPECT_TRUE(back.GetCommandInfo(0)->GetCommandInfo("b", b));
    EXPECT_TRUE(b);
    EXPECT_EQ(back.GetCommandInfo(0)->GetAt(1)->type, 9);
    other[16] = 0x01;  // written back as 1
    EXPECT_EQ(Store(back), other);
    EXPECT_EQ(Write(back), CStringW(u"X;\n{b = TRUE}\n"));
}

TEST(NetCommandArchiveTest, DamagedStreamsRaiseAndKeepNothing) {
    const Bytes whole = Store(UnitRow());
    // Every truncation ends in the archive's end-of-file.
    for (size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        SNetCommand c;
        try {
            Load(c, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
            ADD_FAILURE() << "read a truncated record";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
        EXPECT_EQ(c.GetCommandInfoSize(), 0);
    }
    struct Case {
        const char* name;
        Bytes stream;
        int cause;
    } cases[] = {
        {"negative group count", {0x00, 0xFF, 0xFF, 0xFF, 0xFF}, CArchiveException::badIndex},
        {"huge group count", {0x00, 0x00, 0x00, 0x00, 0x40}, CArchiveException::endOfFile},
        {"negative key length", {0x00, 1, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}, CArchiveException::badIndex},
        {"huge text length", {0x00, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'k', 0x00, 0xFF, 0xFF, 0xFF, 0x7F},
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SNetCommand cmd;
        try {
            Load(cmd, c.stream);
            ADD_FAILURE() << "read";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
        EXPECT_EQ(cmd.GetCommandInfoSize(), 0);
    }
}

// The unit-cost list kept by the work-order records: one group per row.
TEST(NetCommandTest, UnitCostListRows) {
    SNetCommand list("UnitCostList");
    for (int row = 0; row < 3; ++row) {
        auto* g = new SNetCommandInfo;
        g->SetCommandInfo("FormType", row);
        g->SetCommandInfo("FormSize", 100 * row);
        g->SetCommandInfo("UnitCost", 1000 + row);
        list.AddCommandInfo(g);
    }
    const CStringW text = Write(list);
    EXPECT_EQ(text, CStringW(u"UnitCostList;\n"
                             u"{FormType = 0, FormSize = 0, UnitCost = 1000}\n"
                             u"{FormType = 1, FormSize = 100, UnitCost = 1001}\n"
                             u"{FormType = 2, FormSize = 200, UnitCost = 1002}\n"));
    SNetCommand back;
    ASSERT_TRUE(back.ReadCommand(text));
    EXPECT_EQ(Write(back), text);
}

}  // namespace
