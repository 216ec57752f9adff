#include "tickbook/planning/planninglite.h"

#include <array>

using namespace staffdesk;

IMPLEMENT_DYNAMIC(SPlanningInfoLite, SCheckInfoLite)
IMPLEMENT_DYNAMIC(SPlanningContentLite, SCheckListLite)

namespace {

using R = SPlanningContentLite;

const Column kContent[3] = {
    KIV_COLUMN(R, u"[Discount]", Int, Int, 0, 0, Zero, m_Discount),
    KIV_NUMBER(R, u"[FinisherID]", m_FinisherID),
    KIV_DATE(R, u"[FinishedDate]", m_FinishedDate),
};

// The light base (and header) columns are the leading columns of the light
// estimating order's and building's bulk lists.
const auto kInfoBulk = [] {
    std::array<Column, 14> all{};
    const ColumnList order = SProjectInfoLite::GetBulkColumns();
    for (size_t i = 0; i < all.size(); ++i) all[i] = order[i];
    return all;
}();

const auto kContentBulk = [] {
    std::array<Column, 12> all{};
    const ColumnList building = SBuildingInfoLite::GetBulkColumns();
    for (size_t i = 0; i < 9; ++i) all[i] = building[i];
    for (size_t i = 0; i < 3; ++i) all[9 + i] = kContent[i];
    return all;
}();

}  // namespace

ColumnList SPlanningInfoLite::GetBulkColumns() { return kInfoBulk; }
ColumnList SPlanningContentLite::GetBulkColumns() { return kContentBulk; }

int SPlanningInfoLite::ListupData(SPArray<SPlanningInfoLite>& rows, CDatabase* database, const char16_t* filter,
                                  const char16_t* sort) {
    return ListRows<SPlanningInfoLite, SPlanningInfoLiteBulk>(rows, database, filter, sort, CRecordset::readOnly, true);
}

SPlanningContentLite::SPlanningContentLite(CDatabase* database) : SCheckListLite(database) {
    m_nFields = 11;
    m_Discount = 0;
    m_FinisherID = kNone;
    m_FinishedDate.SetStatus(COleDateTime::null);
}

SPlanningContentLite::SPlanningContentLite(const SPlanningContentLite& other) : SCheckListLite(other) {
    m_nFields = 11;
    CopyColumns(this, &other, kContent);
}

void SPlanningContentLite::DoFieldExchange(CFieldExchange* fx) {
    SCheckListLite::DoFieldExchange(fx);
    ExchangeColumns(fx, this, kContent, DateExchange::NullFromStatus);
}

int SPlanningContentLite::ListupData(SPArray<SPlanningContentLite>& rows, CDatabase* database, const char16_t* filter,
                                     const char16_t* sort) {
    return ListRows<SPlanningContentLite, SPlanningContentLiteBulk>(rows, database, filter, sort, CRecordset::readOnly,
                                                                    true);
}
