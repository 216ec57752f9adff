#include "staffdesk/person/userlist.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "morv/registry.h"
#include "platform/db/datasource.h"
#include "platform/os/settings.h"
#include "staffdesk/records/archivetext.h"
#include "staffdesk/records/listing.h"

using namespace staffdesk;
using platform::db::DbValue;

IMPLEMENT_SERIAL(SUserList, CObject, 10 | VERSIONABLE_SCHEMA)

namespace {

using R = SUserList;

const Column kColumns[] = {
    KIV_NUMBER(R, u"[UserID]", m_UserID),
    KIV_NUMBER(R, u"[CompanyID]", m_CompanyID),
    KIV_TEXT(R, u"[Name]", 255, 50, m_Name),
    KIV_TEXT(R, u"[NameRuby]", 255, 50, m_NameRuby),
    KIV_TEXT(R, u"[Station]", 255, 100, m_Station),
    KIV_TEXT(R, u"[Post]", 255, 100, m_Post),
    KIV_TEXT(R, u"[MobilePhone]", 255, 20, m_MobilePhone),
    KIV_COLUMN(R, u"[SpeedDial]", Int, Int, 0, 0, None, m_SpeedDial),
    KIV_TEXT(R, u"[Email]", 255, 50, m_Email),
    KIV_TEXT(R, u"[Account]", 255, 30, m_Account),
    KIV_TEXT(R, u"[Password]", 255, 10, m_Password),
    KIV_TEXT(R, u"[Comment]", kLongText, kMeasured, m_Comment),
    KIV_NUMBER(R, u"[CreatorID]", m_CreatorID),
    KIV_DATE(R, u"[CreatedDate]", m_CreatedDate),
    KIV_NUMBER(R, u"[UpdaterID]", m_UpdaterID),
    KIV_DATE(R, u"[UpdatedDate]", m_UpdatedDate),
};
static_assert(std::size(kColumns) == 16);

// Job titles by rank; a post ranks by the last title of the list it contains.
const char16_t* const kPosts[] = {
    u"代表取締役会長", u"代表取締役社長", u"代表取締役", u"取締役会長", u"取締役社長", u"取締役副社長",
    u"専務取締役",     u"取締役専務",     u"常務取締役", u"取締役常務", u"総括部長取締役", u"取締役総括部長",
    u"部長取締役",     u"取締役部長",     u"取締役",     u"会長",       u"社長",       u"副社長",
    u"支店長",         u"支店長代理",     u"所長",       u"副所長",     u"専務",       u"常務",
    u"総括部長",       u"部長",           u"部長代理",   u"副部長",     u"次長",       u"室長",
    u"課長",           u"課長代理",       u"主幹",       u"係長",       u"主任",       u"チーフ",
};
static_assert(std::size(kPosts) == 36);

// Where the settings of the directory live (HKEY_CURRENT_USER, then HKEY_LOCAL_MACHINE).
constexpr char16_t kSettingsPath[] = u"Software\\Morv\\Kivsuite\\Directory\\";
// The maker's mail domain: its stem and, after it, a remainder of six characters.
constexpr char16_t kDefaultMailDomain[] = u"morv.co.jp";

CStringW Setting(const char16_t* name) {
    CString value;
    const CString path = CString(kSettingsPath) + name;
    if (SRegKey::GetString(HKEY_CURRENT_USER, path, value) && !value.IsEmpty()) return value;
    value.Empty();
    if (SRegKey::GetString(HKEY_LOCAL_MACHINE, path, value)) return value;
    return CStringW();
}

}  // namespace

ColumnList SUserList::GetColumns() { return kColumns; }

SUserList::SUserList(CDatabase* database) : SFetchFixups(database) {
    m_nFields = 16;
    m_nDefaultType = dynaset;
    Initialize();
    if (database != nullptr) m_strFilter = u"[UserID] >= 0";
}

SUserList::SUserList(const SUserList& other) : SUserList(static_cast<CDatabase*>(nullptr)) { CopyData(&other); }

SUserList& SUserList::operator=(const SUserList& other) {
    if (this != &other) CopyData(&other);
    return *this;
}

SUserList::~SUserList() { Close(); }

void SUserList::Initialize() {
    m_UserID = m_CompanyID = m_CreatorID = m_UpdaterID = kNone;
    m_SpeedDial = static_cast<int>(kNone);
    for (CStringW* s : {&m_Name, &m_NameRuby, &m_Station, &m_Post, &m_MobilePhone, &m_Email, &m_Account, &m_Password,
                        &m_Comment})
        s->Empty();
    m_CreatedDate = COleDateTime();
    m_CreatedDate.SetStatus(COleDateTime::null);
    m_UpdatedDate = m_CreatedDate;
}

void SUserList::CopyData(const SUserList* other) {
    if (other != this) CopyColumns(this, other, kColumns);
}

void SUserList::Close() { CRecordset::Close(); }
CStringW SUserList::GetDefaultConnect() { return u"ODBC;DSN=Kiv Document"; }
CStringW SUserList::GetDefaultSQL() { return u"[UserList]"; }
void SUserList::DoFieldExchange(CFieldExchange* fx) { ExchangeColumns(fx, this, kColumns); }

void SUserList::AfterFetch() {
    if (IsFieldNull(&m_SpeedDial)) m_SpeedDial = static_cast<int>(kNone);
}

bool SUserList::OpenWhere(const CStringW& filter) {
    m_strFilter = filter;
    return Open(dynaset, nullptr, none) && !IsBOF();
}

bool SUserList::Open(DWORD userID) {
    m_filterParams.clear();
    return OpenWhere(KeyFilter(u"[UserID]", userID));
}

bool SUserList::OpenFromCompanyID(DWORD companyID) {
    m_filterParams.clear();
    return OpenWhere(KeyFilter(u"[CompanyID]", companyID));
}

CStringW SUserList::CompleteAccount(const CStringW& account) {
    CStringW domain = Setting(u"MailDomain");
    if (domain.GetLength() < 7) domain = kDefaultMailDomain;
    const CStringW stem = domain.Left(domain.GetLength() - 6);
    const CStringW remainder = domain.Right(6);
    CStringW copy = account;
    if (account.Find((u"@" + stem).GetString()) >= 0) {
        const CStringW last = account.Right(6);
        if (last.CompareNoCase(remainder) != 0 && last.CompareNoCase(u".local") != 0) copy += remainder;
    }
    return copy;
}

bool SUserList::OpenFromAccount(const CStringW& account) {
    const CStringW copy = CompleteAccount(account);
    // The account goes to the server as a bound value, never as SQL text.
    m_filterParams = {DbValue::FromText(std::u16string(copy.GetString(), static_cast<size_t>(copy.GetLength())))};
    return OpenWhere(u"[UserID] >= 0 and [Account] = ?");
}

CStringW SUserList::GetLogonName() {
    CStringW configured = Setting(u"LogonAccount");
    if (!configured.IsEmpty()) return configured;
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return CStringW::FromUtf8(found->pw_name);
    return CStringW();
}

bool SUserList::OpenFromLogonUser() { return OpenFromAccount(GetLogonName()); }

DWORD SUserList::GetLogonUserID(CDatabase* database) {
    SUserList user(database);
    return user.OpenFromAccount(GetLogonName()) ? user.m_UserID : kNone;
}

bool SUserList::OpenFromEmail(const CStringW& email) {
    // The server narrows the rows by the first ten characters; the whole
    // address is compared here. The address is a bound value.
    const CStringW head = email.Left(10);
    m_filterParams = {DbValue::FromText(std::u16string(head.GetString(), static_cast<size_t>(head.GetLength())))};
    if (OpenWhere(u"[UserID] >= 0 and lower(substring([Email], 1, 10)) = lower(?)")) {
        for (; !IsEOF(); MoveNext()) {
            if (m_Email.CompareNoCase(email) != 0) continue;
            m_filterParams.clear();
            m_strFilter = KeyFilter(u"[UserID]", m_UserID);
            return Requery() && !IsBOF();
        }
    }
    Close();
    return false;
}

void SUserList::AddNew(DWORD creatorID) {
    CRecordset::AddNew();
    m_CreatorID = creatorID;
    m_CreatedDate = COleDateTime::GetCurrentTime();
}

int SUserList::Update(DWORD updaterID) {
    if (AnyColumnDirty(*this, this, kColumns)) {
        m_UpdaterID = updaterID;
        m_UpdatedDate = COleDateTime::GetCurrentTime();
    }
    return CRecordset::Update();
}

// ---- names ---------------------------------------------------------------------------

int SUserList::NameSeparator() const {
    const int at = m_Name.Find(u' ');
    return at > 0 ? at : -1;
}

CStringW SUserList::GetFirstName() const {
    const int at = NameSeparator();
    return at < 0 ? m_Name : m_Name.Left(at);
}

CStringW SUserList::GetSecondName() const {
    const int at = NameSeparator();
    return at < 0 ? CStringW() : m_Name.Mid(at + 1);
}

CStringW SUserList::GetShortName() const {
    const int at = NameSeparator();
    if (at < 0) return m_Name;
    return m_Name.Left(at) + u"(" + m_Name.Mid(at + 1, 1) + u")";
}

// ---- archive -------------------------------------------------------------------------

void SUserList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(kVersion) << m_UserID << m_CompanyID;
        for (const CStringW* s : {&m_Name, &m_NameRuby, &m_Station, &m_Post, &m_MobilePhone}) StoreText(ar, *s);
        ar << m_SpeedDial;
        for (const CStringW* s : {&m_Email, &m_Account, &m_Password, &m_Comment}) StoreText(ar, *s);
        return;
    }
    DWORD version = 0;
    ar >> version >> m_UserID >> m_CompanyID;
    LoadText(ar, m_Name);
    if (version >= 13) LoadText(ar, m_NameRuby);
    if (version >= 11) LoadText(ar, m_Station);
    if (version >= 14) {
        LoadText(ar, m_Post);
        LoadText(ar, m_MobilePhone);
        ar >> m_SpeedDial;
    }
    LoadText(ar, m_Email);
    if (version >= 12) LoadText(ar, m_Account);
    LoadText(ar, m_Password);
    LoadText(ar, m_Comment);
}

// ---- static family -----------------------------------------------------------------------

int SUserList::GetPostRank(const CStringW& post) {
    int rank = static_cast<int>(kNone);
    for (int i = 0; i < static_cast<int>(std::size(kPosts)); ++i)
        if (post.Find(kPosts[i]) >= 0) rank = i;
    return rank;
}

int SUserList::Compare(const void* a, const void* b) {
    const SUserList& x = SlotRow<SUserList>(a);
    const SUserList& y = SlotRow<SUserList>(b);
    if (x.m_Post.IsEmpty() != y.m_Post.IsEmpty()) return x.m_Post.IsEmpty() ? 1 : -1;
    if (!x.m_Post.IsEmpty()) {
        const int rx = GetPostRank(x.m_Post), ry = GetPostRank(y.m_Post);
        if (rx != ry) return rx < ry ? -1 : 1;
    }
    bool decided = false;
    const int byReading = CompareReading(x.m_NameRuby, y.m_NameRuby, decided);
    return decided ? byReading : x.m_Name.CollateNoCase(y.m_Name);
}

SUserListBulk::SUserListBulk(CDatabase* database) : SBulkReader(database, u"[UserList]", SUserList::GetColumns()) {}

BOOL SUserListBulk::Open(UINT openType, const char16_t* sql, DWORD options) {
    if (m_pDatabase != nullptr && !m_pDatabase->IsOpen()) {
        try {
            // The data source's name goes in as the DSN (the whole connect
            // string there would name a data source "ODBC").
            if (!m_pDatabase->Open(platform::db::kSystemDataSource, FALSE, FALSE, u"ODBC;", TRUE)) return FALSE;
        } catch (CDBException&) {
            return FALSE;
        }
    }
    return SBulkReader::Open(openType, sql, options);
}

int SUserList::ListupData(SPArray<SUserList>& rows, CDatabase* database, const char16_t* filter,
                          const char16_t* sort) {
    return ListRows<SUserList, SUserListBulk>(rows, database, filter, sort, CRecordset::none);
}

void SUserList::ReleaseData(SPArray<SUserList>& rows) { ReleaseRows(rows); }
