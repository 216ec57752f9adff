// GUID values: text form, parsing, ordering and creation.
#include <gtest/gtest.h>

#include "morv/guid.h"

namespace {

TEST(GuidTest, TextFormsAndParsing) {
    SGuid nil;
    nil.CreateNil();
    EXPECT_EQ(nil.ToString(false), CStringW(u"00000000-0000-0000-0000-000000000000"));
    EXPECT_TRUE(SGuid::IsNil(nil));

    struct Case {
        const char16_t* text;
        bool ok;
    } cases[] = {
        {u"{6B29FC40-CA47-1067-B31D-00DD010662DA}", true},
        {u"6b29fc40-ca47-1067-b31d-00dd010662da", true},
        {u"{{6B29FC40-CA47-1067-B31D-00DD010662DA}}", true},
        {u"xyz", false},
        {u"6B29FC40-CA47-1067-B31D-00DD010662D", false},
        {u"6B29FC40-CA47-1067-B31D-00DD010662DAX", false},
        {u"6B29FC40+CA47-1067-B31D-00DD010662DA", false},
        {u"6B29FC4G-CA47-1067-B31D-00DD010662DA", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringW(c.text).ToUtf8());
        SGuid g;
        EXPECT_EQ(g.FromString(c.text), c.ok);
        if (c.ok) {
            EXPECT_EQ(g.ToString(true), CStringW(u"{6B29FC40-CA47-1067-B31D-00DD010662DA}"));
            EXPECT_EQ(g.Get().Data1, 0x6B29FC40u);
            EXPECT_EQ(g.Get().Data2, 0xCA47);
            EXPECT_EQ(g.Get().Data4[0], 0xB3);
            EXPECT_EQ(g.Get().Data4[7], 0xDA);
            EXPECT_EQ(static_cast<LONG>(g), 0x6B29FC40);
        } else {
            EXPECT_TRUE(SGuid::IsNil(g));  // unchanged
            EXPECT_TRUE(SGuid::IsNil(SGuid::Create(c.text)));
        }
    }
}

TEST(GuidTest, OrderIsUnsignedFieldByField) {
    auto g = [](const char16_t* t) { return SGuid::Create(t); };
    struct Case {
        const char16_t *a, *b;
        int cmp;
    } cases[] = {
        {u"00000001-0000-0000-0000-000000000000", u"80000000-0000-0000-0000-000000000000", -1},
        {u"00000000-FFFF-0000-0000-000000000000", u"00000001-0000-0000-0000-000000000000", -1},
        {u"00000000-0000-8000-0000-000000000000", u"00000000-0000-7FFF-0000-000000000000", 1},
        {u"00000000-0000-0000-0000-000000000001", u"00000000-0000-0000-0100-000000000000", -1},
        {u"00000000-0000-0000-00FF-000000000000", u"00000000-0000-0000-0100-000000000000", -1},
        {u"6B29FC40-CA47-1067-B31D-00DD010662DA", u"6b29fc40-ca47-1067-b31d-00dd010662da", 0},
    };
    for (const Case& c : cases) {
        SGuid a = g(c.a), b = g(c.b);
        EXPECT_EQ(SGuid::Compare(a, b), c.cmp);
        EXPECT_EQ(SGuid::Compare(b, a), -c.cmp);
        EXPECT_EQ(a == b, c.cmp == 0);
    }
    EXPECT_EQ(SGuid::Compare(nullptr, SGuid()), 0);
    EXPECT_EQ(SGuid(static_cast<const GUID*>(nullptr)), SGuid());
}

TEST(GuidTest, CreatedValuesAreDistinctVersion4) {
    SGuid a = SGuid::CreateNew(), b;
    EXPECT_TRUE(b.Create());
    EXPECT_NE(a, b);
    SGuid copy(a);
    EXPECT_EQ(copy, a);
    EXPECT_EQ(copy, static_cast<GUID*>(a));
    EXPECT_EQ(a.Get().Data3 >> 12, 4);
    EXPECT_EQ(a.Get().Data4[0] & 0xC0, 0x80);
    EXPECT_FALSE(SGuid::IsNil(a));
    EXPECT_EQ(a.ToString(true).GetLength(), 38);
}

}  // namespace
