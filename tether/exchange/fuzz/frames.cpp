// Arbitrary bytes as exchange frames. The first byte chooses the side:
// even, the bytes are replies that a client reads one after another (as the
// uploader does until a final reply), each success text also read as a
// building status; odd, the bytes are one request that the server side
// reads and answers (the project upload stops before the database).
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>

#include "tether/exchange/tether.h"

namespace {

class FuzzTether : public CTether {
public:
    explicit FuzzTether(int fd) : CTether(Module0) { m_nSocket = fd; }

    void Serve() {
        StartDeadline();
        BYTE field[4];
        if (ReadBytes(field, 4) != 4) return;
        const DWORD total = tether::GetUInt32(field);
        Receive(total >= 4 && total - 4 <= static_cast<DWORD>(INT_MAX) ? static_cast<int>(total - 4) : -1);
    }

protected:
    // The database stays out.
    void PrepareUploadProject(DWORD projectID) override { (void)projectID; }
};

// Writes what fits into the peer's buffer, then ends the direction.
void Feed(int fd, const uint8_t* data, size_t size) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) return 0;
    Feed(fds[1], data + 1, size - 1);
    {
        FuzzTether tether(fds[0]);
        tether.SetTimeout(1);
        if ((data[0] & 1) == 0) {
            for (int i = 0; i < 64; ++i) {
                const CTether::Reply r = tether.WaitForReturning();
                if (r.first == tether::ReplySuccess) {
                    CTether::BuildingArray rows;
                    CTether::ParseBuildingsStatus(r.second, rows);
                }
                if (tether::IsFinalReply(r.first)) break;
            }
        } else {
            tether.Serve();
        }
    }
    ::close(fds[1]);
    return 0;
}
