// Texts of the estimation records are stored as code page 932 narrow
// strings in the archive's string form.
#pragma once

#include "morv/text.h"
#include "platform/core/afx.h"

namespace estimation {

inline void StoreText(CArchive& ar, const CStringW& text) {
    CStringA narrow;
    UnicodeToMBSC(narrow, text.GetString());
    ar << narrow;
}

inline void LoadText(CArchive& ar, CStringW& text) {
    if (ar.SkipEmptyString()) {
        if (!text.IsEmpty()) text.Empty();
        return;
    }
    CStringA narrow;
    ar >> narrow;
    text.Empty();
    // An empty text (most are) needs no conversion.
    if (!narrow.IsEmpty()) MBSCToUnicode(text, narrow.GetString());
}

}  // namespace estimation
