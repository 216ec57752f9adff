// The walk-through worker: it walks on its own thread, coalesces its
// notices, sleeps while at rest, and stops promptly; only one worker runs at
// a time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "boxworld.h"
#include "kivview/walk/walkthrough.h"
#include "platform/tests/waitfor.h"

using namespace walktest;
using namespace std::chrono_literals;

namespace {

struct Notices {
    std::mutex mutex;
    std::condition_variable cv;
    int count = 0;
    void Post() {
        std::lock_guard<std::mutex> lock(mutex);
        ++count;
        cv.notify_all();
    }
    void WaitFor(int n) {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [&] { return count >= n; });
    }
    int Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return count;
    }
};

TEST(WalkThrough, StartsOverTheFloorWalksCoalescesAndStops) {
    BoxWorld w;
    w.boxes.push_back({GPoint3d(-50000, -50000, 2800), GPoint3d(50000, 50000, 3000)});
    const SWalkState start = SWalkThrough::StartState(w.World(), GPoint3d(0, 0, 9000), 90.0, 10.0);
    EXPECT_DOUBLE_EQ(start.position.z, 4500.0);
    EXPECT_DOUBLE_EQ(SWalkThrough::StartState(BoxWorld().World(), GPoint3d(5, 5, 9000), 0, 0).position.z, 1500.0);

    Notices notices;
    SWalkThrough walk;
    walk.PressKeys(kWalkForward | kWalkFast);
    walk.Start(start, {w.World(), [] { return 100; }, nullptr, [&] { notices.Post(); }});
    EXPECT_TRUE(walk.IsRunning());
    notices.WaitFor(1);
    // Without the view taking the pose no further notice comes.
    const long frames = walk.GetFrameCount();
    WaitUntil([&] { return walk.GetFrameCount() >= frames + 5; }, "five more frames");
    EXPECT_EQ(notices.Count(), 1);
    SWalkThrough::SPose pose = walk.TakePose();
    EXPECT_GT(pose.position.x, 0.0);
    EXPECT_DOUBLE_EQ(pose.position.z, 4500.0);
    EXPECT_NEAR(pose.yaw, 90.0, 1e-9);
    notices.WaitFor(2);
    EXPECT_GT(walk.TakePose().position.x, pose.position.x);

    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(walk.Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 500ms);
    EXPECT_FALSE(walk.IsRunning());
    EXPECT_EQ(walk.GetKeys(), kWalkForward | kWalkFast);
    walk.ClearKeys();
    EXPECT_EQ(walk.GetKeys(), 0);
    EXPECT_TRUE(walk.Stop());  // nothing running
}

// On a clock of the test's, the worker steps one frame as each 1000 / fps
// milliseconds pass, none earlier: holding forward for two seconds of that
// clock is 2 fps frames at 5, 15 and 30 frames a second, and walks what
// the walk step gives for those frames (about 2.2 m at 1200 mm/s).
TEST(WalkThrough, FramesFollowTheClockAtTheFrameRate) {
    const BoxWorld w;
    for (int fps : {5, 15, 30}) {
        const auto t0 = std::chrono::steady_clock::now();
        std::atomic<long> elapsed{0};  // ms of the test's clock
        SWalkThrough walk;
        walk.PressKeys(kWalkForward);
        const SWalkState start = SWalkThrough::StartState(w.World(), GPoint3d(), 90, 0);
        SWalkThrough::SSetup setup{w.World(), [fps] { return fps; }, nullptr, nullptr};
        setup.now = [&] { return t0 + std::chrono::milliseconds(elapsed.load()); };
        walk.Start(start, setup);
        const auto waitFrames = [&](long n) {
            WaitUntil([&] { return walk.GetFrameCount() >= n; }, "the frame at its time");
            return walk.GetFrameCount();
        };
        ASSERT_EQ(waitFrames(1), 1) << fps;
        const long period = 1000 / fps;
        for (long frame = 1; frame < 2 * fps; ++frame) {
            elapsed += period - 1;
            std::this_thread::sleep_for(5ms);
            ASSERT_EQ(walk.GetFrameCount(), frame) << fps << ": a frame before its time";
            elapsed += 1;
            ASSERT_EQ(waitFrames(frame + 1), frame + 1) << fps;
        }
        std::this_thread::sleep_for(5ms);
        EXPECT_EQ(walk.GetFrameCount(), 2 * fps) << fps;
        EXPECT_TRUE(walk.Stop());
        SWalkState expected = start;
        for (int i = 0; i < 2 * fps; ++i) WalkStep(expected, kWalkForward, 0, 0, fps, w.World());
        EXPECT_DOUBLE_EQ(walk.GetPose().position.x, expected.position.x) << fps;
        EXPECT_GT(expected.position.x, 1900.0) << fps;
        EXPECT_LE(expected.position.x, 2400.0 + 1e-6) << fps;
    }
}

TEST(WalkThrough, OneWorkerAtATimeAndASlowFrameRateStopsAtOnce) {
    BoxWorld w;
    SWalkThrough walk;
    std::atomic<int> firstPosts{0}, secondPosts{0};
    walk.PressKeys(kWalkForward);
    walk.Start(SWalkThrough::StartState(w.World(), GPoint3d(), 0, 0),
               {w.World(), [] { return 1; }, nullptr, [&] { ++firstPosts; }});
    // The second start ends the first worker (one frame a second: the
    // stop wakes it rather than waiting out the frame).
    const auto t0 = std::chrono::steady_clock::now();
    walk.Start(SWalkThrough::StartState(w.World(), GPoint3d(), 0, 0),
               {w.World(), [] { return 1; }, nullptr, [&] { ++secondPosts; }});
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 500ms);
    EXPECT_TRUE(walk.IsRunning());
    EXPECT_TRUE(walk.Stop());
    EXPECT_LE(firstPosts.load(), 1);
    EXPECT_LE(secondPosts.load(), 1);
}

// A walker at rest with nothing held steps no frames: the worker sleeps
// until a key is pressed (or it is stopped) and then walks on.
TEST(WalkThrough, AtRestTheWorkerSleepsUntilAKey) {
    BoxWorld w;
    Notices notices;
    SWalkThrough walk;
    walk.Start(SWalkThrough::StartState(w.World(), GPoint3d(), 90, 0),
               {w.World(), [] { return 100; }, nullptr, [&] { notices.Post(); }});
    WaitUntil([&] { return walk.IsResting(); }, "the walker to rest");
    ASSERT_TRUE(walk.IsResting());
    const long frames = walk.GetFrameCount();
    std::this_thread::sleep_for(200ms);  // 20 frames at 100 a second
    EXPECT_EQ(walk.GetFrameCount(), frames);
    EXPECT_EQ(notices.Count(), 0);

    walk.PressKeys(kWalkForward);
    notices.WaitFor(1);
    EXPECT_GT(walk.TakePose().position.x, 0.0);
    // Released, the walker comes to rest and sleeps again.
    walk.ReleaseKeys(kWalkForward);
    WaitUntil([&] { return walk.IsResting(); }, "the released walker to rest", [&] {
        walk.TakePose();
        std::this_thread::sleep_for(1ms);
    });
    EXPECT_TRUE(walk.IsResting());
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(walk.Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 500ms);
}

// Released on the flight after walking up it for 1.8 to 3 seconds at 15
// frames a second (frames on a clock of the test's, one at a time, the view
// taking every pose), the walker comes to rest as soon as on the flat
// floor: the worker then sleeps, so no further notice asks the view for a
// picture, and the last pose stands on a tread.
TEST(WalkThrough, ReleasedOnAFlightTheWorkerSleepsAsOnTheFlat) {
    constexpr int fps = 15;
    struct SRun {
        int frames = 0;  // from the release to the worker's sleep
        bool asleep = false;
        int noticesAfter = 0;
        SWalkThrough::SPose released, pose;
    };
    const auto run = [](const BoxWorld& w, int walkFrames) {
        SRun r;
        const auto t0 = std::chrono::steady_clock::now();
        std::atomic<long> elapsed{0};
        Notices notices;
        SWalkThrough walk;
        SWalkThrough::SSetup setup{w.World(), [] { return fps; }, nullptr, [&] { notices.Post(); }, nullptr};
        setup.now = [&] { return t0 + std::chrono::milliseconds(elapsed.load()); };
        walk.PressKeys(kWalkForward);
        walk.Start(SWalkThrough::StartState(w.World(), GPoint3d(0, 0, 9000), 90, 0), setup);
        // The next frame (or the worker's sleep) after a frame's time.
        const auto frame = [&] {
            const long n = walk.GetFrameCount();
            elapsed += 1000 / fps;
            WaitUntil([&] { return walk.GetFrameCount() != n || walk.IsResting(); }, "the next frame or the sleep");
            return walk.TakePose();
        };
        WaitUntil([&] { return walk.GetFrameCount() >= 1; }, "the first frame");
        for (int i = 1; i < walkFrames; ++i) r.released = frame();
        walk.ReleaseKeys(kWalkForward);
        for (; r.frames < fps * 20 && !walk.IsResting(); ++r.frames) frame();
        r.asleep = walk.IsResting();
        r.pose = walk.TakePose();
        const int notices0 = notices.Count();
        const long frames0 = walk.GetFrameCount();
        for (int i = 0; i < fps; ++i) {
            elapsed += 1000 / fps;
            std::this_thread::sleep_for(2ms);
        }
        r.noticesAfter = notices.Count() - notices0;
        EXPECT_EQ(walk.GetFrameCount(), frames0);
        EXPECT_TRUE(walk.Stop());
        return r;
    };
    const BoxWorld flight = Flight();
    for (int walkFrames : {27, 31, 38, 45}) {
        const SRun flat = run(BoxWorld(), walkFrames);
        const SRun stairs = run(flight, walkFrames);
        const std::string what = "released at x " + std::to_string(stairs.released.position.x) + ", eye " +
                                 std::to_string(stairs.released.position.z);
        ASSERT_TRUE(flat.asleep);
        EXPECT_GT(stairs.released.position.x, 1800.0) << what;
        EXPECT_TRUE(stairs.asleep) << what;
        EXPECT_LE(stairs.frames, flat.frames + 1) << what << ", flat floor " << flat.frames;
        EXPECT_EQ(stairs.noticesAfter, 0) << what;
        EXPECT_DOUBLE_EQ(stairs.pose.position.z, WalkFloorEye(flight.World(), stairs.pose.position)) << what;
    }
}

TEST(WalkThrough, MouseLookTurnsWithTheLeftButton) {
    BoxWorld w;
    std::atomic<int> x{0};
    Notices notices;
    SWalkThrough walk;
    walk.PressKeys(kWalkLook);
    walk.Start(SWalkThrough::StartState(w.World(), GPoint3d(), 0, 0),
               {w.World(), [] { return 100; }, [&] { return CPoint(x += 10, 0); }, [&] { notices.Post(); }});
    notices.WaitFor(1);
    walk.Stop();
    const double yaw = walk.GetPose().yaw;
    EXPECT_GT(yaw, 0.0);
    EXPECT_LT(yaw, 180.0);
}

}  // namespace
