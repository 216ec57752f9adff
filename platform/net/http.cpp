// Synchronous fetching. HTTP/1.1 is spoken directly over a (TLS) socket so
// that the request target goes out exactly as the caller encoded it.
#include "platform/net/http.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace platform::net {
namespace {

// Qt's sockets want an application object; headless callers may not have one.
void EnsureApplication()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (QCoreApplication::instance())
            return;
        static int argc = 1;
        static char name[] = "kiv";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    });
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

struct Target {
    std::string scheme;   // lower case
    std::string host;     // as written, brackets removed
    std::string hostHeader;
    uint16_t port = 0;
    std::string path;     // request target, exactly as given
};

bool SplitUrl(const std::string& url, Target& t)
{
    const size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0)
        return false;
    t.scheme = Lower(url.substr(0, colon));
    const size_t start = colon + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos)
        end = url.size();
    std::string authority = url.substr(start, end - start);
    if (authority.find('@') != std::string::npos || authority.empty())
        return false;
    t.hostHeader = authority;
    std::string port;
    if (authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos)
            return false;
        t.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':')
                return false;
            port = authority.substr(close + 2);
        }
    } else {
        const size_t c = authority.rfind(':');
        t.host = authority.substr(0, c);
        if (c != std::string::npos)
            port = authority.substr(c + 1);
    }
    if (t.host.empty())
        return false;
    if (!port.empty()) {
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit) || std::stoi(port) > 65535)
            return false;
        t.port = static_cast<uint16_t>(std::stoi(port));
    } else
        t.port = t.scheme == "https" ? 443 : 80;
    t.path = end < url.size() ? url.substr(end) : "/";
    if (t.path[0] != '/')
        t.path.insert(0, "/");
    const size_t hash = t.path.find('#');
    if (hash != std::string::npos)
        t.path.resize(hash);
    // Bytes that would break the request line are refused rather than sent.
    for (unsigned char c : t.path)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

bool FetchFile(const std::string& url, const FetchRequest& request, FetchReply& reply)
{
    QFile file(QUrl::fromEncoded(QByteArray::fromStdString(url)).toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) {
        reply.error = kErrorInvalidUrl;
        reply.errorText = file.errorString().toStdString();
        return false;
    }
    if (static_cast<uint64_t>(file.size()) > request.maxBytes) {
        reply.error = kErrorTooLarge;
        return false;
    }
    const QByteArray data = file.readAll();
    reply.status = 200;
    reply.hasLength = true;
    reply.length = static_cast<uint64_t>(data.size());
    reply.body.assign(data.begin(), data.end());
    return true;
}

class Deadline
{
public:
    explicit Deadline(int ms) : m_ms(ms) { m_timer.start(); }
    int Left() const { return std::max(0, m_ms - static_cast<int>(m_timer.elapsed())); }
    bool Passed() const { return Left() == 0; }

private:
    int m_ms;
    QElapsedTimer m_timer;
};

bool Fail(FetchReply& reply, uint32_t error, std::string text)
{
    reply.error = error;
    reply.errorText = std::move(text);
    return false;
}

// One exchange; the raw reply (head and body) is collected until the peer
// closes or the body is complete.
bool Exchange(const Target& t, const FetchRequest& request, FetchReply& reply, std::string& location)
{
    Deadline deadline(request.timeoutMs);
    std::unique_ptr<QTcpSocket> socket;
    if (t.scheme == "https") {
        auto ssl = std::make_unique<QSslSocket>();
        ssl->connectToHostEncrypted(QString::fromStdString(t.host), t.port);
        if (!ssl->waitForEncrypted(deadline.Left()))
            return Fail(reply, ssl->error() == QAbstractSocket::SocketTimeoutError ? kErrorTimeout : kErrorSecureFailure,
                        ssl->errorString().toStdString());
        socket = std::move(ssl);
    } else {
        socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QString::fromStdString(t.host), t.port);
        if (!socket->waitForConnected(deadline.Left())) {
            const auto e = socket->error();
            return Fail(reply,
                        e == QAbstractSocket::HostNotFoundError ? kErrorNameNotResolved
                        : e == QAbstractSocket::SocketTimeoutError ? kErrorTimeout
                                                                   : kErrorCannotConnect,
                        socket->errorString().toStdString());
        }
    }

    std::string head = "GET " + t.path + " HTTP/1.1\r\nHost: " + t.hostHeader + "\r\n";
    bool agent = false;
    for (const auto& [name, value] : request.headers) {
        if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
            return Fail(reply, kErrorInvalidUrl, "bad header");
        agent = agent || Lower(name) == "user-agent";
        head += name + ": " + value + "\r\n";
    }
    if (!agent)
        head += "User-Agent: kiv\r\n";
    head += "Accept: */*\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
    socket->write(head.data(), static_cast<qint64>(head.size()));
    while (socket->bytesToWrite() > 0)
        if (!socket->waitForBytesWritten(deadline.Left()))
            return Fail(reply, kErrorConnectionReset, "send failed");

    std::string raw;
    size_t headEnd = std::string::npos;
    uint64_t bodyLength = 0;
    bool hasLength = false, chunked = false;
    for (;;) {
        if (headEnd == std::string::npos) {
            headEnd = raw.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const std::string headers = Lower(raw.substr(0, headEnd + 2));
                size_t at = headers.find("\r\ncontent-length:");
                if (at != std::string::npos) {
                    hasLength = true;
                    bodyLength = std::strtoull(headers.c_str() + at + 17, nullptr, 10);
                }
                at = headers.find("\r\ntransfer-encoding:");
                chunked = at != std::string::npos &&
                          headers.substr(at, headers.find("\r\n", at + 2) - at).find("chunked") != std::string::npos;
                if (hasLength && bodyLength > request.maxBytes)
                    return Fail(reply, kErrorTooLarge, "reply larger than allowed");
            }
        }
        if (headEnd != std::string::npos && hasLength && !chunked && raw.size() - headEnd - 4 >= bodyLength)
            break;
        if (raw.size() > request.maxBytes + 65536)
            return Fail(reply, kErrorTooLarge, "reply larger than allowed");
        if (socket->bytesAvailable() == 0) {
            if (socket->state() != QAbstractSocket::ConnectedState)
                break;
            if (!socket->waitForReadyRead(deadline.Left())) {
                if (socket->state() != QAbstractSocket::ConnectedState ||
                    socket->error() == QAbstractSocket::RemoteHostClosedError)
                    break;
                if (deadline.Passed())
                    return Fail(reply, kErrorTimeout, "timed out");
                break;
            }
        }
        const QByteArray data = socket->readAll();
        raw.append(data.constData(), static_cast<size_t>(data.size()));
    }
    socket->abort();

    if (headEnd == std::string::npos)
        return Fail(reply, kErrorConnectionReset, "incomplete reply");
    const std::string statusLine = raw.substr(0, raw.find("\r\n"));
    if (statusLine.compare(0, 5, "HTTP/") != 0 || statusLine.find(' ') == std::string::npos)
        return Fail(reply, kErrorInternal, "not an HTTP reply");
    reply.status = std::atoi(statusLine.c_str() + statusLine.find(' ') + 1);
    const std::string lowerHead = Lower(raw.substr(0, headEnd + 2));
    const size_t loc = lowerHead.find("\r\nlocation:");
    location.clear();
    if (loc != std::string::npos) {
        size_t b = loc + 11;
        const size_t e = raw.find("\r\n", b);
        while (b < e && raw[b] == ' ')
            ++b;
        location = raw.substr(b, e - b);
    }

    std::string body = raw.substr(headEnd + 4);
    if (chunked) {
        std::string plain;
        size_t at = 0;
        for (;;) {
            const size_t eol = body.find("\r\n", at);
            if (eol == std::string::npos)
                return Fail(reply, kErrorConnectionReset, "incomplete chunk");
            const uint64_t size = std::strtoull(body.c_str() + at, nullptr, 16);
            if (size == 0)
                break;
            if (eol + 2 + size > body.size())
                return Fail(reply, kErrorConnectionReset, "incomplete chunk");
            plain.append(body, eol + 2, size);
            at = eol + 2 + size + 2;
        }
        body.swap(plain);
    } else if (hasLength) {
        if (body.size() < bodyLength)
            return Fail(reply, kErrorConnectionReset, "incomplete body");
        body.resize(bodyLength);
    }
    if (body.size() > request.maxBytes)
        return Fail(reply, kErrorTooLarge, "reply larger than allowed");
    reply.hasLength = hasLength;
    reply.length = bodyLength;
    reply.body.assign(body.begin(), body.end());
    return true;
}

} // namespace

bool Fetch(const FetchRequest& request, FetchReply& reply)
{
    reply = FetchReply();
    std::string url = request.url;
    for (int redirects = 0;; ++redirects) {
        if (Lower(url.substr(0, 7)) == "file://")
            return FetchFile(url, request, reply);
        Target target;
        if (!SplitUrl(url, target))
            return Fail(reply, kErrorInvalidUrl, "invalid URL");
        if (target.scheme != "http" && target.scheme != "https")
            return Fail(reply, kErrorUnrecognizedScheme, "unsupported scheme");
        EnsureApplication();
        std::string location;
        if (!Exchange(target, request, reply, location))
            return false;
        const bool redirect = reply.status == 301 || reply.status == 302 || reply.status == 303 ||
                              reply.status == 307 || reply.status == 308;
        if (!redirect || location.empty() || redirects >= 5)
            return true;
        if (location[0] == '/')
            location = target.scheme + "://" + target.hostHeader + location;
        // Never follow a secure request to a plain one.
        if (target.scheme == "https" && Lower(location.substr(0, 8)) != "https://")
            return true;
        url = location;
        reply = FetchReply();
    }
}

}  // namespace platform::net
