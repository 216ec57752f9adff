// Helpers of the estimation record tests: little-endian byte images written
// by hand, archives over them, and a plain element to build records from.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "jobbook/tests/bytes.h"
#include "material/element/material.h"
#include "morv/containers.h"
#include "morv/text.h"
#include "platform/core/afx.h"

namespace estimationtest {

struct Bytes : jobbooktest::BasicBytes<Bytes> {
    // A narrow string of fewer than 255 bytes: length byte, then the bytes.
    Bytes& str(std::vector<BYTE> s) {
        u8(static_cast<uint8_t>(s.size()));
        return add(s);
    }
};

using jobbooktest::Load;
using jobbooktest::Store;

// The bytes of what the storing member writes, to splice into a record.
template <class F>
Bytes Stored(F&& write) {
    Bytes b;
    const std::vector<BYTE> bytes = Store(write);
    b.insert(b.end(), bytes.begin(), bytes.end());
    return b;
}

// A current base record without texts: IDs, span and parts code.
inline Bytes Base(DWORD id, DWORD floor, DWORD span, BYTE parts) {
    Bytes b;
    b.u32(id).u32(floor).u32(span).u8(parts).u8(0).u8(0).u8(0);
    return b;
}

// A new record read from its current layout.
template <class R>
R* Loaded(const Bytes& bytes) {
    auto* r = new R;
    Load(bytes, [&](CArchive& ar) { r->Serialize(ar, 27); });
    return r;
}

inline SArray<DWORD> Spans(std::initializer_list<DWORD> ids) {
    SArray<DWORD> a;
    for (DWORD id : ids) a.Add(id);
    return a;
}

template <class T>
std::vector<T> Vec(const SArray<T>& a) {
    return std::vector<T>(a.GetData(), a.GetData() + a.GetSize());
}

// The code page 932 bytes of a text.
inline std::vector<BYTE> Narrow(const char16_t* text) {
    CStringA a;
    UnicodeToMBSC(a, text);
    return std::vector<BYTE>(a.GetString(), a.GetString() + a.GetLength());
}

// An element with a schedule row whose name and size depend on the list ID.
class Element : public SMaterial {
public:
    Element(DWORD id, DWORD floor, int parts, const char16_t* name, DWORD listID) {
        m_dwMaterialID = id;
        m_dwFloorID = floor;
        m_nParts = parts;
        m_strName = name;
        m_dwListID = listID;
    }
    CStringW GetListName(DWORD listID) const override { return listID == 4 ? CStringW(u"C1") : CStringW(u"?"); }
    CStringW GetListSize(DWORD listID) const override { return listID == 4 ? CStringW(u"600x600") : CStringW(); }
};

}  // namespace estimationtest
