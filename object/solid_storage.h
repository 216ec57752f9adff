#pragma once

// Reading helpers shared by the face and solid layouts (internal to object).

#include "platform/core/archive.h"
#include "platform/core/exceptions.h"

#include <cstdint>

namespace solidio {

// A 32-bit count stored by the older layouts; a negative one raises what
// resizing an array to it would raise.
inline uint64_t CheckedCount(int32_t count)
{
    if (count < 0)
        AfxThrowInvalidArgException();
    return uint64_t(count);
}

// Resizes array to a stored count and reads each element in place, after
// setting it to proto. The count is checked first against what the stream
// can still hold (minBytes per element), so a damaged count raises endOfFile
// instead of allocating.
template <class Array, class T, class Read>
void ReadEach(CArchive& ar, Array& array, uint64_t count, uint64_t minBytes, const T& proto, Read read)
{
    ar.CheckCount(count, minBytes);
    array.SetSize(static_cast<int>(count));
    for (int i = 0; i < array.GetSize(); ++i) {
        array[i] = proto;
        read(array[i], ar);
    }
}

} // namespace solidio
