// The SMTP and POP3 clients: blocking sockets on the caller's thread, the
// module-wide time-out and last error, and progress messages posted to an
// optional window.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "morv/net/winsock.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class SMailInfo;

// Progress messages (wParam / lParam): status texts are constant wide strings.
enum : UINT {
    WM_SMTP_STATUS = 0x8200,    // status text, 0
    WM_SMTP_PROGRESS = 0x8201,  // bytes sent, total
    WM_POP3_STATUS = 0x8202,    // status text, 0
    WM_POP3_PROGRESS = 0x8203,  // bytes received, expected total
};

// Error codes of GetMailLastError.
enum : int {
    MAILERR_NONE = -1,
    MAILERR_TIMEOUT = 0,
    MAILERR_HOST = 1,
    MAILERR_SOCKET = 2,
    MAILERR_CONNECT = 3,
    MAILERR_REFUSED = 4,
    MAILERR_LOGIN = 5,
    MAILERR_FORMAT = 6,
    MAILERR_TOOLARGE = 8,
    MAILERR_UNEXPECTED = 255,
    MAILERR_HELO = 256,
    MAILERR_AUTH = 257,
    MAILERR_MAILFROM = 258,
    MAILERR_RCPTTO = 259,
    MAILERR_DATA = 260,
    MAILERR_STAT = 512,
    MAILERR_LIST = 513,
    MAILERR_RETR = 514,
    MAILERR_TOP = 515,
    MAILERR_DELE = 516,
};

// 1 to 600 seconds; false (unchanged) otherwise.
bool SetMailTimeout(unsigned int seconds);
// The largest multi-line response (status line and body) that is read; a
// larger one fails its call with MAILERR_TOOLARGE. 256 MiB unless set; 0 is
// refused.
bool SetMailResponseLimit(size_t bytes);
size_t GetMailResponseLimit();
// Both reset the last error to -1.
int GetMailLastError();
CStringW GetMailLastErrorMessage();
CStringW GetMailErrorMessage(int code);
void LogoutMail(SOCKET sock, HWND wnd);

// ---- SMTP ----
SOCKET LoginSmtp(const CStringA& server, int port, HWND wnd);
// kind 1: AUTH LOGIN; 2 or 3: AUTH CRAM-MD5; anything else: AUTH PLAIN.
SOCKET LoginSmtpAuth(const CStringA& user, const CStringA& password, const CStringA& server, int port, int kind,
                     HWND wnd);
bool SendMail(SOCKET sock, SMailInfo* mail, HWND wnd, bool inMemory);

// ---- POP3 ----
// kind 2 or 3: APOP; anything else: USER and PASS.
SOCKET LoginPop3(const CStringA& user, const CStringA& password, const CStringA& server, int port, int kind,
                 HWND wnd);
int GetReceiveMailSize(SOCKET sock, HWND wnd);
bool ReceiveMail(SOCKET sock, int index, SMailInfo* mail, HWND wnd, bool inMemory);
bool ReceiveMailHeader(SOCKET sock, int index, SMailInfo* mail, HWND wnd);
bool RemoveReceiveMail(SOCKET sock, int index, HWND wnd);

namespace morv::mail {
// HMAC-MD5 of RFC 2104 as lowercase hexadecimal digits (the CRAM-MD5 response).
CStringA HmacMd5Hex(const CStringA& key, const unsigned char* data, int size);
CStringA Md5Hex(const CStringA& text);

// ---- the pieces the protocol functions are made of ----

// One reply on a connection: what arrives until the reply ends with CR LF and
// its last line is not an SMTP continuation line, at most 32,768 bytes. The
// whole reply must arrive within the mail time-out; a time-out records
// MAILERR_TIMEOUT. False also when the server closed without a byte.
bool ReceiveReply(SOCKET sock, CStringA& reply);

// A multi-line POP3 response: the status line with its CR LF and the body
// as sent, up to and including the end line ("."). True also when the
// server closed early, with what had arrived. Fails with MAILERR_TIMEOUT
// when the response does not arrive in time (the mail time-out, extended
// while data keeps coming at a sound rate), MAILERR_TOOLARGE beyond the
// response limit, MAILERR_UNEXPECTED on a socket failure.
bool ReceiveResponse(SOCKET sock, CStringA& status, std::string& body, HWND wnd);

// The framing of a multi-line response, fed with what each receive gives.
class ResponseReader {
public:
    enum State { more, complete, tooLarge };
    explicit ResponseReader(size_t limit) : m_limit(limit) {}
    State Feed(const char* data, size_t size);
    bool HasStatus() const { return m_statusDone; }
    // The status line with its CR LF; until that has arrived, all data so far.
    const std::string& Status() const { return m_status; }
    std::string& Body() { return m_body; }
    // The size the status line announces (see the progress messages).
    long Expected() const { return m_expected; }

private:
    bool Ended() const;

    size_t m_limit;
    std::string m_status;
    std::string m_body;
    bool m_statusDone = false;
    long m_expected = 0;
};

// A response body without its end line and with the byte-stuffed dots of
// RFC 1939 removed, in place.
void Unstuff(std::string& body);
// The message count of a STAT reply; 0 when the reply does not give it.
int StatCount(const CStringA& reply);
// The APOP timestamp of a greeting: from its first "<" up to its first ">",
// empty when ">" comes first; false when either is missing.
bool ApopStamp(const CStringA& greeting, CStringA& stamp);
// The answer to the CRAM-MD5 challenge in `reply` ("334 <Base64>"): Base64
// of the user name, a blank and the digest; empty when the reply holds no
// challenge. False when no digest could be made.
bool CramMd5Answer(const CStringA& user, const CStringA& password, const CStringA& reply, CStringA& answer);
}  // namespace morv::mail
