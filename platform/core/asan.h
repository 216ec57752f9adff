// Room that a pool of this program's own hands out and takes back, marked
// for AddressSanitizer: in a build with it, room taken back is poisoned, so
// that reading or writing it is reported even while the block it lies in
// lives on for other pieces; elsewhere the calls do nothing.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KIV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIV_ASAN 1
#endif
#endif
#ifndef KIV_ASAN
#define KIV_ASAN 0
#endif

#if KIV_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace kivasan {

// Bytes of a pool's room no longer (or not yet) handed out.
inline void Poison(const void* p, size_t size) {
#if KIV_ASAN
    ASAN_POISON_MEMORY_REGION(p, size);
#else
    (void)p;
    (void)size;
#endif
}

// Bytes handed out again.
inline void Unpoison(const void* p, size_t size) {
#if KIV_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, size);
#else
    (void)p;
    (void)size;
#endif
}

}  // namespace kivasan
