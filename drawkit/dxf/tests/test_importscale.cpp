// The paper and scale decision of a DXF import.
#include <gtest/gtest.h>

#include "drawkit/dxf/dxfimportscale.h"

namespace {

TEST(DxfImportScale, ProposalFollowsTheDrawing) {
    SDxfImportScale a1(CSize(1682, 1188));
    int selected = -2;
    const SArray<CString> items = a1.GetPaperItems(selected);
    EXPECT_EQ(items.GetSize(), 10);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(a1.GetScaleText().ToUtf8(), "2");
    a1.ProposeScale(3);  // A3 420 x 297: 1682 / 420 = 4.0047..
    EXPECT_EQ(a1.GetScaleText().ToUtf8(), "4");
    EXPECT_EQ(a1.GetForm().GetFormType(), 3);

    SDxfImportScale portrait(CSize(594, 841));
    EXPECT_EQ(portrait.GetPaperItems(selected).GetSize(), 11);
    EXPECT_EQ(selected, 10);
    EXPECT_EQ(portrait.GetForm().GetFormDirection(), SFormType::kPortrait);
    EXPECT_EQ(portrait.GetScaleText().ToUtf8(), "1");

    SDxfImportScale none(CSize(0, 0));
    none.GetPaperItems(selected);
    EXPECT_TRUE(none.GetScaleText().IsEmpty());
    EXPECT_EQ(none.GetForm().GetCode(), 1);
}

TEST(DxfImportScale, AcceptsScalesFromATenThousandthToAThousand) {
    SDxfImportScale s(CSize(100, 100));
    const std::pair<const char16_t*, bool> cases[] = {
        {u"0", false}, {u"2000", false}, {u"0.00005", false}, {u"0.0001", true}, {u"1000", true}, {u"0.5", true},
    };
    for (const auto& c : cases) EXPECT_EQ(s.Accept(c.first, 2), c.second) << CString(c.first).ToUtf8();
    EXPECT_EQ(s.GetForm().GetCode(), 2);
    EXPECT_DOUBLE_EQ(s.GetScale(), 0.5);
}

}  // namespace
