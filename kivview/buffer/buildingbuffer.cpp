#include "kivview/buffer/buildingbuffer.h"

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/objectsdata.h"

void SPolygonSet::Allocate(const std::vector<int>& faceCounts)
{
    m_aSolids.clear();
    m_aSolids.resize(faceCounts.size());
    for (size_t i = 0; i < faceCounts.size(); ++i)
        m_aSolids[i].resize(size_t(faceCounts[i] > 0 ? faceCounts[i] : 0));
}

int SPolygonSet::CountPolygons() const
{
    int n = 0;
    for (const auto& solid : m_aSolids)
        for (const SFacePolygons& face : solid)
            n += static_cast<int>(face.polygons.GetSize());
    return n;
}

void SBuildingBuffer::Clear()
{
    for (SPolygonSet& set : m_aPolygons)
        set.Free();
    m_aGridLines.RemoveAll();
    m_rcGrid.SetRectEmpty();
}

bool SBuildingBuffer::Bind(SBuildingData* building, int kind)
{
    for (SObjects*& group : m_apGroups)
        group = nullptr;
    if (!building)
        return false;
    m_dwBuildingID = building->BuildingID;
    SObjectsData* data = kind == 0 ? building->GetActualObjectsData()
                         : kind == 1 ? building->GetStandardObjectsData()
                                     : nullptr;
    if (!data)
        return false;
    // Bodies: divided by span when there are any, else undivided.
    SObjects* bodies = data->GetObjects(2);
    if (bodies->GetSize() == 0)
        bodies = data->GetObjects(1);
    if (bodies->GetSize() == 0)
        bodies = data->GetObjects(0);
    m_apGroups[kBodies] = bodies;
    static const int kSource[kGroups] = {0, 6, 7, 8, 3, 4, 5};
    for (int g = 1; g < kGroups; ++g) {
        SObjects* group = data->GetObjects(kSource[g]);
        m_apGroups[g] = group->GetSize() > 0 ? group : nullptr;
    }
    return true;
}
