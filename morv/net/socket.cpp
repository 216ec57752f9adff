#include "morv/net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "morv/eventlog.h"
#include "platform/os/thread.h"

IMPLEMENT_DYNAMIC(SSocket, CObject)

namespace {

constexpr size_t kReadBlock = 65536;
constexpr int kMaxSelect = 64;
constexpr int kPollSliceMs = 20;

// The process-wide map from notification windows to sockets.
std::mutex g_mapMutex;
std::unordered_map<HWND, SSocket*>& SocketMap() {
    static std::unordered_map<HWND, SSocket*> map;
    return map;
}

SSocket* FindSocket(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_mapMutex);
    auto it = SocketMap().find(hwnd);
    return it == SocketMap().end() ? nullptr : it->second;
}

// The sockets whose windows belong to the calling thread.
std::vector<SSocket*> ThreadSockets() {
    const DWORD me = platform::os::CurrentThreadId();
    std::vector<SSocket*> out;
    std::lock_guard<std::mutex> lock(g_mapMutex);
    for (auto& [hwnd, s] : SocketMap()) {
        platform::os::Window* w = platform::os::WindowFromHandle(hwnd);
        if (w && w->ThreadId() == me) out.push_back(s);
    }
    return out;
}

const char16_t* EventName(int command) {
    switch (command) {
        case FD_READ: return u"FD_READ";
        case FD_WRITE: return u"FD_WRITE";
        case FD_OOB: return u"FD_OOB";
        case FD_ACCEPT: return u"FD_ACCEPT";
        case FD_CONNECT: return u"FD_CONNECT";
        case FD_CLOSE: return u"FD_CLOSE";
        default: return u"(null)";
    }
}

using Clock = std::chrono::steady_clock;

}  // namespace

// The hidden notification window of one socket.
class SSocket::Window : public platform::os::Window {
public:
    Window() { SetText(u"Socket Notification Sink"); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        return SSocket::SocketWindowProc(Handle(), message, wParam, lParam);
    }
};

SSocket::SSocket() = default;

SSocket::~SSocket() {
    SSocket::Close();
    m_pAesKey.reset();
}

// ---- opening and closing ------------------------------------------------------

BOOL SSocket::Create(UINT port, int type, const char16_t* address) {
    if (IsOpen()) return FALSE;
    const int fd = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        morv::net::SetLastErrorFromErrno();
        return FALSE;
    }
    m_nSocket = fd;
    if (port != 0) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<uint16_t>(port));
        sa.sin_addr.s_addr = htonl(INADDR_ANY);
        if (address && *address) {
            const std::string text = CStringW(address).ToUtf8();
            if (inet_pton(AF_INET, text.c_str(), &sa.sin_addr) != 1) {
                CloseHandleOnly();
                WSASetLastError(WSAEINVAL);
                return FALSE;
            }
        }
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
            const int e = morv::net::SetLastErrorFromErrno();
            CloseHandleOnly();
            WSASetLastError(e);
            return FALSE;
        }
    }
    m_nFlags &= ~FlagListening;
    return TRUE;
}

void SSocket::CloseHandleOnly() {
    if (m_nSocket != INVALID_SOCKET) ::close(static_cast<int>(m_nSocket));
    m_nSocket = INVALID_SOCKET;
}

// Every failure of an opening step: window, handle and receive file go, the
// error stays.
void SSocket::FailOpen() {
    const int e = WSAGetLastError();
    DestroySocketWindow();
    CloseHandleOnly();
    DeleteBufferFile();
    WSASetLastError(e);
}

BOOL SSocket::Connect(const char16_t* serverAddress, UINT port) {
    if (!IsOpen() && !Create()) return FALSE;
    const DWORD address = GetFirstHostIpV4(CStringW(serverAddress ? serverAddress : u""));
    if (address == 0) {
        WSASetLastError(WSAHOST_NOT_FOUND);
        FailOpen();
        return FALSE;
    }
    try {
        OnInitialSocket();
    } catch (CException& e) {
        SEventLog::ReportException(nullptr, nullptr, EVENTLOG_ERROR_TYPE, 0, &e,
                                   u"SSocket::Connect(LPCTSTR\tlpszServerAddress, UINT\tnPort)\nソケットの接続に失敗しました。");
        WSASetLastError(WSAECONNABORTED);
        FailOpen();
        return FALSE;
    }
    if (!CreateSocketWindow() || !AsyncSelect(FD_ALL_EVENTS)) {
        FailOpen();
        return FALSE;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr.s_addr = address;
    if (::connect(static_cast<int>(m_nSocket), reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) return TRUE;
    int e = morv::net::SetLastErrorFromErrno();
    while (e == WSAEWOULDBLOCK) {
        if (!PumpSocketMessage(FD_CONNECT)) {
            FailOpen();
            return FALSE;
        }
        e = WSAGetLastError();
    }
    if (e == 0) return TRUE;
    FailOpen();
    return FALSE;
}

BOOL SSocket::Listen(int backlog) {
    if (!IsOpen()) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    if (!CreateSocketWindow() || !AsyncSelect(FD_ALL_EVENTS)) {
        Close();
        return FALSE;
    }
    if (::listen(static_cast<int>(m_nSocket), backlog) != 0) {
        const int e = morv::net::SetLastErrorFromErrno();
        Close();
        WSASetLastError(e);
        return FALSE;
    }
    m_nFlags |= FlagListening;
    return TRUE;
}

BOOL SSocket::Accept(SSocket* socket, void* sockAddr, int* sockAddrLen) {
    if (!IsOpen() || !socket) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    const int fd = ::accept4(static_cast<int>(m_nSocket), reinterpret_cast<sockaddr*>(&sa), &len,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        morv::net::SetLastErrorFromErrno();
        return FALSE;
    }
    if (sockAddr && sockAddrLen) {
        const int n = std::min<int>(*sockAddrLen, static_cast<int>(sizeof sa));
        std::memcpy(sockAddr, &sa, static_cast<size_t>(std::max(n, 0)));
        *sockAddrLen = static_cast<int>(sizeof sa);
    }
    socket->Close();
    socket->m_nSocket = fd;
    try {
        socket->OnInitialSocket();
    } catch (CException& e) {
        SEventLog::ReportException(
            nullptr, nullptr, EVENTLOG_ERROR_TYPE, 0, &e,
            u"SSocket::Accept(SSocket* pSocket, SOCKADDR* lpSockAddr, int* lpSockAddrLen)\nソケットの接続許可に失敗しました。");
        WSASetLastError(WSAECONNABORTED);
        socket->FailOpen();
        return FALSE;
    }
    if (!socket->CreateSocketWindow() || !socket->AsyncSelect(FD_ALL_EVENTS)) {
        socket->FailOpen();
        return FALSE;
    }
    return TRUE;
}

BOOL SSocket::Attach(SOCKET handle) {
    if (handle == INVALID_SOCKET) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    const int fd = static_cast<int>(handle);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_nSocket = handle;
    if (!CreateSocketWindow() || !AsyncSelect(FD_ALL_EVENTS)) {
        const int e = WSAGetLastError();
        DestroySocketWindow();
        m_nSocket = INVALID_SOCKET;
        WSASetLastError(e);
        return FALSE;
    }
    return TRUE;
}

SOCKET SSocket::Detach() {
    if (IsOpen()) AsyncSelect(0);
    DestroySocketWindow();
    const SOCKET h = m_nSocket;
    m_nSocket = INVALID_SOCKET;
    return h;
}

BOOL SSocket::AsyncSelect(long events) {
    if (!IsOpen()) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    if (!(events & FD_READ)) {
        DeleteBufferFile();
        return TRUE;
    }
    if (m_hBufferFile < 0) {
        std::error_code ec;
        std::string path = (std::filesystem::temp_directory_path(ec) / "rcvXXXXXX").string();
        if (ec) path = "/tmp/rcvXXXXXX";
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) {
            const int err = errno;
            LogEvent(1, u"AsyncSelect(long lEvent)", u"バッファファイルの作成に失敗しました。\n", err);
            WSASetLastError(morv::net::ErrnoToWsa(err));
            return FALSE;
        }
        ::unlink(path.c_str());  // removed when closed; nobody else can open it
        m_hBufferFile = fd;
        m_nFileRead = m_nFileWrite = 0;
    }
    m_ReceiveBuffer.SetSize(2 * m_nBufferUnit);
    return TRUE;
}

void SSocket::Close() {
    if (IsOpen() && !IsListeningSocket()) {
        if (::shutdown(static_cast<int>(m_nSocket), SHUT_WR) != 0 && errno != ENOTCONN) {
            const int e = morv::net::ErrnoToWsa(errno);
            LogEvent(2, u"SSocket::Close()", u"ソケットを正常に閉じれませんでした!!", e);
        }
    }
    CloseHandleOnly();
    m_nFlags &= ~FlagListening;
    DestroySocketWindow();
    DeleteBufferFile();
}

void SSocket::Abort() {
    const int e = WSAGetLastError();
    if (m_nSocketWnd && m_ownerThread != platform::os::CurrentThreadId()) {
        // From another thread only the connection is shut down: a wait of the
        // owning thread ends and the owner closes the handle itself.
        if (IsOpen()) ::shutdown(static_cast<int>(m_nSocket), SHUT_RDWR);
        PostMessageW(m_nSocketWnd, WM_SOCKET_CLOSE, 0, static_cast<LPARAM>(e));
        return;
    }
    if (IsOpen()) ::shutdown(static_cast<int>(m_nSocket), SHUT_RDWR);
    CloseHandleOnly();
    DeleteBufferFile();
    PostOnce(this, WM_SOCKET_CLOSE, static_cast<UINT>(e));
    WSASetLastError(e);
}

// ---- window and map --------------------------------------------------------------

BOOL SSocket::CreateSocketWindow() {
    if (m_nSocketWnd) return TRUE;
    m_window = std::make_unique<Window>();
    m_nSocketWnd = m_window->Handle();
    m_ownerThread = m_window->ThreadId();
    m_bReceivePending = m_bClosePending = m_bNotifyPending = false;
    std::lock_guard<std::mutex> lock(g_mapMutex);
    SocketMap()[m_nSocketWnd] = this;
    return TRUE;
}

void SSocket::DestroySocketWindow() {
    if (m_nSocketWnd) DestroyWindow(m_nSocketWnd);  // WM_DESTROY takes the map entry out
    if (m_nSocketWnd) {
        std::lock_guard<std::mutex> lock(g_mapMutex);
        SocketMap().erase(m_nSocketWnd);
        m_nSocketWnd = nullptr;
    }
    // The window object itself stays until the next window or the socket's
    // end: this may run inside its own message handling.
}

void SSocket::DeleteBufferFile() {
    const UINT memoryUnread = m_nBufferWrite - m_nBufferRead;
    const ULONGLONG fileUnread = m_nFileWrite - m_nFileRead;
    if (memoryUnread || fileUnread) {
        // Sizes only: the unread bytes themselves may be anything and stay out of the log.
        CStringW text;
        text.Format(u"受信バッファにデータが残っています!!\r\nBufferSize = %d, BufFileSize = %d\r\n", memoryUnread,
                    static_cast<int>(std::min<ULONGLONG>(fileUnread, 0x7FFFFFFF)));
        LogEvent(2, u"SSocket::DeleteBufferFile()", text, 0);
    }
    m_ReceiveBuffer.RemoveAll();
    m_nBufferRead = m_nBufferWrite = 0;
    m_nFileRead = m_nFileWrite = 0;
    if (m_hBufferFile >= 0) ::close(m_hBufferFile);
    m_hBufferFile = -1;
}

void SSocket::PostOnce(SSocket* socket, UINT message, UINT errorCode) {
    if (!socket->m_nSocketWnd) return;
    bool& pending = message == WM_SOCKET_RECEIVE ? socket->m_bReceivePending : socket->m_bClosePending;
    if (pending) return;
    pending = true;
    PostMessageW(socket->m_nSocketWnd, message, 0, static_cast<LPARAM>(errorCode));
}

void SSocket::PostReceiveMessage(UINT errorCode) { PostOnce(this, WM_SOCKET_RECEIVE, errorCode); }
void SSocket::PostCloseMessage(UINT errorCode) { PostOnce(this, WM_SOCKET_CLOSE, errorCode); }

void SSocket::PostNotifyMessage(UINT event, UINT errorCode) {
    if (!m_nSocketWnd) return;
    PostMessageW(m_nSocketWnd, WM_SOCKET_NOTIFY, static_cast<WPARAM>(m_nSocket),
                 static_cast<LPARAM>((errorCode << 16) | (event & 0xFFFF)));
}

int SSocket::PumpWaitMessage() {
    std::vector<SSocket*> sockets;
    {
        std::lock_guard<std::mutex> lock(g_mapMutex);
        for (auto& [hwnd, s] : SocketMap()) sockets.push_back(s);
    }
    int n = 0;
    for (SSocket* s : sockets)
        if (s->m_hBufferFile >= 0 && s->m_nFileRead < s->m_nFileWrite) {
            s->PostReceiveMessage(0);
            ++n;
        }
    return n;
}

int SSocket::PumpSocketEvents(int milliseconds) {
    std::vector<SSocket*> sockets;
    std::vector<pollfd> fds;
    for (SSocket* s : ThreadSockets()) {
        if (!s->IsOpen() || s->m_bNotifyPending) continue;
        sockets.push_back(s);
        fds.push_back({static_cast<int>(s->m_nSocket), POLLIN, 0});
    }
    int posted = 0;
    if (!fds.empty() && ::poll(fds.data(), fds.size(), std::max(milliseconds, 0)) > 0) {
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            SSocket* s = sockets[i];
            s->m_bNotifyPending = true;
            s->PostNotifyMessage(s->IsListeningSocket() ? FD_ACCEPT : FD_READ, 0);
            ++posted;
        }
    } else if (fds.empty() && milliseconds > 0) {
        platform::os::Sleep(static_cast<DWORD>(std::min(milliseconds, kPollSliceMs)));
    }
    // Dispatch what is pending for the thread's socket windows.
    for (int round = 0; round < 1000; ++round) {
        bool any = false;
        for (SSocket* s : ThreadSockets()) {
            MSG msg;
            const HWND hwnd = s->m_nSocketWnd;
            if (!hwnd || !PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE)) continue;
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return posted;
            }
            DispatchMessageW(&msg);
            any = true;
            break;  // the list may have changed
        }
        if (!any) break;
    }
    return posted;
}

LRESULT SSocket::SocketWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    SSocket* s = FindSocket(hwnd);
    if (!s) return 0;
    switch (message) {
        case WM_DESTROY: {
            std::lock_guard<std::mutex> lock(g_mapMutex);
            SocketMap().erase(hwnd);
            s->m_nSocketWnd = nullptr;
            return 0;
        }
        case WM_SOCKET_NOTIFY:
            s->m_bNotifyPending = false;
            if (s->IsOpen())
                return s->OnSocketNotify(static_cast<int>(lParam & 0xFFFF), static_cast<int>((lParam >> 16) & 0xFFFF));
            return 0;
        case WM_SOCKET_DEAD:
            s->OnClose(WSAEHOSTDOWN);
            return 0;
        case WM_SOCKET_RECEIVE:
            s->m_bReceivePending = false;
            if (!s->IsBufferEmpty()) s->OnReceive(static_cast<int>(lParam));
            if (FindSocket(hwnd) != s) return 0;  // closed by the handler
            if (!s->IsBufferEmpty())
                s->PostReceiveMessage(0);
            else if (!s->IsOpen())
                s->PostCloseMessage(WSAECONNRESET);  // the peer left and everything has been read
            return 0;
        case WM_SOCKET_CLOSE:
            s->m_bClosePending = false;
            s->OnClose(static_cast<int>(lParam));
            return 0;
        default:
            return 0;
    }
}

LRESULT SSocket::OnSocketNotify(int event, int errorCode) {
    switch (event) {
        case FD_READ:
            if (IsListeningSocket()) return 0;
            HandleReadable();
            if (!IsOpen()) return 0;
            if (!IsBufferEmpty()) PostReceiveMessage(static_cast<UINT>(errorCode));
            return 0;
        case FD_ACCEPT:
            OnAccept(errorCode);
            return 0;
        case FD_CLOSE:
            if (IsOpen()) ::shutdown(static_cast<int>(m_nSocket), SHUT_WR);
            CloseHandleOnly();
            PostCloseMessage(static_cast<UINT>(errorCode));
            return 0;
        case FD_WRITE:
        case FD_OOB:
        case FD_CONNECT:
            return 0;
        default: {
            CStringW text;
            text.Format(u"SSocket::OnSocketNotify()\r\nnCommand = %08X", event);
            SEventLog::ReportEventW(nullptr, nullptr, EVENTLOG_WARNING_TYPE, 0, 0, text);
            return 0;
        }
    }
}

// One receive into the receive file, as a read notice does it.
void SSocket::HandleReadable() {
    const int r = ReceiveBufferFile();
    if (r == 0) {
        if (IsBufferEmpty()) PostCloseMessage(WSAECONNRESET);
    } else if (r < 0) {
        Abort();
    }
}

// ---- options ------------------------------------------------------------------------

BOOL SSocket::EnableCompress(BOOL enable) {
    if (enable)
        m_nFlags |= FlagCompress;
    else
        m_nFlags &= ~FlagCompress;
    return TRUE;
}

BOOL SSocket::EnableCryptogram(const SAesKeyBase<8>* key) {
    if (key) {
        if (!m_pAesKey) m_pAesKey = std::make_unique<SAesKeyBase<8>>();
        *m_pAesKey = *key;
    } else {
        m_pAesKey.reset();
    }
    return TRUE;
}

int SSocket::SetTimeout(int seconds) {
    if (seconds < 0 || seconds > 65535) return -1;
    m_nTimeout = seconds;
    return seconds;
}

BOOL SSocket::IOCtl(long command, DWORD* argument) {
    if (!IsOpen() || !argument) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    int value = static_cast<int>(*argument);
    if (::ioctl(static_cast<int>(m_nSocket), static_cast<unsigned long>(command), &value) != 0) {
        morv::net::SetLastErrorFromErrno();
        return FALSE;
    }
    *argument = static_cast<DWORD>(value);
    return TRUE;
}

int SSocket::WaitLimitMs() const { return (m_nTimeout > 0 ? m_nTimeout : kDefaultTimeout) * 1000; }

namespace {
BOOL AddressOf(SOCKET s, bool peer, CStringW& address, UINT& port) {
    if (s == INVALID_SOCKET) {
        WSASetLastError(WSAENOTCONN);
        return FALSE;
    }
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    const int r = peer ? ::getpeername(static_cast<int>(s), reinterpret_cast<sockaddr*>(&sa), &len)
                       : ::getsockname(static_cast<int>(s), reinterpret_cast<sockaddr*>(&sa), &len);
    if (r != 0) {
        morv::net::SetLastErrorFromErrno();
        return FALSE;
    }
    address = morv::net::AddressText(sa.sin_addr.s_addr);
    port = ntohs(sa.sin_port);
    return TRUE;
}
}  // namespace

BOOL SSocket::GetPeerName(CStringW& address, UINT& port) const { return AddressOf(m_nSocket, true, address, port); }
BOOL SSocket::GetSockName(CStringW& address, UINT& port) const { return AddressOf(m_nSocket, false, address, port); }

void SSocket::OnInitialSocket() {
    struct Option {
        int name;
        int value;
        const char16_t* text;
    } options[] = {
        {SO_RCVBUF, 262144, u"受信バッファサイズの設定に失敗しました。"},
        {SO_SNDBUF, 524288, u"送信バッファサイズの設定に失敗しました。"},
    };
    for (const Option& o : options)
        if (::setsockopt(static_cast<int>(m_nSocket), SOL_SOCKET, o.name, &o.value, sizeof o.value) != 0)
            LogEvent(2, u"SSocket::OnInitialSocket()", o.text, morv::net::ErrnoToWsa(errno));
    const timeval none{};
    if (::setsockopt(static_cast<int>(m_nSocket), SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none) != 0)
        LogEvent(2, u"SSocket::OnInitialSocket()", u"受信タイムアウトの設定に失敗しました。", morv::net::ErrnoToWsa(errno));
    if (::setsockopt(static_cast<int>(m_nSocket), SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none) != 0)
        LogEvent(2, u"SSocket::OnInitialSocket()", u"送信タイムアウトの設定に失敗しました。", morv::net::ErrnoToWsa(errno));
}

BOOL SSocket::IsBufferEmpty() const {
    return m_nBufferRead >= m_nBufferWrite && m_nFileRead >= m_nFileWrite;
}

void SSocket::LogEvent(int type, const char16_t* function, const char16_t* message, int errorCode) const {
    CStringW address = u"不明";
    UINT port = 0;
    const int saved = WSAGetLastError();
    if (IsOpen()) {
        CStringW a;
        UINT p = 0;
        if (AddressOf(m_nSocket, true, a, p)) {
            address = a;
            port = p;
        }
    }
    CStringW text;
    text.Format(u"%s\r\n%s\r\n\r\nSocketHandle = 0x%p\r\nPeerServer = %s\r\nPeerPort = %d\r\nErrorCode = %d\r\nErrorMessage = %s",
                function, message, reinterpret_cast<void*>(m_nSocket), address.GetString(), static_cast<int>(port),
                errorCode, SEventLog::GetErrorMessage(static_cast<DWORD>(errorCode)).GetString());
    SEventLog::ReportEventW(nullptr, nullptr, static_cast<WORD>(type), 0, 0, text);
    WSASetLastError(saved);
}

// ---- waiting -------------------------------------------------------------------------

BOOL SSocket::PumpSocketMessage(int command) {
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(WaitLimitMs());
    m_bBlocking = TRUE;
    int resultError = 0;
    bool ok = false;
    bool done = false;
    auto finish = [&](bool success, int error) {
        ok = success;
        resultError = error;
        done = true;
    };

    while (!done) {
        // Socket notices queued for this thread.
        MSG msg;
        while (!done && PeekMessageW(&msg, nullptr, WM_SOCKET_NOTIFY, WM_SOCKET_DEAD, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                finish(false, 0);
                break;
            }
            SSocket* s = FindSocket(msg.hwnd);
            if (!s) {
                if (!platform::os::PreTranslate(&msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
                continue;
            }
            if (msg.message == WM_SOCKET_DEAD) {
                if (s == this)
                    finish(false, 0);
                else
                    PostOnce(s, WM_SOCKET_CLOSE, WSAENOTCONN);
                continue;
            }
            s->m_bNotifyPending = false;
            const int event = static_cast<int>(msg.lParam & 0xFFFF);
            const int error = static_cast<int>((msg.lParam >> 16) & 0xFFFF);
            if (s == this && event == command) {
                finish(true, error);
            } else if (event == FD_READ) {
                if (s->IsListeningSocket()) continue;
                const int r = s->ReceiveBufferFile();
                if (r < 0) {
                    s->Abort();
                } else if (r > 0) {
                    if (!s->IsBufferEmpty()) PostOnce(s, WM_SOCKET_RECEIVE, 0);
                } else if (s->IsBufferEmpty()) {
                    PostOnce(s, WM_SOCKET_CLOSE, WSAECONNRESET);
                    if (s == this) finish(true, 0);
                }
            } else if (event == FD_ACCEPT) {
                s->OnAccept(error);
            } else if (event == FD_CLOSE) {
                if (s == this)
                    finish(false, 0);
                else
                    PostOnce(s, WM_SOCKET_CLOSE, static_cast<UINT>(error));
            }
        }
        if (done) break;

        // Readiness of this socket; while waiting to write, the thread's other
        // sockets keep receiving so that a peer on this thread cannot stall us.
        if (!IsOpen()) {
            finish(false, 0);
            break;
        }
        std::vector<pollfd> fds;
        std::vector<SSocket*> others;
        short want = 0;
        if (command == FD_READ || command == FD_CLOSE) want = POLLIN;
        if (command == FD_WRITE || command == FD_CONNECT) want = POLLOUT;
        if (command == FD_ACCEPT) want = POLLIN;
        fds.push_back({static_cast<int>(m_nSocket), want, 0});
        if (command == FD_WRITE) {
            for (SSocket* s : ThreadSockets()) {
                if (s == this || !s->IsOpen() || s->IsListeningSocket() || others.size() >= kMaxSelect - 1) continue;
                others.push_back(s);
                fds.push_back({static_cast<int>(s->m_nSocket), POLLIN, 0});
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            finish(false, 0);
            break;
        }
        const int slice = static_cast<int>(std::min<long long>(left, kPollSliceMs));
        if (::poll(fds.data(), fds.size(), slice) < 0 && errno != EINTR) {
            finish(false, 0);
            break;
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            SSocket* s = others[i - 1];
            const int r = s->ReceiveBufferFile();
            if (r < 0)
                s->Abort();
            else if (r == 0 && s->IsBufferEmpty())
                PostOnce(s, WM_SOCKET_CLOSE, 0);
            else if (!s->IsBufferEmpty())
                PostOnce(s, WM_SOCKET_RECEIVE, 0);
        }
        const short got = fds[0].revents;
        if (!got) continue;
        if (command == FD_CONNECT) {
            int soError = 0;
            socklen_t len = sizeof soError;
            ::getsockopt(static_cast<int>(m_nSocket), SOL_SOCKET, SO_ERROR, &soError, &len);
            finish(true, soError ? morv::net::ErrnoToWsa(soError) : 0);
        } else if (command == FD_CLOSE) {
            const int r = ReceiveBufferFile();
            if (r == 0)
                finish(true, 0);
            else if (r < 0)
                finish(false, 0);
        } else {
            finish(true, 0);
        }
    }

    if (!ok) {
        m_bBlocking = FALSE;
        WSASetLastError(WSAETIMEDOUT);
        return FALSE;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (seconds > 0.5) {
        CStringW text;
        text.Format(u"(int nCommand)\r\n関数の終了までに0.5秒以上かかりました。\r\n Command = %s\r\n Time = %.2f秒",
                    EventName(command), seconds);
        LogEvent(2, u"SSocket::PumpSocketMessage()", text, resultError);
    }
    m_bBlocking = FALSE;
    WSASetLastError(resultError);
    return TRUE;
}

BOOL SSocket::PumpReceiveBufferFile() {
    std::vector<SSocket*> sockets;
    std::vector<pollfd> fds;
    for (SSocket* s : ThreadSockets()) {
        if (!s->IsOpen() || s->IsListeningSocket() || fds.size() >= static_cast<size_t>(kMaxSelect)) continue;
        sockets.push_back(s);
        fds.push_back({static_cast<int>(s->m_nSocket), POLLIN, 0});
    }
    if (fds.empty() || ::poll(fds.data(), fds.size(), 0) < 0) return FALSE;
    for (size_t i = 0; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        SSocket* s = sockets[i];
        const int r = s->ReceiveBufferFile();
        if (r < 0)
            s->Abort();
        else if (r == 0 && s->IsBufferEmpty())
            PostOnce(s, WM_SOCKET_CLOSE, 0);
        else if (!s->IsBufferEmpty())
            PostOnce(s, WM_SOCKET_RECEIVE, static_cast<UINT>(WSAGetLastError()));
    }
    return TRUE;
}

// ---- the receive file --------------------------------------------------------------

int SSocket::ReceiveBufferFile() {
    if (!IsOpen()) return 0;
    if (m_hBufferFile < 0) {
        WSASetLastError(WSAENOBUFS);
        return -1;
    }
    std::unique_ptr<BYTE[]> block(new BYTE[kReadBlock]);
    const ssize_t n = ::recv(static_cast<int>(m_nSocket), block.get(), kReadBlock, 0);
    if (n < 0) {
        const int e = morv::net::SetLastErrorFromErrno();
        return e == WSAEWOULDBLOCK || e == WSAEINTR ? 1 : -1;
    }
    if (n == 0) {
        CloseHandleOnly();
        return 0;
    }
    size_t done = 0;
    while (done < static_cast<size_t>(n)) {
        const ssize_t w = ::pwrite(m_hBufferFile, block.get() + done, static_cast<size_t>(n) - done,
                                   static_cast<off_t>(m_nFileWrite + done));
        if (w <= 0) {
            if (w < 0 && errno == EINTR) continue;
            WSASetLastError(WSAENOBUFS);
            return -1;
        }
        done += static_cast<size_t>(w);
    }
    m_nFileWrite += static_cast<ULONGLONG>(n);
    return 2;
}

bool SSocket::ReadFileBytes(ULONGLONG offset, BYTE* out, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t r = ::pread(m_hBufferFile, out + done, count - done, static_cast<off_t>(offset + done));
        if (r <= 0) {
            if (r < 0 && errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(r);
    }
    return true;
}

bool SSocket::TruncateIfConsumed() {
    if (m_nFileRead < m_nFileWrite) return true;
    if (m_hBufferFile >= 0 && ::ftruncate(m_hBufferFile, 0) != 0) return false;
    m_nFileRead = m_nFileWrite = 0;
    return true;
}

int SSocket::ReceiveBuffer(BYTE* buffer, UINT& room, int maxFrames) {
    const UINT roomIn = room;
    const size_t available = static_cast<size_t>(std::min<ULONGLONG>(m_nFileWrite - m_nFileRead, kReadBlock));
    if (available < SocketBuffer::kHeaderSize || m_hBufferFile < 0) {
        room = 0;
        return 0;
    }
    std::unique_ptr<BYTE[]> bytes(new BYTE[available]);
    if (!ReadFileBytes(m_nFileRead, bytes.get(), available)) {
        WSASetLastError(WSAENOBUFS);
        return -1;
    }
    size_t pos = 0;
    UINT produced = 0;
    bool decoded = false;
    UINT needed = 0;
    int frames = 0;
    while (available - pos >= SocketBuffer::kHeaderSize && frames < maxFrames) {
        const int total = PeekSocketBuffer(bytes.get() + pos, available - pos);
        if (total < 0) {
            // A header no peer of ours writes: the stream cannot be followed.
            WSASetLastError(WSAECONNABORTED);
            return -1;
        }
        if (total == 0) break;  // incomplete
        const SocketBuffer* frame = SocketBuffer::View(bytes.get() + pos);
        if (produced + frame->GetLength() > roomIn) {
            if (!decoded) needed = frame->GetLength();
            break;
        }
        if (!DecodeSocketBuffer(frame, buffer + produced, m_pAesKey.get())) {
            const WORD mode = frame->GetMode() & 0x0F;
            const bool noKey = !m_pAesKey && (mode == SOCKET_MODE_AES || mode == SOCKET_MODE_RUNLENGTH_AES);
            WSASetLastError(noKey ? WSAEWOULDBLOCK : WSAECONNABORTED);
            return -1;
        }
        produced += frame->GetLength();
        m_nFileRead += static_cast<ULONGLONG>(total);
        pos += static_cast<size_t>(total);
        decoded = true;
        ++frames;
    }
    if (!decoded) room = needed;
    if (!TruncateIfConsumed()) {
        WSASetLastError(WSAENOBUFS);
        return -1;
    }
    return static_cast<int>(produced);
}

// ---- transfer ---------------------------------------------------------------------------

// A socket whose peer has gone still hands out what it holds; a closed,
// empty one fails with WSAENOTCONN. Makes sure of the memory buffer.
bool SSocket::ReadyToReceive() {
    if (!IsOpen() && SSocket::IsBufferEmpty()) {
        WSASetLastError(WSAENOTCONN);
        return false;
    }
    if (m_ReceiveBuffer.GetSize() < static_cast<INT_PTR>(2 * m_nBufferUnit)) m_ReceiveBuffer.SetSize(2 * m_nBufferUnit);
    return true;
}

// A frame that cannot be decoded ends the connection (the stream cannot be
// followed past it); a failure of the receive file leaves it open.
int SSocket::DecodeFailed() {
    const int e = WSAGetLastError();
    if (e != WSAENOBUFS) {
        Abort();
        WSASetLastError(e);
    }
    return -1;
}

int SSocket::SendBuffer(SocketBuffer* frame) {
    if (!IsOpen()) {
        WSASetLastError(WSAENOTCONN);
        return -1;
    }
    const BYTE* p = reinterpret_cast<const BYTE*>(frame);
    const int total = frame->GetTotal();
    int sent = 0;
    while (sent < total) {
        const ssize_t n = ::send(static_cast<int>(m_nSocket), p + sent, static_cast<size_t>(total - sent), MSG_NOSIGNAL);
        if (n < 0) {
            const int e = morv::net::SetLastErrorFromErrno();
            if (e == WSAEINTR) continue;
            if (e == WSAEWOULDBLOCK) {
                if (!PumpSocketMessage(FD_WRITE)) {
                    Abort();
                    return -1;
                }
                continue;
            }
            LogEvent(1, u"SSocket::SendBuffer()", u"WSASend()に失敗しました!!", e);
            WSASetLastError(e);
            Abort();
            return -1;
        }
        if (n == 0) {
            LogEvent(2, u"SSocket::SendBuffer()", u"接続相手によってソケットが正常に切断されています!!", WSAECONNRESET);
            Abort();
            return 0;
        }
        sent += static_cast<int>(n);
    }
    return sent;
}

int SSocket::Send(const void* buffer, int length, int flags) {
    if (flags & 1) {
        if (!IsOpen()) {
            WSASetLastError(WSAENOTCONN);
            return -1;
        }
        const ssize_t n = ::send(static_cast<int>(m_nSocket), buffer, static_cast<size_t>(std::max(length, 0)),
                                 MSG_OOB | MSG_NOSIGNAL);
        if (n < 0) {
            morv::net::SetLastErrorFromErrno();
            return -1;
        }
        return static_cast<int>(n);
    }
    if (!IsOpen()) {
        WSASetLastError(WSAENOTCONN);
        return -1;
    }
    SocketBuffer* frame =
        BuildSocketBuffer(static_cast<const BYTE*>(buffer), length, IsCompressEnabled(), m_pAesKey.get());
    if (!frame) {
        SEventLog::ReportEventW(nullptr, nullptr, EVENTLOG_ERROR_TYPE, 0, 0, u"SSocket::Send()\nバッファの作成に失敗しました!!");
        return -1;
    }
    const int total = frame->GetTotal();
    const int r = SendBuffer(frame);
    FreeSocketBuffer(frame);
    return r == total ? length : r;
}

int SSocket::Send(const void* buffer, int length, const SRsaKeyBase<32>* key) {
    if (!IsOpen()) {
        WSASetLastError(WSAENOTCONN);
        return -1;
    }
    SocketBuffer* frame = BuildRsaSocketBuffer(static_cast<const BYTE*>(buffer), length, key);
    if (!frame) {
        WSASetLastError(WSAENOBUFS);
        return -1;
    }
    const int total = frame->GetTotal();
    const int r = SendBuffer(frame);
    FreeSocketBuffer(frame);
    if (r == total) return length;
    if (r == 0) return 0;
    WSASetLastError(WSAENOBUFS);
    return -1;
}

int SSocket::Receive(void* buffer, int length, int flags) {
    if (flags & 1) {
        if (!IsOpen()) {
            WSASetLastError(WSAENOTCONN);
            return -1;
        }
        const ssize_t n = ::recv(static_cast<int>(m_nSocket), buffer, static_cast<size_t>(std::max(length, 0)), flags);
        if (n < 0) {
            morv::net::SetLastErrorFromErrno();
            return -1;
        }
        return static_cast<int>(n);
    }
    if (!ReadyToReceive()) return -1;
    if (length <= 0) return 0;
    BYTE* out = static_cast<BYTE*>(buffer);
    const UINT want = static_cast<UINT>(length);
    UINT got = 0;
    for (;;) {
        if (m_nBufferRead < m_nBufferWrite) {
            const UINT n = std::min(want - got, m_nBufferWrite - m_nBufferRead);
            std::memcpy(out + got, m_ReceiveBuffer.GetData() + m_nBufferRead, n);
            m_nBufferRead += n;
            got += n;
        } else {
            m_nBufferRead = m_nBufferWrite = 0;
            const int r = ReceiveBufferFile();
            if (r < 0) {
                Abort();
                return -1;
            }
            if (r == 0 && IsBufferEmpty()) return static_cast<int>(got);
            const UINT need = want - got;
            const UINT size = static_cast<UINT>(m_ReceiveBuffer.GetSize());
            UINT room;
            int produced;
            if (need <= size) {
                room = size;
                produced = ReceiveBuffer(m_ReceiveBuffer.GetData(), room);
                if (produced > 0) m_nBufferWrite = static_cast<UINT>(produced);
            } else {
                room = need;
                produced = ReceiveBuffer(out + got, room);
                if (produced > 0) got += static_cast<UINT>(produced);
            }
            if (produced < 0) return DecodeFailed();
            if (produced == 0) {
                if (room > size) {
                    m_ReceiveBuffer.SetSize(room);
                    continue;
                }
                if (!IsOpen()) return static_cast<int>(got);  // the rest of a frame will never come
                if (r == 1 && !PumpSocketMessage(FD_READ)) {
                    Abort();
                    return -1;
                }
                continue;
            }
        }
        if (got >= want) return static_cast<int>(got);
        if (got == 0) continue;
        if (m_nFileRead >= m_nFileWrite && m_nBufferRead >= m_nBufferWrite) return static_cast<int>(got);
    }
}

int SSocket::Receive(void* buffer, int length, const SRsaKeyBase<32>* key) {
    if (!ReadyToReceive()) return -1;
    const int r = ReceiveBufferFile();
    if (r < 0) {
        Abort();
        return -1;
    }
    if (r == 0 && SSocket::IsBufferEmpty()) return 0;
    const ULONGLONG unread = m_nFileWrite - m_nFileRead;
    if (unread < SocketBuffer::kHeaderSize) return 0;
    const size_t available = static_cast<size_t>(std::min<ULONGLONG>(unread, kReadBlock));
    std::unique_ptr<BYTE[]> bytes(new BYTE[available]);
    if (!ReadFileBytes(m_nFileRead, bytes.get(), available)) {
        WSASetLastError(WSAENOBUFS);
        return -1;
    }
    const int total = PeekSocketBuffer(bytes.get(), available);
    if (total <= 0) {
        WSASetLastError(WSAEWOULDBLOCK);
        return -1;
    }
    const int n = DecodeRsaSocketBuffer(SocketBuffer::View(bytes.get()), static_cast<BYTE*>(buffer), length, key);
    m_nFileRead += static_cast<ULONGLONG>(total);
    if (!TruncateIfConsumed()) {
        WSASetLastError(WSAENOBUFS);
        return -1;
    }
    return n;
}

int SSocket::ReceiveWithinFrame(void* buffer, int length) {
    if (!ReadyToReceive()) return -1;
    if (length <= 0) return 0;
    for (;;) {
        if (m_nBufferRead < m_nBufferWrite) {
            const UINT n = std::min(static_cast<UINT>(length), m_nBufferWrite - m_nBufferRead);
            std::memcpy(buffer, m_ReceiveBuffer.GetData() + m_nBufferRead, n);
            m_nBufferRead += n;
            return static_cast<int>(n);
        }
        m_nBufferRead = m_nBufferWrite = 0;
        const int r = ReceiveBufferFile();
        if (r < 0) {
            Abort();
            return -1;
        }
        if (r == 0 && SSocket::IsBufferEmpty()) return 0;
        UINT room = static_cast<UINT>(m_ReceiveBuffer.GetSize());
        const int produced = ReceiveBuffer(m_ReceiveBuffer.GetData(), room, 1);
        if (produced < 0) return DecodeFailed();
        if (produced > 0) {
            m_nBufferWrite = static_cast<UINT>(produced);
            continue;
        }
        if (room > static_cast<UINT>(m_ReceiveBuffer.GetSize())) {
            m_ReceiveBuffer.SetSize(room);
            continue;
        }
        if (m_nFileRead < m_nFileWrite && room != 0) continue;  // an empty frame was consumed
        if (!IsOpen()) return 0;
        if (r == 1 && !PumpSocketMessage(FD_READ)) {
            Abort();
            return -1;
        }
    }
}
