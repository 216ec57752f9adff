// STaskPool: worker threads kept for short parallel jobs (face splitting in
// the booleans, hit testing of the element container), so that a job does
// not start a system thread per task.
#pragma once

#include <functional>

class STaskPool {
public:
    // Runs task(0) .. task(count - 1), at most `width` at once: the caller's
    // thread takes part and kept workers join it. Returns when every task
    // has finished; the first exception of a task is raised then. A width of
    // 1 or less, or a single task, runs on the caller's thread alone.
    // Batches may be run from several threads at once and may nest.
    static void Run(int count, int width, const std::function<void(int)>& task);

    // How many worker threads the pool keeps (grows to the widest batch
    // less one).
    static int WorkerCount();
};
