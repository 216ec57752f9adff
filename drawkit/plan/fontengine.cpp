#include "drawkit/plan/fontengine.h"

#include <cstdint>
#include <map>

namespace {

// Handles of the built-in engine are small numbers mapped to the font's spec.
class BuiltinFontEngine final : public SPlanFontEngine {
public:
    HFONT CreateFont(const SPlanFontSpec& spec) override {
        const uintptr_t id = ++m_next;
        m_fonts[id] = spec;
        return reinterpret_cast<HFONT>(id);
    }
    void DeleteFont(HFONT font) override { m_fonts.erase(reinterpret_cast<uintptr_t>(font)); }
    bool GetMetrics(HFONT font, SPlanFontMetrics& out) override {
        const SPlanFontSpec* spec = Find(font);
        if (!spec) return false;
        const int h = spec->height < 0 ? -spec->height : spec->height;
        out.height = h;
        out.ascent = h * 88 / 100;
        out.descent = h - out.ascent;
        out.aveCharWidth = spec->width != 0 ? spec->width : h / 2;
        return true;
    }
    bool GetTextExtent(HFONT font, const char16_t* text, int length, double& cx) override {
        const SPlanFontSpec* spec = Find(font);
        if (!spec) return false;
        const double h = spec->height < 0 ? -spec->height : spec->height;
        cx = 0.0;
        for (int i = 0; i < length; ++i) cx += text[i] < 0x80 ? h / 2.0 : h;
        return true;
    }
    bool GetGlyph(HFONT, char16_t, SPlanGlyph&) override { return false; }

private:
    const SPlanFontSpec* Find(HFONT font) const {
        const auto it = m_fonts.find(reinterpret_cast<uintptr_t>(font));
        return it == m_fonts.end() ? nullptr : &it->second;
    }
    uintptr_t m_next = 0;
    std::map<uintptr_t, SPlanFontSpec> m_fonts;
};

BuiltinFontEngine& Builtin() {
    static BuiltinFontEngine engine;
    return engine;
}

SPlanFontEngine* g_engine = nullptr;

}  // namespace

SPlanFontEngine& GetPlanFontEngine() { return g_engine ? *g_engine : Builtin(); }

void SetPlanFontEngine(SPlanFontEngine* engine) { g_engine = engine; }
