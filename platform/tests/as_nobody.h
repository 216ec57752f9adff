// Test support: work done as another user than root, in a child process
// that runs as "nobody" (65534) or another user, with the supplementary
// groups given, so that the test process keeps its own rights. The tests
// that use it need root, to make the files of another owner and to change
// user.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/tests/waitfor.h"

namespace nobodytest {

constexpr uid_t kNobody = 65534;

// The result of `work` (0 to 254) as the child, running as `user` and
// `group` with the supplementary groups given, ended with it, or -1 when
// the child could not change user or did not end by itself (it is waited
// for as long as it runs).
inline int AsUser(uid_t user, gid_t group, const std::function<int()>& work, const std::vector<gid_t>& groups = {}) {
    const pid_t child = ForkTiedToTest();
    if (child < 0) return -1;
    if (child == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
            std::_Exit(255);
        const int result = work();
        std::_Exit(result >= 0 && result < 255 ? result : 254);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
    return WEXITSTATUS(status);
}

// The same as nobody (65534, group nogroup 65534).
inline int AsNobody(const std::function<int()>& work, const std::vector<gid_t>& groups = {}) {
    return AsUser(kNobody, kNobody, work, groups);
}

}  // namespace nobodytest
