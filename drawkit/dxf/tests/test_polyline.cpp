// POLYLINE and LWPOLYLINE: bulges and arcs both ways, the closed flag,
// vertex checks, and the record each version gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfpolyline.h"
#include "drawkit/dxf/tests/dxftest.h"

using dxftest::ErrorOf;
using dxftest::Files;
using dxftest::Pairs;

namespace {

template <class T>
bool ReadInto(T& poly, const std::string& bytes) {
    Files files;
    SDxfFile file;
    files.OpenRead(file, bytes);
    return poly.ReadDxf(file);
}

template <class T>
std::string ErrorReading(const std::string& bytes) {
    T poly;
    Files files;
    SDxfFile file;
    files.OpenRead(file, bytes);
    return ErrorOf([&] { poly.ReadDxf(file); });
}

std::string WriteIn(SDxfData& data, SDxfObject* entity, int version) {
    Files files;
    return files.Written(version, [&](SDxfFile& f) { EXPECT_TRUE(entity->WriteDxf(f)); });
}

int Count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST(DxfPolyline, ClosedFlagAndCoincidentVertices) {
    const std::string vertices = " 0\nVERTEX\n 8\n0\n 10\n0\n 20\n0\n 0\nVERTEX\n 8\n0\n 10\n0.00005\n 20\n0\n"
                                 " 0\nVERTEX\n 8\n0\n 10\n10\n 20\n0\n 0\nVERTEX\n 8\n0\n 10\n10\n 20\n10\n 0\nSEQEND\n 8\n0\n 0\nEOF\n";
    struct Case {
        const char* flags;
        bool closed;
    } cases[] = {{"1", true}, {"0", false}, {"129", true}, {"8", false}};
    for (const Case& c : cases) {
        SDxfPolyline poly;
        ASSERT_TRUE(ReadInto(poly, std::string(" 8\nP\n 66\n1\n 70\n") + c.flags + "\n" + vertices));
        EXPECT_EQ(poly.GetFrame().IsLoop(), c.closed) << c.flags;
        EXPECT_EQ(poly.GetFrame().GetSize(), 3);
    }
    SDxfLWPolyline light;
    ASSERT_TRUE(ReadInto(light, " 8\nP\n 90\n3\n 70\n129\n 10\n0\n 20\n0\n 10\n0\n 20\n0\n 10\n5\n 20\n5\n 0\nEOF\n"));
    EXPECT_TRUE(light.GetFrame().IsLoop());
    EXPECT_EQ(light.GetFrame().GetSize(), 3);
}

TEST(DxfPolyline, BulgesBecomeArcsAndBack) {
    SDxfLWPolyline quarter;
    ASSERT_TRUE(ReadInto(quarter, " 8\n0\n 90\n2\n 70\n0\n 10\n1\n 20\n0\n 42\n0.4142135624\n 10\n0\n 20\n1\n 0\nEOF\n"));
    ASSERT_TRUE(quarter.GetFrame().IsCircle(0));
    EXPECT_NEAR(quarter.GetFrame().GetPassPoint(0).x, std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(quarter.GetFrame().GetPassPoint(0).y, std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(quarter.GetFrame().GetCenter(0).x, 0.0, 1e-9);
    EXPECT_NEAR(quarter.GetBulge(0), 0.4142135624, 1e-10);

    struct Case {
        double bulge;
        const char* written;
    } cases[] = {{-1.0, "-1.0"}, {2.4142135624, "2.4142135624"}, {0.25, "0.25"}};
    for (const Case& c : cases) {
        SDxfLWPolyline arc;
        ASSERT_TRUE(ReadInto(arc, " 8\n0\n 90\n2\n 10\n0\n 20\n0\n 42\n" + SDxfFile::FormatFloat(c.bulge, 10) +
                                      "\n 10\n2\n 20\n0\n 0\nEOF\n"));
        SDxfData data;
        auto* copy = new SDxfLWPolyline(arc.GetFrame(), u"0", u"", 256);
        data.Add(copy);
        EXPECT_NE(WriteIn(data, copy, 258).find(std::string(" 42\n") + c.written + "\n"), std::string::npos) << c.bulge;
    }
}

TEST(DxfPolyline, VertexErrors) {
    EXPECT_EQ(ErrorReading<SDxfPolyline>(" 8\n0\n 0\nVERTEX\n 10\n0\n 0\nLINE\n"), "頂点情報がありません");
    EXPECT_EQ(ErrorReading<SDxfLWPolyline>(" 8\n0\n 90\n3\n 10\n0\n 10\n1\n 10\n2\n 10\n3\n 0\nEOF\n"),
              "頂点の数が一致しません");
    EXPECT_EQ(ErrorReading<SDxfLWPolyline>(" 8\n0\n 90\n3\n 10\n0\n 10\n1\n 0\nEOF\n"), "頂点の数が一致しません");
    EXPECT_EQ(ErrorReading<SDxfLWPolyline>(" 8\n0\n 10\n0\n 90\n1\n 0\nEOF\n"), "頂点の数が一致しません");
    EXPECT_EQ(ErrorReading<SDxfLWPolyline>(" 90\n1\n 10\n0\n 0\nEOF\n"), "無効なレイヤー名です");
    // A huge declared count costs nothing until its vertices come.
    EXPECT_EQ(ErrorReading<SDxfLWPolyline>(" 8\n0\n 90\n2000000000\n 20\n5\n 42\n1\n 10\n0\n 0\nEOF\n"),
              "頂点の数が一致しません");
    SDxfPolyline single;
    EXPECT_FALSE(ReadInto(single, " 8\n0\n 0\nVERTEX\n 10\n1\n 0\nVERTEX\n 10\n1\n 0\nSEQEND\n 0\nEOF\n"));
    SDxfLWPolyline empty;
    EXPECT_TRUE(ReadInto(empty, " 8\n0\n 90\n0\n 0\nEOF\n"));
}

GFrame2d Triangle(bool closed) {
    GFrame2d frame;
    frame.Add(GPoint2d(0, 0));
    frame.Add(GPoint2d(10, 0));
    frame.Add(GPoint2d(10, 5));
    frame.SetLoop(closed);
    return frame;
}

TEST(DxfPolyline, PolylineFormWithHandlesZeroToFour) {
    SDxfData data;
    auto* poly = new SDxfPolyline(Triangle(true), u"P", u"", 256);
    data.Add(poly);  // handles 14 to 18
    poly->SetWidth(0.5);
    EXPECT_EQ(WriteIn(data, poly, 257),
              " 0\nPOLYLINE\n 5\nF\n 100\nAcDbEntity\n 8\nP\n 100\nAcDbPolyline\n 66\n1\n 67\n0\n"
              " 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n0.5\n 41\n0.5\n 70\n1\n"
              " 0\nVERTEX\n 5\n10\n 100\nAcDbEntity\n 8\nP\n 100\nAcDbVertex\n 100\nAcDb2Vertex\n"
              " 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n0.5\n 41\n0.5\n"
              " 0\nVERTEX\n 5\n11\n 100\nAcDbEntity\n 8\nP\n 100\nAcDbVertex\n 100\nAcDb2Vertex\n"
              " 10\n10.0\n 20\n0.0\n 30\n0.0\n 40\n0.5\n 41\n0.5\n"
              " 0\nVERTEX\n 5\n12\n 100\nAcDbEntity\n 8\nP\n 100\nAcDbVertex\n 100\nAcDb2Vertex\n"
              " 10\n10.0\n 20\n5.0\n 30\n0.0\n 40\n0.5\n 41\n0.5\n"
              " 0\nSEQEND\n 5\n13\n 100\nAcDbEntity\n 8\nP\n");
    auto* open = new SDxfPolyline(Triangle(false), u"", u"DASHED", 2);
    data.Add(open);
    EXPECT_EQ(WriteIn(data, open, 256), " 0\nPOLYLINE\n 62\n2\n 6\nDASHED\n 66\n1\n 67\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
                                        " 0\nVERTEX\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 0\nVERTEX\n 10\n10.0\n 20\n0.0\n 30\n0.0\n"
                                        " 0\nVERTEX\n 10\n10.0\n 20\n5.0\n 30\n0.0\n 0\nSEQEND\n");
}

TEST(DxfPolyline, EdgeFormInTheJwCadFlavourAndForEllipticEdges) {
    SDxfData data;
    auto* poly = new SDxfPolyline(Triangle(true), u"P", u"", 256);
    data.Add(poly);
    const std::string jw = WriteIn(data, poly, 0);
    EXPECT_EQ(Count(jw, " 0\nLINE\n"), 3);
    EXPECT_EQ(data.GetSize(), 1);  // the temporary edges are gone again
    poly->SetPaperSpace(1);
    EXPECT_EQ(WriteIn(data, poly, 0), "");

    GFrame2d frame = Triangle(false);
    frame.InsertCircle(0, GPoint2d(5, -2), 0.5);
    auto* elliptic = new SDxfLWPolyline(frame, u"E", u"", 256);
    data.Add(elliptic);
    for (int version : {256, 258}) {
        const std::string bytes = WriteIn(data, elliptic, version);
        EXPECT_EQ(Count(bytes, " 0\nLINE\n"), 1) << version;
        EXPECT_EQ(Count(bytes, " 0\nLWPOLYLINE\n"), 0);
    }
    auto* light = new SDxfLWPolyline(Triangle(false), u"L", u"", 256);
    data.Add(light);
    // Handle 31: the polylines took 14-18 and 22-26, their temporary edges 19-21 and 27-30.
    EXPECT_EQ(WriteIn(data, light, 258),
              " 0\nLWPOLYLINE\n 5\n36\n 100\nAcDbEntity\n 8\nL\n 67\n0\n 100\nAcDbPolyline\n"
              " 90\n3\n 70\n0\n 43\n0.0\n 38\n0.0\n 10\n0.0\n 20\n0.0\n 10\n10.0\n 20\n0.0\n 10\n10.0\n 20\n5.0\n");
    EXPECT_EQ(Count(WriteIn(data, light, 257), " 0\nPOLYLINE\n"), 1);
}

}  // namespace

namespace {

// The value of the first group `code` after `from` in written pairs.
double GroupValue(const std::string& s, int code, size_t from = 0) {
    const std::string key = (code < 100 ? " " : "") + std::to_string(code) + "\n";
    size_t at = s.find("\n" + key, from);
    if (at == std::string::npos) return std::nan("");
    at += key.size() + 1;
    return std::strtod(s.c_str() + at, nullptr);
}

std::string Lw(const char* x0, const char* bulge, const char* x1, const char* y1, const char* extra = "") {
    return Pairs({{8, "0"}, {90, "2"}, {70, "0"}}) + extra + Pairs({{10, x0}, {20, "1000"}, {42, bulge}, {10, x1}, {20, y1}, {0, "EOF"}});
}

}  // namespace

// A bulge read is written back as read, from nearly straight to nearly a
// full turn, also far from the origin; the arc it makes bends by it.
TEST(DxfPolyline, BulgesAreWrittenBackAsRead) {
    const double bulges[] = {1e-6, -1e-5, -0.00103, 0.01, 0.4142135624, -1.0, 2.4142135624, 10.0, -1e3};
    for (double b : bulges) {
        SCOPED_TRACE(b);
        char text[32];
        std::snprintf(text, sizeof text, "%.10g", b);
        const std::string bytes = Lw("50000", text, std::fabs(b) > 1 ? "50000.2" : "50300", "1007");
        SDxfLWPolyline poly;
        ASSERT_TRUE(ReadInto(poly, bytes));
        ASSERT_TRUE(poly.GetFrame().IsCircle(0));
        const double read = poly.GetBulge(0);
        EXPECT_NEAR(read, b, 1e-9 * std::fabs(b));
        // The arc itself: its middle lies the sagitta off the chord.
        const double geometric = DxfFrameBulge(poly.GetFrame(), 0);
        EXPECT_NEAR(geometric, b, 1e-4 * std::fabs(b) + 1e-12);
        SDxfData data;
        const std::string out = WriteIn(data, &poly, 258);
        EXPECT_NEAR(GroupValue(out, 42), b, 1e-9 * std::fabs(b)) << out;
        EXPECT_LT(std::fabs(GroupValue(out, 42)), 2e3);
    }
    // Moved or mirrored, the arc gives its bulge from its geometry.
    SDxfLWPolyline poly;
    ASSERT_TRUE(ReadInto(poly, Lw("0", "0.5", "100", "1000")));
    GFrame2d mirrored;
    mirrored.Add(GPoint2d(100, 1000));
    mirrored.Add(GPoint2d(0, 1000));
    mirrored.SetLoop(false);
    mirrored.InsertCircle(0, DxfBulgePass(GPoint2d(100, 1000), GPoint2d(0, 1000), -0.5), 1.0);
    poly = mirrored;
    EXPECT_NEAR(poly.GetBulge(0), -0.5, 1e-9);
}

// Seen from below (extrusion 0, 0, -1) a polyline is mirrored in x and its
// arcs turn the other way; a tilted one lies where its plane puts it.
// An outline whose axes are turned (by 30 degrees) writes an elliptic arc
// of it as an ellipse whose ends are the arc's ends: its start and end are
// measured from the ellipse's axis.
TEST(DxfPolyline, AnEllipticEdgeOfATurnedOutlineEndsAtItsVertices) {
    GFrame2d frame;
    frame.Add(GPoint2d(-2, 0));
    frame.Add(GPoint2d(2, 0));
    frame.Add(GPoint2d(2, 3));
    frame.SetLoop(false);
    frame.InsertCircle(0, GPoint2d(0, -1), 2.0);  // half an ellipse 2 by 1 below the x axis
    frame.SetAngle(SRadian(30.0), GPoint2d(0, 0));
    SDxfData data;
    auto* poly = new SDxfLWPolyline(frame, u"E", u"", 256);
    data.Add(poly);
    const std::string bytes = WriteIn(data, poly, 258);
    const size_t at = bytes.find("ELLIPSE");
    ASSERT_NE(at, std::string::npos) << bytes;
    const GPoint2d centre(GroupValue(bytes, 10, at), GroupValue(bytes, 20, at));
    const GPoint2d major(GroupValue(bytes, 11, at), GroupValue(bytes, 21, at));
    const double ratio = GroupValue(bytes, 40, at);
    const auto point = [&](double t) {
        return GPoint2d(centre.x + major.x * std::cos(t) - ratio * major.y * std::sin(t),
                        centre.y + major.y * std::cos(t) + ratio * major.x * std::sin(t));
    };
    const GPoint2d start = point(GroupValue(bytes, 41, at)), end = point(GroupValue(bytes, 42, at));
    for (const auto& [got, want] : {std::pair{start, frame.GetPoint(0)}, std::pair{end, frame.GetPoint(1)}}) {
        EXPECT_NEAR(got.x, want.x, 1e-4) << bytes;
        EXPECT_NEAR(got.y, want.y, 1e-4) << bytes;
    }
}

TEST(DxfPolyline, ObjectCoordinateSystems) {
    SDxfLWPolyline lw;
    ASSERT_TRUE(ReadInto(lw, Lw("10", "0.5", "30", "1000", " 210\n0\n 220\n0\n 230\n-1\n")));
    ASSERT_EQ(lw.GetFrame().GetSize(), 2);
    EXPECT_DOUBLE_EQ(lw.GetFrame().GetPoint(0).x, -10.0);
    EXPECT_DOUBLE_EQ(lw.GetFrame().GetPoint(1).x, -30.0);
    EXPECT_DOUBLE_EQ(lw.GetFrame().GetPoint(1).y, 1000.0);
    EXPECT_NEAR(lw.GetBulge(0), -0.5, 1e-12);

    SDxfPolyline old;
    ASSERT_TRUE(ReadInto(old, Pairs({{8, "0"}, {30, "0"}, {210, "0"}, {220, "0"}, {230, "-1"}, {0, "VERTEX"}, {10, "5"},
                                     {20, "1"}, {42, "1"}, {0, "VERTEX"}, {10, "15"}, {20, "1"}, {0, "SEQEND"},
                                     {0, "EOF"}})));
    ASSERT_TRUE(old.GetFrame().IsCircle(0));
    EXPECT_DOUBLE_EQ(old.GetFrame().GetPoint(0).x, -5.0);
    EXPECT_NEAR(old.GetFrame().Circle(0).center.x, -10.0, 1e-9);
    EXPECT_NEAR(old.GetBulge(0), -1.0, 1e-12);

    // The plane x = const seen along +x: object x runs along world y.
    SDxfLWPolyline tilted;
    ASSERT_TRUE(ReadInto(tilted, Pairs({{8, "0"}, {90, "2"}, {70, "0"}, {38, "7"}, {210, "1"}, {220, "0"}, {230, "0"},
                                        {10, "2"}, {20, "3"}, {10, "4"}, {20, "3"}, {0, "EOF"}})));
    ASSERT_EQ(tilted.GetFrame().GetSize(), 2);
    EXPECT_NEAR(tilted.GetFrame().GetPoint(0).x, 7.0, 1e-12);
    EXPECT_NEAR(tilted.GetFrame().GetPoint(0).y, 2.0, 1e-12);
    EXPECT_NEAR(tilted.GetFrame().GetPoint(1).y, 4.0, 1e-12);
}

namespace {

// The polylines of a drawing, one a line: "closed" or "open", the
// vertices, and the colour.
template <class Drawing>
std::string Outlines(const Drawing& drawing) {
    std::string s;
    for (int i = 0; i < drawing.GetSize(); ++i) {
        const auto* poly = dynamic_cast<const SDxfPolyline*>(drawing[i]);
        if (!poly) {
            s += "not a polyline\n";
            continue;
        }
        s += poly->GetFrame().IsLoop() ? "closed" : "open";
        for (int k = 0; k < poly->GetFrame().GetSize(); ++k) {
            std::ostringstream p;
            p << " " << poly->GetFrame().GetPoint(k).x << "," << poly->GetFrame().GetPoint(k).y;
            s += p.str();
        }
        s += " c" + std::to_string(static_cast<int>(poly->GetColor())) + "\n";
    }
    return s;
}

std::string MeshVertex(const char* x, const char* y, const char* flags = "192") {
    return std::string(" 0\nVERTEX\n 8\nM\n 10\n") + x + "\n 20\n" + y + "\n 30\n7\n 70\n" + flags + "\n";
}

// A polyface mesh is seen from above as its faces' outlines: a face whose
// edges are all visible is one closed polyline, the visible edges of a face
// with hidden ones (a negative vertex number hides the edge that leaves
// that vertex) are open ones. Each has the mesh's layer, line type and
// width, and the face's colour or else the mesh's. No line runs through the
// vertices in their order, and a mesh without faces gives nothing.
TEST(DxfPolyline, APolyfaceMeshIsItsFacesOutlines) {
    // Vertices 1 to 4: the square (0, 0) to (10, 10); 5: (20, 0).
    const std::string mesh = std::string(" 0\nPOLYLINE\n 8\nM\n 6\nDOT\n 62\n3\n 40\n0.5\n 66\n1\n 70\n64\n") +
                             MeshVertex("0", "0") + MeshVertex("10", "0") + MeshVertex("10", "10") +
                             MeshVertex("0", "10") + MeshVertex("20", "0");
    struct Case {
        const char* face;
        const char* outlines;
    } cases[] = {
        {" 71\n1\n 72\n2\n 73\n3\n 74\n4\n", "closed 0,0 10,0 10,10 0,10 c3\n"},
        {" 71\n1\n 72\n2\n 73\n3\n", "closed 0,0 10,0 10,10 c3\n"},
        {" 71\n1\n 72\n2\n 73\n3\n 74\n3\n", "closed 0,0 10,0 10,10 c3\n"},
        {" 71\n1\n 72\n2\n 73\n-3\n 74\n4\n", "open 0,10 0,0 10,0 10,10 c3\n"},
        {" 71\n1\n 72\n-2\n 73\n3\n 74\n-4\n", "open 10,10 0,10 c3\nopen 0,0 10,0 c3\n"},
        {" 71\n-1\n 72\n-2\n 73\n-3\n 74\n-4\n", ""},
        {" 71\n1\n 72\n2\n 73\n9\n 74\n4\n", "closed 0,0 10,0 0,10 c3\n"},
        {" 71\n1\n 72\n2\n 73\n5\n 62\n5\n", "closed 0,0 10,0 20,0 c5\n"},
        {" 71\n1\n 72\n-2\n", "open 0,0 10,0 c3\n"},
        {" 71\n-1\n 72\n-2\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        SDxfData data;
        const std::string face = *c.face ? MeshVertex("0", "0", "128") + c.face : std::string();
        ASSERT_TRUE(dxftest::ReadEntities(data, mesh + face + " 0\nSEQEND\n"));
        EXPECT_EQ(Outlines(data), c.outlines);
        for (int i = 0; i < data.GetSize(); ++i) {
            const auto* poly = static_cast<const SDxfPolyline*>(data[i]);
            EXPECT_EQ(poly->GetLayer().ToUtf8(), "M");
            EXPECT_EQ(poly->GetLineType().ToUtf8(), "DOT");
            EXPECT_DOUBLE_EQ(poly->GetWidth(), 0.5);
        }
    }

    // Two faces over six vertices, and one square face; written in each
    // version and read back they stay the same.
    const std::pair<const char*, const char*> drawings[] = {
        {"polyface-two-faces.dxf", "closed 100,100 110,100 110,110 100,110 c256\nclosed 110,100 120,100 120,110 110,110 c256\n"},
        {"polyface-face-records.dxf", "closed 100,100 110,100 110,110 100,110 c256\n"},
    };
    dxftest::TempDir dir;
    for (const auto& [name, outlines] : drawings) {
        SCOPED_TRACE(name);
        SDxfData data;
        ASSERT_TRUE(dxftest::ReadDrawing(data, std::string(KIV_TEST_DATA) + "/" + name));
        EXPECT_EQ(Outlines(data), outlines);
        for (int version : {DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14}) {
            SCOPED_TRACE(version);
            SDxfData back;
            ASSERT_TRUE(dxftest::WriteDrawing(data, dir.File("mesh.dxf"), version));
            ASSERT_TRUE(dxftest::ReadDrawing(back, dir.File("mesh.dxf")));
            EXPECT_EQ(Outlines(back), outlines);
        }
    }
}

// A vertex at the place of the one before carries the bulge of the edge
// that leaves that place: the POLYLINE reader, which keeps the place once,
// keeps that bulge for it (a bulge on the way to the repeated vertex bends
// no edge). (0,0) (10,0) (10,0 bulge 1) (10,10) is a straight edge and a
// half circle through (15,5), in both records and in every version written.
TEST(DxfPolyline, ARepeatedVertexKeepsTheBulgeOfTheEdgeLeavingIt) {
    struct Case {
        const char* name;
        const char* bulges[4];
        double right;
        int arcs;
    } cases[] = {
        {"bulge on the repeated vertex", {"0", "0", "1", "0"}, 15.0, 1},
        {"bulge on the vertex repeated", {"0", "1", "0", "0"}, 10.0, 0},
        {"bulges on both", {"0", "-1", "1", "0"}, 15.0, 1},
    };
    const double xs[] = {0, 10, 10, 10}, ys[] = {0, 0, 0, 10};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string old = " 0\nPOLYLINE\n 8\n0\n 66\n1\n 70\n0\n";
        std::string light = " 0\nLWPOLYLINE\n 8\n0\n 90\n4\n 70\n0\n";
        for (int k = 0; k < 4; ++k) {
            const std::string x = SDxfFile::FormatFloat(xs[k], 1), y = SDxfFile::FormatFloat(ys[k], 1);
            old += " 0\nVERTEX\n 8\n0\n 10\n" + x + "\n 20\n" + y + "\n 42\n" + c.bulges[k] + "\n";
            light += " 10\n" + x + "\n 20\n" + y + "\n 42\n" + c.bulges[k] + "\n";
        }
        old += " 0\nSEQEND\n 8\n0\n";
        for (const std::string& entity : {old, light}) {
            SDxfData data;
            ASSERT_TRUE(dxftest::ReadEntities(data, entity));
            ASSERT_EQ(data.GetSize(), 1);
            std::vector<SDxfData*> drawings = {&data};
            std::vector<std::string> what = {"read"};
            std::vector<std::unique_ptr<SDxfData>> back;
            for (int version : {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14}) {
                back.push_back(std::make_unique<SDxfData>());
                ASSERT_TRUE(dxftest::ReadBytes(*back.back(), dxftest::WrittenDrawing(data, version)));
                drawings.push_back(back.back().get());
                what.push_back("written in version " + std::to_string(version));
            }
            for (size_t d = 0; d < drawings.size(); ++d) {
                SCOPED_TRACE(what[d]);
                const SDxfData& drawing = *drawings[d];
                SRect2d box(1e9, 1e9, -1e9, -1e9);
                const auto extend = [&box](const SRect2d& r) {
                    box = SRect2d(std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                                  std::max(box.bottom, r.bottom));
                };
                int arcs = 0;
                for (int i = 0; i < drawing.GetSize(); ++i) {
                    if (const auto* arc = dynamic_cast<const SDxfArc*>(drawing[i])) {
                        // The arc's own points, from its start to its end.
                        double sweep = arc->GetEnd().GetAngle() - arc->GetStart().GetAngle();
                        while (sweep <= 0.0) sweep += 360.0;
                        for (int k = 0; k <= 64; ++k) {
                            const GPoint2d p = arc->GetPoint(arc->GetStart() + sweep * k / 64.0);
                            extend(SRect2d(p, p));
                        }
                        ++arcs;
                        continue;
                    }
                    extend(drawing[i]->GetRect());
                    if (const auto* poly = dynamic_cast<const SDxfPolyline*>(drawing[i]))
                        for (int e = 0; e < poly->GetFrame().GetLineSize(); ++e) arcs += poly->GetFrame().IsCircle(e);
                }
                EXPECT_NEAR(box.left, 0.0, 1e-6);
                EXPECT_NEAR(box.top, 0.0, 1e-6);
                EXPECT_NEAR(box.right, c.right, 1e-6);
                EXPECT_NEAR(box.bottom, 10.0, 1e-6);
                EXPECT_EQ(arcs, c.arcs);
            }
        }
    }
}

}  // namespace
