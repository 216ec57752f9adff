// A web viewer server for the uploader's tests: it listens on a free
// loopback port, takes one request frame per connection, keeps it, and lets
// the test's script answer on the connection (which the script may hold
// open until the test opens a gate).
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "morv/net/tests/loopback.h"
#include "tether/exchange/protocol.h"

namespace shippertest {

using tether::Bytes;

class FakeExchange {
public:
    // Answers one request on its connection (fd); runs on the server thread.
    using Script = std::function<void(FakeExchange& server, int fd, const Bytes& request)>;

    explicit FakeExchange(Script script) : m_script(std::move(script)) {
        m_listen = loopback::RawListen(&port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~FakeExchange() {
        Open();
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }

    // Writes a reply; a client that has gone away is no error here.
    static void Reply(int fd, DWORD type, const char16_t* text) {
        const Bytes b = tether::MakeReply(type, CStringW(text));
        (void)!::send(fd, b.data(), b.size(), MSG_NOSIGNAL);
    }
    // Blocks the script until the test calls Open (or the server ends).
    void Hold() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_open; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_cv.notify_all();
    }
    // True once the script has held a connection.
    bool WaitHeld(int ms = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!m_held && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return m_held;
    }
    void MarkHeld() { m_held = true; }

    std::vector<Bytes> Requests() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    size_t RequestCount() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests.size();
    }
    // The request types received, in order.
    std::vector<DWORD> Types() {
        std::vector<DWORD> out;
        for (const Bytes& r : Requests()) out.push_back(r.size() >= 12 ? tether::GetUInt32(&r[8]) : 0);
        return out;
    }
    // True once the client has closed the connection of the last request.
    bool ClientClosed() const { return m_closed; }

    UINT port = 0;

private:
    void Serve() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = loopback::RawAccept(m_listen);
            if (fd < 0) continue;
            m_closed = false;
            Bytes request = loopback::RawRead(fd, 4, 2000);
            if (request.size() == 4) {
                const DWORD total = tether::GetUInt32(request.data());
                const Bytes rest = loopback::RawRead(fd, total > 4 ? total - 4 : 0, 2000);
                request.insert(request.end(), rest.begin(), rest.end());
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_requests.push_back(request);
                }
                m_script(*this, fd, request);
            }
            loopback::RawRead(fd, 1, 3000);  // until the client closes
            m_closed = true;
            ::close(fd);
        }
    }

    Script m_script;
    int m_listen = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_closed{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = false;
    std::vector<Bytes> m_requests;
};

// Polls `done` until it is true or `ms` have passed.
template <class F>
bool WaitFor(F done, int ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace shippertest
