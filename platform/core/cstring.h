// CStringW (UTF-16 code units) and CStringA (bytes; CP932 text by convention).
//
// Representation: one pointer to the characters of a heap block that starts
// with a small header (length, capacity). The empty string points at a shared
// static block. Nothing points into the object itself, so a string may be
// moved as raw bytes (arrays relocate their elements that way).
//
// Conversions between the two widths always go through code page 932,
// whatever the process locale.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/types.h"

class CStringA;
class CStringW;

// ---- char16_t helpers (glibc's wcs* assume a 4-byte wchar_t) ---------------
size_t wcslen16(const char16_t* s);
int wcscmp16(const char16_t* a, const char16_t* b);
int wcsncmp16(const char16_t* a, const char16_t* b, size_t n);
// Copies at most size-1 units and always terminates (when size > 0).
void wcscpy16_s(char16_t* dst, size_t size, const char16_t* src);
void strcpy_s8(char* dst, size_t size, const char* src);

// ---- formatting arguments ---------------------------------------------------
// Format is a variadic template: each argument is captured as a FormatArg and
// handed to one formatter that follows the printf rules of the original C
// runtime (see format.cpp).
namespace kivfmt {

struct Arg {
    enum Kind : uint8_t { Int, UInt, Double, StrA, StrW, Ptr } kind;
    uint8_t size;  // bytes of the integer argument (1, 2, 4, 8)
    union {
        int64_t i;
        uint64_t u;
        double d;
        const char* a;
        const char16_t* w;
        const void* p;
    };
};

template <typename T>
Arg MakeArg(const T& v);

// Appends the formatted text to `out`.
void FormatArgs(CStringW& out, const char16_t* fmt, const Arg* args, int count);
void FormatArgs(CStringA& out, const char* fmt, const Arg* args, int count);
// C variable arguments: the conversions decide what is fetched.
void FormatVa(CStringW& out, const char16_t* fmt, va_list args);
void FormatVa(CStringA& out, const char* fmt, va_list args);

}  // namespace kivfmt

// ---- the string template ---------------------------------------------------
template <typename Ch, typename Self>
class CStringT {
public:
    using XCHAR = Ch;
    using PXSTR = Ch*;
    using PCXSTR = const Ch*;

    CStringT();
    CStringT(const CStringT& s);
    CStringT(CStringT&& s) noexcept;
    CStringT(const Ch* s);
    CStringT(const Ch* s, int length);
    CStringT(Ch ch, int repeat);
    ~CStringT();

    CStringT& operator=(const CStringT& s);
    CStringT& operator=(CStringT&& s) noexcept;

    // ---- size and access
    int GetLength() const { return Header()->length; }
    bool IsEmpty() const { return GetLength() == 0; }
    void Empty();
    // GetAt(GetLength()) gives the terminating NUL; other out-of-range
    // indexes raise CInvalidArgException.
    Ch GetAt(int index) const;
    void SetAt(int index, Ch ch);
    Ch operator[](int index) const { return GetAt(index); }
    operator const Ch*() const { return m_pszData; }
    const Ch* GetString() const { return m_pszData; }
    std::basic_string_view<Ch> View() const { return {m_pszData, static_cast<size_t>(GetLength())}; }

    // ---- assignment and concatenation
    Self& operator=(const Ch* s);
    Self& operator=(Ch ch);
    Self& operator+=(const CStringT& s);
    Self& operator+=(const Ch* s);
    Self& operator+=(Ch ch);
    void SetString(const Ch* s);
    void SetString(const Ch* s, int length);
    void Append(const Ch* s);
    void Append(const Ch* s, int length);
    void Append(const CStringT& s) { Append(s.m_pszData, s.GetLength()); }
    void AppendChar(Ch ch);

    // ---- comparison: ordinal by code unit (bytes unsigned); NoCase folds ASCII
    int Compare(const Ch* s) const;
    int CompareNoCase(const Ch* s) const;
    int Collate(const Ch* s) const { return Compare(s); }
    int CollateNoCase(const Ch* s) const { return CompareNoCase(s); }

    // ---- search: -1 when absent or when start is beyond the end
    int Find(Ch ch, int start = 0) const;
    int Find(const Ch* sub, int start = 0) const;
    int ReverseFind(Ch ch) const;
    int FindOneOf(const Ch* set) const;

    // ---- extraction: counts and starts are clamped to the text
    Self Left(int count) const;
    Self Mid(int first) const;
    Self Mid(int first, int count) const;
    Self Right(int count) const;
    Self SpanIncluding(const Ch* set) const;
    Self SpanExcluding(const Ch* set) const;
    // Skips leading delimiters; at the end returns empty and sets start to -1.
    Self Tokenize(const Ch* delimiters, int& start) const;

    // ---- editing: these return the new length or the count of changes
    int Insert(int index, Ch ch);
    int Insert(int index, const Ch* s);
    int Delete(int index, int count = 1);
    int Replace(Ch oldCh, Ch newCh);
    int Replace(const Ch* oldText, const Ch* newText);
    int Remove(Ch ch);
    Self& Trim();
    Self& Trim(Ch ch);
    Self& Trim(const Ch* set);
    Self& TrimLeft();
    Self& TrimLeft(Ch ch);
    Self& TrimLeft(const Ch* set);
    Self& TrimRight();
    Self& TrimRight(Ch ch);
    Self& TrimRight(const Ch* set);
    Self& MakeUpper();  // ASCII letters only
    Self& MakeLower();
    Self& MakeReverse();
    void Truncate(int length);

    // ---- buffer access: callers write at most `minLength` characters
    Ch* GetBuffer();
    Ch* GetBuffer(int minLength);
    Ch* GetBufferSetLength(int length);
    // length -1: up to the first NUL (never beyond the buffer's capacity)
    void ReleaseBuffer(int newLength = -1);
    void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
    void Preallocate(int length);
    void FreeExtra() {}
    int GetAllocLength() const { return Header()->capacity; }

    // ---- formatting (printf rules of the original C runtime)
    template <typename... Args>
    void Format(const Ch* fmt, const Args&... args) {
        Empty();
        AppendFormat(fmt, args...);
    }
    // The format is the string resource `formatId` (empty when it is absent).
    template <typename... Args>
    void Format(UINT formatId, const Args&... args) {
        Self format;
        Empty();
        if (format.LoadString(formatId)) AppendFormat(format.GetString(), args...);
    }
    template <typename... Args>
    void AppendFormat(const Ch* fmt, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            kivfmt::FormatArgs(static_cast<Self&>(*this), fmt, nullptr, 0);
        } else {
            const kivfmt::Arg list[] = {kivfmt::MakeArg(args)...};
            kivfmt::FormatArgs(static_cast<Self&>(*this), fmt, list, static_cast<int>(sizeof...(Args)));
        }
    }
    void FormatV(const Ch* fmt, va_list args);
    void AppendFormatV(const Ch* fmt, va_list args);

    // Loads the text of a string resource registered with
    // RegisterStringResource; false (and the string unchanged) when absent.
    bool LoadString(UINT id);

    // UTF-8 for operating-system calls.
    std::string ToUtf8() const;

    // ---- operators as hidden friends
    friend bool operator==(const Self& a, const Self& b) { return a.GetLength() == b.GetLength() && a.Compare(b.m_pszData) == 0; }
    friend bool operator==(const Self& a, const Ch* b) { return a.Compare(b) == 0; }
    friend bool operator==(const Ch* a, const Self& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const Self& a, const Self& b) { return !(a == b); }
    friend bool operator!=(const Self& a, const Ch* b) { return a.Compare(b) != 0; }
    friend bool operator!=(const Ch* a, const Self& b) { return b.Compare(a) != 0; }
    friend bool operator<(const Self& a, const Self& b) { return a.Compare(b.m_pszData) < 0; }
    friend bool operator<(const Self& a, const Ch* b) { return a.Compare(b) < 0; }
    friend bool operator<(const Ch* a, const Self& b) { return b.Compare(a) > 0; }
    friend bool operator>(const Self& a, const Self& b) { return a.Compare(b.m_pszData) > 0; }
    friend bool operator>(const Self& a, const Ch* b) { return a.Compare(b) > 0; }
    friend bool operator<=(const Self& a, const Self& b) { return a.Compare(b.m_pszData) <= 0; }
    friend bool operator>=(const Self& a, const Self& b) { return a.Compare(b.m_pszData) >= 0; }
    friend Self operator+(const Self& a, const Self& b) { Self r(a); r.Append(b); return r; }
    friend Self operator+(const Self& a, const Ch* b) { Self r(a); r.Append(b); return r; }
    friend Self operator+(const Ch* a, const Self& b) { Self r(a); r.Append(b); return r; }
    friend Self operator+(const Self& a, Ch b) { Self r(a); r.AppendChar(b); return r; }
    friend Self operator+(Ch a, const Self& b) { Self r(a, 1); r.Append(b); return r; }

protected:
    // The archive reads short strings straight into the block.
    friend class CArchive;

    struct Data {
        int32_t length;
        int32_t capacity;
        Ch* Chars() { return reinterpret_cast<Ch*>(this + 1); }
    };
    Data* Header() const { return reinterpret_cast<Data*>(m_pszData) - 1; }
    bool IsShared() const;  // the static empty block
    // Makes room for `capacity` characters, keeping the first `keep`.
    void Reserve(int capacity, int keep);
    void Release();

    Ch* m_pszData;
};

class CStringW : public CStringT<char16_t, CStringW> {
    using Base = CStringT<char16_t, CStringW>;

public:
    using Base::Base;
    using Base::operator=;
    CStringW() = default;
    CStringW(const CStringW&) = default;
    CStringW(CStringW&&) noexcept = default;
    CStringW& operator=(const CStringW&) = default;
    CStringW& operator=(CStringW&&) noexcept = default;
    CStringW(char16_t ch) : Base(ch, 1) {}
    // Narrow text is CP932.
    CStringW(const char* s);
    CStringW(const char* s, int length);
    CStringW(const CStringA& s);
    CStringW(std::u16string_view s) : Base(s.data(), static_cast<int>(s.size())) {}
    CStringW& operator=(const char* s);
    CStringW& operator=(const CStringA& s);

    static CStringW FromUtf8(std::string_view utf8);
};

class CStringA : public CStringT<char, CStringA> {
    using Base = CStringT<char, CStringA>;

public:
    using Base::Base;
    using Base::operator=;
    CStringA() = default;
    CStringA(const CStringA&) = default;
    CStringA(CStringA&&) noexcept = default;
    CStringA& operator=(const CStringA&) = default;
    CStringA& operator=(CStringA&&) noexcept = default;
    CStringA(char ch) : Base(ch, 1) {}
    CStringA(const unsigned char* s) : Base(reinterpret_cast<const char*>(s)) {}
    // Wide text is converted to CP932.
    CStringA(const char16_t* s);
    CStringA(const char16_t* s, int length);
    CStringA(const CStringW& s);
    CStringA(std::string_view s) : Base(s.data(), static_cast<int>(s.size())) {}
    CStringA& operator=(const char16_t* s);
    CStringA& operator=(const CStringW& s);
};

using CString = CStringW;

static_assert(sizeof(CStringW) == sizeof(void*) && sizeof(CStringA) == sizeof(void*));

// Test frameworks print strings through these (as UTF-8).
void PrintTo(const CStringW& s, std::ostream* os);
void PrintTo(const CStringA& s, std::ostream* os);

// String resources: each deliverable registers its compiled string table.
void RegisterStringResource(UINT id, const char16_t* text);

// UTF-8 <-> UTF-16 (standard: surrogate pairs as 4-byte sequences, invalid
// bytes become U+FFFD, lone surrogates U+FFFD).
std::string Utf16ToUtf8(const char16_t* s, int length);
CStringW Utf8ToUtf16(const char* s, int length);

// ---- argument capture ------------------------------------------------------
namespace kivfmt {

template <typename T>
Arg MakeArg(const T& v) {
    Arg a{};
    using D = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<D, CStringW>) {
        a.kind = Arg::StrW;
        a.w = v.GetString();
    } else if constexpr (std::is_same_v<D, CStringA>) {
        a.kind = Arg::StrA;
        a.a = v.GetString();
    } else if constexpr (std::is_same_v<D, std::u16string>) {
        a.kind = Arg::StrW;
        a.w = v.c_str();
    } else if constexpr (std::is_same_v<D, std::string>) {
        a.kind = Arg::StrA;
        a.a = v.c_str();
    } else if constexpr (std::is_array_v<D>) {
        return MakeArg(static_cast<const std::remove_extent_t<D>*>(v));
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*> ||
                         std::is_same_v<D, const unsigned char*> || std::is_same_v<D, unsigned char*>) {
        a.kind = Arg::StrA;
        a.a = reinterpret_cast<const char*>(v);
    } else if constexpr (std::is_same_v<D, const char16_t*> || std::is_same_v<D, char16_t*>) {
        a.kind = Arg::StrW;
        a.w = v;
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        a.kind = Arg::Ptr;
        a.p = nullptr;
    } else if constexpr (std::is_pointer_v<D>) {
        a.kind = Arg::Ptr;
        a.p = reinterpret_cast<const void*>(v);
    } else if constexpr (std::is_floating_point_v<D>) {
        a.kind = Arg::Double;
        a.d = static_cast<double>(v);
    } else if constexpr (std::is_enum_v<D>) {
        return MakeArg(static_cast<std::underlying_type_t<D>>(v));
    } else if constexpr (std::is_same_v<D, bool>) {
        a.kind = Arg::Int;
        a.size = 4;
        a.i = v ? 1 : 0;
    } else if constexpr (std::is_integral_v<D>) {
        a.size = static_cast<uint8_t>(sizeof(D));
        if constexpr (std::is_signed_v<D>) {
            a.kind = Arg::Int;
            a.i = static_cast<int64_t>(v);
        } else {
            a.kind = Arg::UInt;
            a.u = static_cast<uint64_t>(v);
        }
    } else {
        static_assert(sizeof(D) == 0, "unsupported Format argument type");
    }
    return a;
}

}  // namespace kivfmt

// Strings as keys of the standard unordered containers (ordinal, by code unit).
template <>
struct std::hash<CStringW> {
    size_t operator()(const CStringW& s) const noexcept { return std::hash<std::u16string_view>()(s.View()); }
};
template <>
struct std::hash<CStringA> {
    size_t operator()(const CStringA& s) const noexcept { return std::hash<std::string_view>()(s.View()); }
};

extern template class CStringT<char16_t, CStringW>;
extern template class CStringT<char, CStringA>;
