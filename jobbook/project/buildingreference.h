// SBuildingReference: what a database building keeps beside its input part:
// the underlay elements and the extended materials of its element container
// (pointers, not owned), copies of its extended others records (owned) and
// five one-byte reference settings.
#pragma once

#include "material/element/material.h"
#include "platform/core/afx.h"

class SBuildingReference : public CObject {
    DECLARE_SERIAL(SBuildingReference)

public:
    static constexpr int kVersion = 104;
    static constexpr int kSettings = 5;
    static constexpr BYTE kUnset = 255;

    SBuildingReference() = default;
    SBuildingReference(const SBuildingReference& o) : CObject() { CopyData(&o); }
    SBuildingReference& operator=(const SBuildingReference& o) {
        CopyData(&o);
        return *this;
    }
    ~SBuildingReference() override { ClearExtendedOthers(); }

    // The five settings back to unset; the arrays stay.
    void Initialize();
    void CopyData(const SBuildingReference* source);

    BYTE GetSetting(int index) const { return m_Settings[index]; }
    void SetSetting(int index, BYTE value) { m_Settings[index] = value; }

    SPArray<SMaterial> GetUnderlayData() const { return m_Underlays; }
    SPArray<SMaterial> GetExtendedMaterialsData() const { return m_ExtendMaterials; }
    const SPArray<CObject>& GetExtendedOthersData() const { return m_ExtendOthers; }
    // An empty array keeps the pointers held; ClearUnderlayData empties them.
    void SetUnderlayData(SPArray<SMaterial> underlays);
    void ClearUnderlayData() { m_Underlays.RemoveAll(); }
    void SetExtendedMaterialsData(SPArray<SMaterial> materials) { m_ExtendMaterials.Copy(materials); }
    // Keeps copies of the records.
    void SetExtendedOthersData(const SPArray<CObject>& records);
    // Deletes the elements behind both pointer arrays and empties them: for a
    // part that was read and whose elements no container takes over.
    void DeleteElements();

    // Version 104 stored; versions below 100 hold the settings alone, 100 and
    // 101 an optional underlay block, 102 and 103 the extended materials as
    // well, 104 the extended others too. Loading appends to the arrays; the
    // elements read belong to whoever takes them from this part.
    void Serialize(CArchive& ar) override;
    // The record that older building property blocks carried: the same layout.
    void SerializeOld(CArchive& ar) { Serialize(ar); }

private:
    void ClearExtendedOthers();

    SPArray<SMaterial> m_Underlays;
    SPArray<SMaterial> m_ExtendMaterials;
    SPArray<CObject> m_ExtendOthers;
    BYTE m_Settings[kSettings] = {kUnset, kUnset, kUnset, kUnset, kUnset};
};
