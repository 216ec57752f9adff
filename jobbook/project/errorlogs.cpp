#include "jobbook/project/errorlogs.h"

#include <memory>

#include "jobbook/estimation/archivetext.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SErrorLog, CObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SObjectErrorLog, SErrorLog, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SErrorLogs, CObject, VERSIONABLE_SCHEMA | 10)

using estimation::LoadText;
using estimation::StoreText;

// ---- SErrorLog ----

SErrorLog& SErrorLog::operator=(const SErrorLog& o) {
    m_dwLogID = o.m_dwLogID;
    m_nLogType = o.m_nLogType;
    m_nLogNo = o.m_nLogNo;
    m_strLogText = o.m_strLogText;
    return *this;
}

bool SErrorLog::operator==(const SErrorLog& o) const {
    return m_dwLogID == o.m_dwLogID && m_nLogType == o.m_nLogType && m_nLogNo == o.m_nLogNo &&
           m_strLogText == o.m_strLogText;
}

void SErrorLog::Serialize(CArchive& ar, int) {
    if (ar.IsStoring()) {
        ar << m_dwLogID << m_nLogType << m_nLogNo;
        StoreText(ar, m_strLogText);
    } else {
        ar >> m_dwLogID >> m_nLogType >> m_nLogNo;
        LoadText(ar, m_strLogText);
    }
}

void SErrorLog::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion << m_dwLogID << m_nLogType << m_nLogNo;
        StoreText(ar, m_strLogText);
        return;
    }
    int version = 0;
    ar >> version >> m_dwLogID >> m_nLogType;
    if (version >= 11) ar >> m_nLogNo;
    LoadText(ar, m_strLogText);
}

// ---- SObjectErrorLog ----

SErrorLog& SObjectErrorLog::operator=(const SErrorLog& o) {
    if (const auto* other = dynamic_cast<const SObjectErrorLog*>(&o)) return operator=(*other);
    return SErrorLog::operator=(o);
}

SObjectErrorLog& SObjectErrorLog::operator=(const SObjectErrorLog& o) {
    SErrorLog::operator=(o);
    m_nMethod = o.m_nMethod;
    m_dwFirstID = o.m_dwFirstID;
    m_dwSecondID = o.m_dwSecondID;
    return *this;
}

void SObjectErrorLog::Serialize(CArchive& ar, int version) {
    SErrorLog::Serialize(ar, version);
    if (ar.IsStoring())
        ar << m_nMethod << m_dwFirstID << m_dwSecondID;
    else
        ar >> m_nMethod >> m_dwFirstID >> m_dwSecondID;
}

void SObjectErrorLog::SerializeOld(CArchive& ar) {
    SErrorLog::SerializeOld(ar);
    if (ar.IsStoring()) {
        ar << 10 << m_dwFirstID << m_dwSecondID;
        return;
    }
    int version = 0;
    ar >> version >> m_dwFirstID >> m_dwSecondID;
    m_nMethod = 0;
}

// ---- SErrorLogs ----

SErrorLog* SErrorLogs::Duplicate(const SErrorLog* source) {
    std::unique_ptr<CObject> object(source->GetRuntimeClass()->CreateObject());
    auto* copy = dynamic_cast<SErrorLog*>(object.get());
    if (!copy) AfxThrowNotSupportedException();
    *copy = *source;
    object.release();
    return copy;
}

int SErrorLogs::Add(SErrorLog* log) {
    log->m_dwLogID = m_dwNextLogID++;
    return static_cast<int>(SPArray<SErrorLog>::Add(log));
}

void SErrorLogs::Append(const SErrorLogs& other) {
    // Copies first, so that appending a list to itself takes each record once.
    SPArray<SErrorLog> copies;
    try {
        for (INT_PTR i = 0; i < other.GetSize(); ++i) copies.Add(Duplicate(other.m_pData[i]));
    } catch (...) {
        for (INT_PTR i = 0; i < copies.GetSize(); ++i) delete copies[i];
        throw;
    }
    for (INT_PTR i = 0; i < copies.GetSize(); ++i) Add(copies[i]);
}

void SErrorLogs::CopyData(const SErrorLogs* source) {
    if (!source || source == this) return;
    RemoveAll();
    for (INT_PTR i = 0; i < source->GetSize(); ++i) SPArray<SErrorLog>::Add(Duplicate(source->m_pData[i]));
    m_dwNextLogID = source->m_dwNextLogID;
}

bool SErrorLogs::Find(int& index, DWORD id) const {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (m_pData[i]->m_dwLogID == id) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

int SErrorLogs::Find(DWORD id) const {
    int index = 0x7fffffff;
    Find(index, id);
    return index;
}

bool SErrorLogs::GetLog(SErrorLog*& log, DWORD id) const {
    int index = 0;
    if (!Find(index, id)) return false;
    log = m_pData[index];
    return true;
}

SErrorLog* SErrorLogs::operator[](DWORD id) const {
    SErrorLog* log = nullptr;
    GetLog(log, id);
    return log;
}

SArray<int> SErrorLogs::GetIndex(int type) const {
    SArray<int> indexes;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (m_pData[i]->m_nLogType == type) indexes.Add(static_cast<int>(i));
    return indexes;
}

int SErrorLogs::GetIDs(SArray<DWORD>& ids, int type) const {
    ids.RemoveAll();
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (m_pData[i]->m_nLogType == type) ids.Add(m_pData[i]->m_dwLogID);
    return static_cast<int>(ids.GetSize());
}

SArray<DWORD> SErrorLogs::GetIDs(int type) const {
    SArray<DWORD> ids;
    GetIDs(ids, type);
    return ids;
}

void SErrorLogs::RemoveAll() {
    for (INT_PTR i = 0; i < GetSize(); ++i) delete m_pData[i];
    SPArray<SErrorLog>::RemoveAll();
    m_dwNextLogID = 0;
}

void SErrorLogs::RemoveAt(int index) {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    delete m_pData[index];
    SPArray<SErrorLog>::RemoveAt(index);
}

bool SErrorLogs::RemoveAt(DWORD id) {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        if (m_pData[i]->m_dwLogID == id) {
            RemoveAt(static_cast<int>(i));
            return true;
        }
    return false;
}

void SErrorLogs::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion << m_dwNextLogID;
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            ar.WriteClass(m_pData[i]->GetRuntimeClass());
            ar.MapObject(m_pData[i]);
            m_pData[i]->Serialize(ar, kVersion);
        }
        return;
    }
    RemoveAll();
    int version = 0;
    ar >> version >> m_dwNextLogID;
    DWORD_PTR count = 0;
    if (version >= 11) {
        count = ar.ReadCount();
    } else {
        int n = 0;
        ar >> n;
        if (n < 0) AfxThrowArchiveException(CArchiveException::badIndex);
        count = static_cast<DWORD_PTR>(n);
    }
    // Each record takes at least its two-byte class tag.
    ar.CheckCount(count, 2);
    for (DWORD_PTR i = 0; i < count; ++i) {
        std::unique_ptr<CObject> object(ar.ReadClassAndCreate(RUNTIME_CLASS(SErrorLog)));
        auto* log = dynamic_cast<SErrorLog*>(object.get());
        // A null tag would leave a hole in the list that every query reads.
        if (!log) AfxThrowArchiveException(CArchiveException::badClass);
        ar.MapObject(log);
        if (version >= 11)
            log->Serialize(ar, version);
        else
            log->SerializeOld(ar);
        SPArray<SErrorLog>::Add(log);
        object.release();
    }
    if (version < 11) {
        for (INT_PTR i = 0; i < GetSize(); ++i) m_pData[i]->m_dwLogID = static_cast<DWORD>(i);
        m_dwNextLogID = static_cast<DWORD>(GetSize());
    }
}
