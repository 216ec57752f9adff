#include "platform/db/longbinary.h"

#include <cstring>

bool CLongBinary::Assign(const void* bytes, size_t length) {
    Free();
    if (length == 0) return true;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, length);
    if (h == nullptr) return false;
    std::memcpy(GlobalLock(h), bytes, length);
    GlobalUnlock(h);
    m_hData = h;
    m_dwDataLength = length;
    return true;
}
