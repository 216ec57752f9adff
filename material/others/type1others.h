// SType1Others: a flat plate of constant thickness whose outline is a closed
// frame on an inclined mid-plane. The plane turns about a level hinge along
// the element's direction through the base point; the leaning angle gives
// its inclination. The thickness is the value of the element's Type1 row.
#pragma once

#include <functional>

#include "material/others/others.h"
#include "object/lframe3d.h"

class SType1Others : public SOthers {
    DECLARE_SERIAL(SType1Others)

public:
    static constexpr DWORD kRecordVersion = 13;
    static constexpr DWORD kRectHandle = 0x800000;  // handles 0..7, 8 the centre
    static constexpr DWORD kAngleText = 0x2000000;

    SType1Others();
    SType1Others(const SType1Others&) = delete;

    void Serialize(CArchive& ar) override;
    SMaterial& operator=(const SMaterial& o) override;
    SType1Others& operator=(const SType1Others& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // A plate has no earthwork of its own: these always answer false (the
    // element base's virtual operations still read the option bits).
    bool IsEarthWork() const { return false; }
    bool IsExtraExcavated() const { return false; }
    bool IsLevelingConcrete() const { return false; }
    bool IsInsulation() const { return false; }
    bool IsVapourproof() const { return false; }
    bool IsBrokenStone() const { return false; }
    bool IsSlopeExcavated() const { return false; }

    // ---- fixed answers ----
    int GetType() const override { return 1; }
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return true; }
    bool IsEditModeEnabled() const override { return true; }
    int GetEditMode() const override { return m_nEditMode; }
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(); }
    double GetSlopeValue() const override { return 0.0; }
    double GetRatio(DWORD) const override { return 0.0; }
    DWORD GetParentPointID(DWORD) const override { return kNone; }

    // ---- schedule ----
    SArray<DWORD> GetListIDs() const override;
    CStringW GetListSize(DWORD id) const override;
    bool SetListID(DWORD id) override;
    bool IsUpdate() const override;
    // The plate thickness of the element's row; 0 without a Type1 row.
    double GetThickness() const;

    // ---- geometry ----
    // The hinge normal across the element's direction, the in-plane axis
    // across the hinge and the plate's normal (down for a level plate).
    GVector3d GetDir() const;
    GVector3d GetLeaningAxis() const { return LeaningAxis(m_Leaning); }
    GVector3d GetThicknessDir() const;
    const SRadian& GetLeaning() const { return m_Leaning; }
    double GetLeaningAngle() const;
    GPoint3d GetBasePoint() const;
    const LFrame3d& GetFrame() const { return m_Frame; }

    // ---- points and lines ----
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override { return MovePointIDs(); }
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    double GetTopHeight() const override { return GetBasePoint().z; }
    double GetBottomHeight() const override { return GetBasePoint().z; }
    double GetRadius(DWORD id) const override;

    // ---- creation and editing ----
    DWORD New(const GPoint3d& p) override;
    bool SetEditMode(int mode) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double h) override { return SetTopHeight(h); }
    bool SetLeaningAngle(double degrees);
    bool SetText(DWORD id, const CStringW& text) override;
    bool SetAngle(const SRadian& a, const GPoint3d& c) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD id, DWORD parentPointID) override;
    bool IsEnabledUpdateParent(const GBase& base) const override { return m_Frame.IsEnabled(base); }
    void PostUpdateParent(const GBase& base) override { m_Frame.Update(base); }
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD, double) override { return MarkOnly(); }
    bool SetSlopeType(int) override { return MarkOnly(); }
    bool SetSlopeAngle(const SRadian&) override { return MarkOnly(); }
    bool SetSlopeValue(double) override { return MarkOnly(); }
    void SelectText(DWORD id, const SView& view) override;
    using SMaterial::SelectText;
    void Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) override;
    void Draw(CDC* dc, const SView& view, int mode) const override;

    // ---- solids ----
    using SOthers::MakeObject;
    void MakeObject(SObject* solid, int kind, int flag) override;

protected:
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;

private:
    GVector3d LeaningAxis(const SRadian& b) const;
    // p moved along the plate's normal onto its mid-plane.
    GPoint3d OntoPlane(const GPoint3d& p) const;
    // Applies f to the global position of every vertex, pass point and arc
    // centre of the frame, keeping their base points.
    void TransformFrame(const std::function<GPoint3d(const GPoint3d&)>& f);
    void MoveRectHandle(int k, const GPoint3d& d);
    SRectangle PlanRect() const;
    SRect3d Box() const;

    int m_nEditMode = 0;
    LPoint3d m_Base;
    LFrame3d m_Frame;
    SRadian m_Leaning;
};
