// Backups of a project: the document body with all or chosen buildings,
// and the merge of such a record into an open database project.
#include <memory>
#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/planning/moduledata.h"
#include "jobbook/project/buildingreference.h"
#include "jobbook/project/errorlogs.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/ownedobjects.h"
#include "jobbook/project/planningdata.h"
#include "jobbook/project/projectdata.h"
#include "material/element/extendothers.h"
#include "platform/core/archive.h"

void SProjectData::MakeBackupFile(CArchive& ar, const DWORD* ids, int count) {
    // A backup goes back into the database: its database buildings carry
    // their reference parts.
    const SBuildingData::InBody backup(true);
    if (!ids) {
        ar.WriteObject(this);
        return;
    }
    // The chosen buildings themselves decide whether they are in: an ID
    // that names no building, or a building with nothing opened, is left out.
    SPArray<SBuildingData> selection;
    for (int i = 0; i < count; ++i) {
        SBuildingData* b = GetBuilding(ids[i]);
        if (b && b->IsDataOpened()) selection.Add(b);
    }
    ar.WriteClass(GetRuntimeClass());
    ar.MapObject(this);
    StoreBody(ar, selection, true);
}

namespace {
// One building of a backup as read, and what the chunks hold for it.
struct BackupEntry {
    std::unique_ptr<SBuildingData> backup;
    SBuildingData* target = nullptr;
    SPArray<SMaterial> underlays;
    SPArray<SMaterial> extendMaterials;
    SPArray<CObject> extendOthers;
    bool hasOthers = false;
    std::unique_ptr<SModuleData> module;

    BackupEntry() = default;
    BackupEntry(BackupEntry&&) = default;
    ~BackupEntry() {
        kivchunk::Delete(underlays);
        kivchunk::Delete(extendMaterials);
        kivchunk::Delete(extendOthers);
    }
};

void CopyParts(SBuildingData* target, const SBuildingData* backup, std::unique_ptr<SModuleData> module) {
    if (backup->GetInputData()) {
        target->CreateInputData();
        target->GetInputData()->CopyData(backup->GetInputData());
    }
    if (backup->GetActualEstimationData()) {
        target->CreateActualEstimationData();
        target->GetActualEstimationData()->CopyData(backup->GetActualEstimationData());
    }
    if (backup->GetStandardEstimationData()) {
        target->CreateStandardEstimationData();
        target->GetStandardEstimationData()->CopyData(backup->GetStandardEstimationData());
    }
    if (backup->GetPlanningData()) {
        target->CreatePlanningData();
        target->GetPlanningData()->CopyData(backup->GetPlanningData());
    }
    if (module) target->SetModuleData(module.release());
    if (backup->GetActualObjectsData()) {
        target->CreateActualObjectsData();
        target->GetActualObjectsData()->CopyData(backup->GetActualObjectsData());
    }
    if (backup->GetStandardObjectsData()) {
        target->CreateStandardObjectsData();
        target->GetStandardObjectsData()->CopyData(backup->GetStandardObjectsData());
    }
    if (backup->GetErrorLogs()) {
        target->CreateErrorLogs();
        target->GetErrorLogs()->CopyData(backup->GetErrorLogs());
    }
    if (backup->GetBuildingReferenceData()) {
        target->CreateBuildingReferenceData();
        target->GetBuildingReferenceData()->CopyData(backup->GetBuildingReferenceData());
    }
}
}  // namespace

bool SProjectData::RestoreBackupFile(CArchive& ar) {
    const CRuntimeClass* cls = ar.ReadClass();
    if (!m_bDatabase) return true;
    if (cls != GetRuntimeClass()) return false;
    const SBuildingData::InBody backup(true);
    ar.MapObject(this);
    int version = 0;
    DWORD id = 0;
    ar >> version >> id;
    if (version < 15 || version > kVersion || id != ProjectID) return false;

    // The whole record is read before anything is changed, so that a damaged
    // backup leaves the project as it was.
    SProjectData properties;
    properties.SerializeProperty(ar, version);
    int n = 0;
    ar >> n;
    if (n < 0) ar.ThrowArchive(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(n), 2);
    std::vector<BackupEntry> entries(static_cast<size_t>(n));
    for (BackupEntry& e : entries) {
        e.backup = ReadOwnedObject<SBuildingData>(ar, RUNTIME_CLASS(SBuildingData));
        int index = 0;
        if (e.backup && Find(index, e.backup->BuildingID)) e.target = m_Buildings[index];
    }
    if (version >= 16) {
        kivchunk::ReadChunks(ar, n, kivchunk::kProjectKinds, [&](CArchive& image, ULONGLONG kind, int i) {
            BackupEntry& e = entries[static_cast<size_t>(i)];
            if (kind == kivchunk::kExtendOthers) {
                kivchunk::Delete(e.extendOthers);
                kivchunk::ReadEntry(image, RUNTIME_CLASS(SExtendOthers), e.extendOthers);
                e.hasOthers = true;
                return;
            }
            SPArray<SMaterial>& to = kind == kivchunk::kUnderlay ? e.underlays : e.extendMaterials;
            kivchunk::Delete(to);
            kivchunk::ReadEntry(image, to);
        });
    }

    // Each building's elements as the file holds them, with the file's own
    // checks (the chunks' entries, the links), before anything is changed:
    // a refused backup leaves the project and its buildings as they were.
    for (BackupEntry& e : entries) {
        if (!e.target) continue;
        SInputData* input = e.backup->GetInputData();
        if (!input) {
            // The writers give a building without input an empty entry.
            if (e.underlays.GetSize() || e.extendMaterials.GetSize() || e.extendOthers.GetSize())
                ar.ThrowArchive(CArchiveException::badIndex);
            continue;
        }
        SMaterials& materials = input->GetMaterials();
        kivchunk::ApplyUnderlays(materials, e.underlays);
        kivchunk::ApplyExtendMaterials(materials, e.extendMaterials);
        if (e.hasOthers) kivchunk::ApplyExtendOthers(materials, e.extendOthers);
        if (version >= 16) kivchunk::CheckLinks(materials);
        kivchunk::FillOthersStates(materials, e.hasOthers);
    }
    for (BackupEntry& e : entries)
        if (e.target && e.backup->GetModuleData()) e.module.reset(CopyModuleData(e.target, e.backup->GetModuleData()));

    CopyProperty(&properties);
    for (BackupEntry& e : entries) {
        if (!e.target) continue;
        e.target->CopyProperty(e.backup.get());
        CopyParts(e.target, e.backup.get(), std::move(e.module));
        // The copy of the input part links its elements to their parents as
        // it sets them up: the children arrays are made anew, each child
        // once.
        if (SInputData* input = e.target->GetInputData()) kivchunk::Opened(input->GetMaterials());
    }
    return true;
}
