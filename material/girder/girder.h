// SGirder: the reinforced-concrete girder (beam). Its axis is a polyline
// with optional arcs, each vertex relative to a base point of its floor or
// parent; the girder's top runs along it. The section comes from the girder
// schedule cell of the floor and list ID: one section all along, or for the
// kinds with end sections (両端, 片端, 片持) sections that change along a
// one-edge straight girder, with haunches at its ends. The base position
// says whether the axis runs along the section's left edge (0), its middle
// (1) or its right edge (2). An extra rectangle (増打) widens the section on
// its four sides; the girder then also keeps the solid without it, drawn
// dotted in plan. Besides the body it builds excavation, leveling-concrete
// and broken-stone solids on floors that are not ordinary storeys.
#pragma once

#include <vector>

#include "material/element/material.h"
#include "material/kit/axisedit.h"
#include "material/lists/girder.h"
#include "object/lframe3d.h"
#include "object/rect.h"

class SGirder : public SMaterial {
    DECLARE_SERIAL(SGirder)

public:
    static constexpr int kRecordVersion = 14;
    static constexpr DWORD kSectionHandle = 0x800000u;  // six section edge points
    static constexpr DWORD kHaunchHandle = 0xC00000u;   // start and end haunch points
    static constexpr int kGirderPart = 3;               // part index in the earthwork settings
    enum : DWORD {
        kEarthWork = 1u << 16,
        kExtraExcavation = 1u << 17,
        kSlopeExcavation = 1u << 18,
        kBrokenStone = 1u << 19,
        kLevelingConcrete = 1u << 20,
    };
    // Schedule kinds.
    enum Kind { kFull = 0, kBothEnds = 1, kOneEnd = 2, kCantilever = 3, kSmallBeam = 4, kSmallCantilever = 5 };

    SGirder();
    ~SGirder() override;

    // ---- own data ----
    int GetBasePosition() const { return m_nBasePosition; }
    const SRect2d& GetExtraRect() const { return m_ExtraRect; }
    const LFrame3d& GetLocalFrame() const { return m_Frame; }
    bool IsLoop() const { return m_Frame.IsLoop(); }
    void SetLoop(bool on);
    int GetCurveType() const { return m_Frame.GetType(); }
    bool SetCurveType(int type);
    GFrame3d GetFrame() const { return m_Frame.ToGlobal(GetBase()); }
    void GetShape(GFrame3d& g) const { g = GetFrame(); }
    // The schedule cell of the girder's floor and list ID; null when none.
    const kivGirderData* GetData() const;
    // The four-point section outline of position 0 with the extra rectangle.
    GPoints2d GetExtraShape(const SRect2d& extra, bool bPosition) const;

    // ---- haunches ----
    bool IsEnableHounch() const;
    int GetHounchType() const;
    bool SetHounchType(int type);
    double GetHounchLength(int end) const;
    bool SetHounchLength(int end, double length);
    double GetHounchRatio(int end) const { return m_dHounchRatio[end != 0 ? 1 : 0]; }
    int GetStoredHounchType() const { return m_nHounchType; }

    // ---- extra thickness ----
    bool SetExtraLeft(double v);
    bool SetExtraTop(double v);
    bool SetExtraRight(double v);
    bool SetExtraBottom(double v);
    bool SetExtraRect(const SRect2d& r);

    // ---- options ----
    bool IsEarthWork() const;
    bool IsExtraExcavated() const;
    bool IsSlopeExcavated() const;
    bool IsBrokenStone() const;
    bool IsLevelingConcrete() const;
    void SetEarthWork(bool on);
    void SetExcavateExtra(bool on);
    void SetExcavateSlope(bool on);
    void SetBrokenStone(bool on);
    void SetLevelingConcrete(bool on);

    // ---- solids ----
    void MakeObject(SObject* solid, int kind, int flag, bool bExtra) const;
    const SObject* GetExtraObject() const { return m_pExtraObject; }

    // ---- the element interface ----
    CStringW GetListName(DWORD listID) const override;
    CStringW GetListSize(DWORD listID) const override;
    using SMaterial::GetListName;
    using SMaterial::GetListSize;
    int GetBaseParts() const override;
    bool CancelDeleteList() override;
    bool IsUpdate() const override;
    bool IsMaking() const override;
    bool IsMakeObject(int kind) const override;
    SArray<DWORD> GetIDs(int viewType, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> GetListIDs() const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override { return MovePointIDs(); }
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD) const override { return CStringW(); }
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return false; }
    double GetTopHeight() const override;
    double GetBottomHeight() const override { return 0.0; }
    int GetSlopeType() const override { return 3; }
    double GetSlopeValue() const override { return 0.0; }
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    DWORD MoveAddPointUL(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD New(const GPoint3d& p) override;
    DWORD New(const SView& view, GPoint3d p1, GPoint3d p2, GPoint3d p3) override;
    DWORD New(const GPoint3d& p1, GPoint3d p2) override;
    using SMaterial::New;
    // Places the girder on an axis given in global coordinates with the
    // formwork flags of New(point); false with fewer than two vertices.
    bool NewDirect(const GFrame3d& axis, int basePosition);
    SArray<DWORD> GetIDsFrame(int kind) const override;
    GPoint3d GetPointFrame(DWORD id) const override;
    bool CheckCircle(int a, int b) const override;
    void MakeObject(SObject* solid, int kind, int flag) override { MakeObject(solid, kind, flag, true); }
    void MakeObject() override { SMaterial::MakeObject(); }
    void MakeOthersObject() override;
    void PostUpdate() override;
    bool IsEnabledUpdateParent(const GBase& base) const override { return m_Frame.IsEnabled(base); }
    void PostUpdateParent(const GBase& base) override { m_Frame.Update(base); }
    bool SetListID(DWORD id) override;
    bool SetFloorID(DWORD id) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD, const SView&) override {}
    bool SetText(DWORD, const CStringW&) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double) override { return false; }
    bool SetSlopeType(int) override;
    bool SetSlopeValue(double) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    DWORD AddPointUL(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double q) override;
    bool CutJoint(DWORD) override { return false; }
    SObject* GetObjectW(int kind) override;
    const SObject* GetObjectW(int kind) const override;
    SMaterial& operator=(const SMaterial& o) override;
    SGirder& operator=(const SGirder& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }
    void Mirroring(const SMaterial& source, const GPoint3d& p, const GPoint3d& q, const GVector3d& v) override;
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
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return id; }

    // A station of the straight path: an axis point and the section
    // rectangle there (x across, y down from the axis).
    struct Station {
        GPoint3d p;
        double xL = 0.0, yT = 0.0, xR = 0.0, yB = 0.0;
    };
    // The stations of a one-edge straight girder from a to b; empty without
    // a row or for kinds and haunch types that give none.
    std::vector<Station> GetStations(const GPoint3d& a, const GPoint3d& b, bool bExtra) const;

private:
    SGirder(const SGirder&) = delete;
    int EdgeCount() const { return kit::AxisEdgeCount(m_Frame); }
    bool IsArcEdge(int i) const { return i >= 0 && i < m_Frame.GetLineSize() && m_Frame.IsCircle(i); }
    bool SetExtraSide(double SRect2d::*side, double v, int sign);
    // 3-D distance from vertex 0 to vertex 1 (global).
    double FirstEdgeLength() const;
    GPoint3d HaunchPoint(int end) const;
    GPoint3d SectionEdgePoint(int k) const;

    void MakeBody(SObject* solid, const GFrame3d& g, const kivGirderData& row, bool bExtra) const;
    void MakeEdgeBody(SObject* solid, const GFrame3d& g, const SRect2d& sect, double slope) const;
    void MakeLayer(SObject* solid, const GFrame3d& g, const kivGirderData& row, bool bExtra, double t, double b) const;
    void MakeExcavation(SObject* solid, const GFrame3d& g, const kivGirderData& row, bool bExtra, double lc,
                        double bs) const;
    // The places of the earthwork end pieces: point, outward plan direction
    // and station depth.
    struct EndPlace {
        GPoint3d q;
        GVector2d u;
        double yB = 0.0;
    };
    std::vector<EndPlace> EndPlaces(const std::vector<Station>& st, const GPoint3d& a, const GPoint3d& b) const;

    LFrame3d m_Frame;
    SRect2d m_ExtraRect;
    int m_nBasePosition = 1;
    int m_nHounchType = 0;
    double m_dHounchRatio[2] = {0.25, 0.25};
    SObject* m_pExtraObject = nullptr;
    SObject* m_pEarthObjects[3] = {nullptr, nullptr, nullptr};
};
