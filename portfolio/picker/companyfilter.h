// Which companies the picker's options dialog offers as orderers: live,
// shown companies of the chosen work category whose reading starts in the
// chosen kana row.
#pragma once

#include <vector>

#include "morv/containers.h"
#include "platform/core/cstring.h"

class SCompanyList;

namespace portfolio {

constexpr int kCategoryCount = 4;
constexpr int kKanaRowCount = 9;

// "すべて", "総合", "型枠", "図面".
const char16_t* CategoryLabel(int category);
// "全", "ア", "カ", "サ", "タ", "ナ", "ハ", "マ", "ヤ-ワ".
const char16_t* KanaRowLabel(int row);

// Row 0 takes every reading; the others a reading whose first character is
// one of the row's katakana (an empty reading belongs to every row).
bool IsInKanaRow(int row, const CStringW& reading);
// Category 0 takes every company; 1 general estimation, 2 formwork
// estimation, 3 drafting work.
bool IsInCategory(int category, const SCompanyList& company);

// The cached companies, in cache order, that the list shows for the tabs:
// [CompanyID] not marked removed, not hidden, in the category and the row.
std::vector<const SCompanyList*> OfferedCompanies(const SPArray<SCompanyList>& cache, int category, int row);

}  // namespace portfolio
