// SHugeUint<N>: an unsigned integer of exactly N 32-bit words (word 0 least
// significant), so its byte image is the number in little-endian order. All
// arithmetic is modulo 2^(32 N). Besides the arithmetic it offers what RSA
// key generation needs: modular power, greatest common divisor, modular
// inverse, a Miller-Rabin prime test and random numbers.
//
// Random numbers come from the system's cryptographic random source.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "morv/crypt/random.h"
#include "platform/core/types.h"

template <int N>
class SHugeUint {
    static_assert(N >= 1, "at least one word");

public:
    UINT m_n[N];

    SHugeUint() : m_n{} {}
    SHugeUint(UINT value) : m_n{} { m_n[0] = value; }
    // A narrower number zero-extended.
    template <int M>
        requires(M < N)
    explicit SHugeUint(const SHugeUint<M>& o) : m_n{} {
        std::memcpy(m_n, o.m_n, sizeof o.m_n);
    }
    // length bytes into the low end (at most N * 4), the rest zero.
    SHugeUint(const BYTE* bytes, int length) : m_n{} {
        if (bytes && length > 0) std::memcpy(m_n, bytes, static_cast<size_t>(length < N * 4 ? length : N * 4));
    }
    SHugeUint(const SHugeUint&) = default;
    SHugeUint& operator=(const SHugeUint&) = default;

    static constexpr int kWords = N;

    // The low N words of a wider number.
    template <int M>
        requires(M > N)
    static SHugeUint Low(const SHugeUint<M>& o) {
        SHugeUint r;
        std::memcpy(r.m_n, o.m_n, sizeof r.m_n);
        return r;
    }

    bool IsZero() const {
        for (int i = 0; i < N; ++i)
            if (m_n[i]) return false;
        return true;
    }

    // ---- addition and subtraction ----
    SHugeUint& operator+=(const SHugeUint& o) {
        uint64_t carry = 0;
        for (int i = 0; i < N; ++i) {
            carry += uint64_t(m_n[i]) + o.m_n[i];
            m_n[i] = static_cast<UINT>(carry);
            carry >>= 32;
        }
        return *this;
    }
    SHugeUint& operator+=(UINT w) {
        uint64_t carry = w;
        for (int i = 0; i < N && carry; ++i) {
            carry += m_n[i];
            m_n[i] = static_cast<UINT>(carry);
            carry >>= 32;
        }
        return *this;
    }
    SHugeUint& operator-=(const SHugeUint& o) {
        uint64_t borrow = 0;
        for (int i = 0; i < N; ++i) {
            const uint64_t d = uint64_t(m_n[i]) - o.m_n[i] - borrow;
            m_n[i] = static_cast<UINT>(d);
            borrow = (d >> 63) & 1;
        }
        return *this;
    }
    SHugeUint& operator-=(UINT w) {
        uint64_t borrow = w;
        for (int i = 0; i < N && borrow; ++i) {
            const uint64_t d = uint64_t(m_n[i]) - borrow;
            m_n[i] = static_cast<UINT>(d);
            borrow = (d >> 63) & 1;
        }
        return *this;
    }
    // A negative operand is added as its magnitude.
    SHugeUint& operator-=(int v) {
        if (v < 0) return *this += static_cast<UINT>(-static_cast<int64_t>(v));
        return *this -= static_cast<UINT>(v);
    }
    SHugeUint& operator--() { return *this -= UINT(1); }

    friend SHugeUint operator+(SHugeUint a, const SHugeUint& b) { return a += b; }
    friend SHugeUint operator+(SHugeUint a, UINT b) { return a += b; }
    friend SHugeUint operator-(SHugeUint a, const SHugeUint& b) { return a -= b; }
    friend SHugeUint operator-(SHugeUint a, UINT b) { return a -= b; }

    // ---- multiplication ----
    // Schoolbook product truncated to N words.
    friend SHugeUint operator*(const SHugeUint& a, const SHugeUint& b) {
        SHugeUint r;
        for (int i = 0; i < N; ++i) {
            if (!a.m_n[i]) continue;
            uint64_t carry = 0;
            for (int j = 0; i + j < N; ++j) {
                carry += uint64_t(a.m_n[i]) * b.m_n[j] + r.m_n[i + j];
                r.m_n[i + j] = static_cast<UINT>(carry);
                carry >>= 32;
            }
        }
        return r;
    }
    SHugeUint& operator*=(const SHugeUint& o) { return *this = *this * o; }

    // The full 2N-word product.
    SHugeUint<2 * N> MultiplyWide(const SHugeUint& o) const {
        SHugeUint<2 * N> r;
        for (int i = 0; i < N; ++i) {
            if (!m_n[i]) continue;
            uint64_t carry = 0;
            for (int j = 0; j < N; ++j) {
                carry += uint64_t(m_n[i]) * o.m_n[j] + r.m_n[i + j];
                r.m_n[i + j] = static_cast<UINT>(carry);
                carry >>= 32;
            }
            r.m_n[i + N] = static_cast<UINT>(carry);
        }
        return r;
    }

    // The full 2N-word square: each cross product formed once and doubled.
    SHugeUint<2 * N> Square() const {
        SHugeUint<2 * N> r;
        for (int i = 0; i < N; ++i) {
            if (!m_n[i]) continue;
            uint64_t carry = 0;
            for (int j = i + 1; j < N; ++j) {
                carry += uint64_t(m_n[i]) * m_n[j] + r.m_n[i + j];
                r.m_n[i + j] = static_cast<UINT>(carry);
                carry >>= 32;
            }
            r.m_n[i + N] = static_cast<UINT>(carry);
        }
        // Double the cross products.
        UINT top = 0;
        for (int k = 0; k < 2 * N; ++k) {
            const UINT v = r.m_n[k];
            r.m_n[k] = (v << 1) | top;
            top = v >> 31;
        }
        // Add the squares of the digits.
        uint64_t carry = 0;
        for (int i = 0; i < N; ++i) {
            const uint64_t sq = uint64_t(m_n[i]) * m_n[i];
            carry += uint64_t(r.m_n[2 * i]) + static_cast<UINT>(sq);
            r.m_n[2 * i] = static_cast<UINT>(carry);
            carry >>= 32;
            carry += uint64_t(r.m_n[2 * i + 1]) + (sq >> 32);
            r.m_n[2 * i + 1] = static_cast<UINT>(carry);
            carry >>= 32;
        }
        return r;
    }

    // ---- division ----
    friend SHugeUint operator/(const SHugeUint& a, const SHugeUint& b) {
        SHugeUint rest = a, q;
        Divide(rest, b, &q);
        return q;
    }
    friend SHugeUint operator%(const SHugeUint& a, const SHugeUint& b) {
        SHugeUint rest = a;
        Divide(rest, b, nullptr);
        return rest;
    }

    // Long division in 32-bit digits: afterwards dividend holds the remainder
    // and *quotient (when given) the quotient. A zero divisor changes nothing.
    static void Divide(SHugeUint& dividend, const SHugeUint& divisor, SHugeUint* quotient) {
        const int n = divisor.UsedWords();
        if (n == 0) return;
        if (quotient) *quotient = SHugeUint();
        const int m = dividend.UsedWords();
        if (m < n || dividend < divisor) return;

        if (n == 1) {
            const uint64_t d = divisor.m_n[0];
            uint64_t rem = 0;
            for (int j = m - 1; j >= 0; --j) {
                const uint64_t cur = (rem << 32) | dividend.m_n[j];
                if (quotient) quotient->m_n[j] = static_cast<UINT>(cur / d);
                rem = cur % d;
            }
            dividend = SHugeUint(static_cast<UINT>(rem));
            return;
        }

        // Knuth's algorithm D on normalised digits.
        const int s = std::countl_zero(divisor.m_n[n - 1]);
        UINT vn[N];
        UINT un[N + 1];
        for (int i = n - 1; i > 0; --i)
            vn[i] = s ? (divisor.m_n[i] << s) | (divisor.m_n[i - 1] >> (32 - s)) : divisor.m_n[i];
        vn[0] = divisor.m_n[0] << s;
        un[m] = s ? dividend.m_n[m - 1] >> (32 - s) : 0;
        for (int i = m - 1; i > 0; --i)
            un[i] = s ? (dividend.m_n[i] << s) | (dividend.m_n[i - 1] >> (32 - s)) : dividend.m_n[i];
        un[0] = dividend.m_n[0] << s;

        constexpr uint64_t b = uint64_t(1) << 32;
        for (int j = m - n; j >= 0; --j) {
            const uint64_t num = (uint64_t(un[j + n]) << 32) | un[j + n - 1];
            uint64_t qhat = num / vn[n - 1];
            uint64_t rhat = num % vn[n - 1];
            while (qhat >= b || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
                --qhat;
                rhat += vn[n - 1];
                if (rhat >= b) break;
            }
            // Multiply and subtract.
            int64_t borrow = 0;
            uint64_t carry = 0;
            for (int i = 0; i < n; ++i) {
                const uint64_t p = qhat * vn[i] + carry;
                carry = p >> 32;
                const int64_t t = int64_t(un[i + j]) - borrow - int64_t(p & 0xFFFFFFFFu);
                un[i + j] = static_cast<UINT>(t);
                borrow = t < 0 ? 1 : 0;
            }
            const int64_t t = int64_t(un[j + n]) - borrow - int64_t(carry);
            un[j + n] = static_cast<UINT>(t);
            if (t < 0) {
                // Subtracted once too often: add the divisor back.
                --qhat;
                uint64_t c = 0;
                for (int i = 0; i < n; ++i) {
                    c += uint64_t(un[i + j]) + vn[i];
                    un[i + j] = static_cast<UINT>(c);
                    c >>= 32;
                }
                un[j + n] = static_cast<UINT>(un[j + n] + c);
            }
            if (quotient) quotient->m_n[j] = static_cast<UINT>(qhat);
        }
        SHugeUint rest;
        for (int i = 0; i < n; ++i) rest.m_n[i] = s ? (un[i] >> s) | (un[i + 1] << (32 - s)) : un[i];
        dividend = rest;
    }

    // ---- comparison ----
    friend bool operator==(const SHugeUint& a, const SHugeUint& b) {
        return std::memcmp(a.m_n, b.m_n, sizeof a.m_n) == 0;
    }
    friend bool operator!=(const SHugeUint& a, const SHugeUint& b) { return !(a == b); }
    friend bool operator==(const SHugeUint& a, UINT w) { return a.HighZero() && a.m_n[0] == w; }
    friend bool operator!=(const SHugeUint& a, UINT w) { return !(a == w); }
    friend bool operator<(const SHugeUint& a, UINT w) { return a.HighZero() && a.m_n[0] < w; }
    friend bool operator<=(const SHugeUint& a, UINT w) { return a.HighZero() && a.m_n[0] <= w; }
    friend bool operator>(const SHugeUint& a, UINT w) { return !a.HighZero() || a.m_n[0] > w; }
    friend bool operator>=(const SHugeUint& a, UINT w) { return !a.HighZero() || a.m_n[0] >= w; }
    friend bool operator>(const SHugeUint& a, const SHugeUint& b) { return Compare(a, b) > 0; }
    friend bool operator>=(const SHugeUint& a, const SHugeUint& b) { return Compare(a, b) >= 0; }
    friend bool operator<(const SHugeUint& a, const SHugeUint& b) { return Compare(a, b) < 0; }
    friend bool operator<=(const SHugeUint& a, const SHugeUint& b) { return Compare(a, b) <= 0; }

    static int Compare(const SHugeUint& a, const SHugeUint& b) {
        for (int i = N - 1; i >= 0; --i)
            if (a.m_n[i] != b.m_n[i]) return a.m_n[i] < b.m_n[i] ? -1 : 1;
        return 0;
    }

    // ---- bits ----
    // Shifts right by one bit; returns the bit shifted out.
    UINT ShiftRight() {
        const UINT out = m_n[0] & 1;
        for (int i = 0; i < N - 1; ++i) m_n[i] = (m_n[i] >> 1) | (m_n[i + 1] << 31);
        m_n[N - 1] >>= 1;
        return out;
    }
    // The index of the highest set bit plus 1; 0 for zero.
    int GetBitCount() const {
        for (int i = N - 1; i >= 0; --i)
            if (m_n[i]) return i * 32 + 32 - std::countl_zero(m_n[i]);
        return 0;
    }
    bool GetBit(int index) const { return (m_n[index / 32] >> (index % 32)) & 1; }

    // ---- number theory ----
    // value = value^exponent mod modulus (right-to-left binary method); the
    // exponent is left at zero. A value of zero stays zero; a zero modulus
    // changes nothing.
    static void PowerMod(SHugeUint& value, SHugeUint& exponent, const SHugeUint& modulus) {
        if (value.IsZero() || modulus.IsZero()) return;
        const SHugeUint<2 * N> wideModulus(modulus);
        auto reduce = [&](SHugeUint<2 * N> wide) {
            SHugeUint<2 * N>::Divide(wide, wideModulus, nullptr);
            return SHugeUint::Low(wide);
        };
        SHugeUint result = SHugeUint(1) % modulus;
        SHugeUint power = value % modulus;
        while (!exponent.IsZero()) {
            if (exponent.ShiftRight()) result = reduce(result.MultiplyWide(power));
            if (exponent.IsZero()) break;
            power = reduce(power.Square());
        }
        value = result;
    }

    static SHugeUint Gcd(SHugeUint a, SHugeUint b) {
        while (!b.IsZero()) {
            Divide(a, b, nullptr);
            SHugeUint t = a;
            a = b;
            b = t;
        }
        return a;
    }
    // a * b (N words) divided by their greatest common divisor.
    static SHugeUint Lcm(const SHugeUint& a, const SHugeUint& b) {
        const SHugeUint g = Gcd(a, b);
        if (g.IsZero()) return SHugeUint();
        return (a * b) / g;
    }

    // The inverse of a modulo m; 0 when there is none.
    static SHugeUint InverseMod(const SHugeUint& a, const SHugeUint& m) {
        if (m <= UINT(1)) return SHugeUint();
        SHugeUint r0 = m, r1 = a % m;
        // Bezout coefficients of a as magnitude and sign.
        SHugeUint s0, s1(1);
        bool neg0 = false, neg1 = false;
        while (!r1.IsZero()) {
            SHugeUint q;
            SHugeUint rest = r0;
            Divide(rest, r1, &q);
            r0 = r1;
            r1 = rest;
            // (s0, s1) = (s1, s0 - q s1)
            const SHugeUint t = q * s1;
            const bool negT = neg1;
            SHugeUint s2;
            bool neg2;
            if (neg0 != negT) {
                s2 = s0 + t;
                neg2 = neg0;
            } else if (s0 >= t) {
                s2 = s0 - t;
                neg2 = neg0;
            } else {
                s2 = t - s0;
                neg2 = !neg0;
            }
            s0 = s1;
            neg0 = neg1;
            s1 = s2;
            neg1 = neg2;
        }
        if (r0 != UINT(1)) return SHugeUint();
        SHugeUint x = s0 % m;
        if (neg0 && !x.IsZero()) x = m - x;
        return x;
    }

    // A random number below 2^bits.
    static SHugeUint CreateRandom(int bits) {
        SHugeUint r;
        if (bits <= 0) return r;
        if (bits > N * 32) bits = N * 32;
        const int bytes = (bits + 7) / 8;
        BYTE* p = reinterpret_cast<BYTE*>(r.m_n);
        morv::SecureRandom(p, static_cast<size_t>(bytes));
        if (bits % 8) p[bits / 8] &= static_cast<BYTE>((1u << (bits % 8)) - 1);
        return r;
    }

    // Miller-Rabin with the given number of random bases.
    static bool IsPrime(const SHugeUint& candidate, int rounds) {
        if (candidate < UINT(2)) return false;
        if (candidate == UINT(2)) return true;
        if (!(candidate.m_n[0] & 1)) return false;
        const SHugeUint minusOne = candidate - UINT(1);
        SHugeUint d = minusOne;
        int s = 0;
        while (!(d.m_n[0] & 1)) {
            d.ShiftRight();
            ++s;
        }
        const int bits = candidate.GetBitCount();
        const SHugeUint<2 * N> wideCandidate(candidate);
        for (int round = 0; round < rounds; ++round) {
            SHugeUint a;
            do {
                a = CreateRandom(bits);
            } while (a < UINT(2) || a >= candidate);
            SHugeUint e = d;
            PowerMod(a, e, candidate);
            if (a == UINT(1) || a == minusOne) continue;
            bool passed = false;
            for (int i = 1; i < s; ++i) {
                SHugeUint<2 * N> sq = a.Square();
                SHugeUint<2 * N>::Divide(sq, wideCandidate, nullptr);
                a = SHugeUint::Low(sq);
                if (a == UINT(1)) return false;
                if (a == minusOne) {
                    passed = true;
                    break;
                }
            }
            if (!passed) return false;
        }
        return true;
    }

    // A random probable prime of at most bits bits and at least bits / 2.
    static SHugeUint CreatePrime(int bits, int rounds = 10) {
        for (;;) {
            SHugeUint c = CreateRandom(bits);
            if (c.GetBitCount() < bits / 2) continue;
            if (IsPrime(c, rounds)) return c;
        }
    }

private:
    int UsedWords() const {
        int n = N;
        while (n > 0 && m_n[n - 1] == 0) --n;
        return n;
    }
    bool HighZero() const {
        for (int i = 1; i < N; ++i)
            if (m_n[i]) return false;
        return true;
    }

    template <int M>
    friend class SHugeUint;
};
