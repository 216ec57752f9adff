// SWalkThrough: the worker thread of a walk-through. It steps the walker at
// the frame rate against the ray-cast world and tells the view when the
// camera changed; the view takes the latest pose on its own thread.
//
// Shared between the view's thread and the worker, each value with one
// writer: the keys and the stop request (view), the pose and the running
// flag (worker). Keys and flags are atomic; the pose is read whole under a
// short lock. Notices are coalesced: after one notice the worker sends no
// further one until the view has taken the pose. Only one worker runs at a
// time: starting stops the one before. Whoever changes what the world casts
// against (the building buffers) stops the walk-through first.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "kivview/walk/walkstep.h"
#include "platform/core/types.h"

class SWalkThrough {
public:
    // The camera the view applies: the eye and the X (yaw) and Y (pitch)
    // rotations in degrees.
    struct SPose {
        GPoint3d position;
        double yaw = 0.0;
        double pitch = 0.0;
    };

    struct SSetup {
        WalkRayCast world;                 // must stay valid while the worker runs
        std::function<int()> framesPerSecond = [] { return 15; };
        std::function<CPoint()> cursor;    // the cursor position (none: no mouse look)
        std::function<void()> notify;      // called on the worker: the pose changed
        // The clock the frames are timed by (none: the steady clock). The
        // worker looks at another clock every millisecond while it waits.
        std::function<std::chrono::steady_clock::time_point()> now;
    };

    SWalkThrough() = default;
    ~SWalkThrough() { Stop(); }
    SWalkThrough(const SWalkThrough&) = delete;
    SWalkThrough& operator=(const SWalkThrough&) = delete;

    // The walker's start over the camera origin: the eye 1500 over the face
    // found straight below (every solid counted; 1500 over empty ground),
    // off a ledge along the heading (WalkStartPoint); the camera's X and Y
    // angles as heading and pitch.
    static SWalkState StartState(const WalkRayCast& world, const GPoint3d& origin, double xDegrees,
                                 double yDegrees);

    // Starts a worker from the state given (a running one is stopped first).
    void Start(const SWalkState& start, SSetup setup);
    // Asks the worker to end and waits for it; returns whether it ended
    // within the time given (it is joined in any case, so nothing it uses
    // is touched afterwards).
    bool Stop(std::chrono::milliseconds limit = std::chrono::milliseconds(1000));
    bool IsRunning() const { return m_bRunning.load(); }

    // Keys held (the key bits of the walker). A walker at rest waits for
    // the keys to change rather than stepping frames that change nothing.
    void PressKeys(int bits) {
        m_nKeys.fetch_or(bits);
        WakeUp();
    }
    void ReleaseKeys(int bits) {
        m_nKeys.fetch_and(~bits);
        WakeUp();
    }
    void ClearKeys() {
        m_nKeys.store(0);
        WakeUp();
    }
    int GetKeys() const { return m_nKeys.load(); }

    // The latest pose; takes the pending notice so that the next change is
    // announced again.
    SPose TakePose();
    SPose GetPose() const;
    // Frames stepped since the start.
    long GetFrameCount() const { return m_nFrames.load(); }
    // Whether the worker waits, at rest, for a key.
    bool IsResting() const { return m_bResting.load(); }

private:
    void Run(SWalkState state, SSetup setup);
    void WakeUp();

    std::thread m_thread;
    std::atomic<int> m_nKeys{0};
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bNoticePending{false};
    std::atomic<long> m_nFrames{0};
    std::atomic<bool> m_bResting{false};
    bool m_bStop = false;  // under m_mutex
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    SPose m_pose;          // under m_mutex
};
