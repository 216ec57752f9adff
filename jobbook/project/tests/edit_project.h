// The editing sessions of the building model (material/edit/fuzz/
// edit_session.h) run on a building of a project with its estimation: after
// every command the project is saved as a document and opened again, and the
// opened project must show what the edited one shows: each live element by
// ID with its class, host, floor, list row, stored record (geometry
// included, after the one refresh the program gives an opened model) and
// children (the bearing wall and its window too, which the document keeps
// in its own chunk), the floors, spans and schedules, and what every
// statement shows (each record on a listed floor and span, by floor and
// span, with its quantities). The store must leave no element out. As every estimation run does, the estimation takes the building's
// lists anew before each save. The undo oracle compares, beside the model,
// the statements worked out anew from the model as it stands.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "jobbook/project/tests/full_project.h"
#include "jobbook/project/tests/records.h"
#include "material/edit/fuzz/edit_session.h"

namespace editproject {

// The statements' part of what a project shows.
inline std::map<std::string, long> Statements(const SProjectData& p) {
    std::map<std::string, long> out;
    for (const auto& [name, count] : projectrecords::Of(p))
        if (name.find(".shown.") != std::string::npos || name.find(".quantity.") != std::string::npos)
            out[name] = count;
    return out;
}

// What the statements show of the building as it stands: the estimation
// made anew (as fullproject::Estimate makes it) from a copy of the building
// with every solid built, its elements in ID order (the estimation puts
// every second solid in a span, and undo and redo may change the order of
// the container but not what the user has).
inline std::map<std::string, long> StatementsOf(const SList& list, const SMaterials& ms) {
    SBuildingData scratch;
    scratch.CreateInputData();
    SInputData& input = *scratch.GetInputData();
    input.GetList() = list;
    std::vector<const SMaterial*> live;
    for (int i = 0; i < ms.GetSize(); ++i)
        if (const SMaterial* m = ms.GetDataByIndex(i); m && !m->IsDelete()) live.push_back(m);
    std::sort(live.begin(), live.end(),
              [](const SMaterial* a, const SMaterial* b) { return a->GetMaterialID() < b->GetMaterialID(); });
    SMaterials& copy = input.GetMaterials();
    copy.Setup(&input.GetList());
    SPArray<SMaterial> clones;
    for (const SMaterial* m : live)
        if (SMaterial* c = SActive::Clone(*m)) clones.Add(c);
    copy.Attach(clones);
    copy.PostUpdateAll();
    for (int i = 0; i < copy.GetSize(); ++i) copy.GetDataByIndex(i)->MakeObject();
    fullproject::Estimate(scratch);
    projectrecords::Records r;
    projectrecords::AddStatements(r, "", *scratch.GetActualEstimationData());
    return r;
}

struct EditProject {
    SProjectData project;
    SBuildingData* building = nullptr;
    std::unique_ptr<editsession::Session> session;

    EditProject() {
        building = new SBuildingData;
        building->BuildingID = 1;
        building->Name = u"本館";
        building->CreateInputData();
        SInputData& input = *building->GetInputData();
        session = std::make_unique<editsession::Session>(input.GetList(), input.GetMaterials());
        session->SetStatements(StatementsOf);
        fullproject::Estimate(*building);
        project.ProjectID = 7;
        project.Name = u"編集";
        project.Add(building);
    }

    std::string SaveAndReopen() {
        SInputData& input = *building->GetInputData();
        return SaveAndReopen(editsession::Session::Take(input.GetList(), input.GetMaterials()));
    }
    // The project saved as a document and opened again (into `again`); ""
    // when the save left nothing out and the bytes open.
    static std::string StoreAndOpen(SProjectData& saved, const SMaterials& ms, std::unique_ptr<SProjectData>& again) {
        std::vector<BYTE> bytes;
        try {
            bytes = projectrecords::StoreDocument(saved);
        } catch (CException&) {
            return "the project was not saved";
        }
        if (!ms.GetDroppedIDs().empty()) return "the save left out element " + std::to_string(ms.GetDroppedIDs()[0]);
        try {
            again = projectrecords::OpenDocument(bytes);
        } catch (CException&) {
            return "the saved project does not open";
        }
        if (again->GetBuildingSize() != 1 || !(*again)[0]->GetInputData()) return "the building did not open";
        return "";
    }

    // Where the session's model is not what the program stores (its
    // refresh does not run between actions), the project as saved and
    // opened takes what the program stores (Session::Stored) in place of
    // the building's elements and is saved and opened again.
    std::string SaveAndReopen(const modelsnapshot::Snapshot& now) {
        SInputData& input = *building->GetInputData();
        building->GetActualEstimationData()->CopyListData(&input.GetList());
        std::unique_ptr<SProjectData> again;
        if (std::string f = StoreAndOpen(project, input.GetMaterials(), again); !f.empty()) return f;
        if (SMaterials& shown = session->Stored(); &shown != &input.GetMaterials()) {
            SInputData& stored = *(*again)[0]->GetInputData();
            stored.GetMaterials() = shown;
            std::unique_ptr<SProjectData> saved = std::move(again);
            if (std::string f = StoreAndOpen(*saved, stored.GetMaterials(), again); !f.empty()) return f;
        }
        SInputData& opened = *(*again)[0]->GetInputData();
        const std::string d =
            modelsnapshot::Differences(modelsnapshot::WithoutBodies(now),
                                       editsession::Opened(opened.GetList(), opened.GetMaterials()));
        if (!d.empty()) return "reopened: " + d;
        if (Statements(project) != Statements(*again)) return "reopened: the statements show other records";
        return "";
    }

    // "" when the session kept the project whole, else the fault and the trace.
    std::string Run(const uint8_t* data, size_t size) {
        editsession::Input in(data, size);
        const std::string fault =
            session->Run(in, [&](const modelsnapshot::Snapshot& now) { return SaveAndReopen(now); });
        return fault.empty() ? "" : fault + " | " + session->Trace();
    }
};

}  // namespace editproject
