// Byte-level helpers of the plan tests: storing through an archive into bytes,
// loading from bytes, and writing expected records field by field.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/archive.h"
#include "platform/core/file.h"

namespace plantest {

using Bytes = std::vector<uint8_t>;

template <class F>
Bytes Store(F&& f) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        f(ar);
        ar.Close();
    }
    Bytes out(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!out.empty()) file.Read(out.data(), static_cast<UINT>(out.size()));
    return out;
}

template <class F>
void Load(const Bytes& bytes, F&& f) {
    Bytes copy = bytes;
    CMemFile file(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    f(ar);
}

// Expected bytes, little-endian, one field at a time.
class Rec {
public:
    Rec& i32(int32_t v) { return raw(&v, 4); }
    Rec& u32(uint32_t v) { return raw(&v, 4); }
    Rec& u16(uint16_t v) { return raw(&v, 2); }
    Rec& u8(uint8_t v) { return raw(&v, 1); }
    Rec& f64(double v) { return raw(&v, 8); }
    // A narrow archive string of these bytes (length below 255).
    Rec& str(const std::string& s) {
        u8(static_cast<uint8_t>(s.size()));
        return raw(s.data(), s.size());
    }
    // A wide archive string (ASCII text, length below 255).
    Rec& wstr(const std::string& s) {
        u8(0xFF).u16(0xFFFE).u8(static_cast<uint8_t>(s.size()));
        for (char c : s) u16(static_cast<uint16_t>(c));
        return *this;
    }
    // The first use of a class in an object stream.
    Rec& newClass(const std::string& name, uint16_t schema = 10) {
        u16(0xFFFF).u16(schema).u16(static_cast<uint16_t>(name.size()));
        return raw(name.data(), name.size());
    }
    // The plan object base record.
    Rec& base(uint32_t id, uint32_t lineType, uint8_t color) { return i32(10).u32(id).u32(lineType).u8(color); }
    Rec& add(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    Rec& raw(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    Bytes bytes;
};

}  // namespace plantest
