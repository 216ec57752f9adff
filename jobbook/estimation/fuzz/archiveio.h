// Storing to and reading from memory archives in the estimation fuzz
// targets: the bytes a storing call writes, and whether a loading call
// read bytes without raising the archive's exception.
#pragma once

#include <vector>

#include "platform/core/afx.h"

namespace estimationfuzz {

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

template <class F>
bool Read(std::vector<BYTE> bytes, F&& read) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        read(ar);
    } catch (const CException&) {
        return false;
    }
    return true;
}

}  // namespace estimationfuzz
