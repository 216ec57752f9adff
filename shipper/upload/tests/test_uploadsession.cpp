// The upload and delete conversations against a scripted server on
// loopback: the request frames, the state after each reply, the stop of a
// running upload (bounded, later replies dropped), a second upload after
// the first, and the outcome of a delete in message boxes.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/os/uihook.h"
#include "shipper/upload/tests/fakeexchange.h"
#include "shipper/upload/uploadsession.h"

using namespace shippertest;
using shipper::SUploadSession;
using shipper::UploadStatus;

namespace {

Bytes U32s(std::initializer_list<DWORD> values) {
    Bytes out;
    for (DWORD v : values) tether::PutUInt32(out, v);
    return out;
}

// Every refresh the session asks for, as the state it shows.
struct Watched {
    std::mutex mutex;
    std::vector<SUploadSession::State> shown;
    SUploadSession session;  // ends first: its worker may still report
    explicit Watched(UINT port) {
        session.SetServer(u"127.0.0.1", port);
        session.SetNotify([this] {
            std::lock_guard<std::mutex> lock(mutex);
            shown.push_back(session.GetState());
        });
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return shown.size();
    }
    std::vector<SUploadSession::State> Shown() {
        std::lock_guard<std::mutex> lock(mutex);
        return shown;
    }
    void WaitEnded() {
        WaitUntil([this] { return !session.IsRunning(); }, "the upload to end");
    }
};

struct Boxes : platform::ui::Hooks {
    std::vector<std::pair<CStringW, UINT>> shown;
    platform::ui::Hooks* old;
    Boxes() { old = platform::ui::SetHooks(this); }
    ~Boxes() override { platform::ui::SetHooks(old); }
    int MessageBox(const CStringW& text, const CStringW&, UINT flags) override {
        shown.emplace_back(text, flags);
        return IDOK;
    }
};

TEST(UploadTexts, ProgressTextsBecomeBarPositionsWithinTheRange) {
    const struct {
        const char16_t* text;
        int position;
    } cases[] = {{u"0.456", 46}, {u"1.5", 100}, {u"-0.2", 0}, {u" 0.5\t", 50}, {u"abc", 0}, {u"1", 100}};
    for (const auto& c : cases)
        EXPECT_EQ(shipper::ProgressPosition(shipper::ParseProgress(c.text)), c.position) << CStringW(c.text).ToUtf8();
    EXPECT_EQ(shipper::ProgressPosition(1.5), 0);
    EXPECT_EQ(shipper::ProgressPosition(-0.1), 0);
}

TEST(UploadTexts, RequestIDIsTheFirst36CharactersAfterTheFirstEquals) {
    const CStringW guid = u"0F8FAD5B-D9CB-469F-A165-70867728950E";
    EXPECT_EQ(shipper::RequestIDOf(CStringW(u"完了 id=") + guid + u"=tail"), guid);
    EXPECT_EQ(shipper::RequestIDOf(u"no equals sign in this message at all, really"),
              CStringW(u"no equals sign in this message at al"));
    EXPECT_EQ(shipper::RequestIDOf(u"x="), CStringW());
}

TEST(UploadSession, RepliesDriveProgressMessageAndTheFinalStatus) {
    FakeExchange server([](FakeExchange&, int fd, const Bytes&) {
        FakeExchange::Reply(fd, 14, u"0.456");
        FakeExchange::Reply(fd, 15, u"変換中");
        FakeExchange::Reply(fd, 14, u"1.5");
        FakeExchange::Reply(fd, 14, u"-0.2");
        FakeExchange::Reply(fd, 99, u"");  // an unknown type: the client's own error, which ends it
    });
    Watched w(server.port);
    w.session.Start(77, {5, 6, 9});
    EXPECT_EQ(w.session.GetState().status, UploadStatus::InProgress);
    w.WaitEnded();
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0], U32s({36, 5, 12, 77, 0, 3, 5, 6, 9}));
    const auto shown = w.Shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_DOUBLE_EQ(shown[0].progress, 0.456);
    EXPECT_EQ(shown[0].message, CStringW());
    EXPECT_EQ(shown[1].status, UploadStatus::InProgress);
    EXPECT_EQ(shown[1].message, CStringW(u"変換中"));
    EXPECT_DOUBLE_EQ(shown[1].progress, 0.456);
    EXPECT_DOUBLE_EQ(shown[2].progress, 1.0);
    EXPECT_DOUBLE_EQ(shown[3].progress, 0.0);
    EXPECT_EQ(shown[3].message, CStringW(u"変換中"));
    EXPECT_EQ(shown[4].status, UploadStatus::Failed);
    EXPECT_EQ(shown[4].message, CStringW(tether::kUnknownMessageText));
    WaitUntil([&] { return server.ClientClosed(); }, "the client to close its connection");
}

TEST(UploadSession, SuccessAndFailureRepliesEndTheUpload) {
    const struct {
        DWORD type;
        UploadStatus status;
    } cases[] = {{16, UploadStatus::Completed}, {17, UploadStatus::Failed}};
    for (const auto& c : cases) {
        FakeExchange server([&c](FakeExchange&, int fd, const Bytes&) {
            FakeExchange::Reply(fd, c.type, u"結果=0F8FAD5B-D9CB-469F-A165-70867728950E");
            FakeExchange::Reply(fd, 15, u"after the end");
        });
        Watched w(server.port);
        w.session.Start(1, {2});
        w.WaitEnded();
        const auto s = w.session.GetState();
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(s.message, CStringW(u"結果=0F8FAD5B-D9CB-469F-A165-70867728950E"));
        EXPECT_EQ(w.Count(), 1u);
    }
}

TEST(UploadSession, NoServerFailsWithTheConnectionMessage) {
    UINT port = 0;
    ::close(loopback::RawListen(&port));
    Watched w(port);
    w.session.Start(1, {2});
    w.WaitEnded();
    EXPECT_EQ(w.session.GetState().status, UploadStatus::Failed);
    EXPECT_EQ(w.session.GetState().message, CStringW(shipper::kConnectFailedText));
    EXPECT_EQ(w.Count(), 1u);
}

TEST(UploadSession, StopEndsAWaitingUploadQuicklyAndLaterRepliesAreDropped) {
    FakeExchange server([](FakeExchange& s, int fd, const Bytes&) {
        FakeExchange::Reply(fd, 14, u"0.3");
        s.MarkHeld();
        s.Hold();
        FakeExchange::Reply(fd, 16, u"late=0F8FAD5B-D9CB-469F-A165-70867728950E");
    });
    Watched w(server.port);
    w.session.Start(1, {2, 3});
    server.WaitHeld();
    WaitUntil([&] { return w.Count() >= 1; }, "the first refresh");
    ASSERT_EQ(w.Count(), 1u);
    const auto begin = std::chrono::steady_clock::now();
    w.session.RequestStop();
    EXPECT_EQ(w.session.GetState().status, UploadStatus::Cancelled);
    server.Open();  // the late reply races the abort: either way it is not shown
    w.session.WaitForStop();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(1500));
    EXPECT_FALSE(w.session.IsRunning());
    const auto s = w.session.GetState();
    EXPECT_EQ(s.status, UploadStatus::Cancelled);
    EXPECT_EQ(s.message, CStringW(shipper::kCancelledText));
    EXPECT_DOUBLE_EQ(s.progress, 0.0);
    EXPECT_EQ(w.Count(), 1u);
}

TEST(UploadSession, DestroyingTheSessionStopsARunningUpload) {
    FakeExchange server([](FakeExchange& s, int, const Bytes&) {
        s.MarkHeld();
        s.Hold();
    });
    const auto begin = std::chrono::steady_clock::now();
    {
        Watched w(server.port);
        w.session.Start(1, {2});
        server.WaitHeld();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(1500));
    server.Open();
}

TEST(UploadSession, ASecondUploadJoinsTheFirstWorkerAndSendsAgain) {
    FakeExchange server([](FakeExchange&, int fd, const Bytes&) { FakeExchange::Reply(fd, 16, u"ok="); });
    Watched w(server.port);
    w.session.Start(4, {1});
    w.WaitEnded();
    w.session.Start(4, {1, 2});
    EXPECT_EQ(w.session.WorkerCount(), 2);
    w.WaitEnded();
    ASSERT_EQ(server.RequestCount(), 2u);
    EXPECT_EQ(server.Requests()[1], U32s({32, 5, 12, 4, 0, 2, 1, 2}));
    EXPECT_EQ(w.session.GetState().status, UploadStatus::Completed);
}

TEST(UploadSession, DeleteShowsItsOutcomeAndEndsNotStartedWithAnEmptyMessage) {
    const struct {
        DWORD type;
        const char16_t* box;
        UINT icon;
    } cases[] = {{16, shipper::kDeletedText, MB_ICONINFORMATION}, {17, u"削除できません", MB_ICONERROR}};
    for (const auto& c : cases) {
        FakeExchange server([&c](FakeExchange&, int fd, const Bytes&) {
            FakeExchange::Reply(fd, 15, u"working");
            FakeExchange::Reply(fd, 14, u"0.5");
            FakeExchange::Reply(fd, c.type, u"削除できません");
        });
        Watched w(server.port);
        Boxes boxes;
        EXPECT_EQ(w.session.SendDeleteBuilding(8, {3, 4}), 0);
        ASSERT_EQ(server.RequestCount(), 1u);
        EXPECT_EQ(server.Requests()[0], U32s({28, 5, 19, 8, 2, 3, 4}));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].first, CStringW(c.box));
        EXPECT_EQ(boxes.shown[0].second & MB_ICONMASK, c.icon);
        const auto shown = w.Shown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].status, UploadStatus::Deleting);
        EXPECT_EQ(shown[1].status, UploadStatus::NotStarted);
        EXPECT_EQ(shown[1].message, CStringW());
    }
}

TEST(UploadSession, DeleteWithoutAServerShowsTheConnectionMessageUntilItEnds) {
    UINT port = 0;
    ::close(loopback::RawListen(&port));
    Watched w(port);
    Boxes boxes;
    w.session.SendDeleteBuilding(8, {3});
    EXPECT_TRUE(boxes.shown.empty());
    const auto shown = w.Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].status, UploadStatus::Failed);
    EXPECT_EQ(shown[1].message, CStringW(shipper::kConnectFailedText));
    EXPECT_EQ(shown[2].status, UploadStatus::NotStarted);
    EXPECT_EQ(shown[2].message, CStringW());
}

}  // namespace
