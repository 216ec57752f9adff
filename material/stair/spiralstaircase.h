// SSpiralStaircase: the spiral staircase. Its walking line is a plan arc
// (the spiral line) that climbs from the start point at the foot of the
// flight to the end point at its head; the flight has a flat lower landing,
// the steps and a flat upper landing, its treads and risers pieces of rings
// about the arc's centre. The stair width is the going of one step along the
// spiral line, the nose length the distance along it from the start point to
// the first riser; the hollow is not used. The two edges of the flight lie
// at signed offsets from the spiral line, the left one negative.
#pragma once

#include "material/stair/staircase.h"
#include "object/circle.h"

class SSpiralStaircase : public SStaircase {
    DECLARE_SERIAL(SSpiralStaircase)

public:
    static constexpr DWORD kRecordVersion = 11;

    SSpiralStaircase();
    ~SSpiralStaircase() override = default;
    SSpiralStaircase(const SSpiralStaircase&) = delete;
    SSpiralStaircase& operator=(const SSpiralStaircase& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;

    // The flight's line in world coordinates with what follows from it.
    struct Walk {
        GPoint3d A, B;       // start and end point
        GCircle3d line;      // the spiral line
        double sigma = 1.0;  // +1 counter-clockwise, -1 clockwise
        double phiA = 0.0, phiB = 0.0;  // polar angles (from +x) of A and B about the centre
        double sweep = 0.0;  // from A to B in the direction of ascent, in [0, 2pi)
        double inner = 0.0, outer = 0.0;  // radii of the two edges
        // The polar angle turned by a in the direction of ascent.
        double Turn(double phi, double a) const { return phi + sigma * a; }
        // The plan point at the polar angle and radius about the centre.
        GPoint3d At(double phi, double radius, double z) const;
    };
    Walk GetWalk() const { return WalkOf(GetBase()); }
    Walk WalkOf(const GBase& base) const;
    Walk WalkOf(const GPoint3d& A, const GPoint3d& B, const GCircle3d& line) const;
    // The foot below the head, an inner edge of radius 100 or more and the
    // steps on the line.
    bool IsValid(const Walk& w) const { return IsValid(w, GetNoseLength()); }
    bool IsValid(const Walk& w, double noseLength) const;

    // ---- overrides ----
    void Serialize(CArchive& ar) override;
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> MovePointIDs() const override { return {}; }
    SArray<DWORD> ReferToPointIDs() const override { return {}; }
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD) const override { return GFrame3d(); }
    CStringW GetText(DWORD id) const override;
    double GetTopHeight() const override { return m_End.ToGlobal(GetBase()).z; }
    double GetBottomHeight() const override { return m_Start.ToGlobal(GetBase()).z; }
    double GetRadius(DWORD) const override { return m_Spiral.radius; }
    CRect GetTextRect(DWORD id, const SView& view) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    using SMaterial::MakeObject;
    void MakeObject(SObject* solid, int kind, int flag) override;
    void PostUpdate() override;
    bool IsEnabledUpdateParent(const GBase& base) const override { return IsValid(WalkOf(base)); }
    void PostUpdateParent(const GBase&) override {}
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD id, const SView& view) override;
    bool SetText(DWORD id, const CStringW& text) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double h) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD, double) override { return false; }
    SMaterial& operator=(const SMaterial& o) override;
    void Mirroring(const SMaterial& source, const GPoint3d& p, const GPoint3d& q, const GVector3d& v) override;
    DWORD SelectLine(DWORD, const GPoint3d&, bool) override { return MakeMaterialID(0); }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    using SMaterial::MoveMaterial;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;

    // Members in the order of the original layout.
    LPoint3d m_Start;
    LPoint3d m_End;
    LCircle3d m_Spiral;
    double m_dLeftOffset = 0.0;   // negative: left of the direction of ascent
    double m_dRightOffset = 0.0;  // positive: right of it

private:
    // The point where the text of a width sits.
    GPoint3d TextPoint(DWORD id, const SView& view) const;
    // The solid (spiralstaircase_solid.cpp).
    struct Build;
    void MakeSoffit(SObject* solid, const Build& b, double rIn, double rOut) const;
    void MakeSteps(SObject* solid, const Build& b) const;
    void MakeRampTop(SObject* solid, const Build& b) const;
    void MakeUnderground(SObject* solid, const Build& b, int kind) const;
    // The body of a flight whose run winds a full turn or more, built in
    // pieces of less than a turn each.
    void MakeWound(SObject* solid, const Build& b, int code) const;
};
