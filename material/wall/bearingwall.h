// SBearingWall: the retaining wall. It stands on a foot line (the bottom
// outline) whose height may change from vertex to vertex, and its top follows
// a second outline with the same plan vertices and arcs (the top outline).
// Both are spiral space frames and differ in z only. Beside the body it can
// carry earthwork solids, extra thickness on each face at the foot and at the
// top, and one of four top modes: top locked at the first or at the last
// end, locked thickness, or the handrail form with one height per edge.
#pragma once

#include "material/wall/wall.h"
#include "object/lframe3d.h"

namespace bearingsweep {
struct Prep;
}

class SBearingWall : public SWall {
    DECLARE_SERIAL(SBearingWall)

public:
    static constexpr DWORD kRecordVersion = 21;
    // The earthwork sub-options a new or older wall starts with (bits 17 to 20).
    static constexpr DWORD kDefaultEarthOptions = 0x1E0000u;
    // The top modes (bits 21 to 24).
    static constexpr DWORD kTopLockedLeft = 0x200000u;
    static constexpr DWORD kTopLockedRight = 0x400000u;
    static constexpr DWORD kHandrail = 0x800000u;
    static constexpr DWORD kLockedThickness = 0x1000000u;
    static constexpr DWORD kTopModes = 0x1E00000u;
    // The earthwork settings' part index of walls.
    static constexpr int kEarthPart = 6;
    // Handle indices: the top outline's points and lines from 0x400000, the
    // six side points from 0xC00000 (first end, then last end: right face,
    // centre line, left face).
    static constexpr DWORD kTopHandle = 0x400000u;
    static constexpr DWORD kSideHandle = 0xC00000u;

    SBearingWall();
    ~SBearingWall() override;
    SBearingWall(const SBearingWall&) = delete;
    // Same-class copy through the virtual assignment: outlines, heights and
    // wall members; the solids stay the element's own.
    SBearingWall& operator=(const SBearingWall& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // ---- outlines ----
    LFrame3d& GetBottomFrame() { return m_Bottom; }
    const LFrame3d& GetBottomFrame() const { return m_Bottom; }
    LFrame3d& GetTopFrame() { return m_Top; }
    const LFrame3d& GetTopFrame() const { return m_Top; }
    // Vertex i of an outline in global terms.
    GPoint3d GetBottomPoint(int i) const { return m_Bottom.GetPoint(i, GetBase()); }
    GPoint3d GetTopPoint(int i) const { return m_Top.GetPoint(i, GetBase()); }
    // Edges: the vertex count, less one for an open wall (0 when empty).
    int GetEdgeCount() const { return m_Bottom.GetLineSize(); }
    // The bottom outline in global terms.
    void GetShape(GFrame3d& out) const { m_Bottom.ToGlobal(out, GetBase()); }
    const SArray<double>& GetHandrailHeights() const { return m_Handrail; }

    // ---- options ----
    bool IsEarthWork() const;
    bool IsExtraExcavated() const;
    bool IsSlopeExcavated() const;
    bool IsBrokenStone() const;
    bool IsLevelingConcrete() const;
    bool IsTopLocked() const { return (m_dwFlag & (kTopLockedLeft | kTopLockedRight | kLockedThickness)) != 0; }
    bool IsTopLockedLeft() const { return (m_dwFlag & kTopLockedLeft) != 0; }
    bool IsTopLockedRight() const { return (m_dwFlag & kTopLockedRight) != 0; }
    bool HasHandrail() const { return (m_dwFlag & kHandrail) != 0; }
    bool IsLockedThickness() const { return (m_dwFlag & kLockedThickness) != 0; }
    bool IsExtendEdge() const { return IsLockedThickness(); }
    bool IsUnevenHeights() const { return false; }
    void SetEarthWork(bool on);
    void SetExcavateExtra(bool on);
    void SetExcavateSlope(bool on);
    void SetBrokenStone(bool on);
    void SetLevelingConcrete(bool on);
    void SetExtendEdge(bool on);
    // The top modes: setting one clears the other three; either way the
    // heights are refreshed (UpdateHeights) and the element marked updated.
    void SetTopLockedLeft(bool on) { SetTopMode(kTopLockedLeft, on); }
    void SetTopLockedRight(bool on) { SetTopMode(kTopLockedRight, on); }
    void SetLockedThickness(bool on) { SetTopMode(kLockedThickness, on); }
    void SetHandrail(bool on) { SetTopMode(kHandrail, on); }

    // ---- extra thickness at the top, height ----
    double GetExtraUpperLeft() const { return m_dExtraUpperLeft; }
    double GetExtraUpperRight() const { return m_dExtraUpperRight; }
    bool SetExtraUpperLeft(double v) { return SetExtra(m_dExtraUpperLeft, v); }
    bool SetExtraUpperRight(double v) { return SetExtra(m_dExtraUpperRight, v); }
    // The greatest top minus foot over the vertices as last refreshed.
    double GetHeight() const { return m_dHeight; }
    // The height follows the outlines: refused.
    bool SetHeight(double) { return false; }

    // ---- record ----
    // The common record, u32 version 21, u32 base position, the bottom
    // outline, f64 extra left, f64 extra right, byte base parts code, f64
    // extra upper left, f64 extra upper right, f64 height, the top outline.
    void Serialize(CArchive& ar) override;

    // ---- overrides: element ----
    bool IsUpdate() const override;
    bool IsMakeObject(int kind) const override;
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return false; }
    // The lowest global foot z over the bottom outline's vertices.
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
    // The radius of a bottom-outline arc edge's line handle; 0 otherwise.
    double GetRadius(DWORD id) const override;
    SObject* GetObjectW(int kind) override;
    const SObject* GetObjectW(int kind) const override;
    // The first lid face of the body counted like the wall's lid.
    bool GetMaterialFace(SFace& face) const override;
    SMaterial& operator=(const SMaterial& o) override;
    bool CanTrimMaterial() const override { return !m_Bottom.IsLoop(); }

    // ---- places along the wall and trimming (bearingwall_trim.cpp) ----
    // Places are measured along the bottom outline.
    int GetAlongVertexCount() const override { return m_Bottom.GetSize(); }
    GPoints2d GetAlongPieces(int i) const override { return OutlinePieces(m_Bottom, i); }
    // Cuts both outlines at q and keeps the part away from the one listed
    // cut; false with cuts on both sides or none.
    bool TrimMaterial(const GPoint3d& q) override;
    // Inserts q into the edge of the listed cut on both outlines, each at
    // the height of its own line there; the new vertex's index, 0x7fffffff
    // when refused.
    int AddPointToTrim(int& edge, GPoint3d q);

    // ---- overrides: wall ----
    // The bottom outline in plan, arcs through their global pass points.
    GFrame2d GetWallFrame() const override;
    bool IsLoop() const override { return m_Bottom.IsLoop(); }
    void SetLoop(bool closed) override;

    // ---- handles ----
    SArray<DWORD> GetIDs(int viewType, int kind) const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override { return MovePointIDs(); }
    DWORD GetParentPointID(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;

    // ======== creation and editing (bearingwall_edit.cpp) ========
    using SWall::New;
    // A straight wall of 6000 from p along the element's angle, its top at
    // p.z and its foot on the floor's bottom level; fix point 2.
    DWORD New(const GPoint3d& p) override;
    // A wall on a global foot line with per-edge heights (kept only with the
    // handrail form on); false for a malformed frame, a negative height or
    // extra, or a base position outside 0 to 2. The top outline is not set.
    bool NewDirect(const GFrame3d& frame, const SArray<double>& heights, int basePosition, double extraLeft,
                   double extraRight);
    // The height and the handrail heights brought in line with the outlines.
    void UpdateHeights();
    // Where segment b-c crosses the vertical plane through a square to the
    // plane of a, b and c; false when a, b, c are in line, the segment runs
    // parallel to that plane or crosses it outside (tolerance tol).
    static bool IntersectZPlanePerpABC(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, GPoint3d& out,
                                       double tol);

    bool SetTopHeight(double h) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    // False when the foot line cannot sit on the base or would turn
    // straight back on itself at a vertex.
    bool IsEnabledUpdateParent(const GBase& base) const override;
    void PostUpdateParent(const GBase& base) override;
    void SelectText(DWORD id, const SView& view) override;
    // Handrail height of the text's edge from an expression.
    bool SetText(DWORD id, const CStringW& text) override;

    // ======== drawing and hit tests (bearingwall_draw.cpp) ========
    // The handrail height of the text's edge; empty otherwise.
    CStringW GetText(DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    // False for the top outline's points while the handrail form is on.
    bool IsPointVisible(DWORD id) const;
    void Draw(CDC* dc, const SView& view, int mode) const override;

    // ======== solids (bearingwall_solid.cpp, bearingwall_earth.cpp) ========
    void MakeObject() override { SMaterial::MakeObject(); }
    void MakeObject(SObject* solid, int kind, int flag) override { MakeObject(solid, kind, flag, true); }
    // Kind 0 the body, 1 the excavation, 2 the leveling concrete, 3 the
    // broken stone; extras says whether the extra thicknesses belong to it.
    void MakeObject(SObject* solid, int kind, int flag, bool extras) const override;
    // The body of a wall with the handrail form.
    void MakeHandrailObject(SObject* solid, int kind, int flag, bool extras) const;

protected:
    void MakeBody(SObject* solid, const bearingsweep::Prep& prep) const;
    void MakeEarthObject(SObject* solid, int kind, const bearingsweep::Prep& prep) const;
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    void MoveMaterial(const GPoint3d& d) override;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;

    bool MarkUpdated() {
        SetUpdate(true);
        return true;
    }
    void SetTopMode(DWORD bit, bool on);
    void SetEarthBit(DWORD bit, bool on, bool refile);
    // The outline in global terms with its arcs broken into points, the
    // first point once more at the end of a closed outline.
    static GPoints3d Tessellate(const LFrame3d& f, const GBase& base);
    // The greatest top minus foot over the tessellated outlines.
    double TessellatedHeight() const;
    // The first crossing of the other outline's tessellation under (over)
    // a, nearest in plan to p; a itself when none.
    static GPoint3d Across(const GPoints3d& other, const GPoint3d& a, const GPoint3d& p);

public:
    // Members in the order of the original layout.
    LFrame3d m_Bottom;
    LFrame3d m_Top;
    double m_dExtraUpperLeft = 0.0;
    double m_dExtraUpperRight = 0.0;
    double m_dHeight = 0.0;
    SObject* m_pExcavationObject = nullptr;   // owned, solid kind 1
    SObject* m_pLevelingObject = nullptr;     // owned, solid kind 2
    SObject* m_pBrokenStoneObject = nullptr;  // owned, solid kind 3
    SArray<double> m_Handrail;                // per edge with the handrail form; not stored
};
