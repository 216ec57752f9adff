#include "drawkit/plan/fontengine.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>

#include "platform/gfx/dc.h"
#include "platform/gfx/gdi.h"

namespace {

HGDIOBJ Obj(HFONT f) { return reinterpret_cast<HGDIOBJ>(f); }

// Fonts of the device-context layer, measured on one information context of
// the display; outlines from Qt's glyph paths (none without a GUI application).
class GdiFontEngine final : public SPlanFontEngine {
public:
    HFONT CreateFont(const SPlanFontSpec& s) override {
        return CreateFontW(s.height, s.width, s.escapement, 0, s.bold ? 700 : 400, s.italic, s.underline, s.strikeout,
                           128, 4, 0, 2, 0, s.face.GetString());
    }
    void DeleteFont(HFONT font) override { DeleteObject(Obj(font)); }
    bool GetMetrics(HFONT font, SPlanFontMetrics& out) override {
        Selected scope(Context(), font);
        TEXTMETRICW tm{};
        if (!scope.ok || !GetTextMetricsW(Context(), &tm)) return false;
        out.height = tm.tmHeight;
        out.ascent = tm.tmAscent;
        out.descent = tm.tmDescent;
        out.aveCharWidth = tm.tmAveCharWidth;
        return true;
    }
    bool GetTextExtent(HFONT font, const char16_t* text, int length, double& cx) override {
        Selected scope(Context(), font);
        SIZE size{};
        if (!scope.ok || !GetTextExtentPoint32W(Context(), text, length, &size)) return false;
        cx = size.cx;
        return true;
    }
    bool GetGlyph(HFONT font, char16_t ch, SPlanGlyph& out) override {
        if (!QGuiApplication::instance()) return false;
        LOGFONTW lf{};
        if (!GetObjectW(Obj(font), sizeof(lf), &lf)) return false;
        lf.lfEscapement = 0;
        lf.lfOrientation = 0;
        const QFont qfont = platform::gfx::MakeFont(lf);
        const QString text(QChar(static_cast<ushort>(ch)));
        QPainterPath path;
        path.addText(0, 0, qfont, text);
        out = SPlanGlyph();
        out.advance = QFontMetricsF(qfont).horizontalAdvance(text);
        // Qt's y grows downwards from the baseline; outlines grow upwards.
        SPlanGlyphContour* contour = nullptr;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            const GPoint2d p(e.x, -e.y);
            if (e.type == QPainterPath::MoveToElement) {
                out.contours.emplace_back();
                contour = &out.contours.back();
                contour->start = p;
            } else if (!contour) {
                continue;
            } else if (e.type == QPainterPath::LineToElement) {
                contour->curves.push_back({1, {p}});
            } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                contour->curves.push_back({3, {p, GPoint2d(c2.x, -c2.y), GPoint2d(end.x, -end.y)}});
                i += 2;
            }
        }
        return true;
    }

private:
    struct Selected {
        Selected(HDC dc, HFONT font) : dc(dc), old(SelectObject(dc, Obj(font))), ok(old != nullptr) {}
        ~Selected() {
            if (old) SelectObject(dc, old);
        }
        HDC dc;
        HGDIOBJ old;
        bool ok;
    };
    static HDC Context() {
        static CDC* ic = [] {
            auto* dc = new CDC;
            dc->CreateIC(u"DISPLAY", nullptr, nullptr, nullptr);
            return dc;
        }();
        return ic->GetSafeHdc();
    }
};

GdiFontEngine& Default() {
    static GdiFontEngine engine;
    return engine;
}

SPlanFontEngine* g_engine = nullptr;

}  // namespace

SPlanFontEngine& GetPlanFontEngine() { return g_engine ? *g_engine : Default(); }

void SetPlanFontEngine(SPlanFontEngine* engine) { g_engine = engine; }
