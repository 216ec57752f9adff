// Translating Jw_cad drawings into plan documents: plan settings, line
// types, layers, each object kind, block references, the real drawings.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "drawkit/jww/translate.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/formtype.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/layer.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/strdim.h"
#include "drawkit/plan/text.h"
#include "platform/core/file.h"

namespace {

template <class T>
T* Add(SJwwData& d, T* o) {
    o->SetJwwData(&d);
    d.m_objects.Add(o);
    return o;
}

SJwwLine* Line(double x1, double y1, double x2, double y2, BYTE style = 1, WORD color = 2, WORD group = 0,
               WORD layer = 0) {
    auto* l = new SJwwLine(style, color, 0, layer, group);
    l->m_start = GPoint2d(x1, y1);
    l->m_end = GPoint2d(x2, y2);
    return l;
}

// Drawing with every group at scale 1 and shown, selectable layers.
void Ready(SJwwData& d, double scale = 1.0) {
    for (SJwwGroup& g : d.m_groups) {
        g.m_dScale = scale;
        g.m_nState = 2;
    }
}

std::unique_ptr<SDrawkit> Translate(SJwwData& d) { return std::unique_ptr<SDrawkit>(TranslateJwwToPlan(&d)); }

SPlanLayer* Layer(SDrawkit& plan, const char16_t* name) { return plan.GetLayer(CString(name)); }

GPoint2d Vertex(const SPlanObject* o, int i) {
    return static_cast<const SPlanPolyline*>(o)->GetFrame().GetPoint(i, GBase());
}

}  // namespace

TEST(JwwTranslate, PlanSettings) {
    struct Case {
        DWORD paper;
        bool standard;  // A0..A4 landscape
    };
    const SFormType defaults = SDrawkit().GetFormType();
    for (DWORD paper : {3u, 6u, 13u, 14u, 9u}) {
        SCOPED_TRACE(paper);
        SJwwData d;
        Ready(d, 0.01);
        d.m_nPaper = paper;
        d.m_pens[1].m_nPrintWidth = 6;  // 0.254 mm for Cyan
        auto plan = Translate(d);
        const SFormType& form = plan->GetFormType();
        if (paper == 3) {
            EXPECT_EQ(form.GetSize(), SFormType::GetFormSize(3, 0));
        } else if (paper == 9) {
            EXPECT_EQ(form.GetSize(), CSize(2378, 1681));
        } else {
            EXPECT_EQ(form.GetSize(), defaults.GetSize());
        }
        EXPECT_DOUBLE_EQ(plan->GetScale(), 100.0);
        EXPECT_NEAR(plan->GetLineWidth(SPlanColor(SPlanColor::Cyan)), 0.254, 1e-12);
        EXPECT_EQ(plan->GetLineWidth(SPlanColor(SPlanColor::Gray)), 0.0);
    }
    // Group 0 at scale 0: the plan and the layers of that group keep their defaults.
    SJwwData zero;
    auto plan = Translate(zero);
    EXPECT_EQ(plan->GetScale(), SDrawkit().GetScale());
    EXPECT_EQ(Layer(*plan, u"0-0")->GetOwnScale(), 0.0);
}

TEST(JwwTranslate, LineTypesFromLineStyles) {
    SJwwData d;
    Ready(d);
    d.m_lineStyles[2] = SJwwLineStyle(0xF99FF99F, 32, 1, 8);
    d.m_lineStyles[3] = SJwwLineStyle(0x99999999, 32, 1, 2);  // dotted, 4 long
    d.m_lineStyles[4] = SJwwLineStyle(0xF24FF24F, 16, 1, 1);
    d.m_lineStyles[5] = SJwwLineStyle(0x0000FF0F, 16, 1, 3);  // runs 4 on, 4 off, 8 on
    d.m_lineStyles[6] = SJwwLineStyle(0x0000FF0F, 0, 1, 3);
    auto plan = Translate(d);
    const SPlanObjects& types = plan->GetLineTypes();
    int jw = 0;
    for (int i = 0; i < types.GetSize(); ++i) {
        const CString name = static_cast<const SPlanLineType*>(types[i])->GetName();
        if (name.Find(u"線種") >= 0) ++jw;
    }
    EXPECT_EQ(jw, 46);
    auto type = [&](const char16_t* name) { return plan->GetLineType(CString(name)); };
    ASSERT_NE(type(u"線種1"), nullptr);
    EXPECT_EQ(type(u"線種1")->GetType(), 0);
    EXPECT_EQ(type(u"線種2")->GetType(), 2);
    EXPECT_DOUBLE_EQ(type(u"線種2")->GetLength(), 16.0);  // 8 × 32 × 0.0625
    EXPECT_EQ(type(u"線種3")->GetType(), 1);
    EXPECT_DOUBLE_EQ(type(u"線種3")->GetLength(), 4.0);
    EXPECT_EQ(type(u"線種4")->GetType(), 3);
    const SPlanLineType* own = type(u"線種5");
    EXPECT_EQ(own->GetType(), 4);
    ASSERT_EQ(own->GetSize(), 3);
    EXPECT_DOUBLE_EQ(own->GetLength(), 3.0);  // pitch 3 × 16 bits × 0.0625
    EXPECT_DOUBLE_EQ((*own)[0], 0.75);
    EXPECT_DOUBLE_EQ((*own)[1], -0.75);
    EXPECT_DOUBLE_EQ((*own)[2], 1.5);
    EXPECT_EQ(type(u"線種6")->GetSize(), 0);
    EXPECT_NE(type(u"倍長線種16"), nullptr);
    EXPECT_NE(type(u"倍長線種19"), nullptr);
    EXPECT_NE(type(u"SXF線種0"), nullptr);
    EXPECT_NE(type(u"SXF線種32"), nullptr);
    EXPECT_EQ(type(u"線種10"), nullptr);
}

TEST(JwwTranslate, LayersFromGroupsAndLayers) {
    SJwwData d;
    Ready(d, 0.5);
    d.m_groups[3].m_layers[12].m_nState = 1;      // shown, not selectable
    d.m_groups[4].m_nState = 0;                   // hidden group
    d.m_groups[5].m_layers[1].m_strName = u"壁";
    auto plan = Translate(d);
    SPlanLayer* l312 = Layer(*plan, u"3-12");
    ASSERT_NE(l312, nullptr);
    EXPECT_TRUE(l312->IsShow());
    EXPECT_FALSE(l312->IsSelect());
    EXPECT_DOUBLE_EQ(l312->GetOwnScale(), 2.0);
    EXPECT_EQ(l312->GetColor(), SPlanColor(SPlanColor::White));
    EXPECT_EQ(l312->GetLineTypeID(), plan->GetLineType(CString(u"線種1"))->GetObjectID());
    EXPECT_FALSE(Layer(*plan, u"4-0")->IsShow());
    EXPECT_FALSE(Layer(*plan, u"4-0")->IsSelect());
    EXPECT_TRUE(Layer(*plan, u"0-0")->IsSelect());
    EXPECT_NE(Layer(*plan, u"壁"), nullptr);
    EXPECT_EQ(Layer(*plan, u"5-1"), nullptr);
}

TEST(JwwTranslate, LinesColoursAndOrigin) {
    SJwwData d;
    Ready(d, 2.0);
    Add(d, Line(10, 20, 30, 40, 1, 2));                  // White on White: no colour of its own
    Add(d, Line(0, 0, 1, 0, 9, 5));                      // pen style 9: solid, Gray
    Add(d, Line(0, 0, 0.00005, 0.00005));                // degenerate: left out
    Add(d, Line(0, 0, 1, 1, 1, 100))->m_nGroup = 16;     // no group: left out
    auto* p = Add(d, new SJwwPoint(1, 1, 0, 0, 0));      // points and solids: left out
    p->m_pos = GPoint2d(1, 1);
    Add(d, new SJwwSolid(1, 1, 0, 0, 0));
    d.m_sxfPens[5].m_nColor = RGB(250, 5, 5);
    Add(d, Line(0, 0, 1, 0, 1, 105));
    Add(d, Line(0, 0, 1, 0, 1, 400));
    auto plan = Translate(d);
    SPlanLayer* layer = Layer(*plan, u"0-0");
    ASSERT_EQ(layer->GetSize(), 4);
    EXPECT_EQ(Vertex((*layer)[0], 0), GPoint2d(20, 40));  // group scale 2, no shift (fewer than 100)
    EXPECT_EQ(Vertex((*layer)[0], 1), GPoint2d(60, 80));
    EXPECT_EQ((*layer)[0]->GetColor(), SPlanColor(SPlanColor::ByParent));
    EXPECT_EQ((*layer)[0]->GetLineTypeID(), kPlanNoID);
    EXPECT_EQ((*layer)[1]->GetColor(), SPlanColor(SPlanColor::Gray));
    EXPECT_EQ((*layer)[1]->GetLineTypeID(), kPlanNoID);  // the layer's own line type (style 1)
    EXPECT_EQ((*layer)[2]->GetColor(), SPlanColor(SPlanColor::Red));
    EXPECT_EQ((*layer)[3]->GetColor(), SPlanColor(SPlanColor::ByParent));

    SJwwTranslator t(&d, nullptr);
    const struct {
        WORD code;
        int color;
    } colors[] = {{0, 0}, {1, 4}, {2, 7}, {3, 3}, {4, 2}, {5, 6}, {6, 5}, {7, 12}, {8, 14}, {9, 8}, {10, 15},
                  {11, 14}, {12, 9}, {13, 0}, {99, 0}, {357, 0}};
    for (const auto& c : colors) EXPECT_EQ(t.ColorOf(c.code), SPlanColor(c.color)) << c.code;

    // With a dense area of 100 lines the area's lower corner becomes the origin.
    SJwwData dense;
    Ready(dense);
    for (int i = 0; i < 100; ++i) Add(dense, Line(500 + i, 300, 501 + i, 301));
    auto shifted = Translate(dense);
    EXPECT_EQ(Vertex((*Layer(*shifted, u"0-0"))[0], 0), GPoint2d(0, 0));
}

TEST(JwwTranslate, TextsAndDimensions) {
    SJwwData d;
    Ready(d);
    auto text = [&](WORD color, double sx, double sy) {
        auto* t = Add(d, new SJwwText(1, color, 0, 0, 0));
        t->m_start = GPoint2d(0, 0);
        t->m_end = GPoint2d(10, 2);
        t->m_dSizeX = sx;
        t->m_dSizeY = sy;
        t->m_strFont = u"ＭＳ 明朝";
        t->m_strText = u"文字";
        t->m_dAngle = 30;
        return t;
    };
    text(2, 5, 3);  // White on the White layer, but wider than high: Red
    text(1, 5, 3);  // Cyan
    text(2, 3, 3);  // no colour of its own
    auto* dim = Add(d, new SJwwDimension(1, 2, 0, 0, 0));
    dim->m_line.m_start = GPoint2d(100, 0);
    dim->m_line.m_end = GPoint2d(0, 0);  // runs against its text
    dim->m_text.m_start = GPoint2d(40, 1);
    dim->m_text.m_end = GPoint2d(60, 3);
    dim->m_text.m_dSizeX = dim->m_text.m_dSizeY = 2.5;
    auto plan = Translate(d);
    SPlanLayer* layer = Layer(*plan, u"0-0");
    ASSERT_EQ(layer->GetSize(), 4);
    auto* t0 = static_cast<SPlanText*>((*layer)[0]);
    EXPECT_EQ(t0->GetColor(), SPlanColor(SPlanColor::Red));
    EXPECT_DOUBLE_EQ(t0->GetHeight(), 3);
    EXPECT_DOUBLE_EQ(t0->GetWidthFactor(), 5.0 / 3);
    EXPECT_EQ(t0->GetStyleID(), plan->GetStyleID(u"ＭＳ 明朝"));
    EXPECT_NE(t0->GetStyleID(), kPlanNoID);
    EXPECT_EQ((*layer)[1]->GetColor(), SPlanColor(SPlanColor::Cyan));
    EXPECT_EQ((*layer)[2]->GetColor(), SPlanColor(SPlanColor::ByParent));
    // One style made for the font, however many texts use it.
    EXPECT_EQ(static_cast<SPlanText*>((*layer)[2])->GetStyleID(), t0->GetStyleID());

    auto* sd = dynamic_cast<SPlanStrDim*>((*layer)[3]);
    ASSERT_NE(sd, nullptr);
    const LPoints2d& pts = sd->GetPoints();
    ASSERT_EQ(pts.GetSize(), 2);
    EXPECT_EQ(pts[0].ToGlobal(GBase()), GPoint2d(0, 0));  // reversed: from b to a
    EXPECT_EQ(pts[1].ToGlobal(GBase()), GPoint2d(100, 0));
}

TEST(JwwTranslate, BlockReferences) {
    SJwwData d;
    Ready(d, 1.0);
    auto* inner = new SJwwBlock();
    inner->m_nNumber = 2;
    inner->m_strName = u"inner";
    inner->m_children.Add(Line(0, 0, 1, 1));
    auto* outer = new SJwwBlock();
    outer->m_nNumber = 1;
    outer->m_strName = u"outer";
    auto* ref = new SJwwInsert(1, 1, 0, 0, 0);
    ref->m_nNumber = 2;
    ref->m_dScaleX = ref->m_dScaleY = 2;
    outer->m_children.Add(ref);
    auto* self = new SJwwInsert(1, 1, 0, 0, 0);  // a block inside itself adds nothing
    self->m_nNumber = 1;
    self->m_dScaleX = self->m_dScaleY = 1;
    outer->m_children.Add(self);
    d.m_blocks.Add(outer);
    d.m_blocks.Add(inner);
    for (SJwwObject* b : {static_cast<SJwwObject*>(outer), static_cast<SJwwObject*>(inner)}) b->SetJwwData(&d);
    for (SJwwObject* c : {outer->m_children[0], outer->m_children[1], inner->m_children[0]}) c->SetJwwData(&d);
    auto* top = Add(d, new SJwwInsert(1, 1, 0, 0, 0));
    top->m_nNumber = 1;
    top->m_dScaleX = top->m_dScaleY = 3;
    top->m_pos = GPoint2d(100, 50);
    auto* missing = Add(d, new SJwwInsert(1, 1, 0, 0, 0));
    missing->m_nNumber = 9;
    auto plan = Translate(d);
    SPlanLayer* layer = Layer(*plan, u"0-0");
    ASSERT_EQ(layer->GetSize(), 1);
    auto* g = dynamic_cast<SPlanGroup*>((*layer)[0]);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetSize(), 1);
    auto* g2 = dynamic_cast<SPlanGroup*>((*g)[0]);
    ASSERT_NE(g2, nullptr);
    ASSERT_EQ(g2->GetSize(), 1);
    // The inner line scaled by 6 and placed at the insertion point.
    SRectangle r{SRadian()};
    (*g2)[0]->GetObjectRect(r, false);
    const SRect2d box(r);
    EXPECT_NEAR(std::fabs(box.right - box.left), 6, 1e-6);
    EXPECT_NEAR(std::fabs(box.bottom - box.top), 6, 1e-6);
    EXPECT_NEAR(std::min(box.left, box.right), 100, 1e-6);
    EXPECT_NEAR(std::min(box.top, box.bottom), 50, 1e-6);
}

TEST(JwwTranslate, RealDrawingsKeepEveryObject) {
    for (const char* name : {"Test1.jww", "Test2.jww", "2blocks.jww", "non_block.jww"}) {
        SCOPED_TRACE(name);
        std::ifstream f(std::string(KIV_TEST_DATA) + "/" + name, std::ios::binary);
        std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
        CMemFile file(b.data(), static_cast<UINT>(b.size()));
        CArchive ar(&file, CArchive::load);
        SJwwData d;
        d.Serialize(ar);
        // What the translation must carry: lines that are not points, arcs,
        // texts, dimensions and references to existing blocks.
        int expected = 0;
        for (INT_PTR i = 0; i < d.m_objects.GetSize(); ++i) {
            const SJwwObject* o = d.m_objects[i];
            if (o->m_nGroup >= 16 || o->m_nLayer >= 16) continue;
            if (auto* l = dynamic_cast<const SJwwLine*>(o)) {
                if (std::fabs(l->m_start.x - l->m_end.x) > 0.0001 || std::fabs(l->m_start.y - l->m_end.y) > 0.0001)
                    ++expected;
            } else if (dynamic_cast<const SJwwArc*>(o) || dynamic_cast<const SJwwText*>(o) ||
                       dynamic_cast<const SJwwDimension*>(o)) {
                ++expected;
            } else if (auto* ins = dynamic_cast<const SJwwInsert*>(o)) {
                if (d.GetBlock(ins->m_nNumber)) ++expected;
            }
        }
        auto plan = Translate(d);
        int got = 0, groups = 0;
        for (int i = 0; i < plan->GetSize(); ++i) {
            auto* layer = dynamic_cast<SPlanLayer*>((*plan)[i]);
            if (!layer) continue;
            got += layer->GetSize();
            for (int k = 0; k < layer->GetSize(); ++k)
                if (auto* g = dynamic_cast<SPlanGroup*>((*layer)[k])) {
                    ++groups;
                    EXPECT_GT(g->GetSize(), 0);
                }
        }
        EXPECT_EQ(got, expected);
        EXPECT_GT(got, 0);
        if (std::string(name) == "2blocks.jww") EXPECT_EQ(groups, 2);
    }
}

TEST(JwwTranslate, ArcsAndCircles) {
    SJwwData d;
    Ready(d, 2.0);
    auto* circle = Add(d, new SJwwArc(1, 2, 0, 0, 0));
    circle->m_center = GPoint2d(1, 1);
    circle->m_dRadius = 3;
    circle->m_dRatio = 1;
    circle->m_nCircle = 1;
    auto* flat = Add(d, new SJwwArc(1, 2, 0, 0, 0));  // no sweep, no flag: left out
    flat->m_dRadius = 3;
    flat->m_dRatio = 1;
    // A quarter arc inside a block mirrored in x.
    auto* block = new SJwwBlock();
    block->m_nNumber = 1;
    auto* arc = new SJwwArc(1, 2, 0, 0, 0);
    arc->m_dRadius = 1;
    arc->m_dRatio = 1;
    arc->m_end.SetAngle(90);
    arc->SetJwwData(&d);
    block->m_children.Add(arc);
    block->SetJwwData(&d);
    d.m_blocks.Add(block);
    auto* ref = Add(d, new SJwwInsert(1, 1, 0, 0, 0));
    ref->m_nNumber = 1;
    ref->m_dScaleX = -0.5;  // × group scale 2: -1
    ref->m_dScaleY = 0.5;
    ref->m_pos = GPoint2d(5, 0);
    auto plan = Translate(d);
    SPlanLayer* layer = Layer(*plan, u"0-0");
    ASSERT_EQ(layer->GetSize(), 2);
    ASSERT_NE(dynamic_cast<SPlanCircle*>((*layer)[0]), nullptr);
    SRectangle rc{SRadian()};
    (*layer)[0]->GetObjectRect(rc, false);
    const SRect2d c(rc);
    EXPECT_NEAR(std::min(c.left, c.right), -4, 1e-6);  // centre (2, 2), radius 6
    EXPECT_NEAR(std::max(c.left, c.right), 8, 1e-6);
    auto* g = dynamic_cast<SPlanGroup*>((*layer)[1]);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetSize(), 1);
    SRectangle ra{SRadian()};
    (*g)[0]->GetObjectRect(ra, false);
    const SRect2d a(ra);
    // 0..90 degrees mirrored: 90..180, left of the insertion point (10, 0).
    EXPECT_NEAR(std::min(a.left, a.right), 9, 1e-3);
    EXPECT_NEAR(std::max(a.left, a.right), 10, 1e-3);
    EXPECT_NEAR(std::min(a.top, a.bottom), 0, 1e-3);
    EXPECT_NEAR(std::max(a.top, a.bottom), 1, 1e-3);
}
