// The building of the finish tests: the shared element building (storey
// 1F from 0 to 3000) with finish types of one, two and three layers.
//   one    "F1"  layer heights 0
//   two    "F2"  150.4, 300
//   three  "F3"  0, 20, 50
//   three2 "F3b" 10, 30, 60
#pragma once

#include <initializer_list>

#include <gtest/gtest.h>

#include "material/finish/decoration.h"
#include "material/kit/tests/element_fixture.h"
#include "material/lists/decoration.h"

namespace decorationtest {

using elementfixture::kNone;

struct FinishBuilding : elementfixture::ElementBuilding {
    DWORD one = kNone, two = kNone, three = kNone, three2 = kNone;

    FinishBuilding() {
        one = Row(u"F1", {0.0});
        two = Row(u"F2", {150.4, 300.0});
        three = Row(u"F3", {0.0, 20.0, 50.0});
        three2 = Row(u"F3b", {10.0, 30.0, 60.0});
        list.ReleaseUpdate();
    }

    DWORD Row(const char16_t* name, std::initializer_list<double> heights) {
        DWORD id = kNone;
        EXPECT_TRUE(list.m_Decoration.InsertList(id, name, kNone));
        kivDecorationList* row = list.m_Decoration.GetList(id);
        const int n = static_cast<int>(heights.size());
        while (row->GetLayerSize() < n) row->InsertLayer(row->GetLayerSize(), false);
        // Set in as many passes as it takes for each height to fit between its neighbours.
        for (int pass = 0; pass < n; ++pass) {
            int i = 0;
            for (double h : heights) row->SetLayerHeight(i++, h);
        }
        int i = 0;
        for (double h : heights) EXPECT_EQ(row->GetLayerHeight(i++), h);
        return id;
    }

    // A finish of the type drawn by a click at (x, y) with the top at z.
    SDecoration* Put(DWORD type, double x = 0, double y = 0, double z = 100) {
        auto* d = Add<SDecoration>(f1, type);
        EXPECT_EQ(d->New(GPoint3d(x, y, z)), 0x400003u);
        return d;
    }
};

inline void ExpectPoint(const GPoint3d& p, double x, double y, double z, double tol = 1e-6) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

}  // namespace decorationtest
