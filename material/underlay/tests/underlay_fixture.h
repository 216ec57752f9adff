// Helpers of the underlay tests: bytes of an archive, small contents.
#pragma once

#include <cstring>
#include <vector>

#include "material/underlay/underlay.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"

namespace underlaytest {

using Bytes = std::vector<BYTE>;

// What a storing archive writes through fn.
template <class Fn>
Bytes Store(Fn fn) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }
    const auto n = static_cast<size_t>(file.GetLength());
    Bytes out(n);
    file.SeekToBegin();
    if (n) file.Read(out.data(), static_cast<UINT>(n));
    return out;
}

// Reads the bytes through fn with a loading archive.
template <class Fn>
void Load(const Bytes& bytes, Fn fn) {
    Bytes copy = bytes;
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    fn(ar);
    ar.Close();
}

inline Bytes BodyOf(SUnderlay& u) {
    return Store([&](CArchive& ar) { u.SerializeBody(ar); });
}

// Little-endian writers for golden bytes.
struct Golden {
    Bytes b;
    Golden& u8(BYTE v) {
        b.push_back(v);
        return *this;
    }
    Golden& u16(WORD v) { return u8(BYTE(v)).u8(BYTE(v >> 8)); }
    Golden& u32(DWORD v) { return u16(WORD(v)).u16(WORD(v >> 16)); }
    Golden& f64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        return u32(DWORD(u)).u32(DWORD(u >> 32));
    }
    // The archive's wide string form for texts shorter than 255 units.
    Golden& wide(const char16_t* s) {
        u8(0xFF).u16(0xFFFE);
        const size_t n = std::char_traits<char16_t>::length(s);
        u8(BYTE(n));
        for (size_t i = 0; i < n; ++i) u16(WORD(s[i]));
        return *this;
    }
    Golden& bytes(const Bytes& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
};

inline UnderlayPolyline Polyline(std::initializer_list<GPoint3d> pts, const char16_t* layer = u"L",
                                 const char16_t* group = u"G") {
    UnderlayPolyline p;
    for (const GPoint3d& q : pts) p.points.Add(q);
    p.layer = layer;
    p.group = group;
    return p;
}

// A content whose layer "L" and group "G" are shown.
inline UnderlayInfo Visible() {
    UnderlayInfo info;
    info.layers[u"L"] = true;
    info.groups[u"G"] = true;
    return info;
}

}  // namespace underlaytest
