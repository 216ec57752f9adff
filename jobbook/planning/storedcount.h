// Counts of stored lists: the archive's count encoding or, in older layouts,
// a plain int; a negative or impossible count raises the archive exception
// before anything is allocated.
#pragma once

#include "morv/text.h"
#include "platform/core/afx.h"

namespace planning {

inline ULONGLONG ReadStoredCount(CArchive& ar, bool plainInt, ULONGLONG minBytes) {
    ULONGLONG n = 0;
    if (plainInt) {
        int count = 0;
        ar >> count;
        if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
        n = static_cast<ULONGLONG>(count);
    } else {
        n = ar.ReadCount();
    }
    ar.CheckCount(n, minBytes);
    return n;
}

inline void WriteStoredCount(CArchive& ar, bool plainInt, INT_PTR count) {
    if (plainInt)
        ar << static_cast<int>(count);
    else
        ar.WriteCount(static_cast<DWORD_PTR>(count));
}

// Texts are stored as multibyte (Shift-JIS) strings.
inline void WriteText(CArchive& ar, const CString& text) {
    CStringA bytes;
    UnicodeToMBSC(bytes, text.GetString());
    ar << bytes;
}

inline CString ReadText(CArchive& ar) {
    CStringA bytes;
    ar >> bytes;
    CString text;
    MBSCToUnicode(text, bytes.GetString());
    return text;
}

}  // namespace planning
