// Staircase records from damaged files (found by long fuzz runs): each
// loads, and its body is built on a foundation floor with earthwork and its
// handles walked and moved, as the fuzz targets do it. The sector
// staircase's fine outline cuts its body into thousands of faces (shared
// corners and coplanar faces are found through indexes): it is timed as a
// bounded multiple of building a sound staircase of the same class with a
// tenth of its steps, as the editor makes it, in the same run.
//
// The spiral staircase has the most steps the editor allows on a spiral of
// 50 mm: its run winds about 80 turns. It was stored when arranging the
// thousands of touching cutter loops of such a flight was slow. A flight of
// a full turn or more is built in pieces of less than a turn each: the
// replay gives it a body (before, it had none). The arranging of touching
// loops is timed by the modeller's own tests.
//
// The same record with treads narrowed to wind just under one turn is built:
// intersecting its step and soffit solids, the faces no cutter comes near
// follow the first face of their group instead of each being cut through
// its plane's section. The faces sectioned are counted against those of the
// sound staircase: 110 against 91 (1.2 times), 733 against 159 (4.6 times)
// where every face is cut on its own. Timed, the quotient was 1.9-2.1 against
// 3.5-4.5 before, and a loaded machine swelled it past 3.
#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "material/kit/tests/element_fixture.h"
#include "material/stair/fuzz/stair_fuzz.h"
#include "material/stair/sectorstaircase.h"
#include "material/stair/spiralstaircase.h"
#include "platform/fuzz/archivebytes.h"
#include "object/boolean.h"
#include "platform/fuzz/replaytime.h"

namespace {

std::vector<BYTE> AsStored(const std::vector<BYTE>& bytes) { return bytes; }

struct Finding {
    const char* file;
    // The record replayed, made from the file's.
    std::vector<BYTE> (*record)(const std::vector<BYTE>&);
    bool (*loads)(const std::vector<BYTE>&);
    void (*build)(const std::vector<BYTE>&);
    std::function<void()> (*sound)(elementfixture::ElementBuilding&, const std::vector<BYTE>&);
    double bound;  // the finding's time over the sound staircase's
};

void PrintTo(const Finding& f, std::ostream* os) { *os << f.file << (f.record == AsStored ? "" : " edited"); }

template <class T>
bool Loads(const std::vector<BYTE>& bytes) {
    T probe;
    return ArchiveLoad(bytes.data(), bytes.size(), [&](CArchive& ar) { probe.Serialize(ar); });
}

// The spiral finding with treads narrowed so that its run, from the start
// point, ends at 99% of the turn: the same steps on the same spiral. It is
// padded to the finding's length modulo 5, which chooses the kind of the
// schedule row in the fuzz steps.
std::vector<BYTE> UnderOneTurn(const std::vector<BYTE>& finding) {
    SSpiralStaircase s;
    EXPECT_TRUE(ArchiveLoad(finding.data(), finding.size(), [&](CArchive& ar) { s.Serialize(ar); }));
    const double turn = 6.283185307179586 * s.m_Spiral.radius;
    s.m_dStairWidth = (0.99 * turn - s.GetNoseLength()) / s.GetSteps();
    std::vector<BYTE> bytes = ArchiveStore([&](CArchive& ar) { s.Serialize(ar); });
    while (bytes.size() % 5 != finding.size() % 5) bytes.push_back(0);
    return bytes;
}

template <class T>
void Build(const std::vector<BYTE>& bytes) {
    stairfuzz::Run<T>(bytes.data(), bytes.size(), [](const T&) { return true; });
}

// Builds a new staircase of the class with a tenth of the record's steps on
// the building's first floor, and gives what rebuilds its solids.
template <class T>
std::function<void()> Sound(elementfixture::ElementBuilding& b, const std::vector<BYTE>& bytes) {
    T record;
    EXPECT_TRUE(ArchiveLoad(bytes.data(), bytes.size(), [&](CArchive& ar) { record.Serialize(ar); }));
    auto* st = b.Add<T>(b.f1, b.list.m_Staircase.Add(u"K", 0));
    st->New(GPoint3d(0, 0, b.list.m_Floor.GetBottom(b.f1) + 2800));
    EXPECT_TRUE(st->SetSteps(std::max(1, record.GetSteps() / 10)));
    st->MakeObject();
    EXPECT_GT(st->GetObjectW(SMaterial::kBody)->m_faces.GetSize(), 0);
    return [st] { st->MakeObject(); };
}

class StaircaseDamaged : public ::testing::TestWithParam<Finding> {};

TEST_P(StaircaseDamaged, BuildsAndEditsInTimeProportionalToItsFaces) {
    const Finding& f = GetParam();
    const std::vector<BYTE> stored = FileBytes(std::string(KIV_TEST_DATA) + "/" + f.file);
    ASSERT_FALSE(stored.empty());
    const std::vector<BYTE> bytes = f.record(stored);
    ASSERT_TRUE(f.loads(bytes));
    elementfixture::ElementBuilding b;
    const std::function<void()> sound = f.sound(b, bytes);
    // The least of seven runs of the finding and of sixteen of the sound
    // staircase: each takes a few milliseconds.
    const replaytime::Ratio r = replaytime::Measure([&] { f.build(bytes); }, sound, 16, 7);
    PrintTo(f, &std::cout);
    std::cout << ": " << r << "\n";
    if (replaytime::kPlainBuild) EXPECT_LT(r.ratio, f.bound) << r;
}

INSTANTIATE_TEST_SUITE_P(FuzzFindings, StaircaseDamaged,
                         ::testing::Values(Finding{"sectorstaircase_load-slow.bin", AsStored,
                                                   Loads<SSectorStaircase>, Build<SSectorStaircase>,
                                                   Sound<SSectorStaircase>, 200}));

std::vector<BYTE> SpiralFinding() { return FileBytes(std::string(KIV_TEST_DATA) + "/spiralstaircase_load-slow.bin"); }

// The turns the flight's run winds, from the start point and the first riser
// to the end of the run.
double Turns(const std::vector<BYTE>& bytes) {
    SSpiralStaircase s;
    EXPECT_TRUE(ArchiveLoad(bytes.data(), bytes.size(), [&](CArchive& ar) { s.Serialize(ar); }));
    const double nose = s.GetNoseLength(), run = nose + s.GetSteps() * s.m_dStairWidth;
    return (std::max(0.0, run) - std::min(0.0, nose)) / (6.283185307179586 * s.m_Spiral.radius);
}

// The modeller's counts while work runs.
template <class Work>
SBooleanWork Counted(Work&& work) {
    BooleanWork() = {};
    work();
    return BooleanWork();
}

TEST(SpiralStaircaseDamaged, FlightOfManyTurnsIsBuiltInPieces) {
    const std::vector<BYTE> bytes = SpiralFinding();
    ASSERT_FALSE(bytes.empty());
    const double turns = Turns(bytes);
    std::cout << "turns " << turns << "\n";
    EXPECT_GT(turns, 1.0);
    // The record's flight on a building's floor, with a stepped type.
    elementfixture::ElementBuilding b;
    auto* st = b.Add<SSpiralStaircase>(b.f1, b.list.m_Staircase.Add(u"K", 0));
    ASSERT_TRUE(ArchiveLoad(bytes.data(), bytes.size(), [&](CArchive& ar) { st->Serialize(ar); }));
    // Its turns climb 3 mm each on a line of 50 mm with treads 2 mm wide
    // and a negative flat thickness: they lap into each other, and the
    // pieces of its body overlap, but it has one.
    const SBooleanWork w = Counted([&] { st->MakeObject(); });
    const SObject& body = *st->GetObjectW(SMaterial::kBody);
    EXPECT_GT(body.m_faces.GetSize(), 0);
    EXPECT_GT(std::fabs(body.GetVolume()), 0.0);
    std::cout << "faces sectioned " << w.sections << ", " << w.sections / turns << " a turn\n";
    // The fuzz steps build it too.
    const SBooleanWork replay = Counted([&] { Build<SSpiralStaircase>(bytes); });
    EXPECT_GT(replay.sections, 0u);
}

TEST(SpiralStaircaseDamaged, NarrowedUnderOneTurnSectionsFewFaces) {
    const std::vector<BYTE> bytes = UnderOneTurn(SpiralFinding());
    ASSERT_TRUE(Loads<SSpiralStaircase>(bytes));
    EXPECT_LT(Turns(bytes), 1.0);
    elementfixture::ElementBuilding b;
    const std::function<void()> sound = Sound<SSpiralStaircase>(b, bytes);
    const SBooleanWork w = Counted([&] { Build<SSpiralStaircase>(bytes); });
    const SBooleanWork reference = Counted(sound);
    std::cout << "faces sectioned " << w.sections << " (followed their group " << w.followed
              << "), sound staircase " << reference.sections << "\n";
    ASSERT_GT(reference.sections, 0u);
    EXPECT_GT(w.followed, 0u);
    EXPECT_LT(double(w.sections) / double(reference.sections), 2.5);
}

}  // namespace
