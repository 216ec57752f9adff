// How long a call on an ODBC connection waits for the server's answer,
// where the driver's own query timeout cannot say: a driver may keep that
// timeout on the server's side (the server ends its own statement), and a
// server that took the statement and then stopped answering (its process
// stopped, its host hung) holds the driver's read with no end. The socket
// the driver connected through is found as it is made and kept open beside
// the driver's own descriptor; a call that waits past its time has it shut
// down, the driver's read ends at once, with the connection, and the
// connection knows it was given up for want of an answer.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/types.h"

class CDatabase;

namespace platform::db {

class ServerWatch {
public:
    // The stream sockets the process holds, by the kernel's number of each.
    using Sockets = std::vector<uint64_t>;
    static Sockets Held();
    // The watch of the one connected stream socket held now that `before`
    // did not hold; null where there is none or more than one (another
    // thread's connection), so that no other socket is ever shut down.
    static std::unique_ptr<ServerWatch> OfNewSocket(const Sockets& before);

    explicit ServerWatch(int fd) : m_fd(fd) {}
    ~ServerWatch();
    ServerWatch(const ServerWatch&) = delete;
    ServerWatch& operator=(const ServerWatch&) = delete;

    // Whether a call waited past its time and the connection was given up.
    bool GaveUp() const { return m_gaveUp.load(); }

private:
    friend class AwaitedAnswer;
    friend class Watcher;
    const int m_fd;
    std::atomic<bool> m_gaveUp{false};
};

// A call that waits for the server's answer on `db`, for as long as the
// connection's query timeout and a third of it more (at least a second):
// the server's own end of a statement comes first where the server still
// answers. Nothing is bounded where the timeout is 0 or the connection has
// no watch.
class AwaitedAnswer {
public:
    explicit AwaitedAnswer(const CDatabase& db);
    ~AwaitedAnswer();
    AwaitedAnswer(const AwaitedAnswer&) = delete;
    AwaitedAnswer& operator=(const AwaitedAnswer&) = delete;

private:
    ServerWatch* m_watch = nullptr;
    std::chrono::steady_clock::time_point m_deadline;
};

}  // namespace platform::db
