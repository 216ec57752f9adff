// SSectorStaircase: the fan-shaped staircase, a straight flight profile swept
// along a circular arc. The outline is one arc edge from vertex 0 (start) to
// vertex 1 (end): the foot line of the flight. The flight climbs along the
// arc's right-hand normal, away from the centre on a counter-clockwise arc
// and towards it on a clockwise one. Here the stair width is the going of a
// step along that normal, the hollow how far each riser's foot lies behind
// its nosing and the nose length the distance from the outline to the
// first nosing.
#pragma once

#include "material/stair/staircase.h"
#include "object/lframe2d.h"

class SSectorStaircase : public SStaircase {
    DECLARE_SERIAL(SSectorStaircase)

public:
    // Written in the older layout; records of 11 and up are read in the current one.
    static constexpr DWORD kRecordVersion = 10;

    SSectorStaircase();
    ~SSectorStaircase() override;
    SSectorStaircase(const SSectorStaircase&) = delete;
    SSectorStaircase& operator=(const SSectorStaircase& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;

    // The outline in global terms; whether edge 0 carries its arc.
    GFrame2d GetOutline() const { return m_Outline.ToGlobal(GetBase()); }
    bool HasArc() const { return m_Outline.GetSize() >= 2 && m_Outline.IsCircle(0); }

    // ---- overrides ----
    void Serialize(CArchive& ar) override;
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> MovePointIDs() const override { return {}; }
    SArray<DWORD> ReferToPointIDs() const override { return {}; }
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD id) const override;
    double GetTopHeight() const override { return m_TopHeight.ToGlobal(GetBase()); }
    double GetBottomHeight() const override { return m_BottomHeight.ToGlobal(GetBase()); }
    double GetRadius(DWORD id) const override;
    bool IsEditModeEnabled() const override { return false; }
    int GetEditMode() const override { return 0; }
    CRect GetTextRect(DWORD id, const SView& view) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    using SMaterial::MakeObject;
    void MakeObject(SObject* solid, int kind, int flag) override;
    void PostUpdate() override;
    bool IsEnabledUpdateParent(const GBase& base) const override;
    void PostUpdateParent(const GBase&) override {}
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD id, const SView& view) override;
    bool SetText(DWORD id, const CStringW& text) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double h) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD, double) override { return Touch(); }
    bool SetEditMode(int) override { return false; }
    SMaterial& operator=(const SMaterial& o) override;
    void Mirroring(const SMaterial& source, const GPoint3d& a, const GPoint3d& b, const GVector3d& v) override;
    DWORD SelectLine(DWORD, const GPoint3d&, bool) override { return MakeMaterialID(0); }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    using SMaterial::MoveMaterial;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;

    // Members in the order of the original layout.
    LFrame2d m_Outline;
    SRadian m_SweepAngle;   // copied with the element, neither stored nor used
    bool m_bPlaced = true;  // false once placed by New; copied, neither stored nor used
    LHeight m_TopHeight;
    LHeight m_BottomHeight;

private:
    // The unit normal of the outline where the flight starts (right of the arc).
    GVector2d StartNormal(const GFrame2d& outline) const;
    // Where the nose-length text sits and the direction it runs in.
    GPoint3d TextPoint(const SView& view, GPoint3d* direction) const;
    // The solids (sectorstaircase_solid.cpp).
    struct Sweep;
    void MakeBody(SObject* solid, const Sweep& s) const;
    void MakeUnderground(SObject* solid, const Sweep& s, int kind) const;
};
