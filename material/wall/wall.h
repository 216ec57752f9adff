// SWall: what every wall kind shares (normal, leaning, bearing and handrail
// walls): where the reference line lies across the thickness (base
// position), extra thickness on the left and right with the extra solid
// built from them, the base parts code telling a cast-in-place wall (14)
// from a precast one (13), the binding to a row of the wall schedule, and
// the bookkeeping of the openings the wall hosts as children. The wall kinds
// store these members in their own records.
#pragma once

#include <utility>
#include <vector>

#include "material/element/material.h"
#include "object/face.h"
#include "object/lframe3d.h"
#include "object/lines.h"

class kivWallList;
class SWallOpening;

class SWall : public SMaterial {
    DECLARE_SERIAL(SWall)

public:
    static constexpr int kCastInPlace = 14;
    static constexpr int kPrecast = 13;
    static constexpr int kOpeningBaseParts = 19;
    static constexpr int kWallParts = 5;

    SWall();
    ~SWall() override;
    SWall(const SWall&) = delete;
    // Same-class copy through the virtual assignment (no solid is copied).
    SWall& operator=(const SWall& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // ---- wall members ----
    int GetBasePosition() const { return m_nBasePosition; }
    double GetExtraLeft() const { return m_dExtraLeft; }
    double GetExtraRight() const { return m_dExtraRight; }
    // Refuse below -0.0001; a value within 0.0001 of the stored one is
    // accepted without change; otherwise stored and the element marked updated.
    bool SetExtraLeft(double v) { return SetExtra(m_dExtraLeft, v); }
    bool SetExtraRight(double v) { return SetExtra(m_dExtraRight, v); }
    // Only 13 and 14; marks the element updated.
    bool SetBaseParts(int code);
    bool IsCastInPlace() const { return m_nBaseParts == kCastInPlace; }
    // The wall without its extra thicknesses inside the body; null while
    // both extras are (nearly) zero.
    const SObject* GetExtraObject() const { return m_pExtraObject; }
    // The schedule row of the element's list ID; null when none.
    const kivWallList* GetWallData() const;

    // ---- keeping hosted openings in place ----
    // After a point was inserted into edge i (taken as split at its middle).
    bool AddPoint(int i);
    // After point i was removed (edges i - 1 and i merged); count is the
    // number of edges before the removal.
    bool RemovePoint(int i, int count);
    // Cast-in-place walls: every hosted opening finds its edge and distance again.
    void AdjustOpening();
    void SetCheckWallThicknessChild(bool check);
    // Cast-in-place walls: the openings on an edge ending at p measure their
    // place from that end.
    void SetOriginPoint(const GPoint3d& p);
    bool SetCurve(int) { return true; }
    using SMaterial::AddPoint;
    using SMaterial::RemovePoint;
    using SMaterial::SelectText;
    using SMaterial::SetCurve;
    using SMaterial::SetOriginPoint;

    // Lengthens out along dir over every line of the groups that lies on
    // ref's line and overlaps ref; false (out unchanged) when none does.
    static bool ExtendColinearLine(const SLine2d& ref, SLine2d& out, const GVector2d& dir,
                                   const std::vector<SLines2d>& lines, const GPoint2d& origin);

    // The left and right face offsets across the wall (along the right-hand
    // normal of the reference line) of a band of thickness t placed by the
    // base position and widened by the extra thicknesses; (0, 0) for a base
    // position other than 0, 1 and 2.
    static std::pair<double, double> Band(int basePosition, double t, double left, double right);
    // This wall's band, the extra thicknesses included when asked.
    std::pair<double, double> GetOffsets(bool extras) const;

    // ---- places along the wall, cut points and trimming (walltrim.cpp) ----
    // The edge, the plan distance along the reference line from its start
    // and the foot on the wall of info's point; the closing edge of a closed
    // wall is not searched; info unchanged without an edge.
    void CalcDistanceAlongWall(SIntersectInfo& info) const;
    // Appends to the cut list where the face crosses the body's lid faces,
    // leaving out the wall's ends and places already listed.
    void GetIntersectionByFace(const SFace& face);
    // The hit width becomes the wall thickness; then the face's cut points.
    void GetIntersectionPoints(const SView& view, const SFace& face) override;
    // The nearest listed cuts before and after the picked place.
    void UpdateIntersectPoints(const GPoint3d& p) override;
    // The hosted openings with their fix points, for the editor to tell
    // which a trim removes.
    void CreateChildMaterialInfo() override;
    // Whether p lies on the reference line within the hit width.
    bool IsHitChildMaterial(const GPoint3d& p) const override;
    // The plan polygons of the body's lid faces as closed loops of segments.
    static std::vector<SLines2d> LidLoops(const SObject* body);
    // The plan segment a-b lengthened along its own line over the lid
    // segments lying on its side lines at the offsets left and right: at a
    // mitred corner the piece reaches the body's outer corner.
    // The plan segments of an explode, one per edge of the global plan line
    // (with its arcs): a straight edge, or one followed by an arc vertex,
    // lengthened to the body's outer corners by this wall's band.
    std::vector<SLine2d> ExplodePieces(const GFrame2d& plan, const std::vector<SLines2d>& loops) const;
    static SLine2d ExtendPiece(const GPoint2d& a, const GPoint2d& b, double left, double right,
                               const std::vector<SLines2d>& loops);

    // ---- overrides ----
    CStringW GetListName(DWORD listID) const override;
    CStringW GetListSize(DWORD listID) const override;
    using SMaterial::GetListName;
    using SMaterial::GetListSize;
    int GetBaseParts() const override { return m_nBaseParts; }
    bool CancelDeleteList() override;
    bool IsUpdate() const override;
    bool IsMaking() const override;
    bool IsMakeObject(int kind) const override { return kind == kBody; }
    // The wall schedule's row IDs in order.
    SArray<DWORD> GetListIDs() const override;
    // A row of the wall schedule: refused without one, unchanged when it is
    // the current one, else stored and the element marked updated.
    bool SetListID(DWORD id) override;
    // The element's floor; marks the element updated when taken.
    bool SetFloorID(DWORD id) override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    void MakeOthersObject() override;
    void PostUpdate() override { SMaterial::PostUpdate(); }
    SMaterial& operator=(const SMaterial& o) override;

    // ---- operations of the wall kinds ----
    // The plan reference line; empty (closed, angle 0) here.
    virtual GFrame2d GetWallFrame() const;
    virtual bool IsLoop() const { return false; }
    virtual void SetLoop(bool) {}
    // Builds the solid of a kind; extras says whether the extra thicknesses
    // belong to it. The bare wall builds nothing.
    using SMaterial::MakeObject;
    virtual void MakeObject(SObject* /*solid*/, int /*kind*/, int /*flag*/, bool /*extras*/) const {}
    // The thickness of the wall's schedule row; 0 without one.
    virtual double GetWallThickness() const;
    // What places along the wall are measured on: the reference line's
    // vertex count and the plan pieces of edge i (the tessellation of an arc
    // edge, the chord of a straight one).
    virtual int GetAlongVertexCount() const { return 0; }
    virtual GPoints2d GetAlongPieces(int /*i*/) const { return GPoints2d(); }

protected:
    // k of the first side point at the wall's start (0xC00000 + k) that
    // coincides with p; -1 when none does.
    virtual int GetActiveSideIndex(const GPoint3d& p) const;
    // p moved in the base's terms by offset; its z becomes 0.
    virtual void MovePointByOffset(GPoint3d& p, const GPoint2d& offset, const GBase& base) const;
    // The squared plan distance.
    virtual double CalcDistance2D(const GPoint3d& a, const GPoint3d& b) const;
    // False when p coincides with a or b in plan.
    virtual bool IsIntersectPointValid(const GPoint2d& a, const GPoint2d& b, const GPoint2d& p) const;
    // p's z on the line a-b, measured along the plan axis a-b extends more
    // in; false (p unchanged) when that extent is below 1e-9.
    virtual bool CalcZOnLine(const GPoint3d& a, const GPoint3d& b, GPoint3d& p) const;

    bool SetExtra(double& field, double v);
    // What a selection of a wall's handle ends with: the handle becomes the
    // fix point, the hosted openings are re-placed and told to check the
    // thickness; the fix point is given back.
    DWORD FixAndAdjust(DWORD id);
    // Handles without a selection of their own keep their ID; moving lines,
    // texts and the like only marks the wall updated.
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return Updated(id); }
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return Updated(id); }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return Updated(id); }
    DWORD Updated(DWORD id) {
        SetUpdate(true);
        return id;
    }
    // The checks of a wall made from a global outline with one height per
    // edge, in order: a usable outline (a closed one of one or two vertices
    // needs an arc), a height for every edge and none below -0.0001, the
    // extra thicknesses (kept once taken), a base position of 0 to 2. On
    // success the base position is taken and edges is the edge count.
    bool CheckDirect(const GFrame3d& frame, const SArray<double>& heights, int basePosition, double extraLeft,
                     double extraRight, int& edges);
    // The faces of a wall made from values: no lids, sides, bottoms except
    // on a foundation floor; fix point 0; marked updated.
    void FinishDirect();
    // ---- steps of the walls on a space outline (bearing, handrail) ----
    // The outline in plan, arcs through their global pass points with
    // their axis ratios.
    static GFrame2d PlanOf(const LFrame3d& f, const GBase& base);
    // Side handle k (0 to 5) of the reference line g (global): on the
    // perpendicular of the first edge at vertex 0 (k < 3) or of the edge
    // ending at the last vertex, (base position - k mod 3) half thicknesses
    // along the right-hand normal, at height z.
    template <class Frame>
    GPoint3d SidePointOf(const Frame& g, int k, double z) const;
    GPoint3d SidePointOf(const LFrame3d& f, int k) const;
    // False when the outline cannot sit on the base or would turn straight
    // back on itself at a vertex.
    static bool IsOutlineUsable(const LFrame3d& f, const GBase& base);
    // The plan pieces of edge i of the outline places along the wall are
    // measured on: the tessellation of an arc edge, else the chord.
    GPoints2d OutlinePieces(const LFrame3d& f, int i) const;
    // Inserts q into edge of the outline with its height on the edge's
    // line (plan position kept); the new vertex's index.
    int InsertOnEdge(LFrame3d& f, int edge, GPoint3d q) const;
    // The command list of a wall's handle: 32800 on a line, 32801 on an
    // even point index, 32802 on a line followed by 32803 on an arc edge
    // (and 32804 when its ratio can be set), 32782 last.
    static SArray<DWORD> WallMenuIDs(DWORD id, bool arcEdge, bool ratio = false);
    // The hosted openings (base parts code 19 children with the opening
    // interface), descendants too when recursive.
    std::vector<std::pair<SMaterial*, SWallOpening*>> Openings(bool recursive) const;

    // ---- steps the wall kinds share ----
    // Whether the earthwork settings of the part index changed while the
    // wall builds earthwork (the wall's own state and schedule row first).
    bool IsEarthUpdate(bool earthWork, int part) const;
    // Whether an earthwork solid kind is built: only on floors that are not
    // ordinary storeys, each kind by its option.
    bool IsEarthSolidMade(int kind, bool earthWork, bool leveling, bool brokenStone) const;
    // Every descendant opening is told the wall turned.
    void RotateOpenings();
    // SMaterial::SetParent; when it agrees, from and to become the old and
    // the new base (the floor's without a parent), the element angle is
    // re-referred and every child's hosted height follows. The caller
    // re-refers its own outline and marks the element updated.
    bool ChangeParent(SMaterial* oldParent, SMaterial* newParent, GBase& from, GBase& to);
    // The wall type's name centred on the body's centre line of every edge
    // of the plan line, from the last edge to the first: at an arc's pass
    // point or a straight edge's midpoint, moved half the thickness across
    // by the base position.
    void DrawWallNames(CDC* dc, const SView& view, const GFrame2d& line) const;

public:
    // Members in the order of the original layout.
    int m_nBasePosition = 1;
    double m_dExtraLeft = 0.0;
    double m_dExtraRight = 0.0;
    SObject* m_pExtraObject = nullptr;  // owned
    int m_nBaseParts = kCastInPlace;
};

template <class Frame>
GPoint3d SWall::SidePointOf(const Frame& g, int k, double z) const {
    const int n = g.GetSize();
    if (k < 0 || k > 5 || n == 0) return GPoint3d();
    const bool first = k < 3;
    GVector2d nrm;
    // The last vertex ends edge n - 2, also on a closed line.
    if (n > 1) nrm = first ? g.StartEdgePerpendicular(0) : g.EndEdgePerpendicular(n - 2);
    const auto v = g.GetPoint(first ? 0 : n - 1);
    const double d = (m_nBasePosition - k % 3) * GetWallThickness() / 2.0;
    return GPoint3d(v.x + nrm.x * d, v.y + nrm.y * d, z);
}
