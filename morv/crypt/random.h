// Unpredictable bytes for keys and other secrets, from the system's
// cryptographic random source.
#pragma once

#include <cstddef>

namespace morv {
// Fills the buffer; raises the framework's resource exception when the
// system cannot supply random bytes.
void SecureRandom(void* buffer, size_t size);
}  // namespace morv
