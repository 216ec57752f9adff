// Helpers of the schedule tests: golden bytes built field by field, and
// storing or loading an object through an archive in memory.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "object/gframe2d.h"
#include "platform/core/afx.h"

namespace liststest {

using Bytes = std::vector<BYTE>;

// Little-endian fields, appended in the order they are called.
class Golden {
public:
    Golden& u8(BYTE v) { return raw(&v, 1); }
    Golden& u16(WORD v) { return raw(&v, 2); }
    Golden& u32(DWORD v) { return raw(&v, 4); }
    Golden& i32(int v) { return raw(&v, 4); }
    Golden& f64(double v) { return raw(&v, 8); }
    // The archive's count encoding (small counts).
    Golden& count(DWORD n) {
        if (n < 0xFFFF) return u16(static_cast<WORD>(n));
        return u16(0xFFFF).u32(n);
    }
    // A narrow string of the given bytes (code page 932), short form.
    Golden& text(const std::string& bytes) {
        u8(static_cast<BYTE>(bytes.size()));
        return raw(bytes.data(), bytes.size());
    }
    Golden& bytes(const Bytes& b) { return raw(b.data(), b.size()); }
    const Bytes& get() const { return m_b; }
    operator const Bytes&() const { return m_b; }

private:
    Golden& raw(const void* p, size_t n) {
        const BYTE* b = static_cast<const BYTE*>(p);
        m_b.insert(m_b.end(), b, b + n);
        return *this;
    }
    Bytes m_b;
};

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

// Runs read on an archive over the bytes; true when every byte was used.
template <class F>
bool Load(const Bytes& bytes, F read) {
    Bytes copy(bytes);
    CMemFile f(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&f, CArchive::load);
    read(ar);
    return !ar.HasMoreData();
}

// A record of a newer writer reads with the current layout: the current
// record with the u32 version at `at` changed to each of versions loads
// whole and is stored as the current record again; cut short by a byte, it
// is refused.
template <class T>
void ExpectNewerVersionsReadAsCurrent(const Bytes& current, size_t at, std::initializer_list<DWORD> versions) {
    for (DWORD version : versions) {
        SCOPED_TRACE(version);
        Bytes newer = current;
        for (size_t k = 0; k < 4; ++k) newer[at + k] = static_cast<BYTE>(version >> (8 * k));
        T read;
        EXPECT_TRUE(Load(newer, [&](CArchive& ar) { read.Serialize(ar); }));
        EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar); }), current);
        newer.pop_back();
        T cut;
        EXPECT_ANY_THROW(Load(newer, [&](CArchive& ar) { cut.Serialize(ar); }));
    }
}

// The outline's vertices, each within 1e-9 of the wanted point.
inline void ExpectPoints(const GFrame2d& f, std::vector<GPoint2d> want) {
    ASSERT_EQ(f.GetSize(), static_cast<int>(want.size()));
    for (int i = 0; i < f.GetSize(); ++i) {
        EXPECT_NEAR(f.GetPoint(i).x, want[i].x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(f.GetPoint(i).y, want[i].y, 1e-9) << "vertex " << i;
    }
}

}  // namespace liststest
