#include "jobbook/project/objectsdata.h"

#include "object/face.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SObjectsData, CObject, VERSIONABLE_SCHEMA | 10)

namespace {
// Where list n lives: its index among the point or the segment lists.
constexpr int kListSlot[SObjectsData::kEntityLists] = {0, 0, 1, 1, 2, 3, 2, 4, 3, 5, 6, 7, 8};
}  // namespace

SObjectsData::SObjectsData(SBuildingData* building, const SObjectsData* source) : m_pBuilding(building) {
    CopyData(source);
}

SObjectsData::~SObjectsData() {
    for (int g = 0; g < kGroups; ++g) DeleteGroup(g);
}

SEntityPoints* SObjectsData::GetEntityPoints(int list) {
    return list >= 0 && list < kEntityLists && IsPointList(list) ? &m_Points[kListSlot[list]] : nullptr;
}
const SEntityPoints* SObjectsData::GetEntityPoints(int list) const {
    return const_cast<SObjectsData*>(this)->GetEntityPoints(list);
}
SEntitySegments* SObjectsData::GetEntitySegments(int list) {
    return list >= 0 && list < kEntityLists && !IsPointList(list) ? &m_Segments[kListSlot[list]] : nullptr;
}
const SEntitySegments* SObjectsData::GetEntitySegments(int list) const {
    return const_cast<SObjectsData*>(this)->GetEntitySegments(list);
}

void SObjectsData::DeleteGroup(int group) {
    SObjects& g = m_Objects[group];
    for (INT_PTR i = 0; i < g.GetSize(); ++i) delete g[int(i)];
    g.RemoveAll();
}

void SObjectsData::Initialize() {
    for (int g = 0; g < kGroups; ++g) {
        DeleteGroup(g);
        m_Objects[g].FreeExtra();
    }
    for (auto& l : m_Points) l.Initialize();
    for (auto& l : m_Segments) l.Initialize();
    for (auto& t : m_Update) t.RemoveAll();
}

void SObjectsData::CopyData(const SObjectsData* source) {
    if (!source || source == this) return;
    for (int g = 0; g < kGroups; ++g) {
        DeleteGroup(g);
        const SObjects& from = source->m_Objects[g];
        // The source is already in the solid order: copies keep its order.
        m_Objects[g].SetSize(int(from.GetSize()));
        for (int i = 0; i < int(from.GetSize()); ++i)
            m_Objects[g][i] = from[i] ? new SObject(*from[i]) : nullptr;
    }
    for (int i = 0; i < 4; ++i) m_Points[i].CopyData(source->m_Points[i]);
    for (int i = 0; i < 9; ++i) m_Segments[i].CopyData(source->m_Segments[i]);
    for (int t = 0; t < kGroups; ++t) m_Update[t] = source->m_Update[t];
}

void SObjectsData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion;
        for (int t = 0; t < kStoredTables; ++t) m_Update[t].Serialize(ar, kVersion);
        for (int l = 0; l < kEntityLists; ++l) {
            if (IsPointList(l))
                GetEntityPoints(l)->Serialize(ar, kVersion);
            else
                GetEntitySegments(l)->Serialize(ar, kVersion);
        }
        for (int g = 0; g < kStoredGroups; ++g) m_Objects[g].Serialize(ar, 0);
        return;
    }
    int version;
    ar >> version;
    if (version < 14) {
        LoadOld(ar, version);
        return;
    }
    for (int t = 0; t < kStoredTables; ++t) m_Update[t].Serialize(ar, version);
    for (int l = 0; l < kEntityLists; ++l) {
        if (l == 2 && version < 15) continue;
        if (IsPointList(l))
            GetEntityPoints(l)->Serialize(ar, version);
        else
            GetEntitySegments(l)->Serialize(ar, version);
    }
    for (int g = 0; g < kStoredGroups; ++g) {
        // The solids held before belong to this part: they go first.
        DeleteGroup(g);
        m_Objects[g].Serialize(ar, 0);
    }
}

void SObjectsData::LoadOld(CArchive& ar, int version) {
    const bool spans = version >= 12;
    static constexpr int kTablesSpans[] = {0, 1, 2, 3, 4, 6, 7};
    static constexpr int kTablesOlder[] = {0, 1, 3, 6, 7};
    if (spans)
        for (int t : kTablesSpans) m_Update[t].SerializeOld(ar);
    else
        for (int t : kTablesOlder) m_Update[t].SerializeOld(ar);

    static constexpr int kGroupsSpans[] = {0, 1, 2, 3, 4, 6, 7, 8};
    static constexpr int kGroupsOlder[] = {0, 1, 3, 6, 7};
    const auto load = [&](int g) {
        DeleteGroup(g);
        m_Objects[g].SerializeOld(ar);
    };
    if (spans) {
        for (int g : kGroupsSpans) load(g);
    } else {
        for (int g : kGroupsOlder) load(g);
        if (version == 11) load(8);
    }
    if (version < 13) ConvertOldFaces();
}

// Older records marked every face touching another part for calculation:
// a face against a part of a higher base parts code is deducted, any other
// touching face takes no formwork.
void SObjectsData::ConvertOldFaces() {
    for (int g : {2, 1, 0}) {
        SObjects& group = m_Objects[g];
        for (INT_PTR i = 0; i < group.GetSize(); ++i) {
            SObject* solid = group[int(i)];
            if (!solid) continue;
            for (INT_PTR f = 0; f < solid->m_faces.GetSize(); ++f) {
                SFace& face = solid->m_faces[f];
                if (face.m_contact == 0 || !face.IsCalculate()) continue;
                if (face.m_contact > solid->m_baseParts)
                    face.SetSubtract(true);
                else
                    face.SetCalculate(false);
            }
        }
    }
}
