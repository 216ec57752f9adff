// SStep: the level step, the concrete member along a plan line where a slab
// drops from an upper level to a lower one. The line (open or closed, arcs
// allowed) runs along the top edge of the upper slab; the upper slab lies to
// its right in plan, the lower one to its left. The cross-section is given
// by the width of the vertical part, the level difference, the thicknesses
// of both slabs and the slope of the haunch under the upper slab. No type
// schedule. Four solids from construction on: body, excavation, leveling
// concrete and broken stone.
#pragma once

#include "material/element/material.h"
#include "object/lframe3d.h"

class SStep : public SMaterial {
    DECLARE_SERIAL(SStep)

public:
    static constexpr DWORD kRecordVersion = 11;
    // Option bits of the flag word.
    enum OptionBit : DWORD {
        kEarthWork = 1u << 16,
        kExtraExcavation = 1u << 17,
        kSlopeExcavation = 1u << 18,
        kBrokenStone = 1u << 19,
        kLevelingConcrete = 1u << 20,
        kInsulation = 1u << 21,
        kVapourproof = 1u << 22,
    };

    SStep();
    ~SStep() override;
    SStep(const SStep&) = delete;
    SStep& operator=(const SStep& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    void Serialize(CArchive& ar) override;

    // ---- options ----
    bool IsEarthWork() const { return (m_dwFlag & kEarthWork) != 0; }
    bool IsExtraExcavated() const { return Earth(kExtraExcavation); }
    bool IsSlopeExcavated() const { return Earth(kSlopeExcavation); }
    bool IsBrokenStone() const { return Earth(kBrokenStone); }
    bool IsLevelingConcrete() const { return Earth(kLevelingConcrete); }
    bool IsInsulation() const { return Earth(kInsulation); }
    bool IsVapourproof() const { return Earth(kVapourproof); }
    void SetEarthWork(bool b);
    void SetExcavateExtra(bool b);
    void SetExcavateSlope(bool b);
    void SetBrokenStone(bool b);
    void SetLevelingConcrete(bool b);
    void SetInsulation(bool b);
    void SetVapourproof(bool b);

    // ---- cross-section ----
    bool SetSpecify(double width, double height, double top, double bottom, const SRadian& slope);
    bool SetWidth(double w) { return SetSpecify(w, m_dHeight, m_dThicknessTop, m_dThicknessBottom, m_Slope); }
    bool SetHeight(double h) { return SetSpecify(m_dWidth, h, m_dThicknessTop, m_dThicknessBottom, m_Slope); }
    bool SetThicknessTop(double t) { return SetSpecify(m_dWidth, m_dHeight, t, m_dThicknessBottom, m_Slope); }
    bool SetThicknessBottom(double t) { return SetSpecify(m_dWidth, m_dHeight, m_dThicknessTop, t, m_Slope); }
    bool SetSlope(const SRadian& a) { return SetSpecify(m_dWidth, m_dHeight, m_dThicknessTop, m_dThicknessBottom, a); }
    double GetWidth() const { return m_dWidth; }
    double GetHeight() const { return m_dHeight; }
    double GetThicknessTop() const { return m_dThicknessTop; }
    double GetThicknessBottom() const { return m_dThicknessBottom; }
    SRadian GetSlope() const { return m_Slope; }
    void GetShape(GFrame3d& out) const { m_Frame.ToGlobal(out, GetBase()); }
    GFrame3d GetShape() const { return m_Frame.ToGlobal(GetBase()); }
    const LFrame3d& GetLocalFrame() const { return m_Frame; }

    // ---- creation ----
    // A step along a global line; false for a line without a vertex, a single
    // vertex that is not a full circle, or a closed pair without an arc.
    bool NewDirect(const GFrame3d& line, double height, double width, double thickness);

    // ---- the element interface ----
    CStringW GetListName(DWORD) const override { return CStringW(); }
    CStringW GetListSize(DWORD) const override { return CStringW(); }
    int GetBaseParts() const override { return 10; }
    bool CancelDeleteList() override { return false; }
    bool IsUpdate() const override { return SMaterial::IsUpdate(); }
    bool IsMaking() const override { return true; }
    bool IsMakeObject(int kind) const override;
    SArray<DWORD> GetListIDs() const override { return {}; }
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    CStringW GetText(DWORD) const override { return CStringW(); }
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return true; }
    double GetTopHeight() const override;
    double GetBottomHeight() const override { return GetTopHeight(); }
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double h) override { return SetTopHeight(h); }
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(0.0); }
    double GetSlopeValue() const override { return 0.0; }
    bool SetSlopeType(int) override { return Touch(); }
    bool SetSlopeAngle(const SRadian&) override { return Touch(); }
    bool SetSlopeValue(double) override { return Touch(); }
    bool IsEditModeEnabled() const override { return false; }
    int GetEditMode() const override { return 0; }
    bool SetEditMode(int) override { return false; }
    bool SetText(DWORD, const CStringW&) override { return Touch(); }
    bool SetListID(DWORD) override { return true; }
    DWORD New(const GPoint3d& p) override;
    void MakeObject(SObject* solid, int kind, int flag) override;
    void MakeObject() override { SMaterial::MakeObject(); }
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    bool IsEnabledUpdateParent(const GBase& base) const override { return m_Frame.IsEnabled(base); }
    void PostUpdateParent(const GBase& base) override { m_Frame.Update(base); }
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    SObject* GetObjectW(int kind) override;
    const SObject* GetObjectW(int kind) const override;
    SMaterial& operator=(const SMaterial& o) override;

    // ---- handles, editing and drawing ----
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> MovePointIDs() const override { return GetIDs(0, kPoint); }
    SArray<DWORD> ReferToPointIDs() const override { return GetIDs(0, kPoint); }
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    void SelectText(DWORD, const SView&) override {}
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double k) override;
    void SetLoop(bool on);
    void Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& n) override;
    void Draw(CDC* dc, const SView& view, int mode) const override;

    // Members in the order of the original layout.
    LFrame3d m_Frame;
    double m_dWidth = 150.0;
    double m_dHeight = 300.0;
    double m_dThicknessTop = 150.0;
    double m_dThicknessBottom = 150.0;
    SRadian m_Slope = SRadian(45.0);
    SObject* m_pExcavation = nullptr;
    SObject* m_pLevelingConcrete = nullptr;
    SObject* m_pBrokenStone = nullptr;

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
    int EdgeCount() const { return m_Frame.IsLoop() ? m_Frame.GetSize() : m_Frame.GetSize() - 1; }
    bool Earth(DWORD bit) const { return (m_dwFlag & kEarthWork) && (m_dwFlag & bit); }
    bool Touch() {
        SetUpdate(true);
        return true;
    }
    void SetOption(DWORD bit, bool b, bool current, bool refile);
};
