#include "staffdesk/records/archivetext.h"

#include "morv/text.h"

namespace staffdesk {

void StoreText(CArchive& ar, const CStringW& text) {
    CStringA bytes;
    UnicodeToMBSC(bytes, text.GetString());
    ar << bytes;
}

void LoadText(CArchive& ar, CStringW& text) {
    CStringA bytes;
    ar >> bytes;
    text.Empty();
    MBSCToUnicode(text, bytes.GetString());
}

}  // namespace staffdesk
