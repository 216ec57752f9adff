// Whole files: a drawing with tables, a block, an insert and the plain
// entities is written, read back and written again; apart from the handles
// (which every write renumbers) the two files are the same.
#include <gtest/gtest.h>

#include <sstream>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfattribute.h"
#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimstyle.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfpolyline.h"
#include "drawkit/dxf/dxfrecords.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/dxf/tests/dxftest.h"

using dxftest::Files;

namespace {

void Build(SDxfData& data) {
    auto* dashed = new SDxfLineType(u"DASHED", u"破線");
    SArray<double> dashes;
    dashes.Add(5.0);
    dashes.Add(-2.5);
    dashed->SetDash(dashes);
    data.GetTable(DXF_TABLE_LTYPE)->Add(dashed);
    auto* wall = new SDxfLayer(u"壁", u"DASHED", SDxfColor(3));
    wall->SetLock(true);
    data.GetTable(DXF_TABLE_LAYER)->Add(wall);
    data.GetTable(DXF_TABLE_STYLE)->Add(new SDxfStyle(u"MINCHO", 0.0, u"txt", u"msmincho", 0.9, SRadian(15.0)));
    data.GetTable(DXF_TABLE_DIMSTYLE)->Add(new SDxfDimStyle(u"STANDARD", 2.5, 0.02, 1.0, 0.5));
    data.GetTable(DXF_TABLE_VPORT)->Add(new SDxfViewPort(u"*ACTIVE", SRect2d(0, 0, 1, 1)));

    auto* door = new SDxfBlock(u"door", GPoint3d(10, 0, 0), u"0", u"", SDxfColor(256));
    data.Add(door);
    door->Add(new SDxfLine(10, 0, 20, 0, u"0", u"BYBLOCK", 0));
    door->Add(new SDxfArc(GPoint3d(10, 0, 0), 10.0, SRadian(0.0), SRadian(90.0), u"0", u"", 256));
    door->Add(new kivDxfBlock(u"D1", u"NO", u"番号", GPoint3d(12, 2, 0), 0, u"0", u"", 256));

    auto* insert = new SDxfInsert(u"DOOR", GPoint3d(100, 50, 0), SRadian(90.0), 2.0, u"壁", u"", 256);
    insert->Add(new kivDxfInsert(u"D-12", u"NO", GPoint3d(104, 52, 0), 0, u"壁", u""));
    data.Add(insert);
    data.Add(new SDxfLine(0, 0, 1000, 0, u"壁", u"", 256));
    data.Add(new SDxfArc(GPoint3d(500, 500, 0), 250.0, SRadian(350.0), SRadian(10.0), u"0", u"DASHED", 1));
    data.Add(new SDxfArc(GPoint3d(0, 0, 0), 30.0, SRadian(0.0), SRadian(0.0), u"0", u"", 256));
    auto* text = new SDxfText(u"通り芯 X1 (50%%d)", GPoint3d(10, 20, 0), 513, u"0", u"MINCHO", 7);
    text->SetHeight(3.5);
    data.Add(text);
    data.Add(new SDxfSolid(GPoint3d(0, 0, 0), GPoint3d(1, 0, 0), GPoint3d(1, 1, 0), GPoint3d(0, 1, 0), u"0", 2));
    GFrame2d frame;
    frame.Add(GPoint2d(0, 0));
    frame.Add(GPoint2d(100, 0));
    frame.Add(GPoint2d(100, 100));
    frame.InsertCircle(1, GPoint2d(120, 50), 1.0);
    frame.SetLoop(true);
    data.Add(new SDxfLWPolyline(frame, u"壁", u"", 256));
    frame.SetLoop(false);
    data.Add(new SDxfPolyline(frame, u"0", u"", 4));
}

std::string Write(SDxfData& data, int version) {
    Files files;
    return files.Written(version, [&](SDxfFile& f) { EXPECT_TRUE(data.WriteDxf(f)); });
}

// The pairs without the handle groups and the handle seed.
std::string WithoutHandles(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string code, value, out;
    bool seed = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        const int c = std::atoi(code.c_str());
        if (c == 5 || c == 105 || c == 330 || c == 340 || c == 350 || (c == 9 && value == "$HANDSEED")) {
            seed = c == 9;
            continue;
        }
        if (seed) seed = false;
        out += code + "\n" + value + "\n";
    }
    return out;
}

void RoundTrip(int version) {
    SDxfData first;
    Build(first);
    const std::string written = Write(first, version);
    SDxfData second;
    Files files;
    SDxfFile file;
    file.SetShowInterface(false);
    files.OpenRead(file, written);
    ASSERT_TRUE(second.ReadDxf(file)) << (file.m_messages.GetSize() ? file.m_messages[0].ToUtf8() : "");
    EXPECT_EQ(file.m_messages.GetSize(), 0);
    EXPECT_EQ(file.GetVersion(), version);
    EXPECT_EQ(second.GetSize(), first.GetSize());
    const std::string again = Write(second, version);
    // Compared line by line, so that a difference shows where it is.
    std::istringstream a(WithoutHandles(again)), b(WithoutHandles(written));
    std::string la, lb;
    int line = 0;
    while (std::getline(b, lb)) {
        ++line;
        ASSERT_TRUE(std::getline(a, la)) << "ends early at line " << line;
        ASSERT_EQ(la, lb) << "line " << line << " of version " << version;
    }
    EXPECT_FALSE(std::getline(a, la)) << "longer than the first";
}

TEST(DxfRoundTrip, Ac1009) { RoundTrip(256); }
TEST(DxfRoundTrip, Ac1012) { RoundTrip(257); }
TEST(DxfRoundTrip, Ac1014) { RoundTrip(258); }

}  // namespace
