// UTF-7 coding.
#include "platform/core/utf7.h"

namespace utf7 {
namespace {

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Characters written as themselves: the directly encoded set, the optional
// direct characters (so that markup stays readable as ASCII) and white space.
bool IsDirect(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
        return true;
    switch (c) {
    case u'\'': case u'(': case u')': case u',': case u'-': case u'.': case u'/': case u':': case u'?':
    case u' ': case u'\t': case u'\r': case u'\n':
    case u'!': case u'"': case u'#': case u'$': case u'%': case u'&': case u'*': case u';': case u'<':
    case u'=': case u'>': case u'@': case u'[': case u']': case u'^': case u'_': case u'`': case u'{':
    case u'|': case u'}':
        return true;
    default:
        return false;
    }
}

}  // namespace

CStringW Decode(const char* text, int length)
{
    std::u16string out;
    if (!text)
        return CStringW();
    if (length < 0)
        length = static_cast<int>(std::char_traits<char>::length(text));
    for (int i = 0; i < length;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != '+') {
            out += static_cast<char16_t>(c < 0x80 ? c : 0xFFFD);
            ++i;
            continue;
        }
        ++i;
        if (i < length && text[i] == '-') {
            out += u'+';
            ++i;
            continue;
        }
        uint32_t bits = 0;
        int count = 0;
        while (i < length) {
            const int v = Base64Value(static_cast<unsigned char>(text[i]));
            if (v < 0)
                break;
            bits = (bits << 6) | static_cast<uint32_t>(v);
            count += 6;
            if (count >= 16) {
                count -= 16;
                out += static_cast<char16_t>((bits >> count) & 0xFFFF);
            }
            ++i;
        }
        if (i < length && text[i] == '-')
            ++i;
    }
    return CStringW(std::u16string_view(out));
}

std::string Encode(const char16_t* text, int length)
{
    std::string out;
    if (!text)
        return out;
    if (length < 0)
        length = static_cast<int>(std::char_traits<char16_t>::length(text));
    for (int i = 0; i < length;) {
        const char16_t c = text[i];
        if (c == u'+') {
            out += "+-";
            ++i;
            continue;
        }
        if (IsDirect(c)) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        out += '+';
        uint32_t bits = 0;
        int count = 0;
        while (i < length && !IsDirect(text[i]) && text[i] != u'+') {
            bits = (bits << 16) | text[i];
            count += 16;
            while (count >= 6) {
                count -= 6;
                out += kBase64[(bits >> count) & 0x3F];
            }
            ++i;
        }
        if (count > 0)
            out += kBase64[(bits << (6 - count)) & 0x3F];
        // The closing "-" keeps a following base64 letter or "-" from being read as part of the run.
        if (i < length && (Base64Value(static_cast<unsigned char>(text[i])) >= 0 || text[i] == u'-'))
            out += '-';
        else if (i == length)
            out += '-';
    }
    return out;
}

}  // namespace utf7
