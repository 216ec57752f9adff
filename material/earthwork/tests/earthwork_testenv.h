// Helpers of the earthwork element tests: records through an archive in
// memory with the common element part in front.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "material/element/material.h"
#include "material/kit/tests/element_fixture.h"
#include "material/lists/tests/lists_testenv.h"

namespace earthtest {

using elementfixture::kNone;
using liststest::Bytes;
using liststest::Golden;

inline Bytes Store(SMaterial& m) {
    return liststest::Store([&](CArchive& ar) { m.Serialize(ar); });
}

inline Bytes CommonPart(SMaterial& m) {
    return liststest::Store([&](CArchive& ar) { m.SMaterial::Serialize(ar); });
}

inline bool Load(const Bytes& b, SMaterial& m) {
    return liststest::Load(b, [&](CArchive& ar) { m.Serialize(ar); });
}

inline Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Golden& Pt2(Golden& g, double x, double y, DWORD id) { return g.f64(x).f64(y).u32(id); }
inline Golden& Pt3(Golden& g, double x, double y, double z, DWORD id) { return g.f64(x).f64(y).f64(z).u32(id); }

inline void ExpectNear(const GPoint3d& got, const GPoint3d& want, double tol = 1e-6) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

inline std::vector<DWORD> Ids(const SArray<DWORD>& a) {
    return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize());
}

}  // namespace earthtest
