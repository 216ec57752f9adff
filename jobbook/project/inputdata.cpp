#include "jobbook/project/inputdata.h"

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/errorlogs.h"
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
    if (version == 11) {
        SErrorLogs dropped;
        dropped.Serialize(ar);
    }
    m_Materials.SetDefault(SMaterials::kAnyKind, 0);
}

bool SInputData::Create(const SBuildingData* building) {
    if (!building) return Create(0, 0, 0, 0);
    return Create(building->BF, building->FL, building->PH, building->FF);
}

bool SInputData::Create(int basement, int aboveGround, int penthouse, int foundation) {
    SFloor& floors = m_List.m_Floor;
    const int total = penthouse + aboveGround + basement;
    const int roof = basement + aboveGround;
    for (int i = 0; i < total; ++i) {
        CStringW name;
        if (i < basement)
            name.Format(u"B%d", basement - i);
        else if (i < roof)
            name.Format(u"%d", i - basement + 1);
        else if (i == roof)
            name = u"R";
        else
            name.Format(u"PH%d", i - roof);
        const DWORD id = floors.Add(name + u"FL");
        if (i < foundation || i == roof) floors.Add(name + u"SL", kivFloor::kSL, id);
        if (i < foundation) {
            floors.Add(name + u"土間・ピット", kivFloor::kFoundation, id);
            floors.Add(name + u"キソ", kivFloor::kFoundation, id);
        }
    }
    m_Materials.Setup(&m_List);
    m_List.SetDefaultSettings();
    return true;
}
