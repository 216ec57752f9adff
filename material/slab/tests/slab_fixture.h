// The building of the slab tests: the shared element building with slab
// types added, and a helper that puts a rectangular slab on a floor.
#pragma once

#include <gtest/gtest.h>

#include "material/kit/tests/element_fixture.h"
#include "material/slab/normalslab.h"

namespace slabtest {

using elementfixture::CountFaces;
using elementfixture::kNone;
using elementfixture::Volume;
using elementfixture::Bounds;

struct SlabBuilding : elementfixture::ElementBuilding {
    DWORD s150 = kNone;    // "S15": kind 0, 150 thick
    DWORD s200 = kNone;    // "S20": kind 0, 200 tapering to 100
    DWORD mat = kNone;     // "M15": kind 2 (mat slab), 150 thick
    DWORD s90 = kNone;     // "S9": kind 0, 90 thick

    SlabBuilding() {
        s150 = AddSlab(u"S15", 0, 150.0, 150.0);
        s200 = AddSlab(u"S20", 0, 200.0, 100.0);
        mat = AddSlab(u"M15", 2, 150.0, 150.0);
        s90 = AddSlab(u"S9", 0, 90.0, 90.0);
        for (DWORD f : {f1, fSL, fFnd}) list.m_Floor.GetData(f)->m_dwFlag &= ~DWORD(kivFloor::kUpdated);
    }
    DWORD AddSlab(const char16_t* name, int kind, double start, double end) {
        const DWORD id = list.m_Slab.Add(name, kind);
        kivSlabList* row = list.m_Slab.GetData(id);
        row->m_dStart = start;
        row->m_dEnd = end;
        row->m_dwFlag = 0;  // not marked updated
        return id;
    }

    // A slab over the rectangle (x0, y0)-(x1, y1) with its top at z (both
    // slope points at that height, the slope towards +x), added to the
    // container with the creation defaults.
    SNormalSlab* Rect(DWORD floor, DWORD listID, double x0, double y0, double x1, double y1, double z = 0.0) {
        auto* s = Add<SNormalSlab>(floor, listID);
        GFrame2d f;
        f.Add(GPoint2d(x0, y0));
        f.Add(GPoint2d(x1, y0));
        f.Add(GPoint2d(x1, y1));
        f.Add(GPoint2d(x0, y1));
        f.SetLoop(true);
        const double cy = (y0 + y1) / 2;
        s->AddNewSub(f, GPoint3d(x0, cy, z), GPoint3d(x1, cy, z), false);
        s->SetUpdate(false);
        return s;
    }
};

inline void ExpectNear(const GPoint3d& a, const GPoint3d& b, double tol = 1e-6) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace slabtest
