#include "morv/net/socketbuffer.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr int kMaxRun = 128;

SocketBuffer* Allocate(int total, WORD length, WORD mode) {
    auto* frame = reinterpret_cast<SocketBuffer*>(new BYTE[static_cast<size_t>(total)]);
    frame->SetHeader(static_cast<WORD>(total), length, mode);
    return frame;
}

}  // namespace

void SocketBuffer::SetHeader(WORD total, WORD length, WORD mode) {
    const WORD words[3] = {total, length, mode};
    for (int i = 0; i < 3; ++i) {
        m_header[2 * i] = static_cast<BYTE>(words[i]);
        m_header[2 * i + 1] = static_cast<BYTE>(words[i] >> 8);
    }
}

int EncodeRunLength(BYTE* out, int outSize, const BYTE* data, int length) {
    int pos = 0;
    auto put = [&](BYTE b) {
        if (out && pos < outSize) out[pos] = b;
        ++pos;
    };
    for (int i = 0; i < length;) {
        const bool zero = data[i] == 0;
        int n = 1;
        while (n < kMaxRun && i + n < length && (data[i + n] == 0) == zero) ++n;
        if (zero) {
            put(static_cast<BYTE>(n - 1));
        } else {
            put(static_cast<BYTE>(0x80 | (n - 1)));
            if (out && pos < outSize) std::memcpy(out + pos, data + i, static_cast<size_t>(std::min(n, outSize - pos)));
            pos += n;
        }
        i += n;
    }
    return pos;
}

int DecodeRunLength(BYTE* out, int outSize, const BYTE* code, int codeSize) {
    int produced = 0;
    int pos = 0;
    while (pos < codeSize && produced < outSize) {
        const BYTE c = code[pos++];
        int n = std::min((c & 0x7F) + 1, outSize - produced);
        if (c & 0x80) {
            n = std::min(n, codeSize - pos);
            std::memcpy(out + produced, code + pos, static_cast<size_t>(n));
            pos += (c & 0x7F) + 1;
        } else {
            std::memset(out + produced, 0, static_cast<size_t>(n));
        }
        produced += n;
    }
    return produced;
}

SocketBuffer* BuildSocketBuffer(const BYTE* data, int length, BOOL compress, const SAesKeyBase<8>* key) {
    if (length < 0 || length > 0xFFFF || (!data && length > 0)) return nullptr;
    int codeLength = -1;
    if (compress) {
        const int measured = EncodeRunLength(nullptr, 0, data, length);
        if (measured < length) codeLength = measured;
    }
    WORD mode;
    int payload;
    if (codeLength >= 0) {
        mode = key ? SOCKET_MODE_RUNLENGTH_AES : SOCKET_MODE_RUNLENGTH;
        payload = key ? static_cast<int>(morv::aes::PaddedSize(codeLength)) : codeLength;
    } else {
        mode = key ? SOCKET_MODE_AES : SOCKET_MODE_PLAIN;
        payload = key ? static_cast<int>(morv::aes::PaddedSize(length)) : length;
    }
    const int total = payload + SocketBuffer::kHeaderSize;
    if (total > SocketBuffer::kMaxTotal) return nullptr;

    SocketBuffer* frame = Allocate(total, static_cast<WORD>(length), mode);
    BYTE* p = frame->GetPayload();
    switch (mode) {
        case SOCKET_MODE_PLAIN:
            if (length) std::memcpy(p, data, static_cast<size_t>(length));
            break;
        case SOCKET_MODE_RUNLENGTH:
            EncodeRunLength(p, payload, data, length);
            break;
        case SOCKET_MODE_AES:
            key->Encryption(p, static_cast<DWORD>(payload), data, static_cast<DWORD>(length));
            break;
        case SOCKET_MODE_RUNLENGTH_AES:
            // The code is written in place and encrypted where it stands.
            EncodeRunLength(p, payload, data, length);
            key->Encryption(p, static_cast<DWORD>(payload), p, static_cast<DWORD>(codeLength));
            break;
    }
    return frame;
}

SocketBuffer* BuildRsaSocketBuffer(const BYTE* data, int length, const SRsaKeyBase<32>* key) {
    if (!key || length < 0 || length > 0xFFFF || (!data && length > 0)) return nullptr;
    if (key->GetPlainBlockSize() == 0) return nullptr;
    const DWORD size = key->Encryption(nullptr, 0, data, static_cast<DWORD>(length));
    if (size + SocketBuffer::kHeaderSize > SocketBuffer::kMaxTotal) return nullptr;
    SocketBuffer* frame = Allocate(static_cast<int>(size) + SocketBuffer::kHeaderSize, static_cast<WORD>(length),
                                   SOCKET_MODE_RSA);
    key->Encryption(frame->GetPayload(), size, data, static_cast<DWORD>(length));
    return frame;
}

void FreeSocketBuffer(SocketBuffer* frame) { delete[] reinterpret_cast<BYTE*>(frame); }

BOOL DecodeSocketBuffer(const SocketBuffer* frame, BYTE* out, const SAesKeyBase<8>* key) {
    if (frame->GetTotal() < SocketBuffer::kHeaderSize) return FALSE;
    const int payload = frame->GetPayloadSize();
    const int length = frame->GetLength();
    const BYTE* p = frame->GetPayload();
    switch (frame->GetMode() & 0x0F) {
        case SOCKET_MODE_PLAIN:
            if (payload < length) return FALSE;
            if (length) std::memcpy(out, p, static_cast<size_t>(length));
            return TRUE;
        case SOCKET_MODE_RUNLENGTH:
            return DecodeRunLength(out, length, p, payload) == length;
        case SOCKET_MODE_AES:
            if (!key || payload < length) return FALSE;
            key->Decryption(out, static_cast<DWORD>(length), p, static_cast<DWORD>(payload));
            return TRUE;
        case SOCKET_MODE_RUNLENGTH_AES: {
            if (!key) return FALSE;
            std::unique_ptr<BYTE[]> scratch(new BYTE[static_cast<size_t>(payload) + 1]);
            key->Decryption(scratch.get(), static_cast<DWORD>(payload), p, static_cast<DWORD>(payload));
            return DecodeRunLength(out, length, scratch.get(), payload) == length;
        }
        default:
            return FALSE;
    }
}

int DecodeRsaSocketBuffer(const SocketBuffer* frame, BYTE* out, int outSize, const SRsaKeyBase<32>* key) {
    if (!key || frame->GetTotal() < SocketBuffer::kHeaderSize) return -1;
    const int payload = frame->GetPayloadSize();
    const int wholeBlocks = payload / SRsaKeyBase<32>::kCipherBlock;
    const int n = std::min({std::max(outSize, 0), static_cast<int>(frame->GetLength()),
                            wholeBlocks * key->GetPlainBlockSize()});
    if (n > 0) key->Decryption(out, static_cast<DWORD>(n), frame->GetPayload(), static_cast<DWORD>(payload));
    return n;
}

int PeekSocketBuffer(const BYTE* bytes, size_t available) {
    if (available < SocketBuffer::kHeaderSize) return 0;
    const int total = SocketBuffer::View(bytes)->GetTotal();
    if (total < SocketBuffer::kHeaderSize) return -1;
    return available >= static_cast<size_t>(total) ? total : 0;
}
