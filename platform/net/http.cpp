// Synchronous fetching. HTTP/1.1 is spoken directly over a (TLS) socket so
// that the request target goes out exactly as the caller encoded it.
#include "platform/net/http.h"
#include "platform/net/ftp.h"
#include "platform/net/httpreply.h"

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

// Bytes taken from the socket at a time.
constexpr size_t kReadChunk = 64 * 1024;

class Deadline
{
public:
    explicit Deadline(int ms) : m_ms(ms) { m_timer.start(); }
    int Left() const
    {
        const qint64 left = static_cast<qint64>(m_ms) - m_timer.elapsed();
        return static_cast<int>(std::clamp<qint64>(left, 0, m_ms));
    }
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

// One exchange within the fetch's deadline: the reply is read as it arrives
// until it is complete or the peer closes.
bool Exchange(const Target& t, const FetchRequest& request, const Deadline& deadline, FetchReply& reply,
              std::string& location)
{
    if (deadline.Passed())
        return Fail(reply, kErrorTimeout, "timed out");
    std::unique_ptr<QTcpSocket> socket;
    if (t.scheme == "https") {
        auto ssl = std::make_unique<QSslSocket>();
        ssl->connectToHostEncrypted(QString::fromStdString(t.host), t.port);
        if (!ssl->waitForEncrypted(deadline.Left()))
            return Fail(reply,
                        ssl->error() == QAbstractSocket::SocketTimeoutError || deadline.Passed() ? kErrorTimeout
                                                                                                : kErrorSecureFailure,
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
    // What Qt holds for us between reads stays small whatever the peer sends.
    socket->setReadBufferSize(kReadChunk);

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
    while (socket->bytesToWrite() > 0) {
        if (deadline.Passed())
            return Fail(reply, kErrorTimeout, "timed out");
        if (!socket->waitForBytesWritten(deadline.Left()))
            return Fail(reply, deadline.Passed() ? kErrorTimeout : kErrorConnectionReset, "send failed");
    }

    ReplyReader reader(request.maxBytes);
    std::vector<char> buffer(kReadChunk);
    while (reader.GetState() == ReplyReader::State::More) {
        // The deadline holds however the peer paces its bytes.
        if (deadline.Passed())
            return Fail(reply, kErrorTimeout, "timed out");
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
        const qint64 n = socket->read(buffer.data(), static_cast<qint64>(buffer.size()));
        if (n < 0)
            break;
        reader.Add(buffer.data(), static_cast<size_t>(n));
    }
    socket->abort();
    if (reader.End() == ReplyReader::State::Failed)
        return Fail(reply, reader.Error(), reader.ErrorText());
    reply.status = reader.Status();
    location = reader.Location();
    reply.hasLength = reader.HasLength();
    reply.length = reader.Length();
    reply.body = std::move(reader.Body());
    return true;
}

} // namespace

bool Fetch(const FetchRequest& request, FetchReply& reply)
{
    reply = FetchReply();
    // One deadline for the whole fetch, redirects included.
    const Deadline deadline(request.timeoutMs);
    std::string url = request.url;
    for (int redirects = 0;; ++redirects) {
        if (redirects == 0 && Lower(url.substr(0, 7)) == "file://")
            return FetchFile(url, request, reply);
        if (redirects == 0 && Lower(url.substr(0, 6)) == "ftp://")
            return FetchFtp(request, reply);
        Target target;
        if (!SplitUrl(url, target))
            return Fail(reply, kErrorInvalidUrl, "invalid URL");
        if (target.scheme != "http" && target.scheme != "https")
            return Fail(reply, kErrorUnrecognizedScheme, "unsupported scheme");
        EnsureApplication();
        std::string location;
        if (!Exchange(target, request, deadline, reply, location))
            return false;
        const bool redirect = reply.status == 301 || reply.status == 302 || reply.status == 303 ||
                              reply.status == 307 || reply.status == 308;
        if (!redirect || redirects >= 5)
            return true;
        // Only to http and https, and never from a secure request to a plain
        // one: otherwise the redirect itself is the reply.
        const std::string next = RedirectTarget(target.scheme, target.hostHeader, location);
        if (next.empty())
            return true;
        url = next;
        reply = FetchReply();
    }
}

}  // namespace platform::net
