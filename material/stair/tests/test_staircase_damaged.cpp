// Staircase records from damaged files (found by long fuzz runs): each
// loads, and its body is built on a foundation floor with earthwork and its
// handles walked and moved, as the fuzz targets do it, in time proportional
// to its faces: a bounded multiple of building a sound staircase of the same
// class with a tenth of its steps, as the editor makes it, in the same run.
// The sector staircase's fine outline cuts its body into thousands of faces
// (shared corners and coplanar faces are found through indexes). The spiral
// staircase has the most steps the editor allows on a spiral of 50 mm: its
// run winds about 80 turns, and a flight of a full turn or more has no body.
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

struct Finding {
    const char* file;
    bool (*loads)(const std::vector<BYTE>&);
    void (*build)(const std::vector<BYTE>&);
    std::function<void()> (*sound)(elementfixture::ElementBuilding&, const std::vector<BYTE>&);
    double bound;  // the finding's time over the sound staircase's
};

void PrintTo(const Finding& f, std::ostream* os) { *os << f.file; }

template <class T>
bool Loads(const std::vector<BYTE>& bytes) {
    T probe;
    return ArchiveLoad(bytes.data(), bytes.size(), [&](CArchive& ar) { probe.Serialize(ar); });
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
    const std::vector<BYTE> bytes = FileBytes(std::string(KIV_TEST_DATA) + "/" + f.file);
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(f.loads(bytes));
    elementfixture::ElementBuilding b;
    const std::function<void()> sound = f.sound(b, bytes);
    // The least of three runs of the finding and of eight of the sound staircase.
    const replaytime::Ratio r = replaytime::Measure([&] { f.build(bytes); }, sound, 8, 3);
    std::cout << f.file << ": " << r << "\n";
    if (replaytime::kPlainBuild) EXPECT_LT(r.ratio, f.bound) << r;
}

INSTANTIATE_TEST_SUITE_P(
    FuzzFindings, StaircaseDamaged,
    ::testing::Values(Finding{"sectorstaircase_load-slow.bin", Loads<SSectorStaircase>, Build<SSectorStaircase>,
                              Sound<SSectorStaircase>, 200},
                      Finding{"spiralstaircase_load-slow.bin", Loads<SSpiralStaircase>, Build<SSpiralStaircase>,
                              Sound<SSpiralStaircase>, 5}));

}  // namespace
