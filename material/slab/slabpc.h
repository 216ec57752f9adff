// SSlabPC: a precast slab panel. A closed plan outline relative to the
// element's base, a panel of constant thickness whose underside lies on the
// plane through two slope points, and the eaves pair of the cast-in-place
// slabs. Usually derived from an ordinary slab: the panel sits at the
// slab's underside and takes the lowest part of its depth. No slope type
// (always a plane), no taper, no extra thicknesses, no earthwork.
//
// Handles as the ordinary slab's: vertex i 2i, pass point of arc edge i
// 2i + 1, rectangle handles 0x800000 + k, slope points 0xc00000 and
// 0xc00001, edges 0x1000000 + i, the slope line 0x1c00000, the element
// 0x3000000.
#pragma once

#include "material/element/material.h"
#include "object/lframe2d.h"

class SNormalSlab;

class SSlabPC : public SMaterial {
    DECLARE_SERIAL(SSlabPC)

public:
    static constexpr DWORD kRecordVersion = 10;
    static constexpr DWORD kRectHandle = 0x800000u;
    static constexpr DWORD kSlopePoint1 = 0xc00000u;
    static constexpr DWORD kSlopePoint2 = 0xc00001u;
    static constexpr DWORD kSlopeLine = 0x1c00000u;
    static constexpr DWORD kElementHandle = 0x3000000u;
    enum { kRectangleMode = 1, kVertexMode = 2 };

    SSlabPC();
    ~SSlabPC() override;
    SSlabPC(const SSlabPC&) = delete;
    SSlabPC& operator=(const SSlabPC& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    void Serialize(CArchive& ar) override;

    // ---- data ----
    double GetThickness() const { return m_dThickness; }
    bool SetThickness(double t);
    double GetOffset() const { return m_dOffset; }
    bool SetOffset(double offset);
    int GetEavesTop() const { return m_nEavesTop; }
    int GetEavesBottom() const { return m_nEavesBottom; }
    bool SetEavesType(int top, int bottom);
    bool SetEavesTop(int top) { return SetEavesType(top, m_nEavesBottom); }
    bool SetEavesBottom(int bottom) { return SetEavesType(m_nEavesTop, bottom); }
    bool IsMirrored() const { return m_bMirrored; }
    const LFrame2d& GetLocalFrame() const { return m_Frame; }
    GFrame2d GetFrame() const;
    GPoint3d GetP1() const;
    GPoint3d GetP2() const;

    // ---- creation ----
    // A panel under an ordinary slab of plane slope, at its underside.
    bool NewDirect(const SNormalSlab* slab, double thickness);
    // A panel from a global outline and two slope points (the checks of the
    // ordinary slab's direct creation); clears the lid, side and bottom flags.
    bool NewDirect(const GFrame2d& frame, const GPoint3d& p1, const GPoint3d& p2, int mode, double unused);

    // ---- the element interface ----
    int GetBaseParts() const override { return 9; }
    // The slab row it uses stays while it uses it, as a slab's does.
    bool CancelDeleteList() override;
    bool IsUpdate() const override { return SMaterial::IsUpdate(); }
    bool IsMaking() const override;
    bool IsMakeObject(int kind) const override { return kind == kBody; }
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetListIDs() const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override { return MovePointIDs(); }
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD) const override { return CStringW(); }
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return false; }
    double GetTopHeight() const override { return GetP1().z; }
    double GetBottomHeight() const override { return 0.0; }
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double) override { return false; }
    int GetSlopeType() const override { return 0; }
    bool SetSlopeType(int) override { return false; }
    SRadian GetSlopeAngle() const override;
    double GetSlopeValue() const override;
    bool SetSlopeValue(double v) override;
    bool IsEditModeEnabled() const override { return true; }
    int GetEditMode() const override { return m_nEditMode; }
    bool SetEditMode(int mode) override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    DWORD New(const GPoint3d&) override { return kNone; }
    GFrame2d GetSubFrame2d() const override { return GetFrame(); }
    void MakeObject(SObject* solid, int kind, int flag) override;
    void MakeObject() override { SMaterial::MakeObject(); }
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    DWORD AddSubNew(const GFrame2d& frame, const GPoint3d& p1, const GPoint3d& p2) override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double k) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool IsEnabledUpdateParent(const GBase& base) const override { return m_Frame.IsEnabled(base); }
    void PostUpdateParent(const GBase& base) override { m_Frame.Update(base); }
    SObject* GetObjectW(int kind) override { return kind == kBody ? m_pObject : nullptr; }
    const SObject* GetObjectW(int kind) const override { return kind == kBody ? m_pObject : nullptr; }
    SMaterial& operator=(const SMaterial& o) override;
    void Mirroring(const SMaterial& source, const GPoint3d& p, const GPoint3d& q, const GVector3d& d) override;

    // Members in the order of the original layout.
    int m_nEavesTop = 1;
    int m_nEavesBottom = 0;
    double m_dThickness = 0.0;
    LFrame2d m_Frame;
    LPoint3d m_SlopePoint1;
    LPoint3d m_SlopePoint2;
    int m_nEditMode = 0;
    double m_dOffset = 0.0;
    bool m_bMirrored = false;

protected:
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }

private:
    DWORD TouchID(DWORD id) {
        SetUpdate(true);
        return id;
    }
    void MoveAll(const GPoint3d& v);
    void SetSlopePoints(const GPoint3d& p1, const GPoint3d& p2);
};
