// A text style of a plan document, and the measuring and outlining of plan
// text: cached fonts, multi-line layout in an anchored rectangle and glyph
// outline polygons.
#pragma once

#include "drawkit/plan/fontengine.h"
#include "drawkit/plan/object.h"

class SDxfStyle;

class SPlanStyle : public SPlanObject {
    DECLARE_SERIAL(SPlanStyle)
public:
    enum Flags : DWORD { kBold = 0x1, kItalic = 0x2, kUnderline = 0x4, kStrikeout = 0x8, kFullHeight = 0x100 };

    SPlanStyle();
    SPlanStyle(const CString& name, const CString& face, bool fullHeight);
    SPlanStyle(const SPlanStyle& other);
    explicit SPlanStyle(const SPlanStyle* other);
    ~SPlanStyle() override;
    SPlanStyle& operator=(const SPlanStyle& other) {
        operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    void Serialize(CArchive& ar) override;
    // The DXF hooks of a style: the object given is a STYLE entry (SDxfStyle)
    // handed through the base's signature. MakeDxfData gives the entry the
    // style's name and, as its big font, the face; MakeDrawkit takes both
    // back from the entry and answers false. Other objects are left alone.
    void MakeDxfData(SDxfObjects* objects) override;
    bool MakeDrawkit(const SDxfObject* entity) override;
    void MakeDxfData(SDxfStyle* entry) const;
    void MakeDrawkit(const SDxfStyle& entry);
    void Copy(const SPlanObject* other) override;
    SPlanObject& operator=(const SPlanObject& other) override;

    CString GetName() const { return m_strName; }
    CString GetFontName() const { return m_strFace; }
    double GetBetweenLines() const { return m_dBetweenLines; }
    DWORD GetFlags() const { return m_dwFlags; }
    bool SetName(CString name);
    bool SetFontName(CString face);
    bool SetBetweenLines(double v);

    bool IsBold() const { return (m_dwFlags & kBold) != 0; }
    bool IsItalic() const { return (m_dwFlags & kItalic) != 0; }
    bool IsUnderline() const { return (m_dwFlags & kUnderline) != 0; }
    bool IsStrikeout() const { return (m_dwFlags & kStrikeout) != 0; }
    bool IsFullHeight() const { return (m_dwFlags & kFullHeight) != 0; }
    void EnableBold(bool b) { SetFontFlag(kBold, b); }
    void EnableItalic(bool b) { SetFontFlag(kItalic, b); }
    void EnableUnderline(bool b) { SetFontFlag(kUnderline, b); }
    void EnableStrikeout(bool b) { SetFontFlag(kStrikeout, b); }
    void EnableFullHeight(bool b);

    double GetOffsetHeight() const { return IsFullHeight() ? 0.24 : 0.0; }
    HFONT GetDefaultFont() const;
    // A drawing font of the height in device units, the width factor (0:
    // natural) and the baseline angle; owned by the style; null when none.
    HFONT GetFont(double height, double widthFactor, const SRadian& angle) const;

    void GetTextPosition(const SArray<CString>& lines, double height, double widthFactor, const GPoint2d& origin,
                         const GVector2d& direction, int anchor, GPoints2d& positions,
                         SArray<SRectangle>& lineRects, SRectangle& rect) const;
    void GetTextPosition(const char16_t* text, double height, double widthFactor, const GPoint2d& origin,
                         const GVector2d& direction, int anchor, GPoint2d& position, SRectangle& rect) const;
    int GetTextOutline(const char16_t* text, const GPoint2d& origin, const GVector2d& direction, double height,
                       double widthFactor, SArray<GPoints2d>& outlines) const;

    // Fonts held in the cache.
    int GetCacheSize() const { return static_cast<int>(m_Cache.GetCount()); }
    static constexpr int kMaxCachedFonts = 100;

    // The cached font creation (escapement in tenths of a degree).
    HFONT GetFont(int height, int width, int escapement) const;

protected:
    void DeleteCache() const;
    void Setup() const;
    void SetFontFlag(DWORD flag, bool b);
    SPlanFontSpec MakeSpec(int height, int width, int escapement) const;
    // The character width factor of layout and outlines.
    double CharFactor(double height, double widthFactor) const;

    CString m_strName{u"STANDARD"};
    CString m_strFace{u"ＭＳ Ｐゴシック"};
    double m_dBetweenLines = 0.0;
    DWORD m_dwFlags = 0;
    mutable SPlanFontMetrics m_Metrics;
    mutable SMap<ULONGLONG, HFONT> m_Cache;
};
