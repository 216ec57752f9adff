#include <gtest/gtest.h>

#include <cstring>

#include "morv/eventlog.h"
#include <sys/stat.h>

#include "platform/core/clock.h"
#include "platform/os/uihook.h"
#include "platform/tests/os_testenv.h"

using platform::os::EventRecord;
using platform::os::MemoryEventSink;

namespace {

class EventLogTest : public ::testing::Test {
protected:
    void SetUp() override { platform::os::SetEventSink(&sink); }
    void TearDown() override { platform::os::SetEventSink(nullptr); }
    MemoryEventSink sink;
};

TEST_F(EventLogTest, ReportErrorJoinsTextAndSystemMessage) {
    ASSERT_TRUE(SEventLog::ReportError(u"Kiv", u"PC1", EVENTLOG_ERROR_TYPE, 0, 2, u"SCabinet::Open()"));
    auto records = sink.Records();
    ASSERT_EQ(records.size(), 1u);
    const EventRecord& r = records[0];
    EXPECT_EQ(r.source, u"Kiv");
    EXPECT_EQ(r.computer, u"PC1");
    EXPECT_EQ(r.type, EVENTLOG_ERROR_TYPE);
    EXPECT_EQ(r.eventId, 2u);
    ASSERT_EQ(r.strings.size(), 1u);
    EXPECT_EQ(r.strings[0], u"SCabinet::Open()\r\n指定されたファイルが見つかりません。\r\n");
    EXPECT_TRUE(r.data.empty());

    // An unknown code has no text; the line end after the caller's text stays.
    ASSERT_TRUE(SEventLog::ReportError(nullptr, nullptr, EVENTLOG_WARNING_TYPE, 3, 4242, u"f()"));
    EXPECT_EQ(sink.Records()[1].strings[0], u"f()\r\n");
    EXPECT_EQ(sink.Records()[1].category, 3);
    EXPECT_EQ(CString(std::u16string_view(sink.Records()[1].source)), platform::os::ApplicationName());
    EXPECT_EQ(sink.Records()[1].computer, platform::os::ComputerName());
}

TEST_F(EventLogTest, ReportExceptionUsesTheMessage) {
    CFileException e(CFileException::fileNotFound, -1, u"a.kiv");
    char16_t expect[1024];
    e.GetErrorMessage(expect, 1024);
    ASSERT_TRUE(SEventLog::ReportException(nullptr, nullptr, EVENTLOG_ERROR_TYPE, 0, &e, u"Load"));
    EXPECT_EQ(sink.Records()[0].strings[0], u"Load\r\n" + std::u16string(expect));
    EXPECT_EQ(sink.Records()[0].eventId, 0u);
}

TEST_F(EventLogTest, OpenTwiceIsRefusedAndLogged) {
    SEventLog log;
    ASSERT_TRUE(log.Open(SEventLog::modeWrite, u"Src"));
    EXPECT_FALSE(log.Open(SEventLog::modeRead, u"Src"));
    EXPECT_EQ(log.GetMode(), SEventLog::modeWrite);
    auto records = sink.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].strings[0],
              u"既にオープン済みのイベントログハンドラに対しては、新規イベントログのオープンを許可していません。");
    EXPECT_EQ(records[0].source, u"Src");
    EXPECT_FALSE(log.Open(7));
    log.Close();
    EXPECT_FALSE(log.Open(0));
    EXPECT_FALSE(log.ReportEventW(EVENTLOG_ERROR_TYPE, 0, 1, nullptr, nullptr));  // not registered
}

TEST_F(EventLogTest, ReadBackNewestFirstWithAllFields) {
    FixedClock clock(1700000000);
    ScopedClock scoped(clock);
    CStringArray three;
    three.Add(u"a");
    three.Add(u"b\r\nc");
    three.Add(u"");
    CLongBinary blob;
    const BYTE bytes[5] = {1, 2, 0, 4, 5};
    ASSERT_TRUE(blob.Assign(bytes, 5));
    ASSERT_TRUE(SEventLog::ReportEventW(u"S1", nullptr, EVENTLOG_INFORMATION_TYPE, 7, 0x80001234u, &three, &blob));
    clock.Advance(5000);
    ASSERT_TRUE(SEventLog::ReportEventW(u"S2", nullptr, EVENTLOG_AUDIT_FAILURE, 0, 9, nullptr, nullptr));

    SEventLog log;
    ASSERT_TRUE(log.Open(SEventLog::modeRead));
    ASSERT_EQ(log.GetRecordSize(), 2);
    EXPECT_FALSE(log.ReadEventLogW(-1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(log.ReadEventLogW(2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));

    CString source;
    WORD type = 0, category = 0;
    DWORD id = 0;
    CStringArray strings;
    strings.Add(u"stale");
    ASSERT_TRUE(log.ReadEventLogW(0, nullptr, nullptr, &type, nullptr, &id, &source, &strings, nullptr));
    EXPECT_EQ(source, CString(u"S2"));
    EXPECT_EQ(type, EVENTLOG_AUDIT_FAILURE);
    EXPECT_EQ(strings.GetSize(), 0);  // no strings empties the array

    COleDateTime generated, written;
    CLongBinary data;
    ASSERT_TRUE(data.Assign("0123456789", 10));  // a larger block from before
    ASSERT_TRUE(log.ReadEventLogW(1, &generated, &written, &type, &category, &id, &source, &strings, &data));
    EXPECT_EQ(id, 0x80001234u);
    EXPECT_EQ(category, 7);
    ASSERT_EQ(strings.GetSize(), 3);
    EXPECT_EQ(strings[1], CString(u"b\r\nc"));
    EXPECT_EQ(data.m_dwDataLength, 5u);
    EXPECT_EQ(std::memcmp(GlobalLock(data.m_hData), bytes, 5), 0);
    GlobalUnlock(data.m_hData);
    EXPECT_EQ(generated, COleDateTime(static_cast<int64_t>(1700000000)));
    EXPECT_EQ(written, COleDateTime(static_cast<int64_t>(1700000000)));
}

TEST(EventLogFile, EntriesGoToTheApplicationLogFile) {
    TempHome home;
    platform::os::FileEventSink file({}, false);
    platform::os::SetEventSink(&file);
    EXPECT_EQ(file.File(), home.Path("state/morv/eventlog/Application.log"));
    ASSERT_TRUE(SEventLog::ReportEventW(u"Kiv-List", u"PC", EVENTLOG_ERROR_TYPE, 0, 5, u"x\r\ny"));
    ASSERT_TRUE(SEventLog::ReportEventW(u"Kiv-List", u"PC", EVENTLOG_WARNING_TYPE, 0, 6, u"second"));
    SEventLog log;
    ASSERT_TRUE(log.Open(SEventLog::modeRead));
    ASSERT_EQ(log.GetRecordSize(), 2);
    CStringArray strings;
    DWORD id = 0;
    ASSERT_TRUE(log.ReadEventLogW(1, nullptr, nullptr, nullptr, nullptr, &id, nullptr, &strings, nullptr));
    EXPECT_EQ(id, 5u);
    EXPECT_EQ(strings[0], CString(u"x\r\ny"));
    platform::os::SetEventSink(nullptr);
    struct stat st {};
    ASSERT_EQ(stat(file.File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(EventLogText, TypeTexts) {
    const std::pair<WORD, const char16_t*> cases[] = {
        {1, u"エラー"}, {2, u"警告"}, {4, u"情報"}, {8, u"成功"}, {16, u"失敗"}, {3, u""}, {0, u""},
    };
    for (auto [type, text] : cases) EXPECT_EQ(SEventLog::GetLogTypeText(type), CString(text)) << type;
    EXPECT_EQ(SEventLog::GetErrorMessage(5), CString(u"アクセスが拒否されました。\r\n"));
}

}  // namespace
