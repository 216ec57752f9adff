// Runs a piece of a test in a forked child with a time limit, so that a
// crash or an endless run fails the test instead of ending the test program.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

struct ChildResult {
    enum { passed, failed, crashed, timedOut } outcome;
    int detail;  // exit code or signal number
    std::string Describe() const {
        switch (outcome) {
            case passed: return "passed";
            case failed: return "failed with exit code " + std::to_string(detail);
            case crashed: return "crashed with signal " + std::to_string(detail);
            default: return "ran past its time limit";
        }
    }
};

// `body` returns true when the child's checks hold. Output of the child is
// left as it is (gtest's own report is not involved).
inline ChildResult RunInChild(const std::function<bool()>& body, std::chrono::milliseconds limit) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
            ok = false;
        }
        ::_exit(ok ? 0 : 1);
    }
    if (pid < 0) return {ChildResult::failed, -1};
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return {ChildResult::timedOut, 0};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFSIGNALED(status)) return {ChildResult::crashed, WTERMSIG(status)};
    const int code = WEXITSTATUS(status);
    return {code == 0 ? ChildResult::passed : ChildResult::failed, code};
}

// For EXPECT_TRUE: success when the child passed, the child's fate otherwise.
inline ::testing::AssertionResult ChildPasses(const std::function<bool()>& body, std::chrono::milliseconds limit) {
    const ChildResult r = RunInChild(body, limit);
    if (r.outcome == ChildResult::passed) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the child " << r.Describe();
}
