#include "platform/core/cstring.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <ostream>

#include "platform/core/cp932.h"
#include "platform/core/exceptions.h"
#include "platform/core/hugepages.h"

// ---- char16_t helpers -------------------------------------------------------

size_t wcslen16(const char16_t* s) {
    if (!s) return 0;
    const char16_t* p = s;
    while (*p) ++p;
    return static_cast<size_t>(p - s);
}

int wcscmp16(const char16_t* a, const char16_t* b) {
    for (;; ++a, ++b) {
        if (*a != *b) return *a < *b ? -1 : 1;
        if (!*a) return 0;
    }
}

int wcsncmp16(const char16_t* a, const char16_t* b, size_t n) {
    for (; n; --n, ++a, ++b) {
        if (*a != *b) return *a < *b ? -1 : 1;
        if (!*a) return 0;
    }
    return 0;
}

void wcscpy16_s(char16_t* dst, size_t size, const char16_t* src) {
    if (!dst || size == 0) return;
    size_t i = 0;
    if (src)
        for (; i + 1 < size && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
}

void strcpy_s8(char* dst, size_t size, const char* src) {
    if (!dst || size == 0) return;
    size_t i = 0;
    if (src)
        for (; i + 1 < size && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
}

namespace {

template <typename Ch>
int Len(const Ch* s) {
    if (!s) return 0;
    if constexpr (std::is_same_v<Ch, char>) {
        return static_cast<int>(std::strlen(s));
    } else {
        return static_cast<int>(wcslen16(s));
    }
}

// Unsigned code-unit value, so that CP932 bytes compare above ASCII.
template <typename Ch>
unsigned U(Ch c) {
    return static_cast<std::make_unsigned_t<Ch>>(c);
}

template <typename Ch>
unsigned FoldAscii(Ch c) {
    unsigned u = U(c);
    return (u >= 'A' && u <= 'Z') ? u + 32 : u;
}

template <typename Ch>
bool IsCSpace(Ch c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <typename Ch>
bool InSet(const Ch* set, Ch c) {
    if (!set) return false;
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

// Narrow text is CP932: a lead byte and its trail byte are one character,
// and searches, case changes and trimming never look at a trail byte alone
// (0x5C and the ASCII letters occur as trail bytes).
inline bool IsLeadByte(char c) {
    const unsigned u = static_cast<unsigned char>(c);
    return (u >= 0x81 && u <= 0x9F) || (u >= 0xE0 && u <= 0xFC);
}

template <typename Ch>
int CharLen(const Ch* p) {
    if constexpr (sizeof(Ch) == 1) {
        return (IsLeadByte(*p) && p[1]) ? 2 : 1;
    } else {
        return 1;
    }
}

// Whether the character at p (len units) is one of the characters of set.
template <typename Ch>
bool CharInSet(const Ch* set, const Ch* p, int len) {
    if (!set) return false;
    for (const Ch* s = set; *s; s += CharLen(s)) {
        const int l = CharLen(s);
        if (l == len && s[0] == p[0] && (l == 1 || s[1] == p[1])) return true;
    }
    return false;
}

// Length of the leading run of characters that are (or are not) in `set`.
template <typename Ch>
int Span(const Ch* p, int n, const Ch* set, bool including) {
    int i = 0;
    while (i < n && CharInSet(set, p + i, CharLen(p + i)) == including) i += CharLen(p + i);
    return std::min(i, n);
}

// The shared empty block: header {0, 0} then a NUL character.
struct alignas(8) EmptyBlock {
    int32_t length = 0;
    int32_t capacity = 0;
    char32_t nul = 0;
};
EmptyBlock g_empty;

template <typename Ch>
Ch* EmptyChars() {
    return reinterpret_cast<Ch*>(reinterpret_cast<unsigned char*>(&g_empty) + offsetof(EmptyBlock, nul));
}

}  // namespace

// ---- CStringT -------------------------------------------------------------------

template <typename Ch, typename Self>
bool CStringT<Ch, Self>::IsShared() const {
    return reinterpret_cast<const void*>(Header()) == static_cast<const void*>(&g_empty);
}

template <typename Ch, typename Self>
CStringT<Ch, Self>::CStringT() : m_pszData(EmptyChars<Ch>()) {}

template <typename Ch, typename Self>
CStringT<Ch, Self>::CStringT(const CStringT& s) : CStringT() {
    SetString(s.m_pszData, s.GetLength());
}

template <typename Ch, typename Self>
CStringT<Ch, Self>::CStringT(CStringT&& s) noexcept : CStringT() {
    std::swap(m_pszData, s.m_pszData);
}

template <typename Ch, typename Self>
CStringT<Ch, Self>::CStringT(const Ch* s) : CStringT() {
    SetString(s, Len(s));
}

template <typename Ch, typename Self>
CStringT<Ch, Self>::CStringT(const Ch* s, int length) : CStringT() {
    SetString(s, length);
}

template <typename Ch, typename Self>
CStringT<Ch, Self>::CStringT(Ch ch, int repeat) : CStringT() {
    if (repeat <= 0) return;
    Reserve(repeat, 0);
    std::fill(m_pszData, m_pszData + repeat, ch);
    Header()->length = repeat;
    m_pszData[repeat] = 0;
}

template <typename Ch, typename Self>
CStringT<Ch, Self>::~CStringT() {
    Release();
}

template <typename Ch, typename Self>
void CStringT<Ch, Self>::Release() {
    if (!IsShared()) std::free(Header());
    m_pszData = EmptyChars<Ch>();
}

template <typename Ch, typename Self>
void CStringT<Ch, Self>::Reserve(int capacity, int keep) {
    if (capacity < 0) AfxThrowInvalidArgException();
    if (!IsShared() && capacity <= Header()->capacity) return;
    // grow geometrically so that repeated appends stay linear
    int cap = capacity;
    if (!IsShared()) {
        const int64_t grown = static_cast<int64_t>(Header()->capacity) * 3 / 2;
        if (grown > cap && grown < std::numeric_limits<int32_t>::max() / 4) cap = static_cast<int>(grown);
    }
    const size_t bytes = sizeof(Data) + (static_cast<size_t>(cap) + 1) * sizeof(Ch);
    auto* d = static_cast<Data*>(std::malloc(bytes));
    if (!d) AfxThrowMemoryException();
    platform::AdviseHugePages(d, bytes);
    d->capacity = cap;
    keep = std::min(keep, GetLength());
    d->length = keep;
    if (keep > 0) std::memcpy(d->Chars(), m_pszData, static_cast<size_t>(keep) * sizeof(Ch));
    d->Chars()[keep] = 0;
    if (!IsShared()) std::free(Header());
    m_pszData = d->Chars();
}

template <typename Ch, typename Self>
CStringT<Ch, Self>& CStringT<Ch, Self>::operator=(const CStringT& s) {
    if (this != &s) SetString(s.m_pszData, s.GetLength());
    return *this;
}

template <typename Ch, typename Self>
CStringT<Ch, Self>& CStringT<Ch, Self>::operator=(CStringT&& s) noexcept {
    if (this != &s) {
        Release();
        std::swap(m_pszData, s.m_pszData);
    }
    return *this;
}

template <typename Ch, typename Self>
Self& CStringT<Ch, Self>::operator=(const Ch* s) {
    SetString(s);
    return static_cast<Self&>(*this);
}

template <typename Ch, typename Self>
Self& CStringT<Ch, Self>::operator=(Ch ch) {
    SetString(&ch, 1);
    return static_cast<Self&>(*this);
}

template <typename Ch, typename Self>
void CStringT<Ch, Self>::Empty() {
    if (IsShared()) return;
    Header()->length = 0;
    m_pszData[0] = 0;
}

template <typename Ch, typename Self>
Ch CStringT<Ch, Self>::GetAt(int index) const {
    if (index < 0 || index > GetLength()) AfxThrowInvalidArgException();
    return m_pszData[index];
}

template <typename Ch, typename Self>
void CStringT<Ch, Self>::SetAt(int index, Ch ch) {
    if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
    m_pszData[index] = ch;
}

template <typename Ch, typename Self>
void CStringT<Ch, Self>::SetString(const Ch* s) {
    SetString(s, Len(s));
}

template <typename Ch, typename Self>
void CStringT<Ch, Self>::SetString(const Ch* s, int length) {
    if (!s || length <= 0) {
        Empty();
        return;
    }
    // `s` may point into our own buffer
    if (!IsShared() && s >= m_pszData && s <= m_pszData + GetLength()) {
        const int offset = static_cast<int>(s - m_pszData);
        length = std::min(length, GetLength() - offset);
        std::memmove(m_pszData, s, static_cast<size_t>(length) * sizeof(Ch));
    } else {
        Reserve(length, 0);
        std::memcpy(m_pszData, s, static_cast<size_t>(length) * sizeof(Ch));
    }
    Header()->length = length;
    m_pszData[length] = 0;
}

template <typename Ch, typename Self>
void CStringT<Ch, Self>::Append(const Ch* s) {
    Append(s, Len(s));
}

template <typename Ch, typename Self>
void CStringT<Ch, Self>::Append(const Ch* s, int length) {
    if (!s || length <= 0) return;
    const int old = GetLength();
    if (static_cast<int64_t>(old) + length > std::numeric_limits<int32_t>::max() / 4) AfxThrowMemoryException();
    if (!IsShared() && s >= m_pszData && s <= m_pszData + old) {
        // appending (part of) ourselves: copy before the buffer may move
        Self copy(s, length);
        Append(copy.m_pszData, length);
        return;
    }
    Reserve(old + length, old);
    std::memcpy(m_pszData + old, s, static_cast<size_t>(length) * sizeof(Ch));
    Header()->length = old + length;
    m_pszData[old + length] = 0;
}

template <typename Ch, typename Self>
void CStringT<Ch, Self>::AppendChar(Ch ch) {
    Append(&ch, 1);
}

template <typename Ch, typename Self>
Self& CStringT<Ch, Self>::operator+=(const CStringT& s) {
    Append(s.m_pszData, s.GetLength());
    return static_cast<Self&>(*this);
}

template <typename Ch, typename Self>
Self& CStringT<Ch, Self>::operator+=(const Ch* s) {
    Append(s);
    return static_cast<Self&>(*this);
}

template <typename Ch, typename Self>
Self& CStringT<Ch, Self>::operator+=(Ch ch) {
    AppendChar(ch);
    return static_cast<Self&>(*this);
}

template <typename Ch, typename Self>
int CStringT<Ch, Self>::Compare(const Ch* s) const {
    const Ch* a = m_pszData;
    const Ch* b = s ? s : EmptyChars<Ch>();
    for (;; ++a, ++b) {
        if (*a != *b) return U(*a) < U(*b) ? -1 : 1;
        if (!*a) return 0;
    }
}

template <typename Ch, typename Self>
int CStringT<Ch, Self>::CompareNoCase(const Ch* s) const {
    const Ch* a = m_pszData;
    const Ch* b = s ? s : EmptyChars<Ch>();
    bool trail = false;  // equal so far, so both texts are at a trail byte or neither is
    for (;; ++a, ++b) {
        const unsigned x = trail ? U(*a) : FoldAscii(*a), y = trail ? U(*b) : FoldAscii(*b);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
        trail = !trail && CharLen(a) == 2;
    }
}

template <typename Ch, typename Self>
int CStringT<Ch, Self>::Find(Ch ch, int start) const {
    const int n = GetLength();
    if (start < 0) start = 0;
    for (int i = start; i < n; i += CharLen(m_pszData + i))
        if (m_pszData[i] == ch && CharLen(m_pszData + i) == 1) return i;
    return -1;
}

template <typename Ch, typename Self>
int CStringT<Ch, Self>::Find(const Ch* sub, int start) const {
    const int n = GetLength();
    if (!sub || start > n) return -1;
    if (start < 0) start = 0;
    const int m = Len(sub);
    for (int i = start; i + m <= n; i += CharLen(m_pszData + i))
        if (std::memcmp(m_pszData + i, sub, static_cast<size_t>(m) * sizeof(Ch)) == 0) return i;
    return -1;
}

template <typename Ch, typename Self>
int CStringT<Ch, Self>::ReverseFind(Ch ch) const {
    int found = -1;
    for (int i = 0, n = GetLength(); i < n; i += CharLen(m_pszData + i))
        if (m_pszData[i] == ch && CharLen(m_pszData + i) == 1) found = i;
    return found;
}

template <typename Ch, typename Self>
int CStringT<Ch, Self>::FindOneOf(const Ch* set) const {
    for (int i = 0, n = GetLength(); i < n; i += CharLen(m_pszData + i))
        if (CharInSet(set, m_pszData + i, CharLen(m_pszData + i))) return i;
    return -1;
}

template <typename Ch, typename Self>
Self CStringT<Ch, Self>::Mid(int first, int count) const {
    const int n = GetLength();
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    if (first > n) first = n;
    if (count > n - first) count = n - first;
    return Self(m_pszData + first, count);
}

template <typename Ch, typename Self>
Self CStringT<Ch, Self>::Mid(int first) const {
    return Mid(first, GetLength());
}

template <typename Ch, typename Self>
Self CStringT<Ch, Self>::Left(int count) const {
    return Mid(0, count);
}

template <typename Ch, typename Self>
Self CStringT<Ch, Self>::Right(int count) const {
    const int n = GetLength();
    if (count < 0) count = 0;
    if (count > n) count = n;
    return Self(m_pszData + n - count, count);
}

template <typename Ch, typename Self>
Self CStringT<Ch, Self>::SpanIncluding(const Ch* set) const {
    return Left(Span(m_pszData, GetLength(), set, true));
}

template <typename Ch, typename Self>
Self CStringT<Ch, Self>::SpanExcluding(const Ch* set) const {
    return Left(Span(m_pszData, GetLength(), set, false));
}

template <typename Ch, typename Self>
Self CStringT<Ch, Self>::Tokenize(const Ch* delimiters, int& start) const {
    const int n = GetLength();
    if (start < 0 || start >= n) {
        start = -1;
        return Self();
    }
    if (!delimiters || !*delimiters) {
        // no delimiters: the rest is one token
        Self r = Mid(start);
        start = n + 1;
        return r;
    }
    const int i = start + Span(m_pszData + start, n - start, delimiters, true);
    if (i >= n) {
        start = -1;
        return Self();
    }
    const int j = i + Span(m_pszData + i, n - i, delimiters, false);
    start = j + 1;
    return Mid(i, j - i);
}

template <typename Ch, typename Self>
int CStringT<Ch, Self>::Insert(int index, Ch ch) {
    return Insert(index, Self(ch, 1).m_pszData);
}

template <typename Ch, typename Self>
int CStringT<Ch, Self>::Insert(int index, const Ch* s) {
    const int n = GetLength();
    if (index < 0) index = 0;
    if (index > n) index = n;
    const int m = Len(s);
    if (m == 0) return n;
    Self add(s, m);  // s may point into us
    Reserve(n + m, n);
    std::memmove(m_pszData + index + m, m_pszData + index, static_cast<size_t>(n - index) * sizeof(Ch));
    std::memcpy(m_pszData + index, add.m_pszData, static_cast<size_t>(m) * sizeof(Ch));
    Header()->length = n + m;
    m_pszData[n + m] = 0;
    return n + m;
}

template <typename Ch, typename Self>
int CStringT<Ch, Self>::Delete(int index, int count) {
    const int n = GetLength();
    if (index < 0) index = 0;
    if (count <= 0 || index >= n) return n;
    if (count > n - index) count = n - index;
    std::memmove(m_pszData + index, m_pszData + index + count, static_cast<size_t>(n - index - count) * sizeof(Ch));
    Header()->length = n - count;
    m_pszData[n - count] = 0;
    return n - count;
}

template <typename Ch, typename Self>
int CStringT<Ch, Self>::Replace(Ch oldCh, Ch newCh) {
    int count = 0;
    for (int i = 0, n = GetLength(); i < n; i += CharLen(m_pszData + i))
        if (m_pszData[i] == oldCh && CharLen(m_pszData + i) == 1) {
            m_pszData[i] = newCh;
            ++count;
        }
    return count;
}

template <typename Ch, typename Self>
int CStringT<Ch, Self>::Replace(const Ch* oldText, const Ch* newText) {
    const int m = Len(oldText);
    if (m == 0) return 0;
    const int k = Len(newText);
    const int n = GetLength();
    Self result;
    int count = 0, i = 0;
    for (int pos = Find(oldText, 0); pos >= 0; pos = Find(oldText, i)) {
        result.Append(m_pszData + i, pos - i);
        result.Append(newText, k);
        i = pos + m;
        ++count;
    }
    if (count == 0) return 0;
    result.Append(m_pszData + i, n - i);
    *this = result;
    return count;
}

template <typename Ch, typename Self>
int CStringT<Ch, Self>::Remove(Ch ch) {
    const int n = GetLength();
    int k = 0;
    for (int i = 0; i < n;) {
        const int l = CharLen(m_pszData + i);
        if (!(l == 1 && m_pszData[i] == ch))
            for (int j = 0; j < l; ++j) m_pszData[k++] = m_pszData[i + j];
        i += l;
    }
    if (k != n) {
        Header()->length = k;
        m_pszData[k] = 0;
    }
    return n - k;
}

namespace {
// The extent [first, last) left after trimming characters that `pred` accepts.
template <typename Ch, typename Pred>
void TrimBy(int& first, int& last, const Ch* p, int n, Pred pred, bool left, bool right) {
    first = 0;
    last = n;
    if (left)
        while (first < n && pred(p + first, CharLen(p + first))) first += CharLen(p + first);
    if (right) {
        int end = first;
        for (int i = first; i < n; i += CharLen(p + i))
            if (!pred(p + i, CharLen(p + i))) end = i + CharLen(p + i);
        last = std::min(end, n);
    }
}
}  // namespace

#define KIV_TRIM(name, L, R, PRED)                                                \
    template <typename Ch, typename Self>                                        \
    Self& CStringT<Ch, Self>::name {                                              \
        int a, b;                                                                 \
        TrimBy(a, b, m_pszData, GetLength(), [&](const Ch* q, int len) { return PRED; }, L, R); \
        if (a > 0 || b < GetLength()) {                                           \
            if (a > 0)                                                            \
                std::memmove(m_pszData, m_pszData + a, static_cast<size_t>(b - a) * sizeof(Ch)); \
            Header()->length = b - a;                                             \
            m_pszData[b - a] = 0;                                                 \
        }                                                                         \
        return static_cast<Self&>(*this);                                         \
    }

KIV_TRIM(Trim(), true, true, len == 1 && IsCSpace(*q))
KIV_TRIM(Trim(Ch ch), true, true, len == 1 && *q == ch)
KIV_TRIM(Trim(const Ch* set), true, true, CharInSet(set, q, len))
KIV_TRIM(TrimLeft(), true, false, len == 1 && IsCSpace(*q))
KIV_TRIM(TrimLeft(Ch ch), true, false, len == 1 && *q == ch)
KIV_TRIM(TrimLeft(const Ch* set), true, false, CharInSet(set, q, len))
KIV_TRIM(TrimRight(), false, true, len == 1 && IsCSpace(*q))
KIV_TRIM(TrimRight(Ch ch), false, true, len == 1 && *q == ch)
KIV_TRIM(TrimRight(const Ch* set), false, true, CharInSet(set, q, len))
#undef KIV_TRIM

template <typename Ch, typename Self>
Self& CStringT<Ch, Self>::MakeUpper() {
    for (int i = 0, n = GetLength(); i < n; i += CharLen(m_pszData + i))
        if (m_pszData[i] >= 'a' && m_pszData[i] <= 'z') m_pszData[i] = static_cast<Ch>(m_pszData[i] - 32);
    return static_cast<Self&>(*this);
}

template <typename Ch, typename Self>
Self& CStringT<Ch, Self>::MakeLower() {
    for (int i = 0, n = GetLength(); i < n; i += CharLen(m_pszData + i))
        if (m_pszData[i] >= 'A' && m_pszData[i] <= 'Z' && CharLen(m_pszData + i) == 1)
            m_pszData[i] = static_cast<Ch>(m_pszData[i] + 32);
    return static_cast<Self&>(*this);
}

template <typename Ch, typename Self>
Self& CStringT<Ch, Self>::MakeReverse() {
    std::reverse(m_pszData, m_pszData + GetLength());
    return static_cast<Self&>(*this);
}

template <typename Ch, typename Self>
void CStringT<Ch, Self>::Truncate(int length) {
    if (length < 0 || length > GetLength()) AfxThrowInvalidArgException();
    if (length == GetLength()) return;
    Header()->length = length;
    m_pszData[length] = 0;
}

template <typename Ch, typename Self>
Ch* CStringT<Ch, Self>::GetBuffer() {
    return GetBuffer(0);
}

template <typename Ch, typename Self>
Ch* CStringT<Ch, Self>::GetBuffer(int minLength) {
    if (minLength < 0) AfxThrowInvalidArgException();
    const int n = GetLength();
    Reserve(std::max(minLength, n), n);
    if (IsShared()) Reserve(0, 0);  // a writable block even for length 0
    return m_pszData;
}

template <typename Ch, typename Self>
Ch* CStringT<Ch, Self>::GetBufferSetLength(int length) {
    Ch* p = GetBuffer(length);
    Header()->length = length;
    p[length] = 0;
    return p;
}

template <typename Ch, typename Self>
void CStringT<Ch, Self>::ReleaseBuffer(int newLength) {
    if (IsShared()) return;
    const int cap = Header()->capacity;
    if (newLength < 0) {
        // up to the first NUL, never beyond the block
        newLength = 0;
        while (newLength < cap && m_pszData[newLength]) ++newLength;
    }
    if (newLength > cap) AfxThrowInvalidArgException();
    Header()->length = newLength;
    m_pszData[newLength] = 0;
}

template <typename Ch, typename Self>
void CStringT<Ch, Self>::Preallocate(int length) {
    Reserve(length, GetLength());
}

template <typename Ch, typename Self>
void CStringT<Ch, Self>::FormatV(const Ch* fmt, va_list args) {
    Empty();
    AppendFormatV(fmt, args);
}

template <typename Ch, typename Self>
void CStringT<Ch, Self>::AppendFormatV(const Ch* fmt, va_list args) {
    kivfmt::FormatVa(static_cast<Self&>(*this), fmt, args);
}

namespace {
std::mutex g_resMutex;
std::map<UINT, std::u16string>& Resources() {
    static std::map<UINT, std::u16string> m;
    return m;
}
}  // namespace

void RegisterStringResource(UINT id, const char16_t* text) {
    std::lock_guard<std::mutex> lock(g_resMutex);
    Resources()[id] = text ? std::u16string(text) : std::u16string();
}

template <typename Ch, typename Self>
bool CStringT<Ch, Self>::LoadString(UINT id) {
    std::u16string text;
    {
        std::lock_guard<std::mutex> lock(g_resMutex);
        auto it = Resources().find(id);
        if (it == Resources().end()) return false;
        text = it->second;
    }
    if constexpr (std::is_same_v<Ch, char16_t>) {
        SetString(text.data(), static_cast<int>(text.size()));
    } else {
        static_cast<Self&>(*this) = cp932::ToNarrow(text.data(), static_cast<int>(text.size()));
    }
    return true;
}

template <typename Ch, typename Self>
std::string CStringT<Ch, Self>::ToUtf8() const {
    if constexpr (std::is_same_v<Ch, char16_t>) {
        return Utf16ToUtf8(m_pszData, GetLength());
    } else {
        const CStringW w = cp932::ToWide(m_pszData, GetLength());
        return Utf16ToUtf8(w.GetString(), w.GetLength());
    }
}

template class CStringT<char16_t, CStringW>;
template class CStringT<char, CStringA>;

// ---- width conversion -------------------------------------------------------------

CStringW::CStringW(const char* s) : CStringW(cp932::ToWide(s)) {}
CStringW::CStringW(const char* s, int length) : CStringW(cp932::ToWide(s, std::max(length, 0))) {}
CStringW::CStringW(const CStringA& s) : CStringW(cp932::ToWide(s.GetString(), s.GetLength())) {}
CStringW& CStringW::operator=(const char* s) { return *this = cp932::ToWide(s); }
CStringW& CStringW::operator=(const CStringA& s) { return *this = cp932::ToWide(s.GetString(), s.GetLength()); }
CStringW CStringW::FromUtf8(std::string_view utf8) { return Utf8ToUtf16(utf8.data(), static_cast<int>(utf8.size())); }

CStringA::CStringA(const char16_t* s) : CStringA(cp932::ToNarrow(s)) {}
CStringA::CStringA(const char16_t* s, int length) : CStringA(cp932::ToNarrow(s, std::max(length, 0))) {}
CStringA::CStringA(const CStringW& s) : CStringA(cp932::ToNarrow(s.GetString(), s.GetLength())) {}
CStringA& CStringA::operator=(const char16_t* s) { return *this = cp932::ToNarrow(s); }
CStringA& CStringA::operator=(const CStringW& s) { return *this = cp932::ToNarrow(s.GetString(), s.GetLength()); }

void PrintTo(const CStringW& s, std::ostream* os) { *os << '"' << s.ToUtf8() << '"'; }
void PrintTo(const CStringA& s, std::ostream* os) { *os << '"' << s.ToUtf8() << '"'; }
