// SSocket: the library's TCP socket with framed transfers.
//
// Each send turns one block into one frame (see socketbuffer.h) and each
// framed receive decodes whole frames back into the caller's bytes. Bytes
// that arrive are appended to a temporary receive file of the socket (made
// exclusively and removed at once, so nothing else can open it), so an
// unread backlog does not grow the process's memory.
//
// Notifications: every open socket has a hidden notification window that
// belongs to the thread that opened it. The thread's message loop calls
// SSocket::PumpSocketEvents, which looks at the thread's sockets and posts
// the socket events (0x0373: wParam the handle, lParam the event and error)
// to their windows; dispatching them moves arriving bytes into the receive
// files and posts WM_APP ("data is waiting", handled by OnReceive) and
// WM_APP + 1 ("the connection has ended", handled by OnClose), at most one
// of each pending per socket.
//
// Every wait is bounded by the socket's wait limit (SetTimeout, 30 s at
// first; 0 stands for that default), including a framed receive that waits
// for data. Problems are written to the event log (type 1 errors, 2
// warnings) and reported through the result and the thread's last error;
// payload bytes are never written to the log.
#pragma once

#include <cstdint>
#include <memory>

#include "morv/crypt/aes.h"
#include "morv/crypt/rsakey.h"
#include "morv/net/socketbuffer.h"
#include "morv/net/winsock.h"
#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/os/message.h"

constexpr UINT WM_SOCKET_NOTIFY = 0x0373;
constexpr UINT WM_SOCKET_DEAD = 0x0374;
constexpr UINT WM_SOCKET_RECEIVE = WM_APP;
constexpr UINT WM_SOCKET_CLOSE = WM_APP + 1;

class SSocket : public CObject {
    DECLARE_DYNAMIC(SSocket)
public:
    enum : int { FlagCompress = 1, FlagListening = 4 };
    static constexpr int kDefaultTimeout = 30;
    static constexpr UINT kBufferUnit = 24576;

    SSocket();
    ~SSocket() override;
    SSocket(const SSocket&) = delete;
    SSocket& operator=(const SSocket&) = delete;

    // ---- opening and closing ----
    // A new IPv4 socket (SOCK_STREAM); with a port, bound to it on address
    // (numeric IPv4, any when null). FALSE at once when already open.
    BOOL Create(UINT port = 0, int type = 1 /* SOCK_STREAM */, const char16_t* address = nullptr);
    // Resolves, prepares (OnInitialSocket), makes the window and connects,
    // waiting at most the wait limit.
    BOOL Connect(const char16_t* serverAddress, UINT port);
    BOOL Listen(int backlog = 5);
    // Accepts one pending connection into socket (FALSE when none waits).
    BOOL Accept(SSocket* socket, void* sockAddr = nullptr, int* sockAddrLen = nullptr);
    BOOL Attach(SOCKET handle);
    SOCKET Detach();
    BOOL AsyncSelect(long events = FD_ALL_EVENTS);
    virtual void Close();
    // Hard close: the window stays and the close notice follows. Called from
    // another thread it shuts the connection down, which ends a wait of the
    // owning thread, and posts the close notice to it.
    void Abort();

    // ---- transfer ----
    int Send(const void* buffer, int length, int flags = 0);
    int Send(const void* buffer, int length, const SRsaKeyBase<32>* key);
    int Receive(void* buffer, int length, int flags = 0);
    int Receive(void* buffer, int length, const SRsaKeyBase<32>* key);

    // ---- options and queries ----
    BOOL EnableCompress(BOOL enable);
    BOOL IsCompressEnabled() const { return (m_nFlags & FlagCompress) != 0; }
    // Copies the key; null switches encryption off.
    BOOL EnableCryptogram(const SAesKeyBase<8>* key);
    BOOL IsCryptogramEnabled() const { return m_pAesKey != nullptr; }
    // 0 to 65535 seconds (0: the default limit); -1 and no change otherwise.
    int SetTimeout(int seconds);
    int GetTimeout() const { return m_nTimeout; }
    BOOL IsListeningSocket() const { return (m_nFlags & FlagListening) != 0; }
    // FIONREAD (bytes waiting on the connection) and FIONBIO (non-blocking
    // mode on or off); FALSE when closed or the call fails.
    BOOL IOCtl(long command, DWORD* argument);
    BOOL GetPeerName(CStringW& address, UINT& port) const;
    BOOL GetSockName(CStringW& address, UINT& port) const;
    SOCKET GetHandle() const { return m_nSocket; }
    HWND GetSocketWindow() const { return m_nSocketWnd; }

    // ---- virtual operations ----
    virtual BOOL IsOpen() const { return m_nSocket != INVALID_SOCKET; }
    virtual BOOL IsBufferEmpty() const;
    virtual BOOL IsBlocking() const { return m_bBlocking; }
    virtual void OnInitialSocket();
    virtual void OnAccept(int errorCode) { (void)errorCode; }
    virtual void OnClose(int errorCode) { (void)errorCode; }
    virtual void OnReceive(int errorCode) { (void)errorCode; }
    virtual LRESULT OnSocketNotify(int event, int errorCode);

    // ---- notices ----
    void PostReceiveMessage(UINT errorCode);
    void PostCloseMessage(UINT errorCode);
    void PostNotifyMessage(UINT event, UINT errorCode);
    // Posts WM_APP to every socket with unread data; their number.
    static int PumpWaitMessage();
    // Looks at the calling thread's open sockets (waiting at most
    // milliseconds for one to become ready) and posts their socket events;
    // then dispatches the thread's pending socket messages. The number of
    // events posted.
    static int PumpSocketEvents(int milliseconds);

    // Framed receive that never goes past the end of one frame: serves what
    // is left of the current frame, else waits for the next whole frame and
    // serves from it. A reader that stops at a frame boundary (the end of a
    // transfer) thus never takes bytes of the next transfer. Same results as
    // Receive.
    int ReceiveWithinFrame(void* buffer, int length);

    // Bytes waiting in the receive file (tests and diagnostics).
    ULONGLONG GetUnreadFileBytes() const { return m_nFileWrite - m_nFileRead; }

protected:
    BOOL CreateSocketWindow();
    void DestroySocketWindow();
    void DeleteBufferFile();
    // Waits for the event on this socket within the wait limit.
    BOOL PumpSocketMessage(int command);
    static BOOL PumpReceiveBufferFile();
    // 1 nothing to read now, 2 bytes appended, 0 the peer has closed, -1 error.
    int ReceiveBufferFile();
    // Decodes whole frames (at most maxFrames) from the receive file.
    int ReceiveBuffer(BYTE* buffer, UINT& room, int maxFrames = 0x7FFFFFFF);
    int SendBuffer(SocketBuffer* frame);
    void LogEvent(int type, const char16_t* function, const char16_t* message, int errorCode) const;
    static LRESULT SocketWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    SOCKET m_nSocket = INVALID_SOCKET;
    HWND m_nSocketWnd = nullptr;
    int m_nFlags = 0;
    int m_nTimeout = kDefaultTimeout;
    std::unique_ptr<SAesKeyBase<8>> m_pAesKey;
    int m_hBufferFile = -1;
    ULONGLONG m_nFileRead = 0;
    ULONGLONG m_nFileWrite = 0;
    CByteArray m_ReceiveBuffer;
    UINT m_nBufferRead = 0;
    UINT m_nBufferWrite = 0;
    UINT m_nBufferUnit = kBufferUnit;
    BOOL m_bBlocking = FALSE;

private:
    class Window;
    friend class Window;
    void CloseHandleOnly();
    void FailOpen();
    int WaitLimitMs() const;
    bool ReadFileBytes(ULONGLONG offset, BYTE* out, size_t count);
    bool TruncateIfConsumed();
    void HandleReadable();
    bool ReadyToReceive();
    int DecodeFailed();
    static void PostOnce(SSocket* socket, UINT message, UINT errorCode);

    std::unique_ptr<Window> m_window;
    DWORD m_ownerThread = 0;
    bool m_bReceivePending = false;
    bool m_bClosePending = false;
    bool m_bNotifyPending = false;
    bool m_bConnecting = false;
};
