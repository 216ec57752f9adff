#include "drawkit/plan/archive.h"

#include <memory>

#include "drawkit/plan/document.h"

namespace {
constexpr const char16_t* kObjectHeader = u"KivPlan";
constexpr const char16_t* kCompactHeader = u"KVC300";
}  // namespace

SPlanArchive::SPlanArchive(CFile* file, UINT mode, int format, int second, int bufSize)
    : CArchive(file, mode, bufSize), m_nFormat(format), m_nSecond(second) {}

bool SPlanArchive::WriteData(SDrawkit* document) {
    if (!document || (m_nFormat != kObjectFormat && m_nFormat != kCompactFormat)) return false;
    // Transfer files never carry the plan's IDs and name.
    struct TypeGuard {
        SDrawkit* doc;
        int type;
        ~TypeGuard() { doc->SetType(type); }
    } guard{document, document->GetType()};
    document->SetType(1);
    if (m_nFormat == kObjectFormat) {
        *this << CString(kObjectHeader);
        CArchive::WriteObject(document);
    } else {
        *this << CString(kCompactHeader);
        document->Write(*this);
    }
    return true;
}

bool SPlanArchive::ReadData(SDrawkit*& document) {
    document = nullptr;
    CString header;
    *this >> header;
    if (header == kObjectHeader) {
        m_nFormat = kObjectFormat;
        CObject* object = CArchive::ReadObject(RUNTIME_CLASS(SDrawkit));
        document = static_cast<SDrawkit*>(object);
        return true;
    }
    if (header == kCompactHeader) {
        m_nFormat = kCompactFormat;
        auto doc = std::make_unique<SDrawkit>();
        doc->Read(*this);
        document = doc.release();
        return true;
    }
    return false;
}
