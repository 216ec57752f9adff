// SimpleBuilding: one building as the web viewer server reports it in its
// status text: the building's ID, a second ID, its name on the server and
// four dates (the third is the building's update time on the server, the
// fourth its upload time).
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/core/types.h"

class SimpleBuilding {
public:
    SimpleBuilding() = default;
    SimpleBuilding(const SimpleBuilding&) = default;
    SimpleBuilding& operator=(const SimpleBuilding&) = default;

    DWORD BuildingID = 0x7FFFFFFF;
    DWORD SecondID = 0x7FFFFFFF;
    CString Name;
    COleDateTime FirstDate{0.0};
    COleDateTime SecondDate{0.0};
    COleDateTime UpdatedDate{0.0};
    COleDateTime UploadedDate{0.0};
};
