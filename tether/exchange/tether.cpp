#include "tether/exchange/tether.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "jobbook/project/buildingtable.h"
#include "jobbook/project/projecttable.h"
#include "morv/guid.h"
#include "morv/registry.h"
#include "platform/db/database.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sockets need no start-up of their own here; the check is that one can be made.
bool DefaultStartup() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::atomic<CTether::StartupFunction> g_startup{&DefaultStartup};
std::mutex g_startupMutex;
bool g_initOnce = false;

// The admitted pairs (module type, request type) as module * 2^32 + request.
const std::set<uint64_t>& ValidMessageNumbers() {
    static const std::set<uint64_t> numbers = [] {
        auto key = [](uint64_t module, uint64_t request) { return module << 32 | request; };
        return std::set<uint64_t>{key(5, 11), key(5, 12), key(6, 11), key(6, 12), key(7, 11)};
    }();
    return numbers;
}

// Pending input is read away (at most this much, without waiting) before a
// served connection closes, so that the reply is not cut by a reset.
constexpr size_t kDrainLimit = 65536;
// A listening socket whose accept keeps failing (no handles left) waits
// this long before it tries again.
constexpr int kAcceptRetryMs = 100;

constexpr char16_t kListenAddressPath[] = u"SOFTWARE\\Morv\\Kivsuite\\Settings\\ExchangeListenAddress";

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

}  // namespace

// ---- creation and destruction ----------------------------------------------------------

CTether::CTether(ModuleType type) : m_nModuleType(type) {
    EnableCompress(FALSE);
    SetTimeout(kWaitLimitSeconds);
}

CTether* CTether::CreateOne(ModuleType type) {
    if (type < Module0 || type >= ModuleCount) return nullptr;
    {
        std::lock_guard<std::mutex> lock(g_startupMutex);
        if (!g_initOnce) {
            if (!g_startup.load()()) return nullptr;
            g_initOnce = true;
        }
    }
    return new CTether(type);
}

CTether::StartupFunction CTether::SetStartup(StartupFunction startup) {
    std::lock_guard<std::mutex> lock(g_startupMutex);
    g_initOnce = false;
    return g_startup.exchange(startup ? startup : &DefaultStartup);
}

CTether::~CTether() {
    StopListening();
    if (m_nWakeFd >= 0) ::close(m_nWakeFd);
    m_nWakeFd = -1;
}

void CTether::Close() {
    StopListening();
    CContainerSocket::Close();
}

int CTether::WaitLimitSeconds() const { return GetTimeout() > 0 ? GetTimeout() : kDefaultTimeout; }

void CTether::StartDeadline() { m_deadline = Clock::now() + std::chrono::seconds(WaitLimitSeconds()); }

int CTether::SetRequestTimeout(int seconds) {
    if (seconds < 1 || seconds > 65535) return -1;
    m_nRequestTimeout = seconds;
    return seconds;
}

// ---- client ----------------------------------------------------------------------------

BOOL CTether::Connect(const char16_t* host, UINT port) { return SSocket::Connect(host, port); }

int CTether::Send(const void* buffer, int length) {
    if (!IsOpen() || !buffer || length < 0) {
        WSASetLastError(IsOpen() ? WSAEINVAL : WSAENOTCONN);
        return -1;
    }
    const BYTE* p = static_cast<const BYTE*>(buffer);
    const auto deadline = Clock::now() + std::chrono::seconds(WaitLimitSeconds());
    int sent = 0;
    while (sent < length) {
        const ssize_t n = ::send(static_cast<int>(m_nSocket), p + sent, static_cast<size_t>(length - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int left = MillisecondsLeft(deadline);
            if (left > 0) {
                pollfd fd{static_cast<int>(m_nSocket), POLLOUT, 0};
                ::poll(&fd, 1, left);
                continue;
            }
            WSASetLastError(WSAETIMEDOUT);
        } else {
            morv::net::SetLastErrorFromErrno();
        }
        break;
    }
    return sent > 0 ? sent : (length == 0 ? 0 : -1);
}

// Bytes that the socket layer has already moved into the receive file (when
// the owning thread pumped socket events) come first.
int CTether::TakeReceivedBytes(BYTE* out, int count) {
    if (m_hBufferFile < 0 || m_nFileRead >= m_nFileWrite || count <= 0) return 0;
    const size_t want = static_cast<size_t>(std::min<ULONGLONG>(m_nFileWrite - m_nFileRead, static_cast<ULONGLONG>(count)));
    size_t done = 0;
    while (done < want) {
        const ssize_t r = ::pread(m_hBufferFile, out + done, want - done, static_cast<off_t>(m_nFileRead + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<size_t>(r);
    }
    m_nFileRead += done;
    if (m_nFileRead >= m_nFileWrite && ::ftruncate(m_hBufferFile, 0) == 0) m_nFileRead = m_nFileWrite = 0;
    return static_cast<int>(done);
}

int CTether::ReadBytes(void* buffer, int count) {
    BYTE* out = static_cast<BYTE*>(buffer);
    if (count <= 0) return 0;
    int got = TakeReceivedBytes(out, count);
    while (got < count) {
        if (!IsOpen()) {
            WSASetLastError(WSAENOTCONN);
            break;
        }
        const ssize_t r = ::recv(static_cast<int>(m_nSocket), out + got, static_cast<size_t>(count - got), MSG_DONTWAIT);
        if (r > 0) {
            got += static_cast<int>(r);
            continue;
        }
        if (r == 0) {
            WSASetLastError(WSAECONNRESET);
            break;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            morv::net::SetLastErrorFromErrno();
            break;
        }
        const int left = MillisecondsLeft(m_deadline);
        if (left <= 0) {
            WSASetLastError(WSAETIMEDOUT);
            break;
        }
        pollfd fds[2] = {{static_cast<int>(m_nSocket), POLLIN, 0}, {m_nInterruptFd, POLLIN, 0}};
        const int ready = ::poll(fds, m_nInterruptFd >= 0 ? 2 : 1, left);
        if (ready > 0 && m_nInterruptFd >= 0 && (fds[1].revents & POLLIN)) {
            WSASetLastError(WSAEINTR);
            break;
        }
    }
    return got;
}

CTether::Reply CTether::WaitForReturning() {
    StartDeadline();
    BYTE header[8];
    if (ReadBytes(header, 8) != 8) return {tether::ReplyLocalError, CString(tether::kNetworkErrorText)};
    const DWORD total = tether::GetUInt32(header);
    const DWORD type = tether::GetUInt32(header + 4);
    const int remaining = total >= 8 && total - 8 <= static_cast<DWORD>(INT_MAX) ? static_cast<int>(total - 8) : -1;
    switch (type) {
        case tether::ReplyProgress: return ReceiveProgress(remaining);
        case tether::ReplyInfo: return ReceiveInfo(remaining);
        case tether::ReplySuccess: return ReceiveSuccess(remaining);
        case tether::ReplyRequestFailed: return ReceiveRequestFailed(remaining);
        default: return {tether::ReplyLocalError, CString(tether::kUnknownMessageText)};
    }
}

CTether::Reply CTether::ReadReplyText(int type, int remaining) {
    const Reply internal{tether::ReplyLocalError, CString(tether::kInternalErrorText)};
    BYTE field[4];
    if (ReadBytes(field, 4) != 4) return internal;
    const DWORD length = tether::GetUInt32(field);
    if (remaining < 4 || length != static_cast<DWORD>(remaining - 4) || length > tether::kMaxReplyText) return internal;
    std::vector<BYTE> text(static_cast<size_t>(length) + 2, 0);
    if (ReadBytes(text.data(), static_cast<int>(length)) != static_cast<int>(length)) return internal;
    return {type, tether::ReplyText(text.data(), length)};
}

CTether::Reply CTether::ReceiveProgress(int remaining) { return ReadReplyText(tether::ReplyProgress, remaining); }
CTether::Reply CTether::ReceiveInfo(int remaining) { return ReadReplyText(tether::ReplyInfo, remaining); }
CTether::Reply CTether::ReceiveSuccess(int remaining) { return ReadReplyText(tether::ReplySuccess, remaining); }
CTether::Reply CTether::ReceiveRequestFailed(int remaining) {
    return ReadReplyText(tether::ReplyRequestFailed, remaining);
}

// ---- server ----------------------------------------------------------------------------

CString CTether::GetListenAddress() {
    CString address;
    if (!SRegKey::GetString(HKEY_LOCAL_MACHINE, CString(kListenAddressPath), address) || address.Trim().IsEmpty())
        address = kDefaultListenAddress;
    return address;
}

bool CTether::HostServer(int port, const char16_t* address) {
    if (port < 0 || port > 65535) {
        WSASetLastError(WSAEINVAL);
        return false;
    }
    // The protocol has no login: without an address named by the caller or
    // the machine settings, only this computer may connect.
    const CString where = address && *address ? CString(address) : GetListenAddress();
    address = where.GetString();
    if (!Create(static_cast<UINT>(port), 1, address)) return false;
    if (port == 0) {
        // A free port on that address.
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        const std::string text = CStringW(address).ToUtf8();
        int e = 0;
        if (inet_pton(AF_INET, text.c_str(), &sa.sin_addr) != 1)
            e = WSAEINVAL;
        else if (::bind(static_cast<int>(m_nSocket), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
            e = morv::net::ErrnoToWsa(errno);
        if (e != 0) {
            CContainerSocket::Close();
            WSASetLastError(e);
            return false;
        }
    }
    return Listen(5) != FALSE;
}

BOOL CTether::Listen(int backlog) {
    StopListening();
    if (!IsOpen()) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    if (::listen(static_cast<int>(m_nSocket), backlog) != 0) {
        const int e = morv::net::SetLastErrorFromErrno();
        CContainerSocket::Close();
        WSASetLastError(e);
        return FALSE;
    }
    m_nFlags |= FlagListening;
    if (m_nWakeFd < 0) {
        m_nWakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (m_nWakeFd < 0) {
            const int e = morv::net::SetLastErrorFromErrno();
            CContainerSocket::Close();
            WSASetLastError(e);
            return FALSE;
        }
    }
    m_bStop = false;
    m_pListener = std::make_unique<std::thread>(&CTether::ListeningThread, this, m_nSocket);
    return TRUE;
}

void CTether::StopListening() {
    if (!m_pListener) return;
    m_bStop = true;
    const uint64_t one = 1;
    while (::write(m_nWakeFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
    if (m_pListener->get_id() == std::this_thread::get_id())
        m_pListener->detach();  // a handler that ends its own server
    else
        m_pListener->join();
    m_pListener.reset();
    uint64_t drained = 0;
    while (::read(m_nWakeFd, &drained, sizeof drained) < 0 && errno == EINTR) {
    }
}

void CTether::ListeningThread(SOCKET listening) {
    while (!m_bStop) {
        pollfd fds[2] = {{static_cast<int>(listening), POLLIN, 0}, {m_nWakeFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (m_bStop || (fds[1].revents & POLLIN)) break;
        if (fds[0].revents & (POLLNVAL | POLLERR | POLLHUP)) break;  // the listening socket is gone
        if (!(fds[0].revents & POLLIN)) continue;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;  // 16 bytes
        const int fd = ::accept4(static_cast<int>(listening), reinterpret_cast<sockaddr*>(&peer), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
                pollfd wake{m_nWakeFd, POLLIN, 0};
                ::poll(&wake, 1, kAcceptRetryMs);
            }
            continue;
        }
        ServeConnection(fd);
    }
}

CTether* CTether::NewConnection() { return new CTether(Module0); }

void CTether::ServeConnection(SOCKET accepted) {
    std::unique_ptr<CTether> connection;
    try {
        connection.reset(NewConnection());
    } catch (...) {
    }
    if (!connection) {
        ::close(static_cast<int>(accepted));
        return;
    }
    connection->m_nSocket = accepted;
    connection->SetTimeout(m_nRequestTimeout);
    connection->m_nInterruptFd = m_nWakeFd;
    connection->StartDeadline();
    if (!connection->SetupBufferFile()) return;
    try {
        BYTE field[4];
        if (connection->ReadBytes(field, 4) == 4) {
            const DWORD total = tether::GetUInt32(field);
            connection->Receive(total >= 4 && total - 4 <= static_cast<DWORD>(INT_MAX) ? static_cast<int>(total - 4) : -1);
        }
    } catch (...) {
        // A handler's failure ends this connection only.
    }
    if (connection->m_hBufferFile >= 0) ::lseek(connection->m_hBufferFile, 0, SEEK_SET);
    // Read away what the peer sent beyond the request, so that closing does
    // not reset the connection before the reply has arrived.
    const int fd = static_cast<int>(connection->m_nSocket);
    if (connection->IsOpen()) {
        ::shutdown(fd, SHUT_WR);
        BYTE scrap[4096];
        size_t drained = 0;
        ssize_t r;
        while (drained < kDrainLimit && (r = ::recv(fd, scrap, sizeof scrap, MSG_DONTWAIT)) > 0)
            drained += static_cast<size_t>(r);
    }
}

bool CTether::SetupBufferFile() {
    if (m_hBufferFile >= 0) return false;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    // Made exclusively and removed at once: it goes with its handle, and
    // nothing else can open it meanwhile.
    std::string path = (folder / "rcvXXXXXX.TMP").string();
    const int fd = ::mkostemps(path.data(), 4, O_CLOEXEC);
    if (fd < 0) {
        morv::net::SetLastErrorFromErrno();
        return false;
    }
    ::unlink(path.c_str());
    m_hBufferFile = fd;
    m_nFileRead = m_nFileWrite = 0;
    return true;
}

void CTether::Receive(int remaining) {
    BYTE header[8];
    if (ReadBytes(header, 8) != 8) return;
    const DWORD module = tether::GetUInt32(header);
    const DWORD request = tether::GetUInt32(header + 4);
    if (!ValidMessageNumbers().count(static_cast<uint64_t>(module) << 32 | request)) return;
    const int payload = remaining >= 8 ? remaining - 8 : -1;
    if (request == tether::RequestUploadCompany)
        ReceiveUploadCompany(payload);
    else if (request == tether::RequestUploadProject)
        ReceiveUploadProject(payload);
}

void CTether::ReceiveUploadCompany(int length) {
    if (length != 4) return;
    BYTE id[4];
    if (ReadBytes(id, 4) == 4) SendSuccess(CString());
}

void CTether::ReceiveUploadProject(int length) {
    if (length != 4) return;
    BYTE field[4];
    if (ReadBytes(field, 4) != 4) {
        SendRequestFailed(CString(tether::kNetworkErrorText));
        return;
    }
    const DWORD projectID = tether::GetUInt32(field);
    if (projectID == tether::kNoID) {
        SendRequestFailed(CString(tether::kWebServerFailedText));
        return;
    }
    PrepareUploadProject(projectID);
}

void CTether::PrepareUploadProject(DWORD projectID) {
    CDatabase database;
    bool opened = false;
    try {
        opened = database.OpenEx(u"DSN=Kiv Document", 0) != FALSE;
    } catch (CException&) {
        opened = false;
    }
    if (!opened) {
        SendRequestFailed(CString(tether::kProjectOpenFailedText));
        return;
    }
    try {
        std::unique_ptr<SProjectData> project(SProjectTable::LoadData(&database, projectID));
        if (project) {
            if (project->GetBuildingSize() == 0) {
                SPArray<SBuildingData> buildings;
                try {
                    SBuildingTable::LoadData(buildings, &database, project->ProjectID);
                } catch (CException&) {
                    SBuildingTable::ReleaseData(buildings);
                    throw;
                }
                for (INT_PTR i = 0; i < buildings.GetSize(); ++i) project->Add(buildings[i]);
            }
            for (int i = project->GetBuildingSize() - 1; i >= 0; --i) {
                if (SBuildingData* b = (*project)[i]) delete SBuildingTable::LoadData(&database, b->BuildingID);
            }
            std::error_code ec;
            std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
            if (ec) folder = "/tmp";
            const std::filesystem::path file = folder / (SGuid::CreateNew().ToString(false).ToUtf8() + ".kive");
            std::filesystem::remove(file, ec);
            const CStringW name = CStringW::FromUtf8(file.string());
            if (project->SaveAsExtended(name, &database)) std::filesystem::remove(file, ec);
        }
    } catch (CException&) {
        // Nothing is answered on this path.
    }
    database.Close();
}

void CTether::SendSuccess(CString text) {
    const tether::Bytes frame = tether::MakeReply(tether::ReplySuccess, text);
    Send(frame.data(), static_cast<int>(frame.size()));
}

void CTether::SendRequestFailed(CString text) {
    const tether::Bytes frame = tether::MakeReply(tether::ReplyRequestFailed, text);
    Send(frame.data(), static_cast<int>(frame.size()));
}
