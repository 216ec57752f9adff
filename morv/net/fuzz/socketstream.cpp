// Feeds arbitrary bytes to a framed socket as a peer would send them (over a
// socket pair whose other end then closes): the first byte chooses what
// reads them, framed receives in small or large pieces, a transfer container
// through a socket file, or a command record. Every path must end (the peer
// is gone) without crash or leak.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "morv/net/containersocket.h"
#include "morv/net/netcommandsocket.h"
#include "platform/os/eventlog.h"

namespace {

template <class Socket>
bool Open(Socket& s, const uint8_t* data, size_t size) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::send(fds[0], data + done, size - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fds[0]);
    s.SetTimeout(1);
    if (!s.Attach(fds[1])) {
        ::close(fds[1]);
        return false;
    }
    s.OnInitialSocket();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The socket layer logs what peers do wrong: keep that in memory here.
    static platform::os::MemoryEventSink sink;
    platform::os::SetEventSink(&sink);
    sink.Clear();
    if (size == 0 || size > 60000) return 0;
    const uint8_t choice = data[0];
    ++data;
    --size;
    SAesKeyBase<8> key;
    for (int i = 0; i < 32; ++i) key.GetBytes()[i] = static_cast<BYTE>(i);
    switch (choice % 4) {
        case 0:
        case 1: {
            SSocket s;
            if (!Open(s, data, size)) return 0;
            if (choice & 4) s.EnableCryptogram(&key);
            std::vector<BYTE> buf(choice % 4 == 0 ? 7 : 70000);
            for (int i = 0; i < 10000; ++i)
                if (s.Receive(buf.data(), static_cast<int>(buf.size())) <= 0) break;
            s.Close();
            return 0;
        }
        case 2: {
            CContainerSocket s;
            if (!Open(s, data, size)) return 0;
            STransferContainer c;
            if (s.ReceiveContainer(c)) CContainerSocket::DeleteContainer(c);
            return 0;
        }
        default: {
            SNetCommandSocket s;
            if (!Open(s, data, size)) return 0;
            SNetCommand record;
            s.ReceiveNetCommand(&record);
            return 0;
        }
    }
}
