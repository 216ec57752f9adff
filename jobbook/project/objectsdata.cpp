#include "jobbook/project/objectsdata.h"

#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SObjectsData, CObject, VERSIONABLE_SCHEMA | 10)

SObjectsData::SObjectsData(SBuildingData* building, const SObjectsData* source) : m_pBuilding(building) {
    CopyData(source);
}

void SObjectsData::CopyData(const SObjectsData* source) {
    if (!source || source == this) return;
    for (int i = 0; i < kGroups; ++i) m_Objects[i] = source->m_Objects[i];
}

void SObjectsData::Serialize(CArchive&) { AfxThrowArchiveException(CArchiveException::genericException); }
