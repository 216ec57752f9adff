#include "platform/os/thread.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/clock.h"

namespace platform::os {

Event::Event(bool manualReset, bool initiallySet) : manual_(manualReset), set_(initiallySet) {}

void Event::Set() {
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    if (manual_) cv_.notify_all();
    else cv_.notify_one();
}

void Event::Reset() {
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool Event::IsSet() {
    std::lock_guard lock(mutex_);
    return set_;
}

DWORD Event::Wait(DWORD ms) {
    std::unique_lock lock(mutex_);
    if (ms == INFINITE) {
        cv_.wait(lock, [this] { return set_; });
    } else if (!cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return set_; })) {
        return WAIT_TIMEOUT;
    }
    if (!manual_) set_ = false;
    return WAIT_OBJECT_0;
}

DWORD CurrentThreadId() {
    static std::atomic<DWORD> next{1};
    thread_local DWORD id = next.fetch_add(1);
    return id;
}

void Sleep(DWORD ms) {
    if (ms == 0) std::this_thread::yield();
    else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

static std::atomic<unsigned> gThreadCap{0};

unsigned HardwareThreads() {
    unsigned n = std::thread::hardware_concurrency();
    if (n == 0) n = 4;
    unsigned cap = gThreadCap.load();
    return cap && cap < n ? cap : n;
}

void SetHardwareThreadsCap(unsigned cap) { gThreadCap.store(cap); }

namespace {
// The tick of the clock service when this library was loaded.
const uint64_t gStart = Clock().TickMilliseconds();
std::mutex gTickMutex;
std::function<int32_t()> gTickSource;
}  // namespace

int32_t ClockTicks() {
    {
        std::lock_guard lock(gTickMutex);
        if (gTickSource) return gTickSource();
    }
    return static_cast<int32_t>((Clock().TickMilliseconds() - gStart) & 0x7FFFFFFFu);
}

void SetTickSource(std::function<int32_t()> source) {
    std::lock_guard lock(gTickMutex);
    gTickSource = std::move(source);
}

}  // namespace platform::os
