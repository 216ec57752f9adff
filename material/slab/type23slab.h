// SType2Slab and SType3Slab: two slab classes that older documents may hold
// and that nothing creates any more. They carry no geometry: the record is
// the common element part and a version number, the body stays empty and
// nothing is drawn. They load, save and list unchanged, and keep an angle,
// parent links and an in-memory top height. Both behave alike through the
// shared SBareSlab; only the stored class names differ.
#pragma once

#include "material/slab/slab.h"
#include "object/base.h"
#include "object/circle.h"

class SBareSlab : public SSlab {
public:
    static constexpr DWORD kRecordVersion = 10;

    ~SBareSlab() override;
    SBareSlab(const SBareSlab&) = delete;

    void Serialize(CArchive& ar) override;

    SArray<DWORD> GetIDs(int, int) const override { return {}; }
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> MovePointIDs() const override { return {}; }
    SArray<DWORD> ReferToPointIDs() const override { return {}; }
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    GPoint3d GetPoint(DWORD) const override { return GPoint3d(); }
    GFrame3d GetLine(DWORD) const override { return EmptyLine(); }
    CStringW GetText(DWORD) const override { return CStringW(); }
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return false; }
    double GetTopHeight() const override { return m_TopHeight.ToGlobal(GetBase()); }
    double GetBottomHeight() const override { return 0.0; }
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(0.0); }
    double GetSlopeValue() const override { return 0.0; }
    double GetRadius(DWORD) const override { return 0.0; }
    double GetRatio(DWORD) const override { return 0.0; }
    bool IsEditModeEnabled() const override { return false; }
    int GetEditMode() const override { return 0; }
    CRect GetTextRect(DWORD, const SView& view) const override { return EmptyTextRect(view); }
    void Draw(CDC*, const SView&, int) const override {}
    bool IsHit(const SView& view, const CRect& rect) const override { return SMaterial::IsHit(view, rect); }
    DWORD IsHit(const SView& view, const CPoint& point) const override { return SMaterial::IsHit(view, point); }
    using SSlab::New;
    DWORD New(const GPoint3d& p) override;
    using SSlab::MakeObject;
    void MakeObject(SObject* solid, int kind, int flag) override { SMaterial::MakeObject(solid, kind, flag); }
    void MakeObject() override { SMaterial::MakeObject(); }
    bool IsEnabledUpdateParent(const GBase&) const override { return true; }
    void PostUpdateParent(const GBase&) override {}
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD, const SView&) override {}
    bool SetText(DWORD, const CStringW&) override { return Touch(); }
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double) override { return false; }
    bool SetSlopeType(int) override { return Touch(); }
    bool SetSlopeAngle(const SRadian&) override { return Touch(); }
    bool SetSlopeValue(double) override { return Touch(); }
    bool AddPoint(DWORD, const GPoint3d&) override { return Touch(); }
    bool RemovePoint(DWORD, const GPoint3d&) override { return Touch(); }
    bool SetCurve(DWORD, const GPoint3d&) override { return Touch(); }
    bool SetRadius(DWORD, double) override { return Touch(); }
    bool SetRatio(DWORD, double) override { return Touch(); }
    bool SetEditMode(int) override { return false; }
    SMaterial& operator=(const SMaterial& o) override { return SSlab::operator=(o); }

    // Members in the order of the original layout; none is stored or copied.
    LCircle2d m_Arc;
    LHeight m_TopHeight;
    LPoint3d m_Apex;

protected:
    SBareSlab();  // only the stored classes below are made
};

class SType2Slab : public SBareSlab {
    DECLARE_SERIAL(SType2Slab)

public:
    SType2Slab() = default;
    SType2Slab& operator=(const SType2Slab& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }
    using SBareSlab::operator=;
};

class SType3Slab : public SBareSlab {
    DECLARE_SERIAL(SType3Slab)

public:
    SType3Slab() = default;
    SType3Slab& operator=(const SType3Slab& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }
    using SBareSlab::operator=;
};
