// SBackFilling: the back-filling and heap-fill region. It has the
// excavation's outline, points, handles and editing; its reference and
// slope points give the finished surface (the slope plane). Below the
// excavation ground level the region is cut (its own solid of kind 1, filed
// with the excavations); above it the region is filled, and the fill solid
// is built on request into a solid the caller owns.
//
// It reuses the excavation's code but is a runtime class of its own, derived
// from SMaterial: the container never counts it among the excavations.
#pragma once

#include "material/earthwork/excavation.h"

class SBackFilling : public SExcavation {
    DECLARE_SERIAL(SBackFilling)

public:
    static constexpr DWORD kRecordVersion = 10;
    static constexpr int kBaseParts = 26;

    SBackFilling();

    void Serialize(CArchive& ar) override;

    // The fill solid between the lowest corner level and the slope plane.
    void MakeBackFillingObject(SObject* solid) const;

    // ---- answers that differ from the excavation ----
    int GetBaseParts() const override { return kBaseParts; }
    CStringW GetListName(DWORD) const override;
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    SArray<DWORD> ReferToPointIDs() const override { return {}; }
    bool IsEnabledUpdateParent(const GBase&) const override { return true; }
    bool IsMaking() const override { return FloorType(m_dwFloorID) == 2; }
    void MakeObject(SObject* solid, int kind, int flag) override;
    using SExcavation::MakeObject;
    void PostUpdate() override { SMaterial::PostUpdate(); }
    void PostUpdateParent(const GBase&) override {}
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    DWORD New(const GPoint3d& p) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetEditMode(int mode) override;
    bool SetSlopeType(int) override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    bool IsHit(const SView& view, const CRect& rect) const override;
    DWORD IsHit(const SView& view, const CPoint& point) const override;

    // The lowest and highest of the ground level and the slope plane's
    // heights at the corners of the outline's bounding rectangle.
    void GetLevelRange(double& zmin, double& zmax) const;

protected:
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;

private:
    // Side faces between two rings of columns over the outline, then the
    // upper ring as lid and the lower ring as bottom; then Setup.
    void AddColumns(SObject* solid, bool cut, double zmin, double zmax) const;
};
