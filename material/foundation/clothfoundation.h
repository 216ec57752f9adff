// SClothFoundation: the strip (continuous) footing laid along an axis, a
// plan polyline with optional arcs, open or closed, whose vertex heights are
// the footing's bottom. The cross-section comes from a strip section row of
// the foundation schedule: its rectangle gives the band across the axis,
// value 4 the height of the vertical edges, value 5 that of the sloped top
// rising to the flat top of the element's top width. The base position says
// whether the axis runs along the low edge (0), the section's origin line
// (1) or the high edge (2). After each update the footing lowers the
// columns standing in its band onto its axis.
#pragma once

#include <vector>

#include "material/foundation/foundation.h"
#include "material/kit/mitre.h"
#include "object/lframe3d.h"

class SClothFoundation : public SFoundation {
    DECLARE_SERIAL(SClothFoundation)

public:
    static constexpr int kRecordVersion = 13;
    static constexpr DWORD kSectionHandle = 0x800000u;
    static constexpr DWORD kRubbleHandle = 0xC00000u;

    SClothFoundation();

    // ---- own data ----
    int GetBasePosition() const { return m_nBasePosition; }
    double GetTopWidth() const { return m_dTopWidth; }
    bool SetTopWidth(double w);
    const LFrame3d& GetLocalFrame() const { return m_Frame; }
    const LFrame3d& GetRememberedFrame() const { return m_Remembered; }
    // The global foundation axis.
    void GetShape(GFrame3d& g) const { g = m_Frame.ToGlobal(GetBase()); }
    GFrame3d GetShape() const { return m_Frame.ToGlobal(GetBase()); }
    bool IsLoop() const { return m_Frame.IsLoop(); }
    void SetLoop(bool on);

    // The band and top limits across the axis for the row's rectangle.
    struct Band {
        double uL = 0.0, uH = 0.0, tL = 0.0, tH = 0.0;
    };
    Band GetBand(const SRect2d& rect) const;

    // ---- solids ----
    void MakeObject(SObject* solid, int kind, int flag) override;
    void MakeObject() override { SMaterial::MakeObject(); }
    void MakeRubbleObject(SObject* solid) const override;

    // ---- the column connection ----
    bool ConnectTo(SColumn* column) override;
    void ConnectColumn();
    bool ConnectColumn(SColumn* column, const GFrame3d& axis, const SRect2d& band);
    using SFoundation::ConnectColumn;

    // ---- the element interface ----
    int GetType() const override { return 1; }
    bool IsUpdate() const override;
    SArray<DWORD> GetIDs(int viewType, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> GetListIDs() const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override;
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD id) const override;
    bool IsTopHeightEnabled() const override { return false; }
    bool IsBottomHeightEnabled() const override { return true; }
    double GetTopHeight() const override { return 0.0; }
    double GetBottomHeight() const override;
    int GetSlopeType() const override { return 3; }
    double GetSlopeValue() const override { return 0.0; }
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    // Places the footing on an axis given in global coordinates (top width
    // 400, side and concrete on, lid and bottom off).
    bool NewDirect(const GFrame3d& axis, int basePosition);
    void PostUpdate() override;
    bool IsEnabledUpdateParent(const GBase& base) const override { return m_Frame.IsEnabled(base); }
    void PostUpdateParent(const GBase& base) override { m_Frame.Update(base); }
    bool SetListID(DWORD id) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD id, const SView& view) override;
    bool SetText(DWORD id, const CStringW& text) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double) override { return false; }
    bool SetBottomHeight(double h) override;
    bool SetSlopeType(int) override;
    bool SetSlopeAngle(const SRadian&) override;
    bool SetSlopeValue(double) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double k) override;
    void SetRubble(bool on) override;
    bool SetRubbleBottom(double h) override;
    void BorderChanged() override { m_Remembered = m_Frame; }
    SMaterial& operator=(const SMaterial& o) override;
    void Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) override;
    void Serialize(CArchive& ar) override;

    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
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
    int SegmentCount() const { return m_Frame.IsLoop() ? m_Frame.GetSize() : m_Frame.GetSize() - 1; }
    bool IsArcSegment(int i) const { return i >= 0 && i < m_Frame.GetLineSize() && m_Frame.IsCircle(i); }
    // The lowest global z of the axis (its bounding box).
    double LowestZ() const;
    // The body's and the earthwork's builders.
    void MakeBody(SObject* solid, const GFrame3d& g, const kivFoundationList& row) const;
    void MakeExcavation(SObject* solid, const GFrame3d& g, const Band& band, double lc, double bs) const;
    void MakeLayer(SObject* solid, const GFrame3d& g, const Band& band, double ht, double hb) const;

    LFrame3d m_Frame;
    int m_nBasePosition = 1;
    double m_dTopWidth = 0.0;
    LFrame3d m_Remembered;
};

// Whether a plan point lies in the band from uL to uH of a global axis:
// past the start plane of one of its tessellated pieces by more than
// 0.0001 and at most 0.0001 past its end plane (the joint planes at the
// axis vertices square to the bisectors). With piece, the index of the
// segment and the piece's two points are given back.
struct BandPiece {
    int segment = -1;
    GPoint3d a, b;
};
bool IsInBand(const GPoint2d& p, const GFrame3d& axis, double uL, double uH, BandPiece* piece = nullptr);
