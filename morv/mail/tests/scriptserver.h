// A scripted mail server on 127.0.0.1 for the client tests: it greets,
// then answers each command line by a callback and records what it got.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptServer {
public:
    // A reply may hold kSplit to be sent in two receives, or kTrickle to send
    // the rest one byte at a time (SetTrickle gives the pause), or be kClose
    // to hang up, or kSilent to say nothing. A reply starting with "354"
    // makes the server read message data up to the end-of-data line.
    static constexpr const char* kSplit = "\x01";
    static constexpr const char* kClose = "\x02";
    static constexpr const char* kSilent = "\x03";
    static constexpr const char* kTrickle = "\x04";
    using Responder = std::function<std::string(const std::string& line)>;

    ScriptServer(std::string greeting, Responder respond) : m_greeting(std::move(greeting)), m_respond(std::move(respond)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 4);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~ScriptServer() {
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        if (m_thread.joinable()) m_thread.join();
    }
    int Port() const { return m_port; }
    // The pause between the bytes of a trickled reply; set before the client connects.
    void SetTrickle(std::chrono::milliseconds pause) { m_trickleMs = pause.count(); }
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    std::vector<std::string> Data() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_data;
    }
    // Every line the server got, once the client that it serves has closed
    // its connection (the server then reads no more).
    std::vector<std::string> LinesAtEnd() {
        if (m_thread.joinable()) m_thread.join();
        return Lines();
    }

private:
    static bool SendAll(int fd, const char* data, size_t size) {
        while (size > 0) {
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;  // the client has gone
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    bool Send(int fd, const std::string& reply) {
        const size_t trickle = reply.find(kTrickle);
        if (trickle != std::string::npos) {
            if (!Send(fd, reply.substr(0, trickle))) return false;
            for (size_t i = trickle + 1; i < reply.size(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(m_trickleMs.load()));
                if (!SendAll(fd, reply.data() + i, 1)) return false;
            }
            return true;
        }
        const size_t split = reply.find(kSplit);
        if (split == std::string::npos) return SendAll(fd, reply.data(), reply.size());
        if (!SendAll(fd, reply.data(), split)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        return Send(fd, reply.substr(split + 1));
    }

    void Run() {
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0) return;
        if (!Send(fd, m_greeting)) {
            ::close(fd);
            return;
        }
        std::string pending;
        bool dataMode = false;
        char buf[65536];
        for (;;) {
            const std::string end = dataMode ? "\r\n.\r\n" : "\r\n";
            size_t at = pending.find(end);
            while (at == std::string::npos) {
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) {
                    ::close(fd);
                    return;
                }
                pending.append(buf, static_cast<size_t>(n));
                at = pending.find(end);
            }
            std::string item = pending.substr(0, at + end.size());
            pending.erase(0, at + end.size());
            std::string reply;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (dataMode)
                    m_data.push_back(item);
                else
                    m_lines.push_back(item.substr(0, item.size() - 2));
            }
            reply = m_respond(dataMode ? std::string("<data>") : item.substr(0, item.size() - 2));
            dataMode = !dataMode && reply.rfind("354", 0) == 0;
            if (reply == kClose) break;
            if (reply != kSilent && !Send(fd, reply)) break;
        }
        ::close(fd);
    }

    std::string m_greeting;
    Responder m_respond;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<long long> m_trickleMs{50};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_data;
};
