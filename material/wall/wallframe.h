// The outline of a normal wall: a chain of plan points, each with the height
// of the wall's top and of its bottom there, whose edges are straight or arcs.
//
// Edge i runs from point i to point (i + 1) mod n and owns the arcs of point
// i: a plan arc (LWallCircle), which shapes top and bottom alike and wins over
// the other two, or a top arc and a bottom arc (LCircle3d, rings in the
// vertical plane of the edge's chord). In an open outline the last edge is not
// part of the wall, but the index arithmetic wraps everywhere.
//
// Every value is relative to the base points of a GBase: plan positions and
// bottom heights refer to the base point nearest to the bottom point, top
// heights to the one nearest to the top point. Each query and edit takes the
// GBase it converts through.
#pragma once

#include <memory>
#include <vector>

#include "object/base.h"
#include "object/circle.h"
#include "object/gframe2d.h"
#include "object/gframe3d.h"
#include "platform/core/archive.h"

// A plan arc of an edge with the wall's top and bottom heights at its pass point.
class LWallCircle : public LCircle2d {
public:
    LHeight top;     // wall top at the pass point
    LHeight bottom;  // wall bottom at the pass point

    LWallCircle() = default;
    LWallCircle(const LWallCircle&) = default;
    LWallCircle& operator=(const LWallCircle&) = default;

    // Pass point and centre only.
    bool operator==(const LWallCircle& o) const { return pass == o.pass && center == o.center; }
    bool operator!=(const LWallCircle& o) const { return !(*this == o); }

    using LCircle2d::ToGlobal;
    // The plan arc raised into space: pass point (and centre) at the global
    // top, respectively bottom, height stored for the pass; same arc kind.
    GCircle3d ToGlobalTop(const GBase& base) const { return Raised(base, top); }
    GCircle3d ToGlobalBottom(const GBase& base) const { return Raised(base, bottom); }

    // The arc record, then the top and the bottom height at the pass.
    void Serialize(CArchive& ar, int version);
    // The older arc record, then the two heights.
    void SerializeOld(CArchive& ar);

private:
    GCircle3d Raised(const GBase& base, const LHeight& h) const;
};

// One outline point with its two heights and the arcs of the edge starting there.
class localWallFrame {
public:
    LPoint2d point;
    LHeight top;
    LHeight bottom;

    localWallFrame() = default;
    localWallFrame(const localWallFrame& o) { *this = o; }
    localWallFrame(localWallFrame&&) noexcept = default;
    localWallFrame& operator=(const localWallFrame& o);
    localWallFrame& operator=(localWallFrame&&) noexcept = default;

    // Plan position and both heights; arcs are not compared.
    bool operator==(const localWallFrame& o) const { return point == o.point && top == o.top && bottom == o.bottom; }
    bool operator!=(const localWallFrame& o) const { return !(*this == o); }

    bool IsCircle() const { return m_pCircle != nullptr; }
    bool IsTopCircle() const { return m_pTopCircle != nullptr; }
    bool IsBottomCircle() const { return m_pBottomCircle != nullptr; }
    LWallCircle* GetCircle() const { return m_pCircle.get(); }
    LCircle3d* GetTopCircle() const { return m_pTopCircle.get(); }
    LCircle3d* GetBottomCircle() const { return m_pBottomCircle.get(); }

    // A new arc with its initial values, replacing any arc of that kind. The
    // top and bottom arcs are rings in space (arc kind 1).
    LWallCircle* InsertCircle();
    LCircle3d* InsertTopCircle();
    LCircle3d* InsertBottomCircle();
    void RemoveCircle() { m_pCircle.reset(); }
    void RemoveTopCircle() { m_pTopCircle.reset(); }
    void RemoveBottomCircle() { m_pBottomCircle.reset(); }
    void SetCircle(const LWallCircle& c) { m_pCircle = std::make_unique<LWallCircle>(c); }
    void SetTopCircle(const LCircle3d& c) { m_pTopCircle = std::make_unique<LCircle3d>(c); }
    void SetBottomCircle(const LCircle3d& c) { m_pBottomCircle = std::make_unique<LCircle3d>(c); }

    // Plan position, top height, bottom height, three presence bytes, then
    // the arcs that are present. The int is not used.
    void Serialize(CArchive& ar, int version);
    // The same with 4-byte presence flags and the older arc records.
    void SerializeOld(CArchive& ar);

private:
    std::unique_ptr<LWallCircle> m_pCircle;
    std::unique_ptr<LCircle3d> m_pTopCircle;
    std::unique_ptr<LCircle3d> m_pBottomCircle;
};

class LWallFrame {
public:
    // Arc kinds of the top and bottom lines along plan arcs.
    enum { kPlanRing = 0, kRing = 1, kSpiral = 2 };

    LWallFrame() = default;
    LWallFrame(const LWallFrame&) = default;
    LWallFrame& operator=(const LWallFrame&) = default;
    virtual ~LWallFrame() = default;

    // ---- size and navigation ----
    int GetSize() const { return static_cast<int>(m_Points.size()); }
    int GetUpperBound() const { return GetSize() - 1; }
    // n for a closed outline, n - 1 for an open one (0 when empty).
    int GetLineSize() const;
    int Next(int i) const;
    int Previous(int i) const;
    localWallFrame& operator[](int i) { return m_Points[static_cast<size_t>(i)]; }
    const localWallFrame& operator[](int i) const { return m_Points[static_cast<size_t>(i)]; }
    bool IsLoop() const { return m_bLoop; }
    void SetLoop(bool loop) { m_bLoop = loop; }
    const SRadian& GetAngle() const { return m_Angle; }
    int GetType() const { return m_nType; }
    // Sets the arc kind and writes it into every plan arc.
    void SetType(int type);
    void RemoveAll() { m_Points.clear(); }
    // Drops the points from n on, with their arcs; nothing when n is not
    // below the size.
    void Truncate(int n) {
        if (n >= 0 && n < GetSize()) m_Points.resize(static_cast<size_t>(n));
    }

    // ---- records ----
    // Count (archive count encoding), the points, f64 angle (radians), u32
    // arc kind, byte loop flag.
    void Serialize(CArchive& ar, int version);
    // The older layout: u32 marker when marker > 0 (the angle follows the
    // points when the stored marker is above 0), u32 count, the older point
    // records, the angle, u32 arc kind, u32 loop flag.
    void SerializeOld(CArchive& ar, int marker);

    // ---- queries ----
    GPoint3d GetTopPoint(int i, const GBase& base) const;
    GPoint3d GetBottomPoint(int i, const GBase& base) const;
    GPoint2d GetPlanPoint(int i, const GBase& base) const { return m_Points[static_cast<size_t>(i)].point.ToGlobal(base); }
    // The pass point of edge i's plan arc at the top (bottom) height stored
    // there, else that of the top (bottom) arc; (0, 0, 0) when the edge has neither.
    GPoint3d GetTopPass(int i, const GBase& base) const;
    GPoint3d GetBottomPass(int i, const GBase& base) const;
    // Stored radius and ratio of the arcs of edge i; 0.0 when the arc is absent.
    double GetRadius(int i) const;
    double GetRatio(int i) const;
    double GetTopRadius(int i) const;
    double GetBottomRadius(int i) const;

    // The plan outline: points and plan arcs converted as stored, the loop
    // flag and the outline angle copied unchanged.
    GFrame2d GetLine(const GBase& base) const;
    // Edge i alone as an open two-point frame.
    GFrame2d GetLine(int i, const GBase& base) const;
    // The plan outline in global terms: angle plus the base's angle, every
    // plan arc set up again through its two global end points.
    void ToGlobal(GFrame2d& out, const GBase& base) const;
    GFrame2d ToGlobal(const GBase& base) const {
        GFrame2d f;
        ToGlobal(f, base);
        return f;
    }
    // The top (bottom) line of the whole outline, every arc set up through
    // its end points; the frame's arc kind is the outline's, its angle 0.
    GFrame3d GetTopLine(const GBase& base) const { return WholeLine(base, true); }
    GFrame3d GetBottomLine(const GBase& base) const { return WholeLine(base, false); }
    // Edge i of the top (bottom) line as an open two-point frame, arcs as stored.
    GFrame3d GetTopLine(int i, const GBase& base) const { return EdgeLine(i, base, true); }
    GFrame3d GetBottomLine(int i, const GBase& base) const { return EdgeLine(i, base, false); }

    // The height at p interpolated along a-b (parameter clamped to [0, 1]);
    // ha when a and b (nearly) coincide.
    static double GetHeightAtPoint(const GPoint2d& a, const GPoint2d& b, double ha, double hb, const GPoint2d& p);

    // ======== editing (wallframe_edit.cpp) ========
    // ---- building ----
    int Add(const GPoint2d& p, double top, double bottom, const GBase& base);
    int Add(const GPoint2d& p, double top, double bottom, const GBase& base, DWORD topID, DWORD bottomID);
    int InsertAt(int i, GPoint2d p, double top, double bottom, const GBase& base, DWORD topID, DWORD bottomID,
                 bool snap);
    int InsertAt(int i, const GPoint2d& p, double top, double bottom, const GBase& base, bool snap);
    int InsertAt(int i, const GPoint2d& p, const GBase& base, DWORD topID, DWORD bottomID, bool snap);
    int InsertAt(int i, const GPoint2d& p, const GBase& base, bool snap);
    // Heights interpolated along the chord of edge i.
    int InsertPointAt(int i, const GPoint2d& p, const GBase& base, bool snap);
    // Removes point i with its arcs and the arcs of the edge before it; not
    // from an outline of two points or fewer.
    void RemoveAt(int i);

    // ---- arcs ----
    // A new plan arc on edge i set up through pass; false when the set-up
    // refused (the arc then stays with its initial values).
    bool InsertCircle(int i, const GPoint2d& pass, double top, double bottom, const GBase& base, DWORD topID,
                      DWORD bottomID);
    bool InsertCircle(int i, const GPoint2d& pass, double top, double bottom, const GBase& base);
    bool InsertCircle(int i, const GPoint2d& pass, const GBase& base);
    bool InsertCircle(int i, const GPoint2d& pass, const GBase& base, DWORD topID, DWORD bottomID);
    bool InsertTopCircle(int i, const GPoint3d& pass, const GBase& base, DWORD id);
    bool InsertTopCircle(int i, const GPoint3d& pass, const GBase& base);
    bool InsertBottomCircle(int i, const GPoint3d& pass, const GBase& base, DWORD id);
    bool InsertBottomCircle(int i, const GPoint3d& pass, const GBase& base);
    void RemoveCircle(int i) { (*this)[i].RemoveCircle(); }
    void RemoveTopCircle(int i) { (*this)[i].RemoveTopCircle(); }
    void RemoveBottomCircle(int i) { (*this)[i].RemoveBottomCircle(); }

    // ---- moving points and pass points (false: refused, nothing changed) ----
    bool SetPoint(int i, const GPoint2d& p, const GBase& base);
    bool SetPoint(int i, const GPoint2d& p, const GBase& base, DWORD id);
    bool SetTopPoint(int i, const GPoint3d& p, const GBase& base);
    bool SetTopPoint(int i, const GPoint3d& p, const GBase& base, DWORD id);
    bool SetBottomPoint(int i, const GPoint3d& p, const GBase& base);
    bool SetBottomPoint(int i, const GPoint3d& p, const GBase& base, DWORD id);
    bool SetPassPoint(int i, const GPoint2d& pass, const GBase& base);
    bool SetPassPoint(int i, const GPoint2d& pass, const GBase& base, DWORD id);
    bool SetTopPass(int i, const GPoint3d& pass, const GBase& base);
    bool SetTopPass(int i, const GPoint3d& pass, const GBase& base, DWORD id);
    bool SetBottomPass(int i, const GPoint3d& pass, const GBase& base);
    bool SetBottomPass(int i, const GPoint3d& pass, const GBase& base, DWORD id);

    // ---- radius and ratio ----
    bool SetRadius(int i, double r, const GBase& base);
    bool SetRatio(int i, double ratio, const GBase& base);
    bool SetTopRadius(int i, double r, const GBase& base);
    bool SetBottomRadius(int i, double r, const GBase& base);

    // ---- whole outline ----
    bool IsEnabled(const GBase& base) const;
    void ChangeBase(const GBase& from, const GBase& to);
    void ChangeAngle(const SRadian& a);
    void SetAngle(const SRadian& a, const GPoint2d& centre, const GBase& base);
    void MirrorBy(const GVector3d& normal, const GPoint3d& point, const GBase& base);
    void MoveBy(const GPoint3d& d, const GBase& base);
    void Update(const GBase& base);

private:
    GFrame3d WholeLine(const GBase& base, bool top) const;
    GFrame3d EdgeLine(int i, const GBase& base, bool top) const;
    // The global 3-D top or bottom arc of edge i (which must have it).
    GCircle3d ChordArc(int i, const GBase& base, bool top) const;
    LCircle3d* ChordArcOf(int i, bool top) const;
    // Moves the pass point of edge i's top (bottom) arc; see SetTopPass.
    bool SetChordPass(int i, const GPoint3d& pass, const GBase& base, bool top);
    bool SetPlanPass(int i, const GPoint3d& pass, const GBase& base, bool top);
    bool InsertChordCircle(int i, const GPoint3d& pass, const GBase& base, DWORD id, bool top);
    bool SetEndPoint(int i, const GPoint3d& p, const GBase& base, bool top);

    std::vector<localWallFrame> m_Points;
    int m_nType = kSpiral;
    SRadian m_Angle;
    bool m_bLoop = false;
};

// The axis of a plan arc for an outline angle: (cos a, sin a).
inline GVector2d WallArcAxis(const SRadian& a) { return GVector2d(a, false); }
