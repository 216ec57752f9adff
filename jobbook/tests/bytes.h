// What the jobbook tests share: little-endian byte images written by hand and
// archives over them. A test folder derives its own image type from
// BasicBytes to add the records it writes often.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/afx.h"
#include "platform/fuzz/archivebytes.h"

namespace jobbooktest {

template <class D>
struct BasicBytes : std::vector<BYTE> {
    BasicBytes() = default;
    BasicBytes(const std::vector<BYTE>& v) : std::vector<BYTE>(v) {}
    D& i32(int32_t v) { return raw(&v, 4); }
    D& u32(uint32_t v) { return raw(&v, 4); }
    D& u64(uint64_t v) { return raw(&v, 8); }
    D& u16(uint16_t v) { return raw(&v, 2); }
    D& u8(uint8_t v) { return raw(&v, 1); }
    D& f64(double v) { return raw(&v, 8); }
    D& add(const std::vector<BYTE>& b) {
        insert(end(), b.begin(), b.end());
        return static_cast<D&>(*this);
    }
    D& raw(const void* p, size_t n) {
        const BYTE* b = static_cast<const BYTE*>(p);
        insert(end(), b, b + n);
        return static_cast<D&>(*this);
    }
};

struct Bytes : BasicBytes<Bytes> {};

// The bytes an object's storing member writes.
template <class F>
std::vector<BYTE> Store(F&& write) {
    return ArchiveStore(std::forward<F>(write));
}

// Reads the bytes with the loading member; true when every byte was used.
template <class F>
bool Load(std::vector<BYTE> bytes, F&& read) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    return !ar.HasMoreData();
}

}  // namespace jobbooktest
