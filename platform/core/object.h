// Run-time class information, dynamic creation and the process-wide registry
// of storable classes.
//
// Every stored class derives from CObject and declares itself with one of
// three pairs of macros:
//   DECLARE_DYNAMIC / IMPLEMENT_DYNAMIC(cls, base)                class name and base only
//   DECLARE_DYNCREATE / IMPLEMENT_DYNCREATE(cls, base)            also creatable by name
//   DECLARE_SERIAL / IMPLEMENT_SERIAL(cls, base, schema)          creatable, stored in
//                                                                 archives, registered by name
// A serial class also gets `operator>>(CArchive&, cls*&)`, which refuses an
// object of any class not derived from cls.
#pragma once

#include "platform/core/types.h"

class CObject;
class CArchive;

// The schema bit that lets a class read older stored schemas; the class asks
// the archive for the stored one (CArchive::GetObjectSchema) while it loads.
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

struct CRuntimeClass {
    const char* m_lpszClassName;        // ASCII, shorter than 64 bytes
    int m_nObjectSize;
    UINT m_wSchema;                     // 0xFFFF for classes that are not stored
    CObject* (*m_pfnCreateObject)();    // null when the class cannot be created by name
    const CRuntimeClass* m_pBaseClass;  // null for CObject

    CObject* CreateObject() const;  // null when not creatable
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    bool IsSerializable() const { return m_wSchema != 0xFFFF; }

    // The registry of serial classes. Register is idempotent for the same
    // class; a different class under a registered name is refused (false).
    static bool Register(const CRuntimeClass* pClass);
    // Null when no class of that name is registered.
    static const CRuntimeClass* FromName(const char* lpszClassName);
    static const CRuntimeClass* FromName(const char* name, size_t length);
};

namespace platform {
// Used by IMPLEMENT_SERIAL: registers at library load and reports a clash of
// names on stderr before aborting, since two classes behind one stored name
// would make archives ambiguous.
struct ClassRegistrar {
    explicit ClassRegistrar(const CRuntimeClass* pClass);
};
}  // namespace platform

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    // Stores or loads the object's fields; the base form does nothing.
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* pClass) const;
    bool IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                  \
public:                                                              \
    static const CRuntimeClass class##class_name;                    \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)    \
    DECLARE_DYNCREATE(class_name)     \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define KIV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                      \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                         (wSchema), (pfnNew), RUNTIME_CLASS(base_class_name)}; \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    KIV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFFu, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)              \
    CObject* class_name::CreateObject() { return new class_name; }   \
    KIV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFFu, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                      \
    CObject* class_name::CreateObject() { return new class_name; }                                  \
    KIV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, (wSchema), class_name::CreateObject)    \
    static const ::platform::ClassRegistrar kivRegistrar_##class_name(RUNTIME_CLASS(class_name));  \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb) {                                        \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));                   \
        return ar;                                                                                  \
    }
