// Protection of secrets held in memory (connect strings with passwords).
// Data is sealed with AES-256-GCM under a key that is made once per process
// from the kernel's random source, kept in locked memory and wiped at exit.
// Nothing here is ever written to disk or to a log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::db {

// Overwrites memory so that the compiler cannot drop the store.
void SecureWipe(void* data, size_t bytes);

// A byte buffer that wipes itself when it goes away.
class SecureBytes {
public:
    SecureBytes() = default;
    explicit SecureBytes(size_t n) : m_data(n) {}
    SecureBytes(const SecureBytes&) = delete;
    SecureBytes& operator=(const SecureBytes&) = delete;
    SecureBytes(SecureBytes&& o) noexcept : m_data(std::move(o.m_data)) {}
    SecureBytes& operator=(SecureBytes&& o) noexcept;
    ~SecureBytes() { Wipe(); }
    void Wipe();
    uint8_t* data() { return m_data.data(); }
    const uint8_t* data() const { return m_data.data(); }
    size_t size() const { return m_data.size(); }
    bool empty() const { return m_data.empty(); }
    void resize(size_t n);

private:
    std::vector<uint8_t> m_data;
};

// Seals `bytes` bytes: the result is nonce (12) + cipher text + tag (16).
// Returns false (and leaves `out` empty) when the cipher cannot run.
bool ProtectBytes(const void* data, size_t bytes, std::vector<uint8_t>& out);
// Opens a sealed blob; false when it was not sealed by this process or was
// altered.
bool UnprotectBytes(const std::vector<uint8_t>& blob, SecureBytes& out);

}  // namespace platform::db
