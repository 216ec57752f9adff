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

TaskGroup::TaskGroup(unsigned threads) : limit_(threads ? threads : HardwareThreads()) {}

TaskGroup::~TaskGroup() {
    try {
        Wait();
    } catch (...) {
        // A task's failure that nobody asked for is dropped with the group.
    }
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    for (auto& t : workers_) t.join();
}

void TaskGroup::Run(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(started_++, std::move(task));
        errors_.emplace_back();
        if (workers_.size() < limit_ && workers_.size() < started_ - finished_)
            workers_.emplace_back([this] { Work(); });
    }
    changed_.notify_one();
}

void TaskGroup::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        if (queue_.empty()) return;
        auto [index, task] = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        std::exception_ptr error;
        try {
            task();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        errors_[index] = error;
        ++finished_;
        changed_.notify_all();
    }
}

void TaskGroup::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return finished_ == started_; });
    std::exception_ptr first;
    for (auto& e : errors_)
        if (e && !first) first = e;
    errors_.assign(errors_.size(), nullptr);
    if (first) std::rethrow_exception(first);
}

size_t TaskGroup::Pending() {
    std::lock_guard lock(mutex_);
    return started_ - finished_;
}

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
