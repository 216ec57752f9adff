#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "morv/eventlog.h"
#include "morv/service.h"
#include "platform/core/cstring.h"
#include "platform/os/eventlog.h"
#include "platform/os/message.h"
#include "platform/os/process.h"
#include "platform/os/service.h"
#include "platform/os/settings.h"
#include "platform/tests/os_testenv.h"
#include "platform/tests/waitfor.h"

namespace {

const char16_t* kName = u"KivTestSvc";

// Started with MORV_SERVICE_HOST set, this program is a service host whose
// command line is that variable.
const bool gHost = [] {
    const char* args = std::getenv("MORV_SERVICE_HOST");
    if (!args) return false;
    if (std::getenv("MORV_SERVICE_CONSOLE")) unsetenv("INVOCATION_ID");  // as if started from a console
    RegisterStringResource(0xE000, kName);
    static SService service(SERVICE_AUTO_START, FALSE, u"試験用のサービス 100%", u"RPCSS\0");
    if (const char* quit = std::getenv("MORV_SERVICE_QUIT")) PostQuitMessage(std::atoi(quit));
    int code = ServiceMain(nullptr, nullptr, CStringW::FromUtf8(args), 0);
    _exit(code & 0xff);
}();

struct HostResult {
    DWORD code = 0xFFFF;
    std::string output;
};

HostResult Host(const std::string& args, std::vector<std::string> env = {}) {
    platform::os::ProcessOptions o;
    o.program = platform::os::ExecutablePath();
    o.environment = std::move(env);
    o.environment.push_back("MORV_SERVICE_HOST=" + args);
    HostResult r;
    o.output = [&](const char* d, size_t n) { r.output.append(d, n); };
    DWORD error = 0;
    EXPECT_TRUE(platform::os::RunProcess(o, &r.code, &error));
    return r;
}

std::vector<std::u16string> LoggedTexts() {
    platform::os::FileEventSink file({}, false);
    std::vector<platform::os::EventRecord> records;
    file.ReadAll(records);
    std::vector<std::u16string> texts;
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        texts.push_back(it->strings.empty() ? u"" : it->strings[0]);
    return texts;
}

bool Logged(const std::u16string& part) {
    for (const auto& t : LoggedTexts())
        if (t.find(part) != std::u16string::npos) return true;
    return false;
}

class ServiceHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("MORV_SYSTEMD_UNIT_DIR", home.Path("units").c_str(), 1);
        unitFile = home.Path("units/KivTestSvc.service");
    }
    void TearDown() override {
        unsetenv("MORV_SYSTEMD_UNIT_DIR");
        unsetenv("MORV_SERVICE_HOST");
    }
    TempHome home;
    std::string unitFile;
};

TEST_F(ServiceHostTest, InstallRunPauseContinueStopUninstall) {
    // An argument without "=" ends the command: nothing installed, exit code 0.
    EXPECT_EQ(Host("install bogus").code, 0u);
    EXPECT_FALSE(platform::os::UnitInstalled(kName));

    HostResult installed = Host("install u=kiv PASS=s3cret");
    EXPECT_EQ(installed.code, 0u);
    EXPECT_EQ(installed.output, "サービスの登録しました\n");
    std::string unit;
    ASSERT_TRUE(platform::os::ReadWholeFile(unitFile, unit));
    EXPECT_NE(unit.find("ExecStart=\"" + platform::os::ExecutablePath() + "\"\n"), std::string::npos) << unit;
    EXPECT_NE(unit.find("User=kiv\n"), std::string::npos) << unit;
    EXPECT_NE(unit.find("Description=試験用のサービス 100%%\n"), std::string::npos) << unit;
    EXPECT_NE(unit.find("WantedBy="), std::string::npos);
    EXPECT_EQ(unit.find("s3cret"), std::string::npos);  // the password is never written
    EXPECT_EQ(unit.find("RPCSS"), std::string::npos);

    EXPECT_EQ(Host("install").code, 255u);  // already there: -1
    EXPECT_TRUE(Logged(u"SService::Install()\r\n指定されたサービスは既に存在します。\r\n\r\nメッセージ: サービスの登録に失敗しました!!"));
    EXPECT_EQ(Host("uninstall").code, 0u);
    EXPECT_EQ(Host("install").code, 0u);  // no account: the system's
    ASSERT_TRUE(platform::os::ReadWholeFile(unitFile, unit));
    EXPECT_EQ(unit.find("User="), std::string::npos);
    EXPECT_EQ(SService::GetServiceState(kName), SERVICE_STOPPED);

    // Started as the manager would start it; the host runs the default loop.
    setenv("MORV_SERVICE_HOST", "", 1);
    ASSERT_TRUE(SService::StartServiceW(kName));
    WaitUntil([] { return SService::GetServiceState(kName) == SERVICE_RUNNING; }, "the service to run");
    platform::os::ServiceState state;
    ASSERT_TRUE(platform::os::ReadServiceState(kName, state));
    EXPECT_EQ(state.controls, 7u);
    const int pid = state.pid;

    DWORD error = 0;
    ASSERT_TRUE(platform::os::ControlUnit(kName, SERVICE_CONTROL_PAUSE, &error));
    WaitUntil([] { return SService::GetServiceState(kName) == SERVICE_PAUSED; }, "the service to pause");
    ASSERT_TRUE(platform::os::ControlUnit(kName, SERVICE_CONTROL_CONTINUE, &error));
    WaitUntil([] { return SService::GetServiceState(kName) == SERVICE_RUNNING; }, "the service to run");
    ASSERT_TRUE(platform::os::ControlUnit(kName, 130, &error));  // a code the host does not know
    WaitUntil([] { return Logged(u"\r\nSService::Handler()\r\nBad service request"); },
              "the bad request to be logged");
    ASSERT_TRUE(platform::os::ControlUnit(kName, SERVICE_CONTROL_PAUSE, &error));
    WaitUntil([] { return SService::GetServiceState(kName) == SERVICE_PAUSED; }, "the service to pause");

    // Stopping a paused service ends it too.
    ASSERT_TRUE(SService::StopService(kName));
    WaitUntil([pid] { return kill(pid, 0) != 0; }, "the service process to end");
    EXPECT_EQ(SService::GetServiceState(kName), SERVICE_STOPPED);
    EXPECT_TRUE(Logged(u"\r\nSService::ServiceMain()\r\nサービス開始\r\nサービス:KivTestSvc\r\nコンピュータ:"));
    EXPECT_TRUE(Logged(u"\r\nSService::ServiceMain()\r\nサービス終了\r\nサービス:KivTestSvc\r\nコンピュータ:"));
    EXPECT_EQ(Host("stop").code, 255u);  // not running

    EXPECT_EQ(Host("uninstall").code, 0u);
    EXPECT_FALSE(platform::os::UnitInstalled(kName));
    EXPECT_EQ(Host("remove").code, 0u);  // not installed: nothing to do
    EXPECT_EQ(SService::GetServiceState(kName), 0u);
}

TEST_F(ServiceHostTest, ConsoleStartRunsTheLoopDirectly) {
    EXPECT_EQ(Host("run", {"MORV_SERVICE_QUIT=7"}).code, 7u);
    EXPECT_EQ(Host("", {"MORV_SERVICE_QUIT=9", "MORV_SERVICE_CONSOLE=1"}).code, 9u);
    EXPECT_EQ(Host("unknown").code, 0u);
    EXPECT_FALSE(Logged(u"サービス開始"));
}

class ServiceInProcess : public ::testing::Test {
protected:
    void SetUp() override { platform::os::SetEventSink(&sink); }
    void TearDown() override { platform::os::SetEventSink(nullptr); }
    platform::os::MemoryEventSink sink;
};

TEST_F(ServiceInProcess, ControlCodesAndTheirEntries) {
    struct Probe : SService {
        using SService::IsPaused;
    } service;
    EXPECT_EQ(SService::GetService(), &service);
    SService::ControlHandler(99);
    ASSERT_EQ(sink.Records().size(), 1u);
    EXPECT_EQ(sink.Records()[0].strings[0], u"\r\nSService::Handler()\r\nBad service request");
    EXPECT_EQ(sink.Records()[0].type, EVENTLOG_ERROR_TYPE);

    // Not running as a service: states cannot be reported, and say so.
    SService::ControlHandler(SERVICE_CONTROL_PAUSE);
    EXPECT_TRUE(service.IsPaused());
    EXPECT_EQ(sink.Records()[1].strings[0], u"\r\nSService::OnPauseService()\r\nサービスの状態を変更できませんでした。");
    EXPECT_EQ(sink.Records()[1].type, EVENTLOG_WARNING_TYPE);
    SService::ControlHandler(SERVICE_CONTROL_CONTINUE);
    EXPECT_FALSE(service.IsPaused());
    SService::ControlHandler(SERVICE_CONTROL_INTERROGATE);
    EXPECT_EQ(sink.Records().size(), 3u);

    SService::LogError(5, u"SService::Install()", u"サービスの登録に失敗しました!!");
    EXPECT_EQ(sink.Records().back().strings[0],
              u"SService::Install()\r\nアクセスが拒否されました。\r\n\r\nメッセージ: サービスの登録に失敗しました!!\r\n"
              u"サービス: \r\nコンピュータ: ");
    EXPECT_EQ(sink.Records().back().eventId, 5u);
    EXPECT_FALSE(SService::IsService());
    EXPECT_FALSE(service.SetServiceStatus(SERVICE_RUNNING));
}

TEST(ServiceUnit, FieldsAreWrittenSafely) {
    platform::os::ServiceUnit u;
    u.name = u"Kiv";
    u.executable = "/opt/kiv dir/bin/kiv\"$HOME%";
    u.dependencies = {u"RPCSS", u"postgresql"};
    u.startType = 3;
    std::string text;
    ASSERT_TRUE(platform::os::UnitFileText(u, text));
    EXPECT_NE(text.find("ExecStart=\"/opt/kiv dir/bin/kiv\\\"$$HOME%%\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("After=postgresql.service\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Install]"), std::string::npos);  // on demand: not enabled

    for (const char16_t* bad : {u"kiv\nUser=root", u"a b", u"-x"}) {
        u.account = bad;
        EXPECT_FALSE(platform::os::UnitFileText(u, text)) << platform::os::Utf8(bad);
    }
    u.account = u".\\kiv";
    ASSERT_TRUE(platform::os::UnitFileText(u, text));
    EXPECT_NE(text.find("User=kiv\n"), std::string::npos);
    u.account.clear();
    u.description = u"two\nlines";
    EXPECT_FALSE(platform::os::UnitFileText(u, text));
    u.description.clear();
    u.name = u"with space";
    EXPECT_FALSE(platform::os::UnitFileText(u, text));
}

TEST(Shortcut, DesktopEntry) {
    TempHome home;
    EXPECT_FALSE(CreateShortcut(CStringW::FromUtf8(home.Path("missing/kiv.lnk")), u"/usr/bin/kiv", nullptr, nullptr,
                                nullptr, nullptr, 0, 1));
    CStringW link = CStringW::FromUtf8(home.Path("Kiv List.lnk"));
    ASSERT_TRUE(CreateShortcut(link, u"/opt/kiv/kivlist", u"一覧", u"\"a b.kiv\" -x", u"/work", u"/opt/kiv/kiv.png", 0, 1));
    std::string text;
    ASSERT_TRUE(platform::os::ReadWholeFile(home.Path("Kiv List.lnk"), text));
    EXPECT_EQ(text,
              "[Desktop Entry]\nType=Application\nName=Kiv List\n"
              "Exec=\"/opt/kiv/kivlist\" \"a b.kiv\" \"-x\"\nComment=一覧\nPath=/work\nIcon=/opt/kiv/kiv.png\n");
}

}  // namespace
