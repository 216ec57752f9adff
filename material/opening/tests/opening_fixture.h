// The building of the opening tests: the wall building (200 and 150 thick
// wall types on the storey 0..3000) with opening types:
//   window   "AW1"  rectangle 900 x 1200, bottom 800   (-450, -2000, 450, -800)
//   wide     "AW2"  rectangle 1800 x 1200, bottom 800  (-900, -2000, 900, -800)
//   low      "AW3"  rectangle 900 x 1200, bottom 150   (-450, -1350, 450, -150)
//   offset   "AD1"  rectangle x -300 .. 500, bottom 0  (-300, -2000, 500, 0)
//   small    "AW4"  rectangle 1000 x 400, bottom 800
//   large    "AW5"  rectangle 1000 x 600, bottom 800
//   round    "B1"   ellipse 600 x 600, bottom 500      (-300, -1100, 300, -500)
#pragma once

#include "material/opening/opening.h"
#include "material/wall/tests/normalwall_test.h"

namespace openingtest {

using elementfixture::kNone;

struct OpeningBuilding : normalwalltest::WallBuilding {
    DWORD window = kNone, wide = kNone, low = kNone, offset = kNone, small = kNone, large = kNone, round = kNone;

    OpeningBuilding() {
        window = Row(u"AW1", 0, SRect2d(-450, -2000, 450, -800));
        wide = Row(u"AW2", 0, SRect2d(-900, -2000, 900, -800));
        low = Row(u"AW3", 0, SRect2d(-450, -1350, 450, -150));
        offset = Row(u"AD1", 0, SRect2d(-300, -2000, 500, 0));
        small = Row(u"AW4", 0, SRect2d(-500, -1200, 500, -800));
        large = Row(u"AW5", 0, SRect2d(-500, -1400, 500, -800));
        round = Row(u"B1", 1, SRect2d(-300, -1100, 300, -500));
        list.ReleaseUpdate();
    }

    DWORD Row(const char16_t* name, int type, const SRect2d& r) {
        const DWORD id = list.m_Opening.Add(name, type);
        list.m_Opening.GetData(id)->SetRect(r);
        return id;
    }

    // An opening of the type put by a click at (x, y) on the floor's walls.
    SOpening* Place(DWORD type, double x, double y, DWORD floor = elementfixture::kNone) {
        auto* o = Add<SOpening>(floor == elementfixture::kNone ? f1 : floor, type);
        EXPECT_EQ(o->New(GPoint3d(x, y, 0)), 1u);
        return o;
    }
};

inline void ExpectFrame(const GFrame2d& f, std::initializer_list<GPoint2d> pts, double tol = 1e-6) {
    ASSERT_EQ(f.GetSize(), static_cast<int>(pts.size()));
    int i = 0;
    for (const GPoint2d& p : pts) {
        EXPECT_NEAR(f.GetPoint(i).x, p.x, tol) << "vertex " << i;
        EXPECT_NEAR(f.GetPoint(i).y, p.y, tol) << "vertex " << i;
        ++i;
    }
}

}  // namespace openingtest
