// [UserList]: every person the directory knows (contact persons of the
// customer companies and the maker's own staff), with lookups by ID,
// company, e-mail address and logon account, the logged-on staff member's
// ID for the stamps, and the display order of persons.
#pragma once

#include "morv/containers.h"
#include "platform/core/archive.h"
#include "platform/core/object.h"
#include "staffdesk/records/bulkreader.h"
#include "staffdesk/records/fetchfixups.h"

class SUserList : public staffdesk::SFetchFixups, public CObject {
    DECLARE_SERIAL(SUserList)

public:
    static constexpr int kVersion = 14;

    explicit SUserList(CDatabase* database = nullptr);
    // A detached copy without filter.
    SUserList(const SUserList& other);
    // Copies the data; keeps this object's database, filter and sort.
    SUserList& operator=(const SUserList& other);
    ~SUserList() override;

    void Initialize();
    void CopyData(const SUserList* other);

    void Close() override;
    CStringW GetDefaultConnect() override;
    CStringW GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    // The row of the person (removed persons too).
    bool Open(DWORD userID);
    using SFetchFixups::Open;
    // The first person of the company (removed persons too); walk on with MoveNext.
    bool OpenFromCompanyID(DWORD companyID);
    // The live person whose address equals `email` without regard to case;
    // closes the record when there is none.
    bool OpenFromEmail(const CStringW& email);
    // The live person of the logon account, completed with the maker's mail
    // domain where it gives only the domain's stem.
    bool OpenFromAccount(const CStringW& account);
    // OpenFromAccount with the name of the logged-on user.
    bool OpenFromLogonUser();

    using CRecordset::AddNew;
    using CRecordset::Update;
    void AddNew(DWORD creatorID);
    int Update(DWORD updaterID);

    // Parts of [Name] around its first blank (not counting one in front).
    CStringW GetFirstName() const;
    CStringW GetSecondName() const;
    // "Family(G)": the first part and the first letter of the second.
    CStringW GetShortName() const;

    void Serialize(CArchive& ar) override;

    bool operator==(const SUserList& other) const { return m_UserID == other.m_UserID; }
    bool operator!=(const SUserList& other) const { return !(*this == other); }

    // [UserID] of the logged-on user; 0x7FFFFFFF when the account is in no live row.
    static DWORD GetLogonUserID(CDatabase* database);
    // The name of the logged-on user: the configured logon account, else the
    // login name of the process owner.
    static CStringW GetLogonName();
    // The account as it is looked up (mail-domain completion).
    static CStringW CompleteAccount(const CStringW& account);
    // The rank of a job title: the highest position in the post list of a
    // title it contains; 0x7FFFFFFF when it contains none.
    static int GetPostRank(const CStringW& post);

    static int ListupData(SPArray<SUserList>& rows, CDatabase* database, const char16_t* filter,
                          const char16_t* sort);
    static void ReleaseData(SPArray<SUserList>& rows);
    static int Compare(const void* a, const void* b);

    static staffdesk::ColumnList GetColumns();

    DWORD m_UserID;
    DWORD m_CompanyID;
    CStringW m_Name;
    CStringW m_NameRuby;
    CStringW m_Station;
    CStringW m_Post;
    CStringW m_MobilePhone;
    int m_SpeedDial;
    CStringW m_Email;
    CStringW m_Account;
    CStringW m_Password;
    CStringW m_Comment;
    DWORD m_CreatorID;
    COleDateTime m_CreatedDate;
    DWORD m_UpdaterID;
    COleDateTime m_UpdatedDate;

private:
    bool OpenWhere(const CStringW& filter);
    // A NULL speed dial becomes none.
    void AfterFetch() override;
    int NameSeparator() const;
};

class SUserListBulk : public staffdesk::SBulkReader {
public:
    explicit SUserListBulk(CDatabase* database);

    // Opens the database first when it is closed, then measures [Comment].
    BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char16_t* sql = nullptr, DWORD options = none) override;

    DWORD GetUserID(int row) const { return GetNumber(0, row); }
    DWORD GetCompanyID(int row) const { return GetNumber(1, row); }
    CStringW GetName(int row) const { return GetText(2, row); }
    CStringW GetNameRuby(int row) const { return GetText(3, row); }
    CStringW GetStation(int row) const { return GetText(4, row); }
    CStringW GetPost(int row) const { return GetText(5, row); }
    CStringW GetMobilePhone(int row) const { return GetText(6, row); }
    int GetSpeedDial(int row) const { return static_cast<int>(GetNumber(7, row)); }
    CStringW GetEmail(int row) const { return GetText(8, row); }
    CStringW GetAccount(int row) const { return GetText(9, row); }
    CStringW GetPassword(int row) const { return GetText(10, row); }
    CStringW GetComment(int row) const { return GetText(11, row); }
    DWORD GetCreatorID(int row) const { return GetNumber(12, row); }
    COleDateTime GetCreatedDate(int row) const { return GetDate(13, row); }
    DWORD GetUpdaterID(int row) const { return GetNumber(14, row); }
    COleDateTime GetUpdatedDate(int row) const { return GetDate(15, row); }
};
