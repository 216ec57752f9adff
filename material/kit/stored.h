// Small integers read from an element's record that the element then
// computes with or indexes by (base positions, step counts): one rule for
// every family. A value no version of the record ever held is damage and
// the record is refused with the archive's exception (badIndex); a value an
// older writer may have left is brought into range, the nearest end taken.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/core/archive.h"

namespace kit {

// The base positions: which section edge (0 left, 1 middle, 2 right) or
// which of the nine section reference points lies on the axis.
inline constexpr int32_t kLastEdgePosition = 2;
inline constexpr int32_t kLastReferencePoint = 8;

// v when it lies in [lo, hi]; otherwise the archive raises badIndex.
inline int32_t StoredInRange(CArchive& ar, int64_t v, int32_t lo, int32_t hi) {
    if (v < lo || v > hi) ar.ThrowArchive(CArchiveException::badIndex);
    return static_cast<int32_t>(v);
}

// v brought into [lo, hi].
inline int32_t StoredClamped(int64_t v, int32_t lo, int32_t hi) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
}

}  // namespace kit
