// RSA keys over SHugeUint<N>: a modulus and one exponent, block encryption
// of byte buffers, key-pair generation and the raw stored form.
//
// Block geometry: k = bit length of the modulus - 1; a plain block holds
// B = k / 8 bytes (its first byte the number's least significant), a cipher
// block is the N * 4 bytes of the little-endian result. Plain text comes
// back as whole B-byte blocks: the caller cuts it to the length it carried.
//
// This is textbook RSA without padding and, with N = 4, a 128-bit modulus:
// it hides data from a casual reader and nothing more. Key generation draws
// from the system's cryptographic random source.
//
// Progress: with a window, message 0x8300 after each block (wParam = input
// bytes processed, lParam = the input's length), each followed by a pump of
// that window's messages; the file operations post a final (total, total).
#pragma once

#include <algorithm>
#include <cstring>

#include "morv/crypt/hugeuint.h"
#include "platform/core/archive.h"
#include "platform/core/types.h"

constexpr UINT WM_RSA_PROGRESS = 0x8300;

namespace morv::rsa {
// Posts the progress message and pumps the window's messages.
void Progress(HWND window, DWORD done, DWORD total);
}  // namespace morv::rsa

template <int N>
class SRsaKeyBase {
public:
    using Number = SHugeUint<N>;
    static constexpr int kCipherBlock = N * 4;
    static constexpr int kStoredSize = 2 * N * 4;

    Number m_modulus;
    Number m_exponent;

    SRsaKeyBase() = default;
    SRsaKeyBase(const Number& modulus, const Number& exponent) : m_modulus(modulus), m_exponent(exponent) {}
    SRsaKeyBase(const SRsaKeyBase&) = default;
    SRsaKeyBase& operator=(const SRsaKeyBase&) = default;

    // Bytes per plain block; 0 for a modulus below 2^8, which cannot encrypt.
    int GetPlainBlockSize() const {
        const int k = m_modulus.GetBitCount() - 1;
        return k > 0 ? k / 8 : 0;
    }

    // ceil(inLength / B) * N * 4. Only measures with a null output or an
    // empty input. Writes at most outLength bytes; a key that cannot
    // encrypt (B = 0) gives 0 and writes nothing.
    DWORD Encryption(BYTE* out, DWORD outLength, const BYTE* in, DWORD inLength, HWND progress = nullptr) const {
        const DWORD b = static_cast<DWORD>(GetPlainBlockSize());
        if (b == 0) return 0;
        const DWORD blocks = inLength / b + (inLength % b ? 1 : 0);
        const DWORD size = blocks * kCipherBlock;
        if (!out || inLength == 0) return size;
        DWORD inOffset = 0, outOffset = 0;
        while (inOffset < inLength && outOffset < outLength) {
            const DWORD take = std::min(b, inLength - inOffset);
            Number value(in + inOffset, static_cast<int>(take));
            Number e = m_exponent;
            Number::PowerMod(value, e, m_modulus);
            std::memcpy(out + outOffset, value.m_n, std::min<DWORD>(kCipherBlock, outLength - outOffset));
            inOffset += b;
            outOffset += kCipherBlock;
            if (progress) morv::rsa::Progress(progress, inOffset, inLength);
        }
        return size;
    }

    // ceil(inLength / (N * 4)) * B. Only whole cipher blocks are decrypted;
    // writes at most outLength bytes.
    DWORD Decryption(BYTE* out, DWORD outLength, const BYTE* in, DWORD inLength, HWND progress = nullptr) const {
        const DWORD b = static_cast<DWORD>(GetPlainBlockSize());
        const DWORD blocks = inLength / kCipherBlock + (inLength % kCipherBlock ? 1 : 0);
        const DWORD size = blocks * b;
        if (!out || inLength == 0) return size;
        DWORD inOffset = 0, outOffset = 0;
        while (inOffset + kCipherBlock <= inLength && outOffset < outLength) {
            Number value(in + inOffset, kCipherBlock);
            Number e = m_exponent;
            Number::PowerMod(value, e, m_modulus);
            std::memcpy(out + outOffset, value.m_n, std::min(b, outLength - outOffset));
            inOffset += kCipherBlock;
            outOffset += b;
            if (progress) morv::rsa::Progress(progress, inOffset, inLength);
        }
        return size;
    }

    // The stored form: the modulus's N words, then the exponent's, little-endian.
    int WriteData(BYTE* buffer, int length) const {
        if (buffer && length > 0) {
            BYTE image[kStoredSize];
            std::memcpy(image, m_modulus.m_n, N * 4);
            std::memcpy(image + N * 4, m_exponent.m_n, N * 4);
            std::memcpy(buffer, image, static_cast<size_t>(std::min(length, kStoredSize)));
        }
        return kStoredSize;
    }
    // Copies min(length, 2 N 4) bytes over the start of the key.
    int ReadData(const BYTE* buffer, int length) {
        if (buffer && length > 0) {
            BYTE image[kStoredSize];
            std::memcpy(image, m_modulus.m_n, N * 4);
            std::memcpy(image + N * 4, m_exponent.m_n, N * 4);
            std::memcpy(image, buffer, static_cast<size_t>(std::min(length, kStoredSize)));
            std::memcpy(m_modulus.m_n, image, N * 4);
            std::memcpy(m_exponent.m_n, image + N * 4, N * 4);
        }
        return kStoredSize;
    }
    void WriteData(CArchive& ar) const {
        ar.Write(m_modulus.m_n, N * 4);
        ar.Write(m_exponent.m_n, N * 4);
    }
    void ReadData(CArchive& ar) {
        ar.EnsureRead(m_modulus.m_n, N * 4);
        ar.EnsureRead(m_exponent.m_n, N * 4);
    }

    // A new key pair: keyA gets (n, d), keyB (n, e). Data encrypted with one
    // decrypts with the other. Primes of 16 N bits, a modulus of at least
    // 32 N - 3 bits.
    static bool CreateRsaKey(SRsaKeyBase& keyA, SRsaKeyBase& keyB) {
        Number n, a, b;
        CreateRsaKey(n, a, b);
        keyA = SRsaKeyBase(n, a);
        keyB = SRsaKeyBase(n, b);
        return true;
    }

protected:
    static void CreateRsaKey(Number& modulus, Number& exponentA, Number& exponentB) {
        const int primeBits = 16 * N;
        for (;;) {
            const Number p = Number::CreatePrime(primeBits, 10);
            Number q;
            do {
                q = Number::CreatePrime(primeBits, 10);
            } while (q == p);
            const Number n = p * q;
            if (n.GetBitCount() < 32 * N - 3) continue;
            const Number p1 = p - UINT(1), q1 = q - UINT(1);
            const Number lambda = (p1 * q1) / Number::Gcd(p1, q1);
            Number e = lambda;
            if (!(e.m_n[0] & 1)) --e;
            Number d;
            for (;;) {
                e -= UINT(2);
                if (e < UINT(3)) break;
                if (Number::Gcd(e, lambda) != UINT(1)) continue;
                d = Number::InverseMod(e, lambda);
                if (d.IsZero() || d == e) continue;
                break;
            }
            if (e < UINT(3)) continue;
            // Self-test: 100 random messages must come back unchanged.
            const int k = n.GetBitCount() - 1;
            bool good = true;
            for (int i = 0; i < 100 && good; ++i) {
                const Number m = Number::CreateRandom(k);
                Number c = m, x = e;
                Number::PowerMod(c, x, n);
                x = d;
                Number::PowerMod(c, x, n);
                good = c == m;
            }
            if (!good) continue;
            modulus = n;
            exponentA = d;
            exponentB = e;
            return;
        }
    }
};

// The exported key: a 128-bit modulus, with file encryption.
class SRsaKey : public SRsaKeyBase<4> {
public:
    SRsaKey() = default;
    SRsaKey(const SRsaKeyBase<4>& o) : SRsaKeyBase<4>(o) {}
    SRsaKey(const SRsaKey&) = default;
    SRsaKey(SRsaKey&&) = default;
    SRsaKey& operator=(const SRsaKey&) = default;
    SRsaKey& operator=(SRsaKey&&) = default;

    // The destination is the concatenation of 16-byte cipher blocks, one per
    // B-byte slice of the source; nothing else. False when a file cannot be
    // opened; file errors while reading or writing raise CFileException.
    bool EncryptionFile(const char16_t* source, const char16_t* destination, HWND progress = nullptr) const;
    // Writes B bytes per 16-byte block: the source of the encrypted file
    // followed by the zero padding of its last slice. A source whose length is
    // not a multiple of 16 raises CFileException (endOfFile).
    bool DecryptionFile(const char16_t* source, const char16_t* destination, HWND progress = nullptr) const;
};
