// A deterministic text engine for the plan tests: cell height 1000, ASCII
// half and other characters full width, descent 120; 'A' is a square outline
// of straight lines, 'Q' one contour with a quadratic spline, a space has no
// outline and advances 300.
#pragma once

#include <map>

#include "drawkit/plan/fontengine.h"

namespace plantest {

class FakeFontEngine final : public SPlanFontEngine {
public:
    FakeFontEngine() { SetPlanFontEngine(this); }
    ~FakeFontEngine() override { SetPlanFontEngine(nullptr); }

    HFONT CreateFont(const SPlanFontSpec& spec) override {
        if (spec.face == u"missing") return nullptr;
        const uintptr_t id = ++next;
        fonts[id] = spec;
        ++created;
        return reinterpret_cast<HFONT>(id);
    }
    void DeleteFont(HFONT font) override {
        fonts.erase(reinterpret_cast<uintptr_t>(font));
        ++deleted;
    }
    bool GetMetrics(HFONT font, SPlanFontMetrics& out) override {
        const auto it = fonts.find(reinterpret_cast<uintptr_t>(font));
        if (it == fonts.end()) return false;
        out.height = it->second.height;
        out.descent = it->second.height * 12 / 100;
        out.ascent = out.height - out.descent;
        out.aveCharWidth = it->second.height / 2;
        return true;
    }
    bool GetTextExtent(HFONT font, const char16_t* text, int length, double& cx) override {
        const auto it = fonts.find(reinterpret_cast<uintptr_t>(font));
        if (it == fonts.end()) return false;
        cx = 0.0;
        for (int i = 0; i < length; ++i) cx += Advance(text[i]) * it->second.height / 1000.0;
        return true;
    }
    bool GetGlyph(HFONT, char16_t ch, SPlanGlyph& out) override {
        out = SPlanGlyph();
        out.advance = Advance(ch);
        if (ch == u'A') {
            SPlanGlyphContour c;
            c.start = GPoint2d(0, 0);
            c.curves.push_back({1, {GPoint2d(500, 0), GPoint2d(500, 500), GPoint2d(0, 500)}});
            out.contours.push_back(c);
        } else if (ch == u'Q') {
            SPlanGlyphContour c;
            c.start = GPoint2d(0, 0);
            c.curves.push_back({2, {GPoint2d(500, 1000), GPoint2d(1000, 0)}});
            out.contours.push_back(c);
        }
        return true;
    }
    static double Advance(char16_t ch) { return ch == u' ' ? 300.0 : ch < 0x80 ? 500.0 : 1000.0; }

    uintptr_t next = 0;
    std::map<uintptr_t, SPlanFontSpec> fonts;
    int created = 0;
    int deleted = 0;
};

}  // namespace plantest
