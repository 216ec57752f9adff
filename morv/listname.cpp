#include "morv/listname.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "morv/kana.h"
#include "platform/core/numbers.h"

namespace {

// Names as wide code units or narrow character codes (MbcsToCharCodes).
using Codes = std::u16string_view;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int Sign(int64_t d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

// The value of the digit run at `p`, read as the C runtime's integer
// conversion reads the rest of the name with every ',' removed (so 1,000 is
// 1000). It saturates at INT_MAX, and the wide form also takes full-width
// digits after the first digit (narrow character codes never fall there).
int32_t RunValue(Codes s, size_t p) {
    // The conversion stops at the first character that is no digit, so the
    // copy can stop there as well.
    std::u16string rest;
    for (; p < s.size(); ++p) {
        const char16_t c = s[p];
        if (c == u',') continue;
        if (!IsDigit(c) && !(c >= u'\uFF10' && c <= u'\uFF19')) break;
        rest += c;
    }
    return ParseInt32(rest.c_str());
}

size_t SpanFrom(Codes s, size_t p, bool digits) {
    size_t e = p;
    while (e < s.size() && IsDigit(s[e]) == digits) ++e;
    return e - p;
}

int CompareCodes(Codes a, Codes b) {
    size_t p = 0, q = 0;
    for (;;) {
        // Text parts: the first difference decides; when one is a prefix of
        // the other, the shorter sorts first.
        size_t n1 = SpanFrom(a, p, false), n2 = SpanFrom(b, q, false);
        for (size_t k = 0; k < std::min(n1, n2); ++k) {
            if (a[p + k] != b[q + k]) return a[p + k] < b[q + k] ? -1 : 1;
        }
        if (n1 != n2) return n1 < n2 ? -1 : 1;
        p += n1;
        q += n2;

        // Number parts by value; at equal values the shorter run sorts first.
        size_t m1 = SpanFrom(a, p, true), m2 = SpanFrom(b, q, true);
        int32_t x = RunValue(a, p), y = RunValue(b, q);
        if (x != y) return x > y ? 1 : -1;
        if (m1 != m2) return m1 < m2 ? -1 : 1;
        p += m1;
        q += m2;

        if (p >= a.size()) return q >= b.size() ? Sign(a.compare(b)) : -1;
        if (q >= b.size()) return 1;
    }
}

enum class RunKind { None, Digit, Upper, Lower };

RunKind KindOf(char16_t c) {
    if (IsDigit(c)) return RunKind::Digit;
    if (c >= u'A' && c <= u'Z') return RunKind::Upper;
    if (c >= u'a' && c <= u'z') return RunKind::Lower;
    return RunKind::None;
}

// Counts the last run of digits or letters up by one; the run grows by one
// character when the carry runs past its first character (99 -> 100,
// ZZ -> AAA). Digit runs keep their zero padding (007 -> 008).
std::u16string NextName(Codes name) {
    size_t end = name.size();
    while (end > 0 && KindOf(name[end - 1]) == RunKind::None) --end;
    if (end == 0) return std::u16string(name);
    RunKind kind = KindOf(name[end - 1]);
    size_t start = end - 1;
    while (start > 0 && KindOf(name[start - 1]) == kind) --start;

    const char16_t first = kind == RunKind::Digit ? u'0' : kind == RunKind::Upper ? u'A' : u'a';
    const char16_t last = kind == RunKind::Digit ? u'9' : kind == RunKind::Upper ? u'Z' : u'z';
    const char16_t carry = kind == RunKind::Digit ? u'1' : first;

    std::u16string run(name.substr(start, end - start));
    size_t i = run.size();
    while (i > 0 && run[i - 1] == last) run[--i] = first;
    if (i > 0) {
        ++run[i - 1];
    } else {
        run.insert(run.begin(), carry);
    }
    return std::u16string(name.substr(0, start)) + run + std::u16string(name.substr(end));
}

}  // namespace

int CompareListName(const CStringW& a, const CStringW& b) { return CompareCodes(a.View(), b.View()); }

int CompareListName(const CStringA& a, const CStringA& b) {
    return CompareCodes(MbcsToCharCodes(a.View()), MbcsToCharCodes(b.View()));
}

CStringW GetNextNameW(const char16_t* name) {
    if (!name) return CStringW();
    return CStringW(std::u16string_view(NextName(name)));
}

CStringA GetNextNameA(const char* name) {
    if (!name) return CStringA();
    return CharCodesToMbcs(NextName(MbcsToCharCodes(name)));
}
