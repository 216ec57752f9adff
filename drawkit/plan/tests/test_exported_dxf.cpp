// Plan drawings of DXF files as CAD programs export them: blocks inserted
// mirrored (hatches, splines, nested blocks and dimensions among their
// members), two-line angular dimensions drawn from the crossing, a solid
// hatch whose path repeats its first vertex, a circle in an upright plane,
// a polyface mesh and a text seen from below, blocks inserted at scales
// beyond a layer's range, attribute values over empty defaults and a
// multiline text turned by its rotation; each read, written back in every
// flavour, and taken through the plan drawing and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "drawkit/plan/arcdim.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/hatching.h"
#include "drawkit/plan/layer.h"
#include "drawkit/plan/polyline.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/strdim.h"
#include "drawkit/plan/tests/fake_font.h"
#include "drawkit/plan/tests/plan_bytes.h"
#include "drawkit/plan/text.h"

using dxftest::Files;

namespace {

std::string Fixture(const char* name) { return dxftest::GetBytes(std::string(KIV_TEST_DATA) + "/" + name); }

std::unique_ptr<SDxfData> Read(const std::string& bytes) {
    auto data = std::make_unique<SDxfData>();
    EXPECT_TRUE(dxftest::ReadBytes(*data, bytes));
    return data;
}

std::string Write(SDxfData& data, int version) { return dxftest::WrittenDrawing(data, version); }

std::unique_ptr<SDrawkit> PlanOf(const SDxfData& data) {
    auto doc = std::make_unique<SDrawkit>(SFormType(), 0.01);
    EXPECT_TRUE(doc->MakeDrawkit(data));
    return doc;
}

// Every plan object of layer "0", groups opened, with the base of its parent.
void Visit(const SPlanObjects& objects, const GBase& base,
           const std::function<void(const SPlanObject&, const GBase&)>& visit) {
    for (int i = 0; i < objects.GetSize(); ++i) {
        const SPlanObject* object = objects[i];
        if (!object) continue;
        if (const auto* group = dynamic_cast<const SPlanGroup*>(object))
            Visit(*group, group->GetThisBase(), visit);
        else
            visit(*object, base);
    }
}

void VisitPlan(const SDrawkit& doc, const std::function<void(const SPlanObject&, const GBase&)>& visit) {
    const SPlanLayer* layer = doc.GetLayer(CString(u"0"));
    ASSERT_NE(layer, nullptr);
    Visit(*layer, GBase(), visit);
}

// The plan's outlines as global points, hatchings apart.
struct Outlines {
    std::vector<std::vector<GPoint2d>> lines;
    std::vector<std::vector<GPoint2d>> hatchings;
};

Outlines OutlinesOf(const SDrawkit& doc) {
    Outlines out;
    VisitPlan(doc, [&out](const SPlanObject& object, const GBase&) {
        const auto* poly = dynamic_cast<const SPlanPolyline*>(&object);
        if (!poly) return;
        const GFrame2d frame = poly->GetGlobalFrame();
        std::vector<GPoint2d> points;
        for (int i = 0; i < frame.GetSize(); ++i) points.push_back(frame.GetPoint(i));
        (dynamic_cast<const SPlanHatching*>(poly) ? out.hatchings : out.lines).push_back(points);
    });
    return out;
}

SRect2d Box(const std::vector<GPoint2d>& points) {
    SRect2d r(points[0].x, points[0].y, points[0].x, points[0].y);
    for (const GPoint2d& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

void ExpectBox(const SRect2d& r, double x0, double y0, double x1, double y1, const std::string& what) {
    EXPECT_NEAR(r.left, x0, 1e-6) << what;
    EXPECT_NEAR(r.top, y0, 1e-6) << what;
    EXPECT_NEAR(r.right, x1, 1e-6) << what;
    EXPECT_NEAR(r.bottom, y1, 1e-6) << what;
}

// The drawing, what each flavour of the writer makes of it, and the DXF
// drawing the plan made from it writes: each checked as a plan.
void ThroughEveryWay(const std::string& bytes, const std::vector<int>& versions,
                     const std::function<void(const SDrawkit&, const std::string&)>& check) {
    const std::unique_ptr<SDxfData> data = Read(bytes);
    const std::unique_ptr<SDrawkit> plan = PlanOf(*data);
    check(*plan, "read");
    for (int version : versions) {
        const std::unique_ptr<SDxfData> original = Read(bytes);
        const std::unique_ptr<SDxfData> back = Read(Write(*original, version));
        check(*PlanOf(*back), "written as version " + std::to_string(version));
    }
    SDxfData exported;
    plan->MakeDxfData(&exported);
    const std::unique_ptr<SDxfData> back = Read(Write(exported, DXF_VERSION_R14));
    check(*PlanOf(*back), "through the plan");
}

// ---- members of a mirrored insert ------------------------------------------------------

TEST(PlanExportedDxf, AHatchOfAMirroredInsertIsMirrored) {
    // The block's solid hatch covers 0..1 x 0..0.5; the insert at x 10 has x scale -1.
    ThroughEveryWay(Fixture("mirrored-insert-hatch.dxf"), {DXF_VERSION_R12, DXF_VERSION_R14},
                    [](const SDrawkit& doc, const std::string& what) {
                        const Outlines o = OutlinesOf(doc);
                        ASSERT_EQ(o.hatchings.size(), 1u) << what;
                        ExpectBox(Box(o.hatchings[0]), 9, 0, 10, 0.5, what);
                    });
}

TEST(PlanExportedDxf, ASplineAndANestedInsertOfAMirroredInsertAreMirrored) {
    // Block B: a line 0..1, a spline from (1, 0) to (4, 0), block C (a line
    // from (0, 0) to (0, 1)) inserted at (5, 0); B inserted at x 10 with x scale -1.
    ThroughEveryWay(Fixture("mirrored-insert-spline-nested.dxf"),
                    {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R14},
                    [](const SDrawkit& doc, const std::string& what) {
                        // The flavour without blocks writes the spline in pieces.
                        std::vector<GPoint2d> all;
                        bool nested = false, start = false;
                        for (const auto& line : OutlinesOf(doc).lines) {
                            all.insert(all.end(), line.begin(), line.end());
                            const SRect2d box = Box(line);
                            nested = nested || (box.left == 5 && box.right == 5 && box.top == 0 && box.bottom == 1);
                            for (const GPoint2d& p : line)
                                start = start || (std::fabs(p.x - 6) < 1e-4 && std::fabs(p.y) < 1e-4);
                        }
                        ASSERT_FALSE(all.empty()) << what;
                        ExpectBox(Box(all), 5, 0, 10, 1, what);
                        EXPECT_TRUE(nested) << what << ": the nested block's line from (5, 0) to (5, 1)";
                        EXPECT_TRUE(start) << what << ": the spline's end at (6, 0)";
                    });
}

// Block B: lines (0, 0)-(10, 0) and (10, 0)-(8, 2). Scaled (-1, -1) it is
// turned half round: (0, 0)-(-10, 0) and (-10, 0)-(-8, -2). So is B inserted
// with y scale -1 into a block inserted with x scale -1.
TEST(PlanExportedDxf, InsertsScaledMinusOneBothWaysAreTurnedHalfRound) {
    for (const char* fixture : {"insert-scaled-minus-one-both.dxf", "insert-mirrored-nested-in-mirrored.dxf"}) {
        SCOPED_TRACE(fixture);
        ThroughEveryWay(Fixture(fixture), {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R14},
                        [](const SDrawkit& doc, const std::string& what) {
                            std::vector<std::vector<GPoint2d>> lines = OutlinesOf(doc).lines;
                            ASSERT_EQ(lines.size(), 2u) << what;
                            for (auto& line : lines) {
                                ASSERT_EQ(line.size(), 2u) << what;
                                if (line[0].x < line[1].x) std::swap(line[0], line[1]);
                            }
                            std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
                                return a[0].x > b[0].x;
                            });
                            const double expected[2][4] = {{0, 0, -10, 0}, {-8, -2, -10, 0}};
                            for (int i = 0; i < 2; ++i) {
                                EXPECT_NEAR(lines[i][0].x, expected[i][0], 1e-6) << what;
                                EXPECT_NEAR(lines[i][0].y, expected[i][1], 1e-6) << what;
                                EXPECT_NEAR(lines[i][1].x, expected[i][2], 1e-6) << what;
                                EXPECT_NEAR(lines[i][1].y, expected[i][3], 1e-6) << what;
                            }
                        });
    }
}

// Block B holds a rotated dimension from (1, 0) to (3, 0) and a radius
// dimension drawn by its block *D1 (a line from (1, 0) to (3, 0)); B is
// inserted at x 10 with x scale -1.
const char kMirroredDimensions[] =
    " 0\nSECTION\n 2\nHEADER\n 9\n$ACADVER\n 1\nAC1015\n 0\nENDSEC\n"
    " 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nLTYPE\n 0\nLTYPE\n 2\nCONTINUOUS\n 70\n0\n 0\nENDTAB\n"
    " 0\nTABLE\n 2\nLAYER\n 0\nLAYER\n 2\n0\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n 0\nENDTAB\n"
    " 0\nTABLE\n 2\nDIMSTYLE\n 0\nDIMSTYLE\n 2\nSTANDARD\n 70\n0\n 0\nENDTAB\n 0\nENDSEC\n"
    " 0\nSECTION\n 2\nBLOCKS\n"
    " 0\nBLOCK\n 8\n0\n 2\n*D1\n 70\n1\n 10\n0\n 20\n0\n 0\nLINE\n 8\n0\n 10\n1\n 20\n0\n 11\n3\n 21\n0\n"
    " 0\nENDBLK\n 8\n0\n"
    " 0\nBLOCK\n 8\n0\n 2\nB\n 70\n0\n 10\n0\n 20\n0\n"
    " 0\nDIMENSION\n 8\n0\n 2\n*D2\n 10\n1\n 20\n2\n 11\n2\n 21\n2.2\n 70\n32\n 3\nSTANDARD\n"
    " 13\n1\n 23\n0\n 14\n3\n 24\n0\n 50\n0\n"
    " 0\nDIMENSION\n 8\n0\n 2\n*D1\n 10\n3\n 20\n0\n 11\n2\n 21\n0\n 70\n36\n 3\nSTANDARD\n"
    " 15\n1\n 25\n0\n 40\n0\n"
    " 0\nENDBLK\n 8\n0\n 0\nENDSEC\n"
    " 0\nSECTION\n 2\nENTITIES\n 0\nINSERT\n 8\n0\n 2\nB\n 10\n10\n 20\n0\n 41\n-1\n 0\nENDSEC\n 0\nEOF\n";

TEST(PlanExportedDxf, DimensionsOfAMirroredInsertAreMirrored) {
    const std::unique_ptr<SDxfData> data = Read(kMirroredDimensions);
    const std::unique_ptr<SDrawkit> doc = PlanOf(*data);
    std::vector<GPoint2d> measured;
    VisitPlan(*doc, [&measured](const SPlanObject& object, const GBase& base) {
        if (const auto* dim = dynamic_cast<const SPlanStrDim*>(&object))
            for (int i = 0; i < dim->GetPoints().GetSize(); ++i) measured.push_back(dim->GetPoints()[i].ToGlobal(base));
    });
    ASSERT_EQ(measured.size(), 2u);
    ExpectBox(Box(measured), 7, 0, 9, 0, "the rotated dimension");
    const Outlines o = OutlinesOf(*doc);
    ASSERT_EQ(o.lines.size(), 1u);
    ExpectBox(Box(o.lines[0]), 7, 0, 9, 0, "the radius dimension's block");
}

// ---- two-line angular dimensions ----------------------------------------------------------

// The angles of the plan's arc dimensions.
std::vector<double> ArcDimTotals(const SDrawkit& doc) {
    std::vector<double> totals;
    VisitPlan(doc, [&totals](const SPlanObject& object, const GBase&) {
        if (const auto* dim = dynamic_cast<const SPlanArcDim*>(&object)) totals.push_back(dim->GetTotal());
    });
    return totals;
}

TEST(PlanExportedDxf, AnAngularDimensionWhoseFirstLineStartsAtTheCrossing) {
    // The lines run from the crossing (90, 10) to (61.7, 38.3) (135 degrees,
    // group 15 on the crossing) and to (90, 50) (90 degrees).
    ThroughEveryWay(Fixture("angular-dimension-vertex-first.dxf"), {DXF_VERSION_R12, DXF_VERSION_R14},
                    [](const SDrawkit& doc, const std::string& what) {
                        const std::vector<double> totals = ArcDimTotals(doc);
                        ASSERT_EQ(totals.size(), 1u) << what;
                        EXPECT_NEAR(totals[0], 45.0, 1e-6) << what;
                    });
}

// Two lines crossing at the origin make four sectors: the dimension is the
// angle of the one that holds its arc point, between the rays bounding it.
std::string TwoLineAngle(double first, double second, double arc) {
    const auto point = [](int code, double degrees, double r) {
        const double a = degrees * kGeomPi / 180.0;
        return " " + std::to_string(code) + "\n" + SDxfFile::FormatFloat(r * std::cos(a), 6) + "\n " +
               std::to_string(code + 10) + "\n" + SDxfFile::FormatFloat(r * std::sin(a), 6) + "\n";
    };
    return " 0\nSECTION\n 2\nHEADER\n 9\n$ACADVER\n 1\nAC1015\n 0\nENDSEC\n"
           " 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nDIMSTYLE\n 0\nDIMSTYLE\n 2\nStandard\n 70\n0\n 0\nENDTAB\n"
           " 0\nTABLE\n 2\nLAYER\n 0\nLAYER\n 2\n0\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n 0\nENDTAB\n 0\nENDSEC\n"
           " 0\nSECTION\n 2\nENTITIES\n 0\nDIMENSION\n 8\n0\n 2\n*D1\n" +
           point(10, second, 2000) + point(11, arc, 1300) + " 70\n34\n 3\nStandard\n" + point(13, first, 2000) +
           point(14, first, 1000) + point(15, second, 1000) + point(16, arc, 1200) + " 0\nENDSEC\n 0\nEOF\n";
}

TEST(PlanExportedDxf, AnAngularDimensionMeasuresTheSectorOfItsArcPoint) {
    struct Case {
        double first, second, arc, total;
    } cases[] = {
        {0, 60, 30, 60},   {0, 60, 120, 120}, {0, 60, 210, 60},  {0, 60, 300, 120},
        {0, 90, 45, 90},   {0, 90, 135, 90},  {0, 90, 225, 90},  {0, 90, 315, 90},
        {60, 0, 120, 120}, {30, 150, 90, 120}, {30, 150, 0, 60},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.first) + " " + std::to_string(c.second) + " " +
                                 std::to_string(c.arc);
        SCOPED_TRACE(name);
        const std::unique_ptr<SDxfData> data = Read(TwoLineAngle(c.first, c.second, c.arc));
        const std::unique_ptr<SDrawkit> doc = PlanOf(*data);
        const std::vector<double> totals = ArcDimTotals(*doc);
        ASSERT_EQ(totals.size(), 1u);
        EXPECT_NEAR(totals[0], c.total, 1e-6);
    }

    // Lines at 0 and 60 degrees, the arc point at 120: the arc drawn spans 120 degrees.
    ThroughEveryWay(Fixture("angular-dimension-adjacent-sector.dxf"), {DXF_VERSION_R12, DXF_VERSION_R14},
                    [](const SDrawkit& doc, const std::string& what) {
                        const std::vector<double> totals = ArcDimTotals(doc);
                        ASSERT_EQ(totals.size(), 1u) << what;
                        EXPECT_NEAR(totals[0], 120.0, 1e-6) << what;
                    });
}

// ---- what is seen from above -------------------------------------------------------------

// The one object of the named layer, or null (and a failure) when the layer
// is missing or holds another number or kind of objects.
template <class T>
const T* OnlyObject(const SDrawkit& doc, const char16_t* layerName, const std::string& what) {
    const SPlanLayer* layer = doc.GetLayer(CString(layerName));
    if (!layer || layer->GetSize() != 1) {
        ADD_FAILURE() << what << ": " << (layer ? layer->GetSize() : -1) << " objects on the layer";
        return nullptr;
    }
    const T* object = dynamic_cast<const T*>((*layer)[0]);
    if (!object) ADD_FAILURE() << what << ": an object of another kind";
    return object;
}

TEST(PlanExportedDxf, ASolidHatchWhosePathRepeatsItsFirstVertexIsItsSquare) {
    ThroughEveryWay(Fixture("hatch-solid-square-closing-vertex.dxf"),
                    {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14},
                    [](const SDrawkit& doc, const std::string& what) {
                        const Outlines o = OutlinesOf(doc);
                        ASSERT_EQ(o.hatchings.size(), 1u) << what;
                        EXPECT_EQ(o.hatchings[0].size(), 4u) << what;
                        ExpectBox(Box(o.hatchings[0]), -10, 0, 0, 10, what);
                    });
}

TEST(PlanExportedDxf, ACircleInAnUprightPlaneIsTheSegmentSeenFromAbove) {
    ThroughEveryWay(Fixture("circle-in-vertical-plane.dxf"),
                    {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14},
                    [](const SDrawkit& doc, const std::string& what) {
                        const auto* line = OnlyObject<SPlanLine>(doc, u"Poloidal", what);
                        if (!line) return;
                        const GFrame2d frame = line->GetGlobalFrame();
                        ASSERT_EQ(frame.GetSize(), 2) << what;
                        ExpectBox(Box({frame.GetPoint(0), frame.GetPoint(1)}), 300, 0, 700, 0, what);
                    });
}

TEST(PlanExportedDxf, APolyfaceMeshIsItsFacesOutlines) {
    // Two squares side by side; no line from (120, 100) to (100, 110).
    ThroughEveryWay(Fixture("polyface-two-faces.dxf"), {DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14},
                    [](const SDrawkit& doc, const std::string& what) {
                        const Outlines o = OutlinesOf(doc);
                        ASSERT_EQ(o.lines.size(), 2u) << what;
                        for (const std::vector<GPoint2d>& face : o.lines) EXPECT_EQ(face.size(), 4u) << what;
                        const bool leftFirst = Box(o.lines[0]).left < Box(o.lines[1]).left;
                        ExpectBox(Box(o.lines[leftFirst ? 0 : 1]), 100, 100, 110, 110, what);
                        ExpectBox(Box(o.lines[leftFirst ? 1 : 0]), 110, 100, 120, 110, what);
                    });
}

// "AB", 2.5 high, at (10, 5) in a plane seen from below lies left of
// x = -10 with its body above the baseline y = 5: the plan's readable text
// covers that place.
TEST(PlanExportedDxf, ATextSeenFromBelowCoversThePlaceItCoversFromAbove) {
    plantest::FakeFontEngine engine;
    ThroughEveryWay(Fixture("text-negative-extrusion.dxf"),
                    {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14},
                    [](const SDrawkit& doc, const std::string& what) {
                        const auto* text = OnlyObject<SPlanText>(doc, u"0", what);
                        if (!text) return;
                        ASSERT_DOUBLE_EQ(doc.GetScale(), 1.0) << what;  // paper units are drawing units
                        // As wide as the style sets the letters, ending at x = -10.
                        const SRectangle block = text->GetTextRect(kPlanTextKind);
                        const SRect2d box = Box({block[0], block[1], block[2], block[3]});
                        ExpectBox(box, box.left, 5, -10, 7.5, what);
                        EXPECT_LT(box.left, -12.4) << what;
                    });
}

// A block's text "AB" (2.5 high, at (4, 3) from the block's base (1, 2))
// inserted as it is, mirrored in x, in y and both ways, 40 apart: the
// plan's texts cover the places the inserts put it on, mirrored text
// becoming text that is not mirrored (turned half round for a mirror in y).
TEST(PlanExportedDxf, TextsOfMirroredInsertsCoverThePlacesTheInsertsPutThemOn) {
    plantest::FakeFontEngine engine;
    SDxfData made;
    auto* block = new SDxfBlock(u"B", GPoint3d(1, 2, 0), u"0", u"", SDxfColor(256));
    made.Add(block);
    auto* text = new SDxfText(u"AB", GPoint3d(4, 3, 0), 0, u"0", u"", 256);
    text->SetHeight(2.5);
    block->Add(text);
    const double scales[][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (int i = 0; i < 4; ++i) {
        auto* insert = new SDxfInsert(u"B", GPoint3d(40 * i, 0, 0), SRadian(0.0), 1.0, u"0", u"", 256);
        insert->SetScales(GPoint3d(scales[i][0], scales[i][1], 1));
        made.Add(insert);
    }
    // Where each text starts (x), on which side it runs, and its bottom and top.
    struct Place {
        double x;
        bool right;
        double bottom, top;
    } places[] = {{3, true, 1, 3.5}, {37, false, 1, 3.5}, {83, true, -3.5, -1}, {117, false, -3.5, -1}};
    ThroughEveryWay(Write(made, DXF_VERSION_R12), {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R14},
                    [&places](const SDrawkit& doc, const std::string& what) {
                        ASSERT_DOUBLE_EQ(doc.GetScale(), 1.0) << what;  // paper units are drawing units
                        std::vector<SRect2d> boxes;
                        VisitPlan(doc, [&boxes](const SPlanObject& object, const GBase&) {
                            if (const auto* t = dynamic_cast<const SPlanText*>(&object)) {
                                const SRectangle block = t->GetTextRect(kPlanTextKind);
                                boxes.push_back(Box({block[0], block[1], block[2], block[3]}));
                            }
                        });
                        ASSERT_EQ(boxes.size(), 4u) << what;
                        std::sort(boxes.begin(), boxes.end(),
                                  [](const SRect2d& a, const SRect2d& b) { return a.left < b.left; });
                        for (int i = 0; i < 4; ++i) {
                            const Place& p = places[i];
                            const SRect2d& box = boxes[static_cast<size_t>(i)];
                            const double width = box.right - box.left;
                            EXPECT_GT(width, 2.4) << what << " " << i;
                            ExpectBox(box, p.right ? p.x : p.x - width, p.bottom, p.right ? p.x + width : p.x, p.top,
                                      what + " " + std::to_string(i));
                        }
                    });
}

// ---- inserts at any scale, attribute values, turned multiline text -------------------------

// A fixture with one value put in place of another, which must stand there.
std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
    const size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

struct ShownText {
    std::string text;
    GPoint2d at;
    double height;
    SRadian angle;
};

std::vector<ShownText> TextsOf(const SDrawkit& doc) {
    std::vector<ShownText> texts;
    VisitPlan(doc, [&texts](const SPlanObject& object, const GBase& base) {
        if (const auto* t = dynamic_cast<const SPlanText*>(&object))
            texts.push_back({t->GetText(kPlanTextKind).ToUtf8(), t->GetPosition().ToGlobal(base), t->GetHeight(),
                             t->GetAngle()});
    });
    return texts;
}

// Block B: a LINE from (0, 0) to (10, 0) and a TEXT "AB" 2.5 high at (0, 1),
// inserted at (100, 100): the plan shows both at the insert's scale, the
// mean of its two for an uneven one (mirrored in y: turned half round and
// mirrored in x). The flavour without blocks breaks the insert up, the
// text then taking the y scale: it is left out for the uneven scale; there
// a tiny text's height comes to the writer's fifth decimal.
TEST(PlanExportedDxf, ABlockInsertedAtAnyScaleComesOutAtThatScale) {
    const std::string scale101 = Fixture("insert-text-scale-101.dxf");
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> versions;
        double height, tolerance, lineEnd;
    } cases[] = {
        {"101", scale101, {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R14}, 252.5, 1e-9, 1110},
        {"0.00005", Fixture("insert-scale-tiny.dxf"), {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R14},
         0.000125, 1e-5, 100.0005},
        {"(3256.5, -1843.5)", Replaced(scale101, " 41\n101\n 42\n101\n", " 41\n3256.5\n 42\n-1843.5\n"),
         {DXF_VERSION_R12, DXF_VERSION_R14}, 2.5 * 2550, 1e-9, 100 + 10 * 2550},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto check = [&c](const SDrawkit& doc, const std::string& what) {
            const std::vector<ShownText> texts = TextsOf(doc);
            ASSERT_EQ(texts.size(), 1u) << what;
            EXPECT_EQ(texts[0].text, "AB") << what;
            EXPECT_NEAR(texts[0].height, c.height, c.tolerance) << what;
            const std::vector<std::vector<GPoint2d>> lines = OutlinesOf(doc).lines;
            ASSERT_EQ(lines.size(), 1u) << what;
            ExpectBox(Box(lines[0]), 100, 100, c.lineEnd, 100, what);
        };
        ThroughEveryWay(c.bytes, c.versions, check);
        // The plan stored and loaded again shows the same.
        const std::unique_ptr<SDxfData> data = Read(c.bytes);
        const std::unique_ptr<SDrawkit> plan = PlanOf(*data);
        const plantest::Bytes stored = plantest::Store([&plan](CArchive& ar) { ar.WriteObject(plan.get()); });
        std::unique_ptr<SDrawkit> loaded;
        plantest::Load(stored, [&loaded](CArchive& ar) {
            loaded.reset(static_cast<SDrawkit*>(ar.ReadObject(RUNTIME_CLASS(SDrawkit))));
        });
        ASSERT_TRUE(loaded);
        check(*loaded, "stored and loaded");
    }
}

// Block TAG: a LINE and an ATTDEF NO with an empty default at (10, 10),
// inserted at (1000, 2000) with the ATTRIB NO "888": the plan shows "888"
// there, also when a second definition shares the empty default and its
// own attribute ("456") stands at (1010, 2020); a default that is a value
// of its own ("000") does the same.
TEST(PlanExportedDxf, EveryAttributeValueIsShownWhereItsAttributeStands) {
    const std::string empty = Fixture("attrib-empty-default.dxf");
    const std::string second =
        Replaced(Replaced(empty, "  0\nENDBLK\n",
                          "  0\nATTDEF\n  8\n0\n 10\n10.0\n 20\n20.0\n 30\n0.0\n 40\n5.0\n  1\n\n  3\nNEXT\n"
                          "  2\nNO2\n 70\n0\n  0\nENDBLK\n"),
                 "  0\nSEQEND\n",
                 "  0\nATTRIB\n  8\n0\n 10\n1010.0\n 20\n2020.0\n 30\n0.0\n 40\n5.0\n  1\n456\n  2\nNO2\n 70\n0\n"
                 "  0\nSEQEND\n");
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::pair<std::string, GPoint2d>> shown;
    } cases[] = {
        {"an empty default", empty, {{"888", GPoint2d(1010, 2010)}}},
        {"two empty defaults", second, {{"888", GPoint2d(1010, 2010)}, {"456", GPoint2d(1010, 2020)}}},
        {"a default 000", Replaced(empty, "  1\n\n  3\nNUMBER\n", "  1\n000\n  3\nNUMBER\n"),
         {{"888", GPoint2d(1010, 2010)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThroughEveryWay(c.bytes, {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R14},
                        [&c](const SDrawkit& doc, const std::string& what) {
                            const std::vector<ShownText> texts = TextsOf(doc);
                            ASSERT_EQ(texts.size(), c.shown.size()) << what;
                            std::string all;
                            for (const ShownText& t : texts) all += " \"" + t.text + "\"";
                            for (const auto& [value, at] : c.shown) {
                                const auto found = std::find_if(texts.begin(), texts.end(), [&](const ShownText& t) {
                                    return t.text == value;
                                });
                                ASSERT_TRUE(found != texts.end()) << what << ": no " << value << " among" << all;
                                EXPECT_NEAR(found->at.x, at.x, 1e-6) << what << ": " << value;
                                EXPECT_NEAR(found->at.y, at.y, 1e-6) << what << ": " << value;
                            }
                        });
    }
}

// An MTEXT "TURNED" at (100, 200) turned only by its rotation, 30 degrees;
// a direction given as well wins.
TEST(PlanExportedDxf, AMultilineTextIsTurnedByItsRotation) {
    const std::string turned = Fixture("mtext-rotation-group50.dxf");
    const struct {
        const char* name;
        std::string bytes;
        double degrees;
    } cases[] = {
        {"rotation alone", turned, 30},
        {"a direction as well", Replaced(turned, " 50\n30.0\n", " 11\n0.0\n 21\n1.0\n 50\n30.0\n"), 90},
        {"no rotation", Replaced(turned, " 50\n30.0\n", ""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThroughEveryWay(c.bytes, {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R14},
                        [&c](const SDrawkit& doc, const std::string& what) {
                            const std::vector<ShownText> texts = TextsOf(doc);
                            ASSERT_EQ(texts.size(), 1u) << what;
                            EXPECT_EQ(texts[0].text, "TURNED") << what;
                            EXPECT_EQ(texts[0].angle, SRadian(c.degrees))
                                << what << ": " << texts[0].angle.GetRadian() * 180 / kGeomPi;
                        });
    }
}

}  // namespace
