#include "morv/mail/mailclient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "morv/mail/encoders.h"
#include "morv/mail/mailinfo.h"
#include "morv/numbers.h"
#include "morv/process.h"
#include "morv/text.h"
#include "morv/window.h"
#include "platform/os/message.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/thread.h"

namespace {

namespace fs = std::filesystem;

unsigned g_timeout = 30;
int g_lastError = MAILERR_NONE;
size_t g_responseLimit = size_t(256) << 20;
constexpr UINT kProgressMs = 100;
constexpr int kReplySize = 32768;
// The slowest pace at which a long response still counts as coming in: each
// such amount received gives the reply one more second.
constexpr int64_t kSlowestRate = 16 * 1024;

const char16_t kSearching[] = u"サーバを検索中";
const char16_t kConnecting[] = u"サーバに接続中";
const char16_t kLoggingIn[] = u"サーバにログイン中";
const char16_t kConnected[] = u"サーバに接続";
const char16_t kSending[] = u"送信中";
const char16_t kReceiving[] = u"受信中";
const char16_t kReceivingHeader[] = u"メール受信中";
const char16_t kRemoving[] = u"削除中";

void SetError(int code) {
    if (g_lastError == MAILERR_NONE) g_lastError = code;
}

void Post(HWND wnd, UINT message, WPARAM w, LPARAM l) {
    if (wnd == nullptr) return;
    PostMessageW(wnd, message, w, l);
    MSG msg;
    while (PeekMessageW(&msg, wnd, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Status(HWND wnd, UINT message, const char16_t* text) {
    Post(wnd, message, reinterpret_cast<WPARAM>(text), 0);
}

void CloseSocket(SOCKET s) {
    if (s != INVALID_SOCKET) ::close(static_cast<int>(s));
}

// The socket error of the last call; a receive that waited its option's
// time-out reads as WSAETIMEDOUT.
int LastSocketError() {
    const int e = errno;
    if (e == EAGAIN || e == EWOULDBLOCK) return WSAETIMEDOUT;
    return morv::net::ErrnoToWsa(e);
}

// A reply is complete once it ends with CR LF and its last line is not an
// SMTP continuation line ("250-...").
bool ReplyComplete(const std::string& r) {
    if (r.size() < 2 || r.compare(r.size() - 2, 2, "\r\n") != 0) return false;
    const size_t start = r.rfind("\r\n", r.size() - 3);
    const size_t line = start == std::string::npos ? 0 : start + 2;
    return !(r.size() - line >= 4 && std::isdigit(static_cast<unsigned char>(r[line])) &&
             std::isdigit(static_cast<unsigned char>(r[line + 1])) &&
             std::isdigit(static_cast<unsigned char>(r[line + 2])) && r[line + 3] == '-');
}

// The time one reply may take: the mail time-out from when it is awaited,
// extended by a second for each kSlowestRate bytes received, so that a long
// transfer at a sound pace finishes while a server that trickles its bytes
// cannot hold the reader past the time-out.
class ReplyDeadline {
public:
    ReplyDeadline() : m_start(platform::os::ClockTicks()) {}
    void Credit(size_t bytes) { m_bytes += static_cast<int64_t>(bytes); }
    // Milliseconds left; 0 or less once over.
    int64_t Left() const {
        const int64_t elapsed = (platform::os::ClockTicks() - m_start) & 0x7FFFFFFF;
        return static_cast<int64_t>(g_timeout) * 1000 + m_bytes * 1000 / kSlowestRate - elapsed;
    }

private:
    int32_t m_start;
    int64_t m_bytes = 0;
};

// One receive of a reply, waiting no longer than the reply's deadline: the
// bytes received, 0 when the server has closed, -1 with the socket error
// (WSAETIMEDOUT once the deadline has passed).
ssize_t ReceiveWithin(SOCKET sock, char* buffer, size_t size, const ReplyDeadline& deadline, int& error) {
    for (;;) {
        const int64_t left = deadline.Left();
        if (left <= 0) {
            error = WSAETIMEDOUT;
            return -1;
        }
        pollfd p{static_cast<int>(sock), POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left < 1000 ? left : 1000));
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        if (ready < 0) {
            error = LastSocketError();
            return -1;
        }
        const ssize_t n = ::recv(static_cast<int>(sock), buffer, size, 0);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        error = LastSocketError();
        if (error != WSAETIMEDOUT) return -1;
    }
}

bool SendAll(SOCKET sock, const char* data, size_t size, SWaitTimer& timer, bool restartTimer) {
    while (size > 0) {
        const ssize_t n = ::send(static_cast<int>(sock), data, size, MSG_NOSIGNAL);
        if (n < 0) {
            const int e = LastSocketError();
            if ((e == WSAEWOULDBLOCK || e == WSAENOBUFS || e == WSAETIMEDOUT) && !timer.IsTimeOut()) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
        if (restartTimer) timer.Reset(g_timeout, 0);
    }
    return true;
}

bool SendCommand(SOCKET sock, const CStringA& command, CStringA& reply) {
    SWaitTimer timer(g_timeout, 0);
    if (!SendAll(sock, command.GetString(), static_cast<size_t>(command.GetLength()), timer, false)) return false;
    return morv::mail::ReceiveReply(sock, reply);
}

// A value that would end its command line early and start another one.
bool BreaksLine(const CStringA& value) { return value.FindOneOf("\r\n") >= 0; }

bool IsCode(const CStringA& reply, int code) { return AtoI(reply.GetString()) == code; }

bool IsRefusal(const CStringA& reply) { return reply.GetLength() >= 4 && reply.Left(4).CompareNoCase("-ERR") == 0; }

SOCKET Fail(SOCKET sock, int code) {
    CloseSocket(sock);
    SetError(code);
    return INVALID_SOCKET;
}

SOCKET Connect(const CStringA& server, int port, HWND wnd, UINT message, CStringA& greeting, bool& greeted) {
    g_lastError = MAILERR_NONE;
    greeted = false;
    Status(wnd, message, kSearching);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(server.GetString(), nullptr, &hints, &found) != 0 || found == nullptr) {
        SetError(MAILERR_HOST);
        return INVALID_SOCKET;
    }
    sockaddr_in addr = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    ::freeaddrinfo(found);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        SetError(MAILERR_SOCKET);
        return INVALID_SOCKET;
    }
    // Receives wake every second so that the reply readers can watch the
    // mail time-out themselves.
    timeval tv{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    Status(wnd, message, kConnecting);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        SetError(MAILERR_CONNECT);
        return INVALID_SOCKET;
    }
    greeted = morv::mail::ReceiveReply(fd, greeting);
    return fd;
}

// Doubles a dot that begins a line, so that no line of the text ends the data.
void StuffDots(std::string& line, bool atLineStart) {
    if (atLineStart && !line.empty() && line[0] == '.') line.insert(line.begin(), '.');
}

bool SendMessageText(SOCKET sock, const CStringA& text, HWND wnd) {
    SWaitTimer timeout(g_timeout, 0);
    SWaitTimer progress(0, kProgressMs);
    const int length = text.GetLength();
    int pos = 0;
    while (pos < length) {
        int lf = text.Find('\n', pos);
        const int next = lf < 0 ? length : lf + 1;
        std::string line(text.GetString() + pos, static_cast<size_t>((lf < 0 ? length : lf) - pos));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line += "\r\n";
        StuffDots(line, true);
        if (!SendAll(sock, line.data(), line.size(), timeout, false)) return false;
        pos = next;
        if (progress.IsTimeOut()) {
            Post(wnd, WM_SMTP_PROGRESS, static_cast<WPARAM>(pos), length);
            progress.Reset(0, kProgressMs);
        }
    }
    Post(wnd, WM_SMTP_PROGRESS, static_cast<WPARAM>(length), length);
    return true;
}

bool SendMessageFile(SOCKET sock, FILE* fp, HWND wnd) {
    SWaitTimer progress(0, kProgressMs);
    SWaitTimer timeout(g_timeout, 0);
    std::fseek(fp, 0, SEEK_END);
    const long size = std::ftell(fp);
    std::fseek(fp, 0, SEEK_SET);
    char buffer[4096];
    bool atLineStart = true;
    while (std::fgets(buffer, sizeof buffer, fp) != nullptr) {
        std::string piece(buffer);
        StuffDots(piece, atLineStart);
        atLineStart = !piece.empty() && piece.back() == '\n';
        if (!SendAll(sock, piece.data(), piece.size(), timeout, true)) return false;
        if (progress.IsTimeOut()) {
            Post(wnd, WM_SMTP_PROGRESS, static_cast<WPARAM>(std::ftell(fp)), size);
            progress.Reset(0, kProgressMs);
        }
    }
    if (std::ferror(fp)) return false;
    Post(wnd, WM_SMTP_PROGRESS, static_cast<WPARAM>(size), size);
    return true;
}

CStringA Base64Of(const CStringA& text) {
    CStringA out;
    ByteToBase64(out, reinterpret_cast<const unsigned char*>(text.GetString()), text.GetLength(), 0);
    return out;
}

bool Md5(const unsigned char* a, size_t na, const unsigned char* b, size_t nb, unsigned char digest[16]) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (ctx == nullptr) return false;
    unsigned int len = 0;
    const bool ok = EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1 && EVP_DigestUpdate(ctx, a, na) == 1 &&
                    EVP_DigestUpdate(ctx, b, nb) == 1 && EVP_DigestFinal_ex(ctx, digest, &len) == 1 && len == 16;
    EVP_MD_CTX_free(ctx);
    return ok;
}

CStringA Hex(const unsigned char* digest) {
    CStringA hex;
    for (int i = 0; i < 16; ++i) hex.AppendFormat("%02x", digest[i]);
    return hex;
}

// The status line of a refused retrieval into a new file of the temporary
// folder, the first free of maildump0000 to maildump9999. The file is made
// new, private to the user, and never through a link planted there.
void WriteDump(const CStringA& status) {
    const std::string dir = platform::os::Utf8(platform::os::TempFolder());
    if (dir.empty()) return;
    for (int i = 0; i < 10000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "maildump%4.4d", i);
        const int fd = ::open((dir + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return;
        }
        const char* data = status.GetString();
        size_t left = static_cast<size_t>(status.GetLength());
        while (left > 0) {
            const ssize_t n = ::write(fd, data, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            data += n;
            left -= static_cast<size_t>(n);
        }
        ::close(fd);
        return;
    }
}

bool Retrieve(SOCKET sock, const CStringA& command, SMailInfo* mail, HWND wnd, int sendCode, int refuseCode,
              bool inMemory) {
    SWaitTimer timer(g_timeout, 0);
    if (!SendAll(sock, command.GetString(), static_cast<size_t>(command.GetLength()), timer, false)) {
        Fail(sock, sendCode);
        return false;
    }
    CStringA status;
    std::string text;
    if (!morv::mail::ReceiveResponse(sock, status, text, wnd)) {
        Fail(sock, MAILERR_UNEXPECTED);  // the reader has recorded 0 or 255
        return false;
    }
    if (IsRefusal(status)) {
        Fail(sock, inMemory ? refuseCode : MAILERR_UNEXPECTED);
        return false;
    }
    morv::mail::Unstuff(text);
    if (inMemory) {
        bool ok = false;
        try {
            ok = mail->ReadMessage(CStringA(text.data(), static_cast<int>(text.size())));
        } catch (const CException&) {
            ok = false;
        }
        if (!ok) {
            WriteDump(status);
            g_lastError = MAILERR_FORMAT;
        }
        return true;
    }
    CStringW path;
    FILE* fp = nullptr;
    if (!GetTempFilePath(path, u"eml") ||
        (fp = std::fopen(fs::path(std::u16string(path.GetString())).c_str(), "w+b")) == nullptr) {
        Fail(sock, MAILERR_UNEXPECTED);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), fp) == text.size() && std::fflush(fp) == 0;
    if (ok) {
        std::rewind(fp);
        try {
            ok = mail->ReadFile(fp);
        } catch (const CException&) {
            ok = false;
        }
    }
    std::fclose(fp);
    std::error_code ec;
    fs::remove(fs::path(std::u16string(path.GetString())), ec);
    if (!ok) {
        Fail(sock, MAILERR_UNEXPECTED);
        return false;
    }
    return true;
}

}  // namespace

// ---- shared --------------------------------------------------------------------------

bool SetMailTimeout(unsigned int seconds) {
    if (seconds < 1 || seconds > 600) return false;
    g_timeout = seconds;
    return true;
}

bool SetMailResponseLimit(size_t bytes) {
    if (bytes == 0) return false;
    g_responseLimit = bytes;
    return true;
}
size_t GetMailResponseLimit() { return g_responseLimit; }

int GetMailLastError() {
    const int code = g_lastError;
    g_lastError = MAILERR_NONE;
    return code;
}

CStringW GetMailLastErrorMessage() { return GetMailErrorMessage(GetMailLastError()); }

CStringW GetMailErrorMessage(int code) {
    switch (code) {
        case MAILERR_TIMEOUT: return u"サーバから受信待機中に時間切れになりました";
        case MAILERR_HOST: return u"サーバを見つけられませんでした";
        case MAILERR_SOCKET: return u"ソケットの初期化に失敗しました";
        case MAILERR_CONNECT: return u"サーバの接続に失敗しました";
        case MAILERR_REFUSED: return u"接続が拒否されました";
        case MAILERR_LOGIN: return u"ログインに失敗しました";
        case MAILERR_FORMAT: return u"予期しないフォーマットです";
        case MAILERR_TOOLARGE: return u"サーバからの応答が大きすぎます";
        case MAILERR_UNEXPECTED: return u"予期しないエラー";
        case MAILERR_HELO: return u"送信中にエラーがありました(HELO)";
        case MAILERR_AUTH: return u"送信中にエラーがありました(AUTH)";
        case MAILERR_MAILFROM: return u"送信中にエラーがありました(MAIL FROM)";
        case MAILERR_RCPTTO: return u"送信中にエラーがありました(RCPT TO)";
        case MAILERR_DATA: return u"送信中にエラーがありました(DATA)";
        case MAILERR_STAT: return u"受信中にエラーがありました(STAT)";
        case MAILERR_LIST: return u"受信中にエラーがありました(LIST)";
        case MAILERR_RETR: return u"受信中にエラーがありました(RETR)";
        case MAILERR_TOP: return u"受信中にエラーがありました(TOP)";
        case MAILERR_DELE: return u"受信中にエラーがありました(DELE)";
        default: return CStringW();
    }
}

void LogoutMail(SOCKET sock, HWND) {
    g_lastError = MAILERR_NONE;
    CStringA reply;
    SendCommand(sock, "QUIT\r\n", reply);
    CloseSocket(sock);
}

namespace morv::mail {

CStringA HmacMd5Hex(const CStringA& key, const unsigned char* data, int size) {
    unsigned char k[64] = {};
    if (key.GetLength() > 64) {
        // A key longer than the block is hashed first.
        if (!Md5(reinterpret_cast<const unsigned char*>(key.GetString()), static_cast<size_t>(key.GetLength()),
                 nullptr, 0, k))
            return CStringA();
    } else {
        std::memcpy(k, key.GetString(), static_cast<size_t>(key.GetLength()));
    }
    unsigned char inner[64], outer[64];
    for (int i = 0; i < 64; ++i) {
        inner[i] = static_cast<unsigned char>(k[i] ^ 0x36);
        outer[i] = static_cast<unsigned char>(k[i] ^ 0x5c);
    }
    unsigned char d1[16], d2[16];
    if (!Md5(inner, 64, data, static_cast<size_t>(size < 0 ? 0 : size), d1) || !Md5(outer, 64, d1, 16, d2))
        return CStringA();
    return Hex(d2);
}

CStringA Md5Hex(const CStringA& text) {
    unsigned char d[16];
    if (!Md5(reinterpret_cast<const unsigned char*>(text.GetString()), static_cast<size_t>(text.GetLength()), nullptr,
             0, d))
        return CStringA();
    return Hex(d);
}

bool ReceiveReply(SOCKET sock, CStringA& reply) {
    ReplyDeadline deadline;
    std::string data;
    char buffer[kReplySize];
    while (data.size() < static_cast<size_t>(kReplySize)) {
        int error = 0;
        const ssize_t n = ReceiveWithin(sock, buffer, sizeof buffer - data.size(), deadline, error);
        if (n < 0) {
            if (error == WSAETIMEDOUT) g_lastError = MAILERR_TIMEOUT;
            return false;
        }
        if (n == 0) {
            if (data.empty()) return false;
            break;
        }
        data.append(buffer, static_cast<size_t>(n));
        if (ReplyComplete(data)) break;
    }
    reply.SetString(data.data(), static_cast<int>(data.size()));
    return true;
}

bool ReceiveResponse(SOCKET sock, CStringA& status, std::string& body, HWND wnd) {
    ResponseReader reader(g_responseLimit);
    ReplyDeadline deadline;
    SWaitTimer progress(0, kProgressMs);
    char buffer[kReplySize];
    body.clear();
    for (;;) {
        if (wnd != nullptr && progress.IsTimeOut()) {
            Post(wnd, WM_POP3_PROGRESS, static_cast<WPARAM>(reader.Body().size()), reader.Expected());
            progress.Reset(0, kProgressMs);
        }
        int error = 0;
        const ssize_t n = ReceiveWithin(sock, buffer, sizeof buffer, deadline, error);
        if (n < 0) {
            g_lastError = error == WSAETIMEDOUT ? MAILERR_TIMEOUT : MAILERR_UNEXPECTED;
            return false;
        }
        if (n == 0) break;
        deadline.Credit(static_cast<size_t>(n));
        const ResponseReader::State state = reader.Feed(buffer, static_cast<size_t>(n));
        if (state == ResponseReader::tooLarge) {
            g_lastError = MAILERR_TOOLARGE;
            return false;
        }
        if (state == ResponseReader::complete) break;
    }
    Post(wnd, WM_POP3_PROGRESS, static_cast<WPARAM>(reader.Expected()), reader.Expected());
    status.SetString(reader.Status().data(), static_cast<int>(reader.Status().size()));
    body.swap(reader.Body());
    return true;
}

ResponseReader::State ResponseReader::Feed(const char* data, size_t size) {
    if (size > m_limit || m_status.size() + m_body.size() > m_limit - size) return tooLarge;
    if (m_statusDone) {
        m_body.append(data, size);
        return Ended() ? complete : more;
    }
    // Until the status line is complete, everything goes to it; the search
    // starts where a CR LF split between two receives may begin.
    const size_t from = m_status.empty() ? 0 : m_status.size() - 1;
    m_status.append(data, size);
    const size_t crlf = m_status.find("\r\n", from);
    if (crlf == std::string::npos) return more;
    m_body.assign(m_status, crlf + 2, std::string::npos);
    m_status.resize(crlf + 2);
    m_statusDone = true;
    // "+OK <count> <octets>": the second token counts when it is above 1.
    CArray<CStringA, const CStringA&> tokens;
    DivideString(tokens, CStringA(m_status.c_str() + 1), " \r\n", true);
    CArray<CStringA, const CStringA&> words;
    for (INT_PTR t = 0; t < tokens.GetSize(); ++t)
        if (!tokens[t].IsEmpty()) words.Add(tokens[t]);
    m_expected = words.GetSize() >= 2 && AtoI(words[1]) > 1 ? (words.GetSize() >= 3 ? AtoI(words[2]) : 0) : 1;
    if (IsRefusal(CStringA(m_status.c_str()))) {
        m_body.clear();
        return complete;
    }
    return Ended() ? complete : more;
}

// Whether the data so far, status line and body together, ends with the end
// line; only the last five bytes are looked at.
bool ResponseReader::Ended() const {
    static constexpr std::string_view kEnd = "\r\n.\r\n";
    const size_t fromBody = m_body.size() < kEnd.size() ? m_body.size() : kEnd.size();
    const size_t fromStatus = kEnd.size() - fromBody;
    if (m_status.size() < fromStatus) return false;
    return std::string_view(m_status).substr(m_status.size() - fromStatus) == kEnd.substr(0, fromStatus) &&
           std::string_view(m_body).substr(m_body.size() - fromBody) == kEnd.substr(fromStatus);
}

void Unstuff(std::string& body) {
    size_t in = 0;
    size_t out = 0;
    while (in < body.size()) {
        const size_t lf = body.find('\n', in);
        const size_t next = lf == std::string::npos ? body.size() : lf + 1;
        const std::string_view line(body.data() + in, next - in);
        if (line == ".\r\n" || line == ".") break;
        const size_t from = !line.empty() && line[0] == '.' ? in + 1 : in;
        if (out != from) std::memmove(body.data() + out, body.data() + from, next - from);
        out += next - from;
        in = next;
    }
    body.resize(out);
}

int StatCount(const CStringA& reply) {
    CArray<CStringA, const CStringA&> pieces;
    DivideString(pieces, reply, " ", true);
    return pieces.GetSize() >= 2 ? AtoI(pieces[1]) : 0;
}

bool ApopStamp(const CStringA& greeting, CStringA& stamp) {
    const int lt = greeting.Find('<');
    const int gt = greeting.Find('>');
    if (lt < 0 || gt < 0) return false;
    stamp = gt < lt ? CStringA() : greeting.Mid(lt, gt - lt + 1);
    return true;
}

bool CramMd5Answer(const CStringA& user, const CStringA& password, const CStringA& reply, CStringA& answer) {
    answer.Empty();
    const int space = reply.Find(' ');
    if (space < 0) return true;
    CStringA challenge = reply.Mid(space + 1);
    challenge.TrimRight("\r\n");
    const int size = Base64ToByte(nullptr, 0, challenge);
    std::string bytes(static_cast<size_t>(size < 0 ? 0 : size), '\0');
    const int got = size < 0 ? -1 : Base64ToByte(reinterpret_cast<unsigned char*>(bytes.data()), size, challenge);
    if (got < 0) bytes.clear();
    const CStringA digest =
        HmacMd5Hex(password, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    if (digest.IsEmpty()) return false;
    CStringA text;
    text.Format("%s %s", user.GetString(), digest.GetString());
    answer = Base64Of(text);
    return true;
}

}  // namespace morv::mail

// ---- SMTP ----------------------------------------------------------------------------

namespace {

SOCKET SmtpHello(const CStringA& server, int port, HWND wnd) {
    CStringA reply;
    bool greeted = false;
    const SOCKET sock = Connect(server, port, wnd, WM_SMTP_STATUS, reply, greeted);
    if (sock == INVALID_SOCKET) return INVALID_SOCKET;
    if (!greeted || !IsCode(reply, 220)) return Fail(sock, MAILERR_REFUSED);
    CStringA helo;
    helo.Format("HELO %s\r\n", server.GetString());
    if (!SendCommand(sock, helo, reply) || !IsCode(reply, 250)) return Fail(sock, MAILERR_HELO);
    return sock;
}

bool Exchange(SOCKET sock, const CStringA& command, int code) {
    CStringA reply;
    return SendCommand(sock, command, reply) && IsCode(reply, code);
}

}  // namespace

SOCKET LoginSmtp(const CStringA& server, int port, HWND wnd) {
    const SOCKET sock = SmtpHello(server, port, wnd);
    if (sock != INVALID_SOCKET) Status(wnd, WM_SMTP_STATUS, kConnected);
    return sock;
}

SOCKET LoginSmtpAuth(const CStringA& user, const CStringA& password, const CStringA& server, int port, int kind,
                     HWND wnd) {
    const SOCKET sock = SmtpHello(server, port, wnd);
    if (sock == INVALID_SOCKET) return INVALID_SOCKET;
    Status(wnd, WM_SMTP_STATUS, kLoggingIn);
    CStringA reply;
    if (kind == 1 && (BreaksLine(user) || BreaksLine(password))) return Fail(sock, MAILERR_LOGIN);
    if (kind == 1) {
        if (!Exchange(sock, "AUTH LOGIN\r\n", 334)) return Fail(sock, MAILERR_AUTH);
        Status(wnd, WM_SMTP_STATUS, kLoggingIn);
        if (!Exchange(sock, Base64Of(user) + "\r\n", 334)) return Fail(sock, MAILERR_LOGIN);
        Status(wnd, WM_SMTP_STATUS, kLoggingIn);
        if (!Exchange(sock, Base64Of(password) + "\r\n", 235)) return Fail(sock, MAILERR_LOGIN);
    } else if (kind == 2 || kind == 3) {
        if (!SendCommand(sock, "AUTH CRAM-MD5\r\n", reply) || !IsCode(reply, 334)) return Fail(sock, MAILERR_AUTH);
        CStringA response;
        if (!morv::mail::CramMd5Answer(user, password, reply, response)) {
            CloseSocket(sock);
            g_lastError = MAILERR_UNEXPECTED;
            return INVALID_SOCKET;
        }
        Status(wnd, WM_SMTP_STATUS, kLoggingIn);
        if (!Exchange(sock, response + "\r\n", 235)) return Fail(sock, MAILERR_LOGIN);
    } else {
        // A zero byte, the user name, a zero byte and the password; what does
        // not fit the block is refused rather than cut.
        if (user.GetLength() + password.GetLength() > 258) return Fail(sock, MAILERR_LOGIN);
        std::string block(1, '\0');
        block.append(user.GetString(), static_cast<size_t>(user.GetLength()));
        block += '\0';
        block.append(password.GetString(), static_cast<size_t>(password.GetLength()));
        CStringA b64;
        ByteToBase64(b64, reinterpret_cast<const unsigned char*>(block.data()), static_cast<int>(block.size()), 0);
        CStringA command;
        command.Format("AUTH PLAIN %s\r\n", b64.GetString());
        if (!Exchange(sock, command, 235)) return Fail(sock, MAILERR_LOGIN);
    }
    Status(wnd, WM_SMTP_STATUS, kConnected);
    return sock;
}

bool SendMail(SOCKET sock, SMailInfo* mail, HWND wnd, bool inMemory) {
    g_lastError = MAILERR_NONE;
    Post(wnd, WM_SMTP_PROGRESS, 0, 100);
    Status(wnd, WM_SMTP_STATUS, kSending);
    if (mail == nullptr || mail->m_aFrom.GetSize() == 0) {
        CloseSocket(sock);
        g_lastError = MAILERR_FORMAT;
        return false;
    }
    CStringA command;
    command.Format("MAIL FROM: <%s>\r\n", mail->m_aFrom[0].m_strAddress.GetString());
    if (BreaksLine(mail->m_aFrom[0].m_strAddress) || !Exchange(sock, command, 250)) {
        Fail(sock, MAILERR_MAILFROM);
        return false;
    }
    for (const SArray<SMailAddress>* list : {&mail->m_aTo, &mail->m_aCc, &mail->m_aBcc}) {
        for (INT_PTR i = 0; i < list->GetSize(); ++i) {
            command.Format("RCPT TO: <%s>\r\n", (*list)[i].m_strAddress.GetString());
            if (BreaksLine((*list)[i].m_strAddress) || !Exchange(sock, command, 250)) {
                Fail(sock, MAILERR_RCPTTO);
                return false;
            }
        }
    }
    if (!Exchange(sock, "DATA\r\n", 354)) {
        Fail(sock, MAILERR_DATA);
        return false;
    }
    bool sent = false;
    if (inMemory) {
        CStringA text;
        mail->WriteMessage(text);
        sent = SendMessageText(sock, text, wnd);
    } else {
        CStringW path;
        if (GetTempFilePath(path, u"eml")) {
            const fs::path p(std::u16string(path.GetString()));
            if (FILE* fp = std::fopen(p.c_str(), "w+b")) {
                try {
                    mail->WriteFile(fp);
                    sent = std::fflush(fp) == 0 && SendMessageFile(sock, fp, wnd);
                } catch (const CException&) {
                    sent = false;
                }
                std::fclose(fp);
            }
            std::error_code ec;
            fs::remove(p, ec);
        }
    }
    if (!sent || !Exchange(sock, ".\r\n", 250)) {
        Fail(sock, MAILERR_DATA);
        return false;
    }
    return true;
}

bool SMailInfo::Send(const CStringA& server, int port, HWND wnd) {
    const SOCKET sock = LoginSmtp(server, port, wnd);
    if (sock == INVALID_SOCKET) return false;
    if (!SendMail(sock, this, wnd, false)) return false;
    LogoutMail(sock, wnd);
    return true;
}

// ---- POP3 ----------------------------------------------------------------------------

SOCKET LoginPop3(const CStringA& user, const CStringA& password, const CStringA& server, int port, int kind,
                 HWND wnd) {
    CStringA greeting;
    bool greeted = false;
    const SOCKET sock = Connect(server, port, wnd, WM_POP3_STATUS, greeting, greeted);
    if (sock == INVALID_SOCKET) return INVALID_SOCKET;
    if (!greeted || IsRefusal(greeting)) return Fail(sock, MAILERR_REFUSED);
    Status(wnd, WM_POP3_STATUS, kLoggingIn);
    if (BreaksLine(user) || BreaksLine(password)) return Fail(sock, MAILERR_LOGIN);
    CStringA reply;
    if (kind == 2 || kind == 3) {
        CStringA stamp;
        if (!morv::mail::ApopStamp(greeting, stamp)) {
            CloseSocket(sock);
            g_lastError = MAILERR_UNEXPECTED;
            return INVALID_SOCKET;
        }
        const CStringA digest = morv::mail::Md5Hex(stamp + password);
        if (digest.IsEmpty()) {
            CloseSocket(sock);
            g_lastError = MAILERR_UNEXPECTED;
            return INVALID_SOCKET;
        }
        CStringA command;
        command.Format("APOP %s %s\r\n", user.GetString(), digest.GetString());
        if (!SendCommand(sock, command, reply) || IsRefusal(reply)) return Fail(sock, MAILERR_LOGIN);
    } else {
        CStringA command;
        command.Format("USER %s\r\n", user.GetString());
        if (!SendCommand(sock, command, reply) || IsRefusal(reply)) return Fail(sock, MAILERR_LOGIN);
        command.Format("PASS %s\r\n", password.GetString());
        if (!SendCommand(sock, command, reply) || IsRefusal(reply)) return Fail(sock, MAILERR_LOGIN);
    }
    Status(wnd, WM_POP3_STATUS, kConnected);
    return sock;
}

int GetReceiveMailSize(SOCKET sock, HWND wnd) {
    g_lastError = MAILERR_NONE;
    Status(wnd, WM_POP3_STATUS, kSearching);
    CStringA reply;
    if (!SendCommand(sock, "STAT\r\n", reply) || IsRefusal(reply)) {
        Fail(sock, MAILERR_STAT);
        return -1;
    }
    return morv::mail::StatCount(reply);
}

bool RemoveReceiveMail(SOCKET sock, int index, HWND wnd) {
    g_lastError = MAILERR_NONE;
    Status(wnd, WM_POP3_STATUS, kRemoving);
    CStringA command, reply;
    command.Format("DELE %d\r\n", index + 1);
    if (!SendCommand(sock, command, reply) || IsRefusal(reply)) {
        Fail(sock, MAILERR_DELE);
        return false;
    }
    return true;
}

bool ReceiveMail(SOCKET sock, int index, SMailInfo* mail, HWND wnd, bool inMemory) {
    Post(wnd, WM_POP3_PROGRESS, 0, 100);
    Status(wnd, WM_POP3_STATUS, kReceiving);
    CStringA command;
    command.Format("RETR %d\r\n", index + 1);
    return Retrieve(sock, command, mail, wnd, MAILERR_RETR, MAILERR_RETR, inMemory);
}

bool ReceiveMailHeader(SOCKET sock, int index, SMailInfo* mail, HWND wnd) {
    Post(wnd, WM_POP3_PROGRESS, 0, 100);
    Status(wnd, WM_POP3_STATUS, kReceivingHeader);
    CStringA command;
    command.Format("TOP %d 0\r\n", index + 1);
    return Retrieve(sock, command, mail, wnd, MAILERR_TOP, MAILERR_TOP, true);
}
