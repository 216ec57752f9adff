#include <gtest/gtest.h>

#include "drawkit/plan/formtype.h"

namespace {

TEST(FormType, DefaultIsA1Landscape) {
    SFormType f;
    EXPECT_EQ(f.GetWidth(), 841);
    EXPECT_EQ(f.GetHeight(), 594);
    EXPECT_EQ(f.GetCode(), 1);
    EXPECT_EQ(f.GetFormTypeName(), CString(u"A1(841㎜×594㎜)"));
}

TEST(FormType, SizeFindsItsCode) {
    struct Case {
        int w, h, code;
    } cases[] = {
        {594, 841, 257}, {841, 594, 1}, {1000, 700, 255}, {1188, 841, 0},
        {182, 257, 265}, {500, 500, 255},  // a square is always a free size
        {100, 10000, 255},
    };
    for (const Case& c : cases) {
        SFormType f;
        ASSERT_TRUE(f.SetFormSize(CSize(c.w, c.h))) << c.w << "x" << c.h;
        EXPECT_EQ(f.GetCode(), c.code) << c.w << "x" << c.h;
        EXPECT_EQ(f.GetSize(), CSize(c.w, c.h));
    }
    SFormType free(CSize(1000, 700));
    EXPECT_EQ(free.GetFormType(), 255);
    EXPECT_EQ(free.GetFormDirection(), 0);
    SFormType a1p(CSize(594, 841));
    EXPECT_EQ(a1p.GetFormType(), 1);
    EXPECT_EQ(a1p.GetFormDirection(), 256);
}

TEST(FormType, OutOfRangeSizesAreRefusedWithoutChange) {
    for (CSize bad : {CSize(99, 500), CSize(500, 10001), CSize(0, 0), CSize(-594, -841)}) {
        SFormType f(3, 256);
        EXPECT_FALSE(f.SetFormSize(bad));
        EXPECT_EQ(f.GetSize(), CSize(297, 420));
        EXPECT_EQ(f.GetCode(), 259);
        f = bad;  // assignment refuses the same way
        EXPECT_EQ(f.GetCode(), 259);
    }
    // The size constructor falls back to the default form.
    SFormType refused(CSize(99, 500));
    EXPECT_EQ(refused.GetCode(), 1);
    EXPECT_EQ(refused.GetSize(), CSize(841, 594));
}

TEST(FormType, StandardSizesAndNames) {
    EXPECT_EQ(SFormType::GetFormSize(3, 256), CSize(297, 420));
    EXPECT_EQ(SFormType::GetFormSize(3, 0), CSize(420, 297));
    EXPECT_EQ(SFormType::GetFormSize(3, 1), CSize(0, 0));
    EXPECT_EQ(SFormType::GetFormSize(10, 0), CSize(0, 0));
    EXPECT_EQ(SFormType::GetFormSize(-1, 0), CSize(0, 0));

    SFormType f;
    EXPECT_FALSE(f.SetFormSize(3, 1));
    EXPECT_FALSE(f.SetFormSize(255, 0));
    EXPECT_EQ(f.GetCode(), 1);
    ASSERT_TRUE(f.SetFormSize(9, 256));
    EXPECT_EQ(f.GetSize(), CSize(182, 257));
    EXPECT_EQ(f.GetCode(), 265);

    // The pair constructor falls back to the default for a non-standard pair.
    EXPECT_EQ(SFormType(7, 0x200).GetCode(), 1);
    EXPECT_EQ(SFormType(7, 0).GetSize(), CSize(515, 364));

    EXPECT_EQ(SFormType::GetFormTypeName(0), CString(u"A0(1188㎜×841㎜)"));
    EXPECT_EQ(SFormType::GetFormTypeName(8), CString(u"B4(364㎜×257㎜)"));
    EXPECT_EQ(SFormType::GetFormTypeName(255), CString(u"フリーサイズ"));
    EXPECT_TRUE(SFormType::GetFormTypeName(10).IsEmpty());
    EXPECT_TRUE(SFormType::GetFormTypeName(257).IsEmpty());

    EXPECT_EQ(SFormType(3, 256).GetFormTypeName(), CString(u"A3(420㎜×297㎜)"));
    EXPECT_EQ(SFormType(CSize(1000, 700)).GetFormTypeName(), CString(u"フリーサイズ(1000㎜×700㎜)"));
}

TEST(FormType, EqualityIgnoresTheCode) {
    SFormType a;
    SFormType b;
    b.SetRaw(841, 594, 255);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a == CSize(841, 594));
    EXPECT_TRUE(a != CSize(594, 841));
    EXPECT_TRUE(a != SFormType(1, 256));
}

}  // namespace
