// SLeaningWall: the inclined wall. It stands on a plan line (its foot,
// open or closed, edges may be arcs) at one height relative to a base
// point, and a section profile drawn across the wall says how far across
// the plan line each height lies: a profile point (x, y) lies x to the
// right of the plan line (along the right-hand normal of its first edge at
// its start) and y above the foot. The wall's thickness from its schedule
// row is laid about the profile and swept along the plan line.
#pragma once

#include "material/wall/wall.h"
#include "object/lframe2d.h"

class SLeaningWall : public SWall {
    DECLARE_SERIAL(SLeaningWall)

public:
    static constexpr DWORD kRecordVersion = 14;
    // Handle indices: the profile's points from 0x800000 (lines from
    // 0x1800000), the six side points from 0xC00000 (first end, then last
    // end: right face, centre line, left face).
    static constexpr DWORD kProfileHandle = 0x800000u;
    static constexpr DWORD kSideHandle = 0xC00000u;

    SLeaningWall();
    ~SLeaningWall() override;
    SLeaningWall(const SLeaningWall&) = delete;
    // Same-class copy through the virtual assignment: profile, plan line,
    // bottom height and the wall members; the solids stay the element's own.
    SLeaningWall& operator=(const SLeaningWall& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // ---- shape ----
    GFrame2d& GetSection() { return m_Section; }
    const GFrame2d& GetSection() const { return m_Section; }
    LFrame2d& GetPath() { return m_Path; }
    const LFrame2d& GetPath() const { return m_Path; }
    LHeight& GetPathHeight() { return m_Height; }
    const LHeight& GetPathHeight() const { return m_Height; }
    // Plan edges: the vertex count, less one for an open line (0 when empty).
    int GetEdgeCount() const { return m_Path.GetLineSize(); }
    // A profile point (x, y) in space: from the plan line's first vertex x
    // along the start normal of its first edge, y above the bottom height.
    GPoint3d ProfileToGlobal(const GPoint2d& q) const;
    // The profile coordinates of a point in space (the inverse in plan
    // across the wall and in height).
    GPoint2d GlobalToProfile(const GPoint3d& p) const;

    // ---- record ----
    // The common record, u32 version 14, u32 base position, the profile,
    // the plan line, the bottom height, f64 extra left, f64 extra right,
    // byte base parts code; older versions are read with their defaults.
    void Serialize(CArchive& ar) override;

    // ---- overrides: element ----
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return true; }
    // The bottom height plus the y of the profile's last point.
    double GetTopHeight() const override;
    double GetBottomHeight() const override { return m_Height.ToGlobal(GetBase()); }
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(); }
    double GetSlopeValue() const override { return 0.0; }
    bool SetSlopeType(int) override { return Updated(); }
    bool SetSlopeAngle(const SRadian&) override { return Updated(); }
    bool SetSlopeValue(double) override { return Updated(); }
    bool SetText(DWORD, const CStringW&) override { return Updated(); }
    CStringW GetText(DWORD) const override { return CStringW(); }
    CRect GetTextRect(DWORD id, const SView& view) const override;
    // The arc's radius (axis ratio) of a profile or plan edge; 0 otherwise.
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    SMaterial& operator=(const SMaterial& o) override;

    // ---- overrides: wall ----
    // The plan line in global terms.
    GFrame2d GetWallFrame() const override { return m_Path.ToGlobal(GetBase()); }
    bool IsLoop() const override { return m_Path.IsLoop(); }
    void SetLoop(bool closed) override;
    int GetAlongVertexCount() const override { return m_Path.GetSize(); }
    GPoints2d GetAlongPieces(int i) const override;

    // ---- handles ----
    SArray<DWORD> GetIDs(int viewType, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override { return MovePointIDs(); }
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;

    // ======== creation and editing (leaningwall_edit.cpp) ========
    using SWall::New;
    // A vertical wall of 6000 from p along the element's angle, standing
    // on the floor's bottom level and reaching p's height; fix point 2.
    DWORD New(const GPoint3d& p) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double ratio) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double h) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    bool IsEnabledUpdateParent(const GBase& base) const override { return m_Path.IsEnabled(base); }
    void PostUpdateParent(const GBase& base) override { m_Path.Update(base); }
    void SelectText(DWORD, const SView&) override {}
    void Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) override;

    // ======== solid (leaningwall_solid.cpp) ========
    void MakeObject() override { SMaterial::MakeObject(); }
    void MakeObject(SObject* solid, int kind, int flag) override { MakeObject(solid, kind, flag, true); }
    // The profile thickened by the band and swept along the plan line,
    // whatever the kind.
    void MakeObject(SObject* solid, int kind, int flag, bool extras) const override;

    // ======== explode and trimming (leaningwall_trim.cpp) ========
    SPArray<SMaterial> ExplodeMaterial(SMaterial* source) override;
    bool CanExplodeMaterial() const override { return m_Path.GetSize() > 2 || m_Path.IsLoop(); }
    bool CanTrimMaterial() const override { return !m_Path.IsLoop(); }
    bool TrimMaterial(const GPoint3d& q) override;
    // Inserts q into the plan edge of the listed cut (segment keeps its
    // value without one); the new vertex's index, 0x7fffffff when refused.
    int AddPointToTrim(int& segment, const GPoint3d& q);

protected:
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    void MoveMaterial(const GPoint3d& d) override;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;

    bool Updated() {
        SetUpdate(true);
        return true;
    }
    using SWall::Updated;
    // Whether profile edge j (plan edge i) exists and is an arc.
    bool IsProfileArc(int j) const { return j >= 0 && j < m_Section.GetSize() - 1 && m_Section.IsCircle(j); }
    bool IsPathArc(int i) const { return i >= 0 && i < m_Path.GetLineSize() && m_Path.IsCircle(i); }

public:
    // Members in the order of the original layout.
    GFrame2d m_Section;
    LFrame2d m_Path;
    LHeight m_Height;
};
