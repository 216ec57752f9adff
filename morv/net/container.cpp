#include "morv/net/container.h"

#include <new>
#include <unordered_set>

#include "morv/text.h"
#include "platform/core/exceptions.h"

IMPLEMENT_DYNAMIC(STransferContainer, CObject)
IMPLEMENT_SERIAL(SDWord, CObject, 10)
IMPLEMENT_SERIAL(SText, CObject, 10)

namespace {
// The smallest stored entry: a null marker.
constexpr ULONGLONG kMinEntryBytes = 2;
constexpr const char16_t* kName = u"STransferContainer";
}  // namespace

void STransferContainer::SetAcceptedClasses(const CArray<const CRuntimeClass*, const CRuntimeClass*>& classes) {
    m_accepted.Copy(classes);
}

bool STransferContainer::IsAccepted(const CRuntimeClass* cls) const {
    if (m_accepted.GetSize() == 0) return true;
    for (INT_PTR i = 0; i < m_accepted.GetSize(); ++i)
        if (cls->IsDerivedFrom(m_accepted[i])) return true;
    return false;
}

// One entry: its class tag is read and judged before any object exists, so
// a class outside the accepted list never runs its constructor or reader.
// A reference to an object read before is refused: the container holds
// each object once and owns what it reads.
CObject* STransferContainer::ReadEntry(CArchive& ar) const {
    UINT schema = 0;
    DWORD reference = 0;
    const CRuntimeClass* cls = ar.ReadClass(nullptr, &schema, &reference);
    if (!cls) {
        if (reference != 0) AfxThrowArchiveException(CArchiveException::badIndex, kName);
        return nullptr;
    }
    if (!IsAccepted(cls) || !cls->m_pfnCreateObject) AfxThrowArchiveException(CArchiveException::badClass, kName);
    CObject* object = nullptr;
    try {
        object = cls->CreateObject();
    } catch (std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    if (!object) AfxThrowMemoryException();
    try {
        ar.MapObject(object);
        ar.SetObjectSchema(schema);
        object->Serialize(ar);
    } catch (...) {
        delete object;
        throw;
    }
    ar.SetObjectSchema(static_cast<UINT>(-1));
    return object;
}

void STransferContainer::DeleteObjects() {
    std::unordered_set<CObject*> done;
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
        CObject* p = (*this)[i];
        if (p && done.insert(p).second) delete p;
    }
    RemoveAll();
}

void STransferContainer::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion << m_dwTag << static_cast<int>(GetSize());
        for (INT_PTR i = 0; i < GetSize(); ++i) ar.WriteObject((*this)[i]);
        return;
    }

    int version = 0;
    ar >> version;
    if (version < kVersion) AfxThrowArchiveException(CArchiveException::badSchema, kName);
    ar >> m_dwTag;
    int count = 0;
    ar >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex, kName);
    ar.CheckCount(static_cast<ULONGLONG>(count), kMinEntryBytes);

    // A stream that knows its length has room for every entry, so the list
    // is sized at once; otherwise it grows as the entries arrive.
    const bool measured = ar.IsMeasured();
    RemoveAll();
    if (measured) {
        SetSize(count);
        for (int i = 0; i < count; ++i) (*this)[i] = nullptr;
    }
    std::unordered_set<const CObject*> seen;
    int read = 0;
    try {
        for (; read < count; ++read) {
            CObject* object = ReadEntry(ar);
            if (object && !seen.insert(object).second) AfxThrowArchiveException(CArchiveException::badIndex, kName);
            if (measured)
                (*this)[read] = object;
            else
                Add(object);
        }
    } catch (CException&) {
        for (int i = read - 1; i >= 0; --i) {
            delete (*this)[i];
            (*this)[i] = nullptr;
        }
        throw;
    }
}

DWORD SDWord::Divide(DWORD v) {
    if (v == 0) AfxThrowInvalidArgException();
    return m_dwValue /= v;
}

void SDWord::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_dwValue;
    else
        ar >> m_dwValue;
}

void SText::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CStringA narrow;
        UnicodeToMBSC(narrow, m_strText);
        ar << narrow;
    } else {
        CStringA narrow;
        ar >> narrow;
        m_strText.Empty();
        MBSCToUnicode(m_strText, narrow);
    }
}
