#include "staffdesk/records/listing.h"

namespace staffdesk {

int CompareReading(const CStringW& a, const CStringW& b, bool& decided) {
    decided = true;
    if (!a.IsEmpty()) return b.IsEmpty() ? -1 : a.CollateNoCase(b);
    if (!b.IsEmpty()) return 1;
    decided = false;
    return 0;
}

}  // namespace staffdesk
