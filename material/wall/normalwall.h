// SNormalWall: the ordinary wall. It stands on an outline (LWallFrame) whose
// points carry their own top and bottom levels, open or closed, with edges
// that may be arcs in plan or along the top or bottom, and it takes its
// thickness from its wall schedule row. Beside the concrete body it can carry
// three earthwork solids (excavation, leveling concrete, broken stone) on
// floors that are not ordinary storeys, switched by the option bits from 16
// up of the flag word.
#pragma once

#include <utility>

#include "material/wall/wall.h"
#include "material/wall/wallframe.h"

class SNormalWall : public SWall {
    DECLARE_SERIAL(SNormalWall)

public:
    static constexpr DWORD kRecordVersion = 14;
    // The earthwork sub-options a new or older wall starts with (bits 17 to 20).
    static constexpr DWORD kDefaultEarthOptions = 0x1E0000u;
    // The earthwork settings' part index of walls.
    static constexpr int kEarthPart = 6;

    SNormalWall();
    ~SNormalWall() override;
    SNormalWall(const SNormalWall&) = delete;
    // Same-class copy through the virtual assignment: the outline and the
    // wall members are copied, the solids stay the element's own.
    SNormalWall& operator=(const SNormalWall& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // ---- the outline ----
    LWallFrame& GetFrame() { return m_Frame; }
    const LWallFrame& GetFrame() const { return m_Frame; }
    // The outline in global plan terms (arcs set up through their ends).
    void GetShape(GFrame2d& out) const { m_Frame.ToGlobal(out, GetBase()); }
    // The bottom line of the whole outline in space.
    void GetShape(GFrame3d& out) const { out = m_Frame.GetBottomLine(GetBase()); }
    // Segments: the point count, less one for an open outline.
    int GetSegmentCount() const { return m_Frame.GetLineSize(); }

    // ---- earthwork options ----
    bool IsEarthWork() const;
    bool IsExtraExcavated() const;
    bool IsSlopeExcavated() const;
    bool IsBrokenStone() const;
    bool IsLevelingConcrete() const;
    void SetEarthWork(bool on) { SetEarthOption(0, on, true); }
    void SetExcavateExtra(bool on) { SetEarthOption(1, on, false); }
    void SetExcavateSlope(bool on) { SetEarthOption(2, on, false); }
    void SetBrokenStone(bool on) { SetEarthOption(3, on, true); }
    void SetLevelingConcrete(bool on) { SetEarthOption(4, on, true); }

    // ---- record ----
    // The common record, u32 version 14, i32 base position, the outline,
    // f64 extra left, f64 extra right, byte base parts code; older versions
    // are read with their defaults.
    void Serialize(CArchive& ar) override;

    // ---- overrides ----
    bool IsUpdate() const override;
    bool IsMakeObject(int kind) const override;
    SArray<DWORD> GetListIDs() const override;
    CStringW GetText(DWORD) const override { return CStringW(); }
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return true; }
    // The lowest global top (bottom) level over the outline's points.
    double GetTopHeight() const override;
    double GetBottomHeight() const override;
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(); }
    double GetSlopeValue() const override { return 0.0; }
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    bool SetText(DWORD, const CStringW&) override { return MarkUpdated(); }
    bool SetSlopeType(int) override { return MarkUpdated(); }
    bool SetSlopeAngle(const SRadian&) override { return MarkUpdated(); }
    bool SetSlopeValue(double) override { return MarkUpdated(); }
    SObject* GetObjectW(int kind) override;
    const SObject* GetObjectW(int kind) const override;
    SMaterial& operator=(const SMaterial& o) override;
    bool CanExplodeMaterial() const override { return m_Frame.GetSize() > 2 || m_Frame.IsLoop(); }
    bool CanTrimMaterial() const override { return !m_Frame.IsLoop(); }
    GFrame2d GetWallFrame() const override { return m_Frame.GetLine(GetBase()); }
    bool IsLoop() const override { return m_Frame.IsLoop(); }

    // ======== handles, creation and editing (normalwall_edit.cpp) ========
    // Handle indices: plan vertex 2k and pass 2k + 1, top ones from
    // 0x400000, bottom ones from 0x800000, side points 0xC00000 + j (j 0..5,
    // start then end: right face, centre line, left face); lines 0x1000000 +
    // k (plan), 0x1400000 + k (top), 0x1800000 + k (bottom).
    static constexpr DWORD kTopHandle = 0x400000u;
    static constexpr DWORD kBottomHandle = 0x800000u;
    static constexpr DWORD kSideHandle = 0xC00000u;

    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override { return MovePointIDs(); }
    DWORD GetParentPointID(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    SArray<DWORD> GetIDsFrame(int mode) const override;
    GPoint3d GetPointFrame(DWORD id) const override;
    bool CheckCircle(int a, int b) const override;

    using SWall::New;
    DWORD New(const GPoint3d& p) override;
    DWORD New(const GPoint3d& p1, GPoint3d p2) override;
    DWORD New(const SView& view, GPoint3d p1, GPoint3d p2, GPoint3d p3) override;
    // A wall on a global plan frame with the given top and bottom levels;
    // false (nothing changed) for an unusable frame, top not above bottom,
    // a negative extra or a base position other than 0, 1 and 2.
    bool NewDirect(const GFrame2d& frame, double top, double bottom, int basePosition, double extraLeft,
                   double extraRight);

    bool AddPoint(DWORD id, const GPoint3d& p) override;
    DWORD AddPointUL(DWORD id, const GPoint3d& p) override;
    DWORD MoveAddPointUL(DWORD id, const GPoint3d& p, bool flag) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double ratio) override;
    void SetLoop(bool loop) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double h) override;
    bool SetListID(DWORD id) override;
    bool SetFloorID(DWORD id) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    bool IsEnabledUpdateParent(const GBase& base) const override { return m_Frame.IsEnabled(base); }
    void PostUpdateParent(const GBase& base) override { m_Frame.Update(base); }
    void SelectText(DWORD, const SView&) override {}
    void Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) override;

    // ======== intersections and trimming (normalwall_trim.cpp) ========
    int GetAlongVertexCount() const override { return m_Frame.GetSize(); }
    GPoints2d GetAlongPieces(int i) const override;
    bool TrimMaterial(const GPoint3d& p) override;
    // Inserts p after vertex index (heights interpolated, snapped onto the
    // segment); the new vertex's index, 0x7fffffff when refused.
    int AddPointToTrim(int& index, GPoint3d p);
    // Removes vertices first..last when at least two remain; false otherwise.
    bool RemovePointForTrim(int first, int last);

    // ======== explode, snap points and drawing (normalwall_draw.cpp) ========
    SPArray<SMaterial> ExplodeMaterial(SMaterial* wall) override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;

    // ======== solids (normalwall_solid.cpp, normalwall_earth.cpp) ========
    void MakeObject() override { SMaterial::MakeObject(); }
    void MakeObject(SObject* solid, int kind, int flag) override { MakeObject(solid, kind, flag, true); }
    void MakeObject(SObject* solid, int kind, int flag, bool extras) const override;

protected:
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    void MoveMaterial(const GPoint3d& d) override;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;

    // Whether segment k exists (k below the segment count) and carries a plan,
    // top or bottom arc.
    bool HasPlanArc(int k) const { return k >= 0 && k < GetSegmentCount() && m_Frame[k].IsCircle(); }
    bool HasTopArc(int k) const { return k >= 0 && k < GetSegmentCount() && m_Frame[k].IsTopCircle(); }
    bool HasBottomArc(int k) const { return k >= 0 && k < GetSegmentCount() && m_Frame[k].IsBottomCircle(); }
    // Shifts every top (bottom) point and pass point by dz; the outline is
    // restored and false returned when one of the moves refuses.
    bool ShiftHeights(double dz, bool top);
    void MakeBody(SObject* solid, bool extras) const;
    void MakeExcavation(SObject* solid, bool extras) const;
    void MakeLayer(SObject* solid, int kind, bool extras) const;

    bool MarkUpdated() {
        SetUpdate(true);
        return true;
    }
    // Option k (0 earthwork, 1 extra and 2 slope excavation, 3 broken stone,
    // 4 leveling concrete): nothing when the bit already has the value;
    // refile re-files the solids in the container before marking updated.
    void SetEarthOption(int k, bool on, bool refile);

public:
    // Members in the order of the original layout.
    LWallFrame m_Frame;
    SObject* m_pExcavationObject = nullptr;    // owned, solid kind 1
    SObject* m_pLevelingObject = nullptr;      // owned, solid kind 2
    SObject* m_pBrokenStoneObject = nullptr;   // owned, solid kind 3
};
