// SDecoration: the finish element of a floor (base parts code 22). A closed
// plan outline over which the layers of a finish type are stacked. With n
// layers the element holds n + 1 levels: level k (k < n) is the bottom of
// layer k, level n the top of the finish. Each level is a surface given by
// its level point and slope point: flat, a straight slope or an arc slope
// (tangent to the horizontal at the level point, through the slope point).
// The layers are built into one view object for drawing and hit tests; the
// element builds no solid of the kinds 0 to 3.
//
// Handles: vertex i 2i, pass point of arc edge i 2i + 1 (outline mode),
// rectangle handles 0x400000 + h (rectangle mode), level points 0x800000 + k,
// slope points 0xC00000 + k, edges 0x1000000 + i, the type name 0x2000000
// and the element 0x3000000.
#pragma once

#include "material/element/material.h"
#include "object/lframe2d.h"
#include "object/points.h"
#include "object/rect.h"

class kivDecorationList;

class SDecoration : public SMaterial {
    DECLARE_SERIAL(SDecoration)

public:
    static constexpr int kBaseParts = 22;
    static constexpr DWORD kRecordVersion = 13;
    static constexpr DWORD kRectHandle = 0x400000u;
    static constexpr DWORD kLevelPoint = 0x800000u;
    static constexpr DWORD kSlopePoint = 0xC00000u;
    enum { kRectangleMode = 1, kOutlineMode = 2 };
    enum { kStraightSlope = 0, kArcSlope = 1 };

    SDecoration();
    ~SDecoration() override = default;
    SDecoration(const SDecoration&) = delete;
    SDecoration& operator=(const SDecoration& o);

    void Serialize(CArchive& ar) override;

    // ---- levels ----
    int GetLevelCount() const { return static_cast<int>(m_Levels.GetSize()); }
    GPoint3d GetLevelPoint(int k) const;
    GPoint3d GetSlopePoint(int k) const;
    int GetLevelSlopeType(int k) const { return m_SlopeTypes[k]; }
    // The height of level k's surface over the plan point; false where an
    // arc slope has none.
    bool LevelHeight(int k, const GPoint2d& p, double& z) const;
    const SObject& GetViewObject() const { return m_ViewObject; }
    int GetLayerSize() const;
    double GetLayerHeight(int i) const;
    bool SetLayerHeight(int i, double h);
    bool SetDefaultHeight();
    // Makes the levels match the finish type's layers (nothing when they do).
    void SetupHeights(double top);
    const LFrame2d& GetLocalFrame() const { return m_Frame; }
    GFrame2d GetFrame() const { return m_Frame.ToGlobal(GetBase()); }
    // The outline's bounding rectangle in the element's direction.
    SRectangle GetFrameRect() const;
    const kivDecorationList* GetDecorationData() const;

    // Builds the solid of one layer into the (empty) solid.
    void MakeObject(int layer, SObject* solid) const;

    // ---- the element interface ----
    int GetBaseParts() const override { return kBaseParts; }
    int GetType() const override { return 0; }
    CStringW GetListName(DWORD listID) const override;
    CStringW GetListSize(DWORD listID) const override;
    using SMaterial::GetListName;
    using SMaterial::GetListSize;
    SArray<DWORD> GetListIDs() const override;
    bool CancelDeleteList() override;
    bool IsUpdate() const override;
    bool IsMaking() const override;
    bool IsMakeObject(int) const override { return false; }
    void MakeObject() override { SMaterial::MakeObject(); }
    void MakeObject(SObject* solid, int kind, int flag) override { SMaterial::MakeObject(solid, kind, flag); }
    void MakeOthersObject() override;
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override { return {}; }
    DWORD GetParentPointID(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return true; }
    bool IsEditModeEnabled() const override { return true; }
    bool IsEnabledUpdateParent(const GBase&) const override { return true; }
    double GetTopHeight() const override;
    double GetBottomHeight() const override;
    int GetEditMode() const override { return m_nEditMode; }
    int GetSlopeType() const override;
    SRadian GetSlopeAngle() const override;
    double GetSlopeValue() const override;
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    bool SetListID(DWORD id) override;
    bool SetFloorID(DWORD id) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    bool SetText(DWORD, const CStringW&) override;
    void SelectText(DWORD, const SView&) override {}
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double h) override;
    bool SetSlopeType(int type) override;
    bool SetSlopeAngle(const SRadian& a) override;
    bool SetSlopeValue(double v) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double r) override;
    bool SetEditMode(int mode) override;
    void PostUpdate() override;
    void PostUpdateParent(const GBase&) override {}
    void Mirroring(const SMaterial& source, const GPoint3d& a, const GPoint3d& b, const GVector3d& n) override;
    SMaterial& operator=(const SMaterial& o) override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    bool IsHit(const SView& view, const CRect& rect) const override;
    DWORD IsHit(const SView& view, const CPoint& point) const override;

protected:
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectMaterial(DWORD, const GPoint3d&, bool) override { return 0x3000000u; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    using SMaterial::MoveMaterial;
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }

private:
    DWORD TouchID(DWORD id) {
        SetUpdate(true);
        return id;
    }
    // A level's surface from its global points and type.
    struct Surface {
        GPoint3d a, b;
        int type = kStraightSlope;
        bool Height(const GPoint2d& p, double& z) const;
    };
    Surface LevelSurface(int k) const;
    // Moves level k to the new pair unless it would cross a neighbour.
    bool MoveLevel(int k, const GPoint3d& a, const GPoint3d& b);
    void CopyFields(const SDecoration& o);

public:
    // Members in the order of the original layout.
    int m_nEditMode = kRectangleMode;
    int m_nLevel = 0;
    LFrame2d m_Frame;
    LPoints3d m_Levels;
    LPoints3d m_Slopes;
    SArray<int> m_SlopeTypes;
    SObject m_ViewObject;
};
