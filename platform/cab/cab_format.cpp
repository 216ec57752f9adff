#include "platform/cab/cab_format.h"

namespace platform::cab {

uint32_t Checksum(const uint8_t* data, size_t size, uint32_t seed) {
    uint32_t sum = seed;
    size_t words = size / 4;
    for (size_t i = 0; i < words; ++i, data += 4) sum ^= GetU32(data);
    uint32_t tail = 0;
    switch (size & 3) {
    case 3:
        tail |= static_cast<uint32_t>(*data++) << 16;
        [[fallthrough]];
    case 2:
        tail |= static_cast<uint32_t>(*data++) << 8;
        [[fallthrough]];
    case 1:
        tail |= *data;
        break;
    default:
        break;
    }
    return sum ^ tail;
}

uint32_t DataBlockChecksum(const uint8_t* data, uint16_t compressedSize, uint16_t uncompressedSize) {
    const uint8_t sizes[4] = {static_cast<uint8_t>(compressedSize), static_cast<uint8_t>(compressedSize >> 8),
                              static_cast<uint8_t>(uncompressedSize), static_cast<uint8_t>(uncompressedSize >> 8)};
    return Checksum(sizes, 4, Checksum(data, compressedSize));
}

}  // namespace platform::cab
