// SHandrailWall: the parapet. A thin wall along an outline (open or closed,
// edges may be arcs) that usually lies on top of another element; every
// edge has its own handrail height, the top above the outline along that
// edge, and the whole wall reaches a drop height below the outline. The
// thickness comes from the wall schedule row; the outline can be the
// wall's right face, its centre line or its left face.
#pragma once

#include "material/wall/wall.h"
#include "object/lframe3d.h"

class SHandrailWall : public SWall {
    DECLARE_SERIAL(SHandrailWall)

public:
    static constexpr DWORD kRecordVersion = 14;
    static constexpr DWORD kExtendEdge = 0x1000000u;  // flag word bit 24
    // Handle indices: six side points from 0xC00000 (first end, then last
    // end: right face, centre line, left face); the drop height's text.
    static constexpr DWORD kSideHandle = 0xC00000u;
    static constexpr DWORD kDropText = 0x2800000u;
    static constexpr double kDefaultHeight = 1000.0;

    SHandrailWall();
    ~SHandrailWall() override;
    SHandrailWall(const SHandrailWall&) = delete;
    // Same-class copy through the virtual assignment: the outline, heights,
    // drop and wall members; the solids stay the element's own.
    SHandrailWall& operator=(const SHandrailWall& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // ---- outline, heights, options ----
    LFrame3d& GetFrame() { return m_Frame; }
    const LFrame3d& GetFrame() const { return m_Frame; }
    // Edges: the vertex count, less one for an open outline (0 when empty).
    int GetEdgeCount() const { return m_Frame.GetLineSize(); }
    // The outline in global terms.
    void GetShape(GFrame3d& out) const { m_Frame.ToGlobal(out, GetBase()); }
    const SArray<double>& GetHandrailHeights() const { return m_Heights; }
    SArray<double>& GetHandrailHeights() { return m_Heights; }
    double GetDropHeight() const { return m_dDropHeight; }
    // Refused (false) when at most 0.0001 while the lowest height is within
    // 0.0001 of 0, otherwise when at most -0.0001.
    bool SetDropHeight(double d);
    // Height of edge i (an edge index; 0 for any other).
    double GetHandrailHeight(int i) const { return i >= 0 && i < m_Heights.GetSize() ? m_Heights[i] : 0.0; }
    // The same rule with the drop; false for an index that is no entry.
    bool SetHandrailHeight(int i, double h);
    bool IsExtendEdge() const { return (m_dwFlag & kExtendEdge) != 0; }
    void SetExtendEdge(bool on);

    // ---- record ----
    // The common record, u32 version 14, i32 base position, the outline,
    // f64 drop, counted f64 heights, f64 extra left, f64 extra right, byte
    // base parts code; older versions are read with their defaults.
    void Serialize(CArchive& ar) override;

    // ---- overrides: element ----
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return false; }
    // The lowest global z over the outline's vertices.
    double GetTopHeight() const override;
    double GetBottomHeight() const override { return 0.0; }
    bool SetBottomHeight(double) override { return false; }
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(); }
    double GetSlopeValue() const override { return 0.0; }
    bool SetSlopeType(int) override { return MarkUpdated(); }
    bool SetSlopeAngle(const SRadian&) override { return MarkUpdated(); }
    bool SetSlopeValue(double) override { return MarkUpdated(); }
    double GetRatio(DWORD) const override { return 0.0; }
    bool SetRatio(DWORD, double) override { return false; }
    double GetRadius(DWORD id) const override;
    int GetMaterialIndex() const override { return 3; }
    SMaterial& operator=(const SMaterial& o) override;

    // ---- overrides: wall ----
    // The outline in plan, arcs through their global pass points.
    GFrame2d GetWallFrame() const override;
    bool IsLoop() const override { return m_Frame.IsLoop(); }
    void SetLoop(bool closed) override;
    int GetAlongVertexCount() const override { return m_Frame.GetSize(); }
    GPoints2d GetAlongPieces(int i) const override;

    // ---- handles ----
    SArray<DWORD> GetIDs(int viewType, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override { return MovePointIDs(); }
    DWORD GetParentPointID(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;

    // ======== creation and editing (handrailwall_edit.cpp) ========
    using SWall::New;
    // A straight wall of 6000 from p along the element's angle, height
    // 1000; on an SL floor on the floor's bottom level; fix point 2.
    DWORD New(const GPoint3d& p) override;
    // A wall on a global outline with one height per edge; false for a
    // malformed outline, fewer heights than edges, a negative height or
    // extra, or a base position outside 0 to 2 (the extras set before a
    // later refusal stay set).
    bool NewDirect(const GFrame3d& frame, const SArray<double>& heights, int basePosition, double extraLeft,
                   double extraRight);
    bool SetTopHeight(double z) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    // False when the outline cannot sit on the base or would turn straight
    // back on itself at a vertex.
    bool IsEnabledUpdateParent(const GBase& base) const override;
    void PostUpdateParent(const GBase& base) override { m_Frame.Update(base); }
    void Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) override;
    void SelectText(DWORD id, const SView& view) override;
    // A handrail height or the drop from an expression.
    bool SetText(DWORD id, const CStringW& text) override;

    // ======== drawing (handrailwall_draw.cpp) ========
    CStringW GetText(DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;

    // ======== solid (handrailwall_solid.cpp) ========
    void MakeObject() override { SMaterial::MakeObject(); }
    void MakeObject(SObject* solid, int kind, int flag) override { MakeObject(solid, kind, flag, true); }
    // The stepped-top body lowered by the drop, whatever the kind.
    void MakeObject(SObject* solid, int kind, int flag, bool extras) const override;

    // ======== explode and trimming (handrailwall_trim.cpp) ========
    SPArray<SMaterial> ExplodeMaterial(SMaterial* source) override;
    bool CanExplodeMaterial() const override { return m_Frame.GetSize() > 2 || m_Frame.IsLoop(); }
    bool CanTrimMaterial() const override { return !m_Frame.IsLoop(); }
    bool TrimMaterial(const GPoint3d& q) override;
    // Inserts q (its height on the edge's line) into the edge of the one
    // listed cut; the new vertex's index, 0x7fffffff when refused.
    int AddPointToTrim(int& edge, GPoint3d q);

protected:
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    void MoveMaterial(const GPoint3d& d) override;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;

    bool MarkUpdated() {
        SetUpdate(true);
        return true;
    }
    // Height entry i for building and drawing: a list out of step with the
    // edges (only from a damaged record) repeats its last entry, 1000 when empty.
    double HeightAt(int i) const;

public:
    // Members in the order of the original layout.
    LFrame3d m_Frame;
    SArray<double> m_Heights;
    double m_dDropHeight = 100.0;
};
