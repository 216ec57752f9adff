// Waiting in a test for what another thread or program brings about. The
// waits have no bound of their own: a test that waits for what never comes
// is ended by CTest's time limit, however slow a loaded machine is before
// that. What is awaited (when a text is given) is told on the error stream
// every ten seconds, for the log of a test that runs out of time.
#pragma once

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

// Runs step() (one round of what brings the event about: a pump of the
// events, a short sleep) until done() holds.
template <class Done, class Step>
void WaitUntil(Done&& done, const char* what, Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    auto told = start;
    while (!done()) {
        step();
        const auto now = std::chrono::steady_clock::now();
        if (now - told >= std::chrono::seconds(10)) {
            told = now;
            std::fprintf(stderr, "still waiting after %lld s%s%s\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(now - start).count()),
                         what ? " for " : "", what ? what : "");
        }
    }
}

// Looks again every millisecond until done() holds: for what no event of
// its own tells (a file another program writes, a count another thread
// raises).
template <class Done>
void WaitUntil(Done&& done, const char* what = nullptr) {
    WaitUntil(done, what, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

// Blocks until fd has something to read or its writer has closed it; false
// only when fd cannot be waited on at all.
inline bool WaitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, -1) < 0)
        if (errno != EINTR) return false;
    return true;
}

// fork() for a child that goes with the test program: the child is killed
// when the thread that made it ends (the test program ended by CTest's time
// limit included), so a child that the test waits for never needs a time
// limit of its own. Call it on the test's own thread.
inline pid_t ForkTiedToTest() {
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) std::_Exit(1);  // the test program ended before the tie was made
    }
    return child;
}
