// SPLINE: reading with its count checks, the SPLINE groups with knots from
// the fit points, and the polyline of the interpolating cubic for older
// versions (checked against values worked out by hand).
#include <gtest/gtest.h>

#include <cmath>

#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfspline.h"
#include "drawkit/dxf/tests/dxftest.h"

using dxftest::ErrorOf;
using dxftest::Files;

namespace {

std::string ReadInto(SDxfSpline& s, const std::string& bytes) {
    Files files;
    SDxfFile file;
    files.OpenRead(file, bytes);
    return ErrorOf([&] { EXPECT_TRUE(s.ReadDxf(file)); });
}

GPoints3d Points(std::initializer_list<GPoint3d> list) {
    GPoints3d p;
    for (const GPoint3d& q : list) p.Add(q);
    return p;
}

std::string Write(SDxfData& data, SDxfObject* entity, int version) {
    Files files;
    return files.Written(version, [&](SDxfFile& f) { EXPECT_TRUE(entity->WriteDxf(f)); });
}

TEST(DxfSpline, KnotsFromTheFitPoints) {
    SDxfSpline s(Points({{0, 0, 0}, {3, 4, 0}, {6, 8, 0}}), false, u"S", u"", 256);
    const SArray<double> k = s.GetKnots();
    const double expected[] = {0, 0, 0, 0, 5, 10, 10, 10, 10};
    ASSERT_EQ(k.GetSize(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(k[i], expected[i]) << i;
}

TEST(DxfSpline, ReadingAndWrittenBack) {
    SDxfSpline s;
    EXPECT_EQ(ReadInto(s, " 8\nS\n 70\n8\n 71\n3\n 72\n6\n 73\n2\n 74\n0\n 40\n0\n 10\n1\n 20\n2\n 30\n0\n 10\n3\n 20\n4\n"
                          " 30\n0\n 12\n1\n 22\n0\n 32\n0\n 13\n0\n 23\n1\n 33\n0\n 0\nX\n"),
              "");
    EXPECT_EQ(s.GetSize(), 0);
    ASSERT_EQ(s.GetControlPoints().GetSize(), 2);
    EXPECT_DOUBLE_EQ(s.GetControlPoints()[1].y, 4.0);
    EXPECT_TRUE(s.IsValidStart());
    EXPECT_TRUE(s.IsValidEnd());
    EXPECT_EQ(s.GetFlags() & 0xFFFF, 8u);

    SDxfData data;
    auto* copy = new SDxfSpline(s);
    data.Add(copy);
    EXPECT_EQ(Write(data, copy, 257),
              " 0\nSPLINE\n 5\nF\n 100\nAcDbEntity\n 8\nS\n 100\nAcDbSpline\n 210\n0.0\n 220\n0.0\n 230\n-1.0\n 67\n0\n"
              " 70\n8\n 71\n3\n 72\n6\n 73\n2\n 74\n0\n 42\n0.0\n 43\n0.0\n 44\n0.0\n"
              " 12\n1.0\n 22\n0.0\n 32\n0.0\n 13\n0.0\n 23\n1.0\n 33\n0.0\n"
              " 40\n0.0\n 40\n0.0\n 40\n0.0\n 40\n0.0\n 40\n0.0\n 40\n0.0\n"
              " 10\n1.0\n 20\n2.0\n 30\n0.0\n 10\n3.0\n 20\n4.0\n 30\n0.0\n");

    SDxfSpline fit;
    EXPECT_EQ(ReadInto(fit, " 8\nS\n 74\n2\n 11\n1\n 21\n2\n 11\n3\n 21\n4\n 0\nX\n"), "");
    EXPECT_DOUBLE_EQ(fit.GetPoint(1).y, 4.0);
    EXPECT_EQ(fit.GetControlPoints().GetSize(), 0);

    const std::pair<const char*, const char*> bad[] = {
        {" 8\nS\n 73\n1\n 10\n1\n 10\n2\n 0\nX\n", "コントロールポイントの数が一致しません"},
        {" 8\nS\n 10\n1\n 10\n2\n 73\n1\n 0\nX\n", "コントロールポイントの数が一致しません"},
        {" 8\nS\n 11\n1\n 11\n2\n 74\n1\n 0\nX\n", "頂点の数が一致しません"},
        {" 8\nS\n 74\n2\n 11\n1\n 0\nX\n", "頂点の数が一致しません"},
        {" 8\nS\n 74\n1\n 11\n1\n 11\n2\n 0\nX\n", "頂点の数が一致しません"},
        {" 8\nS\n 74\n2000000000\n 0\nX\n", "頂点の数が一致しません"},
        {" 8\nS\n 73\n-1\n 0\nX\n", "コントロールポイントの数が一致しません"},
    };
    for (const auto& b : bad) {
        SDxfSpline t;
        Files files;
        SDxfFile file;
        files.OpenRead(file, b.first);
        EXPECT_EQ(ErrorOf([&] { t.ReadDxf(file); }), b.second) << b.first;
    }
}

// Writers may leave out the counts of control points (73), fit points (74)
// and knots (72): the points and knots read give them.
TEST(DxfSpline, CountsLeftOutAreThoseOfThePointsRead) {
    struct Case {
        const char* groups;
        int control, fit, knots;
    } cases[] = {
        {" 70\n8\n 71\n1\n 40\n0\n 40\n0\n 40\n1\n 40\n1\n 10\n0\n 20\n0\n 10\n3\n 20\n4\n", 2, 0, 4},
        {" 11\n0\n 21\n0\n 11\n5\n 21\n1\n 11\n9\n 21\n0\n", 0, 3, 0},
        {" 73\n2\n 10\n0\n 20\n0\n 10\n3\n 20\n4\n 11\n0\n 21\n0\n 11\n3\n 21\n4\n", 2, 2, 0},
        {" 74\n2\n 11\n0\n 21\n0\n 11\n3\n 21\n4\n 10\n0\n 20\n0\n 10\n3\n 20\n4\n", 2, 2, 0},
        {" 10\n0\n 20\n0\n 73\n3\n 10\n3\n 20\n4\n 10\n6\n 20\n0\n", 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups);
        SDxfSpline s;
        EXPECT_EQ(ReadInto(s, std::string(" 8\nS\n") + c.groups + " 0\nX\n"), "");
        EXPECT_EQ(s.GetControlPoints().GetSize(), c.control);
        EXPECT_EQ(s.GetSize(), c.fit);
        EXPECT_EQ(static_cast<int>(s.GetKnotValues().size()), c.knots);
        if (c.control > 1 && s.GetControlPoints().GetSize() > 1) {
            EXPECT_DOUBLE_EQ(s.GetControlPoints()[1].y, 4.0);
        }
        if (c.fit > 1 && s.GetSize() > 1) {
            EXPECT_DOUBLE_EQ(s.GetPoint(1).x, c.fit == 3 ? 5.0 : 3.0);
        }
    }

    // A cubic of four control points and eight knots without any count.
    SDxfData data;
    ASSERT_TRUE(dxftest::ReadDrawing(data, std::string(KIV_TEST_DATA) + "/spline-without-counts.dxf"));
    ASSERT_EQ(data.GetSize(), 1);
    const auto* spline = dynamic_cast<const SDxfSpline*>(data[0]);
    ASSERT_NE(spline, nullptr);
    ASSERT_EQ(spline->GetControlPoints().GetSize(), 4);
    EXPECT_DOUBLE_EQ(spline->GetControlPoints()[3].x, 30.0);
    GFrame2d frame;
    ASSERT_TRUE(spline->Approximate(frame));
    EXPECT_NEAR(frame.GetPoint(0).x, 0.0, 1e-9);
    EXPECT_NEAR(frame.GetPoint(frame.GetSize() - 1).x, 30.0, 1e-9);
    EXPECT_NEAR(frame.GetPoint(frame.GetSize() - 1).y, 0.0, 1e-9);
}

// Group 70 holds the file's 16 flag bits: a value beyond them never marks a
// tangent as given that the file does not carry.
TEST(DxfSpline, FlagsBeyondTheFileBitsGiveNoTangent) {
    const std::pair<const char*, DWORD> cases[] = {{"65544", 8u}, {"196609", 1u}, {"-1", 0xFFFFu}, {"2147483647", 0xFFFFu}};
    for (const auto& [flags, kept] : cases) {
        SCOPED_TRACE(flags);
        SDxfSpline s;
        EXPECT_EQ(ReadInto(s, std::string(" 8\nS\n 70\n") + flags + "\n 0\nX\n"), "");
        EXPECT_FALSE(s.IsValidStart());
        EXPECT_FALSE(s.IsValidEnd());
        EXPECT_EQ(s.GetFlags(), kept);
    }
}

TEST(DxfSpline, PointEditing) {
    SDxfSpline s;
    s.AddPoint(GPoint2d(1, 0));
    s.AddPoint(GPoint2d(2, 0));
    s.AddPoint(GPoint2d(3, 0));
    const GPoints3d& c = s.GetControlPoints();
    ASSERT_EQ(c.GetSize(), 5);
    const double xs[] = {1, 1, 2, 3, 3};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(c[i].x, xs[i]) << i;
    s.SetLoop(true);
    EXPECT_TRUE(s.IsLoop());
    EXPECT_EQ(c.GetSize(), 3);
    s.AddPoint(GPoint2d(4, 0));
    EXPECT_EQ(c.GetSize(), s.GetSize());
    s.SetLoop(false);
    EXPECT_EQ(c.GetSize(), s.GetSize() + 2);
    s.SetSize(1);
    EXPECT_EQ(s.GetSize(), 4);
    SDxfSpline empty(GPoints3d(), true, u"S", u"", 256);
    empty.SetLoop(false);
    EXPECT_EQ(empty.GetControlPoints().GetSize(), 0);
    EXPECT_THROW(empty.SetLoop(true), CInvalidArgException);
    EXPECT_DOUBLE_EQ(SDxfSpline(Points({{1, 5, 0}, {-2, 3, 0}}), false, u"", u"", 256).GetRect().left, -2.0);
}

TEST(DxfSpline, InterpolatingCubicForOlderVersions) {
    // Natural ends through (0,0), (1,1), (2,0): y(t) = 3t - 4t^3 on the first half.
    SDxfSpline s(Points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), false, u"S", u"", 256);
    GFrame2d f;
    ASSERT_TRUE(s.Approximate(f));
    ASSERT_EQ(f.GetSize(), 41);
    EXPECT_FALSE(f.IsLoop());
    EXPECT_NEAR(f.GetPoint(10).x, 0.5, 1e-9);
    EXPECT_NEAR(f.GetPoint(10).y, 0.6875, 1e-9);
    EXPECT_NEAR(f.GetPoint(20).y, 1.0, 1e-9);
    EXPECT_NEAR(f.GetPoint(40).x, 2.0, 1e-9);
    // A sharp bend gets arcs between its samples.
    SDxfSpline peak(Points({{0, 0, 0}, {1, 10, 0}, {2, 0, 0}}), false, u"S", u"", 256);
    ASSERT_TRUE(peak.Approximate(f));
    int arcs = 0;
    for (int i = 0; i < f.GetSize(); ++i) arcs += f.IsCircle(i) ? 1 : 0;
    EXPECT_GT(arcs, 0);

    // Closed: four points, the last the first again; a square's corners.
    SDxfSpline closed(Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}), true, u"S", u"", 256);
    ASSERT_TRUE(closed.Approximate(f));
    EXPECT_EQ(f.GetSize(), 60);
    EXPECT_TRUE(f.IsLoop());
    EXPECT_NEAR(f.GetPoint(15).x, 1.0, 1e-9);
    EXPECT_NEAR(f.GetPoint(15).y, 0.0, 1e-9);
    // By symmetry the curve crosses the diagonal's mirror at the same distance.
    EXPECT_NEAR(f.GetPoint(7).y + f.GetPoint(22).x - 1.0, 0.0, 1e-9);
    SDxfSpline four(Points({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 0, 0}}), true, u"S", u"", 256);
    ASSERT_TRUE(four.Approximate(f));
    EXPECT_EQ(f.GetSize(), 40);

    // Straight fit points give no arcs; a start tangent bends the start.
    SDxfSpline straight(Points({{0, 0, 0}, {1, 1, 0}, {3, 3, 0}}), false, u"S", u"", 256);
    ASSERT_TRUE(straight.Approximate(f));
    for (int i = 0; i < f.GetSize(); ++i) EXPECT_FALSE(f.IsCircle(i)) << i;
    straight.SetStart(GVector3d(1, 0, 0));
    ASSERT_TRUE(straight.Approximate(f));
    EXPECT_GT(f.GetPoint(1).x - f.GetPoint(0).x, f.GetPoint(1).y - f.GetPoint(0).y);

    // Repeated points are passed once; a single distinct point draws nothing.
    SDxfSpline repeated(Points({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}), false, u"S", u"", 256);
    ASSERT_TRUE(repeated.Approximate(f));
    EXPECT_EQ(f.GetSize(), 21);
    EXPECT_FALSE(SDxfSpline(Points({{1, 1, 0}, {1, 1, 0}}), false, u"S", u"", 256).Approximate(f));
}

TEST(DxfSpline, OlderVersionsWriteAPolyline) {
    SDxfData data;
    auto* s = new SDxfSpline(Points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), false, u"S", u"", 256);
    data.Add(s);
    const std::string r12 = Write(data, s, 256);
    EXPECT_EQ(r12.rfind(" 0\nPOLYLINE\n", 0), 0u) << r12.substr(0, 200);
    size_t vertices = 0;
    for (size_t at = r12.find(" 0\nVERTEX\n"); at != std::string::npos; at = r12.find(" 0\nVERTEX\n", at + 1)) ++vertices;
    EXPECT_EQ(vertices, 41u);
    EXPECT_NE(r12.find(" 42\n"), std::string::npos);
    s->SetPaperSpace(1);
    EXPECT_EQ(Write(data, s, 256), "");
    EXPECT_NE(Write(data, s, 257).find(" 0\nSPLINE\n"), std::string::npos);
}

}  // namespace

namespace {

// A quarter of the unit circle as a rational quadratic: control points
// (1, 0), (1, 1), (0, 1), the middle one weighted √½, followed by a cubic
// piece; uneven knots.
const char kControlCurve[] =
    " 8\nCURVE\n 70\n12\n 71\n2\n 72\n6\n 73\n3\n 74\n0\n 40\n0\n 40\n0\n 40\n0\n 40\n2.5\n 40\n2.5\n 40\n2.5\n"
    " 10\n1\n 20\n0\n 30\n0\n 10\n1\n 20\n1\n 30\n0\n 10\n0\n 20\n1\n 30\n0\n"
    " 41\n1\n 41\n0.7071067811865476\n 41\n1\n 0\nEOF\n";

}  // namespace

// A spline given by control points, knots and weights keeps them: written
// back as read in AC1012 and AC1014, and as the curve they define where the
// output has no SPLINE.
TEST(DxfSpline, ControlPointCurvesKeepTheirKnotsAndWeights) {
    SDxfSpline s;
    ASSERT_EQ(ReadInto(s, kControlCurve), "");
    ASSERT_TRUE(s.IsControlCurve());
    EXPECT_EQ(s.GetDegree(), 2);
    ASSERT_EQ(s.GetKnotValues().size(), 6u);
    ASSERT_EQ(s.GetWeights().size(), 3u);
    for (double t : {0.0, 0.4, 1.25, 2.5}) {
        const GPoint2d p = s.EvaluateControlCurve(t);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12) << t;
    }
    for (int version : {DXF_VERSION_R13, DXF_VERSION_R14}) {
        SDxfData data;
        auto* copy = new SDxfSpline(s);
        data.Add(copy);
        const std::string out = Write(data, copy, version);
        EXPECT_NE(out.find(" 71\n2\n 72\n6\n 73\n3\n 74\n0\n"), std::string::npos) << out;
        EXPECT_NE(out.find(" 40\n2.5\n 40\n2.5\n 40\n2.5\n 41\n1.0\n 41\n0.7071067812\n 41\n1.0\n"), std::string::npos)
            << out;
        EXPECT_NE(out.find(" 10\n0.0\n 20\n1.0\n"), std::string::npos) << out;
        SDxfSpline again;
        ASSERT_EQ(ReadInto(again, out.substr(out.find("\nCURVE\n") - 2) + " 0\nEOF\n"), "");
        EXPECT_TRUE(again.IsControlCurve());
        EXPECT_EQ(again.GetKnotValues(), s.GetKnotValues());
    }
    // Older versions: the curve as straight edges and arcs, all on the circle.
    GFrame2d frame;
    ASSERT_TRUE(s.Approximate(frame));
    EXPECT_FALSE(frame.IsLoop());
    EXPECT_NEAR(frame.GetPoint(0).x, 1.0, 1e-12);
    EXPECT_NEAR(frame.Last().y, 1.0, 1e-12);
    bool arcs = false;
    for (int i = 0; i < frame.GetSize(); ++i) {
        EXPECT_NEAR(std::hypot(frame.GetPoint(i).x, frame.GetPoint(i).y), 1.0, 1e-9);
        if (frame.IsCircle(i)) {
            arcs = true;
            EXPECT_NEAR(frame.Circle(i).radius, 1.0, 1e-6);
        }
    }
    EXPECT_TRUE(arcs);
    SDxfData data;
    auto* copy = new SDxfSpline(s);
    data.Add(copy);
    const std::string old = Write(data, copy, DXF_VERSION_R12);
    EXPECT_NE(old.find("POLYLINE"), std::string::npos) << old;
    EXPECT_NE(old.find(" 42\n"), std::string::npos) << old;

    // Knots that do not fit the control points make no control curve; its
    // SPLINE stays as before.
    SDxfSpline broken;
    std::string bytes = kControlCurve;
    bytes.replace(bytes.find(" 40\n2.5\n"), 8, "");
    ASSERT_EQ(ReadInto(broken, bytes), "");
    EXPECT_FALSE(broken.IsControlCurve());
    GFrame2d none;
    EXPECT_FALSE(broken.Approximate(none));
}
