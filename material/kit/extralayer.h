// SExtraLayer: what the legacy extra-thickness (増打) elements of columns and
// girders share. Older documents kept a member's extra thickness as an
// element of its own under the member; the member now holds it itself, so
// these elements are only read: they carry no geometry, build no solid,
// answer the element operations with neutral values and delete themselves
// at their first post-update.
#pragma once

#include "material/element/material.h"

class SExtraLayer : public SMaterial {
    DECLARE_DYNAMIC(SExtraLayer)

public:
    static constexpr int kRecordVersion = 10;
    // Command numbers of the layer commands of the editing program.
    static constexpr DWORD kMenuExtra = 32842;
    static constexpr DWORD kMenuExtraDelete = 32843;

    ~SExtraLayer() override;

    void Serialize(CArchive& ar) override;

    CStringW GetListName(DWORD listID) const override;
    CStringW GetListSize(DWORD) const override;
    using SMaterial::GetListName;
    using SMaterial::GetListSize;
    bool CancelDeleteList() override { return false; }
    bool IsMaking() const override { return false; }
    bool IsMakeObject(int kind) const override { return kind == kBody; }
    SArray<DWORD> GetIDs(int, int) const override { return {}; }
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> GetListIDs() const override { return {}; }
    SArray<DWORD> MovePointIDs() const override { return {}; }
    SArray<DWORD> ReferToPointIDs() const override { return {}; }
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    GPoint3d GetPoint(DWORD) const override { return GPoint3d(); }
    GFrame3d GetLine(DWORD) const override;
    CStringW GetText(DWORD) const override { return CStringW(); }
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(); }
    double GetSlopeValue() const override { return 0.0; }
    double GetRadius(DWORD) const override { return 0.0; }
    double GetRatio(DWORD) const override { return 0.0; }
    bool IsEditModeEnabled() const override { return false; }
    int GetEditMode() const override { return 0; }
    bool SetEditMode(int) override { return false; }
    CRect GetTextRect(DWORD id, const SView& view) const override;
    void Draw(CDC*, const SView&, int) const override {}
    bool IsHit(const SView&, const CRect&) const override { return false; }
    DWORD IsHit(const SView&, const CPoint&) const override { return kNone; }
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    void MakeObject(SObject*, int, int) override {}
    void MakeObject() override { SMaterial::MakeObject(); }
    void PostUpdate() override { Delete(); }
    bool IsEnabledUpdateParent(const GBase&) const override { return true; }
    void PostUpdateParent(const GBase&) override {}
    bool SetListID(DWORD) override { return true; }
    bool SetFloorID(DWORD id) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD, const SView&) override {}
    bool SetText(DWORD, const CStringW&) override { return Touch(); }
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetSlopeType(int) override { return Touch(); }
    bool SetSlopeAngle(const SRadian&) override { return Touch(); }
    bool SetSlopeValue(double) override { return Touch(); }
    bool AddPoint(DWORD, const GPoint3d&) override { return Touch(); }
    bool RemovePoint(DWORD, const GPoint3d&) override { return Touch(); }
    bool SetCurve(DWORD, const GPoint3d&) override { return Touch(); }
    bool SetRadius(DWORD, double) override { return Touch(); }
    bool SetRatio(DWORD, double) override { return Touch(); }

    DWORD SelectPoint(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectLine(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveMaterial(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }

protected:
    // An empty body solid of parts code 0.
    SExtraLayer();

private:
    bool Touch() {
        SetUpdate(true);
        return true;
    }
    DWORD TouchID(DWORD id) {
        SetUpdate(true);
        return id;
    }
};
