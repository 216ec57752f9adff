// Arbitrary bytes as a mail server's answers: the SMTP and POP3 reply reader
// and the multi-line response reader on a socket, the response framing fed
// in pieces (a slow server) against the same bytes fed at once, the removal
// of byte-stuffing against a line-by-line reference, and the parsers of the
// STAT reply, the APOP greeting and the CRAM-MD5 challenge.
//
// The first byte sets the response limit and the sizes of the pieces; the
// rest is what the server sends.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "morv/mail/mailclient.h"

namespace {

// A socket from which exactly `bytes` can be read before the end.
int Served(std::string_view bytes) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return -1;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fds[1], bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fds[1]);
    return fds[0];
}

// The removal of byte-stuffing as a plain copy of lines.
std::string UnstuffReference(const std::string& body) {
    std::string out;
    size_t pos = 0;
    while (pos < body.size()) {
        const size_t lf = body.find('\n', pos);
        const size_t next = lf == std::string::npos ? body.size() : lf + 1;
        std::string line = body.substr(pos, next - pos);
        if (line == ".\r\n" || line == ".") break;
        if (!line.empty() && line[0] == '.') line.erase(0, 1);
        out += line;
        pos = next;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Everything is written into a socket before reading; keep within its buffer.
    if (size < 1 || size > 60000) return 0;
    const unsigned control = data[0];
    const std::string_view server(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t limit = 1 + (control & 0x0F) * 512;
    const size_t piece = 1 + (control >> 4);

    // Framing: pieces of 1 to 16 bytes give the same result as one feed.
    morv::mail::ResponseReader whole(limit), pieces(limit);
    const auto wholeState = whole.Feed(server.data(), server.size());
    auto pieceState = morv::mail::ResponseReader::more;
    size_t used = 0;
    for (size_t at = 0; at < server.size() && pieceState == morv::mail::ResponseReader::more; at += piece) {
        const size_t n = at + piece < server.size() ? piece : server.size() - at;
        pieceState = pieces.Feed(server.data() + at, n);
        used = at + n;
    }
    if (wholeState != morv::mail::ResponseReader::tooLarge && pieceState != morv::mail::ResponseReader::tooLarge) {
        // Fed at once, the reader also takes what follows the end; fed in
        // pieces it stops at the end.
        if (pieceState == morv::mail::ResponseReader::complete) {
            if (wholeState != morv::mail::ResponseReader::complete && used == server.size()) std::abort();
        } else if (wholeState != pieceState || whole.Status() != pieces.Status() || whole.Body() != pieces.Body()) {
            std::abort();
        }
    }
    if (pieces.HasStatus() && pieces.Status().size() + pieces.Body().size() > limit) std::abort();

    // Unstuffing against the reference.
    std::string body(server);
    const std::string expected = UnstuffReference(body);
    morv::mail::Unstuff(body);
    if (body != expected) std::abort();

    // The readers on a socket.
    SetMailResponseLimit(limit);
    if (const int fd = Served(server); fd >= 0) {
        CStringA reply;
        if (morv::mail::ReceiveReply(fd, reply)) {
            if (reply.GetLength() > 32768) std::abort();
            morv::mail::StatCount(reply);
            CStringA stamp;
            if (morv::mail::ApopStamp(reply, stamp) && stamp.GetLength() > reply.GetLength()) std::abort();
            CStringA answer;
            morv::mail::CramMd5Answer("user", "password", reply, answer);
        }
        ::close(fd);
    }
    if (const int fd = Served(server); fd >= 0) {
        CStringA status;
        std::string text;
        if (morv::mail::ReceiveResponse(fd, status, text, nullptr)) {
            if (static_cast<size_t>(status.GetLength()) + text.size() > limit) std::abort();
            morv::mail::Unstuff(text);
        }
        ::close(fd);
    }
    GetMailLastError();
    SetMailResponseLimit(size_t(256) << 20);
    return 0;
}
