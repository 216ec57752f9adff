// Round trips through an archive for the fuzz targets (and for the tests
// that replay what they found): the bytes an object stores, loading given
// bytes into one, and the bytes of a stored input.
#pragma once

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/afx.h"

// The bytes serialize(ar) stores.
template <class Serialize>
std::vector<BYTE> ArchiveStore(Serialize&& serialize) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        serialize(ar);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

// Whether serialize(ar) loads the given bytes without the archive's exception.
template <class Serialize>
bool ArchiveLoad(const BYTE* data, size_t size, Serialize&& serialize) {
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        serialize(ar);
    } catch (const CException&) {
        return false;
    }
    return true;
}

// The bytes of a file; empty when it cannot be read.
inline std::vector<BYTE> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
