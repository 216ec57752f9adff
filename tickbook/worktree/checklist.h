// The base of every work-order record: the ten columns that the order,
// building and drawing-content tables begin with ([ListID], [ParentID],
// [Name], [Comment], [Amount], [WorkHours] and the four stamps), with new
// keys taken as the largest key + 1 and the logged-on staff member stamped
// on every write; SCheckListBulk reads the same columns in bulk.
#pragma once

#include "platform/core/object.h"
#include "staffdesk/records/bulkreader.h"
#include "staffdesk/records/fetchfixups.h"

class SCheckList;

namespace tickbook {
// The ten base columns in bind order.
extern const staffdesk::Column kCheckListColumns[10];
}  // namespace tickbook

class SCheckList : public staffdesk::SFetchFixups, public CObject {
    DECLARE_DYNAMIC(SCheckList)

public:
    // The bits of the valid-flags word that mark long-binary columns of the
    // current row as read.
    enum : DWORD { WorkContentRead = 0x10000, FloorListRead = 0x20000 };

    explicit SCheckList(CDatabase* database = nullptr);
    // A detached copy of the ten columns (it cannot be opened).
    SCheckList(const SCheckList& other);
    // Copies nothing: CopyData copies the columns.
    SCheckList& operator=(const SCheckList&) { return *this; }
    ~SCheckList() override;

    BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char16_t* sql = nullptr, DWORD options = none) override {
        return SFetchFixups::Open(openType, sql, options);
    }
    // Empties filter and sort, begins the new row and gives it the record's
    // initial values.
    void AddNew() override;
    // Stamps and writes the row; a new row gets the largest key + 1 (taken
    // under the table's write lock) and the record re-reads it.
    BOOL Update() override;
    CStringW GetDefaultConnect() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    virtual void Initialize();
    // Copies the columns and the valid flags and points the filter at the
    // source row.
    virtual void CopyData(const SCheckList* other);
    // Takes over what a continued order inherits: [Name] and [Comment].
    virtual void ContinueData(const SCheckList* other);
    // All columns equal (dates within half a second or both null).
    virtual bool Equality(const SCheckList* other) const;
    virtual BOOL OpenFromID(DWORD id);

    // Whether any bound column changed since Edit/AddNew (derived records
    // add their columns).
    virtual bool IsAnyColumnDirty();
    // Two dates equal as the records compare them.
    static bool DatesEqual(const COleDateTime& a, const COleDateTime& b);
    static staffdesk::ColumnList GetColumns();
    static constexpr size_t kColumnCount = 10;

    DWORD m_ListID;
    DWORD m_ParentID;
    CStringW m_Name;
    CStringW m_Comment;
    int m_Amount;
    double m_WorkHours;
    DWORD m_CreatorID;
    DWORD m_UpdaterID;
    COleDateTime m_CreatedDate;
    COleDateTime m_UpdatedDate;
    DWORD m_dwValidFlags;

protected:
    // Trims [Name] and clears the valid flags.
    void AfterFetch() override;
    // The largest key + 1 of the record's table (0 when it has none); false
    // when the table cannot be opened.
    bool FindNewKey(DWORD& key);
};

class SCheckListBulk : public staffdesk::SBulkReader {
public:
    // `table` names the derived reader's table; `columns` are the ten base
    // columns followed by the reader's own.
    explicit SCheckListBulk(CDatabase* database = nullptr);

    DWORD GetListID(int row) const { return GetNumber(0, row); }
    DWORD GetParentID(int row) const { return GetNumber(1, row); }
    CStringW GetName(int row) const { return GetText(2, row, true); }
    CStringW GetComment(int row) const { return GetText(3, row, true); }
    int GetAmount(int row) const { return static_cast<int>(GetNumber(4, row)); }
    double GetWorkHours(int row) const { return GetReal(5, row); }
    DWORD GetCreatorID(int row) const { return GetNumber(6, row); }
    DWORD GetUpdaterID(int row) const { return GetNumber(7, row); }
    COleDateTime GetCreatedDate(int row) const { return GetDate(8, row); }
    COleDateTime GetUpdatedDate(int row) const { return GetDate(9, row); }
    // Copies the ten base columns of a fetched row into a record.
    void CopyBase(int row, SCheckList& record) const;

protected:
    SCheckListBulk(CDatabase* database, const char16_t* table, staffdesk::ColumnList columns);
};
