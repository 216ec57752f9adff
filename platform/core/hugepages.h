// Large blocks of memory on large pages.
//
// The first touch of every small page of a fresh block costs a fault; for
// blocks of many megabytes (a whole document's text, a large memory file)
// that can cost more than filling them. Blocks this large are asked to be
// backed by large pages where the system offers them on request; the advice
// is only a hint and is ignored where it does not apply.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr size_t kHugePageBytes = size_t(2) << 20;

// Advises the whole large pages inside [p, p + bytes), for blocks of at
// least twice a large page.
inline void AdviseHugePages(void* p, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    if (p == nullptr || bytes < 2 * kHugePageBytes)
        return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + kHugePageBytes - 1) & ~uintptr_t(kHugePageBytes - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~uintptr_t(kHugePageBytes - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

} // namespace platform
