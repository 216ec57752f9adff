// SInputData: the input part of a building: its schedules, its elements
// bound to them, and the time the input was last changed.
#pragma once

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "platform/core/afx.h"

class SBuildingData;

class SInputData : public CObject {
    DECLARE_SERIAL(SInputData)

public:
    static constexpr int kVersion = 12;

    explicit SInputData(SBuildingData* building = nullptr);
    SInputData(SBuildingData* building, const SInputData* source);
    SInputData(const SInputData&) = delete;
    SInputData& operator=(const SInputData&) = delete;
    ~SInputData() override = default;

    SBuildingData* GetBuilding() const { return m_pBuilding; }
    SList& GetList() { return m_List; }
    const SList& GetList() const { return m_List; }
    SMaterials& GetMaterials() { return m_Materials; }
    const SMaterials& GetMaterials() const { return m_Materials; }
    const COleDateTime& GetUpdate() const { return m_Update; }
    void SetUpdate(const COleDateTime& t) { m_Update = t; }

    // Fills the floor list from the building's floor counts and puts the
    // default settings in place; true.
    bool Create(const SBuildingData* building);
    // The same from the counts: basement floors, floors above ground, floors
    // from the roof floor up and floors (from the lowest) with slab and
    // foundation levels.
    bool Create(int basement, int aboveGround, int penthouse, int foundation);

    // The other part's schedules, elements and update time; no element kind
    // chosen for the next new element.
    void CopyData(const SInputData* source);
    void Initialize();

    // Version 12: schedules, elements, update time. Version 11 carried an
    // error-log record after the update time, which is read and dropped.
    void Serialize(CArchive& ar) override;

private:
    // Members are destroyed in reverse order: the elements before the
    // schedules they refer to.
    SList m_List;
    SMaterials m_Materials;
    COleDateTime m_Update;
    SBuildingData* m_pBuilding = nullptr;
};
