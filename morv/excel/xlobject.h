// The frame of the spreadsheet automation wrappers: values, objects called
// late-bound by member name, properties that read at construction and write
// on assignment, and arrays for block transfers.
#pragma once

#include "morv/excel/automation.h"
#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/core/types.h"

class SXlObject;

class SXlValue : public COleVariant {
public:
    static const SXlValue Missing;  // an optional argument left out

    SXlValue() = default;
    SXlValue(const CStringA& text);
    SXlValue(const char* text);
    SXlValue(const CStringW& text);
    SXlValue(const char16_t* text);
    SXlValue(unsigned char v);
    SXlValue(short v);
    SXlValue(int v);
    SXlValue(long v);
    SXlValue(unsigned long v);
    SXlValue(double v);
    SXlValue(const COleDateTime& v);
    SXlValue(const VARIANT& v) : COleVariant(v) {}
    SXlValue(const VARIANT* v) : COleVariant(*v) {}
    SXlValue(const SXlValue& v) = default;
    SXlValue& operator=(const SXlValue& v) = default;
    // The member of `parent` read as a property; empty when the read fails.
    SXlValue(SXlObject* parent, const char16_t* member, VARIANT* argument = nullptr);

    bool IsEmpty() const { return vt == VT_EMPTY; }

    // The value field read as the type asked for; no conversion between types.
    operator int() const;
    operator unsigned int() const;
    operator char() const { return static_cast<char>(bVal); }
    operator unsigned char() const { return bVal; }
    operator short() const { return iVal; }
    operator unsigned short() const { return static_cast<unsigned short>(iVal); }
    // `long` keeps the 32-bit width of the original platform.
    operator long() const { return lVal; }
    operator unsigned long() const { return static_cast<ULONG>(lVal); }
    operator float() const { return fltVal; }
    operator double() const { return dblVal; }
    operator long long() const { return llVal; }
    operator unsigned long long() const { return static_cast<unsigned long long>(llVal); }
    operator const char16_t*() const { return bstrVal; }
    operator bool() const { return iVal != 0; }
    operator COleDateTime() const;
};

class SXlObject : public SXlValue {
public:
    SXlObject() = default;
    SXlObject(const SXlObject&) = default;
    SXlObject& operator=(const SXlObject&) = default;
    SXlObject(SXlObject* parent, const char16_t* member, VARIANT* argument = nullptr)
        : SXlValue(parent, member, argument) {}

    // Calls a member; the `count` arguments are VARIANTs, given last one
    // first. 1 (S_FALSE) when no object is held.
    long AutoWrapEx(int kind, VARIANT* result, const char16_t* member, int count, ...);
    long AutoWrap(int kind, VARIANT* result, const char16_t* member);
    // One argument, cleared afterwards.
    long AutoWrap(int kind, VARIANT* result, const char16_t* member, SXlValue argument);

    SXlObject Parent() { return SXlObject(this, u"Parent"); }

protected:
    bool HoldsObject() const { return vt == VT_DISPATCH && pdispVal != nullptr; }
    long Invoke(int kind, VARIANT* result, const char16_t* member, const VARIANT* args, int count);
    // The 32-bit field of a property (0 when the read fails), and a VT_I4 write.
    long GetLong(const char16_t* member);
    bool SetLong(const char16_t* member, long value);
};

class SXlProperty : public SXlValue {
public:
    SXlProperty() = default;
    SXlProperty(SXlObject* owner, const char16_t* member);
    // The copy is bound to the same property but holds no value.
    SXlProperty(const SXlProperty& o) : SXlValue(), m_pOwner(o.m_pOwner), m_pszName(o.m_pszName) {}
    SXlProperty& operator=(const SXlProperty& o);
    void Initialize(SXlObject* owner, const char16_t* member);
    // Writes the property; the held value changes only when the write succeeded.
    SXlValue& operator=(const SXlValue& value);

private:
    SXlObject* m_pOwner = nullptr;
    const char16_t* m_pszName = nullptr;
};

class SXlValueArray : public COleSafeArray {
public:
    SXlValueArray() = default;
    explicit SXlValueArray(int n) { SetSize(n); }
    SXlValueArray(const COleSafeArray&) {}
    SXlValueArray(const SXlValueArray&) = default;
    SXlValueArray& operator=(const SXlValueArray&) = default;
    SXlValueArray& operator=(const COleSafeArray&) { return *this; }

    void SetSize(int n);
    int GetSize() const;
    bool GetValue(int i, VARIANT* out) const;
    bool SetValue(int i, const SXlValue& value);
    bool SetValue(int i, const VARIANT* value);
    bool SetValue(int i, SXlValue&& value);
    operator SXlValue&() { return static_cast<SXlValue&>(static_cast<VARIANT&>(*this)); }
};

class SXlValueRange : public COleSafeArray {
public:
    SXlValueRange() = default;
    SXlValueRange(int a, int b) { SetSize(a, b); }
    SXlValueRange(const COleSafeArray&) {}
    SXlValueRange(const SXlValueRange&) = default;
    SXlValueRange& operator=(const SXlValueRange&) = default;
    SXlValueRange& operator=(const COleSafeArray&) { return *this; }

    // The first dimension holds b elements, the second a.
    void SetSize(int a, int b);
    // cx: elements of the second dimension; cy: of the first.
    CSize GetSize() const;
    bool GetValue(int p, int q, VARIANT* out) const;
    bool SetValue(int p, int q, const SXlValue& value);
    bool SetValue(int p, int q, const VARIANT* value);
    bool SetValue(int p, int q, SXlValue&& value);
    operator SXlValue&() { return static_cast<SXlValue&>(static_cast<VARIANT&>(*this)); }
};
