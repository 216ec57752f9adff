#include "platform/db/protect.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/mman.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace platform::db {
namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

bool FillRandom(uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t got = getrandom(p, n, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

// The process key lives in its own locked page and is wiped at exit.
struct ProcessKey {
    uint8_t* key = nullptr;
    bool ok = false;
};

ProcessKey g_key;
std::once_flag g_keyOnce;

void WipeKeyAtExit() {
    if (g_key.key != nullptr) {
        OPENSSL_cleanse(g_key.key, kKeyBytes);
        munlock(g_key.key, kKeyBytes);
    }
}

const uint8_t* Key() {
    std::call_once(g_keyOnce, [] {
        alignas(64) static uint8_t storage[kKeyBytes];
        g_key.key = storage;
        mlock(storage, sizeof storage);  // best effort: swap is only a risk, not a fault
        g_key.ok = FillRandom(storage, sizeof storage);
        std::atexit(WipeKeyAtExit);
    });
    return g_key.ok ? g_key.key : nullptr;
}

struct CipherCtx {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

}  // namespace

void SecureWipe(void* data, size_t bytes) {
    if (data != nullptr && bytes > 0) OPENSSL_cleanse(data, bytes);
}

SecureBytes& SecureBytes::operator=(SecureBytes&& o) noexcept {
    if (this != &o) {
        Wipe();
        m_data = std::move(o.m_data);
    }
    return *this;
}

void SecureBytes::Wipe() {
    SecureWipe(m_data.data(), m_data.size());
    m_data.clear();
}

void SecureBytes::resize(size_t n) {
    // Growing may move the bytes: wipe the old block first.
    std::vector<uint8_t> grown(n);
    std::copy(m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(std::min(n, m_data.size())), grown.begin());
    Wipe();
    m_data = std::move(grown);
}

bool ProtectBytes(const void* data, size_t bytes, std::vector<uint8_t>& out) {
    out.clear();
    const uint8_t* key = Key();
    if (key == nullptr || bytes > 0x7fffffff) return false;
    std::vector<uint8_t> blob(kNonceBytes + bytes + kTagBytes);
    if (!FillRandom(blob.data(), kNonceBytes)) return false;
    CipherCtx c;
    int len = 0;
    if (c.ctx == nullptr || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key, blob.data()) != 1) return false;
    if (bytes > 0 &&
        EVP_EncryptUpdate(c.ctx, blob.data() + kNonceBytes, &len, static_cast<const uint8_t*>(data),
                          static_cast<int>(bytes)) != 1)
        return false;
    int fin = 0;
    if (EVP_EncryptFinal_ex(c.ctx, blob.data() + kNonceBytes + len, &fin) != 1) return false;
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, blob.data() + kNonceBytes + bytes) != 1)
        return false;
    out = std::move(blob);
    return true;
}

bool UnprotectBytes(const std::vector<uint8_t>& blob, SecureBytes& out) {
    out.Wipe();
    const uint8_t* key = Key();
    if (key == nullptr || blob.size() < kNonceBytes + kTagBytes) return false;
    size_t bytes = blob.size() - kNonceBytes - kTagBytes;
    SecureBytes plain(bytes);
    CipherCtx c;
    int len = 0;
    if (c.ctx == nullptr || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key, blob.data()) != 1) return false;
    if (bytes > 0 &&
        EVP_DecryptUpdate(c.ctx, plain.data(), &len, blob.data() + kNonceBytes, static_cast<int>(bytes)) != 1)
        return false;
    std::vector<uint8_t> tag(blob.end() - kTagBytes, blob.end());
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1) return false;
    int fin = 0;
    if (EVP_DecryptFinal_ex(c.ctx, plain.data() + len, &fin) != 1) return false;
    out = std::move(plain);
    return true;
}

}  // namespace platform::db
