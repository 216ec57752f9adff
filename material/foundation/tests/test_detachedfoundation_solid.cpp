// The detached foundation's solids and its side of the column contract:
// the footing with and without its sloped top, the pedestal under the
// columns, the layers, the excavation, the rubble and the extra solid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "material/foundation/tests/foundation_test.h"
#include "platform/core/afx.h"

using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::ElementBuilding;
using elementfixture::Volume;
using foundationtest::PutColumn;
using foundationtest::PutFooting;
using foundationtest::SetHeights;

namespace {

const SObject& Body(SDetachedFoundation* f) {
    f->MakeObject();
    return *f->GetObjectW(0);
}

}  // namespace

TEST(FootingSolid, WithoutHaunchItIsABox) {
    ElementBuilding b;
    SetHeights(b, 500, 0);
    SDetachedFoundation* f = PutFooting(b, b.fFnd, GPoint2d(0, 0));
    f->SetLid(true);
    const SObject& s = Body(f);
    EXPECT_EQ(s.m_faces.GetSize(), 6);
    EXPECT_EQ(CountFaces(s, 1), 1);
    EXPECT_EQ(CountFaces(s, 0, 1), 1);
    EXPECT_EQ(CountFaces(s, 2, 1, 0), 4);
    EXPECT_NEAR(Volume(s), 2.0e9, 1.0);
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.z1, -1000, 1e-6);
    EXPECT_NEAR(r.z2, -500, 1e-6);
    EXPECT_EQ(s.m_baseParts, 2);
    EXPECT_EQ(s.m_parts, 0);
}

TEST(FootingSolid, HaunchRisesToThePedestalOfTheColumnOrToAPoint) {
    ElementBuilding b;
    SetHeights(b, 500, 300);
    SDetachedFoundation* f = PutFooting(b, b.fFnd, GPoint2d(0, 0));
    // No column on it: the sloped top rises to a point above the base point.
    f->PostUpdate();
    EXPECT_NEAR(Volume(Body(f)), 2.4e9, 10.0);
    EXPECT_NEAR(Bounds(*f->GetObjectW(0)).z2, -200, 1e-6);

    SColumn* c = PutColumn(b, b.fFnd, GPoint3d(0, 0, -1000), 3000);
    f->SetUpdate(true);
    EXPECT_TRUE(f->ConnectTo(nullptr));
    EXPECT_NEAR(f->GetPedestal().Width(), 600, 1e-6);
    EXPECT_NEAR(f->GetPedestal().Height(), 600, 1e-6);
    const SObject& s = Body(f);
    EXPECT_NEAR(Volume(s), 2.556e9, 10.0);
    // Bottom, four sides, four sloped lid faces and the pedestal top.
    EXPECT_EQ(CountFaces(s, 1), 1);
    EXPECT_EQ(CountFaces(s, 2), 4);
    EXPECT_EQ(CountFaces(s, 0), 5);
    EXPECT_NEAR(Bounds(s).z2, -200, 1e-6);
    (void)c;
}

TEST(FootingSolid, TriangleHaunchAcrossOppositeQuadrants) {
    ElementBuilding b;
    // A right-angled triangle: its long edge runs through the centre from
    // one quadrant to the opposite one.
    const DWORD tri = b.list.m_Foundation.Add(u"F4", 4);
    kivFoundationList* row = b.list.m_Foundation.GetData(tri);
    row->SetRect(SRect2d(-1000, -1000, 1000, 1000));
    row->SetValue(4, 500);
    row->SetValue(5, 300);
    auto* f = b.Add<SDetachedFoundation>(b.fFnd, tri);
    f->New(GPoint3d(0, 0, 0));
    f->PostUpdate();
    const SObject& s = Body(f);
    // The block and a pyramid over the triangle rising to above the centre.
    EXPECT_NEAR(Volume(s), 2.0e6 * 500.0 + 2.0e6 * 300.0 / 3.0, 10.0);
    EXPECT_NEAR(Bounds(s).z2, -200, 1e-6);
    EXPECT_EQ(CountFaces(s, 1), 1);
}

TEST(FootingContract, NewColumnsAreLoweredAndStandingOnesKeepTheirBottom) {
    ElementBuilding b;
    SetHeights(b, 500, 300);
    SDetachedFoundation* f = PutFooting(b, b.fFnd, GPoint2d(0, 0));
    f->SetUpdate(false);
    // A column newly placed 200 mm above the footing's bottom.
    SColumn* c = PutColumn(b, b.fFnd, GPoint3d(300, 0, -800), 3000);
    c->SetUpdate(true);
    EXPECT_TRUE(f->ConnectTo(c));
    EXPECT_NEAR(c->GetBottomHeight(), -1000, 1e-6);
    EXPECT_TRUE(f->IsUpdate());  // the pedestal followed a changed column

    // A column that stood on the footing before the edit keeps its bottom.
    SColumn* d = PutColumn(b, b.fFnd, GPoint3d(-300, 0, -800), 3000);
    d->BottomEndChanged();
    d->SetUpdate(true);
    EXPECT_TRUE(f->ConnectTo(d));
    EXPECT_NEAR(d->GetBottomHeight(), -800, 1e-6);

    // A column beside the footing is not handled; one just inside 5 mm is.
    SColumn* e = PutColumn(b, b.fFnd, GPoint3d(1400, 0, -800), 3000);
    e->SetUpdate(true);
    EXPECT_FALSE(f->ConnectTo(e));
    EXPECT_NEAR(e->GetBottomHeight(), -800, 1e-6);
    SColumn* g = PutColumn(b, b.fFnd, GPoint3d(1304, 0, -800), 3000);
    g->SetUpdate(true);
    EXPECT_TRUE(f->ConnectTo(g));
    EXPECT_NEAR(g->GetBottomHeight(), -1000, 1e-6);

    // Nothing changed: the column is not moved.
    f->SetUpdate(false);
    SColumn* h = PutColumn(b, b.fFnd, GPoint3d(0, 300, -900), 3000);
    h->SetUpdate(false);
    EXPECT_FALSE(f->ConnectTo(h));
    EXPECT_NEAR(h->GetBottomHeight(), -900, 1e-6);
}

TEST(FootingContract, TheColumnsPostUpdateReachesTheFooting) {
    ElementBuilding b;
    SetHeights(b, 500, 0);
    SDetachedFoundation* f = PutFooting(b, b.fFnd, GPoint2d(0, 0));
    SColumn* c = PutColumn(b, b.fFnd, GPoint3d(0, 0, -600), 3000);
    c->PostUpdate();
    EXPECT_NEAR(c->GetBottomHeight(), -1000, 1e-6);
    (void)f;
}

TEST(FootingContract, AColumnWiderThanTheFootingGetsAClippedPedestal) {
    ElementBuilding b;
    SetHeights(b, 500, 300);
    // A 3000 x 800 column reaching beyond the 2000 x 2000 footing (one corner on it).
    const DWORD wide = b.list.m_Column.Add(u"CW", 0);
    for (DWORD fl : b.list.m_Column.GetFloorIDs())
        b.list.m_Column.GetData(fl, wide)->SetRect(SRect2d(-1500, -400, 1500, 400));
    SDetachedFoundation* f = PutFooting(b, b.fFnd, GPoint2d(0, 0));
    PutColumn(b, b.fFnd, GPoint3d(1000, 0, -1000), 3000, wide);
    f->SetUpdate(true);
    f->ConnectTo(nullptr);
    const SRectangle& t = f->GetPedestal();
    EXPECT_NEAR(t.Width(), 1500, 1e-6);
    EXPECT_NEAR(t.Height(), 800, 1e-6);
    EXPECT_NEAR(t[0].x, -500, 1e-6);
    EXPECT_NEAR(t[3].x, 1000, 1e-6);
    const SObject& s = Body(f);
    EXPECT_GT(Volume(s), 2.0e9);
    EXPECT_NEAR(Bounds(s).x2, 1000, 1e-6);
}

TEST(FootingEarthwork, LayersAndExcavation) {
    ElementBuilding b;
    SetHeights(b, 500, 0);
    SDetachedFoundation* f = PutFooting(b, b.fFnd, GPoint2d(0, 0));
    f->SetEarthWork(true);
    f->MakeObject();
    // Leveling concrete and broken stone 100 mm wider all round with extra excavation.
    const SObject& lc = *f->GetObjectW(2);
    EXPECT_NEAR(Volume(lc), 2200.0 * 2200.0 * ElementBuilding::kLeveling, 1.0);
    EXPECT_EQ(CountFaces(lc, 2, 1), 4);
    EXPECT_EQ(CountFaces(lc, 0, 1), 0);
    const SRect3d rs = Bounds(*f->GetObjectW(3));
    EXPECT_NEAR(rs.z2, -1050, 1e-6);
    EXPECT_NEAR(rs.z1, -1110, 1e-6);
    // The excavation: 1110 deep, work-area row (2000: 300, 0.3).
    const SObject& ex = *f->GetObjectW(1);
    EXPECT_EQ(ex.m_baseParts, 25);
    const SRect3d re = Bounds(ex);
    EXPECT_NEAR(re.z1, -1110, 1e-6);
    EXPECT_NEAR(re.z2, 0, 1e-6);
    EXPECT_NEAR(re.x2, 1000 + 300 + 1110 * 0.3, 1e-6);
    EXPECT_EQ(CountFaces(ex, -1, 1), 0);

    // Rubble replaces the layers; the pit reaches the rubble bottom with 100 mm more space.
    f->SetRubble(true);
    f->MakeObject();
    EXPECT_TRUE(f->GetObjectW(2)->IsEmpty());
    EXPECT_TRUE(f->GetObjectW(3)->IsEmpty());
    const SRect3d rr = Bounds(*f->GetObjectW(1));
    EXPECT_NEAR(rr.z1, -2000, 1e-6);
    EXPECT_NEAR(rr.x2, 1000 + 400 + 2000 * 0.3, 1e-6);
    const SObject& rubble = *f->GetRubbleObject();
    EXPECT_NEAR(Volume(rubble), 2200.0 * 2200.0 * 1000.0, 10.0);
    EXPECT_EQ(rubble.m_term, 0);
    f->SetBehind(true);
    f->MakeObject();
    EXPECT_EQ(f->GetRubbleObject()->m_term, 1);

    // Turning rubble off leaves the rubble solid as last built.
    f->SetRubble(false);
    f->MakeObject();
    EXPECT_FALSE(f->GetRubbleObject()->IsEmpty());
    // A footing at or above the excavation ground has no pit.
    f->SetBottomHeight(110.0);
    f->MakeObject();
    EXPECT_TRUE(f->GetObjectW(1)->IsEmpty());
}

TEST(FootingSolid, ExtraShapeWidensTheBodyAndKeepsASectionOnlySolid) {
    ElementBuilding b;
    SetHeights(b, 500, 0);
    SDetachedFoundation* f = PutFooting(b, b.fFnd, GPoint2d(0, 0));
    SFoundationShape extra(0);
    extra.SetRect(SRect2d(0, -500, 1500, 500));
    f->SetExtraShape(extra);
    f->MakeObject();
    const SObject& s = *f->GetObjectW(0);
    EXPECT_NEAR(Volume(s), (2000.0 * 2000.0 + 500.0 * 1000.0) * 500.0, 100.0);
    EXPECT_NEAR(Bounds(s).x2, 1500, 1e-6);
    EXPECT_NEAR(Volume(f->GetExtraObject()), 2.0e9, 100.0);
    EXPECT_NEAR(Bounds(f->GetExtraObject()).x2, 1000, 1e-6);
}

TEST(FootingSolid, WithoutARowNothingIsBuilt) {
    ElementBuilding b;
    auto* f = b.Add<SDetachedFoundation>(b.fFnd, b.foundation);
    f->New(GPoint3d(0, 0, 0));
    f->m_dwListID = 0x7777;
    f->SetEarthWork(true);
    f->SetRubble(true);
    f->MakeObject();
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(f->GetObjectW(k)->IsEmpty()) << k;
    EXPECT_FALSE(f->ConnectTo(nullptr));
}

namespace {

// The plan corners of the bottom faces, rounded to the millimetre and sorted.
std::vector<std::pair<long, long>> BottomCorners(const SObject& s) {
    std::vector<std::pair<long, long>> out;
    for (int i = 0; i < static_cast<int>(s.m_faces.GetSize()); ++i) {
        const SFace& f = s.m_faces[i];
        if (f.m_type != 1) continue;
        for (int k = 0; k < static_cast<int>(f.GetSize()); ++k)
            out.emplace_back(std::lround(f.GetPoint(k).x), std::lround(f.GetPoint(k).y));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

TEST(FootingSolid, MirroredFootingKeepsItsRubbleUnderTheBody) {
    ElementBuilding b;
    // An L-shaped free outline.
    const DWORD ell = b.list.m_Foundation.Add(u"FL", 6);
    kivFoundationList* row = b.list.m_Foundation.GetData(ell);
    GFrame2d outline;
    for (const GPoint2d& p : {GPoint2d(0, 0), GPoint2d(2000, 0), GPoint2d(2000, 500), GPoint2d(500, 500),
                              GPoint2d(500, 1500), GPoint2d(0, 1500)})
        outline.Add(p);
    row->SetShape(outline);
    row->SetValue(4, 500);
    auto* src = b.Add<SDetachedFoundation>(b.fFnd, ell);
    src->New(GPoint3d(0, 0, 0));
    auto* f = b.Add<SDetachedFoundation>(b.fFnd, ell);
    *f = *static_cast<SMaterial*>(src);
    f->Mirroring(*src, GPoint3d(0, 0, 0), GPoint3d(0, 1, 0), GVector3d(0, 0, 1));
    ASSERT_TRUE(f->IsMirrored());
    f->SetEarthWork(true);
    f->SetExcavateExtra(false);
    f->SetRubble(true);
    f->MakeObject();
    EXPECT_EQ(BottomCorners(*f->GetRubbleObject()), BottomCorners(*f->GetObjectW(0)));
    // The footing is the mirror image of the source's.
    src->MakeObject();
    std::vector<std::pair<long, long>> mirrored;
    for (auto [x, y] : BottomCorners(*src->GetObjectW(0))) mirrored.emplace_back(-x, y);
    std::sort(mirrored.begin(), mirrored.end());
    EXPECT_EQ(BottomCorners(*f->GetObjectW(0)), mirrored);
}

TEST(FootingContract, LoadingMovesNoColumn) {
    ElementBuilding b;
    SetHeights(b, 500, 300);
    SDetachedFoundation* f = PutFooting(b, b.fFnd, GPoint2d(0, 0));
    const std::vector<BYTE> bytes = [&] {
        CMemFile out;
        CArchive ar(&out, CArchive::store);
        f->Serialize(ar);
        ar.Close();
        return std::vector<BYTE>(out.GetData(), out.GetData() + out.GetLength());
    }();
    // A column stands on the footing 300 mm above its bottom, as the user set it.
    SColumn* c = PutColumn(b, b.fFnd, GPoint3d(0, 0, -700), 3000);
    auto* loaded = new SDetachedFoundation;
    std::vector<BYTE> copy(bytes);
    CMemFile in(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&in, CArchive::load);
    loaded->Serialize(ar);
    loaded->m_dwMaterialID = SMaterial::kNone;
    b.ms.Add(loaded);
    c->SetUpdate(false);
    loaded->SetUpdate(false);
    loaded->PostUpdate();
    EXPECT_NEAR(c->GetBottomHeight(), -700, 1e-9);
    EXPECT_NEAR(loaded->GetPedestal().Width(), 600, 1e-6);
    // An edit of the footing later keeps the column that stood on it.
    loaded->SetUpdate(true);
    loaded->PostUpdate();
    EXPECT_NEAR(c->GetBottomHeight(), -700, 1e-9);
    // A column placed afterwards is lowered.
    SColumn* d = PutColumn(b, b.fFnd, GPoint3d(500, 500, -700), 3000);
    loaded->PostUpdate();
    EXPECT_NEAR(d->GetBottomHeight(), -1000, 1e-9);
}
