#include "morv/excel/automation.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex g_registryMutex;
std::map<std::u16string, std::pair<CLSID, std::function<IDispatch*()>>>& Registry() {
    static std::map<std::u16string, std::pair<CLSID, std::function<IDispatch*()>>> registry;
    return registry;
}
uint32_t g_nextClass = 1;

// A ProgID keeps its class ID once given, as in the system's registry, so a
// class ID looked up earlier stays valid when the class is registered again.
CLSID ClassIdOf(const std::u16string& progId) {
    static std::map<std::u16string, CLSID> ids;
    auto it = ids.find(progId);
    if (it != ids.end()) return it->second;
    CLSID id{};
    id.Data1 = g_nextClass++;
    id.Data2 = 0x4b49;  // marks classes of this registry
    ids.emplace(progId, id);
    return id;
}

}  // namespace

const IID IID_NULL{};
const IID IID_IDispatch{0x00020400, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// ---- strings: the length in bytes stands before the characters ----

BSTR SysAllocStringLen(const char16_t* text, UINT length) {
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(uint32_t) + (length + 1) * sizeof(char16_t)));
    if (block == nullptr) return nullptr;
    const uint32_t bytes = length * sizeof(char16_t);
    std::memcpy(block, &bytes, sizeof bytes);
    auto* chars = reinterpret_cast<char16_t*>(block + sizeof(uint32_t));
    if (text != nullptr) std::memcpy(chars, text, length * sizeof(char16_t));
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const char16_t* text) {
    if (text == nullptr) return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(std::char_traits<char16_t>::length(text)));
}

void SysFreeString(BSTR text) {
    if (text != nullptr) std::free(reinterpret_cast<unsigned char*>(text) - sizeof(uint32_t));
}

UINT SysStringLen(BSTR text) {
    if (text == nullptr) return 0;
    uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - sizeof(uint32_t), sizeof bytes);
    return bytes / sizeof(char16_t);
}

// ---- values ----

void VariantInit(VARIANT* v) { std::memset(static_cast<void*>(v), 0, sizeof(VARIANT)); }

HRESULT VariantClear(VARIANT* v) {
    if (v == nullptr) return E_INVALIDARG_AUTOMATION;
    if (v->vt == VT_BSTR) {
        SysFreeString(v->bstrVal);
    } else if (v->vt == VT_DISPATCH) {
        if (v->pdispVal != nullptr) v->pdispVal->Release();
    } else if (v->vt & VT_ARRAY) {
        SafeArrayDestroy(v->parray);
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
    if (dest == nullptr || src == nullptr) return E_INVALIDARG_AUTOMATION;
    VARIANT copy = *src;
    if (src->vt == VT_BSTR) {
        copy.bstrVal = src->bstrVal != nullptr ? SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal)) : nullptr;
    } else if (src->vt == VT_DISPATCH) {
        if (src->pdispVal != nullptr) src->pdispVal->AddRef();
    } else if ((src->vt & VT_ARRAY) && src->parray != nullptr) {
        SAFEARRAY* a = nullptr;
        SafeArrayCopy(src->parray, &a);
        copy.parray = a;
    }
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}

// ---- arrays ----

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds) {
    if (vt != VT_VARIANT || dims == 0 || bounds == nullptr) return nullptr;
    auto* a = new SAFEARRAY;
    a->cDims = static_cast<USHORT>(dims);
    size_t total = 1;
    // The bounds come first dimension first; they are kept last first.
    for (UINT d = dims; d-- > 0;) {
        a->bounds.push_back(bounds[d]);
        total *= bounds[d].cElements;
    }
    a->data.resize(total);
    for (VARIANT& v : a->data) VariantInit(&v);
    return a;
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
    if (psa == nullptr) return S_OK;
    for (VARIANT& v : psa->data) VariantClear(&v);
    delete psa;
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** out) {
    if (psa == nullptr || out == nullptr) return E_INVALIDARG_AUTOMATION;
    auto* a = new SAFEARRAY;
    a->cDims = psa->cDims;
    a->bounds = psa->bounds;
    a->data.resize(psa->data.size());
    for (size_t i = 0; i < a->data.size(); ++i) {
        VariantInit(&a->data[i]);
        VariantCopy(&a->data[i], &psa->data[i]);
    }
    *out = a;
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa != nullptr ? psa->cDims : 0; }

namespace {
const SAFEARRAYBOUND* Bound(SAFEARRAY* psa, UINT dim) {
    if (psa == nullptr || dim < 1 || dim > psa->cDims) return nullptr;
    return &psa->bounds[psa->cDims - dim];
}

VARIANT* Element(SAFEARRAY* psa, const LONG* indices) {
    if (psa == nullptr || indices == nullptr) return nullptr;
    size_t offset = 0;
    // The first dimension varies fastest.
    for (UINT d = psa->cDims; d >= 1; --d) {
        const SAFEARRAYBOUND* b = Bound(psa, d);
        const LONG i = indices[d - 1] - b->lLbound;
        if (i < 0 || static_cast<ULONG>(i) >= b->cElements) return nullptr;
        offset = offset * b->cElements + static_cast<size_t>(i);
    }
    return &psa->data[offset];
}
}  // namespace

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT dim, LONG* bound) {
    const SAFEARRAYBOUND* b = Bound(psa, dim);
    if (b == nullptr || bound == nullptr) return DISP_E_BADINDEX;
    *bound = b->lLbound + static_cast<LONG>(b->cElements) - 1;
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT dim, LONG* bound) {
    const SAFEARRAYBOUND* b = Bound(psa, dim);
    if (b == nullptr || bound == nullptr) return DISP_E_BADINDEX;
    *bound = b->lLbound;
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* indices, void* out) {
    VARIANT* e = Element(psa, indices);
    if (e == nullptr || out == nullptr) return DISP_E_BADINDEX;
    auto* v = static_cast<VARIANT*>(out);
    VariantInit(v);
    return VariantCopy(v, e);
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* indices, void* value) {
    VARIANT* e = Element(psa, indices);
    if (e == nullptr || value == nullptr) return DISP_E_BADINDEX;
    return VariantCopy(e, static_cast<const VARIANT*>(value));
}

// ---- registry ----

void RegisterAutomationClass(const char16_t* progId, std::function<IDispatch*()> factory) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto& reg = Registry();
    if (!factory) {
        reg.erase(progId);
        return;
    }
    auto it = reg.find(progId);
    if (it != reg.end()) {
        it->second.second = std::move(factory);
        return;
    }
    reg.emplace(progId, std::make_pair(ClassIdOf(progId), std::move(factory)));
}

HRESULT CLSIDFromProgID(const char16_t* progId, CLSID* clsid) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    if (progId == nullptr || clsid == nullptr) return E_INVALIDARG_AUTOMATION;
    auto it = Registry().find(progId);
    if (it == Registry().end()) return REGDB_E_CLASSNOTREG;
    *clsid = it->second.first;
    return S_OK;
}

HRESULT CoCreateInstance(const CLSID& clsid, void*, DWORD, const IID&, void** out) {
    if (out == nullptr) return E_INVALIDARG_AUTOMATION;
    *out = nullptr;
    std::function<IDispatch*()> factory;
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        for (auto& [name, entry] : Registry())
            if (entry.first == clsid) factory = entry.second;
    }
    if (!factory) return REGDB_E_CLASSNOTREG;
    IDispatch* object = factory();
    if (object == nullptr) return REGDB_E_CLASSNOTREG;
    *out = object;
    return S_OK;
}

// ---- wrappers ----

bool COleVariant::operator==(const VARIANT& v) const {
    if (vt != v.vt) return false;
    switch (vt) {
        case VT_EMPTY:
        case VT_NULL: return true;
        case VT_BSTR: {
            const UINT n = SysStringLen(bstrVal);
            return n == SysStringLen(v.bstrVal) && (n == 0 || std::memcmp(bstrVal, v.bstrVal, n * 2) == 0);
        }
        case VT_R8:
        case VT_DATE: return dblVal == v.dblVal;
        case VT_R4: return fltVal == v.fltVal;
        case VT_DISPATCH: return pdispVal == v.pdispVal;
        case VT_I2:
        case VT_BOOL: return iVal == v.iVal;
        case VT_UI1:
        case VT_I1: return bVal == v.bVal;
        default:
            if (vt & VT_ARRAY) return parray == v.parray;
            return lVal == v.lVal;
    }
}

void COleSafeArray::CreateVariant(UINT dims, const ULONG* sizes) {
    Clear();
    std::vector<SAFEARRAYBOUND> bounds(dims);
    for (UINT i = 0; i < dims; ++i) bounds[i] = {sizes[i], 0};
    parray = SafeArrayCreate(VT_VARIANT, dims, bounds.data());
    if (parray != nullptr) vt = VT_ARRAY | VT_VARIANT;
}
