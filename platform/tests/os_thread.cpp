#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>

#include "platform/os/eventlog.h"
#include "platform/os/thread.h"

namespace {

TEST(TaskGroup, BoundedThreadsAllTasksRun) {
    for (unsigned threads : {1u, 2u, 8u}) {
        platform::os::TaskGroup group(threads);
        std::vector<int> slots(2000, 0);
        std::mutex m;
        std::set<std::thread::id> ids;
        for (size_t i = 0; i < slots.size(); ++i)
            group.Run([&, i] {
                slots[i] = static_cast<int>(i) * 2;
                std::lock_guard lock(m);
                ids.insert(std::this_thread::get_id());
            });
        group.Wait();
        EXPECT_EQ(group.Pending(), 0u);
        for (size_t i = 0; i < slots.size(); ++i) ASSERT_EQ(slots[i], static_cast<int>(i) * 2);
        EXPECT_LE(ids.size(), threads);
    }
}

TEST(TaskGroup, FirstFailureInStartOrderIsRethrown) {
    platform::os::TaskGroup group(4);
    std::atomic<int> ran{0};
    for (int i = 0; i < 20; ++i)
        group.Run([&, i] {
            ++ran;
            if (i == 7) throw std::runtime_error("seven");
            if (i == 3) throw std::runtime_error("three");
        });
    try {
        group.Wait();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "three");
    }
    EXPECT_EQ(ran.load(), 20);  // the others still ran
    group.Run([&] { ++ran; });
    EXPECT_NO_THROW(group.Wait());  // usable again, old failures cleared
    EXPECT_EQ(ran.load(), 21);
}

TEST(TaskGroup, HardwareThreadsCap) {
    platform::os::SetHardwareThreadsCap(1);
    EXPECT_EQ(platform::os::HardwareThreads(), 1u);
    platform::os::SetHardwareThreadsCap(0);
    EXPECT_GE(platform::os::HardwareThreads(), 1u);
}

TEST(ComputerName, BufferRules) {
    std::u16string name = platform::os::ComputerName();
    ASSERT_FALSE(name.empty());
    EXPECT_LE(name.size(), 15u);
    for (char16_t c : name) EXPECT_FALSE(c >= u'a' && c <= u'z');
    char16_t buf[16];
    DWORD size = 1;
    EXPECT_FALSE(GetComputerNameW(buf, &size));
    EXPECT_EQ(size, name.size() + 1);
    size = 16;
    ASSERT_TRUE(GetComputerNameW(buf, &size));
    EXPECT_EQ(std::u16string(buf, size), name);
}

}  // namespace
