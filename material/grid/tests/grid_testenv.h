// Helpers of the grid element tests: a plan view over a window of fixed
// size, storing and loading an element's record, and the common record of
// an element as its own record begins.
#pragma once

#include <gtest/gtest.h>

#include "material/element/material.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"
#include "platform/os/message.h"

namespace gridtest {

using liststest::Bytes;
using liststest::Golden;

class TestWindow : public SViewWindow {
public:
    HWND GetSafeHwnd() const override { return window_.Handle(); }
    void GetClientRect(CRect* rect) const override { *rect = CRect(0, 0, 800, 600); }
    CDC* CreateClientDC() const override { return new CRecordingDC(800, 600); }

private:
    platform::os::Window window_;
};

// A view of the window of the given type, scale and centre of the world
// origin at device (400, 300).
inline SView MakeView(TestWindow& w, int type, double scale = 0.02) {
    SView v(&w, type);
    v.SetSize(scale);
    v.SetCenter(400, 300);
    return v;
}

inline Bytes Store(SMaterial& m) {
    return liststest::Store([&](CArchive& ar) { m.Serialize(ar); });
}

// The common record alone, as the element writes it first.
inline Bytes StoreBase(SMaterial& m) {
    return liststest::Store([&](CArchive& ar) { m.SMaterial::Serialize(ar); });
}

template <class T>
bool Load(const Bytes& b, T& m) {
    return liststest::Load(b, [&](CArchive& ar) { m.Serialize(ar); });
}

inline void ExpectAt(const GPoint3d& p, double x, double y, double z = 0.0, double tol = 1e-6) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

template <class T>
std::vector<T> Items(const SArray<T>& a) {
    return std::vector<T>(a.GetData(), a.GetData() + a.GetSize());
}

}  // namespace gridtest
