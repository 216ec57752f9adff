// SType0Others: the free-form others element. Its plan shape is a closed
// outline of straight and arc edges; its upper face lies on the plane of two
// top reference points and its lower face on that of two bottom reference
// points. The outline and the points are stored relative to the element's
// base.
#pragma once

#include "material/others/others.h"
#include "object/lframe2d.h"

class SType0Others : public SOthers {
    DECLARE_SERIAL(SType0Others)

public:
    static constexpr DWORD kRecordVersion = 13;
    // Point indices of the rectangle handles and reference points.
    static constexpr DWORD kRectHandle = 0x800000;
    static constexpr DWORD kTop1 = 0xC00000, kTop2 = 0xC00001, kBottom1 = 0xC00002, kBottom2 = 0xC00003;
    static constexpr DWORD kTopSlopeLine = 0x1C00000, kBottomSlopeLine = 0x1C00002;
    enum EditMode { kRectangleMode = 1, kPolygonMode = 2 };

    SType0Others();
    SType0Others(const SType0Others&) = delete;

    void Serialize(CArchive& ar) override;
    SMaterial& operator=(const SMaterial& o) override;
    SType0Others& operator=(const SType0Others& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // ---- fixed answers ----
    int GetType() const override { return 0; }
    int GetMaterialIndex() const override { return 2; }
    bool IsMaking() const override { return true; }
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return true; }
    bool IsEditModeEnabled() const override { return true; }
    int GetEditMode() const override { return m_nEditMode; }
    SArray<DWORD> GetListIDs() const override { return {}; }
    CStringW GetListName(DWORD) const override { return CStringW(); }
    CStringW GetListSize(DWORD) const override { return CStringW(); }
    CStringW GetText(DWORD) const override { return CStringW(); }
    bool SetListID(DWORD) override { return true; }
    bool SetText(DWORD, const CStringW&) override;

    // ---- slopes and heights ----
    int GetTopSlopeType() const { return m_nTopSlopeType; }
    int GetBottomSlopeType() const { return m_nBottomSlopeType; }
    bool SetTopSlopeType(int) { return false; }
    bool SetBottomSlopeType(int) { return false; }
    SRadian GetTopSlopeAngle() const;
    SRadian GetBottomSlopeAngle() const;
    double GetTopSlopeValue() const;
    double GetBottomSlopeValue() const;
    bool SetTopSlopeAngle(const SRadian& a);
    bool SetBottomSlopeAngle(const SRadian& a);
    bool SetTopSlopeValue(double v);
    bool SetBottomSlopeValue(double v);
    int GetSlopeType() const override;
    SRadian GetSlopeAngle() const override;
    double GetSlopeValue() const override;
    bool SetSlopeType(int type) override;
    bool SetSlopeAngle(const SRadian& a) override;
    bool SetSlopeValue(double v) override;
    DWORD GetActiveSlope() const { return m_dwActiveSlope; }
    double GetTopHeight() const override;
    double GetBottomHeight() const override;
    bool SetTopHeight(double z) override;
    bool SetBottomHeight(double z) override;
    double GetOffset() const { return m_dOffset; }
    bool SetOffset(double d);
    // Heights of the top and bottom planes at a plan point.
    double GetTopHeightAt(const GPoint2d& p) const;
    double GetBottomHeightAt(const GPoint2d& p) const;

    // ---- points and lines ----
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override { return MovePointIDs(); }
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    DWORD GetParentPointID(DWORD id) const override;
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    GFrame2d GetSubFrame2d() const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;

    // ---- creation and editing ----
    DWORD New(const GPoint3d& p) override;
    DWORD AddSubNew(const GFrame2d& outline, const GPoint3d& a, const GPoint3d& b) override;
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double k) override;
    bool SetEditMode(int mode) override;
    bool SetAngle(const SRadian& a, const GPoint3d& c) override;
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD id, DWORD parentPointID) override;
    bool IsEnabledUpdateParent(const GBase& base) const override;
    void PostUpdateParent(const GBase& base) override;
    void Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) override;
    void Draw(CDC* dc, const SView& view, int mode) const override;

    // ---- solids ----
    using SOthers::MakeObject;
    void MakeObject(SObject* solid, int kind, int flag) override;

    // ---- stored data ----
    const LFrame2d& GetFrame() const { return m_Frame; }
    const LPoint3d& GetReferencePoint(int i) const { return *RefPoint(i); }

protected:
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;

private:
    // Reference points 0..3: top 1, top 2, bottom 1, bottom 2.
    const LPoint3d* RefPoint(int i) const;
    LPoint3d* RefPoint(int i) { return const_cast<LPoint3d*>(static_cast<const SType0Others*>(this)->RefPoint(i)); }
    GPoint3d RefGlobal(int i) const;
    void SetRefGlobal(int i, const GPoint3d& g);
    // The plane of a pair (0 top, 2 bottom).
    double PlaneHeightAt(int first, const GPoint2d& p) const;
    SRadian SlopeAngle(int first) const;
    double SlopeValue(int first) const;
    bool SetSlopeAngleOf(int first, const SRadian& a);
    bool SetSlopeValueOf(int first, int type, double v);
    void MovePair(int first, const GPoint3d& d);
    SRectangle OutlineRect() const;
    void MoveRectHandle(int k, const GPoint3d& p);
    bool IsVertexIndex(int index) const { return index < 0x800000 && index % 2 == 0; }

    LFrame2d m_Frame;
    int m_nEditMode = 0;
    DWORD m_dwActiveSlope = kTop1;
    int m_nTopSlopeType = 0;
    int m_nBottomSlopeType = 0;
    LPoint3d m_Top1, m_Top2, m_Bottom1, m_Bottom2;
    double m_dOffset = 0.0;
};
