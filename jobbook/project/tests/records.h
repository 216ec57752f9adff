// What a project holds, record by record: the buildings, the parts each
// holds and the number of records in each list of each part, what each
// statement shows (records on a listed floor and span, by floor and span,
// and their quantities), the underlays' entities, the extended records and
// each opening's host. Used by the checks of damaged documents (a document
// either is refused or opens with every record its undamaged form has, but
// for stored values changed into other valid ones) and by the document's
// fuzz target.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <map>
#include <string>
#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/planning/moduledata.h"
#include "material/element/extendothers.h"
#include "material/underlay/underlay.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "jobbook/project/errorlogs.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/planningdata.h"
#include "jobbook/project/projectdata.h"

namespace projectrecords {

// Record counts by name ("b0.input.elements", ...); a part held counts 1.
using Records = std::map<std::string, long>;

// What a statement of the list shows: each record that lands on a floor and
// a span the estimation's lists handed out (listed, or removed since the
// lists were copied, whose records the earthwork statement still counts),
// counted by floor and span, and its quantity (thousandths) summed alike.
// A record moved to another such floor or span is a value changed.
template <class R, class Quantity>
void AddShown(Records& r, const std::string& at, const char* list, const SPArray<R>& records,
              const SEstimationData& e, Quantity quantity) {
    const DWORD floors = e.m_Floor.GetSize() > 0 ? e.m_Floor.GetNextID() : 0;
    const DWORD spans = e.m_Span.GetSize() > 0 ? e.m_Span.GetNextID() : 0;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const R& record = *records[i];
        if (record.GetFloorID() >= floors || record.GetSpanID() >= spans) continue;
        const std::string cell = std::string(list) + "@" + std::to_string(record.GetFloorID()) + "/" +
                                 std::to_string(record.GetSpanID());
        ++r[at + ".shown." + cell];
        r[at + ".quantity." + cell] += std::lround(quantity(record) * 1000.0);
    }
}

inline void AddStatements(Records& r, const std::string& at, const SEstimationData& e) {
    const SMoldReport& mold = e.m_MoldReport;
    AddShown(r, at, "mold", mold.m_MoldData, e, [](const SMoldData& d) {
        double area = 0.0;
        for (int k = 0; k < d.GetDataSize(); ++k) area += d[k].GetArea();
        return area;
    });
    AddShown(r, at, "moldOpenings", mold.m_OpeningData, e,
             [](const SOpeningMoldData& d) { return d.GetShapeSpace() + d.GetOpeningSpace(); });
    AddShown(r, at, "moldDrains", mold.m_DrainData, e, [](const SDrainMoldData& d) { return d.GetLength(); });
    const SConcreteReport& concrete = e.m_ConcreteReport;
    AddShown(r, at, "concrete", concrete.m_ConcreteData, e, [](const SConcreteData& d) { return d.GetVolume(); });
    AddShown(r, at, "concreteOpenings", concrete.m_OpeningData, e,
             [](const SOpeningConcreteData& d) { return d.GetOpeningVolume(); });
    const SEarthWorkReport& w = e.m_EarthWorkReport;
    AddShown(r, at, "excavation", w.m_Excavation, e, [](const auto& d) { return d.GetVolume(); });
    AddShown(r, at, "backFill", w.m_BackFill, e, [](const auto& d) { return d.GetVolume(); });
    AddShown(r, at, "heapFill", w.m_HeapFill, e, [](const auto& d) { return d.GetVolume(); });
    AddShown(r, at, "sheathing", w.m_Sheathing, e, [](const auto& d) { return d.GetSpace(); });
    AddShown(r, at, "rubble", w.m_Rubble, e, [](const auto& d) { return d.GetVolume(); });
    AddShown(r, at, "brokenStone", w.m_BrokenStone, e, [](const auto& d) { return d.GetVolume(); });
    AddShown(r, at, "levelingConcrete", w.m_LevelingConcrete, e, [](const auto& d) { return d.GetVolume(); });
    AddShown(r, at, "underSlab", w.m_UnderSlab, e,
             [](const auto& d) { return d.GetSpace(0) + d.GetSpace(1) + d.GetSpace(2); });
    AddShown(r, at, "girderBottom", w.m_GirderBottom, e, [](const auto& d) { return d.GetSpace(); });
    const SEntityReport& n = e.m_EntityReport;
    const auto one = [](const auto&) { return 1.0; };
    const auto length = [](const auto& d) { return d.GetLength(); };
    AddShown(r, at, "foundationPiece", n.m_FoundationPiece, e, one);
    AddShown(r, at, "foundationLength", n.m_FoundationLength, e, length);
    AddShown(r, at, "columnPiece", n.m_ColumnPiece, e, one);
    AddShown(r, at, "columnLength", n.m_ColumnLength, e, length);
    AddShown(r, at, "girderLength", n.m_GirderLength, e, length);
    AddShown(r, at, "wallLength", n.m_WallLength, e, length);
    AddShown(r, at, "othersPiece", n.m_OthersPiece, e, one);
    AddShown(r, at, "othersLength", n.m_OthersLength, e, length);
    AddShown(r, at, "openingPiece", n.m_OpeningPiece, e, one);
    AddShown(r, at, "handrail", n.m_Handrail, e, length);
    AddShown(r, at, "step", n.m_Step, e, length);
    AddShown(r, at, "drain", n.m_Drain, e, length);
    AddShown(r, at, "girderPCLength", n.m_GirderPCLength, e, length);
}

// The elements parked in the extended chunks and what they link to: the
// underlays with their entities, the extended materials, each opening with
// its host (a parked one with a bearing wall), the others records with the
// others element each names.
inline void AddLinks(Records& r, const std::string& at, SMaterials& m) {
    const CRuntimeClass* opening = SMaterials::GetMaterialClass(19);
    const CRuntimeClass* bearing = SMaterials::GetMadeClass(14, 3);
    const CRuntimeClass* others = SMaterials::GetMaterialClass(18);
    auto is = [](const SMaterial* e, const CRuntimeClass* cls) { return e && cls && e->IsKindOf(cls); };
    for (int k = 0; k < m.GetSize(); ++k) {
        const SMaterial* e = m.GetDataByIndex(k);
        if (is(e, opening) && m[e->GetParentID()]) ++r[at + ".hosts.opening" + std::to_string(e->GetMaterialID())];
    }
    SPArray<SMaterial>& parked = m.GetExtendMaterialArray();
    for (INT_PTR k = 0; k < parked.GetSize(); ++k)
        if (is(parked[k], opening) && is(m[parked[k]->GetParentID()], bearing))
            ++r[at + ".hosts.parked" + std::to_string(parked[k]->GetMaterialID())];
    SPArray<SMaterial>& underlays = m.GetUnderlayArray();
    for (INT_PTR k = 0; k < underlays.GetSize(); ++k) {
        const auto* u = dynamic_cast<const SUnderlay*>(underlays[k]);
        if (!u) continue;
        const UnderlayInfo& info = u->GetUnderlayInfo();
        r[at + ".underlayEntities"] += long(info.polylines.GetSize() + info.curves.GetSize() +
                                            info.splines.GetSize() + info.ellipses.GetSize() + info.arcs.GetSize() +
                                            info.solidFills.GetSize() + info.texts.GetSize());
    }
    SPArray<CObject>& records = m.GetExtendOthersArray();
    for (INT_PTR k = 0; k < records.GetSize(); ++k) {
        const auto* record = dynamic_cast<const SExtendOthers*>(records[k]);
        if (record && is(m[record->GetObjectID()], others))
            ++r[at + ".othersRecords.of" + std::to_string(record->GetObjectID())];
    }
}

inline void AddEstimation(Records& r, const std::string& at, const SEstimationData* e) {
    if (!e) return;
    AddStatements(r, at, *e);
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
            AddLinks(r, at + ".input", mm);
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

// What a damaged copy that opens holds against the original: the same
// (whole), the same but for a stored value changed into another valid one
// (a statement's record moved to another listed floor or span, a quantity
// changed: no reader can tell those from the original), less of something
// (loss), or more or other records than the original (different).
enum class Opened { Whole, ValueChanged, Loss, Different };

struct Outcome {
    Opened opened;
    std::string first;  // the first record kind held less of (or more of, when different)
};

inline bool IsShownValue(const std::string& name) {
    return name.find(".shown.") != std::string::npos || name.find(".quantity.") != std::string::npos;
}

inline Outcome Compare(const Records& original, const Records& other) {
    std::map<std::string, long> shownTotals[2];
    for (int side = 0; side < 2; ++side)
        for (const auto& [name, count] : side == 0 ? original : other) {
            const size_t at = name.find(".shown.");
            if (at != std::string::npos) shownTotals[side][name.substr(0, name.find('@'))] += count;
        }
    for (const auto& [list, total] : shownTotals[0]) {
        const auto it = shownTotals[1].find(list);
        if (it == shownTotals[1].end() || it->second < total) return {Opened::Loss, list};
    }
    std::string changed;
    for (const auto& [name, count] : original) {
        const auto it = other.find(name);
        if (it != other.end() && it->second == count) continue;
        if (IsShownValue(name)) {
            if (changed.empty()) changed = name;
            continue;
        }
        if (it == other.end() || it->second < count) return {Opened::Loss, name};
    }
    // Equal means equal: a record kind held more often, or one the original
    // has not, is no whole copy.
    for (const auto& [name, count] : other) {
        const auto it = original.find(name);
        if (it != original.end() && it->second == count) continue;
        if (IsShownValue(name)) {
            if (changed.empty()) changed = name;
            continue;
        }
        return {Opened::Different, name};
    }
    return {changed.empty() ? Opened::Whole : Opened::ValueChanged, changed};
}

// Whether a copy that opened short of the original lost exactly one element
// of a building: an element ID damaged into the ID of another element, which
// the reader opens as it opens the two elements of one ID that older stores
// wrote (the one every lookup finds stays). The price of opening those.
inline bool OneElementShadowed(const Records& original, const Records& opened, const Outcome& o) {
    const std::string tail = ".input.elements";
    if (o.opened != Opened::Loss || o.first.size() < tail.size() ||
        o.first.compare(o.first.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const auto it = opened.find(o.first);
    return it != opened.end() && it->second == original.at(o.first) - 1;
}

// A project stored as a document, and a document opened (the archive's
// exception when it is refused).
inline std::vector<BYTE> StoreDocument(SProjectData& project) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        kivfile::Store(ar, project);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

inline std::unique_ptr<SProjectData> OpenDocument(std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return kivfile::Load(ar);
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
