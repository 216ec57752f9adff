// SObjectsData: what an estimation computed for one basis (actual or
// standard) and what the viewers show without recomputing it: the solid
// groups of the building, the counted points and measured segments of the
// count and length statements, and one update table per solid group.
//
// Solid groups: 0 concrete bodies, 1 bodies not divided by span, 2 bodies
// divided by span, 3 excavation, 4 backfill, 5 heap fill, 6 levelling
// concrete, 7 broken stone, 8 rubble, 9 held in memory only.
// Entity lists: 0 foundation pieces, 1 foundation lengths, 2 column pieces,
// 3 column lengths, 4 girder lengths, 5 wall lengths, 6 other pieces,
// 7 other lengths, 8 opening pieces, 9 handrail lengths, 10 step lengths,
// 11 drain ranges, 12 precast girder lengths.
#pragma once

#include "jobbook/project/entityitems.h"
#include "jobbook/project/previousupdate.h"
#include "object/solids.h"
#include "platform/core/afx.h"

class SBuildingData;

class SObjectsData : public CObject {
    DECLARE_SERIAL(SObjectsData)

public:
    static constexpr int kVersion = 16;
    static constexpr int kGroups = 10;
    static constexpr int kStoredGroups = 9;
    static constexpr int kStoredTables = 8;
    static constexpr int kEntityLists = 13;

    explicit SObjectsData(SBuildingData* building = nullptr) : m_pBuilding(building) {}
    // A deep copy of the source for another building.
    SObjectsData(SBuildingData* building, const SObjectsData* source);
    SObjectsData(const SObjectsData&) = delete;
    SObjectsData& operator=(const SObjectsData&) = delete;
    ~SObjectsData() override;

    SBuildingData* GetBuilding() const { return m_pBuilding; }
    // Solid group 0..9; null for any other index.
    SObjects* GetObjects(int group) { return group >= 0 && group < kGroups ? &m_Objects[group] : nullptr; }
    const SObjects* GetObjects(int group) const {
        return group >= 0 && group < kGroups ? &m_Objects[group] : nullptr;
    }
    // Update table 0..9 (table n belongs to solid group n); null otherwise.
    SPreviousUpdate* GetUpdate(int table) { return table >= 0 && table < kGroups ? &m_Update[table] : nullptr; }
    const SPreviousUpdate* GetUpdate(int table) const {
        return table >= 0 && table < kGroups ? &m_Update[table] : nullptr;
    }
    // Entity list 0..12 of points (lists 0, 2, 6, 8) or segments (the
    // others); null for an index of the other kind or out of range.
    SEntityPoints* GetEntityPoints(int list);
    const SEntityPoints* GetEntityPoints(int list) const;
    SEntitySegments* GetEntitySegments(int list);
    const SEntitySegments* GetEntitySegments(int list) const;
    static bool IsPointList(int list) { return list == 0 || list == 2 || list == 6 || list == 8; }

    void Initialize();
    void CopyData(const SObjectsData* source);
    void Serialize(CArchive& ar) override;

private:
    void DeleteGroup(int group);
    void LoadOld(CArchive& ar, int version);
    void ConvertOldFaces();

    SObjects m_Objects[kGroups];
    // Points and segments, indexed by list number through GetEntity*.
    SEntityPoints m_Points[4];
    SEntitySegments m_Segments[9];
    SPreviousUpdate m_Update[kGroups];
    SBuildingData* m_pBuilding = nullptr;
};
