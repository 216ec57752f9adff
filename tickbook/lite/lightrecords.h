// Light records of the work-order tables for listings: a fixed few columns
// of each row (keys, amounts, hours, stamps, parties and quantities), no
// long texts. They read the same tables as the full records but neither
// stamp nor assign keys; [Name] is filled only by the listing.
#pragma once

#include "platform/core/object.h"
#include "staffdesk/records/bulkreader.h"
#include "staffdesk/records/listing.h"

class SCheckListLite : public CRecordset, public CObject {
    DECLARE_DYNAMIC(SCheckListLite)

public:
    explicit SCheckListLite(CDatabase* database = nullptr);
    SCheckListLite(const SCheckListLite& other);
    ~SCheckListLite() override;

    CStringW GetDefaultConnect() override { return u"ODBC;DSN=Kiv Document"; }
    void DoFieldExchange(CFieldExchange* fx) override;

    DWORD m_ListID;
    DWORD m_ParentID;
    CStringW m_Name;  // not bound per row
    int m_Amount;
    double m_WorkHours;
    DWORD m_CreatorID;
    DWORD m_UpdaterID;
    COleDateTime m_CreatedDate;
    COleDateTime m_UpdatedDate;
};

class SCheckInfoLite : public SCheckListLite {
    DECLARE_DYNAMIC(SCheckInfoLite)

public:
    explicit SCheckInfoLite(CDatabase* database = nullptr);
    SCheckInfoLite(const SCheckInfoLite& other);
    void DoFieldExchange(CFieldExchange* fx) override;

    DWORD m_OrdererCompanyID;
    DWORD m_OrdererID;
    DWORD m_PayerCompanyID;
    DWORD m_FinisherID;
    COleDateTime m_FinishedDate;
};

class SProjectInfoLite : public SCheckInfoLite {
    DECLARE_DYNAMIC(SProjectInfoLite)

public:
    explicit SProjectInfoLite(CDatabase* database = nullptr);
    SProjectInfoLite(const SProjectInfoLite& other);
    CStringW GetDefaultSQL() override { return u"[ProjectInfo]"; }
    void DoFieldExchange(CFieldExchange* fx) override;

    static int ListupData(SPArray<SProjectInfoLite>& rows, CDatabase* database, const char16_t* filter,
                          const char16_t* sort);
    static void ReleaseData(SPArray<SProjectInfoLite>& rows) { staffdesk::ReleaseRows(rows); }
    // The bulk reader's columns in bind order.
    static staffdesk::ColumnList GetBulkColumns();

    double m_CastSpace;
    double m_InsulationSpace;
    double m_SheetPileSpace;
    double m_GeneralFloor;
    double m_SemigeneralFloor;
    double m_CopyFloor;
    double m_SemicopyFloor;
    double m_ConcreteVolume;
    double m_ConcreteGeneral;
    double m_ConcreteCopy;
    double m_ReinforcedWeight;
    int m_Discount;
};

class SBuildingInfoLite : public SCheckListLite {
    DECLARE_DYNAMIC(SBuildingInfoLite)

public:
    explicit SBuildingInfoLite(CDatabase* database = nullptr);
    SBuildingInfoLite(const SBuildingInfoLite& other);
    CStringW GetDefaultSQL() override { return u"[BuildingInfo]"; }
    void DoFieldExchange(CFieldExchange* fx) override;

    static int ListupData(SPArray<SBuildingInfoLite>& rows, CDatabase* database, const char16_t* filter,
                          const char16_t* sort);
    static void ReleaseData(SPArray<SBuildingInfoLite>& rows) { staffdesk::ReleaseRows(rows); }
    static staffdesk::ColumnList GetBulkColumns();

    DWORD m_UseID;
};

class SCheckListLiteBulk : public staffdesk::SBulkReader {
public:
    // Opens without measuring: the light readers have no long column.
    BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char16_t* sql = nullptr, DWORD options = none) override {
        return CRecordset::Open(openType, sql, options);
    }
    DWORD GetListID(int row) const { return GetNumber(0, row); }
    DWORD GetParentID(int row) const { return GetNumber(1, row); }
    CStringW GetName(int row) const { return GetText(2, row, true); }
    int GetAmount(int row) const { return static_cast<int>(GetNumber(3, row)); }
    double GetWorkHours(int row) const { return GetReal(4, row); }
    DWORD GetCreatorID(int row) const { return GetNumber(5, row); }
    DWORD GetUpdaterID(int row) const { return GetNumber(6, row); }
    COleDateTime GetCreatedDate(int row) const { return GetDate(7, row); }
    COleDateTime GetUpdatedDate(int row) const { return GetDate(8, row); }

protected:
    SCheckListLiteBulk(CDatabase* database, const char16_t* table, staffdesk::ColumnList columns)
        : SBulkReader(database, table, columns) {}
};

class SCheckInfoLiteBulk : public SCheckListLiteBulk {
public:
    DWORD GetOrdererCompanyID(int row) const { return GetNumber(9, row); }
    DWORD GetOrdererID(int row) const { return GetNumber(10, row); }
    DWORD GetPayerCompanyID(int row) const { return GetNumber(11, row); }
    DWORD GetFinisherID(int row) const { return GetNumber(12, row); }
    COleDateTime GetFinishedDate(int row) const { return GetDate(13, row); }

protected:
    using SCheckListLiteBulk::SCheckListLiteBulk;
};

class SProjectInfoLiteBulk : public SCheckInfoLiteBulk {
public:
    explicit SProjectInfoLiteBulk(CDatabase* database = nullptr)
        : SCheckInfoLiteBulk(database, u"[ProjectInfo]", SProjectInfoLite::GetBulkColumns()) {}
    double GetCastSpace(int row) const { return GetReal(14, row); }
    double GetInsulationSpace(int row) const { return GetReal(15, row); }
    double GetSheetPileSpace(int row) const { return GetReal(16, row); }
    double GetGeneralFloor(int row) const { return GetReal(17, row); }
    double GetSemigeneralFloor(int row) const { return GetReal(18, row); }
    double GetCopyFloor(int row) const { return GetReal(19, row); }
    double GetSemicopyFloor(int row) const { return GetReal(20, row); }
    double GetConcreteVolume(int row) const { return GetReal(21, row); }
    double GetConcreteGeneral(int row) const { return GetReal(22, row); }
    double GetConcreteCopy(int row) const { return GetReal(23, row); }
    double GetReinforcedWeight(int row) const { return GetReal(24, row); }
    int GetDiscount(int row) const { return static_cast<int>(GetNumber(25, row)); }
};

class SBuildingInfoLiteBulk : public SCheckListLiteBulk {
public:
    explicit SBuildingInfoLiteBulk(CDatabase* database = nullptr)
        : SCheckListLiteBulk(database, u"[BuildingInfo]", SBuildingInfoLite::GetBulkColumns()) {}
    DWORD GetUseID(int row) const { return GetNumber(9, row); }
};
