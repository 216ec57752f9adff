// The wall base: defaults, checked setters, schedule answers, hosted
// openings kept on their edges, the collinear extension, the geometry
// helpers of the wall kinds, copies and the dotted extra solid.
#include <gtest/gtest.h>

#include <set>

#include "material/kit/tests/element_fixture.h"
#include "material/view/tests/solid_fixture.h"
#include "material/wall/wall.h"
#include "material/wall/wallopening.h"
#include "platform/gfx/dc.h"

using elementfixture::ElementBuilding;

namespace {

constexpr DWORD kNone = 0x7fffffffu;

// An opening stand-in: its edge, place and what the wall asked of it.
class HostedOpening : public SMaterial, public SWallOpening {
public:
    HostedOpening() = default;
    int GetBaseParts() const override { return 19; }
    GPoint3d GetPoint(DWORD) const override { return at; }
    int GetSectionIndex() const override { return index; }
    void SetSectionIndex(int i) override { index = i; }
    double GetSectionRatio() const override { return ratio; }
    void SetSectionRatio(double r) override { ratio = r; }
    void SetCheckWallThickness(bool c) override { check = c; }
    void GetIndexPointSection(GPoint2d p) override { asked.push_back(p); }
    void SetDistanceSection() override { ++distances; }
    void SetOriginPoint(int end, int edge) override { origins.emplace_back(end, edge); }

    int index = 0;
    double ratio = 0.0;
    bool check = false;
    GPoint3d at;
    std::vector<GPoint2d> asked;
    int distances = 0;
    std::vector<std::pair<int, int>> origins;
};

// A wall kind with a plan line, side points and the helpers opened up.
class LineWall : public SWall {
public:
    GFrame2d frame;
    GFrame2d GetWallFrame() const override { return frame; }
    GPoint3d GetPoint(DWORD id) const override {
        if (id >= 0xC00000u && id < 0xC00003u) return GPoint3d(0, 100.0 * (id - 0xC00000u), 0);
        return GPoint3d(7, 8, 9);
    }
    using SWall::MakeObject;
    void MakeObject(SObject* solid, int kind, int flag) override {
        SMaterial::MakeObject(solid, kind, flag);
        MakeObject(solid, kind, flag, true);
    }
    void MakeObject(SObject* solid, int, int, bool extras) const override {
        viewtest::MakeBox(*solid, GPoint3d(0, extras ? -100 : -50, 0), GPoint3d(1000, 50, 3000));
        solid->Setup();
    }
    using SWall::CalcDistance2D;
    using SWall::CalcZOnLine;
    using SWall::GetActiveSideIndex;
    using SWall::IsIntersectPointValid;
    using SWall::MovePointByOffset;
};

bool Updated(const SMaterial& m) { return (m.m_dwState & SMaterial::kUpdated) != 0; }

struct WallTest : ::testing::Test {
    ElementBuilding b;
    LineWall* wall = nullptr;
    void SetUp() override { wall = b.Add<LineWall>(b.f1, b.wall); }
    HostedOpening* Host(int index, double ratio, SMaterial* parent = nullptr) {
        auto* o = b.Add<HostedOpening>(b.f1);
        o->index = index;
        o->ratio = ratio;
        o->SetParent(nullptr, parent ? parent : wall);
        return o;
    }
};

}  // namespace

TEST(SWallBase, Defaults) {
    SWall w;
    EXPECT_EQ(w.GetBasePosition(), 1);
    EXPECT_EQ(w.GetExtraLeft(), 0.0);
    EXPECT_EQ(w.GetExtraRight(), 0.0);
    EXPECT_EQ(w.GetBaseParts(), 14);
    EXPECT_EQ(w.GetParts(), 5);
    EXPECT_EQ(w.GetExtraObject(), nullptr);
    ASSERT_NE(w.GetObjectW(SMaterial::kBody), nullptr);
    EXPECT_TRUE(w.GetObjectW(SMaterial::kBody)->IsEmpty());
    EXPECT_STREQ(w.GetRuntimeClass()->m_lpszClassName, "SWall");
    EXPECT_EQ(w.GetRuntimeClass()->m_wSchema, VERSIONABLE_SCHEMA | 10);
    EXPECT_TRUE(w.IsMakeObject(0));
    for (int k : {1, 2, 3, 4}) EXPECT_FALSE(w.IsMakeObject(k));
    const GFrame2d f = w.GetWallFrame();
    EXPECT_EQ(f.GetSize(), 0);
    EXPECT_TRUE(f.IsLoop());
    EXPECT_FALSE(w.IsLoop());
    EXPECT_TRUE(w.SetCurve(3));
    EXPECT_EQ(SMaterials::GetMaterialClass(14), RUNTIME_CLASS(SWall));
}

TEST(SWallBase, ExtrasAndBasePartsSetters) {
    SWall w;
    struct Case {
        double v;
        bool ok;
        double stored;
        bool updated;
    } cases[] = {{-0.00005, true, 0.0, false}, {-0.001, false, 0.0, false},         {50.0, true, 50.0, true},
                 {50.00005, true, 50.0, false}, {-0.00005, true, -0.00005, true}, {0.0, true, -0.00005, false}};
    for (bool left : {true, false}) {
        for (const auto& c : cases) {
            w.SetUpdate(false);
            EXPECT_EQ(left ? w.SetExtraLeft(c.v) : w.SetExtraRight(c.v), c.ok) << c.v;
            EXPECT_DOUBLE_EQ(left ? w.GetExtraLeft() : w.GetExtraRight(), c.stored) << c.v;
            EXPECT_EQ(Updated(w), c.updated) << c.v;
        }
    }
    for (int code : {13, 14, 14}) {
        w.SetUpdate(false);
        EXPECT_TRUE(w.SetBaseParts(code));
        EXPECT_EQ(w.GetBaseParts(), code);
        EXPECT_TRUE(Updated(w));
    }
    w.SetUpdate(false);
    EXPECT_FALSE(w.SetBaseParts(12));
    EXPECT_EQ(w.GetBaseParts(), 14);
    EXPECT_FALSE(Updated(w));
}

TEST_F(WallTest, ScheduleAnswers) {
    const DWORD w90 = b.list.m_Wall.Add(u"W9", 0, 90.0);
    const DWORD w150 = b.list.m_Wall.Add(u"W15", 0, 150.0);
    EXPECT_EQ(wall->GetListSize(w150), CStringW(u"150"));
    EXPECT_EQ(wall->GetListSize(w90), CStringW(u" 90"));
    EXPECT_EQ(wall->GetListSize(), CStringW(u"200"));
    EXPECT_EQ(wall->GetListSize(kNone), CStringW());
    EXPECT_EQ(wall->GetListName(w90), CStringW(u"W9"));
    EXPECT_EQ(wall->GetListName(kNone), CStringW());
    EXPECT_DOUBLE_EQ(wall->GetWallThickness(), 200.0);
    EXPECT_TRUE(wall->IsMaking());

    // The type row's update mark counts; without a row only the element's own.
    b.list.m_Wall.GetData(b.wall)->m_dwFlag &= ~0x2u;
    b.list.ReleaseUpdate();
    wall->SetUpdate(false);
    EXPECT_FALSE(wall->IsUpdate());
    b.list.m_Wall.GetData(b.wall)->m_dwFlag |= 0x2u;
    EXPECT_TRUE(wall->IsUpdate());
    b.list.ReleaseUpdate();

    // Deferred deletion of the wall's own type is cancelled once.
    b.list.m_Wall.Delete(b.wall);
    EXPECT_TRUE(wall->CancelDeleteList());
    EXPECT_FALSE(b.list.m_Wall.IsDelete(b.wall));
    EXPECT_FALSE(wall->CancelDeleteList());

    wall->m_dwListID = 12345;
    EXPECT_DOUBLE_EQ(wall->GetWallThickness(), 0.0);
    EXPECT_FALSE(wall->IsMaking());
    EXPECT_FALSE(wall->IsUpdate());
    b.list.ReleaseUpdate();
    wall->SetUpdate(true);
    EXPECT_TRUE(wall->IsUpdate());
}

TEST_F(WallTest, OpeningsFollowAnInsertedPoint) {
    struct Case {
        int index;
        double ratio;
        int wantIndex;
        double wantRatio;
    } cases[] = {{2, 0.75, 3, 0.5}, {2, 0.25, 2, 0.5}, {2, 0.5, 2, 1.0}, {3, 0.3, 4, 0.3}, {1, 0.9, 1, 0.9}};
    std::vector<HostedOpening*> os;
    for (const auto& c : cases) os.push_back(Host(c.index, c.ratio));
    HostedOpening* grandchild = Host(2, 0.75, os[4]);
    EXPECT_TRUE(wall->AddPoint(2));
    for (size_t k = 0; k < os.size(); ++k) {
        EXPECT_EQ(os[k]->index, cases[k].wantIndex) << k;
        EXPECT_DOUBLE_EQ(os[k]->ratio, cases[k].wantRatio) << k;
    }
    EXPECT_EQ(grandchild->index, 2);  // only the wall's own children
}

TEST_F(WallTest, OpeningsFollowARemovedPoint) {
    struct Case {
        int index;
        double ratio;
        int wantIndex;
        double wantRatio;
    } cases[] = {{2, 0.5, 1, 0.75}, {1, 0.5, 1, 0.25}, {4, 0.5, 3, 0.5}, {0, 0.4, 0, 0.4}, {5, 0.2, 3, 0.2}};
    std::vector<HostedOpening*> os;
    for (const auto& c : cases) os.push_back(Host(c.index, c.ratio));
    EXPECT_TRUE(wall->RemovePoint(2, 5));
    for (size_t k = 0; k < os.size(); ++k) {
        EXPECT_EQ(os[k]->index, cases[k].wantIndex) << k;
        EXPECT_DOUBLE_EQ(os[k]->ratio, cases[k].wantRatio) << k;
    }
    // A child of code 19 without the opening interface is left alone.
    auto* plain = b.Add<HostedOpening>(b.f1);
    plain->SetParent(nullptr, wall);
    EXPECT_TRUE(wall->RemovePoint(0, 1));
    EXPECT_EQ(plain->index, 0);
}

TEST_F(WallTest, CastInPlaceWallsAdjustTheirOpenings) {
    HostedOpening* child = Host(0, 0.5);
    HostedOpening* grandchild = Host(0, 0.5, child);
    wall->m_dwFixPointID = 4;
    wall->AdjustOpening();
    for (HostedOpening* o : {child, grandchild}) {
        ASSERT_EQ(o->asked.size(), 1u);
        EXPECT_EQ(o->asked[0], GPoint2d(7, 8));
        EXPECT_EQ(o->distances, 1);
    }
    wall->SetCheckWallThicknessChild(true);
    EXPECT_TRUE(child->check);
    EXPECT_TRUE(grandchild->check);

    // A precast wall does none of it.
    wall->SetBaseParts(13);
    wall->AdjustOpening();
    wall->SetCheckWallThicknessChild(false);
    EXPECT_EQ(child->distances, 1);
    EXPECT_TRUE(child->check);
}

TEST_F(WallTest, OriginPointOfOpeningsAtAnEdgeEnd) {
    wall->frame.SetLoop(false);
    wall->frame.TFrame::Add(GPoint2d(0, 0));
    wall->frame.TFrame::Add(GPoint2d(1000, 0));
    wall->frame.TFrame::Add(GPoint2d(1000, 1000));
    HostedOpening* first = Host(0, 0.5);
    first->at = GPoint3d(500, 50, 0);
    HostedOpening* second = Host(1, 0.5);
    second->at = GPoint3d(1000, 400, 0);
    HostedOpening* away = Host(1, 0.5);
    away->at = GPoint3d(5000, 5000, 0);
    wall->SetOriginPoint(GPoint3d(1000, 0, 300));
    EXPECT_EQ(first->origins, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(second->origins, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_TRUE(away->origins.empty());

    // An arc edge starting at the point gets both calls, in order.
    GFrame2d arc;
    arc.SetLoop(false);
    arc.TFrame::Add(GPoint2d(1000, 0));
    arc.TFrame::Add(GPoint2d(0, 0));
    arc.InsertCircle(0, GPoint2d(500, -500), 1.0);
    arc.SetPoint(1, GPoint2d(0, 0));
    wall->frame = arc;
    first->origins.clear();
    first->at = GPoint3d(500, -500, 0);
    wall->SetOriginPoint(GPoint3d(1000, 0, 0));
    EXPECT_EQ(first->origins, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));

    // Without a type row nothing happens.
    first->origins.clear();
    wall->m_dwListID = kNone;
    wall->SetOriginPoint(GPoint3d(1000, 0, 0));
    EXPECT_TRUE(first->origins.empty());
}

TEST(SWallExtend, CollinearLines) {
    const SLine2d ref(GPoint2d(0, 0), GPoint2d(1000, 0));
    const GVector2d dir(1, 0);
    auto run = [&](std::vector<SLines2d> groups, SLine2d out) -> std::pair<bool, SLine2d> {
        const bool ok = SWall::ExtendColinearLine(ref, out, dir, groups, GPoint2d(0, -100));
        return {ok, out};
    };
    auto group = [](std::initializer_list<SLine2d> ls) {
        SLines2d g;
        for (const auto& l : ls) g.Add(l);
        return g;
    };
    const SLine2d out(GPoint2d(0, -100), GPoint2d(1000, -100));
    // No groups, no collinear line, touching only, off the line: unchanged.
    for (const auto& groups :
         {std::vector<SLines2d>{}, std::vector<SLines2d>{group({SLine2d(GPoint2d(0, 10), GPoint2d(900, 10))})},
          std::vector<SLines2d>{group({SLine2d(GPoint2d(1000, 0), GPoint2d(2000, 0))})},
          std::vector<SLines2d>{group({SLine2d(GPoint2d(500, 0), GPoint2d(1500, 0.001))})}}) {
        const auto [ok, got] = run(groups, out);
        EXPECT_FALSE(ok);
        EXPECT_EQ(got, out);
    }
    // Overlapping lines in several groups widen the range both ways.
    const auto [ok, got] = run({group({SLine2d(GPoint2d(1500, 0), GPoint2d(800, 0.00005))}),
                                group({SLine2d(GPoint2d(-300, 0), GPoint2d(200, 0)), SLine2d(GPoint2d(0, 5), GPoint2d(9, 5))})},
                               out);
    EXPECT_TRUE(ok);
    EXPECT_EQ(got.start, GPoint2d(-300, -100));
    EXPECT_EQ(got.end, GPoint2d(1500, -100));
}

TEST_F(WallTest, GeometryHelpers) {
    EXPECT_EQ(wall->GetActiveSideIndex(GPoint3d(0, 100.00005, 0)), 1);
    EXPECT_EQ(wall->GetActiveSideIndex(GPoint3d(0, 200, 0)), 2);
    EXPECT_EQ(wall->GetActiveSideIndex(GPoint3d(0, 100, 1)), -1);

    GBase base(SRadian(90.0), 1.0);
    base[0] = GPoint3d(100, 100, 0);
    GPoint3d p(300, 100, 55);
    wall->MovePointByOffset(p, GPoint2d(10, 20), base);
    EXPECT_EQ(p, GPoint3d(310, 120, 0));

    EXPECT_DOUBLE_EQ(wall->CalcDistance2D(GPoint3d(0, 0, 5), GPoint3d(3, 4, 100)), 25.0);
    EXPECT_FALSE(wall->IsIntersectPointValid(GPoint2d(0, 0), GPoint2d(10, 0), GPoint2d(0.00009, 0)));
    EXPECT_FALSE(wall->IsIntersectPointValid(GPoint2d(0, 0), GPoint2d(10, 0), GPoint2d(10, 0)));
    EXPECT_TRUE(wall->IsIntersectPointValid(GPoint2d(0, 0), GPoint2d(10, 0), GPoint2d(5, 0)));

    GPoint3d q(250, 7, -1);
    EXPECT_TRUE(wall->CalcZOnLine(GPoint3d(0, 0, 100), GPoint3d(1000, 10, 200), q));
    EXPECT_DOUBLE_EQ(q.z, 125.0);
    GPoint3d r(3, 750, -1);
    EXPECT_TRUE(wall->CalcZOnLine(GPoint3d(0, 0, 0), GPoint3d(5, 1000, 1000), r));
    EXPECT_DOUBLE_EQ(r.z, 750.0);
    GPoint3d s(5, 5, -1);
    EXPECT_FALSE(wall->CalcZOnLine(GPoint3d(5, 5, 0), GPoint3d(5, 5, 1000), s));
    EXPECT_EQ(s.z, -1.0);
}

TEST_F(WallTest, AssignmentCopiesWallMembersButNoSolid) {
    wall->SetExtraLeft(30);
    wall->SetExtraRight(40);
    wall->m_nBasePosition = 2;
    wall->SetBaseParts(13);
    wall->MakeObject();
    ASSERT_NE(wall->GetExtraObject(), nullptr);
    LineWall copy;
    copy = *wall;
    EXPECT_EQ(copy.GetBasePosition(), 2);
    EXPECT_DOUBLE_EQ(copy.GetExtraLeft(), 30);
    EXPECT_DOUBLE_EQ(copy.GetExtraRight(), 40);
    EXPECT_EQ(copy.GetBaseParts(), 13);
    EXPECT_EQ(copy.GetListID(), b.wall);
    EXPECT_EQ(copy.GetExtraObject(), nullptr);
    EXPECT_NE(copy.GetObjectW(SMaterial::kBody), wall->GetObjectW(SMaterial::kBody));
}

TEST_F(WallTest, ExtraSolidExistsOnlyWithExtras) {
    wall->MakeObject();
    EXPECT_EQ(wall->GetExtraObject(), nullptr);
    wall->SetExtraLeft(50);
    wall->MakeObject();
    const SObject* extra = wall->GetExtraObject();
    ASSERT_NE(extra, nullptr);
    EXPECT_NEAR(elementfixture::Volume(*extra), 1000.0 * 100 * 3000, 1e-3);
    EXPECT_NEAR(elementfixture::Volume(*wall->GetObjectW(SMaterial::kBody)), 1000.0 * 150 * 3000, 1e-3);
    EXPECT_EQ(extra->m_elementID, wall->GetMaterialID());
    wall->SetExtraLeft(0.00005);
    wall->MakeObject();
    EXPECT_EQ(wall->GetExtraObject(), nullptr);
}

TEST_F(WallTest, DrawsOnlyTheExtraSolidDotted) {
    platform::gfx::EnsureGuiApplication();
    SView view = viewtest::TopView();
    auto drawn = [&](int mode) {
        CImageDC dc(1000, 800);
        wall->Draw(&dc, view, mode);
        std::set<COLORREF> colours;
        for (int y = 0; y < 800; y += 1)
            for (int x = 0; x < 1000; x += 1) {
                const COLORREF c = dc.GetPixel(x, y);
                if (c != RGB(255, 255, 255)) colours.insert(c);
            }
        return colours;
    };
    EXPECT_TRUE(drawn(1).empty());
    wall->m_pExtraObject = new SObject;
    viewtest::MakeBox(*wall->m_pExtraObject, GPoint3d(-200, -100, -100), GPoint3d(200, 100, -10));
    auto full = drawn(1);
    auto dim = drawn(0);
    const COLORREF f = SView::PartsColor(14, false) & 0xFFFFFF, d = SView::PartsColor(14, true) & 0xFFFFFF;
    ASSERT_FALSE(full.empty());
    ASSERT_FALSE(dim.empty());
    EXPECT_TRUE(full.count(f)) << std::hex << *full.begin();
    EXPECT_TRUE(dim.count(d)) << std::hex << *dim.begin();
}

// In an elevation the extra solid shows only where the view plane cuts it:
// a solid wholly behind or in front of the plane leaves the picture blank.
TEST_F(WallTest, ElevationDrawsTheExtraSolidOnlyWhereThePlaneCutsIt) {
    platform::gfx::EnsureGuiApplication();
    const auto inked = viewtest::ElevationOfBoxes(
        [&](SObject* box) {
            delete wall->m_pExtraObject;
            wall->m_pExtraObject = box;
        },
        [&](CImageDC& dc, const SView& view) { wall->Draw(&dc, view, 1); });
    EXPECT_EQ(inked[0], 0) << "behind the plane";
    EXPECT_EQ(inked[1], 0) << "in front of the plane";
    EXPECT_GT(inked[2], 0) << "across the plane";
}
