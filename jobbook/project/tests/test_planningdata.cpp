// Planning data and drawing sheets: IDs, removal with a sheet's plans, the
// stored records (current and older), sheet and frame settings, frames
// reloaded with their view, and a frame drawn on an image.
#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <iterator>

#include "drawkit/plan/document.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/layoutdata.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/planningdata.h"
#include "jobbook/project/tests/project_test.h"
#include "object/points.h"
#include "platform/gfx/dc.h"

using namespace projecttest;

namespace {

constexpr DWORD kNone = 0x7fffffff;

SDrawkit* Plan(DWORD layout, int type = 0) {
    auto* p = new SDrawkit(layout, CString(u"図面"));
    p->SetType(type);
    return p;
}

Bytes EmptyPlanning(int version) {
    Bytes b;
    b.i32(version).u32(3).u32(4);
    if (version >= 12) {
        b.i32(10);
        for (int i = 0; i < 10; ++i) b.u8(0);
    }
    return b.i32(0).i32(0);
}

std::unique_ptr<SPlanningData> Reload(const Bytes& bytes) {
    auto p = std::make_unique<SPlanningData>();
    EXPECT_TRUE(Load(bytes, [&](CArchive& ar) { p->Serialize(ar); }));
    return p;
}

}  // namespace

TEST(PlanningData, IdsContinueAfterReload) {
    SPlanningData part;
    EXPECT_EQ(part.Add(Plan(kNone)), 0u);
    EXPECT_EQ(part.Add(Plan(kNone)), 1u);
    EXPECT_EQ(part.Add(new SLayoutData), 0u);
    auto back = Reload(Stored([&](CArchive& ar) { part.Serialize(ar); }));
    ASSERT_EQ(back->GetPlanSize(), 2);
    EXPECT_EQ(back->GetDrawkit(DWORD(1))->GetPlanID(), 1u);
    EXPECT_EQ(back->Add(Plan(kNone)), 2u);
    EXPECT_EQ(back->Add(new SLayoutData), 1u);
    EXPECT_EQ(back->GetLayoutData(DWORD(0))->GetLayoutID(), 0u);
}

TEST(PlanningData, StoredRecords) {
    SPlanningData part;
    part.Initialize();
    Bytes empty = EmptyPlanning(12);
    empty[4] = 0, empty[8] = 0;  // fresh counters
    EXPECT_EQ(Stored([&](CArchive& ar) { part.Serialize(ar); }), empty);
    part.GetTemplateFileNames()[1] = u"A1横.kvt";
    const Bytes named = Stored([&](CArchive& ar) { part.Serialize(ar); });
    auto back = Reload(named);
    EXPECT_EQ(back->GetTemplateFileNames()[1], CStringW(u"A1横.kvt"));

    // Version 11: one string skipped, ten empty names; version 10: none.
    auto eleven = Reload(Bytes().i32(11).u32(3).u32(4).str(u"古い").i32(0).i32(0));
    EXPECT_EQ(eleven->GetTemplateFileNames().GetSize(), 10);
    EXPECT_EQ(eleven->GetNextLayoutID(), 4u);
    auto ten = Reload(EmptyPlanning(10));
    EXPECT_EQ(ten->GetNextPlanID(), 3u);

    // Plans of type 1 are dropped on loading; the others keep their order.
    SPlanningData mixed;
    mixed.Add(Plan(kNone, 0));
    mixed.Add(Plan(kNone, 1));
    mixed.Add(Plan(kNone, 0));
    auto kept = Reload(Stored([&](CArchive& ar) { mixed.Serialize(ar); }));
    ASSERT_EQ(kept->GetPlanSize(), 2);
    EXPECT_EQ(kept->GetDrawkit(0)->GetPlanID(), 0u);
    EXPECT_EQ(kept->GetDrawkit(1)->GetPlanID(), 2u);

    for (const Bytes& bad : {Bytes().i32(12).u32(0).u32(0).i32(-1), Bytes().i32(12).u32(0).u32(0).i32(0).i32(9)}) {
        SPlanningData p;
        EXPECT_THROW(Load(bad, [&](CArchive& ar) { p.Serialize(ar); }), CArchiveException);
    }
}

// A sheet or sheet object belongs to one list; a damaged record that names
// one a second time (a reference to it where a new one belongs) is refused,
// and the part keeps what it held: nothing half-read or owned twice stays.
TEST(PlanningData, DamagedListsLeaveThePartAsItWas) {
    const auto readFile = [](const char* name) {
        std::ifstream in(std::string(KIV_TEST_DATA) + "/" + name, std::ios::binary);
        return Bytes(std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    };
    const auto head = [](int sheets) {
        Bytes b = Bytes().i32(12).u32(7).u32(8).i32(10);
        for (int i = 0; i < 10; ++i) b.u8(0);
        return b.i32(0).i32(sheets);
    };
    // A sheet's fields, before its objects' count.
    const Bytes sheet = Bytes().i32(10).u32(0).str(u"平面").u32(1).i32(1).i32(841).i32(594).f64(0.01);
    SLayoutObject object;
    const Bytes objectBody = Stored([&](CArchive& ar) { object.Serialize(ar); });
    // Map indexes: 1 the sheet class, 2 the first sheet, 3 the object class, 4 the first object.
    const Bytes firstSheet = Bytes().cls("SLayoutData", 0x800a).add(sheet).i32(1).cls("SLayoutObject", 0x800a).add(objectBody);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        // Found by fuzzing: the first sheet named again as the sixth.
        {"fuzzed record", readFile("planningdata-sheet-twice.bin")},
        {"sheet twice", head(2).add(firstSheet).u16(2)},
        {"object twice in its sheet", head(1).cls("SLayoutData", 0x800a).add(sheet).i32(2)
                                          .cls("SLayoutObject", 0x800a).add(objectBody).u16(4)},
        {"object of another sheet", head(2).add(firstSheet).u16(0x8001).add(sheet).i32(1).u16(4)},
        {"second sheet cut short", head(2).add(firstSheet).u16(0x8001).add(sheet).i32(1)},
    };
    const Bytes good = head(1).add(firstSheet);
    {
        SPlanningData part;
        ASSERT_TRUE(Load(good, [&](CArchive& ar) { part.Serialize(ar); }));
        ASSERT_EQ(part.GetLayoutSize(), 1);
        ASSERT_EQ(part.GetLayoutData(0)->GetObjectSize(), 1);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SPlanningData part;
        part.Add(Plan(kNone));
        auto* mine = new SLayoutData(CStringW(u"手元"), 0.02, 2);
        part.Add(mine);
        mine->Add(new SLayoutObject);
        const Bytes before = Stored([&](CArchive& ar) { part.Serialize(ar); });
        EXPECT_THROW(Load(c.bytes, [&](CArchive& ar) { part.Serialize(ar); }), CArchiveException);
        EXPECT_EQ(Stored([&](CArchive& ar) { part.Serialize(ar); }), before);
        ASSERT_EQ(part.GetLayoutSize(), 1);
        EXPECT_EQ(part.GetLayoutData(0), mine);
        EXPECT_EQ((*mine)[0]->GetParent(), mine);
    }
    // A sheet loaded over keeps its own name and objects too.
    SLayoutData kept(CStringW(u"手元"), 0.02, 2);
    kept.Add(new SLayoutObject);
    const Bytes keptBytes = Stored([&](CArchive& ar) { kept.Serialize(ar); });
    const Bytes twice = Bytes().add(sheet).i32(2).cls("SLayoutObject", 0x800a).add(objectBody).u16(2);
    EXPECT_THROW(Load(twice, [&](CArchive& ar) { kept.Serialize(ar); }), CArchiveException);
    EXPECT_EQ(Stored([&](CArchive& ar) { kept.Serialize(ar); }), keptBytes);
}

TEST(PlanningData, RemoveLayoutTakesItsPlans) {
    SPlanningData part;
    const DWORD a = part.Add(new SLayoutData), b = part.Add(new SLayoutData);
    part.Add(Plan(b));
    part.Add(Plan(a));
    part.Add(Plan(a));  // adjacent plans of one sheet
    part.Add(Plan(kNone));
    part.Add(Plan(a));
    part.RemoveLayout(a);
    ASSERT_EQ(part.GetPlanSize(), 2);
    EXPECT_EQ(part.GetDrawkit(0)->GetPlanID(), 0u);
    EXPECT_EQ(part.GetDrawkit(1)->GetPlanID(), 3u);
    EXPECT_EQ(part.GetLayoutSize(), 1);
    EXPECT_EQ(part.FindLayout(a), int(kNone));
    part.RemoveLayout(DWORD(77));  // nothing of that ID: nothing removed
    part.RemovePlan(DWORD(77));
    EXPECT_EQ(part.GetPlanSize(), 2);
    EXPECT_THROW(part.RemovePlan(5), CInvalidArgException);
}

TEST(PlanningData, Copies) {
    SPlanningData source;
    source.GetTemplateFileNames()[0] = u"a0.kvt";
    source.Add(new SLayoutData(CStringW(u"一階"), 0.01, 2));
    source.Add(Plan(0));
    SPlanningData copy(nullptr, &source);
    EXPECT_EQ(copy.GetTemplateFileNames()[0], CStringW(u"a0.kvt"));
    EXPECT_EQ(copy.GetDrawkit(0)->GetLayoutID(), 0u);
    EXPECT_EQ(copy.GetNextPlanID(), 1u);
    EXPECT_EQ(copy.GetLayoutData(0)->GetName(), CStringW(u"一階"));
    EXPECT_NE(copy.GetLayoutData(0), source.GetLayoutData(0));
    SPlanningData other;
    other.GetTemplateFileNames()[0] = u"own.kvt";
    other.CopyData(&source);
    EXPECT_EQ(other.GetTemplateFileNames()[0], CStringW(u"own.kvt"));
    EXPECT_EQ(other.GetPlanSize(), 1);
}

// ---- sheets ----

TEST(LayoutData, ScalesIdsAndTemplates) {
    for (double s : {0.001, 2.0}) EXPECT_EQ(SLayoutData(CStringW(u"x"), s, 1).GetDefaultScale(), 0.02);
    SLayoutData sheet(CStringW(u"x"), 0.05, 1);
    EXPECT_FALSE(sheet.SetDefaultScale(0.001));
    EXPECT_EQ(sheet.GetDefaultScale(), 0.05);
    EXPECT_FALSE(sheet.SetName(CStringW()));
    EXPECT_EQ(sheet.Add(new SLayoutFrame), 0u);
    EXPECT_EQ(sheet[0]->GetScale(), 0.05);
    EXPECT_TRUE(sheet.RemoveAt(DWORD(0)));
    EXPECT_FALSE(sheet.RemoveAt(DWORD(0)));
    EXPECT_THROW(sheet.RemoveAt(0), CInvalidArgException);
    EXPECT_EQ(sheet.Add(new SLayoutFrame), 1u);  // not reused

    SBuildingData building;
    building.CreatePlanningData();
    building.GetPlanningData()->GetTemplateFileNames()[1] = u"a1.kvt";
    auto* owned = new SLayoutData(CStringW(u"y"), 0.05, 1);
    building.GetPlanningData()->Add(owned);
    EXPECT_EQ(owned->GetBuildingData(), &building);
    EXPECT_EQ(owned->GetTemplateFileName(), CStringW(u"a1.kvt"));
    EXPECT_TRUE(owned->SetFormSize(CSize(500, 300)));
    EXPECT_EQ(owned->GetFormType(), 255);
    EXPECT_EQ(owned->GetTemplateFileName(), CStringW());
}

TEST(LayoutData, FrameSettingsAndViewLength) {
    SArray<DWORD> floors;
    SLayoutFrame frame(2, 0.01, floors);
    EXPECT_EQ(frame.GetViewFlags(), 0);
    EXPECT_DOUBLE_EQ(frame.GetView().GetY().GetAngle(), SRadian(0.0).GetAngle());
    EXPECT_FALSE(frame.SetViewLength(-1.0));
    EXPECT_EQ(frame.GetViewLength(), 2000.0);
    EXPECT_FALSE(frame.SetScale(1.5));
    EXPECT_TRUE(frame.SetScale(0.5));
    frame.SetViewDotted(true);
    EXPECT_TRUE(frame.IsViewDotted());
    SLayoutFrame def;
    EXPECT_EQ(def.GetViewFlags(), 7);
    EXPECT_EQ(def.GetType(), 1);
    EXPECT_EQ(def.GetScale(), 0.2);
}

TEST(LayoutData, StoredSheetAndFrames) {
    SLayoutData sheet(CStringW(u"平面"), 0.01, 1);
    Bytes empty = Bytes().i32(10).u32(kNone).str(u"平面").u32(0).i32(1).i32(841).i32(594).f64(0.01).i32(0);
    EXPECT_EQ(Stored([&](CArchive& ar) { sheet.Serialize(ar); }), empty);

    for (int type : {1, 2}) {
        SLayoutData s;
        SArray<DWORD> floors;
        floors.Add(5);
        auto* frame = new SLayoutFrame(type, 0.01, floors);
        frame->New(SRectangle(GPoint2d(10, 20), GPoint2d(110, 70), SRadian(30.0)));
        s.Add(frame);
        const Bytes bytes = Stored([&](CArchive& ar) { s.Serialize(ar); });
        // The frame's own tail: version, type, flags, view length, floors.
        const Bytes tail = Bytes().i32(10).i32(type).i32(0).f64(2000.0).i32(1).u32(5);
        ASSERT_GE(bytes.size(), tail.size());
        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - tail.size()));
        SLayoutData back;
        EXPECT_TRUE(Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }));
        ASSERT_EQ(back.GetObjectSize(), 1);
        auto* f = dynamic_cast<SLayoutFrame*>(back[0]);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetParent(), &back);
        EXPECT_DOUBLE_EQ(f->GetView().GetY().GetAngle(), SRadian(type == 1 ? -90.0 : 0.0).GetAngle());
        EXPECT_NEAR(f->GetView().GetZ().GetAngle(), 30.0, 1e-9);
        EXPECT_EQ(f->GetFrame().GetSize(), 4);
        EXPECT_EQ(Stored([&](CArchive& ar) { back.Serialize(ar); }), bytes);
    }
}

// ---- drawing ----

namespace {

// A box of the building's bodies not divided by span, on floor 5.
SObject* Box(double half, double bottom, double top) {
    auto* s = new SObject;
    s->m_floorID = 5;
    const double xs[] = {-half, half, half, -half};
    const double ys[] = {-half, -half, half, half};
    GPoint3d v[8];
    for (int l = 0; l < 2; ++l)
        for (int i = 0; i < 4; ++i) v[l * 4 + i] = GPoint3d(xs[i], ys[i], l ? top : bottom);
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {3, 0, 4, 7}, {1, 2, 6, 5}};
    for (const auto& f : faces) {
        GPoints3d poly;
        for (int i : f) poly.Add(v[i]);
        s->AddFace(poly, SFaceData());
    }
    s->Setup();
    return s;
}

struct DrawFixture {
    SBuildingData building;
    SLayoutData* sheet = new SLayoutData(CStringW(u"s"), 0.01, 1);
    SLayoutFrame* frame;
    DrawFixture() {
        building.CreatePlanningData();
        building.CreateActualObjectsData();
        building.GetActualObjectsData()->GetObjects(1)->Add(Box(2000, -500, 500));
        building.GetPlanningData()->Add(sheet);
        SArray<DWORD> floors;
        floors.Add(5);
        frame = new SLayoutFrame(1, 0.01, floors);
        sheet->Add(frame);
        frame->New(SRectangle(GPoint2d(10, 10), GPoint2d(30, 30), SRadian(0.0)));
    }
};

}  // namespace

TEST(LayoutFrame, DrawsOutlineAndClippedViewLines) {
    DrawFixture f;
    CRecordingDC rec;
    rec.StartRecording();
    f.frame->Draw(&rec, 5.0);
    ASSERT_NE(f.frame->GetSectionLines(), nullptr);
    const auto& calls = rec.Calls();
    // Outline first (black), then view lines by pen: grey, dotted, black.
    std::vector<int> order;
    for (size_t i = 4; i < calls.size(); ++i) {
        const LOGPEN& p = calls[i].pen;
        const int code = p.lopnColor == RGB(128, 128, 128) ? 0 : p.lopnStyle == PS_DOT ? 1 : 2;
        if (order.empty() || order.back() != code) order.push_back(code);
    }
    for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1], order[i]);
    EXPECT_GT(f.frame->GetSectionLines()->GetSize() + f.frame->GetSeeThroughLines()->GetSize(), 0);

    CImageDC dc(200, 200, RGB(255, 255, 255), 32);
    f.frame->Draw(&dc, 5.0);
    dc.Flush();
    const QImage image = dc.GetImage();
    auto rgb = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; };
    EXPECT_EQ(rgb(50, 100), 0u);   // left outline (x = 10 mm)
    EXPECT_EQ(rgb(100, 150), 0u);  // bottom outline (y = 30 mm)
    // The box is far larger than the frame: nothing of it beyond the outline.
    for (int x : {20, 45, 155, 180}) EXPECT_EQ(rgb(x, 100), 0xFFFFFFu) << x;
}

TEST(LayoutFrame, OutsideTheClipOnlyTheOutline) {
    DrawFixture f;
    CRecordingDC rec;
    rec.IntersectClipRect(500, 500, 600, 600);
    rec.StartRecording();
    f.frame->Draw(&rec, 5.0);
    EXPECT_EQ(f.frame->GetSectionLines(), nullptr);  // never made
    for (const auto& c : rec.Calls()) EXPECT_EQ(c.pen.lopnColor, RGB(0, 0, 0));
}

TEST(LayoutData, FrameRecordGoldenAndOlderObjects) {
    SArray<DWORD> floors;
    floors.Add(3);
    SLayoutFrame frame(1, 0.01, floors);
    frame.New(SRectangle(GPoint2d(0, 0), GPoint2d(100, 50), SRadian(0.0)));
    Bytes golden;
    golden.i32(12).u32(kNone).f64(0).f64(0).f64(0).f64(0).f64(0).f64(0).f64(0.01);
    golden.u16(4);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 50.0}, {0.0, 50.0}}) golden.f64(x).f64(y).u8(0);
    golden.f64(0).u8(1);  // a closed outline
    golden.i32(10).i32(1).i32(0).f64(2000.0).i32(1).u32(3);
    const Bytes stored = Stored([&](CArchive& ar) { frame.Serialize(ar); });
    EXPECT_EQ(stored, golden);

    // Objects of versions 11 and 10 hold the older outline without vertices.
    const auto older = [](int version) {
        Bytes b;
        b.i32(version).u32(6).f64(0.5).f64(1).f64(2).f64(3).f64(4).f64(5).f64(0.1);
        if (version == 11) b.i32(1);
        b.i32(0).f64(0.25);
        if (version == 11) b.i32(1);
        return b;
    };
    for (int version : {10, 11}) {
        SLayoutObject ob;
        EXPECT_TRUE(Load(older(version), [&](CArchive& ar) { ob.Serialize(ar); })) << version;
        EXPECT_EQ(ob.GetID(), 6u);
        EXPECT_DOUBLE_EQ(ob.GetX().GetRadian(), 0.5);
        EXPECT_EQ(ob.GetPosition().z, 3.0);
        EXPECT_EQ(ob.GetView().GetCenter().y, 5.0);
        EXPECT_EQ(ob.GetScale(), 0.1);
        EXPECT_TRUE(ob.GetView().IsTurnTopAndBottom());
    }
}
