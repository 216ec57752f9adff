// The line types the members of a group are drawn in: by layer (the line
// type of the layer they are drawn on) or by block (the line type of their
// group's insert), from the DXF drawing they come from, in the plan view and
// in every version of the plan's DXF drawing as other programs draw it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QString>

#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/tests/plan_dxf.h"

namespace {

using LineTypesByHeight = std::map<long, std::string>;

const int kMemberVersions[] = {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14};

std::string Upper(const CString& name) {
    return QString::fromUtf16(name.GetString(), name.GetLength()).toUpper().toStdString();
}

bool SamePieces(const SArray<GPoints2d>& a, const SArray<GPoints2d>& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (int i = 0; i < a.GetSize(); ++i) {
        if (a[i].GetSize() != b[i].GetSize()) return false;
        for (int k = 0; k < a[i].GetSize(); ++k)
            if (std::fabs(a[i][k].x - b[i][k].x) > 1e-9 || std::fabs(a[i][k].y - b[i][k].y) > 1e-9) return false;
    }
    return true;
}

// The line type whose dashes the plan view draws of a line: "solid" for
// one piece over the whole outline, else the upper-case name of the first
// of the document's line types with dashes that gives these pieces.
std::string DrawnIn(const SDrawkit& doc, const SPlanPolyline& line) {
    const SPlanDrawData* data = line.GetDrawData();
    if (!data) return "?";
    SArray<GPoints2d> whole;
    whole.Add(data->outline);
    if (SamePieces(data->lines, whole)) return "solid";
    const SArray<DWORD> ids = doc.GetLineTypeIDs();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const SPlanLineType* type = doc.GetLineType(ids[i]);
        if (!type || type->GetSize() == 0) continue;
        if (SamePieces(type->GetDrawLines(data->outline), data->lines)) return Upper(type->GetName());
    }
    return "?";
}

// What the plan view draws: each line, groups opened, by the height of its
// start in the model.
LineTypesByHeight PlanViewLineTypes(SDrawkit& doc) {
    doc.Update();
    LineTypesByHeight drawn;
    std::function<void(const SPlanObject&)> walk = [&](const SPlanObject& object) {
        if (const auto* group = dynamic_cast<const SPlanGroup*>(&object)) {
            for (int i = 0; i < group->GetSize(); ++i) walk(*(*group)[i]);
        } else if (const auto* line = dynamic_cast<const SPlanPolyline*>(&object)) {
            drawn[std::lround(line->GetGlobalFrame().GetPoint(0).y)] = DrawnIn(doc, *line);
        }
    };
    for (int i = 0; i < doc.GetSize(); ++i)
        for (int j = 0; j < doc[i]->GetSize(); ++j) walk(*(*doc[i])[j]);
    return drawn;
}

// What ezdxf draws of each file, by path; `skip` when ezdxf cannot be used.
std::map<std::string, LineTypesByHeight> EzdxfLineTypes(const std::vector<std::string>& paths, bool& skip) {
    std::map<std::string, LineTypesByHeight> byPath;
    std::istringstream lines(plantest::ScriptOnFiles("plan_dxf_line_types.py", paths, skip));
    std::string line, path;
    while (std::getline(lines, line)) {
        if (line.rfind("FILE ", 0) == 0) {
            path = line.substr(5);
            byPath[path];
            continue;
        }
        std::istringstream fields(line);
        long y = 0;
        std::string name;
        if (fields >> y >> name) byPath[path][y] = name;
    }
    return byPath;
}

// The plan view draws `expected`, and so does every version of its DXF
// drawing in ezdxf and the plan drawing read back from each, and the drawing
// `source` it was read from when given.
void ExpectDrawnEverywhere(SDrawkit& plan, const LineTypesByHeight& expected,
                           const std::string& source = std::string()) {
    EXPECT_EQ(PlanViewLineTypes(plan), expected) << "the plan view";
    dxftest::TempDir dir;
    std::vector<std::string> paths;
    if (!source.empty()) {
        paths.push_back(dir.File("source.dxf"));
        dxftest::PutBytes(paths.back(), source);
    }
    for (int version : kMemberVersions) {
        const std::string bytes = plantest::DxfOfPlan(plan, version);
        paths.push_back(dir.File(("v" + std::to_string(version) + ".dxf").c_str()));
        dxftest::PutBytes(paths.back(), bytes);
        EXPECT_EQ(PlanViewLineTypes(*plantest::PlanOfDxf(bytes)), expected) << "read back of " << version;
    }
    bool skip = false;
    const std::map<std::string, LineTypesByHeight> theirs = EzdxfLineTypes(paths, skip);
    if (skip) GTEST_SKIP() << "ezdxf cannot be used with /usr/bin/python3";
    for (const std::string& path : paths) {
        const auto found = theirs.find(path);
        ASSERT_NE(found, theirs.end()) << path;
        EXPECT_EQ(found->second, expected) << "ezdxf's drawing of " << path;
    }
}

std::string MemberLine(const char* layer, const char* lineType, int y) {
    const std::string at = std::to_string(y);
    return " 0\nLINE\n 8\n" + std::string(layer) + "\n" + (*lineType ? " 6\n" + std::string(lineType) + "\n" : "") +
           " 10\n0\n 20\n" + at + "\n 30\n0\n 11\n100\n 21\n" + at + "\n 31\n0\n";
}

std::string MemberInsert(const char* block, const char* layer, const char* lineType, int y) {
    return " 0\nINSERT\n 8\n" + std::string(layer) + "\n" + (*lineType ? " 6\n" + std::string(lineType) + "\n" : "") +
           " 2\n" + block + "\n 10\n0\n 20\n" + std::to_string(y) + "\n 30\n0\n";
}

std::string MemberBlock(const char* name, const std::string& entities) {
    return " 0\nBLOCK\n 8\n0\n 2\n" + std::string(name) + "\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n" + entities +
           " 0\nENDBLK\n 8\n0\n";
}

// A drawing of R12 with the line types DASHED, DOTTED and CENTER, and
// CONTINUOUS when `continuous`, whose layer L1 is drawn in `layerType`, with
// a block OUTER on layer 0 inserted on L1 in `insertType` and a line on L1 in
// `insertType` beside it (y 100). OUTER holds lines by layer (y 0), by block
// (10), without a line type (20) and in CENTER (30), and inserts of INNER by
// layer (40), by block (50) and in CENTER (60); INNER holds a line by block
// and one by layer, 5 apart.
std::string DrawingOfMembers(const char* layerType, const char* insertType, bool continuous) {
    const std::string inner = MemberLine("0", "BYBLOCK", 0) + MemberLine("0", "BYLAYER", 5);
    const std::string outer = MemberLine("0", "BYLAYER", 0) + MemberLine("0", "BYBLOCK", 10) +
                              MemberLine("0", "", 20) + MemberLine("0", "CENTER", 30) +
                              MemberInsert("INNER", "0", "BYLAYER", 40) + MemberInsert("INNER", "0", "BYBLOCK", 50) +
                              MemberInsert("INNER", "0", "CENTER", 60);
    const std::string solid =
        continuous ? " 0\nLTYPE\n 2\nCONTINUOUS\n 70\n0\n 3\nSolid\n 72\n65\n 73\n0\n 40\n0.0\n" : "";
    return " 0\nSECTION\n 2\nHEADER\n 9\n$ACADVER\n 1\nAC1009\n 0\nENDSEC\n 0\nSECTION\n 2\nTABLES\n"
           " 0\nTABLE\n 2\nLTYPE\n 70\n4\n"
           " 0\nLTYPE\n 2\nDASHED\n 70\n0\n 3\n__ __\n 72\n65\n 73\n2\n 40\n7.0\n 49\n5.0\n 49\n-2.0\n"
           " 0\nLTYPE\n 2\nDOTTED\n 70\n0\n 3\n. .\n 72\n65\n 73\n2\n 40\n2.0\n 49\n0.5\n 49\n-1.5\n"
           " 0\nLTYPE\n 2\nCENTER\n 70\n0\n 3\n_ . _\n 72\n65\n 73\n4\n 40\n12.0\n"
           " 49\n6.0\n 49\n-2.0\n 49\n2.0\n 49\n-2.0\n"
           + solid +
           " 0\nENDTAB\n 0\nTABLE\n 2\nLAYER\n 70\n2\n"
           " 0\nLAYER\n 2\n0\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n"
           " 0\nLAYER\n 2\nL1\n 70\n0\n 62\n1\n 6\n" + std::string(layerType) + "\n 0\nENDTAB\n 0\nENDSEC\n"
           " 0\nSECTION\n 2\nBLOCKS\n" + MemberBlock("INNER", inner) + MemberBlock("OUTER", outer) + " 0\nENDSEC\n"
           " 0\nSECTION\n 2\nENTITIES\n" + MemberInsert("OUTER", "L1", insertType, 0) +
           MemberLine("L1", insertType, 100) + " 0\nENDSEC\n 0\nEOF\n";
}

}  // namespace

// A block on layer 0 inserted on a layer: its members by layer are drawn in
// that layer's line type, those by block in the insert's, in the plan view,
// in every version of the plan's DXF drawing as ezdxf draws it, and in the
// plan drawing read back from each. By block outside any block, the insert
// and a line beside it are drawn continuous, also where the drawing holds no
// continuous line type.
TEST(PlanDxfMemberLineTypes, MembersByLayerAndByBlockAreDrawnAsTheirDrawingDrawsThem) {
    struct Case {
        const char* layerType;
        const char* insertType;
        bool continuous;
        LineTypesByHeight drawn;
    };
    const LineTypesByHeight byBlock = {{0, "DOTTED"},   {10, "solid"},  {20, "DOTTED"}, {30, "CENTER"},
                                       {40, "DOTTED"},  {45, "DOTTED"}, {50, "solid"},  {55, "DOTTED"},
                                       {60, "CENTER"},  {65, "DOTTED"}, {100, "solid"}};
    const Case cases[] = {
        {"CONTINUOUS", "DASHED", true,
         {{0, "solid"}, {10, "DASHED"}, {20, "solid"}, {30, "CENTER"}, {40, "solid"}, {45, "solid"},
          {50, "DASHED"}, {55, "solid"}, {60, "CENTER"}, {65, "solid"}, {100, "DASHED"}}},
        {"DOTTED", "DASHED", true,
         {{0, "DOTTED"}, {10, "DASHED"}, {20, "DOTTED"}, {30, "CENTER"}, {40, "DOTTED"}, {45, "DOTTED"},
          {50, "DASHED"}, {55, "DOTTED"}, {60, "CENTER"}, {65, "DOTTED"}, {100, "DASHED"}}},
        {"DOTTED", "BYLAYER", true,
         {{0, "DOTTED"}, {10, "DOTTED"}, {20, "DOTTED"}, {30, "CENTER"}, {40, "DOTTED"}, {45, "DOTTED"},
          {50, "DOTTED"}, {55, "DOTTED"}, {60, "CENTER"}, {65, "DOTTED"}, {100, "DOTTED"}}},
        {"DOTTED", "BYBLOCK", true, byBlock},
        {"DOTTED", "ByBlock", false, byBlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("layer ") + c.layerType + ", insert " + c.insertType +
                     (c.continuous ? "" : ", no continuous line type"));
        const std::string source = DrawingOfMembers(c.layerType, c.insertType, c.continuous);
        const std::unique_ptr<SDrawkit> plan = plantest::PlanOfDxf(source);
        ExpectDrawnEverywhere(*plan, c.drawn, source);
    }
}

// A plan holding line types named as the by-layer and by-block markers (as
// plans read before they were taken as markers do): what is drawn in them is
// drawn in the plan view as every version of its DXF drawing, which writes
// them as the markers, draws it, and as the plan drawing read back from each:
// by layer in the line type of the layer, by block in the group's,
// continuous outside any group.
TEST(PlanDxfMemberLineTypes, LineTypesNamedAsTheMarkersAreDrawnAsTheirDxfDrawingsDrawThem) {
    SDrawkit doc(SFormType(), 0.01);
    const DWORD dash = doc.AddLineType(new SPlanLineType(CString(u"dash"), SPlanLineType::kDotted, 2.0, CString()));
    const DWORD chain = doc.AddLineType(new SPlanLineType(CString(u"chain"), SPlanLineType::kDashDot, 10.0, CString()));
    const DWORD byLayer = doc.AddLineType(new SPlanLineType(CString(u"ByLayer"), SPlanLineType::kSolid, 0.0, CString()));
    const DWORD byBlock = doc.AddLineType(new SPlanLineType(CString(u"byblock"), SPlanLineType::kSolid, 0.0, CString()));
    auto* layer = new SPlanLayer(CString(u"P"), dash, SPlanColor(1));
    doc.Add(layer);
    const auto line = [](int y, DWORD type) { return new SPlanLine(GPoint2d(0, y), GPoint2d(5000, y), type, SPlanColor::ByParent); };
    layer->Add(line(0, byLayer));
    layer->Add(line(100, byBlock));
    layer->Add(line(200, kPlanNoID));
    const auto group = [&](const char16_t* name, DWORD type, std::vector<SPlanObject*> members) {
        auto* g = new SPlanGroup(CString(name), 0.0);
        layer->Add(g);
        SPArray<SPlanObject> list;
        for (SPlanObject* member : members) list.Add(member);
        g->Group(list);
        g->SetLineType(type);
    };
    group(u"G", chain, {line(300, byLayer), line(400, byBlock), line(500, kPlanNoID)});
    group(u"H", byLayer, {line(600, kPlanNoID)});
    group(u"K", byBlock, {line(700, kPlanNoID)});
    const LineTypesByHeight drawn = {{0, "DASH"},   {100, "solid"}, {200, "DASH"}, {300, "DASH"},
                                     {400, "CHAIN"}, {500, "CHAIN"}, {600, "DASH"}, {700, "solid"}};
    ExpectDrawnEverywhere(doc, drawn);
}
