// Plan drawings of DXF files as CAD programs export them: blocks inserted
// mirrored (hatches, splines, nested blocks and dimensions among their
// members), two-line angular dimensions drawn from the crossing, a solid
// hatch whose path repeats its first vertex, a circle in an upright plane,
// a polyface mesh and a text seen from below, blocks inserted at scales
// beyond a layer's range and at unequal x and y scales (nested, turned and
// mirrored, with curves and texts), attribute values over empty defaults
// and without definitions, and a multiline text turned by its rotation;
// each read, written back in every flavour, and taken through the plan
// drawing and back. Blocks inserted at equal scales keep the plan's stored
// bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfattribute.h"
#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfpolyline.h"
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

void ExpectBox(const SRect2d& r, double x0, double y0, double x1, double y1, const std::string& what,
               double tolerance = 1e-6) {
    EXPECT_NEAR(r.left, x0, tolerance) << what;
    EXPECT_NEAR(r.top, y0, tolerance) << what;
    EXPECT_NEAR(r.right, x1, tolerance) << what;
    EXPECT_NEAR(r.bottom, y1, tolerance) << what;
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

// The plan of a drawing stored as bytes, and those bytes loaded again.
plantest::Bytes StoredPlan(const std::string& bytes) {
    const std::unique_ptr<SDxfData> data = Read(bytes);
    const std::unique_ptr<SDrawkit> plan = PlanOf(*data);
    return plantest::Store([&plan](CArchive& ar) { ar.WriteObject(plan.get()); });
}

std::unique_ptr<SDrawkit> StoredAndLoaded(const std::string& bytes) {
    std::unique_ptr<SDrawkit> loaded;
    plantest::Load(StoredPlan(bytes), [&loaded](CArchive& ar) {
        loaded.reset(static_cast<SDrawkit*>(ar.ReadObject(RUNTIME_CLASS(SDrawkit))));
    });
    EXPECT_TRUE(loaded);
    return loaded;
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
// inserted at (100, 100): the plan shows both at the insert's scale; at
// uneven scales (mirrored in y) the line as long as the x scale makes it
// and the text as high as the y scale makes it. There a tiny text's height
// comes to the writer's fifth decimal, and so do the points of the uneven
// insert's block, which the plan writes at the mean of its scales, 2550.
TEST(PlanExportedDxf, ABlockInsertedAtAnyScaleComesOutAtThatScale) {
    const std::string scale101 = Fixture("insert-text-scale-101.dxf");
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> versions;
        double height, tolerance, lineEnd, throughThePlan;
    } cases[] = {
        {"101", scale101, {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R14}, 252.5, 1e-9, 1110, 1e-9},
        {"0.00005", Fixture("insert-scale-tiny.dxf"), {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R14},
         0.000125, 1e-5, 100.0005, 1e-5},
        {"(3256.5, -1843.5)", Replaced(scale101, " 41\n101\n 42\n101\n", " 41\n3256.5\n 42\n-1843.5\n"),
         {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R14}, 2.5 * 1843.5, 1e-9, 100 + 10 * 3256.5, 2550 * 1e-5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto check = [&c](const SDrawkit& doc, const std::string& what) {
            const double tolerance = what == "through the plan" ? c.throughThePlan : c.tolerance;
            const std::vector<ShownText> texts = TextsOf(doc);
            ASSERT_EQ(texts.size(), 1u) << what;
            EXPECT_EQ(texts[0].text, "AB") << what;
            EXPECT_NEAR(texts[0].height, c.height, tolerance) << what;
            const std::vector<std::vector<GPoint2d>> lines = OutlinesOf(doc).lines;
            ASSERT_EQ(lines.size(), 1u) << what;
            ExpectBox(Box(lines[0]), 100, 100, c.lineEnd, 100, what, std::max(tolerance, 1e-6));
        };
        ThroughEveryWay(c.bytes, c.versions, check);
        // The plan stored and loaded again shows the same.
        const std::unique_ptr<SDrawkit> loaded = StoredAndLoaded(c.bytes);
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


// ---- equal scales as before, unequal scales, attributes without definitions ------------------


// A polyline through the points whose first edge is an arc through `pass`.
SDxfLWPolyline* NewPolyline(std::initializer_list<GPoint2d> points, const GPoint2d& pass, bool closed) {
    GFrame2d frame;
    for (const GPoint2d& p : points) frame.Add(p);
    frame.SetLoop(closed);
    frame.InsertCircle(0, pass, 1.0);
    return new SDxfLWPolyline(frame, u"0", u"", SDxfColor(256));
}

// Block SUB (base (0, 0)): a line, a quarter arc and a text. Block PART
// (base (1, 2)): a line, an arc, a circle, a polyline with a bulge, a turned
// text, an attribute definition NO (default "0") and SUB inserted turned by
// 30 degrees at half scale. PART is inserted at equal scales, turned,
// mirrored either way and both ways, each with the attribute NO.
std::string EqualScaleInserts() {
    SDxfData made;
    auto* sub = new SDxfBlock(u"SUB", GPoint3d(0, 0, 0), u"0", u"", SDxfColor(256));
    made.Add(sub);
    sub->Add(new SDxfLine(GPoint2d(0, 0), GPoint2d(2, 0), u"0", u"", SDxfColor(256)));
    sub->Add(new SDxfArc(GPoint3d(1, 1, 0), 1.0, SRadian(0.0), SRadian(90.0), u"0", u"", SDxfColor(256)));
    auto* s = new SDxfText(u"S", GPoint3d(0, 1, 0), 0, u"0", u"", 256);
    s->SetHeight(0.5);
    sub->Add(s);
    auto* part = new SDxfBlock(u"PART", GPoint3d(1, 2, 0), u"0", u"", SDxfColor(256));
    made.Add(part);
    part->Add(new SDxfLine(GPoint2d(1, 2), GPoint2d(9, 2), u"0", u"", SDxfColor(256)));
    part->Add(new SDxfArc(GPoint3d(5, 5, 0), 2.0, SRadian(30.0), SRadian(200.0), u"0", u"", SDxfColor(256)));
    part->Add(new SDxfArc(GPoint3d(3, 7, 0), 1.0, SRadian(0.0), SRadian(0.0), u"0", u"", SDxfColor(256)));
    part->Add(NewPolyline({{0, 0}, {4, 0}, {4, 3}}, {2, -1}, true));
    auto* ab = new SDxfText(u"AB", GPoint3d(4, 3, 0), 0, u"0", u"", 256);
    ab->SetHeight(2.5);
    ab->SetAngle(SRadian(15.0));
    part->Add(ab);
    auto* no = new kivDxfBlock(u"0", u"NO", u"number?", GPoint3d(2, 8, 0), 0, u"0", u"", SDxfColor(256));
    no->SetHeight(1.0);
    part->Add(no);
    auto* nested = new SDxfInsert(u"SUB", GPoint3d(6, 1, 0), SRadian(30.0), 0.5, u"0", u"", 256);
    part->Add(nested);
    const double inserts[][3] = {{1, 1, 0}, {2, 2, 30}, {-2, 2, 45}, {1.5, -1.5, 10}, {-3, -3, 0}, {101, 101, 0}};
    for (int i = 0; i < 6; ++i) {
        auto* insert = new SDxfInsert(u"PART", GPoint3d(100 * i, 0, 0), SRadian(inserts[i][2]), 1.0, u"0", u"", 256);
        insert->SetScales(GPoint3d(inserts[i][0], inserts[i][1], 1));
        auto* value = new kivDxfInsert((u"7" + std::u16string(1, static_cast<char16_t>(u'0' + i))).c_str(), u"NO",
                                       GPoint3d(100 * i + 1, 6, 0), 0, u"0", u"");
        value->SetHeight(1.0);
        insert->Add(value);
        made.Add(insert);
    }
    return Write(made, DXF_VERSION_R12);
}

// Blocks inserted at equal scales (mirrored, turned, nested, at scale 101,
// with attribute values) make the very plan they made before blocks
// inserted at unequal scales were placed by both of their scales: the
// stored bytes are those of the plans kept beside the fixtures.
TEST(PlanExportedDxf, BlocksInsertedAtEqualScalesMakeThePlanTheyMadeBefore) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"equal-scale-inserts", EqualScaleInserts()},
        {"insert-mirrored-nested-in-mirrored", Fixture("insert-mirrored-nested-in-mirrored.dxf")},
        {"insert-scaled-minus-one-both", Fixture("insert-scaled-minus-one-both.dxf")},
        {"mirrored-insert-hatch", Fixture("mirrored-insert-hatch.dxf")},
        {"mirrored-insert-spline-nested", Fixture("mirrored-insert-spline-nested.dxf")},
        {"insert-text-scale-101", Fixture("insert-text-scale-101.dxf")},
        {"attrib-empty-default", Fixture("attrib-empty-default.dxf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const plantest::Bytes stored = StoredPlan(c.bytes);
        const std::string kept = std::string("plan-of-") + c.name + ".bin";
        if (std::getenv("KIV_UPDATE_REFERENCE"))
            dxftest::PutBytes(std::string(KIV_TEST_DATA) + "/" + kept, std::string(stored.begin(), stored.end()));
        const std::string golden = Fixture(kept.c_str());
        ASSERT_FALSE(golden.empty());
        EXPECT_TRUE(std::string(stored.begin(), stored.end()) == golden)
            << stored.size() << " bytes stored, " << golden.size() << " kept";
    }
}

// Where an insert puts the points of its block: from the block's base b
// scaled by sx and sy, turned by a degrees, moved to at.
struct Placing {
    GPoint2d b, at;
    double sx = 1, sy = 1, a = 0;
    GPoint2d operator()(const GPoint2d& p) const {
        const double r = a * kGeomPi / 180.0, x = sx * (p.x - b.x), y = sy * (p.y - b.y);
        return GPoint2d(at.x + x * std::cos(r) - y * std::sin(r), at.y + x * std::sin(r) + y * std::cos(r));
    }
};
using Segment = std::pair<GPoint2d, GPoint2d>;

// Every line of the plan is one of the segments, each segment one line.
void ExpectSegments(const SDrawkit& doc, const std::vector<Segment>& expected, double tolerance,
                    const std::string& what) {
    const std::vector<std::vector<GPoint2d>> lines = OutlinesOf(doc).lines;
    ASSERT_EQ(lines.size(), expected.size()) << what;
    std::vector<bool> used(expected.size(), false);
    const auto near = [tolerance](const GPoint2d& p, const GPoint2d& q) {
        return std::hypot(p.x - q.x, p.y - q.y) <= tolerance;
    };
    for (const std::vector<GPoint2d>& line : lines) {
        ASSERT_EQ(line.size(), 2u) << what;
        bool found = false;
        for (size_t i = 0; i < expected.size() && !found; ++i) {
            const Segment& s = expected[i];
            if (used[i]) continue;
            found = (near(line[0], s.first) && near(line[1], s.second)) ||
                    (near(line[0], s.second) && near(line[1], s.first));
            used[i] = found;
        }
        EXPECT_TRUE(found) << what << ": a line from (" << line[0].x << ", " << line[0].y << ") to (" << line[1].x
                           << ", " << line[1].y << ")";
    }
}

// A drawing of the unit square block UNIT and the inserts made by `add`.
std::string UnitSquareDrawing(const std::function<void(SDxfData&)>& add) {
    SDxfData made;
    auto* unit = new SDxfBlock(u"UNIT", GPoint3d(0, 0, 0), u"0", u"", SDxfColor(256));
    made.Add(unit);
    const GPoint2d corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        unit->Add(new SDxfLine(corners[i], corners[(i + 1) % 4], u"0", u"", SDxfColor(256)));
    add(made);
    return Write(made, DXF_VERSION_R12);
}

SDxfInsert* NewInsert(const char16_t* block, const GPoint2d& at, double sx, double sy, double degrees) {
    auto* insert = new SDxfInsert(block, GPoint3d(at.x, at.y, 0), SRadian(degrees), 1.0, u"0", u"", 256);
    insert->SetScales(GPoint3d(sx, sy, 1));
    return insert;
}

// UNIT inserted by `inner` into block OUTER, which is inserted by `outer`.
std::string NestedUnitSquare(const Placing& inner, const Placing& outer) {
    return UnitSquareDrawing([&](SDxfData& made) {
        auto* block = new SDxfBlock(u"OUTER", GPoint3d(outer.b.x, outer.b.y, 0), u"0", u"", SDxfColor(256));
        made.Add(block);
        block->Add(NewInsert(u"UNIT", inner.at, inner.sx, inner.sy, inner.a));
        made.Add(NewInsert(u"OUTER", outer.at, outer.sx, outer.sy, outer.a));
    });
}

// A block inserted at unequal x and y scales: each line of the unit square
// stands where the insert's scales, turn and point put it (turned inserts,
// mirrored ones, and inserts nested in others, turned in them by any angle,
// among them), in the drawing read, written back and through the plan, and
// in the plan stored and loaded again. The group keeps the mean of the two
// as its own scale. The flavour without blocks writes nested inserts in
// the nearest form of one turn and two scales: it is left out where that
// is not the block's shape.
TEST(PlanExportedDxf, ABlockInsertedAtUnequalScalesStandsWhereItsScalesPutIt) {
    const std::string fixture = Fixture("insert-unequal-scale.dxf");
    std::string lf = fixture;  // the fixture's lines end in CR LF
    lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
    const std::string scales = " 41\n1800.0\n 42\n1200.0\n";
    const auto placed = [&](const std::string& by) { return Replaced(lf, scales, by); };
    const std::vector<int> all = {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R14};
    const std::vector<int> blocks = {DXF_VERSION_R12, DXF_VERSION_R14};
    const GPoint2d at(1000, 500);
    const Placing inner{{0, 0}, {0.5, 0.25}, 1, 0.5, 30};
    const Placing outer{{0, 0}, at, 1800, 1200, 10};
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Placing> placings;  // innermost first
        std::vector<int> versions;
        double mean;
    } cases[] = {
        {"1800 x 1200", fixture, {{{0, 0}, at, 1800, 1200, 0}}, all, 1500},
        {"2 x 3", placed(" 41\n2.0\n 42\n3.0\n"), {{{0, 0}, at, 2, 3, 0}}, all, 2.5},
        {"turned", placed(scales + " 50\n30.0\n"), {{{0, 0}, at, 1800, 1200, 30}}, all, 1500},
        {"mirrored in x", placed(" 41\n-1800.0\n 42\n1200.0\n 50\n30.0\n"), {{{0, 0}, at, -1800, 1200, 30}}, all,
         1500},
        {"mirrored in y", placed(" 41\n1800.0\n 42\n-1200.0\n 50\n30.0\n"), {{{0, 0}, at, 1800, -1200, 30}}, all,
         1500},
        {"mirrored both ways", placed(" 41\n-1800.0\n 42\n-1200.0\n"), {{{0, 0}, at, -1800, -1200, 0}}, all, 1500},
        {"nested, turned in an uneven block", NestedUnitSquare(inner, outer), {inner, outer}, blocks, 1500},
        {"nested a quarter turn", NestedUnitSquare({{0, 0}, {2, 0}, 1, 2, 90}, {{1, 1}, at, 3, 1, 0}),
         {{{0, 0}, {2, 0}, 1, 2, 90}, {{1, 1}, at, 3, 1, 0}}, all, 2},
        {"nested mirrored in an uneven block", NestedUnitSquare({{0, 0}, {2, 0}, -1, 1, 30}, {{0, 0}, at, 2, 1, 0}),
         {{{0, 0}, {2, 0}, -1, 1, 30}, {{0, 0}, at, 2, 1, 0}}, blocks, 1.5},
        {"nested uneven in a mirrored block", NestedUnitSquare({{0, 0}, {2, 0}, 2, 1, 30}, {{0, 0}, at, -1, 1, 20}),
         {{{0, 0}, {2, 0}, 2, 1, 30}, {{0, 0}, at, -1, 1, 20}}, all, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto place = [&c](GPoint2d p) {
            for (const Placing& placing : c.placings) p = placing(p);
            return p;
        };
        std::vector<Segment> square;
        const GPoint2d corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) square.emplace_back(place(corners[i]), place(corners[(i + 1) % 4]));
        const auto check = [&](const SDrawkit& doc, const std::string& what) {
            // The writer writes five decimals: the flavour without blocks
            // the points, the plan's drawing the points of a block that
            // its scale puts in place.
            const double tolerance =
                what == "written as version 0" ? 1e-5 : what == "through the plan" ? 1e-4 * c.mean : 1e-6;
            ExpectSegments(doc, square, tolerance, what);
            // The flavour without blocks leaves no group.
            const SPlanLayer* layer = doc.GetLayer(CString(u"0"));
            ASSERT_NE(layer, nullptr) << what;
            const auto* group = layer->GetSize() == 1 ? dynamic_cast<const SPlanGroup*>((*layer)[0]) : nullptr;
            if (group) {
                EXPECT_NEAR(group->GetScale() / layer->GetScale(), c.mean, 1e-9 * c.mean) << what;
            }
        };
        ThroughEveryWay(c.bytes, c.versions, check);
        // The plan stored and loaded again shows the same.
        const std::unique_ptr<SDrawkit> loaded = StoredAndLoaded(c.bytes);
        ASSERT_TRUE(loaded);
        check(*loaded, "stored and loaded");
    }
    // The extents of the unit square inserted at 1800 x 1200 at (1000, 500).
    const std::vector<std::vector<GPoint2d>> lines = OutlinesOf(*PlanOf(*Read(fixture))).lines;
    std::vector<GPoint2d> points;
    for (const auto& line : lines) points.insert(points.end(), line.begin(), line.end());
    ASSERT_FALSE(points.empty());
    ExpectBox(Box(points), 1000, 500, 2800, 1700, "the extents");
}

// Block S: a spline through six fit points, inserted at (100, 20) at
// scale 1 and at (0, 20) at x scale 0.5. The half-width copy is the whole
// one halved in x about the insert's point: each point the plan's outline
// takes on the curve, its vertices and the points its arcs pass through,
// is the image of the point the whole copy takes there (a curve fitted
// anew through the halved fit points is another one), in the drawing
// read, written back with blocks and stored; written by the flavour
// without blocks and through the plan's DXF drawing the extents are those
// of the image.
TEST(PlanExportedDxf, ASplineOfABlockInsertedAtUnequalScalesIsTheImageOfTheBlocksCurve) {
    const std::string fixture = Fixture("spline-unequal-scale.dxf");
    const auto check = [](const SDrawkit& doc, const std::string& what) {
        // The outlines of the copy at scale 1 and of the half-width one.
        std::vector<GFrame2d> wholes, halves;
        std::vector<GPoint2d> right, left;  // the corners of their extents
        VisitPlan(doc, [&](const SPlanObject& object, const GBase&) {
            const auto* poly = dynamic_cast<const SPlanPolyline*>(&object);
            if (!poly) return;
            const GFrame2d frame = poly->GetGlobalFrame();
            if (frame.GetSize() == 0) return;
            const bool whole = frame.GetPoint(0).x > 60.0;
            (whole ? wholes : halves).push_back(frame);
            SRect2d r;
            frame.GetRect(r);
            (whole ? right : left).insert((whole ? right : left).end(), {{r.left, r.top}, {r.right, r.bottom}});
        });
        ASSERT_FALSE(right.empty()) << what;
        ASSERT_FALSE(left.empty()) << what;
        // Five decimals written; the flavour without blocks writes the
        // curve in pieces, those of the half-width copy by points.
        const double near = what == "read" || what == "stored and loaded" ? 1e-3
                            : what == "written as version 0"            ? 1e-2
                                                                        : 2e-3;
        ExpectBox(Box(right), 128.294, 18.600, 141.706, 41.400, what + ": the whole copy", near);
        ExpectBox(Box(left), 14.147, 18.600, 20.853, 41.400, what + ": the half copy", near);
        // Through the plan the elliptic arcs come back as points.
        if (what == "through the plan" || what == "written as version 0") return;
        ASSERT_EQ(wholes.size(), 1u) << what;
        ASSERT_EQ(halves.size(), 1u) << what;
        const GFrame2d& whole = wholes[0];
        const GFrame2d& half = halves[0];
        const auto image = [](const GPoint2d& p) { return GPoint2d((p.x - 100.0) * 0.5, p.y); };
        ASSERT_EQ(half.GetSize(), whole.GetSize()) << what;
        for (int i = 0; i < whole.GetSize(); ++i) {
            const GPoint2d want = image(whole.GetPoint(i));
            EXPECT_NEAR(half.GetPoint(i).x, want.x, 1e-9) << what << ": vertex " << i;
            EXPECT_NEAR(half.GetPoint(i).y, want.y, 1e-9) << what << ": vertex " << i;
            ASSERT_EQ(half.IsCircle(i), whole.IsCircle(i)) << what << ": edge " << i;
            if (!whole.IsCircle(i)) continue;
            const GPoint2d pass = image(whole.GetPassPoint(i));
            EXPECT_NEAR(half.GetPassPoint(i).x, pass.x, 1e-9) << what << ": the arc of edge " << i;
            EXPECT_NEAR(half.GetPassPoint(i).y, pass.y, 1e-9) << what << ": the arc of edge " << i;
        }
    };
    ThroughEveryWay(fixture, {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R14}, check);
    const std::unique_ptr<SDrawkit> loaded = StoredAndLoaded(fixture);
    ASSERT_TRUE(loaded);
    check(*loaded, "stored and loaded");
}

// An attribute of an insert: value, tag, point, height and angle.
struct Value {
    const char16_t* text;
    const char16_t* tag;
    GPoint2d at;
    double height, degrees;
};

SDxfInsert* WithValues(SDxfInsert* insert, const std::vector<Value>& values) {
    for (const Value& v : values) {
        auto* attribute = new kivDxfInsert(v.text, v.tag, GPoint3d(v.at.x, v.at.y, 0), 0, u"0", u"");
        attribute->SetHeight(v.height);
        attribute->SetAngle(SRadian(v.degrees));
        insert->Add(attribute);
    }
    return insert;
}

// Block PLAIN (a line) inserted by `placing` with the values.
std::string PlainWithValues(const Placing& placing, const std::vector<Value>& values) {
    SDxfData made;
    auto* plain = new SDxfBlock(u"PLAIN", GPoint3d(placing.b.x, placing.b.y, 0), u"0", u"", SDxfColor(256));
    made.Add(plain);
    plain->Add(new SDxfLine(GPoint2d(0, 0), GPoint2d(1, 1), u"0", u"", SDxfColor(256)));
    made.Add(WithValues(NewInsert(u"PLAIN", placing.at, placing.sx, placing.sy, placing.a), values));
    return Write(made, DXF_VERSION_R12);
}

// Every attribute an insert carries is shown where it stands, with its
// height, angle and text, whether or not the block defines its tag: the
// value of a defined tag in place of the definition's default as before
// (the first of its tag; a second stands on its own, and a value that
// reads like a replaced default keeps its text), the others as they
// stand, however the insert is placed, also in a block inserted in
// another. An empty value shows nothing. The flavour without blocks
// writes only the values of definitions.
TEST(PlanExportedDxf, EveryAttributeOfAnInsertIsShownWhereItStands) {
    const auto defined = [] {
        SDxfData made;
        auto* block = new SDxfBlock(u"DEF", GPoint3d(0, 0, 0), u"0", u"", SDxfColor(256));
        made.Add(block);
        auto* a = new kivDxfBlock(u"a", u"A", u"", GPoint3d(0, 5, 0), 0, u"0", u"", SDxfColor(256));
        a->SetHeight(1.0);
        block->Add(a);
        made.Add(WithValues(NewInsert(u"DEF", {0, 0}, 1, 1, 0),
                            {{u"1", u"A", {0, 5}, 1, 0}, {u"2", u"A", {10, 5}, 1, 0}, {u"a", u"B", {20, 5}, 1, 0}}));
        return Write(made, DXF_VERSION_R12);
    };
    const auto nested = [] {
        SDxfData made;
        auto* plain = new SDxfBlock(u"PLAIN", GPoint3d(0, 0, 0), u"0", u"", SDxfColor(256));
        made.Add(plain);
        plain->Add(new SDxfLine(GPoint2d(0, 0), GPoint2d(1, 1), u"0", u"", SDxfColor(256)));
        auto* outer = new SDxfBlock(u"OUTER", GPoint3d(0, 0, 0), u"0", u"", SDxfColor(256));
        made.Add(outer);
        outer->Add(WithValues(NewInsert(u"PLAIN", {10, 0}, 1, 1, 0), {{u"made", u"MADE", {12, 1}, 0.5, 0}}));
        made.Add(NewInsert(u"OUTER", {1000, 0}, 2, 2, 90));
        return Write(made, DXF_VERSION_R12);
    };
    const struct {
        const char* name;
        std::string bytes;
        std::vector<ShownText> shown;
    } cases[] = {
        {"no definitions", Fixture("attrib-without-attdef.dxf"), {{"made", {50, 21}, 0.5, SRadian(0.0)}}},
        {"turned and scaled", PlainWithValues({{0, 0}, {100, 50}, 3, 3, 40}, {{u"thick", u"T", {120, 70}, 2, 25}}),
         {{"thick", {120, 70}, 2, SRadian(25.0)}}},
        {"unequal scales", PlainWithValues({{1, 1}, {0, 0}, 2, 0.5, 10}, {{u"aligned", u"AL", {5, 6}, 1, 0}}),
         {{"aligned", {5, 6}, 1, SRadian(0.0)}}},
        {"mirrored", PlainWithValues({{0, 0}, {0, 0}, -1, 1, 0}, {{u"flipped", u"F", {-3, 4}, 1, 0}}),
         {{"flipped", {-3, 4}, 1, SRadian(0.0)}}},
        {"a definition and values beside it", defined(),
         {{"1", {0, 5}, 1, SRadian(0.0)}, {"2", {10, 5}, 1, SRadian(0.0)}, {"a", {20, 5}, 1, SRadian(0.0)}}},
        {"in a block inserted in another", nested(), {{"made", {998, 24}, 1, SRadian(90.0)}}},
        {"an empty value", PlainWithValues({{0, 0}, {0, 0}, 1, 1, 0}, {{u"", u"E", {1, 2}, 1, 0}, {u"x", u"X", {3, 4}, 1, 0}}),
         {{"x", {3, 4}, 1, SRadian(0.0)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto check = [&c](const SDrawkit& doc, const std::string& what) {
            std::vector<ShownText> texts = TextsOf(doc);
            std::string all;
            for (const ShownText& t : texts) all += " \"" + t.text + "\"";
            ASSERT_EQ(texts.size(), c.shown.size()) << what << ":" << all;
            for (const ShownText& want : c.shown) {
                // The plan's drawing writes the point in its block to five decimals.
                const double tolerance = what == "through the plan" ? 1e-4 : 1e-6;
                const auto found = std::find_if(texts.begin(), texts.end(), [&](const ShownText& t) {
                    return t.text == want.text && std::hypot(t.at.x - want.at.x, t.at.y - want.at.y) < tolerance;
                });
                ASSERT_TRUE(found != texts.end()) << what << ": no " << want.text << " at (" << want.at.x << ", "
                                                  << want.at.y << ") among" << all;
                EXPECT_NEAR(found->height, want.height, tolerance) << what << ": " << want.text;
                EXPECT_EQ(found->angle, want.angle) << what << ": " << want.text << " turned by "
                                                    << found->angle.GetAngle();
                texts.erase(found);
            }
        };
        ThroughEveryWay(c.bytes, {DXF_VERSION_R12, DXF_VERSION_R14}, check);
        const std::unique_ptr<SDrawkit> loaded = StoredAndLoaded(c.bytes);
        ASSERT_TRUE(loaded);
        check(*loaded, "stored and loaded");
    }
}

// Block CURVES: a circle of radius 1 about (0, 0), a quarter arc of radius
// 1 about (3, 0) from 0 to 90 degrees, a polyline from (5, 0) bulging down
// to (7, 0) and on to (7, 1), and a text "AB" 2 high at (0, 3). The block
// points the plan's curves stand on, and the distance of a point to them.
double DistanceToCurves(const GPoint2d& p) {
    const double circle = std::fabs(std::hypot(p.x, p.y) - 1.0);
    const auto arc = [&p](const GPoint2d& c, double from, double to) {
        double a = std::atan2(p.y - c.y, p.x - c.x) * 180.0 / kGeomPi;
        if (a > to) a -= 360.0;
        if (a >= from) return std::fabs(std::hypot(p.x - c.x, p.y - c.y) - 1.0);
        const auto end = [&](double degrees) {
            const double r = degrees * kGeomPi / 180.0;
            return std::hypot(p.x - c.x - std::cos(r), p.y - c.y - std::sin(r));
        };
        return std::min(end(from), end(to));
    };
    const double up = std::hypot(p.x - 7, p.y - std::clamp(p.y, 0.0, 1.0));
    return std::min({circle, arc({3, 0}, 0, 90), arc({6, 0}, -180, 0), up});
}

void AddCurves(SDxfBlock* block) {
    block->Add(new SDxfArc(GPoint3d(0, 0, 0), 1.0, SRadian(0.0), SRadian(0.0), u"0", u"", SDxfColor(256)));
    block->Add(new SDxfArc(GPoint3d(3, 0, 0), 1.0, SRadian(0.0), SRadian(90.0), u"0", u"", SDxfColor(256)));
    block->Add(NewPolyline({{5, 0}, {7, 0}, {7, 1}}, {6, -1}, false));
    auto* text = new SDxfText(u"AB", GPoint3d(0, 3, 0), 0, u"0", u"", 256);
    text->SetHeight(2.0);
    block->Add(text);
}

// The curves of a block inserted at unequal scales are the curves the
// scales make of them: circles and arcs become ellipses, a polyline's arc
// an elliptic arc, every point of the plan's outlines standing on the
// image of a curve of the block, and the ends of the arcs on the images of
// theirs; a text takes the height and width the scales give it along its
// baseline, also in a block inserted turned in another inserted at uneven
// scales, and through the plan's DXF drawing.
TEST(PlanExportedDxf, CurvesAndTextsOfABlockInsertedAtUnequalScales) {
    plantest::FakeFontEngine engine;
    const auto drawing = [](const Placing& inner, const Placing* outer) {
        SDxfData made;
        auto* curves = new SDxfBlock(u"CURVES", GPoint3d(inner.b.x, inner.b.y, 0), u"0", u"", SDxfColor(256));
        made.Add(curves);
        AddCurves(curves);
        SDxfInsert* insert = NewInsert(u"CURVES", inner.at, inner.sx, inner.sy, inner.a);
        if (outer) {
            auto* block = new SDxfBlock(u"OUTER", GPoint3d(outer->b.x, outer->b.y, 0), u"0", u"", SDxfColor(256));
            made.Add(block);
            block->Add(insert);
            insert = NewInsert(u"OUTER", outer->at, outer->sx, outer->sy, outer->a);
        }
        made.Add(insert);
        return Write(made, DXF_VERSION_R12);
    };
    const Placing turned{{0, 0}, {100, 100}, 2, 0.5, 30};
    const Placing mirrored{{0, 0}, {100, 100}, -2, 0.5, 0};
    const Placing inner{{0, 0}, {0, 0}, 1, 1, 30}, outer{{0, 0}, {100, 100}, 2, 1, 0};
    const std::vector<int> all = {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R14};
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Placing> placings;
        std::vector<int> versions;
    } cases[] = {
        {"turned", drawing(turned, nullptr), {turned}, all},
        {"mirrored", drawing(mirrored, nullptr), {mirrored}, all},
        {"turned in an uneven block", drawing(inner, &outer), {inner, outer}, {DXF_VERSION_R12, DXF_VERSION_R14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The placing as a matrix and a move, and its inverse.
        double m[4] = {1, 0, 0, 1}, t[2] = {0, 0};
        for (const Placing& p : c.placings) {
            const double r = p.a * kGeomPi / 180.0, cs = std::cos(r), sn = std::sin(r);
            const double l[4] = {cs * p.sx, -sn * p.sy, sn * p.sx, cs * p.sy};
            const double n[4] = {l[0] * m[0] + l[1] * m[2], l[0] * m[1] + l[1] * m[3], l[2] * m[0] + l[3] * m[2],
                                 l[2] * m[1] + l[3] * m[3]};
            const GPoint2d moved = p(GPoint2d(t[0], t[1]));
            std::copy(n, n + 4, m);
            t[0] = moved.x;
            t[1] = moved.y;
        }
        const double det = m[0] * m[3] - m[1] * m[2];
        const auto place = [&](const GPoint2d& q) {
            return GPoint2d(t[0] + m[0] * q.x + m[1] * q.y, t[1] + m[2] * q.x + m[3] * q.y);
        };
        const auto back = [&](const GPoint2d& q) {
            const double x = q.x - t[0], y = q.y - t[1];
            return GPoint2d((m[3] * x - m[1] * y) / det, (m[0] * y - m[2] * x) / det);
        };
        ThroughEveryWay(c.bytes, c.versions, [&](const SDrawkit& doc, const std::string& what) {
            // The writer writes five decimals, and versions without
            // ellipses write them as points.
            const double tolerance = what == "read" ? 1e-9 : 1e-4;
            int outlines = 0, points = 0;
            std::vector<GPoint2d> vertices;
            VisitPlan(doc, [&](const SPlanObject& object, const GBase&) {
                const auto* poly = dynamic_cast<const SPlanPolyline*>(&object);
                if (!poly) return;
                ++outlines;
                const GFrame2d frame = poly->GetGlobalFrame();
                for (int i = 0; i < frame.GetSize(); ++i) vertices.push_back(frame.GetPoint(i));
                const GPoints2d tessellated = frame.Transform();
                for (INT_PTR i = 0; i < tessellated.GetSize(); ++i, ++points)
                    EXPECT_LT(DistanceToCurves(back(tessellated[i])), tolerance)
                        << what << ": (" << tessellated[i].x << ", " << tessellated[i].y << ")";
            });
            EXPECT_GT(points, 40) << what;
            // Written, a polyline with an elliptic arc is written edge by edge.
            if (what == "read") {
                EXPECT_EQ(outlines, 3) << what;
            }
            for (const GPoint2d end : {GPoint2d(4, 0), GPoint2d(3, 1), GPoint2d(5, 0), GPoint2d(7, 1)}) {
                const GPoint2d want = place(end);
                EXPECT_TRUE(std::any_of(vertices.begin(), vertices.end(), [&](const GPoint2d& v) {
                    return std::hypot(v.x - want.x, v.y - want.y) < 1e-4;
                })) << what << ": no end at (" << want.x << ", " << want.y << ")";
            }
            // A mirrored text reads unmirrored over the same place: it runs
            // against the image of its baseline and ends at its point.
            const double mirror = det < 0.0 ? -1.0 : 1.0, area = std::fabs(det);
            const std::vector<ShownText> texts = TextsOf(doc);
            ASSERT_EQ(texts.size(), 1u) << what;
            const GPoint2d along(mirror * m[0], mirror * m[2]), at = place(GPoint2d(0, 3));
            const double length = std::hypot(along.x, along.y);
            EXPECT_NEAR(texts[0].at.x, at.x, 1e-4) << what;
            EXPECT_NEAR(texts[0].at.y, at.y, 1e-4) << what;
            EXPECT_NEAR(texts[0].height, 2.0 * area / length, 1e-4) << what;
            EXPECT_NEAR(std::remainder(texts[0].angle.GetRadian() - std::atan2(along.y, along.x), kGeomTwoPi), 0.0, 1e-6)
                << what;
            const SPlanText* text = nullptr;
            VisitPlan(doc, [&text](const SPlanObject& object, const GBase&) {
                if (!text) text = dynamic_cast<const SPlanText*>(&object);
            });
            ASSERT_NE(text, nullptr) << what;
            EXPECT_NEAR(text->GetWidthFactor(), length * length / area, 1e-6) << what;
            // Left on its baseline, or mirrored right on it.
            EXPECT_EQ(text->GetAnchor(), det < 0.0 ? 1 : 0) << what;
        });
    }
}

}  // namespace
