// Threads, events, sleeping and the millisecond clock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/types.h"

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu

namespace platform::os {

// A manual- or auto-reset event.
class Event {
public:
    explicit Event(bool manualReset = false, bool initiallySet = false);
    void Set();
    void Reset();
    // WAIT_OBJECT_0 when set within the time, WAIT_TIMEOUT otherwise. An
    // auto-reset event is reset by the wait that sees it.
    DWORD Wait(DWORD milliseconds = INFINITE);
    bool IsSet();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool manual_;
    bool set_;
};

// The calling thread's number (1 for the first thread that asks).
DWORD CurrentThreadId();

void Sleep(DWORD milliseconds);

// Hardware threads (4 when unknown), capped by SetHardwareThreadsCap (0 = no cap).
unsigned HardwareThreads();
void SetHardwareThreadsCap(unsigned cap);

// Runs tasks on a bounded pool of threads, so that "one task per face" never
// means thousands of threads. Wait joins every task started so far and
// rethrows the first exception in start order; the group can be used again.
class TaskGroup {
public:
    explicit TaskGroup(unsigned threads = 0);  // 0: HardwareThreads()
    ~TaskGroup();
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    void Run(std::function<void()> task);
    void Wait();
    // Tasks started and not yet finished.
    size_t Pending();

private:
    void Work();

    unsigned limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<size_t, std::function<void()>>> queue_;
    std::vector<std::exception_ptr> errors_;
    std::vector<std::thread> workers_;
    size_t started_ = 0;
    size_t finished_ = 0;
    bool closing_ = false;
};

// Milliseconds of wall time since the process started, as the C runtime's
// clock() gave them on the original: a signed 32-bit value that runs from 0
// to 2^31 - 1 and then starts again at 0. Monotonic, not CPU time.
int32_t ClockTicks();
// Ticks come from the clock service (counted from when this library was
// loaded); SetTickSource replaces them by raw values (tests), null restores.
void SetTickSource(std::function<int32_t()> source);

}  // namespace platform::os
