// The floor list of a building order: its floors with their kind (how the
// formwork is priced) and the quantities measured per floor, laid out from
// four floor counts, kept archived in the building's [FloorInfo] column.
#pragma once

#include "morv/containers.h"
#include "platform/core/archive.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"

// One floor of the list.
class kivFloorInfo {
public:
    enum Kind { General = 0, SemiGeneral = 1, Copy = 2, SemiCopy = 3 };

    kivFloorInfo() = default;
    kivFloorInfo(CStringW name, int kind, DWORD linkedFloorID)
        : m_dwFloorID(linkedFloorID), m_strName(std::move(name)), m_nKind(kind) {}

    // Equal IDs, names and kinds, and quantities within 0.0001.
    bool operator==(const kivFloorInfo& other) const;
    bool operator!=(const kivFloorInfo& other) const { return !(*this == other); }

    CStringW GetTypeText(bool brief) const;
    // One entry of an archive of `version`.
    void Serialize(CArchive& ar, int version);

    DWORD m_dwFloorID = 0x7FFFFFFF;  // the model's floor this entry stands for
    CStringW m_strName;
    int m_nKind = General;
    double m_dArea = 0;
    double m_dCastSpace = 0;         // formwork area, m²
    double m_dConcreteVolume = 0;    // m³
    double m_dReinforcedWeight = 0;  // t
};

class SFloorInfo : public SArray<kivFloorInfo> {
    DECLARE_SERIAL(SFloorInfo)

public:
    static constexpr int kVersion = 11;

    SFloorInfo() = default;
    SFloorInfo(const SFloorInfo& other) = default;
    SFloorInfo& operator=(const SFloorInfo& other) = default;

    bool operator==(const SFloorInfo& other) const;
    bool operator!=(const SFloorInfo& other) const { return !(*this == other); }

    void Initialize();
    // Appends the default rows of the counts (penthouses, floors from the
    // top down, extra rows of the lowest floors); false for impossible counts.
    bool Create(int penthouses, int floors, int basements, int foundations, bool kinds);
    void Serialize(CArchive& ar) override;

    int Add(CStringW name, int kind, DWORD linkedFloorID);
    // Moves entry `from` to stand right before the entry now at `to`.
    bool Move(int from, int to);
    bool FindFloor(DWORD linkedFloorID, int& index) const;
    bool FindFloor(const char16_t* name, int& index) const;
    // Sums over the entries of a kind (0x7FFFFFFF: all entries).
    double GetCastSpace(int kind) const;
    double GetConcreteVolume(int kind) const;
    double GetReinforcedWeight(int kind) const;
    // Unlinks every entry; true when one was linked.
    bool ReleaseRelation();

    static CStringW GetTypeText(int kind, bool brief);

    int m_nPH = 0;
    int m_nFL = 0;
    int m_nBF = 0;
    int m_nFF = 0;

private:
    double Sum(int kind, double kivFloorInfo::*quantity) const;
};
