// [PlanningContent]: one drawing of a drawing-production order: form type,
// size and scale, sheets, delivery, charging, schedule, delivery and finish,
// the invoice that charged it, and the staff's working time archived in the
// row. Charged as up to four invoice lines.
#pragma once

#include "platform/core/file.h"
#include "tickbook/building/workcontent.h"
#include "tickbook/worktree/checklist.h"

class SPlanningContent : public SCheckList {
    DECLARE_DYNCREATE(SPlanningContent)

public:
    explicit SPlanningContent(CDatabase* database = nullptr);
    SPlanningContent(const SPlanningContent& other);
    // A copy on the source's database (not opened).
    explicit SPlanningContent(const SPlanningContent* other);
    SPlanningContent& operator=(const SPlanningContent& other);
    ~SPlanningContent() override;

    void Close() override { CRecordset::Close(); }
    CStringW GetDefaultSQL() override { return u"[PlanningContent]"; }
    void DoFieldExchange(CFieldExchange* fx) override;
    void Initialize() override;
    void CopyData(const SCheckList* other) override;
    // Makes this content a continuation of the source: the chain's first
    // content in [PreviousID], the drawing's form, sheets, delivery and charging.
    void ContinueData(const SCheckList* other) override;
    bool Equality(const SCheckList* other) const override;
    bool IsAnyColumnDirty() override;

    bool IsWorkContentValid() const { return (m_dwValidFlags & WorkContentRead) != 0; }
    void ValidateWorkContent(bool on) {
        m_dwValidFlags = on ? (m_dwValidFlags | WorkContentRead) : (m_dwValidFlags & ~DWORD{WorkContentRead});
    }
    bool ReadWorkContent(CDatabase* database = nullptr);
    // Writes the list only while it is the row's.
    bool WriteWorkContent(CDatabase* database = nullptr);

    static const char16_t* GetFormTypeText(int type);
    static const char16_t* GetFormSizeText(int size);
    static const char16_t* GetChargeTypeText(int type);
    const char16_t* GetFormTypeText() const { return GetFormTypeText(m_FormType); }
    const char16_t* GetFormSizeText() const { return GetFormSizeText(m_FormSize); }
    const char16_t* GetChargeTypeText() const { return GetChargeTypeText(m_ChargeType); }

    bool IsHowToPresentEnabled(int bit) const {
        return static_cast<int>(static_cast<unsigned>(m_HowToPresent) & (1u << (bit & 31))) > 0;
    }
    void EnableHowToPresent(int bit, bool on);
    static CStringW GetHowToPresentText(int bit);
    // The texts of the chosen ways joined by " / ".
    CStringW GetHowToPresentText() const;

    // Invoice lines 0-3: per sheet, per hour, lump sum, disk delivery.
    bool IsChargeContentEnabled(int content) const;
    CStringW GetChargeContentText(int content) const;
    CStringW GetChargeContentTypeText(int content) const;
    CStringW GetChargeContentSizeText(int content) const;
    double GetChargeContentValue(int content) const;
    CStringW GetChargeContentUnit(int content) const;
    int GetChargeContentUnitCost(int content) const;
    int GetChargeContentPrice(int content) const;
    // The price of the whole content (not stored).
    int CalcPrice() const;

    // Working time over the work-content list.
    int GetWorkerIDs(SArray<DWORD>& ids, bool withFinished) const { return m_WorkContent.GetWorkerIDs(ids, withFinished); }
    int GetWorkingDays(bool withFinished) const { return m_WorkContent.GetWorkingDays(withFinished); }
    int GetWorkingHours(SMap<DWORD, double>& map, bool withFinished) const { return m_WorkContent.GetWorkingHours(map, withFinished); }
    int GetSharingRate(SMap<DWORD, double>& map, bool withFinished) const { return m_WorkContent.GetSharingRate(map, withFinished); }
    double GetWorkingHours(bool withFinished) const { return m_WorkContent.GetWorkingHours(withFinished); }
    // Adds this content's hours per member (all entries) to the arrays.
    void GetWorkingHoursofUsers(SArray<DWORD>* ids, SArray<double>* hours) const;
    void GetWorkingDaysofUsers(SArray<DWORD>* ids, SArray<COleDateTime>* starts, SArray<COleDateTime>* ends) const {
        m_WorkContent.GetWorkingDateOfUsers(*ids, *starts, *ends, true);
    }
    // Earliest start and latest end of the entries; status invalid without entries.
    COleDateTime GetWorkingStartDate() const;
    COleDateTime GetWorkingEndDate() const;
    // Adds each member's days on this content to the map; returns its count.
    int GetWorkingDays(SMap<DWORD, int>& map, bool withFinished) const;

    static int ListupData(SPArray<SPlanningContent>& rows, CDatabase* database, const char16_t* filter,
                          const char16_t* sort);
    static void ReleaseData(SPArray<SPlanningContent>& rows);
    static staffdesk::ColumnList GetContentColumns();

    DWORD m_PreviousID;
    int m_FormType;
    int m_FormSize;
    double m_FormScale;
    int m_UnitCost;
    int m_UnitCount;
    int m_HowToPresent;
    int m_ChargeType;
    int m_Discount;
    DWORD m_ScheduledWorkerID;
    COleDateTime m_ScheduledStartDate;
    COleDateTime m_ScheduledFinishDate;
    COleDateTime m_ScheduledChargeDate;
    DWORD m_PresenterID;
    COleDateTime m_PresentedDate;
    DWORD m_FinisherID;
    COleDateTime m_FinishedDate;
    DWORD m_ChargeID;

    SWorkContent m_WorkContent;

private:
    void InitializeContent();
};

class SPlanningContentBulk : public SCheckListBulk {
public:
    explicit SPlanningContentBulk(CDatabase* database = nullptr);

    DWORD GetPreviousID(int row) const { return GetNumber(10, row); }
    int GetFormType(int row) const { return static_cast<int>(GetNumber(11, row)); }
    int GetFormSize(int row) const { return static_cast<int>(GetNumber(12, row)); }
    double GetFormScale(int row) const { return GetReal(13, row); }
    int GetUnitCost(int row) const { return static_cast<int>(GetNumber(14, row)); }
    int GetUnitCount(int row) const { return static_cast<int>(GetNumber(15, row)); }
    int GetHowToPresent(int row) const { return static_cast<int>(GetNumber(16, row)); }
    int GetChargeType(int row) const { return static_cast<int>(GetNumber(17, row)); }
    int GetDiscount(int row) const { return static_cast<int>(GetNumber(18, row)); }
    DWORD GetScheduledWorkerID(int row) const { return GetNumber(19, row); }
    COleDateTime GetScheduledStartDate(int row) const { return GetDate(20, row); }
    COleDateTime GetScheduledFinishDate(int row) const { return GetDate(21, row); }
    COleDateTime GetScheduledChargeDate(int row) const { return GetDate(22, row); }
    DWORD GetPresenterID(int row) const { return GetNumber(23, row); }
    COleDateTime GetPresentedDate(int row) const { return GetDate(24, row); }
    DWORD GetFinisherID(int row) const { return GetNumber(25, row); }
    COleDateTime GetFinishedDate(int row) const { return GetDate(26, row); }
    DWORD GetChargeID(int row) const { return GetNumber(27, row); }
    // Attaches `file` to the row's stored work-content list; false for NULL.
    bool GetWorkContent(int row, CMemFile& file) const;
};
