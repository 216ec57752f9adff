#include "shipper/autosync/autosynclist.h"

#include "morv/database.h"
#include "platform/db/database.h"
#include "platform/db/value.h"
#include "platform/os/uihook.h"

using platform::db::DbValue;

namespace {

constexpr char16_t kTable[] = u"[AutoSyncList]";
constexpr char16_t kKeyFilter[] = u"[ID]=? AND [Type]=?";
constexpr char16_t kPortableCreate[] =
    u"CREATE TABLE [AutoSyncList] ([ID] int NOT NULL, [Type] tinyint NOT NULL, [Enabled] bit NOT NULL, "
    u"CONSTRAINT [PK_AutoSyncList] PRIMARY KEY ([ID], [Type]))";

}  // namespace

AutoSyncList::AutoSyncList(CDatabase* database) : CRecordset(database) {
    m_nFields = 3;
    m_nDefaultType = dynaset;
}

AutoSyncList::~AutoSyncList() {
    if (IsOpen()) Close();
}

CStringW AutoSyncList::GetDefaultConnect() { return u"ODBC;DSN=Kiv Document"; }

CStringW AutoSyncList::GetDefaultSQL() { return kTable; }

void AutoSyncList::DoFieldExchange(CFieldExchange* fx) {
    RFX_Long(fx, u"[ID]", m_ID);
    RFX_Byte(fx, u"[Type]", m_Type);
    RFX_Bool(fx, u"[Enabled]", m_Enabled);
}

const char16_t* AutoSyncList::CreateTableSql() {
    return u"CREATE TABLE [dbo].[AutoSyncList](\t\t\t[ID][int] NOT NULL,\t\t\t[Type][tinyint] NOT NULL,\t\t\t"
           u"[Enabled][bit] NOT NULL,\t\t\tCONSTRAINT[PK_AutoSyncList] PRIMARY KEY CLUSTERED\t\t\t(\t\t\t\t[ID] ASC,"
           u"\t\t\t\t[Type] ASC\t\t\t)WITH(PAD_INDEX = OFF, STATISTICS_NORECOMPUTE = OFF, IGNORE_DUP_KEY = OFF, "
           u"ALLOW_ROW_LOCKS = ON, ALLOW_PAGE_LOCKS = ON, OPTIMIZE_FOR_SEQUENTIAL_KEY = OFF) ON[PRIMARY]\t\t)";
}

void AutoSyncList::SetKeyFilter(CRecordset& record, LONG id, BYTE kind) {
    record.m_strFilter = kKeyFilter;
    record.m_filterParams = {DbValue::FromInt(id), DbValue::FromInt(kind)};
}

bool AutoSyncList::CheckTableExist(CDatabase* database) {
    if (database == nullptr || !database->IsOpen()) return false;
    return IsTableExists(database, u"AutoSyncList");
}

bool AutoSyncList::CreateIfNotExist(CDatabase* database) {
    if (CheckTableExist(database)) return true;
    if (database == nullptr || !database->IsOpen()) return false;
    try {
        // The server's own statement there; elsewhere the same table and key
        // in the plain form that every engine reads.
        const bool server = database->GetEngine() == platform::db::DbEngine::SqlServer;
        database->ExecuteSQL(server ? CreateTableSql() : kPortableCreate);
    } catch (CDBException&) {
        return false;
    }
    return CheckTableExist(database);
}

int AutoSyncList::GetChecked(DWORD id, Kind kind, CDatabase* database) {
    if (database == nullptr || !database->IsOpen()) return 1;
    AutoSyncList rs(database);
    SetKeyFilter(rs, static_cast<LONG>(id), kind);
    try {
        if (!rs.Open(dynaset)) return 1;
        const int result = rs.IsEOF() ? 1 : (rs.m_Enabled ? 1 : 0);
        rs.Close();
        return result;
    } catch (CException&) {
        if (rs.IsOpen()) rs.Close();
        return 1;
    }
}

bool AutoSyncList::Read(CDatabase* database) {
    if (database == nullptr || !database->IsOpen()) return false;
    AutoSyncList rs(database);
    SetKeyFilter(rs, m_ID, m_Type);
    try {
        if (!rs.Open(dynaset)) return false;
        const bool found = !rs.IsEOF();
        if (found) {
            m_ID = rs.m_ID;
            m_Type = rs.m_Type;
            m_Enabled = rs.m_Enabled ? TRUE : FALSE;
        }
        rs.Close();
        return found;
    } catch (CException&) {
        return false;
    }
}

bool AutoSyncList::Save(CDatabase* database) {
    if (database == nullptr || !database->IsOpen()) return false;
    AutoSyncList rs(database);
    SetKeyFilter(rs, m_ID, m_Type);
    try {
        if (!rs.Open(dynaset)) return false;
        if (rs.IsEOF()) {
            rs.AddNew();
            rs.m_ID = m_ID;
            rs.m_Type = m_Type;
        } else {
            rs.Edit();
        }
        rs.m_Enabled = m_Enabled ? TRUE : FALSE;
        // Written whatever the value: TRUE may equal the empty field's mark.
        rs.SetFieldNull(&rs.m_Enabled, FALSE);
        rs.SetFieldDirty(&rs.m_Enabled);
        rs.Update();
    } catch (CException& e) {
        e.ReportError(MB_OK);
        return false;
    }
    try {
        if (!rs.Requery() || rs.IsEOF()) return false;
        const bool holds = (rs.m_Enabled != FALSE) == (m_Enabled != FALSE);
        rs.Close();
        return holds;
    } catch (CException&) {
        return false;
    }
}

bool AutoSyncList::Erase(CDatabase* database) {
    if (database == nullptr || !database->IsOpen()) return false;
    const std::vector<DbValue> key = {DbValue::FromInt(m_ID), DbValue::FromInt(m_Type)};
    m_strFilter = kKeyFilter;
    try {
        database->ExecuteSQL((CStringW(u"DELETE FROM ") + kTable + u" WHERE " + kKeyFilter).GetString(), key);
        return database->CountRows((CStringW(u"SELECT * FROM ") + kTable + u" WHERE " + kKeyFilter).GetString(), key) == 0;
    } catch (CException&) {
        return false;
    }
}
