// The SMTP and POP3 clients: blocking sockets on the caller's thread, the
// module-wide time-out and last error, and progress messages posted to an
// optional window.
#pragma once

#include <cstdio>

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
}  // namespace morv::mail
