// Section lines and see-through lines as data, and traced drawing.
#include <gtest/gtest.h>

#include "material/view/tests/solid_fixture.h"
#include "object/lines.h"

using viewtest::AddFace;
using viewtest::MakeBox;
using viewtest::TopView;

TEST(ViewLines, SectionLinesOnlyWhereThePlaneCuts) {
    const SView view = TopView();
    SObject above, cut;
    MakeBox(above, GPoint3d(0, 0, 10), GPoint3d(100, 50, 20), 4);
    MakeBox(cut, GPoint3d(0, 0, -10), GPoint3d(100, 50, 10), 4);
    cut.m_faces[2].m_contact = 4;  // own code: ignored
    cut.m_faces[3].m_contact = 9;  // higher: marked
    SLines3d u, m;
    view.GetSectionLinesDirect(&above, &u, &m);
    EXPECT_EQ(u.GetSize() + m.GetSize(), 0);
    view.GetSectionLinesDirect(&cut, &u, &m);
    EXPECT_EQ(u.GetSize(), 2);
    EXPECT_EQ(m.GetSize(), 1);
    for (INT_PTR i = 0; i < u.GetSize(); ++i) EXPECT_NEAR(u[i].start.z, 0.0, 1e-9);

    SLines2d u2, m2;
    view.GetSectionLines(cut, &u2, nullptr);
    EXPECT_EQ(u2.GetSize(), 2);
    view.GetSectionLines(cut, &u2, &m2);
    EXPECT_EQ(u2.GetSize(), 4);
    EXPECT_EQ(m2.GetSize(), 1);
    SArray<CPoint> up, mp;
    view.GetSectionLines(cut, up, mp);
    EXPECT_EQ(up.GetSize(), 4);
    EXPECT_EQ(mp.GetSize(), 2);
    SLines2d one;
    view.GetSectionLines(cut.m_faces[3], &one);
    ASSERT_EQ(one.GetSize(), 1);
    const GPoint2d expect = view.GetPoint2d(m[0].start);
    EXPECT_NEAR(one[0].start.x, expect.x, 1e-9);
}

TEST(ViewLines, SeeThroughEdgesClippedToTheSlab) {
    const SView view = TopView();
    ASSERT_EQ(view.GetVisible(), 2000.0);
    // Edge 1 runs from -100 to 2500, edge 2 back from 2500 to -100, edge 3 lies at -100.
    SObject solid;
    AddFace(solid, {{0, 0, -100}, {10, 0, 2500}, {0, 10, -100}}, GVector3d(-1, 0, 1));
    SLines3d out;
    view.GetSeeThroughLinesDirect(&solid, &out);
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_NEAR(out[0].start.z, 0.0, 1e-9);
    EXPECT_NEAR(out[0].end.z, 2000.0, 1e-9);
    EXPECT_NEAR(out[1].start.z, 2000.0, 1e-9);
    EXPECT_NEAR(out[1].end.z, 0.0, 1e-9);

    // Edges parallel to the view plane.
    struct Case {
        double z;
        INT_PTR kept;
    } cases[] = {{50, 3}, {2100, 0}, {-1, 0}, {1999.9, 3}};
    for (const Case& c : cases) {
        SObject flat;
        AddFace(flat, {{0, 0, c.z}, {10, 0, c.z}, {0, 10, c.z}}, GVector3d(0, 0, 1));
        SLines3d lines;
        view.GetSeeThroughLinesDirect(&flat, &lines);
        EXPECT_EQ(lines.GetSize(), c.kept) << c.z;
    }
}

TEST(ViewLines, ZeroDepthDropsNothing) {
    SView view = TopView();
    view.SetVisible(0);
    // Parallel edges stay whole on either side; a crossing edge shrinks to its crossing.
    SObject flat;
    AddFace(flat, {{0, 0, 3000}, {10, 0, 3000}, {0, 10, 3000}}, GVector3d(0, 0, 1));
    SLines3d lines;
    view.GetSeeThroughLinesDirect(&flat, &lines);
    EXPECT_EQ(lines.GetSize(), 3);
    SObject tilted;
    AddFace(tilted, {{0, 0, -100}, {10, 0, 100}, {0, 10, -100}}, GVector3d(-1, 0, 1));
    SLines3d out;
    view.GetSeeThroughLinesDirect(&tilted, &out);
    ASSERT_EQ(out.GetSize(), 3);
    EXPECT_NEAR(out[0].start.x, 5.0, 1e-9);
    EXPECT_NEAR(out[0].end.x, 5.0, 1e-9);
}

TEST(ViewLines, SeeThroughFormsAgree) {
    SView view = TopView();
    view.SetSize(2.0);
    // A lid at 50 facing the viewer and a bottom facing away.
    SObject slab;
    AddFace(slab, {{0, 0, 50}, {100, 0, 50}, {100, 40, 50}, {0, 40, 50}}, GVector3d(0, 0, 1));
    AddFace(slab, {{0, 0, -50}, {0, 40, -50}, {100, 40, -50}, {100, 0, -50}}, GVector3d(0, 0, -1));
    viewtest::SetBounds(slab, GPoint3d(0, 0, -50), GPoint3d(100, 40, 50));
    slab.m_faces[0].m_contact = 3;  // a marked lid has no lines of its own
    SLines3d world;
    view.GetSeeThroughLinesDirect(&slab, &world);
    EXPECT_EQ(world.GetSize(), 0);

    slab.m_faces[0].m_contact = 0;
    SArray<CPoint> device;
    SLines3d viewCoords;
    view.GetSeeThroughLinesDirect(&slab, &world);
    view.GetSeeThroughLines(&slab, device);
    view.GetSeeThroughLines(slab, &viewCoords);
    ASSERT_EQ(world.GetSize(), 4);
    ASSERT_EQ(device.GetSize(), 8);
    ASSERT_EQ(viewCoords.GetSize(), 4);
    for (INT_PTR i = 0; i < 4; ++i) {
        const CPoint p = view.GetPoint2d(world[i].start);
        EXPECT_EQ(device[2 * i], p);
        const GPoint2d q = view.GetPoint2d(world[i].start);
        EXPECT_NEAR(viewCoords[i].start.x, q.x, 1e-9);
        EXPECT_NEAR(viewCoords[i].start.y, q.y, 1e-9);
        EXPECT_NEAR(viewCoords[i].start.z, 100.0, 1e-9);  // 50 mm in front at scale 2
    }
    EXPECT_NEAR(viewCoords.normal.z, 1.0, 1e-12);

    // A solid wholly beyond the depth gives no device lines.
    SObject far;
    MakeBox(far, GPoint3d(0, 0, 2100), GPoint3d(10, 10, 2200));
    SArray<CPoint> none;
    view.GetSeeThroughLines(&far, none);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST(ViewLines, TraceLinesStepsToTheEnd) {
    SView view = TopView();
    view.SetSize(10.0);
    SLines3d lines;
    lines.Add(SLine3d(GPoint3d(0, 0, 0), GPoint3d(3, 0, 0)));
    CRecordingDC dc;
    HGDIOBJ old = GetCurrentObject(dc, OBJ_PEN);
    dc.StartRecording();
    view.TraceLines(&dc, lines, RGB(0, 0, 255));
    const auto& calls = dc.Calls();
    ASSERT_EQ(calls.size(), 41u);  // a dot, then 40 steps
    EXPECT_EQ(calls[0].pen.lopnWidth.x, 5);
    EXPECT_EQ(calls[1].pen.lopnWidth.x, 2);
    const CPoint end = view.GetPoint2d(GPoint3d(3, 0, 0));
    EXPECT_EQ(calls.back().points.back().x, end.x);
    EXPECT_EQ(calls.back().points.back().y, end.y);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), old);
}
