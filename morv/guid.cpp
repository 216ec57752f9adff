#include "morv/guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "platform/core/exceptions.h"

namespace {

int Cmp(uint32_t a, uint32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Parses `digits` hexadecimal digits at p.
bool Hex(const char16_t* p, int digits, uint32_t& out) {
    out = 0;
    for (int i = 0; i < digits; ++i) {
        int v = HexValue(p[i]);
        if (v < 0) return false;
        out = (out << 4) | static_cast<uint32_t>(v);
    }
    return true;
}

bool Parse(const char16_t* s, int n, GUID& g) {
    if (n != 36 || s[8] != u'-' || s[13] != u'-' || s[18] != u'-' || s[23] != u'-') return false;
    uint32_t d1, d2, d3, v;
    if (!Hex(s, 8, d1) || !Hex(s + 9, 4, d2) || !Hex(s + 14, 4, d3)) return false;
    GUID r{d1, static_cast<WORD>(d2), static_cast<WORD>(d3), {}};
    static const int offsets[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!Hex(s + offsets[i], 2, v)) return false;
        r.Data4[i] = static_cast<BYTE>(v);
    }
    g = r;
    return true;
}

}  // namespace

int SGuid::Compare(const GUID* a, const GUID* b) {
    GUID nil{};
    const GUID& x = a ? *a : nil;
    const GUID& y = b ? *b : nil;
    if (int c = Cmp(x.Data1, y.Data1)) return c;
    if (int c = Cmp(x.Data2, y.Data2)) return c;
    if (int c = Cmp(x.Data3, y.Data3)) return c;
    for (int i = 0; i < 8; ++i)
        if (int c = Cmp(x.Data4[i], y.Data4[i])) return c;
    return 0;
}

bool SGuid::Create() {
    BYTE raw[16];
    size_t got = 0;
    while (got < sizeof raw) {
        ssize_t n = getrandom(raw + got, sizeof raw - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            AfxThrowResourceException();
        }
        got += static_cast<size_t>(n);
    }
    GUID g;
    std::memcpy(&g.Data1, raw, 4);
    std::memcpy(&g.Data2, raw + 4, 2);
    std::memcpy(&g.Data3, raw + 6, 2);
    std::memcpy(g.Data4, raw + 8, 8);
    g.Data3 = static_cast<WORD>((g.Data3 & 0x0FFF) | 0x4000);   // version 4
    g.Data4[0] = static_cast<BYTE>((g.Data4[0] & 0x3F) | 0x80);  // variant 10xx
    m_guid = g;
    return true;
}

SGuid SGuid::CreateNew() {
    SGuid g;
    g.Create();
    return g;
}

bool SGuid::CreateNil() {
    m_guid = GUID{};
    return true;
}

bool SGuid::IsNil(const GUID* p) { return Compare(p, nullptr) == 0; }

bool SGuid::FromString(const char16_t* text) {
    CStringW s(text ? text : u"");
    s.Trim(u"{}");
    return Parse(s.GetString(), s.GetLength(), m_guid);
}

SGuid SGuid::Create(const char16_t* text) {
    SGuid g;
    if (!g.FromString(text)) g.CreateNil();
    return g;
}

CStringW SGuid::ToString(const GUID* p, bool braces) {
    if (p == nullptr) return CStringW();
    CStringW s;
    s.Format(u"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", p->Data1, p->Data2, p->Data3, p->Data4[0],
             p->Data4[1], p->Data4[2], p->Data4[3], p->Data4[4], p->Data4[5], p->Data4[6], p->Data4[7]);
    if (braces) s = u"{" + s + u"}";
    return s;
}
