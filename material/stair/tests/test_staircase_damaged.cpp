// Staircase records from damaged files (found by long fuzz runs): each
// loads, and its body is built on a foundation floor with earthwork, its
// handles walked and moved, in bounded time, as the fuzz targets do it. The
// sector staircase's fine outline cuts its body into thousands of faces:
// finding their shared corners scanned every point for each corner, and
// merging coplanar faces compared every face with every other (over 90 s in
// a sanitized build). The spiral staircase has the most steps the editor
// allows on a spiral of 50 mm whose ellipse ratio is all but zero: its
// cutter faces lie in few planes and touch, so arranging them merges loop
// by loop, each loop taking in the growing outline of its plane (3 s in a
// plain build and a minute under the fuzzer's instrumentation, when every
// merge compared the whole outline with itself again), and its faces were
// added with a scan of every point for each corner.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "material/stair/fuzz/stair_fuzz.h"
#include "material/stair/sectorstaircase.h"
#include "material/stair/spiralstaircase.h"
#include "platform/core/asan.h"
#include "platform/fuzz/archivebytes.h"

namespace {

struct Finding {
    const char* file;
    bool (*loads)(const std::vector<BYTE>&);
    void (*build)(const std::vector<BYTE>&);
};

template <class T>
bool Loads(const std::vector<BYTE>& bytes) {
    T probe;
    return ArchiveLoad(bytes.data(), bytes.size(), [&](CArchive& ar) { probe.Serialize(ar); });
}

template <class T>
void Build(const std::vector<BYTE>& bytes) {
    stairfuzz::Run<T>(bytes.data(), bytes.size(), [](const T&) { return true; });
}

class StaircaseDamaged : public ::testing::TestWithParam<Finding> {};

TEST_P(StaircaseDamaged, BuildsAndEditsInBoundedTime) {
    const std::vector<BYTE> bytes = FileBytes(std::string(KIV_TEST_DATA) + "/" + GetParam().file);
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(GetParam().loads(bytes));
    const auto start = std::chrono::steady_clock::now();
    GetParam().build(bytes);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(KIV_ASAN ? 60 : 20));
}

INSTANTIATE_TEST_SUITE_P(
    FuzzFindings, StaircaseDamaged,
    ::testing::Values(
        Finding{"sectorstaircase_load-slow.bin", Loads<SSectorStaircase>, Build<SSectorStaircase>},
        Finding{"spiralstaircase_load-slow.bin", Loads<SSpiralStaircase>, Build<SSpiralStaircase>}));

}  // namespace
