// Texts and text styles to and from DXF: a text exports one MTEXT (and the
// two LINEs of its leader), imports TEXT and MTEXT entities; a style fills a
// STYLE entry and takes its name and face back from one.
#include <gtest/gtest.h>

#include <cmath>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfmtext.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/style.h"
#include "drawkit/plan/tests/fake_font.h"
#include "drawkit/plan/text.h"

namespace {

class PlanTextDxf : public ::testing::Test {
protected:
    PlanTextDxf() : doc(SFormType(), 0.02) {
        layer = new SPlanLayer(CString(u"文字"), 0x7fffffff, SPlanColor::Red);
        doc.Add(layer);
        data.SetScale(0.02);
    }
    SPlanText* Add(SPlanText* t) {
        layer->Add(t);
        return t;
    }
    plantest::FakeFontEngine engine;  // before the document: its style uses it
    SDrawkit doc;
    SPlanLayer* layer;
    SDxfData data;
};

TEST_F(PlanTextDxf, ExportsOneMultilineText) {
    SPlanText* t = Add(new SPlanText(CString(u"50%\r\n{B}"), GPoint2d(1000, 2000), 2.5, 2, SRadian(30.0), 0x7fffffff,
                                     SPlanColor()));
    t->MakeDxfData(&data);
    ASSERT_EQ(data.GetSize(), 1);
    auto* m = dynamic_cast<SDxfMultiText*>(data[0]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetText(), CString(u"50%%%\\P\\{B\\}"));
    EXPECT_EQ(m->GetBase(), 1);  // anchor 2, top left
    EXPECT_DOUBLE_EQ(m->GetPosition().x, 1000.0);  // plan scale / drawing scale = 1
    EXPECT_DOUBLE_EQ(m->GetPosition().y, 2000.0);
    EXPECT_DOUBLE_EQ(m->GetHeight(), 2.5 / 0.02);
    EXPECT_DOUBLE_EQ(m->GetWidth(), 0.0);
    EXPECT_NEAR(m->GetVector().x, std::cos(M_PI / 6), 1e-12);
    EXPECT_NEAR(m->GetVector().y, std::sin(M_PI / 6), 1e-12);
    EXPECT_EQ(m->GetLayer(), CString(u"文字"));
    EXPECT_TRUE(m->GetStyle().IsEmpty());
    EXPECT_EQ(static_cast<int>(m->GetColor()), 256);  // by parent is written by layer

    // Every anchor has its attachment point; an empty text writes nothing.
    const int attachments[] = {7, 9, 1, 3, 8, 4, 6, 2, 5};
    for (int anchor = 0; anchor <= 8; ++anchor) {
        SDxfData one;
        one.SetScale(0.02);
        SPlanText* a = Add(new SPlanText(CString(u"x"), GPoint2d(), 1.0, anchor, SRadian(0.0), 0x7fffffff,
                                         SPlanColor::Green));
        a->MakeDxfData(&one);
        ASSERT_EQ(one.GetSize(), 1);
        EXPECT_EQ(static_cast<SDxfMultiText*>(one[0])->GetBase(), attachments[anchor]) << anchor;
        EXPECT_EQ(static_cast<int>(one[0]->GetColor()), 3);
    }
    SDxfData none;
    Add(new SPlanText(CString(), GPoint2d(), 1.0, 0, SRadian(0.0), 0x7fffffff, SPlanColor()))->MakeDxfData(&none);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(PlanTextDxf, ALeaderExportsTwoLines) {
    doc.SetScale(1.0, false);  // plan and drawing at the same scale: paper = model
    data.SetScale(1.0);
    SPlanText* t = Add(new SPlanText(CString(u"AA"), GPoint2d(10, 10), 2.0, 0, SRadian(0.0), 0x7fffffff,
                                     SPlanColor()));
    t->SetShowArrow(true);
    ASSERT_TRUE(t->SetPoint(kTextArrowPoint, GPoint2d(0, 0)));
    t->Update();
    const SRectangle block = t->GetTextRect(kPlanTextKind);
    t->MakeDxfData(&data);
    ASSERT_EQ(data.GetSize(), 3);
    auto* leader = dynamic_cast<SDxfLine*>(data[1]);
    auto* underline = dynamic_cast<SDxfLine*>(data[2]);
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(underline, nullptr);
    // The arrow lies before the block's start: the leader ends at the
    // underline's start, 0.4 below the block.
    EXPECT_DOUBLE_EQ(leader->GetStart().x, 0.0);
    EXPECT_NEAR(leader->GetEnd().x, block[0].x, 1e-9);
    EXPECT_NEAR(leader->GetEnd().y, block[0].y - 0.4, 1e-9);
    EXPECT_NEAR(underline->GetStart().x, block[0].x, 1e-9);
    EXPECT_NEAR(underline->GetEnd().x, block[1].x, 1e-9);
    EXPECT_GT(block[1].x, block[0].x);
    EXPECT_EQ(leader->GetLayer(), CString(u"文字"));
}

TEST_F(PlanTextDxf, ImportsMultilineTexts) {
    data.SetLimits(SRect2d(5, 6, 100, 100));
    data.GetTable(DXF_TABLE_STYLE)->Add(new SDxfStyle(u"FIXED", 4.0, u"txt", u"", 1.0, SRadian(0.0)));
    auto* m = new SDxfMultiText(u"", GPoint3d(15, 26, 0), 6, u"0", u"fixed", SDxfColor(5));
    m->SetConvertText(u"90%\n2nd");
    m->SetText((m->GetText() + u"\\U+00B0").GetString());  // a degree sign as the file codes it
    m->SetVector(SRadian(45.0 + 90.0));
    data.Add(m);
    SPlanText* t = Add(new SPlanText(0x7fffffff, SPlanColor()));
    ASSERT_TRUE(t->MakeDrawkit(m));
    EXPECT_EQ(t->GetText(0), CString(u"90%\r\n2nd°"));  // decoded, also the single-line codes
    EXPECT_EQ(t->GetAnchor(), 6);  // middle right
    EXPECT_EQ(t->GetFocusPointID(), 6u);
    EXPECT_TRUE(t->GetAngle() == SRadian(45.0));
    EXPECT_DOUBLE_EQ(t->GetHeight(), 0.02 * 4.0);  // no height of its own: the style's
    EXPECT_EQ(t->GetColor(), SPlanColor(SPlanColor::Blue));
    EXPECT_DOUBLE_EQ(t->GetPosition().x, 10.0);  // less the lower-left limit
    EXPECT_DOUBLE_EQ(t->GetPosition().y, 20.0);

    // Attachment points to anchors; inside a block the limits stay.
    const int anchors[] = {2, 7, 3, 5, 8, 6, 0, 4, 1};
    auto* block = new SDxfBlock(u"B", GPoint3d(), u"0", u"", SDxfColor(256));
    data.Add(block);
    for (int attachment = 1; attachment <= 9; ++attachment) {
        auto* e = new SDxfMultiText(u"x", GPoint3d(15, 26, 0), attachment, u"0", u"", SDxfColor(256));
        e->SetHeight(3.0);
        block->Add(e);
        SPlanText* u = Add(new SPlanText(0x7fffffff, SPlanColor()));
        ASSERT_TRUE(u->MakeDrawkit(e));
        EXPECT_EQ(u->GetAnchor(), anchors[attachment - 1]) << attachment;
        EXPECT_DOUBLE_EQ(u->GetPosition().x, 15.0);
        EXPECT_DOUBLE_EQ(u->GetHeight(), 0.02 * 3.0);
    }
    // Entities other than texts are refused.
    auto* line = new SDxfLine(0, 0, 1, 1, u"0", u"", 256);
    data.Add(line);
    EXPECT_FALSE(t->MakeDrawkit(line));
    EXPECT_EQ(t->GetText(0), CString(u"90%\r\n2nd°"));
}

TEST_F(PlanTextDxf, ExportedTextsComeBackAsTheyWere) {
    for (int anchor = 0; anchor <= 8; ++anchor) {
        SDxfData out;
        out.SetScale(0.02);
        SPlanText* t = Add(new SPlanText(CString(u"一行目\n50%"), GPoint2d(300, -40), 3.5, anchor, SRadian(120.0),
                                         0x7fffffff, SPlanColor::Cyan));
        t->MakeDxfData(&out);
        ASSERT_EQ(out.GetSize(), 1);
        SPlanText* back = Add(new SPlanText(0x7fffffff, SPlanColor()));
        ASSERT_TRUE(back->MakeDrawkit(out[0]));
        EXPECT_EQ(back->GetText(0), CString(u"一行目\r\n50%")) << anchor;
        EXPECT_EQ(back->GetAnchor(), anchor);
        EXPECT_TRUE(back->GetAngle() == SRadian(120.0)) << anchor;
        EXPECT_NEAR(back->GetHeight(), 3.5 * 0.02 / 0.02, 1e-9);
        EXPECT_NEAR(back->GetPosition().x, 300.0, 1e-9);
        EXPECT_NEAR(back->GetPosition().y, -40.0, 1e-9);
        EXPECT_EQ(back->GetColor(), SPlanColor(SPlanColor::Cyan));
    }
}

// A text's width factor comes back from the plan's DXF drawing of every
// version: the multiline text starts with its \W code, which a version
// without multiline texts writes as the width factor of each line; a text
// of factor 1 (or 0, which stands for 1) is written as before.
TEST_F(PlanTextDxf, AWidthFactorComesBackFromEveryVersion) {
    const struct {
        double factor;
        const char16_t* coded;
        double back;
    } cases[] = {
        {1.0, u"A\\PB", 1.0},
        {0.0, u"A\\PB", 1.0},
        {0.8, u"\\W0.8;A\\PB", 0.8},
        {2.0 / 3.0, u"\\W0.6666666667;A\\PB", 2.0 / 3.0},
        {1.5, u"\\W1.5;A\\PB", 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        SPlanText* t = Add(new SPlanText(CString(u"A\nB"), GPoint2d(300, -40), 3.5, 0, SRadian(30.0), 0x7fffffff,
                                         SPlanColor::Cyan));
        t->SetWidthFactor(c.factor);
        for (int version : {DXF_VERSION_R12, DXF_VERSION_R14}) {
            SCOPED_TRACE(version);
            SDxfData out;
            out.SetScale(0.02);
            t->MakeDxfData(&out);
            ASSERT_EQ(out.GetSize(), 1);
            EXPECT_EQ(dynamic_cast<SDxfMultiText*>(out[0])->GetText(), CString(c.coded));
            SDxfData read;
            ASSERT_TRUE(dxftest::ReadBytes(read, dxftest::WrittenDrawing(out, version)));
            ASSERT_GE(read.GetSize(), 1);
            for (int i = 0; i < read.GetSize(); ++i) {
                SPlanText* back = Add(new SPlanText(0x7fffffff, SPlanColor()));
                ASSERT_TRUE(back->MakeDrawkit(read[i]));
                EXPECT_NEAR(back->GetWidthFactor(), c.back, 1e-9);
            }
        }
    }
}

TEST(PlanStyleDxf, NameAndFaceOnAStyleEntry) {
    plantest::FakeFontEngine engine;
    SPlanStyle style(CString(u"明朝"), CString(u"ＭＳ Ｐ明朝"), false);
    SDxfStyle entry(u"OLD", 2.5, u"txt", u"bigfont", 0.8, SRadian(0.0));
    style.MakeDxfData(&entry);
    EXPECT_EQ(entry.GetName(), CString(u"明朝"));
    EXPECT_EQ(entry.GetDoubleByteFont(), CString(u"ＭＳ Ｐ明朝"));
    EXPECT_EQ(entry.GetSingleByteFont(), CString(u"txt"));  // nothing else is set
    EXPECT_DOUBLE_EQ(entry.GetHeight(), 2.5);

    // Through the base's signature, as the document's conversion calls it.
    SPlanObject& object = style;
    SDxfStyle other(u"X", 0.0, u"txt", u"", 1.0, SRadian(0.0));
    object.MakeDxfData(reinterpret_cast<SDxfObjects*>(static_cast<SDxfObject*>(&other)));
    EXPECT_EQ(other.GetName(), CString(u"明朝"));
    SDxfData notAnEntry;
    object.MakeDxfData(&notAnEntry);  // left alone
    EXPECT_EQ(notAnEntry.GetSize(), 0);

    SPlanStyle back;
    const SDxfStyle gothic(u"GOTHIC", 0.0, u"txt", u"ＭＳ ゴシック", 1.0, SRadian(0.0));
    EXPECT_FALSE(static_cast<SPlanObject&>(back).MakeDrawkit(&gothic));
    EXPECT_EQ(back.GetName(), CString(u"GOTHIC"));
    EXPECT_EQ(back.GetFontName(), CString(u"ＭＳ ゴシック"));
    const SDxfLine line(0, 0, 1, 1, u"0", u"", 256);
    EXPECT_FALSE(static_cast<SPlanObject&>(back).MakeDrawkit(&line));
    EXPECT_EQ(back.GetName(), CString(u"GOTHIC"));
}

}  // namespace
