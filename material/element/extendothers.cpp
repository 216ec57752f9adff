#include "material/element/extendothers.h"

#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SExtendOthers, CObject, VERSIONABLE_SCHEMA | 10)

void SExtendOthers::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_dwMaterialID << static_cast<int>(m_States.size());
        for (int s : m_States) ar << s;
        return;
    }
    DWORD version = 0;
    int n = 0;
    ar >> version >> m_dwMaterialID >> n;
    if (n < 0) ar.ThrowArchive(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(n), sizeof(int));
    m_States.assign(static_cast<size_t>(n), 0);
    for (int& s : m_States) ar >> s;
}
