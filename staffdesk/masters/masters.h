// The small master tables of the directory: business categories, districts,
// prefectures, the maker's own offices and their teams, and the assignments
// of staff members to an office and a team over a date range. New rows hold
// 0 in every number, empty texts and the zero date; listed rows hold
// 0x7FFFFFFF for a NULL number (0 for [Deleted]) and texts without trailing
// blanks.
#pragma once

#include "staffdesk/records/tablerecord.h"

class SAssignmentMasterBulk;
class SBusinessListBulk;
class SDistrictListBulk;
class SPrefectureListBulk;
class SStationMasterBulk;
class STeamMasterBulk;

// [MORVAssignmentMaster]
class SAssignmentMaster : public staffdesk::STableRecord<SAssignmentMaster> {
public:
    using Bulk = SAssignmentMasterBulk;
    static constexpr bool kTrimTexts = true;
    explicit SAssignmentMaster(CDatabase* database = nullptr) : STableRecord(database) {}
    SAssignmentMaster(const SAssignmentMaster&) = default;
    SAssignmentMaster& operator=(const SAssignmentMaster&) = default;
    static const char16_t* Table() { return u"[MORVAssignmentMaster]"; }
    static staffdesk::ColumnList GetColumns();
    static int Compare(const void* a, const void* b);

    int m_MORVAssignmentID = 0;
    int m_UserID = 0;
    COleDateTime m_AssignmentStartDate;
    COleDateTime m_AssignmentEndDate;
    int m_MORVStationID = 0;
    int m_MORVTeamID = 0;
};

// [Business]
class SBusinessList : public staffdesk::STableRecord<SBusinessList> {
public:
    using Bulk = SBusinessListBulk;
    static constexpr bool kTrimTexts = true;
    explicit SBusinessList(CDatabase* database = nullptr) : STableRecord(database) {}
    SBusinessList(const SBusinessList&) = default;
    SBusinessList& operator=(const SBusinessList&) = default;
    static const char16_t* Table() { return u"[Business]"; }
    static staffdesk::ColumnList GetColumns();
    static int Compare(const void* a, const void* b);

    DWORD m_BusinessID = 0;
    int m_IndexNum = 0;
    CStringW m_Name;
    CStringW m_NameRuby;
    BYTE m_Deleted = 0;

protected:
    // Each fetched row loses trailing white space of [Name] and [NameRuby].
    void AfterFetch() override;
};

// [DistrictMaster]
class SDistrictList : public staffdesk::STableRecord<SDistrictList> {
public:
    using Bulk = SDistrictListBulk;
    static constexpr bool kTrimTexts = true;
    explicit SDistrictList(CDatabase* database = nullptr) : STableRecord(database) {}
    SDistrictList(const SDistrictList&) = default;
    SDistrictList& operator=(const SDistrictList&) = default;
    static const char16_t* Table() { return u"[DistrictMaster]"; }
    static staffdesk::ColumnList GetColumns();
    static int Compare(const void* a, const void* b);

    int m_DistrictID = 0;
    CStringW m_District;
};

// [Prefecture]
class SNewPrefectureList : public staffdesk::STableRecord<SNewPrefectureList> {
public:
    using Bulk = SPrefectureListBulk;
    static constexpr bool kTrimTexts = true;
    explicit SNewPrefectureList(CDatabase* database = nullptr) : STableRecord(database) {}
    SNewPrefectureList(const SNewPrefectureList&) = default;
    SNewPrefectureList& operator=(const SNewPrefectureList&) = default;
    static const char16_t* Table() { return u"[Prefecture]"; }
    static staffdesk::ColumnList GetColumns();
    static int Compare(const void* a, const void* b);

    int m_PrefectureID = 0;
    CStringW m_Name;
    int m_DistrictID = 0;
};

// [MORVStationMaster]
class SStationMaster : public staffdesk::STableRecord<SStationMaster> {
public:
    using Bulk = SStationMasterBulk;
    static constexpr bool kTrimTexts = true;
    explicit SStationMaster(CDatabase* database = nullptr) : STableRecord(database) {}
    SStationMaster(const SStationMaster&) = default;
    SStationMaster& operator=(const SStationMaster&) = default;
    static const char16_t* Table() { return u"[MORVStationMaster]"; }
    static staffdesk::ColumnList GetColumns();
    static int Compare(const void* a, const void* b);

    int m_MORVStationID = 0;
    CStringW m_StationName;
    int m_OrderNumber = 0;
};

// [MORVTeamMaster]; the office is bound before the team.
class STeamMaster : public staffdesk::STableRecord<STeamMaster> {
public:
    using Bulk = STeamMasterBulk;
    static constexpr bool kTrimTexts = true;
    explicit STeamMaster(CDatabase* database = nullptr) : STableRecord(database) {}
    STeamMaster(const STeamMaster&) = default;
    STeamMaster& operator=(const STeamMaster&) = default;
    static const char16_t* Table() { return u"[MORVTeamMaster]"; }
    static staffdesk::ColumnList GetColumns();
    static int Compare(const void* a, const void* b);

    int m_MORVTeamID = 0;
    int m_MORVStationID = 0;
    CStringW m_TeamName;
};

class SAssignmentMasterBulk : public staffdesk::STableBulk<SAssignmentMaster> {
public:
    using STableBulk::STableBulk;
    DWORD GetAssignmentID(int row) const { return GetNumber(0, row); }
    DWORD GetUserID(int row) const { return GetNumber(1, row); }
    COleDateTime GetAssignmentStartDate(int row) const { return GetDate(2, row); }
    COleDateTime GetAssignmentEndDate(int row) const { return GetDate(3, row); }
    DWORD GetStationID(int row) const { return GetNumber(4, row); }
    DWORD GetTeamID(int row) const { return GetNumber(5, row); }
};

class SBusinessListBulk : public staffdesk::STableBulk<SBusinessList> {
public:
    using STableBulk::STableBulk;
    DWORD GetBusinessID(int row) const { return GetNumber(0, row); }
    int GetIndex(int row) const { return static_cast<int>(GetNumber(1, row)); }
    CStringW GetName(int row) const { return GetText(2, row, true); }
    CStringW GetNameRuby(int row) const { return GetText(3, row, true); }
    int GetDeleted(int row) const { return static_cast<int>(GetNumber(4, row)); }
};

class SDistrictListBulk : public staffdesk::STableBulk<SDistrictList> {
public:
    using STableBulk::STableBulk;
    DWORD GetDistrictID(int row) const { return GetNumber(0, row); }
    CStringW GetDistrictName(int row) const { return GetText(1, row, true); }
};

class SPrefectureListBulk : public staffdesk::STableBulk<SNewPrefectureList> {
public:
    using STableBulk::STableBulk;
    DWORD GetPrefectureID(int row) const { return GetNumber(0, row); }
    CStringW GetPrefectureName(int row) const { return GetText(1, row, true); }
    DWORD GetDistrictID(int row) const { return GetNumber(2, row); }
};

class SStationMasterBulk : public staffdesk::STableBulk<SStationMaster> {
public:
    using STableBulk::STableBulk;
    DWORD GetStationID(int row) const { return GetNumber(0, row); }
    CStringW GetStationName(int row) const { return GetText(1, row, true); }
    int GetOrderNumber(int row) const { return static_cast<int>(GetNumber(2, row)); }
};

class STeamMasterBulk : public staffdesk::STableBulk<STeamMaster> {
public:
    using STableBulk::STableBulk;
    DWORD GetStationID(int row) const { return GetNumber(0, row); }
    DWORD GetTeamID(int row) const { return GetNumber(1, row); }
    CStringW GetTeamName(int row) const { return GetText(2, row, true); }
};
