// Floor levels drawn across an elevation.
#include <gtest/gtest.h>

#include "material/lists/floor.h"
#include "material/view/view.h"
#include "platform/os/message.h"

namespace {

class TestWindow : public SViewWindow {
public:
    HWND GetSafeHwnd() const override { return window_.Handle(); }
    void GetClientRect(CRect* rect) const override { *rect = CRect(0, 0, 800, 600); }
    CDC* CreateClientDC() const override { return new CRecordingDC(800, 600); }

private:
    platform::os::Window window_;
};

kivFloor* Floor(int type, double bottom, double top, const char16_t* name) {
    auto* f = new kivFloor;
    f->m_nType = type;
    f->m_dBottom = bottom;
    f->m_dTop = top;
    f->m_strName = name;
    return f;
}

}  // namespace

TEST(ViewFloorLine, LevelsMarkersNamesAndGround) {
    platform::gfx::SetFixedTextMetrics(true);
    TestWindow window;
    SFloor floors;
    floors.SPArray<kivFloor>::Add(Floor(0, 0, 3000, u"1F"));
    floors.SPArray<kivFloor>::Add(Floor(1, -500, -300, u"SL"));
    floors.SPArray<kivFloor>::Add(Floor(2, -900, -900, u"F"));  // no height: left out

    {
        SView plan(&window, 0);
        CRecordingDC dc(800, 600);
        dc.StartRecording();
        plan.DrawFloorLine(&dc, floors);
        EXPECT_TRUE(dc.Calls().empty());
    }
    SView elevation(&window, 1);
    CRecordingDC dc(800, 600);
    HGDIOBJ old = GetCurrentObject(dc, OBJ_PEN);
    dc.StartRecording();
    elevation.DrawFloorLine(&dc, floors);
    std::vector<std::u16string> texts;
    int lines = 0;
    for (const auto& c : dc.Calls()) {
        if (c.name == "DrawText") texts.push_back(c.text);
        if (c.name == "LineTo") ++lines;
    }
    // SL floor: two levels and a marker (dot, bar, dot); storey: the same;
    // then the ground line.
    EXPECT_EQ(lines, 11);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"200", u"1F", u"3000"}));
    ASSERT_FALSE(dc.Calls().empty());
    EXPECT_EQ(dc.Calls().front().pen.lopnStyle, static_cast<UINT>(PS_DASHDOTDOT));
    EXPECT_EQ(dc.Calls().back().pen.lopnStyle, static_cast<UINT>(PS_DASHDOT));
    // The ground line lies at level 0, as the storey's bottom line does.
    const auto& ground = dc.Calls().back();
    EXPECT_EQ(ground.points.front().y, elevation.GetPoint2d(GPoint3d(0, 0, 0)).y);
    // The storey's name ends 40 pixels left of the right edge.
    for (const auto& c : dc.Calls())
        if (c.name == "DrawText" && c.text == u"1F") EXPECT_EQ(c.rect.right, 800 - 40);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), old);
    platform::gfx::SetFixedTextMetrics(false);
}
