#include "morv/excel/xlobject.h"

#include <cstdarg>
#include <vector>

#include "morv/text.h"

namespace {

SXlValue MakeMissing() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return SXlValue(v);
}

void SetText(VARIANT& v, const char16_t* text) {
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text != nullptr ? text : u"");
}

}  // namespace

const SXlValue SXlValue::Missing = MakeMissing();

SXlValue::SXlValue(const CStringA& text) {
    CStringW w;
    MBSCToUnicode(w, text.GetString());
    SetText(*this, w.GetString());
}
SXlValue::SXlValue(const char* text) : SXlValue(CStringA(text != nullptr ? text : "")) {}
SXlValue::SXlValue(const CStringW& text) { SetText(*this, text.GetString()); }
SXlValue::SXlValue(const char16_t* text) { SetText(*this, text); }
SXlValue::SXlValue(unsigned char v) {
    vt = VT_UI1;
    bVal = v;
}
SXlValue::SXlValue(short v) {
    vt = VT_I2;
    iVal = v;
}
SXlValue::SXlValue(int v) {
    vt = VT_INT;
    intVal = v;
}
SXlValue::SXlValue(long v) {
    vt = VT_I4;
    lVal = static_cast<LONG>(v);
}
SXlValue::SXlValue(unsigned long v) {
    vt = VT_I4;
    lVal = static_cast<LONG>(v);
}
SXlValue::SXlValue(double v) {
    vt = VT_R8;
    dblVal = v;
}
SXlValue::SXlValue(const COleDateTime& v) {
    vt = VT_DATE;
    date = static_cast<DATE>(v);
}

SXlValue::SXlValue(SXlObject* parent, const char16_t* member, VARIANT* argument) {
    if (parent == nullptr) return;
    VARIANT result;
    VariantInit(&result);
    const long hr = argument != nullptr ? parent->AutoWrapEx(DISPATCH_PROPERTYGET, &result, member, 1, *argument)
                                        : parent->AutoWrapEx(DISPATCH_PROPERTYGET, &result, member, 0);
    if (hr >= 0) *static_cast<VARIANT*>(this) = result;  // takes over what the call returned
    else VariantClear(&result);
}

SXlValue::operator int() const {
    switch (vt) {
        case VT_I2: return iVal;
        case VT_I1: return static_cast<signed char>(bVal);
        default: return lVal;
    }
}

SXlValue::operator unsigned int() const {
    switch (vt) {
        case VT_UI1: return bVal;
        case VT_UI2: return static_cast<unsigned short>(iVal);
        default: return static_cast<unsigned int>(lVal);
    }
}

SXlValue::operator COleDateTime() const {
    COleDateTime d;
    d = COleDateTime(static_cast<DATE>(dblVal));
    d.SetStatus(COleDateTime::valid);
    return d;
}

long SXlObject::Invoke(int kind, VARIANT* result, const char16_t* member, const VARIANT* args, int count) {
    if (!HoldsObject()) return S_FALSE;
    IDispatch* disp = pdispVal;
    std::vector<VARIANT> list(args, args + count);
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{list.empty() ? nullptr : list.data(), nullptr, static_cast<UINT>(count), 0};
    if (kind & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    DISPID id = 0;
    const char16_t* names[] = {member};
    const HRESULT hr = disp->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (hr < 0) return hr;
    return disp->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, static_cast<WORD>(kind), &params, result, nullptr,
                        nullptr);
}

long SXlObject::AutoWrapEx(int kind, VARIANT* result, const char16_t* member, int count, ...) {
    std::vector<VARIANT> args(static_cast<size_t>(count < 0 ? 0 : count));
    va_list ap;
    va_start(ap, count);
    for (VARIANT& v : args) v = va_arg(ap, VARIANT);
    va_end(ap);
    return Invoke(kind, result, member, args.data(), static_cast<int>(args.size()));
}

long SXlObject::AutoWrap(int kind, VARIANT* result, const char16_t* member) {
    return Invoke(kind, result, member, nullptr, 0);
}

long SXlObject::AutoWrap(int kind, VARIANT* result, const char16_t* member, SXlValue argument) {
    const long hr = Invoke(kind, result, member, &argument, 1);
    argument.Clear();
    return hr;
}

long SXlObject::GetLong(const char16_t* member) { return SXlValue(this, member).lVal; }

bool SXlObject::SetLong(const char16_t* member, long value) {
    return AutoWrap(DISPATCH_PROPERTYPUT, nullptr, member, SXlValue(value)) >= 0;
}

// ---- properties ----

SXlProperty::SXlProperty(SXlObject* owner, const char16_t* member)
    : SXlValue(owner, member), m_pOwner(owner), m_pszName(member) {}

SXlProperty& SXlProperty::operator=(const SXlProperty& o) {
    SXlValue::operator=(o);
    m_pOwner = o.m_pOwner;
    m_pszName = o.m_pszName;
    return *this;
}

void SXlProperty::Initialize(SXlObject* owner, const char16_t* member) {
    m_pOwner = owner;
    m_pszName = member;
}

SXlValue& SXlProperty::operator=(const SXlValue& value) {
    const long hr = m_pOwner != nullptr ? m_pOwner->AutoWrap(DISPATCH_PROPERTYPUT, nullptr, m_pszName, value) : S_FALSE;
    if (hr >= 0) SXlValue::operator=(value);
    return *this;
}

// ---- arrays ----

void SXlValueArray::SetSize(int n) {
    const ULONG sizes[] = {static_cast<ULONG>(n < 0 ? 0 : n)};
    CreateVariant(1, sizes);
}

int SXlValueArray::GetSize() const {
    if (GetDim() != 1) return 0;
    LONG ub = -1;
    SafeArrayGetUBound(parray, 1, &ub);
    return ub + 1;
}

bool SXlValueArray::GetValue(int i, VARIANT* out) const {
    const LONG idx[] = {i};
    return GetDim() == 1 && SafeArrayGetElement(parray, idx, out) >= 0;
}

bool SXlValueArray::SetValue(int i, const VARIANT* value) {
    const LONG idx[] = {i};
    return GetDim() == 1 && SafeArrayPutElement(parray, idx, const_cast<VARIANT*>(value)) >= 0;
}
bool SXlValueArray::SetValue(int i, const SXlValue& value) { return SetValue(i, static_cast<const VARIANT*>(&value)); }
bool SXlValueArray::SetValue(int i, SXlValue&& value) {
    const bool ok = SetValue(i, static_cast<const VARIANT*>(&value));
    value.Clear();
    return ok;
}

void SXlValueRange::SetSize(int a, int b) {
    const ULONG sizes[] = {static_cast<ULONG>(b < 0 ? 0 : b), static_cast<ULONG>(a < 0 ? 0 : a)};
    CreateVariant(2, sizes);
}

CSize SXlValueRange::GetSize() const {
    const UINT dims = GetDim();
    LONG first = -1, second = -1;
    if (dims == 1) {
        SafeArrayGetUBound(parray, 1, &first);
        return CSize(0, first + 1);
    }
    if (dims != 2) return CSize(0, 0);
    SafeArrayGetUBound(parray, 1, &first);
    SafeArrayGetUBound(parray, 2, &second);
    return CSize(second + 1, first + 1);
}

bool SXlValueRange::GetValue(int p, int q, VARIANT* out) const {
    const LONG idx[] = {p, q};
    return GetDim() == 2 && SafeArrayGetElement(parray, idx, out) >= 0;
}

bool SXlValueRange::SetValue(int p, int q, const VARIANT* value) {
    const LONG idx[] = {p, q};
    return GetDim() == 2 && SafeArrayPutElement(parray, idx, const_cast<VARIANT*>(value)) >= 0;
}
bool SXlValueRange::SetValue(int p, int q, const SXlValue& value) {
    return SetValue(p, q, static_cast<const VARIANT*>(&value));
}
bool SXlValueRange::SetValue(int p, int q, SXlValue&& value) {
    const bool ok = SetValue(p, q, static_cast<const VARIANT*>(&value));
    value.Clear();
    return ok;
}
