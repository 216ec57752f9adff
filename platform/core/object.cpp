#include "platform/core/object.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/archive.h"

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFFu, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    if (pBaseClass == nullptr) return false;
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass) return true;
    return false;
}

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, const CRuntimeClass*, std::less<>> byName;
};

Registry& TheRegistry() {
    static Registry* r = new Registry;  // never destroyed: libraries unload in any order
    return *r;
}

}  // namespace

bool CRuntimeClass::Register(const CRuntimeClass* pClass) {
    if (pClass == nullptr || pClass->m_lpszClassName == nullptr) return false;
    size_t n = std::strlen(pClass->m_lpszClassName);
    if (n == 0 || n >= 64) return false;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> g(r.lock);
    auto [it, inserted] = r.byName.emplace(pClass->m_lpszClassName, pClass);
    return inserted || it->second == pClass;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* name, size_t length) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.byName.find(std::string_view(name, length));
    return it == r.byName.end() ? nullptr : it->second;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName) {
    return lpszClassName ? FromName(lpszClassName, std::strlen(lpszClassName)) : nullptr;
}

platform::ClassRegistrar::ClassRegistrar(const CRuntimeClass* pClass) {
    if (!CRuntimeClass::Register(pClass)) {
        std::fprintf(stderr, "storable class \"%s\" is registered twice or has an invalid name\n",
                     pClass && pClass->m_lpszClassName ? pClass->m_lpszClassName : "");
        std::abort();
    }
}
