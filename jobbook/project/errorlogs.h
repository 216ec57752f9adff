// SErrorLogs: a building's calculation error records.
// Its record belongs to its own reader; until that is in place storing or
// loading the record raises the archive's generic error rather than writing
// or reading wrong bytes.
#pragma once

#include "platform/core/afx.h"

class SBuildingData;

class SErrorLogs : public CObject {
    DECLARE_SERIAL(SErrorLogs)

public:
    explicit SErrorLogs(SBuildingData* building = nullptr) : m_pBuilding(building) {}
    SErrorLogs(SBuildingData* building, const SErrorLogs* source) : m_pBuilding(building) { CopyData(source); }
    SErrorLogs(const SErrorLogs&) = delete;
    SErrorLogs& operator=(const SErrorLogs&) = delete;
    ~SErrorLogs() override = default;

    SBuildingData* GetBuilding() const { return m_pBuilding; }
    void CopyData(const SErrorLogs*) {}
    void Serialize(CArchive& ar) override;

private:
    SBuildingData* m_pBuilding = nullptr;
};
