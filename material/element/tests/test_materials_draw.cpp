// Drawing the element container into a plan view (buffer refills, order and
// colours of the solids), snapping to bearing walls, and gathering an
// element's intersections with its floor.
#include <gtest/gtest.h>

#include <algorithm>

#include "material/element/tests/element_kinds.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/viewbuffer.h"
#include "platform/gfx/dc.h"

using namespace elementtest;
using viewtest::MakeBox;

namespace {

// A bearing wall with a box body of its own.
struct BoxWall : TestBearingWall {
    SObject body;
    BoxWall() { m_pObject = &body; }
    ~BoxWall() override { m_pObject = nullptr; }
    bool IsMakeObject(int kind) const override { return kind == kBody; }
    bool IsMaterialValid() const override { return true; }
    bool GetMaterialFace(SFace& face) const override {
        face = body.m_faces[0];
        return true;
    }
};

// An element that counts the faces offered to it for intersections.
struct Trimmed : TestColumn {
    bool trim = true;
    int offered = 0;
    bool CanTrimMaterial() const override { return trim; }
    bool IsMaterialValid() const override { return true; }
    void GetIntersectionPoints(const SView&, const SFace&) override {
        ++offered;
        m_Intersections.push_back(SIntersectInfo());
    }
};

struct DrawTest : ::testing::Test {
    Building b;
    SView view = viewtest::TopView();
    void SetUp() override { platform::gfx::EnsureGuiApplication(); }
    void TearDown() override { SView::VisibleParts().Initialize(); }

    // A column whose solids of the kinds in mask are boxes of the given code.
    TestColumn* Put(DWORD floor, int code, int mask = 1, double x = 0) {
        auto* c = b.Add<TestColumn>(floor);
        c->makeMask = mask;
        for (int k = 0; k < 4; ++k) {
            MakeBox(*c->solids[k], GPoint3d(x, 0, -100), GPoint3d(x + 50, 50, -10), code);
            c->solids[k]->m_floorID = floor;
        }
        b.ms.UpdateObjectList(c);
        return c;
    }
    // The colour of each recorded figure in drawing order.
    std::vector<COLORREF> Colours() const {
        std::vector<COLORREF> out;
        const auto* gdi = dynamic_cast<const SViewBufferGDI*>(view.GetBuffer());
        if (!gdi) return out;
        for (INT_PTR i = 0; i < gdi->m_records.GetSize(); ++i)
            for (INT_PTR k = 0; k < gdi->m_pens.GetSize(); ++k)
                if (gdi->m_pens[k]->m_hPen == gdi->m_records[i]->m_hPen) out.push_back(gdi->m_pens[k]->m_color);
        return out;
    }
};

COLORREF Full(int code) { return SView::PartsColor(code, false); }
COLORREF Dim(int code) { return SView::PartsColor(code, true); }

}  // namespace

TEST_F(DrawTest, UnchangedViewReplaysWithoutReadingTheSolids) {
    ASSERT_EQ(SView::GetBufferType(), 1);
    Put(b.f1, 4);
    b.ms.BuildFloorDataMap();
    CImageDC dc(1000, 800);
    b.ms.Draw(&dc, &view, b.f1, 4);
    EXPECT_EQ(b.ms.GetSolidListReads(), 1);
    b.ms.Draw(&dc, &view, b.f1, 4);
    EXPECT_EQ(b.ms.GetSolidListReads(), 1);
    view.SetPointO(GPoint3d(0, 0, -20));  // another view plane
    b.ms.Draw(&dc, &view, b.f1, 4);
    EXPECT_EQ(b.ms.GetSolidListReads(), 2);
    b.ms.Draw(nullptr, &view, b.f1, 4);  // no context: nothing
    b.ms.Draw(&dc, nullptr, b.f1, 4);
    EXPECT_EQ(b.ms.GetSolidListReads(), 2);
}

TEST_F(DrawTest, SelectedKindComesLastAtFullColour) {
    auto& vis = SView::VisibleParts();
    for (int sel : {6, 8, 11})
        for (int code : {4, 6, 8, 11, 12}) vis.SetVisible(sel, code, code == 4 ? 1 : 2);
    Put(b.f1, 6);
    Put(b.f1, 4);
    Put(b.f1, 8);
    Put(b.f1, 12);
    Put(b.f2, 6);  // another floor
    // Groups in drawing order: the dimmed pass, the full pass, the selected
    // kind last; the order inside a group follows the solid list.
    struct Case {
        int selected;
        std::vector<std::vector<COLORREF>> groups;
    } cases[] = {
        {6, {{Dim(12)}, {Full(4)}, {Full(8), Full(6)}}},
        {11, {{Dim(8), Dim(6)}, {Full(4)}, {Full(12)}}},
        {8, {{Dim(12), Dim(8), Dim(6)}, {Full(4)}, {}}},  // small beams count as girders: none last
    };
    for (const auto& c : cases) {
        CImageDC dc(1000, 800);
        view.InitializeBuffer();
        b.ms.Draw(&dc, &view, b.f1, c.selected);
        std::vector<COLORREF> got = Colours();
        size_t at = 0;
        for (auto want : c.groups) {
            ASSERT_LE(at + want.size(), got.size()) << c.selected;
            std::vector<COLORREF> part(got.begin() + at, got.begin() + at + want.size());
            std::sort(part.begin(), part.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(part, want) << c.selected;
            at += want.size();
        }
        EXPECT_EQ(at, got.size()) << c.selected;
    }
}

TEST_F(DrawTest, SolidKindColoursAndPrinting) {
    auto& vis = SView::VisibleParts();
    vis.SetVisible(6, 4, 1);
    vis.SetVisible(6, 5, 2);
    vis.SetVisible(6, 3, 0);
    Put(b.f1, 4, 0b1110, 0);    // excavation, leveling, broken stone at level 1
    Put(b.f1, 5, 0b1100, 100);  // leveling, broken stone at level 2
    Put(b.f1, 3, 0b0001, 200);  // hidden kind
    {
        CImageDC dc(1000, 800);
        b.ms.Draw(&dc, &view, b.f1, 6);
        EXPECT_EQ(Colours(), (std::vector<COLORREF>{0x404040u, 0x606060u, 0x808080u, 0xC0C0C0u, Full(25)}));
    }
    CImageDC printer(1000, 800);
    printer.m_bPrinting = true;
    view.InitializeBuffer();
    b.ms.Draw(&printer, &view, b.f1, 6);
    EXPECT_EQ(Colours(), std::vector<COLORREF>(5, SView::GetTextColor()));
}

TEST_F(DrawTest, MaterialUnderlayDrawsTheRecordsWithTheKey) {
    TestColumn* a = Put(b.f1, 4);
    TestColumn* c = Put(b.f1, 6, 1, 100);
    Put(b.f1, 8, 1, 200);
    CImageDC dc(1000, 800);
    std::vector<UnderlayMaterial> records = {{a->GetMaterialID(), 7}, {c->GetMaterialID(), 8}, {12345, 7}};
    b.ms.DrawMaterialUnderlay(&dc, &view, b.f1, records, 7);
    EXPECT_EQ(Colours(), std::vector<COLORREF>{Full(4)});
    b.ms.DrawMaterialUnderlay(&dc, nullptr, b.f1, records, 8);
}

TEST_F(DrawTest, SnapsToBearingWallSectionKeepingDepth) {
    SView::SetHitSize(5);
    Put(b.f2, 4);  // a floor without bearing walls
    auto* wall = b.Add<BoxWall>(b.f1);
    MakeBox(wall->body, GPoint3d(0, 0, -500), GPoint3d(1000, 200, 500), 14);
    b.ms.UpdateObjectList(wall);
    b.ms.BuildFloorDataMap();

    GPoint3d p(500, 203, 300);
    SLine3d line;
    ASSERT_TRUE(b.ms.CheckSnapPointToLine(&view, b.f1, p, line));
    EXPECT_NEAR(p.x, 500, 1e-6);
    EXPECT_NEAR(p.y, 200, 1e-6);
    EXPECT_NEAR(p.z, 300, 1e-6);  // depth kept
    EXPECT_NEAR(line.start.y, 200, 1e-6);
    EXPECT_NEAR(line.end.y, 200, 1e-6);

    for (DWORD floor : {b.f1, b.f2, kNone}) {
        GPoint3d far = floor == b.f1 ? GPoint3d(500, 260, 0) : GPoint3d(500, 203, 0);
        const GPoint3d before = far;
        SLine3d untouched(GPoint3d(1, 2, 3), GPoint3d(4, 5, 6));
        EXPECT_FALSE(b.ms.CheckSnapPointToLine(&view, floor, far, untouched));
        EXPECT_EQ(far, before);
        EXPECT_EQ(untouched.start, GPoint3d(1, 2, 3));
    }
}

TEST_F(DrawTest, IntersectionsGatheredFromTheFloor) {
    auto* self = b.Add<Trimmed>(b.f1);
    MakeBox(*self->solids[0], GPoint3d(0, 0, -10), GPoint3d(10, 10, 0), 4);  // one face towards the viewer
    auto* wall = b.Add<BoxWall>(b.f1);
    MakeBox(wall->body, GPoint3d(0, 0, -500), GPoint3d(1000, 200, 500), 14);
    auto* other = b.Add<Trimmed>(b.f1);
    MakeBox(*other->solids[0], GPoint3d(0, 0, -10), GPoint3d(10, 10, 0), 4);
    auto* child = b.Add<Trimmed>(b.f1, self->GetMaterialID());
    MakeBox(*child->solids[0], GPoint3d(0, 0, -10), GPoint3d(10, 10, 0), 4);
    b.Add<Trimmed>(b.f2);
    b.ms.BuildFloorDataMap();

    EXPECT_TRUE(b.ms.FindIntersectionMaterial(view, b.f1, self->GetMaterialID()));
    EXPECT_EQ(self->offered, 2);  // the wall's face and the other's facing face; not its child
    EXPECT_FALSE(b.ms.FindIntersectionMaterial(view, kNone, self->GetMaterialID()));
    EXPECT_FALSE(b.ms.FindIntersectionMaterial(view, b.f1, 999));

    self->trim = false;
    self->m_Intersections.assign(3, SMaterial::SIntersectInfo());
    EXPECT_FALSE(b.ms.FindIntersectionMaterial(view, b.f1, self->GetMaterialID()));
    EXPECT_EQ(self->m_Intersections.size(), 3u);
}

TEST_F(DrawTest, ElevationDrawsSeeThroughLinesHalvedThenSections) {
    SView::VisibleParts().SetVisible(4, 4, 1);
    auto* c = b.Add<TestColumn>(b.f1);
    MakeBox(*c->solids[0], GPoint3d(-100, -100, -100), GPoint3d(100, 100, 100), 4);
    c->solids[0]->m_floorID = b.f1;
    b.ms.UpdateObjectList(c);
    SView side;
    side.SetViewType(1);
    view = side;
    CImageDC dc(1000, 800);
    b.ms.Draw(&dc, &view, b.f1, 4);
    const COLORREF full = Full(4);
    const COLORREF half = (full & 0xFF000000u) | ((full & 0xFEFEFEu) >> 1);
    const std::vector<COLORREF> got = Colours();
    ASSERT_FALSE(got.empty());
    const auto firstFull = std::find(got.begin(), got.end(), full);
    EXPECT_NE(firstFull, got.end());
    EXPECT_NE(got.front(), full);
    EXPECT_TRUE(std::all_of(got.begin(), firstFull, [&](COLORREF x) { return x == half; }));
    EXPECT_TRUE(std::all_of(firstFull, got.end(), [&](COLORREF x) { return x == full; }));
}

namespace {
// Records the level each overlay was drawn at.
template <class Base>
struct Overlay : Base {
    mutable std::vector<int> drawn;
    void Draw(CDC*, const SView&, int mode) const override { drawn.push_back(mode); }
};
struct BoxUnderlay : Overlay<TestUnderlay> {
    SObject body;
    BoxUnderlay() { this->m_pObject = &body; }
    ~BoxUnderlay() override { this->m_pObject = nullptr; }
};
}  // namespace

TEST_F(DrawTest, OverlaysOfVisibleElementsAndUnderlays) {
    auto& vis = SView::VisibleParts();
    vis.SetVisible(4, 6, 2);
    vis.SetVisible(4, 4, 0);
    vis.SetVisible(4, 27, 1);
    auto* girder = b.Add<Overlay<TestGirder>>(b.f1);
    auto* hidden = b.Add<Overlay<TestColumn>>(b.f1);
    auto* loose = b.Add<Overlay<TestGirder>>(kNone);
    auto* under = b.Add<BoxUnderlay>(b.f1);
    MakeBox(under->body, GPoint3d(-10, -10, -10), GPoint3d(10, 10, -1), 27);
    Put(b.f1, 6);
    b.ms.BuildFloorDataMap();
    CImageDC dc(1000, 800);
    view.SetCenter(500, 400);
    b.ms.Draw(&dc, &view, b.f1, 4);
    EXPECT_EQ(girder->drawn, std::vector<int>{2});
    EXPECT_TRUE(hidden->drawn.empty());
    EXPECT_EQ(loose->drawn, std::vector<int>{2});
    EXPECT_EQ(under->drawn, std::vector<int>{1});

    // Hidden underlays take no part.
    view.SetVisibleUnderlay(false);
    b.ms.Draw(&dc, &view, b.f1, 4);
    EXPECT_EQ(under->drawn.size(), 1u);
    EXPECT_EQ(girder->drawn.size(), 2u);
    EXPECT_EQ(loose->drawn.size(), 2u);
}
