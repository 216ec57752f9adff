// Helpers of the planning tests: little-endian byte images written by hand
// and archives over them.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/afx.h"

namespace planningtest {

struct Bytes : std::vector<BYTE> {
    Bytes& i32(int32_t v) { return raw(&v, 4); }
    Bytes& u32(uint32_t v) { return raw(&v, 4); }
    Bytes& u16(uint16_t v) { return raw(&v, 2); }
    Bytes& u8(uint8_t v) { return raw(&v, 1); }
    Bytes& f64(double v) { return raw(&v, 8); }
    Bytes& raw(const void* p, size_t n) {
        const BYTE* b = static_cast<const BYTE*>(p);
        insert(end(), b, b + n);
        return *this;
    }
};

// The bytes an object's storing member writes.
template <class F>
std::vector<BYTE> Store(F&& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

// Reads the bytes with the loading member; true when every byte was used.
template <class F>
bool Load(std::vector<BYTE> bytes, F&& read) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    return !ar.HasMoreData();
}

}  // namespace planningtest
