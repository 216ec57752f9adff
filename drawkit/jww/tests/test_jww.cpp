// Jw_cad drawing reader: file layout by version, class-tagged object
// records, object records, bounding rectangles, dense areas, damaged files
// and the real drawings.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "drawkit/jww/data.h"
#include "drawkit/plan/tests/plan_bytes.h"

using plantest::Bytes;
using plantest::Rec;

namespace {

constexpr double kPi = 3.14159265358979323846;

Bytes StoreData(SJwwData& d) {
    return plantest::Store([&](CArchive& ar) { d.Serialize(ar); });
}

std::unique_ptr<SJwwData> LoadData(const Bytes& b, ULONGLONG* left = nullptr) {
    auto d = std::make_unique<SJwwData>();
    plantest::Load(b, [&](CArchive& ar) {
        d->Serialize(ar);
        if (left) *left = ar.GetBytesLeft();
    });
    return d;
}

template <class T>
Bytes StoreObject(T& o, int version) {
    return plantest::Store([&](CArchive& ar) { o.Serialize(ar, version); });
}

template <class T>
void LoadObject(const Bytes& b, T& o, int version) {
    plantest::Load(b, [&](CArchive& ar) { o.Serialize(ar, version); });
}

int CauseOf(const Bytes& b) {
    try {
        LoadData(b);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

Bytes ReadFile(const std::string& name) {
    std::ifstream f(std::string(KIV_TEST_DATA) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

SJwwLine* AddLine(SJwwData& d, double x1, double y1, double x2, double y2) {
    auto* l = new SJwwLine(1, 1, 0, 0, 0);
    l->m_start = GPoint2d(x1, y1);
    l->m_end = GPoint2d(x2, y2);
    l->SetJwwData(&d);
    d.m_objects.Add(l);
    return l;
}

// A drawing that uses every object kind, so that the layout of each is
// walked at the version given.
void Fill(SJwwData& d, DWORD version) {
    d.m_nVersion = version;
    d.m_strMemo = "memo";
    d.m_nPaper = 3;
    d.m_groups[2].m_strName = u"通り芯";
    d.m_groups[2].m_layers[5].m_strName = u"壁";
    d.m_groups[2].m_dScale = 50.0;
    d.m_marks[7] = SJwwMark(1.5, GPoint2d(2, 3), 4);
    d.m_lineStyles[13] = SJwwLineStyle(0xF0F0F0F0, 32, 1, 2);
    d.m_sxfPens[256] = SJwwSxfPenInfo(0x123456, 1, 1, 5);
    d.m_sxfPens[256].m_strName = u"赤";
    d.m_sxfLineStyles[32].m_strName = u"破線";
    d.m_sxfLineStyles[32].m_nSegments = 2;
    d.m_sxfLineStyles[32].m_dSegments[1] = 4.0;
    d.m_nHead24[4] = 9;
    d.m_dHead25b = 7.0;
    d.m_nHead26[1] = 8;
    d.m_dHead14[1] = 6.0;
    d.m_dHead17 = 5.0;
    AddLine(d, 0, 0, 100, 50)->m_nPenWidth = 3;
    auto* arc = new SJwwArc(1, 2, 0, 1, 2);
    arc->m_center = GPoint2d(10, 10);
    arc->m_dRadius = 5;
    arc->m_start.SetRadian(0.5);
    arc->m_end.SetRadian(1.5);
    arc->m_dAxisAngle = -0.25;
    arc->m_dRatio = 1.0;
    d.m_objects.Add(arc);
    auto* pt = new SJwwPoint(1, 1, 0, 0, 0);
    pt->m_pos = GPoint2d(1, 2);
    pt->m_nCode = 3;
    pt->m_dAngle = 45.0;
    d.m_objects.Add(pt);
    auto* text = new SJwwText(1, 2, 0, 0, 0);
    text->m_end = GPoint2d(30, 4);
    text->m_nKind = 5 | SJwwText::kFlag1;
    text->m_dSizeX = text->m_dSizeY = 4;
    text->m_strFont = u"ＭＳ ゴシック";
    text->m_strText = u"階段";
    d.m_objects.Add(text);
    auto* solid = new SJwwSolid(1, 10, 0, 0, 0);
    solid->m_pt[2] = GPoint2d(3, 3);
    solid->m_nColor = 0xFF00FF;
    d.m_objects.Add(solid);
    auto* dim = new SJwwDimension(1, 1, 0, 0, 0);
    dim->m_line.m_end = GPoint2d(1000, 0);
    dim->m_text.m_strText = u"1000";
    dim->m_nSxfMode = 2;
    dim->m_points[1].m_nCode = 5;
    d.m_objects.Add(dim);
    auto* ins = new SJwwInsert(1, 1, 0, 0, 0);
    ins->m_nNumber = 7;
    ins->m_dScaleX = 2;
    ins->m_dScaleY = 1;
    d.m_objects.Add(ins);
    auto* block = new SJwwBlock(1, 1, 0, 0, 0);
    block->m_nNumber = 7;
    block->m_time = CTime(1700000000);
    block->m_strName = u"柱";
    auto* inner = new SJwwLine(1, 1, 0, 0, 0);
    inner->m_end = GPoint2d(10, 10);
    block->m_children.Add(inner);
    d.m_blocks.Add(block);
    if (version >= 700) {
        auto* bmp = new SJwwBitmap(u"a.png");
        bmp->m_image = {1, 2, 3};
        d.m_bitmaps.Add(bmp);
        d.m_bitmaps.Add(new SJwwBitmap(u"empty.bmp"));
    }
}

}  // namespace

TEST(JwwData, EachVersionReadsAndWritesBackTheSameBytes) {
    std::map<DWORD, size_t> sizes;
    for (DWORD v : {0u, 222u, 223u, 225u, 230u, 299u, 300u, 350u, 351u, 419u, 420u, 699u, 700u}) {
        SCOPED_TRACE(v);
        SJwwData d;
        Fill(d, v);
        const Bytes b = StoreData(d);
        ULONGLONG left = 1;
        auto back = LoadData(b, &left);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(StoreData(*back), b);
        EXPECT_EQ(back->m_objects.GetSize(), 7);
        EXPECT_EQ(back->m_groups[2].m_strName, CStringW(u"通り芯"));
        EXPECT_EQ(back->m_groups[2].m_layers[5].m_strName, CStringW(u"壁"));
        EXPECT_EQ(back->m_strMemo, CStringA("memo"));
        auto* arc = static_cast<SJwwArc*>(back->m_objects[1]);
        EXPECT_EQ(arc->m_dAxisAngle, -0.25);
        EXPECT_NEAR(arc->m_end.GetRadian(), 1.5, 1e-12);
        sizes[v] = b.size();
    }
    // Version gates, seen in the sizes of the same drawing.
    EXPECT_EQ(sizes[223] - sizes[222], 5 * 4 + 5 * 8u);
    EXPECT_EQ(sizes[225] - sizes[223], 4 * 8u);
    EXPECT_EQ(sizes[230] - sizes[225], 8u);
    // 300: step 14, four more marks and a DWORD in each, step 17.
    EXPECT_EQ(sizes[300] - sizes[299], 16 + 4 * 24 + 8 * 4 + 44 + 12u);
    // 351: every base record two bytes longer (a dimension holds three, a block with its child two).
    EXPECT_EQ(sizes[351] - sizes[350], 2u * 11);
    EXPECT_EQ(sizes[700] - sizes[699], 4 + (6 + 8 + 3) + (10 + 8u));
}

TEST(JwwData, OlderVersionsKeepTheDefaultsOfWhatTheyDoNotHold) {
    SJwwData d;
    Fill(d, 299);
    auto at299 = LoadData(StoreData(d));
    EXPECT_EQ(at299->m_marks[7].m_dValue, 0.0);
    EXPECT_EQ(at299->m_dHead14[1], 0.0);
    EXPECT_EQ(at299->m_dHead17, 0.0);
    EXPECT_EQ(at299->m_sxfPens[256].m_nColor, 0xFFFFFFu);
    EXPECT_TRUE(at299->m_sxfLineStyles[32].m_strName.IsEmpty());
    EXPECT_EQ(at299->m_lineStyles[13].m_nPattern, 0xF0F0F0F0u);
    // Style 0 and 1 never come from the file.
    d.m_lineStyles[1].m_nPattern = 0x12345678;
    EXPECT_EQ(LoadData(StoreData(d))->m_lineStyles[1].m_nPattern, 0xFFFFFFFFu);

    SJwwData d2;
    Fill(d2, 420);
    auto at420 = LoadData(StoreData(d2));
    EXPECT_EQ(at420->m_marks[7].m_nValue, 4u);
    EXPECT_EQ(at420->m_sxfPens[256].m_nColor, 0x123456u);
    EXPECT_EQ(at420->m_sxfPens[256].m_strName, CStringW(u"赤"));
    EXPECT_EQ(at420->m_sxfLineStyles[32].m_dSegments[1], 4.0);
    auto* dim = static_cast<SJwwDimension*>(at420->m_objects[5]);
    EXPECT_EQ(dim->m_nSxfMode, 2);
    EXPECT_EQ(dim->m_points[1].m_nCode, 5u);
    EXPECT_EQ(dim->m_text.m_strText, CStringW(u"1000"));
    auto* block = static_cast<SJwwBlock*>(at420->m_blocks[0]);
    EXPECT_EQ(block->m_time.GetTime(), 1700000000);
    EXPECT_EQ(block->m_strName, CStringW(u"柱"));
    ASSERT_EQ(block->m_children.GetSize(), 1);
    EXPECT_EQ(block->m_children[0]->GetJwwData(), at420.get());

    SJwwData d3;
    Fill(d3, 419);
    const auto at419 = LoadData(StoreData(d3));
    auto* dim419 = static_cast<SJwwDimension*>(at419->m_objects[5]);
    EXPECT_EQ(dim419->m_nSxfMode, 0);
    EXPECT_EQ(dim419->m_points[1].m_nCode, 0u);
}

TEST(JwwData, NewDrawingHeaderBytes) {
    SJwwData d;
    const Bytes b = StoreData(d);
    // Steps 1 to 13, 15, 16 with four marks, 18 to 23, 28, 29 and two empty counts.
    const size_t groups = 16 * (4 + 4 + 8 + 4 + 16 * 8);
    const size_t expect = 8 + 4 + 1 + 4 + 4 + groups + 14 * 4 + 5 * 4 + 4 + (4 + 16 + 8 + 8 + 8 + 16 + 16) + 256 +
                          16 + (8 + 8 + 4 + 8) + (4 + 8 + 16 + 8 + 16) + 4 * 24 + 11 * 8 + 10 * 8 + 10 * 16 +
                          8 * 16 + 5 * 20 + 4 * 16 + 11 * 4 + 10 * 28 + (3 * 8 + 2 * 4 + 2 * 8 + 4 + 6 * 8) + 2 + 2;
    EXPECT_EQ(b.size(), expect);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 13), Rec().raw("JwwData.", 8).u32(0).u8(0).bytes);
    // The first group: state, value, scale, value, then layer 0 state 2.
    EXPECT_EQ(Bytes(b.begin() + 21, b.begin() + 49), Rec().u32(0).u32(0).f64(0).u32(0).u32(2).u32(0).bytes);
}

TEST(JwwObject, ClassTagsCountClassesAndObjectsTogether) {
    SJwwData d;
    d.m_nVersion = 600;
    AddLine(d, 0, 0, 1, 1);
    AddLine(d, 0, 0, 2, 2);
    const Bytes b = StoreData(d);
    // The objects follow the header; find the first tag.
    const Bytes tag = Rec().u16(0xFFFF).u16(700).u16(8).raw("CDataSen", 8).bytes;
    auto it = std::search(b.begin(), b.end(), tag.begin(), tag.end());
    ASSERT_NE(it, b.end());
    EXPECT_EQ(Bytes(it - 2, it), Rec().u16(2).bytes);  // the count
    const size_t line = 15 + 32;
    // Index 1 the class, 2 the first line: the second line refers to class 1.
    EXPECT_EQ(Bytes(it + 14 + line, it + 16 + line), Rec().u16(0x8001).bytes);
}

TEST(JwwObject, BigClassIndexesBeyondTheWordForm) {
    SJwwData d;
    d.m_nVersion = 600;
    for (int i = 0; i < 0x7FFF; ++i) AddLine(d, 0, 0, i, 1);
    auto* arc = new SJwwArc(1, 1, 0, 0, 0);
    arc->m_dRadius = 1;
    d.m_objects.Add(arc);
    auto* arc2 = new SJwwArc(1, 1, 0, 0, 0);
    d.m_objects.Add(arc2);
    const Bytes b = StoreData(d);
    auto back = LoadData(b);
    ASSERT_EQ(back->m_objects.GetSize(), 0x7FFF + 2);
    EXPECT_TRUE(back->m_objects[0x8000]->IsKindOf(RUNTIME_CLASS(SJwwArc)));
    // The second arc's class (map index 0x8001) in the big form.
    const Bytes big = Rec().u16(0x7FFF).u32(0x80000000u | 0x8001).bytes;
    EXPECT_NE(std::search(b.begin(), b.end(), big.begin(), big.end()), b.end());
    EXPECT_EQ(StoreData(*back), b);
}

TEST(JwwObject, BaseRecordGrowsAtVersion351) {
    SJwwObject o(7, 9, 3, 4, 5);
    o.m_nValue = 0x01020304;
    o.m_nFlag = 6;
    EXPECT_EQ(StoreObject(o, 350), Rec().u32(0x01020304).u8(7).u16(9).u16(4).u16(5).u16(6).bytes);
    EXPECT_EQ(StoreObject(o, 351), Rec().u32(0x01020304).u8(7).u16(9).u16(3).u16(4).u16(5).u16(6).bytes);
}

TEST(JwwObject, ArcAnglesFromStartAndSweep) {
    auto arcRecord = [](double start, double sweep, DWORD circle) {
        return Rec().u32(0).u8(1).u16(1).u16(0).u16(0).u16(0).f64(10).f64(20).f64(5).f64(start).f64(sweep)
            .f64(0.3).f64(1).u32(circle).bytes;
    };
    SJwwArc a;
    LoadObject(arcRecord(30 * kPi / 180, -60 * kPi / 180, 0), a, 300);
    EXPECT_NEAR(a.m_start.GetAngle(), 330, 1e-9);
    EXPECT_NEAR(a.m_end.GetAngle(), 30, 1e-9);
    EXPECT_EQ(a.m_dAxisAngle, 0.3);

    SJwwArc c;
    LoadObject(arcRecord(0, 2 * kPi, 1), c, 300);
    EXPECT_NEAR(c.m_start.GetRadian(), c.m_end.GetRadian(), 1e-12);
    const SRect2d r = c.GetObjectRect();
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right, 15);
    EXPECT_EQ(r.top, 15);
    EXPECT_EQ(r.bottom, 25);
    // The full circle is written with a sweep of 0.
    EXPECT_EQ(StoreObject(c, 300), arcRecord(0, 0, 1));

    // 350 to 10 degrees runs through 0 and reaches centre.x + r.
    SJwwArc w;
    w.m_center = GPoint2d(10, 20);
    w.m_dRadius = 5;
    w.m_start.SetAngle(350);
    w.m_end.SetAngle(10);
    const SRect2d rw = w.GetObjectRect();
    EXPECT_DOUBLE_EQ(rw.right, 15);
    EXPECT_NEAR(rw.left, 10 + 5 * std::cos(10 * kPi / 180), 1e-9);
    EXPECT_NEAR(rw.bottom - rw.top, 10 * std::sin(10 * kPi / 180), 1e-9);
    // An arc of no sweep without the circle flag has no rectangle.
    w.m_end.SetAngle(350);
    EXPECT_TRUE(w.GetObjectRect().IsRectNull());
    // 45 to 135 passes 90 only.
    w.m_start.SetAngle(45);
    w.m_end.SetAngle(135);
    EXPECT_DOUBLE_EQ(w.GetObjectRect().bottom, 25);
}

TEST(JwwObject, TextKindDecoding) {
    struct Case {
        DWORD stored, kind, written;
    } cases[] = {
        {10005, 5 | SJwwText::kFlag1, 10005},
        {20003, 3 | SJwwText::kFlag2, 20003},
        {30001, 1 | SJwwText::kFlag1, 10001},
        {5, 5, 5},
        {40002, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(SJwwText::DecodeKind(c.stored), c.kind);
        EXPECT_EQ(SJwwText::EncodeKind(c.kind), c.written);
    }
    SJwwText t(1, 2, 0, 3, 4);
    t.m_start = GPoint2d(5, 6);
    t.m_end = GPoint2d(1, 2);
    t.m_nKind = 5 | SJwwText::kFlag1;
    t.m_dAngle = 90;
    t.m_strFont = u"ＭＳ";
    t.m_strText = u"A";
    const Bytes b = StoreObject(t, 300);
    EXPECT_EQ(b, Rec().u32(0).u8(1).u16(2).u16(3).u16(4).u16(0).f64(5).f64(6).f64(1).f64(2).u32(10005).f64(0)
                      .f64(0).f64(0).f64(90).u8(4).raw("\x82\x6c\x82\x72", 4).str("A").bytes);
    const SRect2d r = t.GetObjectRect();
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 6);
}

TEST(JwwObject, PointsAndSolids) {
    SJwwPoint p(55, 1, 0, 0, 0);
    p.m_pos = GPoint2d(1, 2);
    p.m_dAngle = 30;
    EXPECT_EQ(StoreObject(p, 300).size(), 13 + 16 + 4u);  // code 0: pen style 1, no mark fields
    EXPECT_EQ(p.m_nPenStyle, 1);
    p.m_nCode = 2;
    EXPECT_EQ(StoreObject(p, 251).size(), 13 + 16 + 4u);
    const Bytes b = StoreObject(p, 300);
    EXPECT_EQ(b.size(), 13 + 16 + 4 + 4 + 8 + 8u);
    EXPECT_EQ(b[4], 100);
    SJwwPoint back;
    LoadObject(b, back, 300);
    EXPECT_EQ(back.m_nCode, 2u);
    EXPECT_DOUBLE_EQ(back.GetAngle().GetAngle(), 30);
    EXPECT_EQ(back.GetObjectRect().left, 1);

    SJwwSolid s9(1, 9, 0, 0, 0), s10(1, 10, 0, 0, 0);
    for (int i = 0; i < 4; ++i) s9.m_pt[i] = GPoint2d(i, 10 * i);
    s9.m_pt[1] = GPoint2d(-5, 3);
    s10.m_nColor = 0x00FF00;
    EXPECT_EQ(StoreObject(s10, 300).size(), StoreObject(s9, 300).size() + 4);
    // Corners in the order 1, 4, 2, 3.
    const Bytes sb = StoreObject(s9, 300);
    EXPECT_EQ(Bytes(sb.begin() + 13, sb.end()),
              Rec().f64(0).f64(0).f64(3).f64(30).f64(-5).f64(3).f64(2).f64(20).bytes);
    const SRect2d r = s9.GetObjectRect();
    EXPECT_EQ(r.left, -5);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 30);
}

TEST(JwwObject, GroupsLayersAndBlockReferences) {
    SJwwData d;
    d.m_groups[3].m_layers[4].m_strName = u"x";
    SJwwLine l(1, 1, 0, 4, 3);
    l.SetJwwData(&d);
    EXPECT_EQ(l.GetGroup(), &d.m_groups[3]);
    EXPECT_EQ(l.GetLayer(), &d.m_groups[3].m_layers[4]);
    l.m_nGroup = 16;
    EXPECT_EQ(l.GetGroup(), nullptr);
    EXPECT_EQ(l.GetLayer(), nullptr);
    l.m_nGroup = 0;
    l.m_nLayer = 16;
    EXPECT_EQ(l.GetLayer(), nullptr);

    auto* b1 = new SJwwBlock();
    b1->m_nNumber = 4;
    auto* child = new SJwwLine();
    child->m_start = GPoint2d(0, 0);
    child->m_end = GPoint2d(10, 5);
    b1->m_children.Add(child);
    auto* b2 = new SJwwBlock();
    b2->m_nNumber = 4;
    d.m_blocks.Add(b1);
    d.m_blocks.Add(b2);
    EXPECT_EQ(d.GetBlock(4), b1);
    EXPECT_EQ(d.GetBlock(5), nullptr);

    SJwwInsert ins;
    ins.SetJwwData(&d);
    ins.m_nNumber = 5;
    EXPECT_TRUE(ins.GetObjectRect().IsRectNull());
    ins.m_nNumber = 4;
    ins.m_dScaleX = 2;
    ins.m_dScaleY = 1;
    ins.m_dAngle = kPi / 2;
    ins.m_pos = GPoint2d(100, 200);
    // (0..20, 0..5) turned a quarter: (-5..0, 0..20), then moved.
    const SRect2d r = ins.GetObjectRect();
    EXPECT_EQ(r.left, 95);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.bottom, 220);
}

TEST(JwwData, DenseAreas) {
    SArray<SRect2d> rects;
    SJwwData d;
    for (int i = 0; i < 99; ++i) AddLine(d, i, 0, i + 1.5, 1);
    EXPECT_EQ(d.GetLayoutRect(rects), 0);
    AddLine(d, 99, 0, 100.5, 1);
    d.m_objects.Add(new SJwwObject());  // no rectangle: skipped
    EXPECT_EQ(d.GetLayoutRect(rects), 1);
    EXPECT_EQ(rects[0].left, 0);
    EXPECT_EQ(rects[0].right, 100.5);
    EXPECT_EQ(rects[0].bottom, 1);

    // Two areas of 150: the one standing nearer the head comes first; a
    // larger one comes before both.
    SJwwData two;
    for (int i = 0; i < 150; ++i) AddLine(two, 1000 + i, 1000, 1001 + i, 1001);
    for (int i = 0; i < 150; ++i) AddLine(two, i, 0, i + 1, 1);
    for (int i = 0; i < 160; ++i) AddLine(two, 5000, 5000 + i, 5001, 5001 + i);
    rects.RemoveAll();
    EXPECT_EQ(two.GetLayoutRect(rects), 3);
    EXPECT_EQ(rects[0].left, 5000);
    EXPECT_EQ(rects[1].left, 1000);
    EXPECT_EQ(rects[2].left, 0);
}

TEST(JwwData, DamagedFiles) {
    SJwwData d;
    Fill(d, 700);
    const Bytes good = StoreData(d);

    Bytes badSig = good;
    badSig[7] = '!';
    EXPECT_EQ(CauseOf(badSig), CArchiveException::badIndex);

    const Bytes tag = Rec().u16(0xFFFF).u16(700).u16(9).raw("CDataEnko", 9).bytes;
    Bytes unknown = good;
    auto it = std::search(unknown.begin(), unknown.end(), tag.begin(), tag.end());
    ASSERT_NE(it, unknown.end());
    it[6 + 5] = 'X';  // "CDataXnko"
    EXPECT_EQ(CauseOf(unknown), CArchiveException::badClass);

    // Cut everywhere: every cut raises end of file, and what was read is
    // freed with the drawing (checked by the sanitizers).
    for (size_t n = 0; n < good.size(); n += (n < 64 ? 1 : 7)) {
        EXPECT_EQ(CauseOf(Bytes(good.begin(), good.begin() + static_cast<long>(n))), CArchiveException::endOfFile)
            << n;
    }
    // A count larger than what the stream holds is refused before anything is made.
    SJwwData empty;
    empty.m_nVersion = 600;
    Bytes huge = StoreData(empty);
    huge.resize(huge.size() - 4);
    Rec r;
    r.u16(0xFFFF).u32(0x10000000).u16(0);
    huge.insert(huge.end(), r.bytes.begin(), r.bytes.end());
    EXPECT_EQ(CauseOf(huge), CArchiveException::endOfFile);

    // A block definition where an object stands, or an object among the
    // block definitions: class mismatch.
    SJwwData mix;
    mix.m_nVersion = 600;
    mix.m_blocks.Add(new SJwwLine());
    EXPECT_EQ(CauseOf(StoreData(mix)), CArchiveException::badClass);
}

TEST(JwwData, DeeplyNestedBlocksAreRefused) {
    SJwwData d;
    d.m_nVersion = 600;
    auto* top = new SJwwBlock();
    d.m_blocks.Add(top);
    SJwwBlock* cur = top;
    for (int i = 0; i < SJwwData::kMaxBlockDepth + 2; ++i) {
        auto* next = new SJwwBlock();
        cur->m_children.Add(next);
        cur = next;
    }
    EXPECT_EQ(CauseOf(StoreData(d)), CArchiveException::genericException);
}

TEST(JwwData, BitmapFormatsByName) {
    EXPECT_STREQ(SJwwBitmap::FormatOfName(u"a.PNG"), "bmp");
    EXPECT_STREQ(SJwwBitmap::FormatOfName(u"a.jpeg"), "jpeg");
    EXPECT_STREQ(SJwwBitmap::FormatOfName(u"a.b.jpg"), "jpeg");
    EXPECT_STREQ(SJwwBitmap::FormatOfName(u"a.png"), "png");
    EXPECT_STREQ(SJwwBitmap::FormatOfName(u"a.gif"), "gif");
    EXPECT_STREQ(SJwwBitmap::FormatOfName(u"noext"), "bmp");
}

TEST(JwwData, RealDrawingsReadToTheirLastByte) {
    struct Case {
        const char* file;
        DWORD version;
        std::map<std::string, int> kinds;
        int blocks;
        int blockChildren;
    } cases[] = {
        {"Test1.jww", 600, {{"CDataEnko", 4}, {"CDataMoji", 36}, {"CDataSen", 1642}, {"CDataTen", 4}}, 0, 0},
        {"Test2.jww", 600, {{"CDataEnko", 4}, {"CDataMoji", 23}, {"CDataSen", 38}, {"CDataTen", 6}}, 0, 0},
        {"2blocks.jww", 700, {{"CDataBlock", 2}, {"CDataMoji", 6}}, 2, 4},
        {"non_block.jww", 700, {{"CDataEnko", 2}, {"CDataMoji", 6}, {"CDataSen", 4}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes b = ReadFile(c.file);
        ASSERT_FALSE(b.empty());
        ULONGLONG left = 1;
        auto d = LoadData(b, &left);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(d->m_nVersion, c.version);
        std::map<std::string, int> kinds;
        for (INT_PTR i = 0; i < d->m_objects.GetSize(); ++i)
            ++kinds[d->m_objects[i]->GetRuntimeClass()->m_lpszClassName];
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(d->m_blocks.GetSize(), c.blocks);
        int children = 0;
        for (INT_PTR i = 0; i < d->m_blocks.GetSize(); ++i)
            children += static_cast<int>(static_cast<SJwwBlock*>(d->m_blocks[i])->m_children.GetSize());
        EXPECT_EQ(children, c.blockChildren);
        for (INT_PTR i = 0; i < d->m_objects.GetSize(); ++i) {
            auto* ins = dynamic_cast<SJwwInsert*>(d->m_objects[i]);
            if (ins) EXPECT_NE(d->GetBlock(ins->m_nNumber), nullptr);
        }
        // Written back (narrow strings, dropped values as zeros, schema 700),
        // it reads to the same objects, and writing that gives the same bytes.
        const Bytes again = StoreData(*d);
        auto d2 = LoadData(again, &left);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(d2->m_objects.GetSize(), d->m_objects.GetSize());
        EXPECT_EQ(d2->m_blocks.GetSize(), d->m_blocks.GetSize());
        if (c.version == 600) EXPECT_EQ(again.size(), b.size());
        const Bytes third = StoreData(*d2);
        EXPECT_EQ(third.size(), again.size());
    }
}
