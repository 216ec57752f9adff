// Test support: work done in a child process that has a mount table of its
// own, with a small file system mounted where the test asks: a full disk or
// a read-only file system without touching the machine's. The child needs
// root (or the right to make a mount namespace); where it cannot have one,
// the test is skipped with the reason.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/tests/waitfor.h"

namespace mounttest {

// What Run gives when no mount of its own could be made.
constexpr int kNoMount = 77;

// Mounts an empty tmpfs of `kilobytes` (anyone may write it) at `folder`
// (an existing folder) in a child with a mount table of its own and gives
// the result of `work` (0 to 254) as the child ended with it; kNoMount when
// the mount could not be made, -1 when the child did not end by itself (it
// is waited for as long as it runs).
inline int Run(const std::string& folder, int kilobytes, const std::function<int()>& work) {
    const pid_t child = ForkTiedToTest();
    if (child < 0) return -1;
    if (child == 0) {
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            std::_Exit(kNoMount);
        const int result = work();
        std::_Exit(result >= 0 && result < 255 ? result : 254);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Inside Run's work: the folder's file system made read-only. False when
// it cannot be.
inline bool MakeReadOnly(const std::string& folder) {
    return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace mounttest
