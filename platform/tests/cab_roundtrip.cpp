// Cabinets written here against libmspack and the outside tools, and
// cabinets of the outside writer read here.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cab/cab_reader.h"
#include "platform/cab/cab_writer.h"
#include "platform/cab/lzx_encoder.h"
#include "platform/core/lasterror.h"
#include "platform/tests/cab_testenv.h"

using namespace platform::cab;
using cabtest::ReadBytes;


namespace {

std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Extracts every member with our reader and compares it with the expected bytes.
void ExpectReadBack(const std::string& cab, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                    const std::string& outDir) {
    CabReader reader;
    ASSERT_TRUE(reader.Open(U16(cab))) << reader.Error();
    ASSERT_EQ(reader.Members().size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(reader.Members()[i].storedName, files[i].first);
        const std::string out = outDir + "/" + std::to_string(i);
        ASSERT_TRUE(reader.Extract(i, U16(out))) << reader.Error() << " member " << i;
        EXPECT_TRUE(ReadBytes(out) == files[i].second) << "member " << i;
    }
}

struct Method {
    const char* label;
    uint16_t type;
};

}  // namespace

TEST(CabFormat, ChecksumAndGoldenUncompressedCabinet) {
    // XOR of little-endian words; a tail of one to three bytes is taken high byte first.
    const uint8_t seven[] = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(Checksum(seven, 7), 0x04030201u ^ 0x00050607u);
    const uint8_t two[] = {0xAA, 0xBB};
    EXPECT_EQ(Checksum(two, 2), 0x0000AABBu);

    cabtest::ScratchDir dir;
    CabWriter writer(0);
    const std::string hello = "hello";
    ASSERT_TRUE(writer.AddData(reinterpret_cast<const uint8_t*>(hello.data()), hello.size(), "a.txt", 0x5A21,
                               0x6000, 0x21));
    ASSERT_TRUE(writer.Flush(dir.Path16("g.cab")));
    const std::vector<uint8_t> expected = {
        'M', 'S', 'C', 'F', 0, 0, 0, 0,                      // signature, reserved
        79, 0, 0, 0, 0, 0, 0, 0,                             // cabinet size, reserved
        44, 0, 0, 0, 0, 0, 0, 0,                             // first file record, reserved
        3, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0,                  // version 1.3, 1 folder, 1 file, flags, set, index
        66, 0, 0, 0, 1, 0, 0, 0,                             // folder: data at 66, one block, no compression
        5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x21, 0x5A, 0, 0x60,   // file: size, offset, folder, date, time
        0x21, 0, 'a', '.', 't', 'x', 't', 0,                 // attributes, name
        0x02, 0x65, 0x69, 0x6C, 5, 0, 5, 0,                  // block: checksum, sizes
        'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(ReadBytes(dir.Path("g.cab")), expected);
    if (cabtest::HaveTool("cabextract")) {
        EXPECT_EQ(cabtest::Run("cabextract -q -t " + dir.Path("g.cab")), 0);
    }
}

TEST(CabFormat, GoldenLzxUncompressedBlock) {
    // One byte is cheaper stored: E8 bit 0, block type 3, size 1 in 24 bits,
    // pad to the word, then R0-R2 = 1, 1, 1, the byte and a pad byte. Bits
    // fill 16-bit little-endian words from the top.
    LzxEncoder lzx(21);
    std::vector<uint8_t> out;
    const uint8_t a = 'A';
    lzx.EncodeFrame(&a, 1, out);
    const std::vector<uint8_t> expected = {0x00, 0x30, 0x10, 0x00, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'A', 0};
    EXPECT_EQ(out, expected);
}

TEST(CabFormat, SafeMemberNames) {
    const struct {
        const char16_t* name;
        const char16_t* safe;
    } cases[] = {
        {u"x.kiv", u"x.kiv"},          {u"sub\\x.kiv", u"x.kiv"}, {u"a/b/c.txt", u"c.txt"},
        {u"..\\x.kiv", u""},           {u"a/../x", u""},          {u"..", u""},
        {u"\\etc\\passwd", u""},       {u"/etc/passwd", u""},     {u"C:x.kiv", u""},
        {u"a\x01.kiv", u""},           {u"dir\\", u""},           {u".", u""},
        {u"", u""},                    {u"..x.kiv", u"..x.kiv"},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeMemberName(c.name), std::u16string(c.safe)) << (int)c.name[0];
    const std::u16string withNul(u"a\0b", 3);
    EXPECT_EQ(SafeMemberName(withNul), u"");
}

// Every method, on data of several MB that is random and that is highly
// repetitive, plus the block-size edges; each cabinet is checked by our
// reader (libmspack), by cabextract and by gcab.
TEST(CabRoundTrip, MethodsAndDataAgainstDecoders) {
    cabtest::ScratchDir dir;
    const bool haveCabextract = cabtest::HaveTool("cabextract");
    const bool haveGcab = cabtest::HaveTool("gcab");
    const Method methods[] = {{"none", 0x0000}, {"mszip", 0x0001}, {"lzx15", 0x0F03}, {"lzx21", 0x1503}};
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"random.bin", cabtest::RandomBytes(3 * 1024 * 1024 + 123, 1)},
        {"repetitive.bin", cabtest::RepetitiveBytes(4 * 1024 * 1024 + 1, 2)},
        {"empty.bin", {}},
        {"one.bin", {0x42}},
        {"block.bin", cabtest::RepetitiveBytes(32768, 3)},
        {"odd.bin", cabtest::RandomBytes(32767, 4)},
        {"zeros.bin", std::vector<uint8_t>(100000, 0)},
    };
    for (const Method& m : methods) {
        SCOPED_TRACE(m.label);
        const std::string cab = dir.Path(std::string(m.label) + ".cab");
        CabWriter writer(m.type);
        uint64_t reported = 0;
        writer.onBlock = [&](uint32_t n) { reported += n; };
        for (const auto& f : files)
            ASSERT_TRUE(writer.AddData(f.second.data(), f.second.size(), f.first, 0x5A21, 0x6000, 0x20));
        ASSERT_TRUE(writer.Flush(U16(cab)));
        uint64_t total = 0;
        for (const auto& f : files) total += f.second.size();
        EXPECT_EQ(reported, total);

        const std::string out = dir.Path(std::string(m.label) + "-out");
        std::filesystem::create_directories(out);
        ExpectReadBack(cab, files, out);
        if (haveCabextract) {
            EXPECT_EQ(cabtest::Run("cabextract -q -t " + cab), 0);
            const std::string ce = out + "/cabextract";
            ASSERT_EQ(cabtest::Run("cabextract -q -d " + ce + " " + cab), 0);
            for (const auto& f : files) EXPECT_TRUE(ReadBytes(ce + "/" + f.first) == f.second) << f.first;
        }
        if (haveGcab) {
            const std::string gc = out + "/gcab";
            std::filesystem::create_directories(gc);
            ASSERT_EQ(cabtest::Run("gcab -x -C " + gc + " " + cab), 0);
            for (const auto& f : files) EXPECT_TRUE(ReadBytes(gc + "/" + f.first) == f.second) << f.first;
        }
        const uintmax_t size = std::filesystem::file_size(cab);
        if (m.type != 0) {
            // Random data must not grow much; repetitive data must shrink a lot.
            EXPECT_LT(size, total - files[1].second.size() * 8 / 10);
        }
    }
}

TEST(CabRoundTrip, LzxRatioOnRepetitiveAndRandomData) {
    const std::vector<uint8_t> repetitive = cabtest::RepetitiveBytes(1 << 21, 7);
    const std::vector<uint8_t> random = cabtest::RandomBytes(1 << 20, 8);
    for (const auto* data : {&repetitive, &random}) {
        LzxEncoder lzx(21);
        std::vector<uint8_t> out;
        for (size_t at = 0; at < data->size(); at += 32768)
            lzx.EncodeFrame(data->data() + at, std::min<size_t>(32768, data->size() - at), out);
        if (data == &repetitive)
            EXPECT_LT(out.size(), data->size() / 10);
        else  // stored blocks: 16 bytes of header per frame at most
            EXPECT_LE(out.size(), data->size() + data->size() / 32768 * 17);
    }
}

TEST(CabRoundTrip, OutsideWriterCabinetsReadHere) {
    if (!cabtest::HaveTool("gcab")) GTEST_SKIP() << "gcab missing";
    cabtest::ScratchDir dir;
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"first.kiv", cabtest::RepetitiveBytes(200000, 11)},
        {"second.bin", cabtest::RandomBytes(70000, 12)},
    };
    std::filesystem::create_directories(dir.Path("src"));
    for (const auto& f : files) cabtest::WriteBytes(dir.Path("src/" + f.first), f.second);
    for (const char* flag : {"", "-z"}) {
        SCOPED_TRACE(flag);
        const std::string cab = dir.Path(std::string("gcab") + flag + ".cab");
        ASSERT_EQ(cabtest::Run("cd " + dir.Path("src") + " && gcab -c -n " + flag + " " + cab + " first.kiv second.bin"), 0);
        const std::string out = dir.Path(std::string("out") + flag);
        std::filesystem::create_directories(out);
        ExpectReadBack(cab, files, out);
    }
}

TEST(CabReaderErrors, OpenAndExtractFailures) {
    cabtest::ScratchDir dir;
    CabReader reader;
    EXPECT_FALSE(reader.Open(dir.Path16("missing.cab")));
    EXPECT_EQ(reader.Error(), kExtractNoCabinet);
    cabtest::WriteBytes(dir.Path("text.cab"), {'n', 'o', 't', ' ', 'a', ' ', 'c', 'a', 'b'});
    EXPECT_FALSE(reader.Open(dir.Path16("text.cab")));
    EXPECT_EQ(reader.Error(), kExtractNotCabinet);

    const std::vector<uint8_t> data = cabtest::RepetitiveBytes(100000, 5);
    CabWriter writer(0x1503);
    ASSERT_TRUE(writer.AddData(data.data(), data.size(), "x.kiv", 0x5A21, 0, 0x20));
    ASSERT_TRUE(writer.Flush(dir.Path16("good.cab")));
    const std::vector<uint8_t> good = ReadBytes(dir.Path("good.cab"));

    std::vector<uint8_t> bad = good;
    bad[25] = 2;  // major version
    cabtest::WriteBytes(dir.Path("version.cab"), bad);
    EXPECT_FALSE(reader.Open(dir.Path16("version.cab")));
    EXPECT_EQ(reader.Error(), kExtractUnknownVersion);

    const struct {
        const char* label;
        size_t at;
        uint8_t value;
        int code;
    } damages[] = {
        {"data byte", good.size() - 10, 0, kExtractCorrupt},  // checksum no longer matches
        {"method", 36 + 6, 0x07, kExtractBadType},          // compression type word
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.label);
        bad = good;
        bad[d.at] ^= d.value ? d.value : 0xFF;
        cabtest::WriteBytes(dir.Path("bad.cab"), bad);
        ASSERT_TRUE(reader.Open(dir.Path16("bad.cab")));
        EXPECT_FALSE(reader.Extract(0, dir.Path16("out.kiv")));
        EXPECT_EQ(reader.Error(), d.code);
        EXPECT_FALSE(std::filesystem::exists(dir.Path("out.kiv"))) << "a failed extraction leaves no file";
    }

    // Truncated: the blocks end early. (The previous cabinet was read just
    // before, so a decoder that kept its input would still find the data.)
    bad.assign(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    cabtest::WriteBytes(dir.Path("short.cab"), bad);
    ASSERT_TRUE(reader.Open(dir.Path16("short.cab")));
    EXPECT_FALSE(reader.Extract(0, dir.Path16("out.kiv")));
    EXPECT_EQ(reader.Error(), kExtractCorrupt);

    // A target folder that does not exist: the pass stops with the write
    // error and the system's cause.
    ASSERT_TRUE(reader.Open(dir.Path16("good.cab")));
    EXPECT_FALSE(reader.Extract(0, dir.Path16("no/such/folder/x.kiv")));
    EXPECT_EQ(reader.Error(), kExtractWrite);
    EXPECT_EQ(reader.SystemError(), static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));
}

TEST(CabWriterErrors, SourcesNamesAndTypes) {
    cabtest::ScratchDir dir;
    CabWriter writer(0x1503);
    EXPECT_FALSE(writer.AddFile(dir.Path16("missing.kiv"), "missing.kiv"));
    EXPECT_EQ(writer.Error(), kCompressOpenSource);
    cabtest::WriteBytes(dir.Path("x.kiv"), {1, 2, 3});
    EXPECT_FALSE(writer.AddFile(dir.Path16("x.kiv"), std::string(256, 'a')));
    EXPECT_EQ(writer.Error(), kCompressOpenSource);
    EXPECT_FALSE(writer.AddFile(dir.Path16("x.kiv"), ""));
    EXPECT_FALSE(writer.HasPending());

    CabWriter quantum(0x0A72);
    EXPECT_FALSE(quantum.AddFile(dir.Path16("x.kiv"), "x.kiv"));
    EXPECT_EQ(quantum.Error(), kCompressBadType);

    // A cabinet whose folder is missing: nothing is left behind.
    ASSERT_TRUE(writer.AddFile(dir.Path16("x.kiv"), "x.kiv"));
    EXPECT_FALSE(writer.Flush(dir.Path16("no/such/folder/x.kivc")));
    EXPECT_EQ(writer.Error(), kCompressCabFile);
}
