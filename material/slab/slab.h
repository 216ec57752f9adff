// SSlab: what every cast-in-place slab shares: how its top is sloped, which
// face tapers, how its edges are cut (eaves), extra thicknesses on top and
// bottom with the extra solid built from them, and the binding to a row of
// the slab schedule. The variants store these members in their own records
// and build their solids through the four-argument MakeObject.
#pragma once

#include <vector>

#include "material/element/material.h"

class kivSlabList;

class SSlab : public SMaterial {
    DECLARE_SERIAL(SSlab)

public:
    SSlab();
    ~SSlab() override;
    SSlab(const SSlab&) = delete;
    // Same-class copy: the common part, the slab members and the variant's
    // own members (through the virtual assignment); owned solids are copied.
    SSlab& operator=(const SSlab& o) {
        operator=(static_cast<const SMaterial&>(o));
        return *this;
    }

    // ---- slab members ----
    int GetTaperedType() const { return m_nTaperedType; }
    int GetEavesTop() const { return m_nEavesTop; }
    int GetEavesBottom() const { return m_nEavesBottom; }
    double GetExtraTop() const { return m_dExtraTop; }
    double GetExtraBottom() const { return m_dExtraBottom; }
    bool SetTaperedType(int type);
    bool SetEavesType(int top, int bottom);
    bool SetEavesTop(int top) { return SetEavesType(top, m_nEavesBottom); }
    bool SetEavesBottom(int bottom) { return SetEavesType(m_nEavesTop, bottom); }
    bool SetExtraTop(double t) { return SetExtra(m_dExtraTop, t); }
    bool SetExtraBottom(double t) { return SetExtra(m_dExtraBottom, t); }
    // The part of the finished body within the slab's plain thickness; null
    // while both extra thicknesses are zero.
    const SObject* GetExtraObject() const { return m_pExtraObject; }

    // The schedule row of the element's list ID; null when none.
    const kivSlabList* GetSlabData() const;

    // The mean of the points, coordinate by coordinate; the origin for none.
    static GPoint3d ComputeCenter(const std::vector<GPoint3d>& points);
    // A slab row marked deleted that an element of this list ID uses stays:
    // the mark is cleared; true when it was set (the slabs and the precast
    // slabs, which take their rows from the slab schedule, answer so).
    static bool KeepRow(SList* list, DWORD listID);

    // ---- overrides ----
    CStringW GetListName(DWORD listID) const override;
    CStringW GetListSize(DWORD listID) const override;
    using SMaterial::GetListName;
    using SMaterial::GetListSize;
    int GetBaseParts() const override;
    bool CancelDeleteList() override;
    bool IsUpdate() const override;
    bool IsMaking() const override;
    bool IsMakeObject(int kind) const override { return kind == kBody; }
    SArray<DWORD> GetListIDs() const override;
    void Draw(CDC* dc, const SView& view, int mode) const override;
    using SMaterial::New;
    DWORD New(const GPoint3d& p) override;
    void MakeOthersObject() override;
    void PostUpdate() override { SMaterial::PostUpdate(); }
    bool SetListID(DWORD id) override;
    bool SetFloorID(DWORD id) override;
    SMaterial& operator=(const SMaterial& o) override;

    // Builds the solid of a kind; extras says whether the extra top and
    // bottom thicknesses belong to it. The bare slab builds nothing.
    using SMaterial::MakeObject;
    virtual void MakeObject(SObject* /*solid*/, int /*kind*/, int /*flag*/, bool /*extras*/) {}

    // Members in the order of the original layout.
    int m_nSlopeType = 0;
    int m_nTaperedType = 0;
    int m_nEavesTop = 1;
    int m_nEavesBottom = 0;
    double m_dExtraTop = 0.0;
    double m_dExtraBottom = 0.0;
    SObject* m_pExtraObject = nullptr;  // owned

protected:
    // What the slab variants answer by default: selecting gives the pick ID
    // back (a point becomes the fixed one), moves that change nothing mark
    // the element updated and give the ID back.
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectPoint(DWORD id, const GPoint3d&, bool) override {
        m_dwFixPointID = id;
        return id;
    }
    DWORD SelectLine(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MovePoint(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveMaterial(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return TouchID(id); }
    using SMaterial::MoveMaterial;

    // The offsets of the top and the underside from the top surface, along
    // the surface's downward normal, at the start (thick) end and at the end
    // of a slab whose thickness runs from t0 to t1: a tapered type 0 lowers
    // the top at the end by t0 - t1, type 1 tapers the underside. The extra
    // thicknesses count when asked for.
    struct SectionOffsets {
        double startTop, startBottom, endTop, endBottom;
    };
    SectionOffsets GetSectionOffsets(double t0, double t1, bool extras) const;
    // The answers of a variant without lines or texts: an empty open line
    // and the rectangle of an empty text at the origin.
    static GFrame3d EmptyLine();
    static CRect EmptyTextRect(const SView& view);

    // Marks the element updated and gives true, or the pick ID given.
    bool Touch() {
        SetUpdate(true);
        return true;
    }
    DWORD TouchID(DWORD id) {
        SetUpdate(true);
        return id;
    }

private:
    bool SetExtra(double& field, double t);
};
