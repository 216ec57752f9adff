#include "jobbook/project/buildingtable.h"

#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/planning/moduledata.h"
#include "jobbook/project/buildingreference.h"
#include "jobbook/project/chunks.h"
#include "jobbook/project/errorlogs.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/planningdata.h"
#include "jobbook/project/tablecells.h"
#include "material/element/extendothers.h"
#include "morv/database.h"
#include "platform/db/statement.h"
#include "platform/db/value.h"

namespace {

constexpr const char16_t* kConnect = u"ODBC;DSN=Kiv Document";
constexpr const char16_t* kByID = u"[BuildingID]";

// A part as the large binary column holds it: the image of the part's own
// record.
class PartImage : public CObject {
public:
    using Store = void (*)(CObject*, CArchive&);
    PartImage(CObject* part, Store store) : m_part(part), m_store(store) {}
    void Serialize(CArchive& ar) override { m_store(m_part, ar); }

private:
    CObject* m_part;
    Store m_store;
};

void Plain(CObject* part, CArchive& ar) { part->Serialize(ar); }
void Module(CObject* part, CArchive& ar) { SerializeModuleData(static_cast<SModuleData*>(part), ar); }

}  // namespace

struct SBuildingTable::Part {
    const char16_t* column;
    DWORD bit;
    bool (SBuildingData::*create)();
    bool (SBuildingData::*empty)();
    bool (SBuildingData::*close)();
    CObject* (*get)(const SBuildingData&);
    PartImage::Store store;
};

const SBuildingTable::Part SBuildingTable::kParts[9] = {
    {u"[InputData]", SBuildingData::kInputData, &SBuildingData::CreateInputData, &SBuildingData::EmptyInputData,
     &SBuildingData::CloseInputData, [](const SBuildingData& b) -> CObject* { return b.GetInputData(); }, Plain},
    {u"[ActualEstimationData]", SBuildingData::kActualEstimationData, &SBuildingData::CreateActualEstimationData,
     &SBuildingData::EmptyActualEstimationData, &SBuildingData::CloseActualEstimationData,
     [](const SBuildingData& b) -> CObject* { return b.GetActualEstimationData(); }, Plain},
    {u"[StandardEstimationData]", SBuildingData::kStandardEstimationData,
     &SBuildingData::CreateStandardEstimationData, &SBuildingData::EmptyStandardEstimationData,
     &SBuildingData::CloseStandardEstimationData,
     [](const SBuildingData& b) -> CObject* { return b.GetStandardEstimationData(); }, Plain},
    {u"[PlanningData]", SBuildingData::kPlanningData, &SBuildingData::CreatePlanningData,
     &SBuildingData::EmptyPlanningData, &SBuildingData::ClosePlanningData,
     [](const SBuildingData& b) -> CObject* { return b.GetPlanningData(); }, Plain},
    {u"[ModuleData]", SBuildingData::kModuleData, &SBuildingData::CreateModuleData, &SBuildingData::EmptyModuleData,
     &SBuildingData::CloseModuleData, [](const SBuildingData& b) -> CObject* { return b.GetModuleData(); }, Module},
    {u"[ActualObjectsData]", SBuildingData::kActualObjectsData, &SBuildingData::CreateActualObjectsData,
     &SBuildingData::EmptyActualObjectsData, &SBuildingData::CloseActualObjectsData,
     [](const SBuildingData& b) -> CObject* { return b.GetActualObjectsData(); }, Plain},
    {u"[StandardObjectsData]", SBuildingData::kStandardObjectsData, &SBuildingData::CreateStandardObjectsData,
     &SBuildingData::EmptyStandardObjectsData, &SBuildingData::CloseStandardObjectsData,
     [](const SBuildingData& b) -> CObject* { return b.GetStandardObjectsData(); }, Plain},
    {u"[ErrorLogs]", SBuildingData::kErrorLogs, &SBuildingData::CreateErrorLogs, &SBuildingData::EmptyErrorLogs,
     &SBuildingData::CloseErrorLogs, [](const SBuildingData& b) -> CObject* { return b.GetErrorLogs(); }, Plain},
    {u"[BuildingReference]", SBuildingData::kBuildingReference, &SBuildingData::CreateBuildingReferenceData,
     &SBuildingData::EmptyBuildingReferenceData, &SBuildingData::CloseBuildingReferenceData,
     [](const SBuildingData& b) -> CObject* { return b.GetBuildingReferenceData(); }, Plain},
};

// ---- SBuildingTable: the recordset -----------------------------------------------

SBuildingTable::SBuildingTable(CDatabase* database) : SStoreRecordset(database) {
    m_nFields = 21;
    m_nDefaultType = dynaset;
    m_CreatedDate = m_UpdatedDate = m_EstimatedDate = kivtable::NullDate();
}

CStringW SBuildingTable::GetDefaultSQL() { return CStringW(u"[Building]"); }

void SBuildingTable::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, u"[BuildingID]", m_BuildingID);
    RFX_Long(fx, u"[ProjectID]", m_ProjectID);
    RFX_Text(fx, u"[Name]", m_Name, kNameLength);
    RFX_Long(fx, u"[UseID]", m_UseID);
    RFX_Byte(fx, u"[Structure]", m_Structure);
    RFX_Byte(fx, u"[FoundationType]", m_FoundationType);
    RFX_Double(fx, u"[BuildingSpace]", m_BuildingSpace);
    RFX_Double(fx, u"[TotalSpace]", m_TotalSpace);
    RFX_Double(fx, u"[FloorSpace]", m_FloorSpace);
    RFX_Double(fx, u"[OtherSpace]", m_OtherSpace);
    RFX_Int(fx, u"[PH]", m_PH);
    RFX_Int(fx, u"[FL]", m_FL);
    RFX_Int(fx, u"[BF]", m_BF);
    RFX_Int(fx, u"[MF]", m_MF);
    RFX_Int(fx, u"[FF]", m_FF);
    RFX_DateTime(fx, u"[CreatedDate]", m_CreatedDate);
    RFX_Long(fx, u"[CreatorID]", m_CreatorID);
    RFX_DateTime(fx, u"[UpdatedDate]", m_UpdatedDate);
    RFX_Long(fx, u"[UpdaterID]", m_UpdaterID);
    RFX_DateTime(fx, u"[EstimatedDate]", m_EstimatedDate);
    RFX_Long(fx, u"[EstimatorID]", m_EstimatorID);
}

void SBuildingTable::CopyTo(SBuildingData* b) const {
    auto* self = const_cast<SBuildingTable*>(this);
    auto id = [&](const LONG& v) { return self->IsFieldNull(const_cast<LONG*>(&v)) ? kivtable::kNone : static_cast<DWORD>(v); };
    auto num = [&](const int& v) { return self->IsFieldNull(const_cast<int*>(&v)) ? 0 : v; };
    auto byte = [&](const BYTE& v) { return self->IsFieldNull(const_cast<BYTE*>(&v)) ? BYTE(0) : v; };
    auto real = [&](const double& v) { return self->IsFieldNull(const_cast<double*>(&v)) ? 0.0 : v; };
    b->BuildingID = id(m_BuildingID);
    b->ProjectID = id(m_ProjectID);
    b->Name = m_Name;
    b->UseID = id(m_UseID);
    b->Structure = byte(m_Structure);
    b->FoundationType = byte(m_FoundationType);
    b->BuildingSpace = real(m_BuildingSpace);
    b->TotalSpace = real(m_TotalSpace);
    b->FloorSpace = real(m_FloorSpace);
    b->OtherSpace = real(m_OtherSpace);
    b->PH = num(m_PH);
    b->FL = num(m_FL);
    b->BF = num(m_BF);
    b->MF = num(m_MF);
    b->FF = num(m_FF);
    b->CreatedDate = m_CreatedDate;
    b->CreatorID = id(m_CreatorID);
    b->UpdatedDate = m_UpdatedDate;
    b->UpdaterID = id(m_UpdaterID);
    b->EstimatedDate = m_EstimatedDate;
    b->EstimatorID = id(m_EstimatorID);
}

void SBuildingTable::CopyFrom(const SBuildingData* b) {
    m_BuildingID = static_cast<LONG>(b->BuildingID);
    m_ProjectID = static_cast<LONG>(b->ProjectID);
    m_Name = b->Name;
    m_UseID = static_cast<LONG>(b->UseID);
    m_Structure = b->Structure;
    m_FoundationType = b->FoundationType;
    m_BuildingSpace = b->BuildingSpace;
    m_TotalSpace = b->TotalSpace;
    m_FloorSpace = b->FloorSpace;
    m_OtherSpace = b->OtherSpace;
    m_PH = b->PH;
    m_FL = b->FL;
    m_BF = b->BF;
    m_MF = b->MF;
    m_FF = b->FF;
    m_CreatedDate = b->CreatedDate;
    m_CreatorID = static_cast<LONG>(b->CreatorID);
    m_UpdatedDate = b->UpdatedDate;
    m_UpdaterID = static_cast<LONG>(b->UpdaterID);
    m_EstimatedDate = b->EstimatedDate;
    m_EstimatorID = static_cast<LONG>(b->EstimatorID);
    SetFieldNull(nullptr, FALSE);
}

bool SBuildingTable::IsAnyFieldDirty() {
    void* fields[] = {&m_BuildingID, &m_ProjectID, &m_Name,          &m_UseID,       &m_Structure,
                      &m_FoundationType, &m_BuildingSpace, &m_TotalSpace, &m_FloorSpace, &m_OtherSpace,
                      &m_PH,         &m_FL,        &m_BF,            &m_MF,          &m_FF,
                      &m_CreatedDate, &m_CreatorID, &m_UpdatedDate,  &m_UpdaterID,   &m_EstimatedDate,
                      &m_EstimatorID};
    for (void* f : fields)
        if (IsFieldDirty(f)) return true;
    return false;
}

void SBuildingTable::AddNew(DWORD userID) {
    CRecordset::AddNew();
    SBuildingData initial;
    initial.Initialize();
    CopyFrom(&initial);
    m_BuildingID = m_ProjectID = static_cast<LONG>(kivtable::kNone);
    m_CreatorID = static_cast<LONG>(userID);
    m_CreatedDate = kivtable::Now();
}

bool SBuildingTable::Update(DWORD userID, bool force) {
    if (force || m_nEditMode == addnew || IsAnyFieldDirty()) {
        m_UpdaterID = static_cast<LONG>(userID);
        m_UpdatedDate = kivtable::Now();
        SetFieldDirty(&m_UpdaterID);
        SetFieldDirty(&m_UpdatedDate);
    }
    // Null dates go as NULL.
    for (COleDateTime* d : {&m_CreatedDate, &m_UpdatedDate, &m_EstimatedDate})
        SetFieldNull(d, d->GetStatus() == COleDateTime::null);
    return CRecordset::Update() != FALSE;
}

// ---- row operations ----------------------------------------------------------------

int SBuildingTable::ListupData(SPArray<SBuildingData>& buildings, CDatabase* database, const char16_t* filter,
                               const char16_t* sort) {
    if (!kivtable::IsOneClause(filter) || !kivtable::IsOneClause(sort)) return 0;
    SBuildingDataBulk rs(database);
    rs.SetRowsetSize(SBuildingDataBulk::kRowsetSize);
    rs.m_strFilter = filter ? filter : u"";
    // Rows the sort ties come in the order of their IDs, on every engine
    // (without it, in whatever order the engine keeps its rows).
    rs.m_strSort = sort && sort[0] ? CStringW(sort) + u", " + kByID : CStringW(kByID);
    if (!rs.Open(forwardOnly, nullptr, readOnly | useMultiRowFetch)) return 0;
    return kivtable::ListRows(rs, buildings, database, SetOriginHere);
}

int SBuildingTable::LoadData(SPArray<SBuildingData>& buildings, CDatabase* database, DWORD projectID) {
    // The ID goes in as a number formatted here, never as outside text.
    CStringW filter;
    filter.Format(u"[ProjectID] = %d", static_cast<int>(projectID));
    // Creation stamps are kept to the second: buildings made in one second
    // keep the order of their IDs, which the counter hands out in the order
    // of making. A building without a stamp comes first on every engine.
    return ListupData(buildings, database, filter.GetString(),
                      u"CASE WHEN [CreatedDate] IS NULL THEN 0 ELSE 1 END, [CreatedDate]");
}

bool SBuildingTable::LoadData(SBuildingData* building, CDatabase* database, DWORD buildingID) {
    SBuildingTable rs(database);
    if (!kivtable::OpenRow(rs, u"[BuildingID]", buildingID, dynaset, readOnly)) return false;
    rs.CopyTo(building);
    building->SetDatabase(true);
    rs.Close();
    SetOriginHere(building, kivtable::DatabaseOf(database));
    return true;
}

SBuildingData* SBuildingTable::LoadData(CDatabase* database, DWORD buildingID) {
    SBuildingData loaded;
    if (!LoadData(&loaded, database, buildingID)) return nullptr;
    return new SBuildingData(&loaded);
}

void SBuildingTable::ReleaseData(SPArray<SBuildingData>& buildings) {
    kivtable::DeleteAll(buildings);
}

bool SBuildingTable::FitsColumns(const SBuildingData* building, CStringW* reason) {
    return kivtable::FitsColumn(building->Name, u"建物名", kNameLength, reason);
}

bool SBuildingTable::CreateData(SBuildingData* source, CDatabase* database, DWORD userID, CStringW* reason) {
    if (!FitsColumns(source, reason)) return false;
    if (!CreateRow(source, database, userID, SIDManager::IncBuildingIDs(database, 1))) return false;
    SetOriginHere(source, kivtable::DatabaseOf(database));
    return true;
}

bool SBuildingTable::CreateRow(SBuildingData* source, CDatabase* database, DWORD userID, DWORD id) {
    // Without a new ID no row is added: "none" is never a row's ID.
    if (id == kivtable::kNone) return false;
    SBuildingTable rs(database);
    rs.m_strFilter = u"[BuildingID] = ?";
    rs.m_filterParams = {platform::db::DbValue::FromInt(static_cast<int32_t>(id))};
    if (!rs.Open(dynaset)) return false;
    rs.AddNew(userID);
    const COleDateTime created = rs.m_CreatedDate;
    const DWORD creator = static_cast<DWORD>(rs.m_CreatorID);
    SBuildingData row;
    row.CopyRecord(source);
    row.BuildingID = id;
    row.CreatedDate = created;
    row.CreatorID = creator;
    row.UpdatedDate = created;
    row.UpdaterID = userID;
    row.EstimatedDate = kivtable::NullDate();
    row.EstimatorID = kivtable::kNone;
    rs.CopyFrom(&row);
    for (COleDateTime* d : {&rs.m_CreatedDate, &rs.m_UpdatedDate, &rs.m_EstimatedDate})
        rs.SetFieldNull(d, d->GetStatus() == COleDateTime::null);
    rs.CRecordset::Update();
    if (!rs.Requery() || rs.IsEOF()) return false;
    rs.CopyTo(source);
    source->SetDatabase(true);
    rs.Close();
    return true;
}

bool SBuildingTable::SaveData(SBuildingData* building, CDatabase* database, DWORD userID, bool force,
                              CStringW* reason, DWORD heldUnder, const CStringW* here) {
    if (!FitsColumns(building, reason)) return false;
    SBuildingTable rs(database);
    const char16_t* refused = nullptr;
    const SRowOrigin& origin = building->GetOrigin();
    if (origin.IsKnown(building->BuildingID) &&
        origin.IsElsewhere(building->BuildingID, here ? *here : kivtable::DatabaseOf(database))) {
        // Read from another database: the row of this one that has its ID
        // is another building's.
        refused = kElsewhereText;
    } else if (!kivtable::OpenRow(rs, u"[BuildingID]", building->BuildingID, dynaset, none)) {
        // Its row is gone (a removed building keeps its row, and is stored back).
        refused = kRemovedText;
    } else if (heldUnder != kivtable::kNone &&
               (static_cast<DWORD>(rs.m_ProjectID) & ~kivtable::kRemovedBit) != heldUnder) {
        refused = kMovedText;
        rs.Close();
    }
    if (refused) {
        if (reason) *reason = CStringW(u"建物「") + building->Name + u"」" + refused;
        return false;
    }
    rs.Edit();
    rs.CopyFrom(building);
    rs.Update(userID, force);
    rs.CopyTo(building);
    rs.Close();
    return true;
}

bool SBuildingTable::RemoveData(CDatabase* database, DWORD buildingID) {
    return kivtable::SetRemovedBit(database, u"[BuildingID]", buildingID, &SBuildingTable::m_ProjectID, true);
}

bool SBuildingTable::RemoveData(CDatabase* database, DWORD buildingID, DWORD projectID) {
    return kivtable::SetRemovedBit(database, u"[BuildingID]", buildingID, &SBuildingTable::m_ProjectID, true,
                                   projectID);
}

bool SBuildingTable::RestoreData(CDatabase* database, DWORD buildingID) {
    return kivtable::SetRemovedBit(database, u"[BuildingID]", buildingID, &SBuildingTable::m_ProjectID, false);
}

// ---- part columns ------------------------------------------------------------------

bool SBuildingTable::ReadPart(SBuildingData* b, CDatabase* database, bool force, const Part& part) {
    const bool wasOpened = (b->m_dwOpened & part.bit) != 0;
    if (wasOpened && !force) return true;
    (b->*part.create)();
    bool ok = false;
    int status = 1;
    try {
        SRecordLongBinary column(database, u"[Building]", part.column, u"[BuildingID]");
        PartImage image(part.get(*b), part.store);
        ok = column.Read(b->BuildingID, &image, &status);
    } catch (CDBException&) {
        (b->*part.empty)();
        if (!wasOpened) b->m_dwOpened &= ~part.bit;
        throw;
    } catch (CException& e) {
        // A damaged image: no part.
        e.Delete();
        ok = false;
    }
    if (!ok) {
        (b->*part.empty)();
        if (!wasOpened) b->m_dwOpened &= ~part.bit;
        return false;
    }
    if (status != 0) (b->*part.empty)();
    return true;
}

bool SBuildingTable::WritePart(SBuildingData* b, CDatabase* database, const Part& part) {
    if ((b->m_dwOpened & part.bit) == 0) return false;
    SRecordLongBinary column(database, u"[Building]", part.column, u"[BuildingID]");
    CObject* held = part.get(*b);
    if (!held) return column.Write(b->BuildingID, nullptr);
    PartImage image(held, part.store);
    try {
        return column.Write(b->BuildingID, &image);
    } catch (CDBException&) {
        throw;
    } catch (CException& e) {
        // The part's record could not be made: its column keeps what it had.
        e.Delete();
        return false;
    }
}

#define KIV_PART_COLUMN(Name, index)                                                                   \
    bool SBuildingTable::Read##Name(SBuildingData* b, CDatabase* database, bool force) {              \
        return ReadPart(b, database, force, kParts[index]);                                            \
    }                                                                                                  \
    bool SBuildingTable::Write##Name(SBuildingData* b, CDatabase* database) {                          \
        return WritePart(b, database, kParts[index]);                                                  \
    }
KIV_PART_COLUMN(InputData, 0)
KIV_PART_COLUMN(ActualEstimationData, 1)
KIV_PART_COLUMN(StandardEstimationData, 2)
KIV_PART_COLUMN(PlanningData, 3)
KIV_PART_COLUMN(ModuleData, 4)
KIV_PART_COLUMN(ActualObjectsData, 5)
KIV_PART_COLUMN(StandardObjectsData, 6)
KIV_PART_COLUMN(ErrorLogs, 7)
#undef KIV_PART_COLUMN

bool SBuildingTable::ReadBuildingReferenceData(SBuildingData* b, CDatabase* database, bool force) {
    const DWORD bit = SBuildingData::kBuildingReference;
    const bool wasOpened = (b->m_dwOpened & bit) != 0;
    if (!ReadPart(b, database, force, kParts[8])) return false;
    // A document being saved under another name does not take the reference
    // part as its own.
    if (b->IsFileSaveAs() && !wasOpened) b->m_dwOpened &= ~bit;
    SBuildingReference* reference = b->GetBuildingReferenceData();
    if (!reference) return true;
    // (Elements that no container takes over would belong to no one: those
    // not taken are deleted.)
    const bool take = !(b->IsFileSaveAs() && wasOpened);
    b->TakeReference(*reference, take, take, true);
    return true;
}

bool SBuildingTable::WriteBuildingReferenceData(SBuildingData* b, CDatabase* database) {
    // What the input part parks beside its record (bearing walls with their
    // windows, underlays, the others elements' states) reaches the database
    // only here: the part is made from the model, also for a building that
    // came from a document and never had one.
    if ((b->m_dwOpened & SBuildingData::kBuildingReference) != 0) b->RefreshReference();
    return WritePart(b, database, kParts[8]);
}

bool SBuildingTable::ReadData(SBuildingData* b, CDatabase* database, bool force) {
    bool ok = true;
    for (int i = 0; i < 8; ++i) ok = ReadPart(b, database, force, kParts[i]) && ok;
    return ReadBuildingReferenceData(b, database, true) && ok;
}

bool SBuildingTable::WriteData(SBuildingData* b, CDatabase* database) {
    // The parts go together or not at all, so that the statements always
    // match the model they came from. A part whose record cannot be made
    // keeps its column and the others go on (false at the end); a database
    // error takes back what was written and passes to the caller.
    SStoreTransaction store(database);
    bool ok = true;
    for (int i = 0; i < 8; ++i)
        if (b->m_dwOpened & kParts[i].bit) ok = WritePart(b, database, kParts[i]) && ok;
    // An input part written goes with its reference part (unless the save-as
    // flag keeps the reference part out), which its record needs.
    if (b->GetInputData() && (b->m_dwOpened & SBuildingData::kInputData) && !b->IsFileSaveAs())
        b->m_dwOpened |= SBuildingData::kBuildingReference;
    if (b->m_dwOpened & SBuildingData::kBuildingReference) ok = WriteBuildingReferenceData(b, database) && ok;
    store.Commit();
    return ok;
}

bool SBuildingTable::CopyUnopenedParts(const SBuildingData* b, CDatabase* database, DWORD from) {
    using platform::db::DbValue;
    CStringW columns;
    std::vector<DbValue> values;
    for (const Part& part : kParts) {
        if (b->m_dwOpened & part.bit) continue;
        if (!columns.IsEmpty()) columns += u", ";
        columns += CStringW(part.column) + u" = (SELECT " + part.column + u" FROM [Building] WHERE [BuildingID] = ?)";
        values.push_back(DbValue::FromInt(static_cast<int32_t>(from)));
    }
    if (values.empty()) return true;
    values.push_back(DbValue::FromInt(static_cast<int32_t>(b->BuildingID)));
    values.push_back(DbValue::FromInt(static_cast<int32_t>(from)));
    // One statement, which sees the row it copies from as it stands, or
    // copies nothing when it is gone.
    const CStringW sql = u"UPDATE [Building] SET " + columns +
                         u" WHERE [BuildingID] = ? AND EXISTS (SELECT 1 FROM [Building] WHERE [BuildingID] = ?)";
    platform::db::Statement st(*database);
    st.Execute(std::u16string(std::u16string_view(database->TranslateSQL(sql.GetString()))), values);
    return st.RowCount() == 1;
}

bool SBuildingTable::HasUnopenedParts(const SBuildingData* b) {
    for (const Part& part : kParts)
        if ((b->m_dwOpened & part.bit) == 0) return true;
    return false;
}

bool SBuildingTable::IsRowOf(CDatabase* database, const SRowOrigin& origin, const CStringW& here) {
    if (origin.id == kivtable::kNone || origin.database.IsEmpty() || origin.database != here) return false;
    SBuildingTable rs(database);
    if (!kivtable::OpenRow(rs, kByID, origin.id, dynaset, readOnly)) return false;
    SBuildingData row;
    rs.CopyTo(&row);
    rs.Close();
    return row.CreatedDate == origin.created && row.CreatorID == origin.creator;
}

void SBuildingTable::SetOriginHere(SBuildingData* b, const CStringW& here) {
    b->SetOrigin(SRowOrigin{here, b->BuildingID, b->CreatedDate, b->CreatorID});
}

// ---- SBuildingDataBulk -------------------------------------------------------------

SBuildingDataBulk::SBuildingDataBulk(CDatabase* database) : CRecordset(database) {
    m_nFields = 21;
    m_nDefaultType = forwardOnly;
}

CStringW SBuildingDataBulk::GetDefaultConnect() { return CStringW(kConnect); }
CStringW SBuildingDataBulk::GetDefaultSQL() { return CStringW(u"[Building]"); }

void SBuildingDataBulk::DoBulkFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long_Bulk(fx, u"[BuildingID]", &m_BuildingID, &m_len[0]);
    RFX_Long_Bulk(fx, u"[ProjectID]", &m_ProjectID, &m_len[1]);
    RFX_Text_Bulk(fx, u"[Name]", &m_Name, &m_len[2], kNameWidth);
    RFX_Long_Bulk(fx, u"[UseID]", &m_UseID, &m_len[3]);
    RFX_Byte_Bulk(fx, u"[Structure]", &m_Structure, &m_len[4]);
    RFX_Byte_Bulk(fx, u"[FoundationType]", &m_FoundationType, &m_len[5]);
    RFX_Double_Bulk(fx, u"[BuildingSpace]", &m_Spaces[0], &m_len[6]);
    RFX_Double_Bulk(fx, u"[TotalSpace]", &m_Spaces[1], &m_len[7]);
    RFX_Double_Bulk(fx, u"[FloorSpace]", &m_Spaces[2], &m_len[8]);
    RFX_Double_Bulk(fx, u"[OtherSpace]", &m_Spaces[3], &m_len[9]);
    RFX_Int_Bulk(fx, u"[PH]", &m_Floors[0], &m_len[10]);
    RFX_Int_Bulk(fx, u"[FL]", &m_Floors[1], &m_len[11]);
    RFX_Int_Bulk(fx, u"[BF]", &m_Floors[2], &m_len[12]);
    RFX_Int_Bulk(fx, u"[MF]", &m_Floors[3], &m_len[13]);
    RFX_Int_Bulk(fx, u"[FF]", &m_Floors[4], &m_len[14]);
    RFX_Date_Bulk(fx, u"[CreatedDate]", &m_CreatedDate, &m_len[15]);
    RFX_Long_Bulk(fx, u"[CreatorID]", &m_CreatorID, &m_len[16]);
    RFX_Date_Bulk(fx, u"[UpdatedDate]", &m_UpdatedDate, &m_len[17]);
    RFX_Long_Bulk(fx, u"[UpdaterID]", &m_UpdaterID, &m_len[18]);
    RFX_Date_Bulk(fx, u"[EstimatedDate]", &m_EstimatedDate, &m_len[19]);
    RFX_Long_Bulk(fx, u"[EstimatorID]", &m_EstimatorID, &m_len[20]);
}

using namespace kivtable;

DWORD SBuildingDataBulk::GetBuildingID(int row) const { return NumberAt(m_BuildingID, m_len[0], row); }
DWORD SBuildingDataBulk::GetProjectID(int row) const { return NumberAt(m_ProjectID, m_len[1], row); }
CStringW SBuildingDataBulk::GetName(int row) const { return TextAt(m_Name, m_len[2], row, kNameWidth); }
DWORD SBuildingDataBulk::GetUseID(int row) const { return NumberAt(m_UseID, m_len[3], row); }
BYTE SBuildingDataBulk::GetStructure(int row) const { return ByteAt(m_Structure, m_len[4], row); }
BYTE SBuildingDataBulk::GetFoundationType(int row) const { return ByteAt(m_FoundationType, m_len[5], row); }
double SBuildingDataBulk::GetBuildingSpace(int row) const { return DoubleAt(m_Spaces[0], m_len[6], row); }
double SBuildingDataBulk::GetTotalSpace(int row) const { return DoubleAt(m_Spaces[1], m_len[7], row); }
double SBuildingDataBulk::GetFloorSpace(int row) const { return DoubleAt(m_Spaces[2], m_len[8], row); }
double SBuildingDataBulk::GetOtherSpace(int row) const { return DoubleAt(m_Spaces[3], m_len[9], row); }
int SBuildingDataBulk::GetPH(int row) const { return IntAt(m_Floors[0], m_len[10], row, 0); }
int SBuildingDataBulk::GetFL(int row) const { return IntAt(m_Floors[1], m_len[11], row, 0); }
int SBuildingDataBulk::GetBF(int row) const { return IntAt(m_Floors[2], m_len[12], row, 0); }
int SBuildingDataBulk::GetMF(int row) const { return IntAt(m_Floors[3], m_len[13], row, 0); }
int SBuildingDataBulk::GetFF(int row) const { return IntAt(m_Floors[4], m_len[14], row, 0); }
COleDateTime SBuildingDataBulk::GetCreatedDate(int row) const { return DateAt(m_CreatedDate, m_len[15], row); }
DWORD SBuildingDataBulk::GetCreatorID(int row) const { return NumberAt(m_CreatorID, m_len[16], row); }
COleDateTime SBuildingDataBulk::GetUpdatedDate(int row) const { return DateAt(m_UpdatedDate, m_len[17], row); }
DWORD SBuildingDataBulk::GetUpdaterID(int row) const { return NumberAt(m_UpdaterID, m_len[18], row); }
COleDateTime SBuildingDataBulk::GetEstimatedDate(int row) const { return DateAt(m_EstimatedDate, m_len[19], row); }
DWORD SBuildingDataBulk::GetEstimatorID(int row) const { return NumberAt(m_EstimatorID, m_len[20], row); }

void SBuildingDataBulk::CopyRow(int row, SBuildingData* b) const {
    b->BuildingID = GetBuildingID(row);
    b->ProjectID = GetProjectID(row);
    b->Name = GetName(row);
    b->UseID = GetUseID(row);
    b->Structure = GetStructure(row);
    b->FoundationType = GetFoundationType(row);
    b->BuildingSpace = GetBuildingSpace(row);
    b->TotalSpace = GetTotalSpace(row);
    b->FloorSpace = GetFloorSpace(row);
    b->OtherSpace = GetOtherSpace(row);
    b->PH = GetPH(row);
    b->FL = GetFL(row);
    b->BF = GetBF(row);
    b->MF = GetMF(row);
    b->FF = GetFF(row);
    b->CreatedDate = GetCreatedDate(row);
    b->CreatorID = GetCreatorID(row);
    b->UpdatedDate = GetUpdatedDate(row);
    b->UpdaterID = GetUpdaterID(row);
    b->EstimatedDate = GetEstimatedDate(row);
    b->EstimatorID = GetEstimatorID(row);
}

// ---- SFindBuildingID ---------------------------------------------------------------

SFindBuildingID::SFindBuildingID(CDatabase* database) : CRecordset(database) { m_nFields = 2; }

BOOL SFindBuildingID::OpenProject(DWORD projectID) {
    m_strFilter = u"[ProjectID] = ?";
    m_filterParams = {platform::db::DbValue::FromInt(static_cast<int32_t>(projectID))};
    m_strSort = kByID;
    return CRecordset::Open(AFX_DB_USE_DEFAULT_TYPE, nullptr, readOnly);
}

CStringW SFindBuildingID::GetDefaultConnect() { return CStringW(kConnect); }
CStringW SFindBuildingID::GetDefaultSQL() { return CStringW(u"[Building]"); }

void SFindBuildingID::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, u"[BuildingID]", m_BuildingID);
    RFX_Long(fx, u"[ProjectID]", m_ProjectID);
}
