#include "jobbook/project/buildingreference.h"

#include "material/element/extendothers.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SBuildingReference, CObject, VERSIONABLE_SCHEMA | 10)

void SBuildingReference::ClearExtendedOthers() {
    for (INT_PTR i = 0; i < m_ExtendOthers.GetSize(); ++i) delete m_ExtendOthers[i];
    m_ExtendOthers.RemoveAll();
}

void SBuildingReference::SetExtendedOthersData(const SPArray<CObject>& records) {
    SPArray<CObject> copies;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const auto* r = dynamic_cast<const SExtendOthers*>(records[i]);
        if (!r) continue;
        copies.Add(new SExtendOthers(r->GetHollowOutPartsCheckStates(), r->GetObjectID()));
    }
    ClearExtendedOthers();
    m_ExtendOthers.Copy(copies);
}

void SBuildingReference::CopyData(const SBuildingReference* source) {
    if (!source || source == this) return;
    m_Underlays.Copy(source->m_Underlays);
    m_ExtendMaterials.Copy(source->m_ExtendMaterials);
    SetExtendedOthersData(source->m_ExtendOthers);
}

void SBuildingReference::Serialize(CArchive&) { AfxThrowArchiveException(CArchiveException::genericException); }

void SBuildingReference::SerializeOld(CArchive&) { AfxThrowArchiveException(CArchiveException::genericException); }
