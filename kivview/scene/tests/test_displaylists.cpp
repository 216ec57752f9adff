// Compiling the shown buildings into the display lists: which solids and
// faces appear, in which pass, with which material and colours.
#include <gtest/gtest.h>

#include <algorithm>

#include "kivview/document/projectdoc.h"
#include "scene_fixture.h"

using namespace scenetest;

namespace {

using Calls = std::vector<std::string>;

class DisplayLists : public ::testing::Test {
protected:
    Building building{1};
    Scene scene;
    RecordingSink sink;

    DisplayLists() {
        scene.buffers = {&building.buffer};
        scene.m_nColorMode = 0;
    }
    Calls Compile(int list, bool toBitmap = false) {
        sink.calls.clear();
        scene.CompileLists(sink, toBitmap);
        return sink.List(list);
    }
    static int Polygons(const Calls& c) { return RecordingSink::Count(c, "polygon"); }
};

TEST_F(DisplayLists, ListsCompiledInOrder) {
    Compile(3);
    Calls opened;
    for (const auto& c : sink.calls)
        if (c.rfind("list ", 0) == 0) opened.push_back(c);
    EXPECT_EQ(opened, (Calls{"list 3", "list 6", "list 7", "list 8", "list 5", "list 1", "list 2"}));
}

TEST_F(DisplayLists, PartStatesShownTranslucentHidden) {
    SObject* shown = building.Add(0, MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000)));
    SObject* glass = MakeBox(GPoint3d(2000, 0, 0), GPoint3d(3000, 1000, 1000));
    glass->m_parts = 5;
    building.Add(0, glass);
    SObject* hidden = MakeBox(GPoint3d(4000, 0, 0), GPoint3d(5000, 1000, 1000));
    hidden->m_parts = 6;
    building.Add(0, hidden);
    (void)shown;
    scene.m_aPartState[5] = 1;
    scene.m_aPartState[6] = 0;
    scene.m_nDisplayMode = SPerspectiveScene::kPolygons;
    const Calls c = Compile(3);
    // Two solids of six faces: opaque first with depth writes, then the
    // translucent one without, at alpha 0.5.
    EXPECT_EQ(Polygons(c), 12);
    const auto off = std::find(c.begin(), c.end(), "depth off");
    ASSERT_NE(off, c.end());
    EXPECT_EQ(c.front(), "depth on");
    EXPECT_EQ(Polygons(Calls(c.begin(), off)), 6);
    EXPECT_EQ(Polygons(Calls(off, c.end())), 6);
    EXPECT_NE(std::find(off, c.end(), "material 1 1 1 0.5"), c.end());
    EXPECT_NE(std::find(off, c.end(), "diffuse E0E0E0 0.5"), c.end());
    // No vertex of the hidden part.
    for (const auto& call : c) EXPECT_EQ(call.find("vertex 5 "), std::string::npos) << call;
}

TEST_F(DisplayLists, TouchingFacesOnlyWithAllFaces) {
    SFaceData touching(kFaceSide, true, 0, 0, 3);  // touches a girder
    building.Add(0, MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000), touching));
    building.Add(0, MakeBox(GPoint3d(0, 0, 2000), GPoint3d(1000, 1000, 3000)));
    EXPECT_EQ(Polygons(Compile(3)), 12);
    scene.m_dwFlags &= ~DWORD(SPerspectiveScene::kAllFaces);
    const Calls c = Compile(3);
    EXPECT_EQ(Polygons(c), 6);
    EXPECT_EQ(RecordingSink::Count(c, "lines"), 6);  // edges follow the same faces
}

TEST_F(DisplayLists, HiddenFloorsAndFacesWithoutPolygons) {
    SObject* s = MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000));
    s->m_floorID = 4;
    building.Add(0, s);
    building.buffer.m_aPolygons[0].GetFace(0, 0).polygons.RemoveAll();
    EXPECT_EQ(Polygons(Compile(3)), 5);
    building.buffer.m_aHiddenFloors.Add(4);
    EXPECT_EQ(Polygons(Compile(3)), 0);
}

TEST_F(DisplayLists, ColourSentOnlyWhenItChanges) {
    scene.m_nColorMode = 3;
    scene.m_nDisplayMode = SPerspectiveScene::kPolygons;
    building.Add(0, MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000)));
    building.Add(0, MakeBox(GPoint3d(0, 0, 2000), GPoint3d(1000, 1000, 3000), SFaceData(kFaceSide, false)));
    const Calls c = Compile(3);
    EXPECT_EQ(RecordingSink::Count(c, "diffuse"), 2);
    EXPECT_EQ(RecordingSink::Count(c, "diffuse C0C0C0 1"), 1);
    EXPECT_EQ(RecordingSink::Count(c, "diffuse 804080 1"), 1);
}

TEST_F(DisplayLists, WireFrameEdgesTakeMemberColoursOnlyWithoutFaces) {
    SObject* s = MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000));
    s->m_baseParts = 3;
    building.Add(0, s);
    SSceneOptions options;
    options.crLine = 0x112233;
    options.crBack = 0x445566;
    scene.SetOptions(options);
    const std::string member = "colour " + [] {
        char b[16];
        snprintf(b, sizeof b, "%06X", unsigned(SFaceColoring::PartsColor(3)));
        return std::string(b);
    }();

    scene.m_nDisplayMode = SPerspectiveScene::kWireFrame;
    Calls c = Compile(3);
    // Faces in the background colour hide what lies behind (set up once in
    // each of the two passes); edges in the member colour.
    EXPECT_EQ(RecordingSink::Count(c, "diffuse"), 0);
    EXPECT_EQ(RecordingSink::Count(c, "colour 445566"), 2);
    EXPECT_EQ(RecordingSink::Count(c, member), 1);
    EXPECT_EQ(Polygons(c), 6);
    EXPECT_EQ(RecordingSink::Count(c, "lines"), 6);
    // To a bitmap the faces are white (the edges keep the member colour).
    c = Compile(3, true);
    EXPECT_EQ(RecordingSink::Count(c, "colour FFFFFF"), 2);
    EXPECT_EQ(RecordingSink::Count(c, member), 1);

    scene.m_nDisplayMode = SPerspectiveScene::kWireAndPolygons;
    c = Compile(3);
    EXPECT_EQ(RecordingSink::Count(c, member), 0);
    EXPECT_EQ(RecordingSink::Count(c, "colour 112233"), 2);
    EXPECT_EQ(RecordingSink::Count(Compile(3, true), "colour 000000"), 2);
}

TEST_F(DisplayLists, GroundGroupsAndGrid) {
    building.Add(1, MakeBox(GPoint3d(0, 0, -200), GPoint3d(1000, 1000, -100)));
    building.Add(2, MakeBox(GPoint3d(0, 0, -300), GPoint3d(1000, 1000, -200)));
    building.Add(4, MakeBox(GPoint3d(0, 0, -900), GPoint3d(1000, 1000, -300)));
    scene.m_nDisplayMode = SPerspectiveScene::kPolygons;
    Calls c = Compile(5);
    EXPECT_EQ(c.front(), "depth on");
    EXPECT_EQ(Polygons(c), 12);
    EXPECT_EQ(RecordingSink::Count(c, "diffuse C0C0C0"), 1);
    EXPECT_EQ(RecordingSink::Count(c, "diffuse 808080"), 1);
    EXPECT_EQ(RecordingSink::Count(Compile(6), "diffuse 2040C0"), 1);
    EXPECT_EQ(Polygons(Compile(7)), 0);

    // Without bodies a building adds neither grid lines nor ground.
    building.AddGridLine(GPoint2d(0, 0), GPoint2d(6000, 0));
    building.AddGridLine(GPoint2d(0, 3000), GPoint2d(6000, 3000));
    EXPECT_EQ(RecordingSink::Count(Compile(1), "strip"), 0);
    EXPECT_EQ(Polygons(Compile(2)), 0);

    building.Add(0, MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000)));
    Building other(2);
    other.Add(0, MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000)));
    other.AddGridLine(GPoint2d(-2000, 1000), GPoint2d(1000, 8000));
    Building bare(3);  // bodies but no grid: does not stretch the plane to the origin
    bare.Add(0, MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000)));
    scene.buffers = {&building.buffer, &other.buffer, &bare.buffer};
    c = Compile(1);
    EXPECT_EQ(c[0], "depth on");
    EXPECT_EQ(RecordingSink::Count(c, "colour FFFFFF"), 1);
    EXPECT_EQ(RecordingSink::Count(c, "strip"), 3);
    EXPECT_EQ(RecordingSink::Count(c, "vertex 6 3 0"), 1);  // metres at height 0
    EXPECT_EQ(RecordingSink::Count(Compile(1, true), "colour 000000"), 1);
    c = Compile(2);
    EXPECT_EQ(c, (Calls{"depth off", "colour material off", "material 0.5 0.5 0.5 0.5", "polygon", "normal 0 0 1",
                        "vertex -2 0 0", "vertex 6 0 0", "vertex 6 8 0", "vertex -2 8 0", "end"}));
}

TEST_F(DisplayLists, SpanColoursAndTheSpanFilterFromTheDocument) {
    SObject* a = MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000));
    a->m_spanID = 10;
    building.Add(0, a);
    SObject* b = MakeBox(GPoint3d(2000, 0, 0), GPoint3d(3000, 1000, 1000));
    b->m_spanID = 11;
    building.Add(0, b);
    CProjectDoc doc;
    for (DWORD id : {10u, 11u}) {
        CProjectDoc::Span span(id == 10 ? CStringW(u"1工区") : CStringW(u"2工区"));
        span.SetAt(1, id);
        doc.m_aSpans.Add(span);
    }
    doc.m_aSpanColors.Add(0x0000FF);
    doc.m_aSpanColors.Add(0x00FFFF);
    doc.m_abSpansLegend.Add(0);
    doc.m_abSpansLegend.Add(1);
    scene.SetDocument(&doc);
    scene.m_nColorMode = 4;
    Calls c = Compile(3);
    EXPECT_EQ(RecordingSink::Count(c, "diffuse 0000FF"), 1);
    EXPECT_EQ(RecordingSink::Count(c, "diffuse BFFFFF"), 1);  // selected row: pale
    // Wire frame: edges in the span colours.
    scene.m_nDisplayMode = SPerspectiveScene::kWireFrame;
    c = Compile(3);
    EXPECT_EQ(RecordingSink::Count(c, "colour 0000FF"), 1);
    EXPECT_EQ(RecordingSink::Count(c, "colour 00FFFF"), 1);
    // A span switched off in the span filter disappears.
    doc.m_aSpans[1].m_bVisible = false;
    EXPECT_EQ(Polygons(Compile(3)), 6);
    scene.SetDocument(nullptr);
}

}  // namespace
