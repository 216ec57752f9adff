#include <gtest/gtest.h>

#include <QCoreApplication>
#include <thread>

#include "platform/os/message.h"
#include "platform/os/process.h"
#include "platform/os/thread.h"

using platform::os::Window;

namespace {

struct Counter : Window {
    std::vector<std::pair<UINT, WPARAM>> got;
    DWORD handlerThread = 0;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
        got.emplace_back(m, w);
        handlerThread = platform::os::CurrentThreadId();
        if (m == WM_APP + 2) QCoreApplication::quit();
        return static_cast<LRESULT>(w) + l;
    }
};

TEST(Messages, WorkerPostsReachTheEventLoopInOrder) {
    int argc = 1;
    char name[] = "os_message";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    Counter target;  // created on the application's thread
    std::thread worker([&] {
        for (WPARAM i = 0; i < 50; ++i) PostMessageW(target.Handle(), WM_APP, i, 0);
        // Sent from another thread: answered on the window's thread.
        LRESULT r = SendMessageW(target.Handle(), WM_APP + 1, 40, 2);
        PostMessageW(target.Handle(), WM_APP + 2, r, 0);
    });
    EXPECT_EQ(app.exec(), 0);
    worker.join();
    ASSERT_EQ(target.got.size(), 52u);
    // Posted messages keep their order; a sent one may overtake them.
    std::vector<WPARAM> posted;
    for (auto [m, w] : target.got)
        if (m == WM_APP) posted.push_back(w);
    ASSERT_EQ(posted.size(), 50u);
    for (WPARAM i = 0; i < 50; ++i) EXPECT_EQ(posted[i], i);
    EXPECT_EQ(target.got.back(), std::make_pair(UINT(WM_APP + 2), WPARAM(42)));
    EXPECT_EQ(target.handlerThread, platform::os::CurrentThreadId());
}

TEST(Messages, NestedPumpLeavesOtherMessagesToTheLoop) {
    int argc = 1;
    char name[] = "os_message";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    Counter target;
    PostMessageW(target.Handle(), WM_APP + 9, 0, 0);
    platform::os::ProcessPendingEvents();  // as a modal pump does between its own messages
    EXPECT_TRUE(target.got.empty());
    PostMessageW(target.Handle(), WM_APP + 2, 0, 0);
    EXPECT_EQ(app.exec(), 0);
    ASSERT_EQ(target.got.size(), 2u);
    EXPECT_EQ(target.got[0].first, WM_APP + 9);
}

TEST(Messages, ThreadQueuesAndStaleWindows) {
    DWORD main = platform::os::CurrentThreadId();
    std::thread([main] { PostThreadMessageW(main, WM_APP + 5, 7, 8); }).join();
    MSG m;
    ASSERT_EQ(GetMessageTimeout(&m, nullptr, 0, 0, INFINITE), 1);
    EXPECT_EQ(m.message, WM_APP + 5);
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(GetMessageTimeout(&m, nullptr, 0, 0, 20), -1);

    auto* w = new Counter;
    HWND h = w->Handle();
    PostMessageW(h, WM_APP, 1, 0);
    EXPECT_TRUE(DestroyWindow(h));
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(PostMessageW(h, WM_APP, 1, 0));
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));  // its queued message went with it
    EXPECT_EQ(w->got.back().first, WM_DESTROY);
    delete w;
}

TEST(CommandLine, SplitsAsTheCRuntime) {
    const std::pair<const char16_t*, std::vector<std::u16string>> cases[] = {
        {u"a b  c", {u"a", u"b", u"c"}},
        {u"\"C:\\Work\\a b.kiv\" x", {u"C:\\Work\\a b.kiv", u"x"}},
        {u"a\\\\\\\"b", {u"a\\\"b"}},
        {u"a\\\\\"b c\"", {u"a\\b c"}},
        {u"\"a\"\"b\"", {u"a\"b"}},
        {u"\"\"", {u""}},
        {u"   ", {}},
        {u"C:\\dir\\", {u"C:\\dir\\"}},
    };
    for (const auto& [line, args] : cases)
        EXPECT_EQ(platform::os::SplitCommandLine(line), args) << platform::os::Utf8(line);
}

TEST(Events, AutoAndManualReset) {
    platform::os::Event autoEvent(false), manual(true);
    EXPECT_EQ(autoEvent.Wait(10), WAIT_TIMEOUT);
    std::thread([&] {
        autoEvent.Set();
        manual.Set();
    }).join();
    EXPECT_EQ(autoEvent.Wait(INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(autoEvent.Wait(10), WAIT_TIMEOUT);  // reset by the wait that saw it
    EXPECT_EQ(manual.Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(manual.Wait(0), WAIT_OBJECT_0);
    manual.Reset();
    EXPECT_FALSE(manual.IsSet());
}

}  // namespace
