// Light records of drawing-production orders and their drawing contents
// for listings: the light base and header columns, and for contents the
// discount and who finished the content and when.
#pragma once

#include "tickbook/lite/lightrecords.h"

class SPlanningInfoLite : public SCheckInfoLite {
    DECLARE_DYNAMIC(SPlanningInfoLite)

public:
    explicit SPlanningInfoLite(CDatabase* database = nullptr) : SCheckInfoLite(database) {}
    SPlanningInfoLite(const SPlanningInfoLite& other) : SCheckInfoLite(other) {}
    CStringW GetDefaultSQL() override { return u"[PlanningInfo]"; }

    static int ListupData(SPArray<SPlanningInfoLite>& rows, CDatabase* database, const char16_t* filter,
                          const char16_t* sort);
    static void ReleaseData(SPArray<SPlanningInfoLite>& rows) { staffdesk::ReleaseRows(rows); }
    static staffdesk::ColumnList GetBulkColumns();
};

class SPlanningContentLite : public SCheckListLite {
    DECLARE_DYNAMIC(SPlanningContentLite)

public:
    explicit SPlanningContentLite(CDatabase* database = nullptr);
    SPlanningContentLite(const SPlanningContentLite& other);
    CStringW GetDefaultSQL() override { return u"[PlanningContent]"; }
    void DoFieldExchange(CFieldExchange* fx) override;

    static int ListupData(SPArray<SPlanningContentLite>& rows, CDatabase* database, const char16_t* filter,
                          const char16_t* sort);
    static void ReleaseData(SPArray<SPlanningContentLite>& rows) { staffdesk::ReleaseRows(rows); }
    static staffdesk::ColumnList GetBulkColumns();

    int m_Discount;
    DWORD m_FinisherID;
    COleDateTime m_FinishedDate;
};

class SPlanningInfoLiteBulk : public SCheckInfoLiteBulk {
public:
    explicit SPlanningInfoLiteBulk(CDatabase* database = nullptr)
        : SCheckInfoLiteBulk(database, u"[PlanningInfo]", SPlanningInfoLite::GetBulkColumns()) {}
};

class SPlanningContentLiteBulk : public SCheckListLiteBulk {
public:
    explicit SPlanningContentLiteBulk(CDatabase* database = nullptr)
        : SCheckListLiteBulk(database, u"[PlanningContent]", SPlanningContentLite::GetBulkColumns()) {}
    int GetDiscount(int row) const { return static_cast<int>(GetNumber(9, row)); }
    DWORD GetFinisherID(int row) const { return GetNumber(10, row); }
    COleDateTime GetFinishedDate(int row) const { return GetDate(11, row); }
};
