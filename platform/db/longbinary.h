// The value of a long binary column: one movable global block and the
// number of bytes of it in use.
#pragma once

#include <cstddef>

#include "platform/core/types.h"
#include "platform/db/globalmem.h"

class CLongBinary {
public:
    CLongBinary() = default;
    ~CLongBinary() { Free(); }
    CLongBinary(const CLongBinary&) = delete;
    CLongBinary& operator=(const CLongBinary&) = delete;

    // Frees the block; the length becomes 0.
    void Free() {
        if (m_hData != nullptr) GlobalFree(m_hData);
        m_hData = nullptr;
        m_dwDataLength = 0;
    }
    // Replaces the held bytes with a copy of `bytes` (a new block).
    bool Assign(const void* bytes, size_t length);

    HGLOBAL m_hData = nullptr;
    size_t m_dwDataLength = 0;
};
