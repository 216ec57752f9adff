// Storing to and reading from memory archives in the estimation fuzz
// targets: the bytes a storing call writes, and whether a loading call
// read bytes without raising the archive's exception.
#pragma once

#include <utility>
#include <vector>

#include "platform/fuzz/archivebytes.h"

namespace estimationfuzz {

template <class F>
std::vector<BYTE> Store(F&& write) {
    return ArchiveStore(std::forward<F>(write));
}

template <class F>
bool Read(const std::vector<BYTE>& bytes, F&& read) {
    return ArchiveLoad(bytes.data(), bytes.size(), std::forward<F>(read));
}

}  // namespace estimationfuzz
