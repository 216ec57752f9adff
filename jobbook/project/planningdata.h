// SPlanningData: a building's plan drawings and drawing sheets.
// Its record belongs to its own reader; until that is in place storing or
// loading the record raises the archive's generic error rather than writing
// or reading wrong bytes.
#pragma once

#include "platform/core/afx.h"

class SBuildingData;

class SPlanningData : public CObject {
    DECLARE_SERIAL(SPlanningData)

public:
    explicit SPlanningData(SBuildingData* building = nullptr) : m_pBuilding(building) {}
    SPlanningData(SBuildingData* building, const SPlanningData* source) : m_pBuilding(building) { CopyData(source); }
    SPlanningData(const SPlanningData&) = delete;
    SPlanningData& operator=(const SPlanningData&) = delete;
    ~SPlanningData() override = default;

    SBuildingData* GetBuilding() const { return m_pBuilding; }
    void CopyData(const SPlanningData*) {}
    void Serialize(CArchive& ar) override;

private:
    SBuildingData* m_pBuilding = nullptr;
};
