// Finding companies and persons of the directory by typed keywords: the
// keyword rules of the company chooser and of the directory search page, and
// the order in which the search page lists what it found.
#pragma once

#include <vector>

#include "morv/containers.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CDatabase;
class CObject;
class SCompanyList;
class SUserList;

namespace staffdesk {

// ---- company chooser ----------------------------------------------------------
// The keywords of a chooser's edit text: trimmed, split at half-width spaces
// (pieces trimmed; empty pieces from repeated spaces kept), half-width
// katakana made full-width and full-width letters, digits and symbols made
// half-width. An empty text gives no keywords.
CStringArray ChooserKeywords(const CStringW& editText);
// Every keyword occurs (case-sensitive) in the company's name, its symbol
// name, its prefecture's name, or, turned to katakana, in its reading. No
// keywords: true; a null company with keywords: false.
bool CompanyMatchesKeywords(const SCompanyList* company, const CStringArray& keywords);

// ---- directory search ----------------------------------------------------------
struct SDirectoryCriteria {
    BOOL name = FALSE;     // name (company or person)
    BOOL tel = FALSE;      // telephone, fax or mobile number
    BOOL address = FALSE;  // postal code or address
    BOOL number = FALSE;   // company number
    CStringW nameText, telText, addressText, numberText;

    bool Any() const { return name || tel || address || number; }
};

// The keyword lists of one search, split at half-width spaces untrimmed.
struct SDirectoryKeywords {
    CStringArray name;     // as typed
    CStringArray reading;  // the name keywords in katakana (those made of katakana alone)
    CStringArray tel;      // without '-', '(' and ')'
    CStringArray address;
    CStringArray number;

    explicit SDirectoryKeywords(const SDirectoryCriteria& criteria);
};

// The text without '-', '(' and ')'.
CStringW StripPhonePunctuation(const CStringW& text);

// Whether a company (with its departments) or a person passes every switched
// criterion. A person never passes an address or number criterion.
bool CompanyFound(const SCompanyList& company, const SDirectoryKeywords& keys, const SDirectoryCriteria& criteria);
bool PersonFound(const SUserList& person, const SDirectoryKeywords& keys, const SDirectoryCriteria& criteria);

// qsort comparator over slots holding CObject pointers: companies first in
// the company order, then persons in the person order.
int CompareDirectoryEntries(const void* a, const void* b);

// One search: reads every live company and every person, keeps those found
// and sorts them. The caller owns the rows (ReleaseDirectoryEntries).
struct SDirectoryEntries {
    SPArray<SCompanyList> companies;
    SPArray<SUserList> persons;
    std::vector<CObject*> order;  // found entries, sorted

    SDirectoryEntries() = default;
    SDirectoryEntries(const SDirectoryEntries&) = delete;
    SDirectoryEntries& operator=(const SDirectoryEntries&) = delete;
    ~SDirectoryEntries();
};
void SearchDirectory(CDatabase* database, const SDirectoryCriteria& criteria, SDirectoryEntries& out);

}  // namespace staffdesk
