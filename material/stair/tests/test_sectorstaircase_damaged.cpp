// A sector-staircase record from a damaged file (found by a long fuzz run):
// it loads, and its body is built on a foundation floor with earthwork, its
// handles walked and moved, in bounded time, as the fuzz target does it. Its
// fine outline cuts the body into thousands of faces: finding their shared
// corners scanned every point for each corner, and merging coplanar faces
// compared every face with every other (over 90 s in a sanitized build).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "material/stair/fuzz/stair_fuzz.h"
#include "material/stair/sectorstaircase.h"
#include "platform/fuzz/archivebytes.h"

namespace {

TEST(SectorStaircaseDamaged, BuildsAndEditsInBoundedTime) {
    const std::vector<BYTE> bytes = FileBytes(std::string(KIV_TEST_DATA) + "/sectorstaircase_load-slow.bin");
    ASSERT_FALSE(bytes.empty());
    SSectorStaircase probe;
    ASSERT_TRUE(ArchiveLoad(bytes.data(), bytes.size(), [&](CArchive& ar) { probe.Serialize(ar); }));
    ASSERT_GT(probe.m_Outline.GetSize(), 0);
    const auto start = std::chrono::steady_clock::now();
    stairfuzz::Run<SSectorStaircase>(bytes.data(), bytes.size(), [](const SSectorStaircase&) { return true; });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
