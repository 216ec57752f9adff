// 100 MB over loopback through framed sockets (plain, run-length, AES) beside
// a plain socket copy of the same bytes in the same run. Reports MB/s of
// both and our time over the plain copy's as "ours_per_peer".
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "morv/net/socket.h"
#include "platform/bench/ratio.h"

namespace {

constexpr size_t kTotal = 100u << 20;
constexpr size_t kBlock = 49152;

// Drawing-like data: numbers with runs of zero bytes between them.
const std::vector<BYTE>& Block() {
    static const std::vector<BYTE> block = [] {
        std::vector<BYTE> b(kBlock, 0);
        for (size_t i = 0; i < b.size(); i += 16)
            for (size_t j = 0; j < 6 && i + j < b.size(); ++j) b[i + j] = static_cast<BYTE>(1 + (i / 16 + j) % 200);
        return b;
    }();
    return block;
}

using Clock = std::chrono::steady_clock;

// One framed transfer of kTotal bytes; seconds.
double Framed(int mode) {
    SSocket listener;
    listener.Create(0, 1, nullptr);
    listener.Listen(4);
    CStringW address;
    UINT port = 0;
    listener.GetSockName(address, port);
    SAesKeyBase<8> key;
    for (int i = 0; i < 32; ++i) key.GetBytes()[i] = static_cast<BYTE>(i);

    const auto start = Clock::now();
    std::thread sender([&] {
        SSocket s;
        if (!s.Connect(u"127.0.0.1", port)) return;
        s.EnableCompress(mode == 1);
        if (mode == 2) s.EnableCryptogram(&key);
        for (size_t sent = 0; sent < kTotal; sent += kBlock)
            if (s.Send(Block().data(), static_cast<int>(kBlock)) != static_cast<int>(kBlock)) break;
        s.Close();
    });
    SSocket peer;
    while (!listener.Accept(&peer)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (mode == 2) peer.EnableCryptogram(&key);
    std::vector<BYTE> buf(kBlock);
    size_t got = 0;
    for (;;) {
        const int r = peer.Receive(buf.data(), static_cast<int>(buf.size()));
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    sender.join();
    benchmark::DoNotOptimize(got);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The same bytes through plain blocking sockets.
double Plain() {
    const int lfd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(lfd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(lfd, 4);
    socklen_t len = sizeof sa;
    ::getsockname(lfd, reinterpret_cast<sockaddr*>(&sa), &len);

    const auto start = Clock::now();
    std::thread sender([sa] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) return;
        for (size_t sent = 0; sent < kTotal;) {
            const ssize_t n = ::send(fd, Block().data(), kBlock, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(fd);
    });
    const int fd = ::accept(lfd, nullptr, nullptr);
    std::vector<BYTE> buf(kBlock);
    size_t got = 0;
    for (;;) {
        const ssize_t r = ::recv(fd, buf.data(), buf.size(), 0);
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    sender.join();
    ::close(fd);
    ::close(lfd);
    benchmark::DoNotOptimize(got);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Transfer(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    double ours = 0, plain = 0;
    for (auto _ : state) {
        ours += Framed(mode);
        plain += Plain();
    }
    const double mb = static_cast<double>(state.iterations()) * kTotal / 1e6;
    state.counters["ours_MBps"] = mb / ours;
    state.counters["plain_MBps"] = mb / plain;
    kivbench::SetOursPerPeer(state, ours, plain);
    state.SetLabel(mode == 0 ? "plain frames" : mode == 1 ? "run-length frames" : "AES frames");
}

BENCHMARK(BM_Transfer)->Arg(0)->Arg(1)->Arg(2)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
