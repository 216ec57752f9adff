// Slab records from damaged files (found by long fuzz runs): each loads or
// is refused, and what loads builds its body, walks its grips and builds
// again as the fuzz targets do it, in time proportional to its faces: a
// multiple of the same steps on a record that differs only in what makes the
// finding large, timed in the same run.
//
// Twisted slabs: divides beyond the editor's range are built as the finest
// grid, 16 by 16 cells, and built again there after the grips were moved, as
// the fuzz target does; the same record at 4 by 4 cells
// (a sixteenth of the faces) built 16 times is the reference. The first finding has no extras: orienting
// the faces of its body looks up each edge's neighbours. The second has an
// extra thickness below: the extras' solid intersects the body with the body
// built without it, each face's partners found through indexes.
//
// The slab over a sector of a circle whose rim is an ellipse all but round:
// its dome is finely divided and the extras' solid intersects it with the
// same dome built without its extra thickness; the same record without
// extras is the reference.
//
// The cone over a rim all but round (axis ratio 1.00008) whose apex lies
// 18 mm from the axis: its bottom, laid off towards the axis, reaches past
// it. Swept so, every line of its section would cross the axis at a height
// of its own (at one point on a round rim), folding the body into slivers
// about the axis that the plane of every face passes near (the cone's
// tangent planes meet at its apex); each section then crossed itself
// thousands of times. The section is kept short of the axis; the work of
// splitting faces is counted against the same record over an oval rim.
//
// Two slabs that are fair but among the largest the targets build (the
// finest twisted slab with both extras, a dome with an extra top over a rim
// all but round): past their work budget the fuzz steps (not the slab)
// build their extras' solid once, counted against the builds before the
// edits, where smaller slabs build it twice.
#include <gtest/gtest.h>

#include <iostream>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "material/slab/fuzz/slab_fuzz.h"
#include "object/boolean.h"
#include "object/tests/boolean_fixtures.h"
#include "platform/fuzz/archivebytes.h"
#include "platform/fuzz/replaytime.h"

namespace {

// Edges of the solid's faces (by point index) that the faces do not pass
// both ways equally often: its holes and T-junctions.
int UnmatchedEdges(const SObject& o)
{
    std::map<std::pair<int, int>, int> edges;
    for (int k = 0; k < o.m_faces.GetSize(); ++k) {
        const SFace& f = o.m_faces[k];
        for (int i = 0; i < f.GetSize(); ++i) {
            const int p = f[i], q = f[(i + 1) % f.GetSize()];
            if (p != q) edges[{std::min(p, q), std::max(p, q)}] += p < q ? 1 : -1;
        }
    }
    int n = 0;
    for (const auto& e : edges) n += e.second != 0;
    return n;
}


std::vector<BYTE> Finding(const char* name) { return FileBytes(std::string(KIV_TEST_DATA) + "/" + name); }

// The record as loaded, changed by edit and stored again.
template <class T, class Edit>
std::vector<BYTE> Edited(const std::vector<BYTE>& bytes, Edit&& edit) {
    T slab;
    EXPECT_TRUE(ArchiveLoad(bytes.data(), bytes.size(), [&](CArchive& ar) { slab.Serialize(ar); }));
    edit(slab);
    return ArchiveStore([&](CArchive& ar) { slab.Serialize(ar); });
}

void Coarser(SType4Slab& s) {
    s.SetDivideX(4);
    s.SetDivideY(4);
}

void WithoutExtras(SType1Slab& s) {
    s.SetExtraTop(0.0);
    s.SetExtraBottom(0.0);
}

struct Type4Finding {
    const char* file;
    double bound;  // the finding's time over that of 16 runs of the same record at 4 by 4 cells
};

void PrintTo(const Type4Finding& f, std::ostream* os) { *os << f.file; }

class Type4SlabDamaged : public ::testing::TestWithParam<Type4Finding> {};

TEST_P(Type4SlabDamaged, BuildsAndEditsInTimeProportionalToItsFaces) {
    const std::vector<BYTE> bytes = Finding(GetParam().file);
    ASSERT_FALSE(bytes.empty());
    const std::vector<BYTE> reference = Edited<SType4Slab>(bytes, Coarser);
    const replaytime::Ratio r = replaytime::Measure([&] { slabfuzz::RunType4(bytes.data(), bytes.size()); },
                                                    [&] {
                                                        for (int k = 0; k < 16; ++k)
                                                            slabfuzz::RunType4(reference.data(), reference.size());
                                                    });
    std::cout << GetParam().file << ": " << r << "\n";
    if (replaytime::kPlainBuild) EXPECT_LT(r.ratio, GetParam().bound) << r;
}

INSTANTIATE_TEST_SUITE_P(FuzzFindings, Type4SlabDamaged,
                         ::testing::Values(Type4Finding{"type4slab_load-hang.bin", 4.5},
                                           Type4Finding{"type4slab_load-slow-cut.bin", 4.5}));

TEST(Type1SlabDamaged, BuildsAndEditsInTimeProportionalToItsFaces) {
    const std::vector<BYTE> bytes = Finding("type1slab_load-slow.bin");
    ASSERT_FALSE(bytes.empty());
    const std::vector<BYTE> plain = Edited<SType1Slab>(bytes, WithoutExtras);
    // Against ten runs of the same record without extras.
    const replaytime::Ratio r = replaytime::Measure([&] { slabfuzz::RunType1(bytes.data(), bytes.size()); },
                                                    [&] {
                                                        for (int k = 0; k < 10; ++k)
                                                            slabfuzz::RunType1(plain.data(), plain.size());
                                                    },
                                                    4, 3);
    std::cout << r << "\n";
    if (replaytime::kPlainBuild) EXPECT_LT(r.ratio, 14) << r;
}

// The rim's arc of the record given the axis ratio k.
std::vector<BYTE> WithRatio(const std::vector<BYTE>& bytes, double k) {
    return Edited<SType1Slab>(bytes, [&](SType1Slab& s) { s.m_Frame.SetRatio(0, k, s.GetBase()); });
}

// The pieces the loops of the faces' splits come to in work.
template <class Work>
uint64_t PiecesOf(Work&& work) {
    BooleanWork() = {};
    work();
    return BooleanWork().pieces;
}

// ... in the fuzz steps.
uint64_t PiecesOfType1(const std::vector<BYTE>& bytes) {
    return PiecesOf([&] { slabfuzz::RunType1(bytes.data(), bytes.size()); });
}

TEST(Type1SlabDamaged, ConeAboutTheAxisOverANearlyRoundRimSplitsLikeAnOvalOne) {
    const std::vector<BYTE> bytes = Finding("type1slab_load-near-circle-cone-slow.bin");
    ASSERT_FALSE(bytes.empty());
    const uint64_t pieces = PiecesOfType1(bytes);
    const uint64_t oval = PiecesOfType1(WithRatio(bytes, 1.5));
    const uint64_t round = PiecesOfType1(WithRatio(bytes, 1.0));
    std::cout << "pieces: finding " << pieces << ", oval rim " << oval << ", round rim " << round << "\n";
    EXPECT_GT(oval, 0u);
    EXPECT_LT(pieces, 2 * oval);
}

// The fuzz steps' pieces against those of the slab's builds before its
// edits (the twisted slab once at its grid, the sector slab as a cone and as
// a dome), done as the steps do them.
double StepsOverFirstBuilds(const std::vector<BYTE>& bytes, bool twisted) {
    uint64_t steps = 0, first = 0;
    if (twisted) {
        steps = PiecesOf([&] { slabfuzz::RunType4(bytes.data(), bytes.size()); });
        SType4Slab* slab = slabfuzz::Load<SType4Slab>(bytes.data(), bytes.size());
        EXPECT_NE(slab, nullptr);
        if (!slab) return 0;
        SMaterials ms;
        slabfuzz::Place(slab, slabfuzz::Type4Building(), ms);
        first = PiecesOf([&] { slab->MakeObject(); });
    } else {
        steps = PiecesOfType1(bytes);
        SType1Slab* slab = slabfuzz::Load<SType1Slab>(bytes.data(), bytes.size());
        EXPECT_NE(slab, nullptr);
        if (!slab) return 0;
        slabfuzz::Building building(200.0, 150.0);
        SMaterials ms;
        slabfuzz::Place(slab, building, ms);
        first = PiecesOf([&] {
            for (int slopeType : {0, 1}) {
                slab->m_nSlopeType = slopeType;
                slab->MakeObject();
                slab->SetSlopeValue(slab->GetSlopeValue());
            }
        });
    }
    std::cout << "pieces: fuzz steps " << steps << ", first builds " << first << "\n";
    EXPECT_GT(first, 0u);
    return first ? double(steps) / double(first) : 0;
}

// Two findings that are ordinary slabs at their largest: the finest twisted
// slab with extras above and below (the target's own seed of 16 by 16
// cells), and the dome over a rim all but round with an extra top (the slow
// dome's seed with its apex 27 mm nearer the axis). Their intersections are
// as large as their faces make them: the twisted slab's pieces grow with its
// cells (4, 8 and 16 a side: 12,000, 42,000 and 152,000 in the steps as they
// were), the dome's lie between those of a round rim and of an oval one.
// The steps built the extras' solid again after the edits, and an input took
// 4 s in the fuzz build, beyond 30 s with every core fuzzing; past a budget
// of work the edited slab is built without its extras, so that their steps
// split as many pieces as their first builds (twice as many, and 1.5 times,
// before). Smaller slabs (the twisted slab at 4 by 4 cells, the dome over a
// round rim) still have their extras' solid built again. This holds the fuzz
// steps' own budget (slabfuzz::BuildEdited): the slab builds its extras
// whenever it is asked to.
TEST(SlabDamaged, FuzzStepsPastTheirBudgetBuildEditedLargeSlabsWithoutExtras) {
    const std::vector<BYTE> twisted = Finding("type4slab_load-finest-extras-timeout.bin");
    const std::vector<BYTE> dome = Finding("type1slab_load-dome-apex-off-slow.bin");
    ASSERT_FALSE(twisted.empty());
    ASSERT_FALSE(dome.empty());
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        bool twisted, large;
    } cases[] = {
        {"twisted, 16 by 16", twisted, true, true},
        {"twisted, 4 by 4", Edited<SType4Slab>(twisted, Coarser), true, false},
        {"dome, rim all but round", dome, false, true},
        {"dome, round rim", WithRatio(dome, 1.0), false, false},
    };
    for (const auto& c : cases) {
        const double r = StepsOverFirstBuilds(c.bytes, c.twisted);
        std::cout << c.name << ": " << r << "\n";
        if (c.large) EXPECT_LT(r, 1.25) << c.name;
        else EXPECT_GT(r, 1.25) << c.name;
    }
}

// The faces of the solid that the vertical line through the point passes
// through: those not upright whose plan holds the point.
int FacesAcross(const SObject& o, const GPoint2d& c)
{
    int across = 0;
    for (int k = 0; k < o.m_faces.GetSize(); ++k) {
        const SFace& f = o.m_faces[k];
        if (std::fabs(f.m_normal.z) < 1e-9)
            continue;
        bool inside = false;
        for (int i = 0, j = f.GetSize() - 1; i < f.GetSize(); j = i++) {
            const GPoint3d p = f.GetPoint(i), q = f.GetPoint(j);
            if ((p.y > c.y) != (q.y > c.y) && c.x < p.x + (q.x - p.x) * (c.y - p.y) / (q.y - p.y))
                inside = !inside;
        }
        across += inside;
    }
    return across;
}

// The cone kept short of the axis is a closed body over a round, an all but
// round and an oval rim, which leaves the axis clear (no face crosses it:
// swept through the axis, as before, a fold of faces did); over the all but
// round rim it is as large as over the round one.
TEST(Type1SlabDamaged, ConeKeptShortOfTheAxisIsClosed) {
    const std::vector<BYTE> bytes = Finding("type1slab_load-near-circle-cone-slow.bin");
    double roundVolume = 0;
    for (double k : {1.0, 1.00008, 1.5}) {
        const std::vector<BYTE> record = WithRatio(bytes, k);
        SType1Slab* slab = slabfuzz::Load<SType1Slab>(record.data(), record.size());
        ASSERT_NE(slab, nullptr);
        slabfuzz::Building building(200.0, 150.0);
        SMaterials ms;
        slabfuzz::Place(slab, building, ms);
        slab->m_nSlopeType = SType1Slab::kCone;
        SObject body;
        slab->MakeObject(&body, SMaterial::kBody, 0, true);
        EXPECT_EQ(UnmatchedEdges(body), 0) << k;
        EXPECT_TRUE(body.Validate()) << k;
        EXPECT_EQ(FacesAcross(body, slab->GetCenter()), 0) << k;
        const double volume = body.GetVolume();
        if (k == 1.0) roundVolume = volume;
        else if (k < 1.001) EXPECT_NEAR(volume, roundVolume, 1e-4 * roundVolume) << k;
        EXPECT_GT(volume, 0) << k;
    }
}

namespace {

// A twisted slab of divide by divide cells with the extra thicknesses given,
// placed in a building.
struct TwistedSlab {
    slabfuzz::Building building{200.0, 100.0};
    SMaterials ms;
    SType4Slab* slab = new SType4Slab;
    TwistedSlab(int divide, double extraTop, double extraBottom)
    {
        const GPoint3d corners[4] = {{0, 0, 0}, {6000, 0, 600}, {0, 4000, -300}, {6000, 4000, 900}};
        for (int i = 0; i < 4; ++i) slab->m_Corners[i] = LPoint3d(corners[i].x, corners[i].y, corners[i].z, 0);
        slab->SetDivideX(divide);
        slab->SetDivideY(divide);
        slab->SetExtraTop(extraTop);
        slab->SetExtraBottom(extraBottom);
        slabfuzz::Place(slab, building, ms);
    }
    // The extras' solid as the slab makes it, the steps of the intersection
    // set by options: its body built without extras intersected with its
    // body (built first), then set up.
    SObject ExtrasSolid(SBooleanOptions options = {}) const
    {
        SObject plain, r;
        slab->MakeObject(&plain, SMaterial::kBody, 0, false);
        BooleanObjectAnd(&r, &plain, slab->GetObjectW(SMaterial::kBody), options);
        r.Setup();
        return r;
    }
};

} // namespace

// The extras' solid of twisted slabs with both extras, whose top and bottom
// faces lie clear of the other body and follow the first face of their
// group (counted: at least as many as a face has cells): the same solid as
// cutting every face on its own.
TEST(Type4SlabExtras, SameSolidWhenClearFacesFollowTheirGroup) {
    for (int divide : {3, 16}) {
        TwistedSlab t(divide, 30.0, 50.0);
        t.slab->MakeObject();
        BooleanWork() = {};
        const SObject grouped = t.ExtrasSolid();
        const uint64_t followed = BooleanWork().followed;
        BooleanWork() = {};
        const SObject single = t.ExtrasSolid({.wholeFaceGroups = false});
        EXPECT_EQ(BooleanWork().followed, 0u) << divide;
        EXPECT_GE(followed, uint64_t(divide * divide)) << divide;
        EXPECT_GT(single.m_faces.GetSize(), 0) << divide;
        EXPECT_TRUE(booleantest::SameSolid(grouped, single)) << divide;
        ASSERT_NE(t.slab->GetExtraObject(), nullptr) << divide;
        EXPECT_TRUE(booleantest::SameSolid(grouped, *t.slab->GetExtraObject())) << divide;
    }
}

}  // namespace

// Twisted slabs with extra thickness on one side only share the other side
// with the body without extras; with both, their sides lie along each other.
// On the finely divided, gently curved surfaces the plane of a face runs
// nearly along the other body, so that its section fails to close, the two
// halves of the intersection find one crossing a hair apart, or one face
// gains a vertex on an edge its neighbour passes whole. The intersection,
// and the slab's extras' solid made by it, are closed and hold the body
// without extras, which lies within the other.
TEST(Type4SlabExtras, SharedFacesStayInTheIntersection) {
    const char* sides[] = {"top", "bottom", "both"};
    for (int divide = 1; divide <= 16; ++divide) {
        for (int side = 0; side < 3; ++side) {
            TwistedSlab t(divide, side == 1 ? 0.0 : 30.0, side == 0 ? 0.0 : 50.0);
            SType4Slab* slab = t.slab;
            slab->MakeObject();
            SObject plain;
            slab->MakeObject(&plain, SMaterial::kBody, 0, false);
            const SObject& body = *slab->GetObjectW(SMaterial::kBody);
            SObject r;
            BooleanObjectAnd(&r, &plain, &body);
            const double whole = plain.GetVolume();
            ASSERT_NE(slab->GetExtraObject(), nullptr) << divide << " " << sides[side];
            const SObject* solids[] = {&r, slab->GetExtraObject()};
            for (const SObject* o : solids) {
                const int unmatched = UnmatchedEdges(*o);
                const double volume = o->GetVolume();
                std::cout << "divide " << divide << " extra " << sides[side] << (o == &r ? " intersection" : " extras' solid")
                          << ": unmatched edges " << unmatched << ", volume off by " << (volume - whole) / whole << "\n";
                EXPECT_EQ(unmatched, 0) << divide << " " << sides[side];
                EXPECT_TRUE(o->Validate()) << divide << " " << sides[side];
                EXPECT_NEAR(volume, whole, 1e-4 * whole) << divide << " " << sides[side];
            }
        }
    }
}

// Faces the two bodies share (the whole top of a slab with extra thickness
// below only) are taken whole or left out without a section of their plane:
// the same solid in under 0.6 of the time of cutting each of them (0.2 to 0.3
// at 16 by 16 cells).
TEST(Type4SlabExtras, SharedFacesAreTakenWithoutASection) {
    TwistedSlab t(16, 0.0, 50.0);
    t.slab->MakeObject();
    const auto build = [&](bool whole) { return t.ExtrasSolid({.coincidentFaces = whole}); };
    const SObject cut = build(false);
    EXPECT_TRUE(booleantest::SameSolid(cut, build(true)));
    ASSERT_NE(t.slab->GetExtraObject(), nullptr);
    EXPECT_TRUE(booleantest::SameSolid(cut, *t.slab->GetExtraObject()));
    if (!replaytime::kPlainBuild) return;  // a sanitized build's times say nothing here
    const replaytime::Ratio r = replaytime::Measure([&] { build(true); }, [&] { build(false); }, 2, 2);
    std::cout << r << "\n";
    EXPECT_LT(r.ratio, 0.6) << r;
}
