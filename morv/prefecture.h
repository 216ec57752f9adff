// The 47 prefectures in the order the customer files store them, grouped
// into ten districts.
#pragma once

#include "platform/core/cstring.h"

class SPrefectureList {
public:
    enum { PrefectureCount = 47, DistrictCount = 10, None = 0x7FFFFFFF };

    // The prefecture's name; the empty text outside 0 to 46.
    static const char16_t* GetName(int index);
    // The prefecture's district; None outside 0 to 46.
    static int GetDistrict(int index);
    // The district's name; the empty text outside 0 to 9.
    static const char16_t* GetDistrictText(int district);

    CString operator[](int index) const { return CString(GetName(index)); }
};
