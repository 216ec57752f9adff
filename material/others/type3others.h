// SType3Others: the others element whose shape is a ready-made solid of its
// Type3 row (machine foundations, step stairs, free solids). The element
// places that solid by one reference handle of the row's box at its base
// point, turned by its angle and optionally mirrored.
#pragma once

#include "material/others/others.h"

class kivOthersList3;

class SType3Others : public SOthers {
    DECLARE_SERIAL(SType3Others)

public:
    static constexpr DWORD kRecordVersion = 12;
    static constexpr DWORD kUpper = 0x800000;  // the handle lies on the box's upper level

    SType3Others() = default;
    SType3Others(const SType3Others&) = delete;

    void Serialize(CArchive& ar) override;
    SMaterial& operator=(const SMaterial& o) override;
    SType3Others& operator=(const SType3Others& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // A ready-made solid has no earthwork of its own: these always answer
    // false (the element base's virtual operations still read the bits).
    bool IsEarthWork() const { return false; }
    bool IsExtraExcavated() const { return false; }
    bool IsLevelingConcrete() const { return false; }
    bool IsInsulation() const { return false; }
    bool IsVapourproof() const { return false; }
    bool IsBrokenStone() const { return false; }
    bool IsSlopeExcavated() const { return false; }

    // ---- fixed answers ----
    int GetType() const override { return 3; }
    int GetEditMode() const override { return 0; }
    bool IsEditModeEnabled() const override { return false; }
    bool SetEditMode(int) override { return false; }
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(); }
    double GetSlopeValue() const override { return 0.0; }
    double GetRadius(DWORD) const override { return 0.0; }
    double GetRatio(DWORD) const override { return 0.0; }
    GFrame3d GetLine(DWORD) const override;
    CStringW GetText(DWORD) const override { return CStringW(); }
    CRect GetTextRect(DWORD id, const SView& view) const override;
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    SArray<DWORD> GetMenuIDs(DWORD) const override;
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return true; }
    bool IsEnabledUpdateParent(const GBase&) const override { return true; }
    void PostUpdateParent(const GBase&) override {}
    bool AddPoint(DWORD, const GPoint3d&) override { return MarkOnly(); }
    bool RemovePoint(DWORD, const GPoint3d&) override { return MarkOnly(); }
    bool SetCurve(DWORD, const GPoint3d&) override { return MarkOnly(); }
    bool SetRadius(DWORD, double) override { return MarkOnly(); }
    bool SetRatio(DWORD, double) override { return MarkOnly(); }
    bool SetSlopeType(int) override { return MarkOnly(); }
    bool SetSlopeAngle(const SRadian&) override { return MarkOnly(); }
    bool SetSlopeValue(double) override { return MarkOnly(); }
    bool SetText(DWORD, const CStringW&) override { return MarkOnly(); }
    bool SetParentPointID(DWORD id, DWORD parentPointID) override;

    // ---- schedule ----
    SArray<DWORD> GetListIDs() const override;
    CStringW GetListSize(DWORD id) const override;
    bool SetListID(DWORD id) override;
    bool IsUpdate() const override;

    // ---- points ----
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override;
    GPoint3d GetPoint(DWORD id) const override;
    GPoint3d GetCenterPoint() const;
    double GetTopHeight() const override { return GetBasePoint().z; }
    double GetBottomHeight() const override { return GetBasePoint().z; }
    bool SetTopHeight(double z) override;
    bool SetBottomHeight(double z) override { return SetTopHeight(z); }
    DWORD GetReference() const { return m_dwReference; }
    bool IsMirrored() const { return m_bMirrored; }
    GPoint3d GetBasePoint() const { return m_Base.ToGlobal(GetBase()); }

    // ---- creation and editing ----
    DWORD New(const GPoint3d& p) override;
    bool NewDirect(const GPoint3d& p, int handle);
    bool SetAngle(const SRadian& a, const GPoint3d& c) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    void Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) override;
    void Draw(CDC* dc, const SView& view, int mode) const override;

    // ---- solids ----
    using SOthers::MakeObject;
    void MakeObject(SObject* solid, int kind, int flag) override;

protected:
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d&, bool) override { return MarkOnly(), id; }
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;

private:
    const kivOthersList3* Row() const;
    // The row's box, mirrored when asked; empty without a row.
    SRect3d RowBox(bool mirrored) const;
    // The point of handle k of the box's plan rectangle turned to the
    // element's global angle about the row's origin.
    GPoint2d HandlePoint(const SRect3d& box, int k) const;
    bool IsUpperReference() const { return (m_dwReference & kUpper) != 0; }
    int ReferenceHandle() const { return static_cast<int>(m_dwReference % kUpper); }

    DWORD m_dwReference = 8;
    LPoint3d m_Base;
    bool m_bMirrored = false;
};
