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

// The text read the usual way (out of line, so that the common empty text
// below costs its caller no more than a test of the next byte).
[[gnu::noinline]] inline void LoadStoredText(CArchive& ar, CStringW& text) {
    CStringA narrow;
    ar >> narrow;
    text.Empty();
    // An empty text (most are) needs no conversion.
    if (!narrow.IsEmpty()) MBSCToUnicode(text, narrow.GetString());
}

inline void LoadText(CArchive& ar, CStringW& text) {
    if (ar.SkipEmptyString()) {
        if (!text.IsEmpty()) text.Empty();
        return;
    }
    LoadStoredText(ar, text);
}

}  // namespace estimation
