// Frames of the socket protocol. Every block a framed socket sends travels
// as one frame: a 6-byte header of 16-bit little-endian words (total length
// with the header, data length, mode) and a payload.
//
//   mode 0  the data itself
//   mode 1  the run-length code of the data
//   mode 2  the data zero-padded to a multiple of 16 and AES-256 encrypted (ECB)
//   mode 3  the run-length code, zero-padded and encrypted as in mode 2
//   mode 4  the data RSA-encrypted with a 1024-bit key: (bits of the modulus - 1) / 8
//           data bytes per 128-byte block
//
// Readers look at the low 4 bits of the mode only. A frame is at most 65535
// bytes; frames follow one another on the stream with nothing between them.
//
// Run-length code: runs of 1 to 128 bytes, all zero or all non-zero; a zero
// run of n bytes is the byte n - 1, a non-zero run is 0x80 | (n - 1)
// followed by its n bytes.
#pragma once

#include <cstddef>

#include "morv/crypt/aes.h"
#include "morv/crypt/rsakey.h"
#include "platform/core/types.h"

struct SocketBuffer {
    static constexpr int kHeaderSize = 6;
    static constexpr int kMaxTotal = 0xFFFF;

    BYTE m_header[kHeaderSize];

    WORD GetTotal() const { return Word(0); }
    WORD GetLength() const { return Word(2); }
    WORD GetMode() const { return Word(4); }
    void SetHeader(WORD total, WORD length, WORD mode);
    int GetPayloadSize() const { return GetTotal() - kHeaderSize; }
    const BYTE* GetPayload() const { return reinterpret_cast<const BYTE*>(this) + kHeaderSize; }
    BYTE* GetPayload() { return reinterpret_cast<BYTE*>(this) + kHeaderSize; }

    // A frame over bytes someone else holds (no copy).
    static const SocketBuffer* View(const BYTE* bytes) { return reinterpret_cast<const SocketBuffer*>(bytes); }

private:
    WORD Word(int offset) const { return static_cast<WORD>(m_header[offset] | m_header[offset + 1] << 8); }
};
static_assert(sizeof(SocketBuffer) == 6 && alignof(SocketBuffer) == 1);

enum : WORD {
    SOCKET_MODE_PLAIN = 0,
    SOCKET_MODE_RUNLENGTH = 1,
    SOCKET_MODE_AES = 2,
    SOCKET_MODE_RUNLENGTH_AES = 3,
    SOCKET_MODE_RSA = 4,
};

// A new frame of the block (freed with FreeSocketBuffer), or null when it
// would break a limit (negative length, more than 65535 data bytes or a
// total over 65535). With compress, the run-length code is used when it is
// strictly shorter than the data; with a key the payload is encrypted.
SocketBuffer* BuildSocketBuffer(const BYTE* data, int length, BOOL compress, const SAesKeyBase<8>* key);
// A new mode-4 frame, or null when the payload would reach 65536 bytes or
// the key cannot encrypt.
SocketBuffer* BuildRsaSocketBuffer(const BYTE* data, int length, const SRsaKeyBase<32>* key);
void FreeSocketBuffer(SocketBuffer* frame);

// Decodes a frame of mode 0 to 3 into exactly its data length bytes of out.
// FALSE for mode 2 or 3 without a key, for any other mode, and for a
// damaged frame (a total below 6, a payload too short for its data length,
// a run-length code that does not give the data length); out may then
// hold part of the data.
BOOL DecodeSocketBuffer(const SocketBuffer* frame, BYTE* out, const SAesKeyBase<8>* key);
// Decodes a mode-4 frame into at most outSize bytes; returns the number of
// data bytes written: min(outSize, data length, what the payload's whole
// blocks hold). -1 without a key or for a total below 6.
int DecodeRsaSocketBuffer(const SocketBuffer* frame, BYTE* out, int outSize, const SRsaKeyBase<32>* key);

// The length of the code of length data bytes; writes at most outSize bytes
// of it (nothing with a null out).
int EncodeRunLength(BYTE* out, int outSize, const BYTE* data, int length);
// The number of bytes produced: stops when the code is used up or outSize
// bytes are produced; never reads past codeSize (a run cut short by the end
// of the code yields what is there).
int DecodeRunLength(BYTE* out, int outSize, const BYTE* code, int codeSize);

// Checks the start of a byte stream for a frame: the frame's total when
// available holds all of it, 0 when it is incomplete (fewer than 6 bytes or
// fewer than its total), -1 when the header is impossible (total below 6).
int PeekSocketBuffer(const BYTE* bytes, size_t available);
