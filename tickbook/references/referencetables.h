// The reference tables of the work orders: general contractors, order types,
// structure styles and building uses, each kind with its categories. New
// rows hold the initial values of their tables; listed rows hold 0x7FFFFFFF
// for a NULL number and an empty text for a NULL text.
#pragma once

#include "staffdesk/records/tablerecord.h"

class SGeneralContractorListBulk;
class SOrderTypeListBulk;
class SOrderTypeMasterBulk;
class SStructureStyleListBulk;
class SStructureStyleMasterBulk;
class SUseListDBBulk;
class SUseListDBMasterBulk;

// [GeneralContractorList]
class SGeneralContractorList : public staffdesk::STableRecord<SGeneralContractorList> {
public:
    using Bulk = SGeneralContractorListBulk;
    static constexpr bool kTrimTexts = false;
    explicit SGeneralContractorList(CDatabase* database = nullptr);
    SGeneralContractorList(const SGeneralContractorList& other);
    SGeneralContractorList& operator=(const SGeneralContractorList& other);
    static const char16_t* Table() { return u"[GeneralContractorList]"; }
    static staffdesk::ColumnList GetColumns();

    // The initial values: no ID, ranking and order number -1, not hidden,
    // prefecture -1, texts empty.
    void Initialize();
    // Copies the nine columns and empties the sort (the filter stays).
    void CopyData(const SGeneralContractorList* other);
    void Close() override;

    // 1: legal forms shortened; any other form: as stored.
    CStringW GetCompanyName(int form) const;
    // The name with shortened legal forms when abbreviating; no branch.
    CStringW GetSymbolName(bool abbreviate) const;

    // Reading first (rows without one after), then the name.
    static int Compare(const void* a, const void* b);

    DWORD m_CompanyID;
    LONG m_SalesRankingLY;
    LONG m_OrderNumber;
    LONG m_HideFlag;
    LONG m_PrefectureID;
    CStringW m_CompanyName;
    CStringW m_CompanyNameRuby;
    CStringW m_PostNo;
    CStringW m_Address;
};

// The code tables share one order: ascending by their key (first) column.
template <class Self>
class SCodeTable : public staffdesk::STableRecord<Self> {
public:
    using staffdesk::STableRecord<Self>::STableRecord;
    static constexpr bool kTrimTexts = false;
    static int Compare(const void* a, const void* b);
};

// [OrderTypeList]
class SOrderTypeList : public SCodeTable<SOrderTypeList> {
public:
    using Bulk = SOrderTypeListBulk;
    explicit SOrderTypeList(CDatabase* database = nullptr) : SCodeTable(database) {}
    SOrderTypeList(const SOrderTypeList&) = default;
    SOrderTypeList& operator=(const SOrderTypeList&) = default;
    static const char16_t* Table() { return u"[OrderTypeList]"; }
    static staffdesk::ColumnList GetColumns();

    int m_OrderType = 0;
    CStringW m_Name;
    CStringW m_OmittedName;
    int m_CategoryID = 0;
};

// [StructureStyleList]
class SStructureStyleList : public SCodeTable<SStructureStyleList> {
public:
    using Bulk = SStructureStyleListBulk;
    explicit SStructureStyleList(CDatabase* database = nullptr) : SCodeTable(database) {}
    SStructureStyleList(const SStructureStyleList&) = default;
    SStructureStyleList& operator=(const SStructureStyleList&) = default;
    static const char16_t* Table() { return u"[StructureStyleList]"; }
    static staffdesk::ColumnList GetColumns();

    int m_StructureStyleID = 0;
    CStringW m_StructureStyleName;
    int m_CategoryID = 0;
};

// [UseList]: building uses, a tree through [ParentID].
class SUseListDB : public SCodeTable<SUseListDB> {
public:
    using Bulk = SUseListDBBulk;
    explicit SUseListDB(CDatabase* database = nullptr) : SCodeTable(database) {}
    SUseListDB(const SUseListDB&) = default;
    SUseListDB& operator=(const SUseListDB&) = default;
    static const char16_t* Table() { return u"[UseList]"; }
    static staffdesk::ColumnList GetColumns();

    int m_UseID = 0;
    int m_ParentID = 0;
    CStringW m_Name;
    int m_CategoryID = 0;
};

// The categories of order types, structure styles and uses share one layout.
template <class Self>
class SCategoryTable : public SCodeTable<Self> {
public:
    using SCodeTable<Self>::SCodeTable;
    static staffdesk::ColumnList GetColumns();

    int m_CategoryID = 0;
    CStringW m_Category;
};

// [OrderTypeMaster]
class SOrderTypeMaster : public SCategoryTable<SOrderTypeMaster> {
public:
    using Bulk = SOrderTypeMasterBulk;
    explicit SOrderTypeMaster(CDatabase* database = nullptr) : SCategoryTable(database) {}
    SOrderTypeMaster(const SOrderTypeMaster&) = default;
    SOrderTypeMaster& operator=(const SOrderTypeMaster&) = default;
    static const char16_t* Table() { return u"[OrderTypeMaster]"; }
};

// [StructureStyleMaster]
class SStructureStyleMaster : public SCategoryTable<SStructureStyleMaster> {
public:
    using Bulk = SStructureStyleMasterBulk;
    explicit SStructureStyleMaster(CDatabase* database = nullptr) : SCategoryTable(database) {}
    SStructureStyleMaster(const SStructureStyleMaster&) = default;
    SStructureStyleMaster& operator=(const SStructureStyleMaster&) = default;
    static const char16_t* Table() { return u"[StructureStyleMaster]"; }
};

// [UseListMaster]
class SUseListDBMaster : public SCategoryTable<SUseListDBMaster> {
public:
    using Bulk = SUseListDBMasterBulk;
    explicit SUseListDBMaster(CDatabase* database = nullptr) : SCategoryTable(database) {}
    SUseListDBMaster(const SUseListDBMaster&) = default;
    SUseListDBMaster& operator=(const SUseListDBMaster&) = default;
    static const char16_t* Table() { return u"[UseListMaster]"; }
};

class SGeneralContractorListBulk : public staffdesk::STableBulk<SGeneralContractorList> {
public:
    using STableBulk::STableBulk;
    DWORD GetCompanyID(int row) const { return GetNumber(0, row); }
    int GetSalesRankingLY(int row) const { return static_cast<int>(GetNumber(1, row)); }
    int GetOrderNumber(int row) const { return static_cast<int>(GetNumber(2, row)); }
    int GetHideFlag(int row) const { return static_cast<int>(GetNumber(3, row)); }
    DWORD GetPrefectureID(int row) const { return GetNumber(4, row); }
    CStringW GetCompanyName(int row) const { return GetText(5, row); }
    CStringW GetCompanyNameRuby(int row) const { return GetText(6, row); }
    CStringW GetPostalCode(int row) const { return GetText(7, row); }
    CStringW GetAddress(int row) const { return GetText(8, row); }
};

class SOrderTypeListBulk : public staffdesk::STableBulk<SOrderTypeList> {
public:
    using STableBulk::STableBulk;
    DWORD GetOrderType(int row) const { return GetNumber(0, row); }
    CStringW GetName(int row) const { return GetText(1, row); }
    CStringW GetOmittedName(int row) const { return GetText(2, row); }
    DWORD GetCategoryID(int row) const { return GetNumber(3, row); }
};

class SStructureStyleListBulk : public staffdesk::STableBulk<SStructureStyleList> {
public:
    using STableBulk::STableBulk;
    DWORD GetStructureStyleID(int row) const { return GetNumber(0, row); }
    CStringW GetStructureStyleName(int row) const { return GetText(1, row); }
    DWORD GetCategoryID(int row) const { return GetNumber(2, row); }
};

class SUseListDBBulk : public staffdesk::STableBulk<SUseListDB> {
public:
    using STableBulk::STableBulk;
    DWORD GetUseID(int row) const { return GetNumber(0, row); }
    DWORD GetParentID(int row) const { return GetNumber(1, row); }
    CStringW GetName(int row) const { return GetText(2, row); }
    DWORD GetCategoryID(int row) const { return GetNumber(3, row); }
};

template <class Self>
class SCategoryBulk : public staffdesk::STableBulk<Self> {
public:
    using staffdesk::STableBulk<Self>::STableBulk;
    DWORD GetCategoryID(int row) const { return this->GetNumber(0, row); }
    CStringW GetCategory(int row) const { return this->GetText(1, row); }
};

class SOrderTypeMasterBulk : public SCategoryBulk<SOrderTypeMaster> {
public:
    using SCategoryBulk::SCategoryBulk;
};
class SStructureStyleMasterBulk : public SCategoryBulk<SStructureStyleMaster> {
public:
    using SCategoryBulk::SCategoryBulk;
};
class SUseListDBMasterBulk : public SCategoryBulk<SUseListDBMaster> {
public:
    using SCategoryBulk::SCategoryBulk;
};

// ---- templates ---------------------------------------------------------------------

template <class Self>
int SCodeTable<Self>::Compare(const void* a, const void* b) {
    const staffdesk::Column& key = Self::GetColumns()[0];
    const int x = *static_cast<const int*>(key.at(const_cast<Self*>(&staffdesk::SlotRow<Self>(a))));
    const int y = *static_cast<const int*>(key.at(const_cast<Self*>(&staffdesk::SlotRow<Self>(b))));
    return x < y ? -1 : x > y ? 1 : 0;
}

template <class Self>
staffdesk::ColumnList SCategoryTable<Self>::GetColumns() {
    static const staffdesk::Column columns[] = {
        KIV_COLUMN(Self, u"[CategoryID]", Int, Long, 0, 0, None, m_CategoryID),
        KIV_TEXT(Self, u"[Category]", 100, 49, m_Category),
    };
    return columns;
}
