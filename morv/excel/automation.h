// Our stand-in for the pieces of OLE automation that the spreadsheet
// wrappers use: VARIANT values with owned strings and counted interfaces,
// zero-based SAFEARRAYs of VARIANT, the dispatch interface, and a class
// registry by ProgID in place of the system's. Nothing is registered unless
// a program (or a test) registers it, so starting an automation server
// reports "class not registered" here.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/core/types.h"

using VARTYPE = unsigned short;
using BSTR = char16_t*;
using DISPID = LONG;
using LCID = DWORD;
using SCODE = LONG;
using VARIANT_BOOL = short;

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_INT = 22,
    VT_ARRAY = 0x2000,
};

constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000B);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
constexpr HRESULT E_INVALIDARG_AUTOMATION = static_cast<HRESULT>(0x80070057);

enum : WORD { DISPATCH_METHOD = 1, DISPATCH_PROPERTYGET = 2, DISPATCH_PROPERTYPUT = 4 };
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr LCID LOCALE_USER_DEFAULT = 0x400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x800;
enum : DWORD { CLSCTX_INPROC_SERVER = 1, CLSCTX_LOCAL_SERVER = 4 };

struct SAFEARRAY;
class IDispatch;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        short iVal;
        float fltVal;
        double dblVal;
        DATE date;
        BSTR bstrVal;
        IDispatch* pdispVal;
        SCODE scode;
        VARIANT_BOOL boolVal;
        SAFEARRAY* parray;
        int intVal;
        unsigned char padding[16];
    };
};
static_assert(sizeof(VARIANT) == 24, "VARIANT keeps its 64-bit size");

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

struct SAFEARRAY {
    USHORT cDims = 0;
    std::vector<SAFEARRAYBOUND> bounds;  // rgsabound order: the last dimension first
    std::vector<VARIANT> data;
};

struct DISPPARAMS {
    VARIANT* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

extern const IID IID_NULL;
extern const IID IID_IDispatch;

// The late-bound interface of an automation object.
class IDispatch {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetIDsOfNames(const IID& riid, const char16_t** names, UINT count, LCID lcid, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, const IID& riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                           void* excepInfo, UINT* argErr) = 0;

protected:
    virtual ~IDispatch() = default;
};

// ---- strings ----
BSTR SysAllocString(const char16_t* text);
BSTR SysAllocStringLen(const char16_t* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

// ---- values ----
void VariantInit(VARIANT* v);
HRESULT VariantClear(VARIANT* v);
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);

// ---- arrays ----
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds);
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** out);
UINT SafeArrayGetDim(SAFEARRAY* psa);
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT dim, LONG* bound);
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT dim, LONG* bound);
// `indices` in the order of the dimensions (first dimension first).
HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* indices, void* out);
HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* indices, void* value);

// ---- class registry ----
// Registers a factory under a ProgID; a null factory removes it.
void RegisterAutomationClass(const char16_t* progId, std::function<IDispatch*()> factory);
HRESULT CLSIDFromProgID(const char16_t* progId, CLSID* clsid);
HRESULT CoCreateInstance(const CLSID& clsid, void* outer, DWORD context, const IID& iid, void** out);

// ---- owning wrappers ----
class COleVariant : public VARIANT {
public:
    COleVariant() { VariantInit(this); }
    COleVariant(const VARIANT& v) {
        VariantInit(this);
        VariantCopy(this, &v);
    }
    COleVariant(const COleVariant& v) : COleVariant(static_cast<const VARIANT&>(v)) {}
    COleVariant& operator=(const VARIANT& v) {
        if (this != &v) VariantCopy(this, &v);
        return *this;
    }
    COleVariant& operator=(const COleVariant& v) { return *this = static_cast<const VARIANT&>(v); }
    ~COleVariant() { VariantClear(this); }
    void Clear() { VariantClear(this); }
    bool operator==(const VARIANT& v) const;
    bool operator!=(const VARIANT& v) const { return !(*this == v); }
};

class COleSafeArray : public VARIANT {
public:
    COleSafeArray() { VariantInit(this); }
    COleSafeArray(const COleSafeArray& o) {
        VariantInit(this);
        VariantCopy(this, &o);
    }
    COleSafeArray& operator=(const COleSafeArray& o) {
        if (this != &o) VariantCopy(this, &o);
        return *this;
    }
    ~COleSafeArray() { VariantClear(this); }
    void Clear() { VariantClear(this); }
    // Creates a zero-based array of VARIANT anew; sizes first dimension first.
    void CreateVariant(UINT dims, const ULONG* sizes);
    UINT GetDim() const { return vt == (VT_ARRAY | VT_VARIANT) && parray ? SafeArrayGetDim(parray) : 0; }
};
