// SNormalSlab: the ordinary cast-in-place slab. A closed plan outline
// (straight edges and arcs) relative to the element's base, a top surface
// fixed by two slope points (a plane or a circular slope), the thickness of
// its slab type, and the earthwork options that decide whether an
// excavation, leveling concrete and broken stone are built under it.
//
// Handles: vertex i 2i, pass point of arc edge i 2i + 1, rectangle handles
// 0x800000 + k (k 0..7, the outline's bounding rectangle in its angle),
// slope points 0xc00000 and 0xc00001, edges 0x1000000 + i, the slope line
// 0x1c00000 and the element 0x3000000.
#pragma once

#include <vector>

#include "material/slab/slab.h"
#include "object/lframe2d.h"
#include "object/lines.h"

namespace slabgeom {
struct SlabFrame;
}

class SNormalSlab : public SSlab {
    DECLARE_SERIAL(SNormalSlab)

public:
    static constexpr DWORD kRecordVersion = 14;
    // Handle ranges.
    static constexpr DWORD kRectHandle = 0x800000u;
    static constexpr DWORD kSlopePoint1 = 0xc00000u;
    static constexpr DWORD kSlopePoint2 = 0xc00001u;
    static constexpr DWORD kSlopeLine = 0x1c00000u;
    static constexpr DWORD kElementHandle = 0x3000000u;
    // Edit modes.
    enum { kRectangleMode = 1, kVertexMode = 2 };
    // Earthwork option bits of the flag word; each counts only with kEarthWork.
    enum OptionBit : DWORD {
        kEarthWork = 1u << 16,
        kExtraExcavation = 1u << 17,
        kLevelingConcrete = 1u << 18,
        kInsulation = 1u << 19,
        kVapourproof = 1u << 20,
        kBrokenStone = 1u << 21,
        kSlopeExcavation = 1u << 23,
    };

    SNormalSlab();
    ~SNormalSlab() override;
    SNormalSlab(const SNormalSlab&) = delete;
    SNormalSlab& operator=(const SNormalSlab& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    void Serialize(CArchive& ar) override;

    // ---- earthwork options ----
    bool IsEarthWork() const { return (m_dwFlag & kEarthWork) && m_nSlopeType != 1; }
    bool IsExtraExcavated() const { return Option(kExtraExcavation); }
    bool IsLevelingConcrete() const { return Option(kLevelingConcrete); }
    bool IsInsulation() const { return Option(kInsulation); }
    bool IsVapourproof() const { return Option(kVapourproof); }
    bool IsBrokenStone() const { return Option(kBrokenStone); }
    bool IsSlopeExcavated() const { return Option(kSlopeExcavation); }
    void SetEarthWork(bool b);
    void SetExcavateExtra(bool b);
    void SetLevelingConcrete(bool b);
    void SetInsulation(bool b);
    void SetVapourproof(bool b);
    void SetBrokenStone(bool b);
    void SetExcavateSlope(bool b);

    // ---- data ----
    const LFrame2d& GetLocalFrame() const { return m_Frame; }
    const LPoint3d& GetSlopePoint1() const { return m_SlopePoint1; }
    const LPoint3d& GetSlopePoint2() const { return m_SlopePoint2; }
    bool IsMirrored() const { return m_bMirrored; }
    double GetOffset() const { return m_dOffset; }
    void SetOffset(double offset);
    // The outline in global coordinates.
    GFrame2d GetFrame() const;
    // The global outline flattened into a closed chain of segments.
    SLines2d ConverFrameToLine() const;
    // The global slope points.
    GPoint3d GetP1() const;
    GPoint3d GetP2() const;
    // The height of a plan point on the plane through the slope points.
    double GetPlaneHeight(const GPoint2d& q) const;

    // ---- creation ----
    using SSlab::New;
    DWORD New(const GPoint3d& p) override;
    DWORD New(const GPoint3d& q1, const GPoint3d& q2, const GPoint3d& q3, const GPoint3d& q4) override;
    DWORD New(const std::vector<GPoint3d>& points) override;
    // A slab from a global outline and two slope points; bare skips the
    // shared slab creation steps.
    DWORD AddNewSub(const GFrame2d& frame, const GPoint3d& p1, const GPoint3d& p2, bool bare);
    bool NewDirect(const GFrame2d& frame, const GPoint3d& p1, const GPoint3d& p2, int mode, double extraTop,
                   double extraBottom);
    bool NewDirect(const SRectangle& rect, const GPoint3d& p1, const GPoint3d& p2, int mode, double extraTop,
                   double extraBottom);

    // ---- the element interface ----
    bool IsUpdate() const override;
    bool IsMaking() const override;
    bool IsMakeObject(int kind) const override;
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> GetListIDs() const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override;
    DWORD GetParentPointID(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD) const override { return CStringW(); }
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return false; }
    double GetTopHeight() const override;
    double GetBottomHeight() const override { return 0.0; }
    int GetSlopeType() const override { return m_nSlopeType; }
    SRadian GetSlopeAngle() const override;
    double GetSlopeValue() const override;
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    bool IsEditModeEnabled() const override { return true; }
    int GetEditMode() const override { return m_nEditMode; }
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    bool IsHit(const SView& view, const CRect& rect) const override { return SMaterial::IsHit(view, rect); }
    DWORD IsHit(const SView& view, const CPoint& point) const override { return SMaterial::IsHit(view, point); }
    GFrame2d GetSubFrame2d() const override { return GetFrame(); }
    void MakeObject(SObject* solid, int kind, int flag) override { MakeObject(solid, kind, flag, true); }
    void MakeObject() override { SMaterial::MakeObject(); }
    void MakeObject(SObject* solid, int kind, int flag, bool extras) override;
    bool IsEnabledUpdateParent(const GBase& base) const override;
    void PostUpdateParent(const GBase& base) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD, const SView&) override {}
    bool SetText(DWORD, const CStringW&) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double) override { return false; }
    bool SetSlopeType(int type) override;
    bool SetSlopeAngle(const SRadian& a) override;
    bool SetSlopeValue(double v) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double k) override;
    bool SetEditMode(int mode) override;
    SObject* GetObjectW(int kind) override;
    const SObject* GetObjectW(int kind) const override;
    SMaterial& operator=(const SMaterial& o) override;
    void Mirroring(const SMaterial& source, const GPoint3d& p, const GPoint3d& q, const GVector3d& d) override;
    int GetMaterialIndex() const override { return 1; }

    // Members in the order of the original layout.
    bool m_bMirrored = false;
    LFrame2d m_Frame;
    LPoint3d m_SlopePoint1;
    LPoint3d m_SlopePoint2;
    int m_nEditMode = kVertexMode;  // a defined mode before creation or loading
    SObject* m_pExcavation = nullptr;    // owned, kind 1
    SObject* m_pLevelingConcrete = nullptr;  // owned, kind 2
    SObject* m_pBrokenStone = nullptr;   // owned, kind 3
    double m_dOffset = 0.0;

protected:
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override;
    void MoveMaterial(const GPoint3d& v) override;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override;
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override;

private:
    bool Option(DWORD bit) const { return (m_dwFlag & kEarthWork) && (m_dwFlag & bit); }
    void SetOptionBit(DWORD bit, bool b, bool refile);
    void FileSolids();
    // The outline's global bounding rectangle in its angle.
    SRectangle GetFrameRect() const;
    // Sets both slope points from global positions.
    void SetSlopePoints(const GPoint3d& p1, const GPoint3d& p2);
    void MoveAll(const GPoint3d& v);
    bool CanNewDirect(const GPoint3d& p1, const GPoint3d& p2, int mode, double extraTop, double extraBottom) const;
    void ApplyNewDirect(const GPoint3d& p1, const GPoint3d& p2, int mode, double extraTop, double extraBottom);
    // Whether every child accepts the element's current base.
    bool ChildrenAcceptBase() const;
    // The solid builders (normalslab_solid.cpp, normalslab_earth.cpp).
    void MakePrism(SObject* solid, const slabgeom::SlabFrame& f, bool extras) const;
    void MakeClippedBox(SObject* solid, const slabgeom::SlabFrame& f, bool extras) const;
    void MakeCircular(SObject* solid, const slabgeom::SlabFrame& f, bool extras) const;
    void MakeExcavation(SObject* solid, const slabgeom::SlabFrame& f, bool extras) const;
    void MakeLayer(SObject* solid, const slabgeom::SlabFrame& f, int kind, bool extras) const;
    void DrawSlopeArrow(CDC* dc, const SView& view) const;
};
