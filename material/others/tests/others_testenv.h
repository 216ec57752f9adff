// Helpers of the others element tests: records through an archive in memory
// with the common element part in front, and a building with others rows.
#pragma once

#include <gtest/gtest.h>

#include "material/kit/tests/element_fixture.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/others/others.h"

namespace otherstest {

using elementfixture::kNone;
using liststest::Bytes;
using liststest::Golden;

inline Bytes Store(SMaterial& m) {
    return liststest::Store([&](CArchive& ar) { m.Serialize(ar); });
}

// The common element part as the element writes it.
inline Bytes CommonPart(SMaterial& m) {
    return liststest::Store([&](CArchive& ar) { m.SMaterial::Serialize(ar); });
}

// Loads the bytes into m; true when every byte was used.
inline bool Load(const Bytes& b, SMaterial& m) {
    return liststest::Load(b, [&](CArchive& ar) { m.Serialize(ar); });
}

inline Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline void ExpectNear(const GPoint3d& got, const GPoint3d& want, double tol = 1e-6) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

inline std::vector<DWORD> Ids(const SArray<DWORD>& a) {
    return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize());
}

// Taking a parent and leaving it again moves none of the element's points.
inline void ExpectReparentKeepsPoints(SMaterial& o, SMaterial& parent) {
    const SArray<DWORD> ids = o.GetIDs(3, SMaterial::kPoint);
    std::vector<GPoint3d> before;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) before.push_back(o.GetPoint(ids[i]));
    const double angle = o.GetAngle().GetAngle();
    ASSERT_TRUE(o.SetParentID(parent.GetMaterialID()));
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) ExpectNear(o.GetPoint(ids[i]), before[i], 1e-6);
    EXPECT_NEAR(o.GetAngle().GetAngle(), angle, 1e-9);
    ASSERT_TRUE(o.SetParentID(elementfixture::kNone));
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) ExpectNear(o.GetPoint(ids[i]), before[i], 1e-6);
}

// The shared building with rows of every others group.
struct OthersBuilding : elementfixture::ElementBuilding {
    DWORD plate = kNone;      // type 1, thickness 200
    DWORD parapet = kNone;    // type 2 parapet
    DWORD step50 = kNone;     // type 2 default slab step of depth 50
    DWORD machine = kNone;    // type 3
    OthersBuilding() {
        SOthersList& o = list.m_Others;
        o.SetDefaultSettings();
        step50 = o.GetID(0);
        plate = o.Add(u"P200", 0);
        o.GetData(plate)->SetValue(0, 200.0);
        parapet = o.Add(u"PA", 0x100);
        machine = o.Add(u"M1", 0x200);
        list.ReleaseUpdate();
    }
};

}  // namespace otherstest
