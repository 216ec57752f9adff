// Whole files: a drawing with tables, blocks and every entity kind is
// written in each output flavour, read back and written again. The second
// file has the same bytes as the first apart from the handle values (every
// write renumbers them; they must still name the same objects), and the
// drawings read from both files hold the same values.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "drawkit/dxf/tests/dxfsample.h"
#include "drawkit/dxf/tests/dxftest.h"

using dxftest::Files;

namespace {

std::string Write(SDxfData& data, int version) {
    Files files;
    SDxfFile file(version);
    file.SetWritePoint(true);
    return files.Written(file, [&](SDxfFile& f) { EXPECT_TRUE(data.WriteDxf(f)); });
}

// Reads `bytes` into `data`; the error text when the read fails.
std::string Read(SDxfData& data, const std::string& bytes, int* version = nullptr) {
    Files files;
    SDxfFile file;
    file.SetShowInterface(false);
    files.OpenRead(file, bytes);
    const bool ok = data.ReadDxf(file);
    if (version) *version = file.GetVersion();
    std::string messages;
    for (int i = 0; i < file.m_messages.GetSize(); ++i) messages += file.m_messages[i].ToUtf8() + "\n";
    return ok ? messages : "failed: " + messages;
}

bool IsHandleCode(int c) { return c == 5 || c == 105 || (c >= 320 && c <= 369) || c == 1005; }

// The pairs with each handle value replaced by the order of its first
// appearance, so that two files with consistently renumbered handles compare
// equal and a reference to the wrong object does not.
std::string NormalHandles(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string code, value, out;
    std::map<std::string, int> seen;
    bool seed = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        const int c = std::atoi(code.c_str());
        if (IsHandleCode(c) && !(c == 5 && seed)) {
            auto it = seen.emplace(value, static_cast<int>(seen.size())).first;
            value = "#" + std::to_string(it->second);
        }
        if (c == 5 && seed) value = "#seed";
        seed = c == 9 && value == "$HANDSEED";
        out += code + "\n" + value + "\n";
    }
    return out;
}

// Compared line by line, so that a difference shows where it is.
void ExpectSameLines(const std::string& first, const std::string& again, int version) {
    std::istringstream a(again), b(first);
    std::string la, lb;
    int line = 0;
    while (std::getline(b, lb)) {
        ++line;
        ASSERT_TRUE(std::getline(a, la)) << "ends early at line " << line << " of version " << version;
        ASSERT_EQ(la, lb) << "line " << line << " of version " << version;
    }
    EXPECT_FALSE(std::getline(a, la)) << "longer than the first in version " << version;
}

class DxfRoundTrip : public ::testing::TestWithParam<int> {
protected:
    void Keep(const char* name, const std::string& bytes) {
        if (const char* dir = std::getenv("KIV_DXF_KEEP"))
            dxftest::PutBytes(std::string(dir) + "/" + name + std::to_string(GetParam()) + ".dxf", bytes);
    }
    dxfsample::FixedMeasureScope measure_;
};

// The kinds a flavour writes as themselves: the second file has the bytes
// of the first, and the entities read have the values put in.
TEST_P(DxfRoundTrip, NativeKindsKeepTheirBytesAndValues) {
    const int version = GetParam();
    SDxfData built;
    dxfsample::BuildEveryEntity(built, dxfsample::NativeKinds(version));
    const std::string written = Write(built, version);
    Keep("native-a", written);

    SDxfData first;
    int read = 0;
    EXPECT_EQ(Read(first, written, &read), "");
    EXPECT_EQ(read, version == 0 ? DXF_VERSION_R14 : version);  // no $ACADVER in the Jw_cad flavour
    ExpectSameLines(dxfsample::Dump(built), dxfsample::Dump(first), version);
    const std::string again = Write(first, version);
    Keep("native-b", again);
    ExpectSameLines(NormalHandles(written), NormalHandles(again), version);

    SDxfData second;
    EXPECT_EQ(Read(second, again), "");
    ExpectSameLines(dxfsample::Dump(first), dxfsample::Dump(second), version);
}

// Every kind: what a flavour turns into other entities stays as it became
// once it has been written and read back (twice for the Jw_cad flavour,
// where ellipses become polylines that become lines).
TEST_P(DxfRoundTrip, EveryKindBecomesSteady) {
    const int version = GetParam();
    SDxfData built;
    dxfsample::BuildEveryEntity(built);
    SDxfData zeroth, first, second;
    const std::string written = Write(built, version);
    EXPECT_EQ(Read(zeroth, written), "");
    EXPECT_EQ(Read(first, version == 0 ? Write(zeroth, version) : written), "");
    const std::string again = Write(first, version);
    Keep("every-b", again);
    EXPECT_EQ(Read(second, again), "");
    ExpectSameLines(dxfsample::Dump(first), dxfsample::Dump(second), version);
    const std::string third = Write(second, version);
    Keep("every-c", third);
    ExpectSameLines(NormalHandles(again), NormalHandles(third), version);
}

// Writing changes the drawing (handles, default entries, the pattern blocks
// of hatches) once: a second write of the same drawing gives the same file.
TEST_P(DxfRoundTrip, ASecondWriteOfTheSameDrawingGivesTheSameFile) {
    const int version = GetParam();
    SDxfData built;
    dxfsample::BuildEveryEntity(built);
    const std::string once = Write(built, version);
    const int blocks = built.GetBlockSize();
    ExpectSameLines(NormalHandles(once), NormalHandles(Write(built, version)), version);
    EXPECT_EQ(built.GetBlockSize(), blocks);
}

// A drawing written in an older flavour (which draws hatch patterns into
// blocks) and then in AC1014: the pattern blocks and their inserts stay out
// of the AC1014 file, which reads and writes again like one written first.
TEST(DxfRoundTripAcrossVersions, PatternBlocksOfAnOlderWriteStayOutOfAc1014) {
    dxfsample::FixedMeasureScope measure;
    SDxfData twice, once;
    dxfsample::BuildEveryEntity(twice);
    dxfsample::BuildEveryEntity(once);
    Write(twice, 256);
    const std::string after = Write(twice, 258);
    EXPECT_EQ(after.find("*H0"), std::string::npos);
    SDxfData back;
    ASSERT_EQ(Read(back, after), "");
    ExpectSameLines(NormalHandles(Write(once, 258)), NormalHandles(Write(back, 258)), 258);
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfRoundTrip, ::testing::Values(0, 256, 257, 258),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 0 ? std::string("JwCad") : "V" + std::to_string(i.param);
                         });

}  // namespace
