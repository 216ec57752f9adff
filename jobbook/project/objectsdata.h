// SObjectsData: a building's generated objects of one estimation kind: the
// solid groups made by the calculation.
// Its full record (update tables, entity lists, solid groups) belongs to its
// own reader; until that is in place storing or loading the record raises
// the archive's generic error rather than writing or reading wrong bytes.
#pragma once

#include "object/solids.h"
#include "platform/core/afx.h"

class SBuildingData;

class SObjectsData : public CObject {
    DECLARE_SERIAL(SObjectsData)

public:
    static constexpr int kGroups = 10;

    explicit SObjectsData(SBuildingData* building = nullptr) : m_pBuilding(building) {}
    SObjectsData(SBuildingData* building, const SObjectsData* source);
    SObjectsData(const SObjectsData&) = delete;
    SObjectsData& operator=(const SObjectsData&) = delete;
    ~SObjectsData() override = default;

    SBuildingData* GetBuilding() const { return m_pBuilding; }
    // Solid group 0..9; null for any other index.
    SObjects* GetObjects(int group) { return group >= 0 && group < kGroups ? &m_Objects[group] : nullptr; }
    const SObjects* GetObjects(int group) const {
        return group >= 0 && group < kGroups ? &m_Objects[group] : nullptr;
    }

    void CopyData(const SObjectsData* source);
    void Serialize(CArchive& ar) override;

private:
    SObjects m_Objects[kGroups];
    SBuildingData* m_pBuilding = nullptr;
};
