// ARC, CIRCLE and ELLIPSE: reading, the record each curve is written as per
// version, and the polyline form of an ellipse in old versions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "object/angle.h"

using dxftest::Files;

namespace {

std::string WriteEntity(SDxfObject* entity, int version) {
    SDxfData data;
    data.Add(entity);
    Files files;
    return files.Written(version, [&](SDxfFile& f) { EXPECT_TRUE(entity->WriteDxf(f)); });
}

bool ReadArc(SDxfArc& arc, const std::string& bytes) {
    Files files;
    SDxfFile file;
    files.OpenRead(file, bytes);
    return arc.ReadDxf(file);
}

int Count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST(DxfArc, CircleAndArcRecords) {
    SDxfArc circle;
    ASSERT_TRUE(ReadArc(circle, " 8\n0\n 10\n1\n 20\n2\n 30\n0\n 40\n5\n 210\n0\n 220\n0\n 230\n1\n 0\nARC\n"));
    EXPECT_DOUBLE_EQ(circle.GetRadiusX(), 5.0);
    EXPECT_DOUBLE_EQ(circle.GetRadiusY(), 5.0);
    EXPECT_TRUE(circle.IsClosed());
    EXPECT_EQ(WriteEntity(new SDxfArc(circle), 256), " 0\nCIRCLE\n 8\n0\n 67\n0\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 40\n5.0\n");

    SDxfArc arc;
    ASSERT_TRUE(ReadArc(arc, " 8\nA\n 6\nDOT\n 62\n3\n 10\n0\n 20\n0\n 40\n10\n 50\n350\n 51\n10\n 0\nEOF\n"));
    EXPECT_NEAR(arc.GetStart().GetAngle(), 350.0, 1e-9);
    EXPECT_NEAR(arc.GetEnd().GetAngle(), 10.0, 1e-9);
    EXPECT_EQ(WriteEntity(new SDxfArc(arc), 258),
              " 0\nARC\n 5\n25\n 100\nAcDbEntity\n 8\nA\n 6\nDOT\n 62\n3\n 100\nAcDbCircle\n 67\n0\n"
              " 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n10.0\n 100\nAcDbArc\n 50\n350.0\n 51\n10.0\n");
    // Radii within 0.0001 make a circle of the first radius.
    auto* almost = new SDxfArc(GPoint3d(), 10.0, 10.00005, SRadian(30.0), SRadian(0.0), SRadian(0.0), u"0", u"", 256);
    EXPECT_NE(WriteEntity(almost, 258).find(" 0\nCIRCLE\n"), std::string::npos);
}

TEST(DxfArc, WithoutARadiusTheEntityIsDropped) {
    SDxfArc arc;
    EXPECT_FALSE(ReadArc(arc, " 8\n0\n 10\n1\n 40\n0.00005\n 0\nEOF\n"));
    SDxfData data;
    Files files;
    SDxfFile file;
    file.SetShowInterface(false);
    files.OpenRead(file, " 0\nSECTION\n 2\nENTITIES\n 0\nCIRCLE\n 8\n0\n 0\nCIRCLE\n 8\n0\n 40\n1\n 0\nENDSEC\n 0\nEOF\n");
    ASSERT_TRUE(data.ReadDxf(file));
    EXPECT_EQ(data.GetSize(), 1);
}

TEST(DxfArc, EllipseRecords) {
    SDxfArc full;
    ASSERT_TRUE(ReadArc(full, " 8\n0\n 10\n0\n 20\n0\n 11\n0\n 21\n5\n 40\n0.4\n 41\n0\n 42\n6.283185307179586\n 0\nEOF\n"));
    EXPECT_NEAR(full.GetAngle().GetAngle(), 90.0, 1e-9);
    EXPECT_DOUBLE_EQ(full.GetRadiusX(), 5.0);
    EXPECT_DOUBLE_EQ(full.GetRadiusY(), 2.0);
    EXPECT_TRUE(full.IsClosed());
    EXPECT_EQ(WriteEntity(new SDxfArc(full), 257),
              " 0\nELLIPSE\n 5\nF\n 100\nAcDbEntity\n 8\n0\n 67\n0\n 100\nAcDbEllipse\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
              " 11\n0.0\n 21\n5.0\n 31\n0.0\n 210\n0.0\n 220\n0.0\n 230\n1.0\n 40\n0.4\n 41\n0.0\n 42\n6.2831853071\n");

    // The y axis is the major one: written pointing to rotation - 90 degrees, parameters shifted by 90.
    auto* tall = new SDxfArc(GPoint3d(), 2.0, 5.0, SRadian(0.0), SRadian(0.0), SRadian(90.0), u"0", u"", 256);
    const std::string bytes = WriteEntity(tall, 258);
    EXPECT_NE(bytes.find(" 11\n0.0\n 21\n-5.0\n 31\n0.0\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(" 40\n0.4\n 41\n1.5707963268\n 42\n3.1415926536\n"), std::string::npos) << bytes;
}

TEST(DxfArc, OldVersionsGetAPolylineThroughTheEllipse) {
    ASSERT_TRUE(SetInteriorAngle(10.0));
    const SRadian rotation(30.0), start(20.0), end(200.0);
    auto* arc = new SDxfArc(GPoint3d(10, 20, 3), 8.0, 3.0, rotation, start, end, u"E", u"", 256);
    const GPoint2d s = arc->GetPoint(start), e = arc->GetPoint(end);
    const std::string bytes = WriteEntity(arc, 256);
    EXPECT_EQ(bytes.rfind(" 0\nPOLYLINE\n 8\nE\n 67\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 30\n3.0\n", 0), 0u) << bytes;
    EXPECT_GE(Count(bytes, "VERTEX"), 18);  // 180 degrees at 10-degree steps, plus both ends
    const std::string first = " 0\nVERTEX\n 8\nE\n 10\n" + SDxfFile::FormatFloat(s.x, 5) + "\n 20\n" +
                              SDxfFile::FormatFloat(s.y, 5) + "\n 30\n0.0\n";
    EXPECT_NE(bytes.find(first), std::string::npos) << bytes;
    const std::string last = " 0\nVERTEX\n 8\nE\n 10\n" + SDxfFile::FormatFloat(e.x, 5) + "\n 20\n" +
                             SDxfFile::FormatFloat(e.y, 5) + "\n 30\n0.0\n 0\nSEQEND\n";
    EXPECT_EQ(bytes.substr(bytes.size() - last.size()), last);

    auto* closed = new SDxfArc(GPoint3d(), 5.0, 2.0, SRadian(0.0), SRadian(0.0), SRadian(0.0), u"0", u"", 256);
    EXPECT_EQ(Count(WriteEntity(closed, 0), "VERTEX"), 37);
}

TEST(DxfArc, SettersAndIdentity) {
    SDxfArc arc(GPoint3d(1, 2, 3), 4.0, SRadian(0.0), SRadian(90.0), u"L", u"T", 5);
    EXPECT_FALSE(arc.SetRadius(0.00009));
    EXPECT_DOUBLE_EQ(arc.GetRadiusX(), 4.0);
    EXPECT_TRUE(arc.SetRadiusY(2.0));
    EXPECT_FALSE(arc.IsCircular());
    arc.SetCenter(GPoint2d(7, 8));
    EXPECT_DOUBLE_EQ(arc.GetCenter().x, 7.0);
    EXPECT_DOUBLE_EQ(arc.GetCenterZ(), 0.0);
    SDxfArc copy(arc);
    EXPECT_NE(copy, arc);
    EXPECT_EQ(arc.GetRect().right, 0.0);
}

}  // namespace

// Curves in an object coordinate system come out in world coordinates: seen
// from below (0, 0, -1) x changes sign and the angles become 180° - end to
// 180° - start; an ellipse keeps its world centre and major axis and runs
// the other way; a tilted circle looks like an ellipse.
TEST(DxfArc, ObjectCoordinateSystems) {
    const std::string below = " 210\n0\n 220\n0\n 230\n-1\n";
    SDxfArc arc;
    ASSERT_TRUE(ReadArc(arc, " 8\n0\n 10\n120\n 20\n40\n 40\n25\n 50\n10\n 51\n100\n" + below + " 0\nEOF\n"));
    EXPECT_DOUBLE_EQ(arc.GetCenter().x, -120.0);
    EXPECT_DOUBLE_EQ(arc.GetCenter().y, 40.0);
    EXPECT_TRUE(arc.IsCircular());
    EXPECT_NEAR(arc.GetAngle().GetAngle(), 0.0, 1e-9);
    EXPECT_NEAR(arc.GetStart().GetAngle(), 80.0, 1e-9);
    EXPECT_NEAR(arc.GetEnd().GetAngle(), 170.0, 1e-9);
    // In every version it is written where it lies, with no extrusion.
    const std::string out = WriteEntity(new SDxfArc(arc), 256);
    EXPECT_NE(out.find(" 10\n-120.0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("230"), std::string::npos) << out;

    SDxfArc circle;
    ASSERT_TRUE(ReadArc(circle, " 8\n0\n 10\n50\n 20\n-70\n 30\n3\n 40\n12.5\n" + below + " 0\nEOF\n"));
    EXPECT_DOUBLE_EQ(circle.GetCenter().x, -50.0);
    EXPECT_TRUE(circle.IsClosed());
    EXPECT_DOUBLE_EQ(circle.GetRadiusX(), 12.5);

    // Parameters 0.3 to 4.0 about the major axis (40, 15), run clockwise.
    SDxfArc ellipse;
    ASSERT_TRUE(ReadArc(ellipse, " 8\n0\n 10\n200\n 20\n150\n 11\n40\n 21\n15\n 40\n0.35\n 41\n0.3\n 42\n4.0\n" + below +
                                     " 0\nEOF\n"));
    const double major = std::hypot(40.0, 15.0), u = std::atan2(15.0, 40.0);
    const auto world = [&](double t) {  // centre + cos t · major + sin t · (normal × major)
        return GPoint2d(200 + std::cos(t) * 40 + std::sin(t) * 0.35 * 15, 150 + std::cos(t) * 15 - std::sin(t) * 0.35 * 40);
    };
    EXPECT_NEAR(ellipse.GetRadiusX(), major, 1e-9);
    EXPECT_NEAR(ellipse.GetRadiusY(), 0.35 * major, 1e-9);
    EXPECT_NEAR(ellipse.GetAngle().GetRadian(), u, 1e-9);
    for (double t : {0.3, 1.0, 2.5, 4.0}) {
        // The world point of parameter t is one of ours, inside our range.
        const GPoint2d p = world(t);
        const SRadian ours(-t * 180.0 / 3.14159265358979323846);
        const GPoint2d q = ellipse.GetPoint(ours);
        EXPECT_NEAR(q.x, p.x, 1e-9);
        EXPECT_NEAR(q.y, p.y, 1e-9);
    }
    const GPoint2d s = ellipse.GetPoint(ellipse.GetStart()), e = ellipse.GetPoint(ellipse.GetEnd());
    EXPECT_NEAR(s.x, world(4.0).x, 1e-9);
    EXPECT_NEAR(e.x, world(0.3).x, 1e-9);

    // A circle in the plane y = const, seen from the side, tilted 60°.
    SDxfArc tilted;
    const double c = std::cos(60.0 * 3.14159265358979323846 / 180.0), n = std::sin(60.0 * 3.14159265358979323846 / 180.0);
    ASSERT_TRUE(ReadArc(tilted, " 8\n0\n 10\n0\n 20\n0\n 40\n10\n 210\n" + std::to_string(n) + "\n 220\n0\n 230\n" +
                                    std::to_string(c) + "\n 0\nEOF\n"));
    EXPECT_FALSE(tilted.IsCircular());
    EXPECT_NEAR(std::max(tilted.GetRadiusX(), tilted.GetRadiusY()), 10.0, 1e-5);
    EXPECT_NEAR(std::min(tilted.GetRadiusX(), tilted.GetRadiusY()), 10.0 * c, 1e-5);
}

// A circle, arc or ellipse in an upright plane is seen from above edge on:
// it reads as the segment it covers there (a LINE of its layer, line type
// and colour), which every version writes and reads back.
TEST(DxfArc, ACurveSeenEdgeOnIsTheSegmentItCovers) {
    const std::string facingY = " 210\n0\n 220\n1\n 230\n0\n";  // object x is world -x, object y world z
    struct Case {
        std::string entity;
        double x1, y1, x2, y2;
    } cases[] = {
        {" 0\nCIRCLE\n 8\n0\n 10\n-500\n 20\n0\n 30\n0\n 40\n200\n" + facingY, 300, 0, 700, 0},
        // Facing x: object x is world y; the centre (3, 4, 7) lies at (7, 3).
        {" 0\nCIRCLE\n 8\n0\n 10\n3\n 20\n4\n 30\n7\n 40\n2\n 210\n1\n 220\n0\n 230\n0\n", 7, 1, 7, 5},
        {" 0\nARC\n 8\n0\n 10\n0\n 20\n0\n 40\n10\n 50\n0\n 51\n90\n" + facingY, -10, 0, 0, 0},
        {" 0\nARC\n 8\n0\n 10\n0\n 20\n0\n 40\n10\n 50\n45\n 51\n135\n" + facingY, -std::sqrt(50.0), 0,
         std::sqrt(50.0), 0},
        {" 0\nARC\n 8\n0\n 10\n0\n 20\n0\n 40\n10\n 50\n300\n 51\n60\n" + facingY, -10, 0, -5, 0},
        // An upright major axis: the minor one, half as long, lies along x.
        {" 0\nELLIPSE\n 8\n0\n 10\n1\n 20\n2\n 30\n3\n 11\n0\n 21\n0\n 31\n8\n 40\n0.5\n 41\n0\n 42\n6.283185307\n" +
             facingY,
         -3, 2, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entity);
        SDxfData data;
        ASSERT_TRUE(dxftest::ReadEntities(data, c.entity));
        ASSERT_EQ(data.GetSize(), 1);
        const auto* line = dynamic_cast<const SDxfLine*>(data[0]);
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->GetStart().x, c.x1, 1e-9);
        EXPECT_NEAR(line->GetStart().y, c.y1, 1e-9);
        EXPECT_NEAR(line->GetEnd().x, c.x2, 1e-9);
        EXPECT_NEAR(line->GetEnd().y, c.y2, 1e-9);
    }

    // A torus's circle in its drawing, through every version.
    SDxfData data;
    ASSERT_TRUE(dxftest::ReadDrawing(data, std::string(KIV_TEST_DATA) + "/circle-in-vertical-plane.dxf"));
    dxftest::TempDir dir;
    for (int version : {-1, int(DXF_VERSION_JWCAD), int(DXF_VERSION_R12), int(DXF_VERSION_R13), int(DXF_VERSION_R14)}) {
        SCOPED_TRACE(version);
        SDxfData back;
        if (version >= 0) {
            ASSERT_TRUE(dxftest::WriteDrawing(data, dir.File("circle.dxf"), version));
            ASSERT_TRUE(dxftest::ReadDrawing(back, dir.File("circle.dxf")));
        }
        const SDxfData& drawing = version >= 0 ? back : data;
        ASSERT_EQ(drawing.GetSize(), 1);
        const auto* line = dynamic_cast<const SDxfLine*>(drawing[0]);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetLayer().ToUtf8(), "Poloidal");
        EXPECT_NEAR(line->GetStart().x, 300.0, 1e-9);
        EXPECT_NEAR(line->GetEnd().x, 700.0, 1e-9);
        EXPECT_NEAR(line->GetStart().y, 0.0, 1e-9);
        EXPECT_NEAR(line->GetEnd().y, 0.0, 1e-9);
    }
}

// A full ellipse's end parameter is written short of 2 pi: ten decimals of
// 2 pi round up past it, which readers that reduce the parameter take for
// an ellipse of no length (ezdxf drew no full ellipse of a block). It reads
// back as a full ellipse, here and in ezdxf.
TEST(DxfArc, AFullEllipseEndsShortOf2Pi) {
    for (int version : {DXF_VERSION_R13, DXF_VERSION_R14}) {
        SCOPED_TRACE(version);
        SDxfData data;
        ASSERT_TRUE(dxftest::ReadDrawing(data, std::string(KIV_TEST_DATA) + "/full-ellipse-in-block.dxf"));
        dxftest::TempDir dir;
        const std::string path = dir.File("out.dxf");
        {
            SDxfFile file(version);
            ASSERT_TRUE(file.Open(dxftest::Wide(path), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
            ASSERT_TRUE(data.WriteDxf(file));
            file.Close();
        }
        std::istringstream in(dxftest::GetBytes(path));
        std::string code, value;
        int ellipses = 0;
        bool inEllipse = false;
        while (std::getline(in, code) && std::getline(in, value)) {
            const int c = std::atoi(code.c_str());
            if (c == 0) inEllipse = value == "ELLIPSE";
            ellipses += c == 0 && inEllipse;
            if (inEllipse && c == 42) {
                const double end = std::strtod(value.c_str(), nullptr);
                EXPECT_LE(end, 2.0 * kGeomPi) << value;
                EXPECT_GT(end, 2.0 * kGeomPi - 1e-9) << value;
            }
        }
        EXPECT_EQ(ellipses, 1);
        // ezdxf, placing the block's ellipse where the insert puts it, keeps its full turn.
        int status = 0;
        const std::string placed =
            dxftest::RunPython(std::string(KIV_TEST_DATA) + "/ezdxf_interop.py", "ellipses '" + path + "'", &status);
        if (status != 77 && status != 127) {
            EXPECT_EQ(status, 0) << placed;
            EXPECT_EQ(placed, "ELLIPSE 6.2831853071\n");
        }

        SDxfData back;
        ASSERT_TRUE(dxftest::ReadDrawing(back, path));
        const SDxfBlock* block = back.GetBlock(u"E");
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->GetSize(), 1);
        const auto* ellipse = dynamic_cast<const SDxfArc*>((*block)[0]);
        ASSERT_NE(ellipse, nullptr);
        EXPECT_TRUE(ellipse->IsClosed());
        EXPECT_DOUBLE_EQ(ellipse->GetRadiusX(), 10.0);
        EXPECT_DOUBLE_EQ(ellipse->GetRadiusY(), 5.0);
    }
}
