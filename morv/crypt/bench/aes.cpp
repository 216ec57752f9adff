// AES-256 ECB over a 1 MiB buffer: our cipher beside OpenSSL on the same
// blocks. Two peers: OpenSSL's table-driven block function (AES_encrypt, no
// processor instructions) and its EVP AES-256-ECB (which uses the processor's
// AES instructions when present). The Ratio benchmarks time ours and the
// peer in the same run and report our time over the peer's as
// "ours_per_peer", with the MB/s of both.
#include <benchmark/benchmark.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/aes.h>
#include <openssl/evp.h>

#include <chrono>
#include <random>
#include <vector>

#include "morv/crypt/aes.h"
#include "platform/bench/ratio.h"

namespace {

constexpr size_t kBytes = 1 << 20;

struct Fixture {
    SAesKeyBase<8> key;
    std::vector<BYTE> in, out;
    Fixture() : in(kBytes), out(kBytes) {
        std::mt19937 rng(7);
        for (UINT& w : key.m_key) w = rng();
        for (BYTE& b : in) b = static_cast<BYTE>(rng());
    }
};

Fixture& Data() {
    static Fixture f;
    return f;
}

void Ours(Fixture& f, bool decrypt) {
    if (decrypt)
        f.key.Decryption(f.out.data(), kBytes, f.in.data(), kBytes);
    else
        f.key.Encryption(f.out.data(), kBytes, f.in.data(), kBytes);
}

void OpenSslTable(Fixture& f, bool decrypt) {
    AES_KEY k;
    if (decrypt) {
        AES_set_decrypt_key(f.key.GetBytes(), 256, &k);
        for (size_t i = 0; i < kBytes; i += 16) AES_decrypt(f.in.data() + i, f.out.data() + i, &k);
    } else {
        AES_set_encrypt_key(f.key.GetBytes(), 256, &k);
        for (size_t i = 0; i < kBytes; i += 16) AES_encrypt(f.in.data() + i, f.out.data() + i, &k);
    }
}

void OpenSslEvp(Fixture& f, bool decrypt) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, f.key.GetBytes(), nullptr, decrypt ? 0 : 1);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    int n = 0;
    EVP_CipherUpdate(ctx, f.out.data(), &n, f.in.data(), static_cast<int>(kBytes));
    EVP_CIPHER_CTX_free(ctx);
}

template <void (*Fn)(Fixture&, bool)>
void BM_Cipher(benchmark::State& state) {
    Fixture& f = Data();
    const bool decrypt = state.range(0) != 0;
    for (auto _ : state) {
        Fn(f, decrypt);
        benchmark::DoNotOptimize(f.out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

// Both in one loop, each timed on its own; reports the ratio of times.
template <void (*Peer)(Fixture&, bool)>
void BM_Ratio(benchmark::State& state) {
    Fixture& f = Data();
    const bool decrypt = state.range(0) != 0;
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, peer{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        Ours(f, decrypt);
        benchmark::DoNotOptimize(f.out.data());
        auto t1 = Clock::now();
        Peer(f, decrypt);
        benchmark::DoNotOptimize(f.out.data());
        auto t2 = Clock::now();
        ours += t1 - t0;
        peer += t2 - t1;
    }
    const double mb = static_cast<double>(state.iterations()) * kBytes / 1e6;
    const double oursMBs = mb / std::chrono::duration<double>(ours).count();
    const double peerMBs = mb / std::chrono::duration<double>(peer).count();
    state.counters["ours_MBps"] = oursMBs;
    state.counters["peer_MBps"] = peerMBs;
    kivbench::SetOursPerPeer(state, std::chrono::duration<double>(ours).count(), std::chrono::duration<double>(peer).count());
}

BENCHMARK(BM_Cipher<Ours>)->Arg(0)->Arg(1);
BENCHMARK(BM_Cipher<OpenSslTable>)->Arg(0)->Arg(1);
BENCHMARK(BM_Cipher<OpenSslEvp>)->Arg(0)->Arg(1);
BENCHMARK(BM_Ratio<OpenSslTable>)->Arg(0)->Arg(1);
BENCHMARK(BM_Ratio<OpenSslEvp>)->Arg(0)->Arg(1);

}  // namespace

#pragma GCC diagnostic pop
