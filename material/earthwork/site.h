// SSite: the site boundary of a building model. A closed plan outline with a
// sheathing height per side (the earth-retaining sheathing along that side)
// and a site level. It makes no solid of its own: it offers the sheathing
// area and, to callers that give two heights, the prism of its outline.
#pragma once

#include "material/element/material.h"
#include "object/lframe2d.h"

class SSite : public SMaterial {
    DECLARE_SERIAL(SSite)

public:
    static constexpr DWORD kRecordVersion = 11;
    static constexpr int kBaseParts = 24;
    static constexpr DWORD kRectHandle = 0x800000;
    static constexpr DWORD kLevelHandle = 0x900000;
    static constexpr DWORD kMarker = 0x4000000;
    enum EditMode { kRectangleMode = 1, kPolygonMode = 2 };

    SSite();
    SSite(const SSite&) = delete;

    void Serialize(CArchive& ar) override;
    SMaterial& operator=(const SMaterial& o) override;
    SSite& operator=(const SSite& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // ---- own ----
    // Sum over the sides of side length times the side's sheathing height, mm².
    double GetSheathingSpace() const;
    // The prism of the outline between the two heights, into the caller's solid.
    void MakeSiteObject(SObject* solid, double top, double bottom) const;

    // ---- fixed answers ----
    CStringW GetListName(DWORD) const override { return CStringW(); }
    CStringW GetListSize(DWORD) const override { return CStringW(); }
    int GetBaseParts() const override { return kBaseParts; }
    bool CancelDeleteList() override { return false; }
    SArray<DWORD> GetListIDs() const override { return {}; }
    SArray<DWORD> MovePointIDs() const override { return {}; }
    SArray<DWORD> ReferToPointIDs() const override { return {}; }
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(); }
    double GetSlopeValue() const override { return 0.0; }
    double GetTopHeight() const override { return 0.0; }
    double GetBottomHeight() const override { return 0.0; }
    bool IsTopHeightEnabled() const override { return false; }
    bool IsBottomHeightEnabled() const override { return false; }
    bool IsEditModeEnabled() const override { return true; }
    bool IsEnabledUpdateParent(const GBase&) const override { return true; }
    int GetEditMode() const override { return m_nEditMode; }

    // ---- floor and state ----
    bool SetFloorID(DWORD id) override;
    bool SetListID(DWORD) override { return true; }
    bool IsMaking() const override;
    void PostUpdateParent(const GBase&) override {}
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD id, DWORD parentPointID) override;

    // ---- geometry and texts ----
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    CStringW GetText(DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    bool SetText(DWORD id, const CStringW& text) override;
    bool SetTopHeight(double z) override;
    bool SetBottomHeight(double) override { return false; }
    bool SetSlopeType(int) override { return MarkOnly(); }
    bool SetSlopeAngle(const SRadian&) override { return MarkOnly(); }
    bool SetSlopeValue(double) override { return MarkOnly(); }
    bool SetAngle(const SRadian& a, const GPoint3d& c) override;
    double GetSiteLevel() const;  // global height of the site level

    // ---- handles ----
    SArray<DWORD> GetIDs(int first, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;

    // ---- editing ----
    DWORD New(const GPoint3d& p) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double k) override;
    bool SetEditMode(int mode) override;
    void SelectText(DWORD id, const SView& view) override;

    // ---- drawing and hits ----
    void Draw(CDC* dc, const SView& view, int mode) const override;
    bool IsHit(const SView& view, const CRect& rect) const override;
    DWORD IsHit(const SView& view, const CPoint& point) const override;

    // ---- stored data ----
    const LFrame2d& GetFrame() const { return m_Frame; }
    const SArray<double>& GetSheathingHeights() const { return m_Heights; }
    const LHeight& GetLevelRecord() const { return m_Level; }

protected:
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD, const GPoint3d&, bool) override { return kNone; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return MarkMoved(id); }
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return MarkMoved(id); }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return MarkMoved(id); }

private:
    bool MarkOnly() {
        SetUpdate(true);
        return true;
    }
    DWORD MarkMoved(DWORD id) {
        SetUpdate(true);
        return id;
    }
    int FloorType(DWORD floor) const;
    // The sheathing height of side k; 0 where the record holds none.
    double HeightOf(int k) const;
    CStringW FormatHeight(int k) const;
    // The middle of edge k of the global outline and the label position
    // 30 device units off it along the right-hand normal.
    GPoint2d LabelPosition(const GFrame2d& g, int k, double scale) const;

    int m_nEditMode = 0;
    LFrame2d m_Frame;
    SArray<double> m_Heights;
    LHeight m_Level;
};
