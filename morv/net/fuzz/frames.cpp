// Reads arbitrary bytes as a stream of socket frames, with and without keys,
// as a receiving socket does; then builds frames of the same bytes in every
// mode and checks that they decode back to them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "morv/crypt/tests/testkeys.h"
#include "morv/net/socketbuffer.h"

namespace {

const SAesKeyBase<8>& AesKey() {
    static const SAesKeyBase<8> key = [] {
        SAesKeyBase<8> k;
        for (int i = 0; i < 32; ++i) k.GetBytes()[i] = static_cast<BYTE>(i * 7 + 1);
        return k;
    }();
    return key;
}

const SRsaKeyBase<32>& RsaKey() {
    // The public exponent keeps each block's power short; the decoding paths
    // are the same for either exponent.
    static const SRsaKeyBase<32> key = testkeys::Public<32>(testkeys::kModulus1024);
    return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const BYTE* stream = data + 1;
    size_t left = size - 1;
    const SAesKeyBase<8>* key = (flags & 1) ? &AesKey() : nullptr;

    std::vector<BYTE> out;
    int frames = 0;
    while (frames < 64) {
        const int total = PeekSocketBuffer(stream, left);
        if (total <= 0) break;
        const SocketBuffer* frame = SocketBuffer::View(stream);
        out.assign(frame->GetLength(), 0);
        if ((frame->GetMode() & 0x0F) == SOCKET_MODE_RSA) {
            if (flags & 2) DecodeRsaSocketBuffer(frame, out.data(), std::min<int>(frame->GetLength(), 4 * 127), &RsaKey());
        } else {
            DecodeSocketBuffer(frame, out.data(), key);
        }
        stream += total;
        left -= static_cast<size_t>(total);
        ++frames;
    }

    // Build and decode: every mode gives the bytes back.
    const int length = static_cast<int>(std::min<size_t>(size - 1, 0xFFFF));
    for (int mode = 0; mode < 4; ++mode) {
        SocketBuffer* f = BuildSocketBuffer(data + 1, length, mode & 1, (mode & 2) ? &AesKey() : nullptr);
        if (!f) continue;
        std::vector<BYTE> back(static_cast<size_t>(length) + 1);
        if (!DecodeSocketBuffer(f, back.data(), (mode & 2) ? &AesKey() : nullptr)) std::abort();
        if (length && std::memcmp(back.data(), data + 1, static_cast<size_t>(length)) != 0) std::abort();
        FreeSocketBuffer(f);
    }
    return 0;
}
