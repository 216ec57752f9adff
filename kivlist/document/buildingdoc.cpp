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

namespace {
// The actual or the standard part of the building; null for other kinds.
template <class T>
T* ByKind(const SBuildingData* building, int kind, T* (SBuildingData::*actual)() const,
          T* (SBuildingData::*standard)() const)
{
    if (!building)
        return nullptr;
    if (kind == CBuildingDoc::kActual)
        return (building->*actual)();
    if (kind == CBuildingDoc::kStandard)
        return (building->*standard)();
    return nullptr;
}
}  // namespace

SEstimationData* CBuildingDoc::GetEstimationData() const
{
    return ByKind(m_pBuilding, m_nKind, &SBuildingData::GetActualEstimationData,
                  &SBuildingData::GetStandardEstimationData);
}

SObjectsData* CBuildingDoc::GetObjectsData() const
{
    return ByKind(m_pBuilding, m_nKind, &SBuildingData::GetActualObjectsData, &SBuildingData::GetStandardObjectsData);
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
