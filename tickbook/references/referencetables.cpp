#include "tickbook/references/referencetables.h"

#include "staffdesk/company/legalform.h"

using namespace staffdesk;

namespace {

#define KIV_CODE(R, name, m) KIV_COLUMN(R, name, Int, Long, 0, 0, None, m)

const Column kGeneralContractor[] = {
    KIV_NUMBER(SGeneralContractorList, u"[CompanyID]", m_CompanyID),
    KIV_COLUMN(SGeneralContractorList, u"[SalesRankingLY]", Long, Int, 0, 0, None, m_SalesRankingLY),
    KIV_COLUMN(SGeneralContractorList, u"[OrderNumber]", Long, Int, 0, 0, None, m_OrderNumber),
    KIV_COLUMN(SGeneralContractorList, u"[HideFlag]", Long, Int, 0, 0, None, m_HideFlag),
    KIV_NUMBER(SGeneralContractorList, u"[PrefectureID]", m_PrefectureID),
    KIV_TEXT(SGeneralContractorList, u"[CompanyName]", 200, 100, m_CompanyName),
    KIV_TEXT(SGeneralContractorList, u"[CompanyNameRuby]", 200, 100, m_CompanyNameRuby),
    KIV_TEXT(SGeneralContractorList, u"[PostNo]", 200, 10, m_PostNo),
    KIV_TEXT(SGeneralContractorList, u"[Address]", 200, 100, m_Address),
};

const Column kOrderType[] = {
    KIV_CODE(SOrderTypeList, u"[OrderType]", m_OrderType),
    KIV_TEXT(SOrderTypeList, u"[Name]", 100, 49, m_Name),
    KIV_TEXT(SOrderTypeList, u"[OmittedName]", 100, 49, m_OmittedName),
    KIV_CODE(SOrderTypeList, u"[CategoryID]", m_CategoryID),
};

const Column kStructureStyle[] = {
    KIV_CODE(SStructureStyleList, u"[StructureStyleID]", m_StructureStyleID),
    KIV_TEXT(SStructureStyleList, u"[StructureStyleName]", 200, 99, m_StructureStyleName),
    KIV_CODE(SStructureStyleList, u"[CategoryID]", m_CategoryID),
};

const Column kUse[] = {
    KIV_CODE(SUseListDB, u"[UseID]", m_UseID),
    KIV_CODE(SUseListDB, u"[ParentID]", m_ParentID),
    KIV_TEXT(SUseListDB, u"[Name]", 60, 29, m_Name),
    KIV_CODE(SUseListDB, u"[CategoryID]", m_CategoryID),
};

}  // namespace

ColumnList SGeneralContractorList::GetColumns() { return kGeneralContractor; }
ColumnList SOrderTypeList::GetColumns() { return kOrderType; }
ColumnList SStructureStyleList::GetColumns() { return kStructureStyle; }
ColumnList SUseListDB::GetColumns() { return kUse; }

SGeneralContractorList::SGeneralContractorList(CDatabase* database) : STableRecord(database) { Initialize(); }

SGeneralContractorList::SGeneralContractorList(const SGeneralContractorList& other) : STableRecord(other) {
    CopyData(&other);
}

SGeneralContractorList& SGeneralContractorList::operator=(const SGeneralContractorList& other) {
    CopyData(&other);
    return *this;
}

void SGeneralContractorList::Initialize() {
    m_CompanyID = kNone;
    m_SalesRankingLY = m_OrderNumber = m_PrefectureID = -1;
    m_HideFlag = 0;
    m_CompanyName.Empty();
    m_CompanyNameRuby.Empty();
    m_PostNo.Empty();
    m_Address.Empty();
}

void SGeneralContractorList::CopyData(const SGeneralContractorList* other) {
    if (other != this) CopyColumns(this, other, kGeneralContractor);
    m_strSort.Empty();
}

void SGeneralContractorList::Close() { CRecordset::Close(); }

CStringW SGeneralContractorList::GetCompanyName(int form) const {
    return form == 1 ? ReplaceLegalForms(m_CompanyName, true) : m_CompanyName;
}

CStringW SGeneralContractorList::GetSymbolName(bool abbreviate) const { return GetCompanyName(abbreviate ? 1 : 0); }

int SGeneralContractorList::Compare(const void* a, const void* b) {
    const SGeneralContractorList& x = SlotRow<SGeneralContractorList>(a);
    const SGeneralContractorList& y = SlotRow<SGeneralContractorList>(b);
    bool decided = false;
    const int byReading = CompareReading(x.m_CompanyNameRuby, y.m_CompanyNameRuby, decided);
    return decided ? byReading : x.m_CompanyName.CollateNoCase(y.m_CompanyName);
}
