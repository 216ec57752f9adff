// The cabinet file layout: header, folder and file records, data blocks and
// their checksum, and the error codes of the cabinet reader and writer.
//
// All fields are little-endian. A cabinet written here has one folder:
//   CFHEADER  36 bytes  "MSCF", reserved, cabinet size, reserved, offset of
//                       the first file record, reserved, version 1.3, folder
//                       count, file count, flags, set ID, cabinet index
//   CFFOLDER   8 bytes  offset of the first data block, block count,
//                       compression type word
//   CFFILE    16 bytes  size, offset in the folder, folder index, DOS date,
//             + name    DOS time, attributes; then the NUL-terminated name
//   CFDATA     8 bytes  checksum, compressed size, uncompressed size; then
//             + data    the block's bytes (at most 32,768 uncompressed)
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::cab {

// The compression type word: method in bits 0-3, Quantum level in bits 4-7,
// Quantum memory or LZX window (a power of two) in bits 8-12.
enum : uint16_t {
    kMethodMask = 0x000F,
    kMethodNone = 0,
    kMethodMszip = 1,
    kMethodQuantum = 2,
    kMethodLzx = 3,
};
inline int TypeMethod(uint16_t type) { return type & kMethodMask; }
inline int TypeWindowBits(uint16_t type) { return (type >> 8) & 0x1F; }

constexpr uint32_t kBlockSize = 32768;       // uncompressed bytes of a full data block
constexpr uint32_t kMaxFolderBytes = 0x7FFF8000u;  // largest folder (and file) the format's tools accept
constexpr size_t kHeaderSize = 36;
constexpr size_t kFolderSize = 8;
constexpr size_t kFileFixedSize = 16;
constexpr size_t kDataHeaderSize = 8;
constexpr size_t kMaxNameBytes = 255;

// File attribute bits kept in a cabinet (read-only, hidden, system, archive).
constexpr uint16_t kAttributeMask = 0x27;
constexpr uint16_t kAttributeReadOnly = 0x01;
constexpr uint16_t kAttributeArchive = 0x20;
constexpr uint16_t kAttributeUtf8Name = 0x80;

// Errors of writing a cabinet (the compression side's codes).
enum CompressError : int {
    kCompressOk = 0,
    kCompressOpenSource = 1,
    kCompressReadSource = 2,
    kCompressNoMemory = 3,
    kCompressTempFile = 4,
    kCompressBadType = 5,
    kCompressCabFile = 6,
    kCompressUserAbort = 7,
    kCompressFailed = 8,
};

// Errors of reading a cabinet (the extraction side's codes).
enum ExtractError : int {
    kExtractOk = 0,
    kExtractNoCabinet = 1,
    kExtractNotCabinet = 2,
    kExtractUnknownVersion = 3,
    kExtractCorrupt = 4,
    kExtractNoMemory = 5,
    kExtractBadType = 6,
    kExtractDecompress = 7,
    kExtractWrite = 8,
    kExtractSizeMismatch = 9,
    kExtractBadCabinet = 10,
    kExtractUserAbort = 11,
};

// The data block checksum: the XOR of the little-endian 32-bit words of the
// data, the last one to three bytes taken high byte first, continued over
// the block's two size fields (four bytes) with the data's sum as the seed.
uint32_t Checksum(const uint8_t* data, size_t size, uint32_t seed = 0);
uint32_t DataBlockChecksum(const uint8_t* data, uint16_t compressedSize, uint16_t uncompressedSize);

inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace platform::cab
