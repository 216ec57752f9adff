#include "morv/crypt/rsakey.h"

#include "morv/window.h"
#include "platform/core/file.h"
#include "platform/os/message.h"

namespace morv::rsa {

void Progress(HWND window, DWORD done, DWORD total) {
    PostMessageW(window, WM_RSA_PROGRESS, done, static_cast<LPARAM>(total));
    PumpMessageW(window, 0, 0);
}

}  // namespace morv::rsa

namespace {

constexpr UINT kFileBuffer = 4096;
constexpr UINT kBlock = 16;

// Source and destination opened together; false (and nothing left open)
// when either fails.
bool OpenPair(CFile& src, const char16_t* source, CFile& dst, const char16_t* destination) {
    if (!src.Open(source, CFile::modeRead)) return false;
    if (!dst.Open(destination, CFile::modeCreate | CFile::modeWrite)) {
        src.Close();
        return false;
    }
    return true;
}

// A read buffer that keeps its unread rest at the front when refilled.
struct ReadBuffer {
    explicit ReadBuffer(CFile& f) : file(f) {}
    CFile& file;
    BYTE data[kFileBuffer];
    UINT begin = 0, end = 0;

    UINT Available() const { return end - begin; }
    // Moves the unread rest to the front and fills up from the file.
    void Refill() {
        const UINT rest = Available();
        std::memmove(data, data + begin, rest);
        begin = 0;
        end = rest;
        for (;;) {
            const UINT got = file.Read(data + end, kFileBuffer - end);
            if (got == 0) break;
            end += got;
            if (end == kFileBuffer) break;
        }
    }
};

}  // namespace

bool SRsaKey::EncryptionFile(const char16_t* source, const char16_t* destination, HWND progress) const {
    const UINT b = static_cast<UINT>(GetPlainBlockSize());
    if (b == 0) return false;
    CFile src, dst;
    if (!OpenPair(src, source, dst, destination)) return false;

    const ULONGLONG total = src.GetLength();
    ReadBuffer in(src);
    BYTE out[kFileBuffer];
    UINT outUsed = 0;
    ULONGLONG done = 0;
    while (done < total) {
        if (in.Available() < b) in.Refill();
        const UINT take = std::min<UINT>(b, in.Available());
        if (take == 0) break;  // the file shrank while we read it
        BYTE block[kBlock] = {};
        std::memcpy(block, in.data + in.begin, take);
        in.begin += take;
        if (outUsed + kBlock > kFileBuffer) {
            dst.Write(out, outUsed);
            outUsed = 0;
        }
        Encryption(out + outUsed, kBlock, block, kBlock);
        outUsed += kBlock;
        done += b;
        if (progress) morv::rsa::Progress(progress, static_cast<DWORD>(done), static_cast<DWORD>(total));
    }
    if (outUsed) dst.Write(out, outUsed);
    if (progress) morv::rsa::Progress(progress, static_cast<DWORD>(total), static_cast<DWORD>(total));
    dst.Close();
    src.Close();
    return true;
}

bool SRsaKey::DecryptionFile(const char16_t* source, const char16_t* destination, HWND progress) const {
    const UINT b = static_cast<UINT>(GetPlainBlockSize());
    CFile src, dst;
    if (!OpenPair(src, source, dst, destination)) return false;

    const ULONGLONG total = src.GetLength();
    ReadBuffer in(src);
    BYTE out[kFileBuffer];
    UINT outUsed = 0;
    ULONGLONG done = 0;
    while (done < total) {
        if (in.Available() < kBlock) {
            in.Refill();
            if (in.Available() == 0) break;
            if (in.Available() < kBlock) AfxThrowFileException(CFileException::endOfFile, -1, source);
        }
        if (outUsed + b > kFileBuffer) {
            dst.Write(out, outUsed);
            outUsed = 0;
        }
        Decryption(out + outUsed, b, in.data + in.begin, kBlock);
        in.begin += kBlock;
        outUsed += b;
        done += kBlock;
        if (progress) morv::rsa::Progress(progress, static_cast<DWORD>(done), static_cast<DWORD>(total));
    }
    if (outUsed) dst.Write(out, outUsed);
    if (progress) morv::rsa::Progress(progress, static_cast<DWORD>(total), static_cast<DWORD>(total));
    dst.Close();
    src.Close();
    return true;
}
