#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "morv/taskpool.h"

TEST(STaskPool, RunsEveryTaskOnceAndUsesWorkersUpToTheWidth) {
    for (int width : {0, 1, 2, 8}) {
        std::vector<std::atomic<int>> runs(100);
        std::mutex m;
        std::set<std::thread::id> threads;
        STaskPool::Run(100, width, [&](int i) {
            runs[i]++;
            std::lock_guard<std::mutex> lock(m);
            threads.insert(std::this_thread::get_id());
        });
        for (auto& r : runs) ASSERT_EQ(r.load(), 1) << width;
        if (width <= 1) {
            EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()}) << width;
        }
        EXPECT_LE(static_cast<int>(threads.size()), std::max(width, 1));
    }
    EXPECT_GE(STaskPool::WorkerCount(), 1);
    STaskPool::Run(0, 4, [](int) { FAIL(); });
}

TEST(STaskPool, RaisesTheFirstErrorAfterAllTasksHaveRun) {
    std::atomic<int> done{0};
    EXPECT_THROW(STaskPool::Run(50, 4,
                                [&](int i) {
                                    ++done;
                                    if (i % 10 == 3) throw std::runtime_error("task");
                                }),
                 std::runtime_error);
    EXPECT_EQ(done.load(), 50);
}

TEST(STaskPool, BatchesNestAndRunFromSeveralThreads) {
    std::atomic<int> sum{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 3; ++t)
        callers.emplace_back([&] {
            STaskPool::Run(8, 4, [&](int) { STaskPool::Run(10, 4, [&](int j) { sum += j; }); });
        });
    for (auto& c : callers) c.join();
    EXPECT_EQ(sum.load(), 3 * 8 * 45);
}
