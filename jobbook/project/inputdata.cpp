#include "jobbook/project/inputdata.h"

#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SInputData, CObject, VERSIONABLE_SCHEMA | 10)

SInputData::SInputData(SBuildingData* building) : m_Update(COleDateTime::GetCurrentTime()), m_pBuilding(building) {
    m_Materials.Setup(&m_List);
}

SInputData::SInputData(SBuildingData* building, const SInputData* source) : SInputData(building) {
    if (!source) return;
    m_Update = source->m_Update;
    m_List = source->m_List;
    m_Materials = source->m_Materials;
    m_Materials.Setup(&m_List);
}

void SInputData::CopyData(const SInputData* source) {
    if (!source || source == this) return;
    m_List = source->m_List;
    m_Materials = source->m_Materials;
    m_Materials.Setup(&m_List);
    m_Update = source->m_Update;
    m_Materials.SetDefault(SMaterials::kAnyKind, 0);
}

void SInputData::Initialize() {
    m_List.Initialize();
    m_Update = COleDateTime::GetCurrentTime();
    m_Materials.RemoveAll();
    m_Materials.Setup(&m_List);
    m_Materials.SetDefault(SMaterials::kAnyKind, 0);
}

void SInputData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion;
        m_List.Serialize(ar);
        m_Materials.Serialize(ar);
        ar << m_Update;
        return;
    }
    int version = 0;
    ar >> version;
    m_List.Serialize(ar);
    m_Materials.Setup(&m_List);
    m_Materials.Serialize(ar);
    ar >> m_Update;
    // Version 11 carried the calculation error logs here; they belong to
    // the error-log part, whose record reader is not part of this class.
    if (version == 11) AfxThrowArchiveException(CArchiveException::genericException);
    m_Materials.SetDefault(SMaterials::kAnyKind, 0);
}
