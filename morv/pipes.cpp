#include "morv/pipes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>

#include "platform/core/lasterror.h"
#include "platform/os/localsocket.h"
#include "platform/os/message.h"
#include "platform/os/thread.h"

namespace {

// The hidden window whose procedure calls the pipes' notification virtuals.
class PipeWindow : public platform::os::Window {
public:
    PipeWindow() { SetText(u"Morv Pipe Notification Window"); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Process-wide: pipes by handle and the hidden window. The workers read the
// map, so it is locked.
std::mutex gMapMutex;
std::map<HANDLE, CNamedPipe*> gPipes;
std::unique_ptr<PipeWindow> gWindow;
uintptr_t gNextHandle = 0x1000;

LRESULT PipeWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != CNamedPipe::WM_PIPE_NOTIFY && message != CNamedPipe::WM_PIPE_DESTROY) return 0;
    CNamedPipe* pipe = CNamedPipe::FromHandle(reinterpret_cast<HANDLE>(lParam));
    if (!pipe) return 0;  // closed meanwhile
    if (message == CNamedPipe::WM_PIPE_DESTROY) {
        pipe->OnDestroy(static_cast<unsigned>(wParam));
        return 0;
    }
    const int error = HIWORD(wParam);
    switch (LOWORD(wParam)) {
    case CNamedPipe::notifyConnect: pipe->OnConnect(error); break;
    case CNamedPipe::notifyRead: pipe->OnRead(error); break;
    case CNamedPipe::notifyWrite: pipe->OnWrite(error); break;
    case CNamedPipe::notifyClose: pipe->OnClose(error); break;
    default: break;
    }
    return 0;
}

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

void DrainWake(int fd) {
    char buf[64];
    while (read(fd, buf, sizeof buf) > 0) {
    }
}

}  // namespace

CNamedPipe::CNamedPipe() : m_hPipe(INVALID_HANDLE_VALUE), m_dwThreadID(0) {}

CNamedPipe::~CNamedPipe() { Close(); }

CNamedPipe* CNamedPipe::FromHandle(HANDLE pipe) {
    std::lock_guard lock(gMapMutex);
    auto it = gPipes.find(pipe);
    return it == gPipes.end() ? nullptr : it->second;
}

HWND CNamedPipe::GetNotifyWindow() {
    std::lock_guard lock(gMapMutex);
    return gWindow ? gWindow->Handle() : nullptr;
}

bool CNamedPipe::SetupPipeWnd() {
    std::lock_guard lock(gMapMutex);
    if (!gWindow) gWindow = std::make_unique<PipeWindow>();
    gPipes[m_hPipe] = this;
    return true;
}

void CNamedPipe::CleanupPipeWnd() {
    std::unique_ptr<PipeWindow> gone;
    {
        std::lock_guard lock(gMapMutex);
        gPipes.erase(m_hPipe);
        if (gPipes.empty()) gone = std::move(gWindow);
    }
}

void CNamedPipe::PostPipeNotify(WORD code, WORD error) {
    HWND wnd = GetNotifyWindow();
    if (wnd) PostMessageW(wnd, WM_PIPE_NOTIFY, MAKELONG(code, error), reinterpret_cast<LPARAM>(m_hPipe));
}

bool CNamedPipe::CreatePipeThread() {
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    m_stop = false;
    m_running = true;
    m_thread = std::thread([this] { Worker(); });
    return true;
}

// Gives the pipe its handle, registers it with the window and starts the worker.
BOOL CNamedPipe::Start() {
    {
        std::lock_guard lock(gMapMutex);
        m_hPipe = reinterpret_cast<HANDLE>(gNextHandle++);
    }
    SetupPipeWnd();
    if (!CreatePipeThread()) {
        DWORD error = ErrnoToLastError(errno);
        Close();
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CNamedPipe::CreatePipe(const char16_t* pipePath, DWORD mode, DWORD, DWORD) {
    Close();
    if ((mode & 3) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path = platform::os::PipeSocketPath(pipePath ? pipePath : u"");
    if (path.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    DWORD error = 0;
    m_messages = (mode & 4) != 0;
    m_listenFd = platform::os::ListenLocal(path, m_messages, &m_lockFd, &error);
    if (m_listenFd < 0) {
        SetLastError(error);
        return FALSE;
    }
    m_server = true;
    m_socketPath = path;
    m_canRead = (mode & PIPE_ACCESS_INBOUND) != 0;
    m_canWrite = (mode & PIPE_ACCESS_OUTBOUND) != 0;
    return Start();
}

BOOL CNamedPipe::ConnectPipe(const char16_t* pipePath, DWORD mode) {
    Close();
    std::string path = platform::os::PipeSocketPath(pipePath ? pipePath : u"");
    if (path.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    DWORD error = 0;
    int fd = platform::os::ConnectLocal(path, &m_messages, &error);
    if (fd < 0) {
        SetLastError(error);
        return FALSE;
    }
    {
        std::lock_guard lock(m_io);
        m_fd = fd;
        m_peerClosed = false;
        m_inbox.Clear();
        m_messageSizes.clear();
    }
    m_server = false;
    m_canRead = (mode & 1) != 0;
    m_canWrite = (mode & 2) != 0;
    return Start();
}

void CNamedPipe::StopWorker() {
    if (!m_thread.joinable()) return;
    m_stop = true;
    if (m_wake[1] >= 0) {
        char c = 1;
        (void)!write(m_wake[1], &c, 1);
    }
    m_thread.join();
    m_running = false;
}

void CNamedPipe::Close() {
    if (!IsOpen()) return;
    {
        // The peer reads the end of the data: a disconnection.
        std::lock_guard lock(m_io);
        if (m_fd >= 0) shutdown(m_fd, SHUT_RDWR);
    }
    StopWorker();
    {
        std::lock_guard lock(m_io);
        CloseFd(m_fd);
        m_inbox.Clear();
        m_messageSizes.clear();
        m_peerClosed = true;
    }
    m_arrived.notify_all();
    if (m_server && !m_socketPath.empty()) unlink(m_socketPath.c_str());
    CloseFd(m_listenFd);
    CloseFd(m_lockFd);  // gives the name free
    CleanupPipeWnd();
    CloseFd(m_wake[0]);
    CloseFd(m_wake[1]);
    m_hPipe = INVALID_HANDLE_VALUE;
    m_server = false;
    m_socketPath.clear();
}

void CNamedPipe::DropConnection() {
    std::lock_guard lock(m_io);
    CloseFd(m_fd);
    m_peerClosed = true;
    m_arrived.notify_all();
}

void CNamedPipe::Worker() {
    DWORD finalError = 0;
    std::vector<BYTE> buf(65536);
    while (!m_stop) {
        if (!FromHandle(m_hPipe)) break;
        int fd;
        {
            std::lock_guard lock(m_io);
            fd = m_fd;
        }
        // Waiting for a client (server), or for data; the wake pipe ends the wait.
        pollfd p[2] = {{fd >= 0 ? fd : (m_server ? m_listenFd : -1), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        int r = poll(p, 2, 5000);
        if (r < 0) {
            if (errno == EINTR) continue;
            finalError = ErrnoToLastError(errno);
            PostPipeNotify(notifyClose, static_cast<WORD>(finalError));
            break;
        }
        if (p[1].revents) {
            DrainWake(m_wake[0]);
            continue;
        }
        if (r == 0 || !p[0].revents) continue;  // time-out: the socket reports a lost peer itself
        if (fd < 0) {
            DWORD error = 0;
            int client = platform::os::AcceptLocal(m_listenFd, &error);
            if (client < 0) continue;  // another user's connection is refused
            {
                std::lock_guard lock(m_io);
                m_fd = client;
                m_peerClosed = false;
                m_inbox.Clear();
                m_messageSizes.clear();
            }
            PostPipeNotify(notifyConnect, 0);
            continue;
        }
        ssize_t n;
        if (m_messages) {
            ssize_t size = recv(fd, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
            if (size > static_cast<ssize_t>(buf.size())) buf.resize(static_cast<size_t>(size));
        }
        n = recv(fd, buf.data(), buf.size(), MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n > 0) {
            {
                std::lock_guard lock(m_io);
                m_inbox.Append(buf.data(), static_cast<size_t>(n));
                if (m_messages) m_messageSizes.push_back(static_cast<size_t>(n));
            }
            m_arrived.notify_all();
            PostPipeNotify(notifyRead, 0);
            continue;
        }
        // The peer closed: a server waits for the next client.
        DWORD error = n == 0 ? ERROR_BROKEN_PIPE : ErrnoToLastError(errno);
        DropConnection();
        PostPipeNotify(notifyClose, static_cast<WORD>(error));
    }
    if (finalError) {
        HWND wnd = GetNotifyWindow();
        if (wnd) PostMessageW(wnd, WM_PIPE_DESTROY, finalError, reinterpret_cast<LPARAM>(m_hPipe));
    }
    m_running = false;
}

bool CNamedPipe::SendAll(const void* data, size_t size, DWORD* error) {
    int fd;
    {
        // A duplicate, so the worker may drop the connection meanwhile.
        std::lock_guard lock(m_io);
        fd = m_fd >= 0 ? fcntl(m_fd, F_DUPFD_CLOEXEC, 0) : -1;
    }
    if (fd < 0) {
        *error = ERROR_PIPE_NOT_CONNECTED;
        return false;
    }
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    bool ok = true;
    while (done < size) {
        ssize_t n = send(fd, p + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = errno == EPIPE || errno == ECONNRESET ? ERROR_NO_DATA : ErrnoToLastError(errno);
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    close(fd);
    return ok;
}

BOOL CNamedPipe::WriteString(const char16_t* text) {
    if (!IsOpen()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!m_canWrite) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    std::u16string s(text ? text : u"");
    std::vector<BYTE> bytes;
    bytes.reserve((s.size() + 1) * 2);
    for (size_t i = 0; i <= s.size(); ++i) {
        char16_t c = i < s.size() ? s[i] : 0;
        bytes.push_back(static_cast<BYTE>(c & 0xff));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    DWORD error = 0;
    if (!SendAll(bytes.data(), bytes.size(), &error)) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

DWORD CNamedPipe::WriteData(const void* data, DWORD count) {
    if (!IsOpen() || !m_canWrite) {
        SetLastError(IsOpen() ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
        return 0xFFFFFFFFu;
    }
    if (count == 0) return 0;
    DWORD error = 0;
    if (!SendAll(data, count, &error)) {
        SetLastError(error);
        return 0xFFFFFFFFu;
    }
    return count;
}

BOOL CNamedPipe::ReadString(CStringW& text, BOOL* more) {
    if (more) *more = FALSE;
    if (!IsOpen() || !m_canRead) {
        SetLastError(IsOpen() ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::unique_lock lock(m_io);
    if (m_inbox.Empty()) {
        if (m_fd < 0) {
            SetLastError(m_peerClosed ? DWORD(ERROR_BROKEN_PIPE) : DWORD(ERROR_PIPE_NOT_CONNECTED));
            return FALSE;
        }
        return TRUE;
    }
    if (!m_messages && morv::pipes::FindTerminator(m_inbox, m_inbox.Size()) == std::string::npos) {
        // The rest of the string may be on its way: look once more.
        m_arrived.wait_for(lock, std::chrono::milliseconds(100), [&] {
            return morv::pipes::FindTerminator(m_inbox, m_inbox.Size()) != std::string::npos || m_fd < 0;
        });
    }
    bool partial = false;
    const std::u16string s = morv::pipes::TakeString(m_inbox, m_messageSizes, m_messages, partial);
    if (more && partial) *more = TRUE;
    text = CStringW(std::u16string_view(s));
    return TRUE;
}

DWORD CNamedPipe::ReadData(void* buffer, DWORD count) {
    if (!IsOpen() || !m_canRead) {
        SetLastError(IsOpen() ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
        return 0xFFFFFFFFu;
    }
    std::unique_lock lock(m_io);
    m_arrived.wait(lock, [this] { return !m_inbox.Empty() || m_fd < 0; });
    if (m_inbox.Empty()) {
        SetLastError(m_peerClosed ? DWORD(ERROR_BROKEN_PIPE) : DWORD(ERROR_PIPE_NOT_CONNECTED));
        return 0xFFFFFFFFu;
    }
    size_t available = m_messages ? m_messageSizes.front() : m_inbox.Size();
    size_t n = std::min<size_t>(count, available);
    if (n && buffer) std::memcpy(buffer, m_inbox.Data(), n);
    m_inbox.Consume(n);
    if (m_messages) {
        m_messageSizes.front() -= n;
        if (m_messageSizes.front() == 0) m_messageSizes.pop_front();
        else SetLastError(ERROR_MORE_DATA);
    }
    return static_cast<DWORD>(n);
}

BOOL CNamedPipe::TransactString(const char16_t* request, CStringW& reply) {
    if (!WriteString(request)) return FALSE;
    if (!WaitPipeNotify(notifyRead)) return FALSE;
    return ReadString(reply);
}

BOOL CNamedPipe::ImpersonateNamedPipeClient() {
    std::lock_guard lock(m_io);
    return m_server && m_fd >= 0 ? TRUE : FALSE;
}

bool CNamedPipe::WaitPipeNotify(WPARAM code) {
    for (;;) {
        HWND wnd = GetNotifyWindow();
        if (!IsWindow(wnd) || !m_running) return false;
        MSG msg;
        int r = GetMessageTimeout(&msg, wnd, 0, 0, 50);
        if (r < 0) continue;
        if (r == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the program's loop
            return false;
        }
        if (msg.message == WM_PIPE_DESTROY) return false;
        if (msg.message == WM_PIPE_NOTIFY && reinterpret_cast<HANDLE>(msg.lParam) == m_hPipe && msg.wParam == code)
            return true;
        if (!platform::os::PreTranslate(&msg)) DispatchMessageW(&msg);
    }
}

namespace morv::pipes {

void Inbox::Consume(size_t size) {
    m_head += std::min(size, Size());
    if (m_head == m_bytes.size()) {
        Clear();
    } else if (m_head >= 4096 && m_head >= m_bytes.size() - m_head) {
        // What is left is no larger than what was taken since the last move.
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<ptrdiff_t>(m_head));
        m_head = 0;
    }
}

size_t FindTerminator(const Inbox& inbox, size_t limit) {
    const BYTE* p = inbox.Data();
    for (size_t i = 0; i + 1 < limit; i += 2)
        if (p[i] == 0 && p[i + 1] == 0) return i;
    return std::string::npos;
}

std::u16string TakeString(Inbox& inbox, std::deque<size_t>& messageSizes, bool messages, bool& more) {
    more = false;
    if (inbox.Empty()) return {};
    const size_t limit = messages && !messageSizes.empty() ? std::min(messageSizes.front(), inbox.Size()) : inbox.Size();
    const size_t end = FindTerminator(inbox, limit);
    size_t units, consumed;
    if (end != std::string::npos) {
        units = end / 2;
        consumed = end + 2;
    } else {
        units = limit / 2;
        consumed = messages ? limit : units * 2;
        more = !messages;
    }
    const BYTE* p = inbox.Data();
    std::u16string s(units, u'\0');
    for (size_t i = 0; i < units; ++i) s[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    inbox.Consume(consumed);
    if (messages && !messageSizes.empty()) {
        messageSizes.front() -= consumed;
        if (messageSizes.front() == 0) messageSizes.pop_front();
    }
    return s;
}

}  // namespace morv::pipes
