// SDetachedFoundation: the detached (isolated) footing under one or more
// columns. Its plan shape is the section of a foundation schedule row placed
// by a base point and a base position (the section reference point lying on
// the base point); the row gives the height of the lower block (value 4) and
// of the sloped top (value 5) that rises to the pedestal rectangle under the
// columns standing on it. An optional extra shape (増打) widens the footing.
#pragma once

#include <vector>

#include "material/foundation/foundation.h"
#include "object/rect.h"

class SDetachedFoundation : public SFoundation {
    DECLARE_SERIAL(SDetachedFoundation)

public:
    static constexpr int kRecordVersion = 13;
    static constexpr DWORD kRubbleHandle = 0x800000u;

    SDetachedFoundation();

    // ---- own data ----
    int GetBasePosition() const { return m_nBasePosition; }
    bool SetBasePosition(int k);
    const SFoundationShape& GetExtraShape() const { return m_ExtraShape; }
    bool SetExtraShape(const SFoundationShape& shape);
    GPoint3d GetCenterPoint() const { return GetPoint(8); }
    const LPoint3d& GetBasePoint() const { return m_BasePoint; }
    // The base point in global coordinates (z is the footing's bottom).
    GPoint3d GetGlobalBasePoint() const { return m_BasePoint.ToGlobal(GetBase()); }
    const SRectangle& GetPedestal() const { return m_Pedestal; }
    const GFrame2d& GetPlanOutline() const { return m_PlanOutline; }
    const SObject& GetExtraObject() const { return m_ExtraObject; }
    bool IsMirrored() const { return m_bMirror; }

    // ---- solids ----
    void MakeObject(SObject* solid, int kind, int flag) override;
    void MakeObject() override { SMaterial::MakeObject(); }
    // The footing body for one section outline.
    void MakeObject(SObject* solid, const GFrame2d& outline, const kivFoundationList* row) const;
    // A layer between two heights for one section outline.
    void MakeObject(SObject* solid, const GFrame2d& outline, const kivFoundationList* row, double top,
                    double bottom) const;
    void MakeRubbleObject(SObject* solid) const override;
    void MakeOthersObject() override;
    bool ConnectTo(SColumn* column) override;
    bool GetColumnReach(SRect2d& reach, std::vector<const SColumn*>& counted) override;

    // ---- the element interface ----
    int GetType() const override { return 0; }
    bool IsUpdate() const override;
    SArray<DWORD> GetIDs(int viewType, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> GetListIDs() const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override;
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD) const override { return CStringW(); }
    CRect GetTextRect(DWORD id, const SView& view) const override;
    bool IsTopHeightEnabled() const override { return false; }
    bool IsBottomHeightEnabled() const override { return true; }
    double GetTopHeight() const override { return 0.0; }
    double GetBottomHeight() const override { return GetGlobalBasePoint().z; }
    int GetSlopeType() const override { return 3; }
    double GetSlopeValue() const override { return 0.0; }
    double GetRadius(DWORD) const override { return 0.0; }
    double GetRatio(DWORD) const override { return 0.0; }
    void Draw(CDC* dc, const SView& view, int mode) const override;
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    void PostUpdate() override;
    bool SetListID(DWORD id) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD, const SView&) override {}
    bool SetText(DWORD, const CStringW&) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& pivot) override;
    bool SetTopHeight(double) override { return false; }
    bool SetBottomHeight(double z) override;
    bool SetSlopeType(int) override;
    bool SetSlopeAngle(const SRadian&) override;
    bool SetSlopeValue(double) override;
    bool AddPoint(DWORD, const GPoint3d&) override;
    bool RemovePoint(DWORD, const GPoint3d&) override;
    bool SetCurve(DWORD, const GPoint3d&) override;
    bool SetRadius(DWORD, double) override { return false; }
    bool SetRatio(DWORD, double) override { return false; }
    void SetRubble(bool on) override;
    bool SetRubbleBottom(double z) override;
    void BorderChanged() override;
    SMaterial& operator=(const SMaterial& o) override;
    void Mirroring(const SMaterial& source, const GPoint3d& p, const GPoint3d& q, const GVector3d& v) override;
    void Serialize(CArchive& ar) override;

    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override;
    void MoveMaterial(const GPoint3d& d) override;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override;
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override;

private:
    // The row's outline and the extra shape's outline as the solids use
    // them (mirrored in the element's base while the flag is set).
    GFrame2d SectionShape(const kivFoundationList& row) const;
    GFrame2d ExtraSectionShape() const;
    // The rectangle whose reference points place the section: the row's,
    // or the mirrored outline's bounds while the flag is set.
    SRect2d PlacementRect(const kivFoundationList& row) const;
    // The outline moved by minus the base position's reference point of the
    // row's rectangle, turned to the element angle plus the base's angle and
    // moved to the base point in plan.
    GFrame2d PlaceOutline(const GFrame2d& outline, const SRect2d& rect) const;
    void MakeExcavation(SObject* solid, const kivFoundationList& row, double lc, double bs) const;
    // The union of the row's and the extra shape's pieces, or the row's
    // alone (mirrored while the flag is set).
    void MakeLayer(SObject* solid, const kivFoundationList& row, double top, double bottom) const;
    // Whether a plan point lies in the outline or within 5 mm of its edges.
    static bool Touches(const GFrame2d& outline, const GPoint2d& p);

    // The columns found standing on the footing in a refresh pass, with the
    // corners each gave the pedestal: the footing weighs every column of its
    // floor once in a pass instead of once for each column that asks.
    struct ColumnsOn {
        struct Entry {
            const SColumn* column = nullptr;
            bool hasCell = false;
            GPoint2d corners[4];
        };
        const SMaterials* owner = nullptr;
        unsigned pass = 0;  // 0: nothing kept
        GPoint3d base;
        SRectangle outline, start, pedestal;
        std::vector<Entry> columns;

        ColumnsOn() = default;
        // A copy of the footing finds its columns anew.
        ColumnsOn(const ColumnsOn&) {}
        ColumnsOn& operator=(const ColumnsOn&) {
            owner = nullptr;
            pass = 0;
            columns.clear();
            return *this;
        }
    };
    // Whether the column stands on the placed outline, and the corners it
    // gives the pedestal (false when it has no schedule cell).
    static bool StandsOn(const SColumn& c, const GFrame2d& outline);
    // The columns of the floor that may stand on the outline, in container
    // order: within a refresh pass those filed near it (and the column
    // asking), else every one.
    void ColumnsNear(const GFrame2d& outline, SColumn* asking, std::vector<SColumn*>& out) const;
    static bool PedestalCorners(const SColumn& c, GPoint2d (&corners)[4]);

    int m_nBasePosition = 8;
    LPoint3d m_BasePoint;
    SRectangle m_Pedestal;
    SFoundationShape m_ExtraShape;
    SObject m_ExtraObject;
    bool m_bMirror = false;
    GFrame2d m_PlanOutline;
    ColumnsOn m_ColumnsOn;
};
