// Staircase records from damaged files (found by long fuzz runs): each
// loads, and its body is built on a foundation floor with earthwork and its
// handles walked and moved, as the fuzz targets do it, in time proportional
// to its faces: a bounded multiple of building a sound staircase of the same
// class with a tenth of its steps, as the editor makes it, in the same run.
// The sector staircase's fine outline cuts its body into thousands of faces
// (shared corners and coplanar faces are found through indexes). The spiral
// staircase has the most steps the editor allows on a spiral of 50 mm: its
// run winds about 80 turns, and a flight of a full turn or more has no body.
// The same record with treads narrowed to wind just under one turn is built:
// intersecting its step and soffit solids, the faces no cutter comes near
// follow the first face of their group (3.5-4.5 times the sound staircase
// before, 1.9-2.1 after). Its cutter loops are a tenth of the 80-turn flight's (the
// arc's tessellation bounds them within one turn) and are arranged in about
// a millisecond, so the arranging of touching loops is timed by the
// modeller's own tests.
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
    // staircase: each takes a few milliseconds, and with three and eight a
    // busy machine once swelled the narrowed spiral's quotient from 1.9 to 2.8.
    const replaytime::Ratio r = replaytime::Measure([&] { f.build(bytes); }, sound, 16, 7);
    PrintTo(f, &std::cout);
    std::cout << ": " << r << "\n";
    if (replaytime::kPlainBuild) EXPECT_LT(r.ratio, f.bound) << r;
}

INSTANTIATE_TEST_SUITE_P(
    FuzzFindings, StaircaseDamaged,
    ::testing::Values(Finding{"sectorstaircase_load-slow.bin", AsStored, Loads<SSectorStaircase>,
                              Build<SSectorStaircase>, Sound<SSectorStaircase>, 200},
                      Finding{"spiralstaircase_load-slow.bin", AsStored, Loads<SSpiralStaircase>,
                              Build<SSpiralStaircase>, Sound<SSpiralStaircase>, 5},
                      Finding{"spiralstaircase_load-slow.bin", UnderOneTurn, Loads<SSpiralStaircase>,
                              Build<SSpiralStaircase>, Sound<SSpiralStaircase>, 2.8}));

}  // namespace
