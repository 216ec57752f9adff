// What the wall fuzz targets share: records read from and written to
// memory through the archive, a damaged record caught as the archive's
// exception.
#pragma once

#include <vector>

#include "platform/core/afx.h"

namespace wallfuzz {

// Runs read over the bytes; false when it raised an exception.
template <class Read>
bool Load(const std::vector<BYTE>& bytes, Read read) {
    std::vector<BYTE> copy(bytes);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    try {
        CArchive ar(&file, CArchive::load);
        read(ar);
    } catch (const CException&) {
        return false;
    }
    return true;
}

// The bytes write stores.
template <class Write>
std::vector<BYTE> Store(Write write) {
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        write(ar);
        ar.Close();
    }
    return std::vector<BYTE>(out.GetData(), out.GetData() + out.GetLength());
}

}  // namespace wallfuzz
