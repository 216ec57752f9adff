// 256-bit arithmetic checked against OpenSSL's BIGNUM: sums and differences
// modulo 2^256, truncated and full products, squares, quotients and
// remainders, comparisons, bit counts, greatest common divisors, modular
// powers and inverses. The input is three numbers a, b and m of 32 bytes
// each, little-endian (missing bytes are zero).
#include <openssl/bn.h>
#include <openssl/err.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "morv/crypt/hugeuint.h"

namespace {

constexpr int kWords = 8;
constexpr int kBytes = kWords * 4;
using Num = SHugeUint<kWords>;
using Wide = SHugeUint<2 * kWords>;

BN_CTX* Context() {
    static BN_CTX* ctx = BN_CTX_new();
    return ctx;
}

struct Bn {
    BIGNUM* p = BN_new();
    Bn() = default;
    template <int N>
    explicit Bn(const SHugeUint<N>& n) {
        BN_lebin2bn(reinterpret_cast<const unsigned char*>(n.m_n), N * 4, p);
    }
    ~Bn() { BN_free(p); }
    Bn(const Bn&) = delete;
    Bn& operator=(const Bn&) = delete;
};

// The reference value reduced modulo 2^(32 N), as SHugeUint<N>.
template <int N>
SHugeUint<N> Back(const Bn& b) {
    Bn r;
    BN_copy(r.p, b.p);
    BN_mask_bits(r.p, N * 32);
    SHugeUint<N> n;
    if (BN_bn2lebinpad(r.p, reinterpret_cast<unsigned char*>(n.m_n), N * 4) != N * 4) std::abort();
    return n;
}

template <int N>
void Same(const SHugeUint<N>& mine, const Bn& reference) {
    if (mine != Back<N>(reference)) std::abort();
}

Num Take(const uint8_t*& data, size_t& size) {
    const size_t n = size < kBytes ? size : kBytes;
    Num v(data, static_cast<int>(n));
    data += n;
    size -= n;
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Num a = Take(data, size), b = Take(data, size), m = Take(data, size);
    const Bn A(a), B(b), M(m);
    BN_CTX* ctx = Context();
    Bn r;

    BN_add(r.p, A.p, B.p);
    Same(a + b, r);
    // a - b modulo 2^256: a + 2^256 - b.
    Bn top;
    BN_set_bit(top.p, kWords * 32);
    BN_add(r.p, A.p, top.p);
    BN_sub(r.p, r.p, B.p);
    Same(a - b, r);
    BN_mul(r.p, A.p, B.p, ctx);
    Same(a * b, r);
    Same(a.MultiplyWide(b), r);
    BN_sqr(r.p, A.p, ctx);
    Same(a.Square(), r);

    const int cmp = BN_cmp(A.p, B.p);
    if ((a < b) != (cmp < 0) || (a == b) != (cmp == 0) || (a > b) != (cmp > 0)) std::abort();
    if (a.GetBitCount() != BN_num_bits(A.p)) std::abort();

    if (!b.IsZero()) {
        Bn q, rem;
        BN_div(q.p, rem.p, A.p, B.p, ctx);
        Same(a / b, q);
        Same(a % b, rem);
    }
    BN_gcd(r.p, A.p, B.p, ctx);
    Same(Num::Gcd(a, b), r);

    if (!m.IsZero() && !(a.IsZero() && b.IsZero())) {
        // (0^0 is left at 0 by PowerMod, which returns at once for a zero value.)
        Num value = a, exponent = b;
        Num::PowerMod(value, exponent, m);
        if (!a.IsZero() && !exponent.IsZero()) std::abort();
        if (BN_mod_exp(r.p, A.p, B.p, M.p, ctx) != 1) std::abort();
        Same(value, r);
    }
    if (m > UINT(1)) {
        const Num inverse = Num::InverseMod(a, m);
        ERR_set_mark();
        BIGNUM* ref = BN_mod_inverse(nullptr, A.p, M.p, ctx);
        ERR_pop_to_mark();
        if (ref) {
            Bn owned;
            BN_copy(owned.p, ref);
            BN_free(ref);
            Same(inverse, owned);
        } else if (!inverse.IsZero()) {
            std::abort();
        }
    }
    return 0;
}
