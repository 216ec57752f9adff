// Auxiliary lines: construction aids drawn into the plan of a floor, an open
// polyline or a closed outline of straight and arc segments.
//
// One stored class, SSubline, carries all of them. The creation kinds
// SLineSubline, SRectSubline and SCircleSubline differ only in their New;
// they report SSubline as their runtime class, are stored as SSubline
// records and come back as plain SSubline objects. The element factory makes
// them through classes of their own that are never stored.
//
// Point handles: vertex i (0..n-1), 0x400000+i the pass point and
// 0x800000+i the centre of the arc of segment i, 0xC00000+k handle k of the
// enclosing rectangle; lines 0x1000000+i segment i; 0x3000000 the line.
// Edit mode 1 offers the rectangle handles, 2 the vertices and arc handles.
#pragma once

#include "material/grid/coreline.h"
#include "object/lframe2d.h"

class SSubline : public SCoreLine {
    DECLARE_SERIAL(SSubline)

public:
    static constexpr DWORD kRecordVersion = 11;

    SSubline();
    SSubline(const SSubline&) = delete;
    SSubline& operator=(const SSubline& o);

    bool IsLoop() const { return m_Frame.IsLoop(); }
    void SetLoop(bool loop);
    const LFrame2d& GetFrame() const { return m_Frame; }

    // ---- the element interface ----
    void Serialize(CArchive& ar) override;
    bool IsMaking() const override { return true; }
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    bool IsEditModeEnabled() const override { return true; }
    int GetEditMode() const override { return m_nEditMode; }
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    bool IsHit(const SView& view, const CRect& rect) const override;
    DWORD IsHit(const SView& view, const CPoint& point) const override;
    using SMaterial::New;
    bool SetFloorID(DWORD id) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    bool SetText(DWORD, const CStringW&) override { return Touch(); }
    bool SetSlopeType(int) override { return Touch(); }
    bool SetSlopeAngle(const SRadian&) override { return Touch(); }
    bool SetSlopeValue(double) override { return Touch(); }
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double ratio) override;
    bool SetEditMode(int mode) override;
    SMaterial& operator=(const SMaterial& o) override;
    void Mirroring(const SMaterial& source, const GPoint3d& a, const GPoint3d& b, const GVector3d& n) override;
    int GetCenterline(SArray<GFrame2d>& frames) const override;

protected:
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool remove) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool insert) override;
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return Touch(), id; }
    using SMaterial::MoveMaterial;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return Touch(), id; }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return Touch(), id; }

    // The creation kinds: the frame turned to the element angle about p,
    // the vertices added on base point 1, the body flags cleared.
    void Create(const GPoint3d& p, int kind);
    bool Touch() {
        SetUpdate(true);
        return true;
    }
    bool IsFullCircle() const { return m_Frame.GetSize() == 1 && m_Frame.IsCircle(0); }
    // The segment of a line or arc handle when it exists, else -1.
    int Segment(DWORD id) const;

public:
    LFrame2d m_Frame;
    int m_nEditMode = 0;
};

class SLineSubline : public SSubline {
public:
    ~SLineSubline() override;
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    // The class the element factory makes it by (never stored).
    static const CRuntimeClass kMadeClass;
};

class SRectSubline : public SSubline {
public:
    ~SRectSubline() override;
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    static const CRuntimeClass kMadeClass;
};

class SCircleSubline : public SSubline {
public:
    ~SCircleSubline() override;
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    static const CRuntimeClass kMadeClass;
};
