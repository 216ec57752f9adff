#include "kivlist/document/buildingdoc.h"

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/projectdata.h"
#include "object/solids.h"

IMPLEMENT_DYNAMIC(CBuildingDoc, CObject)

CBuildingDoc::CBuildingDoc(SProjectData* project, SBuildingData* building, int kind) { Bind(project, building, kind); }

void CBuildingDoc::Bind(SProjectData* project, SBuildingData* building, int kind)
{
    m_pProject = project;
    m_pBuilding = building;
    m_nKind = kind;
    m_aSpanIDs.RemoveAll();
    m_aSpanNames.RemoveAll();
    if (const SEstimationData* data = GetEstimationData()) {
        const SSpanList& spans = data->m_Span;
        for (int i = 0; i < spans.GetSize(); ++i) {
            const SSpanList::List& span = spans.GetAt(i);
            if (!span.IsEstimationValid())
                continue;
            m_aSpanIDs.Add(span.m_dwID);
            m_aSpanNames.Add(span.m_strName);
        }
    }
    SArray<DWORD> kept;
    for (INT_PTR i = 0; i < m_aSelection.GetSize(); ++i)
        for (INT_PTR j = 0; j < m_aSpanIDs.GetSize(); ++j)
            if (m_aSpanIDs[j] == m_aSelection[i]) {
                kept.Add(m_aSelection[i]);
                break;
            }
    m_aSelection.Copy(kept);
}

CStringW CBuildingDoc::GetKindName(int kind)
{
    switch (kind) {
    case kActual:
        return u"実施工数量";
    case kStandard:
        return u"建築数量積算基準";
    default:
        return CStringW();
    }
}

CStringW CBuildingDoc::GetProjectName() const { return m_pProject ? m_pProject->Name : CStringW(); }

CStringW CBuildingDoc::GetBuildingName() const { return m_pBuilding ? m_pBuilding->Name : CStringW(); }

CStringW CBuildingDoc::FindSpanName(DWORD spanID) const
{
    for (INT_PTR i = 0; i < m_aSpanIDs.GetSize(); ++i)
        if (m_aSpanIDs[i] == spanID)
            return m_aSpanNames[i];
    return CStringW();
}

SEstimationData* CBuildingDoc::GetEstimationData() const
{
    if (!m_pBuilding)
        return nullptr;
    switch (m_nKind) {
    case kActual:
        return m_pBuilding->GetActualEstimationData();
    case kStandard:
        return m_pBuilding->GetStandardEstimationData();
    default:
        return nullptr;
    }
}

SObjectsData* CBuildingDoc::GetObjectsData() const
{
    if (!m_pBuilding)
        return nullptr;
    switch (m_nKind) {
    case kActual:
        return m_pBuilding->GetActualObjectsData();
    case kStandard:
        return m_pBuilding->GetStandardObjectsData();
    default:
        return nullptr;
    }
}

SObject* CBuildingDoc::FindObject(DWORD objectID, DWORD spanID) const
{
    SObjectsData* data = GetObjectsData();
    if (!data)
        return nullptr;
    SObject* solid = nullptr;
    if (spanID != 0x7fffffff && data->GetObjects(kSpanBodies)->GetObjectW(solid, objectID, spanID))
        return solid;
    for (int group : {kBodies, kOtherBodies})
        if (data->GetObjects(group)->GetObjectW(solid, objectID))
            return solid;
    return nullptr;
}

bool CBuildingDoc::FindInGroup(SObject*& solid, int group, DWORD id) const
{
    SObjectsData* data = GetObjectsData();
    if (!data)
        return false;
    SObject* found = nullptr;
    if (!data->GetObjects(group)->GetObjectW(found, id))
        return false;
    solid = found;
    return true;
}
