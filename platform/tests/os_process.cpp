// Opening documents and addresses with the desktop's handler: what reaches
// the handler's command line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/os/process.h"
#include "platform/tests/waitfor.h"

namespace {

namespace fs = std::filesystem;

// A stand-in handler on PATH that writes its arguments, one a line, to a file.
class FakeOpener : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kiv-open-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        log_ = dir_ + "/args.txt";
        const std::string script = dir_ + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << log_ << ".tmp\nmv "
                              << log_ << ".tmp " << log_ << "\n";
        fs::permissions(script, fs::perms::owner_all);
        const char* path = getenv("PATH");
        oldPath_ = path ? path : "";
        setenv("PATH", (dir_ + ":" + oldPath_).c_str(), 1);
        oldCwd_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(oldCwd_);
        setenv("PATH", oldPath_.c_str(), 1);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The handler's arguments, once it has run.
    std::string Arguments() {
        WaitUntil([&] { return fs::exists(log_); }, "the handler to note its arguments");
        std::ifstream in(log_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir_, log_, oldPath_;
    fs::path oldCwd_;
};

TEST_F(FakeOpener, AddressesNeverReachTheHandlerAsOptions) {
    // A plain URL goes as it is.
    EXPECT_GT(platform::os::ShellOpen(u"https://example.org/a?b=-c", u"", u""), 32);
    EXPECT_EQ(Arguments(), "https://example.org/a?b=-c\n");
    fs::remove(log_);

    // A document whose name begins with '-' is named as a path.
    std::ofstream(dir_ + "/-help.txt") << "x";
    EXPECT_GT(platform::os::ShellOpen(u"-help.txt", u"", platform::os::Utf16(dir_)), 32);
    EXPECT_EQ(Arguments(), "./-help.txt\n");
    fs::remove(log_);

    // An address that begins with '-' is no URL: refused, nothing started.
    EXPECT_EQ(platform::os::ShellOpen(u"--version://x", u"", u""), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(log_));
}

}  // namespace
