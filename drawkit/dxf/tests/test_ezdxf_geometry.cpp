// World geometry through reading, writing and plan import, checked by an
// independent DXF library (ezdxf, data/ezdxf_geometry.py with the system's
// Python): drawings made by ezdxf with arcs, circles, ellipses and polylines
// seen from below, bulges from 1e-6 to 1e3, short arcs, control-point
// splines and attributes aligned between two points are read, written in
// every flavour and through a plan drawing, and every curve of the written
// file lies within 1e-6 of the drawing's extent of the original curve and
// back, with no audit error. An architect's drawing adds attributes of every
// vertical alignment, radius, diameter and ordinate dimensions, hatches
// bounded by line, arc, elliptic arc and spline edges (their written
// boundaries against the points of ezdxf's curve of each edge) and
// multiline texts seen from below. Skipped when ezdxf is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "drawkit/plan/document.h"

namespace {

const std::string kScript = std::string(KIV_TEST_DATA) + "/ezdxf_geometry.py";

std::string RunScript(const std::string& args, int* status) { return dxftest::RunPython(kScript, args, status); }

bool Read(SDxfData& data, const std::string& path) { return dxftest::ReadDrawing(data, path); }

bool Write(SDxfData& data, const std::string& path, int version) {
    SDxfFile file(version);
    if (!file.Open(dxftest::Wide(path), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return false;
    const bool ok = data.WriteDxf(file);
    file.Close();
    return ok;
}

class EzdxfGeometry : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        if (s_dir) return;
        s_dir = std::make_unique<dxftest::TempDir>();
        const std::string folder = s_dir->File("");
        s_output = RunScript("make '" + folder.substr(0, folder.size() - 1) + "'", &s_status);
    }
    void SetUp() override {
        if (s_status == 77 || s_status == 127)
            GTEST_SKIP() << "ezdxf cannot be used with /usr/bin/python3: " << s_output;
        ASSERT_EQ(s_status, 0) << s_output;
    }
    // ezdxf's check of a written file against the fixture.
    // Versions without ELLIPSE write ellipses as polylines through points at
    // the interior-angle steps: those are held to 1e-5 of the extent.
    // Versions without HATCH draw a pattern as lines in a block and a solid
    // fill only when it is a triangle or a quadrilateral: the curved solid
    // hatches are left out of the check there. The Jw_cad flavour writes a
    // dimension as the entities of its block.
    static void ExpectSameGeometry(const std::string& original, const std::string& written, bool curvesOnly,
                                   int version) {
        int status = 0;
        std::string options = version < DXF_VERSION_R13 ? " loose=E4,E5" : "";
        if (version < DXF_VERSION_R14) options += " skip=HS,H6";
        if (version == DXF_VERSION_JWCAD) options += " exploded";
        const std::string out = RunScript(
            "check '" + original + "' '" + written + "'" + (curvesOnly ? " curves" : "") + options, &status);
        ASSERT_EQ(status, 0) << out;
        EXPECT_NE(out.find("AUDIT errors=0\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
        EXPECT_NE(out.find("DONE"), std::string::npos) << out;
    }
    static std::string Fixture() { return s_dir->File((std::string(GetParam()) + ".dxf").c_str()); }

    static std::unique_ptr<dxftest::TempDir> s_dir;
    static std::string s_output;
    static int s_status;
};
std::unique_ptr<dxftest::TempDir> EzdxfGeometry::s_dir;
std::string EzdxfGeometry::s_output;
int EzdxfGeometry::s_status = -1;

TEST_P(EzdxfGeometry, KeptInEveryFlavour) {
    for (int version : {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14}) {
        SCOPED_TRACE(version);
        SDxfData data;
        ASSERT_TRUE(Read(data, Fixture()));
        const std::string out = s_dir->File((std::string(GetParam()) + "-" + std::to_string(version) + ".dxf").c_str());
        ASSERT_TRUE(Write(data, out, version));
        ExpectSameGeometry(Fixture(), out, false, version);
    }
}

// Through a plan drawing a text keeps its point, direction and row of
// alignment (top, middle, bottom): the plan anchors a text on three rows,
// the bottom one being the baseline, so that baseline and bottom come back
// alike.
TEST_P(EzdxfGeometry, KeptThroughAPlanDrawing) {
    for (int version : {DXF_VERSION_R12, DXF_VERSION_R14}) {
        SCOPED_TRACE(version);
        SDxfData data;
        ASSERT_TRUE(Read(data, Fixture()));
        SDrawkit plan(SFormType(), 1.0);
        ASSERT_TRUE(plan.MakeDrawkit(data));
        SDxfData back;
        plan.MakeDxfData(&back);
        const std::string out =
            s_dir->File((std::string(GetParam()) + "-plan-" + std::to_string(version) + ".dxf").c_str());
        ASSERT_TRUE(Write(back, out, version));
        ExpectSameGeometry(Fixture(), out, true, version);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EzdxfGeometry, ::testing::Values("fixture", "fixture12", "architect"));

// Drawings in which something seen from above vanished or moved (a solid
// hatch whose path repeats its first vertex, a circle in an upright plane,
// a polyface mesh, a text seen from below, texts of inserts placed
// mirrored, which the Jw_cad flavour writes where the inserts put them):
// what ezdxf sees from above in what every flavour writes of each
// (data/ezdxf_seen_from_above.py) is what it sees in the drawing.
TEST(EzdxfSeenFromAbove, EveryFlavourWritesWhatTheDrawingShows) {
    const std::string script = std::string(KIV_TEST_DATA) + "/ezdxf_seen_from_above.py";
    dxftest::TempDir dir;
    {
        // A block of a text and a line, inserted as it is and mirrored every way.
        SDxfData made;
        auto* block = new SDxfBlock(u"B", GPoint3d(1, 2, 0), u"0", u"", SDxfColor(256));
        made.Add(block);
        for (int base : {0x000, 0x002, 0x201}) {
            auto* text = new SDxfText(u"AB", GPoint3d(4, 3 + 5 * base / 0x100, 0), base, u"0", u"", 256);
            text->SetHeight(2.5);
            text->SetAngle(SRadian(30.0));
            block->Add(text);
        }
        block->Add(new SDxfLine(1, 2, 9, 2, u"0", u"", 256));
        const double scales[][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 20}, {-1, -1, 0}, {-2, 2, 45}};
        for (int i = 0; i < 5; ++i) {
            auto* insert = new SDxfInsert(u"B", GPoint3d(40 * i, 0, 0), SRadian(scales[i][2]), 1.0, u"0", u"", 256);
            insert->SetScales(GPoint3d(scales[i][0], scales[i][1], 1));
            made.Add(insert);
        }
        ASSERT_TRUE(Write(made, dir.File("mirrored-insert-texts.dxf"), DXF_VERSION_R12));
    }
    for (const std::string& original :
         {std::string(KIV_TEST_DATA) + "/hatch-solid-square-closing-vertex.dxf",
          std::string(KIV_TEST_DATA) + "/circle-in-vertical-plane.dxf",
          std::string(KIV_TEST_DATA) + "/polyface-two-faces.dxf",
          std::string(KIV_TEST_DATA) + "/text-negative-extrusion.dxf", dir.File("mirrored-insert-texts.dxf")}) {
        SCOPED_TRACE(original);
        const std::string name = std::filesystem::path(original).stem().string();
        SDxfData data;
        ASSERT_TRUE(Read(data, original));
        std::string written;
        for (int version : {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14}) {
            const std::string out = dir.File((name + "-" + std::to_string(version) + ".dxf").c_str());
            ASSERT_TRUE(Write(data, out, version));
            written += " '" + out + "'";
        }
        int status = 0;
        const std::string out = dxftest::RunPython(script, "'" + original + "'" + written, &status);
        if (status == 77 || status == 127) GTEST_SKIP() << "ezdxf cannot be used with /usr/bin/python3: " << out;
        ASSERT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
        EXPECT_NE(out.find("DONE"), std::string::npos) << out;
    }
}

}  // namespace
