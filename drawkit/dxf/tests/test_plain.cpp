// LINE, POINT, SOLID and 3DFACE: golden group sequences per version,
// reading (also inside blocks and the ENTITIES section) and comparisons.
#include <gtest/gtest.h>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/tests/dxftest.h"

using dxftest::ErrorOf;
using dxftest::Files;

namespace {

// The entity as the first entity of a new drawing (handle 14), written alone.
std::string WriteEntity(SDxfObject* entity, int version, bool points = false) {
    SDxfData data;
    data.Add(entity);
    Files files;
    SDxfFile file(version);
    file.SetWritePoint(points);
    return files.Written(file, [&](SDxfFile& f) { EXPECT_TRUE(entity->WriteDxf(f)); });
}

template <class T>
void ReadEntity(T& entity, const std::string& bytes) {
    Files files;
    SDxfFile file;
    files.OpenRead(file, bytes);
    EXPECT_TRUE(entity.ReadDxf(file));
}

std::string Handle(int version) { return version == 257 ? " 5\nF\n 100\nAcDbEntity\n" : " 5\n25\n 100\nAcDbEntity\n"; }

TEST(DxfLine, WrittenPerVersion) {
    for (int version : {0, 256, 257, 258}) {
        auto* line = new SDxfLine(1.5, 2, 3, -4.25, u"WALL", u"DASHED", SDxfColor(12));
        const std::string head = " 0\nLINE\n" + (version >= 257 ? Handle(version) : std::string());
        const std::string color = version == 0 ? " 62\n1\n" : " 62\n12\n";
        const std::string marker = version >= 257 ? " 100\nAcDbLine\n" : "";
        EXPECT_EQ(WriteEntity(line, version), head + " 8\nWALL\n 6\nDASHED\n" + color + " 67\n0\n" + marker +
                                                  " 10\n1.5\n 20\n2.0\n 30\n0.0\n 11\n3.0\n 21\n-4.25\n 31\n0.0\n")
            << version;
    }
    auto* plain = new SDxfLine(GPoint2d(0, 0), GPoint2d(1, 1), u"0", u"", SDxfColor(256));
    EXPECT_EQ(WriteEntity(plain, 256), " 0\nLINE\n 8\n0\n 67\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n1.0\n 31\n0.0\n");
}

TEST(DxfLine, ReadingAndItsLayerCheck) {
    SDxfLine line;
    ReadEntity(line, " 5\n2A\n 8\nL\n 10\n1\n 20\n2\n 30\n3\n 11\n4\n 21\n5\n 31\n6\n 62\n1000\n 67\n1\n 39\n5\n 0\nLINE\n");
    EXPECT_EQ(line.GetLayer().ToUtf8(), "L");
    EXPECT_TRUE(line.GetLineType().IsEmpty());
    EXPECT_EQ(static_cast<int>(line.GetColor()), 488);
    EXPECT_TRUE(line.IsPaperSpace());
    EXPECT_DOUBLE_EQ(line.GetStart().z, 3.0);
    EXPECT_DOUBLE_EQ(line.GetEnd().x, 4.0);
    SRect2d r = SDxfLine(5, 1, 2, 3, u"0", u"", 7).GetRect();
    EXPECT_DOUBLE_EQ(r.left, 2.0);
    EXPECT_DOUBLE_EQ(r.top, 1.0);
    EXPECT_DOUBLE_EQ(r.right, 5.0);
    EXPECT_DOUBLE_EQ(r.bottom, 3.0);

    SDxfLine noLayer;
    Files files;
    SDxfFile file;
    files.OpenRead(file, " 10\n1\n 0\nLINE\n");
    EXPECT_EQ(ErrorOf([&] { noLayer.ReadDxf(file); }), "無効なレイヤー名です");
}

TEST(DxfLine, ComparesEndsWithinTheTolerance) {
    SDxfLine a(0, 0, 1, 1, u"A", u"", 1);
    SDxfLine b(0.0001, 0, 1, 1.0001, u"B", u"X", 2);
    SDxfLine c(0.00011, 0, 1, 1, u"A", u"", 1);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    b = SLine2d(GPoint2d(7, 8), GPoint2d(9, 10));
    EXPECT_DOUBLE_EQ(b.GetEnd().y, 10.0);
    EXPECT_EQ(b.GetLayer().ToUtf8(), "B");
}

TEST(DxfPoint, WrittenOnlyWithTheOptionAndWithoutZBeforeAc1012) {
    EXPECT_EQ(WriteEntity(new SDxfPoint(1, 2, 3, u"P", 256), 258, false), "");
    EXPECT_EQ(WriteEntity(new SDxfPoint(1, 2, 3, u"P", 256), 256, true), " 0\nPOINT\n 8\nP\n 67\n0\n 10\n1.0\n 20\n2.0\n");
    EXPECT_EQ(WriteEntity(new SDxfPoint(1, 2, 3, u"P", 3), 258, true),
              " 0\nPOINT\n 5\n25\n 100\nAcDbEntity\n 8\nP\n 62\n3\n 67\n0\n 100\nAcDbPoint\n 10\n1.0\n 20\n2.0\n 30\n3.0\n");
    EXPECT_DOUBLE_EQ(SDxfPoint(1, 2, 3, u"P", 3).GetRect().right, 0.0);
}

TEST(DxfSolid, CornersInOutlineOrder) {
    const SDxfSolid solid(GPoint3d(0, 0, 0), GPoint3d(1, 0, 0), GPoint3d(1, 1, 0), GPoint3d(0, 1, 0), u"S", 7);
    EXPECT_EQ(WriteEntity(new SDxfSolid(solid), 256), " 0\nSOLID\n 8\nS\n 62\n7\n 67\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
                                       " 11\n1.0\n 21\n0.0\n 31\n0.0\n 12\n0.0\n 22\n1.0\n 32\n0.0\n"
                                       " 13\n1.0\n 23\n1.0\n 33\n0.0\n");
    const std::string r14 = WriteEntity(new SDxfSolid(solid), 258);
    EXPECT_NE(r14.find(" 62\n7\n 67\n0\n 100\nAcDbTrace\n 10\n"), std::string::npos);

    SDxfSolid read;
    ReadEntity(read, " 8\nS\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n 12\n0\n 22\n1\n 13\n1\n 23\n1\n 0\nENDSEC\n");
    EXPECT_DOUBLE_EQ(read.GetPoint(2).x, 1.0);  // the file's 13
    EXPECT_DOUBLE_EQ(read.GetPoint(3).x, 0.0);  // the file's 12
    // No group 62 is by layer, as the writer leaves it out for colour 256;
    // a new solid still starts with colour 7.
    EXPECT_EQ(static_cast<int>(read.GetColor()), 256);
    EXPECT_EQ(static_cast<int>(SDxfSolid().GetColor()), 7);
    SDxfSolid same(read);
    EXPECT_NE(same, read);  // identity
    EXPECT_EQ(read, read);
    SDxfSolid triangle(GPoint3d(0, 0, 0), GPoint3d(2, 0, 0), GPoint3d(0, 3, 0), u"T", 1);
    EXPECT_DOUBLE_EQ(triangle.GetPoint(3).y, 3.0);
    EXPECT_DOUBLE_EQ(triangle.GetRect().right, 2.0);
    EXPECT_DOUBLE_EQ(triangle.GetRect().bottom, 3.0);
}

TEST(Dxf3DFace, EdgeFlagsAndPaperSpaceComeLast) {
    auto* face = new SDxf3DFace(GPoint3d(0, 0, 1), GPoint3d(1, 0, 1), GPoint3d(1, 1, 1), u"F", 256);
    face->SetEdgeFlags(5);
    EXPECT_EQ(WriteEntity(face, 257), " 0\n3DFACE\n 5\nF\n 100\nAcDbEntity\n 8\nF\n 100\nAcDbFace\n"
                                      " 10\n0.0\n 20\n0.0\n 30\n1.0\n 11\n1.0\n 21\n0.0\n 31\n1.0\n"
                                      " 12\n1.0\n 22\n1.0\n 32\n1.0\n 13\n1.0\n 23\n1.0\n 33\n1.0\n 67\n0\n 70\n5\n");
    SDxf3DFace read;
    ReadEntity(read, " 8\nF\n 70\n3\n 12\n9\n 0\nEOF\n");
    EXPECT_EQ(read.GetEdgeFlags(), 3);
    EXPECT_DOUBLE_EQ(read.GetPoint(3).x, 9.0);
    EXPECT_EQ(static_cast<int>(read.GetColor()), 256);
    SDxfSolid solid(GPoint3d(1, 1, 0), GPoint3d(2, 1, 0), GPoint3d(2, 2, 0), u"S", 5);
    read = static_cast<const SDxfObject&>(solid);
    EXPECT_EQ(read.GetEdgeFlags(), 3);  // kept
    EXPECT_EQ(read.GetLayer().ToUtf8(), "S");
    SDxf3DFace fromSolid(solid);
    EXPECT_EQ(fromSolid.GetEdgeFlags(), 0);
    EXPECT_EQ(static_cast<int>(fromSolid.GetColor()), 5);
}

TEST(DxfEntitiesSection, KnownEntitiesAreReadAndOthersSkipped) {
    SDxfData data;
    Files files;
    SDxfFile file;
    file.SetShowInterface(false);
    files.OpenRead(file,
                   " 0\nSECTION\n 2\nENTITIES\n"
                   " 0\nLINE\n 8\n0\n 10\n0\n 20\n0\n 11\n10\n 21\n0\n"
                   " 0\nVIEWPORT\n 8\n0\n 10\n1000\n"
                   " 0\n3DFACE\n 8\n0\n 10\n0\n 11\n1\n 12\n1\n 13\n0\n"
                   " 0\nLINE\n 8\n0\n 10\n10\n 20\n0\n 11\n10\n 21\n5\n"
                   " 0\nENDSEC\n"
                   " 0\nSECTION\n 2\nBLOCKS\n 0\nBLOCK\n 8\n\n 2\nDoor\n 3\nDOOR2\n 70\n3\n"
                   " 0\n3DFACE\n 8\n0\n 0\nPOINT\n 8\n0\n 0\nENDBLK\n 5\n21\n 0\nENDSEC\n 0\nEOF\n");
    ASSERT_TRUE(data.ReadDxf(file));
    ASSERT_EQ(data.GetSize(), 3);
    EXPECT_NE(dynamic_cast<SDxfLine*>(data[0]), nullptr);
    EXPECT_NE(dynamic_cast<SDxf3DFace*>(data[1]), nullptr);
    const SRect2d r = data.GetRect();
    EXPECT_DOUBLE_EQ(r.right, 10.0);
    EXPECT_DOUBLE_EQ(r.bottom, 5.0);
    ASSERT_EQ(data.GetBlockSize(), 1);
    const SDxfBlock* block = data.GetBlock(0);
    EXPECT_EQ(block->GetName().ToUtf8(), "Door");
    EXPECT_EQ(block->GetLayer().ToUtf8(), "0");
    EXPECT_EQ(block->GetType(), SDxfBlock::kOrdinary);
    ASSERT_EQ(block->GetSize(), 1);
    EXPECT_NE(dynamic_cast<const SDxfPoint*>((*block)[0]), nullptr);
    ASSERT_EQ(file.m_messages.GetSize(), 1);
    EXPECT_EQ(file.m_messages[0].ToUtf8(), "不明なオブジェクト タイプ 3DFACE は無視されました");
    EXPECT_EQ(block->GetHandle(1), 0x21u);
}

}  // namespace
