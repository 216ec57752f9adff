// HATCH: reading of polyline and edge paths and patterns with their errors, the
// HATCH groups of AC1014, the SOLID of older versions, and the pattern
// drawn as lines in a block (dashes, dots, clipping by the boundary).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfhatch.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/tests/dxftest.h"

using dxftest::ErrorOf;
using dxftest::Files;

namespace {

std::string ReadInto(SDxfHatching& h, const std::string& bytes, bool* result = nullptr) {
    Files files;
    SDxfFile file;
    files.OpenRead(file, bytes);
    return ErrorOf([&] {
        const bool ok = h.ReadDxf(file);
        if (result) *result = ok;
    });
}

const char kSquare[] = " 92\n2\n 72\n0\n 73\n1\n 93\n4\n 10\n0\n 20\n0\n 10\n10\n 20\n0\n 10\n10\n 20\n10\n 10\n0\n 20\n10\n 97\n0\n";
const char kTriangle[] = " 92\n6\n 72\n1\n 73\n1\n 93\n3\n 10\n2\n 20\n2\n 42\n0\n 10\n4\n 20\n2\n 42\n0\n 20\n4\n 10\n3\n 42\n0\n"
                         " 97\n1\n 330\n2F\n";

TEST(DxfHatch, ReadingPathsAndPattern) {
    SDxfHatching h;
    bool ok = false;
    EXPECT_EQ(ReadInto(h, std::string(" 5\n3C\n 8\nH\n 2\nANSI31\n 70\n0\n 71\n1\n 91\n2\n") + kSquare + kTriangle +
                              " 75\n0\n 76\n1\n 52\n0\n 41\n2\n 77\n0\n 78\n2\n"
                              " 53\n45\n 43\n1\n 44\n2\n 45\n-3\n 46\n3\n 79\n2\n 49\n5\n 49\n-5\n"
                              " 53\n0\n 43\n0\n 44\n0\n 45\n0\n 46\n1\n 79\n0\n 98\n1\n 10\n5\n 20\n5\n 0\nHATCH\n",
                          &ok),
              "");
    EXPECT_TRUE(ok);
    EXPECT_FALSE(h.IsSolid());
    EXPECT_TRUE(h.IsAutoAdjustment());
    EXPECT_EQ(h.GetName().ToUtf8(), "ANSI31");
    EXPECT_DOUBLE_EQ(h.GetScale(), 0.5);
    ASSERT_EQ(h.m_frame.GetSize(), 9);  // 4 + 1 + 3 + 1
    EXPECT_DOUBLE_EQ(h.m_frame.GetPoint(4).x, 0.0);
    EXPECT_DOUBLE_EQ(h.m_frame.GetPoint(7).y, 4.0);
    EXPECT_DOUBLE_EQ(h.m_frame.GetPoint(8).x, 2.0);
    ASSERT_EQ(h.m_hatchings.GetSize(), 2);
    EXPECT_NEAR(h.m_hatchings[0].m_angle.GetAngle(), 45.0, 1e-9);
    EXPECT_DOUBLE_EQ(h.m_hatchings[0].m_offset.x, -3.0);
    EXPECT_DOUBLE_EQ(h.m_hatchings[0].GetLength(), 10.0);
    EXPECT_EQ(h.m_hatchings[1].m_dashes.GetSize(), 0);

    // Solid: the pattern groups are not looked at.
    SDxfHatching solid;
    EXPECT_EQ(ReadInto(solid, std::string(" 8\nH\n 70\n1\n 91\n1\n") + kSquare + " 99\nx\n 0\nX\n"), "");
    EXPECT_TRUE(solid.IsSolid());
    EXPECT_EQ(solid.m_frame.GetSize(), 4);
    EXPECT_TRUE(solid.m_frame.IsLoop());
    // 70 = 2 is a pattern hatch.
    SDxfHatching two;
    ReadInto(two, std::string(" 8\nH\n 70\n2\n 91\n1\n") + kSquare + " 78\n0\n 0\nX\n");
    EXPECT_FALSE(two.IsSolid());
}

TEST(DxfHatch, BulgesBecomeArcs) {
    SDxfHatching h;
    ReadInto(h, " 8\nH\n 70\n1\n 91\n1\n 92\n2\n 72\n1\n 93\n2\n 10\n0\n 20\n0\n 42\n1\n 10\n10\n 20\n0\n 42\n1\n 97\n0\n 0\nX\n");
    ASSERT_EQ(h.m_frame.GetSize(), 2);
    ASSERT_TRUE(h.m_frame.IsCircle(0));
    ASSERT_TRUE(h.m_frame.IsCircle(1));
    EXPECT_NEAR(h.m_frame.GetRadius(0), 5.0, 1e-9);
    EXPECT_NEAR(h.m_frame.GetPassPoint(0).y, -5.0, 1e-9);
}

// A solid hatch of one edge path with the edges given, its source count
// and the rest of the record.
std::string EdgeHatch(int count, const std::string& edges, const std::string& tail = " 97\n0\n 98\n0\n 0\nX\n") {
    return " 8\nH\n 70\n1\n 91\n1\n 92\n1\n 93\n" + std::to_string(count) + "\n" + edges + tail;
}

// A number as "%.10g", without -0 and rounding noise below 1e-9.
std::string G(double v) {
    if (std::fabs(v) < 1e-9) v = 0.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

std::string Line(double x0, double y0, double x1, double y1) {
    return " 72\n1\n 10\n" + G(x0) + "\n 20\n" + G(y0) + "\n 11\n" + G(x1) + "\n 21\n" + G(y1) + "\n";
}

// The frame's vertices as "x,y" and "(" pass point ")" after each arc.
std::string Outline(const GFrame2d& f) {
    std::string s;
    for (int i = 0; i < f.GetSize(); ++i) {
        s += (i ? " " : "") + G(f.GetPoint(i).x) + "," + G(f.GetPoint(i).y);
        if (f.IsCircle(i)) s += "(" + G(f.GetPassPoint(i).x) + "," + G(f.GetPassPoint(i).y) + ")";
    }
    return s;
}

// Edge paths read as the outline they describe: lines as vertices, arcs as
// arcs (clockwise ones stored with the angles of their mirror image), edges
// given backwards turned round, and the source count after a spline's fit
// data told apart from a count of fit points.
TEST(DxfHatch, EdgePathsReadAsTheirOutline) {
    const std::string square = Line(0, 0, 10, 0) + Line(10, 0, 10, 10) + Line(10, 10, 0, 10) + Line(0, 10, 0, 0);
    // A slot: a counter-clockwise arc on the right, a clockwise one on the left.
    const std::string slot = Line(0, 0, 10, 0) + " 72\n2\n 10\n10\n 20\n5\n 40\n5\n 50\n270\n 51\n90\n 73\n1\n" +
                             Line(10, 10, 0, 10) + " 72\n2\n 10\n0\n 20\n5\n 40\n5\n 50\n270\n 51\n90\n 73\n0\n";
    // A quadratic spline of three control points: the parabola through (0, 0), (5, 5) and (10, 0).
    const std::string spline =
        " 72\n4\n 94\n2\n 73\n0\n 74\n0\n 95\n6\n 96\n3\n 40\n0\n 40\n0\n 40\n0\n 40\n1\n 40\n1\n 40\n1\n"
        " 10\n0\n 20\n0\n 10\n5\n 20\n10\n 10\n10\n 20\n0\n";
    const struct {
        const char* name;
        std::string bytes;
        const char* outline;  // empty: only the vertex count is checked
        int vertices;
    } cases[] = {
        {"lines", EdgeHatch(4, square), "0,0 10,0 10,10 0,10", 4},
        {"lines given backwards", EdgeHatch(4, Line(0, 0, 10, 0) + Line(10, 10, 10, 0) + Line(10, 10, 0, 10) +
                                                   Line(0, 0, 0, 10)),
         "0,0 10,0 10,10 0,10", 4},
        {"arcs both ways", EdgeHatch(4, slot), "0,0 10,0(15,5) 10,10 0,10(5,5)", 4},
        {"full circle", EdgeHatch(1, " 72\n2\n 10\n0\n 20\n0\n 40\n5\n 50\n0\n 51\n360\n 73\n1\n"),
         "5,0(0,5) -5,0(0,-5)", 2},
        {"spline and a line", EdgeHatch(2, spline + Line(10, 0, 0, 0)), "", 0},
        {"spline with fit data, then sources",
         EdgeHatch(2, spline + " 97\n0\n" + Line(10, 0, 0, 0), " 97\n1\n 330\n2F\n 98\n0\n 0\nX\n"), "", 0},
        {"spline last, its count taken by the sources",
         EdgeHatch(2, Line(10, 0, 0, 0) + spline, " 97\n2\n 330\n2F\n 330\n30\n 0\nX\n"), "", 0},
        {"spline last, fit count then sources",
         EdgeHatch(2, Line(10, 0, 0, 0) + spline, " 97\n0\n 97\n1\n 330\n2F\n 0\nX\n"), "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDxfHatching h;
        bool ok = false;
        ASSERT_EQ(ReadInto(h, c.bytes, &ok), "");
        EXPECT_TRUE(ok);
        EXPECT_TRUE(h.m_frame.IsLoop());
        if (*c.outline) {
            EXPECT_EQ(Outline(h.m_frame), c.outline);
            EXPECT_EQ(h.m_frame.GetSize(), c.vertices);
            continue;
        }
        // The parabola's vertices and the pass points of its arcs lie on it.
        ASSERT_GE(h.m_frame.GetSize(), 3);
        auto onParabola = [](const GPoint2d& p) {
            const double u = p.x / 10.0;
            return std::fabs(p.y) < 1e-9 || std::fabs(p.y - 20.0 * u * (1.0 - u)) < 1e-9;
        };
        bool top = false;
        for (int i = 0; i < h.m_frame.GetSize(); ++i) {
            EXPECT_TRUE(onParabola(h.m_frame.GetPoint(i))) << i;
            if (h.m_frame.IsCircle(i)) EXPECT_TRUE(onParabola(h.m_frame.GetPassPoint(i))) << i;
            top = top || std::fabs(h.m_frame.GetPoint(i).x - 5.0) < 1e-9;
        }
        EXPECT_TRUE(top);
    }

    // An elliptic arc: every vertex on the ellipse, the arc's ends where its
    // angles put them (angles from the centre, not parameters).
    SDxfHatching e;
    ASSERT_EQ(ReadInto(e, EdgeHatch(2, " 72\n3\n 10\n0\n 20\n0\n 11\n20\n 21\n0\n 40\n0.5\n 50\n0\n 51\n135\n 73\n1\n" +
                                            Line(-10 / std::sqrt(1.25) * 1.0, 10 / std::sqrt(1.25) * 1.0, 20, 0))),
              "");
    ASSERT_GE(e.m_frame.GetSize(), 4);
    for (int i = 0; i < e.m_frame.GetSize(); ++i) {
        const GPoint2d& p = e.m_frame.GetPoint(i);
        EXPECT_NEAR(p.x * p.x / 400.0 + p.y * p.y / 100.0, 1.0, 1e-9) << i;
    }
    EXPECT_NEAR(e.m_frame.GetPoint(0).x, 20.0, 1e-9);
    EXPECT_NEAR(e.m_frame.Last().x, -e.m_frame.Last().y, 1e-9);  // on the 135 degree ray

    // Bad edges: an unknown type and a spline's knots cut short raise; a
    // spline without a usable curve is left out, its neighbours joined.
    SDxfHatching bad;
    EXPECT_EQ(ReadInto(bad, EdgeHatch(1, " 72\n7\n")), "境界情報が不正です");
    EXPECT_EQ(ReadInto(bad, EdgeHatch(1, " 72\n4\n 94\n3\n 95\n2\n 96\n0\n 40\n0\n 10\n0\n")), "境界情報が不正です");
    SDxfHatching skipped;
    ASSERT_EQ(ReadInto(skipped, EdgeHatch(3, Line(0, 0, 10, 0) + " 72\n4\n 94\n1e300\n 95\n0\n 96\n0\n" +
                                                 Line(10, 10, 0, 0))),
              "");
    EXPECT_EQ(Outline(skipped.m_frame), "0,0 10,0 10,10");
}

TEST(DxfHatch, DamagedRecordsRaise) {
    const std::pair<std::string, const char*> bad[] = {
        {" 8\nH\n 0\nX\n", "境界の情報がありません"},
        {" 8\nH\n 91\n1\n 93\n1\n", "境界情報がありません"},
        {" 8\nH\n 91\n1\n 92\n2\n 10\n0\n", "境界情報が不正です"},
        {" 8\nH\n 91\n1\n 92\n2\n 93\n1\n 10\n0\n 30\n0\n", "境界情報が不正です"},
        {" 8\nH\n 91\n1\n 92\n2\n 93\n0\n 75\n0\n", "境界情報が不正です"},
        {" 8\nH\n 91\n1\n 92\n2\n 93\n0\n 97\n1\n 5\n0\n", "境界情報が不正です"},
        {" 8\nH\n 91\n1\n 92\n2\n 93\n0\n 97\n0\n 98\n1\n", "パターン情報がありません"},
        {" 8\nH\n 91\n1\n 92\n2\n 93\n0\n 97\n0\n 78\n1\n 10\n0\n", "ダッシュ(線種)の情報がありません"},
        {" 8\nH\n 91\n1\n 92\n2\n 93\n0\n 97\n0\n 78\n1\n 79\n1\n 48\n0\n", "ダッシュ(線種)の情報にエラー"},
        {std::string(" 70\n1\n 91\n1\n") + kSquare + " 0\nX\n", "無効なレイヤー名です"},
    };
    for (const auto& b : bad) {
        SDxfHatching h;
        EXPECT_EQ(ReadInto(h, b.first), b.second) << b.first;
    }
    // A huge path count meets the end of the file instead of a long loop.
    SDxfHatching huge;
    EXPECT_NE(ReadInto(huge, " 8\nH\n 91\n2000000000\n"), "");
}

std::string Write(SDxfData& data, SDxfObject* entity, int version, bool white = false) {
    Files files;
    SDxfFile file(version);
    file.SetWriteWhiteHatching(white);
    return files.Written(file, [&](SDxfFile& f) { EXPECT_TRUE(entity->WriteDxf(f)); });
}

GFrame2d Square(double size, int corners = 4) {
    GFrame2d f;
    const GPoint2d pts[5] = {{0, 0}, {size, 0}, {size, size}, {0, size}, {-size / 2, size / 2}};
    for (int i = 0; i < corners; ++i) f.Add(pts[i]);
    f.SetLoop(true);
    return f;
}

TEST(DxfHatch, WrittenAsHatch) {
    SDxfData data;
    auto* h = new SDxfHatching(u"SOLID", Square(10), u"H", u"", SDxfColor(1));
    h->SetSolid(true);
    data.Add(h);
    EXPECT_EQ(Write(data, h, 258),
              " 0\nHATCH\n 5\n25\n 100\nAcDbEntity\n 100\nAcDbHatch\n 8\nH\n 62\n1\n"
              " 10\n0.0\n 20\n0.0\n 30\n0.0\n 210\n0.0\n 220\n0.0\n 230\n1.0\n 2\nSOLID\n 67\n0\n 70\n1\n 71\n0\n 91\n1\n"
              " 92\n2\n 72\n0\n 73\n1\n 93\n4\n 10\n0.0\n 20\n0.0\n 10\n10.0\n 20\n0.0\n 10\n10.0\n 20\n10.0\n"
              " 10\n0.0\n 20\n10.0\n 97\n0\n 75\n0\n 76\n0\n 98\n1\n 10\n0.0\n 20\n0.0\n");

    // A pattern read back writes the same pattern groups; density 0.5 is scale 2.
    auto* p = new SDxfHatching;
    ReadInto(*p, std::string(" 8\nH\n 2\nP\n 70\n0\n 91\n1\n") + kSquare +
                     " 52\n30\n 41\n2\n 78\n1\n 53\n45\n 43\n1\n 44\n2\n 45\n-3\n 46\n3\n 79\n2\n 49\n5\n 49\n-5\n 0\nX\n");
    data.Add(p);
    const std::string s = Write(data, p, 258);
    EXPECT_NE(s.find(" 97\n0\n 75\n0\n 76\n0\n 52\n30.0\n 41\n2.0\n 77\n0\n 78\n1\n 53\n45.0\n 43\n1.0\n 44\n2.0\n"
                     " 45\n-3.0\n 46\n3.0\n 79\n2\n 49\n5.0\n 49\n-5.0\n 98\n1\n"),
              std::string::npos)
        << s;

    // A full circle is an edge path.
    GFrame2d circle;
    circle.Add(GPoint2d(5, 0));
    circle.InsertCircle(0, GPoint2d(-5, 0), 1.0);
    circle.SetLoop(true);
    auto* round = new SDxfHatching(u"SOLID", circle, u"H", u"", SDxfColor(256));
    round->SetSolid(true);
    data.Add(round);
    const std::string r = Write(data, round, 258);
    EXPECT_NE(r.find(" 91\n1\n 92\n0\n 93\n1\n 72\n2\n 10\n0.0\n 20\n0.0\n 40\n5.0\n 50\n0.0\n 51\n360.0\n 73\n1\n 97\n0\n"),
              std::string::npos)
        << r;
    // Coinciding neighbours are written once; a bulged edge writes 42 for every point.
    GFrame2d arcs = Square(10);
    arcs.InsertAt(0, GPoint2d(10, 0));
    arcs.InsertCircle(2, GPoint2d(12, 5), 1.0);
    auto* bulged = new SDxfHatching(u"SOLID", arcs, u"H", u"", SDxfColor(256));
    bulged->SetSolid(true);
    data.Add(bulged);
    const std::string b = Write(data, bulged, 258);
    EXPECT_NE(b.find(" 92\n2\n 72\n1\n 73\n1\n 93\n4\n 10\n0.0\n 20\n0.0\n 42\n0.0\n 10\n10.0\n 20\n0.0\n 42\n0.4\n"),
              std::string::npos)
        << b;
}

TEST(DxfHatch, OlderVersionsWriteSolidsOnly) {
    SDxfData data;
    auto* square = new SDxfHatching(u"SOLID", Square(10), u"H", u"", SDxfColor(3));
    square->SetSolid(true);
    data.Add(square);
    SDxfObjects* owner = dynamic_cast<SDxfObjects*>(square->GetParent());
    const int before = owner->GetSize();
    EXPECT_EQ(Write(data, square, 256), " 0\nSOLID\n 8\nH\n 62\n3\n 67\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n10.0\n 21\n0.0\n"
                                        " 31\n0.0\n 12\n0.0\n 22\n10.0\n 32\n0.0\n 13\n10.0\n 23\n10.0\n 33\n0.0\n");
    EXPECT_EQ(owner->GetSize(), before);
    auto* pentagon = new SDxfHatching(u"SOLID", Square(10, 5), u"H", u"", SDxfColor(3));
    pentagon->SetSolid(true);
    data.Add(pentagon);
    EXPECT_EQ(Write(data, pentagon, 257), "");
    auto* pattern = new SDxfHatching(u"ANSI31", Square(10), u"H", u"", SDxfColor(3));
    data.Add(pattern);
    EXPECT_EQ(Write(data, pattern, 0), "");
    auto* white = new SDxfHatching(u"SOLID", Square(10), u"H", u"", SDxfColor(255));
    white->SetSolid(true);
    data.Add(white);
    EXPECT_EQ(Write(data, white, 258), "");
    EXPECT_NE(Write(data, white, 256, true).find(" 0\nSOLID\n"), std::string::npos);
}

// A polyline path that repeats its first vertex at its end, as a GIS
// library writes it, is that path closed: it is read without the repeat and
// every version writes the square it is, the older ones as one SOLID.
TEST(DxfHatch, APathRepeatingItsFirstVertexIsClosed) {
    SDxfData data;
    ASSERT_TRUE(dxftest::ReadDrawing(data, std::string(KIV_TEST_DATA) + "/hatch-solid-square-closing-vertex.dxf"));
    ASSERT_EQ(data.GetSize(), 1);
    auto* square = dynamic_cast<SDxfHatching*>(data[0]);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(Outline(square->m_frame), "-10,0 -10,10 0,10 0,0");
    EXPECT_EQ(Write(data, square, 256),
              " 0\nSOLID\n 8\n0\n 62\n6\n 67\n0\n 10\n-10.0\n 20\n0.0\n 30\n0.0\n 11\n-10.0\n 21\n10.0\n 31\n0.0\n"
              " 12\n0.0\n 22\n0.0\n 32\n0.0\n 13\n0.0\n 23\n10.0\n 33\n0.0\n");
    // The whole drawing in each version, read back.
    dxftest::TempDir dir;
    for (int version : {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14}) {
        SCOPED_TRACE(version);
        const std::string path = dir.File("square.dxf");
        ASSERT_TRUE(dxftest::WriteDrawing(data, path, version));
        SDxfData back;
        ASSERT_TRUE(dxftest::ReadDrawing(back, path));
        ASSERT_EQ(back.GetSize(), 1);
        if (version == DXF_VERSION_R14) {
            auto* hatch = dynamic_cast<SDxfHatching*>(back[0]);
            ASSERT_NE(hatch, nullptr);
            EXPECT_EQ(Outline(hatch->m_frame), "-10,0 -10,10 0,10 0,0");
            continue;
        }
        auto* solid = dynamic_cast<SDxfSolid*>(back[0]);
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->GetLayer().ToUtf8(), "0");
        const GPoint2d corners[4] = {{-10, 0}, {-10, 10}, {0, 10}, {0, 0}};  // in outline order
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(solid->GetPoint(i).x, corners[i].x) << i;
            EXPECT_DOUBLE_EQ(solid->GetPoint(i).y, corners[i].y) << i;
        }
    }

    // Boundaries made elsewhere: a vertex at the place of the next one
    // adds no corner.
    struct Case {
        std::vector<GPoint2d> points;
        const char* corners;  // of the SOLID written, in outline order; empty for none
    } cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, "0,0 10,0 10,10 0,10"},
        {{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, "0,0 10,0 10,10 0,10"},
        {{{0, 0}, {10, 0}, {5, 8}, {0, 0}}, "0,0 10,0 5,8 5,8"},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-5, 5}, {0, 0}}, ""},
        {{{0, 0}, {10, 0}, {0, 0}}, ""},
    };
    for (const Case& c : cases) {
        GFrame2d frame;
        for (const GPoint2d& p : c.points) frame.Add(p);
        frame.SetLoop(true);
        auto* hatch = new SDxfHatching(u"SOLID", frame, u"H", u"", SDxfColor(3));
        hatch->SetSolid(true);
        data.Add(hatch);
        const std::string written = Write(data, hatch, 256);
        SCOPED_TRACE(written);
        if (!*c.corners) {
            EXPECT_EQ(written, "");
            continue;
        }
        SDxfSolid solid;
        dxftest::ReadEntity(solid, dxftest::GroupsAfterName(written));
        std::string corners;
        for (int i = 0; i < 4; ++i) corners += (i ? " " : "") + G(solid.GetPoint(i).x) + "," + G(solid.GetPoint(i).y);
        EXPECT_EQ(corners, c.corners);
    }
}

TEST(DxfHatch, DashesAlongAPiece) {
    kivDxfHatching line;
    line.m_dashes.Add(5.0);
    line.m_dashes.Add(-5.0);
    SArray<GPoint2d> spans;
    DxfHatchDashes(line, 12, 27, spans);
    ASSERT_EQ(spans.GetSize(), 2);
    EXPECT_DOUBLE_EQ(spans[0].x, 12);
    EXPECT_DOUBLE_EQ(spans[0].y, 15);
    EXPECT_DOUBLE_EQ(spans[1].x, 20);
    EXPECT_DOUBLE_EQ(spans[1].y, 25);

    kivDxfHatching dots;
    dots.m_dashes.Add(0.0);
    dots.m_dashes.Add(-2.0);
    spans.RemoveAll();
    DxfHatchDashes(dots, 1, 6, spans);
    ASSERT_EQ(spans.GetSize(), 2);  // at 2 and 4 (a dot at the start of the piece is not drawn)
    EXPECT_DOUBLE_EQ(spans[0].x, 2);
    EXPECT_NEAR(spans[0].y - spans[0].x, 0.01, 1e-12);

    kivDxfHatching continuous;
    spans.RemoveAll();
    DxfHatchDashes(continuous, -3, 4, spans);
    ASSERT_EQ(spans.GetSize(), 1);
    EXPECT_DOUBLE_EQ(spans[0].y, 4);
}

TEST(DxfHatch, PatternDrawnInABlockWhenWritingOldVersions) {
    SDxfData data;
    auto* h = new SDxfHatching(u"LINES", Square(10), u"H", u"DASHED", SDxfColor(5));
    // Horizontal lines 2 apart, through y = 1.
    h->m_hatchings.Add(kivDxfHatching(GPoint2d(0, 2), GPoint2d(0, 1), SRadian(0.0)));
    data.Add(h);
    Files files;
    SDxfFile file(DXF_VERSION_R13);
    const std::string s = files.Written(file, [&](SDxfFile& f) { EXPECT_TRUE(data.WriteDxf(f)); });
    EXPECT_EQ(s.find(" 0\nHATCH\n"), std::string::npos);
    const SDxfBlock* block = data.GetBlock(u"*H0");
    ASSERT_NE(block, nullptr) << s;
    EXPECT_DOUBLE_EQ(block->GetPosition().x, 5.0);
    ASSERT_EQ(block->GetSize(), 5);  // across runs downwards: y = 9, 7, 5, 3, 1
    for (int i = 0; i < block->GetSize(); ++i) {
        const auto* line = dynamic_cast<const SDxfLine*>((*block)[i]);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetLayer().ToUtf8(), "0");
        EXPECT_EQ(line->GetLineType().ToUtf8(), "CONTINUOUS");
        EXPECT_EQ(static_cast<int>(line->GetColor()), 0);
        EXPECT_NEAR(std::fabs(line->GetEnd().x - line->GetStart().x), 10.0, 1e-6);
        EXPECT_NEAR(line->GetStart().y, 9.0 - 2 * i, 1e-6);
    }
    EXPECT_NE(s.find(" 0\nINSERT\n"), std::string::npos);
    EXPECT_NE(s.find(" 2\n*H0\n"), std::string::npos);

    // A line family that does not step across draws nothing and ends.
    SDxfData other;
    auto* flat = new SDxfHatching(u"FLAT", Square(10), u"H", u"", SDxfColor(5));
    flat->m_hatchings.Add(kivDxfHatching(GPoint2d(3, 0), GPoint2d(0, 1), SRadian(0.0)));
    other.Add(flat);
    Files more;
    SDxfFile old(DXF_VERSION_R12);
    more.Written(old, [&](SDxfFile& f) { EXPECT_TRUE(other.WriteDxf(f)); });
    ASSERT_NE(other.GetBlock(u"*H0"), nullptr);
    EXPECT_EQ(other.GetBlock(u"*H0")->GetSize(), 0);
}

TEST(DxfHatch, SettersAndInserts) {
    SDxfHatching h;
    EXPECT_FALSE(h.SetScale(0.00005));
    EXPECT_TRUE(h.SetScale(2));
    h.SetSolid(true);
    h.SetAutoAdjustment(true);
    h.SetSolid(false);
    EXPECT_TRUE(h.IsAutoAdjustment());
    EXPECT_FALSE(h.IsSolid());

    // A hatch inside a block gives nothing when the insert is broken up.
    SDxfData data;
    auto* block = new SDxfBlock(u"B", GPoint3d(), u"0", u"", SDxfColor(256));
    data.Add(block);
    block->Add(new SDxfHatching(u"SOLID", Square(1), u"0", u"", SDxfColor(1)));
    block->Add(new SDxfLine(0, 0, 1, 1, u"0", u"", SDxfColor(1)));
    auto* insert = new SDxfInsert(u"B", GPoint3d(), u"I", u"", 256);
    data.Add(insert);
    SPArray<SDxfObject> pieces;
    ASSERT_TRUE(insert->TakeApartBlock(pieces));
    ASSERT_EQ(pieces.GetSize(), 1);
    EXPECT_NE(dynamic_cast<SDxfLine*>(pieces[0]), nullptr);
    delete pieces[0];
}

}  // namespace
