// SType1Slab: a slab over a sector of a circle whose top is a surface of
// revolution about the vertical axis through the arc's centre, a cone
// (slope type 0, the slope value a gradient) or a dome (slope type 1, the
// slope value the sphere's radius). The plan is an open outline of two
// vertices joined by one arc; the top height is the height at the arc (the
// rim); the apex point gives, by its plan distance from the centre and its
// height, the ring where the surface ends (the axis itself for a full cone
// or dome).
//
// Handles: vertex 0 and vertex 1 (0, 1), the arc's pass point (2), the apex
// (3), the outline 0x1000000 and the element 0x3000000.
#pragma once

#include "material/slab/slab.h"
#include "object/base.h"
#include "object/lframe2d.h"

class SType1Slab : public SSlab {
    DECLARE_SERIAL(SType1Slab)

public:
    static constexpr DWORD kRecordVersion = 14;
    static constexpr DWORD kApex = 3;
    static constexpr DWORD kOutlineLine = 0x1000000u;
    static constexpr DWORD kElementHandle = 0x3000000u;
    enum SlopeType { kCone = 0, kSphere = 1 };

    SType1Slab();
    ~SType1Slab() override;
    SType1Slab(const SType1Slab&) = delete;
    SType1Slab& operator=(const SType1Slab& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    void Serialize(CArchive& ar) override;

    // ---- data in global terms ----
    GFrame2d GetFrame() const { return m_Frame.ToGlobal(GetBase()); }
    GPoint3d GetApex() const { return m_Apex.ToGlobal(GetBase()); }
    // The centre of the outline's arc.
    GPoint2d GetCenter() const;
    // The rim radius: the plan distance from the centre to vertex 0.
    double GetRimRadius() const;
    const LFrame2d& GetLocalFrame() const { return m_Frame; }

    // ---- the element interface ----
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override { return {}; }
    DWORD GetParentPointID(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD) const override { return CStringW(); }
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return false; }
    double GetTopHeight() const override;
    double GetBottomHeight() const override { return 0.0; }
    int GetSlopeType() const override { return m_nSlopeType; }
    SRadian GetSlopeAngle() const override { return SRadian(0.0); }
    double GetSlopeValue() const override;
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    bool IsEditModeEnabled() const override { return false; }
    int GetEditMode() const override { return 0; }
    CRect GetTextRect(DWORD id, const SView& view) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    bool IsHit(const SView& view, const CRect& rect) const override { return SMaterial::IsHit(view, rect); }
    DWORD IsHit(const SView& view, const CPoint& point) const override { return SMaterial::IsHit(view, point); }
    using SSlab::New;
    DWORD New(const GPoint3d& p) override;
    void MakeObject(SObject* solid, int kind, int flag) override { MakeObject(solid, kind, flag, true); }
    void MakeObject() override { SMaterial::MakeObject(); }
    void MakeObject(SObject* solid, int kind, int flag, bool extras) override;
    bool IsEnabledUpdateParent(const GBase& base) const override { return m_Frame.IsEnabled(base); }
    void PostUpdateParent(const GBase&) override {}
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD, const SView&) override {}
    bool SetText(DWORD, const CStringW&) override { return Touch(); }
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double) override { return false; }
    bool SetSlopeType(int type) override;
    bool SetSlopeAngle(const SRadian&) override { return Touch(); }
    bool SetSlopeValue(double v) override;
    bool AddPoint(DWORD, const GPoint3d&) override { return Touch(); }
    bool RemovePoint(DWORD, const GPoint3d&) override { return Touch(); }
    bool SetCurve(DWORD, const GPoint3d&) override { return Touch(); }
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double k) override;
    bool SetEditMode(int) override { return false; }
    SMaterial& operator=(const SMaterial& o) override;
    void Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) override;

    // Members in the order of the original layout (the slope type is the
    // slab base's).
    LFrame2d m_Frame;
    LHeight m_TopHeight;
    LPoint3d m_Apex;

protected:
    DWORD SelectLine(DWORD, const GPoint3d&, bool) override { return kElementHandle; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    using SSlab::MoveMaterial;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;

private:
    void SetTopHeightValue(double h, const GBase& base) { m_TopHeight.GlobalTo(h, base); }
};
