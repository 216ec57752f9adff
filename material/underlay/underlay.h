// SUnderlay: a 2-D drawing (lines, arcs, splines, fills, texts) placed as a
// scaled and turned rectangle in the plan of a floor, so that the user can
// trace elements over it and snap to its points. Base parts code 27; it
// builds only a flat body for picking. Its content is stored compressed
// (zlib) inside its record.
//
// Files: underlay.cpp (data, setters, record), underlay_points.cpp
// (placement, point IDs, editing), underlay_convert.cpp (drawing to model
// coordinates, snap points), underlay_draw.cpp (drawing).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "material/element/material.h"
#include "material/underlay/underlayinfo.h"
#include "object/base.h"
#include "object/points.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/gdiplus.h"

class SUnderlay : public SMaterial {
    DECLARE_SERIAL(SUnderlay)

public:
    static constexpr int kBaseParts = 27;
    static constexpr DWORD kBodyVersion = 101;
    static constexpr int kFontCacheLimit = 100;
    static constexpr int kFontCacheEvict = 95;
    // The largest ratio of raw to compressed length zlib can reach; a stored
    // raw length beyond it cannot come from the compressed bytes.
    static constexpr DWORD kMaxInflateRatio = 1032;
    // No drawing body comes near this; a larger raw length is refused.
    static constexpr DWORD kMaxRawLength = 0x40000000u;

    SUnderlay();
    SUnderlay(const SUnderlay& o);
    ~SUnderlay() override;
    // Every member but the pen and the font cache (the copy keeps its own).
    SUnderlay& operator=(const SUnderlay& o);

    // ---- element interface ----
    void Serialize(CArchive& ar) override;
    int GetBaseParts() const override { return kBaseParts; }
    bool IsMakeObject(int kind) const override { return kind == kBody; }
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    void MakeObject(SObject* solid, int kind, int flag) override;
    using SMaterial::MakeObject;
    // Copies the same members as the copy but not the real-time flag, and
    // marks both conversions pending.
    SMaterial& operator=(const SMaterial& o) override;
    int GetMaterialIndex() const override { return 4; }

    // ---- values ----
    const CStringW& GetName() const { return m_strUnderlayName; }
    void SetName(const CStringW& name) { m_strUnderlayName = name; }
    bool GetVisible() const { return m_bVisible; }
    void SetVisible(bool on) { m_bVisible = on; }
    bool GetDisplayMonoChrome() const { return m_bMonoChrome; }
    void SetDisplayMonoChrome(bool on) { m_bMonoChrome = on; }
    bool GetDisplayText() const { return m_bDisplayText; }
    void SetDisplayText(bool on) { m_bDisplayText = on; }
    // Stored as its complement to 10.
    int GetBrightnessColor() const { return 10 - static_cast<int>(m_dwBrightness); }
    void SetBrightnessColor(int b) { m_dwBrightness = static_cast<DWORD>(10 - b); }
    DWORD GetBrightnessComplement() const { return m_dwBrightness; }
    int GetRoundingMode() const { return m_nRoundingMode; }
    void SetRoundingMode(int mode) { m_nRoundingMode = mode; }
    double GetScale() const { return m_dScale; }
    // Below 0.01 ignored; the width and height stay.
    void SetScale(double s);
    double GetWidth() const { return m_dWidth; }
    double GetHeight() const { return m_dHeight; }
    // Never below 1 % of the base size.
    void SetWidth(double w);
    void SetHeight(double h);
    double GetBaseWidth() const { return m_dBaseWidth; }
    double GetBaseHeight() const { return m_dBaseHeight; }
    // The base size rounded to 0.01; width and height become scale times it.
    void SetBaseSize(double w, double h);
    double GetRatio() const { return m_dBaseHeight / m_dBaseWidth; }
    SRadian GetAngle() const { return m_UnderlayAngle; }
    void SetAngle(const SRadian& angle);
    using SMaterial::SetAngle;
    int GetBasePosition() const { return m_nBasePosition; }
    // False for k above 8.
    bool SetBasePosition(int k);
    DWORD GetFocusPointID() const { return m_dwFixPointID; }
    bool GetFlagRealTime() const { return m_bRealTime; }
    void SetFlagRealTime(bool on) { m_bRealTime = on; }
    const LPoint3d& GetPosition() const { return m_ptPosition; }
    const LPoint3d& GetStoredPosition() const { return m_ptStoredPosition; }
    bool IsConversionPending() const { return m_bConvertPending; }
    bool IsSnapPointsPending() const { return m_bSnapPending; }

    // ---- content ----
    UnderlayInfo& GetUnderlayInfo() { return m_Source; }
    const UnderlayInfo& GetUnderlayInfo() const { return m_Source; }
    UnderlayInfo GetMapObject() const { return m_Source; }
    // Replaces the content and converts it at once.
    void SetMapObject(const UnderlayInfo& info);
    const UnderlayInfo& GetConvertedInfo() const { return m_Converted; }
    UnderlayLayerMap GetLayer() const { return m_Source.layers; }
    void SetLayer(const UnderlayLayerMap& layers);
    UnderlayGroupMap GetGroup() const { return m_Source.groups; }
    void SetGroup(const UnderlayGroupMap& groups);
    UnderlayNumberMap GetMappingLayer() const { return m_Source.layerNumbers; }

    // ---- snap points (underlay_convert.cpp) ----
    GPoints3d GetBaseIntersectSnapPoints() const { return m_BaseSnaps; }
    void SetBaseIntersectSnapPoints(const GPoints3d& points);
    const GPoints3d& GetConvertedIntersectSnapPoints() const { return m_ConvertedSnaps; }
    void AddSnapPoint(const GPoint3d& p);
    void RemoveSnapPoint(DWORD id);
    // Runs the pending conversions, then the entity snap points followed by
    // the intersect snap points, in model coordinates.
    GPoints3d GetSnapPoints();

    // ---- conversion (underlay_convert.cpp) ----
    void ConvertAllPoints();
    void ConvertSnapPoints();
    void ConvertIntersectSnapPoints();
    GPoint3d ConvertMaterial(const GPoint3d& p) const;
    GPoint3d ConvertPoint(const GPoint3d& p) const;
    GPoint3d ConvertPointWithAngle(const GPoint3d& p, bool inverse) const;
    GPoint3d Rounding(const GPoint3d& p) const;
    bool CheckPointInside(const GPoint3d& p) const;

    // The index ranges [begin, end) a list of n entities is cut into over
    // the given number of threads (0: four).
    struct Chunk {
        int begin;
        int end;
    };
    static std::vector<Chunk> Chunks(int n, unsigned threads);
    // The thread count the conversions split for; 0 asks the system.
    static unsigned s_nThreads;

    // ---- drawing (underlay_draw.cpp) ----
    static COLORREF AutomaticColorAdjustment(DWORD colour, DWORD background);
    // The colour an entity of colour c is painted with in the mode.
    COLORREF EntityColor(COLORREF c, COLORREF background, int mode) const;
    HFONT GetFont(double height, double width, const SRadian& angle) const;
    int GetFontCacheSize() const { return static_cast<int>(m_FontCache.GetCount()); }
    static ULONGLONG FontKey(double height, double width, const SRadian& angle);
    // A turn by a (radians) about c.
    static XFORM CalRotateMatrix(double a, const GPoint2d& c);

    // ---- compression ----
    static bool CompressData(const BYTE* data, DWORD length, SArray<BYTE>& out);
    static bool DecompressData(const SArray<BYTE>& in, SArray<BYTE>& out, DWORD rawLength);

    // The content body alone (body version 101), as the record stores it
    // compressed.
    void SerializeBody(CArchive& ar);

protected:
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    using SMaterial::MoveMaterial;

private:
    // The placement values one conversion run reads, taken once.
    struct Placement {
        GPoint3d centre;      // the position as a global point
        double degrees;       // the underlay's angle plus the base angle
        double width, height, baseWidth, baseHeight;
        int rounding;
    };
    Placement GetPlacement() const;
    static GPoint3d Round(const GPoint3d& p, int mode);
    static GPoint3d Convert(const Placement& pl, const GPoint3d& p);
    static GPoint3d Turn(const Placement& pl, const GPoint3d& p, bool inverse);
    // The conversion of the content without touching the pending flag.
    void ConvertContent();

    void CopyFrom(const SUnderlay& o);
    void ClearFontCache() const;
    GPoint3d RectanglePoint(int index) const;
    void RebuildIDs() const;

public:
    // Members in the order of the original layout.
    GPoints3d m_BaseSnaps;
    GPoints3d m_ConvertedSnaps;
    GPoints3d m_EntitySnaps;
    int m_nBasePosition = 8;
    LPoint3d m_ptPosition;
    LPoint3d m_ptStoredPosition;
    double m_dHeight = 0.0;
    double m_dWidth = 0.0;
    double m_dBaseHeight = 0.0;
    double m_dBaseWidth = 0.0;
    double m_dScale = 1.0;
    SRadian m_UnderlayAngle;
    UnderlayInfo m_Source;
    UnderlayInfo m_Converted;
    bool m_bMonoChrome = false;
    bool m_bDisplayText = true;
    DWORD m_dwBrightness = 10;
    int m_nRoundingMode = 3;
    mutable SArray<DWORD> m_IDs;
    CStringW m_strUnderlayName;
    bool m_bVisible = true;
    bool m_bConvertPending = false;
    bool m_bSnapPending = false;
    std::unique_ptr<Gdiplus::Pen> m_pPen;
    mutable SMap<ULONGLONG, HFONT> m_FontCache;
    bool m_bRealTime = false;
};
