// The legal-form words of Japanese company names ("株式会社", "有限会社",
// ...) with their short forms, used to shorten, strip, find and correct
// them in company names.
#pragma once

#include "platform/core/cstring.h"

namespace staffdesk {

struct LegalForm {
    const char16_t* full;             // "株式会社"
    const char16_t* brief;            // "(株)"
    const char16_t* abbreviations[3]; // further spellings read by CorrectCompanyName; null-terminated
};

inline constexpr int kLegalFormCount = 11;
extern const LegalForm kLegalForms[kLegalFormCount];

// Every legal form replaced by its short form (`brief`), or removed together
// with one blank beside it (`!brief`).
CStringW ReplaceLegalForms(const CStringW& name, bool brief);

// The first legal form the name begins (ends) with, full form tried before
// short form; null when none.
const char16_t* FindLegalPrefix(const CStringW& name, bool wantBrief);
const char16_t* FindLegalSuffix(const CStringW& name, bool wantBrief);

// Normalises the name in place (character widths, single blanks, legal
// forms written out and set apart by a blank); true when the name is then
// one word besides its legal forms.
bool CorrectCompanyName(CStringW& name);

}  // namespace staffdesk
