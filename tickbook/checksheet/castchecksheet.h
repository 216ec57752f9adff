// [CastCheckSheetList]: check sheets of the formwork drawings of one
// building of an estimating order, numbered 1, 2, ... per building, with 50
// items checked by the worker and by a second checker; and
// [CastCheckSheetItemMaster], the names of the check items.
#pragma once

#include "staffdesk/records/tablerecord.h"

class SCastCheckSheetListBulk;
class SCastCheckSheetItemMasterBulk;

class SCastCheckSheetList : public staffdesk::STableRecord<SCastCheckSheetList> {
public:
    enum : int { kItems = 50 };
    using Bulk = SCastCheckSheetListBulk;
    static constexpr bool kTrimTexts = false;

    explicit SCastCheckSheetList(CDatabase* database = nullptr);
    SCastCheckSheetList(const SCastCheckSheetList& other);
    SCastCheckSheetList& operator=(const SCastCheckSheetList& other);
    static const char16_t* Table() { return u"[CastCheckSheetList]"; }
    static staffdesk::ColumnList GetColumns();

    // A new sheet of an order's building.
    void InitData(int projectID, int buildingID, int sheetNo);
    bool Equality(const SCastCheckSheetList* other) const;

    static CStringW GetMaxListID() { return u"SELECT MAX(ListID) FROM CastCheckSheetList"; }
    static CStringW GetMaxSheetNo() { return u"SELECT MAX(SheetNo) FROM CastCheckSheetList"; }
    static CStringW GetCount() { return u"SELECT COUNT(*) FROM CastCheckSheetList"; }

    // The largest key + 1 (1 for an empty table); 0 when it cannot be read.
    int GetNewListID();
    // 1 for a building without sheets, else its largest number + 1; 0 on failure.
    int GetNewSheetNo(int projectID, int buildingID);
    // Adds the sheet with a new key and number, both written into `sheet`.
    bool InsertData(SCastCheckSheetList* sheet, int& sheetNo);
    // Writes the sheet's row in a transaction of its own.
    bool UpdateData(const SCastCheckSheetList* sheet);
    bool DeleteData(SCastCheckSheetList* sheet);
    // True when no row with the sheet's key remains.
    bool IsDeletedData(const SCastCheckSheetList* sheet);

    // Ascending by key.
    static int Compare(const void* a, const void* b);

    int m_ListID;
    int m_ProjectInfoID;
    int m_BuildingInfoID;
    int m_WorkerID;
    int m_CheckerID;
    CStringW m_Comment;
    BYTE m_SelfCheckFinished;
    BYTE m_SecondCheckFinished;
    COleDateTime m_ForEvaluationDate;
    int m_ItemSelf[kItems];
    int m_ItemSecond[kItems];
    int m_SheetNo;

private:
    bool OpenRow(SCastCheckSheetList& row, int key);
};

class SCastCheckSheetItemMaster : public staffdesk::STableRecord<SCastCheckSheetItemMaster> {
public:
    using Bulk = SCastCheckSheetItemMasterBulk;
    static constexpr bool kTrimTexts = false;
    explicit SCastCheckSheetItemMaster(CDatabase* database = nullptr);
    SCastCheckSheetItemMaster(const SCastCheckSheetItemMaster& other);
    SCastCheckSheetItemMaster& operator=(const SCastCheckSheetItemMaster& other) = default;
    static const char16_t* Table() { return u"[CastCheckSheetItemMaster]"; }
    static staffdesk::ColumnList GetColumns();
    // Ascending by [ID].
    static int Compare(const void* a, const void* b);

    int m_ID;
    CStringW m_CategoryName;
    CStringW m_SubCategoryName;
    CStringW m_ItemName;
    CStringW m_OmittedItemName;
    int m_CheckLevelNum;
};

class SCastCheckSheetListBulk : public staffdesk::STableBulk<SCastCheckSheetList> {
public:
    using STableBulk::STableBulk;
    DWORD GetListID(int row) const { return GetNumber(0, row); }
    DWORD GetProjectInfoID(int row) const { return GetNumber(1, row); }
    DWORD GetBuildingInfoID(int row) const { return GetNumber(2, row); }
    DWORD GetWorkerID(int row) const { return GetNumber(3, row); }
    DWORD GetCheckerID(int row) const { return GetNumber(4, row); }
    CStringW GetComment(int row) const { return GetText(5, row); }
    int GetSelfCheckFinishedFlag(int row) const { return static_cast<int>(GetNumber(6, row)); }
    int GetSecondCheckFinishedFlag(int row) const { return static_cast<int>(GetNumber(7, row)); }
    COleDateTime GetForEvaluationDate(int row) const { return GetDate(8, row); }
    int GetItemSelf(int row, int item) const { return static_cast<int>(GetNumber(9 + 2 * item, row)); }
    int GetItemSecond(int row, int item) const { return static_cast<int>(GetNumber(10 + 2 * item, row)); }
    int GetSheetNo(int row) const { return static_cast<int>(GetNumber(109, row)); }
};

class SCastCheckSheetItemMasterBulk : public staffdesk::STableBulk<SCastCheckSheetItemMaster> {
public:
    using STableBulk::STableBulk;
    DWORD GetID(int row) const { return GetNumber(0, row); }
    CStringW GetCategoryName(int row) const { return GetText(1, row); }
    CStringW GetSubCategoryName(int row) const { return GetText(2, row); }
    CStringW GetItemName(int row) const { return GetText(3, row); }
    CStringW GetOmittedItemName(int row) const { return GetText(4, row); }
    int GetCheckLevelNum(int row) const { return static_cast<int>(GetNumber(5, row)); }
};
