#include "kivview/walk/walkthrough.h"

#include <algorithm>

SWalkState SWalkThrough::StartState(const WalkRayCast& world, const GPoint3d& origin, double xDegrees,
                                    double yDegrees) {
    SWalkState s;
    s.yaw = SRadian(xDegrees);
    s.position = WalkStartPoint(world, origin, s.yaw);
    s.pitch = SRadian(yDegrees);
    return s;
}

void SWalkThrough::Start(const SWalkState& start, SSetup setup) {
    Stop();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = false;
        m_pose = SPose{start.position, start.yaw.GetAngle(), start.pitch.GetAngle()};
    }
    m_bNoticePending.store(false);
    m_nFrames.store(0);
    m_bRunning.store(true);
    m_thread = std::thread(&SWalkThrough::Run, this, start, std::move(setup));
}

bool SWalkThrough::Stop(std::chrono::milliseconds limit) {
    if (!m_thread.joinable()) return true;
    bool ended;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_bStop = true;
        m_wake.notify_all();
        ended = m_wake.wait_for(lock, limit, [this] { return !m_bRunning.load(); });
    }
    m_thread.join();
    return ended;
}

void SWalkThrough::WakeUp() {
    // A resting worker looks at the keys again.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wake.notify_all();
}

SWalkThrough::SPose SWalkThrough::TakePose() {
    m_bNoticePending.store(false);
    return GetPose();
}

SWalkThrough::SPose SWalkThrough::GetPose() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pose;
}

void SWalkThrough::Run(SWalkState state, SSetup setup) {
    using clock = std::chrono::steady_clock;
    CPoint previous = setup.cursor ? setup.cursor() : CPoint();
    state.velocity = GPoint3d();
    state.look = GPoint2d();
    state.flying = state.airborne = false;
    for (;;) {
        const int fps = std::clamp(setup.framesPerSecond ? setup.framesPerSecond() : 15, 1, 1000);
        const auto frameEnd = (setup.now ? setup.now() : clock::now()) + std::chrono::milliseconds(1000 / fps);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_bStop) break;
        }
        const CPoint cursor = setup.cursor ? setup.cursor() : previous;
        const int keys = m_nKeys.load();
        const bool changed = WalkStep(state, keys, cursor.x - previous.x, cursor.y - previous.y, fps, setup.world);
        previous = cursor;
        m_nFrames.fetch_add(1);
        if (changed) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_pose = SPose{state.position, state.yaw.GetAngle(), state.pitch.GetAngle()};
            }
            if (!m_bNoticePending.exchange(true) && setup.notify) setup.notify();
        }
        // Sleep out the frame; a stop request wakes the worker at once.
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!setup.now) {
            if (m_wake.wait_until(lock, frameEnd, [this] { return m_bStop; })) break;
        } else {
            bool stop = false;
            while (!stop && setup.now() < frameEnd)
                stop = m_wake.wait_for(lock, std::chrono::milliseconds(1), [this] { return m_bStop; });
            if (stop) break;
        }
        if (!changed && keys == 0) {
            // At rest with nothing held: every further frame would change
            // nothing as well, until a key or button is pressed.
            m_bResting.store(true);
            m_wake.wait(lock, [this] { return m_bStop || m_nKeys.load() != 0; });
            m_bResting.store(false);
            if (m_bStop) break;
            lock.unlock();
            // The cursor's moves while resting do not count.
            previous = setup.cursor ? setup.cursor() : previous;
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bRunning.store(false);
    m_wake.notify_all();
}
