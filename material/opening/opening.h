// SOpening: a window or door opening in a wall (base parts code 19). It is
// always the child of a wall, its host, and sits on one edge of the host's
// plan line at a distance along that edge; its shape is a row of the
// opening schedule. Around the opening it keeps the clearances of the rough
// opening in the concrete (top, side and bottom gaps, blanks of a recess of
// a given depth, a drain board at the sill), from which it builds the
// cutting solid that the wall takes out of its body.
//
// Points: 0 the start of the outline, 1 the centre (the row's x = 0), 2 the
// end of the outline, all at the level of the opening's bottom. The element
// handle is 0x3000000; there are no texts or lines.
//
// Flag word bits of its own: 16 turned over (the row's shape mirrored along
// the wall), 17 inside out (the solid mirrored across the wall line), 18 the
// stored image of the mirrored switch.
#pragma once

#include "material/element/material.h"
#include "material/wall/wallopening.h"
#include "object/base.h"
#include "object/gframe2d.h"

class SWall;
class kivOpeningList;

class SOpening : public SMaterial, public SWallOpening, public SHostedHeight {
    DECLARE_SERIAL(SOpening)

public:
    static constexpr int kBaseParts = 19;
    static constexpr DWORD kRecordVersion = 12;
    enum OwnBit : DWORD { kTurnOver = 1u << 16, kInsideOut = 1u << 17, kMirrored = 1u << 18 };

    SOpening();
    ~SOpening() override;
    SOpening(const SOpening&) = delete;
    // Everything, the one-shot switches included.
    SOpening& operator=(const SOpening& o);

    void Serialize(CArchive& ar) override;

    // ---- clearances ----
    // Reported gaps: the inner gap while there is a recess, else the outer one.
    double GetTopGap() const;
    double GetTopBlank() const { return m_dTopOuterGap - m_dTopGap; }
    double GetSideGap() const;
    double GetSideBlank() const { return m_dSideOuterGap - m_dSideGap; }
    double GetBottomGap() const { return m_dBottomGap; }
    double GetDrainBoard() const { return m_dDrainBoard; }
    double GetDepth() const { return m_dDepth; }
    bool SetTopGap(double v);
    bool SetTopBlank(double v);
    bool SetSideGap(double v);
    bool SetSideBlank(double v);
    bool SetBottomGap(double v);
    bool SetDrainBoard(double v);
    // Up to the host wall's thickness less 30; refused without a host wall type.
    bool SetDepth(double v);

    // ---- switches ----
    bool IsTurnOver() const { return (m_dwFlag & kTurnOver) != 0; }
    bool IsInsideOut() const { return (m_dwFlag & kInsideOut) != 0; }
    bool IsMirrored() const { return m_bMirrored; }
    void SetTurnOver(bool b);
    void SetInsideOut(bool b);
    void SetCheckWallThickness(bool b) override { m_bCheckWallThickness = b; }
    void SetRotate(bool b) override { m_bRotate = b; }

    // ---- placement on the host ----
    const GFrame2d& GetFrame() const { return m_Frame; }
    GPoint3d GetCenterPoint() const { return GetPoint(1); }
    DWORD GetBasePointID() const { return m_dwBasePointID; }
    const LHeight& GetBottomLHeight() const { return m_BottomHeight; }
    double GetEdgeDistance() const { return m_dDistance; }
    DWORD GetOriginIndicator() const { return m_dwOrigin; }
    // Rebuilds the outline and centre from the host's plan line.
    void UpdateFrame();
    // Moves the opening onto the first edge of a new host (a wall split or
    // trimmed), at the place of p along it; placed by the next PostUpdate.
    bool ChangeParent(const SMaterial* oldParent, const SMaterial* newParent, const GPoint3d& p);

    // ---- quantities ----
    // The row's area counted on both wall faces.
    double GetOpeningSpace() const;
    // The row's area times the host wall's thickness.
    double GetOpeningVolume() const;
    // The host wall's thickness times the length of the row's outline
    // edges that take formwork.
    double GetShapeSpace() const;

    // ---- the wall's view of its openings ----
    int GetSectionIndex() const override { return m_nSectionIndex; }
    void SetSectionIndex(int index) override { m_nSectionIndex = index; }
    double GetSectionRatio() const override { return m_dRatio; }
    void SetSectionRatio(double ratio) override { m_dRatio = ratio; }
    void ChangeHeightBase(const GBase& from, const GBase& to) override { m_BottomHeight.ChangeBase(from, to); }

    // ---- the element interface ----
    int GetBaseParts() const override { return kBaseParts; }
    CStringW GetListName(DWORD listID) const override;
    CStringW GetListSize(DWORD listID) const override;
    using SMaterial::GetListName;
    using SMaterial::GetListSize;
    SArray<DWORD> GetListIDs() const override;
    bool CancelDeleteList() override;
    bool IsUpdate() const override;
    bool IsMaking() const override;
    bool IsMakeObject(int kind) const override { return kind == kBody; }
    void MakeObject() override { SMaterial::MakeObject(); }
    // flag 0 the cutting solid, 1 the finish reveals, others nothing.
    void MakeObject(SObject* solid, int kind, int flag) override;
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD) const override { return {}; }
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override;
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD) const override;
    CStringW GetText(DWORD) const override { return CStringW(); }
    CRect GetTextRect(DWORD id, const SView& view) const override;
    bool IsTopHeightEnabled() const override { return false; }
    bool IsBottomHeightEnabled() const override { return true; }
    double GetTopHeight() const override { return 0.0; }
    double GetBottomHeight() const override;
    bool SetTopHeight(double) override { return false; }
    bool SetBottomHeight(double z) override;
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(); }
    double GetSlopeValue() const override { return 0.0; }
    double GetRadius(DWORD) const override { return 0.0; }
    double GetRatio(DWORD) const override { return 0.0; }
    bool IsEditModeEnabled() const override { return false; }
    int GetEditMode() const override { return 0; }
    bool SetEditMode(int) override { return false; }
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetListID(DWORD id) override;
    bool SetFloorID(DWORD id) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    bool SetParts(int) override { return false; }
    bool AddPoint(DWORD, const GPoint3d&) override { return Touch(); }
    bool RemovePoint(DWORD, const GPoint3d&) override { return Touch(); }
    bool SetCurve(DWORD, const GPoint3d&) override { return Touch(); }
    bool SetRadius(DWORD, double) override { return Touch(); }
    bool SetRatio(DWORD, double) override { return Touch(); }
    bool SetSlopeType(int) override { return Touch(); }
    bool SetSlopeAngle(const SRadian&) override { return Touch(); }
    bool SetSlopeValue(double) override { return Touch(); }
    bool SetText(DWORD, const CStringW&) override { return Touch(); }
    void SelectText(DWORD, const SView&) override {}
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    void PostUpdate() override;
    bool IsEnabledUpdateParent(const GBase&) const override { return true; }
    void PostUpdateParent(const GBase&) override {}
    void GetIndexPointSection(GPoint2d v) override;
    void SetDistanceSection() override;
    void SetOriginPoint(int origin, int edge) override;
    void Mirroring(const SMaterial& source, const GPoint3d& a, const GPoint3d& b, const GVector3d& n) override;
    SMaterial& operator=(const SMaterial& o) override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    bool IsHit(const SView& view, const CRect& rect) const override { return SMaterial::IsHit(view, rect); }
    DWORD IsHit(const SView& view, const CPoint& point) const override { return SMaterial::IsHit(view, point); }

    // ---- links to the host and the schedules ----
    // The host wall; null without one.
    const SWall* GetHost() const;
    // The opening type row of the list ID; null when absent.
    const kivOpeningList* GetOpeningData() const;
    // The base that the bottom height refers to: the host wall's own base
    // (the floor's without a host).
    GBase HostBase() const;
    // The thickness of the host wall's type row; 0 without one.
    double HostThickness() const;

protected:
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    using SMaterial::MoveMaterial;
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }

private:
    bool Touch() {
        SetUpdate(true);
        return true;
    }
    DWORD TouchID(DWORD id) {
        SetUpdate(true);
        return id;
    }
    // The bottom height takes the host base point nearest in space to p
    // and the level z.
    void ReferBottomHeight(const GBase& base, const GPoint3d& p, double z);
    void CopyFields(const SOpening& o);

public:
    // Members in the order of the original layout.
    int m_nSectionIndex = 0;
    double m_dRatio = 0.0;
    LHeight m_BottomHeight;
    DWORD m_dwBasePointID = 0;
    GFrame2d m_Frame;
    GPoint2d m_Center;
    double m_dTopGap = 20.0;
    double m_dTopOuterGap = 20.0;
    double m_dSideGap = 15.0;
    double m_dSideOuterGap = 15.0;
    double m_dBottomGap = 90.0;
    double m_dDrainBoard = 0.0;
    double m_dDepth = 0.0;
    bool m_bMirrored = false;
    bool m_bRotate = false;
    double m_dEdgeLength = 0.0;
    double m_dDistance = 0.0;
    double m_dDistanceToEnd = 0.0;
    DWORD m_dwOrigin = kNone;
    bool m_bCheckWallThickness = false;
    bool m_bKeepIndex = false;
    // The host wall's thickness when the place began to be kept from an end
    // of the edge; a kept place is drawn to it (not stored).
    double m_dKeptThickness = 0.0;
};
