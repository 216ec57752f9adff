// Recording figures in world coordinates and replaying them: validity of the
// buffer as the view moves, the shared pen and brush caches, buffer types.
#include <gtest/gtest.h>

#include "material/view/tests/solid_fixture.h"
#include "material/view/viewbuffer.h"

using viewtest::TopView;

namespace {

const SLine3d kLines[2] = {SLine3d(GPoint3d(0, 0, 0), GPoint3d(100, 0, 0)),
                           SLine3d(GPoint3d(0, 50, 0), GPoint3d(100, 50, 0))};

SViewBufferGDI* Gdi(const SView& v) { return dynamic_cast<SViewBufferGDI*>(v.GetBuffer()); }

}  // namespace

TEST(ViewBuffer, ValidWhileTheViewPlaneStays) {
    ASSERT_EQ(SView::GetBufferType(), 1);
    SView view = TopView();
    EXPECT_FALSE(view.IsBufferValid());  // no buffer
    view.InitializeBuffer();
    ASSERT_NE(Gdi(view), nullptr);
    EXPECT_FALSE(view.IsBufferValid());  // empty
    view.DrawBufferLines(nullptr, kLines, 1, RGB(255, 0, 0), PS_SOLID);
    EXPECT_TRUE(view.IsBufferValid());

    struct Case {
        GPoint3d origin;
        bool valid;
    } cases[] = {{{0, 0, 0.0001}, true},  {{0, 0, -0.0001}, true}, {{0, 0, 0.001}, false},
                 {{500, -300, 0}, true},  {{1e6, 0, 0.00005}, true}};
    for (const Case& c : cases) {
        view.SetPointO(c.origin);
        EXPECT_EQ(view.IsBufferValid(), c.valid) << c.origin.x << "," << c.origin.z;
    }
    view.SetPointO(GPoint3d());
    view.SetSize(5.0);
    view.SetCenter(10, 10);
    EXPECT_TRUE(view.IsBufferValid());
    view.SetTurnOverView(false);
    EXPECT_FALSE(view.IsBufferValid());
    view.InitializeBuffer();  // re-stamped, but empty again
    EXPECT_FALSE(view.IsBufferValid());
}

TEST(ViewBuffer, RecordsShareCachedPensAcrossClear) {
    SView view = TopView();
    view.InitializeBuffer();
    view.DrawBufferLines(nullptr, kLines, 2, RGB(255, 0, 0), PS_DOT);
    view.DrawBufferLines(nullptr, kLines, 1, RGB(255, 0, 0), PS_DOT);
    SViewBufferGDI* b = Gdi(view);
    ASSERT_EQ(b->m_records.GetSize(), 2);
    EXPECT_EQ(b->m_pens.GetSize(), 1);
    EXPECT_EQ(b->m_records[0]->m_hPen, b->m_records[1]->m_hPen);
    // Lines: 2n points, counts n x 2 then the total, count n.
    const kivViewBufferGDI& r = *b->m_records[0];
    ASSERT_NE(r.m_pCounts, nullptr);
    EXPECT_EQ(r.m_nCount, 2);
    EXPECT_EQ(r.m_pCounts[0], 2);
    EXPECT_EQ(r.m_pCounts[1], 2);
    EXPECT_EQ(r.m_pCounts[2], 4);
    EXPECT_EQ(r.m_pPoints[3], GPoint3d(100, 50, 0));
    EXPECT_EQ(r.m_hBrush, nullptr);

    const HPEN cached = r.m_hPen;
    view.InitializeBuffer();
    EXPECT_EQ(b->m_records.GetSize(), 0);
    view.DrawBufferLines(nullptr, kLines, 1, RGB(255, 0, 0), PS_DOT);
    EXPECT_EQ(b->m_records[0]->m_hPen, cached);
    view.DrawBufferLines(nullptr, kLines, 1, RGB(255, 0, 0), PS_SOLID);
    EXPECT_EQ(b->m_pens.GetSize(), 2);

    // A polygon: the points and the first again, a solid pen and a hatch brush.
    const GPoint3d tri[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    const int index[3] = {2, 1, 0};
    view.DrawBufferPolygon(nullptr, tri, index, 3, RGB(0, 0, 255), HS_FDIAGONAL);
    const kivViewBufferGDI& p = *b->m_records[2];
    EXPECT_EQ(p.m_nCount, 4);
    EXPECT_EQ(p.m_pCounts, nullptr);
    EXPECT_EQ(p.m_pPoints[0], tri[2]);
    EXPECT_EQ(p.m_pPoints[3], tri[2]);
    EXPECT_NE(p.m_hBrush, nullptr);
    EXPECT_EQ(b->m_brushes.GetSize(), 1);
}

TEST(ViewBuffer, ReplayProjectsAnewAndSwitchesObjectsOnlyOnChange) {
    SView view = TopView();
    view.InitializeBuffer();
    const GPoint3d sq[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    view.DrawBufferLines(nullptr, kLines, 2, RGB(255, 0, 0), PS_SOLID);
    view.DrawBufferPolyline(nullptr, sq, 4, RGB(255, 0, 0), PS_SOLID);
    view.DrawBufferPolygon(nullptr, sq, 4, RGB(0, 255, 0), HS_CROSS);
    view.SetCenter(0, 0);  // replay follows the current projection

    CRecordingDC dc;
    HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    dc.StartRecording();
    view.DrawBuffer(dc, nullptr);
    const auto& calls = dc.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "PolyPolyline");
    EXPECT_EQ(calls[0].counts, (std::vector<INT>{2, 2}));
    const CPoint end = view.GetPoint2d(GPoint3d(100, 50, 0));
    EXPECT_EQ(calls[0].points[3].x, end.x);
    EXPECT_EQ(calls[0].points[3].y, end.y);
    EXPECT_EQ(calls[1].name, "Polyline");
    EXPECT_EQ(calls[1].points.size(), 5u);
    EXPECT_EQ(calls[2].name, "Polygon");
    EXPECT_EQ(calls[2].brush.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
}

TEST(ViewBuffer, BufferTypes) {
    SView view = TopView();
    view.InitializeBuffer();
    SView::SetBufferType(1);
    EXPECT_NE(view.GetBuffer(), nullptr);  // the same type keeps buffers

    CRecordingDC dc;
    dc.StartRecording();
    for (int type : {0, 2}) {
        SView::SetBufferType(type);
        EXPECT_EQ(view.GetBuffer(), nullptr);
        dc.ClearCalls();
        view.DrawBufferLines(dc, kLines, 2, RGB(0, 0, 0), PS_SOLID);
        ASSERT_EQ(dc.Calls().size(), 1u);
        EXPECT_EQ(dc.Calls()[0].name, "PolyPolyline");
        view.InitializeBuffer();
        EXPECT_EQ(view.GetBuffer(), nullptr);
    }
    SView::SetBufferType(3);
    dc.ClearCalls();
    const GPoint3d sq[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    view.DrawBufferLines(dc, kLines, 2, RGB(0, 0, 0), PS_SOLID);
    view.DrawBufferPolygon(dc, sq, 3, RGB(0, 0, 0), HS_CROSS);
    view.DrawBufferPolyline(dc, sq, 3, RGB(0, 0, 0), PS_SOLID);
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_EQ(view.GetBuffer(), nullptr);
    SView::SetBufferType(1);
}
