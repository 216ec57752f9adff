#include "material/kit/pickids.h"

namespace kit {

void AddRangeIDs(SArray<DWORD>& ids, DWORD first, int count) {
    for (int i = 0; i < count; ++i) ids.Add(first + static_cast<DWORD>(i));
}

SArray<DWORD> MenuIDs(DWORD id, bool arcEdge) {
    SArray<DWORD> ids;
    const bool line = (id >> 24) == 1;
    const DWORD index = id & 0xFFFFFFu;
    if (line) ids.Add(kMenuLine);
    if ((id >> 24) == 0 && index < kDerivedPoint && index % 2 == 0) ids.Add(kMenuVertex);
    if (line) {
        ids.Add(kMenuAddPoint);
        if (arcEdge) ids.Add(kMenuArc);
    }
    ids.Add(kMenuCancel);
    return ids;
}

}  // namespace kit
