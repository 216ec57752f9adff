// SBuildingReference: what a database building keeps beside its input part:
// the underlay drawings and the extended materials of its element container
// (pointers, not owned) and copies of its extended others records (owned).
// Its record belongs to its own reader; until that is in place storing or
// loading the record raises the archive's generic error rather than writing
// or reading wrong bytes.
#pragma once

#include "material/element/material.h"
#include "platform/core/afx.h"

class SBuildingReference : public CObject {
    DECLARE_SERIAL(SBuildingReference)

public:
    SBuildingReference() = default;
    SBuildingReference(const SBuildingReference&) = delete;
    SBuildingReference& operator=(const SBuildingReference&) = delete;
    ~SBuildingReference() override { ClearExtendedOthers(); }

    void CopyData(const SBuildingReference* source);

    const SPArray<SMaterial>& GetUnderlayData() const { return m_Underlays; }
    const SPArray<SMaterial>& GetExtendedMaterialsData() const { return m_ExtendMaterials; }
    const SPArray<CObject>& GetExtendedOthersData() const { return m_ExtendOthers; }
    void SetUnderlayData(const SPArray<SMaterial>& underlays) { m_Underlays.Copy(underlays); }
    void SetExtendedMaterialsData(const SPArray<SMaterial>& materials) { m_ExtendMaterials.Copy(materials); }
    // Keeps copies of the records.
    void SetExtendedOthersData(const SPArray<CObject>& records);

    void Serialize(CArchive& ar) override;
    // The older record that building property blocks below version 11 carried.
    void SerializeOld(CArchive& ar);

private:
    void ClearExtendedOthers();

    SPArray<SMaterial> m_Underlays;
    SPArray<SMaterial> m_ExtendMaterials;
    SPArray<CObject> m_ExtendOthers;
};
