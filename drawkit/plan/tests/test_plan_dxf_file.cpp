// Whole plans through DXF files: a reference plan with every kind of plan
// object is exported, written in each output flavour, read back and imported
// again; the files are compared with the reference files kept with the
// tests, and ezdxf (when installed) finds in them the entities our reader
// finds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxfhatch.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "drawkit/plan/arcdim.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/hatching.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/strdim.h"
#include "drawkit/plan/text.h"

using dxftest::Files;

namespace {

GFrame2d Frame(std::initializer_list<GPoint2d> points, bool closed) {
    GFrame2d f;
    for (const GPoint2d& p : points) f.Add(p);
    f.SetLoop(closed);
    return f;
}

// The reference plan: two layers, every kind of plan object, a nested group.
void BuildReference(SDrawkit& doc) {
    doc.AddLineType(new SPlanLineType(CString(u"Continuous"), 0, 10.0, CString()));
    const DWORD dash = doc.AddLineType(new SPlanLineType(CString(u"dash"), 1, 4.0, CString()));
    doc.AddLineType(new SPlanLineType(CString(u"chain"), 2, 10.0, CString()));
    auto* walls = new SPlanLayer(CString(u"壁"), 0x7fffffff, SPlanColor::Red);
    auto* dims = new SPlanLayer(CString(u"寸法"), dash, SPlanColor::Green);
    doc.Add(walls);
    doc.Add(dims);

    walls->Add(new SPlanLine(GPoint2d(0, 0), GPoint2d(5000, 0), 0x7fffffff, SPlanColor()));
    walls->Add(new SPlanPolyline(Frame({{0, 1000}, {2000, 1000}, {2000, 3000}}, false), dash, SPlanColor::Blue));
    walls->Add(new SPlanRectangle(SRectangle(SRect2d(3000, 1000, 4000, 1500)), 0x7fffffff, SPlanColor()));
    walls->Add(new SPlanArc(GPoint2d(6000, 0), 500, SRadian(0.0), SRadian(90.0), 0x7fffffff, SPlanColor()));
    walls->Add(new SPlanCircle(GPoint2d(7000, 0), 250, 0x7fffffff, SPlanColor::Cyan));
    auto* lines = new SPlanHatching(Frame({{0, 4000}, {1000, 4000}, {1000, 5000}, {0, 5000}}, true), 0x7fffffff,
                                    SPlanColor());
    lines->SetHatchingType(SPlanHatching::kHorizontal, 15);
    walls->Add(lines);
    auto* fill = new SPlanHatching(Frame({{2000, 4000}, {3000, 4000}, {3000, 5000}, {2000, 5000}}, true), 0x7fffffff,
                                   SPlanColor());
    fill->SetHatchingType(0, 15);
    fill->SetFillColor(SPlanHatching::kFilled);
    walls->Add(fill);
    walls->Add(new SPlanText(CString(u"壁A"), GPoint2d(500, 500), 3.0, 0, SRadian(), 0x7fffffff, SPlanColor()));

    auto* inner = new SPlanGroup(CString(u"IN"), 0.0);
    walls->Add(inner);
    SPArray<SPlanObject> a;
    a.Add(new SPlanCircle(GPoint2d(8000, 2000), 100, 0x7fffffff, SPlanColor()));
    inner->Group(a);
    auto* box = new SPlanGroup(CString(u"BOX"), 0.0);
    walls->Add(box);
    SPArray<SPlanObject> b;
    b.Add(new SPlanLine(GPoint2d(7500, 1500), GPoint2d(8500, 1500), 0x7fffffff, SPlanColor()));
    b.Add(inner);
    box->Group(b);

    dims->Add(new SPlanStrDim(GPoint2d(0, -1000), GPoint2d(5000, -1000), GPoint2d(0, 0), GPoint2d(5000, 0),
                              0x7fffffff, SPlanColor()));
    auto* arc = new SPlanArcDim(0x7fffffff, SPlanColor());
    dims->Add(arc);
    arc->New(GPoint2d(9000, 0), SRadian(0.0));
}

std::string Kind(const SPlanObject* o) {
    if (const auto* g = dynamic_cast<const SPlanGroup*>(o)) {
        std::string s = "group(";
        for (int i = 0; i < g->GetSize(); ++i) s += (i ? "," : "") + Kind((*g)[i]);
        return s + ")";
    }
    if (dynamic_cast<const SPlanHatching*>(o)) return "hatching";
    if (dynamic_cast<const SPlanPolyline*>(o)) return "outline";
    if (dynamic_cast<const SPlanText*>(o)) return "text";
    if (dynamic_cast<const SPlanStrDim*>(o)) return "strdim";
    if (dynamic_cast<const SPlanArcDim*>(o)) return "arcdim";
    return "other";
}

// Layer by layer, the kinds of the objects as a sorted list.
std::string Describe(const SDrawkit& doc) {
    std::string s;
    for (int i = 0; i < doc.GetSize(); ++i) {
        const SPlanLayer* layer = doc[i];
        std::multiset<std::string> kinds;
        for (int j = 0; j < layer->GetSize(); ++j) kinds.insert(Kind((*layer)[j]));
        s += layer->GetName().ToUtf8() + ":";
        for (const std::string& k : kinds) s += " " + k;
        s += "\n";
    }
    return s;
}

std::string Write(SDxfData& data, int version, Files& files) {
    SDxfFile file(version);
    return files.Written(file, [&](SDxfFile& f) { EXPECT_TRUE(data.WriteDxf(f)); });
}

bool Read(SDxfData& data, const std::string& bytes, Files& files) {
    SDxfFile file;
    file.SetShowInterface(false);
    files.OpenRead(file, bytes);
    return data.ReadDxf(file);
}

const int kVersions[] = {0, 256, 257, 258};

std::string ReferencePath(int version) {
    return std::string(KIV_TEST_DATA) + "/reference_" + std::to_string(version) + ".dxf";
}

// What comes back of the reference plan: AC1014 gives the same objects;
// the older versions write the hatch pattern as a block of lines, which comes
// back as a group; the Jw_cad flavour breaks blocks and dimensions up.
std::string Expected(int version) {
    const std::string dims = "寸法: arcdim strdim\n";
    switch (version) {
        case 0: {
            std::string outlines;
            for (int i = 0; i < 14; ++i) outlines += " outline";
            return "壁: hatching" + outlines + " text\n寸法:" + outlines + " text text\n";
        }
        case 258:
            return "壁: group(outline,group(outline)) hatching hatching outline outline outline outline outline text\n" +
                   dims;
        default:
            return "壁: group(outline,group(outline)) group(outline,outline,outline) hatching outline outline outline"
                   " outline outline text\n" +
                   dims;
    }
}

struct RoundTrip {
    explicit RoundTrip(int version) : doc(SFormType(1, SFormType::kLandscape), 0.02), back(SFormType(), 1.0) {
        BuildReference(doc);
        doc.MakeDxfData(&out);
        bytes = Write(out, version, files);
        ok = Read(in, bytes, files) && back.MakeDrawkit(in);
    }
    SDrawkit doc;
    SDxfData out;
    Files files;
    std::string bytes;
    SDxfData in;
    SDrawkit back;
    bool ok = false;
};

TEST(PlanDxfFile, ReferencePlanThroughEveryFlavour) {
    for (int version : kVersions) {
        RoundTrip trip(version);
        ASSERT_TRUE(trip.ok) << version;
        EXPECT_EQ(Describe(trip.back), Expected(version)) << version;
        EXPECT_DOUBLE_EQ(trip.back.GetScale(), 0.02);
        EXPECT_EQ(trip.back.GetFormType().GetWidth(), 841);
        EXPECT_NE(trip.back.GetLineType(CString(u"chain")), nullptr);
        ASSERT_NE(trip.back.GetLayer(CString(u"寸法")), nullptr);
        EXPECT_EQ(trip.back.GetLayer(CString(u"寸法"))->GetColor(), SPlanColor(SPlanColor::Green));
    }
}

TEST(PlanDxfFile, ReferencePlanKeepsItsGeometryInAC1014) {
    RoundTrip trip(258);
    ASSERT_TRUE(trip.ok);
    const SPlanLayer* walls = trip.back.GetLayer(CString(u"壁"));
    ASSERT_NE(walls, nullptr);
    SRectangle before(SRadian(0.0)), after(SRadian(0.0));
    trip.doc.GetLayer(CString(u"壁"))->GetObjectRect(before, false);
    walls->GetObjectRect(after, false);
    for (int i : {0, 3}) {
        EXPECT_NEAR(after[i].x, before[i].x, 1e-6);
        EXPECT_NEAR(after[i].y, before[i].y, 1e-6);
    }
    const SPlanGroup* box = nullptr;
    for (int i = 0; i < walls->GetSize() && !box; ++i) box = dynamic_cast<const SPlanGroup*>((*walls)[i]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetSize(), 2);
    EXPECT_NEAR(box->GetRect().Width(), 1000.0, 1e-6);
}

// The files written for the reference plan, kept with the tests. Setting
// KIV_UPDATE_REFERENCE writes them anew (after a deliberate change of the
// writer).
TEST(PlanDxfFile, ReferenceFilesAreWrittenUnchangedAndReadBack) {
    for (int version : kVersions) {
        RoundTrip trip(version);
        const std::string path = ReferencePath(version);
        if (std::getenv("KIV_UPDATE_REFERENCE")) dxftest::PutBytes(path, trip.bytes);
        const std::string reference = dxftest::GetBytes(path);
        ASSERT_FALSE(reference.empty()) << path;
        EXPECT_EQ(trip.bytes, reference) << version;
        SDxfData in;
        Files files;
        ASSERT_TRUE(Read(in, reference, files));
        SDrawkit back(SFormType(), 1.0);
        ASSERT_TRUE(back.MakeDrawkit(in));
        EXPECT_EQ(Describe(back), Expected(version)) << version;
    }
}

// ---- ezdxf ----------------------------------------------------------------------------

std::string RunCounts(const std::string& args, int* status) {
    return dxftest::RunPython(std::string(KIV_TEST_DATA) + "/plan_dxf_counts.py", args, status);
}

std::string DxfType(const SDxfObject* o) {
    if (dynamic_cast<const SDxfDimension*>(o)) return "DIMENSION";
    if (dynamic_cast<const SDxfInsert*>(o)) return "INSERT";
    if (dynamic_cast<const SDxfHatching*>(o)) return "HATCH";
    if (dynamic_cast<const SDxfSolid*>(o)) return "SOLID";
    if (dynamic_cast<const SDxfLine*>(o)) return "LINE";
    return "";
}

TEST(PlanDxfFile, EzdxfFindsTheEntitiesWeWrite) {
    // One run of the script for the files of every flavour.
    dxftest::TempDir dir;
    std::map<std::string, std::map<std::string, int>> ours;
    std::map<std::string, int> totals;
    std::string args;
    for (int version : kVersions) {
        RoundTrip trip(version);
        ASSERT_TRUE(trip.ok);
        const std::string path = dir.File(("plan" + std::to_string(version) + ".dxf").c_str());
        dxftest::PutBytes(path, trip.bytes);
        args += " '" + path + "'";
        for (int i = 0; i < trip.in.GetSize(); ++i) {
            const std::string type = DxfType(trip.in[i]);
            if (!type.empty()) ++ours[path][type];
        }
        totals[path] = trip.in.GetSize();
    }
    int status = 0;
    const std::string out = RunCounts(args, &status);
    if (status == 77 || status == 127) GTEST_SKIP() << "ezdxf cannot be used: " << out;
    ASSERT_EQ(status, 0) << out;
    std::map<std::string, std::map<std::string, int>> theirs;
    std::istringstream lines(out);
    std::string line, path;
    while (std::getline(lines, line)) {
        const size_t total = line.find(" total=");
        if (total != std::string::npos) {
            path = line.substr(0, total);
            ASSERT_EQ(totals.count(path), 1u) << line;
            EXPECT_NE(line.find(" total=" + std::to_string(totals[path]) + " "), std::string::npos) << out;
            EXPECT_NE(line.find(" audit=0"), std::string::npos) << out;
            theirs[path];
            continue;
        }
        const size_t blank = line.find(' ');
        if (blank == std::string::npos || line.rfind("audit:", 0) == 0) continue;
        const std::string type = line.substr(0, blank);
        if (type == "DIMENSION" || type == "INSERT" || type == "HATCH" || type == "SOLID" || type == "LINE")
            theirs[path][type] = std::stoi(line.substr(blank + 1));
    }
    EXPECT_EQ(theirs, ours) << out;
}

}  // namespace
