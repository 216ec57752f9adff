// What the wall fuzz targets share: records read from and written to
// memory through the archive, a damaged record caught as the archive's
// exception.
#pragma once

#include <vector>

#include "platform/fuzz/archivebytes.h"

namespace wallfuzz {

// Runs read over the bytes; false when it raised an exception.
template <class Read>
bool Load(const std::vector<BYTE>& bytes, Read read) {
    return ArchiveLoad(bytes.data(), bytes.size(), read);
}

// The bytes write stores.
template <class Write>
std::vector<BYTE> Store(Write write) {
    return ArchiveStore(write);
}

}  // namespace wallfuzz
