#include "morv/crypt/aes.h"

#include <algorithm>
#include <array>
#include <bit>

#include "morv/window.h"
#include "platform/os/message.h"

namespace {

constexpr BYTE XTime(BYTE a) { return static_cast<BYTE>((a << 1) ^ ((a & 0x80) ? 0x1B : 0)); }

constexpr BYTE GfMul(BYTE a, BYTE b) {
    BYTE r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

// The S-box of FIPS-197: the multiplicative inverse in GF(2^8) followed by
// the affine transformation. p walks through the powers of the generator 3
// while q walks through the powers of its inverse, so q = 1 / p.
constexpr std::array<BYTE, 256> MakeSBox() {
    std::array<BYTE, 256> s{};
    unsigned p = 1, q = 1;
    do {
        p = (p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0)) & 0xFF;
        q ^= q << 1;
        q ^= q << 2;
        q ^= q << 4;
        q &= 0xFF;
        if (q & 0x80) q ^= 0x09;
        const BYTE b = static_cast<BYTE>(q);
        s[p] = static_cast<BYTE>(b ^ std::rotl(b, 1) ^ std::rotl(b, 2) ^ std::rotl(b, 3) ^ std::rotl(b, 4) ^ 0x63);
    } while (p != 1);
    s[0] = 0x63;
    return s;
}

constexpr std::array<BYTE, 256> MakeInverse(const std::array<BYTE, 256>& s) {
    std::array<BYTE, 256> inv{};
    for (int x = 0; x < 256; ++x) inv[s[x]] = static_cast<BYTE>(x);
    return inv;
}

constexpr std::array<BYTE, 256> kSBox = MakeSBox();
constexpr std::array<BYTE, 256> kInvSBox = MakeInverse(kSBox);

// Round tables over little-endian column words: the MixColumns (or
// InvMixColumns) column of one S-box output in row 0; rows 1 to 3 are the
// same table rotated by 8, 16 and 24 bits.
constexpr std::array<UINT, 256> MakeEncTable() {
    std::array<UINT, 256> t{};
    for (int x = 0; x < 256; ++x) {
        BYTE s = kSBox[x];
        t[x] = UINT(GfMul(s, 2)) | UINT(s) << 8 | UINT(s) << 16 | UINT(GfMul(s, 3)) << 24;
    }
    return t;
}
constexpr std::array<UINT, 256> MakeDecTable() {
    std::array<UINT, 256> t{};
    for (int x = 0; x < 256; ++x) {
        BYTE s = kInvSBox[x];
        t[x] = UINT(GfMul(s, 14)) | UINT(GfMul(s, 9)) << 8 | UINT(GfMul(s, 13)) << 16 | UINT(GfMul(s, 11)) << 24;
    }
    return t;
}
constexpr std::array<UINT, 256> Rotated(const std::array<UINT, 256>& t, int bits) {
    std::array<UINT, 256> r{};
    for (int x = 0; x < 256; ++x) r[x] = std::rotl(t[x], bits);
    return r;
}

constexpr std::array<UINT, 256> kTe0 = MakeEncTable();
constexpr std::array<UINT, 256> kTe1 = Rotated(kTe0, 8);
constexpr std::array<UINT, 256> kTe2 = Rotated(kTe0, 16);
constexpr std::array<UINT, 256> kTe3 = Rotated(kTe0, 24);
constexpr std::array<UINT, 256> kTd0 = MakeDecTable();
constexpr std::array<UINT, 256> kTd1 = Rotated(kTd0, 8);
constexpr std::array<UINT, 256> kTd2 = Rotated(kTd0, 16);
constexpr std::array<UINT, 256> kTd3 = Rotated(kTd0, 24);

constexpr BYTE kRcon[10] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1B, 0x36};

inline UINT B0(UINT w) { return w & 0xFF; }
inline UINT B1(UINT w) { return (w >> 8) & 0xFF; }
inline UINT B2(UINT w) { return (w >> 16) & 0xFF; }
inline UINT B3(UINT w) { return w >> 24; }

inline UINT Load(const BYTE* p) {
    UINT w;
    std::memcpy(&w, p, 4);
    return w;
}
inline void Store(BYTE* p, UINT w) { std::memcpy(p, &w, 4); }

// InvMixColumns of one column word.
inline UINT InvMixWord(UINT w) {
    return kTd0[kSBox[B0(w)]] ^ kTd1[kSBox[B1(w)]] ^ kTd2[kSBox[B2(w)]] ^ kTd3[kSBox[B3(w)]];
}

constexpr int kMaxScheduleWords = 60;
constexpr DWORD kProgressStep = 16384;

void Progress(HWND window, DWORD done, DWORD total) {
    PostMessageW(window, WM_AES_PROGRESS, done, static_cast<LPARAM>(total));
    PumpMessageW(window, 0, 0);
}

// The decryption schedule of the equivalent inverse cipher: the round keys of
// rounds 1 to rounds - 1 with InvMixColumns applied.
void InverseSchedule(const UINT* w, int rounds, UINT* dk) {
    const int words = 4 * (rounds + 1);
    std::copy(w, w + words, dk);
    for (int i = 4; i < 4 * rounds; ++i) dk[i] = InvMixWord(w[i]);
}

void DecryptWithInverse(const UINT* w, const UINT* dk, int rounds, BYTE* block) {
    UINT s0 = Load(block) ^ w[4 * rounds];
    UINT s1 = Load(block + 4) ^ w[4 * rounds + 1];
    UINT s2 = Load(block + 8) ^ w[4 * rounds + 2];
    UINT s3 = Load(block + 12) ^ w[4 * rounds + 3];
    for (int r = rounds - 1; r >= 1; --r) {
        const UINT* k = dk + 4 * r;
        UINT t0 = kTd0[B0(s0)] ^ kTd1[B1(s3)] ^ kTd2[B2(s2)] ^ kTd3[B3(s1)] ^ k[0];
        UINT t1 = kTd0[B0(s1)] ^ kTd1[B1(s0)] ^ kTd2[B2(s3)] ^ kTd3[B3(s2)] ^ k[1];
        UINT t2 = kTd0[B0(s2)] ^ kTd1[B1(s1)] ^ kTd2[B2(s0)] ^ kTd3[B3(s3)] ^ k[2];
        UINT t3 = kTd0[B0(s3)] ^ kTd1[B1(s2)] ^ kTd2[B2(s1)] ^ kTd3[B3(s0)] ^ k[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    auto last = [](UINT a, UINT b, UINT c, UINT d) {
        return UINT(kInvSBox[B0(a)]) | UINT(kInvSBox[B1(b)]) << 8 | UINT(kInvSBox[B2(c)]) << 16 |
               UINT(kInvSBox[B3(d)]) << 24;
    };
    Store(block, last(s0, s3, s2, s1) ^ w[0]);
    Store(block + 4, last(s1, s0, s3, s2) ^ w[1]);
    Store(block + 8, last(s2, s1, s0, s3) ^ w[2]);
    Store(block + 12, last(s3, s2, s1, s0) ^ w[3]);
}

template <class BlockFn>
DWORD RunBuffer(BYTE* out, DWORD outLength, const BYTE* in, DWORD inLength, HWND progress, BlockFn&& block) {
    const DWORD size = morv::aes::PaddedSize(inLength);
    if (!out) return size;
    for (DWORD offset = 0; offset < inLength && offset < outLength; offset += 16) {
        SAesData data(in + offset, inLength - offset);
        block(data.m_data);
        std::memcpy(out + offset, data.m_data, std::min<DWORD>(outLength - offset, 16));
        if (progress && offset % kProgressStep == 0) Progress(progress, offset, inLength);
    }
    if (progress) Progress(progress, inLength, inLength);
    return size;
}

}  // namespace

SAesData::SAesData(const BYTE* bytes, UINT length) {
    const UINT n = std::min<UINT>(length, 16);
    if (n) std::memcpy(m_data, bytes, n);
    std::memset(m_data + n, 0, 16 - n);
}

void SAesData::SubBytes(SAesData* s) {
    for (BYTE& b : s->m_data) b = kSBox[b];
}

void SAesData::InvSubBytes(SAesData* s) {
    for (BYTE& b : s->m_data) b = kInvSBox[b];
}

void SAesData::ShiftRows(SAesData* s) {
    SAesData t = *s;
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < 4; ++c) s->At(r, c) = t.At(r, (c + r) % 4);
}

void SAesData::InvShiftRows(SAesData* s) {
    SAesData t = *s;
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < 4; ++c) s->At(r, (c + r) % 4) = t.At(r, c);
}

void SAesData::MixColumns(SAesData* s) {
    for (int c = 0; c < 4; ++c) {
        const UINT a0 = s->At(0, c), a1 = s->At(1, c), a2 = s->At(2, c), a3 = s->At(3, c);
        s->At(0, c) = static_cast<BYTE>(Multiplication(a0, 2) ^ Multiplication(a1, 3) ^ a2 ^ a3);
        s->At(1, c) = static_cast<BYTE>(a0 ^ Multiplication(a1, 2) ^ Multiplication(a2, 3) ^ a3);
        s->At(2, c) = static_cast<BYTE>(a0 ^ a1 ^ Multiplication(a2, 2) ^ Multiplication(a3, 3));
        s->At(3, c) = static_cast<BYTE>(Multiplication(a0, 3) ^ a1 ^ a2 ^ Multiplication(a3, 2));
    }
}

void SAesData::InvMixColumns(SAesData* s) {
    for (int c = 0; c < 4; ++c) {
        const UINT a0 = s->At(0, c), a1 = s->At(1, c), a2 = s->At(2, c), a3 = s->At(3, c);
        s->At(0, c) = static_cast<BYTE>(Multiplication(a0, 14) ^ Multiplication(a1, 11) ^ Multiplication(a2, 13) ^
                                        Multiplication(a3, 9));
        s->At(1, c) = static_cast<BYTE>(Multiplication(a0, 9) ^ Multiplication(a1, 14) ^ Multiplication(a2, 11) ^
                                        Multiplication(a3, 13));
        s->At(2, c) = static_cast<BYTE>(Multiplication(a0, 13) ^ Multiplication(a1, 9) ^ Multiplication(a2, 14) ^
                                        Multiplication(a3, 11));
        s->At(3, c) = static_cast<BYTE>(Multiplication(a0, 11) ^ Multiplication(a1, 13) ^ Multiplication(a2, 9) ^
                                        Multiplication(a3, 14));
    }
}

void SAesData::AddRoundKey(SAesData* s, const UINT* w) {
    for (int c = 0; c < 4; ++c) Store(s->m_data + 4 * c, Load(s->m_data + 4 * c) ^ w[c]);
}

UINT Multiplication(UINT a, int b) {
    a &= 0xFF;
    UINT r = 0;
    for (int bit = 0; bit < 4; ++bit) {
        if (b & (1 << bit)) r ^= a;
        a = XTime(static_cast<BYTE>(a));
    }
    return r;
}

UINT RotWord(UINT w) { return (w >> 8) | (w << 24); }

UINT SubWord(UINT w) {
    return UINT(kSBox[B0(w)]) | UINT(kSBox[B1(w)]) << 8 | UINT(kSBox[B2(w)]) << 16 | UINT(kSBox[B3(w)]) << 24;
}

namespace morv::aes {

void ExpandKey(const UINT* key, int nk, UINT* w) {
    const int words = 4 * (Rounds(nk) + 1);
    for (int i = 0; i < nk; ++i) w[i] = key[i];
    for (int i = nk; i < words; ++i) {
        UINT t = w[i - 1];
        if (i % nk == 0)
            t = SubWord(RotWord(t)) ^ kRcon[i / nk - 1];
        else if (nk > 6 && i % nk == 4)
            t = SubWord(t);
        w[i] = w[i - nk] ^ t;
    }
}

void EncryptBlock(const UINT* w, int rounds, BYTE* block) {
    UINT s0 = Load(block) ^ w[0];
    UINT s1 = Load(block + 4) ^ w[1];
    UINT s2 = Load(block + 8) ^ w[2];
    UINT s3 = Load(block + 12) ^ w[3];
    for (int r = 1; r < rounds; ++r) {
        const UINT* k = w + 4 * r;
        UINT t0 = kTe0[B0(s0)] ^ kTe1[B1(s1)] ^ kTe2[B2(s2)] ^ kTe3[B3(s3)] ^ k[0];
        UINT t1 = kTe0[B0(s1)] ^ kTe1[B1(s2)] ^ kTe2[B2(s3)] ^ kTe3[B3(s0)] ^ k[1];
        UINT t2 = kTe0[B0(s2)] ^ kTe1[B1(s3)] ^ kTe2[B2(s0)] ^ kTe3[B3(s1)] ^ k[2];
        UINT t3 = kTe0[B0(s3)] ^ kTe1[B1(s0)] ^ kTe2[B2(s1)] ^ kTe3[B3(s2)] ^ k[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    auto last = [](UINT a, UINT b, UINT c, UINT d) {
        return UINT(kSBox[B0(a)]) | UINT(kSBox[B1(b)]) << 8 | UINT(kSBox[B2(c)]) << 16 | UINT(kSBox[B3(d)]) << 24;
    };
    const UINT* k = w + 4 * rounds;
    Store(block, last(s0, s1, s2, s3) ^ k[0]);
    Store(block + 4, last(s1, s2, s3, s0) ^ k[1]);
    Store(block + 8, last(s2, s3, s0, s1) ^ k[2]);
    Store(block + 12, last(s3, s0, s1, s2) ^ k[3]);
}

void DecryptBlock(const UINT* w, int rounds, BYTE* block) {
    UINT dk[kMaxScheduleWords];
    InverseSchedule(w, rounds, dk);
    DecryptWithInverse(w, dk, rounds, block);
}

DWORD Encrypt(const UINT* key, int nk, BYTE* out, DWORD outLength, const BYTE* in, DWORD inLength, HWND progress) {
    if (!out) return PaddedSize(inLength);
    UINT w[kMaxScheduleWords];
    ExpandKey(key, nk, w);
    const int rounds = Rounds(nk);
    return RunBuffer(out, outLength, in, inLength, progress, [&](BYTE* b) { EncryptBlock(w, rounds, b); });
}

DWORD Decrypt(const UINT* key, int nk, BYTE* out, DWORD outLength, const BYTE* in, DWORD inLength, HWND progress) {
    if (!out) return PaddedSize(inLength);
    UINT w[kMaxScheduleWords];
    UINT dk[kMaxScheduleWords];
    ExpandKey(key, nk, w);
    const int rounds = Rounds(nk);
    InverseSchedule(w, rounds, dk);
    return RunBuffer(out, outLength, in, inLength, progress, [&](BYTE* b) { DecryptWithInverse(w, dk, rounds, b); });
}

}  // namespace morv::aes
