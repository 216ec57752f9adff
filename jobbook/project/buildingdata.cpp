#include "jobbook/project/buildingdata.h"

#include <cstring>
#include <memory>

#include "jobbook/estimation/archivetext.h"
#include "jobbook/estimation/estimationdata.h"
#include "jobbook/planning/moduledata.h"
#include "jobbook/project/buildingreference.h"
#include "jobbook/project/errorlogs.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/objectsetup.h"
#include "jobbook/project/planningdata.h"
#include "material/element/extendothers.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SBuildingData, CObject, VERSIONABLE_SCHEMA | 11)

bool SBuildingData::s_bIsBackingUp = false;

namespace {
// How many project bodies this thread is writing or reading, and how many
// of them are backups (one at the most, as a rule: a body holds no body).
thread_local int s_bodies = 0;
thread_local int s_backups = 0;

template <class T>
void DeletePart(T*& p) {
    delete p;
    p = nullptr;
}

template <class T>
void CopyDates(T& to, const T& from) {
    to.CreatedDate = from.CreatedDate;
    to.CreatorID = from.CreatorID;
    to.UpdatedDate = from.UpdatedDate;
    to.UpdaterID = from.UpdaterID;
    to.EstimatedDate = from.EstimatedDate;
    to.EstimatorID = from.EstimatorID;
}

constexpr char kUnderlayMarker[] = "StartUnderlayBlock";
}  // namespace

// ---- the formwork-module plan ----

SModuleData* NewModuleData(SBuildingData* building) { return new SModuleData(building); }

SModuleData* CopyModuleData(SBuildingData* building, const SModuleData* source) {
    return new SModuleData(building, source);
}

void SerializeModuleData(SModuleData* data, CArchive& ar) { data->Serialize(ar); }

// ---- construction and copies ----

SBuildingData::SBuildingData(CDatabase* database) : m_pDatabase(database) {}

SBuildingData::SBuildingData(const SBuildingData* source) {
    if (!source) return;
    m_bDatabase = source->m_bDatabase;
    m_bFileSaveAs = source->m_bFileSaveAs;
    m_origin = source->m_origin;
    CopyRecord(source);
}

SBuildingData::~SBuildingData() { DeleteParts(); }

void SBuildingData::DeleteParts() {
    DeletePart(m_pInputData);
    DeletePart(m_pActualEstimationData);
    DeletePart(m_pStandardEstimationData);
    DeletePart(m_pPlanningData);
    DeletePart(m_pModuleData);
    DeletePart(m_pActualObjectsData);
    DeletePart(m_pStandardObjectsData);
    DeletePart(m_pErrorLogs);
    DeletePart(m_pBuildingReference);
}

void SBuildingData::CopyRecord(const SBuildingData* source) {
    if (!source || source == this) return;
    BuildingID = source->BuildingID;
    ProjectID = source->ProjectID;
    Name = source->Name;
    UseID = source->UseID;
    Structure = source->Structure;
    FoundationType = source->FoundationType;
    BuildingSpace = source->BuildingSpace;
    TotalSpace = source->TotalSpace;
    FloorSpace = source->FloorSpace;
    OtherSpace = source->OtherSpace;
    PH = source->PH;
    FL = source->FL;
    BF = source->BF;
    MF = source->MF;
    FF = source->FF;
    CopyDates(*this, *source);
    m_bFromSocket = source->m_bFromSocket;
}

void SBuildingData::SetName(const CStringW& name) { Name = MBSCRoundTrip(name); }

void SBuildingData::CopyProperty(const SBuildingData* source) {
    if (!source || source == this) return;
    Name = source->Name;
    UseID = source->UseID;
    Structure = source->Structure;
    FoundationType = source->FoundationType;
    BuildingSpace = source->BuildingSpace;
    TotalSpace = source->TotalSpace;
    FloorSpace = source->FloorSpace;
    OtherSpace = source->OtherSpace;
    PH = source->PH;
    FL = source->FL;
    BF = source->BF;
    MF = source->MF;
    FF = source->FF;
    if (source->m_pBuildingReference) {
        if (!m_pBuildingReference) CreateBuildingReferenceData();
        m_pBuildingReference->CopyData(source->m_pBuildingReference);
    }
}

void SBuildingData::CopyData(const SBuildingData* source) {
    if (!source || source == this) return;
    const DWORD id = BuildingID, project = ProjectID;
    CopyRecord(source);
    BuildingID = id;
    ProjectID = project;
    // Copies are made before anything is dropped, so that a failure leaves
    // the building as it was.
    std::unique_ptr<SModuleData> module(source->m_pModuleData ? CopyModuleData(this, source->m_pModuleData) : nullptr);
    DeleteParts();
    m_dwOpened = source->m_dwOpened;
    if (source->m_pInputData) m_pInputData = new SInputData(this, source->m_pInputData);
    if (source->m_pActualEstimationData)
        m_pActualEstimationData = new SEstimationData(this, source->m_pActualEstimationData);
    if (source->m_pStandardEstimationData)
        m_pStandardEstimationData = new SEstimationData(this, source->m_pStandardEstimationData);
    if (source->m_pPlanningData) m_pPlanningData = new SPlanningData(this, source->m_pPlanningData);
    m_pModuleData = module.release();
    if (source->m_pActualObjectsData) m_pActualObjectsData = new SObjectsData(this, source->m_pActualObjectsData);
    if (source->m_pStandardObjectsData)
        m_pStandardObjectsData = new SObjectsData(this, source->m_pStandardObjectsData);
    if (source->m_pErrorLogs) m_pErrorLogs = new SErrorLogs(this, source->m_pErrorLogs);
    if (source->m_pBuildingReference) {
        m_pBuildingReference = new SBuildingReference;
        m_pBuildingReference->CopyData(source->m_pBuildingReference);
    }
}

void SBuildingData::CopyEstimateData(const SBuildingData* source) {
    if (!source || source == this) return;
    EstimatedDate = source->EstimatedDate;
    EstimatorID = source->EstimatorID;
    m_bFromSocket = source->m_bFromSocket;
    if (m_bDatabase) return;
    std::unique_ptr<SModuleData> module(source->m_pModuleData ? CopyModuleData(this, source->m_pModuleData) : nullptr);
    DeletePart(m_pActualEstimationData);
    DeletePart(m_pStandardEstimationData);
    DeletePart(m_pModuleData);
    DeletePart(m_pActualObjectsData);
    DeletePart(m_pStandardObjectsData);
    DeletePart(m_pErrorLogs);
    if (source->m_pActualEstimationData)
        m_pActualEstimationData = new SEstimationData(this, source->m_pActualEstimationData);
    if (source->m_pStandardEstimationData)
        m_pStandardEstimationData = new SEstimationData(this, source->m_pStandardEstimationData);
    m_pModuleData = module.release();
    if (source->m_pActualObjectsData) m_pActualObjectsData = new SObjectsData(this, source->m_pActualObjectsData);
    if (source->m_pStandardObjectsData)
        m_pStandardObjectsData = new SObjectsData(this, source->m_pStandardObjectsData);
    if (source->m_pErrorLogs) m_pErrorLogs = new SErrorLogs(this, source->m_pErrorLogs);
}

void SBuildingData::Initialize() {
    Name.Empty();
    UseID = CreatorID = UpdaterID = EstimatorID = kNone;
    Structure = FoundationType = 0;
    BuildingSpace = TotalSpace = FloorSpace = OtherSpace = 0.0;
    PH = FL = BF = MF = FF = 0;
    CreatedDate = UpdatedDate = EstimatedDate = kivdoc::NullDate();
    DeleteParts();
    m_dwOpened = 0;
}

// ---- the part family ----

template <class T>
bool SBuildingData::ClosePart(T*& part, DWORD bit) {
    if (!IsOpened(bit)) return false;
    DeletePart(part);
    m_dwOpened &= ~bit;
    return true;
}

template <class T>
bool SBuildingData::EmptyPart(T*& part, DWORD bit) {
    if (!IsOpened(bit)) return false;
    DeletePart(part);
    return true;
}

#define KIV_BUILDING_PART(Name, member, bit, make)                                 \
    bool SBuildingData::Create##Name() {                                           \
        DeletePart(member);                                                        \
        member = make;                                                             \
        m_dwOpened |= bit;                                                         \
        return true;                                                               \
    }                                                                              \
    bool SBuildingData::Close##Name() { return ClosePart(member, bit); }           \
    bool SBuildingData::Empty##Name() { return EmptyPart(member, bit); }

KIV_BUILDING_PART(InputData, m_pInputData, kInputData, new SInputData(this))
KIV_BUILDING_PART(ActualEstimationData, m_pActualEstimationData, kActualEstimationData, new SEstimationData(this))
KIV_BUILDING_PART(StandardEstimationData, m_pStandardEstimationData, kStandardEstimationData,
                  new SEstimationData(this))
KIV_BUILDING_PART(PlanningData, m_pPlanningData, kPlanningData, new SPlanningData(this))
KIV_BUILDING_PART(ModuleData, m_pModuleData, kModuleData, NewModuleData(this))
KIV_BUILDING_PART(ActualObjectsData, m_pActualObjectsData, kActualObjectsData, new SObjectsData(this))
KIV_BUILDING_PART(StandardObjectsData, m_pStandardObjectsData, kStandardObjectsData, new SObjectsData(this))
KIV_BUILDING_PART(ErrorLogs, m_pErrorLogs, kErrorLogs, new SErrorLogs(this))
KIV_BUILDING_PART(BuildingReferenceData, m_pBuildingReference, kBuildingReference, new SBuildingReference)
#undef KIV_BUILDING_PART

void SBuildingData::SetModuleData(SModuleData* data) {
    if (data == m_pModuleData) return;
    DeletePart(m_pModuleData);
    m_pModuleData = data;
    m_dwOpened |= kModuleData;
}

bool SBuildingData::Create() {
    if (!(m_pInputData && IsInputDataOpened())) CreateInputData();
    if (m_pInputData->Create(this)) return true;
    DeletePart(m_pInputData);
    return false;
}

bool SBuildingData::CloseData() {
    if (!IsDataOpened()) return false;
    DeleteParts();
    m_dwOpened = 0;
    return true;
}

bool SBuildingData::EmptyData() {
    bool result = true;
    auto empty = [&](auto*& part, DWORD bit) {
        if (!part) return;
        if (IsOpened(bit))
            DeletePart(part);
        else
            result = false;
    };
    empty(m_pInputData, kInputData);
    empty(m_pActualEstimationData, kActualEstimationData);
    empty(m_pStandardEstimationData, kStandardEstimationData);
    empty(m_pPlanningData, kPlanningData);
    empty(m_pModuleData, kModuleData);
    empty(m_pActualObjectsData, kActualObjectsData);
    empty(m_pStandardObjectsData, kStandardObjectsData);
    empty(m_pErrorLogs, kErrorLogs);
    empty(m_pBuildingReference, kBuildingReference);
    return result;
}

// ---- kinds ----

bool SBuildingData::SetStructure(int kind, bool on) {
    if (kind < 0 || kind > 3) return false;
    Structure = static_cast<BYTE>(on ? (Structure | (1u << kind)) : (Structure & ~(1u << kind)));
    return true;
}

bool SBuildingData::SetFoundationType(int kind, bool on) {
    if (kind < 0 || kind > 2) return false;
    FoundationType = static_cast<BYTE>(on ? (FoundationType | (1u << kind)) : (FoundationType & ~(1u << kind)));
    return true;
}

CStringW SBuildingData::GetStructureName(int index) {
    static const char16_t* const names[] = {u"ＲＣラーメン造", u"ＳＲＣラーメン造", u"壁式造", u"Ｓ造"};
    return index >= 0 && index < 4 ? CStringW(names[index]) : CStringW();
}

CStringW SBuildingData::GetFoudationTypeName(int index) {
    static const char16_t* const names[] = {u"独立基礎", u"布基礎", u"ベタ基礎"};
    return index >= 0 && index < 3 ? CStringW(names[index]) : CStringW();
}

const char16_t* SBuildingData::GetMethodName(int index) {
    static const char16_t* const names[] = {u"実施工数量", u"建築数量積算基準"};
    return index >= 0 && index < 2 ? names[index] : nullptr;
}

// ---- model ----

void SBuildingData::UpdateMaterial() {
    if (m_pInputData) m_pInputData->SetUpdate(COleDateTime::GetCurrentTime());
}

void SBuildingData::ResetOthersHollowOutStates() {
    if (!m_pInputData) return;
    SMaterials& materials = m_pInputData->GetMaterials();
    const SArray<DWORD> ids = materials.GetIDs(18, SMaterials::kNone);
    const CRuntimeClass* others = SMaterials::GetMaterialClass(18);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        SMaterial* m = materials[ids[i]];
        if (!m || !others || !m->IsKindOf(others)) continue;
        if (auto* states = dynamic_cast<SHollowOutStates*>(m))
            states->SetHollowOutPartsCheckStates(std::vector<int>(SMaterials::kHollowOutStates, 1), false);
    }
}

bool SBuildingData::SetupOldEstimationData() {
    if (!m_pActualEstimationData || !m_pActualEstimationData->IsStandardMoldReportEnabled()) return false;
    auto restyle = [](SEstimationData* data, int (*style)(int)) {
        SPArray<SMoldData>& records = data->m_MoldReport.m_MoldData;
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            SMoldData* record = records[i];
            if (!record) continue;
            for (int k = 0; k < record->GetDataSize(); ++k) (*record)[k].SetStyle(style((*record)[k].GetStyle()));
        }
    };
    if (!m_pStandardEstimationData) {
        CreateStandardEstimationData();
        m_pStandardEstimationData->CopyData(m_pActualEstimationData);
        m_pStandardEstimationData->EnableConcreteReport(false);
        m_pStandardEstimationData->EnableEarthWorkReport(false);
        restyle(m_pStandardEstimationData, [](int s) { return ((s & 4) ? 2 : 1) | (s & ~6); });
    }
    restyle(m_pActualEstimationData, [](int s) { return ((s & 6) ? 2 : 0) | (s & ~6); });
    return true;
}

bool SBuildingData::SetupObjects() { return SetupBuildingObjects(*this); }

// ---- the estimation's view ----

SObjects* SBuildingData::GetActualObjects(int group) {
    if (!m_pActualObjectsData) CreateActualObjectsData();
    return m_pActualObjectsData->GetObjects(group);
}

bool SBuildingData::SerializeOldUpdate(CArchive& ar, int table) {
    if (!m_pActualObjectsData) CreateActualObjectsData();
    SPreviousUpdate* update = m_pActualObjectsData->GetUpdate(table);
    if (!update) return false;
    update->SerializeOld(ar);
    return true;
}

bool SBuildingData::SerializeErrorLogs(CArchive& ar) {
    if (!m_pErrorLogs) CreateErrorLogs();
    m_pErrorLogs->Serialize(ar);
    return true;
}

// ---- storage ----

void SBuildingData::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void SBuildingData::SerializeBuilding(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kPropertyVersion;
        estimation::StoreText(ar, Name);
        ar << UseID << Structure << FoundationType << BuildingSpace << TotalSpace << FloorSpace << OtherSpace;
        ar << PH << FL << BF << MF << FF;
        return;
    }
    int version = 0;
    ar >> version;
    estimation::LoadText(ar, Name);
    ar >> UseID >> Structure >> FoundationType >> BuildingSpace >> TotalSpace >> FloorSpace >> OtherSpace;
    ar >> PH >> FL >> BF >> MF >> FF;
    if (version < kPropertyVersion) {
        SBuildingReference dropped;
        dropped.SerializeOld(ar);
        dropped.DeleteElements();
    }
}

SBuildingData::InBody::InBody(bool backup) : m_backup(backup) {
    ++s_bodies;
    if (m_backup) ++s_backups;
}

SBuildingData::InBody::~InBody() {
    --s_bodies;
    if (m_backup) --s_backups;
}

void SBuildingData::RefreshReference() {
    if (!m_pInputData) return;
    SMaterials& materials = m_pInputData->GetMaterials();
    if (!m_pBuildingReference) CreateBuildingReferenceData();
    if (materials.GetUnderlayArray().GetSize() > 0)
        m_pBuildingReference->SetUnderlayData(materials.GetUnderlayArray());
    else
        m_pBuildingReference->ClearUnderlayData();
    m_pBuildingReference->SetExtendedMaterialsData(materials.GetExtendMaterialArray());
    m_pBuildingReference->SetExtendedOthersData(materials.GetExtendOthersArray());
}

namespace {
// Hands elements read from a reference part to the container, which then
// owns them and holds them in `parked` as well. An element whose material ID
// the container already holds (the reference read again) is dropped in
// favour of the container's own; `read` then names the elements held.
void HandOver(SMaterials& materials, SPArray<SMaterial>& read, SPArray<SMaterial>& parked) {
    if (read.GetSize() == 0) return;
    SPArray<SMaterial> fresh, ordered;
    for (INT_PTR i = 0; i < read.GetSize(); ++i) {
        SMaterial* m = read[i];
        if (!m) continue;
        if (SMaterial* held = materials[m->m_dwMaterialID]) {
            delete m;
            ordered.Add(held);
        } else {
            fresh.Add(m);
            ordered.Add(m);
        }
    }
    materials.Attach(fresh);
    parked.RemoveAll();
    parked.Append(ordered);
    read.Copy(ordered);
}

void DeleteAll(SPArray<SMaterial>& elements) {
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) delete elements[i];
    elements.RemoveAll();
}
}  // namespace

void SBuildingData::TakeReference(SBuildingReference& reference, bool underlays, bool extended, bool records) {
    SPArray<SMaterial> readUnderlays = reference.GetUnderlayData();
    SPArray<SMaterial> readExtended = reference.GetExtendedMaterialsData();
    if (!m_pInputData) underlays = extended = records = false;
    if (!underlays) {
        DeleteAll(readUnderlays);
        reference.ClearUnderlayData();
    }
    if (!extended) {
        DeleteAll(readExtended);
        reference.SetExtendedMaterialsData(SPArray<SMaterial>());
    }
    if (!m_pInputData) return;
    SMaterials& materials = m_pInputData->GetMaterials();
    if (underlays || extended) {
        // The container's parked arrays hold them as well, so that writing
        // the reference back finds them again.
        if (underlays) {
            HandOver(materials, readUnderlays, materials.GetUnderlayArray());
            reference.SetUnderlayData(readUnderlays);
        }
        if (extended) {
            HandOver(materials, readExtended, materials.GetExtendMaterialArray());
            reference.SetExtendedMaterialsData(readExtended);
        }
        // The building is whole now: editing finds its children and floors.
        kivchunk::Opened(materials);
    }
    const SPArray<CObject>& read = reference.GetExtendedOthersData();
    if (!records || read.GetSize() == 0) return;
    SPArray<CObject>& held = materials.GetExtendOthersArray();
    for (INT_PTR i = 0; i < held.GetSize(); ++i) delete held[i];
    held.RemoveAll();
    for (INT_PTR i = 0; i < read.GetSize(); ++i) {
        const auto* record = dynamic_cast<const SExtendOthers*>(read[i]);
        if (!record) continue;
        held.Add(new SExtendOthers(record->GetHollowOutPartsCheckStates(), record->GetObjectID()));
        if (record->GetHollowOutPartsCheckStates().empty()) continue;
        if (auto* target = dynamic_cast<SHollowOutStates*>(materials[record->GetObjectID()]))
            target->SetHollowOutPartsCheckStates(record->GetHollowOutPartsCheckStates(), false);
    }
}

void SBuildingData::Store(CArchive& ar) {
    const bool socket = m_bFromSocket;
    m_bFromSocket = false;
    ar << (socket ? kSocketVersion : kVersion);
    ar << BuildingID << ProjectID << CreatedDate << CreatorID << UpdatedDate << UpdaterID << EstimatedDate
       << EstimatorID;
    SerializeBuilding(ar);
    auto part = [&](CObject* p) {
        ar << static_cast<int>(p != nullptr);
        if (p) p->Serialize(ar);
    };
    part(m_pInputData);
    part(m_pActualEstimationData);
    part(m_pStandardEstimationData);
    part(m_pPlanningData);
    ar << static_cast<int>(m_pModuleData != nullptr);
    if (m_pModuleData) SerializeModuleData(m_pModuleData, ar);
    part(m_pActualObjectsData);
    part(m_pStandardObjectsData);
    part(m_pErrorLogs);
    if (ReferenceFollows(ar)) {
        RefreshReference();
        if (m_pBuildingReference) m_pBuildingReference->Serialize(ar);
    }
    if (!socket) return;
    SMaterials* materials = m_pInputData ? &m_pInputData->GetMaterials() : nullptr;
    const SPArray<SMaterial> noMaterials;
    const SPArray<CObject> noRecords;
    std::vector<BYTE> chunks;
    int count = 0;
    count += kivchunk::Append(chunks, kivchunk::kExtendMaterials, kivchunk::MakeImage([&](CArchive& image) {
        kivchunk::WriteEntry(image, materials ? materials->GetExtendMaterialArray() : noMaterials);
    }));
    count += kivchunk::Append(chunks, kivchunk::kExtendOthers, kivchunk::MakeImage([&](CArchive& image) {
        kivchunk::WriteEntry(image, materials ? materials->GetExtendOthersArray() : noRecords);
    }));
    ar << count;
    SWriterVersion version = SWriterVersion::Current();
    version.Serialize(ar);
    if (!chunks.empty()) ar.Write(chunks.data(), static_cast<UINT>(chunks.size()));
}

void SBuildingData::Load(CArchive& ar) {
    int version = 0;
    ar >> version;
    // Records newer than any this library knows are refused rather than
    // read by the rules of an older layout.
    if (version > kSocketVersion) ar.ThrowArchive(CArchiveException::badSchema);
    if (version >= 12) {
        ar >> BuildingID >> ProjectID;
        m_strFilter.Format(u"[BuildingID] = %d", static_cast<int>(BuildingID));
    }
    if (version >= 18)
        ar >> CreatedDate >> CreatorID >> UpdatedDate >> UpdaterID >> EstimatedDate >> EstimatorID;
    if (version < 14) {
        LoadOld(ar, version);
        SetupOldEstimationData();
        m_dwOpened = kAllParts;
        return;
    }
    if (version == 16) {
        int present = 0;
        ar >> present;
        if (present) SerializeBuilding(ar);
    } else {
        SerializeBuilding(ar);
    }
    // A part behind its presence flag: made anew and read, or emptied. The
    // flag is 1 before a part the building held and 0 where it held none;
    // any other value is damage (read as "held", it would take the bytes of
    // the parts that follow for this part's record).
    auto part = [&](bool (SBuildingData::*create)(), bool (SBuildingData::*empty)(), auto read) {
        int present = 0;
        ar >> present;
        if (present != 0 && present != 1) ar.ThrowArchive(CArchiveException::badIndex);
        if (present) {
            (this->*create)();
            read();
        } else {
            (this->*empty)();
        }
    };
    part(&SBuildingData::CreateInputData, &SBuildingData::EmptyInputData, [&] { m_pInputData->Serialize(ar); });
    part(&SBuildingData::CreateActualEstimationData, &SBuildingData::EmptyActualEstimationData,
         [&] { m_pActualEstimationData->Serialize(ar); });
    if (version >= 17)
        part(&SBuildingData::CreateStandardEstimationData, &SBuildingData::EmptyStandardEstimationData,
             [&] { m_pStandardEstimationData->Serialize(ar); });
    part(&SBuildingData::CreatePlanningData, &SBuildingData::EmptyPlanningData, [&] { m_pPlanningData->Serialize(ar); });
    if (version >= 16)
        part(&SBuildingData::CreateModuleData, &SBuildingData::EmptyModuleData,
             [&] { SerializeModuleData(m_pModuleData, ar); });
    if (version >= 15) {
        part(&SBuildingData::CreateActualObjectsData, &SBuildingData::EmptyActualObjectsData,
             [&] { m_pActualObjectsData->Serialize(ar); });
        if (version >= 17)
            part(&SBuildingData::CreateStandardObjectsData, &SBuildingData::EmptyStandardObjectsData,
                 [&] { m_pStandardObjectsData->Serialize(ar); });
        part(&SBuildingData::CreateErrorLogs, &SBuildingData::EmptyErrorLogs, [&] { m_pErrorLogs->Serialize(ar); });
    }
    if (version < 18) {
        SetupOldEstimationData();
    } else if (version >= 100) {
        LoadReferenceTail(ar, version);
        if (version == kSocketVersion) LoadChunks(ar);
    }
    m_dwOpened = kAllParts;
}

void SBuildingData::LoadOld(CArchive& ar, int version) {
    CreateInputData();
    CreateActualEstimationData();
    CreateActualObjectsData();
    EmptyStandardEstimationData();
    EmptyPlanningData();
    EmptyModuleData();
    EmptyStandardObjectsData();
    EmptyErrorLogs();
    EmptyBuildingReferenceData();
    if (version < 11) {
        m_pInputData->SetUpdate(COleDateTime::GetCurrentTime());
    } else if (version <= 12) {
        COleDateTime update;
        ar >> update;
        m_pInputData->SetUpdate(update);
        if (version == 11) ar >> update;
    }
    SerializeBuilding(ar);
    if (version == 13) {
        m_pInputData->Serialize(ar);
    } else {
        m_pInputData->GetList().Serialize(ar);
        m_pInputData->GetMaterials().Setup(&m_pInputData->GetList());
        m_pInputData->GetMaterials().Serialize(ar);
    }
    if (version >= 12)
        m_pActualEstimationData->Serialize(ar);
    else
        m_pActualObjectsData->GetObjects(0)->SerializeOld(ar);
}

namespace {
// The record carries no flag for the reference part: whether one follows is
// told by its start (a version of 100 to 104, and from 102 on the underlay
// marker after the five settings), so that a building written without one
// does not take the next building's bytes (or its own chunks) for it.
bool StartsReferenceRecord(CArchive& ar) {
    BYTE head[4 + 5 + 19];
    const UINT n = ar.Peek(head, sizeof head);
    if (n < 9) return false;
    int version = 0;
    std::memcpy(&version, head, 4);
    if (version < 100 || version > 104) return false;
    if (version < 102) return true;
    return n == sizeof head && head[9] == 18 && std::memcmp(head + 10, kUnderlayMarker, 18) == 0;
}
}  // namespace

bool SBuildingData::ReferenceFollows(CArchive& ar) const {
    if (ar.IsStoring()) return m_bDatabase && !m_bFileSaveAs && (s_bodies == 0 || s_backups > 0);
    return ar.HasMoreData() && StartsReferenceRecord(ar);
}

void SBuildingData::LoadReferenceTail(CArchive& ar, int version) {
    if (ReferenceFollows(ar)) {
        SBuildingReference read;
        read.Serialize(ar);
        // Inside a project body the body's chunks carry every side array,
        // and a record of its own carries the extended materials and the
        // others records in its chunks: the reference part's copies of them
        // are dropped. The rest goes to the input part's container, as when
        // the part is read from its column.
        const bool body = s_bodies > 0;
        const bool chunks = body || version == kSocketVersion;
        TakeReference(read, !body, !chunks, !chunks);
        if (!m_pBuildingReference) CreateBuildingReferenceData();
        m_pBuildingReference->CopyData(&read);
        return;
    }
    if (version != 100 || !m_pInputData || !ar.HasMoreData()) return;
    BYTE marker[19];
    if (ar.Peek(marker, sizeof marker) != sizeof marker || marker[0] != 18 ||
        std::memcmp(marker + 1, kUnderlayMarker, 18) != 0)
        return;
    ar.EnsureRead(marker, sizeof marker);
    SPArray<SMaterial> read;
    kivchunk::ReadEntry(ar, read);
    SMaterials& materials = m_pInputData->GetMaterials();
    materials.Attach(read);
    materials.GetUnderlayArray().RemoveAll();
    materials.GetUnderlayArray().Append(read);
}

void SBuildingData::LoadChunks(CArchive& ar) {
    m_bFromSocket = true;
    bool othersRead = false;
    // Without an input part the chunks are passed over.
    kivchunk::ReadChunks(ar, m_pInputData ? 1 : 0, kivchunk::kBuildingKinds, [&](CArchive& image, ULONGLONG kind, int) {
        SMaterials& materials = m_pInputData->GetMaterials();
        if (kind == kivchunk::kExtendMaterials) {
            SPArray<SMaterial> read;
            kivchunk::ReadEntry(image, read);
            kivchunk::ApplyExtendMaterials(materials, read, true);
        } else if (kind == kivchunk::kExtendOthers) {
            SPArray<CObject> read;
            kivchunk::ReadEntry(image, RUNTIME_CLASS(SExtendOthers), read);
            kivchunk::ApplyExtendOthers(materials, read);
            othersRead = true;
        }
    });
    if (m_pInputData) {
        kivchunk::CheckLinks(m_pInputData->GetMaterials());
        if (othersRead) kivchunk::FillOthersStates(m_pInputData->GetMaterials(), true);
        kivchunk::Opened(m_pInputData->GetMaterials());
    }
}
