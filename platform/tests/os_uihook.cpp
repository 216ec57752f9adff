#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/os/eventlog.h"
#include "platform/os/uihook.h"

namespace {

struct Recorder : platform::ui::Hooks {
    std::vector<std::pair<std::u16string, UINT>> shown;
    int answer = IDNO;
    int cursors = 0;
    int MessageBox(const CStringW& text, const CStringW&, UINT flags) override {
        shown.emplace_back(std::u16string(text.View()), flags);
        return answer;
    }
    void BeginWaitCursor() override { ++cursors; }
    void EndWaitCursor() override { --cursors; }
};

TEST(UiHook, DefaultButtonsWithoutAHook) {
    const std::pair<UINT, int> cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
    };
    for (auto [flags, id] : cases) EXPECT_EQ(platform::ui::DefaultButton(flags), id) << flags;

    platform::os::MemoryEventSink sink;
    platform::os::SetEventSink(&sink);
    EXPECT_EQ(AfxMessageBox(u"保存しますか?", MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION), IDNO);
    platform::os::SetEventSink(nullptr);
    ASSERT_EQ(sink.Records().size(), 1u);  // headless: the text goes to the log
    EXPECT_EQ(sink.Records()[0].strings[0], u"保存しますか?");
    EXPECT_EQ(sink.Records()[0].type, EVENTLOG_WARNING_TYPE);
}

TEST(UiHook, InstalledHookSeesMessagesAndExceptionReports) {
    Recorder hook;
    ASSERT_EQ(platform::ui::SetHooks(&hook), nullptr);
    EXPECT_EQ(AfxMessageBox(u"x", MB_YESNO), IDNO);
    CFileException e(CFileException::fileNotFound, -1, u"a.kiv");
    hook.answer = IDOK;
    EXPECT_EQ(e.ReportError(MB_ICONHAND), IDOK);
    {
        platform::ui::WaitCursor busy;
        EXPECT_EQ(hook.cursors, 1);
    }
    EXPECT_EQ(hook.cursors, 0);
    platform::ui::SetHooks(nullptr);
    ASSERT_EQ(hook.shown.size(), 2u);
    EXPECT_EQ(hook.shown[0], std::make_pair(std::u16string(u"x"), UINT(MB_YESNO)));
    EXPECT_EQ(hook.shown[1].first, std::u16string(e.GetMessageText().View()));
    EXPECT_EQ(hook.shown[1].second, UINT(MB_ICONHAND));
}

}  // namespace
