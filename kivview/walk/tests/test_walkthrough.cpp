// The walk-through worker: it walks on its own thread, coalesces its
// notices, sleeps while at rest, and stops promptly; only one worker runs at
// a time.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "boxworld.h"
#include "kivview/walk/walkthrough.h"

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
    bool WaitFor(int n) {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, 2s, [&] { return count >= n; });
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
    ASSERT_TRUE(notices.WaitFor(1));
    // Without the view taking the pose no further notice comes.
    const long frames = walk.GetFrameCount();
    while (walk.GetFrameCount() < frames + 5) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(notices.Count(), 1);
    SWalkThrough::SPose pose = walk.TakePose();
    EXPECT_GT(pose.position.x, 0.0);
    EXPECT_DOUBLE_EQ(pose.position.z, 4500.0);
    EXPECT_NEAR(pose.yaw, 90.0, 1e-9);
    ASSERT_TRUE(notices.WaitFor(2));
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
    for (int i = 0; i < 200 && !walk.IsResting(); ++i) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(walk.IsResting());
    const long frames = walk.GetFrameCount();
    std::this_thread::sleep_for(200ms);  // 20 frames at 100 a second
    EXPECT_EQ(walk.GetFrameCount(), frames);
    EXPECT_EQ(notices.Count(), 0);

    walk.PressKeys(kWalkForward);
    ASSERT_TRUE(notices.WaitFor(1));
    EXPECT_GT(walk.TakePose().position.x, 0.0);
    // Released, the walker comes to rest and sleeps again.
    walk.ReleaseKeys(kWalkForward);
    for (int i = 0; i < 400 && !walk.IsResting(); ++i) {
        walk.TakePose();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(walk.IsResting());
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(walk.Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 500ms);
}

TEST(WalkThrough, MouseLookTurnsWithTheLeftButton) {
    BoxWorld w;
    std::atomic<int> x{0};
    Notices notices;
    SWalkThrough walk;
    walk.PressKeys(kWalkLook);
    walk.Start(SWalkThrough::StartState(w.World(), GPoint3d(), 0, 0),
               {w.World(), [] { return 100; }, [&] { return CPoint(x += 10, 0); }, [&] { notices.Post(); }});
    ASSERT_TRUE(notices.WaitFor(1));
    walk.Stop();
    const double yaw = walk.GetPose().yaw;
    EXPECT_GT(yaw, 0.0);
    EXPECT_LT(yaw, 180.0);
}

}  // namespace
