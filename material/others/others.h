// SOthers: the common base of the four "others" elements (miscellaneous
// concrete members). It adds to the element base a settable base parts code,
// the earthwork and sub-base options, the three earthwork solids beside the
// concrete body and the hollow-out parts check states, which travel only in
// the companion records (SExtendOthers) that the container writes.
#pragma once

#include <vector>

#include "material/element/material.h"
#include "object/solid.h"

class SOthersList;
class kivOthersList;

class SOthers : public SMaterial, public SHollowOutStates {
    DECLARE_SERIAL(SOthers)

public:
    // Option bits of the flag word.
    enum OptionBit : DWORD {
        kEarthWork = 1u << 16,
        kExcavateExtra = 1u << 17,
        kLevelingConcrete = 1u << 18,
        kInsulation = 1u << 19,
        kVapourproof = 1u << 20,
        kBrokenStone = 1u << 21,
        kMirrored = 1u << 22,  // type 3 only
        kExcavateSlope = 1u << 23,
    };
    static constexpr int kOthersBaseParts = 18;
    static constexpr int kOthersParts = 9;
    static constexpr int kEarthPartIndex = 8;  // the earthwork part index of others elements
    // Faces whose normal (y or z, pointing into the solid or the section's
    // down direction) reaches these are lids or bottoms; the values are the
    // stored ones, not the exact 2/√5 and √½.
    static constexpr double kLidLimit = -0.8944271809999158;
    static constexpr double kBottomLimit = 0.7071067711865475;

    SOthers();
    ~SOthers() override;
    SOthers(const SOthers&) = delete;

    // ---- overrides of the element base ----
    int GetBaseParts() const override { return m_nBaseParts; }
    bool CancelDeleteList() override;
    bool IsUpdate() const override;
    bool IsMaking() const override;
    bool IsMakeObject(int kind) const override;
    bool SetFloorID(DWORD id) override;
    SObject* GetObjectW(int kind) override;
    const SObject* GetObjectW(int kind) const override;
    SMaterial& operator=(const SMaterial& o) override;
    // The name of the others row with the ID; empty when none.
    CStringW GetListName(DWORD id) const override;
    void SelectText(DWORD, const SView&) override {}
    using SMaterial::SelectText;
    using SMaterial::MakeObject;

    // ---- own members ----
    bool SetBaseParts(int code);

    bool IsEarthWork() const { return (m_dwFlag & kEarthWork) != 0; }
    bool IsExtraExcavated() const { return IsOption(kExcavateExtra); }
    bool IsLevelingConcrete() const { return IsOption(kLevelingConcrete); }
    bool IsInsulation() const { return IsOption(kInsulation); }
    bool IsVapourproof() const { return IsOption(kVapourproof); }
    bool IsBrokenStone() const { return IsOption(kBrokenStone); }
    bool IsSlopeExcavated() const { return IsOption(kExcavateSlope); }

    void SetEarthWork(bool on) { SetOption(kEarthWork, on, true); }
    void SetExcavateExtra(bool on) { SetOption(kExcavateExtra, on, false); }
    void SetLevelingConcrete(bool on) { SetOption(kLevelingConcrete, on, true); }
    void SetInsulation(bool on) { SetOption(kInsulation, on, false); }
    void SetVapourproof(bool on) { SetOption(kVapourproof, on, false); }
    void SetBrokenStone(bool on) { SetOption(kBrokenStone, on, true); }
    void SetExcavateSlope(bool on) { SetOption(kExcavateSlope, on, false); }

    // An element not given states yet has every part checked: the defaults
    // its record in a store carries, and what a reopened model reads.
    std::vector<int> GetHollowOutPartsCheckStates() const override {
        return m_States.empty() ? std::vector<int>(kDefaultCount, 1) : m_States;
    }
    // Whether the element has states of its own (without copying them).
    bool HasHollowOutPartsCheckStates() const { return !m_States.empty(); }
    void SetHollowOutPartsCheckStates(const std::vector<int>& states, bool update) override;

    // The conversion step of records older than a type's current version:
    // broken stone on, and slope excavation wherever extra excavation was on.
    void SerializeOld(CArchive& ar);

protected:
    // Picks that only name the element or a handle, and drags that only
    // mark it, for every type.
    DWORD SelectMaterial(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectEtc(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD SelectText(DWORD id, const GPoint3d&, bool) override { return id; }
    DWORD MoveLine(DWORD id, const GPoint3d&, bool) override { return MarkOnly(), id; }
    DWORD MoveText(DWORD id, const GPoint3d&, bool) override { return MarkOnly(), id; }
    DWORD MoveEtc(DWORD id, const GPoint3d&, bool) override { return MarkOnly(), id; }
    // Marks the element updated; true.
    bool MarkOnly() {
        SetUpdate(true);
        return true;
    }

    // ---- helpers shared by the four types ----
    // The others schedule of the element's list; null without a list.
    SOthersList* OthersList() const;
    // The element's row; null when no row has the list ID.
    kivOthersList* OthersRow() const { return OthersRowByID(m_dwListID); }
    // The row of a list ID; null when none.
    kivOthersList* OthersRowByID(DWORD id) const;
    // The floor's type (0 for an unknown floor or without a list).
    int FloorType() const;
    // Face flags of a new element: lid off, bottom unless on a foundation
    // floor, side on; concrete on when asked.
    void SetNewFaceFlags(bool concrete);
    // The leveling concrete and broken stone thicknesses that apply (0 when
    // the option is off), from the earthwork settings of the element's part.
    void GetUnderThickness(double& leveling, double& brokenStone) const;
    // The working-space width and slope for a depth, each 0 unless its
    // option is on (or the settings hold no rows).
    void GetWorkArea(double depth, double& width, double& slope) const;
    // The list IDs of the rows of one row class of the others list, in order.
    SArray<DWORD> RowIDsOfClass(const CRuntimeClass* rowClass) const;
    // The element's row when it is of the row class; null otherwise.
    kivOthersList* OthersRowOf(const CRuntimeClass* rowClass) const;
    // Stores a list ID that names a row of the row class: false for any
    // other ID, true without a change for the current one.
    bool SetListIDOfClass(DWORD id, const CRuntimeClass* rowClass);
    // The element's own updated state, or its row of the class updated.
    bool IsUpdateWithRow(const CRuntimeClass* rowClass) const;
    // A closed frame as an open one ending where it starts (for polylines).
    static GFrame3d OpenedCopy(const GFrame3d& frame);
    // Clears the deferred-delete flag of the element's row; false when unset.
    bool CancelDeleteRow();
    // The base an element takes from a parent: the parent's own base, or
    // the floor's base without a parent.
    GBase ParentBase(const SMaterial* parent) const;
    // The new angle of an element mirrored across the plane through p1 and
    // p2 that contains v: (2θ − global angle) − base angle, θ the plan
    // direction of the plane's normal (returned in normal).
    SRadian MirroredAngle(const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v, GVector3d& normal) const;
    // The first of the element's point IDs (GetIDs mode 3, points) whose
    // position is p within 0.0001 in every coordinate; none when absent.
    DWORD FindPointID(const GPoint3d& p) const;
    // p reflected across the plane through a with unit normal n.
    static GPoint3d MirrorPoint(const GPoint3d& p, const GVector3d& n, const GPoint3d& a);
    // Reads the base parts code per the record's version: stored (current),
    // converted from the older numbering, or 18.
    void ReadBaseParts(CArchive& ar, bool stored, bool convert);

    bool IsOption(DWORD bit) const { return (m_dwFlag & kEarthWork) && (m_dwFlag & bit); }
    void SetOption(DWORD bit, bool on, bool changesSolids);

    int m_nBaseParts = kOthersBaseParts;
    // The body (m_pObject points at it) and the three earthwork solids, made
    // with the element (one allocation for the element and its solids).
    SObject m_Solids[4];
    std::vector<int> m_States;
};
