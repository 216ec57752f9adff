// SType4Slab: a twisted slab over four 3-D corners that need not lie in one
// plane; its top is the bilinear surface through them. Corner 0 is the
// origin, corner 1 lies along the first direction, corner 2 along the
// second and corner 3 opposite corner 0. The edge corner 0 - corner 1 is
// the start edge (start thickness), corner 2 - corner 3 the end edge (end
// thickness). The body divides the surface into divide X by divide Y cells.
//
// Edit mode 1 offers the eight grips of the plan bounding rectangle in the
// element's angle (0x800000 + k: corners, then the midpoints of the bottom,
// left, right and top edges), which scale the corners in plan; edit mode 2
// offers the corners themselves (0 to 3).
#pragma once

#include "material/slab/slab.h"
#include "object/base.h"
#include "object/rect.h"

class SType4Slab : public SSlab {
    DECLARE_SERIAL(SType4Slab)

public:
    static constexpr DWORD kRecordVersion = 11;
    static constexpr DWORD kGrip = 0x800000u;
    static constexpr DWORD kElementHandle = 0x3000000u;
    static constexpr int kMinDivide = 2;
    static constexpr int kMaxDivide = 16;
    enum { kRectangleMode = 1, kCornerMode = 2 };

    SType4Slab();
    ~SType4Slab() override;
    SType4Slab(const SType4Slab&) = delete;
    SType4Slab& operator=(const SType4Slab& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    void Serialize(CArchive& ar) override;

    // ---- data ----
    GPoint3d GetCorner(int i) const { return m_Corners[i].ToGlobal(GetBase()); }
    int GetDivideX() const { return m_nDivideX; }
    int GetDivideY() const { return m_nDivideY; }
    bool SetDivideX(int n) { return SetDivide(m_nDivideX, n); }
    bool SetDivideY(int n) { return SetDivide(m_nDivideY, n); }
    // The plan bounding rectangle of the corners in the element's angle.
    SRectangle GetRect() const;

    // ---- the element interface ----
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD) const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override { return {}; }
    DWORD GetParentPointID(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD) const override { return EmptyLine(); }
    CStringW GetText(DWORD) const override { return CStringW(); }
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return false; }
    double GetTopHeight() const override;
    double GetBottomHeight() const override { return 0.0; }
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(0.0); }
    double GetSlopeValue() const override { return 0.0; }
    double GetRadius(DWORD) const override { return 0.0; }
    double GetRatio(DWORD) const override { return 0.0; }
    bool IsEditModeEnabled() const override { return true; }
    int GetEditMode() const override { return m_nEditMode; }
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    CRect GetTextRect(DWORD, const SView& view) const override { return EmptyTextRect(view); }
    void Draw(CDC* dc, const SView& view, int mode) const override;
    bool IsHit(const SView& view, const CRect& rect) const override { return SMaterial::IsHit(view, rect); }
    DWORD IsHit(const SView& view, const CPoint& point) const override { return SMaterial::IsHit(view, point); }
    using SSlab::New;
    DWORD New(const GPoint3d& p) override;
    void MakeObject(SObject* solid, int kind, int flag) override { MakeObject(solid, kind, flag, true); }
    void MakeObject() override { SMaterial::MakeObject(); }
    void MakeObject(SObject* solid, int kind, int flag, bool extras) override;
    bool IsEnabledUpdateParent(const GBase&) const override { return true; }
    void PostUpdateParent(const GBase&) override {}
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD, const SView&) override {}
    bool SetText(DWORD, const CStringW&) override { return Touch(); }
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double) override { return false; }
    bool SetSlopeType(int) override { return false; }
    bool SetSlopeAngle(const SRadian&) override { return false; }
    bool SetSlopeValue(double) override { return false; }
    bool AddPoint(DWORD, const GPoint3d&) override { return false; }
    bool RemovePoint(DWORD, const GPoint3d&) override { return false; }
    bool SetCurve(DWORD, const GPoint3d&) override { return false; }
    bool SetRadius(DWORD, double) override { return false; }
    bool SetRatio(DWORD, double) override { return false; }
    bool SetEditMode(int mode) override;
    SMaterial& operator=(const SMaterial& o) override;
    void Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) override;

    // Members in the order of the original layout.
    LPoint3d m_Corners[4];
    BYTE m_nDivideX = 4;
    BYTE m_nDivideY = 4;
    int m_nEditMode = kRectangleMode;

protected:
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    using SSlab::MoveMaterial;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;

private:
    bool SetDivide(BYTE& field, int n);
    void SetCorner(int i, const GPoint3d& p, const GBase& base) { m_Corners[i].GlobalTo(p, base); }
    void DrawSlopeArrow(CDC* dc, const SView& view, const GPoint3d* c) const;
};
