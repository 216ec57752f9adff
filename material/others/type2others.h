// SType2Others: the others element of constant cross-section run along a
// path (parapets, slab steps, waterproofing ledges, free sections). The
// element stores the path and a placement; the section comes from its
// Type2 row of the others schedule.
#pragma once

#include "material/others/others.h"
#include "object/lframe3d.h"

class kivOthersList2;
struct Type2Sweep;  // the prepared frame and section of one build

class SType2Others : public SOthers {
    DECLARE_SERIAL(SType2Others)

public:
    static constexpr DWORD kRecordVersion = 13;
    static constexpr DWORD kSectionPoint = 0x800000;  // six section reference points follow

    SType2Others();
    SType2Others(const SType2Others&) = delete;

    void Serialize(CArchive& ar) override;
    SMaterial& operator=(const SMaterial& o) override;
    SType2Others& operator=(const SType2Others& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // ---- fixed answers ----
    int GetType() const override { return 2; }
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return true; }
    int GetSlopeType() const override { return 3; }
    SRadian GetSlopeAngle() const override { return SRadian(); }
    double GetSlopeValue() const override { return 0.0; }
    bool IsEditModeEnabled() const override { return false; }
    int GetEditMode() const override { return 0; }
    bool SetEditMode(int) override { return false; }
    CStringW GetText(DWORD) const override { return CStringW(); }
    CRect GetTextRect(DWORD id, const SView& view) const override;
    DWORD GetParentPointID(DWORD) const override { return kNone; }

    // ---- schedule ----
    SArray<DWORD> GetListIDs() const override;
    CStringW GetListSize(DWORD id) const override;
    bool SetListID(DWORD id) override;
    bool IsUpdate() const override;

    // ---- points and lines ----
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override { return MovePointIDs(); }
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    int GetFixPoints(GPoints2d& points, DWORD id) const override;
    double GetTopHeight() const override;
    double GetBottomHeight() const override { return GetTopHeight(); }
    double GetRadius(DWORD id) const override;
    double GetRatio(DWORD id) const override;
    bool IsLoop() const { return m_Frame.IsLoop(); }
    void GetShape(GFrame3d& out) const { m_Frame.ToGlobal(out, GetBase()); }
    int GetPlacement() const { return m_nPlacement; }
    const LFrame3d& GetFrame() const { return m_Frame; }

    // ---- creation and editing ----
    DWORD New(const GPoint3d& p) override;
    bool NewDirect(const GFrame3d& frame, int placement);
    bool SetParent(SMaterial* oldParent, SMaterial* newParent) override;
    bool SetParentPointID(DWORD id, DWORD parentPointID) override;
    bool IsEnabledUpdateParent(const GBase& base) const override { return m_Frame.IsEnabled(base); }
    void PostUpdateParent(const GBase& base) override { m_Frame.Update(base); }
    bool SetAngle(const SRadian& a, const GPoint3d& c) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double h) override { return SetTopHeight(h); }
    bool SetSlopeType(int) override { return MarkOnly(); }
    bool SetSlopeAngle(const SRadian&) override { return MarkOnly(); }
    bool SetSlopeValue(double) override { return MarkOnly(); }
    bool SetText(DWORD, const CStringW&) override { return MarkOnly(); }
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    bool SetCurve(DWORD id, const GPoint3d& p) override;
    bool SetRadius(DWORD id, double r) override;
    bool SetRatio(DWORD id, double r) override;
    void SetLoop(bool loop);
    void Mirroring(const SMaterial& source, const GPoint3d& a, const GPoint3d& b, const GVector3d& v) override;
    void Draw(CDC* dc, const SView& view, int mode) const override;

    // ---- solids ----
    using SOthers::MakeObject;
    void MakeObject(SObject* solid, int kind, int flag) override;

protected:
    DWORD SelectPoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD SelectLine(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;

private:
    kivOthersList2* Row() const;
    // How far the section's x origin lies from the frame line.
    double Shift(const SRect2d& section) const;
    SRect2d SectionRect() const;
    GPoint3d SectionPoint(int k) const;
    void MakeBody(SObject* solid, const Type2Sweep& sweep) const;
    void MakeEarthwork(SObject* solid, int kind, const Type2Sweep& sweep) const;

    int m_nPlacement = 1;
    LFrame3d m_Frame;
};
