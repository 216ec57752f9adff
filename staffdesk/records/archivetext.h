// Texts of archived records: Shift-JIS (code page 932) in the archive's
// form of a narrow string, wide in memory.
#pragma once

#include "platform/core/archive.h"
#include "platform/core/cstring.h"

namespace staffdesk {

void StoreText(CArchive& ar, const CStringW& text);
void LoadText(CArchive& ar, CStringW& text);

}  // namespace staffdesk
