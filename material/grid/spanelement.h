// SSpan: a region of a floor standing for spans of the span list, band by
// band. The plan outline is extruded between two to five level surfaces
// (plane or cylindrical, each fixed by two points); the gap between levels
// i and i+1 is band i, which carries the list ID of one span. Each band
// builds a solid carrying its span (spansolid.cpp); their union is the view
// solid used for drawing elevations and picking.
//
// Pick IDs: 2k outline vertex k, 2k+1 the arc pass point of side k (polygon
// editing); 0x400000+h handle h of the outline's bounding rectangle
// (rectangle editing); 0x800000+i / 0xA00000+i the first / second point of
// level i; lines 0x1000000+k side k, 0x1C00000+i band line i; texts
// 0x2000000+i the name of band i; 0x3000000 the span.
#pragma once

#include "material/element/material.h"
#include "material/view/spanlabels.h"
#include "material/grid/coreline.h"
#include "object/lframe2d.h"
#include "object/points.h"
#include "object/solid.h"

class SSpanList;

class SSpan : public SMaterial, public SSpanLabels {
    DECLARE_SERIAL(SSpan)

public:
    static constexpr DWORD kRecordVersion = 14;
    static constexpr int kMaxBands = 4;

    SSpan();
    SSpan(const SSpan&) = delete;
    SSpan& operator=(const SSpan& o);

    int GetSpanSize() const { return static_cast<int>(m_Spans.GetSize()); }
    DWORD GetSpanID(int band) const { return m_Spans[band]; }
    DWORD GetSpanIDOf(DWORD textID) const { return m_Spans[IDtoIndex(textID)]; }
    bool SetSpanID(DWORD textID, DWORD spanID) override;
    DWORD GetSpanID(DWORD textID) const override { return GetSpanIDOf(textID); }
    const SObject& GetViewObject() const { return m_View; }
    int GetLevelSize() const { return static_cast<int>(m_Kinds.GetSize()); }
    int GetActiveLevel() const { return m_nActive; }
    // The height of level i at a plan point; false where an arc level has
    // no surface (beyond its radius).
    bool LevelHeight(int i, const GPoint2d& q, double& z) const;
    // Builds the solid of one band into out (which the caller passes empty).
    void MakeObject(int band, SObject* out) const;

    // ---- the element interface ----
    void Serialize(CArchive& ar) override;
    CStringW GetListName(DWORD listID) const override;
    CStringW GetListSize(DWORD) const override { return CStringW(); }
    using SMaterial::GetListName;
    using SMaterial::GetListSize;
    int GetBaseParts() const override { return 23; }
    bool IsUpdate() const override;
    bool IsMaking() const override;
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> GetListIDs() const override;
    SArray<DWORD> MovePointIDs() const override;
    DWORD GetParentPointID(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD id) const override;
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return true; }
    double GetTopHeight() const override;
    double GetBottomHeight() const override;
    int GetSlopeType() const override;
    SRadian GetSlopeAngle() const override;
    double GetSlopeValue() const override;
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    bool IsEditModeEnabled() const override { return true; }
    int GetEditMode() const override { return m_nEditMode; }
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    bool IsHit(const SView& view, const CRect& rect) const override;
    DWORD IsHit(const SView& view, const CPoint& point) const override;
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    DWORD AddSubNew(const GFrame2d& frame, const GPoint3d& p1, const GPoint3d& p2) override;
    GFrame2d GetSubFrame2d() const override;
    using SMaterial::MakeObject;
    void MakeOthersObject() override;
    void PostUpdate() override;
    bool SetListID(DWORD id) override;
    bool SetFloorID(DWORD id) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD id, const SView& view) override;
    bool SetText(DWORD, const CStringW&) override { return Touch(); }
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double h) override;
    bool SetSlopeType(int kind) override;
    bool SetSlopeAngle(const SRadian& angle) override;
    bool SetSlopeValue(double v) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double ratio) override;
    bool SetEditMode(int mode) override;
    SMaterial& operator=(const SMaterial& o) override;

protected:
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectMaterial(DWORD, const GPoint3d&, bool) override { return 0x3000000u; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return Touch(), id; }
    using SMaterial::MoveMaterial;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return Touch(), id; }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return Touch(), id; }

private:
    bool Touch() {
        SetUpdate(true);
        return true;
    }
    const SSpanList* Spans() const;
    SRectangle Bounds(const GBase& base) const;
    // A level's height at q through its global points and kind.
    static bool Height(int kind, const GPoint3d& A, const GPoint3d& B, const GPoint2d& q, double& z);
    bool LevelsInOrder(int i, const GPoint3d& A, const GPoint3d& B, const GBase& base) const;
    void ResetLevel(int i, const GBase& base);

public:
    int m_nEditMode = 1;
    int m_nActive = 0;
    LFrame2d m_Frame;
    SArray<int> m_Kinds;
    LPoints3d m_First;
    LPoints3d m_Second;
    SArray<DWORD> m_Spans;
    SObject m_View;
};

// The in-place span picker opened on a band text; the editing program
// installs it.
