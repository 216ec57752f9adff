#include "jobbook/project/planningdata.h"

#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SPlanningData, CObject, VERSIONABLE_SCHEMA | 10)

void SPlanningData::Serialize(CArchive&) { AfxThrowArchiveException(CArchiveException::genericException); }
