// Helpers of the staircase tests: point comparison, ID lists, the stored
// record of an element, and a plan view with the calls an element makes on a
// recording device context.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "material/element/material.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

namespace stairtest {

inline void ExpectNear(const GPoint3d& a, const GPoint3d& b, double tol = 1e-6) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

inline std::vector<DWORD> List(const SArray<DWORD>& ids) {
    std::vector<DWORD> v;
    for (int i = 0; i < ids.GetSize(); ++i) v.push_back(ids[i]);
    return v;
}

// The element's record as its Serialize writes it.
template <class T>
liststest::Bytes Stored(T& element) {
    return liststest::Store([&](CArchive& ar) { element.Serialize(ar); });
}

using Calls = std::vector<platform::gfx::DcCall>;

// Adds a top view and the recorded drawing of the fixture's element `st`.
template <class Fixture>
struct Drawing : Fixture {
    SView view = viewtest::TopView();
    void SetUp() override {
        Fixture::SetUp();
        platform::gfx::EnsureGuiApplication();
    }
    Calls Draw(int mode, bool printing = false) {
        CRecordingDC dc;
        dc.m_bPrinting = printing;
        dc.StartRecording();
        this->st->Draw(&dc, view, mode);
        return dc.Calls();
    }
    static int Count(const Calls& calls, const std::string& name) {
        int n = 0;
        for (const auto& c : calls) n += c.name == name;
        return n;
    }
    // The texts drawn, in their order.
    static std::vector<std::u16string> Texts(const Calls& calls) {
        std::vector<std::u16string> texts;
        for (const auto& c : calls)
            if (c.name == "DrawText") texts.push_back(c.text);
        return texts;
    }
};

}  // namespace stairtest
