// What a project holds, record by record: the buildings, the parts each
// holds and the number of records in each list of each part. Used by the
// checks of damaged documents (a document either is refused or opens with
// every record its undamaged form has) and by the document's fuzz target.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/planning/moduledata.h"
#include "jobbook/project/errorlogs.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/planningdata.h"
#include "jobbook/project/projectdata.h"

namespace projectrecords {

// Record counts by name ("b0.input.elements", ...); a part held counts 1.
using Records = std::map<std::string, long>;

inline void AddEstimation(Records& r, const std::string& at, const SEstimationData* e) {
    if (!e) return;
    r[at] = 1;
    r[at + ".mold"] = long(e->m_MoldReport.m_MoldData.GetSize());
    r[at + ".moldOpenings"] = long(e->m_MoldReport.m_OpeningData.GetSize());
    r[at + ".moldDrains"] = long(e->m_MoldReport.m_DrainData.GetSize());
    r[at + ".concrete"] = long(e->m_ConcreteReport.m_ConcreteData.GetSize());
    r[at + ".concreteOpenings"] = long(e->m_ConcreteReport.m_OpeningData.GetSize());
    const SEarthWorkReport& w = e->m_EarthWorkReport;
    r[at + ".earthwork"] = long(w.m_Excavation.GetSize() + w.m_BackFill.GetSize() + w.m_HeapFill.GetSize() +
                                w.m_Sheathing.GetSize() + w.m_Rubble.GetSize() + w.m_BrokenStone.GetSize() +
                                w.m_LevelingConcrete.GetSize() + w.m_UnderSlab.GetSize() +
                                w.m_GirderBottom.GetSize());
}

inline void AddObjects(Records& r, const std::string& at, const SObjectsData* o) {
    if (!o) return;
    r[at] = 1;
    for (int g = 0; g < SObjectsData::kStoredGroups; ++g)
        r[at + ".group" + std::to_string(g)] = long(o->GetObjects(g)->GetSize());
    for (int l = 0; l < SObjectsData::kEntityLists; ++l)
        r[at + ".entities" + std::to_string(l)] = SObjectsData::IsPointList(l) ? o->GetEntityPoints(l)->GetSize()
                                                                                : o->GetEntitySegments(l)->GetSize();
}

inline Records Of(const SProjectData& project) {
    Records r;
    r["buildings"] = project.GetBuildingSize();
    for (int i = 0; i < project.GetBuildingSize(); ++i) {
        const SBuildingData* b = const_cast<SProjectData&>(project)[i];
        const std::string at = "b" + std::to_string(i);
        if (const SInputData* input = b->GetInputData()) {
            const SMaterials& m = input->GetMaterials();
            r[at + ".input"] = 1;
            r[at + ".input.floors"] = input->GetList().m_Floor.GetSize();
            r[at + ".input.elements"] = m.GetSize();
            long solids = 0;
            for (int k = 0; k < m.GetSize(); ++k)
                for (int kind = 0; kind < 4; ++kind)
                    if (const_cast<SMaterials&>(m).GetDataByIndex(k)->GetObjectW(kind)) ++solids;
            r[at + ".input.solids"] = solids;
            SMaterials& mm = const_cast<SMaterials&>(m);
            r[at + ".input.underlays"] = long(mm.GetUnderlayArray().GetSize());
            r[at + ".input.extendMaterials"] = long(mm.GetExtendMaterialArray().GetSize());
            r[at + ".input.extendOthers"] = long(mm.GetExtendOthersArray().GetSize());
        }
        AddEstimation(r, at + ".actualEstimation", b->GetActualEstimationData());
        AddEstimation(r, at + ".standardEstimation", b->GetStandardEstimationData());
        if (const SPlanningData* p = b->GetPlanningData()) {
            r[at + ".planning"] = 1;
            r[at + ".planning.plans"] = p->GetPlanSize();
            r[at + ".planning.layouts"] = p->GetLayoutSize();
        }
        if (const SModuleData* m = b->GetModuleData()) {
            r[at + ".module"] = 1;
            r[at + ".module.shapes"] = long(m->GetModuleShapes().GetSize());
            r[at + ".module.reports"] = long(m->GetModuleReports().GetSize());
        }
        AddObjects(r, at + ".actualObjects", b->GetActualObjectsData());
        AddObjects(r, at + ".standardObjects", b->GetStandardObjectsData());
        if (const SErrorLogs* logs = b->GetErrorLogs()) {
            r[at + ".errorLogs"] = 1;
            r[at + ".errorLogs.records"] = long(logs->GetSize());
        }
        if (b->GetBuildingReferenceData()) r[at + ".reference"] = 1;
    }
    return r;
}

// The first record kind of the original that the other holds fewer of
// (empty when it holds all of them).
inline std::string FirstMissing(const Records& original, const Records& other) {
    for (const auto& [name, count] : original) {
        const auto it = other.find(name);
        if (it == other.end() || it->second < count) return name;
    }
    return std::string();
}

// The offsets of the kinds of the three chunks that end a stored document
// or body of a project with buildings (after the chunk count 3 and the
// writer's version 4, 0, 6, 1); empty when they are not found.
inline std::vector<size_t> ChunkKindOffsets(const std::vector<BYTE>& stored) {
    const int32_t tail[5] = {3, 4, 0, 6, 1};
    for (size_t i = stored.size() >= sizeof tail ? stored.size() - sizeof tail + 1 : 0; i-- > 0;) {
        if (std::memcmp(stored.data() + i, tail, sizeof tail) != 0) continue;
        std::vector<size_t> kinds;
        size_t at = i + sizeof tail;
        for (int chunk = 0; chunk < 3 && at + 16 <= stored.size(); ++chunk) {
            kinds.push_back(at);
            uint64_t length = 0;
            std::memcpy(&length, stored.data() + at + 8, 8);
            if (length > stored.size() - at - 16) break;
            at += 16 + static_cast<size_t>(length);
        }
        if (kinds.size() == 3 && at == stored.size()) return kinds;
    }
    return {};
}

}  // namespace projectrecords
