#include "tickbook/lite/lightrecords.h"

#include <array>

using namespace staffdesk;

IMPLEMENT_DYNAMIC(SCheckListLite, CObject)
IMPLEMENT_DYNAMIC(SCheckInfoLite, SCheckListLite)
IMPLEMENT_DYNAMIC(SProjectInfoLite, SCheckInfoLite)
IMPLEMENT_DYNAMIC(SBuildingInfoLite, SCheckListLite)

namespace {

#define KIV_KEY(R, name, m) KIV_COLUMN(R, name, Long, Long, 0, 0, None, m)
#define KIV_REAL(R, name, m) KIV_COLUMN(R, name, Double, Double, 0, 0, None, m)

// [Name] is read only in bulk: the record binds the list without it.
const Column kListBulk[9] = {
    KIV_KEY(SCheckListLite, u"[ListID]", m_ListID),
    KIV_KEY(SCheckListLite, u"[ParentID]", m_ParentID),
    KIV_TEXT(SCheckListLite, u"[Name]", 200, 100, m_Name),
    KIV_COLUMN(SCheckListLite, u"[Amount]", Long, Long, 0, 0, Zero, m_Amount),
    KIV_REAL(SCheckListLite, u"[WorkHours]", m_WorkHours),
    KIV_KEY(SCheckListLite, u"[CreatorID]", m_CreatorID),
    KIV_KEY(SCheckListLite, u"[UpdaterID]", m_UpdaterID),
    KIV_DATE(SCheckListLite, u"[CreatedDate]", m_CreatedDate),
    KIV_DATE(SCheckListLite, u"[UpdatedDate]", m_UpdatedDate),
};

const std::array<Column, 8> kList = {kListBulk[0], kListBulk[1], kListBulk[3], kListBulk[4],
                                     kListBulk[5], kListBulk[6], kListBulk[7], kListBulk[8]};

const Column kInfo[5] = {
    KIV_KEY(SCheckInfoLite, u"[OrdererCompanyID]", m_OrdererCompanyID),
    KIV_KEY(SCheckInfoLite, u"[OrdererID]", m_OrdererID),
    KIV_KEY(SCheckInfoLite, u"[PayerCompanyID]", m_PayerCompanyID),
    KIV_KEY(SCheckInfoLite, u"[FinisherID]", m_FinisherID),
    KIV_DATE(SCheckInfoLite, u"[FinishedDate]", m_FinishedDate),
};

const Column kProject[12] = {
    KIV_REAL(SProjectInfoLite, u"[CastSpace]", m_CastSpace),
    KIV_REAL(SProjectInfoLite, u"[InsulationSpace]", m_InsulationSpace),
    KIV_REAL(SProjectInfoLite, u"[SheetPileSpace]", m_SheetPileSpace),
    KIV_REAL(SProjectInfoLite, u"[GeneralFloor]", m_GeneralFloor),
    KIV_REAL(SProjectInfoLite, u"[SemigeneralFloor]", m_SemigeneralFloor),
    KIV_REAL(SProjectInfoLite, u"[CopyFloor]", m_CopyFloor),
    KIV_REAL(SProjectInfoLite, u"[SemicopyFloor]", m_SemicopyFloor),
    KIV_REAL(SProjectInfoLite, u"[ConcreteVolume]", m_ConcreteVolume),
    KIV_REAL(SProjectInfoLite, u"[ConcreteGeneral]", m_ConcreteGeneral),
    KIV_REAL(SProjectInfoLite, u"[ConcreteCopy]", m_ConcreteCopy),
    KIV_REAL(SProjectInfoLite, u"[ReinforcedWeight]", m_ReinforcedWeight),
    KIV_COLUMN(SProjectInfoLite, u"[Discount]", Int, Int, 0, 0, None, m_Discount),
};

const Column kBuilding[1] = {KIV_KEY(SBuildingInfoLite, u"[UseID]", m_UseID)};

const auto kProjectBulk = [] {
    std::array<Column, 26> all{};
    size_t n = 0;
    for (const Column& c : kListBulk) all[n++] = c;
    for (const Column& c : kInfo) all[n++] = c;
    for (const Column& c : kProject) all[n++] = c;
    return all;
}();
const auto kBuildingBulk = JoinColumns(kListBulk, kBuilding);

COleDateTime NullDate() {
    COleDateTime d;
    d.SetStatus(COleDateTime::null);
    return d;
}

}  // namespace

SCheckListLite::SCheckListLite(CDatabase* database) : CRecordset(database) {
    m_nFields = 8;
    m_nDefaultType = dynaset;
    m_ListID = m_ParentID = m_CreatorID = m_UpdaterID = kNone;
    m_Amount = 0;
    m_WorkHours = 0;
    m_CreatedDate = m_UpdatedDate = NullDate();
}

SCheckListLite::SCheckListLite(const SCheckListLite& other) : CRecordset(nullptr), CObject() {
    m_nFields = 8;
    CopyColumns(this, &other, kListBulk);
}

SCheckListLite::~SCheckListLite() { Close(); }

void SCheckListLite::DoFieldExchange(CFieldExchange* fx) {
    ExchangeColumns(fx, this, kList, DateExchange::NullFromStatus);
}

SCheckInfoLite::SCheckInfoLite(CDatabase* database) : SCheckListLite(database) {
    m_nFields = 13;
    m_OrdererCompanyID = m_OrdererID = m_PayerCompanyID = m_FinisherID = kNone;
    m_FinishedDate = NullDate();
}

SCheckInfoLite::SCheckInfoLite(const SCheckInfoLite& other) : SCheckListLite(other) {
    m_nFields = 13;
    CopyColumns(this, &other, kInfo);
}

void SCheckInfoLite::DoFieldExchange(CFieldExchange* fx) {
    SCheckListLite::DoFieldExchange(fx);
    ExchangeColumns(fx, this, kInfo, DateExchange::NullFromStatus);
}

SProjectInfoLite::SProjectInfoLite(CDatabase* database) : SCheckInfoLite(database) {
    m_nFields = 25;
    m_CastSpace = m_InsulationSpace = m_SheetPileSpace = m_GeneralFloor = m_SemigeneralFloor = m_CopyFloor =
        m_SemicopyFloor = m_ConcreteVolume = m_ConcreteGeneral = m_ConcreteCopy = m_ReinforcedWeight = 0;
    m_Discount = 0;
}

SProjectInfoLite::SProjectInfoLite(const SProjectInfoLite& other) : SCheckInfoLite(other) {
    m_nFields = 25;
    CopyColumns(this, &other, kProject);
}

void SProjectInfoLite::DoFieldExchange(CFieldExchange* fx) {
    SCheckInfoLite::DoFieldExchange(fx);
    ExchangeColumns(fx, this, kProject);
}

ColumnList SProjectInfoLite::GetBulkColumns() { return kProjectBulk; }

int SProjectInfoLite::ListupData(SPArray<SProjectInfoLite>& rows, CDatabase* database, const char16_t* filter,
                                 const char16_t* sort) {
    return ListRows<SProjectInfoLite, SProjectInfoLiteBulk>(rows, database, filter, sort, CRecordset::readOnly, true);
}

SBuildingInfoLite::SBuildingInfoLite(CDatabase* database) : SCheckListLite(database) {
    m_nFields = 9;
    m_UseID = kNone;
}

SBuildingInfoLite::SBuildingInfoLite(const SBuildingInfoLite& other) : SCheckListLite(other) {
    m_nFields = 9;
    m_UseID = other.m_UseID;
}

void SBuildingInfoLite::DoFieldExchange(CFieldExchange* fx) {
    SCheckListLite::DoFieldExchange(fx);
    ExchangeColumns(fx, this, kBuilding);
}

ColumnList SBuildingInfoLite::GetBulkColumns() { return kBuildingBulk; }

int SBuildingInfoLite::ListupData(SPArray<SBuildingInfoLite>& rows, CDatabase* database, const char16_t* filter,
                                  const char16_t* sort) {
    return ListRows<SBuildingInfoLite, SBuildingInfoLiteBulk>(rows, database, filter, sort, CRecordset::readOnly,
                                                              true);
}
