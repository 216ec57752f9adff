#include "staffdesk/directory/directorysearch.h"

#include <algorithm>
#include <cstdlib>

#include "morv/kana.h"
#include "morv/prefecture.h"
#include "morv/text.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/company/stationlist.h"
#include "staffdesk/person/userlist.h"

namespace staffdesk {

namespace {

// Case-sensitive substring test; an empty keyword occurs in every text.
bool Contains(const CStringW& text, const CStringW& key) {
    return key.IsEmpty() || text.Find(key.GetString()) >= 0;
}

template <class Test>
bool AnyKeyword(const CStringArray& keys, Test test) {
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        if (test(keys[i])) return true;
    return false;
}

CStringArray Split(const CStringW& text, bool trim) {
    CStringArray out;
    DivideString(out, text, u' ', trim);
    return out;
}

CStringW PrefectureName(DWORD id) {
    return SPrefectureList::GetName(static_cast<int>(id));
}

}  // namespace

// ---- company chooser ----------------------------------------------------------

CStringArray ChooserKeywords(const CStringW& editText) {
    CStringW text = editText;
    text.Trim();
    if (text.IsEmpty()) return {};
    CStringArray keys = Split(text, true);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        SingleToMulti(keys[i], WIDTH_KATAKANA);
        MultiToSingle(keys[i], WIDTH_LATIN | WIDTH_DIGIT | WIDTH_SYMBOL);
    }
    return keys;
}

bool CompanyMatchesKeywords(const SCompanyList* company, const CStringArray& keywords) {
    if (keywords.GetSize() == 0) return true;
    if (!company) return false;
    const CStringW symbol = company->GetSymbolName(true);
    const CStringW prefecture = PrefectureName(company->m_PrefectureID);
    for (INT_PTR i = 0; i < keywords.GetSize(); ++i) {
        const CStringW& key = keywords[i];
        if (Contains(company->m_CompanyName, key) || Contains(symbol, key) || Contains(prefecture, key)) continue;
        CStringW reading = key;
        HiraganaToKatakana(reading);
        if (!Contains(company->m_CompanyNameRuby, reading)) return false;
    }
    return true;
}

// ---- directory search ----------------------------------------------------------

CStringW StripPhonePunctuation(const CStringW& text) {
    CStringW out = text;
    out.Remove(u'-');
    out.Remove(u'(');
    out.Remove(u')');
    return out;
}

SDirectoryKeywords::SDirectoryKeywords(const SDirectoryCriteria& criteria)
    : name(Split(criteria.nameText, false)),
      tel(Split(criteria.telText, false)),
      address(Split(criteria.addressText, false)),
      number(Split(criteria.numberText, false)) {
    for (INT_PTR i = 0; i < name.GetSize(); ++i) {
        CStringW key = name[i];
        HiraganaToKatakana(key);
        if (IsOnlyKatakanaUsedW(key.GetString())) reading.Add(key);
    }
    for (INT_PTR i = 0; i < tel.GetSize(); ++i) tel[i] = StripPhonePunctuation(tel[i]);
}

namespace {

bool NameFound(const CStringW& name, const CStringW& reading, const SDirectoryKeywords& keys) {
    return AnyKeyword(keys.name, [&](const CStringW& k) { return Contains(name, k); }) ||
           AnyKeyword(keys.reading, [&](const CStringW& k) { return Contains(reading, k); });
}

}  // namespace

bool CompanyFound(const SCompanyList& company, const SDirectoryKeywords& keys, const SDirectoryCriteria& criteria) {
    if (criteria.name && !NameFound(company.m_CompanyName, company.m_CompanyNameRuby, keys)) return false;
    if (criteria.tel) {
        std::vector<CStringW> numbers;
        auto& self = const_cast<SCompanyList&>(company);
        for (int i = self.GetStationCount() - 1; i >= 0; --i) {
            numbers.push_back(StripPhonePunctuation(self.GetStationAt(i)->m_strTel));
            numbers.push_back(StripPhonePunctuation(self.GetStationAt(i)->m_strFax));
        }
        numbers.push_back(StripPhonePunctuation(company.m_Tel));
        numbers.push_back(StripPhonePunctuation(company.m_Fax));
        const bool found = AnyKeyword(keys.tel, [&](const CStringW& k) {
            return std::any_of(numbers.begin(), numbers.end(), [&](const CStringW& n) { return Contains(n, k); });
        });
        if (!found) return false;
    }
    if (criteria.address) {
        CStringW postNoBare = company.m_PostNo;
        postNoBare.Remove(u'-');
        const CStringW prefecture = PrefectureName(company.m_PrefectureID);
        const bool found = AnyKeyword(keys.address, [&](const CStringW& k) {
            return Contains(company.m_Address, k) || Contains(company.m_PostNo, k) || Contains(postNoBare, k) ||
                   k == prefecture;
        });
        if (!found) return false;
    }
    if (criteria.number) {
        const CStringW number = company.GetCompanyNumber();
        if (!AnyKeyword(keys.number, [&](const CStringW& k) { return Contains(number, k); })) return false;
    }
    return true;
}

bool PersonFound(const SUserList& person, const SDirectoryKeywords& keys, const SDirectoryCriteria& criteria) {
    if (criteria.address || criteria.number) return false;
    if (criteria.name && !NameFound(person.m_Name, person.m_NameRuby, keys)) return false;
    if (criteria.tel) {
        const CStringW mobile = StripPhonePunctuation(person.m_MobilePhone);
        if (!AnyKeyword(keys.tel, [&](const CStringW& k) { return Contains(mobile, k); })) return false;
    }
    return true;
}

int CompareDirectoryEntries(const void* a, const void* b) {
    const CObject* x = *static_cast<CObject* const*>(a);
    const CObject* y = *static_cast<CObject* const*>(b);
    const bool xPerson = x->IsKindOf(RUNTIME_CLASS(SUserList));
    const bool yPerson = y->IsKindOf(RUNTIME_CLASS(SUserList));
    // The record classes' comparators take slots of their own pointer type.
    if (xPerson && yPerson) {
        const SUserList* p = static_cast<const SUserList*>(x);
        const SUserList* q = static_cast<const SUserList*>(y);
        return SUserList::Compare(&p, &q);
    }
    if (xPerson) return 1;
    if (yPerson) return -1;
    const SCompanyList* p = static_cast<const SCompanyList*>(x);
    const SCompanyList* q = static_cast<const SCompanyList*>(y);
    return SCompanyList::Compare(&p, &q);
}

SDirectoryEntries::~SDirectoryEntries() {
    SCompanyList::ReleaseData(companies);
    SUserList::ReleaseData(persons);
}

void SearchDirectory(CDatabase* database, const SDirectoryCriteria& criteria, SDirectoryEntries& out) {
    const SDirectoryKeywords keys(criteria);
    SCompanyList::ListupData(out.companies, database, u"[CompanyID] >= 0", u"");
    SUserList::ListupData(out.persons, database, u"", u"");
    for (INT_PTR i = 0; i < out.companies.GetSize(); ++i)
        if (CompanyFound(*out.companies[i], keys, criteria)) out.order.push_back(out.companies[i]);
    for (INT_PTR i = 0; i < out.persons.GetSize(); ++i)
        if (PersonFound(*out.persons[i], keys, criteria)) out.order.push_back(out.persons[i]);
    if (!out.order.empty()) std::qsort(out.order.data(), out.order.size(), sizeof(CObject*), CompareDirectoryEntries);
}

}  // namespace staffdesk
