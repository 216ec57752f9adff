// SColumn: the reinforced-concrete column. It stands on an axis polyline
// from its bottom (vertex 0) to its top (last vertex), each vertex relative
// to a base point of its floor or parent, and takes its section from the
// column schedule cell of its floor and list ID. The base position names
// the section reference point (0 to 8) that lies on the axis. An optional
// extra shape (増打) widens the section; the column then also keeps a
// section-only solid that the plan shows dotted. Besides the body it builds
// excavation, leveling-concrete and broken-stone solids on floors that are
// not ordinary storeys.
#pragma once

#include <vector>

#include "material/element/material.h"
#include "material/lists/column.h"
#include "object/lframe3d.h"

class SColumn;

// Implemented by the foundations: adjusts a foundation to a column standing
// on it (and the column's bottom to the foundation).
class SColumnConnector {
public:
    virtual ~SColumnConnector() = default;
    virtual void ConnectColumn(SColumn* column) = 0;
    // Within a refresh pass, which columns the connection can concern: false
    // (the default) when every column of the floor is to ask. True: only a
    // column with a section corner, as it stands or as last cached, inside
    // reach (empty: none), or one of counted (those the connector last found
    // standing on it); asking it changes nothing for any other column.
    virtual bool GetColumnReach(SRect2d& /*reach*/, std::vector<const SColumn*>& /*counted*/) { return false; }
};

class SColumn : public SMaterial {
    DECLARE_SERIAL(SColumn)

public:
    static constexpr int kRecordVersion = 14;
    static constexpr DWORD kReferencePoint = 0x800000u;
    // Option bits of the flag word.
    enum : DWORD {
        kEarthWork = 1u << 16,
        kExtraExcavation = 1u << 17,
        kSlopeExcavation = 1u << 18,
        kBrokenStone = 1u << 19,
        kLevelingConcrete = 1u << 20,
        kMirrored = 1u << 21,  // in the stored record only
    };

    SColumn();
    ~SColumn() override;

    // ---- own data ----
    int GetBasePosition() const { return m_nBasePosition; }
    const SColumnShape& GetExtraShape() const { return m_ExtraShape; }
    const LFrame3d& GetLocalFrame() const { return m_Frame; }
    bool IsMirrored() const { return m_bMirror; }
    GPoint3d GetCenterPoint() const { return GetPoint(kReferencePoint + 8); }
    GFrame3d GetFrame() const { return m_Frame.ToGlobal(GetBase()); }
    // The schedule cell of the column's floor and list ID; null when none.
    const kivColumnData* GetData() const;
    // The section outline and rectangle as used (mirrored when the flag is set).
    GFrame2d GetSectionShape() const;
    GFrame2d GetExtraSectionShape() const;
    SRect2d GetSectionRect() const;
    // The cached footprint (reference points 0 to 3) and the local first
    // vertex as the last BottomEndChanged took them.
    const GPoint3d& GetCornerCache(int k) const { return m_Corner[k]; }
    const LPoint3d& GetCornerLocal() const { return m_CornerLocal; }
    // False until the first BottomEndChanged (after construction and after
    // loading there is no earlier footprint).
    bool IsCornerCached() const { return m_bCornerCached; }

    // ---- options ----
    bool IsEarthWork() const;
    bool IsExtraExcavated() const;
    bool IsSlopeExcavated() const;
    bool IsBrokenStone() const;
    bool IsLevelingConcrete() const;
    void SetEarthWork(bool on);
    void SetExcavateExtra(bool on);
    void SetExcavateSlope(bool on);
    void SetBrokenStone(bool on);
    void SetLevelingConcrete(bool on);

    void BottomEndChanged();
    void ConnectFoundation();

    // ---- solids ----
    void MakeObject(SObject* solid, int kind, int flag, bool withExtra);
    // The body swept along the axis for one section outline.
    void MakeObject(SObject* solid, const GFrame2d& outline);
    // A leveling-concrete or broken-stone layer between two heights.
    void MakeObject(SObject* solid, double top, double bottom);
    const SObject* GetExtraObject() const { return m_pExtraObject; }

    // ---- creation and settings ----
    bool NewDirect(const GFrame3d& axis, int basePosition, const SColumnShape& extra);
    bool SetBasePosition(int k);
    bool SetBaseParts(int code);
    bool SetExtraShape(const SColumnShape& shape);

    // ---- the element interface ----
    CStringW GetListName(DWORD listID) const override;
    CStringW GetListSize(DWORD listID) const override;
    using SMaterial::GetListName;
    using SMaterial::GetListSize;
    int GetBaseParts() const override { return m_nBaseParts; }
    bool CancelDeleteList() override;
    bool IsUpdate() const override;
    bool IsMaking() const override;
    bool IsMakeObject(int kind) const override;
    SArray<DWORD> GetIDs(int viewType, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> GetListIDs() const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override;
    DWORD GetParentPointID(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD) const override { return CStringW(); }
    CRect GetTextRect(DWORD id, const SView& view) const override;
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return true; }
    double GetTopHeight() const override;
    double GetBottomHeight() const override;
    int GetSlopeType() const override { return 3; }
    double GetSlopeValue() const override { return 0.0; }
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    void MakeObject(SObject* solid, int kind, int flag) override { MakeObject(solid, kind, flag, true); }
    void MakeObject() override { SMaterial::MakeObject(); }
    void MakeOthersObject() override;
    void PostUpdate() override;
    bool IsEnabledUpdateParent(const GBase& base) const override { return m_Frame.IsEnabled(base); }
    void PostUpdateParent(const GBase& base) override { m_Frame.Update(base); }
    bool SetListID(DWORD id) override;
    bool SetFloorID(DWORD id) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD, const SView&) override {}
    bool SetText(DWORD id, const CStringW& text) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& pivot) override;
    bool SetTopHeight(double z) override;
    bool SetBottomHeight(double z) override;
    bool SetSlopeType(int) override { return false; }
    bool SetSlopeValue(double) override { return false; }
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD, double) override { return false; }
    SObject* GetObjectW(int kind) override;
    const SObject* GetObjectW(int kind) const override;
    SMaterial& operator=(const SMaterial& o) override;
    // The same for a column: the solids stay the column's own.
    SColumn& operator=(const SColumn& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }
    void Mirroring(const SMaterial& source, const GPoint3d& p, const GPoint3d& q, const GVector3d& v) override;

    void Serialize(CArchive& ar) override;

    // The pick-handle operations (public here so that the editing layer and
    // tests reach them without the dispatcher).
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return id; }
    void MoveMaterial(const GPoint3d& d) override;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return id; }

private:
    SColumn(const SColumn&) = delete;
    bool SetOptionBit(DWORD bit, bool on, bool refile);
    void LoadBody(CArchive& ar);
    // Reference point k with the section rectangle in use.
    GPoint3d ReferencePoint(int k) const;
    // The section reference point of the base position, unturned, on the cell's rectangle in use.
    void MakeLayerPiece(SObject* piece, const GFrame2d& outline, const SRect2d& rect, double top, double bottom) const;
    void MakeExcavation(SObject* solid, double zb) const;
    bool IsVertexHandle(DWORD id) const;

    LFrame3d m_Frame;
    int m_nBasePosition = 8;
    SColumnShape m_ExtraShape;
    SObject* m_pExtraObject = nullptr;
    SObject* m_pEarthObjects[3] = {nullptr, nullptr, nullptr};
    BYTE m_nBaseParts = 4;
    bool m_bMirror = false;
    GPoint3d m_Corner[4];
    LPoint3d m_CornerLocal;
    bool m_bCornerCached = false;
};
