// Core lines: the setting-out lines of a building.
//
// SCoreLine is the base of every line-like element (straight and curved core
// lines, auxiliary lines): base parts code 1, no parts code of its own, and
// four operations of its own after those of SMaterial (enclosing rectangle,
// bare line drawing, centre lines as plan frames).
//
// SStraightCoreLine is one set of N parallel, labelled grid lines. Line i
// runs from S + o(i)·d to E + o(i)·d, with S and E the global ends of line 0,
// d = (cos g, sin g) the stacking direction for the global angle g, and o(i)
// the sum of spacing entries 1 to i. Entry 0 of the spacing list is the
// margin before line 0, entry N the margin beyond line N-1.
//
// Pick IDs: points 2i (start) and 2i+1 (end) of line i; lines 0x1000000 start
// side, 0x1000001 end side, 0x1000002 outer line before line 0, 0x1000003
// outer line beyond the last; texts 0x2000000+i labels and 0x2000000+N+i the
// spacing between lines i and i+1; 0x3000000 the set.
#pragma once

#include "material/element/material.h"
#include "object/rect.h"

class SCoreLine : public SMaterial {
    DECLARE_SERIAL(SCoreLine)

public:
    int GetBaseParts() const override { return 1; }
    // The parts code of a core line is never set.
    bool SetParts(int) override { return false; }

    virtual SRect2d GetEncloseRect() const { return SRect2d(); }
    void DrawLineOnly(CDC* dc, const SView& view) const;
    virtual void DrawLineOnly(HDC dc, const SView& view) const;
    virtual int GetCenterline(SArray<GFrame2d>& frames) const;

protected:
    SCoreLine();
};


class SStraightCoreLine : public SCoreLine {
    DECLARE_SERIAL(SStraightCoreLine)

public:
    static constexpr DWORD kRecordVersion = 12;

    SStraightCoreLine();
    SStraightCoreLine(const SStraightCoreLine&) = delete;
    SStraightCoreLine& operator=(const SStraightCoreLine& o);

    int GetLineSize() const { return static_cast<int>(m_Labels.GetSize()); }
    double GetTotalWidth() const;
    void EqualityWidth();
    // Where p falls among the lines: index 0 before line 0, i between lines
    // i-1 and i, N within the trailing margin, N+1 beyond it; distance from
    // the previous line (or outer line). True when p lies inside the set.
    bool HowLong(int& index, double& distance, const GPoint3d& p) const;

    const SArray<double>& GetSpacings() const { return m_Spacing; }
    const SArray<CStringW>& GetLabels() const { return m_Labels; }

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
    void PostUpdate() override {}
    bool SetFloorID(DWORD id) override;
    void SelectText(DWORD id, const SView& view) override;
    bool SetText(DWORD id, const CStringW& text) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    SMaterial& operator=(const SMaterial& o) override;
    void Mirroring(const SMaterial& source, const GPoint3d& a, const GPoint3d& b, const GVector3d& n) override;

    SRect2d GetEncloseRect() const override;
    using SCoreLine::DrawLineOnly;
    void DrawLineOnly(HDC dc, const SView& view) const override;
    int GetCenterline(SArray<GFrame2d>& frames) const override;

protected:
    using SMaterial::SelectText;
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d& p, bool flag) override;
    using SMaterial::MoveMaterial;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;

private:
    struct Frame {
        GPoint2d S, E;     // global ends of line 0
        GPoint2d d;        // stacking direction (cos g, sin g)
        GPoint2d L;        // line direction (-sin g, cos g)
        SRadian g;         // global angle
    };
    Frame Geometry() const;
    double Offset(int i) const;  // o(i)
    void StoreEnds(const GPoint2d& S, const GPoint2d& E);
    void SetGlobalAngleNormal(const GPoint2d& normal);
    CRect LabelRect(int i, const SView& view, const Frame& f) const;
    CRect SpacingRect(int i, const SView& view, const Frame& f) const;

public:
    SArray<double> m_Spacing;
    SArray<CStringW> m_Labels;
    LPoint2d m_Start;
    LPoint2d m_End;
};
