// SCabinet: the .kivc container, its one-open rule, member lists, opening
// and extracting members, error texts and progress messages.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "morv/cabinet.h"
#include "platform/cab/cab_format.h"
#include "platform/cab/cab_writer.h"
#include "platform/core/clock.h"
#include "platform/core/cp932.h"
#include "platform/os/message.h"
#include "platform/os/thread.h"
#include "platform/tests/as_nobody.h"
#include "platform/tests/cab_testenv.h"
#include "platform/tests/private_mount.h"
#include "platform/tests/waitfor.h"

using cabtest::ReadBytes;
using cabtest::WriteBytes;

namespace {

std::u16string U16(const std::string& s) { return CStringW::FromUtf8(s).GetString(); }

// Sets a file's modification time (seconds since 1970 UTC).
void SetMTime(const std::string& path, int64_t t) {
    const struct timespec times[2] = {{static_cast<time_t>(t), 0}, {static_cast<time_t>(t), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct StoredFile {
    uint32_t size;
    uint16_t date, time, attributes;
    std::string name;
};

// The folder's compression word and the file records of a cabinet written here.
uint16_t ParseCabinet(const std::vector<uint8_t>& cab, std::vector<StoredFile>& files) {
    using platform::cab::GetU16;
    using platform::cab::GetU32;
    files.clear();
    const uint16_t count = GetU16(&cab[28]);
    size_t at = GetU32(&cab[16]);
    for (uint16_t i = 0; i < count; ++i) {
        StoredFile f{GetU32(&cab[at]), GetU16(&cab[at + 10]), GetU16(&cab[at + 12]), GetU16(&cab[at + 14]), {}};
        f.name = reinterpret_cast<const char*>(&cab[at + 16]);
        at += 16 + f.name.size() + 1;
        files.push_back(f);
    }
    return GetU16(&cab[36 + 6]);
}

std::vector<uint8_t> FileBytes(CFile& file) {
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    EXPECT_EQ(file.Read(bytes.data(), static_cast<UINT>(bytes.size())), bytes.size());
    return bytes;
}

// A cabinet with the given members (written directly, any names allowed).
void MakeCabinet(const std::string& path, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members) {
    platform::cab::CabWriter writer(0x1503);
    for (const auto& m : members)
        ASSERT_TRUE(writer.AddData(m.second.data(), m.second.size(), m.first, 0x5A21, 0x6000, 0x20));
    ASSERT_TRUE(writer.Flush(U16(path)));
}

}  // namespace

TEST(SCabinetTest, ConstructorClampsTheCompressionType) {
    const struct {
        int method, memory, level;
        WORD type;
    } cases[] = {
        {3, 21, 0, 0x1503}, {3, 30, 0, 0x1503}, {3, 10, 0, 0x0F03}, {3, 16, 5, 0x1003},  // LZX window 15..21
        {2, 5, 9, 0x0A72},  {2, 30, 0, 0x1512}, {2, 15, 4, 0x0F42},                      // Quantum
        {1, 21, 7, 0x0001}, {0, 21, 0, 0x0000},                                          // MSZIP, none
        {0x13, 21, 0, 0x1503},                                                           // low four bits only
    };
    for (const auto& c : cases) {
        SCabinet cab(c.method, c.memory, c.level);
        EXPECT_EQ(cab.GetCompressionType(), c.type) << c.method << "," << c.memory << "," << c.level;
    }
    EXPECT_EQ(SCabinet().GetCompressionType(), 0x1503);
}

TEST(SCabinetTest, OneOpenCabinetAndWrongModes) {
    cabtest::ScratchDir dir;
    WriteBytes(dir.Path("x.kiv"), {1, 2, 3});
    SCabinet a, b;
    EXPECT_EQ(a.GetLastError(), 0u);
    EXPECT_FALSE(a.Open(dir.Path16("a.kivc").c_str(), 3));
    ASSERT_TRUE(a.Open(dir.Path16("a.kivc").c_str(), SCabinet::ModeCompress));
    EXPECT_TRUE(a.IsOpen());
    EXPECT_FALSE(a.Open(dir.Path16("a.kivc").c_str(), SCabinet::ModeCompress));
    EXPECT_FALSE(b.Open(dir.Path16("b.kivc").c_str(), SCabinet::ModeCompress));
    EXPECT_FALSE(b.IsOpen());
    // Extraction operations on a cabinet open for compression do nothing.
    SArray<CStringW> names;
    EXPECT_FALSE(a.GetFileNameList(names, nullptr));
    EXPECT_EQ(a.OpenFile(u"x.kiv", nullptr), nullptr);
    EXPECT_FALSE(a.Decompression(dir.Path16("").c_str(), nullptr));
    ASSERT_TRUE(a.Compression(dir.Path16("x.kiv").c_str(), nullptr));
    a.Close();
    EXPECT_FALSE(a.IsOpen());
    EXPECT_EQ(a.GetMode(), SCabinet::ModeCompress);  // kept for the error text

    ASSERT_TRUE(b.Open(dir.Path16("a.kivc").c_str(), SCabinet::ModeExtract));
    EXPECT_FALSE(b.Compression(dir.Path16("x.kiv").c_str(), nullptr));
    EXPECT_FALSE(a.Open(dir.Path16("a.kivc").c_str(), SCabinet::ModeExtract));
    b.Close();
    // Closed objects refuse everything.
    EXPECT_FALSE(b.GetFileNameList(names, nullptr));
    EXPECT_FALSE(b.Compression(dir.Path16("x.kiv").c_str(), nullptr));
    EXPECT_EQ(b.Decompression(names, dir.Path16("").c_str(), nullptr), 0u);
}

// What the viewers do: save x.kiv as x.kivc and open it again.
TEST(SCabinetTest, KivcHoldsOneMemberWithTimeAndAttributes) {
    cabtest::ScratchDir dir;
    const FixedClock tokyo(0, 9 * 3600);
    const ScopedClock useClock(tokyo);
    const std::vector<uint8_t> project = cabtest::RepetitiveBytes(300000, 21);
    WriteBytes(dir.Path("x.kiv"), project);
    // 2024-03-05 01:02:04 UTC is 10:02:04 in Japan.
    SetMTime(dir.Path("x.kiv"), 1709600524);

    SCabinet save;
    ASSERT_TRUE(save.Open(dir.Path16("x.kivc").c_str(), SCabinet::ModeCompress));
    ASSERT_TRUE(save.Compression(dir.Path16("x.kiv").c_str(), nullptr));
    save.Close();
    EXPECT_EQ(save.GetLastError(), 0u);

    std::vector<StoredFile> files;
    EXPECT_EQ(ParseCabinet(ReadBytes(dir.Path("x.kivc")), files), 0x1503);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "x.kiv");
    EXPECT_EQ(files[0].size, project.size());
    EXPECT_EQ(files[0].date, (2024 - 1980) << 9 | 3 << 5 | 5);
    EXPECT_EQ(files[0].time, 10 << 11 | 2 << 5 | 2);
    EXPECT_EQ(files[0].attributes, 0x20);
    if (cabtest::HaveTool("cabextract")) EXPECT_EQ(cabtest::Run("cabextract -q -t " + dir.Path("x.kivc")), 0);

    SCabinet load;
    ASSERT_TRUE(load.Open(dir.Path16("x.kivc").c_str(), SCabinet::ModeExtract));
    SArray<CStringW> names;
    ASSERT_TRUE(load.GetFileNameList(names, nullptr));
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_TRUE(names[0] == u"x.kiv");
    CFile* file = load.OpenFile(names[0].GetString(), nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(FileBytes(*file) == project);
    load.Close();
    EXPECT_TRUE(dir.TempFiles().empty()) << "Close deletes the extracted copy";

    // A read-only source with a Japanese name: CP932 bytes, attributes 0x21.
    const std::string japanese = dir.Path("\xE5\x9B\xB3\xE9\x9D\xA2.kiv");  // 図面.kiv
    WriteBytes(japanese, {9, 8, 7});
    chmod(japanese.c_str(), 0444);
    SCabinet again;
    ASSERT_TRUE(again.Open(dir.Path16("j.kivc").c_str(), SCabinet::ModeCompress));
    ASSERT_TRUE(again.Compression(U16(japanese).c_str(), nullptr));
    again.Close();
    EXPECT_EQ(ParseCabinet(ReadBytes(dir.Path("j.kivc")), files), 0x1503);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "\x90\x7D\x96\xCA.kiv");
    EXPECT_EQ(files[0].attributes, 0x21);
    ASSERT_TRUE(again.Open(dir.Path16("j.kivc").c_str(), SCabinet::ModeExtract));
    ASSERT_TRUE(again.GetFileNameList(names, nullptr));
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_TRUE(names[0] == u"図面.kiv");
}

TEST(SCabinetTest, ListsOpensAndExtractsMembers) {
    cabtest::ScratchDir dir;
    const FixedClock tokyo(0, 9 * 3600);
    const ScopedClock useClock(tokyo);
    const std::vector<uint8_t> one = cabtest::RandomBytes(40000, 1), two = cabtest::RepetitiveBytes(90000, 2);
    WriteBytes(dir.Path("b.kiv"), one);
    WriteBytes(dir.Path("a.kiv"), two);
    SetMTime(dir.Path("a.kiv"), 1709600524);
    chmod(dir.Path("a.kiv").c_str(), 0444);
    SCabinet cab;
    ASSERT_TRUE(cab.Open(dir.Path16("two.cab").c_str(), SCabinet::ModeCompress));
    SArray<CStringW> sources;
    sources.Add(CStringW(dir.Path16("b.kiv").c_str()));
    sources.Add(CStringW(dir.Path16("a.kiv").c_str()));
    ASSERT_TRUE(cab.Compression(sources, nullptr));
    cab.Close();

    ASSERT_TRUE(cab.Open(dir.Path16("two.cab").c_str(), SCabinet::ModeExtract));
    SArray<CStringW> names;
    ASSERT_TRUE(cab.GetFileNameList(names, nullptr));
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_TRUE(names[0] == u"b.kiv");  // cabinet order, not sorted
    EXPECT_TRUE(names[1] == u"a.kiv");
    EXPECT_TRUE(dir.TempFiles().empty()) << "listing extracts nothing";

    // Names match without case; a second OpenFile drops the first copy.
    CFile* first = cab.OpenFile(u"A.KIV", nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(FileBytes(*first) == two);
    EXPECT_EQ(dir.TempFiles().size(), 1u);
    CFile* second = cab.OpenFile(u"b.kiv", nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(FileBytes(*second) == one);
    EXPECT_EQ(dir.TempFiles().size(), 1u);
    EXPECT_EQ(cab.OpenFile(u"missing.kiv", nullptr), nullptr);
    EXPECT_TRUE(dir.TempFiles().empty()) << "a failed OpenFile leaves nothing behind";

    // One member to a path and into a folder; time and read-only bit restored.
    ASSERT_TRUE(cab.Decompression(u"a.kiv", dir.Path16("copy.bin").c_str(), nullptr));
    EXPECT_TRUE(ReadBytes(dir.Path("copy.bin")) == two);
    struct stat st {};
    ASSERT_EQ(stat(dir.Path("copy.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1709600524 / 2 * 2);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    std::filesystem::create_directories(dir.Path("one"));
    ASSERT_TRUE(cab.Decompression(u"B.KIV", (dir.Path16("one") + u"\\").c_str(), nullptr));
    EXPECT_TRUE(ReadBytes(dir.Path("one/B.KIV")) == one);

    // A list into a folder: the count of members extracted.
    std::filesystem::create_directories(dir.Path("list"));
    SArray<CStringW> wanted;
    wanted.Add(CStringW(u"a.kiv"));
    wanted.Add(CStringW(u"nothere.kiv"));
    EXPECT_EQ(cab.Decompression(wanted, dir.Path16("list").c_str(), nullptr), 1u);
    EXPECT_TRUE(ReadBytes(dir.Path("list/a.kiv")) == two);
    EXPECT_EQ(cab.Decompression(wanted, dir.Path16("missing").c_str(), nullptr), 0u);

    // Everything into a folder.
    std::filesystem::create_directories(dir.Path("all"));
    ASSERT_TRUE(cab.Decompression(dir.Path16("all").c_str(), nullptr));
    EXPECT_TRUE(ReadBytes(dir.Path("all/a.kiv")) == two);
    EXPECT_TRUE(ReadBytes(dir.Path("all/b.kiv")) == one);
    EXPECT_FALSE(cab.Decompression(dir.Path16("missing").c_str(), nullptr));
}

TEST(SCabinetTest, MemberNamesNeverLeaveTheFolder) {
    cabtest::ScratchDir dir;
    std::filesystem::create_directories(dir.Path("in/out"));
    MakeCabinet(dir.Path("evil.cab"), {{"sub\\ok.kiv", {1}}, {"..\\evil.kiv", {2}}, {"/tmp/abs.kiv", {3}}});
    SCabinet cab;
    ASSERT_TRUE(cab.Open(dir.Path16("evil.cab").c_str(), SCabinet::ModeExtract));
    EXPECT_FALSE(cab.Decompression(dir.Path16("in/out").c_str(), nullptr));
    EXPECT_EQ(cab.GetLastError(), 11u);
    EXPECT_TRUE(ReadBytes(dir.Path("in/out/ok.kiv")) == std::vector<uint8_t>{1}) << "directories are dropped";
    EXPECT_FALSE(std::filesystem::exists(dir.Path("in/evil.kiv")));
    EXPECT_EQ(cab.OpenFile(u"..\\evil.kiv", nullptr), nullptr);
    SArray<CStringW> wanted;
    wanted.Add(CStringW(u"/tmp/abs.kiv"));
    EXPECT_EQ(cab.Decompression(wanted, dir.Path16("in/out").c_str(), nullptr), 0u);
    EXPECT_FALSE(std::filesystem::exists("/tmp/abs.kiv") && std::filesystem::file_size("/tmp/abs.kiv") == 1);
    EXPECT_TRUE(dir.TempFiles().empty());
}

TEST(SCabinetTest, ErrorCodesAndTexts) {
    EXPECT_TRUE(SCabinet::GetErrorText(1, 7) == u"ユーザーによって作業が中断されました。");
    EXPECT_TRUE(SCabinet::GetErrorText(2, 11) == u"ユーザーによって作業が中断されました。");
    EXPECT_TRUE(SCabinet::GetErrorText(0, 0).IsEmpty());
    EXPECT_TRUE(SCabinet::GetErrorText(3, 1).IsEmpty());
    EXPECT_TRUE(SCabinet::GetErrorText(1, 0) == u"正常に終了しました。");
    EXPECT_TRUE(SCabinet::GetErrorText(1, 9) == u"不明なエラーです。");
    EXPECT_TRUE(SCabinet::GetErrorText(2, 12) == u"不明なエラーです。");
    EXPECT_TRUE(SCabinet::GetErrorText(2, 9) == u"データのサイズが予約されたサイズと異なります。");

    cabtest::ScratchDir dir;
    SCabinet cab;
    EXPECT_FALSE(cab.Open(dir.Path16("missing.cab").c_str(), SCabinet::ModeExtract));
    EXPECT_FALSE(cab.IsOpen());
    EXPECT_EQ(cab.GetLastError(), 1u);
    EXPECT_TRUE(cab.GetErrorText() == u"CABファイルが見つかりませんでした。");
    WriteBytes(dir.Path("plain.kivc"), std::vector<uint8_t>(100, 'x'));
    EXPECT_FALSE(cab.Open(dir.Path16("plain.kivc").c_str(), SCabinet::ModeExtract));
    EXPECT_TRUE(cab.GetErrorText() == u"指定されたファイルはCABファイルではありません。");

    // A source that cannot be read; then a cabinet closed without a flush.
    ASSERT_TRUE(cab.Open(dir.Path16("out.kivc").c_str(), SCabinet::ModeCompress));
    EXPECT_EQ(cab.GetLastError(), 0u);
    EXPECT_FALSE(cab.Compression(dir.Path16("missing.kiv").c_str(), nullptr));
    SArray<CStringW> none;
    EXPECT_FALSE(cab.Compression(none, nullptr));
    cab.Close();
    EXPECT_EQ(cab.GetLastError(), 6u);
    EXPECT_TRUE(cab.GetErrorText() == u"CABファイルの作成に失敗しました。");
    EXPECT_FALSE(std::filesystem::exists(dir.Path("out.kivc")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path("tmp")));

    // Quantum is read but not written.
    SCabinet quantum(2, 21, 4);
    WriteBytes(dir.Path("x.kiv"), {1});
    ASSERT_TRUE(quantum.Open(dir.Path16("q.kivc").c_str(), SCabinet::ModeCompress));
    EXPECT_FALSE(quantum.Compression(dir.Path16("x.kiv").c_str(), nullptr));
    EXPECT_EQ(quantum.GetLastError(), 5u);
}

namespace {

// The names in the folder that holds `path`, sorted.
std::vector<std::string> Names(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// An extraction over an existing file that the disk cannot hold (here a file
// size limit, as a full disk would, set in a child where it stays) fails
// with the write error and leaves the file as it was, and no temporary.
TEST(SCabinetTest, ExtractionOnAFullDiskLeavesTheExistingFile) {
    cabtest::ScratchDir dir;
    const std::vector<uint8_t> member = cabtest::RandomBytes(40000, 5), kept = cabtest::RandomBytes(100, 6);
    MakeCabinet(dir.Path("in.kivc"), {{"a.kiv", member}});
    std::filesystem::create_directories(dir.Path("all"));
    const std::vector<std::tuple<const char*, std::string, std::function<bool(SCabinet&)>>> calls = {
        {"one member to a path", dir.Path("copy.kiv"),
         [&](SCabinet& cab) { return cab.Decompression(u"a.kiv", dir.Path16("copy.kiv").c_str(), nullptr); }},
        {"every member into a folder", dir.Path("all/a.kiv"),
         [&](SCabinet& cab) { return cab.Decompression(dir.Path16("all").c_str(), nullptr); }},
    };
    for (const auto& [what, target, extract] : calls) {
        SCOPED_TRACE(what);
        WriteBytes(target, kept);
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        const std::vector<std::string> names = Names(target);
        const pid_t child = ForkTiedToTest();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            SCabinet cab;
            if (!cab.Open(dir.Path16("in.kivc").c_str(), SCabinet::ModeExtract)) std::_Exit(4);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            if (extract(cab)) std::_Exit(2);
            std::_Exit(cab.GetErrorText() == u"データの書込みに失敗しました。" ? 0 : 3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "2: extracted, 3: another error text, 4: not opened";
        EXPECT_TRUE(ReadBytes(target) == kept) << "the existing file was lost";
        EXPECT_EQ(Names(target), names) << "a temporary was left";

        // With room on the disk the member takes the file's place, which
        // keeps its permissions.
        SCabinet cab;
        ASSERT_TRUE(cab.Open(dir.Path16("in.kivc").c_str(), SCabinet::ModeExtract));
        EXPECT_TRUE(extract(cab));
        EXPECT_TRUE(ReadBytes(target) == member);
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
}

// A target that cannot be made is told with its cause in the system's
// words after the operation's own text, never as the user's abort: a
// folder that does not exist, a link loop, a folder in the way; and
// another user's file that the user may not write (a child running as
// nobody, in a folder anyone may write), which neither an extraction nor a
// new cabinet replaces. What was there stays and nothing is left behind.
TEST(SCabinetTest, ATargetThatCannotBeMadeIsToldWithItsCause) {
    cabtest::ScratchDir dir;
    const std::vector<uint8_t> member{1, 2, 3}, kept{7, 7};
    MakeCabinet(dir.Path("in.kivc"), {{"a.kiv", member}});
    std::filesystem::create_directories(dir.Path("all/a.kiv"));
    std::filesystem::create_symlink("y.kiv", dir.Path("x.kiv"));
    std::filesystem::create_symlink("x.kiv", dir.Path("y.kiv"));
    const std::u16string write = u"データの書込みに失敗しました。";
    const std::vector<std::tuple<const char*, std::function<bool(SCabinet&)>, std::u16string>> cases = {
        {"a folder that does not exist",
         [&](SCabinet& cab) { return cab.Decompression(u"a.kiv", dir.Path16("missing/a.kiv").c_str(), nullptr); },
         u"指定されたパスが見つかりません。"},
        {"a link loop", [&](SCabinet& cab) { return cab.Decompression(u"a.kiv", dir.Path16("x.kiv").c_str(), nullptr); },
         u"シンボリック リンクが循環しています。"},
        {"a folder in the way", [&](SCabinet& cab) { return cab.Decompression(dir.Path16("all").c_str(), nullptr); },
         u"同じ名前のフォルダーがあります。"},
    };
    for (const auto& [what, extract, cause] : cases) {
        SCOPED_TRACE(what);
        SCabinet cab;
        ASSERT_TRUE(cab.Open(dir.Path16("in.kivc").c_str(), SCabinet::ModeExtract));
        EXPECT_FALSE(extract(cab));
        EXPECT_EQ(cab.GetLastError(), 8u);
        const std::u16string text = cab.GetErrorText().GetString();
        EXPECT_EQ(text.rfind(write, 0), 0u) << CStringW(text.c_str()).ToUtf8();
        EXPECT_NE(text.find(cause), std::u16string::npos) << CStringW(text.c_str()).ToUtf8();
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("all/a.kiv")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("x.kiv")));
    EXPECT_TRUE(dir.TempFiles().empty());

    if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to be made";
    ASSERT_EQ(::chmod(dir.Root().c_str(), 0777), 0);
    const std::u16string denied = u"アクセスが拒否されました。";
    const std::vector<std::tuple<const char*, std::function<bool(SCabinet&)>, int>> others = {
        {"an extraction", [&](SCabinet& cab) {
             return cab.Open(dir.Path16("in.kivc").c_str(), SCabinet::ModeExtract) &&
                    cab.Decompression(u"a.kiv", dir.Path16("root.kiv").c_str(), nullptr);
         }, 8},
        {"a new cabinet", [&](SCabinet& cab) {
             return cab.Open(dir.Path16("root.kiv").c_str(), SCabinet::ModeCompress) &&
                    cab.Compression(dir.Path16("in.kivc").c_str(), nullptr);
         }, 6},
    };
    for (const auto& [what, make, code] : others) {
        SCOPED_TRACE(what);
        WriteBytes(dir.Path("root.kiv"), kept);
        ASSERT_EQ(::chmod(dir.Path("root.kiv").c_str(), 0644), 0);
        const int told = nobodytest::AsNobody([&, code = code] {
            SCabinet cab;
            if (make(cab)) return 100;
            const std::u16string text = cab.GetErrorText().GetString();
            return cab.GetLastError() == static_cast<UINT>(code) && text.find(denied) != std::u16string::npos ? 0 : 101;
        });
        EXPECT_EQ(told, 0) << "100: written, 101: told otherwise";
        EXPECT_TRUE(ReadBytes(dir.Path("root.kiv")) == kept);
        struct stat st {};
        ASSERT_EQ(::stat(dir.Path("root.kiv").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Root()), {}), 6);
    }
}

// A member of the group of another user's cabinet and extracted file, who
// writes the cabinet anew and extracts over the file, leaves both the
// owner's and in their group, with their permissions, so that the owner
// can still read and write them.
TEST(SCabinetTest, AGroupMembersCabinetAndExtractionKeepTheOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to be made";
    constexpr uid_t kDaemon = 1;
    constexpr gid_t kUsers = 100;
    cabtest::ScratchDir dir;
    ASSERT_EQ(::chmod(dir.Root().c_str(), 0777), 0);
    const std::vector<uint8_t> member{1, 2, 3, 4};
    MakeCabinet(dir.Path("in.kivc"), {{"a.kiv", member}});
    WriteBytes(dir.Path("a.kiv"), {9});
    WriteBytes(dir.Path("out.kivc"), {9});
    WriteBytes(dir.Path("source.kiv"), member);
    for (const char* name : {"a.kiv", "out.kivc", "in.kivc"}) {
        ASSERT_EQ(::chown(dir.Path(name).c_str(), kDaemon, kUsers), 0);
        ASSERT_EQ(::chmod(dir.Path(name).c_str(), 0660), 0);
    }
    const int made = nobodytest::AsNobody([&] {
        SCabinet out;
        if (!out.Open(dir.Path16("out.kivc").c_str(), SCabinet::ModeCompress) ||
            !out.Compression(dir.Path16("source.kiv").c_str(), nullptr))
            return 1;
        out.Close();
        SCabinet in;
        return in.Open(dir.Path16("in.kivc").c_str(), SCabinet::ModeExtract) &&
                       in.Decompression(u"a.kiv", dir.Path16("a.kiv").c_str(), nullptr)
                   ? 0
                   : 2;
    }, {kUsers});
    EXPECT_EQ(made, 0) << "1: the cabinet not written, 2: the member not extracted";
    EXPECT_TRUE(ReadBytes(dir.Path("a.kiv")) == member);
    for (const char* name : {"a.kiv", "out.kivc"}) {
        SCOPED_TRACE(name);
        struct stat st {};
        ASSERT_EQ(::stat(dir.Path(name).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kDaemon);
        EXPECT_EQ(st.st_gid, kUsers);
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        EXPECT_EQ(nobodytest::AsUser(kDaemon, kDaemon, [&] {
            const int fd = ::open(dir.Path(name).c_str(), O_RDWR);
            return fd < 0 ? errno : (::close(fd), 0);
        }), 0) << "the owner may no longer read and write it";
    }
    SCabinet check;
    ASSERT_TRUE(check.Open(dir.Path16("out.kivc").c_str(), SCabinet::ModeExtract));
    EXPECT_TRUE(check.Decompression(u"source.kiv", dir.Path16("back.kiv").c_str(), nullptr));
    EXPECT_TRUE(ReadBytes(dir.Path("back.kiv")) == member);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Root())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Nothing else: no temporary and no copy of the old files.
    EXPECT_EQ(names, (std::vector<std::string>{"a.kiv", "back.kiv", "in.kivc", "out.kivc", "source.kiv", "tmp"}));
}

// An extraction the file system refuses is told with the system's cause
// after the write error: a full disk, a file system mounted read-only
// (each a small file system of the test's own). Nothing is left behind.
TEST(SCabinetTest, AnExtractionOnAFullOrReadOnlyDiskIsToldWithItsCause) {
    cabtest::ScratchDir dir;
    std::vector<uint8_t> member(300000);
    uint32_t x = 1;
    for (uint8_t& b : member) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    MakeCabinet(dir.Path("in.kivc"), {{"a.kiv", member}});
    std::filesystem::create_directories(dir.Path("disk"));
    const std::u16string write = u"データの書込みに失敗しました。";
    const int result = mounttest::Run(dir.Path("disk"), 64, [&] {
        const std::pair<bool, std::u16string> cases[] = {
            {false, u"ディスクに十分な空き領域がありません。"},
            {true, u"ファイル システムは読み取り専用です。"},
        };
        int code = 0;
        for (const auto& [readOnly, cause] : cases) {
            ++code;
            if (readOnly && !mounttest::MakeReadOnly(dir.Path("disk"))) return 100;
            SCabinet cab;
            if (!cab.Open(dir.Path16("in.kivc").c_str(), SCabinet::ModeExtract)) return 101;
            if (cab.Decompression(u"a.kiv", dir.Path16("disk/a.kiv").c_str(), nullptr)) return 10 * code;
            const std::u16string text = cab.GetErrorText().GetString();
            if (cab.GetLastError() != 8u || text.rfind(write, 0) != 0) return 10 * code + 1;
            if (text.find(cause) == std::u16string::npos) return 10 * code + 2;
            if (std::distance(std::filesystem::directory_iterator(dir.Path("disk")), {}) != 0) return 10 * code + 3;
        }
        return 0;
    });
    if (result == mounttest::kNoMount) GTEST_SKIP() << "no file system of its own could be mounted here";
    EXPECT_EQ(result, 0) << "1x: the full disk, 2x: read-only; x0 extracted, x1 not the write error, "
                            "x2 without the system's cause, x3 a file left";
}

namespace {

// A window that records the progress messages it receives with the tick.
class ProgressWindow : public platform::os::Window {
public:
    struct Entry {
        WPARAM done;
        LPARAM total;
        int32_t tick;
    };
    std::vector<Entry> entries;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == SCabinet::ProgressMessage) entries.push_back({wParam, lParam, platform::os::ClockTicks()});
        return 0;
    }
};

}  // namespace

TEST(SCabinetTest, ProgressMessagesAtMostEvery100Ms) {
    cabtest::ScratchDir dir;
    const std::vector<uint8_t> data = cabtest::RepetitiveBytes(40 * 32768 + 5, 3);
    WriteBytes(dir.Path("x.kiv"), data);
    // Each reading of the clock moves it by `step` milliseconds.
    for (int32_t step : {7, 40, 100}) {
        SCOPED_TRACE(step);
        int32_t now = 1000;
        platform::os::SetTickSource([&] { return now += step; });
        ProgressWindow window;
        SCabinet cab;
        ASSERT_TRUE(cab.Open(dir.Path16("x.kivc").c_str(), SCabinet::ModeCompress));
        ASSERT_TRUE(cab.Compression(dir.Path16("x.kiv").c_str(), window.Handle()));
        cab.Close();
        ASSERT_TRUE(cab.Open(dir.Path16("x.kivc").c_str(), SCabinet::ModeExtract));
        const size_t compressing = window.entries.size();
        CFile* file = cab.OpenFile(u"x.kiv", window.Handle());
        ASSERT_NE(file, nullptr);
        cab.Close();
        platform::os::SetTickSource(nullptr);

        ASSERT_GE(compressing, 2u);
        ASSERT_GT(window.entries.size(), compressing);
        for (size_t part = 0; part < 2; ++part) {
            const size_t begin = part ? compressing : 0, end = part ? window.entries.size() : compressing;
            for (size_t i = begin; i < end; ++i) {
                const auto& e = window.entries[i];
                EXPECT_EQ(static_cast<size_t>(e.total), data.size());
                EXPECT_LE(static_cast<size_t>(e.done), data.size());
                if (i > begin) {
                    EXPECT_GT(e.done, window.entries[i - 1].done);
                    EXPECT_GE(e.tick - window.entries[i - 1].tick, 100);
                }
            }
            // With the clock running fast enough, the last message reports the whole.
            if (step == 100) EXPECT_EQ(static_cast<size_t>(window.entries[end - 1].done), data.size());
        }
    }
}
