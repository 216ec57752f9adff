#include "jobbook/project/projecttable.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "jobbook/project/buildingtable.h"
#include "jobbook/project/tablecells.h"
#include "morv/database.h"

namespace {

constexpr const char16_t* kConnect = u"ODBC;DSN=Kiv Document";
// What a building stored as a new row whose parts it has not read says
// when the row it came from cannot give them.
constexpr const char16_t* kOtherDatabaseText =
    u"は別のデータベースから読み込まれています。まだ読み込まれていないデータを写せないため、保存できません。";
constexpr const char16_t* kSourceGoneText =
    u"はデータベースから削除されています。まだ読み込まれていないデータを写せないため、保存できません。";
constexpr const char16_t* kRemovedReason =
    u"このプロジェクトはデータベースから削除されています。新しいプロジェクトとして保存すれば、作業内容は失われません。";
// What a project saved back into a database it was not read from says.
constexpr const char16_t* kElsewhereReason =
    u"このプロジェクトは別のデータベースから読み込まれています。新しいプロジェクトとして保存すれば、作業内容は失われません。";

// The project's origin: its row as it holds it, in the database `here`.
void SetOriginHere(SProjectData* p, const CStringW& here) {
    p->SetOrigin(SRowOrigin{here, p->ProjectID, p->CreatedDate, p->CreatorID});
}

}  // namespace

// ---- SProjectTable ---------------------------------------------------------------

SProjectTable::SProjectTable(CDatabase* database) : SStoreRecordset(database) {
    m_nFields = 16;
    m_nDefaultType = dynaset;
    m_OrderedDate = m_CreatedDate = m_UpdatedDate = kivtable::NullDate();
}

CStringW SProjectTable::GetDefaultSQL() { return CStringW(u"[Project]"); }

void SProjectTable::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, u"[ProjectID]", m_ProjectID);
    RFX_Text(fx, u"[Name]", m_Name, kNameLength);
    RFX_Long(fx, u"[OrdererCompanyID]", m_OrdererCompanyID);
    RFX_Long(fx, u"[OrdererID]", m_OrdererID);
    RFX_Text(fx, u"[PostalCode]", m_PostalCode, kPostalCodeLength);
    RFX_Long(fx, u"[PrefectureID]", m_PrefectureID);
    RFX_Text(fx, u"[Address]", m_Address, kAddressLength);
    RFX_DateTime(fx, u"[OrderedDate]", m_OrderedDate);
    RFX_Int(fx, u"[ArchitectureType]", m_ArchitectureType);
    RFX_Int(fx, u"[PlanType]", m_PlanType);
    RFX_Double(fx, u"[BuildingSpace]", m_BuildingSpace);
    RFX_Double(fx, u"[TotalSpace]", m_TotalSpace);
    RFX_DateTime(fx, u"[CreatedDate]", m_CreatedDate);
    RFX_Long(fx, u"[CreatorID]", m_CreatorID);
    RFX_DateTime(fx, u"[UpdatedDate]", m_UpdatedDate);
    RFX_Long(fx, u"[UpdaterID]", m_UpdaterID);
}

void SProjectTable::CopyTo(SProjectData* p) const {
    auto* self = const_cast<SProjectTable*>(this);
    auto id = [&](const LONG& v) { return self->IsFieldNull(const_cast<LONG*>(&v)) ? kivtable::kNone : static_cast<DWORD>(v); };
    auto num = [&](const int& v) {
        return self->IsFieldNull(const_cast<int*>(&v)) ? static_cast<int>(kivtable::kNone) : v;
    };
    auto real = [&](const double& v) { return self->IsFieldNull(const_cast<double*>(&v)) ? 0.0 : v; };
    p->ProjectID = id(m_ProjectID);
    p->Name = m_Name;
    p->OrdererCompanyID = id(m_OrdererCompanyID);
    p->OrdererID = id(m_OrdererID);
    p->PostalCode = m_PostalCode;
    p->PrefectureID = id(m_PrefectureID);
    p->Address = m_Address;
    p->OrderedDate = m_OrderedDate;
    p->ArchitectureType = num(m_ArchitectureType);
    p->PlanType = num(m_PlanType);
    p->BuildingSpace = real(m_BuildingSpace);
    p->TotalSpace = real(m_TotalSpace);
    p->CreatedDate = m_CreatedDate;
    p->CreatorID = id(m_CreatorID);
    p->UpdatedDate = m_UpdatedDate;
    p->UpdaterID = id(m_UpdaterID);
}

void SProjectTable::CopyFrom(const SProjectData* p) {
    m_ProjectID = static_cast<LONG>(p->ProjectID);
    m_Name = p->Name;
    m_OrdererCompanyID = static_cast<LONG>(p->OrdererCompanyID);
    m_OrdererID = static_cast<LONG>(p->OrdererID);
    m_PostalCode = p->PostalCode;
    m_PrefectureID = static_cast<LONG>(p->PrefectureID);
    m_Address = p->Address;
    m_OrderedDate = p->OrderedDate;
    m_ArchitectureType = p->ArchitectureType;
    m_PlanType = p->PlanType;
    m_BuildingSpace = p->BuildingSpace;
    m_TotalSpace = p->TotalSpace;
    m_CreatedDate = p->CreatedDate;
    m_CreatorID = static_cast<LONG>(p->CreatorID);
    m_UpdatedDate = p->UpdatedDate;
    m_UpdaterID = static_cast<LONG>(p->UpdaterID);
    // A value written here is no longer NULL.
    SetFieldNull(nullptr, FALSE);
}

bool SProjectTable::IsAnyFieldDirty() {
    void* fields[] = {&m_ProjectID,    &m_Name,         &m_OrdererCompanyID, &m_OrdererID,
                      &m_PostalCode,   &m_PrefectureID, &m_Address,          &m_OrderedDate,
                      &m_ArchitectureType, &m_PlanType, &m_BuildingSpace,    &m_TotalSpace,
                      &m_CreatedDate,  &m_CreatorID,    &m_UpdatedDate,      &m_UpdaterID};
    for (void* f : fields)
        if (IsFieldDirty(f)) return true;
    return false;
}

void SProjectTable::AddNew(DWORD creatorID) {
    CRecordset::AddNew();
    SProjectData initial;
    initial.Initialize();
    CopyFrom(&initial);
    m_ProjectID = static_cast<LONG>(kivtable::kNone);
    m_CreatorID = static_cast<LONG>(creatorID);
    m_CreatedDate = kivtable::Now();
}

bool SProjectTable::Update(DWORD updaterID) {
    if (m_nEditMode == addnew || IsAnyFieldDirty()) {
        m_UpdaterID = static_cast<LONG>(updaterID);
        m_UpdatedDate = kivtable::Now();
        SetFieldDirty(&m_UpdaterID);
        SetFieldDirty(&m_UpdatedDate);
    }
    return CRecordset::Update() != FALSE;
}

// ---- row operations ----------------------------------------------------------------

bool SProjectTable::FitsColumns(const SProjectData* p, CStringW* reason) {
    using kivtable::FitsColumn;
    return FitsColumn(p->Name, u"プロジェクト名", kNameLength, reason) &&
           FitsColumn(p->PostalCode, u"郵便番号", kPostalCodeLength, reason) &&
           FitsColumn(p->Address, u"住所", kAddressLength, reason);
}

bool SProjectTable::CreateData(SProjectData* project, CDatabase* database, DWORD creatorID, CStringW* reason) {
    if (!FitsColumns(project, reason)) return false;
    if (!CreateRow(project, database, creatorID, SIDManager::IncProjectIDs(database, 1))) return false;
    SetOriginHere(project, kivtable::DatabaseOf(database));
    return true;
}

bool SProjectTable::CreateRow(SProjectData* project, CDatabase* database, DWORD creatorID, DWORD id) {
    // Without a new ID no row is added: "none" is never a row's ID.
    if (id == kivtable::kNone) return false;
    SProjectTable rs(database);
    rs.m_strFilter = u"[ProjectID] = ?";
    rs.m_filterParams = {platform::db::DbValue::FromInt(static_cast<int32_t>(id))};
    if (!rs.Open(dynaset)) return false;
    rs.AddNew(creatorID);
    rs.m_Name = project->Name;
    rs.m_OrdererCompanyID = static_cast<LONG>(project->OrdererCompanyID);
    rs.m_OrdererID = static_cast<LONG>(project->OrdererID);
    rs.m_PostalCode = project->PostalCode;
    rs.m_PrefectureID = static_cast<LONG>(project->PrefectureID);
    rs.m_Address = project->Address;
    rs.m_OrderedDate = project->OrderedDate;
    rs.m_ArchitectureType = project->ArchitectureType;
    rs.m_PlanType = project->PlanType;
    rs.m_BuildingSpace = project->BuildingSpace;
    rs.m_TotalSpace = project->TotalSpace;
    rs.m_ProjectID = static_cast<LONG>(id);
    rs.m_UpdaterID = static_cast<LONG>(creatorID);
    rs.m_UpdatedDate = rs.m_CreatedDate;
    rs.CRecordset::Update();
    if (!rs.Requery() || rs.IsEOF()) return false;
    rs.CopyTo(project);
    project->SetDatabase(true);
    rs.Close();
    return true;
}

bool SProjectTable::LoadData(SProjectData* project, CDatabase* database, DWORD projectID) {
    SProjectTable rs(database);
    if (!kivtable::OpenRow(rs, u"[ProjectID]", projectID, dynaset, readOnly)) return false;
    rs.CopyTo(project);
    project->SetDatabase(true);
    rs.Close();
    SetOriginHere(project, kivtable::DatabaseOf(database));
    return true;
}

SProjectData* SProjectTable::LoadData(CDatabase* database, DWORD projectID) {
    SProjectData loaded;
    if (!LoadData(&loaded, database, projectID)) return nullptr;
    return new SProjectData(&loaded);
}

bool SProjectTable::SaveData(SProjectData* project, CDatabase* database, DWORD updaterID, CStringW* reason,
                             const CStringW* here) {
    if (!FitsColumns(project, reason)) return false;
    // A row of another database is not written over by one of this
    // database's under the same ID.
    const SRowOrigin& origin = project->GetOrigin();
    if (origin.IsKnown(project->ProjectID) &&
        origin.IsElsewhere(project->ProjectID, here ? *here : kivtable::DatabaseOf(database))) {
        if (reason) *reason = kElsewhereReason;
        return false;
    }
    SProjectTable rs(database);
    if (!kivtable::OpenRow(rs, u"[ProjectID]", project->ProjectID, dynaset, none)) {
        // Removed (or deleted) by another program since it was loaded.
        if (reason) *reason = kRemovedReason;
        return false;
    }
    rs.Edit();
    rs.CopyFrom(project);
    rs.Update(updaterID);
    rs.CopyTo(project);
    rs.Close();
    return true;
}

namespace {

// What a store changes of a project and its buildings in memory (IDs,
// stamps, database flags, the rows it knows), to be put back when the
// store fails.
class StoredFields {
public:
    explicit StoredFields(SProjectData* project)
        : m_project(project),
          m_wasDatabase(project->IsDatabase()),
          m_stored(project->GetStoredBuildings()),
          m_unsure(project->GetUnsureRow()),
          m_origin(project->GetOrigin()) {
        m_row.CopyRecord(project);
        for (int i = 0; i < project->GetBuildingSize(); ++i) {
            SBuildingData* b = (*project)[i];
            auto row = std::make_unique<SBuildingData>();
            row->CopyRecord(b);
            row->SetDatabase(b->IsDatabase());
            row->SetUnsureRow(b->GetUnsureRow());
            row->SetOrigin(b->GetOrigin());
            m_buildings.push_back(std::move(row));
        }
    }
    // The rows memory knew the project by before the store.
    const std::vector<DWORD>& Stored() const { return m_stored; }
    void PutBack() {
        m_project->CopyRecord(&m_row);
        m_project->SetDatabase(m_wasDatabase);
        m_project->SetStoredBuildings(m_stored);
        m_project->SetUnsureRow(m_unsure);
        m_project->SetOrigin(m_origin);
        for (int i = 0; i < m_project->GetBuildingSize() && i < static_cast<int>(m_buildings.size()); ++i) {
            SBuildingData* b = (*m_project)[i];
            const SBuildingData* was = m_buildings[static_cast<size_t>(i)].get();
            b->CopyRecord(was);
            b->SetDatabase(was->IsDatabase());
            b->SetUnsureRow(was->GetUnsureRow());
            b->SetOrigin(was->GetOrigin());
        }
    }

private:
    SProjectData* m_project;
    SProjectData m_row;
    bool m_wasDatabase;
    std::vector<DWORD> m_stored;
    SUnsureRow m_unsure;
    SRowOrigin m_origin;
    std::vector<std::unique_ptr<SBuildingData>> m_buildings;
};

// The row of a project or building as a store made it in the database
// `here` (for a building, from the row it came from, if any).
template <class T>
SUnsureRow RowOf(const T& made, DWORD id, const CStringW& here, const SRowOrigin& from = SRowOrigin()) {
    return SUnsureRow{id, made.CreatedDate, made.CreatorID, from, here};
}

// Whether a row read back (under `id`) is the one a store made.
template <class T>
bool IsMadeRow(const T& stored, DWORD id, const SUnsureRow& made) {
    return id == made.id && stored.CreatedDate == made.created && stored.CreatorID == made.creator;
}

bool Holds(const std::vector<DWORD>& ids, DWORD id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Settles the rows a store made whose outcome memory could not know: after
// a commit whose answer was lost memory is as before that store; after a
// store inside a caller's transaction it holds the rows as made, which the
// caller may have taken back. A row standing under the ID the store took is
// the one it made, as the counter hands that ID to no other writer whatever
// became of the store (its stamps, which no save changes, must agree too:
// a row written under that ID by a program that takes no IDs from the
// counter is not taken). A project row that stands so is taken (and saved
// back); one that does not, the project held as made is new again. A
// building row that stands so under the project is taken; one that stands
// under another project was moved there since and is not taken back: the
// building is named in `moved`, and the store refused. Otherwise the
// building, back on the row it came from (if any), is made anew (true at
// its index). A project or building whose flag the user cleared since is
// new anyway. Only rows made in the database stored into (`here`) are
// looked for: one of another database stands, if at all, there.
std::vector<bool> TakeUnsureRows(SProjectData* project, CDatabase* database, const CStringW& here,
                                 const SBuildingData*& moved) {
    moved = nullptr;
    const SUnsureRow& unsure = project->GetUnsureRow();
    const bool asMade = project->IsDatabase() && project->ProjectID == unsure.id;
    const bool asBefore = !project->IsDatabase() && project->ProjectID != unsure.id;
    // (rows made in another database are not looked for here: a row here
    // under the same ID is another's)
    if (unsure.id != kivtable::kNone && unsure.database == here && (asMade || asBefore)) {
        auto madeRow = [&](DWORD id, SProjectData& stored) {
            SProjectTable rs(database);
            if (!kivtable::OpenRow(rs, u"[ProjectID]", id, CRecordset::dynaset, CRecordset::readOnly)) return false;
            rs.CopyTo(&stored);
            rs.Close();
            return IsMadeRow(stored, unsure.id, unsure);
        };
        SProjectData stored;
        if (madeRow(unsure.id, stored)) {
            project->ProjectID = stored.ProjectID;
            project->CreatedDate = stored.CreatedDate;
            project->CreatorID = stored.CreatorID;
            project->SetDatabase(true);
            SetOriginHere(project, here);
        } else if (!asMade || !madeRow(unsure.id | kivtable::kRemovedBit, stored)) {
            // (a project held as made that another program removed since
            // stays, for the save back to say so)
            project->SetDatabase(false);
        }
    }
    std::vector<bool> remake(static_cast<size_t>(project->GetBuildingSize()), false);
    for (int i = 0; i < project->GetBuildingSize(); ++i) {
        SBuildingData* b = (*project)[i];
        const SUnsureRow& row = b->GetUnsureRow();
        const bool held = b->IsDatabase() && b->BuildingID == row.id;
        if (row.id == kivtable::kNone || row.database != here || (!held && b->BuildingID == row.id)) continue;
        SBuildingData stored;
        if (project->IsDatabase()) {
            SBuildingTable rs(database);
            if (kivtable::OpenRow(rs, u"[BuildingID]", row.id, CRecordset::dynaset, CRecordset::readOnly)) {
                rs.CopyTo(&stored);
                rs.Close();
            }
        }
        const bool made = project->IsDatabase() && IsMadeRow(stored, stored.BuildingID, row);
        if (made && (stored.ProjectID & ~kivtable::kRemovedBit) != project->ProjectID) {
            moved = b;
            return remake;
        }
        // (a building another program removed since is stored back)
        if (made) {
            b->BuildingID = stored.BuildingID;
            b->ProjectID = project->ProjectID;
            b->CreatedDate = stored.CreatedDate;
            b->CreatorID = stored.CreatorID;
            b->SetDatabase(true);
            SBuildingTable::SetOriginHere(b, here);
            continue;
        }
        if (held) {
            b->BuildingID = row.from.id;
            b->SetOrigin(row.from);
            b->SetDatabase(row.from.id != kivtable::kNone);
        }
        remake[static_cast<size_t>(i)] = true;
    }
    return remake;
}

CStringW BuildingReason(const SBuildingData* b, const char16_t* text) {
    return CStringW(u"建物「") + b->Name + u"」" + text;
}

bool Refuse(CStringW* reason, const CStringW& text) {
    if (reason) *reason = text;
    return false;
}

}  // namespace

bool SProjectTable::StoreProject(SProjectData* project, CDatabase* database, DWORD userID, CStringW* reason) {
    if (project == nullptr) return Refuse(reason, u"保存するプロジェクトがありません。");
    if (!FitsColumns(project, reason)) return false;
    const int count = project->GetBuildingSize();
    for (int i = 0; i < count; ++i)
        if (!SBuildingTable::FitsColumns((*project)[i], reason)) return false;

    StoredFields before(project);
    // Set once the commit of a transaction of the store's own went out: a
    // failure from then on may have stored everything.
    bool commitSent = false;
    bool newProject = false;
    // The buildings stored as new rows, and the rows they came from.
    std::vector<int> made;
    std::vector<SRowOrigin> sources;
    // The database stored into, as kivtable::DatabaseOf names it.
    CStringW here;
    try {
        here = kivtable::DatabaseOf(database);
        // A project read from another database is not saved back over the
        // row of this one that has its ID.
        if (project->IsDatabase() && project->GetOrigin().IsElsewhere(project->ProjectID, here)) {
            before.PutBack();
            return Refuse(reason, kElsewhereReason);
        }
        const SBuildingData* moved = nullptr;
        const std::vector<bool> remake = TakeUnsureRows(project, database, here, moved);
        if (moved) {
            const CStringW text = BuildingReason(moved, SBuildingTable::kMovedText);
            before.PutBack();
            return Refuse(reason, text);
        }
        newProject = !project->IsDatabase();
        // A new project takes every building as a new row; a database
        // building takes the parts it has not read from the row it came
        // from, which must stand as that row in this database, or the store
        // is refused before anything is written. The rows of another project
        // stay as they are.
        for (int i = 0; i < count; ++i) {
            SBuildingData* b = (*project)[i];
            if (!newProject && b->IsDatabase() && !remake[static_cast<size_t>(i)]) {
                // Nor is a building read from another database.
                if (b->GetOrigin().IsElsewhere(b->BuildingID, here)) {
                    const CStringW text = BuildingReason(b, SBuildingTable::kElsewhereText);
                    before.PutBack();
                    return Refuse(reason, text);
                }
                continue;
            }
            SRowOrigin from;
            if (b->IsDatabase() && SBuildingTable::HasUnopenedParts(b)) {
                from = b->GetOrigin();
                // (a building the caller flagged itself is of this database)
                if (from.id != b->BuildingID) from = SRowOrigin{here, b->BuildingID, b->CreatedDate, b->CreatorID};
                const char16_t* refused = nullptr;
                if (from.database != here) refused = kOtherDatabaseText;
                else if (!SBuildingTable::IsRowOf(database, from, here)) refused = kSourceGoneText;
                if (refused) {
                    const CStringW text = BuildingReason(b, refused);
                    before.PutBack();
                    return Refuse(reason, text);
                }
            }
            made.push_back(i);
            sources.push_back(from);
        }
        // New rows take their IDs first, at once, each kind under the
        // counter's own lock: IDs of a store that fails are not handed out
        // again, which costs nothing. A connection that fails on the way
        // is told by its own cause, as at any other statement.
        DWORD projectID = project->ProjectID;
        if (newProject && (projectID = SIDManager::IncProjectIDs(database, 1)) == kivtable::kNone) {
            before.PutBack();
            return Refuse(reason, u"新しいプロジェクトの番号をデータベースから受け取れませんでした。");
        }
        std::vector<DWORD> buildingIDs(static_cast<size_t>(count), kivtable::kNone);
        if (!made.empty()) {
            const DWORD first = SIDManager::IncBuildingIDs(database, static_cast<DWORD>(made.size()));
            if (first == kivtable::kNone) {
                before.PutBack();
                return Refuse(reason, u"新しい建物の番号をデータベースから受け取れませんでした。");
            }
            for (size_t k = 0; k < made.size(); ++k)
                buildingIDs[static_cast<size_t>(made[k])] = first + static_cast<DWORD>(k);
        }
        // The buildings of the stored project that memory holds no more.
        const std::vector<DWORD>& known = project->GetStoredBuildings();
        std::vector<DWORD> dropped;
        if (!newProject)
            for (const DWORD id : known) {
                bool held = false;
                for (int i = 0; i < count && !held; ++i)
                    held = buildingIDs[static_cast<size_t>(i)] == kivtable::kNone && (*project)[i]->BuildingID == id;
                if (!held) dropped.push_back(id);
            }

        SStoreTransaction store(database);
        bool ok = newProject ? CreateRow(project, database, userID, projectID)
                             : SaveData(project, database, userID, reason, &here);
        if (ok && newProject) SetOriginHere(project, here);
        if (!ok && newProject) Refuse(reason, u"プロジェクトをデータベースに追加できませんでした。");
        // Removed as SBuildingTable::RemoveData marks them, while they are
        // the project's: a row that is no more, removed already or moved to
        // another project since needs nothing.
        for (size_t i = 0; ok && i < dropped.size(); ++i)
            SBuildingTable::RemoveData(database, dropped[i], project->ProjectID);
        for (int i = 0, k = 0; ok && i < count; ++i) {
            SBuildingData* b = (*project)[i];
            const DWORD id = buildingIDs[static_cast<size_t>(i)];
            if (id == kivtable::kNone) {
                // A building memory knows as the project's row is not taken
                // back from a project it was moved to since.
                const DWORD heldUnder = Holds(known, b->BuildingID) ? project->ProjectID : kivtable::kNone;
                ok = SBuildingTable::SaveData(b, database, userID, true, reason, heldUnder, &here);
            } else {
                b->ProjectID = project->ProjectID;
                ok = SBuildingTable::CreateRow(b, database, userID, id);
                if (!ok) Refuse(reason, BuildingReason(b, u"をデータベースに追加できませんでした。"));
                const SRowOrigin& from = sources[static_cast<size_t>(k++)];
                // (deleted since it was looked at: the store is refused)
                if (ok && from.id != kivtable::kNone && !SBuildingTable::CopyUnopenedParts(b, database, from.id))
                    ok = Refuse(reason, BuildingReason(b, kSourceGoneText));
                if (ok) SBuildingTable::SetOriginHere(b, here);
            }
            if (ok && !SBuildingTable::WriteData(b, database)) {
                ok = Refuse(reason, BuildingReason(b, u"のデータを保存できませんでした。"));
            }
        }
        if (ok) {
            const bool own = store.IsOwn();
            commitSent = own;
            store.Commit();
            std::vector<DWORD> stored;
            for (int i = 0; i < count; ++i) stored.push_back((*project)[i]->BuildingID);
            if (own) {
                for (int i = 0; i < count; ++i) (*project)[i]->SetUnsureRow(SUnsureRow());
                project->SetUnsureRow(SUnsureRow());
            } else {
                // The caller's transaction may yet be taken back: memory
                // holds the rows as made and knows them unsure, and keeps
                // the rows it knew, so that the next store finds out what
                // stands.
                if (!newProject)
                    for (const DWORD id : before.Stored())
                        if (!Holds(stored, id)) stored.push_back(id);
                if (newProject) project->SetUnsureRow(RowOf(*project, project->ProjectID, here));
                for (size_t k = 0; k < made.size(); ++k) {
                    SBuildingData* b = (*project)[made[k]];
                    b->SetUnsureRow(RowOf(*b, b->BuildingID, here, sources[k]));
                }
            }
            project->SetStoredBuildings(std::move(stored));
            return true;
        }
    } catch (...) {
        // The rows this store made, as it made them: a commit whose answer
        // was lost may have kept them, and the next store takes them when
        // they stand rather than making them twice, and removes those
        // memory holds no more.
        const SUnsureRow projectRow = RowOf(*project, project->ProjectID, here);
        std::vector<SUnsureRow> rows;
        for (size_t k = 0; k < made.size(); ++k) {
            const SBuildingData* b = (*project)[made[k]];
            rows.push_back(RowOf(*b, b->BuildingID, here, sources[k]));
        }
        before.PutBack();
        if (commitSent) {
            std::vector<DWORD> stored = newProject ? std::vector<DWORD>() : project->GetStoredBuildings();
            if (newProject) project->SetUnsureRow(projectRow);
            for (size_t k = 0; k < made.size(); ++k) {
                (*project)[made[k]]->SetUnsureRow(rows[k]);
                if (!Holds(stored, rows[k].id)) stored.push_back(rows[k].id);
            }
            project->SetStoredBuildings(std::move(stored));
        }
        throw;
    }
    before.PutBack();
    return false;
}

bool SProjectTable::RemoveData(CDatabase* database, DWORD projectID) {
    return kivtable::SetRemovedBit(database, u"[ProjectID]", projectID, &SProjectTable::m_ProjectID, true);
}

bool SProjectTable::RestoreData(CDatabase* database, DWORD projectID) {
    return kivtable::SetRemovedBit(database, u"[ProjectID]", projectID, &SProjectTable::m_ProjectID, false);
}

int SProjectTable::ListupData(SPArray<SProjectData>& projects, CDatabase* database, const char16_t* filter,
                              const char16_t* sort) {
    if (!kivtable::IsOneClause(filter) || !kivtable::IsOneClause(sort)) return 0;
    SProjectDataBulk rs(database);
    rs.SetRowsetSize(SProjectDataBulk::kRowsetSize);
    rs.m_strFilter = filter ? filter : u"";
    rs.m_strSort = sort ? sort : u"";
    if (!rs.Open(forwardOnly, nullptr, readOnly | useMultiRowFetch)) return 0;
    return kivtable::ListRows(rs, projects, database, SetOriginHere);
}

void SProjectTable::ReleaseData(SPArray<SProjectData>& projects) {
    kivtable::DeleteAll(projects);
}

// ---- SProjectDataBulk -------------------------------------------------------------

SProjectDataBulk::SProjectDataBulk(CDatabase* database) : CRecordset(database) {
    m_nFields = 16;
    m_nDefaultType = forwardOnly;
}

CStringW SProjectDataBulk::GetDefaultConnect() { return CStringW(kConnect); }
CStringW SProjectDataBulk::GetDefaultSQL() { return CStringW(u"[Project]"); }

void SProjectDataBulk::DoBulkFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long_Bulk(fx, u"[ProjectID]", &m_ProjectID, &m_len[0]);
    RFX_Text_Bulk(fx, u"[Name]", &m_Name, &m_len[1], kNameWidth);
    RFX_Long_Bulk(fx, u"[OrdererCompanyID]", &m_OrdererCompanyID, &m_len[2]);
    RFX_Long_Bulk(fx, u"[OrdererID]", &m_OrdererID, &m_len[3]);
    RFX_Text_Bulk(fx, u"[PostalCode]", &m_PostalCode, &m_len[4], kPostalCodeWidth);
    RFX_Long_Bulk(fx, u"[PrefectureID]", &m_PrefectureID, &m_len[5]);
    RFX_Text_Bulk(fx, u"[Address]", &m_Address, &m_len[6], kAddressWidth);
    RFX_Date_Bulk(fx, u"[OrderedDate]", &m_OrderedDate, &m_len[7]);
    RFX_Int_Bulk(fx, u"[ArchitectureType]", &m_ArchitectureType, &m_len[8]);
    RFX_Int_Bulk(fx, u"[PlanType]", &m_PlanType, &m_len[9]);
    RFX_Double_Bulk(fx, u"[BuildingSpace]", &m_BuildingSpace, &m_len[10]);
    RFX_Double_Bulk(fx, u"[TotalSpace]", &m_TotalSpace, &m_len[11]);
    RFX_Date_Bulk(fx, u"[CreatedDate]", &m_CreatedDate, &m_len[12]);
    RFX_Long_Bulk(fx, u"[CreatorID]", &m_CreatorID, &m_len[13]);
    RFX_Date_Bulk(fx, u"[UpdatedDate]", &m_UpdatedDate, &m_len[14]);
    RFX_Long_Bulk(fx, u"[UpdaterID]", &m_UpdaterID, &m_len[15]);
}

void SProjectDataBulk::CopyRow(int row, SProjectData* p) const {
    using namespace kivtable;
    const int none = static_cast<int>(kNone);
    p->ProjectID = NumberAt(m_ProjectID, m_len[0], row);
    p->Name = TextAt(m_Name, m_len[1], row, kNameWidth);
    p->OrdererCompanyID = NumberAt(m_OrdererCompanyID, m_len[2], row);
    p->OrdererID = NumberAt(m_OrdererID, m_len[3], row);
    p->PostalCode = TextAt(m_PostalCode, m_len[4], row, kPostalCodeWidth);
    p->PrefectureID = NumberAt(m_PrefectureID, m_len[5], row);
    p->Address = TextAt(m_Address, m_len[6], row, kAddressWidth);
    p->OrderedDate = DateAt(m_OrderedDate, m_len[7], row);
    p->ArchitectureType = IntAt(m_ArchitectureType, m_len[8], row, none);
    p->PlanType = IntAt(m_PlanType, m_len[9], row, none);
    p->BuildingSpace = DoubleAt(m_BuildingSpace, m_len[10], row);
    p->TotalSpace = DoubleAt(m_TotalSpace, m_len[11], row);
    p->CreatedDate = DateAt(m_CreatedDate, m_len[12], row);
    p->CreatorID = NumberAt(m_CreatorID, m_len[13], row);
    p->UpdatedDate = DateAt(m_UpdatedDate, m_len[14], row);
    p->UpdaterID = NumberAt(m_UpdaterID, m_len[15], row);
}
