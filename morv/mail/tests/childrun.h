// Runs a piece of a test in a forked child, so that a crash fails the test
// instead of ending the test program. The child is waited for as long as it
// runs: an endless run is ended by CTest's time limit, and the child goes
// with the test program.
#pragma once

#include <errno.h>
#include <sys/wait.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/tests/waitfor.h"

struct ChildResult {
    enum { passed, failed, crashed } outcome;
    int detail;  // exit code or signal number
    std::string Describe() const {
        switch (outcome) {
            case passed: return "passed";
            case failed: return "failed with exit code " + std::to_string(detail);
            default: return "crashed with signal " + std::to_string(detail);
        }
    }
};

// `body` returns true when the child's checks hold. Output of the child is
// left as it is (gtest's own report is not involved).
inline ChildResult RunInChild(const std::function<bool()>& body) {
    const pid_t pid = ForkTiedToTest();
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
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return {ChildResult::failed, -1};
    if (WIFSIGNALED(status)) return {ChildResult::crashed, WTERMSIG(status)};
    const int code = WEXITSTATUS(status);
    return {code == 0 ? ChildResult::passed : ChildResult::failed, code};
}

// For EXPECT_TRUE: success when the child passed, the child's fate otherwise.
inline ::testing::AssertionResult ChildPasses(const std::function<bool()>& body) {
    const ChildResult r = RunInChild(body);
    if (r.outcome == ChildResult::passed) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the child " << r.Describe();
}
