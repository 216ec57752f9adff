// Reading what a mail server sends: a long POP3 response through the
// response reader, and a deeply nested message through both MIME readers.
// Each is a series at three sizes whose time per byte must stay level, set
// beside a plain pass over the same bytes in the same run.
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "morv/mail/mailclient.h"
#include "morv/mail/mailcontent.h"
#include "platform/bench/ratio.h"

namespace {

constexpr int64_t kMiB = 1 << 20;

// ---- POP3 response -------------------------------------------------------------------

// A RETR response of about `size` bytes: status line, lines of text, end line.
const std::string& Response(int64_t size) {
    static std::string text;
    if (static_cast<int64_t>(text.size()) != size) {
        text = "+OK message follows\r\n";
        const std::string line = std::string(76, 'x') + "\r\n";
        while (static_cast<int64_t>(text.size() + line.size() + 3) <= size) text += line;
        text.resize(static_cast<size_t>(size) - 3, 'y');
        text += ".\r\n";
        text.replace(text.size() - 5, 2, "\r\n");
    }
    return text;
}

// Sends `text` into one end of a fresh socket pair from a thread; the other
// end is returned for reading.
struct Feed {
    explicit Feed(const std::string& text) {
        ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
        writer = std::thread([this, &text] {
            const char* p = text.data();
            size_t left = text.size();
            while (left > 0) {
                const ssize_t n = ::send(fds[1], p, left < 65536 ? left : 65536, MSG_NOSIGNAL);
                if (n <= 0) break;
                p += n;
                left -= static_cast<size_t>(n);
            }
            ::shutdown(fds[1], SHUT_WR);
        });
    }
    ~Feed() {
        writer.join();
        ::close(fds[0]);
        ::close(fds[1]);
    }
    int fds[2] = {-1, -1};
    std::thread writer;
};

void PerByte(benchmark::State& state, int64_t bytes) {
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["s_per_byte"] = benchmark::Counter(static_cast<double>(bytes),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void BM_ReceiveResponse(benchmark::State& state) {
    const std::string& text = Response(state.range(0));
    // One untimed round first, so that timing starts on memory already touched.
    {
        Feed feed(text);
        CStringA status;
        std::string body;
        morv::mail::ReceiveResponse(feed.fds[0], status, body, nullptr);
    }
    for (auto _ : state) {
        Feed feed(text);
        CStringA status;
        std::string body;
        if (!morv::mail::ReceiveResponse(feed.fds[0], status, body, nullptr) || body.size() + 21 != text.size())
            state.SkipWithError("response not read whole");
        morv::mail::Unstuff(body);
        benchmark::DoNotOptimize(body.data());
    }
    PerByte(state, state.range(0));
}

// The peer: the same bytes received into one growing string, watching for the end line.
std::string ReceivePlain(int fd) {
    std::string all;
    char buffer[32768];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        all.append(buffer, static_cast<size_t>(n));
        if (all.size() >= 5 && all.compare(all.size() - 5, 5, "\r\n.\r\n") == 0) break;
    }
    return all;
}

void BM_ReceivePlain(benchmark::State& state) {
    const std::string& text = Response(state.range(0));
    {
        Feed feed(text);
        ReceivePlain(feed.fds[0]);
    }
    for (auto _ : state) {
        Feed feed(text);
        const std::string all = ReceivePlain(feed.fds[0]);
        benchmark::DoNotOptimize(all.data());
    }
    PerByte(state, state.range(0));
}

// ---- nested message ------------------------------------------------------------------

// Multiparts each inside the one above, about `size` bytes in all.
const std::string& NestedMessage(int64_t size) {
    static std::string text;
    static int64_t made = -1;
    if (made != size) {
        std::string open, close;
        for (int i = 0; static_cast<int64_t>(open.size() + close.size()) < size; ++i) {
            const std::string b = "b" + std::to_string(i) + "z";
            open += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n--" + b + "\r\n";
            close = "--" + b + "--\r\n" + close;
        }
        text = open + "Content-Type: text/plain\r\n\r\ninnermost\r\n" + close;
        made = size;
    }
    return text;
}

void BM_ReadNestedInMemory(benchmark::State& state) {
    const std::string& text = NestedMessage(state.range(0));
    const CStringA message(text.data(), static_cast<int>(text.size()));
    for (auto _ : state) {
        SMailContent root;
        if (!root.ReadMessage(message)) state.SkipWithError("not read");
    }
    PerByte(state, static_cast<int64_t>(text.size()));
}

void BM_ReadNestedFromStream(benchmark::State& state) {
    const std::string& text = NestedMessage(state.range(0));
    for (auto _ : state) {
        FILE* fp = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
        {
            SMailContent root;
            if (!root.ReadFile(fp, nullptr, nullptr)) state.SkipWithError("not read");
        }
        std::fclose(fp);
    }
    PerByte(state, static_cast<int64_t>(text.size()));
}

// The peer: one pass over the same bytes, line by line, copying each line.
void BM_ScanNested(benchmark::State& state) {
    const std::string& text = NestedMessage(state.range(0));
    for (auto _ : state) {
        std::string copy;
        copy.reserve(text.size());
        size_t pos = 0;
        while (pos < text.size()) {
            const void* lf = std::memchr(text.data() + pos, '\n', text.size() - pos);
            const size_t next = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text.data()) + 1 : text.size();
            copy.append(text, pos, next - pos);
            pos = next;
        }
        benchmark::DoNotOptimize(copy.data());
    }
    PerByte(state, static_cast<int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_ReceiveResponse)->Arg(2 * kMiB)->Arg(8 * kMiB)->Arg(32 * kMiB)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceivePlain)->Arg(2 * kMiB)->Arg(8 * kMiB)->Arg(32 * kMiB)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNestedInMemory)->Arg(kMiB / 8)->Arg(kMiB / 2)->Arg(2 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNestedFromStream)->Arg(kMiB / 8)->Arg(kMiB / 2)->Arg(2 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanNested)->Arg(kMiB / 8)->Arg(kMiB / 2)->Arg(2 * kMiB)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const double mib = static_cast<double>(kMiB);
    return kivbench::RunWithRatios(
        argc, argv,
        {{"BM_ReceiveResponse/33554432/real_time", "BM_ReceivePlain/33554432/real_time"},
         {"BM_ReadNestedInMemory/2097152", "BM_ScanNested/2097152"},
         {"BM_ReadNestedFromStream/2097152", "BM_ScanNested/2097152"}},
        {{"BM_ReceiveResponse/2097152/real_time", 2 * mib, "BM_ReceiveResponse/33554432/real_time", 32 * mib},
         {"BM_ReceivePlain/2097152/real_time", 2 * mib, "BM_ReceivePlain/33554432/real_time", 32 * mib},
         {"BM_ReadNestedInMemory/131072", mib / 8, "BM_ReadNestedInMemory/2097152", 2 * mib},
         {"BM_ReadNestedFromStream/131072", mib / 8, "BM_ReadNestedFromStream/2097152", 2 * mib},
         {"BM_ScanNested/131072", mib / 8, "BM_ScanNested/2097152", 2 * mib}});
}
