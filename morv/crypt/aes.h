// The AES block cipher (FIPS-197) with the library's own code, used with
// 256-bit keys by the framed socket: buffers are encrypted block by block in
// ECB mode, the last short block padded with zero bytes.
//
// SAesData is the 16-byte cipher state with the round transformations; the
// key class SAesKeyBase<N> holds N 32-bit key words (N = 8 for AES-256) and
// expands its key schedule anew on every buffer operation.
//
// Buffer operations may report progress to a window: message 0x8400 with
// wParam = bytes done and lParam = the input length, posted for every block
// offset that is a multiple of 16384 and once more with (length, length) at
// the end, each followed by a pump of that window's messages.
#pragma once

#include <cstring>

#include "platform/core/types.h"

// Progress message of the buffer operations.
constexpr UINT WM_AES_PROGRESS = 0x8400;

struct SAesData {
    // Byte i is row i mod 4 of column i div 4.
    BYTE m_data[16];

    SAesData() = default;  // contents undefined
    SAesData(const SAesData&) = default;
    SAesData& operator=(const SAesData&) = default;
    // Copies min(length, 16) bytes and fills the rest with zero bytes.
    SAesData(const BYTE* bytes, UINT length);
    // Copies four 32-bit words (16 bytes).
    explicit SAesData(const UINT* words) { std::memcpy(m_data, words, 16); }

    BYTE& At(int row, int column) { return m_data[column * 4 + row]; }

    static void SubBytes(SAesData* s);
    static void ShiftRows(SAesData* s);
    static void MixColumns(SAesData* s);
    static void InvSubBytes(SAesData* s);
    static void InvShiftRows(SAesData* s);
    static void InvMixColumns(SAesData* s);
    // XORs the four little-endian words of the state with w[0..3].
    static void AddRoundKey(SAesData* s, const UINT* w);
};
static_assert(sizeof(SAesData) == 16);

// The GF(2^8) product of the byte a with the low four bits of b.
UINT Multiplication(UINT a, int b);
// (w >> 8) | (w << 24): RotWord on the word's bytes in memory order.
UINT RotWord(UINT w);
// The S-box applied to each byte of the word.
UINT SubWord(UINT w);

namespace morv::aes {
// Rounds for a key of nk words (10, 12 or 14).
constexpr int Rounds(int nk) { return nk + 6; }
// Expands nk key words into 4 * (Rounds(nk) + 1) schedule words.
void ExpandKey(const UINT* key, int nk, UINT* w);
// One block in place with a schedule of the given rounds.
void EncryptBlock(const UINT* w, int rounds, BYTE* block);
void DecryptBlock(const UINT* w, int rounds, BYTE* block);
// The buffer operations of SAesKeyBase (see there).
DWORD Encrypt(const UINT* key, int nk, BYTE* out, DWORD outLength, const BYTE* in, DWORD inLength, HWND progress);
DWORD Decrypt(const UINT* key, int nk, BYTE* out, DWORD outLength, const BYTE* in, DWORD inLength, HWND progress);
// inLength rounded up to a multiple of 16.
constexpr DWORD PaddedSize(DWORD length) { return (length + 15u) & ~15u; }
}  // namespace morv::aes

// N key words; the key bytes in order (word i holds bytes 4i to 4i + 3,
// little-endian).
template <int N>
class SAesKeyBase {
    static_assert(N == 4 || N == 6 || N == 8, "AES keys have 4, 6 or 8 words");

public:
    UINT m_key[N] = {};

    SAesKeyBase() = default;
    explicit SAesKeyBase(const BYTE* bytes) { std::memcpy(m_key, bytes, sizeof m_key); }
    SAesKeyBase(const SAesKeyBase&) = default;
    SAesKeyBase& operator=(const SAesKeyBase&) = default;

    const BYTE* GetBytes() const { return reinterpret_cast<const BYTE*>(m_key); }
    BYTE* GetBytes() { return reinterpret_cast<BYTE*>(m_key); }
    static constexpr int GetByteSize() { return N * 4; }

    // ECB over the buffer: writes at most outLength bytes, returns inLength
    // rounded up to 16. A null out only returns that size.
    DWORD Encryption(BYTE* out, DWORD outLength, const BYTE* in, DWORD inLength, HWND progress = nullptr) const {
        return morv::aes::Encrypt(m_key, N, out, outLength, in, inLength, progress);
    }
    // Output stops at outLength, so the unpadded data length drops the padding.
    DWORD Decryption(BYTE* out, DWORD outLength, const BYTE* in, DWORD inLength, HWND progress = nullptr) const {
        return morv::aes::Decrypt(m_key, N, out, outLength, in, inLength, progress);
    }
};
