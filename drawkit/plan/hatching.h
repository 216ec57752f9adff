// Closed areas shown with parallel hatch lines in up to four directions, a
// solid fill, or both. The hatch lines are made again by Update from the
// boundary and the pattern values; they are not stored.
#pragma once

#include "drawkit/plan/polyline.h"

class SLines2d;

class SPlanHatching : public SPlanPolyline {
    DECLARE_SERIAL(SPlanHatching)
public:
    // Direction bits of the hatching type.
    enum : DWORD { kPlus45 = 1, kMinus45 = 2, kHorizontal = 4, kVertical = 8 };
    enum : DWORD { kBasicPoint = 0x10, kShowDisplay = 0x20 };
    // Bit of the fill colour that says the area is filled.
    static constexpr DWORD kFilled = 0x1000000;

    SPlanHatching() : SPlanHatching(kPlanNoID, SPlanColor::ByParent) {}
    SPlanHatching(DWORD lineTypeID, SPlanColor color);
    SPlanHatching(const GFrame2d& frame, DWORD lineTypeID, SPlanColor color);
    SPlanHatching(const SPlanHatching& other);
    SPlanHatching& operator=(const SPlanHatching& other) {
        operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    void Serialize(CArchive& ar) override;
    void Draw(HDC dc, SPlanView& view, bool selected) override;
    void DrawWithOpenGL(SPlanView& view, bool selected) override;
    bool IsHit(const CRect& rect, const SPlanView& view) const override { return SPlanPolyline::IsHit(rect, view); }
    bool IsHit(const GPoint2d& point, const SPlanView& view) const override;
    GPoints2d GetHitPoints() const override;
    DWORD New(const GPoint2d& point, const SRadian& angle) override;
    SPArray<SPlanObject> TakeObjectApart() override;
    void Update() override;
    bool Clipping(SRectangle rect, SPArray<SPlanObject>& out) override;
    // A filled HATCH and/or a HATCH of the pattern lines.
    void MakeDxfData(SDxfObjects* objects) override;
    // From a HATCH or SOLID entity.
    bool MakeDrawkit(const SDxfObject* entity) override;
    void Copy(const SPlanObject* other) override;
    SPlanObject& operator=(const SPlanObject& other) override;
    bool IsLoop() const override { return true; }
    void SetLoop(bool) override {}

    int GetHatchingType() const { return static_cast<int>(m_nFlags & 15); }
    void SetHatchingType(int type, int mask);
    bool IsBasicPoint() const { return (m_nFlags & kBasicPoint) != 0; }
    void SetBasicPoint(bool on) { m_nFlags = on ? (m_nFlags | kBasicPoint) : (m_nFlags & ~kBasicPoint); }
    bool IsShowDisplay() const { return (m_nFlags & kShowDisplay) != 0; }
    void SetShowDisplay(bool on) { m_nFlags = on ? (m_nFlags | kShowDisplay) : (m_nFlags & ~kShowDisplay); }
    DWORD GetFlags() const { return m_nFlags; }

    int GetMainCount() const { return m_nMainCount; }
    void SetMainCount(int n) { m_nMainCount = n; }
    int GetSubCount() const { return m_nSubCount; }
    void SetSubCount(int n) { m_nSubCount = n; }
    DWORD GetSubLineTypeID() const { return m_nSubLineTypeID; }
    void SetSubLineTypeID(DWORD id) { m_nSubLineTypeID = id; }
    double GetPitch() const { return m_dPitch; }
    void SetPitch(double pitch) { m_dPitch = pitch; }
    double GetSpacing() const { return m_dSpacing; }
    void SetSpacing(double spacing) { m_dSpacing = spacing; }
    DWORD GetFillColor() const { return m_nFillColor; }
    void SetFillColor(DWORD color) { m_nFillColor = color; }

    // The hatch segments inside the closed outline g (last point repeating
    // the first), main and sub groups apart; lengths are multiplied by unit.
    void MakeHatchLines(const GFrame2d& g, double unit, SLines2d& main, SLines2d& sub) const;
    // The pieces of lines inside the closed outline edges (or lying on an
    // edge the same way round), in the order of the lines, each piece once:
    // a piece equal to one kept before (both ends within the point
    // tolerance) is left out. lines is split in place at its crossings with
    // the edges (the last piece of a line stays at its index, the others
    // follow all lines). The same as SLines2d::Overlap0(lines, edges,
    // false), in time about (lines + edges) log (lines + edges) plus the
    // crossings for lines in a few directions, as hatch lines are.
    static void ClipLines(SLines2d& lines, const SLines2d& edges, SLines2d& pieces);

private:
    void CopyPattern(const SPlanHatching& other);

    DWORD m_nFlags = 0x21;
    int32_t m_nMainCount = 1;
    int32_t m_nSubCount = 0;
    DWORD m_nSubLineTypeID = kPlanNoID;
    double m_dPitch = 5.0;
    double m_dSpacing = 1.0;
    DWORD m_nFillColor = 0;
};
