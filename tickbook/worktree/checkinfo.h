// The header every order carries after the base columns: the construction
// site, the parties of the job, who finished the order and when, and a
// message; with the texts of the list types, list categories, kinds of work
// and places of contact.
#pragma once

#include "tickbook/worktree/checklist.h"

// The codes an order record reports through GetListType.
enum ListType : int {
    BuildingEstimation = 0,
    FormworkEstimationDesign = 1,
    FormworkEstimationConstruction = 2,
    FormworkEstimationRevision = 3,
    DrawingDesign = 4,
    DrawingConstruction = 5,
    DrawingTemporary = 6,
    DrawingShoring = 7,
};

// The filter categories that IsCategoryOf tests.
namespace ListCategory {
enum : int {
    All = 0,
    Estimation = 1,
    Drawing = 2,
    EstimationGeneral = 3,
    EstimationFormwork = 4,
    EstimationFormworkDesign = 5,
    EstimationFormworkConstruction = 6,
    EstimationFormworkRevision = 7,
    DrawingDesign = 8,
    DrawingConstruction = 9,
    DrawingTemporary = 10,
    DrawingShoring = 11,
};
}  // namespace ListCategory

class SCheckInfo;

namespace tickbook {
// The 26 header columns in bind order.
extern const staffdesk::Column kCheckInfoColumns[26];
}  // namespace tickbook

class SCheckInfo : public SCheckList {
    DECLARE_DYNAMIC(SCheckInfo)

public:
    explicit SCheckInfo(CDatabase* database = nullptr);
    SCheckInfo(const SCheckInfo& other);
    // Copies the header columns only.
    SCheckInfo& operator=(const SCheckInfo& other);

    void DoFieldExchange(CFieldExchange* fx) override;
    void Initialize() override;
    void CopyData(const SCheckList* other) override;
    // Also takes over the site, the parties and the message (not who
    // finished the order).
    void ContinueData(const SCheckList* other) override;
    // False against a record that is no order header.
    bool Equality(const SCheckList* other) const override;
    bool IsAnyColumnDirty() override;

    virtual int GetListType() const { return 0x7FFFFFFF; }
    virtual bool IsCategoryOf(int category) const { return category == ListCategory::All; }

    // The payer, or the orderer when no payer is set.
    DWORD GetPayerCompanyID() const { return m_PayerCompanyID != 0x7FFFFFFF ? m_PayerCompanyID : m_OrdererCompanyID; }
    const char16_t* GetArchitectureTypeText() const { return GetArchitectureTypeText(m_ArchitectureType); }
    const char16_t* GetPlaceOfContactText() const { return GetPlaceOfContactText(m_PlaceOfContact); }
    static const char16_t* GetArchitectureTypeText(int kind);
    static const char16_t* GetPlaceOfContactText(int place);
    static const char16_t* GetListTypeText(int type);
    static const char16_t* GetListCategoryText(int category);

    int m_ArchitectureType;
    double m_BuildingSpace;
    double m_TotalFloorSpace;
    CStringW m_PostalCode;
    int m_PrefectureCode;
    CStringW m_Address;
    CStringW m_Tel;
    CStringW m_Fax;
    CStringW m_Email;
    double m_Longitude;
    double m_Latitude;
    int m_PlaceOfContact;
    DWORD m_OrdererCompanyID;
    DWORD m_OrdererID;
    DWORD m_PayerCompanyID;
    DWORD m_OwnerCompanyID;
    CStringW m_OwnerCompanyName;
    DWORD m_DesignerCompanyID;
    CStringW m_DesignerCompanyName;
    DWORD m_ConstructorCompanyID;
    CStringW m_ConstructorCompanyName;
    DWORD m_ContractorCompanyID;
    CStringW m_ContractorCompanyName;
    DWORD m_FinisherID;
    COleDateTime m_FinishedDate;
    CStringW m_Message;

protected:
    // Trims the site texts and company names as well.
    void AfterFetch() override;

private:
    void CopyHeader(const SCheckInfo& other, bool withFinisher);
};

class SCheckInfoBulk : public SCheckListBulk {
public:
    explicit SCheckInfoBulk(CDatabase* database = nullptr);

    int GetArchitectureType(int row) const { return static_cast<int>(GetNumber(10, row)); }
    double GetBuildingSpace(int row) const { return GetReal(11, row); }
    double GetTotalFloorSpace(int row) const { return GetReal(12, row); }
    CStringW GetPostalCode(int row) const { return GetText(13, row, true); }
    int GetPrefectureCode(int row) const { return static_cast<int>(GetNumber(14, row)); }
    CStringW GetAddress(int row) const { return GetText(15, row, true); }
    CStringW GetTel(int row) const { return GetText(16, row, true); }
    CStringW GetFax(int row) const { return GetText(17, row, true); }
    CStringW GetEmail(int row) const { return GetText(18, row, true); }
    double GetLongitude(int row) const { return GetReal(19, row); }
    double GetLatitude(int row) const { return GetReal(20, row); }
    int GetPlaceOfContact(int row) const { return static_cast<int>(GetNumber(21, row)); }
    DWORD GetOrdererCompanyID(int row) const { return GetNumber(22, row); }
    DWORD GetOrdererID(int row) const { return GetNumber(23, row); }
    DWORD GetPayerCompanyID(int row) const { return GetNumber(24, row); }
    DWORD GetOwnerCompanyID(int row) const { return GetNumber(25, row); }
    CStringW GetOwnerCompany(int row) const { return GetText(26, row, true); }
    DWORD GetDesignerCompanyID(int row) const { return GetNumber(27, row); }
    CStringW GetDesignerCompany(int row) const { return GetText(28, row, true); }
    DWORD GetConstructorCompanyID(int row) const { return GetNumber(29, row); }
    CStringW GetConstructorCompany(int row) const { return GetText(30, row, true); }
    DWORD GetContractorCompanyID(int row) const { return GetNumber(31, row); }
    CStringW GetContractorCompany(int row) const { return GetText(32, row, true); }
    DWORD GetFinisherID(int row) const { return GetNumber(33, row); }
    COleDateTime GetFinishedDate(int row) const { return GetDate(34, row); }
    CStringW GetMessageW(int row) const { return GetText(35, row, true); }
    // The base and header columns of a fetched row into a record.
    void CopyHeader(int row, SCheckInfo& record) const;

    // The base and header columns in bind order.
    static staffdesk::ColumnList GetHeaderColumns();

protected:
    SCheckInfoBulk(CDatabase* database, const char16_t* table, staffdesk::ColumnList columns);
};
