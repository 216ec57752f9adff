#include "tickbook/checksheet/castchecksheet.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

using namespace staffdesk;

namespace {

using R = SCastCheckSheetList;
#define KIV_KEY(name, m) KIV_COLUMN(R, name, Int, Int, 0, 0, None, m)

// "[Item<n>Self]" and "[Item<n>Second]" for n = 1 to 50.
const std::array<std::u16string, 100> kItemNames = [] {
    std::array<std::u16string, 100> names;
    for (int n = 1; n <= R::kItems; ++n) {
        std::u16string number;
        for (char ch : std::to_string(n)) number += static_cast<char16_t>(ch);
        names[2 * (n - 1)] = u"[Item" + number + u"Self]";
        names[2 * (n - 1) + 1] = u"[Item" + number + u"Second]";
    }
    return names;
}();

template <size_t I>
void* ItemAt(void* r) {
    auto* sheet = static_cast<R*>(r);
    return I % 2 == 0 ? &sheet->m_ItemSelf[I / 2] : &sheet->m_ItemSecond[I / 2];
}

template <size_t... I>
std::array<Column, 110> MakeColumns(std::index_sequence<I...>) {
    return {
        KIV_KEY(u"[ListID]", m_ListID),
        KIV_KEY(u"[ProjectInfoID]", m_ProjectInfoID),
        KIV_KEY(u"[BuildingInfoID]", m_BuildingInfoID),
        KIV_KEY(u"[WorkerID]", m_WorkerID),
        KIV_KEY(u"[CheckerID]", m_CheckerID),
        KIV_TEXT(R, u"[Comment]", 1000, 499, m_Comment),
        KIV_COLUMN(R, u"[SelfCheckFinished]", Byte, Byte, 0, 0, Zero, m_SelfCheckFinished),
        KIV_COLUMN(R, u"[SecondCheckFinished]", Byte, Byte, 0, 0, Zero, m_SecondCheckFinished),
        KIV_DATE(R, u"[ForEvaluationDate]", m_ForEvaluationDate),
        Column{kItemNames[I].c_str(), Kind::Int, Kind::Int, 0, 0, NullAs::Zero, &ItemAt<I>}...,
        KIV_KEY(u"[SheetNo]", m_SheetNo),
    };
}

const std::array<Column, 110> kSheetColumns = MakeColumns(std::make_index_sequence<100>{});

using M = SCastCheckSheetItemMaster;
const Column kMasterColumns[] = {
    KIV_COLUMN(M, u"[ID]", Int, Int, 0, 0, None, m_ID),
    KIV_TEXT(M, u"[CategoryName]", 100, 49, m_CategoryName),
    KIV_TEXT(M, u"[SubCategoryName]", 100, 49, m_SubCategoryName),
    KIV_TEXT(M, u"[ItemName]", 400, 199, m_ItemName),
    KIV_TEXT(M, u"[OmittedItemName]", 200, 99, m_OmittedItemName),
    KIV_COLUMN(M, u"[CheckLevelNum]", Int, Int, 0, 0, None, m_CheckLevelNum),
};

constexpr double kHalfSecond = 0.5 / 86400.0;

// One number of an aggregate over the sheets, such as max([SheetNo]).
class SheetAggregate : public CRecordset {
public:
    SheetAggregate(CDatabase* database, const char16_t* expression) : CRecordset(database), m_strExpression(expression) {
        m_nFields = 1;
    }
    ~SheetAggregate() override { Close(); }
    CStringW GetDefaultConnect() override { return u"ODBC;DSN=Kiv Document"; }
    CStringW GetDefaultSQL() override { return u"[CastCheckSheetList]"; }
    void DoFieldExchange(CFieldExchange* fx) override {
        fx->SetFieldType(CFieldExchange::outputColumn);
        RFX_Int(fx, m_strExpression, m_nValue);
    }
    // False when the query fails; `isNull` for an empty aggregate (no rows).
    bool Query(const CStringW& filter, int& value, bool& isNull) {
        m_strFilter = filter;
        if (!Open(CRecordset::forwardOnly, nullptr, CRecordset::readOnly)) return false;
        const bool any = !IsEOF();
        isNull = !any || IsFieldNull(&m_nValue);
        value = isNull ? 0 : m_nValue;
        Close();
        return any;
    }

private:
    CStringW m_strExpression;
    int m_nValue = 0;
};

CStringW KeyFilter(int key) {
    CStringW filter;
    filter.Format(u"[ListID] = %d", key);
    return filter;
}

bool DatesEqual(const COleDateTime& a, const COleDateTime& b) {
    if (a.GetStatus() != b.GetStatus()) return false;
    if (a.GetStatus() == COleDateTime::null) return true;
    if (a.GetStatus() != COleDateTime::valid) return false;
    return std::fabs(COleDateTime::ToContinuous(a.m_dt) - COleDateTime::ToContinuous(b.m_dt)) < kHalfSecond;
}

}  // namespace

ColumnList SCastCheckSheetList::GetColumns() { return kSheetColumns; }
ColumnList SCastCheckSheetItemMaster::GetColumns() { return kMasterColumns; }

// ---- sheets -----------------------------------------------------------------------------

SCastCheckSheetList::SCastCheckSheetList(CDatabase* database) : STableRecord(database) {
    m_ListID = m_ProjectInfoID = m_BuildingInfoID = m_WorkerID = m_CheckerID = m_SheetNo = 0;
    m_SelfCheckFinished = m_SecondCheckFinished = 0;
    for (int i = 0; i < kItems; ++i) m_ItemSelf[i] = m_ItemSecond[i] = 0;
}

SCastCheckSheetList::SCastCheckSheetList(const SCastCheckSheetList& other) : STableRecord(other) {
    CopyColumns(this, &other, kSheetColumns);
}

SCastCheckSheetList& SCastCheckSheetList::operator=(const SCastCheckSheetList& other) {
    if (this != &other) CopyColumns(this, &other, kSheetColumns);
    return *this;
}

void SCastCheckSheetList::InitData(int projectID, int buildingID, int sheetNo) {
    m_ProjectInfoID = projectID;
    m_BuildingInfoID = buildingID;
    m_SheetNo = sheetNo;
    m_ListID = m_WorkerID = m_CheckerID = static_cast<int>(kNone);
    m_Comment.Empty();
    m_SelfCheckFinished = m_SecondCheckFinished = 0;
    m_ForEvaluationDate.SetStatus(COleDateTime::null);
    for (int i = 0; i < kItems; ++i) m_ItemSelf[i] = m_ItemSecond[i] = 0;
}

bool SCastCheckSheetList::Equality(const SCastCheckSheetList* o) const {
    if (m_ListID != o->m_ListID || m_SheetNo != o->m_SheetNo || m_ProjectInfoID != o->m_ProjectInfoID ||
        m_BuildingInfoID != o->m_BuildingInfoID || m_WorkerID != o->m_WorkerID || m_CheckerID != o->m_CheckerID ||
        m_Comment != o->m_Comment || (m_SelfCheckFinished != 0) != (o->m_SelfCheckFinished != 0) ||
        (m_SecondCheckFinished != 0) != (o->m_SecondCheckFinished != 0) ||
        !DatesEqual(m_ForEvaluationDate, o->m_ForEvaluationDate))
        return false;
    for (int i = 0; i < kItems; ++i)
        if (m_ItemSelf[i] != o->m_ItemSelf[i] || m_ItemSecond[i] != o->m_ItemSecond[i]) return false;
    return true;
}

int SCastCheckSheetList::GetNewListID() {
    SheetAggregate max(m_pDatabase, u"max([ListID])");
    int value = 0;
    bool isNull = false;
    if (!max.Query(u"", value, isNull)) return isNull ? 1 : 0;
    return isNull ? 1 : value + 1;
}

int SCastCheckSheetList::GetNewSheetNo(int projectID, int buildingID) {
    CStringW filter;
    filter.Format(u"[ProjectInfoID] = %d and [BuildingInfoID] = %d", projectID, buildingID);
    int value = 0;
    bool isNull = false;
    SheetAggregate count(m_pDatabase, u"count(*)");
    if (!count.Query(filter, value, isNull)) return 0;
    if (value == 0) return 1;
    SheetAggregate max(m_pDatabase, u"max([SheetNo])");
    if (!max.Query(filter, value, isNull) || isNull) return 0;
    return value + 1;
}

bool SCastCheckSheetList::OpenRow(SCastCheckSheetList& row, int key) {
    row.m_strFilter = KeyFilter(key);
    return row.Open(CRecordset::dynaset, nullptr, CRecordset::none) != FALSE;
}

bool SCastCheckSheetList::InsertData(SCastCheckSheetList* sheet, int& sheetNo) {
    SCastCheckSheetList row(m_pDatabase);
    try {
        sheet->m_ListID = GetNewListID();
        sheet->m_SheetNo = sheetNo = GetNewSheetNo(sheet->m_ProjectInfoID, sheet->m_BuildingInfoID);
        if (sheet->m_ListID == 0 || sheet->m_SheetNo == 0) return false;
        if (!row.Open(CRecordset::dynaset, nullptr, CRecordset::none)) return false;
        row.AddNew();
        CopyColumns(&row, sheet, kSheetColumns);
        const bool done = row.Update() != FALSE;
        row.Close();
        return done;
    } catch (CDBException&) {
        if (row.IsOpen()) row.Close();
        return false;
    }
}

bool SCastCheckSheetList::UpdateData(const SCastCheckSheetList* sheet) {
    CDatabase* db = m_pDatabase;
    if (db == nullptr || !db->CanTransact()) return false;
    SCastCheckSheetList row(db);
    bool began = false;
    try {
        if (!OpenRow(row, sheet->m_ListID)) return false;
        if (row.IsEOF() || !row.CanUpdate()) return false;
        if (!db->BeginTrans()) return false;
        began = true;
        row.Edit();
        CopyColumns(&row, sheet, kSheetColumns);
        if (!row.Update()) {
            row.CancelUpdate();
            db->Rollback();
            return false;
        }
        began = false;
        if (!db->CommitTrans()) {
            db->Rollback();
            return false;
        }
        return true;
    } catch (CDBException&) {
        if (began) {
            try {
                db->Rollback();
            } catch (CDBException&) {
            }
        }
        return false;
    }
}

bool SCastCheckSheetList::DeleteData(SCastCheckSheetList* sheet) {
    SCastCheckSheetList row(m_pDatabase);
    try {
        if (!OpenRow(row, sheet->m_ListID)) return false;
        if (row.IsEOF() || !row.CanUpdate()) return false;
        row.Delete();
        return true;
    } catch (CDBException&) {
        return false;
    }
}

bool SCastCheckSheetList::IsDeletedData(const SCastCheckSheetList* sheet) {
    try {
        SheetAggregate count(m_pDatabase, u"count(*)");
        int value = 0;
        bool isNull = false;
        return count.Query(KeyFilter(sheet->m_ListID), value, isNull) && value == 0;
    } catch (CDBException&) {
        return false;
    }
}

int SCastCheckSheetList::Compare(const void* a, const void* b) {
    return SlotRow<SCastCheckSheetList>(a).m_ListID - SlotRow<SCastCheckSheetList>(b).m_ListID;
}

// ---- item master ------------------------------------------------------------------------

SCastCheckSheetItemMaster::SCastCheckSheetItemMaster(CDatabase* database) : STableRecord(database), m_ID(0), m_CheckLevelNum(0) {}

SCastCheckSheetItemMaster::SCastCheckSheetItemMaster(const SCastCheckSheetItemMaster& other) : STableRecord(other) {
    CopyColumns(this, &other, kMasterColumns);
}

int SCastCheckSheetItemMaster::Compare(const void* a, const void* b) {
    return SlotRow<SCastCheckSheetItemMaster>(a).m_ID - SlotRow<SCastCheckSheetItemMaster>(b).m_ID;
}
