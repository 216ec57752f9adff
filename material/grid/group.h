// SGroup: a box standing on a floor, divided into a grid of 1 to 15 cells
// along each axis, whose grid points are the base points of its members.
//
// P is the bottom corner (the grid's origin), Q the top corner; the x and y
// boundary lists hold distances from P along the axes u and v, the z list
// the levels above P, in millimetres (mode 0) or as shares of the box's
// height (mode 1, proportional).
//
// Pick IDs: grid point (i, j, k) = i + 16j + 256k, height handle
// 0x800000 + the same; lines 0x1000000+e for the edges e 0..7 (bottom face
// 0..3, vertical edges 4..7); texts 0x2000000+t the storey heights; the
// group 0x3000000. Flag bit 0x10000 locks the membership.
#pragma once

#include "material/element/material.h"

class SGroup : public SMaterial {
    DECLARE_SERIAL(SGroup)

public:
    static constexpr DWORD kRecordVersion = 11;
    static constexpr DWORD kLockBit = 0x10000u;

    SGroup();
    SGroup(const SGroup&) = delete;
    SGroup& operator=(const SGroup& o);

    static DWORD MakePointID(int i, int j, int k) {
        return static_cast<DWORD>(k) << 8 | static_cast<DWORD>(j) << 4 | static_cast<DWORD>(i);
    }
    int GetMode() const { return m_nMode; }
    bool SetMode(int mode);
    bool IsLockGroup() const { return (m_dwFlag & kLockBit) != 0; }
    void SetLockGroup(bool lock);
    bool NewDirect(const GPoint3d& p, const GPoint3d& q, int mode, int nx, int ny, int nz, const double* xs,
                   const double* ys, const double* zs);
    bool SetGrid(int nx, int ny, int nz, const double* xs, const double* ys, const double* zs);
    bool SetHeight(double h);
    bool MoveDirect(const GPoint2d& p, const SRadian& angle);
    void RemoveAllGroup();
    const SArray<double>& GetX() const { return m_X; }
    const SArray<double>& GetY() const { return m_Y; }
    const SArray<double>& GetZ() const { return m_Z; }

    // ---- the element interface ----
    void Serialize(CArchive& ar) override;
    int GetBaseParts() const override { return 21; }
    bool IsMaking() const override { return true; }
    SArray<DWORD> GetIDs(int mode, int kind) const override;
    SArray<DWORD> GetMenuIDs(DWORD id) const override;
    SArray<DWORD> MovePointIDs() const override;
    SArray<DWORD> ReferToPointIDs() const override;
    GPoint3d GetPoint(DWORD id) const override;
    GFrame3d GetLine(DWORD id) const override;
    CStringW GetText(DWORD id) const override;
    bool IsTopHeightEnabled() const override { return true; }
    bool IsBottomHeightEnabled() const override { return true; }
    double GetTopHeight() const override;
    double GetBottomHeight() const override;
    CRect GetTextRect(DWORD id, const SView& view) const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    bool IsHit(const SView& view, const CRect& rect) const override;
    DWORD IsHit(const SView& view, const CPoint& point) const override;
    DWORD New(const GPoint3d& p) override;
    using SMaterial::New;
    void MakeObject() override {}
    void MakeObject(SObject*, int, int) override {}
    void PostUpdate() override;
    void AddChild(SMaterial* child) override;
    void RemoveChild(SMaterial* child) override;
    bool SetParts(int code) override;
    bool SetFloorID(DWORD id) override;
    bool SetParent(SMaterial*, SMaterial*) override { return true; }
    bool SetParentPointID(DWORD pointID, DWORD parentPointID) override;
    void SelectText(DWORD id, const SView& view) override;
    bool SetText(DWORD id, const CStringW& text) override;
    bool SetAngle(const SRadian& angle, const GPoint3d& centre) override;
    bool SetTopHeight(double h) override;
    bool SetBottomHeight(double h) override;
    bool SetSlopeType(int) override { return Touch(); }
    bool SetSlopeAngle(const SRadian&) override { return Touch(); }
    bool SetSlopeValue(double) override { return Touch(); }
    bool SetCurve(DWORD, const GPoint3d&) override { return Touch(); }
    bool SetRadius(DWORD, double) override { return Touch(); }
    bool SetRatio(DWORD, double) override { return Touch(); }
    bool AddPoint(DWORD id, const GPoint3d& p) override;
    bool RemovePoint(DWORD id, const GPoint3d& p) override;
    SMaterial& operator=(const SMaterial& o) override;

protected:
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectPoint(DWORD id, const GPoint3d&, bool) override {
        m_dwFixPointID = id;
        return id;
    }
    DWORD SelectLine(DWORD, const GPoint3d&, bool) override { return 0x3000000u; }
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return Touch(), id; }
    using SMaterial::MoveMaterial;
    DWORD MoveMaterial(DWORD id, const GPoint3d& p, bool flag) override;
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return Touch(), id; }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return Touch(), id; }

private:
    bool Touch() {
        SetUpdate(true);
        return true;
    }
    struct Box {
        GPoint3d P, Q;
        GPoint2d u, v;  // plan axes
        double a = 0, b = 0, h = 0;
    };
    // withBase: the axes include the base angle (the editing operations);
    // without it they follow the element angle alone (points, lines, texts
    // and drawing).
    Box Geometry(bool withBase) const;
    double Level(const Box& box, int k) const;
    GPoint3d GridPoint(const Box& box, int i, int j, int k) const;
    bool ChildrenAccept() const;
    int CommonParts() const;
    void StoreCorners(const GPoint3d& P, const GPoint3d& Q);
    double FloorBottom() const;

public:
    LPoint3d m_Bottom;
    LPoint3d m_Top;
    SArray<double> m_X;
    SArray<double> m_Y;
    SArray<double> m_Z;
    int m_nMode = 1;
};
