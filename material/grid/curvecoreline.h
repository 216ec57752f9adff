// Curved core lines: a radial grid of concentric circles about one centre,
// crossed by radial lines from the centre, each labelled.
//
// The radius list holds the nA circles in order and then the outer radius R
// (the length of the radial lines). The angle list holds the start margin,
// the nB radial lines in order and the end margin, relative to the base
// angle; v(a) = (sin(a + b), -cos(a + b)) for the base angle b.
//
// Pick IDs: points 2j/2j+1 the ends of circle j at the start/end margin,
// 0x400000+k the outer end of radial line k, 0x800000+2048j+k the crossing
// of circle j and radial line k, 0xC00000 the centre; lines 0x1000000+i the
// outer arc pieces (i = 0..nB), 0x1400000+2i/+2i+1 the margin pieces from
// radius i-1 to radius i; texts 0x2000000+j circle labels, 0x2400000+k radial
// labels, 0x2800000+j ring spacings, 0x2C00000+k angles between radial
// lines k and k+1; 0x3000000 the system.
#pragma once

#include "material/grid/coreline.h"

class CPen;

class SCurveCoreLine : public SCoreLine {
    DECLARE_SERIAL(SCurveCoreLine)

public:
    static constexpr DWORD kRecordVersion = 11;

    SCurveCoreLine();
    SCurveCoreLine(const SCurveCoreLine&) = delete;
    SCurveCoreLine& operator=(const SCurveCoreLine& o);

    GPoint2d GetCenterPoint() const;
    int GetCurveSize() const { return static_cast<int>(m_CircleLabels.GetSize()); }
    double GetCurveRadiau(int j) const { return m_Radius[j]; }
    int GetRadialSize() const { return static_cast<int>(m_RadialLabels.GetSize()); }
    SRadian GetRadialAngle(int k) const { return m_Angles[k + 1]; }
    double GetTotalRadius() const;
    SRadian GetTotalAngle() const;
    void EqualityRadius();
    void EqualityAngle();
    bool IsMirrored() const { return m_bMirror; }

    // ---- the element interface ----
    void Serialize(CArchive& ar) override;
    bool IsMaking() const override { return true; }
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD id) const override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    bool IsHit(const SView& view, const CRect& rect) const override;
    DWORD IsHit(const SView& view, const CPoint& point) const override;
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    void MakeObject() override {}
    void MakeObject(SObject*, int, int) override {}
    bool SetFloorID(DWORD id) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD id, const SView& view) override;
    bool SetText(DWORD id, const CStringW& text) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetSlopeType(int) override { return Touch(); }
    bool SetSlopeAngle(const SRadian&) override { return Touch(); }
    bool SetSlopeValue(double) override { return Touch(); }
    bool SetCurve(DWORD, const GPoint3d&) override { return Touch(); }
    bool SetRadius(DWORD, double) override { return Touch(); }
    bool SetRatio(DWORD, double) override { return Touch(); }
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    SMaterial& operator=(const SMaterial& o) override;
    void Mirroring(const SMaterial& source, const GPoint3d& a, const GPoint3d& b, const GVector3d& n) override;

    SRect2d GetEncloseRect() const override;
    using SCoreLine::DrawLineOnly;
    void DrawLineOnly(HDC dc, const SView& view) const override;
    int GetCenterline(SArray<GFrame2d>& frames) const override;

protected:
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d& p, bool flag) override;
    using SMaterial::MoveMaterial;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return Touch(), id; }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return Touch(), id; }

private:
    bool Touch() {
        SetUpdate(true);
        return true;
    }
    // Positions through a base (the element's, or an empty one for drawing).
    GPoint2d Centre(const GBase& b) const { return m_Center.ToGlobal(b); }
    GPoint2d Dir(const SRadian& a, const GBase& b) const;
    GPoint2d PointOf(DWORD id, const GBase& b) const;
    double SpanDegrees() const;  // the sum of the consecutive angle differences
    bool Valid() const;
    void DrawLines(CDC* dc, const SView& view, const GBase& b, const CPen* focusPen, const CPen* linePen) const;

public:
    LPoint2d m_Center;
    SArray<double> m_Radius;
    SArray<SRadian> m_Angles;
    SArray<CStringW> m_CircleLabels;
    SArray<CStringW> m_RadialLabels;
    bool m_bMirror = false;
};
