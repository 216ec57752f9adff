#include "tickbook/worktree/checkinfo.h"

#include <cmath>

using namespace staffdesk;

IMPLEMENT_DYNAMIC(SCheckInfo, SCheckList)

namespace tickbook {

using R = SCheckInfo;
#define KIV_CODE(name, m) KIV_COLUMN(R, name, Int, Int, 0, 0, None, m)
#define KIV_REAL(name, m) KIV_COLUMN(R, name, Double, Double, 0, 0, Zero, m)

const Column kCheckInfoColumns[26] = {
    KIV_CODE(u"[ArchitectureType]", m_ArchitectureType),
    KIV_REAL(u"[BuildingSpace]", m_BuildingSpace),
    KIV_REAL(u"[TotalFloorSpace]", m_TotalFloorSpace),
    KIV_TEXT(R, u"[PostalCode]", 20, 10, m_PostalCode),
    KIV_CODE(u"[PrefectureCode]", m_PrefectureCode),
    KIV_TEXT(R, u"[Address]", 400, 200, m_Address),
    KIV_TEXT(R, u"[Tel]", 40, 20, m_Tel),
    KIV_TEXT(R, u"[Fax]", 40, 20, m_Fax),
    KIV_TEXT(R, u"[Email]", 100, 50, m_Email),
    KIV_REAL(u"[Geocode_lon]", m_Longitude),
    KIV_REAL(u"[Geocode_lat]", m_Latitude),
    KIV_CODE(u"[PlaceOfContact]", m_PlaceOfContact),
    KIV_NUMBER(R, u"[OrdererCompanyID]", m_OrdererCompanyID),
    KIV_NUMBER(R, u"[OrdererID]", m_OrdererID),
    KIV_NUMBER(R, u"[PayerCompanyID]", m_PayerCompanyID),
    KIV_NUMBER(R, u"[OwnerCompanyID]", m_OwnerCompanyID),
    KIV_TEXT(R, u"[OwnerCompanyName]", 200, 100, m_OwnerCompanyName),
    KIV_NUMBER(R, u"[DesignerCompanyID]", m_DesignerCompanyID),
    KIV_TEXT(R, u"[DesignerCompanyName]", 200, 100, m_DesignerCompanyName),
    KIV_NUMBER(R, u"[ConstructorCompanyID]", m_ConstructorCompanyID),
    KIV_TEXT(R, u"[ConstructorCompanyName]", 200, 100, m_ConstructorCompanyName),
    KIV_NUMBER(R, u"[ContractorCompanyID]", m_ContractorCompanyID),
    KIV_TEXT(R, u"[ContractorCompanyName]", 200, 100, m_ContractorCompanyName),
    KIV_NUMBER(R, u"[FinisherID]", m_FinisherID),
    KIV_DATE(R, u"[FinishedDate]", m_FinishedDate),
    KIV_TEXT(R, u"[Message]", kLongText, kMeasured, m_Message),
};

}  // namespace tickbook

namespace {

using tickbook::kCheckInfoColumns;

const auto kHeaderBulk = JoinColumns(tickbook::kCheckListColumns, kCheckInfoColumns);

bool Near(double a, double b) { return std::fabs(a - b) <= 0.0001; }

const char16_t* TextOf(int value, std::initializer_list<const char16_t*> texts) {
    if (value < 0 || static_cast<size_t>(value) >= texts.size()) return u"";
    return texts.begin()[value];
}

}  // namespace

SCheckInfo::SCheckInfo(CDatabase* database) : SCheckList(database) {
    m_nFields = 36;
    m_ArchitectureType = 0;
    m_BuildingSpace = m_TotalFloorSpace = 0;
    m_PrefectureCode = 0x7FFFFFFF;
    m_Longitude = m_Latitude = 0;
    m_PlaceOfContact = 0;
    m_OrdererCompanyID = m_OrdererID = m_PayerCompanyID = m_OwnerCompanyID = m_DesignerCompanyID =
        m_ConstructorCompanyID = m_ContractorCompanyID = m_FinisherID = kNone;
}

SCheckInfo::SCheckInfo(const SCheckInfo& other) : SCheckList(other) { CopyHeader(other, true); }

SCheckInfo& SCheckInfo::operator=(const SCheckInfo& other) {
    if (this != &other) CopyHeader(other, true);
    return *this;
}

void SCheckInfo::CopyHeader(const SCheckInfo& other, bool withFinisher) {
    const DWORD finisher = m_FinisherID;
    const COleDateTime finished = m_FinishedDate;
    CopyColumns(this, &other, kCheckInfoColumns);
    if (!withFinisher) {
        m_FinisherID = finisher;
        m_FinishedDate = finished;
    }
}

void SCheckInfo::DoFieldExchange(CFieldExchange* fx) {
    SCheckList::DoFieldExchange(fx);
    ExchangeColumns(fx, this, kCheckInfoColumns, DateExchange::NullFromStatus);
}

bool SCheckInfo::IsAnyColumnDirty() {
    return SCheckList::IsAnyColumnDirty() || AnyColumnDirty(*this, this, kCheckInfoColumns);
}

void SCheckInfo::Initialize() {
    SCheckList::Initialize();
    m_ArchitectureType = 0;
    m_BuildingSpace = m_TotalFloorSpace = 0;
    m_PostalCode.Empty();
    m_Address.Empty();
    m_Tel.Empty();
    m_Fax.Empty();
    m_Message.Empty();
    m_PrefectureCode = 0x7FFFFFFF;
    m_Longitude = m_Latitude = 0;
    m_PlaceOfContact = 0;
    m_OrdererCompanyID = m_OrdererID = m_PayerCompanyID = m_OwnerCompanyID = m_DesignerCompanyID =
        m_ConstructorCompanyID = m_ContractorCompanyID = m_FinisherID = kNone;
    m_FinishedDate = COleDateTime();
    m_FinishedDate.SetStatus(COleDateTime::null);
}

void SCheckInfo::CopyData(const SCheckList* other) {
    SCheckList::CopyData(other);
    if (const auto* info = dynamic_cast<const SCheckInfo*>(other); info != nullptr && info != this) CopyHeader(*info, true);
}

void SCheckInfo::ContinueData(const SCheckList* other) {
    SCheckList::ContinueData(other);
    if (const auto* info = dynamic_cast<const SCheckInfo*>(other); info != nullptr && info != this)
        CopyHeader(*info, false);
}

bool SCheckInfo::Equality(const SCheckList* other) const {
    const auto* o = dynamic_cast<const SCheckInfo*>(other);
    if (o == nullptr) return false;
    const bool same =
        m_ArchitectureType == o->m_ArchitectureType && Near(m_BuildingSpace, o->m_BuildingSpace) &&
        Near(m_TotalFloorSpace, o->m_TotalFloorSpace) && m_PostalCode == o->m_PostalCode &&
        m_PrefectureCode == o->m_PrefectureCode && m_Address == o->m_Address && m_Tel == o->m_Tel && m_Fax == o->m_Fax &&
        m_Email == o->m_Email && m_Longitude == o->m_Longitude && m_Latitude == o->m_Latitude &&
        m_PlaceOfContact == o->m_PlaceOfContact && m_OrdererCompanyID == o->m_OrdererCompanyID &&
        m_OrdererID == o->m_OrdererID && m_PayerCompanyID == o->m_PayerCompanyID &&
        m_OwnerCompanyID == o->m_OwnerCompanyID && m_OwnerCompanyName == o->m_OwnerCompanyName &&
        m_DesignerCompanyID == o->m_DesignerCompanyID && m_DesignerCompanyName == o->m_DesignerCompanyName &&
        m_ConstructorCompanyID == o->m_ConstructorCompanyID && m_ConstructorCompanyName == o->m_ConstructorCompanyName &&
        m_ContractorCompanyID == o->m_ContractorCompanyID && m_ContractorCompanyName == o->m_ContractorCompanyName &&
        m_FinisherID == o->m_FinisherID && DatesEqual(m_FinishedDate, o->m_FinishedDate) && m_Message == o->m_Message;
    return same && SCheckList::Equality(other);
}

void SCheckInfo::AfterFetch() {
    SCheckList::AfterFetch();
    for (CStringW* s : {&m_PostalCode, &m_Address, &m_Tel, &m_Fax, &m_Email, &m_OwnerCompanyName, &m_DesignerCompanyName,
                        &m_ConstructorCompanyName, &m_ContractorCompanyName})
        s->TrimRight(u' ');
}

const char16_t* SCheckInfo::GetArchitectureTypeText(int kind) {
    return TextOf(kind, {u"新築工事", u"増築工事", u"改修工事", u"改築工事", u"補強工事", u"解体工事"});
}

const char16_t* SCheckInfo::GetPlaceOfContactText(int place) {
    return TextOf(place, {u"会社", u"加工場", u"自宅", u"現場事務所"});
}

const char16_t* SCheckInfo::GetListTypeText(int type) {
    return TextOf(type, {u"建築積算", u"型枠積算「設計図書」", u"型枠積算「施工図」", u"型枠積算「施工図直し」",
                         u"製図「設計図」", u"製図「施工図」", u"製図「仮設図」", u"製図「支保工図」"});
}

const char16_t* SCheckInfo::GetListCategoryText(int category) {
    return TextOf(category, {u"すべて", u"積算", u"製図", u"積算「総合」", u"積算「型枠」", u"積算「型枠(設計図書)」",
                             u"積算「型枠(施工図)」", u"積算「型枠(施工図直し)」", u"製図「設計図」", u"製図「施工図」",
                             u"製図「仮設図」", u"製図「支保工図」"});
}

// ---- bulk reader ---------------------------------------------------------------------

ColumnList SCheckInfoBulk::GetHeaderColumns() { return kHeaderBulk; }

SCheckInfoBulk::SCheckInfoBulk(CDatabase* database) : SCheckListBulk(database, u"", kHeaderBulk) {}

SCheckInfoBulk::SCheckInfoBulk(CDatabase* database, const char16_t* table, ColumnList columns)
    : SCheckListBulk(database, table, columns) {}

void SCheckInfoBulk::CopyHeader(int row, SCheckInfo& record) const {
    // The base part sits at the start of the record, so one column list
    // reaches both.
    CopyRow(row, &record, true);
}
