// A web viewer server for the uploader's tests: it listens on a free
// loopback port, takes one request frame per connection, keeps it, and lets
// the test's script answer on the connection (which the script may hold
// open until the test opens a gate).
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "morv/net/tests/loopback.h"
#include "platform/tests/waitfor.h"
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
    bool Held() const { return m_held; }
    void WaitHeld() {
        WaitUntil([this] { return Held(); }, "the server to hold a connection");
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
    // Whether fd has something to read (or has been closed); looks at the
    // stop now and then while it waits.
    bool Readable(int fd) {
        while (!m_stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    // n bytes, or what came before the client closed or the server stopped.
    Bytes Read(int fd, size_t n) {
        Bytes out;
        while (out.size() < n && Readable(fd)) {
            BYTE block[65536];
            const ssize_t r = ::recv(fd, block, std::min(sizeof block, n - out.size()), 0);
            if (r <= 0) break;
            out.insert(out.end(), block, block + r);
        }
        return out;
    }

    void Serve() {
        while (Readable(m_listen)) {
            const int fd = loopback::RawAccept(m_listen);
            if (fd < 0) continue;
            m_closed = false;
            Bytes request = Read(fd, 4);
            if (request.size() == 4) {
                const DWORD total = tether::GetUInt32(request.data());
                const Bytes rest = Read(fd, total > 4 ? total - 4 : 0);
                request.insert(request.end(), rest.begin(), rest.end());
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_requests.push_back(request);
                }
                m_script(*this, fd, request);
            }
            Read(fd, 1);  // until the client closes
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

}  // namespace shippertest
