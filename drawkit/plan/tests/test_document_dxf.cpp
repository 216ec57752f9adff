#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimstyle.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/tests/plan_dxf.h"
#include "drawkit/plan/text.h"

namespace {

void ExpectNear(const GPoint2d& a, const GPoint2d& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST(PlanDocumentDxf, ImportChoosesPaperAndScaleFromTheLimits) {
    struct Case {
        double x, y;
        int width, height;
        double scale;
    };
    const Case cases[] = {
        {42050, 29700, 841, 594, 1.0 / 50},  // A1 without margins
        {10000, 5000, 594, 420, 1.0 / 20},   // A2 (score 9736) before A1 1/15 (9564)
        {0, 0, 594, 420, 1.0},               // the smallest margins at 1:1
        {841, 594, 841, 594, 1.0},
        {2e6, 1e6, 841, 594, 1.0},           // fits nowhere: A1 at 1:1
    };
    for (const Case& c : cases) {
        SDxfData data;
        data.SetLimits(SRect2d(100, 100, 100 + c.x, 100 + c.y));
        SDrawkit doc(SFormType(), 0.02);
        EXPECT_TRUE(doc.MakeDrawkit(data));
        EXPECT_EQ(doc.GetFormType().GetWidth(), c.width) << c.x;
        EXPECT_EQ(doc.GetFormType().GetHeight(), c.height) << c.x;
        EXPECT_DOUBLE_EQ(doc.GetScale(), c.scale) << c.x;
    }
}

TEST(PlanDocumentDxf, LineTypeExportJoinsTheHalfDashes) {
    SDrawkit doc(SFormType(), 0.02);
    doc.AddLineType(new SPlanLineType(CString(u"chain"), 2, 10.0, CString()));
    doc.AddLineType(new SPlanLineType(CString(u"solid"), 0, 10.0, CString()));
    SDxfData data;
    doc.MakeDxfData(&data);
    const SDxfLineType* chain = data.GetLineType(u"chain");
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->GetDashSize(), 4);
    const double expected[] = {6, -1.5, 1, -1.5};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(chain->GetDash(i), expected[i], 1e-9);
    EXPECT_EQ(chain->GetComment(), CString(u"一点鎖線[10㎜]"));
    ASSERT_NE(data.GetLineType(u"solid"), nullptr);
    EXPECT_EQ(data.GetLineType(u"solid")->GetDashSize(), 0);
    EXPECT_NE(data.GetLineType(u"BYLAYER"), nullptr);
    EXPECT_NE(data.GetLineType(u"BYBLOCK"), nullptr);
    EXPECT_EQ(data.GetLineTypeSize(), 4);
}

TEST(PlanDocumentDxf, ExportSetsHeaderStylesAndTheArrowBlock) {
    SDrawkit doc(SFormType(1, SFormType::kLandscape), 0.02);
    SDxfData data;
    doc.MakeDxfData(&data);
    EXPECT_DOUBLE_EQ(data.GetScale(), 0.02);
    EXPECT_DOUBLE_EQ(data.GetLineScale(), 0.02);
    EXPECT_EQ(data.GetFormSize(), CSize(841, 594));
    EXPECT_NEAR(data.GetLimits().right, 42050, 1e-6);
    EXPECT_NEAR(data.GetLimits().bottom, 29700, 1e-6);
    EXPECT_NEAR(data.GetExtents().x2, 42050, 1e-6);
    const SDxfStyle* style = data.GetStyle(u"STANDARD");
    ASSERT_NE(style, nullptr);
    EXPECT_DOUBLE_EQ(style->GetHeight(), 100.0);
    EXPECT_EQ(style->GetSingleByteFont(), CString(u"simplex"));
    EXPECT_EQ(style->GetDoubleByteFont(), CString(u"extfont"));
    const SDxfDimStyle* dim = data.GetDimStyle(u"STANDARD");
    ASSERT_NE(dim, nullptr);
    EXPECT_DOUBLE_EQ(dim->GetTextHeight(), 100.0);
    EXPECT_DOUBLE_EQ(dim->GetArrowSize(), 30.0);
    EXPECT_DOUBLE_EQ(dim->GetGap(), 20.0);
    EXPECT_DOUBLE_EQ(dim->GetOffset(), 50.0);
    EXPECT_EQ(dim->GetFitPos(), 5);
    EXPECT_EQ(dim->GetDecimal(), 2);
    EXPECT_EQ(dim->GetArrowName(), CString(u"_ORIGIN"));
    const SDxfBlock* origin = data.GetBlock(u"_ORIGIN");
    ASSERT_NE(origin, nullptr);
    ASSERT_EQ(origin->GetSize(), 2);
    EXPECT_NE(dynamic_cast<const SDxfArc*>((*origin)[0]), nullptr);
    EXPECT_NE(dynamic_cast<const SDxfLine*>((*origin)[1]), nullptr);
    EXPECT_EQ(origin->GetLineType(), CString(u"BYLAYER"));
}

TEST(PlanDocumentDxf, LayersKeepTheirFlagsBothWays) {
    SDrawkit doc(SFormType(), 0.02);
    const DWORD dash = doc.AddLineType(new SPlanLineType(CString(u"dash"), 1, 4.0, CString()));
    auto* hidden = new SPlanLayer(CString(u"隠れ"), dash, SPlanColor::Blue);
    hidden->SetShow(false);
    hidden->SetSelect(false);
    auto* plain = new SPlanLayer(CString(u"通常"), 0x7fffffff, SPlanColor::Red);
    plain->SetPrint(false);
    doc.Add(hidden);
    doc.Add(plain);
    SDxfData data;
    doc.MakeDxfData(&data);
    ASSERT_EQ(data.GetLayerSize(), 2);
    const SDxfLayer* a = data.GetLayer(u"隠れ");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsHide());
    EXPECT_TRUE(a->IsLock());
    EXPECT_TRUE(a->IsPrintable());
    EXPECT_EQ(a->GetLineType(), CString(u"dash"));
    EXPECT_EQ(static_cast<int>(a->GetColor()), 5);
    const SDxfLayer* b = data.GetLayer(u"通常");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->IsPrintable());
    EXPECT_EQ(b->GetLineType(), CString(u"dash"));  // none gives the first line type

    SDrawkit back(SFormType(), 0.02);
    back.MakeDrawkit(data);
    const SPlanLayer* ra = back.GetLayer(CString(u"隠れ"));
    ASSERT_NE(ra, nullptr);
    EXPECT_FALSE(ra->IsShow());
    EXPECT_FALSE(ra->IsSelect());
    EXPECT_TRUE(ra->IsPrint());
    EXPECT_EQ(ra->GetColor(), SPlanColor(SPlanColor::Blue));
    ASSERT_NE(back.GetLineType(ra->GetLineTypeID()), nullptr);
    EXPECT_EQ(back.GetLineType(ra->GetLineTypeID())->GetName(), CString(u"dash"));
    const SPlanLayer* rb = back.GetLayer(CString(u"通常"));
    ASSERT_NE(rb, nullptr);
    EXPECT_FALSE(rb->IsPrint());
    EXPECT_TRUE(rb->IsShow());
}

TEST(PlanDocumentDxf, LineTypeImportScalesAndNormalises) {
    SDxfData data;
    data.SetScale(0.02);  // the line-type scale follows
    data.SetLimits(SRect2d(0, 0, 42050, 29700));  // taken at 1/50
    auto* dashed = new SDxfLineType(u"DASHED", u"- -");
    for (double d : {6.0, -2.0}) dashed->AddDash(d);
    data.GetTable(DXF_TABLE_LTYPE)->Add(dashed);
    auto* dots = new SDxfLineType(u"DOTS", u"");
    for (double d : {0.0, -0.001}) dots->AddDash(d);
    data.GetTable(DXF_TABLE_LTYPE)->Add(dots);
    data.GetTable(DXF_TABLE_LTYPE)->Add(new SDxfLineType(u"BYLAYER", u""));

    SDrawkit doc(SFormType(), 0.02);
    doc.MakeDrawkit(data);
    ASSERT_EQ(doc.GetLineTypeIDs().GetSize(), 2);
    const SPlanLineType* a = doc.GetLineType(CString(u"DASHED"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetType(), SPlanLineType::kCustom);
    EXPECT_EQ(a->GetComment(), CString(u"- -"));
    EXPECT_NEAR(a->GetLength(), 8.0, 1e-9);
    ASSERT_GE(a->GetSize(), 2);
    EXPECT_NEAR((*a)[0], 3.0, 1e-9);  // normalised: half a dash first
    const SPlanLineType* b = doc.GetLineType(CString(u"DOTS"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetSize(), 0);  // too short: drawn solid
    EXPECT_EQ(b->GetType(), SPlanLineType::kCustom);
}

TEST(PlanDocumentDxf, ImportWithoutLineTypesAddsASolidOne) {
    SDxfData data;
    SDrawkit doc(SFormType(), 0.02);
    doc.MakeDrawkit(data);
    ASSERT_EQ(doc.GetLineTypeIDs().GetSize(), 1);
    EXPECT_EQ(doc.GetLineType(kPlanNoID)->GetSize(), 0);
    EXPECT_EQ(doc.GetStyleListIDs().GetSize(), 2);  // the document's own and "STANDARD"
}

TEST(PlanDocumentDxf, ImportPlacesEntitiesOnTheirLayers) {
    SDxfData data;
    data.SetLimits(SRect2d(100, 100, 42150, 29800));
    data.GetTable(DXF_TABLE_LTYPE)->Add(new SDxfLineType(u"Continuous", u""));
    data.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"0", u"Continuous", SDxfColor(7)));
    data.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"A", u"Continuous", SDxfColor(1)));
    data.Add(new SDxfLine(GPoint2d(110, 120), GPoint2d(210, 120), u"A", u"", SDxfColor(256)));
    data.Add(new SDxfLine(GPoint2d(0, 0), GPoint2d(5, 5), u"A", u"", SDxfColor(3)));
    data.Add(new SDxfLine(GPoint2d(0, 0), GPoint2d(1, 1), u"NEW", u"", SDxfColor(256)));
    auto* paper = new SDxfLine(GPoint2d(0, 0), GPoint2d(9, 9), u"A", u"", SDxfColor(256));
    paper->SetPaperSpace(1);
    data.Add(paper);
    data.Add(new SDxfPoint(GPoint2d(1, 1), u"A", SDxfColor(1)));  // no plan class takes it

    SDrawkit doc(SFormType(), 0.02);
    ASSERT_TRUE(doc.MakeDrawkit(data));
    // Layer "0" stayed empty and is gone; "NEW" was made for the entity.
    ASSERT_EQ(doc.GetSize(), 2);
    EXPECT_EQ(doc[0]->GetName(), CString(u"A"));
    const SPlanLayer* made = doc[1];
    EXPECT_EQ(made->GetName(), CString(u"NEW"));
    EXPECT_EQ(made->GetColor(), SPlanColor(SPlanColor::White));
    EXPECT_EQ(made->GetLineTypeID(), doc.GetLineTypeID(u"Continuous"));
    EXPECT_EQ(made->GetSize(), 1);

    // Entities are visited from the last: the layer holds them reversed.
    const SPlanLayer* a = doc[0];
    ASSERT_EQ(a->GetSize(), 2);
    const auto* first = dynamic_cast<const SPlanLine*>((*a)[1]);
    ASSERT_NE(first, nullptr);
    const GBase identity;
    ExpectNear(first->GetFrame().GetPoint(0, identity), GPoint2d(10, 20));
    ExpectNear(first->GetFrame().GetPoint(1, identity), GPoint2d(110, 20));
    EXPECT_EQ(first->GetColor(), SPlanColor(SPlanColor::ByLayer));
    EXPECT_EQ((*a)[0]->GetColor(), SPlanColor(SPlanColor::Green));
}

// A drawing read in with look-alike marks in its names and texts holds them
// as it stores them; an entity finds the layer of the name it gives, and two
// names that are held alike stay two layers.
TEST(PlanDocumentDxf, ImportHoldsLookAlikeMarksAsTheDrawingStoresThem) {
    SDxfData data;
    data.GetTable(DXF_TABLE_LTYPE)->Add(new SDxfLineType(u"A〜B", u"1F〜2F"));
    data.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"A−B", u"A〜B", SDxfColor(1)));
    data.Add(new SDxfText(u"1F〜2F", GPoint3d(1, 1, 0), 0, u"A−B", u"", SDxfColor(256)));
    data.Add(new SDxfLine(GPoint2d(0, 0), GPoint2d(1, 1), u"X‖Y", u"", SDxfColor(256)));
    data.Add(new SDxfLine(GPoint2d(0, 0), GPoint2d(2, 2), u"X∥Y", u"", SDxfColor(256)));

    SDrawkit doc(SFormType(), 0.02);
    ASSERT_TRUE(doc.MakeDrawkit(data));
    const SPlanLineType* type = doc.GetLineType(kPlanNoID);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetName(), CString(u"A～B"));
    EXPECT_EQ(type->GetComment(), CString(u"1F～2F"));
    ASSERT_EQ(doc.GetSize(), 3);
    const SPlanLayer* named = doc[0];
    EXPECT_EQ(named->GetName(), CString(u"A－B"));
    EXPECT_EQ(named->GetLineTypeID(), type->GetObjectID());
    ASSERT_EQ(named->GetSize(), 1);
    EXPECT_EQ((*named)[0]->GetText(kPlanTextKind), CString(u"1F～2F"));
    for (int i : {1, 2}) {
        EXPECT_EQ(doc[i]->GetName(), CString(u"X∥Y"));
        ASSERT_EQ(doc[i]->GetSize(), 1);
    }
    // The last entity is read first: "X∥Y" and then "X‖Y".
    auto farEnd = [&doc](int layer) {
        const GFrame2d frame = dynamic_cast<const SPlanPolyline*>((*doc[layer])[0])->GetGlobalFrame();
        return std::max(frame.GetPoint(0).x, frame.GetPoint(1).x);
    };
    EXPECT_DOUBLE_EQ(farEnd(1), 2.0);
    EXPECT_DOUBLE_EQ(farEnd(2), 1.0);
}

TEST(PlanDocumentDxf, EntityOnAnUnknownLayerIsKeptWithoutAContinuousLineType) {
    SDxfData data;
    data.GetTable(DXF_TABLE_LTYPE)->Add(new SDxfLineType(u"DASHED", u""));
    data.Add(new SDxfLine(GPoint2d(0, 0), GPoint2d(1, 1), u"X", u"", SDxfColor(256)));
    SDrawkit doc(SFormType(), 0.02);
    doc.MakeDrawkit(data);
    ASSERT_EQ(doc.GetSize(), 1);
    EXPECT_EQ(doc[0]->GetName(), CString(u"X"));
    EXPECT_EQ(doc[0]->GetSize(), 1);
    EXPECT_EQ(doc[0]->GetLineTypeID(), doc.GetLineTypeID(u"DASHED"));
}

TEST(PlanDocumentDxf, LayerOrderAndObjectsSurviveARoundTrip) {
    SDrawkit doc(SFormType(1, SFormType::kLandscape), 0.02);
    doc.AddLineType(new SPlanLineType(CString(u"Continuous"), 0, 10.0, CString()));
    auto* a = new SPlanLayer(CString(u"A"), 0x7fffffff, SPlanColor::Red);
    auto* b = new SPlanLayer(CString(u"B"), 0x7fffffff, SPlanColor::Green);
    doc.Add(a);
    doc.Add(b);
    a->Add(new SPlanLine(GPoint2d(0, 0), GPoint2d(100, 0), 0x7fffffff, SPlanColor::Cyan));
    a->Add(new SPlanLine(GPoint2d(0, 0), GPoint2d(0, 100), 0x7fffffff, SPlanColor()));
    b->Add(new SPlanCircle(GPoint2d(50, 50), 25, 0x7fffffff, SPlanColor()));
    SDxfData data;
    doc.MakeDxfData(&data);
    ASSERT_EQ(data.GetSize(), 3);

    SDrawkit back(SFormType(), 0.02);
    back.MakeDrawkit(data);
    EXPECT_DOUBLE_EQ(back.GetScale(), 0.02);
    ASSERT_EQ(back.GetSize(), 2);
    const SPlanLayer* ra = back.GetLayer(CString(u"A"));
    ASSERT_NE(ra, nullptr);
    ASSERT_EQ(ra->GetSize(), 2);
    const GBase identity;
    const auto* l0 = dynamic_cast<const SPlanPolyline*>((*ra)[0]);
    ASSERT_NE(l0, nullptr);
    ExpectNear(l0->GetFrame().GetPoint(1, identity), GPoint2d(100, 0));
    EXPECT_EQ(l0->GetColor(), SPlanColor(SPlanColor::Cyan));
    EXPECT_EQ((*ra)[1]->GetColor(), SPlanColor(SPlanColor::ByLayer));
    const auto* circle = dynamic_cast<const SPlanPolyline*>((*back.GetLayer(CString(u"B")))[0]);
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->IsFullCircle());
    EXPECT_NEAR(circle->GetRadius(0), 25.0, 1e-9);
}


// The on and off lengths of a line type's dashes, its first dash whole: the
// half dashes its pattern begins and ends with taken together.
std::vector<double> OnOff(const SPlanLineType& type) {
    std::vector<double> lengths;
    for (int i = 0; i < type.GetSize(); ++i) lengths.push_back(std::fabs(type[i]));
    if (lengths.size() > 2 && type[0] > 0.0 && type[type.GetSize() - 1] > 0.0) {
        lengths.front() += lengths.back();
        lengths.pop_back();
    }
    return lengths;
}

// Lengths as text, to six digits.
std::string Lengths(const std::vector<double>& lengths) {
    std::string s;
    char buf[32];
    for (double d : lengths) {
        std::snprintf(buf, sizeof buf, " %.6g", d);
        s += buf;
    }
    return s;
}

// The lengths of the pieces the plan view draws of each line, in sheet
// millimetres, by the height of the line in the model.
std::map<long, std::vector<double>> DrawnPieces(SDrawkit& doc) {
    doc.Update();
    std::map<long, std::vector<double>> pieces;
    for (int i = 0; i < doc.GetSize(); ++i)
        for (int j = 0; j < doc[i]->GetSize(); ++j) {
            const auto* line = dynamic_cast<const SPlanLine*>((*doc[i])[j]);
            if (!line || !line->GetDrawData()) continue;
            std::vector<double>& lengths = pieces[std::lround(line->GetGlobalFrame().GetPoint(0).y)];
            for (const GPoints2d& piece : line->GetDrawData()->lines) {
                double length = 0.0;
                for (int k = 1; k < piece.GetSize(); ++k) length += piece[k].GetLength(piece[k - 1]);
                lengths.push_back(length);
            }
        }
    return pieces;
}

// A plan at 1/1, 1/50 and 1/100 reads its own DXF drawing back, in every
// version, with its line types' dashes as long on the sheet as they were,
// and the plan view draws its lines in the same pieces.
TEST(PlanDocumentDxf, LineTypesComeBackWithTheirDashLengthsAtEveryScale) {
    for (double scale : {1.0, 0.02, 0.01}) {
        for (int version : {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14}) {
            SCOPED_TRACE("1/" + std::to_string(std::lround(1.0 / scale)) + ", version " + std::to_string(version));
            SDrawkit doc(SFormType(1, SFormType::kLandscape), scale);
            const DWORD dash = doc.AddLineType(new SPlanLineType(CString(u"dash"), SPlanLineType::kDotted, 4.0, CString()));
            const DWORD chain =
                doc.AddLineType(new SPlanLineType(CString(u"chain"), SPlanLineType::kDashDot, 10.0, CString()));
            auto* layer = new SPlanLayer(CString(u"P"), dash, SPlanColor(1));
            doc.Add(layer);
            // Lines 50 mm long on the sheet.
            layer->Add(new SPlanLine(GPoint2d(0, 10 / scale), GPoint2d(50 / scale, 10 / scale), kPlanNoID,
                                     SPlanColor::ByParent));
            layer->Add(new SPlanLine(GPoint2d(0, 20 / scale), GPoint2d(50 / scale, 20 / scale), chain,
                                     SPlanColor::ByParent));
            const std::unique_ptr<SDrawkit> back = plantest::PlanOfDxf(plantest::DxfOfPlan(doc, version));
            EXPECT_DOUBLE_EQ(back->GetScale(), scale);
            for (const char16_t* name : {u"dash", u"chain"}) {
                const SPlanLineType* before = doc.GetLineType(CString(name));
                const SPlanLineType* after = back->GetLineType(CString(name));
                ASSERT_NE(after, nullptr);
                std::vector<double> pattern;
                for (int i = 0; i < before->GetSize(); ++i) pattern.push_back((*before)[i]);
                std::vector<double> got;
                for (int i = 0; i < after->GetSize(); ++i) got.push_back((*after)[i]);
                EXPECT_EQ(Lengths(got), Lengths(pattern)) << "line type " << CString(name).ToUtf8();
            }
            const auto drawn = DrawnPieces(doc);
            const auto drawnBack = DrawnPieces(*back);
            ASSERT_EQ(drawnBack.size(), drawn.size());
            for (const auto& [y, lengths] : drawn) {
                ASSERT_EQ(drawnBack.count(y), 1u) << y;
                EXPECT_EQ(Lengths(drawnBack.at(y)), Lengths(lengths)) << "the line at " << y;
            }
        }
    }
}

// A drawing ezdxf writes with a line-type scale other than 1 is taken with
// dashes as long on the sheet as ezdxf draws them in the drawing's units,
// at the scale the drawing is taken at.
TEST(PlanDocumentDxf, LineTypesOfADrawingFromElsewhereAreAsLongAsEzdxfDrawsThem) {
    struct Case {
        const char* version;
        const char* ltscale;
        const char* width;
        const char* height;
        double scale;  // the scale the limits give
    };
    const Case cases[] = {
        {"R2000", "10", "42050", "29700", 0.02},
        {"R12", "10", "841", "594", 1.0},
        {"R2000", "100", "84100", "59400", 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + ", $LTSCALE " + c.ltscale + ", limits " + c.width + " x " + c.height);
        dxftest::TempDir dir;
        const std::string path = dir.File("ezdxf.dxf");
        bool skip = false;
        plantest::ScriptOnFiles("ezdxf_dashed_drawing.py", {path, c.version, c.ltscale, c.width, c.height}, skip);
        if (skip) GTEST_SKIP() << "ezdxf cannot be used with /usr/bin/python3";
        // What ezdxf draws: each line's name and its on and off lengths.
        std::map<std::string, std::vector<double>> theirs;
        std::istringstream lines(plantest::ScriptOnFiles("plan_dxf_line_types.py", {path}, skip));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            long y = 0;
            std::string name;
            if (line.rfind("FILE ", 0) == 0 || !(fields >> y >> name)) continue;
            for (double d; fields >> d;) theirs[name].push_back(d * c.scale);
        }
        ASSERT_EQ(theirs.size(), 2u);
        SDxfData data;
        ASSERT_TRUE(dxftest::ReadDrawing(data, path));
        SDrawkit doc(SFormType(), 1.0);
        ASSERT_TRUE(doc.MakeDrawkit(data));
        EXPECT_DOUBLE_EQ(doc.GetScale(), c.scale);
        for (const auto& [name, lengths] : theirs) {
            SCOPED_TRACE(name);
            const SPlanLineType* type = doc.GetLineType(dxftest::Wide(name));
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(Lengths(OnOff(*type)), Lengths(lengths));
        }
    }
}

}  // namespace

namespace {

TEST(PlanDocumentDxf, LayerWithoutLineTypeIsWrittenContinuous) {
    SDrawkit doc(SFormType(), 0.02);  // no line types at all
    doc.Add(new SPlanLayer(CString(u"A"), 0x7fffffff, SPlanColor::Red));
    SDxfData data;
    doc.MakeDxfData(&data);
    ASSERT_EQ(data.GetLayerSize(), 1);
    EXPECT_EQ(data.GetLayer(0)->GetLineType(), CString(u"CONTINUOUS"));
    EXPECT_NE(data.GetLineType(u"CONTINUOUS"), nullptr);

    SDrawkit back(SFormType(), 0.02);
    back.MakeDrawkit(data);
    ASSERT_NE(back.GetLayer(CString(u"A")), nullptr);
    EXPECT_EQ(back.GetLayer(CString(u"A"))->GetLineTypeID(), back.GetLineTypeID(u"CONTINUOUS"));
}

}  // namespace
