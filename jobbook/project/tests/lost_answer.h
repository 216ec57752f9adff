// Test support: a commit whose answer is lost. On PostgreSQL a proxy on a
// socket of its own stands between the driver and the test server and
// cuts the connection at the client's COMMIT of a transaction that sent a
// given text (a column it writes), after the server has committed and
// answered (the answer never reaches the client), or before the COMMIT
// reaches the server; on SQLite, which has no connection to cut, a tap on
// the storing connection (LoseNextAnswer, the connection's statement tap)
// raises the driver's error for a lost connection once it has seen the
// commit go through.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/database.h"

namespace lostanswer {

enum class Cut {
    None,
    AnswerLost,   // the server commits and answers; the answer never comes
    CommitLost,   // the COMMIT never reaches the server
};

// Forwards the PostgreSQL protocol between clients and the server of a
// psqlODBC connect string ("Servername=<socket folder>;Port=<n>;..."), and
// cuts both ends of the connection that sends the next COMMIT of a
// transaction that sent the armed text, as armed.
class PgProxy {
public:
    explicit PgProxy(const std::u16string& connect) : m_connect(connect) {
        const std::string c = CStringW(connect.c_str()).ToUtf8();
        const std::string folder = Value(c, "Servername="), port = Value(c, "Port=");
        m_server = folder + "/.s.PGSQL." + port;
        char tmpl[] = "/tmp/kivpx.XXXXXX";
        if (mkdtemp(tmpl) == nullptr) return;
        m_folder = tmpl;
        m_listen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un at = Address(m_folder + "/.s.PGSQL." + port);
        if (m_listen < 0 || bind(m_listen, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
            listen(m_listen, 16) != 0 || pipe(m_stop) != 0)
            return;
        const size_t start = c.find("Servername=") + std::strlen("Servername=");
        m_through = c.substr(0, start) + m_folder + c.substr(c.find(';', start));
        m_thread = std::thread([this] { Run(); });
    }
    ~PgProxy() {
        if (m_thread.joinable()) {
            const char stop = 1;
            (void)!write(m_stop[1], &stop, 1);
            m_thread.join();
        }
        for (int fd : {m_listen, m_stop[0], m_stop[1]})
            if (fd >= 0) close(fd);
        std::error_code ec;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ec);
    }
    PgProxy(const PgProxy&) = delete;
    PgProxy& operator=(const PgProxy&) = delete;

    bool Running() const { return m_thread.joinable(); }
    // The connect string through the proxy.
    std::u16string Connect() const { return CStringW::FromUtf8(m_through).GetString(); }
    // The next COMMIT of a transaction that sent `text` (in a statement or
    // its values, in any case: the dialect writes names in lower case) is
    // cut so.
    void Arm(Cut cut, const std::string& text) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text = text;
        m_armed = cut;
    }
    // How the last COMMIT that was cut went: the cut, and for a lost answer
    // the tag of the server's answer that the client never got.
    Cut Done() const { return m_done; }
    std::string LostAnswer() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lostAnswer;
    }

private:
    struct Pair {
        int client = -1, server = -1;
        std::string pending;  // bytes from the client not yet a whole message
        bool typed = false;   // past the start-up message
        bool marked = false;  // the transaction sent the armed text
    };

    static std::string Value(const std::string& c, const char* key) {
        const size_t at = c.find(key);
        if (at == std::string::npos) return std::string();
        const size_t from = at + std::strlen(key);
        return c.substr(from, c.find(';', from) - from);
    }
    static sockaddr_un Address(const std::string& path) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
        return a;
    }
    static uint32_t BigEndian(const char* p) {
        const auto* b = reinterpret_cast<const unsigned char*>(p);
        return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    }
    static bool SendAll(int fd, const char* p, size_t n) {
        while (n > 0) {
            const ssize_t w = send(fd, p, n, MSG_NOSIGNAL);
            if (w <= 0) return false;
            p += w;
            n -= static_cast<size_t>(w);
        }
        return true;
    }
    static std::string Lower(std::string s) {
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    }
    // The first word of a simple query or of a statement being parsed.
    static std::string Verb(char type, const std::string& body) {
        std::string sql;
        if (type == 'Q') sql = body.c_str();
        else if (type == 'P') sql = body.c_str() + std::strlen(body.c_str()) + 1;
        std::string word;
        for (char ch : sql) {
            if (std::isspace(static_cast<unsigned char>(ch)) || ch == ';') {
                if (!word.empty()) break;
                continue;
            }
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        return word;
    }

    // Forwards the client's whole messages; false when the pair is done
    // (closed, or cut at a COMMIT).
    bool FromClient(Pair& p) {
        char buf[65536];
        const ssize_t n = recv(p.client, buf, sizeof buf, 0);
        if (n <= 0) return false;
        p.pending.append(buf, static_cast<size_t>(n));
        for (;;) {
            const size_t head = p.typed ? 5 : 4;
            if (p.pending.size() < head) return true;
            const size_t length = BigEndian(p.pending.data() + head - 4) + (p.typed ? 1 : 0);
            if (p.pending.size() < length) return true;
            const std::string message = p.pending.substr(0, length);
            p.pending.erase(0, length);
            if (!p.typed) {
                // The start-up message; an encryption request (answered by
                // the server with one byte) comes before it.
                const uint32_t code = message.size() >= 8 ? BigEndian(message.data() + 4) : 0;
                if (code != 80877103 && code != 80877104) p.typed = true;
            } else if (m_armed != Cut::None) {
                const std::string verb = Verb(message[0], message.substr(5));
                if ((verb == "COMMIT" || verb == "END") && p.marked) return CutAt(p, message);
                if (verb == "COMMIT" || verb == "END" || verb == "ROLLBACK") p.marked = false;
                std::lock_guard<std::mutex> lock(m_mutex);
                if (Lower(message).find(Lower(m_text)) != std::string::npos) p.marked = true;
            }
            if (!SendAll(p.server, message.data(), message.size())) return false;
        }
    }

    bool CutAt(Pair& p, const std::string& commit) {
        const Cut cut = m_armed.exchange(Cut::None);
        if (cut == Cut::AnswerLost) {
            // The COMMIT and all the client sent with it go to the server;
            // its answer (to the end of the server's reply) is kept from the
            // client.
            std::string rest = commit + p.pending;
            SendAll(p.server, rest.data(), rest.size());
            std::string answer;
            char buf[4096];
            while (!WholeReply(answer)) {
                const ssize_t n = recv(p.server, buf, sizeof buf, 0);
                if (n <= 0) break;
                answer.append(buf, static_cast<size_t>(n));
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lostAnswer = Tags(answer);
        }
        m_done = cut;
        return false;
    }
    // Whether the server's reply ends with ReadyForQuery.
    static bool WholeReply(const std::string& r) {
        size_t at = 0;
        while (at + 5 <= r.size()) {
            const size_t next = at + 1 + BigEndian(r.data() + at + 1);
            if (next > r.size()) return false;
            if (r[at] == 'Z') return true;
            at = next;
        }
        return false;
    }
    // The command tags and errors of a reply ("COMMIT", "E").
    static std::string Tags(const std::string& r) {
        std::string tags;
        size_t at = 0;
        while (at + 5 <= r.size()) {
            const size_t next = at + 1 + BigEndian(r.data() + at + 1);
            if (next > r.size()) break;
            if (r[at] == 'C') tags += std::string(r.c_str() + at + 5) + " ";
            if (r[at] == 'E') tags += "E ";
            at = next;
        }
        return tags;
    }

    void Run() {
        std::vector<Pair> pairs;
        for (;;) {
            std::vector<pollfd> fds{{m_stop[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
            for (const Pair& p : pairs) {
                fds.push_back({p.client, POLLIN, 0});
                fds.push_back({p.server, POLLIN, 0});
            }
            if (poll(fds.data(), fds.size(), -1) < 0) continue;
            if (fds[0].revents) break;
            // A pair accepted now is polled from the next turn on.
            const size_t polled = pairs.size();
            if (fds[1].revents & POLLIN) {
                Pair p;
                p.client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                p.server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const sockaddr_un at = Address(m_server);
                if (p.client >= 0 && p.server >= 0 &&
                    connect(p.server, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0) {
                    pairs.push_back(p);
                } else {
                    for (int fd : {p.client, p.server})
                        if (fd >= 0) close(fd);
                }
            }
            std::vector<Pair> kept;
            for (size_t i = 0; i < pairs.size(); ++i) {
                Pair& p = pairs[i];
                if (i >= polled) {
                    kept.push_back(p);
                    continue;
                }
                const short fromClient = fds[2 + 2 * i].revents, fromServer = fds[3 + 2 * i].revents;
                bool open = true;
                if (fromClient & (POLLIN | POLLHUP | POLLERR)) open = FromClient(p);
                if (open && (fromServer & (POLLIN | POLLHUP | POLLERR))) {
                    char buf[65536];
                    const ssize_t n = recv(p.server, buf, sizeof buf, 0);
                    open = n > 0 && SendAll(p.client, buf, static_cast<size_t>(n));
                }
                if (open) {
                    kept.push_back(p);
                } else {
                    // Both ends go at once.
                    shutdown(p.client, SHUT_RDWR);
                    shutdown(p.server, SHUT_RDWR);
                    close(p.client);
                    close(p.server);
                }
            }
            pairs.swap(kept);
        }
        for (const Pair& p : pairs) {
            close(p.client);
            close(p.server);
        }
    }

    std::u16string m_connect;
    std::string m_server, m_folder, m_through;
    int m_listen = -1;
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<Cut> m_armed{Cut::None};
    std::atomic<Cut> m_done{Cut::None};
    mutable std::mutex m_mutex;
    std::string m_lostAnswer;
    std::string m_text;
};

// The error psqlODBC gives for a connection that is gone, raised through
// the connection's tap after the first commit of `database` that went
// through and after which `stored` holds (asked on that connection), as
// when the engine's answer is lost on its way; the tap goes with the object.
class LoseNextAnswer : public platform::db::StatementTap {
public:
    LoseNextAnswer(CDatabase& database, std::function<bool(CDatabase&)> stored)
        : m_database(database), m_stored(std::move(stored)) {
        m_database.SetTap(this);
    }
    ~LoseNextAnswer() override { m_database.SetTap(nullptr); }
    LoseNextAnswer(const LoseNextAnswer&) = delete;
    LoseNextAnswer& operator=(const LoseNextAnswer&) = delete;
    bool Done() const { return m_done; }

    void Sending(std::u16string&) override {}
    void Sent(const std::u16string& sql) override {
        if (sql != u"COMMIT" || m_done || !m_stored(m_database)) return;
        m_done = true;
        throw CDBException(SQL_ERROR, CStringW(u"server closed the connection unexpectedly\n"),
                           CStringW(u"State:08S01,Native:113,Origin:\n"));
    }

private:
    CDatabase& m_database;
    std::function<bool(CDatabase&)> m_stored;
    bool m_done = false;
};

}  // namespace lostanswer
