#include "portfolio/picker/companyfilter.h"

#include "staffdesk/company/companylist.h"

namespace portfolio {

namespace {

const char16_t* const kCategories[kCategoryCount] = {u"すべて", u"総合", u"型枠", u"図面"};

struct KanaRow {
    const char16_t* label;
    const char16_t* letters;
};
const KanaRow kRows[kKanaRowCount] = {
    {u"全", nullptr},
    {u"ア", u"アイウエオヴ"},
    {u"カ", u"カキクケコガギグゲゴ"},
    {u"サ", u"サシスセソザジズゼゾ"},
    {u"タ", u"タチツテトダヂヅデド"},
    {u"ナ", u"ナニヌネノ"},
    {u"ハ", u"ハヒフヘホバビブベボパピプペポ"},
    {u"マ", u"マミムメモ"},
    {u"ヤ-ワ", u"ヤユヨラリルレロワヲンャュョ"},
};

}  // namespace

const char16_t* CategoryLabel(int category) {
    return category >= 0 && category < kCategoryCount ? kCategories[category] : u"";
}

const char16_t* KanaRowLabel(int row) { return row >= 0 && row < kKanaRowCount ? kRows[row].label : u""; }

bool IsInKanaRow(int row, const CStringW& reading) {
    if (row == 0) return true;
    if (row < 0 || row >= kKanaRowCount) return false;
    if (reading.IsEmpty()) return true;
    const char16_t first = reading[0];
    for (const char16_t* p = kRows[row].letters; *p; ++p)
        if (*p == first) return true;
    return false;
}

bool IsInCategory(int category, const SCompanyList& company) {
    switch (category) {
        case 0: return true;
        case 1: return company.IsGeneralEstimationWorkEnabled();
        case 2: return company.IsMoldEstimationWorkEnabled();
        case 3: return company.IsDraftingWorkEnabled();
        default: return false;
    }
}

std::vector<const SCompanyList*> OfferedCompanies(const SPArray<SCompanyList>& cache, int category, int row) {
    std::vector<const SCompanyList*> out;
    for (INT_PTR i = 0; i < cache.GetSize(); ++i) {
        const SCompanyList* c = cache[i];
        if (c == nullptr || static_cast<int32_t>(c->m_CompanyID) < 0 || c->IsHide()) continue;
        if (IsInCategory(category, *c) && IsInKanaRow(row, c->m_CompanyNameRuby)) out.push_back(c);
    }
    return out;
}

}  // namespace portfolio
