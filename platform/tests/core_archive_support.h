// Helpers of the archive and collection tests: write through an archive into
// memory and read bytes back through one.
#pragma once

#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/core/afx.h"

namespace kivtest {

using Bytes = std::vector<BYTE>;

// The bytes an archive holds after `write` ran on it.
template <class F>
Bytes Store(F write) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        write(ar);
        ar.Close();
    }
    return Bytes(f.GetData(), f.GetData() + f.GetLength());
}

// An archive loading from its own copy of the bytes.
struct Loader {
    explicit Loader(const Bytes& b)
        : data(b), file(data.data(), static_cast<UINT>(data.size())), ar(&file, CArchive::load) {}
    Bytes data;
    CMemFile file;
    CArchive ar;
};

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes r;
    for (const Bytes& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

// The cause of the archive exception that f raises, or -1 when none.
inline int CauseOf(const std::function<void()>& f) {
    try {
        f();
    } catch (CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

inline Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

}  // namespace kivtest
