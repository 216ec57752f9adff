#include "jobbook/project/errorlogs.h"

#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SErrorLogs, CObject, VERSIONABLE_SCHEMA | 10)

void SErrorLogs::Serialize(CArchive&) { AfxThrowArchiveException(CArchiveException::genericException); }
