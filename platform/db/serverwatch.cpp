#include "platform/db/serverwatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/db/database.h"

namespace platform::db {
namespace {

using Clock = std::chrono::steady_clock;

bool IsStreamSocket(int fd) {
    int type = 0;
    socklen_t len = sizeof type;
    return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) == 0 && type == SOCK_STREAM;
}

// The descriptors of the process that are sockets, with each socket's number.
std::vector<std::pair<int, uint64_t>> SocketDescriptors() {
    std::vector<std::pair<int, uint64_t>> found;
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) return found;
    const int own = dirfd(dir);
    while (const dirent* e = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != 0 || fd == own) continue;
        struct stat st{};
        if (fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        found.emplace_back(static_cast<int>(fd), static_cast<uint64_t>(st.st_ino));
    }
    closedir(dir);
    return found;
}

}  // namespace

// The one thread that gives up the calls whose time has run out.
class Watcher {
public:
    static Watcher& Get() {
        // Never destroyed: its thread may still wait while the process ends.
        // A child process made by fork has none of the parent's threads,
        // and perhaps its lock held: it starts a watcher of its own.
        static std::once_flag once;
        std::call_once(once, [] {
            s_watcher = new Watcher;
            pthread_atfork(nullptr, nullptr, [] { s_watcher = new Watcher; });
        });
        return *s_watcher;
    }

    void Arm(ServerWatch* watch, Clock::time_point deadline) {
        std::lock_guard lock(m_mutex);
        m_calls.push_back({watch, deadline});
        if (!m_started) {
            m_started = true;
            std::thread([this] { Run(); }).detach();
        }
        if (deadline < m_wakeAt) m_wake.notify_one();
    }

    // Ends the one call armed so (a call may wait inside another: the
    // probe after a failed statement).
    void Disarm(ServerWatch* watch, Clock::time_point deadline) {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_calls.begin(), m_calls.end(),
                                     [&](const Call& c) { return c.watch == watch && c.deadline == deadline; });
        if (it != m_calls.end()) m_calls.erase(it);
    }

private:
    struct Call {
        ServerWatch* watch;
        Clock::time_point deadline;
    };

    void Run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            const Clock::time_point now = Clock::now();
            m_wakeAt = Clock::time_point::max();
            for (auto it = m_calls.begin(); it != m_calls.end();) {
                if (it->deadline <= now) {
                    // The driver's read ends with the socket; its own
                    // descriptor stays the driver's to close.
                    it->watch->m_gaveUp = true;
                    shutdown(it->watch->m_fd, SHUT_RDWR);
                    it = m_calls.erase(it);
                } else {
                    m_wakeAt = std::min(m_wakeAt, it->deadline);
                    ++it;
                }
            }
            if (m_wakeAt == Clock::time_point::max()) m_wake.wait(lock);
            else m_wake.wait_until(lock, m_wakeAt);
        }
    }

    static inline Watcher* s_watcher = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Call> m_calls;
    Clock::time_point m_wakeAt = Clock::time_point::max();
    bool m_started = false;
};

ServerWatch::Sockets ServerWatch::Held() {
    Sockets held;
    for (const auto& [fd, inode] : SocketDescriptors()) held.push_back(inode);
    return held;
}

std::unique_ptr<ServerWatch> ServerWatch::OfNewSocket(const Sockets& before) {
    int found = -1;
    uint64_t number = 0;
    for (const auto& [fd, inode] : SocketDescriptors()) {
        if (std::find(before.begin(), before.end(), inode) != before.end() || !IsStreamSocket(fd)) continue;
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) continue;
        if (found >= 0) return nullptr;  // not ours alone to tell
        found = fd;
        number = inode;
    }
    if (found < 0) return nullptr;
    const int copy = fcntl(found, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return nullptr;
    struct stat st{};
    if (fstat(copy, &st) != 0 || static_cast<uint64_t>(st.st_ino) != number) {
        close(copy);
        return nullptr;
    }
    return std::make_unique<ServerWatch>(copy);
}

ServerWatch::~ServerWatch() { close(m_fd); }

AwaitedAnswer::AwaitedAnswer(const CDatabase& db) {
    ServerWatch* watch = db.Watch();
    const DWORD seconds = db.m_dwQueryTimeout;
    if (watch == nullptr || seconds == 0 || watch->GaveUp()) return;
    const auto wait = std::chrono::seconds(seconds) + std::chrono::seconds(std::max<DWORD>(1, seconds / 3));
    m_watch = watch;
    m_deadline = Clock::now() + wait;
    Watcher::Get().Arm(watch, m_deadline);
}

AwaitedAnswer::~AwaitedAnswer() {
    if (m_watch != nullptr) Watcher::Get().Disarm(m_watch, m_deadline);
}

}  // namespace platform::db
