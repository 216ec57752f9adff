// The settings of the work under and around a building's concrete: sub-base
// names and specifications, broken-stone and leveling-concrete thicknesses by
// part index, the soils of backfill and heap fill, and the working-space
// table (width and slope of the working space by excavation depth).
#pragma once

#include "material/lists/listio.h"
#include "morv/containers.h"
#include "platform/core/object.h"

class SMaterial;

class SUnderConcreteList : public CObject {
    friend class SList;

public:
    enum { kParts = 9 };
    // Update bits: 0-8 broken stone by part, 10-18 leveling concrete by part.
    enum : DWORD { kWorkAreaUpdated = 0x100000, kNamesUpdated = 0x200000 };

    // One row of the working-space table: up to this depth, this width and slope.
    class WorkArea {
    public:
        double m_dUpperLimit = 0.0;
        double m_dWidth = 0.0;
        double m_dSlope = 0.0;
        WorkArea() = default;
        WorkArea(double limit, double width, double slope) : m_dUpperLimit(limit), m_dWidth(width), m_dSlope(slope) {}
        bool operator==(const WorkArea& o) const {
            return m_dUpperLimit == o.m_dUpperLimit && m_dWidth == o.m_dWidth && m_dSlope == o.m_dSlope;
        }
        bool operator!=(const WorkArea& o) const { return !(*this == o); }
        void Serialize(CArchive& ar, int version);
    };

    SUnderConcreteList() = default;
    SUnderConcreteList(const SUnderConcreteList& o) : CObject() { CopyFields(o); }
    SUnderConcreteList& operator=(const SUnderConcreteList& o) {
        if (this != &o) CopyFields(o);
        return *this;
    }

    // ---- values (part, fill and row indexes are the caller's to keep valid) ----
    double GetBrokenStoneThickness(int part) const { return m_dBrokenStone[part]; }
    double GetLevelingConcreteThickness(int part) const { return m_dLevelingConcrete[part]; }
    CStringW GetLevelingGroundName() const { return m_strLevelingGround; }
    CStringW GetBrokenStoneName() const { return m_strBrokenStone; }
    CStringW GetLevelingConcreteName() const { return m_strLevelingConcrete; }
    CStringW GetLevelingConcreteSpec() const { return m_strLevelingConcreteSpec; }
    CStringW GetLevelingMoldName() const { return m_strLevelingMold; }
    CStringW GetLevelingMoldSpec() const { return m_strLevelingMoldSpec; }
    CStringW GetInsulationName() const { return m_strInsulation; }
    CStringW GetInsulationSpec() const { return m_strInsulationSpec; }
    CStringW GetVapourproofName() const { return m_strVapourproof; }
    CStringW GetVapourproofSpec() const { return m_strVapourproofSpec; }
    int GetFillEarth(int fill) const { return m_nFillEarth[fill]; }
    int GetWorkAreaSize() const { return static_cast<int>(m_WorkAreas.GetSize()); }
    double GetWorkAreaUpperLimit(int row) const { return m_WorkAreas[row].m_dUpperLimit; }
    double GetWorkAreaWidth(int row) const { return m_WorkAreas[row].m_dWidth; }
    double GetWorkAreaSlope(int row) const { return m_WorkAreas[row].m_dSlope; }
    // The width and slope for an excavation depth; nothing is written
    // without rows.
    void GetWorkArea(double depth, double& width, double& slope) const;

    // ---- setters ----
    bool SetBrokenStoneThickness(int part, double t);
    bool SetLevelingConcreteThickness(int part, double t);
    bool SetLevelingGroundName(const CStringW& name) { return SetName(m_strLevelingGround, name); }
    bool SetBrokenStoneName(const CStringW& name) { return SetName(m_strBrokenStone, name); }
    bool SetLevelingConcreteName(const CStringW& name) { return SetName(m_strLevelingConcrete, name); }
    bool SetLevelingMoldName(const CStringW& name) { return SetName(m_strLevelingMold, name); }
    bool SetInsulationName(const CStringW& name) { return SetName(m_strInsulation, name); }
    bool SetVapourproofName(const CStringW& name) { return SetName(m_strVapourproof, name); }
    bool SetLevelingConcreteSpec(const CStringW& spec) { return SetSpec(m_strLevelingConcreteSpec, spec); }
    bool SetLevelingMoldSpec(const CStringW& spec) { return SetSpec(m_strLevelingMoldSpec, spec); }
    bool SetInsulationSpec(const CStringW& spec) { return SetSpec(m_strInsulationSpec, spec); }
    bool SetVapourproofSpec(const CStringW& spec) { return SetSpec(m_strVapourproofSpec, spec); }
    bool SetFillEarth(int fill, int kind);
    bool SetWorkAreaWidth(int row, double w);
    bool SetWorkAreaSlope(int row, double s);
    bool SetWorkAreaUpperLimit(int row, double limit);
    bool InsertWorkArea(int row, double limit);
    bool RemoveWorkArea(int row);

    bool IsBrokenStoneUpdated(int part) const { return (m_dwUpdate & (1u << part)) != 0; }
    bool IsLevelingConcreteUpdated(int part) const { return (m_dwUpdate & (1u << (10 + part))) != 0; }
    bool IsWorkAreaUpdated() const { return (m_dwUpdate & kWorkAreaUpdated) != 0; }
    bool IsUpdated() const { return m_dwUpdate != 0; }

    void Initialize();
    void SetDefaultSettings();
    void SetDefaultWorkArea();

    // ---- names of indexes ----
    static CStringW GetPartName(int part);
    static CStringW GetFillName(int fill);
    static CStringW GetEarthName(int kind);
    static int fromBaseParts(int baseParts);
    static int fromParts(int parts);
    // The part index of an element by its class (earthwork_from.cpp).
    static int from(const SMaterial* element);

    void Serialize(CArchive& ar) override;

private:
    void ReleaseUpdate() { m_dwUpdate = 0; }
    bool SetName(CStringW& field, const CStringW& name);
    bool SetSpec(CStringW& field, const CStringW& spec);
    bool SetThickness(double* values, int part, double t, int bit);
    void CopyFields(const SUnderConcreteList& o);

    double m_dBrokenStone[kParts] = {};
    double m_dLevelingConcrete[kParts] = {};
    CStringW m_strLevelingGround;
    CStringW m_strBrokenStone;
    CStringW m_strLevelingConcrete;
    CStringW m_strLevelingConcreteSpec;
    CStringW m_strLevelingMold;
    CStringW m_strLevelingMoldSpec;
    CStringW m_strInsulation;
    CStringW m_strInsulationSpec;
    CStringW m_strVapourproof;
    CStringW m_strVapourproofSpec;
    SArray<WorkArea> m_WorkAreas;
    int m_nFillEarth[2] = {1, 1};
    DWORD m_dwUpdate = 0;
};
