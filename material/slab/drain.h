// SDrain: a drain groove cut into the top of an ordinary slab. A plan path
// of straight segments and arcs relative to the element's base, a width, a
// depth and a signed offset from the path to the groove's right-hand edge
// (the groove spans the offsets from offset - width to offset). Always the
// child of the slab it lies in: its heights follow the slab's slope plane.
//
// Handles: vertex k 2k, pass point of arc segment k 2k + 1, segment k
// 0x1000000 + k, the offset text 0x2000000 and the element 0x3000000.
#pragma once

#include <utility>

#include "material/element/material.h"
#include "morv/containers.h"
#include "object/lframe2d.h"
#include "object/vector.h"

class SNormalSlab;

class SDrain : public SMaterial {
    DECLARE_SERIAL(SDrain)

public:
    static constexpr DWORD kRecordVersion = 14;
    static constexpr DWORD kTextHandle = 0x2000000u;
    static constexpr DWORD kElementHandle = 0x3000000u;
    static constexpr int kFaceDrain = 6;

    SDrain();
    ~SDrain() override;
    SDrain(const SDrain&) = delete;
    SDrain& operator=(const SDrain& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    void Serialize(CArchive& ar) override;

    // ---- data ----
    double GetWidth() const { return m_dWidth; }
    double GetDepth() const { return m_dDepth; }
    // The offset's size; its sign says on which side of the path the groove lies.
    double GetOffset() const;
    bool SetWidth(double w);
    bool SetDepth(double d);
    bool SetOffset(double v);
    // The path in global plan coordinates.
    GFrame2d GetFrame() const;
    void SetFrame(const GFrame2d& frame);
    // The path lifted onto the parent slab's slope plane; untouched without
    // an ordinary slab parent.
    void GetShape(GFrame3d& out) const;
    // The length along the path, following the slope plane.
    double GetLenght() const;
    void CalculateMirror();
    // The ordinary slabs of the floor that the drain touches, each with the
    // plan points where drain and slab meet; the parent's entry last.
    int GetSlabIDsIntersectingDrain(SArray<std::pair<GPoints2d, DWORD>>& out) const;
    // The parent as an ordinary slab; null otherwise.
    const SNormalSlab* ParentSlab() const;

    // ---- the element interface ----
    CStringW GetListName(DWORD) const override { return CStringW(u"-"); }
    CStringW GetListSize(DWORD) const override { return CStringW(u"-"); }
    using SMaterial::GetListName;
    using SMaterial::GetListSize;
    int GetBaseParts() const override { return 20; }
    bool CancelDeleteList() override { return false; }
    bool IsMaking() const override { return true; }
    bool IsMakeObject(int kind) const override { return kind == kBody; }
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> GetListIDs() const override { return {}; }
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override { return MovePointIDs(); }
    DWORD GetParentPointID(DWORD) const override { return kNone; }
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD id) const override;
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(); }
    double GetSlopeValue() const override { return 0.0; }
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    bool IsEditModeEnabled() const override { return false; }
    int GetEditMode() const override { return 0; }
    bool SetEditMode(int) override { return false; }
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    void MakeObject(SObject* solid, int kind, int flag) override;
    void MakeObject() override { SMaterial::MakeObject(); }
    bool IsEnabledUpdateParent(const GBase& base) const override { return m_Frame.IsEnabled(base); }
    void PostUpdateParent(const GBase& base) override { m_Frame.Update(base); }
    void PostUpdate() override {}
    bool SetParts(int) override { return false; }
    bool SetListID(DWORD) override { return true; }
    bool SetFloorID(DWORD id) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD id, const SView& view) override;
    bool SetText(DWORD id, const CStringW& text) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetSlopeType(int) override { return Touch(); }
    bool SetSlopeAngle(const SRadian&) override { return Touch(); }
    bool SetSlopeValue(double) override { return Touch(); }
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double k) override;
    SMaterial& operator=(const SMaterial& o) override;
    void Mirroring(const SMaterial& source, const GPoint3d& p, const GPoint3d& q, const GVector3d& d) override;
    bool CanPasteChildMaterial(const SView& view, const CPoint& point, DWORD floorID) override;
    void ChangeBaseForChildMaterial(const SMaterial* previousParent) override;
    void MoveChildMaterialPoint() override;

    // Members in the order of the original layout.
    LFrame2d m_Frame;
    double m_dWidth = 100.0;
    double m_dDepth = 50.0;
    double m_dOffset = 0.0;
    bool m_bMirrored = false;
    GPoint3d m_MirrorPoint1, m_MirrorPoint2;
    GVector3d m_MirrorVector{0.0, 0.0, 1.0};

protected:
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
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
    // The height of the parent slab's slope plane at a plan point; 0 without one.
    double PlaneZ(const GPoint2d& q) const;
    // Every vertex and pass point moved onto itself, tied again to its nearest base point.
    void Retie();
};
