// SExcavation: the excavation region of a foundation floor. A closed plan
// outline is dug from the floor's excavation ground level down to a bottom
// plane given by the reference point and the slope point; the dug volume,
// widened by the working space and the side slope of the earthwork
// settings, is the element's one solid (kind 1).
#pragma once

#include "material/element/material.h"
#include "object/lframe2d.h"
#include "object/rect.h"

class SExcavation : public SMaterial {
    DECLARE_SERIAL(SExcavation)

public:
    static constexpr DWORD kRecordVersion = 11;
    static constexpr int kBaseParts = 25;
    static constexpr DWORD kRectHandle = 0x800000;
    static constexpr DWORD kReference = 0xC00000, kSlopePoint = 0xC00001;
    static constexpr DWORD kSlopeLine = 0x1C00000;
    enum EditMode { kRectangleMode = 1, kPolygonMode = 2 };
    enum OptionBit : DWORD { kExtraExcavation = 0x10000, kSlopeExcavation = 0x20000 };

    SExcavation();
    SExcavation(const SExcavation&) = delete;
    ~SExcavation() override;

    void Serialize(CArchive& ar) override;
    SMaterial& operator=(const SMaterial& o) override;
    SExcavation& operator=(const SExcavation& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // ---- options ----
    bool IsExtraExcavated() const { return (m_dwFlag & kExtraExcavation) != 0; }
    bool IsSlopeExcavated() const { return (m_dwFlag & kSlopeExcavation) != 0; }
    void SetExcavateExtra(bool b) { SetOption(kExtraExcavation, b); }
    void SetExcavateSlope(bool b) { SetOption(kSlopeExcavation, b); }

    // ---- fixed answers ----
    CStringW GetListName(DWORD) const override;
    CStringW GetListSize(DWORD) const override { return CStringW(u"-"); }
    int GetBaseParts() const override { return kBaseParts; }
    bool CancelDeleteList() override { return false; }
    SArray<DWORD> GetListIDs() const override { return {}; }
    CStringW GetText(DWORD) const override { return CStringW(); }
    int GetSlopeType() const override { return 3; }
    bool IsTopHeightEnabled() const override { return false; }
    bool IsBottomHeightEnabled() const override { return true; }
    bool IsEditModeEnabled() const override { return true; }
    double GetTopHeight() const override { return 0.0; }
    int GetEditMode() const override { return m_nEditMode; }

    // ---- floor, schedule and state ----
    bool SetFloorID(DWORD id) override;
    bool SetListID(DWORD) override { return true; }
    bool IsMaking() const override;
    bool IsUpdate() const override;
    bool IsMakeObject(int kind) const override { return kind == kExcavationSolid; }
    SObject* GetObjectW(int kind) override { return kind == kExcavationSolid ? m_pObject : nullptr; }
    const SObject* GetObjectW(int kind) const override { return kind == kExcavationSolid ? m_pObject : nullptr; }
    using SMaterial::MakeObject;
    void MakeObject(SObject* solid, int kind, int flag) override;
    void PostUpdate() override {}
    bool IsEnabledUpdateParent(const GBase& base) const override { return m_Frame.IsEnabled(base); }
    void PostUpdateParent(const GBase& base) override { m_Frame.Update(base); }
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD id, DWORD parentPointID) override;
    DWORD GetParentPointID(DWORD id) const override;

    // ---- geometry ----
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    double GetBottomHeight() const override { return ReferenceGlobal().z; }
    SRadian GetSlopeAngle() const override;
    double GetSlopeValue() const override;
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    // Height of the bottom plane at a plan point (the reference point's
    // height everywhere while the two points share one plan position).
    double BottomHeightAt(const GPoint2d& p) const;

    // ---- handles ----
    SArray<DWORD> GetIDs(int first, int kind) const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;

    // ---- editing ----
    DWORD New(const GPoint3d& p) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double k) override;
    bool SetAngle(const SRadian& a, const GPoint3d& c) override;
    bool SetBottomHeight(double z) override;
    bool SetSlopeAngle(const SRadian& a) override;
    bool SetSlopeValue(double s) override;
    bool SetEditMode(int mode) override;
    bool SetText(DWORD, const CStringW&) override;
    bool SetTopHeight(double) override { return false; }
    bool SetSlopeType(int) override { return false; }
    void SelectText(DWORD, const SView&) override {}

    // ---- drawing and hits ----
    void Draw(CDC* dc, const SView& view, int mode) const override;
    bool IsHit(const SView& view, const CRect& rect) const override;
    DWORD IsHit(const SView& view, const CPoint& point) const override;

    // ---- stored data ----
    const LFrame2d& GetFrame() const { return m_Frame; }
    const LPoint3d& GetReferencePoint() const { return m_Reference; }
    const LPoint3d& GetSlopePointRecord() const { return m_Slope; }
    GPoint3d ReferenceGlobal() const { return m_Reference.ToGlobal(GetBase()); }
    GPoint3d SlopeGlobal() const { return m_Slope.ToGlobal(GetBase()); }

protected:
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return MarkMoved(id); }
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return MarkMoved(id); }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return MarkMoved(id); }

    // The dug volume of the outline (after the solid was emptied and stamped).
    void BuildExcavation(SObject* solid) const;
    // The floor type of the element's floor; -1 without a building.
    int FloorType(DWORD floor) const;
    double ExcavationGL() const;

    LFrame2d m_Frame;
    LPoint3d m_Reference;
    LPoint3d m_Slope;
    int m_nEditMode = 0;

private:
    void SetOption(DWORD bit, bool b);
    DWORD MarkMoved(DWORD id) {
        SetUpdate(true);
        return id;
    }
    void MoveRectHandle(int j, const GPoint3d& p);
};
