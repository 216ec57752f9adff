// SGirderPC: the precast girder or small beam, laid along an axis (a plan
// polyline with optional arcs, open or closed, whose vertices carry the
// girder's top level). Its section is the outline of the precast girder
// schedule cell of its floor and list ID; the base position says whether
// the axis runs along the section's low edge (0), its origin line (1) or
// its high edge (2). It builds one solid, its concrete body.
#pragma once

#include "material/element/material.h"
#include "material/kit/axisedit.h"
#include "material/lists/girder.h"
#include "object/lframe3d.h"

class SGirderPC : public SMaterial {
    DECLARE_SERIAL(SGirderPC)

public:
    static constexpr DWORD kRecordVersion = 10;
    static constexpr DWORD kSectionHandle = 0x800000u;

    SGirderPC();
    ~SGirderPC() override;

    // ---- own data ----
    int GetBasePosition() const { return m_nBasePosition; }
    const LFrame3d& GetLocalFrame() const { return m_Frame; }
    void GetShape(GFrame3d& g) const { g = m_Frame.ToGlobal(GetBase()); }
    GFrame3d GetShape() const { return m_Frame.ToGlobal(GetBase()); }
    bool IsLoop() const { return m_Frame.IsLoop(); }
    void SetLoop(bool on);
    int GetCurveType() const { return m_Frame.GetType(); }
    bool SetCurveType(int type);
    bool SetBaseParts(int code);
    bool NewDirect(const GFrame3d& axis, int basePosition, int baseParts);
    // The schedule cell of the element's floor and list ID; null when none.
    const kivGirderPCData* GetData() const;
    // The section outline shifted by the base position.
    GFrame2d GetPlacedSection() const;

    void MakeObject(SObject* solid, int kind, int flag, bool bSwitch) const;

    // ---- the element interface ----
    CStringW GetListName(DWORD listID) const override;
    CStringW GetListSize(DWORD listID) const override;
    using SMaterial::GetListName;
    using SMaterial::GetListSize;
    int GetBaseParts() const override { return m_nBaseParts; }
    bool CancelDeleteList() override;
    bool IsUpdate() const override;
    bool IsMaking() const override;
    bool IsMakeObject(int kind) const override { return kind == kBody; }
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> GetListIDs() const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override { return MovePointIDs(); }
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD) const override { return CStringW(); }
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return false; }
    double GetTopHeight() const override;
    double GetBottomHeight() const override { return 0.0; }
    int GetSlopeType() const override { return 3; }
    double GetSlopeValue() const override { return 0.0; }
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    void MakeObject(SObject* solid, int kind, int flag) override { MakeObject(solid, kind, flag, true); }
    void MakeObject() override { SMaterial::MakeObject(); }
    void MakeOthersObject() override {}
    void PostUpdate() override { SMaterial::PostUpdate(); }
    bool IsEnabledUpdateParent(const GBase& base) const override { return m_Frame.IsEnabled(base); }
    void PostUpdateParent(const GBase& base) override { m_Frame.Update(base); }
    bool SetListID(DWORD id) override;
    bool SetFloorID(DWORD id) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD, const SView&) override {}
    bool SetText(DWORD, const CStringW&) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double) override { return false; }
    bool SetSlopeType(int) override;
    bool SetSlopeValue(double) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double q) override;
    bool CutJoint(DWORD) override { return false; }
    SMaterial& operator=(const SMaterial& o) override;
    SGirderPC& operator=(const SGirderPC& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }
    void Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) override;
    void Serialize(CArchive& ar) override;

    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override;
    void MoveMaterial(const GPoint3d& d) override;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return id; }

private:
    SGirderPC(const SGirderPC&) = delete;
    int SegmentCount() const { return kit::AxisEdgeCount(m_Frame); }
    bool IsArcSegment(int i) const { return i >= 0 && i < m_Frame.GetLineSize() && m_Frame.IsCircle(i); }

    LFrame3d m_Frame;
    int m_nBasePosition = 1;
    BYTE m_nBaseParts = 5;
};
