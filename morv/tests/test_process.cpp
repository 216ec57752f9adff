#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "morv/eventlog.h"
#include "morv/process.h"
#include "platform/core/lasterror.h"
#include "platform/os/settings.h"
#include "platform/os/thread.h"
#include "platform/tests/os_testenv.h"
#include "platform/tests/waitfor.h"

namespace {

int32_t gTick = 0;

class TickTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::os::SetTickSource([] { return gTick; });
    }
    void TearDown() override { platform::os::SetTickSource(nullptr); }
};

TEST_F(TickTest, WaitTimerExpiresAfterItsTimeAlsoAcrossTheWrap) {
    struct Case {
        int32_t start;
        UINT seconds, ms;
        int32_t now;
        bool timedOut;
    };
    const int32_t top = 0x7FFFFFFF;
    const Case cases[] = {
        {1000, 0, 500, 1000, false},
        {1000, 0, 500, 1499, false},
        {1000, 0, 500, 1500, true},
        {1000, 2, 250, 3249, false},
        {1000, 2, 250, 3250, true},
        {1000, 0, 500, 999, true},         // before the start: the clock was reset
        {top - 100, 0, 500, top - 1, false},  // deadline wraps to 399
        {top - 100, 0, 500, top, false},
        {top - 100, 0, 500, 0, false},
        {top - 100, 0, 500, 398, false},
        {top - 100, 0, 500, 399, true},
        {top - 100, 0, 500, 1000, true},
        {1000, 0, 500, -1, false},  // the clock failed
        {1000, 0, 0, 1000, true},   // a zero wait is over at once
    };
    for (const Case& c : cases) {
        gTick = c.start;
        SWaitTimer t(c.seconds, c.ms);
        gTick = c.now;
        EXPECT_EQ(t.IsTimeOut(), c.timedOut) << c.start << " +" << c.seconds << "s" << c.ms << " at " << c.now;
    }
}

TEST_F(TickTest, StopWatchSecondsAcrossTheWrap) {
    SStopWatch w;
    EXPECT_EQ(static_cast<double>(w), 0.0);
    gTick = 1000;
    w.Start();
    gTick = 2500;
    EXPECT_DOUBLE_EQ(w.End(), 1.5);
    gTick = 0x7FFFFFFF - 499;
    w.Start();
    gTick = 500;
    EXPECT_DOUBLE_EQ(w.End(), 1.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(w), 1.0);
}

TEST(Ticks, RealTicksAreWallTimeNotCpuTime) {
    int32_t a = platform::os::ClockTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // sleeping uses no CPU
    int32_t b = platform::os::ClockTicks();
    EXPECT_GE(b - a, 100);
    EXPECT_GE(a, 0);
}

std::string gOutput;
void Collect(const char16_t* data, DWORD size) { gOutput.append(reinterpret_cast<const char*>(data), size); }
// A failure to start passes text with its length in characters.
std::u16string gText;
void CollectText(const char16_t* data, DWORD size) { gText.append(data, size); }

TEST(Process, CapturesOutputAndExitCodeInTheFolder) {
    TempHome home;
    std::string work = home.Path("work dir");
    mkdir(work.c_str(), 0700);
    gOutput.clear();
    DWORD code = 99;
    CString folder = CString::FromUtf8(work);
    ASSERT_TRUE(CreateProcessW(u"/bin/sh", u"-c \"pwd; echo err 1>&2; printf '%s' '\\\"q\\\"'; exit 3\"", folder, &code,
                               Collect));
    EXPECT_EQ(code, 3u);
    EXPECT_EQ(gOutput, work + "\nerr\n\"q\"");

    // Without output or exit code it does not wait.
    EXPECT_TRUE(CreateProcessW(u"/bin/true", nullptr, nullptr, nullptr, nullptr));

    EXPECT_FALSE(CreateProcessW(u"/no/such/program", u"x", nullptr, &code, CollectText));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(gText, u"指定されたファイルが見つかりません。\r\n\n");
}

TEST(Process, ShellExecuteRunsInTheParametersFolder) {
    TempHome home;
    std::string work = home.Path("案件");
    mkdir(work.c_str(), 0700);
    std::string script = home.Path("kivview");
    {
        std::ofstream f(script);
        f << "#!/bin/sh\n{ pwd; printf '%s\\n' \"$1\"; echo $#; } > \"" << home.Path("seen.tmp") << "\"\nmv \""
          << home.Path("seen.tmp") << "\" \"" << home.Path("seen") << "\"\n";
    }
    chmod(script.c_str(), 0700);
    CString param = CString::FromUtf8(work + "/a b.kiv");
    ASSERT_TRUE(ShellExecuteW(nullptr, u"open", CString::FromUtf8(script), param, nullptr));
    std::string seen;
    WaitUntil([&] { return platform::os::ReadWholeFile(home.Path("seen"), seen); }, "the program to note what it got");
    EXPECT_EQ(seen, work + "\n" + work + "/a b.kiv\n1\n");

    EXPECT_FALSE(ShellExecuteW(nullptr, u"open", u"/no/such/file.pdf", nullptr, nullptr));
    EXPECT_EQ(GetLastError(), 2u);
}

TEST(Process, DdeIsAbsentAndSaysSo) {
    platform::os::MemoryEventSink sink;
    platform::os::SetEventSink(&sink);
    EXPECT_EQ(DdeExecute(u"kiv", u"system", u"[open(\"a.kiv\")]"), 0);
    platform::os::SetEventSink(nullptr);
    ASSERT_EQ(sink.Records().size(), 1u);
    EXPECT_EQ(sink.Records()[0].type, EVENTLOG_ERROR_TYPE);
    EXPECT_EQ(sink.Records()[0].strings[0].rfind(u"::DdeExecute()\r\n", 0), 0u);
}

TEST(Process, VersionAndFonts) {
    VS_FIXEDFILEINFO info{};
    ASSERT_TRUE(GetFileVersionInfoW(nullptr, &info));
    EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
    EXPECT_FALSE(GetFileVersionInfoW(u"/bin/sh", &info));

    CStringList names;
    names.AddTail(u"existing");
    int count = GetFontList(names, nullptr);
    EXPECT_EQ(count, static_cast<int>(names.GetCount()));
    POSITION pos = names.GetHeadPosition();
    while (pos) {
        CString n = names.GetNext(pos);
        EXPECT_FALSE(!n.IsEmpty() && n[0] == u'@') << n.ToUtf8();
    }
}

}  // namespace
