#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>

#include "drawkit/plan/document.h"
#include "drawkit/plan/polyline.h"
#include "drawkit/plan/text.h"
#include "drawkit/plan/view.h"
#include "platform/gfx/dc.h"

namespace {

class PlanDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::gfx::EnsureGuiApplication(); }
    PlanDraw() : doc(SFormType(), 1.0) {
        SPlanView::BackColor = 7;  // white
        layer = new SPlanLayer(CString(u"L"), 0x7fffffff, SPlanColor::Blue);
        doc.Add(layer);
        view.SetCenter(0, 0);
        view.SetScale(1.0);
        view.Initialize(&doc);
    }
    ~PlanDraw() override { SPlanView::BackColor = 20; }

    std::vector<std::string> Names(const CDC& dc) const {
        std::vector<std::string> names;
        for (const auto& call : dc.Calls()) names.push_back(call.name);
        return names;
    }
    int Count(const CDC& dc, const std::string& name) const {
        int n = 0;
        for (const auto& call : dc.Calls()) n += call.name == name;
        return n;
    }

    SDrawkit doc;
    SPlanLayer* layer;
    SPlanView view;
};

LOGPEN Pen(HPEN pen) {
    LOGPEN lp{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(pen), sizeof(lp), &lp);
    return lp;
}

LOGBRUSH Brush(HBRUSH brush) {
    LOGBRUSH lb{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(brush), sizeof(lb), &lb);
    return lb;
}

TEST_F(PlanDraw, ViewPensFollowBackColourAndWidths) {
    EXPECT_EQ(Pen(view.GetFocusPen()).lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(Pen(view.GetFocusPen()).lopnColor & 0xFFFFFF, 0u);  // black on white
    view.SetColor(false);
    view.Initialize(&doc);
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(Pen(view.GetColorPen(SPlanColor(i), false)).lopnColor & 0xFFFFFF, 0u) << i;
        EXPECT_EQ(Pen(view.GetColorPen(SPlanColor(i), true)).lopnColor & 0xFFFFFF, 0xFFFFFFu) << i;
    }
    EXPECT_EQ(view.GetColorPen(SPlanColor::ByParent, false), nullptr);

    view.SetColor(true);
    doc.SetLineWidth(SPlanColor::Red, 0.0);
    view.Initialize(&doc);
    EXPECT_EQ(Pen(view.GetColorPen(SPlanColor::Red, false)).lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(Brush(view.GetColorBrush(SPlanColor::Red, false)).lbStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(Brush(view.GetColorBrush(SPlanColor::Green, false)).lbStyle, static_cast<UINT>(BS_SOLID));
    view.SetPrinting(true);
    view.Initialize(&doc);
    EXPECT_EQ(view.GetColorPen(SPlanColor::Red, false), nullptr);
    EXPECT_EQ(view.GetColorBrush(SPlanColor::Red, false), nullptr);
    EXPECT_NE(view.GetColorEdge(SPlanColor::Red, false), nullptr);

    // Detail pens take the line width on the sheet times the view scale.
    view.SetPrinting(false);
    view.SetDetail(true);
    view.SetScale(10.0);
    doc.SetLineWidth(SPlanColor::Green, 0.35);
    view.Initialize(&doc);
    EXPECT_EQ(Pen(view.GetColorPen(SPlanColor::Green, false)).lopnWidth.x, 4);
}

TEST_F(PlanDraw, TextSizeDecidesHowTextIsDrawn) {
    auto* text = new SPlanText(CString(u"AB"), GPoint2d(10, 10), 1.0, 0, SRadian(0.0), 0x7fffffff, SPlanColor());
    layer->Add(text);
    text->Update();
    struct Case {
        double scale;
        bool printing;
        const char* primitive;
    } cases[] = {
        {4.0, false, "Polyline"},      // 4 px: the text box
        {12.0, false, "PolyPolygon"},  // 12 px: filled outlines
        {8.0, false, "ExtTextOut"},    // in between: the font
        {4.0, true, "ExtTextOut"},     // printers always get the font
        {12.0, true, "ExtTextOut"},
    };
    for (const Case& c : cases) {
        view.SetScale(c.scale);
        view.SetPrinting(c.printing);
        view.Initialize(&doc);
        CRecordingDC dc;
        text->Draw(dc, view, false);
        EXPECT_EQ(Count(dc, c.primitive), 1) << c.scale << " " << c.printing;
        for (const char* other : {"Polyline", "PolyPolygon", "ExtTextOut"})
            if (std::string(other) != c.primitive) EXPECT_EQ(Count(dc, other), 0) << other << " at " << c.scale;
    }
    // Selected: a red marker circle around the position.
    view.SetPrinting(false);
    view.SetScale(8.0);
    view.Initialize(&doc);
    CRecordingDC dc;
    text->Draw(dc, view, true);
    EXPECT_EQ(Count(dc, "Ellipse"), 1);
}

TEST_F(PlanDraw, ZeroWidthColoursAreLeftOutWhenPrinting) {
    auto* line = new SPlanPolyline(0x7fffffff, SPlanColor::Red);
    GFrame2d f;
    f.Add(GPoint2d(0, 0));
    f.Add(GPoint2d(50, 0));
    f.SetLoop(false);
    line->GetFrame().GlobalTo(f, GBase());
    layer->Add(line);
    line->Update();
    doc.SetLineWidth(SPlanColor::Red, 0.0);
    view.Initialize(&doc);
    CRecordingDC screen;
    line->Draw(screen, view, false);
    EXPECT_EQ(Count(screen, "PolyPolyline"), 1);
    view.SetPrinting(true);
    view.Initialize(&doc);
    CRecordingDC printer;
    line->Draw(printer, view, false);
    EXPECT_EQ(Count(printer, "PolyPolyline"), 0);
}

TEST_F(PlanDraw, ContainersSkipChildrenOutsideTheClipAndHiddenLayers) {
    for (double x : {10.0, 5000.0}) {
        auto* line = new SPlanPolyline(0x7fffffff, SPlanColor());
        GFrame2d f;
        f.Add(GPoint2d(x, 10));
        f.Add(GPoint2d(x + 20, 10));
        f.SetLoop(false);
        line->GetFrame().GlobalTo(f, GBase());
        layer->Add(line);
    }
    doc.Update();
    CRecordingDC dc(200, 200);
    doc.Draw(dc, view, false);
    EXPECT_EQ(Count(dc, "PolyPolyline"), 1);
    view.SetPrinting(true);
    view.Initialize(&doc);
    CRecordingDC printer(200, 200);
    doc.Draw(printer, view, false);
    EXPECT_EQ(Count(printer, "PolyPolyline"), 2);
    layer->SetPrint(false);
    CRecordingDC none(200, 200);
    doc.Draw(none, view, false);
    EXPECT_EQ(Count(none, "PolyPolyline"), 0);
}

TEST_F(PlanDraw, PolylineInkOnAnImage) {
    auto* line = new SPlanPolyline(0x7fffffff, SPlanColor());
    GFrame2d f;
    f.Add(GPoint2d(10, 50));
    f.Add(GPoint2d(90, 50));
    f.SetLoop(false);
    line->GetFrame().GlobalTo(f, GBase());
    layer->Add(line);
    line->Update();
    CImageDC dc(100, 100);
    SPlanObject* object = line;
    object->Draw(dc, view, false);
    dc.Flush();
    const QImage image = dc.GetImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QColor(image.pixel(50, 50)), QColor(0, 0, 255));  // the layer's blue
    EXPECT_EQ(QColor(image.pixel(50, 40)), QColor(255, 255, 255));
}

}  // namespace
