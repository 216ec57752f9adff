// Test helpers for the geometry storage tests: run a storing or loading
// archive over memory, and write expected bytes by hand.
#pragma once

#include "platform/core/archive.h"
#include "platform/core/file.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace geomtest {

using Bytes = std::vector<uint8_t>;

// The bytes a storing archive holds after write(ar).
template <class F>
Bytes Store(F&& write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  const uint8_t* p = file.GetData();
  return Bytes(p, p + static_cast<size_t>(file.GetLength()));
}

// Runs read(ar) on a loading archive over the bytes.
template <class F>
void Load(const Bytes& bytes, F&& read) {
  Bytes copy = bytes;
  CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
  CArchive ar(&file, CArchive::load);
  read(ar);
}

// Little-endian byte builder for expected images.
class Golden {
public:
  Golden& d(double v) { return Raw(&v, 8); }
  Golden& u32(uint32_t v) { return Raw(&v, 4); }
  Golden& i32(int32_t v) { return Raw(&v, 4); }
  Golden& u16(uint16_t v) { return Raw(&v, 2); }
  Golden& u8(uint8_t v) { return Raw(&v, 1); }
  operator Bytes() const { return bytes_; }
  const Bytes& bytes() const { return bytes_; }

private:
  Golden& Raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
    return *this;
  }
  Bytes bytes_;
};

}  // namespace geomtest
