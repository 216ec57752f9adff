#include "drawkit/plan/style.h"

#include <cmath>

#include "drawkit/plan/document.h"
#include "object/vector.h"

IMPLEMENT_SERIAL(SPlanStyle, SPlanObject, kPlanSchema)

namespace {

int RoundHalfAway(double x) {
    const double r = x >= -1e-8 ? x + 0.50000001 : x - 0.49999999;
    return static_cast<int>(std::trunc(r));
}

int CeilCount(double x) {
    const double r = x >= -1e-8 ? x + 0.99999999 : x - 1e-8;
    return static_cast<int>(std::trunc(r));
}

constexpr double kFullHeightFactor = 1.48;

double Binomial(int n, int k) {
    double r = 1.0;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

}  // namespace

SPlanStyle::SPlanStyle() { Setup(); }

SPlanStyle::SPlanStyle(const CString& name, const CString& face, bool fullHeight)
    : m_strName(PlanKeptText(name)), m_strFace(PlanKeptText(face)), m_dBetweenLines(fullHeight ? 1.0 : 0.0),
      m_dwFlags(fullHeight ? kFullHeight : 0) {
    Setup();
}

SPlanStyle::SPlanStyle(const SPlanStyle& other)
    : SPlanObject(other), m_strName(other.m_strName), m_strFace(other.m_strFace),
      m_dBetweenLines(other.m_dBetweenLines), m_dwFlags(other.m_dwFlags) {
    Setup();
}

SPlanStyle::SPlanStyle(const SPlanStyle* other) : SPlanObject(other) {
    if (other) {
        m_strName = other->m_strName;
        m_strFace = other->m_strFace;
        m_dBetweenLines = other->m_dBetweenLines;
        m_dwFlags = other->m_dwFlags;
    }
    Setup();
}

SPlanStyle::~SPlanStyle() { DeleteCache(); }

void SPlanStyle::Serialize(CArchive& ar) {
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar << int32_t(11) << PlanTextToStore(m_strName) << PlanTextToStore(m_strFace) << m_dBetweenLines << m_dwFlags;
        return;
    }
    int32_t version = 0;
    CStringA name;
    CStringA face;
    ar >> version >> name >> face;
    m_strName = PlanTextFromStore(name);
    m_strFace = PlanTextFromStore(face);
    if (version < 11) {
        m_dBetweenLines = 1.0;
        m_dwFlags = kFullHeight;
    } else {
        ar >> m_dBetweenLines >> m_dwFlags;
    }
    DeleteCache();
    Setup();
}

void SPlanStyle::Copy(const SPlanObject* other) {
    const SPlanStyle* s = dynamic_cast<const SPlanStyle*>(other);
    if (!s || s == this) return;
    m_strName = s->m_strName;
    m_strFace = s->m_strFace;
    m_dBetweenLines = s->m_dBetweenLines;
    m_dwFlags = s->m_dwFlags;
    SPlanObject::Copy(other);
    DeleteCache();
    Setup();
}

SPlanObject& SPlanStyle::operator=(const SPlanObject& other) {
    const SPlanStyle* s = dynamic_cast<const SPlanStyle*>(&other);
    if (s == this) return *this;
    if (s) {
        m_strName = s->m_strName;
        m_strFace = s->m_strFace;
        m_dBetweenLines = s->m_dBetweenLines;
        m_dwFlags = s->m_dwFlags;
    }
    SPlanObject::operator=(other);
    DeleteCache();
    Setup();
    return *this;
}

bool SPlanStyle::SetName(CString name) {
    name = PlanKeptText(name);
    name.Trim();
    if (name.IsEmpty()) return false;
    if (name == m_strName) return true;
    const SDrawkit* doc = GetDrawkit();
    if (doc && doc->GetStyle(name)) return false;
    m_strName = name;
    return true;
}

bool SPlanStyle::SetFontName(CString face) {
    face = PlanKeptText(face);
    face.Trim();
    if (face.IsEmpty()) return false;
    if (face == m_strFace) return true;
    SPlanFontSpec spec = MakeSpec(1000, 0, 0);
    spec.face = face;
    HFONT test = GetPlanFontEngine().CreateFont(spec);
    if (!test) return false;
    GetPlanFontEngine().DeleteFont(test);
    DeleteCache();
    m_strFace = face;
    Setup();
    return true;
}

bool SPlanStyle::SetBetweenLines(double v) {
    if (!(v >= 0.0 && v <= 100.0)) return false;
    m_dBetweenLines = v;
    return true;
}

void SPlanStyle::EnableFullHeight(bool b) {
    if (b)
        m_dwFlags |= kFullHeight;
    else
        m_dwFlags &= ~kFullHeight;
}

void SPlanStyle::SetFontFlag(DWORD flag, bool b) {
    if (b)
        m_dwFlags |= flag;
    else
        m_dwFlags &= ~flag;
    DeleteCache();
    Setup();
}

SPlanFontSpec SPlanStyle::MakeSpec(int height, int width, int escapement) const {
    SPlanFontSpec spec;
    spec.face = m_strFace;
    spec.height = height;
    spec.width = width;
    spec.escapement = escapement;
    spec.bold = IsBold();
    spec.italic = IsItalic();
    spec.underline = IsUnderline();
    spec.strikeout = IsStrikeout();
    return spec;
}

void SPlanStyle::DeleteCache() const {
    SPlanFontEngine& engine = GetPlanFontEngine();
    for (auto* p = m_Cache.PGetFirstAssoc(); p; p = m_Cache.PGetNextAssoc(p))
        if (p->value) engine.DeleteFont(p->value);
    m_Cache.RemoveAll();
}

void SPlanStyle::Setup() const {
    m_Metrics = SPlanFontMetrics();
    HFONT reference = GetFont(1000, 0, 0);
    if (reference) GetPlanFontEngine().GetMetrics(reference, m_Metrics);
}

HFONT SPlanStyle::GetFont(int height, int width, int escapement) const {
    if (static_cast<unsigned int>(escapement) > 3600u) return nullptr;
    const ULONGLONG key = (static_cast<ULONGLONG>(static_cast<int64_t>(escapement)) << 32) |
                          (static_cast<ULONGLONG>(static_cast<int64_t>(width)) << 16) |
                          static_cast<ULONGLONG>(static_cast<int64_t>(height));
    HFONT font = nullptr;
    if (m_Cache.Lookup(key, font)) return font;
    SPlanFontEngine& engine = GetPlanFontEngine();
    font = engine.CreateFont(MakeSpec(height, width, escapement));
    m_Cache.SetAt(key, font);
    if (m_Cache.GetCount() > kMaxCachedFonts) {
        // Evict in bulk: all but the newest, until 95 are gone.
        int removed = 0;
        SArray<ULONGLONG> keys;
        for (auto* p = m_Cache.PGetFirstAssoc(); p && removed < 95; p = m_Cache.PGetNextAssoc(p)) {
            if (p->key == key) continue;
            if (p->value) engine.DeleteFont(p->value);
            keys.Add(p->key);
            ++removed;
        }
        for (int i = 0; i < keys.GetSize(); ++i) m_Cache.RemoveKey(keys[i]);
    }
    return font;
}

HFONT SPlanStyle::GetDefaultFont() const { return GetFont(IsFullHeight() ? 1480 : 1000, 0, 0); }

HFONT SPlanStyle::GetFont(double height, double widthFactor, const SRadian& angle) const {
    double width = widthFactor;
    if (widthFactor != 0.0) {
        SPlanFontMetrics m;
        HFONT def = GetDefaultFont();
        if (def && GetPlanFontEngine().GetMetrics(def, m) && m.height != 0)
            width = widthFactor * m.aveCharWidth * height / m.height;
        else
            width = widthFactor * height * 0.5;
    }
    if (IsFullHeight()) {
        height *= kFullHeightFactor;
        width *= kFullHeightFactor;
    }
    const double escapement = angle.GetAngle() * 10.0;
    return GetFont(RoundHalfAway(height), RoundHalfAway(width), RoundHalfAway(escapement));
}

double SPlanStyle::CharFactor(double height, double widthFactor) const {
    double c = widthFactor == 0.0 ? height : widthFactor * height;
    if (IsFullHeight()) c *= kFullHeightFactor;
    return c;
}

void SPlanStyle::GetTextPosition(const SArray<CString>& lines, double height, double widthFactor,
                                 const GPoint2d& origin, const GVector2d& direction, int anchor,
                                 GPoints2d& positions, SArray<SRectangle>& lineRects, SRectangle& rect) const {
    const int n = static_cast<int>(lines.GetSize());
    const double c = CharFactor(height, widthFactor);
    HFONT reference = GetFont(1000, 0, 0);
    SPlanFontEngine& engine = GetPlanFontEngine();
    std::vector<double> widths(n, 0.0);
    double maxWidth = 0.0;
    for (int i = 0; i < n; ++i) {
        const CString& line = lines[i];
        if (line.IsEmpty()) {
            widths[i] = height;
        } else {
            double cx = 0.0;
            widths[i] = reference && engine.GetTextExtent(reference, line.GetString(), line.GetLength(), cx)
                            ? cx * c / 1000.0
                            : 0.0;
        }
        maxWidth = std::max(maxWidth, widths[i]);
    }
    const double blockHeight = n * height + (n - 1) * m_dBetweenLines;
    rect = SRectangle(origin, maxWidth, n > 0 ? blockHeight : 0.0, direction, anchor);
    const GVector2d up(direction, false);
    positions.SetSize(n);
    lineRects.SetSize(n);
    for (int i = 0; i < n; ++i) {
        const int j = n - i;
        GPoint2d p = rect[0] + up * (j * height + (j - 1) * m_dBetweenLines);
        if (anchor == 1 || anchor == 3 || anchor == 6)
            p += direction * (maxWidth - widths[i]);
        else if (anchor == 4 || anchor == 7 || anchor == 8)
            p += direction * ((maxWidth - widths[i]) / 2.0);
        lineRects[i] = SRectangle(p, widths[i], height, direction, 2);
        if (IsFullHeight()) p += up * (0.26 * height);
        positions[i] = p;
    }
}

void SPlanStyle::GetTextPosition(const char16_t* text, double height, double widthFactor, const GPoint2d& origin,
                                 const GVector2d& direction, int anchor, GPoint2d& position,
                                 SRectangle& rect) const {
    double width = height;
    if (text) {
        const int length = static_cast<int>(wcslen16(text));
        double cx = 0.0;
        HFONT reference = GetFont(1000, 0, 0);
        if (length == 0)
            width = 0.0;
        else if (reference && GetPlanFontEngine().GetTextExtent(reference, text, length, cx))
            width = cx * CharFactor(height, widthFactor) / 1000.0;
    }
    rect = SRectangle(origin, width, height, direction, anchor);
    position = rect[2];
    if (IsFullHeight()) position += GVector2d(direction, false) * (0.26 * height);
}

int SPlanStyle::GetTextOutline(const char16_t* text, const GPoint2d& origin, const GVector2d& direction,
                               double height, double widthFactor, SArray<GPoints2d>& outlines) const {
    if (!text) return static_cast<int>(outlines.GetSize());
    const double step = GetInteriorAngle();
    const int samples = step > 0.0 ? std::max(1, CeilCount(16.0 / step)) : 1;
    double w = widthFactor == 0.0 ? height : widthFactor * height;
    double h = height;
    if (IsFullHeight()) {
        h *= kFullHeightFactor;
        w *= kFullHeightFactor;
    }
    const GVector2d up(direction, false);
    GPoint2d pen = origin - up * ((1000.0 - m_Metrics.descent) * height / 1000.0);
    HFONT reference = GetFont(1000, 0, 0);
    SPlanFontEngine& engine = GetPlanFontEngine();
    const auto place = [&](const GPoint2d& f) { return pen + direction * (f.x * w / 1000.0) + up * (f.y * h / 1000.0); };
    for (const char16_t* ch = text; *ch; ++ch) {
        SPlanGlyph glyph;
        if (!reference || !engine.GetGlyph(reference, *ch, glyph)) continue;
        for (const SPlanGlyphContour& contour : glyph.contours) {
            GPoints2d poly;
            poly.Add(place(contour.start));
            GPoint2d current = contour.start;
            for (const SPlanGlyphCurve& curve : contour.curves) {
                if (curve.points.empty()) continue;
                if (curve.type == 1) {
                    for (const GPoint2d& p : curve.points) poly.Add(place(p));
                } else {
                    std::vector<GPoint2d> control;
                    control.push_back(current);
                    control.insert(control.end(), curve.points.begin(), curve.points.end());
                    const int m = static_cast<int>(control.size()) - 1;
                    for (int i = 1; i <= samples; ++i) {
                        const double t = static_cast<double>(i) / samples;
                        GPoint2d q;
                        for (int j = 0; j <= m; ++j)
                            q += control[j] * (Binomial(m, j) * std::pow(t, j) * std::pow(1.0 - t, m - j));
                        poly.Add(place(q));
                    }
                }
                current = curve.points.back();
            }
            poly.Add(place(contour.start));
            outlines.Add(poly);
        }
        pen += direction * (glyph.advance * w / 1000.0);
    }
    return static_cast<int>(outlines.GetSize());
}
