#include "tickbook/worktree/checklist.h"

#include <cmath>

#include "morv/eventlog.h"
#include "staffdesk/person/userlist.h"

using namespace staffdesk;

IMPLEMENT_DYNAMIC(SCheckList, CObject)

namespace tickbook {

using R = SCheckList;

const Column kCheckListColumns[10] = {
    KIV_NUMBER(R, u"[ListID]", m_ListID),
    KIV_NUMBER(R, u"[ParentID]", m_ParentID),
    KIV_TEXT(R, u"[Name]", 200, 100, m_Name),
    KIV_TEXT(R, u"[Comment]", kLongText, kMeasured, m_Comment),
    KIV_COLUMN(R, u"[Amount]", Long, Long, 0, 0, Zero, m_Amount),
    KIV_COLUMN(R, u"[WorkHours]", Double, Double, 0, 0, None, m_WorkHours),
    KIV_NUMBER(R, u"[CreatorID]", m_CreatorID),
    KIV_NUMBER(R, u"[UpdaterID]", m_UpdaterID),
    KIV_DATE(R, u"[CreatedDate]", m_CreatedDate),
    KIV_DATE(R, u"[UpdatedDate]", m_UpdatedDate),
};

}  // namespace tickbook

namespace {

const auto& kColumns = tickbook::kCheckListColumns;

// Half a second in days.
constexpr double kHalfSecond = 0.5 / 86400.0;

COleDateTime NullDate() {
    COleDateTime d;
    d.SetStatus(COleDateTime::null);
    return d;
}

// Ends the table's write lock unless it was committed.
class KeyLock {
public:
    KeyLock(CDatabase* db, const CStringW& table) : m_db(db) {
        try {
            m_locked = db != nullptr && db->IsOpen() && !db->InTransaction() && db->BeginLockedTrans(table.GetString());
        } catch (CDBException&) {
            m_locked = false;  // no such table: the key query says so
        }
    }
    ~KeyLock() {
        if (m_locked) m_db->Rollback();
    }
    void Commit() {
        if (m_locked) m_db->CommitTrans();
        m_locked = false;
    }

private:
    CDatabase* m_db;
    bool m_locked = false;
};

}  // namespace

ColumnList SCheckList::GetColumns() { return kColumns; }

SCheckList::SCheckList(CDatabase* database) : SFetchFixups(database) {
    m_nFields = 10;
    m_nDefaultType = dynaset;
    m_ListID = m_ParentID = m_CreatorID = m_UpdaterID = kNone;
    m_Amount = 0;
    m_WorkHours = 0;
    m_dwValidFlags = 0;
}

SCheckList::SCheckList(const SCheckList& other) : SFetchFixups(nullptr), CObject() {
    m_nFields = 0;
    CopyColumns(this, &other, kColumns);
    m_dwValidFlags = 0;
}

SCheckList::~SCheckList() { Close(); }

CStringW SCheckList::GetDefaultConnect() { return u"ODBC;DSN=Kiv Document"; }

void SCheckList::DoFieldExchange(CFieldExchange* fx) {
    ExchangeColumns(fx, this, kColumns, DateExchange::NullFromStatus);
}

void SCheckList::Initialize() {
    m_ListID = m_ParentID = m_CreatorID = m_UpdaterID = kNone;
    m_Name.Empty();
    m_Comment.Empty();
    m_Amount = 0;
    m_WorkHours = 0;
    m_CreatedDate = m_UpdatedDate = NullDate();
    m_dwValidFlags = 0;
    m_strFilter.Empty();
    m_strSort.Empty();
    m_filterParams.clear();
}

void SCheckList::CopyData(const SCheckList* other) {
    if (other != this) {
        CopyColumns(this, other, kColumns);
        m_dwValidFlags = other->m_dwValidFlags;
    }
    m_strFilter = KeyFilter(u"[ListID]", m_ListID);
    m_filterParams.clear();
    m_strSort.Empty();
}

void SCheckList::ContinueData(const SCheckList* other) {
    m_Name = other->m_Name;
    m_Comment = other->m_Comment;
    m_dwValidFlags = 0;
}

bool SCheckList::DatesEqual(const COleDateTime& a, const COleDateTime& b) {
    if (a.GetStatus() != b.GetStatus()) return false;
    if (a.GetStatus() == COleDateTime::null) return true;
    if (a.GetStatus() != COleDateTime::valid) return false;
    return std::fabs(COleDateTime::ToContinuous(b.m_dt) - COleDateTime::ToContinuous(a.m_dt)) < kHalfSecond;
}

bool SCheckList::Equality(const SCheckList* other) const {
    return m_ListID == other->m_ListID && m_ParentID == other->m_ParentID && m_Name == other->m_Name &&
           m_Comment == other->m_Comment && m_Amount == other->m_Amount && m_WorkHours == other->m_WorkHours &&
           m_CreatorID == other->m_CreatorID && m_UpdaterID == other->m_UpdaterID &&
           DatesEqual(m_CreatedDate, other->m_CreatedDate) && DatesEqual(m_UpdatedDate, other->m_UpdatedDate);
}

bool SCheckList::IsAnyColumnDirty() { return AnyColumnDirty(*this, this, kColumns); }

BOOL SCheckList::OpenFromID(DWORD id) {
    m_strFilter = KeyFilter(u"[ListID]", id);
    m_filterParams.clear();
    return Open(dynaset, nullptr, none);
}

void SCheckList::AfterFetch() {
    m_Name.TrimRight(u' ');
    m_dwValidFlags = 0;
}

void SCheckList::AddNew() {
    m_strFilter.Empty();
    m_strSort.Empty();
    m_filterParams.clear();
    CRecordset::AddNew();
    Initialize();
}

bool SCheckList::FindNewKey(DWORD& key) {
    SCheckList last(m_pDatabase);
    last.m_strFilter = u"[ListID] >= 0";
    last.m_strSort = u"[ListID] DESC";
    const CStringW table = GetDefaultSQL();
    try {
        if (!last.Open(AFX_DB_USE_DEFAULT_TYPE, table.GetString(), none)) return false;
    } catch (CDBException&) {
        return false;
    }
    key = last.IsBOF() ? 0 : last.m_ListID + 1;
    last.Close();
    return true;
}

BOOL SCheckList::Update() {
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const DWORD staff = SUserList::GetLogonUserID(m_pDatabase);
    if (m_nEditMode != addnew) {
        if (IsAnyColumnDirty()) {
            m_UpdaterID = staff;
            m_UpdatedDate = now;
        }
        return CRecordset::Update();
    }
    // The new key and the row are written under the table's write lock, so
    // that two writers cannot take the same key.
    KeyLock lock(m_pDatabase, GetDefaultSQL());
    DWORD key = 0;
    if (!FindNewKey(key)) return FALSE;
    const DWORD validFlags = m_dwValidFlags;
    m_ListID = key;
    m_CreatorID = m_UpdaterID = staff;
    m_CreatedDate = m_UpdatedDate = now;
    m_strFilter = KeyFilter(u"[ListID]", key);
    m_filterParams.clear();
    const BOOL written = CRecordset::Update();
    lock.Commit();
    bool reread = false;
    try {
        reread = Requery() != FALSE;
    } catch (CDBException&) {
        reread = false;
    }
    if (!reread)
        SEventLog::ReportEventW(nullptr, nullptr, 1, 4, 0, u"SCheckList::Update()でRequery()に失敗しました!!");
    if (m_ListID != key) platform::db::ThrowLayerError(AFX_SQL_ERROR_NO_ROWS_AFFECTED);
    m_dwValidFlags = validFlags;
    return written;
}

// ---- bulk reader ---------------------------------------------------------------------

SCheckListBulk::SCheckListBulk(CDatabase* database) : SBulkReader(database, u"", SCheckList::GetColumns()) {}

SCheckListBulk::SCheckListBulk(CDatabase* database, const char16_t* table, ColumnList columns)
    : SBulkReader(database, table, columns) {}

void SCheckListBulk::CopyBase(int row, SCheckList& record) const {
    record.m_ListID = GetListID(row);
    record.m_ParentID = GetParentID(row);
    record.m_Name = GetName(row);
    record.m_Comment = GetComment(row);
    record.m_Amount = GetAmount(row);
    record.m_WorkHours = GetWorkHours(row);
    record.m_CreatorID = GetCreatorID(row);
    record.m_UpdaterID = GetUpdaterID(row);
    record.m_CreatedDate = GetCreatedDate(row);
    record.m_UpdatedDate = GetUpdatedDate(row);
}
