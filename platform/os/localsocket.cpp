#include "platform/os/localsocket.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/os/process.h"
#include "platform/os/settings.h"

namespace platform::os {

static bool PrivateFolder(const std::string& dir) {
    struct stat st {};
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 0077) == 0;
}

std::string RuntimeFolder() {
    const char* x = std::getenv("XDG_RUNTIME_DIR");
    if (x && x[0] == '/' && PrivateFolder(x)) return x;
    std::string dir = "/tmp/morv-runtime-" + std::to_string(geteuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return PrivateFolder(dir) ? dir : std::string();
}

std::string PipeSocketPath(std::u16string_view pipePath) {
    // "\\server\pipe\name": only this computer's pipes ("." or empty server).
    std::u16string p(pipePath);
    if (p.rfind(u"\\\\", 0) == 0) {
        size_t end = p.find(u'\\', 2);
        std::u16string server = p.substr(2, end == std::u16string::npos ? std::u16string::npos : end - 2);
        if (server != u"." && !server.empty()) return {};
    }
    std::u16string name = p.substr(p.find_last_of(u'\\') == std::u16string::npos ? 0 : p.find_last_of(u'\\') + 1);
    if (name.empty() || name == u"." || name == u".." || name.size() > 80) return {};
    for (char16_t c : name)
        if (c < 0x20 || c == u'/' || c == 0x7f) return {};
    std::string base = RuntimeFolder();
    if (base.empty()) return {};
    std::string dir = base + "/morv-pipes";
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    if (!PrivateFolder(dir)) return {};
    std::string path = dir + "/" + Utf8(name);
    if (path.size() >= sizeof(sockaddr_un::sun_path)) return {};
    return path;
}

static bool Address(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    return true;
}

int ListenLocal(const std::string& path, bool messages, int* lockFd, DWORD* error) {
    auto fail = [&](DWORD e, int fd = -1) {
        if (fd >= 0) close(fd);
        if (error) *error = e;
        return -1;
    };
    sockaddr_un addr;
    if (!Address(path, addr)) return fail(ERROR_INVALID_NAME);
    // The lock file says which server owns the name.
    int lock = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) return fail(ErrnoToLastError(errno));
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) return fail(ERROR_PIPE_BUSY, lock);
    unlink(path.c_str());  // a dead server's socket
    int fd = socket(AF_UNIX, (messages ? SOCK_SEQPACKET : SOCK_STREAM) | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(ErrnoToLastError(errno), lock);
    // The socket appears with the umask's mode until the chmod below; the
    // process-wide umask is left alone (other threads create files). The
    // path lies in a folder only this user can enter (PipeSocketPath).
    int rc = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    if (rc != 0 || chmod(path.c_str(), 0600) != 0 || listen(fd, 8) != 0) {
        DWORD e = ErrnoToLastError(errno);
        close(fd);
        return fail(e, lock);
    }
    *lockFd = lock;
    return fd;
}

bool PeerIsSameUser(int fd) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}

int AcceptLocal(int listenFd, DWORD* error) {
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        if (error) *error = ErrnoToLastError(errno);
        return -1;
    }
    if (!PeerIsSameUser(fd)) {
        close(fd);
        if (error) *error = ERROR_ACCESS_DENIED;
        return -1;
    }
    return fd;
}

int ConnectLocal(const std::string& path, bool* messages, DWORD* error) {
    sockaddr_un addr;
    if (!Address(path, addr)) {
        if (error) *error = ERROR_INVALID_NAME;
        return -1;
    }
    DWORD last = ERROR_FILE_NOT_FOUND;
    for (int type : {SOCK_STREAM, SOCK_SEQPACKET}) {
        int fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            last = ErrnoToLastError(errno);
            continue;
        }
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            if (!PeerIsSameUser(fd)) {
                close(fd);
                last = ERROR_ACCESS_DENIED;
                break;
            }
            if (messages) *messages = type == SOCK_SEQPACKET;
            return fd;
        }
        int e = errno;
        close(fd);
        // A socket of the other kind answers EPROTOTYPE; try that kind.
        if (e == EPROTOTYPE) continue;
        last = e == ECONNREFUSED || e == ENOENT ? ERROR_FILE_NOT_FOUND : ErrnoToLastError(e);
        break;
    }
    if (error) *error = last;
    return -1;
}

}  // namespace platform::os
