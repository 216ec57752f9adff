// [PlanningInfo]: a drawing-production order: the order header with the
// drawing category, the building's use and floor counts, and the order's
// unit costs by form type and size, stored as net-command text.
#pragma once

#include "tickbook/worktree/checkinfo.h"

class SPlanningContent;

class SPlanningInfo : public SCheckInfo {
    DECLARE_DYNCREATE(SPlanningInfo)

public:
    // The price of one sheet of a form type and size. Entries are equal
    // when type and size are; the cost is not compared.
    struct UnitCost {
        UnitCost() = default;
        UnitCost(int type, int size, int cost) : m_nFormType(type), m_nFormSize(size), m_nUnitCost(cost) {}
        bool operator==(const UnitCost& o) const { return m_nFormType == o.m_nFormType && m_nFormSize == o.m_nFormSize; }
        bool operator!=(const UnitCost& o) const { return !(*this == o); }
        int m_nFormType = 0;
        int m_nFormSize = 0;
        int m_nUnitCost = 0;
    };

    class UnitCostList : public SArray<UnitCost> {
    public:
        UnitCostList() = default;
        UnitCostList(const UnitCostList& other) { Copy(other); }
        explicit UnitCostList(const CStringW& text) { ReadData(text); }
        UnitCostList& operator=(const UnitCostList& other) {
            if (this != &other) Copy(other);
            return *this;
        }
        // The newest entry of the type and size.
        bool GetUnitCost(int type, int size, int& cost) const;
        // Appends an entry (an older one of the same type and size stays).
        int AddUnitCost(int type, int size, int cost);
        // Parses net-command text; false (list unchanged) for text that is
        // not a command. Entries lacking an integer item are dropped.
        bool ReadData(CStringW text);
        // Writes the list as net-command text; the text is assigned only
        // when it changes.
        bool WriteData(CStringW& text) const;
    };

    explicit SPlanningInfo(CDatabase* database = nullptr);
    SPlanningInfo(const SPlanningInfo& other);
    explicit SPlanningInfo(const SPlanningInfo* other);
    SPlanningInfo& operator=(const SPlanningInfo& other);
    ~SPlanningInfo() override;

    CStringW GetDefaultSQL() override { return u"[PlanningInfo]"; }
    void DoFieldExchange(CFieldExchange* fx) override;
    void Initialize() override;
    void CopyData(const SCheckList* other) override;
    void ContinueData(const SCheckList* other) override;
    bool Equality(const SCheckList* other) const override;
    bool IsAnyColumnDirty() override;
    int GetListType() const override;
    bool IsCategoryOf(int category) const override;

    void SetDefaultUnitCostList();
    static const char16_t* GetListCategory(int category);
    const char16_t* GetListCategory() const { return GetListCategory(m_Category); }

    // The [ListID] of the order's drawing contents.
    bool GetContentIDs(SArray<DWORD>& ids) const;
    // The amounts of the finished contents.
    int CalcPrice(SPlanningContent* const* contents, int count) const;
    int GetWorkerIDs(SPlanningContent* const* contents, int count, SArray<DWORD>& ids) const;
    double GetWorkingHours(SPlanningContent* const* contents, int count, bool withFinished) const;
    void GetWorkingHoursofUsers(SPlanningContent* const* contents, int count, SArray<DWORD>* ids,
                                SArray<double>* hours) const;
    int GetWorkingDays(SPlanningContent* const* contents, int count) const;
    void GetWorkingDaysofUsers(SPlanningContent* const* contents, int count, SArray<DWORD>* ids,
                               SArray<int>* days) const;
    int GetWaitDays(SPlanningContent* const* contents, int count) const;

    static int ListupData(SPArray<SPlanningInfo>& rows, CDatabase* database, const char16_t* filter,
                          const char16_t* sort);
    static void ReleaseData(SPArray<SPlanningInfo>& rows);
    static staffdesk::ColumnList GetPlanningColumns();

    int m_Category;
    int m_UseID;
    int m_PH;
    int m_FL;
    int m_BF;
    int m_FF;
    CStringW m_UnitCostList;
    UnitCostList m_UnitCosts;

protected:
    // Reads the fetched text into the list (an unreadable text leaves it).
    void AfterFetch() override;

private:
    void InitializePlanning();
};

class SPlanningInfoBulk : public SCheckInfoBulk {
public:
    explicit SPlanningInfoBulk(CDatabase* database = nullptr);

    int GetCategory(int row) const { return static_cast<int>(GetNumber(36, row)); }
    DWORD GetUseID(int row) const { return GetNumber(37, row); }
    int GetPH(int row) const { return static_cast<int>(GetNumber(38, row)); }
    int GetFL(int row) const { return static_cast<int>(GetNumber(39, row)); }
    int GetBF(int row) const { return static_cast<int>(GetNumber(40, row)); }
    int GetFF(int row) const { return static_cast<int>(GetNumber(41, row)); }
    CStringW GetUnitCostList(int row) const { return GetText(42, row); }
};
